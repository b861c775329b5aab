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
    void Clear();  // back to the defaults of the constructor
};

class CVyTreeView;

// Sort context handed through the control's sort message to the view's CompareProc.
struct VYCLASS_API TV_SORT_PARAM {
    TV_SORT_PARAM();
    void Clear();               // back to the defaults of the constructor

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
    // copies the settings; the sort context names this object; returns *this
    CVyTreeView& operator=(const CVyTreeView& other);

    // Overridable: CVyWnd's, then this class's own in slot order (hosts derive: never reorder).
    virtual HWND Create(void* desc);             // a TREEVIEW_CREATE; the tree, null on failure
    virtual void Build();                        // makes the 16 by 16 image list and attaches it
    // its own notifications, the popup's commands to the parent, the image list's end
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual int DeleteItem(HTREEITEM hItem);     // the item and its subtree; 0 for null
    virtual int CompareProc(LPARAM data1, LPARAM data2, LPARAM sortParam);   // <0, 0, >0

    // Image list: Build makes it and attaches it
    void SetImageList();

    // Insertion: the new item, or null
    HTREEITEM InsertItem(TVINSERTSTRUCTW* pInsert);     // fills defaults in pInsert->item
    // inserts text with image under hParent after hAfter (TVI_FIRST, TVI_LAST, an item)
    HTREEITEM InsertItem(HTREEITEM hParent, HTREEITEM hAfter, int image, const wchar_t* text);
    // appends text with image under hParent
    HTREEITEM InsertItem(HTREEITEM hParent, int image, const wchar_t* text);
    HTREEITEM InsertRoot(int image, const wchar_t* text);  // appends a top-level item

    // Navigation: the related item, or null
    using CVyWinControl::GetParent;              // the window's parent, as CVyWnd's
    HTREEITEM GetRoot();                         // the first top-level item
    HTREEITEM GetParent(HTREEITEM hItem);        // the item's parent
    HTREEITEM GetChild(HTREEITEM hItem);         // the item's first child
    HTREEITEM GetNextSib(HTREEITEM hItem);       // the item's next sibling
    HTREEITEM GetSelection();                    // the selected item
    HTREEITEM GetLastVisible(HTREEITEM unused);  // the last expanded-visible item; the argument is unused
    HTREEITEM GetDropHilight();                 // the selection when no item is drop-marked
    int Select(HTREEITEM hItem);                // selects the item (null: none); non-zero on success
    // expands, collapses or toggles (code TVE_*); non-zero on success
    int Expand(HTREEITEM hItem, UINT code);
    int Collapse(HTREEITEM hItem);              // collapses the item; non-zero on success
    int IsAftchild(HTREEITEM hAncestor, HTREEITEM hItem);  // 1 if below hAncestor, never through the root
                                                           // item

    // Items
    int DeleteAllItems();                                  // removes every item; non-zero on success
    int GetItem(TVITEMW* pItem);  // reads the fields pItem->mask names; non-zero on success
    int SetItem(const TVITEMW* pItem);          // writes the fields pItem->mask names; non-zero on success
    LPARAM GetItemParam(HTREEITEM hItem);       // 0 when the item cannot be read
    int SetItemParam(HTREEITEM hItem, LPARAM data);  // stores the item's value; non-zero on success
    UINT GetItemState(HTREEITEM hItem);         // 0 when the item cannot be read
    int SetItemState(HTREEITEM hItem, UINT state);  // state is the complete new state
    void RemoveItemState(HTREEITEM hItem, UINT bits);       // clears the state bits in bits
    CVyString GetItemText(HTREEITEM hItem);     // at most 259 characters
    int SetItemText(HTREEITEM hItem, const wchar_t* text);  // 0 for a null or empty text

    // Sorting one item's children (not recursive)
    int SortChildrenCB(HTREEITEM hParent);  // sorts hParent's children through CompareProc; non-zero on
                                            // success
    // the control's sort callback: calls CompareProc of the tree in the context
    static int CALLBACK CompareProcBus(LPARAM data1, LPARAM data2, LPARAM sortParam);

    // Nesting bracket around bulk changes: redrawing stays off until the outermost EndUpdate,
    // which repaints the view once
    void BeginUpdate();                             // turns redrawing off (nested)
    void EndUpdate();                               // the outermost call turns redrawing on and repaints once

    // Notification handlers
    LRESULT OnRClick(WPARAM wParam, LPARAM nmhdr);  // the chosen command, 0 if none

    CVyImageList m_il;          // 16 by 16, the control's normal image list
    TV_SORT_PARAM m_sortParam;  // pTreeView is this object

private:
    HTREEITEM Relative(HTREEITEM hItem, UINT relation);
};

#endif
