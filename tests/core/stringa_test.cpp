// CVyStringA behaviour that differs from the wide string: byte comparisons and UTF-16 conversions.
#include "vyclass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string TextOf(const CVyStringA& s)
{
    return s.GetBuffer() ? std::string(s.GetBuffer()) : std::string();
}

TEST(NarrowString, CompareNoCaseFoldsAsciiLettersOnly)
{
    struct Row { const char* a; const char* b; int equal; };
    const Row rows[] = {
        {"ABC", "abc", 1}, {"abc", "abd", 0}, {"abc", "ab", 0}, {"", "", 1},
        {"\xc4", "\xe4", 0}, {"Mixed-Case_1", "mIXED-cASE_1", 1}, {"[", "{", 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.equal, CVyStringA(r.a).CompareNoCase(r.b)) << r.a << " / " << r.b;
    EXPECT_EQ(1, CVyStringA().CompareNoCase(nullptr));
}

TEST(NarrowString, ReplaceUsesPlainBytes)
{
    CVyStringA s("\x80x\x80");
    EXPECT_EQ(2, s.Replace('\x80', 'y'));
    EXPECT_EQ("yxy", TextOf(s));
}

TEST(NarrowString, FromWideDropsTrailingBlanksAndSizesForTwoBytesPerUnit)
{
    CVyStringA s;
    s.FromWide(L"abc  ");
    EXPECT_EQ("abc", TextOf(s));
    EXPECT_EQ(15, s.GetSize());
    s.FromWide(nullptr);
    EXPECT_EQ(1, s.GetSize());
    s.FromWide(L"");
    EXPECT_EQ(1, s.IsEmpty());
}

TEST(NarrowString, FromWideUsesTheActiveCodePageAndItsDefaultCharacter)
{
    if (::GetACP() != 1252)
        GTEST_SKIP() << "ANSI code page " << ::GetACP();
    CVyStringA s;
    s.FromWide(L"caf\x00e9 \x20ac \x4e2d");
    EXPECT_EQ("caf\xe9 \x80 ?", TextOf(s));
}

TEST(NarrowString, Utf8RoundTripOfTwoCjkCharacters)
{
    CVyStringA utf8;
    utf8.FromWideToUtf8(L"\x4e2d\x6587");
    EXPECT_EQ("\xe4\xb8\xad\xe6\x96\x87", TextOf(utf8));
    EXPECT_EQ(6, utf8.GetLength());
    CVyString back;
    back.FromUtf8(utf8);
    EXPECT_EQ(L"\x4e2d\x6587", std::wstring(back.GetBuffer()));
    utf8.FromWideToUtf8(L"\xd83d\xde00 ");
    EXPECT_EQ("\xf0\x9f\x98\x80", TextOf(utf8));
    utf8.FromWideToUtf8(nullptr);
    EXPECT_EQ(1, utf8.GetSize());
}

} // namespace
