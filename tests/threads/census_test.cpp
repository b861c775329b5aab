// The leak census of the threads folder: threads, timers and every kind of lock, made, used once
// and deleted.
#include "support/census.h"
#include "threads/localmutex.h"
#include "threads/sync.h"
#include "threads/thread.h"
#include "threads/timer.h"

#include <mmsystem.h>

namespace {

using vytest::CensusRow;

const int kCycles = 200;
const int kThreadCycles = 50;   // a thread start and join, or a timer set on the platform's timer
                                // thread and cancelled, costs some milliseconds under Wine

DWORD WINAPI ReturnAtOnce(LPVOID)
{
    return 0;
}

DWORD WINAPI WaitForStopRequest(LPVOID pParam)
{
    static_cast<CVyThread*>(pParam)->WaitForStop(INFINITE);
    return 0;
}

std::shared_ptr<void> MakeThread(HWND)
{
    auto p = std::make_shared<CVyThread>();
    p->Create(ReturnAtOnce, nullptr);
    p->Join();
    p->Close();
    return p;
}

std::shared_ptr<void> MakeStoppedThread(HWND)
{
    auto p = std::make_shared<CVyThread>();
    p->Create(WaitForStopRequest, p.get());
    p->Stop();
    return p;
}

void CALLBACK CountTick(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    ::InterlockedIncrement(reinterpret_cast<volatile LONG*>(dwUser));
}

int CountMediaTick(DWORD_PTR dwUser)
{
    ::InterlockedIncrement(reinterpret_cast<volatile LONG*>(dwUser));
    return 0;
}

volatile LONG g_lTicks = 0;

std::shared_ptr<void> MakeTimer(HWND)
{
    auto p = std::make_shared<CVyTimer>();
    p->Start(50, CountTick, reinterpret_cast<DWORD_PTR>(&g_lTicks), TIME_PERIODIC);
    p->Stop();
    return p;
}

std::shared_ptr<void> MakeMediaTimer(HWND)
{
    auto p = std::make_shared<CVyMediaTimer>();
    p->SetEvent(50, 1, reinterpret_cast<DWORD_PTR>(&g_lTicks), CountMediaTick, TIME_PERIODIC);
    return p;
}

std::shared_ptr<void> MakeCriticalSection(HWND)
{
    auto p = std::make_shared<CVyCriticalSection>();
    p->Enter();
    p->Leave();
    return p;
}

std::shared_ptr<void> MakeMutex(HWND)
{
    auto p = std::make_shared<CVyMutex>();
    p->Create();
    p->Lock();
    p->Unlock();
    return p;
}

std::shared_ptr<void> MakeEvent(HWND)
{
    auto p = std::make_shared<CVyEvent>();
    p->Create(nullptr, TRUE, FALSE);
    p->Set();
    p->Wait(0);
    return p;
}

std::shared_ptr<void> MakeSemaphore(HWND)
{
    auto p = std::make_shared<CVySemaphore>(1);
    p->Lock();
    p->Unlock();
    return p;
}

std::shared_ptr<void> MakeLocalMutex(HWND)
{
    auto p = std::make_shared<CVyLocalMutex>();
    p->Create();
    p->Lock();
    p->Lock();
    p->Unlock();
    p->Unlock();
    return p;
}

void CALLBACK IgnoreTick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)
{
}

// The platform's timer service starts a thread for the first timer and ends it some time after the
// last one: a timer of the host's, running all along, keeps that thread and its handles out of
// the counts.
class TimerServiceHost {
public:
    TimerServiceHost() { m_keepAlive.Start(1000, IgnoreTick, 0, TIME_PERIODIC); }

    HWND hwnd() const { return m_window.hwnd(); }

private:
    vytest::HiddenParent m_window;
    CVyTimer m_keepAlive;
};

const CensusRow kRows[] = {
    {"Thread", MakeThread, kThreadCycles, nullptr},
    {"StoppedThread", MakeStoppedThread, kThreadCycles, nullptr},
    {"Timer", MakeTimer, kThreadCycles, nullptr},
    {"MediaTimer", MakeMediaTimer, kThreadCycles, nullptr},
    {"CriticalSection", MakeCriticalSection, kCycles, nullptr},
    {"Mutex", MakeMutex, kCycles, nullptr},
    {"Event", MakeEvent, kCycles, nullptr},
    {"Semaphore", MakeSemaphore, kCycles, nullptr},
    {"LocalMutex", MakeLocalMutex, kCycles, nullptr},
};

CENSUS_TABLE(kRows, TimerServiceHost);

}
