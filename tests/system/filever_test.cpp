/*
 * Tests how CVyFileVer loads the version block of a file into m_strInfo and answers queries for
 * the translation, the version text and the major number from it. Expected values come from three
 * places: the library's version macros, the Win32 version functions called directly through
 * PlatformVersion, and small blocks built by hand and put into m_strInfo without a file. The usual
 * order is SetFile, GetVerInfo, then the getters; GetMajorVer with a path does the whole chain in
 * one call. Other tests cover absent data, copying and the parsing of the major number.
 */
#include "support/vytest.h"
#include "system/filever.h"
#include "vyclass_version.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <type_traits>

static_assert(std::is_copy_constructible<CVyFileVer>::value, "version data is copied");
static_assert(std::is_copy_assignable<CVyFileVer>::value, "version data is copied");

namespace {

// Copies the text up to its first NUL, so that the comparisons are made on contents and not on
// pointers.
std::wstring Text(const CVyString& s)
{
    return std::wstring(s.GetBuffer());
}

// The module must already be loaded. For an unknown name GetModuleHandleW returns null, and the
// path would be that of the running executable.
std::wstring ModulePath(const wchar_t* pszModule)
{
    wchar_t szPath[MAX_PATH] = {0};
    ::GetModuleFileNameW(::GetModuleHandleW(pszModule), szPath, MAX_PATH);
    return szPath;
}

std::wstring SystemDll()
{
    wchar_t szDir[MAX_PATH] = {0};
    ::GetSystemDirectoryW(szDir, MAX_PATH);
    return std::wstring(szDir) + L"\\kernel32.dll";
}

// What the platform itself reports for a file: the first translation and its FileVersion.
struct PlatformVersion {
    // An early return leaves version empty, which the test checks before it compares anything.
    explicit PlatformVersion(const std::wstring& path)
    {
        DWORD dwSize = ::GetFileVersionInfoSizeW(path.c_str(), nullptr);
        block.resize(dwSize);
        // The size is tested first because an empty block has no first byte to pass on.
        if (dwSize == 0 || !::GetFileVersionInfoW(path.c_str(), 0, dwSize, &block[0]))
            return;
        WORD* pwTrans = nullptr;
        UINT uLength = 0;
        if (!::VerQueryValueW(&block[0], L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pwTrans),
                              &uLength) || uLength < 4)
            return;
        wchar_t szTrans[16];
        // Language and code page become eight lower-case hex digits, the name of the string table:
        // 0x0409 and 0x04b0 give "040904b0".
        swprintf(szTrans, 16, L"%04x%04x", pwTrans[0], pwTrans[1]);
        trans = szTrans;
        wchar_t* pszVer = nullptr;
        std::wstring query = L"\\StringFileInfo\\" + trans + L"\\FileVersion";
        if (::VerQueryValueW(&block[0], query.c_str(), reinterpret_cast<void**>(&pszVer), &uLength))
            version = pszVer;
    }

    std::string block;
    std::wstring trans;
    std::wstring version;
};

std::wstring LibraryVersionText()
{
    wchar_t szVersion[64];
    swprintf(szVersion, 64, L"%d.%d.%d.0", VYCLASS_VERSION_MAJOR, VYCLASS_VERSION_MINOR, VYCLASS_VERSION_PATCH);
    return szVersion;
}

}

TEST(CVyFileVer, LibraryReportsItsOwnVersion)
{
    std::wstring path = ModulePath(L"vyclass.dll");
    CVyFileVer ver;
    ver.SetFile(path.c_str());
    EXPECT_GT(ver.GetVerInfoSize(), 0);
    ASSERT_TRUE(ver.GetVerInfo());
    EXPECT_EQ(L"040904b0", Text(ver.GetTrans()));
    EXPECT_EQ(LibraryVersionText(), Text(ver.GetVer()));
    EXPECT_EQ(VYCLASS_VERSION_MAJOR, ver.GetMajorVer(nullptr));
    EXPECT_EQ(VYCLASS_VERSION_MAJOR, CVyFileVer().GetMajorVer(path.c_str()));
}

TEST(CVyFileVer, SystemLibraryReportsWhatThePlatformReads)
{
    std::wstring path = SystemDll();
    PlatformVersion expected(path);
    ASSERT_FALSE(expected.version.empty()) << "no version data in " << std::string(path.begin(), path.end());
    CVyFileVer ver;
    int nMajor = ver.GetMajorVer(path.c_str());
    EXPECT_EQ(expected.trans, Text(ver.m_strTrans));
    EXPECT_EQ(expected.version, Text(ver.m_strVer));
    EXPECT_EQ(_wtoi(expected.version.c_str()), nMajor);
    EXPECT_GT(nMajor, 0);
    // m_strInfo counts wide characters and GetVerInfoSize counts bytes, hence the factor of two.
    EXPECT_GE(ver.m_strInfo.GetSize() * 2, ver.GetVerInfoSize());
}

TEST(CVyFileVer, FileWithoutVersionDataForgetsThePreviousFile)
{
    std::wstring noVersion = vytest::SandboxDir() + L"plain.txt";
    vytest::WriteAll(noVersion, "no version resource");
    const std::wstring paths[] = {noVersion, vytest::SandboxDir() + L"missing.dll"};
    for (const std::wstring& path : paths) {
        CVyFileVer ver;
        // The object first gets valid data from a system library; otherwise empty results for the
        // second file would not prove that the old ones were dropped.
        ASSERT_GT(ver.GetMajorVer(SystemDll().c_str()), 0);
        EXPECT_EQ(0, ver.GetMajorVer(path.c_str()));
        EXPECT_EQ(0, ver.GetVerInfoSize());
        EXPECT_FALSE(ver.GetVerInfo());
        EXPECT_TRUE(ver.m_strInfo.IsEmpty());
        EXPECT_EQ(L"", Text(ver.m_strVer));
        EXPECT_EQ(L"", Text(ver.GetTrans()));
    }
}

TEST(CVyFileVer, NoBlockAnswersNoQuery)
{
    CVyFileVer ver;
    // Both outputs start with values a failed query must overwrite with null and 0. The length
    // pointer may itself be null, as a later call shows.
    void* pValue = &ver;
    int nLength = 99;
    EXPECT_FALSE(ver.VerQueryValueW(L"\\", &pValue, &nLength));
    EXPECT_EQ(nullptr, pValue);
    EXPECT_EQ(0, nLength);
    EXPECT_FALSE(ver.VerQueryValueW(L"\\VarFileInfo\\Translation", &pValue, nullptr));
    EXPECT_FALSE(ver.VerQueryValueW(nullptr, &pValue, &nLength));
    EXPECT_FALSE(ver.VerQueryValueW(L"\\", nullptr, &nLength));
    EXPECT_EQ(L"", Text(ver.GetTrans()));
    EXPECT_EQ(L"", Text(ver.GetVer()));
    EXPECT_EQ(0, ver.GetMajorVer(nullptr));
}

namespace {

void PutWord(std::string& block, size_t at, unsigned value)
{
    block[at] = static_cast<char>(value & 0xFF);
    block[at + 1] = static_cast<char>(value >> 8);
}

void PutKey(std::string& block, size_t at, const char* pszKey)
{
    // Only the low bytes are written. The high bytes and the terminator are the zeros the block
    // was filled with, so keys must be ASCII.
    for (size_t i = 0; pszKey[i]; ++i) block[at + 2 * i] = pszKey[i];
}

// A root holding VarFileInfo\Translation; its value (language 0x0409, code page 0x04b0) ends the
// block, which is cut cutBytes before the value's end, the lengths of the nodes around it with it.
std::string TranslationBlock(size_t cutBytes)
{
    // Nodes have a 6-byte header, then the key, then padding to a multiple of four. The root key
    // ends at 6 + 32 = 38, so VarFileInfo starts at 40; its key ends at 70, so Translation starts
    // at 72; that key ends at 102, so the value fills 104 to 107.
    std::string block(108, '\0');
    PutKey(block, 6, "VS_VERSION_INFO");
    PutKey(block, 40 + 6, "VarFileInfo");
    PutWord(block, 40 + 4, 1);
    PutKey(block, 72 + 6, "Translation");
    PutWord(block, 72, 36);
    PutWord(block, 72 + 2, 4);
    PutWord(block, 104, 0x0409);
    PutWord(block, 106, 0x04b0);
    // Translation keeps its length of 36 while the nodes around it shrink. With cutBytes 2 the
    // block ends at 106, but the value still claims to reach 108.
    block.resize(108 - cutBytes);
    PutWord(block, 0, static_cast<unsigned>(block.size()));
    PutWord(block, 40, static_cast<unsigned>(block.size() - 40));
    return block;
}

void LoadBlock(CVyFileVer& ver, const std::string& block)
{
    // The size is rounded up to whole wide characters, so an odd last byte still has room.
    ver.m_strInfo.New(static_cast<int>((block.size() + 1) / 2));
    memcpy(ver.m_strInfo.GetBuffer(), block.data(), block.size());
}

}

// A value whose length field runs past the block's own length is not in the block.
TEST(CVyFileVer, ValuesRunningPastTheBlockAreNotThere)
{
    CVyFileVer whole;
    LoadBlock(whole, TranslationBlock(0));
    void* pValue = nullptr;
    int nLength = 0;
    ASSERT_TRUE(whole.VerQueryValueW(L"\\VarFileInfo\\Translation", &pValue, &nLength));
    EXPECT_EQ(4, nLength);
    EXPECT_EQ(L"040904b0", Text(whole.GetTrans()));

    CVyFileVer cut;
    LoadBlock(cut, TranslationBlock(2));
    pValue = &cut;
    nLength = 99;
    EXPECT_FALSE(cut.VerQueryValueW(L"\\VarFileInfo\\Translation", &pValue, &nLength));
    EXPECT_EQ(nullptr, pValue);
    EXPECT_EQ(0, nLength);
    EXPECT_EQ(L"", Text(cut.GetTrans()));
}

TEST(CVyFileVer, CopiesCarryTheWholeBlock)
{
    CVyFileVer original;
    original.SetFile(ModulePath(L"vyclass.dll").c_str());
    ASSERT_TRUE(original.GetVerInfo());
    original.GetTrans();
    CVyFileVer* pSource = new CVyFileVer(original);
    CVyFileVer copied(*pSource);
    CVyFileVer assigned;
    assigned.GetMajorVer(SystemDll().c_str());
    assigned = *pSource;
    // The source is deleted before the copies are read, so a copy that merely shared its buffer
    // would be caught.
    delete pSource;
    for (CVyFileVer* pVer : {&copied, &assigned}) {
        ASSERT_EQ(original.m_strInfo.GetSize(), pVer->m_strInfo.GetSize());
        EXPECT_EQ(0, memcmp(original.m_strInfo.GetBuffer(), pVer->m_strInfo.GetBuffer(),
                            original.m_strInfo.GetSize() * sizeof(wchar_t)));
        EXPECT_EQ(L"040904b0", Text(pVer->m_strTrans));
        EXPECT_EQ(LibraryVersionText(), Text(pVer->GetVer()));
    }
    // Self-assignment must not release the buffer before copying from it.
    assigned = assigned;
    EXPECT_EQ(LibraryVersionText(), Text(assigned.GetVer()));
}

TEST(CVyFileVer, MajorVersionIsTheNumberBeforeTheFirstDot)
{
    // Without a dot the result is 0, even for "1, 2, 3, 4", and so it is when nothing precedes the
    // dot, as in ".5". A blank before the dot does no harm: "10 .0.1" gives 10.
    struct Case {
        const wchar_t* pszVersion;
        int nMajor;
    } cases[] = {
        {L"6.1.7601.17514", 6},
        {L"10 .0.1", 10},
        {L"1, 2, 3, 4", 0},
        {L"", 0},
        {L".5", 0},
        {L"12.0 (build)", 12},
    };
    for (const Case& c : cases) {
        CVyFileVer ver;
        // Setting the text directly lets GetMajorVer(nullptr) parse it with no file involved.
        ver.m_strVer = c.pszVersion;
        EXPECT_EQ(c.nMajor, ver.GetMajorVer(nullptr)) << std::wstring(c.pszVersion).size();
    }
}
