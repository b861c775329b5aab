// Internal: the text algorithms shared by CVyString and CVyStringA, on raw NUL-terminated blocks
// of either unit type. Not part of the public interface.
#ifndef VYCLASS_CORE_VYSTROPS_H
#define VYCLASS_CORE_VYSTROPS_H

#include <malloc.h>
#include <climits>
#include <cstring>
#include <new>

namespace vystr {

// The byte-wise copy routine behind GetBuffer(dst, src, n) of both classes; n counts bytes.
inline void* CopyBytes(void* dst, const void* src, int nBytes)
{
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* s = static_cast<const unsigned char*>(src);
    for (int i = 0; i < nBytes; ++i)
        d[i] = s[i];
    return dst;
}

// Blocks come from malloc so that their exact size can be read back with _msize.
template <class T> T* Alloc(int slots)
{
    if (slots < 1 || static_cast<unsigned>(slots) > UINT_MAX / sizeof(T))
        throw std::bad_alloc();
    T* p = static_cast<T*>(malloc(slots * sizeof(T)));
    if (!p)
        throw std::bad_alloc();
    return p;
}

template <class T> int Capacity(const T* p)
{
    return p ? static_cast<int>(_msize(const_cast<T*>(p)) / sizeof(T)) : 0;
}

// Length of a text within a block of cap slots: never reads past the block.
template <class T> int BoundedLength(const T* p, int cap)
{
    int n = 0;
    while (n < cap && p[n])
        ++n;
    return n;
}

template <class T> int Length(const T* p)
{
    if (!p)
        return 0;
    int n = 0;
    while (p[n])
        ++n;
    return n;
}

// n spaces and a NUL: the one way every block of n characters starts out.
template <class T> T* SpaceBlock(int n)
{
    if (n < 0 || n == INT_MAX)
        throw std::bad_alloc();
    T* p = Alloc<T>(n + 1);
    for (int i = 0; i < n; ++i)
        p[i] = T(' ');
    p[n] = T(0);
    return p;
}

template <class T> bool IsBlank(T c)
{
    return c == T('\t') || c == T('\n') || c == T('\r') || c == T(' ');
}

template <class T> unsigned Unit(T c)
{
    return sizeof(T) == 1 ? static_cast<unsigned char>(c) : static_cast<unsigned>(c);
}

// Ordinal comparison by unsigned unit; null is the empty text.
template <class T> int Compare(const T* a, const T* b)
{
    static const T empty[1] = {0};
    if (!a)
        a = empty;
    if (!b)
        b = empty;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    unsigned ua = Unit(*a), ub = Unit(*b);
    return ua < ub ? -1 : (ua > ub ? 1 : 0);
}

template <class T> T FoldAscii(T c)
{
    return (c >= T('A') && c <= T('Z')) ? T(c + ('a' - 'A')) : c;
}

template <class T> T UpperAscii(T c)
{
    return (c >= T('a') && c <= T('z')) ? T(c - ('a' - 'A')) : c;
}

// Does needle (of length m > 0) stand in text at index i?
template <class T> bool MatchAt(const T* text, int i, const T* needle, int m)
{
    for (int j = 0; j < m; ++j)
        if (text[i + j] != needle[j])
            return false;
    return true;
}

template <class T> int FindText(const T* text, int len, const T* needle)
{
    int m = Length(needle);
    if (m == 0)
        return 0;
    for (int i = 0; i + m <= len; ++i)
        if (MatchAt(text, i, needle, m))
            return i;
    return -1;
}

template <class T> int FindUnit(const T* text, int len, T ch)
{
    for (int i = 0; i < len; ++i)
        if (text[i] == ch)
            return i;
    return -1;
}

template <class T> int ReverseFindUnit(const T* text, int len, T ch)
{
    for (int i = len - 1; i >= 0; --i)
        if (text[i] == ch)
            return i;
    return -1;
}

// End of the last item of a string list: the highest e in [1, hi] with slot e NUL and slot e - 1
// not; 0 when there is none.
template <class T> int LastItemEnd(const T* p, int hi)
{
    for (int e = hi; e >= 1; --e)
        if (p[e] == 0 && p[e - 1] != 0)
            return e;
    return 0;
}

// Digits of value in radix 2..36, lower-case; a sign only in radix 10. dst holds at least 34 slots.
template <class T> void FormatInt(T* dst, int value, int radix)
{
    char digits[40];
    int n = 0;
    bool negative = radix == 10 && value < 0;
    unsigned u = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        unsigned d = u % radix;
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10));
        u /= radix;
    } while (u);
    int k = 0;
    if (negative)
        dst[k++] = T('-');
    while (n > 0)
        dst[k++] = T(digits[--n]);
    dst[k] = T(0);
}

} // namespace vystr

#endif
