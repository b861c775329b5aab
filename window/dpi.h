// Dots per inch of a window, and a host's pixel figures scaled to them.
#ifndef VYCLASS_WINDOW_DPI_H
#define VYCLASS_WINDOW_DPI_H

#include "../core/vydefs.h"

// The DPI hWnd is shown at (GetDpiForWindow where the system has it); the screen's for a null or
// unknown window, or on a system without per-window DPI. Never 0: 96 when nothing can be read.
VYCLASS_CAPI UINT vy_GetWindowDpi(HWND hWnd);

// nPixels96, a size meant for 96 DPI, for hWnd's DPI (rounded to nearest; sign kept).
VYCLASS_CAPI int vy_ScaleForWindow(HWND hWnd, int nPixels96);

#endif
