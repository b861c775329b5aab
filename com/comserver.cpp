// The COM server members of CVyWinDll: class objects and registration of the classes it serves.
#include "../core/module.h"
#include "comobj.h"

#include <olectl.h>

#include <cwchar>
#include <new>

namespace {

// A GUID in braces takes 38 characters, 39 with its terminator.
const int kGuidChars = 40;
const int kKeyChars = 512;
const DWORD kModulePathChars = 1024;

// Creates the key or opens an existing one, then writes one string value; a null pszValue writes
// the key's default value.
bool SetKeyText(const wchar_t* pszKey, const wchar_t* pszValue, const wchar_t* pszText)
{
    HKEY hKey = nullptr;
    if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, pszKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey,
                          nullptr) != ERROR_SUCCESS)
        return false;
    // The registry wants bytes with the terminator included: "Apartment" has 9 characters, so cb
    // is (9 + 1) * 2 = 20.
    DWORD cb = static_cast<DWORD>((::lstrlenW(pszText) + 1) * sizeof(wchar_t));
    LONG rc = ::RegSetValueExW(hKey, pszValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszText), cb);
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}

bool DeleteTree(const wchar_t* pszKey)
{
    LONG rc = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, pszKey);
    // A missing key counts as deleted, so removing a class that was registered only in part can
    // still succeed.
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

// The keys of one class; false when a name does not fit.
struct CLASS_KEYS {
    wchar_t szClsid[kGuidChars];
    wchar_t szClass[kKeyChars];         // CLSID\{...}
    wchar_t szServer[kKeyChars];        // CLSID\{...}\InprocServer32
    wchar_t szHandler[kKeyChars];       // TYPE\shellex\ContextMenuHandlers\{...}
};

bool Fits(int nWritten)
{
    // swprintf returns a negative number when the text does not fit, so a cut key name is refused
    // instead of being written or deleted.
    return nWritten > 0 && nWritten < kKeyChars;
}

bool MakeKeys(const VY_COM_CLASS& cls, CLASS_KEYS& keys)
{
    if (!cls.pClsid || !::StringFromGUID2(*cls.pClsid, keys.szClsid, kGuidChars)) return false;
    if (!Fits(std::swprintf(keys.szClass, kKeyChars, L"CLSID\\%ls", keys.szClsid)) ||
        !Fits(std::swprintf(keys.szServer, kKeyChars, L"%ls\\InprocServer32", keys.szClass)))
        return false;
    // szHandler stays empty here, so callers must test pszMenuFileType before they use it.
    if (!cls.pszMenuFileType) return true;
    return Fits(std::swprintf(keys.szHandler, kKeyChars, L"%ls\\shellex\\ContextMenuHandlers\\%ls",
                              cls.pszMenuFileType, keys.szClsid));
}

bool UnregisterOne(const VY_COM_CLASS& cls)
{
    CLASS_KEYS keys = {};
    if (!MakeKeys(cls, keys)) return false;
    // The handler's parent keys belong to the system's file types and stay.
    bool bDone = DeleteTree(keys.szClass);
    // DeleteTree stands left of && so that the handler key is removed even when deleting the class
    // key failed.
    if (cls.pszMenuFileType) bDone = DeleteTree(keys.szHandler) && bDone;
    return bDone;
}

bool RegisterOne(const VY_COM_CLASS& cls, const wchar_t* pszModule)
{
    CLASS_KEYS keys = {};
    if (!MakeKeys(cls, keys)) return false;
    // The chain stops at the first failed write; the cleanup after it removes whatever was already
    // written for this class.
    bool bDone = SetKeyText(keys.szClass, nullptr, cls.pszName ? cls.pszName : L"") &&
                 SetKeyText(keys.szServer, nullptr, pszModule) &&
                 SetKeyText(keys.szServer, L"ThreadingModel", L"Apartment") &&
                 (!cls.pszMenuFileType || SetKeyText(keys.szHandler, nullptr, keys.szClsid));
    if (!bDone) UnregisterOne(cls);
    return bDone;
}

}

void CVyWinDll::ServeClasses(const VY_COM_CLASS* pClasses, int nClasses)
{
    // The table is kept by pointer, not copied, so it must outlive its use here. A null table sets
    // the count to 0, and a count of 0 or less drops the table, so the loops never index a null
    // pointer.
    m_pClasses = nClasses > 0 ? pClasses : nullptr;
    m_nClasses = pClasses ? nClasses : 0;
}

HRESULT CVyWinDll::DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    for (int i = 0; i < m_nClasses; ++i) {
        const VY_COM_CLASS& cls = m_pClasses[i];
        if (!cls.pClsid || !::IsEqualCLSID(*cls.pClsid, rclsid)) continue;
        CVyObjectFactory* pFactory = new (std::nothrow) CVyObjectFactory(cls.pfnCreate);
        if (!pFactory) return E_OUTOFMEMORY;
        // The factory starts with one reference, so the Release after this leaves the caller's
        // reference, or deletes the factory when riid is not supported.
        HRESULT hr = pFactory->QueryInterface(riid, ppv);
        pFactory->Release();
        return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CVyWinDll::DllCanUnloadNow()
{
    // A class factory still held by a client counts as a live object too.
    return CVyComObj::LiveObjects() == 0 && CVyComObj::ServerLocks() == 0 ? S_OK : S_FALSE;
}

HRESULT CVyWinDll::DllRegisterServer()
{
    if (m_nClasses <= 0 || !m_hInst) return SELFREG_E_CLASS;
    wchar_t szModule[kModulePathChars] = {};
    DWORD n = ::GetModuleFileNameW(m_hInst, szModule, kModulePathChars);
    // A path that does not fit is cut and n equals the buffer size; registering it would name a
    // wrong file.
    if (n == 0 || n >= kModulePathChars) return SELFREG_E_CLASS;
    for (int i = 0; i < m_nClasses; ++i) {
        if (RegisterOne(m_pClasses[i], szModule)) continue;
        // RegisterOne has cleaned up after class i itself, so only the earlier ones are undone: a
        // failure at i = 2 removes classes 0 and 1.
        for (int j = 0; j < i; ++j) UnregisterOne(m_pClasses[j]);
        return SELFREG_E_CLASS;
    }
    return S_OK;
}

HRESULT CVyWinDll::DllUnregisterServer()
{
    if (m_nClasses <= 0) return SELFREG_E_CLASS;
    bool bDone = true;
    // The call comes first in the && so that one failure does not keep the remaining classes
    // registered.
    for (int i = 0; i < m_nClasses; ++i) bDone = UnregisterOne(m_pClasses[i]) && bDone;
    return bDone ? S_OK : SELFREG_E_CLASS;
}
