// Editing a cell in place inside a form: F2 and a double click open the cell's text with the caret
// at its end, the caret keys move within it, Esc restores, Enter, Tab and a click store.
#include "grid/gridform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gridtest::CellMsg;
using gridtest::CellText;
using gridtest::GridFormTest;
using gridtest::SetCell;

// Each test starts with "abc" stored in the editable cell (2, 2) and that cell current, so a test
// can press F2 at once.
class GridEditTest : public GridFormTest {
protected:
    void SetUp() override
    {
        GridFormTest::SetUp();
        SetCell(m_hGrid, 2, 2, L"abc");
        Current(2, 2);
    }
};

TEST_F(GridEditTest, F2OpensTheCellsTextWithTheCaretAtItsEnd)
{
    Keys({VK_F2});
    // The function keys' codes run on from DGN_F1, so F2 reports DGN_F1 + 1. Keys() restarts the
    // counts, so these two belong to the F2 press alone.
    EXPECT_EQ(1, Count(DGN_F1 + 1));
    EXPECT_EQ(1, Count(DGN_EDITSTART));
    TypeText("d");
    Keys({VK_RETURN});
    EXPECT_EQ(L"abcd", CellText(m_hGrid, 2, 2));
    EXPECT_EQ(1, Count(DGN_EDITEND));
    EXPECT_EQ(3, Send(DGM_GETCURROW));
}

TEST_F(GridEditTest, TheCaretKeysMoveWithinTheEditAndBackspaceAndDeleteActAtTheCaret)
{
    // The caret starts after the "c". In the second case Left puts it between "b" and "c", so
    // Backspace takes the "b" and leaves "ac".
    struct Case {
        const char* what;
        std::vector<std::vector<WORD>> keys;
        const wchar_t* stored;
    } cases[] = {
        {"Home then type", {{VK_HOME}, {'X'}}, L"xabc"},
        {"Left, Backspace", {{VK_LEFT}, {VK_BACK}}, L"ac"},
        {"Home, Delete", {{VK_HOME}, {VK_DELETE}}, L"bc"},
        {"Left Left Right, type", {{VK_LEFT}, {VK_LEFT}, {VK_RIGHT}, {'Z'}}, L"abzc"},
        {"Home End, type", {{VK_HOME}, {VK_END}, {'Q'}}, L"abcq"},
        {"Shift+Left selects, typing replaces", {{VK_SHIFT, VK_LEFT}, {VK_SHIFT, VK_LEFT}, {'Y'}}, L"ay"},
        {"Shift+Home selects, Delete removes", {{VK_LEFT}, {VK_SHIFT, VK_HOME}, {VK_DELETE}}, L"c"},
    };
    for (const Case& c : cases) {
        // The Enter that ended the previous case stored its text and moved down a row, so text and
        // current cell are both put back.
        SetCell(m_hGrid, 2, 2, L"abc");
        Current(2, 2);
        Keys({VK_F2});
        for (const auto& chord : c.keys)
            Keys(chord);
        // Checked before Enter, while the edit is still open: outside an F2 edit, Left would have
        // stored the text and changed the column.
        EXPECT_EQ(2, Send(DGM_GETCURCOL)) << c.what << ": the caret keys move no cell";
        Keys({VK_RETURN});
        EXPECT_EQ(c.stored, CellText(m_hGrid, 2, 2)) << c.what;
    }
}

TEST_F(GridEditTest, EscRestoresAndTypingWithoutF2StillReplaces)
{
    Keys({VK_F2});
    Keys({VK_BACK});
    Keys({VK_BACK});
    Keys({VK_ESCAPE});
    EXPECT_EQ(L"abc", CellText(m_hGrid, 2, 2));
    EXPECT_EQ(1, Count(DGN_EDITEND));

    TypeText("9");
    Keys({VK_LEFT});
    EXPECT_EQ(L"9", CellText(m_hGrid, 2, 2)) << "a typed edit: the arrow stores and moves";
    EXPECT_EQ(1, Send(DGM_GETCURCOL));
    EXPECT_EQ(DGT_NUMBER, CellMsg(m_hGrid, DGM_GETCELLTYPE, 2, 2));
}

TEST_F(GridEditTest, TabAndAClickElsewhereStoreTheEdit)
{
    Keys({VK_F2});
    TypeText("x");
    Keys({VK_TAB});
    EXPECT_EQ(L"abcx", CellText(m_hGrid, 2, 2));
    EXPECT_EQ(w->after.m_hWnd, ::GetFocus()) << "Tab goes on to the next tab stop";

    // The Tab above moved the focus to the next button, so the grid needs it back before it can
    // hear F2.
    FocusIn(w->form, m_hGrid);
    Current(2, 2);
    Keys({VK_F2});
    TypeText("y");
    Click(4, 1);
    EXPECT_EQ(L"abcxy", CellText(m_hGrid, 2, 2));
    EXPECT_EQ(4, Send(DGM_GETCURROW));
}

TEST_F(GridEditTest, ADoubleClickOpensTheEditAndProtectedCellsStayClosed)
{
    SetCell(m_hGrid, 3, 3, L"dbl");
    // Two clicks at the same point in quick succession are what the system turns into a double
    // click.
    Click(3, 3);
    Click(3, 3);
    TypeText("z");
    Keys({VK_RETURN});
    EXPECT_EQ(L"dblz", CellText(m_hGrid, 3, 3));

    CellMsg(m_hGrid, DGM_SETCELLPROTECT, 2, 2, 1);
    Current(2, 2);
    Keys({VK_F2});
    // The key is still announced for a protected cell; only the edit does not start.
    EXPECT_EQ(1, Count(DGN_F1 + 1));
    EXPECT_EQ(0, Count(DGN_EDITSTART));
    TypeText("q");
    Keys({VK_RETURN});
    EXPECT_EQ(L"abc", CellText(m_hGrid, 2, 2));
}

TEST_F(GridEditTest, F2OpensACellAsLongAsACellHolds)
{
    // One character short of the limit: "e" fills the last place and "f" finds none.
    std::wstring text(DG_MAXCELLTEXT - 1, L'n');
    SetCell(m_hGrid, 2, 2, text.c_str());
    Keys({VK_F2});
    TypeText("e");
    TypeText("f");
    Keys({VK_RETURN});
    EXPECT_EQ(text + L"e", CellText(m_hGrid, 2, 2)) << "the character past the limit is dropped";
}

}
