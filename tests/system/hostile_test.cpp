// Seeded hostile input for the parsers of settings, language files, version blocks and registry data.
// Each row mutates valid samples and makes up random ones; every case must end without a fault,
// without touching memory past its buffers, and with the documented result for what it was given.
#include "vyclass.h"
#include "support/hostile.h"
#include "support/vytest.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

using hostile::Bytes;
using hostile::GuardedOut;
using hostile::GuardedText;
using hostile::Rng;

namespace {

const wchar_t kTestsKey[] = L"Software\\vyclass-tests";

Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The units are copied in memory order, so on Windows the mark 0xFEFF comes out as the bytes FF
// FE.
Bytes WideBytes(const std::wstring& text, bool bBom)
{
    std::wstring all = (bBom ? std::wstring(1, 0xFEFF) : std::wstring()) + text;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(all.data());
    return Bytes(p, p + all.size() * sizeof(wchar_t));
}

void WriteFile(const std::wstring& path, const Bytes& bytes)
{
    vytest::WriteAll(path, std::string(bytes.begin(), bytes.end()));
}

bool EndsInBlank(const wchar_t* p, size_t n)
{
    // The test of n comes first, so an empty text does not lead to a read in front of the buffer.
    return n && (p[n - 1] == L' ' || p[n - 1] == L'\t' || p[n - 1] == L'\r' || p[n - 1] == L'\n');
}

// A settings file: known sections and keys, one value past the read limit, odd lines among them.
std::wstring IniSample(Rng& rng)
{
    std::wstring text = L"; settings\r\n[General]\r\nName=vyclass\r\nCount=42\r\nNegative=-17\r\n";
    text += L"Long=" + std::wstring(1500 + rng.Below(1000), L'x') + L"\r\n";
    text += L"Blank=abc  \t\r\n[Other]\r\nKey = value with = sign\r\n\"Quoted\"=\"q\"\r\n";
    // Structural oddities: an empty section name, an empty key, a line without an equals sign, a
    // section without its closing bracket, and a hex number too large for 32 bits.
    text += L"[]\r\n=novalue\r\nnokey\r\n[Broken\r\nInt=0x7FFFFFFF99\r\n";
    for (int i = 0; i < 3; ++i)
        text += L"[" + hostile::HostileText(rng, 12) + L"]\r\n" + hostile::HostileText(rng, 20) + L"=" +
                hostile::HostileText(rng, 40) + L"\r\n";
    return text;
}

// The file's bytes: the sample in one of the encodings the reader meets, mutated or not, or noise.
Bytes IniFileBytes(Rng& rng)
{
    std::wstring text = IniSample(rng);
    Bytes bytes;
    // The four forms are UTF-16 with a byte order mark, UTF-16 without one, plain ASCII with '?'
    // for other characters, and UTF-8 with its mark.
    switch (rng.Below(4)) {
    case 0: bytes = WideBytes(text, true); break;
    case 1: bytes = WideBytes(text, false); break;
    case 2: {
        std::string narrow;
        for (wchar_t c : text) narrow += static_cast<char>(c < 0x80 ? c : '?');
        bytes = BytesOf(narrow);
        break;
    }
    default: {
        CVyStringA utf8;
        utf8.FromWideToUtf8(text.c_str());
        bytes = BytesOf(std::string("\xEF\xBB\xBF") + utf8.GetBuffer());
        break;
    }
    }
    // Noise replaces the sample altogether. Otherwise the sample is usually mutated, but sometimes
    // left whole so that the ordinary paths are covered as well.
    if (rng.OneIn(8)) {
        bytes.resize(rng.Below(3000));
        for (uint8_t& b : bytes) b = rng.Byte();
    } else if (!rng.OneIn(5)) {
        hostile::Mutate(rng, bytes);
    }
    return bytes;
}

const std::vector<std::wstring>& IniSections()
{
    // "general" differs from "General" only in case, and the empty name matches the "[]" line of
    // the sample.
    static const std::vector<std::wstring> names = {L"General", L"Other", L"", L"Broken", L"general"};
    return names;
}

const std::vector<std::wstring>& IniKeys()
{
    // The empty name aims at the "=novalue" line and "nokey" at the line without an equals sign.
    static const std::vector<std::wstring> names = {L"Name", L"Count", L"Negative", L"Long", L"Blank", L"Key",
                                                     L"Int", L"", L"\"Quoted\"", L"nokey"};
    return names;
}

std::wstring IniName(Rng& rng, const std::vector<std::wstring>& known)
{
    return rng.OneIn(3) ? hostile::HostileText(rng, rng.OneIn(8) ? 1100 : 30) : rng.Pick(known);
}

// A value of letters, digits and inner blanks, sometimes past the read limit.
std::wstring PlainValue(Rng& rng)
{
    size_t n = rng.OneIn(6) ? 1000 + rng.Below(100) : rng.Below(30);
    std::wstring value;
    for (size_t i = 0; i < n; ++i)
        value += rng.OneIn(8) ? L' ' : static_cast<wchar_t>(rng.OneIn(2) ? L'a' + rng.Below(26) : L'0' + rng.Below(10));
    // Leading blanks are removed so that the round trip need only account for trailing ones: "  a
    // b" becomes "a b". A value of blanks alone has no first other character and becomes empty.
    value.erase(0, value.find_first_not_of(L' ') == std::wstring::npos ? value.size() : value.find_first_not_of(L' '));
    return value;
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    // Characters keep their low seven bits, and a result of zero becomes '_'. U+0100 would
    // otherwise turn into a NUL and cut the text short; this way the length stays the same.
    for (wchar_t c : text) narrow += static_cast<char>(c & 0x7F ? c & 0x7F : '_');
    return narrow;
}


}

static void IniFileWide(const hostile::Row& row)
{
    const std::wstring path = vytest::SandboxDir() + L"hostile.ini";
    hostile::RunRow(row, [&](Rng& rng) {
        WriteFile(path, IniFileBytes(rng));
        CVyIniFile ini(path.c_str());
        for (int read = 0; read < 4; ++read) {
            GuardedText<wchar_t> section(IniName(rng, IniSections()));
            GuardedText<wchar_t> key(IniName(rng, IniKeys()));
            CVyString value = ini.GetKeyString(section, key);
            // The search is bounded by the buffer's size, so a value without a terminator gives n
            // equal to that size and fails the next check instead of running on.
            size_t n = wcsnlen(value.GetBuffer(), value.GetSize());
            ASSERT_LT(n, static_cast<size_t>(value.GetSize()));
            ASSERT_LE(n, static_cast<size_t>(CVyIniFile::kMaxValue - 1));
            ASSERT_FALSE(EndsInBlank(value.GetBuffer(), n));
            // The number has no expected value here; the call only has to return without a fault.
            ini.GetKeyInt(section, key);
        }
        // A write the class accepts reads back as written, trailing blanks off and cut to the limit.
        std::wstring sectionName = IniName(rng, IniSections());
        std::wstring keyName = IniName(rng, IniKeys());
        GuardedText<wchar_t> section(sectionName);
        GuardedText<wchar_t> key(keyName);
        std::wstring value = PlainValue(rng);
        // The class may refuse a hostile name, and then there is nothing to read back.
        if (!ini.WriteKeyString(section, key, value.c_str()))
            return;
        // Cutting comes before trimming because the cut can fall just after an inner blank, which
        // then becomes a trailing one. For an all-blank value find_last_not_of returns npos, and
        // npos + 1 is 0, so the whole text is erased.
        std::wstring want = value.substr(0, CVyIniFile::kMaxValue - 1);
        want.erase(want.find_last_not_of(L' ') + 1);
        ASSERT_EQ(want, std::wstring(ini.GetKeyString(section, key).GetBuffer()))
            << "[" << ::testing::PrintToString(sectionName) << "] " << ::testing::PrintToString(keyName) << " file "
            << ::testing::PrintToString(vytest::ReadAll(path).substr(0, 3));
    });
}

static void IniFileNarrow(const hostile::Row& row)
{
    const std::wstring path = vytest::SandboxDir() + L"hostile-a.ini";
    hostile::RunRow(row, [&](Rng& rng) {
        WriteFile(path, IniFileBytes(rng));
        CVyIniFileA ini(path.c_str());
        for (int read = 0; read < 4; ++read) {
            // Names are narrowed without producing a NUL, so the narrow class gets them at full
            // length. This row checks reading alone, with no write and no demand on trailing
            // blanks.
            GuardedText<char> section(Narrow(IniName(rng, IniSections())));
            GuardedText<char> key(Narrow(IniName(rng, IniKeys())));
            CVyStringA value = ini.GetKeyString(section, key);
            size_t n = strnlen(value.GetBuffer(), value.GetSize());
            ASSERT_LT(n, static_cast<size_t>(value.GetSize()));
            ASSERT_LE(n, static_cast<size_t>(CVyIniFileA::kMaxValue - 1));
            ini.GetKeyInt(section, key);
        }
    });
}

// A language file of the library's own texts, and names given to the language table.
static void LanguageFile(const hostile::Row& row)
{
    const std::wstring path = vytest::SandboxDir() + L"hostile-lang.ini";
    // These names must exist in the language table, since SetLang is required to return 1 for
    // them.
    const char* const languages[] = {"German", "Chinese(Simplified)", "Japanese", "Greek"};
    hostile::RunRow(row, [&](Rng& rng) {
        std::string text = "[String]\r\n&File=&Datei\r\nCopy=Kopieren\r\nCancel=\xE5\x8F\x96\xE6\xB6\x88\r\n";
        // This adds an overlong value and, in the lines that follow, broken UTF-8: a lead byte
        // with nothing after it, an encoded surrogate, an overlong form, and bytes that cannot
        // occur in UTF-8 at all.
        text += "OK=" + std::string(1100 + rng.Below(200), 'o') + "\r\nDelete=\xF0\x9F\x98\x80\xC3\r\n";
        text += "Paste=\xED\xA0\x80\xC0\xAF\xFF\xFE\r\n";
        text += Narrow(hostile::HostileText(rng, 30)) + "=" + hostile::HostileTextA(rng, 60) + "\r\n";
        Bytes bytes = BytesOf(text);
        if (!rng.OneIn(5)) hostile::Mutate(rng, bytes);
        WriteFile(path, bytes);
        // g_Lang is shared by the whole process, so the file and language set here would reach
        // later tests; both are put back after the last case.
        g_Lang.SetLangFile(path.c_str());
        std::wstring wide;
        for (const char* p = languages[rng.Below(4)]; *p; ++p) wide += static_cast<wchar_t>(*p);
        ASSERT_EQ(1, g_Lang.SetLang(wide.c_str()));
        for (int read = 0; read < 4; ++read) {
            // Most ids fall in the 111 values from VYID_CANCEL upwards; the rest can be any
            // number, and Load must return a text for those as well.
            UINT id = rng.OneIn(4) ? static_cast<UINT>(rng.Next()) : VYID_CANCEL + static_cast<UINT>(rng.Below(111));
            const wchar_t* pszText = g_Lang.Load(id);
            ASSERT_NE(nullptr, pszText);
            // The limit of kMaxText + 1 keeps the search short when a terminator is missing, and
            // the check then fails.
            ASSERT_LT(wcsnlen(pszText, CVyLang::kMaxText + 1), static_cast<size_t>(CVyLang::kMaxText));
        }
        GuardedText<wchar_t> name(hostile::HostileText(rng, rng.OneIn(8) ? 600 : 24));
        // Inside the lambda this name hides the outer parameter. It is the table index, or -1 for
        // an unknown name, and the calls below must agree with it: null descriptions and 0 from
        // SetLang when it is negative.
        int row = g_Lang.Find(name);
        ASSERT_GE(row, -1);
        ASSERT_LT(row, g_Lang.m_nCount);
        ASSERT_EQ(row < 0, g_Lang.GetLocalDesc(name, 0) == nullptr);
        ASSERT_EQ(row < 0, g_Lang.GetLangID(name) == nullptr);
        ASSERT_EQ(row < 0 ? 0 : 1, g_Lang.SetLang(name));
        // The index runs from -32 to 31, so it covers negative values as well as small valid ones.
        int index = static_cast<int>(rng.Next() % 64) - 32;
        // The two lookups differ below zero: GetAbbrDesc still returns a text for a negative
        // index, whereas GetLocalDesc returns null.
        ASSERT_EQ(index >= g_Lang.m_nCount, g_Lang.GetAbbrDesc(index) == nullptr);
        ASSERT_EQ(index < 0 || index >= g_Lang.m_nCount, g_Lang.GetLocalDesc(index) == nullptr);
    });
    g_Lang.SetLang(L"English");
    g_Lang.SetLangFile(L"");
}

namespace {

Bytes VersionBlockOf(const wchar_t* pszModule)
{
    // A null module name gives the path of the running executable. A module without version data
    // yields an empty block, which callers must expect.
    wchar_t szPath[MAX_PATH] = {0};
    ::GetModuleFileNameW(::GetModuleHandleW(pszModule), szPath, MAX_PATH);
    DWORD dwSize = ::GetFileVersionInfoSizeW(szPath, nullptr);
    Bytes block(dwSize);
    if (!dwSize || !::GetFileVersionInfoW(szPath, 0, dwSize, block.data()))
        block.clear();
    return block;
}

// A version block made by hand: header words, key, padding, value, children.
void AppendNode(Bytes& out, const std::wstring& key, const Bytes& value, WORD wType, WORD wValueLength,
                const std::vector<Bytes>& children)
{
    // The start is kept as an offset because the vector may move its storage while it grows.
    size_t start = out.size();
    out.resize(start + 6);
    const uint8_t* k = reinterpret_cast<const uint8_t*>(key.c_str());
    // The key goes in with its terminator and is then padded to a multiple of four. Padding counts
    // from the start of the buffer; children are built in buffers of their own and appended at
    // aligned offsets, so their inner alignment holds.
    out.insert(out.end(), k, k + (key.size() + 1) * 2);
    while (out.size() % 4) out.push_back(0);
    out.insert(out.end(), value.begin(), value.end());
    while (out.size() % 4) out.push_back(0);
    for (const Bytes& child : children) {
        out.insert(out.end(), child.begin(), child.end());
        while (out.size() % 4) out.push_back(0);
    }
    // The length is known only now that value and children are in place, so the six header bytes
    // reserved at the start are filled last. It includes the trailing padding.
    hostile::PutWord(out, start, static_cast<WORD>(out.size() - start));
    hostile::PutWord(out, start + 2, wValueLength);
    hostile::PutWord(out, start + 4, wType);
}

Bytes Node(const std::wstring& key, const Bytes& value, WORD wType, WORD wValueLength,
           const std::vector<Bytes>& children = {})
{
    Bytes out;
    AppendNode(out, key, value, wType, wValueLength, children);
    return out;
}

Bytes TextValue(const std::wstring& text)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text.c_str());
    return Bytes(p, p + (text.size() + 1) * 2);
}

Bytes HandMadeBlock(Rng& rng)
{
    std::wstring version = rng.OneIn(2) ? L"6.1.7601.17514" : hostile::HostileText(rng, 40);
    // 52 bytes is the size of VS_FIXEDFILEINFO, whose first field is the signature written below.
    Bytes fixed(52, 0);
    hostile::PutDword(fixed, 0, 0xFEEF04BD);
    // Text values give their length in characters with the terminator, so "vy" counts 3, whereas
    // the binary values below count bytes. The table's name matches the Translation pair, which is
    // how a query gets from the translation to FileVersion.
    Bytes strings = Node(L"040904b0", Bytes(), 1, 0,
                         {Node(L"FileVersion", TextValue(version), 1, static_cast<WORD>(version.size() + 1)),
                          Node(L"ProductName", TextValue(L"vy"), 1, 3)});
    Bytes trans(4);
    hostile::PutWord(trans, 0, 0x0409);
    hostile::PutWord(trans, 2, 0x04B0);
    return Node(L"VS_VERSION_INFO", fixed, 0, 52,
                {Node(L"StringFileInfo", Bytes(), 1, 0, {strings}),
                 Node(L"VarFileInfo", Bytes(), 1, 0, {Node(L"Translation", trans, 0, 4)})});
}

void LoadBlock(CVyFileVer& ver, const Bytes& block)
{
    // Emptying first means that an empty block leaves the object without data. Otherwise the size
    // is rounded up: 105 bytes take 53 wide characters.
    ver.m_strInfo.Empty();
    if (block.empty())
        return;
    ver.m_strInfo.New(static_cast<int>((block.size() + 1) / 2));
    memcpy(ver.m_strInfo.GetBuffer(), block.data(), block.size());
}

bool IsHexTrans(const CVyString& trans)
{
    // Only lower-case digits pass. An empty translation is not accepted here, so callers test for
    // it separately.
    if (trans.GetLength() != 8)
        return false;
    for (const wchar_t* p = trans.GetBuffer(); *p; ++p)
        if (!((*p >= L'0' && *p <= L'9') || (*p >= L'a' && *p <= L'f'))) return false;
    return true;
}

}

// Version blocks of real modules and made by hand, mutated; every value found must lie inside the
// block it was read from.
static void VersionBlock(const hostile::Row& row)
{
    std::vector<Bytes> samples = {VersionBlockOf(L"vyclass.dll"), VersionBlockOf(nullptr)};
    const std::vector<std::wstring> queries = {L"\\", L"\\VarFileInfo\\Translation",
                                               L"\\StringFileInfo\\040904b0\\FileVersion",
                                               L"\\StringFileInfo\\040904b0\\ProductName", L"\\StringFileInfo"};
    hostile::RunRow(row, [&](Rng& rng) {
        // If the library has no version data the hand-made block is used. The sample of the
        // executable may itself be empty, which tests an object with no block.
        Bytes block = rng.OneIn(3) || samples[0].empty() ? HandMadeBlock(rng) : rng.Pick(samples);
        if (!rng.OneIn(6)) hostile::Mutate(rng, block);
        CVyFileVer ver;
        LoadBlock(ver, block);
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(ver.m_strInfo.GetBuffer());
        // The end comes from the string's own size in wide characters, so it can lie slightly
        // beyond the block's last byte.
        const uint8_t* end = begin + ver.m_strInfo.GetSize() * sizeof(wchar_t);
        for (int q = 0; q < 3; ++q) {
            std::wstring path = rng.OneIn(4) ? hostile::HostileText(rng, 80) : rng.Pick(queries);
            GuardedText<wchar_t> query(path);
            // Neither start value is a valid answer, so a failed query that leaves its outputs
            // alone is noticed.
            void* pValue = reinterpret_cast<void*>(1);
            int nLength = -1;
            BOOL bFound = ver.VerQueryValueW(query, &pValue, &nLength);
            if (!bFound) {
                ASSERT_EQ(nullptr, pValue);
                ASSERT_EQ(0, nLength);
                continue;
            }
            const uint8_t* p = static_cast<const uint8_t*>(pValue);
            // A pointer equal to end is allowed for an empty value at the very end. This check
            // also keeps the subtraction in the length check from going negative.
            ASSERT_TRUE(p >= begin && p <= end) << "value outside the block";
            ASSERT_GE(nLength, 0);
            ASSERT_LE(static_cast<size_t>(nLength), static_cast<size_t>(end - p)) << "length past the block, " << path << " at " << (p - begin) << " of " << block.size();
        }
        CVyString trans = ver.GetTrans();
        ASSERT_TRUE(trans.IsEmpty() || IsHexTrans(trans));
        CVyString text = ver.GetVer();
        // A version text cannot have more characters than the block has pairs of bytes.
        ASSERT_LE(static_cast<size_t>(text.GetLength()), block.size() / 2);
        ver.GetMajorVer(nullptr);
        CVyFileVer copy(ver);
        ASSERT_EQ(0, memcmp(copy.m_strInfo.GetBuffer(), ver.m_strInfo.GetBuffer(), block.size()));
    });
}

// Files that are no module, or a cut one, hold no version.
static void VersionFile(const hostile::Row& row)
{
    const std::wstring path = vytest::SandboxDir() + L"hostile.dll";
    // The DOS header's field at 0x3C points to 0x80, where the PE signature stands; the rest is
    // zeros. That resembles a module at first sight but has no resources to read.
    Bytes head(4096, 0);
    head[0] = 'M';
    head[1] = 'Z';
    hostile::PutDword(head, 0x3C, 0x80);
    head[0x80] = 'P';
    head[0x81] = 'E';
    hostile::RunRow(row, [&](Rng& rng) {
        Bytes bytes = head;
        hostile::Mutate(rng, bytes);
        WriteFile(path, bytes);
        CVyFileVer ver;
        ver.SetFile(path.c_str());
        ver.GetVerInfo();
        // GetTrans runs first and stores its result in m_strTrans, which the second half of the
        // condition then reads.
        ASSERT_TRUE(ver.GetTrans().IsEmpty() || IsHexTrans(ver.m_strTrans));
        ver.GetVer();
        ver.GetMajorVer(path.c_str());
    });
}

namespace {

// Every value type, with data that fits or breaks what the type promises.
struct RegValue {
    std::wstring name;
    DWORD dwType;
    Bytes data;
};

Bytes TextData(Rng& rng, size_t maxUnits, bool bMulti)
{
    std::wstring text = hostile::HostileText(rng, maxUnits);
    if (bMulti)
        for (wchar_t& c : text)
            if (rng.OneIn(6)) c = 0;
    Bytes data = WideBytes(text, false);
    switch (rng.Below(4)) {
    case 0: data.push_back(0); data.push_back(0); break;        // terminated
    case 1: if (bMulti) data.insert(data.end(), 4, 0); break;   // list closed, or no terminator at all
    case 2: data.push_back(0); break;                           // odd size
    default: break;
    }
    return data;
}

RegValue HostileValue(Rng& rng)
{
    static const DWORD types[] = {REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_DWORD_BIG_ENDIAN,
                                  REG_QWORD, REG_BINARY, REG_NONE, REG_LINK, 0x7FFF0123};
    RegValue v;
    v.dwType = types[rng.Below(sizeof(types) / sizeof(types[0]))];
    // An empty name addresses the key's default value.
    v.name = rng.OneIn(10) ? std::wstring() : hostile::HostileText(rng, rng.OneIn(6) ? 320 : 20);
    for (wchar_t& c : v.name)
        if (c == L'\\') c = L'/';
    // A limit of 2047 to 2049 characters lies around the 4094 bytes that ReadString accepts: 2047
    // characters are exactly 4094 bytes, and one more is too long.
    size_t maxUnits = rng.OneIn(5) ? 2047 + rng.Below(3) : rng.OneIn(6) ? 3000 : 40;
    switch (v.dwType) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_LINK:
        v.data = TextData(rng, maxUnits, false);
        break;
    case REG_MULTI_SZ:
        v.data = TextData(rng, maxUnits, true);
        break;
    default: {
        // The sizes gather around two limits: 4 bytes, the most ReadInt accepts, and 4094 bytes,
        // the most ReadString accepts.
        static const size_t sizes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 4094, 4095, 4096, 4097, 5000};
        v.data.resize(rng.OneIn(3) ? 4 : sizes[rng.Below(sizeof(sizes) / sizeof(sizes[0]))]);
        for (uint8_t& b : v.data) b = rng.Byte();
        break;
    }
    }
    return v;
}

// The text a REG_SZ read of 4094 bytes into a zeroed buffer gives: up to the first NUL.
std::wstring ExpectedString(const RegValue& v)
{
    size_t bytes = v.data.size() < 4094 ? v.data.size() : 4094;
    // An odd size is rounded up, so the last character has a zero high byte: 5 bytes make 3
    // characters. For a list only the first entry remains, because the text is cut at the first
    // NUL.
    std::wstring text((bytes + 1) / 2, L'\0');
    memcpy(&text[0], v.data.data(), bytes);
    return text.substr(0, wcsnlen(text.c_str(), text.size()));
}

// A key of its own below HKCU\Software\vyclass-tests, deleted again with the object.
struct SandboxKey {
    SandboxKey()
    {
        // The process id keeps test runs in parallel apart. A key left behind under the same id is
        // deleted before the new one is created.
        m_path = std::wstring(kTestsKey) + L"\\hostile-" + std::to_wstring(::GetCurrentProcessId());
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        EXPECT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                   nullptr, &m_hRaw, nullptr));
    }
    // Both handles are closed before the tree is deleted. The last call removes the shared parent
    // key only if it has no subkeys left, so the key of another running process survives.
    ~SandboxKey()
    {
        m_reg.CloseKey();
        ::RegCloseKey(m_hRaw);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, kTestsKey);
    }
    // A copy would close the same handle and delete the same key a second time.
    SandboxKey(const SandboxKey&) = delete;
    SandboxKey& operator=(const SandboxKey&) = delete;

    void Run(const hostile::Row& row);

    std::wstring m_path;
    HKEY m_hRaw = nullptr;
    CVyRegistry m_reg;
};

bool IsText(DWORD dwType)
{
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ || dwType == REG_LINK;
}

bool Terminated(const wchar_t* p, size_t units)
{
    // wcsnlen returns the limit itself when it finds no NUL, so a smaller result means that the
    // terminator lies inside the buffer.
    return wcsnlen(p, units) < units;
}

}

void SandboxKey::Run(const hostile::Row& row)
{
    ASSERT_NE(nullptr, m_hRaw);
    ASSERT_EQ(ERROR_SUCCESS, m_reg.CreateKey(HKEY_CURRENT_USER, m_path.c_str()));
    ASSERT_TRUE(m_reg.SetKey(m_path.c_str(), FALSE));
    hostile::RunRow(row, [&](Rng& rng) {
        RegValue v = HostileValue(rng);
        // Values are stored through the raw handle, so the class's reads are checked against data
        // it did not write.
        ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(m_hRaw, v.name.c_str(), 0, v.dwType, v.data.data(),
                                                  static_cast<DWORD>(v.data.size())));
        // Wine adds a terminator the size forgot to count: what is stored is the truth.
        v.data.resize(v.data.size() + 4);
        // The variable gives the capacity on the way in and the stored size on the way out. From
        // here on v.data holds what the registry really has, and the expectations below are
        // derived from it.
        DWORD dwStored = static_cast<DWORD>(v.data.size());
        ASSERT_EQ(ERROR_SUCCESS,
                  ::RegQueryValueExW(m_hRaw, v.name.c_str(), nullptr, nullptr, v.data.data(), &dwStored));
        v.data.resize(dwStored);
        GuardedText<wchar_t> name(v.name);

        ASSERT_TRUE(m_reg.ValueExists(name));
        ASSERT_EQ(static_cast<int>(v.data.size()), m_reg.GetDataSize(name));
        ASSERT_EQ(v.dwType, m_reg.GetDataType(name));
        CVyString text = m_reg.ReadString(name);
        if (v.data.size() <= 4094) {
            ASSERT_EQ(ExpectedString(v), std::wstring(text.GetBuffer())) << "type " << v.dwType;
        } else {
            ASSERT_TRUE(text.IsEmpty());
        }
        // ReadInt is expected to take any type of up to four bytes and fill up with zeros: the
        // bytes 01 02 give 0x0201, which is 513. Longer data gives 0.
        DWORD dwExpected = 0;
        if (v.data.size() <= 4)
            memcpy(&dwExpected, v.data.data(), v.data.size());
        ASSERT_EQ(dwExpected, m_reg.ReadInt(name));

        // The buffer ranges from nothing to a little more than the data, so both the success and
        // the ERROR_MORE_DATA path are reached.
        GuardedOut<BYTE> out(rng.Below(v.data.size() + 8));
        LONG lResult = m_reg.QueryValue(name, v.dwType, out.Get(), static_cast<DWORD>(out.Size()));
        // Wine terminates a text of one byte in the two bytes after a buffer of one.
        bool bWineOneByte = IsText(v.dwType) && v.data.size() == 1 && out.Size() == 1;
        ASSERT_TRUE(out.GuardIntact() || bWineOneByte) << "QueryValue wrote past " << out.Size();
        ASSERT_EQ(v.data.size() <= out.Size() ? ERROR_SUCCESS : ERROR_MORE_DATA, lResult);

        // At least one character is needed, because the name must come back terminated even when
        // it does not fit.
        DWORD dwNameChars = 1 + static_cast<DWORD>(rng.Below(rng.OneIn(3) ? 400 : 30));
        GuardedOut<wchar_t> enumName(dwNameChars);
        GuardedOut<BYTE> enumData(rng.Below(v.data.size() + 8));
        // The key holds a single value, so the enumeration has to start at index 0 to find it.
        m_reg.m_nEnumIndex = 0;
        lResult = m_reg.EnumValue(enumName.Get(), v.dwType, enumData.Get(), static_cast<DWORD>(enumData.Size()),
                                  dwNameChars);
        ASSERT_TRUE(enumName.GuardIntact()) << "EnumValue wrote past the name's " << dwNameChars;
        ASSERT_TRUE(enumData.GuardIntact()) << "EnumValue wrote past the data's " << enumData.Size();
        ASSERT_TRUE(Terminated(enumName.Get(), dwNameChars));
        // The result depends on the data's size alone; a name too long for its buffer is not
        // reported as an error. The name is therefore compared only when it fits with its
        // terminator.
        ASSERT_EQ(v.data.size() <= enumData.Size() ? ERROR_SUCCESS : ERROR_MORE_DATA, lResult);
        if (v.name.size() < dwNameChars) {
            ASSERT_EQ(v.name, std::wstring(enumName.Get()));
        }

        m_reg.m_nEnumIndex = 0;
        lResult = m_reg.EnumValueStr();
        ASSERT_TRUE(Terminated(m_reg.m_pszEnumName, CVyRegistry::ENUM_NAME_CHARS));
        ASSERT_TRUE(Terminated(m_reg.m_pszEnumData, CVyRegistry::ENUM_DATA_CHARS));
        // After a failure the data buffer must read as empty, so no text from an earlier case
        // shows through.
        if (lResult != ERROR_SUCCESS) {
            ASSERT_EQ(L'\0', m_reg.m_pszEnumData[0]);
        }

        // This holds because each finished case deletes its value under both the old and the new
        // name.
        ASSERT_EQ(1, m_reg.GetValueCount());
        // The appended character makes the new name differ from the old one. The default value has
        // an empty name and gets a fixed new one.
        std::wstring renamed = v.name.empty() ? L"renamed" : v.name + L"~";
        m_reg.RenameValue(name, renamed.c_str());
        HKEY hKey = m_hRaw;
        const std::wstring& now = renamed;
        // Two spare bytes let a value that gained a terminator during the rename still be read, so
        // that the size comparison reports it.
        Bytes back(v.data.size() + 2);
        DWORD dwType = 0;
        DWORD dwSize = static_cast<DWORD>(back.size());
        ASSERT_EQ(ERROR_SUCCESS, ::RegQueryValueExW(hKey, now.c_str(), nullptr, &dwType, back.data(), &dwSize));
        ASSERT_EQ(v.dwType, dwType);
        ASSERT_EQ(v.data.size(), dwSize) << "type " << v.dwType;
        ASSERT_EQ(0, memcmp(back.data(), v.data.data(), v.data.size()));
        ::RegDeleteValueW(hKey, now.c_str());
        ::RegDeleteValueW(hKey, v.name.c_str());
    });
}

// Values of every type, read back through every read of the registry class.
static void Registry(const hostile::Row& row)
{
    // The table needs a plain function, so this one creates the object whose destructor removes
    // the key again, even when a check ends Run early.
    SandboxKey key;
    key.Run(row);
}

class HostileSystem : public ::testing::TestWithParam<hostile::Row> {};

TEST_P(HostileSystem, Seeded)
{
    // The parameter carries its own function and is passed to it as well, so one test body serves
    // the whole table.
    GetParam().run(GetParam());
}

// Every parser of this binary, with the seed its cases come from and how many CI runs.
const hostile::Row kParsers[] = {
    {"IniFileWide", 0x1A1F11E5ull, 300, IniFileWide},
    {"IniFileNarrow", 0x1A1FA5E5ull, 300, IniFileNarrow},
    {"LanguageFile", 0x1A4611A6Eull, 400, LanguageFile},
    {"VersionBlock", 0x1AFE4B10Cull, 1500, VersionBlock},
    {"VersionFile", 0x1AFE4F11Eull, 100, VersionFile},
    {"Registry", 0x1A4E6157ull, 800, Registry},
};

// Turns the table into separate tests, so a parser can be run or can fail on its own; a new parser
// needs only a new row.
INSTANTIATE_TEST_SUITE_P(Hostile, HostileSystem, ::testing::ValuesIn(kParsers), hostile::RowName());
