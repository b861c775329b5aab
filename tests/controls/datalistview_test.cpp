// Data list view: its own class, the style bits with and without grid lines, the fixed row height,
// the quiet click and the marker that listens to its own notifications only.
#include "controls/viewtest.h"
#include "controls/datalistview.h"
#include "window/dpi.h"

#include <gtest/gtest.h>

namespace {

using vytest::ClassOf;
using vytest::HiddenDesc;
using vytest::ViewParent;

// Creates real list-view windows on a form with a hidden owner and checks what they answer:
// styles, image list, click results, focus marker and row moves. The fixture makes the form before
// each test and destroys it afterwards, while the tests declare their own views, mostly filling
// them through a helper that adds one column and three rows. Row numbers therefore run from 0 to
// 2. Results are read back mainly through window styles, list-view messages and item states.
const int kGridRowHeight = 14;

DWORD Style(HWND hWnd) { return static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)); }
DWORD ExStyle(HWND hWnd) { return static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE)); }

DWORD ListExStyle(CVyListView& view)
{
    return static_cast<DWORD>(view.SendMessageW(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

// Measures row 0, so the view must already hold a row. The result is the height the control laid
// out, which can exceed the height asked for.
int RowHeight(CVyListView& view)
{
    RECT rc = view.GetItemRect(0, LVIR_BOUNDS);
    return rc.bottom - rc.top;
}

class DataListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_owner, WS_OVERLAPPEDWINDOW, 500, 300);
        // A fatal failure here makes googletest skip the test body, so no test runs without its
        // form.
        ASSERT_NE(m_form.Create(&fc), nullptr);
    }

    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there may be no window to destroy.
        if (m_form.m_hWnd)
            ::DestroyWindow(m_form.m_hWnd);
    }

    // Returns null before adding the column or rows if creation fails, so callers assert on the
    // handle before using the view.
    HWND MakeView(CVyDataListView& view, int bGridLines)
    {
        DATALISTVIEW_CREATE dc;
        dc.hParent = m_form;
        dc.cx = 300;
        dc.cy = 200;
        dc.bGridLines = bGridLines;
        HWND hWnd = view.Create(&dc);
        if (!hWnd)
            return nullptr;
        view.InsertColumn(CVyString(L"Value"), 120, LVCFMT_LEFT);
        for (const wchar_t* text : {L"one", L"two", L"three"})
            view.InsertItem(text);
        return hWnd;
    }

    // Declared before the form, so the owner is constructed first and destructed last.
    vytest::HiddenParent m_owner;
    ViewParent m_form;
};

TEST_F(DataListViewTest, DescriptorDefaultsToGridLines)
{
    DATALISTVIEW_CREATE dc;
    EXPECT_EQ(dc.bGridLines, 1);
    EXPECT_EQ(dc.bBigImageList, 0);
    // Every checked field is moved off its default first; otherwise a Clear that did nothing would
    // pass.
    dc.bGridLines = 0;
    dc.bBigImageList = 1;
    dc.cx = 5;
    dc.Clear();
    EXPECT_EQ(dc.bGridLines, 1);
    EXPECT_EQ(dc.bBigImageList, 0);
    EXPECT_EQ(dc.cx, 0);
}

TEST_F(DataListViewTest, StyleBitsWithAndWithoutGridLines)
{
    // The one-pixel-wide row image list comes only with grid lines; without them the small image
    // list must be null.
    struct Row { int bGridLines; DWORD exStyles; bool rowImages; } rows[] = {
        {1, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_GRIDLINES, true},
        {0, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP, false},
    };
    for (const Row& row : rows) {
        CVyDataListView view;
        HWND h = MakeView(view, row.bGridLines);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(ClassOf(h), L"vy_wc_datalistview");
        EXPECT_EQ(Style(h) & (LVS_REPORT | LVS_SHOWSELALWAYS), static_cast<DWORD>(LVS_REPORT | LVS_SHOWSELALWAYS));
        // Without this style the list view owns its image lists and frees them with its window,
        // which the null handle after Destroy relies on.
        EXPECT_FALSE(Style(h) & LVS_SHAREIMAGELISTS);
        EXPECT_FALSE(ExStyle(h) & WS_EX_CLIENTEDGE);
        // Compares the whole mask, so an unexpected extra extended style fails as well as a
        // missing one.
        EXPECT_EQ(ListExStyle(view), row.exStyles) << "grid lines " << row.bGridLines;
        HIMAGELIST hRows = reinterpret_cast<HIMAGELIST>(view.SendMessageW(LVM_GETIMAGELIST, LVSIL_SMALL, 0));
        EXPECT_EQ(hRows != nullptr, row.rowImages);
        if (row.rowImages) {
            int cx = 0, cy = 0;
            ASSERT_TRUE(ImageList_GetIconSize(hRows, &cx, &cy));
            EXPECT_EQ(cx, 1);
            EXPECT_EQ(cy, vy_ScaleForWindow(view, kGridRowHeight));  // the view's DPI
            // Wine lays out 15 pixels for rows asked to be 14 in the 9-point font.
            EXPECT_GE(RowHeight(view), cy);
        }
        view.Build();   // adds nothing: the list view's extended styles stay off
        EXPECT_EQ(ListExStyle(view), row.exStyles);
        view.Destroy();
        EXPECT_EQ(view.m_ilSmall.m_hIL, nullptr);   // the control freed the list it showed
    }
}

TEST_F(DataListViewTest, PositionalCreateAddsStylesAndChoosesGridLines)
{
    CVyDataListView view;
    // The last argument turns grid lines off. The caller's styles are added to the view's own:
    // LVS_REPORT must survive beside LVS_SINGLESEL.
    HWND h = view.Create(m_form, 4, 8, 220, 120, LVS_SINGLESEL, WS_EX_CLIENTEDGE, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(view.OL(), 4);
    EXPECT_EQ(view.OW(), 220);
    EXPECT_TRUE(Style(h) & LVS_SINGLESEL);
    EXPECT_TRUE(Style(h) & LVS_REPORT);
    EXPECT_TRUE(ExStyle(h) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(ListExStyle(view) & LVS_EX_GRIDLINES);
    EXPECT_EQ(view.m_bBigImageList, 0);
}

TEST_F(DataListViewTest, ASingleClickAnswersZeroAndTheParentHearsIt)
{
    CVyDataListView view;
    ASSERT_NE(MakeView(view, 1), nullptr);
    view.SetItemFocused(2);
    EXPECT_EQ(vytest::Notify(m_form, view, NM_CLICK), 0);
    EXPECT_EQ(m_form.CountNotes(NM_CLICK), 1);
    // Called directly, the handler returns -1, although the notification above was answered with
    // 0.
    EXPECT_EQ(view.OnClick(0, reinterpret_cast<LPARAM>(&m_form)), -1);
}

TEST_F(DataListViewTest, MarkerFollowsItsOwnFocusChangesOnly)
{
    CVyDataListView view;
    ASSERT_NE(MakeView(view, 1), nullptr);
    view.SetItemFocused(1);
    EXPECT_TRUE(view.GetItemState(1, LVIS_DROPHILITED));

    CVyDataListView other;
    ASSERT_NE(MakeView(other, 1), nullptr);
    NMLISTVIEW nm = {};
    nm.hdr.hwndFrom = other;
    nm.hdr.code = LVN_ITEMCHANGED;
    // Row 2 exists in both views, so a handler that ignored the sender would visibly move this
    // view's marker from row 1 to row 2.
    nm.iItem = 2;
    nm.uChanged = LVIF_STATE;
    nm.uNewState = LVIS_FOCUSED;
    other.SetItemFocused(2);
    EXPECT_EQ(view.OnItemFocused(0, reinterpret_cast<LPARAM>(&nm)), -1);
    view.WndProc(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    EXPECT_TRUE(view.GetItemState(1, LVIS_DROPHILITED));
    EXPECT_FALSE(view.GetItemState(2, LVIS_DROPHILITED));

    // The same notification, now from the view itself, is accepted: the handler returns the row,
    // 2, and the marker leaves row 1.
    nm.hdr.hwndFrom = view;
    view.SetItemFocused(2);
    EXPECT_EQ(view.OnItemFocused(0, reinterpret_cast<LPARAM>(&nm)), 2);
    EXPECT_FALSE(view.GetItemState(1, LVIS_DROPHILITED));
    EXPECT_TRUE(view.GetItemState(2, LVIS_DROPHILITED));
}

TEST_F(DataListViewTest, RowsMoveAsInTheListView)
{
    CVyDataListView view;
    ASSERT_NE(MakeView(view, 1), nullptr);
    view.SetItemFocused(2);
    // The focused row 2, "three", becomes row 0 and keeps the focus.
    view.SendMessageW(WM_COMMAND, vytest::kCmdMoveToTop, 0);
    EXPECT_EQ(view.GetItemText(0, 0), L"three");
    EXPECT_EQ(view.GetFocusedItem(), 0);
}

}
