// Seeded hostile addresses for the browser site's trust rule, its trusted prefix and its app: links.
// A page is trusted only where the platform's own resolvers agree it names no server, or the
// prefix's origin; every case ends without a fault and with the rule's result.
#include "vyclass.h"
#include "support/hostile.h"
#include "support/vytest.h"
#include "com/comtest.h"
#include "com/fakebrowser.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <cwchar>
#include <string>
#include <vector>

using hostile::GuardedText;
using hostile::Rng;

namespace {

const std::vector<std::wstring>& Pieces()
{
    static const std::vector<std::wstring> pieces = {
        L"about:", L"res:", L"file:", L"FILE:", L"http:", L"https:", L"HTTPS:", L"app:", L"javascript:", L" ",
        L"/", L"\\", L"//", L"\\\\", L"///", L"////", L"%2F", L"%5C", L"%5c", L"%2f", L"%25", L"%00", L"%0A",
        L"%", L"%4", L"\t", L"\r\n", L"C:", L"C|", L"%43:", L"server", L"share", L"localhost", L"?", L"#", L"@",
        L":", L":443", L":80", L":99999", L":8443", L"[::1]", L"[", L"]", L"app.example.com", L"example.invalid",
        L".", L"..", L"/../", L"/./", L"%2E%2E", L"app", L"page.html", L"x.dll", L"blank", L"~", L"UNC"};
    return pieces;
}

// An address made of pieces that resolvers read in different ways, with a hostile unit now and then.
std::wstring HostileUrl(Rng& rng)
{
    std::wstring url;
    size_t n = rng.Below(12);
    for (size_t i = 0; i < n; ++i)
        url += rng.OneIn(6) ? std::wstring(1, hostile::HostileUnit(rng)) : rng.Pick(Pieces());
    if (rng.OneIn(40))
        url += std::wstring(300 + rng.Below(5000), L'a');
    for (wchar_t& c : url)
        if (!c) c = L'0';
    return url;
}

const std::vector<std::wstring>& Prefixes()
{
    static const std::vector<std::wstring> prefixes = {
        L"https://app.example.com", L"https://example.invalid/app/", L"http://app.example.com/",
        L"https://app.example.com:8443/", L"https://example.invalid/app", L"file:///C:/app/"};
    return prefixes;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* pszPrefix)
{
    return _wcsnicmp(text.c_str(), pszPrefix, wcslen(pszPrefix)) == 0;
}

// scheme://host of an accepted prefix, in lower case.
std::wstring OriginOf(const std::wstring& prefix)
{
    size_t hostAt = prefix.find(L"://") + 3;
    size_t end = prefix.find_first_of(L":/", hostAt);
    return Lower(prefix.substr(0, end == std::wstring::npos ? prefix.size() : end));
}

// What the platform's URL parser reads as the host, or empty.
std::wstring PlatformHost(const wchar_t* pszUrl)
{
    wchar_t szHost[2048] = {0};
    DWORD dwChars = 2048;
    if (FAILED(::UrlGetPartW(pszUrl, szHost, &dwChars, URL_PART_HOSTNAME, 0)))
        return std::wstring();
    return Lower(szHost);
}

// Whether the platform turns a file: address into a path on another machine.
bool PlatformNamesServer(const wchar_t* pszUrl)
{
    std::vector<wchar_t> path(wcslen(pszUrl) + MAX_PATH, 0);
    DWORD dwChars = static_cast<DWORD>(path.size());
    if (FAILED(::PathCreateFromUrlW(pszUrl, path.data(), &dwChars, 0)))
        return false;
    return ::PathIsUNCW(path.data()) || (path[0] == L'\\' && path[1] == L'\\') ||
           (path[0] == L'/' && path[1] == L'/');
}

// A host window with the tests' own browser embedded in it.
struct BrowserHost {
    BrowserHost()
    {
        EXPECT_EQ(0, BROWSER_SITE::EmbedObject(m_host, static_cast<IWebBrowser2*>(&m_browser)));
        m_pSite = BROWSER_SITE::FromWindow(m_host);
    }
    ~BrowserHost() { BROWSER_SITE::UnEmbed(m_host); }
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    void LocalPageRule(const hostile::Row& row);
    void TrustedPrefixRule(const hostile::Row& row);
    void PrefixesGivenByTheHost(const hostile::Row& row);
    void AppLinks(const hostile::Row& row);

    comtest::Apartment m_apartment;
    vytest::HiddenParent m_host;
    FakeBrowser m_browser;
    BROWSER_SITE* m_pSite = nullptr;
};

}

// Pages trusted without a prefix are in memory, in a module or in a local file.
void BrowserHost::LocalPageRule(const hostile::Row& row)
{
    ASSERT_NE(nullptr, m_pSite);
    ASSERT_TRUE(PlatformNamesServer(L"file://server/share/p.html"));
    ASSERT_FALSE(PlatformNamesServer(L"file:///C:/p.html"));
    hostile::RunRow(row, [&](Rng& rng) {
        std::wstring url = HostileUrl(rng);
        GuardedText<wchar_t> page(url);
        bool bTrusted = m_pSite->TrustsPage(page);
        ASSERT_EQ(bTrusted, m_pSite->TrustsPage(page)) << url;
        if (!bTrusted)
            return;
        ASSERT_TRUE(StartsWithNoCase(url, L"about:") || StartsWithNoCase(url, L"res:") ||
                    StartsWithNoCase(url, L"file:")) << url;
        if (StartsWithNoCase(url, L"about:"))
            return;
        ASSERT_EQ(std::wstring::npos, url.find_first_of(L"\t\r\n")) << url;
        if (StartsWithNoCase(url, L"file:")) {
            ASSERT_FALSE(PlatformNamesServer(page)) << url;
        }
    });
}

// Pages trusted through a prefix have its origin, as the platform's parser reads the host too.
void BrowserHost::TrustedPrefixRule(const hostile::Row& row)
{
    ASSERT_NE(nullptr, m_pSite);
    ASSERT_EQ(L"app.example.com", PlatformHost(L"HTTPS://App.Example.com:8443/x"));
    hostile::RunRow(row, [&](Rng& rng) {
        const std::wstring& prefix = rng.Pick(Prefixes());
        ASSERT_TRUE(BROWSER_SITE::TrustAppLinksFrom(m_host, prefix.c_str()));
        std::wstring url = rng.OneIn(2) ? prefix + HostileUrl(rng) : HostileUrl(rng);
        if (rng.OneIn(3) && !url.empty())
            url.erase(rng.Below(url.size()), 1 + rng.Below(4));
        GuardedText<wchar_t> page(url);
        bool bTrusted = m_pSite->TrustsPage(page);
        ASSERT_TRUE(BROWSER_SITE::TrustAppLinksFrom(m_host, L""));
        if (!bTrusted || m_pSite->TrustsPage(page))
            return;
        std::wstring origin = OriginOf(prefix);
        std::wstring head = Lower(url.substr(0, origin.size()));
        ASSERT_EQ(origin, head) << prefix << " " << url;
        wchar_t next = url.size() > origin.size() ? url[origin.size()] : L'\0';
        ASSERT_TRUE(next == L'\0' || next == L'/' || next == L':' || next == L'?' || next == L'#')
            << prefix << " " << url;
        size_t authorityEnd = url.find_first_of(L"/?#", origin.find(L"://") + 3);
        std::wstring authority = url.substr(0, authorityEnd);
        ASSERT_EQ(std::wstring::npos, authority.find_first_of(L"\\\t\r\n@%")) << prefix << " " << url;
        std::wstring host = PlatformHost(page);
        if (!host.empty()) {
            ASSERT_EQ(origin.substr(origin.find(L"://") + 3), host) << prefix << " " << url;
        }
    });
}

// A prefix is taken only whole and within its room, and a refused one keeps the former.
void BrowserHost::PrefixesGivenByTheHost(const hostile::Row& row)
{
    ASSERT_NE(nullptr, m_pSite);
    hostile::RunRow(row, [&](Rng& rng) {
        const std::wstring& former = rng.Pick(Prefixes());
        ASSERT_TRUE(BROWSER_SITE::TrustAppLinksFrom(m_host, former.c_str()));
        std::wstring text = rng.OneIn(2) ? former + HostileUrl(rng) : HostileUrl(rng);
        if (rng.OneIn(10))
            text = former + std::wstring(BROWSER_SITE::kOriginChars - former.size() - rng.Below(3), L'a');
        GuardedText<wchar_t> prefix(text);
        if (BROWSER_SITE::TrustAppLinksFrom(m_host, prefix)) {
            ASSERT_LT(text.size(), static_cast<size_t>(BROWSER_SITE::kOriginChars)) << text;
            if (!text.empty()) {
                ASSERT_TRUE(m_pSite->TrustsPage(prefix)) << text;
            }
        } else {
            ASSERT_TRUE(m_pSite->TrustsPage(former.c_str())) << text;
        }
        ASSERT_LT(wcsnlen(m_pSite->szTrustedOrigin, BROWSER_SITE::kOriginChars),
                  static_cast<size_t>(BROWSER_SITE::kOriginChars));
    });
}

namespace {

// The number an app: link carries: blanks and tabs, then digits; false past 32 bits.
bool ExpectedNumber(const std::wstring& url, DWORD& number)
{
    size_t i = 4;
    while (i < url.size() && (url[i] == L' ' || url[i] == L'\t')) ++i;
    unsigned long long value = 0;
    for (; i < url.size() && url[i] >= L'0' && url[i] <= L'9'; ++i) {
        value = value * 10 + (url[i] - L'0');
        if (value > 0xFFFFFFFFull) return false;
    }
    number = static_cast<DWORD>(value);
    return true;
}

}

// Links on a trusted page: app: links with a number that fits post it and show an empty page.
void BrowserHost::AppLinks(const hostile::Row& row)
{
    ASSERT_NE(nullptr, m_pSite);
    m_browser.m_location = L"about:blank";
    IDocHostUIHandler* pUI = nullptr;
    ASSERT_EQ(S_OK, m_browser.m_pSite->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&pUI)));
    hostile::RunRow(row, [&](Rng& rng) {
        std::wstring url = HostileUrl(rng);
        if (rng.OneIn(2)) {
            url = (rng.OneIn(2) ? L"app:" : L"APP:") + std::wstring(rng.Below(3), L' ');
            size_t digits = rng.Below(14);
            for (size_t i = 0; i < digits; ++i) url += static_cast<wchar_t>(L'0' + rng.Below(10));
            if (rng.OneIn(2)) url += HostileUrl(rng);
        }
        GuardedText<wchar_t> link(url);
        LPWSTR pszOut = reinterpret_cast<LPWSTR>(1);
        HRESULT hr = pUI->TranslateUrl(0, const_cast<LPWSTR>(link.Get()), &pszOut);
        MSG msg;
        bool bPosted = ::PeekMessageW(&msg, m_host, WM_APP, WM_APP, PM_REMOVE) != FALSE;
        DWORD number = 0;
        bool bApp = StartsWithNoCase(url, L"app:") && ExpectedNumber(url, number);
        ASSERT_EQ(bApp ? S_OK : S_FALSE, hr) << url;
        ASSERT_EQ(bApp, bPosted) << url;
        if (!bApp) {
            ASSERT_EQ(nullptr, pszOut) << url;
            return;
        }
        ASSERT_EQ(std::wstring(L"about:blank"), pszOut);
        ::CoTaskMemFree(pszOut);
        ASSERT_EQ(static_cast<WPARAM>(number), msg.wParam) << url;
    });
}

namespace {

class HostileBrowser : public ::testing::TestWithParam<hostile::Row> {};

TEST_P(HostileBrowser, Seeded)
{
    GetParam().run(GetParam());
}

// Every parser of this binary, with the seed its cases come from and how many CI runs.
const hostile::Row kParsers[] = {
    {"LocalPageRule", 0xB10C41ull, 4000,
     [](const hostile::Row& row) { BrowserHost().LocalPageRule(row); }},
    {"TrustedPrefixRule", 0xB10C42ull, 4000,
     [](const hostile::Row& row) { BrowserHost().TrustedPrefixRule(row); }},
    {"PrefixesGivenByTheHost", 0xB10C43ull, 3000,
     [](const hostile::Row& row) { BrowserHost().PrefixesGivenByTheHost(row); }},
    {"AppLinks", 0xB10C44ull, 3000,
     [](const hostile::Row& row) { BrowserHost().AppLinks(row); }},
};

INSTANTIATE_TEST_SUITE_P(Hostile, HostileBrowser, ::testing::ValuesIn(kParsers), hostile::RowName());

}
