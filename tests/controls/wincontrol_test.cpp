// The wrapper pattern's base: a visible child made from a descriptor that is reset afterwards.
#include "support/vytest.h"
#include "controls/wincontrol.h"

#include <gtest/gtest.h>

namespace {

TEST(WinControlTest, CreatesAVisibleChildAndResetsTheDescriptor)
{
    vytest::HiddenParent parent;
    WND_CREATE wc;
    wc.lpszSuperClass = L"STATIC";
    wc.lpszClassName = L"vy_wc_test_control";
    wc.hParent = parent;
    wc.x = 4;
    wc.cx = 50;
    wc.cy = 20;
    wc.dwStyle = SS_CENTER;
    wc.lpszText = L"label";
    CVyWinControl ctl;
    HWND h = ctl.Create(&wc);
    ASSERT_NE(h, nullptr);
    DWORD style = static_cast<DWORD>(::GetWindowLongW(h, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | SS_CENTER), static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SS_CENTER));
    EXPECT_EQ(::GetParent(h), parent.hwnd());
    EXPECT_EQ(CVyWnd::FromHandle(h), &ctl);

    const WND_CREATE fresh;
    EXPECT_EQ(wc.lpszSuperClass, nullptr);
    EXPECT_EQ(wc.lpszClassName, nullptr);
    EXPECT_EQ(wc.hParent, nullptr);
    EXPECT_EQ(wc.cx, 0);
    EXPECT_EQ(wc.dwStyle, 0u);
    EXPECT_EQ(wc.lpszText, nullptr);
    EXPECT_EQ(wc.cbSize, fresh.cbSize);
    EXPECT_EQ(wc.nCmdShow, fresh.nCmdShow);
    ::DestroyWindow(h);
}

TEST(WinControlTest, NullDescriptorCreatesNothing)
{
    CVyWinControl ctl;
    EXPECT_EQ(ctl.Create(nullptr), nullptr);
    EXPECT_EQ(ctl.m_hWnd, nullptr);
}

TEST(WinControlTest, FailedCreationStillResetsTheDescriptor)
{
    WND_CREATE wc;
    wc.lpszSuperClass = L"no such system class";
    wc.lpszClassName = L"vy_wc_test_missing";
    wc.cx = 10;
    CVyWinControl ctl;
    EXPECT_EQ(ctl.Create(&wc), nullptr);
    EXPECT_EQ(wc.cx, 0);
    EXPECT_EQ(wc.lpszClassName, nullptr);
}

}
