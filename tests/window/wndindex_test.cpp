// The lookup by handle against what the window map itself holds: every answer of FromHandle must be
// the one a walk of m_OHMap gives.
#include "window/wnd.h"

#include "support/vytest.h"
#include "support/ownedwindows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

const UINT kUnbindSelf = WM_APP + 10;
const UINT kChurnOthers = WM_APP + 11;
const UINT kCount = WM_APP + 12;

CVyWnd* WalkMap(HWND hWnd)
{
    for (LINKLIST_NODE* pNode = CVyWnd::m_OHMap.m_pHead; pNode; pNode = pNode->pNext) {
        const WND_OH* pRec = static_cast<const WND_OH*>(pNode->pData);
        if (pRec->hWnd == hWnd)
            return pRec->pWnd;
    }
    return nullptr;
}

HWND PlainWindow()
{
    return ::CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// A message-only window of the library's making, bound to the object.
HWND CreateMessageOnly(CVyWnd& wnd)
{
    WND_CREATE wc;
    wc.lpszClassName = L"vy_wc_test_index";
    wc.hParent = HWND_MESSAGE;
    wc.nCmdShow = SW_HIDE;
    return wnd.Create(&wc);
}

// Counts what reaches it; on request unbinds itself, or unbinds and binds other windows while
// its own message is being handled.
class ChurningWnd : public CVyWnd {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kCount)
            return ++m_nSeen;
        if (msg == kUnbindSelf) {
            Detach();
            return 1;
        }
        if (msg == kChurnOthers) {
            Churn();
            return FromHandle(m_hWnd) == this;
        }
        return CVyWnd::WndProc(msg, wParam, lParam);
    }

    // Half of the others go, then many more come than the table held: it shifts and grows.
    void Churn()
    {
        for (size_t i = 0; i < m_others.size(); i += 2)
            m_others[i]->Detach();
        for (int i = 0; i < 200; ++i) {
            std::unique_ptr<CVyWnd> pWnd(new CVyWnd);
            HWND hWnd = PlainWindow();
            m_windows.push_back(hWnd);
            pWnd->Attach(hWnd);
            m_others.push_back(std::move(pWnd));
        }
    }

    ~ChurningWnd() override
    {
        m_others.clear();
        for (HWND hWnd : m_windows)
            ::DestroyWindow(hWnd);
    }

    int m_nSeen = 0;
    std::vector<std::unique_ptr<CVyWnd>> m_others;
    std::vector<HWND> m_windows;
};

// The system hands a freed handle value out again (under Wine after 65 535 reuses of its slot, too
// many rounds for a test): here the value of a destroyed window is bound to a second object.
TEST(CVyWndIndex, HandleValueBoundAgainAfterItsWindowWentFindsOnlyTheNewObject)
{
    std::unique_ptr<CVyWnd> pFirst(new CVyWnd);
    HWND hReused = CreateMessageOnly(*pFirst);
    ASSERT_TRUE(hReused);
    ::DestroyWindow(hReused);
    ASSERT_EQ(nullptr, pFirst->m_hWnd);

    CVyWnd second;
    ASSERT_EQ(1, second.Attach(hReused));
    EXPECT_EQ(&second, CVyWnd::FromHandle(hReused));
    EXPECT_EQ(nullptr, pFirst->Detach());
    pFirst.reset();
    EXPECT_EQ(&second, CVyWnd::FromHandle(hReused));
    EXPECT_EQ(hReused, second.Detach());
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(hReused));
    EXPECT_EQ(nullptr, WalkMap(hReused));
}

// Handles that differ only in their upper half, as a reused slot's do, and a value bound again
// after its first object let it go.
TEST(CVyWndIndex, HandlesDifferingOnlyInTheirUpperHalfAreKeptApart)
{
    const uintptr_t kLow = 0x3FF2;
    std::vector<HWND> handles;
    for (uintptr_t gen = 0x7F01; gen < 0x7F41; ++gen)
        handles.push_back(reinterpret_cast<HWND>((gen << 16) | kLow));
    std::vector<CVyWnd> objects(handles.size());
    for (size_t i = 0; i < handles.size(); ++i)
        ASSERT_EQ(1, objects[i].Attach(handles[i])) << i;
    for (size_t i = 0; i < handles.size(); ++i)
        EXPECT_EQ(&objects[i], CVyWnd::FromHandle(handles[i])) << i;

    CVyWnd later;
    for (size_t i = 0; i < handles.size(); i += 3) {
        ASSERT_EQ(handles[i], objects[i].Detach());
        EXPECT_EQ(nullptr, CVyWnd::FromHandle(handles[i]));
    }
    ASSERT_EQ(1, later.Attach(handles[0]));
    for (size_t i = 0; i < handles.size(); ++i)
        EXPECT_EQ(WalkMap(handles[i]), CVyWnd::FromHandle(handles[i])) << i;
    EXPECT_EQ(&later, CVyWnd::FromHandle(handles[0]));
    EXPECT_EQ(nullptr, objects[0].Detach());
    later.Detach();
    for (CVyWnd& wnd : objects)
        wnd.Detach();
}

TEST(CVyWndIndex, ObjectUnbindingItselfInsideItsHandlerGetsNoFurtherMessages)
{
    ChurningWnd wnd;
    vytest::OwnedWindows owned;
    HWND hWnd = owned.Own(CreateMessageOnly(wnd));
    ASSERT_TRUE(hWnd);
    EXPECT_EQ(1, ::SendMessageW(hWnd, kCount, 0, 0));
    EXPECT_EQ(1, ::SendMessageW(hWnd, kUnbindSelf, 0, 0));
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(hWnd));
    EXPECT_EQ(nullptr, WalkMap(hWnd));
    ::SendMessageW(hWnd, kCount, 0, 0);
    EXPECT_EQ(1, wnd.m_nSeen);
}

TEST(CVyWndIndex, HandlerUnbindingAndBindingOthersIsStillFoundAfterwards)
{
    ChurningWnd wnd;
    vytest::OwnedWindows owned;
    HWND hWnd = owned.Own(CreateMessageOnly(wnd));
    ASSERT_TRUE(hWnd);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(1, ::SendMessageW(hWnd, kChurnOthers, 0, 0)) << round;
        EXPECT_EQ(round + 1, ::SendMessageW(hWnd, kCount, 0, 0));
    }
    for (const auto& pOther : wnd.m_others)
        ASSERT_EQ(WalkMap(pOther->m_hWnd), CVyWnd::FromHandle(pOther->m_hWnd));
    for (HWND hOther : wnd.m_windows)
        ASSERT_EQ(WalkMap(hOther), CVyWnd::FromHandle(hOther));
}

TEST(CVyWndIndex, CopyOfAnObjectIsNeverFound)
{
    CVyWnd wnd;
    HWND hWnd = CreateMessageOnly(wnd);
    ASSERT_TRUE(hWnd);
    std::unique_ptr<CVyWnd> pCopy(new CVyWnd(wnd));
    CVyWnd assigned;
    assigned = wnd;
    EXPECT_EQ(&wnd, CVyWnd::FromHandle(hWnd));
    EXPECT_EQ(nullptr, pCopy->Detach());
    EXPECT_EQ(nullptr, assigned.Detach());
    pCopy.reset();
    EXPECT_EQ(&wnd, CVyWnd::FromHandle(hWnd));

    ::DestroyWindow(hWnd);
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(hWnd));
    EXPECT_EQ(nullptr, assigned.Detach()) << "the copy still holds the handle but was never bound";
    EXPECT_EQ(nullptr, WalkMap(hWnd));
}

// Needs a map that holds no record but its own, so that emptying it unbinds nothing else.
TEST(CVyWndIndex, MapEmptiedBehindTheIndexFindsNothingAndBindsAfresh)
{
    vytest::OwnedWindows owned;
    HWND hWnd = owned.Own(PlainWindow());
    CVyWnd first;
    ASSERT_EQ(1, first.Attach(hWnd));
    ASSERT_EQ(1, CVyWnd::m_OHMap.Count()) << "records of other tests are still bound";
    CVyWnd::m_OHMap.RemoveAll();
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(hWnd));
    EXPECT_EQ(nullptr, first.Detach());

    CVyWnd second;
    ASSERT_EQ(1, second.Attach(hWnd));
    EXPECT_EQ(&second, CVyWnd::FromHandle(hWnd));
    EXPECT_EQ(hWnd, second.Detach());
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(hWnd));
    first.m_hWnd = nullptr;
}

// Every step checks the handle it touched against a walk of the map; every 500 steps all handles.
TEST(CVyWndIndex, TenThousandWindowsBoundAndUnboundInMixedOrderAgreeWithTheMap)
{
    const size_t kWindows = 10000;
    vytest::OwnedWindows owned;
    std::vector<HWND> windows(kWindows);
    for (HWND& hWnd : windows) {
        hWnd = owned.Own(PlainWindow());
        ASSERT_TRUE(hWnd);
    }
    std::vector<CVyWnd> objects(kWindows);
    int nMapBefore = CVyWnd::m_OHMap.Count();

    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    auto fullCheck = [&] {
        std::unordered_map<HWND, CVyWnd*> walked;
        for (LINKLIST_NODE* pNode = CVyWnd::m_OHMap.m_pHead; pNode; pNode = pNode->pNext) {
            const WND_OH* pRec = static_cast<const WND_OH*>(pNode->pData);
            walked[pRec->hWnd] = pRec->pWnd;
        }
        for (HWND hWnd : windows) {
            auto it = walked.find(hWnd);
            ASSERT_EQ(it == walked.end() ? nullptr : it->second, CVyWnd::FromHandle(hWnd));
        }
    };

    for (int step = 0; step < 30000; ++step) {
        size_t i = next() % kWindows;
        // Binding wins two times out of three until most windows are bound, then unbinding does.
        bool bBind = (next() % 3 != 0) == (step < 15000);
        if (bBind && !objects[i].m_hWnd) {
            ASSERT_EQ(1, objects[i].Attach(windows[i]));
        } else if (!bBind && objects[i].m_hWnd) {
            ASSERT_EQ(windows[i], objects[i].Detach());
        }
        ASSERT_EQ(WalkMap(windows[i]), CVyWnd::FromHandle(windows[i])) << "step " << step;
        if (step % 500 == 0)
            fullCheck();
    }
    for (size_t i = 0; i < kWindows; ++i) {
        if (!objects[i].m_hWnd) {
            ASSERT_EQ(1, objects[i].Attach(windows[i]));
        }
    }
    fullCheck();
    for (size_t i = 0; i < kWindows; i += 2)
        objects[(i * 7919) % kWindows].Detach();
    fullCheck();
    for (size_t i = 0; i < kWindows; ++i)
        objects[i].Detach();
    fullCheck();
    EXPECT_EQ(nMapBefore, CVyWnd::m_OHMap.Count());
}

}

// A host walking the map while windows are bound and unbound keeps its place; only the record under
// its cursor moves it on, as the list's Remove does.
TEST(CVyWndIndex, BindingAndUnbindingLeaveAWalkOfTheMapWhereItStood)
{
    vytest::OwnedWindows owned;
    HWND hFirst = owned.Own(PlainWindow());
    HWND hSecond = owned.Own(PlainWindow());
    HWND hThird = owned.Own(PlainWindow());
    HWND hSpare = owned.Own(PlainWindow());
    CVyWnd first, second, third;
    ASSERT_EQ(1, first.Attach(hFirst));
    ASSERT_EQ(1, second.Attach(hSecond));
    LINKLIST_NODE* pSecond = CVyWnd::m_OHMap.m_pTail;
    CVyWnd::m_OHMap.m_pCursor = pSecond;

    EXPECT_EQ(0, first.Attach(hSpare)) << "a bound object took a second window";
    EXPECT_EQ(pSecond, CVyWnd::m_OHMap.m_pCursor) << "finding a record moved the walk";
    EXPECT_EQ(1, third.Attach(hThird));
    EXPECT_EQ(pSecond, CVyWnd::m_OHMap.m_pCursor) << "binding moved the walk";
    EXPECT_EQ(hFirst, first.Detach());
    EXPECT_EQ(pSecond, CVyWnd::m_OHMap.m_pCursor) << "unbinding another record moved the walk";
    LINKLIST_NODE* pAfterSecond = pSecond->pNext;
    EXPECT_EQ(hSecond, second.Detach());
    EXPECT_EQ(pAfterSecond, CVyWnd::m_OHMap.m_pCursor);

    EXPECT_EQ(hThird, third.Detach());
    EXPECT_EQ(nullptr, CVyWnd::FromHandle(hSpare));
}
