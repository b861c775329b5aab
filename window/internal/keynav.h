// Keyboard use of forms and dialogs, inside the library only: what the message loop tries after
// the accelerator tables.
#ifndef VYCLASS_WINDOW_KEYNAV_H
#define VYCLASS_WINDOW_KEYNAV_H

#include "../../core/vydefs.h"

// Handles a key-down as a dialog would: Tab and Shift+Tab between tab stops, the arrows within a
// group of buttons, Ctrl+Tab and Ctrl+Shift+Tab between the pages of a tab control, and in a
// CVyDialog Enter for the default button and Esc for Cancel or Close. Only for a key typed into a
// library form or dialog that holds a tab stop, and only where the focused control does not claim
// the key (WM_GETDLGCODE); text controls keep Enter only when multi-line and never keep Tab.
// True when the key was used up.
bool NavigateByKey(const MSG& msg);

// Focuses the tab stop after (or before) hFrom within hRoot, as Tab does; null hFrom: the first.
// False when no visible, enabled tab stop is found.
bool FocusNextTabStop(HWND hRoot, HWND hFrom, bool bBack);

// Focuses the control; an edit's text is selected, as when tabbed into.
void FocusControl(HWND hWnd);

// An edit or rich edit: it handles the clipboard keys and Delete itself.
bool IsTextControl(HWND hWnd);

// The window an accelerator's command goes to: hWnd, or when the library made no object for it
// (it would not pass the command up), its nearest ancestor with one.
HWND CommandTarget(HWND hWnd);

#endif
