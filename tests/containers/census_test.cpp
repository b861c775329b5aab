// The leak census of the containers folder: the buffers that own memory, locks and events, made,
// passed some bytes and deleted.
#include "support/census.h"
#include "containers/iobuffer.h"
#include "containers/linebuffer.h"
#include "containers/linklist.h"
#include "containers/ringbuffer.h"

namespace {

using vytest::CensusRow;

const int kCycles = 200;
const int kLockedCycles = 50;   // a ring and its locks make several kernel objects each
const char kBytes[] = "census bytes";

std::shared_ptr<void> MakeRingBuffer(HWND)
{
    auto p = std::make_shared<CVyRingBuffer>();
    p->Create(256);
    char out[sizeof(kBytes)] = {};
    p->Inflow(kBytes, sizeof(kBytes));
    p->Outflow(out, sizeof(kBytes));
    p->Free();
    return p;
}

std::shared_ptr<void> MakeIOBuffer(HWND)
{
    auto p = std::make_shared<CVyIOBuffer>();
    p->Create(256);
    char out[sizeof(kBytes)] = {};
    p->Inflow(kBytes, sizeof(kBytes));
    p->Outflow(out, sizeof(kBytes));
    p->Free();
    return p;
}

std::shared_ptr<void> MakeLineBuffer(HWND)
{
    auto p = std::make_shared<CVyFifoLineBuffer>();
    p->Create(64);
    return p;
}

std::shared_ptr<void> MakeLinkList(HWND)
{
    auto p = std::make_shared<CVyLinkList>();
    int values[3] = {1, 2, 3};
    for (int& v : values)
        p->AddTail(&v, sizeof(v));
    p->RemoveAll();
    return p;
}

const CensusRow kRows[] = {
    {"RingBuffer", MakeRingBuffer, kLockedCycles, nullptr},
    {"IOBuffer", MakeIOBuffer, kLockedCycles, nullptr},
    {"LineBuffer", MakeLineBuffer, kCycles, nullptr},
    {"LinkList", MakeLinkList, kCycles, nullptr},
};

CENSUS_TABLE(kRows, vytest::HiddenParent);

}
