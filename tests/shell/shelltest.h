// Helpers of the shell tests: the shell's own dialogs answered without being shown.
#ifndef VYCLASS_TESTS_SHELL_SHELLTEST_H
#define VYCLASS_TESTS_SHELL_SHELLTEST_H

#include "core/vydefs.h"
#include "core/vystring.h"

#include <string>
#include <vector>

namespace vytest {

// A list string as the views build it: the first name assigned, the others added, then closed.
inline CVyString ListOf(const std::vector<std::wstring>& names)
{
    CVyString list;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i)
            list.Add(names[i].c_str());
        else
            list = names[i].c_str();
    }
    list.AddNull();
    return list;
}

// While alive, every dialog the shell raises on this thread is counted and answered with the given
// button; message boxes are left to vytest::MsgBoxCatcher.
class ShellDialogAnswerer {
public:
    explicit ShellDialogAnswerer(int answer) : m_answer(answer)
    {
        Top() = this;
        m_hHook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, HookBus, nullptr, ::GetCurrentThreadId());
    }
    ~ShellDialogAnswerer()
    {
        ::UnhookWindowsHookEx(m_hHook);
        Top() = nullptr;
    }
    ShellDialogAnswerer(const ShellDialogAnswerer&) = delete;
    ShellDialogAnswerer& operator=(const ShellDialogAnswerer&) = delete;

    int m_answer;
    int m_nDialogs = 0;

private:
    static LRESULT CALLBACK HookBus(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPRETSTRUCT* msg = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        const int kMsgBoxTextId = 0xFFFF;
        if (code == HC_ACTION && msg->message == WM_INITDIALOG && Top() &&
            !::GetDlgItem(msg->hwnd, kMsgBoxTextId)) {
            ++Top()->m_nDialogs;
            // Ended before its modal loop starts, it is never shown and never takes the focus.
            ::EndDialog(msg->hwnd, Top()->m_answer);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static ShellDialogAnswerer*& Top()
    {
        static ShellDialogAnswerer* s_pTop = nullptr;
        return s_pTop;
    }

    HHOOK m_hHook;
};

}

#endif
