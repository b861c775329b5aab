// A recursive lock with a time-out for the threads of one process.
#ifndef VYCLASS_THREADS_LOCALMUTEX_H
#define VYCLASS_THREADS_LOCALMUTEX_H

#include "../core/vydefs.h"

// Answers as CVyMutex does, but an uncontended Lock/Unlock pair is two interlocked operations:
// a waiter spins briefly, then sleeps on an event, so the kernel is reached only when a thread
// has to wait or to wake one, or when a try finds the lock held and looks whether its owner has
// ended. The owner is known by a token of its thread that a reused thread id
// cannot fool. A lock whose owner thread ended without unlocking it passes, once, to the next
// try or waiter as abandoned (Lock 1, Wait WAIT_ABANDONED). After Close every Lock and Wait fails.
// It cannot be named or shared between processes, and has no handle to wait on with other objects.
class VYCLASS_API CVyLocalMutex {
public:
    CVyLocalMutex();
    ~CVyLocalMutex();
    CVyLocalMutex(const CVyLocalMutex&) = delete;
    CVyLocalMutex& operator=(const CVyLocalMutex&) = delete;

    // Life: a new object is closed until Create; Create returns FALSE when no event can be made;
    // Close wakes the waiters, which fail
    BOOL Create(BOOL bInitialOwner = FALSE);  // opens the lock, owned by the caller when bInitialOwner; FALSE
                                              // when no event can be made
    int Close();                           // closes the lock and wakes its waiters, which fail; 1
    BOOL IsOpen() const;                   // TRUE between Create and Close

    // Ownership: Lock is 1 when the calling thread now owns the lock (also when it was
    // abandoned), 0 on time-out or when closed; Unlock is 0 for a thread that does not own it
    int Lock(DWORD dwTimeout = INFINITE);  // 1 when the calling thread now owns the lock, 0 on time-out or
                                           // when closed
    int Unlock();  // releases one level; 0 for a thread that does not own the lock

    // Raw result: WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT, or WAIT_FAILED when closed
    DWORD Wait(DWORD dwTimeout);

private:
    BOOL TakeFree(LONG lMe);
    DWORD TryTake(LONG lMe);
    DWORD Took(DWORD dwResult);
    DWORD WaitForRelease(LONG lMe, DWORD dwTimeout);
    BOOL TakeFromEndedOwner(LONG lMe);

    HANDLE volatile m_hWake;     // auto reset: a waiter sleeps on it; null when closed
    volatile LONG m_lOwner;      // token of the owning thread, 0 when free
    LONG m_lDepth;               // times the owner has locked it; touched by the owner only
    volatile LONG m_lSleepers;   // threads that may sleep on m_hWake or set it
};

#endif
