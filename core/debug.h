// Trace hooks. This build writes nothing; they return at once.
#ifndef VYCLASS_CORE_DEBUG_H
#define VYCLASS_CORE_DEBUG_H

#include "vydefs.h"

VYCLASS_CAPI void debug_init();
VYCLASS_CAPI void debug_printf(const wchar_t* pszFormat, ...);
VYCLASS_CAPI void debug_printfA(const char* pszFormat, ...);
VYCLASS_CAPI void vc_dbprintf(const char* pszFormat, ...);

#endif
