#include "threads/localmutex.h"

namespace {

// About the length of a 64 KiB copy: most holds end within it, so most waits never sleep.
const int kSpins = 2000;
// A sleeper looks this often whether the owner has ended without unlocking.
const DWORD kOwnerCheckMs = 50;

bool ThreadHasEnded(DWORD dwThreadId)
{
    HANDLE hThread = ::OpenThread(SYNCHRONIZE, FALSE, dwThreadId);
    if (hThread == NULL)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    bool bEnded = ::WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0;
    ::CloseHandle(hThread);
    return bEnded;
}

}

CVyLocalMutex::CVyLocalMutex() : m_hWake(NULL), m_lOwner(0), m_lDepth(0), m_lSleepers(0)
{
}

CVyLocalMutex::~CVyLocalMutex()
{
    Close();
}

BOOL CVyLocalMutex::Create(BOOL bInitialOwner)
{
    Close();
    m_hWake = ::CreateEventW(NULL, FALSE, FALSE, NULL);
    if (m_hWake == NULL)
        return FALSE;
    m_lDepth = bInitialOwner ? 1 : 0;
    m_lOwner = bInitialOwner ? static_cast<LONG>(::GetCurrentThreadId()) : 0;
    return TRUE;
}

int CVyLocalMutex::Close()
{
    if (m_hWake == NULL)
        return 1;
    HANDLE hWake = m_hWake;
    m_hWake = NULL;
    m_lOwner = 0;
    m_lDepth = 0;
    return ::CloseHandle(hWake) ? 1 : 0;
}

BOOL CVyLocalMutex::IsOpen() const
{
    return m_hWake != NULL;
}

int CVyLocalMutex::Lock(DWORD dwTimeout)
{
    DWORD dwResult = Wait(dwTimeout);
    return dwResult == WAIT_OBJECT_0 || dwResult == WAIT_ABANDONED ? 1 : 0;
}

int CVyLocalMutex::Unlock()
{
    if (m_hWake == NULL)
        return 1;
    if (m_lOwner != static_cast<LONG>(::GetCurrentThreadId()))
        return 0;
    if (--m_lDepth > 0)
        return 1;
    ::InterlockedExchange(&m_lOwner, 0);
    // Read after the release: a sleeper counted itself before its last try to take the lock.
    if (m_lSleepers > 0)
        ::SetEvent(m_hWake);
    return 1;
}

DWORD CVyLocalMutex::Wait(DWORD dwTimeout)
{
    if (m_hWake == NULL)
        return WAIT_FAILED;
    DWORD dwMe = ::GetCurrentThreadId();
    if (m_lOwner == static_cast<LONG>(dwMe)) {
        ++m_lDepth;
        return WAIT_OBJECT_0;
    }
    if (TryTake(dwMe))
        return WAIT_OBJECT_0;
    if (dwTimeout == 0)
        return WAIT_TIMEOUT;
    for (int i = 0; i < kSpins; ++i) {
        YieldProcessor();
        if (TryTake(dwMe))
            return WAIT_OBJECT_0;
    }
    return WaitForRelease(dwMe, dwTimeout);
}

BOOL CVyLocalMutex::TryTake(DWORD dwMe)
{
    if (m_lOwner != 0 || ::InterlockedCompareExchange(&m_lOwner, static_cast<LONG>(dwMe), 0) != 0)
        return FALSE;
    m_lDepth = 1;
    return TRUE;
}

DWORD CVyLocalMutex::WaitForRelease(DWORD dwMe, DWORD dwTimeout)
{
    ULONGLONG ullStart = ::GetTickCount64();
    ::InterlockedIncrement(&m_lSleepers);
    DWORD dwResult = WAIT_TIMEOUT;
    for (;;) {
        if (TryTake(dwMe)) {
            dwResult = WAIT_OBJECT_0;
            break;
        }
        DWORD dwSlice = kOwnerCheckMs;
        if (dwTimeout != INFINITE) {
            ULONGLONG ullElapsed = ::GetTickCount64() - ullStart;
            if (ullElapsed >= dwTimeout)
                break;
            DWORD dwLeft = dwTimeout - static_cast<DWORD>(ullElapsed);
            if (dwLeft < dwSlice)
                dwSlice = dwLeft;
        }
        DWORD dwWait = ::WaitForSingleObject(m_hWake, dwSlice);
        if (dwWait == WAIT_FAILED) {
            dwResult = WAIT_FAILED;
            break;
        }
        if (dwWait == WAIT_TIMEOUT && TakeFromEndedOwner(dwMe)) {
            dwResult = WAIT_ABANDONED;
            break;
        }
    }
    ::InterlockedDecrement(&m_lSleepers);
    return dwResult;
}

BOOL CVyLocalMutex::TakeFromEndedOwner(DWORD dwMe)
{
    LONG lOwner = m_lOwner;
    if (lOwner == 0 || !ThreadHasEnded(static_cast<DWORD>(lOwner)))
        return FALSE;
    if (::InterlockedCompareExchange(&m_lOwner, static_cast<LONG>(dwMe), lOwner) != lOwner)
        return FALSE;
    m_lDepth = 1;
    return TRUE;
}
