/*
 * Exercises CVyPidl in two groups. The plain tests use hand-built item lists whose contents mean
 * nothing to the shell, so they cover measuring, splitting, joining, comparing and ownership; the
 * PidlShell tests make real files in a sandbox folder and check paths, attributes, icons and
 * launching with the shell's help. Lists that the object creates are separate blocks the test has
 * to free, by Delete in the plain tests and through Keep in the fixture. GetLastItem and GetNext
 * instead return pointers into the list they were given, so their results are not freed and last
 * no longer than that list.
 */
#include "shell/pidl.h"

#include "support/vytest.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>

namespace {

// A list of items of the given byte counts, each filled with its own index byte.
ITEMIDLIST* MakeList(CVyPidl& idl, std::initializer_list<int> counts, BYTE fill = 0)
{
    int length = 0;
    for (int cb : counts)
        length += cb;
    // The closing zero count is not written below: the list ends properly because Create(length)
    // leaves room for it after the items, already zeroed.
    BYTE* p = reinterpret_cast<BYTE*>(idl.Create(length));
    int at = 0;
    BYTE index = fill;
    for (int cb : counts) {
        // The whole item is filled first and its first two bytes are then overwritten by the
        // count, low byte first, so a count must be at least 2. With counts {8, 4} and fill 5 the
        // items carry bytes 6 and 7, and the first begins 08 00 06.
        memset(p + at, ++index, cb);
        p[at] = static_cast<BYTE>(cb);
        p[at + 1] = static_cast<BYTE>(cb >> 8);
        at += cb;
    }
    return reinterpret_cast<ITEMIDLIST*>(p);
}

BYTE* Bytes(ITEMIDLIST* list)
{
    return reinterpret_cast<BYTE*>(list);
}

std::wstring Str(const CVyString& s)
{
    return static_cast<const wchar_t*>(s);
}

// Absolute lists of files made in the test's sandbox, freed with the fixture.
class PidlShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = vytest::SandboxDir();
        ASSERT_EQ(::SHGetDesktopFolder(&m_desktop), S_OK);
    }
    void TearDown() override
    {
        // Tests keep results before checking them, so m_lists can hold nulls; Delete accepts
        // those.
        for (ITEMIDLIST* list : m_lists)
            m_idl.Delete(list);
        // TearDown also runs when the assertion in SetUp failed, and then there may be no desktop
        // folder to release.
        if (m_desktop)
            m_desktop->Release();
    }
    ITEMIDLIST* Keep(ITEMIDLIST* list)
    {
        m_lists.push_back(list);
        return list;
    }
    ITEMIDLIST* FileList(const wchar_t* name, const char* bytes = "x")
    {
        // The file has to exist before its path is parsed, because GetIDL gives null for a missing
        // one. m_dir already ends in a backslash.
        vytest::WriteAll(m_dir + name, bytes);
        return Keep(m_idl.GetIDL((m_dir + name).c_str(), nullptr));
    }
    IShellFolder* Folder(ITEMIDLIST* absolute)
    {
        IShellFolder* folder = nullptr;
        // The result code is dropped: on failure the caller sees a null folder and asserts on it.
        // On success the caller owns the reference and has to release it.
        m_desktop->BindToObject(absolute, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
        return folder;
    }

    CVyPidl m_idl;
    std::wstring m_dir;
    IShellFolder* m_desktop = nullptr;
    std::vector<ITEMIDLIST*> m_lists;
};

}

TEST(VyPidl, TwoItemListMeasuresAndSplits)
{
    CVyPidl idl;
    ITEMIDLIST* list = MakeList(idl, {20, 14});
    // The length is the items alone, 20 + 14 = 34; the size adds the two-byte terminator, 36.
    EXPECT_EQ(idl.GetLength(list), 34);
    EXPECT_EQ(idl.GetSize(list), 36);
    EXPECT_EQ(idl.GetCount(list), 2u);
    EXPECT_EQ(Bytes(idl.GetLastItem(list)), Bytes(list) + 20);
    EXPECT_EQ(Bytes(idl.GetNext(list)), Bytes(list) + 20);
    // Stepping past the last item yields null, not a pointer to the terminator, so a loop can stop
    // on null.
    EXPECT_EQ(idl.GetNext(idl.GetLastItem(list)), nullptr);

    // Dropping the last item of two and copying just the first item must give the same list: 20
    // bytes plus the terminator, 22.
    ITEMIDLIST* parent = idl.GetPreItems(list);
    ITEMIDLIST* first = idl.CopyItemID(list);
    EXPECT_EQ(idl.GetSize(parent), 22);
    EXPECT_EQ(idl.Compare(parent, first), 0);
    EXPECT_EQ(idl.GetCount(first), 1u);
    idl.Delete(first);
    idl.Delete(parent);
    idl.Delete(list);
}

TEST(VyPidl, NullAndEmptyListsHaveDefinedResults)
{
    CVyPidl idl;
    // An empty list is a real block holding just the terminator, so its size is 2 while that of
    // null is 0.
    ITEMIDLIST* empty = idl.Create(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(idl.Create(-1), nullptr);
    EXPECT_EQ(idl.GetCount(nullptr), 0u);
    EXPECT_EQ(idl.GetLength(nullptr), 0);
    EXPECT_EQ(idl.GetSize(nullptr), 0);
    EXPECT_EQ(idl.GetSize(empty), 2);
    EXPECT_EQ(idl.GetLastItem(nullptr), nullptr);
    EXPECT_EQ(idl.GetLastItem(empty), nullptr);
    EXPECT_EQ(idl.GetPreItems(nullptr), nullptr);
    EXPECT_EQ(idl.GetPreItems(empty), nullptr);
    EXPECT_EQ(idl.GetNext(nullptr), nullptr);
    EXPECT_EQ(idl.GetNext(empty), nullptr);
    EXPECT_EQ(idl.Copy(nullptr), nullptr);
    EXPECT_EQ(idl.CopyItemID(nullptr), nullptr);
    // Both have length 0, so Compare does not tell null from an empty list.
    EXPECT_EQ(idl.Compare(nullptr, empty), 0);
    EXPECT_EQ(idl.GetText(nullptr), L"");
    idl.Delete(nullptr);
    idl.Delete(empty);
}

TEST(VyPidl, ConcatAndAppendJoinCopies)
{
    CVyPidl idl;
    ITEMIDLIST* a = MakeList(idl, {6});
    ITEMIDLIST* b = MakeList(idl, {8, 4}, 5);
    EXPECT_EQ(idl.Concat(nullptr, nullptr), nullptr);

    // With one side null the result is still a new block, so it is freed separately from a.
    ITEMIDLIST* onlyA = idl.Concat(a, nullptr);
    ITEMIDLIST* copyA = idl.Copy(a);
    EXPECT_NE(onlyA, a);
    EXPECT_EQ(idl.Compare(onlyA, copyA), 0);

    ITEMIDLIST* ab = idl.Concat(a, b);
    EXPECT_EQ(idl.GetCount(ab), 3u);
    EXPECT_EQ(idl.GetLength(ab), 18);
    // The items of b start at offset 6, right where a's terminator stood; 12 is 8 + 4, the items
    // of b without their own terminator.
    EXPECT_EQ(memcmp(Bytes(ab) + 6, b, 12), 0);

    EXPECT_EQ(idl.Append(nullptr), nullptr);
    EXPECT_EQ(idl.m_pidl, nullptr);
    // Append returns a copy of the joined list besides the one it keeps in m_pidl. Freeing the
    // copy leaves the object's list in place for the next Append.
    idl.Delete(idl.Append(a));
    ITEMIDLIST* appended = idl.Append(b);
    EXPECT_NE(appended, idl.m_pidl);
    EXPECT_EQ(idl.Compare(appended, ab), 0);
    EXPECT_EQ(idl.Compare(idl.m_pidl, ab), 0);
    // The braces copy the pointers before the loop starts, so Delete clearing m_pidl does not
    // disturb the walk.
    for (ITEMIDLIST* list : {a, b, onlyA, copyA, ab, appended, idl.m_pidl})
        idl.Delete(list);
}

namespace {

// The object's list is a live block of the shell allocator holding exactly the expected items.
void ExpectOwnList(CVyPidl& idl, ITEMIDLIST* expected)
{
    // A failed ASSERT leaves this helper but not the test that called it; the caller's later steps
    // still run.
    ASSERT_NE(idl.m_pidl, nullptr);
    EXPECT_EQ(idl.m_pMalloc->DidAlloc(idl.m_pidl), 1);
    EXPECT_EQ(idl.Compare(idl.m_pidl, expected), 0);
}

}

TEST(VyPidl, CopiedObjectAppendsToAListOfItsOwn)
{
    CVyPidl idl;
    ITEMIDLIST* x = MakeList(idl, {6});
    ITEMIDLIST* y = MakeList(idl, {4}, 3);
    ITEMIDLIST* xy = idl.Concat(x, y);
    CVyPidl a;
    a.Delete(a.Append(x));
    CVyPidl b(a);
    EXPECT_NE(b.m_pidl, a.m_pidl);
    // Growing the copy first and the source afterwards shows that neither reaches the other's
    // list: with a shared block, a would no longer compare equal to x here.
    b.Delete(b.Append(y));
    ExpectOwnList(a, x);
    ExpectOwnList(b, xy);
    a.Delete(a.Append(y));
    ExpectOwnList(a, xy);
    for (ITEMIDLIST* list : {x, y, xy, a.m_pidl, b.m_pidl})
        idl.Delete(list);
}

TEST(VyPidl, AssignedObjectAppendsToAListOfItsOwn)
{
    CVyPidl idl;
    ITEMIDLIST* x = MakeList(idl, {6});
    ITEMIDLIST* y = MakeList(idl, {4}, 3);
    ITEMIDLIST* xy = idl.Concat(x, y);
    CVyPidl a;
    a.Delete(a.Append(x));
    CVyPidl b;
    b.Delete(b.Append(y));
    // b already holds a list, so this covers replacing one and not just filling an empty object.
    b = a;
    EXPECT_NE(b.m_pidl, a.m_pidl);
    b.Delete(b.Append(y));
    ExpectOwnList(a, x);
    ExpectOwnList(b, xy);
    // Self-assignment must keep the list; freeing the old one before copying would leave nothing
    // valid to copy from.
    b = b;
    ExpectOwnList(b, xy);
    CVyPidl empty;
    b = empty;
    EXPECT_EQ(b.m_pidl, nullptr);
    // b is absent from this loop because assigning the empty object has left its m_pidl null.
    for (ITEMIDLIST* list : {x, y, xy, a.m_pidl})
        idl.Delete(list);
}

TEST(VyPidl, ListReturnedByAppendIsTheCallersToFree)
{
    CVyPidl idl;
    ITEMIDLIST* x = MakeList(idl, {6});
    ITEMIDLIST* y = MakeList(idl, {4}, 3);
    ITEMIDLIST* xy = idl.Concat(x, y);
    CVyPidl p;
    ITEMIDLIST* returned = p.Append(x);
    EXPECT_NE(returned, p.m_pidl);
    p.Delete(returned);
    ExpectOwnList(p, x);
    // What comes back is the whole joined list, x followed by y, not just the part added.
    returned = p.Append(y);
    ExpectOwnList(p, xy);
    EXPECT_EQ(p.Compare(returned, xy), 0);
    p.Delete(returned);
    // Freeing the object's own list clears it: the next Append starts a new one.
    p.Delete(p.m_pidl);
    EXPECT_EQ(p.m_pidl, nullptr);
    p.Delete(p.Append(y));
    ExpectOwnList(p, y);
    for (ITEMIDLIST* list : {x, y, xy, p.m_pidl})
        idl.Delete(list);
}

TEST(VyPidl, CompareOrdersByLengthThenUnsignedBytes)
{
    CVyPidl idl;
    ITEMIDLIST* ten = MakeList(idl, {10});
    ITEMIDLIST* eight = MakeList(idl, {4, 4});
    // MakeList adds one to the fill, so the payload bytes are 0x7F here and 0x80 in the next list.
    // As signed chars 0x80 would be -128 and sort below 127; the expected order holds only for
    // unsigned bytes.
    ITEMIDLIST* low = MakeList(idl, {4}, 0x7E);
    ITEMIDLIST* high = MakeList(idl, {4}, 0x7F);
    struct Case {
        ITEMIDLIST* a;
        ITEMIDLIST* b;
        int expected;
    } cases[] = {
        {ten, eight, 1}, {eight, ten, -1}, {ten, ten, 0}, {high, low, 1}, {low, high, -1}, {nullptr, ten, -1},
    };
    // The results are compared exactly, so Compare has to return -1, 0 or 1 and not just a value
    // of the right sign. Null counts as length 0 and sorts before the ten-byte list.
    for (const Case& c : cases)
        EXPECT_EQ(idl.Compare(c.a, c.b), c.expected);
    for (ITEMIDLIST* list : {ten, eight, low, high})
        idl.Delete(list);
}

TEST_F(PidlShell, PathParsesToAListThatNamesIt)
{
    ITEMIDLIST* file = FileList(L"note.txt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Str(m_idl.GetText(file)), m_dir + L"note.txt");

    ITEMIDLIST* parent = Keep(m_idl.GetPreItems(file));
    // This points into file, so it is not passed to Keep: freeing it would hand the allocator an
    // address inside a block.
    ITEMIDLIST* item = m_idl.GetLastItem(file);
    EXPECT_EQ(Str(m_idl.GetFullFile(parent, item)), m_dir + L"note.txt");
    // With no item the folder's own path comes back without a trailing backslash, which is added
    // to match m_dir.
    EXPECT_EQ(Str(m_idl.GetFullFile(parent, nullptr)) + L"\\", m_dir);

    IShellFolder* folder = Folder(parent);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(Str(m_idl.GetFullFile(folder, item)), m_dir + L"note.txt");
    EXPECT_EQ(Str(m_idl.GetFriendlyName(folder, item, SHGDN_FORPARSING)), m_dir + L"note.txt");
    EXPECT_EQ(Str(m_idl.GetFriendlyName(folder, item, SHGDN_INFOLDER | SHGDN_FORPARSING)), L"note.txt");
    EXPECT_EQ(Str(m_idl.GetFriendlyName(folder, nullptr, SHGDN_NORMAL)), L"");
    EXPECT_EQ(Str(m_idl.GetFriendlyName(nullptr, item, SHGDN_NORMAL)), L"");

    // Given a folder, GetIDL parses the name relative to it, so the result is a single item, byte
    // for byte the last item of the absolute list.
    ITEMIDLIST* relative = Keep(m_idl.GetIDL(L"note.txt", folder));
    EXPECT_EQ(m_idl.GetCount(relative), 1u);
    EXPECT_EQ(m_idl.Compare(relative, item), 0);
    folder->Release();
}

TEST_F(PidlShell, UnparsablePathsGiveNull)
{
    // 300 letters after the folder's path go beyond MAX_PATH, which is 260.
    std::wstring tooLong = m_dir + std::wstring(300, L'a');
    EXPECT_EQ(m_idl.GetIDL(tooLong.c_str(), nullptr), nullptr);
    EXPECT_EQ(m_idl.GetIDL((m_dir + L"missing.txt").c_str(), nullptr), nullptr);
    EXPECT_EQ(m_idl.GetIDL(nullptr, nullptr), nullptr);
}

TEST_F(PidlShell, SpecialFoldersAreAbsoluteLists)
{
    ITEMIDLIST* desktop = Keep(m_idl.GetSpecialFolder(nullptr, CSIDL_DESKTOP));
    ASSERT_NE(desktop, nullptr);
    // The desktop is the root of the shell's namespace, so its absolute list has no items yet is
    // not null.
    EXPECT_EQ(m_idl.GetCount(desktop), 0u);
    ITEMIDLIST* documents = Keep(m_idl.GetSpecialFolder(nullptr, CSIDL_PERSONAL));
    ASSERT_NE(documents, nullptr);
    CVyString path = m_idl.GetText(documents);
    EXPECT_FALSE(path.IsEmpty());
    EXPECT_NE(::GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
    // The drives folder is virtual and has no file system path, hence the empty text.
    ITEMIDLIST* drives = Keep(m_idl.GetSpecialFolder(nullptr, CSIDL_DRIVES));
    EXPECT_EQ(m_idl.GetText(drives), L"");
}

TEST_F(PidlShell, FolderComparesItsItemsAndReportsAttributes)
{
    ITEMIDLIST* a = FileList(L"a.txt");
    ITEMIDLIST* b = FileList(L"b.txt");
    ::CreateDirectoryW((m_dir + L"sub").c_str(), nullptr);
    ITEMIDLIST* sub = Keep(m_idl.GetIDL((m_dir + L"sub").c_str(), nullptr));
    ITEMIDLIST* parent = Keep(m_idl.GetPreItems(a));
    IShellFolder* folder = Folder(parent);
    ASSERT_NE(folder, nullptr);
    // CompareIDs and GetAttributes work on items relative to the folder, so the last items are
    // passed, not the absolute lists.
    ITEMIDLIST* itemA = m_idl.GetLastItem(a);
    ITEMIDLIST* itemB = m_idl.GetLastItem(b);
    ITEMIDLIST* itemSub = m_idl.GetLastItem(sub);

    // Starts at 1 so that the 0 expected below must have been written by the call.
    int failed = 1;
    EXPECT_LT(CVyPidl::CompareIDs(folder, itemA, itemB, &failed), 0);
    EXPECT_EQ(failed, 0);
    EXPECT_GT(CVyPidl::CompareIDs(folder, itemB, itemA), 0);
    EXPECT_EQ(CVyPidl::CompareIDs(folder, itemA, itemA), 0);
    // A failed comparison returns 0, the same as equal items; the flag is the one way to tell them
    // apart.
    EXPECT_EQ(CVyPidl::CompareIDs(nullptr, itemA, itemA, &failed), 0);
    EXPECT_EQ(failed, 1);

    const DWORD kMask = SFGAO_FOLDER | SFGAO_FILESYSTEM;
    // Exact equality means that no bits outside the mask may come back: the folder has both, the
    // plain file just SFGAO_FILESYSTEM.
    EXPECT_EQ(CVyPidl::GetAttributes(folder, itemSub, kMask), kMask);
    EXPECT_EQ(CVyPidl::GetAttributes(folder, itemA, kMask), (DWORD)SFGAO_FILESYSTEM);
    EXPECT_EQ(CVyPidl::GetAttributes(nullptr, itemA, kMask), 0u);
    folder->Release();
}

TEST_F(PidlShell, TypeNameAndIconComeFromTheShell)
{
    ITEMIDLIST* file = FileList(L"t.txt");
    ITEMIDLIST* parent = Keep(m_idl.GetPreItems(file));
    ITEMIDLIST* item = m_idl.GetLastItem(file);
    wchar_t type[80] = L"junk";
    EXPECT_EQ(m_idl.GetTypeName(parent, item, type), 1);
    // The expected name is asked of the shell, since it varies with the system's language and
    // registered file types; the icon index below is likewise not fixed.
    SHFILEINFOW info = {};
    ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(file), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_TYPENAME);
    EXPECT_STREQ(type, info.szTypeName);
    EXPECT_EQ(m_idl.GetTypeName(parent, item, nullptr), 0);

    const UINT kFlags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
    ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(file), 0, &info, sizeof(info), SHGFI_PIDL | kFlags);
    EXPECT_EQ(m_idl.GetIcon(parent, item, SHGFI_PIDL | kFlags), (UINT)info.iIcon);
    // Without SHGFI_PIDL the list is still passed as a list.
    EXPECT_EQ(m_idl.GetIcon(parent, item, kFlags), (UINT)info.iIcon);
}

TEST_F(PidlShell, ExecuteReportsWhetherTheShellOpenedTheItem)
{
    std::wstring marker = m_dir + L"ran.txt";
    // Each wide character is cut to a char, which keeps the path intact only while it is plain
    // ASCII. The quotes let it contain spaces.
    std::string script = "@echo ran> \"" + std::string(marker.begin(), marker.end()) + "\"\r\n";
    ITEMIDLIST* batch = FileList(L"run.bat", script.c_str());
    ITEMIDLIST* parent = Keep(m_idl.GetPreItems(batch));
    EXPECT_EQ(m_idl.Executeidl(nullptr, parent, m_idl.GetLastItem(batch), ::GetModuleHandleW(nullptr)), 1);
    // The batch file runs in another process and may finish after Executeidl returns, so its
    // marker file is awaited for up to ten seconds.
    EXPECT_TRUE(vytest::PumpUntil([&] { return ::GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES; },
                                  10000));

    // The list is made while the file exists, since a missing path would not parse; deleting the
    // file then leaves a well-formed list that names nothing.
    ITEMIDLIST* gone = FileList(L"gone.bat", "@exit\r\n");
    ::DeleteFileW((m_dir + L"gone.bat").c_str());
    // Set up before the call, so that a message box about the missing file does not hold up the
    // test.
    vytest::MsgBoxCatcher boxes;
    EXPECT_EQ(m_idl.Executeidl(nullptr, parent, m_idl.GetLastItem(gone), ::GetModuleHandleW(nullptr)), 0);
}
