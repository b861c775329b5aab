// Typing through SendInput and running the library's message loop until the typed keys are handled.
#ifndef VYCLASS_TESTS_SUPPORT_KEYINPUT_H
#define VYCLASS_TESTS_SUPPORT_KEYINPUT_H

#include "window/app.h"

#include "support/vytest.h"

#include <vector>

namespace vytest {

// How long typed keys may take to reach this thread before a test gives up on them.
const DWORD kKeyArrivalMs = 5000;

// Counts the key releases this thread takes from its queue (any loop: the library's, a menu's, a
// test's pump), so a test waits for its typed keys themselves instead of a pause that a busy machine
// can outlast.
class KeyArrival {
public:
    explicit KeyArrival(int nReleases) : m_nExpected(nReleases), m_nSeen(0), m_pOuter(Active())
    {
        Active() = this;
        m_hHook = ::SetWindowsHookExW(WH_GETMESSAGE, HookBus, nullptr, ::GetCurrentThreadId());
    }
    ~KeyArrival()
    {
        if (m_hHook)
            ::UnhookWindowsHookEx(m_hHook);
        Active() = m_pOuter;
    }
    KeyArrival(const KeyArrival&) = delete;
    KeyArrival& operator=(const KeyArrival&) = delete;

    bool Arrived() const { return m_nSeen >= m_nExpected; }

private:
    static KeyArrival*& Active()
    {
        static KeyArrival* pActive = nullptr;
        return pActive;
    }

    static LRESULT CALLBACK HookBus(int code, WPARAM wParam, LPARAM lParam)
    {
        const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
        bool bRelease = pMsg && (pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP);
        if (code == HC_ACTION && wParam == PM_REMOVE && bRelease && Active())
            ++Active()->m_nSeen;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    int m_nExpected;
    int m_nSeen;
    KeyArrival* m_pOuter;
    HHOOK m_hHook;
};

inline int CountReleases(const std::vector<INPUT>& ins)
{
    int n = 0;
    for (const INPUT& in : ins)
        n += in.type == INPUT_KEYBOARD && (in.ki.dwFlags & KEYEVENTF_KEYUP) ? 1 : 0;
    return n;
}

inline bool& TimerSeen()
{
    static bool bSeen = false;
    return bSeen;
}

inline void CALLBACK TimerSeenBus(HWND, UINT, UINT_PTR idTimer, DWORD)
{
    ::KillTimer(nullptr, idTimer);
    TimerSeen() = true;
}

// Sends the input (keys, the mouse), pumps until every key release has been taken from the queue,
// then until the messages they caused have been handled (a timer comes only once the queue is
// empty). False when the keys did not arrive within the bound.
inline bool SendAndWait(std::vector<INPUT> ins)
{
    KeyArrival arrival(CountReleases(ins));
    ::SendInput(static_cast<UINT>(ins.size()), ins.data(), sizeof(INPUT));
    bool bArrived = PumpUntil([&] { return arrival.Arrived(); }, kKeyArrivalMs);
    TimerSeen() = false;
    ::SetTimer(nullptr, 0, 1, TimerSeenBus);
    PumpUntil([] { return TimerSeen(); }, kKeyArrivalMs);
    return bArrived;
}

inline INPUT KeyInput(WORD vk, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// The press and release of the key, with the modifiers held around it (0 for none).
inline std::vector<INPUT> KeyChord(std::vector<WORD> modifiers, WORD vk)
{
    std::vector<INPUT> ins;
    for (WORD m : modifiers) {
        if (m)
            ins.push_back(KeyInput(m, false));
    }
    ins.push_back(KeyInput(vk, false));
    ins.push_back(KeyInput(vk, true));
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
        if (*it)
            ins.push_back(KeyInput(*it, true));
    }
    return ins;
}

inline std::vector<INPUT> KeyStroke(WORD modifier, WORD vk)
{
    return KeyChord({modifier}, vk);
}

struct LoopEnd {
    const KeyArrival* pArrival;
    DWORD dwStart;
};

inline LoopEnd& CurrentLoopEnd()
{
    static LoopEnd end = {nullptr, 0};
    return end;
}

// Timers come only when the queue is empty: the first tick after the last release has been taken
// finds every message it caused handled.
inline void CALLBACK EndLoopBus(HWND, UINT, UINT_PTR idTimer, DWORD)
{
    const LoopEnd& end = CurrentLoopEnd();
    if (end.pArrival && !end.pArrival->Arrived() && ::GetTickCount() - end.dwStart < kKeyArrivalMs)
        return;
    ::KillTimer(nullptr, idTimer);
    ::PostQuitMessage(7);
}

// Types the key and runs the library's loop until the key has arrived and everything it caused has
// been handled, or the arrival bound has passed. Returns the loop's result: 7 when this ended it.
inline int TypeAndRun(CVyWinApp& app, const std::vector<INPUT>& ins)
{
    KeyArrival arrival(CountReleases(ins));
    CurrentLoopEnd() = {&arrival, ::GetTickCount()};
    ::SendInput(static_cast<UINT>(ins.size()), const_cast<INPUT*>(ins.data()), sizeof(INPUT));
    ::SetTimer(nullptr, 0, 5, EndLoopBus);
    int rc = app.MessageLoop();
    CurrentLoopEnd() = {nullptr, 0};
    return rc;
}

inline int TypeAndRun(CVyWinApp& app, WORD modifier, WORD vk)
{
    return TypeAndRun(app, KeyStroke(modifier, vk));
}
}

#endif
