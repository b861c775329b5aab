/*
 * A list view variant that forces report mode and full-row selection. Create prepares the
 * descriptor, makes the window, then sets the extended styles and, for grid lines, the image list
 * that fixes the row height. WndProc takes the control's own single clicks and leaves other
 * messages to CVyListView.
 */
#include "datalistview.h"

namespace {

const int kGridRowHeight = 14;      // an image list this high sets the row height

const DWORD kDataStyles = LVS_REPORT | LVS_SHOWSELALWAYS;
const DWORD kDataExStyles = LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP;

}

DATALISTVIEW_CREATE::DATALISTVIEW_CREATE()
    : bGridLines(1)
{
}

void DATALISTVIEW_CREATE::Clear()
{
    LISTVIEW_CREATE::Clear();
    bGridLines = 1;
}

CVyDataListView::CVyDataListView() {}
CVyDataListView::~CVyDataListView() {}

HWND CVyDataListView::Create(void* desc)
{
    if (!desc)
        return nullptr;
    // The descriptor must really be a DATALISTVIEW_CREATE, as bGridLines lies beyond the base
    // part.
    DATALISTVIEW_CREATE* pc = static_cast<DATALISTVIEW_CREATE*>(desc);
    pc->dwStyle |= kDataStyles;
    pc->lpszSuperClass = WC_LISTVIEWW;
    pc->lpszClassName = L"vy_wc_datalistview";
    m_bBigImageList = pc->bBigImageList;
    const int bGridLines = pc->bGridLines;
    // Bypasses CVyListView::Create, so the class names and styles set above are the ones used.
    HWND hWnd = CVyWinControl::Create(desc);
    if (!hWnd)
        return nullptr;
    // A zero mask replaces the whole set of extended list view styles, not just these bits.
    SendMessageW(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kDataExStyles | (bGridLines ? LVS_EX_GRIDLINES : 0));
    // Without grid lines no image list is made here, and rows keep the control's own height.
    if (bGridLines && m_ilSmall.Create(m_hInst, 1, kGridRowHeight))
        SetImageList();
    return hWnd;
}

void CVyDataListView::Build()
{
}

LRESULT CVyDataListView::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY && IsOwnNotification(lParam) &&
        reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(NM_CLICK))
        return OnClick(wParam, lParam);
    return CVyListView::WndProc(msg, wParam, lParam);
}

LRESULT CVyDataListView::OnItemFocused(WPARAM wParam, LPARAM nmhdr)
{
    if (!IsOwnNotification(nmhdr))
        return -1;
    return CVyListView::OnItemFocused(wParam, nmhdr);
}

HWND CVyDataListView::Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle, DWORD dwExStyle,
                             int bGridLines)
{
    DATALISTVIEW_CREATE dc;
    dc.hParent = hParent;
    dc.x = x;
    dc.y = y;
    dc.cx = cx;
    dc.cy = cy;
    dc.dwStyle |= dwStyle;
    dc.dwExStyle |= dwExStyle;
    dc.bGridLines = bGridLines;
    dc.bBigImageList = 0;
    return Create(&dc);
}

// WndProc has already checked the sender, so -1 can only reach a direct caller.
LRESULT CVyDataListView::OnClick(WPARAM, LPARAM nmhdr)
{
    return IsOwnNotification(nmhdr) ? 0 : -1;
}
