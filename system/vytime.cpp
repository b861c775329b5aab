/*
 * Turns a clock reading into date and time texts, and into the first and last day of a month or
 * year. Every public method starts from ClockReading, which gives the caller's time or else the
 * current UTC time. The texts are returned as strings, while the periods go through WriteMonth or
 * WriteYear into the caller's buffers. Nothing is kept between calls.
 */
#include "vytime.h"

#include <stdarg.h>
#include <stdio.h>
#include <wchar.h>

namespace {

const int kTextChars = 64;  // room for every text, the locale's date and time included

SYSTEMTIME ClockReading(const SYSTEMTIME* pAt)
{
    SYSTEMTIME st;
    if (pAt != nullptr)
        st = *pAt;
    else
        ::GetSystemTime(&st);
    return st;
}

// A bounded format: the last slot stays the terminator whatever the numbers are.
void FormatInto(wchar_t* pszOut, int nChars, const wchar_t* pszFormat, va_list args)
{
    // _vsnwprintf adds no terminator when the text fills its limit: of 64 slots it may write 63,
    // and the last keeps this zero.
    pszOut[nChars - 1] = 0;
    _vsnwprintf(pszOut, nChars - 1, pszFormat, args);
}

CVyString Format(const wchar_t* pszFormat, ...)
{
    wchar_t szText[kTextChars];
    va_list args;
    va_start(args, pszFormat);
    FormatInto(szText, kTextChars, pszFormat, args);
    va_end(args);
    return CVyString(szText);
}

// Formatted in full first: a text that does not fit the period buffer is not cut to a wrong date.
void WritePeriodDay(wchar_t* pszOut, const wchar_t* pszFormat, ...)
{
    // A null buffer is skipped, so a caller can ask for the start or the end alone.
    if (pszOut == nullptr)
        return;
    wchar_t szText[kTextChars];
    va_list args;
    va_start(args, pszFormat);
    FormatInto(szText, kTextChars, pszFormat, args);
    va_end(args);
    size_t nLength = wcslen(szText);
    // The text must leave room for its terminator within PERIOD_CHARS, the least a caller's buffer
    // must hold; otherwise the result is empty.
    if (nLength >= static_cast<size_t>(CVyTime::PERIOD_CHARS))
        nLength = 0;
    wmemcpy(pszOut, szText, nLength);
    pszOut[nLength] = 0;
}

void WriteMonth(wchar_t* pszStart, wchar_t* pszEnd, BOOL bIso, int nYear, int nMonth)
{
    if (bIso) {
        WritePeriodDay(pszStart, L"%04d-%02d-01", nYear, nMonth);
        // The end is day 31 in every month: February 2024 gives 2024-02-31, an upper bound for
        // comparing texts rather than a calendar date.
        WritePeriodDay(pszEnd, L"%04d-%02d-31", nYear, nMonth);
    } else {
        WritePeriodDay(pszStart, L"%d/1/%d", nMonth, nYear);
        WritePeriodDay(pszEnd, L"%d/31/%d", nMonth, nYear);
    }
}

void WriteYear(wchar_t* pszStart, wchar_t* pszEnd, BOOL bIso, int nYear)
{
    WritePeriodDay(pszStart, bIso ? L"%04d-01-01" : L"1/1/%d", nYear);
    WritePeriodDay(pszEnd, bIso ? L"%04d-12-31" : L"12/31/%d", nYear);
}

}

CVyString CVyTime::GetSystemTimeKey(const SYSTEMTIME* pAt)
{
    SYSTEMTIME st = ClockReading(pAt);
    // Fixed widths make keys with four-digit years sort by time: 5 March 2024, 07:08:09.012 gives
    // 20240305070809012.
    return Format(L"%d%02d%02d%02d%02d%02d%03d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                  st.wSecond, st.wMilliseconds);
}

CVyString CVyTime::GetSystemDateCompact(const SYSTEMTIME* pAt)
{
    SYSTEMTIME st = ClockReading(pAt);
    return Format(L"%d%02d%02d", st.wYear, st.wMonth, st.wDay);
}

CVyString CVyTime::GetSysDateInUsFormat(const SYSTEMTIME* pAt)
{
    SYSTEMTIME st = ClockReading(pAt);
    return Format(L"%d/%d/%d", st.wMonth, st.wDay, st.wYear);
}

CVyString CVyTime::GetSystemTimeLocalFmt(const SYSTEMTIME* pAt)
{
    // The locale decides the layout only; the reading is not converted to local time.
    SYSTEMTIME st = ClockReading(pAt);
    wchar_t szDate[kTextChars] = {0};
    wchar_t szTime[kTextChars] = {0};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | DATE_SHORTDATE, &st, nullptr, szDate, kTextChars);
    ::GetTimeFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | TIME_NOSECONDS, &st, nullptr, szTime, kTextChars);
    return CVyString(szDate) + L" " + szTime;
}

void CVyTime::GetThisMonthPeriod(wchar_t* pszStart, wchar_t* pszEnd, BOOL bIso, const SYSTEMTIME* pAt)
{
    SYSTEMTIME st = ClockReading(pAt);
    WriteMonth(pszStart, pszEnd, bIso, st.wYear, st.wMonth);
}

void CVyTime::GetLastMonthPeriod(wchar_t* pszStart, wchar_t* pszEnd, BOOL bIso, const SYSTEMTIME* pAt)
{
    SYSTEMTIME st = ClockReading(pAt);
    // January goes back to December of the year before: 2024-01 gives 2023-12.
    if (st.wMonth <= 1)
        WriteMonth(pszStart, pszEnd, bIso, st.wYear - 1, 12);
    else
        WriteMonth(pszStart, pszEnd, bIso, st.wYear, st.wMonth - 1);
}

void CVyTime::GetThisYearPeriod(wchar_t* pszStart, wchar_t* pszEnd, BOOL bIso, const SYSTEMTIME* pAt)
{
    WriteYear(pszStart, pszEnd, bIso, ClockReading(pAt).wYear);
}

void CVyTime::GetLastYearPeriod(wchar_t* pszStart, wchar_t* pszEnd, BOOL bIso, const SYSTEMTIME* pAt)
{
    WriteYear(pszStart, pszEnd, bIso, ClockReading(pAt).wYear - 1);
}
