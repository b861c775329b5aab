#include "iobuffer.h"

#include "internal/lockedfield.h"
#include "../threads/internal/scopedlock.h"

namespace {

// The levels Clear releases, for an urgent fill that clears nothing: one of the queue's lock and one
// of the producer-over lock, where the calling thread holds them.
void ReleaseCallersLevels(CVyIOBuffer& io)
{
    io.Unlock();
    io.m_ProducerOverLock.Unlock();
}

}

CVyIOBuffer::CVyIOBuffer()
    : m_pProducer(nullptr), m_bProducerOver(FALSE), m_bConsumerOver(FALSE), m_lFillParam(0), m_bReadPriority(FALSE)
{
    m_ConsumerOverLock.Create();
    m_ProducerOverLock.Create();
    m_DataTrans.dwReady = 1;
}

CVyIOBuffer::~CVyIOBuffer()
{
    CleanUp();
}

BYTE* CVyIOBuffer::Create(LONG lSize)
{
    BYTE* pBlock = CVyFifoLineBuffer::Create(lSize);
    m_LineBuf1.Create(lSize);
    m_LineBuf2.Create(lSize);
    Clear();
    return pBlock;
}

void CVyIOBuffer::Free()
{
    Delete();
    m_LineBuf1.Delete();
    m_LineBuf2.Delete();
    m_LineBuf3.Delete();
    m_LineBuf4.Delete();
    m_LineBuf5.Delete();
}

void CVyIOBuffer::CleanUp()
{
    m_ConsumerOverLock.Close();
    m_ProducerOverLock.Close();
    Free();
}

void CVyIOBuffer::Clear()
{
    // Releasing a mutex the calling thread does not own fails and changes nothing.
    Unlock();
    {
        vysync::ScopedLock queue(m_Lock);
        SetSolidSize(0);
        m_LineBuf1.Zero();
        m_LineBuf2.Zero();
        Zero();
    }
    SetMeOver(FALSE);
    SetProducerOver(FALSE);
    m_ProducerOverLock.Unlock();
}

LONG CVyIOBuffer::Inflow(const void* pData, LONG lCount)
{
    return Write(pData, lCount);
}

LONG CVyIOBuffer::Outflow(void* pDestination, LONG lCount)
{
    return Read(pDestination, lCount);
}

LONG CVyIOBuffer::GetOutLineBufSize()
{
    return m_LineBuf2.GetSize();
}

void CVyIOBuffer::SetReadPriority(BOOL bReadPriority)
{
    m_bReadPriority = bReadPriority;
}

void CVyIOBuffer::SetProducer(CVyObject* pProducer)
{
    m_pProducer = pProducer;
}

void CVyIOBuffer::SetFillParam(LONG lFillParam)
{
    m_lFillParam = lFillParam;
}

int CVyIOBuffer::IsProducerOver()
{
    return vylocked::Read(m_ProducerOverLock, m_bProducerOver) ? 1 : 0;
}

void CVyIOBuffer::SetProducerOver(BOOL bOver)
{
    vylocked::Write(m_ProducerOverLock, m_bProducerOver, bOver);
}

int CVyIOBuffer::UrgentFill(BOOL)
{
    // Held on, the caller's level would shut every other thread out of the queue for good.
    if (IsProducerOver()) {
        ReleaseCallersLevels(*this);
        return 1;
    }
    Clear();
    m_DataTrans.lFillParam = m_lFillParam;
    if (m_pProducer != nullptr)
        m_pProducer->Do(VY_PRODUCER_FILL, &m_DataTrans);
    return IsProducerOver();
}

void CVyIOBuffer::StopProducer()
{
    if (m_pProducer != nullptr)
        m_pProducer->Do(VY_PRODUCER_STOP, nullptr);
}

int CVyIOBuffer::IsMeOver()
{
    int nOver = GetSolidSize() < 1 ? 1 : 0;
    SetMeOver(nOver);
    return nOver;
}

void CVyIOBuffer::SetMeOver(BOOL bOver)
{
    vylocked::Write(m_ConsumerOverLock, m_bConsumerOver, bOver);
}
