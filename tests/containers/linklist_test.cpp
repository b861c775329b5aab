#include "containers/linklist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Rec {
    int key;
    int value;
};

std::string Text(void* p)
{
    return p ? std::string(static_cast<const char*>(p)) : std::string("<null>");
}

class AbcList : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.AddTail("A", 2);
        list.AddTail("B", 2);
        list.AddTail("C", 2);
    }

    std::string Contents()
    {
        std::string s;
        for (LINKLIST_NODE* p = list.m_pHead; p; p = p->pNext) s += Text(p->pData);
        return s;
    }

    CVyLinkList list;
};

}

TEST(LinkList, NewListIsEmptyEverywhere)
{
    CVyLinkList list;
    EXPECT_EQ(1, list.IsEmpty());
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(nullptr, list.Get());
    EXPECT_EQ(nullptr, list.GetHead());
    EXPECT_EQ(nullptr, list.GetTail());
    EXPECT_EQ(nullptr, list.GetNext());
    EXPECT_EQ(0, list.Modify("x"));
    list.Remove();
    list.RemoveHead();
    list.RemoveTail();
    EXPECT_EQ(1, list.IsEmpty());
}

TEST_F(AbcList, CountKeepsCursorOnLastAdded)
{
    EXPECT_EQ(3, list.Count());
    EXPECT_EQ("C", Text(list.Get()));
    EXPECT_EQ(0, list.IsEmpty());
}

TEST_F(AbcList, GetNextWalksAndStopsAtTail)
{
    list.GoHead();
    EXPECT_EQ("B", Text(list.GetNext()));
    EXPECT_EQ("C", Text(list.GetNext()));
    EXPECT_EQ(nullptr, list.GetNext());
    EXPECT_EQ("C", Text(list.Get()));
}

TEST_F(AbcList, GoNextRunsOffTheEnd)
{
    list.GoTail();
    EXPECT_EQ(nullptr, list.GoNext());
    EXPECT_EQ(nullptr, list.GoNext());
    EXPECT_EQ(nullptr, list.Get());
    list.GoHead();
    EXPECT_EQ(nullptr, list.GoPrev());
}

TEST_F(AbcList, RemoveAtTailLeavesCursorOnPrevious)
{
    list.GoTail();
    list.Remove();
    EXPECT_EQ("AB", Contents());
    EXPECT_EQ("B", Text(list.Get()));
    EXPECT_EQ("B", Text(list.GetTail()));
}

TEST_F(AbcList, RemoveInMiddleMovesCursorToFollowing)
{
    list.GoHead();
    list.GoNext();
    list.Remove();
    EXPECT_EQ("AC", Contents());
    EXPECT_EQ("C", Text(list.Get()));
}

TEST_F(AbcList, RemoveAtHeadMovesCursorToNewHead)
{
    list.GoHead();
    list.Remove();
    EXPECT_EQ("BC", Contents());
    EXPECT_EQ("B", Text(list.Get()));
    EXPECT_EQ(nullptr, list.m_pHead->pPrev);
}

TEST_F(AbcList, RemoveHeadAndTailKeepLinksConsistent)
{
    list.RemoveHead();
    list.RemoveTail();
    EXPECT_EQ("B", Contents());
    EXPECT_EQ(list.m_pHead, list.m_pTail);
    list.RemoveAll();
    EXPECT_EQ(1, list.IsEmpty());
}

TEST_F(AbcList, FindMissLeavesCursorNull)
{
    EXPECT_EQ(0, list.Find("Z"));
    EXPECT_EQ(nullptr, list.Get());
    EXPECT_EQ(1, list.Find("B"));
    EXPECT_EQ("B", Text(list.Get()));
}

TEST_F(AbcList, ModifyOverwritesCursorNode)
{
    list.GoHead();
    EXPECT_EQ(1, list.Modify("Q"));
    EXPECT_EQ("QBC", Contents());
}

TEST_F(AbcList, AddHeadPutsCursorOnNewHead)
{
    list.AddHead("Z", 2);
    EXPECT_EQ("ZABC", Contents());
    EXPECT_EQ("Z", Text(list.Get()));
}

TEST(LinkList, FindByFieldComparesOnlyThatRange)
{
    CVyLinkList list;
    Rec a = {1, 10}, b = {2, 20}, c = {3, 20};
    list.AddTail(&a, sizeof(a));
    list.AddTail(&b, sizeof(b));
    list.AddTail(&c, sizeof(c));
    Rec probe = {99, 20};
    ASSERT_EQ(1, list.Find(&probe, 4, 4));
    EXPECT_EQ(2, static_cast<Rec*>(list.Get())->key);
    probe.value = 30;
    EXPECT_EQ(0, list.Find(&probe, 4, 4));
    EXPECT_EQ(nullptr, list.Get());
    EXPECT_EQ(1, list.Find(&probe, 4, 0));
    EXPECT_EQ(1, static_cast<Rec*>(list.Get())->key);
}

TEST(LinkList, FindByFieldSkipsNodesShorterThanRange)
{
    CVyLinkList list;
    int shortRec = 7;
    Rec full = {5, 7};
    list.AddTail(&shortRec, sizeof(shortRec));
    list.AddTail(&full, sizeof(full));
    Rec probe = {0, 7};
    ASSERT_EQ(1, list.Find(&probe, 4, 4));
    EXPECT_EQ(5, static_cast<Rec*>(list.Get())->key);
    EXPECT_EQ(0, list.Find(&probe, -4, 4));
}

TEST(LinkList, EmptyRecordMatchesAnyFind)
{
    CVyLinkList list;
    list.AddTail("abc", 0);
    ASSERT_NE(nullptr, list.m_pHead);
    EXPECT_EQ(0, list.m_pHead->nSize);
    EXPECT_EQ(1, list.Find("anything"));
}

TEST_F(AbcList, CopyOwnsItsOwnNodes)
{
    list.GoHead();
    list.GoNext();
    CVyLinkList copy(list);
    EXPECT_EQ(3, copy.Count());
    EXPECT_EQ("B", Text(copy.Get()));
    EXPECT_NE(list.m_pHead, copy.m_pHead);
    EXPECT_NE(list.m_pHead->pData, copy.m_pHead->pData);
    copy.GoHead();
    copy.Modify("X");
    EXPECT_EQ("A", Text(list.GetHead()));

    CVyLinkList assigned;
    assigned.AddTail("old", 4);
    assigned = list;
    list.RemoveAll();
    EXPECT_EQ(3, assigned.Count());
    EXPECT_EQ("A", Text(assigned.GetHead()));
    assigned = assigned;
    EXPECT_EQ(3, assigned.Count());
}
