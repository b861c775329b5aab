#include "internal/keynav.h"

#include "form.h"
#include "../controls/commonctl.h"

#include <commctrl.h>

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

// Text controls are asked without the key: given it, the system's edit and rich edit switch for good
// to the mode in which Esc closes their parent, Tab asks it for the next control and Enter breaks no
// line. Every other control may claim the very key.
UINT DialogCode(HWND hWnd, const MSG& msg)
{
    UINT code = static_cast<UINT>(::SendMessageW(hWnd, WM_GETDLGCODE, msg.wParam, 0));
    if (code & DLGC_HASSETSEL)
        return code;
    return static_cast<UINT>(::SendMessageW(hWnd, WM_GETDLGCODE, msg.wParam,
                                            reinterpret_cast<LPARAM>(&msg)));
}

const int kClassChars = 16;

// The edit of a combo box whose list is dropped: Enter and Esc close the list.
bool InDroppedList(HWND hText)
{
    HWND hParent = ::GetParent(hText);
    wchar_t szClass[kClassChars] = {};
    ::GetClassNameW(hParent, szClass, kClassChars);
    return ::lstrcmpiW(szClass, L"ComboBox") == 0 && ::SendMessageW(hParent, CB_GETDROPPEDSTATE, 0, 0);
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

// A control made of inner windows (the extended combo box) holds the focus in one of them: the tab
// order goes on from the control itself, the child of the form or of a panel.
HWND TabOrigin(HWND hRoot, HWND hFocus)
{
    for (HWND hWnd = hFocus; hWnd && hWnd != hRoot; hWnd = ::GetParent(hWnd)) {
        HWND hParent = ::GetParent(hWnd);
        if (hParent == hRoot || (::GetWindowLongW(hParent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
            return hWnd;
    }
    return hFocus;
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

// The tab control a Ctrl+Tab switches: the nearest to the focus, the focused window itself or a child
// of it or of one of its ancestors (the pages beside the tab control, or inside it).
HWND AsTabCtrl(HWND hWnd)
{
    if (!::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd))
        return nullptr;
    return dynamic_cast<CVyTabCtrl*>(CVyWnd::FromHandle(hWnd)) ? hWnd : nullptr;
}

HWND NearestTabCtrl(HWND hRoot, HWND hFocus)
{
    for (HWND hWnd = hFocus; hWnd; hWnd = hWnd == hRoot ? nullptr : ::GetParent(hWnd)) {
        if (AsTabCtrl(hWnd))
            return hWnd;
        for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            if (AsTabCtrl(hChild))
                return hChild;
        }
    }
    return nullptr;
}

LRESULT NotifyTabParent(HWND hTab, UINT code)
{
    NMHDR hdr;
    hdr.hwndFrom = hTab;
    hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(hTab));
    hdr.code = code;
    return ::SendMessageW(::GetParent(hTab), WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// As a click on the tab: the parent may refuse the change, and is told of it, so it shows the page.
bool SwitchPage(HWND hRoot, HWND hFocus, bool bBack)
{
    HWND hTab = NearestTabCtrl(hRoot, hFocus);
    if (!hTab)
        return false;
    int nCount = TabCtrl_GetItemCount(hTab);
    if (nCount < 2)
        return true;
    int nCur = TabCtrl_GetCurSel(hTab);
    int nNext = nCur < 0 ? 0 : (nCur + (bBack ? nCount - 1 : 1)) % nCount;
    if (NotifyTabParent(hTab, TCN_SELCHANGING))
        return true;
    TabCtrl_SetCurSel(hTab, nNext);
    NotifyTabParent(hTab, TCN_SELCHANGE);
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

bool TakesTabs(HWND hText, UINT code)
{
    bool bReadOnly = (::GetWindowLongW(hText, GWL_STYLE) & ES_READONLY) != 0;
    return (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) && !bReadOnly;
}

// Ctrl+Tab gives no character of its own.
bool TypeTab(HWND hText)
{
    ::SendMessageW(hText, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
    return true;
}

// Text wants its keys; as in a dialog, Tab still moves on, Esc still cancels the dialog, a single
// line's Enter still presses the default button, and Ctrl+Tab is the tab character where the
// control takes tabs.
bool NavigateText(const MSG& msg, HWND hRoot, HWND hFocus, UINT code, CVyDialog* pDialog)
{
    bool bCtrl = IsDown(VK_CONTROL);
    switch (msg.wParam) {
    case VK_TAB:
        if (!bCtrl)
            return FocusNextTabStop(hRoot, hFocus, IsDown(VK_SHIFT));
        if (TakesTabs(hFocus, code))
            return TypeTab(hFocus);
        return SwitchPage(hRoot, hFocus, IsDown(VK_SHIFT));
    case VK_RETURN:
        return !(code & DLGC_WANTALLKEYS) && !InDroppedList(hFocus) && pDialog &&
               PressDefault(*pDialog, hFocus, code);
    case VK_ESCAPE:
        return pDialog && !InDroppedList(hFocus) && PressCancel(*pDialog);
    }
    return false;
}

bool NavigateControl(const MSG& msg, HWND hRoot, HWND hFocus, UINT code, CVyDialog* pDialog)
{
    if (code & DLGC_WANTMESSAGE)
        return false;
    if (IsDown(VK_CONTROL))
        return msg.wParam == VK_TAB && SwitchPage(hRoot, hFocus, IsDown(VK_SHIFT));
    switch (msg.wParam) {
    case VK_TAB:
        return !(code & DLGC_WANTTAB) && FocusNextTabStop(hRoot, hFocus, IsDown(VK_SHIFT));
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

}

bool FocusNextTabStop(HWND hRoot, HWND hFrom, bool bBack)
{
    HWND hOrigin = !hFrom || hFrom == hRoot ? nullptr : TabOrigin(hRoot, hFrom);
    HWND hNext = ::GetNextDlgTabItem(hRoot, hOrigin, bBack);
    if (!hNext || !::IsWindowVisible(hNext) || !::IsWindowEnabled(hNext))
        return false;
    if (IsRadio(hNext))
        hNext = CheckedInGroup(hRoot, hNext);
    FocusControl(hNext);
    return true;
}

void FocusControl(HWND hWnd)
{
    ::SetFocus(hWnd);
    // As in a dialog: the text of an edit control tabbed into is selected, ready to be replaced.
    if (IsTextControl(hWnd))
        ::SendMessageW(hWnd, EM_SETSEL, 0, -1);
}

bool IsTextControl(HWND hWnd)
{
    return hWnd && (::SendMessageW(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL);
}

// Parents only: a top-level window the host made is not the owner's to answer for.
HWND CommandTarget(HWND hWnd)
{
    HWND hDesktop = ::GetDesktopWindow();
    for (HWND hUp = hWnd; hUp && hUp != hDesktop; hUp = ::GetAncestor(hUp, GA_PARENT)) {
        if (CVyWnd::FromHandle(hUp))
            return hUp;
    }
    return hWnd;
}

namespace {

// A control the host made, disabled while it had the focus, leaves no focus at all, and the keys
// then come to the active window as system keys: Tab starts again at the first tab stop.
bool NavigateWithoutFocus(const MSG& msg)
{
    const LPARAM kAltHeld = 1 << 29;
    if (msg.wParam != VK_TAB || (msg.lParam & kAltHeld) || ::GetFocus() || !msg.hwnd)
        return false;
    if (!dynamic_cast<CVyForm*>(CVyWnd::FromHandle(msg.hwnd)) || ::GetAncestor(msg.hwnd, GA_ROOT) != msg.hwnd)
        return false;
    return FocusNextTabStop(msg.hwnd, nullptr, IsDown(VK_SHIFT));
}

}

bool NavigateByKey(const MSG& msg)
{
    if (msg.message == WM_SYSKEYDOWN)
        return NavigateWithoutFocus(msg);
    if (msg.message != WM_KEYDOWN || !msg.hwnd || !IsNavigationKey(msg.wParam) || IsDown(VK_MENU))
        return false;
    if (IsDown(VK_CONTROL) && msg.wParam != VK_TAB)
        return false;
    HWND hRoot = ::GetAncestor(msg.hwnd, GA_ROOT);
    CVyForm* pForm = dynamic_cast<CVyForm*>(CVyWnd::FromHandle(hRoot));
    if (!pForm || !HoldsTabStop(hRoot))
        return false;
    HWND hFocus = ::GetFocus();
    if (!hFocus || (hFocus != hRoot && !::IsChild(hRoot, hFocus)))
        return false;
    UINT code = hFocus == hRoot ? 0 : DialogCode(hFocus, msg);
    CVyDialog* pDialog = dynamic_cast<CVyDialog*>(pForm);
    if (code & DLGC_HASSETSEL)
        return NavigateText(msg, hRoot, hFocus, code, pDialog);
    return NavigateControl(msg, hRoot, hFocus, code, pDialog);
}
