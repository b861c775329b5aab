/*
 * Handles shell item lists as raw bytes: each item starts with its own byte count, and a zero
 * count ends the list. The walking methods step from count to count, and the methods that build
 * lists measure with them, take a zeroed block from Create and copy the items in. Questions about
 * a parent and an item mostly join the two into a temporary list, ask the shell and free it again.
 * The allocator fetched by the default constructor must be there for Create to give anything, and
 * copies of the object share its pointer.
 */
#include "pidl.h"

#include <shlwapi.h>
#include <string.h>
#include <wchar.h>

namespace {

const int kTerminatorBytes = 2;
// The first two of these zero bytes act as the terminating count, which is why the methods that
// copy items never write one.
const int kCreateSlackBytes = 3;
// Counts the terminator too, so a type name has at most 79 characters.
const int kTypeNameChars = 80;

// Items may start at odd addresses: their byte counts are read without assuming alignment. A count
// below 2 cannot cover itself: the list ends there, or a join would read it as part of a longer item.
int ItemBytes(const ITEMIDLIST* item)
{
    USHORT cb = 0;
    memcpy(&cb, item, sizeof(cb));
    return cb < sizeof(cb) ? 0 : cb;
}

const ITEMIDLIST* Skip(const ITEMIDLIST* item, int bytes)
{
    return reinterpret_cast<const ITEMIDLIST*>(reinterpret_cast<const BYTE*>(item) + bytes);
}

ITEMIDLIST* Skip(ITEMIDLIST* item, int bytes)
{
    return reinterpret_cast<ITEMIDLIST*>(reinterpret_cast<BYTE*>(item) + bytes);
}

CVyString TextOf(const wchar_t* text)
{
    return CVyString(text ? text : L"");
}

}

CVyPidl::CVyPidl() : m_pidl(nullptr), m_pMalloc(nullptr)
{
    if (FAILED(::SHGetMalloc(&m_pMalloc)))
        m_pMalloc = nullptr;
}

CVyPidl::CVyPidl(const CVyPidl& other) : m_pidl(nullptr), m_pMalloc(other.m_pMalloc)
{
    // Copy allocates through m_pMalloc, so the allocator has to be set before this call.
    m_pidl = Copy(other.m_pidl);
}

CVyPidl::~CVyPidl()
{
}

CVyPidl& CVyPidl::operator=(const CVyPidl& other)
{
    if (this == &other)
        return *this;
    m_pMalloc = other.m_pMalloc;
    // The new list is made before the old one is freed. If the copy fails, m_pidl ends up null and
    // the former list is still freed.
    ITEMIDLIST* copy = Copy(other.m_pidl);
    Delete(m_pidl);
    m_pidl = copy;
    return *this;
}

ITEMIDLIST* CVyPidl::Create(int size)
{
    // The upper bound keeps size plus the slack within an int: 0x7FFFFFFC is the largest size
    // accepted.
    if (size < 0 || size > 0x7FFFFFFF - kCreateSlackBytes || !m_pMalloc)
        return nullptr;
    void* block = m_pMalloc->Alloc(size + kCreateSlackBytes);
    if (!block)
        return nullptr;
    memset(block, 0, size + kCreateSlackBytes);
    return static_cast<ITEMIDLIST*>(block);
}

void CVyPidl::Delete(ITEMIDLIST* list)
{
    if (!list)
        return;
    // The object's own list freed through a caller must not be joined or freed again later.
    if (list == m_pidl)
        m_pidl = nullptr;
    if (m_pMalloc)
        m_pMalloc->Free(list);
    else
        ::CoTaskMemFree(list);
}

ITEMIDLIST* CVyPidl::Copy(const ITEMIDLIST* list)
{
    if (!list)
        return nullptr;
    // An empty list has length 0 and still yields a new block holding just a terminator; null
    // comes back only for a null list or a failed allocation.
    int length = GetLength(list);
    ITEMIDLIST* copy = Create(length);
    if (copy)
        memcpy(copy, list, length);
    return copy;
}

ITEMIDLIST* CVyPidl::CopyItemID(const ITEMIDLIST* item)
{
    if (!item)
        return nullptr;
    // Only the first item's bytes are copied, and the zeros from Create end the list right behind
    // them, whatever follows in the source.
    int length = ItemBytes(item);
    ITEMIDLIST* copy = Create(length);
    if (copy)
        memcpy(copy, item, length);
    return copy;
}

ITEMIDLIST* CVyPidl::Concat(const ITEMIDLIST* first, const ITEMIDLIST* second)
{
    // One null list gives a copy of the other, and two give null.
    if (!first)
        return Copy(second);
    if (!second)
        return Copy(first);
    int length1 = GetLength(first);
    int length2 = GetLength(second);
    ITEMIDLIST* joined = Create(length1 + length2);
    if (!joined)
        return nullptr;
    memcpy(joined, first, length1);
    // The second list starts where the first one's terminator would stand. With lengths 10 and 6,
    // Create is asked for 16 bytes, the second list goes to offset 10, and the terminator is at
    // offset 16.
    memcpy(Skip(joined, length1), second, length2);
    return joined;
}

ITEMIDLIST* CVyPidl::Append(const ITEMIDLIST* item)
{
    if (!item)
        return nullptr;
    // Concat reads m_pidl, so the old list is freed only after the join; a failed join leaves it
    // as it was.
    ITEMIDLIST* joined = Concat(m_pidl, item);
    if (!joined)
        return nullptr;
    Delete(m_pidl);
    m_pidl = joined;
    // The caller gets a separate block, so freeing it leaves m_pidl intact. A null here can also
    // mean that this last copy failed after m_pidl had already grown.
    return Copy(m_pidl);
}

ITEMIDLIST* CVyPidl::GetPreItems(const ITEMIDLIST* list)
{
    const ITEMIDLIST* last = GetLastItem(list);
    if (!last)
        return nullptr;
    // The offset of the last item equals the length of everything before it. A list of one item
    // gives 0 and so an empty list, while a null or empty list has returned null above.
    int length = static_cast<int>(reinterpret_cast<const BYTE*>(last) - reinterpret_cast<const BYTE*>(list));
    ITEMIDLIST* parent = Create(length);
    if (parent)
        memcpy(parent, list, length);
    return parent;
}

ITEMIDLIST* CVyPidl::GetSpecialFolder(HWND hOwner, int nFolder)
{
    ITEMIDLIST* list = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(hOwner, nFolder, &list)))
        return nullptr;
    return list;
}

ITEMIDLIST* CVyPidl::GetNext(const ITEMIDLIST* item)
{
    if (!item || !ItemBytes(item))
        return nullptr;
    const ITEMIDLIST* next = Skip(item, ItemBytes(item));
    // The terminator is not handed out as an item, so a loop over GetNext ends on null.
    return ItemBytes(next) ? const_cast<ITEMIDLIST*>(next) : nullptr;
}

UINT CVyPidl::GetCount(const ITEMIDLIST* list)
{
    UINT count = 0;
    for (const ITEMIDLIST* item = list; item && ItemBytes(item); item = Skip(item, ItemBytes(item)))
        ++count;
    return count;
}

int CVyPidl::GetLength(const ITEMIDLIST* list)
{
    int length = 0;
    for (const ITEMIDLIST* item = list; item && ItemBytes(item); item = Skip(item, ItemBytes(item)))
        length += ItemBytes(item);
    return length;
}

int CVyPidl::GetSize(const ITEMIDLIST* list)
{
    // For items of 4 and 6 bytes GetLength gives 10 and this gives 12; an empty list gives 2.
    return list ? GetLength(list) + kTerminatorBytes : 0;
}

ITEMIDLIST* CVyPidl::GetLastItem(const ITEMIDLIST* list)
{
    if (!list || !ItemBytes(list))
        return nullptr;
    ITEMIDLIST* last = const_cast<ITEMIDLIST*>(list);
    for (ITEMIDLIST* next = GetNext(last); next; next = GetNext(last))
        last = next;
    return last;
}

int CVyPidl::Compare(const ITEMIDLIST* a, const ITEMIDLIST* b)
{
    int lengthA = GetLength(a);
    int lengthB = GetLength(b);
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    // Two lists of length 0 are equal, and memcmp is skipped because either pointer may be null.
    // The order is one of bytes, not of names; CompareIDs asks the folder for that.
    int order = lengthA ? memcmp(a, b, lengthA) : 0;
    return (order > 0) - (order < 0);
}

CVyString CVyPidl::GetText(const ITEMIDLIST* absolute)
{
    wchar_t path[MAX_PATH] = {};
    // The call fails for items that are not part of the file system, such as virtual folders, and
    // the text is then empty.
    if (!absolute || !::SHGetPathFromIDListW(absolute, path))
        return TextOf(nullptr);
    return TextOf(path);
}

CVyString CVyPidl::GetFullFile(const ITEMIDLIST* parent, const ITEMIDLIST* item)
{
    ITEMIDLIST* joined = Concat(parent, item);
    // A failed join needs no test: GetText answers null with an empty text and Delete ignores it.
    CVyString path = GetText(joined);
    Delete(joined);
    path.TrimRight();
    return path;
}

CVyString CVyPidl::GetFullFile(IShellFolder* folder, const ITEMIDLIST* item)
{
    return GetFriendlyName(folder, item, SHGDN_FORPARSING);
}

CVyString CVyPidl::GetFriendlyName(IShellFolder* folder, const ITEMIDLIST* item, DWORD flags)
{
    if (!folder || !item)
        return TextOf(nullptr);
    STRRET answer = {};
    if (FAILED(folder->GetDisplayNameOf(item, flags, &answer)))
        return TextOf(nullptr);
    // Takes every form of the answer and frees the shell's own string when it came as one.
    wchar_t* name = nullptr;
    if (FAILED(::StrRetToStrW(&answer, item, &name)))
        return TextOf(nullptr);
    CVyString text = TextOf(name);
    ::CoTaskMemFree(name);
    return text;
}

ITEMIDLIST* CVyPidl::GetIDL(const wchar_t* path, IShellFolder* folder)
{
    if (!path)
        return nullptr;
    size_t length = wcsnlen(path, MAX_PATH);
    // The longest path accepted has 259 characters, which leaves room for the terminator in name.
    if (length >= MAX_PATH)
        return nullptr;
    wchar_t name[MAX_PATH] = {};
    // ParseDisplayName takes a writable text, so it gets this copy instead of the caller's string.
    memcpy(name, path, length * sizeof(wchar_t));
    IShellFolder* desktop = nullptr;
    if (!folder && FAILED(::SHGetDesktopFolder(&desktop)))
        return nullptr;
    IShellFolder* parser = folder ? folder : desktop;
    ULONG eaten = 0;
    ITEMIDLIST* list = nullptr;
    HRESULT hr = parser->ParseDisplayName(nullptr, nullptr, name, &eaten, &list, nullptr);
    // Only a desktop folder fetched here is released; a folder passed in stays the caller's.
    if (desktop)
        desktop->Release();
    if (SUCCEEDED(hr))
        return list;
    Delete(list);
    return nullptr;
}

int CVyPidl::GetTypeName(const ITEMIDLIST* parent, const ITEMIDLIST* item, wchar_t* out)
{
    if (!out)
        return 0;
    out[0] = 0;
    ITEMIDLIST* joined = Concat(parent, item);
    // The result tells only whether out was given: a failed join or lookup also returns 1, with
    // out left empty.
    if (!joined)
        return 1;
    SHFILEINFOW info = {};
    if (::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(joined), 0, &info, sizeof(info),
                         SHGFI_PIDL | SHGFI_TYPENAME))
        ::lstrcpynW(out, info.szTypeName, kTypeNameChars);
    Delete(joined);
    return 1;
}

UINT CVyPidl::GetIcon(const ITEMIDLIST* parent, const ITEMIDLIST* item, UINT flags)
{
    ITEMIDLIST* joined = Concat(parent, item);
    if (!joined)
        return 0;
    // The list is always passed as one: without SHGFI_PIDL the shell would read it as a path text.
    SHFILEINFOW info = {};
    ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(joined), 0, &info, sizeof(info), flags | SHGFI_PIDL);
    // With SHGFI_ICON among the flags the shell creates an icon that the caller must destroy, and
    // only the index is returned here. A failed lookup gives 0, which cannot be told from the
    // index 0.
    if (info.hIcon)
        ::DestroyIcon(info.hIcon);
    Delete(joined);
    return static_cast<UINT>(info.iIcon);
}

int CVyPidl::Executeidl(HWND hOwner, const ITEMIDLIST* parent, const ITEMIDLIST* item, HINSTANCE hInstance)
{
    if (!m_pMalloc)
        return -1;
    ITEMIDLIST* joined = Concat(parent, item);
    if (!joined)
        return 0;
    SHELLEXECUTEINFOW sei = {};
    sei.cbSize = sizeof(sei);
    // This flag makes the shell open the item named by lpIDList instead of a file name. No verb is
    // set, so the default one runs.
    sei.fMask = SEE_MASK_INVOKEIDLIST;
    sei.hwnd = hOwner;
    sei.lpParameters = L"";
    sei.lpDirectory = L"";
    sei.nShow = SW_SHOWNORMAL;
    sei.hInstApp = hInstance;
    sei.lpIDList = joined;
    BOOL opened = ::ShellExecuteExW(&sei);
    // sei points at the joined list, so it is freed only once the call has returned.
    Delete(joined);
    return opened ? 1 : 0;
}

int CVyPidl::CompareIDs(IShellFolder* folder, const ITEMIDLIST* a, const ITEMIDLIST* b, int* failed)
{
    HRESULT hr = (folder && a && b) ? folder->CompareIDs(0, a, b) : E_INVALIDARG;
    if (failed)
        *failed = FAILED(hr) ? 1 : 0;
    // The order is in the low 16 bits of the result, and the cast to short restores its sign:
    // 0xFFFF becomes -1, not 65535.
    return FAILED(hr) ? 0 : static_cast<short>(HRESULT_CODE(hr));
}

DWORD CVyPidl::GetAttributes(IShellFolder* folder, const ITEMIDLIST* item, DWORD mask)
{
    if (!folder || !item)
        return 0;
    // The value goes in as the bits asked about and comes back as the bits that hold. A folder may
    // report more than was asked, so the return masks it again.
    SFGAOF attributes = mask;
    LPCITEMIDLIST items[1] = {item};
    if (FAILED(folder->GetAttributesOf(1, items, &attributes)))
        return 0;
    return attributes & mask;
}
