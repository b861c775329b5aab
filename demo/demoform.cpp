#include "demoform.h"
#include "pagehost.h"
#include "screenshot.h"

#include <string>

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

// The layout's figures, for 96 DPI.
const int kMargin = 8;
const int kStatusHeight = 30;       // below the tabs, where the last command is named
const int kStatusTextX = 16;
const int kStatusTextUp = 28;  // the status text's top, above the client area's bottom
const UINT_PTR kTourTimer = 2;
const UINT kTourPageDelayMs = 900;
const UINT kTourFilesDelayMs = 1800;    // the file list's worker has filled its rows by then

// The first page's buttons, for 96 DPI; a width or height of 0 keeps the one the library gave.
struct GeneralPlace {
    int x, y, cx, cy;
};
const GeneralPlace kGeneralPlaces[] = {
    {12, 8, 300, 184},  // the group
    {28, 34, 110, 0},   // Play
    {150, 32, 0, 0},    // the icon button
    {28, 70, 270, 0},   // Repeat
    {330, 34, 140, 0},  // Settings
    {28, 100, 270, 0},  // Single
    {28, 126, 270, 0},  // Loop
    {28, 152, 270, 0},  // Sequence
};
const int kGeneralCount = ARRAYSIZE(kGeneralPlaces);

enum DemoPage { kPageGeneral, kPageTools, kPageList, kPageGrid, kPageFiles, kPageCount };

// The tabs' texts, and the names of the pictures the tour saves.
struct PageInfo {
    UINT uTextId;
    const wchar_t* pszShotName;
};
const PageInfo kPages[kPageCount] = {
    {ID_DEMO_GENERAL, L"general"}, {ID_DEMO_TOOLS, L"controls"}, {ID_DEMO_PLAYLIST, L"list"},
    {ID_DEMO_GRID, L"grid"}, {ID_DEMO_FILES, L"files"},
};

// A menu text without its mnemonic and trailing blanks, for a tab.
CVyString TabText(UINT uId)
{
    std::wstring text;
    for (const wchar_t* p = g_Lang.Load(uId, L"String"); p && *p; ++p) {
        if (*p != L'&')
            text += *p;
    }
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return CVyString(text);
}

CVyString ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    while (n > 0 && path[n - 1] != L'\\')
        path[--n] = 0;
    return CVyString(path);
}

// A button of the library's own command id, captioned with that id's text; x, y and cx for 96 DPI.
template <class TDesc, class TButton>
HWND MakeButton(TButton& btn, HWND hParent, int x, int y, int cx, UINT uId, DWORD dwStyle = 0)
{
    TDesc desc;
    desc.hParent = hParent;
    desc.x = Px(hParent, x);
    desc.y = Px(hParent, y);
    desc.cx = Px(hParent, cx);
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
    dc.cx = Px(hParent, 500);
    dc.cy = Px(hParent, 150);
    dc.dwStyle = WS_POPUP | WS_CAPTION;
    CVyString title(g_Lang.Load(ID_DEMO_SETTINGS, L"String"));
    dc.lpszText = title;
    if (!Create(&dc, 1))
        return nullptr;
    MakeButton<CHECKBOX_CREATE>(m_chkTray, m_hWnd, 16, 20, 400, ID_DEMO_TRAY);
    if (m_bTray)
        m_chkTray.Check();
    // The library sizes its buttons for the DPI: each one starts a gap right of the former one.
    const int y = IH() - Px(m_hWnd, 38);
    const int gap = Px(m_hWnd, 16);
    CreateBtnOk(Px(m_hWnd, 14), y);
    CreateBtnCancel(m_btnOk.OR() + gap, y);
    CreateBtnClose(m_btnCancel.OR() + gap, y);
    CreateBtnOptions(m_btnClose.OR() + gap, y);
    CreateBtnHelp(m_btnOptions.OR() + gap, y);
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
    fc.x = Px(nullptr, 60);
    fc.y = Px(nullptr, 60);
    fc.cx = Px(nullptr, 860);
    fc.cy = Px(nullptr, 640);
    KeepOnWorkArea(fc);
    fc.dwStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    fc.lpszText = kTitle;
    fc.nCmdShow = nCmdShow;
    return Create(&fc);
}

void CDemoForm::Build()
{
    BuildMenu();
    BuildTabs();
    BuildGeneralPage();
    SelectPage(kPageGeneral);

    m_nid.hWnd = m_hWnd;
    m_nid.uID = kTrayIconId;
    m_nid.hIcon = LoadIconW(kAppIconId, 16, 16, 0);
    SetTrayTip(kTitle);
}

void CDemoForm::ChangeLang()
{
    BuildMenu();
    PutTabTexts(TCM_SETITEMW);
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
    if (m_controls.m_hWnd)
        m_controls.ChangeLang();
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
    case WM_DPICHANGED:
        // The library moves the window and remakes its fonts; the demo's own figures follow then.
        CVyForm::WndProc(msg, wParam, lParam);
        LayOut();
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED && m_dialog.m_bTray)
            HideToTray();
        else if (wParam != SIZE_MINIMIZED)
            LayOut();
        break;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == m_tabs.m_hWnd &&
            reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE))
            SelectPage(static_cast<int>(m_tabs.SendMessageW(TCM_GETCURSEL, 0, 0)));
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
    if (m_pszTourPrefix)
        ::SetTimer(m_hWnd, kTourTimer, kShotDelayMs, nullptr);
    else
        ::SetTimer(m_hWnd, kShotTimer, kShotDelayMs, nullptr);
}

// The tour's pictures: each page in turn, then the About window. A step saves what the former one
// showed and moves on, so every page has had its time to fill and paint.
void CDemoForm::TourStep()
{
    ::KillTimer(m_hWnd, kTourTimer);
    const int step = m_nTourStep++;
    if (step > 0) {
        const wchar_t* pszName = step <= kPageCount ? kPages[step - 1].pszShotName : L"about";
        CVyString file = CVyString(m_pszTourPrefix) + L"-" + pszName + L".bmp";
        SaveWindowBitmap(ShotWindow(), file);
    }
    if (step > kPageCount) {
        Destroy();
        return;
    }
    UINT delay = kTourPageDelayMs;
    if (step < kPageCount) {
        SelectPage(step);
        delay = step == kPageFiles ? kTourFilesDelayMs : kTourPageDelayMs;
    } else {
        m_about.Open(m_hWnd);
    }
    ::SetTimer(m_hWnd, kTourTimer, delay, nullptr);
}

void CDemoForm::SelectPage(int nPage)
{
    if (nPage < 0 || nPage >= kPageCount || nPage == m_nPage || !OpenPage(nPage))
        return;
    if (HWND hOld = m_nPage >= 0 ? PageWindow(m_nPage) : nullptr)
        ::ShowWindow(hOld, SW_HIDE);
    m_nPage = nPage;
    HWND hPage = PageWindow(nPage);
    // A later sibling lies below the earlier ones: raised, the page stays out of the tabs' painting.
    ::SetWindowPos(hPage, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    m_tabs.SendMessageW(TCM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
}

HWND CDemoForm::PageWindow(int nPage)
{
    switch (nPage) {
    case kPageGeneral: return m_pageGeneral.m_hWnd;
    case kPageTools: return m_controls.m_hWnd;
    case kPageList: return m_listPage.m_hWnd;
    case kPageGrid: return m_gridPage.m_hWnd;
    case kPageFiles: return m_filesPage.m_hWnd;
    }
    return nullptr;
}

// Pages are made when first shown: the file list starts reading the disk only then.
HWND CDemoForm::OpenPage(int nPage)
{
    if (HWND hPage = PageWindow(nPage))
        return hPage;
    const RECT rc = PaneRect();
    switch (nPage) {
    case kPageTools: return m_controls.Open(m_hWnd, &rc);
    case kPageList: return m_listPage.Open(m_hWnd, &rc);
    case kPageGrid: return m_gridPage.Open(m_hWnd, &rc);
    case kPageFiles: return m_filesPage.Open(m_hWnd, &rc);
    }
    return nullptr;
}

void CDemoForm::BuildTabs()
{
    const RECT rc = TabsRect();
    TABCTRL_CREATE tc;
    tc.hParent = m_hWnd;
    tc.x = rc.left;
    tc.y = rc.top;
    tc.cx = rc.right - rc.left;
    tc.cy = rc.bottom - rc.top;
    tc.dwStyle = WS_CLIPSIBLINGS | WS_TABSTOP;
    if (!m_tabs.Create(&tc))
        return;
    PutTabTexts(TCM_INSERTITEMW);
}

// msg: TCM_INSERTITEMW for the first time, TCM_SETITEMW once the language changes.
void CDemoForm::PutTabTexts(UINT msg)
{
    for (int i = 0; i < kPageCount; ++i) {
        CVyString text = TabText(kPages[i].uTextId);
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text.GetBuffer();
        m_tabs.SendMessageW(msg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

// The buttons of the first page: a group, a push button, an icon button and a check box, the
// settings button and three radio buttons.
void CDemoForm::BuildGeneralPage()
{
    const RECT rc = PaneRect();
    HWND hPage = m_pageGeneral.Create(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                      ::GetSysColorBrush(COLOR_BTNFACE), 0);
    if (!hPage)
        return;
    const GeneralPlace& g = kGeneralPlaces[0];
    m_group.Create(hPage, Px(hPage, g.x), Px(hPage, g.y), Px(hPage, g.cx), Px(hPage, g.cy),
                   static_cast<UINT>(ID_DEMO_GENERAL));
    MakeButton<PUSHBUTTON_CREATE>(m_btnPlay, hPage, 0, 0, kGeneralPlaces[1].cx, ID_DEMO_PLAY);
    m_btnRefresh.Create(hPage, 0, 0, kAppIconId, ID_DEMO_REFRESH);
    MakeButton<CHECKBOX_CREATE>(m_chkRepeat, hPage, 0, 0, kGeneralPlaces[3].cx, ID_DEMO_REPEAT);
    MakeButton<PUSHBUTTON_CREATE>(m_btnSettings, hPage, 0, 0, kGeneralPlaces[4].cx, ID_DEMO_SETTINGS);
    // Created last, the radio buttons are a group of their own: the first one starts it.
    MakeButton<RADIOBUTTON_CREATE>(m_radSingle, hPage, 0, 0, kGeneralPlaces[5].cx, ID_DEMO_SINGLE,
                                   WS_GROUP | BS_AUTORADIOBUTTON);
    MakeButton<RADIOBUTTON_CREATE>(m_radLoop, hPage, 0, 0, kGeneralPlaces[6].cx, ID_DEMO_LOOP);
    MakeButton<RADIOBUTTON_CREATE>(m_radSequence, hPage, 0, 0, kGeneralPlaces[7].cx, ID_DEMO_SEQUENCE);
    m_radSingle.Check();
    PlaceGeneralPage();
}

// The first page's buttons where kGeneralPlaces has them, at the page's DPI.
void CDemoForm::PlaceGeneralPage()
{
    CVyWnd* const controls[kGeneralCount] = {&m_group,       &m_btnPlay,   &m_btnRefresh, &m_chkRepeat,
                                             &m_btnSettings, &m_radSingle, &m_radLoop,    &m_radSequence};
    HWND hPage = m_pageGeneral;
    for (int i = 0; i < kGeneralCount; ++i) {
        const GeneralPlace& p = kGeneralPlaces[i];
        CVyWnd& ctl = *controls[i];
        if (!ctl.m_hWnd)
            continue;
        const int cx = p.cx ? Px(hPage, p.cx) : ctl.OW();
        const int cy = p.cy ? Px(hPage, p.cy) : ctl.OH();
        ::MoveWindow(ctl, Px(hPage, p.x), Px(hPage, p.y), cx, cy, TRUE);
    }
}

// Where the tabs lie: all of the client area but the margins and the status line below.
RECT CDemoForm::TabsRect()
{
    const int margin = Px(m_hWnd, kMargin);
    RECT rc = {margin, margin, IW() - margin, IH() - Px(m_hWnd, kStatusHeight)};
    return rc;
}

// The tabs' display area, in the form's client coordinates.
RECT CDemoForm::PaneRect()
{
    RECT rc = m_tabs.GetRectIn();
    m_tabs.SendMessageW(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
    ::MapWindowPoints(m_tabs, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void CDemoForm::LayOut()
{
    if (!m_tabs.m_hWnd)
        return;
    const RECT rcTabs = TabsRect();
    ::MoveWindow(m_tabs, rcTabs.left, rcTabs.top, rcTabs.right - rcTabs.left, rcTabs.bottom - rcTabs.top, TRUE);
    PlaceGeneralPage();
    const RECT rc = PaneRect();
    for (int i = 0; i < kPageCount; ++i) {
        if (HWND hPage = PageWindow(i))
            ::MoveWindow(hPage, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
    }
    InvalidateRect(nullptr, TRUE);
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
    m_menuFile.Append(ID_DEMO_TOOLS, static_cast<UINT>(ID_DEMO_TOOLS), MF_STRING);
    m_menuFile.Append(ID_DEMO_FILES, static_cast<UINT>(ID_DEMO_FILES), MF_STRING);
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
        SelectPage(kPageList);
        break;
    case ID_DEMO_GRID:
        SelectPage(kPageGrid);
        break;
    case ID_DEMO_TOOLS:
        SelectPage(kPageTools);
        break;
    case ID_DEMO_FILES:
        SelectPage(kPageFiles);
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

// The window a screenshot shows: the About window or dialog on top, else the form with its page.
HWND CDemoForm::ShotWindow() const
{
    const HWND popups[] = {m_about.m_hWnd, m_dialog.m_hWnd};
    for (HWND hPopup : popups) {
        if (hPopup)
            return hPopup;
    }
    return m_hWnd;
}

LRESULT CDemoForm::OnTimer(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (wParam == kTourTimer) {
        TourStep();
        return 0;
    }
    if (wParam != kShotTimer)
        return 0;
    ::KillTimer(m_hWnd, kShotTimer);
    if (m_nShotStep++ == 0 && (m_bShotDialog || m_bShotTip || m_bShotControls || m_bShotAbout || m_bShotList ||
                               m_bShotGrid || m_nShotSwitchLang >= 0)) {
        if (m_bShotDialog)
            OpenDialog();
        if (m_bShotControls)
            SelectPage(kPageTools);
        if (m_bShotAbout)
            m_about.Open(m_hWnd);
        if (m_bShotGrid)
            SelectPage(kPageGrid);
        if (m_bShotList) {
            SelectPage(kPageList);
            m_listPage.ShowPopupSoon();
        }
        if (m_nShotSwitchLang >= 0)
            SendMessageW(WM_COMMAND, ID_DEMO_LANG_FIRST + m_nShotSwitchLang, 0);
        if (m_bShotTip) {
            RECT rc = m_controls.m_hWnd ? m_controls.GetTipTarget() : m_btnRefresh.GetRectOutToScreen();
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
        ::TextOutW(hdc, Px(m_hWnd, kStatusTextX), IH() - Px(m_hWnd, kStatusTextUp), text, text.GetLength());
        ::SelectObject(hdc, hOld);
    }
    ::EndPaint(m_hWnd, &ps);
}
