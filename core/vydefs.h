// Common definitions every library header starts from.
#ifndef VYCLASS_CORE_VYDEFS_H
#define VYCLASS_CORE_VYDEFS_H

// The host chooses the Windows version it targets (the toolchain's default when it names none); the
// library's classes embed structures whose layout needs Windows 7's declarations at least. The common
// controls level has no default in windows.h and an old one in commctrl.h: unset, it is the newest.
#ifndef _WIN32_IE
#define _WIN32_IE 0x0A00  // common controls level the headers ask for when the host names none
#endif

#include <windows.h>

#if !defined(_WIN32_WINNT) || _WIN32_WINNT < 0x0601
#error "vyclass needs _WIN32_WINNT 0x0601 (Windows 7) or later: define it before including windows.h"
#endif
#if !defined(_WIN32_IE) || _WIN32_IE < 0x0600
#error "vyclass needs _WIN32_IE 0x0600 or later: define it before including windows.h or commctrl.h"
#endif

#ifdef VYCLASS_BUILD
#define VYCLASS_API __declspec(dllexport)    // exported from the library's own build
#else
#define VYCLASS_API __declspec(dllimport)    // imported from vyclass.dll by a host
#endif

#define VYCLASS_CAPI extern "C" VYCLASS_API  // an exported function with C linkage (undecorated name)

#endif
