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
    CVyString(const wchar_t* text);     // a copy of text up to its first NUL (null: empty)
    CVyString(const CVyString& other);  // a copy of the other's text
    ~CVyString();

    // The standard library's strings, inline: the text up to the first NUL. A move leaves the source
    // without a buffer, as after Free. From a view only explicitly, as the standard string does, so
    // that a comparison with a view is the view's.
    CVyString(CVyString&& other) noexcept : m_pBuf(other.m_pBuf), m_dwCopyMode(0) { other.m_pBuf = nullptr; }
    // takes the other's buffer; the other is left without one; returns *this
    CVyString& operator=(CVyString&& other) noexcept
    {
        if (this != &other) {
            Free();
            m_pBuf = other.m_pBuf;
            other.m_pBuf = nullptr;
        }
        return *this;
    }
    // a copy of the text up to its first NUL
    CVyString(const std::wstring& text) : CVyString(text.c_str()) {}
    // copies the text up to its first NUL; returns *this
    CVyString& operator=(const std::wstring& text) { return *this = text.c_str(); }
    // a copy of the text, empty without a buffer
    std::wstring str() const { return m_pBuf ? std::wstring(m_pBuf) : std::wstring(); }
#ifdef __cpp_lib_string_view
    // a copy of the text up to its first NUL
    explicit CVyString(std::wstring_view text) : CVyString(std::wstring(text)) {}
    // copies the text up to its first NUL; returns *this
    CVyString& operator=(std::wstring_view text) { return *this = std::wstring(text); }
    // the text without a copy, valid until the next reallocation; empty without a buffer
    std::wstring_view view() const noexcept { return m_pBuf ? std::wstring_view(m_pBuf) : std::wstring_view(); }
    operator std::wstring_view() const noexcept { return view(); }  // the text as view()
#endif

    // Storage and access
    CVyString New(int n);                   // n spaces and a NUL; n < 0 changes nothing
    void Free();                            // leaves the object without a buffer
    void Empty();                           // makes the text empty (a one-slot buffer)
    // No arguments: the text length. Two texts: 16 when both non-empty and equal, else 0.
    int GetLength(const wchar_t* a = nullptr, const wchar_t* b = nullptr) const;
    int GetSize() const;                    // capacity in slots, terminator included
    int IsEmpty() const;                    // non-zero when the text is empty or there is no buffer
    wchar_t* GetBuffer() const;  // the owned buffer (null only after Free); valid until the next reallocation
    wchar_t* GetBuffer(void* dst, const void* src, int nBytes) const;   // byte-wise copy, returns dst
    operator wchar_t*() const;              // the owned buffer, as GetBuffer()
    wchar_t GetAt(int i) const;  // the unit at i, 0 for an index outside the buffer
    void SetAt(int i, wchar_t ch);  // writes ch at i inside the buffer; an index outside changes nothing
    void makestr(wchar_t* dst) const;       // dst must come from malloc: its block size bounds the copy

    // Assignment and copying
    CVyString& operator=(const wchar_t* text);     // copies text (null: empty); returns *this
    CVyString& operator=(const CVyString& other);  // copies the other's text; returns *this
    void CloneTo(CVyString& dest) const;           // copies the text into dest

    // Comparison, ordinal by code unit; operator!= gives -1, 0 or +1
    int operator==(const CVyString& other) const;  // 1 when both texts are equal (ordinal), else 0
    int operator==(const wchar_t* text) const;     // 1 when equal to text (null counts as empty), else 0
    int operator!=(const CVyString& other) const;  // -1, 0 or +1 as the texts order
    int operator!=(const wchar_t* text) const;     // -1, 0 or +1 as the text orders against text
    int operator<(const CVyString& other) const;   // 1 when this text orders first
    int operator<(const wchar_t* text) const;      // 1 when this text orders before text
    int operator>(const CVyString& other) const;   // 1 when this text orders after the other
    int operator>(const wchar_t* text) const;      // 1 when this text orders after text
    int operator<=(const CVyString& other) const;  // 1 unless this text orders after the other
    int operator<=(const wchar_t* text) const;     // 1 unless this text orders after text
    int operator>=(const CVyString& other) const;  // 1 unless this text orders first
    int operator>=(const wchar_t* text) const;  // 1 unless this text orders before text
    // A text the host may still write to: without these, the conversion to a text pointer would make
    // the built-in pointer operators compete with the ones above. Templates, so that an integer null
    // constant and nullptr still pick the const forms.
    template <class P> VyIfMutableText<P, int> operator==(P text) const
    {
        return *this == static_cast<const wchar_t*>(text);
    }
    template <class P> VyIfMutableText<P, int> operator!=(P text) const  // as operator!= with a const text
    {
        return *this != static_cast<const wchar_t*>(text);
    }
    template <class P> VyIfMutableText<P, int> operator<(P text) const   // as operator< with a const text
    {
        return *this < static_cast<const wchar_t*>(text);
    }
    template <class P> VyIfMutableText<P, int> operator>(P text) const   // as operator> with a const text
    {
        return *this > static_cast<const wchar_t*>(text);
    }
    template <class P> VyIfMutableText<P, int> operator<=(P text) const  // as operator<= with a const text
    {
        return *this <= static_cast<const wchar_t*>(text);
    }
    template <class P> VyIfMutableText<P, int> operator>=(P text) const  // as operator>= with a const text
    {
        return *this >= static_cast<const wchar_t*>(text);
    }
    // 1 when equal to text ignoring case (null counts as empty), else 0
    int CompareNoCase(const wchar_t* text) const;

    // Search: index or -1
    int Find(const wchar_t* text) const;                // index of the first occurrence of text
    int Find(wchar_t ch) const;                         // index of the first ch
    int ReverseFind(wchar_t ch) const;                  // index of the last ch

    // Extraction
    CVyString Left(int count, int byteCopy = 0) const;  // the first count units (all when shorter; empty for
                                                        // count <= 0); byteCopy: copied byte by byte
    CVyString Right(int count) const;  // the last count units (all when shorter; empty for count <= 0)
    // count units from start (the rest when count < 0); empty when start is past the end
    CVyString Mid(int start, int count = -1) const;

    // Editing in place
    void MakeLower();                       // folds A-Z to a-z; other characters stay
    void MakeUpper();                       // turns a-z into A-Z; other characters stay
    void TrimLeft();                        // drops leading blanks
    void TrimRight();                       // trailing blanks become NULs; capacity unchanged
    void Trim();                            // drops leading and trailing blanks
    int Replace(char oldCh, char newCh);    // count of occurrences; newCh 0 removes them
    int Replace(const wchar_t* oldText, const wchar_t* newText);   // always 0

    // Composition
    CVyString operator+(const CVyString& other) const;  // a new string: this text followed by the other
    CVyString operator+(const wchar_t* text) const;                // a new string: this text followed by text
    // a new string: this text with every occurrence of the other removed
    CVyString operator-(const CVyString& other) const;
    // a new string: this text with every occurrence of text removed
    CVyString operator-(const wchar_t* text) const;
    // as operator- with a const text
    template <class P> VyIfMutableText<P, CVyString> operator-(P text) const
    {
        return *this - static_cast<const wchar_t*>(text);
    }

    // String list: assign the first item, Add the others, close with AddNull, walk with GetNext
    void Add(const wchar_t* item);  // appends item (trailing blanks trimmed) after the last item's NUL
    void AddNull();  // closes the list with its second NUL
    // the item after cur (the first for null), null past the last item or for a pointer outside the list
    wchar_t* GetNext(const wchar_t* cur) const;

    // Numbers
    int ToInt() const;       // leading decimal number (0 when there is none)
    double ToFloat() const;  // leading floating-point number (0 when there is none)
    // sets the text to value in radix 2 to 36 (another radix: empty); returns a copy
    CVyString FromInt(int value, int radix = 10);
    // sets the text to value with decimals places (6 when 0 or less); returns a copy
    CVyString FromFloat(double value, int decimals = 0);

    // String resources: through the module registry, or from one named module
    CVyString Load(UINT id, int maxLength = 1024);  // sets the text to string id of the first registered
                                                    // module that has it, at most maxLength - 1 units
    // sets the text to string id of the module file fileName (at most 1023 units; empty without it)
    CVyString Load(UINT id, const wchar_t* fileName);

    // Code-page conversions
    CVyString FromAnsi(const char* text);  // sets the text from the ANSI code page; returns a copy
    CVyString FromUtf8(const char* text);                        // sets the text from UTF-8; returns a copy
    int Wide2Ansi(char* dst, const wchar_t* src = nullptr) const;  // dst holds 2 * length + 2 bytes
    int Wide2Utf8(char* dst, const wchar_t* src = nullptr) const;  // dst holds 3 * length + 1 bytes

    wchar_t* m_pBuf;                        // owned block, null only after Free
    DWORD m_dwCopyMode;                     // non-zero: copies go through the byte-wise routine
};

#endif
