/*
 * Suspends a window's redrawing across nested brackets, with the state kept in two window
 * properties. BeginUpdate and EndUpdate count the depth in one; NoteHostRedraw marks in the other
 * that the host paused redrawing, and both check that mark before sending WM_SETREDRAW.
 */
#include "internal/viewupdate.h"

namespace vyview {

namespace {

// Both live with the window, so that the views' layout stays as hosts derive from it. The bracket
// holds its depth × 2, plus 1 when its outermost Begin turned redrawing off.
const wchar_t kBracketProp[] = L"vy_view_update";
const wchar_t kHostPausedProp[] = L"vy_view_paused";

UINT_PTR ReadBracket(HWND hWnd)
{
    return reinterpret_cast<UINT_PTR>(::GetPropW(hWnd, kBracketProp));
}

void WriteBracket(HWND hWnd, UINT_PTR value)
{
    if (value)
        ::SetPropW(hWnd, kBracketProp, reinterpret_cast<HANDLE>(value));
    else
        ::RemovePropW(hWnd, kBracketProp);
}

bool Pausable(HWND hWnd)
{
    // Turning redrawing back on sets WS_VISIBLE, so pausing a hidden window would make the
    // matching End show it.
    return (::GetWindowLongW(hWnd, GWL_STYLE) & WS_VISIBLE) && !::GetPropW(hWnd, kHostPausedProp);
}

}

void BeginUpdate(CVyWnd& view)
{
    HWND hWnd = view.m_hWnd;
    if (!hWnd || !::IsWindow(hWnd))
        return;
    UINT_PTR value = ReadBracket(hWnd);
    // Only the outermost Begin decides: on a visible window it stores 1 + 2 = 3, a nested one 5.
    if (value < 2) {
        value = Pausable(hWnd) ? 1 : 0;
        if (value)
            view.DefWndProc(WM_SETREDRAW, FALSE, 0);
    }
    WriteBracket(hWnd, value + 2);
}

void EndUpdate(CVyWnd& view)
{
    HWND hWnd = view.m_hWnd;
    if (!hWnd || !::IsWindow(hWnd))
        return;
    UINT_PTR value = ReadBracket(hWnd);
    if (value < 2)
        return;
    value -= 2;
    WriteBracket(hWnd, value >= 2 ? value : 0);
    // Going from 3 to 1 ends the bracket that paused redrawing; 0 means it never did.
    if (value != 1 || ::GetPropW(hWnd, kHostPausedProp))
        return;
    view.DefWndProc(WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void NoteHostRedraw(HWND hWnd, WPARAM bRedraw)
{
    if (bRedraw)
        ::RemovePropW(hWnd, kHostPausedProp);
    else
        ::SetPropW(hWnd, kHostPausedProp, reinterpret_cast<HANDLE>(1));
}

void ForgetUpdates(HWND hWnd)
{
    ::RemovePropW(hWnd, kBracketProp);
    ::RemovePropW(hWnd, kHostPausedProp);
}

}
