// The mouse through SendInput, as a user would move and press it, and a visible top-level window
// to receive it.
#ifndef VYCLASS_TESTS_SUPPORT_MOUSETEST_H
#define VYCLASS_TESTS_SUPPORT_MOUSETEST_H

#include "support/formtest.h"

namespace vytest {

// Absolute input is in 1/65536 of the screen; rounding up lands on the very pixel asked for.
inline LONG ToAbsolute(LONG pixel, int screen)
{
    return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + screen - 1) / screen);
}

inline void SendMouse(DWORD flags, POINT screenPt)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = ToAbsolute(screenPt.x, ::GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = ToAbsolute(screenPt.y, ::GetSystemMetrics(SM_CYSCREEN));
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof(in));
}

// The input is queued when SendInput returns: pumping until the queue holds none delivers it.
inline void DeliverInput()
{
    PumpUntil([] { return HIWORD(::GetQueueStatus(QS_INPUT)) == 0; });
}

inline POINT ClientToScreenPt(HWND hWnd, int x, int y)
{
    POINT pt = {x, y};
    ::ClientToScreen(hWnd, &pt);
    return pt;
}

inline void MouseMove(HWND hWnd, int x, int y)
{
    SendMouse(0, ClientToScreenPt(hWnd, x, y));
    DeliverInput();
}

inline void MouseDown(HWND hWnd, int x, int y)
{
    SendMouse(MOUSEEVENTF_LEFTDOWN, ClientToScreenPt(hWnd, x, y));
    DeliverInput();
}

inline void MouseUp(HWND hWnd, int x, int y)
{
    SendMouse(MOUSEEVENTF_LEFTUP, ClientToScreenPt(hWnd, x, y));
    DeliverInput();
}

// A shown pop-up of a class of its own at a fixed place on the screen, for input to land on.
class ShownWindow {
public:
    ShownWindow(int x, int y, int cx, int cy)
    {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"vytest_shown";
        wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        ::RegisterClassExW(&wc);
        m_hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"vytest input", WS_POPUP | WS_VISIBLE |
                                   WS_CLIPCHILDREN, x, y, cx, cy, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~ShownWindow() { if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd); }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    operator HWND() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

// A form shown as a pop-up of the owner at a fixed place on the screen, for input to land on.
template <class TForm>
HWND ShowFormAt(TForm& form, HWND hOwner, int x, int y, int cx, int cy)
{
    FORM_CREATE fc;
    fc.hParent = hOwner;
    fc.dwStyle = WS_POPUP | WS_CLIPCHILDREN;
    fc.x = x;
    fc.y = y;
    fc.cx = cx;
    fc.cy = cy;
    fc.nCmdShow = SW_SHOWNOACTIVATE;
    return form.Create(&fc);
}

}

#endif
