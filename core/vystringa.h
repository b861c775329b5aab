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
    CVyStringA(const char* text);         // a copy of text up to its first NUL (null: empty)
    CVyStringA(const CVyStringA& other);  // a copy of the other's text
    ~CVyStringA();

    // The standard library's strings, inline: the text up to the first NUL. A move leaves the source
    // without a buffer, as after Free. From a view only explicitly, as the standard string does, so
    // that a comparison with a view is the view's.
    CVyStringA(CVyStringA&& other) noexcept : m_pBuf(other.m_pBuf), m_dwCopyMode(0) { other.m_pBuf = nullptr; }
    // takes the other's buffer; the other is left without one; returns *this
    CVyStringA& operator=(CVyStringA&& other) noexcept
    {
        if (this != &other) {
            Free();
            m_pBuf = other.m_pBuf;
            other.m_pBuf = nullptr;
        }
        return *this;
    }
    // a copy of the text up to its first NUL
    CVyStringA(const std::string& text) : CVyStringA(text.c_str()) {}
    // copies the text up to its first NUL; returns *this
    CVyStringA& operator=(const std::string& text) { return *this = text.c_str(); }
    // a copy of the text, empty without a buffer
    std::string str() const { return m_pBuf ? std::string(m_pBuf) : std::string(); }
#ifdef __cpp_lib_string_view
    // a copy of the text up to its first NUL
    explicit CVyStringA(std::string_view text) : CVyStringA(std::string(text)) {}
    // copies the text up to its first NUL; returns *this
    CVyStringA& operator=(std::string_view text) { return *this = std::string(text); }
    // the text without a copy, valid until the next reallocation; empty without a buffer
    std::string_view view() const noexcept { return m_pBuf ? std::string_view(m_pBuf) : std::string_view(); }
    operator std::string_view() const noexcept { return view(); }  // the text as view()
#endif

    // Storage and access
    CVyStringA New(int n);                  // n spaces and a NUL; n < 0 changes nothing
    void Free();                            // leaves the object without a buffer
    void Empty();                           // makes the text empty (a one-slot buffer)
    // No arguments: the text length. Two texts: 16 when both non-empty and equal, else 0.
    int GetLength(const char* a = nullptr, const char* b = nullptr) const;
    int GetSize() const;                    // capacity in slots, terminator included
    int IsEmpty() const;                    // non-zero when the text is empty or there is no buffer
    char* GetBuffer() const;  // the owned buffer (null only after Free); valid until the next reallocation
    char* GetBuffer(void* dst, const void* src, int nBytes) const;   // byte-wise copy, returns dst
    operator char*() const;                 // the owned buffer, as GetBuffer()
    char GetAt(int i) const;  // the unit at i, 0 for an index outside the buffer
    void SetAt(int i, char ch);  // writes ch at i inside the buffer; an index outside changes nothing
    void makestr(char* dst) const;          // dst must come from malloc: its block size bounds the copy

    // Assignment and copying
    CVyStringA& operator=(const char* text);         // copies text (null: empty); returns *this
    CVyStringA& operator=(const CVyStringA& other);  // copies the other's text; returns *this
    void CloneTo(CVyStringA& dest) const;           // copies the text into dest

    // Comparison, ordinal by code unit; operator!= gives -1, 0 or +1
    int operator==(const CVyStringA& other) const;  // 1 when both texts are equal (ordinal), else 0
    int operator==(const char* text) const;         // 1 when equal to text (null counts as empty), else 0
    int operator!=(const CVyStringA& other) const;  // -1, 0 or +1 as the texts order
    int operator!=(const char* text) const;         // -1, 0 or +1 as the text orders against text
    int operator<(const CVyStringA& other) const;   // 1 when this text orders first
    int operator<(const char* text) const;          // 1 when this text orders before text
    int operator>(const CVyStringA& other) const;   // 1 when this text orders after the other
    int operator>(const char* text) const;          // 1 when this text orders after text
    int operator<=(const CVyStringA& other) const;  // 1 unless this text orders after the other
    int operator<=(const char* text) const;         // 1 unless this text orders after text
    int operator>=(const CVyStringA& other) const;  // 1 unless this text orders first
    int operator>=(const char* text) const;  // 1 unless this text orders before text
    // A text the host may still write to: without these, the conversion to a text pointer would make
    // the built-in pointer operators compete with the ones above. Templates, so that an integer null
    // constant and nullptr still pick the const forms.
    template <class P> VyIfMutableTextA<P, int> operator==(P text) const
    {
        return *this == static_cast<const char*>(text);
    }
    template <class P> VyIfMutableTextA<P, int> operator!=(P text) const  // as operator!= with a const text
    {
        return *this != static_cast<const char*>(text);
    }
    template <class P> VyIfMutableTextA<P, int> operator<(P text) const   // as operator< with a const text
    {
        return *this < static_cast<const char*>(text);
    }
    template <class P> VyIfMutableTextA<P, int> operator>(P text) const   // as operator> with a const text
    {
        return *this > static_cast<const char*>(text);
    }
    template <class P> VyIfMutableTextA<P, int> operator<=(P text) const  // as operator<= with a const text
    {
        return *this <= static_cast<const char*>(text);
    }
    template <class P> VyIfMutableTextA<P, int> operator>=(P text) const  // as operator>= with a const text
    {
        return *this >= static_cast<const char*>(text);
    }
    // 1 when equal to text ignoring case (null counts as empty), else 0
    int CompareNoCase(const char* text) const;

    // Search: index or -1
    int Find(const char* text) const;                    // index of the first occurrence of text
    int Find(char ch) const;                             // index of the first ch
    int ReverseFind(char ch) const;                      // index of the last ch

    // Extraction
    CVyStringA Left(int count, int byteCopy = 0) const;  // the first count units (all when shorter; empty for
                                                         // count <= 0); byteCopy: copied byte by byte
    CVyStringA Right(int count) const;  // the last count units (all when shorter; empty for count <= 0)
    // count units from start (the rest when count < 0); empty when start is past the end
    CVyStringA Mid(int start, int count = -1) const;

    // Editing in place
    void MakeLower();                       // folds A-Z to a-z; other characters stay
    void MakeUpper();                       // turns a-z into A-Z; other characters stay
    void TrimLeft();                        // drops leading blanks
    void TrimRight();                       // trailing blanks become NULs; capacity unchanged
    void Trim();                            // drops leading and trailing blanks
    int Replace(char oldCh, char newCh);    // count of occurrences; newCh 0 removes them
    int Replace(const char* oldText, const char* newText);   // always 0

    // Composition
    CVyStringA operator+(const CVyStringA& other) const;     // a new string: this text followed by the other
    CVyStringA operator+(const char* text) const;            // a new string: this text followed by text
    // a new string: this text with every occurrence of the other removed
    CVyStringA operator-(const CVyStringA& other) const;
    // a new string: this text with every occurrence of text removed
    CVyStringA operator-(const char* text) const;
    // as operator- with a const text
    template <class P> VyIfMutableTextA<P, CVyStringA> operator-(P text) const
    {
        return *this - static_cast<const char*>(text);
    }

    // String list: assign the first item, Add the others, close with AddNull, walk with GetNext
    void Add(const char* item);  // appends item (trailing blanks trimmed) after the last item's NUL
    void AddNull();  // closes the list with its second NUL
    // the item after cur (the first for null), null past the last item or for a pointer outside the list
    char* GetNext(const char* cur) const;

    // Numbers
    int ToInt() const;       // leading decimal number (0 when there is none)
    double ToFloat() const;  // leading floating-point number (0 when there is none)
    // sets the text to value in radix 2 to 36 (another radix: empty); returns a copy
    CVyStringA FromInt(int value, int radix = 10);

    // String resources: through the module registry, or from one named module
    CVyStringA Load(UINT id, int maxLength = 1024);  // sets the text to string id of the first registered
                                                     // module that has it, at most maxLength - 1 bytes
    // sets the text to string id of the module file fileName (at most 1023 bytes; empty without it)
    CVyStringA Load(UINT id, const char* fileName);

    // Conversions from UTF-16
    CVyStringA FromWide(const wchar_t* text16);     // to the ANSI code page
    CVyStringA FromWideToUtf8(const wchar_t* text16);  // sets the text to text16 in UTF-8; returns a copy

    char* m_pBuf;                           // owned block, null only after Free
    DWORD m_dwCopyMode;                     // non-zero: copies go through the byte-wise routine
};

#endif
