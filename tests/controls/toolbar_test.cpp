// Toolbar: creation and image sizes, buttons as the tooltip's tools, tips and labels in the current
// language, separators, states, and clicks through the mouse.
#include "support/mousetest.h"
#include "ctltest.h"
#include "controls/toolbar.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vytest::ClassOf;
using vytest::GermanLang;
using vytest::RecordingForm;
using vytest::ToolText;

// Drives a real toolbar window through its public calls and through window messages, then compares
// what the common control and the wrapper object report. One hidden owner and one form serve the
// whole suite, while each test has a toolbar object of its own. Make creates and builds that
// toolbar; buttons come after it, since they need the window and its image list. Commands from
// clicks end up in the form's m_ids, which SetUp empties, and tips are asked for at the toolbar's
// own tooltip.
const UINT kCopyId = VYID_COPY;        // "Copy"
const UINT kCutId = VYID_CUT;          // "Cut"
const UINT kPasteId = VYID_PASTE;      // "Paste"
const UINT kIcon16 = VYID_ICON_SMALL;  // the library's own icons
const UINT kIcon24 = VYID_ICON_LARGE;

// TB_GETBUTTONTEXTW takes the command id, not the index, and copies without a length limit, so the
// buffer must hold the longest label: 100 characters leave room for the 79 of the long label test
// and the null.
std::wstring ButtonText(CVyToolbar& tb, UINT uCmdId)
{
    wchar_t text[100] = L"";
    tb.SendMessageW(TB_GETBUTTONTEXTW, uCmdId, reinterpret_cast<LPARAM>(text));
    return text;
}

class ToolbarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The owner has to exist first, because ShowFormAt gets it together with the form.
        owner = new vytest::HiddenParent;
        form = new RecordingForm;
        vytest::ShowFormAt(*form, *owner, 60, 60, 400, 200);
    }

    static void TearDownTestSuite()
    {
        ::DestroyWindow(*form);
        // The window is gone before its object is deleted, so messages sent during destruction
        // still find a live object.
        delete form;
        delete owner;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // missing form.
        ASSERT_TRUE(form->m_hWnd);
        form->m_ids.clear();
    }

    void TearDown() override
    {
        // Destroying the toolbar can take its tooltip along and clear that handle too, so the
        // tooltip is looked at second and destroyed only if it is still there. With no window at
        // all, both steps do nothing.
        if (m_tb.m_hWnd)
            m_tb.Destroy();
        if (m_tb.m_Tooltip.m_hWnd)
            m_tb.m_Tooltip.Destroy();
    }

    HWND Make(BOOL bShowText = FALSE, int nIconSize = 16)
    {
        // A new descriptor is filled for each call because Create resets its common part, hParent
        // included.
        TOOLBAR_CREATE tc;
        tc.hParent = *form;
        tc.nIconSize = nIconSize;
        tc.bShowText = bShowText;
        HWND h = m_tb.Create(&tc);
        if (h)
            m_tb.Build();
        return h;
    }

    // Gives the centre of a button in the form's client coordinates, as the mouse helpers are
    // called with the form. TB_GETITEMRECT takes the zero-based index and answers in the toolbar's
    // client area, so both corners (2 points) are mapped. A button from 0 to 24 across has its
    // centre at 12 before that shift.
    POINT ButtonCentre(int index)
    {
        RECT rc = {};
        m_tb.SendMessageW(TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
        ::MapWindowPoints(m_tb, *form, reinterpret_cast<POINT*>(&rc), 2);
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        return pt;
    }

    static vytest::HiddenParent* owner;
    static RecordingForm* form;
    CVyToolbar m_tb;
};

vytest::HiddenParent* ToolbarTest::owner = nullptr;
RecordingForm* ToolbarTest::form = nullptr;

TEST_F(ToolbarTest, ToolbarIsAFlatSuperclassThatKeepsItsOwnFields)
{
    TOOLBAR_CREATE tc;
    tc.hParent = *form;
    tc.nIconSize = 24;
    tc.bShowText = TRUE;
    ASSERT_NE(m_tb.Create(&tc), nullptr);
    EXPECT_EQ(ClassOf(m_tb), L"vy_wc_toolbar");
    EXPECT_TRUE(::GetWindowLongW(m_tb, GWL_STYLE) & TBSTYLE_FLAT);
    EXPECT_EQ(tc.hParent, nullptr);         // the common part is reset, the toolbar's fields kept
    EXPECT_EQ(tc.nIconSize, 24);
    EXPECT_EQ(m_tb.m_Desc.hParent, nullptr);
    EXPECT_EQ(m_tb.m_Desc.nIconSize, 24);
    // No cxImage was given, so Create has filled it in from nIconSize before keeping the
    // descriptor.
    EXPECT_EQ(m_tb.m_Desc.cxImage, 24);
    EXPECT_EQ(m_tb.m_Desc.bShowText, TRUE);
}

// Without a window both calls must return early: no tooltip, no image list and no id record may be
// left for a later Create to trip over.
TEST_F(ToolbarTest, ToolbarNotCreatedBuildsAndAddsNothing)
{
    m_tb.Build();
    m_tb.AddButton(kIcon16, kCopyId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    EXPECT_EQ(m_tb.m_Tooltip.m_hWnd, nullptr);
    EXPECT_EQ(m_tb.m_il.m_hIL, nullptr);
    EXPECT_EQ(m_tb.m_Tooltip.m_IdMap.Count(), 0);
    EXPECT_EQ(m_tb.GetState(kCopyId), 0);
}

// A given size counts only as a pair. With icon size 16, 20 by 0 falls back to 16 by 16, while 20
// by 18 is taken as it stands.
TEST_F(ToolbarTest, ImageSizesTakeTheIconSizeUnlessBothAreGiven)
{
    struct Row { int nIconSize; int cx; int cy; int cxWant; int cyWant; } rows[] = {
        {24, 0, 0, 24, 24},
        {16, 20, 0, 16, 16},
        {16, 0, 18, 16, 16},
        {16, 20, 18, 20, 18},
    };
    for (const Row& row : rows) {
        TOOLBAR_CREATE tc;
        tc.hParent = *form;
        tc.nIconSize = row.nIconSize;
        tc.cxImage = row.cx;
        tc.cyImage = row.cy;
        ASSERT_NE(m_tb.Create(&tc), nullptr);
        m_tb.Build();
        int cx = 0, cy = 0;
        m_tb.m_il.GetIconSize(&cx, &cy);
        EXPECT_EQ(cx, row.cxWant) << row.nIconSize << " " << row.cx << " " << row.cy;
        EXPECT_EQ(cy, row.cyWant) << row.nIconSize << " " << row.cx << " " << row.cy;
        EXPECT_EQ(reinterpret_cast<HIMAGELIST>(m_tb.SendMessageW(TB_GETIMAGELIST, 0, 0)), m_tb.m_il.m_hIL);
        m_tb.m_il.DestroyIL();
        // gtest would run this only once, after the loop; each row needs the windows gone before
        // m_tb is created again.
        TearDown();
    }
}

TEST_F(ToolbarTest, ButtonsAreTheTooltipsOnlyToolsAndTipsFollowTheLanguage)
{
    ASSERT_NE(Make(), nullptr);
    HWND hTip = m_tb.m_Tooltip.m_hWnd;
    ASSERT_NE(hTip, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(m_tb.SendMessageW(TB_GETTOOLTIPS, 0, 0)), hTip);
    m_tb.AddButton(kIcon16, kCopyId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    // In this longer overload the fourth argument is the tip's text id and the fifth the label's.
    // The button keeps the command kCutId while its tip reads Paste.
    m_tb.AddButton(0, kIcon24, kCutId, kPasteId, 0, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    EXPECT_EQ(m_tb.m_il.GetCount(), 2);

    // Exactly 2 means that the toolbar window as a whole is not registered as a third tool.
    ASSERT_EQ(::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0), 2);
    for (UINT i = 0; i < 2; ++i) {
        TOOLINFOW ti = {};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ASSERT_TRUE(::SendMessageW(hTip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&ti)));
        EXPECT_EQ(ti.hwnd, m_tb.m_hWnd);
        EXPECT_EQ(ti.uId, i == 0 ? kCopyId : kCutId);
    }
    EXPECT_EQ(ToolText(hTip, m_tb, kCopyId), L"Copy");
    EXPECT_EQ(ToolText(hTip, m_tb, kCutId), L"Paste");    // its own tip text id
    {
        // The button was added before the language changed, so the new tip shows that the text is
        // looked up at each request and not stored.
        GermanLang de("[String]\r\nCopy=Kopieren\r\n");
        EXPECT_EQ(ToolText(hTip, m_tb, kCopyId), L"Kopieren");
    }
}

TEST_F(ToolbarTest, ToolbarMadeAgainLeavesNoFormerTooltipBound)
{
    ASSERT_NE(Make(), nullptr);
    HWND hFormerTip = m_tb.m_Tooltip.m_hWnd;
    m_tb.Destroy();                         // the toolbar takes the tooltip it was given along
    EXPECT_FALSE(::IsWindow(hFormerTip));
    EXPECT_EQ(m_tb.m_Tooltip.m_hWnd, nullptr);
    ASSERT_NE(Make(), nullptr);
    // If the old handle still led to an object, a later window given the same handle value could
    // be taken for it.
    EXPECT_EQ(CVyWnd::FromHandle(hFormerTip), nullptr);
    m_tb.AddButton(kIcon16, kCopyId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    EXPECT_EQ(ToolText(m_tb.m_Tooltip.m_hWnd, m_tb, kCopyId), L"Copy");
}

TEST_F(ToolbarTest, HoveringAButtonShowsItsTip)
{
    ASSERT_NE(Make(), nullptr);
    m_tb.AddButton(kIcon16, kCutId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    m_tb.AddButton(kIcon16, kCopyId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    HWND hTip = m_tb.m_Tooltip.m_hWnd;
    ::SendMessageW(hTip, TTM_SETDELAYTIME, TTDT_INITIAL, 1);
    POINT pt = ButtonCentre(1);
    // Two positions one pixel apart make the second move a real change inside the same button. The
    // tip then appears by timer, which needs the message pump below.
    vytest::MouseMove(*form, pt.x, pt.y + 1);
    vytest::MouseMove(*form, pt.x, pt.y);
    ASSERT_TRUE(vytest::PumpUntil([&] { return ::IsWindowVisible(hTip) != 0; }));
    wchar_t text[80] = L"";
    ::GetWindowTextW(hTip, text, ARRAYSIZE(text));
    EXPECT_STREQ(text, L"Copy");
    // The form is shared, so the pointer is moved off the buttons before the next test.
    vytest::MouseMove(*form, 390, 190);
}

TEST_F(ToolbarTest, SeparatorRecordsToolIdMinusOneAndTakesNoImage)
{
    ASSERT_NE(Make(), nullptr);
    m_tb.AddButton(kIcon16, kCopyId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    m_tb.AddSeparator();
    EXPECT_EQ(m_tb.m_il.GetCount(), 1);
    EXPECT_EQ(m_tb.SendMessageW(TB_BUTTONCOUNT, 0, 0), 2);
    TBBUTTON b = {};
    ASSERT_TRUE(m_tb.SendMessageW(TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&b)));
    EXPECT_TRUE(b.fsStyle & TBSTYLE_SEP);
    // The separator gets a record like a button does, here the last one. Its id of -1 is
    // 0xFFFFFFFF unsigned, which matches no command used here.
    EXPECT_EQ(m_tb.m_Tooltip.m_IdMap.Count(), 2);
    m_tb.m_Tooltip.m_IdMap.GoTail();
    const TOOLTIP_IS* pis = static_cast<const TOOLTIP_IS*>(m_tb.m_Tooltip.m_IdMap.Get());
    ASSERT_NE(pis, nullptr);
    EXPECT_EQ(pis->uToolId, static_cast<UINT>(-1));
}

TEST_F(ToolbarTest, LabelsOfLibraryTextsComeOutWholeAndInTheCurrentLanguage)
{
    ASSERT_NE(Make(TRUE), nullptr);
    m_tb.AddButton(kIcon16, kCopyId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    m_tb.AddButton(0, kIcon16, kCutId, 0, kPasteId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    {
        // C3 BC is the UTF-8 form of U+00FC; the escape ends by itself at g, which is no
        // hexadecimal digit.
        GermanLang de("[String]\r\nPaste=Einf\xC3\xBCgen\r\n");
        m_tb.AddButton(kIcon16, kPasteId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    }
    m_tb.AddButton(kIcon16, 12345, TBSTATE_ENABLED, TBSTYLE_BUTTON);  // no such text
    EXPECT_EQ(ButtonText(m_tb, kCopyId), L"Copy");
    EXPECT_EQ(ButtonText(m_tb, kCutId), L"Paste");
    // Unlike a tip, a label is fetched once, when the button is added: this one stays German
    // although the language has already been switched back.
    EXPECT_EQ(ButtonText(m_tb, kPasteId), L"Einf\u00FCgen");
    EXPECT_EQ(ButtonText(m_tb, 12345), L"");
    EXPECT_EQ(m_tb.m_Tooltip.m_IdMap.Count(), 0);  // labels instead of the library's tips
}

TEST_F(ToolbarTest, LongLabelIsCutAt79Characters)
{
    ASSERT_NE(Make(TRUE), nullptr);
    // Only Cut is translated, 120 characters long, so 41 are dropped; Copy falls back to the
    // library's text.
    const std::string lines = "[String]\r\nCut=" + std::string(120, 'x') + "\r\n";
    GermanLang de(lines.c_str());
    m_tb.AddButton(kIcon16, kCutId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    m_tb.AddButton(kIcon16, kCopyId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    EXPECT_EQ(ButtonText(m_tb, kCutId), std::wstring(79, L'x'));
    EXPECT_EQ(ButtonText(m_tb, kCopyId), L"Copy");    // the next label stays a string of its own
}

TEST_F(ToolbarTest, StatesByCommandIdAndNoneForAnUnknownCommand)
{
    ASSERT_NE(Make(), nullptr);
    m_tb.AddButton(kIcon16, kCopyId, TBSTATE_ENABLED, TBSTYLE_CHECK);
    EXPECT_FALSE(m_tb.IsChecked(kCopyId));
    EXPECT_TRUE(m_tb.CheckButton(kCopyId));
    EXPECT_TRUE(m_tb.IsChecked(kCopyId));
    // GetState gives the whole set of bits, here 4 | 1 = 5.
    EXPECT_EQ(m_tb.GetState(kCopyId), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_TRUE(m_tb.UnCheckButton(kCopyId));
    EXPECT_FALSE(m_tb.IsChecked(kCopyId));

    EXPECT_TRUE(m_tb.DisableButton(kCopyId));
    // Disabling replaces the state as a whole instead of clearing one bit, so the enabled bit is
    // gone and the indeterminate one is all that is left.
    EXPECT_EQ(m_tb.GetState(kCopyId), TBSTATE_INDETERMINATE);
    EXPECT_FALSE(m_tb.IsChecked(kCopyId));
    EXPECT_TRUE(m_tb.EnableButton(kCopyId));
    EXPECT_EQ(m_tb.GetState(kCopyId), TBSTATE_ENABLED);

    // The control answers TB_GETSTATE with -1 for an unknown id, which has every bit set. The
    // result must be 0 instead, or IsChecked(999) would find the checked bit.
    EXPECT_EQ(m_tb.GetState(999), 0);
    EXPECT_FALSE(m_tb.IsChecked(999));
    EXPECT_EQ(m_tb.GetBtnW(), LOWORD(m_tb.SendMessageW(TB_GETBUTTONSIZE, 0, 0)));
    EXPECT_GT(m_tb.GetBtnW(), 16u);
}

TEST_F(ToolbarTest, ClickReachesTheFormOnceAndADisabledButtonIgnoresIt)
{
    ASSERT_NE(Make(), nullptr);
    m_tb.AddButton(kIcon16, kCopyId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    m_tb.AddButton(kIcon16, kCutId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    m_tb.DisableButton(kCutId);
    for (int index : {0, 1}) {
        POINT pt = ButtonCentre(index);
        vytest::MouseMove(*form, pt.x, pt.y);
        vytest::MouseDown(*form, pt.x, pt.y);
        vytest::MouseUp(*form, pt.x, pt.y);
    }
    // The whole list is compared, so a command delivered twice fails the test just as one from the
    // disabled button does.
    EXPECT_EQ(form->m_ids, (std::vector<UINT>{kCopyId}));
}

TEST_F(ToolbarTest, OnSizeFitsTheToolbarToItsParentsWidth)
{
    ASSERT_NE(Make(), nullptr);
    m_tb.AddButton(kIcon16, kCopyId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    ::SetWindowPos(*form, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_tb.OnSize(SIZE_RESTORED, MAKELPARAM(form->IW(), form->IH()));
    EXPECT_EQ(m_tb.OW(), form->IW());
    ::SetWindowPos(*form, nullptr, 0, 0, 400, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The form is back at the 400 by 200 that the suite starts with, and the toolbar has to grow
    // as well as shrink.
    m_tb.OnSize(SIZE_RESTORED, MAKELPARAM(form->IW(), form->IH()));
    EXPECT_EQ(m_tb.OW(), form->IW());
}

// A host that makes its toolbar again and again with one object: each round leaves nothing behind.
TEST_F(ToolbarTest, MadeAgainAndAgainItLeavesNoGdiObjectsOrTipRecords)
{
    DWORD nAfterFirst = 0;
    for (int round = 0; round < 12; ++round) {
        ASSERT_NE(Make(), nullptr);
        m_tb.AddButton(kIcon16, kCopyId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
        m_tb.AddButton(kIcon16, kCutId, TBSTATE_ENABLED, TBSTYLE_BUTTON);
        // Records of the former round's buttons must be gone; if they stayed, round 1 would count
        // 4.
        EXPECT_EQ(m_tb.m_Tooltip.m_IdMap.Count(), 2) << round;
        m_tb.Destroy();
        // The baseline is taken after the second pass, so objects made once and kept do not count.
        // Ten more rounds follow, and one object lost in each would show as 10 too many.
        if (round == 1)
            nAfterFirst = vytest::GdiObjectCount();
    }
    EXPECT_EQ(vytest::GdiObjectCount(), nAfterFirst);
}

}
