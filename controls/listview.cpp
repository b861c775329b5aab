// CVyListView's records, construction, creation, message dispatch, image lists and update bracket.
#include "listview.h"

#include "internal/viewmenu.h"
#include "internal/viewupdate.h"

namespace {

// These values arrive as LOWORD(wParam) of the WM_COMMAND the popup hands to WndProc, so the
// menu's items must carry the same numbers.
const UINT kCmdSelectAll = 32004;       // "Select All"
const UINT kCmdMoveDown = 32097;        // "Move down"
const UINT kCmdMoveToBottom = 32098;    // "Move to bottom"
const UINT kCmdMoveToTop = 32099;       // "Move to top"
const UINT kCmdMoveUp = 32100;          // "Move up"

const int kSmallIconSize = 16;
const int kBigIconSize = 32;

// Create adds these bits to the descriptor's style, so a host can add styles but not leave these
// out. ReleaseImageLists depends on LVS_SHAREIMAGELISTS when it decides who frees the lists.
const DWORD kViewStyles = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE;
// LVS_EX_* bits are separate from the window's WS_EX_* bits and are set by message once the
// control exists, hence in Build and not through dwExStyle.
const DWORD kViewExStyles = LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT |
                            LVS_EX_INFOTIP;

// A list made again replaces the one made before: where the control showed the former, it shows
// the new one before the former goes.
void RenewImageList(HWND hWnd, CVyImageList& il, WPARAM which, HINSTANCE hInst, int size)
{
    // Keeps the old handle and its system-list flag, which are needed below after Create has
    // refilled il.
    CVyImageList former(il);
    il.Create(hInst, size);
    // A first build has no former list and ends here with nothing attached, which is left to
    // SetImageList. A system image list belongs to the system and must not be destroyed.
    if (!former.m_hIL || former.m_bSysIL)
        return;
    // A list the host has put in this slot since then differs from the former one and stays
    // attached.
    LRESULT shown = ::SendMessageW(hWnd, LVM_GETIMAGELIST, which, 0);
    if (shown == reinterpret_cast<LRESULT>(former.m_hIL))
        ::SendMessageW(hWnd, LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(il.m_hIL));
    former.DestroyIL();
}

}

LISTVIEW_CREATE::LISTVIEW_CREATE()
    : bBigImageList(0)
{
}

void LISTVIEW_CREATE::Clear()
{
    WND_CREATE::Clear();
    bBigImageList = 0;
}

LV_SORT_PARAM::LV_SORT_PARAM() : pListView(nullptr), nColumn(0), bDescending(0)
{
}

void LV_SORT_PARAM::Clear()
{
    pListView = nullptr;
    nColumn = 0;
    bDescending = 0;
}

CVyListView::CVyListView()
    : m_bBigImageList(0)
{
    // CompareFuncBus is static and reaches the virtual CompareFunc only through this pointer.
    m_sortParam.pListView = this;
}

// A sort context naming the original would sort the copy's rows through the original's object.
CVyListView::CVyListView(const CVyListView& other)
    : CVyWinControl(other), m_ilSmall(other.m_ilSmall), m_ilBig(other.m_ilBig),
      m_bBigImageList(other.m_bBigImageList), m_sortParam(other.m_sortParam)
{
    m_sortParam.pListView = this;
}

CVyListView::~CVyListView()
{
}

CVyListView& CVyListView::operator=(const CVyListView& other)
{
    CVyWinControl::operator=(other);
    m_ilSmall = other.m_ilSmall;
    m_ilBig = other.m_ilBig;
    m_bBigImageList = other.m_bBigImageList;
    m_sortParam = other.m_sortParam;
    // Must follow the copy of m_sortParam, which brings in the other view's pointer.
    m_sortParam.pListView = this;
    return *this;
}

HWND CVyListView::Create(void* desc)
{
    if (!desc)
        return nullptr;
    LISTVIEW_CREATE* pc = static_cast<LISTVIEW_CREATE*>(desc);
    // The caller's own descriptor is changed here, so reusing it for another control carries these
    // styles and class names along.
    pc->dwStyle |= kViewStyles;
    pc->dwExStyle |= WS_EX_CLIENTEDGE;
    pc->lpszSuperClass = WC_LISTVIEWW;
    pc->lpszClassName = L"vy_wc_listview";
    // Build reads this flag to decide on the large list, so it is set before the window is
    // created.
    m_bBigImageList = pc->bBigImageList;
    return CVyWinControl::Create(desc);
}

void CVyListView::Build()
{
    // A mask of 0 makes the control take the whole set as given: extended styles set earlier and
    // not listed here are cleared.
    SendMessageW(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kViewExStyles);
    RenewImageList(m_hWnd, m_ilSmall, LVSIL_SMALL, m_hInst, kSmallIconSize);
    if (m_bBigImageList)
        RenewImageList(m_hWnd, m_ilBig, LVSIL_NORMAL, m_hInst, kBigIconSize);
}

LRESULT CVyListView::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Notification codes and commands without a case leave their switch and reach the base WndProc
    // at the end.
    if (msg == WM_NOTIFY && IsOwnNotification(lParam)) {
        switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
        case LVN_COLUMNCLICK:
            return OnColumnClick(wParam, lParam);
        case LVN_ITEMCHANGED:
            return OnItemChanged(wParam, lParam);
        case NM_RCLICK:
            return vyview::RClickAnswer(*this, OnRClick(wParam, lParam));
        case NM_CLICK:
            return OnClick(wParam, lParam);
        }
    } else if (msg == WM_COMMAND) {
        switch (LOWORD(wParam)) {
        case kCmdSelectAll:
            return OnSelectAllClick(wParam, lParam);
        case kCmdMoveToTop:
            return OnMoveToTopClick(wParam, lParam);
        case kCmdMoveUp:
            return OnMoveUpClick(wParam, lParam);
        case kCmdMoveDown:
            return OnMoveDownClick(wParam, lParam);
        case kCmdMoveToBottom:
            return OnMoveToBottomClick(wParam, lParam);
        }
    } else if (msg == WM_DESTROY) {
        // Done while the window still exists, because releasing asks it for its style and the
        // lists it shows. The message then continues to the base.
        ReleaseImageLists();
        vyview::ForgetUpdates(m_hWnd);
    } else if (msg == WM_SETREDRAW) {
        vyview::NoteHostRedraw(m_hWnd, wParam);
    }
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

void CVyListView::RefreshItem(int, void*)
{
}

HWND CVyListView::Create(HWND hParent, int x, int y, int cx, int cy)
{
    LISTVIEW_CREATE lc;
    lc.hParent = hParent;
    lc.x = x;
    lc.y = y;
    lc.cx = cx;
    lc.cy = cy;
    // The void* argument selects the virtual overload, so a derived view's Create runs.
    // bBigImageList keeps its default 0, so this form makes no large list.
    return Create(&lc);
}

void CVyListView::SetImageList()
{
    SetImageListSmall();
    if (m_bBigImageList)
        SetImageListBig();
}

void CVyListView::SetImageListSmall()
{
    SendMessageW(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_ilSmall.m_hIL));
}

void CVyListView::SetImageListBig()
{
    SendMessageW(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(m_ilBig.m_hIL));
}

void CVyListView::BeginUpdate()
{
    vyview::BeginUpdate(*this);
}

void CVyListView::EndUpdate()
{
    vyview::EndUpdate(*this);
}

// With shared image lists the control never frees them: they are this object's. A control that
// does not share them frees the ones it shows, so of those only the handles are forgotten.
void CVyListView::ReleaseImageLists()
{
    bool bShared = (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & LVS_SHAREIMAGELISTS) != 0;
    struct Slot { CVyImageList* pList; WPARAM which; } slots[] = {
        {&m_ilSmall, LVSIL_SMALL}, {&m_ilBig, LVSIL_NORMAL},
    };
    for (const Slot& slot : slots) {
        // Each slot is judged alone: in a view that does not share its lists, with m_ilSmall
        // attached and m_ilBig made but never attached, the small handle is only forgotten and the
        // big list is destroyed here.
        HIMAGELIST hShown = reinterpret_cast<HIMAGELIST>(SendMessageW(LVM_GETIMAGELIST, slot.which, 0));
        if (!bShared && slot.pList->m_hIL && slot.pList->m_hIL == hShown)
            slot.pList->m_hIL = nullptr;
        else
            slot.pList->DestroyIL();
    }
}
