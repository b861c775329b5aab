#include "filelistview.h"

#include "filecommands.h"
#include "filetreeview.h"

#include <string.h>
#include <wchar.h>

#include <map>
#include <string>
#include <vector>

namespace {

const DWORD kEnumFlags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;
const DWORD kFindFallbackBits = SFGAO_FILESYSTEM | SFGAO_CAPABILITYMASK;
const int kShareOverlay = 1;
const int kLinkOverlay = 2;
const int kSortColumnLimit = 99;
const int kSizeChars = 32;
const int kTimeChars = 130;
const int kTypeChars = 80;
const ULONGLONG kKilo = 1024;
const size_t kBatchRows = 64;
const size_t kRowsPerStopCheck = 8;
const LONG kReadRecords = 1;
const LONG kWriteDetails = 2;

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

std::wstring WithoutBackslash(const CVyString& path)
{
    std::wstring text(static_cast<const wchar_t*>(path));
    if (!text.empty() && text.back() == L'\\')
        text.pop_back();
    return text;
}

}

// Wine answers a type name or an icon asked by absolute list in time that grows with the size of
// the folder; a type name is the same for every file of one extension, so each is asked once.
struct CVyFileListView::TypeCache {
    TypeCache() { ::InitializeCriticalSection(&lock); }
    ~TypeCache() { ::DeleteCriticalSection(&lock); }
    TypeCache(const TypeCache&) = delete;
    TypeCache& operator=(const TypeCache&) = delete;

    CRITICAL_SECTION lock;
    std::map<std::wstring, std::wstring> names;
};

// Everything RefreshItem writes into one row, gathered off the window's thread.
struct CVyFileListView::RowDetails {
    int row;
    FLITEMDATA* record;
    LVITEMW image;
    CVyString name;
    CVyString type;
    CVyString size;
    CVyString date;
};

// Rows the worker fills with one message each way: the window's thread reads their records, the
// worker asks the shell, the window's thread writes the details.
struct CVyFileListView::DetailBatch {
    DetailBatch() : first(0), asked(0) {}

    int first;                      // the row of records[0]
    std::vector<FLITEMDATA*> records;
    std::vector<RowDetails> rows;
    volatile LONG asked;            // the step the worker waits for, 0 while it works on the batch
};

FLDATA::FLDATA()
{
    Clear();
}

void FLDATA::Clear()
{
    pFolder = NULL;
    pidlAbs = NULL;
}

FLITEMDATA::FLITEMDATA()
{
    Clear();
}

void FLITEMDATA::Clear()
{
    pFolderData = NULL;
    pidlRel = NULL;
    dwAttributes = 0;
}

CVyFileListView::CVyFileListView()
    : m_hFolderItem(NULL), m_pFileTreeView(NULL), m_nNameCol(-1), m_nTypeCol(-1), m_nSizeCol(-1),
      m_nDateCol(-1), m_pMalloc(NULL), m_pTypeCache(new TypeCache),
      m_uDetailsMsg(::RegisterWindowMessageW(L"vy_filelist_details")), m_pBatch(NULL)
{
    // Declared before m_idl, so taken from it only once it exists.
    m_pMalloc = m_idl.m_pMalloc;
}

CVyFileListView::~CVyFileListView()
{
    m_fileSys.SHChangeNotifyDeregister();
    EndWorker();
    ShowFolder(NULL, NULL, NULL);
    delete m_pTypeCache;
}

HWND CVyFileListView::Create(void* desc)
{
    if (!desc)
        return NULL;
    static_cast<LISTVIEW_CREATE*>(desc)->dwExStyle |= WS_EX_ACCEPTFILES;
    return CVyListView::Create(desc);
}

void CVyFileListView::Build()
{
    CVyListView::Build();
    GetSysIL();
    SetImageList();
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
    } else if (msg == WM_COMMAND) {
        switch (LOWORD(wParam)) {
        case vyshell::kCmdCopy:
        case vyshell::kCmdCut:
            return OnCutCopyClick(LOWORD(wParam));
        case vyshell::kCmdPaste:
            return OnPasteClick();
        case vyshell::kCmdDelete:
            return OnDeleteClick();
        }
    } else if (msg == WM_VY_SHNOTIFY) {
        return OnSHNotify(wParam, lParam);
    } else if (msg == WM_DESTROY) {
        m_fileSys.SHChangeNotifyDeregister();
        EndWorker();
        FreeAllParams();
    }
    return CVyListView::WndProc(msg, wParam, lParam);
}

void CVyFileListView::RefreshItem(int item, void* data)
{
    const int onWorker = m_thread.IsMe();
    FLITEMDATA* record = data ? static_cast<FLITEMDATA*>(data)
                              : (onWorker ? WorkerRecord(item) : GetItemData(item));
    if (item < 0 || !record)
        return;
    if (!onWorker) {
        SetSysImage(item, record);
        SetNameText(item, record);
        SetTypeText(item, record);
        SetSizeText(item, record);
        SetModifiedText(item, record);
        return;
    }
    // On the worker: the shell is asked here and the row joins the batch, written in one message,
    // since each message between threads costs about as much as all the shell's answers for a row.
    DetailBatch* batch = m_pBatch;
    if (batch) {
        batch->rows.push_back(GatherDetails(item, record));
        return;
    }
    // Called on the worker's thread outside WriteAllItems: a batch of this row alone.
    DetailBatch single;
    single.rows.push_back(GatherDetails(item, record));
    m_pBatch = &single;
    AskWindowThread(single, kWriteDetails);
    m_pBatch = NULL;
}

int CVyFileListView::DeleteItem(int item)
{
    // The worker may be reading the record: it stops first, and fills the rows again afterwards.
    int restart = IsWorkerRunning();
    EndWorker();
    FreeItemData(item);
    int deleted = CVyListView::DeleteItem(item);
    if (restart)
        AsyncWriteAllItems();
    return deleted;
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

LRESULT CVyFileListView::OnSelChanged(WPARAM, NMTREEVIEWW* pNote)
{
    EndWorker();
    FTITEMDATA* record = pNote ? reinterpret_cast<FTITEMDATA*>(pNote->itemNew.lParam) : NULL;
    if (!record)
        return 0;
    FreeAllParams();
    DeleteAllItems();
    ShowFolder(pNote->itemNew.hItem, record->pFolder, record->pidlAbs);
    m_sortParam.nColumn = 0;
    m_sortParam.bDescending = 0;
    if (m_folderData.pFolder && m_folderData.pidlAbs)
        FillFiles();
    return 0;
}

void CVyFileListView::ShowFolder(HTREEITEM hItem, IShellFolder* folder, ITEMIDLIST* abs)
{
    ITEMIDLIST* copy = m_idl.Copy(abs);
    if (folder)
        folder->AddRef();
    if (m_folderData.pFolder)
        m_folderData.pFolder->Release();
    m_idl.Delete(m_folderData.pidlAbs);
    m_folderData.pFolder = folder;
    m_folderData.pidlAbs = copy;
    m_hFolderItem = hItem;
}

int CVyFileListView::FillFiles()
{
    EndWorker();
    FreeAllParams();
    DeleteAllItems();
    IEnumIDList* items = NULL;
    if (!m_folderData.pFolder || FAILED(m_folderData.pFolder->EnumObjects(m_hMain, kEnumFlags, &items)) ||
        !items)
        return 0;
    ITEMIDLIST* rel = NULL;
    ULONG fetched = 0;
    while (items->Next(1, &rel, &fetched) == S_OK && fetched)
        AddFile(rel, 0);
    items->Release();
    SortItems(-1, 0);
    AsyncWriteAllItems();
    return 1;
}

int CVyFileListView::AddFile(ITEMIDLIST* rel, int refresh)
{
    FLITEMDATA* record = m_pMalloc ? static_cast<FLITEMDATA*>(m_pMalloc->Alloc(sizeof(FLITEMDATA))) : NULL;
    if (!record) {
        m_idl.Delete(rel);
        return -2;
    }
    record->Clear();
    record->pFolderData = &m_folderData;
    record->dwAttributes = CVyPidl::GetAttributes(m_folderData.pFolder, rel, VY_FL_ATTRIBUTES);
    record->pidlRel = m_idl.CopyItemID(rel);
    m_idl.Delete(rel);
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = -1;
    item.iImage = -1;
    item.lParam = reinterpret_cast<LPARAM>(record);
    int row = InsertItem(&item);
    if (row < 0) {
        m_idl.Delete(record->pidlRel);
        m_pMalloc->Free(record);
        return -1;
    }
    if (refresh)
        RefreshItem(row, record);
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

void CVyFileListView::WriteAllItems()
{
    if (!m_thread.IsMe()) {
        for (int row = 0; row < GetItemCount(); ++row)
            RefreshItem(row, NULL);
        return;
    }
    DetailBatch batch;
    m_pBatch = &batch;
    while (!m_thread.IsStopRequested()) {
        batch.records.clear();
        AskWindowThread(batch, kReadRecords);
        if (batch.records.empty() || !RefreshBatch(batch))
            break;
        AskWindowThread(batch, kWriteDetails);
        batch.first += static_cast<int>(batch.records.size());
    }
    m_pBatch = NULL;
}

DWORD WINAPI CVyFileListView::WriteAllItemsBus(void* view)
{
    HRESULT com = ::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    static_cast<CVyFileListView*>(view)->WriteAllItems();
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return 0;
}

void CVyFileListView::AsyncWriteAllItems()
{
    EndWorker();
    m_thread.Create(WriteAllItemsBus, this);
}

void CVyFileListView::EndWorker()
{
    vyshell::EndWorker(m_thread);
}

void CVyFileListView::SetSysImage(int row, FLITEMDATA* data)
{
    if (!data)
        return;
    LVITEMW item = ImageItem(data);
    item.iItem = row;
    SetItem(&item);
}

void CVyFileListView::SetNameText(int row, FLITEMDATA* data)
{
    if (data && m_nNameCol >= 0)
        SetItemText(row, m_nNameCol, m_idl.GetFriendlyName(m_folderData.pFolder, data->pidlRel, SHGDN_NORMAL));
}

void CVyFileListView::SetTypeText(int row, FLITEMDATA* data)
{
    wchar_t type[kTypeChars];
    if (data && m_nTypeCol >= 0 && GetTypeName(data, type))
        SetItemText(row, m_nTypeCol, type);
}

void CVyFileListView::SetSizeText(int row, FLITEMDATA* data)
{
    SetTextUnlessEmpty(row, m_nSizeCol, SizeText(row, data));
}

void CVyFileListView::SetModifiedText(int row, FLITEMDATA* data)
{
    SetTextUnlessEmpty(row, m_nDateCol, DateText(data));
}

ULONGLONG CVyFileListView::GetFileSize(int, FLITEMDATA* data)
{
    WIN32_FIND_DATAW entry;
    if (!data || IsFolder(data) ||
        !GetWFDFromIDList(m_folderData.pFolder, data->pidlRel, data->dwAttributes, &entry))
        return 0;
    return (static_cast<ULONGLONG>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
}

void CVyFileListView::SizeToString(ULONGLONG size, wchar_t* out)
{
    if (!out)
        return;
    // Whole kilobytes rounded up, unsigned over the full 64 bits: a signed 32-bit format went
    // negative from 2 TiB.
    ULONGLONG kb = size / kKilo + (size % kKilo ? 1 : 0);
    wchar_t digits[kSizeChars];
    int n = 0;
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + kb % 10);
        kb /= 10;
    } while (kb);
    int at = 0;
    while (n)
        out[at++] = digits[--n];
    wcscpy(out + at, L" KB");
}

void CVyFileListView::SizeToString(DWORD high, DWORD low, wchar_t* out)
{
    SizeToString((static_cast<ULONGLONG>(high) << 32) | low, out);
}

void CVyFileListView::TimeToString(FILETIME* time, wchar_t* out)
{
    if (!out)
        return;
    ::lstrcpynW(out, CVyFileSys::FormatFileTime(time), kTimeChars);
}

int CVyFileListView::GetWFDFromIDList(IShellFolder* folder, ITEMIDLIST* rel, DWORD attributes,
                                      WIN32_FIND_DATAW* out)
{
    if (!folder || !rel || !out)
        return 0;
    if (SUCCEEDED(::SHGetDataFromIDListW(folder, rel, SHGDFIL_FINDDATA, out, sizeof(*out))))
        return 1;
    if ((attributes & kFindFallbackBits) != kFindFallbackBits)
        return 0;
    CVyPidl idl;
    HANDLE h = ::FindFirstFileW(idl.GetFullFile(folder, rel), out);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    ::FindClose(h);
    return 1;
}

int CVyFileListView::GetTypeName(FLITEMDATA* data, wchar_t* out)
{
    if (!out)
        return 0;
    out[0] = 0;
    if (!IsFileSystem(data))
        return 1;
    // Folders have one type; files one for each extension (without one, the key is ".").
    CVyString ext = m_fileSys.GetFileExt(GetFullFileOf(data));
    ext.MakeLower();
    std::wstring key = IsFolder(data) ? std::wstring(L"\\") : L"." + std::wstring(ext);
    ::EnterCriticalSection(&m_pTypeCache->lock);
    auto found = m_pTypeCache->names.find(key);
    bool known = found != m_pTypeCache->names.end();
    if (known)
        ::lstrcpynW(out, found->second.c_str(), kTypeChars);
    ::LeaveCriticalSection(&m_pTypeCache->lock);
    if (known)
        return 1;
    m_idl.GetTypeName(m_folderData.pidlAbs, data->pidlRel, out);
    ::EnterCriticalSection(&m_pTypeCache->lock);
    m_pTypeCache->names[key] = out;
    ::LeaveCriticalSection(&m_pTypeCache->lock);
    return 1;
}

FLITEMDATA* CVyFileListView::GetItemData(int row)
{
    return row >= 0 ? reinterpret_cast<FLITEMDATA*>(GetItemParam(row)) : NULL;
}

int CVyFileListView::SetItemData(int row, FLITEMDATA* data)
{
    return SetItemParam(row, reinterpret_cast<LPARAM>(data));
}

int CVyFileListView::IsFolder(int row)
{
    return IsFolder(GetItemData(row));
}

int CVyFileListView::IsFolder(FLITEMDATA* data)
{
    return vyshell::HasAttributes(data, SFGAO_FOLDER);
}

int CVyFileListView::IsFileSystem(int row)
{
    return IsFileSystem(GetItemData(row));
}

int CVyFileListView::IsFileSystem(FLITEMDATA* data)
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

CVyString CVyFileListView::GetFullFileOf(FLITEMDATA* data)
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
    out.Empty();
    int added = 0;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        CVyString path = GetFullFile(row);
        if (added++)
            out.Add(path);
        else
            out = path;
    }
    if (added)
        out.AddNull();
}

int CVyFileListView::FindIDLRela(ITEMIDLIST* rel)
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
    for (int row = 0; path && row < GetItemCount(); ++row)
        if (GetFullFile(row).CompareNoCase(path))
            return row;
    return -1;
}

int CVyFileListView::SetItemIDL(int row, const wchar_t* name)
{
    FLITEMDATA* data = GetItemData(row);
    ITEMIDLIST* rel = data ? m_idl.GetIDL(name, m_folderData.pFolder) : NULL;
    ITEMIDLIST* first = rel ? m_idl.CopyItemID(rel) : NULL;
    m_idl.Delete(rel);
    if (!first)
        return 0;
    m_idl.Delete(data->pidlRel);
    data->pidlRel = first;
    return 1;
}

int CVyFileListView::DeleteItem(ITEMIDLIST* abs)
{
    CVyString path = m_idl.GetText(abs);
    if (path.IsEmpty() || !IsInFolderShown(path))
        return 0;
    int row = FindFullFile(path);
    return row >= 0 ? DeleteItem(row) : 1;
}

void CVyFileListView::FreeAllParams()
{
    for (int row = 0; row < GetItemCount(); ++row)
        FreeItemData(row);
}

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
    if (::lstrcmpiW(WithoutBackslash(dest).c_str(), WithoutBackslash(shown).c_str()))
        return 1;
    // Rows are looked up by their new paths: Wine may have announced them during the operation.
    std::wstring base = WithoutBackslash(shown) + L"\\";
    for (const wchar_t* name = pasted.GetNext(NULL); name && *name; name = pasted.GetNext(name))
        AddFile((base + static_cast<const wchar_t*>(m_fileSys.GetFile(name))).c_str(), 1);
    return 1;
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
        HTREEITEM hGone = (m_pFileTreeView && m_hFolderItem) ? m_pFileTreeView->FindChildByPath(m_hFolderItem, path.c_str())
                                                          : NULL;
        if (hGone)
            m_pFileTreeView->DeleteItem(hGone);
        int row = FindFullFile(path.c_str());
        if (row >= 0)
            DeleteItem(row);
    }
    return 1;
}

LRESULT CVyFileListView::OnDblClick(WPARAM wParam, LPARAM nmhdr)
{
    if (!m_pFileTreeView)
        return 0;
    return m_pFileTreeView->WndProc(WM_NOTIFY, wParam, nmhdr);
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
        int restart = IsWorkerRunning();
        EndWorker();
        OnSHRename(items.pidlItem, items.pidlNewItem);
        if (restart)
            AsyncWriteAllItems();
        break;
    }
    }
    CVyFileSys::UnlockNotify(lock);
    return 0;
}

int CVyFileListView::IsInFolderShown(const wchar_t* path)
{
    if (!m_folderData.pidlAbs)
        return 0;
    std::wstring folder = WithoutBackslash(m_fileSys.GetFolder(path));
    std::wstring shown = WithoutBackslash(GetPreFolder());
    return (!shown.empty() && ::lstrcmpiW(folder.c_str(), shown.c_str()) == 0) ? 1 : 0;
}

void CVyFileListView::OnSHCreate(ITEMIDLIST* abs)
{
    CVyString path = m_idl.GetText(abs);
    if (!path.IsEmpty() && IsInFolderShown(path) && FindFullFile(path) < 0)
        AddFile(path, 1);
}

void CVyFileListView::OnSHRename(ITEMIDLIST* oldAbs, ITEMIDLIST* newAbs)
{
    CVyString oldPath = m_idl.GetText(oldAbs);
    CVyString newPath = m_idl.GetText(newAbs);
    int oldShown = !oldPath.IsEmpty() && IsInFolderShown(oldPath);
    int newShown = !newPath.IsEmpty() && IsInFolderShown(newPath);
    int row = oldShown ? FindFullFile(oldPath) : -1;
    if (row >= 0 && newShown) {
        if (SetItemIDL(row, m_fileSys.GetFile(newPath)))
            RefreshItem(row, NULL);
        return;
    }
    if (row >= 0)
        DeleteItem(row);
    // Wine reports a move between folders as a rename: the new item may have come in.
    if (newShown && FindFullFile(newPath) < 0)
        AddFile(newPath, 1);
}

LRESULT CVyFileListView::OnWorkerStep(WPARAM step)
{
    // Only the step the worker waits for, on the batch it set: anyone can send a registered
    // message, with any pointer in it.
    DetailBatch* batch = m_pBatch;
    if (!batch || !step || static_cast<WPARAM>(batch->asked) != step)
        return 0;
    if (step == static_cast<WPARAM>(kReadRecords))
        ReadBatchRecords(*batch);
    else
        ApplyBatch(*batch);
    return 0;
}

int CVyFileListView::RefreshBatch(DetailBatch& batch)
{
    batch.rows.clear();
    for (size_t i = 0; i < batch.records.size(); ++i) {
        // Under Wine each stop check is a trip to its server: a few rows go between them.
        if (i && i % kRowsPerStopCheck == 0 && m_thread.IsStopRequested())
            return 0;
        RefreshItem(batch.first + static_cast<int>(i), NULL);
    }
    return 1;
}

// The window's thread touches the batch only while the worker waits in this message.
void CVyFileListView::AskWindowThread(DetailBatch& batch, LONG step)
{
    ::InterlockedExchange(&batch.asked, step);
    SendMessageW(m_uDetailsMsg, static_cast<WPARAM>(step), 0);
    ::InterlockedExchange(&batch.asked, 0);
}

// The record the batch read for a row, without a message between threads.
FLITEMDATA* CVyFileListView::WorkerRecord(int row)
{
    const DetailBatch* batch = m_pBatch;
    if (!batch || row < batch->first || static_cast<size_t>(row - batch->first) >= batch->records.size())
        return GetItemData(row);
    return batch->records[static_cast<size_t>(row - batch->first)];
}

CVyFileListView::RowDetails CVyFileListView::GatherDetails(int row, FLITEMDATA* record)
{
    RowDetails details;
    details.row = row;
    details.record = record;
    details.image = ImageItem(record);
    details.name = m_idl.GetFriendlyName(m_folderData.pFolder, record->pidlRel, SHGDN_NORMAL);
    wchar_t type[kTypeChars];
    GetTypeName(record, type);
    details.type = type;
    details.size = SizeText(row, record);
    details.date = DateText(record);
    return details;
}

void CVyFileListView::ReadBatchRecords(DetailBatch& batch)
{
    batch.records.clear();
    int count = GetItemCount();
    for (int row = batch.first; row >= 0 && row < count && batch.records.size() < kBatchRows; ++row)
        batch.records.push_back(GetItemData(row));
}

void CVyFileListView::ApplyBatch(const DetailBatch& batch)
{
    if (batch.rows.empty())
        return;
    // Wine invalidates every cell written, each a trip to its server: the batch is written with
    // redrawing off, then the list is invalidated once.
    SendMessageW(WM_SETREDRAW, FALSE, 0);
    for (const RowDetails& details : batch.rows)
        ApplyDetails(details.row, details);
    SendMessageW(WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_hWnd, NULL, TRUE);
}

LVITEMW CVyFileListView::ImageItem(FLITEMDATA* data)
{
    LVITEMW item = {};
    item.mask = LVIF_IMAGE | LVIF_STATE;
    // Asked of the folder shown: by absolute list Wine's answer takes longer the larger the folder.
    item.iImage = m_folderData.pFolder ? ::SHMapPIDLToSystemImageListIndex(m_folderData.pFolder, data->pidlRel, NULL)
                                       : -1;
    if (item.iImage < 0)
        item.iImage = static_cast<int>(m_idl.GetIcon(m_folderData.pidlAbs, data->pidlRel,
                                                     SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    item.stateMask = LVIS_OVERLAYMASK | LVIS_CUT;
    if (data->dwAttributes & SFGAO_LINK)
        item.state = INDEXTOOVERLAYMASK(kLinkOverlay);
    else if (data->dwAttributes & SFGAO_SHARE)
        item.state = INDEXTOOVERLAYMASK(kShareOverlay);
    if (data->dwAttributes & SFGAO_GHOSTED)
        item.state |= LVIS_CUT;
    return item;
}

CVyString CVyFileListView::SizeText(int row, FLITEMDATA* data)
{
    ULONGLONG size = GetFileSize(row, data);
    if (!size)
        return CVyString();
    wchar_t text[kSizeChars];
    SizeToString(size, text);
    return CVyString(text);
}

CVyString CVyFileListView::DateText(FLITEMDATA* data)
{
    WIN32_FIND_DATAW entry;
    if (!data || !GetWFDFromIDList(m_folderData.pFolder, data->pidlRel, data->dwAttributes, &entry))
        return CVyString();
    wchar_t text[kTimeChars];
    TimeToString(&entry.ftLastWriteTime, text);
    return CVyString(text);
}

// The row may have moved since the worker read it (a sort): it is found again by its record.
void CVyFileListView::ApplyDetails(int row, const RowDetails& details)
{
    if (GetItemData(row) != details.record)
        row = GetItemIndex(reinterpret_cast<LPARAM>(details.record));
    if (row < 0)
        return;
    LVITEMW image = details.image;
    image.iItem = row;
    SetItem(&image);
    if (m_nNameCol >= 0)
        SetItemText(row, m_nNameCol, details.name);
    if (m_nTypeCol >= 0)
        SetItemText(row, m_nTypeCol, details.type);
    SetTextUnlessEmpty(row, m_nSizeCol, details.size);
    SetTextUnlessEmpty(row, m_nDateCol, details.date);
}

void CVyFileListView::SetTextUnlessEmpty(int row, int column, const CVyString& text)
{
    if (column >= 0 && !text.IsEmpty())
        SetItemText(row, column, text);
}

int CVyFileListView::IsWorkerRunning()
{
    return (m_thread.m_hThread && ::WaitForSingleObject(m_thread.m_hThread, 0) == WAIT_TIMEOUT) ? 1 : 0;
}

void CVyFileListView::FreeItemData(int row)
{
    FLITEMDATA* data = GetItemData(row);
    if (!data)
        return;
    SetItemData(row, NULL);
    m_idl.Delete(data->pidlRel);
    m_pMalloc->Free(data);
}
