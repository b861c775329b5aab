/*
 * Runs a view's popup menu for a notification from that view and turns the outcome into an LRESULT
 * answer.
 */
#include "internal/viewmenu.h"

namespace vyview {

bool IsFrom(const CVyWnd& view, LPARAM nmhdr)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(nmhdr);
    return pHdr && view.m_hWnd && pHdr->hwndFrom == view.m_hWnd;
}

LRESULT TrackPopup(CVyWnd& view, LPARAM nmhdr)
{
    if (!IsFrom(view, nmhdr))
        return 0;
    POINT pt = view.GetCursorPos();
    int nCmd = view.m_Menu.TrackPopup(pt, TPM_RIGHTBUTTON | TPM_RETURNCMD);
    if (nCmd <= 0)
        return 0;
    view.WndProc(WM_COMMAND, static_cast<WPARAM>(nCmd), reinterpret_cast<LPARAM>(view.m_hWnd));
    return nCmd;
}

LRESULT RClickAnswer(const CVyWnd& view, LRESULT nCmd)
{
    // A 0 from a dismissed popup still becomes 1 when the view has a menu.
    if (nCmd)
        return nCmd;
    return view.m_Menu.m_hMenu ? 1 : 0;
}

}
