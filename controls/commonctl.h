// The small common controls: status bar, tab control, header, progress bar, trackbar and month
// calendar.
#ifndef VYCLASS_CONTROLS_COMMONCTL_H
#define VYCLASS_CONTROLS_COMMONCTL_H

#include "../core/vydefs.h"
#include <commctrl.h>
#include "wincontrol.h"

// Descriptors of the small common controls: the plain window descriptor with its defaults.
struct VYCLASS_API STATUSBAR_CREATE : public WND_CREATE {
    STATUSBAR_CREATE();
    void Clear();                                            // back to the defaults of the constructor
};
struct VYCLASS_API TABCTRL_CREATE : public WND_CREATE {      // Descriptor of a tab control.
    TABCTRL_CREATE();
    void Clear();                                            // back to the defaults of the constructor
};
struct VYCLASS_API TRACKBAR_CREATE : public WND_CREATE {     // Descriptor of a trackbar.
    TRACKBAR_CREATE();
    void Clear();                                            // back to the defaults of the constructor
};
struct VYCLASS_API PROGRESSBAR_CREATE : public WND_CREATE {  // Descriptor of a progress bar.
    PROGRESSBAR_CREATE();
    void Clear();                                       // back to the defaults of the constructor
};
struct VYCLASS_API HEADER_CREATE : public WND_CREATE {  // Descriptor of a header control.
    HEADER_CREATE();
    void Clear();  // back to the defaults of the constructor
};

// A status bar; a failed creation tells the user.
class VYCLASS_API CVyStatusbar : public CVyWinControl {
public:
    CVyStatusbar();
    virtual ~CVyStatusbar();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a STATUSBAR_CREATE; the status bar, null on failure (reported)
    // WM_SIZE through OnSize; its own WM_NOTIFY dropped; the rest to CVyWinControl
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Message handlers
    LRESULT OnSize(UINT wParam, LPARAM lParam);
};

// A tab control; the host adds its tabs with the control's own messages.
class VYCLASS_API CVyTabCtrl : public CVyWinControl {
public:
    CVyTabCtrl();
    virtual ~CVyTabCtrl();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a TABCTRL_CREATE; the tab control, null on failure
    // its own WM_NOTIFY dropped; the rest to CVyWinControl
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
};

// A header control; the host adds its items with the control's own messages.
class VYCLASS_API CVyHeader : public CVyWinControl {
public:
    CVyHeader();
    virtual ~CVyHeader();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a HEADER_CREATE; the header, null on failure
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);  // the base's routing
};

// A progress bar as high as the parent's font unless sized.
class VYCLASS_API CVyProgressbar : public CVyWinControl {
public:
    CVyProgressbar();
    virtual ~CVyProgressbar();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a PROGRESSBAR_CREATE; the bar, null on failure
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);  // the base's routing

    // Positional creation: parent, x, y, width, height (0: the parent's font height), style bits
    HWND Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle);

    // Range (16 bits each end) and position
    void SetRange(int nMin, int nMax);      // the range, nMin to nMax
    void SetPos(int nPos);                  // the position within the range
    COLORREF SetBarColor(COLORREF color);   // the former colour
};

// A trackbar as high as the parent's font unless sized, on which a click moves the thumb straight
// to the clicked place. Its range is taken to start at 0.
class VYCLASS_API CVyTrackbar : public CVyWinControl {
public:
    CVyTrackbar();
    virtual ~CVyTrackbar();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);  // a TRACKBAR_CREATE; the trackbar, null on failure
    // a click moves the thumb there; the rest to CVyWinControl
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Positional creation: parent, x, y, width, height (0: the parent's font height), style bits
    HWND Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle);

    // Range and position; the flags ask for a redraw
    void SetRangeMin(int nMin, int bRedraw);  // the lower end of the range
    void SetRangeMax(int nMax, int bRedraw);  // the upper end of the range, also kept in m_nRangeMax
    void SetRange(int nMin, int nMax, int bRedraw);     // and the position back to 0
    void SetPos(int nPos, int bRedraw);                 // the thumb's position
    UINT GetPos();                                      // the thumb's position
    void SetThumbLength(UINT uLength);                  // the thumb's length in pixels

    // Message handlers; the host calls OnHScroll from its parent's WM_HSCROLL, so that a dragged
    // thumb follows the cursor
    LRESULT OnLButtonDown(UINT wParam, LPARAM lParam);  // moves the thumb to the clicked place, then the
                                                        // default handling
    // a dragged thumb follows the cursor; 0 for another sender or a key
    LRESULT OnHScroll(UINT wParam, LPARAM lParam);

    int m_nRangeMax;    // as last set by SetRangeMax; the control's own 100 until then
};

// A month calendar, created by the host through CVyWnd::Create with a descriptor it fills itself.
class VYCLASS_API CVyMonthCal : public CVyWnd {
public:
    CVyMonthCal();
    virtual ~CVyMonthCal();
};

#endif
