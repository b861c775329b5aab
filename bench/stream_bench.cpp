// Streaming through CVyRingBuffer and CVyIOBuffer against memcpy of the same bytes, and the
// lateness of periodic multimedia timers against the bare platform timer, in one process.
#include "vyclass.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const LONG kTotal = 256 << 20;      // bytes streamed per run
const LONG kChunk = 64 << 10;       // what the producer writes at a time
const LONG kMinPiece = 4 << 10;     // the consumer reads pieces of this size...
const LONG kMaxPiece = 64 << 10;    // ...up to this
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
        m_dwState = m_dwState * 1664525u + 1013904223u;
        return kMinPiece + static_cast<LONG>((m_dwState >> 8) % (kMaxPiece - kMinPiece + 1));
    }

private:
    DWORD m_dwState;
};

struct Buffers {
    Buffers() : source(kTotal), dest(kTotal)
    {
        for (LONG i = 0; i < kTotal; ++i)
            source[i] = static_cast<BYTE>((i * 2654435761u) >> 24);
    }
    void Reset() { std::fill(dest.begin(), dest.end(), 0); }
    bool Intact() const { return std::memcmp(source.data(), dest.data(), kTotal) == 0; }

    std::vector<BYTE> source;
    std::vector<BYTE> dest;
};

double RunMemcpy(Buffers& b)
{
    b.Reset();
    double t0 = Now();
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
        while (m_lPos < kTotal && m_ring.GetHollowSize() >= kChunk) {
            int n = m_ring.Inflow(m_pSource + m_lPos, kChunk);
            if (n == 0)
                break;
            m_lPos += n;
        }
        if (m_lPos >= kTotal)
            m_ring.SetProducerOver(TRUE);
        return 0;
    }

private:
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
    double t0 = Now();
    ring.UrgentFill(FALSE);
    while (lPos < kTotal) {
        int n = ring.Outflow(&b.dest[lPos], std::min(pieces.Next(), kTotal - lPos));
        lPos += n;
        ring.TellProducerNeedData();
        if (n == 0)
            ::SwitchToThread();
    }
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
    QueueJob job = {&queue, b.source.data()};
    Pieces pieces;
    LONG lPos = 0;
    double t0 = Now();
    CVyThread producer;
    producer.Create(QueueProducerBus, &job);
    while (lPos < kTotal) {
        LONG n = queue.Outflow(&b.dest[lPos], std::min(pieces.Next(), kTotal - lPos));
        lPos += n;
        if (n == 0)
            ::SwitchToThread();
    }
    double seconds = Now() - t0;
    producer.Join();
    return seconds;
}

void ReportStream(const char* pszName, double (*pfnRun)(Buffers&), Buffers& b)
{
    double peer = RunMemcpy(b);
    double mine = pfnRun(b);
    bool bIntact = b.Intact();
    std::printf("%-28s %9.1f MiB/s   memcpy %9.1f MiB/s   ratio %.3f   bytes %s\n", pszName, MiBps(mine),
                MiBps(peer), peer / mine, bIntact ? "intact" : "CORRUPTED");
}

// Callback times of one periodic timer run, against the ideal schedule from its start.
struct Lateness {
    explicit Lateness(UINT uPeriod) : uPeriod(uPeriod), times(kTimerRunMs / uPeriod + 64), lCount(0), start(0) {}
    void Tick()
    {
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
    std::printf("256 MiB, producer chunks of 64 KiB, consumer pieces of 4 to 64 KiB\n");
    ReportStream("CVyRingBuffer (1 MiB ring)", RunRing, buffers);
    ReportStream("  the same, read priority", RunRingReadPriority, buffers);
    ReportStream("CVyIOBuffer (128 KiB queue)", RunQueue, buffers);
    ReportTimer(1);
    ReportTimer(10);
    return 0;
}
