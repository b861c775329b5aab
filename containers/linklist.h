// Doubly linked list of owned byte records with one current-position cursor.
#ifndef VYCLASS_CONTAINERS_LINKLIST_H
#define VYCLASS_CONTAINERS_LINKLIST_H

#include "../core/vydefs.h"

// One record: an owned heap copy of the caller's bytes.
struct VYCLASS_API LINKLIST_NODE {
    LINKLIST_NODE();
    LINKLIST_NODE(const void* pData, int nSize);  // a node holding a copy of nSize bytes at pData

    void* pData;           // owned copy of the record's bytes, null for a record of size 0
    int nSize;             // bytes in pData
    LINKLIST_NODE* pPrev;  // node before, null at the head
    LINKLIST_NODE* pNext;  // node after, null at the tail
};

// The list owns every node and its bytes; a copy gets nodes of its own.
class VYCLASS_API CVyLinkList {
public:
    CVyLinkList();
    CVyLinkList(const CVyLinkList& src);  // a list of copies of src's nodes, its cursor on the copy of src's
    ~CVyLinkList();
    // replaces the nodes by copies of src's; the cursor follows src's; returns *this
    CVyLinkList& operator=(const CVyLinkList& src);

    void InitDataMember();  // forgets every node without freeing it (for a list about to be filled anew)

    // Adding: the cursor moves to the new node
    int AddTail(const void* pData, int nSize);  // appends a copy of nSize bytes at pData; 1 (out of memory
                                                // throws std::bad_alloc)
    // prepends a copy of nSize bytes at pData; 1 (out of memory throws std::bad_alloc)
    int AddHead(const void* pData, int nSize);

    // Cursor walks
    LINKLIST_NODE* GoHead();  // moves the cursor to the first node; that node, null when empty
    LINKLIST_NODE* GoTail();  // moves the cursor to the last node; that node, null when empty
    LINKLIST_NODE* GoNext();  // moves the cursor on; the new current node, null past the tail
    LINKLIST_NODE* GoPrev();  // moves the cursor back; the new current node, null before the head

    // Queries
    int IsEmpty() const;  // 1 when the list has no node
    int Count();  // number of nodes
    // bytes of the current node, null off the list; the argument is unused
    void* Get(const void* pReserved = nullptr);
    // moves to the next node and returns its bytes; null (cursor kept) at the tail
    void* GetNext(const void* pReserved = nullptr);
    // bytes of the first node, null when empty; the cursor stays
    void* GetHead(const void* pReserved = nullptr);
    // bytes of the last node, null when empty; the cursor stays
    void* GetTail(const void* pReserved = nullptr);

    // Changing and searching
    int Modify(const void* pData);  // overwrites the current node's bytes from pData (its own size); 0
                                    // without a cursor or data
    // moves the cursor to the first node whose bytes equal pRecord's; 1 found, 0 not (cursor null)
    int Find(const void* pRecord);
    // the same, comparing nLength bytes at nOffset; a node too short never matches
    int Find(const void* pRecord, int nOffset, int nLength);

    // Removing
    void Remove();              // frees the current node; the cursor moves to its neighbour
    void RemoveHead();          // frees the first node
    void RemoveTail();          // frees the last node
    void RemoveAll();           // frees every node

    LINKLIST_NODE* m_pHead;     // first node, null when empty
    LINKLIST_NODE* m_pTail;     // last node, null when empty
    LINKLIST_NODE* m_pCursor;   // current node, null off either end

private:
    void CopyNodesFrom(const CVyLinkList& src);
    void Unlink(LINKLIST_NODE* pNode);
};

#endif
