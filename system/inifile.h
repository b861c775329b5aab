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
    CVyIniFile(const wchar_t* path);        // on the INI file path
    CVyIniFile(const CVyIniFile& other);    // the same path; shares the other's section writer stream
    // copies the path; the copy shares the section writer's stream; returns *this
    CVyIniFile& operator=(const CVyIniFile& other);

    void SetFullFile(const wchar_t* path);  // the INI file every call reads and writes

    // Keys
    CVyString GetKeyString(const wchar_t* section, const wchar_t* key);    // at most kMaxValue - 1 units
    int GetKeyInt(const wchar_t* section, const wchar_t* key);  // the key's value as a number, 0 when missing
    // writes a key's value; 1 when written, 0 without a file, when refused or failed
    int WriteKeyString(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    // writes the number as decimal text; 1 when written, 0 when refused or failed
    int WriteKeyInt(const wchar_t* section, const wchar_t* key, int value);

    // Sequential writing: "[name]\n" through the section writer; the bytes written, 0 for a name
    // holding CR or LF
    int WriteSection(const wchar_t* name);

    static const int kMaxValue = 1024;  // units of the longest value GetKeyString returns, terminator
                                        // included

    CVyString m_strFile;            // the path, passed to every profile call
    CVyStdioFile m_Writer;          // section writer, closed until the host opens it
};

// The same on 8-bit texts in the ANSI code page. The path is kept in both forms; the file is reached
// through its wide form, so a path the ANSI code page cannot spell still works.
class VYCLASS_API CVyIniFileA {
public:
    CVyIniFileA();
    CVyIniFileA(const wchar_t* path);       // on the INI file path
    CVyIniFileA(const CVyIniFileA& other);  // the same paths; shares the other's section writer stream
    // copies the paths; the copy shares the section writer's stream; returns *this
    CVyIniFileA& operator=(const CVyIniFileA& other);

    void SetFullFile(const wchar_t* path);  // the INI file every call reads and writes

    // Keys
    CVyStringA GetKeyString(const char* section, const char* key);       // at most kMaxValue - 1 bytes
    int GetKeyInt(const char* section, const char* key);  // the key's value as a number, 0 when missing
    // writes a key's value; 1 when written, 0 without a file, when refused or failed
    int WriteKeyString(const char* section, const char* key, const char* value);
    // writes the number as decimal text; 1 when written, 0 when refused or failed
    int WriteKeyInt(const char* section, const char* key, int value);

    // Sequential writing: "[name]\n", byte for byte, through the section writer; the bytes written,
    // 0 for a name holding CR or LF
    int WriteSection(const CVyStringA& name);

    static const int kMaxValue = 1024;  // bytes of the longest value GetKeyString returns, terminator
                                        // included

    CVyString m_strFile;            // the path as SetFullFile received it
    CVyStringA m_strFileA;          // the path in the ANSI code page
    CVyStdioFile m_Writer;          // section writer, closed until the host opens it
};

#endif
