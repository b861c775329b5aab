// The small common controls: classes and sizes in the parent's font, the progress bar's range and
// colour, the trackbar's click-to-position with mouse and keys, the status bar's failure, the tab
// control's notifications and the month calendar made by the host.
#include "support/mousetest.h"
#include "ctltest.h"
#include "controls/commonctl.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

using vytest::ClassOf;
using vytest::HiddenDesc;

// Drives the status bar, tab, header, progress bar, trackbar and month calendar wrappers with
// messages and simulated input. One visible form serves the whole suite; it hands its scroll
// messages to its trackbar member and counts notifications by sender and code. Because that form
// outlives each test, controls made on it must be destroyed by the test, and the shared trackbar
// is reset in between. Mouse tests place the cursor first, as the trackbar works out its position
// from it. The last test stands apart and checks which common controls library the process has
// loaded.
DWORD Style(HWND hWnd)
{
    return static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE));
}

// A shown form that passes its scroll messages to its trackbar, as a host does, and counts the
// notifications reaching it by sender and code.
class ControlsForm : public CVyForm {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Passed on whichever control sent it: lParam carries the sender's handle, and OnHScroll
        // has to ignore those that are not its own.
        if (msg == WM_HSCROLL)
            m_track.OnHScroll(static_cast<UINT>(wParam), lParam);
        if (msg == WM_NOTIFY) {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            ++m_notes[std::make_pair(pHdr->hwndFrom, pHdr->code)];
        }
        return CVyForm::WndProc(msg, wParam, lParam);
    }

    // Looking up a missing pair adds it with the value 0, so a notification that did not come
    // reads as 0. This is also why the method cannot be const.
    int Notes(HWND hFrom, UINT code) { return m_notes[std::make_pair(hFrom, code)]; }

    CVyTrackbar m_track;
    std::map<std::pair<HWND, UINT>, int> m_notes;
};

class CommonCtlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The owner comes first because the form's window is made with it as owner; teardown goes
        // the other way round.
        owner = new vytest::HiddenParent;
        form = new ControlsForm;
        vytest::ShowFormAt(*form, *owner, 80, 80, 400, 300);
    }

    static void TearDownTestSuite()
    {
        ::DestroyWindow(*form);
        // The window is destroyed before its object is deleted, since destruction still sends
        // messages that the object's WndProc handles.
        delete form;
        delete owner;
    }

    // A form that could not be made in the suite's set-up fails each test here, before its body
    // runs.
    void SetUp() override { ASSERT_TRUE(form->m_hWnd); }

    void TearDown() override
    {
        if (form->m_track.m_hWnd)
            form->m_track.Destroy();
        // A fresh object also resets remembered state: after a test that sets the range to 250,
        // m_nRangeMax would otherwise not be back at its initial 100.
        form->m_track = CVyTrackbar();
    }

    // The trackbar of the spec'd example: 220 wide, range 0 to 100, at 10, 100 of the form.
    HWND MakeTrack()
    {
        HWND h = form->m_track.Create(*form, 10, 100, 220, 30, 0);
        form->m_track.SetRange(0, 100, TRUE);
        return h;
    }

    // x counts from the trackbar's left edge; adding 10 turns it into a form coordinate. The
    // trackbar spans 100 to 130 vertically, so 115 is its middle. The move comes first so that the
    // cursor is already in place when the press is handled.
    void ClickTrack(int x)
    {
        const int y = 115;
        vytest::MouseMove(*form, 10 + x, y);
        vytest::MouseDown(*form, 10 + x, y);
        vytest::MouseUp(*form, 10 + x, y);
    }

    static vytest::HiddenParent* owner;
    static ControlsForm* form;
};

vytest::HiddenParent* CommonCtlTest::owner = nullptr;
ControlsForm* CommonCtlTest::form = nullptr;

TEST_F(CommonCtlTest, EachControlSuperclassesItsSystemClassUnderALibraryName)
{
    CVyStatusbar status;
    CVyTabCtrl tab;
    CVyHeader header;
    CVyProgressbar progress;
    CVyTrackbar track;
    // dwStyle holds what the wrapper itself must add to the style. The descriptor below asks for
    // none of it, not even WS_CHILD.
    struct Row { CVyWinControl* pCtl; const wchar_t* pszClass; DWORD dwStyle; } rows[] = {
        {&status, L"vy_wc_statusbar", 0},
        {&tab, L"vy_wc_tabcontrol", 0},
        {&header, L"vy_wc_header", 0},
        {&progress, L"vy_wc_progressbar", 0},
        {&track, L"vy_wc_trackbar", TBS_ENABLESELRANGE | TBS_FIXEDLENGTH},
    };
    for (const Row& row : rows) {
        WND_CREATE wc = HiddenDesc<WND_CREATE>(*form, 0, 100, 20);
        ASSERT_NE(row.pCtl->Create(&wc), nullptr) << row.pszClass;
        EXPECT_EQ(ClassOf(*row.pCtl), row.pszClass);
        // Comparing with the full mask requires every listed bit; a test for non-zero would pass
        // with just one of them.
        EXPECT_EQ(Style(*row.pCtl) & (WS_CHILD | row.dwStyle), WS_CHILD | row.dwStyle) << row.pszClass;
        // Create leaves the descriptor without its parent, so reusing one means setting hParent
        // again.
        EXPECT_EQ(wc.hParent, nullptr) << row.pszClass;
        row.pCtl->Destroy();
    }
}

TEST_F(CommonCtlTest, BarsAreAsHighAsTheParentsFontUnlessSized)
{
    // An empty text will do, because only the font's height is wanted.
    const int cyFont = vytest::MeasureIn(*form, L"").height;
    CVyProgressbar progress;
    CVyTrackbar track;
    ASSERT_NE(progress.Create(*form, 0, 0, 100, 0, 0), nullptr);
    ASSERT_NE(track.Create(*form, 0, 30, 100, 0, 0), nullptr);
    EXPECT_EQ(progress.OH(), cyFont);
    EXPECT_EQ(track.OH(), cyFont);
    // The thumb is 2 pixels shorter than the control is high, so a height of 32 below gives 30.
    // TBS_FIXEDLENGTH is the style that lets a trackbar's thumb length be set.
    EXPECT_EQ(track.SendMessageW(TBM_GETTHUMBLENGTH, 0, 0), cyFont - 2);

    CVyProgressbar sized;
    CVyTrackbar sizedTrack;
    ASSERT_NE(sized.Create(*form, 0, 60, 100, 25, 0), nullptr);
    ASSERT_NE(sizedTrack.Create(*form, 0, 90, 100, 32, 0), nullptr);
    EXPECT_EQ(sized.OH(), 25);
    EXPECT_EQ(sizedTrack.SendMessageW(TBM_GETTHUMBLENGTH, 0, 0), 30);
    for (CVyWnd* pWnd : {static_cast<CVyWnd*>(&progress), static_cast<CVyWnd*>(&track),
                         static_cast<CVyWnd*>(&sized), static_cast<CVyWnd*>(&sizedTrack)})
        pWnd->Destroy();
}

TEST_F(CommonCtlTest, ProgressRangeTakesTheLow16BitsAndColourReturnsTheFormer)
{
    CVyProgressbar progress;
    ASSERT_NE(progress.Create(*form, 0, 0, 100, 10, 0), nullptr);
    // Only the low words count: 0x10005 becomes 5 and 0x20064 becomes 0x64, which is 100.
    progress.SetRange(0x10005, 0x20064);
    PBRANGE range = {};
    progress.SendMessageW(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 5);
    EXPECT_EQ(range.iHigh, 100);
    progress.SetPos(42);
    EXPECT_EQ(progress.SendMessageW(PBM_GETPOS, 0, 0), 42);
    // No colour has been set yet, so the former one is CLR_DEFAULT; the next call gets back the
    // green set here.
    EXPECT_EQ(progress.SetBarColor(RGB(0, 128, 0)), CLR_DEFAULT);
    EXPECT_EQ(progress.SetBarColor(RGB(200, 0, 0)), RGB(0, 128, 0));
    progress.Destroy();
}

TEST_F(CommonCtlTest, TrackbarRangeIsRememberedAndPositionGoesBackTo0)
{
    CVyTrackbar& track = form->m_track;
    EXPECT_EQ(track.m_nRangeMax, 100);
    ASSERT_NE(track.Create(*form, 0, 0, 200, 20, 0), nullptr);
    // 30 would also fit the new range of 0 to 250, so the 0 found at the end comes from SetRange
    // itself and not from clipping.
    track.SetPos(30, TRUE);
    track.SetRange(0, 250, TRUE);
    // The object keeps its own copy of the maximum, and it must agree with the one the control
    // reports.
    EXPECT_EQ(track.m_nRangeMax, 250);
    EXPECT_EQ(track.SendMessageW(TBM_GETRANGEMAX, 0, 0), 250);
    EXPECT_EQ(track.SendMessageW(TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(track.GetPos(), 0u);
}

TEST_F(CommonCtlTest, TrackbarClickMovesTheThumbToTheClickedPlace)
{
    ASSERT_NE(MakeTrack(), nullptr);
    // The thumb's travel leaves 10 pixels at each end, so the position is 100 * (x - 10) / 200,
    // rounded down and kept within the range. 60 gives 25, 11 gives 0.5 and so 0, 209 gives 99.5
    // and so 99, while 5 and 215 fall outside the travel and give 0 and 100.
    struct Row { int x; UINT pos; } rows[] = {{110, 50}, {5, 0}, {215, 100}, {60, 25}, {11, 0}, {209, 99}};
    for (const Row& row : rows) {
        ClickTrack(row.x);
        EXPECT_EQ(form->m_track.GetPos(), row.pos) << row.x;
    }
}

TEST_F(CommonCtlTest, DraggedThumbFollowsTheCursor)
{
    ASSERT_NE(MakeTrack(), nullptr);
    vytest::MouseMove(*form, 120, 115);
    vytest::MouseDown(*form, 120, 115);
    // The press alone has brought the thumb under the cursor: 120 on the form is 110 on the
    // trackbar, hence 50. The moves that follow drag it from there with the button still down.
    ASSERT_EQ(form->m_track.GetPos(), 50u);
    vytest::MouseMove(*form, 175, 115);
    EXPECT_EQ(form->m_track.GetPos(), 77u);    // 100 * (165 - 10) / 200
    vytest::MouseMove(*form, 60, 115);
    // 60 on the form is 50 on the trackbar, and 100 * (50 - 10) / 200 is 20. Letting go there must
    // not change it.
    EXPECT_EQ(form->m_track.GetPos(), 20u);
    vytest::MouseUp(*form, 60, 115);
    EXPECT_EQ(form->m_track.GetPos(), 20u);
}

TEST_F(CommonCtlTest, KeysMoveTheThumbByTheirStepAndNotToTheCursor)
{
    ASSERT_NE(MakeTrack(), nullptr);
    CVyTrackbar& track = form->m_track;
    // At x = 300 the cursor lies beyond the right end of the thumb's travel, so a key wrongly
    // handled as a click would send the thumb to 100.
    vytest::MouseMove(*form, 300, 250);     // away from the thumb's place
    ASSERT_TRUE(vytest::FocusForTyping(*form, track));
    track.SetPos(50, TRUE);
    // Read from the control, so that the Page Down row does not depend on a fixed step. With a
    // page of 20 that row expects 51 + 20 = 71.
    const UINT page = static_cast<UINT>(track.SendMessageW(TBM_GETPAGESIZE, 0, 0));
    struct Row { WORD vk; UINT pos; } rows[] = {
        {VK_RIGHT, 51}, {VK_RIGHT, 52}, {VK_LEFT, 51}, {VK_NEXT, 51 + page}, {VK_HOME, 0},
    };
    // Each row starts from where the previous key left the thumb, so their order matters.
    for (const Row& row : rows) {
        vytest::PressKeys({row.vk});
        EXPECT_EQ(track.GetPos(), row.pos) << row.vk;
    }
}

TEST_F(CommonCtlTest, HScrollOfAnotherControlOrWithoutTheButtonChangesNothing)
{
    ASSERT_NE(MakeTrack(), nullptr);
    CVyTrackbar& track = form->m_track;
    vytest::MouseMove(*form, 120, 115);     // over position 50
    track.SetPos(10, TRUE);
    CVyTrackbar other;
    ASSERT_NE(other.Create(*form, 10, 200, 220, 30, 0), nullptr);
    // The code is one that moves the thumb, but the handle is another trackbar's. Were it not
    // checked, the cursor would take this one from 10 to 50.
    EXPECT_EQ(track.OnHScroll(TB_THUMBTRACK, reinterpret_cast<LPARAM>(other.m_hWnd)), 0);
    EXPECT_EQ(track.OnHScroll(TB_LINEDOWN, reinterpret_cast<LPARAM>(track.m_hWnd)), 0);
    EXPECT_EQ(track.GetPos(), 10u);
    // The message reports position 10 in its high word, yet the cursor decides: 120 on the form is
    // 110 on the trackbar, which gives 50.
    track.OnHScroll(MAKEWPARAM(TB_THUMBTRACK, 10), reinterpret_cast<LPARAM>(track.m_hWnd));
    EXPECT_EQ(track.GetPos(), 50u);
    other.Destroy();
}

TEST_F(CommonCtlTest, StatusBarThatCannotBeMadeTellsTheUser)
{
    // Must be in place before Create, which reports the failure in a message box while it runs.
    vytest::MsgBoxCatcher boxes;
    // A handle to a window that no longer exists: it is not null, but no child can be made on it.
    HWND hGone = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::DestroyWindow(hGone);
    STATUSBAR_CREATE sc;
    sc.hParent = hGone;
    CVyStatusbar status;
    EXPECT_EQ(status.Create(&sc), nullptr);
    // Stops the test if there is no box, as the next line reads the last one.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, L"cannot create status bar");
}

TEST_F(CommonCtlTest, StatusBarShowsItsTextAndKeepsToTheBottomOfItsParent)
{
    CVyStatusbar status;
    STATUSBAR_CREATE sc;
    // Only the parent is set: a status bar takes its own place and size at the bottom of the
    // parent's client area, which the comparison of OB with IH checks.
    sc.hParent = *form;
    ASSERT_NE(status.Create(&sc), nullptr);
    status.SendMessageW(SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Ready"));
    wchar_t text[32] = L"";
    status.SendMessageW(SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Ready");
    EXPECT_EQ(status.OB(), form->IH());
    NMHDR hdr = {status.m_hWnd, 0, NM_CLICK};
    EXPECT_EQ(status.WndProc(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr)), 0);
    status.Destroy();
}

void AddTab(CVyTabCtrl& tab, int index, const wchar_t* text)
{
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(text);
    tab.SendMessageW(TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

// The width is given because clicks aim at an item's middle. At 100 pixels each, item 1 spans 100
// to 200 and is hit at 150.
void AddHeaderItem(CVyHeader& header, int index, const wchar_t* text)
{
    HDITEMW item = {};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.cxy = 100;
    item.pszText = const_cast<wchar_t*>(text);
    header.SendMessageW(HDM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

// The parent reflects a control's notification to the control's object; from there it must not go
// round again through the control, which hands notifications it receives on to its parent.
TEST_F(CommonCtlTest, ClickNotificationsReachTheFormOnce)
{
    CVyTabCtrl tab;
    TABCTRL_CREATE tc;
    tc.hParent = *form;
    tc.cx = 300;
    tc.cy = 40;
    ASSERT_NE(tab.Create(&tc), nullptr);
    AddTab(tab, 0, L"First");
    AddTab(tab, 1, L"Second");
    CVyHeader header;
    HEADER_CREATE hc;
    hc.hParent = *form;
    hc.y = 50;
    hc.cx = 300;
    hc.cy = 24;
    // Header items act as buttons, and so report clicks, only with this style.
    hc.dwStyle = HDS_BUTTONS;
    ASSERT_NE(header.Create(&hc), nullptr);
    AddHeaderItem(header, 0, L"Name");
    AddHeaderItem(header, 1, L"Size");
    ASSERT_NE(MakeTrack(), nullptr);

    RECT rcTab = {};
    tab.SendMessageW(TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcTab));
    RECT rcItem = {};
    header.SendMessageW(HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcItem));
    // Item rectangles are relative to their own control. The tab control is taken to start at the
    // form's origin and needs no shift, while the header's y of 50 is added. The last point is the
    // middle of the trackbar. The three controls do not overlap, so each click reaches just one.
    POINT clicks[] = {
        {(rcTab.left + rcTab.right) / 2, (rcTab.top + rcTab.bottom) / 2},
        {(rcItem.left + rcItem.right) / 2, 50 + (rcItem.top + rcItem.bottom) / 2},
        {120, 115},
    };
    // Drops whatever making and filling the controls sent, so that the counts cover the clicks
    // alone.
    form->m_notes.clear();
    for (const POINT& pt : clicks) {
        vytest::MouseMove(*form, pt.x, pt.y);
        vytest::MouseDown(*form, pt.x, pt.y);
        vytest::MouseUp(*form, pt.x, pt.y);
    }
    EXPECT_EQ(tab.SendMessageW(TCM_GETCURSEL, 0, 0), 1);
    // The first tab added is the selected one, so clicking the second is a real change; a click on
    // the current tab would send no TCN_SELCHANGE.
    EXPECT_EQ(form->Notes(tab, static_cast<UINT>(TCN_SELCHANGE)), 1);
    EXPECT_EQ(form->Notes(tab, static_cast<UINT>(NM_CLICK)), 1);
    EXPECT_EQ(form->Notes(header, static_cast<UINT>(HDN_ITEMCLICKW)), 1);
    EXPECT_EQ(form->Notes(form->m_track, static_cast<UINT>(NM_RELEASEDCAPTURE)), 1);
    tab.Destroy();
    header.Destroy();
}

TEST_F(CommonCtlTest, MonthCalendarIsMadeFromTheHostsDescriptor)
{
    CVyMonthCal cal;
    WND_CREATE wc = HiddenDesc<WND_CREATE>(*form, WS_CHILD, 250, 200);
    // Here the caller names both the system class and the class to register from it, whereas the
    // other controls above are created without either.
    wc.lpszSuperClass = MONTHCAL_CLASSW;
    wc.lpszClassName = L"vy_wc_monthcal";
    ASSERT_NE(cal.Create(&wc), nullptr);
    EXPECT_EQ(ClassOf(cal), L"vy_wc_monthcal");
    SYSTEMTIME st = {};
    EXPECT_TRUE(cal.SendMessageW(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st)));
    // The structure started zeroed, so a plausible year shows that the control filled it in.
    EXPECT_GE(st.wYear, 2000);
    // Copying the object copies the handle and makes no second window, so one Destroy is enough.
    CVyMonthCal copy(cal);
    EXPECT_EQ(copy.m_hWnd, cal.m_hWnd);
    cal.Destroy();
}

// The run without the manifest (VY_EXPECT_COMCTL=5) and the others (6) have the common controls they
// name: version 6 comes from its side-by-side assembly, version 5 from the system folder.
TEST(CommonCtlVersion, TheRunHasTheCommonControlsItExpects)
{
    char expected[8] = {};
    if (!::GetEnvironmentVariableA("VY_EXPECT_COMCTL", expected, sizeof expected))
        GTEST_SKIP() << "VY_EXPECT_COMCTL is not set";
    wchar_t path[MAX_PATH] = {};
    // GetModuleHandleW finds a library already loaded and does not load one, so the path is that
    // of the copy this process is using.
    ASSERT_TRUE(::GetModuleFileNameW(::GetModuleHandleW(L"comctl32.dll"), path, MAX_PATH));
    // The search below is case-sensitive, while paths may come in any case.
    std::wstring lower(path);
    ::CharLowerW(&lower[0]);
    const bool bAssembly = lower.find(L"common-controls") != std::wstring::npos;
    // Checks both ways: "6" needs the assembly's folder name in the path, and any other value
    // needs it to be absent.
    EXPECT_EQ(std::string(expected) == "6", bAssembly) << std::string(lower.begin(), lower.end());
}

}
