// Index of the window map by handle, inside the library only: each bound handle to its map node.
#ifndef VYCLASS_WINDOW_WNDINDEX_H
#define VYCLASS_WINDOW_WNDINDEX_H

#include "../../core/vydefs.h"
#include "../../containers/linklist.h"

#include <cstddef>

// Open addressing with linear probing over a power-of-two table kept at most half full, and
// backward-shift removal, so there are no tombstones and a lookup reads one or two slots.
// Lookups never allocate; the table grows only while a window is bound. Zero is a valid empty
// index and the table is never freed, so the index works before and after static construction.
class WndIndex {
public:
    // Null for a handle that has no node.
    LINKLIST_NODE* Find(HWND hWnd) const;
    // Room for one more handle; raises bad_alloc and changes nothing when the table cannot grow.
    void Reserve();
    // The handle must be new to the index and Reserve must have been called since the last Add.
    void Add(HWND hWnd, LINKLIST_NODE* pNode);
    void Remove(HWND hWnd);
    void Clear();
    size_t Count() const { return m_nUsed; }

private:
    struct Slot {
        HWND hWnd;
        LINKLIST_NODE* pNode;
    };

    static size_t Home(HWND hWnd, unsigned nBits);
    size_t SlotOf(HWND hWnd) const;
    static void Place(Slot* pSlots, unsigned nBits, const Slot& slot);

    Slot* m_pSlots;
    size_t m_nMask;
    unsigned m_nBits;
    size_t m_nUsed;
};

#endif
