// Helpers of the COM tests: an apartment per test, a data object holding a given CF_HDROP block, and a
// watcher that answers the shell's folder dialog.
#ifndef VYCLASS_TESTS_COM_COMTEST_H
#define VYCLASS_TESTS_COM_COMTEST_H

#include "vyclass.h"

#include <objidl.h>
#include <shlobj.h>

#include <cstring>

#include <string>
#include <vector>

namespace comtest {

// Initialises OLE for the test's thread and uninitialises it again.
class Apartment {
public:
    Apartment() : m_hr(::OleInitialize(nullptr)) {}
    ~Apartment() { if (SUCCEEDED(m_hr)) ::OleUninitialize(); }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;

private:
    HRESULT m_hr;
};

// A data object that offers exactly the given bytes as CF_HDROP in global memory.
class HDropData : public IDataObject {
public:
    explicit HDropData(const std::string& block) : m_block(block) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        if (!::IsEqualIID(riid, IID_IUnknown) && !::IsEqualIID(riid, IID_IDataObject)) return E_NOINTERFACE;
        *ppv = this;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        if (pFormat->cfFormat != CF_HDROP || !(pFormat->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, m_block.size());
        if (!h) return E_OUTOFMEMORY;
        std::memcpy(::GlobalLock(h), m_block.data(), m_block.size());
        ::GlobalUnlock(h);
        pMedium->tymed = TYMED_HGLOBAL;
        pMedium->hGlobal = h;
        pMedium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

    std::string m_block;
};

// A CF_HDROP block: the header, then the list of paths (wide or 8-bit), each terminated, then an empty one.
inline std::string DropBlock(const std::vector<std::wstring>& paths, bool bWide)
{
    DROPFILES df = {};
    df.pFiles = sizeof(df);
    df.fWide = bWide;
    std::string block(reinterpret_cast<const char*>(&df), sizeof(df));
    for (const std::wstring& path : paths) {
        if (bWide) {
            block.append(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t));
            continue;
        }
        char narrow[MAX_PATH] = {};
        ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, narrow, MAX_PATH, nullptr, nullptr);
        block.append(narrow, std::strlen(narrow) + 1);
    }
    block.append(bWide ? sizeof(wchar_t) : 1, '\0');
    return block;
}

// The shell's own data object for files of one folder; null when the shell cannot make it.
inline IDataObject* ShellDataObject(const std::wstring& folder, const std::vector<std::wstring>& names)
{
    IShellFolder* pDesktop = nullptr;
    if (FAILED(::SHGetDesktopFolder(&pDesktop))) return nullptr;
    IShellFolder* pFolder = nullptr;
    PIDLIST_RELATIVE pidlFolder = nullptr;
    std::wstring path = folder;
    pDesktop->ParseDisplayName(nullptr, nullptr, &path[0], nullptr, &pidlFolder, nullptr);
    if (pidlFolder)
        pDesktop->BindToObject(pidlFolder, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder));
    pDesktop->Release();
    ::CoTaskMemFree(pidlFolder);
    if (!pFolder) return nullptr;
    std::vector<PITEMID_CHILD> children;
    for (std::wstring name : names) {
        PIDLIST_RELATIVE pidl = nullptr;
        if (SUCCEEDED(pFolder->ParseDisplayName(nullptr, nullptr, &name[0], nullptr, &pidl, nullptr)))
            children.push_back(reinterpret_cast<PITEMID_CHILD>(pidl));
    }
    IDataObject* pData = nullptr;
    if (children.size() == names.size())
        pFolder->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()),
                               const_cast<PCUITEMID_CHILD_ARRAY>(children.data()), IID_IDataObject, nullptr,
                               reinterpret_cast<void**>(&pData));
    for (PITEMID_CHILD pidl : children) ::CoTaskMemFree(pidl);
    pFolder->Release();
    return pData;
}

// While alive, the shell's folder dialog raised on this thread picks the given folder and presses OK,
// or presses Cancel when the folder is empty.
class FolderDialogAnswer {
public:
    explicit FolderDialogAnswer(const std::wstring& folder);
    ~FolderDialogAnswer();
    FolderDialogAnswer(const FolderDialogAnswer&) = delete;
    FolderDialogAnswer& operator=(const FolderDialogAnswer&) = delete;

    int m_nShown = 0;
    std::wstring m_title;       // the text of the dialog's statics, as shown

private:
    static FolderDialogAnswer*& Current()
    {
        static thread_local FolderDialogAnswer* t_pCurrent = nullptr;
        return t_pCurrent;
    }

    static BOOL CALLBACK CollectTextBus(HWND hChild, LPARAM lParam)
    {
        wchar_t cls[32] = {}, text[512] = {};
        ::GetClassNameW(hChild, cls, 32);
        if (lstrcmpiW(cls, L"Static") == 0 && ::GetWindowTextW(hChild, text, 512))
            reinterpret_cast<std::wstring*>(lParam)->append(text);
        return TRUE;
    }

    // The dialog is ready once its WM_INITDIALOG returns; what is posted then runs in its modal loop.
    static LRESULT CALLBACK HookBus(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPRETSTRUCT* pMsg = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        FolderDialogAnswer* pThis = Current();
        if (code == HC_ACTION && pThis && pMsg->message == WM_INITDIALOG &&
            ::FindWindowExW(pMsg->hwnd, nullptr, L"SysTreeView32", nullptr)) {
            ++pThis->m_nShown;
            ::EnumChildWindows(pMsg->hwnd, CollectTextBus, reinterpret_cast<LPARAM>(&pThis->m_title));
            if (!pThis->m_folder.empty())
                ::PostMessageW(pMsg->hwnd, BFFM_SETSELECTIONW, TRUE,
                               reinterpret_cast<LPARAM>(pThis->m_folder.c_str()));
            ::PostMessageW(pMsg->hwnd, WM_COMMAND, pThis->m_folder.empty() ? IDCANCEL : IDOK, 0);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK m_hHook;
    std::wstring m_folder;
};

inline FolderDialogAnswer::FolderDialogAnswer(const std::wstring& folder)
    : m_hHook(::SetWindowsHookExW(WH_CALLWNDPROCRET, HookBus, nullptr, ::GetCurrentThreadId())), m_folder(folder)
{
    Current() = this;
}

inline FolderDialogAnswer::~FolderDialogAnswer()
{
    Current() = nullptr;
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
}

}

#endif
