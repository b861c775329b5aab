// DPI: what a window is shown at, hosts' figures scaled to it, a form's WM_DPICHANGED, and texts
// fitting the controls the library sizes, at whatever DPI the run has (VY_EXPECT_DPI names it).
#include "support/formtest.h"
#include "controls/button.h"
#include "controls/panel.h"
#include "controls/splitter.h"
#include "controls/static.h"
#include "window/dpi.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using vytest::HiddenDesc;

// The notice CountingButton counts: a child window gets it once its top-level parent has dealt
// with a DPI change.
const UINT kDpiChangedAfterParent = 0x02E3;
const UINT kLibIconId = VYID_ICON_SMALL;     // one of the library's own icons

// Asks the system, not the library, for the DPI, so the figures the tests expect come from a
// separate source.
UINT ScreenDpi()
{
    HDC hDC = ::GetDC(nullptr);
    UINT dpi = static_cast<UINT>(::GetDeviceCaps(hDC, LOGPIXELSY));
    ::ReleaseDC(nullptr, hDC);
    return dpi;
}

// The structure is zeroed first, so a handle that is no font gives 0, which can never equal the
// negative heights the tests want.
int FontHeight(HFONT hFont)
{
    LOGFONTW lf = {};
    ::GetObjectW(hFont, sizeof(lf), &lf);
    return lf.lfHeight;
}

// Measures the window's text in the window's own font. Text beyond 127 characters is cut off,
// which is ample for the captions used here.
SIZE TextExtent(HWND hWnd)
{
    wchar_t text[128] = {};
    int n = ::GetWindowTextW(hWnd, text, ARRAYSIZE(text));
    HDC hDC = ::GetDC(hWnd);
    // A fresh DC holds the system font; without this the extent would be that of a font the
    // control does not draw with.
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0)));
    SIZE size = {};
    ::GetTextExtentPoint32W(hDC, text, n, &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hWnd, hDC);
    return size;
}

// A push button that counts the DPI notices it is given.
class CountingButton : public CVyPushButton {
public:
    // Counts the notice and still passes it on, so the base class handles it as in a plain push
    // button.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kDpiChangedAfterParent)
            ++m_nNotices;
        return CVyPushButton::WndProc(msg, wParam, lParam);
    }
    int m_nNotices = 0;
};

class DpiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_owner, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 400, 300);
        ASSERT_NE(m_form.Create(&fc), nullptr);
    }
    // gtest runs this even when SetUp failed, hence the check for a window that was never made.
    void TearDown() override
    {
        if (m_form.m_hWnd)
            m_form.Destroy();
    }

    // Declared before the form, so it is destroyed after the form it owns.
    vytest::HiddenParent m_owner;
    vytest::RecordingForm m_form;
};

TEST(Dpi, RunsAtTheDpiItWasStartedFor)
{
    const char* expected = std::getenv("VY_EXPECT_DPI");
    if (!expected)
        GTEST_SKIP() << "not a DPI run";
    // atoi gives 0 for text that is no number, so a malformed value fails here rather than
    // passing.
    EXPECT_EQ(ScreenDpi(), static_cast<UINT>(std::atoi(expected)));
}

TEST_F(DpiTest, WindowsAreAtTheScreensDpiAndHostFiguresScaleWithIt)
{
    const UINT dpi = ScreenDpi();
    EXPECT_EQ(vy_GetWindowDpi(nullptr), dpi);
    EXPECT_EQ(vy_GetWindowDpi(m_form), dpi);
    // A made-up handle value: the answer falls back to the screen's DPI, as it does for null.
    EXPECT_EQ(vy_GetWindowDpi(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7fff0))), dpi);
    struct Case { int px96; int expected; };
    // Negative figures round like positive ones, away from zero at a half: at 144 DPI, 20 gives 30
    // and -7 gives -11 (from 10.5).
    const Case cases[] = {
        {0, 0}, {96, static_cast<int>(dpi)}, {20, ::MulDiv(20, dpi, 96)}, {-7, -::MulDiv(7, dpi, 96)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vy_ScaleForWindow(m_form, c.px96), c.expected) << c.px96;
}

TEST_F(DpiTest, WindowFontsAreNinePointsAtTheWindowsDpi)
{
    // A negative height is the character height without internal leading. Nine points are 12
    // pixels at 96 DPI, so -12, and -18 at 144.
    EXPECT_EQ(FontHeight(m_form.m_hFont), -::MulDiv(9, ScreenDpi(), 72));
}

TEST_F(DpiTest, ChangedDpiMovesTheFormAndRemakesEveryFontAtTheNewDpi)
{
    CountingButton button;
    PUSHBUTTON_CREATE pc = HiddenDesc<PUSHBUTTON_CREATE>(m_form, WS_CHILD);
    pc.lpszText = L"Play";
    ASSERT_NE(button.Create(&pc), nullptr);
    // A system control a host made and gave the form's font follows it too.
    HWND hPlain = ::CreateWindowExW(0, L"STATIC", L"plain", WS_CHILD, 0, 0, 50, 20, m_form, nullptr, nullptr,
                                    nullptr);
    ASSERT_NE(hPlain, nullptr);
    ::SendMessageW(hPlain, WM_SETFONT, reinterpret_cast<WPARAM>(m_form.m_hFont), FALSE);
    // Taken once all windows and their fonts exist, so just the change of DPI can move the count.
    const DWORD gdiBefore = vytest::GdiObjectCount();

    // Twice the present DPI differs from it in every run, so a font left as it was cannot pass.
    const UINT newDpi = ScreenDpi() * 2;
    RECT suggested = {30, 40, 30 + 800, 40 + 600};
    // Both DPI words carry the new value and lParam the suggested rectangle. The message is sent,
    // not posted, so its whole effect is there on return.
    m_form.SendMessageW(WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), reinterpret_cast<LPARAM>(&suggested));

    RECT rc = {};
    ::GetWindowRect(m_form, &rc);
    EXPECT_TRUE(::EqualRect(&rc, &suggested));
    // From 96 DPI the new one is 192, which gives -24.
    const int height = -::MulDiv(9, newDpi, 72);
    EXPECT_EQ(FontHeight(m_form.m_hFont), height);
    EXPECT_EQ(FontHeight(button.m_hFont), height);
    EXPECT_EQ(reinterpret_cast<HFONT>(button.SendMessageW(WM_GETFONT, 0, 0)), button.m_hFont);
    // No library object stands behind this control, so the form has to hand it the new font
    // itself; otherwise it would keep the handle of the old one.
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(hPlain, WM_GETFONT, 0, 0)), m_form.m_hFont);
    // Exactly one: a second notice would remake the button's font twice for one change.
    EXPECT_EQ(button.m_nNotices, 1);
    EXPECT_EQ(vytest::GdiObjectCount(), gdiBefore) << "each old font goes as its successor comes";
    ::DestroyWindow(hPlain);
}

// What the library sizes from a text holds it at any DPI.
TEST_F(DpiTest, TextsFitTheButtonsTheLibrarySizes)
{
    CVyPushButton push;
    CVyCheckBox check;
    CVyRadioButton radio;
    PUSHBUTTON_CREATE pc = HiddenDesc<PUSHBUTTON_CREATE>(m_form, WS_CHILD);
    pc.lpszText = L"Settings";
    ASSERT_NE(push.Create(&pc), nullptr);
    CHECKBOX_CREATE cc = HiddenDesc<CHECKBOX_CREATE>(m_form, WS_CHILD);
    cc.lpszText = L"Minimize to System Tray";
    ASSERT_NE(check.Create(&cc), nullptr);
    RADIOBUTTON_CREATE rc = HiddenDesc<RADIOBUTTON_CREATE>(m_form, WS_CHILD);
    rc.lpszText = L"Sequence";
    ASSERT_NE(radio.Create(&rc), nullptr);
    for (CVyWnd* p : std::vector<CVyWnd*>{&check, &radio}) {
        const SIZE text = TextExtent(*p);
        // The check mark stands beside the text, so the width has to hold both.
        EXPECT_GE(p->IW(), text.cx + ::GetSystemMetrics(SM_CXMENUCHECK)) << vytest::TextOf(*p).c_str();
        EXPECT_GE(p->IH(), text.cy) << vytest::TextOf(*p).c_str();
    }
    EXPECT_GE(push.IH(), TextExtent(push).cy);
}


// The sizes the library chooses itself are its 96-DPI figures at the parent's DPI.
TEST_F(DpiTest, SizesTheLibraryChoosesFollowTheDpi)
{
    // Worked out apart from vy_ScaleForWindow, with MulDiv's rounding: at 144 DPI, 60 gives 90 and
    // 13 gives 20 (from 19.5).
    auto at = [this](int px96) { return ::MulDiv(px96, static_cast<int>(vy_GetWindowDpi(m_form)), 96); };
    CVyPushButton push;
    PUSHBUTTON_CREATE pc = HiddenDesc<PUSHBUTTON_CREATE>(m_form, WS_CHILD);
    ASSERT_NE(push.Create(&pc), nullptr);
    EXPECT_EQ(push.OW(), at(60));
    CVyCheckBox box;
    ASSERT_NE(box.Create(m_form, 0, 0, nullptr, 0), nullptr);
    EXPECT_EQ(box.OW(), at(13));
    CVyIconButton icon;
    ASSERT_NE(icon.Create(m_form, 0, 0, kLibIconId, 0), nullptr);
    EXPECT_EQ(icon.m_cxIcon, at(16));
    // Icon and margin are scaled one by one, then added. At 105 DPI that is 18 + 9 = 27, where
    // scaling 24 at once would give 26.
    EXPECT_EQ(icon.OW(), at(16) + at(8));

    CVyPanel left;
    CVyPanel right;
    ASSERT_NE(left.Create(m_form, 0, 0, 100, 100, ::GetSysColorBrush(COLOR_BTNFACE), 0), nullptr);
    ASSERT_NE(right.Create(m_form, 110, 0, 100, 100, ::GetSysColorBrush(COLOR_BTNFACE), 0), nullptr);
    CVySplitter splitter;
    // Thickness and minimum stay as the descriptor starts them, so the library's own figures
    // apply: 3 and 12 at 96 DPI, 5 and 18 at 144.
    SPLITTER_CREATE sc;
    sc.pPane1 = &left;
    sc.pPane2 = &right;
    ASSERT_NE(splitter.Create(&sc), nullptr);
    EXPECT_EQ(splitter.m_Desc.nThickness, at(3));
    EXPECT_EQ(splitter.m_Desc.nMinPane1, at(12));
    SPLITTER_CREATE given;
    given.pPane1 = &left;
    given.pPane2 = &right;
    // Taken as it is, in pixels: at 144 DPI a scaled 5 would become 8.
    given.nThickness = 5;
    CVySplitter hosts;
    ASSERT_NE(hosts.Create(&given), nullptr);
    EXPECT_EQ(hosts.m_Desc.nThickness, 5) << "a figure the host gives stays the host's";
}

TEST(DpiDialog, StandardButtonsAreTheirDefaultWidthAtTheDpi)
{
    vytest::HiddenParent owner;
    CVyDialog dialog;
    DIALOG_CREATE dc = HiddenDesc<DIALOG_CREATE>(owner, WS_POPUP | WS_CAPTION, 400, 200);
    ASSERT_NE(dialog.Create(&dc, 0), nullptr);
    // The call gives just a position, so the width is the library's choice: 80 at 96 DPI, 120 at
    // 144.
    ASSERT_NE(dialog.CreateBtnOk(10, 10), nullptr);
    EXPECT_EQ(dialog.m_btnOk.OW(), ::MulDiv(80, static_cast<int>(vy_GetWindowDpi(dialog)), 96));
    dialog.Destroy();
}

}
