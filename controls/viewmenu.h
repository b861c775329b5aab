// Inside the library only: the right-click popup the list and tree views share.
#ifndef VYCLASS_CONTROLS_VIEWMENU_H
#define VYCLASS_CONTROLS_VIEWMENU_H

#include "window/wnd.h"

namespace vyview {

// Whether a notification's sender is the view's own window.
bool IsFrom(const CVyWnd& view, LPARAM nmhdr);

// Shows the view's m_Menu at the cursor and hands the chosen command (0 when dismissed) to the
// view's own WndProc as WM_COMMAND; returns the command. Another sender shows nothing and gets 0.
LRESULT TrackPopup(CVyWnd& view, LPARAM nmhdr);

}

#endif
