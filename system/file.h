// Files: raw bytes on file handles (CVyFile) and line-oriented text on C runtime streams (CVyStdioFile).
#ifndef VYCLASS_SYSTEM_FILE_H
#define VYCLASS_SYSTEM_FILE_H

#include "../core/vydefs.h"
#include "../core/vystring.h"
#include "../core/vystringa.h"
#include "../containers/linebuffer.h"

#include <stdio.h>

// A file of raw bytes with 64-bit positions and optional mapping of the whole file. Close must be
// called: the destructor releases nothing but the line buffers. Owns its handles, so it cannot be copied.
class VYCLASS_API CVyFile {
public:
    CVyFile();
    CVyFile(const CVyFile&) = delete;
    CVyFile& operator=(const CVyFile&) = delete;

    // Overridable, in slot order (hosts derive from these classes: never reorder).
    // Called by Close after the mapping is gone and while the file is still open.
    virtual int CorrectFileSize();

    // Opening and closing; opening an open object closes its former file first
    int Open(const wchar_t* name, DWORD access, DWORD share, DWORD disposition, DWORD flags);
    int Open(const wchar_t* name, DWORD access, DWORD disposition);
    int Close();

    // Reading and writing
    long Read(void* buffer, DWORD count);                       // bytes read, 0 on failure or at end
    unsigned long Write(const void* buffer, DWORD count);       // bytes written, 0xFFFFFFFF on failure

    // Position and size
    int Go(LONGLONG offset, DWORD origin);
    int Go(LONGLONG offset);
    int GoBy(LONGLONG offset);
    int GoBegin();
    int GoEnd();
    LONGLONG Pos();                                             // -1 on failure
    ULONGLONG GetSize();                                        // 0 when closed
    int SetEnd(LONGLONG offset);

    // Mapping of the whole file
    int CreateMapping(DWORD protect, ULONGLONG size);
    void* MapViewOfFile(DWORD access);
    int UnmapViewOfFile();

    // Sizes recorded for CorrectFileSize
    void SetGrossSize(ULONGLONG size);
    void SetOriginSize(ULONGLONG size);

    HANDLE m_hFile;                 // null when closed
    HANDLE m_hMapping;              // null when none
    CVyLineBuffer m_lb1;            // for a derived class or the host; released by Open and Close
    CVyLineBuffer m_lb2;
    BYTE* m_pView;                  // mapped view, null when none
    BYTE* m_pViewCursor;            // starts at the view, for a derived class to move
    CVyStringA m_strNameA;          // the name in the ANSI code page
    CVyString m_strName;            // the name as passed to Open
    ULONGLONG m_ullGrossSize;
    ULONGLONG m_ullOriginSize;
};

// How CVyStdioFile::Write(const wchar_t*) encodes its text.
enum ECharSet {
    VY_CHARSET_UTF16 = 0,           // the code units as they are in memory, little-endian, no mark
    VY_CHARSET_UTF8 = 1
};

// A C runtime stream for line-oriented text. Close must be called; SetStream shares a stream with
// another object, and only one of them may close it. Owns its stream, so it cannot be copied.
class VYCLASS_API CVyStdioFile {
public:
    CVyStdioFile();
    CVyStdioFile(const CVyStdioFile&) = delete;
    CVyStdioFile& operator=(const CVyStdioFile&) = delete;

    // Opening and closing; opening an open object closes its former stream first
    int Open(const wchar_t* name, const wchar_t* mode);         // shared: other openers are not denied
    int Close();                                                // 1 on success or when nothing is open
    void SetStream(const CVyStdioFile& other);
    operator FILE*() const;
    void SetCharSet(ECharSet charSet);

    // Reading and writing
    int Read(void* buffer, int count);
    int Write(const void* bytes, int count);
    int Write(const char* text8);
    int Write(const wchar_t* text16);   // UTF-8 mode: 0 when the UTF-8 form exceeds kMaxUtf8Write bytes

    // Position
    int Go(long offset, int origin);
    int GoBy(long offset);
    int GoBegin();
    int GoEnd();
    long Pos();
    long Length();                      // leaves the position where it was

    // Lines: read at most the buffer's capacity minus one units, line feed included
    int ReadLine(CVyStringA& buffer8);
    int ReadLineW(CVyString& buffer16);
    int Find(const char* text8);        // 1 when a line holds the text; back at the start either way
    int FindW(const wchar_t* text16);

    static const int kMaxUtf8Write = 2048;
    static const int kFindBlock = 2048;

    FILE* m_pStream;                    // null when not open
    CVyString m_strName;                // the name passed to Open
    ECharSet m_eCharSet;
};

#endif
