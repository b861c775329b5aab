// A thread-less producer/consumer byte queue on the FIFO line buffer: the producer is called only
// by UrgentFill, on the caller's thread.
#ifndef VYCLASS_CONTAINERS_IOBUFFER_H
#define VYCLASS_CONTAINERS_IOBUFFER_H

#include "linebuffer.h"
#include "producer.h"
#include "../core/object.h"
#include "../core/vydefs.h"
#include "../threads/localmutex.h"

// The producer is a host object derived from CVyObject: Do(VY_PRODUCER_FILL, transfer record)
// asks it to fill the queue with Inflow, Do(VY_PRODUCER_STOP, null) to stop.
class VYCLASS_API CVyIOBuffer : public CVyFifoLineBuffer {
public:
    CVyIOBuffer();
    ~CVyIOBuffer();

    // Storage: Create returns the queue's block (null for a size below 1)
    BYTE* Create(LONG lSize);
    void Free();
    void CleanUp();
    void Clear();

    // Streaming: both return the bytes moved
    LONG Inflow(const void* pData, LONG lCount);
    LONG Outflow(void* pDestination, LONG lCount);
    LONG GetOutLineBufSize();
    void SetReadPriority(BOOL bReadPriority);

    // Producer side: UrgentFill returns the producer-over flag; its argument has no effect; it
    // releases the levels Clear releases, also when the producer is over and nothing is cleared
    void SetProducer(CVyObject* pProducer);
    void SetFillParam(LONG lFillParam);
    int IsProducerOver();
    void SetProducerOver(BOOL bOver);
    int UrgentFill(BOOL bIgnored = FALSE);
    void StopProducer();

    // Consumer side: IsMeOver is 1 when the queue is empty, and stores that
    int IsMeOver();
    void SetMeOver(BOOL bOver);

    CVyLineBuffer m_LineBuf1;           // scratch for the host, sized and zeroed with the queue
    CVyLineBuffer m_LineBuf2;           // scratch for the host, sized and zeroed with the queue
    CVyLineBuffer m_LineBuf3;           // scratch the host creates itself
    CVyLineBuffer m_LineBuf4;
    CVyLineBuffer m_LineBuf5;
    CVyObject* m_pProducer;             // borrowed; null: fill and stop requests do nothing
    BOOL m_bProducerOver;               // producer-over lock
    BOOL m_bConsumerOver;               // consumer-over lock
    CVyLocalMutex m_ConsumerOverLock;
    CVyLocalMutex m_ProducerOverLock;
    LONG m_lFillParam;                  // copied into m_DataTrans before every fill request
    IOBUFFER_DATA_TRANS m_DataTrans;
    BOOL m_bReadPriority;               // stored only: the queue always waits for its lock
};

#endif
