#include "inifile.h"

#include <string.h>

namespace {

template <class T> bool Holds(const T* text, T a, T b = 0)
{
    for (; text && *text; ++text)
        if (*text == a || (b && *text == b))
            return true;
    return false;
}

template <class T> bool HasLineBreak(const T* text)
{
    return Holds(text, T('\r'), T('\n'));
}

// Names the profile services would read back as something else: a key holding '=' splits into
// another key and value, one starting with '[' or ';' (after blanks) reads as a section or a
// comment, and a section name holding ']' ends early.
template <class T> bool IsForgingKey(const T* key)
{
    if (!key)
        return false;
    if (Holds(key, T('=')))
        return true;
    while (*key == T(' ') || *key == T('\t'))
        ++key;
    return *key == T('[') || *key == T(';');
}

template <class T> bool IsForgingSection(const T* section)
{
    return Holds(section, T(']'));
}

template <class T> bool IsRefusedEntry(const T* section, const T* key, const T* value)
{
    return HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || IsForgingKey(key) ||
           IsForgingSection(section);
}

enum class FileEncoding { Missing, Ansi, Utf16, Utf8 };

// What the profile services will write the file in: a byte-order mark makes it Unicode.
FileEncoding EncodingOf(const wchar_t* path)
{
    HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = ::GetLastError();
        bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return missing ? FileEncoding::Missing : FileEncoding::Ansi;
    }
    unsigned char head[3] = {};
    DWORD got = 0;
    ::ReadFile(h, head, sizeof(head), &got, nullptr);
    ::CloseHandle(h);
    bool utf16 = got >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF));
    bool utf8 = got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF;
    if (utf16)
        return FileEncoding::Utf16;
    return utf8 ? FileEncoding::Utf8 : FileEncoding::Ansi;
}

// A new file starts as UTF-16LE with its byte-order mark, so that the services keep every character.
void StartUnicodeFile(const wchar_t* path)
{
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    const unsigned char bom[2] = {0xFF, 0xFE};
    DWORD written = 0;
    ::WriteFile(h, bom, sizeof(bom), &written, nullptr);
    ::CloseHandle(h);
}

bool FitsAnsi(const wchar_t* text)
{
    if (!text || ::GetACP() == CP_UTF8)
        return true;
    BOOL lossy = FALSE;
    int bytes = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, &lossy);
    return bytes > 0 && !lossy;
}

// Half of a surrogate pair has no UTF-8 form: the services would write a replacement character.
bool FitsUtf8(const wchar_t* text)
{
    return !text || ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr) > 0;
}

// Readies the file for a wide write: true when the file can hold the texts as they are.
bool PrepareWideWrite(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    switch (EncodingOf(path)) {
    case FileEncoding::Missing:
        StartUnicodeFile(path);
        return true;
    case FileEncoding::Ansi:
        return FitsAnsi(section) && FitsAnsi(key) && FitsAnsi(value);
    case FileEncoding::Utf8:
        return FitsUtf8(section) && FitsUtf8(key) && FitsUtf8(value);
    default:
        return true;
    }
}

// Copies share the writer's stream; neither copy owns it more than the other.
void ShareWriter(CVyStdioFile& dst, const CVyStdioFile& src)
{
    dst.SetStream(src);
    dst.m_strName = src.m_strName;
    dst.m_eCharSet = src.m_eCharSet;
}

// ANSI text to UTF-16 unit for unit, without trimming, as the narrow profile services convert it.
CVyString AnsiToWide(const char* text)
{
    CVyString wide;
    int n = text ? (int)::strlen(text) : 0;
    wide.New(n);
    int units = n ? ::MultiByteToWideChar(CP_ACP, 0, text, n, wide.GetBuffer(), n) : 0;
    wide.SetAt(units, 0);
    return wide;
}

// A null text keeps its meaning for the profile services (a whole section or key).
const wchar_t* ArgOf(const char* text, const CVyString& wide)
{
    return text ? wide.GetBuffer() : nullptr;
}

// Cuts a narrow text to at most maxBytes bytes without splitting a double-byte character.
void CutAnsi(CVyStringA& text, int maxBytes)
{
    const char* p = text.GetBuffer();
    int i = 0;
    while (p[i]) {
        int step = (::IsDBCSLeadByte((BYTE)p[i]) && p[i + 1]) ? 2 : 1;
        if (i + step > maxBytes)
            break;
        i += step;
    }
    text.SetAt(i, 0);
}

}

CVyIniFile::CVyIniFile()
{
}

CVyIniFile::CVyIniFile(const wchar_t* path)
{
    SetFullFile(path);
}

CVyIniFile::CVyIniFile(const CVyIniFile& other)
    : m_strFile(other.m_strFile)
{
    ShareWriter(m_Writer, other.m_Writer);
}

CVyIniFile& CVyIniFile::operator=(const CVyIniFile& other)
{
    m_strFile = other.m_strFile;
    ShareWriter(m_Writer, other.m_Writer);
    return *this;
}

void CVyIniFile::SetFullFile(const wchar_t* path)
{
    m_strFile = path;
}

CVyString CVyIniFile::GetKeyString(const wchar_t* section, const wchar_t* key)
{
    CVyString value;
    // Without a path the services would use a file of the Windows folder.
    if (m_strFile.IsEmpty())
        return value;
    value.New(kMaxValue);
    ::GetPrivateProfileStringW(section, key, L"", value.GetBuffer(), kMaxValue, m_strFile);
    value.TrimRight();
    return value;
}

int CVyIniFile::GetKeyInt(const wchar_t* section, const wchar_t* key)
{
    if (m_strFile.IsEmpty())
        return 0;
    return (int)::GetPrivateProfileIntW(section, key, 0, m_strFile);
}

int CVyIniFile::WriteKeyString(const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    if (m_strFile.IsEmpty() || IsRefusedEntry(section, key, value))
        return 0;
    if (!PrepareWideWrite(m_strFile, section, key, value))
        return 0;
    return ::WritePrivateProfileStringW(section, key, value, m_strFile) ? 1 : 0;
}

int CVyIniFile::WriteKeyInt(const wchar_t* section, const wchar_t* key, int value)
{
    CVyString text;
    text.FromInt(value, 10);
    return WriteKeyString(section, key, text);
}

int CVyIniFile::WriteSection(const wchar_t* name)
{
    if (HasLineBreak(name) || IsForgingSection(name))
        return 0;
    CVyString header(L"[");
    header = header + name + L"]\n";
    return m_Writer.Write((const wchar_t*)header);
}

CVyIniFileA::CVyIniFileA()
{
}

CVyIniFileA::CVyIniFileA(const wchar_t* path)
{
    SetFullFile(path);
}

CVyIniFileA::CVyIniFileA(const CVyIniFileA& other)
    : m_strFile(other.m_strFile), m_strFileA(other.m_strFileA)
{
    ShareWriter(m_Writer, other.m_Writer);
}

CVyIniFileA& CVyIniFileA::operator=(const CVyIniFileA& other)
{
    m_strFile = other.m_strFile;
    m_strFileA = other.m_strFileA;
    ShareWriter(m_Writer, other.m_Writer);
    return *this;
}

void CVyIniFileA::SetFullFile(const wchar_t* path)
{
    m_strFile = path;
    m_strFileA.FromWide(path);
}

// The narrow texts go through the wide services with the same ANSI conversions the narrow services
// make, so only the path differs: its wide form reaches files the ANSI code page cannot name.
CVyStringA CVyIniFileA::GetKeyString(const char* section, const char* key)
{
    CVyStringA value;
    if (m_strFile.IsEmpty())
        return value;
    CVyString wSection = AnsiToWide(section), wKey = AnsiToWide(key), wValue;
    wValue.New(kMaxValue);
    ::GetPrivateProfileStringW(ArgOf(section, wSection), ArgOf(key, wKey), L"", wValue.GetBuffer(),
                               kMaxValue, m_strFile);
    value.FromWide(wValue);
    CutAnsi(value, kMaxValue - 1);
    value.TrimRight();
    return value;
}

int CVyIniFileA::GetKeyInt(const char* section, const char* key)
{
    if (m_strFile.IsEmpty())
        return 0;
    CVyString wSection = AnsiToWide(section), wKey = AnsiToWide(key);
    return (int)::GetPrivateProfileIntW(ArgOf(section, wSection), ArgOf(key, wKey), 0, m_strFile);
}

int CVyIniFileA::WriteKeyString(const char* section, const char* key, const char* value)
{
    if (m_strFile.IsEmpty() || IsRefusedEntry(section, key, value))
        return 0;
    CVyString wSection = AnsiToWide(section), wKey = AnsiToWide(key), wValue = AnsiToWide(value);
    return ::WritePrivateProfileStringW(ArgOf(section, wSection), ArgOf(key, wKey), ArgOf(value, wValue),
                                        m_strFile) ? 1 : 0;
}

int CVyIniFileA::WriteKeyInt(const char* section, const char* key, int value)
{
    CVyStringA text;
    text.FromInt(value, 10);
    return WriteKeyString(section, key, text);
}

int CVyIniFileA::WriteSection(const CVyStringA& name)
{
    if (HasLineBreak(name.GetBuffer()) || IsForgingSection(name.GetBuffer()))
        return 0;
    CVyStringA header("[");
    header = header + name + "]\n";
    return m_Writer.Write((const char*)header);
}
