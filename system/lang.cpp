#include "lang.h"

#include "file.h"

#include <string.h>
#include <wchar.h>

namespace {

const WORD kLangNeutral = 0x00;
const WORD kLangEnglish = 0x09;
const WORD kLangChinese = 0x04;
const int kTableRows = 20;

const LANGID_DESC_MAP kLangTable[kTableRows] = {
    {1252, 0x09, 0, L"en", L"English", L""},
    {1252, 0x00, 0, L"en", L"English", L""},
    {936, 0x04, 2, L"chs", L"Chinese(Simplified)", L"简体中文"},
    {950, 0x04, 1, L"cht", L"Chinese(Traditional)", L"繁體中文"},
    {950, 0x04, 3, L"cht", L"Chinese(Traditional)", L"繁體中文"},
    {950, 0x04, 5, L"cht", L"Chinese(Traditional)", L"繁體中文"},
    {936, 0x04, 4, L"chs", L"Chinese(Simplified)", L"简体中文"},
    {1252, 0x07, 0, L"de", L"German", L"Deutsch"},
    {1252, 0x06, 0, L"da", L"Danish", L"Dansk"},
    {1252, 0x0A, 0, L"es", L"Spanish", L"Español"},
    {1252, 0x0B, 0, L"fi", L"Finnish", L"Suomea"},
    {1252, 0x0C, 0, L"fr", L"French", L"Français"},
    {1253, 0x08, 0, L"el", L"Greek", L"Ελληνικά"},
    {1252, 0x10, 0, L"it", L"Italian", L"Italiano"},
    {932, 0x11, 0, L"ja", L"Japanese", L"日本語"},
    {949, 0x12, 0, L"ko", L"Korean", L"한국어"},
    {1252, 0x13, 0, L"nl", L"Dutch", L"Nederlands"},
    {1252, 0x14, 0, L"no", L"Norwegian", L"Norsk"},
    {1252, 0x16, 0, L"pt", L"Portuguese", L"Português"},
    {1252, 0x1D, 0, L"sv", L"Swedish", L"Svenska"},
};

// Language files are small; anything larger is not one.
const ULONGLONG kMaxLangFileBytes = 16 * 1024 * 1024;

// Reads one key of an INI file as raw bytes. The narrow profile services would pass the values through
// the ANSI code page and back, which alters UTF-8 under a multibyte code page, so the section is
// parsed here with the services' rules: names match without regard to ASCII case, blanks around
// names and values are dropped, a value in matching quotes loses them, the first matching section
// is the only one searched, and the value is cut to maxBytes bytes.
class CIniBytes {
public:
    int Load(const wchar_t* path);
    int Get(const char* section, const char* key, CVyStringA& value, int maxBytes) const;

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
    static bool SameName(const char* a, int na, const char* b);
    static void Trim(const char*& p, int& n);
    static bool IsHeaderOf(const char* line, int n, const char* section);
    static void TakeValue(const char* v, int n, CVyStringA& value, int maxBytes);
    int ReadWhole(const wchar_t* path, int& size);
    void DecodeByteOrderMark(int size);
    int NextLine(int& pos, const char*& line, int& n) const;

    CVyStringA m_strText;
};

int CIniBytes::Load(const wchar_t* path)
{
    int size = 0;
    if (!ReadWhole(path, size)) {
        m_strText.Empty();
        return 0;
    }
    DecodeByteOrderMark(size);
    return 1;
}

int CIniBytes::ReadWhole(const wchar_t* path, int& size)
{
    CVyFile file;
    if (!path || !*path)
        return 0;
    // Shared like the profile services open it: an editor may hold the file open.
    if (!file.Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                   FILE_ATTRIBUTE_NORMAL))
        return 0;
    ULONGLONG fileSize = file.GetSize();
    int ok = fileSize <= kMaxLangFileBytes;
    if (ok) {
        size = (int)fileSize;
        m_strText.New(size);
        ok = file.Read(m_strText.GetBuffer(), (DWORD)size) == (long)size;
    }
    file.Close();
    return ok;
}

// The size counts the bytes read: a UTF-16 text holds NULs, so its length as a string is no guide.
void CIniBytes::DecodeByteOrderMark(int size)
{
    const char* p = m_strText.GetBuffer();
    if (size >= 3 && !memcmp(p, "\xEF\xBB\xBF", 3)) {
        m_strText = m_strText.Mid(3);
    } else if (size >= 2 && (BYTE)p[0] == 0xFF && (BYTE)p[1] == 0xFE) {
        // A UTF-16 file: its text in UTF-8 is what the values are meant to be.
        CVyString wide;
        int units = (size - 2) / 2;
        wide.New(units);
        memcpy(wide.GetBuffer(), p + 2, (size_t)units * 2);
        m_strText.FromWideToUtf8(wide);
    }
}

bool CIniBytes::SameName(const char* a, int na, const char* b)
{
    int nb = (int)strlen(b);
    return na == nb && !_strnicmp(a, b, (size_t)na);
}

void CIniBytes::Trim(const char*& p, int& n)
{
    while (n && IsBlank(*p)) {
        ++p;
        --n;
    }
    while (n && IsBlank(p[n - 1]))
        --n;
}

// A header without its closing bracket names no section that can be found.
bool CIniBytes::IsHeaderOf(const char* line, int n, const char* section)
{
    const char* close = (const char*)memchr(line, ']', (size_t)n);
    if (!close)
        return false;
    const char* name = line + 1;
    int nName = (int)(close - name);
    Trim(name, nName);
    return SameName(name, nName, section);
}

void CIniBytes::TakeValue(const char* v, int n, CVyStringA& value, int maxBytes)
{
    Trim(v, n);
    if (n > 1 && (*v == '"' || *v == '\'') && v[n - 1] == *v) {
        ++v;
        n -= 2;
    }
    if (n > maxBytes)
        n = maxBytes;
    value.New(n);
    memcpy(value.GetBuffer(), v, (size_t)n);
}

int CIniBytes::NextLine(int& pos, const char*& line, int& n) const
{
    const char* text = m_strText.GetBuffer();
    if (!text[pos])
        return 0;
    line = text + pos;
    const char* end = strchr(line, '\n');
    n = end ? (int)(end - line) : (int)strlen(line);
    pos += end ? n + 1 : n;
    Trim(line, n);
    return 1;
}

// Only the first section of that name is searched: the next header after it ends the search.
int CIniBytes::Get(const char* section, const char* key, CVyStringA& value, int maxBytes) const
{
    value.Empty();
    if (!section || !key || !*key)
        return 0;
    const char* line;
    int n, pos = 0;
    bool inSection = false;
    while (NextLine(pos, line, n)) {
        if (n && *line == '[') {
            if (inSection)
                return 0;
            inSection = IsHeaderOf(line, n, section);
            continue;
        }
        if (!inSection)
            continue;
        const char* eq = (const char*)memchr(line, '=', (size_t)n);
        const char* name = line;
        int nName = eq ? (int)(eq - line) : n;
        Trim(name, nName);
        if (!SameName(name, nName, key))
            continue;
        if (eq)
            TakeValue(eq + 1, n - (int)(eq + 1 - line), value, maxBytes);
        return 1;
    }
    return 0;
}

}

CVyIniFileA CVyLang::m_LangFile;
CVyString CVyLang::m_strResult;
CVyStringA CVyLang::m_strText;

CVyLang g_Lang;

CVyLang::CVyLang()
    : m_nIndex(0), m_pTable(kLangTable), m_nCount(kTableRows)
{
}

void CVyLang::SetLangFile(const wchar_t* file, const char* text, DWORD)
{
    if (text) {
        m_strText = text;
        return;
    }
    m_LangFile.SetFullFile(file);
}

int CVyLang::SetLang(const wchar_t* englishName)
{
    int row = Find(englishName);
    if (row < 0)
        return 0;
    m_nIndex = row;
    return 1;
}

const wchar_t* CVyLang::Load(UINT id, const char* section)
{
    LoadEnglish(id);
    if (!TranslateResult(section))
        LoadEnglish(id);
    return m_strResult;
}

// The English text is copied first: it may be the result of an earlier Load.
const wchar_t* CVyLang::Translate(const wchar_t* english, const char* section)
{
    CVyString text(english ? english : L"");
    m_strResult = text;
    if (!TranslateResult(section))
        m_strResult = text;
    return m_strResult;
}

// Replaces m_strResult, an English text, by its translation; 0 when it is empty afterwards.
int CVyLang::TranslateResult(const char* section)
{
    const LANGID_DESC_MAP* row = Row(m_nIndex);
    if (!row || row->wPrimaryLang == kLangEnglish || row->wPrimaryLang == kLangNeutral || !section)
        return 1;
    if (m_strResult.IsEmpty())
        return 1;

    // The conversion may write 2 * length + 2 bytes, terminator included.
    CVyStringA key;
    key.New(2 * m_strResult.GetLength() + 1);
    if (!m_strResult.Wide2Ansi(key.GetBuffer()))
        key.Empty();
    CVyStringA utf8Key;
    utf8Key.FromWideToUtf8(m_strResult);

    CIniBytes file;
    CVyStringA value;
    if (file.Load(m_LangFile.m_strFile)) {
        file.Get(section, key, value, CVyIniFileA::kMaxValue - 1);
        // Files saved in UTF-8 throughout spell a non-ASCII English key in UTF-8.
        if (value.IsEmpty() && utf8Key != key)
            file.Get(section, utf8Key, value, CVyIniFileA::kMaxValue - 1);
    }
    m_strResult.FromUtf8(value);
    return !m_strResult.IsEmpty();
}

const wchar_t* CVyLang::Load(UINT id, const wchar_t* section)
{
    CVyStringA narrow;
    if (section)
        narrow.FromWide(section);
    return Load(id, section ? (const char*)narrow : nullptr);
}

int CVyLang::Find(LANGID langId)
{
    WORD primary = GetPrimaryLangID(langId);
    WORD sub = GetSubLangID(langId);
    for (int i = 0; i < m_nCount; ++i) {
        const LANGID_DESC_MAP& row = m_pTable[i];
        if (row.wPrimaryLang != primary)
            continue;
        if (primary == kLangChinese && row.wSubLang != sub)
            continue;
        return i;
    }
    return -1;
}

int CVyLang::Find(const wchar_t* englishName)
{
    if (!englishName)
        return -1;
    CVyString name(englishName);
    int space = name.Find(L' ');
    if (space >= 0)
        name.SetAt(space, 0);
    for (int i = 0; i < m_nCount; ++i) {
        if (name.CompareNoCase(m_pTable[i].pszEngDesc))
            return i;
    }
    return -1;
}

const wchar_t* CVyLang::GetAbbrDesc(int row)
{
    const LANGID_DESC_MAP* p = Row(row < 0 ? m_nIndex : row);
    return p ? p->pszAbbr : nullptr;
}

const wchar_t* CVyLang::GetEngDesc(int row)
{
    const LANGID_DESC_MAP* p = Row(row < 0 ? m_nIndex : row);
    return p ? p->pszEngDesc : nullptr;
}

const wchar_t* CVyLang::GetLocalDesc(int row)
{
    const LANGID_DESC_MAP* p = Row(row);
    return p ? p->pszLocalDesc : nullptr;
}

const wchar_t* CVyLang::GetLocalDesc(const wchar_t* englishName, int flag)
{
    if (flag)
        return nullptr;
    return GetLocalDesc(Find(englishName));
}

const wchar_t* CVyLang::GetLangID(const wchar_t* englishName)
{
    if (!englishName)
        return GetAbbrDesc(m_nIndex);
    return GetLocalDesc(Find(englishName));
}

const wchar_t* CVyLang::GetUserDefLangEngDesc()
{
    int row = Find(GetUserDefLangID());
    return GetEngDesc(row < 0 ? 0 : row);
}

int CVyLang::GetIndex(int flag)
{
    return flag ? 1 : m_nIndex;
}

WORD CVyLang::GetPrimaryLangID(LANGID langId)
{
    return (WORD)(langId & 0x3FF);
}

WORD CVyLang::GetSubLangID(LANGID langId)
{
    return (WORD)(langId >> 10);
}

LANGID CVyLang::GetSysDefLangID()
{
    return ::GetSystemDefaultLangID();
}

LANGID CVyLang::GetUserDefLangID()
{
    return ::GetUserDefaultLangID();
}

UINT CVyLang::GetACP()
{
    return ::GetACP();
}

const LANGID_DESC_MAP* CVyLang::Row(int row)
{
    if (!m_pTable || row < 0 || row >= m_nCount)
        return nullptr;
    return &m_pTable[row];
}

void CVyLang::LoadEnglish(UINT id)
{
    m_strResult.Load(id, kMaxText);
}
