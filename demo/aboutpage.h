// The demo's About window: a page in the embedded browser whose app: links run demo commands, or the
// same text in plain controls where the platform cannot show the page.
#ifndef VYCLASS_DEMO_ABOUTPAGE_H
#define VYCLASS_DEMO_ABOUTPAGE_H

#include "vyclass.h"

// The browser panel: app:NUMBER links (and the fallback's buttons) send command NUMBER to the owner.
class CDemoAboutPage : public CVyWebBrowser {
public:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Shows the page in the browser; false (and the browser gone again) when it cannot be rendered.
    bool ShowPage();
    void ShowFallback(HFONT hFont);

    HWND m_hCommandTarget = nullptr;
};

// A small top-level window around the page, owned by the main form.
class CDemoAbout : public CVyForm {
public:
    HWND Open(HWND hOwner);
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CDemoAboutPage m_page;
    bool m_bRendered = false;   // the browser shows the page; otherwise the plain-text fallback
};

#endif
