#include "ringbuffer.h"

#include "internal/lockedfield.h"
#include "../threads/internal/atomicword.h"
#include "../threads/internal/scopedlock.h"
#include "../threads/internal/threadmark.h"

#include <string.h>

namespace {

// About 40 us: a consumer reading without pause asks again within it, so a streaming fill thread
// rarely sleeps and its requests rarely reach the kernel.
const int kHungerSpins = 2000;
// A copy still in flight after this many spins may be one whose thread has ended.
const int kCopierCheckSpins = 4096;

LONG Smaller(LONG a, LONG b)
{
    return a < b ? a : b;
}

// The fields are public: a position a host wrote past the ring must not steer a copy out of it.
LONG InRing(LONG lPos, LONG lCapacity)
{
    return lPos >= 0 && lPos < lCapacity ? lPos : 0;
}

LONG InRange(LONG lSize, LONG lCapacity)
{
    if (lSize < 0)
        return 0;
    return Smaller(lSize, lCapacity);
}

void ZeroEvenBytes(BYTE* pRun, LONG lCount)
{
    for (LONG i = 0; i < lCount - 1; i += 2)
        pRun[i] = 0;
}

}

CVyRingBuffer::CVyRingBuffer()
    : m_pBuffer(nullptr), m_lCapacity(0), m_lSolidSize(0), m_lWritePos(0), m_lReadPos(0), m_pProducer(nullptr),
      m_bProducerOver(FALSE), m_bConsumerOver(FALSE), m_lFillParam(0), m_bReadPriority(FALSE), m_bUrgent(FALSE),
      m_bClearEvenBytes(FALSE), m_lHungry(0), m_lAsleep(0), m_lFillDone(0), m_lStopping(0), m_lWriting(0), m_lReading(0)
{
    m_WriteLock.Create();
    m_ReadLock.Create();
    m_SizeLock.Create();
    m_evHungry.Create(nullptr, TRUE, FALSE);
    m_evFillDone.Create(nullptr, TRUE, FALSE);
    m_ConsumerOverLock.Create();
    m_ProducerOverLock.Create();
    m_FillLock.Create();
    m_RingLock.Create();
    m_evResume.Create(nullptr, FALSE, FALSE);
    m_DataTrans.dwReady = 1;
    StartFillThread();
}

CVyRingBuffer::~CVyRingBuffer()
{
    CleanUp();
}

BYTE* CVyRingBuffer::Create(LONG lSize)
{
    {
        vysync::ScopedLock ring(*this);
        delete[] m_pBuffer;
        m_pBuffer = lSize > 0 ? new BYTE[lSize] : nullptr;
        m_lCapacity = lSize > 0 ? lSize : 0;
        m_LineBuf1.Create(lSize);
        m_LineBuf2.Create(lSize);
    }
    Clear();
    return m_pBuffer;
}

void CVyRingBuffer::Free()
{
    vysync::ScopedLock ring(*this);
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_lCapacity = 0;
    // Without a ring there is nothing stored: the hollow size must not turn negative.
    vylocked::Write(m_SizeLock, m_lSolidSize, 0);
    vylocked::Write(m_WriteLock, m_lWritePos, 0);
    vylocked::Write(m_ReadLock, m_lReadPos, 0);
    m_LineBuf1.Delete();
    m_LineBuf2.Delete();
    m_LineBuf3.Delete();
    m_LineBuf4.Delete();
    m_LineBuf5.Delete();
}

void CVyRingBuffer::CleanUp()
{
    // The thread goes first: it waits on the events and takes the locks closed below.
    StopFillThread();
    Free();
    m_WriteLock.Close();
    m_ReadLock.Close();
    m_SizeLock.Close();
    m_ConsumerOverLock.Close();
    m_ProducerOverLock.Close();
    m_FillLock.Close();
    m_RingLock.Close();
    m_evHungry.Close();
    m_evFillDone.Close();
    m_evResume.Close();
}

void CVyRingBuffer::Clear()
{
    ReleaseHeldLevels();
    // A fill in progress ends first, or it would write into the emptied ring and could end the
    // stream that starts after the Clear.
    vysync::ScopedLock fill(m_FillLock);
    vysync::ScopedLock ring(*this);
    Reset();
}

// Inflow and Outflow decide under the ring lock and copy after releasing it, so a write and a
// read copy at the same time: the write only into room, the read only out of bytes the solid size
// already counts, and the solid size changes once the copy is done. One write and one read are in
// flight at most; Lock waits for both, so its holder sees the ring at rest. The solid size is read
// without its lock there: the other side only ever moves it towards more room or more data, so a
// value read a moment early errs on the safe side.
int CVyRingBuffer::Inflow(const void* pData, LONG lCount)
{
    if (lCount < 1 || pData == nullptr || !TakeSide(m_lWriting, vyatomic::Load(m_bReadPriority) ? 0 : INFINITE))
        return 0;
    LONG lCapacity = m_pBuffer != nullptr ? m_lCapacity : 0;
    LONG lCopied = Smaller(lCount, lCapacity - InRange(vyatomic::Load(m_lSolidSize), lCapacity));
    LONG lWrite = lCopied > 0 ? Advance(m_WriteLock, m_lWritePos, lCopied, lCapacity) : 0;
    m_RingLock.Unlock();
    if (lCopied > 0) {
        CopyIn(lWrite, static_cast<const BYTE*>(pData), lCopied);
        AddSolid(lCopied, lCapacity);
    }
    ::InterlockedExchange(&m_lWriting, 0);
    return lCopied;
}

int CVyRingBuffer::Outflow(void* pDestination, LONG lCount)
{
    if (lCount < 1 || pDestination == nullptr || !TakeSide(m_lReading, vyatomic::Load(m_bReadPriority) ? INFINITE : 0))
        return 0;
    LONG lCapacity = m_pBuffer != nullptr ? m_lCapacity : 0;
    LONG lCopied = Smaller(lCount, InRange(vyatomic::Load(m_lSolidSize), lCapacity));
    LONG lRead = lCopied > 0 ? Advance(m_ReadLock, m_lReadPos, lCopied, lCapacity) : 0;
    m_RingLock.Unlock();
    if (lCopied > 0) {
        CopyOut(lRead, static_cast<BYTE*>(pDestination), lCopied);
        AddSolid(-lCopied, lCapacity);
    }
    ::InterlockedExchange(&m_lReading, 0);
    return lCopied;
}

LONG CVyRingBuffer::GetFullSize()
{
    return m_lCapacity;
}

LONG CVyRingBuffer::GetSolidSize()
{
    return vylocked::Read(m_SizeLock, m_lSolidSize);
}

void CVyRingBuffer::SetSolidSize(LONG lSize)
{
    if (lSize >= 0 && lSize <= m_lCapacity)
        vylocked::Write(m_SizeLock, m_lSolidSize, lSize);
}

LONG CVyRingBuffer::GetHollowSize()
{
    return m_lCapacity - GetSolidSize();
}

LONG CVyRingBuffer::GetWritePos()
{
    return vylocked::Read(m_WriteLock, m_lWritePos);
}

void CVyRingBuffer::SetWritePos(LONG lPos)
{
    if (lPos >= 0 && lPos < m_lCapacity)
        vylocked::Write(m_WriteLock, m_lWritePos, lPos);
}

LONG CVyRingBuffer::GetReadPos()
{
    return vylocked::Read(m_ReadLock, m_lReadPos);
}

void CVyRingBuffer::SetReadPos(LONG lPos)
{
    if (lPos >= 0 && lPos < m_lCapacity)
        vylocked::Write(m_ReadLock, m_lReadPos, lPos);
}

LONG CVyRingBuffer::GetOutLineBufSize()
{
    return m_LineBuf2.GetSize();
}

int CVyRingBuffer::Lock(DWORD dwTimeout)
{
    if (!m_RingLock.Lock(dwTimeout))
        return 0;
    AwaitCopies();
    return 1;
}

int CVyRingBuffer::Unlock()
{
    return m_RingLock.Unlock();
}

void CVyRingBuffer::SetReadPriority(BOOL bReadPriority)
{
    vyatomic::Store(m_bReadPriority, bReadPriority);
}

void CVyRingBuffer::SetProducer(CVyObject* pProducer)
{
    vysync::ScopedLock fill(m_FillLock);
    m_pProducer = pProducer;
}

void CVyRingBuffer::SetFillParam(LONG lFillParam)
{
    // A fill in progress keeps the value it was asked with.
    vysync::ScopedLock fill(m_FillLock);
    m_lFillParam = lFillParam;
}

void CVyRingBuffer::TellProducerNeedData()
{
    if (vyatomic::Load(m_lHungry) || vyatomic::Load(m_bProducerOver) || GetSolidSize() >= m_lCapacity ||
        IsProducerOver())
        return;
    // The fill thread re-reads the flag after it announced its sleep, so one of the two sees the other.
    if (::InterlockedExchange(&m_lHungry, 1) == 0 && vyatomic::Load(m_lAsleep))
        m_evHungry.Set();
}

int CVyRingBuffer::IsProducerOver()
{
    return vylocked::Read(m_ProducerOverLock, m_bProducerOver) ? 1 : 0;
}

void CVyRingBuffer::SetProducerOver(BOOL bOver)
{
    // Taking the fill lock waits for a fill on another thread; inside the fill it is recursive.
    if (!bOver) {
        vylocked::Write(m_ProducerOverLock, m_bProducerOver, FALSE);
        return;
    }
    vysync::ScopedLock fill(m_FillLock);
    vylocked::Write(m_ProducerOverLock, m_bProducerOver, TRUE);
}

int CVyRingBuffer::IsMeOver()
{
    int nOver = GetSolidSize() == 0 ? 1 : 0;
    SetMeOver(nOver);
    return nOver;
}

void CVyRingBuffer::SetMeOver(BOOL bOver)
{
    vylocked::Write(m_ConsumerOverLock, m_bConsumerOver, bOver);
}

int CVyRingBuffer::UrgentFill(BOOL bWaitForThread)
{
    // The caller's levels go first, as in Clear, also when nothing is refilled: the return below
    // would otherwise leave a ring lock held that the fill thread and the consumer wait for.
    ReleaseHeldLevels();
    // After CleanUp there is nothing to fill and no thread to restart.
    if (IsProducerOver() || !m_RingLock.IsOpen())
        return IsProducerOver();
    // The fill thread cannot end itself and wait for that; it only pauses while the refill runs.
    BOOL bRestart = !bWaitForThread && !m_FillThread.IsMe();
    if (bRestart) {
        StopFillThread();
    } else if (bWaitForThread) {
        // The resume event is not reset here: a thread still paused from the last urgent fill
        // needs that signal, and the pause loop re-checks the flag anyway.
        vyatomic::Store(m_bUrgent, TRUE);
        m_evFillDone.Wait(INFINITE);
    }
    // Held throughout, so that a fill the thread began just before the urgent flag rose ends
    // first and no other fill starts until the ring is refilled.
    {
        vysync::ScopedLock fill(m_FillLock);
        {
            vysync::ScopedLock ring(*this);
            Reset();
        }
        Fill();
    }
    vyatomic::Store(m_bUrgent, FALSE);
    if (bRestart)
        StartFillThread();
    else
        m_evResume.Set();
    return IsProducerOver();
}

DWORD CVyRingBuffer::MeHungryThread()
{
    for (;;) {
        DWORD dwWait = AwaitHunger();
        if (dwWait == WAIT_OBJECT_0)
            return 0;
        if (dwWait != WAIT_OBJECT_0 + 1)
            return dwWait;
        BOOL bFilled = FALSE;
        // UrgentFill waits for a fill in progress on the fill lock; the fill-done event only
        // tells it that a pass has ended since the last Clear.
        if (!vyatomic::Load(m_bUrgent)) {
            vysync::ScopedLock fill(m_FillLock, 0);
            if (fill.Held())
                Fill();
            bFilled = fill.Held();
        }
        MarkFillDone();
        if (!vyatomic::Load(m_bUrgent))
            continue;
        if (!PauseWhileUrgent())
            return 0;
        // A request skipped for the urgent fill is asked again once it is over.
        if (!bFilled)
            TellProducerNeedData();
    }
}

DWORD WINAPI CVyRingBuffer::MeHungryThreadBus(LPVOID pRing)
{
    return static_cast<CVyRingBuffer*>(pRing)->MeHungryThread();
}

DWORD CVyRingBuffer::AwaitHunger()
{
    for (int i = 0; i < kHungerSpins; ++i) {
        if (vyatomic::Load(m_lStopping))
            return WAIT_OBJECT_0;
        if (vyatomic::Load(m_lHungry)) {
            ::InterlockedExchange(&m_lHungry, 0);
            return WAIT_OBJECT_0 + 1;
        }
        YieldProcessor();
    }
    ::InterlockedExchange(&m_lAsleep, 1);
    DWORD dwWait = WAIT_OBJECT_0 + 1;
    if (!vyatomic::Load(m_lHungry)) {
        HANDLE hWaits[] = {m_FillThread.GetStopEvent(), m_evHungry.m_hEvent};
        dwWait = ::WaitForMultipleObjects(2, hWaits, FALSE, INFINITE);
    }
    ::InterlockedExchange(&m_lAsleep, 0);
    ResetHungry();
    return dwWait;
}

BOOL CVyRingBuffer::TakeSide(volatile LONG& lSide, DWORD dwTimeout)
{
    LONG lMe = vythreadmark::Current();
    for (;;) {
        if (!m_RingLock.Lock(dwTimeout))
            return FALSE;
        // A second copy on the same side would overlap the first: the ring counts as busy, unless
        // the first one's thread has ended.
        LONG lCopier = vyatomic::Load(lSide);
        if (lCopier != 0 && vythreadmark::HasEnded(lCopier))
            AwaitCopies();
        if (vyatomic::Load(lSide) == 0) {
            vyatomic::Store(lSide, lMe);
            return TRUE;
        }
        m_RingLock.Unlock();
        if (dwTimeout == 0)
            return FALSE;
        YieldProcessor();
    }
}

// A copy takes no lock to finish and lasts microseconds; one whose thread has ended never
// finishes, and is mended once the other side is at rest.
void CVyRingBuffer::AwaitCopies()
{
    BOOL bWriterEnded = FALSE;
    BOOL bReaderEnded = FALSE;
    for (int i = 1;; ++i) {
        LONG lWriter = vyatomic::Load(m_lWriting);
        LONG lReader = vyatomic::Load(m_lReading);
        BOOL bWriting = lWriter != 0 && !bWriterEnded;
        BOOL bReading = lReader != 0 && !bReaderEnded;
        if (!bWriting && !bReading)
            break;
        if (i % kCopierCheckSpins != 0) {
            YieldProcessor();
            continue;
        }
        bWriterEnded = bWriterEnded || (bWriting && vythreadmark::HasEnded(lWriter));
        bReaderEnded = bReaderEnded || (bReading && vythreadmark::HasEnded(lReader));
        ::SwitchToThread();
    }
    if (bWriterEnded || bReaderEnded)
        MendEndedCopies(bWriterEnded, bReaderEnded);
}

// A copy whose thread ended may have moved its position without the solid size: the position is
// set again from the other side's, so that only bytes copied whole count. With both sides ended,
// nothing tells how far either got, and the ring is emptied.
void CVyRingBuffer::MendEndedCopies(BOOL bWriter, BOOL bReader)
{
    LONG lCapacity = m_pBuffer != nullptr ? m_lCapacity : 0;
    if (lCapacity > 0) {
        if (bWriter && bReader)
            vylocked::Write(m_SizeLock, m_lSolidSize, 0);
        LONG lSolid = InRange(GetSolidSize(), lCapacity);
        if (bWriter)
            vylocked::Write(m_WriteLock, m_lWritePos, (InRing(GetReadPos(), lCapacity) + lSolid) % lCapacity);
        else
            vylocked::Write(m_ReadLock, m_lReadPos, (InRing(GetWritePos(), lCapacity) - lSolid + lCapacity) % lCapacity);
    }
    if (bWriter)
        ::InterlockedExchange(&m_lWriting, 0);
    if (bReader)
        ::InterlockedExchange(&m_lReading, 0);
}

// Moves a position on by lCount under its lock; returns where it stood.
LONG CVyRingBuffer::Advance(CVyLocalMutex& lock, LONG& lPos, LONG lCount, LONG lCapacity)
{
    vysync::ScopedLock guard(lock);
    LONG lFrom = InRing(lPos, lCapacity);
    lPos = (lFrom + lCount) % lCapacity;
    return lFrom;
}

void CVyRingBuffer::AddSolid(LONG lChange, LONG lCapacity)
{
    vysync::ScopedLock size(m_SizeLock);
    m_lSolidSize = InRange(m_lSolidSize + lChange, lCapacity);
}

void CVyRingBuffer::ResetHungry()
{
    // Event first: a request between the two finds the flag still up and is served by the pass
    // that follows; the other order could leave the flag up over a reset event for good.
    m_evHungry.Reset();
    ::InterlockedExchange(&m_lHungry, 0);
}

void CVyRingBuffer::MarkFillDone()
{
    if (::InterlockedExchange(&m_lFillDone, 1) == 0)
        m_evFillDone.Set();
}

void CVyRingBuffer::ReleaseHeldLevels()
{
    // Releasing a mutex the calling thread does not own fails and changes nothing.
    m_SizeLock.Unlock();
    m_ProducerOverLock.Unlock();
    m_FillLock.Unlock();
    m_RingLock.Unlock();
    m_WriteLock.Unlock();
    m_ReadLock.Unlock();
}

void CVyRingBuffer::Reset()
{
    m_LineBuf1.Zero();
    m_LineBuf2.Zero();
    if (m_pBuffer != nullptr)
        memset(m_pBuffer, 0, m_lCapacity);
    SetMeOver(FALSE);
    vylocked::Write(m_ProducerOverLock, m_bProducerOver, FALSE);
    vylocked::Write(m_SizeLock, m_lSolidSize, 0);
    vylocked::Write(m_WriteLock, m_lWritePos, 0);
    vylocked::Write(m_ReadLock, m_lReadPos, 0);
    ResetHungry();
    // Event first, as for the hungry flag: the flag must never stay up over a reset event.
    m_evFillDone.Reset();
    ::InterlockedExchange(&m_lFillDone, 0);
}

void CVyRingBuffer::CopyIn(LONG lAt, const BYTE* pFrom, LONG lCount)
{
    LONG lFirst = Smaller(lCount, m_lCapacity - lAt);
    memcpy(m_pBuffer + lAt, pFrom, lFirst);
    memcpy(m_pBuffer, pFrom + lFirst, lCount - lFirst);
    if (vyatomic::Load(m_bClearEvenBytes)) {
        ZeroEvenBytes(m_pBuffer + lAt, lFirst);
        ZeroEvenBytes(m_pBuffer, lCount - lFirst);
    }
}

void CVyRingBuffer::CopyOut(LONG lAt, BYTE* pTo, LONG lCount)
{
    LONG lFirst = Smaller(lCount, m_lCapacity - lAt);
    memcpy(pTo, m_pBuffer + lAt, lFirst);
    memcpy(pTo + lFirst, m_pBuffer, lCount - lFirst);
}

void CVyRingBuffer::Fill()
{
    m_DataTrans.lFillParam = m_lFillParam;
    if (!vyatomic::Load(m_bProducerOver) && m_pProducer != nullptr)
        m_pProducer->Do(VY_PRODUCER_FILL, &m_DataTrans);
}

BOOL CVyRingBuffer::PauseWhileUrgent()
{
    HANDLE hWaits[] = {m_FillThread.GetStopEvent(), m_evResume.m_hEvent};
    while (vyatomic::Load(m_bUrgent)) {
        // A paused thread is inside no fill: an urgent fill that began after the pass ran may go on.
        MarkFillDone();
        if (::WaitForMultipleObjects(2, hWaits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return FALSE;
    }
    return TRUE;
}

BOOL CVyRingBuffer::StartFillThread()
{
    vyatomic::Store(m_lStopping, 0);
    return m_FillThread.Create(MeHungryThreadBus, this) != nullptr;
}

void CVyRingBuffer::StopFillThread()
{
    // Cooperative first: a thread ended by force inside a heap call leaves the process heap locked.
    ::InterlockedExchange(&m_lStopping, 1);
    m_FillThread.Stop();
    m_FillThread.Close();
}
