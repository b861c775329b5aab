// The cell store through the cell messages: classification, protection, row growth, address
// checks, size limits, size fitting of written cells and the store's refusals.
#include "grid/gridtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using gridtest::CellMsg;
using gridtest::CellText;
using gridtest::GridHost;
using gridtest::SetCell;

// Checks what the grid stores in its cells and how it answers for them, using a fresh grid per
// test. Messages that name a cell go through SetCell, CellText and CellMsg, the others mostly
// through Send, and the notifications they cause collect in m_host until Forget empties it. A cell
// without a record reports type 0, which tells it from a cell with empty text. The window is
// destroyed in TearDown, while host and wrapper still exist.
class GridCellsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(gridtest::MakeGrid(m_grid, m_host, 400, 300), nullptr); }
    void TearDown() override { ::DestroyWindow(m_grid.m_hWnd); }

    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageW(m_grid.m_hWnd, msg, wParam, lParam);
    }

    // The host is declared before the grid that lives in it: members are built in this order and
    // destroyed in reverse.
    GridHost m_host;
    CVyDataGrid m_grid;
};

// Line height and widest line of a text in a font like the grid's header font.
SIZE MeasureInHeaderFont(const wchar_t* pszLine)
{
    HFONT hFont =
        ::CreateFontW(gridtest::AtDpi(18), 0, 0, 0, 900, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_MODERN | VARIABLE_PITCH, nullptr);
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    SIZE size = {};
    ::GetTextExtentPoint32W(hdc, pszLine, lstrlenW(pszLine), &size);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(nullptr, hdc);
    ::DeleteObject(hFont);
    return size;
}

TEST_F(GridCellsTest, TextsAreClassifiedByTheirCharacters)
{
    // Case does not matter for the two truth words. A number may carry a leading sign, one decimal
    // point, group commas and a percent sign, so "1,000" counts, while "1.5.1", "3-4", an exponent
    // or a leading space make plain text.
    struct Case {
        const wchar_t* text;
        int type;
    } cases[] = {
        { L"true", DGT_TRUE },   { L"TRUE", DGT_TRUE },     { L"False", DGT_FALSE },
        { L"~17", DGT_OWNERDRAW }, { L"1.5", DGT_NUMBER },  { L"1.5.1", DGT_TEXT },
        { L"12", DGT_NUMBER },   { L"-3.5", DGT_NUMBER },   { L"+7", DGT_NUMBER },
        { L"5%", DGT_NUMBER },   { L"1,000", DGT_NUMBER },  { L"3-4", DGT_TEXT },
        { L"1e5", DGT_TEXT },    { L" 12", DGT_TEXT },      { L"-", DGT_TEXT },
        { L"", DGT_TEXT },       { L"abc", DGT_TEXT },      { L"TRUEX", DGT_TEXT },
    };
    int nRow = 1;
    for (const Case& c : cases) {
        ASSERT_EQ(SetCell(m_grid, nRow, 1, c.text), 0);
        EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, nRow, 1), c.type) << "text '" << testing::PrintToString(std::wstring(c.text)) << "'";
        EXPECT_EQ(CellText(m_grid, nRow, 1), c.text);
        ++nRow;
    }
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, 99, 9), 0);
    EXPECT_EQ(CellText(m_grid, 99, 9), L"");
}

TEST_F(GridCellsTest, ProtectionMarksFollowTheDefaultOnEveryWrite)
{
    // Marking a cell that was not written creates a record for it, with empty text and type
    // DGT_TEXT instead of 0.
    ASSERT_EQ(CellMsg(m_grid, DGM_SETCELLPROTECT, 3, 2, 1), 0);
    EXPECT_EQ(CellMsg(m_grid, DGM_ISCELLPROTECTED, 3, 2), 1);
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, 3, 2), DGT_TEXT);
    EXPECT_EQ(CellText(m_grid, 3, 2), L"");

    // A write sets the mark to the current default, which is off here, so the protection just
    // given is lost.
    SetCell(m_grid, 3, 2, L"42");
    EXPECT_EQ(CellMsg(m_grid, DGM_ISCELLPROTECTED, 3, 2), 0);

    Send(DGM_SETDEFPROTECT, 1);
    SetCell(m_grid, 4, 2, L"x");
    EXPECT_EQ(CellMsg(m_grid, DGM_ISCELLPROTECTED, 4, 2), 1);
    CellMsg(m_grid, DGM_SETCELLPROTECT, 4, 2, 0);
    EXPECT_EQ(CellMsg(m_grid, DGM_ISCELLPROTECTED, 4, 2), 0);
    EXPECT_EQ(CellText(m_grid, 4, 2), L"x");
    // The default works at the moment of a write: an unwritten cell reads as unprotected even
    // while it is on.
    EXPECT_EQ(CellMsg(m_grid, DGM_ISCELLPROTECTED, 8, 8), 0);
}

TEST_F(GridCellsTest, WritingBelowTheLastRowRaisesTheRowCountOnlyWhileAutoRowsIsOn)
{
    ASSERT_EQ(Send(DGM_GETROWCOUNT), 100);
    SetCell(m_grid, 250, 1, L"a");
    EXPECT_EQ(Send(DGM_GETROWCOUNT), 250);
    SetCell(m_grid, 50, 1, L"b");
    EXPECT_EQ(Send(DGM_GETROWCOUNT), 250);
    Send(DGM_SETAUTOROWS, 0);
    SetCell(m_grid, 300, 1, L"c");
    EXPECT_EQ(Send(DGM_GETROWCOUNT), 250);
}

TEST_F(GridCellsTest, ClearEmptiesTheGridAndTheNextWriteBringsTheRowsBack)
{
    SetCell(m_grid, 5, 5, L"x");
    Send(DGM_SETCURCELL, 5, 5);
    Send(DGM_CLEAR);
    EXPECT_EQ(Send(DGM_GETROWCOUNT), 0);
    EXPECT_EQ(Send(DGM_GETCURROW), 1);
    EXPECT_EQ(Send(DGM_GETCURCOL), 5);
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, 5, 5), 0);
    SetCell(m_grid, 7, 2, L"y");
    EXPECT_EQ(Send(DGM_GETROWCOUNT), 7);
}

// Up to 11 records a grid looks cells up one way and from 12 on another: the answers agree.
TEST_F(GridCellsTest, CellsAreFoundTheSameWithFewAndManyRecords)
{
    std::vector<std::pair<int, int>> cells;
    // Because 7919 and 500 share no factor, the 40 rows differ and no cell is written twice. For i
    // = 1 the cell is row 420, column 32.
    for (int i = 0; i < 40; ++i)
        cells.push_back({ 1 + (i * 7919) % 500, 1 + (i * 31) % 256 });
    std::mt19937 rng(7);
    std::shuffle(cells.begin(), cells.end(), rng);
    for (size_t n = 0; n < cells.size(); ++n) {
        wchar_t text[32];
        swprintf(text, 32, L"r%dc%d", cells[n].first, cells[n].second);
        SetCell(m_grid, cells[n].first, cells[n].second, text);
        // The checks run at 11, 12 and 40 records: on both sides of the switch and well past it.
        if (n != 10 && n != 11 && n != 39)
            continue;
        for (size_t k = 0; k <= n; ++k) {
            swprintf(text, 32, L"r%dc%d", cells[k].first, cells[k].second);
            EXPECT_EQ(CellText(m_grid, cells[k].first, cells[k].second), text) << n + 1 << " records";
        }
        // Misses have to be right as well: one address below the generated cells, one above them
        // and one within their range that they do not hit.
        EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, 0, 0), 0);
        EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, 32000, 256), 0);
        EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, 2, 2), 0);
    }
}

TEST_F(GridCellsTest, SetSizeKeepsCountsWithinTheLimits)
{
    // Rows are held to 0 through 32000 and columns to 1 through 256. A negative row count ends at
    // the upper limit, -5 becoming 32000, whereas a negative column count ends at the lower one,
    // -7 becoming 1.
    struct Case {
        WPARAM rows;
        LPARAM cols;
        LRESULT expectRows;
        LRESULT expectCols;
    } cases[] = {
        { static_cast<WPARAM>(-5), 10, 32000, 10 }, { 10, 0, 10, 1 },     { 10, 300, 10, 256 },
        { 40000, -7, 32000, 1 },                    { 0, 256, 0, 256 },   { 32000, 1, 32000, 1 },
    };
    for (const Case& c : cases) {
        Send(DGM_SETSIZE, c.rows, c.cols);
        EXPECT_EQ(Send(DGM_GETROWCOUNT), c.expectRows);
        EXPECT_EQ(Send(DGM_GETCOLCOUNT), c.expectCols);
    }
}

TEST_F(GridCellsTest, AddressesOutsideTheGridAreRefusedAndReported)
{
    // The bounds are the fixed limits, not the current counts, so the corner 32000,256 is accepted
    // in a grid that starts with 100 rows.
    struct Case {
        int row;
        int col;
        LRESULT result;
    } cases[] = {
        { 32000, 256, 0 }, { 0, 0, 0 },      { 32001, 1, -1 }, { 1, 257, -1 },
        { -1, 1, -1 },     { 1, -1, -1 },    { INT_MIN, INT_MIN, -1 },
    };
    for (const Case& c : cases) {
        m_host.Forget();
        EXPECT_EQ(SetCell(m_grid, c.row, c.col, L"v"), c.result) << c.row << "," << c.col;
        std::vector<int> expected;
        if (c.result)
            expected.push_back(DGN_BADCELL);
        EXPECT_EQ(m_host.Codes(), expected);
        if (c.result) {
            EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, c.row, c.col), -1);
            EXPECT_EQ(m_host.m_notes.back().lParam, 0);
        }
    }
    m_host.Forget();
    // A null cell or text pointer is refused with -1 too, but the host is not told.
    EXPECT_EQ(Send(DGM_SETCELLTEXT, 0, reinterpret_cast<LPARAM>(L"x")), -1);
    EXPECT_EQ(Send(DGM_GETCELLTEXT, 0, 0), -1);
    EXPECT_EQ(CellMsg(m_grid, DGM_SETCELLTEXT, 1, 1, 0), -1);
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTEXT, 1, 1, 0), -1);
    EXPECT_TRUE(m_host.m_notes.empty());
}

TEST_F(GridCellsTest, DeletingACellRemovesItsRecordAndEndsTheEdit)
{
    SetCell(m_grid, 2, 3, L"gone");
    m_host.Forget();
    EXPECT_EQ(CellMsg(m_grid, DGM_DELETECELL, 2, 3), 0);
    EXPECT_EQ(CellMsg(m_grid, DGM_GETCELLTYPE, 2, 3), 0);
    EXPECT_EQ(m_host.Codes(), std::vector<int>{ DGN_EDITEND });
    m_host.Forget();
    CellMsg(m_grid, DGM_DELETECELL, 2, 3);
    EXPECT_TRUE(m_host.m_notes.empty());
}

// The caller's buffer holds only the text: nothing is written past its terminator.
TEST_F(GridCellsTest, ReadingACellWritesOnlyItsText)
{
    SetCell(m_grid, 1, 1, L"abc");
    wchar_t buffer[8];
    // The filler shows how far the grid writes: "abc" and its terminator take indexes 0 to 3, so
    // index 4 must still hold the filler.
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    DG_CELL cell = { 1, 1 };
    Send(DGM_GETCELLTEXT, reinterpret_cast<WPARAM>(&cell), reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, L"abc");
    EXPECT_EQ(buffer[4], L'#');
}

// A text the store cannot hold is refused with a beep, and the cell keeps what it had.
TEST_F(GridCellsTest, OverlongTextsAreRefusedAndTheOldTextStays)
{
    // A cell takes 986 characters at most; one more must leave the earlier text whole, not store a
    // cut version of the new one.
    std::wstring longest(986, L'x');
    SetCell(m_grid, 1, 1, longest.c_str());
    EXPECT_EQ(CellText(m_grid, 1, 1), longest);
    std::wstring tooLong(987, L'y');
    SetCell(m_grid, 1, 1, tooLong.c_str());
    EXPECT_EQ(CellText(m_grid, 1, 1), longest);
}

TEST_F(GridCellsTest, HeaderTextsWidenTheColumnAndHeightenTheHeader)
{
    const wchar_t* pszTitle = L"A rather wide title\nsecond";
    SIZE line = MeasureInHeaderFont(L"A rather wide title");
    Send(DGM_SETSINGLELINE, 1);
    // Even in single-line mode a title counts its lines: the width comes from the wider one and
    // the height from both, with 5 pixels added to each.
    SetCell(m_grid, 0, 2, pszTitle);
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 2), line.cx + 5);
    EXPECT_EQ(Send(DGM_GETHEADERHEIGHT), std::max<LRESULT>(gridtest::AtDpi(21), 2 * line.cy + 5));

    // Fitting widens a column but does not narrow it, so the short title changes nothing.
    SetCell(m_grid, 0, 2, L"x");
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 2), line.cx + 5);
    // Data cells leave the sizes alone until DGM_SETAUTOSIZEALL is on.
    SetCell(m_grid, 5, 3, L"A rather wide data text in a cell");
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 3), gridtest::AtDpi(50));
    EXPECT_EQ(Send(DGM_GETROWHEIGHT), gridtest::AtDpi(21));
}

TEST_F(GridCellsTest, AutoSizeAllFitsDataCellsOnOneLineWhileSingleLine)
{
    HFONT hCellFont = reinterpret_cast<HFONT>(Send(WM_GETFONT));
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, hCellFont);
    SIZE line = {};
    ::GetTextExtentPoint32W(hdc, L"first line of it", 16, &line);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(nullptr, hdc);

    Send(DGM_SETAUTOSIZEALL, 1);
    // A row height of 1 makes the growth visible; starting from the default could hide the fitted
    // height.
    Send(DGM_SETROWHEIGHT, 1);
    SetCell(m_grid, 4, 1, L"first line of it\n\nend");
    EXPECT_EQ(Send(DGM_GETCOLWIDTH, 1), std::max<LRESULT>(50, line.cx + 5));
    EXPECT_EQ(Send(DGM_GETROWHEIGHT), line.cy + 5);
    Send(DGM_SETSINGLELINE, 0);
    // Outside single-line mode all three lines count: with a line height of 16 the row goes from
    // 21 to 53.
    SetCell(m_grid, 4, 1, L"a\nb\nc");
    EXPECT_EQ(Send(DGM_GETROWHEIGHT), 3 * line.cy + 5);
}

}
