// A panel that hosts the system's web browser control in place, shows pages by URL and waits for them.
#ifndef VYCLASS_COM_WEBBROWSER_H
#define VYCLASS_COM_WEBBROWSER_H

#include "../core/vydefs.h"
#include "../controls/panel.h"
#include "browsersite.h"

// The browser belongs to the window it is embedded in (its site record is that window's user data),
// not to the object: unembed before the window is destroyed. The window receives WM_CONTEXTMENU for
// a right click in the page and WM_APP (wParam NUMBER, lParam 0) for an app:NUMBER link of one of the
// host's own pages (see BROWSER_SITE for which pages count and TrustAppLinksFrom to widen that).
class VYCLASS_API CVyWebBrowser : public CVyPanel {
public:
    CVyWebBrowser();                    // initialises OLE for the calling thread
    virtual ~CVyWebBrowser();

    BOOL EmbedBrowser(HWND hWnd);       // in hWnd, or in the object's own window when null
    void UnEmbedBrowser(HWND hWnd);     // from hWnd, or from the object's own window when null
    BOOL DisplayHTMLPage(const wchar_t* url);  // shows url in the embedded browser; FALSE without one

    // 0 once the page is complete; -1 when timeoutMs (0: no limit) ran out, -2 without a browser or
    // when the window was destroyed, -3 when the thread's quit message came (posted again for the
    // host's loop). The thread's messages are dispatched meanwhile.
    LONG WaitOnReadyComplete(DWORD timeoutMs);

    // Also honour app: links of pages of this prefix's origin under its path (null ends it); FALSE
    // without a browser or for a prefix that names no origin.
    BOOL TrustAppLinksFrom(const wchar_t* pszUrlPrefix);

private:
    HWND HostOf(HWND hWnd) const;
};

#endif
