// A folder of 2 x 10^4 files in the file tree and list side by side with a plain FindFirstFileW loop
// inserting the same rows, with name, size and date, into a plain list view: rows shown, details
// complete, leaving the folder, destroying the filled list, one change notice, a user action during
// a background selection, the selected files as one list, a sort while details arrive, and the
// private bytes the list spends per row.
#define PSAPI_VERSION 2
#include "benchclock.h"
#include "shell/filelistview.h"
#include "shell/filetreeview.h"
#include "window/form.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Creates a folder of 20,000 small files, times a plain list view loop and the shell's bare
// enumeration over it, then drives a linked tree and list through one fixed scenario and prints
// the figures beside the plain loop's. main runs the peers first and hands the folder to Measure,
// whose steps build on one another: a background selection, filling the list, notices, selecting
// rows, leaving, a sort and the destruction. The waits between timed calls pump messages, so that
// the views can go on working while their threads run. g_plainDelete and g_noticeSeconds carry
// times out of functions that return something else.
const int kFiles = 20000;
const int kSelectedNames = 10000;
const int kPlainRuns = 3;
const double kSortAfterSeconds = 0.5;
const double kBackgroundHeadStart = 0.02;
const wchar_t kFolderName[] = L"bench_fileviews";
const int kNotices = 5;

SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof(counters));
    // Wine leaves PrivateUsage at 0; the commit charge is the same figure there.
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

std::wstring FileName(int i)
{
    return L"\\file" + std::to_wstring(i) + L".txt";
}

std::wstring NoticedName(int i)
{
    return L"\\noticed" + std::to_wstring(i) + L".txt";
}

// The benchmark's own folders beside the tests' sandboxes in the build folder: the big one, with one
// subfolder deep inside for the background selection, and an empty one to leave the big one for.
std::wstring MakeFolders()
{
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    // Cuts the path after its last backslash, so C:\out\bench.exe gives C:\out\sandbox. Without a
    // backslash rfind returns npos, npos + 1 wraps to 0 and the name becomes relative.
    dir = dir.substr(0, dir.rfind(L'\\') + 1) + L"sandbox";
    ::CreateDirectoryW(dir.c_str(), nullptr);
    // CreateDirectoryW makes one level at a time, hence parents before children. A folder left by
    // an earlier run just makes the call fail, and the existing one is used.
    dir += std::wstring(L"\\") + kFolderName;
    ::CreateDirectoryW(dir.c_str(), nullptr);
    ::CreateDirectoryW((dir + L"\\big").c_str(), nullptr);
    ::CreateDirectoryW((dir + L"\\big\\zsub").c_str(), nullptr);
    ::CreateDirectoryW((dir + L"\\big\\zsub\\inner").c_str(), nullptr);
    ::CreateDirectoryW((dir + L"\\empty").c_str(), nullptr);
    for (int i = 0; i < kFiles; ++i) {
        // CREATE_ALWAYS empties a leftover file, so the size is 5 bytes whether or not the file
        // existed.
        HANDLE h =
            ::CreateFileW((dir + L"\\big" + FileName(i)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        ::WriteFile(h, "bench", 5, &n, nullptr);
        ::CloseHandle(h);
    }
    return dir;
}

void RemoveFolders(const std::wstring& dir)
{
    // RemoveDirectoryW takes only empty folders, so files go first and the innermost folder before
    // its parents. The sandbox folder itself stays, as the tests use it too.
    for (int i = 0; i < kFiles; ++i)
        ::DeleteFileW((dir + L"\\big" + FileName(i)).c_str());
    for (int i = 0; i < kNotices; ++i)
        ::DeleteFileW((dir + L"\\big" + NoticedName(i)).c_str());
    ::RemoveDirectoryW((dir + L"\\big\\zsub\\inner").c_str());
    ::RemoveDirectoryW((dir + L"\\big\\zsub").c_str());
    ::RemoveDirectoryW((dir + L"\\big").c_str());
    ::RemoveDirectoryW((dir + L"\\empty").c_str());
    ::RemoveDirectoryW(dir.c_str());
}

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
}

void PumpUntilEnded(HANDLE hThread)
{
    // The wait returns WAIT_OBJECT_0 once the thread has ended and the next value when messages
    // arrive, which are then dispatched. A plain wait would block messages the worker sends to
    // windows of this thread. A null handle returns at once.
    while (hThread && ::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        Pump();
}

void PumpFor(double seconds)
{
    double end = Now() + seconds;
    while (Now() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
}

void SetText(HWND hList, int row, int column, const wchar_t* text)
{
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text);
    ::SendMessageW(hList, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

// Set: the plain loop also times deleting its rows afterwards, and leaves the time here.
double g_plainDelete = 0;

// The plain loop: every entry's name, size and date straight into a shown report list view, with
// redrawing off while it inserts, as a careful program would.
double PlainSeconds(HWND hParent, const std::wstring& dir)
{
    HWND hList = ::CreateWindowExW(0, WC_LISTVIEWW, nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 600, 400,
                                   hParent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    for (int i = 0; i < 3; ++i)
        ::SendMessageW(hList, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    double start = Now();
    ::SendMessageW(hList, WM_SETREDRAW, FALSE, 0);
    WIN32_FIND_DATAW entry;
    HANDLE h = ::FindFirstFileW((dir + L"\\*").c_str(), &entry);
    int row = 0;
    for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(h, &entry)) {
        // Drops the . and .. entries, along with other names that start with a dot, of which this
        // folder has none. continue still runs the loop's FindNextFileW step, and row is not
        // advanced, so the indices stay without gaps.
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
    ::SendMessageW(hList, WM_SETREDRAW, TRUE, 0);
    ::UpdateWindow(hList);
    double elapsed = Now() - start;
    if (g_plainDelete) {
        double removing = Now();
        ::SendMessageW(hList, LVM_DELETEALLITEMS, 0, 0);
        g_plainDelete = Now() - removing;
        ::SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&column));
    }
    ::DestroyWindow(hList);
    return elapsed;
}

// What the shell's own reading of the folder costs, the floor of any view over its namespace.
double ShellEnumSeconds(const std::wstring& dir)
{
    CVyPidl idl;
    ITEMIDLIST* abs = idl.GetIDL(dir.c_str(), nullptr);
    IShellFolder* desktop = nullptr;
    IShellFolder* folder = nullptr;
    ::SHGetDesktopFolder(&desktop);
    desktop->BindToObject(abs, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
    // Binding to the folder is left out of the time; creating the enumerator, fetching the ids and
    // freeing them are in it.
    double start = Now();
    IEnumIDList* items = nullptr;
    // EnumObjects can succeed with S_FALSE and a null enumerator, so the pointer is tested besides
    // the result.
    if (folder &&
        SUCCEEDED(folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &items)) &&
        items) {
        ITEMIDLIST* rel = nullptr;
        ULONG fetched = 0;
        while (items->Next(1, &rel, &fetched) == S_OK && fetched)
            idl.Delete(rel);
        items->Release();
    }
    double elapsed = Now() - start;
    if (folder)
        folder->Release();
    desktop->Release();
    idl.Delete(abs);
    return elapsed;
}

// Views that count the time their change-notice handlers take.
double g_noticeSeconds = 0;

// Adds the time spent in the base class on WM_VY_SHNOTIFY to g_noticeSeconds and passes other
// messages through untimed. The tree adds to the same sum, so a notice's figure is the work of
// both views, without the waiting between messages.
class TimedFileList : public CVyFileListView {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WM_VY_SHNOTIFY)
            return CVyFileListView::WndProc(msg, wParam, lParam);
        double start = Now();
        LRESULT result = CVyFileListView::WndProc(msg, wParam, lParam);
        g_noticeSeconds += Now() - start;
        return result;
    }
};

class TimedFileTree : public CVyFileTreeView {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WM_VY_SHNOTIFY)
            return CVyFileTreeView::WndProc(msg, wParam, lParam);
        double start = Now();
        LRESULT result = CVyFileTreeView::WndProc(msg, wParam, lParam);
        g_noticeSeconds += Now() - start;
        return result;
    }
};

// A shown form with the tree and the list following each other.
struct Views {
    // Declared first and so destroyed last, after the two views that live in it.
    CVyForm form;
    TimedFileTree tree;
    TimedFileList list;

    bool Make()
    {
        FORM_CREATE fc;
        fc.dwStyle = WS_OVERLAPPEDWINDOW;
        fc.cx = 900;
        fc.cy = 500;
        if (!form.Create(&fc))
            return false;
        // The views hold plain pointers to each other. Both are members of this struct, so they
        // live equally long, but a copied Views would still point into the original; it is passed
        // by reference.
        tree.m_pFileListView = &list;
        list.m_pFileTreeView = &tree;
        TREEVIEW_CREATE tc;
        tc.hParent = form;
        tc.cx = 250;
        tc.cy = 460;
        LISTVIEW_CREATE lc;
        lc.hParent = form;
        lc.x = 260;
        lc.cx = 600;
        lc.cy = 460;
        if (!tree.Create(&tc) || !list.Create(&lc))
            return false;
        list.m_nNameCol = list.InsertColumn(CVyString(L"Name"), 150, LVCFMT_LEFT);
        list.m_nTypeCol = list.InsertColumn(CVyString(L"Type"), 80, LVCFMT_LEFT);
        list.m_nSizeCol = list.InsertColumn(CVyString(L"Size"), 80, LVCFMT_RIGHT);
        list.m_nDateCol = list.InsertColumn(CVyString(L"Date"), 120, LVCFMT_LEFT);
        tree.Build();
        list.Build();
        ::ShowWindow(form, SW_SHOW);
        // Works off the messages of showing, so that they do not fall into the first measurement.
        Pump();
        return true;
    }

    int BlankRows()
    {
        // An empty name cell is taken as the sign of a row whose details never arrived. An empty
        // list gives 0 as well.
        int blank = 0;
        for (int row = 0; row < list.GetItemCount(); ++row)
            blank += list.GetItemText(row, list.m_nNameCol).IsEmpty() ? 1 : 0;
        return blank;
    }
};

struct Results {
    double backgroundAction;
    int backgroundRunning;
    double rows;
    double details;
    double bytesPerRow;
    double notice;
    double noticeWorst;
    double selectedFiles;
    double leaving;
    int blankAfterSort;
    double destroying;
};

double Timed(void (*step)(Views&, const std::wstring&), Views& views, const std::wstring& dir)
{
    // step is a plain function pointer, so the lambdas passed in cannot capture and get views and
    // dir as arguments. No messages are pumped here: the time is that of the call itself, without
    // work it leaves to a thread.
    double start = Now();
    step(views, dir);
    return Now() - start;
}

Results Measure(const std::wstring& dir)
{
    Results r = {};
    Views views;
    if (!views.Make())
        return r;
    // A background selection deep inside the big folder, overtaken by the user's own selection
    // while the worker reads the big folder.
    views.tree.AsyncSelectFolder((dir + L"\\big\\zsub\\inner").c_str());
    PumpFor(kBackgroundHeadStart);
    HANDLE hSelect = views.tree.m_thread.m_hThread;
    // A wait of 0 ms just polls: WAIT_TIMEOUT means the worker is still running. The report prints
    // this, since the next figure shows little if the background selection was over already.
    r.backgroundRunning = hSelect && ::WaitForSingleObject(hSelect, 0) == WAIT_TIMEOUT;
    r.backgroundAction = Timed([](Views& v, const std::wstring& d) { v.tree.SelectFolder((d + L"\\empty").c_str()); },
                               views, dir);

    // Read while the empty folder is shown, so the growth spans the filling of the list. Being
    // process-wide, it takes in whatever else commits memory meanwhile. 10,000,000 bytes over
    // 20,000 rows would give 500 per row.
    SIZE_T before = PrivateBytes();
    double start = Now();
    views.tree.SelectFolder((dir + L"\\big").c_str());
    r.rows = Now() - start;
    PumpUntilEnded(views.list.m_thread.m_hThread);
    r.details = Now() - start;
    r.bytesPerRow = static_cast<double>(PrivateBytes() - before) / views.list.GetItemCount();

    // Each file made by a program of its own and announced: the row comes with the notice.
    std::vector<double> notices;
    for (int i = 0; i < kNotices; ++i) {
        std::wstring noticed = dir + L"\\big" + NoticedName(i);
        HANDLE h = ::CreateFileW(noticed.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::CloseHandle(h);
        g_noticeSeconds = 0;
        ::SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, noticed.c_str(), nullptr);
        // A notice arrives as a message, so the loop pumps until the list finds the file, for
        // about 5 seconds at most.
        for (double end = Now() + 5; views.list.FindFullFile(noticed.c_str()) < 0 && Now() < end;)
            PumpFor(0.01);
        // Gives the tree's handler, and repeated notices, time to run before the sum is read.
        PumpFor(0.05);
        notices.push_back(g_noticeSeconds);
    }
    std::sort(notices.begin(), notices.end());
    r.notice = notices[notices.size() / 2];
    r.noticeWorst = notices.back();

    // Row -1 addresses the whole list, as in LVM_SETITEMSTATE, so an earlier selection is cleared
    // and just the first 10,000 rows end up selected.
    views.list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int row = 0; row < kSelectedNames; ++row)
        views.list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    CVyString files;
    start = Now();
    views.list.GetAllSelectedFiles(files);
    r.selectedFiles = Now() - start;

    r.leaving = Timed([](Views& v, const std::wstring& d) { v.tree.SelectFolder((d + L"\\empty").c_str()); },
                      views, dir);

    // A header click while the details arrive; afterwards no row may be left without them.
    views.tree.SelectFolder((dir + L"\\big").c_str());
    // The sort is meant to hit the list while its worker runs; if the details take less than this
    // half second, it comes after them.
    PumpFor(kSortAfterSeconds);
    views.list.SortItems(views.list.m_nNameCol, 1);
    // The thread must have ended before the rows are counted, or rows still waiting for their
    // details would count as blank.
    PumpUntilEnded(views.list.m_thread.m_hThread);
    r.blankAfterSort = views.BlankRows();

    // Destroyed on its own while it holds the big folder; destroying the form first would take the
    // list along untimed.
    r.destroying = Timed([](Views& v, const std::wstring&) { ::DestroyWindow(v.list.m_hWnd); }, views, dir);
    ::DestroyWindow(views.form);
    return r;
}

void Line(const char* what, double seconds, double plain, const char* target)
{
    // For 0.05 s against a plain loop of 0.5 s this prints 50.0 and 0.100.
    std::printf("%-52s %10.1f %8.3f  %s\n", what, seconds * 1e3, seconds / plain, target);
}

}

int main()
{
    ::CoInitialize(nullptr);
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    std::wstring dir = MakeFolders();
    HWND hParent = ::CreateWindowExW(0, L"STATIC", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                     nullptr, ::GetModuleHandleW(nullptr), nullptr);
    double plain = 1e9;
    for (int run = 0; run < kPlainRuns; ++run) {
        double p = PlainSeconds(hParent, dir + L"\\big");
        plain = p < plain ? p : plain;
    }
    // A nonzero value switches the deletion timing on; PlainSeconds then overwrites it with the
    // measured seconds. This extra run's own result is dropped, so the setting does not touch
    // plain.
    g_plainDelete = 1;
    PlainSeconds(hParent, dir + L"\\big");
    double shellEnum = 1e9;
    for (int run = 0; run < kPlainRuns; ++run) {
        double e = ShellEnumSeconds(dir + L"\\big");
        shellEnum = e < shellEnum ? e : shellEnum;
    }
    ::DestroyWindow(hParent);
    Results r = Measure(dir);
    std::printf("%d files; the plain loop best of %d runs, the views one run\n", kFiles, kPlainRuns);
    std::printf("%-52s %10s %8s\n", "", "ms", "ratio");
    Line("plain FindFirstFileW loop into a list view", plain, plain, "");
    Line("the shell's enumeration alone (EnumObjects, Next)", shellEnum, plain, "");
    Line("file views: rows shown (tree selects the folder)", r.rows, plain, "(target <= 1)");
    Line("file views: details complete", r.details, plain, "");
    Line("plain list view: deleting all its rows", g_plainDelete, plain, "");
    Line("file views: leaving the folder", r.leaving, plain, "(target <= 0.1)");
    Line("file views: destroying the filled list", r.destroying, plain, "(target <= 0.1)");
    Line("file views: one change notice, both views (median)", r.notice, plain, "(target <= 5 ms)");
    Line("file views: one change notice, both views (worst)", r.noticeWorst, plain, "");
    Line("file views: user selection during a background one", r.backgroundAction, plain, "(target <= 100 ms)");
    std::printf("  (the background selection was %s when the user selected)\n",
                r.backgroundRunning ? "still reading" : "already over");
    char what[64];
    std::snprintf(what, sizeof(what), "file list: %d selected files as one list", kSelectedNames);
    Line(what, r.selectedFiles, plain, "(target <= 50 ms)");
    std::printf("file list: rows without details after a sort at %.1f s: %d (target 0)\n", kSortAfterSeconds,
                r.blankAfterSort);
    std::printf("file list: private bytes per row %.0f\n", r.bytesPerRow);
    RemoveFolders(dir);
    return 0;
}
