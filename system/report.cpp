#include "report.h"

#include "../core/vystring.h"
#include "internal/langtext.h"

#include <shlwapi.h>

#include <cstdarg>
#include <cwchar>
#include <string>

namespace {

const int kReportChars = 1024;

VY_ERROR_REPORTER g_pfnReporter = nullptr;
void* g_pReporterContext = nullptr;

// A letter ends a conversion, but for the size prefixes h, l and I (I64).
bool IsConversionEnd(wchar_t ch)
{
    bool bLetter = (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
    return bLetter && ch != L'h' && ch != L'l' && ch != L'I';
}

// The conversions of a format, each from its % to its type letter, one after the other.
std::wstring Conversions(const wchar_t* format)
{
    std::wstring specs;
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%')
            continue;
        if (p[1] == L'%') {
            ++p;
            continue;
        }
        const wchar_t* start = p++;
        while (*p && !IsConversionEnd(*p))
            ++p;
        specs.append(start, *p ? p + 1 : p);
        specs += L'\n';
        if (!*p)
            break;
    }
    return specs;
}

// A format's lines are translated one by one, so that a text with numbers on lines of their own keeps
// its first line translatable. A translation must take the very arguments the English takes.
std::wstring TranslateFormat(const wchar_t* format)
{
    std::wstring english(format);
    std::wstring result;
    size_t pos = 0;
    while (pos <= english.size()) {
        size_t end = english.find(L'\r', pos);
        if (end == std::wstring::npos)
            end = english.size();
        std::wstring line = english.substr(pos, end - pos);
        std::wstring translated = line.empty() ? line : std::wstring(vylang::Translate(line.c_str()));
        result += Conversions(translated.c_str()) == Conversions(line.c_str()) ? translated : line;
        if (end < english.size())
            result += L'\r';
        pos = end + 1;
    }
    return result;
}

// GetLastError is dwError again before the reporter runs and after it: a box would change it.
void Deliver(const wchar_t* pszText, const wchar_t* pszCaption, HWND hOwner, UINT uType, DWORD dwError)
{
    VY_ERROR_REPORT report = {pszText, pszCaption, hOwner, dwError};
    ::SetLastError(dwError);
    if (g_pfnReporter)
        g_pfnReporter(&report, g_pReporterContext);
    else
        ::MessageBoxW(hOwner ? hOwner : ::GetActiveWindow(), pszText, pszCaption, uType);
    ::SetLastError(dwError);
}

}

VY_ERROR_REPORTER vy_SetErrorReporter(VY_ERROR_REPORTER pfnReporter, void* pContext)
{
    VY_ERROR_REPORTER pfnFormer = g_pfnReporter;
    g_pfnReporter = pfnReporter;
    g_pReporterContext = pfnReporter ? pContext : nullptr;
    return pfnFormer;
}

void vy_ReportError(const wchar_t* pszFormat, ...)
{
    DWORD dwError = ::GetLastError();
    wchar_t szText[kReportChars] = {};
    if (pszFormat) {
        std::wstring format = TranslateFormat(pszFormat);
        va_list args;
        va_start(args, pszFormat);
        ::wvnsprintfW(szText, kReportChars, format.c_str(), args);
        va_end(args);
    }
    Deliver(szText, nullptr, nullptr, MB_OK, dwError);
}

void vy_ReportErrorTo(HWND hOwner, const wchar_t* pszCaption, UINT uType, const wchar_t* pszText)
{
    DWORD dwError = ::GetLastError();
    CVyString caption = vylang::Translate(pszCaption);
    Deliver(pszText ? pszText : L"", pszCaption ? static_cast<const wchar_t*>(caption) : nullptr, hOwner, uType,
            dwError);
}
