/*
 * Runs small routines on real threads through CVyThread and checks what the object and the
 * platform report about them. The fixture shares one Job with the routine: the test drives it
 * through the object and two events, and the routine answers by exit code, by lSeen or by
 * signalling. Exit codes differ from routine to routine, so a code also tells which way it left. A
 * test therefore waits for the end of the thread before it reads the code, and closes the object
 * after that.
 */
#include "threads/thread.h"

#include <gtest/gtest.h>

#include <type_traits>

static_assert(!std::is_copy_constructible<CVyThread>::value, "threads are not copied");
static_assert(!std::is_copy_assignable<CVyThread>::value, "threads are not copied");

namespace {

const DWORD kHangGuard = 30000;  // only stops a broken thread from hanging the suite
const DWORD kTimedOut = WAIT_TIMEOUT;  // the platform defines it as a signed long

// What a routine is given: its own object, an event it may block on, one it signals before
// blocking, and room for what it saw.
struct Job {
    CVyThread* pThread;
    // Manual-reset, so a set that comes before the routine reaches its wait is not lost.
    HANDLE hGo;
    HANDLE hBlocking;
    volatile LONG lSeen;
};

// Does not look at the stop request, so it stands for a routine that ignores Stop. The code 21
// tells a normal return from a termination, for which the tests expect 0.
DWORD WINAPI WaitForGoBus(LPVOID pParam)
{
    Job* pJob = static_cast<Job*>(pParam);
    ::SetEvent(pJob->hBlocking);
    ::WaitForSingleObject(pJob->hGo, INFINITE);
    return 21;
}

class CVyThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_job.pThread = &m_thread;
        m_job.hGo = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_job.hBlocking = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // Neither 0 nor 1, so a routine that did not write its answer fails the check.
        m_job.lSeen = -1;
    }
    void TearDown() override
    {
        // Whatever a test left running is released, so nothing outlives the objects it uses.
        ::SetEvent(m_job.hGo);
        // Both signals are needed: WaitForStopBus, for one, does not look at the go event, and
        // WaitForGoBus does not look at the stop request.
        m_thread.RequestStop();
        // Comes before the handles are closed, because a routine may still be waiting on them.
        m_thread.Wait(kHangGuard);
        ::CloseHandle(m_job.hGo);
        ::CloseHandle(m_job.hBlocking);
    }

    HANDLE Start(LPTHREAD_START_ROUTINE pfnRoutine) { return m_thread.Create(pfnRoutine, &m_job); }

    // Starts a routine that blocks on the go event and returns once it is about to block there.
    bool StartBlocked()
    {
        ::ResetEvent(m_job.hBlocking);
        // The && skips the wait when no thread was made. The event is reset before the start,
        // since one left set by an earlier run would end this wait too soon.
        return Start(WaitForGoBus) != nullptr && ::WaitForSingleObject(m_job.hBlocking, kHangGuard) == WAIT_OBJECT_0;
    }

    // Reads through the raw handle, so call it before Close and after a wait; a thread still
    // running would give STILL_ACTIVE.
    DWORD ExitCode()
    {
        // Remains if the query fails, and equals none of the expected codes.
        DWORD dwCode = 0xDEAD;
        ::GetExitCodeThread(m_thread.m_hThread, &dwCode);
        return dwCode;
    }

    CVyThread m_thread;
    Job m_job;
};

DWORD WINAPI ReportIsMeBus(LPVOID pParam)
{
    Job* pJob = static_cast<Job*>(pParam);
    pJob->lSeen = pJob->pThread->IsMe();
    return 0;
}

DWORD WINAPI PollStopBus(LPVOID pParam)
{
    Job* pJob = static_cast<Job*>(pParam);
    while (!pJob->pThread->IsStopRequested())
        ::Sleep(1);
    return 7;
}

DWORD WINAPI WaitStopOrGoBus(LPVOID pParam)
{
    Job* pJob = static_cast<Job*>(pParam);
    HANDLE hWaits[] = {pJob->pThread->GetStopEvent(), pJob->hGo};
    // The result is the lowest signalled index, so with both events set the stop request wins and
    // the code is 8.
    return ::WaitForMultipleObjects(2, hWaits, FALSE, INFINITE) == WAIT_OBJECT_0 ? 8 : 9;
}

DWORD WINAPI WaitForStopBus(LPVOID pParam)
{
    Job* pJob = static_cast<Job*>(pParam);
    return pJob->pThread->WaitForStop(INFINITE) == WAIT_OBJECT_0 ? 10 : 11;
}

DWORD WINAPI SeesNoStopThenWaitsBus(LPVOID pParam)
{
    Job* pJob = static_cast<Job*>(pParam);
    // Read before hBlocking is signalled. The test calls Stop only after that signal, so its own
    // request cannot be what is seen here.
    pJob->lSeen = pJob->pThread->IsStopRequested();
    ::SetEvent(pJob->hBlocking);
    pJob->pThread->WaitForStop(INFINITE);
    return 0;
}

DWORD WINAPI StopsItselfBus(LPVOID pParam)
{
    Job* pJob = static_cast<Job*>(pParam);
    // A thread cannot wait for its own end, so the request is made but the stop reports failure.
    // Had it been forced, the routine would not live to return 12.
    int nResult = pJob->pThread->Stop(0);
    return nResult == CVyThread::STOP_FAILED && pJob->pThread->IsStopRequested() ? 12 : 13;
}

DWORD WINAPI JoinsItselfBus(LPVOID pParam)
{
    // The result of Join becomes the exit code, which is how the test sees WAIT_FAILED.
    return static_cast<Job*>(pParam)->pThread->Join();
}

DWORD WINAPI ExitsWith42Bus(LPVOID)
{
    CVyThread::Exit(42);
    // Reached only if Exit came back; the test would then read 0 instead of 42.
    return 0;
}

struct GoDone {
    HANDLE hGo;
    HANDLE hDone;
};

DWORD WINAPI WaitThenSignalBus(LPVOID pParam)
{
    GoDone* pPair = static_cast<GoDone*>(pParam);
    ::WaitForSingleObject(pPair->hGo, INFINITE);
    ::SetEvent(pPair->hDone);
    return 0;
}

}

TEST(CVyThreadEmpty, ObjectWithoutThreadGivesDefinedResults)
{
    CVyThread thread;
    EXPECT_EQ(nullptr, thread.m_hThread);
    EXPECT_EQ(0u, thread.m_dwThreadId);
    EXPECT_EQ(0, thread.IsMe());
    EXPECT_EQ(WAIT_FAILED, thread.Wait(0));
    EXPECT_EQ(0xFFFFFFFFu, thread.Suspend());
    EXPECT_EQ(0xFFFFFFFFu, thread.Resume());
    // With nothing to end, Stop and Terminate count as done, while waiting, suspending and
    // resuming report failure.
    EXPECT_EQ(CVyThread::STOP_ENDED, thread.Stop(0));
    EXPECT_EQ(1, thread.Terminate());
    EXPECT_NE(0, thread.Close());
    EXPECT_NE(0, thread.Close());
    EXPECT_EQ(nullptr, thread.Create(nullptr, nullptr));
}

TEST_F(CVyThreadTest, RoutineRunsWithItsParameterAndEndsWithItsCode)
{
    ASSERT_NE(nullptr, Start(WaitForGoBus));
    EXPECT_NE(0u, m_thread.m_dwThreadId);
    EXPECT_EQ(kTimedOut, m_thread.Wait(0));
    ::SetEvent(m_job.hGo);
    EXPECT_EQ(WAIT_OBJECT_0, m_thread.Join());
    EXPECT_EQ(21u, ExitCode());
}

TEST_F(CVyThreadTest, IsMeOnlyOnTheStartedThread)
{
    ASSERT_NE(nullptr, Start(ReportIsMeBus));
    ASSERT_EQ(WAIT_OBJECT_0, m_thread.Wait(kHangGuard));
    EXPECT_EQ(1, m_job.lSeen);
    EXPECT_EQ(0, m_thread.IsMe());
}

// The platform's values are signed and unevenly spaced; the index closes the gaps.
// THREAD_PRIORITY_NORMAL is 0 and reads as 3, THREAD_PRIORITY_BELOW_NORMAL is -1 and reads as 2.
TEST_F(CVyThreadTest, PriorityReadsAsItsIndex)
{
    struct Row {
        int nPlatform;
        UINT uIndex;
    };
    const Row rows[] = {
        {THREAD_PRIORITY_IDLE, 0},         {THREAD_PRIORITY_LOWEST, 1},
        {THREAD_PRIORITY_BELOW_NORMAL, 2}, {THREAD_PRIORITY_NORMAL, 3},
        {THREAD_PRIORITY_ABOVE_NORMAL, 4}, {THREAD_PRIORITY_HIGHEST, 5},
        {THREAD_PRIORITY_TIME_CRITICAL, 6},
    };
    ASSERT_TRUE(StartBlocked());
    EXPECT_EQ(3u, m_thread.GetPriority());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nPlatform);
        EXPECT_NE(0, m_thread.SetPriority(row.nPlatform));
        EXPECT_EQ(row.uIndex, m_thread.GetPriority());
    }
}

TEST_F(CVyThreadTest, SuspendCountsAndHoldsTheThreadUntilBackToZero)
{
    ASSERT_TRUE(StartBlocked());
    // Suspend and Resume return the count from before the call: 0 and 1 going up, then 2 coming
    // down, which leaves one suspension in place.
    EXPECT_EQ(0u, m_thread.Suspend());
    EXPECT_EQ(1u, m_thread.Suspend());
    EXPECT_EQ(2u, m_thread.Resume());

    ::SetEvent(m_job.hGo);
    EXPECT_EQ(kTimedOut, m_thread.Wait(50));  // still suspended once
    EXPECT_EQ(1u, m_thread.Resume());
    EXPECT_EQ(WAIT_OBJECT_0, m_thread.Wait(kHangGuard));
}

TEST_F(CVyThreadTest, TerminateEndsABlockedThreadAndKeepsTheHandle)
{
    ASSERT_TRUE(StartBlocked());
    EXPECT_NE(0, m_thread.Terminate());
    EXPECT_NE(nullptr, m_thread.m_hThread);
    // TerminateThread only starts the ending, so a wait of zero succeeds here only if Terminate
    // has itself waited for the end.
    EXPECT_EQ(WAIT_OBJECT_0, m_thread.Wait(0));
    EXPECT_EQ(0u, ExitCode());
    EXPECT_NE(0, m_thread.Close());
    EXPECT_EQ(nullptr, m_thread.m_hThread);
    EXPECT_EQ(0u, m_thread.m_dwThreadId);
}

TEST_F(CVyThreadTest, StopEndsCooperativeRoutinesByThemselves)
{
    struct Row {
        LPTHREAD_START_ROUTINE pfnRoutine;
        DWORD dwExitCode;
    };
    const Row rows[] = {{PollStopBus, 7}, {WaitStopOrGoBus, 8}, {WaitForStopBus, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dwExitCode);
        ASSERT_NE(nullptr, Start(row.pfnRoutine));
        EXPECT_EQ(CVyThread::STOP_ENDED, m_thread.Stop(kHangGuard));
        EXPECT_EQ(row.dwExitCode, ExitCode());
        EXPECT_NE(0, m_thread.Close());
    }
}

TEST_F(CVyThreadTest, TerminateRightAfterCreateWaitsUntilTheThreadHasStarted)
{
    // Ending a thread inside the platform's start-up code would take the process down.
    const int kRounds = 20;
    for (int i = 0; i < kRounds; ++i) {
        // Uses Start and not StartBlocked, so that Terminate can meet a thread that has not
        // reached its routine yet. The timing varies, hence the repeated rounds.
        ASSERT_NE(nullptr, Start(WaitForGoBus));
        EXPECT_NE(0, m_thread.Terminate());
        EXPECT_EQ(WAIT_OBJECT_0, m_thread.Wait(0));
        EXPECT_EQ(0u, ExitCode());
        ASSERT_NE(0, m_thread.Close());
    }
}

TEST_F(CVyThreadTest, StopEndsARoutineThatIgnoresItByForce)
{
    ASSERT_TRUE(StartBlocked());
    EXPECT_EQ(CVyThread::STOP_FORCED, m_thread.Stop(50));
    EXPECT_EQ(WAIT_OBJECT_0, m_thread.Wait(0));
    EXPECT_EQ(0u, ExitCode());
}

TEST_F(CVyThreadTest, StopWithoutForceLeavesARoutineThatIgnoresIt)
{
    ASSERT_NE(nullptr, Start(WaitForGoBus));
    // FALSE forbids the forced end: after 10 ms the call gives up, the thread runs on with the
    // request still set, and it later returns its own 21.
    EXPECT_EQ(CVyThread::STOP_FAILED, m_thread.Stop(10, FALSE));
    EXPECT_EQ(kTimedOut, m_thread.Wait(0));
    EXPECT_TRUE(m_thread.IsStopRequested());
    ::SetEvent(m_job.hGo);
    EXPECT_EQ(WAIT_OBJECT_0, m_thread.Join());
    EXPECT_EQ(21u, ExitCode());
}

TEST_F(CVyThreadTest, CreateClearsAnEarlierStopRequest)
{
    ASSERT_NE(nullptr, Start(PollStopBus));
    ASSERT_EQ(CVyThread::STOP_ENDED, m_thread.Stop(kHangGuard));
    ASSERT_NE(0, m_thread.Close());

    ASSERT_NE(nullptr, Start(SeesNoStopThenWaitsBus));
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(m_job.hBlocking, kHangGuard));
    EXPECT_EQ(CVyThread::STOP_ENDED, m_thread.Stop(kHangGuard));
    EXPECT_EQ(0, m_job.lSeen);
}

TEST_F(CVyThreadTest, StopOnItsOwnThreadOnlyAsks)
{
    ASSERT_NE(nullptr, Start(StopsItselfBus));
    ASSERT_EQ(WAIT_OBJECT_0, m_thread.Wait(kHangGuard));
    EXPECT_EQ(12u, ExitCode());
}

TEST_F(CVyThreadTest, JoinOnItsOwnThreadFailsInsteadOfHanging)
{
    ASSERT_NE(nullptr, Start(JoinsItselfBus));
    ASSERT_EQ(WAIT_OBJECT_0, m_thread.Wait(kHangGuard));
    EXPECT_EQ(WAIT_FAILED, ExitCode());
}

TEST_F(CVyThreadTest, ExitEndsTheCallingThreadWithTheCode)
{
    ASSERT_NE(nullptr, Start(ExitsWith42Bus));
    ASSERT_EQ(WAIT_OBJECT_0, m_thread.Wait(kHangGuard));
    EXPECT_EQ(42u, ExitCode());
}

TEST(CVyThreadLifetime, DestroyingTheObjectLeavesTheRoutineRunning)
{
    GoDone pair = {::CreateEventW(nullptr, TRUE, FALSE, nullptr), ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    {
        // The object goes while the routine is still held by hGo. With no thread handle left,
        // hDone is the sign that the routine ran to its end.
        CVyThread thread;
        ASSERT_NE(nullptr, thread.Create(WaitThenSignalBus, &pair));
    }
    ::SetEvent(pair.hGo);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pair.hDone, kHangGuard));
    ::CloseHandle(pair.hGo);
    ::CloseHandle(pair.hDone);
}
