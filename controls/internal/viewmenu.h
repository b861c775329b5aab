// Inside the library only: the right-click popup the list and tree views share.
#ifndef VYCLASS_CONTROLS_VIEWMENU_H
#define VYCLASS_CONTROLS_VIEWMENU_H

#include "../../window/wnd.h"

namespace vyview {

// Whether a notification's sender is the view's own window.
bool IsFrom(const CVyWnd& view, LPARAM nmhdr);

// Shows the view's m_Menu at the cursor and hands the chosen command to the view's own WndProc as
// WM_COMMAND; returns the command, 0 when the menu was dismissed (then nothing is handed on).
// Another sender shows nothing and gets 0.
LRESULT TrackPopup(CVyWnd& view, LPARAM nmhdr);

// What the view answers the control's own right click with: the command, or non-zero whenever the
// view had a popup to show, since the control follows a right click answered with 0 by
// WM_CONTEXTMENU, which would bring up the host's menu as well.
LRESULT RClickAnswer(const CVyWnd& view, LRESULT nCmd);

}

#endif
