#include "clipboard.h"

#include "internal/namelist.h"

#include <shlobj.h>
#include <string.h>
#include <wchar.h>

#include <string>
#include <vector>

namespace {

const wchar_t kDropEffectFormat[] = L"Preferred DropEffect";
const UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE;

std::wstring WideName(const std::string& bytes)
{
    std::wstring name(bytes.size() / sizeof(wchar_t), L'\0');
    memcpy(&name[0], bytes.data(), name.size() * sizeof(wchar_t));
    return name;
}

std::wstring AnsiName(const std::string& bytes)
{
    int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring name(n, L'\0');
    if (n)
        ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &name[0], n);
    return name;
}

// The names of a drop block, read without passing its size: none when the header, the offset of the
// list or the list's closing terminator lies outside the block. Wine's DragQueryFileW reads past an
// empty list, and any reader that trusts the offset reads wherever it points. A name with a wildcard
// names no one file, and the shell would copy or move every match: it is left out.
std::vector<std::wstring> DropNames(HGLOBAL hDrop)
{
    std::vector<std::wstring> names;
    SIZE_T size = hDrop ? ::GlobalSize(hDrop) : 0;
    const BYTE* block = size >= sizeof(DROPFILES) ? static_cast<const BYTE*>(::GlobalLock(hDrop)) : nullptr;
    if (!block)
        return names;
    DROPFILES header;
    memcpy(&header, block, sizeof(header));
    const SIZE_T unit = header.fWide ? sizeof(wchar_t) : 1;
    bool closed = false;
    // Each name is taken whole once its terminator is found inside the block.
    for (SIZE_T at = header.pFiles; at >= sizeof(DROPFILES) && at < size && unit <= size - at && !closed;) {
        SIZE_T end = at;
        while (end + unit <= size && memcmp(block + end, "\0\0", unit))
            end += unit;
        if (end + unit > size)
            break;
        closed = end == at;
        std::string name(reinterpret_cast<const char*>(block + at), end - at);
        std::wstring text = closed ? std::wstring() : header.fWide ? WideName(name) : AnsiName(name);
        if (!closed && !vyshell::HasWildcard(text.c_str()))
            names.push_back(text);
        at = end + unit;
    }
    ::GlobalUnlock(hDrop);
    if (!closed)
        names.clear();
    return names;
}

// Each name of a list and its length, walked within the string's own block.
template <typename TVisit>
void ForEachName(const CVyString& list, TVisit visit)
{
    const wchar_t* begin = list.GetBuffer();
    const wchar_t* end = begin + list.GetSize();
    for (const wchar_t* name = list.GetNext(nullptr); name && name < end && *name; name = list.GetNext(name))
        visit(name, wcsnlen(name, end - name));
}

HGLOBAL EffectBlock(DWORD effect)
{
    HGLOBAL h = ::GlobalAlloc(kBlockFlags, sizeof(DWORD));
    void* p = h ? ::GlobalLock(h) : nullptr;
    if (p) {
        memcpy(p, &effect, sizeof(effect));
        ::GlobalUnlock(h);
    }
    return h;
}

// The header, the names each with its terminator, the closing terminator and two zero bytes more.
HGLOBAL DropBlock(const CVyString& files)
{
    SIZE_T units = 1;
    ForEachName(files, [&units](const wchar_t*, size_t length) { units += length + 1; });
    if (units == 1)
        return nullptr;
    HGLOBAL h = ::GlobalAlloc(kBlockFlags, sizeof(DROPFILES) + (units + 1) * sizeof(wchar_t));
    BYTE* block = h ? static_cast<BYTE*>(::GlobalLock(h)) : nullptr;
    if (!block)
        return h;
    DROPFILES* header = reinterpret_cast<DROPFILES*>(block);
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    wchar_t* out = reinterpret_cast<wchar_t*>(block + sizeof(DROPFILES));
    ForEachName(files, [&out](const wchar_t* name, size_t length) {
        memcpy(out, name, length * sizeof(wchar_t));
        out += length + 1;
    });
    ::GlobalUnlock(h);
    return h;
}

}

CVyClipboard::CVyClipboard() : m_hOwner(nullptr), m_hData(nullptr), m_hDrop(nullptr)
{
}

CVyClipboard::~CVyClipboard()
{
}

int CVyClipboard::Open(HWND hOwner)
{
    return ::OpenClipboard(hOwner ? hOwner : m_hOwner) ? 1 : 0;
}

int CVyClipboard::Close()
{
    return ::CloseClipboard() ? 1 : 0;
}

int CVyClipboard::Empty()
{
    return ::EmptyClipboard() ? 1 : 0;
}

HANDLE CVyClipboard::GetData(UINT format)
{
    m_hData = ::GetClipboardData(format);
    if (format == CF_HDROP)
        m_hDrop = static_cast<HDROP>(m_hData);
    return m_hData;
}

HANDLE CVyClipboard::SetData(UINT format, HANDLE hData)
{
    return ::SetClipboardData(format, hData);
}

UINT CVyClipboard::RegisterFormat(const wchar_t* name)
{
    return name ? ::RegisterClipboardFormatW(name) : 0;
}

int CVyClipboard::GetDragFileCount(HDROP hDrop)
{
    return static_cast<int>(DropNames(hDrop ? hDrop : m_hDrop).size());
}

CVyString CVyClipboard::GetDragFile(int index)
{
    // Whole names only: a name cut at a fixed buffer could name another file.
    std::vector<std::wstring> names = DropNames(m_hDrop);
    if (index < 0 || index >= static_cast<int>(names.size()))
        return CVyString(L"");
    return CVyString(names[index].c_str());
}

void CVyClipboard::GetAllDragFiles(CVyString& out)
{
    vyshell::NameList list;
    for (const std::wstring& name : DropNames(m_hDrop))
        list.Add(name.c_str(), name.size());
    list.MoveTo(out);
}

int CVyClipboard::SetFileTransfer(const CVyString& files, DWORD effect, HWND hOwner)
{
    HGLOBAL hEffect = EffectBlock(effect);
    HGLOBAL hDrop = DropBlock(files);
    UINT effectFormat = RegisterFormat(kDropEffectFormat);
    if (!hEffect || !hDrop || !effectFormat || !Open(hOwner)) {
        if (hEffect)
            ::GlobalFree(hEffect);
        if (hDrop)
            ::GlobalFree(hDrop);
        return 0;
    }
    Empty();
    // What the clipboard did not take stays ours to free.
    int set = 0;
    if (SetData(effectFormat, hEffect))
        ++set;
    else
        ::GlobalFree(hEffect);
    if (SetData(CF_HDROP, hDrop))
        ++set;
    else
        ::GlobalFree(hDrop);
    Close();
    return set == 2 ? 1 : 0;
}

int CVyClipboard::GetFileTransfer(CVyString& files, DWORD* effect, HWND hOwner)
{
    files.Empty();
    DWORD value = 0;
    if (effect)
        *effect = 0;
    if (!Open(hOwner))
        return 0;
    HANDLE hEffect = GetData(RegisterFormat(kDropEffectFormat));
    const void* p = (hEffect && ::GlobalSize(hEffect) >= sizeof(DWORD)) ? ::GlobalLock(hEffect) : nullptr;
    if (p) {
        memcpy(&value, p, sizeof(value));
        ::GlobalUnlock(hEffect);
    }
    int hasDrop = GetData(CF_HDROP) ? 1 : 0;
    if (hasDrop)
        GetAllDragFiles(files);
    Close();
    // The clipboard's blocks are not ours to read once it is closed.
    m_hData = nullptr;
    m_hDrop = nullptr;
    if (effect)
        *effect = value;
    return hasDrop;
}

int CVyClipboard::EmptyTransfer(HWND hOwner)
{
    if (!Open(hOwner))
        return 0;
    int emptied = Empty();
    Close();
    return emptied;
}
