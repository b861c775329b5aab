// CVyString behaviour that its narrow twin does not share: widening, floats, code-page conversions.
#include "vyclass.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::wstring TextOf(const CVyString& s)
{
    return s.GetBuffer() ? std::wstring(s.GetBuffer()) : std::wstring();
}

TEST(WideString, ReplaceWidensCharactersWithSignExtension)
{
    CVyString s(L"\xFF80x\x0080");
    EXPECT_EQ(1, s.Replace('\x80', 'y'));
    EXPECT_EQ(L"yx\x0080", TextOf(s));
}

TEST(WideString, CompareNoCaseUsesThePlatformComparison)
{
    CVyString s(L"ABC");
    EXPECT_EQ(1, s.CompareNoCase(L"abc"));
    EXPECT_EQ(0, s.CompareNoCase(L"abd"));
    EXPECT_EQ(0, s.CompareNoCase(nullptr));
    EXPECT_EQ(1, CVyString().CompareNoCase(nullptr));
}

TEST(WideString, FromFloatFormatsFixedDecimals)
{
    struct Row { double value; int decimals; const wchar_t* expected; };
    const Row rows[] = {
        {1.5, 2, L"1.50"}, {1.5, 0, L"1.500000"}, {3.14159, 3, L"3.142"}, {2.0, -3, L"2.000000"},
        {-12.75, 1, L"-12.8"}, {0.0, 4, L"0.0000"},
    };
    for (const Row& r : rows) {
        CVyString s;
        s.FromFloat(r.value, r.decimals);
        EXPECT_EQ(r.expected, TextOf(s)) << r.value;
        EXPECT_EQ(101, s.GetSize());
    }
}

// The text always fits the 32-unit scratch; finite values keep their magnitude.
TEST(WideString, FromFloatStaysBoundedForAnyDouble)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row { double value; int decimals; };
    const Row rows[] = {
        {DBL_MAX, 0}, {-DBL_MAX, 6}, {1e300, 2}, {1e30, 6}, {-9.99999e29, 0}, {1e29, 10},
        {1e20, 6}, {1.5, 1000}, {-1.5, 2147483647}, {123456.789, 40}, {DBL_MIN, 30},
        {5e-324, 200}, {inf, 2}, {-inf, 0}, {std::nan(""), 3},
    };
    for (const Row& r : rows) {
        CVyString s;
        s.FromFloat(r.value, r.decimals);
        std::wstring text = TextOf(s);
        SCOPED_TRACE(::testing::Message() << r.value << " with " << r.decimals << " decimals");
        EXPECT_EQ(101, s.GetSize());
        EXPECT_GE(text.size(), 1u);
        EXPECT_LE(text.size(), 31u);
        if (std::isfinite(r.value)) {
            EXPECT_NEAR(r.value, s.ToFloat(), std::fabs(r.value) * 1e-6 + 1e-300);
        }
    }
    CVyString s;
    EXPECT_EQ(L"inf", TextOf(s.FromFloat(inf, 2)));
    EXPECT_EQ(L"-inf", TextOf(s.FromFloat(-inf, 2)));
    EXPECT_EQ(L"nan", TextOf(s.FromFloat(std::nan(""), 2)));
    EXPECT_EQ(L"1.00e+300", TextOf(s.FromFloat(1e300, 2)));
    EXPECT_EQ(0u, TextOf(s.FromFloat(1.5, 1000)).find(L"1.5000000000"));
}

TEST(WideString, FromAnsiAndFromUtf8TrimTheConvertedText)
{
    CVyString s;
    s.FromAnsi("abc  ");
    EXPECT_EQ(L"abc", TextOf(s));
    EXPECT_EQ(10, s.GetSize());
    s.FromUtf8(nullptr);
    EXPECT_EQ(1, s.GetSize());
    EXPECT_EQ(1, s.IsEmpty());
    s.FromAnsi(nullptr);
    EXPECT_EQ(1, s.IsEmpty());
    s.FromUtf8("\xe4\xb8\xad\xe6\x96\x87\r\n");
    EXPECT_EQ(L"\x4e2d\x6587", TextOf(s));
    s.FromUtf8("");
    EXPECT_EQ(1, s.IsEmpty());
    s.FromUtf8("\xf0\x9f\x98\x80");
    EXPECT_EQ(L"\xd83d\xde00", TextOf(s));
}

TEST(WideString, FromAnsiUsesTheActiveCodePage)
{
    if (::GetACP() != 1252)
        GTEST_SKIP() << "ANSI code page " << ::GetACP();
    CVyString s;
    s.FromAnsi("caf\xe9 \x80");
    EXPECT_EQ(L"caf\x00e9 \x20ac", TextOf(s));
}

TEST(WideString, Wide2Utf8WritesTheWholeFormWithItsTerminator)
{
    CVyString s(L"\x4e2d\x6587");
    char out[16];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(7, s.Wide2Utf8(out, nullptr));
    EXPECT_STREQ("\xe4\xb8\xad\xe6\x96\x87", out);
    EXPECT_EQ(5, s.Wide2Utf8(out, L"\xd83d\xde00"));
    EXPECT_STREQ("\xf0\x9f\x98\x80", out);
    EXPECT_EQ(1, s.Wide2Utf8(out, L""));
    EXPECT_EQ(0, s.Wide2Utf8(nullptr, L"a"));
}

TEST(WideString, Wide2AnsiWritesTheTerminatorAndSubstitutesTheDefaultCharacter)
{
    CVyString s;
    char out[16];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(1, s.Wide2Ansi(out, nullptr));
    EXPECT_EQ('\0', out[0]);
    EXPECT_EQ('x', out[1]);
    EXPECT_EQ(4, s.Wide2Ansi(out, L"abc"));
    EXPECT_STREQ("abc", out);
    EXPECT_EQ(0, s.Wide2Ansi(nullptr, L"abc"));
    if (::GetACP() == 1252) {
        EXPECT_EQ(3, s.Wide2Ansi(out, L"\x4e2d\x00e9"));
        EXPECT_STREQ("?\xe9", out);
    }
}

// Under a double-byte ANSI code page a character may take two bytes: the bounds of 2n + 2 hold.
TEST(WideString, ConversionsUnderADoubleByteCodePage)
{
    char expected[8] = {};
    if (::GetEnvironmentVariableA("VY_EXPECT_ACP", expected, sizeof expected)) {
        ASSERT_EQ(std::atoi(expected), static_cast<int>(::GetACP()));
    }
    if (::GetACP() != 932)
        GTEST_SKIP() << "ANSI code page " << ::GetACP();
    CVyString s(L"\x65e5\x672c a");
    char out[16];
    EXPECT_EQ(7, s.Wide2Ansi(out, nullptr));
    EXPECT_STREQ("\x93\xfa\x96\x7b a", out);
    s.FromAnsi("\x93\xfa\x96\x7b  ");
    EXPECT_EQ(L"\x65e5\x672c", TextOf(s));
    CVyStringA narrow;
    narrow.FromWide(L"\x65e5\x672c\x4e2d\x6587 ");
    EXPECT_EQ(std::string("\x93\xfa\x96\x7b\x92\x86\x95\xb6"), std::string(narrow.GetBuffer()));
    EXPECT_EQ(15, narrow.GetSize());
}

// The object's own text is converted only up to the end of its block when its slots hold no NUL.
TEST(WideString, ConversionOfTextWithoutTerminatorStopsAtTheBlock)
{
    CVyString u(L"abc");
    u.SetAt(3, L'x');
    char utf8[16] = {};
    EXPECT_EQ(5, u.Wide2Utf8(utf8, nullptr));
    EXPECT_STREQ("abcx", utf8);
    char ansi[16] = {};
    EXPECT_EQ(5, u.Wide2Ansi(ansi, nullptr));
    EXPECT_STREQ("abcx", ansi);
}

} // namespace
