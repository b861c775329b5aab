#include "filetreeview.h"

#include "internal/filecommands.h"
#include "internal/fileviewlink.h"
#include "internal/shellhold.h"
#include "internal/viewrecords.h"
#include "../controls/internal/viewmenu.h"

#include <string>
#include <vector>

#include <string.h>

namespace {

// Folders alone: the tree shows no files, and reading a folder of many files to drop each one froze
// the window.
const DWORD kEnumFlags = SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN;
const wchar_t kSelectMessage[] = L"vy_filetree_select";
const int kShareOverlay = 1;
const size_t kItemsPerStopCheck = 16;

const NMTREEVIEWW* TreeNote(LPARAM nmhdr)
{
    return reinterpret_cast<const NMTREEVIEWW*>(nmhdr);
}

// Capture and the wait cursor for as long as a folder is read.
class WaitCursor {
public:
    explicit WaitCursor(HWND hMain)
    {
        if (hMain)
            ::SetCapture(hMain);
        ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
    }
    ~WaitCursor()
    {
        ::ReleaseCapture();
        ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}

void FTITEMDATA::Clear()
{
    pFolder = nullptr;
    pidlAbs = nullptr;
    pidlRel = nullptr;
    dwAttributes = 0;
}

CVyFileTreeView::CVyFileTreeView()
    : m_hCurFolder(nullptr), m_pFileListView(nullptr), m_hDesktop(nullptr), m_pMalloc(nullptr), m_nSelectTicket(0),
      m_uSelectMsg(::RegisterWindowMessageW(kSelectMessage))
{
    m_pMalloc = m_idl.m_pMalloc;
}

CVyFileTreeView::~CVyFileTreeView()
{
    // The list that follows this tree must not reach it once it is gone.
    vyshell::UnlinkList(*this);
    EndAsyncSelect();
    m_fileSys.SHChangeNotifyDeregister();
}

void CVyFileTreeView::Build()
{
    CVyTreeView::Build();
    m_il.DestroyIL();
    m_il.GetSaveSysSmall();
    SetImageList();
    vyshell::AddRefreshCommand(m_Menu);
    InsertDesktop();
    m_fileSys.SHChangeNotifyRegister(m_hWnd, SHCNE_ALLEVENTS);
}

LRESULT CVyFileTreeView::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == m_uSelectMsg && m_uSelectMsg) {
        // Only the answer to the request still standing: anything since has changed the ticket.
        if (static_cast<LONG>(wParam) == m_nSelectTicket && lParam)
            Select(reinterpret_cast<HTREEITEM>(lParam));
        return 0;
    }
    if (msg == WM_NOTIFY && lParam) {
        const NMHDR* note = reinterpret_cast<const NMHDR*>(lParam);
        if (note->hwndFrom == m_hWnd && note->code == TVN_ITEMEXPANDINGW)
            return OnItemExpanding(wParam, lParam);
        if (note->hwndFrom == m_hWnd && note->code == TVN_GETDISPINFOW)
            return OnGetDispInfo(lParam);
        if (note->hwndFrom == m_hWnd && note->code == TVN_SELCHANGEDW)
            return OnSelChanged(wParam, lParam);
        if (note->code == static_cast<UINT>(NM_DBLCLK))
            return OnDblClick(wParam, lParam);
        if (note->hwndFrom == m_hWnd && note->code == static_cast<UINT>(NM_RCLICK))
            return vyview::RClickAnswer(*this, OnRClick(wParam, lParam));
    } else if (msg == WM_COMMAND) {
        EndAsyncSelect();
        switch (LOWORD(wParam)) {
        case vyshell::kCmdCopy:
        case vyshell::kCmdCut:
            return OnCutCopyClick(LOWORD(wParam));
        case vyshell::kCmdPaste:
            return OnPasteClick();
        case vyshell::kCmdDelete:
            return OnDeleteClick();
        case vyshell::kCmdRefresh:
            return OnRefreshClick();
        }
    } else if (msg == WM_VY_SHNOTIFY) {
        OnSHNotify(wParam, lParam);
        return 0;
    } else if (msg == WM_DESTROY) {
        EndAsyncSelect();
        m_fileSys.SHChangeNotifyDeregister();
        DeleteItem(m_hDesktop);
        m_hDesktop = nullptr;
        m_hCurFolder = nullptr;
    }
    return CVyTreeView::WndProc(msg, wParam, lParam);
}

int CVyFileTreeView::DeleteItem(HTREEITEM hItem)
{
    if (!hItem)
        return 0;
    // A background selection may be reading these records, or hold this item to select.
    EndAsyncSelect();
    // Records first, depth first, so that no removed item's record is ever read again.
    for (HTREEITEM hChild = GetChild(hItem); hChild; hChild = GetChild(hItem)) {
        if (GetChild(hChild)) {
            DeleteItem(hChild);
            continue;
        }
        FreeItemData(hChild);
        CVyTreeView::DeleteItem(hChild);
    }
    if (hItem == m_hCurFolder)
        m_hCurFolder = nullptr;
    vyshell::ForgetListItem(*this, hItem);
    if (hItem == m_hDesktop)
        m_hDesktop = nullptr;
    FreeItemData(hItem);
    return CVyTreeView::DeleteItem(hItem);
}

int CVyFileTreeView::DeleteItem(HTREEITEM hParent, const ITEMIDLIST* rel)
{
    HTREEITEM hChild = FindChild(hParent, rel, 1);
    return hChild ? DeleteItem(hChild) : 0;
}

int CVyFileTreeView::CompareProc(LPARAM data1, LPARAM data2, LPARAM sortParam)
{
    const TV_SORT_PARAM* sort = reinterpret_cast<const TV_SORT_PARAM*>(sortParam);
    FTITEMDATA* parent = sort ? GetItemData(sort->hParentItem) : nullptr;
    FTITEMDATA* a = reinterpret_cast<FTITEMDATA*>(data1);
    FTITEMDATA* b = reinterpret_cast<FTITEMDATA*>(data2);
    if (!parent || !a || !b)
        return 0;
    return CVyPidl::CompareIDs(parent->pFolder, a->pidlRel, b->pidlRel);
}

HTREEITEM CVyFileTreeView::InsertDesktop()
{
    vyshell::OwnedPidl desktop(m_idl.GetSpecialFolder(m_hMain, CSIDL_DESKTOP));
    if (!desktop)
        return nullptr;
    m_hDesktop = InsertFolder(TVI_ROOT, nullptr, nullptr, desktop.Get());
    return m_hDesktop;
}

HTREEITEM CVyFileTreeView::InsertFolder(HTREEITEM hParent, const ITEMIDLIST* parentAbs,
                                        IShellFolder* parentFolder, const ITEMIDLIST* rel)
{
    if (!rel || !m_pMalloc)
        return nullptr;
    vyshell::FolderRef desktop;
    if (!parentFolder && FAILED(::SHGetDesktopFolder(desktop.Out())))
        return nullptr;
    IShellFolder* folder = parentFolder ? parentFolder : desktop.Get();
    // The desktop item is the empty list: it has no attributes of its own to ask for.
    DWORD attributes = m_idl.GetCount(rel) ? CVyPidl::GetAttributes(folder, rel, VY_FT_ATTRIBUTES)
                                           : (SFGAO_FOLDER | SFGAO_HASSUBFOLDER);
    // Files are never inserted: asked for a name and bound, each cost more than the asking.
    if (!(attributes & SFGAO_FOLDER))
        return nullptr;
    CVyString name = m_idl.GetFriendlyName(folder, rel, SHGDN_NORMAL);
    vyshell::FolderRef own(desktop.Release());
    if (!own && FAILED(folder->BindToObject(rel, nullptr, IID_IShellFolder, own.OutVoid())))
        own.Reset();
    vyshell::OwnedTreeRecord data(!name.IsEmpty() && own ? vyshell::NewRecord<FTITEMDATA>() : nullptr);
    if (!data)
        return nullptr;
    data->pFolder = own.Release();
    data->dwAttributes = attributes;
    data->pidlAbs = m_idl.Concat(parentAbs, rel);
    data->pidlRel = m_idl.CopyItemID(rel);

    TVINSERTSTRUCTW insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    TVITEMW& item = insert.item;
    item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE;
    if (attributes & SFGAO_HASSUBFOLDER) {
        item.mask |= TVIF_CHILDREN;
        item.cChildren = 1;
    }
    if (attributes & SFGAO_SHARE) {
        item.mask |= TVIF_STATE;
        item.state = INDEXTOOVERLAYMASK(kShareOverlay);
        item.stateMask = TVIS_OVERLAYMASK;
    }
    item.pszText = name.GetBuffer();
    item.lParam = reinterpret_cast<LPARAM>(data.get());
    // Asked when the item is first drawn: Wine takes about 100 ms for the icons of a folder inside
    // a folder of many files, which would hold up reading the folder.
    item.iImage = I_IMAGECALLBACK;
    item.iSelectedImage = I_IMAGECALLBACK;
    HTREEITEM hItem = InsertItem(&insert);
    // Inserted, the record is the item's.
    if (hItem)
        data.release();
    return hItem;
}

HTREEITEM CVyFileTreeView::InsertFolder(HTREEITEM hParent, const ITEMIDLIST* rel)
{
    FTITEMDATA* parent = GetItemData(hParent);
    if (!parent)
        return nullptr;
    return InsertFolder(hParent, parent->pidlAbs, parent->pFolder, rel);
}

HTREEITEM CVyFileTreeView::InsertFolder(HTREEITEM hParent, const wchar_t* name)
{
    FTITEMDATA* parent = GetItemData(hParent);
    if (!parent)
        return nullptr;
    vyshell::OwnedPidl rel(m_idl.GetIDL(name, parent->pFolder));
    return rel ? InsertFolder(hParent, rel.Get()) : nullptr;
}

int CVyFileTreeView::PloughAndInsertChildren(HTREEITEM hItem, const ITEMIDLIST* abs, IShellFolder* folder)
{
    if (!hItem || GetChild(hItem))
        return 0;
    if (!folder)
        return 1;
    WaitCursor wait(m_hMain);
    vyshell::PidlList folders;
    if (!EnumFolders(abs, folder, folders.Items()))
        return 0;
    // Inserted only once the whole folder is read: a background selection stopped halfway leaves
    // the item unread, not with some of its children.
    int inserted = 0;
    for (ITEMIDLIST* rel : folders.Items())
        if (InsertFolder(hItem, abs, folder, rel))
            ++inserted;
    if (!inserted) {
        TVITEMW item = {};
        item.mask = TVIF_CHILDREN;
        item.hItem = hItem;
        item.cChildren = 0;
        SetItem(&item);
    }
    SortChildrenCB(hItem);
    return 1;
}

int CVyFileTreeView::PloughAndInsertChildren(HTREEITEM hItem)
{
    FTITEMDATA* data = GetItemData(hItem);
    if (!data)
        return 0;
    return PloughAndInsertChildren(hItem, data->pidlAbs, data->pFolder);
}

// The folders among a folder's items, for the caller to free; 0 when a background selection was
// asked to stop meanwhile (what was gathered is then of no use).
int CVyFileTreeView::EnumFolders(const ITEMIDLIST* abs, IShellFolder* folder, std::vector<ITEMIDLIST*>& folders)
{
    // On the background selection's thread a file-system folder is read entry by entry, so that a
    // stop request is seen within a few entries: the shell reads the whole folder before it answers.
    // Not the desktop: its folder on disk holds only some of what it shows.
    CVyString path = (m_thread.IsMe() && m_idl.GetCount(abs)) ? m_idl.GetText(abs) : CVyString();
    return path.IsEmpty() ? EnumShellFolders(folder, folders) : ScanFolders(path, folder, folders);
}

int CVyFileTreeView::EnumShellFolders(IShellFolder* folder, std::vector<ITEMIDLIST*>& folders)
{
    vyshell::ComRef<IEnumIDList> items;
    if (FAILED(folder->EnumObjects(m_hMain, kEnumFlags, items.Out())) || !items)
        return 1;
    ITEMIDLIST* rel = nullptr;
    ULONG fetched = 0;
    int stopped = 0;
    for (size_t n = 0; !stopped && items->Next(1, &rel, &fetched) == S_OK && fetched; ++n) {
        vyshell::OwnedPidl item(rel);
        // Under Wine each stop check is a trip to its server: a few items go between them.
        stopped = (n % kItemsPerStopCheck == 0) && IsStopping();
        if (!stopped && (CVyPidl::GetAttributes(folder, rel, SFGAO_FOLDER) & SFGAO_FOLDER))
            folders.push_back(item.Release());
    }
    return !stopped;
}

int CVyFileTreeView::ScanFolders(const wchar_t* path, IShellFolder* folder, std::vector<ITEMIDLIST*>& folders)
{
    std::wstring pattern(path);
    if (!pattern.empty() && pattern.back() != L'\\')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW entry;
    HANDLE hFind =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchLimitToDirectories, nullptr, 0);
    if (hFind == INVALID_HANDLE_VALUE)
        return 1;
    int stopped = 0;
    for (size_t n = 0; !stopped; ++n) {
        stopped = (n % kItemsPerStopCheck == 0) && IsStopping();
        bool dots = !wcscmp(entry.cFileName, L".") || !wcscmp(entry.cFileName, L"..");
        ITEMIDLIST* rel = (!stopped && !dots && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                              ? m_idl.GetIDL(entry.cFileName, folder)
                              : nullptr;
        if (rel)
            folders.push_back(rel);
        if (!::FindNextFileW(hFind, &entry))
            break;
    }
    ::FindClose(hFind);
    return !stopped;
}

void CVyFileTreeView::GetNormalAndSelectedIcons(const ITEMIDLIST* abs, TVITEMW* pItem)
{
    if (!pItem)
        return;
    const UINT kFlags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
    pItem->iImage = static_cast<int>(m_idl.GetIcon(abs, nullptr, kFlags));
    pItem->iSelectedImage = static_cast<int>(m_idl.GetIcon(abs, nullptr, kFlags | SHGFI_OPENICON));
}

LRESULT CVyFileTreeView::OnItemExpanding(WPARAM, LPARAM nmhdr)
{
    EndAsyncSelect();
    HTREEITEM hItem = TreeNote(nmhdr)->itemNew.hItem;
    if (!GetChild(hItem))
        PloughAndInsertChildren(hItem);
    return 0;
}

// The icons of an item, asked of its parent folder and kept by the control from then on.
LRESULT CVyFileTreeView::OnGetDispInfo(LPARAM nmhdr)
{
    TVITEMW& item = reinterpret_cast<NMTVDISPINFOW*>(nmhdr)->item;
    FTITEMDATA* data = GetItemData(item.hItem);
    if (!data || !(item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)))
        return 0;
    FTITEMDATA* parent = GetItemData(GetParent(item.hItem));
    TVITEMW icons = {};
    icons.iImage = parent ? ::SHMapPIDLToSystemImageListIndex(parent->pFolder, data->pidlRel, &icons.iSelectedImage)
                          : -1;
    if (icons.iImage < 0)
        GetNormalAndSelectedIcons(data->pidlAbs, &icons);
    item.iImage = icons.iImage;
    item.iSelectedImage = icons.iSelectedImage;
    item.mask |= TVIF_DI_SETITEM;
    return 0;
}

HTREEITEM CVyFileTreeView::FindChild(HTREEITEM hParent, const ITEMIDLIST* rel, int noPlough)
{
    FTITEMDATA* parent = GetItemData(hParent);
    if (!parent || !rel)
        return nullptr;
    if (!noPlough)
        PloughAndInsertChildren(hParent);
    for (HTREEITEM hChild = GetChild(hParent); hChild; hChild = GetNextSib(hChild)) {
        FTITEMDATA* child = GetItemData(hChild);
        int failed = 0;
        if (child && CVyPidl::CompareIDs(parent->pFolder, child->pidlRel, rel, &failed) == 0 && !failed)
            return hChild;
    }
    return nullptr;
}

HTREEITEM CVyFileTreeView::FindChild(HTREEITEM hParent, const wchar_t* name, int noPlough)
{
    FTITEMDATA* parent = GetItemData(hParent);
    vyshell::OwnedPidl rel(parent ? m_idl.GetIDL(name, parent->pFolder) : nullptr);
    return rel ? FindChild(hParent, rel.Get(), noPlough) : nullptr;
}

HTREEITEM CVyFileTreeView::FindFolder(HTREEITEM hStart, const ITEMIDLIST* list, int noPlough)
{
    HTREEITEM hItem = (hStart == TVI_ROOT) ? GetRoot() : hStart;
    for (const ITEMIDLIST* level = list; hItem && level && m_idl.GetCount(level) && !IsStopping();
         level = m_idl.GetNext(level)) {
        vyshell::OwnedPidl rel(m_idl.CopyItemID(level));
        hItem = FindChild(hItem, rel.Get(), noPlough);
    }
    return hItem;
}

HTREEITEM CVyFileTreeView::GetMyComputer()
{
    vyshell::OwnedPidl computer(m_idl.GetSpecialFolder(m_hMain, CSIDL_DRIVES));
    return computer ? FindChild(m_hDesktop, computer.Get(), 0) : nullptr;
}

int CVyFileTreeView::IsAftchildOfDesktop(HTREEITEM hItem)
{
    return IsAftchild(m_hDesktop, hItem);
}

FTITEMDATA* CVyFileTreeView::GetItemData(HTREEITEM hItem)
{
    return hItem ? reinterpret_cast<FTITEMDATA*>(GetItemParam(hItem)) : nullptr;
}

int CVyFileTreeView::SetItemData(HTREEITEM hItem, FTITEMDATA* data)
{
    return SetItemParam(hItem, reinterpret_cast<LPARAM>(data));
}

IShellFolder* CVyFileTreeView::GetSHFolder(HTREEITEM hItem)
{
    if (!hItem) {
        IShellFolder* desktop = nullptr;
        return SUCCEEDED(::SHGetDesktopFolder(&desktop)) ? desktop : nullptr;
    }
    FTITEMDATA* data = GetItemData(hItem);
    return data ? data->pFolder : nullptr;
}

IShellFolder* CVyFileTreeView::GetParentSHFolder(HTREEITEM hItem)
{
    return GetSHFolder(GetParent(hItem));
}

CVyString CVyFileTreeView::GetFullFile(HTREEITEM hItem)
{
    FTITEMDATA* data = GetItemData(hItem);
    if (!data)
        return CVyString();
    // The parent's folder object, or for the desktop item its own path.
    FTITEMDATA* parent = GetItemData(GetParent(hItem));
    if (!parent)
        return m_idl.GetFullFile(data->pidlAbs, nullptr);
    return m_idl.GetFullFile(parent->pFolder, data->pidlRel);
}

CVyString CVyFileTreeView::GetPreFolder(HTREEITEM hItem)
{
    return GetFullFile(GetParent(hItem));
}

int CVyFileTreeView::CanCopy(HTREEITEM hItem)
{
    return vyshell::HasAttributes(GetItemData(hItem), SFGAO_CANCOPY);
}

int CVyFileTreeView::CanMove(HTREEITEM hItem)
{
    return vyshell::HasAttributes(GetItemData(hItem), SFGAO_CANMOVE);
}

int CVyFileTreeView::CanRename(HTREEITEM hItem)
{
    return vyshell::HasAttributes(GetItemData(hItem), SFGAO_CANRENAME);
}

int CVyFileTreeView::CanDelete(HTREEITEM hItem)
{
    return vyshell::HasAttributes(GetItemData(hItem), SFGAO_CANDELETE);
}

int CVyFileTreeView::SetItemIDL(HTREEITEM hItem, const ITEMIDLIST* rel)
{
    FTITEMDATA* data = GetItemData(hItem);
    FTITEMDATA* parent = GetItemData(GetParent(hItem));
    if (!data || !parent || !rel)
        return 0;
    vyshell::FolderRef folder;
    if (FAILED(parent->pFolder->BindToObject(rel, nullptr, IID_IShellFolder, folder.OutVoid())))
        return 0;
    vyshell::OwnedPidl abs(m_idl.Concat(parent->pidlAbs, rel));
    vyshell::OwnedPidl first(m_idl.CopyItemID(rel));
    if (!abs || !first)
        return 0;
    // What the item was goes when this returns.
    vyshell::OwnedPidl oldAbs(data->pidlAbs);
    vyshell::OwnedPidl oldRel(data->pidlRel);
    vyshell::FolderRef oldFolder(data->pFolder);
    data->pidlAbs = abs.Release();
    data->pidlRel = first.Release();
    data->pFolder = folder.Release();
    return 1;
}

int CVyFileTreeView::SetItemIDL(HTREEITEM hItem, const wchar_t* name)
{
    FTITEMDATA* parent = GetItemData(GetParent(hItem));
    vyshell::OwnedPidl rel(parent ? m_idl.GetIDL(name, parent->pFolder) : nullptr);
    return rel ? SetItemIDL(hItem, rel.Get()) : 0;
}

void CVyFileTreeView::RefreshItem(HTREEITEM hItem)
{
    FTITEMDATA* data = GetItemData(hItem);
    FTITEMDATA* parent = GetItemData(GetParent(hItem));
    if (!data || !parent)
        return;
    CVyString name = m_idl.GetFriendlyName(parent->pFolder, data->pidlRel, SHGDN_NORMAL);
    SetItemText(hItem, name);
    if (hItem == m_hCurFolder)
        vyshell::ShowInList(*this, hItem, data);
}

void CVyFileTreeView::FreeItemData(HTREEITEM hItem)
{
    FTITEMDATA* data = GetItemData(hItem);
    if (!data)
        return;
    SetItemData(hItem, nullptr);
    // The folder object holds a reference of its own: without its release every item leaked it.
    vyshell::OwnedTreeRecord gone(data);
}

int CVyFileTreeView::HasLoadedChildren(HTREEITEM hItem)
{
    return (hItem && (GetChild(hItem) || hItem == m_hCurFolder)) ? 1 : 0;
}

// Notifications name items by lists that Wine builds from paths, which need not match the tree's
// own item by item: items are found again by their paths.
HTREEITEM CVyFileTreeView::FindFolderByPath(const wchar_t* path)
{
    vyshell::OwnedPidl list(m_idl.GetIDL(path, nullptr));
    return list ? FindFolder(TVI_ROOT, list.Get(), 1) : nullptr;
}

HTREEITEM CVyFileTreeView::FindChildByPath(HTREEITEM hParent, const wchar_t* path)
{
    for (HTREEITEM hChild = GetChild(hParent); hChild; hChild = GetNextSib(hChild))
        if (GetFullFile(hChild).CompareNoCase(path))
            return hChild;
    return nullptr;
}

HTREEITEM CVyFileTreeView::FindParentByPath(const wchar_t* path)
{
    CVyString parent = m_fileSys.GetFolder(path);
    // C:\dir names its parent C:\, whose backslash stays: C: alone is the drive's current folder.
    int length = parent.GetLength();
    if (length > 3 && parent.GetAt(length - 1) == L'\\')
        parent.SetAt(length - 1, 0);
    return parent.IsEmpty() ? nullptr : FindFolderByPath(parent);
}
