/*
 * Implements a zero-filled byte block and, on top of it, a byte queue that keeps its data packed
 * at the front. Write appends behind the fill level; Read copies from the front and slides the
 * remainder down, so there is no wrap-around index to maintain. Both work under m_Lock and move
 * nothing when the lock is not held.
 */
#include "linebuffer.h"

#include "../threads/internal/scopedlock.h"

#include <string.h>

namespace {

LONG Smaller(LONG a, LONG b)
{
    return a < b ? a : b;
}

// The queued bytes as far as the block really holds them: the fields are public, and a block
// replaced through the base class keeps the old fill level.
LONG Queued(const CVyFifoLineBuffer& fifo)
{
    // A fill level of 100 on a block of 40 bytes counts as 40, and a negative one as 0.
    LONG lSolid = Smaller(fifo.m_lSolidSize, fifo.GetSize());
    return lSolid > 0 ? lSolid : 0;
}

}

CVyLineBuffer::CVyLineBuffer() : m_pBuffer(nullptr), m_lSize(0)
{
}

CVyLineBuffer::~CVyLineBuffer()
{
    Delete();
}

BYTE* CVyLineBuffer::Create(LONG lSize)
{
    // The old block goes first, so pointers obtained from GetBuffer are invalid after this call,
    // even when no new block follows.
    Delete();
    if (lSize < 1)
        return nullptr;
    m_pBuffer = new BYTE[lSize]();
    m_lSize = lSize;
    return m_pBuffer;
}

void CVyLineBuffer::Delete()
{
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_lSize = 0;
}

LONG CVyLineBuffer::GetSize() const
{
    return m_pBuffer != nullptr ? m_lSize : 0;
}

BYTE* CVyLineBuffer::GetBuffer() const
{
    return m_pBuffer;
}

CVyLineBuffer::operator BYTE*() const
{
    return m_pBuffer;
}

// Zero, CopyFrom and CopyTo take no lock; on a queue shared between threads the caller must hold
// it around them.
void CVyLineBuffer::Zero()
{
    if (m_pBuffer != nullptr)
        memset(m_pBuffer, 0, m_lSize);
}

void CVyLineBuffer::CopyFrom(const void* pSource, LONG lCount)
{
    if (lCount < 1 || m_pBuffer == nullptr || pSource == nullptr)
        return;
    memcpy(m_pBuffer, pSource, Smaller(lCount, m_lSize));
}

void CVyLineBuffer::CopyTo(void* pDestination, LONG lCount) const
{
    if (lCount < 1 || m_pBuffer == nullptr || pDestination == nullptr)
        return;
    memcpy(pDestination, m_pBuffer, Smaller(lCount, m_lSize));
}

CVyFifoLineBuffer::CVyFifoLineBuffer() : m_lSolidSize(0)
{
    m_Lock.Create();
}

CVyFifoLineBuffer::~CVyFifoLineBuffer()
{
    m_Lock.Close();
}

BYTE* CVyFifoLineBuffer::Create(LONG lSize)
{
    // Without the reset a new, smaller block would count bytes it does not have.
    vysync::ScopedLock guard(m_Lock);
    BYTE* pBuffer = CVyLineBuffer::Create(lSize);
    m_lSolidSize = 0;
    return pBuffer;
}

void CVyFifoLineBuffer::Delete()
{
    vysync::ScopedLock guard(m_Lock);
    CVyLineBuffer::Delete();
    m_lSolidSize = 0;
}

int CVyFifoLineBuffer::Lock(DWORD dwTimeout)
{
    return m_Lock.Lock(dwTimeout);
}

int CVyFifoLineBuffer::Unlock()
{
    return m_Lock.Unlock();
}

LONG CVyFifoLineBuffer::GetSolidSize()
{
    vysync::ScopedLock guard(m_Lock);
    return m_lSolidSize;
}

void CVyFifoLineBuffer::SetSolidSize(LONG lSolidSize)
{
    vysync::ScopedLock guard(m_Lock);
    if (!guard.Held())
        return;
    if (lSolidSize < 0)
        lSolidSize = 0;
    lSolidSize = Smaller(lSolidSize, GetSize());
    m_lSolidSize = lSolidSize;
    // Clearing everything behind the new level keeps the unused part zero. Lowering the level from
    // 30 to 10 wipes bytes 10 onwards.
    if (m_pBuffer != nullptr)
        memset(m_pBuffer + lSolidSize, 0, m_lSize - lSolidSize);
}

LONG CVyFifoLineBuffer::GetHollowSize()
{
    vysync::ScopedLock guard(m_Lock);
    if (!guard.Held())
        return 0;
    return GetSize() - Queued(*this);
}

LONG CVyFifoLineBuffer::Write(const void* pData, LONG lCount)
{
    if (lCount < 1 || pData == nullptr)
        return 0;
    vysync::ScopedLock guard(m_Lock);
    if (!guard.Held())
        return 0;
    LONG lSolid = Queued(*this);
    // With 7 bytes queued in a block of 10, a Write of 5 stores 3 and returns 3; the caller must
    // offer the other 2 again.
    LONG lWritten = Smaller(lCount, GetSize() - lSolid);
    if (lWritten > 0)
        memcpy(m_pBuffer + lSolid, pData, lWritten);
    m_lSolidSize = lSolid + lWritten;
    return lWritten;
}

LONG CVyFifoLineBuffer::Read(void* pDestination, LONG lCount)
{
    if (lCount < 1 || pDestination == nullptr)
        return 0;
    vysync::ScopedLock guard(m_Lock);
    if (!guard.Held())
        return 0;
    LONG lSolid = Queued(*this);
    LONG lRead = Smaller(lCount, lSolid);
    if (lRead > 0) {
        LONG lRest = lSolid - lRead;
        memcpy(pDestination, m_pBuffer, lRead);
        // Source and target can overlap, hence memmove. With 8 bytes queued and 3 read, bytes 3 to
        // 7 move to 0 to 4, bytes 5 to 7 are zeroed and the level becomes 5.
        memmove(m_pBuffer, m_pBuffer + lRead, lRest);
        memset(m_pBuffer + lRest, 0, lRead);
        m_lSolidSize = lRest;
    }
    return lRead;
}
