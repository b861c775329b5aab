#include "internal/gridstate.h"

#include <cwchar>
#include <imm.h>

namespace {

const LRESULT kDlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
const wchar_t kBackspace = 8;
const wchar_t kTilde = L'~';
const wchar_t kDelete = 0x7F;
const wchar_t kFirstC1 = 0x80;
const wchar_t kLastC1 = 0x9F;
const LPARAM kResultFlags = GCS_RESULTSTR | GCS_RESULTCLAUSE | GCS_RESULTREADSTR | GCS_RESULTREADCLAUSE;
const int kImeResultMax = 1024;     // units of one composition result taken

// Nothing moves in a grid without rows; on the last row the row stays and nothing is announced.
void EnterMove(HWND hWnd, GRID_STATE* st)
{
    if (!GridCommitIfEditing(hWnd, st) || st->nRows < 1)
        return;
    bool bNext = st->nCurRow < st->nRows;
    int nRow = bNext ? st->nCurRow + 1 : st->nRows;
    GridMoveCur(hWnd, st, nRow, st->nCurCol, bNext ? kGridMoveAnnounced : kGridMoveQuiet);
}

int PageRows(const GRID_STATE* st)
{
    int nPage = GridPageRows(st);
    return nPage < 1 ? 1 : nPage;
}

void KeyDown(HWND hWnd, GRID_STATE* st)
{
    if (!GridCommitIfEditing(hWnd, st) || st->nRows < 1 || st->nCurRow >= st->nRows)
        return;
    GridMoveCur(hWnd, st, st->nCurRow + 1, st->nCurCol, kGridMoveAnnounced);
}

void KeyUp(HWND hWnd, GRID_STATE* st)
{
    if (!GridCommitIfEditing(hWnd, st) || st->nRows < 1 || st->nCurRow <= 1)
        return;
    GridMoveCur(hWnd, st, st->nCurRow - 1, st->nCurCol, kGridMoveAnnounced);
}

void KeyPage(HWND hWnd, GRID_STATE* st, bool bDown)
{
    if (!GridCommitIfEditing(hWnd, st) || st->nRows < 1 || st->nCurRow == (bDown ? st->nRows : 1))
        return;
    int nRow = st->nCurRow + (bDown ? PageRows(st) : -PageRows(st));
    nRow = nRow > st->nRows ? st->nRows : nRow < 1 ? 1 : nRow;
    GridMoveCur(hWnd, st, nRow, st->nCurCol, kGridMoveAnnounced);
}

// A cell that is already current is only brought into view.
void MoveOrShow(HWND hWnd, GRID_STATE* st, int nRow, int nCol)
{
    if (nRow != st->nCurRow || nCol != st->nCurCol) {
        GridMoveCur(hWnd, st, nRow, nCol, kGridMoveAnnounced);
        return;
    }
    GridScrollCurIntoView(hWnd, st);
    GridRefresh(hWnd, st);
}

void KeyLeft(HWND hWnd, GRID_STATE* st)
{
    if (!GridCommitIfEditing(hWnd, st))
        return;
    int nCol = GridPrevCol(st, st->nCurCol);
    if (nCol)
        GridMoveCur(hWnd, st, st->nCurRow, nCol, kGridMoveAnnounced);
}

void KeyRight(HWND hWnd, GRID_STATE* st)
{
    if (!GridCommitIfEditing(hWnd, st))
        return;
    int nCol = GridNextCol(st, st->nCurCol);
    MoveOrShow(hWnd, st, st->nCurRow, nCol ? nCol : st->nCurCol);
}

// Home and End reach the first and last shown column; with Ctrl also the first and last row.
void KeyEdge(HWND hWnd, GRID_STATE* st, bool bEnd)
{
    if (!GridCommitIfEditing(hWnd, st))
        return;
    bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (bCtrl && st->nRows < 1)
        return;
    int nCol = bEnd ? GridPrevCol(st, st->nCols + 1) : GridNextCol(st, 0);
    int nRow = bCtrl ? (bEnd ? st->nRows : 1) : st->nCurRow;
    MoveOrShow(hWnd, st, nRow, nCol ? nCol : st->nCurCol);
}

bool BeginEdit(HWND hWnd, GRID_STATE* st)
{
    if (st->bEditing)
        return true;
    if (!GridNotifyCur(hWnd, st, DGN_EDITSTART))
        return false;
    st->bEditing = 1;
    GridEditReset(st);
    return true;
}

bool IsMoveKey(WPARAM wParam)
{
    switch (wParam) {
    case VK_RETURN: case VK_DOWN: case VK_UP: case VK_NEXT: case VK_PRIOR:
    case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END:
        return true;
    }
    return false;
}

// F2 is announced as ever, then opens the edit in place.
void KeyF2(HWND hWnd, GRID_STATE* st)
{
    if (GridNotifyCur(hWnd, st, DGN_F1 + 1))
        GridOpenEdit(hWnd, st);
}

// Control characters are no text; the tilde would make the cell owner-drawn.
bool IsTypable(wchar_t ch)
{
    return ch >= L' ' && ch != kTilde && ch != kDelete && (ch < kFirstC1 || ch > kLastC1);
}

bool MayEdit(GRID_STATE* st)
{
    st->bCurProtected = GridCellProtected(st, st->nCurRow, st->nCurCol);
    return !st->bCurProtected && st->bEditable && st->nRows >= 1;
}

// The edit is shown where it is typed, so the cell comes into view first.
void ShowEdit(HWND hWnd, GRID_STATE* st)
{
    GridScrollCurIntoView(hWnd, st);
    GridDrawEditBox(hWnd, st, nullptr);
}

// A pair of surrogates goes in whole or not at all. A typed edit holds what the Parts allow, one
// opened in place the whole cell.
void Append(HWND hWnd, GRID_STATE* st, const wchar_t* pUnits, size_t nUnits)
{
    if (!BeginEdit(hWnd, st))
        return;
    size_t nMax = static_cast<size_t>(st->bEditInPlace ? kGridTextMax : kGridEditMax);
    GridEditInsert(st, pUnits, nUnits, nMax);
    ShowEdit(hWnd, st);
}

void Backspace(HWND hWnd, GRID_STATE* st)
{
    st->chHighSurrogate = 0;
    if (!BeginEdit(hWnd, st))
        return;
    GridEditBackspace(st);
    ShowEdit(hWnd, st);
}

void TypeUnit(HWND hWnd, GRID_STATE* st, wchar_t ch)
{
    if (!MayEdit(st))
        return;
    if (ch == kBackspace) {
        Backspace(hWnd, st);
        return;
    }
    if (IS_HIGH_SURROGATE(ch)) {
        st->chHighSurrogate = ch;
        return;
    }
    wchar_t units[2] = { st->chHighSurrogate, ch };
    st->chHighSurrogate = 0;
    if (IS_LOW_SURROGATE(ch)) {
        if (units[0])
            Append(hWnd, st, units, 2);
        return;
    }
    if (IsTypable(ch))
        Append(hWnd, st, units + 1, 1);
}

typedef HIMC(WINAPI* ImmGetContextFn)(HWND);
typedef LONG(WINAPI* ImmGetCompositionStringFn)(HIMC, DWORD, LPVOID, DWORD);
typedef BOOL(WINAPI* ImmReleaseContextFn)(HWND, HIMC);

// The input method's finished text, read through the library the window system has loaded; 0 units
// when there is none.
int ReadImeResult(HWND hWnd, wchar_t* pszBuffer, int cchBuffer)
{
    HMODULE hImm = ::GetModuleHandleW(L"imm32.dll");
    if (!hImm)
        return 0;
    auto pGetContext = reinterpret_cast<ImmGetContextFn>(
        reinterpret_cast<void*>(::GetProcAddress(hImm, "ImmGetContext")));
    auto pGetString = reinterpret_cast<ImmGetCompositionStringFn>(
        reinterpret_cast<void*>(::GetProcAddress(hImm, "ImmGetCompositionStringW")));
    auto pRelease = reinterpret_cast<ImmReleaseContextFn>(
        reinterpret_cast<void*>(::GetProcAddress(hImm, "ImmReleaseContext")));
    if (!pGetContext || !pGetString || !pRelease)
        return 0;
    HIMC hImc = pGetContext(hWnd);
    if (!hImc)
        return 0;
    LONG cb = pGetString(hImc, GCS_RESULTSTR, pszBuffer, static_cast<DWORD>(cchBuffer * sizeof(wchar_t)));
    pRelease(hWnd, hImc);
    return cb > 0 ? static_cast<int>(cb / sizeof(wchar_t)) : 0;
}

}

// The arrows and the other keys that move act on the key; text comes from the characters. An edit
// opened in place takes the caret keys, Shift extends the range, and a plain move collapses it.
LRESULT GridOnKeyDown(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    if (GridEditKey(hWnd, st, wParam) || GridClipKey(hWnd, st, wParam) || GridRangeKey(hWnd, st, wParam))
        return 0;
    if (IsMoveKey(wParam) && !GridCollapseRange(hWnd, st, true))
        return 0;
    if (wParam == VK_F2) {
        KeyF2(hWnd, st);
        return 0;
    }
    if (wParam >= VK_F1 && wParam <= VK_F12) {
        GridNotifyCur(hWnd, st, DGN_F1 + static_cast<int>(wParam - VK_F1));
        return 0;
    }
    switch (wParam) {
    case VK_ESCAPE:
        if (st->bEditing)
            GridCancel(hWnd, st);
        break;
    case VK_DELETE: GridNotifyCur(hWnd, st, DGN_DELETEKEY); break;
    case VK_TAB: ::SetFocus(::GetParent(hWnd)); break;
    case VK_RETURN: EnterMove(hWnd, st); break;
    case VK_DOWN: KeyDown(hWnd, st); break;
    case VK_UP: KeyUp(hWnd, st); break;
    case VK_NEXT: KeyPage(hWnd, st, kGridMoveAnnounced); break;
    case VK_PRIOR: KeyPage(hWnd, st, false); break;
    case VK_LEFT: KeyLeft(hWnd, st); break;
    case VK_RIGHT: KeyRight(hWnd, st); break;
    case VK_HOME: KeyEdge(hWnd, st, false); break;
    case VK_END: KeyEdge(hWnd, st, kGridMoveAnnounced); break;
    }
    return 0;
}

// A carriage return is left to its key, which has moved already.
LRESULT GridOnChar(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    wchar_t ch = static_cast<wchar_t>(wParam);
    if (ch != L'\r')
        TypeUnit(hWnd, st, ch);
    return 0;
}

// The finished text is typed here, so the default handling must not send it again as characters.
LRESULT GridOnImeComposition(HWND hWnd, GRID_STATE* st, WPARAM wParam, LPARAM lParam)
{
    wchar_t szResult[kImeResultMax];
    int nUnits = lParam & GCS_RESULTSTR ? ReadImeResult(hWnd, szResult, kImeResultMax) : 0;
    if (!nUnits)
        return ::DefWindowProcW(hWnd, WM_IME_COMPOSITION, wParam, lParam);
    for (int i = 0; i < nUnits && GridAlive(hWnd, st); ++i)
        TypeUnit(hWnd, st, szResult[i]);
    if ((lParam & ~kResultFlags) && ::IsWindow(hWnd))
        ::DefWindowProcW(hWnd, WM_IME_COMPOSITION, wParam, lParam & ~kResultFlags);
    return 0;
}

// Only a question: the keys act when they arrive. Enter always moves the grid's row, Esc cancels an
// open edit; the grid never stands for a push button.
LRESULT GridOnGetDlgCode(GRID_STATE* st, WPARAM wParam)
{
    if (wParam == VK_RETURN)
        return kDlgCode | DLGC_WANTMESSAGE;
    if (wParam == VK_ESCAPE)
        return st->bEditing ? kDlgCode | DLGC_WANTMESSAGE : 0;
    return kDlgCode;
}
