/*
 * Tests an object wrapped round a Win32 image list, whose handle it keeps in m_hIL. Create comes
 * first; icons are then added by resource ID, and each takes the next index. Copies of the object
 * share the handle and free nothing when they end, so every list has to be freed once through
 * DestroyIL: TearDown does it for the fixture's list, the tests for their others. The system's own
 * lists can be held in the same way, but DestroyIL refuses them.
 */
#include "window/imagelist.h"

#include "core/module.h"
#include "support/vytest.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

namespace {

const UINT kLibraryIcon = VYID_ICON_SMALL;
// An ID without an icon, for the failing case of AddIcon.
const UINT kMissingIcon = 29999;

class ImageListTest : public ::testing::Test {
protected:
    // Runs after tests that have already destroyed the list too; DestroyIL then just returns
    // FALSE.
    void TearDown() override { m_il.DestroyIL(); }

    // A 16 by 16 list holding count copies of the library's icon.
    void Fill(int count)
    {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(m_il.Create(g_vyClass.hInst, 16));
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(i, m_il.AddIcon(kLibraryIcon));
    }

    CVyImageList m_il;
};

TEST_F(ImageListTest, RemoveFromKeepsTheImagesBeforeTheIndex)
{
    // Index 2 of 5 leaves images 0 and 1. An index at or past the end succeeds and removes
    // nothing; a negative one fails and leaves all 5.
    struct Row { int index; bool result; int left; } rows[] = {
        {2, true, 2}, {0, true, 0}, {4, true, 4}, {5, true, 5}, {9, true, 5}, {-1, false, 5},
    };
    for (const Row& r : rows) {
        Fill(5);
        EXPECT_EQ(r.result, m_il.RemoveFrom(r.index)) << r.index;
        EXPECT_EQ(r.left, m_il.GetCount()) << r.index;
        m_il.DestroyIL();
    }
}

TEST_F(ImageListTest, RemoveOneOrAll)
{
    Fill(3);
    EXPECT_TRUE(m_il.Remove(1));
    EXPECT_EQ(2, m_il.GetCount());
    // Two images are left, so 7 lies past the end; unlike RemoveFrom, Remove fails there.
    EXPECT_FALSE(m_il.Remove(7));
    EXPECT_TRUE(m_il.RemoveAll());
    EXPECT_EQ(0, m_il.GetCount());
}

TEST_F(ImageListTest, AddIconOfAnIdNoModuleHoldsAddsNothing)
{
    Fill(1);
    EXPECT_EQ(-1, m_il.AddIcon(kMissingIcon));
    EXPECT_EQ(1, m_il.GetCount());
    // The failed add used up no index, so this icon takes 1, right behind the first.
    EXPECT_EQ(1, m_il.AddIcon(VYID_ICON_LARGE));
    EXPECT_EQ(2, m_il.GetCount());

    // The icon is made anew for the caller, who has to destroy it.
    HICON hIcon = m_il.GetIcon(0);
    EXPECT_TRUE(hIcon);
    ::DestroyIcon(hIcon);
}

TEST_F(ImageListTest, SquareSizeIsZeroUnlessSquare)
{
    struct Row { int cx, cy, square; } rows[] = {{16, 16, 16}, {16, 32, 0}, {32, 16, 0}, {32, 32, 32}, {1, 14, 0}};
    for (const Row& r : rows) {
        ASSERT_TRUE(m_il.Create(g_vyClass.hInst, r.cx, r.cy));
        EXPECT_EQ(r.square, m_il.GetIconSize()) << r.cx << "x" << r.cy;
        EXPECT_EQ(r.cx, m_il.GetIconWidth());
        EXPECT_EQ(r.cy, m_il.GetIconHeight());
        m_il.DestroyIL();
    }
    // The last row destroyed its list, so from here on the object holds none and reports zeros.
    EXPECT_EQ(0, m_il.GetIconSize());
    // Starts at -1 to show that the zeros are written, not just left over.
    int cx = -1, cy = -1;
    m_il.GetIconSize(&cx, &cy);
    EXPECT_EQ(0, cx);
    EXPECT_EQ(0, cy);
}

TEST_F(ImageListTest, CreateStoresTheInstanceAndFlags)
{
    ASSERT_TRUE(m_il.Create(g_vyClass.hInst, 24));
    EXPECT_EQ(g_vyClass.hInst, m_il.m_hInst);
    EXPECT_EQ(0, m_il.GetCount());
    EXPECT_EQ(24, m_il.GetIconSize());
}

TEST_F(ImageListTest, FailedCreateIsReported)
{
    // Has to be there before the failing Create: the message box would otherwise wait for a user.
    vytest::MsgBoxCatcher boxes;
    EXPECT_EQ(nullptr, m_il.Create(g_vyClass.hInst, -5, -5, ILC_COLOR32, 0, 0));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ(L"cannot create image list", boxes.Last().text);
    EXPECT_EQ(nullptr, boxes.Last().hOwner);
}

TEST_F(ImageListTest, SetIconSizeEmptiesTheList)
{
    Fill(2);
    // A new size empties the list, as images of the old size cannot stay in it.
    EXPECT_TRUE(m_il.SetIconSize(32));
    EXPECT_EQ(0, m_il.GetCount());
    EXPECT_EQ(32, m_il.GetIconSize());
    EXPECT_TRUE(m_il.SetIconSize(20, 10));
    // The change to 20 by 10 worked; 0 only says that the size is not square.
    EXPECT_EQ(0, m_il.GetIconSize());
}

TEST_F(ImageListTest, DestroyFreesOnceAndClearsTheHandle)
{
    Fill(1);
    EXPECT_TRUE(m_il.DestroyIL());
    EXPECT_EQ(nullptr, m_il.m_hIL);
    EXPECT_FALSE(m_il.DestroyIL());
    EXPECT_EQ(0, m_il.GetCount());
    EXPECT_EQ(-1, m_il.AddIcon(kLibraryIcon));
}

TEST_F(ImageListTest, DuplicateBecomesTheObjectsList)
{
    Fill(3);
    CVyImageList copy;
    HIMAGELIST hDup = copy.Duplicate(m_il.m_hIL);
    ASSERT_TRUE(hDup);
    EXPECT_NE(m_il.m_hIL, hDup);
    EXPECT_EQ(3, copy.GetCount());
    // A failed duplicate leaves the object with the list it had, as the next check shows.
    EXPECT_EQ(nullptr, copy.Duplicate(nullptr));
    EXPECT_EQ(hDup, copy.m_hIL);
    // The duplicate is a list of its own, which TearDown does not reach.
    copy.DestroyIL();
}

TEST_F(ImageListTest, CopiesShareTheList)
{
    Fill(1);
    m_il.m_dwReserved = 7;
    {
        CVyImageList copy(m_il);
        CVyImageList assigned;
        assigned = m_il;
        EXPECT_EQ(m_il.m_hIL, copy.m_hIL);
        EXPECT_EQ(7u, assigned.m_dwReserved);
        EXPECT_EQ(m_il.m_hInst, assigned.m_hInst);
    }
    // Both copies have ended by now; had either freed the shared list, its image would be gone.
    EXPECT_EQ(1, m_il.GetCount());
}

TEST_F(ImageListTest, MergeLineTakesTheMergedListEmptiedToSixteen)
{
    Fill(1);
    CVyImageList other;
    other.Create(g_vyClass.hInst, 16);
    other.AddIcon(kLibraryIcon);
    // Kept because MergeLine puts the merged list in m_hIL without freeing the former one, which
    // the test then has to destroy.
    HIMAGELIST hFormer = m_il.m_hIL;

    HIMAGELIST hMerged = m_il.MergeLine(other.m_hIL);
    ASSERT_TRUE(hMerged);
    EXPECT_NE(hFormer, hMerged);
    EXPECT_EQ(hMerged, m_il.m_hIL);
    EXPECT_EQ(16, m_il.GetIconSize());
    EXPECT_EQ(0, m_il.GetCount());
    EXPECT_EQ(1, ImageList_GetImageCount(hFormer));
    ImageList_Destroy(hFormer);
    other.DestroyIL();
}

TEST_F(ImageListTest, SystemListsAreFoundAndNeverDestroyed)
{
    HIMAGELIST hSmall = m_il.GetSaveSysSmall();
    ASSERT_TRUE(hSmall);
    EXPECT_EQ(hSmall, m_il.m_hIL);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSMICON), m_il.GetIconWidth());
    // The list belongs to the system and is shared, so the call has to fail and, as the next line
    // checks, leave the images in place.
    EXPECT_FALSE(m_il.DestroyIL());
    EXPECT_GT(ImageList_GetImageCount(hSmall), 0);

    CVyImageList big;
    HIMAGELIST hBig = big.GetSaveSysBig();
    ASSERT_TRUE(hBig);
    EXPECT_NE(hSmall, hBig);
    EXPECT_EQ(hSmall, big.GetSysSmall());
    EXPECT_FALSE(big.DestroyIL());

    const int index = m_il.GetSysIconIndex(L"C:\\", 0);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, ImageList_GetImageCount(hSmall));
    EXPECT_GE(m_il.GetSysIconIndex(L"C:\\", 1), 0);
    EXPECT_EQ(-1, m_il.GetSysIconIndex(nullptr, 0));
}

TEST_F(ImageListTest, RepeatedListsLeaveGdiObjectsFlat)
{
    // Frees all it makes: the icon handed out, the duplicate and the list itself.
    auto cycle = [] {
        CVyImageList il;
        il.Create(g_vyClass.hInst, 16);
        il.AddIcon(kLibraryIcon);
        il.AddIcon(VYID_ICON_LARGE);
        ::DestroyIcon(il.GetIcon(0));
        CVyImageList copy;
        copy.Duplicate(il.m_hIL);
        copy.DestroyIL();
        il.RemoveFrom(1);
        il.DestroyIL();
    };
    // One round beforehand, so that objects made once on first use are already in the count.
    cycle();
    const DWORD before = vytest::GdiObjectCount();
    // A leak of a single object in each round would show as a difference of 50.
    for (int i = 0; i < 50; ++i)
        cycle();
    EXPECT_EQ(before, vytest::GdiObjectCount());
}

}
