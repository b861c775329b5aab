// Texts fit the controls the library sizes, and what it lays out does not overlap, at whatever DPI
// the run has (VY_EXPECT_DPI names it in the DPI runs).
#include "controls/ctltest.h"
#include "controls/button.h"
#include "controls/edit.h"
#include "controls/panel.h"
#include "controls/splitter.h"
#include "controls/static.h"
#include "window/dpi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using FitTest = vytest::HiddenFormTest<CVyForm>;

// Creates controls on a hidden form and checks their geometry at the current DPI. One test
// compares the run's DPI with the environment and is skipped when none is given. Another walks a
// table of cases, each pairing a function that creates a control with one that works out the room
// left for its text, and compares that room with the measured text. The last places a splitter bar
// between two panes and checks their edges.
TEST(ControlsDpi, RunsAtTheDpiItWasStartedFor)
{
    const char* expected = std::getenv("VY_EXPECT_DPI");
    if (!expected)
        GTEST_SKIP() << "not a DPI run";
    EXPECT_EQ(vy_GetWindowDpi(nullptr), static_cast<UINT>(std::atoi(expected)));
}

// The room a control leaves its text: the client less the box of a check or radio button and the
// frame of a push button or edit.
struct Room {
    int cx;
    int cy;
};

// One row of the fit test: make stores a new control object in pWnd and returns its window, then
// room is asked about that object. The caller deletes the object.
struct FitCase {
    const char* name;
    const wchar_t* text;
    std::function<HWND(CVyWnd*& pWnd, HWND hParent, const wchar_t* text)> make;
    std::function<Room(CVyWnd& w)> room;
};

Room ClientLess(CVyWnd& w, int cxLess, int cyLess)
{
    return Room{w.IW() - cxLess, w.IH() - cyLess};
}

Room PushRoom(CVyWnd& w)
{
    // The edge counts on both sides: with an edge of 2 pixels, a client 90 wide leaves 86.
    return ClientLess(w, 2 * ::GetSystemMetrics(SM_CXEDGE), 2 * ::GetSystemMetrics(SM_CYEDGE));
}

Room BoxRoom(CVyWnd& w)
{
    // The width of a menu check mark stands in for the box; the box takes nothing from the height.
    return ClientLess(w, ::GetSystemMetrics(SM_CXMENUCHECK), 0);
}

Room WholeClient(CVyWnd& w)
{
    return ClientLess(w, 0, 0);
}

// Hands the object out through the base pointer but returns the derived type, so each case can
// call that class's own Create. The pointer is stored before Create runs.
template <class T>
T* Keep(CVyWnd*& pWnd)
{
    T* p = new T;
    pWnd = p;
    return p;
}

const FitCase kCases[] = {
    {"push", L"Settings",
     [](CVyWnd*& p, HWND h, const wchar_t* t) { return Keep<CVyPushButton>(p)->Create(h, 10, 10, 0, t); },
     PushRoom},
    {"check", L"Minimize to System Tray",
     [](CVyWnd*& p, HWND h, const wchar_t* t) { return Keep<CVyCheckBox>(p)->Create(h, 10, 10, t, 0); },
     BoxRoom},
    {"radio", L"Sequence",
     [](CVyWnd*& p, HWND h, const wchar_t* t) { return Keep<CVyRadioButton>(p)->Create(h, 10, 10, t, 0); },
     BoxRoom},
    {"label", L"Volume of the left channel",
     [](CVyWnd*& p, HWND h, const wchar_t* t) { return Keep<CVyStatic>(p)->Create(h, 10, 10, t, 0); },
     WholeClient},
    {"edit", L"Typed text",
     [](CVyWnd*& p, HWND h, const wchar_t* t) {
         CVyEdit* e = Keep<CVyEdit>(p);
         // The width is given as 400 and only the height, passed as 0, is left to the library. The
         // client area already excludes the WS_EX_CLIENTEDGE frame, so this case subtracts
         // nothing.
         HWND hWnd = e->Create(h, 10, 10, 400, 0, 0, WS_EX_CLIENTEDGE);
         ::SetWindowTextW(hWnd, t);
         return hWnd;
     },
     WholeClient},
};

TEST_F(FitTest, TextsFitTheControlsTheLibrarySizes)
{
    for (const FitCase& c : kCases) {
        CVyWnd* pWnd = nullptr;
        HWND hWnd = c.make(pWnd, m_form, c.text);
        ASSERT_NE(hWnd, nullptr) << c.name;
        const vytest::FontMeasure m = vytest::MeasureIn(hWnd, c.text);
        const Room room = c.room(*pWnd);
        EXPECT_GE(room.cx, m.text.cx) << c.name;
        EXPECT_GE(room.cy, m.text.cy) << c.name;
        ::DestroyWindow(hWnd);
        // Deleted after its window, so the object still exists while the window is being
        // destroyed.
        delete pWnd;
    }
}

// Both controls must share a parent for their coordinates to compare. Edges that merely touch do
// not overlap: IntersectRect finds nothing between a right edge of 200 and a left edge of 200.
bool Overlap(CVyWnd& a, CVyWnd& b)
{
    RECT ra = {a.OL(), a.OT(), a.OR(), a.OB()};
    RECT rb = {b.OL(), b.OT(), b.OR(), b.OB()};
    RECT both = {};
    return ::IntersectRect(&both, &ra, &rb) != FALSE;
}

// The splitter lays out its bar between panes placed for the 96-DPI bar of 3, whatever its own
// thickness (the default's at the DPI, or the host's).
TEST_F(FitTest, SplitterBarAndPanesDoNotOverlap)
{
    struct Row { BOOL bHorizontal; int nThickness; } rows[] = {
        {FALSE, 3}, {TRUE, 3}, {FALSE, 8}, {TRUE, 8},
    };
    for (const Row& row : rows) {
        const BOOL bHorizontal = row.bHorizontal;
        CVyPanel first, second;
        ASSERT_NE(first.Create(m_form, 0, 0, 200, 150, ::GetSysColorBrush(COLOR_WINDOW), 0), nullptr);
        // Side by side, the second pane starts at 203, 3 past the first; stacked, it starts at
        // 154, 4 below it. A bar of 8 fits neither gap, so the layout has to make room.
        ASSERT_NE(second.Create(m_form, bHorizontal ? 0 : 203, bHorizontal ? 154 : 0, 200, 150,
                                ::GetSysColorBrush(COLOR_WINDOW), 0), nullptr);
        SPLITTER_CREATE sc;
        sc.pPane1 = &first;
        sc.pPane2 = &second;
        sc.bHorizontal = bHorizontal;
        sc.nThickness = row.nThickness;
        CVySplitter bar;
        ASSERT_NE(bar.Create(&sc), nullptr);
        EXPECT_FALSE(Overlap(first, bar)) << bHorizontal << " " << row.nThickness;
        EXPECT_FALSE(Overlap(bar, second)) << bHorizontal << " " << row.nThickness;
        EXPECT_FALSE(Overlap(first, second)) << bHorizontal << " " << row.nThickness;
        // The far edge is 203 + 200 = 403 or 154 + 150 = 304, so a thicker bar must not push the
        // second pane outwards.
        EXPECT_EQ(bHorizontal ? second.OB() : second.OR(), bHorizontal ? 304 : 403) << "its far edge stays";
        // The bar was given pointers to both panes, so it goes before them.
        bar.Destroy();
        second.Destroy();
        first.Destroy();
    }
}

}
