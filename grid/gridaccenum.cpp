/*
 * Hands out the ids of a block of cells through the standard variant enumerator, row by row from
 * the top left. The span is copied in at construction and a running position is the only state
 * that changes: Next, Skip and Reset move it, and Clone carries it along. One flag picks between
 * ids counted within a row object and ids valid for the whole table.
 */
#include "internal/gridacc.h"

#include <new>

namespace vygridacc {

namespace {

// Each id is worked out from its place in the span, so a span of millions costs what one does.
class CellEnum final : public AccUnknown<IEnumVARIANT, CellEnum> {
public:
    CellEnum(const GRID_CELLSPAN& span, bool bInRow, ULONG nAt) : m_span(span), m_bInRow(bInRow), m_nAt(nAt) {}
    CellEnum(const CellEnum&) = delete;
    CellEnum& operator=(const CellEnum&) = delete;

    static bool Has(REFIID riid) { return riid == IID_IEnumVARIANT; }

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
        // Cannot wrap below zero: Next stops at Count, and the clamp here holds m_nAt there too.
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
    friend class AccUnknown<IEnumVARIANT, CellEnum>;
    ~CellEnum() = default;

    ULONG Width() const { return static_cast<ULONG>(m_span.nRight - m_span.nLeft + 1); }
    ULONG Count() const { return static_cast<ULONG>(m_span.nBottom - m_span.nTop + 1) * Width(); }
    LONG IdAt(ULONG n) const
    {
        // With nTop 2 and columns 1 to 3, n 4 gives row 2 + 4 / 3 = 3 and column 1 + 4 % 3 = 2,
        // which a row object calls child 3.
        int nRow = m_span.nTop + static_cast<int>(n / Width());
        int nCol = m_span.nLeft + static_cast<int>(n % Width());
        return m_bInRow ? nCol + 1 : GridAccCellId(nRow, nCol);
    }

    GRID_CELLSPAN m_span;
    bool m_bInRow;
    ULONG m_nAt;
};
}

IEnumVARIANT* NewCellEnum(const GRID_CELLSPAN& span, bool bInRow)
{
    return new (std::nothrow) CellEnum(span, bInRow, 0);
}

}
