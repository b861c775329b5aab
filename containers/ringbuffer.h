// A fixed-size byte ring between a producer and a consumer, with a fill thread of its own that asks
// the producer for more whenever the consumer reports room.
#ifndef VYCLASS_CONTAINERS_RINGBUFFER_H
#define VYCLASS_CONTAINERS_RINGBUFFER_H

#include "linebuffer.h"
#include "producer.h"
#include "../core/object.h"
#include "../core/vydefs.h"
#include "../threads/localmutex.h"
#include "../threads/sync.h"
#include "../threads/thread.h"

// The producer is a host object derived from CVyObject: its Do(VY_PRODUCER_FILL, transfer record)
// writes with Inflow, no more than GetHollowSize allows, on the fill thread or on the thread that
// called UrgentFill, and calls SetProducerOver(1) once its source is exhausted. The consumer reads
// with Outflow and calls TellProducerNeedData after each read; the stream has ended when
// IsProducerOver and IsMeOver are both 1. A long fill on the fill thread polls
// m_FillThread.IsStopRequested() and returns when it is set. The lock order is written with the locks.
class VYCLASS_API CVyRingBuffer {
public:
    CVyRingBuffer();
    ~CVyRingBuffer();
    CVyRingBuffer(const CVyRingBuffer&) = delete;
    CVyRingBuffer& operator=(const CVyRingBuffer&) = delete;

    // Storage: Create returns the ring (null for a size below 1); CleanUp ends the fill thread and
    // releases everything, after which the ring reads and writes nothing; Clear (and so Create)
    // waits for a fill in progress, and first releases one level of each lock but the consumer-over
    // lock that the calling thread holds
    BYTE* Create(LONG lSize);  // the new zeroed ring of lSize bytes (replacing one before), null for lSize < 1
    void Free();               // frees the ring; nothing is stored afterwards
    void CleanUp();            // ends the fill thread, frees the ring and closes the locks
    void Clear();              // empties the ring: positions and fill level back to 0, contents zeroed

    // Streaming: both return the bytes moved
    int Inflow(const void* pData, LONG lCount);  // writes up to lCount bytes, as many as there is room for
    // reads up to lCount bytes into pDestination, as many as are stored
    int Outflow(void* pDestination, LONG lCount);

    // Sizes and positions; the setters ignore values outside the ring
    LONG GetFullSize();                    // bytes in the ring
    LONG GetSolidSize();                   // bytes written and not yet read
    void SetSolidSize(LONG lSize);         // sets the bytes stored
    LONG GetHollowSize();                  // room left for Inflow
    LONG GetWritePos();                    // offset of the next byte to write
    void SetWritePos(LONG lPos);           // moves the write offset
    LONG GetReadPos();                     // offset of the next byte to read
    void SetReadPos(LONG lPos);            // moves the read offset
    LONG GetOutLineBufSize();              // bytes in the host's scratch block m_LineBuf2

    // Ring lock, also taken by Inflow and Outflow (results as CVyMutex); Lock returns once no copy
    // is in flight, mending the ring after a copy whose thread was ended inside it
    int Lock(DWORD dwTimeout = INFINITE);  // 1 when the calling thread holds the ring lock
    int Unlock();  // releases the ring lock once
    // Non-zero: Outflow waits for the ring lock and Inflow gives up when it is busy; zero: the reverse
    void SetReadPriority(BOOL bReadPriority);

    // Producer side
    void SetProducer(CVyObject* pProducer);  // the producer asked for data (borrowed: it must outlive the
                                             // ring or be set to null)
    void SetFillParam(LONG lFillParam);  // value handed to the producer in the transfer record's lFillParam
    void TellProducerNeedData();  // wakes the fill thread to ask the producer for more
    int IsProducerOver();  // 1 once the producer has said its source is exhausted
    // the producer's end flag; setting it waits for a fill on another thread
    void SetProducerOver(BOOL bOver);

    // Consumer side: IsMeOver is 1 when the ring is empty, and stores that
    int IsMeOver();              // 1 when the ring is empty (the value is stored)
    void SetMeOver(BOOL bOver);  // the consumer's end flag

    // Empties the ring and has the producer refill it on the calling thread; returns the
    // producer-over flag. A non-zero argument first waits until the fill thread has made a pass
    // since the last Clear, that is until something calls TellProducerNeedData: never call it so
    // from the thread that would make that call. Zero restarts the fill thread instead. The
    // caller's held levels go as in Clear, also when the producer is over and nothing is refilled.
    int UrgentFill(BOOL bWaitForThread);

    // The fill loop, run on the fill thread; returns the thread's exit code
    DWORD MeHungryThread();  // waits for requests and calls the producer until the thread is asked to stop
    static DWORD WINAPI MeHungryThreadBus(LPVOID pRing);  // thread entry: pRing is the CVyRingBuffer

    // Shared state. Each field says who writes it and under which lock; "host" is whichever thread
    // the host calls from, "controlling" the one that calls Create, Free, Clear or UrgentFill. A
    // field read without its lock is a word read through an atomic load.
    BYTE* m_pBuffer;           // the ring, null until Create; controlling, ring lock at rest
    LONG m_lCapacity;          // bytes in m_pBuffer; controlling, ring lock at rest
    CVyLineBuffer m_LineBuf1;  // scratch for the host, sized and zeroed with the ring (ring lock)
    CVyLineBuffer m_LineBuf2;  // scratch for the host, sized and zeroed with the ring (ring lock)
    CVyLineBuffer m_LineBuf3;  // scratch the host creates itself; host only
    CVyLineBuffer m_LineBuf4;  // scratch the host creates itself; host only
    CVyLineBuffer m_LineBuf5;  // scratch the host creates itself; host only
    LONG m_lSolidSize;              // bytes written and not yet read; writer, reader, controlling: size lock
    LONG m_lWritePos;               // next byte to write; writer (holding the ring lock), host: write lock
    LONG m_lReadPos;                // next byte to read; reader (holding the ring lock), host: read lock
    CVyObject* m_pProducer;         // borrowed; null: fills do nothing; host, fill lock
    volatile BOOL m_bProducerOver;  // producer (the fill lock also held to set it), controlling: producer-over lock
    volatile BOOL m_bConsumerOver;  // consumer, controlling: consumer-over lock
    // Locks. Order: fill lock, ring lock, then one of the write, read and size locks (never two of
    // those); the producer-over lock alone or after the fill lock; the consumer-over lock alone.
    // All are recursive, which lets the producer call SetProducerOver inside its fill. A write and
    // a read copy at the same time, outside the ring lock; a thread holding Lock sees neither in flight.
    CVyLocalMutex m_WriteLock;         // guards m_lWritePos
    CVyLocalMutex m_ReadLock;          // guards m_lReadPos
    CVyLocalMutex m_SizeLock;          // guards m_lSolidSize
    CVyEvent m_evHungry;     // manual reset: wakes the fill thread; consumer sets, fill thread resets
    CVyEvent m_evFillDone;   // manual reset: set once a pass has ended since the last Clear (fill thread)
    CVyThread m_FillThread;  // controlling thread starts and stops it
    CVyLocalMutex m_ConsumerOverLock;  // guards m_bConsumerOver
    CVyLocalMutex m_ProducerOverLock;  // guards m_bProducerOver
    CVyLocalMutex m_FillLock;           // held while the producer fills
    CVyLocalMutex m_RingLock;          // positions and fill level move together under it
    LONG m_lFillParam;                  // copied into m_DataTrans before every fill request; host, fill lock
    RINGBUFFER_DATA_TRANS m_DataTrans;  // the filling thread, fill lock
    volatile BOOL m_bReadPriority;      // host, no lock; both sides read it before taking the ring lock
    volatile BOOL m_bUrgent;            // an urgent fill is under way: the fill thread pauses; controlling, no lock
    volatile BOOL m_bClearEvenBytes;    // Inflow zeroes every second byte of each run it copies; host, no lock
    CVyEvent m_evResume;                // auto reset: ends the fill thread's pause; controlling sets it
    // Shadows that spare the kernel, no lock: a request is pending (consumer raises, fill thread
    // and Clear lower); the fill thread sleeps on the hungry event, only then does a request set it
    // (fill thread only); the fill-done event is set (fill thread raises, Clear lowers under the
    // fill and ring locks); the thread must end (controlling thread)
    volatile LONG m_lHungry;    // a request is pending
    volatile LONG m_lAsleep;    // the fill thread sleeps on the hungry event
    volatile LONG m_lFillDone;  // the fill-done event is set
    volatile LONG m_lStopping;  // the fill thread must end
    // A write or a read is copying outside the ring lock: the token of the copying thread, set by
    // it under the ring lock and cleared by it after the copy without one (or by the holder of Lock
    // when that thread has ended), so that a copy whose thread has ended can be told from one still
    // running
    volatile LONG m_lWriting;  // the token of the thread writing outside the ring lock, 0 when none
    volatile LONG m_lReading;  // the token of the thread reading outside the ring lock, 0 when none

private:
    DWORD AwaitHunger();
    void ResetHungry();
    void MarkFillDone();
    BOOL TakeSide(volatile LONG& lSide, DWORD dwTimeout);
    void AwaitCopies();
    void MendEndedCopies(BOOL bWriter, BOOL bReader);
    LONG Advance(CVyLocalMutex& lock, LONG& lPos, LONG lCount, LONG lCapacity);
    void AddSolid(LONG lChange, LONG lCapacity);
    void ReleaseHeldLevels();
    void Reset();
    void CopyIn(LONG lAt, const BYTE* pFrom, LONG lCount);
    void CopyOut(LONG lAt, BYTE* pTo, LONG lCount);
    void Fill();
    BOOL PauseWhileUrgent();
    BOOL StartFillThread();
    void StopFillThread();
};

#endif
