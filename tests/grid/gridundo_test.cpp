// Ctrl+Z inside a form undoes the last edit, paste, cut or clear, several deep, giving back each
// cell's text, type and mark with the notification a write sends.
#include "grid/gridform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gridtest::CellMsg;
using gridtest::CellText;
using gridtest::GridFormTest;
using gridtest::PutClipboardText;
using gridtest::SetCell;

// Makes changes through the keyboard and takes them back with Ctrl+Z, checking text, type and
// protection mark against the state before. Cells are prepared with messages, which leave no undo
// step, so DGM_CANUNDO reports on the user's actions alone. Steps come back newest first, one for
// each Ctrl+Z, however many cells a step covers.
class GridUndoTest : public GridFormTest {
protected:
    void Select(int nTop, int nLeft, int nBottom, int nRight)
    {
        // The current cell has to be placed first, since moving it afterwards would collapse the
        // range.
        Current(nTop, nLeft);
        DG_RANGE rg = {nTop, nLeft, nBottom, nRight};
        Send(DGM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(&rg));
    }

    // Gives 0 for a cell without a record, which tells it from a cell that exists with empty text.
    LRESULT Type(int nRow, int nCol) { return CellMsg(m_hGrid, DGM_GETCELLTYPE, nRow, nCol); }
};

TEST_F(GridUndoTest, UndoGivesAnEditedCellItsTextAndTypeBack)
{
    SetCell(m_hGrid, 2, 2, L"42");
    Current(2, 2);
    TypeText("word");
    Keys({VK_RETURN});
    ASSERT_EQ(DGT_TEXT, Type(2, 2));
    Keys({VK_CONTROL, 'Z'});
    EXPECT_EQ(L"42", CellText(m_hGrid, 2, 2));
    EXPECT_EQ(DGT_NUMBER, Type(2, 2));
    EXPECT_EQ(1, Count(DGN_EDITEND));
    // The edit was the single step: the "42" written by message cannot be undone.
    EXPECT_EQ(0, Send(DGM_CANUNDO));
    Keys({VK_CONTROL, 'Z'});
    EXPECT_EQ(0, Count(DGN_EDITEND)) << "nothing more to undo";
}

TEST_F(GridUndoTest, UndoOfAPasteRemovesTheCellsItMadeAndRestoresTheRest)
{
    // Cell (1, 1) is written before the default mark is turned on, so it starts unprotected.
    SetCell(m_hGrid, 1, 1, L"true");
    Send(DGM_SETDEFPROTECT, 1);
    SetCell(m_hGrid, 2, 2, L"guarded");
    Send(DGM_SETDEFPROTECT, 0);
    // Unprotected again, or the paste would skip this cell and "d" would not arrive. The default
    // then goes back on, so an undo that merely rewrote the text would leave the restored cells
    // protected.
    CellMsg(m_hGrid, DGM_SETCELLPROTECT, 2, 2, 0);
    Send(DGM_SETDEFPROTECT, 1);
    ASSERT_TRUE(PutClipboardText(L"a\tb\r\nc\td\r\n"));
    Current(1, 1);
    Keys({VK_CONTROL, 'V'});
    ASSERT_EQ(L"d", CellText(m_hGrid, 2, 2));
    Keys({VK_CONTROL, 'Z'});
    EXPECT_EQ(L"true", CellText(m_hGrid, 1, 1));
    EXPECT_EQ(DGT_TRUE, Type(1, 1));
    EXPECT_EQ(0, CellMsg(m_hGrid, DGM_ISCELLPROTECTED, 1, 1)) << "its mark comes back too";
    EXPECT_EQ(0, Type(1, 2)) << "a cell the paste made has no record again";
    EXPECT_EQ(0, Type(2, 1));
    EXPECT_EQ(L"guarded", CellText(m_hGrid, 2, 2));
    EXPECT_EQ(0, CellMsg(m_hGrid, DGM_ISCELLPROTECTED, 2, 2));
    EXPECT_EQ(1, Count(DGN_EDITEND));
}

TEST_F(GridUndoTest, SeveralStepsOfCutClearAndEditComeBackNewestFirst)
{
    SetCell(m_hGrid, 1, 1, L"one");
    SetCell(m_hGrid, 1, 2, L"two");
    SetCell(m_hGrid, 3, 1, L"three");
    // Three steps follow: a cut of (1, 1) and (1, 2), a clear of (3, 1) and (3, 2), and an edit of
    // (5, 1).
    Select(1, 1, 1, 2);
    Keys({VK_CONTROL, 'X'});
    Current(3, 1);
    Keys({VK_SHIFT, VK_RIGHT});
    Keys({VK_DELETE});
    Current(5, 1);
    TypeText("5");
    Keys({VK_RETURN});
    ASSERT_EQ(L"", CellText(m_hGrid, 1, 1));
    ASSERT_EQ(L"", CellText(m_hGrid, 3, 1));

    Keys({VK_CONTROL, 'Z'});
    EXPECT_EQ(0, Type(5, 1));
    // Still empty: the first Ctrl+Z takes back the edit and leaves the clear in place.
    EXPECT_EQ(L"", CellText(m_hGrid, 3, 1));
    Keys({VK_CONTROL, 'Z'});
    EXPECT_EQ(L"three", CellText(m_hGrid, 3, 1));
    EXPECT_EQ(L"", CellText(m_hGrid, 1, 2));
    Keys({VK_CONTROL, 'Z'});
    EXPECT_EQ(L"one", CellText(m_hGrid, 1, 1));
    EXPECT_EQ(L"two", CellText(m_hGrid, 1, 2));
    EXPECT_EQ(0, Send(DGM_CANUNDO));
}

TEST_F(GridUndoTest, CtrlZDuringAnEditCancelsItAndDGMClearForgetsWhatCouldBeUndone)
{
    SetCell(m_hGrid, 1, 1, L"kept");
    Current(1, 1);
    TypeText("new");
    Keys({VK_CONTROL, 'Z'});
    EXPECT_EQ(1, Count(DGN_EDITEND));
    // With the edit cancelled, Enter has nothing to store and "kept" must survive.
    Keys({VK_RETURN});
    EXPECT_EQ(L"kept", CellText(m_hGrid, 1, 1));

    Current(1, 1);
    TypeText("x");
    Keys({VK_RETURN});
    EXPECT_EQ(1, Send(DGM_CANUNDO));
    Send(DGM_CLEAR);
    EXPECT_EQ(0, Send(DGM_CANUNDO));
    // With no step left the message returns 0 and does nothing.
    EXPECT_EQ(0, Send(DGM_UNDO));
}

}
