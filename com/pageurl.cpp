#include "internal/pageurl.h"

#include <cwchar>
#include <string>

namespace {

const long kMaxPort = 65535;

struct URL_PARTS {
    std::wstring scheme;  // lower case
    std::wstring host;    // lower case, empty for none
    long port = -1;       // the scheme's default when none is given; -1 when it has none
    std::wstring path;    // escapes decoded, "/" when empty
    bool bQuery = false;  // a query or fragment follows the path
};

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

wchar_t Lower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

int HexValue(wchar_t c)
{
    if (IsDigit(c)) return c - L'0';
    c = Lower(c);
    return c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
}

bool StartsWithNoCase(const wchar_t* pszText, const wchar_t* pszPrefix)
{
    return _wcsnicmp(pszText, pszPrefix, wcslen(pszPrefix)) == 0;
}

// The text as a path resolver may read it: every %XX escape decoded (a decoded NUL stays in).
std::wstring Decoded(const wchar_t* p, const wchar_t* pEnd)
{
    std::wstring text;
    for (; p < pEnd; ++p) {
        if (*p == L'%' && pEnd - p >= 3 && HexValue(p[1]) >= 0 && HexValue(p[2]) >= 0) {
            text += static_cast<wchar_t>(HexValue(p[1]) * 16 + HexValue(p[2]));
            p += 2;
        } else {
            text += *p;
        }
    }
    return text;
}

// Tabs and line breaks are dropped by some resolvers, which may join what they separated.
bool HasControl(const std::wstring& text)
{
    for (wchar_t c : text)
        if (c < L' ') return true;
    return false;
}

size_t LeadingSeparators(const std::wstring& path)
{
    size_t n = 0;
    while (n < path.size() && IsSeparator(path[n])) ++n;
    return n;
}

// A drive letter at i ("C:" or "C|"), ending the text or followed by a separator.
bool NamesDrive(const std::wstring& path, size_t i)
{
    if (i + 1 >= path.size() || !IsAsciiLetter(path[i]) || (path[i + 1] != L':' && path[i + 1] != L'|'))
        return false;
    return i + 2 == path.size() || IsSeparator(path[i + 2]);
}

// A drive after the leading separators that every resolver sees: after the plain host-less
// prefix escapes are decoded as path, but after a host's place ("//", "////") a resolver may take
// an escaped drive or separator for a server's name.
bool NamesLocalDrive(const wchar_t* pszRest, const std::wstring& path, size_t nSeparators, const wchar_t* pszPlain)
{
    if (!NamesDrive(path, nSeparators)) return false;
    size_t nPlain = wcslen(pszPlain);
    if (nSeparators <= 1 || (nSeparators == nPlain && wcsncmp(pszRest, pszPlain, nPlain) == 0)) return true;
    std::wstring raw(pszRest);
    return LeadingSeparators(raw) == nSeparators && NamesDrive(raw, nSeparators);
}

// After "file:": a drive, or no host part at all (a relative or rooted path, or the empty host of
// "///" spelt plainly). Two separators begin a host, four or more a share.
bool IsLocalFile(const wchar_t* pszRest)
{
    std::wstring path = Decoded(pszRest, pszRest + wcslen(pszRest));
    if (HasControl(path)) return false;
    size_t nSeparators = LeadingSeparators(path);
    if (NamesLocalDrive(pszRest, path, nSeparators, L"///")) return true;
    return nSeparators <= 1 || (nSeparators == 3 && wcsncmp(pszRest, L"///", 3) == 0);
}

// After "res:": the module's file, which must not begin with a separator once the plain "//" is off.
bool IsLocalModule(const wchar_t* pszRest)
{
    std::wstring path = Decoded(pszRest, pszRest + wcslen(pszRest));
    if (HasControl(path)) return false;
    size_t nSeparators = LeadingSeparators(path);
    if (NamesLocalDrive(pszRest, path, nSeparators, L"//")) return true;
    return nSeparators <= 1 || (nSeparators == 2 && wcsncmp(pszRest, L"//", 2) == 0);
}

// Characters of a plain host and port; user information, escapes and backslashes are refused
// because resolvers disagree on where such a host ends.
bool IsAuthorityChar(wchar_t c)
{
    return IsAsciiLetter(c) || IsDigit(c) || c == L'.' || c == L'-' || c == L'_' || c == L'~' || c == L':' ||
           c == L'[' || c == L']';
}

long DefaultPort(const std::wstring& scheme)
{
    if (scheme == L"http") return 80;
    if (scheme == L"https") return 443;
    return -1;
}

// A decoded path a resolver reads one way only: no backslash, control character or dot segment,
// and no leading "//" that could be taken for a host.
bool IsPlainPath(const std::wstring& path)
{
    if (HasControl(path) || path.find(L'\\') != std::wstring::npos) return false;
    if (path.compare(0, 2, L"//") == 0) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(L'/', start);
        if (end == std::wstring::npos) end = path.size();
        std::wstring segment = path.substr(start, end - start);
        if (segment == L"." || segment == L"..") return false;
        start = end + 1;
    }
    return true;
}

bool SplitScheme(const wchar_t*& p, URL_PARTS& parts)
{
    if (!IsAsciiLetter(*p)) return false;
    for (; *p && *p != L':'; ++p) {
        if (!IsAsciiLetter(*p) && !IsDigit(*p) && *p != L'+' && *p != L'-' && *p != L'.') return false;
        parts.scheme += Lower(*p);
    }
    if (*p != L':' || p[1] != L'/' || p[2] != L'/') return false;
    p += 3;
    return true;
}

bool SplitPort(const std::wstring& digits, URL_PARTS& parts)
{
    if (digits.empty()) return true;
    long port = 0;
    for (wchar_t c : digits) {
        if (!IsDigit(c)) return false;
        port = port * 10 + (c - L'0');
        if (port > kMaxPort) return false;
    }
    parts.port = port;
    return true;
}

bool SplitAuthority(const wchar_t*& p, URL_PARTS& parts)
{
    std::wstring authority;
    for (; *p && *p != L'/' && *p != L'?' && *p != L'#'; ++p) {
        if (!IsAuthorityChar(*p)) return false;
        authority += Lower(*p);
    }
    size_t hostEnd = authority.size();
    if (!authority.empty() && authority[0] == L'[') {
        hostEnd = authority.find(L']');
        if (hostEnd == std::wstring::npos) return false;
        ++hostEnd;
        if (hostEnd < authority.size() && authority[hostEnd] != L':') return false;
    } else {
        hostEnd = authority.find(L':');
        if (hostEnd == std::wstring::npos) hostEnd = authority.size();
    }
    parts.host = authority.substr(0, hostEnd);
    parts.port = DefaultPort(parts.scheme);
    return hostEnd == authority.size() || SplitPort(authority.substr(hostEnd + 1), parts);
}

// scheme://host[:port][path][?query][#fragment], the path plain; false for any other form.
bool Split(const wchar_t* pszUrl, URL_PARTS& parts)
{
    const wchar_t* p = pszUrl;
    if (!p || !SplitScheme(p, parts) || !SplitAuthority(p, parts)) return false;
    const wchar_t* pPathEnd = p + wcscspn(p, L"?#");
    parts.path = Decoded(p, pPathEnd);
    if (parts.path.empty()) parts.path = L"/";
    parts.bQuery = *pPathEnd != 0;
    return IsPlainPath(parts.path);
}

}

namespace vyurl {

bool IsLocalPage(const wchar_t* pszUrl)
{
    if (!pszUrl) return false;
    if (StartsWithNoCase(pszUrl, L"about:")) return true;
    if (StartsWithNoCase(pszUrl, L"res:")) return IsLocalModule(pszUrl + 4);
    if (StartsWithNoCase(pszUrl, L"file:")) return IsLocalFile(pszUrl + 5);
    return false;
}

bool IsTrustPrefix(const wchar_t* pszPrefix)
{
    URL_PARTS parts;
    return Split(pszPrefix, parts) && !parts.bQuery;
}

bool IsUnderPrefix(const wchar_t* pszUrl, const wchar_t* pszPrefix)
{
    URL_PARTS prefix;
    URL_PARTS page;
    if (!Split(pszPrefix, prefix) || prefix.bQuery || !Split(pszUrl, page)) return false;
    if (page.scheme != prefix.scheme || page.host != prefix.host || page.port != prefix.port) return false;
    const std::wstring& base = prefix.path;
    if (page.path.size() < base.size() || _wcsnicmp(page.path.c_str(), base.c_str(), base.size()) != 0)
        return false;
    return base.back() == L'/' || page.path.size() == base.size() || page.path[base.size()] == L'/';
}

}
