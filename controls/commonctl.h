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
    void Clear();
};
struct VYCLASS_API TABCTRL_CREATE : public WND_CREATE {
    TABCTRL_CREATE();
    void Clear();
};
struct VYCLASS_API TRACKBAR_CREATE : public WND_CREATE {
    TRACKBAR_CREATE();
    void Clear();
};
struct VYCLASS_API PROGRESSBAR_CREATE : public WND_CREATE {
    PROGRESSBAR_CREATE();
    void Clear();
};
struct VYCLASS_API HEADER_CREATE : public WND_CREATE {
    HEADER_CREATE();
    void Clear();
};

// A status bar; a failed creation tells the user.
class VYCLASS_API CVyStatusbar : public CVyWinControl {
public:
    CVyStatusbar();
    virtual ~CVyStatusbar();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);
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
    virtual HWND Create(void* desc);
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
};

// A header control; the host adds its items with the control's own messages.
class VYCLASS_API CVyHeader : public CVyWinControl {
public:
    CVyHeader();
    virtual ~CVyHeader();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
};

// A progress bar as high as the parent's font unless sized.
class VYCLASS_API CVyProgressbar : public CVyWinControl {
public:
    CVyProgressbar();
    virtual ~CVyProgressbar();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Positional creation: parent, x, y, width, height (0: the parent's font height), style bits
    HWND Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle);

    // Range (16 bits each end) and position
    void SetRange(int nMin, int nMax);
    void SetPos(int nPos);
    COLORREF SetBarColor(COLORREF color);   // the former colour
};

// A trackbar as high as the parent's font unless sized, on which a click moves the thumb straight
// to the clicked place. Its range is taken to start at 0.
class VYCLASS_API CVyTrackbar : public CVyWinControl {
public:
    CVyTrackbar();
    virtual ~CVyTrackbar();

    // Overridable, in slot order.
    virtual HWND Create(void* desc);
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Positional creation: parent, x, y, width, height (0: the parent's font height), style bits
    HWND Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle);

    // Range and position; the flags ask for a redraw
    void SetRangeMin(int nMin, int bRedraw);
    void SetRangeMax(int nMax, int bRedraw);
    void SetRange(int nMin, int nMax, int bRedraw);     // and the position back to 0
    void SetPos(int nPos, int bRedraw);
    UINT GetPos();
    void SetThumbLength(UINT uLength);

    // Message handlers; the host calls OnHScroll from its parent's WM_HSCROLL, so that a dragged
    // thumb follows the cursor
    LRESULT OnLButtonDown(UINT wParam, LPARAM lParam);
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
