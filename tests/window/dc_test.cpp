/*
 * Draws into memory bitmaps, reads pixels back and asks GDI which handles still exist, to pin down
 * how CVyDC and CVyFont draw, measure and own things. A back buffer takes two steps in a fixed
 * order: CreateMemDC makes the context, then BuildMemDC gives it a bitmap. Ownership runs through
 * much of the code: the object that makes a memory context or font deletes it, copies and borrowed
 * handles delete nothing, and a window's context has to be released by request. Tests that need a
 * class background or a window font put a BrushWindow under the fixture's hidden parent.
 */
#include "window/dc.h"

#include "support/vytest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

bool IsLive(HGDIOBJ h)
{
    // GetObjectType returns 0 for a handle GDI no longer knows, which is how the tests see that an
    // object was deleted.
    return h && ::GetObjectType(h) != 0;
}

// Keeps the font it is given, as controls do; the default procedure forgets it.
LRESULT CALLBACK FontKeeperBus(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Stores the handle without owning it, so the font must stay alive for as long as the window
    // may hand it out.
    if (msg == WM_SETFONT) {
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
        return 0;
    }
    if (msg == WM_GETFONT)
        return ::GetWindowLongPtrW(hWnd, GWLP_USERDATA);
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

// A child window of a class with the given background, for the back-buffer tests.
class BrushWindow {
public:
    // Registering a name a second time fails and the window then uses the first class. Tests that
    // share a class name must therefore pass the same brush, as those with L"vytest_dc_plain" do
    // with nullptr.
    BrushWindow(HWND hParent, HBRUSH hBrush, const wchar_t* className)
    {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = FontKeeperBus;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        // Takes either a real brush or a system colour index plus one, cast to a brush handle.
        wc.hbrBackground = hBrush;
        wc.lpszClassName = className;
        ::RegisterClassExW(&wc);
        m_hWnd = ::CreateWindowExW(0, className, L"", WS_CHILD, 0, 0, 60, 40, hParent, nullptr, wc.hInstance, nullptr);
    }
    ~BrushWindow() { ::DestroyWindow(m_hWnd); }
    // Two objects with the same handle would both destroy the window.
    BrushWindow(const BrushWindow&) = delete;
    BrushWindow& operator=(const BrushWindow&) = delete;

    operator HWND() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

// A white screen-compatible back buffer of 40 by 40 pixels with black text.
class WhiteBuffer {
public:
    WhiteBuffer()
    {
        m_dc.CreateMemDC(nullptr, 0);
        m_dc.BuildMemDC(0, kSide, kSide);
        // Gives the pixels a known colour, so whatever a test did not touch reads as kWhite.
        m_dc.FillRect(0, 0, kSide, kSide, kWhite);
        m_dc.SetTextColor(kBlack);
    }

    static constexpr int kSide = 40;
    CVyDC m_dc;
};

class DCTest : public ::testing::Test {
protected:
    vytest::HiddenParent m_parent;
};

// A width of 5 from x = 10 fills columns 10 to 14, since 10 + 5 - 1 = 14; column 15 stays white.
// The rows go the same way.
TEST_F(DCTest, FillRectOfWidthAndHeightCountsBothEdges)
{
    WhiteBuffer buf;
    ASSERT_TRUE(buf.m_dc.FillRect(10, 10, 5, 5, kRed));

    struct Row { int x, y; COLORREF expected; } rows[] = {
        {10, 10, kRed}, {14, 14, kRed}, {14, 10, kRed}, {10, 14, kRed}, {12, 12, kRed},
        {9, 10, kWhite}, {10, 9, kWhite}, {15, 14, kWhite}, {14, 15, kWhite}, {15, 15, kWhite},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.expected, ::GetPixel(buf.m_dc, r.x, r.y)) << "at " << r.x << "," << r.y;
}

// Drawing without a context, or with a null text or target, has to return 0. BuildMemDC fails as
// well when CreateMemDC has not been called before it.
TEST_F(DCTest, FillAndDrawWithoutContextFail)
{
    CVyDC dc;
    RECT rc = {0, 0, 5, 5};
    EXPECT_EQ(0, dc.FillRect(&rc, kRed));
    EXPECT_EQ(0, dc.FillRect(&rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))));
    EXPECT_EQ(0, dc.DrawTextW(L"x", &rc, 0));
    EXPECT_EQ(0, dc.BitBlt(0, 0, 5, 5, 1, 1, SRCCOPY));
    EXPECT_EQ(0, dc.BuildMemDC(0, 5, 5));

    WhiteBuffer buf;
    EXPECT_EQ(0, buf.m_dc.TextOutW(0, 0, nullptr));
    EXPECT_EQ(0, buf.m_dc.DrawTextW(nullptr, &rc, 0));
    EXPECT_EQ(0, buf.m_dc.BitBlt(nullptr, 0, SRCCOPY));
}

TEST_F(DCTest, DrawTextWithZeroHeightUsesLineHeight)
{
    const wchar_t* text = L"Wg";
    const UINT format = DT_SINGLELINE | DT_LEFT | DT_TOP;
    // Draws into a new buffer on each call, so two pictures differ only by the height that was
    // passed.
    auto render = [&](int cy) {
        WhiteBuffer buf;
        buf.m_dc.DrawTextW(text, 0, 0, WhiteBuffer::kSide, cy, format);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < WhiteBuffer::kSide; ++y)
            for (int x = 0; x < WhiteBuffer::kSide; ++x)
                pixels.push_back(::GetPixel(buf.m_dc, x, y));
        return pixels;
    };
    WhiteBuffer probe;
    const int lineHeight = probe.m_dc.GetLineHeight();
    // These bounds keep the comparisons meaningful: two rows must cut the text, and a whole line
    // must fit into the 40 pixels of the buffer.
    ASSERT_GT(lineHeight, 2);
    ASSERT_LT(lineHeight, WhiteBuffer::kSide);

    const std::vector<COLORREF> zero = render(0);
    EXPECT_EQ(render(lineHeight), zero);
    // Clipped to two rows, the descender of the g is lost: the height really bounds the drawing.
    EXPECT_NE(render(2), zero);
    // Rules out that the pictures were equal merely because nothing was drawn.
    EXPECT_NE(std::vector<COLORREF>(zero.size(), kWhite), zero);
}

TEST_F(DCTest, SaveAndRestoreBringBackTheSavedState)
{
    WhiteBuffer buf;
    CVyDC& dc = buf.m_dc;
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(kBlack);
    ASSERT_GT(dc.SaveDC(nullptr), 0);

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kRed);
    dc.SelectObject(::GetStockObject(WHITE_PEN));
    ASSERT_TRUE(dc.RestoreDC(nullptr));

    EXPECT_EQ(OPAQUE, ::GetBkMode(dc));
    EXPECT_EQ(kBlack, ::GetTextColor(dc));
    // The pen selection is part of the saved state too, so the white pen must be gone again.
    EXPECT_NE(::GetStockObject(WHITE_PEN), dc.GetCurrentObject(OBJ_PEN));
}

// Mode 1 takes the screen size and ignores the given one. The other modes tested take the given
// size if both sides are positive, and otherwise the window's size plus one each way: the 60 by 40
// window gives 61 by 41.
TEST_F(DCTest, CompatibleBitmapSizeFollowsModeThenSizeThenWindow)
{
    BrushWindow wnd(m_parent, nullptr, L"vytest_dc_plain");
    RECT rc;
    ::GetWindowRect(wnd, &rc);
    const int wndCx = rc.right - rc.left + 1;
    const int wndCy = rc.bottom - rc.top + 1;
    const int screenCx = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenCy = ::GetSystemMetrics(SM_CYSCREEN);

    // The last two rows have one usable side each; it is dropped rather than mixed with the
    // window's other side.
    struct Row { int mode, cx, cy, expectedCx, expectedCy; } rows[] = {
        {1, 10, 10, screenCx, screenCy},
        {1, 0, 0, screenCx, screenCy},
        {0, 30, 20, 30, 20},
        {2, 30, 20, 30, 20},
        {0, 0, 20, wndCx, wndCy},
        {0, 30, -1, wndCx, wndCy},
    };
    for (const Row& r : rows) {
        CVyDC dc(wnd);
        dc.CreateMemDC(nullptr, 0);
        HBITMAP hBitmap = dc.CreateCompatibleBitmap(r.mode, r.cx, r.cy);
        ASSERT_TRUE(hBitmap) << "mode " << r.mode;
        BITMAP bm = {};
        ::GetObjectW(hBitmap, sizeof(bm), &bm);
        EXPECT_EQ(r.expectedCx, bm.bmWidth) << "mode " << r.mode << " " << r.cx << "x" << r.cy;
        EXPECT_EQ(r.expectedCy, bm.bmHeight) << "mode " << r.mode << " " << r.cx << "x" << r.cy;
        EXPECT_EQ(r.expectedCx, dc.m_cx);
        EXPECT_EQ(r.expectedCy, dc.m_cy);
        // Returned, not selected: the caller owns it.
        EXPECT_NE(hBitmap, dc.GetCurrentObject(OBJ_BITMAP));
        ::DeleteObject(hBitmap);
    }

    // With neither a size nor a window there is nothing to measure, so no bitmap is made.
    CVyDC noWindow;
    noWindow.CreateMemDC(nullptr, 0);
    EXPECT_EQ(nullptr, noWindow.CreateCompatibleBitmap(0, 0, 0));
}

TEST_F(DCTest, BuildMemDCPaintsTheClassBackground)
{
    HBRUSH hGreen = ::CreateSolidBrush(RGB(0, 200, 0));
    // The second row passes a colour index plus one instead of a brush, so the expected pixel is
    // the system colour itself.
    struct Row { HBRUSH hBrush; const wchar_t* className; COLORREF expected; } rows[] = {
        {hGreen, L"vytest_dc_green", RGB(0, 200, 0)},
        {reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1), L"vytest_dc_syscolor",
         ::GetSysColor(COLOR_HIGHLIGHT)},
    };
    for (const Row& r : rows) {
        BrushWindow wnd(m_parent, r.hBrush, r.className);
        CVyDC dc(wnd);
        dc.CreateMemDC(nullptr, 0);
        ASSERT_EQ(1, dc.BuildMemDC(0, 20, 10));
        EXPECT_EQ(r.expected, ::GetPixel(dc, 0, 0)) << r.className;
        // The last pixel of a 20 by 10 buffer; together with the first it shows that the
        // background covers the whole bitmap.
        EXPECT_EQ(r.expected, ::GetPixel(dc, 19, 9)) << r.className;
        EXPECT_EQ(TRANSPARENT, ::GetBkMode(dc));
    }
    ::DeleteObject(hGreen);
}

// With no class brush the null brush is selected. The font comes from the window, which can answer
// only because FontKeeperBus remembers the WM_SETFONT sent below.
TEST_F(DCTest, BuildMemDCWithoutClassBrushSelectsTheNullBrushAndTheWindowFont)
{
    BrushWindow wnd(m_parent, nullptr, L"vytest_dc_plain");
    CVyFont font;
    LOGFONTW lf = {};
    lf.lfHeight = -17;
    wcscpy(lf.lfFaceName, L"Arial");
    ASSERT_TRUE(font.Create(&lf));
    ::SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), FALSE);

    CVyDC dc(wnd);
    dc.CreateMemDC(nullptr, 0);
    ASSERT_EQ(1, dc.BuildMemDC(0, 20, 10));
    EXPECT_EQ(::GetStockObject(NULL_BRUSH), dc.GetCurrentBrush());
    EXPECT_EQ(static_cast<HFONT>(font), dc.GetCurrentFont());
    TEXTMETRICW tm = {};
    dc.GetTextMetricsW(&tm);
    // A negative lfHeight asks for the character height, which is the cell height less the
    // internal leading, so -17 must give 17.
    EXPECT_EQ(17, tm.tmHeight - tm.tmInternalLeading);
    dc.DeleteDC();
}

TEST_F(DCTest, BitBltCopiesTheBufferBetweenOrigins)
{
    WhiteBuffer a;
    WhiteBuffer b;
    a.m_dc.FillRect(0, 0, 3, 3, kRed);

    // With 0 the object is the source and the argument the target. With 1, used below, the
    // direction is reversed and the object receives the picture.
    ASSERT_TRUE(a.m_dc.BitBlt(&b.m_dc, 0, SRCCOPY));
    EXPECT_EQ(kRed, ::GetPixel(b.m_dc, 2, 2));
    EXPECT_EQ(kWhite, ::GetPixel(b.m_dc, 3, 3));

    b.m_dc.FillRect(0, 0, WhiteBuffer::kSide, WhiteBuffer::kSide, kWhite);
    ASSERT_TRUE(b.m_dc.BitBlt(&a.m_dc, 1, SRCCOPY));
    EXPECT_EQ(kRed, ::GetPixel(b.m_dc, 0, 0));

    // Copies within one buffer: target first, then size, then source. The red square from 0,0
    // lands on 10 to 12, so 13,13 is still white.
    ASSERT_TRUE(a.m_dc.BitBlt(10, 10, 3, 3, 0, 0, SRCCOPY));
    EXPECT_EQ(kRed, ::GetPixel(a.m_dc, 12, 12));
    EXPECT_EQ(kWhite, ::GetPixel(a.m_dc, 13, 13));
}

TEST_F(DCTest, MemoryContextDiesWithItsObjectButCopiesOwnNothing)
{
    HDC hMem = nullptr;
    HBITMAP hBitmap = nullptr;
    {
        CVyDC owner;
        hMem = owner.CreateMemDC(nullptr, 0);
        ASSERT_TRUE(hMem);
        ASSERT_EQ(1, owner.BuildMemDC(0, 8, 8));
        // Taken from the context while it is selected there, to check later that it goes together
        // with the owner.
        hBitmap = static_cast<HBITMAP>(owner.GetCurrentObject(OBJ_BITMAP));
        { CVyDC copy(owner); }
        { CVyDC assigned; assigned = owner; }
        {
            CVyDC borrower;
            // Assigning a bare handle only borrows it. Both the target and the copy of the result
            // hold the same context without owning it, so their end must not delete it.
            CVyDC result = (borrower = static_cast<HDC>(owner));
            EXPECT_EQ(hMem, static_cast<HDC>(result));
            EXPECT_EQ(0, result.m_bOwnsDC);
            EXPECT_EQ(0, borrower.m_bOwnsDC);
        }
        EXPECT_TRUE(IsLive(hMem));
        EXPECT_TRUE(IsLive(hBitmap));
        EXPECT_EQ(1, owner.m_bOwnsDC);
    }
    EXPECT_FALSE(IsLive(hMem));
    EXPECT_FALSE(IsLive(hBitmap));
}

// A context from GetDC is not owned: it survives the object, and the test then releases it by hand
// through the raw handle. ReleaseDC on the object clears the member, so a second call has nothing
// to release and returns 0.
TEST_F(DCTest, WindowContextOutlivesItsObjectAndIsReleasedOnRequest)
{
    HDC hDC = nullptr;
    {
        CVyDC dc(m_parent);
        hDC = dc.GetDC();
        ASSERT_TRUE(hDC);
        EXPECT_EQ(0, dc.m_bOwnsDC);
    }
    EXPECT_TRUE(IsLive(hDC));
    ::ReleaseDC(m_parent, hDC);

    CVyDC dc(m_parent);
    dc.GetDC();
    EXPECT_TRUE(dc.ReleaseDC());
    EXPECT_EQ(nullptr, dc.m_hDC);
    EXPECT_EQ(0, dc.ReleaseDC());
}

TEST_F(DCTest, TakingAnotherContextDeletesTheOwnedOne)
{
    HDC hOther = ::CreateCompatibleDC(nullptr);
    // Each row is one way to make an object take a different context. The lambdas capture nothing,
    // so they fit the plain function pointer.
    struct Row { const char* how; void (*take)(CVyDC& dc, HDC hOther); } rows[] = {
        {"operator=(HDC)", [](CVyDC& dc, HDC h) { dc = h; }},
        {"operator=(CVyDC)", [](CVyDC& dc, HDC h) { CVyDC borrowed; borrowed = h; dc = borrowed; }},
        {"GetDC", [](CVyDC& dc, HDC) { dc.GetDC(); dc.ReleaseDC(); }},
        {"GetScreenDC", [](CVyDC& dc, HDC) { dc.GetScreenDC(); dc.ReleaseDC(); }},
    };
    for (const Row& r : rows) {
        CVyDC dc(m_parent);
        HDC hOwned = dc.CreateMemDC(nullptr, 0);
        dc.BuildMemDC(0, 8, 8);
        HGDIOBJ hBitmap = dc.GetCurrentObject(OBJ_BITMAP);
        r.take(dc, hOther);
        EXPECT_FALSE(IsLive(hOwned)) << r.how;
        EXPECT_FALSE(IsLive(hBitmap)) << r.how;
        EXPECT_EQ(0, dc.m_bOwnsDC) << r.how;
    }
    // It was only borrowed, so after the rows that took it the context must still exist.
    EXPECT_TRUE(IsLive(hOther));
    ::DeleteDC(hOther);

    // Taking back the context it owns keeps it owned.
    CVyDC dc;
    HDC hOwned = dc.CreateMemDC(nullptr, 0);
    // Assigning the object's own handle must not delete it first. The same holds below for a copy
    // that carries the handle without owning it.
    dc = hOwned;
    CVyDC copy(dc);
    dc = copy;
    EXPECT_TRUE(IsLive(hOwned));
    EXPECT_EQ(1, dc.m_bOwnsDC);
}

TEST_F(DCTest, PaintCycleLeavesNoContextBehind)
{
    BrushWindow wnd(m_parent, nullptr, L"vytest_dc_plain");
    ::InvalidateRect(wnd, nullptr, FALSE);
    CVyDC dc(wnd);
    HDC hDC = dc.BeginPaint();
    ASSERT_TRUE(hDC);
    // The paint structure stays in the object, because EndPaint needs the one that BeginPaint
    // filled.
    EXPECT_EQ(hDC, dc.m_ps.hdc);
    EXPECT_TRUE(dc.EndPaint());
    EXPECT_EQ(nullptr, dc.m_hDC);
}

TEST_F(DCTest, RebuildingOrDeletingTheBufferDeletesItsBitmap)
{
    CVyDC dc;
    dc.CreateMemDC(nullptr, 0);
    ASSERT_EQ(1, dc.BuildMemDC(0, 8, 8));
    HBITMAP hFirst = static_cast<HBITMAP>(dc.GetCurrentObject(OBJ_BITMAP));
    // A second build replaces the bitmap, so the first one must be deleted although the context
    // stays the same.
    ASSERT_EQ(1, dc.BuildMemDC(0, 16, 16));
    HBITMAP hSecond = static_cast<HBITMAP>(dc.GetCurrentObject(OBJ_BITMAP));
    EXPECT_NE(hFirst, hSecond);
    EXPECT_FALSE(IsLive(hFirst));
    EXPECT_EQ(16, dc.m_cx);

    // Copied out because DeleteDC sets the member to null.
    HDC hMem = dc;
    EXPECT_TRUE(dc.DeleteDC());
    EXPECT_FALSE(IsLive(hSecond));
    EXPECT_FALSE(IsLive(hMem));
    EXPECT_EQ(nullptr, dc.m_hDC);
    EXPECT_EQ(0, dc.m_bOwnsDC);
    // Deleting when no context is left counts as success.
    EXPECT_EQ(1, dc.DeleteDC());
}

TEST_F(DCTest, NewMemoryContextReplacesAnOwnedOne)
{
    CVyDC dc;
    HDC hFirst = dc.CreateMemDC(nullptr, 0);
    // The context to be replaced also serves as the pattern for the new one, so the new one has to
    // be made before the old one is deleted.
    HDC hSecond = dc.CreateMemDC(hFirst, 0);
    ASSERT_TRUE(hSecond);
    EXPECT_NE(hFirst, hSecond);
    EXPECT_FALSE(IsLive(hFirst));
    EXPECT_EQ(1, dc.m_bOwnsDC);

    // A non-zero flag makes nothing and marks the current context as owned.
    EXPECT_EQ(hSecond, dc.CreateMemDC(nullptr, 1));
    EXPECT_EQ(1, dc.m_bOwnsDC);
}

TEST_F(DCTest, NewPenReplacesAndDeletesTheFormerOne)
{
    WhiteBuffer buf;
    CVyDC& dc = buf.m_dc;
    HPEN hFirst = dc.CreatePen(PS_SOLID, 1, kRed);
    ASSERT_TRUE(hFirst);
    // Compares the selected pen only if selecting it worked; otherwise null is compared and the
    // check fails.
    EXPECT_EQ(hFirst, dc.SelectCurPen() ? dc.GetCurrentObject(OBJ_PEN) : nullptr);

    HPEN hSecond = dc.CreatePen(PS_SOLID, 1, kBlack);
    // GDI does not delete a pen that is selected, so the old one has to leave the context first.
    // The new pen takes its place without another SelectCurPen.
    EXPECT_FALSE(IsLive(hFirst));
    EXPECT_EQ(hSecond, dc.GetCurrentObject(OBJ_PEN));

    dc.MoveTo(0, 5);
    dc.LineTo(10, 5);
    // A point in the middle of the line, because LineTo leaves out the end point at 10,5.
    EXPECT_EQ(kBlack, ::GetPixel(dc, 5, 5));

    dc.DeleteCurPen();
    EXPECT_FALSE(IsLive(hSecond));
    EXPECT_EQ(nullptr, dc.m_hPen);
}

TEST_F(DCTest, TextSizeIsMeasuredInTheWindowFont)
{
    BrushWindow wnd(m_parent, nullptr, L"vytest_dc_plain");
    CVyFont font;
    LOGFONTW lf = {};
    lf.lfHeight = -20;
    wcscpy(lf.lfFaceName, L"Arial");
    font.Create(&lf);
    ::SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), FALSE);

    SIZE expected = {};
    TEXTMETRICW fresh = {};
    TEXTMETRICW tm = {};
    // The expected sizes come from plain GDI calls with the same font in a context of the same
    // window: fresh holds the default font's metrics, tm those of the window font.
    HDC hDC = ::GetDC(wnd);
    ::GetTextMetricsW(hDC, &fresh);
    HGDIOBJ hOld = ::SelectObject(hDC, font);
    ::GetTextExtentPoint32W(hDC, L"Measure me", 10, &expected);
    ::GetTextMetricsW(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(wnd, hDC);
    // If both fonts had the same height, the checks below could not tell which one was used.
    ASSERT_NE(fresh.tmHeight, tm.tmHeight);

    CVyDC measuring(wnd);
    SIZE written = {};
    // The size comes back twice, as the result and through the optional pointer.
    SIZE size = measuring.GetTextSize(L"Measure me", &written);
    EXPECT_EQ(expected.cx, size.cx);
    EXPECT_EQ(expected.cy, size.cy);
    EXPECT_EQ(expected.cx, written.cx);
    EXPECT_EQ(expected.cx, measuring.GetTextWidth(L"Measure me"));
    EXPECT_EQ(expected.cy, measuring.GetTextHeight(L"Measure me"));
    EXPECT_EQ(0, measuring.GetTextWidth(nullptr));
    // Without a context of its own, heights are those of a fresh context of the window.
    EXPECT_EQ(fresh.tmHeight, measuring.GetFontHeight());
    EXPECT_EQ(fresh.tmHeight + fresh.tmExternalLeading, measuring.GetLineHeight());
    // Measuring without a context must leave none behind in the object.
    EXPECT_EQ(nullptr, measuring.m_hDC);

    // In a context of its own the measured text leaves the window's font selected.
    measuring.GetDC();
    EXPECT_EQ(expected.cx, measuring.GetTextWidth(L"Measure me"));
    EXPECT_EQ(static_cast<HFONT>(font), measuring.GetCurrentFont());
    // The text measured just before has left the window font selected, so the height now follows
    // tm and no longer fresh.
    EXPECT_EQ(tm.tmHeight, measuring.GetFontHeight());
    EXPECT_EQ(tm.tmHeight + tm.tmExternalLeading, measuring.GetLineHeight());
    EXPECT_TRUE(measuring.ReleaseDC());
}

TEST_F(DCTest, TextFaceIsTheSelectedFontsOrAReportedFailure)
{
    WhiteBuffer buf;
    CVyFont font;
    LOGFONTW lf = {};
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"Arial");
    font.Create(&lf);
    buf.m_dc.SelectObject(font);
    wchar_t expected[LF_FACESIZE] = {};
    ::GetTextFaceW(buf.m_dc, LF_FACESIZE, expected);

    wchar_t face[LF_FACESIZE];
    // The count leaves out the terminating null, so a face named Arial gives 5.
    EXPECT_EQ(static_cast<int>(wcslen(expected)), buf.m_dc.GetTextFaceW(face));
    EXPECT_STREQ(expected, face);
    EXPECT_STREQ(expected, static_cast<wchar_t*>(buf.m_dc.GetTextFaceW()));

    // Made before the failing call, so that its message box is caught and can be counted.
    vytest::MsgBoxCatcher boxes;
    CVyDC none;
    EXPECT_EQ(0, none.GetTextFaceW(face));
    // On failure the buffer becomes an empty string, so the name from the earlier call does not
    // linger.
    EXPECT_STREQ(L"", face);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ(L"unable to GetTextFace", boxes.Last().text);
}

TEST(FontTest, DefaultIsTheGuiFontAndNeverDeleted)
{
    HFONT hStock = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    {
        CVyFont font;
        EXPECT_EQ(hStock, static_cast<HFONT>(font));
        LOGFONTW lf = {};
        // On success the result is the number of bytes written, the full size of the structure; a
        // null pointer gives 0.
        EXPECT_EQ(static_cast<int>(sizeof(lf)), font.GetLogFont(&lf));
        EXPECT_EQ(0, font.GetLogFont(nullptr));
    }
    EXPECT_TRUE(IsLive(hStock));
}

TEST(FontTest, CreatedFontBelongsToTheObjectAndNotToCopies)
{
    LOGFONTW lf = {};
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"Arial");
    HFONT hMade = nullptr;
    {
        CVyFont owner;
        hMade = owner.Create(&lf);
        ASSERT_TRUE(hMade);
        { CVyFont copy(owner); }
        { CVyFont assigned; assigned = owner; }
        { CVyFont borrowed; borrowed = hMade; }
        { CVyFont fromHandle(hMade); }
        EXPECT_TRUE(IsLive(hMade));
        // A failed Create keeps the present font and its ownership, as the next line and the check
        // after the scope show.
        EXPECT_EQ(nullptr, owner.Create(nullptr));
        EXPECT_EQ(hMade, static_cast<HFONT>(owner));
    }
    EXPECT_FALSE(IsLive(hMade));
}

TEST(FontTest, TakingAnotherFontDeletesTheOwnedOne)
{
    LOGFONTW lf = {};
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"Arial");
    CVyFont font;
    HFONT hFirst = font.Create(&lf);
    // The link font is made from the present one and then replaces it, so the height of -12 is
    // carried over and only the underline is added.
    HFONT hLink = font.CreateHyperLink();
    ASSERT_TRUE(hLink);
    EXPECT_FALSE(IsLive(hFirst));
    LOGFONTW link = {};
    font.GetLogFont(&link);
    EXPECT_TRUE(link.lfUnderline);
    EXPECT_EQ(-12, link.lfHeight);

    HFONT hBorrowed = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    // Assigning a handle deletes the owned font but only borrows the new one, so m_bOwns falls to
    // 0.
    font = hBorrowed;
    EXPECT_FALSE(IsLive(hLink));
    EXPECT_EQ(0, font.m_bOwns);

    HFONT hAgain = font.Create(&lf);
    // Deleting an owned font puts the object back on the stock GUI font, so it still has a usable
    // handle.
    EXPECT_TRUE(font.Delete());
    EXPECT_FALSE(IsLive(hAgain));
    EXPECT_EQ(::GetStockObject(DEFAULT_GUI_FONT), static_cast<HGDIOBJ>(static_cast<HFONT>(font)));
    EXPECT_TRUE(IsLive(hBorrowed));
}

TEST(FontTest, HyperLinkOfTheDefaultIsAnUnderlinedGuiFont)
{
    LOGFONTW gui = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    CVyFont font;
    // Starts from the stock font the object holds by default, so height and face must match that
    // font's.
    ASSERT_TRUE(font.CreateHyperLink());
    LOGFONTW link = {};
    font.GetLogFont(&link);
    EXPECT_TRUE(link.lfUnderline);
    EXPECT_EQ(gui.lfHeight, link.lfHeight);
    EXPECT_STREQ(gui.lfFaceName, link.lfFaceName);
}

TEST_F(DCTest, RepeatedFontsAndBuffersLeaveGdiObjectsFlat)
{
    BrushWindow wnd(m_parent, nullptr, L"vytest_dc_plain");
    LOGFONTW lf = {};
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"Arial");
    // Each round replaces a font, a bitmap and a pen. The window is told to forget the font at the
    // end, since it would otherwise keep a handle that dies with the round.
    auto cycle = [&] {
        CVyFont font;
        font.Create(&lf);
        font.CreateHyperLink();
        ::SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), FALSE);
        CVyDC mem(wnd);
        mem.CreateMemDC(nullptr, 0);
        mem.BuildMemDC(0, 32, 32);
        mem.BuildMemDC(0, 48, 48);
        mem.CreatePen(PS_SOLID, 1, kRed);
        mem.SelectCurPen();
        mem.CreatePen(PS_SOLID, 2, kBlack);
        mem.FillRect(0, 0, 4, 4, kRed);
        mem.GetTextWidth(L"text");
        CVyDC measuring(wnd);
        measuring.GetTextWidth(L"text");
        measuring.GetLineHeight();
        ::SendMessageW(wnd, WM_SETFONT, 0, FALSE);
    };
    // One round runs before the count, so objects that are made once and then kept belong to the
    // starting value.
    cycle();
    const DWORD before = vytest::GdiObjectCount();
    // One object lost per round would add up to 200, far too many to overlook.
    for (int i = 0; i < 200; ++i)
        cycle();
    EXPECT_EQ(before, vytest::GdiObjectCount());
}

// Shows that the counter notices a single extra object; without that, the flat count in the test
// above would prove nothing.
TEST(GdiCountTest, CountSeesALeak)
{
    const DWORD before = vytest::GdiObjectCount();
    HBRUSH hBrush = ::CreateSolidBrush(kRed);
    EXPECT_EQ(before + 1, vytest::GdiObjectCount());
    ::DeleteObject(hBrush);
    EXPECT_EQ(before, vytest::GdiObjectCount());
}

}
