#include "gridaccessible.h"

#include <oleacc.h>

#include <climits>
#include <new>
#include <string>

namespace {

const wchar_t kTableProp[] = L"vy_grid_accessible";
// The 64-bit import library of the accessibility library resolves IID_IAccessible to a code thunk.
const IID kIidAccessible = __uuidof(IAccessible);
const int kCellsPerRow = kGridMaxCols + 1;
const LONG kSelectFlags = SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION;

// What clients were last told of each state record.
struct AccSeen {
    int nCurRow;
    int nCurCol;
    GRID_CELLSPAN sel;
    bool bFocused;
};
AccSeen g_AccSeen[kGridRecords];

// The table (nRow below 0), one row (nCol below 0) or one cell.
struct AccElem {
    int nRow;
    int nCol;
};

bool IsTable(const AccElem& e) { return e.nRow < 0; }
bool IsRow(const AccElem& e) { return e.nRow >= 0 && e.nCol < 0; }
bool IsDataCell(const AccElem& e) { return e.nRow >= 1 && e.nCol >= 1; }

bool SameSpan(const GRID_CELLSPAN& a, const GRID_CELLSPAN& b)
{
    return a.nTop == b.nTop && a.nLeft == b.nLeft && a.nBottom == b.nBottom && a.nRight == b.nRight;
}

bool InSpan(const GRID_CELLSPAN& span, int nRow, int nCol)
{
    return nRow >= span.nTop && nRow <= span.nBottom && nCol >= span.nLeft && nCol <= span.nRight;
}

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
    if (InSpan(GridAccSelection(st), e.nRow, e.nCol))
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

void Announce(HWND hWnd, DWORD dwEvent, LONG nChild)
{
    ::NotifyWinEvent(dwEvent, hWnd, OBJID_CLIENT, nChild);
}

// The host hears of a move as of a click's: the current cell changes, then the row and the column
// are announced. Any of them may destroy the grid.
void MakeCurrent(HWND hWnd, int nRow, int nCol, bool bFocus)
{
    if (bFocus)
        ::SetFocus(hWnd);
    GRID_STATE* st = GridStateOf(hWnd);
    if (!st)
        return;
    bool bRowMoved = nRow != st->nCurRow;
    bool bColMoved = nCol != st->nCurCol;
    ::SendMessageW(hWnd, DGM_SETCURCELL, static_cast<WPARAM>(nRow), nCol);
    st = GridStateOf(hWnd);
    if (!st || st->nCurRow != nRow || st->nCurCol != nCol)
        return;
    if (bRowMoved)
        ::SendMessageW(hWnd, DGM_NOTIFYROW, 0, 0);
    if (bColMoved && GridStateOf(hWnd))
        ::SendMessageW(hWnd, DGM_NOTIFYCOL, 0, 0);
}

// The ids of a span of cells, as the table names them or, for one row, as that row does.
class CellEnum final : public IEnumVARIANT {
public:
    CellEnum(const GRID_CELLSPAN& span, bool bInRow, ULONG nAt)
        : m_cRef(1), m_span(span), m_bInRow(bInRow), m_nAt(nAt)
    {
    }
    CellEnum(const CellEnum&) = delete;
    CellEnum& operator=(const CellEnum&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IEnumVARIANT)
            return E_NOINTERFACE;
        *ppv = static_cast<IEnumVARIANT*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_cRef)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG cRef = ::InterlockedDecrement(&m_cRef);
        if (!cRef)
            delete this;
        return static_cast<ULONG>(cRef);
    }

    STDMETHODIMP Next(ULONG celt, VARIANT* rgVar, ULONG* pFetched) override
    {
        if (pFetched)
            *pFetched = 0;
        if (!rgVar)
            return E_POINTER;
        ULONG n = 0;
        for (; n < celt && m_nAt < Count(); ++n, ++m_nAt) {
            ::VariantInit(&rgVar[n]);
            SetId(&rgVar[n], IdAt(m_nAt));
        }
        if (pFetched)
            *pFetched = n;
        return n == celt ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG celt) override
    {
        ULONG nLeft = Count() - m_nAt;
        m_nAt += celt < nLeft ? celt : nLeft;
        return celt <= nLeft ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_nAt = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumVARIANT** ppEnum) override
    {
        if (!ppEnum)
            return E_POINTER;
        *ppEnum = new (std::nothrow) CellEnum(m_span, m_bInRow, m_nAt);
        return *ppEnum ? S_OK : E_OUTOFMEMORY;
    }

private:
    ~CellEnum() = default;

    ULONG Width() const { return static_cast<ULONG>(m_span.nRight - m_span.nLeft + 1); }
    ULONG Count() const { return static_cast<ULONG>(m_span.nBottom - m_span.nTop + 1) * Width(); }
    LONG IdAt(ULONG n) const
    {
        int nRow = m_span.nTop + static_cast<int>(n / Width());
        int nCol = m_span.nLeft + static_cast<int>(n % Width());
        return m_bInRow ? nCol + 1 : GridAccCellId(nRow, nCol);
    }

    LONG m_cRef;
    GRID_CELLSPAN m_span;
    bool m_bInRow;
    ULONG m_nAt;
};

// The table of one grid window, or one of its rows. Each call finds the grid anew; once the window
// is gone the table is cut off, and the rows with it.
class GridAccessible final : public IAccessible {
public:
    explicit GridAccessible(HWND hWnd) : m_cRef(1), m_hWnd(hWnd), m_pTable(nullptr), m_nRow(-1) {}
    GridAccessible(GridAccessible* pTable, int nRow)
        : m_cRef(1), m_hWnd(nullptr), m_pTable(pTable), m_nRow(nRow)
    {
        m_pTable->AddRef();
    }
    GridAccessible(const GridAccessible&) = delete;
    GridAccessible& operator=(const GridAccessible&) = delete;

    void Disconnect() { m_hWnd = nullptr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != kIidAccessible)
            return E_NOINTERFACE;
        *ppv = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_cRef)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG cRef = ::InterlockedDecrement(&m_cRef);
        if (!cRef)
            delete this;
        return static_cast<ULONG>(cRef);
    }

    // IDispatch: clients call the interface directly.
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override
    {
        if (pctinfo)
            *pctinfo = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override
    {
        if (ppTInfo)
            *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    STDMETHODIMP get_accParent(IDispatch** ppdispParent) override;
    STDMETHODIMP get_accChildCount(long* pcountChildren) override;
    STDMETHODIMP get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override;
    STDMETHODIMP get_accValue(VARIANT varChild, BSTR* pszValue) override;
    STDMETHODIMP get_accDescription(VARIANT varChild, BSTR* pszDescription) override
    {
        return NoText(varChild, pszDescription);
    }
    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    STDMETHODIMP get_accState(VARIANT varChild, VARIANT* pvarState) override;
    STDMETHODIMP get_accHelp(VARIANT varChild, BSTR* pszHelp) override { return NoText(varChild, pszHelp); }
    STDMETHODIMP get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
    STDMETHODIMP get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override
    {
        return NoText(varChild, pszKeyboardShortcut);
    }
    STDMETHODIMP get_accFocus(VARIANT* pvarChild) override;
    STDMETHODIMP get_accSelection(VARIANT* pvarChildren) override;
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    STDMETHODIMP accSelect(long flagsSelect, VARIANT varChild) override;
    STDMETHODIMP accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                             VARIANT varChild) override;
    STDMETHODIMP accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    STDMETHODIMP accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override;
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~GridAccessible()
    {
        if (m_pTable)
            m_pTable->Release();
    }

    HWND Window() const { return m_pTable ? m_pTable->m_hWnd : m_hWnd; }
    GRID_STATE* State() const;
    HRESULT Resolve(const VARIANT& varChild, GRID_STATE** pst, AccElem* pe) const;
    HRESULT NoText(const VARIANT& varChild, BSTR* pbstr) const;
    HRESULT RowObject(int nRow, VARIANT* pv);
    HRESULT NavigateFrom(const GRID_STATE* st, const AccElem& e, long navDir, VARIANT* pv);

    LONG m_cRef;
    HWND m_hWnd;                    // the table's window, null once cut off
    GridAccessible* m_pTable;       // a row's table, held; null for the table
    int m_nRow;
};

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
        return nId >= CHILDID_SELF && nId - 1 <= st->nCols ? S_OK : E_INVALIDARG;
    }
    if (nId >= CHILDID_SELF && nId - 1 <= st->nRows) {
        *pe = { nId - 1, -1 };
        return S_OK;
    }
    if (nId < kGridAccCellBase)
        return E_INVALIDARG;
    *pe = { (nId - kGridAccCellBase) / kCellsPerRow, (nId - kGridAccCellBase) % kCellsPerRow };
    return pe->nRow <= st->nRows && pe->nCol <= st->nCols ? S_OK : E_INVALIDARG;
}

HRESULT GridAccessible::NoText(const VARIANT& varChild, BSTR* pbstr) const
{
    if (!pbstr)
        return E_POINTER;
    *pbstr = nullptr;
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varChild, &st, &e);
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT GridAccessible::RowObject(int nRow, VARIANT* pv)
{
    GridAccessible* pRow = new (std::nothrow) GridAccessible(m_pTable ? m_pTable : this, nRow);
    if (!pRow)
        return E_OUTOFMEMORY;
    pv->vt = VT_DISPATCH;
    pv->pdispVal = pRow;
    return S_OK;
}

STDMETHODIMP GridAccessible::get_accParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_POINTER;
    *ppdispParent = nullptr;
    if (!State())
        return CO_E_OBJNOTCONNECTED;
    if (m_pTable) {
        m_pTable->AddRef();
        *ppdispParent = m_pTable;
        return S_OK;
    }
    HRESULT hr = ::CreateStdAccessibleObject(m_hWnd, OBJID_WINDOW, IID_IDispatch,
                                             reinterpret_cast<void**>(ppdispParent));
    return SUCCEEDED(hr) && *ppdispParent ? S_OK : S_FALSE;
}

STDMETHODIMP GridAccessible::get_accChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = 0;
    GRID_STATE* st = State();
    if (!st)
        return CO_E_OBJNOTCONNECTED;
    if (m_pTable && m_nRow > st->nRows)
        return E_FAIL;
    *pcountChildren = 1 + (m_pTable ? st->nCols : st->nRows);
    return S_OK;
}

// Rows are objects of their own; cells are plain children of the row or of the table.
STDMETHODIMP GridAccessible::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = nullptr;
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varChild, &st, &e);
    if (FAILED(hr))
        return hr;
    if (varChild.lVal == CHILDID_SELF)
        return E_INVALIDARG;
    if (m_pTable || !IsRow(e))
        return S_FALSE;
    VARIANT v;
    hr = RowObject(e.nRow, &v);
    if (SUCCEEDED(hr))
        *ppdispChild = v.pdispVal;
    return hr;
}

STDMETHODIMP GridAccessible::get_accName(VARIANT varChild, BSTR* pszName)
{
    if (!pszName)
        return E_POINTER;
    *pszName = nullptr;
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varChild, &st, &e);
    return FAILED(hr) ? hr : SetText(pszName, ElemName(st, e), false);
}

STDMETHODIMP GridAccessible::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    if (!pszValue)
        return E_POINTER;
    *pszValue = nullptr;
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varChild, &st, &e);
    if (FAILED(hr))
        return hr;
    if (IsTable(e) || IsRow(e))
        return DISP_E_MEMBERNOTFOUND;
    return SetText(pszValue, GridCellText(st, e.nRow, e.nCol), true);
}

STDMETHODIMP GridAccessible::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (!pvarRole)
        return E_POINTER;
    ::VariantInit(pvarRole);
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varChild, &st, &e);
    if (FAILED(hr))
        return hr;
    SetId(pvarRole, ElemRole(e));
    return S_OK;
}

STDMETHODIMP GridAccessible::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (!pvarState)
        return E_POINTER;
    ::VariantInit(pvarState);
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varChild, &st, &e);
    if (FAILED(hr))
        return hr;
    SetId(pvarState, ElemState(Window(), st, e));
    return S_OK;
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
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    GRID_STATE* st = State();
    if (!st)
        return CO_E_OBJNOTCONNECTED;
    if (::GetFocus() != Window())
        return S_FALSE;
    if (m_pTable) {
        if (m_nRow != st->nCurRow)
            return S_FALSE;
        SetId(pvarChild, st->nCurCol + 1);
        return S_OK;
    }
    SetId(pvarChild, st->nRows >= 1 ? GridAccCellId(st->nCurRow, st->nCurCol) : CHILDID_SELF);
    return S_OK;
}

// One selected cell as its id, several as an enumeration of their ids.
STDMETHODIMP GridAccessible::get_accSelection(VARIANT* pvarChildren)
{
    if (!pvarChildren)
        return E_POINTER;
    ::VariantInit(pvarChildren);
    GRID_STATE* st = State();
    if (!st)
        return CO_E_OBJNOTCONNECTED;
    GRID_CELLSPAN span = GridAccSelection(st);
    if (m_pTable) {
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
    CellEnum* pEnum = new (std::nothrow) CellEnum(span, m_pTable != nullptr, 0);
    if (!pEnum)
        return E_OUTOFMEMORY;
    pvarChildren->vt = VT_UNKNOWN;
    pvarChildren->punkVal = pEnum;
    return S_OK;
}

STDMETHODIMP GridAccessible::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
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
    if (!IsDataCell(e) || !(flagsSelect & kSelectFlags) || (flagsSelect & ~kSelectFlags))
        return E_INVALIDARG;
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
    bool bForward = navDir == NAVDIR_NEXT || navDir == NAVDIR_DOWN || navDir == NAVDIR_RIGHT;
    int nStep = bForward ? 1 : -1;
    if (IsRow(e)) {
        int nRow = e.nRow + nStep;
        if (navDir == NAVDIR_LEFT || navDir == NAVDIR_RIGHT || nRow < 0 || nRow > st->nRows)
            return S_FALSE;
        return RowObject(nRow, pv);
    }
    bool bVertical = navDir == NAVDIR_UP || navDir == NAVDIR_DOWN;
    if (bVertical && m_pTable)
        return S_FALSE;
    int nRow = bVertical ? e.nRow + nStep : e.nRow;
    int nCol = bVertical ? e.nCol : e.nCol + nStep;
    if (nRow < 0 || nRow > st->nRows || nCol < 0 || nCol > st->nCols)
        return S_FALSE;
    SetId(pv, m_pTable ? nCol + 1 : GridAccCellId(nRow, nCol));
    return S_OK;
}

STDMETHODIMP GridAccessible::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt)
{
    if (!pvarEndUpAt)
        return E_POINTER;
    ::VariantInit(pvarEndUpAt);
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varStart, &st, &e);
    if (FAILED(hr))
        return hr;
    bool bSelf = varStart.lVal == CHILDID_SELF;
    if (navDir == NAVDIR_FIRSTCHILD || navDir == NAVDIR_LASTCHILD) {
        if (!bSelf)
            return E_INVALIDARG;
        bool bFirst = navDir == NAVDIR_FIRSTCHILD;
        if (!m_pTable)
            return RowObject(bFirst ? 0 : st->nRows, pvarEndUpAt);
        SetId(pvarEndUpAt, bFirst ? 1 : st->nCols + 1);
        return S_OK;
    }
    if (navDir < NAVDIR_UP || navDir > NAVDIR_PREVIOUS || IsTable(e))
        return S_FALSE;
    return NavigateFrom(st, e, navDir, pvarEndUpAt);
}

STDMETHODIMP GridAccessible::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    GRID_STATE* st = State();
    if (!st)
        return CO_E_OBJNOTCONNECTED;
    POINT pt = { xLeft, yTop };
    ::ScreenToClient(Window(), &pt);
    if (pt.x < 0 || pt.y < 0 || pt.x >= st->cxClient || pt.y >= st->cyClient)
        return S_FALSE;
    int nRow = GridRowAt(st, pt.y);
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
}

STDMETHODIMP GridAccessible::accDoDefaultAction(VARIANT varChild)
{
    GRID_STATE* st;
    AccElem e;
    HRESULT hr = Resolve(varChild, &st, &e);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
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
    if (st->nRows < 1)
        return { 1, 1, 0, 0 };
    return { st->nCurRow, st->nCurCol, st->nCurRow, st->nCurCol };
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
