// Keys in text controls and where the focus goes, typed through SendInput into the library's message
// loop inside a form with other tab stops and inside a dialog with OK and Cancel: Esc, Enter and Tab
// in multi-line text, the library's shortcuts kept inside edits, host accelerators from windows the
// library did not make, Ctrl+Tab over a tab control, and the focus kept across page switches,
// deactivation, hiding and disabling.
#include "window/app.h"
#include "window/form.h"
#include "controls/commonctl.h"
#include "controls/edit.h"
#include "controls/panel.h"
#include "controls/richedit.h"

#include "support/formtest.h"
#include "support/keyform.h"
#include "support/keyinput.h"
#include "support/ownedwindows.h"
#include "support/vytest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vytest::TypeAndRun;

const UINT kHostCommand = 40011;
const WORD kAccelNotice = 1;    // the high word of an accelerator's command
const int kTabId = 77;

// Records the accelerator commands, clicks, close requests and tab page changes reaching it, and
// keeps itself open: a close that reached it would otherwise end the suite's windows.
template <class TBase>
class Recording : public TBase {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_CLOSE) {
            ++m_nCloses;
            return 0;
        }
        if (msg == WM_COMMAND && HIWORD(wParam) == kAccelNotice)
            m_accels.push_back(LOWORD(wParam));
        if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            m_clicks.push_back(LOWORD(wParam));
        if (msg == WM_NOTIFY && OnTabNotice(reinterpret_cast<const NMHDR*>(lParam)))
            return TRUE;
        return TBase::WndProc(msg, wParam, lParam);
    }

    void Clear()
    {
        m_nCloses = 0;
        m_accels.clear();
        m_clicks.clear();
        m_nTabChanges = 0;
    }

    int m_nCloses = 0;
    std::vector<UINT> m_accels;
    std::vector<UINT> m_clicks;
    int m_nTabChanges = 0;
    bool m_bRefuseTab = false;

private:
    // True when the page change is refused.
    bool OnTabNotice(const NMHDR* pHdr)
    {
        if (!pHdr || ::GetDlgCtrlID(pHdr->hwndFrom) != kTabId)
            return false;
        if (pHdr->code == TCN_SELCHANGE)
            ++m_nTabChanges;
        return pHdr->code == TCN_SELCHANGING && m_bRefuseTab;
    }
};

class RecordingDialog : public Recording<CVyDialog> {
public:
    LRESULT OnClose(WPARAM, LPARAM) override
    {
        ++m_nCloses;
        return 0;
    }
};

HWND HostEdit(HWND hParent, int x, int y, DWORD dwStyle)
{
    return ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | dwStyle, x,
                             y, 120, dwStyle & ES_MULTILINE ? 40 : 20, hParent, nullptr, nullptr, nullptr);
}

void CreateMultiEdit(CVyEdit& edit, HWND hParent, int x, int y)
{
    edit.Create(hParent, x, y, 120, 40, WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 0);
}

void CreateRichEdit(CVyRichEdit& rich, HWND hParent, int x, int y)
{
    RICHEDIT_CREATE rc;
    rc.hParent = hParent;
    rc.x = x;
    rc.y = y;
    rc.cx = 120;
    rc.cy = 40;
    rc.dwStyle = WS_BORDER | ES_MULTILINE;
    if (rich.Create(&rc))
        rich.Build();
}

std::wstring Text(HWND hWnd)
{
    return vytest::TextOf(hWnd);
}

int Lines(HWND hWnd)
{
    return static_cast<int>(::SendMessageW(hWnd, EM_GETLINECOUNT, 0, 0));
}

void SetTextCaretAtEnd(HWND hWnd, const wchar_t* text)
{
    ::SetWindowTextW(hWnd, text);
    int n = ::GetWindowTextLengthW(hWnd);
    ::SendMessageW(hWnd, EM_SETSEL, n, n);
}

// One form and one dialog for the whole suite, shown and activated in turn.
struct FocusWindows {
    Recording<CVyForm> form;
    CVyPushButton first;
    CVyEdit multi;
    CVyRichEdit rich;
    Recording<CVyPanel> panel;
    HWND hHostMulti = nullptr;
    CVyEdit panelEdit;
    CVyEdit edit;
    HWND hHostEdit = nullptr;
    CVyPushButton last;
    CVyMultiPanel pages;
    CVyPanel page[2];
    CVyEdit pageEdit[2];
    CVyTabCtrl tab;

    RecordingDialog dlg;
    CVyEdit dlgMulti;
    CVyRichEdit dlgRich;
    CVyEdit dlgEdit;
    HWND hDlgHostEdit = nullptr;
    vytest::OwnedWindows owned;
};

class KeyFocus : public vytest::WindowSuite<FocusWindows> {
public:
    using Windows = FocusWindows;

protected:
    static void SetUpTestSuite()
    {
        CVyWinApp app;
        app.InitInst(::GetModuleHandleW(nullptr));
        MakeWindows();
        FORM_CREATE fc = vytest::ShownDesc<FORM_CREATE>(20, 20, 420, 360);
        if (!w->owned.Own(w->form.Create(&fc)))
            return;
        HWND hForm = w->form;
        w->first.Create(hForm, 10, 10, 80, L"First");
        CreateMultiEdit(w->multi, hForm, 10, 40);
        CreateRichEdit(w->rich, hForm, 10, 90);
        w->panel.Create(hForm, 10, 140, 140, 90, static_cast<HBRUSH>(nullptr), 0);
        w->hHostMulti = HostEdit(w->panel, 5, 5, ES_MULTILINE | ES_AUTOVSCROLL);
        w->panelEdit.Create(w->panel, 5, 55, 120, 20, WS_BORDER, 0);
        w->edit.Create(hForm, 10, 240, 120, 20, WS_BORDER, 0);
        w->hHostEdit = HostEdit(hForm, 10, 270, 0);
        w->last.Create(hForm, 10, 300, 80, L"Last");
        w->pages.Create(hForm, 200, 10, 180, 80, static_cast<HBRUSH>(nullptr), 0);
        for (int i = 0; i < 2; ++i) {
            w->pages.AddPanel(&w->page[i]);
            w->pageEdit[i].Create(w->page[i], 5, 5 + 25 * i, 120, 20, WS_BORDER, 0);
        }
        w->pages.SelectPanel(&w->page[0]);
        TABCTRL_CREATE tc;
        tc.hParent = hForm;
        tc.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTabId));
        tc.x = 200;
        tc.y = 120;
        tc.cx = 180;
        tc.cy = 60;
        w->tab.Create(&tc);
        vytest::InsertThreeTabs(w->tab);

        DIALOG_CREATE dc = vytest::OwnedDialogDesc(hForm, 460, 20, 300, 220);
        if (!w->dlg.Create(&dc, 0))
            return;
        CreateMultiEdit(w->dlgMulti, w->dlg, 10, 10);
        CreateRichEdit(w->dlgRich, w->dlg, 150, 10);
        w->dlgEdit.Create(w->dlg, 10, 60, 120, 20, WS_BORDER, 0);
        w->hDlgHostEdit = HostEdit(w->dlg, 150, 60, 0);
        w->dlg.CreateBtnOk(10, 100);
        w->dlg.CreateBtnCancel(100, 100);
    }

    void SetUp() override
    {
        ASSERT_TRUE(w->tab.m_hWnd && w->rich.m_hWnd && w->dlgRich.m_hWnd && w->dlg.m_btnCancel.m_hWnd);
        w->form.Clear();
        w->panel.Clear();
        w->dlg.Clear();
    }

    void TearDown() override
    {
        ::DestroyAcceleratorTable(app.m_hAccel);
        app.m_hAccel = nullptr;
    }

    // Shows and activates the top-level window and puts the focus on the control.
    void FocusIn(HWND hTop, HWND hControl) { ASSERT_TRUE(vytest::ShowAndFocus(hTop, hControl)); }

    void Activate(HWND hTop)
    {
        ::SetForegroundWindow(hTop);
        ASSERT_TRUE(vytest::PumpUntil([=] { return ::GetActiveWindow() == hTop; }));
    }

    int Type(WORD modifier, WORD vk) { return TypeAndRun(app, modifier, vk); }

    CVyWinApp app;
};

struct TextRow {
    const char* what;
    bool bDialog;
    HWND hEdit;
};

std::vector<TextRow> MultiLineRows(KeyFocus::Windows* w)
{
    return {
        {"library multi-line edit in the form", false, w->multi},
        {"rich edit in the form", false, w->rich},
        {"host multi-line edit in a panel", false, w->hHostMulti},
        {"library multi-line edit in the dialog", true, w->dlgMulti},
        {"rich edit in the dialog", true, w->dlgRich},
    };
}

// Esc is the dialog's Cancel and nothing in a form; it used to put the control into the mode where
// it closes its parent, a panel or the program's main window, with the user's text.
TEST_F(KeyFocus, EscInMultiLineTextCancelsTheDialogAndClosesNothingInAForm)
{
    for (const TextRow& row : MultiLineRows(w)) {
        HWND hTop = row.bDialog ? w->dlg.m_hWnd : w->form.m_hWnd;
        FocusIn(hTop, row.hEdit);
        ::SetWindowTextW(row.hEdit, L"kept");
        w->form.Clear();
        w->panel.Clear();
        w->dlg.Clear();
        ASSERT_EQ(7, Type(0, VK_ESCAPE)) << row.what;
        EXPECT_EQ(0, w->form.m_nCloses) << row.what;
        EXPECT_EQ(0, w->panel.m_nCloses) << row.what;
        EXPECT_EQ(L"kept", Text(row.hEdit)) << row.what;
        std::vector<UINT> clicks;
        if (row.bDialog)
            clicks.push_back(CVyDialog::IDC_VYCANCEL);
        EXPECT_EQ(clicks, w->dlg.m_clicks) << row.what;
        EXPECT_EQ(row.bDialog ? 1 : 0, w->dlg.m_nCloses) << row.what;
    }
    ::ShowWindow(w->dlg, SW_HIDE);
}

TEST_F(KeyFocus, EnterBreaksTheLineInMultiLineText)
{
    for (const TextRow& row : MultiLineRows(w)) {
        HWND hTop = row.bDialog ? w->dlg.m_hWnd : w->form.m_hWnd;
        FocusIn(hTop, row.hEdit);
        SetTextCaretAtEnd(row.hEdit, L"ab");
        ASSERT_EQ(1, Lines(row.hEdit)) << row.what;
        Type(0, VK_RETURN);
        EXPECT_EQ(2, Lines(row.hEdit)) << row.what;
        EXPECT_TRUE(w->dlg.m_clicks.empty()) << row.what;
        EXPECT_EQ(0, w->dlg.m_nCloses) << row.what;
        EXPECT_EQ(row.hEdit, ::GetFocus()) << row.what;
    }
    ::ShowWindow(w->dlg, SW_HIDE);
}

// Tab and Shift+Tab move on from multi-line text as from any control; Ctrl+Tab types a tab.
TEST_F(KeyFocus, TabLeavesMultiLineTextAndCtrlTabTypesATab)
{
    struct Row { const char* what; HWND hTop; HWND hEdit; HWND hNext; HWND hPrev; } rows[] = {
        {"library multi-line edit", w->form, w->multi, w->rich, w->first},
        {"rich edit", w->form, w->rich, w->hHostMulti, w->multi},
        {"host multi-line edit in a panel", w->form, w->hHostMulti, w->panelEdit, w->rich},
        {"multi-line edit in the dialog", w->dlg, w->dlgMulti, w->dlgRich, w->dlg.m_btnCancel},
        {"rich edit in the dialog", w->dlg, w->dlgRich, w->dlgEdit, w->dlgMulti},
    };
    for (const Row& row : rows) {
        FocusIn(row.hTop, row.hEdit);
        Type(0, VK_TAB);
        EXPECT_EQ(row.hNext, ::GetFocus()) << row.what;
        FocusIn(row.hTop, row.hEdit);
        Type(VK_SHIFT, VK_TAB);
        EXPECT_EQ(row.hPrev, ::GetFocus()) << row.what;
        FocusIn(row.hTop, row.hEdit);
        SetTextCaretAtEnd(row.hEdit, L"a");
        LRESULT nPage = w->tab.SendMessageW(TCM_GETCURSEL, 0, 0);
        Type(VK_CONTROL, VK_TAB);
        EXPECT_EQ(L"a\t", Text(row.hEdit)) << row.what;
        EXPECT_EQ(row.hEdit, ::GetFocus()) << row.what;
        EXPECT_EQ(nPage, w->tab.SendMessageW(TCM_GETCURSEL, 0, 0)) << row.what << ": no page change";
    }
    EXPECT_TRUE(w->dlg.m_clicks.empty());
    ::ShowWindow(w->dlg, SW_HIDE);
}

// What a control in the dialogs' mode sends to move on: forms and panels take it.
TEST_F(KeyFocus, FormsAndPanelsMoveTheFocusOnRequest)
{
    struct Row {
        const char* what;
        HWND hTo;
        HWND hFrom;
        WPARAM wParam;
        LPARAM lParam;
        HWND hExpected;
    } rows[] = {
        {"next, asked of the form", w->form, w->multi, 0, 0, w->rich},
        {"previous, asked of the form", w->form, w->multi, 1, 0, w->first},
        {"next, asked of a panel", w->panel, w->hHostMulti, 0, 0, w->panelEdit},
        {"previous, asked of a panel", w->panel, w->hHostMulti, 1, 0, w->rich},
        {"a named control", w->form, w->first, reinterpret_cast<WPARAM>(w->edit.m_hWnd), TRUE, w->edit},
        {"next in the dialog", w->dlg, w->dlgEdit, 0, 0, w->hDlgHostEdit},
    };
    for (const Row& row : rows) {
        FocusIn(::GetAncestor(row.hTo, GA_ROOT), row.hFrom);
        ::SendMessageW(row.hTo, WM_NEXTDLGCTL, row.wParam, row.lParam);
        EXPECT_EQ(row.hExpected, ::GetFocus()) << row.what;
    }
    ::ShowWindow(w->dlg, SW_HIDE);
}

// Delete, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+A belong to the edit holding the focus: none of the
// library's commands for them reaches the form or the dialog.
TEST_F(KeyFocus, LibraryShortcutsStayInsideTheFocusedEdit)
{
    struct Row { const char* what; bool bDialog; HWND hEdit; } rows[] = {
        {"library edit in the form", false, w->edit},
        {"library multi-line edit", false, w->multi},
        {"rich edit", false, w->rich},
        {"library edit in a panel", false, w->panelEdit},
        {"library edit in the dialog", true, w->dlgEdit},
    };
    for (const Row& row : rows) {
        HWND hTop = row.bDialog ? w->dlg.m_hWnd : w->form.m_hWnd;
        FocusIn(hTop, row.hEdit);
        ::SetWindowTextW(row.hEdit, L"abcd");
        ::SendMessageW(row.hEdit, EM_SETSEL, 0, 0);
        w->form.Clear();
        w->panel.Clear();
        w->dlg.Clear();
        Type(0, VK_DELETE);
        EXPECT_EQ(L"bcd", Text(row.hEdit)) << row.what;
        Type(VK_CONTROL, 'A');
        ::SendMessageW(row.hEdit, EM_SETSEL, 0, 3);
        Type(VK_CONTROL, 'C');
        Type(VK_CONTROL, 'X');
        EXPECT_EQ(L"", Text(row.hEdit)) << row.what;
        Type(VK_CONTROL, 'V');
        Type(VK_CONTROL, 'V');
        EXPECT_EQ(L"bcdbcd", Text(row.hEdit)) << row.what;
        EXPECT_TRUE(w->form.m_accels.empty()) << row.what;
        EXPECT_TRUE(w->panel.m_accels.empty()) << row.what;
        EXPECT_TRUE(w->dlg.m_accels.empty()) << row.what;
    }
    ::ShowWindow(w->dlg, SW_HIDE);
}

// A host accelerator typed into a window the host made itself reaches the nearest library window
// around it, once, as it does from a library edit.
TEST_F(KeyFocus, HostAcceleratorsReachTheFormFromAWindowTheLibraryDidNotMake)
{
    ACCEL accel = {FVIRTKEY | FCONTROL, 'K', static_cast<WORD>(kHostCommand)};
    app.m_hAccel = ::CreateAcceleratorTableW(&accel, 1);
    ASSERT_TRUE(app.m_hAccel);
    struct Row { const char* what; bool bDialog; HWND hFocus; bool bPanel; } rows[] = {
        {"host edit in the form", false, w->hHostEdit, false},
        {"host edit in a panel", false, w->hHostMulti, true},
        {"library edit in the form", false, w->edit, false},
        {"host edit in the dialog", true, w->hDlgHostEdit, false},
    };
    const std::vector<UINT> once = {kHostCommand};
    for (const Row& row : rows) {
        HWND hTop = row.bDialog ? w->dlg.m_hWnd : w->form.m_hWnd;
        FocusIn(hTop, row.hFocus);
        w->form.Clear();
        w->panel.Clear();
        w->dlg.Clear();
        Type(VK_CONTROL, 'K');
        EXPECT_EQ(row.bDialog ? once : std::vector<UINT>(), w->dlg.m_accels) << row.what;
        EXPECT_EQ(once, w->form.m_accels) << row.what << ": a dialog passes commands to its owner";
        EXPECT_EQ(row.bPanel ? once : std::vector<UINT>(), w->panel.m_accels) << row.what;
    }
    ::ShowWindow(w->dlg, SW_HIDE);
}

// As a click on a tab does: the parent is asked first and told after, and may refuse.
TEST_F(KeyFocus, CtrlTabSwitchesTheTabControlPagesInAForm)
{
    w->tab.SendMessageW(TCM_SETCURSEL, 0, 0);
    struct Row { bool bBack; HWND hFocus; LRESULT page; } rows[] = {
        {false, w->first, 1}, {false, w->edit, 2}, {false, w->tab, 0}, {true, w->first, 2},
        {true, w->hHostEdit, 1},
    };
    for (const Row& row : rows) {
        FocusIn(w->form, row.hFocus);
        w->form.Clear();
        TypeAndRun(app, vytest::KeyChord({VK_CONTROL, static_cast<WORD>(row.bBack ? VK_SHIFT : 0)}, VK_TAB));
        EXPECT_EQ(row.page, w->tab.SendMessageW(TCM_GETCURSEL, 0, 0)) << "page " << row.page;
        EXPECT_EQ(1, w->form.m_nTabChanges) << "page " << row.page;
        EXPECT_EQ(row.hFocus, ::GetFocus()) << "page " << row.page;
    }
    w->form.m_bRefuseTab = true;
    w->form.Clear();
    TypeAndRun(app, vytest::KeyChord({VK_CONTROL}, VK_TAB));
    w->form.m_bRefuseTab = false;
    EXPECT_EQ(1, w->tab.SendMessageW(TCM_GETCURSEL, 0, 0));
    EXPECT_EQ(0, w->form.m_nTabChanges);
    // Read-only text takes no tab character: the page changes.
    FocusIn(w->form, w->multi);
    ::SetWindowTextW(w->multi, L"a");
    w->multi.SendMessageW(EM_SETREADONLY, TRUE, 0);
    TypeAndRun(app, vytest::KeyChord({VK_CONTROL}, VK_TAB));
    w->multi.SendMessageW(EM_SETREADONLY, FALSE, 0);
    EXPECT_EQ(2, w->tab.SendMessageW(TCM_GETCURSEL, 0, 0));
    EXPECT_EQ(L"a", Text(w->multi));
}

// The page switched away from held the focus: it goes to the first tab stop of the page shown.
TEST_F(KeyFocus, SelectingAPageMovesTheFocusOutOfTheHiddenOne)
{
    w->pages.SelectPanel(&w->page[0]);
    FocusIn(w->form, w->pageEdit[0]);
    ::SetWindowTextW(w->pageEdit[1], L"");
    w->pages.SelectPanel(&w->page[1]);
    EXPECT_EQ(w->pageEdit[1].m_hWnd, ::GetFocus());
    Type(0, 'Q');
    EXPECT_EQ(L"q", Text(w->pageEdit[1]));
    w->pages.SelectPanel(&w->page[0]);
    EXPECT_EQ(w->pageEdit[0].m_hWnd, ::GetFocus());
    // Where the focus was elsewhere, it stays there.
    FocusIn(w->form, w->first);
    w->pages.SelectPanel(&w->page[1]);
    EXPECT_EQ(w->first.m_hWnd, ::GetFocus());
    w->pages.SelectPanel(&w->page[0]);
}

// The user switches to another window and back: the control that had the focus has it again.
TEST_F(KeyFocus, FocusComesBackToTheControlAfterAnotherWindowWasActive)
{
    struct Row { const char* what; HWND hTop; HWND hOther; HWND hEdit; } rows[] = {
        {"library edit in the form", w->form, w->dlg, w->edit},
        {"host edit in a panel", w->form, w->dlg, w->hHostMulti},
        {"library edit in the dialog", w->dlg, w->form, w->dlgEdit},
    };
    for (const Row& row : rows) {
        FocusIn(row.hTop, row.hEdit);
        ::SetWindowTextW(row.hEdit, L"");
        Activate(row.hOther);
        Activate(row.hTop);
        EXPECT_EQ(row.hEdit, ::GetFocus()) << row.what;
        Type(0, 'Q');
        EXPECT_EQ(L"q", Text(row.hEdit)) << row.what;
    }
    ::ShowWindow(w->dlg, SW_HIDE);
}

// A closing dialog gives the focus to its owner itself: the owner passes it on to its control.
TEST_F(KeyFocus, FocusComesBackToTheControlWhenADialogCloses)
{
    FocusIn(w->form, w->edit);
    CVyDialog dlg;
    DIALOG_CREATE dc;
    dc.hParent = w->form;
    dc.dwStyle = WS_POPUP | WS_CAPTION;
    dc.x = 460;
    dc.y = 260;
    dc.cx = 200;
    dc.cy = 100;
    vytest::OwnedWindows windows;
    ASSERT_TRUE(windows.Own(dlg.Create(&dc, TRUE)));
    dlg.CreateBtnOk(10, 10);
    HWND hDlg = dlg;
    FocusIn(hDlg, dlg.m_btnOk);
    Type(0, VK_RETURN);
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_EQ(w->edit.m_hWnd, ::GetFocus());
}

// Hidden or disabled while it has the focus, a control hands it to the next tab stop, so the
// next key and Tab still work.
TEST_F(KeyFocus, AHiddenOrDisabledFocusedControlHandsTheFocusOn)
{
    struct Row { const char* what; HWND hTop; HWND hControl; bool bHide; HWND hNext; HWND hAfter; } rows[] = {
        {"library edit disabled", w->form, w->edit, false, w->hHostEdit, w->last},
        {"library edit hidden", w->form, w->edit, true, w->hHostEdit, w->last},
        {"host edit hidden", w->form, w->hHostEdit, true, w->last, w->pageEdit[0]},
        {"button disabled", w->form, w->first, false, w->multi, w->rich},
        {"library edit disabled in the dialog", w->dlg, w->dlgEdit, false, w->hDlgHostEdit, w->dlg.m_btnOk},
        // The system tells no library window: the focus is gone, and Tab starts at the first tab stop.
        {"host edit disabled", w->form, w->hHostEdit, false, nullptr, w->first},
    };
    for (const Row& row : rows) {
        w->pages.SelectPanel(&w->page[0]);
        FocusIn(row.hTop, row.hControl);
        if (row.bHide)
            ::ShowWindow(row.hControl, SW_HIDE);
        else
            ::EnableWindow(row.hControl, FALSE);
        vytest::Pump();
        EXPECT_EQ(row.hNext, ::GetFocus()) << row.what;
        Type(0, VK_TAB);
        EXPECT_EQ(row.hAfter, ::GetFocus()) << row.what;
        ::ShowWindow(row.hControl, SW_SHOW);
        ::EnableWindow(row.hControl, TRUE);
    }
    ::ShowWindow(w->dlg, SW_HIDE);
}

}
