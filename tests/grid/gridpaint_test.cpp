// Layout, scrolling, height fitting and painting, read back from the grid's pixels.
#include "grid/gridtest.h"

#include <gtest/gtest.h>

namespace {

using gridtest::CellMsg;
using gridtest::GridHost;
using gridtest::IsDark;
using gridtest::Pixels;
using gridtest::SetCell;

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kNavy = RGB(0, 0, 128);
const COLORREF kInactive = RGB(200, 200, 200);
const COLORREF kGrey = RGB(128, 128, 128);
// The sizes below are scaled like the grid's own, so positions worked out from them hold at every
// DPI; at 96 DPI they are 50, 50 and 21 pixels.
const int kCol0 = gridtest::AtDpi(50);  // row-number column of a fresh grid
const int kCx = gridtest::AtDpi(50);    // data column width
const int kCy = gridtest::AtDpi(21);    // header and row height

// Rectangle of a data cell of a fresh grid scrolled to its origin, without its border.
RECT Inside(int nRow, int nCol)
{
    // Column 0 holds the row numbers and row 0 is the header, so data starts at (1, 1). At 96 DPI
    // cell (1, 2) begins at x = 100, y = 21 and gives { 101, 22, 149, 41 }. Once a test changes a
    // width or height, it has to build its rectangles itself.
    int x = kCol0 + (nCol - 1) * kCx;
    int y = kCy * nRow;
    return { x + 1, y + 1, x + kCx - 1, y + kCy - 1 };
}

POINT Middle(const RECT& rc)
{
    return { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
}

class GridPaintTest : public ::testing::Test {
protected:
    // The host lays out for the DPI, so that its grid shows as many rows and columns at every DPI.
    GridPaintTest() : m_host(true, gridtest::AtDpi(640), gridtest::AtDpi(480)) {}

    void SetUp() override
    {
        ASSERT_NE(gridtest::MakeGrid(m_grid, m_host, gridtest::AtDpi(400), gridtest::AtDpi(300)), nullptr);
    }
    // The window goes while m_grid and m_host still exist, as it may send them messages on its way
    // out.
    void TearDown() override { ::DestroyWindow(m_grid.m_hWnd); }

    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageW(m_grid.m_hWnd, msg, wParam, lParam);
    }

    // Takes a new picture on each call and so sees the present state, whereas a Pixels object kept
    // in a test goes on showing the moment it was made.
    COLORREF ColorIn(int nRow, int nCol)
    {
        POINT pt = Middle(Inside(nRow, nCol));
        return Pixels(m_grid).At(pt.x, pt.y);
    }

    // Sends a full press and release in client coordinates. A click that hits no cell leaves the
    // current column as it was, so a test must first make sure that the old column differs from
    // the one it looks for.
    int ColAtClick(int x, int y)
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        Send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        return static_cast<int>(Send(DGM_GETCURCOL));
    }

    GridHost m_host;
    CVyDataGrid m_grid;
};

// The current cell is (1, 1), yet (1, 2) is probed: the marking covers the whole row, and that
// cell is clear of the focus frame. Navy (0, 0, 128) inverted by a white exclusive-or gives the
// (255, 255, 127) expected on the frame.
TEST_F(GridPaintTest, CurrentRowIsNavyWhileFocusedAndLightGreyWhenNot)
{
    ::SetFocus(m_grid);
    Pixels focused(m_grid);
    POINT pt = Middle(Inside(1, 2));
    EXPECT_EQ(focused.At(pt.x, pt.y), kNavy);
    pt = Middle(Inside(2, 2));
    EXPECT_EQ(focused.At(pt.x, pt.y), kWhite);
    // The white focus frame is an exclusive-or over the current cell's edge.
    EXPECT_EQ(focused.At(kCol0 + 1, kCy + 10), RGB(255, 255, 127));

    ::SetFocus(m_host);
    EXPECT_EQ(ColorIn(1, 2), kInactive);
    // The same pixel that lay on the frame now has the plain row colour, so the frame was removed
    // with the focus.
    EXPECT_EQ(Pixels(m_grid).At(kCol0 + 1, kCy + 10), kInactive);
    Send(DGM_MARKROW, 0);
    EXPECT_EQ(ColorIn(1, 2), kWhite);
}

TEST_F(GridPaintTest, ProtectedAndOtherCellsTakeTheirBackgrounds)
{
    Send(DGM_SETPROTECTEDBKCOLOR, RGB(255, 255, 0));
    Send(DGM_SETCELLBKCOLOR, RGB(0, 255, 0));
    // Row 3 is used because the current row's marking would cover both backgrounds in row 1.
    CellMsg(m_grid, DGM_SETCELLPROTECT, 3, 2, 1);
    Pixels px(m_grid);
    POINT pt = Middle(Inside(3, 2));
    EXPECT_EQ(px.At(pt.x, pt.y), RGB(255, 255, 0));
    pt = Middle(Inside(3, 3));
    EXPECT_EQ(px.At(pt.x, pt.y), RGB(0, 255, 0));
    // Inside leaves out one pixel on each side, so the pixel to its left is the grid line.
    EXPECT_EQ(px.At(Inside(3, 3).left - 1, pt.y), RGB(220, 220, 220));
}

TEST_F(GridPaintTest, LastColumnFillsTheWidthOrLeavesItGrey)
{
    // Three columns end at 200 pixels at 96 DPI and eight rows with the header at 189, which
    // leaves room to the right and below in a grid of 400 by 300.
    Send(DGM_SETSIZE, 8, 3);
    RECT rc;
    ::GetClientRect(m_grid, &rc);
    Pixels filled(m_grid);
    const int xBeyond = gridtest::AtDpi(350);
    EXPECT_EQ(filled.At(xBeyond, kCy * 2 + 10), kWhite);
    EXPECT_EQ(filled.At(gridtest::AtDpi(60), rc.bottom - 2), kGrey);
    ::SetFocus(m_grid);
    // The stretched part belongs to the last column for the mouse as well as for painting.
    EXPECT_EQ(ColAtClick(xBeyond, kCy * 2 + 10), 3);

    Send(DGM_SETFILLLAST, 0);
    // The click above left column 3 current. Going back to column 1 lets the last check show that
    // a click on the grey area selects nothing.
    Send(DGM_SETCURCELL, 2, 1);
    Pixels bare(m_grid);
    EXPECT_EQ(bare.At(xBeyond, kCy * 2 + 10), kGrey);
    EXPECT_EQ(bare.At(xBeyond, 5), kGrey);
    EXPECT_EQ(ColAtClick(xBeyond, kCy * 2 + 10), 1);
}

TEST_F(GridPaintTest, TrueAndFalseAreCheckBoxesWithoutText)
{
    // Row 2 is not marked, so its ground is white and every other colour inside the cell counts as
    // ink.
    SetCell(m_grid, 2, 2, L"true");
    SetCell(m_grid, 2, 3, L"FALSE");
    SetCell(m_grid, 2, 4, L"TRUE");
    Pixels px(m_grid);
    auto ink = [](COLORREF c) { return c != kWhite; };
    int nTicked = px.Count(Inside(2, 2), ink);
    int nEmpty = px.Count(Inside(2, 3), ink);
    EXPECT_GT(nEmpty, 40);
    // The tick has to add clearly more than a few stray pixels to the empty box, and "TRUE" must
    // give exactly the same count as "true".
    EXPECT_GT(nTicked, nEmpty + 8);
    EXPECT_EQ(px.Count(Inside(2, 4), ink), nTicked);
    // The box itself has no dark pixels, so a dark one would come from the word being drawn.
    EXPECT_EQ(px.Count(Inside(2, 3), IsDark), 0);
}

TEST_F(GridPaintTest, NumbersAlignRightAndTextsLeft)
{
    // The wide column keeps a short text within one half of the cell. The rectangles are built by
    // hand because Inside knows only the default width.
    Send(DGM_SETCOLWIDTH, 2, 150);
    SetCell(m_grid, 2, 2, L"12");
    SetCell(m_grid, 3, 2, L"ab");
    Pixels px(m_grid);
    int x = kCol0 + kCx;
    RECT number = { x + 1, kCy * 2 + 1, x + 149, kCy * 3 - 1 };
    RECT text = { x + 1, kCy * 3 + 1, x + 149, kCy * 4 - 1 };
    auto leftHalf = [](RECT rc) { rc.right = (rc.left + rc.right) / 2; return rc; };
    auto rightHalf = [](RECT rc) { rc.left = (rc.left + rc.right) / 2; return rc; };
    EXPECT_EQ(px.Count(leftHalf(number), IsDark), 0);
    EXPECT_GT(px.Count(rightHalf(number), IsDark), 0);
    EXPECT_GT(px.Count(leftHalf(text), IsDark), 0);
    EXPECT_EQ(px.Count(rightHalf(text), IsDark), 0);
}

TEST_F(GridPaintTest, OwnerDrawnCellsAreDrawnByTheParentWithTheirTag)
{
    // The tilde makes the cell owner-drawn and the number after it is the tag, which the parent
    // asks for while it handles the notification.
    SetCell(m_grid, 2, 2, L"~17");
    LRESULT nTag = -1;
    RECT rcGiven = {};
    m_host.m_onDrawCell = [&](const RECT& rc) {
        nTag = Send(DGM_GETDRAWTAG);
        rcGiven = rc;
        HDC hdc = ::GetDC(m_grid);
        HBRUSH hRed = ::CreateSolidBrush(RGB(255, 0, 0));
        ::FillRect(hdc, &rc, hRed);
        ::DeleteObject(hRed);
        ::ReleaseDC(m_grid, hdc);
    };
    // Clears the notes so that the first one left comes from the painting that Pixels sets off.
    m_host.Forget();
    Pixels px(m_grid);
    EXPECT_EQ(nTag, 17);
    ASSERT_FALSE(m_host.m_notes.empty());
    EXPECT_EQ(m_host.m_notes.front().nCode, DGN_DRAWCELL);
    EXPECT_EQ(m_host.m_notes.front().nId, static_cast<UINT>(::GetWindowLongPtrW(m_grid, GWLP_ID)) & 0xFFFF);
    // The parent gets the cell inset by two pixels left and right but at full height: { 102, 42,
    // 148, 63 } at 96 DPI.
    RECT expected = { kCol0 + kCx + 2, kCy * 2, kCol0 + 2 * kCx - 2, kCy * 3 };
    EXPECT_TRUE(::EqualRect(&rcGiven, &expected));
    POINT pt = Middle(Inside(2, 2));
    EXPECT_EQ(px.At(pt.x, pt.y), RGB(255, 0, 0));
    // The callback refers to locals of this test, while the host lives on until after TearDown.
    m_host.m_onDrawCell = nullptr;
}

TEST_F(GridPaintTest, TwoLineTextsWrapOnlyWhenSingleLineIsOff)
{
    Send(DGM_SETROWHEIGHT, 60);
    Send(DGM_SETCOLWIDTH, 2, 150);
    SetCell(m_grid, 1, 2, L"first\nsecond");
    // Row 1 is the current row; without its marking the text is dark on white, as the ink count
    // needs.
    Send(DGM_MARKROW, 0);
    RECT cell = { kCol0 + kCx + 1, kCy + 1, kCol0 + kCx + 149, kCy + 59 };
    // Scans the cell one pixel row at a time on a new picture and returns the distance from the
    // first to the last row with ink, both included. The gap between two lines therefore counts,
    // and a cell without ink gives 0.
    auto inkHeight = [&]() {
        Pixels px(m_grid);
        int top = -1, bottom = -1;
        for (int y = cell.top; y < cell.bottom; ++y) {
            RECT line = { cell.left, y, cell.right, y + 1 };
            if (px.Count(line, IsDark)) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return top < 0 ? 0 : bottom - top + 1;
    };
    TEXTMETRICW tm = {};
    HDC hdc = ::GetDC(m_grid);
    // Measures with the grid's own font, so the limits below follow whatever font it uses.
    HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    ::GetTextMetricsW(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(m_grid, hdc);

    EXPECT_LE(inkHeight(), tm.tmHeight);
    Send(DGM_SETSINGLELINE, 0);
    // Half a line more than one line cannot be reached by a single line; with a text height of 16,
    // two lines must span more than 24 pixels.
    EXPECT_GT(inkHeight(), tm.tmHeight + tm.tmHeight / 2);
}

// A title over 300 characters is shown as a fixed one-line complaint instead.
TEST_F(GridPaintTest, TitleBandIsOneAndAFifthOfTheTitleHeightPerLine)
{
    // 301 is the first length that is refused and 300, in the last case, the longest that is still
    // shown. A null shown text means that the title appears as given.
    std::wstring overlong(301, L'T');
    struct Case {
        std::wstring title;
        const wchar_t* shown;
        int lines;
    } cases[] = {
        { L"Stock\nby week", L"Stock\nby week", 2 },
        { overlong, L"Title too long (300 chars max)", 1 },
        { std::wstring(300, L'T'), nullptr, 1 },
    };
    // The expected band height is measured with this font, so it has to match the one the grid
    // draws its title in.
    HFONT hFont =
        ::CreateFontW(gridtest::AtDpi(20), 0, 0, 0, 900, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_MODERN | VARIABLE_PITCH, nullptr);
    // Green cells mark where the data begins. The marking of row 1 is turned off because it would
    // cover the green there.
    Send(DGM_SETCELLBKCOLOR, RGB(0, 255, 0));
    Send(DGM_MARKROW, 0);
    for (const Case& c : cases) {
        const wchar_t* pszShown = c.shown ? c.shown : c.title.c_str();
        HDC hdc = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hdc, hFont);
        // GetTextExtentPoint32W does not break lines, so size.cy is the height of one line even
        // for the two-line title; c.lines does the multiplying.
        SIZE size = {};
        ::GetTextExtentPoint32W(hdc, pszShown, lstrlenW(pszShown), &size);
        ::SelectObject(hdc, hOld);
        ::ReleaseDC(nullptr, hdc);

        ::SetWindowTextW(m_grid, c.title.c_str());
        Pixels px(m_grid);
        int y = 0;
        // Walks down through column 2 until the first green pixel; the limit of 300 ends the loop
        // if none comes.
        while (y < 300 && px.At(kCol0 + kCx + 25, y) != RGB(0, 255, 0))
            ++y;
        // The cast drops the fraction: a text height of 21 gives 25.2, so 25, plus 21 for the
        // header and 1 for the cell's top border makes 47 at 96 DPI.
        EXPECT_EQ(y, static_cast<int>(size.cy * 1.2 * c.lines) + kCy + 1) << c.lines << " lines";
    }
    ::DeleteObject(hFont);
    // Starts as "x" so that an empty result must have been written by the call: the title is not
    // handed back as window text.
    wchar_t szText[16] = L"x";
    ::GetWindowTextW(m_grid, szText, 16);
    EXPECT_STREQ(szText, L"");
}

// A written column title shows at once: its cell lies in the header band.
TEST_F(GridPaintTest, WritingAColumnTitleRepaintsTheHeader)
{
    // Column letters would put dark pixels in the header before any title is written.
    Send(DGM_SHOWCOLLETTERS, 0);
    Send(DGM_SETHEADERHEIGHT, 40);
    // Three pixels are left out on each side to keep clear of the header cell's edge.
    RECT header = { kCol0 + kCx + 3, 3, kCol0 + 2 * kCx - 3, kCy - 3 };
    EXPECT_EQ(Pixels(m_grid).Count(header, IsDark), 0);
    SetCell(m_grid, 0, 2, L"W");
    EXPECT_GT(Pixels(m_grid).Count(header, IsDark), 0);
}

TEST_F(GridPaintTest, HeightIsFittedToWholeRows)
{
    // With 100 rows the data is taller than the window, so the height is decided by the fitting
    // and not by the end of the data.
    Send(DGM_SETSIZE, 100, 3);
    ::MoveWindow(m_grid, 0, 0, gridtest::AtDpi(400), 250, TRUE);
    RECT rc;
    ::GetWindowRect(m_grid, &rc);
    // 235 at 96 DPI: the room of 229 under the header holds 10 rows of 21, and 4 pixels are added.
    EXPECT_EQ(rc.bottom - rc.top, kCy + (250 - kCy) / kCy * kCy + 4);
    // The window stands at its fitted height now, so asking for 250 again is a real change of size
    // that must be kept exactly.
    Send(DGM_SETFITHEIGHT, 0);
    ::MoveWindow(m_grid, 0, 0, gridtest::AtDpi(400), 250, TRUE);
    ::GetWindowRect(m_grid, &rc);
    EXPECT_EQ(rc.bottom - rc.top, 250);
}

TEST_F(GridPaintTest, HorizontalScrollingStepsOverHiddenColumns)
{
    int nMin = 0, nMax = 0;
    ::GetScrollRange(m_grid, SB_HORZ, &nMin, &nMax);
    EXPECT_EQ(nMin, 1);
    EXPECT_EQ(nMax, 255);
    ::SetFocus(m_grid);
    // The scroll position is the first data column shown. The row numbers stay in place, so the
    // first data position then belongs to column 2.
    Send(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(::GetScrollPos(m_grid, SB_HORZ), 2);
    EXPECT_EQ(ColAtClick(kCol0 + 10, kCy + 10), 2);

    Send(WM_HSCROLL, SB_LINELEFT);
    // A width of 0 hides column 3. The range loses one step, and the third position on screen
    // belongs to column 4.
    Send(DGM_SETCOLWIDTH, 3, 0);
    ::GetScrollRange(m_grid, SB_HORZ, &nMin, &nMax);
    EXPECT_EQ(nMax, 254);
    EXPECT_EQ(ColAtClick(kCol0 + 2 * kCx + 10, kCy + 10), 4);
}

TEST_F(GridPaintTest, VerticalScrollingMovesTheTopRow)
{
    ::SetFocus(m_grid);
    Send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(::GetScrollPos(m_grid, SB_VERT), 2);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kCol0 + 10, kCy + 10));
    EXPECT_EQ(Send(DGM_GETCURROW), 2);
    // How far a page goes depends on how many rows fit, so the test only asks for progress past
    // row 3 and then compares the clicked row with the scroll position.
    Send(WM_VSCROLL, SB_PAGEDOWN);
    Send(WM_VSCROLL, SB_LINEUP);
    int nPos = ::GetScrollPos(m_grid, SB_VERT);
    EXPECT_GT(nPos, 3);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kCol0 + 10, kCy + 10));
    EXPECT_EQ(Send(DGM_GETCURROW), nPos);
}

}

// A cell as the plain text layout draws it on its own: border and fill, or the etched face of a row
// title, then the line inset by two pixels.
struct CellImage {
    explicit CellImage(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = cx;
        // A negative height makes the bitmap top-down, so that At can count its rows from the top.
        bi.bmiHeader.biHeight = -cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_hdc = ::CreateCompatibleDC(nullptr);
        void* pBits = nullptr;
        m_hbm = ::CreateDIBSection(m_hdc, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        m_pBits = static_cast<const DWORD*>(pBits);
        // The previous bitmap is kept because ours must be selected out again before it can be
        // deleted; the destructor follows that order. The pixel memory belongs to m_hbm and ends
        // with it.
        m_hOld = ::SelectObject(m_hdc, m_hbm);
    }
    ~CellImage()
    {
        ::SelectObject(m_hdc, m_hOld);
        ::DeleteObject(m_hbm);
        ::DeleteDC(m_hdc);
    }
    // A copy would delete the same bitmap and device context a second time.
    CellImage(const CellImage&) = delete;
    CellImage& operator=(const CellImage&) = delete;

    // A column title: the text inside the etched edge.
    void DrawHeader(HFONT hFont, const wchar_t* pszText)
    {
        // BF_ADJUST shrinks rc to the space inside the edge. Draw has no such flag and insets its
        // text by two pixels itself.
        RECT rc = { 0, 0, m_cx, m_cy };
        ::DrawEdge(m_hdc, &rc, EDGE_ETCHED, BF_RECT | BF_MIDDLE | BF_ADJUST);
        HGDIOBJ hOldFont = ::SelectObject(m_hdc, hFont);
        ::SetBkMode(m_hdc, TRANSPARENT);
        ::SetTextColor(m_hdc, RGB(0, 0, 0));
        ::DrawTextExW(m_hdc, const_cast<wchar_t*>(pszText), -1, &rc, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS,
                      nullptr);
        ::SelectObject(m_hdc, hOldFont);
        ::GdiFlush();
    }

    void Draw(HFONT hFont, const wchar_t* pszText, UINT uFormat, COLORREF crBk, COLORREF crText, bool bRowTitle)
    {
        RECT rc = { 0, 0, m_cx, m_cy };
        if (bRowTitle) {
            ::DrawEdge(m_hdc, &rc, EDGE_ETCHED, BF_RECT | BF_MIDDLE);
        } else {
            // The stock pen and brush take their colours from the device context, so there is
            // nothing to create or delete here.
            HGDIOBJ hOldPen = ::SelectObject(m_hdc, ::GetStockObject(DC_PEN));
            HGDIOBJ hOldBrush = ::SelectObject(m_hdc, ::GetStockObject(DC_BRUSH));
            ::SetDCPenColor(m_hdc, RGB(220, 220, 220));
            ::SetDCBrushColor(m_hdc, crBk);
            ::Rectangle(m_hdc, 0, 0, m_cx, m_cy);
            ::SelectObject(m_hdc, hOldBrush);
            ::SelectObject(m_hdc, hOldPen);
        }
        HGDIOBJ hOldFont = ::SelectObject(m_hdc, hFont);
        ::SetBkMode(m_hdc, TRANSPARENT);
        ::SetTextColor(m_hdc, crText);
        ::InflateRect(&rc, -2, 0);
        ::DrawTextExW(m_hdc, const_cast<wchar_t*>(pszText), -1, &rc, uFormat, nullptr);
        ::SelectObject(m_hdc, hOldFont);
        ::GdiFlush();
    }

    // Reads the bitmap's memory directly, which is why both drawing methods end with GdiFlush: GDI
    // may otherwise still hold back some of its output.
    COLORREF At(int x, int y) const
    {
        // Rows of 32-bit pixels have no padding, so y * m_cx + x finds the pixel. It holds red in
        // the high byte and blue in the low one, the reverse of a COLORREF; navy is 0x000080 here
        // and 0x800000 there.
        DWORD px = m_pBits[static_cast<size_t>(y) * m_cx + x];
        return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    }

    int m_cx;
    int m_cy;
    HDC m_hdc;
    HBITMAP m_hbm;
    HGDIOBJ m_hOld;
    const DWORD* m_pBits = nullptr;
};

// Texts near their cell's edges, glyphs reaching past their advance, accents, other scripts, a
// right-to-left word and a line too long for its cell, in several fonts; the current row (row 1, with the
// focus) gives its cells another colour than its row title.
TEST_F(GridPaintTest, CellLinesLookAsThePlainTextLayoutDrawsThem)
{
    // Indexed by column, with the row titles at 0. The widths are plain pixels, not scaled for the
    // DPI.
    const int widths[] = { 50, 60, 45, 70, 70, 50 };
    struct Case {
        int nRow;
        int nCol;
        const wchar_t* pszText;
        bool bNumber;
    } cases[] = {
        { 1, 1, L"jig", false },     { 1, 2, L"12", true },         { 1, 3, L"Wanted", false },
        { 1, 4, L"ab cd", false },   { 2, 1, L"jjjj", false },      { 2, 2, L"fff", false },
        { 2, 3, L"WAVE_y", false },  { 2, 4, L"12345", true },      { 2, 5, L"\u00e9\u00e8\u00e0\u00e7\u00df", false },
        { 3, 1, L"MMMMMMMMMMMM", false }, { 3, 2, L"ij", false },   { 3, 3, L"\u041f\u0440\u0438\u0432\u0435\u0442", false },
        { 3, 4, L"-3.75", true },    { 3, 5, L"\u05e9\u05dc\u05d5\u05dd", false }, { 4, 1, L"_y_", false },
        { 4, 2, L"WWWW", false },    { 4, 3, L"a b  c", false },    { 4, 4, L"0", true },
        { 4, 5, L"x|x", false },
    };
    for (int c = 0; c < 6; ++c)
        Send(DGM_SETCOLWIDTH, static_cast<WPARAM>(c), widths[c]);
    for (const Case& c : cases)
        SetCell(m_grid, c.nRow, c.nCol, c.pszText);
    // Column 5 of row 1 is not among the cases, so the focus frame stays out of the compared
    // cells.
    Send(DGM_SETCURCELL, 1, 5);
    ::SetFocus(m_grid);
    const UINT kLine = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    // Sums the widths before a column: column 2 starts at 50 + 60 = 110.
    auto left = [&](int nCol) {
        int x = 0;
        for (int c = 0; c < nCol; ++c)
            x += widths[c];
        return x;
    };
    HFONT fonts[] = {
        ::CreateFontW(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS | VARIABLE_PITCH, nullptr),
        ::CreateFontW(15, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_ROMAN | VARIABLE_PITCH, nullptr),
        ::CreateFontW(16, 0, 0, 0, 100, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_MODERN | VARIABLE_PITCH, nullptr),
        ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"),
    };
    for (HFONT hFont : fonts) {
        Send(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
        Pixels px(m_grid);
        // Draws the expected cell off-screen at the same size and counts the pixels that differ
        // from the grid's picture. The outermost pixel on each side is skipped, so the borders are
        // not compared.
        auto compare = [&](int nRow, int nCol, const wchar_t* pszText, bool bNumber) {
            bool bMarked = nRow == 1;
            COLORREF crBk = bMarked ? kNavy : kWhite;
            // The row title keeps black text even in the marked row, and Draw gives it the etched
            // face instead of crBk.
            COLORREF crText = bMarked && nCol >= 1 ? kWhite : RGB(0, 0, 0);
            CellImage image(widths[nCol], kCy);
            image.Draw(hFont, pszText, kLine | (bNumber ? DT_RIGHT : DT_LEFT), crBk, crText, nCol == 0);
            int nDiffer = 0;
            for (int y = 1; y < kCy - 1; ++y) {
                for (int x = 1; x < widths[nCol] - 1; ++x)
                    nDiffer += px.At(left(nCol) + x, kCy * nRow + y) != image.At(x, y);
            }
            EXPECT_EQ(nDiffer, 0) << "row " << nRow << ", column " << nCol;
        };
        for (const Case& c : cases)
            compare(c.nRow, c.nCol, c.pszText, c.bNumber);
        for (int r = 1; r <= 4; ++r)
            compare(r, 0, std::to_wstring(r).c_str(), true);
    }
    // The headers are drawn in their own font, so this leaves the cell font of the last round
    // alone.
    Send(DGM_SETHEADERFONT, reinterpret_cast<WPARAM>(fonts[0]));
    Pixels px(m_grid);
    // The index is the column number; entry 0 only fills the place of the row titles. Each letter
    // is drawn with a blank before it.
    const wchar_t* letters[] = { L"", L" A", L" B", L" C", L" D", L" E" };
    for (int c = 1; c <= 5; ++c) {
        CellImage image(widths[c], kCy);
        image.DrawHeader(fonts[0], letters[c]);
        int nDiffer = 0;
        for (int y = 1; y < kCy - 1; ++y) {
            for (int x = 1; x < widths[c] - 1; ++x)
                nDiffer += px.At(left(c) + x, y) != image.At(x, y);
        }
        EXPECT_EQ(nDiffer, 0) << "header of column " << c;
    }
    ::DestroyWindow(m_grid.m_hWnd);
    // The fonts still belong to the test after WM_SETFONT, and they are deleted only once the
    // window that used them is gone.
    for (HFONT hFont : fonts)
        ::DeleteObject(hFont);
}
