/*
 * Drives two file wrappers through real files under the sandbox directory: CVyFile, which holds a
 * Win32 handle, and CVyStdioFile, which holds a C stream. A typical test opens a path, acts
 * through the wrapper, closes it, then compares the bytes read back with vytest::ReadAll, so
 * buffering inside the wrapper cannot hide a wrong result. The CVyFile tests also look at public
 * members such as m_hFile, m_pView and m_hMapping to see what Open, the mapping calls and Close
 * leave behind. Table-driven tests give their rows numbered files in one directory.
 */
#include "system/file.h"

#include "support/vytest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The explicit byte count keeps the zero high bytes of ASCII characters: L"ab" becomes the four
// bytes 61 00 62 00. Neither a byte order mark nor a terminator is added.
std::string Utf16Bytes(const std::wstring& text)
{
    return std::string((const char*)text.data(), text.size() * sizeof(wchar_t));
}

// Records what the file looked like when Close asked for its final size, and applies it.
class CSizedFile : public CVyFile {
public:
    // The members are recorded before SetEnd runs, so they show the state in which Close made the
    // call. The cut needs m_hFile still open and m_ullOriginSize not yet reset.
    int CorrectFileSize() override
    {
        ++calls;
        sawView = m_pView != nullptr;
        sawMapping = m_hMapping != nullptr;
        sawFile = m_hFile != nullptr;
        return SetEnd((LONGLONG)m_ullOriginSize);
    }

    // The flags start at the opposite of what the test expects, so a hook that is not called
    // cannot pass by accident.
    int calls = 0;
    bool sawView = true;
    bool sawMapping = true;
    bool sawFile = false;
};

}

TEST(VyFile, SparseFileReportsSizesAndPositionsPastFourGigabytes)
{
    const std::wstring path = vytest::SandboxDir() + L"big.bin";
    // Neither offset fits in 32 bits. Cut to its low half, kFiveGB would read 705032704 and
    // kFourGB would read 0, so a lost high half shows up at once.
    const LONGLONG kFiveGB = 5000000000LL;
    const LONGLONG kFourGB = 4294967296LL;
    CVyFile file;
    ASSERT_TRUE(file.Open(path.c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
    // DeviceIoControl needs this counter because no OVERLAPPED is passed. The sparse flag is set
    // before the file grows, so that the five gigabytes need not be allocated on disk.
    DWORD returned = 0;
    ::DeviceIoControl(file.m_hFile, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    ASSERT_TRUE(file.SetEnd(kFiveGB));
    EXPECT_EQ(file.GetSize(), (ULONGLONG)kFiveGB);

    ASSERT_TRUE(file.Go(kFourGB));
    EXPECT_EQ(file.Pos(), kFourGB);
    EXPECT_EQ(file.Write("xyz", 3), 3u);
    // The write left the position at kFourGB + 3, so stepping back three bytes returns to the
    // start of "xyz".
    EXPECT_TRUE(file.GoBy(-3));
    // The fourth byte stays zero and terminates the three bytes read, as the string comparison
    // needs.
    char back[4] = {};
    EXPECT_EQ(file.Read(back, 3), 3);
    EXPECT_STREQ(back, "xyz");
    EXPECT_TRUE(file.GoEnd());
    EXPECT_EQ(file.Pos(), kFiveGB);
    EXPECT_TRUE(file.Close());
    ::DeleteFileW(path.c_str());
}

TEST(VyFile, ReadOnlyOpenSharesReadingOnly)
{
    const std::wstring path = vytest::SandboxDir() + L"shared.bin";
    vytest::WriteAll(path, "data");
    // This handle writes but shares both reading and writing, so a later open can only be refused
    // because of the share mode it asks for itself.
    HANDLE writer = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);

    CVyFile reader;
    // Read-only access shares reading only, which conflicts with the writer already there. The
    // failed open leaves m_hFile null, not INVALID_HANDLE_VALUE, while m_strName still holds the
    // path that was tried.
    EXPECT_FALSE(reader.Open(path.c_str(), GENERIC_READ, OPEN_EXISTING));
    EXPECT_EQ(reader.m_hFile, (HANDLE) nullptr);
    EXPECT_STREQ(reader.m_strName, path.c_str());

    CVyFile both;
    // With write access requested the object shares writing too, so it can live beside the writer.
    EXPECT_TRUE(both.Open(path.c_str(), GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
    EXPECT_EQ(both.GetSize(), 4u);
    both.Close();
    ::CloseHandle(writer);
}

TEST(VyFile, ClosedFileFailsEveryOperation)
{
    const std::wstring path = vytest::SandboxDir() + L"closed.bin";
    CVyFile file;
    ASSERT_TRUE(file.Open(path.c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
    EXPECT_EQ(file.Write("abc", 3), 3u);
    EXPECT_TRUE(file.Close());

    char buffer[4];
    // The failure values differ by method: Write gives 0xFFFFFFFF, since 0 is a possible count,
    // Read and GetSize give 0, and Pos gives -1, since 0 is a valid position.
    EXPECT_EQ(file.Write("abc", 3), 0xFFFFFFFFu);
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.Pos(), -1);
    EXPECT_FALSE(file.Go(0));
    EXPECT_FALSE(file.SetEnd(1));
    EXPECT_FALSE(file.CreateMapping(PAGE_READONLY, 0));
    EXPECT_EQ(file.MapViewOfFile(FILE_MAP_READ), (void*)nullptr);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(vytest::ReadAll(path), "abc");
}

TEST(VyFile, SetEndCutsTheFile)
{
    const std::wstring path = vytest::SandboxDir() + L"cut.bin";
    vytest::WriteAll(path, std::string(100, 'x'));
    CVyFile file;
    ASSERT_TRUE(file.Open(path.c_str(), GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
    EXPECT_TRUE(file.SetEnd(10));
    EXPECT_EQ(file.GetSize(), 10u);
    file.Close();
    EXPECT_EQ(vytest::ReadAll(path), std::string(10, 'x'));
}

TEST(VyFile, OpeningAnOpenObjectClosesItsFormerFile)
{
    const std::wstring dir = vytest::SandboxDir();
    const std::wstring first = dir + L"first.bin", second = dir + L"second.bin";
    CVyFile file;
    ASSERT_TRUE(file.Open(first.c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
    ASSERT_TRUE(file.Open(second.c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
    // A share mode of 0 is refused while another handle to the file is open, so success here
    // proves that the second Open closed first.bin.
    HANDLE exclusive =
        ::CreateFileW(first.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(exclusive, INVALID_HANDLE_VALUE);
    if (exclusive != INVALID_HANDLE_VALUE)
        ::CloseHandle(exclusive);
    EXPECT_STREQ(file.m_strName, second.c_str());
    file.Close();
}

TEST(VyFile, MappedViewWritesReachTheFile)
{
    const std::wstring path = vytest::SandboxDir() + L"mapped.bin";
    vytest::WriteAll(path, "hello world");
    CVyFile file;
    ASSERT_TRUE(file.Open(path.c_str(), GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
    // A size of 0 maps the file at its present length, here 11 bytes. The read-write protection
    // needs a handle opened for both reading and writing.
    ASSERT_TRUE(file.CreateMapping(PAGE_READWRITE, 0));
    BYTE* view = (BYTE*)file.MapViewOfFile(FILE_MAP_WRITE);
    ASSERT_NE(view, (BYTE*)nullptr);
    EXPECT_EQ(file.m_pViewCursor, view);
    memcpy(view, "HELLO", 5);
    // Close is called with the view still mapped and must release view, mapping and handle itself.
    // Only the first five bytes were changed, so " world" stays.
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.m_pView, (BYTE*)nullptr);
    EXPECT_EQ(file.m_pViewCursor, (BYTE*)nullptr);
    EXPECT_EQ(file.m_hMapping, (HANDLE) nullptr);
    EXPECT_EQ(vytest::ReadAll(path), "HELLO world");
}

TEST(VyFile, UnmapForgetsTheView)
{
    const std::wstring path = vytest::SandboxDir() + L"unmap.bin";
    vytest::WriteAll(path, "abc");
    CVyFile file;
    ASSERT_TRUE(file.Open(path.c_str(), GENERIC_READ, OPEN_EXISTING));
    ASSERT_TRUE(file.CreateMapping(PAGE_READONLY, 0));
    ASSERT_NE(file.MapViewOfFile(FILE_MAP_READ), (void*)nullptr);
    EXPECT_TRUE(file.UnmapViewOfFile());
    EXPECT_EQ(file.m_pView, (BYTE*)nullptr);
    // The first call cleared m_pView, so a second one has nothing to unmap and reports failure.
    EXPECT_FALSE(file.UnmapViewOfFile());
    file.Close();
}

TEST(VyFile, CloseCallsCorrectFileSizeOnceBetweenUnmappingAndClosing)
{
    const std::wstring path = vytest::SandboxDir() + L"grown.bin";
    CSizedFile file;
    ASSERT_TRUE(file.Open(path.c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
    // Grow the file for the mapping, fill the part that counts, then let the hook cut it back.
    ASSERT_TRUE(file.CreateMapping(PAGE_READWRITE, 4096));
    BYTE* view = (BYTE*)file.MapViewOfFile(FILE_MAP_WRITE);
    ASSERT_NE(view, (BYTE*)nullptr);
    memcpy(view, "0123456789", 10);
    file.SetGrossSize(4096);
    // The hook cuts the file to this value, so it must be set before Close. Close resets both
    // sizes afterwards.
    file.SetOriginSize(10);
    EXPECT_TRUE(file.Close());

    EXPECT_EQ(file.calls, 1);
    // Windows refuses to shorten a file while a mapping of it is in use, so view and mapping must
    // be gone before the hook calls SetEnd.
    EXPECT_FALSE(file.sawView);
    EXPECT_FALSE(file.sawMapping);
    EXPECT_TRUE(file.sawFile);
    EXPECT_EQ(file.m_ullGrossSize, 0u);
    EXPECT_EQ(file.m_ullOriginSize, 0u);
    EXPECT_EQ(vytest::ReadAll(path), "0123456789");

    file.Close();
    EXPECT_EQ(file.calls, 1);
}

TEST(VyFile, OpenAndCloseReleaseTheLineBuffers)
{
    const std::wstring path = vytest::SandboxDir() + L"buffers.bin";
    CVyFile file;
    file.m_lb1.Create(16);
    file.m_lb2.Create(16);
    ASSERT_TRUE(file.Open(path.c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
    EXPECT_EQ(file.m_lb1.GetSize(), 0);
    // Open has released both buffers, so this one is created again to give Close something to
    // release.
    file.m_lb2.Create(16);
    file.Close();
    EXPECT_EQ(file.m_lb2.GetSize(), 0);
}

TEST(VyStdioFile, WideWritesByCharacterSet)
{
    struct Row {
        const wchar_t* mode;
        ECharSet charSet;
        std::wstring text;
        int written;            // as the stream counts them, before any line-end translation
        std::string bytes;
    };
    // Literals with inner zero bytes carry an explicit length, or they would end at the first
    // zero. The two non-ASCII characters take 2 + 3 = 5 bytes in UTF-8. U+0A0D is stored as 0D 0A;
    // a translating stream would turn it into 0D 0D 0A.
    const Row rows[] = {
        {L"wb", VY_CHARSET_UTF16, L"abc", 6, std::string("a\0b\0c\0", 6)},
        {L"wb", VY_CHARSET_UTF8, L"abc", 3, "abc"},
        {L"wb", VY_CHARSET_UTF8, L"\u00e4\u4e2d", 5, "\xc3\xa4\xe4\xb8\xad"},
        // Raw code units pass a text-mode stream untranslated; UTF-8 text gets the usual line ends.
        {L"w", VY_CHARSET_UTF16, L"a\nb", 6, std::string("a\0\n\0b\0", 6)},
        {L"w", VY_CHARSET_UTF16, L"\u0a0d", 2, std::string("\x0d\x0a", 2)},
        {L"w", VY_CHARSET_UTF8, L"a\nb", 3, "a\r\nb"},
    };
    const std::wstring dir = vytest::SandboxDir();
    int i = 0;
    for (const Row& row : rows) {
        // The index is raised here, so a failure message shows one more than the row's index: "1"
        // means rows[0] and the file 0.txt.
        const std::wstring path = dir + std::to_wstring(i++) + L".txt";
        CVyStdioFile file;
        ASSERT_TRUE(file.Open(path.c_str(), row.mode));
        file.SetCharSet(row.charSet);
        EXPECT_EQ(file.Write(row.text.c_str()), row.written) << i;
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(vytest::ReadAll(path), row.bytes) << i;
    }
}

TEST(VyStdioFile, TextModeSurvivesARawWrite)
{
    const std::wstring path = vytest::SandboxDir() + L"mixed.txt";
    CVyStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), L"w"));
    file.Write("x\n");
    // A wide write under the default character set puts out raw code units, here 0A 00. The narrow
    // writes around it still get 0D 0A, so the total is 3 + 2 + 3 = 8 bytes.
    file.Write(L"\n");
    file.Write("y\n");
    file.Close();
    EXPECT_EQ(vytest::ReadAll(path), std::string("x\r\n\n\0y\r\n", 8));
}

TEST(VyStdioFile, Utf8WriteBeyondTheScratchIsRefusedWhole)
{
    const std::wstring cjk682(682, L'\u4e2d');     // 2046 bytes of UTF-8
    struct Row {
        std::wstring text;
        int expected;
    };
    // The first row needs 1 + 2046 + 1 = 2048 bytes and just fits. One more character makes 2049,
    // and the write is refused with 0 and an empty file, not cut short.
    const Row rows[] = {
        {L"a" + cjk682 + L"a", 2048},
        {L"a" + cjk682 + L"ab", 0},
        {std::wstring(5000, L'x'), 0},
    };
    const std::wstring dir = vytest::SandboxDir();
    int i = 0;
    for (const Row& row : rows) {
        const std::wstring path = dir + std::to_wstring(i++) + L".txt";
        CVyStdioFile file;
        ASSERT_TRUE(file.Open(path.c_str(), L"wb"));
        file.SetCharSet(VY_CHARSET_UTF8);
        EXPECT_EQ(file.Write(row.text.c_str()), row.expected) << i;
        file.Close();
        EXPECT_EQ(vytest::ReadAll(path).size(), (size_t)row.expected) << i;
    }
}

TEST(VyStdioFile, ReadLineIsBoundedByCapacityNotByTheLastLine)
{
    const std::wstring path = vytest::SandboxDir() + L"lines.txt";
    vytest::WriteAll(path, "a long first line\nb\na longer third line\n");
    CVyStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), L"r"));
    CVyStringA line;
    line.New(2048);
    // The short line stands in the middle on purpose: if reading "b\n" shrank the usable room, the
    // third line would come back in pieces. GetSize stays 2049, the 2048 characters plus the
    // terminator.
    const char* expected[] = {"a long first line\n", "b\n", "a longer third line\n"};
    for (const char* text : expected) {
        ASSERT_TRUE(file.ReadLine(line));
        EXPECT_STREQ(line, text);
        EXPECT_EQ(line.GetSize(), 2049);
    }
    EXPECT_FALSE(file.ReadLine(line));
    file.Close();
}

TEST(VyStdioFile, ReadLineSplitsALineLongerThanTheBuffer)
{
    const std::wstring path = vytest::SandboxDir() + L"split.txt";
    vytest::WriteAll(path, "abcdefg\n");
    CVyStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), L"r"));
    CVyStringA small;
    // Room for three characters plus the terminator, so the eight characters of the line arrive as
    // 3 + 3 + 2, and only the last piece ends in a newline.
    small.New(3);
    const char* pieces[] = {"abc", "def", "g\n"};
    for (const char* piece : pieces) {
        ASSERT_TRUE(file.ReadLine(small));
        EXPECT_STREQ(small, piece);
    }
    EXPECT_FALSE(file.ReadLine(small));

    // A string without New has room for the terminator alone. ReadLine then returns false and
    // takes nothing from the stream, which the position of 0 confirms.
    CVyStringA none;
    EXPECT_TRUE(file.GoBegin());
    EXPECT_FALSE(file.ReadLine(none));
    EXPECT_EQ(none.GetSize(), 1);
    EXPECT_EQ(file.Pos(), 0);
    file.Close();
}

TEST(VyStdioFile, ReadLineWReadsUtf16Lines)
{
    const std::wstring path = vytest::SandboxDir() + L"wide.txt";
    vytest::WriteAll(path, Utf16Bytes(L"\u4e2d\u6587\nsecond line\n"));
    CVyStdioFile file;
    // Binary mode keeps the stream from translating single bytes inside the two-byte units.
    ASSERT_TRUE(file.Open(path.c_str(), L"rb"));
    CVyString line;
    line.New(100);
    ASSERT_TRUE(file.ReadLineW(line));
    EXPECT_STREQ(line, L"\u4e2d\u6587\n");
    ASSERT_TRUE(file.ReadLineW(line));
    EXPECT_STREQ(line, L"second line\n");
    EXPECT_FALSE(file.ReadLineW(line));
    file.Close();
}

TEST(VyStdioFile, FindLooksThroughLinesAndReturnsToTheStart)
{
    const std::wstring dir = vytest::SandboxDir();
    const std::wstring narrow = dir + L"find.txt", wide = dir + L"findw.txt";
    vytest::WriteAll(narrow, "ab\nsomething longer\nthe needle is here\n");
    vytest::WriteAll(wide, Utf16Bytes(L"ab\nsomething longer\nthe needle is here\n"));

    CVyStdioFile file;
    ASSERT_TRUE(file.Open(narrow.c_str(), L"r"));
    // The match is in the third line, so Find has to read on and then rewind. The failing search
    // after it runs to the end of the file and must rewind too.
    EXPECT_TRUE(file.Find("needle"));
    EXPECT_EQ(file.Pos(), 0);
    EXPECT_FALSE(file.Find("haystack"));
    EXPECT_EQ(file.Pos(), 0);
    EXPECT_FALSE(file.Find(nullptr));
    file.Close();

    ASSERT_TRUE(file.Open(wide.c_str(), L"rb"));
    EXPECT_TRUE(file.FindW(L"needle"));
    EXPECT_EQ(file.Pos(), 0);
    EXPECT_FALSE(file.FindW(L"haystack"));
    EXPECT_EQ(file.Pos(), 0);
    file.Close();
}

TEST(VyStdioFile, LengthKeepsThePosition)
{
    const std::wstring path = vytest::SandboxDir() + L"length.bin";
    vytest::WriteAll(path, "0123456789");
    CVyStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), L"rb"));
    EXPECT_TRUE(file.Go(4, SEEK_SET));
    EXPECT_EQ(file.Length(), 10);
    EXPECT_EQ(file.Pos(), 4);
    char c = 0;
    // Reading a byte checks the real stream position, not just the reported one: offset 4 holds
    // '4'.
    EXPECT_EQ(file.Read(&c, 1), 1);
    EXPECT_EQ(c, '4');
    file.Close();
}

TEST(VyStdioFile, ClosedStreamFailsQuietly)
{
    CVyStdioFile file;
    CVyStringA line;
    line.New(10);
    EXPECT_EQ(file.Write("abc"), 0);
    EXPECT_EQ(file.Write(L"abc"), 0);
    EXPECT_EQ(file.Read(line.GetBuffer(), 5), 0);
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_FALSE(file.Go(0, SEEK_SET));
    EXPECT_EQ(file.Pos(), -1);
    EXPECT_EQ(file.Length(), 0);
    EXPECT_FALSE(file.Find("a"));
    // Closing a stream that is not open counts as success, unlike CVyFile, whose second Close
    // returns 0.
    EXPECT_TRUE(file.Close());
    EXPECT_EQ((FILE*)file, (FILE*)nullptr);
    EXPECT_FALSE(file.Open(nullptr, L"r"));
}

TEST(VyStdioFile, SharedStreamWritesToTheSameFile)
{
    const std::wstring path = vytest::SandboxDir() + L"share.txt";
    CVyStdioFile owner, borrower;
    ASSERT_TRUE(owner.Open(path.c_str(), L"wb"));
    // Both objects now hold the same FILE, so their writes share one buffer and land in call
    // order. Only the owner closes it here, and that flushes both texts.
    borrower.SetStream(owner);
    EXPECT_EQ((FILE*)borrower, (FILE*)owner);
    EXPECT_EQ(owner.Write("ab"), 2);
    EXPECT_EQ(borrower.Write("cd"), 2);
    EXPECT_TRUE(owner.Close());
    EXPECT_EQ(vytest::ReadAll(path), "abcd");
}
