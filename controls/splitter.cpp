#include "splitter.h"
#include "internal/ctlhelp.h"

#include <windowsx.h>

namespace {

const int kDefaultThickness = 3;
const int kDefaultMinPane = 12;

bool HasWindow(CVyWnd* pWnd)
{
    return pWnd && pWnd->m_hWnd && ::IsWindow(pWnd->m_hWnd);
}

// The edges a bar moves: left and right for a vertical bar, top and bottom for a horizontal one.
struct Axis {
    int (CVyWnd::*Lead)();
    int (CVyWnd::*Trail)();
    int (CVyWnd::*SetLead)(int, int);
    int (CVyWnd::*SetTrail)(int, int);
    int (CVyWnd::*MoveAlong)(int, int);
};

const Axis kAcross = {&CVyWnd::OL, &CVyWnd::OR, &CVyWnd::SetOL, &CVyWnd::SetOR, &CVyWnd::MoveToWE};
const Axis kDown = {&CVyWnd::OT, &CVyWnd::OB, &CVyWnd::SetOT, &CVyWnd::SetOB, &CVyWnd::MoveToTB};

const Axis& AxisOf(const SPLITTER_CREATE& desc)
{
    return desc.bHorizontal ? kDown : kAcross;
}

// A horizontal bar is one pixel thicker than its thickness.
int BarExtent(const SPLITTER_CREATE& desc)
{
    return desc.bHorizontal ? desc.nThickness + 1 : desc.nThickness;
}

// The bar's leading edge for a wanted one. A pane that would be smaller than its minimum is held at
// exactly the minimum; when the space cannot hold both minima the first pane keeps its own.
int SettleBarEdge(const SPLITTER_CREATE& desc, int nWanted)
{
    const Axis& axis = AxisOf(desc);
    int nFirstLead = (desc.pPane1->*axis.Lead)();
    int nSecondTrail = (desc.pPane2->*axis.Trail)();
    int nExtent = BarExtent(desc);
    int nEdge = nWanted;
    if (nSecondTrail - (nEdge + nExtent) < desc.nMinPane2)
        nEdge = nSecondTrail - desc.nMinPane2 - nExtent;
    if (nEdge - nFirstLead < desc.nMinPane1)
        nEdge = nFirstLead + desc.nMinPane1;
    return nEdge;
}

void Repaint(CVyWnd* pWnd)
{
    pWnd->Redraw(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Recentre(CVyWnd* pPane, CVyWnd* pChild)
{
    if (HasWindow(pChild))
        pPane->CenterChild(pChild->m_hWnd, TRUE);
    Repaint(pPane);
}

// A second pane placed against a bar of another thickness (the default one follows the DPI)
// would lie under the bar: it starts where the bar ends, keeping its far edge.
void ClearOfBar(const SPLITTER_CREATE& desc)
{
    const Axis& axis = AxisOf(desc);
    int nBarEnd = (desc.bHorizontal ? desc.y : desc.x) + BarExtent(desc);
    if ((desc.pPane2->*axis.Lead)() >= nBarEnd)
        return;
    (desc.pPane2->*axis.SetLead)(nBarEnd, TRUE);
    if (desc.bHorizontal)
        Recentre(desc.pPane2, desc.pCenter2);
}

}

SPLITTER_CREATE::SPLITTER_CREATE()
{
    Clear();
}

void SPLITTER_CREATE::Clear()
{
    WND_CREATE::Clear();
    hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    pPane1 = nullptr;
    pPane1b = nullptr;
    pCenter1b = nullptr;
    pPane2 = nullptr;
    pCenter2 = nullptr;
    bHorizontal = 0;
    bDragging = 0;
    nThickness = kDefaultThickness;
    nMinPane1 = kDefaultMinPane;
    nMinPane2 = kDefaultMinPane;
}

CVySplitter::CVySplitter() : m_nGrab(0), m_pPane1c(nullptr)
{
}

CVySplitter::~CVySplitter() {}

HWND CVySplitter::Create(void* desc)
{
    if (!desc)
        return nullptr;
    SPLITTER_CREATE* pc = static_cast<SPLITTER_CREATE*>(desc);
    if (!HasWindow(pc->pPane1) || !HasWindow(pc->pPane2)) {
        pc->Clear();
        return nullptr;
    }
    CVyWnd* pFirst = pc->pPane1;
    pc->lpszSuperClass = nullptr;
    pc->lpszClassName = L"vy_wc_splitter";
    pc->hParent = pFirst->GetParent();
    pc->nThickness = vyctl::ScaledDefault(pc->hParent, pc->nThickness, kDefaultThickness);
    pc->nMinPane1 = vyctl::ScaledDefault(pc->hParent, pc->nMinPane1, kDefaultMinPane);
    pc->nMinPane2 = vyctl::ScaledDefault(pc->hParent, pc->nMinPane2, kDefaultMinPane);
    if (pc->bHorizontal) {
        pc->x = pFirst->OL();
        pc->y = pFirst->OB();
        pc->cx = pFirst->OW();
        pc->cy = BarExtent(*pc);
    } else {
        pc->x = pFirst->OR();
        pc->y = pFirst->OT();
        pc->cx = BarExtent(*pc);
        pc->cy = pFirst->OH() + (HasWindow(pc->pPane1b) ? pc->pPane1b->OH() : 0);
    }
    pc->bDragging = 0;
    m_Desc = *pc;
    HWND hWnd = CVyWinControl::Create(desc);
    pc->Clear();
    if (hWnd)
        ClearOfBar(m_Desc);
    return hWnd;
}

LRESULT CVySplitter::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    UINT uParam = static_cast<UINT>(wParam);
    switch (msg) {
    case WM_SETCURSOR:
        return OnSetCursor(uParam, lParam);
    case WM_LBUTTONDOWN:
        return OnLButtonDown(uParam, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(uParam, lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(uParam, lParam);
    case WM_CAPTURECHANGED:
        return OnCaptureChanged(uParam, lParam);
    }
    return CVyWinControl::WndProc(msg, wParam, lParam);
}

LRESULT CVySplitter::OnSetCursor(UINT, LPARAM)
{
    // The system cursor ids are narrow resource names; as ids they serve the wide call alike.
    SetCursor(reinterpret_cast<wchar_t*>(m_Desc.bHorizontal ? IDC_SIZENS : IDC_SIZEWE));
    return 0;
}

LRESULT CVySplitter::OnLButtonDown(UINT, LPARAM lParam)
{
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::MapWindowPoints(m_hWnd, m_hParent, &pt, 1);
    m_nGrab = m_Desc.bHorizontal ? pt.y - OT() : pt.x - OL();
    SetCapture();
    m_Desc.bDragging = 1;
    return 0;
}

// Mouse messages of the queue get their client coordinates when they are taken from it, after the
// bar's previous move: lParam is where the cursor is relative to the bar as it stands.
LRESULT CVySplitter::OnMouseMove(UINT, LPARAM lParam)
{
    SPLITTER_CREATE& d = m_Desc;
    if (!d.bDragging || !HasWindow(d.pPane1) || !HasWindow(d.pPane2))
        return 0;
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::MapWindowPoints(m_hWnd, m_hParent, &pt, 1);
    int nEdge = SettleBarEdge(d, (d.bHorizontal ? pt.y : pt.x) - m_nGrab);

    const Axis& axis = AxisOf(d);
    (d.pPane1->*axis.SetTrail)(nEdge, TRUE);
    if (!d.bHorizontal && HasWindow(d.pPane1b)) {
        d.pPane1b->SetOR(nEdge, TRUE);
        Recentre(d.pPane1b, d.pCenter1b);
        if (HasWindow(m_pPane1c)) {
            m_pPane1c->SetOR(nEdge, TRUE);
            Repaint(m_pPane1c);
        }
    }
    (this->*axis.MoveAlong)(nEdge, TRUE);
    (d.pPane2->*axis.SetLead)(nEdge + BarExtent(d), TRUE);
    if (d.bHorizontal)
        Recentre(d.pPane2, d.pCenter2);
    return 0;
}

LRESULT CVySplitter::OnLButtonUp(UINT, LPARAM)
{
    if (!m_Desc.bDragging)
        return 0;
    m_Desc.bDragging = 0;
    ::ReleaseCapture();
    return 0;
}

// Whoever took the mouse (a menu, a dialog, another window) ends the drag: no button-up will come.
LRESULT CVySplitter::OnCaptureChanged(UINT, LPARAM)
{
    m_Desc.bDragging = 0;
    return 0;
}
