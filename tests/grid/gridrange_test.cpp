// Selecting a range of cells with Shift and the moving keys, Ctrl+A, Shift+click, a drag and the
// titles, inside a form; its painting and the messages that read and set it.
#include "grid/gridform.h"

#include <gtest/gtest.h>

namespace {

using gridtest::GridFormTest;

// Drives a grid of 20 rows and 5 columns with chords, clicks, a drag and messages, and compares
// the range read back, as top, left, bottom, right, with a rectangle worked out by hand. With
// Shift or a drag the current cell is the fixed corner, so the tests place it before they extend
// anything. Notification counts are checked beside many of the ranges: a gesture has to report its
// change once, or not at all, as well as select the right cells.
class GridRangeTest : public GridFormTest {
};

TEST_F(GridRangeTest, ShiftWithTheMovingKeysExtendsFromTheCurrentCellWhichStays)
{
    // Each range starts from cell (3, 2) and is given with its corners in order, whichever way the
    // key went: Shift+Up leaves the current cell at the bottom, {2, 2, 3, 2}.
    struct Case {
        const char* what;
        std::vector<WORD> chord;
        DG_RANGE range;
    } cases[] = {
        {"Shift+Down", {VK_SHIFT, VK_DOWN}, {3, 2, 4, 2}},
        {"Shift+Up", {VK_SHIFT, VK_UP}, {2, 2, 3, 2}},
        {"Shift+Right", {VK_SHIFT, VK_RIGHT}, {3, 2, 3, 3}},
        {"Shift+Left", {VK_SHIFT, VK_LEFT}, {3, 1, 3, 2}},
        {"Shift+End", {VK_SHIFT, VK_END}, {3, 2, 3, 5}},
        {"Shift+Home", {VK_SHIFT, VK_HOME}, {3, 1, 3, 2}},
        {"Ctrl+Shift+End", {VK_CONTROL, VK_SHIFT, VK_END}, {3, 2, 20, 5}},
        {"Ctrl+Shift+Home", {VK_CONTROL, VK_SHIFT, VK_HOME}, {1, 1, 3, 2}},
        {"Shift+Page Up", {VK_SHIFT, VK_PRIOR}, {1, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        // Starting again from one cell keeps a chord from growing the range that the chord before
        // it left.
        Current(3, 2);
        Keys(c.chord);
        EXPECT_EQ(c.range, Range()) << c.what;
        EXPECT_EQ(3, Send(DGM_GETCURROW)) << c.what;
        EXPECT_EQ(2, Send(DGM_GETCURCOL)) << c.what;
        EXPECT_EQ(1, Count(DGN_RANGECHANGED)) << c.what;
        // Counts cannot be negative, so a sum of 0 proves that neither notification came.
        EXPECT_EQ(0, Count(DGN_ROWCHANGED) + Count(DGN_COLCHANGED)) << c.what;
    }
    // Page Down goes as far as the visible rows allow, so just a lower bound is checked; Page Up
    // from row 3 is stopped by row 1 and has an exact answer in the table.
    Current(3, 2);
    Keys({VK_SHIFT, VK_NEXT});
    DG_RANGE rg = Range();
    EXPECT_EQ(3, rg.nTop);
    EXPECT_GT(rg.nBottom, 4);
}

TEST_F(GridRangeTest, ShiftKeysGrowTheRangeAndAPlainMoveCollapsesItOnce)
{
    Current(3, 2);
    Keys({VK_SHIFT, VK_DOWN});
    Keys({VK_SHIFT, VK_DOWN});
    Keys({VK_SHIFT, VK_RIGHT});
    EXPECT_EQ((DG_RANGE{3, 2, 5, 3}), Range());
    // The far corner went from (3, 2) to (5, 3). Shift+Up brings it back to row 4, which shrinks
    // the range at the bottom and does not extend it above row 3.
    Keys({VK_SHIFT, VK_UP});
    EXPECT_EQ((DG_RANGE{3, 2, 4, 3}), Range());

    // A plain Down starts from the current cell, row 3, and not from the far corner at (4, 3), so
    // it ends at (4, 2).
    Keys({VK_DOWN});
    EXPECT_EQ((DG_RANGE{4, 2, 4, 2}), Range());
    EXPECT_EQ(1, Count(DGN_RANGECHANGED));
    EXPECT_EQ(1, Count(DGN_ROWCHANGED));
    Keys({VK_DOWN});
    EXPECT_EQ(0, Count(DGN_RANGECHANGED)) << "no range, nothing to collapse";
}

TEST_F(GridRangeTest, CtrlASelectsEveryCell)
{
    Current(4, 3);
    Keys({VK_CONTROL, 'A'});
    EXPECT_EQ((DG_RANGE{1, 1, 20, 5}), Range());
    EXPECT_EQ(1, Count(DGN_RANGECHANGED));
    // The current cell stays inside the range at row 4; selecting all does not take it to the
    // first cell.
    EXPECT_EQ(4, Send(DGM_GETCURROW));
    Keys({VK_CONTROL, 'A'});
    EXPECT_EQ(0, Count(DGN_RANGECHANGED)) << "the same range again";
}

TEST_F(GridRangeTest, ShiftClickAndADragSelectAClickCollapses)
{
    Click(2, 2);
    EXPECT_EQ(2, Send(DGM_GETCURROW));
    POINT pt = CellCentre(4, 3);
    // The pointer's own motion reports carry the modifiers the display saw, which would take the
    // injected Shift back: they are let in before Shift goes down, and the buttons do not move.
    vytest::MouseMove(m_hGrid, pt.x, pt.y);
    vytest::Pump(100);
    vytest::SendAndWait({vytest::KeyInput(VK_SHIFT, false)});
    // Press and release go in one SendInput call, which keeps other input from coming between
    // them. Neither has a move flag, so they land where the pointer already is.
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
    vytest::DeliverInput();
    vytest::SendAndWait({vytest::KeyInput(VK_SHIFT, true)});
    EXPECT_EQ((DG_RANGE{2, 2, 4, 3}), Range());
    EXPECT_EQ(2, Send(DGM_GETCURROW)) << "Shift+click leaves the current cell";

    // Forgets the notes of the Shift+click, so that the counts below belong to the plain click.
    w->form.Clear();
    Click(5, 1);
    EXPECT_EQ((DG_RANGE{5, 1, 5, 1}), Range());
    EXPECT_EQ(1, Count(DGN_RANGECHANGED));
    EXPECT_EQ(1, Count(DGN_CLICK));

    POINT from = CellCentre(1, 1);
    POINT to = CellCentre(3, 4);
    vytest::MouseMove(m_hGrid, from.x, from.y);
    vytest::MouseDown(m_hGrid, from.x, from.y);
    // A stop halfway gives the drag an intermediate range, which the final position has to
    // replace.
    vytest::MouseMove(m_hGrid, (from.x + to.x) / 2, (from.y + to.y) / 2);
    vytest::MouseMove(m_hGrid, to.x, to.y);
    vytest::MouseUp(m_hGrid, to.x, to.y);
    vytest::Pump(10);
    EXPECT_EQ((DG_RANGE{1, 1, 3, 4}), Range());
    EXPECT_EQ(1, Send(DGM_GETCURROW));
    vytest::MouseMove(m_hGrid, CellCentre(6, 2).x, CellCentre(6, 2).y);
    EXPECT_EQ((DG_RANGE{1, 1, 3, 4}), Range()) << "the button is up: moving selects nothing";
}

TEST_F(GridRangeTest, ClicksOnTitlesSelectColumnsRowsAndAllAndMoveNothing)
{
    Current(3, 2);
    w->form.Clear();
    // The points are 10 pixels inside their title. The x past the fixed column and two columns
    // lies in column 3, and the y past four row heights lies in row 4, because the column titles
    // take the first height.
    struct Case {
        const char* what;
        POINT pt;
        DG_RANGE range;
    } cases[] = {
        {"column title", {gridtest::kFormCol0 + 2 * gridtest::kFormColWidth + 10, 10}, {1, 3, 20, 3}},
        {"row title", {10, 4 * gridtest::kFormRowHeight + 10}, {4, 1, 4, 5}},
        {"corner", {10, 10}, {1, 1, 20, 5}},
    };
    for (const Case& c : cases) {
        vytest::MouseMove(m_hGrid, c.pt.x, c.pt.y);
        vytest::MouseDown(m_hGrid, c.pt.x, c.pt.y);
        vytest::MouseUp(m_hGrid, c.pt.x, c.pt.y);
        vytest::Pump(10);
        EXPECT_EQ(c.range, Range()) << c.what;
        EXPECT_EQ(3, Send(DGM_GETCURROW)) << c.what;
        EXPECT_EQ(2, Send(DGM_GETCURCOL)) << c.what;
    }
    // Three ranges were selected since the notes were cleared, yet none of the clicks may send a
    // notification, not even DGN_RANGECHANGED.
    EXPECT_TRUE(w->form.m_notes.empty()) << vytest::NoticeList(w->form.m_notes);
}

TEST_F(GridRangeTest, TheRangeIsPaintedInTheSelectionColourAndTheCurrentCellKeepsItsLook)
{
    const COLORREF crSel = RGB(10, 200, 30);
    Send(DGM_SETSELBKCOLOR, crSel);
    Current(3, 2);
    DG_RANGE rg = {3, 2, 5, 3};
    ASSERT_EQ(0, Send(DGM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(&rg)));
    // The pixels are copied once, here, and the lambda below reads that copy; a later change of
    // the grid needs a new Pixels object.
    gridtest::Pixels px(m_hGrid);
    auto at = [&](int nRow, int nCol) {
        POINT pt = CellCentre(nRow, nCol);
        return px.At(pt.x, pt.y);
    };
    EXPECT_EQ(crSel, at(4, 2));
    EXPECT_EQ(crSel, at(5, 3));
    EXPECT_EQ(crSel, at(3, 3));
    // The current cell lies within the range but must not take the selection colour. The two cells
    // after it are just outside, one below the range and one to its right.
    EXPECT_NE(crSel, at(3, 2)) << "the current cell";
    EXPECT_NE(crSel, at(6, 2));
    EXPECT_NE(crSel, at(4, 4));

    Keys({VK_DOWN});
    gridtest::Pixels after(m_hGrid);
    POINT pt = CellCentre(5, 3);
    EXPECT_NE(crSel, after.At(pt.x, pt.y)) << "collapsed";
}

TEST_F(GridRangeTest, TheMessagesReadAndSetTheRangeWithinTheGrid)
{
    Current(2, 2);
    EXPECT_EQ((DG_RANGE{2, 2, 2, 2}), Range()) << "no range: the current cell";
    EXPECT_EQ(-1, Send(DGM_GETSELRANGE, 0, 0));
    EXPECT_EQ(-1, Send(DGM_SETSELRANGE, 0, 0));
    // Corners out of order and out of bounds: -3 becomes row 1, 900 becomes column 5, and the rows
    // are swapped, which gives {1, 4, 9, 5}.
    DG_RANGE rg = {9, 4, -3, 900};
    EXPECT_EQ(0, Send(DGM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(&rg)));
    EXPECT_EQ((DG_RANGE{1, 4, 9, 5}), Range());
    EXPECT_TRUE(w->form.m_notes.empty());
    Send(DGM_SETSIZE, 6, 4);
    EXPECT_EQ((DG_RANGE{1, 4, 6, 4}), Range()) << "cut to a shrunk grid";
    // The grid gets its full size back after the clear, so a range that had survived would show;
    // what is read is the current cell, (1, 2).
    Send(DGM_CLEAR);
    Send(DGM_SETSIZE, 20, 5);
    EXPECT_EQ((DG_RANGE{1, 2, 1, 2}), Range()) << "a cleared grid has no range";
}

}
