/*
 * Drives a paired file tree and file list over a sandbox folder and checks rows, sorting, shell
 * notices, clipboard and drop transfers, and refresh. Selecting a folder in the tree loads the
 * list, whose worker thread then fills in the row texts, so a test pumps messages until
 * DetailsDone before it reads them. The list under test can sort or halt on its worker thread,
 * through flags shared with the test thread, to force a chosen interleaving. Changes on disk reach
 * the views as shell notices, which need a pump before rows and tree items are compared.
 */
#include "shell/filelistview.h"
#include "shell/filetreeview.h"

#include "shell/clipboard.h"
#include "controls/viewtest.h"
#include "shell/shelltest.h"
#include "shell/fileviewpair.h"
#include "support/formtest.h"
#include "support/keyinput.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>

namespace {

using vytest::ListOf;

const UINT kCmdCopy = VYID_COPY;
const UINT kCmdCut = VYID_CUT;

std::wstring Str(const CVyString& s)
{
    return static_cast<const wchar_t*>(s);
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Reduces a comparison result to -1, 0 or 1, because lstrcmpW and its like promise a sign and no
// particular magnitude.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// The comparison of rows as the list made it for each pair, asking the shell each time.
int ShellOrder(CVyFileListView& view, FLITEMDATA* a, FLITEMDATA* b, const LV_SORT_PARAM& sort)
{
    // Decided before the descending flip below, so folders stay above files in both directions.
    if (view.IsFolder(a) != view.IsFolder(b))
        return view.IsFolder(a) ? -1 : 1;
    IShellFolder* folder = view.m_folderData.pFolder;
    WIN32_FIND_DATAW fa, fb;
    int order = 0;
    if (sort.nColumn == view.m_nSizeCol) {
        if (CVyFileListView::GetWFDFromIDList(folder, a->pidlRel, a->dwAttributes, &fa) &&
            CVyFileListView::GetWFDFromIDList(folder, b->pidlRel, b->dwAttributes, &fb)) {
            // The two halves are joined before comparing, since the low half alone would misorder
            // files of 4 GB and more.
            ULONGLONG sa = (static_cast<ULONGLONG>(fa.nFileSizeHigh) << 32) | fa.nFileSizeLow;
            ULONGLONG sb = (static_cast<ULONGLONG>(fb.nFileSizeHigh) << 32) | fb.nFileSizeLow;
            // The sizes are unsigned, so their difference could not show which is smaller; two
            // comparisons give -1, 0 or 1 directly.
            order = (sa > sb) - (sa < sb);
        }
    } else if (sort.nColumn == view.m_nTypeCol) {
        wchar_t ta[80], tb[80];
        view.GetTypeName(a, ta);
        view.GetTypeName(b, tb);
        order = Sign(::lstrcmpW(ta, tb));
    } else if (sort.nColumn == view.m_nDateCol) {
        // The operands of CompareFileTime are swapped, so an ascending date sort puts the newest
        // file first and the oldest last.
        if (CVyFileListView::GetWFDFromIDList(folder, a->pidlRel, a->dwAttributes, &fa) &&
            CVyFileListView::GetWFDFromIDList(folder, b->pidlRel, b->dwAttributes, &fb))
            order = ::CompareFileTime(&fb.ftLastWriteTime, &fa.ftLastWriteTime);
    }
    // Equal values, two folders without a size, or details that could not be read leave order at
    // 0. The shell's own comparison of the items then decides, so that ties still have one
    // expected order.
    if (!order)
        order = Sign(CVyPidl::CompareIDs(folder, a->pidlRel, b->pidlRel));
    // The tie-break is flipped along with the column. That is why folders run sub2, sub1, .hid
    // when sizes are sorted descending.
    return sort.bDescending ? -order : order;
}

// A file list that a test can make sort itself once on the worker's thread, as the worker starts on
// a row: the records of the rows it works on are read by then, their details not yet written. Or
// whose worker halts at its nth row until the test has acted on this thread (or the worker is asked
// to stop).
class SelfSortingFileList : public CVyFileListView {
public:
    SelfSortingFileList() : m_nSortOnWorker(0), m_nRowsBeforeHalt(0), m_nHalted(0), m_nActed(0) {}

    // Both hooks act on the worker thread alone; a call from the test's thread goes straight to
    // the base class. The base gets the item and data it was called with, even if a sort has moved
    // the row in between, which is the situation the tests want.
    void RefreshItem(int item, void* data) override
    {
        // The exchange reads and clears the flag in one step, so one request gives one sort,
        // however many rows follow.
        if (m_thread.IsMe() && ::InterlockedExchange(&m_nSortOnWorker, 0))
            SortItems(m_nNameCol, 1);
        // The countdown reaches 0 on the chosen row, before its details are filled: with 100, 99
        // rows pass and the 100th halts. The check for more than 0 keeps later rows from counting
        // below 0.
        if (m_thread.IsMe() && m_nRowsBeforeHalt > 0 && ::InterlockedDecrement(&m_nRowsBeforeHalt) == 0) {
            m_nHalted = 1;
            // The stop request has to end this loop too. Otherwise a thread that ends the worker
            // and waits for it would wait on a test step that can no longer come.
            while (!m_nActed && !m_thread.IsStopRequested())
                ::Sleep(1);
        }
        CVyFileListView::RefreshItem(item, data);
    }

    // Counts the comparisons the control asks for that differ from the shell's pair by pair.
    int CompareFunc(LPARAM data1, LPARAM data2, LPARAM sortParam) override
    {
        // The base class's answer is returned in either case, so the check counts differences
        // without changing the order the control builds.
        int order = CVyFileListView::CompareFunc(data1, data2, sortParam);
        if (!m_bCheckSort)
            return order;
        ++m_nCompared;
        const LV_SORT_PARAM* sort = reinterpret_cast<const LV_SORT_PARAM*>(sortParam);
        int shell =
            ShellOrder(*this, reinterpret_cast<FLITEMDATA*>(data1), reinterpret_cast<FLITEMDATA*>(data2), *sort);
        // The signs are compared and not the values, because a sort callback's result matters by
        // its sign alone.
        m_nDiffering += Sign(order) != Sign(shell) ? 1 : 0;
        return order;
    }

    // Off by default, because the check asks the shell again for each pair. A test turns it on
    // once its rows are loaded.
    bool m_bCheckSort = false;
    int m_nCompared = 0;
    int m_nDiffering = 0;
    volatile LONG m_nSortOnWorker;  // 1: sort by name descending on the worker's next row
    // Rows left until the worker halts, counting the row it halts at; 0 means no halt.
    volatile LONG m_nRowsBeforeHalt;
    // Set by the worker when it stands at the chosen row, and waited for by the test before it
    // acts.
    volatile LONG m_nHalted;
    // Set by the test to let the worker go on. It must be 0 again before the next halt, or the
    // worker would pass straight through.
    volatile LONG m_nActed;
};

// A form holding a file tree and a file list that follow each other, over a sandbox of folders
// and files: sub1 holds only files, sub2 a folder, .hid is hidden.
class FileViews : public ::testing::Test {
protected:
    // The sandbox is filled before the form and its views are made, so these first entries are on
    // disk before a test shows the folder.
    void SetUp() override
    {
        m_dir = vytest::SandboxDir();
        MakeDir(L"sub1");
        MakeDir(L"sub2");
        MakeDir(L"sub2\\deep");
        MakeDir(L".hid");
        ::SetFileAttributesW((m_dir + L".hid").c_str(), FILE_ATTRIBUTE_HIDDEN);
        vytest::WriteAll(m_dir + L"sub1\\only.txt", "x");
        vytest::WriteAll(m_dir + L"a.txt", "1");
        // One byte over 1 KB, so that rounding up to 2 KB can be told from cutting off to 1 KB.
        vytest::WriteAll(m_dir + L"b.bin", std::string(1025, 'b'));
        vytest::WriteAll(m_dir + L"c.txt", "");

        ASSERT_TRUE(vytest::MakeBrowserForm(m_form, m_owner, m_tree, m_list));
    }

    // The window goes while the form, tree and list objects are still alive, as the members are
    // destroyed after TearDown. The tree and list are child windows and go with it.
    void TearDown() override
    {
        if (m_form.m_hWnd)
            ::DestroyWindow(m_form.m_hWnd);
    }

    // The name is relative to the sandbox and may hold several levels, but each parent has to
    // exist already, since CreateDirectoryW makes the last level only.
    void MakeDir(const wchar_t* name) { ::CreateDirectoryW((m_dir + name).c_str(), nullptr); }

    // Selects a sandbox folder in the tree and waits until the worker has filled every row.
    void Show(const std::wstring& path)
    {
        // A failed assertion here returns from Show and not from the test that called it, so the
        // test still runs its next lines.
        ASSERT_EQ(m_tree.SelectFolder(path.c_str()), 1);
        ASSERT_TRUE(vytest::PumpUntil([&] { return DetailsDone(); }, 5000));
    }

    // Done means that the worker has ended, or none was started, and that no row lacks its name.
    // Unlike FileListDone, it accepts a list without rows, which an empty folder needs.
    bool DetailsDone()
    {
        HANDLE hWorker = m_list.m_thread.m_hThread;
        // A wait of 0 asks whether the thread still runs without blocking this one, which has to
        // keep pumping messages.
        if (hWorker && ::WaitForSingleObject(hWorker, 0) == WAIT_TIMEOUT)
            return false;
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            if (m_list.GetItemText(row, m_list.m_nNameCol).IsEmpty())
                return false;
        return true;
    }

    std::vector<std::wstring> Column(int column)
    {
        std::vector<std::wstring> texts;
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            texts.push_back(Str(m_list.GetItemText(row, column)));
        return texts;
    }

    std::wstring Row(const std::wstring& name, int column)
    {
        // The row is found by full path and not by its text, so a row whose cells are still empty
        // is found too.
        int row = m_list.FindFullFile((m_dir + name).c_str());
        // The marker keeps a missing row apart from a row with an empty cell, such as the size of
        // c.txt.
        return row < 0 ? L"(none)" : Str(m_list.GetItemText(row, column));
    }

    std::vector<std::wstring> Children(HTREEITEM hItem)
    {
        std::vector<std::wstring> names;
        for (HTREEITEM h = m_tree.GetChild(hItem); h; h = m_tree.GetNextSib(h))
            names.push_back(Str(m_tree.GetItemText(h)));
        return names;
    }

    // Gives null both when the path has no ID list and when the tree holds no item for it, so a
    // deleted folder reads the same either way.
    HTREEITEM Item(const std::wstring& path)
    {
        CVyPidl idl;
        ITEMIDLIST* list = idl.GetIDL(path.c_str(), nullptr);
        HTREEITEM hItem = list ? m_tree.FindFolder(TVI_ROOT, list, 1) : nullptr;
        // The ID list is needed for the search alone and is released here; the item handle belongs
        // to the tree and stays usable.
        idl.Delete(list);
        return hItem;
    }

    // Reads the flag behind the expand button, not a count of loaded items. It is 1 for sub2
    // before sub2 was ever expanded.
    int ChildCount(HTREEITEM hItem)
    {
        TVITEMW item = {};
        item.mask = TVIF_CHILDREN;
        item.hItem = hItem;
        m_tree.GetItem(&item);
        return item.cChildren;
    }

    // Members are destroyed in reverse order, so the list and the tree go before the form, and the
    // owner window declared first goes last.
    vytest::HiddenParent m_owner;
    CVyForm m_form;
    CVyFileTreeView m_tree;
    SelfSortingFileList m_list;
    CVyFileSys m_fs;
    std::wstring m_dir;
};

}

TEST_F(FileViews, SelectingAFolderListsItFoldersFirst)
{
    Show(m_dir);
    // The views give folder paths without a trailing backslash while m_dir ends in one, so it is
    // added before comparing.
    EXPECT_EQ(Str(m_tree.GetFullFile(m_tree.GetSelection())) + L"\\", m_dir);
    EXPECT_EQ(Column(m_list.m_nNameCol),
              (std::vector<std::wstring>{L".hid", L"sub1", L"sub2", L"a.txt", L"b.bin", L"c.txt"}));
    EXPECT_EQ(Str(m_list.GetPreFolder()) + L"\\", m_dir);
    EXPECT_EQ(m_list.IsFolder(0), 1);
    EXPECT_EQ(m_list.IsFolder(3), 0);
    // An index that names no row must answer as not being a folder.
    EXPECT_EQ(m_list.IsFolder(-1), 0);
    EXPECT_EQ(Str(m_list.GetFullFile(3)), m_dir + L"a.txt");
    // The file name comes without its extension, so a.txt reads as a.
    EXPECT_EQ(Str(m_list.GetFileName(3)), L"a");
    EXPECT_FALSE(Row(L"a.txt", m_list.m_nDateCol).empty());
    // Type names as the shell gives them, one asking per extension.
    for (const wchar_t* name : {L"a.txt", L"c.txt", L"b.bin", L"sub1"}) {
        // The expected type is asked from the shell through an ID list, which is why SHGFI_PIDL is
        // set and the list is cast to a string pointer in the call. The list may be released only
        // after that call.
        CVyPidl idl;
        ITEMIDLIST* list = idl.GetIDL((m_dir + name).c_str(), nullptr);
        SHFILEINFOW info = {};
        ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_TYPENAME);
        idl.Delete(list);
        EXPECT_EQ(Row(name, m_list.m_nTypeCol), info.szTypeName);
    }
}

TEST_F(FileViews, TreeListsFoldersOnlyAndDropsTheButtonOfAFolderOfFiles)
{
    Show(m_dir);
    HTREEITEM hDir = m_tree.GetSelection();
    EXPECT_EQ(Children(hDir), (std::vector<std::wstring>{L".hid", L"sub1", L"sub2"}));
    HTREEITEM hSub1 = m_tree.FindChild(hDir, L"sub1", 1);
    ASSERT_NE(hSub1, (HTREEITEM) nullptr);
    EXPECT_EQ(m_tree.GetChild(hSub1), (HTREEITEM) nullptr);
    // The expansion makes the tree look inside sub1. It finds files alone, so no child appears and
    // the flag behind the button drops to 0.
    m_tree.Expand(hSub1, TVE_EXPAND);
    EXPECT_EQ(m_tree.GetChild(hSub1), (HTREEITEM) nullptr);
    EXPECT_EQ(ChildCount(hSub1), 0);
    HTREEITEM hSub2 = m_tree.FindChild(hDir, L"sub2", 1);
    EXPECT_EQ(ChildCount(hSub2), 1);
    m_tree.Expand(hSub2, TVE_EXPAND);
    EXPECT_EQ(Children(hSub2), (std::vector<std::wstring>{L"deep"}));
    // A path that does not exist gives 0 and leaves the current selection where it was.
    EXPECT_EQ(m_tree.SelectFolder((m_dir + L"missing").c_str()), 0);
    EXPECT_EQ(m_tree.GetSelection(), hDir);
}

TEST_F(FileViews, SizesInWholeKilobytesRoundedUp)
{
    Show(m_dir);
    EXPECT_EQ(Row(L"a.txt", m_list.m_nSizeCol), L"1 KB");
    EXPECT_EQ(Row(L"b.bin", m_list.m_nSizeCol), L"2 KB");
    // The list leaves the cell of an empty file blank, although SizeToString itself turns 0 into 0
    // KB.
    EXPECT_EQ(Row(L"c.txt", m_list.m_nSizeCol), L"");
    EXPECT_EQ(Row(L"sub1", m_list.m_nSizeCol), L"");
    // Sizes are divided by 1024 and rounded up: 1025 gives 2, and 2^41 + 1 gives 2147483649, which
    // no longer fits a signed 32-bit number. The largest value gives 2^54, which a formula that
    // adds 1023 before dividing would miss by overflowing.
    struct Case {
        ULONGLONG size;
        const wchar_t* text;
    } cases[] = {
        {0, L"0 KB"}, {1, L"1 KB"}, {1024, L"1 KB"}, {1025, L"2 KB"}, {5ULL << 30, L"5242880 KB"},
        {(2ULL << 40) + 1, L"2147483649 KB"}, {~0ULL, L"18014398509481984 KB"},
    };
    for (const Case& c : cases) {
        wchar_t text[32];
        CVyFileListView::SizeToString(c.size, text);
        EXPECT_STREQ(text, c.text);
        // The overload taking two halves, the high one first, must give the same text as the
        // 64-bit one.
        CVyFileListView::SizeToString(static_cast<DWORD>(c.size >> 32), static_cast<DWORD>(c.size), text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(FileViews, SortsKeepFoldersFirst)
{
    // A write time well before that of the files just made, so that b.bin is the oldest file in
    // the sandbox.
    FILETIME old = {0x10000000, 0x01D00000};
    HANDLE h = ::CreateFileW((m_dir + L"b.bin").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ::SetFileTime(h, nullptr, nullptr, &old);
    ::CloseHandle(h);
    Show(m_dir);
    // Folders have no size and fall back to their names, which run backwards in a descending sort.
    // The empty c.txt counts as the smallest file: last when descending, first of the files when
    // ascending.
    struct Case {
        int column;
        int descending;
        std::vector<std::wstring> names;
    } cases[] = {
        {m_list.m_nSizeCol, 1, {L"sub2", L"sub1", L".hid", L"b.bin", L"a.txt", L"c.txt"}},
        {m_list.m_nSizeCol, 0, {L".hid", L"sub1", L"sub2", L"c.txt", L"a.txt", L"b.bin"}},
        {m_list.m_nNameCol, 1, {L"sub2", L"sub1", L".hid", L"c.txt", L"b.bin", L"a.txt"}},
    };
    for (const Case& c : cases) {
        m_list.SortItems(c.column, c.descending);
        EXPECT_EQ(Column(m_list.m_nNameCol), c.names);
    }
    // Ascending dates run from newest to oldest, which puts the aged b.bin at the end.
    m_list.SortItems(m_list.m_nDateCol, 0);
    std::vector<std::wstring> byDate = Column(m_list.m_nNameCol);
    EXPECT_EQ(byDate.back(), L"b.bin");
    // Another folder starts again with column 0 ascending, so the date sort made above must not
    // carry over.
    Show(m_dir + L"sub2");
    EXPECT_EQ(m_list.m_sortParam.nColumn, 0);
    EXPECT_EQ(m_list.m_sortParam.bDescending, 0);
}

// Names in mixed case, digits, signs and a letter beyond ASCII, equal and different sizes and times,
// folders among them: every sort gives the order and each comparison the shell's comparison gives.
TEST_F(FileViews, SortsOrderRowsAsTheShellsComparisonDoes)
{
    MakeDir(L"mixed");
    const wchar_t* folders[] = {L"Folder B", L"folder_a", L"9lives", L"Zed"};
    for (const wchar_t* name : folders)
        MakeDir((std::wstring(L"mixed\\") + name).c_str());
    // Ties are built in: B.txt, a.TXT and noext share both size 10 and minute 5, so size and date
    // sorts have to fall back to the shell's order for them.
    struct Made {
        const wchar_t* name;
        size_t size;
        DWORD minutes;
    } files[] = {
        {L"B.txt", 10, 5},       {L"a.TXT", 10, 5},         {L"file10.log", 3000, 1}, {L"file2.log", 0, 9},
        {L"file1.log", 1025, 2}, {L"_under.dat", 1, 7},     {L"-dash.dat", 1, 7},     {L"Zeta", 2048, 3},
        {L"zeta2.TXT", 5, 4},    {L"caf\u00e9.txt", 77, 6}, {L" space.txt", 10, 8},   {L"x y.doc", 4096, 0},
        {L"123.bin", 1, 1},      {L"12.bin", 2, 1},         {L"noext", 10, 5},        {L"a.b.c", 600, 11},
    };
    for (const Made& f : files) {
        std::wstring path = m_dir + L"mixed\\" + f.name;
        vytest::WriteAll(path, std::string(f.size, 'x'));
        FILETIME when = {0x10000000u + f.minutes * 600000000u, 0x01D00000};
        HANDLE h = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ::SetFileTime(h, nullptr, nullptr, &when);
        ::CloseHandle(h);
    }
    Show(m_dir + L"mixed");
    // 4 folders and 16 files.
    ASSERT_EQ(m_list.GetItemCount(), 20);
    // Turned on after the rows are loaded, so the counts below belong to the sorts made here.
    m_list.m_bCheckSort = true;
    const int columns[] = {m_list.m_nNameCol, m_list.m_nTypeCol, m_list.m_nSizeCol, m_list.m_nDateCol};
    for (int column : columns) {
        for (int descending = 0; descending < 2; ++descending) {
            m_list.m_nCompared = 0;
            m_list.m_nDiffering = 0;
            m_list.SortItems(column, descending);
            // Without any comparison the next check would pass while having tested nothing.
            EXPECT_GT(m_list.m_nCompared, 0) << column;
            EXPECT_EQ(m_list.m_nDiffering, 0) << column << " " << descending;
            // Neighbours must be strictly in order. Equality is not accepted, because ShellOrder
            // settles ties with the shell's comparison of the items.
            for (int row = 0; row + 1 < m_list.GetItemCount(); ++row)
                EXPECT_LT(ShellOrder(m_list, m_list.GetItemData(row), m_list.GetItemData(row + 1), m_list.m_sortParam),
                          0)
                    << column << " " << descending << " row " << row;
        }
    }
    m_list.m_bCheckSort = false;
}

TEST_F(FileViews, CreatedItemsAppearOnceInLoadedFoldersOnly)
{
    // Selecting the folder loads its tree item as well, which is what lets a folder made later
    // appear below it.
    Show(m_dir);
    HTREEITEM hDir = m_tree.GetSelection();
    ASSERT_EQ(m_fs.CreateFolder((m_dir + L"made").c_str()), 1);
    vytest::WriteAll(m_dir + L"new.txt", "new");
    ::SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, (m_dir + L"new.txt").c_str(), nullptr);
    ::SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, (m_dir + L"new.txt").c_str(), nullptr);
    // The file was announced twice; both notices have to be handled before the rows are counted.
    vytest::Pump();
    EXPECT_EQ(Row(L"made", m_list.m_nNameCol), L"made");
    EXPECT_EQ(Row(L"new.txt", m_list.m_nSizeCol), L"1 KB");
    // The 6 entries of the sandbox plus made and new.txt; a second row for the doubled notice
    // would make it 9.
    EXPECT_EQ(m_list.GetItemCount(), 8);
    std::vector<std::wstring> children = Children(hDir);
    EXPECT_EQ(std::count(children.begin(), children.end(), L"made"), 1);
    EXPECT_EQ(std::count(children.begin(), children.end(), L"new.txt"), 0);

    // sub2 was never expanded: nothing is added until it is.
    HTREEITEM hSub2 = m_tree.FindChild(hDir, L"sub2", 1);
    // The new folder lies below sub2, which the list does not show, so the list must stay at 8
    // rows.
    ASSERT_EQ(m_fs.CreateFolder((m_dir + L"sub2\\later").c_str()), 1);
    vytest::Pump();
    EXPECT_EQ(m_tree.GetChild(hSub2), (HTREEITEM) nullptr);
    EXPECT_EQ(m_list.GetItemCount(), 8);
    // The first expansion reads the folder from disk and so finds both the old child and the one
    // made meanwhile.
    m_tree.Expand(hSub2, TVE_EXPAND);
    EXPECT_EQ(Children(hSub2), (std::vector<std::wstring>{L"deep", L"later"}));
}

TEST_F(FileViews, RenameKeepsTheRowAndAMoveAwayRemovesIt)
{
    Show(m_dir);
    ASSERT_EQ(m_fs.Rename((m_dir + L"a.txt").c_str(), (m_dir + L"z.txt").c_str(), FOF_NOCONFIRMATION), 1);
    vytest::Pump();
    EXPECT_EQ(Row(L"a.txt", m_list.m_nNameCol), L"(none)");
    EXPECT_EQ(Row(L"z.txt", m_list.m_nNameCol), L"z.txt");
    // A rename within the folder changes the row in place, so the count stays at 6.
    EXPECT_EQ(m_list.GetItemCount(), 6);

    // The shell takes a list of names ended by an empty name. The null added here ends the one
    // name, and the string's own terminator ends the list.
    std::wstring list = m_dir + L"z.txt" + L'\0';
    ASSERT_EQ(m_fs.Move(list.c_str(), (m_dir + L"sub1").c_str()), 1);
    vytest::Pump();
    EXPECT_EQ(Row(L"z.txt", m_list.m_nNameCol), L"(none)");
    EXPECT_EQ(m_list.GetItemCount(), 5);

    // The renamed folder is looked up below its parent, where the new name must be found and the
    // old one must not.
    HTREEITEM hDir = m_tree.GetSelection();
    ASSERT_EQ(m_fs.Rename((m_dir + L"sub1").c_str(), (m_dir + L"sub9").c_str(), FOF_NOCONFIRMATION), 1);
    vytest::Pump();
    HTREEITEM hRenamed = m_tree.FindChild(hDir, L"sub9", 1);
    ASSERT_NE(hRenamed, (HTREEITEM) nullptr);
    EXPECT_EQ(Str(m_tree.GetFullFile(hRenamed)), m_dir + L"sub9");
    EXPECT_EQ(m_tree.FindChild(hDir, L"sub1", 1), (HTREEITEM) nullptr);
}

TEST_F(FileViews, RemovingTheFolderShownLeavesTheListSound)
{
    Show(m_dir + L"sub2");
    EXPECT_EQ(Column(m_list.m_nNameCol), (std::vector<std::wstring>{L"deep"}));
    // The added null, together with the string's own terminator, makes a list of one name.
    std::wstring gone = m_dir + L"sub2" + L'\0';
    ASSERT_EQ(m_fs.DeleteFileW(gone.c_str(), FOF_NOCONFIRMATION), 1);
    vytest::Pump();
    // Null here covers both cases, a path the shell no longer knows and an item the tree has
    // dropped.
    EXPECT_EQ(Item(m_dir + L"sub2"), (HTREEITEM) nullptr);
    // The tree selected the parent, which the list now shows; nothing of sub2 is read again.
    ASSERT_TRUE(vytest::PumpUntil([&] { return DetailsDone(); }));
    EXPECT_EQ(Str(m_list.GetPreFolder()) + L"\\", m_dir);
    EXPECT_EQ(Column(m_list.m_nNameCol), (std::vector<std::wstring>{L".hid", L"sub1", L"a.txt", L"b.bin", L"c.txt"}));
}

TEST_F(FileViews, OpeningAFolderRowSelectsItInTheTree)
{
    Show(m_dir);
    int row = m_list.FindFullFile((m_dir + L"sub2").c_str());
    ASSERT_GE(row, 0);
    EXPECT_EQ(m_tree.OpenListRow(row), 1);
    // The count belongs to the wait: DetailsDone alone would also accept the six finished rows of
    // the folder shown before.
    ASSERT_TRUE(vytest::PumpUntil([&] { return DetailsDone() && m_list.GetItemCount() == 1; }));
    EXPECT_EQ(Str(m_tree.GetFullFile(m_tree.GetSelection())), m_dir + L"sub2");
    EXPECT_EQ(Column(m_list.m_nNameCol), (std::vector<std::wstring>{L"deep"}));
    // The list now has a single row, so row 5 does not exist and nothing is opened.
    EXPECT_EQ(m_tree.OpenListRow(5), 0);
}

TEST_F(FileViews, NewFolderWhileTheWorkerRunsEndsItWithoutWaitingOnEachOther)
{
    MakeDir(L"many");
    for (int i = 0; i < 300; ++i)
        vytest::WriteAll(m_dir + L"many\\f" + std::to_wstring(i) + L".txt", "m");
    ASSERT_EQ(m_tree.SelectFolder((m_dir + L"many").c_str()), 1);
    // The rows are there as soon as SelectFolder returns; the worker adds just their texts.
    EXPECT_EQ(m_list.GetItemCount(), 300);
    // At once, while the worker is filling the 300 rows.
    Show(m_dir);
    // The 6 entries of the sandbox and the folder many.
    EXPECT_EQ(m_list.GetItemCount(), 7);
    EXPECT_EQ(Row(L"b.bin", m_list.m_nSizeCol), L"2 KB");
}

namespace {

// Shift held down (or only toggled) for as long as the object lives.
class ShiftState {
public:
    // Saves the whole key table of this thread and changes the Shift entry alone, so code that
    // asks GetKeyState sees the wanted state without a key being pressed.
    explicit ShiftState(BYTE state)
    {
        ::GetKeyboardState(m_saved);
        BYTE keys[256];
        memcpy(keys, m_saved, sizeof(keys));
        // In this table the high bit, 0x80, means held down and the low bit, 0x01, means toggled.
        keys[VK_SHIFT] = state;
        ::SetKeyboardState(keys);
    }
    ~ShiftState() { ::SetKeyboardState(m_saved); }
    // A copy would restore the saved table a second time, possibly over a state set later.
    ShiftState(const ShiftState&) = delete;
    ShiftState& operator=(const ShiftState&) = delete;

private:
    BYTE m_saved[256];
};


bool ClipboardHoldsFiles(HWND hOwner)
{
    // The file names and the effect are read and dropped; what counts is whether the transfer
    // could be read.
    CVyClipboard clipboard;
    CVyString files;
    DWORD effect = 0;
    return clipboard.GetFileTransfer(files, &effect, hOwner) != 0;
}

void SelectRows(CVyFileListView& list, const std::vector<std::wstring>& paths)
{
    // Index -1 clears the selection of all rows first, so exactly the given paths are selected
    // afterwards.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    for (const std::wstring& path : paths)
        list.SelectItem(list.FindFullFile(path.c_str()));
}

}

TEST(VyFileSysKeys, OnlyAHeldShiftDeletesForGood)
{
    // 0x81 is held and toggled and still deletes for good; 0x01 is toggled alone and must keep the
    // undo flag.
    struct Case {
        BYTE state;
        WORD flags;
    } cases[] = {{0x80, 0}, {0x81, 0}, {0x01, FOF_ALLOWUNDO}, {0x00, FOF_ALLOWUNDO}};
    for (const Case& c : cases) {
        ShiftState shift(c.state);
        EXPECT_EQ(CVyFileSys::GetDeleteFlags(), c.flags);
    }
}

TEST_F(FileViews, DesktopDrivesAndVirtualFoldersAreNeverDeletedOrCut)
{
    // If a confirmation appears after all, it is answered with no and counted, so a failure here
    // does not delete anything through a yes.
    vytest::ShellDialogAnswerer answer(IDNO);
    // A held Shift asks for deletion without undo, the harshest case the refusal has to cover.
    ShiftState shift(0x80);
    ASSERT_EQ(m_tree.SelectFolder(L"C:\\"), 1);
    // The handles are collected before the loop changes the selection; the last one is the drive
    // selected just above.
    std::vector<HTREEITEM> targets = {m_tree.m_hDesktop, m_tree.GetMyComputer(), m_tree.GetSelection()};
    for (HTREEITEM hItem : targets) {
        ASSERT_NE(hItem, (HTREEITEM) nullptr);
        m_tree.Select(hItem);
        EXPECT_EQ(m_tree.OnDeleteClick(), 0);
        EXPECT_EQ(m_tree.OnCutCopyClick(kCmdCut), 0);
        EXPECT_EQ(m_tree.OnCutCopyClick(kCmdCopy), 0);
    }
    // The refusal has to come before the shell is asked, so no dialog may have been seen.
    EXPECT_EQ(answer.m_nDialogs, 0);
    EXPECT_TRUE(::GetFileAttributesW(L"C:\\windows") != INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileViews, TreeCutThenPasteMovesTheFolderOnce)
{
    Show(m_dir + L"sub2");
    // The cut only marks the folder on the clipboard; the move happens at the paste, after another
    // folder was selected.
    ASSERT_EQ(m_tree.OnCutCopyClick(kCmdCut), 1);
    Show(m_dir + L"sub1");
    HTREEITEM hSub1 = m_tree.GetSelection();
    ASSERT_EQ(m_tree.OnPasteClick(), 1);
    vytest::Pump();
    EXPECT_TRUE(Exists(m_dir + L"sub1\\sub2\\deep"));
    EXPECT_FALSE(Exists(m_dir + L"sub2"));
    // A completed move takes the files off the clipboard, so the same cut cannot be pasted twice.
    EXPECT_FALSE(ClipboardHoldsFiles(m_owner));
    EXPECT_EQ(Children(hSub1), (std::vector<std::wstring>{L"sub2"}));
    // The item below the old parent must be gone too, or the tree would show the folder in two
    // places.
    EXPECT_EQ(m_tree.FindChild(m_tree.GetParent(hSub1), L"sub2", 1), (HTREEITEM) nullptr);
    // A row announced later is appended, not sorted in.
    EXPECT_EQ(Column(m_list.m_nNameCol), (std::vector<std::wstring>{L"only.txt", L"sub2"}));
}

TEST_F(FileViews, ListCopyPastesIntoTheFocusedFolderOrTheFolderShown)
{
    Show(m_dir);
    SelectRows(m_list, {m_dir + L"a.txt", m_dir + L"b.bin"});
    ASSERT_EQ(m_list.OnCutCopyClick(kCmdCopy), 1);
    // The focused row is a folder, so it is the destination, although two other rows are the ones
    // copied.
    m_list.SetItemFocused(m_list.FindFullFile((m_dir + L"sub1").c_str()));
    ASSERT_EQ(m_list.OnPasteClick(), 1);
    EXPECT_EQ(vytest::ReadAll(m_dir + L"sub1\\a.txt"), "1");
    EXPECT_EQ(vytest::ReadAll(m_dir + L"sub1\\b.bin").size(), 1025u);
    EXPECT_EQ(vytest::ReadAll(m_dir + L"a.txt"), "1");
    // The copies went into sub1, so the folder shown gains no rows.
    EXPECT_EQ(m_list.GetItemCount(), 6);
    EXPECT_FALSE(ClipboardHoldsFiles(m_owner));

    // Copy and move at once: a copy, the source stays.
    CVyClipboard clipboard;
    // The transfer allows both effects. The paste must choose the copy, which leaves only.txt in
    // sub1.
    ASSERT_EQ(clipboard.SetFileTransfer(ListOf({m_dir + L"sub1\\only.txt"}), DROPEFFECT_COPY | DROPEFFECT_MOVE,
                                        m_owner), 1);
    // The focus is now on a file, which cannot take a paste, so the folder shown is the
    // destination.
    m_list.SetItemFocused(m_list.FindFullFile((m_dir + L"a.txt").c_str()));
    ASSERT_EQ(m_list.OnPasteClick(), 1);
    vytest::Pump();
    EXPECT_TRUE(Exists(m_dir + L"sub1\\only.txt"));
    EXPECT_EQ(vytest::ReadAll(m_dir + L"only.txt"), "x");
    EXPECT_EQ(m_list.GetItemCount(), 7);
    EXPECT_EQ(Row(L"only.txt", m_list.m_nSizeCol), L"1 KB");
    vytest::MsgBoxCatcher boxes;
    // The paste before emptied the clipboard, so this one finds nothing and says so.
    EXPECT_EQ(m_list.OnPasteClick(), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, L"paste: the clipboard holds no files to paste");
}

TEST_F(FileViews, ListCutThenPasteMovesTheFiles)
{
    Show(m_dir);
    SelectRows(m_list, {m_dir + L"a.txt", m_dir + L"c.txt"});
    ASSERT_EQ(m_list.OnCutCopyClick(kCmdCut), 1);
    // Moving the focus to sub1 picks the destination; the files to move were already fixed by the
    // cut.
    m_list.SetItemFocused(m_list.FindFullFile((m_dir + L"sub1").c_str()));
    ASSERT_EQ(m_list.OnPasteClick(), 1);
    vytest::Pump();
    EXPECT_TRUE(Exists(m_dir + L"sub1\\a.txt") && Exists(m_dir + L"sub1\\c.txt"));
    EXPECT_FALSE(Exists(m_dir + L"a.txt") || Exists(m_dir + L"c.txt"));
    // The moved files lose their rows, while sub1 keeps the one it had.
    EXPECT_EQ(Column(m_list.m_nNameCol), (std::vector<std::wstring>{L".hid", L"sub1", L"sub2", L"b.bin"}));
}

TEST_F(FileViews, ListDeleteRemovesRowsAndTreeItems)
{
    Show(m_dir);
    HTREEITEM hDir = m_tree.GetSelection();
    SelectRows(m_list, {m_dir + L"sub2", m_dir + L"c.txt"});
    {
        // The block limits the held Shift and the dialog answers to the deletion itself; both are
        // undone before the messages are pumped.
        ShiftState shift(0x80);
        vytest::ShellDialogAnswerer answer(IDYES);
        ASSERT_EQ(m_list.OnDeleteClick(), 1);
    }
    vytest::Pump();
    EXPECT_FALSE(Exists(m_dir + L"sub2") || Exists(m_dir + L"c.txt"));
    EXPECT_EQ(Column(m_list.m_nNameCol), (std::vector<std::wstring>{L".hid", L"sub1", L"a.txt", L"b.bin"}));
    // The deleted folder leaves the tree as well, though the deletion was started from the list.
    EXPECT_EQ(Children(hDir), (std::vector<std::wstring>{L".hid", L"sub1"}));
}

TEST_F(FileViews, PasteWithoutAnEffectOrIntoAFolderGoneDoesNothing)
{
    MakeDir(L"empty");
    Show(m_dir + L"empty");
    CVyClipboard clipboard;
    vytest::MsgBoxCatcher boxes;
    // An effect of 0 allows neither copy nor move, so the paste is refused and the files stay on
    // the clipboard.
    ASSERT_EQ(clipboard.SetFileTransfer(ListOf({m_dir + L"b.bin"}), 0, m_owner), 1);
    EXPECT_EQ(m_list.OnPasteClick(), 0);
    EXPECT_TRUE(ClipboardHoldsFiles(m_owner));
    // Gone behind the shell's back: a copy would now make a file of the folder's name.
    ASSERT_TRUE(::RemoveDirectoryW((m_dir + L"empty").c_str()));
    ASSERT_EQ(clipboard.SetFileTransfer(ListOf({m_dir + L"b.bin"}), DROPEFFECT_COPY, m_owner), 1);
    EXPECT_EQ(m_list.OnPasteClick(), 0);
    EXPECT_EQ(m_tree.OnPasteClick(), 0);
    EXPECT_FALSE(Exists(m_dir + L"empty"));
    EXPECT_TRUE(ClipboardHoldsFiles(m_owner));
    std::vector<std::wstring> texts;
    for (const vytest::MsgBox& box : boxes.All())
        texts.push_back(box.text);
    // One message for the missing effect, then one from each view for the folder that is gone.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"paste: the clipboard holds no files to paste",
                                                L"paste: the destination is not a folder",
                                                L"paste: the destination is not a folder"}));
    // The refused pastes left the files on the clipboard, so they are taken off here to keep them
    // from the next test.
    clipboard.EmptyTransfer(m_owner);
}

TEST_F(FileViews, BackgroundSelectionSelectsOnThisThread)
{
    std::wstring deep = m_dir + L"sub2\\deep";
    // The call may return before anything is selected, so the result is waited for while this
    // thread pumps messages.
    m_tree.AsyncSelectFolder(deep.c_str());
    ASSERT_TRUE(vytest::PumpUntil([&] { return Str(m_tree.GetFullFile(m_tree.GetSelection())) == deep; }, 5000));
    EXPECT_EQ(Str(m_list.GetPreFolder()), deep);
    // The folder deep is empty, so there are no rows to wait for.
    EXPECT_EQ(m_list.GetItemCount(), 0);
    m_tree.AsyncSelectFolder((m_dir + L"missing").c_str());
    // There is no event to wait for when a path is missing, so some time is allowed before
    // checking that the selection did not move.
    vytest::Pump(100);
    EXPECT_EQ(Str(m_tree.GetFullFile(m_tree.GetSelection())), deep);
}

TEST_F(FileViews, UserSelectionEndsABackgroundSelectionWithoutWaitingOnIt)
{
    MakeDir(L"many");
    for (int i = 0; i < 200; ++i)
        MakeDir((L"many\\d" + std::to_wstring(i)).c_str());
    // The target lies inside one of 200 folders, which gives the background search something to do
    // when the user's selection arrives.
    MakeDir(L"many\\d199\\inner");
    // The outcome depends on how far the background thread has come, so the same race is run three
    // times.
    for (int round = 0; round < 3; ++round) {
        m_tree.AsyncSelectFolder((m_dir + L"many\\d199\\inner").c_str());
        Show(m_dir + L"sub1");
        // A late result of the background search would arrive now and must not replace the
        // selection made by the user.
        vytest::Pump(50);
        EXPECT_EQ(Str(m_tree.GetFullFile(m_tree.GetSelection())), m_dir + L"sub1");
        EXPECT_EQ(Column(m_list.m_nNameCol), (std::vector<std::wstring>{L"only.txt"}));
    }
    // No handle may remain, which shows that the interrupted searches were ended and closed.
    EXPECT_EQ(m_tree.m_thread.m_hThread, (HANDLE) nullptr);
}

TEST_F(FileViews, DriveNoticesPatchTheComputerFolder)
{
    Show(m_dir + L"sub2");
    HTREEITEM hComputer = m_tree.GetMyComputer();
    ASSERT_NE(hComputer, (HTREEITEM) nullptr);
    // The test needs a drive V: below the computer folder and stops here without it.
    ASSERT_NE(m_tree.FindChildByPath(hComputer, L"V:\\"), (HTREEITEM) nullptr);
    // Only notices: nothing on any drive changes.
    ::SHChangeNotify(SHCNE_DRIVEREMOVED, SHCNF_PATHW, L"V:\\", nullptr);
    vytest::Pump();
    EXPECT_EQ(m_tree.FindChildByPath(hComputer, L"V:\\"), (HTREEITEM) nullptr);
    // The list has to keep pointing at the tree's current folder when a sibling branch loses an
    // item.
    EXPECT_EQ(m_list.m_hFolderItem, m_tree.m_hCurFolder);
    ::SHChangeNotify(SHCNE_DRIVEADD, SHCNF_PATHW, L"V:\\", nullptr);
    ::SHChangeNotify(SHCNE_DRIVEADD, SHCNF_PATHW, L"V:\\", nullptr);
    vytest::Pump();
    std::vector<std::wstring> drives = Children(hComputer);
    // The drive was announced twice and must still appear once; the name to count is taken from
    // the item found by its path.
    EXPECT_EQ(std::count(drives.begin(), drives.end(), Str(m_tree.GetItemText(m_tree.FindChildByPath(hComputer, L"V:\\")))), 1);

    Show(L"V:\\");
    EXPECT_GT(m_list.GetItemCount(), 0);
    ::SHChangeNotify(SHCNE_MEDIAREMOVED, SHCNF_PATHW, L"V:\\", nullptr);
    vytest::Pump();
    // The drive stays selected without its medium, and its rows go.
    EXPECT_EQ(m_list.GetItemCount(), 0);
    ::SHChangeNotify(SHCNE_MEDIAINSERTED, SHCNF_PATHW, L"V:\\", nullptr);
    // The count is part of the wait, since DetailsDone accepts the empty list left by the removal.
    ASSERT_TRUE(vytest::PumpUntil([&] { return m_list.GetItemCount() > 0 && DetailsDone(); }));
}

TEST_F(FileViews, RowsSortedWhileTheWorkerRunsGetTheirOwnDetails)
{
    MakeDir(L"many");
    // The size grows with the number in the name, so details written to a row far from their file
    // can be noticed.
    for (int i = 0; i < 300; ++i)
        vytest::WriteAll(m_dir + L"many\\f" + std::to_wstring(i) + L".txt", std::string(i * 10, 'x'));
    ASSERT_EQ(m_tree.SelectFolder((m_dir + L"many").c_str()), 1);
    // Sorted right after the rows appear, so the worker may still be filling them while they
    // change places.
    m_list.SortItems(m_list.m_nNameCol, 1);
    ASSERT_TRUE(vytest::PumpUntil([&] { return DetailsDone(); }, 10000));
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        std::wstring file = Str(m_list.GetFile(row));
        ASSERT_EQ(Str(m_list.GetItemText(row, m_list.m_nNameCol)), file);
        ULONGLONG bytes = m_fs.GetFileSize((m_dir + L"many\\" + file).c_str());
        // Starts empty because f0.txt has no bytes and the list shows no size for it.
        wchar_t size[32] = L"";
        if (bytes)
            CVyFileListView::SizeToString(bytes, size);
        ASSERT_EQ(Str(m_list.GetItemText(row, m_list.m_nSizeCol)), size);
    }
}

TEST_F(FileViews, ASortWhileTheWorkerAsksTheShellLeavesEachRowItsOwnDetails)
{
    const int kFiles = 20;
    MakeDir(L"few");
    // Sizes run from 1 KB to 20 KB without a repeat, so details that land in any other row give a
    // wrong text.
    for (int i = 0; i < kFiles; ++i)
        vytest::WriteAll(m_dir + L"few\\f" + std::to_wstring(i) + L".txt", std::string((i + 1) * 1024, 'x'));
    // Set before the folder is selected, because the worker starts with the selection and takes
    // the flag at its next row.
    m_list.m_nSortOnWorker = 1;
    ASSERT_EQ(m_tree.SelectFolder((m_dir + L"few").c_str()), 1);
    ASSERT_TRUE(vytest::PumpUntil([&] { return DetailsDone(); }, 10000));
    // The flag is cleared by the worker when it sorts, so 0 shows that the sort did take place
    // there.
    EXPECT_EQ(m_list.m_nSortOnWorker, 0);
    ASSERT_EQ(m_list.GetItemCount(), kFiles);
    for (int row = 0; row < kFiles; ++row) {
        std::wstring file = Str(m_list.GetFile(row));
        ASSERT_EQ(Str(m_list.GetItemText(row, m_list.m_nNameCol)), file);
        wchar_t size[32] = L"";
        CVyFileListView::SizeToString(m_fs.GetFileSize((m_dir + L"few\\" + file).c_str()), size);
        ASSERT_EQ(Str(m_list.GetItemText(row, m_list.m_nSizeCol)), size);
    }
    EXPECT_EQ(m_list.m_sortParam.bDescending, 1);
}

namespace {

// What the test does on this thread while the worker halts at a row.
enum class MidWay { SortDescending, ScrollToEnd, RemoveAndAdd };

// A drop block of wide names, as a program dropping files on the window hands it.
HDROP DropOf(const std::vector<std::wstring>& names, POINT pt)
{
    // Each name keeps its own null, and one more null ends the list.
    std::wstring list;
    for (const std::wstring& name : names)
        list += name + L'\0';
    list += L'\0';
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    DROPFILES* drop = static_cast<DROPFILES*>(::GlobalLock(h));
    // The offset from the start of the block to the names, which follow the header directly.
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = pt;
    drop->fWide = TRUE;
    memcpy(drop + 1, list.data(), list.size() * sizeof(wchar_t));
    ::GlobalUnlock(h);
    // The block is handed over unlocked and is not freed here; the receiver of WM_DROPFILES
    // releases it.
    return static_cast<HDROP>(h);
}

}

TEST_F(FileViews, EveryRowGetsItsDetailsWhateverTheUserDoesMeanwhile)
{
    // With haltAt 1 the worker stops before any row has its details; with 70 or 100 some rows are
    // filled and the rest are not.
    struct Case {
        int files;
        int haltAt;
        MidWay action;
    } cases[] = {
        {300, 100, MidWay::SortDescending}, {300, 1, MidWay::SortDescending}, {300, 70, MidWay::ScrollToEnd},
        {300, 70, MidWay::RemoveAndAdd},
    };
    // All made before the tree first reads their parent: it hears of none made later.
    for (size_t n = 0; n < sizeof(cases) / sizeof(cases[0]); ++n) {
        std::wstring folder = m_dir + L"many" + std::to_wstring(n) + L"\\";
        ::CreateDirectoryW(folder.c_str(), nullptr);
        for (int i = 0; i < cases[n].files; ++i)
            vytest::WriteAll(folder + L"f" + std::to_wstring(i) + L".txt", std::string(i * 3, 'x'));
    }
    int n = 0;
    for (const Case& c : cases) {
        std::wstring shown = m_dir + L"many" + std::to_wstring(n++);
        std::wstring folder = shown + L"\\";
        // The flags are reset before the selection starts a new worker. A leftover m_nActed would
        // let it run through the halt, and a leftover m_nHalted would let the test act too early.
        m_list.m_nHalted = 0;
        m_list.m_nActed = 0;
        m_list.m_nRowsBeforeHalt = c.haltAt;
        ASSERT_EQ(m_tree.SelectFolder(shown.c_str()), 1);
        ASSERT_TRUE(vytest::PumpUntil([&] { return m_list.m_nHalted != 0; }, 10000)) << c.haltAt;
        if (c.action == MidWay::SortDescending)
            m_list.SortItems(m_list.m_nNameCol, 1);
        else if (c.action == MidWay::ScrollToEnd)
            m_list.SendMessageW(LVM_ENSUREVISIBLE, static_cast<WPARAM>(c.files - 1), FALSE);
        if (c.action == MidWay::RemoveAndAdd) {
            // The file is deleted directly and its row removed by hand, so the list changes at
            // this exact point and does not depend on when a notice arrives.
            ASSERT_TRUE(::DeleteFileW(Str(m_list.GetFullFile(c.files - 1)).c_str()));
            m_list.DeleteItem(c.files - 1);
            vytest::WriteAll(folder + L"late.txt", "late");
            ASSERT_GE(m_list.AddFile((folder + L"late.txt").c_str(), 0), 0);
        }
        // Lets the worker go on. Every action above has to be finished by now, or it would no
        // longer happen during the halt.
        m_list.m_nActed = 1;
        ASSERT_TRUE(vytest::PumpUntil([&] { return DetailsDone(); }, 30000)) << c.files << " " << c.haltAt;
        // One row removed and one added leave the number of rows as it was.
        ASSERT_EQ(m_list.GetItemCount(), c.files);
        // Wrong rows are counted and reported as one number, so that a failure shows how many rows
        // were affected.
        int wrong = 0;
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            std::wstring file = Str(m_list.GetFile(row));
            wchar_t size[32] = L"";
            ULONGLONG bytes = m_fs.GetFileSize((folder + file).c_str());
            if (bytes)
                CVyFileListView::SizeToString(bytes, size);
            if (Str(m_list.GetItemText(row, m_list.m_nNameCol)) != file ||
                Str(m_list.GetItemText(row, m_list.m_nSizeCol)) != size)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.files << " files, halted at " << c.haltAt;
    }
}

TEST_F(FileViews, RenamingAFolderRenewsEveryLoadedFolderBelowIt)
{
    MakeDir(L"A");
    MakeDir(L"A\\B");
    MakeDir(L"A\\B\\C");
    vytest::WriteAll(m_dir + L"A\\B\\inB.txt", "b");
    Show(m_dir + L"A\\B\\C");
    // Both handles are taken before the rename and used after it: the items must survive and give
    // new paths, not be replaced.
    HTREEITEM hC = m_tree.GetSelection();
    HTREEITEM hB = m_tree.GetParent(hC);
    ASSERT_EQ(m_fs.Rename((m_dir + L"A").c_str(), (m_dir + L"A2").c_str(), FOF_NOCONFIRMATION), 1);
    vytest::Pump();
    EXPECT_EQ(Str(m_tree.GetFullFile(hB)), m_dir + L"A2\\B");
    EXPECT_EQ(Str(m_tree.GetFullFile(hC)), m_dir + L"A2\\B\\C");
    EXPECT_EQ(Str(m_list.GetPreFolder()), m_dir + L"A2\\B\\C");
    // A paste into the folder shown arrives under its new path.
    CVyClipboard clipboard;
    // The paste uses the path the list holds for its folder; under the old path the destination
    // would no longer exist.
    ASSERT_EQ(clipboard.SetFileTransfer(ListOf({m_dir + L"a.txt"}), DROPEFFECT_COPY, m_owner), 1);
    EXPECT_EQ(m_list.OnPasteClick(), 1);
    EXPECT_EQ(vytest::ReadAll(m_dir + L"A2\\B\\C\\a.txt"), "1");
    EXPECT_EQ(Column(m_list.m_nNameCol), (std::vector<std::wstring>{L"a.txt"}));
    // B was loaded before the rename, and showing it now proves that its rows can still be read
    // under A2.
    m_tree.Select(hB);
    ASSERT_TRUE(vytest::PumpUntil([&] { return DetailsDone(); }));
    EXPECT_EQ(Column(m_list.m_nNameCol), (std::vector<std::wstring>{L"C", L"inB.txt"}));
}

TEST_F(FileViews, AFailedPasteKeepsTheClipboardAndSaysWhy)
{
    Show(m_dir + L"sub1");
    struct Case {
        DWORD effect;
        const wchar_t* text;
    } cases[] = {
        {DROPEFFECT_COPY, L"paste: the files could not be copied to "},
        {DROPEFFECT_MOVE, L"paste: the files could not be moved to "},
    };
    for (const Case& c : cases) {
        CVyClipboard clipboard;
        // The file gone.txt does not exist, so the transfer itself is accepted and the failure
        // comes at the paste.
        ASSERT_EQ(clipboard.SetFileTransfer(ListOf({m_dir + L"gone.txt"}), c.effect, m_owner), 1);
        // Answers a dialog the shell may raise about the missing file, which would otherwise block
        // the test.
        vytest::ShellDialogAnswerer answer(IDOK);
        vytest::MsgBoxCatcher boxes;
        EXPECT_EQ(m_list.OnPasteClick(), 0);
        // The files stay on the clipboard after a failure, so the user can paste again.
        EXPECT_TRUE(ClipboardHoldsFiles(m_owner));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, c.text + m_dir + L"sub1");
        EXPECT_EQ(Column(m_list.m_nNameCol), (std::vector<std::wstring>{L"only.txt"}));
        clipboard.EmptyTransfer(m_owner);
    }
}

TEST_F(FileViews, DroppedFilesAreCopiedOrWithShiftMoved)
{
    Show(m_dir + L"sub1");
    // A point away from the single row of sub1, so that the folder shown takes the files.
    POINT nowhere = {300, 300};
    EXPECT_EQ(m_list.SendMessageW(WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({m_dir + L"a.txt"}, nowhere)), 0), 1);
    EXPECT_EQ(vytest::ReadAll(m_dir + L"sub1\\a.txt"), "1");
    EXPECT_TRUE(Exists(m_dir + L"a.txt"));
    {
        // Shift is held for this one drop, which turns the copy into a move.
        ShiftState shift(0x80);
        EXPECT_EQ(m_list.SendMessageW(WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({m_dir + L"b.bin"}, nowhere)), 0), 1);
    }
    vytest::Pump();
    EXPECT_EQ(vytest::ReadAll(m_dir + L"sub1\\b.bin").size(), 1025u);
    EXPECT_FALSE(Exists(m_dir + L"b.bin"));
    // Rows that arrive later are appended in order of arrival and not sorted in.
    EXPECT_EQ(Column(m_list.m_nNameCol), (std::vector<std::wstring>{L"only.txt", L"a.txt", L"b.bin"}));
    // A wildcard would let the shell take every matching file.
    vytest::MsgBoxCatcher boxes;
    EXPECT_EQ(m_list.SendMessageW(WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({m_dir + L"*.txt"}, nowhere)), 0), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, L"paste: a name holds a wildcard: " + m_dir + L"*.txt");
    // The file c.txt would have matched the wildcard, so its absence shows that nothing was
    // copied.
    EXPECT_FALSE(Exists(m_dir + L"sub1\\c.txt"));
}

TEST_F(FileViews, BothViewsOfferRefreshInTheirMenus)
{
    for (CVyWnd* view : std::vector<CVyWnd*>{&m_tree, &m_list}) {
        wchar_t text[32] = L"";
        // The menu has to exist first, or looking up its text would fail for another reason.
        ASSERT_NE(view->m_Menu.m_hMenu, (HMENU) nullptr);
        EXPECT_GT(::GetMenuStringW(view->m_Menu.m_hMenu, VYID_REFRESH, text, 32, MF_BYCOMMAND), 0);
        EXPECT_STREQ(text, L"Refresh");
    }
}

// A right click answered with 0 is followed by WM_CONTEXTMENU, which would raise the host's menu too.
TEST_F(FileViews, BothViewsAnswerADismissedRightClickAsHandled)
{
    for (CVyWnd* view : std::vector<CVyWnd*>{&m_tree, &m_list}) {
        vytest::MenuAnswer answer;
        answer.Choose(*view, -1);
        EXPECT_NE(vytest::Notify(m_form, *view, NM_RCLICK), 0) << (view == &m_tree ? "tree" : "list");
    }
}

TEST_F(FileViews, F5ReadsTheFolderAgainKeepingSelectionAndScroll)
{
    MakeDir(L"many");
    // Numbers from 100 to 199 have the same width, so the order by name is the order by number.
    for (int i = 0; i < 100; ++i)
        vytest::WriteAll(m_dir + L"many\\f" + std::to_wstring(100 + i) + L".txt", "m");
    Show(m_dir + L"many");
    ::ShowWindow(m_form.m_hWnd, SW_SHOW);
    ::SetForegroundWindow(m_form.m_hWnd);
    ::SetFocus(m_list.m_hWnd);
    ASSERT_TRUE(vytest::PumpUntil([&] { return ::GetFocus() == m_list.m_hWnd; }));
    // Going to the last row first and then back makes the list scroll up to row 50, so the top row
    // is well away from 0.
    m_list.SendMessageW(LVM_ENSUREVISIBLE, 99, FALSE);
    m_list.SendMessageW(LVM_ENSUREVISIBLE, 50, FALSE);
    int top = static_cast<int>(m_list.SendMessageW(LVM_GETTOPINDEX, 0, 0));
    ASSERT_GT(top, 0);
    std::wstring topName = Str(m_list.GetFile(top));
    SelectRows(m_list, {m_dir + L"many\\f160.txt", m_dir + L"many\\f170.txt", m_dir + L"many\\f171.txt"});
    // Behind the shell's back: no notice comes for these.
    ASSERT_TRUE(::DeleteFileW((m_dir + L"many\\f170.txt").c_str()));
    vytest::WriteAll(m_dir + L"many\\f000.txt", "new");
    CVyWinApp app;
    EXPECT_EQ(vytest::TypeAndRun(app, 0, VK_F5), 7);
    ASSERT_TRUE(vytest::PumpUntil([&] { return DetailsDone(); }));
    // One file was removed and one added, so the count is again 100 and the two checks by name
    // have to show the change.
    EXPECT_EQ(m_list.GetItemCount(), 100);
    EXPECT_EQ(Row(L"many\\f000.txt", m_list.m_nNameCol), L"f000.txt");
    EXPECT_EQ(Row(L"many\\f170.txt", m_list.m_nNameCol), L"(none)");
    std::vector<std::wstring> selected;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        selected.push_back(Str(m_list.GetFile(row)));
    // The selection is kept by name: f170.txt is gone with its file, and the others stay selected
    // although f000.txt moved them down one row.
    EXPECT_EQ(selected, (std::vector<std::wstring>{L"f160.txt", L"f171.txt"}));
    // The name is compared and not the index, since the new first row shifts the rows below it by
    // one.
    EXPECT_EQ(Str(m_list.GetFile(static_cast<int>(m_list.SendMessageW(LVM_GETTOPINDEX, 0, 0)))), topName);
}

TEST_F(FileViews, TreeRefreshFindsFoldersMadeOrRemovedBehindTheShellsBack)
{
    Show(m_dir);
    HTREEITEM hDir = m_tree.GetSelection();
    // The inner folder goes first, because RemoveDirectoryW refuses a folder that is not empty.
    ASSERT_TRUE(::RemoveDirectoryW((m_dir + L"sub2\\deep").c_str()));
    ASSERT_TRUE(::RemoveDirectoryW((m_dir + L"sub2").c_str()));
    MakeDir(L"made");
    // Sends the command to the tree's own window procedure, as its menu entry would, and expects 1
    // for handled.
    EXPECT_EQ(m_tree.WndProc(WM_COMMAND, VYID_REFRESH, 0), 1);
    ASSERT_TRUE(vytest::PumpUntil([&] { return DetailsDone(); }));
    EXPECT_EQ(Children(hDir), (std::vector<std::wstring>{L".hid", L"made", L"sub1"}));
    EXPECT_EQ(Column(m_list.m_nNameCol),
              (std::vector<std::wstring>{L".hid", L"made", L"sub1", L"a.txt", L"b.bin", L"c.txt"}));
}

TEST_F(FileViews, SelectedFilesComeAsOneListInRowOrder)
{
    MakeDir(L"many");
    std::vector<std::wstring> names;
    for (int i = 0; i < 500; ++i) {
        // Numbers from 1000 to 1499 have the same width, so the rows come in the order in which
        // the names were made.
        names.push_back(m_dir + L"many\\f" + std::to_wstring(1000 + i) + L".txt");
        vytest::WriteAll(names.back(), "");
    }
    Show(m_dir + L"many");
    m_list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    CVyString files;
    m_list.GetAllSelectedFiles(files);
    std::vector<std::wstring> listed;
    // A null pointer asks for the first name, and each name found leads to the next until the list
    // ends.
    const wchar_t* name = files.GetNext(nullptr);
    for (; name && *name; name = files.GetNext(name))
        listed.push_back(name);
    EXPECT_EQ(listed, names);
    // Starts at 1 for the null that ends the list, then adds the length and one null for each
    // path. Two paths of 10 and 12 characters would give 1 + 11 + 13 = 25.
    int slots = 1;
    for (const std::wstring& path : names)
        slots += static_cast<int>(path.size()) + 1;
    ASSERT_EQ(files.GetSize(), slots);
    // The last two slots are the null of the last name and the null that ends the list.
    EXPECT_EQ(files.GetBuffer()[slots - 2], L'\0');
    EXPECT_EQ(files.GetBuffer()[slots - 1], L'\0');
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    // The same string is used again, so the 500 names of the earlier call must be cleared when
    // nothing is selected.
    m_list.GetAllSelectedFiles(files);
    EXPECT_TRUE(files.IsEmpty());
}
