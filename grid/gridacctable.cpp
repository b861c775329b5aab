/*
 * Answers accessibility clients for the grid as a whole and for single rows of it, with one class
 * playing both parts: m_pTable is null in the table and set in a row. Requests go through Answer
 * or Resolve, which fetch the grid's state afresh and, where a child is named, turn its id into a
 * row and column pair, with -1 for none. Rows are handed out as new objects and cells as ids. A
 * request to select goes on to MakeCurrent, which drives the grid through its own messages.
 */
#include "internal/gridacc.h"

#include <new>

namespace vygridacc {

namespace {

const LONG kSelectFlags = SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION;

// The host hears of a move as of a click's: a range collapses, the current cell changes, then the
// row and the column are announced. Any of them may destroy the grid.
void MakeCurrent(HWND hWnd, int nRow, int nCol, bool bFocus)
{
    if (bFocus)
        ::SetFocus(hWnd);
    // The state is looked up again after each call that can run host code, as a pointer from
    // before it may belong to a destroyed grid.
    GRID_STATE* st = GridStateOf(hWnd);
    if (!st || !GridCollapseRange(hWnd, st, true))
        return;
    st = GridStateOf(hWnd);
    if (!st)
        return;
    // Both are compared before DGM_SETCURCELL, because afterwards the current cell already equals
    // the target and neither would count as moved.
    bool bRowMoved = nRow != st->nCurRow;
    bool bColMoved = nCol != st->nCurCol;
    ::SendMessageW(hWnd, DGM_SETCURCELL, static_cast<WPARAM>(nRow), nCol);
    st = GridStateOf(hWnd);
    // If the grid kept its old cell, or the host moved it on meanwhile, nothing is announced for a
    // cell that is not current.
    if (!st || st->nCurRow != nRow || st->nCurCol != nCol)
        return;
    if (bRowMoved)
        ::SendMessageW(hWnd, DGM_NOTIFYROW, 0, 0);
    if (bColMoved && GridStateOf(hWnd))
        ::SendMessageW(hWnd, DGM_NOTIFYCOL, 0, 0);
}

// Answer picks the overload by its out type, so a failed request leaves an empty value and not the
// caller's leftovers. Another out type needs another overload.
void ClearOut(BSTR* pbstr)
{
    *pbstr = nullptr;
}

void ClearOut(IDispatch** ppdisp)
{
    *ppdisp = nullptr;
}

void ClearOut(long* pn)
{
    *pn = 0;
}

void ClearOut(VARIANT* pv)
{
    ::VariantInit(pv);
}
}

// Null when there is no window or no state for it. Callers report that as CO_E_OBJNOTCONNECTED, so
// a client may go on holding an object after its grid is gone.
GRID_STATE* GridAccessible::State() const
{
    HWND hWnd = Window();
    return hWnd ? GridStateOf(hWnd) : nullptr;
}

// A row whose row the grid no longer has answers E_FAIL to every question.
HRESULT GridAccessible::Resolve(const VARIANT& varChild, GRID_STATE** pst, AccElem* pe) const
{
    GRID_STATE* st = State();
    if (!st)
        return CO_E_OBJNOTCONNECTED;
    if (varChild.vt != VT_I4)
        return E_INVALIDARG;
    *pst = st;
    LONG nId = varChild.lVal;
    if (m_pTable) {
        if (m_nRow > st->nRows)
            return E_FAIL;
        *pe = { m_nRow, nId - 1 };
        // Ids in a row are the column plus one: 0 is the row itself, column -1, and with nCols 4
        // the highest id is 5, for column 4.
        return nId >= CHILDID_SELF && nId - 1 <= st->nCols ? S_OK : E_INVALIDARG;
    }
    // Small ids are rows, shifted by one in the same way: 0 gives row -1, the table, 1 gives row
    // 0, the header, and nRows + 1 the last row.
    if (nId >= CHILDID_SELF && nId - 1 <= st->nRows) {
        *pe = { nId - 1, -1 };
        return S_OK;
    }
    // The division undoes GridAccCellId: base + 2 * kCellsPerRow + 3 gives row 2 and leaves column
    // 3. An id below the base would give negative numbers, so it is turned away first.
    if (nId < kGridAccCellBase)
        return E_INVALIDARG;
    *pe = { (nId - kGridAccCellBase) / kCellsPerRow, (nId - kGridAccCellBase) % kCellsPerRow };
    return pe->nRow <= st->nRows && pe->nCol <= st->nCols ? S_OK : E_INVALIDARG;
}

// For questions that name no child. The out value is emptied before the state is looked up, and
// fill runs only with a live state.
template <class Out, class Fill> HRESULT GridAccessible::Answer(Out* pOut, Fill fill) const
{
    if (!pOut)
        return E_POINTER;
    ClearOut(pOut);
    GRID_STATE* st = State();
    return st ? fill(st) : CO_E_OBJNOTCONNECTED;
}

template <class Out, class Fill> HRESULT GridAccessible::Answer(const VARIANT& varChild, Out* pOut, Fill fill) const
{
    if (!pOut)
        return E_POINTER;
    ClearOut(pOut);
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varChild, &st, &e);
    // After a failure st and e may be unset, so fill must not run.
    return FAILED(hr) ? hr : fill(st, e);
}

HRESULT GridAccessible::NoText(const VARIANT& varChild, BSTR* pbstr) const
{
    return Answer(varChild, pbstr, [](GRID_STATE*, const AccElem&) { return S_FALSE; });
}

HRESULT GridAccessible::RowObject(int nRow, VARIANT* pv)
{
    // A row made from a row hangs off the same table, so a row's parent is never another row.
    GridAccessible* pRow = new (std::nothrow) GridAccessible(m_pTable ? m_pTable : this, nRow);
    if (!pRow)
        return E_OUTOFMEMORY;
    pv->vt = VT_DISPATCH;
    // The new object's first reference passes to the caller through pv, so there is no Release
    // here.
    pv->pdispVal = pRow;
    return S_OK;
}

STDMETHODIMP GridAccessible::get_accParent(IDispatch** ppdispParent)
{
    return Answer(ppdispParent, [&](GRID_STATE*) {
        if (m_pTable) {
            m_pTable->AddRef();
            *ppdispParent = m_pTable;
            return S_OK;
        }
        // The table's own parent is the system's object for the window. If that cannot be had, the
        // answer is no parent and not an error.
        HRESULT hr =
            ::CreateStdAccessibleObject(m_hWnd, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(ppdispParent));
        return SUCCEEDED(hr) && *ppdispParent ? S_OK : S_FALSE;
    });
}

STDMETHODIMP GridAccessible::get_accChildCount(long* pcountChildren)
{
    return Answer(pcountChildren, [&](GRID_STATE* st) {
        // No child id is resolved here, so a row has to check for itself that the grid still has
        // it. The extra one in the count is row 0 or column 0: nRows 5 makes six children.
        if (m_pTable && m_nRow > st->nRows)
            return E_FAIL;
        *pcountChildren = 1 + (m_pTable ? st->nCols : st->nRows);
        return S_OK;
    });
}

// Rows are objects of their own; cells are plain children of the row or of the table.
STDMETHODIMP GridAccessible::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    return Answer(varChild, ppdispChild, [&](GRID_STATE*, const AccElem& e) {
        if (varChild.lVal == CHILDID_SELF)
            return E_INVALIDARG;
        // S_FALSE tells the client that the child has no object of its own and is to be asked
        // about here, by its id.
        if (m_pTable || !IsRow(e))
            return S_FALSE;
        // Only a carrier: its reference moves to ppdispChild, so clearing v would release the
        // object the client is given.
        VARIANT v;
        HRESULT hr = RowObject(e.nRow, &v);
        if (SUCCEEDED(hr))
            *ppdispChild = v.pdispVal;
        return hr;
    });
}

STDMETHODIMP GridAccessible::get_accName(VARIANT varChild, BSTR* pszName)
{
    return Answer(varChild, pszName,
                  [&](GRID_STATE* st, const AccElem& e) { return SetText(pszName, ElemName(st, e), false); });
}

STDMETHODIMP GridAccessible::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    return Answer(varChild, pszValue, [&](GRID_STATE* st, const AccElem& e) {
        if (IsTable(e) || IsRow(e))
            return DISP_E_MEMBERNOTFOUND;
        return SetText(pszValue, GridCellText(st, e.nRow, e.nCol), true);
    });
}

STDMETHODIMP GridAccessible::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    return Answer(varChild, pvarRole, [&](GRID_STATE*, const AccElem& e) {
        SetId(pvarRole, ElemRole(e));
        return S_OK;
    });
}

STDMETHODIMP GridAccessible::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    return Answer(varChild, pvarState, [&](GRID_STATE* st, const AccElem& e) {
        SetId(pvarState, ElemState(Window(), st, e));
        return S_OK;
    });
}

STDMETHODIMP GridAccessible::get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic)
{
    if (pidTopic)
        *pidTopic = 0;
    return NoText(varChild, pszHelpFile);
}

// The current cell, while the grid has the keyboard focus.
STDMETHODIMP GridAccessible::get_accFocus(VARIANT* pvarChild)
{
    return Answer(pvarChild, [&](GRID_STATE* st) {
        if (::GetFocus() != Window())
            return S_FALSE;
        if (m_pTable) {
            if (m_nRow != st->nCurRow)
                return S_FALSE;
            SetId(pvarChild, st->nCurCol + 1);
            return S_OK;
        }
        // Without data rows there is no current cell to name, so the table itself is reported.
        SetId(pvarChild, st->nRows >= 1 ? GridAccCellId(st->nCurRow, st->nCurCol) : CHILDID_SELF);
        return S_OK;
    });
}

// One selected cell as its id, several as an enumeration of their ids that works each id out as it
// is asked for: every cell selected costs a reader nothing until it walks them, and it can skip.
STDMETHODIMP GridAccessible::get_accSelection(VARIANT* pvarChildren)
{
    return Answer(pvarChildren, [&](GRID_STATE* st) {
        GRID_CELLSPAN span = GridAccSelection(st);
        if (m_pTable) {
            // Cuts the selection down to this row: rows 2 to 4 asked of row 3 become 3 to 3, while
            // row 6 gets 1 to 0, an empty span that the next test answers with S_FALSE.
            bool bInRow = m_nRow >= span.nTop && m_nRow <= span.nBottom;
            span.nTop = bInRow ? m_nRow : 1;
            span.nBottom = bInRow ? m_nRow : 0;
        }
        if (span.nTop > span.nBottom || span.nLeft > span.nRight)
            return S_FALSE;
        if (span.nTop == span.nBottom && span.nLeft == span.nRight) {
            SetId(pvarChildren, m_pTable ? span.nLeft + 1 : GridAccCellId(span.nTop, span.nLeft));
            return S_OK;
        }
        IEnumVARIANT* pEnum = NewCellEnum(span, m_pTable != nullptr);
        if (!pEnum)
            return E_OUTOFMEMORY;
        pvarChildren->vt = VT_UNKNOWN;
        pvarChildren->punkVal = pEnum;
        return S_OK;
    });
}

STDMETHODIMP GridAccessible::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    // Called for its checks: a null pointer or a bad id is reported as such, and its S_FALSE gives
    // way to the answer that there is no action.
    HRESULT hr = NoText(varChild, pszDefaultAction);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

// Taking the focus or the selection makes a data cell the current one.
STDMETHODIMP GridAccessible::accSelect(long flagsSelect, VARIANT varChild)
{
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varChild, &st, &e);
    if (FAILED(hr))
        return hr;
    // Takes one or both of the two flags and no other: SELFLAG_TAKEFOCUS together with
    // SELFLAG_ADDSELECTION is refused.
    if (!IsDataCell(e) || !(flagsSelect & kSelectFlags) || (flagsSelect & ~kSelectFlags))
        return E_INVALIDARG;
    // st must not be used after this call, which may have destroyed the grid.
    MakeCurrent(Window(), e.nRow, e.nCol, (flagsSelect & SELFLAG_TAKEFOCUS) != 0);
    return S_OK;
}

STDMETHODIMP GridAccessible::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                         VARIANT varChild)
{
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_POINTER;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varChild, &st, &e);
    if (FAILED(hr))
        return hr;
    // The rectangle is in client coordinates. Only its corner is converted, as the size comes from
    // the rectangle itself.
    RECT rc = ElemRect(st, e);
    POINT pt = { rc.left, rc.top };
    ::ClientToScreen(Window(), &pt);
    *pxLeft = pt.x;
    *pyTop = pt.y;
    *pcxWidth = rc.right - rc.left;
    *pcyHeight = rc.bottom - rc.top;
    return S_OK;
}

// Rows lead to rows; cells lead to their neighbours in the row, and from the table also to the
// cells above and below.
HRESULT GridAccessible::NavigateFrom(const GRID_STATE* st, const AccElem& e, long navDir, VARIANT* pv)
{
    // Next and previous act as right and left for a cell, but as down and up for a row.
    bool bForward = navDir == NAVDIR_NEXT || navDir == NAVDIR_DOWN || navDir == NAVDIR_RIGHT;
    int nStep = bForward ? 1 : -1;
    if (IsRow(e)) {
        int nRow = e.nRow + nStep;
        if (navDir == NAVDIR_LEFT || navDir == NAVDIR_RIGHT || nRow < 0 || nRow > st->nRows)
            return S_FALSE;
        return RowObject(nRow, pv);
    }
    bool bVertical = navDir == NAVDIR_UP || navDir == NAVDIR_DOWN;
    // A row object has ids for its own cells alone, so it cannot name one above or below.
    if (bVertical && m_pTable)
        return S_FALSE;
    // From row 2, column 3, down leads to row 3, column 3, and previous to row 2, column 2.
    int nRow = bVertical ? e.nRow + nStep : e.nRow;
    int nCol = bVertical ? e.nCol : e.nCol + nStep;
    if (nRow < 0 || nRow > st->nRows || nCol < 0 || nCol > st->nCols)
        return S_FALSE;
    SetId(pv, m_pTable ? nCol + 1 : GridAccCellId(nRow, nCol));
    return S_OK;
}

STDMETHODIMP GridAccessible::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt)
{
    return Answer(varStart, pvarEndUpAt, [&](GRID_STATE* st, const AccElem& e) {
        if (navDir == NAVDIR_FIRSTCHILD || navDir == NAVDIR_LASTCHILD) {
            // First and last child are asked of the object itself: a row known to the table by its
            // id has to be fetched as an object first.
            if (varStart.lVal != CHILDID_SELF)
                return E_INVALIDARG;
            bool bFirst = navDir == NAVDIR_FIRSTCHILD;
            if (!m_pTable)
                return RowObject(bFirst ? 0 : st->nRows, pvarEndUpAt);
            SetId(pvarEndUpAt, bFirst ? 1 : st->nCols + 1);
            return S_OK;
        }
        // The six directions have consecutive values from NAVDIR_UP to NAVDIR_PREVIOUS. Other
        // values, and steps sideways from the table, lead nowhere.
        if (navDir < NAVDIR_UP || navDir > NAVDIR_PREVIOUS || IsTable(e))
            return S_FALSE;
        return NavigateFrom(st, e, navDir, pvarEndUpAt);
    });
}

STDMETHODIMP GridAccessible::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    return Answer(pvarChild, [&](GRID_STATE* st) {
        POINT pt = {xLeft, yTop};
        ::ScreenToClient(Window(), &pt);
        if (pt.x < 0 || pt.y < 0 || pt.x >= st->cxClient || pt.y >= st->cyClient)
            return S_FALSE;
        int nRow = GridRowAt(st, pt.y);
        // A cell is found in two steps: the table gives the row object under the point, and that
        // object, asked in turn, gives the cell. A point on no row or no column stands for the
        // object asked.
        if (!m_pTable) {
            if (nRow < 0) {
                SetId(pvarChild, CHILDID_SELF);
                return S_OK;
            }
            return RowObject(nRow, pvarChild);
        }
        if (nRow != m_nRow)
            return S_FALSE;
        int nCol = GridColAt(st, pt.x);
        SetId(pvarChild, nCol < 0 ? CHILDID_SELF : nCol + 1);
        return S_OK;
    });
}

STDMETHODIMP GridAccessible::accDoDefaultAction(VARIANT varChild)
{
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varChild, &st, &e);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

}
