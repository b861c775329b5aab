// Geometry and hierarchy operations of CVyWnd.
#include "wnd.h"

namespace {

int Width(const RECT& rc)
{
    return rc.right - rc.left;
}

int Height(const RECT& rc)
{
    return rc.bottom - rc.top;
}

}

// MoveWindow takes a child's position in its parent's client area but any other window's
// (an owned pop-up included) on the screen, so only a child is mapped.
RECT CVyWnd::GetRectOut()
{
    RECT rc = RECT();
    // An unbound object, or a failed query, yields an all-zero rectangle, so the edge and size
    // getters built on this one return 0 then.
    if (!m_hWnd || !::GetWindowRect(m_hWnd, &rc))
        return rc;
    // The rectangle is mapped as two points, its top-left and bottom-right corners. With the
    // parent's client origin at screen (100, 50), a child at (110, 70)-(160, 90) comes back as
    // (10, 20)-(60, 40).
    if (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & WS_CHILD)
        ::MapWindowPoints(nullptr, GetParent(), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

int CVyWnd::OL()
{
    return GetRectOut().left;
}

int CVyWnd::OT()
{
    return GetRectOut().top;
}

int CVyWnd::OR()
{
    return GetRectOut().right;
}

int CVyWnd::OB()
{
    return GetRectOut().bottom;
}

int CVyWnd::OW()
{
    return Width(GetRectOut());
}

int CVyWnd::OH()
{
    return Height(GetRectOut());
}

RECT CVyWnd::GetRectOutToScreen()
{
    RECT rc = RECT();
    if (m_hWnd)
        ::GetWindowRect(m_hWnd, &rc);
    return rc;
}

// Every move or resize of this window ends here. The position must be in the coordinates
// GetRectOut uses, and while unbound MoveWindow fails and gives 0.
int CVyWnd::SetRectOut(int x, int y, int cx, int cy, int bRepaint)
{
    return ::MoveWindow(m_hWnd, x, y, cx, cy, bRepaint);
}

// A null rectangle stands for the current one, so the window keeps its place and size.
int CVyWnd::SetRectOut(const RECT* pRect, int bRepaint)
{
    return MoveOut(pRect ? *pRect : GetRectOut(), bRepaint);
}

// The right edge stays, so the width takes up the difference: with edges 10 and 110, SetOL(30)
// leaves a width of 80.
int CVyWnd::SetOL(int nLeft, int bRepaint)
{
    RECT rc = GetRectOut();
    rc.left = nLeft;
    return MoveOut(rc, bRepaint);
}

int CVyWnd::SetOT(int nTop, int bRepaint)
{
    RECT rc = GetRectOut();
    rc.top = nTop;
    return MoveOut(rc, bRepaint);
}

// nRight is a coordinate, not a width: with the left edge at 10, SetOR(60) makes the window 50
// wide.
int CVyWnd::SetOR(int nRight, int bRepaint)
{
    RECT rc = GetRectOut();
    rc.right = nRight;
    return MoveOut(rc, bRepaint);
}

int CVyWnd::SetOB(int nBottom, int bRepaint)
{
    RECT rc = GetRectOut();
    rc.bottom = nBottom;
    return MoveOut(rc, bRepaint);
}

int CVyWnd::SetOW(int nWidth, int bRepaint)
{
    RECT rc = GetRectOut();
    rc.right = rc.left + nWidth;
    return MoveOut(rc, bRepaint);
}

int CVyWnd::SetOH(int nHeight, int bRepaint)
{
    RECT rc = GetRectOut();
    rc.bottom = rc.top + nHeight;
    return MoveOut(rc, bRepaint);
}

int CVyWnd::MoveTo(int x, int y, int bRepaint)
{
    RECT rc = GetRectOut();
    return SetRectOut(x, y, Width(rc), Height(rc), bRepaint);
}

int CVyWnd::MoveToWE(int x, int bRepaint)
{
    return MoveTo(x, OT(), bRepaint);
}

int CVyWnd::MoveToTB(int y, int bRepaint)
{
    return MoveTo(OL(), y, bRepaint);
}

int CVyWnd::MapRectToScreen(RECT* pRect)
{
    if (!pRect || !m_hWnd)
        return 0;
    POINT* pts = reinterpret_cast<POINT*>(pRect);
    // The corners are mapped one after the other, and a failure on the first leaves the second as
    // it was. With the client origin at (100, 50), (0, 0)-(20, 10) becomes (100, 50)-(120, 60).
    return ::ClientToScreen(m_hWnd, &pts[0]) && ::ClientToScreen(m_hWnd, &pts[1]);
}

RECT CVyWnd::GetRectIn()
{
    RECT rc = RECT();
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &rc);
    return rc;
}

int CVyWnd::IL()
{
    return GetRectIn().left;
}

int CVyWnd::IT()
{
    return GetRectIn().top;
}

int CVyWnd::IR()
{
    return GetRectIn().right;
}

int CVyWnd::IB()
{
    return GetRectIn().bottom;
}

int CVyWnd::IW()
{
    return Width(GetRectIn());
}

int CVyWnd::IH()
{
    return Height(GetRectIn());
}

int CVyWnd::GetCursorPos(POINT* pPt)
{
    return pPt ? ::GetCursorPos(pPt) : 0;
}

POINT CVyWnd::GetCursorPos()
{
    POINT pt = POINT();
    ::GetCursorPos(&pt);
    return pt;
}

int CVyWnd::ScreenToClient(HWND hWnd, POINT* pPt)
{
    return pPt ? ::ScreenToClient(hWnd, pPt) : 0;
}

int CVyWnd::ScreenToClient(POINT* pPt)
{
    return ScreenToClient(m_hWnd, pPt);
}

POINT CVyWnd::GetCursorPosClient(HWND hWnd)
{
    POINT pt = GetCursorPos();
    ScreenToClient(hWnd, &pt);
    return pt;
}

POINT CVyWnd::GetCursorPosClient()
{
    return GetCursorPosClient(m_hWnd);
}

void CVyWnd::Show(int nCmdShow)
{
    ::ShowWindow(m_hWnd, nCmdShow);
}

void CVyWnd::Hide()
{
    Show(SW_HIDE);
}

int CVyWnd::Update()
{
    return ::UpdateWindow(m_hWnd);
}

HWND CVyWnd::SetFocus()
{
    return ::SetFocus(m_hWnd);
}

int CVyWnd::IsFocused()
{
    HWND hFocus = ::GetFocus();
    // GetFocus gives null when no window of the calling thread has the focus; without the null
    // checks an unbound object would then count as focused. A focused child does not count.
    return hFocus && m_hWnd && hFocus == m_hWnd;
}

int CVyWnd::SetForeground()
{
    return ::SetForegroundWindow(m_hWnd);
}

int CVyWnd::Enable(int bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

int CVyWnd::Enable()
{
    return Enable(TRUE);
}

int CVyWnd::Disable()
{
    return Enable(FALSE);
}

int CVyWnd::IsEnabled()
{
    return ::IsWindowEnabled(m_hWnd);
}

int CVyWnd::Minimize()
{
    // Despite its name, CloseWindow only minimises; the window is not destroyed.
    return ::CloseWindow(m_hWnd);
}

int CVyWnd::Close()
{
    // The message is sent, not posted, so its handling is over on return and the window may
    // already be gone.
    return static_cast<int>(SendMessageW(WM_CLOSE, 0, 0));
}

int CVyWnd::Destroy()
{
    return ::DestroyWindow(m_hWnd);
}

HWND CVyWnd::SetCapture()
{
    return ::SetCapture(m_hWnd);
}

HWND CVyWnd::SetParent(HWND hNewParent)
{
    // The system leaves WS_CHILD as it was, and GetRectOut goes by that style; m_hParent is not
    // updated here.
    return ::SetParent(m_hWnd, hNewParent);
}

// A null window would make the system act on every window of the desktop.
int CVyWnd::InvalidateRect(const RECT* pRect, int bErase)
{
    return m_hWnd ? ::InvalidateRect(m_hWnd, pRect, bErase) : 0;
}

int CVyWnd::ValidateRect(const RECT* pRect)
{
    return m_hWnd ? ::ValidateRect(m_hWnd, pRect) : 0;
}

// A window whose class paints no background is see-through: what lies beneath it repaints.
int CVyWnd::Redraw(const RECT* pRect, UINT flags)
{
    if (!m_hWnd)
        return 0;
    // Null is replaced by the client rectangle because the path below needs real coordinates to
    // map to the screen.
    RECT rc = pRect ? *pRect : GetRectIn();
    // With a class brush the window can erase itself, so only it is redrawn, with the caller's
    // flags.
    if (::GetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND))
        return ::RedrawWindow(m_hWnd, &rc, nullptr, flags);
    // A null window below means the desktop, whose rectangle is in screen coordinates; the
    // caller's flags are not used on this path.
    MapRectToScreen(&rc);
    return ::RedrawWindow(nullptr, &rc, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

int CVyWnd::RedrawScreen(const RECT* pRect, UINT flags)
{
    return ::RedrawWindow(nullptr, pRect, nullptr, flags);
}

HWND CVyWnd::GetParentOf(HWND hWnd)
{
    // Answering null for the main window is what ends the upward walks there, even if that window
    // has an owner.
    if (!hWnd || hWnd == m_hMain)
        return nullptr;
    // For an owned pop-up the system returns its owner, so the walks built on this pass through
    // owners as well as parents.
    return ::GetParent(hWnd);
}

HWND CVyWnd::GetParent()
{
    return GetParentOf(m_hWnd);
}

HWND CVyWnd::GetMainOf(HWND hWnd)
{
    // The answer comes from the bound object's own m_hMain, not from a walk, so a window with no
    // object here gives null.
    CVyWnd* pWnd = FromHandle(hWnd);
    return pWnd ? pWnd->m_hMain : nullptr;
}

HWND CVyWnd::GetForeparent()
{
    HWND hOuter = nullptr;
    for (HWND hUp = GetParentOf(m_hWnd); hUp; hUp = GetParentOf(hUp))
        hOuter = hUp;
    return hOuter;
}

int CVyWnd::IsParentOf(HWND hWnd)
{
    // Without the null checks, an unbound object would match a window that has no parent, since
    // both sides would be null.
    if (!hWnd || !m_hWnd || hWnd == m_hWnd)
        return 0;
    return GetParentOf(hWnd) == m_hWnd;
}

int CVyWnd::IsForeparentOf(HWND hWnd)
{
    if (!hWnd || !m_hWnd || hWnd == m_hWnd)
        return 0;
    // The walk climbs from hWnd and compares each ancestor before going on, so the main window
    // itself can still match.
    for (HWND hUp = GetParentOf(hWnd); hUp; hUp = GetParentOf(hUp)) {
        if (hUp == m_hWnd)
            return 1;
    }
    return 0;
}

int CVyWnd::IsAftchildOf(HWND hWnd)
{
    if (!hWnd || !m_hWnd || hWnd == m_hWnd)
        return 0;
    // The same climb as in IsForeparentOf, but starting from this window and looking for hWnd.
    for (HWND hUp = GetParentOf(m_hWnd); hUp; hUp = GetParentOf(hUp)) {
        if (hUp == hWnd)
            return 1;
    }
    return 0;
}

int CVyWnd::IsChildOf(HWND hWnd)
{
    // IsChild takes the supposed ancestor first. It follows child windows only and knows nothing
    // of m_hMain, so an owned pop-up that IsAftchildOf accepts is refused here.
    return ::IsChild(hWnd, m_hWnd);
}

// Offsets round toward zero; a child larger than the client area gets negative ones.
void CVyWnd::CenterChild(HWND hChild, int bRepaint)
{
    RECT rc = RECT();
    if (!hChild || !::GetWindowRect(hChild, &rc))
        return;
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    // In a client area of 200 by 100, a child of 50 by 30 goes to (75, 35); one 251 wide gets the
    // left offset -51 / 2 = -25.
    int w = Width(rc);
    int h = Height(rc);
    ::MoveWindow(hChild, (IW() - w) / 2, (IH() - h) / 2, w, h, bRepaint);
}

void CVyWnd::OnParentWndSize()
{
}

// Turns edges into the position and size MoveWindow wants: (10, 20)-(60, 50) becomes 50 by 30 at
// (10, 20). Crossed edges give a negative size, which is passed on unchanged.
int CVyWnd::MoveOut(const RECT& rc, int bRepaint)
{
    return SetRectOut(rc.left, rc.top, Width(rc), Height(rc), bRepaint);
}
