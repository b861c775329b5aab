// Texts of the current date and time, read afresh from the UTC clock (never the local time).
#ifndef VYCLASS_SYSTEM_VYTIME_H
#define VYCLASS_SYSTEM_VYTIME_H

#include "../core/vydefs.h"
#include "../core/vystring.h"

// Every operation reads GetSystemTime, unless it is handed a clock reading to format instead.
class VYCLASS_API CVyTime {
public:
    // Wide characters a period buffer holds: the longest period text of a four-digit year (10)
    // and its terminator
    static const int PERIOD_CHARS = 11;

    // Sortable key "yyyyMMddhhmmssmmm" (17 digits for four-digit years)
    CVyString GetSystemTimeKey(const SYSTEMTIME* pAt = nullptr);
    // "yyyyMMdd"
    CVyString GetSystemDateCompact(const SYSTEMTIME* pAt = nullptr);
    // "M/d/yyyy", no leading zeros
    CVyString GetSysDateInUsFormat(const SYSTEMTIME* pAt = nullptr);
    // The user locale's short date and time without seconds, joined by a blank
    CVyString GetSystemTimeLocalFmt(const SYSTEMTIME* pAt = nullptr);

    // First and last day of a period into the caller's buffers of PERIOD_CHARS each; the last
    // day of a month is always written as 31. iso: "yyyy-MM-dd", else "M/d/yyyy". A text longer
    // than the buffer (a five-digit year) is written as an empty string.
    // the current month: its 1st and its 31st
    void GetThisMonthPeriod(wchar_t* pszStart, wchar_t* pszEnd, BOOL bIso, const SYSTEMTIME* pAt = nullptr);
    // the month before: its 1st and its 31st
    void GetLastMonthPeriod(wchar_t* pszStart, wchar_t* pszEnd, BOOL bIso, const SYSTEMTIME* pAt = nullptr);
    // the current year: January 1st and December 31st
    void GetThisYearPeriod(wchar_t* pszStart, wchar_t* pszEnd, BOOL bIso, const SYSTEMTIME* pAt = nullptr);
    // the year before: January 1st and December 31st
    void GetLastYearPeriod(wchar_t* pszStart, wchar_t* pszEnd, BOOL bIso, const SYSTEMTIME* pAt = nullptr);
};

#endif
