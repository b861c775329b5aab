#include "internal/gridstate.h"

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

const wchar_t kAskedHeightProp[] = L"vy_grid_asked_cy";
const wchar_t kFittedHeightProp[] = L"vy_grid_fitted_cy";

int Clamp(long long n, int nLow, int nHigh)
{
    return n < nLow ? nLow : n > nHigh ? nHigh : static_cast<int>(n);
}

// The highest top row that still fills the view; 1 while all rows fit.
int LastTopRow(const GRID_STATE* st)
{
    int nPage = GridPageRows(st);
    int nLast = st->nRows - (nPage < 1 ? 1 : nPage) + 1;
    return nLast < 1 ? 1 : nLast;
}

// A top row past the last that fills the view (a row taller than the view brought in) is not
// pulled back by scrolling further down.
bool SetTopRow(HWND hWnd, GRID_STATE* st, long long nTop)
{
    int nNew = Clamp(nTop, 1, LastTopRow(st) > st->nTopRow ? LastTopRow(st) : st->nTopRow);
    if (nNew == st->nTopRow)
        return false;
    st->nTopRow = nNew;
    GridInvalidate(hWnd, FALSE);
    SetBarPos(hWnd, SB_VERT, nNew);
    return true;
}

// Heights live with each window (windows sharing an id share cells, not sizes), stored plus one so
// that a missing property reads as none.
int WindowHeightProp(HWND hWnd, const wchar_t* pszName)
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(::GetPropW(hWnd, pszName))) - 1;
}

void SetWindowHeightProp(HWND hWnd, const wchar_t* pszName, int cy)
{
    ::SetPropW(hWnd, pszName, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(cy) + 1));
}

int OuterHeight(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return rc.bottom - rc.top;
}

// Fits the height to whole rows from the height the host asked for; the width is never touched.
void FitHeight(HWND hWnd, GRID_STATE* st)
{
    RECT rcClient, rcWnd;
    ::GetClientRect(hWnd, &rcClient);
    ::GetWindowRect(hWnd, &rcWnd);
    st->cxClient = rcClient.right;
    st->cyClient = rcClient.bottom;
    GridUpdateHScroll(hWnd, st);
    GridUpdateVScroll(hWnd, st);
    if (!st->bFitHeight || !st->bVScroll)
        return;
    int cyAsked = WindowHeightProp(hWnd, kAskedHeightProp);
    int cyFrame = rcWnd.bottom - rcWnd.top - rcClient.bottom;
    if (cyAsked < 0)
        cyAsked = rcWnd.bottom - rcWnd.top;
    int cyRow = GridRowHeight(st);
    int cyRoom = cyAsked - cyFrame - st->cyHeader - st->cyTitle;
    if (cyRoom <= cyRow)
        return;
    int cyFitted = cyFrame + st->cyHeader + st->cyTitle + (cyRoom / cyRow) * cyRow + 4;
    st->cxSaved = rcClient.right;
    st->cySaved = cyAsked - cyFrame;
    SetWindowHeightProp(hWnd, kFittedHeightProp, cyFitted);
    if (cyFitted == rcWnd.bottom - rcWnd.top)
        return;
    st->bInSize = 1;
    ::SetWindowPos(hWnd, nullptr, 0, 0, rcWnd.right - rcWnd.left, cyFitted,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    st->bInSize = 0;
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

// A row below the view comes to the bottom edge, a row above it becomes the top row, a row taller
// than the room becomes the top row: in one step, however far the row is.
void GridScrollIntoViewV(HWND hWnd, GRID_STATE* st, int nRow, int)
{
    int cyRoom = st->cyClient - st->cyTitle - st->cyHeader;
    int cyRow = GridRowHeight(st);
    long long nTop = st->nTopRow;
    if (cyRow >= cyRoom || nRow < nTop)
        nTop = nRow;
    else if (nRow > nTop + cyRoom / cyRow - 1)
        nTop = nRow - cyRoom / cyRow + 1;
    int nNew = Clamp(nTop, 1, st->nRows < 1 ? 1 : st->nRows);
    if (nNew != st->nTopRow) {
        st->nTopRow = nNew;
        GridInvalidate(hWnd, FALSE);
    }
    SetBarPos(hWnd, SB_VERT, st->nTopRow);
}

// The left column moves on until the cell's right edge is in view or the cell is the first shown.
void GridScrollIntoViewH(HWND hWnd, GRID_STATE* st, int, int nCol)
{
    int nLeft = st->nLeftCol;
    if (nCol >= 1 && nCol < nLeft) {
        nLeft = nCol;
    } else if (nCol >= 1 && nCol <= kGridMaxCols) {
        long long xRight = st->cxCol[0];
        for (int c = nLeft; c <= nCol; ++c)
            xRight += st->cxCol[c];
        while (xRight > st->cxClient && nLeft < nCol)
            xRight -= st->cxCol[nLeft++];
    }
    nLeft = Clamp(nLeft, 1, st->nCols < 1 ? 1 : st->nCols);
    if (nLeft != st->nLeftCol) {
        st->nLeftCol = nLeft;
        GridInvalidate(hWnd, FALSE);
    }
    SetBarPos(hWnd, SB_HORZ, ShownUpTo(st, st->nLeftCol));
}

void GridScrollCurIntoView(HWND hWnd, GRID_STATE* st)
{
    GridScrollIntoViewV(hWnd, st, st->nCurRow, st->nCurCol);
    GridScrollIntoViewH(hWnd, st, st->nCurRow, st->nCurCol);
}

// The current cell and the view stay within the rows and columns there are. A left column past
// the last, or any but the first while every column fits and no bar can scroll back, becomes the
// first of the columns that fill the view up to the last.
void GridClampPlaces(GRID_STATE* st)
{
    int nLastRow = st->nRows < 1 ? 1 : st->nRows;
    st->nCurRow = Clamp(st->nCurRow, 1, nLastRow);
    st->nCurCol = Clamp(st->nCurCol, 1, st->nCols);
    st->nTopRow = Clamp(st->nTopRow, 1, LastTopRow(st));
    long long room = st->cxClient - st->cxCol[0];
    int nLeft = st->nCols;
    while (nLeft > 1 && room - st->cxCol[nLeft] - st->cxCol[nLeft - 1] >= 0)
        room -= st->cxCol[nLeft--];
    if (st->nLeftCol > st->nCols || nLeft == 1)
        st->nLeftCol = nLeft;
}

void GridInvalidate(HWND hWnd, BOOL bErase)
{
    ::InvalidateRect(hWnd, nullptr, bErase);
}

// The thumb scrolls as it is dragged; the position of a 16-bit message is read as unsigned.
LRESULT GridOnVScroll(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    ::SetFocus(hWnd);
    if (!GridAlive(hWnd, st))
        return 0;
    int nMin = 0, nMax = 0;
    ::GetScrollRange(hWnd, SB_VERT, &nMin, &nMax);
    int nPos = ::GetScrollPos(hWnd, SB_VERT);
    int nPage = GridPageRows(st);
    bool bMoved = true;
    switch (LOWORD(wParam)) {
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: nPos = HIWORD(wParam); break;
    case SB_LINEDOWN: nPos = nPos + 1 > nMax ? nMax : nPos + 1; break;
    case SB_PAGEDOWN: nPos = nPos + nPage > nMax ? nMax : nPos + nPage; break;
    case SB_LINEUP: nPos = nPos - 1 < 1 ? 1 : nPos - 1; break;
    case SB_PAGEUP: nPos = nPos - nPage < 1 ? 1 : nPos - nPage; break;
    default: bMoved = false; break;
    }
    if (bMoved && nPos != st->nTopRow) {
        st->nTopRow = Clamp(nPos, 1, st->nRows < 1 ? 1 : st->nRows);
        SetBarPos(hWnd, SB_VERT, st->nTopRow);
        GridInvalidate(hWnd, FALSE);
    }
    GridRefresh(hWnd, st);
    return 0;
}

// A page moves by one column, like a line.
LRESULT GridOnHScroll(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    ::SetFocus(hWnd);
    if (!GridAlive(hWnd, st))
        return 0;
    int nPos = ::GetScrollPos(hWnd, SB_HORZ);
    switch (LOWORD(wParam)) {
    case SB_LINERIGHT:
    case SB_PAGERIGHT: nPos += 1; break;
    case SB_LINELEFT:
    case SB_PAGELEFT: nPos -= 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: nPos = HIWORD(wParam); break;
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

// Whole notches scroll by the system's lines per notch (or a page); what is left of a notch waits
// for the next turn. The current cell stays where it is, as with the scroll bar.
LRESULT GridOnMouseWheel(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    UINT nLines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    st->nWheelDelta += GET_WHEEL_DELTA_WPARAM(wParam);
    int nNotches = st->nWheelDelta / WHEEL_DELTA;
    st->nWheelDelta -= nNotches * WHEEL_DELTA;
    if (!nLines) {
        st->nWheelDelta = 0;
        return 0;
    }
    if (!nNotches)
        return 0;
    int nPage = GridPageRows(st) < 1 ? 1 : GridPageRows(st);
    long long nStep = nLines == WHEEL_PAGESCROLL ? nPage : static_cast<long long>(nLines);
    if (SetTopRow(hWnd, st, st->nTopRow - nNotches * nStep))
        GridRefresh(hWnd, st);
    return 0;
}

// A size the fitting caused is not the host's; any other is what the host asks for from now on.
LRESULT GridOnSize(HWND hWnd, GRID_STATE* st, LPARAM)
{
    if (st->bInSize)
        return 0;
    int cy = OuterHeight(hWnd);
    if (cy != WindowHeightProp(hWnd, kFittedHeightProp))
        SetWindowHeightProp(hWnd, kAskedHeightProp, cy);
    FitHeight(hWnd, st);
    return 0;
}

void GridRefit(HWND hWnd, GRID_STATE* st)
{
    FitHeight(hWnd, st);
}

void GridForgetSize(HWND hWnd)
{
    ::RemovePropW(hWnd, kAskedHeightProp);
    ::RemovePropW(hWnd, kFittedHeightProp);
}
