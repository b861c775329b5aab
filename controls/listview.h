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
    void Clear();               // back to the defaults of the constructor

    int bBigImageList;          // non-zero: m_ilBig is made and shown as the large-icon list
};

class CVyListView;

// Sort context handed through the control's sort message to the view's CompareFunc.
struct VYCLASS_API LV_SORT_PARAM {
    LV_SORT_PARAM();
    void Clear();               // back to the defaults of the constructor

    CVyListView* pListView;     // whose CompareFunc decides
    int nColumn;                // sub-item to sort by
    int bDescending;            // non-zero: largest first
};

// A "SysListView32" superclass in report mode. Its own notifications come back to it from the
// parent; the commands of its popup menu that it does not handle go on to the parent.
class VYCLASS_API CVyListView : public CVyWinControl {
public:
    CVyListView();
    CVyListView(const CVyListView& other);     // the copy's sort context names the copy
    virtual ~CVyListView();
    // copies the settings; the sort context names this object; returns *this
    CVyListView& operator=(const CVyListView& other);

    // Overridable: CVyWnd's, then this class's own in slot order (hosts derive: never reorder).
    virtual HWND Create(void* desc);  // a LISTVIEW_CREATE; the report view, null on failure
    virtual void Build();  // extended styles and the image lists (16 by 16, and 32 by 32 when asked)
    // its own notifications and the popup's move and select-all commands; the rest to the parent
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // a derived view's hook to write row item from data; the base does nothing
    virtual void RefreshItem(int item, void* data);
    virtual int DeleteItem(int item);  // removes row item; non-zero on success
    virtual int CompareFunc(LPARAM data1, LPARAM data2, LPARAM sortParam);   // <0, 0, >0
    virtual LRESULT OnItemFocused(WPARAM wParam, LPARAM nmhdr);  // the focused row, or -1
    virtual LRESULT OnMoveToTopClick(WPARAM wParam, LPARAM lParam);  // moves the focused row to the top; 0
    virtual LRESULT OnMoveUpClick(WPARAM wParam, LPARAM lParam);  // moves the focused row up one; 0
    virtual LRESULT OnMoveDownClick(WPARAM wParam, LPARAM lParam);  // moves the focused row down one; 0
    // moves the focused row to the bottom; 0
    virtual LRESULT OnMoveToBottomClick(WPARAM wParam, LPARAM lParam);

    // Positional creation: parent, x, y, width, height
    HWND Create(HWND hParent, int x, int y, int cx, int cy);

    // Image lists: Build makes them, these attach them to the control
    void SetImageList();                   // attaches the small list, and the big one when kept
    void SetImageListSmall();              // attaches m_ilSmall as the small-icon list
    void SetImageListBig();                // attaches m_ilBig as the large-icon list

    // Columns: the inserts return the new column's index or -1
    int InsertColumn(LVCOLUMNW* pColumn);  // inserts *pColumn at pColumn->iSubItem
    // appends a column with the current language's text of uTextId, cx wide, fmt LVCFMT_*
    int InsertColumn(UINT uTextId, int cx, int fmt);
    // appends a column with text, cx wide, fmt LVCFMT_*
    int InsertColumn(const CVyString& text, int cx, int fmt);
    // sets the current language's text of uTextId as a column's title; non-zero on success
    int SetColumnText(int column, UINT uTextId);
    // reads a column into *pColumn (its mask chooses the fields); non-zero on success
    int GetColumn(int column, LVCOLUMNW* pColumn);
    // writes a column from *pColumn; non-zero on success
    int SetColumn(int column, const LVCOLUMNW* pColumn);
    int GetColumnFmt(int column);               // the column's LVCFMT_* format, -1 when it cannot be read
    int GetColumnWidth(int column);             // the column's width in pixels, 0 when it cannot be read
    HWND GetHeader();                           // the header control of the view
    int GetColumnCount();                       // number of columns

    // Rows: the inserts return the new row's index or -1
    int InsertItem(LVITEMW* pItem);             // fills defaults in *pItem; inserts without text
    int AppendBlank();                          // appends an empty row
    int AppendBlankTop();                       // inserts an empty row at the top
    int InsertItem(const wchar_t* text);        // appends a row with text in its first column
    int InsertItem(const wchar_t* text, LPARAM data);            // the same row holding data, in one insert
    int SetItemText(int item, int column, const wchar_t* text);  // sets a cell's text; non-zero on success
    int SetItemText(int item, const wchar_t* text);  // sets the first column's text; non-zero on success
    int SetCurrentItemText(const wchar_t* text);    // the last row
    int SetCurrentItemText(int column, const wchar_t* text);  // a cell of the last row; non-zero on success
    CVyString GetItemText(int item, int column);    // at most 259 characters
    int GetItem(LVITEMW* pItem, int index);         // index < 0: pItem->iItem as given
    int SetItem(LVITEMW* pItem);                    // writes a row or cell from *pItem; non-zero on success
    LPARAM GetItemParam(int item);                  // 0 when the row cannot be read
    int SetItemParam(int item, LPARAM data);        // stores a row's value; non-zero on success
    // sets a row's image index in the image lists; non-zero on success
    int SetItemImage(int item, int image);
    int GetItemIndex(LPARAM data);                  // first row holding data, or -1
    int FindItem(const wchar_t* text, int column);  // first row whose text matches ignoring case, or -1
    int GetItemCount();                             // number of rows
    int DeleteAllItems();                           // removes every row; non-zero on success
    int RedrawItems(int first, int last);           // last -1: first alone
    RECT GetItemRect(int item, int code);           // empty on failure
    // a cell's rectangle (code LVIR_*), empty on failure
    RECT GetSubItemRect(int item, int subItem, int code);
    COLORREF GetBkColor();                          // the view's background colour
    int HitTest(LVHITTESTINFO* pInfo);              // the row hit, or -1
    int SubItemHitTest(LVHITTESTINFO* pInfo);       // the row hit with the cell in pInfo->iSubItem, or -1
    int GetSelectionMark();                         // the row of the selection mark, -1 when none
    int SetSelectionMark(int item);                 // sets the selection mark; the former one
    int GetSelectedCount();                         // number of selected rows
    int SetHotItem(int item);                // sets the hot row; the former one

    // States and selection; row -1 addresses every row
    UINT GetItemState(int item, UINT mask);  // the row's state bits (LVIS_*) within mask
    // sets the state bits within mask; non-zero on success
    int SetItemState(int item, UINT state, UINT mask);
    // the next row after start (-1: from the top) matching flags (LVNI_*), -1 when none
    int GetNextItem(int start, UINT flags);
    int GetFocusedItem();                        // the focused row, -1 when none
    int SelectItem(int item);                    // selects the row; non-zero on success
    int UnselectItem(int item);                  // unselects the row; non-zero on success
    int IsSelected(int item);                    // 1 when the row is selected
    void SelectAllItems();                       // selects every row (one by one in a single-selection list)
    int SetItemFocused(int item);                // gives the row the focus mark; non-zero on success
    int SetItemHilited(int item);                // drop-marks the row; non-zero on success
    void ClearAllHilitedStates();                // removes every drop mark

    // Sorting: column -1 sorts again by the stored column and direction
    int SortItems(int column, int bDescending);  // sorts through CompareFunc by column (largest first when
                                                 // bDescending); non-zero on success
    // the control's sort callback: calls CompareFunc of the view in the context
    static int CALLBACK CompareFuncBus(LPARAM data1, LPARAM data2, LPARAM sortParam);

    // Moving rows: the moved row ends focused
    void MoveItemTo(int from, int to);  // swaps rows from and to (texts, values, images and states)
    void MoveItemUp(int item);                          // swaps the row with the one above
    void MoveItemDown(int item);                        // swaps the row with the one below
    void MoveItemToTop(int item);                       // moves the row to the top
    void MoveItemToBottom(int item);                    // moves the row to the bottom

    // Nesting bracket around bulk changes: redrawing stays off until the outermost EndUpdate,
    // which repaints the view once
    void BeginUpdate();                                 // turns redrawing off (nested)
    void EndUpdate();  // the outermost call turns redrawing on and repaints once

    // Notification and command handlers
    LRESULT OnClick(WPARAM wParam, LPARAM nmhdr);       // the focused row; -1 from another sender
    LRESULT OnRClick(WPARAM wParam, LPARAM nmhdr);      // the chosen command, 0 if none
    LRESULT OnItemChanged(WPARAM wParam, LPARAM nmhdr);  // calls OnItemFocused when a row gained the focus; 0
    // sorts by the clicked column, the other way round on a second click; 0
    LRESULT OnColumnClick(WPARAM wParam, LPARAM nmhdr);
    LRESULT OnSelectAllClick(WPARAM wParam, LPARAM lParam);  // selects every row; 0

    CVyImageList m_ilSmall;     // 16 by 16
    CVyImageList m_ilBig;       // 32 by 32, only with m_bBigImageList
    int m_bBigImageList;        // non-zero: m_ilBig is kept
    LV_SORT_PARAM m_sortParam;  // pListView is this object

protected:
    int IsOwnNotification(LPARAM nmhdr);  // 1 when the NMHDR at nmhdr comes from this view
    void ReleaseImageLists();   // frees the image lists this object made, as far as the control does not
};

#endif
