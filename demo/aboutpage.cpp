#include "aboutpage.h"

#include "demoform.h"

namespace {

const wchar_t kAboutTitle[] = L"About vyclass";
const int kAboutWidth = 420;
const int kAboutHeight = 300;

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
    int x;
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
    RECT rcText = {12, 12, IW() - 12, IH() - 52};
    MakeChild(m_hWnd, L"STATIC", kFallbackText, SS_LEFT, rcText, kFallbackTextId, hFont);
    for (const FallbackButton& b : kFallbackButtons) {
        RECT rc = {b.x, IH() - 40, b.x + 108, IH() - 12};
        CVyString text(g_Lang.Load(b.uCommand, L"String"));
        MakeChild(m_hWnd, L"BUTTON", text, BS_PUSHBUTTON, rc, b.uCommand, hFont);
    }
}

HWND CDemoAbout::Open(HWND hOwner)
{
    if (m_hWnd) return m_hWnd;
    FORM_CREATE fc;
    fc.hParent = hOwner;
    fc.x = 120;
    fc.y = 120;
    fc.cx = kAboutWidth;
    fc.cy = kAboutHeight;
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
