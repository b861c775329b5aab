#include "internal/gridacc.h"

#include <climits>

namespace vygridacc {

namespace {

int ClampToInt(long long n)
{
    return n > INT_MAX / 2 ? INT_MAX / 2 : n < INT_MIN / 2 ? INT_MIN / 2 : static_cast<int>(n);
}

// Columns left of the first shown one lie left of the row titles, where scrolling back puts them;
// the row-title column always starts at the left edge.
void ColumnEdges(const GRID_STATE* st, int nCol, RECT* prc)
{
    if (nCol == 0) {
        prc->left = 0;
        prc->right = st->cxCol[0];
        return;
    }
    if (nCol >= st->nLeftCol) {
        RECT rc = GridCellRect(st, 1, nCol);
        prc->left = rc.left;
        prc->right = rc.right;
        return;
    }
    long long left = st->cxCol[0];
    for (int c = nCol; c < st->nLeftCol && c <= kGridMaxCols; ++c)
        left -= st->cxCol[c];
    prc->left = ClampToInt(left);
    prc->right = ClampToInt(left + st->cxCol[nCol]);
}

// Rows above the top one lie above the header band, where scrolling back puts them.
void RowEdges(const GRID_STATE* st, int nRow, RECT* prc)
{
    if (nRow == 0 || nRow >= st->nTopRow) {
        RECT rc = GridCellRect(st, nRow, 1);
        prc->top = rc.top;
        prc->bottom = rc.bottom;
        return;
    }
    long long top = st->cyTitle + st->cyHeader - static_cast<long long>(st->nTopRow - nRow) * st->cyRow;
    prc->top = ClampToInt(top);
    prc->bottom = ClampToInt(top + st->cyRow);
}

bool RowShown(const GRID_STATE* st, int nRow)
{
    if (nRow == 0)
        return true;
    RECT rc = {};
    RowEdges(st, nRow, &rc);
    return nRow >= st->nTopRow && rc.top < st->cyClient;
}

// Columns 1 to 26 read "A" to "Z", then "AA" on, as the header shows them.
std::wstring ColumnLetters(int nCol)
{
    std::wstring letters;
    int nFirst = (nCol - 1) / 26;
    if (nFirst)
        letters += static_cast<wchar_t>(L'A' + nFirst - 1);
    letters += static_cast<wchar_t>(L'A' + (nCol - 1) % 26);
    return letters;
}

// What the header shows, or the letters where it shows nothing.
std::wstring ColumnTitle(const GRID_STATE* st, int nCol)
{
    const wchar_t* pszTitle = GridCellText(st, 0, nCol);
    if (nCol >= 1 && (st->bColLetters || !pszTitle[0]))
        return ColumnLetters(nCol);
    return pszTitle;
}

std::wstring RowTitle(const GRID_STATE* st, int nRow)
{
    const wchar_t* pszTitle = GridCellText(st, nRow, 0);
    if (nRow >= 1 && (st->bRowNumbers || !pszTitle[0]))
        return std::to_wstring(nRow);
    return pszTitle;
}

}

// In client coordinates; a row reaches from the row titles to the last column's right edge.
RECT ElemRect(const GRID_STATE* st, const AccElem& e)
{
    RECT rc = { 0, 0, st->cxClient, st->cyClient };
    if (IsTable(e))
        return rc;
    RowEdges(st, e.nRow, &rc);
    if (IsRow(e)) {
        RECT rcLast;
        ColumnEdges(st, st->nCols, &rcLast);
        rc.left = 0;
        rc.right = rcLast.right;
        return rc;
    }
    ColumnEdges(st, e.nCol, &rc);
    return rc;
}

std::wstring ElemName(const GRID_STATE* st, const AccElem& e)
{
    if (IsTable(e))
        return st->szTitle;
    if (IsRow(e))
        return e.nRow ? RowTitle(st, e.nRow) : std::wstring();
    if (e.nRow == 0)
        return ColumnTitle(st, e.nCol);
    if (e.nCol == 0)
        return RowTitle(st, e.nRow);
    return ColumnTitle(st, e.nCol) + L" " + RowTitle(st, e.nRow);
}

LONG ElemRole(const AccElem& e)
{
    if (IsTable(e))
        return ROLE_SYSTEM_TABLE;
    if (IsRow(e))
        return ROLE_SYSTEM_ROW;
    if (e.nRow == 0)
        return ROLE_SYSTEM_COLUMNHEADER;
    return e.nCol == 0 ? ROLE_SYSTEM_ROWHEADER : ROLE_SYSTEM_CELL;
}

LONG TableState(HWND hWnd)
{
    LONG nState = STATE_SYSTEM_FOCUSABLE;
    if (::GetFocus() == hWnd)
        nState |= STATE_SYSTEM_FOCUSED;
    if (!::IsWindowVisible(hWnd))
        nState |= STATE_SYSTEM_INVISIBLE;
    if (!::IsWindowEnabled(hWnd))
        nState |= STATE_SYSTEM_UNAVAILABLE;
    return nState;
}

// A cell the user cannot type into reads as read-only: protected, a title, or in a grid that
// takes no typing.
LONG ElemState(HWND hWnd, const GRID_STATE* st, const AccElem& e)
{
    if (IsTable(e))
        return TableState(hWnd);
    LONG nState = ::IsWindowVisible(hWnd) ? 0 : STATE_SYSTEM_INVISIBLE;
    if (!RowShown(st, e.nRow))
        nState |= STATE_SYSTEM_OFFSCREEN;
    if (IsRow(e))
        return nState;
    if (!st->cxCol[e.nCol])
        nState |= STATE_SYSTEM_INVISIBLE;
    else if (!GridCellShown(st, e.nRow, e.nCol))
        nState |= STATE_SYSTEM_OFFSCREEN;
    if (!IsDataCell(e))
        return nState | STATE_SYSTEM_READONLY;
    nState |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (::GetFocus() == hWnd && e.nRow == st->nCurRow && e.nCol == st->nCurCol)
        nState |= STATE_SYSTEM_FOCUSED;
    if (GridCellInSelection(st, e.nRow, e.nCol))
        nState |= STATE_SYSTEM_SELECTED;
    if (!st->bEditable || GridCellProtected(st, e.nRow, e.nCol))
        nState |= STATE_SYSTEM_READONLY;
    if (GridCellType(st, e.nRow, e.nCol) == DGT_TRUE)
        nState |= STATE_SYSTEM_CHECKED;
    return nState;
}

HRESULT SetText(BSTR* pbstr, const std::wstring& text, bool bEmptyIsValue)
{
    if (text.empty() && !bEmptyIsValue)
        return S_FALSE;
    *pbstr = ::SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
    return *pbstr ? S_OK : E_OUTOFMEMORY;
}

void SetId(VARIANT* pv, LONG nId)
{
    pv->vt = VT_I4;
    pv->lVal = nId;
}

}
