// A file list and the tree it follows, made as a host pairs them, for the tests that drive one of
// the two: the partner view kept until the row ends, the list's columns, and a wait for its rows.
#ifndef VYCLASS_TESTS_SHELL_FILEVIEWPAIR_H
#define VYCLASS_TESTS_SHELL_FILEVIEWPAIR_H

#include "shell/filelistview.h"
#include "shell/filetreeview.h"

#include "support/formtest.h"
#include "support/vytest.h"
#include "resources/vyids.h"

#include <memory>

namespace vytest {

const UINT kPartnerId = 0x5E2;

// The view the row's control works with; gone after each case.
inline std::unique_ptr<CVyWnd>& Partner()
{
    static std::unique_ptr<CVyWnd> p;
    return p;
}

inline void EndPartner()
{
    if (Partner() && Partner()->m_hWnd)
        ::DestroyWindow(Partner()->m_hWnd);
    Partner().reset();
}

template <class TDesc> TDesc FileViewDesc(HWND hParent, UINT nId, const RECT& rc)
{
    TDesc desc;
    desc.hParent = hParent;
    desc.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nId));
    desc.x = rc.left;
    desc.y = rc.top;
    desc.cx = rc.right - rc.left;
    desc.cy = rc.bottom - rc.top;
    return desc;
}

inline void AddFileColumns(CVyFileListView& list)
{
    list.m_nNameCol = list.InsertColumn(VYID_NAME, 150, LVCFMT_LEFT);
    list.m_nTypeCol = list.InsertColumn(VYID_TYPE, 80, LVCFMT_LEFT);
    list.m_nSizeCol = list.InsertColumn(VYID_SIZE, 60, LVCFMT_RIGHT);
    list.m_nDateCol = list.InsertColumn(VYID_DATE_MODIFIED, 90, LVCFMT_LEFT);
}

// A form over hOwner holding the tree on the left and the list that follows it beside it, both
// shown, with the list's columns, both built; false when a window was not made.
inline bool MakeBrowserForm(CVyForm& form, HWND hOwner, CVyFileTreeView& tree, CVyFileListView& list)
{
    FORM_CREATE fc = HiddenDesc<FORM_CREATE>(hOwner, WS_OVERLAPPEDWINDOW, 600, 400);
    if (!form.Create(&fc))
        return false;
    TREEVIEW_CREATE tc = HiddenDesc<TREEVIEW_CREATE>(form, 0, 200, 380);
    tc.nCmdShow = SW_SHOW;
    LISTVIEW_CREATE lc = HiddenDesc<LISTVIEW_CREATE>(form, 0, 380, 380);
    lc.x = 210;
    lc.nCmdShow = SW_SHOW;
    tree.m_pFileListView = &list;
    list.m_pFileTreeView = &tree;
    if (!tree.Create(&tc) || !list.Create(&lc))
        return false;
    AddFileColumns(list);
    tree.Build();
    list.Build();
    return true;
}

// Whether the list's worker is done and every row has its name.
inline bool FileListDone(CVyFileListView& list)
{
    HANDLE hWorker = list.m_thread.m_hThread;
    if (hWorker && ::WaitForSingleObject(hWorker, 0) == WAIT_TIMEOUT)
        return false;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, list.m_nNameCol).IsEmpty())
            return false;
    return list.GetItemCount() > 0;
}

// Makes the list and the tree it follows, the tree kept as the partner, shows the folder through the
// tree and waits until the list's rows and their texts are in.
inline void MakeFollowingList(CVyFileListView* pList, HWND hParent, UINT nListId, const RECT& rcList,
                              const RECT& rcTree, bool bTreeShown, const wchar_t* pszFolder)
{
    auto* pTree = new CVyFileTreeView;
    Partner().reset(pTree);
    TREEVIEW_CREATE tc = FileViewDesc<TREEVIEW_CREATE>(hParent, kPartnerId, rcTree);
    if (!bTreeShown)
        tc.nCmdShow = SW_HIDE;
    LISTVIEW_CREATE lc = FileViewDesc<LISTVIEW_CREATE>(hParent, nListId, rcList);
    pTree->m_pFileListView = pList;
    pList->m_pFileTreeView = pTree;
    pTree->Create(&tc);
    pList->Create(&lc);
    AddFileColumns(*pList);
    pTree->Build();
    pList->Build();
    pTree->SelectFolder(pszFolder);
    PumpUntil([pList] { return FileListDone(*pList); }, 5000);
    Pump(0);
}

}

#endif
