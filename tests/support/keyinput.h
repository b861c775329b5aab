// Typing through SendInput and running the library's message loop until the typed keys are handled.
#ifndef VYCLASS_TESTS_SUPPORT_KEYINPUT_H
#define VYCLASS_TESTS_SUPPORT_KEYINPUT_H

#include "window/app.h"

#include <vector>

namespace vytest {

inline INPUT KeyInput(WORD vk, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// Presses and releases the key, with the modifier held around it when one is given.
inline void TypeKey(WORD modifier, WORD vk)
{
    std::vector<INPUT> ins;
    if (modifier)
        ins.push_back(KeyInput(modifier, false));
    ins.push_back(KeyInput(vk, false));
    ins.push_back(KeyInput(vk, true));
    if (modifier)
        ins.push_back(KeyInput(modifier, true));
    ::SendInput(static_cast<UINT>(ins.size()), ins.data(), sizeof(INPUT));
}

inline void CALLBACK EndLoopBus(HWND, UINT, UINT_PTR idTimer, DWORD)
{
    ::KillTimer(nullptr, idTimer);
    ::PostQuitMessage(7);
}

// Types the key and runs the loop until a thread timer ends it: timers come after the input
// queued before them. Returns the loop's result, 7 when the timer ended it.
inline int TypeAndRun(CVyWinApp& app, WORD modifier, WORD vk)
{
    TypeKey(modifier, vk);
    ::SetTimer(nullptr, 0, 100, EndLoopBus);
    return app.MessageLoop();
}

}

#endif
