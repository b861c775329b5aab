// Key/value settings in INI files on the platform's profile services: wide (CVyIniFile) and narrow
// (CVyIniFileA) texts.
#ifndef VYCLASS_SYSTEM_INIFILE_H
#define VYCLASS_SYSTEM_INIFILE_H

#include "../core/vydefs.h"
#include "../core/vystring.h"
#include "../core/vystringa.h"
#include "file.h"

// Reads and writes single keys of one INI file. Reads never fail: anything missing gives the empty
// string or 0. Writes refuse (0, nothing written) a section, key or value holding CR or LF, which
// would add lines to the file, a key holding '=' or starting with '[' or ';', and a section name
// holding ']', which would read back as another entry. The wide class starts a new file as UTF-16
// with a byte-order mark; into an existing ANSI file it refuses texts the ANSI code page cannot
// spell, rather than write them as '?', and into a UTF-8 file halves of surrogate pairs. The
// section writer is opened and closed by the host; copies share its stream, and nothing here
// closes it.
class VYCLASS_API CVyIniFile {
public:
    CVyIniFile();
    CVyIniFile(const wchar_t* path);
    CVyIniFile(const CVyIniFile& other);
    CVyIniFile& operator=(const CVyIniFile& other);

    void SetFullFile(const wchar_t* path);

    // Keys
    CVyString GetKeyString(const wchar_t* section, const wchar_t* key);    // at most kMaxValue - 1 units
    int GetKeyInt(const wchar_t* section, const wchar_t* key);
    int WriteKeyString(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    int WriteKeyInt(const wchar_t* section, const wchar_t* key, int value);

    // Sequential writing: "[name]\n" through the section writer; the bytes written, 0 for a name
    // holding CR or LF
    int WriteSection(const wchar_t* name);

    static const int kMaxValue = 1024;

    CVyString m_strFile;            // the path, passed to every profile call
    CVyStdioFile m_Writer;          // section writer, closed until the host opens it
};

// The same on 8-bit texts in the ANSI code page. The path is kept in both forms; the file is reached
// through its wide form, so a path the ANSI code page cannot spell still works.
class VYCLASS_API CVyIniFileA {
public:
    CVyIniFileA();
    CVyIniFileA(const wchar_t* path);
    CVyIniFileA(const CVyIniFileA& other);
    CVyIniFileA& operator=(const CVyIniFileA& other);

    void SetFullFile(const wchar_t* path);

    // Keys
    CVyStringA GetKeyString(const char* section, const char* key);       // at most kMaxValue - 1 bytes
    int GetKeyInt(const char* section, const char* key);
    int WriteKeyString(const char* section, const char* key, const char* value);
    int WriteKeyInt(const char* section, const char* key, int value);

    // Sequential writing: "[name]\n", byte for byte, through the section writer; the bytes written,
    // 0 for a name holding CR or LF
    int WriteSection(const CVyStringA& name);

    static const int kMaxValue = 1024;

    CVyString m_strFile;            // the path as SetFullFile received it
    CVyStringA m_strFileA;          // the path in the ANSI code page
    CVyStdioFile m_Writer;          // section writer, closed until the host opens it
};

#endif
