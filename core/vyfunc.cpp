/*
 * Shows printf-style message boxes, reverses bytes in place and opens web or mail addresses
 * through Explorer. The functions share no state. An address must pass two checks, its characters
 * and length first and its scheme second, before it is quoted and handed to ShellExecuteW.
 */
#include "vyfunc.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <cwchar>
#include <string>

namespace {

const int kMsgBoxChars = 1024;
const size_t kAddressMax = 2048;

// Only addresses a browser or mail program opens; a path or a program name never gets through.
bool IsWebAddress(const wchar_t* pszAddress)
{
    static const wchar_t* const kSchemes[] = {L"http://", L"https://", L"mailto:"};
    for (const wchar_t* pszScheme : kSchemes)
        if (_wcsnicmp(pszAddress, pszScheme, wcslen(pszScheme)) == 0) return true;
    return false;
}

// The address travels as one quoted parameter: quotes and control characters would end or split it.
bool IsQuotable(const wchar_t* pszAddress)
{
    size_t n = 0;
    // n counts the units already accepted: the 2048th passes at n = 2047, a 2049th is refused.
    for (const wchar_t* p = pszAddress; *p; ++p, ++n)
        if (*p == L'"' || *p < 0x20 || n >= kAddressMax) return false;
    return true;
}

}

int vy_msgbox(const wchar_t* pszFormat, ...)
{
    wchar_t szText[kMsgBoxChars] = {};
    if (pszFormat) {
        va_list args;
        va_start(args, pszFormat);
        ::wvnsprintfW(szText, kMsgBoxChars, pszFormat, args);
        va_end(args);
    }
    return ::MessageBoxW(nullptr, szText, nullptr, MB_OK);
}

int vy_msgboxA(const char* pszFormat, ...)
{
    char szText[kMsgBoxChars] = {};
    if (pszFormat) {
        va_list args;
        va_start(args, pszFormat);
        ::wvnsprintfA(szText, kMsgBoxChars, pszFormat, args);
        va_end(args);
    }
    return ::MessageBoxA(nullptr, szText, nullptr, MB_OK);
}

void vy_ChangeEndian(unsigned char* pData, int nLength)
{
    if (!pData || nLength <= 0) return;
    // Swapping from both ends turns 12 34 56 into 56 34 12; an odd middle byte stays.
    for (int i = 0, j = nLength - 1; i < j; ++i, --j) {
        unsigned char b = pData[i];
        pData[i] = pData[j];
        pData[j] = b;
    }
}

HINSTANCE vy_OpenWebPage(const wchar_t* pszAddress)
{
    // This code is below 32, so callers testing for a result above 32 see a failure.
    HINSTANCE hRefused = reinterpret_cast<HINSTANCE>(SE_ERR_ACCESSDENIED);
    if (!pszAddress || !IsQuotable(pszAddress) || !IsWebAddress(pszAddress)) return hRefused;
    std::wstring strParam = L"\"" + std::wstring(pszAddress) + L"\"";
    return ::ShellExecuteW(nullptr, L"open", L"Explorer.exe", strParam.c_str(), nullptr, SW_SHOWNORMAL);
}
