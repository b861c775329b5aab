// The file views destroyed, and deleted, by their parent from inside each notification one user
// action sends, alone and with the partner view they fill or follow.
#include "shell/filelistview.h"
#include "shell/filetreeview.h"

#include "support/reentry.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace {

using vytest::Notice;
using vytest::ReentryRow;
using vytest::Watched;

const UINT kPartnerId = 0x5E2;

Notice Notify(int code)
{
    return {WM_NOTIFY, static_cast<UINT>(code)};
}

void Key(HWND hWnd, WORD vk)
{
    ::SendMessageW(hWnd, WM_KEYDOWN, vk, 1);
    ::SendMessageW(hWnd, WM_KEYUP, vk, 0xC0000001);
}

// A sandbox of two folders and a file, made once.
const std::wstring& Folder()
{
    static std::wstring dir;
    if (dir.empty()) {
        dir = vytest::SandboxDir();
        ::CreateDirectoryW((dir + L"one").c_str(), nullptr);
        ::CreateDirectoryW((dir + L"two").c_str(), nullptr);
        vytest::WriteAll(dir + L"file.txt", "x");
    }
    return dir;
}

// The view the row's control works with; gone after each case.
std::unique_ptr<CVyWnd>& Partner()
{
    static std::unique_ptr<CVyWnd> p;
    return p;
}

void EndPartner()
{
    if (Partner() && Partner()->m_hWnd)
        ::DestroyWindow(Partner()->m_hWnd);
    Partner().reset();
}

template <class TDesc>
TDesc ViewDesc(HWND hParent, UINT nId, int x)
{
    TDesc desc;
    desc.hParent = hParent;
    desc.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nId));
    desc.x = x;
    desc.cx = 200;
    desc.cy = 300;
    return desc;
}

void AddColumns(CVyFileListView& list)
{
    list.m_nNameCol = list.InsertColumn(VYID_NAME, 150, LVCFMT_LEFT);
    list.m_nTypeCol = list.InsertColumn(VYID_TYPE, 80, LVCFMT_LEFT);
    list.m_nSizeCol = list.InsertColumn(VYID_SIZE, 60, LVCFMT_RIGHT);
    list.m_nDateCol = list.InsertColumn(VYID_DATE_MODIFIED, 90, LVCFMT_LEFT);
}

// Waits until the list's worker has written every row and its last texts have arrived.
void WaitForList(CVyFileListView& list)
{
    vytest::PumpUntil([&] {
        HANDLE hWorker = list.m_thread.m_hThread;
        if (hWorker && ::WaitForSingleObject(hWorker, 0) == WAIT_TIMEOUT)
            return false;
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, list.m_nNameCol).IsEmpty())
                return false;
        return true;
    }, 5000);
    vytest::Pump(0);
}

// A tree, with a list it fills when bList is set.
template <bool bList>
CVyWnd* MakeTree(HWND hParent)
{
    auto* pTree = new Watched<CVyFileTreeView>;
    TREEVIEW_CREATE tc = ViewDesc<TREEVIEW_CREATE>(hParent, vytest::kReentryId, 0);
    if (bList) {
        auto* pList = new CVyFileListView;
        Partner().reset(pList);
        LISTVIEW_CREATE lc = ViewDesc<LISTVIEW_CREATE>(hParent, kPartnerId, 210);
        pTree->m_pFileListView = pList;
        pList->m_pFileTreeView = pTree;
        pList->Create(&lc);
        AddColumns(*pList);
        pList->Build();
    }
    pTree->Create(&tc);
    pTree->Build();
    return pTree;
}

// A list showing the sandbox, through the tree it follows, its first row focused when bFocus is set.
template <bool bFocus>
CVyWnd* MakeList(HWND hParent)
{
    auto* pList = new Watched<CVyFileListView>;
    auto* pTree = new CVyFileTreeView;
    Partner().reset(pTree);
    TREEVIEW_CREATE tc = ViewDesc<TREEVIEW_CREATE>(hParent, kPartnerId, 0);
    LISTVIEW_CREATE lc = ViewDesc<LISTVIEW_CREATE>(hParent, vytest::kReentryId, 210);
    pTree->m_pFileListView = pList;
    pList->m_pFileTreeView = pTree;
    pTree->Create(&tc);
    pList->Create(&lc);
    AddColumns(*pList);
    pTree->Build();
    pList->Build();
    pTree->SelectFolder(Folder().c_str());
    WaitForList(*pList);
    if (bFocus)
        pList->SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    return pList;
}


// As a click on the desktop item does.
void SelectRoot(CVyWnd&, HWND hTree)
{
    TreeView_SelectItem(hTree, TreeView_GetRoot(hTree));
}

// Enter on the first row, a folder, opens it in the tree.
void OpenFirstRow(CVyWnd&, HWND hList)
{
    Key(hList, VK_RETURN);
}

const std::vector<ReentryRow>& Rows()
{
    static const std::vector<ReentryRow> rows = {
        {"TreeSelect", MakeTree<false>, SelectRoot,
         {{Notify(TVN_SELCHANGINGW), 1}, {Notify(TVN_SELCHANGEDW), 1}}, EndPartner},
        {"TreeSelectFillingList", MakeTree<true>, SelectRoot,
         {{Notify(TVN_SELCHANGINGW), 1}, {Notify(TVN_SELCHANGEDW), 1}}, EndPartner},
        {"ListDown", MakeList<false>, [](CVyWnd&, HWND h) { Key(h, VK_DOWN); },
         {{Notify(LVN_KEYDOWN), 1}, {Notify(LVN_ITEMCHANGING), 2}, {Notify(LVN_ITEMCHANGED), 2}}, EndPartner},
        {"ListOpen", MakeList<true>, OpenFirstRow,
         {{Notify(LVN_KEYDOWN), 1}, {Notify(LVN_ITEMACTIVATE), 1}, {Notify(NM_RETURN), 1}}, EndPartner},
    };
    return rows;
}

class FileViewReentry : public vytest::ReentryTest {
};

TEST_P(FileViewReentry, DestroyedFromEachNotification)
{
    vytest::RunReentryRow(*s_pParent, Rows()[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(FileViews, FileViewReentry, ::testing::Range<size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return vytest::ReentryRowName(Rows(), info.param);
                         });

}
