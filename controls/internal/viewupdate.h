// Inside the library only: the update bracket the list and tree views share.
#ifndef VYCLASS_CONTROLS_VIEWUPDATE_H
#define VYCLASS_CONTROLS_VIEWUPDATE_H

#include "../../window/wnd.h"

namespace vyview {

// Brackets nest: the outermost Begin turns the view's redrawing off, the matching End turns it on
// again and repaints the view once. A hidden view, or one whose redrawing the host turned off, is
// left as it is. An End without a Begin does nothing.
void BeginUpdate(CVyWnd& view);
void EndUpdate(CVyWnd& view);

// The views' WndProc reports each WM_SETREDRAW that reaches it: the brackets' own go past it to the
// class procedure, so these are the host's.
void NoteHostRedraw(HWND hWnd, WPARAM bRedraw);

// What the window carries for the above: removed when it goes.
void ForgetUpdates(HWND hWnd);

// Begin on construction, End on destruction.
class UpdateScope {
public:
    explicit UpdateScope(CVyWnd& view) : m_view(view) { BeginUpdate(m_view); }
    ~UpdateScope() { EndUpdate(m_view); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    CVyWnd& m_view;
};

}

#endif
