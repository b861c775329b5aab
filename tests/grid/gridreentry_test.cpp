// The grid destroyed, and deleted, by its parent from inside each notification one user action
// sends; each notification comes once per action.
#include "grid/gridtest.h"
#include "support/reentry.h"

#include <gtest/gtest.h>

namespace {

using vytest::Key;
using vytest::Notice;
using vytest::ReentryRow;

// Runs a table of user actions against a small grid, each row pairing an action with the
// notifications it must send and how often. MakeGrid builds the same starting state for each row,
// an editable grid with text in its current cell, and the action functions drive it with window
// messages. The test parameter is an index into Rows(), which the shared re-entry runner takes
// together with the common parent. An action has to bear the grid vanishing after any message it
// sends, so handles and positions needed later are fetched first.
Notice Grid(UINT code)
{
    return {WM_COMMAND, code};
}

CVyWnd* MakeGrid(HWND hParent)
{
    // Made on the heap because the parent also deletes the grid from inside a notification.
    auto* p = new vytest::Watched<CVyDataGrid>;
    if (!gridtest::MakeGrid(*p, hParent, 300, 200, vytest::kReentryId))
        return p;
    p->SendMessageW(DGM_SETSIZE, 10, 4);
    // Without this a typed character would open no edit, and the rows that expect DGN_EDITSTART
    // would fail.
    p->SendMessageW(DGM_SETEDITABLE, 1, 0);
    gridtest::SetCell(*p, 1, 1, L"a");
    // Set after the size, so that the cell exists. Being at (1, 1) is what makes Down, Right and
    // the click real moves.
    p->SendMessageW(DGM_SETCURCELL, 1, 1);
    return p;
}

// The middle of the cell at row 3, column 2.
void ClickCell(CVyWnd&, HWND hGrid)
{
    // Columns 0 and 1 are added up to reach the left edge of column 2. With columns of 50 pixels
    // and a header and rows of 21, the point is x = 100 + 5 and y = 21 + 42 + 10, that is (105,
    // 73).
    int x = 0;
    for (int col = 0; col < 2; ++col)
        x += static_cast<int>(::SendMessageW(hGrid, DGM_GETCOLWIDTH, col, 0));
    int y = static_cast<int>(::SendMessageW(hGrid, DGM_GETHEADERHEIGHT, 0, 0));
    int cy = static_cast<int>(::SendMessageW(hGrid, DGM_GETROWHEIGHT, 0, 0));
    LPARAM at = MAKELPARAM(x + 5, y + cy * 2 + cy / 2);
    ::SendMessageW(hGrid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(hGrid, WM_LBUTTONUP, 0, at);
}

void TypeAndStore(CVyWnd&, HWND hGrid)
{
    ::SendMessageW(hGrid, WM_CHAR, 'x', 1);
    Key(hGrid, VK_RETURN);
}

// The focus comes and goes with an edit open: the edit is stored as the focus leaves.
void TypeAndLeave(CVyWnd&, HWND hGrid)
{
    // Read before the first message: if the grid is destroyed on gaining the focus, GetParent
    // would return null afterwards, and SetFocus would then take the focus from every window.
    HWND hParent = ::GetParent(hGrid);
    ::SetFocus(hGrid);
    ::SendMessageW(hGrid, WM_CHAR, 'x', 1);
    ::SetFocus(hParent);
}

void BadAddress(CVyWnd&, HWND hGrid)
{
    // Row 1 is valid and column 999 is past the last one, so the address is refused for its
    // column.
    gridtest::SetCell(hGrid, 1, 999, L"x");
}

void RemoveCell(CVyWnd&, HWND hGrid)
{
    // MakeGrid stored text in this cell, so there is a record to remove and DGN_EDITEND to send.
    gridtest::CellMsg(hGrid, DGM_DELETECELL, 1, 1);
}

void SelectFirstFour(HWND hGrid)
{
    DG_RANGE rg = {1, 1, 2, 2};
    ::SendMessageW(hGrid, DGM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(&rg));
}

void PasteOverAProtectedCell(CVyWnd&, HWND hGrid)
{
    // The paste starts at the current cell (1, 1): "p" is stored there and "q" would fall on (1,
    // 2), which is protected and gets skipped.
    gridtest::CellMsg(hGrid, DGM_SETCELLPROTECT, 1, 2, 1);
    ::SendMessageW(hGrid, DGM_PASTETEXT, 0, reinterpret_cast<LPARAM>(L"p\tq\r\n"));
}

void ClearAroundAProtectedCell(CVyWnd&, HWND hGrid)
{
    // Protects one corner of the range that is cleared next, so a single action both changes a
    // cell, (1, 1), and skips one.
    gridtest::CellMsg(hGrid, DGM_SETCELLPROTECT, 2, 2, 1);
    SelectFirstFour(hGrid);
    ::SendMessageW(hGrid, DGM_CLEARRANGE, 0, 0);
}

void PasteAndUndo(CVyWnd&, HWND hGrid)
{
    ::SendMessageW(hGrid, DGM_PASTETEXT, 0, reinterpret_cast<LPARAM>(L"z"));
    ::SendMessageW(hGrid, DGM_UNDO, 0, 0);
}

void CollapseByDown(CVyWnd&, HWND hGrid)
{
    // Setting the range by message sends no notification, so the DGN_RANGECHANGED that the row
    // expects comes from the Down key.
    SelectFirstFour(hGrid);
    Key(hGrid, VK_DOWN);
}

const std::vector<ReentryRow>& Rows()
{
    // DGN_CELLCHANGED goes with each row or column change: Down expects one, while the click from
    // (1, 1) to (3, 2) changes both and expects two. PasteAndUndo expects two DGN_EDITEND, one for
    // the paste and one for its undo. DGN_F1 + 1 is the code sent for F2.
    static const std::vector<ReentryRow> rows = {
        {"Down", MakeGrid, [](CVyWnd&, HWND h) { Key(h, VK_DOWN); },
         {{Grid(DGN_ROWCHANGED), 1}, {Grid(DGN_CELLCHANGED), 1}}},
        {"Right", MakeGrid, [](CVyWnd&, HWND h) { Key(h, VK_RIGHT); },
         {{Grid(DGN_COLCHANGED), 1}, {Grid(DGN_CELLCHANGED), 1}}},
        {"Click", MakeGrid, ClickCell,
         {{Grid(DGN_SETFOCUS), 1}, {Grid(DGN_CLICK), 1}, {Grid(DGN_ROWCHANGED), 1}, {Grid(DGN_COLCHANGED), 1},
          {Grid(DGN_CELLCHANGED), 2}}},
        {"DeleteKey", MakeGrid, [](CVyWnd&, HWND h) { Key(h, VK_DELETE); }, {{Grid(DGN_DELETEKEY), 1}}},
        {"F1", MakeGrid, [](CVyWnd&, HWND h) { Key(h, VK_F1); }, {{Grid(DGN_F1), 1}}},
        {"F12", MakeGrid, [](CVyWnd&, HWND h) { Key(h, VK_F12); }, {{Grid(DGN_F12), 1}}},
        {"TypeAndEnter", MakeGrid, TypeAndStore,
         {{Grid(DGN_EDITSTART), 1}, {Grid(DGN_EDITEND), 1}, {Grid(DGN_ROWCHANGED), 1},
          {Grid(DGN_CELLCHANGED), 1}}},
        {"TypeAndLeave", MakeGrid, TypeAndLeave,
         {{Grid(DGN_SETFOCUS), 1}, {Grid(DGN_EDITSTART), 1}, {Grid(DGN_EDITEND), 1},
          {Grid(DGN_KILLFOCUS), 1}}},
        {"BadCell", MakeGrid, BadAddress, {{Grid(DGN_BADCELL), 1}}},
        {"DeleteCell", MakeGrid, RemoveCell, {{Grid(DGN_EDITEND), 1}}},
        {"PasteSkipping", MakeGrid, PasteOverAProtectedCell,
         {{Grid(DGN_EDITEND), 1}, {Grid(DGN_PROTECTEDSKIPPED), 1}}},
        {"ClearSkipping", MakeGrid, ClearAroundAProtectedCell,
         {{Grid(DGN_EDITEND), 1}, {Grid(DGN_PROTECTEDSKIPPED), 1}}},
        {"PasteAndUndo", MakeGrid, PasteAndUndo, {{Grid(DGN_EDITEND), 2}}},
        {"RangeCollapsed", MakeGrid, CollapseByDown,
         {{Grid(DGN_RANGECHANGED), 1}, {Grid(DGN_ROWCHANGED), 1}, {Grid(DGN_CELLCHANGED), 1}}},
        {"F2", MakeGrid, [](CVyWnd&, HWND h) { Key(h, VK_F2); },
         {{Grid(DGN_F1 + 1), 1}, {Grid(DGN_EDITSTART), 1}}},
        {"NotifyRow", MakeGrid, [](CVyWnd&, HWND h) { ::SendMessageW(h, DGM_NOTIFYROW, 0, 0); },
         {{Grid(DGN_ROWCHANGED), 1}, {Grid(DGN_CELLCHANGED), 1}}},
    };
    return rows;
}

class GridReentry : public vytest::ReentryTest {
};

TEST_P(GridReentry, DestroyedFromEachNotification)
{
    vytest::RunReentryRow(*s_pParent, Rows()[GetParam()]);
}

// The range of indexes ends before Rows().size(), so a row added to the table is run without a
// change here.
INSTANTIATE_TEST_SUITE_P(Grid, GridReentry, ::testing::Range<size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Googletest accepts letters, digits and underscores in these names
                             // and wants them unique, which the row names in the table must
                             // respect.
                             return vytest::ReentryRowName(Rows(), info.param);
                         });

}
