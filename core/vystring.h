// Wide (UTF-16) string with an exact-size heap buffer; also a double-NUL-terminated string list.
#ifndef VYCLASS_CORE_VYSTRING_H
#define VYCLASS_CORE_VYSTRING_H

#include "vydefs.h"

#include <string>
#include <type_traits>
// Views only where the C++17 library has them.
#if __cplusplus >= 201703L && defined(__has_include)
#if __has_include(<string_view>)
#include <string_view>
#endif
#endif

// The result type R, for P a non-const text pointer only.
template <class P, class R>
using VyIfMutableText = typename std::enable_if<std::is_same<P, wchar_t*>::value, R>::type;

// Holds 16-bit code units up to the first NUL. Every change of length allocates a block of exactly
// length + 1 slots; there is no stored length and no growth reserve. Pointers from GetBuffer or the
// conversion to wchar_t* stay valid until the next operation that reallocates.
// Out of memory, an allocating operation throws std::bad_alloc and nothing in the library catches it.
// On i686 the exception cannot cross from the DLL into the host, so it ends the process; on x86_64 it
// reaches the host, which may catch it (the string is then left empty or unchanged, never dangling).
class VYCLASS_API CVyString {
public:
    CVyString();
    CVyString(const wchar_t* text);
    CVyString(const CVyString& other);
    ~CVyString();

    // The standard library's strings, inline: the text up to the first NUL. A move leaves the source
    // without a buffer, as after Free. From a view only explicitly, as the standard string does, so
    // that a comparison with a view is the view's.
    CVyString(CVyString&& other) noexcept : m_pBuf(other.m_pBuf), m_dwCopyMode(0) { other.m_pBuf = nullptr; }
    CVyString& operator=(CVyString&& other) noexcept
    {
        if (this != &other) {
            Free();
            m_pBuf = other.m_pBuf;
            other.m_pBuf = nullptr;
        }
        return *this;
    }
    CVyString(const std::wstring& text) : CVyString(text.c_str()) {}
    CVyString& operator=(const std::wstring& text) { return *this = text.c_str(); }
    std::wstring str() const { return m_pBuf ? std::wstring(m_pBuf) : std::wstring(); }
#ifdef __cpp_lib_string_view
    explicit CVyString(std::wstring_view text) : CVyString(std::wstring(text)) {}
    CVyString& operator=(std::wstring_view text) { return *this = std::wstring(text); }
    std::wstring_view view() const noexcept { return m_pBuf ? std::wstring_view(m_pBuf) : std::wstring_view(); }
    operator std::wstring_view() const noexcept { return view(); }
#endif

    // Storage and access
    CVyString New(int n);                   // n spaces and a NUL; n < 0 changes nothing
    void Free();                            // leaves the object without a buffer
    void Empty();
    // No arguments: the text length. Two texts: 16 when both non-empty and equal, else 0.
    int GetLength(const wchar_t* a = NULL, const wchar_t* b = NULL) const;
    int GetSize() const;                    // capacity in slots, terminator included
    int IsEmpty() const;
    wchar_t* GetBuffer() const;
    wchar_t* GetBuffer(void* dst, const void* src, int nBytes) const;   // byte-wise copy, returns dst
    operator wchar_t*() const;
    wchar_t GetAt(int i) const;
    void SetAt(int i, wchar_t ch);
    void makestr(wchar_t* dst) const;       // dst must come from malloc: its block size bounds the copy

    // Assignment and copying
    CVyString& operator=(const wchar_t* text);
    CVyString& operator=(const CVyString& other);
    void CloneTo(CVyString& dest) const;

    // Comparison, ordinal by code unit; operator!= gives -1, 0 or +1
    int operator==(const CVyString& other) const;
    int operator==(const wchar_t* text) const;
    int operator!=(const CVyString& other) const;
    int operator!=(const wchar_t* text) const;
    int operator<(const CVyString& other) const;
    int operator<(const wchar_t* text) const;
    int operator>(const CVyString& other) const;
    int operator>(const wchar_t* text) const;
    int operator<=(const CVyString& other) const;
    int operator<=(const wchar_t* text) const;
    int operator>=(const CVyString& other) const;
    int operator>=(const wchar_t* text) const;
    // A text the host may still write to: without these, the conversion to a text pointer would make
    // the built-in pointer operators compete with the ones above. Templates, so that NULL and nullptr
    // still pick the const forms.
    template <class P> VyIfMutableText<P, int> operator==(P text) const
    {
        return *this == static_cast<const wchar_t*>(text);
    }
    template <class P> VyIfMutableText<P, int> operator!=(P text) const
    {
        return *this != static_cast<const wchar_t*>(text);
    }
    template <class P> VyIfMutableText<P, int> operator<(P text) const
    {
        return *this < static_cast<const wchar_t*>(text);
    }
    template <class P> VyIfMutableText<P, int> operator>(P text) const
    {
        return *this > static_cast<const wchar_t*>(text);
    }
    template <class P> VyIfMutableText<P, int> operator<=(P text) const
    {
        return *this <= static_cast<const wchar_t*>(text);
    }
    template <class P> VyIfMutableText<P, int> operator>=(P text) const
    {
        return *this >= static_cast<const wchar_t*>(text);
    }
    int CompareNoCase(const wchar_t* text) const;

    // Search: index or -1
    int Find(const wchar_t* text) const;
    int Find(wchar_t ch) const;
    int ReverseFind(wchar_t ch) const;

    // Extraction
    CVyString Left(int count, int byteCopy = 0) const;
    CVyString Right(int count) const;
    CVyString Mid(int start, int count = -1) const;

    // Editing in place
    void MakeLower();
    void MakeUpper();
    void TrimLeft();
    void TrimRight();                       // trailing blanks become NULs; capacity unchanged
    void Trim();
    int Replace(char oldCh, char newCh);    // count of occurrences; newCh 0 removes them
    int Replace(const wchar_t* oldText, const wchar_t* newText);   // always 0

    // Composition
    CVyString operator+(const CVyString& other) const;
    CVyString operator+(const wchar_t* text) const;
    CVyString operator-(const CVyString& other) const;
    CVyString operator-(const wchar_t* text) const;
    template <class P> VyIfMutableText<P, CVyString> operator-(P text) const
    {
        return *this - static_cast<const wchar_t*>(text);
    }

    // String list: assign the first item, Add the others, close with AddNull, walk with GetNext
    void Add(const wchar_t* item);
    void AddNull();
    wchar_t* GetNext(const wchar_t* cur) const;

    // Numbers
    int ToInt() const;
    double ToFloat() const;
    CVyString FromInt(int value, int radix = 10);
    CVyString FromFloat(double value, int decimals = 0);

    // String resources: through the module registry, or from one named module
    CVyString Load(UINT id, int maxLength = 1024);
    CVyString Load(UINT id, const wchar_t* fileName);

    // Code-page conversions
    CVyString FromAnsi(const char* text);
    CVyString FromUtf8(const char* text);
    int Wide2Ansi(char* dst, const wchar_t* src = NULL) const;   // dst holds 2 * length + 2 bytes
    int Wide2Utf8(char* dst, const wchar_t* src = NULL) const;   // dst holds 3 * length + 1 bytes

    wchar_t* m_pBuf;                        // owned block, null only after Free
    DWORD m_dwCopyMode;                     // non-zero: copies go through the byte-wise routine
};

#endif
