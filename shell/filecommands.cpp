/*
 * Carries out the file commands of the shell views: it checks whether an item may be cut, copied
 * or deleted, puts file lists on the clipboard, and pastes or drops them into a folder. PasteInto
 * and the list view's drop handler both end in TransferInto, which checks the folder, names and
 * effect before the shell touches a file. The rest are helpers for paths, the refresh menu entry
 * and ending a worker thread.
 */
#include "internal/filecommands.h"

#include "clipboard.h"
#include "../core/vyfunc.h"

#include <shlobj.h>
#include <shlwapi.h>
#include <wchar.h>

#include <string>

namespace vyshell {

// Every bit of need must be present, not just one; a drive or share root is refused whatever its
// attributes say.
int CanOperate(DWORD attributes, DWORD need, const wchar_t* path)
{
    if (!(attributes & SFGAO_FILESYSTEM) || (attributes & need) != need || !path || !path[0])
        return 0;
    return ::PathIsRootW(path) ? 0 : 1;
}

DWORD NeedFor(UINT command)
{
    return command == kCmdCut ? SFGAO_CANMOVE : SFGAO_CANCOPY;
}

int PutFiles(const CVyString& files, UINT command, HWND hOwner)
{
    CVyClipboard clipboard;
    return clipboard.SetFileTransfer(files, command == kCmdCut ? DROPEFFECT_MOVE : DROPEFFECT_COPY, hOwner);
}

// On return pasted holds names only if the transfer succeeded, so the caller can add rows from it
// unchecked. Success empties the clipboard after a copy as well as a move.
int PasteInto(CVyFileSys& fs, const wchar_t* folder, HWND hOwner, CVyString& pasted)
{
    pasted.Empty();
    CVyClipboard clipboard;
    DWORD effect = 0;
    // A drop list without an effect reads as effect 0 and is refused.
    if (!clipboard.GetFileTransfer(pasted, &effect, hOwner) || !effect || pasted.IsEmpty()) {
        pasted.Empty();
        vy_msgbox(L"paste: the clipboard holds no files to paste");
        return 0;
    }
    int done = TransferInto(fs, pasted, effect, folder);
    if (done)
        clipboard.EmptyTransfer(hOwner);
    else
        pasted.Empty();
    return done;
}

int TransferInto(CVyFileSys& fs, const CVyString& files, DWORD effect, const wchar_t* folder)
{
    // Onto a file or a missing folder the shell would replace the file or make one of the name.
    if (!folder || !fs.IsFolder(folder)) {
        vy_msgbox(L"paste: the destination is not a folder");
        return 0;
    }
    // The shell would expand them into every matching file.
    for (const wchar_t* name = files.GetNext(nullptr); name && *name; name = files.GetNext(name))
        if (wcspbrk(name, L"*?")) {
            vy_msgbox(L"paste: a name holds a wildcard: %s", name);
            return 0;
        }
    // A move and then a copy of the same names fails halfway: one operation only.
    bool pureMove = (effect & DROPEFFECT_MOVE) && !(effect & DROPEFFECT_COPY);
    // Copy wins when both bits are set: 2 moves, 1, 3 and 5 copy, 4 (link alone) is refused.
    if (!pureMove && !(effect & DROPEFFECT_COPY)) {
        vy_msgbox(L"paste: the clipboard holds no files to paste");
        return 0;
    }
    const wchar_t* list = files;
    if (pureMove ? fs.Move(list, folder) : fs.Copy(list, folder))
        return 1;
    vy_msgbox(pureMove ? L"paste: the files could not be moved to %s" : L"paste: the files could not be copied to %s",
              folder);
    return 0;
}

CVyString DroppedFiles(HDROP hDrop)
{
    std::wstring block;
    UINT count = hDrop ? ::DragQueryFileW(hDrop, 0xFFFFFFFF, nullptr, 0) : 0;
    for (UINT i = 0; i < count; ++i) {
        UINT length = ::DragQueryFileW(hDrop, i, nullptr, 0);
        if (!length)
            continue;
        // The call writes a terminator too, hence the extra character; resizing to the returned
        // length drops it again.
        std::wstring name(length + 1, L'\0');
        name.resize(::DragQueryFileW(hDrop, i, &name[0], length + 1));
        block += name;
        block.push_back(L'\0');
    }
    CVyString files;
    if (block.empty())
        return files;
    files.New(static_cast<int>(block.size()));
    wmemcpy(files.GetBuffer(), block.data(), block.size());
    return files;
}

// Takes off one backslash at most; "C:\" becomes "C:", fit for comparing or joining but not as a
// folder to open.
std::wstring WithoutBackslash(const CVyString& path)
{
    std::wstring text(static_cast<const wchar_t*>(path));
    if (!text.empty() && text.back() == L'\\')
        text.pop_back();
    return text;
}

// Works on a clone because ILRemoveLastID shortens the list in place.
CVyString FolderPathOf(CVyPidl& idl, const ITEMIDLIST* abs)
{
    ITEMIDLIST* folder = abs ? ::ILClone(abs) : nullptr;
    if (!folder || !::ILRemoveLastID(folder)) {
        ::ILFree(folder);
        return CVyString();
    }
    CVyString path = idl.GetText(folder);
    ::ILFree(folder);
    return path;
}

void AddRefreshCommand(CVyMenu& menu)
{
    if (!menu.m_hMenu && !menu.CreatePopup())
        return;
    // -1 means the menu has no such command yet, so repeated calls add it once.
    if (::GetMenuState(menu.m_hMenu, kCmdRefresh, MF_BYCOMMAND) == static_cast<UINT>(-1))
        menu.Append(kCmdRefresh, 0U, MF_STRING);
}

// The worker may be blocked in SendMessage to this thread, so a plain wait would deadlock. Peeking
// lets sent messages through and leaves posted ones queued; their handlers therefore run inside
// this call.
void EndWorker(CVyThread& thread)
{
    if (!thread.m_hThread)
        return;
    thread.RequestStop();
    HANDLE hThread = thread.m_hThread;
    while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    thread.Close();
}

}
