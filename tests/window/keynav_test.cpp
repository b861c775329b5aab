// Keyboard use of forms and dialogs, typed through SendInput into the library's message loop: Tab
// order, the arrows in a radio group, Enter and Esc in a dialog, and the accelerators first.
#include "window/app.h"
#include "window/form.h"
#include "controls/combobox.h"
#include "controls/edit.h"
#include "controls/listview.h"
#include "controls/panel.h"

#include "support/formtest.h"
#include "support/keyform.h"
#include "support/keyinput.h"
#include "support/vytest.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using vytest::TypeAndRun;

const UINT kHostTab = 40002;

// A focusable control of its own class that records the commands and key-downs it receives, as a
// list or file view would see the library's accelerator commands.
class CommandRecorder : public CVyWnd {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND)
            m_commands.push_back(LOWORD(wParam));
        if (msg == WM_KEYDOWN)
            m_keyDowns.push_back(static_cast<UINT>(wParam));
        return CVyWnd::WndProc(msg, wParam, lParam);
    }

    std::vector<UINT> m_commands;
    std::vector<UINT> m_keyDowns;
};

// A dialog that records the clicks reaching it and stays open when they would close it.
class KeptDialog : public CVyDialog {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            m_clicks.push_back(LOWORD(wParam));
        return CVyDialog::WndProc(msg, wParam, lParam);
    }

    LRESULT OnClose(WPARAM, LPARAM) override
    {
        ++m_nCloses;
        return 0;
    }

    std::vector<UINT> m_clicks;
    int m_nCloses = 0;
};

HWND Edit(HWND hParent, int y, const wchar_t* text)
{
    return ::CreateWindowExW(0, L"EDIT", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 10, y,
                             120, 20, hParent, nullptr, nullptr, nullptr);
}

// One form and one dialog for the whole suite, shown and activated in turn.
struct NavWindows {
    CVyForm form;
    CVyPushButton first;
    CVyCheckBox check;
    CVyRadioButton radios[3];
    CVyPushButton last;
    CommandRecorder view;
    HWND hEdit = nullptr;
    CVyPanel panel;
    CVyPushButton inner;
    CVyEdit edit;
    CVyListView list;
    CVyComboBox combo;
    KeptDialog dlg;
    HWND hDlgEdit = nullptr;
    vytest::OwnedWindows owned;
};

class KeyNavigation : public vytest::WindowSuite<NavWindows> {
protected:
    static void SetUpTestSuite()
    {
        MakeWindows();
        FORM_CREATE fc = vytest::ShownDesc<FORM_CREATE>(20, 20, 300, 300);
        if (!w->owned.Own(w->form.Create(&fc)))
            return;
        HWND hForm = w->form;
        w->first.Create(hForm, 10, 10, 80, L"First");
        w->check.Create(hForm, 10, 40, L"Check", 0);
        for (int i = 0; i < 3; ++i)
            w->radios[i].Create(hForm, 10, 70 + 25 * i, L"Radio", 0);
        w->last.Create(hForm, 10, 150, 80, L"Last");
        WND_CREATE wc;
        wc.lpszClassName = L"vy_wc_test_keyview";
        wc.hParent = hForm;
        wc.dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP;
        wc.x = 10;
        wc.y = 180;
        wc.cx = 80;
        wc.cy = 30;
        w->view.Create(&wc);
        w->hEdit = Edit(hForm, 220, L"abcd");
        w->panel.Create(hForm, 150, 120, 120, 60, static_cast<HBRUSH>(nullptr), 0);
        w->inner.Create(w->panel, 5, 5, 80, L"Inner");
        w->edit.Create(hForm, 150, 190, 120, 20, WS_BORDER, 0);
        w->list.Create(hForm, 150, 10, 120, 100);
        w->list.InsertColumn(L"Name", 100, LVCFMT_LEFT);
        for (const wchar_t* name : {L"one", L"two", L"three"})
            w->list.InsertItem(name);
        w->combo.Create(hForm, 150, 240, 120, 100);

        DIALOG_CREATE dc = vytest::OwnedDialogDesc(hForm, 340, 20, 300, 200);
        if (!w->dlg.Create(&dc, 0))
            return;
        w->hDlgEdit = Edit(w->dlg, 10, L"text");
        w->dlg.CreateBtnOk(10, 50);
        w->dlg.CreateBtnCancel(100, 50);
        w->dlg.CreateBtnClose(190, 50);
        w->dlg.CreateBtnOptions(10, 90);
    }

    void SetUp() override
    {
        ASSERT_TRUE(w->hEdit && w->dlg.m_btnOptions.m_hWnd);
        w->view.m_commands.clear();
        w->view.m_keyDowns.clear();
        w->dlg.m_clicks.clear();
        w->dlg.m_nCloses = 0;
    }

    // Shows and activates the top-level window and puts the focus on the control.
    void FocusIn(HWND hTop, HWND hControl) { ASSERT_TRUE(vytest::ShowAndFocus(hTop, hControl)); }

    int Type(WORD modifier, WORD vk) { return TypeAndRun(app, modifier, vk); }

    // The tab stop holding the focus: the extended combo box keeps it in its inner combo box.
    static HWND FocusedStop()
    {
        HWND hFocus = ::GetFocus();
        return ::IsChild(w->combo, hFocus) ? w->combo.m_hWnd : hFocus;
    }

    CVyWinApp app;
};

// Buttons, the library's edit, list view and combo box, and the button inside a panel are tab stops.
TEST_F(KeyNavigation, TabVisitsTheTabStopsInCreationOrderAndShiftTabGoesBack)
{
    w->radios[0].Check();
    const std::vector<HWND> order = {w->first, w->check, w->radios[0], w->last, w->view, w->hEdit,
                                     w->inner, w->edit, w->list, w->combo};
    FocusIn(w->form, w->first);
    for (size_t i = 1; i <= order.size(); ++i) {
        ASSERT_EQ(7, Type(0, VK_TAB));
        EXPECT_EQ(order[i % order.size()], FocusedStop()) << "tab " << i;
    }
    for (size_t i = order.size(); i > 0; --i) {
        Type(VK_SHIFT, VK_TAB);
        EXPECT_EQ(order[i - 1], FocusedStop()) << "shift+tab " << i;
    }
}

TEST_F(KeyNavigation, TabIntoARadioGroupLandsOnItsCheckedButton)
{
    w->radios[0].Uncheck();
    w->radios[2].Check();
    FocusIn(w->form, w->check);
    Type(0, VK_TAB);
    EXPECT_EQ(w->radios[2].m_hWnd, ::GetFocus());
    Type(0, VK_TAB);
    EXPECT_EQ(w->last.m_hWnd, ::GetFocus()) << "the other radio buttons are no tab stops";
}

TEST_F(KeyNavigation, ArrowsMoveWithinTheRadioGroupCheckingTheButtonReached)
{
    w->radios[0].Check();
    w->radios[1].Uncheck();
    w->radios[2].Uncheck();
    FocusIn(w->form, w->radios[0]);
    struct Row { WORD vk; int focus; } rows[] = {
        {VK_DOWN, 1}, {VK_RIGHT, 2}, {VK_DOWN, 0}, {VK_UP, 2}, {VK_LEFT, 1},
    };
    for (const Row& row : rows) {
        Type(0, row.vk);
        EXPECT_EQ(w->radios[row.focus].m_hWnd, ::GetFocus()) << "key " << row.vk;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == row.focus, w->radios[i].IsChecked() != 0) << "key " << row.vk << " radio " << i;
    }
    // A push button is a group of its own: the arrows leave the focus where it is.
    FocusIn(w->form, w->first);
    Type(0, VK_DOWN);
    EXPECT_EQ(w->first.m_hWnd, ::GetFocus());
}

TEST_F(KeyNavigation, EnterPressesTheDefaultButtonAndEscCancelsInADialog)
{
    struct Row { const char* what; HWND focus; WORD vk; UINT click; int closes; } rows[] = {
        {"Enter in the edit", w->hDlgEdit, VK_RETURN, CVyDialog::IDC_VYOK, 1},
        {"Enter on Cancel", w->dlg.m_btnCancel, VK_RETURN, CVyDialog::IDC_VYCANCEL, 1},
        {"Enter on Options", w->dlg.m_btnOptions, VK_RETURN, CVyDialog::IDC_VYOPTIONS, 0},
        {"Esc in the edit", w->hDlgEdit, VK_ESCAPE, CVyDialog::IDC_VYCANCEL, 1},
        {"Esc on OK", w->dlg.m_btnOk, VK_ESCAPE, CVyDialog::IDC_VYCANCEL, 1},
    };
    for (const Row& row : rows) {
        FocusIn(w->dlg, row.focus);
        w->dlg.m_clicks.clear();
        w->dlg.m_nCloses = 0;
        Type(0, row.vk);
        EXPECT_EQ(std::vector<UINT>{row.click}, w->dlg.m_clicks) << row.what;
        EXPECT_EQ(row.closes, w->dlg.m_nCloses) << row.what;
    }
    ::ShowWindow(w->dlg, SW_HIDE);
}

TEST_F(KeyNavigation, EscActsAsCloseInADialogWithoutCancel)
{
    FocusIn(w->dlg, w->hDlgEdit);
    ::EnableWindow(w->dlg.m_btnCancel, FALSE);
    Type(0, VK_ESCAPE);
    ::EnableWindow(w->dlg.m_btnCancel, TRUE);
    EXPECT_EQ(std::vector<UINT>{CVyDialog::IDC_VYCLOSE}, w->dlg.m_clicks);
    EXPECT_EQ(1, w->dlg.m_nCloses);
    ::ShowWindow(w->dlg, SW_HIDE);
}

// The library's accelerators still reach the focused control, and the key itself too; a form is
// no dialog, so Enter and Esc there are the control's.
TEST_F(KeyNavigation, AcceleratorsStillReachTheFocusedControlInAFormWithTabStops)
{
    FocusIn(w->form, w->view);
    struct Row { WORD modifier; WORD vk; UINT command; } rows[] = {
        {VK_CONTROL, 'C', VYID_COPY}, {VK_CONTROL, 'V', VYID_PASTE}, {0, VK_DELETE, VYID_DELETE}, {0, VK_RETURN, 0},
        {0, VK_ESCAPE, 0},
    };
    for (const Row& row : rows) {
        w->view.m_commands.clear();
        w->view.m_keyDowns.clear();
        Type(row.modifier, row.vk);
        std::vector<UINT> expected;
        if (row.command)
            expected.push_back(row.command);
        EXPECT_EQ(expected, w->view.m_commands) << "key " << row.vk;
        const auto& downs = w->view.m_keyDowns;
        EXPECT_EQ(1, std::count(downs.begin(), downs.end(), row.vk)) << "key " << row.vk;
        EXPECT_EQ(w->view.m_hWnd, ::GetFocus());
    }
}

// The library's view takes Ctrl+A as its select-all command, keeps its arrows, and Tab leaves it.
TEST_F(KeyNavigation, FocusedListViewGetsTheAcceleratorCommandAndKeepsItsArrows)
{
    FocusIn(w->form, w->list);
    Type(VK_CONTROL, 'A');
    EXPECT_EQ(3, ListView_GetSelectedCount(w->list));
    Type(0, VK_DOWN);
    EXPECT_EQ(w->list.m_hWnd, ::GetFocus());
    Type(0, VK_TAB);
    EXPECT_EQ(w->combo.m_hWnd, FocusedStop()) << "the combo box was made after the view";
    Type(0, VK_TAB);
    EXPECT_EQ(w->first.m_hWnd, ::GetFocus()) << "made last, the combo box is followed by the first tab stop";
}

TEST_F(KeyNavigation, FocusedEditKeepsItsKeysAndArrows)
{
    ::SetWindowTextW(w->hEdit, L"abcd");
    FocusIn(w->form, w->hEdit);
    ::SendMessageW(w->hEdit, EM_SETSEL, 0, 0);
    Type(0, VK_DELETE);
    Type(0, VK_RIGHT);
    Type(0, 'X');
    wchar_t text[16] = {};
    ::GetWindowTextW(w->hEdit, text, ARRAYSIZE(text));
    EXPECT_EQ(std::wstring(L"bxcd"), text);
    EXPECT_EQ(w->hEdit, ::GetFocus());
}

TEST_F(KeyNavigation, HostAcceleratorForTabWinsOverNavigation)
{
    ACCEL accel = {FVIRTKEY, VK_TAB, static_cast<WORD>(kHostTab)};
    app.m_hAccel = ::CreateAcceleratorTableW(&accel, 1);
    ASSERT_TRUE(app.m_hAccel);
    FocusIn(w->form, w->view);
    Type(0, VK_TAB);
    EXPECT_EQ(std::vector<UINT>{kHostTab}, w->view.m_commands);
    EXPECT_EQ(w->view.m_hWnd, ::GetFocus());
    ::DestroyAcceleratorTable(app.m_hAccel);
    app.m_hAccel = nullptr;
}

}
