/*
 * Implements the char string on the same vystr::StringImpl template as the wide one, so storage,
 * search, editing and list handling are shared and the methods here mainly forward. Lengths and
 * indexes count chars, not characters: an "é" held as UTF-8 counts as two. The object does not
 * record its code page; that is settled by whether FromWide or FromWideToUtf8 filled it. Both size
 * the block first and then meet in FromUtf16.
 */
#include "vystringa.h"

#include "internal/vystrops.h"

#include <cstdlib>

namespace {

typedef vystr::StringImpl<CVyStringA> Impl;

// text16 and its terminator converted into a New(slots) block, at most bytes of it written.
CVyStringA& FromUtf16(CVyStringA& s, const wchar_t* text16, UINT codePage, int slots, int bytes)
{
    if (!text16) {
        s.Empty();
        return s;
    }
    // bytes must not exceed slots, or the conversion could run past the block. New must come
    // before the call because it replaces s.m_pBuf, the destination.
    s.New(slots);
    ::WideCharToMultiByte(codePage, 0, text16, -1, s.m_pBuf, bytes, nullptr, nullptr);
    // The source length of -1 has already brought the NUL across, so this step drops the blanks at
    // the end of the text itself: "ab  " becomes "ab".
    s.TrimRight();
    return s;
}

} // namespace

CVyStringA::CVyStringA() : m_pBuf(vystr::SpaceBlock<char>(0)), m_dwCopyMode(0)
{
}

CVyStringA::CVyStringA(const char* text) : m_pBuf(nullptr), m_dwCopyMode(0)
{
    // The pointer is null before Assign runs, so Assign never meets an undefined block address.
    Impl::Assign(*this, text);
}

CVyStringA::CVyStringA(const CVyStringA& other) : m_pBuf(nullptr), m_dwCopyMode(0)
{
    Impl::Assign(*this, other);
}

CVyStringA::~CVyStringA()
{
    Free();
}

CVyStringA CVyStringA::New(int n)
{
    return Impl::New(*this, n);
}

void CVyStringA::Free()
{
    Impl::Free(*this);
}

void CVyStringA::Empty()
{
    // New(0) leaves a valid one-slot buffer, whereas Free leaves null; use this when callers still
    // need a readable pointer.
    New(0);
}

int CVyStringA::GetLength(const char* a, const char* b) const
{
    return Impl::GetLength(*this, a, b);
}

int CVyStringA::GetSize() const
{
    return vystr::Capacity(m_pBuf);
}

int CVyStringA::IsEmpty() const
{
    return GetLength() == 0 ? 1 : 0;
}

char* CVyStringA::GetBuffer() const
{
    return m_pBuf;
}

char* CVyStringA::GetBuffer(void* dst, const void* src, int nBytes) const
{
    return Impl::GetBuffer(*this, dst, src, nBytes);
}

CVyStringA::operator char*() const
{
    return m_pBuf;
}

char CVyStringA::GetAt(int i) const
{
    return Impl::GetAt(*this, i);
}

void CVyStringA::SetAt(int i, char ch)
{
    Impl::SetAt(*this, i, ch);
}

void CVyStringA::makestr(char* dst) const
{
    Impl::MakeStr(*this, dst);
}

CVyStringA& CVyStringA::operator=(const char* text)
{
    return Impl::Assign(*this, text);
}

CVyStringA& CVyStringA::operator=(const CVyStringA& other)
{
    return Impl::Assign(*this, other);
}

void CVyStringA::CloneTo(CVyStringA& dest) const
{
    Impl::Assign(dest, *this);
}

int CVyStringA::operator==(const CVyStringA& other) const
{
    return Impl::Order(*this, other) == 0;
}

int CVyStringA::operator==(const char* text) const
{
    return Impl::Order(*this, text) == 0;
}

int CVyStringA::operator!=(const CVyStringA& other) const
{
    // Returns the order value itself, so any non-zero result means different; the relational
    // operators below test the same value against 0.
    return Impl::Order(*this, other);
}

int CVyStringA::operator!=(const char* text) const
{
    return Impl::Order(*this, text);
}

int CVyStringA::operator<(const CVyStringA& other) const
{
    return Impl::Order(*this, other) < 0;
}

int CVyStringA::operator<(const char* text) const
{
    return Impl::Order(*this, text) < 0;
}

int CVyStringA::operator>(const CVyStringA& other) const
{
    return Impl::Order(*this, other) > 0;
}

int CVyStringA::operator>(const char* text) const
{
    return Impl::Order(*this, text) > 0;
}

int CVyStringA::operator<=(const CVyStringA& other) const
{
    return Impl::Order(*this, other) <= 0;
}

int CVyStringA::operator<=(const char* text) const
{
    return Impl::Order(*this, text) <= 0;
}

int CVyStringA::operator>=(const CVyStringA& other) const
{
    return Impl::Order(*this, other) >= 0;
}

int CVyStringA::operator>=(const char* text) const
{
    return Impl::Order(*this, text) >= 0;
}

// Only ASCII letters fold, as in the "C" locale.
int CVyStringA::CompareNoCase(const char* text) const
{
    CVyStringA keep;
    const char* a = Impl::SafeText(*this, keep);
    const char* b = text ? text : vystr::EmptyText<char>();
    // The loop ends at the first difference or at the end of a. If b is shorter, its NUL differs
    // from a's char and stops the loop before b is overrun.
    for (; *a && vystr::FoldAscii(*a) == vystr::FoldAscii(*b); ++a, ++b) {
    }
    // Equal only if both stopped on their NULs: "Ab" against "aBc" stops at NUL and 'c', giving 0.
    return vystr::FoldAscii(*a) == vystr::FoldAscii(*b);
}

int CVyStringA::Find(const char* text) const
{
    return Impl::Find(*this, text);
}

int CVyStringA::Find(char ch) const
{
    return Impl::Find(*this, ch);
}

int CVyStringA::ReverseFind(char ch) const
{
    return Impl::ReverseFind(*this, ch);
}

CVyStringA CVyStringA::Left(int count, int byteCopy) const
{
    return Impl::Left(*this, count, byteCopy);
}

CVyStringA CVyStringA::Right(int count) const
{
    return Impl::Right(*this, count);
}

CVyStringA CVyStringA::Mid(int start, int count) const
{
    return Impl::Mid(*this, start, count);
}

void CVyStringA::MakeLower()
{
    Impl::MakeLower(*this);
}

void CVyStringA::MakeUpper()
{
    Impl::MakeUpper(*this);
}

void CVyStringA::TrimLeft()
{
    Impl::TrimLeft(*this);
}

void CVyStringA::TrimRight()
{
    Impl::TrimRight(*this);
}

void CVyStringA::Trim()
{
    // An all-blank text is already empty after this step, so TrimLeft then has nothing to drop.
    TrimRight();
    TrimLeft();
}

int CVyStringA::Replace(char oldCh, char newCh)
{
    return Impl::Replace(*this, oldCh, newCh);
}

int CVyStringA::Replace(const char* oldText, const char* newText)
{
    return Impl::Replace(*this, oldText, newText);
}

CVyStringA CVyStringA::operator+(const CVyStringA& other) const
{
    // Text turns the other object into a plain pointer, so both overloads share one Concat; this
    // string stays unchanged.
    return Impl::Concat(*this, Impl::Text(other));
}

CVyStringA CVyStringA::operator+(const char* text) const
{
    return Impl::Concat(*this, text);
}

CVyStringA CVyStringA::operator-(const CVyStringA& other) const
{
    return Impl::Remove(*this, Impl::Text(other));
}

CVyStringA CVyStringA::operator-(const char* text) const
{
    return Impl::Remove(*this, text);
}

void CVyStringA::Add(const char* item)
{
    Impl::Add(*this, item);
}

void CVyStringA::AddNull()
{
    Impl::AddNull(*this);
}

char* CVyStringA::GetNext(const char* cur) const
{
    return Impl::GetNext(*this, cur);
}

int CVyStringA::ToInt() const
{
    CVyStringA keep;
    // Base 10 is fixed, so "0x1F" yields 0 and "012" yields 12. Text without a leading number
    // yields 0.
    return static_cast<int>(std::strtol(Impl::SafeText(*this, keep), nullptr, 10));
}

double CVyStringA::ToFloat() const
{
    CVyStringA keep;
    // Reads as far as the text forms a number, exponent included: "1.5e2x" gives 150.
    return std::strtod(Impl::SafeText(*this, keep), nullptr);
}

CVyStringA CVyStringA::FromInt(int value, int radix)
{
    // Changes this object and also returns a string by value, so editing the result leaves this
    // object alone.
    return Impl::FromInt(*this, value, radix);
}

CVyStringA CVyStringA::Load(UINT id, int maxLength)
{
    return Impl::Load(*this, id, maxLength);
}

CVyStringA CVyStringA::Load(UINT id, const char* fileName)
{
    return Impl::Load(*this, id, fileName);
}

CVyStringA CVyStringA::FromWide(const wchar_t* text16)
{
    // A multi-byte ANSI page never needs more than two bytes a unit; a UTF-8 one may.
    int bytes = 2 * vystr::Length(text16) + 2;
    if (text16) {
        // With no output buffer the call only reports the bytes needed, NUL included. Three units
        // of three bytes each need 10 where the estimate gave 8, so bytes grows to 10.
        int need = ::WideCharToMultiByte(CP_ACP, 0, text16, -1, nullptr, 0, nullptr, nullptr);
        if (need > bytes)
            bytes = need;
    }
    // A null text16 skips the size query and is turned into an empty string by FromUtf16.
    // Otherwise the block has two slots more than the conversion may fill.
    return FromUtf16(*this, text16, CP_ACP, bytes + 2, bytes);
}

CVyStringA CVyStringA::FromWideToUtf8(const wchar_t* text16)
{
    // No size query is needed, since one UTF-16 unit never takes more than three UTF-8 bytes: a
    // single "€" fills exactly 3 + 1 = 4.
    int bytes = 3 * vystr::Length(text16) + 1;
    return FromUtf16(*this, text16, CP_UTF8, bytes, bytes);
}
