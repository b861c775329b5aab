/*
 * Wraps the system tree view with calls for inserting, walking, reading and sorting items. Create
 * sets up the superclass, and Build makes and attaches the image list. WndProc sorts out which
 * notifications and commands it answers, gives to the control or lifts to the parent. The item
 * methods fill a TVITEMW and go through GetItem and SetItem, navigation goes through Relative, and
 * sorting reaches the virtual CompareProc by way of m_sortParam.
 */
#include "treeview.h"

#include "internal/viewmenu.h"
#include "internal/viewupdate.h"

namespace {

const int kTextChars = 260;
const int kIconSize = 16;
// Covers the flags in the low byte and the overlay and state image indexes above them.
const UINT kAllStates = 0xFFFF;

const DWORD kTreeStyles = TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS | TVS_SHOWSELALWAYS;

// A label the user typed in place is taken, unless the host refused it before it came back here;
// a cancelled edit carries no text.
LRESULT OnOwnNotification(CVyTreeView& view, WPARAM wParam, LPARAM lParam)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr->code == static_cast<UINT>(NM_RCLICK))
        return vyview::RClickAnswer(view, view.OnRClick(wParam, lParam));
    // A non-zero answer makes the control keep the typed label; zero restores the former one.
    if (pHdr->code == static_cast<UINT>(TVN_ENDLABELEDITW))
        return reinterpret_cast<const NMTVDISPINFOW*>(lParam)->item.pszText != nullptr;
    // The qualified name skips virtual dispatch. A plain call would come back through
    // CVyTreeView::WndProc to this function without end.
    return view.CVyWinControl::WndProc(WM_NOTIFY, wParam, lParam);
}

}

TREEVIEW_CREATE::TREEVIEW_CREATE() {}
void TREEVIEW_CREATE::Clear() { WND_CREATE::Clear(); }

TV_SORT_PARAM::TV_SORT_PARAM() : pTreeView(nullptr), hParentItem(nullptr)
{
}

// Leaves no view to ask, so CompareProcBus answers 0 for each pair until pTreeView is set again.
void TV_SORT_PARAM::Clear()
{
    pTreeView = nullptr;
    hParentItem = nullptr;
}

CVyTreeView::CVyTreeView()
{
    m_sortParam.pTreeView = this;
}

// A sort context naming the original would sort the copy's items through the original's object.
CVyTreeView::CVyTreeView(const CVyTreeView& other)
    : CVyWinControl(other), m_il(other.m_il), m_sortParam(other.m_sortParam)
{
    m_sortParam.pTreeView = this;
}

CVyTreeView::~CVyTreeView()
{
}

CVyTreeView& CVyTreeView::operator=(const CVyTreeView& other)
{
    CVyWinControl::operator=(other);
    m_il = other.m_il;
    m_sortParam = other.m_sortParam;
    // Must follow the copy of m_sortParam, which has just brought in the other object's pointer.
    m_sortParam.pTreeView = this;
    return *this;
}

HWND CVyTreeView::Create(void* desc)
{
    if (!desc)
        return nullptr;
    TREEVIEW_CREATE* pc = static_cast<TREEVIEW_CREATE*>(desc);
    // Added to the caller's own descriptor, so the host's styles stay and the structure comes back
    // changed.
    pc->dwStyle |= kTreeStyles;
    pc->dwExStyle |= WS_EX_CLIENTEDGE;
    pc->lpszSuperClass = WC_TREEVIEWW;
    pc->lpszClassName = L"vy_wc_treeview";
    return CVyWinControl::Create(desc);
}

// A list made again replaces the one made before, which goes once the control shows the new one.
void CVyTreeView::Build()
{
    // Keeps hold of the earlier list while m_il takes on the new one.
    CVyImageList former(m_il);
    m_il.Create(m_hInst, kIconSize);
    SetImageList();
    former.DestroyIL();
}

// A tree view never frees its image list: the one Build made goes with the window. The control
// hands the commands it receives on to its parent itself: those of its label edit go there from it
// alone, and the popup's, which the framework lifts to the parent, must not reach it as well.
LRESULT CVyTreeView::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY && vyview::IsFrom(*this, lParam))
        return OnOwnNotification(*this, wParam, lParam);
    // The sender is a child of the tree, such as its label edit. The control gets the command
    // directly, past the base class.
    if (msg == WM_COMMAND && lParam && ::GetParent(reinterpret_cast<HWND>(lParam)) == m_hWnd)
        return DefWndProc(msg, wParam, lParam);
    // A command that carries the tree's own handle is the popup's.
    if (msg == WM_COMMAND && reinterpret_cast<HWND>(lParam) == m_hWnd)
        return LiftMessageToParent(msg, wParam, lParam);
    // Both releases come before the base class sees the message, while m_hWnd still names the
    // window.
    if (msg == WM_DESTROY) {
        m_il.DestroyIL();
        vyview::ForgetUpdates(m_hWnd);
    }
    if (msg == WM_SETREDRAW)
        vyview::NoteHostRedraw(m_hWnd, wParam);
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

void CVyTreeView::BeginUpdate()
{
    vyview::BeginUpdate(*this);
}

void CVyTreeView::EndUpdate()
{
    vyview::EndUpdate(*this);
}

// The control reads a null item as the whole tree.
int CVyTreeView::DeleteItem(HTREEITEM hItem)
{
    if (!hItem)
        return 0;
    return static_cast<int>(SendMessageW(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)));
}

// Treats all items as equal. A derived class overrides it to give an order; the first two
// arguments are the items' lParam values and the third is the address of m_sortParam.
int CVyTreeView::CompareProc(LPARAM, LPARAM, LPARAM)
{
    return 0;
}

void CVyTreeView::SetImageList()
{
    SendMessageW(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_il.m_hIL));
}

HTREEITEM CVyTreeView::InsertItem(TVINSERTSTRUCTW* pInsert)
{
    if (!pInsert)
        return nullptr;
    TVITEMW& item = pInsert->item;
    // An empty mask means the caller named no fields, so the usual four are taken. A mask that is
    // already set stays as it is.
    if (item.mask == 0)
        item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE;
    // LPSTR_TEXTCALLBACKW is a marker and not an address, so its length must not be measured.
    if (item.cchTextMax == 0 && item.pszText && item.pszText != LPSTR_TEXTCALLBACKW)
        item.cchTextMax = ::lstrlenW(item.pszText);
    // Image 3 with selected image 0 shows 3 in both states. The value is written into the caller's
    // structure: one reused for image 5 would still carry 3 here unless it is cleared first.
    if (item.iSelectedImage == 0)
        item.iSelectedImage = item.iImage;
    return reinterpret_cast<HTREEITEM>(SendMessageW(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pInsert)));
}

HTREEITEM CVyTreeView::InsertItem(HTREEITEM hParent, HTREEITEM hAfter, int image, const wchar_t* text)
{
    // Zeroed, so the mask is 0 and the other overload fills in its defaults; the item's lParam
    // starts as 0.
    TVINSERTSTRUCTW tvi = TVINSERTSTRUCTW();
    tvi.hParent = hParent;
    tvi.hInsertAfter = hAfter;
    tvi.item.iImage = image;
    tvi.item.pszText = const_cast<wchar_t*>(text);
    return InsertItem(&tvi);
}

HTREEITEM CVyTreeView::InsertItem(HTREEITEM hParent, int image, const wchar_t* text)
{
    return InsertItem(hParent, TVI_LAST, image, text);
}

HTREEITEM CVyTreeView::InsertRoot(int image, const wchar_t* text)
{
    return InsertItem(TVI_ROOT, TVI_LAST, image, text);
}

HTREEITEM CVyTreeView::GetRoot()
{
    return Relative(nullptr, TVGN_ROOT);
}

HTREEITEM CVyTreeView::GetParent(HTREEITEM hItem)
{
    return Relative(hItem, TVGN_PARENT);
}

HTREEITEM CVyTreeView::GetChild(HTREEITEM hItem)
{
    return Relative(hItem, TVGN_CHILD);
}

HTREEITEM CVyTreeView::GetNextSib(HTREEITEM hItem)
{
    return Relative(hItem, TVGN_NEXT);
}

HTREEITEM CVyTreeView::GetSelection()
{
    return Relative(nullptr, TVGN_CARET);
}

HTREEITEM CVyTreeView::GetLastVisible(HTREEITEM)
{
    return Relative(nullptr, TVGN_LASTVISIBLE);
}

HTREEITEM CVyTreeView::GetDropHilight()
{
    HTREEITEM hItem = Relative(nullptr, TVGN_DROPHILITE);
    // A result therefore does not prove that an item is marked as a drop target.
    return hItem ? hItem : GetSelection();
}

int CVyTreeView::Select(HTREEITEM hItem)
{
    return static_cast<int>(SendMessageW(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hItem)));
}

int CVyTreeView::Expand(HTREEITEM hItem, UINT code)
{
    return static_cast<int>(SendMessageW(TVM_EXPAND, code, reinterpret_cast<LPARAM>(hItem)));
}

int CVyTreeView::Collapse(HTREEITEM hItem)
{
    return Expand(hItem, TVE_COLLAPSE);
}

int CVyTreeView::IsAftchild(HTREEITEM hAncestor, HTREEITEM hItem)
{
    if (!hItem)
        return 0;
    HTREEITEM hRoot = GetRoot();
    // Starts at the parent, so an item is not below itself. The root test comes first: with A the
    // first top-level item, B under A and C under B, asking for B and C gives 1, but A and C gives
    // 0. Under a second top-level item the climb ends at null instead, so that item does count as
    // an ancestor.
    for (HTREEITEM h = GetParent(hItem); h; h = GetParent(h)) {
        if (h == hRoot)
            return 0;
        if (h == hAncestor)
            return 1;
    }
    return 0;
}

int CVyTreeView::DeleteAllItems()
{
    // Sent directly, because DeleteItem is virtual: an override of it is not called for this.
    return static_cast<int>(SendMessageW(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
}

int CVyTreeView::GetItem(TVITEMW* pItem)
{
    if (!pItem)
        return 0;
    return static_cast<int>(SendMessageW(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

int CVyTreeView::SetItem(const TVITEMW* pItem)
{
    if (!pItem)
        return 0;
    return static_cast<int>(SendMessageW(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

LPARAM CVyTreeView::GetItemParam(HTREEITEM hItem)
{
    TVITEMW tvi = TVITEMW();
    tvi.mask = TVIF_PARAM;
    tvi.hItem = hItem;
    // A stored value of 0 looks the same as a failed read.
    return hItem && GetItem(&tvi) ? tvi.lParam : 0;
}

int CVyTreeView::SetItemParam(HTREEITEM hItem, LPARAM data)
{
    TVITEMW tvi = TVITEMW();
    tvi.mask = TVIF_PARAM;
    tvi.hItem = hItem;
    // The read is a test that the item can be reached; the value it brings is overwritten.
    if (!hItem || !GetItem(&tvi))
        return 0;
    tvi.lParam = data;
    return SetItem(&tvi);
}

UINT CVyTreeView::GetItemState(HTREEITEM hItem)
{
    TVITEMW tvi = TVITEMW();
    tvi.mask = TVIF_STATE;
    tvi.hItem = hItem;
    tvi.stateMask = kAllStates;
    return hItem && GetItem(&tvi) ? tvi.state : 0;
}

int CVyTreeView::SetItemState(HTREEITEM hItem, UINT state)
{
    if (!hItem)
        return 0;
    TVITEMW tvi = TVITEMW();
    tvi.mask = TVIF_STATE;
    tvi.hItem = hItem;
    tvi.state = state;
    // With the full mask, bits absent from state are cleared. An item that is selected and
    // expanded, 0x22, given 0x10 ends up bold only.
    tvi.stateMask = kAllStates;
    return SetItem(&tvi);
}

void CVyTreeView::RemoveItemState(HTREEITEM hItem, UINT bits)
{
    UINT state = GetItemState(hItem);
    // Writes the whole state back without the unwanted bits: 0x32 with 0x10 removed becomes 0x22.
    // When none of them is set, nothing is sent.
    if (state & bits)
        SetItemState(hItem, state & ~bits);
}

CVyString CVyTreeView::GetItemText(HTREEITEM hItem)
{
    // Starts empty, so a null item or a failed read yields an empty string.
    wchar_t buf[kTextChars] = L"";
    TVITEMW tvi = TVITEMW();
    tvi.mask = TVIF_TEXT;
    tvi.hItem = hItem;
    tvi.pszText = buf;
    tvi.cchTextMax = kTextChars;
    if (hItem)
        GetItem(&tvi);
    // Guarantees an end inside the buffer whatever the control wrote.
    buf[kTextChars - 1] = L'\0';
    return CVyString(buf);
}

int CVyTreeView::SetItemText(HTREEITEM hItem, const wchar_t* text)
{
    if (!hItem || !text || !*text)
        return 0;
    TVITEMW tvi = TVITEMW();
    tvi.mask = TVIF_TEXT;
    tvi.hItem = hItem;
    tvi.pszText = const_cast<wchar_t*>(text);
    return SetItem(&tvi);
}

int CVyTreeView::SortChildrenCB(HTREEITEM hParent)
{
    // Set before the message, so that CompareProc can learn from its third argument whose children
    // are being sorted.
    m_sortParam.hParentItem = hParent;
    TVSORTCB sort = TVSORTCB();
    sort.hParent = hParent;
    sort.lpfnCompare = CompareProcBus;
    // Passing the member's address is sound because SendMessageW returns only when the sort is
    // over.
    sort.lParam = reinterpret_cast<LPARAM>(&m_sortParam);
    return static_cast<int>(SendMessageW(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
}

// Static because the control calls a plain function; the object to ask comes from the context.
int CALLBACK CVyTreeView::CompareProcBus(LPARAM data1, LPARAM data2, LPARAM sortParam)
{
    const TV_SORT_PARAM* pSort = reinterpret_cast<const TV_SORT_PARAM*>(sortParam);
    if (!pSort || !pSort->pTreeView)
        return 0;
    return pSort->pTreeView->CompareProc(data1, data2, sortParam);
}

LRESULT CVyTreeView::OnRClick(WPARAM, LPARAM nmhdr)
{
    return vyview::TrackPopup(*this, nmhdr);
}

// The control ignores hItem for the root, the selection, the last visible item and the drop
// target, so those callers pass null.
HTREEITEM CVyTreeView::Relative(HTREEITEM hItem, UINT relation)
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(hItem)));
}
