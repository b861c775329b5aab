// Locks and flags over the platform's synchronisation objects: one handle (or record) per object,
// released by Close or the destructor. None of these objects can be copied: each owns what it holds.
#ifndef VYCLASS_THREADS_SYNC_H
#define VYCLASS_THREADS_SYNC_H

#include "../core/vydefs.h"

// A lock within one process; the owning thread may enter again and leaves as often as it entered.
class VYCLASS_API CVyCriticalSection {
public:
    CVyCriticalSection();
    ~CVyCriticalSection();
    CVyCriticalSection(const CVyCriticalSection&) = delete;
    CVyCriticalSection& operator=(const CVyCriticalSection&) = delete;

    // Lifetime of the record (Init after Delete makes the section usable again)
    void Init();
    void Delete();

    // Ownership: both do nothing once the record is deleted
    void Enter();
    void Leave();

    CRITICAL_SECTION m_cs;  // the platform's record
    BOOL m_bInit;           // the record is initialised and not yet deleted
};

// A recursive lock with a time-out; named mutexes are shared between processes.
class VYCLASS_API CVyMutex {
public:
    CVyMutex();
    ~CVyMutex();
    CVyMutex(const CVyMutex&) = delete;
    CVyMutex& operator=(const CVyMutex&) = delete;

    // Creation: Create stores the handle (closing one held before); Open only tells whether a mutex
    // of that name exists and hands its handle to the caller, who closes it.
    HANDLE Create(BOOL bInitialOwner = FALSE, LPCWSTR pszName = NULL);
    HANDLE Open(BOOL bInherit, LPCWSTR pszName);

    // Ownership: Lock is 1 when the calling thread now owns the mutex (also when it was abandoned)
    int Lock(DWORD dwTimeout = INFINITE);
    int Unlock();

    // Release and raw waiting
    int Close();
    DWORD Wait(DWORD dwTimeout);

    HANDLE m_hMutex;  // null when none
};

// A signalled/non-signalled flag that threads wait on.
class VYCLASS_API CVyEvent {
public:
    CVyEvent();
    ~CVyEvent();
    CVyEvent(const CVyEvent&) = delete;
    CVyEvent& operator=(const CVyEvent&) = delete;

    // Creation: closes a handle held before; takes over hEvent, closing the one held before
    HANDLE Create(LPCWSTR pszName = NULL, BOOL bManualReset = FALSE, BOOL bInitialState = FALSE);
    CVyEvent& operator=(HANDLE hEvent);

    // State
    int Set();
    int Reset();
    int Pulse();

    // Raw waiting and release
    DWORD Wait(DWORD dwTimeout);
    int Close();

    HANDLE m_hEvent;  // null when none
};

// A counting semaphore, created unnamed by the constructor. Lock(0) waits without limit.
class VYCLASS_API CVySemaphore {
public:
    CVySemaphore();
    explicit CVySemaphore(LONG lInitialCount);
    ~CVySemaphore();
    CVySemaphore(const CVySemaphore&) = delete;
    CVySemaphore& operator=(const CVySemaphore&) = delete;

    // Counting: Lock is 1 only when a count was really taken
    int Lock(LONG lTimeout = 0);
    int Unlock(LONG lCount = 1, LONG* plPreviousCount = NULL);

    LONG m_lInitialCount;
    HANDLE m_hSemaphore;  // null when creation failed
};

#endif
