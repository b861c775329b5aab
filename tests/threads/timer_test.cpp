/*
 * Runs CVyTimer and CVyMediaTimer on real multimedia timers and checks the stored settings, the
 * cancelling of old timers and the waiting for a callback in progress. A test passes the address
 * of a Ticks as user data; two callbacks, one for each timer class, cast it back and hand it to
 * Tick, which counts, signals and then blocks or runs a step as the test has arranged. Callbacks
 * come on another thread, so the Ticks is set up before the timer starts and has to outlive it.
 * Afterwards IsGone asks the platform about an id the test has copied.
 */
#include "threads/thread.h"
#include "threads/timer.h"

#include <gtest/gtest.h>

#include <type_traits>

static_assert(!std::is_copy_constructible<CVyTimer>::value, "timers are not copied");
static_assert(!std::is_copy_assignable<CVyTimer>::value, "timers are not copied");
static_assert(!std::is_copy_constructible<CVyMediaTimer>::value, "timers are not copied");
static_assert(!std::is_copy_assignable<CVyMediaTimer>::value, "timers are not copied");
static_assert(sizeof(DWORD_PTR) == sizeof(void*), "timer user data carries a pointer");

namespace {

const DWORD kHangGuard = 30000;  // only stops a broken timer from hanging the suite

// What a callback sees and does: it counts its calls, keeps the value it was given, signals after
// a number of calls, and may block until released or run one extra step.
struct Ticks {
    Ticks()
        : lCalls(0), lFinished(0), dwSeen(0), lSignalAt(1), hReached(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          hStepped(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), hRelease(nullptr), pfnStep(nullptr),
          pStepArg(nullptr)
    {
    }
    // hRelease is not closed here: the test that makes it closes it.
    ~Ticks()
    {
        ::CloseHandle(hReached);
        ::CloseHandle(hStepped);
    }
    bool WaitReached() { return ::WaitForSingleObject(hReached, kHangGuard) == WAIT_OBJECT_0; }
    bool WaitStepped() { return ::WaitForSingleObject(hStepped, kHangGuard) == WAIT_OBJECT_0; }

    // Counts on entry while lFinished counts after the blocking part, so equal values mean that no
    // call is in between.
    volatile LONG lCalls;
    volatile LONG lFinished;
    DWORD_PTR dwSeen;
    LONG lSignalAt;
    HANDLE hReached;
    HANDLE hStepped;           // signalled once a call has run its step
    HANDLE hRelease;           // when set, every call blocks on it after signalling
    void (*pfnStep)(void*);    // when set, every call ends with it
    void* pStepArg;
};

void Tick(Ticks* pTicks, DWORD_PTR dwSeen)
{
    // Written before the event is set, so a test that has waited for hReached reads a finished
    // value.
    pTicks->dwSeen = dwSeen;
    // The increment returns the new count, so just one call matches: with lSignalAt at 3, the
    // third.
    if (::InterlockedIncrement(&pTicks->lCalls) == pTicks->lSignalAt)
        ::SetEvent(pTicks->hReached);
    if (pTicks->hRelease != nullptr)
        ::WaitForSingleObject(pTicks->hRelease, kHangGuard);
    ::InterlockedIncrement(&pTicks->lFinished);
    if (pTicks->pfnStep == nullptr)
        return;
    // The step may delete the timer that is calling, so from here on only the Ticks is touched.
    // Setting hStepped afterwards proves that the step came back.
    pTicks->pfnStep(pTicks->pStepArg);
    ::SetEvent(pTicks->hStepped);
}

int MediaTickBus(DWORD_PTR dwUser)
{
    Tick(reinterpret_cast<Ticks*>(dwUser), dwUser);
    return 0;
}

void CALLBACK TimerTickBus(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    Tick(reinterpret_cast<Ticks*>(dwUser), dwUser);
}

DWORD_PTR Of(Ticks& ticks)
{
    return reinterpret_cast<DWORD_PTR>(&ticks);
}

// The platform no longer knows the timer: it was cancelled (or, for a one-shot, has fired).
bool IsGone(UINT uTimerId)
{
    // Asking has an effect: a timer that is still known is cancelled by the question. An id of 0
    // means that no timer was made and does not count as gone.
    return uTimerId != 0 && ::timeKillEvent(uTimerId) != TIMERR_NOERROR;
}

void DeleteMediaTimerBus(void* pTimer)
{
    delete static_cast<CVyMediaTimer*>(pTimer);
}

// Puts the deletion on a thread of its own, so the test can watch whether the destructor is still
// waiting.
DWORD WINAPI DeleteMediaTimerThreadBus(LPVOID pTimer)
{
    DeleteMediaTimerBus(pTimer);
    return 0;
}

}

TEST(CVyTimer, StopWithoutStartReturnsZeroAndChangesNothing)
{
    CVyTimer timer;
    EXPECT_EQ(0, timer.Stop());
    EXPECT_EQ(0u, timer.m_uTimerId);
    EXPECT_EQ(0u, timer.m_uResolution);
    EXPECT_EQ(nullptr, timer.m_pfnProc);
}

TEST(CVyTimer, PeriodicTimerCallsTheHostsProcedureUntilStopped)
{
    Ticks ticks;
    // Three calls can come only from a timer that repeats.
    ticks.lSignalAt = 3;
    CVyTimer timer;
    ASSERT_EQ(1, timer.Start(5, TimerTickBus, Of(ticks), TIME_PERIODIC));
    EXPECT_NE(0u, timer.m_uResolution);
    EXPECT_EQ(TimerTickBus, timer.m_pfnProc);
    ASSERT_TRUE(ticks.WaitReached());
    EXPECT_EQ(Of(ticks), ticks.dwSeen);
    // Copied because Stop sets the member back to 0.
    UINT uTimerId = timer.m_uTimerId;
    EXPECT_EQ(1, timer.Stop());
    EXPECT_EQ(0u, timer.m_uTimerId);
    EXPECT_EQ(0u, timer.m_uResolution);
    EXPECT_TRUE(IsGone(uTimerId));
}

namespace {

// A call that is still running when the test stops the timer: it stays inside for a while.
struct SlowCall {
    // Goes up on entry and lLeft goes up after the sleep; a difference means a call is still
    // inside.
    volatile LONG lEntered = 0;
    volatile LONG lLeft = 0;
};

void CALLBACK SlowTickBus(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    SlowCall* pCall = reinterpret_cast<SlowCall*>(dwUser);
    ::InterlockedIncrement(&pCall->lEntered);
    ::Sleep(100);
    ::InterlockedIncrement(&pCall->lLeft);
}

}

// The host's data may go as soon as Stop returns: no call of its procedure is still running then.
TEST(CVyTimer, StopReturnsOnlyOnceNoCallIsRunning)
{
    SlowCall call;
    CVyTimer timer;
    ASSERT_EQ(1, timer.Start(5, SlowTickBus, reinterpret_cast<DWORD_PTR>(&call), TIME_PERIODIC));
    // Looks every 5 ms for a call that stays inside for 100 ms, so Stop normally meets one in
    // progress. The guard bounds the loop if no call comes.
    for (DWORD dwWaited = 0; call.lEntered == 0 && dwWaited < kHangGuard; dwWaited += 5)
        ::Sleep(5);
    ASSERT_NE(0, call.lEntered);
    EXPECT_EQ(1, timer.Stop());
    EXPECT_EQ(call.lEntered, call.lLeft);
}

// A failed start still leaves a timer resolution behind. Stop has to clear it even though it
// returns 0 for want of a timer to cancel.
TEST(CVyTimer, FailedStartKeepsTheResolutionOnlyUntilStop)
{
    struct Case {
        const char* pszName;
        UINT uDelay;
        LPTIMECALLBACK pfnProc;
    } cases[] = {
        {"no procedure", 10, nullptr},
        {"no delay", 0, TimerTickBus},
    };
    for (const Case& c : cases) {
        Ticks ticks;
        CVyTimer timer;
        EXPECT_EQ(0, timer.Start(c.uDelay, c.pfnProc, Of(ticks), TIME_ONESHOT)) << c.pszName;
        EXPECT_EQ(0u, timer.m_uTimerId) << c.pszName;
        EXPECT_NE(0u, timer.m_uResolution) << c.pszName;
        EXPECT_EQ(0, timer.Stop()) << c.pszName;
        EXPECT_EQ(0u, timer.m_uResolution) << c.pszName;
    }
}

TEST(CVyTimer, StartOnARunningTimerCancelsTheOldOne)
{
    Ticks ticks;
    CVyTimer timer;
    // Periodic, so the timer does not lapse by firing: if the first id is gone later, the second
    // Start has cancelled it.
    ASSERT_EQ(1, timer.Start(1000, TimerTickBus, Of(ticks), TIME_PERIODIC));
    UINT uFirst = timer.m_uTimerId;
    ASSERT_EQ(1, timer.Start(1000, TimerTickBus, Of(ticks), TIME_PERIODIC));
    EXPECT_TRUE(IsGone(uFirst));
    EXPECT_NE(0u, timer.m_uTimerId);
    EXPECT_EQ(1, timer.Stop());
}

TEST(CVyTimer, DestructorStopsARunningTimer)
{
    Ticks ticks;
    UINT uTimerId = 0;
    {
        // The inner scope runs the destructor; the id was copied out because the object is gone
        // when the platform is asked.
        CVyTimer timer;
        ASSERT_EQ(1, timer.Start(1000, TimerTickBus, Of(ticks), TIME_PERIODIC));
        uTimerId = timer.m_uTimerId;
    }
    EXPECT_TRUE(IsGone(uTimerId));
}

TEST(CVyMediaTimer, KillWithoutTimerReturnsZero)
{
    CVyMediaTimer timer;
    EXPECT_EQ(0u, timer.m_uTimerId);
    EXPECT_EQ(0, timer.KillEvent());
}

TEST(CVyMediaTimer, OneShotCallsBackOnceWithTheStoredUserData)
{
    Ticks ticks;
    CVyMediaTimer timer;
    ASSERT_EQ(1, timer.SetEvent(10, 1, Of(ticks), MediaTickBus, TIME_ONESHOT));
    EXPECT_EQ(10u, timer.m_uDelay);
    EXPECT_EQ(1u, timer.m_uResolution);
    EXPECT_EQ(Of(ticks), timer.m_dwUserData);
    ASSERT_TRUE(ticks.WaitReached());
    EXPECT_EQ(Of(ticks), ticks.dwSeen);
    // The result is not checked, since the one-shot has already fired by now.
    timer.KillEvent();
    EXPECT_EQ(1, ticks.lCalls);
}

TEST(CVyMediaTimer, PeriodicCallsBackUntilKilledAndKillWaitsForTheCallback)
{
    Ticks ticks;
    ticks.lSignalAt = 5;
    CVyMediaTimer timer;
    ASSERT_EQ(1, timer.SetEvent(10, 1, Of(ticks), MediaTickBus, TIME_PERIODIC));
    ASSERT_TRUE(ticks.WaitReached());
    EXPECT_EQ(1, timer.KillEvent());
    EXPECT_EQ(0u, timer.m_uTimerId);
    // The kill waits for a callback in progress: none runs or starts once it has returned.
    EXPECT_EQ(ticks.lCalls, ticks.lFinished);
}

TEST(CVyMediaTimer, SetEventOnARunningTimerCancelsTheOldOne)
{
    Ticks ticks;
    CVyMediaTimer timer;
    ASSERT_EQ(1, timer.SetEvent(1000, 1, Of(ticks), MediaTickBus, TIME_PERIODIC));
    UINT uFirst = timer.m_uTimerId;
    ASSERT_EQ(1, timer.SetEvent(1000, 1, Of(ticks), MediaTickBus, TIME_PERIODIC));
    EXPECT_TRUE(IsGone(uFirst));
    EXPECT_EQ(1, timer.KillEvent());
}

TEST(CVyMediaTimer, DestroyedBesideItsRunningCallbackWaitsForIt)
{
    Ticks ticks;
    // Manual-reset, so once it is set, later calls of the periodic timer pass through as well.
    ticks.hRelease = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CVyMediaTimer* pTimer = new CVyMediaTimer;
    ASSERT_EQ(1, pTimer->SetEvent(5, 1, Of(ticks), MediaTickBus, TIME_PERIODIC));
    ASSERT_TRUE(ticks.WaitReached());
    UINT uTimerId = pTimer->m_uTimerId;

    CVyThread destroyer;
    ASSERT_NE(nullptr, destroyer.Create(DeleteMediaTimerThreadBus, pTimer));
    // The callback is held by hRelease, so a destructor that waits for it cannot finish within 50
    // ms. Once released, it must finish and leave no call half done.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), destroyer.Wait(50)) << "the destructor did not wait";
    ::SetEvent(ticks.hRelease);
    ASSERT_EQ(WAIT_OBJECT_0, destroyer.Wait(kHangGuard));
    EXPECT_EQ(ticks.lCalls, ticks.lFinished);
    EXPECT_TRUE(IsGone(uTimerId));
    ::CloseHandle(ticks.hRelease);
}

// A destructor that waited for the running callback would wait for itself here. The deletion has
// to return inside the call, and the periodic timer must not call again.
TEST(CVyMediaTimer, DestroyedInsideItsOwnCallback)
{
    for (UINT uType : {TIME_ONESHOT, TIME_PERIODIC}) {
        Ticks ticks;
        CVyMediaTimer* pTimer = new CVyMediaTimer;
        // Set before SetEvent starts the timer, because the first call may come 5 ms later.
        ticks.pfnStep = DeleteMediaTimerBus;
        ticks.pStepArg = pTimer;
        ASSERT_EQ(1, pTimer->SetEvent(5, 1, Of(ticks), MediaTickBus, uType));
        UINT uTimerId = pTimer->m_uTimerId;
        ASSERT_TRUE(ticks.WaitStepped()) << "the deleting call did not come back";
        EXPECT_EQ(1, ticks.lCalls);
        EXPECT_TRUE(IsGone(uTimerId));
    }
}
