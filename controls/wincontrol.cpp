#include "wincontrol.h"

namespace {

// System controls a user reaches with Tab; buttons choose their own keyboard styles.
const wchar_t* const kTabStopClasses[] = {
    L"EDIT", L"LISTBOX", L"SysListView32", L"SysTreeView32", L"RichEdit20W", L"msctls_trackbar32",
    L"SysTabControl32", L"ComboBoxEx32",
};

DWORD KeyboardStyle(const wchar_t* pszSuperClass)
{
    for (const wchar_t* pszClass : kTabStopClasses) {
        if (pszSuperClass && ::lstrcmpiW(pszSuperClass, pszClass) == 0)
            return WS_TABSTOP | WS_GROUP;
    }
    return 0;
}

}

CVyWinControl::CVyWinControl()
{
}

CVyWinControl::~CVyWinControl()
{
}

HWND CVyWinControl::Create(void* desc)
{
    if (!desc)
        return nullptr;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    pc->dwStyle |= WS_CHILD | WS_VISIBLE | KeyboardStyle(pc->lpszSuperClass);
    // A window class of the library's own holds controls of its own (a panel): Tab goes through them.
    if (!pc->lpszSuperClass)
        pc->dwExStyle |= WS_EX_CONTROLPARENT;
    HWND hWnd = CVyWnd::Create(desc);
    // Only the common part: a derived descriptor's own fields keep their values.
    pc->WND_CREATE::Clear();
    return hWnd;
}

// A control's own notification reaches it only as the parent's reflection. System controls hand
// the notifications they receive on to their parent, which would reflect it back again and again.
LRESULT CVyWinControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY && GetHwndFromNotiCode(lParam) == m_hWnd)
        return 0;
    return CVyWnd::WndProc(msg, wParam, lParam);
}
