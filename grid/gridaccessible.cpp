#include "internal/gridacc.h"

#include <new>

using vygridacc::GridAccessible;
using vygridacc::kCellsPerRow;
using vygridacc::kIidAccessible;

namespace {

const wchar_t kTableProp[] = L"vy_grid_accessible";

// What clients were last told of each state record.
struct AccSeen {
    int nCurRow;
    int nCurCol;
    GRID_CELLSPAN sel;
    bool bFocused;
};
AccSeen g_AccSeen[kGridRecords];

bool SameSpan(const GRID_CELLSPAN& a, const GRID_CELLSPAN& b)
{
    return a.nTop == b.nTop && a.nLeft == b.nLeft && a.nBottom == b.nBottom && a.nRight == b.nRight;
}
void Announce(HWND hWnd, DWORD dwEvent, LONG nChild)
{
    ::NotifyWinEvent(dwEvent, hWnd, OBJID_CLIENT, nChild);
}

// The window keeps one reference to its table for as long as it lives.
GridAccessible* TableOf(HWND hWnd)
{
    GridAccessible* pTable = static_cast<GridAccessible*>(::GetPropW(hWnd, kTableProp));
    if (pTable)
        return pTable;
    pTable = new (std::nothrow) GridAccessible(hWnd);
    if (pTable && !::SetPropW(hWnd, kTableProp, pTable)) {
        pTable->Release();
        return nullptr;
    }
    return pTable;
}

// One cell newly selected, or a change of a span of them.
void AnnounceSelection(HWND hWnd, const GRID_CELLSPAN& sel)
{
    if (sel.nTop == sel.nBottom && sel.nLeft == sel.nRight)
        Announce(hWnd, EVENT_OBJECT_SELECTION, GridAccCellId(sel.nTop, sel.nLeft));
    else
        Announce(hWnd, EVENT_OBJECT_SELECTIONWITHIN, CHILDID_SELF);
}

}

LONG GridAccCellId(int nRow, int nCol)
{
    return kGridAccCellBase + nRow * kCellsPerRow + nCol;
}

GRID_CELLSPAN GridAccSelection(const GRID_STATE* st)
{
    if (st->nRows < 1 || st->nCols < 1)
        return { 1, 1, 0, 0 };
    DG_RANGE rg = GridSelection(st);
    return { rg.nTop, rg.nLeft, rg.nBottom, rg.nRight };
}

// The object is handed over marshalled, which needs COM on this thread: a host that never started
// it gets a single-threaded apartment, as a window's thread would have, kept for the thread's life.
LRESULT GridOnGetObject(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return ::DefWindowProcW(hWnd, WM_GETOBJECT, wParam, lParam);
    GridAccessible* pTable = TableOf(hWnd);
    if (!pTable)
        return 0;
    LRESULT lr = ::LresultFromObject(kIidAccessible, wParam, pTable);
    if (static_cast<HRESULT>(lr) != CO_E_NOTINITIALIZED)
        return lr;
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return lr;
    return ::LresultFromObject(kIidAccessible, wParam, pTable);
}

void GridAccDetach(HWND hWnd)
{
    GridAccessible* pTable = static_cast<GridAccessible*>(::RemovePropW(hWnd, kTableProp));
    if (!pTable)
        return;
    pTable->Disconnect();
    pTable->Release();
}

void GridAccReset(const GRID_STATE* st)
{
    AccSeen& seen = g_AccSeen[GridIndexOf(st)];
    seen.nCurRow = st->nCurRow;
    seen.nCurCol = st->nCurCol;
    seen.sel = GridAccSelection(st);
    seen.bFocused = st->bFocused != 0;
}

// Runs after every message, so it costs a comparison until something changed.
void GridAccTrack(HWND hWnd, const GRID_STATE* st)
{
    AccSeen& seen = g_AccSeen[GridIndexOf(st)];
    bool bFocusGained = st->bFocused && !seen.bFocused;
    bool bCurMoved = st->nCurRow != seen.nCurRow || st->nCurCol != seen.nCurCol;
    GRID_CELLSPAN sel = GridAccSelection(st);
    bool bSelChanged = !SameSpan(sel, seen.sel);
    seen.bFocused = st->bFocused != 0;
    if (!bFocusGained && !bCurMoved && !bSelChanged)
        return;
    if (!GridAlive(hWnd, st))
        return;
    GridAccReset(st);
    if ((bFocusGained || bCurMoved) && st->bFocused && st->nRows >= 1)
        Announce(hWnd, EVENT_OBJECT_FOCUS, GridAccCellId(st->nCurRow, st->nCurCol));
    if (bSelChanged)
        AnnounceSelection(hWnd, sel);
}

void GridAccValueChanged(HWND hWnd, int nRow, int nCol)
{
    Announce(hWnd, EVENT_OBJECT_VALUECHANGE, GridAccCellId(nRow, nCol));
}

void GridAccReordered(HWND hWnd)
{
    Announce(hWnd, EVENT_OBJECT_REORDER, CHILDID_SELF);
}
