#include "internal/focus.h"

#include "form.h"
#include "internal/keynav.h"

namespace {

// The control a form had focused when it was deactivated, kept with the form's window.
const wchar_t kKeptFocusProp[] = L"vy_form_focus";

bool CanFocus(HWND hWnd)
{
    return ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd);
}

bool IsWithin(HWND hRoot, HWND hWnd)
{
    return hWnd && (hWnd == hRoot || ::IsChild(hRoot, hWnd));
}

}

void MoveFocusOnRequest(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    HWND hRoot = ::GetAncestor(hWnd, GA_ROOT);
    if (!hRoot)
        return;
    if (LOWORD(lParam)) {
        HWND hTo = reinterpret_cast<HWND>(wParam);
        if (IsWithin(hRoot, hTo) && CanFocus(hTo))
            FocusControl(hTo);
        return;
    }
    HWND hFocus = ::GetFocus();
    FocusNextTabStop(hRoot, IsWithin(hRoot, hFocus) ? hFocus : nullptr, wParam != 0);
}

// Only where the system chose the new focus (none, or the parent): a focus the user or the host
// moved elsewhere stays there. Hiding or disabling the form itself leaves the focus alone.
void HandFocusOn(HWND hLost, HWND hNew)
{
    if (!hLost || !::IsWindow(hLost) || CanFocus(hLost))
        return;
    HWND hRoot = ::GetAncestor(hLost, GA_ROOT);
    if (!hRoot || hRoot == hLost || !CanFocus(hRoot))
        return;
    if (hNew && !::IsChild(hNew, hLost))
        return;
    if (!dynamic_cast<CVyForm*>(CVyWnd::FromHandle(hRoot)))
        return;
    FocusNextTabStop(hRoot, hLost, false);
}

// A focus already gone (disabling the form on the way to a modal dialog may take it) leaves the
// control kept before.
void KeepFocus(HWND hForm)
{
    HWND hFocus = ::GetFocus();
    if (hFocus && ::IsChild(hForm, hFocus))
        ::SetPropW(hForm, kKeptFocusProp, hFocus);
}

bool RestoreFocus(HWND hForm)
{
    HWND hKept = static_cast<HWND>(::GetPropW(hForm, kKeptFocusProp));
    if (!hKept || !::IsWindow(hKept) || !::IsChild(hForm, hKept))
        return false;
    if (!CanFocus(hKept))
        return FocusNextTabStop(hForm, hKept, false);
    ::SetFocus(hKept);
    return true;
}

void ForgetFocus(HWND hForm)
{
    ::RemovePropW(hForm, kKeptFocusProp);
    HWND hOwner = ::GetWindow(hForm, GW_OWNER);
    if (hOwner && ::GetFocus() == hOwner && dynamic_cast<CVyForm*>(CVyWnd::FromHandle(hOwner)))
        RestoreFocus(hOwner);
}
