/*
 * Finds the DPI of a window, scales pixel sizes to it, and moves a whole form to a new DPI.
 * vy_GetWindowDpi prefers the per-window figure and falls back to the screen's. VyApplyDpiChange
 * resizes the form, gathers its windows, builds a new font for each CVyWnd that holds one,
 * switches the windows over, and only then deletes the old fonts. That order matters because
 * several windows may show a font that one object holds.
 */
#include "dpi.h"
#include "internal/dpifont.h"
#include "wnd.h"

#include <vector>

namespace {

const UINT kBaseDpi = 96;

typedef UINT(WINAPI* GetDpiForWindowFn)(HWND);

// Windows 7 and 8 have no per-window DPI: looked up once, absent there.
GetDpiForWindowFn DpiForWindowFn()
{
    static GetDpiForWindowFn s_pfn = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return s_pfn;
}

UINT ScreenDpi()
{
    HDC hDC = ::GetDC(nullptr);
    int nDpi = hDC ? ::GetDeviceCaps(hDC, LOGPIXELSY) : 0;
    if (hDC)
        ::ReleaseDC(nullptr, hDC);
    return nDpi > 0 ? static_cast<UINT>(nDpi) : kBaseDpi;
}

}

UINT vy_GetWindowDpi(HWND hWnd)
{
    GetDpiForWindowFn pfn = DpiForWindowFn();
    if (hWnd && pfn && ::IsWindow(hWnd)) {
        UINT uDpi = pfn(hWnd);
        if (uDpi)
            return uDpi;
    }
    return ScreenDpi();
}

int vy_ScaleForWindow(HWND hWnd, int nPixels96)
{
    // MulDiv multiplies in 64 bits and rounds: 7 pixels at 120 DPI are 840 / 96 = 8.75, so 9.
    return ::MulDiv(nPixels96, static_cast<int>(vy_GetWindowDpi(hWnd)), static_cast<int>(kBaseDpi));
}

namespace {

const int kFontPoints = 9;
const int kPointsPerInch = 72;
const UINT kDpiChangedAfterParent = 0x02E3;    // WM_DPICHANGED_AFTERPARENT, Windows 10 headers only

// One replacement: the object holding the font, its old handle and the successor. The old handle
// stays valid until the last loop over the swaps in VyApplyDpiChange.
struct FontSwap {
    CVyWnd* pWnd;
    HFONT hOld;
    HFONT hNew;
};

BOOL CALLBACK CollectChild(HWND hWnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

struct OwnedSearch {
    HWND hOwner;
    std::vector<HWND>* pWindows;
};

BOOL CALLBACK CollectOwned(HWND hWnd, LPARAM lParam)
{
    OwnedSearch* pSearch = reinterpret_cast<OwnedSearch*>(lParam);
    if (::GetWindow(hWnd, GW_OWNER) == pSearch->hOwner)
        pSearch->pWindows->push_back(hWnd);
    return TRUE;
}

// The form, every descendant, and the pop-ups it owns (the tooltips of its controls) with theirs.
std::vector<HWND> FormWindows(HWND hForm)
{
    std::vector<HWND> windows(1, hForm);
    OwnedSearch search = {hForm, &windows};
    ::EnumThreadWindows(::GetWindowThreadProcessId(hForm, nullptr), CollectOwned,
                        reinterpret_cast<LPARAM>(&search));
    // Fixed before the loop, since the callback appends to the same vector. EnumChildWindows
    // already reaches every descendant, so the appended windows need no walk of their own.
    const size_t nTops = windows.size();
    for (size_t i = 0; i < nTops; ++i)
        ::EnumChildWindows(windows[i], CollectChild, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HFONT NewFontFor(const std::vector<FontSwap>& swaps, HFONT hShown)
{
    for (const FontSwap& s : swaps) {
        if (s.hOld == hShown)
            return s.hNew;
    }
    return nullptr;
}

}

HFONT VyMakeWindowFontForDpi(HFONT hFace, UINT uDpi)
{
    LOGFONTW lf = LOGFONTW();
    // Without a readable face the zeroed description lets the system choose one; the height is set
    // either way.
    if (!hFace || !::GetObjectW(hFace, sizeof(lf), &lf))
        lf = LOGFONTW();
    // Negative means character height, without internal leading. Nine points give 9 * 96 / 72 = 12
    // pixels at 96 DPI and 18 at 144.
    lf.lfHeight = -::MulDiv(kFontPoints, static_cast<int>(uDpi ? uDpi : kBaseDpi), kPointsPerInch);
    return ::CreateFontIndirectW(&lf);
}

void VyApplyDpiChange(HWND hForm, WPARAM wParam, LPARAM lParam)
{
    const UINT uDpi = HIWORD(wParam) ? HIWORD(wParam) : LOWORD(wParam);
    const RECT* prc = reinterpret_cast<const RECT*>(lParam);
    if (prc)
        ::SetWindowPos(hForm, nullptr, prc->left, prc->top, prc->right - prc->left, prc->bottom - prc->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    // Collected after the resize, so windows created or destroyed while handling it are accounted
    // for.
    const std::vector<HWND> windows = FormWindows(hForm);
    std::vector<FontSwap> swaps;
    for (HWND hWnd : windows) {
        CVyWnd* pWnd = CVyWnd::FromHandle(hWnd);
        if (!pWnd || pWnd->m_hWnd != hWnd || !pWnd->m_hFont)
            continue;
        HFONT hNew = VyMakeWindowFontForDpi(pWnd->m_hFont, uDpi);
        // If no font could be made, the window is left out and keeps its old one.
        if (hNew)
            swaps.push_back(FontSwap{pWnd, pWnd->m_hFont, hNew});
    }
    // Every window showing an old font moves to its successor before any old one goes.
    for (HWND hWnd : windows) {
        HFONT hShown = reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0));
        // Matches by the handle shown, so windows that merely use another object's font are
        // switched too; unrelated fonts stay.
        if (HFONT hNew = hShown ? NewFontFor(swaps, hShown) : nullptr)
            ::SendMessageW(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hNew), TRUE);
    }
    for (const FontSwap& s : swaps) {
        s.pWnd->m_hFont = s.hNew;
        ::DeleteObject(s.hOld);
    }
    // Starts at 1 to skip the form itself. A handler may destroy later windows in the list, hence
    // the check before each message.
    for (size_t i = 1; i < windows.size(); ++i) {
        if (::IsWindow(windows[i]))
            ::SendMessageW(windows[i], kDpiChangedAfterParent, uDpi, 0);
    }
    ::InvalidateRect(hForm, nullptr, TRUE);
}
