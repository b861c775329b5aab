// Tooltips: creation as an owned pop-up, the parent tool, and texts looked up at each request.
#include "support/formtest.h"
#include "ctltest.h"
#include "controls/button.h"
#include "controls/tooltip.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

namespace {

using vytest::ClassOf;
using vytest::GermanLang;
using vytest::ToolText;

// Checks a tooltip both as part of an icon button, which makes one for itself, and as an object
// created by hand. Each test starts with a new form and one button, whose id is already recorded
// in the tooltip's map. A request arrives as WM_NOTIFY with TTN_GETDISPINFOW; the tooltip object
// turns the tool id into a text id through m_IdMap and that into text of the current language.
// Tests enter this path at the control, at the button, or directly at the object with AskTip.
const UINT kCopyId = VYID_COPY;      // "Copy"
const UINT kOkId = VYID_OK;          // "OK"
const UINT kCancelId = VYID_CANCEL;  // "Cancel"
const UINT kLibIconId = VYID_ICON_SMALL;

// Asks the tooltip's object for a tip as the control would, with a text buffer holding a mark.
std::wstring AskTip(CVyTooltip& tip, HWND hFrom, UINT uId)
{
    NMTTDISPINFOW di = {};
    di.hdr.hwndFrom = hFrom;
    di.hdr.idFrom = uId;
    di.hdr.code = TTN_GETDISPINFOW;
    // The mark tells a request that was ignored from one that was answered with an empty text.
    lstrcpyW(di.szText, L"unchanged");
    di.lpszText = di.szText;
    EXPECT_EQ(tip.WndProc(WM_NOTIFY, uId, reinterpret_cast<LPARAM>(&di)), 0);
    // The answer is read through lpszText, since a handler may point it at a text of its own
    // instead of filling szText. It is copied before di goes out of scope.
    return di.lpszText;
}

class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FORM_CREATE fc = vytest::HiddenDesc<FORM_CREATE>(m_owner, WS_OVERLAPPEDWINDOW, 300, 200);
        ASSERT_NE(m_form.Create(&fc), nullptr);
        ASSERT_NE(m_button.Create(m_form, 10, 10, kLibIconId, kCopyId), nullptr);
    }

    void TearDown() override
    {
        // Destroying the form's window takes the button, its child, along before the member
        // objects are destructed.
        if (m_form.m_hWnd)
            ::DestroyWindow(m_form.m_hWnd);
    }

    vytest::HiddenParent m_owner;
    CVyForm m_form;
    CVyIconButton m_button;
};

TEST_F(TooltipTest, IconButtonTooltipIsAHiddenPopupOwnedByTheTopLevelWindow)
{
    HWND hTip = m_button.m_Tooltip.m_hWnd;
    ASSERT_NE(hTip, nullptr);
    EXPECT_EQ(ClassOf(hTip), L"vy_wc_tooltips");
    DWORD style = static_cast<DWORD>(::GetWindowLongW(hTip, GWL_STYLE));
    EXPECT_EQ(style & (TTS_ALWAYSTIP | TTS_NOPREFIX), static_cast<DWORD>(TTS_ALWAYSTIP | TTS_NOPREFIX));
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_FALSE(::IsWindowVisible(hTip));
    EXPECT_EQ(m_button.m_Tooltip.m_hParent, m_button.m_hWnd);
    // The button is the tooltip's parent in the object, but Windows replaces a child window given
    // as owner by its top-level window, hence the form.
    EXPECT_EQ(::GetWindow(hTip, GW_OWNER), m_form.m_hWnd);
}

TEST_F(TooltipTest, ToolIsTheButtonsWholeClientArea)
{
    HWND hTip = m_button.m_Tooltip.m_hWnd;
    ASSERT_EQ(::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0), 1);
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ASSERT_TRUE(::SendMessageW(hTip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_EQ(ti.hwnd, m_button.m_hWnd);
    EXPECT_EQ(ti.uId, kCopyId);
    // With this flag the control watches the button's mouse messages itself, so nobody has to
    // relay them.
    EXPECT_TRUE(ti.uFlags & TTF_SUBCLASS);
    RECT rc;
    ::GetClientRect(m_button, &rc);
    EXPECT_TRUE(::EqualRect(&ti.rect, &rc));
}

TEST_F(TooltipTest, TipShowsTheCurrentLanguagesTextOfTheButtonId)
{
    HWND hTip = m_button.m_Tooltip.m_hWnd;
    EXPECT_EQ(ToolText(hTip, m_button, kCopyId), L"Copy");
    {
        GermanLang de("[String]\r\nCopy=Kopieren\r\n");
        EXPECT_EQ(ToolText(hTip, m_button, kCopyId), L"Kopieren");
    }
    EXPECT_EQ(ToolText(hTip, m_button, kCopyId), L"Copy");
}

TEST_F(TooltipTest, ToolWithoutMappedTextShowsNothing)
{
    CVyPushButton p;
    ASSERT_NE(p.Create(m_form, 10, 50, 0, L"Plain"), nullptr);
    // The id is set before AddTool, which registers the tool under it. No record maps 555 to a
    // text, and the caption Plain must not step in.
    p.SetID(555);
    CVyTooltip tip;
    TOOLTIP_CREATE tc;
    tc.hParent = p;
    ASSERT_NE(tip.Create(&tc), nullptr);
    ASSERT_TRUE(tip.AddTool());
    EXPECT_EQ(ToolText(tip, p, 555), L"");
}

TEST_F(TooltipTest, AddISMapsToolIdsToTextIds)
{
    CVyTooltip& tip = m_button.m_Tooltip;
    tip.AddIS(5, kCopyId);
    tip.AddIS(kOkId, 0);        // text id 0: the tool's own id
    tip.AddIS(6, kOkId);
    tip.AddIS(6, kCancelId);    // the first record of a tool wins
    // Tool 7 has no record, so its buffer must come back untouched.
    struct Row { UINT tool; const wchar_t* text; } rows[] = {
        {5, L"Copy"}, {kOkId, L"OK"}, {6, L"OK"}, {7, L"unchanged"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AskTip(tip, tip, row.tool), row.text) << "tool " << row.tool;
}

TEST_F(TooltipTest, RequestOfIdZeroFromAnUnrelatedWindowIsIgnored)
{
    CVyTooltip& tip = m_button.m_Tooltip;
    tip.AddIS(0, kCopyId);
    // Id 0 alone says little about who asks, so the sender decides as well: the tooltip and its
    // button get the recorded text, the unrelated window does not.
    EXPECT_EQ(AskTip(tip, m_owner, 0), L"unchanged");
    EXPECT_EQ(AskTip(tip, tip, 0), L"Copy");
    EXPECT_EQ(AskTip(tip, m_button, 0), L"Copy");
}

TEST_F(TooltipTest, RequestThroughTheButtonIsReflectedToTheTooltip)
{
    NMTTDISPINFOW di = {};
    di.hdr.hwndFrom = m_button.m_Tooltip;
    di.hdr.idFrom = kCopyId;
    di.hdr.code = TTN_GETDISPINFOW;
    di.lpszText = di.szText;
    // The button passes the message on to the tooltip object, and the answer comes back in the
    // same structure because only its address travels.
    m_button.SendMessageW(WM_NOTIFY, kCopyId, reinterpret_cast<LPARAM>(&di));
    EXPECT_STREQ(di.lpszText, L"Copy");
}

TEST_F(TooltipTest, CallersToolDescriptionIsRefused)
{
    CVyTooltip& tip = m_button.m_Tooltip;
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = m_form;
    ti.lpszText = const_cast<wchar_t*>(L"mine");
    EXPECT_EQ(tip.AddTool(&ti), 0);
    // The count is still the button's own tool, so the refused description has left no trace.
    EXPECT_EQ(tip.SendMessageW(TTM_GETTOOLCOUNT, 0, 0), 1);
    tip.RelayEvent();   // a message to the tool window with nothing else set
}

TEST_F(TooltipTest, CreateLeavesTheDescriptorAsItMadeIt)
{
    CVyTooltip tip;
    TOOLTIP_CREATE tc;
    tc.hParent = m_button;
    ASSERT_NE(tip.Create(&tc), nullptr);
    EXPECT_STREQ(tc.lpszClassName, L"vy_wc_tooltips");
    EXPECT_EQ(tc.nCmdShow, SW_HIDE);
    EXPECT_EQ(tc.hParent, m_button.m_hWnd);
}

TEST_F(TooltipTest, CopyHasAnIdMapOfItsOwn)
{
    CVyTooltip& tip = m_button.m_Tooltip;
    tip.AddIS(9, kOkId);
    CVyTooltip copy(tip);
    EXPECT_EQ(copy.m_IdMap.Count(), tip.m_IdMap.Count());
    // If both objects shared one list, emptying it here would leave tool 9 without a text in the
    // original.
    copy.m_IdMap.RemoveAll();
    EXPECT_EQ(AskTip(tip, tip, 9), L"OK");
    copy.m_hWnd = nullptr;      // the copy is not bound: keep its destructor away from the map
}

TEST_F(TooltipTest, ButtonMadeAgainReplacesItsTooltip)
{
    HWND hOldTip = m_button.m_Tooltip.m_hWnd;
    m_button.Destroy();
    EXPECT_FALSE(::IsWindow(hOldTip));  // owned by the form, yet it goes with its button
    ASSERT_NE(m_button.Create(m_form, 10, 10, kLibIconId, kCopyId), nullptr);
    EXPECT_NE(m_button.m_Tooltip.m_hWnd, nullptr);
    // The new handle has to lead to the same member object, or its requests would go unanswered.
    EXPECT_EQ(CVyWnd::FromHandle(m_button.m_Tooltip.m_hWnd), &m_button.m_Tooltip);
    EXPECT_EQ(ToolText(m_button.m_Tooltip, m_button, kCopyId), L"Copy");
    EXPECT_EQ(m_button.m_Tooltip.m_IdMap.Count(), 1);    // its id is mapped once, not once a make
}

}
