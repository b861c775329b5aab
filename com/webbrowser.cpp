/*
 * Forwards the panel's browser calls to BROWSER_SITE, handing it a window handle each time;
 * embedding and unembedding accept another window, while navigation, waiting and link trust use
 * the object's own m_hWnd.
 */
#include "webbrowser.h"

CVyWebBrowser::CVyWebBrowser()
{
    ::OleInitialize(nullptr);
}

CVyWebBrowser::~CVyWebBrowser()
{
}

BOOL CVyWebBrowser::EmbedBrowser(HWND hWnd)
{
    // Embed reports success as 0, which the comparison turns into TRUE.
    return BROWSER_SITE::Embed(HostOf(hWnd)) == 0;
}

void CVyWebBrowser::UnEmbedBrowser(HWND hWnd)
{
    BROWSER_SITE::UnEmbed(HostOf(hWnd));
}

BOOL CVyWebBrowser::DisplayHTMLPage(const wchar_t* url)
{
    return m_hWnd ? BROWSER_SITE::Navigate(m_hWnd, url) : FALSE;
}

LONG CVyWebBrowser::WaitOnReadyComplete(DWORD timeoutMs)
{
    return BROWSER_SITE::WaitReady(m_hWnd, timeoutMs);
}

BOOL CVyWebBrowser::TrustAppLinksFrom(const wchar_t* pszUrlPrefix)
{
    return BROWSER_SITE::TrustAppLinksFrom(m_hWnd, pszUrlPrefix);
}

HWND CVyWebBrowser::HostOf(HWND hWnd) const
{
    return hWnd ? hWnd : m_hWnd;
}
