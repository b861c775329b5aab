// The file views destroyed, and deleted, by their parent from inside each notification one user
// action sends, alone and with the partner view they fill or follow.
#include "shell/filelistview.h"
#include "shell/filetreeview.h"

#include "shell/fileviewpair.h"
#include "support/reentry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vytest::EndPartner;
using vytest::Key;
using vytest::Notice;
using vytest::Notify;
using vytest::ReentryRow;
using vytest::Watched;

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

const RECT kLeft = {0, 0, 200, 300};
const RECT kRight = {210, 0, 410, 300};

// A tree, with a list it fills when bList is set.
template <bool bList>
CVyWnd* MakeTree(HWND hParent)
{
    auto* pTree = new Watched<CVyFileTreeView>;
    TREEVIEW_CREATE tc = vytest::FileViewDesc<TREEVIEW_CREATE>(hParent, vytest::kReentryId, kLeft);
    if (bList) {
        auto* pList = new CVyFileListView;
        vytest::Partner().reset(pList);
        LISTVIEW_CREATE lc = vytest::FileViewDesc<LISTVIEW_CREATE>(hParent, vytest::kPartnerId, kRight);
        pTree->m_pFileListView = pList;
        pList->m_pFileTreeView = pTree;
        pList->Create(&lc);
        vytest::AddFileColumns(*pList);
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
    vytest::MakeFollowingList(pList, hParent, vytest::kReentryId, kRight, kLeft, true, Folder().c_str());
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
