// Listing a folder of 10^4 files: the file list view (bare rows shown, then every row's details from
// its worker) against a plain FindFirstFileW loop inserting the same rows, with name, size and date,
// into a plain list view; and the private bytes the file list spends per row.
#define PSAPI_VERSION 2
#include "benchclock.h"
#include "shell/filelistview.h"

#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

const int kFiles = 10000;
const int kRuns = 1;
const wchar_t kFolderName[] = L"bench_fileviews";

SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof(counters));
    // Wine leaves PrivateUsage at 0; the commit charge is the same figure there.
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

// The benchmark's own folder of files, beside the tests' sandboxes in the build folder.
std::wstring MakeFolder()
{
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(NULL, exe, MAX_PATH);
    std::wstring dir(exe);
    dir = dir.substr(0, dir.rfind(L'\\') + 1) + L"sandbox";
    ::CreateDirectoryW(dir.c_str(), NULL);
    dir += std::wstring(L"\\") + kFolderName;
    ::CreateDirectoryW(dir.c_str(), NULL);
    for (int i = 0; i < kFiles; ++i) {
        std::wstring path = dir + L"\\file" + std::to_wstring(i) + L".txt";
        HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD n = 0;
        ::WriteFile(h, "bench", 5, &n, NULL);
        ::CloseHandle(h);
    }
    return dir;
}

void RemoveFolder(const std::wstring& dir)
{
    for (int i = 0; i < kFiles; ++i)
        ::DeleteFileW((dir + L"\\file" + std::to_wstring(i) + L".txt").c_str());
    ::RemoveDirectoryW(dir.c_str());
}

HWND MakeParent()
{
    return ::CreateWindowExW(0, L"STATIC", L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, NULL, NULL,
                             ::GetModuleHandleW(NULL), NULL);
}

void PumpUntilEnded(HANDLE hThread)
{
    while (hThread && ::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
}

void SetText(HWND hList, int row, int column, const wchar_t* text)
{
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text);
    ::SendMessageW(hList, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

// The plain loop: every entry's name, size and date straight into a report list view.
double PlainSeconds(HWND hParent, const std::wstring& dir)
{
    HWND hList = ::CreateWindowExW(0, WC_LISTVIEWW, NULL, WS_CHILD | LVS_REPORT, 0, 0, 600, 400, hParent,
                                   NULL, ::GetModuleHandleW(NULL), NULL);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    for (int i = 0; i < 3; ++i)
        ::SendMessageW(hList, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    double start = Now();
    WIN32_FIND_DATAW entry;
    HANDLE h = ::FindFirstFileW((dir + L"\\*").c_str(), &entry);
    int row = 0;
    for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(h, &entry)) {
        if (entry.cFileName[0] == L'.')
            continue;
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = entry.cFileName;
        ::SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        wchar_t size[32];
        CVyFileListView::SizeToString(entry.nFileSizeHigh, entry.nFileSizeLow, size);
        SetText(hList, row, 1, size);
        wchar_t date[130];
        CVyFileListView::TimeToString(&entry.ftLastWriteTime, date);
        SetText(hList, row, 2, date);
        ++row;
    }
    if (h != INVALID_HANDLE_VALUE)
        ::FindClose(h);
    double elapsed = Now() - start;
    ::DestroyWindow(hList);
    return elapsed;
}

struct ViewTimes {
    double rows;
    double details;
    double bytesPerRow;
};

ViewTimes ViewSeconds(HWND hParent, const std::wstring& dir)
{
    CVyPidl idl;
    ITEMIDLIST* abs = idl.GetIDL(dir.c_str(), NULL);
    IShellFolder* desktop = NULL;
    IShellFolder* folder = NULL;
    ::SHGetDesktopFolder(&desktop);
    desktop->BindToObject(abs, NULL, IID_IShellFolder, reinterpret_cast<void**>(&folder));
    ViewTimes times = {};
    {
        CVyFileListView list;
        LISTVIEW_CREATE lc;
        lc.hParent = hParent;
        lc.cx = 600;
        lc.cy = 400;
        lc.nCmdShow = SW_HIDE;
        list.Create(&lc);
        list.m_nNameCol = list.InsertColumn(CVyString(L"Name"), 150, LVCFMT_LEFT);
        list.m_nTypeCol = list.InsertColumn(CVyString(L"Type"), 80, LVCFMT_LEFT);
        list.m_nSizeCol = list.InsertColumn(CVyString(L"Size"), 80, LVCFMT_RIGHT);
        list.m_nDateCol = list.InsertColumn(CVyString(L"Date"), 120, LVCFMT_LEFT);
        list.Build();
        SIZE_T before = PrivateBytes();
        double start = Now();
        list.ShowFolder(NULL, folder, abs);
        list.FillFiles();
        times.rows = Now() - start;
        PumpUntilEnded(list.m_thread.m_hThread);
        times.details = Now() - start;
        times.bytesPerRow = static_cast<double>(PrivateBytes() - before) / list.GetItemCount();
        ::DestroyWindow(list.m_hWnd);
    }
    folder->Release();
    desktop->Release();
    idl.Delete(abs);
    return times;
}

}

int main()
{
    ::CoInitialize(NULL);
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    std::wstring dir = MakeFolder();
    HWND hParent = MakeParent();
    double plain = 1e9;
    ViewTimes best = {1e9, 1e9, 0};
    for (int run = 0; run < kRuns; ++run) {
        double p = PlainSeconds(hParent, dir);
        ViewTimes v = ViewSeconds(hParent, dir);
        plain = p < plain ? p : plain;
        best.rows = v.rows < best.rows ? v.rows : best.rows;
        best.details = v.details < best.details ? v.details : best.details;
        best.bytesPerRow = v.bytesPerRow;
    }
    std::printf("%d files, best of %d runs\n", kFiles, kRuns);
    std::printf("%-44s %10s %8s\n", "", "ms", "ratio");
    std::printf("%-44s %10.1f %8.2f\n", "plain FindFirstFileW loop into a list view", plain * 1e3, 1.0);
    std::printf("%-44s %10.1f %8.2f  (target <= 1)\n", "file list: rows shown", best.rows * 1e3, best.rows / plain);
    std::printf("%-44s %10.1f %8.2f  (target <= 2)\n", "file list: details complete", best.details * 1e3,
                best.details / plain);
    std::printf("file list: private bytes per row %.0f\n", best.bytesPerRow);
    ::DestroyWindow(hParent);
    RemoveFolder(dir);
    return 0;
}
