#include "internal/gridstate.h"

#include <cwchar>

namespace {

const int kBorderReach = 10;        // pixels either side of a column border that grab it
const int kCaretWidth = 3;
const int kEditInset = 2;

// The column whose right border lies nearest x, within reach; -1 for none. Hidden columns have
// no border of their own, and a last column stretched to the edge has none to drag.
int BorderColumn(const GRID_STATE* st, int x)
{
    int nBest = -1;
    int dBest = kBorderReach + 1;
    auto consider = [&](int nCol, int xRight) {
        int d = x > xRight ? x - xRight : xRight - x;
        if (d < dBest) {
            nBest = nCol;
            dBest = d;
        }
    };
    int xRight = st->cxCol[0];
    consider(0, xRight);
    for (int c = st->nLeftCol; c <= st->nCols && c <= kGridMaxCols && xRight <= x + kBorderReach; ++c) {
        if (!st->cxCol[c])
            continue;
        if (st->bFillLast && !GridNextCol(st, c))
            break;
        xRight += st->cxCol[c];
        consider(c, xRight);
    }
    return dBest <= kBorderReach ? nBest : -1;
}

void StartDrag(GRID_STATE* st, HWND hWnd, int x)
{
    int nCol = BorderColumn(st, x);
    if (nCol < 0)
        return;
    if (!st->bDragging)
        st->bFitHeightSaved = st->bFitHeight;
    st->xDragStart = x;
    st->bDragging = 1;
    st->bFitHeight = 0;
    st->nDragCol = nCol;
    st->cxDragStart = st->cxCol[nCol];
    ::SetCapture(hWnd);
}

void SetCursorShape(GRID_STATE* st, GridCursor cursor)
{
    st->nCursorState = cursor;
    LPCWSTR pszCursor = reinterpret_cast<LPCWSTR>(cursor == kGridCursorSizing ? IDC_SIZEWE : IDC_ARROW);
    ::SetCursor(::LoadCursorW(nullptr, pszCursor));
}

// The flag drops before the capture goes, so the capture change it causes finds no drag.
void EndDrag(HWND hWnd, GRID_STATE* st, bool bRelease)
{
    st->bDragging = 0;
    SetCursorShape(st, kGridCursorArrow);
    st->bFitHeight = st->bFitHeightSaved;
    if (bRelease && ::GetCapture() == hWnd)
        ::ReleaseCapture();
    GridRefit(hWnd, st);
}

bool OnColumnBorder(const GRID_STATE* st, int x)
{
    return BorderColumn(st, x) >= 0;
}

}

bool GridNotify(HWND hWnd, GRID_STATE* st, int nCode, LPARAM lParam)
{
    ::SendMessageW(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(st->nID & 0xFFFF, nCode), lParam);
    return GridAlive(hWnd, st);
}

bool GridNotifyCur(HWND hWnd, GRID_STATE* st, int nCode)
{
    return GridNotify(hWnd, st, nCode, MAKELPARAM(st->nCurRow, st->nCurCol));
}

bool GridNotifyRowChange(HWND hWnd, GRID_STATE* st)
{
    return GridNotifyCur(hWnd, st, DGN_ROWCHANGED) && GridNotifyCur(hWnd, st, DGN_CELLCHANGED);
}

bool GridNotifyColChange(HWND hWnd, GRID_STATE* st)
{
    return GridNotifyCur(hWnd, st, DGN_COLCHANGED) && GridNotifyCur(hWnd, st, DGN_CELLCHANGED);
}

// The cell's former text is kept for undo.
bool GridCommit(HWND hWnd, GRID_STATE* st)
{
    wchar_t szText[kGridTextMax + 1];
    wcscpy(szText, st->szEdit);
    st->szEdit[0] = L'\0';
    st->chHighSurrogate = 0;
    st->bEditing = 0;
    GridEditReset(st);
    GridUndoBegin(st);
    GridUndoKeep(st, st->nCurRow, st->nCurCol);
    GridSetCellText(hWnd, st->nCurRow, st->nCurCol, szText);
    GridRefresh(hWnd, st);
    ::HideCaret(hWnd);
    return GridNotifyCur(hWnd, st, DGN_EDITEND);
}

bool GridCommitIfEditing(HWND hWnd, GRID_STATE* st)
{
    return !st->bEditing || GridCommit(hWnd, st);
}

bool GridCancel(HWND hWnd, GRID_STATE* st)
{
    st->bEditing = 0;
    st->szEdit[0] = L'\0';
    st->chHighSurrogate = 0;
    GridEditReset(st);
    ::HideCaret(hWnd);
    GridRefresh(hWnd, st);
    return GridNotifyCur(hWnd, st, DGN_EDITEND);
}

// Draws on hdc, or on a DC of its own when hdc is null. The text is kept whether the cell is in
// view or not.
void GridDrawEditBox(HWND hWnd, GRID_STATE* st, HDC hdc)
{
    ::ShowCaret(hWnd);
    if (st->nCurRow < st->nTopRow || st->nCurCol < st->nLeftCol) {
        ::HideCaret(hWnd);
        return;
    }
    HDC hdcDraw = hdc ? hdc : ::GetDC(hWnd);
    RECT rcBox = GridCellRect(st, st->nCurRow, st->nCurCol);
    ::InflateRect(&rcBox, -kEditInset, -kEditInset);
    HGDIOBJ hOldPen = ::SelectObject(hdcDraw, ::GetStockObject(BLACK_PEN));
    HGDIOBJ hOldBrush = ::SelectObject(hdcDraw, ::GetStockObject(WHITE_BRUSH));
    ::Rectangle(hdcDraw, rcBox.left, rcBox.top, rcBox.right, rcBox.bottom);
    HGDIOBJ hOldFont = ::SelectObject(hdcDraw, st->hCellFont);
    ::SetBkMode(hdcDraw, TRANSPARENT);
    ::SetTextColor(hdcDraw, RGB(0, 0, 0));
    GridDrawEditText(hdcDraw, st, rcBox);
    ::SelectObject(hdcDraw, hOldFont);
    ::SelectObject(hdcDraw, hOldBrush);
    ::SelectObject(hdcDraw, hOldPen);
    if (!hdc)
        ::ReleaseDC(hWnd, hdcDraw);
}

// The frame comes off before the cell changes and goes on where it then is; the parent may destroy
// the grid from any notification, after which nothing of it is touched.
bool GridMoveCur(HWND hWnd, GRID_STATE* st, int nRow, int nCol, GridMove move)
{
    GridFrameOff(hWnd, st);
    bool bRowMoved = nRow != st->nCurRow;
    bool bColMoved = nCol != st->nCurCol;
    st->nCurRow = nRow;
    st->nCurCol = nCol;
    if (move == kGridMoveClicked && !GridNotifyCur(hWnd, st, DGN_CLICK))
        return false;
    bool bAnnounce = move != kGridMoveQuiet;
    if (bAnnounce && bRowMoved && !GridNotifyRowChange(hWnd, st))
        return false;
    if (bAnnounce && bColMoved && !GridNotifyColChange(hWnd, st))
        return false;
    st->bCurProtected = GridCellProtected(st, st->nCurRow, st->nCurCol);
    GridScrollCurIntoView(hWnd, st);
    GridFrameOn(hWnd, st);
    GridRefresh(hWnd, st);
    return true;
}

// An edit in progress is stored in the cell it was typed for before the current cell moves.
LRESULT GridSetCurCell(HWND hWnd, GRID_STATE* st, WPARAM wParam, LPARAM lParam)
{
    if (!GridCommitIfEditing(hWnd, st))
        return 0;
    LONG_PTR nRow = static_cast<LONG_PTR>(wParam);
    LONG_PTR nCol = lParam;
    if (nRow < 1 || nRow > st->nRows || nCol < 1 || nCol > st->nCols)
        return 0;
    GridCollapseRange(hWnd, st, false);
    GridMoveCur(hWnd, st, static_cast<int>(nRow), static_cast<int>(nCol), kGridMoveQuiet);
    return 0;
}

// Taking the focus and committing both notify, and the host may destroy the grid meanwhile.
LRESULT GridOnLButtonDown(HWND hWnd, GRID_STATE* st, LPARAM lParam)
{
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    if (st->nCursorState == kGridCursorSizing)
        StartDrag(st, hWnd, x);
    if (st->bEditing) {
        if (!GridCommit(hWnd, st))
            return 0;
    } else {
        ::SetFocus(hWnd);
        if (!GridAlive(hWnd, st))
            return 0;
    }
    if (::GetFocus() != hWnd) {
        ::SetFocus(hWnd);
        return 0;
    }
    int nRow = GridRowAt(st, y);
    int nCol = GridColAt(st, x);
    bool bExtend = nRow >= 1 && nCol >= 1 && GridKeyHeld(VK_SHIFT);
    if (!GridRangeClick(hWnd, st, nRow, nCol, bExtend))
        return 0;
    if (nRow < 1 || nCol < 1 || bExtend) {
        GridMoveCur(hWnd, st, st->nCurRow, st->nCurCol, kGridMoveQuiet);
        return 0;
    }
    if (GridMoveCur(hWnd, st, nRow, nCol, kGridMoveClicked))
        GridEditOnClick(hWnd, st, nRow, nCol);
    return 0;
}

LRESULT GridOnMouseMove(HWND hWnd, GRID_STATE* st, LPARAM lParam)
{
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    if (st->bSelDragging && GridKeyHeld(VK_LBUTTON)) {
        GridRangeDrag(hWnd, st, x, y);
        return 0;
    }
    if (st->bDragging) {
        int cx = st->cxDragStart - st->xDragStart + x;
        GridSizeItself(hWnd, st, DGM_SETCOLWIDTH, static_cast<WPARAM>(st->nDragCol), cx < 0 ? 0 : cx);
    }
    if (GridRowAt(st, y) == 0 && OnColumnBorder(st, x) && !st->bDragging) {
        if (st->nCursorState != kGridCursorSizing && st->bColResize)
            SetCursorShape(st, kGridCursorSizing);
        return 0;
    }
    if (st->nCursorState != kGridCursorArrow && !st->bDragging)
        SetCursorShape(st, kGridCursorArrow);
    return 0;
}

LRESULT GridOnLButtonUp(HWND hWnd, GRID_STATE* st)
{
    if (st->bSelDragging)
        GridRangeDragEnd(hWnd, st);
    if (st->bDragging)
        EndDrag(hWnd, st, true);
    return 0;
}

LRESULT GridOnCaptureChanged(HWND hWnd, GRID_STATE* st)
{
    st->bSelDragging = 0;
    if (st->bDragging)
        EndDrag(hWnd, st, false);
    return 0;
}

LRESULT GridOnSetFocus(HWND hWnd, GRID_STATE* st)
{
    st->bFocused = 1;
    st->bCurProtected = GridCellProtected(st, st->nCurRow, st->nCurCol);
    GridScrollCurIntoView(hWnd, st);
    if (!GridNotify(hWnd, st, DGN_SETFOCUS, 0))
        return 0;
    HDC hdc = ::GetDC(hWnd);
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(hdc, &tm);
    ::ReleaseDC(hWnd, hdc);
    st->cyCaret = tm.tmAscent;
    ::CreateCaret(hWnd, nullptr, kCaretWidth, st->cyCaret);
    GridFrameOn(hWnd, st);
    GridRefresh(hWnd, st);
    return 0;
}

// What was typed is stored on the way out, so a host reading the cell then finds it.
LRESULT GridOnKillFocus(HWND hWnd, GRID_STATE* st)
{
    ::DestroyCaret();
    GridFrameOff(hWnd, st);
    st->bFocused = 0;
    if (!GridCommitIfEditing(hWnd, st) || !GridNotify(hWnd, st, DGN_KILLFOCUS, 0))
        return 0;
    GridRefresh(hWnd, st);
    return 0;
}
