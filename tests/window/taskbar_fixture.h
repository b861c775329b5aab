// Test desktops for the work-area rules: a stand-in taskbar at a chosen place, and a desktop
// where no shell runs, so no taskbar exists at all.
#ifndef VYCLASS_TESTS_WINDOW_TASKBAR_FIXTURE_H
#define VYCLASS_TESTS_WINDOW_TASKBAR_FIXTURE_H

#include "support/vytest.h"

#include <functional>

namespace vytest {

// A hidden top-level "Shell_TrayWnd" at a rectangle the test chooses, topmost so that it is
// found before the system's own.
class StandInTaskbar {
public:
    explicit StandInTaskbar(const RECT& rc)
    {
        static const ATOM atom = Register();
        (void)atom;
        m_hWnd = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"", WS_POPUP,
                                   rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }
    ~StandInTaskbar() { ::DestroyWindow(m_hWnd); }
    StandInTaskbar(const StandInTaskbar&) = delete;
    StandInTaskbar& operator=(const StandInTaskbar&) = delete;

    bool IsFoundFirst() const
    {
        return m_hWnd && ::FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr) == m_hWnd;
    }

private:
    static ATOM Register()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"Shell_TrayWnd";
        return ::RegisterClassW(&wc);
    }

    HWND m_hWnd;
};

// A stand-in taskbar 30 pixels high along the bottom of this thread's desktop, top edge at 738.
class BottomTaskbar : public StandInTaskbar {
public:
    static const int kTop = 738;

    BottomTaskbar() : StandInTaskbar(BarRect()) {}

private:
    static RECT BarRect()
    {
        RECT rc;
        ::GetClientRect(::GetDesktopWindow(), &rc);
        rc.top = kTop;
        rc.bottom = kTop + 30;
        return rc;
    }
};

// The shell makes its taskbar a moment after the desktop comes up: a test that relies on it
// waits for it first. Returns whether it exists.
inline bool WaitForSystemTaskbar()
{
    return PumpUntil([] { return ::FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr) != nullptr; });
}

// Runs a job on a thread of its own whose desktop lies in a window station that is not shown:
// no shell starts there, so the desktop has no taskbar (and Wine makes it 1024 by 768).
// The job gets that thread's message-box catcher. Returns false when no such desktop could be had.
struct ShellFreeRun {
    HDESK hDesk;
    std::function<void(MsgBoxCatcher&)> job;
    volatile bool bRan;
};

inline DWORD WINAPI ShellFreeJobBus(void* pParam)
{
    ShellFreeRun* run = static_cast<ShellFreeRun*>(pParam);
    if (!::SetThreadDesktop(run->hDesk))
        return 0;
    MsgBoxCatcher catcher;
    run->job(catcher);
    run->bRan = true;
    return 0;
}

inline bool RunOnShellFreeDesktop(const std::function<void(MsgBoxCatcher&)>& job)
{
    static HWINSTA s_hStation = [] {
        wchar_t name[64];
        wsprintfW(name, L"vy_station_%lu", ::GetCurrentProcessId());
        return ::CreateWindowStationW(name, 0, WINSTA_ALL_ACCESS, nullptr);
    }();
    static HDESK s_hDesk = nullptr;
    if (!s_hStation)
        return false;
    HWINSTA hOld = ::GetProcessWindowStation();
    if (!::SetProcessWindowStation(s_hStation))
        return false;
    if (!s_hDesk)
        s_hDesk = ::CreateDesktopW(L"vy_shell_free", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    // Left to leak if the thread outlives the wait, which only a hung job would do.
    ShellFreeRun* run = new ShellFreeRun{s_hDesk, job, false};
    HANDLE hThread = nullptr;
    if (s_hDesk) {
        hThread = ::CreateThread(nullptr, 0, ShellFreeJobBus, run, 0, nullptr);
    }
    bool bDone = hThread && ::WaitForSingleObject(hThread, 30000) == WAIT_OBJECT_0;
    if (hThread)
        ::CloseHandle(hThread);
    ::SetProcessWindowStation(hOld);
    bool bRan = bDone && run->bRan;
    if (bDone || !hThread)
        delete run;
    return bRan;
}

}

#endif
