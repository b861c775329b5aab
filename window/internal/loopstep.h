// Internal: one message through the steps of the program's message loop, for the library's own
// loops (a dialog's modal run) that must treat keys as the program's loop does.
#ifndef VYCLASS_WINDOW_LOOPSTEP_H
#define VYCLASS_WINDOW_LOOPSTEP_H

#include "../../core/vydefs.h"

// Accelerators (hHostAccel first, may be null; then the library's), keyboard navigation, then
// translation and dispatch unless a key was used up.
void VyLoopStep(MSG& msg, HACCEL hHostAccel);

#endif
