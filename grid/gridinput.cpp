#include "grid/gridstate.h"

#include <cwchar>

namespace {

const LRESULT kDlgCode = DLGC_WANTARROWS | DLGC_DEFPUSHBUTTON | DLGC_WANTCHARS;
const int kBorderReach = 10;        // pixels either side of a column border that grab it
const int kCaretWidth = 3;
const int kEditInset = 2;
const int kEditTextInset = 5;
const int kEditCaretInset = 4;
const wchar_t kFirstTyped = L' ';
const wchar_t kLastTyped = L'}';
const wchar_t kBackspace = 8;
const wchar_t kReturn = 13;

void NotifyRowChange(HWND hWnd, GRID_STATE* st)
{
    GridNotifyCur(hWnd, st, DGN_ROWCHANGED);
    GridNotifyCur(hWnd, st, DGN_CELLCHANGED);
}

void NotifyColChange(HWND hWnd, GRID_STATE* st)
{
    GridNotifyCur(hWnd, st, DGN_COLCHANGED);
    GridNotifyCur(hWnd, st, DGN_CELLCHANGED);
}

// The frame comes off, the cell changes and is announced, and the frame goes on where it now is.
void MoveCur(HWND hWnd, GRID_STATE* st, int nRow, int nCol, bool bAnnounce)
{
    GridToggleFocus(hWnd, st);
    bool bRowMoved = nRow != st->nCurRow;
    bool bColMoved = nCol != st->nCurCol;
    st->nCurRow = nRow;
    st->nCurCol = nCol;
    if (bAnnounce && bRowMoved)
        NotifyRowChange(hWnd, st);
    if (bAnnounce && bColMoved)
        NotifyColChange(hWnd, st);
    GridToggleFocus(hWnd, st);
    st->bCurProtected = GridCellProtected(st, st->nCurRow, st->nCurCol);
    GridScrollCurIntoView(hWnd, st);
    GridRefresh(hWnd, st);
}

void CommitIfEditing(HWND hWnd, GRID_STATE* st)
{
    if (st->bEditing)
        GridCommit(hWnd, st);
}

// A grid of 0 rows is left with the current row 0.
void EnterMove(HWND hWnd, GRID_STATE* st, bool bCommit)
{
    if (bCommit)
        CommitIfEditing(hWnd, st);
    GridToggleFocus(hWnd, st);
    bool bNext = st->nCurRow + 1 <= st->nRows;
    st->nCurRow = bNext ? st->nCurRow + 1 : st->nRows;
    if (bNext)
        NotifyRowChange(hWnd, st);
    GridToggleFocus(hWnd, st);
    st->bCurProtected = GridCellProtected(st, st->nCurRow, st->nCurCol);
    GridScrollIntoViewV(hWnd, st, st->nCurRow, st->nCurCol);
    GridRefresh(hWnd, st);
    if (bCommit)
        st->bEditing = 0;
}

int PageRows(const GRID_STATE* st)
{
    int nPage = GridPageRows(st);
    return nPage < 1 ? 1 : nPage;
}

LRESULT KeyDown(HWND hWnd, GRID_STATE* st)
{
    CommitIfEditing(hWnd, st);
    if (!st->nRows || st->nCurRow == st->nRows)
        return 0;
    if (st->nCurRow + 1 > st->nRows)
        MoveCur(hWnd, st, st->nRows, st->nCurCol, false);
    else
        MoveCur(hWnd, st, st->nCurRow + 1, st->nCurCol, true);
    return 0;
}

LRESULT KeyUp(HWND hWnd, GRID_STATE* st)
{
    CommitIfEditing(hWnd, st);
    if (!st->nRows || st->nCurRow == 1)
        return 0;
    MoveCur(hWnd, st, st->nCurRow - 1, st->nCurCol, true);
    return 0;
}

LRESULT KeyPage(HWND hWnd, GRID_STATE* st, bool bDown)
{
    CommitIfEditing(hWnd, st);
    if (!st->nRows || st->nCurRow == (bDown ? st->nRows : 1))
        return 0;
    int nRow = st->nCurRow + (bDown ? PageRows(st) : -PageRows(st));
    nRow = nRow > st->nRows ? st->nRows : nRow < 1 ? 1 : nRow;
    MoveCur(hWnd, st, nRow, st->nCurCol, true);
    return 0;
}

LRESULT KeyLeft(HWND hWnd, GRID_STATE* st)
{
    CommitIfEditing(hWnd, st);
    int nCol = GridPrevCol(st, st->nCurCol);
    if (nCol)
        MoveCur(hWnd, st, st->nCurRow, nCol, true);
    return 0;
}

LRESULT KeyRight(HWND hWnd, GRID_STATE* st)
{
    CommitIfEditing(hWnd, st);
    int nCol = GridNextCol(st, st->nCurCol);
    if (nCol) {
        MoveCur(hWnd, st, st->nCurRow, nCol, true);
        return 0;
    }
    GridScrollCurIntoView(hWnd, st);
    GridRefresh(hWnd, st);
    return 0;
}

// The one character the key gives with the keyboard as it stands; 0 for none or several.
wchar_t KeyChar(WPARAM vk, LPARAM lParam)
{
    BYTE state[256];
    if (!::GetKeyboardState(state))
        return 0;
    WORD chars[2] = {};
    int n = ::ToAscii(static_cast<UINT>(vk), static_cast<UINT>((lParam >> 16) & 0xFF), state, chars, 0);
    return n == 1 ? static_cast<wchar_t>(chars[0] & 0xFF) : 0;
}

void BeginEdit(HWND hWnd, GRID_STATE* st)
{
    if (st->bEditing)
        return;
    GridNotifyCur(hWnd, st, DGN_EDITSTART);
    st->bEditing = 1;
}

LRESULT Type(HWND hWnd, GRID_STATE* st, WPARAM vk, LPARAM lParam)
{
    st->bCurProtected = GridCellProtected(st, st->nCurRow, st->nCurCol);
    if (st->bCurProtected) {
        if (vk == VK_RETURN)
            EnterMove(hWnd, st, false);
        return 0;
    }
    wchar_t ch = KeyChar(vk, lParam);
    if (!st->bEditable) {
        if (ch == kReturn)
            EnterMove(hWnd, st, false);
        return 0;
    }
    if (st->nRows < 1)
        return 0;
    GridScrollIntoViewV(hWnd, st, st->nCurRow, st->nCurCol);
    if (ch >= kFirstTyped && ch <= kLastTyped) {
        BeginEdit(hWnd, st);
        if (wcslen(st->szEdit) < static_cast<size_t>(kGridEditMax))
            GridDrawEditBox(hWnd, st, nullptr, ch);
        else
            ::MessageBeep(0);
    } else if (ch == kBackspace) {
        BeginEdit(hWnd, st);
        size_t nLen = wcslen(st->szEdit);
        if (nLen)
            st->szEdit[nLen - 1] = L'\0';
        GridDrawEditBox(hWnd, st, nullptr, 0);
    } else if (ch == kReturn) {
        EnterMove(hWnd, st, true);
    }
    return 0;
}

void StartDrag(GRID_STATE* st, HWND hWnd, int x)
{
    if (!st->bDragging)
        st->bFitHeightSaved = st->bFitHeight;
    st->xDragStart = x;
    st->bDragging = 1;
    st->bFitHeight = 0;
    int nLeft = GridColAt(st, x - kBorderReach);
    int nAt = GridColAt(st, x);
    int nRight = GridColAt(st, x + kBorderReach);
    if (nRight != nAt)
        st->nDragCol = nAt;
    if (nLeft != nAt)
        st->nDragCol = nAt == -1 ? st->nCols : nAt - 1;
    bool bValid = st->nDragCol >= 0 && st->nDragCol <= kGridMaxCols;
    st->cxDragStart = bValid ? st->cxCol[st->nDragCol] : 0;
    ::SetCapture(hWnd);
}

void SetCursorShape(GRID_STATE* st, int nState)
{
    st->nCursorState = nState;
    LPCWSTR pszCursor = reinterpret_cast<LPCWSTR>(nState == 2 ? IDC_SIZEWE : IDC_ARROW);
    ::SetCursor(::LoadCursorW(nullptr, pszCursor));
}

// The flag drops before the capture goes, so the capture change it causes finds no drag.
void EndDrag(HWND hWnd, GRID_STATE* st, bool bRelease)
{
    st->bDragging = 0;
    SetCursorShape(st, 1);
    st->bFitHeight = st->bFitHeightSaved;
    if (bRelease && ::GetCapture() == hWnd)
        ::ReleaseCapture();
    GridRefit(hWnd, st);
}

bool OnColumnBorder(const GRID_STATE* st, int x)
{
    int nAt = GridColAt(st, x);
    return GridColAt(st, x - kBorderReach) != nAt || GridColAt(st, x + kBorderReach) != nAt;
}

}

void GridNotify(HWND hWnd, GRID_STATE* st, int nCode, LPARAM lParam)
{
    ::SendMessageW(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(st->nID & 0xFFFF, nCode), lParam);
}

void GridNotifyCur(HWND hWnd, GRID_STATE* st, int nCode)
{
    GridNotify(hWnd, st, nCode, MAKELPARAM(st->nCurRow, st->nCurCol));
}

void GridCommit(HWND hWnd, GRID_STATE* st)
{
    wchar_t szText[kGridEditMax + 1];
    wcscpy(szText, st->szEdit);
    st->szEdit[0] = L'\0';
    st->bEditing = 0;
    GridSetCellText(hWnd, st->nCurRow, st->nCurCol, szText);
    GridRefresh(hWnd, st);
    ::HideCaret(hWnd);
    GridNotifyCur(hWnd, st, DGN_EDITEND);
}

void GridCancel(HWND hWnd, GRID_STATE* st)
{
    st->bEditing = 0;
    st->szEdit[0] = L'\0';
    ::HideCaret(hWnd);
    GridRefresh(hWnd, st);
    GridNotifyCur(hWnd, st, DGN_EDITEND);
}

// Draws on hdc, or on a DC of its own when hdc is null; a pending character joins the edit only
// when the cell is in view.
void GridDrawEditBox(HWND hWnd, GRID_STATE* st, HDC hdc, wchar_t chPending)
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
    RECT rcText = rcBox;
    ::InflateRect(&rcText, -kEditInset, -kEditInset);

    size_t nLen = wcslen(st->szEdit);
    if (chPending && nLen < static_cast<size_t>(kGridEditMax)) {
        st->szEdit[nLen] = chPending;
        st->szEdit[nLen + 1] = L'\0';
    }
    wcscpy(st->szEditShow, st->szEdit);
    HGDIOBJ hOldFont = ::SelectObject(hdcDraw, st->hCellFont);
    ::SetBkMode(hdcDraw, TRANSPARENT);
    ::SetTextColor(hdcDraw, RGB(0, 0, 0));
    rcText.right = rcBox.right - kEditTextInset;
    ::DrawTextExW(hdcDraw, st->szEditShow, -1, &rcText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, nullptr);
    ::SetCaretPos(rcBox.right - kEditCaretInset, st->cyRow / 2 - st->cyCaret + rcText.top + 2);
    ::SelectObject(hdcDraw, hOldFont);
    ::SelectObject(hdcDraw, hOldBrush);
    ::SelectObject(hdcDraw, hOldPen);
    if (!hdc)
        ::ReleaseDC(hWnd, hdcDraw);
}

// An edit in progress is stored in the cell it was typed for before the current cell moves.
LRESULT GridSetCurCell(HWND hWnd, GRID_STATE* st, WPARAM wParam, LPARAM lParam)
{
    CommitIfEditing(hWnd, st);
    GridToggleFocus(hWnd, st);
    LONG_PTR nRow = static_cast<LONG_PTR>(wParam);
    LONG_PTR nCol = lParam;
    if (nRow < 1 || nRow > st->nRows || nCol < 1 || nCol > st->nCols) {
        GridToggleFocus(hWnd, st);
        return 0;
    }
    st->nCurRow = static_cast<int>(nRow);
    st->nCurCol = static_cast<int>(nCol);
    GridScrollCurIntoView(hWnd, st);
    GridToggleFocus(hWnd, st);
    GridRefresh(hWnd, st);
    return 0;
}

LRESULT GridOnKeyDown(HWND hWnd, GRID_STATE* st, WPARAM wParam, LPARAM lParam)
{
    if (wParam >= VK_F1 && wParam <= VK_F12) {
        GridNotifyCur(hWnd, st, DGN_F1 + static_cast<int>(wParam - VK_F1));
        return 0;
    }
    switch (wParam) {
    case VK_ESCAPE:
        if (st->bEditing)
            GridCancel(hWnd, st);
        return 0;
    case VK_DELETE:
        GridNotifyCur(hWnd, st, DGN_DELETEKEY);
        return 0;
    case VK_TAB:
        ::SetFocus(::GetParent(hWnd));
        return 0;
    case VK_DOWN: return KeyDown(hWnd, st);
    case VK_UP: return KeyUp(hWnd, st);
    case VK_NEXT: return KeyPage(hWnd, st, true);
    case VK_PRIOR: return KeyPage(hWnd, st, false);
    case VK_LEFT: return KeyLeft(hWnd, st);
    case VK_RIGHT: return KeyRight(hWnd, st);
    }
    return Type(hWnd, st, wParam, lParam);
}

// The dialog manager asks also for the characters a key makes: only a key press (or a question
// without a message) moves or cancels, so one Enter moves one row.
LRESULT GridOnGetDlgCode(HWND hWnd, GRID_STATE* st, WPARAM wParam, LPARAM lParam)
{
    const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
    bool bKeyPress = !pMsg || pMsg->message == WM_KEYDOWN;
    if (wParam == VK_RETURN && bKeyPress)
        EnterMove(hWnd, st, true);
    if (wParam == VK_ESCAPE && bKeyPress) {
        if (!st->bEditing)
            return 0;
        GridCancel(hWnd, st);
    }
    return kDlgCode;
}

LRESULT GridOnLButtonDown(HWND hWnd, GRID_STATE* st, LPARAM lParam)
{
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    if (st->nCursorState == 2)
        StartDrag(st, hWnd, x);
    if (st->bEditing)
        GridCommit(hWnd, st);
    else
        ::SetFocus(hWnd);
    if (::GetFocus() != hWnd) {
        ::SetFocus(hWnd);
        return 0;
    }
    GridToggleFocus(hWnd, st);
    int nRow = GridRowAt(st, y);
    int nCol = GridColAt(st, x);
    if (nRow >= 1 && nCol >= 1) {
        bool bRowMoved = nRow != st->nCurRow;
        bool bColMoved = nCol != st->nCurCol;
        st->nCurRow = nRow;
        st->nCurCol = nCol;
        GridNotifyCur(hWnd, st, DGN_CLICK);
        if (bRowMoved)
            NotifyRowChange(hWnd, st);
        if (bColMoved)
            NotifyColChange(hWnd, st);
    }
    GridToggleFocus(hWnd, st);
    st->bCurProtected = GridCellProtected(st, st->nCurRow, st->nCurCol);
    GridScrollCurIntoView(hWnd, st);
    GridRefresh(hWnd, st);
    return 0;
}

LRESULT GridOnMouseMove(HWND hWnd, GRID_STATE* st, LPARAM lParam)
{
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    if (st->bDragging) {
        int cx = st->cxDragStart - st->xDragStart + x;
        ::SendMessageW(hWnd, DGM_SETCOLWIDTH, static_cast<WPARAM>(st->nDragCol), cx < 0 ? 0 : cx);
    }
    if (GridRowAt(st, y) == 0 && OnColumnBorder(st, x) && !st->bDragging) {
        if (st->nCursorState != 2 && st->bColResize)
            SetCursorShape(st, 2);
        return 0;
    }
    if (st->nCursorState != 1 && !st->bDragging)
        SetCursorShape(st, 1);
    return 0;
}

LRESULT GridOnLButtonUp(HWND hWnd, GRID_STATE* st)
{
    if (st->bDragging)
        EndDrag(hWnd, st, true);
    return 0;
}

LRESULT GridOnCaptureChanged(HWND hWnd, GRID_STATE* st)
{
    if (st->bDragging)
        EndDrag(hWnd, st, false);
    return 0;
}

LRESULT GridOnSetFocus(HWND hWnd, GRID_STATE* st)
{
    GridToggleFocus(hWnd, st);
    st->bFocused = 1;
    GridToggleFocus(hWnd, st);
    st->bCurProtected = GridCellProtected(st, st->nCurRow, st->nCurCol);
    GridScrollCurIntoView(hWnd, st);
    GridNotify(hWnd, st, DGN_SETFOCUS, 0);
    HDC hdc = ::GetDC(hWnd);
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(hdc, &tm);
    ::ReleaseDC(hWnd, hdc);
    st->cyCaret = tm.tmAscent;
    ::CreateCaret(hWnd, nullptr, kCaretWidth, st->cyCaret);
    GridRefresh(hWnd, st);
    return 0;
}

LRESULT GridOnKillFocus(HWND hWnd, GRID_STATE* st)
{
    ::DestroyCaret();
    GridToggleFocus(hWnd, st);
    st->bFocused = 0;
    GridNotify(hWnd, st, DGN_KILLFOCUS, 0);
    GridRefresh(hWnd, st);
    return 0;
}
