// Splitter: placement beside its panes, and drags with the mouse in both orientations, at the
// pane minima, with panes below the first one, and ended by the button or by a lost capture.
#include "support/formtest.h"
#include "support/mousetest.h"
#include "controls/panel.h"
#include "controls/splitter.h"
#include "window/dpi.h"

#include <gtest/gtest.h>

namespace {

using vytest::MouseDown;
using vytest::MouseMove;
using vytest::MouseUp;

// The second pane reaches to these extents, so the expected sizes in the tests are counted back
// from them.
const int kWindowCx = 600;
const int kWindowCy = 400;

// The tests share one shown window, while the splitter and its panes are new objects for each
// test. MakeVertical or MakeHorizontal lays out the panes and creates the bar between them, Drag
// moves it with mouse input, and the tests then compare the edges of the panes and the bar.
class SplitterTest : public ::testing::Test {
protected:
    // One shown window for the suite: input needs a window on the screen.
    static void SetUpTestSuite() { window = new vytest::ShownWindow(40, 40, kWindowCx, kWindowCy); }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }

    void TearDown() override
    {
        ::ReleaseCapture();
        // Windows not made, or already gone, are skipped, so the tests can call this after each
        // row of a table and the framework once more at the end. m_pane1c comes before m_pane2
        // because MakeHorizontal makes it a child of that pane.
        for (CVyWnd* pWnd : {static_cast<CVyWnd*>(&m_splitter), static_cast<CVyWnd*>(&m_pane1),
                             static_cast<CVyWnd*>(&m_pane1b), static_cast<CVyWnd*>(&m_pane1c),
                             static_cast<CVyWnd*>(&m_pane2)})
            if (pWnd->m_hWnd)
                pWnd->Destroy();
    }

    HWND Pane(CVyPanel& pane, int x, int y, int cx, int cy)
    {
        return pane.Create(*window, x, y, cx, cy, ::GetSysColorBrush(COLOR_WINDOW), 0);
    }

    // Left pane 200 wide, bar 3 wide, right pane to the window's edge.
    HWND MakeVertical(int nMin1 = 12, int nMin2 = 12)
    {
        Pane(m_pane1, 0, 0, 200, 300);
        // 203 is the first pane's 200 plus a bar of 3, the thickness at 96 DPI. At a higher DPI
        // the bar is thicker than this gap, and only a drag brings the second pane to the bar's
        // far edge.
        Pane(m_pane2, 203, 0, kWindowCx - 203, 300);
        SPLITTER_CREATE sc;
        sc.pPane1 = &m_pane1;
        sc.pPane2 = &m_pane2;
        sc.nMinPane1 = nMin1;
        sc.nMinPane2 = nMin2;
        // No parent is named in the descriptor; the bar is still expected to become a child of the
        // window that holds the panes.
        return m_splitter.Create(&sc);
    }

    // Top pane 150 high, bar 4 high, bottom pane to the window's edge with a box centred in it.
    HWND MakeHorizontal(int nMin2)
    {
        Pane(m_pane1, 0, 0, kWindowCx, 150);
        Pane(m_pane2, 0, 154, kWindowCx, kWindowCy - 154);
        // The box starts in the corner, so finding it centred after a drag proves that the
        // splitter moved it.
        m_pane1c.Create(m_pane2, 0, 0, 20, 20, ::GetSysColorBrush(COLOR_BTNFACE), 0);
        SPLITTER_CREATE sc;
        sc.pPane1 = &m_pane1;
        sc.pPane2 = &m_pane2;
        sc.pCenter2 = &m_pane1c;
        sc.bHorizontal = TRUE;
        sc.nMinPane2 = nMin2;
        return m_splitter.Create(&sc);
    }

    // Presses the bar one pixel inside its leading edge and drags that point to x, y of the window.
    void Drag(int x, int y)
    {
        // Since the bar is held one pixel inside its edge, the edge lands one pixel short of the
        // pointer: a drag to x = 151 puts a vertical bar at 150. Only the coordinate across the
        // bar matters for the result.
        int gx = m_splitter.OL() + 1;
        int gy = m_splitter.OT() + 1;
        MouseMove(*window, gx, gy);
        MouseDown(*window, gx, gy);
        // A failure here leaves only this helper, before the button is released; the calling test
        // runs on.
        ASSERT_TRUE(m_splitter.m_Desc.bDragging);
        MouseMove(*window, x, y);
        MouseUp(*window, x, y);
    }

    static vytest::ShownWindow* window;
    CVySplitter m_splitter;
    CVyPanel m_pane1;
    CVyPanel m_pane1b;
    CVyPanel m_pane1c;
    CVyPanel m_pane2;
};

vytest::ShownWindow* SplitterTest::window = nullptr;

// The default bar and pane minimum, 3 and 12 at 96 DPI, follow the window's DPI.
int Thickness()
{
    return vy_ScaleForWindow(nullptr, 3);
}

int MinPane()
{
    return vy_ScaleForWindow(nullptr, 12);
}

TEST_F(SplitterTest, VerticalBarLiesAtTheFirstPanesRightEdge)
{
    // This pointer has to start as null, because the tests set it on the splitter itself and most
    // of them leave it unset.
    EXPECT_EQ(m_splitter.m_pPane1c, nullptr);
    ASSERT_NE(MakeVertical(), nullptr);
    EXPECT_EQ(vytest::ClassOf(m_splitter), L"vy_wc_splitter");
    EXPECT_EQ(::GetParent(m_splitter), static_cast<HWND>(*window));
    EXPECT_EQ(m_splitter.OL(), 200);
    EXPECT_EQ(m_splitter.OT(), 0);
    EXPECT_EQ(m_splitter.OW(), Thickness());
    EXPECT_EQ(m_splitter.OH(), 300);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(::GetClassLongPtrW(m_splitter, GCLP_HBRBACKGROUND)),
              ::GetSysColorBrush(COLOR_BTNFACE));
}

TEST_F(SplitterTest, HorizontalBarLiesBelowTheFirstPaneOneThicker)
{
    ASSERT_NE(MakeHorizontal(12), nullptr);
    EXPECT_EQ(m_splitter.OL(), 0);
    EXPECT_EQ(m_splitter.OT(), 150);
    EXPECT_EQ(m_splitter.OW(), kWindowCx);
    // At 96 DPI this gives 4, the gap that MakeHorizontal leaves between 150 and 154.
    EXPECT_EQ(m_splitter.OH(), Thickness() + 1);
}

TEST_F(SplitterTest, DescriptorIsKeptAndThenResetForTheNextSplitter)
{
    Pane(m_pane1, 0, 0, 100, 100);
    Pane(m_pane2, 103, 0, 100, 100);
    SPLITTER_CREATE sc;
    sc.pPane1 = &m_pane1;
    sc.pPane2 = &m_pane2;
    sc.nThickness = 5;
    sc.nMinPane1 = 30;
    ASSERT_NE(m_splitter.Create(&sc), nullptr);
    EXPECT_EQ(m_splitter.m_Desc.pPane1, &m_pane1);
    EXPECT_EQ(m_splitter.m_Desc.pPane2, &m_pane2);
    // A thickness given explicitly is expected as it stands, whereas the default of 3 is scaled
    // with the DPI.
    EXPECT_EQ(m_splitter.m_Desc.nThickness, 5);
    EXPECT_EQ(m_splitter.m_Desc.nMinPane1, 30);
    EXPECT_EQ(m_splitter.OW(), 5);

    // Create takes the settings over into m_Desc and puts the caller's descriptor back to its
    // defaults, so a second splitter needs its fields filled in again. An untouched descriptor
    // supplies the default brush to compare with.
    const SPLITTER_CREATE fresh;
    EXPECT_EQ(sc.pPane1, nullptr);
    EXPECT_EQ(sc.pPane2, nullptr);
    EXPECT_EQ(sc.nThickness, 3);
    EXPECT_EQ(sc.nMinPane1, 12);
    EXPECT_EQ(sc.nMinPane2, 12);
    EXPECT_EQ(sc.hParent, nullptr);
    EXPECT_EQ(sc.hbrBackground, fresh.hbrBackground);
    EXPECT_EQ(fresh.hbrBackground, ::GetSysColorBrush(COLOR_BTNFACE));
}

TEST_F(SplitterTest, SplitterWithoutBothPanesIsNotMade)
{
    Pane(m_pane1, 0, 0, 100, 100);
    // A panel object without a window: a pane pointer that is not null is not enough for Create.
    CVyPanel unmade;
    struct Row { CVyWnd* pPane1; CVyWnd* pPane2; } rows[] = {
        {nullptr, nullptr}, {&m_pane1, nullptr}, {nullptr, &m_pane1}, {&m_pane1, &unmade},
    };
    for (const Row& row : rows) {
        SPLITTER_CREATE sc;
        sc.pPane1 = row.pPane1;
        sc.pPane2 = row.pPane2;
        EXPECT_EQ(m_splitter.Create(&sc), nullptr);
        // The descriptor is reset on failure too, which is why each row fills in a new one.
        EXPECT_EQ(sc.pPane1, nullptr);
    }
    EXPECT_EQ(m_splitter.Create(nullptr), nullptr);
}

TEST_F(SplitterTest, BarShowsTheResizeCursorOfItsOrientation)
{
    ASSERT_NE(MakeVertical(), nullptr);
    // The message is sent directly, so the pointer need not be over the bar.
    m_splitter.SendMessageW(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_splitter.m_hWnd), HTCLIENT);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEWE)));
    // Changing the kept descriptor is enough to change the cursor, as the orientation is looked up
    // when the message comes.
    m_splitter.m_Desc.bHorizontal = TRUE;
    m_splitter.SendMessageW(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_splitter.m_hWnd), HTCLIENT);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZENS)));
}

// Each pane stays at or above its minimum: a drag beyond holds it at exactly the minimum, with no
// gap between the bar and either pane.
TEST_F(SplitterTest, VerticalDragMovesTheSharedEdgeWithinThePaneMinima)
{
    // At 96 DPI t is 3 and m is 12. The bar can then go no further right than 600 - 12 - 3 = 585,
    // which a drag to 586 reaches exactly. The rows for -30 and 640 leave the window altogether
    // and still have to reach the bar, which needs the mouse capture.
    const int t = Thickness(), m = MinPane();
    struct Row { int x; int left; int right; } rows[] = {
        {151, 150, kWindowCx - 150 - t},        // 50 to the left
        {301, 300, kWindowCx - 300 - t},
        {m + 1, m, kWindowCx - m - t},          // the first pane at its minimum, freely
        {5, m, kWindowCx - m - t},              // beyond: held at the minimum
        {-30, m, kWindowCx - m - t},
        {kWindowCx - m - t + 1, kWindowCx - m - t, m},  // the second pane at its minimum
        {640, kWindowCx - m - t, m},
    };
    for (const Row& row : rows) {
        // Each row starts from the same layout, with the bar at 200, so no result depends on the
        // row before.
        ASSERT_NE(MakeVertical(), nullptr);
        Drag(row.x, 150);
        EXPECT_FALSE(m_splitter.m_Desc.bDragging);
        EXPECT_EQ(m_pane1.OL(), 0) << row.x;
        EXPECT_EQ(m_pane1.OW(), row.left) << row.x;
        EXPECT_EQ(m_splitter.OL(), m_pane1.OR()) << row.x;
        EXPECT_EQ(m_splitter.OW(), t) << row.x;
        EXPECT_EQ(m_pane2.OL(), m_splitter.OR()) << row.x;
        EXPECT_EQ(m_pane2.OW(), row.right) << row.x;
        EXPECT_EQ(m_pane2.OR(), kWindowCx) << row.x;
        TearDown();
    }
}

TEST_F(SplitterTest, SpaceTooSmallForBothMinimaKeepsTheFirstPanesOwn)
{
    for (int x : {401, 101}) {
        // Two minima of 300 and the bar need more than the 600 there are. The first pane keeps its
        // 300 whichever way the bar is dragged, and the second gets what is left, 297 at 96 DPI.
        ASSERT_NE(MakeVertical(300, 300), nullptr);
        Drag(x, 150);
        EXPECT_EQ(m_pane1.OW(), 300) << x;
        EXPECT_EQ(m_pane2.OL(), 300 + Thickness()) << x;
        TearDown();
    }
}

TEST_F(SplitterTest, HorizontalDragKeepsTheBottomPaneAtItsMinimumAndItsBoxCentred)
{
    // This minimum is given explicitly and used unscaled, while the top pane keeps the default,
    // which MinPane scales. At 96 DPI the bar is 4 high and stops at 400 - 40 - 4 = 356, so a drag
    // to 380 ends there as well.
    const int kMin2 = 40;
    const int t = Thickness() + 1, m = MinPane();
    struct Row { int y; int top; int bottom; } rows[] = {
        {101, 100, kWindowCy - 100 - t},
        {251, 250, kWindowCy - 250 - t},
        {kWindowCy - kMin2 - t + 1, kWindowCy - kMin2 - t, kMin2},  // exactly at the minimum
        {380, kWindowCy - kMin2 - t, kMin2},    // beyond: held there
        {2, m, kWindowCy - m - t},              // the top pane at its minimum
    };
    for (const Row& row : rows) {
        ASSERT_NE(MakeHorizontal(kMin2), nullptr);
        Drag(300, row.y);
        EXPECT_EQ(m_pane1.OH(), row.top) << row.y;
        EXPECT_EQ(m_splitter.OT(), m_pane1.OB()) << row.y;
        EXPECT_EQ(m_splitter.OH(), t) << row.y;
        EXPECT_EQ(m_pane2.OT(), m_splitter.OB()) << row.y;
        EXPECT_EQ(m_pane2.OH(), row.bottom) << row.y;
        EXPECT_GE(m_pane2.OH(), kMin2) << row.y;
        // The box is 20 by 20: in an inner height of 40 its top is expected at (40 - 20) / 2 = 10.
        EXPECT_EQ(m_pane1c.OL(), (m_pane2.IW() - 20) / 2) << row.y;
        EXPECT_EQ(m_pane1c.OT(), (m_pane2.IH() - 20) / 2) << row.y;
        TearDown();
    }
}

TEST_F(SplitterTest, WindowsBelowTheFirstPaneFollowAVerticalBarAndMayBeAbsent)
{
    Pane(m_pane1, 0, 0, 200, 150);
    Pane(m_pane1b, 0, 150, 200, 150);
    Pane(m_pane2, 203, 0, kWindowCx - 203, 300);
    CVyPanel box;
    ASSERT_NE(box.Create(m_pane1b, 0, 0, 20, 20, ::GetSysColorBrush(COLOR_BTNFACE), 0), nullptr);
    SPLITTER_CREATE sc;
    sc.pPane1 = &m_pane1;
    sc.pPane1b = &m_pane1b;
    sc.pCenter1b = &box;
    sc.pPane2 = &m_pane2;
    ASSERT_NE(m_splitter.Create(&sc), nullptr);
    // The bar spans both stacked panes, 150 + 150, and not just the first.
    EXPECT_EQ(m_splitter.OH(), 300);

    // No third window set: the drag runs without it.
    Drag(121, 200);
    // From 121 the edge lands at 120, and the box inside the lower pane is centred anew at (120 -
    // 20) / 2 = 50.
    EXPECT_EQ(m_pane1.OW(), 120);
    EXPECT_EQ(m_pane1b.OR(), 120);
    EXPECT_EQ(box.OL(), (120 - 20) / 2);
    EXPECT_EQ(box.OT(), (150 - 20) / 2);

    // The third window is made as wide as the others are after the first drag, and is handed over
    // on the live splitter; the next drag has to pick it up.
    Pane(m_pane1c, 0, 300, 120, 50);
    m_splitter.m_pPane1c = &m_pane1c;
    Drag(171, 200);
    EXPECT_EQ(m_pane1.OR(), 170);
    EXPECT_EQ(m_pane1b.OR(), 170);
    EXPECT_EQ(m_pane1c.OR(), 170);
    EXPECT_EQ(box.OL(), (170 - 20) / 2);

    // Windows that went are skipped.
    box.Destroy();
    // The splitter still holds pointers to both objects, whose windows are now gone, so the drag
    // has to check for a window before it moves one.
    m_pane1c.Destroy();
    Drag(101, 200);
    EXPECT_EQ(m_pane1b.OR(), 100);
    EXPECT_EQ(m_pane2.OL(), 100 + Thickness());
}

TEST_F(SplitterTest, ReleasingTheButtonEndsTheDrag)
{
    ASSERT_NE(MakeVertical(), nullptr);
    Drag(151, 150);
    EXPECT_FALSE(m_splitter.m_Desc.bDragging);
    EXPECT_EQ(::GetCapture(), nullptr);
    // With the button up, a pointer move across the window must leave the bar where the drag put
    // it.
    MouseMove(*window, 251, 150);
    EXPECT_EQ(m_pane1.OW(), 150);
    EXPECT_EQ(m_splitter.OL(), 150);
}

TEST_F(SplitterTest, LosingTheCaptureEndsTheDrag)
{
    ASSERT_NE(MakeVertical(), nullptr);
    // The steps are written out because Drag would release the button, and here the capture must
    // go while it is still down.
    MouseMove(*window, 201, 150);
    MouseDown(*window, 201, 150);
    MouseMove(*window, 181, 150);
    ASSERT_EQ(m_pane1.OW(), 180);
    ASSERT_TRUE(m_splitter.m_Desc.bDragging);

    ::SetCapture(m_pane2);  // as a menu or another window would take the mouse
    // SetCapture notifies the window that loses the mouse before it returns, so the flag can be
    // checked at once.
    EXPECT_FALSE(m_splitter.m_Desc.bDragging);
    MouseMove(*window, 101, 150);
    EXPECT_EQ(m_pane1.OW(), 180);
    EXPECT_EQ(m_splitter.OL(), 180);
    // The button is still down from the press above; releasing it keeps that state out of the next
    // test.
    MouseUp(*window, 101, 150);
}

}
