// The leak census: each row makes one object (a window inside a live form, or an object that owns
// system resources), uses it a little and destroys and deletes it, many times over; what the
// process holds must stay flat after a warm-up. Each test binary lists the classes of its folder in
// one table of rows and runs it with CENSUS_TABLE, inside a live form (vytest::LiveForm) where the
// folder has windows, else inside a hidden plain window.
//
// Tolerances, after the warm-up and over all the counted cycles:
// - GDI objects, USER objects (Wine counts none), kernel handles, windows of the thread (hidden,
//   child and message-only ones included) and registered window classes: 0.
// - Busy bytes of all the process's heaps: kHeapSlackBytes. Measured under Wine 8, every row that
//   frees everything ends at exactly the byte count it started with; the bound leaves room for a
//   cache of the platform filled late and stays below an 8-byte block lost per cycle over 50 cycles.
#ifndef VYCLASS_TESTS_SUPPORT_CENSUS_H
#define VYCLASS_TESTS_SUPPORT_CENSUS_H

#include "support/vytest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace vytest {

// One class of the census: make builds the object inside the form, uses it and returns its owner,
// whose release destroys the window and deletes the object.
struct CensusRow {
    const char* name;
    std::function<std::shared_ptr<void>(HWND hForm)> make;
    int cycles;                 // counted cycles after the warm-up
    const char* skip;           // a leak known in a folder mended elsewhere, or null
};

inline void PrintTo(const CensusRow& row, std::ostream* os) { *os << row.name; }

// A window object the holder destroys and deletes; its window may be gone already.
template <class T>
std::shared_ptr<void> OwnWindow(T* p)
{
    return std::shared_ptr<void>(p, [](void* pv) {
        T* pObject = static_cast<T*>(pv);
        if (::IsWindow(pObject->m_hWnd))
            ::DestroyWindow(pObject->m_hWnd);
        delete pObject;
    });
}

// Whether the tests run under Wine, whose own controls leak in places where Windows' do not.
inline bool OnWine()
{
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

namespace census {

const int kWarmUpCycles = 3;
const long long kHeapSlackBytes = 256;

// The library's own window classes; names a row registers besides are learnt from its windows.
inline const std::vector<std::wstring>& LibraryClasses()
{
    static const std::vector<std::wstring> names = {
        L"vy_wc_form", L"vy_wc_dialog", L"vy_wc_panel", L"vy_wc_button", L"vy_wc_static",
        L"vy_wc_edit", L"vy_wc_richedit", L"vy_wc_combobox", L"vy_wc_listbox", L"vy_wc_listview",
        L"vy_wc_datalistview", L"vy_wc_treeview", L"vy_wc_toolbar", L"vy_wc_tooltips",
        L"vy_wc_statusbar", L"vy_wc_tabcontrol", L"vy_wc_header", L"vy_wc_progressbar",
        L"vy_wc_trackbar", L"vy_wc_splitter", L"vy_wc_datagrid"};
    return names;
}

struct WindowWalk {
    std::vector<HWND> windows;
};

inline BOOL CALLBACK CollectChildBus(HWND hWnd, LPARAM lParam)
{
    reinterpret_cast<WindowWalk*>(lParam)->windows.push_back(hWnd);
    return TRUE;
}

inline BOOL CALLBACK CollectTopBus(HWND hWnd, LPARAM lParam)
{
    CollectChildBus(hWnd, lParam);
    ::EnumChildWindows(hWnd, CollectChildBus, lParam);
    return TRUE;
}

// Every window of this thread: top-level ones with all their descendants, and message-only ones.
inline std::vector<HWND> ThreadWindows()
{
    WindowWalk walk;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectTopBus, reinterpret_cast<LPARAM>(&walk));
    HWND hMsg = nullptr;
    while ((hMsg = ::FindWindowExW(HWND_MESSAGE, hMsg, nullptr, nullptr)) != nullptr) {
        if (::GetWindowThreadProcessId(hMsg, nullptr) == ::GetCurrentThreadId())
            CollectTopBus(hMsg, reinterpret_cast<LPARAM>(&walk));
    }
    return walk.windows;
}

inline std::wstring ClassNameOf(HWND hWnd)
{
    wchar_t name[256] = {};
    ::GetClassNameW(hWnd, name, ARRAYSIZE(name));
    return name;
}

inline bool IsRegistered(const std::wstring& name)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    if (::GetClassInfoExW(nullptr, name.c_str(), &wc))
        return true;
    return ::GetClassInfoExW(::GetModuleHandleW(L"vyclass.dll"), name.c_str(), &wc) != 0;
}

// Wine answers GetProcessHandleCount with 0; there the open handles are counted slot by slot. Its
// handles are multiples of 4 handed out lowest slot first, so a long run of free slots ends the table.
inline long long KernelHandleCount()
{
    DWORD reported = 0;
    if (::GetProcessHandleCount(::GetCurrentProcess(), &reported) && reported)
        return reported;
    const ULONG_PTR kFreeRunEnd = 1024;
    long long count = 0;
    ULONG_PTR freeRun = 0;
    for (ULONG_PTR value = 4; freeRun < kFreeRunEnd; value += 4) {
        DWORD flags = 0;
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++count;
            freeRun = 0;
        } else {
            ++freeRun;
        }
    }
    return count;
}

inline long long BusyHeapBytes()
{
    HANDLE heaps[256];
    DWORD n = ::GetProcessHeaps(ARRAYSIZE(heaps), heaps);
    if (n > ARRAYSIZE(heaps))
        n = ARRAYSIZE(heaps);
    long long busy = 0;
    for (DWORD i = 0; i < n; ++i) {
        if (!::HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (::HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                busy += entry.cbData;
        }
        ::HeapUnlock(heaps[i]);
    }
    return busy;
}

// What the process holds at one moment.
struct Holdings {
    long long gdi;
    long long user;
    long long handles;
    long long windows;
    long long classes;
    long long heap;
};

inline Holdings Take(const std::set<std::wstring>& classNames)
{
    Holdings h = {};
    HANDLE hProcess = ::GetCurrentProcess();
    h.gdi = GdiObjectCount();
    h.user = ::GetGuiResources(hProcess, GR_USEROBJECTS);
    h.handles = KernelHandleCount();
    h.windows = static_cast<long long>(ThreadWindows().size());
    for (const std::wstring& name : classNames)
        h.classes += IsRegistered(name) ? 1 : 0;
    h.heap = BusyHeapBytes();
    return h;
}

// What this thread has queued, handled without waiting: posted destruction work runs in its cycle.
inline void Drain()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The rows run in a window of THost, made anew for each row.
template <class THost>
class CensusTest : public ::testing::TestWithParam<CensusRow> {
protected:
    void SetUp() override { ASSERT_NE(m_host.hwnd(), nullptr); }

    void Cycle(const CensusRow& row, std::set<std::wstring>& classNames)
    {
        std::shared_ptr<void> owner = row.make(m_host.hwnd());
        for (HWND hWnd : ThreadWindows())
            classNames.insert(ClassNameOf(hWnd));
        owner.reset();
        Drain();
    }

    void Run()
    {
        const CensusRow& row = GetParam();
        if (row.skip)
            GTEST_SKIP() << row.skip;
        std::set<std::wstring> classNames(LibraryClasses().begin(), LibraryClasses().end());
        for (int i = 0; i < kWarmUpCycles; ++i)
            Cycle(row, classNames);
        const Holdings before = Take(classNames);
        for (int i = 0; i < row.cycles; ++i)
            Cycle(row, classNames);
        const Holdings after = Take(classNames);
        EXPECT_EQ(after.gdi, before.gdi) << "GDI objects after " << row.cycles << " cycles";
        EXPECT_EQ(after.user, before.user) << "USER objects after " << row.cycles << " cycles";
        EXPECT_EQ(after.handles, before.handles) << "kernel handles after " << row.cycles << " cycles";
        EXPECT_EQ(after.windows, before.windows) << "windows after " << row.cycles << " cycles";
        EXPECT_EQ(after.classes, before.classes) << "window classes after " << row.cycles << " cycles";
        // The heap check keeps freed blocks back for a while, so the bytes only count without it.
        if (!HeapCheckOn()) {
            EXPECT_LE(HeapGrowth(row, classNames, after.heap - before.heap), kHeapSlackBytes)
                << "heap bytes after " << row.cycles << " cycles";
        }
    }

    // Another thread of the process (a pool's worker ending late on a loaded machine) can allocate
    // during one round; a leak of the row grows again over a second round of the same cycles.
    long long HeapGrowth(const CensusRow& row, std::set<std::wstring>& classNames, long long firstRound)
    {
        if (firstRound <= kHeapSlackBytes)
            return firstRound;
        const long long before = BusyHeapBytes();
        for (int i = 0; i < row.cycles; ++i)
            Cycle(row, classNames);
        return BusyHeapBytes() - before;
    }

    static bool HeapCheckOn()
    {
        wchar_t text[4] = {0};
        return ::GetEnvironmentVariableW(L"VY_HEAPCHECK", text, ARRAYSIZE(text)) == 1 && text[0] == L'1';
    }

    THost m_host;
};

}

}

// The census of one binary's table: one test per row, named after the row.
#define CENSUS_TABLE(table, THost)                                                                 \
    class Census : public ::vytest::census::CensusTest<THost> {};                                  \
    TEST_P(Census, CreateUseDestroyLeavesNothing) { this->Run(); }                                 \
    INSTANTIATE_TEST_SUITE_P(Rows, Census, ::testing::ValuesIn(table),                             \
                             [](const ::testing::TestParamInfo<::vytest::CensusRow>& info) {       \
                                 return std::string(info.param.name);                              \
                             })

#endif
