/*
 * Collects file names into one string and hands them out as a double-terminated list. Each Add
 * appends a name with its own terminator, and MoveTo copies the block out and resets the collector
 * for reuse.
 */
#include "internal/namelist.h"

#include <string.h>
#include <wchar.h>

namespace vyshell {

namespace {

bool IsBlank(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\r' || c == L' ';
}

}

int HasWildcard(const wchar_t* name)
{
    if (!name)
        return 0;
    const wchar_t kLongPrefix[] = L"\\\\?\\";
    if (wcsncmp(name, kLongPrefix, 4) == 0)
        name += 4;
    return wcspbrk(name, L"*?") ? 1 : 0;
}

NameList::NameList()
    : m_nNames(0)
{
}

void NameList::Add(const wchar_t* name, size_t length)
{
    if (!name)
        return;
    // Stopping at an embedded terminator keeps a name from ending the list early.
    length = wcsnlen(name, length);
    while (length && IsBlank(name[length - 1]))
        --length;
    if (!length)
        return;
    m_text.append(name, length);
    m_text.push_back(L'\0');
    ++m_nNames;
}

void NameList::Add(const wchar_t* name)
{
    if (name)
        Add(name, wcslen(name));
}

void NameList::MoveTo(CVyString& out)
{
    out.Empty();
    if (!m_nNames)
        return;
    // New gives the closing terminator behind the names' slots.
    out.New(static_cast<int>(m_text.size()));
    // For "a" and "bc" this copies five characters, both terminators included.
    memcpy(out.m_pBuf, m_text.data(), m_text.size() * sizeof(wchar_t));
    m_text.clear();
    m_nNames = 0;
}

}
