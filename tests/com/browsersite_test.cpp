#include "vyclass.h"
#include "support/vytest.h"
#include "com/comtest.h"
#include "com/fakebrowser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A host window with the tests' own browser embedded in it.
class BrowserSite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, BROWSER_SITE::EmbedObject(m_host, static_cast<IWebBrowser2*>(&m_browser)));
        m_pSite = BROWSER_SITE::FromWindow(m_host);
        ASSERT_NE(nullptr, m_pSite);
    }
    void TearDown() override { BROWSER_SITE::UnEmbed(m_host); }

    // The WM_APP number posted to the host by the link, or -1 when none was posted.
    long long LinkNumber(const wchar_t* pszUrl, HRESULT& hr, std::wstring& translated)
    {
        hr = m_browser.ClickLink(pszUrl, translated);
        MSG msg;
        if (!::PeekMessageW(&msg, m_host, WM_APP, WM_APP, PM_REMOVE)) return -1;
        EXPECT_EQ(0, msg.lParam);
        return static_cast<long long>(msg.wParam);
    }

    comtest::Apartment m_apartment;
    vytest::HiddenParent m_host;
    FakeBrowser m_browser;
    BROWSER_SITE* m_pSite = nullptr;
};

}

TEST_F(BrowserSite, EmbeddingActivatesInPlaceAndSizesTheBrowser)
{
    RECT rc = {};
    ::GetClientRect(m_host, &rc);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(m_pSite), ::GetWindowLongPtrW(m_host, GWLP_USERDATA));
    EXPECT_EQ(m_host.hwnd(), m_pSite->hWnd);
    EXPECT_EQ(static_cast<IOleObject*>(&m_browser), m_pSite->pOleObject);
    EXPECT_EQ(&m_pSite->client, m_browser.m_pSite);
    EXPECT_EQ(OLEIVERB_INPLACEACTIVATE, m_browser.m_iVerb);
    EXPECT_EQ(m_host.hwnd(), m_browser.m_hParent);
    EXPECT_TRUE(::EqualRect(&rc, &m_browser.m_rcPos));
    RECT expected = {0, 0, rc.right, rc.bottom};
    EXPECT_TRUE(::EqualRect(&expected, &m_browser.m_rcBrowser));

    EXPECT_EQ(S_OK, m_browser.m_hrCanActivate);
    EXPECT_EQ(S_OK, m_browser.m_hrContext);
    EXPECT_EQ(static_cast<IOleInPlaceFrame*>(&m_pSite->frame), m_browser.m_pFrame);
    EXPECT_EQ(nullptr, m_browser.m_pDoc);
    EXPECT_FALSE(m_browser.m_frameInfo.fMDIApp);
    EXPECT_EQ(m_host.hwnd(), m_browser.m_frameInfo.hwndFrame);
    EXPECT_EQ(nullptr, m_browser.m_frameInfo.haccel);
    EXPECT_EQ(0u, m_browser.m_frameInfo.cAccelEntries);
    EXPECT_EQ(sizeof(DOCHOSTUIINFO), m_browser.m_hostInfo.cbSize);
    EXPECT_EQ(static_cast<DWORD>(DOCHOSTUIFLAG_NO3DBORDER), m_browser.m_hostInfo.dwFlags);
    EXPECT_EQ(static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT), m_browser.m_hostInfo.dwDoubleClick);
    EXPECT_EQ(2u, m_browser.m_cRef);    // the test's own and the record's IOleObject
}

TEST_F(BrowserSite, QueriesReachTheRecordsInterfacesWithoutReferences)
{
    IUnknown* const askers[] = {&m_pSite->client, &m_pSite->inPlace, &m_pSite->uiHandler};
    struct Case { const IID* piid; void* pExpected; };
    const Case cases[] = {
        {&IID_IUnknown, &m_pSite->client},      {&IID_IOleClientSite, &m_pSite->client},
        {&IID_IOleInPlaceSite, &m_pSite->inPlace}, {&IID_IDocHostUIHandler, &m_pSite->uiHandler},
        {&IID_IDispatch, nullptr},
    };
    for (IUnknown* pAsker : askers)
        for (const Case& c : cases) {
            void* pv = reinterpret_cast<void*>(1);
            EXPECT_EQ(c.pExpected ? S_OK : E_NOINTERFACE, pAsker->QueryInterface(*c.piid, &pv));
            EXPECT_EQ(c.pExpected, pv);
        }
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOTIMPL, m_pSite->frame.QueryInterface(IID_IOleInPlaceFrame, &pv));
    EXPECT_EQ(nullptr, pv);
    EXPECT_EQ(1u, m_pSite->client.AddRef());
    EXPECT_EQ(1u, m_pSite->frame.Release());
}

TEST_F(BrowserSite, MethodsGiveTheirFixedAnswers)
{
    CVySiteClient& client = m_pSite->client;
    CVySiteInPlace& inPlace = m_pSite->inPlace;
    CVySiteFrame& frame = m_pSite->frame;
    CVySiteUIHandler& ui = m_pSite->uiHandler;
    IOleContainer* pContainer = reinterpret_cast<IOleContainer*>(1);
    IDispatch* pExternal = reinterpret_cast<IDispatch*>(1);
    IDataObject* pFiltered = reinterpret_cast<IDataObject*>(1);
    SIZE size = {};
    struct Case { const char* name; HRESULT got; HRESULT expected; };
    const Case cases[] = {
        {"GetContainer", client.GetContainer(&pContainer), E_NOINTERFACE},
        {"ShowObject", client.ShowObject(), S_OK},
        {"SaveObject", client.SaveObject(), E_NOTIMPL},
        {"OnShowWindow", client.OnShowWindow(TRUE), E_NOTIMPL},
        {"RequestNewObjectLayout", client.RequestNewObjectLayout(), E_NOTIMPL},
        {"CanInPlaceActivate", inPlace.CanInPlaceActivate(), S_OK},
        {"OnUIActivate", inPlace.OnUIActivate(), S_OK},
        {"OnUIDeactivate", inPlace.OnUIDeactivate(FALSE), S_OK},
        {"OnInPlaceDeactivate", inPlace.OnInPlaceDeactivate(), S_OK},
        {"Scroll", inPlace.Scroll(size), E_NOTIMPL},
        {"DiscardUndoState", inPlace.DiscardUndoState(), E_NOTIMPL},
        {"DeactivateAndUndo", inPlace.DeactivateAndUndo(), E_NOTIMPL},
        {"site ContextSensitiveHelp", inPlace.ContextSensitiveHelp(TRUE), E_NOTIMPL},
        {"SetActiveObject", frame.SetActiveObject(nullptr, nullptr), S_OK},
        {"SetMenu", frame.SetMenu(nullptr, nullptr, nullptr), S_OK},
        {"SetStatusText", frame.SetStatusText(L"x"), S_OK},
        {"frame EnableModeless", frame.EnableModeless(TRUE), S_OK},
        {"GetBorder", frame.GetBorder(nullptr), E_NOTIMPL},
        {"InsertMenus", frame.InsertMenus(nullptr, nullptr), E_NOTIMPL},
        {"RemoveMenus", frame.RemoveMenus(nullptr), E_NOTIMPL},
        {"frame TranslateAccelerator", frame.TranslateAccelerator(nullptr, 0), E_NOTIMPL},
        {"ShowUI", ui.ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_OK},
        {"HideUI", ui.HideUI(), S_OK},
        {"ResizeBorder", ui.ResizeBorder(nullptr, nullptr, TRUE), S_OK},
        {"ui TranslateAccelerator", ui.TranslateAccelerator(nullptr, nullptr, 0), S_FALSE},
        {"GetOptionKeyPath", ui.GetOptionKeyPath(nullptr, 0), S_FALSE},
        {"GetDropTarget", ui.GetDropTarget(nullptr, nullptr), S_FALSE},
        {"GetExternal", ui.GetExternal(&pExternal), S_FALSE},
        {"FilterDataObject", ui.FilterDataObject(nullptr, &pFiltered), S_FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.got) << c.name;
    EXPECT_EQ(nullptr, pContainer);
    EXPECT_EQ(nullptr, pExternal);
    EXPECT_EQ(nullptr, pFiltered);

    HWND hSite = nullptr, hFrame = nullptr;
    EXPECT_EQ(S_OK, inPlace.GetWindow(&hSite));
    EXPECT_EQ(S_OK, frame.GetWindow(&hFrame));
    EXPECT_EQ(m_host.hwnd(), hSite);
    EXPECT_EQ(m_host.hwnd(), hFrame);
}

TEST_F(BrowserSite, PositionChangeSetsBothObjectRectangles)
{
    RECT rc = {3, 4, 200, 150};
    EXPECT_EQ(S_OK, m_pSite->inPlace.OnPosRectChange(&rc));
    EXPECT_TRUE(::EqualRect(&rc, &m_browser.m_rcObject));
    EXPECT_TRUE(::EqualRect(&rc, &m_browser.m_rcClip));
}

TEST_F(BrowserSite, RightClickPostsTheContextMenuMessageToTheHost)
{
    POINT pt = {};
    ::GetCursorPos(&pt);
    EXPECT_EQ(S_OK, m_pSite->uiHandler.ShowContextMenu(0, &pt, nullptr, nullptr));
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, m_host, WM_CONTEXTMENU, WM_CONTEXTMENU, PM_REMOVE));
    EXPECT_EQ(reinterpret_cast<WPARAM>(m_host.hwnd()), msg.wParam);
    EXPECT_EQ(MAKELPARAM(pt.x, pt.y), msg.lParam);
}

TEST_F(BrowserSite, AppLinksPostTheirNumberAndShowAnEmptyPage)
{
    struct Case { const wchar_t* url; HRESULT hr; long long number; const wchar_t* translated; };
    const Case cases[] = {
        {L"app:42", S_OK, 42, L"about:blank"},
        {L"APP: 7", S_OK, 7, L"about:blank"},
        {L"app:\t 12x", S_OK, 12, L"about:blank"},
        {L"app:x", S_OK, 0, L"about:blank"},
        {L"app:4294967295", S_OK, 4294967295ll, L"about:blank"},
        {L"app:4294967296", S_FALSE, -1, L"(null)"},
        {L"app:99999999999999999999999", S_FALSE, -1, L"(null)"},
        {L"about:blank", S_FALSE, -1, L"(null)"},
        {L"app", S_FALSE, -1, L"(null)"},
        {L"http://example.invalid/app:1", S_FALSE, -1, L"(null)"},
    };
    for (const Case& c : cases) {
        HRESULT hr = E_FAIL;
        std::wstring translated;
        EXPECT_EQ(c.number, LinkNumber(c.url, hr, translated)) << c.url;
        EXPECT_EQ(c.hr, hr);
        EXPECT_EQ(c.translated, translated);
    }
}

// A remote page must not command the host; the host may widen the pages it trusts.
TEST_F(BrowserSite, AppLinksActOnlyOnTheHostsOwnPages)
{
    struct Case { const wchar_t* page; bool trusted; };
    const Case cases[] = {
        {L"about:blank", true},
        {L"res://vydemo.exe/about.htm", true},
        {L"file:///V:/bin/about.html", true},
        {L"file://C:/about.html", true},
        {L"file:C:\\about.html", true},
        {L"file://server/share/about.html", false},
        {L"http://example.invalid/", false},
        {L"https://example.invalid/app/page.html", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        m_browser.m_location = c.page;
        HRESULT hr = E_FAIL;
        std::wstring translated;
        EXPECT_EQ(c.trusted ? 5 : -1, LinkNumber(L"app:5", hr, translated)) << c.page;
        EXPECT_EQ(c.trusted ? S_OK : S_FALSE, hr) << c.page;
    }

    EXPECT_TRUE(BROWSER_SITE::TrustAppLinksFrom(m_host, L"https://example.invalid/app/"));
    HRESULT hr = E_FAIL;
    std::wstring translated;
    m_browser.m_location = L"HTTPS://example.invalid/app/page.html";
    EXPECT_EQ(5, LinkNumber(L"app:5", hr, translated));
    m_browser.m_location = L"https://example.invalid/application";
    EXPECT_EQ(-1, LinkNumber(L"app:5", hr, translated));

    EXPECT_TRUE(BROWSER_SITE::TrustAppLinksFrom(m_host, nullptr));
    m_browser.m_location = L"https://example.invalid/app/page.html";
    EXPECT_EQ(-1, LinkNumber(L"app:5", hr, translated));
    EXPECT_FALSE(BROWSER_SITE::TrustAppLinksFrom(m_host, std::wstring(BROWSER_SITE::kOriginChars, L'h').c_str()));
    vytest::HiddenParent plain;
    EXPECT_FALSE(BROWSER_SITE::TrustAppLinksFrom(plain, L"https://example.invalid/"));
}

// Local pages are those naming no server, however the address spells one.
TEST_F(BrowserSite, LocalPagesNameNoServerInAnySpelling)
{
    struct Case { const wchar_t* page; bool trusted; };
    const Case cases[] = {
        {L"about:blank", true},
        {L"res://vydemo.exe/about.htm", true},
        {L"RES://C:\\Program Files\\vy\\vydemo.exe/about.htm", true},
        {L"file:///V:/bin/about.html", true},
        {L"file:///C|/bin/about.html", true},
        {L"FILE://C:/about.html", true},
        {L"file:C:\\about.html", true},
        {L"file:/C:/about.html", true},
        {L"file:////C:/about.html", true},
        {L"file:///%43:/about.html", true},
        {L"res://%43:/vy/vydemo.exe/about.htm", true},
        {L"file:////%43:/about.html", false},
        {L"file://%43:/about.html", false},
        {L"file:%2F%2FC:/about.html", false},
        {L"res:////%43:/x.dll/p.htm", false},
        {L"file:///bin/about.html", true},
        {L"file:/bin/about.html", true},
        {L"file:about.html", true},
        {L"file://server/share/about.html", false},
        {L"file:////server/share/p.html", false},
        {L"file://///server/share/p.html", false},
        {L"file:\\\\server\\share\\p.html", false},
        {L"file:/\\server\\share\\p.html", false},
        {L"file:\\/server/share/p.html", false},
        {L"file:///\\server\\share\\p.html", false},
        {L"file:/\\/server/share/p.html", false},
        {L"file:%5C%5Cserver%5Cshare%5Cp.html", false},
        {L"file:///%2F%2Fserver/share/p.html", false},
        {L"file://%73erver/share/p.html", false},
        {L"file://localhost/C:/about.html", false},
        {L"file://C:@server/share/p.html", false},
        {L"file://?/UNC/server/share/p.html", false},
        {L"file:/\t/server/share/p.html", false},
        {L"file:/%0A/server/share/p.html", false},
        {L"file:\\\\?\\UNC\\server\\share\\p.html", false},
        {L"res://\\\\server\\share\\x.dll/p.htm", false},
        {L"res:////server/share/x.dll/p.htm", false},
        {L"res:///\\server\\share\\x.dll/p.htm", false},
        {L"res:\\\\server\\share\\x.dll/p.htm", false},
        {L"res:/\\server\\share\\x.dll/p.htm", false},
        {L"res://%5C%5Cserver%5Cshare%5Cx.dll/p.htm", false},
        {L"http://example.invalid/", false},
        {L"https://example.invalid/app/page.html", false},
        {L" file:///C:/about.html", false},
        {L"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.trusted, m_pSite->TrustsPage(c.page)) << c.page;
    EXPECT_FALSE(m_pSite->TrustsPage(nullptr));
}

// A trusted prefix stands for its origin (scheme, host, port) and the path below it.
TEST_F(BrowserSite, TrustedPrefixMatchesByOriginAndPathBoundary)
{
    struct Case { const wchar_t* prefix; const wchar_t* page; bool trusted; };
    const Case cases[] = {
        {L"https://app.example.com", L"https://app.example.com/", true},
        {L"https://app.example.com", L"https://app.example.com", true},
        {L"https://app.example.com", L"HTTPS://APP.Example.com/x/y.html?q=1#f", true},
        {L"https://app.example.com", L"https://app.example.com:443/x", true},
        {L"https://app.example.com:443/", L"https://app.example.com/x", true},
        {L"http://app.example.com/", L"http://app.example.com:80/x", true},
        {L"https://app.example.com:8443/", L"https://app.example.com:8443/x", true},
        {L"https://app.example.com", L"https://app.example.com.attacker.invalid/", false},
        {L"https://app.example.com", L"https://app.example.community/", false},
        {L"https://app.example.com", L"https://app.example.com@attacker.invalid/", false},
        {L"https://app.example.com", L"https://app.example.com:443@attacker.invalid/", false},
        {L"https://app.example.com", L"https://app.example.com\\@attacker.invalid/", false},
        {L"https://app.example.com", L"https://app.example.com%2eattacker.invalid/", false},
        {L"https://app.example.com", L"https://app.example.com:8443/", false},
        {L"https://app.example.com", L"https://app.example.com:99999/", false},
        {L"https://app.example.com", L"http://app.example.com/", false},
        {L"https://app.example.com", L"https:app.example.com/", false},
        {L"https://app.example.com", L"https://evil.invalid/https://app.example.com/", false},
        {L"https://example.invalid/app/", L"https://example.invalid/app/page.html", true},
        {L"https://example.invalid/app/", L"https://example.invalid/app/", true},
        {L"https://example.invalid/app/", L"https://example.invalid/application", false},
        {L"https://example.invalid/app/", L"https://example.invalid/app", false},
        {L"https://example.invalid/app", L"https://example.invalid/app", true},
        {L"https://example.invalid/app", L"https://example.invalid/app?x=1", true},
        {L"https://example.invalid/app", L"https://example.invalid/app/page.html", true},
        {L"https://example.invalid/app", L"https://example.invalid/application", false},
        {L"https://example.invalid/app", L"https://example.invalid/app.evil", false},
        {L"https://example.invalid/app/", L"https://example.invalid/app/../evil.html", false},
        {L"https://example.invalid/app/", L"https://example.invalid/app/%2E%2e/evil.html", false},
        {L"https://example.invalid/app/", L"https://example.invalid/app%2F..%2Fevil.html", false},
        {L"https://example.invalid/app/", L"https://example.invalid/app/.\t./evil.html", false},
        {L"https://example.invalid/app/", L"https://example.invalid/app/%00/x", false},
        {L"https://example.invalid/app/", L"https://example.invalid/other?/app/", false},
        {L"https://example.invalid/app/", L"https://example.invalid/other#/app/", false},
        {L"file:///C:/app/", L"file:////server/share/p.html", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(BROWSER_SITE::TrustAppLinksFrom(m_host, c.prefix)) << c.prefix;
        EXPECT_EQ(c.trusted, m_pSite->TrustsPage(c.page)) << c.prefix << " " << c.page;
    }
}

// A prefix that names no origin widens nothing and keeps the former one.
TEST_F(BrowserSite, TrustedPrefixMustNameAnOrigin)
{
    ASSERT_TRUE(BROWSER_SITE::TrustAppLinksFrom(m_host, L"https://example.invalid/app/"));
    const wchar_t* const refused[] = {L"https", L"https:", L"https:/", L"example.invalid/app/",
                                      L"https:example.invalid/", L"https://user@example.invalid/",
                                      L"https://example.invalid/app?mode=1", L"https://example.invalid/a/../b/",
                                      L"https://example.invalid:port/"};
    for (const wchar_t* pszPrefix : refused) {
        EXPECT_FALSE(BROWSER_SITE::TrustAppLinksFrom(m_host, pszPrefix)) << pszPrefix;
        EXPECT_FALSE(m_pSite->TrustsPage(L"https://example.invalid/other/")) << pszPrefix;
        EXPECT_TRUE(m_pSite->TrustsPage(L"https://example.invalid/app/page.html")) << pszPrefix;
    }
    EXPECT_TRUE(BROWSER_SITE::TrustAppLinksFrom(m_host, L""));
    EXPECT_FALSE(m_pSite->TrustsPage(L"https://example.invalid/app/page.html"));
}

TEST_F(BrowserSite, NavigationPassesTheWideUrlAsGiven)
{
    const wchar_t kUrl[] = L"file:///V:/\u00dcber/\u6570\u636e.html";
    EXPECT_TRUE(BROWSER_SITE::Navigate(m_host, kUrl));
    EXPECT_EQ(kUrl, m_browser.m_navigated);
    EXPECT_FALSE(BROWSER_SITE::Navigate(m_host, nullptr));
    vytest::HiddenParent plain;
    EXPECT_FALSE(BROWSER_SITE::Navigate(plain, kUrl));
}

TEST_F(BrowserSite, WaitEndsWhenCompleteOrAtItsLimit)
{
    m_browser.m_nCompleteAt = 3;
    EXPECT_EQ(0, BROWSER_SITE::WaitReady(m_host, 0));
    EXPECT_EQ(3, m_browser.m_nStateQueries);
    m_browser.m_nCompleteAt = 0;
    EXPECT_EQ(-1, BROWSER_SITE::WaitReady(m_host, 1));
    vytest::HiddenParent plain;
    EXPECT_EQ(-2, BROWSER_SITE::WaitReady(plain, 0));
}

// The window going away while the wait dispatches its close ends the wait.
TEST_F(BrowserSite, WaitEndsWhenTheWindowGoes)
{
    ::PostMessageW(m_host, WM_CLOSE, 0, 0);
    EXPECT_EQ(-2, BROWSER_SITE::WaitReady(m_host, 0));
    EXPECT_FALSE(::IsWindow(m_host));
}

TEST_F(BrowserSite, QuitMessageSurvivesTheWait)
{
    ::PostQuitMessage(5);
    EXPECT_EQ(-3, BROWSER_SITE::WaitReady(m_host, 0));
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(5u, msg.wParam);
}

TEST_F(BrowserSite, UnembeddingClosesReleasesAndClears)
{
    BROWSER_SITE::UnEmbed(m_host);
    EXPECT_EQ(1, m_browser.m_nClosed);
    EXPECT_EQ(static_cast<DWORD>(OLECLOSE_NOSAVE), m_browser.m_dwClose);
    EXPECT_EQ(nullptr, m_browser.m_pSite);
    EXPECT_EQ(1u, m_browser.m_cRef);
    EXPECT_EQ(0, ::GetWindowLongPtrW(m_host, GWLP_USERDATA));
    EXPECT_EQ(nullptr, BROWSER_SITE::FromWindow(m_host));
    BROWSER_SITE::UnEmbed(m_host);
    EXPECT_EQ(1, m_browser.m_nClosed);
}

TEST(BrowserSiteEmbed, FailuresLeaveNothingBehind)
{
    comtest::Apartment apartment;
    vytest::HiddenParent host;
    FakeBrowser refusing;
    refusing.m_hrDoVerb = E_FAIL;
    EXPECT_EQ(-4, BROWSER_SITE::EmbedObject(host, static_cast<IWebBrowser2*>(&refusing)));
    EXPECT_EQ(1, refusing.m_nClosed);
    EXPECT_EQ(1u, refusing.m_cRef);

    FakeBrowser noOle;
    noOle.m_bOleObject = false;
    EXPECT_EQ(-3, BROWSER_SITE::EmbedObject(host, static_cast<IWebBrowser2*>(&noOle)));
    EXPECT_EQ(1u, noOle.m_cRef);

    CVyComObj plain;
    EXPECT_EQ(-2, BROWSER_SITE::EmbedObject(host, &plain));
    EXPECT_EQ(1u, plain.m_cRef);
    EXPECT_EQ(-2, BROWSER_SITE::EmbedObject(host, nullptr));
    EXPECT_EQ(-5, BROWSER_SITE::EmbedObject(nullptr, &plain));
    EXPECT_EQ(-5, BROWSER_SITE::Embed(nullptr));
    EXPECT_EQ(0, ::GetWindowLongPtrW(host, GWLP_USERDATA));
}

// User data a window holds for another purpose is never taken for a record.
TEST(BrowserSiteEmbed, ForeignUserDataIsNoRecord)
{
    comtest::Apartment apartment;
    vytest::HiddenParent host;
    static void* zeros[16] = {};
    void* pTaken = ::VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
    const LONG_PTR values[] = {0x1234, reinterpret_cast<LONG_PTR>(zeros), reinterpret_cast<LONG_PTR>(pTaken)};
    for (LONG_PTR value : values) {
        ::SetWindowLongPtrW(host, GWLP_USERDATA, value);
        EXPECT_EQ(nullptr, BROWSER_SITE::FromWindow(host));
        IWebBrowser2* pBrowser = reinterpret_cast<IWebBrowser2*>(1);
        EXPECT_EQ(E_FAIL, BROWSER_SITE::GetBrowser(host, &pBrowser));
        EXPECT_EQ(nullptr, pBrowser);
        EXPECT_FALSE(BROWSER_SITE::Navigate(host, L"about:blank"));
        EXPECT_EQ(-2, BROWSER_SITE::WaitReady(host, 0));
        BROWSER_SITE::UnEmbed(host);
        EXPECT_EQ(value, ::GetWindowLongPtrW(host, GWLP_USERDATA));
    }
    ::VirtualFree(pTaken, 0, MEM_RELEASE);
}

// Wine's control embeds and navigates without a rendering engine but never completes a page.
TEST(BrowserSiteEmbed, SystemControlEmbedsNavigatesAndWaitsBounded)
{
    comtest::Apartment apartment;
    vytest::HiddenParent host;
    ASSERT_EQ(0, BROWSER_SITE::Embed(host));
    EXPECT_TRUE(BROWSER_SITE::Navigate(host, L"about:blank"));
    LONG rc = BROWSER_SITE::WaitReady(host, 1);
    EXPECT_TRUE(rc == 0 || rc == -1) << rc;
    BROWSER_SITE::UnEmbed(host);
    EXPECT_EQ(nullptr, BROWSER_SITE::FromWindow(host));
}
