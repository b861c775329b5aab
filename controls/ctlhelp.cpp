/*
 * Helpers that measure text, fill creation descriptors, repaint under a control, scale sizes and
 * manage icons set on a control. Both measuring functions go through MeasureOn and differ in
 * whether font heights are wanted too. ShowOwnIcon and ReleaseOwnIcon share one window property,
 * which records the icon to destroy with its window or on replacement.
 */
#include "internal/ctlhelp.h"
#include "../window/dpi.h"

namespace vyctl {

namespace {

const wchar_t kOwnIconProp[] = L"vy_own_icon";

SIZE MeasureOn(HWND hWnd, const wchar_t* text, ParentMetrics* pMetrics)
{
    SIZE size = {0, 0};
    CVyDC dc(hWnd);
    if (!dc.GetDC())
        return size;
    // Restored below, so the font selected for measuring is out of the DC before its release.
    dc.SaveDC(nullptr);
    size = dc.GetTextSize(text);    // selects the window's font for the heights too
    if (pMetrics) {
        pMetrics->cxText = size.cx;
        pMetrics->cyText = size.cy;
        pMetrics->cyFont = dc.GetFontHeight();
        pMetrics->cyLine = dc.GetLineHeight();
    }
    dc.RestoreDC(nullptr);
    dc.ReleaseDC();
    return size;
}

}

ParentMetrics MeasureInParent(HWND hParent, const wchar_t* text)
{
    // Stays all zeros when no device context can be had.
    ParentMetrics m = {0, 0, 0, 0};
    MeasureOn(hParent, text, &m);
    return m;
}

SIZE MeasureInWindow(HWND hWnd, const wchar_t* text)
{
    return MeasureOn(hWnd, text, nullptr);
}

WND_CREATE* Superclass(void* desc, const wchar_t* pszSystemClass, const wchar_t* pszLibraryClass)
{
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    if (!pc)
        return nullptr;
    pc->lpszSuperClass = pszSystemClass;
    pc->lpszClassName = pszLibraryClass;
    return pc;
}

void Place(WND_CREATE& desc, HWND hParent, int x, int y, const wchar_t* text)
{
    desc.hParent = hParent;
    desc.x = x;
    desc.y = y;
    desc.lpszText = text;
}

void RepaintUnder(HWND hWnd)
{
    HWND hParent = ::GetParent(hWnd);
    RECT rc = {};
    // The rectangle comes in screen coordinates and is mapped to the parent's as two points.
    if (!hParent || !::GetWindowRect(hWnd, &rc))
        return;
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    ::RedrawWindow(hParent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int Scaled(HWND hRef, int nPixels96)
{
    return vy_ScaleForWindow(hRef, nPixels96);
}

// A value equal to the default counts as unset: at 150 percent, 20 with default 20 gives 30, while
// 21 stays 21.
int ScaledDefault(HWND hRef, int nValue, int nDefault96)
{
    return nValue == nDefault96 ? Scaled(hRef, nDefault96) : nValue;
}

void ShowOwnIcon(HWND hWnd, HICON hIcon, UINT setMsg)
{
    HANDLE hOwn = ::RemovePropW(hWnd, kOwnIconProp);
    LRESULT former = ::SendMessageW(hWnd, setMsg, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon));
    // Destroyed only after the control has let go of it, and only if it was still the one shown:
    // an icon set by others is not ours.
    if (hOwn && reinterpret_cast<HANDLE>(former) == hOwn)
        ::DestroyIcon(static_cast<HICON>(hOwn));
    if (hIcon)
        ::SetPropW(hWnd, kOwnIconProp, hIcon);
}

void ReleaseOwnIcon(HWND hWnd, UINT getMsg)
{
    HANDLE hOwn = ::RemovePropW(hWnd, kOwnIconProp);
    if (hOwn && reinterpret_cast<HANDLE>(::SendMessageW(hWnd, getMsg, IMAGE_ICON, 0)) == hOwn)
        ::DestroyIcon(static_cast<HICON>(hOwn));
}

}
