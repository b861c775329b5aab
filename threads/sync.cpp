/*
 * Wraps the platform's critical section, mutex, event and semaphore in objects that let go of them
 * on destruction. The critical section and semaphore are set up by their constructors, while a
 * mutex or event starts empty and is filled by Create or, for the event, by assignment. Nothing
 * guards the stored handle or flag itself, so creating, closing or assigning must not overlap with
 * another thread's use of the same object.
 */
#include "sync.h"

namespace {

const LONG kSemaphoreMax = 0x7FFFFFFF;

bool IsRealHandle(HANDLE h)
{
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

}

// The flag has to be FALSE before Init reads it, or Init could return with the record never set
// up.
CVyCriticalSection::CVyCriticalSection() : m_bInit(FALSE)
{
    Init();
}

CVyCriticalSection::~CVyCriticalSection()
{
    Delete();
}

void CVyCriticalSection::Init()
{
    // A second Init on a live record would orphan its owner and waiters.
    if (m_bInit)
        return;
    ::InitializeCriticalSection(&m_cs);
    m_bInit = TRUE;
}

void CVyCriticalSection::Delete()
{
    if (!m_bInit)
        return;
    ::DeleteCriticalSection(&m_cs);
    m_bInit = FALSE;
}

void CVyCriticalSection::Enter()
{
    if (m_bInit)
        ::EnterCriticalSection(&m_cs);
}

void CVyCriticalSection::Leave()
{
    if (m_bInit)
        ::LeaveCriticalSection(&m_cs);
}

CVyMutex::CVyMutex() : m_hMutex(nullptr)
{
}

CVyMutex::~CVyMutex()
{
    Close();
}

HANDLE CVyMutex::Create(BOOL bInitialOwner, LPCWSTR pszName)
{
    Close();
    // For a name that already exists this yields a handle to that mutex, and bInitialOwner is
    // ignored.
    m_hMutex = ::CreateMutexW(nullptr, bInitialOwner, pszName);
    return m_hMutex;
}

HANDLE CVyMutex::Open(BOOL bInherit, LPCWSTR pszName)
{
    return ::OpenMutexW(0, bInherit, pszName);
}

int CVyMutex::Lock(DWORD dwTimeout)
{
    if (m_hMutex == nullptr)
        return 0;
    DWORD dwResult = ::WaitForSingleObject(m_hMutex, dwTimeout);
    // An abandoned mutex is owned too, so it needs an Unlock; the data it guards may be half
    // changed.
    return (dwResult == WAIT_OBJECT_0 || dwResult == WAIT_ABANDONED) ? 1 : 0;
}

int CVyMutex::Unlock()
{
    if (m_hMutex == nullptr)
        return 1;
    return ::ReleaseMutex(m_hMutex) ? 1 : 0;
}

int CVyMutex::Close()
{
    HANDLE h = m_hMutex;
    // Cleared before closing, so the object is empty even when CloseHandle fails.
    m_hMutex = nullptr;
    if (!IsRealHandle(h))
        return 1;
    return ::CloseHandle(h);
}

DWORD CVyMutex::Wait(DWORD dwTimeout)
{
    if (m_hMutex == nullptr)
        return WAIT_FAILED;
    return ::WaitForSingleObject(m_hMutex, dwTimeout);
}

CVyEvent::CVyEvent() : m_hEvent(nullptr)
{
}

CVyEvent::~CVyEvent()
{
    Close();
}

HANDLE CVyEvent::Create(LPCWSTR pszName, BOOL bManualReset, BOOL bInitialState)
{
    Close();
    m_hEvent = ::CreateEventW(nullptr, bManualReset, bInitialState, pszName);
    return m_hEvent;
}

CVyEvent& CVyEvent::operator=(HANDLE hEvent)
{
    // Closing first would store a handle that was just closed.
    if (hEvent == m_hEvent)
        return *this;
    Close();
    m_hEvent = hEvent;
    return *this;
}

int CVyEvent::Set()
{
    if (m_hEvent == nullptr)
        return 0;
    return ::SetEvent(m_hEvent);
}

int CVyEvent::Reset()
{
    if (m_hEvent == nullptr)
        return 0;
    return ::ResetEvent(m_hEvent);
}

int CVyEvent::Pulse()
{
    if (m_hEvent == nullptr)
        return 0;
    // Only threads already waiting are released, one of them for an auto-reset event; with none
    // waiting the pulse is lost.
    return ::PulseEvent(m_hEvent);
}

DWORD CVyEvent::Wait(DWORD dwTimeout)
{
    if (m_hEvent == nullptr)
        return WAIT_FAILED;
    return ::WaitForSingleObject(m_hEvent, dwTimeout);
}

int CVyEvent::Close()
{
    if (!IsRealHandle(m_hEvent)) {
        m_hEvent = nullptr;
        return 1;
    }
    // A failed close keeps the handle, so the caller can see what is still held.
    BOOL bClosed = ::CloseHandle(m_hEvent);
    if (bClosed)
        m_hEvent = nullptr;
    return bClosed;
}

// Starts with no counts, so Lock blocks until an Unlock adds one.
CVySemaphore::CVySemaphore() : CVySemaphore(0)
{
}

CVySemaphore::CVySemaphore(LONG lInitialCount)
    : m_lInitialCount(lInitialCount), m_hSemaphore(::CreateSemaphoreW(nullptr, lInitialCount, kSemaphoreMax, nullptr))
{
}

CVySemaphore::~CVySemaphore()
{
    if (IsRealHandle(m_hSemaphore))
        ::CloseHandle(m_hSemaphore);
}

int CVySemaphore::Lock(LONG lTimeout)
{
    if (m_hSemaphore == nullptr)
        return 0;
    // 250 waits up to 250 ms, while 0 and -1 both wait without limit, so Lock cannot poll.
    DWORD dwTimeout = lTimeout <= 0 ? INFINITE : static_cast<DWORD>(lTimeout);
    return ::WaitForSingleObject(m_hSemaphore, dwTimeout) == WAIT_OBJECT_0 ? 1 : 0;
}

int CVySemaphore::Unlock(LONG lCount, LONG* plPreviousCount)
{
    if (m_hSemaphore == nullptr)
        return 0;
    return ::ReleaseSemaphore(m_hSemaphore, lCount, plPreviousCount) ? 1 : 0;
}
