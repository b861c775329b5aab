/*
 * Checks a byte queue that can ask a producer for more data and that carries line buffers, over
 * flags and a lock. Filled connects a recording producer, sizes the queue and puts ten bytes in; a
 * test then makes its calls and compares the block, the flags and the request the producer saw.
 * Tests of the lock need a second thread, run by Beside, since the thread that holds the lock may
 * enter it again.
 */
#include "containers/iobuffer.h"
#include "containers/streamtest.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <type_traits>

static_assert(!std::is_copy_constructible<CVyIOBuffer>::value, "I/O buffers are not copied");
static_assert(!std::is_copy_assignable<CVyIOBuffer>::value, "I/O buffers are not copied");
static_assert(sizeof(IOBUFFER_DATA_TRANS) == 8, "the transfer record is two 32-bit words");

using streamtest::Beside;
using streamtest::ExpectScratchSizedTo;
using streamtest::kHangGuard;
using streamtest::RecordingProducer;

namespace {

// Copies from the start of the block without regard to the fill level, so a test can also see the
// bytes behind the queued ones. lCount must not exceed the block's size.
std::string Block(const CVyIOBuffer& io, LONG lCount)
{
    return std::string(reinterpret_cast<const char*>(io.GetBuffer()), lCount);
}

// An I/O buffer of 64 bytes holding "abcdefghij", with a recording producer.
struct Filled {
    Filled()
    {
        io.SetProducer(&producer);
        io.Create(64);
        io.Inflow("abcdefghij", 10);
    }
    CVyIOBuffer io;
    RecordingProducer producer;
};

}

TEST(CVyIOBuffer, NewBufferHoldsNothingAndIsReadyForItsProducer)
{
    CVyIOBuffer io;
    char buf[4];
    EXPECT_EQ(0, io.GetSize());
    EXPECT_EQ(0, io.Inflow("ab", 2));
    EXPECT_EQ(0, io.Outflow(buf, 4));
    EXPECT_EQ(1u, io.m_DataTrans.dwReady);
    EXPECT_EQ(0, io.m_DataTrans.lFillParam);
    EXPECT_EQ(0, io.m_lFillParam);
    EXPECT_EQ(0, io.m_bReadPriority);
}

TEST(CVyIOBuffer, CreateSizesTheQueueAndTheFirstTwoLineBuffers)
{
    CVyIOBuffer io;
    ASSERT_NE(nullptr, io.Create(64));
    EXPECT_EQ(64, io.GetSize());
    EXPECT_EQ(64, io.GetHollowSize());
    ExpectScratchSizedTo(io, 64);
    io.Free();
    EXPECT_EQ(0, io.GetSize());
    ExpectScratchSizedTo(io, 0);
}

TEST(CVyIOBuffer, ReadTakesTheFrontAndLeavesTheRestThere)
{
    Filled f;
    char buf[4];
    EXPECT_EQ(4, f.io.Outflow(buf, 4));
    EXPECT_EQ("abcd", std::string(buf, 4));
    EXPECT_EQ(6, f.io.GetSolidSize());
    // The six bytes left have moved to the front, and the two behind them read as zero rather than
    // as old data.
    EXPECT_EQ(std::string("efghij\0\0", 8), Block(f.io, 8));
}

TEST(CVyIOBuffer, UrgentFillClearsAndAsksTheProducerOnTheCallingThread)
{
    Filled f;
    // Runs inside UrgentFill, after the clear: "new" lands at the start of the block instead of
    // behind the ten old bytes.
    f.producer.m_body = [&]() { f.io.Inflow("new", 3); };
    f.io.m_LineBuf1.CopyFrom("x", 1);
    // Set beforehand so that the last check can show UrgentFill resetting it.
    f.io.SetMeOver(TRUE);
    f.io.SetFillParam(9);
    EXPECT_EQ(0, f.io.UrgentFill());
    EXPECT_EQ(1, f.producer.m_lCalls);
    EXPECT_EQ(VY_PRODUCER_FILL, f.producer.m_nLastCode);
    EXPECT_EQ(&f.io.m_DataTrans, f.producer.m_pLastData);
    EXPECT_EQ(1u, f.producer.m_lastTrans.dwReady);
    EXPECT_EQ(9, f.producer.m_lastTrans.lFillParam);
    EXPECT_EQ(::GetCurrentThreadId(), f.producer.m_dwLastThread);
    EXPECT_EQ(std::string("new\0", 4), Block(f.io, 4));
    EXPECT_EQ(0, f.io.m_LineBuf1.GetBuffer()[0]);
    EXPECT_EQ(0, f.io.m_bConsumerOver);
}

TEST(CVyIOBuffer, UrgentFillReturnsTheOverFlagTheProducerSets)
{
    Filled f;
    // The flag is raised only during the request, so a result of 1 proves that it is read after
    // the producer has run.
    f.producer.m_body = [&]() { f.io.SetProducerOver(TRUE); };
    EXPECT_EQ(1, f.io.UrgentFill(TRUE));
    EXPECT_EQ(1, f.io.IsProducerOver());
}

TEST(CVyIOBuffer, UrgentFillAfterTheProducerIsOverChangesNothing)
{
    Filled f;
    f.io.SetProducerOver(TRUE);
    // With the producer over, the queue is not even cleared: the ten bytes stay for the consumer.
    EXPECT_EQ(1, f.io.UrgentFill());
    EXPECT_EQ(0, f.producer.m_lCalls);
    EXPECT_EQ(10, f.io.GetSolidSize());
}

TEST(CVyIOBuffer, StopProducerAsksForAStopWhateverTheFlags)
{
    for (BOOL bOver : {FALSE, TRUE}) {
        Filled f;
        f.io.SetProducerOver(bOver);
        f.io.StopProducer();
        EXPECT_EQ(1, f.producer.m_lCalls);
        EXPECT_EQ(VY_PRODUCER_STOP, f.producer.m_nLastCode);
        // A stop carries no transfer record, unlike a fill, which passes the address of
        // m_DataTrans.
        EXPECT_EQ(nullptr, f.producer.m_pLastData);
    }
}

TEST(CVyIOBuffer, RequestsWithoutAProducerDoNothing)
{
    CVyIOBuffer io;
    io.Create(16);
    io.StopProducer();
    EXPECT_EQ(0, io.UrgentFill());
    EXPECT_EQ(0, io.GetSolidSize());
}

TEST(CVyIOBuffer, IsMeOverReportsAnEmptyQueueAndStoresIt)
{
    Filled f;
    EXPECT_EQ(0, f.io.IsMeOver());
    // The call writes its answer into m_bConsumerOver, so asking also changes state.
    EXPECT_EQ(0, f.io.m_bConsumerOver);
    f.io.Clear();
    EXPECT_EQ(1, f.io.IsMeOver());
    EXPECT_EQ(1, f.io.m_bConsumerOver);
}

TEST(CVyIOBuffer, ClearReleasesOneLevelOfTheLockItsCallerHolds)
{
    Filled f;
    // There is deliberately no Unlock to match this: Clear gives the level back, and a second
    // Unlock would be one too many.
    ASSERT_EQ(1, f.io.Lock());
    f.io.Clear();
    // Stays -1 if the other thread never ran, which tells that case from a refused lock, 0.
    int nOtherGot = -1;
    {
        Beside other([&]() {
            nOtherGot = f.io.Lock(0);
            if (nOtherGot)
                f.io.Unlock();
        });
    }
    EXPECT_EQ(1, nOtherGot);
    EXPECT_EQ(0, f.io.GetSolidSize());
}

// As for Clear, which an urgent fill makes: the level goes also when the producer is over and
// nothing is cleared.
TEST(CVyIOBuffer, UrgentFillReleasesOneLevelOfTheLockItsCallerHoldsAlsoWhenTheProducerIsOver)
{
    for (BOOL bOver : {FALSE, TRUE}) {
        Filled f;
        f.io.SetProducerOver(bOver);
        ASSERT_EQ(1, f.io.Lock());
        f.io.UrgentFill();
        int nOtherGot = -1;
        {
            Beside other([&]() {
                nOtherGot = f.io.Lock(0);
                if (nOtherGot)
                    f.io.Unlock();
            });
        }
        EXPECT_EQ(1, nOtherGot) << (bOver ? "producer over" : "refilled");
        // Both cases free the lock, but only the refill empties the queue; the recording producer
        // adds nothing here.
        EXPECT_EQ(bOver ? 10 : 0, f.io.GetSolidSize());
    }
}

TEST(CVyIOBuffer, ClearWaitsForAnotherThreadsHoldOnTheQueue)
{
    Filled f;
    // Two manual-reset events fix the order: the holder owns the lock before Clear starts, and
    // lets go only when told.
    HANDLE hHeld = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE hRelease = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::string seenUnderLock;
    Beside holder([&]() {
        f.io.Lock();
        ::SetEvent(hHeld);
        ::WaitForSingleObject(hRelease, kHangGuard);
        // Read after the release signal but still under the lock, so a Clear that had not waited
        // would show here as zeros.
        seenUnderLock = Block(f.io, 10);
        f.io.Unlock();
    });
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hHeld, kHangGuard));
    {
        Beside clearer([&]() { f.io.Clear(); });
        // A timeout means that the clearing thread is still blocked after 50 milliseconds.
        EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), clearer.Wait(50)) << "Clear did not wait";
        ::SetEvent(hRelease);
    }
    // The holder must have ended before its string is read from this thread.
    holder.Join();
    EXPECT_EQ("abcdefghij", seenUnderLock);
    EXPECT_EQ(0, f.io.GetSolidSize());
    EXPECT_EQ(std::string(10, '\0'), Block(f.io, 10));
    ::CloseHandle(hHeld);
    ::CloseHandle(hRelease);
}

TEST(CVyIOBuffer, CleanUpLeavesABufferThatMovesNothing)
{
    Filled f;
    f.io.CleanUp();
    char buf[4];
    EXPECT_EQ(0, f.io.Outflow(buf, 4));
    EXPECT_EQ(0, f.io.Inflow("ab", 2));
    EXPECT_EQ(0, f.io.GetOutLineBufSize());
    // A repeated call must find nothing left to release and return normally.
    f.io.CleanUp();
}
