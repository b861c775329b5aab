/*
 * Checks how the wide and narrow INI classes read, write and refuse entries, mostly by pointing
 * both at one settings.ini in a sandbox folder, so that what one writes the other can be asked
 * for. The IniFileTest cases go through WriteKeyString, WriteKeyInt and their getters, and compare
 * the raw bytes on disk where a refusal must leave the file alone. The IniFileSection cases
 * instead write headers through the public m_Writer stream, which has to be opened first and
 * closed before the file is read back. Both kinds of write report failure as 0.
 */
#include "system/inifile.h"

#include "support/vytest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Some tests put their own first bytes at this path before any key is written, since the
        // encoding a file starts with decides what can be stored in it.
        m_path = vytest::SandboxDir() + L"settings.ini";
        m_wide.SetFullFile(m_path.c_str());
        m_narrow.SetFullFile(m_path.c_str());
    }

    std::wstring m_path;
    CVyIniFile m_wide;
    CVyIniFileA m_narrow;
};

}

TEST_F(IniFileTest, ValuesReadBackTrimmedAndCut)
{
    struct Row {
        std::wstring written;
        std::wstring read;
    };
    // Trailing blanks are gone after reading, an empty value stays empty, and a value of 2000
    // characters comes back as its first 1023.
    const Row rows[] = {
        {L"abc", L"abc"},
        {L"abc  ", L"abc"},
        {L"", L""},
        {std::wstring(2000, L'v'), std::wstring(1023, L'v')},
    };
    int i = 0;
    for (const Row& row : rows) {
        // A separate key per row keeps one row's value from answering for another. The increment
        // happens here, so a failure message shows the row's index plus one: key0 reports 1.
        const std::wstring key = L"key" + std::to_wstring(i++);
        ASSERT_TRUE(m_wide.WriteKeyString(L"General", key.c_str(), row.written.c_str())) << i;
        EXPECT_STREQ(m_wide.GetKeyString(L"General", key.c_str()), row.read.c_str()) << i;
    }
}

// The profile services keep a file in the encoding they found it in, and start a new one in the ANSI
// code page; a host that stores texts beyond it starts the file as UTF-16 with its byte-order mark.
TEST_F(IniFileTest, UnicodeValuesNeedAUnicodeFile)
{
    // The two mark bytes alone make this a UTF-16 file. They must be there before the first write,
    // as both the key and the value hold Chinese characters.
    vytest::WriteAll(m_path, "\xff\xfe");
    ASSERT_TRUE(m_wide.WriteKeyString(L"General", L"\u540d\u524d", L"\u4e2d\u6587 text"));
    EXPECT_STREQ(m_wide.GetKeyString(L"General", L"\u540d\u524d"), L"\u4e2d\u6587 text");
}

TEST_F(IniFileTest, IntegersAndMissingEntries)
{
    EXPECT_TRUE(m_wide.WriteKeyInt(L"Numbers", L"negative", -5));
    EXPECT_EQ(m_wide.GetKeyInt(L"Numbers", L"negative"), -5);
    // Integers are stored as decimal text, so the string getter sees the sign and the digit.
    EXPECT_STREQ(m_wide.GetKeyString(L"Numbers", L"negative"), L"-5");
    EXPECT_TRUE(m_narrow.WriteKeyInt("Numbers", "big", 123456));
    EXPECT_EQ(m_narrow.GetKeyInt("Numbers", "big"), 123456);

    // A missing key, section or file gives 0 or an empty string, so a caller cannot tell a missing
    // integer from a stored 0.
    EXPECT_EQ(m_wide.GetKeyInt(L"Numbers", L"missing"), 0);
    EXPECT_EQ(m_wide.GetKeyInt(L"Missing", L"negative"), 0);
    EXPECT_STREQ(m_wide.GetKeyString(L"Numbers", L"missing"), L"");
    CVyIniFile absent((vytest::SandboxDir() + L"absent.ini").c_str());
    EXPECT_EQ(absent.GetKeyInt(L"Numbers", L"negative"), 0);
    EXPECT_STREQ(absent.GetKeyString(L"Numbers", L"negative"), L"");
}

TEST_F(IniFileTest, NarrowAndWideSeeTheSameKeys)
{
    ASSERT_TRUE(m_narrow.WriteKeyString("Shared", "name", "value  "));
    EXPECT_STREQ(m_wide.GetKeyString(L"Shared", L"name"), L"value");
    ASSERT_TRUE(m_wide.WriteKeyString(L"Shared", L"other", L"wide"));
    EXPECT_STREQ(m_narrow.GetKeyString("Shared", "other"), "wide");
    EXPECT_STREQ(m_narrow.GetKeyString("Shared", "none"), "");

    // The narrow class cuts at the same 1023 as the wide one.
    ASSERT_TRUE(m_narrow.WriteKeyString("Shared", "long", std::string(2000, 'n').c_str()));
    EXPECT_STREQ(m_narrow.GetKeyString("Shared", "long"), std::string(1023, 'n').c_str());
}

TEST_F(IniFileTest, LineBreaksInNamesOrValuesAreRefused)
{
    struct Row {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
    };
    // A line break would end the line early and let the rest stand as lines of their own: the
    // first row would add a section Injected holding k=v. The last row shows that a carriage
    // return without a line feed is refused as well.
    const Row rows[] = {
        {L"General", L"k", L"x\r\n[Injected]\r\nk=v"},
        {L"General", L"k\n[Injected]\nk", L"v"},
        {L"General]\n[Injected", L"k", L"v"},
        {L"General", L"k", L"only\rcarriage"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(m_wide.WriteKeyString(row.section, row.key, row.value), 0);
        // The narrow class gets the same texts, converted, so both classes are held to the same
        // rule.
        CVyStringA section, key, value;
        section.FromWide(row.section);
        key.FromWide(row.key);
        value.FromWide(row.value);
        EXPECT_EQ(m_narrow.WriteKeyString(section, key, value), 0);
    }
    // A result of 0 alone would not rule out a partial write, so the raw bytes and a lookup of the
    // forged section are checked too.
    EXPECT_EQ(vytest::ReadAll(m_path).find("Injected"), std::string::npos);
    EXPECT_STREQ(m_wide.GetKeyString(L"Injected", L"k"), L"");
}

TEST_F(IniFileTest, WithoutAPathNothingIsReadOrWritten)
{
    // Objects built without a path must report 0 or an empty string rather than fall back to some
    // default file.
    CVyIniFile none;
    CVyIniFileA noneA;
    EXPECT_EQ(none.WriteKeyString(L"General", L"k", L"v"), 0);
    EXPECT_EQ(noneA.WriteKeyString("General", "k", "v"), 0);
    EXPECT_STREQ(none.GetKeyString(L"General", L"k"), L"");
    EXPECT_STREQ(noneA.GetKeyString("General", "k"), "");
    EXPECT_EQ(noneA.GetKeyInt("General", "k"), 0);
}

TEST(IniFileA, PathOutsideTheAnsiCodePageStillReachesTheFile)
{
    const std::wstring dir = vytest::SandboxDir() + L"\u8bbe\u7f6e\u0434\u0430\\";
    ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
    const std::wstring path = dir + L"\u0444\u0430\u0439\u043b.ini";
    // The narrow class still takes and keeps its path as wide text; the sections, keys and values
    // are what is narrow. The folder has to exist before the first write.
    CVyIniFileA ini(path.c_str());
    EXPECT_STREQ(ini.m_strFile, path.c_str());
    ASSERT_TRUE(ini.WriteKeyString("General", "key", "value"));
    EXPECT_STREQ(ini.GetKeyString("General", "key"), "value");
    // Finding the pair as consecutive single bytes also shows that this file was not started as
    // UTF-16, where a zero byte would follow each of these letters.
    EXPECT_NE(vytest::ReadAll(path).find("key=value"), std::string::npos);
}

TEST(IniFileSection, HeadersAreWrittenInTheWritersEncoding)
{
    struct Row {
        bool narrow;
        ECharSet charSet;
        std::string bytes;
    };
    // The narrow class writes its bytes as they are even on a stream set to UTF-16, while the wide
    // class converts to the stream's character set. The header and its line feed are ten
    // characters, so 10 bytes, or 20 in UTF-16. That row gives its length explicitly, since the
    // zero bytes would otherwise end the string after the bracket.
    const Row rows[] = {
        {true, VY_CHARSET_UTF16, "[General]\n"},
        {false, VY_CHARSET_UTF16, std::string("[\0G\0e\0n\0e\0r\0a\0l\0]\0\n\0", 20)},
        {false, VY_CHARSET_UTF8, "[General]\n"},
    };
    const std::wstring dir = vytest::SandboxDir();
    int i = 0;
    for (const Row& row : rows) {
        const std::wstring path = dir + std::to_wstring(i++) + L".ini";
        CVyIniFile wide;
        CVyIniFileA narrow;
        CVyStdioFile& writer = row.narrow ? narrow.m_Writer : wide.m_Writer;
        // Binary mode keeps the line feed from being expanded to two bytes, which would upset the
        // counts.
        ASSERT_TRUE(writer.Open(path.c_str(), L"wb"));
        writer.SetCharSet(row.charSet);
        int written = row.narrow ? narrow.WriteSection("General") : wide.WriteSection(L"General");
        // The result counts bytes, not characters: 20 for the UTF-16 row.
        EXPECT_EQ(written, (int)row.bytes.size()) << i;
        writer.Close();
        EXPECT_EQ(vytest::ReadAll(path), row.bytes) << i;
    }
}

TEST(IniFileSection, ClosedWriterWritesNothing)
{
    CVyIniFile wide;
    CVyIniFileA narrow;
    EXPECT_EQ(wide.WriteSection(L"General"), 0);
    EXPECT_EQ(narrow.WriteSection("General"), 0);
}

TEST(IniFileSection, NameWithALineBreakOrClosingBracketWritesNothing)
{
    const std::wstring path = vytest::SandboxDir() + L"broken.ini";
    CVyIniFile wide;
    CVyIniFileA narrow;
    wide.m_Writer.Open(path.c_str(), L"wb");
    // The narrow writer borrows the stream the wide one opened, so both write to one file and a
    // single Close ends it.
    narrow.m_Writer.SetStream(wide.m_Writer);
    EXPECT_EQ(wide.WriteSection(L"a]\n[Injected"), 0);
    EXPECT_EQ(wide.WriteSection(L"a\r"), 0);
    EXPECT_EQ(narrow.WriteSection("a]\r\n[Injected"), 0);
    // A closing bracket is refused without a line break too, because it would end the header
    // early.
    EXPECT_EQ(wide.WriteSection(L"a]b"), 0);
    EXPECT_EQ(narrow.WriteSection("a]"), 0);
    // Four letters, two brackets and the line feed make 7.
    EXPECT_EQ(narrow.WriteSection("Kept"), 7);
    wide.m_Writer.Close();
    EXPECT_EQ(vytest::ReadAll(path), "[Kept]\n");
}

TEST(IniFileSection, CopiesShareTheWritersStream)
{
    const std::wstring path = vytest::SandboxDir() + L"copy.ini";
    CVyIniFileA original(path.c_str());
    ASSERT_TRUE(original.m_Writer.Open(path.c_str(), L"wb"));
    // Copying and assigning take over the FILE pointer itself. The three objects therefore share
    // one position and buffer, and their headers land in the order a, b, c. One Close through the
    // original ends the stream for all of them, so nothing may be written through the copies
    // afterwards.
    CVyIniFileA copy(original);
    CVyIniFileA assigned;
    assigned = original;
    EXPECT_STREQ(copy.m_strFile, path.c_str());
    EXPECT_EQ((FILE*)copy.m_Writer, (FILE*)original.m_Writer);
    EXPECT_EQ((FILE*)assigned.m_Writer, (FILE*)original.m_Writer);
    original.WriteSection("a");
    copy.WriteSection("b");
    assigned.WriteSection("c");
    original.m_Writer.Close();
    EXPECT_EQ(vytest::ReadAll(path), "[a]\n[b]\n[c]\n");

    CVyIniFile wide(path.c_str());
    CVyIniFile wideCopy(wide);
    EXPECT_STREQ(wideCopy.m_strFile, path.c_str());
}

// Names the profile services would read back as another key, a section or a comment: refused by
// both classes, and the file stays as it was.
TEST_F(IniFileTest, NamesThatWouldForgeOtherEntriesAreRefused)
{
    // A first entry gives the file known contents, so the comparison at the end has something to
    // protect.
    ASSERT_TRUE(m_wide.WriteKeyString(L"S", L"kept", L"1"));
    const std::string before = vytest::ReadAll(m_path);
    struct Row {
        const wchar_t* section;
        const wchar_t* key;
    };
    // Written out, the first row would give the line mode=forged=z, which reads back as key mode
    // with the value forged=z. A key starting with = has no name, [ opens a section header even
    // after blanks, and ; starts a comment. A ] inside a section name would close its header
    // early.
    const Row rows[] = {
        {L"S", L"mode=forged"},
        {L"S", L"=z"},
        {L"S", L"[Stray"},
        {L"S", L"  [Stray"},
        {L"S", L";comment"},
        {L"S]x", L"k"},
        {L"Stray]", L"k"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(m_wide.WriteKeyString(row.section, row.key, L"z"), 0) << row.key;
        CVyStringA section, key;
        section.FromWide(row.section);
        key.FromWide(row.key);
        EXPECT_EQ(m_narrow.WriteKeyString(section, key, "z"), 0) << row.key;
    }
    EXPECT_EQ(vytest::ReadAll(m_path), before);
    EXPECT_STREQ(m_wide.GetKeyString(L"S", L"mode"), L"");
    // The same characters are fine in a value, since the line is split at its first = and the rest
    // is plain text.
    EXPECT_TRUE(m_wide.WriteKeyString(L"S", L"mode", L"a=b;[c]"));
    EXPECT_STREQ(m_narrow.GetKeyString("S", "mode"), "a=b;[c]");
}

TEST_F(IniFileTest, NewFileFromTheWideClassKeepsEveryCharacter)
{
    const wchar_t* text = L"gr\u00fc\u00dfe \u4f60\u597d";
    ASSERT_TRUE(m_wide.WriteKeyString(L"S", L"greeting", text));
    // The wide class starts a new file with the UTF-16 mark, so the Chinese characters do not
    // depend on the ANSI code page. The narrow write below must then fit into that encoding.
    EXPECT_EQ(vytest::ReadAll(m_path).substr(0, 2), "\xff\xfe");
    EXPECT_STREQ(m_wide.GetKeyString(L"S", L"greeting"), text);
    EXPECT_TRUE(m_narrow.WriteKeyString("S", "plain", "ascii"));
    EXPECT_STREQ(m_wide.GetKeyString(L"S", L"plain"), L"ascii");
}

TEST_F(IniFileTest, ExistingAnsiFileRefusesWhatItCannotSpell)
{
    // Without a mark the file counts as ANSI. Chinese text in a value or key is refused as a whole
    // rather than stored as something else, and k keeps its v. Plain text still goes in, and the
    // file is not turned into UTF-16.
    vytest::WriteAll(m_path, "[S]\r\nk=v\r\n");
    EXPECT_EQ(m_wide.WriteKeyString(L"S", L"k", L"\u4f60\u597d"), 0);
    EXPECT_EQ(m_wide.WriteKeyString(L"S", L"\u4f60", L"v"), 0);
    EXPECT_EQ(vytest::ReadAll(m_path), "[S]\r\nk=v\r\n");
    EXPECT_TRUE(m_wide.WriteKeyString(L"S", L"k", L"plain"));
    EXPECT_STREQ(m_wide.GetKeyString(L"S", L"k"), L"plain");
    EXPECT_NE(vytest::ReadAll(m_path).substr(0, 2), "\xff\xfe");
}

// A UTF-8 file cannot spell half of a surrogate pair: such a key or value would come back as
// another text, so it is refused, and the file keeps what it had.
TEST_F(IniFileTest, ExistingUtf8FileRefusesWhatItCannotSpell)
{
    vytest::WriteAll(m_path, "\xEF\xBB\xBF[S]\r\nk=v\r\n");
    // These are a high half without its low one, a low half without its high one, and a lone half
    // as the section name.
    EXPECT_EQ(m_wide.WriteKeyString(L"S", L"a\xD800", L"v"), 0);
    EXPECT_EQ(m_wide.WriteKeyString(L"S", L"k", L"\xDC00x"), 0);
    EXPECT_EQ(m_wide.WriteKeyString(L"\xD83D", L"k", L"v"), 0);
    EXPECT_EQ(vytest::ReadAll(m_path), "\xEF\xBB\xBF[S]\r\nk=v\r\n");
    // U+1F600 is held as the pair D83D DE00, so the half refused above as a section is accepted
    // once its partner follows.
    const wchar_t* text = L"gr\u00fc\u00dfe \U0001F600";
    EXPECT_TRUE(m_wide.WriteKeyString(L"S", L"k", text));
    EXPECT_STREQ(m_wide.GetKeyString(L"S", L"k"), text);
}
