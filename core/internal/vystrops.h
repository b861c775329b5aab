// Internal: the one implementation behind CVyString and CVyStringA. The raw algorithms work on
// NUL-terminated blocks of either unit type; StringImpl holds every operation the two classes
// share, and the classes forward to it. Only the DLL's own sources include this header, so the
// templates are instantiated there and never become part of the public interface.
#ifndef VYCLASS_CORE_VYSTROPS_H
#define VYCLASS_CORE_VYSTROPS_H

#include "modulewalk.h"
#include "../vydefs.h"

#include <malloc.h>
#include <climits>
#include <cstring>
#include <new>
#include <type_traits>

namespace vystr {

const int kNumberSlots = 100;       // FromInt and FromFloat write into a New(100) block
const int kFileStringSlots = 1024;  // Load(id, fileName) reads at most 1023 units and a NUL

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

// Slots of a caller's block, 0 unless the heap confirms it as one of its blocks: _msize of anything
// else answers -1, which would read as a capacity of 2 GiB.
template <class T> int ConfirmedCapacity(const T* p)
{
    HANDLE heap = reinterpret_cast<HANDLE>(_get_heap_handle());
    if (!p || !heap || !::HeapValidate(heap, 0, p))
        return 0;
    size_t bytes = _msize(const_cast<T*>(p));
    if (bytes == static_cast<size_t>(-1) || bytes / sizeof(T) > static_cast<size_t>(INT_MAX))
        return 0;
    return static_cast<int>(bytes / sizeof(T));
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

template <class T> const T* EmptyText()
{
    static const T empty[1] = {0};
    return empty;
}

// Unit i of a text of at most cap slots; past the slots the text has ended.
template <class T> T UnitAt(const T* p, int cap, int i)
{
    return i < cap ? p[i] : T(0);
}

// Ordinal comparison by unsigned unit of two texts, each read within its slots; null is the empty
// text.
template <class T> int Compare(const T* a, int capA, const T* b, int capB)
{
    if (!a)
        capA = 0;
    if (!b)
        capB = 0;
    for (int i = 0;; ++i) {
        T ca = UnitAt(a, capA, i), cb = UnitAt(b, capB, i);
        if (ca && ca == cb)
            continue;
        unsigned ua = Unit(ca), ub = Unit(cb);
        return ua < ub ? -1 : (ua > ub ? 1 : 0);
    }
}

template <class T> int Compare(const T* a, const T* b)
{
    return Compare(a, INT_MAX, b, INT_MAX);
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

// A named module is mapped as resources only, so that none of its code runs.
const DWORD kResourcesOnly = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;

// The platform's entry points that exist once per unit type.
template <class T> struct Platform;

template <> struct Platform<wchar_t> {
    static int LoadText(HINSTANCE hInst, UINT id, wchar_t* buf, int slots)
    {
        return ::LoadStringW(hInst, id, buf, slots);
    }
    static HMODULE MapResources(const wchar_t* fileName)
    {
        return ::LoadLibraryExW(fileName, nullptr, kResourcesOnly);
    }
};

template <> struct Platform<char> {
    static int LoadText(HINSTANCE hInst, UINT id, char* buf, int slots)
    {
        return ::LoadStringA(hInst, id, buf, slots);
    }
    static HMODULE MapResources(const char* fileName)
    {
        return ::LoadLibraryExA(fileName, nullptr, kResourcesOnly);
    }
};

// The operations of a string class S (CVyString or CVyStringA) on its public buffer. Operations
// that hand back the object return it by reference; the class's forwarder makes the by-value copy
// that its interface promises.
template <class S> struct StringImpl {
    typedef typename std::remove_pointer<decltype(S::m_pBuf)>::type T;

    // Storage and access
    static const T* Text(const S& s)
    {
        return s.m_pBuf ? s.m_pBuf : EmptyText<T>();
    }

    static S& New(S& s, int n)
    {
        if (n >= 0) {
            Free(s);
            s.m_pBuf = SpaceBlock<T>(n);
        }
        return s;
    }

    static void Free(S& s)
    {
        free(s.m_pBuf);
        s.m_pBuf = nullptr;
    }

    static int GetLength(const S& s, const T* a, const T* b)
    {
        if (!a && !b)
            return OwnLength(s);
        if (!a || !b)
            return 0;
        // Hosts test the result against 16, not against non-zero.
        return (*a && Compare(a, b) == 0) ? 16 : 0;
    }

    // The text's length within the block: slots holding no NUL count up to the block's end, so no
    // operation reads or writes outside the block whatever a host put into the slots.
    static int OwnLength(const S& s)
    {
        return BoundedLength(s.m_pBuf, Capacity(s.m_pBuf));
    }

    static bool Terminated(const S& s)
    {
        return !s.m_pBuf || OwnLength(s) < Capacity(s.m_pBuf);
    }

    // The text of s with its NUL inside its block; a block without one is first copied into keep.
    static const T* SafeText(const S& s, S& keep)
    {
        if (Terminated(s))
            return Text(s);
        Assign(keep, s);
        return Text(keep);
    }

    static T* GetBuffer(const S& s, void* dst, const void* src, int nBytes)
    {
        if (!dst || !src || nBytes <= 0)
            return s.m_pBuf;
        return static_cast<T*>(CopyBytes(dst, src, nBytes));
    }

    static T GetAt(const S& s, int i)
    {
        return (i >= 0 && i < s.GetSize()) ? s.m_pBuf[i] : 0;
    }

    static void SetAt(S& s, int i, T ch)
    {
        if (i >= 0 && i < s.GetSize())
            s.m_pBuf[i] = ch;
    }

    // A destination the heap does not confirm gets nothing, and the last error says so.
    static void MakeStr(const S& s, T* dst)
    {
        int room = ConfirmedCapacity(dst);
        if (room < 1) {
            ::SetLastError(ERROR_INVALID_PARAMETER);
            return;
        }
        int n = s.GetLength();
        if (n + 1 > room) {
            dst[0] = 0;
            return;
        }
        CopyUnits(s, dst, Text(s), n);
        dst[n] = 0;
    }

    // Assignment and copying
    static S& Assign(S& s, const T* text)
    {
        return Assign(s, text, Length(text));
    }

    static S& Assign(S& s, const S& other)
    {
        return Assign(s, Text(other), other.GetLength());
    }

    // Builds the new block before releasing the old one, so the source may lie in this buffer.
    static S& Assign(S& s, const T* text, int n)
    {
        T* block = Alloc<T>(n + 1);
        if (n > 0)
            CopyUnits(s, block, text, n);
        block[n] = 0;
        return Adopt(s, block);
    }

    // Ordinal comparison: -1, 0 or +1
    static int Order(const S& s, const T* text)
    {
        return Compare(Text(s), Capacity(s.m_pBuf), text, INT_MAX);
    }

    static int Order(const S& s, const S& other)
    {
        return Compare(Text(s), Capacity(s.m_pBuf), Text(other), Capacity(other.m_pBuf));
    }

    // Search
    static int Find(const S& s, const T* text)
    {
        return FindText(Text(s), s.GetLength(), text);
    }

    static int Find(const S& s, T ch)
    {
        return FindUnit(Text(s), s.GetLength(), ch);
    }

    static int ReverseFind(const S& s, T ch)
    {
        return ReverseFindUnit(Text(s), s.GetLength(), ch);
    }

    // Extraction
    static S Left(const S& s, int count, int byteCopy)
    {
        S result;
        if (count <= 0)
            return result;
        int len = s.GetLength();
        int n = count < len ? count : len;
        New(result, n);
        if (byteCopy)
            s.GetBuffer(result.m_pBuf, Text(s), n * static_cast<int>(sizeof(T)));
        else
            std::memcpy(result.m_pBuf, Text(s), n * sizeof(T));
        return result;
    }

    static S Right(const S& s, int count)
    {
        S result;
        if (count <= 0)
            return result;
        int len = s.GetLength();
        int n = count < len ? count : len;
        Assign(result, Text(s) + (len - n), n);
        return result;
    }

    static S Mid(const S& s, int start, int count)
    {
        S result;
        int len = s.GetLength();
        if (start < 0)
            start = 0;
        if (len == 0)
            return result;
        if (count < 0)
            count = len - start;
        if (count < 0 || start >= len)
            return result;
        if (count > len - start)
            count = len - start;
        Assign(result, Text(s) + start, count);
        return result;
    }

    // Editing in place
    static void MakeLower(S& s)
    {
        for (int i = 0, n = s.GetLength(); i < n; ++i)
            s.m_pBuf[i] = FoldAscii(s.m_pBuf[i]);
    }

    static void MakeUpper(S& s)
    {
        for (int i = 0, n = s.GetLength(); i < n; ++i)
            s.m_pBuf[i] = UpperAscii(s.m_pBuf[i]);
    }

    static void TrimLeft(S& s)
    {
        int n = s.GetLength();
        int k = 0;
        while (k < n && IsBlank(s.m_pBuf[k]))
            ++k;
        if (k == 0)
            return;
        std::memmove(s.m_pBuf, s.m_pBuf + k, (n - k) * sizeof(T));
        s.m_pBuf[n - k] = 0;
    }

    static void TrimRight(S& s)
    {
        for (int i = s.GetLength() - 1; i >= 0 && IsBlank(s.m_pBuf[i]); --i)
            s.m_pBuf[i] = 0;
    }

    // The characters pass through signed char: a wide string sees a byte 0x80-0xFF sign-extended
    // to U+FF80-U+FFFF, a narrow one the byte itself.
    static int Replace(S& s, char oldCh, char newCh)
    {
        T from = static_cast<T>(static_cast<signed char>(oldCh));
        T to = static_cast<T>(static_cast<signed char>(newCh));
        int n = s.GetLength();
        int count = 0;
        int w = 0;
        for (int r = 0; r < n; ++r) {
            T c = s.m_pBuf[r];
            if (c == from) {
                ++count;
                if (to == 0)
                    continue;
                c = to;
            }
            s.m_pBuf[w++] = c;
        }
        if (w < n)
            s.m_pBuf[w] = 0;
        return count;
    }

    // Text inserted by a replacement is not searched again. Hosts rely on the result 0.
    static int Replace(S& s, const T* oldText, const T* newText)
    {
        int m = Length(oldText);
        if (m == 0)
            return 0;
        S work(s);
        S result;
        bool found = false;
        for (int p; (p = work.Find(oldText)) >= 0;) {
            result = result + work.Left(p) + newText;
            work = work.Mid(p + m);
            found = true;
        }
        if (found)
            s = result + work;
        return 0;
    }

    // Composition
    static S Concat(const S& s, const T* text)
    {
        int a = s.GetLength();
        int b = Length(text);
        S result;
        T* block = Alloc<T>(a + b + 1);
        CopyUnits(s, block, Text(s), a);
        if (b > 0)
            CopyUnits(s, block + a, text, b);
        block[a + b] = 0;
        Adopt(result, block);
        return result;
    }

    // Keeps the capacity of the source; matches are skipped left to right without overlap.
    static S Remove(const S& s, const T* text)
    {
        S result;
        int cap = s.GetSize();
        if (cap < 1)
            return result;
        int n = s.GetLength();
        // A block without a NUL gets one slot more, so that the result is terminated.
        int slots = n < cap ? cap : n + 1;
        T* block = Alloc<T>(slots);
        std::memcpy(block, s.m_pBuf, cap * sizeof(T));
        Adopt(result, block);
        int m = Length(text);
        int w = 0;
        for (int r = 0; r < n;) {
            if (m > 0 && r + m <= n && MatchAt(s.m_pBuf, r, text, m)) {
                r += m;
                continue;
            }
            block[w++] = s.m_pBuf[r++];
        }
        block[w] = 0;
        return result;
    }

    // String lists
    static void Add(S& s, const T* item)
    {
        S piece(item);
        piece.TrimRight();
        int m = piece.GetLength();
        if (!s.m_pBuf)
            s.Empty();
        s.TrimRight();
        int cap = s.GetSize();
        int e = cap > 1 ? LastItemEnd(s.m_pBuf, cap - 1) : 0;
        T* block = Alloc<T>(e + m + 2);
        std::memcpy(block, s.m_pBuf, (e + 1) * sizeof(T));
        std::memcpy(block + e + 1, piece.m_pBuf, m * sizeof(T));
        block[e + m + 1] = 0;
        Adopt(s, block);
        s.TrimRight();
    }

    static void AddNull(S& s)
    {
        if (!s.m_pBuf)
            s.Empty();
        s.TrimRight();
        int n = s.GetSize();
        if (s.m_pBuf[n - 1] == 0) {
            T* block = Alloc<T>(n + 1);
            std::memcpy(block, s.m_pBuf, n * sizeof(T));
            block[n] = 0;
            Adopt(s, block);
            return;
        }
        int e = LastItemEnd(s.m_pBuf, n - 2);
        if (e > 0)
            s.m_pBuf[e + 1] = 0;
    }

    static T* GetNext(const S& s, const T* cur)
    {
        if (!cur)
            return s.m_pBuf;
        int cap = s.GetSize();
        if (!s.m_pBuf || cur < s.m_pBuf || cur >= s.m_pBuf + cap)
            return nullptr;
        int i = static_cast<int>(cur - s.m_pBuf);
        int next = i + BoundedLength(cur, cap - i) + 1;
        if (next >= cap - 1 || s.m_pBuf[next] == 0)
            return nullptr;
        return s.m_pBuf + next;
    }

    // Numbers
    static S& FromInt(S& s, int value, int radix)
    {
        New(s, kNumberSlots);
        if (radix < 2 || radix > 36)
            s.m_pBuf[0] = 0;
        else
            FormatInt(s.m_pBuf, value, radix);
        return s;
    }

    // String resources
    static S& Load(S& s, UINT id, int maxLength)
    {
        // A size of 0 makes the platform hand out a pointer to the resource instead of text.
        if (maxLength < 1) {
            s.Empty();
            return s;
        }
        New(s, maxLength);
        vymodule::FindInModules([&](HINSTANCE h) { return Platform<T>::LoadText(h, id, s.m_pBuf, maxLength) > 0; });
        s.TrimRight();
        return s;
    }

    static S& Load(S& s, UINT id, const T* fileName)
    {
        HMODULE hModule = fileName ? Platform<T>::MapResources(fileName) : nullptr;
        New(s, kFileStringSlots);
        Platform<T>::LoadText(hModule, id, s.m_pBuf, kFileStringSlots);
        if (hModule)
            ::FreeLibrary(hModule);
        s.TrimRight();
        return s;
    }

private:
    static void CopyUnits(const S& s, T* dst, const T* src, int n)
    {
        if (s.m_dwCopyMode)
            s.GetBuffer(dst, src, n * static_cast<int>(sizeof(T)));
        else
            std::memcpy(dst, src, n * sizeof(T));
    }

    static S& Adopt(S& s, T* block)
    {
        free(s.m_pBuf);
        s.m_pBuf = block;
        return s;
    }
};

} // namespace vystr

#endif
