/*
 * Carries out the folder tree's clipboard, delete and refresh commands, opens rows double-clicked
 * in the list view beside it, and keeps both views in step with the shell's change notices. Cut,
 * copy, paste, delete and refresh act on the drop-highlighted item, which the right-click handler
 * marks before the popup and clears after it. Notices enter through one handler, which opens the
 * message, ends a background selection and passes the items on by event. A command and a notice
 * can report the same change, so items are looked up by path before they are inserted or removed.
 */
#include "filetreeview.h"

#include "internal/filecommands.h"
#include "filelistview.h"
#include "internal/fileviewlink.h"
#include "internal/shellhold.h"

#include <string>
#include <vector>

LRESULT CVyFileTreeView::OnSHMediaInserted(WPARAM pidls, LPARAM)
{
    if (RefreshDriveShown(pidls))
        vyshell::RefillList(*this);
    return 0;
}

LRESULT CVyFileTreeView::OnSHMediaRemoved(WPARAM pidls, LPARAM)
{
    // The drive's item is not deleted, since only its medium went; the list is emptied only when
    // it was showing that drive.
    if (RefreshDriveShown(pidls))
        vyshell::EmptyList(*this);
    return 0;
}

// Refreshes the text of a medium's drive; 1 when the list shows that drive.
int CVyFileTreeView::RefreshDriveShown(WPARAM pidls)
{
    CVyString path;
    HTREEITEM hDrive = FindDrive(reinterpret_cast<const SHNOTIFYSTRUCT*>(pidls), path);
    if (!hDrive)
        return 0;
    RefreshItem(hDrive);
    return vyshell::ListShows(*this, hDrive);
}

LRESULT CVyFileTreeView::OnSHDriveAdd(WPARAM pidls, LPARAM)
{
    CVyString path;
    HTREEITEM hComputer = GetMyComputer();
    if (FindDrive(reinterpret_cast<const SHNOTIFYSTRUCT*>(pidls), path) || path.IsEmpty() || !hComputer)
        return 0;
    if (InsertFolder(hComputer, static_cast<const wchar_t*>(path)))
        SortChildrenCB(hComputer);
    return 0;
}

LRESULT CVyFileTreeView::OnSHDriveRemoved(WPARAM pidls, LPARAM)
{
    CVyString path;
    // The search is repeated after each deletion, so a drive listed more than once loses all its
    // items.
    for (HTREEITEM hDrive = FindDrive(reinterpret_cast<const SHNOTIFYSTRUCT*>(pidls), path); hDrive;
         hDrive = FindDrive(reinterpret_cast<const SHNOTIFYSTRUCT*>(pidls), path)) {
        Collapse(hDrive);
        DeleteItem(hDrive);
    }
    return 0;
}

// The drive of a media or drive notice, by its root path under the computer folder.
HTREEITEM CVyFileTreeView::FindDrive(const SHNOTIFYSTRUCT* items, CVyString& path)
{
    // GetDisk cuts the path to its root: E:\Photos gives E:\, and a path without a drive letter
    // gives an empty text. path is written in either case, so the caller can tell a notice without
    // a drive from a drive without an item.
    path = (items && items->pidlItem) ? m_fileSys.GetDisk(m_idl.GetText(items->pidlItem)) : CVyString();
    HTREEITEM hComputer = path.IsEmpty() ? nullptr : GetMyComputer();
    return hComputer ? FindChildByPath(hComputer, path) : nullptr;
}

LRESULT CVyFileTreeView::OnDblClick(WPARAM wParam, LPARAM nmhdr)
{
    EndAsyncSelect();
    if (!vyshell::IsFromList(*this, nmhdr))
        return CVyTreeView::WndProc(WM_NOTIFY, wParam, nmhdr);
    return OnDblClickFromListView(wParam, nmhdr);
}

LRESULT CVyFileTreeView::OnDblClickFromListView(WPARAM, LPARAM)
{
    int row = vyshell::ListRowUnderCursor(*this);
    if (row >= 0)
        OpenListRow(row);
    return 0;
}

int CVyFileTreeView::OpenListRow(int row)
{
    FLITEMDATA* data = vyshell::ListRecord(*this, row);
    if (!data)
        return 0;
    // A folder row is opened by selecting its tree item below the current folder, and nothing
    // happens when that item is not found. Other rows are executed, and only a result of 1 counts
    // as success.
    if (data->dwAttributes & SFGAO_FOLDER) {
        HTREEITEM hFolder = FindFolder(m_hCurFolder, data->pidlRel, 0);
        return hFolder ? Select(hFolder) : 0;
    }
    return m_idl.Executeidl(m_hMain, vyshell::ListFolder(*this), data->pidlRel, m_hInst) == 1;
}

LRESULT CVyFileTreeView::OnRClick(WPARAM wParam, LPARAM nmhdr)
{
    // Wine marks nothing while the popup is up: the item under the cursor is marked here, so that
    // the commands act on it and the user sees which.
    TVHITTESTINFO hit = {};
    ::GetCursorPos(&hit.pt);
    ::ScreenToClient(m_hWnd, &hit.pt);
    // The hit test takes client coordinates, hence the conversion above. It gives null over empty
    // space, and then no item is marked here.
    LPARAM hItem = SendMessageW(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hItem)
        SendMessageW(TVM_SELECTITEM, TVGN_DROPHILITE, hItem);
    LRESULT chosen = CVyTreeView::OnRClick(wParam, nmhdr);
    // Cleared only after the base handler returns, because the commands find their target through
    // GetDropHilight.
    SendMessageW(TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    return chosen;
}

LRESULT CVyFileTreeView::OnCutCopyClick(UINT command)
{
    HTREEITEM hTarget = GetDropHilight();
    FTITEMDATA* data = GetItemData(hTarget);
    CVyString path = GetFullFile(hTarget);
    // data is tested first, as its attributes are read in the same condition. The attribute
    // demanded of the item depends on the command.
    if (!data || hTarget == m_hDesktop || !vyshell::CanOperate(data->dwAttributes, vyshell::NeedFor(command), path))
        return 0;
    path.AddNull();
    return vyshell::PutFiles(path, command, m_hWnd);
}

LRESULT CVyFileTreeView::OnPasteClick()
{
    HTREEITEM hTarget = GetDropHilight();
    FTITEMDATA* data = GetItemData(hTarget);
    CVyString folder = GetFullFile(hTarget);
    CVyString pasted;
    if (!data || !(data->dwAttributes & SFGAO_FILESYSTEM) ||
        !vyshell::PasteInto(m_fileSys, folder, m_hWnd, pasted))
        return 0;
    // The paste has succeeded by now, so the result is 1 even if nothing is inserted. Adding the
    // new folders to an item whose children were never loaded would leave it with only some of
    // them.
    if (!HasLoadedChildren(hTarget))
        return 1;
    // Wine may have announced the new folders already, during the operation.
    wchar_t base[MAX_PATH] = {};
    ::lstrcpynW(base, folder, MAX_PATH);
    // Done on a copy, since AddBackslash writes in place and needs room for MAX_PATH characters.
    m_fileSys.AddBackslash(base);
    // Only the last part of each name counts: D:\Pics pasted into C:\Docs is looked up as
    // C:\Docs\Pics and inserted if the tree lacks it.
    for (const wchar_t* name = pasted.GetNext(nullptr); name && *name; name = pasted.GetNext(name)) {
        CVyString file = m_fileSys.GetFile(name);
        std::wstring dest = std::wstring(base) + static_cast<const wchar_t*>(file);
        if (!FindChildByPath(hTarget, dest.c_str()))
            InsertFolder(hTarget, static_cast<const wchar_t*>(file));
    }
    return 1;
}

LRESULT CVyFileTreeView::OnDeleteClick()
{
    HTREEITEM hTarget = GetDropHilight();
    FTITEMDATA* data = GetItemData(hTarget);
    CVyString path = GetFullFile(hTarget);
    // Never the desktop, a drive, a virtual folder or an item the shell says cannot go.
    if (!data || hTarget == m_hDesktop || !vyshell::CanOperate(data->dwAttributes, SFGAO_CANDELETE, path))
        return 0;
    // The delete takes a list ending in two terminators: one is added here, c_str supplies the
    // other.
    std::wstring block = std::wstring(path) + L'\0';
    // Copied before the delete, because the item and its data may be gone when the list is
    // updated.
    vyshell::OwnedPidl abs(m_idl.Copy(data->pidlAbs));
    if (!m_fileSys.DeleteFileW(block.c_str(), CVyFileSys::GetDeleteFlags()))
        return 0;
    // The shell's own notice may have removed the item meanwhile: it is found again by its path.
    vyshell::DropFromList(*this, abs.Get());
    HTREEITEM hGone = FindChildByPath(FindParentByPath(path), path);
    if (hGone)
        DeleteItem(hGone);
    return 1;
}

LRESULT CVyFileTreeView::OnRefreshClick()
{
    HTREEITEM hTarget = GetDropHilight();
    if (!GetItemData(hTarget))
        return 0;
    if (GetChild(hTarget))
        RefreshChildren(hTarget);
    if (hTarget == m_hCurFolder)
        vyshell::RefreshList(*this);
    return 1;
}

// Folders made or removed behind the shell's back, which sends no notice of them here.
void CVyFileTreeView::RefreshChildren(HTREEITEM hItem)
{
    FTITEMDATA* data = GetItemData(hItem);
    vyshell::PidlList found;
    // If the folder cannot be enumerated the children stay; going on with an empty result would
    // delete them all.
    if (!data || !EnumFolders(data->pidlAbs, data->pFolder, found.Items()))
        return;
    const std::vector<ITEMIDLIST*>& folders = found.Items();
    std::vector<std::wstring> paths;
    // paths[i] belongs to folders[i]; the insert loop below relies on this order.
    for (ITEMIDLIST* rel : folders)
        paths.push_back(std::wstring(m_idl.GetFullFile(data->pFolder, rel)));
    HTREEITEM hNext = nullptr;
    for (HTREEITEM hChild = GetChild(hItem); hChild; hChild = hNext) {
        // Taken before the child may be deleted, since a deleted item can no longer give its
        // sibling.
        hNext = GetNextSib(hChild);
        CVyString path = GetFullFile(hChild);
        bool kept = false;
        for (const std::wstring& known : paths)
            kept = kept || path.CompareNoCase(known.c_str());
        if (!kept)
            DeleteItem(hChild);
    }
    for (size_t i = 0; i < folders.size(); ++i)
        if (!FindChildByPath(hItem, paths[i].c_str()))
            InsertFolder(hItem, data->pidlAbs, data->pFolder, folders[i]);
    SortChildrenCB(hItem);
}

LRESULT CVyFileTreeView::OnSHNotify(WPARAM wParam, LPARAM lParam)
{
    SHNOTIFYSTRUCT items;
    LONG event = 0;
    // The items are valid only until UnlockNotify, so the handlers must finish with them inside
    // the switch and keep no pointer to them.
    HANDLE lock = CVyFileSys::LockNotify(wParam, lParam, &items, &event);
    if (!lock)
        return 0;
    // Items may go: a background selection still reading them ends first.
    EndAsyncSelect();
    switch (event) {
    case SHCNE_RENAMEITEM:
    case SHCNE_RENAMEFOLDER:
        OnSHRename(items.pidlItem, items.pidlNewItem);
        break;
    case SHCNE_CREATE:
    case SHCNE_MKDIR:
        OnSHCreate(items.pidlItem);
        break;
    case SHCNE_DELETE:
    case SHCNE_RMDIR:
        OnSHDelete(items.pidlItem);
        break;
    case SHCNE_MEDIAINSERTED:
        OnSHMediaInserted(reinterpret_cast<WPARAM>(&items), event);
        break;
    case SHCNE_MEDIAREMOVED:
        OnSHMediaRemoved(reinterpret_cast<WPARAM>(&items), event);
        break;
    case SHCNE_DRIVEADD:
        OnSHDriveAdd(reinterpret_cast<WPARAM>(&items), event);
        break;
    case SHCNE_DRIVEREMOVED:
        OnSHDriveRemoved(reinterpret_cast<WPARAM>(&items), event);
        break;
    }
    CVyFileSys::UnlockNotify(lock);
    return 0;
}

void CVyFileTreeView::OnSHCreate(ITEMIDLIST* abs)
{
    if (IsFileInCurrentFolder(abs))
        return;
    CVyString path = m_idl.GetText(abs);
    if (path.IsEmpty())
        return;
    HTREEITEM hParent = FindParentByPath(path);
    // A parent without loaded children gets nothing, and a folder that a paste has already
    // inserted is not added twice.
    if (HasLoadedChildren(hParent) && !FindChildByPath(hParent, path))
        InsertFolder(hParent, static_cast<const wchar_t*>(m_fileSys.GetFile(path)));
}

// A file made in the folder shown means nothing to the tree, and is known without asking its own
// path, which Wine answers slowly in a large folder.
int CVyFileTreeView::IsFileInCurrentFolder(ITEMIDLIST* abs)
{
    FTITEMDATA* current = GetItemData(m_hCurFolder);
    if (!current || !abs)
        return 0;
    std::wstring folder = vyshell::WithoutBackslash(vyshell::FolderPathOf(m_idl, abs));
    std::wstring shown = vyshell::WithoutBackslash(m_idl.GetText(current->pidlAbs));
    if (folder.empty() || ::lstrcmpiW(folder.c_str(), shown.c_str()))
        return 0;
    // The last ID is relative to its parent, so the current folder can be asked about it once the
    // two paths match. A 1 makes OnSHCreate skip the item; one with SFGAO_FOLDER gives 0 and may
    // be inserted.
    return (CVyPidl::GetAttributes(current->pFolder, ::ILFindLastID(abs), SFGAO_FOLDER) & SFGAO_FOLDER) ? 0 : 1;
}

void CVyFileTreeView::OnSHDelete(ITEMIDLIST* abs)
{
    CVyString path = m_idl.GetText(abs);
    HTREEITEM hItem = path.IsEmpty() ? nullptr : FindChildByPath(FindParentByPath(path), path);
    if (hItem && hItem != m_hDesktop)
        DeleteItem(hItem);
}

void CVyFileTreeView::OnSHRename(ITEMIDLIST* oldAbs, ITEMIDLIST* newAbs)
{
    CVyString oldPath = m_idl.GetText(oldAbs);
    CVyString newPath = m_idl.GetText(newAbs);
    HTREEITEM hOldParent = oldPath.IsEmpty() ? nullptr : FindParentByPath(oldPath);
    HTREEITEM hNewParent = newPath.IsEmpty() ? nullptr : FindParentByPath(newPath);
    HTREEITEM hOld = hOldParent ? FindChildByPath(hOldParent, oldPath) : nullptr;
    CVyString newName = m_fileSys.GetFile(newPath);
    // A rename within one parent, such as C:\A to C:\B, rebinds the existing item and then its
    // loaded descendants. A move such as C:\A\X to C:\B\X falls through: the old item is deleted
    // and a new one inserted if the new parent's children are loaded.
    if (hOld && hOldParent == hNewParent) {
        if (SetItemIDL(hOld, static_cast<const wchar_t*>(newName))) {
            RefreshItem(hOld);
            RenewDescendants(hOld);
        }
        return;
    }
    if (hOld)
        DeleteItem(hOld);
    if (HasLoadedChildren(hNewParent) && !FindChildByPath(hNewParent, newPath))
        InsertFolder(hNewParent, static_cast<const wchar_t*>(newName));
}

// After a rename every loaded item below keeps its name but has a new path: each is bound again in
// its renewed parent, which also renews what the list holds of the folder it shows.
void CVyFileTreeView::RenewDescendants(HTREEITEM hItem)
{
    for (HTREEITEM hChild = GetChild(hItem); hChild; hChild = GetNextSib(hChild)) {
        FTITEMDATA* data = GetItemData(hChild);
        // A copy, so that the ID handed to SetItemIDL does not depend on the record being rebound.
        vyshell::OwnedPidl rel(data ? m_idl.Copy(data->pidlRel) : nullptr);
        // The parent is rebound before the recursion, because each child is bound through its
        // parent; if it fails, the branch below is left alone.
        if (rel && SetItemIDL(hChild, rel.Get())) {
            RefreshItem(hChild);
            RenewDescendants(hChild);
        }
    }
}
