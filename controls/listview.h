// Report-mode list view: columns and rows with defaults, per-row data, sorting through a virtual
// comparison, a current-row marker, row moves and a popup menu of built-in commands.
#ifndef VYCLASS_CONTROLS_LISTVIEW_H
#define VYCLASS_CONTROLS_LISTVIEW_H

#include "../core/vydefs.h"
#include "../core/vystring.h"
#include "wincontrol.h"
#include "../window/imagelist.h"

#include <commctrl.h>

// The extended hit tests fill the group field as well: a record without it would be overrun.
static_assert(sizeof(LVHITTESTINFO) == 24, "hit tests need the LVHITTESTINFO that holds iGroup");

// Descriptor of a list view: the window descriptor and whether a 32 by 32 image list is kept.
struct VYCLASS_API LISTVIEW_CREATE : public WND_CREATE {
    LISTVIEW_CREATE();
    void Clear();

    int bBigImageList;          // non-zero: m_ilBig is made and shown as the large-icon list
};

class CVyListView;

// Sort context handed through the control's sort message to the view's CompareFunc.
struct VYCLASS_API LV_SORT_PARAM {
    LV_SORT_PARAM();
    void Clear();

    CVyListView* pListView;     // whose CompareFunc decides
    int nColumn;                // sub-item to sort by
    int bDescending;
};

// A "SysListView32" superclass in report mode. Its own notifications come back to it from the
// parent; the commands of its popup menu that it does not handle go on to the parent.
class VYCLASS_API CVyListView : public CVyWinControl {
public:
    CVyListView();
    CVyListView(const CVyListView& other);     // the copy's sort context names the copy
    virtual ~CVyListView();
    CVyListView& operator=(const CVyListView& other);

    // Overridable: CVyWnd's, then this class's own in slot order (hosts derive: never reorder).
    virtual HWND Create(void* desc);
    virtual void Build();
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void RefreshItem(int item, void* data);
    virtual int DeleteItem(int item);
    virtual int CompareFunc(LPARAM data1, LPARAM data2, LPARAM sortParam);   // <0, 0, >0
    virtual LRESULT OnItemFocused(WPARAM wParam, LPARAM nmhdr);  // the focused row, or -1
    virtual LRESULT OnMoveToTopClick(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMoveUpClick(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMoveDownClick(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMoveToBottomClick(WPARAM wParam, LPARAM lParam);

    // Positional creation: parent, x, y, width, height
    HWND Create(HWND hParent, int x, int y, int cx, int cy);

    // Image lists: Build makes them, these attach them to the control
    void SetImageList();
    void SetImageListSmall();
    void SetImageListBig();

    // Columns: the inserts return the new column's index or -1
    int InsertColumn(LVCOLUMNW* pColumn);
    int InsertColumn(UINT uTextId, int cx, int fmt);
    int InsertColumn(const CVyString& text, int cx, int fmt);
    int SetColumnText(int column, UINT uTextId);
    int GetColumn(int column, LVCOLUMNW* pColumn);
    int SetColumn(int column, const LVCOLUMNW* pColumn);
    int GetColumnFmt(int column);
    int GetColumnWidth(int column);
    HWND GetHeader();
    int GetColumnCount();

    // Rows: the inserts return the new row's index or -1
    int InsertItem(LVITEMW* pItem);             // fills defaults in *pItem; inserts without text
    int AppendBlank();
    int AppendBlankTop();
    int InsertItem(const wchar_t* text);
    int SetItemText(int item, int column, const wchar_t* text);
    int SetItemText(int item, const wchar_t* text);
    int SetCurrentItemText(const wchar_t* text);    // the last row
    int SetCurrentItemText(int column, const wchar_t* text);
    CVyString GetItemText(int item, int column);    // at most 259 characters
    int GetItem(LVITEMW* pItem, int index);         // index < 0: pItem->iItem as given
    int SetItem(LVITEMW* pItem);
    LPARAM GetItemParam(int item);                  // 0 when the row cannot be read
    int SetItemParam(int item, LPARAM data);
    int SetItemImage(int item, int image);
    int GetItemIndex(LPARAM data);                  // first row holding data, or -1
    int FindItem(const wchar_t* text, int column);  // first row whose text matches ignoring case, or -1
    int GetItemCount();
    int DeleteAllItems();
    int RedrawItems(int first, int last);           // last -1: first alone
    RECT GetItemRect(int item, int code);           // empty on failure
    RECT GetSubItemRect(int item, int subItem, int code);
    COLORREF GetBkColor();
    int HitTest(LVHITTESTINFO* pInfo);              // the row hit, or -1
    int SubItemHitTest(LVHITTESTINFO* pInfo);
    int GetSelectionMark();
    int SetSelectionMark(int item);
    int GetSelectedCount();
    int SetHotItem(int item);

    // States and selection; row -1 addresses every row
    UINT GetItemState(int item, UINT mask);
    int SetItemState(int item, UINT state, UINT mask);
    int GetNextItem(int start, UINT flags);
    int GetFocusedItem();
    int SelectItem(int item);
    int UnselectItem(int item);
    int IsSelected(int item);
    void SelectAllItems();
    int SetItemFocused(int item);
    int SetItemHilited(int item);
    void ClearAllHilitedStates();

    // Sorting: column -1 sorts again by the stored column and direction
    int SortItems(int column, int bDescending);
    static int CALLBACK CompareFuncBus(LPARAM data1, LPARAM data2, LPARAM sortParam);

    // Moving rows: the moved row ends focused
    void MoveItemTo(int from, int to);
    void MoveItemUp(int item);
    void MoveItemDown(int item);
    void MoveItemToTop(int item);
    void MoveItemToBottom(int item);

    // Nesting bracket around bulk changes: redrawing stays off until the outermost EndUpdate,
    // which repaints the view once
    void BeginUpdate();
    void EndUpdate();

    // Notification and command handlers
    LRESULT OnClick(WPARAM wParam, LPARAM nmhdr);       // the focused row; -1 from another sender
    LRESULT OnRClick(WPARAM wParam, LPARAM nmhdr);      // the chosen command, 0 if none
    LRESULT OnItemChanged(WPARAM wParam, LPARAM nmhdr);
    LRESULT OnColumnClick(WPARAM wParam, LPARAM nmhdr);
    LRESULT OnSelectAllClick(WPARAM wParam, LPARAM lParam);

    CVyImageList m_ilSmall;     // 16 by 16
    CVyImageList m_ilBig;       // 32 by 32, only with m_bBigImageList
    int m_bBigImageList;
    LV_SORT_PARAM m_sortParam;  // pListView is this object

protected:
    int IsOwnNotification(LPARAM nmhdr);
    void ReleaseImageLists();
};

#endif
