/*
 * Wraps the Windows file and shell calls for paths, attributes, searches, folder creation,
 * transfers, the folder dialog and change notifications. Path methods work on text alone; the
 * others ask the system and, with few exceptions, report failure as 0, null or an empty string.
 * The object holds two pieces of state: one open search, shared by FindFirstFileW, FindNextFileW,
 * GetFoundFile and FindClose, and one notification registration. A window registers for changes,
 * then opens each message with LockNotify, reads the items and closes it with UnlockNotify. The
 * vy_ functions at the end run on a single shared object, and those giving text return a pointer
 * into a static buffer of their own.
 */
#include "filesys.h"

#include "../core/vyfunc.h"
#include "internal/transfer.h"
#include "pidl.h"
#include "../system/internal/pathtext.h"
#include "../system/report.h"

#include <shlwapi.h>
#include <string.h>
#include <wchar.h>

#include <string>

namespace {

const int kDateTimeChars = 64;
const DWORD kLongestPath = 32768;
const int kSourcesAll = 0xFF;
const int kRegisterOrdinal = 2;
const int kDeregisterOrdinal = 4;
const int kDialogGrowX = 80;
const int kDialogGrowY = 90;
const int kDialogMargin = 5;
const int kButtonGap = 10;

typedef ULONG(WINAPI* RegisterProc)(HWND, int, LONG, UINT, int, const SHChangeNotifyEntry*);
typedef BOOL(WINAPI* DeregisterProc)(ULONG);

// Turns a null pointer into an empty string, so the path methods can search and cut their argument
// without testing it first.
CVyString Text(const wchar_t* text)
{
    return CVyString(text ? text : L"");
}

// The entry points the shell exports by number only.
template <typename TProc>
TProc ShellOrdinal(int ordinal)
{
    // A module already in the process is used as it is. One loaded here is never released, so the
    // entry point returned stays valid. The result is null when the module or the ordinal is not
    // found, and callers must test it before calling.
    HMODULE shell = ::GetModuleHandleW(L"SHELL32.DLL");
    if (!shell)
        shell = ::LoadLibraryW(L"SHELL32.DLL");
    FARPROC proc = shell ? ::GetProcAddress(shell, MAKEINTRESOURCEA(ordinal)) : nullptr;
    return reinterpret_cast<TProc>(reinterpret_cast<void*>(proc));
}

// The shell reads from and to as lists of names, each name ending in a terminator and the list in
// one more. Callers must pass them in that form.
int ShellOperation(UINT func, const wchar_t* from, const wchar_t* to, FILEOP_FLAGS flags)
{
    SHFILEOPSTRUCTW op = {};
    op.wFunc = func;
    op.pFrom = from;
    op.pTo = to;
    op.fFlags = flags;
    // The shell can return 0 although the user cancelled part of the work, so the abort flag has
    // to be clear as well before this counts as done.
    return (::SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted) ? 1 : 0;
}

// Reads the directory entry without opening the file itself. The search handle is closed at once,
// since only the first match is wanted, and *entry is meaningful only when 1 is returned.
int FindEntry(const wchar_t* path, WIN32_FIND_DATAW* entry)
{
    if (!path)
        return 0;
    HANDLE h = ::FindFirstFileW(path, entry);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    ::FindClose(h);
    return 1;
}

CVyString SpecialFolderPath(HWND hOwner, int nFolder)
{
    CVyPidl idl;
    ITEMIDLIST* list = idl.GetSpecialFolder(hOwner, nFolder);
    CVyString path = idl.GetFullFile(list, nullptr);
    // The list is this function's to free, and the path has to be read from it first.
    idl.Delete(list);
    return path;
}

CVyString SystemFolder(UINT (WINAPI* query)(LPWSTR, UINT))
{
    wchar_t path[MAX_PATH] = {};
    UINT n = query(path, MAX_PATH);
    // With a buffer that is too small these calls return the size they need instead of a length,
    // so a result of MAX_PATH or more means that path holds no usable text.
    if (!n || n >= MAX_PATH)
        return Text(nullptr);
    CVyString text(path);
    text.TrimRight();
    return text;
}

// Always returns 0, so CreateFolder can report a failure and return it in one statement.
int CreateFolderError(const wchar_t* name)
{
    vy_ReportError(L"create folder error: %s", name);
    return 0;
}

void DropContextHelp(HWND hDialog)
{
    LONG_PTR style = ::GetWindowLongPtrW(hDialog, GWL_STYLE);
    ::SetWindowLongPtrW(hDialog, GWL_STYLE, style & ~static_cast<LONG_PTR>(DS_CONTEXTHELP));
    LONG_PTR exStyle = ::GetWindowLongPtrW(hDialog, GWL_EXSTYLE);
    ::SetWindowLongPtrW(hDialog, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_CONTEXTHELP));
}

SIZE SizeOf(HWND hWnd)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    return size;
}

// A larger dialog: Cancel in the bottom-right corner, OK of its size left of it, the tree above both.
void LayOutBrowseDialog(HWND hDialog, HWND hTree)
{
    // The dialog grows before its client area is measured, because everything below is placed from
    // the new edges. For a client area of 400 by 400 and buttons of 75 by 23, top is 372, Cancel
    // starts at 320 and OK at 235, and the tree gets 390 by 362.
    SIZE dialog = SizeOf(hDialog);
    ::SetWindowPos(hDialog, nullptr, 0, 0, dialog.cx + kDialogGrowX, dialog.cy + kDialogGrowY,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client = {};
    ::GetClientRect(hDialog, &client);
    HWND hCancel = ::GetDlgItem(hDialog, IDCANCEL);
    HWND hOk = ::GetDlgItem(hDialog, IDOK);
    SIZE button = SizeOf(hCancel);
    int top = client.bottom - kDialogMargin - button.cy;
    int cancelLeft = client.right - kDialogMargin - button.cx;
    ::MoveWindow(hCancel, cancelLeft, top, button.cx, button.cy, TRUE);
    ::MoveWindow(hOk, cancelLeft - kButtonGap - button.cx, top, button.cx, button.cy, TRUE);
    ::MoveWindow(hTree, kDialogMargin, kDialogMargin, client.right - 2 * kDialogMargin,
                 top - 2 * kDialogMargin, TRUE);
}

// Wine's dialog finds a selection given as a path only a few levels deep: the parsed list is given.
void SelectInitialFolder(HWND hDialog, const wchar_t* initial)
{
    if (!initial || !initial[0])
        return;
    CVyPidl idl;
    ITEMIDLIST* list = idl.GetIDL(initial, nullptr);
    // The third argument says what the last one is: FALSE for an item list, TRUE for a path.
    // SendMessageW returns only after the dialog has handled the message, so the list can be
    // deleted afterwards.
    if (list)
        ::SendMessageW(hDialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(list));
    else
        ::SendMessageW(hDialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(initial));
    idl.Delete(list);
}

// Accepts a selection that has a file system path which exists and is not a shortcut. Virtual
// folders have no such path and fail the first test.
int IsUsableFolder(ITEMIDLIST* list)
{
    wchar_t path[MAX_PATH] = {};
    if (!list || !::SHGetPathFromIDListW(list, path) || !::PathFileExistsW(path))
        return 0;
    SHFILEINFOW info = {};
    info.dwAttributes = SFGAO_LINK;
    // When the shell cannot give the attributes, the folder still counts as usable, because its
    // path was already found to exist.
    if (!::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list), 0, &info, sizeof(info),
                          SHGFI_PIDL | SHGFI_ATTRIBUTES))
        return 1;
    return (info.dwAttributes & SFGAO_LINK) ? 0 : 1;
}

// Built on the first call and then kept, so the vy_ functions need no object from their caller.
CVyFileSys& Shared()
{
    static CVyFileSys s_fileSys;
    return s_fileSys;
}

// A result slot keeps its block while the new text fits, so one function keeps handing out the
// same pointer.
wchar_t* Keep(std::wstring& slot, const CVyString& value)
{
    // Room for MAX_PATH characters is taken up front, so usual paths never move the block. A
    // longer text may move it, which ends pointers handed out before, and every call overwrites
    // the previous text: callers copy what they want to keep.
    if (slot.capacity() < MAX_PATH)
        slot.reserve(MAX_PATH);
    slot.assign(static_cast<const wchar_t*>(value));
    return &slot[0];
}

}

CVyFileSys::CVyFileSys() : m_hFind(nullptr), m_nNotifyId(0)
{
    memset(&m_findData, 0, sizeof(m_findData));
}

CVyFileSys::~CVyFileSys()
{
}

// Keeps the last backslash: C:\a\b.txt gives C:\a\, and a bare b.txt gives an empty string.
CVyString CVyFileSys::GetFolder(const wchar_t* path)
{
    CVyString text = Text(path);
    int slash = text.ReverseFind(L'\\');
    return slash < 0 ? Text(nullptr) : text.Left(slash + 1);
}

CVyString CVyFileSys::GetFile(const wchar_t* path)
{
    CVyString text = Text(path);
    int length = text.GetLength();
    if (length > 0 && text.GetAt(length - 1) == L'\\')
        text.SetAt(length - 1, 0);
    int slash = text.ReverseFind(L'\\');
    return slash < 0 ? text : text.Mid(slash + 1);
}

// Cuts at the last dot only: a.tar.gz gives a.tar, and a name whose only dot comes first, such as
// .profile, gives an empty string.
CVyString CVyFileSys::GetFileName(const wchar_t* path)
{
    CVyString file = GetFile(path);
    int dot = file.ReverseFind(L'.');
    return dot < 0 ? file : file.Left(dot);
}

CVyString CVyFileSys::GetFileExt(const wchar_t* path)
{
    CVyString text = Text(path);
    int dot = text.ReverseFind(L'.');
    // A dot before the last backslash belongs to a folder name. In C:\a.b\c the dot is at 4 and
    // the backslash at 6, so there is no extension.
    if (dot < 0 || dot < text.ReverseFind(L'\\'))
        return Text(nullptr);
    return text.Mid(dot + 1);
}

int CVyFileSys::HasExt(const wchar_t* path, int)
{
    return GetFileExt(path).IsEmpty() ? 0 : 1;
}

int CVyFileSys::IsExtMatch(const wchar_t* path, const wchar_t* ext)
{
    if (!ext)
        return 0;
    return GetFileExt(path).CompareNoCase(ext) ? 1 : 0;
}

// Cuts before the first backslash: C:\a\b gives C:, a path without one comes back whole, and a
// path starting with a backslash gives an empty string.
CVyString CVyFileSys::GetTopFolder(const wchar_t* path)
{
    CVyString text = Text(path);
    int slash = text.Find(L'\\');
    return slash < 0 ? text : text.Left(slash);
}

CVyString CVyFileSys::GetDisk(const wchar_t* path)
{
    // Only a drive letter and colon at the start name a drive: "a:b" further on is no drive.
    if (!path || !::IsCharAlphaW(path[0]) || path[1] != L':')
        return Text(nullptr);
    // The root form with its backslash is what the drive type and free space calls expect, so
    // C:\a\b and a bare C: both give C:\.
    wchar_t root[] = {path[0], L':', L'\\', 0};
    return Text(root);
}

wchar_t* CVyFileSys::AddBackslash(wchar_t* path)
{
    return vypath::AddBackslash(path);
}

wchar_t* CVyFileSys::RemoveBackslash(wchar_t* path)
{
    return vypath::RemoveBackslash(path);
}

CVyString CVyFileSys::GetDiskShellName(const wchar_t*)
{
    return Text(nullptr);
}

DWORD CVyFileSys::GetAttributes(const wchar_t* path)
{
    return path ? ::GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
}

int CVyFileSys::Exist(const wchar_t* path)
{
    return (path && ::PathFileExistsW(path)) ? 1 : 0;
}

int CVyFileSys::IsFolder(const wchar_t* path)
{
    DWORD attributes = GetAttributes(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled
    // out first or a missing path would pass as a folder.
    return (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) ? 1 : 0;
}

// Judges by the kind of drive alone: 1 for a CD-ROM drive letter. A path without a drive letter,
// such as a network share, gives 0.
int CVyFileSys::IsDiskReadOnly(const wchar_t* path)
{
    CVyString disk = GetDisk(path);
    return (!disk.IsEmpty() && ::GetDriveTypeW(disk) == DRIVE_CDROM) ? 1 : 0;
}

ULONGLONG CVyFileSys::GetDiskFreeSpaceW(const wchar_t* path)
{
    CVyString disk = GetDisk(path);
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (disk.IsEmpty() ||
        !::GetDiskFreeSpaceW(disk, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return 0;
    // The cast comes first so that the whole product is computed in 64 bits: 8 sectors of 512
    // bytes times 2,000,000 free clusters is 8,192,000,000, more than a DWORD holds.
    return static_cast<ULONGLONG>(sectorsPerCluster) * bytesPerSector * freeClusters;
}

ULONGLONG CVyFileSys::GetFileSize(const wchar_t* path)
{
    WIN32_FIND_DATAW entry;
    if (!FindEntry(path, &entry))
        return 0;
    // The high half counts units of 4 GB: high 1 and low 0 make 4,294,967,296 bytes. A result of 0
    // can mean an empty file as well as one that was not found.
    return (static_cast<ULONGLONG>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
}

int CVyFileSys::GetFileTimeModified(const wchar_t* path, FILETIME* time)
{
    if (!time)
        return 0;
    // Cleared before the lookup, so a caller that ignores the result reads a zero time and not
    // leftover memory.
    memset(time, 0, sizeof(*time));
    WIN32_FIND_DATAW entry;
    if (!FindEntry(path, &entry))
        return 0;
    *time = entry.ftLastWriteTime;
    return 1;
}

CVyString CVyFileSys::GetFileTimeModified(const wchar_t* path)
{
    FILETIME utc;
    if (!GetFileTimeModified(path, &utc))
        return Text(nullptr);
    return FormatFileTime(&utc);
}

CVyString CVyFileSys::FormatFileTime(const FILETIME* utc)
{
    FILETIME local;
    SYSTEMTIME st;
    // The conversion to local time applies the daylight saving rule in force now, not the one of
    // the file's date, so a time from the other half of the year can show an hour's difference.
    if (!utc || !::FileTimeToLocalFileTime(utc, &local) || !::FileTimeToSystemTime(&local, &st))
        return Text(nullptr);
    wchar_t date[kDateTimeChars] = {};
    wchar_t time[kDateTimeChars] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | DATE_SHORTDATE, &st, nullptr, date, kDateTimeChars);
    ::GetTimeFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | TIME_NOSECONDS, &st, nullptr, time, kDateTimeChars);
    // Date and time take at most 63 characters each, which with the space and the terminator makes
    // 128 of the 130 here. The last element is never written and stays 0, so the text is always
    // terminated.
    wchar_t text[2 * kDateTimeChars + 2] = {};
    _snwprintf(text, ARRAYSIZE(text) - 1, L"%ls %ls", date, time);
    return Text(text);
}

CVyString CVyFileSys::GetWindowsDirectoryW()
{
    return SystemFolder(::GetWindowsDirectoryW);
}

CVyString CVyFileSys::GetSystemDirectoryW()
{
    return SystemFolder(::GetSystemDirectoryW);
}

CVyString CVyFileSys::GetModuleFileNameW(HINSTANCE hModule)
{
    // A path longer than the usual limit is not cut: the buffer grows until it fits.
    for (DWORD room = MAX_PATH; room <= kLongestPath; room *= 2) {
        std::wstring path(room, L'\0');
        DWORD n = ::GetModuleFileNameW(hModule, &path[0], room);
        if (!n)
            return Text(nullptr);
        // The system returns the length without the terminator when the path fits and the full
        // buffer size when it was cut, so only n below room is a complete path. The sizes tried
        // run 260, 520, 1040 and so on up to 16640, as the next doubling passes kLongestPath.
        if (n < room)
            return Text(path.c_str());
    }
    return Text(nullptr);
}

// The folder of the program's executable with its closing backslash, not the working directory of
// the process.
CVyString CVyFileSys::GetCurrentFolder()
{
    return GetFolder(GetModuleFileNameW(nullptr));
}

CVyString CVyFileSys::GetMyDocumentsPath(HWND hOwner)
{
    return SpecialFolderPath(hOwner, CSIDL_PERSONAL);
}

CVyString CVyFileSys::GetMyMusicPath(HWND hOwner)
{
    return SpecialFolderPath(hOwner, CSIDL_MYMUSIC);
}

HANDLE CVyFileSys::FindFirstFileW(const wchar_t* pattern)
{
    // An earlier search is closed first, or its handle would be lost when m_hFind is replaced.
    FindClose();
    if (!pattern)
        return nullptr;
    HANDLE h = ::FindFirstFileW(pattern, &m_findData);
    // Failure is stored as null and not as INVALID_HANDLE_VALUE, so the other search methods need
    // only test m_hFind for null.
    m_hFind = (h == INVALID_HANDLE_VALUE) ? nullptr : h;
    return m_hFind;
}

// The first match already sits in m_findData after FindFirstFileW, so a loop reads GetFoundFile
// before it calls this. The handle stays set after the last entry: the 0 returned here, not
// GetFoundFile, ends the loop.
int CVyFileSys::FindNextFileW()
{
    return (m_hFind && ::FindNextFileW(m_hFind, &m_findData)) ? 1 : 0;
}

// The search handle stays open until this call or the next FindFirstFileW. Clearing m_hFind makes
// a second call return 0 without touching the old handle.
int CVyFileSys::FindClose()
{
    if (!m_hFind)
        return 0;
    BOOL closed = ::FindClose(m_hFind);
    m_hFind = nullptr;
    return closed ? 1 : 0;
}

CVyString CVyFileSys::GetFoundFile()
{
    return Text(m_hFind ? m_findData.cFileName : nullptr);
}

int CVyFileSys::CreateFolder(const wchar_t* path)
{
    if (!path)
        return 0;
    // Brings the path to one form with a closing backslash, which counts towards the limit tested
    // next: the longest text that passes is 259 characters.
    std::wstring folder = vypath::WithBackslash(vypath::WithoutBackslash(path));
    if (folder.size() >= MAX_PATH)
        return CreateFolderError(L"ERROR_FILENAME_EXCED_RANGE");
    // The shell call also creates the missing folders on the way to the last one.
    switch (::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr)) {
    case ERROR_SUCCESS:
        return 1;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        // A file of that name exists as well: only a folder is success.
        return IsFolder(folder.c_str());
    case ERROR_BAD_PATHNAME:
        return CreateFolderError(L"ERROR_BAD_PATHNAME");
    case ERROR_FILENAME_EXCED_RANGE:
        return CreateFolderError(L"ERROR_FILENAME_EXCED_RANGE");
    case ERROR_CANCELLED:
        return CreateFolderError(L"ERROR_CANCELLED");
    default:
        return 0;
    }
}

int CVyFileSys::Rename(const wchar_t* from, const wchar_t* to, WORD flags)
{
    if (!from || !to)
        return 0;
    // DoubleNul adds the list ending to each single name. Both temporary strings live until the
    // whole call has returned, so the pointers stay valid during the operation.
    return ShellOperation(FO_RENAME, vyshell::DoubleNul(from).c_str(), vyshell::DoubleNul(to).c_str(), flags);
}

int CVyFileSys::Copy(const wchar_t* from, const wchar_t* to)
{
    return vyshell::TransferAll(FO_COPY, from, to);
}

int CVyFileSys::Move(const wchar_t* from, const wchar_t* to)
{
    // Wine cancels a move of several names at once, reports a move of a missing name as done and
    // replaces a file of the same name without asking.
    return vyshell::TransferAll(FO_MOVE, from, to);
}

// The paths go to the shell as they are, so the caller must end the list with two terminators.
// CVyFileListView::GetAllSelectedFiles produces that form.
int CVyFileSys::DeleteFileW(const wchar_t* paths, WORD flags)
{
    if (!paths)
        return 0;
    return ShellOperation(FO_DELETE, paths, nullptr, flags);
}

WORD CVyFileSys::GetDeleteFlags()
{
    // Only the high bit says the key is down: the low one is its toggle state.
    const SHORT kDown = static_cast<SHORT>(0x8000);
    // With Shift held the files are deleted for good; otherwise FOF_ALLOWUNDO asks for the recycle
    // bin. GetKeyState follows the messages the calling thread has taken, so this belongs on the
    // thread that received the command.
    return (::GetKeyState(VK_SHIFT) & kDown) ? 0 : FOF_ALLOWUNDO;
}

CVyString CVyFileSys::BrowseForFolder(HWND hOwner, const wchar_t* initialFolder)
{
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW bi = {};
    bi.hwndOwner = hOwner;
    bi.pszDisplayName = displayName;
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    bi.lpfn = BrowseForFolderProcBus;
    // The dialog passes this pointer back to BrowseForFolderProcBus as lpData. The text must last
    // until the dialog closes, which it does because SHBrowseForFolderW returns only then.
    bi.lParam = reinterpret_cast<LPARAM>(initialFolder);
    ITEMIDLIST* chosen = ::SHBrowseForFolderW(&bi);
    if (!chosen)
        return Text(nullptr);
    CVyPidl idl;
    CVyString path = idl.GetFullFile(chosen, nullptr);
    // The shell hands the chosen list over to the caller, so it is freed here once its path has
    // been read.
    idl.Delete(chosen);
    return Text(vypath::WithoutBackslash(static_cast<const wchar_t*>(path)).c_str());
}

int CALLBACK CVyFileSys::BrowseForFolderProcBus(HWND hDialog, UINT msg, LPARAM lParam, LPARAM lpData)
{
    if (msg == BFFM_INITIALIZED) {
        DropContextHelp(hDialog);
        SelectInitialFolder(hDialog, reinterpret_cast<const wchar_t*>(lpData));
        // Only direct children are searched. When the tree is not among them, the dialog keeps its
        // own size and layout.
        HWND hTree = ::FindWindowExW(hDialog, nullptr, L"SysTreeView32", nullptr);
        if (hTree)
            LayOutBrowseDialog(hDialog, hTree);
    } else if (msg == BFFM_SELCHANGED && !IsUsableFolder(reinterpret_cast<ITEMIDLIST*>(lParam))) {
        ::EnableWindow(::GetDlgItem(hDialog, IDOK), FALSE);
    }
    return 0;
}

ULONG CVyFileSys::SHChangeNotifyRegister(HWND hWnd, LONG events)
{
    // One object holds one registration. An earlier one is ended first, since its id is about to
    // be overwritten and could not be ended later.
    SHChangeNotifyDeregister();
    RegisterProc shellRegister = ShellOrdinal<RegisterProc>(kRegisterOrdinal);
    if (!shellRegister)
        return 0;
    ITEMIDLIST* desktop = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop)))
        return 0;
    // Lock-based delivery: the message then carries a handle of this process that only the shell
    // can have filled, not a pointer that any program could post.
    SHChangeNotifyEntry entry = {desktop, TRUE};
    // The entry names the desktop, the root of the shell's namespace, and its TRUE includes
    // everything below, so the window hears of changes in any folder and has to pick out its own.
    // A result of 0 means that nothing was registered.
    m_nNotifyId = shellRegister(hWnd, kSourcesAll | SHCNRF_NewDelivery, events, WM_VY_SHNOTIFY, 1, &entry);
    ::CoTaskMemFree(desktop);
    return m_nNotifyId;
}

int CVyFileSys::SHChangeNotifyDeregister()
{
    if (!m_nNotifyId)
        return 0;
    DeregisterProc shellDeregister = ShellOrdinal<DeregisterProc>(kDeregisterOrdinal);
    BOOL ended = shellDeregister ? shellDeregister(m_nNotifyId) : FALSE;
    // The id is forgotten even when the shell reports failure, so a later call does not try the
    // same one again.
    m_nNotifyId = 0;
    return ended ? 1 : 0;
}

// Opens the message that SHChangeNotifyRegister asked for: wParam is the shell's handle and lParam
// the process id. Both outputs are cleared before any test, so a caller that gets null back finds
// null items and event 0.
HANDLE CVyFileSys::LockNotify(WPARAM wParam, LPARAM lParam, SHNOTIFYSTRUCT* items, LONG* event)
{
    if (items)
        memset(items, 0, sizeof(*items));
    if (event)
        *event = 0;
    // The shell names this process: a handle from anywhere else is not opened.
    if (static_cast<DWORD>(lParam) != ::GetCurrentProcessId() || !wParam)
        return nullptr;
    PIDLIST_ABSOLUTE* pidls = nullptr;
    LONG code = 0;
    HANDLE lock = ::SHChangeNotification_Lock(reinterpret_cast<HANDLE>(wParam),
                                              static_cast<DWORD>(lParam), &pidls, &code);
    if (!lock)
        return nullptr;
    if (items && pidls) {
        // These pointers lead into the locked block and are not copies. They end with
        // UnlockNotify, so the caller must finish with them, or clone them, before that. The
        // second is the new item of a rename and may be null for other events.
        items->pidlItem = pidls[0];
        items->pidlNewItem = pidls[1];
    }
    if (event)
        *event = code;
    return lock;
}

void CVyFileSys::UnlockNotify(HANDLE lock)
{
    if (lock)
        ::SHChangeNotification_Unlock(lock);
}

int vy_CreateFolder(const wchar_t* path)
{
    return Shared().CreateFolder(path);
}

int vy_Exist(const wchar_t* path)
{
    return Shared().Exist(path);
}

wchar_t* vy_AddBackslash(wchar_t* path)
{
    return Shared().AddBackslash(path);
}

wchar_t* vy_RemoveBackslash(wchar_t* path)
{
    return Shared().RemoveBackslash(path);
}

ULONGLONG vy_GetFileSize(const wchar_t* path)
{
    return Shared().GetFileSize(path);
}

wchar_t* vy_BrowseForFolder(HWND hOwner, const wchar_t* initialFolder)
{
    // Each function has its own buffer, so results of two different vy_ functions can be used side
    // by side, while two results of the same function cannot.
    static std::wstring s_text;
    return Keep(s_text, Shared().BrowseForFolder(hOwner, initialFolder));
}

wchar_t* vy_GetCurrentFolder()
{
    static std::wstring s_text;
    return Keep(s_text, Shared().GetCurrentFolder());
}

wchar_t* vy_GetModuleFileName(HINSTANCE hModule)
{
    static std::wstring s_text;
    return Keep(s_text, Shared().GetModuleFileNameW(hModule));
}

wchar_t* vy_GetMyDocumentsPath(HWND hOwner)
{
    static std::wstring s_text;
    return Keep(s_text, Shared().GetMyDocumentsPath(hOwner));
}

wchar_t* vy_GetFileName(const wchar_t* path)
{
    static std::wstring s_text;
    return Keep(s_text, Shared().GetFileName(path));
}

wchar_t* vy_GetFileTimeModified(const wchar_t* path)
{
    static std::wstring s_text;
    return Keep(s_text, Shared().GetFileTimeModified(path));
}
