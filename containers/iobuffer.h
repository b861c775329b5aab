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
    BYTE* Create(LONG lSize);  // the new zeroed queue block of lSize bytes, null for lSize < 1
    void Free();                                  // frees the queue and the scratch blocks
    void CleanUp();                               // closes the flag locks and frees everything
    void Clear();  // empties the queue and the scratch blocks m_LineBuf1 and 2, and clears both end flags

    // Streaming: both return the bytes moved
    LONG Inflow(const void* pData, LONG lCount);  // appends up to lCount bytes, as many as there is room for
    // takes up to lCount bytes from the front into pDestination
    LONG Outflow(void* pDestination, LONG lCount);
    LONG GetOutLineBufSize();                  // bytes in the host's scratch block m_LineBuf2
    void SetReadPriority(BOOL bReadPriority);  // stored only: the queue always waits for its lock

    // Producer side: UrgentFill returns the producer-over flag; its argument has no effect; it
    // releases the levels Clear releases, also when the producer is over and nothing is cleared
    void SetProducer(CVyObject* pProducer);  // the producer asked for data (borrowed: it must outlive the
                                             // queue or be set to null)
    void SetFillParam(LONG lFillParam);  // value handed to the producer in the transfer record's lFillParam
    int IsProducerOver();               // 1 once the producer has said its source is exhausted
    void SetProducerOver(BOOL bOver);   // the producer's end flag
    // once the producer is over, 1 at once; else empties the queue and has the producer fill it here
    int UrgentFill(BOOL bIgnored = FALSE);
    void StopProducer();                // sends the producer VY_PRODUCER_STOP

    // Consumer side: IsMeOver is 1 when the queue is empty, and stores that
    int IsMeOver();                     // 1 when the queue is empty (the value is stored)
    void SetMeOver(BOOL bOver);         // the consumer's end flag

    CVyLineBuffer m_LineBuf1;           // scratch for the host, sized and zeroed with the queue
    CVyLineBuffer m_LineBuf2;           // scratch for the host, sized and zeroed with the queue
    CVyLineBuffer m_LineBuf3;           // scratch the host creates itself
    CVyLineBuffer m_LineBuf4;           // scratch the host creates itself
    CVyLineBuffer m_LineBuf5;           // scratch the host creates itself
    CVyObject* m_pProducer;             // borrowed; null: fill and stop requests do nothing
    BOOL m_bProducerOver;               // producer-over lock
    BOOL m_bConsumerOver;               // consumer-over lock
    CVyLocalMutex m_ConsumerOverLock;   // guards m_bConsumerOver
    CVyLocalMutex m_ProducerOverLock;   // guards m_bProducerOver
    LONG m_lFillParam;                  // copied into m_DataTrans before every fill request
    IOBUFFER_DATA_TRANS m_DataTrans;    // handed to the producer with every fill request
    BOOL m_bReadPriority;               // stored only: the queue always waits for its lock
};

#endif
