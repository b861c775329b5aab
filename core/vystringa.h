// Narrow (8-bit: ANSI code page or UTF-8) twin of CVyString, with the same operations on bytes.
#ifndef VYCLASS_CORE_VYSTRINGA_H
#define VYCLASS_CORE_VYSTRINGA_H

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
using VyIfMutableTextA = typename std::enable_if<std::is_same<P, char*>::value, R>::type;

// Holds bytes up to the first NUL. Every change of length allocates a block of exactly
// length + 1 bytes; there is no stored length and no growth reserve. Pointers from GetBuffer or the
// conversion to char* stay valid until the next operation that reallocates.
// Out of memory, an allocating operation throws std::bad_alloc and nothing in the library catches it.
// On i686 the exception cannot cross from the DLL into the host, so it ends the process; on x86_64 it
// reaches the host, which may catch it (the string is then left empty or unchanged, never dangling).
class VYCLASS_API CVyStringA {
public:
    CVyStringA();
    CVyStringA(const char* text);
    CVyStringA(const CVyStringA& other);
    ~CVyStringA();

    // The standard library's strings, inline: the text up to the first NUL. A move leaves the source
    // without a buffer, as after Free. From a view only explicitly, as the standard string does, so
    // that a comparison with a view is the view's.
    CVyStringA(CVyStringA&& other) noexcept : m_pBuf(other.m_pBuf), m_dwCopyMode(0) { other.m_pBuf = nullptr; }
    CVyStringA& operator=(CVyStringA&& other) noexcept
    {
        if (this != &other) {
            Free();
            m_pBuf = other.m_pBuf;
            other.m_pBuf = nullptr;
        }
        return *this;
    }
    CVyStringA(const std::string& text) : CVyStringA(text.c_str()) {}
    CVyStringA& operator=(const std::string& text) { return *this = text.c_str(); }
    std::string str() const { return m_pBuf ? std::string(m_pBuf) : std::string(); }
#ifdef __cpp_lib_string_view
    explicit CVyStringA(std::string_view text) : CVyStringA(std::string(text)) {}
    CVyStringA& operator=(std::string_view text) { return *this = std::string(text); }
    std::string_view view() const noexcept { return m_pBuf ? std::string_view(m_pBuf) : std::string_view(); }
    operator std::string_view() const noexcept { return view(); }
#endif

    // Storage and access
    CVyStringA New(int n);                  // n spaces and a NUL; n < 0 changes nothing
    void Free();                            // leaves the object without a buffer
    void Empty();
    // No arguments: the text length. Two texts: 16 when both non-empty and equal, else 0.
    int GetLength(const char* a = NULL, const char* b = NULL) const;
    int GetSize() const;                    // capacity in slots, terminator included
    int IsEmpty() const;
    char* GetBuffer() const;
    char* GetBuffer(void* dst, const void* src, int nBytes) const;   // byte-wise copy, returns dst
    operator char*() const;
    char GetAt(int i) const;
    void SetAt(int i, char ch);
    void makestr(char* dst) const;          // dst must come from malloc: its block size bounds the copy

    // Assignment and copying
    CVyStringA& operator=(const char* text);
    CVyStringA& operator=(const CVyStringA& other);
    void CloneTo(CVyStringA& dest) const;

    // Comparison, ordinal by code unit; operator!= gives -1, 0 or +1
    int operator==(const CVyStringA& other) const;
    int operator==(const char* text) const;
    int operator!=(const CVyStringA& other) const;
    int operator!=(const char* text) const;
    int operator<(const CVyStringA& other) const;
    int operator<(const char* text) const;
    int operator>(const CVyStringA& other) const;
    int operator>(const char* text) const;
    int operator<=(const CVyStringA& other) const;
    int operator<=(const char* text) const;
    int operator>=(const CVyStringA& other) const;
    int operator>=(const char* text) const;
    // A text the host may still write to: without these, the conversion to a text pointer would make
    // the built-in pointer operators compete with the ones above. Templates, so that NULL and nullptr
    // still pick the const forms.
    template <class P> VyIfMutableTextA<P, int> operator==(P text) const
    {
        return *this == static_cast<const char*>(text);
    }
    template <class P> VyIfMutableTextA<P, int> operator!=(P text) const
    {
        return *this != static_cast<const char*>(text);
    }
    template <class P> VyIfMutableTextA<P, int> operator<(P text) const
    {
        return *this < static_cast<const char*>(text);
    }
    template <class P> VyIfMutableTextA<P, int> operator>(P text) const
    {
        return *this > static_cast<const char*>(text);
    }
    template <class P> VyIfMutableTextA<P, int> operator<=(P text) const
    {
        return *this <= static_cast<const char*>(text);
    }
    template <class P> VyIfMutableTextA<P, int> operator>=(P text) const
    {
        return *this >= static_cast<const char*>(text);
    }
    int CompareNoCase(const char* text) const;

    // Search: index or -1
    int Find(const char* text) const;
    int Find(char ch) const;
    int ReverseFind(char ch) const;

    // Extraction
    CVyStringA Left(int count, int byteCopy = 0) const;
    CVyStringA Right(int count) const;
    CVyStringA Mid(int start, int count = -1) const;

    // Editing in place
    void MakeLower();
    void MakeUpper();
    void TrimLeft();
    void TrimRight();                       // trailing blanks become NULs; capacity unchanged
    void Trim();
    int Replace(char oldCh, char newCh);    // count of occurrences; newCh 0 removes them
    int Replace(const char* oldText, const char* newText);   // always 0

    // Composition
    CVyStringA operator+(const CVyStringA& other) const;
    CVyStringA operator+(const char* text) const;
    CVyStringA operator-(const CVyStringA& other) const;
    CVyStringA operator-(const char* text) const;
    template <class P> VyIfMutableTextA<P, CVyStringA> operator-(P text) const
    {
        return *this - static_cast<const char*>(text);
    }

    // String list: assign the first item, Add the others, close with AddNull, walk with GetNext
    void Add(const char* item);
    void AddNull();
    char* GetNext(const char* cur) const;

    // Numbers
    int ToInt() const;
    double ToFloat() const;
    CVyStringA FromInt(int value, int radix = 10);

    // String resources: through the module registry, or from one named module
    CVyStringA Load(UINT id, int maxLength = 1024);
    CVyStringA Load(UINT id, const char* fileName);

    // Conversions from UTF-16
    CVyStringA FromWide(const wchar_t* text16);     // to the ANSI code page
    CVyStringA FromWideToUtf8(const wchar_t* text16);

    char* m_pBuf;                           // owned block, null only after Free
    DWORD m_dwCopyMode;                     // non-zero: copies go through the byte-wise routine
};

#endif
