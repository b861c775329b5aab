// Helpers of the streaming-buffer tests: a body run on a thread of its own, and a producer that
// records the requests it gets.
#ifndef VYCLASS_TESTS_CONTAINERS_STREAMTEST_H
#define VYCLASS_TESTS_CONTAINERS_STREAMTEST_H

#include "containers/producer.h"
#include "core/object.h"
#include "threads/thread.h"

#include <gtest/gtest.h>

#include <functional>

namespace streamtest {

const DWORD kHangGuard = 60000;  // only stops a broken buffer from hanging the suite

inline DWORD WINAPI RunBus(LPVOID pParam)
{
    (*static_cast<std::function<void()>*>(pParam))();
    return 0;
}

// Runs a body on a thread of its own; the destructor waits for it to end.
class Beside {
public:
    explicit Beside(std::function<void()> body) : m_body(body) { m_thread.Create(RunBus, &m_body); }
    ~Beside() { Join(); }
    bool Join() { return m_thread.Wait(kHangGuard) == WAIT_OBJECT_0; }
    DWORD Wait(DWORD dwTimeout) { return m_thread.Wait(dwTimeout); }

private:
    std::function<void()> m_body;
    CVyThread m_thread;
};

// Counts the requests it gets and keeps the last command and transfer record; an optional body
// does the work of each request.
class RecordingProducer : public CVyObject {
public:
    RecordingProducer() : m_lCalls(0), m_lFinished(0), m_nLastCode(0), m_pLastData(nullptr), m_dwLastThread(0) {}
    int Do(int nCode, void* pData) override
    {
        ::InterlockedIncrement(&m_lCalls);
        m_nLastCode = nCode;
        m_pLastData = pData;
        m_dwLastThread = ::GetCurrentThreadId();
        if (pData != nullptr)
            m_lastTrans = *static_cast<RINGBUFFER_DATA_TRANS*>(pData);
        if (m_body)
            m_body();
        ::InterlockedIncrement(&m_lFinished);
        return 0;
    }

    volatile LONG m_lCalls;
    volatile LONG m_lFinished;
    int m_nLastCode;
    void* m_pLastData;
    DWORD m_dwLastThread;
    RINGBUFFER_DATA_TRANS m_lastTrans;
    std::function<void()> m_body;
};

// A buffer's scratch line buffers after Create(lSize): the first two sized with it, the rest empty.
template <class Buffer> void ExpectScratchSizedTo(Buffer& buffer, LONG lSize)
{
    EXPECT_EQ(lSize, buffer.m_LineBuf1.GetSize());
    EXPECT_EQ(lSize, buffer.m_LineBuf2.GetSize());
    EXPECT_EQ(lSize, buffer.GetOutLineBufSize());
    EXPECT_EQ(0, buffer.m_LineBuf3.GetSize());
    EXPECT_EQ(0, buffer.m_LineBuf4.GetSize());
    EXPECT_EQ(0, buffer.m_LineBuf5.GetSize());
}

}

#endif
