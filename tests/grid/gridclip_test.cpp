// The range on the clipboard as spreadsheets write and read it: copy, cut, paste and clear by key
// inside a form, and the same by message.
#include "grid/gridform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gridtest::CellMsg;
using gridtest::CellText;
using gridtest::ClipboardAnsi;
using gridtest::ClipboardText;
using gridtest::GridFormTest;
using gridtest::GridHost;
using gridtest::PutClipboardText;
using gridtest::SetCell;

// Moves ranges of cells through the clipboard and checks both directions: the text a copy writes
// and the cells a paste fills from it. Keys reach the grid inside a form, and DGM_PASTETEXT pastes
// a given string without the clipboard. A test fills cells, sets the current cell or a range,
// acts, then reads back cells, clipboard and notification counts. kLong is as long as a cell may
// be, so it shows that a copy loses nothing at the limit.
const std::wstring kLong(DG_MAXCELLTEXT, L'w');

// Texts that need quoting, texts that do not, and one as long as a cell holds.
struct Source {
    const wchar_t* text;
    // A field holding a tab, a line break or a quote is wrapped in quotes and its inner quotes are
    // doubled: say "hi" becomes "say ""hi""".
    const wchar_t* copied;
};
const Source kSources[2][3] = {
    {{L"plain", L"plain"}, {L"tab\there", L"\"tab\there\""}, {L"say \"hi\"", L"\"say \"\"hi\"\"\""}},
    {{L"two\nlines", L"\"two\nlines\""}, {L"Z\u00fcrich \u65e5\u672c \U0001F600", L"Z\u00fcrich \u65e5\u672c \U0001F600"},
     {L"12.5", L"12.5"}},
};

class GridClipTest : public GridFormTest {
protected:
    void FillSource(int nTop, int nLeft)
    {
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c)
                SetCell(m_hGrid, nTop + r, nLeft + c, kSources[r][c].text);
        }
    }

    void Select(int nTop, int nLeft, int nBottom, int nRight)
    {
        // The current cell has to be set first, since setting it reduces the selection to that
        // cell.
        Current(nTop, nLeft);
        DG_RANGE rg = {nTop, nLeft, nBottom, nRight};
        Send(DGM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(&rg));
    }
};

TEST_F(GridClipTest, CtrlCPutsTheRangeAsTabSeparatedTextQuotedAsSpreadsheetsQuote)
{
    FillSource(2, 2);
    SetCell(m_hGrid, 4, 2, L"TRUE");
    SetCell(m_hGrid, 4, 3, L"~17");
    SetCell(m_hGrid, 4, 4, kLong.c_str());
    Current(2, 2);
    Keys({VK_SHIFT, VK_DOWN});
    Keys({VK_SHIFT, VK_DOWN});
    Keys({VK_SHIFT, VK_RIGHT});
    Keys({VK_SHIFT, VK_RIGHT});
    // Known old contents keep a copy that did nothing from passing on an earlier text.
    ASSERT_TRUE(PutClipboardText(L"old"));
    Keys({VK_CONTROL, 'C'});
    std::wstring expected;
    for (const auto& row : kSources)
        expected += std::wstring(row[0].copied) + L"\t" + row[1].copied + L"\t" + row[2].copied + L"\r\n";
    expected += L"TRUE\t~17\t" + kLong + L"\r\n";
    EXPECT_EQ(expected, ClipboardText());
    std::string ansi = ClipboardAnsi();
    // The comparison stops before the cell whose characters an ANSI code page may not hold.
    EXPECT_EQ(0u, ansi.find("plain\t\"tab\there\"\t\"say \"\"hi\"\"\"\r\n\"two\nlines\"\t")) << ansi;

    ASSERT_TRUE(PutClipboardText(L"old"));
    Current(3, 4);
    Keys({VK_CONTROL, VK_INSERT});
    EXPECT_EQ(L"12.5\r\n", ClipboardText()) << "Ctrl+Insert copies the current cell";
}

TEST_F(GridClipTest, CopyThenPasteElsewhereGivesBackEveryTextAndType)
{
    FillSource(1, 1);
    SetCell(m_hGrid, 3, 1, L"false");
    SetCell(m_hGrid, 3, 2, kLong.c_str());
    Select(1, 1, 3, 3);
    Keys({VK_CONTROL, 'C'});
    Current(10, 2);
    Keys({VK_CONTROL, 'V'});
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            // The block lands 9 rows down and 1 column right, so 3,3 goes to 12,4.
            EXPECT_EQ(CellText(m_hGrid, r, c), CellText(m_hGrid, r + 9, c + 1)) << r << "," << c;
            // Cell 3,3 was not written and has type 0, but pasting its empty field creates a text
            // record, so 0 is compared as DGT_TEXT.
            EXPECT_EQ(CellMsg(m_hGrid, DGM_GETCELLTYPE, r, c) ? CellMsg(m_hGrid, DGM_GETCELLTYPE, r, c) : DGT_TEXT,
                      CellMsg(m_hGrid, DGM_GETCELLTYPE, r + 9, c + 1)) << r << "," << c;
        }
    }
    EXPECT_EQ(1, Count(DGN_EDITEND));
    EXPECT_EQ(0, Count(DGN_PROTECTEDSKIPPED));

    Send(DGM_PASTETEXT, 0, reinterpret_cast<LPARAM>(L""));
    Current(12, 1);
    Keys({VK_SHIFT, VK_INSERT});
    EXPECT_EQ(CellText(m_hGrid, 1, 1), CellText(m_hGrid, 12, 1)) << "Shift+Insert pastes";
}

TEST_F(GridClipTest, PastedTextIsReadTheWaySpreadsheetsWriteIt)
{
    struct Case {
        const char* what;
        const wchar_t* text;
        // Cells expected as "unset" are ones the paste must leave alone: a short row does not
        // blank the rest, while an empty field between tabs does clear its cell. A quote opens
        // quoting at the start of a field; elsewhere it is an ordinary character.
        std::vector<std::vector<std::wstring>> cells;
    } cases[] = {
        {"tabs and CR LF", L"a\tb\r\nc\td\r\n", {{L"a", L"b"}, {L"c", L"d"}}},
        {"no last break", L"a\tb\r\nc", {{L"a", L"b"}, {L"c", L"unset"}}},
        {"LF and CR rows", L"a\nb\rc", {{L"a"}, {L"b"}, {L"c"}}},
        {"quoted", L"\"x\ty\"\t\"q\"\"q\"\r\n\"l1\r\nl2\"\tz\r\n", {{L"x\ty", L"q\"q"}, {L"l1\r\nl2", L"z"}}},
        {"quote inside", L"a\"b\t5\" tall", {{L"a\"b", L"5\" tall"}}},
        {"after the closing quote", L"\"ab\"cd\te", {{L"abcd", L"e"}}},
        {"empty cells", L"\t\tc\r\n", {{L"", L"", L"c"}}},
        {"ragged", L"a\r\nb\tc\td\r\n", {{L"a", L"unset"}, {L"b", L"c", L"d"}}},
    };
    for (const Case& c : cases) {
        for (int r = 1; r <= 4; ++r) {
            for (int k = 1; k <= 4; ++k)
                SetCell(m_hGrid, r, k, L"unset");
        }
        Current(1, 1);
        Send(DGM_PASTETEXT, 0, reinterpret_cast<LPARAM>(c.text));
        for (size_t r = 0; r < c.cells.size(); ++r) {
            for (size_t k = 0; k < c.cells[r].size(); ++k)
                EXPECT_EQ(c.cells[r][k], CellText(m_hGrid, static_cast<int>(r) + 1, static_cast<int>(k) + 1))
                    << c.what << " " << r << "," << k;
        }
    }
    EXPECT_EQ(-1, Send(DGM_PASTETEXT, 0, 0));
}

TEST_F(GridClipTest, ProtectedCellsAreSkippedAndCountedAndNothingGrowsTheGrid)
{
    Send(DGM_SETSIZE, 5, 4);
    CellMsg(m_hGrid, DGM_SETCELLPROTECT, 4, 3, 1);
    SetCell(m_hGrid, 5, 4, L"mine");
    CellMsg(m_hGrid, DGM_SETCELLPROTECT, 5, 4, 1);
    // Pasted at 4,3 into a grid of 5 by 4, this block keeps its upper left two by two: a and e
    // meet protected cells, b and d are written and the rest falls outside.
    ASSERT_TRUE(PutClipboardText(L"a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n"));
    Current(4, 3);
    Keys({VK_CONTROL, 'V'});
    EXPECT_EQ(L"", CellText(m_hGrid, 4, 3));
    EXPECT_EQ(L"b", CellText(m_hGrid, 4, 4));
    EXPECT_EQ(L"d", CellText(m_hGrid, 5, 3));
    EXPECT_EQ(L"mine", CellText(m_hGrid, 5, 4));
    EXPECT_EQ(1, CellMsg(m_hGrid, DGM_ISCELLPROTECTED, 4, 3));
    EXPECT_EQ(5, Send(DGM_GETROWCOUNT));
    EXPECT_EQ(4, Send(DGM_GETCOLCOUNT));
    EXPECT_EQ(1, Count(DGN_PROTECTEDSKIPPED));
    EXPECT_EQ(1, Count(DGN_EDITEND));

    GridHost host;
    CVyDataGrid grid;
    ASSERT_TRUE(gridtest::MakeGrid(grid, host, 300, 200));
    ::SendMessageW(grid, DGM_SETSIZE, 3, 3);
    CellMsg(grid, DGM_SETCELLPROTECT, 1, 1, 1);
    CellMsg(grid, DGM_SETCELLPROTECT, 2, 2, 1);
    // The result is the number of cells written: 2 and 3 go in, 1 and 4 meet the marks. The
    // skipped ones are counted in the notification's lParam instead.
    EXPECT_EQ(2, ::SendMessageW(grid, DGM_PASTETEXT, 0, reinterpret_cast<LPARAM>(L"1\t2\r\n3\t4\r\n")));
    ASSERT_FALSE(host.m_notes.empty());
    EXPECT_EQ(DGN_PROTECTEDSKIPPED, host.m_notes.back().nCode);
    EXPECT_EQ(2, host.m_notes.back().lParam);
    EXPECT_EQ(3, ::SendMessageW(grid, DGM_GETROWCOUNT, 0, 0));
    ::DestroyWindow(grid);
}

TEST_F(GridClipTest, OneCellOnTheClipboardFillsTheRangeAndLongTextsAreCut)
{
    Select(2, 2, 4, 3);
    // The closing line break does not start another row, so this is one cell, and it is repeated
    // over the six selected ones.
    ASSERT_TRUE(PutClipboardText(L"7\r\n"));
    Keys({VK_CONTROL, 'V'});
    for (int r = 2; r <= 4; ++r) {
        for (int c = 2; c <= 3; ++c) {
            EXPECT_EQ(L"7", CellText(m_hGrid, r, c));
            EXPECT_EQ(DGT_NUMBER, CellMsg(m_hGrid, DGM_GETCELLTYPE, r, c));
        }
    }
    EXPECT_EQ(L"", CellText(m_hGrid, 5, 2));

    std::wstring tooLong = kLong + L"xyz";
    Current(8, 1);
    // A paste cuts a text that is 3 characters too long and counts the cell as written, where
    // DGM_SETCELLTEXT would refuse it.
    EXPECT_EQ(1, Send(DGM_PASTETEXT, 0, reinterpret_cast<LPARAM>(tooLong.c_str())));
    EXPECT_EQ(kLong, CellText(m_hGrid, 8, 1));
}

TEST_F(GridClipTest, CtrlXAndDeleteClearTheUnprotectedCellsOfTheRange)
{
    FillSource(1, 1);
    // The mark is set after the fill because a write would reset it.
    CellMsg(m_hGrid, DGM_SETCELLPROTECT, 1, 2, 1);
    Select(1, 1, 2, 3);
    Keys({VK_CONTROL, 'X'});
    // The cut still copies the protected tab text, although that cell is not emptied.
    EXPECT_EQ(0u, ClipboardText().find(L"plain\t\"tab\there\"\t"));
    EXPECT_EQ(L"", CellText(m_hGrid, 1, 1));
    EXPECT_EQ(L"tab\there", CellText(m_hGrid, 1, 2));
    EXPECT_EQ(L"", CellText(m_hGrid, 2, 3));
    EXPECT_EQ(1, Count(DGN_PROTECTEDSKIPPED));

    SetCell(m_hGrid, 6, 1, L"six");
    SetCell(m_hGrid, 6, 2, L"seven");
    Current(6, 1);
    Keys({VK_DELETE});
    EXPECT_EQ(L"six", CellText(m_hGrid, 6, 1)) << "Delete on one cell only tells the host";
    EXPECT_EQ(1, Count(DGN_DELETEKEY));
    Keys({VK_SHIFT, VK_RIGHT});
    Keys({VK_DELETE});
    EXPECT_EQ(L"", CellText(m_hGrid, 6, 1));
    EXPECT_EQ(L"", CellText(m_hGrid, 6, 2));
    // With two cells selected the key clears them itself, so the host gets no second
    // DGN_DELETEKEY.
    EXPECT_EQ(1, Count(DGN_DELETEKEY));
    EXPECT_EQ(1, Count(DGN_EDITEND));
}

TEST_F(GridClipTest, AGridTheUserMayNotEditIsOnlyCopiedFrom)
{
    Send(DGM_SETEDITABLE, 0);
    // Turning editing off stops the user's keys, not writes by message.
    SetCell(m_hGrid, 1, 1, L"kept");
    Select(1, 1, 1, 2);
    ASSERT_TRUE(PutClipboardText(L"x\ty\r\n"));
    Keys({VK_CONTROL, 'V'});
    Keys({VK_DELETE});
    Keys({VK_CONTROL, 'X'});
    EXPECT_EQ(L"kept", CellText(m_hGrid, 1, 1));
    Keys({VK_CONTROL, 'C'});
    // The empty second cell still gets its tab, so the copied range keeps its shape.
    EXPECT_EQ(L"kept\t\r\n", ClipboardText());
}

}
