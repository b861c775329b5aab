// Dialogs run modally: DoModal returns the command that closed the dialog, with its owner disabled
// meanwhile; a dialog object that goes while its window is open closes it and gives back what it took.
#include "support/formtest.h"
#include "support/keyinput.h"
#include "window/taskbar_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using vytest::HiddenDesc;

const UINT kCmdOwn = 500;                   // a host's own closing button
const UINT kMsgAct = WM_APP + 7;            // runs the dialog's scripted action inside the run
const UINT_PTR kGiveUpTimer = 1;            // ends a run whose typed keys never came
const UINT kCmdGaveUp = 501;

// A dialog whose Build makes OK, Cancel, Close and a button of the host's own, then posts itself
// the scripted action; the host's button ends the run with its id.
class ScriptedDialog : public CVyDialog {
public:
    // The action is stored here and runs once, when the posted kMsgAct is dispatched, so it needs
    // a message loop to be running.
    explicit ScriptedDialog(std::function<void(ScriptedDialog&)> act) : m_act(std::move(act)) {}

    // Posting the action instead of calling it lets the creation finish first. The message waits
    // in the queue until the loop inside DoModal takes it, so the action works on a complete
    // dialog in a running loop.
    void Build() override
    {
        // Sampled while the dialog is being built, so a true value shows that the owner was
        // disabled before the buttons existed, not merely at some later point.
        m_bOwnerDisabledInRun = !::IsWindowEnabled(m_hParent);
        CreateBtnOk(10, 10);
        CreateBtnCancel(100, 10);
        CreateBtnClose(190, 10);
        PUSHBUTTON_CREATE pc;
        pc.hParent = m_hWnd;
        pc.x = 10;
        pc.y = 60;
        // For a child window the menu handle carries the control id, which comes back in the low
        // word of WM_COMMAND's wParam when the button is clicked.
        pc.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kCmdOwn));
        pc.lpszText = L"Own";
        m_own.Create(&pc);
        ::PostMessageW(m_hWnd, kMsgAct, 0, 0);
    }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kMsgAct) {
            // The action may destroy this window before it returns, so nothing after the call
            // touches the dialog's state.
            m_act(*this);
            return 0;
        }
        if (msg == WM_COMMAND && LOWORD(wParam) == kCmdOwn)
            return EndModal(kCmdOwn);
        // The timer is started by the keyboard test alone. Ending with 501, which no button uses,
        // turns lost keystrokes into a failed comparison instead of an endless run.
        if (msg == WM_TIMER && wParam == kGiveUpTimer)
            return EndModal(kCmdGaveUp);
        return CVyDialog::WndProc(msg, wParam, lParam);
    }

    std::function<void(ScriptedDialog&)> m_act;
    CVyPushButton m_own;
    bool m_bOwnerDisabledInRun = false;
};

class DialogModalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vytest::WaitForSystemTaskbar());
        FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_top, WS_POPUP);
        ASSERT_NE(m_main.Create(&fc), nullptr);
        fc = HiddenDesc<FORM_CREATE>(m_main, WS_POPUP);
        ASSERT_NE(m_owner.Create(&fc), nullptr);
    }

    void TearDown() override
    {
        // The handle is null if SetUp stopped before creating the main window. Destroying the main
        // window also takes down the popups it owns.
        if (m_main.m_hWnd)
            ::DestroyWindow(m_main.m_hWnd);
    }

    // Builds a new descriptor for each call, since Create clears the parent in the one it is
    // given.
    static DIALOG_CREATE Desc(HWND hParent)
    {
        return HiddenDesc<DIALOG_CREATE>(hParent, WS_POPUP | WS_CAPTION, 300, 120);
    }

    vytest::HiddenParent m_top;
    CVyForm m_main;
    CVyForm m_owner;
};

void Click(CVyPushButton& btn)
{
    // The message is sent, not posted, so the button's command has been handled, and the dialog
    // possibly closed, by the time this returns.
    btn.SendMessageW(BM_CLICK, 0, 0);
}

TEST_F(DialogModalTest, RunReturnsTheCommandThatClosedTheDialog)
{
    // The close box must give the same result as the Close button. Destroying the window involves
    // no command, so that run returns 0.
    struct Row { const char* how; std::function<void(ScriptedDialog&)> act; int result; } rows[] = {
        {"OK", [](ScriptedDialog& d) { Click(d.m_btnOk); }, CVyDialog::IDC_VYOK},
        {"Cancel", [](ScriptedDialog& d) { Click(d.m_btnCancel); }, CVyDialog::IDC_VYCANCEL},
        {"Close", [](ScriptedDialog& d) { Click(d.m_btnClose); }, CVyDialog::IDC_VYCLOSE},
        {"close box", [](ScriptedDialog& d) { d.SendMessageW(WM_SYSCOMMAND, SC_CLOSE, 0); }, CVyDialog::IDC_VYCLOSE},
        {"host's own", [](ScriptedDialog& d) { Click(d.m_own); }, static_cast<int>(kCmdOwn)},
        {"destroyed", [](ScriptedDialog& d) { d.Destroy(); }, 0},
    };
    for (const Row& row : rows) {
        ScriptedDialog dlg(row.act);
        DIALOG_CREATE dc = Desc(m_owner);
        EXPECT_EQ(row.result, dlg.DoModal(&dc)) << row.how;
        EXPECT_TRUE(dlg.m_bOwnerDisabledInRun) << row.how;
        // IsWindow is false for a null handle as well as for a destroyed one, so this holds
        // whether or not the dialog resets its member.
        EXPECT_FALSE(::IsWindow(dlg.m_hWnd)) << row.how;
        EXPECT_TRUE(::IsWindowEnabled(m_owner)) << row.how;
        EXPECT_TRUE(::IsWindowEnabled(m_main)) << row.how;
    }
}

// Keys typed into the dialog go through the run as through the program's loop: Tab moves from OK to
// Cancel, Enter presses it.
TEST_F(DialogModalTest, KeysTypedDuringTheRunNavigateAndPressButtons)
{
    // Injected keys go to whichever window has the focus in the foreground, so both are set before
    // anything is sent. The timer is started first as well, so that the run ends even if the keys
    // go elsewhere.
    ScriptedDialog dlg([](ScriptedDialog& d) {
        ::SetForegroundWindow(d);
        ::SetFocus(d.m_btnOk);
        std::vector<INPUT> ins = vytest::KeyStroke(0, VK_TAB);
        std::vector<INPUT> enter = vytest::KeyStroke(0, VK_RETURN);
        // Both keystrokes go into one SendInput call, which keeps other input from slipping in
        // between Tab and Enter.
        ins.insert(ins.end(), enter.begin(), enter.end());
        ::SetTimer(d, kGiveUpTimer, vytest::kKeyArrivalMs, nullptr);
        ::SendInput(static_cast<UINT>(ins.size()), ins.data(), sizeof(INPUT));
    });
    DIALOG_CREATE dc = Desc(m_owner);
    // The dialog has to be visible here, unlike in the other tests, because a hidden window cannot
    // properly take the keyboard.
    dc.nCmdShow = SW_SHOW;
    EXPECT_EQ(CVyDialog::IDC_VYCANCEL, dlg.DoModal(&dc));
    EXPECT_TRUE(::IsWindowEnabled(m_owner));
}

TEST_F(DialogModalTest, NestedRunsEachReturnTheirOwnResult)
{
    // Starts at -2 because DoModal itself uses -1 for a failed creation; a leftover -2 means the
    // inner run did not return.
    int nInner = -2;
    bool bOuterDisabledInInner = false;
    ScriptedDialog outer([&](ScriptedDialog& o) {
        // The inner dialog lives on the stack of the outer one's action, so its loop runs nested
        // inside the outer loop and must end before the outer can go on.
        ScriptedDialog inner([&](ScriptedDialog& i) {
            bOuterDisabledInInner = !::IsWindowEnabled(o);
            Click(i.m_btnCancel);
        });
        DIALOG_CREATE dc = Desc(o);
        nInner = inner.DoModal(&dc);
        EXPECT_TRUE(::IsWindowEnabled(o));
        EXPECT_FALSE(::IsWindowEnabled(m_main)) << "the outer run still holds the main window";
        // Ends the outer run with OK after the inner one ended with Cancel, so a result shared
        // between the two runs would show up as a wrong value.
        Click(o.m_btnOk);
    });
    DIALOG_CREATE dc = Desc(m_owner);
    EXPECT_EQ(CVyDialog::IDC_VYOK, outer.DoModal(&dc));
    EXPECT_EQ(CVyDialog::IDC_VYCANCEL, nInner);
    EXPECT_TRUE(bOuterDisabledInInner);
    EXPECT_TRUE(::IsWindowEnabled(m_owner));
    EXPECT_TRUE(::IsWindowEnabled(m_main));
}

TEST_F(DialogModalTest, QuitMessageEndsTheRunAndReachesTheLoopOutside)
{
    // No button is pressed, so the run has no command to return and gives 0, while the exit code 7
    // must survive for the loop outside.
    ScriptedDialog dlg([](ScriptedDialog&) { ::PostQuitMessage(7); });
    DIALOG_CREATE dc = Desc(m_owner);
    EXPECT_EQ(0, dlg.DoModal(&dc));
    EXPECT_FALSE(::IsWindow(dlg.m_hWnd));
    EXPECT_TRUE(::IsWindowEnabled(m_owner));
    MSG msg;
    // Takes the message out of the queue too; left there, it would end the next loop on this
    // thread.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

TEST_F(DialogModalTest, RunThatCannotCreateReturnsMinusOne)
{
    // The first Create opens the window without a loop, so the posted action stays queued. DoModal
    // must refuse the open dialog before it starts a run.
    ScriptedDialog dlg([](ScriptedDialog& d) { Click(d.m_btnOk); });
    DIALOG_CREATE dc = Desc(m_owner);
    ASSERT_NE(nullptr, dlg.Create(&dc, 0));
    // Refilled because the first Create cleared the parent; otherwise the second call would not be
    // asking for the same owner.
    dc = Desc(m_owner);
    EXPECT_EQ(-1, dlg.DoModal(&dc));
    EXPECT_TRUE(::IsWindowEnabled(m_owner));
    EXPECT_EQ(-1, dlg.DoModal(nullptr));
    dlg.Close();
}

// The natural way to write a dialog, a local object, must not leave its owner disabled for good.
TEST_F(DialogModalTest, DialogObjectLeavingScopeClosesItsWindowAndGivesBackWhatItTook)
{
    struct Row { const char* how; int bModal; } rows[] = {{"modal", 1}, {"modeless", 0}};
    for (const Row& row : rows) {
        // Kept outside the inner block because the dialog's own copy of the handle goes away with
        // the object.
        HWND hWnd = nullptr;
        {
            CVyDialog dlg;
            DIALOG_CREATE dc = Desc(m_owner);
            hWnd = dlg.Create(&dc, row.bModal);
            ASSERT_NE(nullptr, hWnd);
            ASSERT_NE(nullptr, dlg.CreateBtnOk(10, 10));
            // With bModal 1 both sides are true, the owner being disabled; with 0 both are false.
            // This proves there was something to give back before the scope ends.
            EXPECT_EQ(row.bModal != 0, !::IsWindowEnabled(m_owner)) << row.how;
        }
        EXPECT_FALSE(::IsWindow(hWnd)) << row.how;
        EXPECT_TRUE(::IsWindowEnabled(m_owner)) << row.how;
        EXPECT_TRUE(::IsWindowEnabled(m_main)) << row.how;
    }
}

TEST_F(DialogModalTest, InnerDialogObjectLeavingScopeGivesBackOnlyWhatItTook)
{
    // Create with 1 disables the owner and the main window but runs no loop, so both dialogs can
    // be open here without nested DoModal calls.
    CVyDialog outer;
    DIALOG_CREATE dc = Desc(m_owner);
    ASSERT_NE(nullptr, outer.Create(&dc, 1));
    {
        CVyDialog inner;
        dc = Desc(outer);
        ASSERT_NE(nullptr, inner.Create(&dc, 1));
        EXPECT_FALSE(::IsWindowEnabled(outer));
    }
    // The inner dialog disabled the outer one and gives that back. It found the main window
    // already disabled, so it must leave it so.
    EXPECT_TRUE(::IsWindowEnabled(outer));
    EXPECT_FALSE(::IsWindowEnabled(m_owner));
    EXPECT_FALSE(::IsWindowEnabled(m_main)) << "the outer dialog is still open";
    outer.Close();
    EXPECT_TRUE(::IsWindowEnabled(m_owner));
    EXPECT_TRUE(::IsWindowEnabled(m_main));
}

}
