// The leak census of the grid folder: the data grid made in a live form, sized, given texts and
// colours, painted, cleared and filled again, destroyed and deleted; and a grid whose accessible
// object a client holds until the grid is gone.
#include "support/census.h"
#include "support/formtest.h"
#include "grid/datagrid.h"

#include <oleacc.h>

namespace {

using vytest::CensusRow;
using vytest::OwnWindow;

const int kCycles = 100;

void SetText(HWND hGrid, int nRow, int nCol, const wchar_t* pszText)
{
    DG_CELL cell = {nRow, nCol};
    ::SendMessageW(hGrid, DGM_SETCELLTEXT, reinterpret_cast<WPARAM>(&cell),
                   reinterpret_cast<LPARAM>(pszText));
}

std::shared_ptr<void> MakeDataGrid(HWND hForm)
{
    CVyDataGrid* p = new CVyDataGrid;
    p->Create(hForm, 0, 0, 300, 200, 0);
    HWND hGrid = p->m_hWnd;
    ::SendMessageW(hGrid, DGM_SETSIZE, 4, 3);
    SetText(hGrid, 1, 1, L"one");
    SetText(hGrid, 2, 2, L"two");
    DG_CELL cell = {1, 2};
    ::SendMessageW(hGrid, DGM_SETCELLBKCOLOR, reinterpret_cast<WPARAM>(&cell), RGB(200, 220, 240));
    ::SendMessageW(hGrid, DGM_SETFOCUSCOLOR, RGB(0, 0, 255), 0);
    ::SendMessageW(hGrid, DGM_SHOWROWNUMBERS, TRUE, 0);
    ::UpdateWindow(hGrid);
    ::SendMessageW(hGrid, DGM_CLEAR, 0, 0);
    SetText(hGrid, 1, 1, L"again");
    return OwnWindow(p);
}

// The client walks into a row and reads it; its last release, after the grid's end, frees the object.
std::shared_ptr<void> MakeAccessedDataGrid(HWND hForm)
{
    CVyDataGrid* p = new CVyDataGrid;
    p->Create(hForm, 0, 0, 300, 200, 0);
    ::SendMessageW(p->m_hWnd, DGM_SETSIZE, 4, 3);
    SetText(p->m_hWnd, 1, 1, L"one");
    IAccessible* pTable = nullptr;
    ::AccessibleObjectFromWindow(p->m_hWnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&pTable));
    EXPECT_TRUE(pTable);
    VARIANT child;
    ::VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = 2;
    IDispatch* pRow = nullptr;
    if (pTable && pTable->get_accChild(child, &pRow) == S_OK) {
        BSTR bstrName = nullptr;
        static_cast<IAccessible*>(pRow)->get_accName(child, &bstrName);
        ::SysFreeString(bstrName);
    }
    return std::shared_ptr<void>(p, [pTable, pRow](void* pv) {
        CVyDataGrid* pGrid = static_cast<CVyDataGrid*>(pv);
        ::DestroyWindow(pGrid->m_hWnd);
        delete pGrid;
        EXPECT_EQ(pRow ? pRow->Release() : 0u, 0u);
        EXPECT_EQ(pTable ? pTable->Release() : 0u, 0u);
    });
}

// Measured with the platform's own accessible object in place of the grid's, the same bytes stay.
const char* const kMarshalLeak = vytest::OnWine()
    ? "Wine's COM keeps about a kilobyte (1032 bytes in a 32-bit process) of every interface "
      "marshalled and unmarshalled within one apartment, as each AccessibleObjectFromWindow does"
    : nullptr;

const CensusRow kRows[] = {
    {"DataGrid", MakeDataGrid, kCycles, nullptr},
    {"DataGridAccessed", MakeAccessedDataGrid, kCycles, kMarshalLeak},
};

CENSUS_TABLE(kRows, vytest::LiveForm);

}
