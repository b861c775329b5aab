#include "filetreeview.h"

#include "filecommands.h"
#include "filelistview.h"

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
        ::SetCursor(::LoadCursorW(NULL, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
    }
    ~WaitCursor()
    {
        ::ReleaseCapture();
        ::SetCursor(::LoadCursorW(NULL, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}

void FTITEMDATA::Clear()
{
    pFolder = NULL;
    pidlAbs = NULL;
    pidlRel = NULL;
    dwAttributes = 0;
}

CVyFileTreeView::CVyFileTreeView()
    : m_hCurFolder(NULL), m_pFileListView(NULL), m_hDesktop(NULL), m_pMalloc(NULL), m_nSelectTicket(0),
      m_uSelectMsg(::RegisterWindowMessageW(kSelectMessage))
{
    m_pMalloc = m_idl.m_pMalloc;
}

CVyFileTreeView::~CVyFileTreeView()
{
    // The list that follows this tree must not reach it once it is gone.
    if (m_pFileListView && m_pFileListView->m_pFileTreeView == this)
        m_pFileListView->m_pFileTreeView = NULL;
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
            return OnRClick(wParam, lParam);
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
        m_hDesktop = NULL;
        m_hCurFolder = NULL;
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
        m_hCurFolder = NULL;
    if (m_pFileListView && m_pFileListView->m_hFolderItem == hItem)
        m_pFileListView->m_hFolderItem = NULL;
    if (hItem == m_hDesktop)
        m_hDesktop = NULL;
    FreeItemData(hItem);
    return CVyTreeView::DeleteItem(hItem);
}

int CVyFileTreeView::CompareProc(LPARAM data1, LPARAM data2, LPARAM sortParam)
{
    const TV_SORT_PARAM* sort = reinterpret_cast<const TV_SORT_PARAM*>(sortParam);
    FTITEMDATA* parent = sort ? GetItemData(sort->hParentItem) : NULL;
    FTITEMDATA* a = reinterpret_cast<FTITEMDATA*>(data1);
    FTITEMDATA* b = reinterpret_cast<FTITEMDATA*>(data2);
    if (!parent || !a || !b)
        return 0;
    return CVyPidl::CompareIDs(parent->pFolder, a->pidlRel, b->pidlRel);
}

LRESULT CVyFileTreeView::OnSHMediaInserted(WPARAM pidls, LPARAM)
{
    if (RefreshDriveShown(pidls)) {
        m_pFileListView->FillFiles();
        m_pFileListView->AsyncMarkFiles();
    }
    return 0;
}

LRESULT CVyFileTreeView::OnSHMediaRemoved(WPARAM pidls, LPARAM)
{
    if (RefreshDriveShown(pidls)) {
        m_pFileListView->EndWorker();
        m_pFileListView->FreeAllParams();
        m_pFileListView->DeleteAllItems();
    }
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
    return (m_pFileListView && m_pFileListView->m_hFolderItem == hDrive) ? 1 : 0;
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
    path = (items && items->pidlItem) ? m_fileSys.GetDisk(m_idl.GetText(items->pidlItem)) : CVyString();
    HTREEITEM hComputer = path.IsEmpty() ? NULL : GetMyComputer();
    return hComputer ? FindChildByPath(hComputer, path) : NULL;
}

HTREEITEM CVyFileTreeView::InsertDesktop()
{
    ITEMIDLIST* desktop = m_idl.GetSpecialFolder(m_hMain, CSIDL_DESKTOP);
    if (!desktop)
        return NULL;
    m_hDesktop = InsertFolder(TVI_ROOT, NULL, NULL, desktop);
    m_idl.Delete(desktop);
    return m_hDesktop;
}

HTREEITEM CVyFileTreeView::InsertFolder(HTREEITEM hParent, const ITEMIDLIST* parentAbs,
                                        IShellFolder* parentFolder, const ITEMIDLIST* rel)
{
    if (!rel || !m_pMalloc)
        return NULL;
    IShellFolder* desktop = NULL;
    if (!parentFolder && FAILED(::SHGetDesktopFolder(&desktop)))
        return NULL;
    IShellFolder* folder = parentFolder ? parentFolder : desktop;
    // The desktop item is the empty list: it has no attributes of its own to ask for.
    DWORD attributes = m_idl.GetCount(rel) ? CVyPidl::GetAttributes(folder, rel, VY_FT_ATTRIBUTES)
                                           : (SFGAO_FOLDER | SFGAO_HASSUBFOLDER);
    // Files are never inserted: asked for a name and bound, each cost more than the asking.
    if (!(attributes & SFGAO_FOLDER)) {
        if (desktop)
            desktop->Release();
        return NULL;
    }
    CVyString name = m_idl.GetFriendlyName(folder, rel, SHGDN_NORMAL);
    IShellFolder* own = desktop;
    if (!own && FAILED(folder->BindToObject(rel, NULL, IID_IShellFolder, reinterpret_cast<void**>(&own))))
        own = NULL;
    FTITEMDATA* data = (attributes & SFGAO_FOLDER) && !name.IsEmpty() && own
                           ? static_cast<FTITEMDATA*>(m_pMalloc->Alloc(sizeof(FTITEMDATA)))
                           : NULL;
    if (!data) {
        if (own)
            own->Release();
        return NULL;
    }
    data->Clear();
    data->pFolder = own;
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
    item.lParam = reinterpret_cast<LPARAM>(data);
    // Asked when the item is first drawn: Wine takes about 100 ms for the icons of a folder inside
    // a folder of many files, which would hold up reading the folder.
    item.iImage = I_IMAGECALLBACK;
    item.iSelectedImage = I_IMAGECALLBACK;
    HTREEITEM hItem = InsertItem(&insert);
    if (!hItem) {
        data->pFolder->Release();
        m_idl.Delete(data->pidlAbs);
        m_idl.Delete(data->pidlRel);
        m_pMalloc->Free(data);
    }
    return hItem;
}

HTREEITEM CVyFileTreeView::InsertFolder(HTREEITEM hParent, const ITEMIDLIST* rel)
{
    FTITEMDATA* parent = GetItemData(hParent);
    if (!parent)
        return NULL;
    return InsertFolder(hParent, parent->pidlAbs, parent->pFolder, rel);
}

HTREEITEM CVyFileTreeView::InsertFolder(HTREEITEM hParent, const wchar_t* name)
{
    FTITEMDATA* parent = GetItemData(hParent);
    if (!parent)
        return NULL;
    ITEMIDLIST* rel = m_idl.GetIDL(name, parent->pFolder);
    HTREEITEM hItem = rel ? InsertFolder(hParent, rel) : NULL;
    m_idl.Delete(rel);
    return hItem;
}

int CVyFileTreeView::PloughAndInsertChildren(HTREEITEM hItem, const ITEMIDLIST* abs, IShellFolder* folder)
{
    if (!hItem || GetChild(hItem))
        return 0;
    if (!folder)
        return 1;
    WaitCursor wait(m_hMain);
    std::vector<ITEMIDLIST*> folders;
    if (!EnumFolders(abs, folder, folders))
        return 0;
    // Inserted only once the whole folder is read: a background selection stopped halfway leaves
    // the item unread, not with some of its children.
    int inserted = 0;
    for (ITEMIDLIST* rel : folders) {
        if (InsertFolder(hItem, abs, folder, rel))
            ++inserted;
        m_idl.Delete(rel);
    }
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

// The folders among a folder's items; 0 when a background selection was asked to stop meanwhile.
int CVyFileTreeView::EnumFolders(const ITEMIDLIST* abs, IShellFolder* folder, std::vector<ITEMIDLIST*>& folders)
{
    // On the background selection's thread a file-system folder is read entry by entry, so that a
    // stop request is seen within a few entries: the shell reads the whole folder before it answers.
    // Not the desktop: its folder on disk holds only some of what it shows.
    CVyString path = (m_thread.IsMe() && m_idl.GetCount(abs)) ? m_idl.GetText(abs) : CVyString();
    if (path.IsEmpty() ? EnumShellFolders(folder, folders) : ScanFolders(path, folder, folders))
        return 1;
    for (ITEMIDLIST* kept : folders)
        m_idl.Delete(kept);
    folders.clear();
    return 0;
}

int CVyFileTreeView::EnumShellFolders(IShellFolder* folder, std::vector<ITEMIDLIST*>& folders)
{
    IEnumIDList* items = NULL;
    if (FAILED(folder->EnumObjects(m_hMain, kEnumFlags, &items)) || !items)
        return 1;
    ITEMIDLIST* rel = NULL;
    ULONG fetched = 0;
    int stopped = 0;
    for (size_t n = 0; !stopped && items->Next(1, &rel, &fetched) == S_OK && fetched; ++n) {
        // Under Wine each stop check is a trip to its server: a few items go between them.
        stopped = (n % kItemsPerStopCheck == 0) && IsStopping();
        if (!stopped && (CVyPidl::GetAttributes(folder, rel, SFGAO_FOLDER) & SFGAO_FOLDER))
            folders.push_back(rel);
        else
            m_idl.Delete(rel);
    }
    items->Release();
    return !stopped;
}

int CVyFileTreeView::ScanFolders(const wchar_t* path, IShellFolder* folder, std::vector<ITEMIDLIST*>& folders)
{
    std::wstring pattern(path);
    if (!pattern.empty() && pattern.back() != L'\\')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW entry;
    HANDLE hFind = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchLimitToDirectories,
                                      NULL, 0);
    if (hFind == INVALID_HANDLE_VALUE)
        return 1;
    int stopped = 0;
    for (size_t n = 0; !stopped; ++n) {
        stopped = (n % kItemsPerStopCheck == 0) && IsStopping();
        bool dots = !wcscmp(entry.cFileName, L".") || !wcscmp(entry.cFileName, L"..");
        ITEMIDLIST* rel = (!stopped && !dots && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                              ? m_idl.GetIDL(entry.cFileName, folder)
                              : NULL;
        if (rel)
            folders.push_back(rel);
        if (!::FindNextFileW(hFind, &entry))
            break;
    }
    ::FindClose(hFind);
    return !stopped;
}

int CVyFileTreeView::PloughAndInsertChildren(HTREEITEM hItem)
{
    FTITEMDATA* data = GetItemData(hItem);
    if (!data)
        return 0;
    return PloughAndInsertChildren(hItem, data->pidlAbs, data->pFolder);
}

void CVyFileTreeView::GetNormalAndSelectedIcons(const ITEMIDLIST* abs, TVITEMW* pItem)
{
    if (!pItem)
        return;
    const UINT kFlags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
    pItem->iImage = static_cast<int>(m_idl.GetIcon(abs, NULL, kFlags));
    pItem->iSelectedImage = static_cast<int>(m_idl.GetIcon(abs, NULL, kFlags | SHGFI_OPENICON));
}

HTREEITEM CVyFileTreeView::FindChild(HTREEITEM hParent, const ITEMIDLIST* rel, int noPlough)
{
    FTITEMDATA* parent = GetItemData(hParent);
    if (!parent || !rel)
        return NULL;
    if (!noPlough)
        PloughAndInsertChildren(hParent);
    for (HTREEITEM hChild = GetChild(hParent); hChild; hChild = GetNextSib(hChild)) {
        FTITEMDATA* child = GetItemData(hChild);
        int failed = 0;
        if (child && CVyPidl::CompareIDs(parent->pFolder, child->pidlRel, rel, &failed) == 0 && !failed)
            return hChild;
    }
    return NULL;
}

HTREEITEM CVyFileTreeView::FindChild(HTREEITEM hParent, const wchar_t* name, int noPlough)
{
    FTITEMDATA* parent = GetItemData(hParent);
    ITEMIDLIST* rel = parent ? m_idl.GetIDL(name, parent->pFolder) : NULL;
    HTREEITEM hChild = rel ? FindChild(hParent, rel, noPlough) : NULL;
    m_idl.Delete(rel);
    return hChild;
}

HTREEITEM CVyFileTreeView::FindFolder(HTREEITEM hStart, const ITEMIDLIST* list, int noPlough)
{
    HTREEITEM hItem = (hStart == TVI_ROOT) ? GetRoot() : hStart;
    for (const ITEMIDLIST* level = list; hItem && level && m_idl.GetCount(level) && !IsStopping();
         level = m_idl.GetNext(level)) {
        ITEMIDLIST* rel = m_idl.CopyItemID(level);
        hItem = FindChild(hItem, rel, noPlough);
        m_idl.Delete(rel);
    }
    return hItem;
}

HTREEITEM CVyFileTreeView::GetMyComputer()
{
    ITEMIDLIST* computer = m_idl.GetSpecialFolder(m_hMain, CSIDL_DRIVES);
    HTREEITEM hItem = computer ? FindChild(m_hDesktop, computer, 0) : NULL;
    m_idl.Delete(computer);
    return hItem;
}

int CVyFileTreeView::SelectFolder(const wchar_t* path)
{
    EndAsyncSelect();
    HTREEITEM hItem = FindForSelect(path);
    return hItem ? Select(hItem) : 0;
}

HTREEITEM CVyFileTreeView::FindForSelect(const wchar_t* path)
{
    ITEMIDLIST* list = m_idl.GetIDL(path, NULL);
    if (!list)
        return NULL;
    HTREEITEM hItem = FindFolder(TVI_ROOT, list, 0);
    m_idl.Delete(list);
    return hItem;
}

void CVyFileTreeView::AsyncSelectFolder(const wchar_t* path)
{
    EndAsyncSelect();
    if (!path || !m_hWnd)
        return;
    // One request of its own for each run: nothing is shared with another view's worker.
    FT_SELECT_FOLDER_PARAM* param = new FT_SELECT_FOLDER_PARAM;
    param->pTreeView = this;
    param->strFolder = path;
    if (!m_thread.Create(SelectFolderBus, param))
        delete param;
}

DWORD WINAPI CVyFileTreeView::SelectFolderBus(void* param)
{
    FT_SELECT_FOLDER_PARAM* request = static_cast<FT_SELECT_FOLDER_PARAM*>(param);
    CVyFileTreeView* view = request->pTreeView;
    LONG ticket = view->m_nSelectTicket;
    HRESULT com = ::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    HTREEITEM hItem = view->FindForSelect(request->strFolder);
    if (SUCCEEDED(com))
        ::CoUninitialize();
    delete request;
    // The selection itself is posted: done here it would run this window's handlers, which end
    // this very thread, while the thread waits for them.
    if (hItem && !view->IsStopping())
        ::PostMessageW(view->m_hWnd, view->m_uSelectMsg, static_cast<WPARAM>(ticket),
                       reinterpret_cast<LPARAM>(hItem));
    return hItem ? 1 : 0;
}

void CVyFileTreeView::EndAsyncSelect()
{
    if (m_thread.IsMe())
        return;
    ::InterlockedIncrement(&m_nSelectTicket);
    vyshell::EndWorker(m_thread);
}

int CVyFileTreeView::IsStopping()
{
    return (m_thread.IsMe() && m_thread.IsStopRequested()) ? 1 : 0;
}

int CVyFileTreeView::IsAftchildOfDesktop(HTREEITEM hItem)
{
    return IsAftchild(m_hDesktop, hItem);
}

FTITEMDATA* CVyFileTreeView::GetItemData(HTREEITEM hItem)
{
    return hItem ? reinterpret_cast<FTITEMDATA*>(GetItemParam(hItem)) : NULL;
}

int CVyFileTreeView::SetItemData(HTREEITEM hItem, FTITEMDATA* data)
{
    return SetItemParam(hItem, reinterpret_cast<LPARAM>(data));
}

IShellFolder* CVyFileTreeView::GetSHFolder(HTREEITEM hItem)
{
    if (!hItem) {
        IShellFolder* desktop = NULL;
        return SUCCEEDED(::SHGetDesktopFolder(&desktop)) ? desktop : NULL;
    }
    FTITEMDATA* data = GetItemData(hItem);
    return data ? data->pFolder : NULL;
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
        return m_idl.GetFullFile(data->pidlAbs, NULL);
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
    IShellFolder* folder = NULL;
    if (FAILED(parent->pFolder->BindToObject(rel, NULL, IID_IShellFolder, reinterpret_cast<void**>(&folder))))
        return 0;
    ITEMIDLIST* abs = m_idl.Concat(parent->pidlAbs, rel);
    ITEMIDLIST* first = m_idl.CopyItemID(rel);
    if (!abs || !first) {
        m_idl.Delete(abs);
        m_idl.Delete(first);
        folder->Release();
        return 0;
    }
    m_idl.Delete(data->pidlAbs);
    m_idl.Delete(data->pidlRel);
    data->pFolder->Release();
    data->pidlAbs = abs;
    data->pidlRel = first;
    data->pFolder = folder;
    return 1;
}

int CVyFileTreeView::SetItemIDL(HTREEITEM hItem, const wchar_t* name)
{
    FTITEMDATA* parent = GetItemData(GetParent(hItem));
    ITEMIDLIST* rel = parent ? m_idl.GetIDL(name, parent->pFolder) : NULL;
    int changed = rel ? SetItemIDL(hItem, rel) : 0;
    m_idl.Delete(rel);
    return changed;
}

void CVyFileTreeView::RefreshItem(HTREEITEM hItem)
{
    FTITEMDATA* data = GetItemData(hItem);
    FTITEMDATA* parent = GetItemData(GetParent(hItem));
    if (!data || !parent)
        return;
    CVyString name = m_idl.GetFriendlyName(parent->pFolder, data->pidlRel, SHGDN_NORMAL);
    SetItemText(hItem, name);
    if (hItem == m_hCurFolder && m_pFileListView)
        m_pFileListView->ShowFolder(hItem, data->pFolder, data->pidlAbs);
}

void CVyFileTreeView::FreeItemData(HTREEITEM hItem)
{
    FTITEMDATA* data = GetItemData(hItem);
    if (!data)
        return;
    SetItemData(hItem, NULL);
    // The folder object holds a reference of its own: without this release every item leaked it.
    if (data->pFolder)
        data->pFolder->Release();
    m_idl.Delete(data->pidlAbs);
    m_idl.Delete(data->pidlRel);
    m_pMalloc->Free(data);
}

int CVyFileTreeView::DeleteItem(HTREEITEM hParent, const ITEMIDLIST* rel)
{
    HTREEITEM hChild = FindChild(hParent, rel, 1);
    return hChild ? DeleteItem(hChild) : 0;
}

LRESULT CVyFileTreeView::OnItemExpanding(WPARAM, LPARAM nmhdr)
{
    EndAsyncSelect();
    HTREEITEM hItem = TreeNote(nmhdr)->itemNew.hItem;
    if (!GetChild(hItem))
        PloughAndInsertChildren(hItem);
    return 0;
}

LRESULT CVyFileTreeView::OnSelChanged(WPARAM wParam, LPARAM nmhdr)
{
    EndAsyncSelect();
    HTREEITEM hItem = TreeNote(nmhdr)->itemNew.hItem;
    // An item on its way out carries no record any more: nothing to show.
    if (!GetItemData(hItem))
        return 0;
    m_hCurFolder = hItem;
    if (!GetChild(hItem))
        PloughAndInsertChildren(hItem);
    if (!m_pFileListView)
        return 0;
    return m_pFileListView->WndProc(WM_NOTIFY, wParam, nmhdr);
}

LRESULT CVyFileTreeView::OnDblClick(WPARAM wParam, LPARAM nmhdr)
{
    EndAsyncSelect();
    if (!m_pFileListView || reinterpret_cast<const NMHDR*>(nmhdr)->hwndFrom != m_pFileListView->m_hWnd)
        return CVyTreeView::WndProc(WM_NOTIFY, wParam, nmhdr);
    return OnDblClickFromListView(wParam, nmhdr);
}

LRESULT CVyFileTreeView::OnDblClickFromListView(WPARAM, LPARAM)
{
    LVHITTESTINFO hit = {};
    ::GetCursorPos(&hit.pt);
    ::ScreenToClient(m_pFileListView->m_hWnd, &hit.pt);
    int row = m_pFileListView->HitTest(&hit);
    if (row >= 0 && (hit.flags & LVHT_ONITEM))
        OpenListRow(row);
    return 0;
}

int CVyFileTreeView::OpenListRow(int row)
{
    FLITEMDATA* data = m_pFileListView ? m_pFileListView->GetItemData(row) : NULL;
    if (!data)
        return 0;
    if (data->dwAttributes & SFGAO_FOLDER) {
        HTREEITEM hFolder = FindFolder(m_hCurFolder, data->pidlRel, 0);
        return hFolder ? Select(hFolder) : 0;
    }
    return m_idl.Executeidl(m_hMain, m_pFileListView->m_folderData.pidlAbs, data->pidlRel, m_hInst) == 1;
}

LRESULT CVyFileTreeView::OnRClick(WPARAM wParam, LPARAM nmhdr)
{
    // Wine marks nothing while the popup is up: the item under the cursor is marked here, so that
    // the commands act on it and the user sees which.
    TVHITTESTINFO hit = {};
    ::GetCursorPos(&hit.pt);
    ::ScreenToClient(m_hWnd, &hit.pt);
    LPARAM hItem = SendMessageW(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hItem)
        SendMessageW(TVM_SELECTITEM, TVGN_DROPHILITE, hItem);
    LRESULT chosen = CVyTreeView::OnRClick(wParam, nmhdr);
    SendMessageW(TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    return chosen;
}

LRESULT CVyFileTreeView::OnCutCopyClick(UINT command)
{
    HTREEITEM hTarget = GetDropHilight();
    FTITEMDATA* data = GetItemData(hTarget);
    CVyString path = GetFullFile(hTarget);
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
    if (!HasLoadedChildren(hTarget))
        return 1;
    // Wine may have announced the new folders already, during the operation.
    wchar_t base[MAX_PATH] = {};
    ::lstrcpynW(base, folder, MAX_PATH);
    m_fileSys.AddBackslash(base);
    for (const wchar_t* name = pasted.GetNext(NULL); name && *name; name = pasted.GetNext(name)) {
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
    std::wstring block = std::wstring(path) + L'\0';
    ITEMIDLIST* abs = m_idl.Copy(data->pidlAbs);
    if (!m_fileSys.DeleteFileW(block.c_str(), CVyFileSys::GetDeleteFlags())) {
        m_idl.Delete(abs);
        return 0;
    }
    // The shell's own notice may have removed the item meanwhile: it is found again by its path.
    if (m_pFileListView)
        m_pFileListView->DeleteItem(abs);
    m_idl.Delete(abs);
    HTREEITEM hGone = FindChildByPath(FindParentByPath(path), path);
    if (hGone)
        DeleteItem(hGone);
    return 1;
}

LRESULT CVyFileTreeView::OnSHNotify(WPARAM wParam, LPARAM lParam)
{
    SHNOTIFYSTRUCT items;
    LONG event = 0;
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

int CVyFileTreeView::HasLoadedChildren(HTREEITEM hItem)
{
    return (hItem && (GetChild(hItem) || hItem == m_hCurFolder)) ? 1 : 0;
}

// Notifications name items by lists that Wine builds from paths, which need not match the tree's
// own item by item: items are found again by their paths.
HTREEITEM CVyFileTreeView::FindFolderByPath(const wchar_t* path)
{
    ITEMIDLIST* list = m_idl.GetIDL(path, NULL);
    HTREEITEM hItem = list ? FindFolder(TVI_ROOT, list, 1) : NULL;
    m_idl.Delete(list);
    return hItem;
}

HTREEITEM CVyFileTreeView::FindChildByPath(HTREEITEM hParent, const wchar_t* path)
{
    for (HTREEITEM hChild = GetChild(hParent); hChild; hChild = GetNextSib(hChild))
        if (GetFullFile(hChild).CompareNoCase(path))
            return hChild;
    return NULL;
}

HTREEITEM CVyFileTreeView::FindParentByPath(const wchar_t* path)
{
    CVyString parent = m_fileSys.GetFolder(path);
    // C:\dir names its parent C:\, whose backslash stays: C: alone is the drive's current folder.
    int length = parent.GetLength();
    if (length > 3 && parent.GetAt(length - 1) == L'\\')
        parent.SetAt(length - 1, 0);
    return parent.IsEmpty() ? NULL : FindFolderByPath(parent);
}

void CVyFileTreeView::OnSHCreate(ITEMIDLIST* abs)
{
    if (IsFileInCurrentFolder(abs))
        return;
    CVyString path = m_idl.GetText(abs);
    if (path.IsEmpty())
        return;
    HTREEITEM hParent = FindParentByPath(path);
    if (HasLoadedChildren(hParent) && !FindChildByPath(hParent, path))
        InsertFolder(hParent, static_cast<const wchar_t*>(m_fileSys.GetFile(path)));
}

void CVyFileTreeView::OnSHDelete(ITEMIDLIST* abs)
{
    CVyString path = m_idl.GetText(abs);
    HTREEITEM hItem = path.IsEmpty() ? NULL : FindChildByPath(FindParentByPath(path), path);
    if (hItem && hItem != m_hDesktop)
        DeleteItem(hItem);
}

void CVyFileTreeView::OnSHRename(ITEMIDLIST* oldAbs, ITEMIDLIST* newAbs)
{
    CVyString oldPath = m_idl.GetText(oldAbs);
    CVyString newPath = m_idl.GetText(newAbs);
    HTREEITEM hOldParent = oldPath.IsEmpty() ? NULL : FindParentByPath(oldPath);
    HTREEITEM hNewParent = newPath.IsEmpty() ? NULL : FindParentByPath(newPath);
    HTREEITEM hOld = hOldParent ? FindChildByPath(hOldParent, oldPath) : NULL;
    CVyString newName = m_fileSys.GetFile(newPath);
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
        ITEMIDLIST* rel = data ? m_idl.Copy(data->pidlRel) : NULL;
        if (rel && SetItemIDL(hChild, rel)) {
            RefreshItem(hChild);
            RenewDescendants(hChild);
        }
        m_idl.Delete(rel);
    }
}

LRESULT CVyFileTreeView::OnRefreshClick()
{
    HTREEITEM hTarget = GetDropHilight();
    if (!GetItemData(hTarget))
        return 0;
    if (GetChild(hTarget))
        RefreshChildren(hTarget);
    if (hTarget == m_hCurFolder && m_pFileListView)
        m_pFileListView->OnRefreshClick();
    return 1;
}

// Folders made or removed behind the shell's back, which sends no notice of them here.
void CVyFileTreeView::RefreshChildren(HTREEITEM hItem)
{
    FTITEMDATA* data = GetItemData(hItem);
    std::vector<ITEMIDLIST*> folders;
    if (!data || !EnumFolders(data->pidlAbs, data->pFolder, folders))
        return;
    std::vector<std::wstring> paths;
    for (ITEMIDLIST* rel : folders)
        paths.push_back(std::wstring(m_idl.GetFullFile(data->pFolder, rel)));
    HTREEITEM hNext = NULL;
    for (HTREEITEM hChild = GetChild(hItem); hChild; hChild = hNext) {
        hNext = GetNextSib(hChild);
        CVyString path = GetFullFile(hChild);
        bool kept = false;
        for (const std::wstring& found : paths)
            kept = kept || path.CompareNoCase(found.c_str());
        if (!kept)
            DeleteItem(hChild);
    }
    for (size_t i = 0; i < folders.size(); ++i) {
        if (!FindChildByPath(hItem, paths[i].c_str()))
            InsertFolder(hItem, data->pidlAbs, data->pFolder, folders[i]);
        m_idl.Delete(folders[i]);
    }
    SortChildrenCB(hItem);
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
    return (CVyPidl::GetAttributes(current->pFolder, ::ILFindLastID(abs), SFGAO_FOLDER) & SFGAO_FOLDER) ? 0 : 1;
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
