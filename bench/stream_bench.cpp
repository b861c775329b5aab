// Streaming through CVyRingBuffer and CVyIOBuffer against memcpy of the same bytes, and the
// lateness of periodic multimedia timers against the bare platform timer, in one process.
// Two threads stream only as fast as the processors they run on pass cache lines to each other,
// which differs severalfold between processor pairs of one machine: the streams run on the pair
// that passes them fastest and again on the slowest, each beside a bare lock-free ring. A
// machine with one processor runs them unpinned.
#include "vyclass.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

const LONG kTotal = 256 << 20;      // bytes streamed per run
const LONG kChunk = 64 << 10;       // what the producer writes at a time
const LONG kMinPiece = 4 << 10;     // the consumer reads pieces of this size...
const LONG kMaxPiece = 64 << 10;    // ...up to this
// Sixteen producer chunks exactly. The bare ring's producer needs this to be a multiple of kChunk,
// because it copies each chunk in one piece.
const LONG kRingSize = 1 << 20;
const LONG kQueueSize = 2 * kChunk;
const DWORD kTimerRunMs = 2000;

double Now()
{
    LARGE_INTEGER f, t;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// The rate for one whole run of kTotal bytes. kTotal is 256 MiB, so 0.5 s gives 512. A zero or
// negative time gives 0 instead of a division by zero.
double MiBps(double seconds)
{
    return seconds > 0 ? (kTotal / 1048576.0) / seconds : 0;
}

// Piece sizes the consumer reads, the same sequence in every run.
class Pieces {
public:
    Pieces() : m_dwState(12345) {}
    LONG Next()
    {
        // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. The low bits of such
        // a generator repeat after a few steps, so the next line shifts them out before use.
        m_dwState = m_dwState * 1664525u + 1013904223u;
        // The modulus is 65536 - 4096 + 1 = 61441, so the piece lies between 4096 and 65536 with
        // both ends included.
        return kMinPiece + static_cast<LONG>((m_dwState >> 8) % (kMaxPiece - kMinPiece + 1));
    }

private:
    DWORD m_dwState;
};

struct Buffers {
    // Fills the source with bytes that depend on their position, so that lost, repeated or swapped
    // pieces show up in Intact. The top byte of the wrapped 32-bit product is kept: index 0 gives
    // 0, index 1 gives 158, index 2 gives 60.
    Buffers() : source(kTotal), dest(kTotal)
    {
        for (LONG i = 0; i < kTotal; ++i)
            source[i] = static_cast<BYTE>((i * 2654435761u) >> 24);
    }
    // Clears what the previous run left, so that an old correct copy cannot pass for the result of
    // this run. It also touches the destination's pages before the clock starts.
    void Reset() { std::fill(dest.begin(), dest.end(), 0); }
    bool Intact() const { return std::memcmp(source.data(), dest.data(), kTotal) == 0; }

    std::vector<BYTE> source;
    std::vector<BYTE> dest;
};

// Processors the two threads of a stream run on, the consumer (and memcpy) on the first, and the
// time they take to pass one cache line there and back.
struct Placement {
    int nConsumer;
    int nProducer;
    double roundTripNs;
};

// The pair used by the stream runs that follow. A processor of -1 means not pinned.
Placement g_placement = {-1, -1, 0};

void Pin(HANDLE hThread, int nCpu)
{
    ::SetThreadAffinityMask(hThread, nCpu >= 0 ? static_cast<DWORD_PTR>(1) << nCpu : ~static_cast<DWORD_PTR>(0));
}

// The shared word of the round-trip test. Odd values are written by the measuring thread, even
// ones by the returning thread, so each side knows whose turn it is from the value alone.
volatile LONG g_lBall;

DWORD WINAPI ReturnBallBus(LPVOID pRounds)
{
    LONG lRounds = static_cast<LONG>(reinterpret_cast<INT_PTR>(pRounds));
    // Round i waits for 2i + 1 and answers 2i + 2: 1 becomes 2, 3 becomes 4, and the last of 20000
    // rounds turns 39999 into 40000. Both sides must use the same number of rounds, or one of them
    // spins forever.
    for (LONG i = 0; i < lRounds; ++i) {
        while (g_lBall != 2 * i + 1)
            YieldProcessor();
        ::InterlockedExchange(&g_lBall, 2 * i + 2);
    }
    return 0;
}

// Nanoseconds per round trip of one cache line between two processors.
double RoundTrip(int nFrom, int nTo)
{
    const LONG kRounds = 20000;
    g_lBall = 0;
    Pin(::GetCurrentThread(), nFrom);
    // Created suspended so that its affinity is set before it runs its first instruction.
    HANDLE hThread = ::CreateThread(nullptr, 0, ReturnBallBus, reinterpret_cast<LPVOID>(static_cast<INT_PTR>(kRounds)),
                                    CREATE_SUSPENDED, nullptr);
    Pin(hThread, nTo);
    ::ResumeThread(hThread);
    double t0 = Now();
    for (LONG i = 0; i < kRounds; ++i) {
        ::InterlockedExchange(&g_lBall, 2 * i + 1);
        while (g_lBall != 2 * i + 2)
            YieldProcessor();
    }
    double seconds = Now() - t0;
    ::WaitForSingleObject(hThread, INFINITE);
    ::CloseHandle(hThread);
    // For example, 0.002 s for 20000 rounds is 100 ns per round trip.
    return seconds * 1e9 / kRounds;
}

// The processor pairs that pass a line fastest and slowest.
void FindPairs(Placement& nearest, Placement& farthest)
{
    DWORD_PTR dwProcess = 0, dwSystem = 0;
    ::GetProcessAffinityMask(::GetCurrentProcess(), &dwProcess, &dwSystem);
    const int kCpus = static_cast<int>(8 * sizeof(DWORD_PTR));
    // Starting values that the first measured pair replaces: any real time is below 1e30 and above
    // 0.
    nearest = {-1, -1, 1e30};
    farthest = {-1, -1, 0};
    for (int nFrom = 0; nFrom < kCpus; ++nFrom) {
        // Starting above nFrom measures each unordered pair once and makes the lower processor
        // number the consumer. Eight processors give 28 pairs.
        for (int nTo = nFrom + 1; nTo < kCpus; ++nTo) {
            // A thread can be pinned only to processors in the process's own mask, so the others
            // are left out.
            if ((dwProcess >> nFrom & 1) == 0 || (dwProcess >> nTo & 1) == 0)
                continue;
            Placement pair = {nFrom, nTo, RoundTrip(nFrom, nTo)};
            if (pair.roundTripNs < nearest.roundTripNs)
                nearest = pair;
            if (pair.roundTripNs > farthest.roundTripNs)
                farthest = pair;
        }
    }
    // No pair was measured, as on a single processor: both placements become the unpinned one.
    if (nearest.nConsumer < 0)
        nearest = farthest = {-1, -1, 0};
    // The measurements left this thread pinned to the last nFrom, so that is undone here.
    Pin(::GetCurrentThread(), -1);
}

double RunMemcpy(Buffers& b)
{
    b.Reset();
    Pin(::GetCurrentThread(), g_placement.nConsumer);
    double t0 = Now();
    // kTotal is 4096 whole chunks, so the last copy ends exactly at the end of both buffers.
    for (LONG pos = 0; pos < kTotal; pos += kChunk)
        std::memcpy(&b.dest[pos], &b.source[pos], kChunk);
    return Now() - t0;
}

// The ring's producer, run on its fill thread: whole chunks while they fit.
class RingProducer : public CVyObject {
public:
    RingProducer(CVyRingBuffer& ring, const BYTE* pSource) : m_ring(ring), m_pSource(pSource), m_lPos(0) {}
    int Do(int nCode, void*) override
    {
        if (nCode != VY_PRODUCER_FILL)
            return 0;
        // With read priority a busy ring refuses the write: the producer tries again.
        while (m_lPos < kTotal && m_ring.GetHollowSize() >= kChunk) {
            int n = m_ring.Inflow(m_pSource + m_lPos, kChunk);
            if (n == 0)
                YieldProcessor();
            // The position lives in the object, not in the call: when the ring is full Do returns,
            // and the next fill request goes on from here.
            m_lPos += n;
        }
        if (m_lPos >= kTotal)
            m_ring.SetProducerOver(TRUE);
        return 0;
    }

private:
    // Borrowed, like the source pointer: both must outlive this object.
    CVyRingBuffer& m_ring;
    const BYTE* m_pSource;
    LONG m_lPos;
};

double RunRingWith(Buffers& b, BOOL bReadPriority)
{
    b.Reset();
    CVyRingBuffer ring;
    ring.Create(kRingSize);
    RingProducer producer(ring, b.source.data());
    ring.SetProducer(&producer);
    ring.SetReadPriority(bReadPriority);
    Pieces pieces;
    LONG lPos = 0;
    Pin(::GetCurrentThread(), g_placement.nConsumer);
    double t0 = Now();
    ring.UrgentFill(FALSE);
    Pin(ring.m_FillThread.m_hThread, g_placement.nProducer);
    while (lPos < kTotal) {
        // The second bound keeps the last read inside the destination, since the remaining bytes
        // are usually fewer than the piece asked for.
        int n = ring.Outflow(&b.dest[lPos], std::min(pieces.Next(), kTotal - lPos));
        lPos += n;
        // Asked after every read, even an empty one, because the producer's Do returns as soon as
        // less than a chunk fits and has to be called again for the rest.
        ring.TellProducerNeedData();
        if (n == 0)
            ::SwitchToThread();
    }
    // The time is taken before the locals are destroyed, so tearing down the ring is not part of
    // it.
    return Now() - t0;
}

double RunRing(Buffers& b)
{
    return RunRingWith(b, FALSE);
}

double RunRingReadPriority(Buffers& b)
{
    return RunRingWith(b, TRUE);
}

struct QueueJob {
    CVyIOBuffer* pQueue;
    const BYTE* pSource;
};

DWORD WINAPI QueueProducerBus(LPVOID pParam)
{
    QueueJob* pJob = static_cast<QueueJob*>(pParam);
    for (LONG lPos = 0; lPos < kTotal;) {
        // Writes only when a whole chunk fits. Otherwise n is 0, the position stays where it is,
        // and the thread gives up its time slice before trying again.
        LONG n = pJob->pQueue->GetHollowSize() >= kChunk ? pJob->pQueue->Inflow(pJob->pSource + lPos, kChunk) : 0;
        lPos += n;
        if (n == 0)
            ::SwitchToThread();
    }
    pJob->pQueue->SetProducerOver(TRUE);
    return 0;
}

double RunQueue(Buffers& b)
{
    b.Reset();
    CVyIOBuffer queue;
    queue.Create(kQueueSize);
    // The job and the queue live on this stack frame and the producer thread uses them by pointer,
    // so the function must not return before Join.
    QueueJob job = {&queue, b.source.data()};
    Pieces pieces;
    LONG lPos = 0;
    Pin(::GetCurrentThread(), g_placement.nConsumer);
    double t0 = Now();
    CVyThread producer;
    producer.Create(QueueProducerBus, &job);
    Pin(producer.m_hThread, g_placement.nProducer);
    while (lPos < kTotal) {
        LONG n = queue.Outflow(&b.dest[lPos], std::min(pieces.Next(), kTotal - lPos));
        lPos += n;
        if (n == 0)
            ::SwitchToThread();
    }
    // Read before Join, so that waiting for the thread to end is not counted.
    double seconds = Now() - t0;
    producer.Join();
    return seconds;
}

// The bare ring: one producer thread, one consumer, no locks, the solid size the only shared word.
struct BareRing {
    BYTE* pRing;
    // Bytes written and not yet read. The producer only adds and the consumer only subtracts, each
    // after its copy is done. The interlocked add is a full barrier, so a side that sees the new
    // count also sees the finished copy.
    volatile LONG lSolid;
    const BYTE* pSource;
};

DWORD WINAPI BareProducerBus(LPVOID pParam)
{
    BareRing* pBare = static_cast<BareRing*>(pParam);
    LONG lWrite = 0;
    for (LONG lPos = 0; lPos < kTotal; lPos += kChunk) {
        while (kRingSize - pBare->lSolid < kChunk)
            YieldProcessor();
        std::memcpy(pBare->pRing + lWrite, pBare->pSource + lPos, kChunk);
        // Both sizes are multiples of kChunk, so a chunk never crosses the end of the ring: after
        // offset 983040 the next one is 0.
        lWrite = (lWrite + kChunk) % kRingSize;
        ::InterlockedExchangeAdd(&pBare->lSolid, kChunk);
    }
    return 0;
}

double RunBare(Buffers& b)
{
    b.Reset();
    std::vector<BYTE> ring(kRingSize);
    BareRing bare = {ring.data(), 0, b.source.data()};
    Pieces pieces;
    LONG lRead = 0;
    Pin(::GetCurrentThread(), g_placement.nConsumer);
    double t0 = Now();
    HANDLE hThread = ::CreateThread(nullptr, 0, BareProducerBus, &bare, CREATE_SUSPENDED, nullptr);
    Pin(hThread, g_placement.nProducer);
    ::ResumeThread(hThread);
    for (LONG lPos = 0; lPos < kTotal;) {
        // The count is read once here. Only the producer can change it before the subtraction
        // below, and it only adds, so these n bytes stay valid. With an empty ring n is 0 and the
        // loop simply spins.
        LONG n = std::min(std::min(pieces.Next(), kTotal - lPos), static_cast<LONG>(bare.lSolid));
        // Pieces have arbitrary sizes, so a read may wrap. At offset 1040000 a piece of 20000
        // takes 8576 bytes up to the end and 11424 from the start, and the next read begins at
        // 11424.
        LONG lFirst = std::min(n, kRingSize - lRead);
        std::memcpy(&b.dest[lPos], bare.pRing + lRead, lFirst);
        std::memcpy(&b.dest[lPos + lFirst], bare.pRing, n - lFirst);
        lRead = (lRead + n) % kRingSize;
        ::InterlockedExchangeAdd(&bare.lSolid, -n);
        lPos += n;
    }
    double seconds = Now() - t0;
    ::WaitForSingleObject(hThread, INFINITE);
    ::CloseHandle(hThread);
    return seconds;
}

// The queue's own cost, without a second thread: its reads move what remains to the front.
double RunQueueSolo(Buffers& b)
{
    b.Reset();
    CVyIOBuffer queue;
    queue.Create(kQueueSize);
    Pieces pieces;
    LONG lIn = 0;
    LONG lOut = 0;
    Pin(::GetCurrentThread(), g_placement.nConsumer);
    double t0 = Now();
    while (lOut < kTotal) {
        // Fills until less than a chunk is free, then takes out one piece. Filling and draining
        // alternate on one thread, so neither ever waits for the other.
        while (lIn < kTotal && queue.GetHollowSize() >= kChunk)
            lIn += queue.Inflow(&b.source[lIn], kChunk);
        lOut += queue.Outflow(&b.dest[lOut], std::min(pieces.Next(), kTotal - lOut));
    }
    return Now() - t0;
}

// Runs both baselines again right before the measured stream, so that the three share placement
// and machine state. All move the same bytes, so a ratio of times is a ratio of speeds: memcpy in
// 0.05 s against a stream in 0.1 s prints 0.500, half the speed.
void ReportStream(const char* pszName, double (*pfnRun)(Buffers&), Buffers& b)
{
    double peer = RunMemcpy(b);
    double bare = RunBare(b);
    double mine = pfnRun(b);
    // Checked before any other run, since each run starts by clearing the destination.
    bool bIntact = b.Intact();
    std::printf("%-28s %9.1f MiB/s   memcpy %9.1f MiB/s   ratio %.3f   bare ring %9.1f MiB/s   ratio %.3f   "
                "bytes %s\n",
                pszName, MiBps(mine), MiBps(peer), peer / mine, MiBps(bare), bare / mine,
                bIntact ? "intact" : "CORRUPTED");
}

// Callback times of one periodic timer run, against the ideal schedule from its start.
struct Lateness {
    // The period must not be zero. There is a slot for every expected tick plus 64 spare: 2064 for
    // 1 ms, 264 for 10 ms. Allocating up front keeps the callback free of allocations.
    explicit Lateness(UINT uPeriod) : uPeriod(uPeriod), times(kTimerRunMs / uPeriod + 64), lCount(0), start(0) {}
    void Tick()
    {
        // The interlocked increment gives each call its own slot, even if calls overlap. Calls
        // beyond the last slot are still counted but their times are dropped.
        LONG i = ::InterlockedIncrement(&lCount) - 1;
        if (i < static_cast<LONG>(times.size()))
            times[i] = Now();
    }
    void Summary(double& mean, double& worst) const
    {
        LONG lCalls = lCount;
        LONG n = std::min<LONG>(lCalls, static_cast<LONG>(times.size()));
        mean = worst = 0;
        for (LONG i = 0; i < n; ++i) {
            // Tick i is due (i + 1) periods after the start. With a 10 ms period, tick 2 is due at
            // 30 ms, and a call at 30.4 ms is 0.4 ms late. An early call gives a negative value,
            // which lowers the mean, while worst never goes below 0.
            double late = (times[i] - start - (i + 1) * uPeriod / 1000.0) * 1000.0;
            mean += late;
            worst = std::max(worst, late);
        }
        if (n > 0)
            mean /= n;
    }

    UINT uPeriod;
    std::vector<double> times;
    volatile LONG lCount;
    double start;
};

int MediaTickBus(DWORD_PTR dwUser)
{
    reinterpret_cast<Lateness*>(dwUser)->Tick();
    return 0;
}

void CALLBACK PlatformTickBus(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    reinterpret_cast<Lateness*>(dwUser)->Tick();
}

void RunLibraryTimer(Lateness& late)
{
    CVyMediaTimer timer;
    ::timeBeginPeriod(1);
    // Taken before the timer is set, so the time needed to set it counts as lateness. The platform
    // run does the same.
    late.start = Now();
    timer.SetEvent(late.uPeriod, 1, reinterpret_cast<DWORD_PTR>(&late), MediaTickBus, TIME_PERIODIC);
    ::Sleep(kTimerRunMs);
    timer.KillEvent();
    ::timeEndPeriod(1);
}

void RunPlatformTimer(Lateness& late)
{
    ::timeBeginPeriod(1);
    late.start = Now();
    // With TIME_KILL_SYNCHRONOUS, timeKillEvent returns only after a running callback has
    // finished, so nothing writes to the object when the results are read.
    UINT uId = ::timeSetEvent(late.uPeriod, 1, PlatformTickBus, reinterpret_cast<DWORD_PTR>(&late),
                              TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    ::Sleep(kTimerRunMs);
    ::timeKillEvent(uId);
    ::timeEndPeriod(1);
}

void ReportTimer(UINT uPeriod)
{
    Lateness mine(uPeriod);
    Lateness peer(uPeriod);
    // One after the other, so that the two timers do not disturb each other.
    RunLibraryTimer(mine);
    RunPlatformTimer(peer);
    double mineMean, mineWorst, peerMean, peerWorst;
    mine.Summary(mineMean, mineWorst);
    peer.Summary(peerMean, peerWorst);
    std::printf("periodic %2u ms over %lu ms    CVyMediaTimer %5ld calls, late mean %7.3f ms worst %7.3f ms   "
                "timeSetEvent %5ld calls, late mean %7.3f ms worst %7.3f ms   worst ratio %.2f\n",
                uPeriod, kTimerRunMs, mine.lCount, mineMean, mineWorst, peer.lCount, peerMean, peerWorst,
                peerWorst > 0 ? mineWorst / peerWorst : 0.0);
}

}

int main()
{
    Buffers buffers;
    Placement nearest, farthest;
    FindPairs(nearest, farthest);
    std::printf("256 MiB, producer chunks of 64 KiB, consumer pieces of 4 to 64 KiB\n");
    // When no pair was found, both entries are the same unpinned placement and the reports are
    // made twice.
    for (const Placement& place : {nearest, farthest}) {
        g_placement = place;
        std::printf("consumer on processor %d, producer on %d (cache-line round trip %.0f ns)\n", place.nConsumer,
                    place.nProducer, place.roundTripNs);
        ReportStream("CVyRingBuffer (1 MiB ring)", RunRing, buffers);
        ReportStream("  the same, read priority", RunRingReadPriority, buffers);
        ReportStream("CVyIOBuffer (128 KiB queue)", RunQueue, buffers);
        ReportStream("  the same, both on one thread", RunQueueSolo, buffers);
    }
    g_placement = {-1, -1, 0};
    ReportTimer(1);
    ReportTimer(10);
    return 0;
}
