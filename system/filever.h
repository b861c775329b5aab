// The version resource of an executable or library file: the whole block, its first translation
// and that translation's "FileVersion" text.
#ifndef VYCLASS_SYSTEM_FILEVER_H
#define VYCLASS_SYSTEM_FILEVER_H

#include "../core/vydefs.h"
#include "../core/vystring.h"

// Use SetFile, GetVerInfo, GetTrans and GetVer in this order, or GetMajorVer(path) alone. A copy
// carries its own copy of the whole block.
class VYCLASS_API CVyFileVer {
public:
    CVyFileVer();
    CVyFileVer(const CVyFileVer& other);             // copies the file name, texts and block
    CVyFileVer& operator=(const CVyFileVer& other);  // copies the file name, texts and block; returns *this
    ~CVyFileVer();

    void SetFile(const wchar_t* pszPath);  // the file the next calls read
    // Bytes of the file's version information, 0 when it has none
    int GetVerInfoSize();
    // Loads the block; on failure the block is left empty
    BOOL GetVerInfo();
    // A value of the loaded block; FALSE without a block. pnLength may be null
    BOOL VerQueryValueW(const wchar_t* pszSubBlock, void** ppValue, int* pnLength);
    // Language and code page of the first translation as eight hex digits; empty when none
    CVyString GetTrans();
    // "FileVersion" of that translation; empty when none
    CVyString GetVer();
    // The number before the first '.' of the version read (path null: the one already read); 0
    // when there is none
    int GetMajorVer(const wchar_t* pszPath);

    CVyString m_strFile;    // path given to SetFile
    CVyString m_strInfo;    // raw version-information block, empty when none is loaded
    CVyString m_strTrans;   // eight hex digits of the first translation, after GetTrans
    CVyString m_strVer;     // the "FileVersion" text, after GetVer
};

#endif
