/*
 * Checks the critical section, both mutexes, the event and the semaphore for exclusion, ownership,
 * time-outs, closing and their results without a handle. Mutexes and critical sections belong to a
 * thread, so a test that needs a stranger runs a lambda through OnOtherThread, or keeps an
 * OtherThread when it must act while the lambda waits. The lambdas use the test's locals by
 * reference, so an OtherThread is declared after them and its destructor waits for the thread.
 * CountUnderLock sets four threads on one counter to show lost updates.
 */
#include "threads/localmutex.h"
#include "threads/sync.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

namespace {

// These checks stop the build if a class becomes copyable; a copy would hold the same handle or
// lock state a second time.
static_assert(!std::is_copy_constructible<CVyCriticalSection>::value, "sections are not copied");
static_assert(!std::is_copy_assignable<CVyCriticalSection>::value, "sections are not copied");
static_assert(!std::is_copy_constructible<CVyMutex>::value, "mutexes are not copied");
static_assert(!std::is_copy_assignable<CVyMutex>::value, "mutexes are not copied");
static_assert(!std::is_copy_constructible<CVyLocalMutex>::value, "local mutexes are not copied");
static_assert(!std::is_copy_assignable<CVyLocalMutex>::value, "local mutexes are not copied");
static_assert(!std::is_copy_constructible<CVyEvent>::value, "events are not copied");
static_assert(!std::is_copy_assignable<CVyEvent>::value, "events are not copied");
static_assert(!std::is_copy_constructible<CVySemaphore>::value, "semaphores are not copied");
static_assert(!std::is_copy_assignable<CVySemaphore>::value, "semaphores are not copied");

const DWORD kHangGuard = 30000;  // only stops a broken lock from hanging the suite
const DWORD kTimedOut = WAIT_TIMEOUT;  // the platform defines it as a signed long

// pParam points to the caller's std::function, which is not copied and must outlive the thread.
// Its return value becomes the thread's exit code.
DWORD WINAPI RunBus(LPVOID pParam)
{
    return (*static_cast<std::function<DWORD()>*>(pParam))();
}

// A started thread running fn; Result() waits for it to end and returns what fn returned.
class OtherThread {
public:
    explicit OtherThread(std::function<DWORD()> fn) : m_fn(std::move(fn))
    {
        // The thread starts in the body, after m_fn has been initialised, because it runs m_fn in
        // place through its address.
        m_hThread = ::CreateThread(nullptr, 0, RunBus, &m_fn, 0, nullptr);
    }
    // Waits before the members are destroyed, since the thread may still be running out of m_fn.
    ~OtherThread()
    {
        Result();
        ::CloseHandle(m_hThread);
    }
    // A copy would close the handle twice, and the thread keeps the address of this object's m_fn.
    OtherThread(const OtherThread&) = delete;
    OtherThread& operator=(const OtherThread&) = delete;

    // May be called repeatedly, as the handle of an ended thread stays signalled; the destructor
    // relies on this after a test has already asked.
    DWORD Result()
    {
        // Returned when the thread has not ended within kHangGuard, so a hang appears as a failed
        // comparison.
        DWORD dwCode = 0xDEAD;
        if (::WaitForSingleObject(m_hThread, kHangGuard) == WAIT_OBJECT_0)
            ::GetExitCodeThread(m_hThread, &dwCode);
        return dwCode;
    }
    bool HasEnded() { return ::WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0; }
    // The object keeps ownership; callers wait on the handle but must not close it.
    HANDLE Handle() const { return m_hThread; }

private:
    std::function<DWORD()> m_fn;
    HANDLE m_hThread;
};

// Blocks until fn has returned and its thread has ended. A lock that fn takes and does not release
// is therefore left with an ended owner, which the tests of abandoned locks depend on.
DWORD OnOtherThread(std::function<DWORD()> fn)
{
    OtherThread thread(std::move(fn));
    return thread.Result();
}

// Asks the system about the handle value only, so a closed value that has since been given out
// again would count as open.
bool IsOpenHandle(HANDLE h)
{
    DWORD dwFlags = 0;
    return ::GetHandleInformation(h, &dwFlags) != 0;
}

// The same base gives the same name throughout one process, while the process id keeps test
// processes running side by side apart.
std::wstring UniqueName(const wchar_t* pszBase)
{
    return std::wstring(L"vyclass-test-") + pszBase + L"-" + std::to_wstring(::GetCurrentProcessId());
}

// Several threads add to one plain counter under the lock; any lost update shows a broken lock.
// A hold of dwHoldMs every 50th time makes the others wait longer than any spin.
template <class Lockable>
LONG CountUnderLock(Lockable& lock, void (*enter)(Lockable&), void (*leave)(Lockable&), int nPerThread,
                    DWORD dwHoldMs = 0)
{
    const int kThreads = 4;
    // volatile forces a real read and a real write but makes the update no less divisible, so only
    // the lock can keep it whole.
    volatile LONG lCounter = 0;
    // All four threads run this one object on the caller's stack, which is why they are waited for
    // before the function returns.
    std::function<DWORD()> body = [&]() -> DWORD {
        for (int i = 0; i < nPerThread; ++i) {
            enter(lock);
            // Reading, giving up the processor and then writing widens the gap in which a broken
            // lock shows. If two threads both read 5, both write 6 and the total ends one short.
            LONG lSeen = lCounter;
            // With 300 passes a thread holds the lock at i = 0, 50 and so on up to 250: six times,
            // or 24 holds over the four threads.
            if (dwHoldMs != 0 && i % 50 == 0)
                ::Sleep(dwHoldMs);
            else
                ::SwitchToThread();
            lCounter = lSeen + 1;
            leave(lock);
        }
        return 0;
    };
    HANDLE hThreads[kThreads];
    for (HANDLE& h : hThreads)
        h = ::CreateThread(nullptr, 0, RunBus, &body, 0, nullptr);
    ::WaitForMultipleObjects(kThreads, hThreads, TRUE, kHangGuard);
    for (HANDLE h : hThreads)
        ::CloseHandle(h);
    return lCounter;
}

}

TEST(CVyCriticalSection, OwnerEntersAgainAndHoldsUntilLeftAsOften)
{
    CVyCriticalSection cs;
    cs.Enter();
    cs.Enter();
    // Tries the native section without blocking and leaves it at once if it got in. It has to run
    // on another thread, because the owner would simply enter again.
    auto tryFromOther = [&]() -> DWORD {
        if (!::TryEnterCriticalSection(&cs.m_cs))
            return 0;
        ::LeaveCriticalSection(&cs.m_cs);
        return 1;
    };
    EXPECT_EQ(0u, OnOtherThread(tryFromOther));
    cs.Leave();
    // One of two entries has been left, so the section must still be held.
    EXPECT_EQ(0u, OnOtherThread(tryFromOther));
    cs.Leave();
    EXPECT_EQ(1u, OnOtherThread(tryFromOther));
}

TEST(CVyCriticalSection, ExcludesConcurrentThreads)
{
    CVyCriticalSection cs;
    // The type is named because a lambda converts to a function pointer only once the parameter
    // type is known; it cannot be deduced from the lambda.
    LONG lTotal = CountUnderLock<CVyCriticalSection>(
        cs, [](CVyCriticalSection& c) { c.Enter(); }, [](CVyCriticalSection& c) { c.Leave(); }, 2000);
    EXPECT_EQ(4 * 2000, lTotal);
}

TEST(CVyCriticalSection, DeleteIsOnceAndInitRevivesTheSection)
{
    CVyCriticalSection cs;
    cs.Delete();
    EXPECT_FALSE(cs.m_bInit);
    // Relies on m_bInit being false: the native section must not be deleted a second time.
    cs.Delete();
    cs.Enter();  // harmless on a deleted record
    cs.Leave();

    cs.Init();
    EXPECT_TRUE(cs.m_bInit);
    cs.Enter();
    // The revived section must really exclude others, not just have its flag set again.
    EXPECT_EQ(0u, OnOtherThread([&]() -> DWORD { return ::TryEnterCriticalSection(&cs.m_cs) ? 1 : 0; }));
    cs.Leave();
    cs.Delete();
}

TEST(CVyMutex, WithoutHandleLocksNothingAndClosesHarmlessly)
{
    CVyMutex mutex;
    EXPECT_EQ(nullptr, mutex.m_hMutex);
    EXPECT_EQ(0, mutex.Lock(0));
    // Without a handle Unlock reports success although nothing was held, while Lock reports 0. A
    // result of 1 from Unlock is thus no proof that a lock was owned.
    EXPECT_EQ(1, mutex.Unlock());
    EXPECT_EQ(WAIT_FAILED, mutex.Wait(0));
    EXPECT_EQ(1, mutex.Close());

    // This value counts as no handle too: Close returns 1 and sets the member to null.
    mutex.m_hMutex = INVALID_HANDLE_VALUE;
    EXPECT_EQ(1, mutex.Close());
    EXPECT_EQ(nullptr, mutex.m_hMutex);
}

TEST(CVyMutex, CloseTwiceReleasesTheHandleOnce)
{
    CVyMutex mutex;
    ASSERT_NE(nullptr, mutex.Create());
    // A real close promises only a non-zero result, hence the looser check than the exact 1
    // expected when there is no handle.
    EXPECT_NE(0, mutex.Close());
    EXPECT_EQ(nullptr, mutex.m_hMutex);
    EXPECT_EQ(1, mutex.Close());
}

TEST(CVyMutex, LockZeroOnForeignOwnedMutexFailsAtOnce)
{
    CVyMutex mutex;
    ASSERT_NE(nullptr, mutex.Create());
    ASSERT_EQ(1, mutex.Lock(0));
    EXPECT_EQ(0u, OnOtherThread([&]() -> DWORD { return mutex.Lock(0); }));
    EXPECT_EQ(1, mutex.Unlock());
}

// What both mutex classes promise alike.
template <class Mutex> class RecursiveMutexTest : public ::testing::Test {};
using MutexTypes = ::testing::Types<CVyMutex, CVyLocalMutex>;
// Every test of this suite is compiled and run once for each class in MutexTypes, so it may use
// only what both offer.
TYPED_TEST_SUITE(RecursiveMutexTest, MutexTypes);

TYPED_TEST(RecursiveMutexTest, IsRecursiveAndNeedsAsManyUnlocks)
{
    TypeParam mutex;
    ASSERT_TRUE(mutex.Create());
    // Unlocks after a success, or the probing thread would end as owner and leave the mutex
    // abandoned for the next step.
    auto probe = [&]() -> DWORD {
        int nLocked = mutex.Lock(0);
        if (nLocked)
            mutex.Unlock();
        return nLocked;
    };
    EXPECT_EQ(1, mutex.Lock(0));
    EXPECT_EQ(1, mutex.Lock(0));
    // A successful Wait takes the lock just as Lock does. That makes three levels, so the mutex is
    // still held after two unlocks and free after the third.
    EXPECT_EQ(WAIT_OBJECT_0, mutex.Wait(0));
    EXPECT_EQ(1, mutex.Unlock());
    EXPECT_EQ(1, mutex.Unlock());
    EXPECT_EQ(0u, OnOtherThread(probe));
    EXPECT_EQ(1, mutex.Unlock());
    EXPECT_EQ(1u, OnOtherThread(probe));
    EXPECT_EQ(0, mutex.Unlock());  // no longer owned
}

TYPED_TEST(RecursiveMutexTest, UnlockByNonOwnerFailsAndKeepsTheOwner)
{
    TypeParam mutex;
    // TRUE makes the creating thread the owner, with one level to release.
    ASSERT_TRUE(mutex.Create(TRUE));
    // Both refusals fold into one result: 1 if the foreign Unlock succeeded, otherwise what
    // Lock(0) returned. Only 0 means that the thread could neither release the mutex nor take it.
    EXPECT_EQ(0u, OnOtherThread([&]() -> DWORD {
        if (mutex.Unlock() != 0)
            return 1;
        return mutex.Lock(0);
    }));
    EXPECT_EQ(1, mutex.Unlock());
    // A second Unlock fails, which shows that creation took exactly one level and the foreign
    // attempt changed nothing.
    EXPECT_EQ(0, mutex.Unlock());
}

TEST(CVyMutex, AbandonedMutexIsAcquired)
{
    CVyMutex mutex;
    ASSERT_NE(nullptr, mutex.Create());
    ASSERT_EQ(1u, OnOtherThread([&]() -> DWORD { return mutex.Lock(0); }));
    // The previous owner ended without unlocking. The system then grants ownership with
    // WAIT_ABANDONED, which Lock must report as 1; a 0 would leave the caller owning a mutex it
    // believes it did not get.
    EXPECT_EQ(1, mutex.Lock(0));
    EXPECT_EQ(1, mutex.Unlock());
}

TEST(CVyMutex, ExcludesConcurrentThreads)
{
    CVyMutex mutex;
    ASSERT_NE(nullptr, mutex.Create());
    LONG lTotal = CountUnderLock<CVyMutex>(
        mutex, [](CVyMutex& m) { m.Lock(); }, [](CVyMutex& m) { m.Unlock(); }, 300);
    EXPECT_EQ(4 * 300, lTotal);
}

TEST(CVyMutex, NamedMutexIsSharedAndOpenLeavesTheHandle)
{
    std::wstring name = UniqueName(L"mutex");
    CVyMutex first;
    CVyMutex second;
    ASSERT_NE(nullptr, first.Create(FALSE, name.c_str()));
    ASSERT_NE(nullptr, second.Create(FALSE, name.c_str()));
    // Two different handles refer to one kernel object, so each has to be closed separately.
    EXPECT_NE(first.m_hMutex, second.m_hMutex);

    ASSERT_EQ(1, first.Lock(0));
    // Tried from another thread because ownership belongs to the shared object: this thread could
    // lock it again through second as well.
    EXPECT_EQ(0u, OnOtherThread([&]() -> DWORD { return second.Lock(0); }));
    EXPECT_EQ(1, first.Unlock());

    HANDLE hOwn = first.m_hMutex;
    // Open returns a separate handle and does not store it, so closing it falls to the caller.
    HANDLE hOpened = first.Open(FALSE, name.c_str());
    EXPECT_NE(nullptr, hOpened);
    EXPECT_EQ(hOwn, first.m_hMutex);
    if (hOpened != nullptr)
        ::CloseHandle(hOpened);

    // An unknown name yields null; Open does not create the mutex.
    EXPECT_EQ(nullptr, first.Open(FALSE, UniqueName(L"no-such-mutex").c_str()));
}

TEST(CVyLocalMutex, ClosedLocksNothingAndClosesHarmlessly)
{
    CVyLocalMutex mutex;
    EXPECT_FALSE(mutex.IsOpen());
    EXPECT_EQ(0, mutex.Lock(0));
    EXPECT_EQ(1, mutex.Unlock());
    EXPECT_EQ(WAIT_FAILED, mutex.Wait(0));
    EXPECT_EQ(1, mutex.Close());
    ASSERT_TRUE(mutex.Create());
    ASSERT_EQ(1, mutex.Lock(0));
    // Closing is allowed while the lock is held, and afterwards the object answers as it did
    // before Create.
    EXPECT_NE(0, mutex.Close());
    EXPECT_FALSE(mutex.IsOpen());
    EXPECT_EQ(0, mutex.Lock(0));
    EXPECT_EQ(1, mutex.Close());
}

TEST(CVyLocalMutex, TimedLockGivesUpOrGetsTheLockOnceTheOwnerLetsGo)
{
    CVyLocalMutex mutex;
    ASSERT_TRUE(mutex.Create(TRUE));
    EXPECT_EQ(static_cast<DWORD>(kTimedOut), OnOtherThread([&]() -> DWORD { return mutex.Wait(100); }));
    ULONGLONG ullStart = ::GetTickCount64();
    EXPECT_EQ(0u, OnOtherThread([&]() -> DWORD { return mutex.Lock(100); }));
    // The limit is below the 100 ms asked for because the tick count advances in steps of several
    // milliseconds.
    EXPECT_GE(::GetTickCount64() - ullStart, 80u) << "gave up before its time-out";

    // Set just before the waiter calls Lock, so it tells that the thread is running, not that it
    // is already waiting. The pause further down covers the rest.
    HANDLE hWaiting = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    OtherThread waiter([&]() -> DWORD {
        ::SetEvent(hWaiting);
        int nLocked = mutex.Lock(kHangGuard);
        if (nLocked)
            mutex.Unlock();
        return nLocked;
    });
    ::WaitForSingleObject(hWaiting, kHangGuard);
    ::Sleep(20);  // lets the waiter spin out and sleep, so the release must wake it
    EXPECT_EQ(1, mutex.Unlock());
    EXPECT_EQ(1u, waiter.Result());
    ::CloseHandle(hWaiting);
}

TEST(CVyLocalMutex, OwnerThatEndedWithoutUnlockingPassesItToTheNextTryOrWaitOnce)
{
    // A time-out of 0 only tries the lock, while the long one may wait; both must notice that the
    // owner has ended.
    struct Row {
        const char* pszName;
        DWORD dwTimeout;
    } rows[] = {{"try", 0}, {"wait", kHangGuard}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        CVyLocalMutex mutex;
        ASSERT_TRUE(mutex.Create());
        ASSERT_EQ(1u, OnOtherThread([&]() -> DWORD { return mutex.Lock(0); }));
        // WAIT_ABANDONED includes ownership: the caller holds the lock from here and must unlock
        // it.
        EXPECT_EQ(static_cast<DWORD>(WAIT_ABANDONED), mutex.Wait(row.dwTimeout));
        EXPECT_EQ(WAIT_OBJECT_0, mutex.Wait(0)) << "the new owner locks it again";
        // The two successful waits above are two levels, so one unlock must not yet let another
        // thread in.
        EXPECT_EQ(1, mutex.Unlock());
        EXPECT_EQ(0u, OnOtherThread([&]() -> DWORD { return mutex.Lock(0); })) << "handed on twice";
        EXPECT_EQ(1, mutex.Unlock());
        // This thread ends as owner too, so the mutex is abandoned afresh and Lock has to report
        // taking it over as 1.
        EXPECT_EQ(1u, OnOtherThread([&]() -> DWORD { return mutex.Lock(0); }));
        EXPECT_EQ(1, mutex.Lock(0)) << "a lock try takes an abandoned lock";
        EXPECT_EQ(1, mutex.Unlock());
    }
}

namespace {

// One record is shared by all candidate threads. Only the one carrying the wanted id writes
// results, and the test reads them after hFound has been set.
struct ReuseProbe {
    DWORD dwWanted;        // the id of the ended owner
    HANDLE hFound;         // set by the probe that carries that id, once it has tried the locks
    HANDLE hRelease;       // ends that probe
    CVyLocalMutex* pTried;
    DWORD dwTry;
    int nUnlock;
};

// A thread with another id ends at once, which frees its id for later ones. The matching thread
// stores its results before signalling and then stays alive, so the id remains in use while the
// test goes on.
DWORD WINAPI ReuseProbeBus(LPVOID pParam)
{
    ReuseProbe* pProbe = static_cast<ReuseProbe*>(pParam);
    if (::GetCurrentThreadId() != pProbe->dwWanted)
        return 0;
    pProbe->dwTry = pProbe->pTried->Wait(0);
    pProbe->nUnlock = pProbe->pTried->Unlock();
    ::SetEvent(pProbe->hFound);
    ::WaitForSingleObject(pProbe->hRelease, kHangGuard);
    return 1;
}

}

TEST(CVyLocalMutex, AThreadWithTheIdOfAnEndedOwnerIsNotTheOwner)
{
    CVyLocalMutex tried;
    CVyLocalMutex waited;
    ASSERT_TRUE(tried.Create());
    ASSERT_TRUE(waited.Create());
    DWORD dwOwner = 0;
    // The thread takes both locks and ends without releasing them. It returns 1 only if it got
    // both, and dwOwner is complete because the thread has ended by the time it is read.
    ASSERT_EQ(1u, OnOtherThread([&]() -> DWORD {
        dwOwner = ::GetCurrentThreadId();
        return tried.Lock(0) && waited.Lock(0);
    }));
    // nUnlock starts at -1, a value that cannot be mistaken for the expected 1 if the probe never
    // ran.
    ReuseProbe probe = {dwOwner,
                        ::CreateEventW(nullptr, TRUE, FALSE, nullptr),
                        ::CreateEventW(nullptr, TRUE, FALSE, nullptr),
                        &tried,
                        0,
                        -1};
    // Wine gives a freed id out again only after a few hundred others have been freed.
    const int kMaxThreads = 3000;
    HANDLE hCarrier = nullptr;
    for (int i = 0; i < kMaxThreads && hCarrier == nullptr; ++i) {
        HANDLE hThread = ::CreateThread(nullptr, 0, ReuseProbeBus, &probe, 0, nullptr);
        ASSERT_NE(nullptr, hThread);
        HANDLE hWaits[] = {hThread, probe.hFound};
        // The carrier does not end before hRelease is set, so index 1 means it was found. Its
        // handle is then kept for the final wait, while the handles of the other threads are
        // closed at once.
        if (::WaitForMultipleObjects(2, hWaits, FALSE, kHangGuard) == WAIT_OBJECT_0 + 1)
            hCarrier = hThread;
        else
            ::CloseHandle(hThread);
    }
    ASSERT_NE(nullptr, hCarrier) << "no thread got the ended owner's id again";
    // A mutex that recognised its owner by thread id alone would answer WAIT_OBJECT_0 here, as for
    // a recursive lock.
    EXPECT_EQ(static_cast<DWORD>(WAIT_ABANDONED), probe.dwTry) << "taken for the owner locking again";
    EXPECT_EQ(1, probe.nUnlock);
    // Had the probe been counted as a further level of the old owner, its single Unlock would have
    // left the mutex held.
    EXPECT_EQ(1, tried.Lock(0)) << "one unlock did not release it";
    EXPECT_EQ(1, tried.Unlock());
    // The carrier of the id is alive while the other lock is waited for.
    EXPECT_EQ(static_cast<DWORD>(WAIT_ABANDONED), waited.Wait(2000));
    EXPECT_EQ(1, waited.Unlock());
    ::SetEvent(probe.hRelease);
    ::WaitForSingleObject(hCarrier, kHangGuard);
    ::CloseHandle(hCarrier);
    ::CloseHandle(probe.hFound);
    ::CloseHandle(probe.hRelease);
}

TEST(CVyLocalMutex, CloseWhileHeldFailsEveryWaiterAndLetsNoneIn)
{
    CVyLocalMutex mutex;
    ASSERT_TRUE(mutex.Create(TRUE));
    volatile LONG lInside = 0;
    HANDLE hWaiting = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto waiter = [&]() -> DWORD {
        ::SetEvent(hWaiting);
        DWORD dwResult = mutex.Wait(INFINITE);
        // Either result would mean that the waiter owns the lock, so both count as having got in.
        if (dwResult == WAIT_OBJECT_0 || dwResult == WAIT_ABANDONED)
            ::InterlockedIncrement(&lInside);
        return dwResult;
    };
    // The two waiters share one event, which is set as soon as either runs; the pause after the
    // wait gives the other time to arrive.
    OtherThread first(waiter);
    OtherThread second(waiter);
    ::WaitForSingleObject(hWaiting, kHangGuard);
    ::Sleep(20);  // lets the waiters spin out and sleep; a spinning one must fail as well
    // Close is called by the owner while still inside. It must wake both waiters with a failure
    // rather than hand them the lock.
    EXPECT_NE(0, mutex.Close());
    EXPECT_EQ(WAIT_FAILED, first.Result());
    EXPECT_EQ(WAIT_FAILED, second.Result());
    EXPECT_EQ(0, lInside) << "a waiter got in while the owner was inside";
    EXPECT_EQ(WAIT_FAILED, mutex.Wait(0));
    EXPECT_EQ(0u, OnOtherThread([&]() -> DWORD { return mutex.Lock(100); }));
    EXPECT_EQ(1, mutex.Unlock()) << "closed: as a mutex without a handle";
    EXPECT_EQ(0, mutex.Lock(0));
    ::CloseHandle(hWaiting);
}

TEST(CVyLocalMutex, CloseEndsWhenASleepingWaiterWasEndedByForce)
{
    CVyLocalMutex mutex;
    ASSERT_TRUE(mutex.Create(TRUE));
    HANDLE hWaiting = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // This thread is ended while it sleeps in Wait and can never report that it woke. A Close that
    // insisted on hearing from every counted waiter would not return.
    OtherThread waiter([&]() -> DWORD {
        ::SetEvent(hWaiting);
        return mutex.Wait(INFINITE);
    });
    ::WaitForSingleObject(hWaiting, kHangGuard);
    ::Sleep(50);  // lets the waiter spin out and sleep, counted among those Close wakes
    ::TerminateThread(waiter.Handle(), 0);
    ::WaitForSingleObject(waiter.Handle(), kHangGuard);
    // Runs on another thread so that a hanging Close shows as a wrong result after the guard time.
    // It also shows that a thread which does not own the lock may close it.
    EXPECT_EQ(1u, OnOtherThread([&]() -> DWORD { return mutex.Close(); }));
    EXPECT_FALSE(mutex.IsOpen());
    EXPECT_EQ(0, mutex.Lock(0));
    ::CloseHandle(hWaiting);
}

TEST(CVyLocalMutex, ExcludesConcurrentThreadsWhetherTheyWaitBySpinningOrSleeping)
{
    CVyLocalMutex mutex;
    ASSERT_TRUE(mutex.Create());
    auto enter = [](CVyLocalMutex& m) { m.Lock(); };
    auto leave = [](CVyLocalMutex& m) { m.Unlock(); };
    // The first run only yields inside the lock, so holds are short; the second adds 2 ms holds to
    // push waiters past spinning. Each total must equal four times the passes per thread.
    EXPECT_EQ(4 * 3000, CountUnderLock<CVyLocalMutex>(mutex, enter, leave, 3000));
    EXPECT_EQ(4 * 300, CountUnderLock<CVyLocalMutex>(mutex, enter, leave, 300, 2));
}

TEST(CVyEvent, FreshEventHoldsNoHandle)
{
    CVyEvent event;
    EXPECT_EQ(nullptr, event.m_hEvent);
    // Set and Reset report 0 without a handle, unlike a mutex's Unlock, while Close still returns
    // 1.
    EXPECT_EQ(0, event.Set());
    EXPECT_EQ(0, event.Reset());
    EXPECT_EQ(WAIT_FAILED, event.Wait(0));
    EXPECT_EQ(1, event.Close());
    EXPECT_EQ(1, event.Close());
}

TEST(CVyEvent, ManualResetReleasesEveryWaitAutomaticOnlyOne)
{
    struct Row {
        BOOL bManual;
        DWORD dwFirst;
        DWORD dwSecond;
    };
    // A manual-reset event stays signalled after the first wait, so the second succeeds too. An
    // automatic one is consumed by the first wait, and the second times out.
    const Row rows[] = {
        {TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
        {FALSE, WAIT_OBJECT_0, kTimedOut},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bManual ? "manual reset" : "automatic reset");
        CVyEvent event;
        ASSERT_NE(nullptr, event.Create(nullptr, row.bManual, FALSE));
        EXPECT_EQ(kTimedOut, event.Wait(0));
        EXPECT_NE(0, event.Set());
        EXPECT_EQ(row.dwFirst, OnOtherThread([&]() -> DWORD { return event.Wait(0); }));
        EXPECT_EQ(row.dwSecond, OnOtherThread([&]() -> DWORD { return event.Wait(0); }));
        EXPECT_NE(0, event.Reset());
        EXPECT_EQ(kTimedOut, event.Wait(0));
    }
}

TEST(CVyEvent, InitialStateSignalsAtOnce)
{
    CVyEvent event;
    ASSERT_NE(nullptr, event.Create(nullptr, TRUE, TRUE));
    EXPECT_EQ(WAIT_OBJECT_0, event.Wait(0));
}

TEST(CVyEvent, AutomaticSetReleasesOneOfTwoWaiters)
{
    CVyEvent event;
    ASSERT_NE(nullptr, event.Create(nullptr, FALSE, FALSE));
    auto waiter = [&]() -> DWORD { return event.Wait(kHangGuard); };
    OtherThread first(waiter);
    OtherThread second(waiter);
    HANDLE hBoth[] = {first.Handle(), second.Handle()};

    // No pause is needed first: an automatic event stays set until some wait consumes it, even if
    // neither thread is waiting yet.
    event.Set();
    DWORD dwWhich = ::WaitForMultipleObjects(2, hBoth, FALSE, kHangGuard);
    ASSERT_TRUE(dwWhich == WAIT_OBJECT_0 || dwWhich == WAIT_OBJECT_0 + 1);
    // Which waiter gets the signal is not defined, so the roles are assigned from the thread that
    // ended.
    OtherThread& released = dwWhich == WAIT_OBJECT_0 ? first : second;
    OtherThread& waiting = dwWhich == WAIT_OBJECT_0 ? second : first;
    EXPECT_EQ(WAIT_OBJECT_0, released.Result());
    EXPECT_FALSE(waiting.HasEnded());

    // Releases the remaining waiter, whose thread the destructor would otherwise wait for until
    // its time-out.
    event.Set();
    EXPECT_EQ(WAIT_OBJECT_0, waiting.Result());
}

TEST(CVyEvent, PulseReleasesAWaiterAndLeavesTheEventReset)
{
    CVyEvent event;
    ASSERT_NE(nullptr, event.Create(nullptr, TRUE, TRUE));
    // The event starts signalled, so the time-out that follows shows that a pulse also resets it
    // when nobody is waiting.
    EXPECT_NE(0, event.Pulse());
    EXPECT_EQ(kTimedOut, event.Wait(0));

    // The waiter may not be waiting yet when a pulse comes, so pulse until it is released.
    OtherThread waiter([&]() -> DWORD { return event.Wait(kHangGuard); });
    // A pulse reaches only threads waiting at that moment and is not remembered. The cap ends the
    // loop if none ever gets through.
    const int kMaxPulses = 5000;
    for (int i = 0; i < kMaxPulses && !waiter.HasEnded(); ++i) {
        event.Pulse();
        ::Sleep(1);
    }
    ASSERT_TRUE(waiter.HasEnded());
    EXPECT_EQ(WAIT_OBJECT_0, waiter.Result());
    EXPECT_EQ(kTimedOut, event.Wait(0));
}

TEST(CVyEvent, AssignmentTakesOverTheHandleAndClosesTheOldOne)
{
    CVyEvent event;
    ASSERT_NE(nullptr, event.Create());
    // Kept as a plain value, because the assignment replaces the member and the old handle must
    // then prove closed.
    HANDLE hOld = event.m_hEvent;
    HANDLE hNew = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, hNew);

    // From here the event owns hNew, so the test does not close it.
    CVyEvent& result = (event = hNew);
    EXPECT_EQ(&event, &result);
    EXPECT_EQ(hNew, event.m_hEvent);
    EXPECT_FALSE(IsOpenHandle(hOld));

    // Closing the old handle without comparing first would close the very one the event goes on
    // holding.
    event = hNew;  // the handle it holds: kept open
    EXPECT_TRUE(IsOpenHandle(hNew));
    EXPECT_NE(0, event.Set());
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hNew, 0));
}

TEST(CVyEvent, CloseNullsTheHandleOnce)
{
    CVyEvent event;
    ASSERT_NE(nullptr, event.Create());
    EXPECT_NE(0, event.Close());
    EXPECT_EQ(nullptr, event.m_hEvent);
    EXPECT_EQ(1, event.Close());
}

TEST(CVySemaphore, CountsDownAndTimesOutWhenEmpty)
{
    CVySemaphore semaphore(2);
    EXPECT_EQ(2, semaphore.m_lInitialCount);
    EXPECT_EQ(1, semaphore.Lock(100));
    EXPECT_EQ(1, semaphore.Lock(100));
    // The two counts are used up, and a semaphore has no owner, so even the thread that took them
    // is refused.
    EXPECT_EQ(0, semaphore.Lock(100));
}

TEST(CVySemaphore, UnlockAddsAndReportsThePreviousCount)
{
    CVySemaphore semaphore;
    EXPECT_EQ(0, semaphore.Lock(10));
    LONG lPrevious = -1;
    // The count goes from 0 to 2 and reports 0; the next call takes it from 2 to 3 and reports 2.
    EXPECT_EQ(1, semaphore.Unlock(2, &lPrevious));
    EXPECT_EQ(0, lPrevious);
    EXPECT_EQ(1, semaphore.Unlock(1, &lPrevious));
    EXPECT_EQ(2, lPrevious);
    EXPECT_EQ(1, semaphore.Lock(10));
}

TEST(CVySemaphore, UnlockPastTheMaximumFails)
{
    // The count starts at the largest LONG, so one more is refused and changes nothing. Taking one
    // makes room for exactly one release.
    CVySemaphore semaphore(0x7FFFFFFF);
    EXPECT_EQ(0, semaphore.Unlock(1, nullptr));
    EXPECT_EQ(1, semaphore.Lock(10));
    EXPECT_EQ(1, semaphore.Unlock(1, nullptr));
}

TEST(CVySemaphore, ZeroOrNegativeTimeoutWaitsWithoutLimit)
{
    // Here 0 means no limit, whereas Lock(0) on the mutexes is a mere try. Other tests therefore
    // check for an empty semaphore with a short positive time-out.
    const LONG timeouts[] = {0, -1, -500};
    for (LONG lTimeout : timeouts) {
        SCOPED_TRACE(lTimeout);
        CVySemaphore semaphore;
        OtherThread waiter([&]() -> DWORD { return semaphore.Lock(lTimeout); });
        EXPECT_FALSE(waiter.HasEnded());
        EXPECT_EQ(1, semaphore.Unlock(1, nullptr));
        EXPECT_EQ(1u, waiter.Result());
        // The waiter really took the count it was given.
        EXPECT_EQ(0, semaphore.Lock(10));
    }
}

TEST(CVySemaphore, FailedCreationNeverReportsAnAcquiredLock)
{
    // A negative initial count makes the creation fail, which leaves the handle null.
    CVySemaphore semaphore(-1);
    EXPECT_EQ(nullptr, semaphore.m_hSemaphore);
    // On a working semaphore this call would wait without limit; without a handle it must return 0
    // at once.
    EXPECT_EQ(0, semaphore.Lock(0));
    EXPECT_EQ(0, semaphore.Lock(10));
    EXPECT_EQ(0, semaphore.Unlock(1, nullptr));
}
