// The grid window and its wrapper: creation, ids, the state table's limits, shared ids and the
// defaults of a fresh grid.
#include "grid/gridtest.h"
#include "support/formtest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using gridtest::AtDpi;
using gridtest::CellText;
using gridtest::GridHost;
using gridtest::MakeGrid;
using gridtest::SetCell;

// Drives grid windows through their messages to pin down how a window finds its state. The state
// sits in a table of records keyed by control id: two windows with one id see one record, and a
// window whose id has none gets zeros. Tests change something by message, read it back and destroy
// the windows, which gives their records up for later grids to take. kTableSize has to match the
// number of records the grid can hold at once.
const int kTableSize = 20;

UINT IdOf(HWND hWnd)
{
    return static_cast<UINT>(::GetWindowLongPtrW(hWnd, GWLP_ID));
}

LRESULT Send(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return ::SendMessageW(hWnd, msg, wParam, lParam);
}

TEST(DataGridTest, FreshGridHasTheDocumentedDefaults)
{
    GridHost host;
    CVyDataGrid grid;
    HWND hGrid = MakeGrid(grid, host, 400, 300);
    ASSERT_NE(hGrid, nullptr);
    EXPECT_EQ(vytest::ClassOf(hGrid), L"vy_wc_datagrid");
    // Column 0 holds the row titles and columns run to 256, but a fresh grid shows 255 of them. So
    // 256 starts at width 0, while 257 and -1 answer 0 because they are no columns at all.
    struct Case {
        UINT msg;
        WPARAM wParam;
        LRESULT expected;
    } cases[] = {
        {DGM_GETROWCOUNT, 0, 100},
        {DGM_GETCOLCOUNT, 0, 255},
        {DGM_GETROWHEIGHT, 0, AtDpi(21)},
        {DGM_GETHEADERHEIGHT, 0, AtDpi(21)},
        {DGM_GETCURROW, 0, 1},
        {DGM_GETCURCOL, 0, 1},
        {DGM_GETCOLWIDTH, 0, AtDpi(50)},
        {DGM_GETCOLWIDTH, 255, AtDpi(50)},
        {DGM_GETCOLWIDTH, 256, 0},
        {DGM_GETCOLWIDTH, 257, 0},
        {DGM_GETCOLWIDTH, static_cast<WPARAM>(-1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(hGrid, c.msg, c.wParam), c.expected) << "message " << c.msg - WM_USER;
    ::DestroyWindow(hGrid);
}

TEST(DataGridTest, HeightsBelowOneBecomeOneAndWidthsOutOfRangeAreIgnored)
{
    GridHost host;
    CVyDataGrid grid;
    HWND hGrid = MakeGrid(grid, host, 400, 300);
    // A height of -4 travels as a huge WPARAM, so the grid has to read it as signed again before
    // raising it to 1.
    Send(hGrid, DGM_SETROWHEIGHT, static_cast<WPARAM>(-4));
    EXPECT_EQ(Send(hGrid, DGM_GETROWHEIGHT), 1);
    Send(hGrid, DGM_SETROWHEIGHT, 0);
    EXPECT_EQ(Send(hGrid, DGM_GETROWHEIGHT), 1);
    Send(hGrid, DGM_SETHEADERHEIGHT, static_cast<WPARAM>(-9));
    EXPECT_EQ(Send(hGrid, DGM_GETHEADERHEIGHT), 1);
    // Column 256 lies past the 255 columns of a fresh grid, yet its width can be set: the check
    // goes by the limit, not by the current count.
    Send(hGrid, DGM_SETCOLWIDTH, 256, 30);
    EXPECT_EQ(Send(hGrid, DGM_GETCOLWIDTH, 256), 30);
    Send(hGrid, DGM_SETCOLWIDTH, 257, 30);
    // A negative width is dropped rather than clamped, unlike the heights above.
    Send(hGrid, DGM_SETCOLWIDTH, 3, -1);
    EXPECT_EQ(Send(hGrid, DGM_GETCOLWIDTH, 3), AtDpi(50));
    Send(hGrid, DGM_DRAWFOCUS, 9999);
    Send(hGrid, DGM_DRAWFOCUS, static_cast<WPARAM>(-1));
    ::UpdateWindow(hGrid);
    ::DestroyWindow(hGrid);
}

// Id 0 cannot name a grid's state, so the wrapper picks one that neither a grid nor a sibling holds.
TEST(DataGridTest, GridsCreatedWithoutAnIdGetAFreeOne)
{
    GridHost host;
    // The sibling occupies 0xDA00, so the search has to step over it: the first grid gets 0xDA01
    // and the second, finding that taken too, 0xDA02.
    HWND hSibling = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, host,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0xDA00)), nullptr, nullptr);
    ASSERT_NE(hSibling, nullptr);
    CVyDataGrid first, second;
    HWND hFirst = first.Create(host, 0, 0, 200, 100, 0);
    HWND hSecond = MakeGrid(second, host, 200, 100);
    ASSERT_NE(hFirst, nullptr);
    ASSERT_NE(hSecond, nullptr);
    EXPECT_EQ(IdOf(hFirst), 0xDA01u);
    EXPECT_EQ(IdOf(hSecond), 0xDA02u);
    SetCell(hFirst, 1, 1, L"one");
    EXPECT_EQ(CellText(hSecond, 1, 1), L"");
    ::DestroyWindow(hFirst);
    ::DestroyWindow(hSecond);
}

// The wrapper registers the class; a window made directly with id 0 then fails creation.
TEST(DataGridTest, WindowOfTheClassWithIdZeroFailsAndTouchesNoGrid)
{
    GridHost host;
    CVyDataGrid grid;
    HWND hGrid = MakeGrid(grid, host, 200, 100, 77);
    SetCell(hGrid, 2, 2, L"kept");
    HWND hBare = ::CreateWindowExW(0, L"vy_wc_datagrid", L"", WS_CHILD, 0, 0, 100, 100, host, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(hBare, nullptr);
    EXPECT_EQ(CellText(hGrid, 2, 2), L"kept");
    ::DestroyWindow(hGrid);
}

// Without the wrapper nothing prepares the record: a window of the class takes it as the last
// grid's destruction left it, with the sizes of a destroyed record and that grid's other settings.
TEST(DataGridTest, WindowOfTheClassAfterAGridDiedTakesTheDestroyedRecord)
{
    GridHost host;
    CVyDataGrid grid;
    HWND hGrid = MakeGrid(grid, host, 200, 100, 640);
    Send(hGrid, DGM_SETSIZE, 5, 3);
    Send(hGrid, DGM_SETCOLWIDTH, 1, 77);
    Send(hGrid, DGM_SETROWHEIGHT, 30);
    Send(hGrid, DGM_SETAUTOROWS, 0);
    ::DestroyWindow(hGrid);
    // Id 641 differs from 640, so the new window does not find the record by id but takes over the
    // one that was given up.
    HWND hBare = ::CreateWindowExW(0, L"vy_wc_datagrid", L"", WS_CHILD, 0, 0, 200, 100, host,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(641)),
                                   ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hBare, nullptr);
    // The sizes in a destroyed record are not those of a fresh grid: row and header height are 20
    // instead of 21 and the title column is 40 instead of 50, before scaling to the DPI.
    struct Case {
        UINT msg;
        WPARAM wParam;
        LRESULT expected;
    } cases[] = {
        {DGM_GETROWCOUNT, 0, 100},           {DGM_GETCOLCOUNT, 0, 255},       {DGM_GETROWHEIGHT, 0, AtDpi(20)},
        {DGM_GETHEADERHEIGHT, 0, AtDpi(20)}, {DGM_GETCURROW, 0, 1},           {DGM_GETCURCOL, 0, 1},
        {DGM_GETCOLWIDTH, 0, AtDpi(40)},     {DGM_GETCOLWIDTH, 1, AtDpi(50)}, {DGM_GETCOLWIDTH, 255, AtDpi(50)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(hBare, c.msg, c.wParam), c.expected) << "message " << c.msg - WM_USER;
    // The dead grid switched automatic row growth off and it is still off, so a write to row 150
    // leaves the count at 100.
    SetCell(hBare, 150, 1, L"below");
    EXPECT_EQ(Send(hBare, DGM_GETROWCOUNT), 100);
    ::DestroyWindow(hBare);
}

TEST(DataGridTest, TwoWindowsWithOneIdShareTheirCellsUntilTheLastGoes)
{
    GridHost host;
    CVyDataGrid first, second;
    HWND hFirst = MakeGrid(first, host, 200, 100, 500);
    HWND hSecond = MakeGrid(second, host, 200, 100, 500);
    ASSERT_NE(hSecond, nullptr);
    SetCell(hFirst, 3, 1, L"shared");
    EXPECT_EQ(CellText(hSecond, 3, 1), L"shared");

    ::DestroyWindow(hFirst);
    // Destroying one window must not release the record while another window still uses its id.
    EXPECT_EQ(CellText(hSecond, 3, 1), L"shared");
    SetCell(hSecond, 4, 1, L"later");
    ::UpdateWindow(hSecond);
    EXPECT_EQ(CellText(hSecond, 4, 1), L"later");
    ::DestroyWindow(hSecond);

    CVyDataGrid third;
    HWND hThird = MakeGrid(third, host, 200, 100, 500);
    EXPECT_EQ(CellText(hThird, 3, 1), L"");
    EXPECT_EQ(Send(hThird, DGM_GETROWCOUNT), 100);
    ::DestroyWindow(hThird);
}

TEST(DataGridTest, TheTwentyFirstGridFailsAndLeavesTheOthersIntact)
{
    GridHost host;
    // The vector holds pointers so that a wrapper with a live window keeps its address when the
    // vector grows.
    std::vector<std::unique_ptr<CVyDataGrid>> grids;
    for (int i = 0; i < kTableSize; ++i) {
        grids.push_back(std::make_unique<CVyDataGrid>());
        HWND hGrid = MakeGrid(*grids.back(), host, 100, 80, static_cast<UINT>(100 + i));
        ASSERT_NE(hGrid, nullptr) << i;
        SetCell(hGrid, 1, 1, std::to_wstring(i).c_str());
    }
    CVyDataGrid extra;
    EXPECT_EQ(MakeGrid(extra, host, 100, 80, 999), nullptr);
    for (int i = 0; i < kTableSize; ++i)
        EXPECT_EQ(CellText(grids[i]->m_hWnd, 1, 1), std::to_wstring(i));

    ::DestroyWindow(grids[5]->m_hWnd);
    // Destroying the grid at index 5, id 105, frees one place, and the wrapper whose creation
    // failed can be used again to fill it.
    EXPECT_NE(MakeGrid(extra, host, 100, 80, 999), nullptr);
    for (auto& grid : grids) {
        if (::IsWindow(grid->m_hWnd))
            ::DestroyWindow(grid->m_hWnd);
    }
    ::DestroyWindow(extra.m_hWnd);
}

TEST(DataGridTest, AWindowWhoseIdHasNoStateAnswersNothing)
{
    GridHost host;
    CVyDataGrid grid;
    HWND hGrid = MakeGrid(grid, host, 200, 100, 300);
    SetCell(hGrid, 1, 1, L"mine");
    ::SetWindowLongPtrW(hGrid, GWLP_ID, 301);
    // The state is looked up by the id the window has now, so after the switch to 301 the grid
    // answers 0 rows instead of 100.
    EXPECT_EQ(Send(hGrid, DGM_GETROWCOUNT), 0);
    EXPECT_EQ(gridtest::CellMsg(hGrid, DGM_GETCELLTYPE, 1, 1), 0);
    ::SetWindowLongPtrW(hGrid, GWLP_ID, 300);
    EXPECT_EQ(CellText(hGrid, 1, 1), L"mine");
    ::DestroyWindow(hGrid);
}

// A new grid takes the record a smaller grid left; the size that grid saved must not move it.
TEST(DataGridTest, ANewGridKeepsItsOwnSizeWhereAnotherGridWas)
{
    GridHost host;
    CVyDataGrid small, large;
    HWND hSmall = MakeGrid(small, host, 100, 80, 600);
    ::DestroyWindow(hSmall);
    HWND hLarge = MakeGrid(large, host, 400, 300, 601);
    RECT rc;
    ::GetWindowRect(hLarge, &rc);
    // The small grid was 80 high, so a taken-over size would fail this bound; the range leaves
    // room for a window slightly lower than asked.
    EXPECT_GT(rc.bottom - rc.top, 250);
    EXPECT_LE(rc.bottom - rc.top, 300);
    ::DestroyWindow(hLarge);
}

TEST(DataGridTest, CreateFailsWithoutADescriptor)
{
    CVyDataGrid grid;
    EXPECT_EQ(grid.Create(nullptr), nullptr);
}

}
