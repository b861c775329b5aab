/*
 * Runs a browser panel through its life: without a window, with a window but no browser, and with
 * a control embedded. The fixture makes a hidden form and creates the panel on it, and the
 * embedding tests then find the site again by its window. An app: link comes back to the panel as
 * a posted WM_APP message, so messages must be pumped before the recorded commands are read.
 */
#include "vyclass.h"
#include "support/formtest.h"
#include "com/comtest.h"
#include "com/fakebrowser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A browser panel that records the app: commands its window receives.
class RecordingBrowser : public CVyWebBrowser {
public:
    // Notes the link's number from wParam, then still hands the message to the base class, so
    // recording changes nothing in how the panel behaves.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_APP) m_commands.push_back(wParam);
        return CVyWebBrowser::WndProc(msg, wParam, lParam);
    }

    std::vector<WPARAM> m_commands;
};

class BrowserPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        FORM_CREATE fc = vytest::HiddenDesc<FORM_CREATE>(m_owner, WS_OVERLAPPEDWINDOW, 500, 400);
        ASSERT_NE(nullptr, m_form.Create(&fc));
        ASSERT_NE(nullptr, m_browser.Create(m_form, 0, 0, 300, 200, static_cast<HBRUSH>(nullptr), 0));
    }

    void TearDown() override
    {
        // The browser leaves its window while that window still exists. TearDown also runs after a
        // failed SetUp, hence the check of the form's handle.
        m_browser.UnEmbedBrowser(nullptr);
        if (m_form.m_hWnd) ::DestroyWindow(m_form.m_hWnd);
    }

    // Declared first so that it is destroyed last, after the windows and the panel.
    comtest::Apartment m_apartment;
    vytest::HiddenParent m_owner;
    CVyForm m_form;
    RecordingBrowser m_browser;
};

}

TEST(BrowserPanelNoWindow, DisplayAndWaitNeedAWindow)
{
    CVyWebBrowser browser;
    EXPECT_FALSE(browser.DisplayHTMLPage(L"about:blank"));
    EXPECT_EQ(-2, browser.WaitOnReadyComplete(0));
    EXPECT_FALSE(browser.EmbedBrowser(nullptr));
    EXPECT_FALSE(browser.TrustAppLinksFrom(L"https://example.invalid/"));
}

TEST_F(BrowserPanel, WindowWithoutBrowserShowsNothing)
{
    EXPECT_FALSE(m_browser.DisplayHTMLPage(L"about:blank"));
    EXPECT_EQ(-2, m_browser.WaitOnReadyComplete(0));
}

TEST_F(BrowserPanel, EmbedsTheSystemControlInItsOwnWindow)
{
    ASSERT_TRUE(m_browser.EmbedBrowser(nullptr));
    BROWSER_SITE* pSite = BROWSER_SITE::FromWindow(m_browser.m_hWnd);
    ASSERT_NE(nullptr, pSite);
    EXPECT_EQ(m_browser.m_hWnd, pSite->hWnd);
    EXPECT_TRUE(m_browser.DisplayHTMLPage(L"about:blank"));
    LONG rc = m_browser.WaitOnReadyComplete(1);
    // Loading may or may not end within the wait, so both results pass; -2, the result without a
    // browser, does not.
    EXPECT_TRUE(rc == 0 || rc == -1) << rc;
    m_browser.UnEmbedBrowser(nullptr);
    EXPECT_EQ(nullptr, BROWSER_SITE::FromWindow(m_browser.m_hWnd));
    EXPECT_FALSE(m_browser.DisplayHTMLPage(L"about:blank"));
}

TEST_F(BrowserPanel, EmbedsInAnotherWindowWhenGivenOne)
{
    vytest::HiddenParent other;
    ASSERT_TRUE(m_browser.EmbedBrowser(other));
    EXPECT_NE(nullptr, BROWSER_SITE::FromWindow(other));
    EXPECT_EQ(nullptr, BROWSER_SITE::FromWindow(m_browser.m_hWnd));
    m_browser.UnEmbedBrowser(other);
    EXPECT_EQ(nullptr, BROWSER_SITE::FromWindow(other));
}

TEST_F(BrowserPanel, AppLinkOfItsPageReachesItsWindowObject)
{
    FakeBrowser control;
    control.m_location = L"file:///V:/bin/about.html";
    ASSERT_EQ(0, BROWSER_SITE::EmbedObject(m_browser.m_hWnd, static_cast<IWebBrowser2*>(&control)));
    std::wstring translated;
    EXPECT_EQ(S_OK, control.ClickLink(L"app:42", translated));
    // The same control now shows a page from the web: 43 is refused until its prefix is trusted,
    // so only 42 and 44 arrive.
    control.m_location = L"https://example.invalid/";
    EXPECT_EQ(S_FALSE, control.ClickLink(L"app:43", translated));
    EXPECT_TRUE(m_browser.TrustAppLinksFrom(L"https://example.invalid/"));
    EXPECT_EQ(S_OK, control.ClickLink(L"app:44", translated));
    vytest::Pump();
    EXPECT_EQ((std::vector<WPARAM>{42, 44}), m_browser.m_commands);
}
