// Helpers of the list and tree view tests: a parent form that records what reaches it, popup menus
// answered from the keyboard queue, and notifications as a control sends them.
#ifndef VYCLASS_TESTS_CONTROLS_VIEWTEST_H
#define VYCLASS_TESTS_CONTROLS_VIEWTEST_H

#include "support/formtest.h"
#include "resources/vyids.h"

#include <commctrl.h>
#include <vector>

namespace vytest {

// Library commands the views' popup menus carry; the numbers are also the ids of their texts.
const UINT kCmdDelete = VYID_DELETE;          // "Delete": handled by no view
const UINT kCmdSelectAll = VYID_SELECT_ALL;
const UINT kCmdMoveDown = VYID_MOVE_DOWN;
const UINT kCmdMoveToBottom = VYID_MOVE_TO_BOTTOM;
const UINT kCmdMoveToTop = VYID_MOVE_TO_TOP;
const UINT kCmdMoveUp = VYID_MOVE_UP;

// A form that records the commands and notification codes reaching its object.
class ViewParent : public CVyForm {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND)
            m_commands.push_back(LOWORD(wParam));
        else if (msg == WM_NOTIFY)
            m_notes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        else if (msg == WM_CONTEXTMENU)
            ++m_nContextMenus;
        return CVyForm::WndProc(msg, wParam, lParam);
    }

    int CountNotes(UINT code) const
    {
        int n = 0;
        for (UINT c : m_notes)
            n += c == code;
        return n;
    }

    bool HeardCommand(UINT id) const
    {
        for (UINT c : m_commands)
            if (c == id)
                return true;
        return false;
    }

    std::vector<UINT> m_commands;
    std::vector<UINT> m_notes;
    int m_nContextMenus = 0;
};

// Fills a popup menu with items of the given command ids, captioned with their texts.
inline void FillPopup(CVyMenu& menu, const std::vector<UINT>& ids)
{
    menu.CreatePopup();
    for (UINT id : ids)
        menu.Append(id, 0u, MF_STRING);
}

inline void CALLBACK EndMenuBus(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

// While alive, a popup menu opened on this thread is ended from a timer should the keys queued for
// it not close it; Choose queues the keys that pick the item at a position (-1: Escape).
class MenuAnswer {
public:
    MenuAnswer() : m_timer(::SetTimer(nullptr, 0, 5000, EndMenuBus)) {}
    ~MenuAnswer() { ::KillTimer(nullptr, m_timer); }
    MenuAnswer(const MenuAnswer&) = delete;
    MenuAnswer& operator=(const MenuAnswer&) = delete;

    // The menu loop reads the keys from the queue: Down once per position selects the item.
    void Choose(HWND hWnd, int pos)
    {
        std::vector<WPARAM> keys;
        for (int i = 0; i <= pos; ++i)
            keys.push_back(VK_DOWN);
        keys.push_back(pos < 0 ? VK_ESCAPE : VK_RETURN);
        for (WPARAM key : keys) {
            ::PostMessageW(hWnd, WM_KEYDOWN, key, 1);
            ::PostMessageW(hWnd, WM_KEYUP, key, 0xC0000001);
        }
    }

private:
    UINT_PTR m_timer;
};

// A right click as the user makes it, on the view's client point; the popup it opens is answered
// with the item at pos (-1: dismissed).
inline void RightClickAt(HWND hView, int x, int y, int pos)
{
    MenuAnswer answer;
    ::PostMessageW(hView, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    answer.Choose(hView, pos);
    ::SendMessageW(hView, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    Pump(50);
}

// A notification as a control sends it to its parent, delivered to the given window.
inline LRESULT Notify(HWND hTo, HWND hFrom, UINT code)
{
    NMHDR hdr = {};
    hdr.hwndFrom = hFrom;
    hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(hFrom));
    hdr.code = code;
    return ::SendMessageW(hTo, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

}

#endif
