// Keyboard use of forms and dialogs, inside the library only: what the message loop tries after
// the accelerator tables.
#ifndef VYCLASS_WINDOW_KEYNAV_H
#define VYCLASS_WINDOW_KEYNAV_H

#include "core/vydefs.h"

// Handles a key-down as a dialog would: Tab and Shift+Tab between tab stops, the arrows within a
// group of buttons, and in a CVyDialog Enter for the default button and Esc for Cancel or Close.
// Only for a key typed into a library form or dialog that holds a tab stop, and only where the
// focused control does not claim the key (WM_GETDLGCODE). True when the key was used up.
bool NavigateByKey(const MSG& msg);

#endif
