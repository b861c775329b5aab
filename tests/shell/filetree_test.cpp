// The file tree over a sandbox, built again or destroyed with a folder selected: each build gives the
// tree of the first over the system's small icons, and the tree dropped reads and shows
// nothing on its way.
#include "shell/filelistview.h"
#include "shell/filetreeview.h"

#include "shell/fileviewpair.h"
#include "support/formtest.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

std::wstring Str(const CVyString& s)
{
    return static_cast<const wchar_t*>(s);
}

HIMAGELIST SystemSmallIcons()
{
    SHFILEINFOW info = {};
    return reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

// A tree that counts the items it is told were selected.
class CountingFileTree : public CVyFileTreeView {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        const NMTREEVIEWW* note = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        if (msg == WM_NOTIFY && note && note->hdr.code == TVN_SELCHANGEDW && note->itemNew.hItem)
            ++m_nSelected;
        return CVyFileTreeView::WndProc(msg, wParam, lParam);
    }

    int m_nSelected = 0;
};

// A tree and a list in a form, over a sandbox: sub1 holds a file, sub2 a folder holding another.
class FileTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = vytest::SandboxDir();
        MakeDir(L"sub1");
        MakeDir(L"sub2");
        MakeDir(L"sub2\\deep");
        MakeDir(L"sub2\\deep\\deeper");
        vytest::WriteAll(m_dir + L"sub1\\only.txt", "x");
        vytest::WriteAll(m_dir + L"a.txt", "1");

        ASSERT_TRUE(vytest::MakeBrowserForm(m_form, m_owner, m_tree, m_list));
    }

    void TearDown() override
    {
        if (m_form.m_hWnd)
            ::DestroyWindow(m_form.m_hWnd);
    }

    void MakeDir(const wchar_t* name) { ::CreateDirectoryW((m_dir + name).c_str(), nullptr); }

    int RootCount()
    {
        int count = 0;
        for (HTREEITEM h = m_tree.GetRoot(); h; h = m_tree.GetNextSib(h))
            ++count;
        return count;
    }

    // Every item, depth first: its depth, text, expand button and whether it has a record.
    void Walk(HTREEITEM hFirst, int depth, std::vector<std::wstring>& out)
    {
        for (HTREEITEM h = hFirst; h; h = m_tree.GetNextSib(h)) {
            TVITEMW item = {};
            item.mask = TVIF_CHILDREN;
            item.hItem = h;
            m_tree.GetItem(&item);
            out.push_back(std::to_wstring(depth) + L" " + Str(m_tree.GetItemText(h)) + L" " +
                          std::to_wstring(item.cChildren) + (m_tree.GetItemData(h) ? L" record" : L" none"));
            Walk(m_tree.GetChild(h), depth + 1, out);
        }
    }

    std::vector<std::wstring> Contents()
    {
        std::vector<std::wstring> out;
        Walk(m_tree.GetRoot(), 0, out);
        return out;
    }

    std::vector<std::wstring> Children(HTREEITEM hItem)
    {
        std::vector<std::wstring> names;
        for (HTREEITEM h = m_tree.GetChild(hItem); h; h = m_tree.GetNextSib(h))
            names.push_back(Str(m_tree.GetItemText(h)));
        return names;
    }

    vytest::HiddenParent m_owner;
    CVyForm m_form;
    CountingFileTree m_tree;
    CVyFileListView m_list;
    std::wstring m_dir;
};

TEST_F(FileTree, ASecondBuildGivesTheTreeOfTheFirst)
{
    const std::vector<std::wstring> built = Contents();
    ASSERT_EQ(RootCount(), 1);
    ASSERT_EQ(built.size(), 1u);
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        ASSERT_EQ(m_tree.SelectFolder((m_dir + L"sub2\\deep").c_str()), 1);
        // Nothing is selected, read or shown on the way: the tree is simply built again.
        m_tree.m_nSelected = 0;
        m_tree.Build();
        EXPECT_EQ(m_tree.m_nSelected, 0);
        EXPECT_EQ(Str(m_list.GetPreFolder()), m_dir + L"sub2\\deep");
        EXPECT_EQ(RootCount(), 1);
        EXPECT_EQ(Contents(), built);
        EXPECT_EQ(m_tree.GetRoot(), m_tree.m_hDesktop);
        EXPECT_EQ(m_tree.GetSelection(), (HTREEITEM) nullptr);
        EXPECT_EQ(m_tree.m_hCurFolder, (HTREEITEM) nullptr);
    }
    // The rebuilt tree reads and shows folders as the first did.
    ASSERT_EQ(m_tree.SelectFolder((m_dir + L"sub2").c_str()), 1);
    EXPECT_EQ(Str(m_tree.GetFullFile(m_tree.GetSelection())), m_dir + L"sub2");
    EXPECT_EQ(Children(m_tree.GetSelection()), (std::vector<std::wstring>{L"deep"}));
    EXPECT_EQ(Str(m_list.GetPreFolder()), m_dir + L"sub2");
}

TEST_F(FileTree, DestroyingTheTreeReadsAndShowsNothingOnTheWay)
{
    ASSERT_EQ(m_tree.SelectFolder((m_dir + L"sub2\\deep").c_str()), 1);
    ::DestroyWindow(m_tree.m_hWnd);
    EXPECT_EQ(Str(m_list.GetPreFolder()), m_dir + L"sub2\\deep");
    EXPECT_EQ(m_tree.m_hDesktop, (HTREEITEM) nullptr);
}

TEST_F(FileTree, EveryBuildShowsTheSystemsSmallIconsAndNeverFreesThem)
{
    HIMAGELIST hSystem = SystemSmallIcons();
    ASSERT_NE(hSystem, (HIMAGELIST) nullptr);
    const int icons = ImageList_GetImageCount(hSystem);
    for (int build = 0; build < 3; ++build) {
        EXPECT_EQ(m_tree.SendMessageW(TVM_GETIMAGELIST, TVSIL_NORMAL, 0), reinterpret_cast<LRESULT>(hSystem));
        EXPECT_EQ(m_tree.m_il.m_hIL, hSystem);
        EXPECT_NE(m_tree.m_il.m_bSysIL, 0);
        m_tree.Build();
    }
    ::DestroyWindow(m_form.m_hWnd);
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(hSystem, &cx, &cy));
    EXPECT_GE(ImageList_GetImageCount(hSystem), icons);
    EXPECT_EQ(SystemSmallIcons(), hSystem);
}

}
