// Combo box and list box: items with texts and values, texts of any length, deletion, and the
// combo box's notifications reaching the parent once.
#include "controls/ctltest.h"
#include "controls/combobox.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Exercises the combo box and list box wrappers through real windows: each test gets a fresh
// hidden form as parent, and a combo box made on it before the body runs. Notifications pass from
// the inner control to the combo box's window and on to the form, which counts them before its
// base class handles them. Items go in and come back through the wrapper's own calls, so return
// values, out-of-range indexes and text lengths are checked there. The list box tests reuse the
// same fixture and make their own control. The size checks below hold the wrappers and the create
// record to a fixed layout.
static_assert(sizeof(COMBOBOX_CREATE) == sizeof(WND_CREATE), "the window descriptor alone");
static_assert(sizeof(CVyComboBox) == sizeof(CVyWnd) + 2 * sizeof(HWND), "inner combo box and edit");
static_assert(sizeof(CVyListBox) == sizeof(CVyWnd), "no members of its own");

using vytest::kCopyId;

// A form that counts the combo box notifications reaching its object, by code and sender.
class NoteForm : public CVyForm {
public:
    // Counting comes before the base call, so a message is counted on arrival whatever the base
    // class then does with it. A notification sent round twice shows as a count of 2.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
            ++m_nSelChanges;
            m_hLastSender = reinterpret_cast<HWND>(lParam);
        }
        if (msg == WM_NOTIFY)
            ++m_notes[reinterpret_cast<const NMHDR*>(lParam)->code];
        return CVyForm::WndProc(msg, wParam, lParam);
    }

    // Keyed by the code as UINT. The CBEN codes are negative numbers, so lookups must cast them
    // the same way to find the entry.
    std::map<UINT, int> m_notes;
    int m_nSelChanges = 0;
    HWND m_hLastSender = nullptr;
};

class ComboBoxTest : public vytest::HiddenFormTest<NoteForm> {
protected:
    static void SetUpTestSuite()
    {
        // What the application's start-up registers for it (the rich-edit library stays unloaded).
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_USEREX_CLASSES};
        ::InitCommonControlsEx(&icc);
    }

    // The base class makes m_form, which must exist before it can be the combo box's parent.
    void SetUp() override
    {
        vytest::HiddenFormTest<NoteForm>::SetUp();
        ASSERT_NE(m_combo.Create(m_form, 10, 10, 150, 200), nullptr);
    }

    void AddThree()
    {
        for (const wchar_t* text : {L"One", L"Two", L"Three"})
            m_combo.AddString(const_cast<wchar_t*>(text));
    }

    CVyComboBox m_combo;
};

TEST_F(ComboBoxTest, ComboBoxIsADropDownListOnTheExtendedComboBox)
{
    EXPECT_EQ(vytest::ClassOf(m_combo), L"vy_wc_combobox");
    // The combo box type is a value in the low two bits, not a set of flags: simple is 1,
    // drop-down 2, drop-down list 3. Comparing the masked value tells 3 from 1 and 2, which a
    // plain bit test would not.
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(m_combo, GWL_STYLE)) & 3u, static_cast<DWORD>(CBS_DROPDOWNLIST));
    HWND hInner = m_combo.GetComboCtl();
    EXPECT_NE(hInner, nullptr);
    EXPECT_EQ(m_combo.m_hCombo, hInner);
    EXPECT_EQ(::GetParent(hInner), m_combo.m_hWnd);
    EXPECT_EQ(m_combo.GetEdit(), nullptr);  // a drop-down list has no edit
    EXPECT_EQ(m_combo.m_hEdit, nullptr);
}

TEST_F(ComboBoxTest, ItemsCarryTextsAndValues)
{
    AddThree();
    EXPECT_EQ(m_combo.GetCount(), 3);
    EXPECT_NE(m_combo.SetItemParam(1, 42), 0);
    EXPECT_EQ(m_combo.GetItemParam(0), 0);
    EXPECT_EQ(m_combo.GetItemParam(1), 42);
    EXPECT_EQ(m_combo.GetItemParam(2), 0);
    // With three items, 7 and -1 name none. They give 0, the same as an item whose value was not
    // set, so 0 alone does not tell a caller that the item exists.
    EXPECT_EQ(m_combo.GetItemParam(7), 0);
    EXPECT_EQ(m_combo.GetItemParam(-1), 0);
    // Host data is pointer-sized.
    LONG_PTR pointer = reinterpret_cast<LONG_PTR>(&m_combo);
    // On 64-bit builds an address cut to 32 bits on the way in or out would not compare equal
    // here.
    m_combo.SetItemParam(2, pointer);
    EXPECT_EQ(m_combo.GetItemParam(2), pointer);

    EXPECT_EQ(m_combo.GetLBText(0), L"One");
    EXPECT_EQ(m_combo.GetLBText(2), L"Three");
    EXPECT_EQ(m_combo.GetLBTextLen(2), 5);
    // Index 3 is the first one past the end. In the extended combo box's own messages -1 stands
    // for the edit's item, but here it must read as empty too.
    EXPECT_EQ(m_combo.GetLBText(3), L"");
    EXPECT_EQ(m_combo.GetLBTextLen(3), 0);
    EXPECT_EQ(m_combo.GetLBText(-1), L"");
    EXPECT_EQ(m_combo.GetLBTextLen(-1), 0);
}

TEST_F(ComboBoxTest, SelectionGivesItsTextAndValue)
{
    EXPECT_EQ(m_combo.GetCurSel(), -1);
    EXPECT_EQ(m_combo.GetCurSelText(), L"");
    EXPECT_EQ(m_combo.GetCurSelItemParam(), 0);
    AddThree();
    m_combo.SetItemParam(1, 7);
    // The result is a success flag and not the chosen index.
    EXPECT_NE(m_combo.SetCurSel(1), 0);
    EXPECT_EQ(m_combo.GetCurSel(), 1);
    EXPECT_EQ(m_combo.GetCurSelText(), L"Two");
    EXPECT_EQ(m_combo.GetCurSelItemParam(), 7);
    EXPECT_EQ(m_combo.SetCurSel(-1), 0);    // clears the selection, and the control answers CB_ERR
    EXPECT_EQ(m_combo.GetCurSel(), -1);
    // Past the end gives 0, just as clearing with -1 does, so GetCurSel is what tells the two
    // apart.
    EXPECT_EQ(m_combo.SetCurSel(9), 0);
}

TEST_F(ComboBoxTest, LongItemTextsComeBackWhole)
{
    // 0 is the empty text, 255 and 256 lie on either side of a common buffer size, and 5000 is far
    // beyond it.
    const size_t lengths[] = {0, 1, 255, 256, 1000, 5000};
    for (size_t n : lengths) {
        std::wstring text(n, L'x');
        // back() needs a non-empty string. The differing last character reveals a text whose end
        // was lost or replaced.
        if (n)
            text.back() = L'!';
        // Items pile up over the loop, so the text is read back by the index AddString returned.
        int i = m_combo.AddString(const_cast<wchar_t*>(text.c_str()));
        ASSERT_GE(i, 0);
        EXPECT_EQ(m_combo.GetLBTextLen(i), static_cast<int>(n));
        EXPECT_EQ(std::wstring(m_combo.GetLBText(i)), text) << n;
    }
}

TEST_F(ComboBoxTest, SetStringTakesTheCurrentLanguagesText)
{
    AddThree();
    EXPECT_NE(m_combo.SetString(0, kCopyId), 0);
    EXPECT_EQ(m_combo.GetLBText(0), L"Copy");
    vytest::GermanLang german("[String]\r\nCopy=Kopieren\r\n");
    // The string is looked up when SetString is called: the same id gave "Copy" above and gives
    // the German text now. Item 2 shows that its neighbours are left alone.
    m_combo.SetString(1, kCopyId);
    EXPECT_EQ(m_combo.GetLBText(1), L"Kopieren");
    EXPECT_EQ(m_combo.GetLBText(2), L"Three");
}

TEST_F(ComboBoxTest, DeletingLeavesTheCountOfRemainingItems)
{
    EXPECT_EQ(m_combo.DeleteAllItems(), 0);
    AddThree();
    // The result is what remains, 3 - 1 = 2, and the later items move up, so "Three" is now at
    // index 1.
    EXPECT_EQ(m_combo.DeleteItem(1), 2);
    EXPECT_EQ(m_combo.GetLBText(1), L"Three");
    m_combo.AddString(const_cast<wchar_t*>(L"Four"));
    EXPECT_EQ(m_combo.DeleteAllItems(), 0);
    EXPECT_EQ(m_combo.GetCount(), 0);
}

TEST_F(ComboBoxTest, ASelectionChangeReachesTheParentOnceFromTheComboBox)
{
    AddThree();
    // Selecting by message sends no CBN_SELCHANGE, so the one counted below comes from the Down
    // key, which moves the selection from 0 to 1.
    m_combo.SetCurSel(0);
    HWND hInner = m_combo.GetComboCtl();
    ::SendMessageW(hInner, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(hInner, WM_KEYUP, VK_DOWN, 0);
    vytest::Pump(20);
    EXPECT_EQ(m_combo.GetCurSel(), 1);
    EXPECT_EQ(m_form.m_nSelChanges, 1);
    // The form must see the wrapper's window as the sender, not the inner combo box that took the
    // key.
    EXPECT_EQ(m_form.m_hLastSender, m_combo.m_hWnd);
}

// The parent reflects the notification to the combo box's object; the system control, which hands
// on what it receives, must not get it back.
TEST_F(ComboBoxTest, EachItemNotificationReachesTheParentOnce)
{
    m_form.m_notes.clear();
    AddThree();
    EXPECT_EQ(m_form.m_notes[static_cast<UINT>(CBEN_INSERTITEM)], 3);
    m_combo.DeleteItem(1);
    EXPECT_EQ(m_form.m_notes[static_cast<UINT>(CBEN_DELETEITEM)], 1);
    m_combo.DeleteAllItems();
    // The counts add up: one from the single deletion and two from clearing the remaining items.
    EXPECT_EQ(m_form.m_notes[static_cast<UINT>(CBEN_DELETEITEM)], 3);
}

// Shown without activation: a hidden window keeps no update region.
TEST_F(ComboBoxTest, ComboBoxRepaintsTheParentUnderIt)
{
    m_form.Show(SW_SHOWNA);
    ::UpdateWindow(m_form);
    ::ValidateRect(m_form, nullptr);
    // A second combo box is needed because m_combo was made while the form was still hidden. The
    // form's update region has just been emptied, so what is dirty afterwards comes from this
    // creation.
    CVyComboBox other;
    ASSERT_NE(other.Create(m_form, 10, 100, 150, 200), nullptr);
    RECT rcDirty = {};
    ASSERT_TRUE(::GetUpdateRect(m_form, &rcDirty, FALSE));
    RECT rcUnder = other.GetRectOut();
    EXPECT_LE(rcDirty.top, rcUnder.top);
    // The repainted area must reach at least 5 pixels below the control: a bottom edge at 125
    // needs a dirty bottom of 130 or more.
    EXPECT_GE(rcDirty.bottom, rcUnder.bottom + 5);
    m_form.Hide();
}

class ListBoxTest : public ComboBoxTest {};

TEST_F(ListBoxTest, ListBoxNotifiesWithASunkenEdge)
{
    CVyListBox lb;
    HWND h = lb.Create(m_form, 0, 0, 100, 80, LBS_SORT);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(vytest::ClassOf(h), L"vy_wc_listbox");
    // Only LBS_SORT was passed in, so LBS_NOTIFY and the client edge must come from the wrapper.
    EXPECT_TRUE(::GetWindowLongW(h, GWL_STYLE) & LBS_NOTIFY);
    EXPECT_TRUE(::GetWindowLongW(h, GWL_STYLE) & LBS_SORT);
    EXPECT_TRUE(::GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

TEST_F(ListBoxTest, TextIsThatOfTheSelectedItemWhole)
{
    CVyListBox lb;
    ASSERT_NE(lb.Create(m_form, 0, 0, 100, 80, 0), nullptr);
    EXPECT_EQ(lb.GetText(), L"");
    // Without LBS_SORT items keep the order of adding, so the indexes are 0 and then 1.
    EXPECT_EQ(lb.AddString(const_cast<wchar_t*>(L"alpha")), 0);
    std::wstring longText(3000, L'y');
    EXPECT_EQ(lb.AddString(const_cast<wchar_t*>(longText.c_str())), 1);
    EXPECT_EQ(lb.GetText(), L"");           // nothing selected
    EXPECT_NE(lb.SetCurSel(0), 0);
    EXPECT_EQ(lb.GetCurrentSel(), 0);
    EXPECT_EQ(lb.GetText(), L"alpha");
    lb.SetCurSel(1);
    EXPECT_EQ(std::wstring(lb.GetText()), longText);
    EXPECT_EQ(lb.SetCurSel(5), 0);
}

}
