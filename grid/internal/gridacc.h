// Inside the library only: the grid's accessible table and row objects, and what they share.
#ifndef VYCLASS_GRID_INTERNAL_GRIDACC_H
#define VYCLASS_GRID_INTERNAL_GRIDACC_H

#include "gridaccessible.h"

#include <oleacc.h>

#include <string>

namespace vygridacc {

// The 64-bit import library of the accessibility library resolves IID_IAccessible to a code thunk.
const IID kIidAccessible = __uuidof(IAccessible);
const int kCellsPerRow = kGridMaxCols + 1;

// The table (nRow below 0), one row (nCol below 0) or one cell.
struct AccElem {
    int nRow;
    int nCol;
};

inline bool IsTable(const AccElem& e) { return e.nRow < 0; }
inline bool IsRow(const AccElem& e) { return e.nRow >= 0 && e.nCol < 0; }
inline bool IsDataCell(const AccElem& e) { return e.nRow >= 1 && e.nCol >= 1; }

// Where an element lies in client coordinates, what it reads as, and the state it is in.
RECT ElemRect(const GRID_STATE* st, const AccElem& e);
std::wstring ElemName(const GRID_STATE* st, const AccElem& e);
LONG ElemRole(const AccElem& e);
LONG ElemState(HWND hWnd, const GRID_STATE* st, const AccElem& e);
// S_FALSE for an empty text unless empty is a value.
HRESULT SetText(BSTR* pbstr, const std::wstring& text, bool bEmptyIsValue);
void SetId(VARIANT* pv, LONG nId);

// IUnknown for the grid's COM objects: Self answers for IUnknown and what Self::Has names, and goes
// with its last reference.
template <class Iface, class Self> class AccUnknown : public Iface {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && !Self::Has(riid))
            return E_NOINTERFACE;
        *ppv = static_cast<Iface*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_cRef)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG cRef = ::InterlockedDecrement(&m_cRef);
        if (!cRef)
            delete static_cast<Self*>(this);
        return static_cast<ULONG>(cRef);
    }

protected:
    AccUnknown() = default;
    ~AccUnknown() = default;

private:
    LONG m_cRef = 1;
};

// The ids of a span of cells, as the table names them or, for one row, as that row does; the
// caller owns the one reference, null when memory ran out.
IEnumVARIANT* NewCellEnum(const GRID_CELLSPAN& span, bool bInRow);

// The table of one grid window, or one of its rows. Each call finds the grid anew; once the window
// is gone the table is cut off, and the rows with it.
class GridAccessible final : public AccUnknown<IAccessible, GridAccessible> {
public:
    explicit GridAccessible(HWND hWnd) : m_hWnd(hWnd), m_pTable(nullptr), m_nRow(-1) {}
    GridAccessible(GridAccessible* pTable, int nRow) : m_hWnd(nullptr), m_pTable(pTable), m_nRow(nRow)
    {
        m_pTable->AddRef();
    }
    GridAccessible(const GridAccessible&) = delete;
    GridAccessible& operator=(const GridAccessible&) = delete;

    void Disconnect() { m_hWnd = nullptr; }
    static bool Has(REFIID riid) { return riid == IID_IDispatch || riid == kIidAccessible; }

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
    friend class AccUnknown<IAccessible, GridAccessible>;
    ~GridAccessible()
    {
        if (m_pTable)
            m_pTable->Release();
    }

    HWND Window() const { return m_pTable ? m_pTable->m_hWnd : m_hWnd; }
    GRID_STATE* State() const;
    HRESULT Resolve(const VARIANT& varChild, GRID_STATE** pst, AccElem* pe) const;
    // The preamble the getters share: the out value is cleared, the grid (and the child) found, and
    // fill answers from it.
    template <class Out, class Fill> HRESULT Answer(Out* pOut, Fill fill) const;
    template <class Out, class Fill> HRESULT Answer(const VARIANT& varChild, Out* pOut, Fill fill) const;
    HRESULT NoText(const VARIANT& varChild, BSTR* pbstr) const;
    HRESULT RowObject(int nRow, VARIANT* pv);
    HRESULT NavigateFrom(const GRID_STATE* st, const AccElem& e, long navDir, VARIANT* pv);

    HWND m_hWnd;                    // the table's window, null once cut off
    GridAccessible* m_pTable;       // a row's table, held; null for the table
    int m_nRow;
};
}

#endif
