// Every focusable control, typed to through the library's message loop inside a form between two
// other tab stops and inside a dialog before OK and Cancel.
#include "vyclass.h"

#include "controls/ctltest.h"
#include "support/keytable.h"

#include <gtest/gtest.h>

namespace {

using vytest::KeyAct;
using vytest::KeyRow;
using vytest::kReentryId;
using vytest::Command;
using vytest::Notice;
using vytest::Notify;
using vytest::WithReentryId;

// Each Make function below places its control at this one position, either in its own Create call
// or through ChildDesc; only the sizes differ.
const int kX = 120;
const int kY = 60;

// TDesc appears only in the return type, so the caller has to name it, as in
// ChildDesc<LISTBOX_CREATE>(hParent, 150, 80).
template <class TDesc>
TDesc ChildDesc(HWND hParent, int cx, int cy)
{
    return vytest::ReentryChildDesc<TDesc>(hParent, kX, kY, cx, cy);
}

// Narrows the LRESULT to the long that the table's probes return. On 64-bit Windows a long has 32
// bits, so use it for counts, positions and states, and not for results that are handles or
// pointers.
long Send(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return static_cast<long>(::SendMessageW(hWnd, msg, wParam, lParam));
}

// Counts characters without the terminator. The 6 expected of Ctrl+V is the prepared "abc" plus
// three pasted characters, which fits the "abc" that the Ctrl+X entry before it cuts; keep those
// two entries in that order.
long TextLength(HWND hWnd)
{
    return ::GetWindowTextLengthW(hWnd);
}

void SetText(HWND hWnd, const wchar_t* text)
{
    ::SetWindowTextW(hWnd, text);
    // The key entries count from a caret at the start with nothing selected: from there Right
    // lands at 1, and Delete takes the "a" of "abc" and leaves a length of 2.
    Send(hWnd, EM_SETSEL, 0, 0);
}

// Answers -1 while a range is selected, so a key that extends the selection cannot pass for one
// that moved the caret. The positions come back through the two pointers, because the message's
// own result packs them into 16 bits each.
long Caret(HWND hWnd)
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == end ? static_cast<long>(end) : -1;
}

// Counts the Ctrl+A presses reaching it: the system edit under Wine selects nothing for them.
class SelectAllCountingEdit : public CVyEdit {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The high bit of GetKeyState tells that Ctrl is down as of the key messages this thread
        // has taken from its queue. A plain "a" therefore isn't counted.
        if (msg == WM_KEYDOWN && wParam == 'A' && (::GetKeyState(VK_CONTROL) & 0x8000))
            ++m_nSelectAll;
        return CVyEdit::WndProc(msg, wParam, lParam);
    }

    // Nothing here sets it back, so the 1 expected by the Ctrl+A entry holds for a control that
    // has seen exactly one such press.
    long m_nSelectAll = 0;
};

// Works only on windows made by MakeEdit. Any other window gives -1, which no real count can
// equal, so a wrong control fails the entry instead of reading as "no press yet".
long SelectAllPresses(HWND hWnd)
{
    auto* pEdit = dynamic_cast<SelectAllCountingEdit*>(CVyWnd::FromHandle(hWnd));
    return pEdit ? pEdit->m_nSelectAll : -1;
}

CVyWnd* MakeEdit(HWND hParent, DWORD dwStyle, int cy)
{
    // The counting class has to be made here, and not a plain CVyEdit, because SelectAllPresses
    // casts to it.
    auto* p = new SelectAllCountingEdit;
    p->Create(hParent, kX, kY, 120, cy, WS_BORDER | dwStyle, 0);
    return WithReentryId(p);
}

// An entry reads: label, keys held together, preparation, probe, expected probe value, expected
// notices with their counts. Ctrl+A has no preparation and expects no notice, since it is judged
// by the counter alone. Ctrl+X first selects the whole text, without which there would be nothing
// to cut.
std::vector<KeyAct> EditKeys()
{
    auto text = [](HWND h) { SetText(h, L"abc"); };
    return {
        {"Right", {VK_RIGHT}, text, Caret, 1, {}},
        {"Ctrl+A", {VK_CONTROL, 'A'}, nullptr, SelectAllPresses, 1, {}},
        {"Delete", {VK_DELETE}, text, TextLength, 2, {{Command(EN_CHANGE), 1}}},
        {"Ctrl+X", {VK_CONTROL, 'X'}, [](HWND h) { SetText(h, L"abc"); Send(h, EM_SETSEL, 0, -1); },
         TextLength, 0, {{Command(EN_CHANGE), 1}}},
        {"Ctrl+V", {VK_CONTROL, 'V'}, text, TextLength, 6, {{Command(EN_CHANGE), 1}}},
    };
}

CVyWnd* MakePushButton(HWND hParent)
{
    auto* p = new CVyPushButton;
    p->Create(hParent, kX, kY, 80, L"Push");
    return WithReentryId(p);
}

CVyWnd* MakeCheckBox(HWND hParent)
{
    auto* p = new CVyCheckBox;
    p->Create(hParent, kX, kY, L"Check", 0);
    return WithReentryId(p);
}

CVyWnd* MakeCombo(HWND hParent)
{
    auto* p = new CVyComboBox;
    COMBOBOX_CREATE cc = ChildDesc<COMBOBOX_CREATE>(hParent, 150, 120);
    p->Create(&cc);
    // AddString takes a pointer to non-const text, hence the casts of the literals.
    p->AddString(const_cast<wchar_t*>(L"one"));
    p->AddString(const_cast<wchar_t*>(L"two"));
    // Starts on the first entry so that Down has a second one to reach. CB_SETCURSEL sends no
    // CBN_SELCHANGE, so setting the start does not add to the notices of the key.
    p->SendMessageW(CB_SETCURSEL, 0, 0);
    return p;
}

CVyWnd* MakeListBox(HWND hParent)
{
    auto* p = new CVyListBox;
    LISTBOX_CREATE lc = ChildDesc<LISTBOX_CREATE>(hParent, 150, 80);
    p->Create(&lc);
    WithReentryId(p);
    p->AddString(const_cast<wchar_t*>(L"one"));
    p->AddString(const_cast<wchar_t*>(L"two"));
    // As with the combo box, LB_SETCURSEL moves the selection without an LBN_SELCHANGE.
    p->SendMessageW(LB_SETCURSEL, 0, 0);
    return p;
}

CVyWnd* MakeTab(HWND hParent)
{
    auto* p = new CVyTabCtrl;
    TABCTRL_CREATE tc = ChildDesc<TABCTRL_CREATE>(hParent, 240, 60);
    p->Create(&tc);
    // The Right entry goes from tab 0 to tab 1, so it needs at least two tabs.
    vytest::InsertThreeTabs(*p);
    return p;
}

CVyWnd* MakeTrackbar(HWND hParent)
{
    auto* p = new CVyTrackbar;
    // No range is set, so the trackbar keeps its default of 0 to 100 with a line step of 1: Right
    // from 0 gives 1 and reports TB_LINEDOWN.
    p->Create(hParent, kX, kY, 200, 30, 0);
    return WithReentryId(p);
}

// A template so that CVyListView and CVyDataListView get the same column and rows and can share
// ListKeys and kListChanges.
template <class TList>
CVyWnd* MakeList(HWND hParent)
{
    auto* p = new TList;
    LISTVIEW_CREATE lc = ChildDesc<LISTVIEW_CREATE>(hParent, 200, 100);
    p->Create(&lc);
    WithReentryId(p);
    p->Build();
    p->InsertColumn(CVyString(L"Name"), 100, LVCFMT_LEFT);
    // Three rows are what ListKeys counts on: Ctrl+A expects 3 selected, and Delete expects that 3
    // are still there.
    for (const wchar_t* text : {L"one", L"two", L"three"})
        p->InsertItem(text);
    return p;
}

// Leaves row 0 as the one focused and selected row, whatever earlier keys did. The clearing has to
// come first, or rows selected by a former Ctrl+A would stay selected.
void FocusFirstRow(HWND hList)
{
    LVITEMW item = {};
    // The mask names the bits to write and serves both calls: state 0 clears them, and index -1
    // applies that to all rows.
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    item.state = 0;
    Send(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    Send(hList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
}

// A move changes the old row and the new one, and the view marks the focused row as well.
const std::map<Notice, int> kListChanges = {{Notify(LVN_ITEMCHANGING), 5}, {Notify(LVN_ITEMCHANGED), 5}};

// Ctrl+A expects two LVN_KEYDOWN notices because the Ctrl press is reported as well as the A.
// Delete is reported once and removes nothing: the view itself deletes no rows on that key.
std::vector<KeyAct> ListKeys()
{
    return {
        {"Down", {VK_DOWN}, FocusFirstRow,
         [](HWND h) { return Send(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED); }, 1,
         {{Notify(LVN_KEYDOWN), 1}}},
        {"Ctrl+A", {VK_CONTROL, 'A'}, FocusFirstRow, [](HWND h) { return Send(h, LVM_GETSELECTEDCOUNT); }, 3,
         {{Notify(LVN_KEYDOWN), 2}}},
        {"Delete", {VK_DELETE}, FocusFirstRow, [](HWND h) { return Send(h, LVM_GETITEMCOUNT); }, 3,
         {{Notify(LVN_KEYDOWN), 1}}},
    };
}

CVyWnd* MakeTree(HWND hParent)
{
    auto* p = new CVyTreeView;
    TREEVIEW_CREATE tc = ChildDesc<TREEVIEW_CREATE>(hParent, 200, 100);
    p->Create(&tc);
    WithReentryId(p);
    p->InsertRoot(0, L"one");
    p->InsertRoot(0, L"two");
    return p;
}

// Compares the handles here because an HTREEITEM would not fit the probe's long. It needs a tree
// with two roots: with fewer, the missing sibling is null and would equal an empty selection.
long SelectedIsSecondRoot(HWND hTree)
{
    HTREEITEM hSecond = TreeView_GetNextSibling(hTree, TreeView_GetRoot(hTree));
    return TreeView_GetSelection(hTree) == hSecond;
}

CVyWnd* MakeRadio(HWND hParent)
{
    auto* p = new CVyRadioButton;
    p->Create(hParent, kX, kY, L"Radio", 0);
    return WithReentryId(p);
}

CVyWnd* MakeIconButton(HWND hParent)
{
    auto* p = new CVyIconButton;
    // The id goes in through Create itself, so this control needs no WithReentryId.
    p->Create(hParent, kX, kY, vytest::kLibIconId, kReentryId);
    return p;
}

CVyWnd* MakeCurEdit(HWND hParent)
{
    auto* p = new CVyCurEdit;
    p->Create(hParent, kX, kY, 120, 20, WS_BORDER, 0);
    return WithReentryId(p);
}

CVyWnd* MakeRichEdit(HWND hParent)
{
    auto* p = new CVyRichEdit;
    RICHEDIT_CREATE rc = ChildDesc<RICHEDIT_CREATE>(hParent, 120, 40);
    // Replaces the style that came with the descriptor rather than adding to it. ES_MULTILINE is
    // what lets Enter break the line.
    rc.dwStyle = WS_BORDER | ES_MULTILINE;
    if (p->Create(&rc))
        p->Build();
    return p;
}

// Built on the first call and then shared, so the index a test receives means the same row in the
// instantiation, the test body and the name generator. kListChanges is defined above the
// instantiation and so is initialized before anything below can ask for the table.
const std::vector<KeyRow>& Rows()
{
    // Enter is pressed with the caret before "ab", giving an empty line and "ab", hence 2 lines.
    // The check box and radio button are unchecked first so that Space has something to change.
    // Push and icon buttons keep no state to read: their probe is a constant 0, and the BN_CLICKED
    // count carries the check.
    static const std::vector<KeyRow> rows = {
        {"Edit", [](HWND h) { return MakeEdit(h, 0, 20); }, false, false, EditKeys()},
        {"MultiLineEdit", [](HWND h) { return MakeEdit(h, ES_MULTILINE | ES_AUTOVSCROLL, 40); }, true, false,
         {{"Enter", {VK_RETURN}, [](HWND h) { SetText(h, L"ab"); }, [](HWND h) { return Send(h, EM_GETLINECOUNT); },
           2, {{Command(EN_CHANGE), 1}}}}},
        {"RichEdit", MakeRichEdit, true, false,
         {{"Enter", {VK_RETURN}, [](HWND h) { SetText(h, L"ab"); }, [](HWND h) { return Send(h, EM_GETLINECOUNT); },
           2, {{Command(EN_CHANGE), 1}}}},
         // one filter notice per message of a key: press, character, release
         {{Notify(EN_MSGFILTER), 3}}},
        {"CurEdit", MakeCurEdit, false, false,
         {{"Digit", {'5'}, [](HWND h) { SetText(h, L""); }, TextLength, 1, {{Command(EN_CHANGE), 1}}},
          {"Delete", {VK_DELETE}, [](HWND h) { SetText(h, L"12"); }, TextLength, 1, {{Command(EN_CHANGE), 1}}}}},
        {"RadioButton", MakeRadio, false, false,
         {{"Space", {VK_SPACE}, [](HWND h) { Send(h, BM_SETCHECK, BST_UNCHECKED); },
           [](HWND h) { return Send(h, BM_GETCHECK); }, BST_CHECKED, {{Command(BN_CLICKED), 1}}}}},
        {"IconButton", MakeIconButton, true, false,
         {{"Space", {VK_SPACE}, nullptr, [](HWND) { return 0L; }, 0, {{Command(BN_CLICKED), 1}}}}},
        {"PushButton", MakePushButton, true, false,
         {{"Space", {VK_SPACE}, nullptr, [](HWND) { return 0L; }, 0, {{Command(BN_CLICKED), 1}}}}},
        {"CheckBox", MakeCheckBox, false, false,
         {{"Space", {VK_SPACE}, [](HWND h) { Send(h, BM_SETCHECK, BST_UNCHECKED); },
           [](HWND h) { return Send(h, BM_GETCHECK); }, BST_CHECKED, {{Command(BN_CLICKED), 1}}}}},
        {"ComboBox", MakeCombo, false, false,
         {{"Down", {VK_DOWN}, [](HWND h) { Send(h, CB_SETCURSEL, 0); }, [](HWND h) { return Send(h, CB_GETCURSEL); },
           1, {{Command(CBN_SELCHANGE), 1}}}}},
        {"ListBox", MakeListBox, false, false,
         {{"Down", {VK_DOWN}, [](HWND h) { Send(h, LB_SETCURSEL, 0); }, [](HWND h) { return Send(h, LB_GETCURSEL); },
           1, {{Command(LBN_SELCHANGE), 1}}}}},
        {"TabCtrl", MakeTab, false, false,
         {{"Right", {VK_RIGHT}, [](HWND h) { Send(h, TCM_SETCURSEL, 0); },
           [](HWND h) { return Send(h, TCM_GETCURSEL); }, 1, {{Notify(TCN_SELCHANGE), 1}}}}},
        {"Trackbar", MakeTrackbar, false, false,
         {{"Right", {VK_RIGHT}, [](HWND h) { Send(h, TBM_SETPOS, TRUE, 0); },
           [](HWND h) { return Send(h, TBM_GETPOS); }, 1, {{{WM_HSCROLL, TB_LINEDOWN}, 1}}}}},
        {"ListView", MakeList<CVyListView>, false, false, ListKeys(), kListChanges},
        {"DataListView", MakeList<CVyDataListView>, false, false, ListKeys(), kListChanges},
        {"TreeView", MakeTree, false, false,
         {{"Down", {VK_DOWN}, [](HWND h) { TreeView_SelectItem(h, TreeView_GetRoot(h)); }, SelectedIsSecondRoot, 1,
           {{Notify(TVN_SELCHANGEDW), 1}}}}},
    };
    return rows;
}

class ControlKeys : public vytest::KeyTableTest {
};

TEST_P(ControlKeys, TabEnterEscArrowsAndShortcuts)
{
    RunRow(Rows()[GetParam()]);
}

// The parameter is an index and not the row itself. A new row in the table is picked up by the
// Range without a change here.
INSTANTIATE_TEST_SUITE_P(Controls, ControlKeys, ::testing::Range<size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // The row's label becomes part of the test's name, which googletest
                             // wants unique and made of letters, digits and underscores; labels
                             // added to the table must keep to that.
                             return vytest::KeyRowName(Rows(), info.param);
                         });

}
