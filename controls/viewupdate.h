// Inside the library only: the update bracket the list and tree views share.
#ifndef VYCLASS_CONTROLS_VIEWUPDATE_H
#define VYCLASS_CONTROLS_VIEWUPDATE_H

#include "core/vydefs.h"

namespace vyview {

// Brackets nest: the outermost Begin turns the window's redrawing off, the matching End turns it
// on again and repaints the window once. A window whose redrawing was off already (hidden, or
// turned off by the host) is left as it is. An End without a Begin does nothing.
void BeginUpdate(HWND hWnd);
void EndUpdate(HWND hWnd);

// Begin on construction, End on destruction.
class UpdateScope {
public:
    explicit UpdateScope(HWND hWnd) : m_hWnd(hWnd) { BeginUpdate(m_hWnd); }
    ~UpdateScope() { EndUpdate(m_hWnd); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    HWND m_hWnd;
};

}

#endif
