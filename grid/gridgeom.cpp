#include "grid/gridstate.h"

#include <climits>

namespace {

int ColWidth(const GRID_STATE* st, int nCol)
{
    return nCol >= 0 && nCol <= kGridMaxCols ? st->cxCol[nCol] : 0;
}

int ClampToInt(long long n)
{
    return n > INT_MAX / 2 ? INT_MAX / 2 : n < INT_MIN / 2 ? INT_MIN / 2 : static_cast<int>(n);
}

// Shown columns among 1 to nCol.
int ShownUpTo(const GRID_STATE* st, int nCol)
{
    int n = 0;
    for (int c = 1; c <= nCol && c <= kGridMaxCols; ++c)
        n += st->cxCol[c] != 0;
    return n;
}

// Scroll position n stands for the n-th shown column.
int ColForPos(const GRID_STATE* st, int nPos)
{
    int n = 0;
    for (int c = 1; c <= st->nCols && c <= kGridMaxCols; ++c) {
        if (st->cxCol[c] && ++n == nPos)
            return c;
    }
    return nPos - 1 < 1 ? 1 : nPos - 1;
}

// The bar is shown or hidden only on a change: each change resizes the client area.
void ShowBar(HWND hWnd, int nBar, bool bShow)
{
    DWORD dwBit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool bShown = (::GetWindowLongPtrW(hWnd, GWL_STYLE) & dwBit) != 0;
    if (bShown != bShow)
        ::ShowScrollBar(hWnd, nBar, bShow);
}

// A change redraws the bar at once, which costs more than a whole cell write: only changes are made.
void SetBarRange(HWND hWnd, int nBar, int nMin, int nMax)
{
    int nOldMin = 0, nOldMax = 0;
    ::GetScrollRange(hWnd, nBar, &nOldMin, &nOldMax);
    if (nOldMin != nMin || nOldMax != nMax)
        ::SetScrollRange(hWnd, nBar, nMin, nMax, TRUE);
}

void SetBarPos(HWND hWnd, int nBar, int nPos)
{
    if (::GetScrollPos(hWnd, nBar) != nPos)
        ::SetScrollPos(hWnd, nBar, nPos, TRUE);
}

void InvalidateBottomBand(HWND hWnd, GRID_STATE* st)
{
    RECT rc = { 0, st->cyClient - GridRowHeight(st), st->cxClient, st->cyClient };
    ::InvalidateRect(hWnd, &rc, TRUE);
}

}

int GridRowHeight(const GRID_STATE* st)
{
    return st->cyRow < 1 ? 1 : st->cyRow;
}

int GridRowAt(const GRID_STATE* st, int y)
{
    if (y <= st->cyTitle)
        return -1;
    if (y <= st->cyTitle + st->cyHeader)
        return 0;
    int nRow = (y - st->cyTitle - st->cyHeader) / GridRowHeight(st) + st->nTopRow;
    return nRow > st->nRows ? -1 : nRow;
}

// A column covers its right edge but not its left; hidden columns take no room.
int GridColAt(const GRID_STATE* st, int x)
{
    if (x <= st->cxCol[0])
        return 0;
    int d = x - st->cxCol[0];
    int c = st->nLeftCol;
    while (d > 0 && c <= st->nCols) {
        d -= ColWidth(st, c);
        ++c;
    }
    if (d <= 0)
        return c - 1;
    return st->bFillLast ? st->nCols : -1;
}

int GridNextCol(const GRID_STATE* st, int nCol)
{
    for (int c = nCol < 0 ? 1 : nCol + 1; c <= st->nCols && c <= kGridMaxCols; ++c) {
        if (st->cxCol[c])
            return c;
    }
    return 0;
}

int GridPrevCol(const GRID_STATE* st, int nCol)
{
    for (int c = nCol > st->nCols ? st->nCols : nCol - 1; c >= 1; --c) {
        if (ColWidth(st, c))
            return c;
    }
    return 0;
}

int GridPageRows(const GRID_STATE* st)
{
    return (st->cyClient - st->cyHeader - st->cyTitle) / GridRowHeight(st);
}

// The header row's cells lie in the header band; rows above the top row take the top row's place.
RECT GridCellRect(const GRID_STATE* st, int nRow, int nCol)
{
    RECT rc;
    long long left = st->cxCol[0];
    for (int c = st->nLeftCol; c < nCol && c <= kGridMaxCols; ++c)
        left += ColWidth(st, c);
    rc.left = ClampToInt(left);
    rc.right = ClampToInt(left + ColWidth(st, nCol));
    if (st->bFillLast && !GridNextCol(st, nCol) && st->cxClient - rc.left > ColWidth(st, nCol))
        rc.right = st->cxClient;
    if (nRow == 0) {
        rc.top = st->cyTitle;
        rc.bottom = st->cyTitle + st->cyHeader;
        return rc;
    }
    long long top = st->cyTitle + st->cyHeader;
    if (nRow > st->nTopRow)
        top += static_cast<long long>(nRow - st->nTopRow) * st->cyRow;
    rc.top = ClampToInt(top);
    rc.bottom = ClampToInt(top + st->cyRow);
    return rc;
}

bool GridCellShown(const GRID_STATE* st, int nRow, int nCol)
{
    if ((nRow >= 1 && nRow < st->nTopRow) || (nCol >= 1 && nCol < st->nLeftCol))
        return false;
    RECT rc = GridCellRect(st, nRow, nCol);
    return rc.top < st->cyClient && rc.left < st->cxClient && rc.left < rc.right;
}

void GridUpdateHScroll(HWND hWnd, GRID_STATE* st)
{
    long long room = st->cxClient - st->cxCol[0];
    for (int c = 1; c <= st->nCols && c <= kGridMaxCols; ++c)
        room -= st->cxCol[c];
    st->bHScroll = room < 0;
    ShowBar(hWnd, SB_HORZ, st->bHScroll);
    if (st->bHScroll)
        SetBarRange(hWnd, SB_HORZ, 1, ShownUpTo(st, st->nCols));
    SetBarPos(hWnd, SB_HORZ, ShownUpTo(st, st->nLeftCol));
}

void GridUpdateVScroll(HWND hWnd, GRID_STATE* st)
{
    long long room = static_cast<long long>(st->cyClient) - st->cyTitle - st->cyHeader -
                     static_cast<long long>(st->nRows) * st->cyRow;
    st->bVScroll = room < 0;
    ShowBar(hWnd, SB_VERT, st->bVScroll);
    if (st->bVScroll)
        SetBarRange(hWnd, SB_VERT, 1, st->nRows - GridPageRows(st) + 1);
    SetBarPos(hWnd, SB_VERT, st->nTopRow);
}

// A row below the view comes to the bottom edge, a row above it becomes the top row.
void GridScrollIntoViewV(HWND hWnd, GRID_STATE* st, int nRow, int nCol)
{
    RECT rc = GridCellRect(st, nRow, nCol);
    int cyRoom = st->cyClient - st->cyTitle - st->cyHeader;
    if (rc.bottom > st->cyClient && st->cyRow < cyRoom) {
        while (rc.bottom > st->cyClient && st->nTopRow < nRow) {
            ++st->nTopRow;
            if (nRow == st->nRows)
                InvalidateBottomBand(hWnd, st);
            else
                GridInvalidate(hWnd, FALSE);
            rc = GridCellRect(st, nRow, nCol);
        }
    } else if (st->cyRow >= cyRoom) {
        ++st->nTopRow;
    }
    while (nRow < st->nTopRow) {
        --st->nTopRow;
        GridInvalidate(hWnd, FALSE);
    }
    SetBarPos(hWnd, SB_VERT, st->nTopRow);
}

void GridScrollIntoViewH(HWND hWnd, GRID_STATE* st, int nRow, int nCol)
{
    RECT rc = GridCellRect(st, nRow, nCol);
    while (rc.right > st->cxClient && rc.left != st->cxCol[0] && st->nLeftCol < nCol) {
        ++st->nLeftCol;
        GridInvalidate(hWnd, FALSE);
        rc = GridCellRect(st, nRow, nCol);
    }
    while (nCol < st->nLeftCol && st->nLeftCol >= 2) {
        --st->nLeftCol;
        GridInvalidate(hWnd, FALSE);
    }
    SetBarPos(hWnd, SB_HORZ, ShownUpTo(st, st->nLeftCol));
}

void GridScrollCurIntoView(HWND hWnd, GRID_STATE* st)
{
    GridScrollIntoViewV(hWnd, st, st->nCurRow, st->nCurCol);
    GridScrollIntoViewH(hWnd, st, st->nCurRow, st->nCurCol);
}

void GridInvalidate(HWND hWnd, BOOL bErase)
{
    ::InvalidateRect(hWnd, nullptr, bErase);
}

LRESULT GridOnVScroll(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    ::SetFocus(hWnd);
    int nMin = 0, nMax = 0;
    ::GetScrollRange(hWnd, SB_VERT, &nMin, &nMax);
    int nPos = ::GetScrollPos(hWnd, SB_VERT);
    int nPage = GridPageRows(st);
    bool bMoved = true;
    switch (LOWORD(wParam)) {
    case SB_THUMBPOSITION: nPos = HIWORD(wParam); break;
    case SB_LINEDOWN: nPos = nPos + 1 > nMax ? nMax : nPos + 1; break;
    case SB_PAGEDOWN: nPos = nPos + nPage > nMax ? nMax : nPos + nPage; break;
    case SB_LINEUP: nPos = nPos - 1 < 1 ? 1 : nPos - 1; break;
    case SB_PAGEUP: nPos = nPos - nPage < 1 ? 1 : nPos - nPage; break;
    default: bMoved = false; break;
    }
    if (bMoved) {
        st->nTopRow = nPos;
        SetBarPos(hWnd, SB_VERT, nPos);
        if (LOWORD(wParam) != SB_THUMBPOSITION)
            GridScrollIntoViewV(hWnd, st, st->nTopRow, st->nLeftCol);
        if (st->nTopRow == nMax)
            InvalidateBottomBand(hWnd, st);
        else
            GridInvalidate(hWnd, FALSE);
    }
    GridRefresh(hWnd, st);
    return 0;
}

// A page moves by one column, like a line.
LRESULT GridOnHScroll(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    ::SetFocus(hWnd);
    int nPos = ::GetScrollPos(hWnd, SB_HORZ);
    switch (LOWORD(wParam)) {
    case SB_LINERIGHT:
    case SB_PAGERIGHT: nPos += 1; break;
    case SB_LINELEFT:
    case SB_PAGELEFT: nPos -= 1; break;
    case SB_THUMBPOSITION: nPos = HIWORD(wParam); break;
    default:
        GridRefresh(hWnd, st);
        return 0;
    }
    ::SetScrollPos(hWnd, SB_HORZ, nPos, FALSE);
    st->nLeftCol = ColForPos(st, ::GetScrollPos(hWnd, SB_HORZ));
    SetBarPos(hWnd, SB_HORZ, ShownUpTo(st, st->nLeftCol));
    GridRefresh(hWnd, st);
    return 0;
}

// The guard is dropped once the move returns, also when the move changed nothing and so sent
// no size message to clear it.
LRESULT GridOnSize(HWND hWnd, GRID_STATE* st, LPARAM lParam)
{
    if (st->bInSize) {
        st->bInSize = 0;
        return 0;
    }
    GridUpdateHScroll(hWnd, st);
    GridUpdateVScroll(hWnd, st);
    if (!st->bFitHeight || !st->bVScroll)
        return 0;

    int cx = LOWORD(lParam);
    int cy = HIWORD(lParam);
    int cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
    int cyRoom = cy - st->cyHeader - st->cyTitle - (st->bHScroll ? cyBar : 0);
    int cx2 = cx;
    RECT rcParent = {};
    if (::GetClientRect(::GetParent(hWnd), &rcParent) && st->cxClient + cyBar < rcParent.right)
        cx2 += cyBar;
    int cyRow = GridRowHeight(st);
    if (cyRoom <= cyRow)
        return 0;
    int cyNew = cy + (cyRoom / cyRow) * cyRow - cyRoom + 4;
    st->bInSize = 1;
    st->cySaved = cy;
    st->cxSaved = cx;
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(hWnd, &wp);
    ::MoveWindow(hWnd, wp.rcNormalPosition.left, wp.rcNormalPosition.top, cx2, cyNew, TRUE);
    st->bInSize = 0;
    return 0;
}

void GridRefit(HWND hWnd, GRID_STATE* st)
{
    for (int i = 0; i < 2; ++i)
        ::SendMessageW(hWnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(st->cxSaved, st->cySaved));
}
