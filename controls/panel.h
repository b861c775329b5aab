// Panels: a plain child window on a background brush of its own, and a page switcher of panels.
#ifndef VYCLASS_CONTROLS_PANEL_H
#define VYCLASS_CONTROLS_PANEL_H

#include "../core/vydefs.h"
#include "wincontrol.h"

// Descriptor of a panel: the plain window descriptor; its hbrBackground chooses the panel's class.
struct VYCLASS_API PANEL_CREATE : public WND_CREATE {
    PANEL_CREATE();
    void Clear();  // back to the defaults of the constructor
};

// A child window that groups others on its background brush. A class has one brush, so each
// brush gets a class of its own ("vy_wc_panel_<brush>"); without a brush the class is "vy_wc_panel".
class VYCLASS_API CVyPanel : public CVyWinControl {
public:
    CVyPanel();
    virtual ~CVyPanel();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a PANEL_CREATE; the panel, null on failure
    // passes Tab moves and the focus on to its controls; the rest to CVyWinControl
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Positional creation: parent, x, y, width, height, then a brush (the class keeps it) or a
    // colour (a new solid brush, kept by the class), and extra style bits
    HWND Create(HWND hParent, int x, int y, int cx, int cy, HBRUSH hBrush, DWORD dwStyle);
        // the panel on hBrush; null on failure
    // the panel on a solid brush of dwColor; null on failure
    HWND Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwColor, DWORD dwStyle);

    // A hidden panel of size 0 by 0. Under NO_STRICT a window handle is a void*, which would call the
    // descriptor form above: there only CreateHidden is declared.
#ifdef STRICT
    HWND Create(HWND hParent);        // the hidden panel; null on failure
#endif
    HWND CreateHidden(HWND hParent);  // the hidden panel; null on failure
};

// A panel holding full-size child panels, one of them shown at a time.
class VYCLASS_API CVyMultiPanel : public CVyPanel {
public:
    CVyMultiPanel();
    virtual ~CVyMultiPanel();

    void Init();                            // forgets the page shown
    HWND AddPanel(CVyPanel* pPanel);        // the new page's window, null when it cannot be made
    void SelectPanel(CVyPanel* pPanel);     // null changes nothing

    CVyPanel* m_pCurPanel;                  // the panel shown, or null
};

#endif
