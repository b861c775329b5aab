#include "vyclass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

CVyMD5 DigestOf(const void* data, DWORD length)
{
    CVyMD5 md5;
    md5.GenerateMD5(data, length);
    return md5;
}

CVyMD5 DigestOf(const char* text)
{
    return DigestOf(text, static_cast<DWORD>(std::strlen(text)));
}

TEST(MD5, DigestsOfTheReferenceSuite)
{
    struct Row { const char* input; const char* digest; };
    const Row rows[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Row& r : rows)
        EXPECT_STREQ(r.digest, DigestOf(r.input).ToString()) << '"' << r.input << '"';
}

// Lengths around the 56-byte padding edge and the 64-byte block edge.
TEST(MD5, DigestsAcrossBlockAndPaddingBoundaries)
{
    struct Row { DWORD length; const char* digest; };
    const Row rows[] = {
        {55, "52C0E574E1198DE5FE3F8F11440DCB1B"}, {56, "46C9907FC908EE68B1E7B8E71286A518"},
        {57, "1C805DD236C35CAB25FCB1BC73802C51"}, {63, "A62F6D59E837867693F042F5B8F5A236"},
        {64, "7160B8FB5E9E4023D549C3971FBAEEAD"}, {65, "70BD662E7AEFBDA85A0F7244167B7897"},
        {127, "ACCE2474D6CC8302120D09C818D17EF7"}, {128, "10B2DA1A82F16D99A81A7203FE9F02CB"},
        {1000, "10046F077F2082AC19676B8079F1CB1A"},
    };
    std::vector<BYTE> data(1000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i * 7 + 3);
    for (const Row& r : rows)
        EXPECT_STREQ(r.digest, DigestOf(data.data(), r.length).ToString()) << r.length;
    std::vector<BYTE> mebibyte(1 << 20, 0);
    EXPECT_STREQ("B6D81B360A5672D80C27430F39153E2C",
                 DigestOf(mebibyte.data(), static_cast<DWORD>(mebibyte.size())).ToString());
}

TEST(MD5, TextRoundTripsInEitherCase)
{
    CVyMD5 md5 = DigestOf("message digest");
    std::string text = md5.ToString();
    EXPECT_TRUE(CVyMD5(text.c_str()) == md5);
    EXPECT_TRUE(CVyMD5("f96b697d7cb7938d525a2f31aaf161d0") == md5);
    EXPECT_FALSE(CVyMD5("f96b697d7cb7938d525a2f31aaf161d1") == md5);
}

TEST(MD5, TextConstructorStopsEachPairAtItsFirstNonDigit)
{
    struct Row { const char* text; const char* digest; };
    const Row rows[] = {
        {"7G", "07000000000000000000000000000000"},
        {"G7", "00000000000000000000000000000000"},
        {"", "00000000000000000000000000000000"},
        {"abc", "AB0C0000000000000000000000000000"},
        {"0102", "01020000000000000000000000000000"},
        {"ff-1zz", "FF000000000000000000000000000000"},
        {"00112233445566778899AABBCCDDEEFF0011", "00112233445566778899AABBCCDDEEFF"},
    };
    for (const Row& r : rows)
        EXPECT_STREQ(r.digest, CVyMD5(r.text).ToString()) << '"' << r.text << '"';
    EXPECT_STREQ("00000000000000000000000000000000",
                 CVyMD5(static_cast<const char*>(nullptr)).ToString());
}

// A one-character text at the very end of a committed page: reading past it would fault.
TEST(MD5, TextConstructorNeverReadsPastAShortText)
{
    SYSTEM_INFO si;
    ::GetSystemInfo(&si);
    char* base = static_cast<char*>(::VirtualAlloc(nullptr, 2 * si.dwPageSize, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(nullptr, base);
    ASSERT_NE(nullptr, ::VirtualAlloc(base, si.dwPageSize, MEM_COMMIT, PAGE_READWRITE));
    char* text = base + si.dwPageSize - 2;
    text[0] = 'A';
    text[1] = 0;
    EXPECT_EQ(0x0A, CVyMD5(text).m_byDigest[0]);
    ::VirtualFree(base, 0, MEM_RELEASE);
}

TEST(MD5, PlusIsBytewiseExclusiveOr)
{
    CVyMD5 a = DigestOf("abc");
    CVyMD5 zero;
    EXPECT_TRUE(a + a == zero);
    EXPECT_TRUE(a + zero == a);
    CVyMD5 b = DigestOf("a");
    CVyMD5 x = a + b;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a.m_byDigest[i] ^ b.m_byDigest[i], x.m_byDigest[i]);
    EXPECT_TRUE(x + b == a);
}

TEST(MD5, WordsConstructorCopiesMemoryOrder)
{
    const DWORD words[4] = {0x04030201, 0x08070605, 0x0c0b0a09, 0x100f0e0d};
    EXPECT_STREQ("0102030405060708090A0B0C0D0E0F10", CVyMD5(words).ToString());
    CVyMD5 copy;
    copy = CVyMD5(words);
    EXPECT_TRUE(copy == CVyMD5(words));
}

TEST(MD5, ToStringSharesOneAreaAcrossObjects)
{
    CVyMD5 a = DigestOf("a");
    CVyMD5 b = DigestOf("abc");
    const char* first = a.ToString();
    const char* second = b.ToString();
    EXPECT_EQ(first, second);
    EXPECT_STREQ("900150983CD24FB0D6963F7D28E17F72", first);
    EXPECT_EQ(32u, std::strlen(first));
}

} // namespace
