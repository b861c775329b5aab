// The grid's own sizes and fonts at the run's DPI (VY_EXPECT_DPI names it in the DPI runs), a
// host's sizes kept, and a change of DPI told by the form.
#include "grid/gridtest.h"
#include "support/formtest.h"
#include "window/dpi.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using gridtest::AtDpi;
using gridtest::GridHost;
using gridtest::Pixels;
using gridtest::SetCell;

const int kHostRowHeight = 17;

// The column title font as the grid makes it, at a DPI.
HFONT HeaderFontAt(UINT uDpi)
{
    return ::CreateFontW(::MulDiv(18, static_cast<int>(uDpi), 96), 0, 0, 0, 900, FALSE, FALSE, FALSE, ANSI_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_MODERN | VARIABLE_PITCH, nullptr);
}

SIZE Extent(HFONT hFont, const wchar_t* pszText)
{
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    SIZE size = {};
    ::GetTextExtentPoint32W(hdc, pszText, static_cast<int>(wcslen(pszText)), &size);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(nullptr, hdc);
    return size;
}

int FontHeight(HFONT hFont)
{
    return Extent(hFont, L"Wg").cy;
}

bool Ink(COLORREF cr)
{
    return cr != CLR_INVALID && GetRValue(cr) < 200;
}

// Rows from the first to the last one with ink within the rectangle.
int InkHeight(const Pixels& px, const RECT& rc)
{
    int yFirst = -1, yLast = -1;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            if (Ink(px.At(x, y))) {
                yFirst = yFirst < 0 ? y : yFirst;
                yLast = y;
                break;
            }
        }
    }
    return yFirst < 0 ? 0 : yLast - yFirst + 1;
}

// The height of the ink of a check box the system draws in a box of the given size.
int CheckBoxInk(int cx, int cy)
{
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, cx, cy, nullptr, nullptr, nullptr, nullptr);
    HDC hdc = ::GetDC(hWnd);
    HDC hdcMem = ::CreateCompatibleDC(hdc);
    HBITMAP hbm = ::CreateCompatibleBitmap(hdc, cx, cy);
    HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
    RECT rc = {0, 0, cx, cy};
    ::FillRect(hdcMem, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::DrawFrameControl(hdcMem, &rc, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    int yFirst = -1, yLast = -1;
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            if (Ink(::GetPixel(hdcMem, x, y))) {
                yFirst = yFirst < 0 ? y : yFirst;
                yLast = y;
                break;
            }
        }
    }
    ::SelectObject(hdcMem, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hdcMem);
    ::ReleaseDC(hWnd, hdc);
    ::DestroyWindow(hWnd);
    return yFirst < 0 ? 0 : yLast - yFirst + 1;
}

TEST(GridDpi, RunsAtTheDpiItWasStartedFor)
{
    const char* expected = std::getenv("VY_EXPECT_DPI");
    if (!expected)
        GTEST_SKIP() << "not a DPI run";
    EXPECT_EQ(vy_GetWindowDpi(nullptr), static_cast<UINT>(std::atoi(expected)));
}

TEST(GridDpi, WhatTheGridChoosesFollowsTheRunsDpiAndTheHostsSizesStay)
{
    GridHost host(true, AtDpi(640), AtDpi(480));
    CVyDataGrid grid;
    ASSERT_NE(gridtest::MakeGrid(grid, host, AtDpi(400), AtDpi(300)), nullptr);
    CVyDataGrid hosts;
    ASSERT_NE(gridtest::MakeGrid(hosts, host, AtDpi(400), AtDpi(300)), nullptr);
    ::SendMessageW(hosts, DGM_SETROWHEIGHT, kHostRowHeight, 0);
    ::SendMessageW(hosts, DGM_SETCOLWIDTH, 2, 33);
    HFONT hHeaderFont = HeaderFontAt(vy_GetWindowDpi(grid));
    auto get = [](HWND h, UINT msg, WPARAM w = 0) { return static_cast<int>(::SendMessageW(h, msg, w, 0)); };
    struct Case {
        const char* name;
        int actual;
        int expected;
        int atLeast;
    };
    const Case cases[] = {
        {"row", get(grid, DGM_GETROWHEIGHT), AtDpi(21), FontHeight(grid.m_hFont)},
        {"header", get(grid, DGM_GETHEADERHEIGHT), AtDpi(21), FontHeight(hHeaderFont)},
        {"row titles", get(grid, DGM_GETCOLWIDTH, 0), AtDpi(50), 0},
        {"column", get(grid, DGM_GETCOLWIDTH, 7), AtDpi(50), 0},
        {"host's row", get(hosts, DGM_GETROWHEIGHT), kHostRowHeight, 0},
        {"host's column", get(hosts, DGM_GETCOLWIDTH, 2), 33, 0},
        {"other column", get(hosts, DGM_GETCOLWIDTH, 3), AtDpi(50), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
        EXPECT_GE(c.actual, c.atLeast) << c.name;
    }
    ::DeleteObject(hHeaderFont);
    ::DestroyWindow(hosts);

    // A tall row shows the box in a square of 16 at 96 DPI, for the DPI.
    const int cyTall = AtDpi(60);
    ::SendMessageW(grid, DGM_SETROWHEIGHT, cyTall, 0);
    SetCell(grid, 2, 1, L"true");
    Pixels px(grid);
    const int xCell = AtDpi(50);
    const int yCell = AtDpi(21) + cyTall;
    RECT cell = {xCell + 2, yCell + 1, xCell + AtDpi(50) - 2, yCell + cyTall - 1};
    const int cyInset = cyTall - 2 * AtDpi(2);
    const int cyBox = AtDpi(16) + (cyInset - AtDpi(16)) % 2;
    EXPECT_GT(InkHeight(px, cell), 0);
    EXPECT_EQ(InkHeight(px, cell), CheckBoxInk(AtDpi(50) - 4, cyBox));
    ::DestroyWindow(grid);
}

// The form tells its children the new DPI: the grid takes its fonts for it and sizes again what it
// chose, the host's figures stay, and the old DPI's fonts go.
TEST(GridDpi, ChangedDpiRemakesTheFontsAndRescalesOnlyTheGridsOwnSizes)
{
    vytest::HiddenParent owner;
    vytest::RecordingForm form;
    FORM_CREATE fc = vytest::HiddenDesc<FORM_CREATE>(owner, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 500, 400);
    ASSERT_NE(form.Create(&fc), nullptr);
    CVyDataGrid grid;
    ASSERT_NE(gridtest::MakeGrid(grid, form, 400, 300), nullptr);
    CVyDataGrid hosts;
    ASSERT_NE(gridtest::MakeGrid(hosts, form, 400, 300), nullptr);
    ::SendMessageW(hosts, DGM_SETROWHEIGHT, kHostRowHeight, 0);
    ::SendMessageW(hosts, DGM_SETHEADERHEIGHT, 30, 0);
    ::SendMessageW(hosts, DGM_SETCOLWIDTH, 2, 33);
    ::SendMessageW(grid, DGM_SHOWCOLLETTERS, 0, 0);
    const DWORD gdiBefore = vytest::GdiObjectCount();

    const UINT uOld = vy_GetWindowDpi(grid);
    const UINT uNew = uOld * 2;
    RECT suggested = {30, 40, 30 + 1000, 40 + 800};
    form.SendMessageW(WM_DPICHANGED, MAKEWPARAM(uNew, uNew), reinterpret_cast<LPARAM>(&suggested));

    auto get = [](HWND h, UINT msg, WPARAM w = 0) { return static_cast<int>(::SendMessageW(h, msg, w, 0)); };
    EXPECT_EQ(get(grid, DGM_GETROWHEIGHT), 2 * AtDpi(21));
    EXPECT_EQ(get(grid, DGM_GETHEADERHEIGHT), 2 * AtDpi(21));
    EXPECT_EQ(get(grid, DGM_GETCOLWIDTH, 0), 2 * AtDpi(50));
    EXPECT_EQ(get(grid, DGM_GETCOLWIDTH, 5), 2 * AtDpi(50));
    EXPECT_GE(get(grid, DGM_GETROWHEIGHT), FontHeight(grid.m_hFont));
    EXPECT_EQ(get(hosts, DGM_GETROWHEIGHT), kHostRowHeight);
    EXPECT_EQ(get(hosts, DGM_GETHEADERHEIGHT), 30);
    EXPECT_EQ(get(hosts, DGM_GETCOLWIDTH, 2), 33);
    EXPECT_EQ(get(hosts, DGM_GETCOLWIDTH, 3), 2 * AtDpi(50));
    EXPECT_EQ(vytest::GdiObjectCount(), gdiBefore) << "each old font goes as its successor comes";

    // A column title is now fitted in the header font of the new DPI.
    const wchar_t kTitle[] = L"WWWWWWWWWW";
    HFONT hHeaderFont = HeaderFontAt(uNew);
    const SIZE title = Extent(hHeaderFont, kTitle);
    ::DeleteObject(hHeaderFont);
    SetCell(grid, 0, 1, kTitle);
    EXPECT_EQ(get(grid, DGM_GETCOLWIDTH, 1), std::max(2 * AtDpi(50), static_cast<int>(title.cx) + 5));
    EXPECT_GE(get(grid, DGM_GETHEADERHEIGHT), static_cast<int>(title.cy));

    ::DestroyWindow(hosts);
    ::DestroyWindow(grid);
    form.Destroy();
}

}
