// The Windows registry: a root key, a key path below it and the key held open, with values,
// enumeration and counts on them.
#ifndef VYCLASS_SYSTEM_REGISTRY_H
#define VYCLASS_SYSTEM_REGISTRY_H

#include "../core/vydefs.h"
#include "../core/vystring.h"

// Results are the registry's own codes unless said otherwise. The key held open is closed by
// CloseKey, never by the destructor; the object owns it, so it is not copied.
class VYCLASS_API CVyRegistry {
public:
    static const DWORD ENUM_NAME_CHARS = 260;   // the shared name buffer, and EnumValue's default
    static const DWORD ENUM_DATA_CHARS = 2048;  // the shared data buffer

    CVyRegistry();
    ~CVyRegistry();
    CVyRegistry(const CVyRegistry&) = delete;
    CVyRegistry& operator=(const CVyRegistry&) = delete;

    // State: ClearKey forgets root, key and path without closing anything; SetRootKey takes only
    // the four roots (classes, current user, local machine, users)
    BOOL ClearKey();
    BOOL SetRootKey(HKEY hRoot);
    HKEY GetRootKey();
    HKEY GetCurrentKey();
    CVyString GetCurrentPath();
    BOOL PathIsValid();

    // Keys: SetKey checks (or creates) a path and leaves nothing open; a null root means the
    // stored one
    BOOL SetKey(const wchar_t* pszPath, BOOL bCreate);
    LONG OpenKey(HKEY hRoot, const wchar_t* pszPath, HKEY* phOut);
    LONG OpenKey(HKEY hRoot, const wchar_t* pszPath);
    LONG CreateKey(const wchar_t* pszPath);
    LONG CreateKey(HKEY hRoot, const wchar_t* pszPath);
    LONG CloseKey();
    LONG CloseKey(HKEY hKey);
    LONG FlushKey();
    LONG FlushKey(HKEY hKey);
    LONG DeleteKey(HKEY hRoot, const wchar_t* pszPath);
    BOOL KeyExists(const wchar_t* pszPath, HKEY hRoot = NULL);
    // Of the current path below the root; -1 when it cannot be read
    int GetSubKeyCount();
    int GetValueCount();

    // Values of the key held open
    LONG SetValue(const wchar_t* pszName, DWORD dwType, const BYTE* pData, DWORD dwSize);
    LONG SetValue(const wchar_t* pszName, const wchar_t* pszText);
    LONG SetValue(const wchar_t* pszName, DWORD dwValue);
    LONG QueryValue(const wchar_t* pszName, DWORD dwType, BYTE* pData, DWORD dwSize);
    CVyString ReadString(const wchar_t* pszName);   // empty when it cannot be read
    DWORD ReadInt(const wchar_t* pszName);          // 0 when it cannot be read
    BOOL ValueExists(const wchar_t* pszName);
    // Of a value of the current path below the root: bytes (-1 on failure), type (0 on failure)
    int GetDataSize(const wchar_t* pszName);
    DWORD GetDataType(const wchar_t* pszName);
    LONG DeleteValue(const wchar_t* pszName);
    // Renames a value of the key held open unless the new name is taken; its type and data stay
    void RenameValue(const wchar_t* pszOldName, const wchar_t* pszNewName);

    // Enumeration: one value a call, from the first again after the last or any error. The name
    // goes into pszName, which holds dwNameChars characters (a longer name is cut there). A value
    // whose data exceeds dwSize gives ERROR_MORE_DATA with its name, and the next call goes on.
    LONG EnumValue(wchar_t* pszName, DWORD dwType, BYTE* pData, DWORD dwSize,
                   DWORD dwNameChars = ENUM_NAME_CHARS);
    // Into the buffers all objects share, m_pszEnumName and m_pszEnumData; the data is empty
    // unless the result is ERROR_SUCCESS
    LONG EnumValueStr();

    LONG m_lResult;               // result of the last SetKey or GetDataType
    HKEY m_hRootKey;
    HKEY m_hKey;                  // the key held open, or null
    CVyString m_strPath;          // current key path below the root
    DWORD m_nEnumIndex;           // value EnumValue returns next
    BOOL m_bNoFlush;              // 0: writes, creations and path checks are flushed at once
    wchar_t* m_pszEnumName;       // process-wide, ENUM_NAME_CHARS characters
    wchar_t* m_pszEnumData;       // process-wide, ENUM_DATA_CHARS characters

private:
    LONG OpenBelowRoot(REGSAM samDesired, HKEY* phKey);
    int CountBelowRoot(BOOL bSubKeys);
    LONG QueryBelowRoot(const wchar_t* pszName, DWORD* pdwType, DWORD* pdwSize);
};

#endif
