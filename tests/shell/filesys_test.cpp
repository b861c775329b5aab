/*
 * Tests CVyFileSys and its vy_ free functions against real files, mostly in a sandbox folder.
 * Plain path functions are checked from tables. Copies and moves are judged by comparing whole
 * folder trees before and after, together with the result, the last error and the questions asked.
 * Message boxes and shell dialogs are answered by helper objects that live as long as their scope,
 * while the folder dialog is driven by a timer that fires inside its modal loop. Change
 * notifications reach a hidden window, so those tests must pump messages before they look.
 */
#include "shell/filesys.h"

#include "shell/pidl.h"
#include "system/lang.h"
#include "support/vytest.h"
#include "shell/shelltest.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using vytest::ShellDialogAnswerer;

std::wstring Str(const CVyString& s)
{
    return static_cast<const wchar_t*>(s);
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsDir(const std::wstring& path)
{
    DWORD a = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit among them, so a missing path
    // would pass for a folder without the first test.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Names separated by one terminator and closed by a second, as the shell's operations read them.
std::wstring List(std::initializer_list<std::wstring> names)
{
    // List({a, b}) gives a\0b\0\0. An empty name among them would end the list early for whoever
    // reads it.
    std::wstring list;
    for (const std::wstring& name : names)
        list += name + L'\0';
    return list + L'\0';
}


// Base of the tests that touch the disk. File and Dir take names relative to m_dir, which already
// ends in a backslash, and return the full path.
class FileSysSandbox : public ::testing::Test {
protected:
    void SetUp() override { m_dir = vytest::SandboxDir(); }
    std::wstring File(const wchar_t* name, const char* bytes = "data")
    {
        vytest::WriteAll(m_dir + name, bytes);
        return m_dir + name;
    }
    std::wstring Dir(const wchar_t* name)
    {
        ::CreateDirectoryW((m_dir + name).c_str(), nullptr);
        return m_dir + name;
    }

    CVyFileSys m_fs;
    std::wstring m_dir;
};

}

TEST(VyFileSysPath, PartsOfPaths)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* file;
        const wchar_t* name;
        const wchar_t* ext;
        const wchar_t* top;
        const wchar_t* disk;
    } cases[] = {
        {L"C:\\dir\\file.txt", L"C:\\dir\\", L"file.txt", L"file", L"txt", L"C:", L"C:\\"},
        {L"C:\\a.b\\file", L"C:\\a.b\\", L"file", L"file", L"", L"C:", L"C:\\"},
        {L"C:\\dir\\", L"C:\\dir\\", L"dir", L"dir", L"", L"C:", L"C:\\"},
        {L"a\\b\\c.tar.gz", L"a\\b\\", L"c.tar.gz", L"c.tar", L"gz", L"a", L""},
        {L"plain", L"", L"plain", L"plain", L"", L"plain", L""},
        {L"x\\C:y", L"x\\", L"C:y", L"C:y", L"", L"x", L""},
        {L"d:", L"", L"d:", L"d:", L"", L"d:", L"d:\\"},
        {L"", L"", L"", L"", L"", L"", L""},
        {nullptr, L"", L"", L"", L"", L"", L""},
    };
    CVyFileSys fs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : L"(null)");
        EXPECT_EQ(Str(fs.GetFolder(c.path)), c.folder);
        EXPECT_EQ(Str(fs.GetFile(c.path)), c.file);
        EXPECT_EQ(Str(fs.GetFileName(c.path)), c.name);
        EXPECT_EQ(Str(fs.GetFileExt(c.path)), c.ext);
        EXPECT_EQ(fs.HasExt(c.path, 0), c.ext[0] ? 1 : 0);
        EXPECT_EQ(Str(fs.GetTopFolder(c.path)), c.top);
        EXPECT_EQ(Str(fs.GetDisk(c.path)), c.disk);
        // Every path of the table, the null one too, has no shell name for its disk.
        EXPECT_EQ(Str(fs.GetDiskShellName(c.path)), L"");
    }
}

TEST(VyFileSysPath, GetFileLeavesTheCallersTextAlone)
{
    CVyFileSys fs;
    // A writable array shows whether the trailing backslash is cut off in the caller's text rather
    // than in a copy.
    wchar_t path[] = L"C:\\dir\\";
    EXPECT_EQ(Str(fs.GetFile(path)), L"dir");
    EXPECT_STREQ(path, L"C:\\dir\\");
    // Text in read-only memory is only read.
    EXPECT_EQ(Str(fs.GetFile(L"C:\\ro\\")), L"ro");
    EXPECT_EQ(Str(fs.GetFileName(L"C:\\ro.x\\")), L"ro");
}

// The whole extension has to match, so tx does not fit b.txt, and a dot in a folder name does not
// count as the start of one.
TEST(VyFileSysPath, ExtensionMatchIgnoresCase)
{
    CVyFileSys fs;
    EXPECT_EQ(fs.IsExtMatch(L"C:\\a\\b.TXT", L"txt"), 1);
    EXPECT_EQ(fs.IsExtMatch(L"C:\\a\\b.txt", L"tx"), 0);
    EXPECT_EQ(fs.IsExtMatch(L"C:\\a.txt\\b", L"txt"), 0);
    EXPECT_EQ(fs.IsExtMatch(L"C:\\a\\b.txt", nullptr), 0);
}

// Both calls edit the buffer they are given and return that same pointer. A drive root keeps its
// backslash, because C: alone means the current folder of the drive.
TEST(VyFileSysPath, BackslashesAddedAndRemovedInPlace)
{
    CVyFileSys fs;
    struct Case {
        const wchar_t* path;
        const wchar_t* added;
        const wchar_t* removed;
    } cases[] = {
        {L"C:\\dir", L"C:\\dir\\", L"C:\\dir"},
        {L"C:\\dir\\", L"C:\\dir\\", L"C:\\dir"},
        {L"C:\\", L"C:\\", L"C:\\"},
    };
    for (const Case& c : cases) {
        // AddBackslash may write one character more than the path has, so the path is copied into
        // a buffer of full MAX_PATH size first.
        wchar_t add[MAX_PATH] = {};
        wchar_t remove[MAX_PATH] = {};
        wcscpy(add, c.path);
        wcscpy(remove, c.path);
        EXPECT_EQ(fs.AddBackslash(add), add);
        EXPECT_STREQ(add, c.added);
        EXPECT_EQ(fs.RemoveBackslash(remove), remove);
        EXPECT_STREQ(remove, c.removed);
    }
    EXPECT_EQ(fs.AddBackslash(nullptr), nullptr);
    EXPECT_EQ(fs.RemoveBackslash(nullptr), nullptr);
}

// MAX_PATH is 260. A path of 258 characters has room for the backslash and the terminator; one of
// 259 would need 261, so the call returns null and leaves the text as it was.
TEST(VyFileSysPath, AddBackslashStaysInsideItsBuffer)
{
    CVyFileSys fs;
    struct Case {
        size_t length;
        bool added;
    } cases[] = {{MAX_PATH - 2, true}, {MAX_PATH - 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // One guard character past the MAX_PATH characters the path is documented to hold.
        std::wstring buffer(MAX_PATH + 1, L'#');
        std::fill(buffer.begin(), buffer.begin() + c.length, L'a');
        // Only this zero ends the text. The characters behind it stay #, so a write past the end
        // shows in the last one.
        buffer[c.length] = 0;
        wchar_t* result = fs.AddBackslash(&buffer[0]);
        EXPECT_EQ(result, c.added ? &buffer[0] : nullptr);
        EXPECT_EQ(wcslen(buffer.c_str()), c.added ? c.length + 1 : c.length);
        EXPECT_EQ(buffer[MAX_PATH], L'#');
    }
}

TEST_F(FileSysSandbox, QueriesOfFilesAndFolders)
{
    std::wstring file = File(L"f.txt", "12345");
    std::wstring dir = Dir(L"d");
    std::wstring missing = m_dir + L"missing";
    EXPECT_EQ(m_fs.Exist(file.c_str()), 1);
    EXPECT_EQ(m_fs.Exist(missing.c_str()), 0);
    EXPECT_EQ(m_fs.Exist(nullptr), 0);
    EXPECT_EQ(m_fs.IsFolder(dir.c_str()), 1);
    EXPECT_EQ(m_fs.IsFolder(file.c_str()), 0);
    // A missing path must not count as a folder, although its attribute value has the directory
    // bit set.
    EXPECT_EQ(m_fs.IsFolder(missing.c_str()), 0);
    EXPECT_EQ(m_fs.GetAttributes(missing.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(m_fs.GetFileSize(file.c_str()), 5u);
    // Zero stands for a missing file as well as an empty one, so a caller who must tell them apart
    // needs Exist.
    EXPECT_EQ(m_fs.GetFileSize(missing.c_str()), 0u);
    EXPECT_EQ(m_fs.GetFileSize(nullptr), 0u);
    EXPECT_EQ(m_fs.IsDiskReadOnly(file.c_str()), 0);
}

// 5 << 30 is 5,368,709,120 bytes. Kept in 32 bits it would wrap to 1,073,741,824, so the test
// catches a size built from the low half alone.
TEST_F(FileSysSandbox, SizeOfAFileBeyondFourGigabytesIsNotWrapped)
{
    std::wstring path = m_dir + L"big.bin";
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // DeviceIoControl needs this variable when it gets no OVERLAPPED. A sparse file has its full
    // length without taking up the disk space, and the result is ignored because the length below
    // can be set either way.
    DWORD returned = 0;
    ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = 5LL << 30;
    ASSERT_TRUE(::SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(h));
    ::CloseHandle(h);
    EXPECT_EQ(m_fs.GetFileSize(path.c_str()), 5ULL << 30);
    EXPECT_EQ(vy_GetFileSize(path.c_str()), 5ULL << 30);
    ::DeleteFileW(path.c_str());
}

TEST_F(FileSysSandbox, ModifiedTimeOfAFile)
{
    std::wstring file = File(L"t.txt");
    // The time starts out non-zero so that the failed query can be seen to clear it.
    FILETIME time = {1, 1};
    EXPECT_EQ(m_fs.GetFileTimeModified(file.c_str(), nullptr), 0);
    EXPECT_EQ(m_fs.GetFileTimeModified((m_dir + L"none").c_str(), &time), 0);
    EXPECT_EQ(time.dwLowDateTime | time.dwHighDateTime, 0u);

    ASSERT_EQ(m_fs.GetFileTimeModified(file.c_str(), &time), 1);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data);
    EXPECT_EQ(::CompareFileTime(&time, &data.ftLastWriteTime), 0);

    // The expected text is made from the same time in the user's own locale: local time, short
    // date, a space, and the clock without seconds. That keeps the test independent of the
    // machine's settings.
    FILETIME local;
    SYSTEMTIME st;
    ::FileTimeToLocalFileTime(&time, &local);
    ::FileTimeToSystemTime(&local, &st);
    wchar_t date[64], clock[64];
    ::GetDateFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | DATE_SHORTDATE, &st, nullptr, date, 64);
    ::GetTimeFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | TIME_NOSECONDS, &st, nullptr, clock, 64);
    std::wstring expected = std::wstring(date) + L" " + clock;
    EXPECT_EQ(Str(m_fs.GetFileTimeModified(file.c_str())), expected);
    EXPECT_EQ(std::wstring(vy_GetFileTimeModified(file.c_str())), expected);
    EXPECT_EQ(Str(m_fs.GetFileTimeModified((m_dir + L"none").c_str())), L"");
}

TEST_F(FileSysSandbox, FreeSpaceOfTheDriveOfAPath)
{
    // Others write to the same disk meanwhile: whole clusters, within the disk, are what can be checked.
    DWORD spc = 0, bps = 0, freeClusters = 0, clusters = 0;
    // GetDisk turns the sandbox path into a root such as C:\, the form GetDiskFreeSpaceW expects.
    ASSERT_TRUE(::GetDiskFreeSpaceW(m_fs.GetDisk(m_dir.c_str()), &spc, &bps, &freeClusters, &clusters));
    ULONGLONG freeBytes = m_fs.GetDiskFreeSpaceW(m_dir.c_str());
    ULONGLONG cluster = (ULONGLONG)spc * bps;
    EXPECT_GT(freeBytes, 0u);
    EXPECT_EQ(freeBytes % cluster, 0u);
    EXPECT_LE(freeBytes, cluster * clusters);
    // A path without a drive, a drive that is not there and null all give 0.
    EXPECT_EQ(m_fs.GetDiskFreeSpaceW(L"relative\\path"), 0u);
    EXPECT_EQ(m_fs.GetDiskFreeSpaceW(L"Q:\\nowhere"), 0u);
    EXPECT_EQ(m_fs.GetDiskFreeSpaceW(nullptr), 0u);
}

TEST(VyFileSysFolders, WellKnownFoldersExist)
{
    CVyFileSys fs;
    std::wstring windows = Str(fs.GetWindowsDirectoryW());
    EXPECT_TRUE(IsDir(windows));
    EXPECT_TRUE(IsDir(Str(fs.GetSystemDirectoryW())));
    EXPECT_TRUE(IsDir(Str(fs.GetMyDocumentsPath(nullptr))));
    EXPECT_EQ(Str(fs.GetMyDocumentsPath(nullptr)), std::wstring(vy_GetMyDocumentsPath(nullptr)));
    EXPECT_TRUE(IsDir(Str(fs.GetMyMusicPath(nullptr))));

    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // The call with a null module names the running program, so it can be compared with what
    // Windows itself returns.
    EXPECT_EQ(Str(fs.GetModuleFileNameW(nullptr)), exe);
    EXPECT_EQ(std::wstring(vy_GetModuleFileName(nullptr)), exe);
    std::wstring folder = Str(fs.GetCurrentFolder());
    EXPECT_EQ(folder, Str(fs.GetFolder(exe)));
    // The folder keeps its trailing backslash, so a file name can be appended directly.
    EXPECT_EQ(folder.back(), L'\\');
    EXPECT_EQ(std::wstring(vy_GetCurrentFolder()), folder);
    // A module handle that belongs to no module gives an empty text.
    EXPECT_EQ(Str(fs.GetModuleFileNameW(reinterpret_cast<HINSTANCE>(0x10))), L"");
}

// vy_GetFileName returns the same pointer each time, so a second call overwrites the text of the
// first. A caller who needs both must copy the first before calling again.
TEST(VyFileSysFolders, FreeFunctionsKeepOneResultEach)
{
    wchar_t* first = vy_GetFileName(L"C:\\dir\\first.txt");
    EXPECT_STREQ(first, L"first");
    wchar_t* second = vy_GetFileName(L"C:\\dir\\second.doc");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, L"second");
    wchar_t path[MAX_PATH] = L"C:\\x";
    EXPECT_STREQ(vy_AddBackslash(path), L"C:\\x\\");
    EXPECT_STREQ(vy_RemoveBackslash(path), L"C:\\x");
}

TEST_F(FileSysSandbox, SearchCursorWalksTheEntries)
{
    File(L"one.txt");
    File(L"two.txt");
    File(L"three.dat");
    // Before a search is begun there is no handle: stepping and closing return 0 and the found
    // name is empty.
    EXPECT_EQ(m_fs.FindNextFileW(), 0);
    EXPECT_EQ(m_fs.FindClose(), 0);
    EXPECT_EQ(Str(m_fs.GetFoundFile()), L"");
    ASSERT_NE(m_fs.FindFirstFileW((m_dir + L"*.txt").c_str()), (HANDLE) nullptr);
    // The first entry is already in place once FindFirstFileW succeeds, so the loop reads a name
    // before it steps on.
    std::vector<std::wstring> found;
    do
        found.push_back(Str(m_fs.GetFoundFile()));
    while (m_fs.FindNextFileW());
    EXPECT_EQ(m_fs.FindClose(), 1);
    // The file system promises no order, so the names are sorted before they are compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::wstring>{L"one.txt", L"two.txt"}));
    // A search without a match gives null, not INVALID_HANDLE_VALUE as the Windows call does, and
    // leaves no handle behind to be closed.
    EXPECT_EQ(m_fs.FindFirstFileW((m_dir + L"*.none").c_str()), (HANDLE) nullptr);
    EXPECT_EQ(m_fs.m_hFind, (HANDLE) nullptr);
}

TEST_F(FileSysSandbox, CreateFolderMakesEveryLevel)
{
    std::wstring deep = m_dir + L"a\\b\\c";
    EXPECT_EQ(m_fs.CreateFolder(deep.c_str()), 1);
    EXPECT_TRUE(IsDir(m_dir + L"a") && IsDir(m_dir + L"a\\b") && IsDir(deep));
    // A folder that is already there counts as success, and a trailing backslash makes no
    // difference.
    EXPECT_EQ(m_fs.CreateFolder((deep + L"\\").c_str()), 1);
    EXPECT_EQ(vy_CreateFolder((m_dir + L"v").c_str()), 1);
    EXPECT_TRUE(IsDir(m_dir + L"v"));
    EXPECT_EQ(m_fs.CreateFolder(nullptr), 0);
}

// A file of that name is no folder, so the call fails, and the file keeps its contents.
TEST_F(FileSysSandbox, CreateFolderOverAFileFails)
{
    std::wstring file = File(L"taken");
    EXPECT_EQ(m_fs.CreateFolder(file.c_str()), 0);
    EXPECT_FALSE(IsDir(file));
    EXPECT_EQ(vytest::ReadAll(file), "data");
}

// Each failure shows exactly one box, whose text ends in the name of the error. The first path has
// no drive; the second has a single name of 300 characters, more than a path may hold.
TEST_F(FileSysSandbox, CreateFolderReportsNamedErrors)
{
    struct Case {
        std::wstring path;
        const wchar_t* message;
    } cases[] = {
        {L"relative\\folder", L"create folder error: ERROR_BAD_PATHNAME"},
        {m_dir + std::wstring(300, L'n'), L"create folder error: ERROR_FILENAME_EXCED_RANGE"},
    };
    for (const Case& c : cases) {
        vytest::MsgBoxCatcher boxes;
        EXPECT_EQ(m_fs.CreateFolder(c.path.c_str()), 0);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, c.message);
    }
}

TEST_F(FileSysSandbox, RenameTakesOnlyTheNamedFile)
{
    std::wstring a = File(L"a.txt", "A");
    std::wstring b = File(L"b.txt", "B");
    // Text after the first terminator is not a second name.
    std::wstring from = a + L'\0' + b;
    // The target has a second name behind its terminator as well, so reading either argument as a
    // list would move b.txt to d.txt.
    std::wstring to = m_dir + L"c.txt" + L'\0' + m_dir + L"d.txt";
    EXPECT_EQ(m_fs.Rename(from.c_str(), to.c_str(), FOF_NOCONFIRMATION | FOF_SILENT), 1);
    EXPECT_FALSE(Exists(a));
    EXPECT_EQ(vytest::ReadAll(m_dir + L"c.txt"), "A");
    EXPECT_EQ(vytest::ReadAll(b), "B");
    EXPECT_FALSE(Exists(m_dir + L"d.txt"));
    EXPECT_EQ(m_fs.Rename(nullptr, to.c_str(), 0), 0);
}

// The source is a list of names, each with its terminator and closed by another, while the
// destination is one plain path that ends at its first zero.
TEST_F(FileSysSandbox, CopyAndMoveAListIntoAFolder)
{
    std::wstring a = File(L"a.txt", "A");
    std::wstring b = File(L"b.txt", "B");
    std::wstring dest = Dir(L"dest");
    std::wstring moved = Dir(L"moved");
    // The destination as a view passes it: one terminator, then other text.
    std::wstring destBlock = dest + L'\0' + L"junk";
    EXPECT_EQ(m_fs.Copy(List({a, b}).c_str(), destBlock.c_str()), 1);
    EXPECT_EQ(vytest::ReadAll(dest + L"\\a.txt"), "A");
    EXPECT_EQ(vytest::ReadAll(dest + L"\\b.txt"), "B");
    EXPECT_TRUE(Exists(a) && Exists(b));
    EXPECT_FALSE(Exists(m_dir + L"junk"));

    EXPECT_EQ(m_fs.Move(List({a, b}).c_str(), moved.c_str()), 1);
    EXPECT_FALSE(Exists(a) || Exists(b));
    EXPECT_EQ(vytest::ReadAll(moved + L"\\a.txt"), "A");
    EXPECT_EQ(vytest::ReadAll(moved + L"\\b.txt"), "B");
    // A null source or a null destination is refused with 0.
    EXPECT_EQ(m_fs.Copy(nullptr, dest.c_str()), 0);
    EXPECT_EQ(m_fs.Move(List({a}).c_str(), nullptr), 0);
}

TEST_F(FileSysSandbox, FailedMoveLeavesTheSource)
{
    std::wstring a = File(L"a.txt", "A");
    std::wstring dest = Dir(L"dest");
    // One missing name fails the whole list before anything moves, so a.txt stays although it
    // could have been moved on its own.
    EXPECT_EQ(m_fs.Move(List({m_dir + L"missing.txt", a}).c_str(), dest.c_str()), 0);
    EXPECT_EQ(vytest::ReadAll(a), "A");
    EXPECT_FALSE(Exists(dest + L"\\a.txt"));
    // This list closes at once: no names at all is a failure, not an empty success.
    EXPECT_EQ(m_fs.Move(L"\0", dest.c_str()), 0);
}

namespace {

// Every file and folder below a folder: relative path to its bytes, "<dir>" for a folder.
void Snapshot(const std::wstring& dir, const std::wstring& prefix, std::map<std::wstring, std::string>& out)
{
    // Walks depth first. Each level passes on the relative path so far with a backslash, so a file
    // s.txt in F\sub is stored under F\sub\s.txt.
    WIN32_FIND_DATAW entry;
    HANDLE h = ::FindFirstFileW((dir + L"\\*").c_str(), &entry);
    // A folder that cannot be listed adds nothing, so it looks the same as an empty one.
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = entry.cFileName;
        // Following the entry for the folder itself or for its parent would make the recursion
        // endless.
        if (name == L"." || name == L"..")
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[prefix + name] = "<dir>";
            Snapshot(dir + L"\\" + name, prefix + name + L"\\", out);
        } else {
            out[prefix + name] = vytest::ReadAll(dir + L"\\" + name);
        }
    } while (::FindNextFileW(h, &entry));
    ::FindClose(h);
}

// Being sorted by path, two trees compare equal with == whatever order the disk lists them in.
typedef std::map<std::wstring, std::string> Tree;

Tree TreeOf(const std::wstring& dir)
{
    Tree tree;
    Snapshot(dir, L"", tree);
    return tree;
}

enum Op { kCopy, kMove };

// A tree with paths beyond MAX_PATH, which the sandbox's own clean-up cannot reach.
void RemoveLongTree(const std::wstring& path)
{
    // The prefix lifts the MAX_PATH limit. It is added anew at each level, so the path passed in
    // must not have it already.
    std::wstring full = L"\\\\?\\" + path;
    WIN32_FIND_DATAW entry;
    HANDLE h = ::FindFirstFileW((full + L"\\*").c_str(), &entry);
    // A folder that does not exist is simply skipped, which lets SetUp and TearDown call this
    // without checking. Contents go before the folder, since RemoveDirectoryW takes only empty
    // ones.
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveLongTree(path + L"\\" + name);
            else
                ::DeleteFileW((full + L"\\" + name).c_str());
        } while (::FindNextFileW(h, &entry));
        ::FindClose(h);
    }
    ::RemoveDirectoryW(full.c_str());
}

// Copies and moves whose questions a test answers: the library's own box, never one of the shell's.
class FileTransfer : public FileSysSandbox {
protected:
    // The deep tree is removed here as well as in TearDown, in case a run that was broken off left
    // one behind.
    void SetUp() override
    {
        FileSysSandbox::SetUp();
        RemoveLongTree(m_dir + L"deep");
        m_a = Dir(L"A");
        m_b = Dir(L"B");
    }
    void TearDown() override
    {
        RemoveLongTree(m_dir + L"deep");
        // The questions must come from the library's own box. A single dialog of the shell fails
        // the test even when the files end up right.
        EXPECT_EQ(m_shell.m_nDialogs, 0);
    }
    // Transfers one name and keeps the error it leaves. The odd value set beforehand shows up when
    // the call sets no error of its own, so success too has to set ERROR_SUCCESS.
    int Run(Op op, const std::wstring& from, const std::wstring& to)
    {
        ::SetLastError(0xDEAD);
        int result = op == kCopy ? m_fs.Copy(List({from}).c_str(), to.c_str())
                                 : m_fs.Move(List({from}).c_str(), to.c_str());
        // Read straight after the transfer, because later Windows calls may change the last error.
        m_nError = ::GetLastError();
        return result;
    }

    // Answers a stray dialog of the shell with cancel and counts it for TearDown.
    ShellDialogAnswerer m_shell{IDCANCEL};
    std::wstring m_a;
    std::wstring m_b;
    DWORD m_nError = 0;
};

}

// With one name in the list, No and Cancel come to the same: result 0, ERROR_CANCELLED and both
// files untouched. Only Yes replaces the file, and only a move then removes the source.
TEST_F(FileTransfer, FileOntoAFileOfTheSameNameAsksFirst)
{
    struct Case {
        Op op;
        int answer;
        int result;
        DWORD error;
        const char* source;     // what A\f.txt holds afterwards ("" when gone)
        const char* dest;       // what B\f.txt holds
    } cases[] = {
        {kCopy, IDNO, 0, ERROR_CANCELLED, "new", "old"},
        {kCopy, IDCANCEL, 0, ERROR_CANCELLED, "new", "old"},
        {kCopy, IDYES, 1, ERROR_SUCCESS, "new", "new"},
        {kMove, IDNO, 0, ERROR_CANCELLED, "new", "old"},
        {kMove, IDCANCEL, 0, ERROR_CANCELLED, "new", "old"},
        {kMove, IDYES, 1, ERROR_SUCCESS, "", "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.op == kCopy ? "copy" : "move") << " answered " << c.answer);
        // Both files are written again for each row, since an earlier Yes has changed them.
        std::wstring src = File(L"A\\f.txt", "new");
        vytest::WriteAll(m_b + L"\\f.txt", "old");
        vytest::MsgBoxCatcher boxes(c.answer);
        EXPECT_EQ(Run(c.op, src, m_b), c.result);
        EXPECT_EQ(m_nError, c.error);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().style, (UINT)MB_YESNOCANCEL);
        EXPECT_NE(boxes.Last().text.find(L"\"f.txt\""), std::wstring::npos);
        // An empty source text means that A must hold nothing at all, not an empty file.
        Tree source = c.source[0] ? Tree{{L"f.txt", c.source}} : Tree();
        EXPECT_EQ(TreeOf(m_a), source);
        EXPECT_EQ(TreeOf(m_b), (Tree{{L"f.txt", c.dest}}));
    }
}

// One question covers the whole folder: F\x.txt and F\sub exist on both sides too, yet only one
// box appears. After Yes the source wins where files meet, as x.txt changes from BX to AX, and
// files found only at the destination, such as keep.txt, stay.
TEST_F(FileTransfer, FolderOntoAFolderOfTheSameNameMergesAfterAsking)
{
    const Tree kSource = {{L"F", "<dir>"}, {L"F\\x.txt", "AX"}, {L"F\\only.txt", "AO"}, {L"F\\sub", "<dir>"},
                          {L"F\\sub\\s.txt", "AS"}};
    const Tree kDest = {{L"F", "<dir>"}, {L"F\\x.txt", "BX"}, {L"F\\keep.txt", "BK"}, {L"F\\sub", "<dir>"},
                        {L"F\\sub\\t.txt", "BT"}};
    const Tree kMerged = {{L"F", "<dir>"}, {L"F\\x.txt", "AX"}, {L"F\\only.txt", "AO"}, {L"F\\keep.txt", "BK"},
                          {L"F\\sub", "<dir>"}, {L"F\\sub\\s.txt", "AS"}, {L"F\\sub\\t.txt", "BT"}};
    struct Case {
        Op op;
        int answer;
        int result;
        const Tree* source;
        const Tree* dest;
    } cases[] = {
        {kMove, IDNO, 0, &kSource, &kDest},
        {kCopy, IDNO, 0, &kSource, &kDest},
        {kMove, IDYES, 1, nullptr, &kMerged},
        {kCopy, IDYES, 1, &kSource, &kMerged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.op == kCopy ? "copy" : "move") << " answered " << c.answer);
        // Called by hand for each row, because a row that moved F has taken away what the next one
        // needs. The loops below then write both trees.
        SetUp();
        for (const auto& tree : {std::make_pair(m_a, &kSource), std::make_pair(m_b, &kDest)}) {
            // The map is sorted, and F comes before F\x.txt, so each folder is made before the
            // files inside it.
            for (const auto& entry : *tree.second) {
                std::wstring path = tree.first + L"\\" + entry.first;
                if (entry.second == "<dir>")
                    ::CreateDirectoryW(path.c_str(), nullptr);
                else
                    vytest::WriteAll(path, entry.second);
            }
        }
        vytest::MsgBoxCatcher boxes(c.answer);
        EXPECT_EQ(Run(c.op, m_a + L"\\F", m_b), c.result);
        EXPECT_EQ(boxes.Count(), 1u);
        // The null source stands for an empty A: after a merged move the folder F itself is gone
        // as well.
        EXPECT_EQ(TreeOf(m_a), c.source ? *c.source : Tree());
        EXPECT_EQ(TreeOf(m_b), *c.dest);
    }
}

// The language file beside the test programs, or a file of the sandbox holding text.
std::wstring LangFile(const std::wstring& sandbox, const wchar_t* shipped, const char* text)
{
    // A shipped file is looked for in the lang folder beside the running program; otherwise text
    // is written to own.ini in the sandbox.
    if (shipped) {
        wchar_t exe[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring dir(exe);
        return dir.substr(0, dir.rfind(L'\\') + 1) + L"lang\\" + shipped;
    }
    std::wstring path = sandbox + L"own.ini";
    vytest::WriteAll(path, text);
    return path;
}

// Each text has two sentences with a blank line between them, translated separately. The file in
// kOwn has only the first, so the last row shows it followed by the English second one. There %1
// appears twice and both places take the file name.
TEST_F(FileTransfer, ConfirmationsSpeakTheLoadedLanguage)
{
    // A translation is no format string: its %s and %n are shown as they stand.
    const char* kOwn = "[String]\nConfirm File Replace=Own caption %s\n"
                       "The destination already holds a file named \"%1\".=%s%n <%1> %1\n";
    struct Case {
        const wchar_t* language;        // null: English without a language file
        const wchar_t* shipped;         // a shipped file, or null for kOwn
        Op op;
        bool folder;
        const wchar_t* caption;
        const wchar_t* text;
    } cases[] = {
        {nullptr, nullptr, kCopy, false, L"Confirm File Replace",
         L"The destination already holds a file named \"f.txt\".\n\nReplace it with the file being copied?"},
        {nullptr, nullptr, kMove, true, L"Confirm Folder Merge",
         L"The destination already holds a folder named \"F\".\n\nMerge the folder being moved into it? Files of "
         L"the same name in it are replaced."},
        {L"German", L"de.ini", kCopy, false, L"Ersetzen der Datei best\u00e4tigen",
         L"Am Ziel gibt es bereits eine Datei namens \u201ef.txt\u201c.\n\nSoll sie durch die kopierte Datei "
         L"ersetzt werden?"},
        {L"German", L"de.ini", kMove, true, L"Zusammenf\u00fchren der Ordner best\u00e4tigen",
         L"Am Ziel gibt es bereits einen Ordner namens \u201eF\u201c.\n\nDen verschobenen Ordner mit ihm "
         L"zusammenf\u00fchren? Gleichnamige Dateien darin werden ersetzt."},
        {L"Chinese(Simplified)", L"chs.ini", kMove, false, L"\u786e\u8ba4\u66ff\u6362\u6587\u4ef6",
         L"\u76ee\u6807\u4f4d\u7f6e\u5df2\u6709\u540d\u4e3a\u201cf.txt\u201d\u7684\u6587\u4ef6\u3002\n\n"
         L"\u662f\u5426\u7528\u6b63\u5728\u79fb\u52a8\u7684\u6587\u4ef6\u66ff\u6362\u5b83\uff1f"},
        {L"German", nullptr, kCopy, false, L"Own caption %s",
         L"%s%n <f.txt> f.txt\n\nReplace it with the file being copied?"},
    };
    std::wstring file = File(L"A\\f.txt", "new");
    vytest::WriteAll(m_b + L"\\f.txt", "old");
    std::wstring folder = Dir(L"A\\F");
    Dir(L"B\\F");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.shipped ? c.shipped : L"own file") << (c.folder ? " folder" : " file"));
        if (c.language) {
            g_Lang.SetLangFile(LangFile(m_dir, c.shipped, kOwn).c_str());
            ASSERT_TRUE(g_Lang.SetLang(c.language));
        }
        // Answering No leaves the files as they are, so every row meets the same clash.
        vytest::MsgBoxCatcher boxes(IDNO);
        EXPECT_EQ(Run(c.op, c.folder ? folder : file, m_b), 0);
        // The language is put back before the next assertion, which could leave the function and
        // hand German texts to later tests.
        g_Lang.SetLang(L"English");
        g_Lang.SetLangFile(L"");
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().caption, c.caption);
        EXPECT_EQ(boxes.Last().text, c.text);
    }
    EXPECT_EQ(vytest::ReadAll(m_b + L"\\f.txt"), "old");
    EXPECT_EQ(vytest::ReadAll(file), "new");
}

// Each row is refused with its own error, and both as copy and as move. Names that clash in kind
// cannot be settled by a question, so a file meeting a folder gives ERROR_ALREADY_EXISTS, as does
// a file sent to the folder it is already in.
TEST_F(FileTransfer, TransfersThatCannotHappenAreRefusedBeforeAnythingChanges)
{
    File(L"A\\f.txt", "F");
    File(L"A\\G", "file G");
    Dir(L"B\\G");
    Dir(L"A\\H");
    File(L"A\\H\\h.txt", "H");
    File(L"B\\H", "file H");
    File(L"A\\w1.txt", "W1");
    File(L"A\\w2.txt", "W2");
    // Names that reach MAX_PATH only where they would arrive.
    std::wstring deep = m_dir + L"deep";
    ::CreateDirectoryW(deep.c_str(), nullptr);
    // Each round adds 11 characters, so the loop ends with a path of 248 to 258 characters.
    while (deep.size() < MAX_PATH - 12) {
        deep += L"\\dddddddddd";
        ::CreateDirectoryW(deep.c_str(), nullptr);
    }
    // With deep at 250 characters the name gets ten n and .txt, 14 in all. Under deep the path
    // would be 250 + 1 + 14 = 265 characters, over the limit, while under A the same name still
    // fits.
    std::wstring longName = std::wstring(MAX_PATH - deep.size(), L'n') + L".txt";
    std::wstring beyond = deep + L"\\eeeeeeeeee";
    // The prefix is needed because this folder's own path can pass MAX_PATH.
    ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + beyond).c_str(), nullptr));
    File((L"A\\" + longName).c_str(), "L");
    Dir(L"A\\nest");
    File((L"A\\nest\\" + longName).c_str(), "N");
    struct Case {
        const wchar_t* what;
        std::wstring from;
        std::wstring to;
        DWORD error;
    } cases[] = {
        {L"file onto a folder", m_a + L"\\G", m_b, ERROR_ALREADY_EXISTS},
        {L"folder onto a file", m_a + L"\\H", m_b, ERROR_ALREADY_EXISTS},
        {L"into its own folder", m_a + L"\\f.txt", m_a, ERROR_ALREADY_EXISTS},
        {L"wildcard", m_a + L"\\*.txt", m_b, ERROR_INVALID_NAME},
        {L"missing", m_a + L"\\none.txt", m_b, ERROR_FILE_NOT_FOUND},
        {L"destination missing", m_a + L"\\f.txt", m_dir + L"none", ERROR_PATH_NOT_FOUND},
        {L"destination a file", m_a + L"\\f.txt", m_a + L"\\w1.txt", ERROR_PATH_NOT_FOUND},
        {L"file beyond MAX_PATH there", m_a + L"\\" + longName, deep, ERROR_FILENAME_EXCED_RANGE},
        {L"folder's file beyond MAX_PATH there", m_a + L"\\nest", deep, ERROR_FILENAME_EXCED_RANGE},
        {L"destination beyond MAX_PATH", m_a + L"\\f.txt", beyond, ERROR_FILENAME_EXCED_RANGE},
        {L"destination beyond MAX_PATH, long form", m_a + L"\\f.txt", L"\\\\?\\" + beyond, ERROR_FILENAME_EXCED_RANGE},
    };
    // The trees are taken once, before the first row. No transfer may change them, so all rows are
    // held against the same three.
    Tree source = TreeOf(m_a);
    Tree dest = TreeOf(m_b);
    Tree deepDest = TreeOf(deep);
    // Makes sure that deep starts out with nothing but the folder made above.
    ASSERT_EQ(deepDest, (Tree{{L"eeeeeeeeee", "<dir>"}}));
    for (const Case& c : cases) {
        for (Op op : {kCopy, kMove}) {
            SCOPED_TRACE(testing::Message() << c.what << (op == kCopy ? " copied" : " moved"));
            EXPECT_EQ(Run(op, c.from, c.to), 0);
            EXPECT_EQ(m_nError, c.error);
            EXPECT_EQ(TreeOf(m_a), source);
            EXPECT_EQ(TreeOf(m_b), dest);
            EXPECT_EQ(TreeOf(deep), deepDest);
        }
    }
}

// A folder must not go into its own child, however its path is written: with the long-path prefix,
// as a short name, in capitals or with a trailing backslash. Comparing the texts alone would take
// each for a different folder and let the transfer start.
TEST_F(FileTransfer, SelfGuardKnowsEverySpellingOfAFolder)
{
    std::wstring folder = Dir(L"A\\Folder with a long name");
    File(L"A\\Folder with a long name\\f.txt", "F");
    std::wstring child = Dir(L"A\\Folder with a long name\\child");
    wchar_t shortName[MAX_PATH] = {};
    ::GetShortPathNameW(folder.c_str(), shortName, MAX_PATH);
    std::wstring upper = folder;
    for (wchar_t& ch : upper)
        ch = towupper(ch);
    const std::wstring kFroms[] = {L"\\\\?\\" + folder, shortName, upper, folder + L"\\"};
    Tree before = TreeOf(folder);
    for (const std::wstring& from : kFroms) {
        for (Op op : {kCopy, kMove}) {
            SCOPED_TRACE(testing::Message() << (op == kCopy ? "copy of " : "move of ") << from);
            EXPECT_EQ(Run(op, from, child), 0);
            // This is the error for a folder sent into itself, unlike the ERROR_ALREADY_EXISTS of
            // a file sent to where it already lies.
            EXPECT_EQ(m_nError, (DWORD)ERROR_BAD_PATHNAME);
            EXPECT_EQ(TreeOf(folder), before);
        }
    }
}

TEST_F(FileTransfer, DriveRootIsNeitherMovedNorCopied)
{
    // The drive of the sandbox, into a folder on it whose names would all reach MAX_PATH: were the root
    // taken, nothing of it could arrive.
    std::wstring root = m_dir.substr(0, 3);
    std::wstring deep = L"\\\\?\\" + m_dir + L"deep";
    ::CreateDirectoryW(deep.c_str(), nullptr);
    // Deep includes the 4 characters of the prefix, so the loop runs until the bare path has at
    // least 258. As each step adds 2, it ends at 258 or 259, and a backslash with one more letter
    // already reaches 260.
    while (deep.size() < MAX_PATH + 4 - 2) {
        deep += L"\\d";
        ::CreateDirectoryW(deep.c_str(), nullptr);
    }
    // The prefix is dropped so that the transfer gets the plain path, which with its terminator
    // still fits into MAX_PATH.
    deep = deep.substr(4);
    ASSERT_TRUE(IsDir(deep));
    for (const std::wstring& from : {root, L"\\\\?\\" + root}) {
        for (Op op : {kCopy, kMove}) {
            SCOPED_TRACE(testing::Message() << (op == kCopy ? "copy of " : "move of ") << from);
            EXPECT_EQ(Run(op, from, deep), 0);
            EXPECT_EQ(m_nError, (DWORD)ERROR_ACCESS_DENIED);
            EXPECT_EQ(TreeOf(deep), Tree());
        }
    }
    // A folder with room to spare refuses the root as well, so it is not just the length of the
    // names that stops it.
    EXPECT_EQ(Run(kMove, root, m_b), 0);
    EXPECT_EQ(TreeOf(m_b), Tree());
}

// Each clashing name is asked about in turn. No skips that name and goes on, while Cancel ends the
// list.
TEST_F(FileTransfer, AnswersDecideEachNameOfAList)
{
    File(L"A\\one.txt", "A1");
    File(L"A\\two.txt", "A2");
    File(L"A\\three.txt", "A3");
    vytest::WriteAll(m_b + L"\\one.txt", "B1");
    vytest::WriteAll(m_b + L"\\two.txt", "B2");
    {
        // The first kept, the other free: partly done.
        vytest::MsgBoxCatcher boxes(IDNO);
        ::SetLastError(0);
        // The result is 0 although three.txt has moved, because one.txt was kept. A caller can
        // tell this from a plain refusal only by ERROR_PARTIAL_COPY.
        EXPECT_EQ(m_fs.Move(List({m_a + L"\\one.txt", m_a + L"\\three.txt"}).c_str(), m_b.c_str()), 0);
        EXPECT_EQ(::GetLastError(), (DWORD)ERROR_PARTIAL_COPY);
        EXPECT_EQ(boxes.Count(), 1u);
    }
    EXPECT_EQ(TreeOf(m_a), (Tree{{L"one.txt", "A1"}, {L"two.txt", "A2"}}));
    EXPECT_EQ(TreeOf(m_b), (Tree{{L"one.txt", "B1"}, {L"two.txt", "B2"}, {L"three.txt", "A3"}}));
    {
        // Cancel ends the list: nothing after it is asked or done.
        vytest::MsgBoxCatcher boxes(IDCANCEL);
        EXPECT_EQ(m_fs.Copy(List({m_a + L"\\one.txt", m_a + L"\\two.txt"}).c_str(), m_b.c_str()), 0);
        EXPECT_EQ(::GetLastError(), (DWORD)ERROR_CANCELLED);
        // Both names exist in B, so a second box would mean that the list went on after Cancel.
        EXPECT_EQ(boxes.Count(), 1u);
    }
    EXPECT_EQ(TreeOf(m_b), (Tree{{L"one.txt", "B1"}, {L"two.txt", "B2"}, {L"three.txt", "A3"}}));
}

// Unlike copies and moves, deleting asks through the shell's own dialog, which is why the answer
// comes from ShellDialogAnswerer and not from MsgBoxCatcher. FOF_NOCONFIRMATION leaves the
// question out.
TEST_F(FileSysSandbox, DeleteAsksUnlessToldNot)
{
    std::wstring kept = File(L"kept.txt");
    {
        ShellDialogAnswerer answer(IDNO);
        EXPECT_EQ(m_fs.DeleteFileW(List({kept}).c_str(), 0), 0);
        EXPECT_EQ(answer.m_nDialogs, 1);
    }
    EXPECT_TRUE(Exists(kept));
    {
        ShellDialogAnswerer answer(IDYES);
        EXPECT_EQ(m_fs.DeleteFileW(List({kept}).c_str(), 0), 1);
    }
    EXPECT_FALSE(Exists(kept));
    std::wstring quiet = File(L"quiet.txt");
    EXPECT_EQ(m_fs.DeleteFileW(List({quiet}).c_str(), FOF_NOCONFIRMATION), 1);
    EXPECT_FALSE(Exists(quiet));
    EXPECT_EQ(m_fs.DeleteFileW(nullptr, 0), 0);
}

// The destinations are a child, the child with a trailing backslash, the folder itself and the
// child in capitals. All of them must be refused for copy and move alike, since a copy into its
// own child would keep finding what it has just made.
TEST_F(FileSysSandbox, FolderIsNeverCopiedOrMovedIntoItself)
{
    std::wstring dir = Dir(L"d");
    File(L"d\\f.txt", "F");
    std::wstring sub = Dir(L"d\\sub");
    struct Case {
        std::wstring to;
    } cases[] = {{sub}, {sub + L"\\"}, {dir}, {m_dir + L"D\\SUB"}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_fs.Copy(List({dir}).c_str(), c.to.c_str()), 0);
        EXPECT_EQ(m_fs.Move(List({dir}).c_str(), c.to.c_str()), 0);
    }
    EXPECT_EQ(vytest::ReadAll(dir + L"\\f.txt"), "F");
    EXPECT_FALSE(Exists(sub + L"\\d"));
    // A sibling whose name merely starts the same is no subfolder.
    std::wstring sibling = Dir(L"d2");
    // Since d is the start of d2 as text, a test of the prefix alone, without the backslash, would
    // refuse this copy.
    EXPECT_EQ(m_fs.Copy(List({dir + L"\\f.txt"}).c_str(), sibling.c_str()), 1);
    EXPECT_EQ(vytest::ReadAll(sibling + L"\\f.txt"), "F");
}

namespace {

struct Notice {
    LONG event;
    std::wstring item;
    std::wstring newItem;
};

// A hidden window that records the change notifications reaching it, opened as the shell sent them.
class NoticeWindow {
public:
    // Registering the class again for a second window fails because it exists already. That does
    // no harm, so the result is not looked at.
    NoticeWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ProcBus;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"vytest_notices";
        ::RegisterClassW(&wc);
        m_hWnd = ::CreateWindowW(wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                 nullptr);
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~NoticeWindow() { ::DestroyWindow(m_hWnd); }
    // The window holds the address of this object, so a copy would receive nothing and would
    // destroy the same window a second time.
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    // Compares the item only; the new name of a rename has to be checked by the caller.
    bool Has(LONG event, const std::wstring& item) const
    {
        for (const Notice& n : m_notices)
            if (n.event == event && n.item == item)
                return true;
        return false;
    }

    HWND m_hWnd;
    std::vector<Notice> m_notices;
    // Messages that LockNotify turned down, counted for the test with forged ones.
    int m_nRefused = 0;

private:
    static LRESULT CALLBACK ProcBus(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        NoticeWindow* self = reinterpret_cast<NoticeWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        // Messages sent while the window is being created arrive before the object's address is
        // stored, so self can be null here.
        if (msg != WM_VY_SHNOTIFY || !self)
            return ::DefWindowProcW(hWnd, msg, wParam, lParam);
        SHNOTIFYSTRUCT items;
        LONG event = 0;
        // The message carries a handle and a process id instead of pointers. LockNotify opens
        // them, fills in items and event, and returns null when it does not accept them.
        HANDLE lock = CVyFileSys::LockNotify(wParam, lParam, &items, &event);
        if (!lock) {
            ++self->m_nRefused;
            return 0;
        }
        CVyPidl idl;
        // The item lists belong to the lock, so their paths are turned into strings before it is
        // released below.
        self->m_notices.push_back({event, Str(idl.GetText(items.pidlItem)), Str(idl.GetText(items.pidlNewItem))});
        CVyFileSys::UnlockNotify(lock);
        return 0;
    }
};

}

TEST_F(FileSysSandbox, ChangeNotificationsReachTheRegisteredWindow)
{
    NoticeWindow window;
    ASSERT_NE(m_fs.SHChangeNotifyRegister(window.m_hWnd, SHCNE_ALLEVENTS), 0u);
    // A second registration returns the id that is kept in m_nNotifyId, which is the one to be
    // deregistered later.
    EXPECT_EQ(m_fs.m_nNotifyId, m_fs.SHChangeNotifyRegister(window.m_hWnd, SHCNE_ALLEVENTS));
    std::wstring made = m_dir + L"made";
    std::wstring renamed = m_dir + L"renamed";
    std::wstring file = File(L"created.txt");
    ASSERT_EQ(m_fs.CreateFolder(made.c_str()), 1);
    ASSERT_EQ(m_fs.Rename(made.c_str(), renamed.c_str(), FOF_NOCONFIRMATION), 1);
    ::SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, file.c_str(), nullptr);
    // Notifications arrive as messages, so nothing is recorded until the queue is pumped. The
    // create event is sent last and waited for, and the earlier events are then expected to be
    // there.
    EXPECT_TRUE(vytest::PumpUntil([&] { return window.Has(SHCNE_CREATE, file); }));
    EXPECT_TRUE(window.Has(SHCNE_MKDIR, made));
    // The rename of a folder may be reported as a folder or as an item, and either is accepted.
    ASSERT_TRUE(window.Has(SHCNE_RENAMEFOLDER, made) || window.Has(SHCNE_RENAMEITEM, made));
    for (const Notice& n : window.m_notices) {
        if (n.item == made && n.event != SHCNE_MKDIR) {
            EXPECT_EQ(n.newItem, renamed);
        }
    }

    // The first call clears the id, so a second one finds nothing registered and returns 0.
    EXPECT_EQ(m_fs.SHChangeNotifyDeregister(), 1);
    EXPECT_EQ(m_fs.m_nNotifyId, 0u);
    EXPECT_EQ(m_fs.SHChangeNotifyDeregister(), 0);
    // The count is taken after deregistering. An event sent from then on must leave it unchanged.
    size_t before = window.m_notices.size();
    ::SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, file.c_str(), nullptr);
    vytest::Pump();
    EXPECT_EQ(window.m_notices.size(), before);
}

TEST_F(FileSysSandbox, ForgedNotificationIsRefused)
{
    NoticeWindow window;
    ASSERT_NE(m_fs.SHChangeNotifyRegister(window.m_hWnd, SHCNE_ALLEVENTS), 0u);
    // The old form: a pointer to item lists and the event, which any program could post.
    CVyPidl idl;
    ITEMIDLIST* list = idl.GetIDL(m_dir.c_str(), nullptr);
    SHNOTIFYSTRUCT forged = {list, nullptr};
    // Neither value is the id of this process: one is an event code, the other the id raised by 4.
    // The message sent after the loop has the right process id but a handle that stands for
    // nothing, so three refusals are expected.
    const LPARAM kStrangers[] = {SHCNE_CREATE, static_cast<LPARAM>(::GetCurrentProcessId() + 4)};
    for (LPARAM lParam : kStrangers)
        ::SendMessageW(window.m_hWnd, WM_VY_SHNOTIFY, reinterpret_cast<WPARAM>(&forged), lParam);
    ::SendMessageW(window.m_hWnd, WM_VY_SHNOTIFY, 0x1234, ::GetCurrentProcessId());
    // SendMessageW returns only after the window has handled the message, so the counts are
    // complete without pumping.
    EXPECT_EQ(window.m_nRefused, 3);
    EXPECT_TRUE(window.m_notices.empty());
    // GetIDL's list belongs to the caller and is deleted only now, as the forged structure pointed
    // to it.
    idl.Delete(list);
    m_fs.SHChangeNotifyDeregister();
}

namespace {

// What the folder dialog looked like once open, and how the watcher ended it.
struct BrowseWatch {
    int button;                     // IDOK or IDCANCEL, pressed once the dialog is laid out
    ITEMIDLIST* select = nullptr;   // selected before the button, when given
    const wchar_t* waitFor = nullptr;  // the tree's selected text to wait for (a bounded number of ticks)
    int ticks = 0;
    HWND hDialog = nullptr;
    // Starts as true, the value the test rejects, so a watcher that never ran cannot pass.
    bool contextHelp = true;
    RECT client = {}, tree = {}, ok = {}, cancel = {};
    bool okEnabledAfterSelect = true;
};

// A timer callback gets no pointer of its own, so the current watch is handed over here. It is set
// only while a dialog is being run.
BrowseWatch* s_pWatch = nullptr;

RECT ChildRect(HWND hDialog, HWND hChild)
{
    // Passing two points converts both corners of the rectangle at once, from screen to dialog
    // coordinates.
    RECT rc = {};
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Gives the text of the tree's selected entry, or an empty text while there is no tree or no
// selection yet.
std::wstring SelectedText(HWND hDialog)
{
    HWND hTree = ::FindWindowExW(hDialog, nullptr, L"SysTreeView32", nullptr);
    wchar_t text[MAX_PATH] = {};
    TVITEMW item = {};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(::SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    if (item.hItem)
        ::SendMessageW(hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

BOOL CALLBACK FindBrowseDialogBus(HWND hWnd, LPARAM lParam)
{
    // The dialog is recognised by a tree view directly inside it. Returning TRUE goes on to the
    // next window, FALSE ends the search with this one.
    if (!::FindWindowExW(hWnd, nullptr, L"SysTreeView32", nullptr))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// Runs inside the dialog's modal loop on this thread.
void CALLBACK WatchBrowseBus(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND hDialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBrowseDialogBus, reinterpret_cast<LPARAM>(&hDialog));
    // The dialog may not be open yet. The timer keeps running, so the next tick looks again.
    if (!hDialog || !s_pWatch)
        return;
    BrowseWatch& w = *s_pWatch;
    const int kMaxTicks = 100;
    // Ticks are counted only while the wanted text is missing. At 20 ms each, 100 of them are
    // about two seconds; after that the dialog is ended anyway, so a test fails instead of
    // hanging.
    if (w.waitFor && SelectedText(hDialog) != w.waitFor && ++w.ticks < kMaxTicks)
        return;
    ::KillTimer(nullptr, timer);
    w.hDialog = hDialog;
    // The help button can come from the dialog style or from the extended window style, so both
    // are looked at.
    w.contextHelp = (::GetWindowLongPtrW(hDialog, GWL_STYLE) & DS_CONTEXTHELP) ||
                    (::GetWindowLongPtrW(hDialog, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    ::GetClientRect(hDialog, &w.client);
    w.tree = ChildRect(hDialog, ::FindWindowExW(hDialog, nullptr, L"SysTreeView32", nullptr));
    w.ok = ChildRect(hDialog, ::GetDlgItem(hDialog, IDOK));
    w.cancel = ChildRect(hDialog, ::GetDlgItem(hDialog, IDCANCEL));
    // FALSE as the first parameter tells the dialog that it gets an item list and not a path. The
    // message is sent, not posted, so the state of the OK button can be read right after it.
    if (w.select) {
        ::SendMessageW(hDialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(w.select));
        w.okEnabledAfterSelect = ::IsWindowEnabled(::GetDlgItem(hDialog, IDOK)) != FALSE;
    }
    ::PostMessageW(hDialog, WM_COMMAND, w.button, 0);
}

// Runs the folder dialog, which blocks until it is closed. The watch and the timer must therefore
// be in place before the call, and both are taken down after it.
std::wstring Browse(BrowseWatch& watch, const wchar_t* initial)
{
    s_pWatch = &watch;
    // A timer without a window posts to this thread's queue, and the dialog's modal loop
    // dispatches it from there.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 20, WatchBrowseBus);
    std::wstring chosen = Str(CVyFileSys().BrowseForFolder(nullptr, initial));
    ::KillTimer(nullptr, timer);
    s_pWatch = nullptr;
    return chosen;
}

}

// Wine's dialog now and then fails to expand a folder made just before it opens: the folders
// chosen here are the prefix's own, which the dialog only reads.
TEST(VyFileSysFolders, FolderDialogReturnsTheInitialFolderOnOk)
{
    std::wstring folder = Str(CVyFileSys().GetSystemDirectoryW());
    BrowseWatch watch = {IDOK};
    // OK must not be pressed before the tree has reached the initial folder, or another folder
    // would be returned.
    watch.waitFor = L"system32";
    EXPECT_EQ(Browse(watch, folder.c_str()), folder);
    // A count of 100 would mean that the wait ran out without the folder being selected.
    EXPECT_LT(watch.ticks, 100);
    ASSERT_NE(watch.hDialog, (HWND) nullptr);
    EXPECT_FALSE(watch.contextHelp);
    // The buttons sit in the lower right corner, 5 pixels from the edges and 10 apart, and the
    // tree fills what is left above them with the same margin.
    const int kMargin = 5;
    EXPECT_EQ(watch.cancel.right, watch.client.right - kMargin);
    EXPECT_EQ(watch.cancel.bottom, watch.client.bottom - kMargin);
    EXPECT_EQ(watch.ok.right, watch.cancel.left - 10);
    EXPECT_EQ(watch.ok.bottom, watch.cancel.bottom);
    EXPECT_EQ(watch.ok.right - watch.ok.left, watch.cancel.right - watch.cancel.left);
    EXPECT_EQ(watch.tree.left, kMargin);
    EXPECT_EQ(watch.tree.top, kMargin);
    EXPECT_EQ(watch.tree.right, watch.client.right - kMargin);
    EXPECT_EQ(watch.tree.bottom, watch.ok.top - kMargin);
}

// Cancel gives an empty text even when an initial folder was passed, and a null initial folder
// still opens the dialog.
TEST_F(FileSysSandbox, FolderDialogCancelledGivesEmpty)
{
    BrowseWatch watch = {IDCANCEL};
    EXPECT_EQ(Browse(watch, m_dir.c_str()), L"");
    EXPECT_NE(watch.hDialog, (HWND) nullptr);
    BrowseWatch noInitial = {IDCANCEL};
    EXPECT_EQ(Browse(noInitial, nullptr), L"");
}

TEST(VyFileSysFolders, FolderDialogDisablesOkWithoutAFolderPath)
{
    CVyPidl idl;
    BrowseWatch watch = {IDCANCEL};
    // The computer's entry with all the drives is a shell folder without a path on disk, so there
    // would be nothing to return for it.
    watch.select = idl.GetSpecialFolder(nullptr, CSIDL_DRIVES);
    std::wstring windows = Str(CVyFileSys().GetWindowsDirectoryW());
    Browse(watch, windows.c_str());
    EXPECT_FALSE(watch.okEnabledAfterSelect);
    // The list is deleted only after the dialog has closed, since the watcher passes it on while
    // the dialog is open.
    idl.Delete(watch.select);

    BrowseWatch folder = {IDOK};
    std::wstring system = Str(CVyFileSys().GetSystemDirectoryW());
    // The counterpart: selecting a real folder leaves OK enabled, and that selection is returned
    // instead of the initial folder.
    folder.select = idl.GetIDL(system.c_str(), nullptr);
    EXPECT_EQ(Browse(folder, windows.c_str()), system);
    EXPECT_TRUE(folder.okEnabledAfterSelect);
    idl.Delete(folder.select);
}

TEST(VyFileSysFolders, FolderDialogKeepsADriveRootsBackslash)
{
    BrowseWatch watch = {IDOK};
    EXPECT_EQ(Browse(watch, L"C:\\"), L"C:\\");
    wchar_t* chosen = nullptr;
    // Browse calls the class method, so the free function needs the same preparation written out
    // here.
    BrowseWatch again = {IDOK};
    s_pWatch = &again;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 20, WatchBrowseBus);
    chosen = vy_BrowseForFolder(nullptr, L"C:\\windows");
    ::KillTimer(nullptr, timer);
    s_pWatch = nullptr;
    EXPECT_EQ(std::wstring(chosen), L"C:\\windows");
}
