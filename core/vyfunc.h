// Free helpers: message boxes, byte order, opening a web or mail address.
#ifndef VYCLASS_CORE_VYFUNC_H
#define VYCLASS_CORE_VYFUNC_H

#include "vydefs.h"

// Formats with wvsprintf rules into 1024 units and shows an owner-less MB_OK box.
VYCLASS_CAPI int vy_msgbox(const wchar_t* pszFormat, ...);  // UTF-16 format; the box's result (IDOK)
VYCLASS_CAPI int vy_msgboxA(const char* pszFormat, ...);  // ANSI format; the box's result (IDOK)

// Reverses nLength bytes at pData in place.
VYCLASS_CAPI void vy_ChangeEndian(unsigned char* pData, int nLength);

// Opens an http, https or mailto address through the shell (result above 32 on success); anything
// else is refused with SE_ERR_ACCESSDENIED and nothing is started.
VYCLASS_CAPI HINSTANCE vy_OpenWebPage(const wchar_t* pszAddress);

#endif
