/*
 * Runs CVyMenu against real Win32 menus and reads the results back mostly through the raw API, so
 * the wrapper is not checked by itself alone. MenuTest gives each test a fresh popup menu and
 * destroys it afterwards; MenuWindowTest supplies a window for the cases that need an owner. The
 * popup tests block inside the menu's own message loop, so whatever ends that loop, a timer or
 * posted keys, has to be set up before TrackPopup is called. The language tests go through the
 * global g_Lang, which must be back in English for the tests that follow.
 */
#include "window/menu.h"

#include "support/vytest.h"
#include "system/lang.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

const UINT kCopy = VYID_COPY;
const UINT kFile = VYID_MENU_FILE;
const UINT kExit = VYID_EXIT;

std::wstring ItemText(HMENU hMenu, UINT pos)
{
    wchar_t text[128] = {};
    ::GetMenuStringW(hMenu, pos, text, 128, MF_BYPOSITION);
    return text;
}

bool IsChecked(HMENU hMenu, UINT id)
{
    // The id must be in the menu: for a missing one GetMenuState returns -1, whose bits are all
    // set and would read as checked.
    return (::GetMenuState(hMenu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

bool IsGrayed(HMENU hMenu, UINT id)
{
    return (::GetMenuState(hMenu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_menu.CreatePopup()); }
    void TearDown() override { m_menu.Destroy(); }

    // Items get the ids 100, 101 and so on, so AddPlain(3) makes 100 to 102 at positions 0 to 2.
    void AddPlain(int count)
    {
        for (int i = 0; i < count; ++i)
            m_menu.Append(100 + i, L"item", MF_STRING);
    }

    CVyMenu m_menu;
};

TEST_F(MenuTest, DeleteAllItemsEmptiesTheMenuAndDestroysSubmenus)
{
    // The rows share one menu, so each relies on the previous DeleteAllItems having left the
    // handle usable. The last row holds six items: "first", the submenu and four plain ones.
    struct Row { int plain; bool withSub; } rows[] = {{0, false}, {5, false}, {4, true}};
    for (const Row& r : rows) {
        CVyMenu sub;
        if (r.withSub) {
            m_menu.Append(100, L"first", MF_STRING);
            sub.CreatePopup();
            sub.Append(200, L"inner", MF_STRING);
            ASSERT_TRUE(m_menu.AppendSub(&sub, L"sub"));
        }
        AddPlain(r.plain);

        // The result is 1 even in the first row, where there is nothing to delete.
        EXPECT_EQ(1, m_menu.DeleteAllItems());
        EXPECT_EQ(0, m_menu.GetCount());
        EXPECT_TRUE(::IsMenu(m_menu.m_hMenu));
        if (r.withSub) {
            // The wrapper still holds the old handle value, but the menu behind it went with the
            // parent's item.
            EXPECT_FALSE(::IsMenu(sub.m_hMenu));
        }
    }
}

TEST_F(MenuTest, ItemsByTextIdUseTheCurrentLanguage)
{
    // A text id of 0 makes the command id select the text as well; the next item has a text id of
    // its own, so it shows "&File" while its command stays kExit.
    ASSERT_TRUE(m_menu.Append(kCopy, 0, MF_STRING));
    ASSERT_TRUE(m_menu.Append(kExit, kFile, MF_STRING));
    CVyMenu sub;
    sub.CreatePopup();
    ASSERT_TRUE(m_menu.AppendSub(&sub, kFile));

    EXPECT_EQ(std::wstring(g_Lang.Load(kCopy, "String")), ItemText(m_menu.m_hMenu, 0));
    EXPECT_EQ(L"Copy", ItemText(m_menu.m_hMenu, 0));
    EXPECT_EQ(L"&File", ItemText(m_menu.m_hMenu, 1));
    EXPECT_EQ(L"&File", ItemText(m_menu.m_hMenu, 2));
    EXPECT_EQ(kExit, m_menu.GetItemID(1));
    EXPECT_EQ(sub.m_hMenu, m_menu.GetSubMenu(2));
}

TEST_F(MenuTest, ItemsByTextIdFollowALanguageFile)
{
    const std::wstring file = vytest::SandboxDir() + L"de.lng";
    {
        // Binary mode keeps the written \r\n as it is, and the inner block closes the file before
        // g_Lang reads it.
        std::ofstream out(file.c_str(), std::ios::binary);
        out << "[String]\r\nCopy=Kopieren\r\n&File=&Datei\r\n";
    }
    g_Lang.SetLangFile(file.c_str());
    ASSERT_TRUE(g_Lang.SetLang(L"German"));

    m_menu.Append(kCopy, 0u, MF_STRING);
    CVyMenu sub;
    sub.CreatePopup();
    m_menu.AppendSub(&sub, kFile);
    m_menu.Append(kExit, 0u, MF_STRING);

    // The language is put back before the checks. The items keep the text they got when they were
    // appended, so the German words are still expected below.
    g_Lang.SetLang(L"English");
    g_Lang.SetLangFile(L"");

    EXPECT_EQ(L"Kopieren", ItemText(m_menu.m_hMenu, 0));
    EXPECT_EQ(L"&Datei", ItemText(m_menu.m_hMenu, 1));
    // The file has no entry for this text, so it stays English.
    EXPECT_EQ(L"E&xit", ItemText(m_menu.m_hMenu, 2));
}

TEST_F(MenuTest, NullTextMakesAnEmptyItem)
{
    EXPECT_TRUE(m_menu.Append(100, static_cast<const wchar_t*>(nullptr), MF_STRING));
    EXPECT_TRUE(m_menu.AppendSeparator());
    EXPECT_EQ(2, m_menu.GetCount());
    EXPECT_EQ(L"", ItemText(m_menu.m_hMenu, 0));
    EXPECT_TRUE(m_menu.Modify(100, MF_BYCOMMAND | MF_STRING, 101, nullptr));
    EXPECT_EQ(101u, m_menu.GetItemID(0));
    // A null submenu is refused with 0 and no item is expected from it.
    EXPECT_EQ(0, m_menu.AppendSub(nullptr, L"none"));
}

TEST_F(MenuTest, ItemStatesByCommand)
{
    AddPlain(3);
    m_menu.AppendSeparator();
    m_menu.GrayAllItems();
    for (UINT id = 100; id < 103; ++id)
        EXPECT_TRUE(IsGrayed(m_menu.m_hMenu, id)) << id;

    m_menu.EnableAllItems();
    for (UINT id = 100; id < 103; ++id)
        EXPECT_FALSE(IsGrayed(m_menu.m_hMenu, id)) << id;

    m_menu.DisableItem(101);
    // MF_DISABLED and MF_GRAYED are separate bits, so this state is tested directly and not
    // through IsGrayed.
    EXPECT_TRUE(::GetMenuState(m_menu.m_hMenu, 101, MF_BYCOMMAND) & MF_DISABLED);
    m_menu.GrayItem(102);
    EXPECT_TRUE(IsGrayed(m_menu.m_hMenu, 102));
    m_menu.EnableItem(102);
    EXPECT_FALSE(IsGrayed(m_menu.m_hMenu, 102));
}

TEST_F(MenuTest, CheckRadioItemTakesTheCheckedItemFirst)
{
    AddPlain(5);
    // The arguments are the checked item, then the first and last of the group, whereas the Win32
    // function takes the checked item last. Here 103 is checked within 101 to 104, and 100 lies
    // outside the group.
    ASSERT_TRUE(m_menu.CheckRadioItem(103, 101, 104, MF_BYCOMMAND));
    struct Row { UINT id; bool checked; } rows[] = {
        {100, false}, {101, false}, {102, false}, {103, true}, {104, false}};
    for (const Row& r : rows)
        EXPECT_EQ(r.checked, IsChecked(m_menu.m_hMenu, r.id)) << r.id;
}

TEST_F(MenuTest, DeleteItemRemovesOneItem)
{
    AddPlain(3);
    EXPECT_TRUE(m_menu.DeleteItem(101, MF_BYCOMMAND));
    EXPECT_EQ(2, m_menu.GetCount());
    // Positions close up after a deletion: 102 moves from position 2 to 1.
    EXPECT_EQ(102u, m_menu.GetItemID(1));
}

TEST_F(MenuTest, CopiesShareTheMenuAndDestroyClearsIt)
{
    {
        CVyMenu copy(m_menu);
        CVyMenu assigned;
        assigned = m_menu;
        EXPECT_EQ(m_menu.m_hMenu, copy.m_hMenu);
        EXPECT_EQ(m_menu.m_hMenu, assigned.m_hMenu);
    }
    // The copies have gone out of scope by now, and their destructors must not have destroyed the
    // shared menu.
    EXPECT_TRUE(::IsMenu(m_menu.m_hMenu));

    // Saved first, because Destroy sets m_hMenu to null.
    HMENU hMenu = m_menu.m_hMenu;
    EXPECT_TRUE(m_menu.Destroy());
    EXPECT_FALSE(::IsMenu(hMenu));
    EXPECT_EQ(nullptr, m_menu.m_hMenu);
    // A second Destroy does nothing and returns 0, which TearDown depends on after this test.
    EXPECT_EQ(0, m_menu.Destroy());

    CVyMenu adopted;
    HMENU hOther = ::CreatePopupMenu();
    EXPECT_EQ(hOther, (adopted = hOther));
    EXPECT_TRUE(adopted.Destroy());
}

class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hWnd = ::CreateWindowExW(0, L"STATIC", L"menu owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(m_hWnd);
    }
    // DestroyWindow also destroys a menu bar attached to the window, so the BindWnd test does not
    // destroy its bar itself.
    void TearDown() override { ::DestroyWindow(m_hWnd); }

    HWND m_hWnd;
};

TEST_F(MenuWindowTest, BindWndAttachesTheMenuBarToItsWindow)
{
    CVyMenu bar(m_hWnd);
    ASSERT_TRUE(bar.Create());
    bar.Append(kExit, 0u, MF_STRING);
    // Without an argument the bar goes to the window given to the constructor; the later call
    // names the window explicitly.
    ASSERT_TRUE(bar.BindWnd());
    EXPECT_EQ(bar.m_hMenu, ::GetMenu(m_hWnd));
    EXPECT_EQ(::GetModuleHandleW(nullptr), bar.GetInst());
    ASSERT_TRUE(bar.BindWnd(m_hWnd));
    EXPECT_EQ(bar.m_hMenu, ::GetMenu(m_hWnd));
}

// Ends the menu loop of TrackPopupMenu from inside it.
void CALLBACK EndMenuBus(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

TEST_F(MenuWindowTest, TrackPopupReturnsZeroWhenDismissed)
{
    CVyMenu popup;
    popup.SethWnd(m_hWnd);
    popup.CreatePopup();
    popup.Append(100, L"one", MF_STRING);
    // TrackPopup does not return while the menu is open, so the timer is started first and its
    // callback closes the menu from within the loop after about 50 ms.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, EndMenuBus);
    POINT pt = {20, 20};
    // With TPM_RETURNCMD the result is the chosen command id, and 0 means nothing was chosen.
    EXPECT_EQ(0, popup.TrackPopup(pt, TPM_RETURNCMD | TPM_RIGHTBUTTON));
    ::KillTimer(nullptr, timer);
    popup.Destroy();
}

TEST_F(MenuWindowTest, TrackPopupReturnsTheChosenCommand)
{
    CVyMenu popup;
    popup.SethWnd(m_hWnd);
    popup.CreatePopup();
    popup.Append(100, L"one", MF_STRING);
    popup.Append(101, L"two", MF_STRING);
    // The menu loop reads the keys from the queue: down twice selects "two", Return chooses it.
    const WPARAM keys[] = {VK_DOWN, VK_DOWN, VK_RETURN};
    // The keys are posted before the menu opens and wait in the thread's queue. The first down
    // selects "one" (100), the second "two" (101).
    for (WPARAM key : keys) {
        ::PostMessageW(m_hWnd, WM_KEYDOWN, key, 1);
        ::PostMessageW(m_hWnd, WM_KEYUP, key, 0xC0000001);
    }
    // A fallback only: if the keys do not end the menu, it closes after 10 seconds and the test
    // fails instead of hanging.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10000, EndMenuBus);
    POINT pt = {20, 20};
    EXPECT_EQ(101, popup.TrackPopup(pt, TPM_RETURNCMD | TPM_RIGHTBUTTON));
    ::KillTimer(nullptr, timer);
    popup.Destroy();
}

}
