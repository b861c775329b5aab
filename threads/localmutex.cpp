#include "localmutex.h"

#include "internal/threadmark.h"

namespace {

// About the length of a 64 KiB copy: most holds end within it, so most waits never sleep.
const int kSpins = 2000;
// A sleeper looks this often whether the owner has ended without unlocking.
const DWORD kOwnerCheckMs = 50;
// Close waits this long for the users of the event to let go of it.
const DWORD kCloseWaitMs = 500;

}

CVyLocalMutex::CVyLocalMutex() : m_hWake(nullptr), m_lOwner(0), m_lDepth(0), m_lSleepers(0)
{
}

CVyLocalMutex::~CVyLocalMutex()
{
    Close();
}

BOOL CVyLocalMutex::Create(BOOL bInitialOwner)
{
    Close();
    HANDLE hWake = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (hWake == nullptr)
        return FALSE;
    m_lDepth = bInitialOwner ? 1 : 0;
    m_lOwner = bInitialOwner ? vythreadmark::Current() : 0;
    m_hWake = hWake;
    return TRUE;
}

int CVyLocalMutex::Close()
{
    HANDLE hWake = ::InterlockedExchangePointer(&m_hWake, nullptr);
    if (hWake == nullptr)
        return 1;
    // The owner stays: a thread inside stays the only one. Everyone who counted itself before it
    // looked at the handle is woken, sees the lock closed and lets go of the handle. One ended by
    // force while counted never does: the event is then left open rather than closed under a
    // thread that may still use it.
    ULONGLONG ullStart = ::GetTickCount64();
    while (m_lSleepers > 0) {
        if (::GetTickCount64() - ullStart >= kCloseWaitMs)
            return 1;
        ::SetEvent(hWake);
        ::SwitchToThread();
    }
    return ::CloseHandle(hWake) ? 1 : 0;
}

BOOL CVyLocalMutex::IsOpen() const
{
    return m_hWake != nullptr;
}

int CVyLocalMutex::Lock(DWORD dwTimeout)
{
    DWORD dwResult = Wait(dwTimeout);
    return dwResult == WAIT_OBJECT_0 || dwResult == WAIT_ABANDONED ? 1 : 0;
}

int CVyLocalMutex::Unlock()
{
    if (m_hWake == nullptr)
        return 1;
    if (m_lOwner != vythreadmark::Current())
        return 0;
    if (--m_lDepth > 0)
        return 1;
    ::InterlockedExchange(&m_lOwner, 0);
    // Read after the release: a sleeper counted itself before its last try to take the lock. The
    // waker counts itself too, so that Close keeps the handle open while it is used.
    if (m_lSleepers == 0)
        return 1;
    ::InterlockedIncrement(&m_lSleepers);
    HANDLE hWake = m_hWake;
    if (hWake != nullptr)
        ::SetEvent(hWake);
    ::InterlockedDecrement(&m_lSleepers);
    return 1;
}

DWORD CVyLocalMutex::Wait(DWORD dwTimeout)
{
    if (m_hWake == nullptr)
        return WAIT_FAILED;
    LONG lMe = vythreadmark::Current();
    if (m_lOwner == lMe) {
        ++m_lDepth;
        return WAIT_OBJECT_0;
    }
    if (dwTimeout == 0)
        return TryTake(lMe);
    // Spinning takes only a free lock; whether the owner ended costs a kernel call, asked before sleeping.
    for (int i = 0; i < kSpins; ++i) {
        if (TakeFree(lMe))
            return Took(WAIT_OBJECT_0);
        if (m_hWake == nullptr)
            return WAIT_FAILED;
        YieldProcessor();
    }
    return WaitForRelease(lMe, dwTimeout);
}

BOOL CVyLocalMutex::TakeFree(LONG lMe)
{
    if (m_lOwner != 0 || ::InterlockedCompareExchange(&m_lOwner, lMe, 0) != 0)
        return FALSE;
    m_lDepth = 1;
    return TRUE;
}

// One try: a free lock, or one whose owner has ended.
DWORD CVyLocalMutex::TryTake(LONG lMe)
{
    if (TakeFree(lMe))
        return Took(WAIT_OBJECT_0);
    if (TakeFromEndedOwner(lMe))
        return Took(WAIT_ABANDONED);
    return WAIT_TIMEOUT;
}

// A Close that came while the lock was being taken: no thread stays inside a closed lock.
DWORD CVyLocalMutex::Took(DWORD dwResult)
{
    if (m_hWake != nullptr)
        return dwResult;
    m_lDepth = 0;
    ::InterlockedExchange(&m_lOwner, 0);
    return WAIT_FAILED;
}

DWORD CVyLocalMutex::WaitForRelease(LONG lMe, DWORD dwTimeout)
{
    ULONGLONG ullStart = ::GetTickCount64();
    ::InterlockedIncrement(&m_lSleepers);
    // Counted before this look: Close cannot close the handle under this thread.
    HANDLE hWake = m_hWake;
    DWORD dwResult = hWake != nullptr ? WAIT_TIMEOUT : WAIT_FAILED;
    while (dwResult == WAIT_TIMEOUT) {
        dwResult = TryTake(lMe);
        if (dwResult != WAIT_TIMEOUT)
            break;
        DWORD dwSlice = kOwnerCheckMs;
        if (dwTimeout != INFINITE) {
            ULONGLONG ullElapsed = ::GetTickCount64() - ullStart;
            if (ullElapsed >= dwTimeout)
                break;
            DWORD dwLeft = dwTimeout - static_cast<DWORD>(ullElapsed);
            if (dwLeft < dwSlice)
                dwSlice = dwLeft;
        }
        if (::WaitForSingleObject(hWake, dwSlice) == WAIT_FAILED || m_hWake == nullptr)
            dwResult = WAIT_FAILED;
    }
    ::InterlockedDecrement(&m_lSleepers);
    return dwResult;
}

BOOL CVyLocalMutex::TakeFromEndedOwner(LONG lMe)
{
    LONG lOwner = m_lOwner;
    if (lOwner == 0 || lOwner == lMe || !vythreadmark::HasEnded(lOwner))
        return FALSE;
    // Tokens are never reused, so only one thread can swap this one out.
    if (::InterlockedCompareExchange(&m_lOwner, lMe, lOwner) != lOwner)
        return FALSE;
    m_lDepth = 1;
    return TRUE;
}
