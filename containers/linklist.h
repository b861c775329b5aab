// Doubly linked list of owned byte records with one current-position cursor.
#ifndef VYCLASS_CONTAINERS_LINKLIST_H
#define VYCLASS_CONTAINERS_LINKLIST_H

#include "../core/vydefs.h"

// One record: an owned heap copy of the caller's bytes.
struct VYCLASS_API LINKLIST_NODE {
    LINKLIST_NODE();
    LINKLIST_NODE(const void* pData, int nSize);

    void* pData;
    int nSize;
    LINKLIST_NODE* pPrev;
    LINKLIST_NODE* pNext;
};

// The list owns every node and its bytes; a copy gets nodes of its own.
class VYCLASS_API CVyLinkList {
public:
    CVyLinkList();
    CVyLinkList(const CVyLinkList& src);
    ~CVyLinkList();
    CVyLinkList& operator=(const CVyLinkList& src);

    void InitDataMember();

    // Adding: the cursor moves to the new node
    int AddTail(const void* pData, int nSize);
    int AddHead(const void* pData, int nSize);

    // Cursor walks
    LINKLIST_NODE* GoHead();
    LINKLIST_NODE* GoTail();
    LINKLIST_NODE* GoNext();
    LINKLIST_NODE* GoPrev();

    // Queries
    int IsEmpty() const;
    int Count();
    void* Get(const void* pReserved = nullptr);
    void* GetNext(const void* pReserved = nullptr);
    void* GetHead(const void* pReserved = nullptr);
    void* GetTail(const void* pReserved = nullptr);

    // Changing and searching
    int Modify(const void* pData);
    int Find(const void* pRecord);
    int Find(const void* pRecord, int nOffset, int nLength);

    // Removing
    void Remove();
    void RemoveHead();
    void RemoveTail();
    void RemoveAll();

    LINKLIST_NODE* m_pHead;     // first node, null when empty
    LINKLIST_NODE* m_pTail;     // last node, null when empty
    LINKLIST_NODE* m_pCursor;   // current node, null off either end

private:
    void CopyNodesFrom(const CVyLinkList& src);
    void Unlink(LINKLIST_NODE* pNode);
};

#endif
