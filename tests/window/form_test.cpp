// Forms: main-window rule, class and descriptor, the work area beside a taskbar, tray icons.
#include "support/formtest.h"
#include "support/reportcatcher.h"
#include "window/taskbar_fixture.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vytest::BottomTaskbar;
using vytest::ClassOf;
using vytest::HiddenDesc;
using vytest::StandInTaskbar;

RECT Rect(int l, int t, int r, int b)
{
    RECT rc = {l, t, r, b};
    return rc;
}

// A client rectangle starts at 0, 0, so right and bottom are also the desktop's width and height;
// TaskbarSides counts on that.
RECT DesktopRect()
{
    RECT rc;
    ::GetClientRect(::GetDesktopWindow(), &rc);
    return rc;
}

::testing::AssertionResult SameRect(const RECT& got, const RECT& want)
{
    if (::EqualRect(&got, &want))
        return ::testing::AssertionSuccess();
    // EqualRect says only yes or no, so a failure spells out both rectangles.
    return ::testing::AssertionFailure() << "got (" << got.left << ", " << got.top << ", " << got.right
        << ", " << got.bottom << "), want (" << want.left << ", " << want.top << ", " << want.right
        << ", " << want.bottom << ")";
}

class FormTest : public ::testing::Test {
protected:
    // Not every test makes a window for m_form, and one destroys it itself, hence the check.
    void TearDown() override
    {
        if (m_form.m_hWnd)
            ::DestroyWindow(m_form.m_hWnd);
    }

    // Makes m_form's window with the hidden parent as its parent; callers check the handle it
    // returns.
    HWND CreateOwned(int cx, int cy, DWORD style = WS_POPUP)
    {
        FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_owner, style, cx, cy);
        return m_form.Create(&fc);
    }

    // Declared before m_form, so it outlives the form it is the parent of.
    vytest::HiddenParent m_owner;
    CVyForm m_form;
};

TEST_F(FormTest, FormWithoutParentOrMainIsTheMainWindowAndEndsTheLoop)
{
    FORM_CREATE fc = HiddenDesc<FORM_CREATE>(nullptr, 0);
    HWND h = m_form.Create(&fc);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(m_form.m_hMain, h);

    ::DestroyWindow(h);
    MSG msg;
    // Destroying the main window has posted WM_QUIT. PM_REMOVE also takes it out of the queue,
    // where it would end the next message loop run on this thread.
    EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(FormTest, FormWithParentSharesTheParentsMainWindow)
{
    ASSERT_NE(CreateOwned(200, 100), nullptr);
    FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_form, 0);
    CVyForm child;
    ASSERT_NE(child.Create(&fc), nullptr);
    // The main window is m_form itself, even though m_form was made with a parent of its own.
    EXPECT_EQ(child.m_hMain, m_form.m_hWnd);
    EXPECT_EQ(child.m_hParent, m_form.m_hWnd);
}

TEST_F(FormTest, FormHasItsOwnClassWithAButtonFaceBackground)
{
    ASSERT_NE(CreateOwned(200, 100), nullptr);
    EXPECT_EQ(ClassOf(m_form), L"vy_wc_form");
    // The system keeps one brush for each of its colours and returns the same handle each time, so
    // comparing handles is enough.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(::GetClassLongPtrW(m_form, GCLP_HBRBACKGROUND)),
              ::GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(m_form.m_FormMenu.m_hWnd, m_form.m_hWnd);
}

TEST_F(FormTest, CreateResetsTheDescriptorForReuse)
{
    FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_owner, WS_POPUP, 100);
    // Position and brush are moved away from their defaults, so that the reset after Create can be
    // seen.
    fc.x = 7;
    fc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ASSERT_NE(m_form.Create(&fc), nullptr);
    // Supplies the default nCmdShow for the comparison, so the test need not fix its value.
    const WND_CREATE fresh;
    EXPECT_EQ(fc.hParent, nullptr);
    EXPECT_EQ(fc.x, 0);
    EXPECT_EQ(fc.cx, 0);
    EXPECT_EQ(fc.dwStyle, 0u);
    EXPECT_EQ(fc.lpszClassName, nullptr);
    EXPECT_EQ(fc.nCmdShow, fresh.nCmdShow);
    // The black brush does not stay: a reused descriptor would otherwise pass it on to the next
    // form.
    EXPECT_EQ(fc.hbrBackground, ::GetSysColorBrush(COLOR_BTNFACE));
}

TEST_F(FormTest, TrayDescriptionStartsCompleteForTheTarget)
{
    EXPECT_EQ(m_form.m_nid.cbSize, sizeof(NOTIFYICONDATAW));
#ifndef _WIN64
    // The check above would still hold if build settings shortened the structure for library and
    // test alike; a fixed figure would not.
    EXPECT_EQ(m_form.m_nid.cbSize, 956u);
#endif
    EXPECT_EQ(m_form.m_nid.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(m_form.m_nid.uCallbackMessage, 1225u);
    // The window is left to the host, which sets it with the ID and the icon before AddTrayIcon,
    // as the tray icon test below does.
    EXPECT_EQ(m_form.m_nid.hWnd, nullptr);
    EXPECT_EQ(m_form.m_nid.szTip[0], L'\0');
}

TEST_F(FormTest, TrayTipIsBoundedByItsField)
{
    std::wstring longTip(300, L'x');
    m_form.SetTrayTip(longTip.c_str());
    // The field has 128 characters, so 127 of the 300 are kept and the last place holds the
    // terminator.
    EXPECT_EQ(lstrlenW(m_form.m_nid.szTip), static_cast<int>(ARRAYSIZE(m_form.m_nid.szTip)) - 1);
    // Given a string ID instead of text, the tip is loaded from the resources.
    m_form.SetTrayTip(VYID_COPY);
    EXPECT_STREQ(m_form.m_nid.szTip, L"Copy");
    // Null text clears the tip; "Copy" from the call before does not stay.
    m_form.SetTrayTip(static_cast<const wchar_t*>(nullptr));
    EXPECT_STREQ(m_form.m_nid.szTip, L"");
}

TEST_F(FormTest, TrayIconIsAddedModifiedAndDeleted)
{
    // The shell can take an icon only once its taskbar is there.
    ASSERT_TRUE(vytest::WaitForSystemTaskbar());
    ASSERT_NE(CreateOwned(200, 100), nullptr);
    m_form.m_nid.hWnd = m_form;
    m_form.m_nid.uID = 1;
    // A shared system icon, which must not be destroyed, so nothing frees it here.
    m_form.m_nid.hIcon = ::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    m_form.SetTrayTip(L"vyclass");
    EXPECT_TRUE(m_form.AddTrayIcon());
    m_form.SetTrayTip(L"changed");
    EXPECT_TRUE(m_form.ModifyTrayIcon());
    EXPECT_TRUE(m_form.DeleteTrayIcon());
    // The shell no longer knows the icon, and both calls pass that failure on.
    EXPECT_FALSE(m_form.DeleteTrayIcon());
    EXPECT_FALSE(m_form.ModifyTrayIcon());
}

// A stand-in taskbar on each side: the work area as GetRectDesktop reports it (the edge next to
// the taskbar inclusive), and the window SetRectOutJustFitDesktop makes (right and bottom
// exclusive, no taskbar pixel inside and none past the screen).
struct TaskbarSide { const char* where; RECT taskbar; RECT area; RECT fitted; };

// The reported area ends one pixel off the taskbar's edge: 737 for a bar from 738, w - 61 for w -
// 60, 59 for 60, 31 for 30. The fitted window uses the bar's edge itself. Two bars overhang the
// screen by 2 pixels, and one starting exactly at 0, 0 takes nothing off.
std::vector<TaskbarSide> TaskbarSides()
{
    const RECT d = DesktopRect();
    const int w = d.right;
    const int h = d.bottom;
    return {
        {"bottom", Rect(0, 738, w, 768), Rect(0, 0, w, 737), Rect(0, 0, w, 738)},
        {"right", Rect(w - 60, 0, w, h), Rect(0, 0, w - 61, h), Rect(0, 0, w - 60, h)},
        {"left", Rect(-2, -2, 60, h + 2), Rect(59, 0, w, h), Rect(60, 0, w, h)},
        {"top", Rect(-2, -2, w + 2, 30), Rect(0, 31, w, h), Rect(0, 30, w, h)},
        {"at the origin", Rect(0, 0, w, 30), d, d},
    };
}

TEST_F(FormTest, WorkAreaLeavesOutTheTaskbar)
{
    for (const TaskbarSide& row : TaskbarSides()) {
        // Lives for one pass of the loop, so the next row's bar does not compete with this one.
        StandInTaskbar bar(row.taskbar);
        // The taskbar is looked up by class name; if a real one came first, the row would measure
        // that instead.
        ASSERT_TRUE(bar.IsFoundFirst()) << row.where;
        EXPECT_TRUE(SameRect(m_form.GetRectDesktop(), row.area)) << row.where;
    }
}

TEST_F(FormTest, HiddenEmptyTaskbarLeavesTheWholeDesktop)
{
    // The result is not checked, because the lookup below skips the test when no taskbar came.
    vytest::WaitForSystemTaskbar();
    HWND hTray = ::FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr);
    if (!hTray)
        GTEST_SKIP() << "no system taskbar here";
    RECT rcTray;
    ::GetWindowRect(hTray, &rcTray);
    if (!::IsRectEmpty(&rcTray))
        GTEST_SKIP() << "the system taskbar has a place here";
    EXPECT_TRUE(SameRect(m_form.GetRectDesktop(), DesktopRect()));
}

TEST_F(FormTest, WithoutTaskbarTheWholeDesktopIsReportedWithAMessage)
{
    RECT desk = {};
    RECT area = {};
    std::vector<vytest::MsgBox> boxes;
    ASSERT_TRUE(vytest::RunOnShellFreeDesktop([&](vytest::MsgBoxCatcher& catcher) {
        // Read inside the callback, so that both rectangles come from the same desktop; the checks
        // follow once the run is over.
        desk = DesktopRect();
        CVyForm form;
        area = form.GetRectDesktop();
        boxes = catcher.All();
    }));
    EXPECT_TRUE(SameRect(area, desk));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Shell_TrayWnd doesn't exist");
    EXPECT_EQ(boxes[0].hOwner, nullptr);
}

TEST_F(FormTest, WithoutTaskbarAHostReporterIsToldAndNoBoxAppears)
{
    // Starts at 1, so the 0 expected below also shows that the callback ran and counted.
    size_t nBoxes = 1;
    // Has to be in place before the run: while it exists the message goes to it and not to a box.
    vytest::ReportCatcher reports;
    ASSERT_TRUE(vytest::RunOnShellFreeDesktop([&](vytest::MsgBoxCatcher& catcher) {
        CVyForm form;
        form.GetRectDesktop();
        nBoxes = catcher.Count();
    }));
    EXPECT_EQ(0u, nBoxes);
    ASSERT_EQ(1u, reports.Count());
    EXPECT_EQ(L"Shell_TrayWnd doesn't exist", reports.Last().text);
}

TEST_F(FormTest, CenterDesktopCentresInTheWorkAreaAndStartsAnOversizedSpanAtItsEdge)
{
    BottomTaskbar bar;
    ASSERT_TRUE(bar.IsFoundFirst());
    const int w = DesktopRect().right;
    // With a work area ending at 737, as in the bottom row of TaskbarSides, a height of 300 starts
    // at 437 / 2 = 218. A height of 800 would start at -31, so it is put at 0 and overruns the
    // lower edge instead.
    struct Row { int cx, cy, wantX, wantY; } rows[] = {
        {400, 300, (w - 400) / 2, 218},
        {200, 800, (w - 200) / 2, 0},
    };
    for (const Row& row : rows) {
        FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_owner, WS_POPUP, row.cx, row.cy);
        CVyForm form;
        ASSERT_NE(form.Create(&fc), nullptr);
        form.CenterDesktop();
        EXPECT_EQ(form.OL(), row.wantX) << "cy " << row.cy;
        EXPECT_EQ(form.OT(), row.wantY) << "cy " << row.cy;
        EXPECT_EQ(form.OW(), row.cx);
        EXPECT_EQ(form.OH(), row.cy);
        form.Destroy();
    }
}

TEST_F(FormTest, JustFitCoversExactlyTheWorkAreaBesideATaskbarOnAnySide)
{
    // One window serves all rows, so each fit starts from the rectangle the row before left.
    ASSERT_NE(CreateOwned(100, 100), nullptr);
    for (const TaskbarSide& row : TaskbarSides()) {
        StandInTaskbar bar(row.taskbar);
        ASSERT_TRUE(bar.IsFoundFirst()) << row.where;
        ASSERT_TRUE(m_form.SetRectOutJustFitDesktop(0)) << row.where;
        EXPECT_TRUE(SameRect(m_form.GetRectOut(), row.fitted)) << row.where;
    }
}

TEST(DocumentTest, CopiesItsTwoWords)
{
    CVyDocument doc;
    // The two values differ, so a copy that swapped the words would fail.
    doc.m_dwUser1 = 5;
    doc.m_dwUser2 = 6;
    CVyDocument copy(doc);
    EXPECT_EQ(copy.m_dwUser1, 5u);
    EXPECT_EQ(copy.m_dwUser2, 6u);
    // Starts without the source's values, so the 6 below can only come from the assignment.
    CVyDocument assigned;
    assigned = doc;
    EXPECT_EQ(assigned.m_dwUser2, 6u);
}

}
