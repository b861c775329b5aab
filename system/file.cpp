/*
 * Gives access to files in two ways: Win32 handles with 64-bit positions and optional mapping, and
 * C runtime streams for text lines. Both classes mark the closed state with a null pointer, which
 * the reading, writing and positioning code checks before it calls the system. On the handle side
 * the order is Open, CreateMapping, MapViewOfFile; Close undoes this backwards and calls the
 * overridable CorrectFileSize just before the file handle goes. On the stream side both searches
 * share FindInLines, which is handed the line reader that matches the character width.
 */
#include "file.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <string.h>
#include <wchar.h>

namespace {

// Attributes count only when the call creates a file, so one created through a GENERIC_READ open
// is marked read-only.
const DWORD kReadOnlyFlags = FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY;
const DWORD kReadWriteFlags = FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL;

// The same search in 8-bit and 16-bit lines: from the start, and back at the start either way.
template <typename TString, typename TChar>
int FindInLines(CVyStdioFile& file, const TChar* text, int (CVyStdioFile::*pfnReadLine)(TString&))
{
    if (!file.m_pStream || !text)
        return 0;
    file.GoBegin();
    TString line;
    // The line readers fill the capacity they find and never grow the buffer, so it must be sized
    // before the loop.
    line.New(CVyStdioFile::kFindBlock);
    int found = 0;
    while (!found && (file.*pfnReadLine)(line))
        found = line.Find(text) >= 0;
    // Seeking also clears the end-of-file state that a failed search leaves on the stream.
    file.GoBegin();
    return found;
}

}

CVyFile::CVyFile()
    : m_hFile(nullptr), m_hMapping(nullptr), m_pView(nullptr), m_pViewCursor(nullptr), m_ullGrossSize(0),
      m_ullOriginSize(0)
{
}

// Close ignores the return value. An override can still read both recorded sizes and use the open
// handle, since Close clears them afterwards.
int CVyFile::CorrectFileSize()
{
    return 0;
}

int CVyFile::Open(const wchar_t* name, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    if (m_hFile)
        Close();
    m_strName = name;
    m_strNameA.FromWide(name);
    if (!name)
        return 0;
    HANDLE h = ::CreateFileW(name, access, share, nullptr, disposition, flags, nullptr);
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null; it is converted so that a
    // single null test means closed everywhere.
    m_hFile = (h == INVALID_HANDLE_VALUE) ? nullptr : h;
    return m_hFile ? 1 : 0;
}

int CVyFile::Open(const wchar_t* name, DWORD access, DWORD disposition)
{
    // Released here as well because the five-argument Open clears them only through Close, and
    // only when a file was open.
    m_lb1.Delete();
    m_lb2.Delete();
    if (access == GENERIC_READ)
        return Open(name, access, FILE_SHARE_READ, disposition, kReadOnlyFlags);
    // Reached by any access with a generic read or write bit other than GENERIC_READ alone, such
    // as GENERIC_READ | GENERIC_WRITE.
    if (access & (GENERIC_READ | GENERIC_WRITE))
        return Open(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, disposition, kReadWriteFlags);
    // Attribute-only access: nothing is read or written, so nobody else is kept out.
    return Open(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, disposition,
                FILE_ATTRIBUTE_NORMAL);
}

// The result is that of the last handle closed, so the file's outcome replaces the mapping's; with
// nothing open it is 0.
int CVyFile::Close()
{
    int result = 0;
    if (m_pView) {
        ::UnmapViewOfFile(m_pView);
        m_pView = nullptr;
    }
    m_pViewCursor = nullptr;
    if (m_hMapping) {
        result = ::CloseHandle(m_hMapping) ? 1 : 0;
        m_hMapping = nullptr;
    }
    if (m_hFile) {
        // Must follow the unmapping: Windows refuses to cut a file while a mapping of that part
        // exists.
        CorrectFileSize();
        result = ::CloseHandle(m_hFile) ? 1 : 0;
        m_hFile = nullptr;
    }
    m_ullGrossSize = 0;
    m_ullOriginSize = 0;
    m_lb1.Delete();
    m_lb2.Delete();
    return result;
}

long CVyFile::Read(void* buffer, DWORD count)
{
    DWORD done = 0;
    if (!m_hFile || !buffer)
        return 0;
    if (!::ReadFile(m_hFile, buffer, count, &done, nullptr))
        return 0;
    return (long)done;
}

unsigned long CVyFile::Write(const void* buffer, DWORD count)
{
    DWORD done = 0;
    // A null buffer is accepted with a count of 0, which gives 0 bytes written rather than the
    // failure value.
    if (!m_hFile || (!buffer && count))
        return 0xFFFFFFFF;
    if (!::WriteFile(m_hFile, buffer, count, &done, nullptr))
        return 0xFFFFFFFF;
    return done;
}

int CVyFile::Go(LONGLONG offset, DWORD origin)
{
    if (!m_hFile)
        return 0;
    // The offset travels as two halves: 0x100000005 becomes high 1 and low 5, and -1 becomes high
    // -1 and low 0xFFFFFFFF.
    LONG high = (LONG)(offset >> 32);
    ::SetLastError(NO_ERROR);
    DWORD low = ::SetFilePointer(m_hFile, (LONG)(DWORD)offset, &high, origin);
    // 0xFFFFFFFF is also a valid low half, as at position 0x1FFFFFFFF, so only the error code,
    // cleared beforehand, tells failure apart.
    if (low == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR)
        return 0;
    return 1;
}

int CVyFile::Go(LONGLONG offset)
{
    return Go(offset, FILE_BEGIN);
}

int CVyFile::GoBy(LONGLONG offset)
{
    return Go(offset, FILE_CURRENT);
}

int CVyFile::GoBegin()
{
    return Go(0, FILE_BEGIN);
}

int CVyFile::GoEnd()
{
    return Go(0, FILE_END);
}

LONGLONG CVyFile::Pos()
{
    if (!m_hFile)
        return -1;
    LONG high = 0;
    ::SetLastError(NO_ERROR);
    DWORD low = ::SetFilePointer(m_hFile, 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR)
        return -1;
    return ((LONGLONG)high << 32) | low;
}

ULONGLONG CVyFile::GetSize()
{
    if (!m_hFile)
        return 0;
    DWORD high = 0;
    ::SetLastError(NO_ERROR);
    DWORD low = ::GetFileSize(m_hFile, &high);
    if (low == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR)
        return 0;
    return ((ULONGLONG)high << 32) | low;
}

// Leaves the position at the new end, not where it was before.
int CVyFile::SetEnd(LONGLONG offset)
{
    if (!Go(offset))
        return 0;
    return ::SetEndOfFile(m_hFile) ? 1 : 0;
}

int CVyFile::CreateMapping(DWORD protect, ULONGLONG size)
{
    if (!m_hFile)
        return 0;
    // A view of the former mapping stays valid after this, and m_pView keeps it until
    // MapViewOfFile, UnmapViewOfFile or Close releases it.
    if (m_hMapping) {
        ::CloseHandle(m_hMapping);
        m_hMapping = nullptr;
    }
    m_hMapping = ::CreateFileMappingW(m_hFile, nullptr, protect, (DWORD)(size >> 32), (DWORD)size, nullptr);
    return m_hMapping ? 1 : 0;
}

void* CVyFile::MapViewOfFile(DWORD access)
{
    if (!m_hMapping)
        return nullptr;
    // A second view would leak the first one, which Close could then no longer release.
    UnmapViewOfFile();
    // Offset 0 and length 0 ask for the whole mapping.
    m_pView = (BYTE*)::MapViewOfFile(m_hMapping, access, 0, 0, 0);
    m_pViewCursor = m_pView;
    return m_pView;
}

int CVyFile::UnmapViewOfFile()
{
    if (!m_pView)
        return 0;
    int result = ::UnmapViewOfFile(m_pView) ? 1 : 0;
    // Forget the address either way: unmapping it again later could hit an unrelated view.
    m_pView = nullptr;
    m_pViewCursor = nullptr;
    return result;
}

void CVyFile::SetGrossSize(ULONGLONG size)
{
    m_ullGrossSize = size;
}

void CVyFile::SetOriginSize(ULONGLONG size)
{
    m_ullOriginSize = size;
}

CVyStdioFile::CVyStdioFile() : m_pStream(nullptr), m_eCharSet(VY_CHARSET_UTF16)
{
}

int CVyStdioFile::Open(const wchar_t* name, const wchar_t* mode)
{
    if (m_pStream)
        Close();
    m_strName = name;
    // Each Open resets the encoding, so SetCharSet has to be called after it.
    m_eCharSet = VY_CHARSET_UTF16;
    if (!name || !mode)
        return 0;
    m_pStream = ::_wfsopen(name, mode, _SH_DENYNO);
    return m_pStream ? 1 : 0;
}

int CVyStdioFile::Close()
{
    if (!m_pStream)
        return 1;
    int rc = ::fclose(m_pStream);
    // Dropped even when fclose fails, because the stream may not be used again after that call.
    m_pStream = nullptr;
    return rc == 0 ? 1 : 0;
}

void CVyStdioFile::SetStream(const CVyStdioFile& other)
{
    // Takes just the pointer: a stream already held here is not closed, and the name and encoding
    // stay as they were.
    m_pStream = other.m_pStream;
}

CVyStdioFile::operator FILE*() const
{
    return m_pStream;
}

void CVyStdioFile::SetCharSet(ECharSet charSet)
{
    m_eCharSet = charSet;
}

int CVyStdioFile::Read(void* buffer, int count)
{
    if (!m_pStream || !buffer || count <= 0)
        return 0;
    return (int)::fread(buffer, 1, (size_t)count, m_pStream);
}

int CVyStdioFile::Write(const void* bytes, int count)
{
    if (!m_pStream || !bytes || count <= 0)
        return 0;
    return (int)::fwrite(bytes, 1, (size_t)count, m_pStream);
}

int CVyStdioFile::Write(const char* text8)
{
    if (!text8)
        return 0;
    return Write(text8, (int)::strlen(text8));
}

int CVyStdioFile::Write(const wchar_t* text16)
{
    if (!m_pStream || !text16)
        return 0;
    int length = (int)::wcslen(text16);
    if (!length)
        return 0;
    if (m_eCharSet == VY_CHARSET_UTF8) {
        char scratch[kMaxUtf8Write];
        // Fails with 0 when the text does not fit, so nothing is written in part. A unit needs at
        // most 3 bytes, so 682 units (2046 bytes) always fit.
        int n = ::WideCharToMultiByte(CP_UTF8, 0, text16, length, scratch, kMaxUtf8Write, nullptr, nullptr);
        return n > 0 ? Write(scratch, n) : 0;
    }
    // Raw code units must not pass through a text-mode stream's LF to CR LF translation, which
    // would split units; the bytes already buffered are flushed first so that they keep theirs.
    int fd = ::_fileno(m_pStream);
    ::fflush(m_pStream);
    int oldMode = ::_setmode(fd, _O_BINARY);
    // A line feed is stored as 0A 00; translation would make it 0D 0A 00 and shift all that
    // follows. The flush after this write must precede restoring the mode, or buffered units would
    // still be translated.
    int written = Write(text16, length * (int)sizeof(wchar_t));
    ::fflush(m_pStream);
    if (oldMode != -1)
        ::_setmode(fd, oldMode);
    return written;
}

int CVyStdioFile::Go(long offset, int origin)
{
    if (!m_pStream)
        return 0;
    return ::fseek(m_pStream, offset, origin) == 0 ? 1 : 0;
}

int CVyStdioFile::GoBy(long offset)
{
    return Go(offset, SEEK_CUR);
}

int CVyStdioFile::GoBegin()
{
    return Go(0, SEEK_SET);
}

int CVyStdioFile::GoEnd()
{
    return Go(0, SEEK_END);
}

long CVyStdioFile::Pos()
{
    if (!m_pStream)
        return -1;
    return ::ftell(m_pStream);
}

long CVyStdioFile::Length()
{
    if (!m_pStream)
        return 0;
    long here = ::ftell(m_pStream);
    long length = GoEnd() ? ::ftell(m_pStream) : 0;
    ::fseek(m_pStream, here, SEEK_SET);
    return length < 0 ? 0 : length;
}

int CVyStdioFile::ReadLine(CVyStringA& buffer8)
{
    // A line longer than the buffer arrives in pieces over successive calls. A capacity of 1 has
    // room for the NUL alone, so a loop over such reads would never advance.
    int capacity = buffer8.GetSize();
    if (!m_pStream || capacity < 2)
        return 0;
    return ::fgets(buffer8.GetBuffer(), capacity, m_pStream) ? 1 : 0;
}

int CVyStdioFile::ReadLineW(CVyString& buffer16)
{
    int capacity = buffer16.GetSize();
    if (!m_pStream || capacity < 2)
        return 0;
    // The mode given to Open decides the conversion: a binary stream yields the stored units, a
    // plain text one converts from multibyte characters.
    return ::fgetws(buffer16.GetBuffer(), capacity, m_pStream) ? 1 : 0;
}

int CVyStdioFile::Find(const char* text8)
{
    return FindInLines<CVyStringA>(*this, text8, &CVyStdioFile::ReadLine);
}

int CVyStdioFile::FindW(const wchar_t* text16)
{
    return FindInLines<CVyString>(*this, text16, &CVyStdioFile::ReadLineW);
}
