#include "controls/panel.h"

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
        return NULL;
    WND_CREATE* pc = static_cast<WND_CREATE*>(desc);
    wchar_t szClass[kPanelClassChars];
    PanelClassName(pc->hbrBackground, szClass);
    pc->lpszSuperClass = NULL;
    pc->lpszClassName = szClass;
    return CVyWinControl::Create(desc);
}

LRESULT CVyPanel::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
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
    PANEL_CREATE pc;
    pc.hParent = hParent;
    pc.nCmdShow = SW_HIDE;
    return Create(&pc);
}

CVyMultiPanel::CVyMultiPanel()
    : m_pCurPanel(NULL)
{
}

CVyMultiPanel::~CVyMultiPanel() {}

void CVyMultiPanel::Init()
{
    m_pCurPanel = NULL;
}

HWND CVyMultiPanel::AddPanel(CVyPanel* pPanel)
{
    if (!pPanel || !m_hWnd)
        return NULL;
    HWND hPage = pPanel->Create(m_hWnd);
    if (!hPage)
        return NULL;
    pPanel->SetRectOut(0, 0, IW(), IH(), TRUE);
    return hPage;
}

void CVyMultiPanel::SelectPanel(CVyPanel* pPanel)
{
    if (!pPanel || pPanel == m_pCurPanel)
        return;
    if (m_pCurPanel) {
        m_pCurPanel->Hide();
        Redraw(NULL, RDW_INVALIDATE);
    }
    pPanel->SetOW(IW(), TRUE);
    pPanel->Show(SW_SHOW);
    m_pCurPanel = pPanel;
}
