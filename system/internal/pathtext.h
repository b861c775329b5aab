// Inside the library only: the one rule for a path's trailing backslash. A folder's path is written
// without one, except a root ("C:\", "\", "\\server"), which keeps it: "C:" alone names the drive's
// current folder, not its root. The in-place forms keep the platform's MAX_PATH buffers.
#ifndef VYCLASS_SYSTEM_INTERNAL_PATHTEXT_H
#define VYCLASS_SYSTEM_INTERNAL_PATHTEXT_H

#include <stddef.h>

#include <string>

namespace vypath {

// 1 for a root, whose trailing backslash stays.
bool IsRoot(const std::wstring& path);

// The path without one trailing backslash (a root keeps it).
std::wstring WithoutBackslash(const std::wstring& path);
// The path with a trailing backslash added where it lacks one; an empty path stays empty.
std::wstring WithBackslash(const std::wstring& path);
// name below folder, with one backslash between them whether or not folder ends in one.
std::wstring Join(const std::wstring& folder, const std::wstring& name);

// In place in a buffer of MAX_PATH characters: null for a null path, or when the added backslash
// and the terminator would not fit (the text is then unchanged).
wchar_t* AddBackslash(wchar_t* path);
wchar_t* RemoveBackslash(wchar_t* path);

}

#endif
