#include "support/vytest.h"
#include "system/registry.h"

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

static_assert(!std::is_copy_constructible<CVyRegistry>::value, "registry objects are not copied");
static_assert(!std::is_copy_assignable<CVyRegistry>::value, "registry objects are not copied");

namespace {

const wchar_t kTestsKey[] = L"Software\\vyclass-tests";

std::wstring Text(const CVyString& s)
{
    return std::wstring(s.GetBuffer());
}

// Every test works below HKCU\Software\vyclass-tests\<test name>, which is deleted afterwards.
class CVyRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* pszName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_path = std::wstring(kTestsKey) + L"\\" + std::wstring(pszName, pszName + strlen(pszName));
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
    }
    void TearDown() override
    {
        if (m_reg.GetCurrentKey() != nullptr)
            m_reg.CloseKey();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, kTestsKey);  // only when no other test's key is left
    }

    // The test's key, created and held open
    void Open() { ASSERT_EQ(ERROR_SUCCESS, m_reg.CreateKey(HKEY_CURRENT_USER, m_path.c_str())); }
    std::wstring Sub(const wchar_t* pszName) const { return m_path + L"\\" + pszName; }

    std::wstring m_path;
    CVyRegistry m_reg;
};

}

TEST(CVyRegistry, NewObjectHoldsNothingAndSharesTheEnumerationBuffers)
{
    CVyRegistry a;
    a.m_pszEnumName[0] = L'x';
    CVyRegistry b;
    EXPECT_EQ(0, a.m_pszEnumName[0]);
    EXPECT_EQ(a.m_pszEnumName, b.m_pszEnumName);
    EXPECT_EQ(a.m_pszEnumData, b.m_pszEnumData);
    EXPECT_EQ(nullptr, b.GetRootKey());
    EXPECT_EQ(nullptr, b.GetCurrentKey());
    EXPECT_FALSE(b.PathIsValid());
    EXPECT_EQ(0, b.m_lResult);
    EXPECT_EQ(0u, b.m_nEnumIndex);
    EXPECT_EQ(TRUE, b.m_bNoFlush);
}

TEST(CVyRegistry, SetRootKeyTakesOnlyTheFourRoots)
{
    struct Case {
        HKEY hKey;
        BOOL bTaken;
    } cases[] = {
        {HKEY_CLASSES_ROOT, TRUE},
        {HKEY_CURRENT_USER, TRUE},
        {HKEY_LOCAL_MACHINE, TRUE},
        {HKEY_USERS, TRUE},
        {HKEY_CURRENT_CONFIG, FALSE},
        {HKEY_PERFORMANCE_DATA, FALSE},
        {nullptr, FALSE},
        {reinterpret_cast<HKEY>(0x1234), FALSE},
    };
    for (const Case& c : cases) {
        CVyRegistry reg;
        reg.SetRootKey(HKEY_USERS);
        EXPECT_EQ(c.bTaken, reg.SetRootKey(c.hKey));
        EXPECT_EQ(c.bTaken ? c.hKey : HKEY_USERS, reg.GetRootKey());
    }
}

TEST_F(CVyRegistryTest, EveryValueTypeRoundTrips)
{
    Open();
    const BYTE binary[] = {0, 1, 2, 0xFE, 0xFF};
    const wchar_t multi[] = L"one\0two\0";
    const wchar_t expand[] = L"%TEMP%\\x";
    const ULONGLONG qword = 0x0123456789ABCDEFull;
    const DWORD dword = 0xDEADBEEF;
    struct Case {
        const wchar_t* pszName;
        DWORD dwType;
        const void* pData;
        DWORD dwSize;
    } cases[] = {
        {L"sz", REG_SZ, L"text", 10},
        {L"expand", REG_EXPAND_SZ, expand, sizeof(expand)},
        {L"multi", REG_MULTI_SZ, multi, sizeof(multi)},
        {L"binary", REG_BINARY, binary, sizeof(binary)},
        {L"dword", REG_DWORD, &dword, sizeof(dword)},
        {L"qword", REG_QWORD, &qword, sizeof(qword)},
        {L"", REG_SZ, L"default", 16},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ERROR_SUCCESS, m_reg.SetValue(c.pszName, c.dwType, static_cast<const BYTE*>(c.pData), c.dwSize));
        std::vector<BYTE> back(c.dwSize + 4, 0xCC);
        EXPECT_EQ(ERROR_SUCCESS, m_reg.QueryValue(c.pszName, c.dwType, back.data(), c.dwSize));
        EXPECT_EQ(0, memcmp(back.data(), c.pData, c.dwSize)) << c.pszName;
        EXPECT_EQ(0xCC, back[c.dwSize]) << "written past the size";
        EXPECT_EQ(static_cast<int>(c.dwSize), m_reg.GetDataSize(c.pszName)) << c.pszName;
        EXPECT_EQ(c.dwType, m_reg.GetDataType(c.pszName)) << c.pszName;
        EXPECT_TRUE(m_reg.ValueExists(c.pszName));
    }
    EXPECT_EQ(7, m_reg.GetValueCount());
}

TEST_F(CVyRegistryTest, TextAndNumberShortcutsStoreWhatTheyRead)
{
    Open();
    EXPECT_EQ(ERROR_SUCCESS, m_reg.SetValue(L"text", L"abc"));
    EXPECT_EQ(8, m_reg.GetDataSize(L"text"));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), m_reg.GetDataType(L"text"));
    EXPECT_EQ(L"abc", Text(m_reg.ReadString(L"text")));
    EXPECT_EQ(ERROR_SUCCESS, m_reg.SetValue(L"empty", static_cast<const wchar_t*>(nullptr)));
    EXPECT_EQ(2, m_reg.GetDataSize(L"empty"));
    EXPECT_EQ(ERROR_SUCCESS, m_reg.SetValue(L"number", 4000000000u));
    EXPECT_EQ(4000000000u, m_reg.ReadInt(L"number"));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), m_reg.GetDataType(L"number"));
}

TEST_F(CVyRegistryTest, MissingValuesGiveTheDefinedResults)
{
    Open();
    EXPECT_EQ(0u, m_reg.ReadInt(L"missing"));
    EXPECT_EQ(L"", Text(m_reg.ReadString(L"missing")));
    EXPECT_EQ(-1, m_reg.GetDataSize(L"missing"));
    EXPECT_EQ(0u, m_reg.GetDataType(L"missing"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, m_reg.m_lResult);
    EXPECT_FALSE(m_reg.ValueExists(L"missing"));
    EXPECT_NE(ERROR_SUCCESS, m_reg.DeleteValue(L"missing"));
}

TEST_F(CVyRegistryTest, ReadIntOfAShortValueHasOnlyItsOwnBytes)
{
    Open();
    const BYTE two[] = {0x34, 0x12};
    ASSERT_EQ(ERROR_SUCCESS, m_reg.SetValue(L"short", REG_BINARY, two, 2));
    EXPECT_EQ(0x1234u, m_reg.ReadInt(L"short"));
}

TEST_F(CVyRegistryTest, ReadStringStopsAtItsBuffer)
{
    Open();
    std::wstring fits(2046, L'f');  // 4094 bytes with its terminator
    std::wstring tooLong(2047, L'l');
    m_reg.SetValue(L"fits", fits.c_str());
    m_reg.SetValue(L"long", tooLong.c_str());
    EXPECT_EQ(fits, Text(m_reg.ReadString(L"fits")));
    EXPECT_EQ(L"", Text(m_reg.ReadString(L"long")));
}

TEST_F(CVyRegistryTest, ValuesWithoutAnOpenKeyAreNotFound)
{
    EXPECT_FALSE(m_reg.ValueExists(L"x"));
    EXPECT_EQ(0u, m_reg.ReadInt(L"x"));
    EXPECT_NE(ERROR_SUCCESS, m_reg.SetValue(L"x", 1u));
}

TEST_F(CVyRegistryTest, EnumerationCyclesThroughTheValues)
{
    Open();
    m_reg.SetValue(L"first", L"1");
    m_reg.SetValue(L"second", L"2");
    wchar_t szName[CVyRegistry::ENUM_NAME_CHARS];
    std::vector<std::wstring> names;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ERROR_SUCCESS, m_reg.EnumValue(szName, REG_SZ, nullptr, 0));
        names.push_back(szName);
    }
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, m_reg.EnumValue(szName, REG_SZ, nullptr, 0));
    EXPECT_EQ(0u, m_reg.m_nEnumIndex);
    EXPECT_EQ(ERROR_SUCCESS, m_reg.EnumValue(szName, REG_SZ, nullptr, 0));
    EXPECT_EQ(names[0], szName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"first", L"second"}), names);
}

TEST_F(CVyRegistryTest, LongValueNamesNeitherEndTheEnumerationNorOverflowTheCallersBuffer)
{
    Open();
    const std::wstring names[] = {L"a", std::wstring(259, L'b'), std::wstring(300, L'c'), L"d",
                                  std::wstring(1000, L'e'), L"f"};
    for (const std::wstring& name : names)
        ASSERT_EQ(ERROR_SUCCESS, m_reg.SetValue(name.c_str(), L"v"));

    std::vector<std::wstring> whole;
    std::vector<wchar_t> big(1100, L'#');
    while (m_reg.EnumValue(big.data(), REG_SZ, nullptr, 0, static_cast<DWORD>(big.size())) == ERROR_SUCCESS)
        whole.push_back(big.data());
    std::vector<std::wstring> expected(std::begin(names), std::end(names));
    std::sort(whole.begin(), whole.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, whole);

    // The default room is 260 characters: longer names come back cut, the guard stays intact.
    wchar_t szName[CVyRegistry::ENUM_NAME_CHARS + 1];
    szName[CVyRegistry::ENUM_NAME_CHARS] = L'#';
    int nSeen = 0;
    while (m_reg.EnumValue(szName, REG_SZ, nullptr, 0) == ERROR_SUCCESS) {
        ++nSeen;
        EXPECT_LE(wcslen(szName), CVyRegistry::ENUM_NAME_CHARS - 1u);
    }
    EXPECT_EQ(6, nSeen);
    EXPECT_EQ(L'#', szName[CVyRegistry::ENUM_NAME_CHARS]);
}

TEST_F(CVyRegistryTest, EnumValueStrFillsTheSharedBuffers)
{
    Open();
    m_reg.SetValue(L"only", L"data");
    EXPECT_EQ(ERROR_SUCCESS, m_reg.EnumValueStr());
    EXPECT_EQ(std::wstring(L"only"), m_reg.m_pszEnumName);
    EXPECT_EQ(std::wstring(L"data"), m_reg.m_pszEnumData);
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, m_reg.EnumValueStr());
}

// A value too long for the shared data buffer is reported by name and the next call moves on.
TEST_F(CVyRegistryTest, EnumValueStrReportsALongValueAndGoesOn)
{
    Open();
    const std::wstring fits(CVyRegistry::ENUM_DATA_CHARS - 2, L'f');
    const std::wstring names[] = {L"a", L"long", L"b", L"longer", L"c"};
    const std::wstring data[] = {L"1", std::wstring(CVyRegistry::ENUM_DATA_CHARS - 1, L'l'), fits,
                                 std::wstring(10000, L'm'), L"3"};
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(ERROR_SUCCESS, m_reg.SetValue(names[i].c_str(), data[i].c_str()));

    std::vector<std::wstring> seen;
    LONG lResult = ERROR_SUCCESS;
    for (int nCalls = 0; nCalls < 10; ++nCalls) {
        lResult = m_reg.EnumValueStr();
        if (lResult == ERROR_NO_MORE_ITEMS)
            break;
        std::wstring name = m_reg.m_pszEnumName;
        std::wstring value = m_reg.m_pszEnumData;
        if (lResult == ERROR_MORE_DATA) {
            EXPECT_EQ(L"", value) << name;
            seen.push_back(name + L"=(long)");
            continue;
        }
        EXPECT_EQ(ERROR_SUCCESS, lResult) << name;
        seen.push_back(name + L"=" + (value.size() > 8 ? L"(fits)" : value));
        if (name == L"b") {
            EXPECT_EQ(fits, value);
        }
    }
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, lResult);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ((std::vector<std::wstring>{L"a=1", L"b=(fits)", L"c=3", L"long=(long)", L"longer=(long)"}), seen);
    EXPECT_EQ(0u, m_reg.m_nEnumIndex);
}

TEST(CVyRegistry, EnumerationWithoutAnOpenKeySaysSoAndDoesNotReportSuccess)
{
    vytest::MsgBoxCatcher boxes;
    CVyRegistry reg;
    wchar_t szName[CVyRegistry::ENUM_NAME_CHARS];
    EXPECT_EQ(ERROR_INVALID_HANDLE, reg.EnumValue(szName, REG_SZ, nullptr, 0));
    EXPECT_EQ(ERROR_INVALID_HANDLE, reg.EnumValueStr());
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ(L"error: key is closed", boxes.Last().text);
}

TEST_F(CVyRegistryTest, OpenKeyUsesTheStoredRootAndAFailureLeavesNoKeyOpen)
{
    Open();
    m_reg.CloseKey();
    HKEY hOut = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(ERROR_SUCCESS, m_reg.OpenKey(nullptr, m_path.c_str(), &hOut));
    EXPECT_EQ(hOut, m_reg.GetCurrentKey());
    EXPECT_EQ(m_path, Text(m_reg.GetCurrentPath()));
    EXPECT_EQ(HKEY_CURRENT_USER, m_reg.GetRootKey());

    EXPECT_EQ(ERROR_FILE_NOT_FOUND, m_reg.OpenKey(nullptr, Sub(L"missing").c_str()));
    EXPECT_EQ(nullptr, m_reg.GetCurrentKey());
    EXPECT_EQ(m_path, Text(m_reg.GetCurrentPath()));
    EXPECT_EQ(ERROR_SUCCESS, m_reg.OpenKey(HKEY_CURRENT_USER, m_path.c_str()));
    EXPECT_NE(nullptr, m_reg.GetCurrentKey());
}

TEST_F(CVyRegistryTest, SetKeyChecksOrCreatesAPathAndLeavesNothingOpen)
{
    m_reg.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_FALSE(m_reg.SetKey(m_path.c_str(), FALSE));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, m_reg.m_lResult);
    EXPECT_FALSE(m_reg.PathIsValid());
    m_reg.m_bNoFlush = FALSE;
    EXPECT_TRUE(m_reg.SetKey(m_path.c_str(), TRUE));
    EXPECT_EQ(nullptr, m_reg.GetCurrentKey());
    EXPECT_EQ(m_path, Text(m_reg.GetCurrentPath()));
    EXPECT_TRUE(m_reg.SetKey(L"", FALSE));
    EXPECT_FALSE(m_reg.PathIsValid());
}

TEST_F(CVyRegistryTest, CountsOfTheCurrentPath)
{
    Open();
    m_reg.SetValue(L"v1", 1u);
    m_reg.SetValue(L"v2", 2u);
    m_reg.CloseKey();
    CVyRegistry sub;
    sub.CreateKey(HKEY_CURRENT_USER, Sub(L"a").c_str());
    sub.CreateKey(Sub(L"b").c_str());
    sub.CloseKey();
    EXPECT_EQ(2, m_reg.GetSubKeyCount());
    EXPECT_EQ(2, m_reg.GetValueCount());
    m_reg.SetKey(Sub(L"a").c_str(), FALSE);
    EXPECT_EQ(0, m_reg.GetSubKeyCount());
    m_reg.m_strPath = Sub(L"missing").c_str();
    EXPECT_EQ(-1, m_reg.GetSubKeyCount());
    EXPECT_EQ(-1, m_reg.GetValueCount());
}

// The counts read no class name, so a key with a long one (another program's) is counted too.
TEST_F(CVyRegistryTest, CountsOfAKeyWithALongClassName)
{
    for (size_t nClassChars : {size_t(259), size_t(260), size_t(300), size_t(5000)}) {
        std::wstring path = Sub((L"classed" + std::to_wstring(nClassChars)).c_str());
        std::wstring cls(nClassChars, L'k');
        HKEY hKey = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, &cls[0], REG_OPTION_NON_VOLATILE,
                                                   KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
        HKEY hSub = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(hKey, L"sub", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                                   nullptr, &hSub, nullptr));
        ::RegCloseKey(hSub);
        DWORD dwValue = 1;
        for (const wchar_t* pszName : {L"v1", L"v2", L"v3"})
            ::RegSetValueExW(hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue));
        ::RegCloseKey(hKey);

        CVyRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.SetKey(path.c_str(), FALSE));
        EXPECT_EQ(1, reg.GetSubKeyCount()) << nClassChars;
        EXPECT_EQ(3, reg.GetValueCount()) << nClassChars;
    }
}

TEST_F(CVyRegistryTest, KeyExistsReadsKeysOfEitherRoot)
{
    Open();
    m_reg.CloseKey();
    EXPECT_TRUE(m_reg.KeyExists(m_path.c_str()));
    EXPECT_FALSE(m_reg.KeyExists(Sub(L"missing").c_str()));
    EXPECT_TRUE(m_reg.KeyExists(L"Software", HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(m_reg.KeyExists(L"System\\CurrentControlSet", HKEY_LOCAL_MACHINE));
    EXPECT_EQ(HKEY_CURRENT_USER, m_reg.GetRootKey());
}

TEST_F(CVyRegistryTest, DeleteKeyRemovesAnEmptyKeyAndTakesItsRoot)
{
    CVyRegistry maker;
    maker.CreateKey(HKEY_CURRENT_USER, Sub(L"gone").c_str());
    maker.CloseKey();
    EXPECT_EQ(ERROR_SUCCESS, m_reg.DeleteKey(HKEY_CURRENT_USER, Sub(L"gone").c_str()));
    EXPECT_EQ(HKEY_CURRENT_USER, m_reg.GetRootKey());
    EXPECT_FALSE(m_reg.KeyExists(Sub(L"gone").c_str()));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, m_reg.DeleteKey(HKEY_CURRENT_USER, nullptr));
}

TEST_F(CVyRegistryTest, RenameValueKeepsTypeAndDataAndNeverOverwrites)
{
    Open();
    const BYTE data[] = {9, 8, 7};
    m_reg.SetValue(L"old", REG_BINARY, data, sizeof(data));
    m_reg.SetValue(L"taken", 5u);
    m_reg.RenameValue(L"old", L"new");
    EXPECT_FALSE(m_reg.ValueExists(L"old"));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), m_reg.GetDataType(L"new"));
    BYTE back[3] = {0};
    EXPECT_EQ(ERROR_SUCCESS, m_reg.QueryValue(L"new", REG_BINARY, back, 3));
    EXPECT_EQ(0, memcmp(back, data, 3));
    m_reg.RenameValue(L"new", L"taken");
    EXPECT_TRUE(m_reg.ValueExists(L"new"));
    EXPECT_EQ(5u, m_reg.ReadInt(L"taken"));
}

// A text stored without its terminator is renamed as it stands: the platform would count a
// terminator that merely follows the data in memory.
TEST_F(CVyRegistryTest, RenameValueKeepsAnUnterminatedTextsSize)
{
    Open();
    const BYTE text[] = {'a', 0, 'b', 0, 'c', 0, 0, 'Y', 'Y'};
    m_reg.SetValue(L"old", REG_SZ, text, 7);
    ASSERT_TRUE(m_reg.SetKey(m_path.c_str(), FALSE));
    ASSERT_EQ(7, m_reg.GetDataSize(L"old"));
    m_reg.RenameValue(L"old", L"new");
    EXPECT_EQ(7, m_reg.GetDataSize(L"new"));
    EXPECT_EQ(L"abc", std::wstring(m_reg.ReadString(L"new").GetBuffer()));

    // Wine writes a terminator behind a one-byte text, past the size it was given.
    const BYTE zero[] = {0, 'Y', 'Y'};
    m_reg.SetValue(L"one", REG_MULTI_SZ, zero, 1);
    ASSERT_EQ(1, m_reg.GetDataSize(L"one"));
    m_reg.RenameValue(L"one", L"renamed");
    EXPECT_EQ(1, m_reg.GetDataSize(L"renamed"));
}

TEST_F(CVyRegistryTest, ClearKeyForgetsTheKeyWithoutClosingIt)
{
    Open();
    HKEY hKey = m_reg.GetCurrentKey();
    m_reg.m_bNoFlush = FALSE;
    EXPECT_TRUE(m_reg.ClearKey());
    EXPECT_EQ(nullptr, m_reg.GetCurrentKey());
    EXPECT_EQ(nullptr, m_reg.GetRootKey());
    EXPECT_FALSE(m_reg.PathIsValid());
    EXPECT_EQ(TRUE, m_reg.m_bNoFlush);
    EXPECT_EQ(ERROR_SUCCESS, m_reg.CloseKey(hKey));
}

TEST(CVyRegistry, CreateKeyUnderARefusedRootCreatesNothing)
{
    CVyRegistry reg;
    EXPECT_EQ(ERROR_INVALID_HANDLE, reg.CreateKey(HKEY_CURRENT_CONFIG, L"Software\\vyclass-tests\\refused"));
    EXPECT_EQ(nullptr, reg.GetCurrentKey());
}
