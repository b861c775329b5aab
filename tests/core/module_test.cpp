/*
 * Checks the module registry along with small helpers: the rectangle class, byte reversal, message
 * boxes and the opening of web addresses. The registry is one static list with a cursor, shared by
 * the tests: GoHead or GoTail places the cursor, GetCurrentInst reads the record there and
 * GetNextInst steps on. A test that adds records takes them off the tail again, because the first
 * test expects the library to be the only one. Message box tests read their results from a catcher
 * object that records the text, caption, style and owner of each box.
 */
#include "vyclass.h"
#include "support/vytest.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <string>

TEST(ModuleRegistry, LibraryIsFirstRecordWithItsAccelerators)
{
    CVyModuleMan::m_MB.GoHead();
    HMODULE hLib = ::GetModuleHandleW(L"vyclass.dll");
    ASSERT_NE(nullptr, hLib);
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(hLib), g_ModuleMan.GetCurrentInst());
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(hLib), g_vyClass.hInst);
    EXPECT_NE(nullptr, g_vyClass.hAccel);
    // Stepping past the last record gives null but leaves the cursor in place, so the current
    // instance is still the library afterwards.
    EXPECT_EQ(nullptr, g_ModuleMan.GetNextInst());
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(hLib), g_ModuleMan.GetCurrentInst());
}

TEST(ModuleRegistry, AcceleratorTableHasTheSevenEntries)
{
    // One slot more than expected, so a table that had grown to eight entries would return 8 and
    // fail the count instead of being cut to seven.
    ACCEL entries[8] = {};
    ASSERT_EQ(7, ::CopyAcceleratorTableW(g_vyClass.hAccel, entries, 8));
    struct Expected { WORD key; BYTE mods; WORD cmd; };
    const Expected rows[] = {
        {'A', FVIRTKEY | FCONTROL, VYID_SELECT_ALL}, {'C', FVIRTKEY | FCONTROL, VYID_COPY},
        {'X', FVIRTKEY | FCONTROL, VYID_CUT},        {'V', FVIRTKEY | FCONTROL, VYID_PASTE},
        {VK_DELETE, FVIRTKEY, VYID_DELETE},          {VK_DELETE, FVIRTKEY | FSHIFT, VYID_DELETE},
        {VK_F5, FVIRTKEY, VYID_REFRESH},
    };
    for (const Expected& row : rows) {
        bool found = false;
        // The mask drops the top bit of fVirt before the modifiers are compared. The order of the
        // entries does not matter, as each expected row is searched for in the whole array.
        for (const ACCEL& a : entries)
            found |= a.key == row.key && (a.fVirt & ~0x80) == row.mods && a.cmd == row.cmd;
        EXPECT_TRUE(found) << "key " << row.key << " cmd " << row.cmd;
    }
}

TEST(ModuleRegistry, RegisteringTwiceKeepsOneRecordAndOrder)
{
    static MODULE_BAG host(::GetModuleHandleW(nullptr), nullptr);
    // This handle names no real module; here it is only stored and compared, to tell the second
    // record from the first.
    static MODULE_BAG other(reinterpret_cast<HINSTANCE>(0x12340000), nullptr);
    int before = CVyModuleMan::m_MB.Count();
    EXPECT_NE(0, g_ModuleMan.Add(&host));
    EXPECT_NE(0, g_ModuleMan.Add(&other));
    EXPECT_NE(0, g_ModuleMan.Add(&host));
    // Three calls add two records: the repeated host succeeds but neither adds a record nor moves
    // the first one, as the walk below shows.
    EXPECT_EQ(before + 2, CVyModuleMan::m_MB.Count());

    CVyModuleMan::m_MB.GoHead();
    EXPECT_EQ(g_vyClass.hInst, g_ModuleMan.GetCurrentInst());
    EXPECT_EQ(host.hInst, g_ModuleMan.GetNextInst());
    EXPECT_EQ(other.hInst, g_ModuleMan.GetNextInst());
    EXPECT_EQ(nullptr, g_ModuleMan.GetNextInst());

    // Leave the registry as other tests expect it: the library alone.
    CVyModuleMan::m_MB.GoTail();
    // Taking the tail twice removes other first and then host, the reverse of the order they were
    // added.
    CVyModuleMan::m_MB.Remove();
    CVyModuleMan::m_MB.GoTail();
    CVyModuleMan::m_MB.Remove();
    EXPECT_EQ(before, CVyModuleMan::m_MB.Count());
}

TEST(ModuleObjects, WinDllStoresInstanceAndCopies)
{
    CVyWinDll dll;
    dll.InitInst(reinterpret_cast<HINSTANCE>(0x400000));
    dll.Init();
    CVyWinDll copy(dll);
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(0x400000), copy.m_hInst);
    CVyModuleMan a, b;
    EXPECT_EQ(&a, &(a = b));
}

// The right and bottom edges belong to the rectangle: 19 - 10 + 1 gives a width of 10, and 29 - 20
// + 1 a height of 10.
TEST(Rect, WidthAndHeightCountBothEdges)
{
    CVyRect rc(10, 20, 19, 29);
    EXPECT_EQ(10, rc.Width());
    EXPECT_EQ(10, rc.Height());
    RECT* p = rc;
    EXPECT_EQ(static_cast<void*>(&rc), static_cast<void*>(p));
    // With no members beyond those of RECT, the object can be used wherever the system expects
    // one.
    EXPECT_EQ(sizeof(RECT), sizeof(CVyRect));
}

TEST(ChangeEndian, ReversesInPlace)
{
    // A length of 1, 0 or -3 must leave the bytes alone; with 3, the middle byte stays and the
    // outer two swap.
    struct Row { std::string in; int n; std::string out; };
    const Row rows[] = {
        {"\x01\x02\x03\x04", 4, "\x04\x03\x02\x01"},
        {"\x01\x02\x03", 3, "\x03\x02\x01"},
        {"\x01\x02", 1, "\x01\x02"},
        {"\x01\x02", 0, "\x01\x02"},
        {"\x01\x02", -3, "\x01\x02"},
    };
    for (const Row& row : rows) {
        std::string s = row.in;
        vy_ChangeEndian(reinterpret_cast<unsigned char*>(&s[0]), row.n);
        EXPECT_EQ(row.out, s) << "length " << row.n;
    }
    // A null pointer must be tolerated even with a positive length.
    vy_ChangeEndian(nullptr, 4);
}

TEST(MsgBox, ShowsFormattedTextWithDefaultCaption)
{
    vytest::MsgBoxCatcher boxes;
    vy_msgbox(L"%d apples", 3);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ(L"3 apples", boxes.Last().text);
    EXPECT_EQ(nullptr, boxes.Last().hOwner);
    EXPECT_EQ(static_cast<UINT>(MB_OK), boxes.Last().style);
    EXPECT_FALSE(boxes.Last().caption.empty());

    vy_msgboxA("%s and %d", "pears", 7);
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ(L"pears and 7", boxes.Last().text);
}

TEST(MsgBox, LongTextIsCutAtTheBuffer)
{
    vytest::MsgBoxCatcher boxes;
    std::wstring big(5000, L'w');
    // The two arguments would make 10000 characters; the lower bound of 100 further down shows
    // that the text is cut and not dropped.
    vy_msgbox(L"%s%s", big.c_str(), big.c_str());
    std::string bigA(5000, 'n');
    vy_msgboxA("%s%s", bigA.c_str(), bigA.c_str());
    // A null format still shows a box, with empty text, which is why three are counted.
    vy_msgbox(nullptr);
    ASSERT_EQ(3u, boxes.Count());
    EXPECT_GT(boxes.All()[0].text.size(), 100u);
    EXPECT_LE(boxes.All()[0].text.size(), 1023u);
    EXPECT_LE(boxes.All()[1].text.size(), 1023u);
    EXPECT_EQ(L"", boxes.All()[2].text);
}

TEST(OpenWebPage, RefusesAnythingButWebAndMailAddresses)
{
    // A web scheme alone is not enough: the list includes http and https addresses that contain a
    // quote and a space, or a line break.
    const wchar_t* refused[] = {
        nullptr, L"", L"C:\\windows\\notepad.exe", L"notepad", L"file:///C:/windows/notepad.exe",
        L"\\\\server\\share\\x.exe", L"http://example.invalid/\" C:\\windows\\notepad.exe",
        L"ftp://example.invalid/", L"javascript:alert(1)", L"https://a\r\nb",
    };
    for (const wchar_t* address : refused) {
        INT_PTR result = reinterpret_cast<INT_PTR>(vy_OpenWebPage(address));
        // By the ShellExecute convention a result above 32 means success, so 32 or less counts as
        // refused.
        EXPECT_LE(result, 32) << (address ? std::string(address, address + wcslen(address)) : "null");
    }
}

// Lookups walk the registry themselves: a host's walk keeps its place across them.
TEST(ModuleRegistry, ResourceLookupsLeaveTheRegistrysCursorWhereTheHostPutIt)
{
    static MODULE_BAG host(::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(0, g_ModuleMan.Add(&host));
    // A walk that finds nothing ends on the last record: the host's cursor stands on the first.
    LINKLIST_NODE* pHostNode = CVyModuleMan::m_MB.GoHead();
    ASSERT_NE(CVyModuleMan::m_MB.m_pTail, pHostNode);
    const UINT kMissingId = 54321;

    CVyString text;
    text.Load(kMissingId);
    EXPECT_EQ(pHostNode, CVyModuleMan::m_MB.m_pCursor) << "string lookup";
    CVyWnd wnd;
    EXPECT_EQ(nullptr, wnd.LoadIconW(kMissingId, 0, 0, 0));
    EXPECT_EQ(pHostNode, CVyModuleMan::m_MB.m_pCursor) << "icon lookup";
    // The cast selects the numeric overload over the one taking a cursor name; 54321 fits in 16
    // bits, so nothing is lost.
    EXPECT_EQ(nullptr, wnd.SetCursor(static_cast<unsigned short>(kMissingId)));
    EXPECT_EQ(pHostNode, CVyModuleMan::m_MB.m_pCursor) << "cursor lookup";
    CVyImageList images;
    images.Create(nullptr, 16);
    EXPECT_EQ(-1, images.AddIcon(kMissingId));
    EXPECT_EQ(pHostNode, CVyModuleMan::m_MB.m_pCursor) << "image list lookup";
    images.DestroyIL();

    CVyModuleMan::m_MB.GoTail();
    CVyModuleMan::m_MB.Remove();
}
