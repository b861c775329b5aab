#include "window/form.h"
#include "core/vyfunc.h"
#include "system/lang.h"

namespace {

const int kDialogBtnWidth = 80;
const int kDialogBtnPadY = 6;

#ifdef _WIN64
static_assert(sizeof(NOTIFYICONDATAW) == 976, "the complete 64-bit tray icon description");
#else
static_assert(sizeof(NOTIFYICONDATAW) == 956, "the complete 32-bit tray icon description");
#endif

// Start of a span of the given size centred in [lo, hi]; a span that does not fit starts at lo.
int CenterIn(int lo, int hi, int size)
{
    return size < hi - lo ? (lo - size + hi) / 2 : lo;
}

// Gives back the windows a modal dialog disabled.
void EnableOwners(HWND hMain, HWND hParent)
{
    if (hMain)
        ::EnableWindow(hMain, TRUE);
    if (hParent)
        ::EnableWindow(hParent, TRUE);
}

void ResetFormDesc(WND_CREATE* pc)
{
    pc->WND_CREATE::Clear();
    pc->hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
}

}

FORM_CREATE::FORM_CREATE()
{
    hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
}

void FORM_CREATE::Clear()
{
    ResetFormDesc(this);
}

DIALOG_CREATE::DIALOG_CREATE()
    : bSysMenu(TRUE)
{
    hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
}

void DIALOG_CREATE::Clear()
{
    ResetFormDesc(this);
    bSysMenu = TRUE;
}

CVyForm::CVyForm()
    : m_dwUser1(0), m_dwUser2(0)
{
    ZeroMemory(&m_nid, sizeof(m_nid));
    m_nid.cbSize = sizeof(m_nid);
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.uCallbackMessage = VY_WM_TRAYICON;
}

CVyForm::~CVyForm()
{
}

HWND CVyForm::Create(void* desc)
{
    return CreateForm(desc, L"vy_wc_form");
}

HWND CVyForm::CreateForm(void* desc, const wchar_t* className)
{
    if (!desc)
        return NULL;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    pc->lpszClassName = className;
    HWND hWnd = CVyWnd::Create(desc);
    if (hWnd) {
        m_FormMenu.SethWnd(hWnd);
        if (!m_hMain)
            m_hMain = hWnd;
    }
    ResetFormDesc(pc);
    return hWnd;
}

RECT CVyForm::GetRectDesktop()
{
    RECT rcDesk;
    ::GetClientRect(::GetDesktopWindow(), &rcDesk);
    HWND hTray = ::FindWindowExW(NULL, NULL, L"Shell_TrayWnd", NULL);
    if (!hTray) {
        vy_msgbox(L"Shell_TrayWnd doesn't exist");
        return rcDesk;
    }
    RECT rcTray;
    if (!::GetWindowRect(hTray, &rcTray))
        return rcDesk;
    // The work area's edges are inclusive: the edge next to the taskbar is its last free pixel.
    if (rcTray.top > 0)
        rcDesk.bottom = rcTray.top - 1;
    else if (rcTray.left > 0)
        rcDesk.right = rcTray.left - 1;
    else if (rcTray.top < 0 && rcTray.right < rcDesk.right)
        rcDesk.left = rcTray.right - 1;
    else if (rcTray.left < 0 && rcTray.bottom < rcDesk.bottom)
        rcDesk.top = rcTray.bottom + 1;
    return rcDesk;
}

int CVyForm::SetRectOutJustFitDesktop(int bRepaint)
{
    RECT rc = GetRectDesktop();
    return SetRectOut(rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top + 1, bRepaint);
}

void CVyForm::CenterDesktop()
{
    RECT rc = GetRectDesktop();
    MoveTo(CenterIn(rc.left, rc.right, OW()), CenterIn(rc.top, rc.bottom, OH()), 1);
}

void CVyForm::SetTrayTip(const wchar_t* text)
{
    ::lstrcpynW(m_nid.szTip, text ? text : L"", ARRAYSIZE(m_nid.szTip));
}

void CVyForm::SetTrayTip(UINT uTextId)
{
    CVyString text(g_Lang.Load(uTextId, L"String"));
    SetTrayTip(static_cast<const wchar_t*>(text));
}

int CVyForm::AddTrayIcon()
{
    return ::Shell_NotifyIconW(NIM_ADD, &m_nid);
}

int CVyForm::ModifyTrayIcon()
{
    return ::Shell_NotifyIconW(NIM_MODIFY, &m_nid);
}

int CVyForm::DeleteTrayIcon()
{
    return ::Shell_NotifyIconW(NIM_DELETE, &m_nid);
}

CVyDialog::CVyDialog()
    : m_nBtnWidth(kDialogBtnWidth), m_bModal(FALSE)
{
}

CVyDialog::~CVyDialog()
{
}

void CVyDialog::ChangeLang()
{
    struct StdBtn { CVyPushButton* pBtn; UINT uId; };
    const StdBtn btns[] = {
        {&m_btnOk, IDC_VYOK}, {&m_btnCancel, IDC_VYCANCEL}, {&m_btnClose, IDC_VYCLOSE},
        {&m_btnOptions, IDC_VYOPTIONS}, {&m_btnHelp, IDC_VYHELP},
    };
    for (const StdBtn& b : btns) {
        if (b.pBtn->m_hWnd)
            b.pBtn->SetText(b.uId);
    }
}

LRESULT CVyDialog::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CLOSE)
        return OnClose(wParam, lParam);
    // Destroyed without a close (by the host, or with its owner), it must not leave them disabled.
    if (msg == WM_DESTROY && m_bModal)
        EnableOwners(m_hMain, m_hParent);
    if (msg == WM_COMMAND && HIWORD(wParam) == 0 && lParam) {
        HWND hFrom = reinterpret_cast<HWND>(lParam);
        if (hFrom == m_btnOk.m_hWnd)
            return OnOKClick(static_cast<UINT>(wParam), lParam);
        if (hFrom == m_btnCancel.m_hWnd)
            return OnCancelClick(static_cast<UINT>(wParam), lParam);
        if (hFrom == m_btnClose.m_hWnd)
            return OnCloseClick(static_cast<UINT>(wParam), lParam);
    }
    return CVyForm::WndProc(msg, wParam, lParam);
}

LRESULT CVyDialog::OnClose(WPARAM wParam, LPARAM lParam)
{
    // Re-enable before the window goes, or the system activates some other program's window.
    if (m_bModal)
        EnableOwners(m_hMain, m_hParent);
    if (!m_hParent && m_hMain)
        ::SetFocus(m_hMain);
    if (m_hParent) {
        ::SetForegroundWindow(m_hParent);
        ::SetFocus(m_hParent);
    }
    return CVyForm::WndProc(WM_CLOSE, wParam, lParam);
}

HWND CVyDialog::Create(void* desc, int bModal)
{
    if (!desc)
        return NULL;
    DIALOG_CREATE* pc = static_cast<DIALOG_CREATE*>(desc);
    RECT rc = GetRectDesktop();
    if (pc->x == 0)
        pc->x = CenterIn(rc.left, rc.right, pc->cx);
    if (pc->y == 0)
        pc->y = CenterIn(rc.top, rc.bottom, pc->cy);
    if (pc->bSysMenu)
        pc->dwStyle |= WS_SYSMENU;
    m_bModal = bModal;
    HWND hParent = pc->hParent;
    HWND hMain = GetMainOf(hParent);
    // EnableWindow answers whether the window was disabled already; only what this call
    // disabled is given back if creation fails.
    bool bParentTaken = false;
    bool bMainTaken = false;
    if (bModal) {
        bParentTaken = hParent && !::EnableWindow(hParent, FALSE);
        bMainTaken = hMain && !::EnableWindow(hMain, FALSE);
    }
    HWND hWnd = CreateForm(desc, L"vy_wc_dialog");
    if (!hWnd) {
        if (bParentTaken)
            ::EnableWindow(hParent, TRUE);
        if (bMainTaken)
            ::EnableWindow(hMain, TRUE);
    }
    return hWnd;
}

void CVyDialog::PreCreateBtn(void* desc)
{
    if (!desc)
        return;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    pc->hParent = m_hWnd;
    if (pc->cx == 0)
        pc->cx = m_nBtnWidth;
    CVyDC dc(m_hWnd);
    pc->cy = dc.GetFontHeight() + kDialogBtnPadY;
}

HWND CVyDialog::CreateStdBtn(CVyPushButton& btn, UINT uId, void* desc)
{
    if (!desc || !m_hWnd)
        return NULL;
    PreCreateBtn(desc);
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    pc->hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(uId));
    CVyString caption(g_Lang.Load(uId, L"String"));
    pc->lpszText = caption;
    return btn.Create(desc);
}

HWND CVyDialog::CreateStdBtn(CVyPushButton& btn, UINT uId, int x, int y)
{
    PUSHBUTTON_CREATE pc;
    pc.x = x;
    pc.y = y;
    return CreateStdBtn(btn, uId, &pc);
}

HWND CVyDialog::CreateBtnOk(void* desc) { return CreateStdBtn(m_btnOk, IDC_VYOK, desc); }
HWND CVyDialog::CreateBtnCancel(void* desc) { return CreateStdBtn(m_btnCancel, IDC_VYCANCEL, desc); }
HWND CVyDialog::CreateBtnClose(void* desc) { return CreateStdBtn(m_btnClose, IDC_VYCLOSE, desc); }
HWND CVyDialog::CreateBtnOptions(void* desc) { return CreateStdBtn(m_btnOptions, IDC_VYOPTIONS, desc); }
HWND CVyDialog::CreateBtnHelp(void* desc) { return CreateStdBtn(m_btnHelp, IDC_VYHELP, desc); }
HWND CVyDialog::CreateBtnOk(int x, int y) { return CreateStdBtn(m_btnOk, IDC_VYOK, x, y); }
HWND CVyDialog::CreateBtnCancel(int x, int y) { return CreateStdBtn(m_btnCancel, IDC_VYCANCEL, x, y); }
HWND CVyDialog::CreateBtnClose(int x, int y) { return CreateStdBtn(m_btnClose, IDC_VYCLOSE, x, y); }
HWND CVyDialog::CreateBtnOptions(int x, int y) { return CreateStdBtn(m_btnOptions, IDC_VYOPTIONS, x, y); }
HWND CVyDialog::CreateBtnHelp(int x, int y) { return CreateStdBtn(m_btnHelp, IDC_VYHELP, x, y); }

LRESULT CVyDialog::OnOKClick(UINT wParam, LPARAM lParam)
{
    return WndProc(WM_CLOSE, wParam, lParam);
}

LRESULT CVyDialog::OnCancelClick(UINT wParam, LPARAM lParam)
{
    return WndProc(WM_CLOSE, wParam, lParam);
}

LRESULT CVyDialog::OnCloseClick(UINT wParam, LPARAM lParam)
{
    return WndProc(WM_CLOSE, wParam, lParam);
}

CVyDocument::CVyDocument()
    : m_dwUser1(0), m_dwUser2(0)
{
}

CVyDocument::~CVyDocument()
{
}
