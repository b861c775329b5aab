// What the streaming buffers hand their producer: the commands and the transfer record.
#ifndef VYCLASS_CONTAINERS_PRODUCER_H
#define VYCLASS_CONTAINERS_PRODUCER_H

#include "../core/vydefs.h"

// A producer is a host object derived from CVyObject; its Do receives these commands.
enum {
    VY_PRODUCER_FILL = 1,  // with the transfer record: write more with Inflow
    VY_PRODUCER_STOP = 2,  // with a null pointer: stop producing
};

// Passed with every fill request: the first word is 1 once the buffer owning the record is
// constructed, the second the buffer's fill parameter at the time of the request.
struct RINGBUFFER_DATA_TRANS {
    RINGBUFFER_DATA_TRANS() : dwReady(0), lFillParam(0) {}
    void Clear() { dwReady = 0; lFillParam = 0; }  // back to the unready state

    DWORD dwReady;    // 1 once the buffer owning the record is constructed
    LONG lFillParam;  // the buffer's fill parameter (SetFillParam) at the time of the request
};

typedef RINGBUFFER_DATA_TRANS IOBUFFER_DATA_TRANS;  // the I/O buffer's transfer record: the same as the
                                                    // ring's

#endif
