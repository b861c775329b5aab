/*
 * Implements the wide string largely by passing the object to static functions of
 * vystr::StringImpl, which do the storage, search and editing work. Written out here are number
 * parsing, float formatting, code-page conversion and case-blind comparison. Everything works on
 * the one block in m_pBuf, which may be null after Free or a move. Incoming bytes follow a fixed
 * path: New makes a block of spaces, the converter overwrites its front, and TrimRight ends the
 * text.
 */
#include "vystring.h"

#include "internal/vystrops.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

namespace {

// CVyStringA instantiates the same template, so a change in StringImpl reaches both string
// classes.
typedef vystr::StringImpl<CVyString> Impl;

const int kFloatScratch = 32;       // FromFloat's formatted text, terminator included
const int kMaxExpDecimals = 23;     // "-d." + 23 digits + "e+308" still fits the scratch
const int kMaxFixedDecimals = 100;  // bounds the trial formatting of huge precisions
const double kMaxFixedMagnitude = 1e30;   // 31 integer digits at most in fixed form

// Fixed-point text of value with as many of the wanted decimals as fit the scratch; exponent
// form when even the integer digits do not fit. Infinities and NaN get their C99 names.
void FormatFloat(char* out, double value, int decimals)
{
    if (std::isnan(value)) {
        std::snprintf(out, kFloatScratch, "nan");
        return;
    }
    if (std::isinf(value)) {
        std::snprintf(out, kFloatScratch, value < 0 ? "-inf" : "inf");
        return;
    }
    if (std::fabs(value) < kMaxFixedMagnitude) {
        // Below 1e30 the longest trial is a sign, 30 digits, a point and 100 decimals: 132
        // characters and a NUL in 140.
        char trial[kMaxFixedDecimals + 40];
        int places = decimals < kMaxFixedDecimals ? decimals : kMaxFixedDecimals;
        // Drops one decimal at a time until the text fits: 1e20 with 20 decimals has 21 integer
        // digits and a point, so the loop stops at 9 decimals, 31 characters plus the NUL.
        for (; places >= 0; --places) {
            int n = std::snprintf(trial, sizeof trial, "%1.*f", places, value);
            if (n > 0 && n < kFloatScratch) {
                std::memcpy(out, trial, n + 1);
                return;
            }
        }
    }
    int expPlaces = decimals < kMaxExpDecimals ? decimals : kMaxExpDecimals;
    std::snprintf(out, kFloatScratch, "%.*e", expPlaces, value);
}

// The bytes of text converted into a New(length + 4) block; a converted text never needs more units
// than it has bytes.
CVyString& FromBytes(CVyString& s, const char* text, UINT codePage, DWORD flags)
{
    if (!text) {
        s.Empty();
        return s;
    }
    int n = vystr::Length(text);
    s.New(n + 4);
    // MultiByteToWideChar rejects a length of zero, so an empty text skips it and leaves only the
    // spaces from New.
    if (n > 0)
        ::MultiByteToWideChar(codePage, flags, text, n, s.m_pBuf, n);
    // Converting exactly n bytes writes no NUL. The spaces left behind the text become NULs here,
    // which ends it; trailing blanks of the source go with them.
    s.TrimRight();
    return s;
}

// src and its terminator converted into dst, which holds perUnit bytes a unit and extra more.
int ToBytes(char* dst, const wchar_t* src, UINT codePage, int perUnit, int extra)
{
    if (!dst)
        return 0;
    // The room is computed from the text, not measured from dst, so the caller must supply that
    // much: for "abc" 8 bytes in ANSI, 10 in UTF-8. The result counts the NUL, so plain "abc"
    // returns 4.
    int room = perUnit * vystr::Length(src) + extra;
    return ::WideCharToMultiByte(codePage, 0, src, -1, dst, room, nullptr, nullptr);
}

} // namespace

CVyString::CVyString() : m_pBuf(vystr::SpaceBlock<wchar_t>(0)), m_dwCopyMode(0)
{
}

CVyString::CVyString(const wchar_t* text) : m_pBuf(nullptr), m_dwCopyMode(0)
{
    // Assign receives an existing object, so m_pBuf must already hold null and not an undefined
    // pointer.
    Impl::Assign(*this, text);
}

CVyString::CVyString(const CVyString& other) : m_pBuf(nullptr), m_dwCopyMode(0)
{
    Impl::Assign(*this, other);
}

CVyString::~CVyString()
{
    // A moved-from string arrives here with a null m_pBuf, so Free has to cope with having no
    // block.
    Free();
}

CVyString CVyString::New(int n)
{
    return Impl::New(*this, n);
}

void CVyString::Free()
{
    Impl::Free(*this);
}

void CVyString::Empty()
{
    New(0);
}

int CVyString::GetLength(const wchar_t* a, const wchar_t* b) const
{
    return Impl::GetLength(*this, a, b);
}

int CVyString::GetSize() const
{
    return vystr::Capacity(m_pBuf);
}

int CVyString::IsEmpty() const
{
    return GetLength() == 0 ? 1 : 0;
}

wchar_t* CVyString::GetBuffer() const
{
    return m_pBuf;
}

wchar_t* CVyString::GetBuffer(void* dst, const void* src, int nBytes) const
{
    return Impl::GetBuffer(*this, dst, src, nBytes);
}

CVyString::operator wchar_t*() const
{
    return m_pBuf;
}

wchar_t CVyString::GetAt(int i) const
{
    return Impl::GetAt(*this, i);
}

void CVyString::SetAt(int i, wchar_t ch)
{
    Impl::SetAt(*this, i, ch);
}

void CVyString::makestr(wchar_t* dst) const
{
    Impl::MakeStr(*this, dst);
}

CVyString& CVyString::operator=(const wchar_t* text)
{
    return Impl::Assign(*this, text);
}

CVyString& CVyString::operator=(const CVyString& other)
{
    return Impl::Assign(*this, other);
}

void CVyString::CloneTo(CVyString& dest) const
{
    Impl::Assign(dest, *this);
}

int CVyString::operator==(const CVyString& other) const
{
    return Impl::Order(*this, other) == 0;
}

int CVyString::operator==(const wchar_t* text) const
{
    return Impl::Order(*this, text) == 0;
}

int CVyString::operator!=(const CVyString& other) const
{
    // The order value is passed on unchanged, so callers must test it for non-zero, not for 1: a
    // text that sorts first gives -1.
    return Impl::Order(*this, other);
}

int CVyString::operator!=(const wchar_t* text) const
{
    return Impl::Order(*this, text);
}

int CVyString::operator<(const CVyString& other) const
{
    return Impl::Order(*this, other) < 0;
}

int CVyString::operator<(const wchar_t* text) const
{
    return Impl::Order(*this, text) < 0;
}

int CVyString::operator>(const CVyString& other) const
{
    return Impl::Order(*this, other) > 0;
}

int CVyString::operator>(const wchar_t* text) const
{
    return Impl::Order(*this, text) > 0;
}

int CVyString::operator<=(const CVyString& other) const
{
    return Impl::Order(*this, other) <= 0;
}

int CVyString::operator<=(const wchar_t* text) const
{
    return Impl::Order(*this, text) <= 0;
}

int CVyString::operator>=(const CVyString& other) const
{
    return Impl::Order(*this, other) >= 0;
}

int CVyString::operator>=(const wchar_t* text) const
{
    return Impl::Order(*this, text) >= 0;
}

int CVyString::CompareNoCase(const wchar_t* text) const
{
    // keep is declared here so that it outlives the pointer SafeText returns. lstrcmpiW compares
    // by the user's locale, unlike the ordinal operators, so a match here need not agree with
    // operator== on lowercased texts.
    CVyString keep;
    return ::lstrcmpiW(Impl::SafeText(*this, keep), text ? text : vystr::EmptyText<wchar_t>()) == 0;
}

int CVyString::Find(const wchar_t* text) const
{
    return Impl::Find(*this, text);
}

int CVyString::Find(wchar_t ch) const
{
    return Impl::Find(*this, ch);
}

int CVyString::ReverseFind(wchar_t ch) const
{
    return Impl::ReverseFind(*this, ch);
}

CVyString CVyString::Left(int count, int byteCopy) const
{
    return Impl::Left(*this, count, byteCopy);
}

CVyString CVyString::Right(int count) const
{
    return Impl::Right(*this, count);
}

CVyString CVyString::Mid(int start, int count) const
{
    return Impl::Mid(*this, start, count);
}

void CVyString::MakeLower()
{
    Impl::MakeLower(*this);
}

void CVyString::MakeUpper()
{
    Impl::MakeUpper(*this);
}

void CVyString::TrimLeft()
{
    Impl::TrimLeft(*this);
}

void CVyString::TrimRight()
{
    Impl::TrimRight(*this);
}

void CVyString::Trim()
{
    // Trimming the right end first leaves TrimLeft less to handle: "  ab  " becomes "  ab", then
    // "ab".
    TrimRight();
    TrimLeft();
}

int CVyString::Replace(char oldCh, char newCh)
{
    return Impl::Replace(*this, oldCh, newCh);
}

int CVyString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    return Impl::Replace(*this, oldText, newText);
}

CVyString CVyString::operator+(const CVyString& other) const
{
    return Impl::Concat(*this, Impl::Text(other));
}

CVyString CVyString::operator+(const wchar_t* text) const
{
    return Impl::Concat(*this, text);
}

CVyString CVyString::operator-(const CVyString& other) const
{
    // Neither operand changes; the result is a new string, so "a-b-c" minus "-" gives "abc".
    return Impl::Remove(*this, Impl::Text(other));
}

CVyString CVyString::operator-(const wchar_t* text) const
{
    return Impl::Remove(*this, text);
}

void CVyString::Add(const wchar_t* item)
{
    Impl::Add(*this, item);
}

void CVyString::AddNull()
{
    Impl::AddNull(*this);
}

wchar_t* CVyString::GetNext(const wchar_t* cur) const
{
    return Impl::GetNext(*this, cur);
}

int CVyString::ToInt() const
{
    CVyString keep;
    // Leading white space is skipped and parsing stops at the first non-digit: " 42px" gives 42.
    // Values out of range clamp to the limits of long, which on Windows is as wide as int, so the
    // cast loses nothing.
    return static_cast<int>(std::wcstol(Impl::SafeText(*this, keep), nullptr, 10));
}

double CVyString::ToFloat() const
{
    CVyString keep;
    return std::wcstod(Impl::SafeText(*this, keep), nullptr);
}

CVyString CVyString::FromInt(int value, int radix)
{
    return Impl::FromInt(*this, value, radix);
}

CVyString CVyString::FromFloat(double value, int decimals)
{
    char scratch[kFloatScratch];
    // A count of 0 or less means 6 decimals, so 2.5 becomes "2.500000"; FormatFloat therefore
    // never sees a negative count.
    FormatFloat(scratch, value, decimals > 0 ? decimals : 6);
    New(vystr::kNumberSlots);
    int i = 0;
    for (; scratch[i] && i < kFloatScratch - 1; ++i)
        m_pBuf[i] = static_cast<unsigned char>(scratch[i]);
    // New filled the block with spaces, so this NUL is what ends the number; the slots behind it
    // stay allocated.
    m_pBuf[i] = 0;
    return *this;
}

CVyString CVyString::Load(UINT id, int maxLength)
{
    return Impl::Load(*this, id, maxLength);
}

CVyString CVyString::Load(UINT id, const wchar_t* fileName)
{
    return Impl::Load(*this, id, fileName);
}

CVyString CVyString::FromAnsi(const char* text)
{
    return FromBytes(*this, text, CP_ACP, MB_PRECOMPOSED);
}

CVyString CVyString::FromUtf8(const char* text)
{
    // The flags must differ from FromAnsi's: for CP_UTF8 MultiByteToWideChar does not accept
    // MB_PRECOMPOSED.
    return FromBytes(*this, text, CP_UTF8, 0);
}

int CVyString::Wide2Ansi(char* dst, const wchar_t* src) const
{
    CVyString keep;
    return ToBytes(dst, src ? src : Impl::SafeText(*this, keep), CP_ACP, 2, 2);
}

int CVyString::Wide2Utf8(char* dst, const wchar_t* src) const
{
    CVyString keep;
    // Three bytes a unit are enough for UTF-8: a surrogate pair takes two units but only four
    // bytes. The extra byte is for the NUL.
    return ToBytes(dst, src ? src : Impl::SafeText(*this, keep), CP_UTF8, 3, 1);
}
