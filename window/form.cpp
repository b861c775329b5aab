#include "form.h"
#include "../core/vyfunc.h"
#include "dpi.h"
#include "internal/focus.h"
#include "internal/dpifont.h"
#include "../system/internal/langtext.h"
#include "../system/report.h"
#include "internal/loopstep.h"
#include "../resources/vyids.h"

// The public header spells the standard buttons' ids as numbers for hosts; they are the library's texts.
static_assert(CVyDialog::IDC_VYOK == VYID_OK && CVyDialog::IDC_VYCANCEL == VYID_CANCEL &&
                  CVyDialog::IDC_VYCLOSE == VYID_CLOSE && CVyDialog::IDC_VYOPTIONS == VYID_OPTIONS &&
                  CVyDialog::IDC_VYHELP == VYID_HELP,
              "the standard buttons' ids are their captions' text ids");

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

// What a modal dialog disabled itself, kept with its window: a dialog over another modal one finds
// the main window disabled already and must leave it so when it closes.
const wchar_t kTakenProp[] = L"vy_dialog_disabled";
const UINT_PTR kTookParent = 1;
const UINT_PTR kTookMain = 2;

// EnableWindow answers whether the window was disabled already.
UINT_PTR DisableOwners(HWND hParent, HWND hMain)
{
    UINT_PTR taken = 0;
    if (hParent && !::EnableWindow(hParent, FALSE))
        taken |= kTookParent;
    if (hMain && !::EnableWindow(hMain, FALSE))
        taken |= kTookMain;
    return taken;
}

void EnableTaken(UINT_PTR taken, HWND hParent, HWND hMain)
{
    if (taken & kTookMain)
        ::EnableWindow(hMain, TRUE);
    if (taken & kTookParent)
        ::EnableWindow(hParent, TRUE);
}

// A modal run's result, kept with the window while the run waits for it.
const wchar_t kResultProp[] = L"vy_dialog_result";

// A close without a command (the close box, Alt+F4, WM_CLOSE from the host) counts as Close.
void RecordResult(HWND hDialog, WPARAM wParam)
{
    int* pnResult = static_cast<int*>(::GetPropW(hDialog, kResultProp));
    if (pnResult)
        *pnResult = LOWORD(wParam) ? LOWORD(wParam) : static_cast<int>(CVyDialog::IDC_VYCLOSE);
}

// Once only: the record goes with the first give-back.
void GiveBackOwners(HWND hDialog, HWND hParent, HWND hMain)
{
    UINT_PTR taken = reinterpret_cast<UINT_PTR>(::RemovePropW(hDialog, kTakenProp));
    EnableTaken(taken, hParent, hMain);
}

enum TaskbarSide { kTrayNone, kTrayBottom, kTrayRight, kTrayLeft, kTrayTop };

// The desktop's client rectangle, the taskbar's window rectangle and the side it trims, by the
// first rule that matches; a taskbar at the origin trims nothing.
TaskbarSide FindTaskbarSide(RECT* prcDesk, RECT* prcTray)
{
    ::GetClientRect(::GetDesktopWindow(), prcDesk);
    HWND hTray = ::FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr);
    if (!hTray) {
        vy_ReportError(L"Shell_TrayWnd doesn't exist");
        return kTrayNone;
    }
    if (!::GetWindowRect(hTray, prcTray))
        return kTrayNone;
    if (prcTray->top > 0)
        return kTrayBottom;
    if (prcTray->left > 0)
        return kTrayRight;
    if (prcTray->top < 0 && prcTray->right < prcDesk->right)
        return kTrayLeft;
    if (prcTray->left < 0 && prcTray->bottom < prcDesk->bottom)
        return kTrayTop;
    return kTrayNone;
}

// Focus given to the form from outside (a closing dialog gives it to its owner) goes on to the
// control kept; focus falling back to it from a control hidden inside it goes to the next tab stop.
void TakeFocus(HWND hForm, HWND hFrom)
{
    if (hFrom && ::IsChild(hForm, hFrom))
        HandFocusOn(hFrom, hForm);
    else
        RestoreFocus(hForm);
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

LRESULT CVyForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ACTIVATE:
        // The system would leave the focus on the form itself, and the user's next key would be lost.
        if (LOWORD(wParam) == WA_INACTIVE)
            KeepFocus(m_hWnd);
        else if (!HIWORD(wParam) && RestoreFocus(m_hWnd))
            return 0;
        break;
    case WM_SETFOCUS:
        TakeFocus(m_hWnd, reinterpret_cast<HWND>(wParam));
        break;
    case WM_NEXTDLGCTL:
        MoveFocusOnRequest(m_hWnd, wParam, lParam);
        return 0;
    case WM_DPICHANGED:
        VyApplyDpiChange(m_hWnd, wParam, lParam);
        return 0;
    case WM_DESTROY:
        ForgetFocus(m_hWnd);
        break;
    }
    return CVyWnd::WndProc(msg, wParam, lParam);
}

HWND CVyForm::CreateForm(void* desc, const wchar_t* className)
{
    if (!desc)
        return nullptr;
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
    RECT rcTray;
    // The work area's edges are inclusive here: the edge next to the taskbar is its last free pixel.
    switch (FindTaskbarSide(&rcDesk, &rcTray)) {
    case kTrayBottom: rcDesk.bottom = rcTray.top - 1; break;
    case kTrayRight: rcDesk.right = rcTray.left - 1; break;
    case kTrayLeft: rcDesk.left = rcTray.right - 1; break;
    case kTrayTop: rcDesk.top = rcTray.bottom + 1; break;
    case kTrayNone: break;
    }
    return rcDesk;
}

// Exactly the work area, right and bottom exclusive as a RECT has them: not one of the taskbar's
// pixels and none past the screen.
int CVyForm::SetRectOutJustFitDesktop(int bRepaint)
{
    RECT rc;
    RECT rcTray;
    switch (FindTaskbarSide(&rc, &rcTray)) {
    case kTrayBottom: rc.bottom = rcTray.top; break;
    case kTrayRight: rc.right = rcTray.left; break;
    case kTrayLeft: rc.left = rcTray.right; break;
    case kTrayTop: rc.top = rcTray.bottom; break;
    case kTrayNone: break;
    }
    return SetRectOut(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, bRepaint);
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
    CVyString text = vylang::Text(uTextId);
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

// Nothing else would close the window and give its owners back once the object is gone; the
// dialog's own handlers still run, as those of a host's class no longer can.
CVyDialog::~CVyDialog()
{
    if (m_hWnd && FromHandle(m_hWnd) == this)
        CVyDialog::OnClose(0, 0);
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
        GiveBackOwners(m_hWnd, m_hParent, m_hMain);
    if (msg == WM_DESTROY)
        ::RemovePropW(m_hWnd, kResultProp);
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
    RecordResult(m_hWnd, wParam);
    // Re-enable before the window goes, or the system activates some other program's window.
    if (m_bModal)
        GiveBackOwners(m_hWnd, m_hParent, m_hMain);
    if (!m_hParent && m_hMain)
        ::SetFocus(m_hMain);
    if (m_hParent) {
        ::SetForegroundWindow(m_hParent);
        ::SetFocus(m_hParent);
    }
    return CVyForm::WndProc(WM_CLOSE, wParam, lParam);
}

// A dialog bound already keeps its window, its modality and what it disabled.
HWND CVyDialog::Create(void* desc, int bModal)
{
    if (!desc || (m_hWnd && FromHandle(m_hWnd) == this))
        return nullptr;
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
    UINT_PTR taken = bModal ? DisableOwners(hParent, hMain) : 0;
    HWND hWnd = CreateForm(desc, L"vy_wc_dialog");
    if (!hWnd)
        EnableTaken(taken, hParent, hMain);
    else if (taken && !::SetPropW(hWnd, kTakenProp, reinterpret_cast<HANDLE>(taken)))
        EnableTaken(taken, hParent, hMain);
    return hWnd;
}

// A quit message ends the run and the dialog, and goes on to the loop outside.
int CVyDialog::DoModal(void* desc)
{
    HWND hWnd = Create(desc, TRUE);
    if (!hWnd)
        return -1;
    int nResult = 0;
    if (!::SetPropW(hWnd, kResultProp, &nResult)) {
        ::DestroyWindow(hWnd);
        return -1;
    }
    Build();
    MSG msg;
    while (::IsWindow(hWnd)) {
        BOOL bGot = ::GetMessageW(&msg, nullptr, 0, 0);
        if (bGot == 0)
            ::PostQuitMessage(static_cast<int>(msg.wParam));
        if (bGot == 0 || bGot == -1) {
            ::DestroyWindow(hWnd);
            break;
        }
        VyLoopStep(msg, nullptr);
    }
    ::RemovePropW(hWnd, kResultProp);
    return nResult;
}

LRESULT CVyDialog::EndModal(UINT nId)
{
    if (!m_hWnd || !nId || nId > 0xFFFF)
        return 0;
    return WndProc(WM_CLOSE, nId, 0);
}

void CVyDialog::PreCreateBtn(void* desc)
{
    if (!desc)
        return;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    pc->hParent = m_hWnd;
    if (pc->cx == 0)
        pc->cx = m_nBtnWidth == kDialogBtnWidth ? vy_ScaleForWindow(m_hWnd, kDialogBtnWidth) : m_nBtnWidth;
    CVyDC dc(m_hWnd);
    pc->cy = dc.GetFontHeight() + vy_ScaleForWindow(m_hWnd, kDialogBtnPadY);
}

HWND CVyDialog::CreateStdBtn(CVyPushButton& btn, UINT uId, void* desc)
{
    if (!desc || !m_hWnd)
        return nullptr;
    PreCreateBtn(desc);
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    pc->hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(uId));
    CVyString caption = vylang::Text(uId);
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
