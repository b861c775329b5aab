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
    void Init();            // initialises the record (once; again after Delete)
    void Delete();          // deletes the record; the destructor does it too

    // Ownership: both do nothing once the record is deleted
    void Enter();           // waits for and takes the section
    void Leave();           // releases one entry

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
    HANDLE Create(BOOL bInitialOwner = FALSE, LPCWSTR pszName = nullptr);  // the new mutex (named: shared with
                                                                           // other processes), null on failure
    // a handle to the existing mutex pszName for the caller to close, null when there is none
    HANDLE Open(BOOL bInherit, LPCWSTR pszName);

    // Ownership: Lock is 1 when the calling thread now owns the mutex (also when it was abandoned)
    int Lock(DWORD dwTimeout = INFINITE);  // 0 on time-out or without a mutex
    int Unlock();                 // 1 when released; 0 for a thread that does not own it

    // Release and raw waiting
    int Close();                  // closes the handle; 1, or 0 when closing failed
    DWORD Wait(DWORD dwTimeout);  // the platform's wait result (WAIT_FAILED without a mutex)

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
    HANDLE Create(LPCWSTR pszName = nullptr, BOOL bManualReset = FALSE,
                  BOOL bInitialState = FALSE);  // the new event (named: shared with other processes), null on failure
    CVyEvent& operator=(HANDLE hEvent);  // takes over hEvent, closing the one held before; returns *this

    // State
    int Set();                    // signals the event; non-zero on success
    int Reset();                  // clears the event; non-zero on success
    int Pulse();                  // releases the waiters and clears the event; non-zero on success

    // Raw waiting and release
    DWORD Wait(DWORD dwTimeout);  // the platform's wait result (WAIT_FAILED without an event)
    int Close();      // closes the handle; 1, or 0 when closing failed

    HANDLE m_hEvent;  // null when none
};

// A counting semaphore, created unnamed by the constructor. Lock(0) waits without limit.
class VYCLASS_API CVySemaphore {
public:
    CVySemaphore();
    // an unnamed semaphore of lInitialCount counts, which is also its maximum
    explicit CVySemaphore(LONG lInitialCount);
    ~CVySemaphore();
    CVySemaphore(const CVySemaphore&) = delete;
    CVySemaphore& operator=(const CVySemaphore&) = delete;

    // Counting: Lock is 1 only when a count was really taken
    int Lock(LONG lTimeout = 0);  // lTimeout in milliseconds, 0 for no limit; 0 on time-out or failure
    // returns lCount counts; the count before in *plPreviousCount when given; non-zero on success
    int Unlock(LONG lCount = 1, LONG* plPreviousCount = nullptr);

    LONG m_lInitialCount;  // count the constructor created the semaphore with (its maximum too)
    HANDLE m_hSemaphore;  // null when creation failed
};

#endif
