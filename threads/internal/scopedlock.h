// Internal: a lock taken for one scope and released when the scope ends, on every path out of it.
// Only the library's own sources include this header.
#ifndef VYCLASS_THREADS_INTERNAL_SCOPEDLOCK_H
#define VYCLASS_THREADS_INTERNAL_SCOPEDLOCK_H

#include "../sync.h"

namespace vysync {

// How each lock type is taken and released: the Lock/Unlock family (the in-process lock, the mutex,
// and the buffers that expose their lock) through those members, sections through Enter and Leave.
// A take that fails is never released, so a failed try cannot drop a level a caller further out
// still holds.
template <class L> bool Take(L& lock, DWORD dwTimeout)
{
    return lock.Lock(dwTimeout) != 0;
}

template <class L> void Give(L& lock)
{
    lock.Unlock();
}

// A semaphore counts; it is no lock, and its Lock(0) waits without limit.
bool Take(CVySemaphore& lock, DWORD dwTimeout) = delete;

// Sections have no time-out: the time-out is ignored.
inline bool Take(CVyCriticalSection& lock, DWORD)
{
    lock.Enter();
    return true;
}

inline void Give(CVyCriticalSection& lock)
{
    lock.Leave();
}

inline bool Take(CRITICAL_SECTION& lock, DWORD)
{
    ::EnterCriticalSection(&lock);
    return true;
}

inline void Give(CRITICAL_SECTION& lock)
{
    ::LeaveCriticalSection(&lock);
}

// Held says whether the take succeeded; Release gives the lock back before the scope ends.
template <class L> class ScopedLock {
public:
    explicit ScopedLock(L& lock, DWORD dwTimeout = INFINITE) : m_lock(lock), m_bHeld(Take(lock, dwTimeout)) {}
    ~ScopedLock() { Release(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    bool Held() const { return m_bHeld; }

    void Release()
    {
        if (m_bHeld)
            Give(m_lock);
        m_bHeld = false;
    }

private:
    L& m_lock;
    bool m_bHeld;
};

}

#endif
