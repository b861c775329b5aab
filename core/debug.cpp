/*
 * Trace hooks with empty bodies: arguments are accepted and dropped unread.
 */
#include "debug.h"

void debug_init()
{
}

void debug_printf(const wchar_t*, ...)
{
}

void debug_printfA(const char*, ...)
{
}

void vc_dbprintf(const char*, ...)
{
}
