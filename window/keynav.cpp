#include "window/keynav.h"

#include "window/form.h"

namespace {

bool IsNavigationKey(WPARAM vk)
{
    switch (vk) {
    case VK_TAB: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_RETURN: case VK_ESCAPE:
        return true;
    }
    return false;
}

bool IsDown(int vk)
{
    return (::GetKeyState(vk) & 0x8000) != 0;
}

BOOL CALLBACK FindTabStopBus(HWND hWnd, LPARAM lParam)
{
    if ((::GetWindowLongW(hWnd, GWL_STYLE) & WS_TABSTOP) == 0)
        return TRUE;
    *reinterpret_cast<bool*>(lParam) = true;
    return FALSE;
}

bool HoldsTabStop(HWND hRoot)
{
    bool bFound = false;
    ::EnumChildWindows(hRoot, FindTabStopBus, reinterpret_cast<LPARAM>(&bFound));
    return bFound;
}

UINT DialogCode(HWND hWnd, const MSG& msg)
{
    return static_cast<UINT>(::SendMessageW(hWnd, WM_GETDLGCODE, msg.wParam,
                                            reinterpret_cast<LPARAM>(&msg)));
}

bool IsRadio(HWND hWnd)
{
    return (::SendMessageW(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// Tabbing into a group of radio buttons lands on the one that is checked, as users expect.
HWND CheckedInGroup(HWND hRoot, HWND hRadio)
{
    HWND hWnd = hRadio;
    do {
        if (IsRadio(hWnd) && ::SendMessageW(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return hWnd;
        hWnd = ::GetNextDlgGroupItem(hRoot, hWnd, FALSE);
    } while (hWnd && hWnd != hRadio);
    return hRadio;
}

bool MoveTab(HWND hRoot, HWND hFocus, bool bBack)
{
    HWND hNext = ::GetNextDlgTabItem(hRoot, hFocus == hRoot ? nullptr : hFocus, bBack);
    if (!hNext)
        return false;
    if (IsRadio(hNext))
        hNext = CheckedInGroup(hRoot, hNext);
    ::SetFocus(hNext);
    // As in a dialog: the text of an edit control tabbed into is selected, ready to be replaced.
    if (::SendMessageW(hNext, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageW(hNext, EM_SETSEL, 0, -1);
    return true;
}

// Only buttons move with the arrows; every other control keeps them.
bool MoveInGroup(HWND hRoot, HWND hFocus, UINT code, bool bBack)
{
    if (!(code & DLGC_BUTTON))
        return false;
    HWND hNext = ::GetNextDlgGroupItem(hRoot, hFocus, bBack);
    if (!hNext || hNext == hFocus)
        return true;
    ::SetFocus(hNext);
    DWORD dwType = static_cast<DWORD>(::GetWindowLongW(hNext, GWL_STYLE)) & BS_TYPEMASK;
    if (dwType == BS_AUTORADIOBUTTON && ::SendMessageW(hNext, BM_GETCHECK, 0, 0) != BST_CHECKED)
        ::SendMessageW(hNext, BM_CLICK, 0, 0);
    return true;
}

bool CanPress(HWND hButton)
{
    return hButton && ::IsWindow(hButton) && ::IsWindowEnabled(hButton) && ::IsWindowVisible(hButton);
}

// The button's parent gets the command a click sends, so the key takes the click's road.
bool Press(HWND hButton)
{
    if (!CanPress(hButton))
        return false;
    WPARAM wParam = MAKEWPARAM(::GetDlgCtrlID(hButton), BN_CLICKED);
    ::SendMessageW(::GetParent(hButton), WM_COMMAND, wParam, reinterpret_cast<LPARAM>(hButton));
    return true;
}

// The focused push button is the default; otherwise OK.
bool PressDefault(CVyDialog& dlg, HWND hFocus, UINT code)
{
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        return Press(hFocus);
    return Press(dlg.m_btnOk.m_hWnd);
}

bool PressCancel(CVyDialog& dlg)
{
    if (CanPress(dlg.m_btnCancel.m_hWnd))
        return Press(dlg.m_btnCancel.m_hWnd);
    return Press(dlg.m_btnClose.m_hWnd);
}

}

bool NavigateByKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || !msg.hwnd || !IsNavigationKey(msg.wParam))
        return false;
    if (IsDown(VK_CONTROL) || IsDown(VK_MENU))
        return false;
    HWND hRoot = ::GetAncestor(msg.hwnd, GA_ROOT);
    CVyForm* pForm = dynamic_cast<CVyForm*>(CVyWnd::FromHandle(hRoot));
    if (!pForm || !HoldsTabStop(hRoot))
        return false;
    HWND hFocus = ::GetFocus();
    if (!hFocus || (hFocus != hRoot && !::IsChild(hRoot, hFocus)))
        return false;
    UINT code = hFocus == hRoot ? 0 : DialogCode(hFocus, msg);
    if (code & DLGC_WANTMESSAGE)
        return false;

    CVyDialog* pDialog = dynamic_cast<CVyDialog*>(pForm);
    switch (msg.wParam) {
    case VK_TAB:
        return !(code & DLGC_WANTTAB) && MoveTab(hRoot, hFocus, IsDown(VK_SHIFT));
    case VK_LEFT:
    case VK_UP:
        return !(code & DLGC_WANTARROWS) && MoveInGroup(hRoot, hFocus, code, true);
    case VK_RIGHT:
    case VK_DOWN:
        return !(code & DLGC_WANTARROWS) && MoveInGroup(hRoot, hFocus, code, false);
    case VK_RETURN:
        return pDialog && PressDefault(*pDialog, hFocus, code);
    case VK_ESCAPE:
        return pDialog && PressCancel(*pDialog);
    }
    return false;
}
