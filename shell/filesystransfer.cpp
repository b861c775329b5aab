#include "internal/transfer.h"

#include "../resources/vyids.h"
#include "../system/internal/langtext.h"
#include "../system/internal/pathtext.h"

#include <shellapi.h>

namespace {

using vyshell::AttributesOf;
using vyshell::IsDir;

// How one name of a copy or move ended: done, declined by the user, failed, or the whole operation
// cancelled by the user.
enum Outcome { kDone, kDeclined, kFailed, kCancelled };

struct TransferRun {
    UINT func;          // FO_COPY or FO_MOVE
    bool changed;       // something on disk has changed
};

// The folder a canonical path lies in, as the shell takes it: a drive root keeps its backslash.
std::wstring FolderOf(const std::wstring& path)
{
    return vypath::WithoutBackslash(path.substr(0, path.rfind(L'\\') + 1));
}

// The user's answer for a name that stands at the destination already: IDYES replaces the file or
// merges into the folder, IDNO leaves that name, IDCANCEL ends the operation.
int ConfirmReplace(const std::wstring& target, bool folder, UINT func)
{
    const wchar_t* name = target.c_str() + target.rfind(L'\\') + 1;
    bool move = func == FO_MOVE;
    CVyString holds = vylang::Text(folder ? VYID_HOLDS_FOLDER : VYID_HOLDS_FILE, name);
    CVyString question = folder ? vylang::Text(move ? VYID_MERGE_MOVED : VYID_MERGE_COPIED)
                                : vylang::Text(move ? VYID_REPLACE_MOVED : VYID_REPLACE_COPIED);
    std::wstring text = std::wstring(holds) + L"\n\n" + static_cast<const wchar_t*>(question);
    CVyString caption = vylang::Text(folder ? VYID_CONFIRM_FOLDER_MERGE : VYID_CONFIRM_FILE_REPLACE);
    return ::MessageBoxW(::GetActiveWindow(), text.c_str(), caption, MB_YESNOCANCEL | MB_ICONWARNING);
}

// The shell's copy or move of one name, judged by what is on disk: Wine's shell reports success for
// operations it never carried out.
Outcome ShellTransfer(TransferRun& run, const std::wstring& source, const std::wstring& target,
                      FILEOP_FLAGS flags)
{
    bool existed = AttributesOf(target) != INVALID_FILE_ATTRIBUTES;
    std::wstring from = vyshell::DoubleNul(source);
    std::wstring to = vyshell::DoubleNul(FolderOf(target));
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
    for (const std::wstring& name : vyshell::EntriesOf(source)) {
        Outcome one = TransferName(run, vypath::Join(source, name), vypath::Join(target, name), false);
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

}

namespace vyshell {

std::wstring DoubleNul(const std::wstring& text)
{
    std::wstring block(text);
    block.push_back(L'\0');
    return block;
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

}
