// File and folder services: path texts, queries, well-known folders, shell file operations, a search
// cursor, the folder dialog and the shell's change notifications; a library-wide instance serves vy_*.
#ifndef VYCLASS_SHELL_FILESYS_H
#define VYCLASS_SHELL_FILESYS_H

#include "../core/vydefs.h"
#include "../core/object.h"
#include "../core/vystring.h"

#include <shlobj.h>

// Posted to a window registered with SHChangeNotifyRegister for every change in the namespace.
#define WM_VY_SHNOTIFY (WM_USER + 200)

// The items of one change notification: the item, and for renames the new item.
struct SHNOTIFYSTRUCT {
    ITEMIDLIST* pidlItem;     // the changed item, null when none
    ITEMIDLIST* pidlNewItem;  // the new item of a rename, null otherwise
};

// Not synchronised: one thread at a time. The destructor releases nothing: the owner ends its search
// with FindClose and its registration with SHChangeNotifyDeregister.
class VYCLASS_API CVyFileSys : public CVyObject {
public:
    CVyFileSys();
    virtual ~CVyFileSys();

    // Path texts; the caller's text is never written, but by Add/RemoveBackslash
    CVyString GetFolder(const wchar_t* path);       // up to and including the last backslash
    CVyString GetFile(const wchar_t* path);         // the last part, a trailing backslash ignored
    CVyString GetFileName(const wchar_t* path);     // GetFile without its extension
    CVyString GetFileExt(const wchar_t* path);      // after a '.' that follows the last backslash
    int HasExt(const wchar_t* path, int reserved);  // 1 when the path has an extension
    int IsExtMatch(const wchar_t* path, const wchar_t* ext);  // 1 when the extension equals ext ignoring case
    CVyString GetTopFolder(const wchar_t* path);    // before the first backslash
    CVyString GetDisk(const wchar_t* path);         // X:\ for a path starting with X:, else empty
    wchar_t* AddBackslash(wchar_t* path);           // in place; path holds MAX_PATH characters
    wchar_t* RemoveBackslash(wchar_t* path);        // in place; a drive root keeps its backslash
    CVyString GetDiskShellName(const wchar_t* path);    // always empty

    // File-system queries
    DWORD GetAttributes(const wchar_t* path);  // GetFileAttributesW; INVALID_FILE_ATTRIBUTES when missing
    int Exist(const wchar_t* path);                     // 1 when the file or folder exists
    int IsFolder(const wchar_t* path);              // 1 for an existing folder
    int IsDiskReadOnly(const wchar_t* path);        // 1 on a CD-ROM drive
    ULONGLONG GetDiskFreeSpaceW(const wchar_t* path);   // free bytes of the path's drive; 0 on failure
    ULONGLONG GetFileSize(const wchar_t* path);     // 0 when the path cannot be read
    int GetFileTimeModified(const wchar_t* path, FILETIME* time);  // last write, UTC
    CVyString GetFileTimeModified(const wchar_t* path); // local short date and time, empty on failure
    static CVyString FormatFileTime(const FILETIME* utc);   // the same text of a UTC time
    CVyString GetWindowsDirectoryW();               // the Windows folder
    CVyString GetSystemDirectoryW();                               // the system folder
    CVyString GetModuleFileNameW(HINSTANCE hModule);    // null module: the running program
    CVyString GetCurrentFolder();                   // the running program's folder, with a backslash
    CVyString GetMyDocumentsPath(HWND hOwner);          // the user's documents folder, empty on failure
    CVyString GetMyMusicPath(HWND hOwner);              // the user's music folder, empty on failure

    // Search cursor: one search at a time; a new search ends the former one
    HANDLE FindFirstFileW(const wchar_t* pattern);  // null when nothing matches
    int FindNextFileW();  // moves to the next entry; 0 at the end or without a search
    int FindClose();                                // ends the search; 0 when none was open
    CVyString GetFoundFile();                       // the current entry's name

    // Changing the file system through the shell: 1 on success with nothing aborted
    int CreateFolder(const wchar_t* path);          // every missing level; 1 when it is a folder
    // renames from to to through the shell (flags FOF_*); 1 on success
    int Rename(const wchar_t* from, const wchar_t* to, WORD flags);
    // from: names separated by one terminator, ending in two; to: one existing folder. A name that
    // stands there already is replaced (a file) or merged into (a folder) only when the user agrees in
    // a Yes/No/Cancel box; nothing is replaced silently. 1 when every name arrived; else 0 and the last
    // error says how it ended: ERROR_CANCELLED, the user declined and nothing changed;
    // ERROR_PARTIAL_COPY, some names are done and others declined or failed; ERROR_GEN_FAILURE, the
    // shell failed and nothing changed; any other code, refused before anything changed (a name with
    // * or ?, missing or a drive root; the folder missing, at or below a name, or holding a name as
    // itself or as the other kind; a path of MAX_PATH characters or more).
    int Copy(const wchar_t* from, const wchar_t* to);
    int Move(const wchar_t* from, const wchar_t* to);   // the same as Copy, moving the names
    int DeleteFileW(const wchar_t* paths, WORD flags);  // paths end in two terminators
    // The flags of a delete command: FOF_ALLOWUNDO (to the recycle bin) unless Shift is held down.
    static WORD GetDeleteFlags();

    // Folder dialog: the chosen folder without a trailing backslash, empty when cancelled
    CVyString BrowseForFolder(HWND hOwner, const wchar_t* initialFolder);  // initialFolder (null: none) is
                                                                           // selected first
    // the dialog's callback: selects the initial folder
    static int CALLBACK BrowseForFolderProcBus(HWND hDialog, UINT msg, LPARAM lParam, LPARAM lpData);

    // Change notifications: WM_VY_SHNOTIFY to the window for every change, until deregistered
    ULONG SHChangeNotifyRegister(HWND hWnd, LONG events);  // the registration id, 0 on failure
    int SHChangeNotifyDeregister();                        // ends the registration; 0 when none was open
    // Opens a WM_VY_SHNOTIFY message: the items and the SHCNE_* event, valid until UnlockNotify of
    // the handle returned; null for a message the shell did not send.
    static HANDLE LockNotify(WPARAM wParam, LPARAM lParam, SHNOTIFYSTRUCT* items, LONG* event);
    static void UnlockNotify(HANDLE lock);  // closes what LockNotify opened (null: nothing)

    HANDLE m_hFind;                 // the current search, null when none
    WIN32_FIND_DATAW m_findData;    // its current entry
    ULONG m_nNotifyId;              // the change-notification registration, 0 when none
};

// The library-wide instance's services. A returned text lives in a string of each function's own,
// valid until that function's next call.
VYCLASS_CAPI int vy_CreateFolder(const wchar_t* path);  // CreateFolder: every missing level; 1 when it is a
                                                        // folder
VYCLASS_CAPI int vy_Exist(const wchar_t* path);  // Exist: 1 when the file or folder exists
// AddBackslash in place; path holds MAX_PATH characters
VYCLASS_CAPI wchar_t* vy_AddBackslash(wchar_t* path);
// RemoveBackslash in place; a drive root keeps its backslash
VYCLASS_CAPI wchar_t* vy_RemoveBackslash(wchar_t* path);
VYCLASS_CAPI ULONGLONG vy_GetFileSize(const wchar_t* path);  // GetFileSize: 0 when the path cannot be read
// BrowseForFolder: the chosen folder, empty when cancelled
VYCLASS_CAPI wchar_t* vy_BrowseForFolder(HWND hOwner, const wchar_t* initialFolder);
// GetCurrentFolder: the running program's folder, with a backslash
VYCLASS_CAPI wchar_t* vy_GetCurrentFolder();
// GetModuleFileNameW: the module's path (null: the running program)
VYCLASS_CAPI wchar_t* vy_GetModuleFileName(HINSTANCE hModule);
// GetMyDocumentsPath: the user's documents folder, empty on failure
VYCLASS_CAPI wchar_t* vy_GetMyDocumentsPath(HWND hOwner);
// GetFileName: the last part without its extension
VYCLASS_CAPI wchar_t* vy_GetFileName(const wchar_t* path);
// GetFileTimeModified: local short date and time of the last write, empty on failure
VYCLASS_CAPI wchar_t* vy_GetFileTimeModified(const wchar_t* path);

#endif
