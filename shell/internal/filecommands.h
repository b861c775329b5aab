// Inside the library only: the cut, copy, paste and delete steps the file tree and list share.
#ifndef VYCLASS_SHELL_INTERNAL_FILECOMMANDS_H
#define VYCLASS_SHELL_INTERNAL_FILECOMMANDS_H

#include "../../core/vystring.h"
#include "../filesys.h"
#include "../pidl.h"
#include "../../window/menu.h"
#include "../../resources/vyids.h"

#include <string>
#include "../../threads/thread.h"

namespace vyshell {

const UINT kCmdDelete = VYID_DELETE;
const UINT kCmdCopy = VYID_COPY;
const UINT kCmdCut = VYID_CUT;
const UINT kCmdPaste = VYID_PASTE;
const UINT kCmdRefresh = VYID_REFRESH;

// 1 when an item's record holds every bit of mask; 0 without a record.
template <typename TData>
int HasAttributes(const TData* data, DWORD mask)
{
    return (data && (data->dwAttributes & mask) == mask) ? 1 : 0;
}

// Whether an item may take part: a file-system item with every bit of need, and neither a drive
// root nor the desktop's folder (an empty path).
int CanOperate(DWORD attributes, DWORD need, const wchar_t* path);

// The shell attribute a cut or copy command needs of its items.
DWORD NeedFor(UINT command);

// The list on the clipboard with the effect of the command (cut: move, copy: copy).
int PutFiles(const CVyString& files, UINT command, HWND hOwner);

// Pastes the clipboard's files into an existing folder: a pure move moves, anything else with the
// copy bit copies. The clipboard is emptied only when the operation succeeded, so that a failed one
// can be tried again. 1 when it succeeded; pasted receives the names pasted. A paste that does
// nothing tells the user why.
int PasteInto(CVyFileSys& fs, const wchar_t* folder, HWND hOwner, CVyString& pasted);

// Moves (effect DROPEFFECT_MOVE alone) or copies a list of names into an existing folder, the
// step paste and a drop share; 1 when done, else the user is told why and 0 comes back.
int TransferInto(CVyFileSys& fs, const CVyString& files, DWORD effect, const wchar_t* folder);

// The names of a drop as a list (separated by one terminator, closed by two); names holding
// wildcards are kept, for TransferInto to refuse.
CVyString DroppedFiles(HDROP hDrop);

// A path without its one trailing backslash.
std::wstring WithoutBackslash(const CVyString& path);

// The file-system path of the folder holding an item (its absolute list without the last item);
// empty when it has none.
CVyString FolderPathOf(CVyPidl& idl, const ITEMIDLIST* abs);

// Adds the Refresh command to a view's popup, making the popup when the host has not.
void AddRefreshCommand(CVyMenu& menu);

// A shell notice a view was sent: handle(items, event) runs while the notice is locked, and not at
// all when it cannot be; 0 for the view to return.
template <typename THandle> LRESULT HandleShellNotice(WPARAM wParam, LPARAM lParam, THandle handle)
{
    SHNOTIFYSTRUCT items;
    LONG event = 0;
    HANDLE lock = CVyFileSys::LockNotify(wParam, lParam, &items, &event);
    if (!lock)
        return 0;
    handle(items, event);
    CVyFileSys::UnlockNotify(lock);
    return 0;
}

// Asks a view's worker to stop and waits until it has, serving the messages it sends to this
// thread meanwhile: a worker inside SendMessage reaches its next stop check instead of both
// threads waiting on each other.
void EndWorker(CVyThread& thread);

}

#endif
