// Trace hooks. This build writes nothing; they return at once.
#ifndef VYCLASS_CORE_DEBUG_H
#define VYCLASS_CORE_DEBUG_H

#include "vydefs.h"

VYCLASS_CAPI void debug_init();  // trace start-up hook; does nothing in this build
VYCLASS_CAPI void debug_printf(const wchar_t* pszFormat, ...);  // UTF-16 trace line; ignored in this build
VYCLASS_CAPI void debug_printfA(const char* pszFormat, ...);  // ANSI trace line; ignored in this build
// ANSI trace line (older name); ignored in this build
VYCLASS_CAPI void vc_dbprintf(const char* pszFormat, ...);

#endif
