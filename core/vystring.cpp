#include "core/vystring.h"

#include "core/module.h"
#include "core/vystrops.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

namespace {

const wchar_t kEmpty[1] = {0};
const int kNumberSlots = 100;       // FromInt and FromFloat write into a New(100) block
const int kFloatScratch = 32;       // FromFloat's formatted text, terminator included
const int kMaxExpDecimals = 23;     // "-d." + 23 digits + "e+308" still fits the scratch
const int kMaxFixedDecimals = 100;  // bounds the trial formatting of huge precisions
const double kMaxFixedMagnitude = 1e30;   // 31 integer digits at most in fixed form
const int kFileStringSlots = 1024;  // Load(id, fileName) reads at most 1023 characters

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
        char trial[kMaxFixedDecimals + 40];
        int places = decimals < kMaxFixedDecimals ? decimals : kMaxFixedDecimals;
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

} // namespace

CVyString::CVyString() : m_pBuf(vystr::SpaceBlock<wchar_t>(0)), m_dwCopyMode(0)
{
}

CVyString::CVyString(const wchar_t* text) : m_pBuf(nullptr), m_dwCopyMode(0)
{
    Assign(text, vystr::Length(text));
}

CVyString::CVyString(const CVyString& other) : m_pBuf(nullptr), m_dwCopyMode(0)
{
    Assign(other.Text(), other.GetLength());
}

CVyString::~CVyString()
{
    Free();
}

CVyString CVyString::New(int n)
{
    if (n >= 0) {
        Free();
        m_pBuf = vystr::SpaceBlock<wchar_t>(n);
    }
    return *this;
}

void CVyString::Free()
{
    free(m_pBuf);
    m_pBuf = nullptr;
}

void CVyString::Empty()
{
    New(0);
}

int CVyString::GetLength(const wchar_t* a, const wchar_t* b) const
{
    if (!a && !b)
        return vystr::Length(m_pBuf);
    if (!a || !b)
        return 0;
    // Hosts test the result against 16, not against non-zero.
    return (*a && vystr::Compare(a, b) == 0) ? 16 : 0;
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
    if (!dst || !src || nBytes <= 0)
        return m_pBuf;
    return static_cast<wchar_t*>(vystr::CopyBytes(dst, src, nBytes));
}

CVyString::operator wchar_t*() const
{
    return m_pBuf;
}

wchar_t CVyString::GetAt(int i) const
{
    return (i >= 0 && i < GetSize()) ? m_pBuf[i] : 0;
}

void CVyString::SetAt(int i, wchar_t ch)
{
    if (i >= 0 && i < GetSize())
        m_pBuf[i] = ch;
}

void CVyString::makestr(wchar_t* dst) const
{
    int room = vystr::Capacity(dst);
    if (room < 1)
        return;
    int n = GetLength();
    if (n + 1 > room) {
        dst[0] = 0;
        return;
    }
    CopyUnits(dst, Text(), n + 1);
}

CVyString CVyString::operator=(const wchar_t* text)
{
    Assign(text, vystr::Length(text));
    return *this;
}

CVyString CVyString::operator=(const CVyString& other)
{
    Assign(other.Text(), other.GetLength());
    return *this;
}

void CVyString::CloneTo(CVyString& dest) const
{
    dest.Assign(Text(), GetLength());
}

int CVyString::operator==(const CVyString& other) const
{
    return vystr::Compare(Text(), other.Text()) == 0;
}

int CVyString::operator==(const wchar_t* text) const
{
    return vystr::Compare(Text(), text) == 0;
}

int CVyString::operator!=(const CVyString& other) const
{
    return vystr::Compare(Text(), other.Text());
}

int CVyString::operator!=(const wchar_t* text) const
{
    return vystr::Compare(Text(), text);
}

int CVyString::operator<(const CVyString& other) const
{
    return vystr::Compare(Text(), other.Text()) < 0;
}

int CVyString::operator<(const wchar_t* text) const
{
    return vystr::Compare(Text(), text) < 0;
}

int CVyString::operator>(const CVyString& other) const
{
    return vystr::Compare(Text(), other.Text()) > 0;
}

int CVyString::operator>(const wchar_t* text) const
{
    return vystr::Compare(Text(), text) > 0;
}

int CVyString::operator<=(const CVyString& other) const
{
    return vystr::Compare(Text(), other.Text()) <= 0;
}

int CVyString::operator<=(const wchar_t* text) const
{
    return vystr::Compare(Text(), text) <= 0;
}

int CVyString::operator>=(const CVyString& other) const
{
    return vystr::Compare(Text(), other.Text()) >= 0;
}

int CVyString::operator>=(const wchar_t* text) const
{
    return vystr::Compare(Text(), text) >= 0;
}

int CVyString::CompareNoCase(const wchar_t* text) const
{
    return ::lstrcmpiW(Text(), text ? text : kEmpty) == 0;
}

int CVyString::Find(const wchar_t* text) const
{
    return vystr::FindText(Text(), GetLength(), text);
}

int CVyString::Find(wchar_t ch) const
{
    return vystr::FindUnit(Text(), GetLength(), ch);
}

int CVyString::ReverseFind(wchar_t ch) const
{
    return vystr::ReverseFindUnit(Text(), GetLength(), ch);
}

CVyString CVyString::Left(int count, int byteCopy) const
{
    CVyString result;
    if (count <= 0)
        return result;
    int len = GetLength();
    int n = count < len ? count : len;
    result.New(n);
    if (byteCopy)
        GetBuffer(result.m_pBuf, Text(), n * static_cast<int>(sizeof(wchar_t)));
    else
        std::memcpy(result.m_pBuf, Text(), n * sizeof(wchar_t));
    return result;
}

CVyString CVyString::Right(int count) const
{
    CVyString result;
    if (count <= 0)
        return result;
    int len = GetLength();
    int n = count < len ? count : len;
    result.Assign(Text() + (len - n), n);
    return result;
}

CVyString CVyString::Mid(int start, int count) const
{
    CVyString result;
    int len = GetLength();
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
    result.Assign(Text() + start, count);
    return result;
}

void CVyString::MakeLower()
{
    for (int i = 0, n = GetLength(); i < n; ++i)
        m_pBuf[i] = vystr::FoldAscii(m_pBuf[i]);
}

void CVyString::MakeUpper()
{
    for (int i = 0, n = GetLength(); i < n; ++i)
        m_pBuf[i] = vystr::UpperAscii(m_pBuf[i]);
}

void CVyString::TrimLeft()
{
    int n = GetLength();
    int k = 0;
    while (k < n && vystr::IsBlank(m_pBuf[k]))
        ++k;
    if (k > 0)
        std::memmove(m_pBuf, m_pBuf + k, (n - k + 1) * sizeof(wchar_t));
}

void CVyString::TrimRight()
{
    for (int i = GetLength() - 1; i >= 0 && vystr::IsBlank(m_pBuf[i]); --i)
        m_pBuf[i] = 0;
}

void CVyString::Trim()
{
    TrimRight();
    TrimLeft();
}

int CVyString::Replace(char oldCh, char newCh)
{
    // The characters widen with sign extension, as a signed char converts.
    wchar_t from = static_cast<wchar_t>(static_cast<signed char>(oldCh));
    wchar_t to = static_cast<wchar_t>(static_cast<signed char>(newCh));
    int n = GetLength();
    int count = 0;
    int w = 0;
    for (int r = 0; r < n; ++r) {
        wchar_t c = m_pBuf[r];
        if (c == from) {
            ++count;
            if (to == 0)
                continue;
            c = to;
        }
        m_pBuf[w++] = c;
    }
    if (w < n)
        m_pBuf[w] = 0;
    return count;
}

int CVyString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    int m = vystr::Length(oldText);
    if (m == 0)
        return 0;
    CVyString work(*this);
    CVyString result;
    bool found = false;
    for (int p; (p = work.Find(oldText)) >= 0;) {
        result = result + work.Left(p) + newText;
        work = work.Mid(p + m);
        found = true;
    }
    if (found)
        *this = result + work;
    return 0;
}

CVyString CVyString::operator+(const CVyString& other) const
{
    return Concat(other.Text());
}

CVyString CVyString::operator+(const wchar_t* text) const
{
    return Concat(text);
}

CVyString CVyString::operator-(const CVyString& other) const
{
    return Remove(other.Text());
}

CVyString CVyString::operator-(const wchar_t* text) const
{
    return Remove(text);
}

void CVyString::Add(const wchar_t* item)
{
    CVyString piece(item);
    piece.TrimRight();
    int m = piece.GetLength();
    if (!m_pBuf)
        Empty();
    TrimRight();
    int cap = GetSize();
    int e = cap > 1 ? vystr::LastItemEnd(m_pBuf, cap - 1) : 0;
    wchar_t* block = vystr::Alloc<wchar_t>(e + m + 2);
    std::memcpy(block, m_pBuf, (e + 1) * sizeof(wchar_t));
    std::memcpy(block + e + 1, piece.m_pBuf, m * sizeof(wchar_t));
    block[e + m + 1] = 0;
    Adopt(block);
    TrimRight();
}

void CVyString::AddNull()
{
    if (!m_pBuf)
        Empty();
    TrimRight();
    int n = GetSize();
    if (m_pBuf[n - 1] == 0) {
        wchar_t* block = vystr::Alloc<wchar_t>(n + 1);
        std::memcpy(block, m_pBuf, n * sizeof(wchar_t));
        block[n] = 0;
        Adopt(block);
        return;
    }
    int e = vystr::LastItemEnd(m_pBuf, n - 2);
    if (e > 0)
        m_pBuf[e + 1] = 0;
}

wchar_t* CVyString::GetNext(const wchar_t* cur) const
{
    if (!cur)
        return m_pBuf;
    int cap = GetSize();
    if (!m_pBuf || cur < m_pBuf || cur >= m_pBuf + cap)
        return nullptr;
    int i = static_cast<int>(cur - m_pBuf);
    int next = i + vystr::BoundedLength(cur, cap - i) + 1;
    if (next >= cap - 1 || m_pBuf[next] == 0)
        return nullptr;
    return m_pBuf + next;
}

int CVyString::ToInt() const
{
    return static_cast<int>(std::wcstol(Text(), nullptr, 10));
}

double CVyString::ToFloat() const
{
    return std::wcstod(Text(), nullptr);
}

CVyString CVyString::FromInt(int value, int radix)
{
    New(kNumberSlots);
    if (radix < 2 || radix > 36)
        m_pBuf[0] = 0;
    else
        vystr::FormatInt(m_pBuf, value, radix);
    return *this;
}

CVyString CVyString::FromFloat(double value, int decimals)
{
    char scratch[kFloatScratch];
    FormatFloat(scratch, value, decimals > 0 ? decimals : 6);
    New(kNumberSlots);
    int i = 0;
    for (; scratch[i] && i < kFloatScratch - 1; ++i)
        m_pBuf[i] = static_cast<unsigned char>(scratch[i]);
    m_pBuf[i] = 0;
    return *this;
}

CVyString CVyString::Load(UINT id, int maxLength)
{
    // LoadStringW with a size of 0 writes a pointer into the buffer instead of text.
    if (maxLength < 1) {
        Empty();
        return *this;
    }
    New(maxLength);
    CVyModuleMan::m_MB.GoHead();
    for (HINSTANCE h = g_ModuleMan.GetCurrentInst(); h; h = g_ModuleMan.GetNextInst()) {
        if (::LoadStringW(h, id, m_pBuf, maxLength) > 0)
            break;
    }
    TrimRight();
    return *this;
}

CVyString CVyString::Load(UINT id, const wchar_t* fileName)
{
    // The named file is mapped as resources only, so that none of its code runs.
    HMODULE hModule = fileName ? ::LoadLibraryExW(fileName, nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)
                               : nullptr;
    New(kFileStringSlots);
    ::LoadStringW(hModule, id, m_pBuf, kFileStringSlots);
    if (hModule)
        ::FreeLibrary(hModule);
    TrimRight();
    return *this;
}

CVyString CVyString::FromAnsi(const char* text)
{
    if (!text) {
        Empty();
        return *this;
    }
    int n = vystr::Length(text);
    New(n + 4);
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, n, m_pBuf, n);
    TrimRight();
    return *this;
}

CVyString CVyString::FromUtf8(const char* text)
{
    if (!text) {
        Empty();
        return *this;
    }
    int n = vystr::Length(text);
    New(n + 4);
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text, n, m_pBuf, n);
    TrimRight();
    return *this;
}

int CVyString::Wide2Ansi(char* dst, const wchar_t* src) const
{
    if (!dst)
        return 0;
    if (!src)
        src = Text();
    int n = vystr::Length(src);
    return ::WideCharToMultiByte(CP_ACP, 0, src, -1, dst, 2 * n + 2, nullptr, nullptr);
}

int CVyString::Wide2Utf8(char* dst, const wchar_t* src) const
{
    if (!dst)
        return 0;
    if (!src)
        src = Text();
    int n = vystr::Length(src);
    return ::WideCharToMultiByte(CP_UTF8, 0, src, -1, dst, 3 * n + 1, nullptr, nullptr);
}

const wchar_t* CVyString::Text() const
{
    return m_pBuf ? m_pBuf : kEmpty;
}

void CVyString::CopyUnits(wchar_t* dst, const wchar_t* src, int n) const
{
    if (m_dwCopyMode)
        GetBuffer(dst, src, n * static_cast<int>(sizeof(wchar_t)));
    else
        std::memcpy(dst, src, n * sizeof(wchar_t));
}

// Builds the new block before releasing the old one, so the source may lie in this buffer.
void CVyString::Assign(const wchar_t* text, int n)
{
    wchar_t* block = vystr::Alloc<wchar_t>(n + 1);
    if (n > 0)
        CopyUnits(block, text, n);
    block[n] = 0;
    Adopt(block);
}

void CVyString::Adopt(wchar_t* block)
{
    free(m_pBuf);
    m_pBuf = block;
}

// Keeps the capacity of the source; matches are skipped left to right without overlap.
CVyString CVyString::Remove(const wchar_t* text) const
{
    CVyString result;
    int cap = GetSize();
    if (cap < 1)
        return result;
    wchar_t* block = vystr::Alloc<wchar_t>(cap);
    std::memcpy(block, m_pBuf, cap * sizeof(wchar_t));
    result.Adopt(block);
    int n = GetLength();
    int m = vystr::Length(text);
    int w = 0;
    for (int r = 0; r < n;) {
        if (m > 0 && r + m <= n && vystr::MatchAt(m_pBuf, r, text, m)) {
            r += m;
            continue;
        }
        block[w++] = m_pBuf[r++];
    }
    block[w] = 0;
    return result;
}

CVyString CVyString::Concat(const wchar_t* text) const
{
    int a = GetLength();
    int b = vystr::Length(text);
    CVyString result;
    wchar_t* block = vystr::Alloc<wchar_t>(a + b + 1);
    CopyUnits(block, Text(), a);
    if (b > 0)
        CopyUnits(block + a, text, b);
    block[a + b] = 0;
    result.Adopt(block);
    return result;
}
