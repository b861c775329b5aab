#include "filecommands.h"

#include "clipboard.h"

#include <shlobj.h>
#include <shlwapi.h>

namespace vyshell {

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

int PasteInto(CVyFileSys& fs, const wchar_t* folder, HWND hOwner, CVyString& pasted)
{
    pasted.Empty();
    // Onto a file or a missing folder the shell would replace the file or make one of the name.
    if (!fs.IsFolder(folder))
        return 0;
    CVyClipboard clipboard;
    CVyString& files = pasted;
    DWORD effect = 0;
    if (!clipboard.GetFileTransfer(files, &effect, hOwner) || !effect) {
        files.Empty();
        return 0;
    }
    int done = 0;
    if (!files.IsEmpty()) {
        // A move and then a copy of the same names fails halfway: one operation only.
        bool pureMove = (effect & DROPEFFECT_MOVE) && !(effect & DROPEFFECT_COPY);
        if (pureMove)
            done = fs.Move(files, folder);
        else if (effect & DROPEFFECT_COPY)
            done = fs.Copy(files, folder);
    }
    clipboard.EmptyTransfer(hOwner);
    if (!done)
        files.Empty();
    return done;
}

void EndWorker(CVyThread& thread)
{
    if (!thread.m_hThread)
        return;
    thread.RequestStop();
    HANDLE hThread = thread.m_hThread;
    while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG msg;
        ::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    thread.Close();
}

}
