// Owned byte blocks of fixed size, and a locked first-in, first-out byte queue on one.
#ifndef VYCLASS_CONTAINERS_LINEBUFFER_H
#define VYCLASS_CONTAINERS_LINEBUFFER_H

#include "../core/vydefs.h"
#include "../threads/localmutex.h"

// A zero-filled block of bytes the object owns; copies into and out of it stop at its size.
class VYCLASS_API CVyLineBuffer {
public:
    CVyLineBuffer();
    ~CVyLineBuffer();
    CVyLineBuffer(const CVyLineBuffer&) = delete;
    CVyLineBuffer& operator=(const CVyLineBuffer&) = delete;

    // The block: Create replaces any earlier one; a size below 1 leaves no block
    BYTE* Create(LONG lSize);
    void Delete();

    // Access
    LONG GetSize() const;
    BYTE* GetBuffer() const;
    operator BYTE*() const;

    // Contents, always from the start of the block
    void Zero();
    void CopyFrom(const void* pSource, LONG lCount);
    void CopyTo(void* pDestination, LONG lCount) const;

    BYTE* m_pBuffer;  // owned block, null when none
    LONG m_lSize;     // bytes in the block, 0 when none
};

// A byte queue safe for concurrent writers and readers: the queued bytes always start at byte 0,
// writers append after them, readers take from the front and the rest moves up. Every Write and
// Read is one locked step; the lock is recursive, so a caller may hold it across several calls.
class VYCLASS_API CVyFifoLineBuffer : public CVyLineBuffer {
public:
    CVyFifoLineBuffer();
    ~CVyFifoLineBuffer();

    // The block, replaced or released under the lock; the queue starts empty again
    BYTE* Create(LONG lSize);
    void Delete();

    // Lock (results as CVyMutex)
    int Lock(DWORD dwTimeout = INFINITE);
    int Unlock();

    // Fill level
    LONG GetSolidSize();
    void SetSolidSize(LONG lSolidSize);
    LONG GetHollowSize();

    // Queue: both return the number of bytes moved
    LONG Write(const void* pData, LONG lCount);
    LONG Read(void* pDestination, LONG lCount);

    LONG m_lSolidSize;     // bytes queued at the front of the block; the rest holds zeros
    CVyLocalMutex m_Lock;  // guards m_lSolidSize and the block's contents
};

#endif
