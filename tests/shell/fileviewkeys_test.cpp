// The file views typed to through the library's message loop inside a form between two other tab
// stops and inside a dialog before OK and Cancel.
#include "shell/filelistview.h"
#include "shell/filetreeview.h"

#include "shell/fileviewpair.h"
#include "support/keytable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vytest::EndPartner;
using vytest::KeyAct;
using vytest::KeyRow;
using vytest::Notice;
using vytest::Notify;

long Send(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return static_cast<long>(::SendMessageW(hWnd, msg, wParam, lParam));
}

// The first call fills the sandbox and later calls return the same path. Its one folder and two
// files are the 3 rows that Ctrl+A must select.
const std::wstring& Folder()
{
    static std::wstring dir;
    if (dir.empty()) {
        dir = vytest::SandboxDir();
        ::CreateDirectoryW((dir + L"one").c_str(), nullptr);
        vytest::WriteAll(dir + L"a.txt", "a");
        vytest::WriteAll(dir + L"b.txt", "b");
    }
    return dir;
}

const RECT kViewPlace = {120, 40, 380, 200};

CVyWnd* MakeTree(HWND hParent)
{
    auto* p = new CVyFileTreeView;
    TREEVIEW_CREATE tc = vytest::FileViewDesc<TREEVIEW_CREATE>(hParent, vytest::kReentryId, kViewPlace);
    p->Create(&tc);
    p->Build();
    return p;
}

// A list, with the hidden tree it follows.
CVyWnd* MakeList(HWND hParent)
{
    auto* pList = new CVyFileListView;
    // Both views get the same rectangle, and the false hides the tree. The call returns once the
    // rows have their texts or 5 seconds have passed.
    vytest::MakeFollowingList(pList, hParent, vytest::kReentryId, kViewPlace, kViewPlace, false, Folder().c_str());
    return pList;
}

void FocusFirstRow(HWND hList)
{
    LVITEMW item = {};
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    // Index -1 addresses all rows, and a zero state under this mask clears focus and selection, so
    // that row 0 alone carries them afterwards.
    Send(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    Send(hList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
}

// Gives the zero-based row, or -1 when no row has the focus. Down from row 0 must therefore give
// 1.
long FocusedRow(HWND hList)
{
    return Send(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
}

// Whether the clipboard holds dropped files, as a copy leaves them.
long ClipboardHasFiles(HWND)
{
    return ::IsClipboardFormatAvailable(CF_HDROP) ? 1 : 0;
}

void EmptyClipboardOf(HWND hWnd)
{
    // The first row gets the focus and selection here, so Ctrl+C has something to copy.
    FocusFirstRow(hWnd);
    // Dropped files left by an earlier copy would let the Ctrl+C case pass without copying
    // anything.
    if (::OpenClipboard(hWnd)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

// The root is expanded first, so that its first child is visible and Down has a row to move to.
void SelectRoot(HWND hTree)
{
    HTREEITEM hRoot = TreeView_GetRoot(hTree);
    TreeView_Expand(hTree, hRoot, TVE_EXPAND);
    TreeView_SelectItem(hTree, hRoot);
}

long SelectionBelowRoot(HWND hTree)
{
    HTREEITEM hSel = TreeView_GetSelection(hTree);
    return hSel && TreeView_GetParent(hTree, hSel) == TreeView_GetRoot(hTree);
}

// A move changes the old row and the new one, and the view marks the focused row as well.
const std::map<Notice, int> kListChanges = {{Notify(LVN_ITEMCHANGING), 5}, {Notify(LVN_ITEMCHANGED), 5}};

const std::vector<KeyRow>& Rows()
{
    // A Ctrl shortcut counts two LVN_KEYDOWN, one for Ctrl itself and one for the letter.
    static const std::vector<KeyRow> rows = {
        {"FileTree", MakeTree, false, false,
         {{"Down", {VK_DOWN}, SelectRoot, SelectionBelowRoot, 1, {{Notify(TVN_SELCHANGEDW), 1}}}}},
        {"FileList", MakeList, false, false,
         {
             {"Down", {VK_DOWN}, FocusFirstRow, FocusedRow, 1, {{Notify(LVN_KEYDOWN), 1}}},
             {"Ctrl+A", {VK_CONTROL, 'A'}, FocusFirstRow, [](HWND h) { return Send(h, LVM_GETSELECTEDCOUNT); },
              3, {{Notify(LVN_KEYDOWN), 2}}},
             {"Ctrl+C", {VK_CONTROL, 'C'}, EmptyClipboardOf, ClipboardHasFiles, 1, {{Notify(LVN_KEYDOWN), 2}}},
         },
         kListChanges, EndPartner},
    };
    return rows;
}

class FileViewKeys : public vytest::KeyTableTest {
};

TEST_P(FileViewKeys, TabEnterEscArrowsAndShortcuts)
{
    RunRow(Rows()[GetParam()]);
}

// The parameter is an index into Rows(), so a row added to the table becomes a test without a
// change here.
INSTANTIATE_TEST_SUITE_P(FileViews, FileViewKeys, ::testing::Range<size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return vytest::KeyRowName(Rows(), info.param);
                         });

}
