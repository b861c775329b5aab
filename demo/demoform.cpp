#include "demoform.h"
#include "screenshot.h"

namespace {

struct DemoLanguage {
    const wchar_t* pszEngName;  // as the language table names it
    const wchar_t* pszAbbr;
    const wchar_t* pszFile;     // below the program's folder; null for English
};

const DemoLanguage kLanguages[] = {
    {L"English", L"en", nullptr},
    {L"German", L"de", L"lang\\de.ini"},
    {L"Chinese(Simplified)", L"chs", L"lang\\chs.ini"},
};
const int kLanguageCount = ARRAYSIZE(kLanguages);

const UINT_PTR kShotTimer = 1;
const UINT kShotDelayMs = 800;      // the form is shown and painted by then
const UINT kShotTipDelayMs = 1500;  // the tooltip's own delay, and time to draw it
const UINT kShotDialogDelayMs = 600;
const UINT kTrayIconId = 1;
const UINT kAppIconId = 30001;

const wchar_t kTitle[] = L"vyclass demo";

CVyString ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    while (n > 0 && path[n - 1] != L'\\')
        path[--n] = 0;
    return CVyString(path);
}

// A button of the library's own command id, captioned with that id's text.
template <class TDesc, class TButton>
HWND MakeButton(TButton& btn, HWND hParent, int x, int y, int cx, UINT uId, DWORD dwStyle = 0)
{
    TDesc desc;
    desc.hParent = hParent;
    desc.x = x;
    desc.y = y;
    desc.cx = cx;
    desc.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(uId));
    desc.dwStyle = dwStyle;
    CVyString text(g_Lang.Load(uId, L"String"));
    desc.lpszText = text;
    return btn.Create(&desc);
}

}

int FindDemoLanguage(const wchar_t* pszName)
{
    if (!pszName)
        return -1;
    for (int i = 0; i < kLanguageCount; ++i) {
        if (::lstrcmpiW(pszName, kLanguages[i].pszEngName) == 0 || ::lstrcmpiW(pszName, kLanguages[i].pszAbbr) == 0)
            return i;
    }
    return -1;
}

HWND CDemoDialog::Open(HWND hParent)
{
    DIALOG_CREATE dc;
    dc.hParent = hParent;
    dc.cx = 500;
    dc.cy = 150;
    dc.dwStyle = WS_POPUP | WS_CAPTION;
    CVyString title(g_Lang.Load(ID_DEMO_SETTINGS, L"String"));
    dc.lpszText = title;
    if (!Create(&dc, 1))
        return nullptr;
    MakeButton<CHECKBOX_CREATE>(m_chkTray, m_hWnd, 16, 20, 400, ID_DEMO_TRAY);
    if (m_bTray)
        m_chkTray.Check();
    const int y = IH() - 38;
    const int step = m_nBtnWidth + 16;
    int x = 14;
    CreateBtnOk(x, y);
    CreateBtnCancel(x += step, y);
    CreateBtnClose(x += step, y);
    CreateBtnOptions(x += step, y);
    CreateBtnHelp(x += step, y);
    m_btnOk.SetFocus();
    return m_hWnd;
}

void CDemoDialog::ChangeLang()
{
    CVyDialog::ChangeLang();
    SetText(static_cast<UINT>(ID_DEMO_SETTINGS));
    m_chkTray.SetText(static_cast<UINT>(ID_DEMO_TRAY));
}

LRESULT CDemoDialog::OnClose(WPARAM wParam, LPARAM lParam)
{
    // OK passes its own command on to the close: only then do the settings take effect, the
    // tray option at the form's next minimise.
    if (lParam && reinterpret_cast<HWND>(lParam) == m_btnOk.m_hWnd)
        m_bTray = m_chkTray.IsChecked() != 0;
    return CVyDialog::OnClose(wParam, lParam);
}

HWND CDemoForm::CreateMain(int nCmdShow)
{
    FORM_CREATE fc;
    fc.hIcon = static_cast<HICON>(::LoadImageW(g_vyClass.hInst, MAKEINTRESOURCEW(kAppIconId), IMAGE_ICON, 0, 0, 0));
    fc.x = 60;
    fc.y = 60;
    fc.cx = 500;
    fc.cy = 300;
    fc.dwStyle = WS_OVERLAPPEDWINDOW;
    fc.lpszText = kTitle;
    fc.nCmdShow = nCmdShow;
    return Create(&fc);
}

void CDemoForm::Build()
{
    BuildMenu();
    m_group.Create(m_hWnd, 12, 8, 300, 184, static_cast<UINT>(ID_DEMO_GENERAL));
    MakeButton<PUSHBUTTON_CREATE>(m_btnPlay, m_hWnd, 28, 34, 110, ID_DEMO_PLAY);
    m_btnRefresh.Create(m_hWnd, 150, 32, kAppIconId, ID_DEMO_REFRESH);
    MakeButton<CHECKBOX_CREATE>(m_chkRepeat, m_hWnd, 28, 70, 270, ID_DEMO_REPEAT);
    MakeButton<PUSHBUTTON_CREATE>(m_btnSettings, m_hWnd, 330, 34, 140, ID_DEMO_SETTINGS);
    // Created last, the radio buttons are a group of their own: the first one starts it.
    MakeButton<RADIOBUTTON_CREATE>(m_radSingle, m_hWnd, 28, 100, 270, ID_DEMO_SINGLE, WS_GROUP | BS_AUTORADIOBUTTON);
    MakeButton<RADIOBUTTON_CREATE>(m_radLoop, m_hWnd, 28, 126, 270, ID_DEMO_LOOP);
    MakeButton<RADIOBUTTON_CREATE>(m_radSequence, m_hWnd, 28, 152, 270, ID_DEMO_SEQUENCE);
    m_radSingle.Check();

    m_nid.hWnd = m_hWnd;
    m_nid.uID = kTrayIconId;
    m_nid.hIcon = LoadIconW(kAppIconId, 16, 16, 0);
    SetTrayTip(kTitle);
}

void CDemoForm::ChangeLang()
{
    BuildMenu();
    struct Captioned { CVyWnd* pWnd; UINT uId; };
    const Captioned controls[] = {
        {&m_group, ID_DEMO_GENERAL}, {&m_btnPlay, ID_DEMO_PLAY}, {&m_chkRepeat, ID_DEMO_REPEAT},
        {&m_btnSettings, ID_DEMO_SETTINGS}, {&m_radSingle, ID_DEMO_SINGLE}, {&m_radLoop, ID_DEMO_LOOP},
        {&m_radSequence, ID_DEMO_SEQUENCE},
    };
    for (const Captioned& c : controls)
        c.pWnd->SetText(c.uId);
    if (m_dialog.m_hWnd)
        m_dialog.ChangeLang();
    m_listPage.ChangeLang();
    if (m_gridPage.m_hWnd)
        m_gridPage.ChangeLang();
    InvalidateRect(nullptr, TRUE);
}

LRESULT CDemoForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        break;
    case WM_PAINT:
        PaintStatus();
        return 0;
    case WM_TIMER:
        return OnTimer(wParam, lParam);
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED && m_dialog.m_bTray)
            HideToTray();
        break;
    case VY_WM_TRAYICON:
        if (lParam == WM_LBUTTONUP || lParam == WM_LBUTTONDBLCLK)
            RestoreFromTray();
        return 0;
    case WM_DESTROY:
        ShowTrayIcon(false);
        break;
    }
    return CVyForm::WndProc(msg, wParam, lParam);
}

void CDemoForm::SelectLanguage(int nIndex)
{
    if (nIndex < 0 || nIndex >= kLanguageCount)
        return;
    const DemoLanguage& lang = kLanguages[nIndex];
    if (lang.pszFile) {
        CVyString file = ProgramFolder() + lang.pszFile;
        g_Lang.SetLangFile(file);
    }
    if (g_Lang.SetLang(lang.pszEngName))
        m_nLang = nIndex;
}

void CDemoForm::OpenDialog()
{
    if (!m_dialog.m_hWnd)
        m_dialog.Open(m_hWnd);
}

void CDemoForm::ShowTrayIcon(bool bShow)
{
    if (bShow == m_bTrayShown)
        return;
    if (bShow ? AddTrayIcon() : DeleteTrayIcon())
        m_bTrayShown = bShow;
}

// Only a window whose icon is in the tray hides: otherwise it stays minimised on the taskbar.
void CDemoForm::HideToTray()
{
    ShowTrayIcon(true);
    if (m_bTrayShown)
        Hide();
}

void CDemoForm::RestoreFromTray()
{
    Show(SW_RESTORE);
    SetForeground();
    ShowTrayIcon(false);
}

void CDemoForm::StartShot()
{
    ::SetTimer(m_hWnd, kShotTimer, kShotDelayMs, nullptr);
}

void CDemoForm::BuildMenu()
{
    // The new bar replaces the old one, which then goes with its popups.
    HMENU hOld = m_FormMenu.m_hMenu;
    m_FormMenu.Create();
    m_menuFile.CreatePopup();
    m_menuFile.Append(ID_DEMO_SETTINGS, static_cast<UINT>(ID_DEMO_SETTINGS), MF_STRING);
    m_menuFile.Append(ID_DEMO_ABOUT, static_cast<UINT>(ID_DEMO_ABOUT), MF_STRING);
    m_menuFile.Append(ID_DEMO_PLAYLIST, static_cast<UINT>(ID_DEMO_PLAYLIST), MF_STRING);
    m_menuFile.Append(ID_DEMO_GRID, static_cast<UINT>(ID_DEMO_GRID), MF_STRING);
    m_menuFile.AppendSeparator();
    m_menuFile.Append(ID_DEMO_EXIT, static_cast<UINT>(ID_DEMO_EXIT), MF_STRING);
    m_menuLang.CreatePopup();
    for (int i = 0; i < kLanguageCount; ++i) {
        const wchar_t* pszNative = g_Lang.GetLocalDesc(kLanguages[i].pszEngName, 0);
        const wchar_t* pszName = pszNative && *pszNative ? pszNative : kLanguages[i].pszEngName;
        m_menuLang.Append(ID_DEMO_LANG_FIRST + i, pszName, MF_STRING);
    }
    m_menuLang.CheckRadioItem(ID_DEMO_LANG_FIRST + m_nLang, ID_DEMO_LANG_FIRST,
                              ID_DEMO_LANG_FIRST + kLanguageCount - 1, MF_BYCOMMAND);
    m_FormMenu.AppendSub(&m_menuFile, static_cast<UINT>(ID_DEMO_FILE));
    m_FormMenu.AppendSub(&m_menuLang, static_cast<UINT>(ID_DEMO_LANGUAGE));
    m_FormMenu.BindWnd(m_hWnd);
    if (hOld)
        ::DestroyMenu(hOld);
}

void CDemoForm::RunCommand(UINT uId)
{
    if (uId >= ID_DEMO_LANG_FIRST && uId < ID_DEMO_LANG_FIRST + kLanguageCount) {
        SelectLanguage(static_cast<int>(uId - ID_DEMO_LANG_FIRST));
        ChangeLang();
        return;
    }
    switch (uId) {
    case ID_DEMO_EXIT:
        Destroy();
        return;
    case ID_DEMO_SETTINGS:
        OpenDialog();
        break;
    case ID_DEMO_ABOUT:
        m_about.Open(m_hWnd);
        break;
    case ID_DEMO_CLOSE_ABOUT:
        if (m_about.m_hWnd)
            m_about.Destroy();
        break;
    case ID_DEMO_PLAYLIST:
        m_listPage.Open(m_hWnd);
        break;
    case ID_DEMO_GRID:
        m_gridPage.Open(m_hWnd);
        break;
    }
    m_uLastCmd = uId;
    InvalidateRect(nullptr, TRUE);
}

LRESULT CDemoForm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // Menus, accelerators and clicks; the buttons' focus notices are left alone.
    if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == 1)
        RunCommand(LOWORD(wParam));
    return 0;
}

// The window a screenshot shows: the page or dialog on top, else the form.
HWND CDemoForm::ShotWindow() const
{
    const HWND pages[] = {m_about.m_hWnd, m_listPage.m_hWnd, m_gridPage.m_hWnd, m_dialog.m_hWnd};
    for (HWND hPage : pages) {
        if (hPage)
            return hPage;
    }
    return m_hWnd;
}

LRESULT CDemoForm::OnTimer(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (wParam != kShotTimer)
        return 0;
    ::KillTimer(m_hWnd, kShotTimer);
    if (m_nShotStep++ == 0 &&
        (m_bShotDialog || m_bShotTip || m_bShotAbout || m_bShotList || m_bShotGrid || m_nShotSwitchLang >= 0)) {
        if (m_bShotDialog)
            OpenDialog();
        if (m_bShotAbout)
            m_about.Open(m_hWnd);
        if (m_bShotGrid)
            m_gridPage.Open(m_hWnd);
        if (m_bShotList && m_listPage.Open(m_hWnd))
            m_listPage.ShowPopupSoon();
        if (m_nShotSwitchLang >= 0)
            SendMessageW(WM_COMMAND, ID_DEMO_LANG_FIRST + m_nShotSwitchLang, 0);
        if (m_bShotTip) {
            RECT rc = m_btnRefresh.GetRectOutToScreen();
            ::SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        }
        ::SetTimer(m_hWnd, kShotTimer, m_bShotTip ? kShotTipDelayMs : kShotDialogDelayMs, nullptr);
        return 0;
    }
    if (m_pszShotFile)
        SaveWindowBitmap(ShotWindow(), m_pszShotFile);
    if (m_bShotList) {
        // The picture was taken inside the popup's menu loop: the windows go once it has returned.
        ::EndMenu();
        ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
        return 0;
    }
    Destroy();
    return 0;
}

void CDemoForm::PaintStatus()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    if (m_uLastCmd) {
        CVyString text = CVyString(L"\u00BB ") + g_Lang.Load(m_uLastCmd, L"String");
        HGDIOBJ hOld = ::SelectObject(hdc, m_hFont);
        ::SetBkMode(hdc, TRANSPARENT);
        ::TextOutW(hdc, 16, IH() - 28, text, text.GetLength());
        ::SelectObject(hdc, hOld);
    }
    ::EndPaint(m_hWnd, &ps);
}
