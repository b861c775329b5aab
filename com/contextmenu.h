// The copy-to / move-to extension of the shell's context menu for a selection of files.
#ifndef VYCLASS_COM_CONTEXTMENU_H
#define VYCLASS_COM_CONTEXTMENU_H

#include "../core/vydefs.h"
#include "comobj.h"

#include <shlobj.h>

// Adds "Veltar's Copy To..." and "Veltar's Move To..." (command offsets 1 and 2) to the menu of the
// files it was initialised with, and runs the shell's copy or move into a folder the user picks.
class VYCLASS_API CVyContextMenu : public CVyComObj, public IContextMenu, public IShellExtInit {
public:
    CVyContextMenu();
    CVyContextMenu(const CVyContextMenu& src);              // copies the file list
    CVyContextMenu& operator=(const CVyContextMenu& src);   // copies the file list, keeps the count
    ~CVyContextMenu() override;

    // IUnknown, IContextMenu and IShellExtInit, in their order.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP QueryContextMenu(HMENU hMenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) override;
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override;
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uFlags, UINT* pReserved, LPSTR pszName,
                                  UINT cchMax) override;
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE pidlFolder, IDataObject* pDataObject, HKEY hkeyProgID) override;

    // A new extension with one reference, for a class factory; null when out of memory.
    static CVyComObj* CreateObject();

    wchar_t* m_pszFiles;    // owned: the selected paths, each NUL-terminated, then an empty one; or null

private:
    void SetFiles(wchar_t* pszFiles);
    bool ReadDropFiles(const BYTE* pBlock, SIZE_T cbBlock);
    HRESULT RunFileOperation(UINT uOffset, HWND hOwner);
    void ErrMessage(DWORD code, HWND hOwner);
};

#endif
