// Keyboard input for control tests: texts typed or pasted through SendInput into the focused
// control of one visible form, and a wait until the queued input has been handled.
#ifndef VYCLASS_TESTS_CONTROLS_TYPING_H
#define VYCLASS_TESTS_CONTROLS_TYPING_H

#include "support/formtest.h"

#include <string>
#include <vector>

namespace vytest {

// Timers come after input: once a timer set now has fired, what was queued before is handled.
inline bool& InputDrained()
{
    static bool bDrained = false;
    return bDrained;
}

inline void CALLBACK DrainTimerBus(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    InputDrained() = true;
}

inline bool DrainInput()
{
    InputDrained() = false;
    ::SetTimer(nullptr, 0, 1, DrainTimerBus);
    return PumpUntil([] { return InputDrained(); });
}

inline INPUT KeyInput(WORD vk, WORD scan, DWORD flags)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = scan;
    in.ki.dwFlags = flags;
    return in;
}

// Each unit as a key of its own, the way an input method delivers characters.
inline void TypeText(const std::wstring& text)
{
    std::vector<INPUT> ins;
    for (wchar_t ch : text) {
        ins.push_back(KeyInput(0, ch, KEYEVENTF_UNICODE));
        ins.push_back(KeyInput(0, ch, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
    }
    ::SendInput(static_cast<UINT>(ins.size()), ins.data(), sizeof(INPUT));
    DrainInput();
}

inline void PressKeys(const std::vector<WORD>& keys)
{
    std::vector<INPUT> ins;
    for (WORD vk : keys)
        ins.push_back(KeyInput(vk, 0, 0));
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        ins.push_back(KeyInput(*it, 0, KEYEVENTF_KEYUP));
    ::SendInput(static_cast<UINT>(ins.size()), ins.data(), sizeof(INPUT));
    DrainInput();
}

inline bool PutOnClipboard(HWND hOwner, const std::wstring& text)
{
    if (!::OpenClipboard(hOwner))
        return false;
    ::EmptyClipboard();
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (hMem) {
        memcpy(::GlobalLock(hMem), text.c_str(), bytes);
        ::GlobalUnlock(hMem);
        if (!::SetClipboardData(CF_UNICODETEXT, hMem))
            ::GlobalFree(hMem);
    }
    ::CloseClipboard();
    return hMem != nullptr;
}

// Pastes with Ctrl+V into the focused control.
inline void PasteText(HWND hOwner, const std::wstring& text)
{
    if (PutOnClipboard(hOwner, text))
        PressKeys({VK_CONTROL, 'V'});
}

// Brings the top-level window to the front and the focus to the control; false if it would not.
inline bool FocusForTyping(HWND hTop, HWND hControl)
{
    ::SetForegroundWindow(hTop);
    ::SetFocus(hControl);
    return PumpUntil([hControl] { return ::GetFocus() == hControl; });
}

}

#endif
