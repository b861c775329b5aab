#include "thread.h"

namespace {

const DWORD kTerminateWait = 10000;
const DWORD kStartWait = 10000;  // bound for a thread still starting when it is to be ended
const DWORD kSuspendFailed = 0xFFFFFFFF;  // what SuspendThread and ResumeThread return on failure

// Platform priority of each index GetPriority returns.
const int kPriorities[] = {
    THREAD_PRIORITY_IDLE,
    THREAD_PRIORITY_LOWEST,
    THREAD_PRIORITY_BELOW_NORMAL,
    THREAD_PRIORITY_NORMAL,
    THREAD_PRIORITY_ABOVE_NORMAL,
    THREAD_PRIORITY_HIGHEST,
    THREAD_PRIORITY_TIME_CRITICAL,
};

bool IsRealHandle(HANDLE h)
{
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

// What the new thread needs before it enters the routine; it frees the record itself.
struct StartRecord {
    LPTHREAD_START_ROUTINE pfnRoutine;
    LPVOID pParam;
    HANDLE hStarted;
};

// Under Wine, a thread ended by force while it is starting up, or around a handle being closed,
// takes the process down or hangs it. So the signal that lets Terminate go ahead is the very
// last thing before the routine, and nothing is released after it.
DWORD WINAPI StartBus(LPVOID pRecord)
{
    StartRecord* pStart = static_cast<StartRecord*>(pRecord);
    StartRecord start = *pStart;
    delete pStart;
    if (start.hStarted != nullptr)
        ::SetEvent(start.hStarted);
    return start.pfnRoutine(start.pParam);
}

// The started event belongs to the object, so it may not be closed or reused while a thread of
// it could still signal it: every path that lets go of the thread waits for its start first.
void WaitForStart(HANDLE hStarted, HANDLE hThread)
{
    if (hStarted == nullptr || !IsRealHandle(hThread))
        return;
    HANDLE hWaits[] = {hStarted, hThread};
    ::WaitForMultipleObjects(2, hWaits, FALSE, kStartWait);
}

}

CVyThread::CVyThread()
    : m_hThread(nullptr), m_dwThreadId(0), m_hStop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hStarted(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

DWORD CVyThread::Suspend()
{
    if (!IsRealHandle(m_hThread))
        return kSuspendFailed;
    return ::SuspendThread(m_hThread);
}

DWORD CVyThread::Resume()
{
    if (!IsRealHandle(m_hThread))
        return kSuspendFailed;
    return ::ResumeThread(m_hThread);
}

DWORD CVyThread::Join()
{
    // Waiting for oneself would never return.
    if (IsMe())
        return WAIT_FAILED;
    return Wait(INFINITE);
}

UINT CVyThread::GetPriority()
{
    int nPriority = ::GetThreadPriority(m_hThread);
    for (UINT i = 0; i < sizeof(kPriorities) / sizeof(kPriorities[0]); ++i) {
        if (kPriorities[i] == nPriority)
            return i;
    }
    return static_cast<UINT>(nPriority);
}

CVyThread::~CVyThread()
{
    Close();
    if (m_hStop != nullptr)
        ::CloseHandle(m_hStop);
    if (m_hStarted != nullptr)
        ::CloseHandle(m_hStarted);
}

HANDLE CVyThread::Create(LPTHREAD_START_ROUTINE pfnRoutine, LPVOID pParam)
{
    if (pfnRoutine == nullptr)
        return nullptr;
    WaitForStart(m_hStarted, m_hThread);
    if (m_hStop != nullptr)
        ::ResetEvent(m_hStop);
    if (m_hStarted != nullptr)
        ::ResetEvent(m_hStarted);
    StartRecord* pStart = new StartRecord{pfnRoutine, pParam, m_hStarted};
    // Started suspended so that handle and identifier are stored before the routine can ask IsMe.
    DWORD dwId = 0;
    HANDLE hThread = ::CreateThread(nullptr, 0, StartBus, pStart, CREATE_SUSPENDED, &dwId);
    if (hThread == nullptr) {
        delete pStart;
        return nullptr;
    }
    m_hThread = hThread;
    m_dwThreadId = dwId;
    ::ResumeThread(hThread);
    return hThread;
}

DWORD CVyThread::Wait(DWORD dwTimeout)
{
    if (!IsRealHandle(m_hThread))
        return WAIT_FAILED;
    return ::WaitForSingleObject(m_hThread, dwTimeout);
}

int CVyThread::SetPriority(int nPriority)
{
    return ::SetThreadPriority(m_hThread, nPriority);
}

int CVyThread::IsMe()
{
    return m_dwThreadId != 0 && ::GetCurrentThreadId() == m_dwThreadId ? 1 : 0;
}

void CVyThread::Exit(DWORD dwExitCode)
{
    ::ExitThread(dwExitCode);
}

int CVyThread::RequestStop()
{
    if (m_hStop == nullptr)
        return 0;
    return ::SetEvent(m_hStop);
}

int CVyThread::IsStopRequested()
{
    return WaitForStop(0) == WAIT_OBJECT_0 ? 1 : 0;
}

DWORD CVyThread::WaitForStop(DWORD dwTimeout)
{
    if (m_hStop == nullptr)
        return WAIT_FAILED;
    return ::WaitForSingleObject(m_hStop, dwTimeout);
}

HANDLE CVyThread::GetStopEvent()
{
    return m_hStop;
}

int CVyThread::Stop(DWORD dwTimeout, BOOL bForce)
{
    if (!IsRealHandle(m_hThread))
        return STOP_ENDED;
    RequestStop();
    // The thread cannot wait for its own end; it has been asked and returns when it sees that.
    if (IsMe())
        return STOP_FAILED;
    if (Wait(dwTimeout) == WAIT_OBJECT_0)
        return STOP_ENDED;
    if (!bForce)
        return STOP_FAILED;
    return Terminate() ? STOP_FORCED : STOP_FAILED;
}

int CVyThread::Terminate()
{
    if (!IsRealHandle(m_hThread)) {
        m_hThread = nullptr;
        m_dwThreadId = 0;
        return 1;
    }
    WaitForStart(m_hStarted, m_hThread);
    BOOL bResult = ::TerminateThread(m_hThread, 0);
    ::WaitForSingleObject(m_hThread, kTerminateWait);
    return bResult;
}

int CVyThread::Close()
{
    WaitForStart(m_hStarted, m_hThread);
    if (IsRealHandle(m_hThread) && !::CloseHandle(m_hThread))
        return 0;
    m_hThread = nullptr;
    m_dwThreadId = 0;
    return 1;
}
