// Every control that tells its parent something, destroyed (and deleted) by the parent from inside
// each notification one user action sends; each notification reaches the parent once per action.
#include "vyclass.h"

#include "controls/ctltest.h"
#include "support/reentry.h"

#include <gtest/gtest.h>

namespace {

using vytest::kReentryId;
using vytest::Command;
using vytest::Key;
using vytest::Notice;
using vytest::Notify;
using vytest::ReentryRow;
using vytest::Scroll;
using vytest::Watched;
using vytest::WithReentryId;

template <class TDesc>
TDesc ChildDesc(HWND hParent, int cx, int cy)
{
    return vytest::ReentryChildDesc<TDesc>(hParent, 10, 10, cx, cy);
}

// Coordinates are relative to the control's client area. Both messages are sent, not posted, so
// they are handled before Click returns. If the parent destroys the control during the first, the
// second finds no window and SendMessageW just fails; only the handle is used, not the C++ object.
void Click(HWND hWnd, int x, int y)
{
    LPARAM at = MAKELPARAM(x, y);
    ::SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(hWnd, WM_LBUTTONUP, 0, at);
}

CVyWnd* MakeTab(HWND hParent)
{
    // Allocated with new because the parent may delete the control in mid-notification; an object
    // on the stack would then be destroyed twice. The other makers do the same.
    auto* p = new Watched<CVyTabCtrl>;
    TABCTRL_CREATE tc = ChildDesc<TABCTRL_CREATE>(hParent, 240, 60);
    p->Create(&tc);
    vytest::InsertThreeTabs(*p);
    return p;
}

// Asks the toolbar where its button is, since the size depends on the icon and the metrics, and
// clicks the middle: edges 0 and 24 give 12. Index 0 is the one button MakeToolbar adds.
void ClickButton(CVyWnd&, HWND hToolbar)
{
    RECT rc = {};
    ::SendMessageW(hToolbar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
    Click(hToolbar, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

// Takes item 1, the second tab, since a tab control sends the selection notifications only when
// the click moves the selection.
void ClickSecondTab(CVyWnd&, HWND hTab)
{
    RECT rc = {};
    ::SendMessageW(hTab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
    Click(hTab, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

CVyWnd* MakeCombo(HWND hParent)
{
    auto* p = new Watched<CVyComboBox>;
    // For a combo box the height covers the drop-down list as well as the field.
    COMBOBOX_CREATE cc = ChildDesc<COMBOBOX_CREATE>(hParent, 150, 120);
    p->Create(&cc);
    p->AddString(const_cast<wchar_t*>(L"one"));
    p->AddString(const_cast<wchar_t*>(L"two"));
    return p;
}

CVyWnd* MakeListBox(HWND hParent)
{
    auto* p = new Watched<CVyListBox>;
    LISTBOX_CREATE lc = ChildDesc<LISTBOX_CREATE>(hParent, 150, 80);
    p->Create(&lc);
    WithReentryId(p);
    p->AddString(const_cast<wchar_t*>(L"one"));
    p->AddString(const_cast<wchar_t*>(L"two"));
    return p;
}

CVyWnd* MakeListView(HWND hParent)
{
    auto* p = new Watched<CVyListView>;
    p->Create(hParent, 10, 10, 200, 100);
    WithReentryId(p);
    p->InsertColumn(CVyString(L"Name"), 100, LVCFMT_LEFT);
    p->InsertItem(L"one");
    p->InsertItem(L"two");
    return p;
}

CVyWnd* MakeDataListView(HWND hParent)
{
    auto* p = new Watched<CVyDataListView>;
    DATALISTVIEW_CREATE dc = ChildDesc<DATALISTVIEW_CREATE>(hParent, 200, 100);
    p->Create(&dc);
    WithReentryId(p);
    p->Build();
    p->InsertColumn(CVyString(L"Name"), 100, LVCFMT_LEFT);
    p->InsertItem(L"one");
    p->InsertItem(L"two");
    return p;
}

CVyWnd* MakeTree(HWND hParent)
{
    auto* p = new Watched<CVyTreeView>;
    TREEVIEW_CREATE tc = ChildDesc<TREEVIEW_CREATE>(hParent, 200, 100);
    p->Create(&tc);
    WithReentryId(p);
    p->InsertRoot(0, L"one");
    p->InsertRoot(0, L"two");
    return p;
}

// Selecting through the macro raises the same TVN_SELCHANGING and TVN_SELCHANGED pair as a key or
// click. It needs the two roots from MakeTree: with one, the sibling would be null and the call
// would clear the selection instead.
void SelectSecondRoot(CVyWnd&, HWND hTree)
{
    HTREEITEM hFirst = TreeView_GetRoot(hTree);
    TreeView_SelectItem(hTree, TreeView_GetNextSibling(hTree, hFirst));
}

CVyWnd* MakeHeader(HWND hParent)
{
    auto* p = new Watched<CVyHeader>;
    HEADER_CREATE hc = ChildDesc<HEADER_CREATE>(hParent, 200, 20);
    // A header item reports clicks only with HDS_BUTTONS. The style is added to those already in
    // the descriptor.
    hc.dwStyle |= HDS_BUTTONS;
    p->Create(&hc);
    HDITEMW item = {};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.cxy = 80;
    item.pszText = const_cast<wchar_t*>(L"Name");
    p->SendMessageW(HDM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return p;
}

// The column is 80 wide and the header 20 high, so 40, 10 is the middle, away from the divider at
// 80 where a press would start a resize.
void ClickColumn(CVyWnd&, HWND hHeader)
{
    Click(hHeader, 40, 10);
}

CVyWnd* MakeTrackbar(HWND hParent)
{
    auto* p = new Watched<CVyTrackbar>;
    p->Create(hParent, 10, 10, 200, 30, 0);
    return WithReentryId(p);
}

CVyWnd* MakeEdit(HWND hParent)
{
    auto* p = new Watched<CVyEdit>;
    p->Create(hParent, 10, 10, 120, 20, WS_BORDER, 0);
    return WithReentryId(p);
}

CVyWnd* MakePushButton(HWND hParent)
{
    auto* p = new Watched<CVyPushButton>;
    p->Create(hParent, 10, 10, 80, L"Push");
    return WithReentryId(p);
}

CVyWnd* MakeCheckBox(HWND hParent)
{
    auto* p = new Watched<CVyCheckBox>;
    p->Create(hParent, 10, 10, L"Check", 0);
    return WithReentryId(p);
}

CVyWnd* MakeToolbar(HWND hParent)
{
    auto* p = new Watched<CVyToolbar>;
    TOOLBAR_CREATE tc = ChildDesc<TOOLBAR_CREATE>(hParent, 200, 30);
    p->Create(&tc);
    p->Build();
    p->AddButton(vytest::kLibIconId, kReentryId, TBSTATE_ENABLED, BTNS_BUTTON);
    return p;
}

CVyWnd* MakeRadio(HWND hParent)
{
    auto* p = new Watched<CVyRadioButton>;
    p->Create(hParent, 10, 10, L"Radio", 0);
    return WithReentryId(p);
}

CVyWnd* MakeIconButton(HWND hParent)
{
    auto* p = new Watched<CVyIconButton>;
    p->Create(hParent, 10, 10, vytest::kLibIconId, kReentryId);
    return p;
}

// Serves an edit class whose Create takes the same arguments as that of CVyEdit; Rows uses it for
// CVyCurEdit and CVyDateEdit.
template <class TEdit>
CVyWnd* MakeTypedEdit(HWND hParent)
{
    auto* p = new Watched<TEdit>;
    p->Create(hParent, 10, 10, 120, 20, WS_BORDER, 0);
    return WithReentryId(p);
}

CVyWnd* MakeRichEdit(HWND hParent)
{
    auto* p = new Watched<CVyRichEdit>;
    RICHEDIT_CREATE rc = ChildDesc<RICHEDIT_CREATE>(hParent, 120, 40);
    // Assignment replaces the style from ChildDesc, where MakeHeader adds to it, so any further
    // style must be listed here.
    rc.dwStyle = WS_BORDER | ES_MULTILINE;
    if (p->Create(&rc))
        p->Build();
    return p;
}

CVyWnd* MakeStatusbar(HWND hParent)
{
    auto* p = new Watched<CVyStatusbar>;
    STATUSBAR_CREATE sc = ChildDesc<STATUSBAR_CREATE>(hParent, 200, 20);
    p->Create(&sc);
    return p;
}

// A panel passes its controls' commands on to its parent.
class PanelWithButton : public CVyPanel {
public:
    // As a member the button dies with the panel. When the parent deletes the panel during a
    // click, the button's object goes while its own message is still being handled.
    CVyPushButton m_button;
};

CVyWnd* MakePanel(HWND hParent)
{
    auto* p = new Watched<PanelWithButton>;
    p->Create(hParent, 10, 10, 200, 100, static_cast<HBRUSH>(nullptr), 0);
    WithReentryId(p);
    p->m_button.Create(*p, 5, 5, 80, L"Inner");
    return p;
}

void ClickInnerButton(CVyWnd& panel, HWND)
{
    // The handle is copied before the click because the panel may be deleted by the time
    // SendMessageW returns. The cast is unchecked and holds only for a window from MakePanel.
    HWND hButton = static_cast<PanelWithButton&>(panel).m_button.m_hWnd;
    ::SendMessageW(hButton, BM_CLICK, 0, 0);
}

// Each row gives a name, a maker, one action and the notifications expected from it with their
// counts. One key press in a list view counts two item changes. ComboBoxAdd calls the control's
// own AddString, so the object can be deleted while its method is still running; ComboBoxSelect
// sends its key to the window from GetComboCtl, not to the outer control.
const std::vector<ReentryRow>& Rows()
{
    // Built on the first call and kept, so the range, the test names and the test body all index
    // the same table.
    static const std::vector<ReentryRow> rows = {
        {"PushButton", MakePushButton, [](CVyWnd&, HWND h) { ::SendMessageW(h, BM_CLICK, 0, 0); },
         {{Command(BN_SETFOCUS), 1}, {Command(BN_CLICKED), 1}}},
        {"CheckBox", MakeCheckBox, [](CVyWnd&, HWND h) { ::SendMessageW(h, BM_CLICK, 0, 0); },
         {{Command(BN_SETFOCUS), 1}, {Command(BN_CLICKED), 1}}},
        {"RadioButton", MakeRadio, [](CVyWnd&, HWND h) { ::SendMessageW(h, BM_CLICK, 0, 0); },
         {{Command(BN_SETFOCUS), 1}, {Command(BN_CLICKED), 1}}},
        {"IconButton", MakeIconButton, [](CVyWnd&, HWND h) { ::SendMessageW(h, BM_CLICK, 0, 0); },
         {{Command(BN_SETFOCUS), 1}, {Command(BN_CLICKED), 1}}},
        {"Panel", MakePanel, ClickInnerButton, {{Command(BN_SETFOCUS), 1}, {Command(BN_CLICKED), 1}}},
        {"CurEdit", MakeTypedEdit<CVyCurEdit>, [](CVyWnd&, HWND h) { ::SendMessageW(h, WM_CHAR, '5', 1); },
         {{Command(EN_UPDATE), 1}, {Command(EN_CHANGE), 1}}},
        {"DateEdit", MakeTypedEdit<CVyDateEdit>, [](CVyWnd&, HWND h) { ::SendMessageW(h, WM_CHAR, '5', 1); },
         {{Command(EN_UPDATE), 1}, {Command(EN_CHANGE), 1}}},
        {"RichEdit", MakeRichEdit, [](CVyWnd&, HWND h) { ::SendMessageW(h, WM_CHAR, 'a', 1); },
         {{Notify(EN_MSGFILTER), 1}, {Notify(EN_SELCHANGE), 1}, {Command(EN_CHANGE), 1}}},
        {"Statusbar", MakeStatusbar, [](CVyWnd&, HWND h) { Click(h, 20, 10); }, {{Notify(NM_CLICK), 1}}},
        {"Edit", MakeEdit, [](CVyWnd&, HWND h) { ::SendMessageW(h, WM_CHAR, 'a', 1); },
         {{Command(EN_UPDATE), 1}, {Command(EN_CHANGE), 1}}},
        {"ComboBoxAdd", MakeCombo,
         [](CVyWnd& c, HWND) { static_cast<CVyComboBox&>(c).AddString(const_cast<wchar_t*>(L"three")); },
         {{Notify(CBEN_INSERTITEM), 1}}},
        {"ComboBoxSelect", MakeCombo,
         [](CVyWnd& c, HWND) { Key(static_cast<CVyComboBox&>(c).GetComboCtl(), VK_DOWN); },
         {{Command(CBN_SELCHANGE), 1}, {Command(CBN_SELENDOK), 1}}},
        {"ListBox", MakeListBox, [](CVyWnd&, HWND h) { Key(h, VK_DOWN); }, {{Command(LBN_SELCHANGE), 1}}},
        {"TabCtrl", MakeTab, ClickSecondTab,
         {{Notify(TCN_SELCHANGING), 1}, {Notify(TCN_SELCHANGE), 1}, {Notify(NM_CLICK), 1}}},
        {"Header", MakeHeader, ClickColumn, {{Notify(HDN_ITEMCLICKW), 1}, {Notify(NM_RELEASEDCAPTURE), 1}}},
        {"Trackbar", MakeTrackbar, [](CVyWnd&, HWND h) { Key(h, VK_RIGHT); },
         {{Scroll(TB_LINEDOWN), 1}, {Scroll(TB_ENDTRACK), 1}}},
        {"ListView", MakeListView, [](CVyWnd&, HWND h) { Key(h, VK_DOWN); },
         {{Notify(LVN_KEYDOWN), 1}, {Notify(LVN_ITEMCHANGING), 2}, {Notify(LVN_ITEMCHANGED), 2}}},
        {"DataListView", MakeDataListView, [](CVyWnd&, HWND h) { Key(h, VK_DOWN); },
         {{Notify(LVN_KEYDOWN), 1}, {Notify(LVN_ITEMCHANGING), 2}, {Notify(LVN_ITEMCHANGED), 2}}},
        {"TreeView", MakeTree, SelectSecondRoot,
         {{Notify(TVN_SELCHANGINGW), 1}, {Notify(TVN_SELCHANGEDW), 1}}},
        {"Toolbar", MakeToolbar, ClickButton,
         {{Notify(NM_LDOWN), 1}, {Notify(TBN_HOTITEMCHANGE), 1}, {Notify(TBN_BEGINDRAG), 1},
          {Notify(TBN_ENDDRAG), 1}, {Notify(NM_RELEASEDCAPTURE), 1}, {Notify(NM_CLICK), 1},
          {Command(0), 1}}},
    };
    return rows;
}

class ControlReentry : public vytest::ReentryTest {
};

TEST_P(ControlReentry, DestroyedFromEachNotification)
{
    // The parameter is an index into Rows, not the row itself. s_pParent is dereferenced, so it
    // must be set before the body runs.
    vytest::RunReentryRow(*s_pParent, Rows()[GetParam()]);
}

// Range leaves out its end, so 20 rows give indices 0 to 19, and a new row is picked up by itself.
INSTANTIATE_TEST_SUITE_P(Controls, ControlReentry, ::testing::Range<size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // googletest requires a unique name for each parameter, so the two
                             // combo box rows need different names.
                             return vytest::ReentryRowName(Rows(), info.param);
                         });

}
