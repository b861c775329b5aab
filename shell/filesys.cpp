#include "filesys.h"

#include "../core/vyfunc.h"
#include "namelist.h"
#include "pidl.h"
#include "../system/report.h"

#include <shlwapi.h>
#include <string.h>
#include <wchar.h>

#include <string>
#include <vector>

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
const int kConfirmChars = 1024;

typedef ULONG(WINAPI* RegisterProc)(HWND, int, LONG, UINT, int, const SHChangeNotifyEntry*);
typedef BOOL(WINAPI* DeregisterProc)(ULONG);

CVyString Text(const wchar_t* text)
{
    return CVyString(text ? text : L"");
}

// The entry points the shell exports by number only.
template <typename TProc>
TProc ShellOrdinal(int ordinal)
{
    HMODULE shell = ::GetModuleHandleW(L"SHELL32.DLL");
    if (!shell)
        shell = ::LoadLibraryW(L"SHELL32.DLL");
    FARPROC proc = shell ? ::GetProcAddress(shell, MAKEINTRESOURCEA(ordinal)) : NULL;
    return reinterpret_cast<TProc>(reinterpret_cast<void*>(proc));
}

// The shell reads every name list up to two terminators: a single text gets its second one here.
std::wstring DoubleNul(const wchar_t* text)
{
    std::wstring block(text);
    block.push_back(L'\0');
    return block;
}

int ShellOperation(UINT func, const wchar_t* from, const wchar_t* to, FILEOP_FLAGS flags)
{
    SHFILEOPSTRUCTW op = {};
    op.wFunc = func;
    op.pFrom = from;
    op.pTo = to;
    op.fFlags = flags;
    return (::SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted) ? 1 : 0;
}

// Each name of a list that ends in two terminators.
template <typename TVisit>
void ForEachName(const wchar_t* list, TVisit visit)
{
    for (const wchar_t* name = list; *name; name += wcslen(name) + 1)
        visit(name);
}

// A path in the one form in which two spellings of an item compare equal (ignoring case): full, with
// long names where the items exist, without a \\?\ prefix and without trailing backslashes (a drive
// root is then "C:"). Empty when the path cannot be made full.
std::wstring CanonicalPath(const wchar_t* path)
{
    std::wstring text(path ? path : L"");
    if (text.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        text.replace(0, 8, L"\\\\");
    else if (text.compare(0, 4, L"\\\\?\\") == 0)
        text.erase(0, 4);
    if (text.empty())
        return text;
    std::wstring full(kLongestPath, L'\0');
    DWORD n = ::GetFullPathNameW(text.c_str(), kLongestPath, &full[0], NULL);
    if (!n || n >= kLongestPath)
        return std::wstring();
    full.resize(n);
    std::wstring longer(kLongestPath, L'\0');
    n = ::GetLongPathNameW(full.c_str(), &longer[0], kLongestPath);
    if (n && n < kLongestPath)
        full.assign(longer.c_str(), n);
    while (!full.empty() && full.back() == L'\\')
        full.pop_back();
    return full;
}

bool SameText(const std::wstring& a, size_t length, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(length), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

// Both canonical: dest is the folder itself or lies below it.
bool IsAtOrBelow(const std::wstring& dest, const std::wstring& folder)
{
    if (folder.empty() || dest.size() < folder.size() || !SameText(dest, folder.size(), folder))
        return false;
    return dest.size() == folder.size() || dest[folder.size()] == L'\\';
}

bool IsDriveRoot(const std::wstring& canonical)
{
    return canonical.size() == 2 && canonical[1] == L':';
}

bool IsUncRoot(const std::wstring& canonical)
{
    if (canonical.compare(0, 2, L"\\\\") != 0)
        return false;
    size_t server = canonical.find(L'\\', 2);
    return server == std::wstring::npos || canonical.find(L'\\', server + 1) == std::wstring::npos;
}

DWORD AttributesOf(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str());
}

bool IsDir(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The names in a folder, gathered before anything in it changes.
std::vector<std::wstring> EntriesOf(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE h = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (wcscmp(entry.cFileName, L".") && wcscmp(entry.cFileName, L".."))
            names.push_back(entry.cFileName);
    } while (::FindNextFileW(h, &entry));
    ::FindClose(h);
    return names;
}

// One name of a copy or move: where it is and where it goes, both canonical.
struct Transfer {
    std::wstring source;
    std::wstring target;
};

// The reason a copy or move is refused before anything changes, 0 when none: every path, the source's
// and the one it would get, fits the shell's buffers, and nothing of the other kind (a file where a
// folder goes, or the reverse) stands in the way.
DWORD CheckTree(const std::wstring& source, const std::wstring& target, bool targetMayExist)
{
    if (source.size() >= MAX_PATH || target.size() >= MAX_PATH)
        return ERROR_FILENAME_EXCED_RANGE;
    DWORD from = AttributesOf(source);
    DWORD to = targetMayExist ? AttributesOf(target) : INVALID_FILE_ATTRIBUTES;
    if (to != INVALID_FILE_ATTRIBUTES && IsDir(from) != IsDir(to))
        return ERROR_ALREADY_EXISTS;
    if (!IsDir(from) || (from & FILE_ATTRIBUTE_REPARSE_POINT))
        return 0;
    for (const std::wstring& name : EntriesOf(source)) {
        DWORD refused = CheckTree(source + L"\\" + name, target + L"\\" + name, IsDir(to));
        if (refused)
            return refused;
    }
    return 0;
}

// The names of a list as transfers into the folder dest, or the reason they are refused: a name with
// wildcards (the shell would take every match), a missing one, a drive or share root, a destination at
// or below a source (the shell would copy without end, or report success and do nothing), a name
// already standing there as itself or as the other kind, a path too long.
DWORD PlanTransfers(const wchar_t* from, const wchar_t* to, std::vector<Transfer>& plan)
{
    std::wstring dest = CanonicalPath(to);
    if (!from || !*from || dest.empty())
        return ERROR_INVALID_PARAMETER;
    if (!IsDir(AttributesOf(dest + L"\\")))
        return ERROR_PATH_NOT_FOUND;
    DWORD refused = 0;
    ForEachName(from, [&](const wchar_t* name) {
        if (refused)
            return;
        std::wstring source = CanonicalPath(name);
        if (vyshell::HasWildcard(name))
            refused = ERROR_INVALID_NAME;
        else if (source.empty() || AttributesOf(source) == INVALID_FILE_ATTRIBUTES)
            refused = ERROR_FILE_NOT_FOUND;
        else if (IsDriveRoot(source) || IsUncRoot(source))
            refused = ERROR_ACCESS_DENIED;
        else if (IsAtOrBelow(dest, source))
            refused = ERROR_BAD_PATHNAME;
        else
            plan.push_back({source, dest + source.substr(source.rfind(L'\\'))});
    });
    for (size_t i = 0; i < plan.size() && !refused; ++i) {
        if (SameText(plan[i].source, plan[i].source.size(), plan[i].target))
            refused = ERROR_ALREADY_EXISTS;
        else
            refused = CheckTree(plan[i].source, plan[i].target, true);
    }
    return refused;
}

// How one name of a copy or move ended: done, declined by the user, failed, or the whole operation
// cancelled by the user.
enum Outcome { kDone, kDeclined, kFailed, kCancelled };

struct TransferRun {
    UINT func;          // FO_COPY or FO_MOVE
    bool changed;       // something on disk has changed
};

// The user's answer for a name that stands at the destination already: IDYES replaces the file or
// merges into the folder, IDNO leaves that name, IDCANCEL ends the operation.
int ConfirmReplace(const std::wstring& target, bool folder, UINT func)
{
    const wchar_t* name = target.c_str() + target.rfind(L'\\') + 1;
    const wchar_t* verb = func == FO_MOVE ? L"moved" : L"copied";
    wchar_t text[kConfirmChars] = {};
    if (folder)
        _snwprintf(text, kConfirmChars - 1,
                   L"The destination already holds a folder named \"%ls\".\n\nMerge the folder being %ls into "
                   L"it? Files of the same name in it are replaced.",
                   name, verb);
    else
        _snwprintf(text, kConfirmChars - 1,
                   L"The destination already holds a file named \"%ls\".\n\nReplace it with the file being %ls?",
                   name, verb);
    const wchar_t* caption = folder ? L"Confirm Folder Merge" : L"Confirm File Replace";
    return ::MessageBoxW(::GetActiveWindow(), text, caption, MB_YESNOCANCEL | MB_ICONWARNING);
}

// The shell's copy or move of one name, judged by what is on disk: Wine's shell reports success for
// operations it never carried out.
Outcome ShellTransfer(TransferRun& run, const std::wstring& source, const std::wstring& target,
                      FILEOP_FLAGS flags)
{
    bool existed = AttributesOf(target) != INVALID_FILE_ATTRIBUTES;
    std::wstring from = DoubleNul(source.c_str());
    std::wstring to = DoubleNul(target.substr(0, target.rfind(L'\\')).c_str());
    SHFILEOPSTRUCTW op = {};
    op.wFunc = run.func;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = flags;
    int result = ::SHFileOperationW(&op);
    bool arrived = AttributesOf(target) != INVALID_FILE_ATTRIBUTES;
    bool left = run.func != FO_MOVE || AttributesOf(source) == INVALID_FILE_ATTRIBUTES;
    bool done = result == 0 && !op.fAnyOperationsAborted && arrived && left;
    if (done || (arrived && !existed) || (run.func == FO_MOVE && left))
        run.changed = true;
    if (op.fAnyOperationsAborted)
        return kCancelled;
    return done ? kDone : kFailed;
}

Outcome TransferName(TransferRun& run, const std::wstring& source, const std::wstring& target, bool ask);

// Every entry of the folder source into the existing folder target; a moved folder that is left
// empty goes.
Outcome MergeInto(TransferRun& run, const std::wstring& source, const std::wstring& target)
{
    Outcome merged = kDone;
    for (const std::wstring& name : EntriesOf(source)) {
        Outcome one = TransferName(run, source + L"\\" + name, target + L"\\" + name, false);
        if (one == kCancelled)
            return kCancelled;
        if (one != kDone)
            merged = kFailed;
    }
    if (run.func == FO_MOVE && merged == kDone && !::RemoveDirectoryW(source.c_str()))
        merged = kFailed;
    return merged;
}

// One name: into a free place at once; onto a name of its kind after the user agreed (asked for the
// names given, agreed with the folder for the names inside it).
Outcome TransferName(TransferRun& run, const std::wstring& source, const std::wstring& target, bool ask)
{
    DWORD standing = AttributesOf(target);
    if (standing == INVALID_FILE_ATTRIBUTES)
        return ShellTransfer(run, source, target, FOF_ALLOWUNDO);
    bool folder = IsDir(standing);
    if (folder != IsDir(AttributesOf(source)))
        return kFailed;
    int answer = ask ? ConfirmReplace(target, folder, run.func) : IDYES;
    if (answer == IDCANCEL)
        return kCancelled;
    if (answer != IDYES)
        return kDeclined;
    if (folder)
        return MergeInto(run, source, target);
    return ShellTransfer(run, source, target, FOF_ALLOWUNDO | FOF_NOCONFIRMATION);
}

// Each name on its own, once the whole list has passed the checks, so that a refusal changes nothing.
int TransferAll(UINT func, const wchar_t* from, const wchar_t* to)
{
    std::vector<Transfer> plan;
    DWORD refused = PlanTransfers(from, to, plan);
    if (refused) {
        ::SetLastError(refused);
        return 0;
    }
    TransferRun run = {func, false};
    bool failed = false, declined = false;
    for (const Transfer& transfer : plan) {
        Outcome one = TransferName(run, transfer.source, transfer.target, true);
        failed = failed || one == kFailed;
        declined = declined || one == kDeclined || one == kCancelled;
        if (one == kCancelled)
            break;
    }
    if (!failed && !declined) {
        ::SetLastError(ERROR_SUCCESS);
        return 1;
    }
    ::SetLastError(run.changed ? ERROR_PARTIAL_COPY : failed ? ERROR_GEN_FAILURE : ERROR_CANCELLED);
    return 0;
}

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
    CVyString path = idl.GetFullFile(list, NULL);
    idl.Delete(list);
    return path;
}

CVyString SystemFolder(UINT (WINAPI* query)(LPWSTR, UINT))
{
    wchar_t path[MAX_PATH] = {};
    UINT n = query(path, MAX_PATH);
    if (!n || n >= MAX_PATH)
        return Text(NULL);
    CVyString text(path);
    text.TrimRight();
    return text;
}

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
    SIZE dialog = SizeOf(hDialog);
    ::SetWindowPos(hDialog, NULL, 0, 0, dialog.cx + kDialogGrowX, dialog.cy + kDialogGrowY,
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
    ITEMIDLIST* list = idl.GetIDL(initial, NULL);
    if (list)
        ::SendMessageW(hDialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(list));
    else
        ::SendMessageW(hDialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(initial));
    idl.Delete(list);
}

int IsUsableFolder(ITEMIDLIST* list)
{
    wchar_t path[MAX_PATH] = {};
    if (!list || !::SHGetPathFromIDListW(list, path) || !::PathFileExistsW(path))
        return 0;
    SHFILEINFOW info = {};
    info.dwAttributes = SFGAO_LINK;
    if (!::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list), 0, &info, sizeof(info),
                          SHGFI_PIDL | SHGFI_ATTRIBUTES))
        return 1;
    return (info.dwAttributes & SFGAO_LINK) ? 0 : 1;
}

CVyFileSys& Shared()
{
    static CVyFileSys s_fileSys;
    return s_fileSys;
}

// A result slot keeps its block while the new text fits, so one function keeps handing out the
// same pointer.
wchar_t* Keep(std::wstring& slot, const CVyString& value)
{
    if (slot.capacity() < MAX_PATH)
        slot.reserve(MAX_PATH);
    slot.assign(static_cast<const wchar_t*>(value));
    return &slot[0];
}

}

CVyFileSys::CVyFileSys()
    : m_hFind(NULL), m_nNotifyId(0)
{
    memset(&m_findData, 0, sizeof(m_findData));
}

CVyFileSys::~CVyFileSys()
{
}

CVyString CVyFileSys::GetFolder(const wchar_t* path)
{
    CVyString text = Text(path);
    int slash = text.ReverseFind(L'\\');
    return slash < 0 ? Text(NULL) : text.Left(slash + 1);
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
    if (dot < 0 || dot < text.ReverseFind(L'\\'))
        return Text(NULL);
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
        return Text(NULL);
    wchar_t root[] = {path[0], L':', L'\\', 0};
    return Text(root);
}

wchar_t* CVyFileSys::AddBackslash(wchar_t* path)
{
    if (!path || !::PathAddBackslashW(path))
        return NULL;
    return path;
}

wchar_t* CVyFileSys::RemoveBackslash(wchar_t* path)
{
    if (!path)
        return NULL;
    ::PathRemoveBackslashW(path);
    return path;
}

CVyString CVyFileSys::GetDiskShellName(const wchar_t*)
{
    return Text(NULL);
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
    return (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) ? 1 : 0;
}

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
    return static_cast<ULONGLONG>(sectorsPerCluster) * bytesPerSector * freeClusters;
}

ULONGLONG CVyFileSys::GetFileSize(const wchar_t* path)
{
    WIN32_FIND_DATAW entry;
    if (!FindEntry(path, &entry))
        return 0;
    return (static_cast<ULONGLONG>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
}

int CVyFileSys::GetFileTimeModified(const wchar_t* path, FILETIME* time)
{
    if (!time)
        return 0;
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
        return Text(NULL);
    return FormatFileTime(&utc);
}

CVyString CVyFileSys::FormatFileTime(const FILETIME* utc)
{
    FILETIME local;
    SYSTEMTIME st;
    if (!utc || !::FileTimeToLocalFileTime(utc, &local) || !::FileTimeToSystemTime(&local, &st))
        return Text(NULL);
    wchar_t date[kDateTimeChars] = {};
    wchar_t time[kDateTimeChars] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | DATE_SHORTDATE, &st, NULL, date,
                     kDateTimeChars);
    ::GetTimeFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | TIME_NOSECONDS, &st, NULL, time,
                     kDateTimeChars);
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
            return Text(NULL);
        if (n < room)
            return Text(path.c_str());
    }
    return Text(NULL);
}

CVyString CVyFileSys::GetCurrentFolder()
{
    return GetFolder(GetModuleFileNameW(NULL));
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
    FindClose();
    if (!pattern)
        return NULL;
    HANDLE h = ::FindFirstFileW(pattern, &m_findData);
    m_hFind = (h == INVALID_HANDLE_VALUE) ? NULL : h;
    return m_hFind;
}

int CVyFileSys::FindNextFileW()
{
    return (m_hFind && ::FindNextFileW(m_hFind, &m_findData)) ? 1 : 0;
}

int CVyFileSys::FindClose()
{
    if (!m_hFind)
        return 0;
    BOOL closed = ::FindClose(m_hFind);
    m_hFind = NULL;
    return closed ? 1 : 0;
}

CVyString CVyFileSys::GetFoundFile()
{
    return Text(m_hFind ? m_findData.cFileName : NULL);
}

int CVyFileSys::CreateFolder(const wchar_t* path)
{
    if (!path)
        return 0;
    size_t length = wcslen(path);
    if (length > 0 && path[length - 1] == L'\\')
        --length;
    // Room for the one backslash added and the terminator.
    if (length + 2 > MAX_PATH)
        return CreateFolderError(L"ERROR_FILENAME_EXCED_RANGE");
    wchar_t folder[MAX_PATH] = {};
    memcpy(folder, path, length * sizeof(wchar_t));
    ::PathAddBackslashW(folder);
    switch (::SHCreateDirectoryExW(NULL, folder, NULL)) {
    case ERROR_SUCCESS:
        return 1;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        // A file of that name exists as well: only a folder is success.
        return IsFolder(folder);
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
    return ShellOperation(FO_RENAME, DoubleNul(from).c_str(), DoubleNul(to).c_str(), flags);
}

int CVyFileSys::Copy(const wchar_t* from, const wchar_t* to)
{
    return TransferAll(FO_COPY, from, to);
}

int CVyFileSys::Move(const wchar_t* from, const wchar_t* to)
{
    // Wine cancels a move of several names at once, reports a move of a missing name as done and
    // replaces a file of the same name without asking.
    return TransferAll(FO_MOVE, from, to);
}

int CVyFileSys::DeleteFileW(const wchar_t* paths, WORD flags)
{
    if (!paths)
        return 0;
    return ShellOperation(FO_DELETE, paths, NULL, flags);
}

WORD CVyFileSys::GetDeleteFlags()
{
    // Only the high bit says the key is down: the low one is its toggle state.
    const SHORT kDown = static_cast<SHORT>(0x8000);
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
    bi.lParam = reinterpret_cast<LPARAM>(initialFolder);
    ITEMIDLIST* chosen = ::SHBrowseForFolderW(&bi);
    if (!chosen)
        return Text(NULL);
    CVyPidl idl;
    CVyString path = idl.GetFullFile(chosen, NULL);
    idl.Delete(chosen);
    wchar_t folder[MAX_PATH] = {};
    ::lstrcpynW(folder, path, MAX_PATH);
    ::PathRemoveBackslashW(folder);
    return Text(folder);
}

int CALLBACK CVyFileSys::BrowseForFolderProcBus(HWND hDialog, UINT msg, LPARAM lParam, LPARAM lpData)
{
    if (msg == BFFM_INITIALIZED) {
        DropContextHelp(hDialog);
        SelectInitialFolder(hDialog, reinterpret_cast<const wchar_t*>(lpData));
        HWND hTree = ::FindWindowExW(hDialog, NULL, L"SysTreeView32", NULL);
        if (hTree)
            LayOutBrowseDialog(hDialog, hTree);
    } else if (msg == BFFM_SELCHANGED && !IsUsableFolder(reinterpret_cast<ITEMIDLIST*>(lParam))) {
        ::EnableWindow(::GetDlgItem(hDialog, IDOK), FALSE);
    }
    return 0;
}

ULONG CVyFileSys::SHChangeNotifyRegister(HWND hWnd, LONG events)
{
    SHChangeNotifyDeregister();
    RegisterProc shellRegister = ShellOrdinal<RegisterProc>(kRegisterOrdinal);
    if (!shellRegister)
        return 0;
    ITEMIDLIST* desktop = NULL;
    if (FAILED(::SHGetSpecialFolderLocation(NULL, CSIDL_DESKTOP, &desktop)))
        return 0;
    // Lock-based delivery: the message then carries a handle of this process that only the shell
    // can have filled, not a pointer that any program could post.
    SHChangeNotifyEntry entry = {desktop, TRUE};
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
    m_nNotifyId = 0;
    return ended ? 1 : 0;
}

HANDLE CVyFileSys::LockNotify(WPARAM wParam, LPARAM lParam, SHNOTIFYSTRUCT* items, LONG* event)
{
    if (items)
        memset(items, 0, sizeof(*items));
    if (event)
        *event = 0;
    // The shell names this process: a handle from anywhere else is not opened.
    if (static_cast<DWORD>(lParam) != ::GetCurrentProcessId() || !wParam)
        return NULL;
    PIDLIST_ABSOLUTE* pidls = NULL;
    LONG code = 0;
    HANDLE lock = ::SHChangeNotification_Lock(reinterpret_cast<HANDLE>(wParam),
                                              static_cast<DWORD>(lParam), &pidls, &code);
    if (!lock)
        return NULL;
    if (items && pidls) {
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
