// Static text, icon and link controls: sizes in the parent's and their own font, resizing on a new
// text, colours, icons and the link's pointer and click.
#include "controls/ctltest.h"
#include "controls/static.h"
#include "window/dpi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vytest::ForThisArch;

static_assert(sizeof(STATIC_CREATE) == ForThisArch(104, 160), "the window descriptor and the auto-size flag");
static_assert(sizeof(LINKSTATIC_CREATE) == sizeof(STATIC_CREATE), "no fields of its own");
static_assert(sizeof(CVyStatic) == sizeof(CVyWnd) + 8, "auto-size flag and text colour");
static_assert(sizeof(CVyIconStatic) == sizeof(CVyStatic), "no members of its own");
static_assert(sizeof(CVyLinkStatic) == sizeof(CVyStatic) + ForThisArch(8, 16), "the address");

using vytest::MeasureIn;
using vytest::TextOf;

using vytest::IsIcon;
using vytest::kCopyId;
using vytest::kLibIconId;

HICON ImageOf(CVyWnd& s)
{
    return reinterpret_cast<HICON>(s.SendMessageW(STM_GETIMAGE, IMAGE_ICON, 0));
}

using StaticTest = vytest::HiddenFormTest<CVyForm>;

TEST_F(StaticTest, OneLineStaticIsSizedToItsTextInTheParentFont)
{
    CVyStatic s;
    HWND h = s.Create(m_form, 5, 6, L"Volume", 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(vytest::ClassOf(h), L"vy_wc_static");
    EXPECT_TRUE(::GetWindowLongW(h, GWL_STYLE) & SS_NOTIFY);
    vytest::FontMeasure m = MeasureIn(m_form, L"Volume");
    EXPECT_EQ(s.OW(), m.text.cx);
    EXPECT_EQ(s.OH(), m.height);
    EXPECT_EQ(s.m_bAutoSize, 1);
    EXPECT_EQ(TextOf(h), L"Volume");
}

TEST_F(StaticTest, AutoSizedStaticFollowsEachNewTextInItsOwnFont)
{
    CVyStatic s;
    ASSERT_NE(s.Create(m_form, 5, 6, L"Short", 0), nullptr);
    const wchar_t* texts[] = {L"A much longer text than before", L"Mid length", L""};
    for (const wchar_t* text : texts) {
        ::SetWindowTextW(s, text);
        vytest::FontMeasure m = MeasureIn(s, text);
        EXPECT_EQ(s.OW(), m.text.cx) << std::wstring(text).c_str();
        EXPECT_EQ(s.OH(), m.text.cy) << std::wstring(text).c_str();
        EXPECT_EQ(TextOf(s), text);
    }
    ::SendMessageW(s, WM_SETTEXT, 0, 0);    // a null text measures as empty
    EXPECT_EQ(s.OW(), 0);
}

TEST_F(StaticTest, NewTextIsMeasuredOnAFreshContextAfterAColourMessage)
{
    CVyStatic s;
    ASSERT_NE(s.Create(m_form, 5, 6, L"Short", 0), nullptr);
    // The colour message leaves its context in m_dcPaint; that context is gone before the text comes.
    HDC hMem = ::CreateCompatibleDC(nullptr);
    ::SendMessageW(m_form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hMem), reinterpret_cast<LPARAM>(s.m_hWnd));
    ::DeleteDC(hMem);
    const wchar_t text[] = L"Measured in the control's font";
    ::SetWindowTextW(s, text);
    vytest::FontMeasure m = MeasureIn(s, text);
    EXPECT_GT(m.text.cx, 0);
    EXPECT_EQ(s.OW(), m.text.cx);
    EXPECT_EQ(s.OH(), m.text.cy);
}

TEST_F(StaticTest, FixedWidthStaticHoldsItsWrappedTextAndKeepsItsSize)
{
    const wchar_t text[] = L"A text that is wrapped over a few lines of a narrow static control";
    vytest::FontMeasure m = MeasureIn(m_form, text);
    const int cx = m.text.cx * 2 / 5;   // 250 pixels of text in 100: three lines
    ASSERT_EQ(m.text.cx / cx, 2);
    CVyStatic s;
    ASSERT_NE(s.Create(m_form, 0, 0, cx, text, SS_CENTER), nullptr);
    EXPECT_EQ(s.OW(), cx);
    EXPECT_EQ(s.OH(), 3 * m.height);
    EXPECT_EQ(s.m_bAutoSize, 0);
    EXPECT_TRUE(::GetWindowLongW(s, GWL_STYLE) & SS_CENTER);
    ::SetWindowTextW(s, L"x");
    EXPECT_EQ(s.OW(), cx);
    EXPECT_EQ(s.OH(), 3 * m.height);

    CVyStatic none;
    EXPECT_EQ(none.Create(m_form, 0, 0, 0, text, 0), nullptr);
    EXPECT_EQ(none.Create(m_form, 0, 0, -5, text, 0), nullptr);
}

// Words wrap as wholes: a line ends early where the next word does not fit, and the text takes more
// lines than its width over the static's says.
TEST_F(StaticTest, FixedWidthStaticIsAsHighAsTheLinesItsWordsWrapInto)
{
    const int cxWord = MeasureIn(m_form, L"Harbour").text.cx;
    struct Case {
        const wchar_t* text;
        int cxHalfWords;  // the static's width, in halves of a word's width
        int lines;
    };
    const Case cases[] = {
        {L"Harbour Harbour Harbour Harbour", 3, 4},  // one word a line; the widths say three
        {L"Harbour Harbour Harbour Harbour Harbour Harbour", 5, 3},
        {L"Harbour", 6, 1},  // one line: one font height
        {L"", 6, 1},
    };
    for (const Case& c : cases) {
        const std::wstring text = c.text;
        const vytest::FontMeasure m = MeasureIn(m_form, c.text);
        const int cx = cxWord * c.cxHalfWords / 2;
        CVyStatic s;
        ASSERT_NE(s.Create(m_form, 0, 0, cx, c.text, 0), nullptr) << text.c_str();
        EXPECT_EQ(s.OW(), cx) << text.c_str();
        EXPECT_EQ(s.OH(), c.lines * m.height) << text.c_str() << ": " << m.text.cx / cx + 1 << " by the widths";
    }
}

TEST_F(StaticTest, TextIdFormsShowTheCurrentLanguagesText)
{
    vytest::GermanLang german("[String]\r\nCopy=Kopieren\r\n");
    CVyStatic line, fixed;
    ASSERT_NE(line.Create(m_form, 0, 0, kCopyId, 0), nullptr);
    ASSERT_NE(fixed.Create(m_form, 0, 30, 200, kCopyId, 0), nullptr);
    EXPECT_EQ(TextOf(line), L"Kopieren");
    EXPECT_EQ(TextOf(fixed), L"Kopieren");
    EXPECT_EQ(line.OW(), MeasureIn(m_form, L"Kopieren").text.cx);
}

TEST_F(StaticTest, DescriptorKeepsItsAutoSizeFlagAndNamedClass)
{
    STATIC_CREATE sc;
    EXPECT_EQ(sc.bAutoSize, 0);
    sc.hParent = m_form;
    sc.lpszClassName = L"vy_wc_test_static";
    sc.lpszText = L"Named";
    sc.bAutoSize = 1;
    CVyStatic s;
    ASSERT_NE(s.Create(&sc), nullptr);
    EXPECT_EQ(vytest::ClassOf(s), L"vy_wc_test_static");
    EXPECT_EQ(s.m_bAutoSize, 1);
    EXPECT_EQ(sc.bAutoSize, 1);
    EXPECT_EQ(sc.lpszClassName, nullptr);
    sc.Clear();
    EXPECT_EQ(sc.bAutoSize, 1);
}

TEST_F(StaticTest, ColourMessageSetsTheTextColourOverTheParentsBackground)
{
    CVyStatic s, other;
    ASSERT_NE(s.Create(m_form, 0, 0, L"Coloured", 0), nullptr);
    ASSERT_NE(other.Create(m_form, 0, 30, L"Other", 0), nullptr);
    s.SetTextColor(RGB(200, 10, 20));
    HDC hdc = ::GetDC(s);
    LRESULT lr = ::SendMessageW(m_form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                reinterpret_cast<LPARAM>(s.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(lr), ::GetStockObject(NULL_BRUSH));
    EXPECT_EQ(::GetTextColor(hdc), RGB(200, 10, 20));
    EXPECT_EQ(::GetBkMode(hdc), TRANSPARENT);
    EXPECT_EQ(s.OnCtlColor(reinterpret_cast<UINT_PTR>(hdc), reinterpret_cast<LPARAM>(other.m_hWnd)), 0);
    ::ReleaseDC(s, hdc);
}

TEST_F(StaticTest, IconStaticShowsAnIconOfTheRegisteredModules)
{
    CVyIconStatic s;
    HWND h = s.Create(m_form, kLibIconId, 4, 4, 0, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(::GetWindowLongW(h, GWL_STYLE) & SS_TYPEMASK, SS_ICON);
    EXPECT_EQ(s.OW(), vy_ScaleForWindow(m_form, 16));
    EXPECT_EQ(s.OH(), vy_ScaleForWindow(m_form, 16));
    HICON hFirst = ImageOf(s);
    ASSERT_TRUE(IsIcon(hFirst));

    EXPECT_EQ(s.SetIcon(12345, 0, 0), 0);   // no module has it: the control stays as it was
    EXPECT_EQ(ImageOf(s), hFirst);

    EXPECT_EQ(s.SetIcon(kLibIconId, 32, 32), 1);
    HICON hSecond = ImageOf(s);
    EXPECT_NE(hSecond, hFirst);
    EXPECT_FALSE(IsIcon(hFirst));           // the icon it loaded goes when replaced
    s.Destroy();
    EXPECT_FALSE(IsIcon(hSecond));          // and with the window
}

TEST_F(StaticTest, LinkShowsItsAddressUnderlinedInBlueWhenItHasNoText)
{
    CVyLinkStatic link;
    const wchar_t url[] = L"https://example.invalid/";
    ASSERT_NE(link.Create(m_form, 0, 0, 0, url, nullptr, 0), nullptr);
    EXPECT_EQ(TextOf(link), url);
    EXPECT_EQ(std::wstring(link.m_strUrl), url);
    EXPECT_EQ(link.m_crText, static_cast<COLORREF>(0xFF0000));
    LOGFONTW lf = {};
    ASSERT_TRUE(::GetObjectW(link.GetFont(nullptr), sizeof(lf), &lf));
    EXPECT_TRUE(lf.lfUnderline);
    EXPECT_EQ(link.m_bAutoSize, 0);

    CVyLinkStatic named;
    ASSERT_NE(named.Create(m_form, 0, 30, 150, url, L"Home page", 1), nullptr);
    EXPECT_EQ(TextOf(named), L"Home page");
    EXPECT_EQ(named.OW(), 150);
    EXPECT_EQ(named.m_bAutoSize, 1);
    named.SetUrl(const_cast<wchar_t*>(L"https://example.invalid/other"));
    EXPECT_EQ(std::wstring(named.m_strUrl), L"https://example.invalid/other");
    named.SetUrl(nullptr);
    EXPECT_EQ(std::wstring(named.m_strUrl), L"");
}

TEST_F(StaticTest, LinkOfTextIdsTakesTheAddressUntranslated)
{
    vytest::GermanLang german("[String]\r\nCopy=Kopieren\r\n");
    CVyLinkStatic link;
    ASSERT_NE(link.Create(m_form, 0, 0, 0, kCopyId, kCopyId, 0), nullptr);
    EXPECT_EQ(std::wstring(link.m_strUrl), L"Copy");
    EXPECT_EQ(TextOf(link), L"Kopieren");
}

// The pointer over a link is the hand; the click opens the address (here one the library refuses
// to open, so that no browser starts) and is not passed on.
TEST_F(StaticTest, LinkShowsTheHandAndTakesTheClick)
{
    CVyLinkStatic link;
    ASSERT_NE(link.Create(m_form, 0, 0, 0, L"vytest:not-opened", nullptr, 0), nullptr);
    ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    EXPECT_EQ(link.SendMessageW(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
    EXPECT_EQ(link.SendMessageW(WM_LBUTTONUP, 0, MAKELPARAM(2, 2)), 0);
    EXPECT_EQ(::SendMessageW(link, WM_NCHITTEST, 0, MAKELPARAM(link.GetRectOutToScreen().left + 1,
                                                                link.GetRectOutToScreen().top + 1)),
              HTCLIENT);
}

// The control is drawn over its parent without a background of its own: a shorter text must not
// leave the longer one's rest showing. Shown without activation: a hidden window does not paint.
TEST_F(StaticTest, ShorterTextLeavesNothingOfTheFormerOne)
{
    m_form.Show(SW_SHOWNA);
    const COLORREF crBk = ::GetSysColor(COLOR_BTNFACE);
    CVyStatic fixed, sized;
    ASSERT_NE(fixed.Create(m_form, 10, 10, 200, L"WWWWWWWWWWWW", 0), nullptr);
    // Below the fixed one's wrapped lines, however high the DPI makes them.
    ASSERT_NE(sized.Create(m_form, 10, fixed.OB() + 10, L"WWWWWWWWWWWW", 0), nullptr);
    for (CVyStatic* s : {&fixed, &sized}) {
        ASSERT_GT(vytest::InkFrom(m_form, *s, 0, crBk), 0);
        ::SetWindowTextW(*s, L"ii");
        int xAfter = MeasureIn(*s, L"ii").text.cx + 2;
        EXPECT_EQ(vytest::InkFrom(m_form, *s, xAfter, crBk), 0) << (s == &fixed ? "fixed" : "sized");
        EXPECT_GT(vytest::InkFrom(m_form, *s, 0, crBk), 0);
    }
    m_form.Hide();
}

}
