// The host program's application object: start-up of the system controls and the message loop.
#ifndef VYCLASS_WINDOW_APP_H
#define VYCLASS_WINDOW_APP_H

#include "../core/vydefs.h"

// Construct, call InitInst with the program's instance, optionally set m_hAccel, create the main
// window, then return MessageLoop(). Destroying the main window ends the loop.
class VYCLASS_API CVyWinApp {
public:
    CVyWinApp();

    // Overridable, in slot order (hosts derive from this class: never reorder).
    virtual int Init();      // the host's start-up hook; the base returns 1
    // stores hInst (also in g_App), starts the common controls and rich edit; 0 when they fail
    virtual int InitInst(HINSTANCE hInst);
    virtual int InitZero();  // the host's reset hook; the base returns 1

    // Runs until the quit message and returns its exit code; -1 when GetMessageW fails.
    int MessageLoop();

    HINSTANCE m_hInst;      // the host's module instance, set by InitInst
    HACCEL m_hAccel;        // the host's accelerators, tried before the library's; set by the host
};

#endif
