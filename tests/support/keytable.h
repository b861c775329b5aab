// Keyboard interplay of one focusable control at a time, typed through SendInput into the library's
// message loop: inside a form between two other tab stops and inside a dialog before OK and Cancel.
// Tab and Shift+Tab pass it once in order, Enter and Esc do one thing each, an arrow acts once, the
// control's own shortcuts reach it, and no key makes it send a notification twice.
#ifndef VYCLASS_TESTS_SUPPORT_KEYTABLE_H
#define VYCLASS_TESTS_SUPPORT_KEYTABLE_H

#include "window/app.h"
#include "window/form.h"
#include "controls/button.h"

#include "support/formtest.h"
#include "support/keyform.h"
#include "support/keyinput.h"
#include "support/reentry.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vytest {

// Records what the control with kReentryId tells it, the button clicks and the close requests, and
// keeps itself open.
template <class TBase>
class KeyParent : public TBase {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_CLOSE) {
            ++m_nCloses;
            return 0;
        }
        if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != kReentryId)
            m_clicks.push_back(LOWORD(wParam));
        Notice n = {msg, 0};
        if (IsFromControl(msg, wParam, lParam, n) && !IsBackgroundNotice(n))
            ++m_notes[n];
        return TBase::WndProc(msg, wParam, lParam);
    }

    void Clear()
    {
        m_nCloses = 0;
        m_clicks.clear();
        m_notes.clear();
    }

    HWND m_hControl = nullptr;
    int m_nCloses = 0;
    std::vector<UINT> m_clicks;
    std::map<Notice, int> m_notes;

private:
    bool IsFromControl(UINT msg, WPARAM wParam, LPARAM lParam, Notice& n) const
    {
        if (msg == WM_NOTIFY && lParam) {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            n.code = pHdr->code;
            return pHdr->idFrom == kReentryId;
        }
        if (msg == WM_COMMAND) {
            n.code = HIWORD(wParam);
            HWND hFrom = reinterpret_cast<HWND>(lParam);
            bool bFromChild = hFrom && m_hControl && (hFrom == m_hControl || ::IsChild(m_hControl, hFrom));
            return LOWORD(wParam) == kReentryId || bFromChild;
        }
        if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
            n.code = LOWORD(wParam);
            return lParam && ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == static_cast<int>(kReentryId);
        }
        return false;
    }
};

class KeyDialog : public KeyParent<CVyDialog> {
public:
    LRESULT OnClose(WPARAM, LPARAM) override
    {
        ++m_nCloses;
        return 0;
    }
};

// A key with the modifiers held, and what one press must do: from the state prepare() sets,
// probe() must answer after, and each notification listed must come exactly so often.
struct KeyAct {
    const char* what;
    std::vector<WORD> chord;            // modifiers, then the key
    std::function<void(HWND hControl)> prepare;
    std::function<long(HWND hControl)> probe;
    long after;
    std::map<Notice, int> notes = {};
};

// One focusable class: how to make it (with kReentryId, parented to the window given), whether it
// keeps Enter and Esc itself, its keys (arrows and shortcuts), and the notifications a key may send
// twice (the old and the new item, say).
struct KeyRow {
    const char* what;                   // a test name: letters and digits
    std::function<CVyWnd*(HWND hParent)> make;
    bool bOwnEnter;
    bool bOwnEsc;
    std::vector<KeyAct> keys;
    std::map<Notice, int> twice = {};
    std::function<void()> after = nullptr;  // ends what make() made besides the control
    const char* skip = nullptr;         // a known fault that makes the row fail
};

// The focus as a failure names it: its class and text.
inline std::string FocusName()
{
    HWND hFocus = ::GetFocus();
    std::wstring name = hFocus ? ClassOf(hFocus) + L" \"" + TextOf(hFocus) + L"\"" : L"none";
    return std::string(name.begin(), name.end());
}

// One form with a button before and after the control, and one dialog with the control before OK
// and Cancel, shown in turn.
struct KeyWindows {
    KeyParent<CVyForm> form;
    CVyPushButton before;
    CVyPushButton after;
    KeyDialog dlg;
    OwnedWindows owned;
};

class KeyTableTest : public WindowSuite<KeyWindows, ::testing::TestWithParam<size_t>> {
protected:
    static void SetUpTestSuite()
    {
        PrepareControls();
        KeyWindows& windows = MakeWindows();
        FORM_CREATE fc = vytest::ShownDesc<FORM_CREATE>(20, 20, 420, 300);
        if (!windows.owned.Own(windows.form.Create(&fc)))
            return;
        windows.before.Create(windows.form, 10, 10, 80, L"Before");
        windows.after.Create(windows.form, 10, 260, 80, L"After");
        DIALOG_CREATE dc = OwnedDialogDesc(windows.form, 460, 20, 420, 300);
        if (!windows.dlg.Create(&dc, 0))
            return;
        windows.dlg.CreateBtnOk(10, 240);
        windows.dlg.CreateBtnCancel(100, 240);
    }

    void SetUp() override { ASSERT_TRUE(w && w->after.m_hWnd && w->dlg.m_btnCancel.m_hWnd); }

    void FocusIn(HWND hTop, HWND hControl) { ASSERT_TRUE(ShowAndFocus(hTop, hControl, true)); }

    // Types the chord and checks that no notification came twice, but those the row or the key
    // expects more often; the parent's records stay.
    template <class TParent>
    void Type(TParent& parent, const KeyRow& row, const std::vector<WORD>& chord, const char* what,
              const std::map<Notice, int>& expected = {})
    {
        parent.Clear();
        TypeChord(m_app, chord);
        std::map<Notice, int> most = row.twice;
        for (const auto& kv : expected)
            most[kv.first] = kv.second;
        for (const auto& kv : parent.m_notes) {
            auto it = most.find(kv.first);
            int nMost = it == most.end() ? 1 : it->second;
            EXPECT_LE(kv.second, nMost) << what << ": " << NoticeName(kv.first);
        }
    }

    // Tab and Shift+Tab between the neighbours pass the control once each way.
    template <class TParent>
    void CheckTabOrder(TParent& parent, const KeyRow& row, HWND hControl, HWND hPrev, HWND hNext)
    {
        FocusIn(::GetAncestor(hControl, GA_ROOT), hPrev);
        Type(parent, row, {VK_TAB}, "Tab onto it");
        EXPECT_TRUE(FocusOn(hControl, true)) << "Tab onto it, went to " << FocusName();
        Type(parent, row, {VK_TAB}, "Tab off it");
        EXPECT_EQ(hNext, ::GetFocus()) << "Tab off it, went to " << FocusName();
        Type(parent, row, {VK_SHIFT, VK_TAB}, "Shift+Tab onto it");
        EXPECT_TRUE(FocusOn(hControl, true)) << "Shift+Tab onto it, went to " << FocusName();
        Type(parent, row, {VK_SHIFT, VK_TAB}, "Shift+Tab off it");
        EXPECT_EQ(hPrev, ::GetFocus()) << "Shift+Tab off it, went to " << FocusName();
    }

    template <class TParent>
    void CheckKeys(TParent& parent, const KeyRow& row, HWND hControl)
    {
        for (const KeyAct& key : row.keys) {
            FocusIn(::GetAncestor(hControl, GA_ROOT), hControl);
            if (key.prepare)
                key.prepare(hControl);
            Type(parent, row, key.chord, key.what, key.notes);
            EXPECT_EQ(key.after, key.probe(hControl)) << key.what;
            for (const auto& kv : key.notes) {
                auto it = parent.m_notes.find(kv.first);
                int n = it == parent.m_notes.end() ? 0 : it->second;
                EXPECT_EQ(kv.second, n) << key.what << ": " << NoticeName(kv.first);
            }
            EXPECT_TRUE(parent.m_clicks.empty()) << key.what;
            EXPECT_EQ(0, parent.m_nCloses) << key.what;
        }
    }

    void RunInForm(const KeyRow& row)
    {
        SCOPED_TRACE("in the form");
        std::unique_ptr<CVyWnd> pControl(row.make(w->form));
        OwnedWindows owned;
        ASSERT_TRUE(pControl && owned.Own(pControl->m_hWnd));
        HWND hControl = pControl->m_hWnd;
        ::SetWindowPos(hControl, w->before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        w->form.m_hControl = hControl;
        CheckTabOrder(w->form, row, hControl, w->before, w->after);
        for (WORD vk : {VK_RETURN, VK_ESCAPE}) {
            FocusIn(w->form, hControl);
            Type(w->form, row, {vk}, vk == VK_RETURN ? "Enter" : "Esc");
            EXPECT_EQ(0, w->form.m_nCloses) << "a form closes on no key";
            EXPECT_TRUE(w->form.m_clicks.empty());
            EXPECT_TRUE(::IsWindow(hControl));
        }
        CheckKeys(w->form, row, hControl);
        w->form.m_hControl = nullptr;
        ::DestroyWindow(hControl);
        if (row.after)
            row.after();
    }

    void RunInDialog(const KeyRow& row)
    {
        SCOPED_TRACE("in the dialog");
        std::unique_ptr<CVyWnd> pControl(row.make(w->dlg));
        OwnedWindows owned;
        ASSERT_TRUE(pControl && owned.Own(pControl->m_hWnd));
        HWND hControl = pControl->m_hWnd;
        ::SetWindowPos(hControl, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        w->dlg.m_hControl = hControl;
        CheckTabOrder(w->dlg, row, hControl, w->dlg.m_btnCancel, w->dlg.m_btnOk);
        struct { WORD vk; bool bOwn; UINT id; const char* what; } dialogKeys[] = {
            {VK_RETURN, row.bOwnEnter, CVyDialog::IDC_VYOK, "Enter"},
            {VK_ESCAPE, row.bOwnEsc, CVyDialog::IDC_VYCANCEL, "Esc"},
        };
        for (const auto& key : dialogKeys) {
            FocusIn(w->dlg, hControl);
            Type(w->dlg, row, {key.vk}, key.what);
            std::vector<UINT> clicks;
            if (!key.bOwn)
                clicks.push_back(key.id);
            EXPECT_EQ(clicks, w->dlg.m_clicks) << key.what;
            EXPECT_EQ(key.bOwn ? 0 : 1, w->dlg.m_nCloses) << key.what;
        }
        CheckKeys(w->dlg, row, hControl);
        w->dlg.m_hControl = nullptr;
        ::DestroyWindow(hControl);
        if (row.after)
            row.after();
        ::ShowWindow(w->dlg, SW_HIDE);
    }

    void RunRow(const KeyRow& row)
    {
        SCOPED_TRACE(row.what);
        if (row.skip)
            GTEST_SKIP() << row.skip;
        RunInForm(row);
        RunInDialog(row);
    }

    CVyWinApp m_app;
};

inline std::string KeyRowName(const std::vector<KeyRow>& rows, size_t i)
{
    return i < rows.size() ? rows[i].what : "none";
}

}

#endif
