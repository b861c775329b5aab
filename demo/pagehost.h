// Pages of the demo open as windows of their own or as children filling a pane of the tour, and lay
// themselves out at the DPI of the window they belong to.
#ifndef VYCLASS_DEMO_PAGEHOST_H
#define VYCLASS_DEMO_PAGEHOST_H

#include "vyclass.h"

// The form tells every child of it so once its DPI has changed (Windows 10 headers only).
const UINT kDemoDpiChanged = 0x02E3;  // WM_DPICHANGED_AFTERPARENT

// A figure of the demo's layout, meant for 96 DPI, at the DPI of hWnd (the screen's for null).
inline int Px(HWND hWnd, int nPixels96)
{
    return vy_ScaleForWindow(hWnd, nPixels96);
}

// The window's place kept on the work area: at a high DPI the scaled size can outgrow a small screen.
inline void KeepOnWorkArea(FORM_CREATE& fc)
{
    RECT rc = {};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0))
        return;
    const int cxWork = rc.right - rc.left;
    const int cyWork = rc.bottom - rc.top;
    fc.cx = fc.cx < cxWork ? fc.cx : cxWork;
    fc.cy = fc.cy < cyWork ? fc.cy : cyWork;
    fc.x = fc.x + fc.cx <= rc.right ? fc.x : rc.right - fc.cx;
    fc.y = fc.y + fc.cy <= rc.bottom ? fc.y : rc.bottom - fc.cy;
}

// With a pane rectangle the page becomes a child of hOwner lying there, without caption or frame.
inline void PlaceInPane(FORM_CREATE& fc, HWND hOwner, const RECT* prcPane)
{
    if (!prcPane) {
        KeepOnWorkArea(fc);
        return;
    }
    fc.hParent = hOwner;
    fc.hMain = nullptr;
    fc.x = prcPane->left;
    fc.y = prcPane->top;
    fc.cx = prcPane->right - prcPane->left;
    fc.cy = prcPane->bottom - prcPane->top;
    fc.dwStyle = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    fc.dwExStyle = WS_EX_CONTROLPARENT;
}

// A list view's columns, perhaps dragged wider by the user, in proportion to a new DPI.
inline void RescaleListColumns(HWND hList, UINT uOldDpi, UINT uNewDpi)
{
    HWND hHeader = reinterpret_cast<HWND>(::SendMessageW(hList, LVM_GETHEADER, 0, 0));
    const int nColumns = hHeader ? static_cast<int>(::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < nColumns; ++i) {
        const int cx = static_cast<int>(::SendMessageW(hList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
        ::SendMessageW(hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                       MAKELPARAM(::MulDiv(cx, static_cast<int>(uNewDpi), static_cast<int>(uOldDpi)), 0));
    }
}

#endif
