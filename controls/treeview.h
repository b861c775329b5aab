// Tree view: insertion with defaults, navigation, item data, states and texts, sorting of one
// item's children through a virtual comparison, and the views' right-click popup menu.
#ifndef VYCLASS_CONTROLS_TREEVIEW_H
#define VYCLASS_CONTROLS_TREEVIEW_H

#include "../core/vydefs.h"
#include "../core/vystring.h"
#include "wincontrol.h"
#include "../window/imagelist.h"

#include <commctrl.h>

// Descriptor of a tree view: the window descriptor with its defaults.
struct VYCLASS_API TREEVIEW_CREATE : public WND_CREATE {
    TREEVIEW_CREATE();
    void Clear();
};

class CVyTreeView;

// Sort context handed through the control's sort message to the view's CompareProc.
struct VYCLASS_API TV_SORT_PARAM {
    TV_SORT_PARAM();
    void Clear();

    CVyTreeView* pTreeView;     // whose CompareProc decides
    HTREEITEM hParentItem;      // whose children are being sorted
};

// A "SysTreeView32" superclass with buttons, lines and editable labels. Its notifications come
// back to it from the parent; it handles no command itself, so its popup's commands reach the parent.
class VYCLASS_API CVyTreeView : public CVyWinControl {
public:
    CVyTreeView();
    CVyTreeView(const CVyTreeView& other);     // the copy's sort context names the copy
    virtual ~CVyTreeView();
    CVyTreeView& operator=(const CVyTreeView& other);

    // Overridable: CVyWnd's, then this class's own in slot order (hosts derive: never reorder).
    virtual HWND Create(void* desc);
    virtual void Build();
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual int DeleteItem(HTREEITEM hItem);     // the item and its subtree; 0 for null
    virtual int CompareProc(LPARAM data1, LPARAM data2, LPARAM sortParam);   // <0, 0, >0

    // Image list: Build makes it and attaches it
    void SetImageList();

    // Insertion: the new item, or null
    HTREEITEM InsertItem(TVINSERTSTRUCTW* pInsert);     // fills defaults in pInsert->item
    HTREEITEM InsertItem(HTREEITEM hParent, HTREEITEM hAfter, int image, const wchar_t* text);
    HTREEITEM InsertItem(HTREEITEM hParent, int image, const wchar_t* text);
    HTREEITEM InsertRoot(int image, const wchar_t* text);

    // Navigation: the related item, or null
    using CVyWinControl::GetParent;
    HTREEITEM GetRoot();
    HTREEITEM GetParent(HTREEITEM hItem);
    HTREEITEM GetChild(HTREEITEM hItem);
    HTREEITEM GetNextSib(HTREEITEM hItem);
    HTREEITEM GetSelection();
    HTREEITEM GetLastVisible(HTREEITEM unused);
    HTREEITEM GetDropHilight();                 // the selection when no item is drop-marked
    int Select(HTREEITEM hItem);
    int Expand(HTREEITEM hItem, UINT code);
    int Collapse(HTREEITEM hItem);
    int IsAftchild(HTREEITEM hAncestor, HTREEITEM hItem);  // 1 if below hAncestor, never through the root item

    // Items
    int DeleteAllItems();
    int GetItem(TVITEMW* pItem);
    int SetItem(const TVITEMW* pItem);
    LPARAM GetItemParam(HTREEITEM hItem);       // 0 when the item cannot be read
    int SetItemParam(HTREEITEM hItem, LPARAM data);
    UINT GetItemState(HTREEITEM hItem);         // 0 when the item cannot be read
    int SetItemState(HTREEITEM hItem, UINT state);  // state is the complete new state
    void RemoveItemState(HTREEITEM hItem, UINT bits);
    CVyString GetItemText(HTREEITEM hItem);     // at most 259 characters
    int SetItemText(HTREEITEM hItem, const wchar_t* text);  // 0 for a null or empty text

    // Sorting one item's children (not recursive)
    int SortChildrenCB(HTREEITEM hParent);
    static int CALLBACK CompareProcBus(LPARAM data1, LPARAM data2, LPARAM sortParam);

    // Nesting bracket around bulk changes: redrawing stays off until the outermost EndUpdate,
    // which repaints the view once
    void BeginUpdate();
    void EndUpdate();

    // Notification handlers
    LRESULT OnRClick(WPARAM wParam, LPARAM nmhdr);  // the chosen command, 0 if none

    CVyImageList m_il;          // 16 by 16, the control's normal image list
    TV_SORT_PARAM m_sortParam;  // pTreeView is this object

private:
    HTREEITEM Relative(HTREEITEM hItem, UINT relation);
};

#endif
