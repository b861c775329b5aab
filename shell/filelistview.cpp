#include "filelistview.h"

#include "filecommands.h"
#include "filetreeview.h"

#include <string.h>
#include <wchar.h>

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

// A row's name as the index knows it: the case of a file name does not tell files apart.
std::wstring NameKey(const wchar_t* name)
{
    std::wstring key(name ? name : L"");
    if (!key.empty())
        ::CharLowerBuffW(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

// Redrawing off while many rows change: Wine repaints for every row otherwise.
class RedrawOff {
public:
    explicit RedrawOff(HWND hWnd) : m_hWnd(hWnd) { ::SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0); }
    ~RedrawOff()
    {
        ::SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(m_hWnd, NULL, TRUE);
    }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    HWND m_hWnd;
};

}

// What the view knows of its rows beside the control. Wine answers a type name or an icon asked by
// absolute list in time that grows with the size of the folder; a type name is the same for every
// file of one extension, so each is asked once (the worker asks too, hence the lock). The rest
// belongs to the window's thread: every live record with its name, so that a change notice finds its
// row without asking the shell for every row's name, and the records still without details in the
// order the worker is to fill them, each with the row it was last seen at.
struct CVyFileListView::RowBook {
    RowBook() : next(0) { ::InitializeCriticalSection(&lock); }
    ~RowBook() { ::DeleteCriticalSection(&lock); }
    RowBook(const RowBook&) = delete;
    RowBook& operator=(const RowBook&) = delete;

    CRITICAL_SECTION lock;
    std::map<std::wstring, std::wstring> typeNames;
    std::unordered_map<FLITEMDATA*, std::wstring> keys;
    std::unordered_map<std::wstring, FLITEMDATA*> byKey;
    std::unordered_set<FLITEMDATA*> waiting;
    std::vector<std::pair<FLITEMDATA*, int>> queue;
    size_t next;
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
    DetailBatch() : current(0), asked(0) {}

    std::vector<FLITEMDATA*> records;
    std::vector<int> at;            // the row of each record when it was read
    size_t current;                 // the record the worker is asking the shell about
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
      m_nDateCol(-1), m_pMalloc(NULL), m_pBook(new RowBook),
      m_uDetailsMsg(::RegisterWindowMessageW(L"vy_filelist_details")), m_pBatch(NULL)
{
    // Declared before m_idl, so taken from it only once it exists.
    m_pMalloc = m_idl.m_pMalloc;
}

CVyFileListView::~CVyFileListView()
{
    // The tree that shows its folders here must not reach this object once it is gone.
    if (m_pFileTreeView && m_pFileTreeView->m_pFileListView == this)
        m_pFileTreeView->m_pFileListView = NULL;
    m_fileSys.SHChangeNotifyDeregister();
    EndWorker();
    FreeAllParams();
    ShowFolder(NULL, NULL, NULL);
    delete m_pBook;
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

void CVyFileListView::RefreshItem(int item, void* data)
{
    const int onWorker = m_thread.IsMe();
    FLITEMDATA* record = data ? static_cast<FLITEMDATA*>(data)
                              : (onWorker ? WorkerRecord(item) : GetItemData(item));
    if (item < 0 || !record)
        return;
    if (!onWorker) {
        m_pBook->waiting.erase(record);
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
    // The worker may be reading the record: it stops first, and goes on with the others afterwards.
    int restart = IsWorkerRunning();
    EndWorker();
    FreeItemData(item);
    int deleted = CVyListView::DeleteItem(item);
    if (restart)
        ResumeWorker();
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

LRESULT CVyFileListView::OnSelChanged(WPARAM, const NMTREEVIEWW* pNote)
{
    EndWorker();
    FTITEMDATA* record = pNote ? reinterpret_cast<FTITEMDATA*>(pNote->itemNew.lParam) : NULL;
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
    int restart = hItem && hItem == m_hFolderItem && IsWorkerRunning();
    EndWorker();
    ITEMIDLIST* copy = m_idl.Copy(abs);
    if (folder)
        folder->AddRef();
    if (m_folderData.pFolder)
        m_folderData.pFolder->Release();
    m_idl.Delete(m_folderData.pidlAbs);
    m_folderData.pFolder = folder;
    m_folderData.pidlAbs = copy;
    m_hFolderItem = hItem;
    if (restart)
        ResumeWorker();
}

int CVyFileListView::FillFiles()
{
    EndWorker();
    RemoveAllRows();
    IEnumIDList* items = NULL;
    if (!m_folderData.pFolder || FAILED(m_folderData.pFolder->EnumObjects(m_hMain, kEnumFlags, &items)) ||
        !items)
        return 0;
    {
        RedrawOff quiet(m_hWnd);
        ITEMIDLIST* rel = NULL;
        ULONG fetched = 0;
        while (items->Next(1, &rel, &fetched) == S_OK && fetched)
            AddFile(rel, 0);
        items->Release();
        SortItems(-1, 0);
    }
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
    BookRecord(record, row, !refresh);
    if (refresh)
        RefreshItem(row, record);
    return row;
}

void CVyFileListView::BookRecord(FLITEMDATA* record, int row, int waiting)
{
    IndexName(record);
    if (!waiting)
        return;
    m_pBook->waiting.insert(record);
    m_pBook->queue.push_back(std::make_pair(record, row));
}

// The record under its name within the folder shown, replacing what it was known by before.
void CVyFileListView::IndexName(FLITEMDATA* record)
{
    UnindexName(record);
    std::wstring key = NameKey(m_idl.GetFriendlyName(m_folderData.pFolder, record->pidlRel,
                                                     SHGDN_INFOLDER | SHGDN_FORPARSING));
    m_pBook->keys[record] = key;
    if (!key.empty())
        m_pBook->byKey[key] = record;
}

void CVyFileListView::UnindexName(FLITEMDATA* record)
{
    auto found = m_pBook->keys.find(record);
    if (found == m_pBook->keys.end())
        return;
    auto named = m_pBook->byKey.find(found->second);
    if (named != m_pBook->byKey.end() && named->second == record)
        m_pBook->byKey.erase(named);
    m_pBook->keys.erase(found);
}

void CVyFileListView::FreeRecord(FLITEMDATA* record)
{
    if (!m_pBook->keys.count(record))
        return;
    UnindexName(record);
    m_pBook->waiting.erase(record);
    m_idl.Delete(record->pidlRel);
    m_pMalloc->Free(record);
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

// After a worker was ended: what it had read but not written is filled again, from the start.
void CVyFileListView::RequeueWaiting()
{
    std::vector<std::pair<FLITEMDATA*, int>> kept;
    std::unordered_set<FLITEMDATA*> seen;
    for (const auto& entry : m_pBook->queue)
        if (m_pBook->waiting.count(entry.first) && seen.insert(entry.first).second)
            kept.push_back(entry);
    m_pBook->queue.swap(kept);
    m_pBook->next = 0;
}

// all set: every row waits for its details again.
void CVyFileListView::QueueInRowOrder(int all)
{
    m_pBook->queue.clear();
    m_pBook->next = 0;
    if (!all && m_pBook->waiting.empty())
        return;
    int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        FLITEMDATA* record = GetItemData(row);
        if (record && all)
            m_pBook->waiting.insert(record);
        if (record && m_pBook->waiting.count(record))
            m_pBook->queue.push_back(std::make_pair(record, row));
    }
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
    QueueInRowOrder(1);
    m_thread.Create(WriteAllItemsBus, this);
}

// Goes on with the rows still waiting after the worker was ended for a change of rows.
void CVyFileListView::ResumeWorker()
{
    EndWorker();
    RequeueWaiting();
    if (!m_pBook->waiting.empty())
        m_thread.Create(WriteAllItemsBus, this);
}

void CVyFileListView::EndWorker()
{
    vyshell::EndWorker(m_thread);
}

void CVyFileListView::SetSysImage(int row, const FLITEMDATA* data)
{
    if (!data)
        return;
    LVITEMW item = ImageItem(data);
    item.iItem = row;
    SetItem(&item);
}

void CVyFileListView::SetNameText(int row, const FLITEMDATA* data)
{
    if (data && m_nNameCol >= 0)
        SetItemText(row, m_nNameCol, m_idl.GetFriendlyName(m_folderData.pFolder, data->pidlRel, SHGDN_NORMAL));
}

void CVyFileListView::SetTypeText(int row, const FLITEMDATA* data)
{
    wchar_t type[kTypeChars];
    if (data && m_nTypeCol >= 0 && GetTypeName(data, type))
        SetItemText(row, m_nTypeCol, type);
}

void CVyFileListView::SetSizeText(int row, const FLITEMDATA* data)
{
    SetTextUnlessEmpty(row, m_nSizeCol, SizeText(row, data));
}

void CVyFileListView::SetModifiedText(int row, const FLITEMDATA* data)
{
    SetTextUnlessEmpty(row, m_nDateCol, DateText(data));
}

ULONGLONG CVyFileListView::GetFileSize(int, const FLITEMDATA* data)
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

void CVyFileListView::TimeToString(const FILETIME* time, wchar_t* out)
{
    if (!out)
        return;
    ::lstrcpynW(out, CVyFileSys::FormatFileTime(time), kTimeChars);
}

int CVyFileListView::GetWFDFromIDList(IShellFolder* folder, const ITEMIDLIST* rel, DWORD attributes,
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

int CVyFileListView::GetTypeName(const FLITEMDATA* data, wchar_t* out)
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
    ::EnterCriticalSection(&m_pBook->lock);
    auto found = m_pBook->typeNames.find(key);
    bool known = found != m_pBook->typeNames.end();
    if (known)
        ::lstrcpynW(out, found->second.c_str(), kTypeChars);
    ::LeaveCriticalSection(&m_pBook->lock);
    if (known)
        return 1;
    m_idl.GetTypeName(m_folderData.pidlAbs, data->pidlRel, out);
    ::EnterCriticalSection(&m_pBook->lock);
    m_pBook->typeNames[key] = out;
    ::LeaveCriticalSection(&m_pBook->lock);
    return 1;
}

FLITEMDATA* CVyFileListView::GetItemData(int row)
{
    FLITEMDATA* data = row >= 0 ? reinterpret_cast<FLITEMDATA*>(GetItemParam(row)) : NULL;
    // The book is the window thread's: the worker reads only rows it was given.
    if (data && !m_thread.IsMe() && !m_pBook->keys.count(data))
        return NULL;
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
    ITEMIDLIST* rel = data ? m_idl.GetIDL(name, m_folderData.pFolder) : NULL;
    ITEMIDLIST* first = rel ? m_idl.CopyItemID(rel) : NULL;
    m_idl.Delete(rel);
    if (!first)
        return 0;
    m_idl.Delete(data->pidlRel);
    data->pidlRel = first;
    IndexName(data);
    return 1;
}

int CVyFileListView::DeleteItem(const ITEMIDLIST* abs)
{
    std::wstring name = NameInFolderShown(abs);
    if (name.empty())
        return 0;
    int row = RowOfKey(NameKey(name.c_str()));
    return row >= 0 ? DeleteItem(row) : 1;
}

// The rows keep their stale item data, which GetItemData no longer answers: clearing each row's
// would cost a message and a repaint per row.
void CVyFileListView::FreeAllParams()
{
    for (auto& entry : m_pBook->keys) {
        m_idl.Delete(entry.first->pidlRel);
        m_pMalloc->Free(entry.first);
    }
    m_pBook->keys.clear();
    m_pBook->byKey.clear();
    m_pBook->waiting.clear();
    m_pBook->queue.clear();
    m_pBook->next = 0;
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
    for (const wchar_t* name = pasted.GetNext(NULL); name && *name; name = pasted.GetNext(name)) {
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

std::wstring CVyFileListView::KeyOfRow(int row)
{
    FLITEMDATA* data = GetItemData(row);
    auto found = data ? m_pBook->keys.find(data) : m_pBook->keys.end();
    return found == m_pBook->keys.end() ? std::wstring() : found->second;
}

int CVyFileListView::RowOfKey(const std::wstring& key)
{
    auto found = key.empty() ? m_pBook->byKey.end() : m_pBook->byKey.find(key);
    return found == m_pBook->byKey.end() ? -1 : GetItemIndex(reinterpret_cast<LPARAM>(found->second));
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
            ResumeWorker();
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
    std::wstring folder = vyshell::WithoutBackslash(m_fileSys.GetFolder(path));
    std::wstring shown = vyshell::WithoutBackslash(GetPreFolder());
    return (!shown.empty() && ::lstrcmpiW(folder.c_str(), shown.c_str()) == 0) ? 1 : 0;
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
            RefreshItem(row, NULL);
        return;
    }
    if (row >= 0)
        DeleteItem(row);
    // Wine reports a move between folders as a rename: the new item may have come in.
    if (!newName.empty() && RowOfKey(NameKey(newName.c_str())) < 0)
        AddNamed(newName, 1);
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
        batch.current = i;
        RefreshItem(batch.at[i], NULL);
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
    if (!batch)
        return GetItemData(row);
    if (batch->current < batch->at.size() && batch->at[batch->current] == row)
        return batch->records[batch->current];
    for (size_t i = 0; i < batch->at.size(); ++i)
        if (batch->at[i] == row)
            return batch->records[i];
    return GetItemData(row);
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

// The rows in sight first, then the waiting ones in order: a sort, a scroll, rows added or removed
// meanwhile change which rows come next, never whether a row comes.
void CVyFileListView::ReadBatchRecords(DetailBatch& batch)
{
    batch.records.clear();
    batch.at.clear();
    batch.current = 0;
    int top = static_cast<int>(SendMessageW(LVM_GETTOPINDEX, 0, 0));
    int end = top + static_cast<int>(SendMessageW(LVM_GETCOUNTPERPAGE, 0, 0)) + 1;
    int count = GetItemCount();
    for (int row = top < 0 ? 0 : top; row < end && row < count; ++row)
        TakeForBatch(batch, GetItemData(row), row);
    std::vector<std::pair<FLITEMDATA*, int>>& queue = m_pBook->queue;
    while (m_pBook->next < queue.size() && batch.records.size() < kBatchRows) {
        const std::pair<FLITEMDATA*, int>& entry = queue[m_pBook->next++];
        TakeForBatch(batch, entry.first, entry.second);
    }
}

// 0 when the batch is full; a record not waiting, or already in the batch, is passed over.
int CVyFileListView::TakeForBatch(DetailBatch& batch, FLITEMDATA* record, int row)
{
    if (batch.records.size() >= kBatchRows)
        return 0;
    if (!record || !m_pBook->waiting.count(record))
        return 1;
    for (FLITEMDATA* taken : batch.records)
        if (taken == record)
            return 1;
    batch.records.push_back(record);
    batch.at.push_back(row);
    return 1;
}

void CVyFileListView::ApplyBatch(const DetailBatch& batch)
{
    if (batch.rows.empty())
        return;
    // Wine invalidates every cell written, each a trip to its server: the batch is written with
    // redrawing off, then the list is invalidated once.
    RedrawOff quiet(m_hWnd);
    for (const RowDetails& details : batch.rows) {
        // A record removed meanwhile is no longer booked, and its memory may be another's.
        if (!m_pBook->waiting.erase(details.record))
            continue;
        ApplyDetails(details.row, details);
    }
}

LVITEMW CVyFileListView::ImageItem(const FLITEMDATA* data)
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

CVyString CVyFileListView::SizeText(int row, const FLITEMDATA* data)
{
    ULONGLONG size = GetFileSize(row, data);
    if (!size)
        return CVyString();
    wchar_t text[kSizeChars];
    SizeToString(size, text);
    return CVyString(text);
}

CVyString CVyFileListView::DateText(const FLITEMDATA* data)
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
    FreeRecord(data);
}
