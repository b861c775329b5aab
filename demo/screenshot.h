// Saving what a window shows on the screen as a 24-bit BMP file.
#ifndef VYCLASS_DEMO_SCREENSHOT_H
#define VYCLASS_DEMO_SCREENSHOT_H

#include <windows.h>

// The screen under the window's outer rectangle, pop-ups above it included.
bool SaveWindowBitmap(HWND hWnd, const wchar_t* pszFile);

#endif
