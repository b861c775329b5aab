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
    BOOL ClearKey();              // forgets root, key and path (nothing closed) and turns flushing off; TRUE
    BOOL SetRootKey(HKEY hRoot);  // FALSE and no change for a key other than the four roots
    HKEY GetRootKey();                                  // the stored root, null when none
    HKEY GetCurrentKey();                               // the key held open, null when none
    CVyString GetCurrentPath();                         // the current key path below the root
    BOOL PathIsValid();                                 // TRUE when a current path is set

    // Keys: SetKey checks (or creates) a path and leaves nothing open; a null root means the
    // stored one
    BOOL SetKey(const wchar_t* pszPath, BOOL bCreate);  // checks (bCreate: creates) pszPath below the root
                                                        // and makes it current; FALSE on failure
    // opens pszPath as the key held open (closing one before); the key in *phOut too (null on failure)
    LONG OpenKey(HKEY hRoot, const wchar_t* pszPath, HKEY* phOut);
    // opens pszPath as the key held open, closing one held before
    LONG OpenKey(HKEY hRoot, const wchar_t* pszPath);
    // creates or opens pszPath below the stored root as the key held open
    LONG CreateKey(const wchar_t* pszPath);
    // the same below hRoot, which becomes the stored root; ERROR_INVALID_HANDLE for another key
    LONG CreateKey(HKEY hRoot, const wchar_t* pszPath);
    LONG CloseKey();           // closes the key held open
    LONG CloseKey(HKEY hKey);  // closes hKey
    LONG FlushKey();           // writes the key held open to disk
    LONG FlushKey(HKEY hKey);  // writes hKey to disk
    // deletes pszPath (without subkeys) below hRoot, which becomes the stored root
    LONG DeleteKey(HKEY hRoot, const wchar_t* pszPath);
    // TRUE when pszPath below hRoot (null: the stored root) can be opened for reading
    BOOL KeyExists(const wchar_t* pszPath, HKEY hRoot = nullptr);
    // Of the current path below the root; -1 when it cannot be read
    int GetSubKeyCount();
    int GetValueCount();  // values of the current path below the root; -1 when it cannot be read

    // Values of the key held open
    LONG SetValue(const wchar_t* pszName, DWORD dwType, const BYTE* pData, DWORD dwSize);
        // writes a value of dwType from dwSize bytes at pData
    LONG SetValue(const wchar_t* pszName, const wchar_t* pszText);  // writes a REG_SZ value (null: empty)
    LONG SetValue(const wchar_t* pszName, DWORD dwValue);  // writes a REG_DWORD value
    // reads up to dwSize bytes of a value into pData; dwType is not checked
    LONG QueryValue(const wchar_t* pszName, DWORD dwType, BYTE* pData, DWORD dwSize);
    CVyString ReadString(const wchar_t* pszName);   // empty when it cannot be read
    DWORD ReadInt(const wchar_t* pszName);          // 0 when it cannot be read
    BOOL ValueExists(const wchar_t* pszName);       // TRUE when the key held open has the value
    // Of a value of the current path below the root: bytes (-1 on failure), type (0 on failure)
    int GetDataSize(const wchar_t* pszName);
    DWORD GetDataType(const wchar_t* pszName);      // the value's type, 0 on failure
    LONG DeleteValue(const wchar_t* pszName);  // deletes a value of the key held open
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
    HKEY m_hRootKey;              // the stored root, null when none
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
