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
        // CreateFileW with these arguments; 1 when open, 0 (no handle) on failure or a null name
    // the same with the sharing and flags the access implies (reading: others may read); 1 when open
    int Open(const wchar_t* name, DWORD access, DWORD disposition);
    int Close();  // unmaps, closes the mapping, calls CorrectFileSize, closes the file; 1 on success

    // Reading and writing
    long Read(void* buffer, DWORD count);                       // bytes read, 0 on failure or at end
    unsigned long Write(const void* buffer, DWORD count);       // bytes written, 0xFFFFFFFF on failure

    // Position and size
    int Go(LONGLONG offset, DWORD origin);  // moves the position to offset from origin (FILE_BEGIN,
                                            // FILE_CURRENT, FILE_END); 1 on success
    int Go(LONGLONG offset);  // moves the position to offset from the start; 1 on success
    int GoBy(LONGLONG offset);                                  // moves the position by offset; 1 on success
    int GoBegin();  // moves the position to the start; 1 on success
    int GoEnd();                                                // moves the position to the end; 1 on success
    LONGLONG Pos();                                             // -1 on failure
    ULONGLONG GetSize();                                        // 0 when closed
    int SetEnd(LONGLONG offset);  // cuts or extends the file to offset bytes; 1 on success

    // Mapping of the whole file
    int CreateMapping(DWORD protect, ULONGLONG size);  // a mapping of size bytes (0: the file's size) with
                                                       // protect (PAGE_*); 1 on success
    // maps the whole file (FILE_MAP_*), replacing an earlier view; the view, null on failure
    void* MapViewOfFile(DWORD access);
    int UnmapViewOfFile();               // unmaps the view; 1 when one was unmapped

    // Sizes recorded for CorrectFileSize
    void SetGrossSize(ULONGLONG size);   // records the size for CorrectFileSize
    void SetOriginSize(ULONGLONG size);  // records the size for CorrectFileSize

    HANDLE m_hFile;                 // null when closed
    HANDLE m_hMapping;              // null when none
    CVyLineBuffer m_lb1;            // for a derived class or the host; released by Open and Close
    CVyLineBuffer m_lb2;            // for a derived class or the host; released by Open and Close
    BYTE* m_pView;                  // mapped view, null when none
    BYTE* m_pViewCursor;            // starts at the view, for a derived class to move
    CVyStringA m_strNameA;          // the name in the ANSI code page
    CVyString m_strName;            // the name as passed to Open
    ULONGLONG m_ullGrossSize;       // set by SetGrossSize, 0 after Close
    ULONGLONG m_ullOriginSize;      // set by SetOriginSize, 0 after Close
};

// How CVyStdioFile::Write(const wchar_t*) encodes its text.
enum ECharSet {
    VY_CHARSET_UTF16 = 0,           // the code units as they are in memory, little-endian, no mark
    VY_CHARSET_UTF8 = 1             // UTF-8 without a byte-order mark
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
    void SetStream(const CVyStdioFile& other);  // shares other's stream (only one of the two may close it)
    operator FILE*() const;                                     // the stream, null when not open
    void SetCharSet(ECharSet charSet);                          // the encoding of Write(const wchar_t*)

    // Reading and writing
    int Read(void* buffer, int count);        // bytes read, 0 when not open, at the end or for a bad argument
    int Write(const void* bytes, int count);  // bytes written, 0 when not open or for a bad argument
    int Write(const char* text8);       // the bytes of text8 up to its NUL; bytes written
    int Write(const wchar_t* text16);   // UTF-8 mode: 0 when the UTF-8 form exceeds kMaxUtf8Write bytes

    // Position
    int Go(long offset, int origin);  // fseek to offset from origin (SEEK_SET, SEEK_CUR, SEEK_END); 1 on
                                      // success
    int GoBy(long offset);              // moves the position by offset; 1 on success
    int GoBegin();                      // moves the position to the start; 1 on success
    int GoEnd();                        // moves the position to the end; 1 on success
    long Pos();                         // the position in bytes, -1 when not open
    long Length();                      // leaves the position where it was

    // Lines: read at most the buffer's capacity minus one units, line feed included
    int ReadLine(CVyStringA& buffer8);  // the next line into buffer8's capacity; 0 at the end, when not open
                                        // or for a buffer of < 2
    // the next line into buffer16's capacity; 0 at the end, when not open or for a buffer of < 2
    int ReadLineW(CVyString& buffer16);
    int Find(const char* text8);        // 1 when a line holds the text; back at the start either way
    int FindW(const wchar_t* text16);   // the same with a UTF-16 text on a UTF-16 file

    static const int kMaxUtf8Write = 2048;  // longest UTF-8 form Write(const wchar_t*) writes, in bytes
    static const int kFindBlock = 2048;  // units of the line buffer Find and FindW read with

    FILE* m_pStream;                    // null when not open
    CVyString m_strName;                // the name passed to Open
    ECharSet m_eCharSet;                // the encoding of Write(const wchar_t*), UTF-16 at start
};

#endif
