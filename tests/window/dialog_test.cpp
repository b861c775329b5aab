// Dialogs: placement on the work area, modality, the standard buttons and their captions.
#include "support/formtest.h"
#include "window/dpi.h"
#include "window/taskbar_fixture.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using vytest::BottomTaskbar;
using vytest::ClassOf;
using vytest::GermanLang;
using vytest::HiddenDesc;
using vytest::RecordingForm;
using vytest::TextOf;

int DesktopWidth()
{
    RECT rc;
    ::GetClientRect(::GetDesktopWindow(), &rc);
    // A client rectangle starts at 0, so its right edge is the width.
    return rc.right;
}

// The literal is split after \x9F because a hex escape takes in every hex digit that follows, and
// the "e" of "en" is one. The two bytes are the UTF-8 form of the sharp s.
const char kGerman[] =
    "[String]\r\nOK=Gut\r\nCancel=Abbrechen\r\nClose=Schlie\xC3\x9F" "en\r\nOptions=Optionen\r\nHelp=Hilfe\r\n";

// A dialog that notes whether its owner and the main window were enabled when it was destroyed.
class WatchedDialog : public CVyDialog {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The states are read before the base class sees WM_DESTROY, so they show what was already
        // given back when the destruction began. Windows enabled later than that could not receive
        // the activation when the dialog goes.
        if (msg == WM_DESTROY) {
            m_bDestroyed = true;
            m_bParentEnabledAtDestroy = ::IsWindowEnabled(m_hParent) != FALSE;
            m_bMainEnabledAtDestroy = ::IsWindowEnabled(m_hMain) != FALSE;
        }
        return CVyDialog::WndProc(msg, wParam, lParam);
    }
    bool m_bDestroyed = false;
    bool m_bParentEnabledAtDestroy = false;
    bool m_bMainEnabledAtDestroy = false;
};

// Refuses the creation of every window of one class on this thread while alive.
class RefuseCreation {
public:
    // A hook procedure gets no context pointer, so the class name is held in a static. It is set
    // before the hook is installed, and two of these objects alive at once would share the last
    // name given.
    explicit RefuseCreation(const wchar_t* cls)
    {
        s_cls = cls;
        // The hook is limited to the current thread and its procedure is in this process, so no
        // module handle is needed.
        m_hHook = ::SetWindowsHookExW(WH_CBT, HookBus, nullptr, ::GetCurrentThreadId());
    }
    ~RefuseCreation() { ::UnhookWindowsHookEx(m_hHook); }

private:
    static LRESULT CALLBACK HookBus(int code, WPARAM wParam, LPARAM lParam)
    {
        // For HCBT_CREATEWND, wParam is the handle of the window being created. A nonzero return
        // makes the system destroy it, and the creating call then returns null.
        if (code == HCBT_CREATEWND && ClassOf(reinterpret_cast<HWND>(wParam)) == s_cls)
            return 1;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static const wchar_t* s_cls;
    HHOOK m_hHook;
};
const wchar_t* RefuseCreation::s_cls = nullptr;

// Main window and owner of the dialogs: main <- owner <- dialog, all hidden.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Placing a dialog asks for the taskbar; without one it would say so in a message box.
        ASSERT_TRUE(vytest::WaitForSystemTaskbar());
        FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_top, WS_POPUP);
        ASSERT_NE(m_main.Create(&fc), nullptr);
        fc = HiddenDesc<FORM_CREATE>(m_main, WS_POPUP);
        ASSERT_NE(m_owner.Create(&fc), nullptr);
        // The dialog tests check m_main as the window a modal dialog disables besides its owner,
        // which relies on the owner having found it as its main window.
        ASSERT_EQ(m_owner.m_hMain, m_main.m_hWnd);
    }

    void TearDown() override
    {
        if (m_main.m_hWnd)
            ::DestroyWindow(m_main.m_hWnd);
    }

    // The default x and y of 0 mean "no position given", so the dialog places itself. bModal 1
    // also disables the owner and main window, but no loop is run.
    HWND MakeDialog(CVyDialog& dlg, int bModal, int x = 0, int y = 0, int cx = 400, int cy = 300)
    {
        DIALOG_CREATE dc = HiddenDesc<DIALOG_CREATE>(m_owner, WS_POPUP | WS_CAPTION, cx, cy);
        dc.x = x;
        dc.y = y;
        return dlg.Create(&dc, bModal);
    }

    vytest::HiddenParent m_top;
    CVyForm m_main;
    // Records the command ids that reach it, which shows whether a dialog button was passed on to
    // the parent.
    RecordingForm m_owner;
};

TEST_F(DialogTest, DialogIsPlacedOnTheWorkAreaWhereNoPositionIsGiven)
{
    BottomTaskbar bar;
    // The expected places hold just when the dialog's search for the taskbar finds this one, so
    // another bar in front of it stops the test here.
    ASSERT_TRUE(bar.IsFoundFirst());
    const int centreX = (DesktopWidth() - 400) / 2;   // 312 on a 1024-pixel desktop
    // Each axis is placed on its own: a 0 is centred, any other value is kept. The last row is 50
    // pixels wider than the desktop, where centring would give -25, and expects 0 instead.
    struct Row { int x, y, cx, wantX, wantY; } rows[] = {
        {0, 0, 400, centreX, 218},
        {10, 0, 400, 10, 218},
        {0, 5, 400, centreX, 5},
        {0, 0, DesktopWidth() + 50, 0, 218},
    };
    for (const Row& row : rows) {
        CVyDialog dlg;
        ASSERT_NE(MakeDialog(dlg, 0, row.x, row.y, row.cx), nullptr);
        EXPECT_EQ(dlg.OL(), row.wantX) << "x " << row.x << " cx " << row.cx;
        EXPECT_EQ(dlg.OT(), row.wantY) << "y " << row.y;
        dlg.Destroy();
    }
}

TEST_F(DialogTest, DialogHasItsOwnClassAndASystemMenuUnlessRefused)
{
    CVyDialog dlg;
    ASSERT_NE(MakeDialog(dlg, 0), nullptr);
    EXPECT_EQ(ClassOf(dlg), L"vy_wc_dialog");
    EXPECT_TRUE(::GetWindowLongW(dlg, GWL_STYLE) & WS_SYSMENU);

    DIALOG_CREATE dc = HiddenDesc<DIALOG_CREATE>(m_owner, WS_POPUP | WS_CAPTION);
    dc.bSysMenu = 0;
    CVyDialog bare;
    ASSERT_NE(bare.Create(&dc, 0), nullptr);
    EXPECT_FALSE(::GetWindowLongW(bare, GWL_STYLE) & WS_SYSMENU);
    // Create clears the common part of the descriptor, the parent included, so it must be filled
    // again before another use. Fields added by the dialog's own part keep their values.
    EXPECT_EQ(dc.bSysMenu, 0);      // behind the common part: kept
    EXPECT_EQ(dc.hParent, nullptr);
}

// Without the modal argument the window gets the form's class, stays at 0,0 instead of being
// centred, and leaves its owner enabled.
TEST_F(DialogTest, OneArgumentCreateMakesAPlainForm)
{
    DIALOG_CREATE dc = HiddenDesc<DIALOG_CREATE>(m_owner, WS_POPUP, 400, 300);
    CVyDialog dlg;
    ASSERT_NE(dlg.Create(&dc), nullptr);
    EXPECT_EQ(ClassOf(dlg), L"vy_wc_form");
    EXPECT_EQ(dlg.OL(), 0);
    EXPECT_EQ(dlg.OT(), 0);
    EXPECT_TRUE(::IsWindowEnabled(m_owner));
}

TEST_F(DialogTest, ModalDialogDisablesOwnerAndMainUntilClosed)
{
    WatchedDialog dlg;
    ASSERT_NE(MakeDialog(dlg, 1), nullptr);
    ASSERT_NE(dlg.CreateBtnOk(10, 10), nullptr);
    EXPECT_FALSE(::IsWindowEnabled(m_owner));
    EXPECT_FALSE(::IsWindowEnabled(m_main));

    dlg.m_btnOk.SendMessageW(BM_CLICK, 0, 0);
    EXPECT_TRUE(dlg.m_bDestroyed);
    // Both windows must be enabled by the time WM_DESTROY arrives, not just after the click has
    // returned.
    EXPECT_TRUE(dlg.m_bParentEnabledAtDestroy);
    EXPECT_TRUE(dlg.m_bMainEnabledAtDestroy);
    EXPECT_TRUE(::IsWindowEnabled(m_owner));
    EXPECT_TRUE(::IsWindowEnabled(m_main));
}

TEST_F(DialogTest, ModelessDialogLeavesOwnerAndMainEnabled)
{
    CVyDialog dlg;
    ASSERT_NE(MakeDialog(dlg, 0), nullptr);
    EXPECT_TRUE(::IsWindowEnabled(m_owner));
    EXPECT_TRUE(::IsWindowEnabled(m_main));
    EXPECT_FALSE(dlg.m_bModal);
}

TEST_F(DialogTest, FailedModalCreationGivesOwnerAndMainBack)
{
    // The owner and main window already exist and have another class, so the hook stops nothing
    // but the dialog.
    RefuseCreation refuse(L"vy_wc_dialog");
    CVyDialog dlg;
    EXPECT_EQ(MakeDialog(dlg, 1), nullptr);
    EXPECT_TRUE(::IsWindowEnabled(m_owner));
    EXPECT_TRUE(::IsWindowEnabled(m_main));

    // What was disabled before stays disabled: an outer modal dialog still holds it.
    ::EnableWindow(m_main, FALSE);
    // The same object can try again after a failure. This time the main window was disabled
    // beforehand, so the failed attempt must restore the owner to enabled and leave the main
    // window as it was.
    EXPECT_EQ(MakeDialog(dlg, 1), nullptr);
    EXPECT_TRUE(::IsWindowEnabled(m_owner));
    EXPECT_FALSE(::IsWindowEnabled(m_main));
    ::EnableWindow(m_main, TRUE);
}

TEST_F(DialogTest, StandardButtonsCloseOrReachTheParent)
{
    using Maker = HWND (CVyDialog::*)(int, int);
    // OK, Cancel and Close end the dialog themselves. Options and Help leave it open and pass
    // their id on to the parent.
    struct Row { Maker make; UINT id; const wchar_t* caption; bool closes; } rows[] = {
        {&CVyDialog::CreateBtnOk, VYID_OK, L"OK", true},
        {&CVyDialog::CreateBtnCancel, VYID_CANCEL, L"Cancel", true},
        {&CVyDialog::CreateBtnClose, VYID_CLOSE, L"Close", true},
        {&CVyDialog::CreateBtnOptions, VYID_OPTIONS, L"Options", false},
        {&CVyDialog::CreateBtnHelp, VYID_HELP, L"Help", false},
    };
    for (const Row& row : rows) {
        // The owner outlives the rows, so ids recorded by an earlier button have to go first.
        m_owner.m_ids.clear();
        CVyDialog dlg;
        ASSERT_NE(MakeDialog(dlg, 1), nullptr);
        HWND hBtn = (dlg.*row.make)(10, 10);
        ASSERT_NE(hBtn, nullptr);
        EXPECT_EQ(static_cast<UINT>(::GetDlgCtrlID(hBtn)), row.id);
        EXPECT_EQ(TextOf(hBtn), row.caption);

        ::SendMessageW(hBtn, BM_CLICK, 0, 0);
        // Compares "window is gone" with the row's flag, so one line covers both the buttons that
        // close and those that must not.
        EXPECT_EQ(::IsWindow(dlg.m_hWnd) == FALSE, row.closes) << row.id;
        if (row.closes) {
            EXPECT_TRUE(m_owner.m_ids.empty()) << row.id;
        } else {
            EXPECT_EQ(m_owner.m_ids, std::vector<UINT>{row.id});
            // The dialog is still open and holds its owner disabled, so it is closed here to make
            // the check below apply to both kinds of button.
            dlg.Close();
        }
        EXPECT_TRUE(::IsWindowEnabled(m_owner)) << row.id;
    }
}

TEST_F(DialogTest, ButtonAtAPositionIsTheStandardWidthAndFontHigh)
{
    CVyDialog dlg;
    ASSERT_NE(MakeDialog(dlg, 0), nullptr);
    ASSERT_NE(dlg.CreateBtnOk(10, 20), nullptr);
    // No font is selected, so the height measured is that of the font the device context comes
    // with, which is what the button height is expected to follow.
    HDC hdc = ::GetDC(dlg);
    TEXTMETRICW tm;
    ::GetTextMetricsW(hdc, &tm);
    ::ReleaseDC(dlg, hdc);
    EXPECT_EQ(dlg.m_btnOk.OL(), 10);
    EXPECT_EQ(dlg.m_btnOk.OT(), 20);
    // 80 by the font's height and 6 at 96 DPI, the library's own figures scaled at any other.
    EXPECT_EQ(dlg.m_btnOk.OW(), vy_ScaleForWindow(dlg, 80));
    // For example, a font 16 pixels high at 96 DPI gives 16 + 6 = 22.
    EXPECT_EQ(dlg.m_btnOk.OH(), tm.tmHeight + vy_ScaleForWindow(dlg, 6));
    EXPECT_EQ(dlg.m_btnOk.m_hParent, dlg.m_hWnd);
}

TEST_F(DialogTest, PreCreateBtnKeepsAGivenWidthAndReplacesTheHeight)
{
    CVyDialog dlg;
    ASSERT_NE(MakeDialog(dlg, 0), nullptr);
    // The descriptor leaves cx unset, so this width of 95 is filled in. The height of 99 is
    // replaced even though it was given.
    dlg.m_nBtnWidth = 95;
    PUSHBUTTON_CREATE pc;
    pc.cy = 99;
    dlg.PreCreateBtn(&pc);
    EXPECT_EQ(pc.hParent, dlg.m_hWnd);
    EXPECT_EQ(pc.cx, 95);
    EXPECT_NE(pc.cy, 99);
    // A width set by the caller wins over m_nBtnWidth, so 120 stays although the dialog's width is
    // still 95.
    pc.cx = 120;
    dlg.PreCreateBtn(&pc);
    EXPECT_EQ(pc.cx, 120);
}

TEST_F(DialogTest, CaptionsComeFromTheCurrentLanguageAndFollowItsChange)
{
    CVyDialog dlg;
    ASSERT_NE(MakeDialog(dlg, 0), nullptr);
    ASSERT_NE(dlg.CreateBtnOk(10, 10), nullptr);
    ASSERT_NE(dlg.CreateBtnClose(100, 10), nullptr);
    {
        // German is the current language just for this block. Cancel is created inside it and is
        // German at once, while OK keeps its English caption because captions are read at creation
        // and again in ChangeLang.
        GermanLang de(kGerman);
        ASSERT_NE(dlg.CreateBtnCancel(190, 10), nullptr);
        EXPECT_EQ(TextOf(dlg.m_btnCancel), L"Abbrechen");
        EXPECT_EQ(TextOf(dlg.m_btnOk), L"OK");
        dlg.ChangeLang();
        EXPECT_EQ(TextOf(dlg.m_btnOk), L"Gut");
        EXPECT_EQ(TextOf(dlg.m_btnClose), L"Schlie\u00DFen");
    }
    // The German language object is gone by now, so the same call brings back English, also for
    // the button that was created in German.
    dlg.ChangeLang();
    EXPECT_EQ(TextOf(dlg.m_btnOk), L"OK");
    EXPECT_EQ(TextOf(dlg.m_btnCancel), L"Cancel");
}

TEST_F(DialogTest, DialogWithoutParentIsTheMainWindowAndItsCloseEndsTheLoop)
{
    DIALOG_CREATE dc = HiddenDesc<DIALOG_CREATE>(nullptr, WS_POPUP | WS_CAPTION, 300, 200);
    CVyDialog dlg;
    // Modal is asked for although there is no owner to disable; the dialog then counts as its own
    // main window.
    ASSERT_NE(dlg.Create(&dc, 1), nullptr);
    EXPECT_EQ(dlg.m_hMain, dlg.m_hWnd);
    ASSERT_NE(dlg.CreateBtnClose(10, 10), nullptr);
    dlg.m_btnClose.SendMessageW(BM_CLICK, 0, 0);
    EXPECT_FALSE(::IsWindow(dlg.m_hWnd));
    MSG msg;
    // Closing a main window posts WM_QUIT. Removing it here also keeps it from ending a later loop
    // on this thread.
    EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(DialogTest, ModalDialogGivesOwnerAndMainBackWhenClosedByTheSystemOrDestroyed)
{
    // Neither way goes through a button. Destroy also skips the close request, so giving the
    // windows back cannot depend on WM_CLOSE being handled.
    struct Row { const char* how; std::function<void(CVyDialog&)> end; } rows[] = {
        {"system close", [](CVyDialog& dlg) { ::SendMessageW(dlg, WM_CLOSE, 0, 0); }},
        {"destroyed without a close", [](CVyDialog& dlg) { dlg.Destroy(); }},
    };
    for (const Row& row : rows) {
        CVyDialog dlg;
        ASSERT_NE(MakeDialog(dlg, 1), nullptr);
        // Without this check the test would pass even if the dialog had disabled nothing.
        ASSERT_FALSE(::IsWindowEnabled(m_owner));
        row.end(dlg);
        EXPECT_FALSE(::IsWindow(dlg.m_hWnd)) << row.how;
        EXPECT_TRUE(::IsWindowEnabled(m_owner)) << row.how;
        EXPECT_TRUE(::IsWindowEnabled(m_main)) << row.how;
    }
}

// Each dialog gives back only what it disabled itself: the inner one its owner, the outer one
// the owner and main window it took.
TEST_F(DialogTest, NestedModalDialogsGiveBackOnlyWhatEachDisabled)
{
    struct Row { const char* how; std::function<void(CVyDialog&)> end; } rows[] = {
        {"closed", [](CVyDialog& dlg) { dlg.Close(); }},
        {"destroyed without a close", [](CVyDialog& dlg) { dlg.Destroy(); }},
    };
    for (const Row& row : rows) {
        CVyDialog outer;
        ASSERT_NE(MakeDialog(outer, 1), nullptr);
        CVyDialog inner;
        // Filled in by hand because MakeDialog uses m_owner as the parent, and this dialog needs
        // the outer one.
        DIALOG_CREATE dc = HiddenDesc<DIALOG_CREATE>(outer, WS_POPUP | WS_CAPTION, 200, 100);
        ASSERT_NE(inner.Create(&dc, 1), nullptr);
        // Both dialogs share one main window, which is what makes it possible for the inner one to
        // enable it too early.
        ASSERT_EQ(inner.m_hMain, m_main.m_hWnd);
        EXPECT_FALSE(::IsWindowEnabled(outer)) << row.how;

        row.end(inner);
        EXPECT_TRUE(::IsWindowEnabled(outer)) << row.how;
        EXPECT_FALSE(::IsWindowEnabled(m_owner)) << row.how;
        EXPECT_FALSE(::IsWindowEnabled(m_main)) << row.how << ": the outer dialog is still open";

        row.end(outer);
        EXPECT_TRUE(::IsWindowEnabled(m_owner)) << row.how;
        EXPECT_TRUE(::IsWindowEnabled(m_main)) << row.how;
    }
}

TEST_F(DialogTest, CreateOnAnOpenDialogKeepsItAndWhatItDisabled)
{
    CVyDialog dlg;
    HWND hWnd = MakeDialog(dlg, 1);
    ASSERT_NE(hWnd, nullptr);
    // A second owner makes a mix-up visible: had the refused Create taken over the new parent, the
    // final Close would give back the wrong window.
    CVyForm other;
    FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_main, WS_POPUP);
    ASSERT_NE(other.Create(&fc), nullptr);
    DIALOG_CREATE dc = HiddenDesc<DIALOG_CREATE>(other, WS_POPUP | WS_CAPTION, 200, 100);
    EXPECT_EQ(dlg.Create(&dc, 0), nullptr);
    EXPECT_EQ(dlg.m_hWnd, hWnd);
    // The map from handle to object must still lead to this dialog, or its messages would no
    // longer reach it.
    EXPECT_EQ(CVyWnd::FromHandle(hWnd), &dlg);
    // The refused call asked for a modeless dialog. Had it overwritten this flag, the record of
    // what to give back could be lost.
    EXPECT_TRUE(dlg.m_bModal);
    EXPECT_TRUE(::IsWindowEnabled(other));
    dlg.Close();
    EXPECT_TRUE(::IsWindowEnabled(m_owner));
    EXPECT_TRUE(::IsWindowEnabled(m_main));
}

TEST(DialogPlacementTest, DialogIsCentredOnA1024By768DesktopAboveItsBottomTaskbar)
{
    RECT desk = {};
    bool bBarFirst = false;
    // Stays at -1,-1 if the dialog cannot be created, so the position checks below then fail.
    POINT pos = {-1, -1};
    // The windows live inside the callback, so the results are copied to locals and checked after
    // it returns.
    ASSERT_TRUE(vytest::RunOnShellFreeDesktop([&](vytest::MsgBoxCatcher&) {
        ::GetClientRect(::GetDesktopWindow(), &desk);
        BottomTaskbar bar;
        bBarFirst = bar.IsFoundFirst();
        // This test has no fixture windows, so the dialog is created without a parent and is its
        // own main window.
        DIALOG_CREATE dc = HiddenDesc<DIALOG_CREATE>(nullptr, WS_POPUP | WS_CAPTION, 400, 300);
        CVyDialog dlg;
        if (dlg.Create(&dc, 0)) {
            pos.x = dlg.OL();
            pos.y = dlg.OT();
            dlg.Destroy();
        }
    }));
    ASSERT_TRUE(bBarFirst);
    EXPECT_EQ(pos.x, (desk.right - 400) / 2);
    EXPECT_EQ(pos.y, 218);
    // The desktop may have another size, so the fixed number is checked just for this one: (1024 -
    // 400) / 2 = 312.
    if (desk.right == 1024 && desk.bottom == 768) {
        EXPECT_EQ(pos.x, 312);
    }
}

}
