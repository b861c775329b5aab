#include "filelistview.h"

#include "internal/filecommands.h"
#include "internal/filelistbook.h"
#include "internal/fileviewlink.h"

#include <string>
#include <vector>

using vyshell::NameKey;
using vyshell::RedrawOff;

LRESULT CVyFileListView::OnCutCopyClick(UINT command)
{
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        FLITEMDATA* data = GetItemData(row);
        if (!data || !vyshell::CanOperate(data->dwAttributes, vyshell::NeedFor(command), GetFullFile(row)))
            return 0;
    }
    CVyString files;
    GetAllSelectedFiles(files);
    return files.IsEmpty() ? 0 : vyshell::PutFiles(files, command, m_hWnd);
}

LRESULT CVyFileListView::OnPasteClick()
{
    // The folder's own path: a drive root keeps its backslash (C: alone is the drive's current folder).
    CVyString shown = m_idl.GetText(m_folderData.pidlAbs);
    int focused = GetFocusedItem();
    CVyString dest = (focused >= 0 && IsFolder(focused)) ? GetFullFile(focused) : shown;
    CVyString pasted;
    if (dest.IsEmpty() || !vyshell::PasteInto(m_fileSys, dest, m_hWnd, pasted))
        return 0;
    AddPastedRows(dest, pasted);
    return 1;
}

void CVyFileListView::AddPastedRows(const wchar_t* dest, const CVyString& pasted)
{
    CVyString shown = m_idl.GetText(m_folderData.pidlAbs);
    if (::lstrcmpiW(vyshell::WithoutBackslash(dest).c_str(), vyshell::WithoutBackslash(shown).c_str()))
        return;
    // Rows are looked up by their new paths: Wine may have announced them during the operation.
    std::wstring base = vyshell::WithoutBackslash(shown) + L"\\";
    for (const wchar_t* name = pasted.GetNext(nullptr); name && *name; name = pasted.GetNext(name)) {
        wchar_t path[MAX_PATH] = {};
        ::lstrcpynW(path, name, MAX_PATH);
        AddFile((base + static_cast<const wchar_t*>(m_fileSys.GetFile(path))).c_str(), 1);
    }
}

LRESULT CVyFileListView::OnDropFiles(HDROP hDrop)
{
    if (!hDrop)
        return 0;
    CVyString files = vyshell::DroppedFiles(hDrop);
    int row = RowUnder(hDrop);
    ::DragFinish(hDrop);
    CVyString dest = (row >= 0 && IsFolder(row)) ? GetFullFile(row) : m_idl.GetText(m_folderData.pidlAbs);
    DWORD effect = (::GetKeyState(VK_SHIFT) & 0x8000) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    if (files.IsEmpty() || dest.IsEmpty() || !vyshell::TransferInto(m_fileSys, files, effect, dest))
        return 0;
    AddPastedRows(dest, files);
    return 1;
}

// The row the files were dropped on, or -1.
int CVyFileListView::RowUnder(HDROP hDrop)
{
    LVHITTESTINFO hit = {};
    if (!::DragQueryPoint(hDrop, &hit.pt))
        return -1;
    int row = HitTest(&hit);
    return (row >= 0 && (hit.flags & LVHT_ONITEM)) ? row : -1;
}

LRESULT CVyFileListView::OnDeleteClick()
{
    // The paths first: rows and their records go while the shell works and announces it.
    std::vector<std::wstring> paths;
    std::wstring block;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        FLITEMDATA* data = GetItemData(row);
        CVyString path = GetFullFile(row);
        if (!data || !vyshell::CanOperate(data->dwAttributes, SFGAO_CANDELETE, path))
            return 0;
        paths.push_back(static_cast<const wchar_t*>(path));
        block += paths.back() + L'\0';
    }
    if (paths.empty() || !m_fileSys.DeleteFileW((block + L'\0').c_str(), CVyFileSys::GetDeleteFlags()))
        return 0;
    for (const std::wstring& path : paths) {
        vyshell::RemoveFromTree(*this, path.c_str());
        int row = FindFullFile(path.c_str());
        if (row >= 0)
            DeleteItem(row);
    }
    return 1;
}

LRESULT CVyFileListView::OnRefreshClick()
{
    if (!m_folderData.pFolder || !m_folderData.pidlAbs)
        return 0;
    // Rows are known again by their names: the records all go.
    std::vector<std::wstring> selected;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        selected.push_back(KeyOfRow(row));
    std::wstring focused = KeyOfRow(GetFocusedItem());
    int oldTop = static_cast<int>(SendMessageW(LVM_GETTOPINDEX, 0, 0));
    std::wstring top = KeyOfRow(oldTop);
    FillFiles();
    for (const std::wstring& key : selected) {
        int kept = RowOfKey(key);
        if (kept >= 0)
            SetItemState(kept, LVIS_SELECTED, LVIS_SELECTED);
    }
    int row = RowOfKey(focused);
    if (row >= 0)
        SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    // The row that was at the top goes back there; gone, the old top place is kept.
    int want = RowOfKey(top);
    if (want < 0)
        want = oldTop;
    RECT rc = {};
    rc.left = LVIR_BOUNDS;
    int count = GetItemCount();
    if (want > 0 && want < count && SendMessageW(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc)))
        SendMessageW(LVM_SCROLL, 0, (want - static_cast<int>(SendMessageW(LVM_GETTOPINDEX, 0, 0))) * (rc.bottom - rc.top));
    return 1;
}

LRESULT CVyFileListView::OnDblClick(WPARAM wParam, LPARAM nmhdr)
{
    return vyshell::TreeOpenRow(*this, wParam, nmhdr);
}

LRESULT CVyFileListView::OnSHNotify(WPARAM wParam, LPARAM lParam)
{
    SHNOTIFYSTRUCT items;
    LONG event = 0;
    HANDLE lock = CVyFileSys::LockNotify(wParam, lParam, &items, &event);
    if (!lock)
        return 0;
    switch (event) {
    case SHCNE_CREATE:
    case SHCNE_MKDIR:
        OnSHCreate(items.pidlItem);
        break;
    case SHCNE_DELETE:
    case SHCNE_RMDIR:
        DeleteItem(items.pidlItem);
        break;
    case SHCNE_RENAMEITEM:
    case SHCNE_RENAMEFOLDER: {
        // A rename replaces a row's list, which the worker may be reading.
        WorkerPause pause(*this);
        OnSHRename(items.pidlItem, items.pidlNewItem);
        break;
    }
    }
    CVyFileSys::UnlockNotify(lock);
    return 0;
}

void CVyFileListView::OnSHCreate(ITEMIDLIST* abs)
{
    std::wstring name = NameInFolderShown(abs);
    if (name.empty() || RowOfKey(NameKey(name.c_str())) >= 0)
        return;
    // Wine scrolls and repaints a shown list at once for each row inserted (about 20 ms with
    // 2 x 10^4 rows): the paint waits, so that a burst of notices is painted once.
    RedrawOff quiet(m_hWnd);
    AddNamed(name, 1);
}

void CVyFileListView::OnSHRename(ITEMIDLIST* oldAbs, ITEMIDLIST* newAbs)
{
    std::wstring oldName = NameInFolderShown(oldAbs);
    std::wstring newName = NameInFolderShown(newAbs);
    int row = oldName.empty() ? -1 : RowOfKey(NameKey(oldName.c_str()));
    if (row >= 0 && !newName.empty()) {
        if (SetItemIDL(row, newName.c_str()))
            RefreshItem(row, nullptr);
        return;
    }
    if (row >= 0)
        DeleteItem(row);
    // Wine reports a move between folders as a rename: the new item may have come in.
    if (!newName.empty() && RowOfKey(NameKey(newName.c_str())) < 0)
        AddNamed(newName, 1);
}
