#include "internal/transfer.h"

#include "internal/namelist.h"
#include "../system/internal/pathtext.h"

#include <wchar.h>

namespace {

const DWORD kLongestPath = 32768;

// Each name of a list that ends in two terminators.
template <typename TVisit>
void ForEachName(const wchar_t* list, TVisit visit)
{
    for (const wchar_t* name = list; *name; name += wcslen(name) + 1)
        visit(name);
}

// A path in the one form in which two spellings of an item compare equal (ignoring case): full, with
// long names where the items exist, without a \\?\ prefix and without trailing backslashes but a
// root's. Empty when the path cannot be made full.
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
    DWORD n = ::GetFullPathNameW(text.c_str(), kLongestPath, &full[0], nullptr);
    if (!n || n >= kLongestPath)
        return std::wstring();
    full.resize(n);
    std::wstring longer(kLongestPath, L'\0');
    n = ::GetLongPathNameW(full.c_str(), &longer[0], kLongestPath);
    if (n && n < kLongestPath)
        full.assign(longer.c_str(), n);
    for (std::wstring shorter = vypath::WithoutBackslash(full); shorter != full;
         shorter = vypath::WithoutBackslash(full))
        full = shorter;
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
    return dest.size() == folder.size() || folder.back() == L'\\' || dest[folder.size()] == L'\\';
}

bool IsDriveRoot(const std::wstring& canonical)
{
    return canonical.size() == 3 && canonical[1] == L':' && canonical[2] == L'\\';
}

bool IsUncRoot(const std::wstring& canonical)
{
    if (canonical.compare(0, 2, L"\\\\") != 0)
        return false;
    size_t server = canonical.find(L'\\', 2);
    return server == std::wstring::npos || canonical.find(L'\\', server + 1) == std::wstring::npos;
}

// The reason a copy or move is refused before anything changes, 0 when none: every path, the source's
// and the one it would get, fits the shell's buffers, and nothing of the other kind (a file where a
// folder goes, or the reverse) stands in the way.
DWORD CheckTree(const std::wstring& source, const std::wstring& target, bool targetMayExist)
{
    using vyshell::AttributesOf;
    using vyshell::IsDir;
    if (source.size() >= MAX_PATH || target.size() >= MAX_PATH)
        return ERROR_FILENAME_EXCED_RANGE;
    DWORD from = AttributesOf(source);
    DWORD to = targetMayExist ? AttributesOf(target) : INVALID_FILE_ATTRIBUTES;
    if (to != INVALID_FILE_ATTRIBUTES && IsDir(from) != IsDir(to))
        return ERROR_ALREADY_EXISTS;
    if (!IsDir(from) || (from & FILE_ATTRIBUTE_REPARSE_POINT))
        return 0;
    for (const std::wstring& name : vyshell::EntriesOf(source)) {
        DWORD refused = CheckTree(vypath::Join(source, name), vypath::Join(target, name), IsDir(to));
        if (refused)
            return refused;
    }
    return 0;
}

}

namespace vyshell {

DWORD AttributesOf(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str());
}

bool IsDir(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> EntriesOf(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE h = ::FindFirstFileW(vypath::Join(folder, L"*").c_str(), &entry);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (wcscmp(entry.cFileName, L".") && wcscmp(entry.cFileName, L".."))
            names.push_back(entry.cFileName);
    } while (::FindNextFileW(h, &entry));
    ::FindClose(h);
    return names;
}

// Refused: a name with wildcards (the shell would take every match), a missing one, a drive or share
// root, a destination at or below a source (the shell would copy without end, or report success and
// do nothing), a name already standing there as itself or as the other kind, a path too long.
DWORD PlanTransfers(const wchar_t* from, const wchar_t* to, std::vector<Transfer>& plan)
{
    std::wstring dest = CanonicalPath(to);
    if (!from || !*from || dest.empty())
        return ERROR_INVALID_PARAMETER;
    if (!IsDir(AttributesOf(vypath::WithBackslash(dest))))
        return ERROR_PATH_NOT_FOUND;
    DWORD refused = 0;
    ForEachName(from, [&](const wchar_t* name) {
        if (refused)
            return;
        std::wstring source = CanonicalPath(name);
        if (HasWildcard(name))
            refused = ERROR_INVALID_NAME;
        else if (source.empty() || AttributesOf(source) == INVALID_FILE_ATTRIBUTES)
            refused = ERROR_FILE_NOT_FOUND;
        else if (IsDriveRoot(source) || IsUncRoot(source))
            refused = ERROR_ACCESS_DENIED;
        else if (IsAtOrBelow(dest, source))
            refused = ERROR_BAD_PATHNAME;
        else
            plan.push_back({source, vypath::Join(dest, source.substr(source.rfind(L'\\') + 1))});
    });
    for (size_t i = 0; i < plan.size() && !refused; ++i) {
        if (SameText(plan[i].source, plan[i].source.size(), plan[i].target))
            refused = ERROR_ALREADY_EXISTS;
        else
            refused = CheckTree(plan[i].source, plan[i].target, true);
    }
    return refused;
}

}
