// Panels: a class per background brush, hidden pages, command routing, and the page switcher.
#include "ctltest.h"
#include "controls/button.h"
#include "controls/panel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vytest::ClassOf;
using vytest::RecordingForm;

// The brush belongs to the window class, not to the window, so windows of one class report the
// same handle. A class without a brush gives null.
HBRUSH ClassBrush(HWND hWnd)
{
    return reinterpret_cast<HBRUSH>(::GetClassLongPtrW(hWnd, GCLP_HBRBACKGROUND));
}

// The window's own flag: its hidden form keeps IsWindowVisible false for every child.
bool Shown(HWND hWnd)
{
    return (::GetWindowLongW(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Builds the class name expected for a brush: a fixed prefix and the handle value in signed
// decimal. A handle of 0x100 gives vy_wc_panel_256, so different handles cannot share a name.
std::wstring BrushClass(HBRUSH hBrush)
{
    return L"vy_wc_panel_" + std::to_wstring(static_cast<long long>(reinterpret_cast<INT_PTR>(hBrush)));
}

using PanelTest = vytest::HiddenFormTest<RecordingForm>;

TEST_F(PanelTest, PanelWithoutBrushIsAVisibleChildOfThePlainClass)
{
    CVyPanel panel;
    // The cast picks the brush form of Create; the colour form takes a DWORD in the same place.
    // With no brush the class name has no suffix.
    HWND h = panel.Create(m_form, 10, 20, 200, 100, static_cast<HBRUSH>(nullptr), 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ClassOf(h), L"vy_wc_panel");
    EXPECT_EQ(ClassBrush(h), nullptr);
    DWORD style = static_cast<DWORD>(::GetWindowLongW(h, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(panel.OL(), 10);
    EXPECT_EQ(panel.OT(), 20);
    EXPECT_EQ(panel.OW(), 200);
    EXPECT_EQ(panel.OH(), 100);
}

// The hidden form has a name of its own, the one declared under NO_STRICT too.
TEST_F(PanelTest, HiddenPanelIsAnEmptyHiddenChildByEitherName)
{
    CVyPanel byName, byHandle;
    ASSERT_NE(byName.CreateHidden(m_form), nullptr);
    ASSERT_NE(byHandle.Create(static_cast<HWND>(m_form)), nullptr);
    for (CVyPanel* p : {&byName, &byHandle}) {
        EXPECT_EQ(m_form.m_hWnd, ::GetParent(*p));
        EXPECT_FALSE(::IsWindowVisible(*p));
        EXPECT_EQ(0, p->OW());
        EXPECT_EQ(0, p->OH());
    }
}

TEST_F(PanelTest, PanelsOfOneBrushShareAClassAndAnotherBrushRegistersItsOwn)
{
    // System colour brushes are cached by Windows, so asking again gives the same handle. They
    // belong to the system and must not be deleted here.
    HBRUSH hFace = ::GetSysColorBrush(COLOR_BTNFACE);
    HBRUSH hWindow = ::GetSysColorBrush(COLOR_WINDOW);
    CVyPanel a, b, c;
    ASSERT_NE(a.Create(m_form, 0, 0, 50, 50, hFace, 0), nullptr);
    ASSERT_NE(b.Create(m_form, 60, 0, 50, 50, hFace, 0), nullptr);
    ASSERT_NE(c.Create(m_form, 120, 0, 50, 50, hWindow, 0), nullptr);
    EXPECT_EQ(ClassOf(a), BrushClass(hFace));
    EXPECT_EQ(ClassOf(b), ClassOf(a));
    EXPECT_EQ(ClassOf(c), BrushClass(hWindow));
    EXPECT_EQ(ClassBrush(a), hFace);
    EXPECT_EQ(ClassBrush(c), hWindow);
}

TEST_F(PanelTest, ColourFormPaintsOnASolidBrushOfThatColour)
{
    const COLORREF colour = RGB(12, 34, 56);
    CVyPanel panel;
    ASSERT_NE(panel.Create(m_form, 0, 0, 40, 40, static_cast<DWORD>(colour), 0), nullptr);
    LOGBRUSH lb = {};
    // GetObjectW returns the number of bytes written and 0 on failure, so a missing brush stops
    // the test before lb is read. For RGB(12, 34, 56) the colour read back is 0x0038220C, red in
    // the lowest byte.
    ASSERT_EQ(::GetObjectW(ClassBrush(panel), sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(lb.lbColor, colour);
    // The test is never handed the brush made for the colour, so it takes the handle from the
    // class and checks the name against it.
    EXPECT_EQ(ClassOf(panel), BrushClass(ClassBrush(panel)));
}

TEST_F(PanelTest, ParentOnlyFormIsAHiddenEmptyPanel)
{
    CVyPanel panel;
    ASSERT_NE(panel.Create(m_form.m_hWnd), nullptr);
    EXPECT_FALSE(Shown(panel));
    EXPECT_EQ(panel.OW(), 0);
    EXPECT_EQ(panel.OH(), 0);
    EXPECT_EQ(::GetParent(panel), m_form.m_hWnd);
}

TEST_F(PanelTest, DescriptorIsResetAfterCreate)
{
    PANEL_CREATE pc;
    pc.hParent = m_form;
    pc.cx = 30;
    pc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    CVyPanel panel;
    // Create clears the descriptor it is given, so a second panel needs the fields filled in
    // again.
    ASSERT_NE(panel.Create(&pc), nullptr);
    EXPECT_EQ(pc.hParent, nullptr);
    EXPECT_EQ(pc.cx, 0);
    EXPECT_EQ(pc.hbrBackground, nullptr);
    EXPECT_EQ(pc.lpszClassName, nullptr);
}

TEST_F(PanelTest, ClicksInsideAPanelReachTheFormsObjectOnce)
{
    CVyPanel panel;
    ASSERT_NE(panel.Create(m_form, 0, 0, 200, 100, static_cast<HBRUSH>(nullptr), 0), nullptr);
    CVyPushButton p;
    // The button's parent is the panel, so its WM_COMMAND arrives there first and reaches the form
    // only if the panel forwards it.
    ASSERT_NE(p.Create(panel, 5, 5, 0, L"Inner"), nullptr);
    p.SetID(811);
    p.SendMessageW(BM_CLICK, 0, 0);
    // Comparing the whole list catches a lost click, which leaves it empty, as well as one
    // forwarded twice, 811 and 811.
    EXPECT_EQ(m_form.m_ids, (std::vector<UINT>{811}));
}

TEST_F(PanelTest, NullPanelsAreRefused)
{
    CVyMultiPanel multi;
    EXPECT_EQ(multi.AddPanel(nullptr), nullptr);   // not created yet either
    ASSERT_NE(multi.Create(m_form, 0, 0, 300, 200, static_cast<HBRUSH>(nullptr), 0), nullptr);
    EXPECT_EQ(multi.AddPanel(nullptr), nullptr);
    multi.SelectPanel(nullptr);
    EXPECT_EQ(multi.m_pCurPanel, nullptr);
}

TEST_F(PanelTest, SelectingThePageShownHidesTheFormerAndFillsTheSwitcher)
{
    CVyMultiPanel multi;
    EXPECT_EQ(multi.m_pCurPanel, nullptr);
    ASSERT_NE(multi.Create(m_form, 10, 10, 300, 200, static_cast<HBRUSH>(nullptr), 0), nullptr);
    CVyPanel first, second;
    // The pages have no window until AddPanel makes one, hidden, as a child of the switcher and
    // filling its 300 by 200 area.
    ASSERT_NE(multi.AddPanel(&first), nullptr);
    ASSERT_NE(multi.AddPanel(&second), nullptr);
    for (CVyPanel* pPage : {&first, &second}) {
        EXPECT_FALSE(Shown(*pPage));
        EXPECT_EQ(::GetParent(*pPage), multi.m_hWnd);
        EXPECT_EQ(pPage->OL(), 0);
        EXPECT_EQ(pPage->OW(), 300);
        EXPECT_EQ(pPage->OH(), 200);
    }

    multi.SelectPanel(&first);
    EXPECT_TRUE(Shown(first));
    multi.SelectPanel(&second);
    EXPECT_FALSE(Shown(first));
    EXPECT_TRUE(Shown(second));
    EXPECT_EQ(multi.m_pCurPanel, &second);
    EXPECT_EQ(second.OW(), multi.IW());

    multi.SelectPanel(&second);     // the page shown: nothing changes
    EXPECT_TRUE(Shown(second));
    // Init forgets the page shown. The switcher holds a pointer to the caller's page, and these
    // locals are destroyed in reverse order, both pages before multi.
    multi.Init();
    EXPECT_EQ(multi.m_pCurPanel, nullptr);
}

// A coloured panel made again and again: one brush and one class for the colour, however often.
TEST_F(PanelTest, ColouredPanelMadeAgainAndAgainKeepsOneBrushAndOneClass)
{
    CVyPanel panel;
    std::wstring firstClass;
    DWORD nAfterFirst = 0;
    for (int round = 0; round < 12; ++round) {
        ASSERT_NE(panel.Create(m_form, 0, 0, 50, 50, static_cast<DWORD>(RGB(10, 200, 30)), 0), nullptr);
        if (round == 0)
            firstClass = ClassOf(panel);
        EXPECT_EQ(ClassOf(panel), firstClass) << round;
        panel.Destroy();
        // The baseline is read at the end of the second round, once anything made only for the
        // first use exists. Rounds 2 to 11 follow, so one object lost per round would leave the
        // count 10 higher.
        if (round == 1)
            nAfterFirst = vytest::GdiObjectCount();
    }
    EXPECT_EQ(vytest::GdiObjectCount(), nAfterFirst);
}

}
