// Tree view: creation, insertion defaults, navigation, item data, states and texts, child sorting,
// selection notifications and the right-click popup menu.
#include "controls/viewtest.h"
#include "controls/treeview.h"
#include "support/ownedwindows.h"
#include "window/dpi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using vytest::ClassOf;
using vytest::HiddenDesc;
using vytest::ViewParent;

// Exercises the tree view wrapper on a real control whose parent records the notifications and
// commands that reach it. NumberTreeView sits between the control and CVyTreeView: it orders items
// by their data, counts item writes and notes what is handed back to the tree. The fixture creates
// the form, then the tree, and then calls Build, which attaches the image list. Item handles stay
// null until a test calls FillFamily. Tests of painting and real clicks show the windows
// themselves and hide the form at the end.
DWORD Style(HWND hWnd) { return static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)); }

// Orders children by their item data and records what it was asked and what reaches it.
class NumberTreeView : public CVyTreeView {
public:
    int CompareProc(LPARAM data1, LPARAM data2, LPARAM sortParam) override
    {
        // sortParam carries the address of a TV_SORT_PARAM; keeping its parent item lets a test
        // see which level was sorted.
        m_hSortedParent = reinterpret_cast<const TV_SORT_PARAM*>(sortParam)->hParentItem;
        // Gives 1, 0 or -1 from two comparisons. A plain difference could overflow, or lose its
        // upper half when a 64-bit LPARAM is cut to int. For 3 and 1 this is 1 - 0 = 1.
        return (data1 > data2) - (data1 < data2);
    }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Counted before the message goes on, so each write sent to the tree adds one, whether or
        // not the control accepts it.
        if (msg == TVM_SETITEMW)
            ++m_nItemWrites;
        // These are the notifications that come back to the tree itself; the parent keeps its own
        // list.
        if (msg == WM_NOTIFY)
            m_notes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        return CVyTreeView::WndProc(msg, wParam, lParam);
    }

    HTREEITEM m_hSortedParent = nullptr;
    int m_nItemWrites = 0;
    std::vector<UINT> m_notes;
};

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_owner, WS_OVERLAPPEDWINDOW, 400, 400);
        ASSERT_NE(m_form.Create(&fc), nullptr);
        TREEVIEW_CREATE tc = HiddenDesc<TREEVIEW_CREATE>(m_form, 0, 300, 300);
        tc.nCmdShow = SW_SHOW;
        ASSERT_NE(m_tree.Create(&tc), nullptr);
        // Build comes after Create because it attaches the image list to an existing window.
        m_tree.Build();
    }

    void TearDown() override
    {
        if (m_form.m_hWnd)
            ::DestroyWindow(m_form.m_hWnd);
    }

    // root > (a > (a1 > a11), b)
    void FillFamily()
    {
        // Each parent goes in before its children, whose insertion needs its handle. The image
        // number equals the depth, from 0 for the root to 3 for a11, so a mixed-up image shows in
        // a test.
        m_root = m_tree.InsertRoot(0, L"root");
        m_a = m_tree.InsertItem(m_root, 1, L"a");
        m_b = m_tree.InsertItem(m_root, 1, L"b");
        m_a1 = m_tree.InsertItem(m_a, 2, L"a1");
        m_a11 = m_tree.InsertItem(m_a1, 3, L"a11");
    }

    // Walks a single level, from the first child along the siblings until null, so the texts come
    // in the tree's order and grandchildren are left out. An item without children gives an empty
    // list.
    std::vector<std::wstring> ChildTexts(HTREEITEM hParent)
    {
        std::vector<std::wstring> texts;
        for (HTREEITEM h = m_tree.GetChild(hParent); h; h = m_tree.GetNextSib(h))
            texts.push_back(static_cast<const wchar_t*>(m_tree.GetItemText(h)));
        return texts;
    }

    // The control fills just the fields named in mask; the others, and all of them if the call
    // fails, keep the zeros set here.
    TVITEMW Read(HTREEITEM hItem, UINT mask)
    {
        TVITEMW tvi = {};
        tvi.mask = mask;
        tvi.hItem = hItem;
        m_tree.GetItem(&tvi);
        return tvi;
    }

    vytest::HiddenParent m_owner;
    ViewParent m_form;
    NumberTreeView m_tree;
    HTREEITEM m_root = nullptr, m_a = nullptr, m_b = nullptr, m_a1 = nullptr, m_a11 = nullptr;
};

TEST_F(TreeViewTest, CreateMakesATreeSuperclassWithoutRootLinesAndBuildAttachesItsImageList)
{
    EXPECT_EQ(ClassOf(m_tree), L"vy_wc_treeview");
    const DWORD styles = TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS | TVS_SHOWSELALWAYS | WS_CHILD;
    EXPECT_EQ(Style(m_tree) & styles, styles);
    EXPECT_FALSE(Style(m_tree) & TVS_LINESATROOT);
    EXPECT_TRUE(::GetWindowLongW(m_tree, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    ASSERT_NE(m_tree.m_il.m_hIL, nullptr);
    // The expected size goes through the same scaling helper, so the check does not depend on the
    // screen it runs on.
    EXPECT_EQ(m_tree.m_il.GetIconSize(), vy_ScaleForWindow(m_tree, 16));  // the tree's DPI
    EXPECT_EQ(m_tree.SendMessageW(TVM_GETIMAGELIST, TVSIL_NORMAL, 0), reinterpret_cast<LRESULT>(m_tree.m_il.m_hIL));
    // The sort callback of the control is a plain function, so this pointer is its way back to the
    // object and its CompareProc.
    EXPECT_EQ(m_tree.m_sortParam.pTreeView, &m_tree);
    m_tree.Destroy();
    EXPECT_EQ(m_tree.m_il.m_hIL, nullptr);     // a tree never frees its image list: the view does
}

TEST_F(TreeViewTest, InsertionFillsDefaultsAndKeepsAGivenSelectedImage)
{
    FillFamily();
    TVITEMW item = Read(m_a1, TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM);
    EXPECT_EQ(item.iImage, 2);
    // The selected image follows the normal one when none is named; left unset, the control would
    // switch to image 0 on selection.
    EXPECT_EQ(item.iSelectedImage, 2);
    EXPECT_EQ(item.lParam, 0);
    EXPECT_EQ(m_tree.GetItemText(m_a1), L"a1");

    TVINSERTSTRUCTW ins = {};
    ins.hParent = m_b;
    ins.hInsertAfter = TVI_FIRST;
    wchar_t text[] = L"own";
    ins.item.pszText = text;
    ins.item.iImage = 3;
    ins.item.iSelectedImage = 5;
    ins.item.lParam = 42;
    HTREEITEM h = m_tree.InsertItem(&ins);
    ASSERT_NE(h, nullptr);
    // The caller left mask at 0. InsertItem completes it in the caller's own structure and sets
    // the text length as well, 3 for "own".
    EXPECT_EQ(ins.item.mask, static_cast<UINT>(TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE));
    EXPECT_EQ(ins.item.cchTextMax, 3);
    item = Read(h, TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM);
    // 5 differs from the normal image 3, so a selected image that was given is not overwritten by
    // the default.
    EXPECT_EQ(item.iSelectedImage, 5);
    EXPECT_EQ(item.lParam, 42);
    EXPECT_EQ(m_tree.InsertItem(static_cast<TVINSERTSTRUCTW*>(nullptr)), nullptr);
}

TEST_F(TreeViewTest, NavigationFollowsTheTree)
{
    FillFamily();
    EXPECT_EQ(m_tree.GetRoot(), m_root);
    EXPECT_EQ(m_tree.GetParent(m_a1), m_a);
    EXPECT_EQ(m_tree.GetParent(m_root), nullptr);
    EXPECT_EQ(m_tree.GetChild(m_root), m_a);
    EXPECT_EQ(m_tree.GetNextSib(m_a), m_b);
    EXPECT_EQ(m_tree.GetNextSib(m_b), nullptr);
    EXPECT_EQ(m_tree.GetParent(), static_cast<HWND>(m_form));   // the window's parent stays reachable

    EXPECT_TRUE(m_tree.Expand(m_root, TVE_EXPAND));
    EXPECT_TRUE(m_tree.GetItemState(m_root) & TVIS_EXPANDED);
    // With the root open and a still closed, the rows are root, a and b, which makes b the last.
    EXPECT_EQ(m_tree.GetLastVisible(nullptr), m_b);
    EXPECT_TRUE(m_tree.Collapse(m_root));
    EXPECT_FALSE(m_tree.GetItemState(m_root) & TVIS_EXPANDED);

    EXPECT_EQ(m_tree.GetDropHilight(), nullptr);
    // The root has just been collapsed; the control opens it again to reveal the item being
    // selected.
    EXPECT_TRUE(m_tree.Select(m_b));
    EXPECT_EQ(m_tree.GetSelection(), m_b);
    EXPECT_EQ(m_tree.GetDropHilight(), m_b);    // nothing drop-marked: the selection
    m_tree.SendMessageW(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(m_a));
    EXPECT_EQ(m_tree.GetDropHilight(), m_a);
}

TEST_F(TreeViewTest, IsAftchildNeverCountsThroughTheRootItem)
{
    FillFamily();
    // The chain upwards from a11 is a1, a, root. The first two count as ancestors, while the root
    // item gives 0 although it lies above everything, so a caller cannot use this call to ask
    // whether an item is below the root.
    struct Row { HTREEITEM ancestor; HTREEITEM item; int expected; const char* what; } rows[] = {
        {m_a, m_a11, 1, "grandparent"},
        {m_a1, m_a11, 1, "parent"},
        {m_root, m_a11, 0, "the root item"},
        {m_a11, m_a11, 0, "itself"},
        {m_b, m_a11, 0, "a sibling's branch"},
        {m_a11, m_a, 0, "upside down"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(m_tree.IsAftchild(row.ancestor, row.item), row.expected) << row.what;
    EXPECT_EQ(m_tree.IsAftchild(m_a, nullptr), 0);
}

TEST_F(TreeViewTest, TextsDataAndStates)
{
    FillFamily();
    // An empty or null text is refused and the old label stays, so this call cannot blank an item.
    EXPECT_EQ(m_tree.SetItemText(m_a, L""), 0);
    EXPECT_EQ(m_tree.SetItemText(m_a, nullptr), 0);
    EXPECT_EQ(m_tree.GetItemText(m_a), L"a");
    EXPECT_TRUE(m_tree.SetItemText(m_a, L"renamed"));
    EXPECT_EQ(m_tree.GetItemText(m_a), L"renamed");
    const std::wstring longText(300, L't');
    m_tree.SetItemText(m_b, longText.c_str());
    // Of the 300 characters 259 come back, which with the null makes 260.
    EXPECT_EQ(m_tree.GetItemText(m_b), CVyString(longText.substr(0, 259).c_str()));
    EXPECT_EQ(m_tree.GetItemText(nullptr), L"");

    EXPECT_TRUE(m_tree.SetItemParam(m_a1, 1234));
    EXPECT_EQ(m_tree.GetItemParam(m_a1), 1234);
    EXPECT_EQ(m_tree.GetItemParam(nullptr), 0);
    EXPECT_EQ(m_tree.SetItemParam(nullptr, 1), 0);

    EXPECT_TRUE(m_tree.SetItemState(m_a1, TVIS_BOLD | TVIS_CUT));
    EXPECT_EQ(m_tree.GetItemState(m_a1) & (TVIS_BOLD | TVIS_CUT), static_cast<UINT>(TVIS_BOLD | TVIS_CUT));
    m_tree.RemoveItemState(m_a1, TVIS_BOLD);
    // Removing one state bit must leave the others: cut was set together with bold and is still
    // there.
    EXPECT_EQ(m_tree.GetItemState(m_a1) & (TVIS_BOLD | TVIS_CUT), static_cast<UINT>(TVIS_CUT));
    EXPECT_EQ(m_tree.GetItemState(nullptr), 0u);

    // The counter is compared with its value before the call, because the calls above have already
    // written items.
    int nWrites = m_tree.m_nItemWrites;
    m_tree.RemoveItemState(m_a1, TVIS_BOLD);    // not bold: nothing is written
    EXPECT_EQ(m_tree.m_nItemWrites, nWrites);
}

TEST_F(TreeViewTest, DeletingRemovesASubtreeAndANullItemNothing)
{
    FillFamily();
    EXPECT_EQ(m_tree.DeleteItem(nullptr), 0);
    EXPECT_EQ(m_tree.SendMessageW(TVM_GETCOUNT, 0, 0), 5);
    EXPECT_TRUE(m_tree.DeleteItem(m_a));
    // a takes a1 and a11 with it, so 5 - 3 leaves the root and b. The handles of the three deleted
    // items must not be used from here on.
    EXPECT_EQ(m_tree.SendMessageW(TVM_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(ChildTexts(m_root), std::vector<std::wstring>{L"b"});
    EXPECT_TRUE(m_tree.DeleteAllItems());
    EXPECT_EQ(m_tree.GetRoot(), nullptr);
}

TEST_F(TreeViewTest, SortingChildrenOrdersOneLevelThroughTheVirtualComparison)
{
    HTREEITEM hParent = m_tree.InsertRoot(0, L"parent");
    const struct { const wchar_t* text; LPARAM data; } kids[] = {{L"three", 3}, {L"one", 1}, {L"two", 2}};
    HTREEITEM hThree = nullptr;
    for (const auto& kid : kids) {
        // This insertion takes no item data, so the value to sort by is set afterwards.
        HTREEITEM h = m_tree.InsertItem(hParent, 0, kid.text);
        m_tree.SetItemParam(h, kid.data);
        if (kid.data == 3)
            hThree = h;
    }
    // The children of three go in as z with 9 and y with 1, the reverse of their sorted order, so
    // a sort that went deeper would swap them.
    HTREEITEM hLate = m_tree.InsertItem(hThree, 0, L"z");
    m_tree.SetItemParam(hLate, 9);
    m_tree.SetItemParam(m_tree.InsertItem(hThree, 0, L"y"), 1);

    EXPECT_TRUE(m_tree.SortChildrenCB(hParent));
    EXPECT_EQ(ChildTexts(hParent), (std::vector<std::wstring>{L"one", L"two", L"three"}));
    EXPECT_EQ(ChildTexts(hThree), (std::vector<std::wstring>{L"z", L"y"}));     // not recursive
    EXPECT_EQ(m_tree.m_hSortedParent, hParent);
    // The parent item stays recorded in the tree's own sort parameter after the call has returned.
    EXPECT_EQ(m_tree.m_sortParam.hParentItem, hParent);

    CVyTreeView plain;
    // The base class calls even 1 and 2 equal; an order comes from an override. No window is
    // needed to ask it.
    EXPECT_EQ(plain.CompareProc(1, 2, 0), 0);
}

TEST_F(TreeViewTest, SelectionChangesReachTheViewAndTheParent)
{
    FillFamily();
    m_tree.Expand(m_root, TVE_EXPAND);
    // What arrived while the tree was filled and opened is dropped, so the counts below belong to
    // Select alone.
    m_form.m_notes.clear();
    EXPECT_TRUE(m_tree.Select(m_b));
    EXPECT_EQ(m_form.CountNotes(TVN_SELCHANGEDW), 1);
    EXPECT_EQ(m_form.CountNotes(TVN_SELCHANGINGW), 1);
    // The tree's own list was not cleared, yet the total is 1: filling and expanding must not have
    // changed the selection either. Each comparison adds 0 or 1.
    int nSeen = 0;
    for (UINT code : m_tree.m_notes)
        nSeen += code == TVN_SELCHANGEDW;
    EXPECT_EQ(nSeen, 1);
    EXPECT_EQ(m_tree.GetSelection(), m_b);
}

TEST_F(TreeViewTest, RightClickMenuCommandsTravelOnToTheParent)
{
    FillFamily();
    vytest::FillPopup(m_tree.m_Menu, {vytest::kCmdSelectAll, vytest::kCmdDelete});
    {
        vytest::MenuAnswer answer;
        // Positions count from 0, so 1 is the second entry, Delete, and the notification returns
        // that command's id. Further down, -1 stands for closing the menu without a choice.
        answer.Choose(m_tree, 1);
        EXPECT_EQ(vytest::Notify(m_form, m_tree, NM_RCLICK), static_cast<LRESULT>(vytest::kCmdDelete));
    }
    EXPECT_TRUE(m_form.HeardCommand(vytest::kCmdDelete));
    m_form.m_commands.clear();
    {
        // Answered as handled, or the control would follow with WM_CONTEXTMENU; no command 0.
        vytest::MenuAnswer answer;
        answer.Choose(m_tree, -1);
        EXPECT_NE(vytest::Notify(m_form, m_tree, NM_RCLICK), 0);
    }
    EXPECT_TRUE(m_form.m_commands.empty());
    EXPECT_EQ(m_tree.OnRClick(0, reinterpret_cast<LPARAM>(&m_form)), 0);    // another sender: no menu
    // Windows frees a menu together with a window only when it is that window's menu bar, so this
    // popup has to be destroyed by hand.
    m_tree.m_Menu.Destroy();
}

TEST_F(TreeViewTest, CopiesSortThroughThemselves)
{
    m_tree.m_sortParam.hParentItem = TVI_ROOT;
    NumberTreeView copy(m_tree);
    // A plain memberwise copy would still point at m_tree, and sorting the copy would then call
    // the original's comparison, or a dead object once the original is gone. Only the pointer is
    // set anew; the parent item is copied as it is.
    EXPECT_EQ(copy.m_sortParam.pTreeView, &copy);
    EXPECT_EQ(copy.m_sortParam.hParentItem, TVI_ROOT);
    NumberTreeView assigned;
    assigned = m_tree;
    EXPECT_EQ(assigned.m_sortParam.pTreeView, &assigned);
    EXPECT_EQ(m_tree.m_sortParam.pTreeView, &m_tree);

    TV_SORT_PARAM sp;
    EXPECT_EQ(sp.pTreeView, nullptr);
    sp.hParentItem = TVI_ROOT;
    sp.Clear();
    EXPECT_EQ(sp.hParentItem, nullptr);
}

// Build again on the same window: the former image list goes, and the control shows the new one.
TEST_F(TreeViewTest, BuildAgainFreesTheFormerImageList)
{
    DWORD nAfterFirst = 0;
    for (int round = 0; round < 8; ++round) {
        m_tree.Build();
        // The control must already hold the new list here, or it would draw with a handle that has
        // been freed.
        EXPECT_EQ(m_tree.SendMessageW(TVM_GETIMAGELIST, TVSIL_NORMAL, 0), reinterpret_cast<LRESULT>(m_tree.m_il.m_hIL));
        // Taken after the second Build, so that objects made once do not count. Six more rounds
        // follow, and a former list left behind in each would raise the number.
        if (round == 1)
            nAfterFirst = vytest::GdiObjectCount();
    }
    EXPECT_EQ(vytest::GdiObjectCount(), nAfterFirst);
}

// Shown without activation: a hidden window keeps no update region. (Wine's tree control repaints
// changed items while its redrawing is off: only the brackets' own repaint is seen here.)
TEST_F(TreeViewTest, UpdateBracketsNestAndRepaintTheWholeViewAtTheEnd)
{
    m_form.Show(SW_SHOWNA);
    ::ShowWindow(m_tree, SW_SHOWNA);
    FillFamily();
    ::UpdateWindow(m_form);
    m_tree.BeginUpdate();
    m_tree.BeginUpdate();
    ::ValidateRect(m_tree, nullptr);
    // The inner call only takes the nesting from 2 to 1, so drawing stays off and the area just
    // validated stays clean.
    m_tree.EndUpdate();
    EXPECT_FALSE(::GetUpdateRect(m_tree, nullptr, FALSE));
    m_tree.EndUpdate();
    RECT rcDirty = {};
    EXPECT_TRUE(::GetUpdateRect(m_tree, &rcDirty, FALSE));
    // The outer call ends the pause and marks the view over its full height, not just the rows
    // that changed.
    EXPECT_EQ(rcDirty.bottom - rcDirty.top, m_tree.IH());
    ::ValidateRect(m_tree, nullptr);
    // One call more than there were brackets must change nothing: no further repaint is asked for.
    m_tree.EndUpdate();
    EXPECT_FALSE(::GetUpdateRect(m_tree, nullptr, FALSE));
    m_tree.SendMessageW(WM_SETREDRAW, FALSE, 0);   // the host's own pause: left alone
    m_tree.BeginUpdate();
    // Drawing was already off when the bracket began, so its end neither resumes drawing nor marks
    // anything.
    m_tree.EndUpdate();
    EXPECT_FALSE(::GetUpdateRect(m_tree, nullptr, FALSE));
    m_tree.SendMessageW(WM_SETREDRAW, TRUE, 0);
    m_form.Hide();
}

// Shown without activation, so that the control takes the mouse as from a user.
TEST_F(TreeViewTest, ARightClickShowsTheViewsPopupAloneAndNoEmptyCommand)
{
    m_form.Show(SW_SHOWNA);
    ::ShowWindow(m_tree, SW_SHOWNA);
    FillFamily();
    vytest::FillPopup(m_tree.m_Menu, {vytest::kCmdSelectAll, vytest::kCmdDelete});
    RECT rc = {};
    memcpy(&rc, &m_root, sizeof(m_root));     // the item goes in where the rectangle comes out
    // TRUE asks for the rectangle of the label and not of the whole row, so its centre is a point
    // on the item.
    m_tree.SendMessageW(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rc));
    const int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
    // Once the menu is dismissed and once Delete is chosen. Either way the form must get no
    // WM_CONTEXTMENU, or one click could open two menus; a dismissed menu must not send a command
    // either.
    for (int pos : {-1, 1}) {
        m_form.m_commands.clear();
        m_form.m_nContextMenus = 0;
        vytest::RightClickAt(m_tree, x, y, pos);
        EXPECT_EQ(m_form.m_nContextMenus, 0) << pos;
        EXPECT_EQ(m_form.m_commands, pos < 0 ? std::vector<UINT>{} : std::vector<UINT>{vytest::kCmdDelete}) << pos;
    }
    m_tree.m_Menu.Destroy();
    vytest::RightClickAt(m_tree, x, y, -1);    // no popup of its own: the host's turn
    EXPECT_EQ(m_form.m_nContextMenus, 1);
    m_form.Hide();
}

// A parent that refuses every new label.
class RefusingParent : public vytest::ViewParent {
public:
    // Answering FALSE to the end of a label edit makes the control drop the new text. Everything
    // else goes on to ViewParent and is recorded as usual.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(TVN_ENDLABELEDITW))
            return FALSE;
        return ViewParent::WndProc(msg, wParam, lParam);
    }
};

// The user renames an item in place: the new label stays unless the host refuses it.
TEST_F(TreeViewTest, InPlaceRenameKeepsTheNewLabelUnlessTheHostRefuses)
{
    vytest::HiddenParent owner;
    RefusingParent refusing;
    CVyTreeView other;
    // Declared after the three objects above, so it is destructed before them, while they still
    // exist.
    vytest::OwnedWindows windows;
    FORM_CREATE fc = HiddenDesc<FORM_CREATE>(owner, WS_OVERLAPPEDWINDOW, 300, 300);
    ASSERT_NE(windows.Own(refusing.Create(&fc)), nullptr);
    TREEVIEW_CREATE tc = HiddenDesc<TREEVIEW_CREATE>(refusing, 0, 200, 200);
    ASSERT_NE(other.Create(&tc), nullptr);
    FillFamily();
    struct Case { CVyTreeView* tree; HTREEITEM item; const wchar_t* stays; } cases[] = {
        {&m_tree, m_root, L"renamed"},
        {&other, other.InsertRoot(0, L"kept"), L"kept"},
    };
    for (const Case& c : cases) {
        // The control answers with the handle of its edit box, or null if editing could not start,
        // in which case there is nothing to type into.
        HWND hEdit = reinterpret_cast<HWND>(c.tree->SendMessageW(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(c.item)));
        ASSERT_NE(hEdit, nullptr);
        ::SetWindowTextW(hEdit, L"renamed");
        // FALSE means keep the text, so the control asks its parent through TVN_ENDLABELEDITW;
        // TRUE would cancel and prove nothing. Both trees get the same new text, and only the
        // parent's answer decides between "renamed" and "kept".
        c.tree->SendMessageW(TVM_ENDEDITLABELNOW, FALSE, 0);
        EXPECT_EQ(std::wstring(c.tree->GetItemText(c.item)), c.stays);
    }
}

}
