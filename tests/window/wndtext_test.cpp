/*
 * Checks what a window object reports and changes on a real window: its text, class name,
 * instance, id, icons, cursors and painted pixels. The fixture makes a fresh child window under a
 * hidden parent before each of its tests and destroys it afterwards, so no text, id or icon
 * carries over. Two tests stand outside the fixture: one needs an object with no window, the other
 * a visible pop-up whose pixels can be read back.
 */
#include "window/wnd.h"

#include "support/vytest.h"
#include "support/ownedwindows.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int kIconSmall = VYID_ICON_SMALL;
const int kIconLarge = VYID_ICON_LARGE;
const int kCursorHand = VYID_CURSOR_HAND;
const int kNoSuchResource = 29999;

// Answers WM_GETTEXTLENGTH with m_nLength when it is set, as a class that measures its text
// differently from the system might.
class TextWnd : public CVyWnd {
public:
    // -1 stands for "not set" and leaves the answer to the base class; 0 is a real length, so the
    // test in WndProc is >= 0.
    TextWnd() : m_nLength(-1) {}

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_GETTEXTLENGTH && m_nLength >= 0)
            return m_nLength;
        return CVyWnd::WndProc(msg, wParam, lParam);
    }

    int m_nLength;
};

class WndText : public ::testing::Test {
protected:
    void SetUp() override
    {
        WND_CREATE wc;
        wc.lpszClassName = L"vy_wc_test_text";
        wc.hParent = host;
        wc.dwStyle = WS_CHILD;
        wc.cx = 50;
        wc.cy = 20;
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(wnd.Create(&wc));
    }

    void TearDown() override { ::DestroyWindow(wnd); }

    // Declared before wnd, so the parent outlives the object.
    vytest::HiddenParent host;
    TextWnd wnd;
};

TEST_F(WndText, GetTextFollowsTheObjectsOwnLengthAndCutsWhatDoesNotFit)
{
    struct Row { std::wstring text; int length; std::wstring expected; };
    // With a claimed length of 3, "abcdefgh" comes back as "abc"; the 5000-character row shows
    // that long text is not cut when the length is left alone.
    const Row rows[] = {
        {L"abcdefgh", -1, L"abcdefgh"},
        {L"abcdefgh", 3, L"abc"},
        {L"abcdefgh", 0, L""},
        {L"", -1, L""},
        {std::wstring(5000, L'x'), -1, std::wstring(5000, L'x')},
    };
    for (const Row& row : rows) {
        ::SetWindowTextW(wnd, row.text.c_str());
        wnd.m_nLength = row.length;
        CVyString text = wnd.GetText();
        EXPECT_EQ(row.expected, std::wstring(text.GetBuffer())) << row.length;
        // One element stays free for the terminating null: a text of 3 needs a size of at least 4.
        EXPECT_LE(text.GetLength(), text.GetSize() - 1);
    }
}

TEST_F(WndText, TextIdIsShownInTheCurrentLanguage)
{
    wnd.SetText(VYID_COPY);
    EXPECT_EQ(std::wstring(L"Copy"), std::wstring(wnd.GetText().GetBuffer()));
    wchar_t szOwn[] = L"own";
    wnd.SetText(szOwn);
    // m_nLength is still -1, so the base class answers.
    EXPECT_EQ(3, wnd.TextLength());
}

TEST_F(WndText, IdentityOfTheWindow)
{
    EXPECT_EQ(std::wstring(L"vy_wc_test_text"), std::wstring(wnd.GetClassNameW().GetBuffer()));
    EXPECT_EQ(::GetModuleHandleW(nullptr), wnd.GetInst());
    EXPECT_TRUE(wnd.SetID(42));
    EXPECT_EQ(42u, wnd.GetID());
    // The second call replaces a non-zero id, 42, and must report success just as the first did.
    EXPECT_TRUE(wnd.SetID(7));
    EXPECT_EQ(7u, wnd.GetID());
    CVyWnd unbound;
    EXPECT_EQ(std::wstring(L""), std::wstring(unbound.GetClassNameW().GetBuffer()));
    EXPECT_EQ(nullptr, unbound.GetInst());
}

TEST(WndIdentity, SetIdOnAWindowThatRefusesItReportsTheError)
{
    // Has to exist before SetID fails, since the error is reported in a message box.
    vytest::MsgBoxCatcher boxes;
    CVyWnd unbound;
    EXPECT_FALSE(unbound.SetID(5));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ(std::wstring(L"cannot set WndID\r\r ErrCode=1400\r IDPrev=0\r ID=5"), boxes.Last().text);
}

TEST_F(WndText, IconsAndCursorsAreFoundThroughTheModuleRegistry)
{
    EXPECT_EQ(1, wnd.SetIcon(kIconSmall)) << "first icon: the former one is null";
    EXPECT_EQ(1, wnd.SetIcon(kIconLarge));
    EXPECT_TRUE(wnd.GetIcon(ICON_BIG));
    EXPECT_EQ(0, wnd.SetIcon(kNoSuchResource));

    EXPECT_TRUE(wnd.LoadImageW(kIconLarge, IMAGE_ICON, 24, 24, 0));
    EXPECT_TRUE(wnd.LoadImageW(0x10000 | kIconLarge, IMAGE_ICON, 24, 24, 0)) << "low 16 bits are the id";
    EXPECT_EQ(nullptr, wnd.LoadImageW(kNoSuchResource, IMAGE_ICON, 0, 0, 0));
    // Asking for a file does not change the answer for an unknown id.
    EXPECT_EQ(nullptr, wnd.LoadImageW(kNoSuchResource, IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    EXPECT_TRUE(wnd.LoadIconW(kIconSmall, 16, 16, 0));

    HCURSOR hHand = wnd.SetCursor(static_cast<unsigned short>(kCursorHand));
    EXPECT_TRUE(hHand);
    EXPECT_EQ(hHand, ::GetCursor());
    EXPECT_EQ(nullptr, wnd.SetCursor(static_cast<unsigned short>(kNoSuchResource)));
    EXPECT_EQ(hHand, ::GetCursor()) << "a missing cursor changes nothing";
    wchar_t* pszArrow = reinterpret_cast<wchar_t*>(IDC_ARROW);
    // The two forms answer differently: the id form returned the cursor it had just set, this one
    // returns the cursor it replaced, still the hand.
    EXPECT_EQ(hHand, wnd.SetCursor(pszArrow));
    EXPECT_EQ(nullptr, wnd.SetMenu(L"NoSuchMenu"));
}

// A visible pop-up whose back buffer is drawn into; painting copies the buffer to the screen.
TEST(WndPaint, PaintCopiesTheBackBufferToTheWindow)
{
    const int kSide = 40;
    CVyWnd wnd;
    WND_CREATE wc;
    wc.lpszClassName = L"vy_wc_test_backbuffer";
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.dwStyle = WS_POPUP;
    wc.x = 200;
    wc.y = 200;
    wc.cx = kSide;
    wc.cy = kSide;
    wc.nCmdShow = SW_SHOWNOACTIVATE;
    // Declared after wnd, so it is destructed first, while the object still exists.
    vytest::OwnedWindows windows;
    ASSERT_TRUE(windows.Own(wnd.Create(&wc)));
    ASSERT_TRUE(wnd.m_dcMem.CreateMemDC(nullptr, 0));
    ASSERT_TRUE(wnd.m_dcMem.BuildMemDC(0, kSide, kSide));
    // Covers 10 to 19 in both directions, so the pixel at 15,15 lies inside and the one at 30,30
    // outside.
    wnd.m_dcMem.FillRect(10, 10, 10, 10, RGB(255, 0, 0));
    vytest::Pump(50);

    wnd.InvalidateRect(nullptr, TRUE);
    // No messages are pumped after this, so the painting must be finished when Update returns.
    wnd.Update();
    // The pixels are read from the window, not from m_dcMem, so red at 15,15 proves the copy took
    // place.
    HDC hDC = ::GetDC(wnd);
    COLORREF crInside = ::GetPixel(hDC, 15, 15);
    COLORREF crOutside = ::GetPixel(hDC, 30, 30);
    ::ReleaseDC(wnd, hDC);
    EXPECT_EQ(RGB(255, 0, 0), crInside);
    EXPECT_EQ(RGB(255, 255, 255), crOutside);
}

}
