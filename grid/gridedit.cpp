#include "internal/gridstate.h"

#include <cwchar>

namespace {

const int kEditInset = 2;
const int kEditTextInset = 5;

size_t EditLength(const GRID_STATE* st)
{
    return wcslen(st->szEdit);
}

// Positions never fall between the halves of a surrogate pair.
int StepLeft(const GRID_STATE* st, int nAt)
{
    if (nAt <= 0)
        return 0;
    --nAt;
    if (nAt > 0 && IS_LOW_SURROGATE(st->szEdit[nAt]) && IS_HIGH_SURROGATE(st->szEdit[nAt - 1]))
        --nAt;
    return nAt;
}

int StepRight(const GRID_STATE* st, int nAt)
{
    int nLen = static_cast<int>(EditLength(st));
    if (nAt >= nLen)
        return nLen;
    ++nAt;
    if (nAt < nLen && IS_LOW_SURROGATE(st->szEdit[nAt]) && IS_HIGH_SURROGATE(st->szEdit[nAt - 1]))
        ++nAt;
    return nAt;
}

bool HasSelection(const GRID_STATE* st)
{
    return st->nEditAnchor != st->nEditCaret;
}

void RemoveSpan(GRID_STATE* st, int nFrom, int nTo)
{
    size_t nLen = EditLength(st);
    wmemmove(st->szEdit + nFrom, st->szEdit + nTo, nLen - static_cast<size_t>(nTo) + 1);
    st->nEditCaret = st->nEditAnchor = nFrom;
}

void RemoveSelection(GRID_STATE* st)
{
    int nFrom = st->nEditAnchor < st->nEditCaret ? st->nEditAnchor : st->nEditCaret;
    int nTo = st->nEditAnchor < st->nEditCaret ? st->nEditCaret : st->nEditAnchor;
    RemoveSpan(st, nFrom, nTo);
}

void DeleteForward(GRID_STATE* st)
{
    if (HasSelection(st)) {
        RemoveSelection(st);
        return;
    }
    int nTo = StepRight(st, st->nEditCaret);
    if (nTo > st->nEditCaret)
        RemoveSpan(st, st->nEditCaret, nTo);
}

// Shift keeps the anchor where it was, so the keys select.
void MoveCaret(GRID_STATE* st, int nTo)
{
    st->nEditCaret = nTo;
    if (!GridKeyHeld(VK_SHIFT))
        st->nEditAnchor = nTo;
}

bool MayEditCur(GRID_STATE* st)
{
    st->bCurProtected = GridCellProtected(st, st->nCurRow, st->nCurCol);
    return !st->bCurProtected && st->bEditable && st->nRows >= 1;
}

int TextWidth(HDC hdc, const wchar_t* psz, int nLen)
{
    SIZE size = {};
    if (nLen > 0)
        ::GetTextExtentPoint32W(hdc, psz, nLen, &size);
    return size.cx;
}

}

void GridEditReset(GRID_STATE* st)
{
    st->bEditInPlace = 0;
    st->nEditCaret = st->nEditAnchor = 0;
}

// What is typed replaces the selection and goes in at the caret; past nMax units it beeps.
void GridEditInsert(GRID_STATE* st, const wchar_t* pUnits, size_t nUnits, size_t nMax)
{
    size_t nLen = EditLength(st);
    size_t nSelected = static_cast<size_t>(st->nEditCaret > st->nEditAnchor ? st->nEditCaret - st->nEditAnchor
                                                                           : st->nEditAnchor - st->nEditCaret);
    if (nLen - nSelected + nUnits > nMax) {
        ::MessageBeep(0);
        return;
    }
    RemoveSelection(st);
    nLen = EditLength(st);
    size_t nAt = static_cast<size_t>(st->nEditCaret);
    wmemmove(st->szEdit + nAt + nUnits, st->szEdit + nAt, nLen - nAt + 1);
    wmemcpy(st->szEdit + nAt, pUnits, nUnits);
    st->nEditCaret = st->nEditAnchor = static_cast<int>(nAt + nUnits);
}

void GridEditBackspace(GRID_STATE* st)
{
    if (HasSelection(st)) {
        RemoveSelection(st);
        return;
    }
    int nFrom = StepLeft(st, st->nEditCaret);
    if (nFrom < st->nEditCaret)
        RemoveSpan(st, nFrom, st->nEditCaret);
}

// F2 edits the cell's text as it stands, the caret at its end; during a typed edit it lets the
// caret keys move within what was typed.
bool GridOpenEdit(HWND hWnd, GRID_STATE* st)
{
    if (!MayEditCur(st))
        return true;
    if (!st->bEditing) {
        if (!GridNotifyCur(hWnd, st, DGN_EDITSTART))
            return false;
        st->bEditing = 1;
        wcsncpy(st->szEdit, GridCellText(st, st->nCurRow, st->nCurCol), kGridTextMax);
        st->szEdit[kGridTextMax] = L'\0';
        st->nEditCaret = st->nEditAnchor = static_cast<int>(EditLength(st));
    }
    st->bEditInPlace = 1;
    GridScrollCurIntoView(hWnd, st);
    GridDrawEditBox(hWnd, st, nullptr);
    return true;
}

// The caret keys and Delete of an edit opened in place; the others are the grid's. True when the
// key was taken.
bool GridEditKey(HWND hWnd, GRID_STATE* st, WPARAM wParam)
{
    if (!st->bEditing || !st->bEditInPlace)
        return false;
    switch (wParam) {
    case VK_LEFT: MoveCaret(st, StepLeft(st, st->nEditCaret)); break;
    case VK_RIGHT: MoveCaret(st, StepRight(st, st->nEditCaret)); break;
    case VK_HOME: MoveCaret(st, 0); break;
    case VK_END: MoveCaret(st, static_cast<int>(EditLength(st))); break;
    case VK_DELETE: DeleteForward(st); break;
    case 'A':
        if (!GridKeyHeld(VK_CONTROL))
            return false;
        st->nEditAnchor = 0;
        st->nEditCaret = static_cast<int>(EditLength(st));
        break;
    default:
        return false;
    }
    GridRefresh(hWnd, st);
    return true;
}

// Right-aligned while it fits; a longer text shifts so that the caret stays in the box. The
// selection is shown inverted.
void GridDrawEditText(HDC hdc, GRID_STATE* st, const RECT& rcBox)
{
    RECT rcText = rcBox;
    ::InflateRect(&rcText, -kEditInset, -kEditInset);
    rcText.right = rcBox.right - kEditTextInset;
    wcscpy(st->szEditShow, st->szEdit);
    int nLen = static_cast<int>(EditLength(st));
    int nCaret = st->nEditCaret < 0 ? 0 : st->nEditCaret > nLen ? nLen : st->nEditCaret;
    int xStart = rcText.right - TextWidth(hdc, st->szEditShow, nLen);
    int xCaret = xStart + TextWidth(hdc, st->szEditShow, nCaret);
    if (xCaret < rcText.left) {
        xStart += rcText.left - xCaret;
        xCaret = rcText.left;
    }
    SIZE size = {};
    ::GetTextExtentPoint32W(hdc, L"X", 1, &size);
    int y = rcText.top + (rcText.bottom - rcText.top - size.cy) / 2;
    ::ExtTextOutW(hdc, xStart, y, ETO_CLIPPED, &rcText, st->szEditShow, static_cast<UINT>(nLen), nullptr);
    if (HasSelection(st)) {
        int nAnchor = st->nEditAnchor < 0 ? 0 : st->nEditAnchor > nLen ? nLen : st->nEditAnchor;
        int xAnchor = xStart + TextWidth(hdc, st->szEditShow, nAnchor);
        RECT rcSel = { xAnchor < xCaret ? xAnchor : xCaret, rcText.top,
                       xAnchor < xCaret ? xCaret : xAnchor, rcText.bottom };
        ::IntersectRect(&rcSel, &rcSel, &rcText);
        ::InvertRect(hdc, &rcSel);
    }
    ::SetCaretPos(xCaret + 1, st->cyRow / 2 - st->cyCaret + rcText.top + 2);
}

// A second click on the same cell within the double-click time opens the edit in place.
bool GridEditOnClick(HWND hWnd, GRID_STATE* st, int nRow, int nCol)
{
    DWORD dwNow = static_cast<DWORD>(::GetMessageTime());
    bool bDouble = st->dwLastClick && nRow == st->nLastClickRow && nCol == st->nLastClickCol &&
                   dwNow - st->dwLastClick <= ::GetDoubleClickTime();
    st->dwLastClick = bDouble ? 0 : (dwNow ? dwNow : 1);
    st->nLastClickRow = nRow;
    st->nLastClickCol = nCol;
    if (!bDouble || nRow < 1 || nCol < 1)
        return true;
    return GridOpenEdit(hWnd, st);
}
