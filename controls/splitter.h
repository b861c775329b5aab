// Splitter: a thin bar between two panes that moves their shared edge when dragged.
#ifndef VYCLASS_CONTROLS_SPLITTER_H
#define VYCLASS_CONTROLS_SPLITTER_H

#include "../core/vydefs.h"
#include "wincontrol.h"

// Descriptor of a splitter: the window descriptor (on a button-face background), then its panes.
// The panes are the host's objects and must outlive the splitter.
struct VYCLASS_API SPLITTER_CREATE : public WND_CREATE {
    SPLITTER_CREATE();
    void Clear();           // back to the defaults of the constructor

    CVyWnd* pPane1;         // left of a vertical bar, above a horizontal one
    CVyWnd* pPane1b;        // optional: below pPane1, a vertical bar then spans both
    CVyWnd* pCenter1b;      // optional: kept centred in pPane1b
    CVyWnd* pPane2;         // right of or below the bar
    CVyWnd* pCenter2;       // optional: kept centred in pPane2 (horizontal bar)
    BOOL bHorizontal;       // non-zero: a bar between a top and a bottom pane
    BOOL bDragging;         // the drag state; 0 in a descriptor
    int nThickness;         // the bar's width (vertical) or height less 1 (horizontal); 3
    int nMinPane1;          // smallest width or height of each pane; 12 each
    int nMinPane2;          // smallest width or height of the second pane; 12
};

// A bar of the library's own class placed next to its panes. Dragging it moves the panes' shared
// edge; neither pane becomes smaller than its minimum, a drag beyond holds it at exactly the minimum.
class VYCLASS_API CVySplitter : public CVyWinControl {
public:
    CVySplitter();
    virtual ~CVySplitter();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);        // null unless both panes have windows
    // the drag: cursor, capture, moves of the panes' edge; the rest to CVyWinControl
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Message handlers
    LRESULT OnSetCursor(UINT wParam, LPARAM lParam);       // the sizing cursor across the bar
    LRESULT OnLButtonDown(UINT wParam, LPARAM lParam);     // starts a drag: takes the capture
    // during a drag moves the bar and the panes' edge, keeping both minimums
    LRESULT OnMouseMove(UINT wParam, LPARAM lParam);
    LRESULT OnLButtonUp(UINT wParam, LPARAM lParam);       // ends a drag and releases the capture
    LRESULT OnCaptureChanged(UINT wParam, LPARAM lParam);  // a lost capture ends the drag

    SPLITTER_CREATE m_Desc;     // as given to Create; bDragging is the drag state
    int m_nGrab;                // from the bar's leading edge to where it was grabbed
    CVyWnd* m_pPane1c;          // the host's: a further first-side window whose right edge
                                // follows a vertical bar when pPane1b is given; null for none
};

#endif
