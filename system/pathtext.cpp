/*
 * Adds, removes and tests trailing backslashes, on string values and in place on caller buffers,
 * under one rule: removal leaves a root's backslash alone.
 */
#include "internal/pathtext.h"

#include <windows.h>
#include <shlwapi.h>
#include <wchar.h>

namespace vypath {

bool IsRoot(const std::wstring& path)
{
    return !path.empty() && ::PathIsRootW(path.c_str());
}

std::wstring WithoutBackslash(const std::wstring& path)
{
    if (path.empty() || path.back() != L'\\' || IsRoot(path))
        return path;
    return path.substr(0, path.size() - 1);
}

std::wstring WithBackslash(const std::wstring& path)
{
    if (path.empty() || path.back() == L'\\')
        return path;
    return path + L'\\';
}

std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    return WithBackslash(folder) + name;
}

wchar_t* AddBackslash(wchar_t* path)
{
    if (!path)
        return nullptr;
    // The buffer must hold MAX_PATH characters. With 260, a path of 258 still has room for
    // backslash and terminator; one of 259 without a backslash gives null and stays unchanged.
    size_t length = wcsnlen(path, MAX_PATH);
    if (length == 0 || path[length - 1] == L'\\')
        return length < MAX_PATH ? path : nullptr;
    if (length + 2 > MAX_PATH)
        return nullptr;
    path[length] = L'\\';
    path[length + 1] = 0;
    return path;
}

wchar_t* RemoveBackslash(wchar_t* path)
{
    if (!path)
        return nullptr;
    std::wstring text(path);
    path[WithoutBackslash(text).size()] = 0;
    return path;
}

}
