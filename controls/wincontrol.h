// Base of the wrappers of system controls: a visible child created from a reusable descriptor.
#ifndef VYCLASS_CONTROLS_WINCONTROL_H
#define VYCLASS_CONTROLS_WINCONTROL_H

#include "../core/vydefs.h"
#include "../window/wnd.h"

// Every control wrapper follows one pattern: the virtual Create(void*) takes the control's
// *_CREATE descriptor and resets its WND_CREATE part afterwards, positional overloads fill a
// fresh descriptor and call the virtual form, and overloads taking a UINT text take a
// string-table id whose text in the current language is used.
class VYCLASS_API CVyWinControl : public CVyWnd {
public:
    CVyWinControl();
    virtual ~CVyWinControl();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a visible child from the descriptor, whose WND_CREATE part is reset
                                      // after; null on failure
    // drops the control's own WM_NOTIFY coming back; the rest to CVyWnd
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
};

#endif
