#include "filelistview.h"

#include "internal/filecommands.h"
#include "internal/filelistbook.h"
#include "internal/fileviewlink.h"
#include "internal/shellhold.h"

#include <limits.h>
#include <wchar.h>

using vyshell::NameKey;
using vyshell::RedrawOff;

namespace {

const DWORD kEnumFlags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;
const int kSortColumnLimit = 99;
const int kTypeChars = 80;

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

}

FLDATA::FLDATA()
{
    Clear();
}

void FLDATA::Clear()
{
    pFolder = nullptr;
    pidlAbs = nullptr;
}

FLITEMDATA::FLITEMDATA()
{
    Clear();
}

void FLITEMDATA::Clear()
{
    pFolderData = nullptr;
    pidlRel = nullptr;
    dwAttributes = 0;
}

CVyFileListView::CVyFileListView()
    : m_hFolderItem(nullptr), m_pFileTreeView(nullptr), m_nNameCol(-1), m_nTypeCol(-1), m_nSizeCol(-1), m_nDateCol(-1),
      m_pMalloc(nullptr), m_pBook(new RowBook), m_uDetailsMsg(::RegisterWindowMessageW(L"vy_filelist_details")),
      m_pBatch(nullptr)
{
    // Declared before m_idl, so taken from it only once it exists.
    m_pMalloc = m_idl.m_pMalloc;
}

CVyFileListView::~CVyFileListView()
{
    // The tree that shows its folders here must not reach this object once it is gone.
    vyshell::UnlinkTree(*this);
    m_fileSys.SHChangeNotifyDeregister();
    EndWorker();
    FreeAllParams();
    ShowFolder(nullptr, nullptr, nullptr);
    delete m_pBook;
}

HWND CVyFileListView::Create(void* desc)
{
    if (!desc)
        return nullptr;
    static_cast<LISTVIEW_CREATE*>(desc)->dwExStyle |= WS_EX_ACCEPTFILES;
    return CVyListView::Create(desc);
}

void CVyFileListView::Build()
{
    CVyListView::Build();
    GetSysIL();
    SetImageList();
    vyshell::AddRefreshCommand(m_Menu);
    m_fileSys.SHChangeNotifyRegister(m_hWnd, SHCNE_ALLEVENTS);
}

LRESULT CVyFileListView::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == m_uDetailsMsg && m_uDetailsMsg)
        return OnWorkerStep(wParam);
    if (msg == WM_NOTIFY && lParam) {
        const NMHDR* note = reinterpret_cast<const NMHDR*>(lParam);
        if (note->code == TVN_SELCHANGEDW)
            return OnSelChanged(wParam, reinterpret_cast<NMTREEVIEWW*>(lParam));
        if (note->hwndFrom == m_hWnd && note->code == static_cast<UINT>(NM_DBLCLK))
            return OnDblClick(wParam, lParam);
        // The records are freed apart: no notice for each row removed.
        if (note->hwndFrom == m_hWnd && note->code == LVN_DELETEALLITEMS)
            return TRUE;
        // Nothing here needs to hear of each row inserted.
        if (note->hwndFrom == m_hWnd && note->code == LVN_INSERTITEM)
            return 0;
    } else if (msg == WM_COMMAND) {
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
        return OnSHNotify(wParam, lParam);
    } else if (msg == WM_DROPFILES) {
        return OnDropFiles(reinterpret_cast<HDROP>(wParam));
    } else if (msg == LVM_SORTITEMS) {
        // The rows still without details are filled in their new order from here on.
        LRESULT sorted = CVyListView::WndProc(msg, wParam, lParam);
        QueueInRowOrder(0);
        return sorted;
    } else if (msg == WM_DESTROY) {
        m_fileSys.SHChangeNotifyDeregister();
        EndWorker();
        RemoveAllRows();
    }
    return CVyListView::WndProc(msg, wParam, lParam);
}

int CVyFileListView::DeleteItem(int item)
{
    // The worker may be reading the record: it stops first, and goes on with the others afterwards.
    WorkerPause pause(*this);
    FreeItemData(item);
    return CVyListView::DeleteItem(item);
}

int CVyFileListView::DeleteItem(const ITEMIDLIST* abs)
{
    std::wstring name = NameInFolderShown(abs);
    if (name.empty())
        return 0;
    int row = RowOfKey(NameKey(name.c_str()));
    return row >= 0 ? DeleteItem(row) : 1;
}

int CVyFileListView::CompareFunc(LPARAM data1, LPARAM data2, LPARAM sortParam)
{
    const LV_SORT_PARAM* sort = reinterpret_cast<const LV_SORT_PARAM*>(sortParam);
    FLITEMDATA* a = reinterpret_cast<FLITEMDATA*>(data1);
    FLITEMDATA* b = reinterpret_cast<FLITEMDATA*>(data2);
    if (!sort || !a || !b || sort->nColumn > kSortColumnLimit)
        return 0;
    // Folders first, whichever the direction.
    if (IsFolder(a) != IsFolder(b))
        return IsFolder(a) ? -1 : 1;
    int order = 0;
    WIN32_FIND_DATAW fa, fb;
    if (sort->nColumn == m_nSizeCol) {
        if (GetWFDFromIDList(m_folderData.pFolder, a->pidlRel, a->dwAttributes, &fa) &&
            GetWFDFromIDList(m_folderData.pFolder, b->pidlRel, b->dwAttributes, &fb)) {
            ULONGLONG sa = (static_cast<ULONGLONG>(fa.nFileSizeHigh) << 32) | fa.nFileSizeLow;
            ULONGLONG sb = (static_cast<ULONGLONG>(fb.nFileSizeHigh) << 32) | fb.nFileSizeLow;
            order = (sa > sb) - (sa < sb);
        }
    } else if (sort->nColumn == m_nTypeCol) {
        wchar_t ta[kTypeChars], tb[kTypeChars];
        GetTypeName(a, ta);
        GetTypeName(b, tb);
        order = Sign(::lstrcmpW(ta, tb));
    } else if (sort->nColumn == m_nDateCol) {
        if (GetWFDFromIDList(m_folderData.pFolder, a->pidlRel, a->dwAttributes, &fa) &&
            GetWFDFromIDList(m_folderData.pFolder, b->pidlRel, b->dwAttributes, &fb))
            order = ::CompareFileTime(&fb.ftLastWriteTime, &fa.ftLastWriteTime);
    }
    if (!order)
        order = Sign(CVyPidl::CompareIDs(m_folderData.pFolder, a->pidlRel, b->pidlRel));
    return sort->bDescending ? -order : order;
}

void CVyFileListView::AsyncMarkFiles()
{
}

int CVyFileListView::GetSysIL()
{
    m_ilSmall.DestroyIL();
    int got = m_ilSmall.GetSaveSysSmall() ? 1 : 0;
    if (m_bBigImageList) {
        m_ilBig.DestroyIL();
        got = (m_ilBig.GetSaveSysBig() && got) ? 1 : 0;
    }
    return got;
}

LRESULT CVyFileListView::OnSelChanged(WPARAM, const NMTREEVIEWW* pNote)
{
    EndWorker();
    FTITEMDATA* record = pNote ? reinterpret_cast<FTITEMDATA*>(pNote->itemNew.lParam) : nullptr;
    if (!record)
        return 0;
    RemoveAllRows();
    ShowFolder(pNote->itemNew.hItem, record->pFolder, record->pidlAbs);
    m_sortParam.nColumn = 0;
    m_sortParam.bDescending = 0;
    if (m_folderData.pFolder && m_folderData.pidlAbs)
        FillFiles();
    return 0;
}

void CVyFileListView::ShowFolder(HTREEITEM hItem, IShellFolder* folder, const ITEMIDLIST* abs)
{
    // The same folder under a new path (a rename above it): the worker goes on with the new one.
    WorkerPause pause(*this, hItem && hItem == m_hFolderItem);
    vyshell::OwnedPidl copy(m_idl.Copy(abs));
    vyshell::FolderRef shared = vyshell::FolderRef::Share(folder);
    // What was shown goes when this returns, before the worker goes on.
    vyshell::FolderRef oldFolder(m_folderData.pFolder);
    vyshell::OwnedPidl oldList(m_folderData.pidlAbs);
    m_folderData.pFolder = shared.Release();
    m_folderData.pidlAbs = copy.Release();
    m_hFolderItem = hItem;
}

int CVyFileListView::FillFiles()
{
    EndWorker();
    RemoveAllRows();
    vyshell::ComRef<IEnumIDList> items;
    if (!m_folderData.pFolder || FAILED(m_folderData.pFolder->EnumObjects(m_hMain, kEnumFlags, items.Out())) ||
        !items)
        return 0;
    {
        RedrawOff quiet(m_hWnd);
        ITEMIDLIST* rel = nullptr;
        ULONG fetched = 0;
        while (items->Next(1, &rel, &fetched) == S_OK && fetched)
            AddFile(rel, 0);
        SortItems(-1, 0);
    }
    AsyncWriteAllItems();
    return 1;
}

int CVyFileListView::AddFile(ITEMIDLIST* rel, int refresh)
{
    vyshell::OwnedPidl taken(rel);
    vyshell::OwnedListRecord record(vyshell::NewRecord<FLITEMDATA>());
    if (!record)
        return -2;
    record->pFolderData = &m_folderData;
    record->dwAttributes = CVyPidl::GetAttributes(m_folderData.pFolder, rel, VY_FL_ATTRIBUTES);
    record->pidlRel = m_idl.CopyItemID(rel);
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // Past the end appends, without asking the row count first.
    item.iItem = INT_MAX;
    item.iImage = -1;
    item.lParam = reinterpret_cast<LPARAM>(record.get());
    int row = InsertItem(&item);
    if (row < 0)
        return -1;
    FLITEMDATA* booked = record.get();
    BookRecord(record.release(), row, !refresh);
    if (refresh)
        RefreshItem(row, booked);
    return row;
}

int CVyFileListView::AddFile(const wchar_t* path, int refresh)
{
    if (!path || FindFullFile(path) >= 0)
        return -1;
    ITEMIDLIST* rel = m_idl.GetIDL(m_fileSys.GetFile(path), m_folderData.pFolder);
    if (!rel)
        return -3;
    return AddFile(rel, refresh);
}

// The book takes the record over.
void CVyFileListView::BookRecord(FLITEMDATA* record, int row, int waiting)
{
    m_pBook->entries[record].record.reset(record);
    IndexName(record);
    if (!waiting)
        return;
    m_pBook->waiting.insert(record);
    m_pBook->queue.push_back(std::make_pair(record, row));
}

// The record under its name within the folder shown, replacing what it was known by before.
void CVyFileListView::IndexName(FLITEMDATA* record)
{
    auto found = m_pBook->entries.find(record);
    if (found == m_pBook->entries.end())
        return;
    UnindexName(record);
    std::wstring key = NameKey(m_idl.GetFriendlyName(m_folderData.pFolder, record->pidlRel,
                                                     SHGDN_INFOLDER | SHGDN_FORPARSING));
    found->second.key = key;
    if (!key.empty())
        m_pBook->byKey[key] = record;
}

void CVyFileListView::UnindexName(FLITEMDATA* record)
{
    auto found = m_pBook->entries.find(record);
    if (found == m_pBook->entries.end())
        return;
    auto named = m_pBook->byKey.find(found->second.key);
    if (named != m_pBook->byKey.end() && named->second == record)
        m_pBook->byKey.erase(named);
    found->second.key.clear();
}

// Only a booked record is freed: anything else in a row is not this view's.
void CVyFileListView::FreeRecord(FLITEMDATA* record)
{
    auto found = m_pBook->entries.find(record);
    if (found == m_pBook->entries.end())
        return;
    UnindexName(record);
    m_pBook->waiting.erase(record);
    m_pBook->entries.erase(found);
}

// Every row and record at once: one message for the rows, none for each record.
void CVyFileListView::RemoveAllRows()
{
    FreeAllParams();
    if (!m_hWnd)
        return;
    RedrawOff quiet(m_hWnd);
    DeleteAllItems();
}

FLITEMDATA* CVyFileListView::GetItemData(int row)
{
    FLITEMDATA* data = row >= 0 ? reinterpret_cast<FLITEMDATA*>(GetItemParam(row)) : nullptr;
    // The book is the window thread's: the worker reads only rows it was given.
    if (data && !m_thread.IsMe() && !m_pBook->entries.count(data))
        return nullptr;
    return data;
}

int CVyFileListView::SetItemData(int row, FLITEMDATA* data)
{
    return SetItemParam(row, reinterpret_cast<LPARAM>(data));
}

int CVyFileListView::IsFolder(int row)
{
    return IsFolder(GetItemData(row));
}

int CVyFileListView::IsFolder(const FLITEMDATA* data)
{
    return vyshell::HasAttributes(data, SFGAO_FOLDER);
}

int CVyFileListView::IsFileSystem(int row)
{
    return IsFileSystem(GetItemData(row));
}

int CVyFileListView::IsFileSystem(const FLITEMDATA* data)
{
    return vyshell::HasAttributes(data, SFGAO_FILESYSTEM);
}

int CVyFileListView::CanCopy(int row)
{
    return vyshell::HasAttributes(GetItemData(row), SFGAO_CANCOPY);
}

int CVyFileListView::CanMove(int row)
{
    return vyshell::HasAttributes(GetItemData(row), SFGAO_CANMOVE);
}

int CVyFileListView::CanRename(int row)
{
    return vyshell::HasAttributes(GetItemData(row), SFGAO_CANRENAME);
}

int CVyFileListView::CanDelete(int row)
{
    return vyshell::HasAttributes(GetItemData(row), SFGAO_CANDELETE);
}

CVyString CVyFileListView::GetFullFile(int row)
{
    return GetFullFileOf(GetItemData(row));
}

CVyString CVyFileListView::GetFullFileOf(const FLITEMDATA* data)
{
    return data ? m_idl.GetFullFile(m_folderData.pFolder, data->pidlRel) : CVyString();
}

CVyString CVyFileListView::GetFile(int row)
{
    return m_fileSys.GetFile(GetFullFile(row));
}

CVyString CVyFileListView::GetFileName(int row)
{
    return m_fileSys.GetFileName(GetFullFile(row));
}

CVyString CVyFileListView::GetPreFolder()
{
    // The view's own copy of the folder's list: the tree item may already be gone.
    CVyString path = m_idl.GetText(m_folderData.pidlAbs);
    int length = path.GetLength();
    if (length > 1 && path.GetAt(length - 1) == L'\\')
        path.SetAt(length - 1, 0);
    return path;
}

void CVyFileListView::GetAllSelectedFiles(CVyString& out)
{
    // Gathered first and copied once: adding each name to the list copied the whole list each time.
    std::wstring block;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        CVyString path = GetFullFile(row);
        block.append(static_cast<const wchar_t*>(path));
        block.push_back(L'\0');
    }
    out.Empty();
    if (block.empty())
        return;
    out.New(static_cast<int>(block.size()));
    wmemcpy(out.GetBuffer(), block.data(), block.size());
}

int CVyFileListView::FindIDLRela(const ITEMIDLIST* rel)
{
    for (int row = 0; row < GetItemCount(); ++row) {
        FLITEMDATA* data = GetItemData(row);
        int failed = 0;
        if (data && CVyPidl::CompareIDs(m_folderData.pFolder, data->pidlRel, rel, &failed) == 0 && !failed)
            return row;
    }
    return -1;
}

int CVyFileListView::FindFullFile(const wchar_t* path)
{
    if (!path || !IsInFolderShown(path))
        return -1;
    wchar_t name[MAX_PATH] = {};
    ::lstrcpynW(name, path, MAX_PATH);
    return RowOfKey(NameKey(m_fileSys.GetFile(name)));
}

int CVyFileListView::SetItemIDL(int row, const wchar_t* name)
{
    FLITEMDATA* data = GetItemData(row);
    vyshell::OwnedPidl rel(data ? m_idl.GetIDL(name, m_folderData.pFolder) : nullptr);
    vyshell::OwnedPidl first(rel ? m_idl.CopyItemID(rel.Get()) : nullptr);
    if (!first)
        return 0;
    vyshell::OwnedPidl old(data->pidlRel);
    data->pidlRel = first.Release();
    IndexName(data);
    return 1;
}

// The rows keep their stale item data, which GetItemData no longer answers: clearing each row's
// would cost a message and a repaint per row.
void CVyFileListView::FreeAllParams()
{
    m_pBook->entries.clear();
    m_pBook->byKey.clear();
    m_pBook->waiting.clear();
    m_pBook->queue.clear();
    m_pBook->next = 0;
}

std::wstring CVyFileListView::KeyOfRow(int row)
{
    FLITEMDATA* data = GetItemData(row);
    auto found = data ? m_pBook->entries.find(data) : m_pBook->entries.end();
    return found == m_pBook->entries.end() ? std::wstring() : found->second.key;
}

int CVyFileListView::RowOfKey(const std::wstring& key)
{
    auto found = key.empty() ? m_pBook->byKey.end() : m_pBook->byKey.find(key);
    return found == m_pBook->byKey.end() ? -1 : GetItemIndex(reinterpret_cast<LPARAM>(found->second));
}

int CVyFileListView::IsInFolderShown(const wchar_t* path)
{
    if (!m_folderData.pidlAbs)
        return 0;
    std::wstring folder = vyshell::WithoutBackslash(m_fileSys.GetFolder(path));
    std::wstring shown = vyshell::WithoutBackslash(GetPreFolder());
    return (!shown.empty() && ::lstrcmpiW(folder.c_str(), shown.c_str()) == 0) ? 1 : 0;
}

// The name of a noticed item within the folder shown, empty when it is elsewhere. The item's own
// path is never asked: Wine takes about 10 ms for the path of an item in a folder of 2 x 10^4 files,
// and far less for the path of that folder.
std::wstring CVyFileListView::NameInFolderShown(const ITEMIDLIST* abs)
{
    if (!abs || !m_folderData.pidlAbs || !m_folderData.pFolder)
        return std::wstring();
    std::wstring folder = vyshell::WithoutBackslash(vyshell::FolderPathOf(m_idl, abs));
    std::wstring shown = vyshell::WithoutBackslash(GetPreFolder());
    if (folder.empty() || ::lstrcmpiW(folder.c_str(), shown.c_str()))
        return std::wstring();
    return std::wstring(m_idl.GetFriendlyName(m_folderData.pFolder, ::ILFindLastID(abs),
                                              SHGDN_INFOLDER | SHGDN_FORPARSING));
}

int CVyFileListView::AddNamed(const std::wstring& name, int refresh)
{
    ITEMIDLIST* rel = m_idl.GetIDL(name.c_str(), m_folderData.pFolder);
    return rel ? AddFile(rel, refresh) : -3;
}

void CVyFileListView::FreeItemData(int row)
{
    FLITEMDATA* data = GetItemData(row);
    if (!data)
        return;
    SetItemData(row, nullptr);
    FreeRecord(data);
}
