#include "controls/viewupdate.h"

namespace vyview {

namespace {

// The depth and whether the outermost Begin turned redrawing off live with the window, so that
// the views' layout stays as hosts derive from it: depth × 2, plus 1 when it did.
const wchar_t kUpdateProp[] = L"vy_view_update";

UINT_PTR ReadBracket(HWND hWnd)
{
    return reinterpret_cast<UINT_PTR>(::GetPropW(hWnd, kUpdateProp));
}

void WriteBracket(HWND hWnd, UINT_PTR value)
{
    if (value)
        ::SetPropW(hWnd, kUpdateProp, reinterpret_cast<HANDLE>(value));
    else
        ::RemovePropW(hWnd, kUpdateProp);
}

}

// DefWindowProc clears WS_VISIBLE while redrawing is off: without it there is nothing to pause.
void BeginUpdate(HWND hWnd)
{
    if (!hWnd || !::IsWindow(hWnd))
        return;
    UINT_PTR value = ReadBracket(hWnd);
    if (value < 2) {
        value = (::GetWindowLongW(hWnd, GWL_STYLE) & WS_VISIBLE) ? 1 : 0;
        if (value)
            ::SendMessageW(hWnd, WM_SETREDRAW, FALSE, 0);
    }
    WriteBracket(hWnd, value + 2);
}

void EndUpdate(HWND hWnd)
{
    if (!hWnd || !::IsWindow(hWnd))
        return;
    UINT_PTR value = ReadBracket(hWnd);
    if (value < 2)
        return;
    value -= 2;
    if (value >= 2) {
        WriteBracket(hWnd, value);
        return;
    }
    WriteBracket(hWnd, 0);
    if (!value)
        return;
    ::SendMessageW(hWnd, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}
