/*
 * Reads, writes, counts and enumerates registry values along two routes. Value access and
 * enumeration use the key held open in m_hKey, which OpenKey or CreateKey must have set. The
 * counts, GetDataSize and GetDataType instead open m_strPath below m_hRootKey for the length of
 * one call, so they work with no key held open. OpenKey and CreateKey set both handle and path,
 * while SetKey sets only the path, so after it the two routes can lead to different keys.
 */
#include "registry.h"

#include "report.h"

#include <string.h>

#include <algorithm>
#include <vector>

namespace {

const DWORD kStringBytes = 4096;     // ReadString and EnumValueStr read into this many bytes...
const DWORD kStringReadBytes = 4094; // ...of which at most these, so a NUL always follows

// Shared by every object: constructing one empties them, EnumValueStr fills them.
wchar_t g_szEnumName[CVyRegistry::ENUM_NAME_CHARS];
wchar_t g_szEnumData[CVyRegistry::ENUM_DATA_CHARS];

bool IsRoot(HKEY hKey)
{
    return hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE ||
           hKey == HKEY_USERS;
}

void CopyBounded(wchar_t* pszTo, DWORD dwChars, const wchar_t* pszFrom)
{
    if (pszTo == nullptr || dwChars == 0)
        return;
    // wcsncpy writes no terminator when the source fills the limit, so the last slot is set
    // separately: with dwChars 260, at most 259 characters of the source arrive.
    wcsncpy(pszTo, pszFrom, dwChars - 1);
    pszTo[dwChars - 1] = 0;
}

// Room for the longest value name the key reports, so that no name ends the enumeration early.
DWORD NameRoom(HKEY hKey)
{
    DWORD dwMaxName = 0;
    if (::RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &dwMaxName, nullptr,
                           nullptr, nullptr) != ERROR_SUCCESS)
        return CVyRegistry::ENUM_NAME_CHARS;
    // The reported length leaves out the terminator, hence the one added: a longest name of 300
    // characters gives 301, one of 40 gives the minimum of 260.
    return dwMaxName + 1 > CVyRegistry::ENUM_NAME_CHARS ? dwMaxName + 1 : CVyRegistry::ENUM_NAME_CHARS;
}

// The name of value number dwIndex alone, whatever the length of its data.
LONG ReadValueName(HKEY hKey, DWORD dwIndex, std::vector<wchar_t>& name)
{
    // Taken from the vector again, because the enumeration call overwrites the count it is given.
    DWORD dwNameLength = static_cast<DWORD>(name.size());
    return ::RegEnumValueW(hKey, dwIndex, name.data(), &dwNameLength, nullptr, nullptr, nullptr, nullptr);
}

}

CVyRegistry::CVyRegistry()
    : m_lResult(0), m_hRootKey(nullptr), m_hKey(nullptr), m_nEnumIndex(0), m_bNoFlush(TRUE),
      m_pszEnumName(g_szEnumName), m_pszEnumData(g_szEnumData)
{
    memset(g_szEnumName, 0, sizeof(g_szEnumName));
    memset(g_szEnumData, 0, sizeof(g_szEnumData));
}

CVyRegistry::~CVyRegistry()
{
    ClearKey();
}

BOOL CVyRegistry::ClearKey()
{
    m_strPath.Empty();
    m_hRootKey = nullptr;
    m_hKey = nullptr;
    m_nEnumIndex = 0;
    m_bNoFlush = TRUE;
    return TRUE;
}

BOOL CVyRegistry::SetRootKey(HKEY hRoot)
{
    if (!IsRoot(hRoot))
        return FALSE;
    m_hRootKey = hRoot;
    return TRUE;
}

HKEY CVyRegistry::GetRootKey()
{
    return m_hRootKey;
}

HKEY CVyRegistry::GetCurrentKey()
{
    return m_hKey;
}

CVyString CVyRegistry::GetCurrentPath()
{
    return m_strPath;
}

BOOL CVyRegistry::PathIsValid()
{
    return m_strPath.IsEmpty() ? FALSE : TRUE;
}

BOOL CVyRegistry::SetKey(const wchar_t* pszPath, BOOL bCreate)
{
    // An empty path only clears the current one: the registry is not asked, and m_lResult keeps
    // its former value.
    if (pszPath == nullptr || pszPath[0] == 0) {
        m_strPath.Empty();
        return TRUE;
    }
    HKEY hKey = nullptr;
    if (bCreate)
        m_lResult = ::RegCreateKeyExW(m_hRootKey, pszPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                      &hKey, nullptr);
    else
        m_lResult = ::RegOpenKeyExW(m_hRootKey, pszPath, 0, KEY_ALL_ACCESS, &hKey);
    // On failure the former path stays current. Both calls above ask for KEY_ALL_ACCESS, so a key
    // the user may only read fails here although KeyExists finds it.
    if (m_lResult != ERROR_SUCCESS)
        return FALSE;
    m_strPath = pszPath;
    if (!m_bNoFlush)
        ::RegFlushKey(hKey);
    ::RegCloseKey(hKey);
    return TRUE;
}

LONG CVyRegistry::OpenKey(HKEY hRoot, const wchar_t* pszPath, HKEY* phOut)
{
    // The former key is closed before the new one is tried, so after a failure no key is held
    // open, while m_strPath still has its former text.
    if (m_hKey != nullptr)
        CloseKey();
    HKEY hKey = nullptr;
    LONG lResult = ::RegOpenKeyExW(hRoot != nullptr ? hRoot : m_hRootKey, pszPath, 0, KEY_ALL_ACCESS, &hKey);
    // The caller gets the very handle that goes into m_hKey, not a second one, so it must be
    // closed only once, preferably through CloseKey(), which also clears the member.
    if (phOut != nullptr)
        *phOut = lResult == ERROR_SUCCESS ? hKey : nullptr;
    if (lResult != ERROR_SUCCESS)
        return lResult;
    m_hKey = hKey;
    m_strPath = pszPath;
    return ERROR_SUCCESS;
}

LONG CVyRegistry::OpenKey(HKEY hRoot, const wchar_t* pszPath)
{
    return OpenKey(hRoot, pszPath, nullptr);
}

LONG CVyRegistry::CreateKey(const wchar_t* pszPath)
{
    if (m_hKey != nullptr)
        CloseKey();
    HKEY hKey = nullptr;
    LONG lResult = ::RegCreateKeyExW(m_hRootKey, pszPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                     &hKey, nullptr);
    if (lResult != ERROR_SUCCESS)
        return lResult;
    m_hKey = hKey;
    if (!m_bNoFlush)
        ::RegFlushKey(hKey);
    m_strPath = pszPath;
    return ERROR_SUCCESS;
}

LONG CVyRegistry::CreateKey(HKEY hRoot, const wchar_t* pszPath)
{
    // The root is checked before anything else changes: a refused one leaves the stored root and
    // the key held open as they were.
    if (!SetRootKey(hRoot))
        return ERROR_INVALID_HANDLE;
    return CreateKey(pszPath);
}

LONG CVyRegistry::CloseKey()
{
    HKEY hKey = m_hKey;
    // Cleared whatever the close returns, so that a closed handle is not used again. The path
    // stays, and the calls that go by root and path still work.
    m_hKey = nullptr;
    return ::RegCloseKey(hKey);
}

LONG CVyRegistry::CloseKey(HKEY hKey)
{
    return ::RegCloseKey(hKey);
}

LONG CVyRegistry::FlushKey()
{
    return ::RegFlushKey(m_hKey);
}

LONG CVyRegistry::FlushKey(HKEY hKey)
{
    return ::RegFlushKey(hKey);
}

LONG CVyRegistry::DeleteKey(HKEY hRoot, const wchar_t* pszPath)
{
    m_hRootKey = hRoot;
    if (pszPath == nullptr)
        return ERROR_INVALID_PARAMETER;
    return ::RegDeleteKeyW(hRoot, pszPath);
}

BOOL CVyRegistry::KeyExists(const wchar_t* pszPath, HKEY hRoot)
{
    // Reading rights only: a standard user may not write most keys of the local machine.
    HKEY hKey = nullptr;
    if (::RegOpenKeyExW(hRoot != nullptr ? hRoot : m_hRootKey, pszPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    ::RegCloseKey(hKey);
    return TRUE;
}

int CVyRegistry::GetSubKeyCount()
{
    return CountBelowRoot(TRUE);
}

int CVyRegistry::GetValueCount()
{
    return CountBelowRoot(FALSE);
}

LONG CVyRegistry::SetValue(const wchar_t* pszName, DWORD dwType, const BYTE* pData, DWORD dwSize)
{
    LONG lResult = ::RegSetValueExW(m_hKey, pszName, 0, dwType, pData, dwSize);
    if (lResult != ERROR_SUCCESS)
        return lResult;
    // The result of the flush is dropped: ERROR_SUCCESS means that the value was set, not that it
    // has reached the disk.
    if (!m_bNoFlush)
        ::RegFlushKey(m_hKey);
    return ERROR_SUCCESS;
}

LONG CVyRegistry::SetValue(const wchar_t* pszName, const wchar_t* pszText)
{
    if (pszText == nullptr)
        pszText = L"";
    // The size is in bytes and counts the terminator: "abc" gives (3 + 1) * 2 = 8.
    DWORD dwSize = static_cast<DWORD>((wcslen(pszText) + 1) * sizeof(wchar_t));
    return SetValue(pszName, REG_SZ, reinterpret_cast<const BYTE*>(pszText), dwSize);
}

LONG CVyRegistry::SetValue(const wchar_t* pszName, DWORD dwValue)
{
    return SetValue(pszName, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue));
}

LONG CVyRegistry::QueryValue(const wchar_t* pszName, DWORD dwType, BYTE* pData, DWORD dwSize)
{
    // Type and size are local copies, so the caller learns neither the type found nor the number
    // of bytes read. Data longer than dwSize gives ERROR_MORE_DATA.
    return ::RegQueryValueExW(m_hKey, pszName, nullptr, &dwType, pData, &dwSize);
}

CVyString CVyRegistry::ReadString(const wchar_t* pszName)
{
    // These are 2048 zeroed characters, of which a read fills at most 2047, so a text stored
    // without a terminator still ends. A longer text is not cut but comes back empty.
    wchar_t szText[kStringBytes / sizeof(wchar_t)] = {0};
    if (QueryValue(pszName, REG_SZ, reinterpret_cast<BYTE*>(szText), kStringReadBytes) != ERROR_SUCCESS)
        return CVyString();
    return CVyString(szText);
}

DWORD CVyRegistry::ReadInt(const wchar_t* pszName)
{
    // Zeroed first: a shorter value fills only its own bytes.
    DWORD dwValue = 0;
    // A value of more than 4 bytes, such as a REG_QWORD, fails and gives 0, which the caller
    // cannot tell from a stored 0.
    if (QueryValue(pszName, REG_DWORD, reinterpret_cast<BYTE*>(&dwValue), sizeof(dwValue)) != ERROR_SUCCESS)
        return 0;
    return dwValue;
}

BOOL CVyRegistry::ValueExists(const wchar_t* pszName)
{
    if (m_hKey == nullptr)
        return FALSE;
    return ::RegQueryValueExW(m_hKey, pszName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

int CVyRegistry::GetDataSize(const wchar_t* pszName)
{
    DWORD dwSize = 0;
    if (QueryBelowRoot(pszName, nullptr, &dwSize) != ERROR_SUCCESS)
        return -1;
    // Bytes, not characters: "abc" written by SetValue counts as 8, its terminator included.
    return static_cast<int>(dwSize);
}

DWORD CVyRegistry::GetDataType(const wchar_t* pszName)
{
    DWORD dwType = 0;
    m_lResult = QueryBelowRoot(pszName, &dwType, nullptr);
    // REG_NONE is 0 too, so only m_lResult tells a value of that type from a failure.
    return m_lResult == ERROR_SUCCESS ? dwType : 0;
}

LONG CVyRegistry::DeleteValue(const wchar_t* pszName)
{
    return ::RegDeleteValueW(m_hKey, pszName);
}

void CVyRegistry::RenameValue(const wchar_t* pszOldName, const wchar_t* pszNewName)
{
    // The check for the new name also covers renaming a value to itself, where the write followed
    // by the delete would lose it. Value names ignore case, so a change of case alone counts as
    // taken.
    if (m_hKey == nullptr || pszOldName == nullptr || pszNewName == nullptr || ValueExists(pszNewName))
        return;
    DWORD dwType = 0;
    DWORD dwSize = 0;
    if (::RegQueryValueExW(m_hKey, pszOldName, nullptr, &dwType, nullptr, &dwSize) != ERROR_SUCCESS)
        return;
    // Padded with non-zero bytes: the platform counts a terminator into a text that is stored
    // without one when a NUL unit happens to follow its data, and Wine's read may write one there.
    std::vector<BYTE> data(dwSize + sizeof(wchar_t), 0xFF);
    // dwSize still holds the size from the first query: a value that has grown since then fails
    // here and keeps its old name.
    if (::RegQueryValueExW(m_hKey, pszOldName, nullptr, &dwType, data.data(), &dwSize) != ERROR_SUCCESS)
        return;
    // The read may have touched the padding or returned less data, so everything behind the actual
    // data is made non-zero again before the write.
    std::fill(data.begin() + dwSize, data.end(), 0xFF);
    // The copy is written before the old value is deleted, so a failed write loses nothing.
    if (SetValue(pszNewName, dwType, data.data(), dwSize) == ERROR_SUCCESS)
        DeleteValue(pszOldName);
}

// A value whose data does not fit is passed over with its name and ERROR_MORE_DATA: starting again
// from the first value would bring the enumeration back to it for good.
LONG CVyRegistry::EnumValue(wchar_t* pszName, DWORD dwType, BYTE* pData, DWORD dwSize, DWORD dwNameChars)
{
    // Not ERROR_SUCCESS: a loop that runs while the result is 0 would never end.
    if (m_hKey == nullptr) {
        vy_ReportError(L"error: key is closed");
        return ERROR_INVALID_HANDLE;
    }
    // The name is read into room of its own, so a short pszName cuts the name but does not make
    // the call fail.
    std::vector<wchar_t> name(NameRoom(m_hKey), 0);
    DWORD dwNameLength = static_cast<DWORD>(name.size());
    LONG lResult = ::RegEnumValueW(m_hKey, m_nEnumIndex, name.data(), &dwNameLength, nullptr, &dwType, pData, &dwSize);
    // ERROR_MORE_DATA does not say whether name or data was too long. If the name alone can be
    // read, it was the data: with value 1 of 0 to 2 too large, that call returns its name and the
    // index moves to 2.
    bool bPassOver = lResult == ERROR_MORE_DATA && ReadValueName(m_hKey, m_nEnumIndex, name) == ERROR_SUCCESS;
    name.back() = 0;
    CopyBounded(pszName, dwNameChars, name.data());
    if (lResult != ERROR_SUCCESS && !bPassOver) {
        // The normal end, ERROR_NO_MORE_ITEMS, comes here too, so a caller's loop must stop at it
        // or it starts over.
        m_nEnumIndex = 0;
        return lResult;
    }
    ++m_nEnumIndex;
    return lResult;
}

LONG CVyRegistry::EnumValueStr()
{
    wchar_t szData[kStringBytes / sizeof(wchar_t)] = {0};
    // REG_SZ does not filter: values of other types are returned as well, their bytes taken as
    // characters.
    LONG lResult = EnumValue(m_pszEnumName, REG_SZ, reinterpret_cast<BYTE*>(szData), kStringReadBytes,
                             ENUM_NAME_CHARS);
    CopyBounded(m_pszEnumData, ENUM_DATA_CHARS, lResult == ERROR_SUCCESS ? szData : L"");
    return lResult;
}

LONG CVyRegistry::OpenBelowRoot(REGSAM samDesired, HKEY* phKey)
{
    // The handle belongs to the calling method, which closes it; m_hKey is not touched. The
    // callers ask for reading rights only, so they also reach keys that OpenKey cannot open with
    // full access.
    return ::RegOpenKeyExW(m_hRootKey, m_strPath, 0, samDesired, phKey);
}

int CVyRegistry::CountBelowRoot(BOOL bSubKeys)
{
    HKEY hKey = nullptr;
    if (OpenBelowRoot(KEY_READ, &hKey) != ERROR_SUCCESS)
        return -1;
    // No class asked: a class longer than any buffer would fail the whole query.
    DWORD dwSubKeys = 0;
    DWORD dwValues = 0;
    LONG lResult = ::RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, &dwSubKeys, nullptr, nullptr, &dwValues, nullptr,
                                      nullptr, nullptr, nullptr);
    ::RegCloseKey(hKey);
    if (lResult != ERROR_SUCCESS)
        return -1;
    return static_cast<int>(bSubKeys ? dwSubKeys : dwValues);
}

LONG CVyRegistry::QueryBelowRoot(const wchar_t* pszName, DWORD* pdwType, DWORD* pdwSize)
{
    HKEY hKey = nullptr;
    LONG lResult = OpenBelowRoot(KEY_QUERY_VALUE, &hKey);
    if (lResult != ERROR_SUCCESS)
        return lResult;
    lResult = ::RegQueryValueExW(hKey, pszName, nullptr, pdwType, nullptr, pdwSize);
    ::RegCloseKey(hKey);
    return lResult;
}
