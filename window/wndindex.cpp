#include "internal/wndindex.h"

#include <cstdint>

namespace {

const unsigned kFirstBits = 6;

}

// Fibonacci hashing: the top bits of the product depend on every bit of the handle, so handles
// that differ only in their upper half (a reused slot with a new generation) spread as well.
size_t WndIndex::Home(HWND hWnd, unsigned nBits)
{
    uintptr_t key = reinterpret_cast<uintptr_t>(hWnd);
#ifdef _WIN64
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - nBits));
#else
    return static_cast<size_t>((key * 0x9E3779B9u) >> (32 - nBits));
#endif
}

// The slot holding the handle, or the empty slot where its probe ends; the table is never full.
size_t WndIndex::SlotOf(HWND hWnd) const
{
    size_t i = Home(hWnd, m_nBits);
    while (m_pSlots[i].hWnd && m_pSlots[i].hWnd != hWnd)
        i = (i + 1) & m_nMask;
    return i;
}

void WndIndex::Place(Slot* pSlots, unsigned nBits, const Slot& slot)
{
    size_t nMask = (static_cast<size_t>(1) << nBits) - 1;
    size_t i = Home(slot.hWnd, nBits);
    while (pSlots[i].hWnd)
        i = (i + 1) & nMask;
    pSlots[i] = slot;
}

LINKLIST_NODE* WndIndex::Find(HWND hWnd) const
{
    if (!hWnd || !m_pSlots)
        return nullptr;
    return m_pSlots[SlotOf(hWnd)].pNode;
}

void WndIndex::Reserve()
{
    if (m_pSlots && 2 * (m_nUsed + 1) <= m_nMask + 1)
        return;
    unsigned nBits = m_pSlots ? m_nBits + 1 : kFirstBits;
    size_t nSlots = static_cast<size_t>(1) << nBits;
    Slot* pSlots = new Slot[nSlots]();
    for (size_t i = 0; m_pSlots && i <= m_nMask; ++i) {
        if (m_pSlots[i].hWnd)
            Place(pSlots, nBits, m_pSlots[i]);
    }
    delete[] m_pSlots;
    m_pSlots = pSlots;
    m_nBits = nBits;
    m_nMask = nSlots - 1;
}

void WndIndex::Add(HWND hWnd, LINKLIST_NODE* pNode)
{
    Slot slot = {hWnd, pNode};
    Place(m_pSlots, m_nBits, slot);
    ++m_nUsed;
}

// Each later entry of the probe run that could live in the freed slot moves back into it, so
// every remaining handle stays reachable from its home slot without a marker.
void WndIndex::Remove(HWND hWnd)
{
    if (!hWnd || !m_pSlots)
        return;
    size_t i = SlotOf(hWnd);
    if (!m_pSlots[i].hWnd)
        return;
    for (size_t j = (i + 1) & m_nMask; m_pSlots[j].hWnd; j = (j + 1) & m_nMask) {
        size_t home = Home(m_pSlots[j].hWnd, m_nBits);
        bool bStays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (bStays)
            continue;
        m_pSlots[i] = m_pSlots[j];
        i = j;
    }
    m_pSlots[i] = Slot();
    --m_nUsed;
}

void WndIndex::Clear()
{
    for (size_t i = 0; m_pSlots && i <= m_nMask; ++i)
        m_pSlots[i] = Slot();
    m_nUsed = 0;
}
