// Localisation: the table of known languages and the translation of string-resource texts through a
// language file (CVyLang, LANGID_DESC_MAP, g_Lang).
#ifndef VYCLASS_SYSTEM_LANG_H
#define VYCLASS_SYSTEM_LANG_H

#include "../core/vydefs.h"
#include "../core/vystring.h"
#include "../core/vystringa.h"
#include "inifile.h"

// One row of the language table. The texts are static and never freed.
struct VYCLASS_API LANGID_DESC_MAP {
    constexpr LANGID_DESC_MAP(DWORD codePage, WORD primaryLang, WORD subLang, const wchar_t* abbr,
                              const wchar_t* engDesc, const wchar_t* localDesc)
        : dwCodePage(codePage), wPrimaryLang(primaryLang), wSubLang(subLang), pszAbbr(abbr),
          pszEngDesc(engDesc), pszLocalDesc(localDesc) {}    // a row from its six fields

    DWORD dwCodePage;               // the language's ANSI code page
    WORD wPrimaryLang;              // low 10 bits of a LANGID
    WORD wSubLang;                  // high 6 bits of a LANGID
    const wchar_t* pszAbbr;         // short code, "de"
    const wchar_t* pszEngDesc;      // English name, "German": rows are found by it
    const wchar_t* pszLocalDesc;    // the language's own name, "Deutsch"
};

// The current language and the lookup of user-interface texts by string-resource id.
//
// A language file is an INI file whose section "String" maps the English text of a resource (in the
// ANSI code page, ampersands included) to its translation in UTF-8:
//     [String]
//     &File=&Datei
// Its bytes are read as they stand, whatever the ANSI code page. Load falls back to the English text
// when the current language is English, or the file, the section or the key is missing.
class VYCLASS_API CVyLang {
public:
    CVyLang();

    // Choosing the language
    void SetLangFile(const wchar_t* file, const char* text = nullptr,
                     DWORD reserved = 0);           // the language file texts are translated through (null text); a
                                                    // non-null text is only stored
    int SetLang(const wchar_t* englishName);        // 0 and no change when the table lacks the name

    // The text of string resource id in the current language; valid until the next Load
    const wchar_t* Load(UINT id, const char* section = "String");  // null section: "String"
    const wchar_t* Load(UINT id, const wchar_t* section);  // the same with a UTF-16 section name
    // The translation of an English text (the text itself when there is none); valid until the next Load
    const wchar_t* Translate(const wchar_t* english, const char* section = "String");

    // The language table: rows by LANGID or English name (cut at its first space), -1 when none
    int Find(LANGID langId);  // row of a LANGID (Chinese by sub-language too), -1 when none
    int Find(const wchar_t* englishName);           // row of an English name, -1 when none
    const wchar_t* GetAbbrDesc(int row);            // a negative row means the current one
    const wchar_t* GetEngDesc(int row);             // a negative row means the current one
    // the language's own name; a negative row means the current one; null for a bad row
    const wchar_t* GetLocalDesc(int row);
    // own name of the row of englishName; null when flag is non-zero or there is no such row
    const wchar_t* GetLocalDesc(const wchar_t* englishName, int flag);
    const wchar_t* GetLangID(const wchar_t* englishName);   // null name: the current abbreviation
    // English name of the user's default language, "English" when the table lacks it
    const wchar_t* GetUserDefLangEngDesc();
    int GetIndex(int flag);                                 // the current row; 1 when flag is non-zero

    // Language identifiers and code pages of the platform
    WORD GetPrimaryLangID(LANGID langId);           // the low 10 bits
    WORD GetSubLangID(LANGID langId);               // the high 6 bits
    LANGID GetSysDefLangID();                       // GetSystemDefaultLangID
    LANGID GetUserDefLangID();                      // GetUserDefaultLangID
    UINT GetACP();                                  // the process's ANSI code page

    static const int kMaxText = 1024;               // units of a loaded text, terminator included

    int m_nIndex;                                   // current row, 0 (English) at start
    const LANGID_DESC_MAP* m_pTable;                // the language table, static
    int m_nCount;                                   // rows in m_pTable

    static CVyIniFileA m_LangFile;                  // the language file, no path at start
    static CVyString m_strResult;                   // receives the text of each Load
    static CVyStringA m_strText;                    // stored by SetLangFile, read by nothing here

private:
    const LANGID_DESC_MAP* Row(int row);
    void LoadEnglish(UINT id);
    int TranslateResult(const char* section);
};

extern VYCLASS_API CVyLang g_Lang;  // the process's language: every library text goes through it

#endif
