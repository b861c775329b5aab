/*
 * Builds controls on the system STATIC class: text painted transparently in a chosen colour, an
 * icon, and a clickable link. The positional Create overloads fill a descriptor and end in the
 * descriptor form of CVyStatic, which completes style and size and hands it to CVyWinControl.
 * Afterwards messages drive the work: each WndProc takes out the few it handles and passes the
 * rest to its base. Colour, auto-size flag and address are members read when a message arrives, so
 * they can be stored before the window exists.
 */
#include "static.h"
#include "internal/ctlhelp.h"
#include "../system/internal/langtext.h"
#include "../core/vyfunc.h"

namespace {

const int kDefaultIconSize = 16;
const int kUrlChars = 1024;
const COLORREF kLinkColor = 0xFF0000;   // pure blue as a COLORREF

int IconSizeOrDefault(HWND hRef, int size)
{
    // Only 0 asks for the default, 16 scaled for hRef; any other size is used as given, unscaled.
    return size == 0 ? vyctl::Scaled(hRef, kDefaultIconSize) : size;
}

}

STATIC_CREATE::STATIC_CREATE() : bAutoSize(0) {}
void STATIC_CREATE::Clear() { WND_CREATE::Clear(); }
ICONSTATIC_CREATE::ICONSTATIC_CREATE() {}
void ICONSTATIC_CREATE::Clear() { WND_CREATE::Clear(); }
LINKSTATIC_CREATE::LINKSTATIC_CREATE() {}
void LINKSTATIC_CREATE::Clear() { WND_CREATE::Clear(); }

CVyStatic::CVyStatic()
    : m_bAutoSize(0), m_crText(0)
{
}

CVyStatic::~CVyStatic() {}

HWND CVyStatic::Create(void* desc)
{
    if (!desc)
        return nullptr;
    STATIC_CREATE* pc = static_cast<STATIC_CREATE*>(desc);
    pc->lpszSuperClass = L"STATIC";
    if (!pc->lpszClassName)
        pc->lpszClassName = L"vy_wc_static";
    // Without it the control is transparent to the mouse, and a link could not be clicked.
    pc->dwStyle |= SS_NOTIFY;
    // A zero width or height is filled from the text measured in the parent, each on its own: cx 0
    // with cy 40 gets the text's width and keeps 40.
    if (pc->cx == 0 || pc->cy == 0) {
        vyctl::ParentMetrics m = vyctl::MeasureInParent(pc->hParent, pc->lpszText);
        if (pc->cx == 0)
            pc->cx = m.cxText;
        if (pc->cy == 0)
            pc->cy = m.cyFont;
    }
    m_bAutoSize = pc->bAutoSize;
    return CVyWinControl::Create(desc);
}

LRESULT CVyStatic::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT:
        return OnSetText(static_cast<UINT>(wParam), lParam);
    case WM_CTLCOLORSTATIC:
        return OnCtlColor(static_cast<UINT>(wParam), lParam);
    }
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

HWND CVyStatic::Create(HWND hParent, int x, int y, const wchar_t* text, DWORD dwStyle)
{
    STATIC_CREATE sc;
    vyctl::Place(sc, hParent, x, y, text);
    sc.dwStyle |= dwStyle;
    sc.bAutoSize = 1;
    return Create(&sc);
}

HWND CVyStatic::Create(HWND hParent, int x, int y, UINT uTextId, DWORD dwStyle)
{
    return Create(hParent, x, y, static_cast<const wchar_t*>(vylang::Text(uTextId)), dwStyle);
}

HWND CVyStatic::Create(HWND hParent, int x, int y, int cx, const wchar_t* text, DWORD dwStyle)
{
    // Also keeps the division below away from zero.
    if (cx <= 0)
        return nullptr;
    vyctl::ParentMetrics m = vyctl::MeasureInParent(hParent, text);
    STATIC_CREATE sc;
    vyctl::Place(sc, hParent, x, y, text);
    sc.cx = cx;
    // One line's height for each full width in the text, plus one: text 250 wide in cx 100 gives
    // 250 / 100 + 1 = 3 lines, 48 high with a font height of 16. bAutoSize stays 0, so a later
    // text does not change the size.
    sc.cy = m.cyFont * (m.cxText / cx + 1);
    sc.dwStyle |= dwStyle;
    return Create(&sc);
}

HWND CVyStatic::Create(HWND hParent, int x, int y, int cx, UINT uTextId, DWORD dwStyle)
{
    return Create(hParent, x, y, cx, static_cast<const wchar_t*>(vylang::Text(uTextId)), dwStyle);
}

void CVyStatic::SetTextColor(COLORREF cr)
{
    m_crText = cr;
    if (m_hWnd)
        InvalidateRect(nullptr, TRUE);
}

// Measured on a context of the control taken for this alone: m_dcPaint holds either nothing or
// the context of the last colour message, which is gone by now.
LRESULT CVyStatic::OnSetText(UINT wParam, LPARAM lParam)
{
    if (m_bAutoSize && m_hWnd) {
        SIZE size = vyctl::MeasureInWindow(m_hWnd, reinterpret_cast<const wchar_t*>(lParam));
        SetOW(size.cx, TRUE);
        SetOH(size.cy, TRUE);
    }
    LRESULT lr = DefWndProc(WM_SETTEXT, wParam, lParam);
    // The text has no background of its own, so the old letters would stay visible unless what
    // lies under them is painted again.
    vyctl::RepaintUnder(m_hWnd);
    return lr;
}

LRESULT CVyStatic::OnCtlColor(UINT wParam, LPARAM lParam)
{
    if (!m_hWnd || reinterpret_cast<HWND>(lParam) != m_hWnd)
        return 0;
    m_dcPaint = reinterpret_cast<HDC>(static_cast<UINT_PTR>(wParam));
    m_dcPaint.SetTextColor(m_crText);
    m_dcPaint.SetBkMode(TRANSPARENT);
    // The hollow brush leaves the parent's pixels in place, and as a stock object it needs no
    // deletion.
    return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
}

CVyIconStatic::CVyIconStatic() {}
CVyIconStatic::~CVyIconStatic() {}

LRESULT CVyIconStatic::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A static does not destroy its image: the icon it loaded goes with the window.
    if (msg == WM_DESTROY)
        vyctl::ReleaseOwnIcon(m_hWnd, STM_GETIMAGE);
    return CVyStatic::WndProc(msg, wParam, lParam);
}

HWND CVyIconStatic::Create(HWND hParent, UINT uIconId, int x, int y, int cx, int cy)
{
    ICONSTATIC_CREATE ic;
    vyctl::Place(ic, hParent, x, y, nullptr);
    ic.cx = IconSizeOrDefault(hParent, cx);
    ic.cy = IconSizeOrDefault(hParent, cy);
    ic.dwStyle |= SS_ICON;
    HWND hWnd = CVyStatic::Create(&ic);
    if (!hWnd)
        return nullptr;
    // The original sizes go in, so 0 is resolved again, now against the new window. The result is
    // not checked: the static is returned even if no icon was found.
    SetIcon(uIconId, cx, cy);
    return hWnd;
}

int CVyIconStatic::SetIcon(UINT uIconId, int cx, int cy)
{
    HICON hIcon = LoadIconW(uIconId, IconSizeOrDefault(m_hWnd, cx), IconSizeOrDefault(m_hWnd, cy),
                            LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS);
    if (!hIcon)
        return 0;
    // With no window to own it, the icon is released at once; the 1 still tells that it could be
    // loaded.
    if (!m_hWnd) {
        ::DestroyIcon(hIcon);
        return 1;
    }
    vyctl::ShowOwnIcon(m_hWnd, hIcon, STM_SETIMAGE);
    return 1;
}

CVyLinkStatic::CVyLinkStatic() {}
CVyLinkStatic::~CVyLinkStatic() {}

LRESULT CVyLinkStatic::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETCURSOR:
        return OnSetCursor(static_cast<UINT>(wParam), lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(static_cast<UINT>(wParam), lParam);
    }
    return CVyStatic::WndProc(msg, wParam, lParam);
}

HWND CVyLinkStatic::Create(HWND hParent, int x, int y, int cx, const wchar_t* pszUrl,
                           const wchar_t* text, int bAutoSize)
{
    LINKSTATIC_CREATE lc;
    vyctl::Place(lc, hParent, x, y, text ? text : pszUrl);
    lc.cx = cx;
    lc.bAutoSize = bAutoSize;
    m_strUrl = pszUrl ? pszUrl : L"";
    // The window makes its own font from this face, so the underline stays.
    CVyFont font;
    font.CreateHyperLink();
    lc.hFont = font;
    // Set before creation so that the first paint already uses the link colour.
    SetTextColor(kLinkColor);
    return CVyStatic::Create(&lc);
}

HWND CVyLinkStatic::Create(HWND hParent, int x, int y, int cx, UINT uUrlId, UINT uTextId,
                           int bAutoSize)
{
    CVyString strUrl;
    strUrl.Load(uUrlId, kUrlChars);
    CVyString strText = vylang::Text(uTextId);
    return Create(hParent, x, y, cx, strUrl, strText, bAutoSize);
}

void CVyLinkStatic::SetUrl(const wchar_t* pszUrl)
{
    // Changes only the target of the next click; the text shown stays as it was.
    m_strUrl = pszUrl ? pszUrl : L"";
}

LRESULT CVyLinkStatic::OnSetCursor(UINT, LPARAM)
{
    SetCursor(reinterpret_cast<wchar_t*>(IDC_HAND));
    return 0;
}

LRESULT CVyLinkStatic::OnLButtonUp(UINT, LPARAM)
{
    vy_OpenWebPage(m_strUrl);
    return 0;
}
