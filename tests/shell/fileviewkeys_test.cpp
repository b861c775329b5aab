// The file views typed to through the library's message loop inside a form between two other tab
// stops and inside a dialog before OK and Cancel.
#include "shell/filelistview.h"
#include "shell/filetreeview.h"

#include "support/keytable.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using vytest::KeyAct;
using vytest::KeyRow;
using vytest::Notice;

const UINT kPartnerId = 0x5E2;

Notice Notify(int code)
{
    return {WM_NOTIFY, static_cast<UINT>(code)};
}

long Send(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return static_cast<long>(::SendMessageW(hWnd, msg, wParam, lParam));
}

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

// The hidden tree a list follows; gone after each run.
std::unique_ptr<CVyFileTreeView>& Partner()
{
    static std::unique_ptr<CVyFileTreeView> p;
    return p;
}

void EndPartner()
{
    if (Partner() && Partner()->m_hWnd)
        ::DestroyWindow(Partner()->m_hWnd);
    Partner().reset();
}

template <class TDesc>
TDesc ViewDesc(HWND hParent, UINT nId)
{
    TDesc desc;
    desc.hParent = hParent;
    desc.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nId));
    desc.x = 120;
    desc.y = 40;
    desc.cx = 260;
    desc.cy = 160;
    return desc;
}

CVyWnd* MakeTree(HWND hParent)
{
    auto* p = new CVyFileTreeView;
    TREEVIEW_CREATE tc = ViewDesc<TREEVIEW_CREATE>(hParent, vytest::kReentryId);
    p->Create(&tc);
    p->Build();
    return p;
}

bool ListDone(CVyFileListView& list)
{
    HANDLE hWorker = list.m_thread.m_hThread;
    if (hWorker && ::WaitForSingleObject(hWorker, 0) == WAIT_TIMEOUT)
        return false;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, list.m_nNameCol).IsEmpty())
            return false;
    return list.GetItemCount() > 0;
}

CVyWnd* MakeList(HWND hParent)
{
    auto* pList = new CVyFileListView;
    auto* pTree = new CVyFileTreeView;
    Partner().reset(pTree);
    TREEVIEW_CREATE tc = ViewDesc<TREEVIEW_CREATE>(hParent, kPartnerId);
    tc.nCmdShow = SW_HIDE;
    LISTVIEW_CREATE lc = ViewDesc<LISTVIEW_CREATE>(hParent, vytest::kReentryId);
    pTree->m_pFileListView = pList;
    pList->m_pFileTreeView = pTree;
    pTree->Create(&tc);
    pList->Create(&lc);
    pList->m_nNameCol = pList->InsertColumn(VYID_NAME, 150, LVCFMT_LEFT);
    pList->m_nTypeCol = pList->InsertColumn(VYID_TYPE, 80, LVCFMT_LEFT);
    pList->m_nSizeCol = pList->InsertColumn(VYID_SIZE, 60, LVCFMT_RIGHT);
    pList->m_nDateCol = pList->InsertColumn(VYID_DATE_MODIFIED, 90, LVCFMT_LEFT);
    pTree->Build();
    pList->Build();
    pTree->SelectFolder(Folder().c_str());
    vytest::PumpUntil([pList] { return ListDone(*pList); }, 5000);
    return pList;
}

void FocusFirstRow(HWND hList)
{
    LVITEMW item = {};
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    Send(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    Send(hList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
}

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
    FocusFirstRow(hWnd);
    if (::OpenClipboard(hWnd)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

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

INSTANTIATE_TEST_SUITE_P(FileViews, FileViewKeys, ::testing::Range<size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return vytest::KeyRowName(Rows(), info.param);
                         });

}
