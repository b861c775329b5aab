/*
 * Tests a zeroed memory block with bounded copies, and a locked byte FIFO built on it whose queued
 * bytes stay at the front of the block. The first tests run on one thread and compare return
 * values, fill level and the whole block. The later ones give writer and reader bodies to
 * RunTogether, which starts a thread for each and waits for them all. Records carry a writer and a
 * sequence number, so that loss, duplication and reordering can be counted once the threads have
 * ended.
 */
#include "containers/linebuffer.h"
#include "threads/thread.h"

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

static_assert(!std::is_copy_constructible<CVyLineBuffer>::value, "line buffers are not copied");
static_assert(!std::is_copy_assignable<CVyLineBuffer>::value, "line buffers are not copied");
static_assert(!std::is_copy_constructible<CVyFifoLineBuffer>::value, "FIFOs are not copied");
static_assert(!std::is_copy_assignable<CVyFifoLineBuffer>::value, "FIFOs are not copied");

namespace {

const DWORD kHangGuard = 60000;  // only stops a broken queue from hanging the suite

// Returns the whole block, not just the queued part: an 8-byte FIFO holding "cde" gives those
// letters and five zeros. The null check matters because a string cannot be built from a null
// pointer.
std::string Contents(const CVyLineBuffer& buffer)
{
    if (buffer.GetBuffer() == nullptr)
        return std::string();
    return std::string(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetSize());
}

std::string Zeros(size_t n)
{
    return std::string(n, '\0');
}

// A FIFO of the given size holding the given text.
std::unique_ptr<CVyFifoLineBuffer> FifoHolding(LONG lSize, const char* pszText)
{
    // Held by pointer because a FIFO cannot be copied. The text goes in without its terminator,
    // and Write cuts it if it is longer than lSize.
    std::unique_ptr<CVyFifoLineBuffer> fifo(new CVyFifoLineBuffer);
    fifo->Create(lSize);
    fifo->Write(pszText, static_cast<LONG>(strlen(pszText)));
    return fifo;
}

// The parameter is the address of a function object that the caller owns, so it must stay alive
// and in place until the thread ends.
DWORD WINAPI RunBus(LPVOID pParam)
{
    (*static_cast<std::function<void()>*>(pParam))();
    return 0;
}

// Runs every body on its own thread until all have ended. When they have not ended within the
// guard, abort is raised so that their loops give up, and the run counts as failed.
bool RunTogether(std::vector<std::function<void()>>& bodies, volatile LONG& abort)
{
    // The thread objects stay alive until the function returns, while the separate list of raw
    // handles serves the wait. One such wait takes at most 64 handles; the tests here start seven
    // threads or fewer.
    std::vector<std::unique_ptr<CVyThread>> threads;
    std::vector<HANDLE> handles;
    for (std::function<void()>& body : bodies) {
        threads.emplace_back(new CVyThread);
        HANDLE hThread = threads.back()->Create(RunBus, &body);
        // A thread that cannot be started raises abort, so that those already running leave their
        // loops instead of waiting for a partner that will never come.
        if (hThread == nullptr) {
            abort = 1;
            break;
        }
        handles.push_back(hThread);
    }
    DWORD dwCount = static_cast<DWORD>(handles.size());
    bool bFinished = ::WaitForMultipleObjects(dwCount, handles.data(), TRUE, kHangGuard) == WAIT_OBJECT_0;
    if (!bFinished) {
        // The second wait has no limit because the bodies use the caller's local variables by
        // reference: returning while one still runs would leave it working on a dead stack frame.
        // Each body must therefore check abort in every loop that can wait.
        abort = 1;
        ::WaitForMultipleObjects(dwCount, handles.data(), TRUE, INFINITE);
    }
    // The size comparison makes the run fail when a thread was not created, even if all the others
    // finished in time.
    return bFinished && handles.size() == bodies.size();
}

// Checks what the readers of a stress run took: every record of every writer exactly once, and
// each reader saw each writer's records in the order they were written.
struct Taken {
    // The first stress test sends this struct itself through the queue as its 8-byte record; the
    // second only notes in it what was read from a message.
    DWORD dwWriter;
    DWORD dwSeq;
};

void ExpectEveryRecordOnceInOrder(const std::vector<std::vector<Taken>>& takenByReader, DWORD dwWriters,
                                  DWORD dwRecords)
{
    // One counter per writer and sequence number, shared by all readers, because a record may
    // reach any of them.
    std::vector<std::vector<int>> counts(dwWriters, std::vector<int>(dwRecords, 0));
    int nOutOfRange = 0;
    int nOutOfOrder = 0;
    for (const std::vector<Taken>& taken : takenByReader) {
        // Order is judged per reader, since other readers take the records in between: 0, 3, 5
        // from one writer is fine, while 3, 3 or 5, 3 counts as a fault. Starting at -1 lets
        // sequence 0 come first.
        std::vector<LONG> lastSeq(dwWriters, -1);
        for (const Taken& t : taken) {
            // Must come before the counting, because a damaged record would otherwise index
            // outside the vectors.
            if (t.dwWriter >= dwWriters || t.dwSeq >= dwRecords) {
                ++nOutOfRange;
                continue;
            }
            ++counts[t.dwWriter][t.dwSeq];
            if (static_cast<LONG>(t.dwSeq) <= lastSeq[t.dwWriter])
                ++nOutOfOrder;
            lastSeq[t.dwWriter] = static_cast<LONG>(t.dwSeq);
        }
    }
    int nLost = 0;
    int nDuplicated = 0;
    for (const std::vector<int>& perWriter : counts) {
        for (int n : perWriter) {
            // Each comparison adds 0 or 1, so these count the records concerned; a record taken
            // three times adds one to the duplicates.
            nLost += n == 0;
            nDuplicated += n > 1;
        }
    }
    EXPECT_EQ(0, nOutOfRange);
    EXPECT_EQ(0, nOutOfOrder);
    EXPECT_EQ(0, nLost);
    EXPECT_EQ(0, nDuplicated);
}

}

TEST(CVyLineBuffer, NewBufferIsEmptyAndCreateGivesZeros)
{
    CVyLineBuffer buffer;
    EXPECT_EQ(0, buffer.GetSize());
    EXPECT_EQ(nullptr, buffer.GetBuffer());

    BYTE* pBlock = buffer.Create(16);
    ASSERT_NE(nullptr, pBlock);
    EXPECT_EQ(pBlock, buffer.GetBuffer());
    EXPECT_EQ(pBlock, static_cast<BYTE*>(buffer));
    EXPECT_EQ(16, buffer.GetSize());
    EXPECT_EQ(Zeros(16), Contents(buffer));
}

TEST(CVyLineBuffer, CreateReplacesAndNonPositiveSizeLeavesNoBlock)
{
    const LONG sizes[] = {0, -1, -100};
    for (LONG lSize : sizes) {
        SCOPED_TRACE(lSize);
        CVyLineBuffer buffer;
        buffer.Create(8);
        // The old block of 8 bytes goes even though no new one is made: a size of zero or less
        // acts like Delete.
        EXPECT_EQ(nullptr, buffer.Create(lSize));
        EXPECT_EQ(0, buffer.GetSize());
        EXPECT_EQ(nullptr, buffer.GetBuffer());
    }
    CVyLineBuffer buffer;
    buffer.Create(8);
    buffer.CopyFrom("abcdefgh", 8);
    buffer.Create(3);
    // The new block shows zeros, not "abc", so nothing is carried over from the one it replaces.
    EXPECT_EQ(Zeros(3), Contents(buffer));
    buffer.Delete();
    EXPECT_EQ(0, buffer.GetSize());
    EXPECT_EQ(nullptr, buffer.GetBuffer());
    buffer.Zero();  // no block: nothing to do
}

TEST(CVyLineBuffer, CopiesStopAtTheBlockSize)
{
    struct Row {
        LONG lCount;
        const char* pszBlock;  // block after CopyFrom("0123456789", count)
        const char* pszOut;    // destination after CopyTo into "##########"
    };
    const Row rows[] = {
        {0, "\0\0\0\0", "##########"},
        {-5, "\0\0\0\0", "##########"},
        {2, "01\0\0", "01########"},
        {4, "0123", "0123######"},
        {10, "0123", "0123######"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lCount);
        CVyLineBuffer buffer;
        buffer.Create(4);
        buffer.CopyFrom("0123456789", row.lCount);
        // The length is given because the expected text contains zero bytes, at which a plain
        // conversion from a literal would stop.
        EXPECT_EQ(std::string(row.pszBlock, 4), Contents(buffer));

        char out[] = "##########";
        // With a count of 10 only the block's 4 bytes are copied, and the six marks behind them
        // must survive.
        buffer.CopyTo(out, row.lCount);
        EXPECT_STREQ(row.pszOut, out);
    }
}

TEST(CVyLineBuffer, CopiesWithoutBlockOrPointerDoNothing)
{
    CVyLineBuffer empty;
    char out[] = "####";
    empty.CopyFrom("abcd", 4);
    empty.CopyTo(out, 4);
    EXPECT_STREQ("####", out);

    CVyLineBuffer buffer;
    buffer.Create(4);
    // A null pointer with a valid count is ignored in both directions, and the block keeps its
    // zeros.
    buffer.CopyFrom(nullptr, 4);
    buffer.CopyTo(nullptr, 4);
    EXPECT_EQ(Zeros(4), Contents(buffer));
}

TEST(CVyLineBuffer, ZeroClearsTheWholeBlock)
{
    CVyLineBuffer buffer;
    buffer.Create(5);
    buffer.CopyFrom("abcde", 5);
    buffer.Zero();
    EXPECT_EQ(Zeros(5), Contents(buffer));
}

TEST(CVyFifoLineBuffer, WriteAppendsAtMostTheFreeRoom)
{
    CVyFifoLineBuffer fifo;
    fifo.Create(8);
    EXPECT_EQ(5, fifo.Write("abcde", 5));
    // Only three bytes are free after the first write, so "fgh" goes in and "ij" is dropped; the
    // caller learns this from the result alone.
    EXPECT_EQ(3, fifo.Write("fghij", 5));
    EXPECT_EQ("abcdefgh", Contents(fifo));
    EXPECT_EQ(8, fifo.GetSolidSize());
    EXPECT_EQ(0, fifo.GetHollowSize());
    EXPECT_EQ(0, fifo.Write("x", 1));
}

TEST(CVyFifoLineBuffer, ReadTakesTheFrontAndMovesTheRestUp)
{
    auto fifo = FifoHolding(8, "abcde");
    // One byte larger than the read and zeroed, so that the result ends as a C string.
    char out[3] = {};
    EXPECT_EQ(2, fifo->Read(out, 2));
    EXPECT_STREQ("ab", out);
    EXPECT_EQ(std::string("cde") + Zeros(5), Contents(*fifo));
    EXPECT_EQ(3, fifo->GetSolidSize());
    EXPECT_EQ(5, fifo->GetHollowSize());

    char rest[8] = {};
    // Asks for seven with three queued: a read gives what is there and does not wait for more.
    EXPECT_EQ(3, fifo->Read(rest, 7));
    EXPECT_STREQ("cde", rest);
    EXPECT_EQ(Zeros(8), Contents(*fifo));
    EXPECT_EQ(0, fifo->Read(rest, 7));
}

TEST(CVyFifoLineBuffer, EmptyOrInvalidRequestsMoveNothing)
{
    auto fifo = FifoHolding(8, "abcde");
    char out[8] = {};
    EXPECT_EQ(0, fifo->Read(nullptr, 2));
    EXPECT_EQ(0, fifo->Read(out, 0));
    EXPECT_EQ(0, fifo->Read(out, -1));
    EXPECT_EQ(0, fifo->Write("xy", 0));
    EXPECT_EQ(0, fifo->Write("xy", -2));
    EXPECT_EQ(0, fifo->Write(nullptr, 2));
    // After all the refused calls, neither the level nor a byte of the block may have changed.
    EXPECT_EQ(5, fifo->GetSolidSize());
    EXPECT_EQ(std::string("abcde") + Zeros(3), Contents(*fifo));

    CVyFifoLineBuffer noBlock;
    EXPECT_EQ(0, noBlock.Write("xy", 2));
    EXPECT_EQ(0, noBlock.Read(out, 2));
    EXPECT_EQ(0, noBlock.GetSolidSize());
    EXPECT_EQ(0, noBlock.GetHollowSize());
}

TEST(CVyFifoLineBuffer, SetSolidSizeKeepsTheFrontAndClampsToTheBlock)
{
    // Lowering the level wipes what is cut off: 2 keeps "ab" and zeros the rest. Raising it
    // exposes zeros behind "abcde", and 100 stops at the block's 8 bytes. Negative levels count as
    // 0.
    struct Row {
        LONG lSet;
        LONG lSolid;
        std::string block;
    };
    const Row rows[] = {
        {2, 2, std::string("ab") + Zeros(6)},
        {5, 5, std::string("abcde") + Zeros(3)},
        {0, 0, Zeros(8)},
        {-3, 0, Zeros(8)},
        {8, 8, std::string("abcde") + Zeros(3)},
        {100, 8, std::string("abcde") + Zeros(3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lSet);
        auto fifo = FifoHolding(8, "abcde");
        fifo->SetSolidSize(row.lSet);
        EXPECT_EQ(row.lSolid, fifo->GetSolidSize());
        EXPECT_EQ(8 - row.lSolid, fifo->GetHollowSize());
        EXPECT_EQ(row.block, Contents(*fifo));
    }
}

TEST(CVyFifoLineBuffer, NewBlockStartsAnEmptyQueue)
{
    auto fifo = FifoHolding(8, "abcde");
    // Create called on the FIFO itself resets the fill level along with the block, so the whole
    // new size is free.
    fifo->Create(4);
    EXPECT_EQ(0, fifo->GetSolidSize());
    EXPECT_EQ(4, fifo->GetHollowSize());
    EXPECT_EQ(4, fifo->Write("wxyz!", 5));

    fifo->Delete();
    EXPECT_EQ(0, fifo->GetSolidSize());
    EXPECT_EQ(0, fifo->GetSize());
    EXPECT_EQ(0, fifo->Write("a", 1));
}

TEST(CVyFifoLineBuffer, FillLevelBeyondTheBlockIsNeverTrusted)
{
    // The block replaced through the base class keeps the old fill level.
    auto fifo = FifoHolding(16, "abcdefghijklmnop");
    static_cast<CVyLineBuffer&>(*fifo).Create(4);
    fifo->CopyFrom("wxyz", 4);
    char out[16] = {};
    // The stale level says 16, but the read is held to the 4 bytes that exist, and the level then
    // falls to 0 rather than 12.
    EXPECT_EQ(4, fifo->Read(out, 16));
    EXPECT_STREQ("wxyz", out);
    EXPECT_EQ(0, fifo->GetSolidSize());
}

TEST(CVyFifoLineBuffer, HeldLockShutsOtherThreadsOutAcrossCalls)
{
    auto fifo = FifoHolding(8, "abc");
    ASSERT_EQ(1, fifo->Lock());
    EXPECT_EQ(2, fifo->Write("de", 2));  // the lock is recursive
    char out[2] = {};
    EXPECT_EQ(1, fifo->Read(out, 1));

    LONG lOtherLock = -1;
    // Lock is tried with no waiting time, because this thread keeps the lock until the other has
    // ended; waiting for it would block both. The start value of -1 shows whether the attempt was
    // made at all.
    std::vector<std::function<void()>> others = {[&]() { lOtherLock = fifo->Lock(0); }};
    volatile LONG abort = 0;
    ASSERT_TRUE(RunTogether(others, abort));
    EXPECT_EQ(0, lOtherLock);
    EXPECT_EQ(1, fifo->Unlock());
    // "abc" plus "de" less the "a" that was read: both calls worked under the held lock.
    EXPECT_EQ(std::string("bcde") + Zeros(4), Contents(*fifo));
}

TEST(CVyFifoLineBuffer, RecordsFromSeveralWritersReachSeveralReadersOnceAndInOrder)
{
    // Every operation moves one whole 8-byte record, and the block holds a whole number of them,
    // so a Write or Read moves one record or nothing: anything else is a fault of the queue.
    const DWORD kWriters = 4;
    const DWORD kReaders = 3;
    const DWORD kRecords = 2000;
    const LONG kRecordSize = sizeof(Taken);
    CVyFifoLineBuffer fifo;
    // Room for five records, 40 bytes, is little for seven threads, so writers keep meeting a full
    // queue and readers an empty one.
    fifo.Create(5 * kRecordSize);

    volatile LONG abort = 0;
    // Counts the 8000 records still to be taken. Readers stop at zero, as no single reader can
    // know how many the others will get.
    volatile LONG remaining = kWriters * kRecords;
    volatile LONG torn = 0;
    std::vector<std::vector<Taken>> takenByReader(kReaders);
    std::vector<std::function<void()>> bodies;
    for (DWORD w = 0; w < kWriters; ++w) {
        // w is captured by value because the loop variable changes and is gone before the thread
        // ends; the rest is shared by reference.
        bodies.push_back([&, w]() {
            for (DWORD seq = 0; seq < kRecords && !abort; ++seq) {
                Taken record = {w, seq};
                LONG lWritten;
                // A full queue gives 0 and the same record is offered again. After an abort
                // lWritten is still 0, which the check below does not count as torn.
                while ((lWritten = fifo.Write(&record, kRecordSize)) == 0 && !abort)
                    ::SwitchToThread();
                if (lWritten != 0 && lWritten != kRecordSize)
                    ::InterlockedIncrement(&torn);
            }
        });
    }
    for (DWORD r = 0; r < kReaders; ++r) {
        bodies.push_back([&, r]() {
            while (remaining > 0 && !abort) {
                Taken record;
                LONG lRead = fifo.Read(&record, kRecordSize);
                // Empty for now is not the end: the loop goes round to look at remaining again,
                // since another reader may have taken the last record.
                if (lRead == 0) {
                    ::SwitchToThread();
                    continue;
                }
                if (lRead != kRecordSize)
                    ::InterlockedIncrement(&torn);
                // Each reader appends only to its own vector, so this needs no lock; the vectors
                // are compared after the threads have ended.
                takenByReader[r].push_back(record);
                ::InterlockedDecrement(&remaining);
            }
        });
    }

    EXPECT_TRUE(RunTogether(bodies, abort));
    EXPECT_EQ(0, torn);
    EXPECT_EQ(0, remaining);
    EXPECT_EQ(0, fifo.GetSolidSize());
    ExpectEveryRecordOnceInOrder(takenByReader, kWriters, kRecords);
}

TEST(CVyFifoLineBuffer, MessagesMovedUnderAHeldLockStayWhole)
{
    // Messages of varying length: [length][writer][sequence, 2 bytes][payload]. A writer holds
    // the lock while it checks the room and writes; a reader holds it across the header and the
    // body, so the recursive lock keeps each message whole in a block of odd size.
    const DWORD kWriters = 3;
    const DWORD kReaders = 3;
    const DWORD kMessages = 1000;
    const LONG kHeader = 4;
    // The header's 4 bytes and the longest payload, 19, as lengthOf takes a remainder of 20.
    const LONG kMaxMessage = 23;
    CVyFifoLineBuffer fifo;
    fifo.Create(61);

    // Writers and readers both work the length out from writer and sequence, so a reader can check
    // it: writer 2, sequence 3 gives 4 + 29 % 20 = 13.
    auto lengthOf = [](DWORD w, DWORD seq) { return static_cast<LONG>(kHeader + (w * 7 + seq * 5) % 20); };
    auto payloadByte = [](DWORD w, DWORD seq, LONG i) { return static_cast<BYTE>(w * 31 + seq * 17 + i); };

    volatile LONG abort = 0;
    volatile LONG remaining = kWriters * kMessages;
    volatile LONG damaged = 0;
    std::vector<std::vector<Taken>> takenByReader(kReaders);
    std::vector<std::function<void()>> bodies;
    for (DWORD w = 0; w < kWriters; ++w) {
        bodies.push_back([&, w]() {
            for (DWORD seq = 0; seq < kMessages && !abort; ++seq) {
                BYTE message[kMaxMessage];
                LONG lLength = lengthOf(w, seq);
                // The length counts this byte too, and at 23 or less it fits in one byte.
                message[0] = static_cast<BYTE>(lLength);
                message[1] = static_cast<BYTE>(w);
                // Low byte first: sequence 999 is sent as 0xE7, 0x03, and the reader puts it
                // together as 0xE7 | (0x03 << 8).
                message[2] = static_cast<BYTE>(seq & 0xFF);
                message[3] = static_cast<BYTE>(seq >> 8);
                for (LONG i = kHeader; i < lLength; ++i)
                    message[i] = payloadByte(w, seq, i);
                for (bool bSent = false; !bSent && !abort;) {
                    fifo.Lock();
                    // Room is checked under the same lock as the write; without that, another
                    // writer could fill it in between and the message would be cut.
                    if (fifo.GetHollowSize() >= lLength) {
                        bSent = true;
                        if (fifo.Write(message, lLength) != lLength)
                            ::InterlockedIncrement(&damaged);
                    }
                    fifo.Unlock();
                    // Yields only after Unlock, so that a reader can get in and make room.
                    if (!bSent)
                        ::SwitchToThread();
                }
            }
        });
    }
    for (DWORD r = 0; r < kReaders; ++r) {
        bodies.push_back([&, r]() {
            while (remaining > 0 && !abort) {
                // Large enough for any value of the length byte, up to 255, so that even a damaged
                // length cannot make the read run past the array.
                BYTE message[kMaxMessage + 256] = {};
                // Stays -1 when the queue was empty; the reader then yields and tries again
                // without counting a message.
                LONG lBody = -1;
                fifo.Lock();
                if (fifo.Read(message, 1) == 1) {
                    // The length byte has already been taken, so one less remains to be read. A
                    // body shorter than the other three header bytes is counted as damaged without
                    // being read.
                    lBody = message[0] - 1;
                    if (lBody < kHeader - 1 || fifo.Read(message + 1, lBody) != lBody)
                        ::InterlockedIncrement(&damaged);
                }
                fifo.Unlock();
                if (lBody < 0) {
                    ::SwitchToThread();
                    continue;
                }
                DWORD w = message[1];
                DWORD seq = message[2] | (message[3] << 8);
                // Recomputes each payload byte from the header, so bytes mixed in from another
                // message show up; one mismatch is enough for the count.
                for (LONG i = kHeader; i < message[0]; ++i) {
                    if (message[i] != payloadByte(w, seq, i)) {
                        ::InterlockedIncrement(&damaged);
                        break;
                    }
                }
                if (w < kWriters && message[0] != lengthOf(w, seq))
                    ::InterlockedIncrement(&damaged);
                // Noted even when damaged, so that remaining still reaches zero and the readers
                // can finish.
                takenByReader[r].push_back(Taken{w, seq});
                ::InterlockedDecrement(&remaining);
            }
        });
    }

    EXPECT_TRUE(RunTogether(bodies, abort));
    EXPECT_EQ(0, damaged);
    EXPECT_EQ(0, remaining);
    EXPECT_EQ(0, fifo.GetSolidSize());
    ExpectEveryRecordOnceInOrder(takenByReader, kWriters, kMessages);
}

TEST(CVyFifoLineBuffer, ByteStreamInUnevenPiecesPassesUnchanged)
{
    // One writer and one reader, each moving pieces of changing size, so that writes are cut to
    // the free room and reads to what is queued.
    const LONG kStream = 60000;
    const LONG kMaxPiece = 50;
    std::vector<BYTE> stream(kStream);
    // A fixed seed makes the same stream on every run. The byte comes from the upper half of the
    // state, as the low bits of such a generator repeat after a short period.
    DWORD dwSeed = 12345;
    for (BYTE& b : stream) {
        dwSeed = dwSeed * 1103515245 + 12345;
        b = static_cast<BYTE>(dwSeed >> 16);
    }
    CVyFifoLineBuffer fifo;
    // Smaller than the largest piece, so a write of 38 to 50 bytes is always cut, even when the
    // queue is empty.
    fifo.Create(37);

    volatile LONG abort = 0;
    std::vector<BYTE> received;
    received.reserve(kStream);
    std::vector<std::function<void()>> bodies = {
        [&]() {
            LONG lSent = 0;
            // Sizes run from 1 to 50 and start over; the last piece is shortened to what is left
            // of the stream.
            for (LONG lPiece = 1; lSent < kStream && !abort; lPiece = lPiece % kMaxPiece + 1) {
                LONG lCount = lPiece < kStream - lSent ? lPiece : kStream - lSent;
                LONG lWritten = fifo.Write(&stream[lSent], lCount);
                // Moves on only by what was accepted, so the bytes that did not fit lead the next
                // piece.
                lSent += lWritten;
                if (lWritten == 0)
                    ::SwitchToThread();
            }
        },
        [&]() {
            BYTE piece[kMaxPiece];
            // The step of 3 keeps the reader out of pace with the writer: 7, 10, up to 49, then
            // 52, then 5. Sizes above 50 are cut to the array below.
            for (LONG lPiece = 7; static_cast<LONG>(received.size()) < kStream && !abort;
                 lPiece = lPiece % kMaxPiece + 3) {
                LONG lCount = lPiece < kMaxPiece ? lPiece : kMaxPiece;
                LONG lRead = fifo.Read(piece, lCount);
                received.insert(received.end(), piece, piece + lRead);
                if (lRead == 0)
                    ::SwitchToThread();
            }
        },
    };

    EXPECT_TRUE(RunTogether(bodies, abort));
    EXPECT_EQ(stream.size(), received.size());
    // The content is compared as well as the length, because swapped or altered bytes would leave
    // the size right.
    EXPECT_TRUE(stream == received);
    EXPECT_EQ(0, fifo.GetSolidSize());
}
