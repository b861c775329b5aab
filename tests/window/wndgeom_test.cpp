#include "window/wnd.h"

#include "support/vytest.h"
#include "support/ownedwindows.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

WND_CREATE ChildDesc(HWND hParent, int x, int y, int cx, int cy)
{
    WND_CREATE wc;
    wc.lpszClassName = L"vy_wc_test_geom";
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.hParent = hParent;
    wc.dwStyle = WS_CHILD | WS_VISIBLE;
    wc.x = x;
    wc.y = y;
    wc.cx = cx;
    wc.cy = cy;
    return wc;
}

struct Edges { int l, t, r, b; };

Edges OuterOf(CVyWnd& wnd)
{
    return {wnd.OL(), wnd.OT(), wnd.OR(), wnd.OB()};
}

bool operator==(const Edges& a, const Edges& b)
{
    return a.l == b.l && a.t == b.t && a.r == b.r && a.b == b.b;
}

std::ostream& operator<<(std::ostream& os, const Edges& e)
{
    return os << "(" << e.l << ", " << e.t << ", " << e.r << ", " << e.b << ")";
}

// A child at (10, 20), 100 by 50, in a borderless parent whose client area starts at its origin.
class ChildGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        WND_CREATE wc = ChildDesc(host, 0, 0, 400, 300);
        ASSERT_TRUE(parent.Create(&wc));
        wc = ChildDesc(parent, 10, 20, 100, 50);
        ASSERT_TRUE(child.Create(&wc));
    }

    void TearDown() override { ::DestroyWindow(parent); }

    vytest::HiddenParent host;
    CVyWnd parent;
    CVyWnd child;
};

TEST_F(ChildGeometry, OuterRectangleIsInTheParentsClientCoordinates)
{
    EXPECT_EQ((Edges{10, 20, 110, 70}), OuterOf(child));
    EXPECT_EQ(100, child.OW());
    EXPECT_EQ(50, child.OH());
    EXPECT_EQ(100, child.IW());
    EXPECT_EQ(50, child.IH());
    EXPECT_EQ(0, child.IL());
    EXPECT_EQ(0, child.IT());
}

TEST_F(ChildGeometry, SettersMoveOneEdgeOrTheCornerAndKeepTheRest)
{
    struct Row { const char* name; int (CVyWnd::*set)(int, int); int value; Edges expected; };
    const Row rows[] = {
        {"SetOW", &CVyWnd::SetOW, 50, {10, 20, 60, 70}},
        {"SetOH", &CVyWnd::SetOH, 30, {10, 20, 110, 50}},
        {"SetOL", &CVyWnd::SetOL, 0, {0, 20, 110, 70}},
        {"SetOT", &CVyWnd::SetOT, 5, {10, 5, 110, 70}},
        {"SetOR", &CVyWnd::SetOR, 150, {10, 20, 150, 70}},
        {"SetOB", &CVyWnd::SetOB, 90, {10, 20, 110, 90}},
        {"MoveToWE", &CVyWnd::MoveToWE, 30, {30, 20, 130, 70}},
        {"MoveToTB", &CVyWnd::MoveToTB, 40, {10, 40, 110, 90}},
    };
    for (const Row& row : rows) {
        child.SetRectOut(10, 20, 100, 50, 0);
        EXPECT_TRUE((child.*row.set)(row.value, 0)) << row.name;
        EXPECT_EQ(row.expected, OuterOf(child)) << row.name;
    }
    child.MoveTo(7, 8, 1);
    EXPECT_EQ((Edges{7, 8, 107, 58}), OuterOf(child));
    RECT rc = {1, 2, 31, 42};
    child.SetRectOut(&rc, 0);
    EXPECT_EQ((Edges{1, 2, 31, 42}), OuterOf(child));
    child.SetRectOut(nullptr, 0);
    EXPECT_EQ((Edges{1, 2, 31, 42}), OuterOf(child));
}

TEST_F(ChildGeometry, CenterChildRoundsTowardZero)
{
    struct Row { int cw, ch, pw, ph, x, y; };
    const Row rows[] = {
        {50, 30, 101, 61, 25, 15},
        {50, 30, 100, 60, 25, 15},
        {150, 91, 100, 60, -25, -15},
    };
    for (const Row& row : rows) {
        parent.SetRectOut(0, 0, row.pw, row.ph, 0);
        child.SetRectOut(0, 0, row.cw, row.ch, 0);
        parent.CenterChild(child, 0);
        EXPECT_EQ((Edges{row.x, row.y, row.x + row.cw, row.y + row.ch}), OuterOf(child));
    }
}

TEST_F(ChildGeometry, CursorPositionIsMappedIntoTheClientArea)
{
    POINT ptOrigin = {0, 0};
    ::ClientToScreen(child, &ptOrigin);
    ::SetCursorPos(ptOrigin.x + 3, ptOrigin.y + 4);
    POINT pt = child.GetCursorPosClient();
    EXPECT_EQ(3, pt.x);
    EXPECT_EQ(4, pt.y);
    RECT rc = {0, 0, 5, 5};
    ASSERT_TRUE(child.MapRectToScreen(&rc));
    EXPECT_EQ(ptOrigin.x, rc.left);
    EXPECT_EQ(ptOrigin.y + 5, rc.bottom);
}

// An owned pop-up is moved in screen coordinates: a move to its own rectangle must not shift it.
TEST(WndGeometry, OwnedPopupKeepsScreenCoordinates)
{
    vytest::HiddenParent host;
    ::SetWindowPos(host, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CVyWnd popup;
    WND_CREATE wc = ChildDesc(host, 120, 140, 200, 100);
    wc.dwStyle = WS_POPUP | WS_CAPTION;
    wc.nCmdShow = SW_HIDE;
    vytest::OwnedWindows windows;
    ASSERT_TRUE(windows.Own(popup.Create(&wc)));
    RECT rcScreen = popup.GetRectOutToScreen();
    EXPECT_EQ(host.hwnd(), popup.GetParent());
    EXPECT_EQ((Edges{rcScreen.left, rcScreen.top, rcScreen.right, rcScreen.bottom}), OuterOf(popup));
    popup.SetRectOut(nullptr, 0);
    EXPECT_EQ((Edges{120, 140, 320, 240}), OuterOf(popup));
}

TEST(WndGeometry, MainWindowHasNoParentAndScreenCoordinates)
{
    vytest::HiddenParent host;
    CVyWnd main;
    WND_CREATE wc = ChildDesc(host, 50, 60, 200, 100);
    wc.dwStyle = WS_POPUP;
    wc.hParent = nullptr;
    wc.nCmdShow = SW_HIDE;
    vytest::OwnedWindows windows;
    ASSERT_TRUE(windows.Own(main.Create(&wc)));
    main.m_hMain = main;
    EXPECT_EQ(nullptr, main.GetParent());
    EXPECT_EQ((Edges{50, 60, 250, 160}), OuterOf(main));
}

// main > panel > button, inside an unbound host: walks stop at main.
class Hierarchy : public ::testing::Test {
protected:
    void SetUp() override
    {
        WND_CREATE wc = ChildDesc(host, 0, 0, 300, 200);
        ASSERT_TRUE(main.Create(&wc));
        main.m_hMain = main;
        wc = ChildDesc(main, 0, 0, 200, 100);
        ASSERT_TRUE(panel.Create(&wc));
        wc = ChildDesc(panel, 0, 0, 50, 20);
        ASSERT_TRUE(button.Create(&wc));
    }

    void TearDown() override { ::DestroyWindow(main); }

    vytest::HiddenParent host;
    CVyWnd main;
    CVyWnd panel;
    CVyWnd button;
};

TEST_F(Hierarchy, WalksStopAtTheMainWindow)
{
    EXPECT_EQ(main.m_hWnd, button.m_hMain);
    EXPECT_EQ(nullptr, main.GetParent());
    EXPECT_EQ(nullptr, button.GetParentOf(main));
    EXPECT_EQ(main.m_hWnd, panel.GetParent());
    EXPECT_EQ(main.m_hWnd, button.GetForeparent());
    EXPECT_EQ(main.m_hWnd, button.GetMainOf(panel));
    EXPECT_EQ(nullptr, button.GetMainOf(host));
    EXPECT_EQ(nullptr, button.GetMainOf(nullptr));
}

TEST_F(Hierarchy, RelationsBetweenWindows)
{
    struct Row { const char* name; CVyWnd* self; int (CVyWnd::*rel)(HWND); HWND other; int expected; };
    const Row rows[] = {
        {"main parent of panel", &main, &CVyWnd::IsParentOf, panel, 1},
        {"main parent of button", &main, &CVyWnd::IsParentOf, button, 0},
        {"panel parent of itself", &panel, &CVyWnd::IsParentOf, panel, 0},
        {"panel parent of null", &panel, &CVyWnd::IsParentOf, nullptr, 0},
        {"main foreparent of button", &main, &CVyWnd::IsForeparentOf, button, 1},
        {"button foreparent of main", &button, &CVyWnd::IsForeparentOf, main, 0},
        {"main foreparent of itself", &main, &CVyWnd::IsForeparentOf, main, 0},
        {"host foreparent beyond main", &main, &CVyWnd::IsForeparentOf, host, 0},
        {"button aftchild of main", &button, &CVyWnd::IsAftchildOf, main, 1},
        {"button aftchild of host", &button, &CVyWnd::IsAftchildOf, host, 0},
        {"main aftchild of button", &main, &CVyWnd::IsAftchildOf, button, 0},
        {"button aftchild of itself", &button, &CVyWnd::IsAftchildOf, button, 0},
        {"button system child of host", &button, &CVyWnd::IsChildOf, host, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, !!(row.self->*row.rel)(row.other)) << row.name;
}

TEST_F(Hierarchy, FocusStateFollowsTheSystem)
{
    panel.SetFocus();
    EXPECT_TRUE(panel.IsFocused());
    EXPECT_FALSE(button.IsFocused());
    button.Disable();
    EXPECT_FALSE(button.IsEnabled());
    button.Enable();
    EXPECT_TRUE(button.IsEnabled());
    CVyWnd unbound;
    EXPECT_FALSE(unbound.IsFocused());
    EXPECT_EQ(0, unbound.InvalidateRect(nullptr, 0));
    EXPECT_EQ(0, unbound.Redraw(nullptr, RDW_INVALIDATE));
}

RECT UpdateRectOf(HWND hWnd)
{
    RECT rc = {};
    ::GetUpdateRect(hWnd, &rc, FALSE);
    return rc;
}

// Two visible pop-ups, `below` and a smaller `top` over it, never activated (under Wine, destroying an
// activated window waits for a window manager). Redraw of a window without a class brush repaints
// what lies beneath it; with a brush only the window itself.
TEST(WndRedraw, WindowWithoutBackgroundRepaintsWhatLiesBeneath)
{
    struct Row { HBRUSH brush; bool belowInvalid; bool topInvalid; };
    const Row rows[] = {
        {nullptr, true, true},
        {static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)), false, true},
    };
    const wchar_t* classes[] = {L"vy_wc_test_seethrough", L"vy_wc_test_opaque"};
    for (int i = 0; i < 2; ++i) {
        CVyWnd below;
        CVyWnd top;
        vytest::OwnedWindows windows;
        WND_CREATE wc = ChildDesc(nullptr, 100, 100, 200, 200);
        wc.dwStyle = WS_POPUP;
        wc.nCmdShow = SW_SHOWNOACTIVATE;
        ASSERT_TRUE(windows.Own(below.Create(&wc)));
        wc = ChildDesc(nullptr, 150, 150, 50, 50);
        wc.lpszClassName = classes[i];
        wc.hbrBackground = rows[i].brush;
        wc.dwStyle = WS_POPUP;
        wc.nCmdShow = SW_SHOWNOACTIVATE;
        ASSERT_TRUE(windows.Own(top.Create(&wc)));
        ::SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        vytest::Pump(50);
        below.Update();
        top.Update();
        RECT rcBefore = UpdateRectOf(below);
        ASSERT_TRUE(::IsRectEmpty(&rcBefore));

        EXPECT_TRUE(top.Redraw(nullptr, RDW_INVALIDATE));
        RECT rcBelow = UpdateRectOf(below);
        RECT rcTop = UpdateRectOf(top);
        EXPECT_EQ(rows[i].belowInvalid, !::IsRectEmpty(&rcBelow)) << i;
        EXPECT_EQ(rows[i].topInvalid, !::IsRectEmpty(&rcTop)) << i;
    }
}

}
