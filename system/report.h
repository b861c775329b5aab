// Error reports: every failure the library tells the user about goes through vy_ReportError, which
// a host can take over with vy_SetErrorReporter (say, to log instead of showing a box).
#ifndef VYCLASS_SYSTEM_REPORT_H
#define VYCLASS_SYSTEM_REPORT_H

#include "../core/vydefs.h"

// One report, as the library's box would show it. The texts are valid during the call only.
struct VY_ERROR_REPORT {
    const wchar_t* pszText;     // in the current language
    const wchar_t* pszCaption;  // null: the system's default caption
    HWND hOwner;                // the window the report is about, or null
    DWORD dwError;              // GetLastError as the failing call left it
};

// A host's reporter; GetLastError holds dwError during the call and again after it.
typedef void (CALLBACK* VY_ERROR_REPORTER)(const VY_ERROR_REPORT* pReport, void* pContext);

// Every report goes to pfnReporter with pContext from now on; null restores the library's own box
// (MB_OK, owned by the report's window or else the thread's active window). Returns the former
// reporter, null for the library's own. For the user-interface thread: the setting is process-wide.
VYCLASS_CAPI VY_ERROR_REPORTER vy_SetErrorReporter(VY_ERROR_REPORTER pfnReporter, void* pContext);

// Reports a library failure: the format is translated (a translation whose conversions differ is
// not used), formatted with wvsprintf rules into 1024 units and passed to the reporter.
// GetLastError is the same afterwards as before the call.
VYCLASS_CAPI void vy_ReportError(const wchar_t* pszFormat, ...);

// A report about one window, with a caption (translated; null: the default caption), the text as it
// stands and the style of the library's box.
VYCLASS_CAPI void vy_ReportErrorTo(HWND hOwner, const wchar_t* pszCaption, UINT uType, const wchar_t* pszText);

#endif
