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
    BYTE* Create(LONG lSize);  // the new zeroed block of lSize bytes, null for lSize < 1
    void Delete();            // frees the block

    // Access
    LONG GetSize() const;     // bytes in the block, 0 when none
    BYTE* GetBuffer() const;  // the owned block, null when none
    operator BYTE*() const;  // the owned block, as GetBuffer()

    // Contents, always from the start of the block
    void Zero();  // fills the block with zeros
    // copies min(lCount, size) bytes from pSource to the block's start
    void CopyFrom(const void* pSource, LONG lCount);
    // copies min(lCount, size) bytes from the block's start to pDestination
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
    BYTE* Create(LONG lSize);                    // the new zeroed block of lSize bytes, null for lSize < 1
    void Delete();                               // frees the block; the queue is empty

    // Lock (results as CVyMutex)
    int Lock(DWORD dwTimeout = INFINITE);        // 1 when the calling thread holds the lock
    int Unlock();                                // releases the lock once; 0 when the thread does not hold it

    // Fill level
    LONG GetSolidSize();                         // bytes queued
    void SetSolidSize(LONG lSolidSize);          // sets the bytes queued, clamped to 0 and the block's size
    LONG GetHollowSize();                        // room left for Write, 0 without a block

    // Queue: both return the number of bytes moved
    LONG Write(const void* pData, LONG lCount);  // appends up to lCount bytes, as many as there is room for
    LONG Read(void* pDestination, LONG lCount);  // takes up to lCount bytes from the front into pDestination

    LONG m_lSolidSize;     // bytes queued at the front of the block; the rest holds zeros
    CVyLocalMutex m_Lock;  // guards m_lSolidSize and the block's contents
};

#endif
