#include "aboutpage.h"

#include "demoform.h"
#include "pagehost.h"

namespace {

const wchar_t kAboutTitle[] = L"About vyclass";
// The layout's figures, for 96 DPI.
const int kAboutWidth = 420;
const int kAboutHeight = 300;
const int kAboutMargin = 12;
const int kButtonWidth = 108;
const int kButtonHeight = 28;

// Long enough for a local page to load; Wine without a rendering engine never completes one.
const DWORD kRenderWaitMs = 1500;

const UINT kFallbackTextId = 100;

const wchar_t kFallbackText[] =
    L"vyclass demo\r\n\r\n"
    L"A C++ class library for Windows desktop programs, shipped as one DLL.\r\n\r\n"
    L"This platform cannot render the About page in the embedded browser, so its text is shown "
    L"plainly. The buttons below do what the page's links do.";

struct FallbackButton {
    UINT uCommand;      // also the id of its text
    int x;              // for 96 DPI
};

const FallbackButton kFallbackButtons[] = {{ID_DEMO_SETTINGS, 12}, {ID_DEMO_CLOSE_ABOUT, 130}};

HWND MakeChild(HWND hParent, const wchar_t* pszClass, const wchar_t* pszText, DWORD dwStyle, const RECT& rc,
               UINT uId, HFONT hFont)
{
    HWND hWnd = ::CreateWindowExW(0, pszClass, pszText, WS_CHILD | WS_VISIBLE | dwStyle, rc.left, rc.top,
                                  rc.right - rc.left, rc.bottom - rc.top, hParent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(uId)), nullptr, nullptr);
    if (hWnd) ::SendMessageW(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    return hWnd;
}

}

LRESULT CDemoAboutPage::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_APP) {
        ::PostMessageW(m_hCommandTarget, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(wParam), 1), 0);
        return 0;
    }
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        ::PostMessageW(m_hWnd, WM_APP, LOWORD(wParam), 0);
        return 0;
    }
    return CVyWebBrowser::WndProc(msg, wParam, lParam);
}

bool CDemoAboutPage::ShowPage()
{
    if (!EmbedBrowser(nullptr)) return false;
    wchar_t szExe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, szExe, MAX_PATH);
    CVyString url = CVyString(L"res://") + szExe + L"/about.htm";
    if (DisplayHTMLPage(url) && WaitOnReadyComplete(kRenderWaitMs) == 0) return true;
    UnEmbedBrowser(nullptr);
    return false;
}

void CDemoAboutPage::ShowFallback(HFONT hFont)
{
    const int margin = Px(m_hWnd, kAboutMargin);
    const int yButtons = IH() - margin - Px(m_hWnd, kButtonHeight);
    RECT rcText = {margin, margin, IW() - margin, yButtons - margin};
    MakeChild(m_hWnd, L"STATIC", kFallbackText, SS_LEFT, rcText, kFallbackTextId, hFont);
    for (const FallbackButton& b : kFallbackButtons) {
        const int x = Px(m_hWnd, b.x);
        RECT rc = {x, yButtons, x + Px(m_hWnd, kButtonWidth), IH() - margin};
        CVyString text(g_Lang.Load(b.uCommand, L"String"));
        MakeChild(m_hWnd, L"BUTTON", text, BS_PUSHBUTTON, rc, b.uCommand, hFont);
    }
}

HWND CDemoAbout::Open(HWND hOwner)
{
    if (m_hWnd) return m_hWnd;
    FORM_CREATE fc;
    fc.hParent = hOwner;
    fc.x = Px(hOwner, 120);
    fc.y = Px(hOwner, 120);
    fc.cx = Px(hOwner, kAboutWidth);
    fc.cy = Px(hOwner, kAboutHeight);
    KeepOnWorkArea(fc);
    fc.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    fc.lpszText = kAboutTitle;
    if (!Create(&fc)) return nullptr;
    m_page.m_hCommandTarget = hOwner;
    m_page.Create(m_hWnd, 0, 0, IW(), IH(), ::GetSysColorBrush(COLOR_BTNFACE), 0);
    m_bRendered = m_page.ShowPage();
    if (!m_bRendered) m_page.ShowFallback(m_hFont);
    return m_hWnd;
}

// The browser is unembedded while its window still exists.
LRESULT CDemoAbout::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY && m_bRendered) {
        m_page.UnEmbedBrowser(nullptr);
        m_bRendered = false;
    }
    return CVyForm::WndProc(msg, wParam, lParam);
}
