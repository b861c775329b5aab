#include "internal/threadmark.h"

namespace {

// One record per thread that has asked for its token. Records are never freed, only passed on to
// a later thread once theirs has ended, so that anyone may walk the list at any time. A record
// holds a handle of its thread, which keeps the thread's id from going to another thread.
struct Mark {
    volatile LONG lToken;   // 0 while free
    volatile LONG lUse;     // kFree, kBusy, or kHeld plus the number of readers inside
    HANDLE hThread;         // owned while held; null when no handle could be had
    DWORD dwThreadId;
    Mark* volatile pNext;
};

const LONG kFree = 0;
const LONG kBusy = -1;  // one thread sets the record up or clears it
const LONG kHeld = 1;
const LONG kNoSlot = -1;
const LONG kSlotGone = -2;  // the module is being unloaded: no callback may stay behind

Mark* volatile g_pMarks = nullptr;
volatile LONG g_lLastToken = 0;
volatile LONG g_lSlot = kNoSlot;
volatile LONG g_lMarks = 0;
// Records of threads ended by force are looked for once the list has doubled since the last look.
volatile LONG g_lMarksAtSweep = 8;

void WINAPI ReleaseBus(PVOID pMark);

// A fiber slot rather than a thread slot: the platform calls back with its value as the thread ends.
DWORD Slot()
{
    LONG lSlot = g_lSlot;
    if (lSlot == kSlotGone)
        return FLS_OUT_OF_INDEXES;
    if (lSlot != kNoSlot)
        return static_cast<DWORD>(lSlot);
    DWORD dwNew = ::FlsAlloc(ReleaseBus);
    if (dwNew == FLS_OUT_OF_INDEXES)
        return FLS_OUT_OF_INDEXES;
    LONG lWas = ::InterlockedCompareExchange(&g_lSlot, static_cast<LONG>(dwNew), kNoSlot);
    if (lWas == kNoSlot)
        return dwNew;
    ::FlsFree(dwNew);
    return static_cast<DWORD>(lWas);
}

// Tokens come back only after 2^32 threads.
LONG NewToken()
{
    LONG lToken;
    do {
        lToken = ::InterlockedIncrement(&g_lLastToken);
    } while (lToken == 0);
    return lToken;
}

bool ThreadEnded(HANDLE hThread)
{
    return hThread != nullptr && ::WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0;
}

// The caller holds the record busy.
void Fill(Mark* pMark)
{
    HANDLE hProcess = ::GetCurrentProcess();
    HANDLE hThread = nullptr;
    if (!::DuplicateHandle(hProcess, ::GetCurrentThread(), hProcess, &hThread,
                           SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, 0))
        hThread = nullptr;
    pMark->hThread = hThread;
    pMark->dwThreadId = ::GetCurrentThreadId();
    pMark->lToken = NewToken();
    ::InterlockedExchange(&pMark->lUse, kHeld);
}

// The caller holds the record busy; it stays busy.
void Empty(Mark* pMark)
{
    ::InterlockedExchange(&pMark->lToken, 0);
    if (pMark->hThread != nullptr)
        ::CloseHandle(pMark->hThread);
    pMark->hThread = nullptr;
}

// Frees the records of ended threads; returns one of them busy, or null.
Mark* Sweep()
{
    g_lMarksAtSweep = g_lMarks;
    Mark* pKept = nullptr;
    for (Mark* pMark = g_pMarks; pMark != nullptr; pMark = pMark->pNext) {
        if (::InterlockedCompareExchange(&pMark->lUse, kBusy, kHeld) != kHeld)
            continue;
        if (!ThreadEnded(pMark->hThread)) {
            ::InterlockedExchange(&pMark->lUse, kHeld);
            continue;
        }
        Empty(pMark);
        if (pKept == nullptr)
            pKept = pMark;
        else
            ::InterlockedExchange(&pMark->lUse, kFree);
    }
    return pKept;
}

Mark* Take()
{
    for (Mark* pMark = g_pMarks; pMark != nullptr; pMark = pMark->pNext) {
        if (::InterlockedCompareExchange(&pMark->lUse, kBusy, kFree) == kFree) {
            Fill(pMark);
            return pMark;
        }
    }
    Mark* pMark = g_lMarks >= 2 * g_lMarksAtSweep ? Sweep() : nullptr;
    if (pMark != nullptr) {
        Fill(pMark);
        return pMark;
    }
    pMark = new Mark();
    pMark->lUse = kBusy;
    Fill(pMark);
    Mark* pHead;
    do {
        pHead = g_pMarks;
        pMark->pNext = pHead;
    } while (::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&g_pMarks), pMark, pHead) != pHead);
    ::InterlockedIncrement(&g_lMarks);
    return pMark;
}

// Without a thread slot: a held record with the calling thread's id is its own, since the record
// keeps that id from passing to another thread.
Mark* FindMine()
{
    DWORD dwMe = ::GetCurrentThreadId();
    for (Mark* pMark = g_pMarks; pMark != nullptr; pMark = pMark->pNext) {
        if (pMark->lUse >= kHeld && pMark->dwThreadId == dwMe)
            return pMark;
    }
    return Take();
}

// Whether the thread of the record ended; a record given up or passed on tells that it did.
bool MarkEnded(Mark* pMark, LONG lToken)
{
    // A reader counts itself in, so that the handle stays open while it looks.
    for (;;) {
        LONG lUse = pMark->lUse;
        if (lUse < kHeld)
            return true;
        if (::InterlockedCompareExchange(&pMark->lUse, lUse + 1, lUse) == lUse)
            break;
    }
    bool bEnded = pMark->lToken != lToken || ThreadEnded(pMark->hThread);
    ::InterlockedDecrement(&pMark->lUse);
    return bEnded;
}

// The thread of the record is ending: its token is given up. With a reader inside, the record
// stays held until a sweep finds its thread ended.
void WINAPI ReleaseBus(PVOID pValue)
{
    Mark* pMark = static_cast<Mark*>(pValue);
    if (pMark == nullptr || ::InterlockedCompareExchange(&pMark->lUse, kBusy, kHeld) != kHeld)
        return;
    Empty(pMark);
    ::InterlockedExchange(&pMark->lUse, kFree);
}

// The slot's callback is code of this module, so the slot goes when the module's statics do.
struct SlotOwner {
    ~SlotOwner()
    {
        LONG lSlot = ::InterlockedExchange(&g_lSlot, kSlotGone);
        if (lSlot != kNoSlot)
            ::FlsFree(static_cast<DWORD>(lSlot));
    }
} g_slotOwner;

}

namespace vythreadmark {

LONG Current()
{
    DWORD dwSlot = Slot();
    if (dwSlot == FLS_OUT_OF_INDEXES)
        return FindMine()->lToken;
    // Reading the slot clears the last error, which a caller of a lock does not expect.
    DWORD dwError = ::GetLastError();
    Mark* pMark = static_cast<Mark*>(::FlsGetValue(dwSlot));
    if (pMark == nullptr) {
        pMark = Take();
        ::FlsSetValue(dwSlot, pMark);
    }
    ::SetLastError(dwError);
    return pMark->lToken;
}

bool HasEnded(LONG lToken)
{
    if (lToken == 0)
        return false;
    for (Mark* pMark = g_pMarks; pMark != nullptr; pMark = pMark->pNext) {
        if (pMark->lToken == lToken)
            return MarkEnded(pMark, lToken);
    }
    return true;
}

}
