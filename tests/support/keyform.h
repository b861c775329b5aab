// A shown form and a dialog it owns, made once per suite and typed to through the library's message
// loop: the dialog's descriptor, the focus put on a control and waited for, a chord typed, and the
// suite's windows owned so that they go with the suite.
#ifndef VYCLASS_TESTS_SUPPORT_KEYFORM_H
#define VYCLASS_TESTS_SUPPORT_KEYFORM_H

#include "window/app.h"
#include "window/form.h"

#include "support/keyinput.h"
#include "support/ownedwindows.h"
#include "support/vytest.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <vector>

namespace vytest {

// The common control classes registered and the library's application set up, as a suite that
// makes controls needs them before its first window.
inline void PrepareControls()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_USEREX_CLASSES | ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&icc);
    CVyWinApp app;
    app.InitInst(::GetModuleHandleW(nullptr));
}

// A descriptor of a captioned dialog of the owner, hidden until a test shows it.
inline DIALOG_CREATE OwnedDialogDesc(HWND hOwner, int x, int y, int cx, int cy)
{
    DIALOG_CREATE dc;
    dc.hParent = hOwner;
    dc.dwStyle = WS_POPUP | WS_CAPTION;
    dc.x = x;
    dc.y = y;
    dc.cx = cx;
    dc.cy = cy;
    return dc;
}

// Whether the focus is on the control or, with bWithin, on one of its children.
inline bool FocusOn(HWND hControl, bool bWithin)
{
    HWND hFocus = ::GetFocus();
    return hFocus && (hFocus == hControl || (bWithin && ::IsChild(hControl, hFocus)));
}

// Shows and activates the top-level window, puts the focus on the control and pumps until it is
// there; false when it never came.
inline bool ShowAndFocus(HWND hTop, HWND hControl, bool bWithin = false)
{
    ::ShowWindow(hTop, SW_SHOW);
    ::SetForegroundWindow(hTop);
    ::SetFocus(hControl);
    return PumpUntil([=] { return FocusOn(hControl, bWithin); });
}

// Types the chord (modifiers, then the key) and runs the library's loop until it has been handled.
inline int TypeChord(CVyWinApp& app, const std::vector<WORD>& chord)
{
    if (chord.empty())
        return 0;
    std::vector<WORD> modifiers(chord.begin(), chord.end() - 1);
    return TypeAndRun(app, KeyChord(modifiers, chord.back()));
}

// The windows of a suite, made once and shown in turn: under Wine, destroying an activated window
// waits for a window manager that Xvfb does not run. TWindows owns its windows in a last member
// `owned`, so that they are destroyed before the objects bound to them.
template <class TWindows, class TTest = ::testing::Test> class WindowSuite : public TTest {
protected:
    static TWindows& MakeWindows()
    {
        EndWindows();
        w = new TWindows;
        return *w;
    }

    static void EndWindows()
    {
        delete w;
        w = nullptr;
    }

    static void TearDownTestSuite() { EndWindows(); }

    static inline TWindows* w = nullptr;
};

}

#endif
