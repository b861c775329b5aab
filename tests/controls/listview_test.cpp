// List view: creation, columns and rows with defaults, item data, sorting through the virtual
// comparison, the current-row marker, row moves and the popup menu's commands.
#include "controls/viewtest.h"
#include "controls/listview.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vytest::ClassOf;
using vytest::HiddenDesc;
using vytest::ViewParent;

// The columns are made from string ids and not from texts, so a title can be looked up again after
// a language change: with Name=Dateiname loaded, SetColumnText(0, kNameId) writes "Dateiname".
const UINT kNameId = VYID_NAME;     // "Name"
const UINT kSizeId = VYID_SIZE;     // "Size"

DWORD Style(HWND hWnd) { return static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)); }
DWORD ExStyle(HWND hWnd) { return static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE)); }

// One row of the sorting view: a name and a number, found through the row's item data.
struct Record {
    std::wstring name;
    // Kept as a number so that column 1 sorts by value. As texts, "1000" would come before "4".
    int number;
};

// Orders rows by the records their item data index: column 0 by name, column 1 by number.
class RecordListView : public CVyListView {
public:
    // A negative result puts data1 first. The arguments are the item data of two rows, not row
    // indices, and sortParam carries the view's LV_SORT_PARAM with the column and the direction.
    int CompareFunc(LPARAM data1, LPARAM data2, LPARAM sortParam) override
    {
        const LV_SORT_PARAM* pSort = reinterpret_cast<const LV_SORT_PARAM*>(sortParam);
        ++m_nCompares;
        // Remembers which view the parameter names, so that a test can compare it with the view it
        // sorted.
        m_pSortSeen = pSort->pListView;
        // There is no range check: each row that is sorted must carry an index into m_records,
        // which Fill sees to.
        const Record& a = m_records[static_cast<size_t>(data1)];
        const Record& b = m_records[static_cast<size_t>(data2)];
        // Gives -1, 0 or 1 without a subtraction that could overflow: 30 against 200 is 0 - 1 =
        // -1. The texts are compared without regard to case, so "Apple" comes before "banana".
        int order = pSort->nColumn == 1 ? (a.number > b.number) - (a.number < b.number)
                                        : ::lstrcmpiW(a.name.c_str(), b.name.c_str());
        return pSort->bDescending ? -order : order;
    }

    // Meant for an empty view. It replaces the records but only adds rows, so rows of an earlier
    // call would then index the new records.
    void Fill(const std::vector<Record>& records)
    {
        m_records = records;
        for (size_t i = 0; i < records.size(); ++i) {
            int row = InsertItem(records[i].name.c_str());
            SetItemText(row, 1, std::to_wstring(records[i].number).c_str());
            // The record's index stays with the row when sorting moves it, while the row number
            // does not.
            SetItemParam(row, static_cast<LPARAM>(i));
        }
    }

    std::vector<Record> m_records;
    int m_nCompares = 0;
    CVyListView* m_pSortSeen = nullptr;
};

class ListViewTest : public ::testing::Test {
protected:
    // A fresh form for each test. When its creation fails, the fatal assertion keeps the test body
    // from running.
    void SetUp() override
    {
        FORM_CREATE fc = HiddenDesc<FORM_CREATE>(m_owner, WS_OVERLAPPEDWINDOW, 600, 400);
        ASSERT_NE(m_form.Create(&fc), nullptr);
    }

    void TearDown() override
    {
        // The handle is null when SetUp could not create the form. Destroying the form takes its
        // child windows with it.
        if (m_form.m_hWnd)
            ::DestroyWindow(m_form.m_hWnd);
    }

    // A built view with two columns.
    HWND MakeView(CVyListView& view, int bBig = 0)
    {
        LISTVIEW_CREATE lc;
        lc.hParent = m_form;
        lc.cx = 400;
        lc.cy = 300;
        lc.bBigImageList = bBig;
        HWND hWnd = view.Create(&lc);
        // Callers wrap the call in ASSERT_NE, so a failed creation ends the test before a view
        // without a window is used.
        if (!hWnd)
            return nullptr;
        // Build does not attach the image lists it makes; a test that wants them shown calls
        // SetImageList itself.
        view.Build();
        view.InsertColumn(kNameId, 150, LVCFMT_LEFT);
        view.InsertColumn(kSizeId, 80, LVCFMT_RIGHT);
        return hWnd;
    }

    // Rows named by their column-0 texts, with item data 100 + the row's first index.
    void FillNamed(CVyListView& view, const std::vector<std::wstring>& names)
    {
        for (size_t i = 0; i < names.size(); ++i) {
            int row = view.InsertItem(names[i].c_str());
            // Column 1 repeats the name with a "#", so a move that carried only the first column
            // would show as a mismatched pair.
            view.SetItemText(row, 1, (L"#" + names[i]).c_str());
            // Starting at 100 keeps the data apart from row indices and from the 0 that
            // GetItemParam gives for a row that does not exist.
            view.SetItemParam(row, static_cast<LPARAM>(100 + i));
        }
    }

    // The texts come through GetItemText, which stops at 259 characters; longer texts are checked
    // with FindItem instead.
    static std::vector<std::wstring> Column(CVyListView& view, int column)
    {
        std::vector<std::wstring> texts;
        for (int i = 0; i < view.GetItemCount(); ++i)
            texts.push_back(static_cast<const wchar_t*>(view.GetItemText(i, column)));
        return texts;
    }

    // Collects all marked rows, not just the first, so a marker left behind on a former row makes
    // the comparison fail. The current-row marker is the control's LVIS_DROPHILITED state.
    static std::vector<int> Hilited(CVyListView& view)
    {
        std::vector<int> rows;
        for (int i = 0; i < view.GetItemCount(); ++i)
            if (view.GetItemState(i, LVIS_DROPHILITED))
                rows.push_back(i);
        return rows;
    }

    // The focused row as the user would set it: the control reports it to the parent.
    static void Focus(CVyListView& view, int row)
    {
        // State first, then the mask of bits to write. Only this row is written, so a selection on
        // other rows stays, while the focus leaves its former row because the control has only
        // one.
        view.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    }

    // Declared before the form and therefore destroyed after it, so the owner outlives the window
    // it owns.
    vytest::HiddenParent m_owner;
    ViewParent m_form;
};

TEST_F(ListViewTest, CreateMakesAReportSuperclassAndKeepsTheDescriptorsOwnField)
{
    CVyListView view;
    LISTVIEW_CREATE lc;
    lc.hParent = m_form;
    lc.cx = 200;
    lc.cy = 100;
    lc.bBigImageList = 1;
    HWND h = view.Create(&lc);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ClassOf(h), L"vy_wc_listview");
    const DWORD styles = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE | WS_CHILD;
    // Masking and comparing with the full set requires all of these bits, while other styles may
    // be present as well.
    EXPECT_EQ(Style(h) & styles, styles);
    EXPECT_TRUE(ExStyle(h) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(view.m_bBigImageList, 1);
    EXPECT_EQ(view.OW(), 200);
    // Create empties the common fields of the descriptor after using them, so a descriptor has to
    // be filled again before a second Create. The list view's own bBigImageList stays, and only
    // Clear sets it back to 0.
    EXPECT_EQ(lc.cx, 0);
    EXPECT_EQ(lc.hParent, nullptr);
    EXPECT_EQ(lc.lpszSuperClass, nullptr);
    EXPECT_EQ(lc.bBigImageList, 1);
    lc.Clear();
    EXPECT_EQ(lc.bBigImageList, 0);

    CVyListView positional;
    // The positional form takes left, top, width and height, and leaves the big image list off.
    ASSERT_NE(positional.Create(m_form, 5, 6, 120, 90), nullptr);
    EXPECT_EQ(positional.OL(), 5);
    EXPECT_EQ(positional.OH(), 90);
    EXPECT_EQ(positional.m_bBigImageList, 0);
}

TEST_F(ListViewTest, BuildWritesTheExtendedStylesAndMakesTheImageListsSetImageListAttaches)
{
    struct Row { int bBig; bool expectBig; } rows[] = {{0, false}, {1, true}};
    for (const Row& row : rows) {
        CVyListView view;
        ASSERT_NE(MakeView(view, row.bBig), nullptr);
        // An exact comparison: an additional extended style fails here too.
        EXPECT_EQ(view.SendMessageW(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0),
                  static_cast<LRESULT>(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT |
                                       LVS_EX_INFOTIP));
        ASSERT_NE(view.m_ilSmall.m_hIL, nullptr);
        EXPECT_EQ(view.m_ilSmall.GetIconSize(), 16);
        // The 32-pixel list exists only when the descriptor asked for it; the small one is made in
        // both cases.
        EXPECT_EQ(view.m_ilBig.m_hIL != nullptr, row.expectBig);
        EXPECT_EQ(view.SendMessageW(LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);   // Build does not attach
        view.SetImageList();
        EXPECT_EQ(view.SendMessageW(LVM_GETIMAGELIST, LVSIL_SMALL, 0),
                  reinterpret_cast<LRESULT>(view.m_ilSmall.m_hIL));
        if (row.expectBig) {
            EXPECT_EQ(view.m_ilBig.GetIconSize(), 32);
            EXPECT_EQ(view.SendMessageW(LVM_GETIMAGELIST, LVSIL_NORMAL, 0),
                      reinterpret_cast<LRESULT>(view.m_ilBig.m_hIL));
        }
        // The object is still alive after Destroy, which is what lets the next check see that its
        // handle was cleared.
        view.Destroy();
        EXPECT_EQ(view.m_ilSmall.m_hIL, nullptr);   // shared lists are the view's: freed with it
    }
}

TEST_F(ListViewTest, ColumnsTakeDefaultsAndFollowTheLanguage)
{
    CVyListView view;
    ASSERT_NE(MakeView(view), nullptr);
    EXPECT_EQ(view.GetColumnCount(), 2);

    LVCOLUMNW col = {};
    wchar_t text[] = L"Third";
    col.pszText = text;
    // In this record -1 asks for the default: the width becomes 100, the text limit 260 and the
    // subitem the new column's own index, here 2. The mask was left at 0 and is filled in by
    // InsertColumn, which writes the results back into the caller's record.
    col.cx = -1;
    col.cchTextMax = -1;
    col.iSubItem = -1;
    col.fmt = LVCFMT_CENTER;
    EXPECT_EQ(view.InsertColumn(&col), 2);
    EXPECT_EQ(col.iSubItem, 2);
    EXPECT_EQ(col.cchTextMax, 260);
    EXPECT_EQ(col.mask, static_cast<UINT>(LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM));
    EXPECT_EQ(view.GetColumnWidth(2), 100);
    EXPECT_EQ(view.GetColumnFmt(2) & LVCFMT_JUSTIFYMASK, LVCFMT_CENTER);
    EXPECT_EQ(view.InsertColumn(CVyString(L"Fourth"), 60, LVCFMT_LEFT), 3);
    EXPECT_EQ(view.GetColumnCount(), 4);
    // Adding columns leaves the widths of the earlier ones alone.
    EXPECT_EQ(view.GetColumnWidth(1), 80);

    // Reads the title from the control itself, so the checks see what the header holds and not
    // what was asked for.
    auto title = [&](int c) {
        wchar_t buf[64] = {};
        LVCOLUMNW get = {};
        get.mask = LVCF_TEXT;
        get.pszText = buf;
        get.cchTextMax = ARRAYSIZE(buf);
        view.GetColumn(c, &get);
        return std::wstring(buf);
    };
    EXPECT_EQ(title(0), L"Name");
    EXPECT_EQ(title(3), L"Fourth");

    // From here kNameId stands for "Dateiname". Only the title is rewritten by SetColumnText, and
    // the column keeps its width of 150.
    vytest::GermanLang german("[String]\r\nName=Dateiname\r\n");
    EXPECT_TRUE(view.SetColumnText(0, kNameId));
    EXPECT_EQ(title(0), L"Dateiname");
    EXPECT_EQ(view.GetColumnWidth(0), 150);
    // There are four columns, so index 9 is refused with 0.
    EXPECT_EQ(view.SetColumnText(9, kNameId), 0);
}

TEST_F(ListViewTest, RowsAreInsertedWithDefaultsAndTextOnlyThroughTheTextForm)
{
    CVyListView view;
    ASSERT_NE(MakeView(view), nullptr);

    LVITEMW item = {};
    wchar_t text[] = L"ignored";
    // Masks of -1 ask for the default sets. iItem -1 appends the row, and the subitem 3 is forced
    // to 0, since a row can only be inserted by its first column.
    item.mask = static_cast<UINT>(-1);
    item.stateMask = static_cast<UINT>(-1);
    item.iItem = -1;
    item.iSubItem = 3;
    // The record form drops the text: the pointer comes back null and the row starts blank.
    // Callers wanting text use the overload that takes a string, or SetItemText afterwards.
    item.pszText = text;
    item.lParam = 77;
    EXPECT_EQ(view.InsertItem(&item), 0);
    EXPECT_EQ(item.mask, static_cast<UINT>(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM));
    EXPECT_EQ(item.stateMask, static_cast<UINT>(LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED));
    EXPECT_EQ(item.pszText, nullptr);
    EXPECT_EQ(item.iSubItem, 0);
    EXPECT_EQ(view.GetItemText(0, 0), L"");
    EXPECT_EQ(view.GetItemParam(0), 77);

    EXPECT_EQ(view.InsertItem(L"second"), 1);
    EXPECT_EQ(view.AppendBlank(), 2);
    // Writes to the row that AppendBlank has just added, row 2; the form below also names the
    // column.
    EXPECT_EQ(view.SetCurrentItemText(L"third"), 1);
    EXPECT_EQ(view.SetCurrentItemText(1, L"third size"), 1);
    // Inserts at row 0 and pushes the others down, so "third" goes from row 2 to row 3, where its
    // second column is read below.
    EXPECT_EQ(view.AppendBlankTop(), 0);
    view.SetItemText(0, L"top");
    EXPECT_EQ(Column(view, 0), (std::vector<std::wstring>{L"top", L"", L"second", L"third"}));
    EXPECT_EQ(view.GetItemText(3, 1), L"third size");
    // The cast chooses between the overloads for a record and for a text, which a bare nullptr
    // would leave ambiguous.
    EXPECT_EQ(view.InsertItem(static_cast<LVITEMW*>(nullptr)), -1);
}

// Counts the notices the control sends about its own rows.
class NoticeCountingView : public CVyListView {
public:
    // The control sends its notices to its parent, so they are seen here only because the parent
    // hands them back to the view. The test on hwndFrom leaves out those of the header, which is a
    // child of the list and notifies it directly.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The pointer is only read once the message is known to be WM_NOTIFY; for other messages
        // lParam may be anything.
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        if (msg == WM_NOTIFY && pHdr && pHdr->hwndFrom == m_hWnd) {
            if (pHdr->code == static_cast<UINT>(LVN_INSERTITEM))
                ++m_nInserts;
            if (pHdr->code == static_cast<UINT>(LVN_ITEMCHANGING) || pHdr->code == static_cast<UINT>(LVN_ITEMCHANGED))
                ++m_nChanges;
        }
        return CVyListView::WndProc(msg, wParam, lParam);
    }

    int m_nInserts = 0;
    int m_nChanges = 0;
};

// Rows are filled by the ten thousand: the text form's row comes with its text in one insert, and
// item data and images are written without reading the row first.
TEST_F(ListViewTest, TheTextFormInsertsTheRowWithItsTextAndNoChangeNotice)
{
    NoticeCountingView view;
    ASSERT_NE(MakeView(view), nullptr);
    EXPECT_EQ(view.InsertItem(L"first"), 0);
    // A null text still adds a row, a blank one.
    EXPECT_EQ(view.InsertItem(static_cast<const wchar_t*>(nullptr)), 1);
    EXPECT_EQ(view.m_nInserts, 2);
    // Inserting a row and then setting its text or data would raise change notices; none at all
    // shows that everything went in with the insert.
    EXPECT_EQ(view.m_nChanges, 0);
    EXPECT_EQ(Column(view, 0), (std::vector<std::wstring>{L"first", L""}));
    EXPECT_EQ(view.SetItemParam(-1, 5), 0);
    EXPECT_EQ(view.SetItemImage(-1, 5), 0);
    // With two rows, index 2 is the first one past the end. It is refused with 0 just like -1.
    EXPECT_EQ(view.SetItemImage(2, 5), 0);
    EXPECT_TRUE(view.SetItemParam(1, 9));
    EXPECT_EQ(view.GetItemParam(1), 9);
    EXPECT_EQ(view.GetItemParam(0), 0);

    // The item data written above may have raised change notices of its own, so the counters start
    // again before the next pair of inserts.
    view.m_nInserts = view.m_nChanges = 0;
    // This overload also takes the item data in the same insert. The -3 below shows that the value
    // keeps its sign.
    EXPECT_EQ(view.InsertItem(L"third", 7), 2);
    EXPECT_EQ(view.InsertItem(static_cast<const wchar_t*>(nullptr), -3), 3);
    EXPECT_EQ(view.m_nInserts, 2);
    EXPECT_EQ(view.m_nChanges, 0);
    EXPECT_EQ(Column(view, 0), (std::vector<std::wstring>{L"first", L"", L"third", L""}));
    EXPECT_EQ(view.GetItemParam(2), 7);
    EXPECT_EQ(view.GetItemParam(3), -3);
}

TEST_F(ListViewTest, TextReadsStopAt259CharactersButFindItemComparesWholeTextsIgnoringCase)
{
    CVyListView view;
    ASSERT_NE(MakeView(view), nullptr);
    EXPECT_EQ(view.FindItem(L"abc", 0), -1);    // empty list
    // Longer than the 259 characters that GetItemText gives, so a cut text and a whole one can be
    // told apart.
    const std::wstring longText(300, L'x');
    view.InsertItem(L"first");
    view.InsertItem(longText.c_str());
    view.InsertItem(L"ABC");
    view.SetItemText(2, 1, L"Side");

    EXPECT_EQ(view.GetItemText(1, 0), CVyString(longText.substr(0, 259).c_str()));
    EXPECT_EQ(view.FindItem(L"abc", 0), 2);
    // Finds row 1 only because the whole 300 characters are compared; a comparison with the cut
    // text would miss it.
    EXPECT_EQ(view.FindItem(longText.c_str(), 0), 1);
    EXPECT_EQ(view.FindItem(L"side", 1), 2);
    EXPECT_EQ(view.FindItem(L"none", 0), -1);
    EXPECT_EQ(view.FindItem(nullptr, 0), -1);
    // A row that does not exist reads as an empty text, the same as a blank cell.
    EXPECT_EQ(view.GetItemText(9, 0), L"");
}

TEST_F(ListViewTest, ItemDataAndImagesAreReadAndWrittenPerRow)
{
    CVyListView view;
    ASSERT_NE(MakeView(view), nullptr);
    FillNamed(view, {L"a", L"b", L"c"});
    EXPECT_EQ(view.GetItemParam(1), 101);
    // The reverse lookup, from item data to row: 102 was given to row 2.
    EXPECT_EQ(view.GetItemIndex(102), 2);
    EXPECT_EQ(view.GetItemIndex(555), -1);
    // A missing row reads as 0, which is also valid item data, so the result alone does not tell
    // the two apart.
    EXPECT_EQ(view.GetItemParam(7), 0);
    EXPECT_EQ(view.SetItemParam(7, 1), 0);
    EXPECT_TRUE(view.SetItemParam(0, 102));
    // Rows 0 and 2 now both hold 102, and the topmost one is returned. Item data need not be
    // unique.
    EXPECT_EQ(view.GetItemIndex(102), 0);
    EXPECT_TRUE(view.SetItemImage(1, 4));
    LVITEMW item = {};
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    ASSERT_TRUE(view.GetItem(&item, 1));
    EXPECT_EQ(item.iImage, 4);
    // Writing the image has left the row's item data as it was.
    EXPECT_EQ(item.lParam, 101);
}

TEST_F(ListViewTest, SortingOrdersTextsAndNumbersBothWaysThroughTheVirtualComparison)
{
    RecordListView view;
    ASSERT_NE(MakeView(view), nullptr);
    // The numbers are chosen so that sorting them as texts gives another order: "1000", "200",
    // "30", "4" instead of 4, 30, 200, 1000.
    view.Fill({{L"pear", 30}, {L"Apple", 200}, {L"fig", 4}, {L"banana", 1000}});
    struct Row { int column; int descending; std::vector<std::wstring> names; } rows[] = {
        {0, 0, {L"Apple", L"banana", L"fig", L"pear"}},
        {0, 1, {L"pear", L"fig", L"banana", L"Apple"}},
        {1, 0, {L"fig", L"pear", L"Apple", L"banana"}},
        {1, 1, {L"banana", L"Apple", L"pear", L"fig"}},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(view.SortItems(row.column, row.descending));
        EXPECT_EQ(Column(view, 0), row.names) << "column " << row.column << " desc " << row.descending;
        // SortItems keeps the column and direction in m_sortParam, which is what a later call with
        // column -1 goes by.
        EXPECT_EQ(view.m_sortParam.nColumn, row.column);
        EXPECT_EQ(view.m_sortParam.bDescending, row.descending);
    }
    // The parameter handed to the comparison names this very view, which is how the call gets back
    // to its virtual CompareFunc.
    EXPECT_EQ(view.m_pSortSeen, &view);
    EXPECT_EQ(view.GetItemText(0, 1), L"1000");     // every column moves with its row

    // The loop ended on column 1, descending. With column -1 the direction passed as 0 does not
    // turn that order round.
    view.SortItems(-1, 0);                          // again by the stored column, descending
    EXPECT_EQ(Column(view, 0), rows[3].names);
}

TEST_F(ListViewTest, ColumnClicksSortAscendingOnANewColumnAndFlipOnTheSameOne)
{
    RecordListView view;
    ASSERT_NE(MakeView(view), nullptr);
    view.Fill({{L"b", 2}, {L"c", 1}, {L"a", 3}});
    // Sends the notice a header click causes to the form and not to the view, so the way back from
    // the parent to the view is exercised as well.
    auto click = [&](int column) {
        NMLISTVIEW nm = {};
        nm.hdr.hwndFrom = view;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = column;
        m_form.SendMessageW(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    };
    // By number the rows run c=1, b=2, a=3, so column 1 ascending gives c, b, a. The step before
    // it ends on a, b, c, which makes the change visible.
    struct Step { int column; std::vector<std::wstring> names; } steps[] = {
        {0, {L"c", L"b", L"a"}},    // column 0 ascending is the fresh state: the first click flips it
        {0, {L"a", L"b", L"c"}},
        {1, {L"c", L"b", L"a"}},    // a new column starts ascending
        {1, {L"a", L"b", L"c"}},
    };
    for (const Step& step : steps) {
        click(step.column);
        EXPECT_EQ(Column(view, 0), step.names) << "column " << step.column;
    }
}

// CVyListView's own comparison ranks no row before another, so a class that wants sorting has to
// override CompareFunc. SortItems still reports success, and the rows stay as inserted.
TEST_F(ListViewTest, TheBaseComparisonImposesNoOrder)
{
    CVyListView view;
    ASSERT_NE(MakeView(view), nullptr);
    FillNamed(view, {L"m", L"z", L"a", L"q"});
    EXPECT_TRUE(view.SortItems(0, 0));
    EXPECT_EQ(Column(view, 0), (std::vector<std::wstring>{L"m", L"z", L"a", L"q"}));
}

TEST_F(ListViewTest, MarkerFollowsTheFocusedRowOnly)
{
    CVyListView view;
    ASSERT_NE(MakeView(view), nullptr);
    FillNamed(view, {L"a", L"b", L"c", L"d", L"e"});
    EXPECT_TRUE(Hilited(view).empty());
    Focus(view, 2);
    EXPECT_EQ(Hilited(view), std::vector<int>{2});
    Focus(view, 4);
    EXPECT_EQ(Hilited(view), std::vector<int>{4});
    // Row 0 is marked by hand beside the focused row 4, so the clearing has two markers to remove.
    // Focus and selection are separate states and have to survive it.
    view.SetItemHilited(0);
    view.ClearAllHilitedStates();
    EXPECT_TRUE(Hilited(view).empty());
    EXPECT_EQ(view.GetItemState(4, LVIS_FOCUSED | LVIS_SELECTED), static_cast<UINT>(LVIS_FOCUSED | LVIS_SELECTED));

    // A notification from another window moves nothing.
    NMLISTVIEW nm = {};
    // Apart from the sender, this is a proper gain of focus for row 1, so only the check of
    // hwndFrom can reject it.
    nm.hdr.hwndFrom = m_form;
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = 1;
    nm.uChanged = LVIF_STATE;
    nm.uNewState = LVIS_FOCUSED;
    // Puts the marker back first; without one, the last check could not show that it stayed in
    // place.
    view.SetItemHilited(4);
    EXPECT_EQ(view.WndProc(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm)), 0);
    EXPECT_EQ(Hilited(view), std::vector<int>{4});
}

// Counts the calls of the virtual focus handler.
class FocusCountingView : public CVyListView {
public:
    // Counts and then calls the base, so the marker still follows the focus as in a plain view.
    LRESULT OnItemFocused(WPARAM wParam, LPARAM nmhdr) override
    {
        ++m_nCalls;
        return CVyListView::OnItemFocused(wParam, nmhdr);
    }

    int m_nCalls = 0;
};

// Marking the focused row changes that row again while it still holds the focus: only the gain of
// the focus may call the handler, or marking would call it without end.
TEST_F(ListViewTest, OnlyAGainedFocusCallsTheFocusHandler)
{
    FocusCountingView view;
    ASSERT_NE(MakeView(view), nullptr);
    FillNamed(view, {L"a", L"b", L"c"});
    Focus(view, 1);
    EXPECT_EQ(view.m_nCalls, 1);
    // These three calls rename the row, select it again and focus it again, all while it already
    // holds the focus. None of them is a gain, so the count has to stay at 1.
    view.SetItemText(1, 0, L"renamed");
    view.SelectItem(1);
    view.SetItemFocused(1);
    EXPECT_EQ(view.m_nCalls, 1);
    Focus(view, 2);
    EXPECT_EQ(view.m_nCalls, 2);
    EXPECT_EQ(Hilited(view), std::vector<int>{2});
}

TEST_F(ListViewTest, SelectionOperations)
{
    CVyListView view;
    ASSERT_NE(MakeView(view), nullptr);
    FillNamed(view, {L"a", L"b", L"c"});
    EXPECT_TRUE(view.SelectItem(1));
    EXPECT_EQ(view.IsSelected(1), 1);
    EXPECT_EQ(view.IsSelected(0), 0);
    EXPECT_EQ(view.GetSelectedCount(), 1);
    view.UnselectItem(1);
    EXPECT_EQ(view.GetSelectedCount(), 0);
    view.SelectAllItems();
    EXPECT_EQ(view.GetSelectedCount(), 3);
    // Selecting rows does not give any of them the focus: there is still none, reported as -1.
    EXPECT_EQ(view.GetFocusedItem(), -1);
    view.SetItemFocused(2);
    EXPECT_EQ(view.GetFocusedItem(), 2);
    // The search begins after the given row, so -1 starts it before row 0.
    EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 0);
    // Row -1 stands for all rows; state 0 under the LVIS_SELECTED mask deselects them.
    view.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(view.GetSelectedCount(), 0);
}

// Row texts of every column, with the row's item data, top to bottom.
struct RowSeen {
    std::wstring name;
    std::wstring side;
    LPARAM data;
    // Needed by EXPECT_EQ, which compares whole vectors of rows at once.
    bool operator==(const RowSeen& o) const { return name == o.name && side == o.side && data == o.data; }
};

std::vector<RowSeen> Rows(CVyListView& view)
{
    std::vector<RowSeen> rows;
    for (int i = 0; i < view.GetItemCount(); ++i)
        rows.push_back({static_cast<const wchar_t*>(view.GetItemText(i, 0)),
                        static_cast<const wchar_t*>(view.GetItemText(i, 1)), view.GetItemParam(i)});
    return rows;
}

// Runs each move twice, once with distinct item data and once with the same data in all rows. The
// second round matters because rows that share their data cannot be told apart by it, so a move
// that located them that way would go wrong.
TEST_F(ListViewTest, MovingRowsKeepsEveryColumnAndDataAndEndsOnTheMovedRow)
{
    struct Case {
        const char* what;
        // A pointer to the member function, so one loop can run all four moves; it is called below
        // with (view.*c.move)(c.item).
        void (CVyListView::*move)(int);
        int item;
        std::vector<std::wstring> order;
        int focused;
    } cases[] = {
        {"to top", &CVyListView::MoveItemToTop, 3, {L"d", L"a", L"b", L"c", L"e"}, 0},
        {"to bottom", &CVyListView::MoveItemToBottom, 1, {L"a", L"c", L"d", L"e", L"b"}, 4},
        {"up", &CVyListView::MoveItemUp, 2, {L"a", L"c", L"b", L"d", L"e"}, 1},
        {"down", &CVyListView::MoveItemDown, 2, {L"a", L"b", L"d", L"c", L"e"}, 3},
        {"first up", &CVyListView::MoveItemUp, 0, {L"a", L"b", L"c", L"d", L"e"}, 0},
        {"last down", &CVyListView::MoveItemDown, 4, {L"a", L"b", L"c", L"d", L"e"}, 4},
        {"top of first", &CVyListView::MoveItemToTop, 0, {L"a", L"b", L"c", L"d", L"e"}, 0},
        {"none focused", &CVyListView::MoveItemToBottom, -1, {L"a", L"b", L"c", L"d", L"e"}, -1},
    };
    for (bool bSameData : {false, true})
    for (const Case& c : cases) {
        CVyListView view;
        ASSERT_NE(MakeView(view), nullptr);
        FillNamed(view, {L"a", L"b", L"c", L"d", L"e"});
        // The flag is part of the loop condition, so the rows keep their own data when it is
        // false.
        for (int i = 0; bSameData && i < 5; ++i)
            view.SetItemParam(i, 7);
        // The case with item -1 leaves the view without a focused row and expects it to stay that
        // way.
        if (c.item >= 0)
            Focus(view, c.item);
        (view.*c.move)(c.item);
        std::vector<RowSeen> expected;
        // The expected data comes from the name: "d" has to arrive with "#d" and 100 + 3 = 103,
        // wherever it ends up.
        for (const std::wstring& name : c.order)
            expected.push_back({name, L"#" + name, bSameData ? 7 : static_cast<LPARAM>(100 + (name[0] - L'a'))});
        EXPECT_EQ(Rows(view), expected) << c.what;
        EXPECT_EQ(view.GetFocusedItem(), c.focused) << c.what;
        if (c.focused >= 0) {
            EXPECT_EQ(Hilited(view), std::vector<int>{c.focused}) << c.what;
            EXPECT_EQ(view.GetSelectedCount(), 1) << c.what;
            EXPECT_TRUE(view.IsSelected(c.focused)) << c.what;
        }
        // All cases share the fixture's form, so each one removes its window before the next.
        view.Destroy();
    }
}

// As a run of exchanges with the neighbour leaves it: the rows passed lose their selection, a row
// not passed keeps it, and the moved row keeps its own.
TEST_F(ListViewTest, RowsPassedByAMoveLoseTheirSelection)
{
    for (bool bSameData : {false, true}) {
        CVyListView view;
        ASSERT_NE(MakeView(view), nullptr);
        FillNamed(view, {L"a", L"b", L"c", L"d", L"e", L"f"});
        // Equal data in all rows, for the same reason as in the test before.
        for (int i = 0; bSameData && i < 6; ++i)
            view.SetItemParam(i, 0);
        view.SelectItem(1);     // b: passed
        view.SelectItem(5);     // f: not passed
        Focus(view, 3);
        // Row "d" goes from 3 to 0 past "a", "b" and "c". "b" ends at row 2 without its selection,
        // "f" stays selected at 5, and "d" keeps its own at 0, which leaves {0, 5}.
        view.MoveItemToTop(3);
        EXPECT_EQ(Column(view, 0), (std::vector<std::wstring>{L"d", L"a", L"b", L"c", L"e", L"f"}));
        std::vector<int> selected;
        // Each search continues after the row last found and ends at -1.
        for (int i = view.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = view.GetNextItem(i, LVNI_SELECTED))
            selected.push_back(i);
        EXPECT_EQ(selected, (std::vector<int>{0, 5})) << bSameData;
        EXPECT_EQ(view.GetFocusedItem(), 0);
        view.Destroy();
    }
}

// Returns HDF_SORTUP, HDF_SORTDOWN or 0. The arrow is a format bit of the header item, next to the
// alignment bits, which are masked away here.
int SortArrow(CVyListView& view, int column)
{
    HDITEMW hdi = {};
    hdi.mask = HDI_FORMAT;
    ::SendMessageW(view.GetHeader(), HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hdi));
    return hdi.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

TEST_F(ListViewTest, TheSortedColumnsHeaderShowsTheDirection)
{
    RecordListView view;
    ASSERT_NE(MakeView(view), nullptr);
    view.Fill({{L"b", 2}, {L"a", 1}});
    EXPECT_EQ(SortArrow(view, 0), 0);
    view.SortItems(1, 0);
    EXPECT_EQ(SortArrow(view, 0), 0);
    EXPECT_EQ(SortArrow(view, 1), HDF_SORTUP);
    view.SortItems(1, 1);
    EXPECT_EQ(SortArrow(view, 1), HDF_SORTDOWN);
    NMLISTVIEW nm = {};
    nm.hdr.hwndFrom = view;
    nm.hdr.code = static_cast<UINT>(LVN_COLUMNCLICK);
    nm.iSubItem = 0;
    // A click on a column that is not the sorted one: it starts ascending, and the arrow has to
    // leave column 1.
    view.OnColumnClick(0, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(SortArrow(view, 0), HDF_SORTUP);
    EXPECT_EQ(SortArrow(view, 1), 0);
    // The arrow shares a field with the alignment, so setting it must not overwrite the alignment.
    EXPECT_EQ(LVCFMT_LEFT, view.GetColumnFmt(0) & LVCFMT_JUSTIFYMASK);
}

// Whether a change of a cell leaves the view to repaint: not while its redrawing is off. The
// control redraws its focused row whatever the setting: the cell is of another row.
bool Repaints(CVyListView& view)
{
    // Each call writes a number not used before, so the cell really changes even when the same row
    // is written again.
    static int s_nChange = 0;
    ::ValidateRect(view, nullptr);
    // Writes to row 1 when row 0 has the focus and to row 0 otherwise, so the view needs two rows.
    // It overwrites column 1 only, and checks on the names are not disturbed.
    view.SetItemText(view.GetFocusedItem() == 0 ? 1 : 0, 1, std::to_wstring(++s_nChange).c_str());
    // The region was emptied just before the write, so anything in it now comes from this change.
    // Reading it does not validate it.
    return ::GetUpdateRect(view, nullptr, FALSE) != FALSE;
}

// Shown without activation: a hidden window keeps no update region.
TEST_F(ListViewTest, UpdateBracketsNestAndRepaintOnceAtTheEnd)
{
    m_form.Show(SW_SHOWNA);
    CVyListView view;
    ASSERT_NE(MakeView(view), nullptr);
    FillNamed(view, {L"a", L"b"});
    ::UpdateWindow(m_form);
    // Proves that a change can be seen at all; without this, the EXPECT_FALSE checks below could
    // pass for the wrong reason.
    ASSERT_TRUE(Repaints(view));
    view.BeginUpdate();
    // Two brackets are open now, so the first EndUpdate must not turn redrawing back on yet.
    view.BeginUpdate();
    EXPECT_FALSE(Repaints(view));
    view.EndUpdate();
    EXPECT_FALSE(Repaints(view));
    view.EndUpdate();
    RECT rcDirty = {};
    EXPECT_TRUE(::GetUpdateRect(view, &rcDirty, FALSE));    // the whole view, once
    // The dirty area is as high as the client area: the end of the last bracket repaints the whole
    // view and not just the changed cell.
    EXPECT_EQ(rcDirty.bottom - rcDirty.top, view.IH());
    EXPECT_TRUE(Repaints(view));
    view.EndUpdate();       // one too many changes nothing
    EXPECT_TRUE(Repaints(view));

    // The library's bulk operations bracket themselves, and leave a host's own pause alone.
    view.MoveItemToTop(1);
    view.SelectAllItems();
    EXPECT_TRUE(Repaints(view));
    // Here the host turns redrawing off itself, without BeginUpdate. The operations that follow
    // open and close brackets of their own and must not turn it on again.
    view.SendMessageW(WM_SETREDRAW, FALSE, 0);
    EXPECT_FALSE(Repaints(view));
    // The earlier move to the top left the rows as b, a. Taking row 0 to the bottom makes them a,
    // b again, so the rows do change even while nothing is drawn.
    view.MoveItemToBottom(0);
    view.SelectAllItems();
    view.BeginUpdate();
    view.EndUpdate();
    EXPECT_FALSE(Repaints(view));
    EXPECT_EQ(Column(view, 0), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(view.GetSelectedCount(), 2);
    view.SendMessageW(WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(Repaints(view));
    m_form.Hide();
}

// A parent that answers the rows' callbacks from their item data, shifted by m_nShift.
class CallbackParent : public ViewParent {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Only the request for display data is answered here; all other notices go on to
        // ViewParent.
        if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(LVN_GETDISPINFOW)) {
            LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
            // The control fills in the item data along with the request, so the parent can answer
            // without knowing which row it is.
            LPARAM data = item.lParam;
            if (item.mask & LVIF_TEXT) {
                // With data 10, shift 1 and column 1 this gives "cb11.1". The copy is limited to
                // the control's buffer, terminator included.
                std::wstring text = L"cb" + std::to_wstring(data + m_nShift) + L"." + std::to_wstring(item.iSubItem);
                ::lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
            }
            if (item.mask & LVIF_IMAGE)
                item.iImage = static_cast<int>(data + m_nShift);
            return 0;
        }
        return ViewParent::WndProc(msg, wParam, lParam);
    }

    // Changing it alters all answers from then on. A text or image that the control had stored as
    // a fixed value would keep showing the old number.
    LPARAM m_nShift = 0;
};

// What the control holds for a cell, without asking the parent.
std::wstring StoredText(CVyListView& view, int row, int column)
{
    wchar_t buf[64] = L"";
    LVITEMW lvi = {};
    // LVIF_NORECOMPUTE keeps the control from asking the parent. For a callback cell it then puts
    // LPSTR_TEXTCALLBACKW into pszText and leaves the buffer alone.
    lvi.mask = LVIF_TEXT | LVIF_NORECOMPUTE;
    lvi.iItem = row;
    lvi.iSubItem = column;
    lvi.pszText = buf;
    lvi.cchTextMax = 64;
    view.SendMessageW(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&lvi));
    // The pointer has to be compared before it is used as a text: LPSTR_TEXTCALLBACKW is a marker
    // value and not the address of a string.
    return lvi.pszText == LPSTR_TEXTCALLBACKW ? L"callback" : std::wstring(lvi.pszText);
}

// Reads without LVIF_NORECOMPUTE, so for a callback row the parent is asked and its current answer
// comes back.
int ShownImage(CVyListView& view, int row)
{
    LVITEMW lvi = {};
    lvi.mask = LVIF_IMAGE;
    lvi.iItem = row;
    view.SendMessageW(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&lvi));
    return lvi.iImage;
}

// Rows whose texts and images the parent supplies stay that way however they move.
TEST(ListViewCallbackTest, MovedRowsKeepTheirCallbacks)
{
    vytest::HiddenParent owner;
    // The fixture's form does not answer callbacks, so this test makes its own owner and form and
    // destroys the form at the end.
    CallbackParent form;
    FORM_CREATE fc = HiddenDesc<FORM_CREATE>(owner, WS_OVERLAPPEDWINDOW, 600, 400);
    ASSERT_NE(form.Create(&fc), nullptr);
    struct Case {
        const char* what;
        void (CVyListView::*move)(int);
        int item;
    } cases[] = {
        {"to top", &CVyListView::MoveItemToTop, 3},
        {"to bottom", &CVyListView::MoveItemToBottom, 1},
        {"up", &CVyListView::MoveItemUp, 2},
        {"down", &CVyListView::MoveItemDown, 2},
    };
    // For shared = 1 the data runs 10, 20, 30, 40, 50. For shared = 2 the integer division pairs
    // the rows: 10, 10, 20, 20, 30.
    for (int shared : {1, 2})   // rows of their own data, and pairs of rows sharing it
    for (const Case& c : cases) {
        CVyListView view;
        ASSERT_NE(view.Create(form, 0, 0, 300, 200), nullptr);
        view.InsertColumn(CVyString(L"A"), 80, LVCFMT_LEFT);
        view.InsertColumn(CVyString(L"B"), 80, LVCFMT_LEFT);
        for (int i = 0; i < 5; ++i) {
            int row = view.AppendBlank();
            view.SetItemParam(row, 10 * (i / shared + 1));
            view.SetItemText(row, 0, LPSTR_TEXTCALLBACKW);
            view.SetItemText(row, 1, LPSTR_TEXTCALLBACKW);
            view.SetItemImage(row, I_IMAGECALLBACK);
        }
        view.SetItemFocused(c.item);
        (view.*c.move)(c.item);
        // Changed only after the move. A text copied by the move would still read "cb10.1" where
        // "cb11.1" is now expected.
        form.m_nShift = 1;
        for (int row = 0; row < 5; ++row) {
            LPARAM data = view.GetItemParam(row);
            // The cell must still hold the callback marker itself; the check through GetItemText
            // further down could not tell it from a fixed text on its own.
            EXPECT_EQ(StoredText(view, row, 0), L"callback") << c.what << " row " << row;
            EXPECT_EQ(StoredText(view, row, 1), L"callback") << c.what << " row " << row;
            EXPECT_EQ(std::wstring(view.GetItemText(row, 1)), L"cb" + std::to_wstring(data + 1) + L".1") << c.what;
            EXPECT_EQ(ShownImage(view, row), static_cast<int>(data + 1)) << c.what << " row " << row;
        }
        // The next case again moves its rows with unshifted answers.
        form.m_nShift = 0;
        view.Destroy();
    }
    ::DestroyWindow(form);
}

TEST_F(ListViewTest, MovingRowsKeepsTextsLongerThanTheCustomaryBuffer)
{
    CVyListView view;
    ASSERT_NE(MakeView(view), nullptr);
    const std::wstring longName(300, L'n');
    // The "end" comes after 1000 characters, so a copy cut anywhere up to there loses it and
    // FindItem, which compares whole texts, would not find the row.
    const std::wstring longSide = std::wstring(1000, L's') + L"end";
    view.InsertItem(L"short");
    view.SetItemText(0, 1, L"tiny");
    view.InsertItem(longName.c_str());
    view.SetItemText(1, 1, longSide.c_str());
    // The long row has the focus when it moves, as it would when the user picks a move from the
    // popup menu.
    view.SetItemFocused(1);
    view.MoveItemToTop(1);

    EXPECT_EQ(view.FindItem(longName.c_str(), 0), 0);
    EXPECT_EQ(view.FindItem(longSide.c_str(), 1), 0);
    EXPECT_EQ(view.FindItem(L"short", 0), 1);
    EXPECT_EQ(view.FindItem(L"tiny", 1), 1);
}

TEST_F(ListViewTest, MoveItemToChangesNothingWithFewerThanTwoRowsOrRowsOutside)
{
    CVyListView view;
    ASSERT_NE(MakeView(view), nullptr);
    view.InsertItem(L"only");
    // The target lies outside a list of one row, so there is nothing to exchange with.
    view.MoveItemTo(0, 1);
    view.MoveItemDown(0);
    EXPECT_EQ(Column(view, 0), std::vector<std::wstring>{L"only"});
    view.InsertItem(L"second");
    // With two rows, a target of 5 and a source of -1 are both ignored rather than brought into
    // range.
    view.MoveItemTo(0, 5);
    view.MoveItemTo(-1, 0);
    EXPECT_EQ(Column(view, 0), (std::vector<std::wstring>{L"only", L"second"}));
}

class ListViewPopupTest : public ListViewTest {
protected:
    void SetUp() override
    {
        // The base makes the form first, since the view is created as its child.
        ListViewTest::SetUp();
        ASSERT_NE(MakeView(m_view), nullptr);
        FillNamed(m_view, {L"a", L"b", L"c", L"d"});
        // The menu items stand in the order of m_menuIds, so a position chosen in a test is also
        // an index into that vector.
        vytest::FillPopup(m_view.m_Menu, m_menuIds);
    }

    void TearDown() override
    {
        m_view.m_Menu.Destroy();
        ListViewTest::TearDown();
    }

    // Answers the popup with the item at pos (-1: dismissed) and right-clicks the list.
    LRESULT RightClickChoosing(int pos, HWND hFrom = nullptr)
    {
        // The answer has to be queued before the click: the menu runs its own message loop inside
        // the notice and does not return until it is closed.
        vytest::MenuAnswer answer;
        answer.Choose(m_view, pos);
        LRESULT lr = vytest::Notify(m_form, hFrom ? hFrom : m_view.m_hWnd, NM_RCLICK);
        MSG msg;
        // Takes out keys that no menu has read, so they cannot answer a menu opened by a later
        // click.
        while (::PeekMessageW(&msg, m_view, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
        return lr;
    }

    // Positions 0 to 4 are handled by the view itself; position 5, Delete, goes to the parent.
    const std::vector<UINT> m_menuIds = {vytest::kCmdSelectAll, vytest::kCmdMoveToTop, vytest::kCmdMoveUp,
                                         vytest::kCmdMoveDown, vytest::kCmdMoveToBottom, vytest::kCmdDelete};
    CVyListView m_view;
};

TEST_F(ListViewPopupTest, PopupCommandsSelectAllAndMoveTheFocusedRow)
{
    // Row 2, "c", has the focus in each case, so moving to the top gives c, a, b, d with the focus
    // on row 0.
    struct Case { int pos; std::vector<std::wstring> order; int focused; } cases[] = {
        {1, {L"c", L"a", L"b", L"d"}, 0},   // Move to top
        {4, {L"a", L"b", L"d", L"c"}, 3},   // Move to bottom
        {2, {L"a", L"c", L"b", L"d"}, 1},   // Move up
        {3, {L"a", L"b", L"d", L"c"}, 3},   // Move down
    };
    for (const Case& c : cases) {
        // The rows are filled in again because the case before has left them in another order.
        m_view.DeleteAllItems();
        FillNamed(m_view, {L"a", L"b", L"c", L"d"});
        Focus(m_view, 2);
        // The answer to the right click is the id of the command that was chosen.
        EXPECT_EQ(RightClickChoosing(c.pos), static_cast<LRESULT>(m_menuIds[c.pos]));
        EXPECT_EQ(Column(m_view, 0), c.order) << "position " << c.pos;
        EXPECT_EQ(m_view.GetFocusedItem(), c.focused) << "position " << c.pos;
    }
    EXPECT_EQ(RightClickChoosing(0), static_cast<LRESULT>(vytest::kCmdSelectAll));
    EXPECT_EQ(m_view.GetSelectedCount(), 4);
    // Commands the view carries out itself are not passed on to the parent as well.
    EXPECT_FALSE(m_form.HeardCommand(vytest::kCmdSelectAll));
    EXPECT_FALSE(m_form.HeardCommand(vytest::kCmdMoveToTop));
}

TEST_F(ListViewPopupTest, CommandsTheViewDoesNotHandleReachTheParent)
{
    EXPECT_EQ(RightClickChoosing(5), static_cast<LRESULT>(vytest::kCmdDelete));
    EXPECT_TRUE(m_form.HeardCommand(vytest::kCmdDelete));
    // The view passes the command on and removes nothing, which leaves the deletion to the parent.
    EXPECT_EQ(Column(m_view, 0), (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
}

// The control takes a right click answered with 0 as one nobody handled and follows it with
// WM_CONTEXTMENU: a view that showed its popup answers it as handled even when it was dismissed.
TEST_F(ListViewPopupTest, DismissedMenuAnswersHandledAndPassesNoCommand)
{
    // Starts from an empty record, so the check at the end sees only what this click causes.
    m_form.m_commands.clear();
    EXPECT_NE(RightClickChoosing(-1), 0);
    EXPECT_EQ(m_view.GetSelectedCount(), 0);
    EXPECT_TRUE(m_form.m_commands.empty());
}

// Shown without activation, so that the control takes the mouse as from a user.
TEST_F(ListViewPopupTest, ARightClickShowsTheViewsPopupAloneAndNoEmptyCommand)
{
    m_form.Show(SW_SHOWNA);
    // The middle of the label is certain to lie on row 1, whatever the font and column width.
    RECT rc = m_view.GetItemRect(1, LVIR_LABEL);
    for (int pos : {-1, 0}) {
        m_form.m_commands.clear();
        m_form.m_nContextMenus = 0;
        vytest::RightClickAt(m_view, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, pos);
        // The two passes clear the commands and the context menu count but not the notices, which
        // add up: 1 after the dismissed menu, 2 after the one that chose Select All.
        EXPECT_EQ(m_form.CountNotes(NM_RCLICK), pos < 0 ? 1 : 2);
        EXPECT_EQ(m_form.m_nContextMenus, 0) << pos;
        // A dismissed menu yields the id 0, which must not travel on as a command.
        for (UINT id : m_form.m_commands)
            EXPECT_NE(id, 0u) << pos;
    }
    EXPECT_EQ(m_view.GetSelectedCount(), 4);    // the second click chose Select All
    // A view without a popup of its own leaves the right click to the host.
    m_view.m_Menu.Destroy();
    vytest::RightClickAt(m_view, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, -1);
    // With its menu gone, the view no longer answers the click as handled, so the control follows
    // it with WM_CONTEXTMENU and the host hears it.
    EXPECT_EQ(m_form.m_nContextMenus, 1);
    m_form.Hide();
}

TEST_F(ListViewPopupTest, MoveDownWithoutAFocusedRowChangesNothing)
{
    // The command goes straight to the view, as no right click is needed for it. No row has been
    // focused, so the move has nothing to start from.
    m_view.SendMessageW(WM_COMMAND, vytest::kCmdMoveDown, 0);
    EXPECT_EQ(Column(m_view, 0), (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
}

TEST_F(ListViewPopupTest, ARightClickOnTheHeaderOpensNoMenu)
{
    // A menu opened by mistake would take the queued Select All.
    HWND hHeader = m_view.GetHeader();
    ASSERT_NE(hHeader, nullptr);
    vytest::MenuAnswer answer;
    answer.Choose(m_view, 0);
    // The header is a child of the list, so its notices arrive at the view and not at the form.
    vytest::Notify(m_view, hHeader, NM_RCLICK);
    // The handler also has to cope with a null notice header, and answers 0 for it.
    EXPECT_EQ(m_view.OnRClick(0, 0), 0);
    MSG msg;
    // The queued keys are still there, so no menu loop has run. PM_NOREMOVE leaves them for the
    // loop below, which clears the queue.
    EXPECT_TRUE(::PeekMessageW(&msg, m_view, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));   // no menu read them
    while (::PeekMessageW(&msg, m_view, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    EXPECT_EQ(m_view.GetSelectedCount(), 0);
}

TEST_F(ListViewPopupTest, ParentHearsClicksAndTheViewAnswersTheFocusedRow)
{
    Focus(m_view, 3);
    // The answer to a click is the index of the focused row, here 3, and the parent has heard the
    // notice once.
    EXPECT_EQ(vytest::Notify(m_form, m_view, NM_CLICK), 3);
    EXPECT_EQ(m_form.CountNotes(NM_CLICK), 1);
    EXPECT_EQ(m_view.OnClick(0, reinterpret_cast<LPARAM>(&m_form)), -1);
}

TEST_F(ListViewPopupTest, AMouseClickOnARowReachesTheParentAndFocusesTheRow)
{
    RECT rc = m_view.GetItemRect(1, LVIR_LABEL);
    // The release is posted before the press is sent: the control's handling of the press waits in
    // a loop of its own for the mouse to move or come up, and would otherwise find no release
    // there.
    LPARAM pt = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::PostMessageW(m_view, WM_LBUTTONUP, 0, pt);
    m_view.SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, pt);
    // Gives the click notice up to a second to arrive, since it may depend on messages still in
    // the queue.
    vytest::PumpUntil([&] { return m_form.CountNotes(NM_CLICK) > 0; }, 1000);
    EXPECT_EQ(m_form.CountNotes(NM_CLICK), 1);
    EXPECT_EQ(m_view.GetFocusedItem(), 1);
    EXPECT_EQ(Hilited(m_view), std::vector<int>{1});
}

TEST_F(ListViewTest, HitTestsFillTheWholeRecord)
{
    CVyListView view;
    ASSERT_NE(MakeView(view), nullptr);
    FillNamed(view, {L"a", L"b", L"c"});
    // The rectangle of row 2's cell in column 1; its middle has to lead back to exactly that row
    // and column.
    RECT rc = view.GetSubItemRect(2, 1, LVIR_BOUNDS);
    ASSERT_GT(rc.right, rc.left);
    LVHITTESTINFO hit = {};
    hit.pt.x = (rc.left + rc.right) / 2;
    hit.pt.y = (rc.top + rc.bottom) / 2;
    hit.iGroup = 12345;
    EXPECT_EQ(view.SubItemHitTest(&hit), 2);
    EXPECT_EQ(hit.iItem, 2);
    EXPECT_EQ(hit.iSubItem, 1);
    LVHITTESTINFO row = {};
    row.pt = hit.pt;
    EXPECT_EQ(view.HitTest(&row), 2);
    // A null record answers -1, the same as a point on no row.
    EXPECT_EQ(view.HitTest(nullptr), -1);
    // For a row that does not exist the rectangle comes back with zeros and not with leftover
    // values.
    EXPECT_EQ(view.GetItemRect(9, LVIR_BOUNDS).right, 0);
}

TEST_F(ListViewTest, CopiesSortThroughThemselves)
{
    RecordListView view;
    ASSERT_NE(MakeView(view), nullptr);
    view.SortItems(1, 1);
    RecordListView copy(view);
    // The sort parameter holds a pointer to its own view. Copied member by member it would still
    // name the source, and the copy would sort through the other object's CompareFunc.
    EXPECT_EQ(copy.m_sortParam.pListView, &copy);
    EXPECT_EQ(copy.m_sortParam.nColumn, 1);
    EXPECT_EQ(copy.m_sortParam.bDescending, 1);
    // The copy refers to the same window; no second one is created.
    EXPECT_EQ(copy.m_hWnd, view.m_hWnd);
    RecordListView assigned;
    assigned = view;
    EXPECT_EQ(assigned.m_sortParam.pListView, &assigned);
    // Being copied from has not changed the source's own pointer.
    EXPECT_EQ(view.m_sortParam.pListView, &view);
}

// Build again on the same window: the former image lists go, and the control shows the new ones.
TEST_F(ListViewTest, BuildAgainFreesTheFormerImageLists)
{
    CVyListView view;
    ASSERT_NE(MakeView(view, 1), nullptr);
    // Attached once, before the rebuilding starts. Each later Build has to hand its new lists to
    // the control by itself, because the control would otherwise keep the handles of the freed
    // ones.
    view.SetImageList();
    DWORD nAfterFirst = 0;
    for (int round = 0; round < 8; ++round) {
        view.Build();
        EXPECT_NE(view.m_ilSmall.m_hIL, nullptr);
        EXPECT_EQ(view.SendMessageW(LVM_GETIMAGELIST, LVSIL_SMALL, 0), reinterpret_cast<LRESULT>(view.m_ilSmall.m_hIL));
        EXPECT_EQ(view.SendMessageW(LVM_GETIMAGELIST, LVSIL_NORMAL, 0), reinterpret_cast<LRESULT>(view.m_ilBig.m_hIL));
        // The baseline is taken after the second rebuild, when objects made once on first use
        // already exist. The six rounds after it must then leave the count where it is, which they
        // would not if a former list survived.
        if (round == 1)
            nAfterFirst = vytest::GdiObjectCount();
    }
    EXPECT_EQ(vytest::GdiObjectCount(), nAfterFirst);
    view.Destroy();
}

}
