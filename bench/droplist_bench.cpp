// Reading the names of a drop block of 10^4 paths into one list string: CVyClipboard::GetAllDragFiles
// against two plain loops appending to one growing buffer, one walking the block itself and one asking
// DragQueryFileW for each name.
#include "benchclock.h"
#include "shell/clipboard.h"

#include <shlobj.h>
#include <string.h>

#include <cstdio>
#include <string>

namespace {

// Builds one drop block in global memory, has three readers turn it into the same list, and prints
// the best of five times for each. The list is a single string in which a null follows every name
// and one more null ends the whole. main keeps the results of the last runs and compares them, and
// the exit code is 1 when they differ.
const int kNames = 10000;
const int kRuns = 5;

HGLOBAL MakeDropBlock()
{
    std::wstring names;
    for (int i = 0; i < kNames; ++i)
        names += L"C:\\Users\\someone\\Documents\\a folder of files\\file number " + std::to_wstring(i) + L".txt" +
                 L'\0';
    // An empty name marks the end of a drop block; WalkedList stops at this second null.
    names += L'\0';
    SIZE_T bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    BYTE* block = static_cast<BYTE*>(::GlobalLock(h));
    DROPFILES* header = reinterpret_cast<DROPFILES*>(block);
    // pFiles is the offset of the names from the start of the block, here right behind the header,
    // where WalkedList looks for them.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    memcpy(block + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
    ::GlobalUnlock(h);
    return h;
}

// The plain walk: each wide name of the block appended with its terminator.
size_t WalkedList(HGLOBAL h, std::wstring& list)
{
    // Runs after the first refill the same string, so the best time need not include growing it.
    list.clear();
    const BYTE* block = static_cast<const BYTE*>(::GlobalLock(h));
    const wchar_t* name = reinterpret_cast<const wchar_t*>(block + sizeof(DROPFILES));
    for (size_t length = wcslen(name); length; name += length + 1, length = wcslen(name))
        list.append(name, length + 1);
    ::GlobalUnlock(h);
    list.push_back(L'\0');
    return list.size();
}

// The plain loop through the shell: each name read by its index.
size_t QueriedList(HDROP hDrop, std::wstring& list)
{
    list.clear();
    UINT count = ::DragQueryFileW(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = ::DragQueryFileW(hDrop, i, nullptr, 0);
        size_t at = list.size();
        // DragQueryFileW reports the length without the terminator but writes it too, so room for
        // length + 1 characters is made first; that null stays in the list as the separator.
        list.resize(at + length + 1);
        ::DragQueryFileW(hDrop, i, &list[at], length + 1);
    }
    list.push_back(L'\0');
    return list.size();
}

template <typename TRun>
double BestSeconds(TRun run)
{
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        double start = Now();
        run();
        double seconds = Now() - start;
        if (seconds < best)
            best = seconds;
    }
    return best;
}

}

int main()
{
    HGLOBAL h = MakeDropBlock();
    HDROP hDrop = static_cast<HDROP>(h);
    CVyClipboard clipboard;
    clipboard.m_hDrop = hDrop;
    CVyString list;
    std::wstring walked, queried;
    double library = BestSeconds([&] { clipboard.GetAllDragFiles(list); });
    double walk = BestSeconds([&] { WalkedList(h, walked); });
    double query = BestSeconds([&] { QueriedList(hDrop, queried); });
    // The sizes are compared first, so memcmp runs only on lists of equal length.
    bool same = static_cast<size_t>(list.GetSize()) == walked.size() && walked == queried &&
                memcmp(list.GetBuffer(), walked.data(), walked.size() * sizeof(wchar_t)) == 0;
    std::printf("%-30s  %12s  %12s  %16s  %14s\n", "names of a drop block", "library", "block walk",
                "DragQueryFileW", "library/walk");
    std::printf("%-30s  %9.1f ms  %9.1f ms  %13.1f ms  %14.2f\n", "GetAllDragFiles, 10^4 names", library * 1e3,
                walk * 1e3, query * 1e3, walk > 0 ? library / walk : 0.0);
    std::printf("target: library <= 50 ms; lists %s\n", same ? "equal" : "DIFFER");
    ::GlobalFree(h);
    return same ? 0 : 1;
}
