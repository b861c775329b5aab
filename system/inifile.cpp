#include "system/inifile.h"

#include <string.h>
#include <wchar.h>

namespace {

bool HasLineBreak(const wchar_t* text)
{
    return text && ::wcspbrk(text, L"\r\n");
}

bool HasLineBreak(const char* text)
{
    return text && ::strpbrk(text, "\r\n");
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
    return text ? wide.GetBuffer() : NULL;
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
    if (m_strFile.IsEmpty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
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
    if (HasLineBreak(name))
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
    if (m_strFile.IsEmpty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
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
    if (HasLineBreak(name.GetBuffer()))
        return 0;
    CVyStringA header("[");
    header = header + name + "]\n";
    return m_Writer.Write((const char*)header);
}
