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
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;  // IUnknown, IContextMenu and
                                                                    // IShellExtInit (a reference added);
                                                                    // E_NOINTERFACE otherwise
    STDMETHODIMP_(ULONG) AddRef() override;   // the new count
    STDMETHODIMP_(ULONG) Release() override;  // the new count; the object is deleted at 0
    // inserts the two commands between separators; the count of ids used as a success code
    STDMETHODIMP QueryContextMenu(HMENU hMenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) override;
    // runs command offset 1 (copy) or 2 (move) on the files; E_FAIL for another verb or no files
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override;
    // a command's help text into pszName (cchMax units, cut); E_NOTIMPL for other requests
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uFlags, UINT* pReserved, LPSTR pszName,
                                  UINT cchMax) override;
    // takes the files of the selection's drop block; S_OK, also when there is none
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
