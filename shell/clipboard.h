// The system clipboard, with the shell's file transfer: a CF_HDROP list of wide paths and the
// "Preferred DropEffect" value that says whether a paste copies or moves them.
#ifndef VYCLASS_SHELL_CLIPBOARD_H
#define VYCLASS_SHELL_CLIPBOARD_H

#include "../core/vydefs.h"
#include "../core/vystring.h"

#include <shellapi.h>

// Borrows the handles it keeps: blocks given to the clipboard belong to it. A drop block is only read
// when it is well formed within its own size; a malformed one holds no names, and a name with a * or ?
// (which names no one file) is left out.
class VYCLASS_API CVyClipboard {
public:
    CVyClipboard();
    ~CVyClipboard();

    // The clipboard itself
    int Open(HWND hOwner = nullptr);            // null owner: m_hOwner
    int Close();                                // closes the clipboard; 1 on success
    int Empty();                                // empties the open clipboard, taking ownership; 1 on success
    HANDLE GetData(UINT format);                // kept in m_hData, and for CF_HDROP in m_hDrop
    // hands hData to the clipboard (it then owns it); the handle, null on failure
    HANDLE SetData(UINT format, HANDLE hData);
    UINT RegisterFormat(const wchar_t* name);  // the id of a named clipboard format, 0 for null or on failure

    // Names of a drop block: the given one, or m_hDrop
    int GetDragFileCount(HDROP hDrop = nullptr);  // names in the block
    CVyString GetDragFile(int index);           // whole, however long; empty past the end
    void GetAllDragFiles(CVyString& out);       // non-empty names as a list ending in two terminators

    // File transfer. Set puts the list (one terminator between names, two at the end) and the effect
    // (DROPEFFECT_COPY or DROPEFFECT_MOVE) on the emptied clipboard; 1 when both are set.
    int SetFileTransfer(const CVyString& files, DWORD effect, HWND hOwner = nullptr);
    // Reads the list and the effect (0 when absent) and closes the clipboard again, so that no file
    // operation runs while it is open; 1 when a drop block was there.
    int GetFileTransfer(CVyString& files, DWORD* effect, HWND hOwner = nullptr);
    int EmptyTransfer(HWND hOwner = nullptr);  // opens, empties and closes

    HWND m_hOwner;      // owner for Open when it is given none
    HANDLE m_hData;     // the handle GetData returned last
    HDROP m_hDrop;      // the drop handle GetData returned last
};

#endif
