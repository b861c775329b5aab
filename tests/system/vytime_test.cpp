/*
 * Checks the texts CVyTime builds for time keys, dates, period bounds and the locale's short
 * format. Most tests hand the methods a fixed SYSTEMTIME, so the expected text does not depend on
 * the day of the run; the UTC clock test also calls them without a reading and compares the result
 * with clock readings taken around the calls. At builds the fixed readings, Text makes results
 * comparable, and PeriodFn lets one loop drive the four period methods. The last test checks the
 * zone of the run itself and is skipped unless an environment variable is set.
 */
#include "system/vytime.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace {

// Parts not given are zero, and wDayOfWeek stays 0 whatever the date. Nothing checks that the date
// exists.
SYSTEMTIME At(WORD wYear, WORD wMonth, WORD wDay, WORD wHour = 0, WORD wMinute = 0, WORD wSecond = 0,
              WORD wMs = 0)
{
    SYSTEMTIME st = {};
    st.wYear = wYear;
    st.wMonth = wMonth;
    st.wDay = wDay;
    st.wHour = wHour;
    st.wMinute = wMinute;
    st.wSecond = wSecond;
    st.wMilliseconds = wMs;
    return st;
}

// Returns a copy that ends at the first terminator and no longer depends on s, so a temporary
// CVyString may be passed in.
std::wstring Text(const CVyString& s)
{
    return std::wstring(s.GetBuffer());
}

// Parameters are the start buffer, the end buffer, the ISO flag and the reading. The four period
// methods share this signature, which is what lets a table or loop call them through one pointer.
typedef void (CVyTime::*PeriodFn)(wchar_t*, wchar_t*, BOOL, const SYSTEMTIME*);

}

TEST(CVyTime, ClockTextsOfAGivenReading)
{
    CVyTime time;
    SYSTEMTIME st = At(2026, 3, 5, 7, 8, 9, 12);
    // Every part has a fixed width: 2026, 03, 05, 07, 08, 09 and 012 join to 17 digits.
    EXPECT_EQ(L"20260305070809012", Text(time.GetSystemTimeKey(&st)));
    EXPECT_EQ(L"20260305", Text(time.GetSystemDateCompact(&st)));
    // The US form pads neither month nor day, unlike the compact form above.
    EXPECT_EQ(L"3/5/2026", Text(time.GetSysDateInUsFormat(&st)));
    st = At(1999, 12, 31, 23, 59, 59, 999);
    EXPECT_EQ(L"19991231235959999", Text(time.GetSystemTimeKey(&st)));
    EXPECT_EQ(L"12/31/1999", Text(time.GetSysDateInUsFormat(&st)));
}

TEST(CVyTime, PeriodTextsOfAGivenReading)
{
    // A month's end is day 31 whatever its length, so February 2026 ends at 2026-02-31 and the end
    // text need not be a real date. The month before January 2026 must step back to December 2025.
    struct Case {
        PeriodFn pfn;
        SYSTEMTIME at;
        BOOL bIso;
        const wchar_t* pszStart;
        const wchar_t* pszEnd;
    } cases[] = {
        {&CVyTime::GetThisMonthPeriod, At(2026, 2, 14), TRUE, L"2026-02-01", L"2026-02-31"},
        {&CVyTime::GetThisMonthPeriod, At(2026, 2, 14), FALSE, L"2/1/2026", L"2/31/2026"},
        {&CVyTime::GetLastMonthPeriod, At(2026, 1, 20), TRUE, L"2025-12-01", L"2025-12-31"},
        {&CVyTime::GetLastMonthPeriod, At(2026, 1, 20), FALSE, L"12/1/2025", L"12/31/2025"},
        {&CVyTime::GetLastMonthPeriod, At(2026, 11, 3), TRUE, L"2026-10-01", L"2026-10-31"},
        {&CVyTime::GetThisYearPeriod, At(2026, 6, 1), TRUE, L"2026-01-01", L"2026-12-31"},
        {&CVyTime::GetThisYearPeriod, At(2026, 6, 1), FALSE, L"1/1/2026", L"12/31/2026"},
        {&CVyTime::GetLastYearPeriod, At(2026, 6, 1), TRUE, L"2025-01-01", L"2025-12-31"},
        {&CVyTime::GetLastYearPeriod, At(2026, 6, 1), FALSE, L"1/1/2025", L"12/31/2025"},
        // a five-digit year: what does not fit the buffer is written empty, never cut
        {&CVyTime::GetThisMonthPeriod, At(30827, 12, 31), FALSE, L"12/1/30827", L""},
        {&CVyTime::GetThisYearPeriod, At(30827, 12, 31), TRUE, L"", L""},
    };
    CVyTime time;
    for (const Case& c : cases) {
        wchar_t szStart[CVyTime::PERIOD_CHARS];
        wchar_t szEnd[CVyTime::PERIOD_CHARS];
        // The filler tells a buffer written as empty from one left alone: a row expecting an empty
        // text passes only if the method wrote the terminator itself.
        wmemset(szStart, L'#', CVyTime::PERIOD_CHARS);
        wmemset(szEnd, L'#', CVyTime::PERIOD_CHARS);
        (time.*c.pfn)(szStart, szEnd, c.bIso, &c.at);
        EXPECT_EQ(std::wstring(c.pszStart), szStart);
        EXPECT_EQ(std::wstring(c.pszEnd), szEnd);
    }
}

// Hosts provide ten characters and the terminator; nothing is written after them.
TEST(CVyTime, PeriodsWriteNothingPastElevenCharacters)
{
    const int kHostChars = 11;
    // These characters lie directly behind the host's eleven and must still hold the filler after
    // the call.
    const int kGuardChars = 8;
    const PeriodFn fns[] = {&CVyTime::GetThisMonthPeriod, &CVyTime::GetLastMonthPeriod,
                            &CVyTime::GetThisYearPeriod, &CVyTime::GetLastYearPeriod};
    // The readings mix one- and two-digit months with four- and five-digit years. 12/31/2026 fills
    // the ten characters exactly, while 12/31/30827 needs eleven and cannot fit. From 10000 the
    // previous year has four digits again.
    const SYSTEMTIME readings[] = {At(2026, 12, 31), At(2026, 1, 1), At(1601, 1, 1), At(9999, 12, 31),
                                   At(10000, 11, 30), At(30827, 12, 31)};
    CVyTime time;
    for (PeriodFn pfn : fns)
        for (const SYSTEMTIME& at : readings)
            for (BOOL bIso : {TRUE, FALSE}) {
                wchar_t szStart[kHostChars + kGuardChars];
                wchar_t szEnd[kHostChars + kGuardChars];
                wmemset(szStart, L'#', kHostChars + kGuardChars);
                wmemset(szEnd, L'#', kHostChars + kGuardChars);
                (time.*pfn)(szStart, szEnd, bIso, &at);
                // Both strings are built with a length, so a zero written into the guard shows up
                // as a difference instead of ending the comparison early.
                EXPECT_EQ(std::wstring(kGuardChars, L'#'), std::wstring(szStart + kHostChars, kGuardChars))
                    << at.wYear << "-" << at.wMonth << " iso " << bIso;
                EXPECT_EQ(std::wstring(kGuardChars, L'#'), std::wstring(szEnd + kHostChars, kGuardChars))
                    << at.wYear << "-" << at.wMonth << " iso " << bIso;
                // wcsnlen returns the limit when it finds no terminator, so a smaller result
                // proves the text ends within the host's eleven characters.
                EXPECT_LT(wcsnlen(szStart, kHostChars), static_cast<size_t>(kHostChars));
                EXPECT_LT(wcsnlen(szEnd, kHostChars), static_cast<size_t>(kHostChars));
            }
}

TEST(CVyTime, PeriodsIntoNoBufferWriteNothing)
{
    CVyTime time;
    wchar_t szEnd[CVyTime::PERIOD_CHARS] = {0};
    SYSTEMTIME st = At(2026, 2, 14);
    // Each buffer is optional on its own: without a start buffer the end is still written.
    time.GetThisMonthPeriod(nullptr, szEnd, TRUE, &st);
    time.GetLastYearPeriod(nullptr, nullptr, TRUE, &st);
    EXPECT_EQ(std::wstring(L"2026-02-31"), szEnd);
}

TEST(CVyTime, LocalFormatIsTheLocalesShortDateAndTimeWithoutSeconds)
{
    CVyTime time;
    SYSTEMTIME st = At(2026, 3, 5, 7, 8, 9, 12);
    wchar_t szDate[64];
    wchar_t szTime[64];
    // The expected text is built from these buffers, so a failed call must stop the test.
    // LOCALE_NOUSEROVERRIDE keeps the user's own changes to the formats out of the expected text.
    ASSERT_GT(::GetDateFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | DATE_SHORTDATE, &st, nullptr, szDate, 64),
              0);
    ASSERT_GT(::GetTimeFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | TIME_NOSECONDS, &st, nullptr, szTime, 64),
              0);
    std::wstring text = Text(time.GetSystemTimeLocalFmt(&st));
    EXPECT_EQ(std::wstring(szDate) + L" " + szTime, text);
    // The reading has 9 seconds and no other part containing 09, so finding it would mean seconds.
    EXPECT_EQ(std::wstring::npos, text.find(L"09")) << "seconds shown";
}

TEST(CVyTime, CurrentTextsComeFromTheUtcClock)
{
    // Read between two clock readings, the text matches one of them whatever the midnight.
    CVyTime time;
    SYSTEMTIME before;
    SYSTEMTIME after;
    ::GetSystemTime(&before);
    std::wstring compact = Text(time.GetSystemDateCompact());
    std::wstring us = Text(time.GetSysDateInUsFormat());
    std::wstring key = Text(time.GetSystemTimeKey());
    ::GetSystemTime(&after);
    EXPECT_TRUE(compact == Text(time.GetSystemDateCompact(&before)) ||
                compact == Text(time.GetSystemDateCompact(&after)));
    EXPECT_TRUE(us == Text(time.GetSysDateInUsFormat(&before)) || us == Text(time.GetSysDateInUsFormat(&after)));
    // Fixed-width digits, largest unit first, make the order of the texts the order of the times,
    // so the key can be bounded from both sides.
    EXPECT_GE(key, Text(time.GetSystemTimeKey(&before)));
    EXPECT_LE(key, Text(time.GetSystemTimeKey(&after)));
    EXPECT_EQ(17u, key.size());
}

TEST(CVyTime, RunEastOfUtcReallyIsEastOfUtc)
{
    // The run that sets VY_EXPECT_EAST checks the clock texts in a zone ahead of UTC.
    if (getenv("VY_EXPECT_EAST") == nullptr)
        GTEST_SKIP() << "not the time-zone run";
    TIME_ZONE_INFORMATION tz;
    ::GetTimeZoneInformation(&tz);
    // Bias is UTC minus local time in minutes, so a zone ahead of UTC is negative: UTC+2 gives
    // -120.
    EXPECT_LT(tz.Bias, 0);
}
