// Common definitions every library header starts from.
#ifndef VYCLASS_CORE_VYDEFS_H
#define VYCLASS_CORE_VYDEFS_H

#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#ifndef WINVER
#define WINVER _WIN32_WINNT
#endif
#ifndef _WIN32_IE
#define _WIN32_IE 0x0800
#endif

#include <windows.h>

#ifdef VYCLASS_BUILD
#define VYCLASS_API __declspec(dllexport)
#else
#define VYCLASS_API __declspec(dllimport)
#endif

#define VYCLASS_CAPI extern "C" VYCLASS_API

#endif
