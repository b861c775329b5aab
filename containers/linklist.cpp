/*
 * Keeps a doubly linked list of byte records, each copied into storage its node owns, with one
 * cursor shared by navigation, search, editing and removal. Adding a record puts the cursor on it,
 * Modify and Remove act on the node under it, and Find leaves it on the match or null. Pointers
 * from the getters lead into that node storage and end with the node. Nothing here locks, so
 * threads sharing a list must serialise even their lookups.
 */
#include "linklist.h"

#include <cstring>

namespace {

void DeleteNode(LINKLIST_NODE* pNode)
{
    // The block was allocated as an unsigned char array, so the void pointer is cast back to that
    // type before delete[].
    delete[] static_cast<unsigned char*>(pNode->pData);
    delete pNode;
}

}

LINKLIST_NODE::LINKLIST_NODE() : pData(nullptr), nSize(0), pPrev(nullptr), pNext(nullptr)
{
}

// A data allocation that throws frees the node with it: the new-expression releases what it took.
LINKLIST_NODE::LINKLIST_NODE(const void* pSrc, int nBytes)
    : pData(nullptr), nSize(nBytes > 0 ? nBytes : 0), pPrev(nullptr), pNext(nullptr)
{
    // An empty record still gets one byte, so its pData is not null and a null from Get means that
    // the cursor is on no node.
    pData = new unsigned char[nSize ? nSize : 1];
    if (nSize && pSrc) memcpy(pData, pSrc, nSize);
}

CVyLinkList::CVyLinkList()
{
    InitDataMember();
}

CVyLinkList::CVyLinkList(const CVyLinkList& src)
{
    InitDataMember();
    CopyNodesFrom(src);
}

CVyLinkList::~CVyLinkList()
{
    RemoveAll();
}

CVyLinkList& CVyLinkList::operator=(const CVyLinkList& src)
{
    // Without this test, self-assignment would empty the source before it is copied.
    if (this == &src) return *this;
    RemoveAll();
    CopyNodesFrom(src);
    return *this;
}

void CVyLinkList::InitDataMember()
{
    m_pHead = m_pTail = m_pCursor = nullptr;
}

// The copy's cursor stands on the node matching the source's cursor.
void CVyLinkList::CopyNodesFrom(const CVyLinkList& src)
{
    LINKLIST_NODE* pCursor = nullptr;
    for (LINKLIST_NODE* pNode = src.m_pHead; pNode; pNode = pNode->pNext) {
        AddTail(pNode->pData, pNode->nSize);
        if (pNode == src.m_pCursor) pCursor = m_pTail;
    }
    // Set only after the loop, because each AddTail moves the cursor to the node it adds.
    m_pCursor = pCursor;
}

int CVyLinkList::AddTail(const void* pData, int nSize)
{
    LINKLIST_NODE* pNode = new LINKLIST_NODE(pData, nSize);
    pNode->pPrev = m_pTail;
    if (m_pTail) m_pTail->pNext = pNode;
    else m_pHead = pNode;
    m_pTail = m_pCursor = pNode;
    return 1;
}

int CVyLinkList::AddHead(const void* pData, int nSize)
{
    LINKLIST_NODE* pNode = new LINKLIST_NODE(pData, nSize);
    pNode->pNext = m_pHead;
    if (m_pHead) m_pHead->pPrev = pNode;
    else m_pTail = pNode;
    m_pHead = m_pCursor = pNode;
    return 1;
}

LINKLIST_NODE* CVyLinkList::GoHead()
{
    return m_pCursor = m_pHead;
}

LINKLIST_NODE* CVyLinkList::GoTail()
{
    return m_pCursor = m_pTail;
}

LINKLIST_NODE* CVyLinkList::GoNext()
{
    // A cursor that has run off the end stays null; GoHead or GoTail brings it back.
    if (m_pCursor) m_pCursor = m_pCursor->pNext;
    return m_pCursor;
}

LINKLIST_NODE* CVyLinkList::GoPrev()
{
    if (m_pCursor) m_pCursor = m_pCursor->pPrev;
    return m_pCursor;
}

int CVyLinkList::IsEmpty() const
{
    return !m_pHead && !m_pTail && !m_pCursor ? 1 : 0;
}

int CVyLinkList::Count()
{
    int n = 0;
    for (LINKLIST_NODE* pNode = m_pHead; pNode; pNode = pNode->pNext) ++n;
    return n;
}

void* CVyLinkList::Get(const void*)
{
    return m_pCursor ? m_pCursor->pData : nullptr;
}

void* CVyLinkList::GetNext(const void*)
{
    // Unlike GoNext, this leaves the cursor on the last node when there is no successor.
    if (!m_pCursor || !m_pCursor->pNext) return nullptr;
    m_pCursor = m_pCursor->pNext;
    return m_pCursor->pData;
}

void* CVyLinkList::GetHead(const void*)
{
    return m_pHead ? m_pHead->pData : nullptr;
}

void* CVyLinkList::GetTail(const void*)
{
    return m_pTail ? m_pTail->pData : nullptr;
}

int CVyLinkList::Modify(const void* pData)
{
    if (!m_pCursor || !pData) return 0;
    // The length is the node's, so pData must supply at least nSize bytes; a record cannot change
    // its size here.
    if (m_pCursor->nSize) memcpy(m_pCursor->pData, pData, m_pCursor->nSize);
    return 1;
}

int CVyLinkList::Find(const void* pRecord)
{
    // The search restarts at the head on each call, so with duplicates it finds the first one
    // again.
    for (m_pCursor = m_pHead; m_pCursor; m_pCursor = m_pCursor->pNext) {
        // An empty node matches whatever is sought, even a null pRecord.
        if (m_pCursor->nSize == 0) return 1;
        if (pRecord && memcmp(m_pCursor->pData, pRecord, m_pCursor->nSize) == 0) return 1;
    }
    return 0;
}

// A node too short to hold the compared range cannot match and is never read past its end.
int CVyLinkList::Find(const void* pRecord, int nOffset, int nLength)
{
    if (nOffset < 0 || nLength < 0) {
        m_pCursor = nullptr;
        return 0;
    }
    if (nLength == 0) {
        m_pCursor = m_pHead;
        return m_pCursor ? 1 : 0;
    }
    if (!pRecord) {
        m_pCursor = nullptr;
        return 0;
    }
    // The key lies at the same offset in pRecord as in the nodes: offset 4 and length 2 compare
    // bytes 4 and 5 of both.
    const unsigned char* pKey = static_cast<const unsigned char*>(pRecord) + nOffset;
    for (m_pCursor = m_pHead; m_pCursor; m_pCursor = m_pCursor->pNext) {
        // Subtracting keeps the test free of the overflow that nOffset + nLength could cause.
        if (m_pCursor->nSize - nOffset < nLength) continue;
        if (memcmp(static_cast<unsigned char*>(m_pCursor->pData) + nOffset, pKey, nLength) == 0) return 1;
    }
    return 0;
}

// Frees the node without looking at the cursor, so callers first move the cursor off it.
void CVyLinkList::Unlink(LINKLIST_NODE* pNode)
{
    if (pNode->pPrev) pNode->pPrev->pNext = pNode->pNext;
    else m_pHead = pNode->pNext;
    if (pNode->pNext) pNode->pNext->pPrev = pNode->pPrev;
    else m_pTail = pNode->pPrev;
    DeleteNode(pNode);
}

void CVyLinkList::Remove()
{
    LINKLIST_NODE* pNode = m_pCursor;
    if (!pNode) return;
    // The cursor passes to the successor, or at the tail to the predecessor: removing C from A, B,
    // C leaves it on B. Removing the sole node takes the head branch and leaves it null.
    if (pNode == m_pHead) m_pCursor = pNode->pNext;
    else if (pNode == m_pTail) m_pCursor = pNode->pPrev;
    else m_pCursor = pNode->pNext;
    Unlink(pNode);
}

void CVyLinkList::RemoveHead()
{
    if (!m_pHead) return;
    if (m_pCursor == m_pHead) m_pCursor = m_pHead->pNext;
    Unlink(m_pHead);
}

void CVyLinkList::RemoveTail()
{
    if (!m_pTail) return;
    if (m_pCursor == m_pTail) m_pCursor = m_pTail->pPrev;
    Unlink(m_pTail);
}

void CVyLinkList::RemoveAll()
{
    // From the head, each Remove steps the cursor to the next node, and the null after the last
    // one ends the loop.
    GoHead();
    while (m_pCursor) Remove();
}
