#include "core/vystringa.h"

#include "core/module.h"
#include "core/vystrops.h"

#include <cstdlib>

namespace {

const char kEmpty[1] = {0};
const int kNumberSlots = 100;       // FromInt writes into a New(100) block
const int kFileStringSlots = 1024;  // Load(id, fileName) reads into at most 1024 bytes

} // namespace

CVyStringA::CVyStringA() : m_pBuf(vystr::SpaceBlock<char>(0)), m_dwCopyMode(0)
{
}

CVyStringA::CVyStringA(const char* text) : m_pBuf(nullptr), m_dwCopyMode(0)
{
    Assign(text, vystr::Length(text));
}

CVyStringA::CVyStringA(const CVyStringA& other) : m_pBuf(nullptr), m_dwCopyMode(0)
{
    Assign(other.Text(), other.GetLength());
}

CVyStringA::~CVyStringA()
{
    Free();
}

CVyStringA CVyStringA::New(int n)
{
    if (n >= 0) {
        Free();
        m_pBuf = vystr::SpaceBlock<char>(n);
    }
    return *this;
}

void CVyStringA::Free()
{
    free(m_pBuf);
    m_pBuf = nullptr;
}

void CVyStringA::Empty()
{
    New(0);
}

int CVyStringA::GetLength(const char* a, const char* b) const
{
    if (!a && !b)
        return vystr::Length(m_pBuf);
    if (!a || !b)
        return 0;
    // Hosts test the result against 16, not against non-zero.
    return (*a && vystr::Compare(a, b) == 0) ? 16 : 0;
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
    if (!dst || !src || nBytes <= 0)
        return m_pBuf;
    return static_cast<char*>(vystr::CopyBytes(dst, src, nBytes));
}

CVyStringA::operator char*() const
{
    return m_pBuf;
}

char CVyStringA::GetAt(int i) const
{
    return (i >= 0 && i < GetSize()) ? m_pBuf[i] : 0;
}

void CVyStringA::SetAt(int i, char ch)
{
    if (i >= 0 && i < GetSize())
        m_pBuf[i] = ch;
}

void CVyStringA::makestr(char* dst) const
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

CVyStringA CVyStringA::operator=(const char* text)
{
    Assign(text, vystr::Length(text));
    return *this;
}

CVyStringA CVyStringA::operator=(const CVyStringA& other)
{
    Assign(other.Text(), other.GetLength());
    return *this;
}

void CVyStringA::CloneTo(CVyStringA& dest) const
{
    dest.Assign(Text(), GetLength());
}

int CVyStringA::operator==(const CVyStringA& other) const
{
    return vystr::Compare(Text(), other.Text()) == 0;
}

int CVyStringA::operator==(const char* text) const
{
    return vystr::Compare(Text(), text) == 0;
}

int CVyStringA::operator!=(const CVyStringA& other) const
{
    return vystr::Compare(Text(), other.Text());
}

int CVyStringA::operator!=(const char* text) const
{
    return vystr::Compare(Text(), text);
}

int CVyStringA::operator<(const CVyStringA& other) const
{
    return vystr::Compare(Text(), other.Text()) < 0;
}

int CVyStringA::operator<(const char* text) const
{
    return vystr::Compare(Text(), text) < 0;
}

int CVyStringA::operator>(const CVyStringA& other) const
{
    return vystr::Compare(Text(), other.Text()) > 0;
}

int CVyStringA::operator>(const char* text) const
{
    return vystr::Compare(Text(), text) > 0;
}

int CVyStringA::operator<=(const CVyStringA& other) const
{
    return vystr::Compare(Text(), other.Text()) <= 0;
}

int CVyStringA::operator<=(const char* text) const
{
    return vystr::Compare(Text(), text) <= 0;
}

int CVyStringA::operator>=(const CVyStringA& other) const
{
    return vystr::Compare(Text(), other.Text()) >= 0;
}

int CVyStringA::operator>=(const char* text) const
{
    return vystr::Compare(Text(), text) >= 0;
}

// Only ASCII letters fold, as in the "C" locale.
int CVyStringA::CompareNoCase(const char* text) const
{
    const char* a = Text();
    const char* b = text ? text : kEmpty;
    for (; *a && vystr::FoldAscii(*a) == vystr::FoldAscii(*b); ++a, ++b) {
    }
    return vystr::FoldAscii(*a) == vystr::FoldAscii(*b);
}

int CVyStringA::Find(const char* text) const
{
    return vystr::FindText(Text(), GetLength(), text);
}

int CVyStringA::Find(char ch) const
{
    return vystr::FindUnit(Text(), GetLength(), ch);
}

int CVyStringA::ReverseFind(char ch) const
{
    return vystr::ReverseFindUnit(Text(), GetLength(), ch);
}

CVyStringA CVyStringA::Left(int count, int byteCopy) const
{
    CVyStringA result;
    if (count <= 0)
        return result;
    int len = GetLength();
    int n = count < len ? count : len;
    result.New(n);
    if (byteCopy)
        GetBuffer(result.m_pBuf, Text(), n);
    else
        std::memcpy(result.m_pBuf, Text(), n);
    return result;
}

CVyStringA CVyStringA::Right(int count) const
{
    CVyStringA result;
    if (count <= 0)
        return result;
    int len = GetLength();
    int n = count < len ? count : len;
    result.Assign(Text() + (len - n), n);
    return result;
}

CVyStringA CVyStringA::Mid(int start, int count) const
{
    CVyStringA result;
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

void CVyStringA::MakeLower()
{
    for (int i = 0, n = GetLength(); i < n; ++i)
        m_pBuf[i] = vystr::FoldAscii(m_pBuf[i]);
}

void CVyStringA::MakeUpper()
{
    for (int i = 0, n = GetLength(); i < n; ++i)
        m_pBuf[i] = vystr::UpperAscii(m_pBuf[i]);
}

void CVyStringA::TrimLeft()
{
    int n = GetLength();
    int k = 0;
    while (k < n && vystr::IsBlank(m_pBuf[k]))
        ++k;
    if (k > 0)
        std::memmove(m_pBuf, m_pBuf + k, n - k + 1);
}

void CVyStringA::TrimRight()
{
    for (int i = GetLength() - 1; i >= 0 && vystr::IsBlank(m_pBuf[i]); --i)
        m_pBuf[i] = 0;
}

void CVyStringA::Trim()
{
    TrimRight();
    TrimLeft();
}

int CVyStringA::Replace(char oldCh, char newCh)
{
    char from = oldCh;
    char to = newCh;
    int n = GetLength();
    int count = 0;
    int w = 0;
    for (int r = 0; r < n; ++r) {
        char c = m_pBuf[r];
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

int CVyStringA::Replace(const char* oldText, const char* newText)
{
    int m = vystr::Length(oldText);
    if (m == 0)
        return 0;
    CVyStringA work(*this);
    CVyStringA result;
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

CVyStringA CVyStringA::operator+(const CVyStringA& other) const
{
    return Concat(other.Text());
}

CVyStringA CVyStringA::operator+(const char* text) const
{
    return Concat(text);
}

CVyStringA CVyStringA::operator-(const CVyStringA& other) const
{
    return Remove(other.Text());
}

CVyStringA CVyStringA::operator-(const char* text) const
{
    return Remove(text);
}

void CVyStringA::Add(const char* item)
{
    CVyStringA piece(item);
    piece.TrimRight();
    int m = piece.GetLength();
    if (!m_pBuf)
        Empty();
    TrimRight();
    int cap = GetSize();
    int e = cap > 1 ? vystr::LastItemEnd(m_pBuf, cap - 1) : 0;
    char* block = vystr::Alloc<char>(e + m + 2);
    std::memcpy(block, m_pBuf, e + 1);
    std::memcpy(block + e + 1, piece.m_pBuf, m);
    block[e + m + 1] = 0;
    Adopt(block);
    TrimRight();
}

void CVyStringA::AddNull()
{
    if (!m_pBuf)
        Empty();
    TrimRight();
    int n = GetSize();
    if (m_pBuf[n - 1] == 0) {
        char* block = vystr::Alloc<char>(n + 1);
        std::memcpy(block, m_pBuf, n);
        block[n] = 0;
        Adopt(block);
        return;
    }
    int e = vystr::LastItemEnd(m_pBuf, n - 2);
    if (e > 0)
        m_pBuf[e + 1] = 0;
}

char* CVyStringA::GetNext(const char* cur) const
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

int CVyStringA::ToInt() const
{
    return static_cast<int>(std::strtol(Text(), nullptr, 10));
}

double CVyStringA::ToFloat() const
{
    return std::strtod(Text(), nullptr);
}

CVyStringA CVyStringA::FromInt(int value, int radix)
{
    New(kNumberSlots);
    if (radix < 2 || radix > 36)
        m_pBuf[0] = 0;
    else
        vystr::FormatInt(m_pBuf, value, radix);
    return *this;
}

CVyStringA CVyStringA::Load(UINT id, int maxLength)
{
    // A size of 0 makes the platform hand out a pointer to the resource instead of text.
    if (maxLength < 1) {
        Empty();
        return *this;
    }
    New(maxLength);
    CVyModuleMan::m_MB.GoHead();
    for (HINSTANCE h = g_ModuleMan.GetCurrentInst(); h; h = g_ModuleMan.GetNextInst()) {
        if (::LoadStringA(h, id, m_pBuf, maxLength) > 0)
            break;
    }
    TrimRight();
    return *this;
}

CVyStringA CVyStringA::Load(UINT id, const char* fileName)
{
    // The named file is mapped as resources only, so that none of its code runs.
    HMODULE hModule = fileName ? ::LoadLibraryExA(fileName, nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)
                               : nullptr;
    New(kFileStringSlots);
    ::LoadStringA(hModule, id, m_pBuf, kFileStringSlots);
    if (hModule)
        ::FreeLibrary(hModule);
    TrimRight();
    return *this;
}

CVyStringA CVyStringA::FromWide(const wchar_t* text16)
{
    if (!text16) {
        Empty();
        return *this;
    }
    int n = vystr::Length(text16);
    int bytes = 2 * n + 2;
    // A multi-byte ANSI page never needs more than two bytes per unit; a UTF-8 one may.
    int need = ::WideCharToMultiByte(CP_ACP, 0, text16, -1, nullptr, 0, nullptr, nullptr);
    if (need > bytes) {
        bytes = need;
        New(need + 2);
    } else {
        New(2 * n + 4);
    }
    ::WideCharToMultiByte(CP_ACP, 0, text16, -1, m_pBuf, bytes, nullptr, nullptr);
    TrimRight();
    return *this;
}

CVyStringA CVyStringA::FromWideToUtf8(const wchar_t* text16)
{
    if (!text16) {
        Empty();
        return *this;
    }
    int n = vystr::Length(text16);
    New(3 * n + 1);
    ::WideCharToMultiByte(CP_UTF8, 0, text16, -1, m_pBuf, 3 * n + 1, nullptr, nullptr);
    TrimRight();
    return *this;
}

const char* CVyStringA::Text() const
{
    return m_pBuf ? m_pBuf : kEmpty;
}

void CVyStringA::CopyUnits(char* dst, const char* src, int n) const
{
    if (m_dwCopyMode)
        GetBuffer(dst, src, n);
    else
        std::memcpy(dst, src, n);
}

// Builds the new block before releasing the old one, so the source may lie in this buffer.
void CVyStringA::Assign(const char* text, int n)
{
    char* block = vystr::Alloc<char>(n + 1);
    if (n > 0)
        CopyUnits(block, text, n);
    block[n] = 0;
    Adopt(block);
}

void CVyStringA::Adopt(char* block)
{
    free(m_pBuf);
    m_pBuf = block;
}

// Keeps the capacity of the source; matches are skipped left to right without overlap.
CVyStringA CVyStringA::Remove(const char* text) const
{
    CVyStringA result;
    int cap = GetSize();
    if (cap < 1)
        return result;
    char* block = vystr::Alloc<char>(cap);
    std::memcpy(block, m_pBuf, cap);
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

CVyStringA CVyStringA::Concat(const char* text) const
{
    int a = GetLength();
    int b = vystr::Length(text);
    CVyStringA result;
    char* block = vystr::Alloc<char>(a + b + 1);
    CopyUnits(block, Text(), a);
    if (b > 0)
        CopyUnits(block + a, text, b);
    block[a + b] = 0;
    result.Adopt(block);
    return result;
}
