// The leak census of the grid folder: the data grid made in a live form, sized, given texts and
// colours, painted, cleared and filled again, destroyed and deleted.
#include "support/census.h"
#include "support/formtest.h"
#include "grid/datagrid.h"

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

const CensusRow kRows[] = {
    {"DataGrid", MakeDataGrid, kCycles, nullptr},
};

CENSUS_TABLE(kRows, vytest::LiveForm);

}
