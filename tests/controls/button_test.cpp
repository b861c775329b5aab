// The button family: styles, auto-sizing in the parent's font, states, icons and click routing.
#include "controls/ctltest.h"
#include "controls/button.h"
#include "window/dpi.h"

#include <gtest/gtest.h>

namespace {

using vytest::ClassOf;
using vytest::FontMeasure;
using vytest::MeasureIn;
using vytest::HiddenDesc;
using vytest::RecordingForm;
using vytest::TextOf;

using vytest::IsIcon;
using vytest::kCopyId;
using vytest::kLibIconId;

// Makes each kind of button on a hidden form and reads the result back from the real window:
// class, style bits, text, size, image and state. Expected sizes are not fixed pixels but are
// measured in the form's own font and scaled to its DPI, so the tests hold on any display setting.
// Clicks are sent straight to the buttons, and the recording form keeps the command ids that
// arrive. The last tests follow icon handles, tooltip windows and GDI counts past the end of a
// window to settle who frees what.
HICON ImageOf(CVyWnd& button)
{
    return reinterpret_cast<HICON>(button.SendMessageW(BM_GETIMAGE, IMAGE_ICON, 0));
}

// The type is a number within the style, not a set of flags, so it must be masked and compared
// whole. BS_AUTOCHECKBOX is 3, which holds the bits of both 1 (BS_DEFPUSHBUTTON) and 2
// (BS_CHECKBOX), so testing single bits would match the wrong types.
DWORD ButtonType(HWND hWnd)
{
    return static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)) & BS_TYPEMASK;
}

// The whole style word, for flags of one bit such as BS_NOTIFY or WS_CHILD that can be tested with
// &.
DWORD Style(HWND hWnd)
{
    return static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE));
}

class ButtonTest : public vytest::HiddenFormTest<RecordingForm> {
protected:
    // Only the parent and the icon size are filled in, so the outcome depends on the size alone. A
    // size of 0 leaves the choice to the control. The descriptor is a local, so each call starts
    // from default values.
    HWND MakeIconButton(CVyIconButton& ib, int cxIcon, int cyIcon)
    {
        ICONBUTTON_CREATE ic;
        ic.hParent = m_form;
        ic.cxIcon = cxIcon;
        ic.cyIcon = cyIcon;
        return ib.Create(&ic);
    }
};

TEST_F(ButtonTest, ButtonIsANotifyingSuperclassOfTheSystemButton)
{
    CVyButton b;
    // In this form the parent comes last, after position, width and text; the derived classes' own
    // forms take it first.
    HWND h = b.Create(5, 6, 70, L"Plain", m_form);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ClassOf(h), L"vy_wc_button");
    // Without BS_NOTIFY a system button does not send its focus notifications, which the click
    // test further down counts on.
    EXPECT_TRUE(Style(h) & BS_NOTIFY);
    EXPECT_TRUE(Style(h) & WS_CHILD);
    EXPECT_TRUE(Style(h) & WS_VISIBLE);
    EXPECT_EQ(b.OL(), 5);
    EXPECT_EQ(b.OT(), 6);
    EXPECT_EQ(b.OW(), 70);
    EXPECT_EQ(b.OH(), 0);   // a plain button computes no height
    EXPECT_EQ(TextOf(h), L"Plain");
}

TEST_F(ButtonTest, CheckBoxWithoutTextIsABareBox)
{
    CVyCheckBox c;
    ASSERT_NE(c.Create(m_form, 10, 10, nullptr, 0), nullptr);
    // With no text the box is a square, 13 by 13 at 96 DPI and 26 by 26 at 192.
    EXPECT_EQ(c.OW(), vy_ScaleForWindow(m_form, 13));
    EXPECT_EQ(c.OH(), vy_ScaleForWindow(m_form, 13));
    EXPECT_EQ(ButtonType(c), static_cast<DWORD>(BS_AUTOCHECKBOX));
}

TEST_F(ButtonTest, CheckBoxIsSizedFromItsTextInTheParentFont)
{
    const wchar_t text[] = L"Remember the folder";
    CVyCheckBox c;
    ASSERT_NE(c.Create(m_form, 10, 10, text, 0), nullptr);
    FontMeasure m = MeasureIn(m_form, text);
    // Twice the text's height is added to its width for the box and the gaps. A text of 110 by 15
    // gives 110 + 2 * 15 = 140.
    EXPECT_EQ(c.OW(), m.text.cx + 2 * m.text.cy);
    EXPECT_EQ(c.OH(), m.line + vy_ScaleForWindow(m_form, 4));
}

TEST_F(ButtonTest, RadioButtonIsAutomaticOnlyWhenNoStyleIsGiven)
{
    // Only a style of exactly 0 selects the automatic type. Any other value is taken as it stands,
    // so WS_GROUP alone has no type bits and yields type 0, which is BS_PUSHBUTTON: a caller who
    // adds a flag must name the button type as well.
    struct Row { DWORD style; DWORD type; } rows[] = {
        {0, BS_AUTORADIOBUTTON},
        {WS_GROUP, BS_PUSHBUTTON},
        {BS_RADIOBUTTON, BS_RADIOBUTTON},
    };
    for (const Row& row : rows) {
        CVyRadioButton r;
        ASSERT_NE(r.Create(m_form, 10, 40, L"Choice", row.style), nullptr);
        EXPECT_EQ(ButtonType(r), row.type) << "style " << row.style;
        r.Destroy();
    }
}

TEST_F(ButtonTest, RadioButtonIsSizedFromTextAndFontHeight)
{
    const wchar_t text[] = L"Shuffle";
    CVyRadioButton r;
    ASSERT_NE(r.Create(m_form, 10, 40, text, 0), nullptr);
    FontMeasure m = MeasureIn(m_form, text);
    // The same pattern as the check box, but built on the font's height and not on the measured
    // text's, so the two rules can't be swapped.
    EXPECT_EQ(r.OW(), m.text.cx + 2 * m.height);
    EXPECT_EQ(r.OH(), m.height + vy_ScaleForWindow(m_form, 4));
}

TEST_F(ButtonTest, PushButtonWithoutSizeIs60WideAndFontHeightPlus6High)
{
    CVyPushButton p;
    // Width 0 asks for the default.
    ASSERT_NE(p.Create(m_form, 10, 70, 0, L"Go"), nullptr);
    // 60 and 6 at 96 DPI: the library's own figures follow the parent's DPI.
    EXPECT_EQ(p.OW(), vy_ScaleForWindow(m_form, 60));
    EXPECT_EQ(p.OH(), MeasureIn(m_form, L"Go").height + vy_ScaleForWindow(m_form, 6));
    EXPECT_EQ(ButtonType(p), static_cast<DWORD>(BS_PUSHBUTTON));

    // A width the caller gives is in real pixels and is not scaled, unlike the default above.
    CVyPushButton wide;
    ASSERT_NE(wide.Create(m_form, 10, 100, 130, L"Wide"), nullptr);
    EXPECT_EQ(wide.OW(), 130);
}

TEST_F(ButtonTest, DescriptorSizesAreKept)
{
    // With both sizes set, the text no longer decides the size, and 90 by 31 comes back unscaled.
    CHECKBOX_CREATE cc;
    cc.hParent = m_form;
    cc.cx = 90;
    cc.cy = 31;
    cc.lpszText = L"Sized";
    CVyCheckBox c;
    ASSERT_NE(c.Create(&cc), nullptr);
    EXPECT_EQ(c.OW(), 90);
    EXPECT_EQ(c.OH(), 31);
}

TEST_F(ButtonTest, GroupBoxKeepsItsFrameAndCaption)
{
    CVyGroupBox g;
    ASSERT_NE(g.Create(m_form, 5, 5, 200, 120, L"Playback"), nullptr);
    EXPECT_EQ(ButtonType(g), static_cast<DWORD>(BS_GROUPBOX));
    EXPECT_EQ(g.OW(), 200);
    EXPECT_EQ(g.OH(), 120);
    EXPECT_EQ(TextOf(g), L"Playback");
}

TEST_F(ButtonTest, TextIdOverloadsShowTheCurrentLanguagesText)
{
    CVyPushButton p;
    CVyRadioButton r;
    CVyGroupBox g;
    ASSERT_NE(p.Create(m_form, 0, 0, 0, kCopyId), nullptr);
    ASSERT_NE(r.Create(m_form, 0, 30, kCopyId, 0), nullptr);
    ASSERT_NE(g.Create(m_form, 0, 60, 100, 50, kCopyId), nullptr);
    // The raw handles are listed because a braced list in a range loop needs one element type, and
    // the three controls are of different classes.
    for (HWND h : {p.m_hWnd, r.m_hWnd, g.m_hWnd})
        EXPECT_EQ(TextOf(h), L"Copy");
    // The width matches the looked-up word, so the id must be turned into its text before the size
    // is worked out.
    EXPECT_EQ(r.OW(), MeasureIn(m_form, L"Copy").text.cx + 2 * MeasureIn(m_form, L"Copy").height);
}

TEST_F(ButtonTest, BasePositionalFormRunsTheDerivedCreate)
{
    CVyCheckBox c;
    // Called through the base reference, the positional form must still end in the check box's
    // creation. The automatic type and a computed height show it, since a plain button computes no
    // height.
    CVyButton& asButton = c;
    ASSERT_NE(asButton.Create(10, 10, 0, L"Via base", m_form), nullptr);
    EXPECT_EQ(ButtonType(c), static_cast<DWORD>(BS_AUTOCHECKBOX));
    EXPECT_EQ(c.OH(), MeasureIn(m_form, L"Via base").line + vy_ScaleForWindow(m_form, 4));
}

TEST_F(ButtonTest, CheckAndUncheckDriveIsChecked)
{
    CVyCheckBox c;
    CVyRadioButton r;
    ASSERT_NE(c.Create(m_form, 0, 0, L"Box", 0), nullptr);
    ASSERT_NE(r.Create(m_form, 0, 30, L"Radio", 0), nullptr);
    EXPECT_FALSE(c.IsChecked());
    c.Check();
    r.Check();
    EXPECT_TRUE(c.IsChecked());
    EXPECT_TRUE(r.IsChecked());
    c.Uncheck();
    r.Uncheck();
    EXPECT_FALSE(c.IsChecked());
    EXPECT_FALSE(r.IsChecked());
}

TEST_F(ButtonTest, PressedFocusedPushButtonReportsPushed)
{
    CVyPushButton p;
    ASSERT_NE(p.Create(m_form, 0, 0, 0, L"Press"), nullptr);
    // Focus is given before the first reading, so all three readings are taken under the same
    // condition. BM_SETSTATE then changes the highlight alone, without a click.
    p.SetFocus();
    EXPECT_FALSE(p.IsPushed());
    p.SendMessageW(BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(p.IsPushed());
    p.SendMessageW(BM_SETSTATE, FALSE, 0);
    EXPECT_FALSE(p.IsPushed());
}

TEST_F(ButtonTest, ClicksReachTheParentsObjectAsCommands)
{
    PUSHBUTTON_CREATE pc;
    pc.hParent = m_form;
    // For a child window the menu field carries the control id. The step through UINT_PTR widens
    // the number to pointer size before the cast.
    pc.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(701));
    pc.lpszText = L"Click";
    CVyPushButton p;
    ASSERT_NE(p.Create(&pc), nullptr);
    CVyCheckBox c;
    ASSERT_NE(c.Create(m_form, 0, 40, L"Toggle", 0), nullptr);
    // The other way to give an id, after creation; the command must carry this one just as it
    // carries an id from the descriptor.
    c.SetID(702);

    p.SendMessageW(BM_CLICK, 0, 0);
    c.SendMessageW(BM_CLICK, 0, 0);
    // BM_CLICK is sent, not posted, so both commands have arrived by now and no message loop is
    // needed. Comparing the whole list also checks the order and that each click is recorded once.
    EXPECT_EQ(m_form.m_ids, (std::vector<UINT>{701, 702}));
    EXPECT_GT(m_form.m_nFocusNotes, 0);     // the buttons notify focus changes too
    EXPECT_TRUE(c.IsChecked());
}

TEST_F(ButtonTest, ClicksClimbToEveryAncestorObject)
{
    FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_form, WS_CHILD, 200, 100);
    RecordingForm inner;
    ASSERT_NE(inner.Create(&fc), nullptr);
    CVyPushButton p;
    ASSERT_NE(p.Create(inner, 0, 0, 0, L"Deep"), nullptr);
    p.SetID(703);
    p.SendMessageW(BM_CLICK, 0, 0);
    // The inner form seeing the command doesn't end its way up: the outer form gets the same id,
    // once.
    EXPECT_EQ(inner.m_ids, (std::vector<UINT>{703}));
    EXPECT_EQ(m_form.m_ids, (std::vector<UINT>{703}));
}

TEST_F(ButtonTest, DescriptorIsResetAfterCreateForTheNextControl)
{
    // An untouched descriptor supplies the expected defaults, so the test need not repeat them.
    const WND_CREATE fresh;
    ICONBUTTON_CREATE ic;
    ic.hParent = m_form;
    ic.x = 3;
    ic.y = 4;
    ic.cxIcon = 24;
    ic.cyIcon = 20;
    // Values other than the defaults, so that a missing reset would show below.
    ic.dwExStyle = WS_EX_CLIENTEDGE;
    ic.nCmdShow = SW_HIDE;
    CVyIconButton ib;
    ASSERT_NE(ib.Create(&ic), nullptr);

    EXPECT_EQ(ic.cbSize, fresh.cbSize);
    EXPECT_EQ(ic.lpfnWndProc, fresh.lpfnWndProc);
    EXPECT_EQ(ic.hCursor, fresh.hCursor);
    EXPECT_EQ(ic.nCmdShow, fresh.nCmdShow);
    // Create clears the parent too, so whoever reuses a descriptor must set it again before each
    // call and can't read the old values back from it.
    EXPECT_EQ(ic.hParent, nullptr);
    EXPECT_EQ(ic.lpszClassName, nullptr);
    EXPECT_EQ(ic.lpszSuperClass, nullptr);
    EXPECT_EQ(ic.x, 0);
    EXPECT_EQ(ic.cx, 0);
    EXPECT_EQ(ic.dwStyle, 0u);
    EXPECT_EQ(ic.dwExStyle, 0u);
    // Fields behind the common part keep their values.
    EXPECT_EQ(ic.cxIcon, 24);
    EXPECT_EQ(ic.cyIcon, 20);

    // The same descriptor makes the next control.
    ic.hParent = m_form;
    ic.lpszText = L"Again";
    CVyPushButton p;
    // An icon button's descriptor serves a push button as well.
    ASSERT_NE(p.Create(&ic), nullptr);
    EXPECT_EQ(TextOf(p), L"Again");
}

TEST_F(ButtonTest, IconButtonOfIconSizeZeroIs24By24)
{
    CVyIconButton ib;
    EXPECT_EQ(ib.m_cxIcon, 0);
    EXPECT_EQ(ib.m_cyIcon, 0);
    ASSERT_NE(MakeIconButton(ib, 0, 0), nullptr);
    // 16 and 8 at 96 DPI, scaled at any other.
    const int cxIcon = vy_ScaleForWindow(m_form, 16);
    EXPECT_EQ(ib.OW(), cxIcon + vy_ScaleForWindow(m_form, 8));
    EXPECT_EQ(ib.OH(), cxIcon + vy_ScaleForWindow(m_form, 8));
    // Create writes the size it settled on back into the members, replacing the zeros checked
    // above.
    EXPECT_EQ(ib.m_cxIcon, cxIcon);
    EXPECT_EQ(ib.m_cyIcon, cxIcon);
    EXPECT_TRUE(Style(ib) & BS_ICON);
}

TEST_F(ButtonTest, IconButtonTakesItsSizeFromTheDescriptorAndKeepsIt)
{
    CVyIconButton ib;
    ASSERT_NE(MakeIconButton(ib, 32, 24), nullptr);
    // The icon's size is the host's; the padding, 8 at 96 DPI, the library's.
    const int nPad = vy_ScaleForWindow(m_form, 8);
    // At 96 DPI that makes 40 by 32. The icon's 32 by 24 stay unscaled and only the padding
    // follows the DPI.
    EXPECT_EQ(ib.OW(), 32 + nPad);
    EXPECT_EQ(ib.OH(), 24 + nPad);
    ib.Destroy();

    // The positional form reuses the stored size.
    ASSERT_NE(ib.Create(m_form, 0, 0, kLibIconId, 0), nullptr);
    // This form has no parameter for the icon size, so the members must outlive Destroy for the
    // second window to match the first.
    EXPECT_EQ(ib.OW(), 32 + nPad);
    EXPECT_EQ(ib.OH(), 24 + nPad);
}

TEST_F(ButtonTest, IconButtonShowsTheIconOfTheGivenId)
{
    CVyIconButton ib;
    ASSERT_NE(ib.Create(m_form, 0, 0, kLibIconId, kCopyId), nullptr);
    EXPECT_EQ(ib.GetID(), kCopyId);
    EXPECT_NE(ib.SendMessageW(BM_GETIMAGE, IMAGE_ICON, 0), 0);

    EXPECT_EQ(ib.SetImage(12345), 1);   // no module has it: no image, still 1
    // A failed lookup also takes the former picture away, so the return value does not tell
    // whether an icon is shown.
    EXPECT_EQ(ib.SendMessageW(BM_GETIMAGE, IMAGE_ICON, 0), 0);
}

TEST_F(ButtonTest, IconButtonDestroysTheIconsItLoadedAndLeavesAHostsIcon)
{
    CVyIconButton ib;
    ASSERT_NE(ib.Create(m_form, 0, 0, kLibIconId, 0), nullptr);
    HICON hFirst = ImageOf(ib);
    ASSERT_TRUE(IsIcon(hFirst));
    ib.SetImage(kLibIconId);
    HICON hSecond = ImageOf(ib);
    // Replacing the image must free the earlier one, which nobody else holds a handle to.
    EXPECT_FALSE(IsIcon(hFirst));
    EXPECT_TRUE(IsIcon(hSecond));
    ib.Destroy();
    EXPECT_FALSE(IsIcon(hSecond));

    // LoadIconW returns a shared system icon that must not be destroyed. The copy belongs to the
    // test, which can free it at the end.
    HICON hHost = ::CopyIcon(::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION)));
    ASSERT_NE(ib.Create(m_form, 0, 0, kLibIconId, 0), nullptr);
    HICON hLoaded = ImageOf(ib);
    // BM_SETIMAGE returns the image it replaces, and with that handle the duty to destroy it
    // passes to the caller.
    EXPECT_EQ(reinterpret_cast<HICON>(ib.SendMessageW(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hHost))), hLoaded);
    ib.Destroy();
    EXPECT_TRUE(IsIcon(hHost));     // set by the host: the host's to destroy
    EXPECT_TRUE(IsIcon(hLoaded));   // handed to the host by BM_SETIMAGE
    ::DestroyIcon(hHost);
    ::DestroyIcon(hLoaded);
}

// The tooltip is owned by the form, not the button: it must still go with the button's window,
// and its font with it, also when the object is deleted only afterwards.
TEST_F(ButtonTest, IconButtonDeletedAfterItsWindowLeavesNoTooltipOrFontBehind)
{
    // The window goes first and the object after it, so the destructor runs with no window left.
    // The handle is kept only to tell whether creation worked.
    auto cycle = [this] {
        CVyIconButton* pButton = new CVyIconButton;
        HWND hWnd = pButton->Create(m_form, 0, 0, kLibIconId, kCopyId);
        ::DestroyWindow(hWnd);
        delete pButton;
        return hWnd != nullptr;
    };
    // One cycle runs before the counts are taken, so that what is set up once on first use is not
    // mistaken for a leak.
    ASSERT_TRUE(cycle());
    const int nTips = vytest::ThreadWindowsOfClass(L"vy_wc_tooltips");
    const DWORD dwGdi = vytest::GdiObjectCount();
    // A single font lost per cycle would add 200 objects, far beyond chance.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(cycle());
    EXPECT_EQ(vytest::ThreadWindowsOfClass(L"vy_wc_tooltips"), nTips);
    // Not an equality, because objects held from before may be released during the loop.
    EXPECT_LE(vytest::GdiObjectCount(), dwGdi);
    ::DestroyWindow(m_form);
    EXPECT_LE(vytest::GdiObjectCount(), dwGdi);
}

}
