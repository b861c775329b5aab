// A ring buffer fed by its own fill thread: the producer writes numbered lines, the consumer counts
// what it reads; the library's version comes from its own version resource.
#include "vyclass.h"

#include <stdio.h>

// The producer: asked on the ring's fill thread, it writes while a whole line fits.
class Lines : public CVyObject {
public:
    explicit Lines(CVyRingBuffer& ring) : m_ring(ring), m_nNext(0) {}
    int Do(int nCode, void*) override
    {
        char line[32];
        while (nCode == VY_PRODUCER_FILL && m_nNext < 1000 && m_ring.GetHollowSize() >= 32)
            m_ring.Inflow(line, sprintf(line, "line %d\n", m_nNext++));
        if (m_nNext == 1000)
            m_ring.SetProducerOver(TRUE);
        return 0;
    }

private:
    CVyRingBuffer& m_ring;
    int m_nNext;
};

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    CVyRingBuffer ring;
    ring.Create(256);
    Lines producer(ring);
    ring.SetProducer(&producer);
    ring.UrgentFill(FALSE);                   // starts the stream
    long lBytes = 0;
    char piece[64];
    while (!(ring.IsProducerOver() && ring.IsMeOver())) {
        lBytes += ring.Outflow(piece, sizeof(piece));
        ring.TellProducerNeedData();          // the fill thread tops the ring up
    }
    wchar_t szDll[MAX_PATH] = {0};
    ::GetModuleFileNameW(::GetModuleHandleW(L"vyclass.dll"), szDll, MAX_PATH);
    CVyFileVer ver;
    ver.GetMajorVer(szDll);
    vy_msgbox(L"%ld bytes streamed; vyclass.dll %s", lBytes, ver.m_strVer.GetBuffer());
    return 0;
}
