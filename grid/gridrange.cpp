#include "internal/gridstate.h"

namespace {

const COLORREF kSelBk = RGB(204, 228, 247);

int Clamp(int n, int nLow, int nHigh)
{
    return n < nLow ? nLow : n > nHigh ? nHigh : n;
}

int PageRows(const GRID_STATE* st)
{
    int nPage = GridPageRows(st);
    return nPage < 1 ? 1 : nPage;
}

// The range as it was, to tell whether a change is worth announcing.
struct Corners {
    bool bRange;
    int nAnchorRow, nAnchorCol, nEndRow, nEndCol;
};

Corners Snapshot(const GRID_STATE* st)
{
    bool bRange = GridHasRange(st);
    return { bRange, st->nAnchorRow, st->nAnchorCol, st->nEndRow, st->nEndCol };
}

bool Differs(const Corners& a, const Corners& b)
{
    if (a.bRange != b.bRange)
        return true;
    return a.bRange && (a.nAnchorRow != b.nAnchorRow || a.nAnchorCol != b.nAnchorCol ||
                        a.nEndRow != b.nEndRow || a.nEndCol != b.nEndCol);
}

// A range of one cell at the current cell is no range.
void SetRange(GRID_STATE* st, int nAnchorRow, int nAnchorCol, int nEndRow, int nEndCol)
{
    st->nAnchorRow = nAnchorRow;
    st->nAnchorCol = nAnchorCol;
    st->nEndRow = nEndRow;
    st->nEndCol = nEndCol;
    st->nRangeCurRow = st->nCurRow;
    st->nRangeCurCol = st->nCurCol;
    bool bOneCell = nAnchorRow == nEndRow && nAnchorCol == nEndCol;
    st->bRange = !(bOneCell && nAnchorRow == st->nCurRow && nAnchorCol == st->nCurCol);
}

// Repaints and announces a change; false when the host destroyed the grid meanwhile.
bool Changed(HWND hWnd, GRID_STATE* st, const Corners& before)
{
    if (!Differs(before, Snapshot(st)))
        return true;
    GridRefresh(hWnd, st);
    return GridNotifyCur(hWnd, st, DGN_RANGECHANGED);
}

// The end brought into view moves the frame with the cells under it.
void ShowEnd(HWND hWnd, GRID_STATE* st)
{
    GridFrameOff(hWnd, st);
    GridScrollIntoViewV(hWnd, st, st->nEndRow, st->nEndCol);
    GridScrollIntoViewH(hWnd, st, st->nEndRow, st->nEndCol);
    GridFrameOn(hWnd, st);
}

// Where a shifted key takes the range's end; false for a key that does not extend.
bool MovedEnd(const GRID_STATE* st, WPARAM wParam, int* pRow, int* pCol)
{
    int nRow = st->nEndRow;
    int nCol = st->nEndCol;
    int nFirst = GridNextCol(st, 0);
    int nLast = GridPrevCol(st, st->nCols + 1);
    switch (wParam) {
    case VK_UP: nRow -= 1; break;
    case VK_DOWN: nRow += 1; break;
    case VK_PRIOR: nRow -= PageRows(st); break;
    case VK_NEXT: nRow += PageRows(st); break;
    case VK_LEFT: nCol = GridPrevCol(st, nCol) ? GridPrevCol(st, nCol) : nCol; break;
    case VK_RIGHT: nCol = GridNextCol(st, nCol) ? GridNextCol(st, nCol) : nCol; break;
    case VK_HOME:
        nCol = nFirst ? nFirst : nCol;
        nRow = GridKeyHeld(VK_CONTROL) ? 1 : nRow;
        break;
    case VK_END:
        nCol = nLast ? nLast : nCol;
        nRow = GridKeyHeld(VK_CONTROL) ? st->nRows : nRow;
        break;
    default:
        return false;
    }
    *pRow = Clamp(nRow, 1, st->nRows);
    *pCol = Clamp(nCol, 1, st->nCols);
    return true;
}

bool ExtendTo(HWND hWnd, GRID_STATE* st, int nRow, int nCol)
{
    Corners before = Snapshot(st);
    if (!before.bRange)
        SetRange(st, st->nCurRow, st->nCurCol, nRow, nCol);
    else
        SetRange(st, st->nAnchorRow, st->nAnchorCol, nRow, nCol);
    ShowEnd(hWnd, st);
    return Changed(hWnd, st, before);
}

bool SelectAll(HWND hWnd, GRID_STATE* st)
{
    if (st->nRows < 1)
        return true;
    Corners before = Snapshot(st);
    SetRange(st, 1, 1, st->nRows, st->nCols);
    return Changed(hWnd, st, before);
}

LRESULT GetSelRange(const GRID_STATE* st, LPARAM lParam)
{
    DG_RANGE* pRange = reinterpret_cast<DG_RANGE*>(lParam);
    if (!pRange)
        return -1;
    *pRange = GridSelection(st);
    return 0;
}

// The corners are cut to the grid; the current cell stays where it is.
LRESULT SetSelRange(HWND hWnd, GRID_STATE* st, LPARAM lParam)
{
    const DG_RANGE* pRange = reinterpret_cast<const DG_RANGE*>(lParam);
    if (!pRange || st->nRows < 1)
        return -1;
    SetRange(st, Clamp(pRange->nTop, 1, st->nRows), Clamp(pRange->nLeft, 1, st->nCols),
             Clamp(pRange->nBottom, 1, st->nRows), Clamp(pRange->nRight, 1, st->nCols));
    GridRefresh(hWnd, st);
    return 0;
}

}

bool GridKeyHeld(int vk)
{
    return (::GetKeyState(vk) & 0x8000) != 0;
}

void GridInitRange(GRID_STATE* st)
{
    st->bRange = 0;
    st->nAnchorRow = st->nAnchorCol = st->nEndRow = st->nEndCol = 1;
    st->nRangeCurRow = st->nRangeCurCol = 0;
    st->crSelBk = kSelBk;
    st->bSelDragging = 0;
    st->dwLastClick = 0;
    st->nLastClickRow = st->nLastClickCol = 0;
}

bool GridHasRange(const GRID_STATE* st)
{
    return st->bRange && st->nRangeCurRow == st->nCurRow && st->nRangeCurCol == st->nCurCol &&
           st->nRows >= 1;
}

// Cut to the grid's size, which may have shrunk since the range was made.
DG_RANGE GridSelection(const GRID_STATE* st)
{
    if (!GridHasRange(st))
        return { st->nCurRow, st->nCurCol, st->nCurRow, st->nCurCol };
    int nTop = st->nAnchorRow < st->nEndRow ? st->nAnchorRow : st->nEndRow;
    int nBottom = st->nAnchorRow < st->nEndRow ? st->nEndRow : st->nAnchorRow;
    int nLeft = st->nAnchorCol < st->nEndCol ? st->nAnchorCol : st->nEndCol;
    int nRight = st->nAnchorCol < st->nEndCol ? st->nEndCol : st->nAnchorCol;
    return { Clamp(nTop, 1, st->nRows), Clamp(nLeft, 1, st->nCols), Clamp(nBottom, 1, st->nRows),
             Clamp(nRight, 1, st->nCols) };
}

bool GridCellInSelection(const GRID_STATE* st, int nRow, int nCol)
{
    DG_RANGE rg = GridSelection(st);
    return nRow >= rg.nTop && nRow <= rg.nBottom && nCol >= rg.nLeft && nCol <= rg.nRight;
}

bool GridCollapseRange(HWND hWnd, GRID_STATE* st, bool bAnnounce)
{
    bool bHad = GridHasRange(st);
    st->bRange = 0;
    if (!bHad)
        return true;
    GridRefresh(hWnd, st);
    return !bAnnounce || GridNotifyCur(hWnd, st, DGN_RANGECHANGED);
}

// Shift with a moving key extends the range, Ctrl+A selects every cell; an edit in progress is
// stored first. True when the key was taken.
bool GridRangeKey(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    if (wParam == 'A' && GridKeyHeld(VK_CONTROL) && !GridKeyHeld(VK_MENU)) {
        if (GridCommitIfEditing(hWnd, st))
            SelectAll(hWnd, st);
        return true;
    }
    int nRow, nCol;
    if (!GridKeyHeld(VK_SHIFT) || st->nRows < 1)
        return false;
    if (!GridHasRange(st)) {
        st->nEndRow = st->nCurRow;
        st->nEndCol = st->nCurCol;
    }
    if (!MovedEnd(st, wParam, &nRow, &nCol))
        return false;
    if (GridCommitIfEditing(hWnd, st))
        ExtendTo(hWnd, st, nRow, nCol);
    return true;
}

// A click on a column title selects the column, on a row title the row, on the corner every cell,
// announcing nothing, as a click on a title never has; Shift+click extends to the cell; a plain
// click on a cell collapses the range and starts a drag. False when the grid is gone.
bool GridRangeClick(HWND hWnd, GRID_STATE* st, int nRow, int nCol, bool bExtend)
{
    if (st->bDragging || st->nRows < 1 || nRow < 0 || nCol < 0)
        return true;
    if (nRow == 0 || nCol == 0) {
        SetRange(st, nRow ? nRow : 1, nCol ? nCol : 1, nRow ? nRow : st->nRows, nCol ? nCol : st->nCols);
        GridRefresh(hWnd, st);
        return true;
    }
    if (bExtend)
        return ExtendTo(hWnd, st, nRow, nCol);
    if (!GridCollapseRange(hWnd, st, true))
        return false;
    st->bSelDragging = 1;
    ::SetCapture(hWnd);
    return true;
}

// The button held down over another cell drags the range's end there.
void GridRangeDrag(HWND hWnd, GRID_STATE* st, int x, int y)
{
    int nRow = GridRowAt(st, y);
    int nCol = GridColAt(st, x);
    if (nRow < 1 || nCol < 1 || st->nRows < 1)
        return;
    nRow = Clamp(nRow, 1, st->nRows);
    if (GridHasRange(st) && nRow == st->nEndRow && nCol == st->nEndCol)
        return;
    if (!GridHasRange(st) && nRow == st->nCurRow && nCol == st->nCurCol)
        return;
    ExtendTo(hWnd, st, nRow, nCol);
}

void GridRangeDragEnd(HWND hWnd, GRID_STATE* st)
{
    st->bSelDragging = 0;
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
}

LRESULT GridRangeMessage(HWND hWnd, GRID_STATE* st, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case DGM_GETSELRANGE: return GetSelRange(st, lParam);
    case DGM_SETSELRANGE: return SetSelRange(hWnd, st, lParam);
    case DGM_SETSELBKCOLOR:
        st->crSelBk = static_cast<COLORREF>(wParam);
        GridInvalidate(hWnd, FALSE);
        return 0;
    }
    return 0;
}
