// Where the focus goes in forms and panels, inside the library only: kept while a form is inactive,
// moved on a control's request, handed on by a control hidden or disabled while it had it.
#ifndef VYCLASS_WINDOW_FOCUS_H
#define VYCLASS_WINDOW_FOCUS_H

#include "../../core/vydefs.h"

// WM_NEXTDLGCTL sent to a form or a panel: lParam's low word set, wParam is the control to focus;
// otherwise wParam 0 moves to the next tab stop of the top-level window, non-zero to the previous.
void MoveFocusOnRequest(HWND hWnd, WPARAM wParam, LPARAM lParam);

// hLost lost the focus to hNew (null, or a window around it when the system chose): when hLost
// was hidden or disabled inside a shown library form, the next tab stop takes the focus.
void HandFocusOn(HWND hLost, HWND hNew);

// The form is deactivated: it keeps the control holding the focus, if it holds it.
void KeepFocus(HWND hForm);

// The form is activated, or receives the focus from outside itself: the kept control takes the
// focus again (the next tab stop when it can no longer take it). False when none was kept.
bool RestoreFocus(HWND hForm);

// The form is destroyed. An owner left holding the focus itself (a closing dialog gives it the
// focus) passes it on to the control it kept.
void ForgetFocus(HWND hForm);

#endif
