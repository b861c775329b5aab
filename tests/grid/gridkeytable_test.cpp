// The grid typed to through the library's message loop inside a form between two other tab stops
// and inside a dialog before OK and Cancel.
#include "grid/gridform.h"
#include "support/keytable.h"

#include <gtest/gtest.h>

namespace {

using vytest::KeyAct;
using vytest::KeyRow;
using vytest::Notice;

Notice Grid(UINT code)
{
    return {WM_COMMAND, code};
}

// The object is returned even if Create fails; the caller then holds a CVyDataGrid without a
// window, and the sizing messages are skipped.
CVyWnd* MakeGrid(HWND hParent)
{
    auto* p = new CVyDataGrid;
    DATAGRID_CREATE dc;
    dc.hParent = hParent;
    dc.hMenu = vytest::ReentryMenuId();
    dc.x = 120;
    dc.y = 40;
    dc.cx = 260;
    dc.cy = 160;
    dc.dwStyle = WS_TABSTOP;
    if (!p->Create(&dc))
        return p;
    p->SendMessageW(DGM_SETSIZE, 10, 4);
    p->SendMessageW(DGM_SETEDITABLE, 1, 0);
    return p;
}

// The starting state named by each key case: cell (1, 1) is current and holds one character, which
// the length checks build on.
void AtFirstCell(HWND hGrid)
{
    gridtest::SetCell(hGrid, 1, 1, L"a");
    ::SendMessageW(hGrid, DGM_SETCURCELL, 1, 1);
}

long Row(HWND hGrid)
{
    return static_cast<long>(::SendMessageW(hGrid, DGM_GETCURROW, 0, 0));
}

long Col(HWND hGrid)
{
    return static_cast<long>(::SendMessageW(hGrid, DGM_GETCURCOL, 0, 0));
}

// rg starts zeroed, so a grid that writes nothing yields 0, which no case expects.
long RangeBottom(HWND hGrid)
{
    DG_RANGE rg = {};
    ::SendMessageW(hGrid, DGM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(&rg));
    return rg.nBottom;
}

// The window is not needed; the parameter keeps the signature of the table's other readers.
long ClipboardLength(HWND)
{
    return static_cast<long>(gridtest::ClipboardText().size());
}

long FirstCellLength(HWND hGrid)
{
    return static_cast<long>(gridtest::CellMsg(hGrid, DGM_GETCELLTEXTLENGTH, 1, 1));
}

// Each case gives its name, the keys, the preparation, the value to read, the expected result and
// the notifications with their counts. Delete expects length 1 because the grid reports the key
// and keeps the "a"; Ctrl+A ends at 10, the row count set in MakeGrid. As a local static the table
// is built on first use, whichever caller comes first.
const std::vector<KeyRow>& Rows()
{
    static const std::vector<KeyRow> rows = {
        {"DataGrid", MakeGrid, true, false,
         {
             {"Down", {VK_DOWN}, AtFirstCell, Row, 2, {{Grid(DGN_ROWCHANGED), 1}, {Grid(DGN_CELLCHANGED), 1}}},
             {"Right", {VK_RIGHT}, AtFirstCell, Col, 2, {{Grid(DGN_COLCHANGED), 1}, {Grid(DGN_CELLCHANGED), 1}}},
             {"Enter", {VK_RETURN}, AtFirstCell, Row, 2, {{Grid(DGN_ROWCHANGED), 1}}},
             {"Delete", {VK_DELETE}, AtFirstCell, FirstCellLength, 1, {{Grid(DGN_DELETEKEY), 1}}},
             {"F1", {VK_F1}, AtFirstCell, Row, 1, {{Grid(DGN_F1), 1}}},
             {"Shift+Down", {VK_SHIFT, VK_DOWN}, AtFirstCell, RangeBottom, 2, {{Grid(DGN_RANGECHANGED), 1}}},
             {"Ctrl+A", {VK_CONTROL, 'A'}, AtFirstCell, RangeBottom, 10, {{Grid(DGN_RANGECHANGED), 1}}},
             {"Ctrl+C", {VK_CONTROL, 'C'}, AtFirstCell, ClipboardLength, 3},
         }},
    };
    return rows;
}

class GridKeys : public vytest::KeyTableTest {
};

TEST_P(GridKeys, TabEnterEscArrowsAndShortcuts)
{
    RunRow(Rows()[GetParam()]);
}

// Taking the range from the table gives a further row its own test without a change here.
INSTANTIATE_TEST_SUITE_P(Grid, GridKeys, ::testing::Range<size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return vytest::KeyRowName(Rows(), info.param);
                         });

}
