#include "filelistview.h"

#include "internal/filecommands.h"
#include "internal/filelistbook.h"

#include <wchar.h>

using vyshell::RedrawOff;

namespace {

const DWORD kFindFallbackBits = SFGAO_FILESYSTEM | SFGAO_CAPABILITYMASK;
const int kShareOverlay = 1;
const int kLinkOverlay = 2;
const int kSizeChars = 32;
const int kTimeChars = 130;
const int kTypeChars = 80;
const ULONGLONG kKilo = 1024;
const size_t kBatchRows = 64;
const size_t kRowsPerStopCheck = 8;
const LONG kReadRecords = 1;
const LONG kWriteDetails = 2;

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
    m_pBatch = nullptr;
}

void CVyFileListView::WriteAllItems()
{
    if (!m_thread.IsMe()) {
        for (int row = 0; row < GetItemCount(); ++row)
            RefreshItem(row, nullptr);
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
    m_pBatch = nullptr;
}

DWORD WINAPI CVyFileListView::WriteAllItemsBus(void* view)
{
    HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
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

void CVyFileListView::EndWorker()
{
    vyshell::EndWorker(m_thread);
}

// Goes on with the rows still waiting after the worker was ended for a change of rows; only a
// WorkerPause calls it.
void CVyFileListView::ResumeWorker()
{
    EndWorker();
    RequeueWaiting();
    if (!m_pBook->waiting.empty())
        m_thread.Create(WriteAllItemsBus, this);
}

int CVyFileListView::IsWorkerRunning()
{
    return (m_thread.m_hThread && ::WaitForSingleObject(m_thread.m_hThread, 0) == WAIT_TIMEOUT) ? 1 : 0;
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
        RefreshItem(batch.at[i], nullptr);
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
    item.iImage =
        m_folderData.pFolder ? ::SHMapPIDLToSystemImageListIndex(m_folderData.pFolder, data->pidlRel, nullptr) : -1;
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
