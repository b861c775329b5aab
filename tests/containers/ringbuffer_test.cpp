#include "containers/ringbuffer.h"
#include "containers/streamtest.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

static_assert(!std::is_copy_constructible<CVyRingBuffer>::value, "rings are not copied");
static_assert(!std::is_copy_assignable<CVyRingBuffer>::value, "rings are not copied");
static_assert(sizeof(RINGBUFFER_DATA_TRANS) == 8, "the transfer record is two 32-bit words");

using streamtest::Beside;
using streamtest::ExpectScratchSizedTo;
using streamtest::kHangGuard;
using streamtest::RecordingProducer;

namespace {

std::string RingBytes(const CVyRingBuffer& ring)
{
    return std::string(reinterpret_cast<const char*>(ring.m_pBuffer), ring.m_lCapacity);
}

int InflowText(CVyRingBuffer& ring, const char* pszText)
{
    return ring.Inflow(pszText, static_cast<LONG>(strlen(pszText)));
}

std::string OutflowText(CVyRingBuffer& ring, LONG lCount)
{
    std::string out(lCount, '\0');
    out.resize(ring.Outflow(&out[0], lCount));
    return out;
}

}

TEST(CVyRingBuffer, NewRingIsEmptyAndReadsAndWritesNothing)
{
    CVyRingBuffer ring;
    char buf[4] = {1, 2, 3, 4};
    EXPECT_EQ(nullptr, ring.m_pBuffer);
    EXPECT_EQ(0, ring.GetFullSize());
    EXPECT_EQ(0, ring.Inflow(buf, 4));
    EXPECT_EQ(0, ring.Outflow(buf, 4));
    EXPECT_EQ(0, ring.GetHollowSize());
    EXPECT_EQ(1u, ring.m_DataTrans.dwReady);
    EXPECT_EQ(0, ring.m_DataTrans.lFillParam);
    EXPECT_EQ(1, ring.IsMeOver());
    EXPECT_EQ(1, ring.m_bConsumerOver);
}

TEST(CVyRingBuffer, CreateSizesTheRingAndTheFirstTwoLineBuffers)
{
    CVyRingBuffer ring;
    ASSERT_NE(nullptr, ring.Create(16));
    EXPECT_EQ(16, ring.GetFullSize());
    EXPECT_EQ(16, ring.GetHollowSize());
    ExpectScratchSizedTo(ring, 16);
    EXPECT_EQ(std::string(16, '\0'), RingBytes(ring));
    EXPECT_EQ(nullptr, ring.Create(0));
    EXPECT_EQ(0, ring.GetFullSize());
    ExpectScratchSizedTo(ring, 0);
}

TEST(CVyRingBuffer, WritesWrapAroundWithoutOverwritingUnreadBytes)
{
    CVyRingBuffer ring;
    ring.Create(8);
    EXPECT_EQ(5, InflowText(ring, "abcde"));
    EXPECT_EQ("abc", OutflowText(ring, 3));
    EXPECT_EQ(2, ring.GetSolidSize());
    EXPECT_EQ(5, ring.GetWritePos());
    EXPECT_EQ(3, ring.GetReadPos());

    EXPECT_EQ(6, InflowText(ring, "FGHIJKLM"));
    EXPECT_EQ(std::string("IJKdeFGH"), RingBytes(ring));
    EXPECT_EQ(3, ring.GetWritePos());
    EXPECT_EQ(8, ring.GetSolidSize());
    EXPECT_EQ(0, InflowText(ring, "x"));
    EXPECT_EQ("deFGHIJK", OutflowText(ring, 10));
    EXPECT_EQ(3, ring.GetReadPos());
}

TEST(CVyRingBuffer, WriteEndingAtTheRingsEndSetsThePositionToZero)
{
    CVyRingBuffer ring;
    ring.Create(8);
    InflowText(ring, "abc");
    OutflowText(ring, 3);
    EXPECT_EQ(5, InflowText(ring, "defgh"));
    EXPECT_EQ(0, ring.GetWritePos());
    EXPECT_EQ("defgh", OutflowText(ring, 5));
    EXPECT_EQ(0, ring.GetReadPos());
}

TEST(CVyRingBuffer, ReadsAndWritesOfNothingOrIntoNothingMoveNothing)
{
    CVyRingBuffer ring;
    ring.Create(8);
    char buf[10];
    EXPECT_EQ(0, ring.Outflow(buf, 10));
    EXPECT_EQ(0, ring.Inflow("ab", 0));
    EXPECT_EQ(0, ring.Inflow("ab", -1));
    EXPECT_EQ(0, ring.Inflow(nullptr, 2));
    InflowText(ring, "abcd");
    EXPECT_EQ(0, ring.Outflow(nullptr, 4));
    EXPECT_EQ(0, ring.Outflow(buf, 0));
    EXPECT_EQ(4, ring.Outflow(buf, 10));
    EXPECT_EQ(0, ring.GetSolidSize());
}

TEST(CVyRingBuffer, ClearEvenBytesZeroesEverySecondByteOfEachRun)
{
    struct Case {
        const char* pszBefore;  // written and read first, to place the write position
        const char* pszData;
        const char* pszExpected;  // the ring afterwards, in ring order
    } cases[] = {
        {"", "\x01\x02\x03\x04\x05", "\x00\x02\x00\x04\x05\x00\x00\x00"},
        {"", "\x07", "\x07\x00\x00\x00\x00\x00\x00\x00"},
        // a wrap: the run at the end is 3 bytes, the run at the start restarts the parity
        {"abcde", "\x01\x02\x03\x04\x05", "\x00\x05" "cde\x00\x02\x03"},
    };
    for (const Case& c : cases) {
        CVyRingBuffer ring;
        ring.Create(8);
        InflowText(ring, c.pszBefore);
        OutflowText(ring, 8);
        ring.m_bClearEvenBytes = TRUE;
        ring.Inflow(c.pszData, static_cast<LONG>(strlen(c.pszData)) + (c.pszData[0] == 0));
        EXPECT_EQ(std::string(c.pszExpected, 8), RingBytes(ring)) << c.pszBefore;
    }
}

TEST(CVyRingBuffer, SettersIgnoreValuesOutsideTheRing)
{
    CVyRingBuffer ring;
    ring.Create(8);
    InflowText(ring, "abc");
    const LONG lBad[] = {-1, 8, 9, 0x7FFFFFFF};
    for (LONG l : lBad) {
        ring.SetWritePos(l);
        ring.SetReadPos(l);
    }
    ring.SetSolidSize(9);
    ring.SetSolidSize(-1);
    EXPECT_EQ(3, ring.GetWritePos());
    EXPECT_EQ(0, ring.GetReadPos());
    EXPECT_EQ(3, ring.GetSolidSize());

    ring.SetSolidSize(8);
    ring.SetWritePos(7);
    ring.SetReadPos(7);
    EXPECT_EQ(8, ring.GetSolidSize());
    EXPECT_EQ(7, ring.GetWritePos());
    EXPECT_EQ(7, ring.GetReadPos());
}

TEST(CVyRingBuffer, PublicFieldsPastTheRingNeverSteerACopyOutOfIt)
{
    CVyRingBuffer ring;
    ring.Create(8);
    ring.m_lWritePos = 1000;
    ring.m_lSolidSize = -50;
    EXPECT_EQ(8, InflowText(ring, "abcdefghij"));
    ring.m_lReadPos = -3;
    ring.m_lSolidSize = 1 << 30;
    char buf[16];
    EXPECT_EQ(8, ring.Outflow(buf, 16));
    EXPECT_EQ("abcdefgh", std::string(buf, 8));
}

TEST(CVyRingBuffer, ClearEmptiesTheRingAndTheFlags)
{
    CVyRingBuffer ring;
    ring.Create(8);
    InflowText(ring, "abcdef");
    OutflowText(ring, 2);
    ring.m_LineBuf1.CopyFrom("xyz", 3);
    ring.SetProducerOver(TRUE);
    ring.SetMeOver(TRUE);
    ring.Clear();
    EXPECT_EQ(std::string(8, '\0'), RingBytes(ring));
    EXPECT_EQ(0, ring.m_LineBuf1.GetBuffer()[0]);
    EXPECT_EQ(0, ring.GetSolidSize());
    EXPECT_EQ(0, ring.GetWritePos());
    EXPECT_EQ(0, ring.GetReadPos());
    EXPECT_EQ(0, ring.IsProducerOver());
    EXPECT_EQ(0, ring.m_bConsumerOver);
}

TEST(CVyRingBuffer, ClearReleasesOneLevelOfTheRingLockItsCallerHolds)
{
    CVyRingBuffer ring;
    ring.Create(8);
    ASSERT_EQ(1, ring.Lock());
    ring.Clear();
    int nOtherGot = -1;
    {
        Beside other([&]() {
            nOtherGot = ring.Lock(0);
            if (nOtherGot)
                ring.Unlock();
        });
    }
    EXPECT_EQ(1, nOtherGot);
}

// UrgentFill lets go of a level the caller holds as Clear does, whether or not it refills: held on
// past an urgent fill that found the producer over, the ring lock shut out the fill thread and the
// consumer for good.
TEST(CVyRingBuffer, UrgentFillReleasesOneLevelOfTheRingLockItsCallerHoldsAlsoWhenTheProducerIsOver)
{
    for (BOOL bOver : {FALSE, TRUE}) {
        CVyRingBuffer ring;
        RecordingProducer producer;
        ring.SetProducer(&producer);
        ring.Create(8);
        ring.SetProducerOver(bOver);
        ASSERT_EQ(1, ring.Lock());
        EXPECT_EQ(bOver ? 1 : 0, ring.UrgentFill(FALSE));
        int nOtherGot = -1;
        {
            Beside other([&]() {
                nOtherGot = ring.Lock(0);
                if (nOtherGot)
                    ring.Unlock();
            });
        }
        EXPECT_EQ(1, nOtherGot) << (bOver ? "producer over" : "refilled");
    }
}

TEST(CVyRingBuffer, TheSideWithoutPriorityGivesUpWhileTheRingIsBusyAndTheOtherWaits)
{
    for (BOOL bReadPriority : {FALSE, TRUE}) {
        CVyRingBuffer ring;
        ring.Create(8);
        InflowText(ring, "abcd");
        ring.SetReadPriority(bReadPriority);
        HANDLE hHeld = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE hRelease = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        Beside holder([&]() {
            ring.Lock();
            ::SetEvent(hHeld);
            ::WaitForSingleObject(hRelease, kHangGuard);
            ring.Unlock();
        });
        ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hHeld, kHangGuard));

        char buf[8];
        if (bReadPriority)
            EXPECT_EQ(0, ring.Inflow("efgh", 4));
        else
            EXPECT_EQ(0, ring.Outflow(buf, 8));
        int nMoved = -1;
        Beside waiter([&]() {
            nMoved = bReadPriority ? ring.Outflow(buf, 8) : ring.Inflow("efgh", 4);
        });
        EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), waiter.Wait(50)) << "the waiting side returned";
        ::SetEvent(hRelease);
        EXPECT_TRUE(waiter.Join());
        EXPECT_EQ(4, nMoved);
        EXPECT_EQ(bReadPriority ? 0 : 8, ring.GetSolidSize());
        holder.Join();
        ::CloseHandle(hHeld);
        ::CloseHandle(hRelease);
    }
}

TEST(CVyRingBuffer, HolderOfTheRingLockSeesNoCopyInFlight)
{
    const LONG kRing = 4093;
    const LONG kBytes = 4 << 20;
    CVyRingBuffer ring;
    ring.Create(kRing);
    volatile LONG lDone = 0;
    std::vector<char> piece(3000, 'x');
    Beside writer([&]() {
        for (LONG lSent = 0; lSent < kBytes;)
            lSent += ring.Inflow(piece.data(), 1 + lSent % 2999);
        ::InterlockedExchange(&lDone, 1);
    });
    Beside reader([&]() {
        std::vector<char> sink(3000);
        for (LONG lGot = 0; lGot < kBytes;)
            lGot += ring.Outflow(sink.data(), 1 + lGot % 2997);
    });
    LONG lChecks = 0;
    LONG lMismatches = 0;
    while (!lDone) {
        ring.Lock();
        // At rest the bytes between the read and the write position are exactly the solid size.
        LONG lBetween = (ring.GetWritePos() - ring.GetReadPos() + kRing) % kRing;
        if (lBetween != ring.GetSolidSize() % kRing)
            ++lMismatches;
        ++lChecks;
        ring.Unlock();
    }
    EXPECT_TRUE(writer.Join());
    EXPECT_TRUE(reader.Join());
    EXPECT_GT(lChecks, 0);
    EXPECT_EQ(0, lMismatches) << "of " << lChecks << " looks under the lock";
}

TEST(CVyRingBuffer, TellWakesTheFillThreadOnlyWhileThereIsRoomAndData)
{
    struct Case {
        const char* pszName;
        LONG lStored;
        BOOL bProducerOver;
        bool bWakes;
    } cases[] = {
        {"room", 3, FALSE, true},
        {"full ring", 8, FALSE, false},
        {"producer over", 3, TRUE, false},
    };
    for (const Case& c : cases) {
        CVyRingBuffer ring;
        ring.Create(8);
        ring.Inflow("abcdefgh", c.lStored);
        ring.SetProducerOver(c.bProducerOver);
        HANDLE hCalled = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        RecordingProducer producer;
        producer.m_body = [&]() { ::SetEvent(hCalled); };
        ring.SetProducer(&producer);
        ring.TellProducerNeedData();
        // A fill thread that was woken calls the producer at once; one that was not stays idle.
        DWORD dwExpected = c.bWakes ? WAIT_OBJECT_0 : static_cast<DWORD>(WAIT_TIMEOUT);
        EXPECT_EQ(dwExpected, ::WaitForSingleObject(hCalled, c.bWakes ? kHangGuard : 100)) << c.pszName;
        ring.CleanUp();
        ::CloseHandle(hCalled);
    }
}

TEST(CVyRingBuffer, IsMeOverReportsAnEmptyRingAndStoresIt)
{
    CVyRingBuffer ring;
    ring.Create(8);
    InflowText(ring, "ab");
    EXPECT_EQ(0, ring.IsMeOver());
    EXPECT_EQ(0, ring.m_bConsumerOver);
    OutflowText(ring, 2);
    EXPECT_EQ(1, ring.IsMeOver());
    EXPECT_EQ(1, ring.m_bConsumerOver);
}

TEST(CVyRingBuffer, UrgentFillAfterTheProducerIsOverLeavesTheRingAlone)
{
    for (BOOL bWait : {FALSE, TRUE}) {
        CVyRingBuffer ring;
        RecordingProducer producer;
        ring.SetProducer(&producer);
        ring.Create(8);
        InflowText(ring, "abc");
        ring.SetProducerOver(TRUE);
        EXPECT_EQ(1, ring.UrgentFill(bWait));
        EXPECT_EQ(3, ring.GetSolidSize());
        EXPECT_EQ(0, producer.m_lCalls);
    }
}

TEST(CVyRingBuffer, UrgentFillEmptiesTheRingAndHasTheProducerFillItOnTheCallingThread)
{
    CVyRingBuffer ring;
    RecordingProducer producer;
    producer.m_body = [&]() { ring.Inflow("xyz", 3); };
    ring.SetProducer(&producer);
    ring.Create(8);
    InflowText(ring, "abcde");
    ring.SetFillParam(77);
    ring.SetProducerOver(FALSE);
    EXPECT_EQ(0, ring.UrgentFill(FALSE));
    EXPECT_EQ(1, producer.m_lCalls);
    EXPECT_EQ(VY_PRODUCER_FILL, producer.m_nLastCode);
    EXPECT_EQ(1u, producer.m_lastTrans.dwReady);
    EXPECT_EQ(77, producer.m_lastTrans.lFillParam);
    EXPECT_EQ(::GetCurrentThreadId(), producer.m_dwLastThread);
    EXPECT_EQ("xyz", OutflowText(ring, 8));
}

TEST(CVyRingBuffer, FillsWithoutAProducerDoNothing)
{
    CVyRingBuffer ring;
    ring.Create(8);
    EXPECT_EQ(0, ring.UrgentFill(FALSE));
    ring.TellProducerNeedData();
    EXPECT_EQ(0, ring.UrgentFill(TRUE));
    EXPECT_EQ(0, ring.GetSolidSize());
}

TEST(CVyRingBuffer, TellHasTheFillThreadCallTheProducer)
{
    CVyRingBuffer ring;
    RecordingProducer producer;
    HANDLE hFilled = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    int nOnFillThread = -1;
    producer.m_body = [&]() {
        nOnFillThread = ring.m_FillThread.IsMe();
        ring.Inflow("data", 4);
        ::SetEvent(hFilled);
    };
    ring.SetProducer(&producer);
    ring.Create(8);
    ring.SetFillParam(5);
    ring.TellProducerNeedData();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hFilled, kHangGuard));
    EXPECT_EQ(1, nOnFillThread);
    EXPECT_EQ(5, producer.m_lastTrans.lFillParam);
    EXPECT_EQ("data", OutflowText(ring, 8));
    ::CloseHandle(hFilled);
}

TEST(CVyRingBuffer, ProducerMayDeclareItselfOverInsideItsFill)
{
    CVyRingBuffer ring;
    RecordingProducer producer;
    producer.m_body = [&]() {
        ring.Inflow("end", 3);
        ring.SetProducerOver(TRUE);
    };
    ring.SetProducer(&producer);
    ring.Create(8);
    EXPECT_EQ(1, ring.UrgentFill(FALSE));
    EXPECT_EQ("end", OutflowText(ring, 8));
    EXPECT_EQ(1, ring.IsMeOver());
    EXPECT_EQ(1, ring.IsProducerOver());
}

TEST(CVyRingBuffer, RestartWaitsForAFillInProgressInsteadOfKillingIt)
{
    CVyRingBuffer ring;
    RecordingProducer producer;
    HANDLE hInFill = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE hGo = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    producer.m_body = [&]() {
        if (!ring.m_FillThread.IsMe())
            return;
        ::SetEvent(hInFill);
        ::WaitForSingleObject(hGo, kHangGuard);
    };
    ring.SetProducer(&producer);
    ring.Create(8);
    ring.TellProducerNeedData();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hInFill, kHangGuard));
    {
        Beside restart([&]() { ring.UrgentFill(FALSE); });
        ::SetEvent(hGo);
    }
    EXPECT_EQ(2, producer.m_lCalls);
    EXPECT_EQ(2, producer.m_lFinished);
    ::CloseHandle(hInFill);
    ::CloseHandle(hGo);
}

TEST(CVyRingBuffer, CleanUpEndsTheFillThreadBeforeItsLocksAndLeavesADeadRing)
{
    CVyRingBuffer ring;
    RecordingProducer producer;
    HANDLE hInFill = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    producer.m_body = [&]() {
        ::SetEvent(hInFill);
        // Streams until the ring is full, slowly, touching the ring's locks all the time.
        while (!ring.m_FillThread.IsStopRequested() && ring.GetHollowSize() > 0 &&
               ring.Inflow("z", 1) == 1)
            ::Sleep(1);
    };
    ring.SetProducer(&producer);
    ring.Create(4096);
    ring.TellProducerNeedData();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hInFill, kHangGuard));
    ring.CleanUp();
    EXPECT_EQ(producer.m_lCalls, producer.m_lFinished);
    EXPECT_EQ(nullptr, ring.m_FillThread.m_hThread);
    EXPECT_FALSE(ring.m_RingLock.IsOpen());
    EXPECT_EQ(nullptr, ring.m_pBuffer);
    char buf[4];
    EXPECT_EQ(0, ring.Inflow("ab", 2));
    EXPECT_EQ(0, ring.Outflow(buf, 4));
    LONG lCalls = producer.m_lCalls;
    ring.TellProducerNeedData();
    EXPECT_EQ(0, ring.UrgentFill(FALSE));
    EXPECT_EQ(lCalls, producer.m_lCalls);
    EXPECT_EQ(nullptr, ring.m_FillThread.m_hThread);
    ring.CleanUp();
    ::CloseHandle(hInFill);
}

TEST(CVyRingBuffer, ClearWaitsForAFillInProgress)
{
    CVyRingBuffer ring;
    RecordingProducer producer;
    HANDLE hInFill = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE hGo = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    producer.m_body = [&]() {
        ::SetEvent(hInFill);
        ::WaitForSingleObject(hGo, kHangGuard);
        ring.Inflow("end", 3);
        ring.SetProducerOver(TRUE);
    };
    ring.SetProducer(&producer);
    ring.Create(8);
    ring.TellProducerNeedData();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hInFill, kHangGuard));
    {
        Beside clear([&]() { ring.Clear(); });
        EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), clear.Wait(100)) << "Clear went on beside the fill";
        ::SetEvent(hGo);
    }
    EXPECT_EQ(0, ring.IsProducerOver()) << "the fill ended the stream after the Clear";
    EXPECT_EQ(0, ring.GetSolidSize());
    ::CloseHandle(hInFill);
    ::CloseHandle(hGo);
}

namespace {

// A copy whose thread is ended by force inside it: its outside buffer has a guard page, and the
// first touch of that page holds the copying thread in a wait, where it is ended.
const LONG kPage = 4096;
const LONG kLongCopy = 3 * kPage;
// The steps that would wedge on a broken ring must end within this.
const DWORD kWedgeBound = 10000;

BYTE* g_pGuarded = nullptr;
HANDLE g_hInside = nullptr;

LONG CALLBACK HoldAtTheGuardBus(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;
    if (pRecord->ExceptionCode != STATUS_GUARD_PAGE_VIOLATION || pRecord->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    BYTE* pAt = reinterpret_cast<BYTE*>(pRecord->ExceptionInformation[1]);
    if (pAt < g_pGuarded || pAt >= g_pGuarded + kLongCopy)
        return EXCEPTION_CONTINUE_SEARCH;
    ::SetEvent(g_hInside);
    ::Sleep(INFINITE);
    return EXCEPTION_CONTINUE_EXECUTION;
}

// Runs copy(buffer) on a thread of its own, with the middle page of buffer guarded, and ends that
// thread by force once it is held inside the copy; false when it never got there.
bool EndInsideCopy(BYTE* pBuffer, std::function<void(BYTE*)> copy)
{
    DWORD dwOld = 0;
    ::VirtualProtect(pBuffer + kPage, kPage, PAGE_READWRITE | PAGE_GUARD, &dwOld);
    g_pGuarded = pBuffer;
    g_hInside = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    PVOID pHandler = ::AddVectoredExceptionHandler(1, HoldAtTheGuardBus);
    std::function<void()> body = [&]() { copy(pBuffer); };
    CVyThread thread;
    thread.Create(streamtest::RunBus, &body);
    HANDLE hWaits[] = {g_hInside, thread.m_hThread};
    bool bInside = ::WaitForMultipleObjects(2, hWaits, FALSE, kWedgeBound) == WAIT_OBJECT_0;
    thread.Terminate();
    thread.Close();
    ::RemoveVectoredExceptionHandler(pHandler);
    ::CloseHandle(g_hInside);
    ::VirtualProtect(pBuffer + kPage, kPage, PAGE_READWRITE, &dwOld);
    return bInside;
}

// Runs body on a thread of its own; false when it has not ended within the bound. Such a thread
// is left running, and its body with it.
bool EndsWithin(DWORD dwBound, std::function<void()> body)
{
    std::function<void()>* pBody = new std::function<void()>(std::move(body));
    CVyThread thread;
    thread.Create(streamtest::RunBus, pBody);
    if (thread.Wait(dwBound) != WAIT_OBJECT_0)
        return false;
    delete pBody;
    return true;
}

}

TEST(CVyRingBuffer, ACopyWhoseThreadWasEndedByForceWedgesNothing)
{
    BYTE* pOutside = static_cast<BYTE*>(::VirtualAlloc(nullptr, kLongCopy, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(nullptr, pOutside);
    std::string source(kLongCopy, '\0');
    for (LONG i = 0; i < kLongCopy; ++i)
        source[i] = static_cast<char>(i * 7 + 1);
    for (bool bWriter : {true, false}) {
        SCOPED_TRACE(bWriter ? "writer ended" : "reader ended");
        // A wedged ring is left behind with its producer: its destructor would wedge too.
        struct Stream {
            CVyRingBuffer ring;
            RecordingProducer producer;
        };
        Stream* pStream = new Stream;
        CVyRingBuffer& ring = pStream->ring;
        RecordingProducer& producer = pStream->producer;
        ring.Create(kLongCopy);
        ring.SetProducer(&producer);
        memcpy(pOutside, source.data(), kLongCopy);
        LONG lStored = bWriter ? 0 : ring.Inflow(pOutside, kLongCopy);
        bool bInside = bWriter ? EndInsideCopy(pOutside, [&](BYTE* p) { ring.Inflow(p, kLongCopy); })
                               : EndInsideCopy(pOutside, [&](BYTE* p) { ring.Outflow(p, kLongCopy); });
        ASSERT_TRUE(bInside) << "the thread was never held inside its copy";
        EXPECT_NE(0, bWriter ? ring.m_lWriting : ring.m_lReading);

        LONG lBetween = -1;
        LONG lSolid = -1;
        std::string read;
        int nOver = -1;
        producer.m_body = [&]() { ring.Inflow("xyz", 3); };
        bool bEnded = EndsWithin(kWedgeBound, [&]() {
            ring.Lock();
            lSolid = ring.GetSolidSize();
            lBetween = (ring.GetWritePos() - ring.GetReadPos() + kLongCopy) % kLongCopy;
            ring.Unlock();
            if (!bWriter) {
                read.resize(kLongCopy);
                read.resize(ring.Outflow(&read[0], kLongCopy));
            }
            nOver = ring.UrgentFill(FALSE);
            ring.CleanUp();
        });
        ASSERT_TRUE(bEnded) << "the ring is wedged";
        EXPECT_EQ(lStored, lSolid) << "bytes of the broken copy were counted";
        EXPECT_EQ(lStored % kLongCopy, lBetween) << "positions and solid size disagree";
        if (!bWriter) {
            EXPECT_TRUE(read == source) << "the stored bytes were not read whole";
        }
        EXPECT_EQ(0, nOver);
        EXPECT_EQ(1, producer.m_lCalls);
        delete pStream;
    }
    ::VirtualFree(pOutside, 0, MEM_RELEASE);
}

namespace {

// A small fixed generator, so that a failing run can be repeated exactly.
class Steps {
public:
    explicit Steps(DWORD dwSeed) : m_dwState(dwSeed) {}
    LONG Next(LONG lMin, LONG lMax)
    {
        m_dwState = m_dwState * 1664525u + 1013904223u;
        return lMin + static_cast<LONG>((m_dwState >> 8) % static_cast<DWORD>(lMax - lMin + 1));
    }

private:
    DWORD m_dwState;
};

// Byte k of stream g: a shifted, lost or doubled byte shows as a mismatch.
BYTE StreamByte(LONG lStream, LONG k)
{
    return static_cast<BYTE>(((static_cast<DWORD>(k) * 2654435761u) >> 24) ^ (lStream * 37));
}

// Writes stream number fill-parameter in chunks of varying size. An urgent fill (any thread
// but the fill thread) starts the stream afresh; the fill thread only continues the current one.
class StreamProducer : public CVyObject {
public:
    StreamProducer(CVyRingBuffer& ring, LONG lLength)
        : m_ring(ring), m_lLength(lLength), m_lStream(-1), m_lPos(0), m_lChunks(0), m_steps(7) {}

    int Do(int nCode, void* pData) override
    {
        if (nCode != VY_PRODUCER_FILL || pData == nullptr)
            return 0;
        LONG lStream = static_cast<RINGBUFFER_DATA_TRANS*>(pData)->lFillParam;
        if (!m_ring.m_FillThread.IsMe()) {
            m_lStream = lStream;
            m_lPos = 0;
        } else if (lStream != m_lStream) {
            return 0;
        }
        BYTE chunk[512];
        LONG lStart = m_lPos;
        while (!m_ring.m_FillThread.IsStopRequested()) {
            LONG lSize = m_steps.Next(1, sizeof(chunk));
            lSize = std::min(lSize, std::min(m_ring.GetHollowSize(), m_lLength - m_lPos));
            if (lSize < 1)
                break;
            for (LONG i = 0; i < lSize; ++i)
                chunk[i] = StreamByte(m_lStream, m_lPos + i);
            LONG lWritten = m_ring.Inflow(chunk, lSize);
            m_lPos += lWritten;
            ::InterlockedIncrement(&m_lChunks);
            if (lWritten < lSize)
                break;
        }
        // Said once, by the request that wrote the last byte: a late request on an ended stream
        // must not end again the stream a Clear has just reopened.
        if (m_lPos == m_lLength && m_lPos > lStart)
            m_ring.SetProducerOver(TRUE);
        return 0;
    }

    CVyRingBuffer& m_ring;
    LONG m_lLength;
    LONG m_lStream;
    LONG m_lPos;
    volatile LONG m_lChunks;
    Steps m_steps;
};

// Chunks a stress run streams (about a minute under Wine); VY_RING_STRESS_CHUNKS sets another
// number for a quick run by hand.
LONG StressChunks()
{
    const char* pszChunks = getenv("VY_RING_STRESS_CHUNKS");
    LONG lChunks = pszChunks != nullptr ? atol(pszChunks) : 0;
    return lChunks > 0 ? lChunks : 1000000;
}

}

TEST(CVyRingBuffer, StreamWithUrgentFillsDeliversEveryByteInOrderAndTheFillThreadKeepsUp)
{
    const LONG kLength = 60000;
    const LONG kRing = 1500;
    CVyRingBuffer ring;
    StreamProducer producer(ring, kLength);
    ring.SetProducer(&producer);
    ring.Create(kRing);
    Steps steps(11);
    const LONG lChunks = StressChunks();
    ULONGLONG ullProgress = ::GetTickCount64();
    LONG lStream = 0;
    LONG lMismatches = 0;
    LONG lRestarts = 0;
    LONG lShortEnds = 0;
    bool bLastStream = false;
    bool bEnded = false;
    bool bStuck = false;
    while (!bLastStream && !bStuck) {
        bLastStream = producer.m_lChunks >= lChunks;
        // A stream is either read to its end or left well before it, so the producer never ends
        // one behind the consumer's back. The first stream, and one that ended (cleared), start
        // with the thread idle; a running one is restarted beside the fill thread or by
        // restarting the thread.
        BOOL bWait = !bEnded && lStream > 0 && steps.Next(0, 1);
        if (bEnded)
            ring.Clear();
        ring.SetReadPriority(steps.Next(0, 2) == 0);
        ring.SetFillParam(++lStream);
        ring.UrgentFill(bWait);
        ++lRestarts;
        ullProgress = ::GetTickCount64();
        bool bToEnd = bLastStream || steps.Next(0, 4) == 0;
        LONG lWanted = bToEnd ? kLength : steps.Next(1, kLength - 4 * kRing);
        BYTE piece[700];
        LONG k = 0;
        // A stream read to its end is read the way a consumer learns it: producer over, ring empty.
        while (!bStuck && (bToEnd ? !(ring.IsProducerOver() && ring.IsMeOver()) : k < lWanted)) {
            LONG lRead = ring.Outflow(piece, std::min<LONG>(steps.Next(1, sizeof(piece)), lWanted - k));
            for (LONG i = 0; i < lRead; ++i)
                lMismatches += piece[i] != StreamByte(lStream, k + i);
            k += lRead;
            ring.TellProducerNeedData();
            if (lRead > 0)
                ullProgress = ::GetTickCount64();
            else
                ::SwitchToThread();
            bStuck = ::GetTickCount64() - ullProgress > kHangGuard;
        }
        bEnded = bToEnd;
        lShortEnds += bToEnd && k != kLength;
    }
    EXPECT_FALSE(bStuck) << "no data for too long: the fill thread is stuck";
    EXPECT_EQ(0, lMismatches);
    EXPECT_GE(producer.m_lChunks, lChunks);
    EXPECT_GT(lRestarts, 2);
    EXPECT_EQ(0, lShortEnds) << "streams read to their end came short";
    EXPECT_EQ(1, ring.IsProducerOver());
}
