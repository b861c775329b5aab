/*
 * Passes requests between a file tree view and its file list view, which each hold a plain pointer
 * to the other. A function tests the pointer of the view it is given before following it, so a
 * view without a partner gets a neutral answer. UnlinkList and UnlinkTree undo the pairing from
 * either side by clearing the pointer that leads back to the departing view. Handles, records and
 * item lists pass through here without being copied or freed.
 */
#include "internal/fileviewlink.h"

namespace vyshell {

void UnlinkList(CVyFileTreeView& tree)
{
    CVyFileListView* list = tree.m_pFileListView;
    // A list that has since been paired with another tree keeps that partner, because only a
    // pointer back to this tree is cleared.
    if (list && list->m_pFileTreeView == &tree)
        list->m_pFileTreeView = nullptr;
}

int ListShows(const CVyFileTreeView& tree, HTREEITEM hItem)
{
    // Without the test of hItem, a null item would match a list whose m_hFolderItem is null.
    return (tree.m_pFileListView && hItem && tree.m_pFileListView->m_hFolderItem == hItem) ? 1 : 0;
}

void ForgetListItem(CVyFileTreeView& tree, HTREEITEM hItem)
{
    // The handle must not outlive its item, as RemoveFromTree later hands m_hFolderItem to the
    // tree for a search.
    if (ListShows(tree, hItem))
        tree.m_pFileListView->m_hFolderItem = nullptr;
}

void ShowInList(CVyFileTreeView& tree, HTREEITEM hItem, const FTITEMDATA* data)
{
    if (tree.m_pFileListView && data)
        tree.m_pFileListView->ShowFolder(hItem, data->pFolder, data->pidlAbs);
}

LRESULT ListFollowSelection(CVyFileTreeView& tree, WPARAM wParam, LPARAM nmhdr)
{
    if (!tree.m_pFileListView)
        return 0;
    return tree.m_pFileListView->OnSelChanged(wParam, reinterpret_cast<const NMTREEVIEWW*>(nmhdr));
}

void RefillList(CVyFileTreeView& tree)
{
    if (!tree.m_pFileListView)
        return;
    tree.m_pFileListView->FillFiles();
    tree.m_pFileListView->AsyncMarkFiles();
}

void EmptyList(CVyFileTreeView& tree)
{
    CVyFileListView* list = tree.m_pFileListView;
    if (!list)
        return;
    // The worker may be reading the row records, so it has to end before FreeAllParams and
    // DeleteAllItems take them away. Nothing here starts it again.
    list->EndWorker();
    list->FreeAllParams();
    list->DeleteAllItems();
}

void RefreshList(CVyFileTreeView& tree)
{
    if (tree.m_pFileListView)
        tree.m_pFileListView->OnRefreshClick();
}

void DropFromList(CVyFileTreeView& tree, const ITEMIDLIST* abs)
{
    if (tree.m_pFileListView)
        tree.m_pFileListView->DeleteItem(abs);
}

int IsFromList(const CVyFileTreeView& tree, LPARAM nmhdr)
{
    const NMHDR* note = reinterpret_cast<const NMHDR*>(nmhdr);
    return (tree.m_pFileListView && note && note->hwndFrom == tree.m_pFileListView->m_hWnd) ? 1 : 0;
}

int ListRowUnderCursor(CVyFileTreeView& tree)
{
    CVyFileListView* list = tree.m_pFileListView;
    if (!list)
        return -1;
    // The cursor position comes in screen coordinates, while the hit test expects those of the
    // list's client area.
    LVHITTESTINFO hit = {};
    ::GetCursorPos(&hit.pt);
    ::ScreenToClient(list->m_hWnd, &hit.pt);
    int row = list->HitTest(&hit);
    // A row index alone is not enough: the point must also lie on the row's icon, label or state
    // image.
    return (row >= 0 && (hit.flags & LVHT_ONITEM)) ? row : -1;
}

FLITEMDATA* ListRecord(CVyFileTreeView& tree, int row)
{
    return tree.m_pFileListView ? tree.m_pFileListView->GetItemData(row) : nullptr;
}

const ITEMIDLIST* ListFolder(const CVyFileTreeView& tree)
{
    return tree.m_pFileListView ? tree.m_pFileListView->m_folderData.pidlAbs : nullptr;
}

void UnlinkTree(CVyFileListView& list)
{
    CVyFileTreeView* tree = list.m_pFileTreeView;
    if (tree && tree->m_pFileListView == &list)
        tree->m_pFileListView = nullptr;
}

void RemoveFromTree(CVyFileListView& list, const wchar_t* path)
{
    CVyFileTreeView* tree = list.m_pFileTreeView;
    // The search starts at the item of the folder shown, so without that item nothing is deleted.
    HTREEITEM hGone = (tree && list.m_hFolderItem) ? tree->FindChildByPath(list.m_hFolderItem, path) : nullptr;
    if (hGone)
        tree->DeleteItem(hGone);
}

LRESULT TreeOpenRow(CVyFileListView& list, WPARAM wParam, LPARAM nmhdr)
{
    return list.m_pFileTreeView ? list.m_pFileTreeView->OnDblClick(wParam, nmhdr) : 0;
}

}
