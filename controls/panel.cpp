#include "panel.h"
#include "../window/internal/focus.h"
#include "../window/internal/keynav.h"

#include <cwchar>
#include <utility>
#include <vector>

namespace {

// "vy_wc_panel_" and a signed 64-bit decimal, with room to spare.
const int kPanelClassChars = 48;

// The brush's value names the class, so panels of one brush share it; formatted as a pointer-sized
// signed number, which on 32-bit Windows is the handle's plain decimal.
void PanelClassName(HBRUSH hBrush, wchar_t (&szClass)[kPanelClassChars])
{
    if (!hBrush) {
        ::lstrcpynW(szClass, L"vy_wc_panel", kPanelClassChars);
        return;
    }
    long long value = static_cast<long long>(reinterpret_cast<INT_PTR>(hBrush));
    std::swprintf(szClass, kPanelClassChars, L"vy_wc_panel_%lld", value);
}

// The page's first tab stop, or with none the tab stop after the page.
void FocusPage(HWND hPage, HWND hPages)
{
    HWND hFirst = ::GetNextDlgTabItem(hPage, nullptr, FALSE);
    if (hFirst && ::IsChild(hPage, hFirst) && ::IsWindowVisible(hFirst) && ::IsWindowEnabled(hFirst)) {
        FocusControl(hFirst);
        return;
    }
    FocusNextTabStop(::GetAncestor(hPages, GA_ROOT), hPage, false);
}

// A class keeps its background brush for the life of the process: one brush per colour, so that
// every panel of a colour shares one brush and one class.
HBRUSH ColourBrush(COLORREF cr)
{
    static std::vector<std::pair<COLORREF, HBRUSH>> s_brushes;
    for (const auto& known : s_brushes) {
        if (known.first == cr)
            return known.second;
    }
    HBRUSH hBrush = ::CreateSolidBrush(cr);
    if (hBrush)
        s_brushes.push_back(std::make_pair(cr, hBrush));
    return hBrush;
}

}

PANEL_CREATE::PANEL_CREATE() {}
void PANEL_CREATE::Clear() { WND_CREATE::Clear(); }

CVyPanel::CVyPanel() {}
CVyPanel::~CVyPanel() {}

HWND CVyPanel::Create(void* desc)
{
    if (!desc)
        return nullptr;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    wchar_t szClass[kPanelClassChars];
    PanelClassName(pc->hbrBackground, szClass);
    pc->lpszSuperClass = nullptr;
    pc->lpszClassName = szClass;
    return CVyWinControl::Create(desc);
}

// The tab order runs through the panel's top-level window, so a request to move on is answered
// there; focus falling back to the panel from a control hidden inside it goes to the next tab stop.
LRESULT CVyPanel::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NEXTDLGCTL:
        MoveFocusOnRequest(m_hWnd, wParam, lParam);
        return 0;
    case WM_SETFOCUS:
        HandFocusOn(reinterpret_cast<HWND>(wParam), m_hWnd);
        break;
    }
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

HWND CVyPanel::Create(HWND hParent, int x, int y, int cx, int cy, HBRUSH hBrush, DWORD dwStyle)
{
    PANEL_CREATE pc;
    pc.hParent = hParent;
    pc.x = x;
    pc.y = y;
    pc.cx = cx;
    pc.cy = cy;
    pc.hbrBackground = hBrush;
    pc.dwStyle |= dwStyle;
    return Create(&pc);
}

HWND CVyPanel::Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwColor, DWORD dwStyle)
{
    return Create(hParent, x, y, cx, cy, ColourBrush(dwColor), dwStyle);
}

HWND CVyPanel::Create(HWND hParent)
{
    return CreateHidden(hParent);
}

HWND CVyPanel::CreateHidden(HWND hParent)
{
    PANEL_CREATE pc;
    pc.hParent = hParent;
    pc.nCmdShow = SW_HIDE;
    return Create(&pc);
}

CVyMultiPanel::CVyMultiPanel() : m_pCurPanel(nullptr)
{
}

CVyMultiPanel::~CVyMultiPanel() {}

void CVyMultiPanel::Init()
{
    m_pCurPanel = nullptr;
}

HWND CVyMultiPanel::AddPanel(CVyPanel* pPanel)
{
    if (!pPanel || !m_hWnd)
        return nullptr;
    HWND hPage = pPanel->CreateHidden(m_hWnd);
    if (!hPage)
        return nullptr;
    pPanel->SetRectOut(0, 0, IW(), IH(), TRUE);
    return hPage;
}

// A page hidden with the focus would keep it, and typed keys would go into an invisible control: the
// focus waits on this panel and goes on to the first tab stop of the page shown.
void CVyMultiPanel::SelectPanel(CVyPanel* pPanel)
{
    if (!pPanel || pPanel == m_pCurPanel)
        return;
    HWND hFocus = ::GetFocus();
    bool bPageFocused = m_pCurPanel && hFocus && ::IsChild(m_pCurPanel->m_hWnd, hFocus);
    if (bPageFocused)
        ::SetFocus(m_hWnd);
    if (m_pCurPanel) {
        m_pCurPanel->Hide();
        Redraw(nullptr, RDW_INVALIDATE);
    }
    pPanel->SetOW(IW(), TRUE);
    pPanel->Show(SW_SHOW);
    m_pCurPanel = pPanel;
    if (bPageFocused)
        FocusPage(pPanel->m_hWnd, m_hWnd);
}

