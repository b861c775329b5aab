// The library's window fonts at a given DPI, and what a form does when its DPI changes.
#ifndef VYCLASS_WINDOW_INTERNAL_DPIFONT_H
#define VYCLASS_WINDOW_INTERNAL_DPIFONT_H

#include <windows.h>

// The face of hFace (the system's default face when null or unreadable) at 9 points for uDpi; the
// caller deletes it.
HFONT VyMakeWindowFontForDpi(HFONT hFace, UINT uDpi);

// A form's WM_DPICHANGED: takes the suggested rectangle, makes every library window of the form
// (the form included) its font again at the new DPI, moves the windows that showed an old font to
// the new one, then tells every child with WM_DPICHANGED_AFTERPARENT so that it measures again; its
// wParam carries the new DPI (the system sends 0), as a window's own DPI may not have followed yet.
void VyApplyDpiChange(HWND hForm, WPARAM wParam, LPARAM lParam);

#endif
