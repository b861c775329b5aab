// Helpers the control wrappers share inside the library: measuring in the parent's font, filling
// a positional descriptor, language texts, and icons a control loaded itself.
#ifndef VYCLASS_CONTROLS_CTLHELP_H
#define VYCLASS_CONTROLS_CTLHELP_H

#include "../../core/vydefs.h"
#include "../../core/vystring.h"
#include "../../window/wnd.h"

namespace vyctl {

// Text and font sizes in the parent's font, the one a control sized from it will show.
struct ParentMetrics {
    int cxText;
    int cyText;
    int cyFont;
    int cyLine;
};

ParentMetrics MeasureInParent(HWND hParent, const wchar_t* text);

// The size of a text in the window's own font, on a context of the window released at once.
SIZE MeasureInWindow(HWND hWnd, const wchar_t* text);

// The height DrawTextW gives the text at width cx in the window's own font (format: its DT_* bits
// besides DT_CALCRECT); never less than one font height, so an empty text keeps one line.
int MeasureHeightAtWidth(HWND hWnd, const wchar_t* text, int cx, UINT format);

// A control's descriptor with its system class and the library class that superclasses it set;
// null when there is no descriptor.
WND_CREATE* Superclass(void* desc, const wchar_t* pszSystemClass, const wchar_t* pszLibraryClass);

// What every positional form fills in; the rest keeps the fresh descriptor's defaults.
void Place(WND_CREATE& desc, HWND hParent, int x, int y, const wchar_t* text);
// The forms that size the control too: no text, the size, and style bits added to the defaults.
void Place(WND_CREATE& desc, HWND hParent, int x, int y, int cx, int cy, DWORD dwStyle);

// Repaints the parent's area under the control, and the control over it: a control drawn without a
// background of its own would otherwise show its former text beneath the new one.
void RepaintUnder(HWND hWnd);

// A figure meant for 96 DPI at hRef's DPI (the screen's without a window): the library's own sizes.
int Scaled(HWND hRef, int nPixels96);

// A descriptor figure left at its default follows hRef's DPI; any other value is the host's.
int ScaledDefault(HWND hRef, int nValue, int nDefault96);

// An icon a control loaded itself is kept with its window, so that it is destroyed when replaced
// or when the window goes; an image a host set or took over stays the host's. setMsg/getMsg are
// the control's image messages (BM_SETIMAGE/BM_GETIMAGE, STM_SETIMAGE/STM_GETIMAGE).
void ShowOwnIcon(HWND hWnd, HICON hIcon, UINT setMsg);
void ReleaseOwnIcon(HWND hWnd, UINT getMsg);

}

#endif
