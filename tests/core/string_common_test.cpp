// Behaviour shared by the wide and the narrow string, run against both classes.
#include "vyclass.h"
#include "support/vytest.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

namespace {

// Maps each string class to its character type. The primary template is only declared, so using
// another class here fails to compile.
template <class S> struct UnitOf;
template <> struct UnitOf<CVyString> { using type = wchar_t; };
template <> struct UnitOf<CVyStringA> { using type = char; };

template <class S> using U = typename UnitOf<S>::type;
template <class S> using Str = std::basic_string<U<S>>;

// ASCII text (embedded NULs allowed through the length) in the unit type of S.
template <class S> Str<S> T(const char* s, size_t n = std::string::npos)
{
    // Without a length the text ends at its first NUL. With one, NULs are kept: a literal of three
    // blanks and length 4 gives the blanks and the terminator.
    if (n == std::string::npos)
        n = std::char_traits<char>::length(s);
    Str<S> r;
    // Going through unsigned char keeps bytes above 0x7F positive: 0xFF becomes the wide unit
    // 0x00FF, not a sign-extended one.
    for (size_t i = 0; i < n; ++i)
        r += static_cast<U<S>>(static_cast<unsigned char>(s[i]));
    return r;
}

// Reads up to the first NUL, so the buffer must hold one; tests of unterminated strings pass a
// copy instead. A string without a buffer reads as empty.
template <class S> Str<S> TextOf(const S& s)
{
    const U<S>* p = s.GetBuffer();
    return p ? Str<S>(p) : Str<S>();
}

// Every slot of the buffer, terminators included.
template <class S> Str<S> SlotsOf(const S& s)
{
    const U<S>* p = s.GetBuffer();
    return p ? Str<S>(p, s.GetSize()) : Str<S>();
}

// Gives a wide path in the unit type of S, so that one test body can call either class's Load.
template <class S> Str<S> PathOf(const std::wstring& path);
template <> std::wstring PathOf<CVyString>(const std::wstring& path) { return path; }
template <> std::string PathOf<CVyStringA>(const std::wstring& path)
{
    return std::string(path.begin(), path.end());     // the sandbox path is ASCII
}

// Builds the string through its text pointer constructor, so anything after an embedded NUL is
// lost.
template <class S> S Make(const char* s)
{
    return S(T<S>(s).c_str());
}

// An empty fixture: each typed test below runs once for every class in the list, with TypeParam
// naming it.
template <class S> class StringCommon : public ::testing::Test {};
using StringTypes = ::testing::Types<CVyString, CVyStringA>;
TYPED_TEST_SUITE(StringCommon, StringTypes);

TYPED_TEST(StringCommon, DefaultAndFreedStringsAreEmpty)
{
    TypeParam s;
    EXPECT_EQ(0, s.GetLength());
    // Size counts slots including the terminator, so an empty string has one. Only after Free is
    // there no buffer and a size of 0.
    EXPECT_EQ(1, s.GetSize());
    EXPECT_EQ(1, s.IsEmpty());
    s.Free();
    EXPECT_EQ(nullptr, s.GetBuffer());
    EXPECT_EQ(0, s.GetLength());
    EXPECT_EQ(0, s.GetSize());
    EXPECT_EQ(1, s.IsEmpty());
    TypeParam fromNull(static_cast<const U<TypeParam>*>(nullptr));
    EXPECT_EQ(1, fromNull.GetSize());
}

TYPED_TEST(StringCommon, EveryBlockHasExactlyTheSizeItsTextNeeds)
{
    TypeParam s = Make<TypeParam>("hello");
    EXPECT_EQ(6, s.GetSize());
    // New(3) makes three blanks and a terminator, four slots. The negative length that follows is
    // ignored and leaves that block as it was.
    s.New(3);
    EXPECT_EQ(T<TypeParam>("   ", 4), SlotsOf(s));
    s.New(-1);
    EXPECT_EQ(4, s.GetSize());
    s = T<TypeParam>("ab").c_str();
    EXPECT_EQ(3, s.GetSize());
    // The sum takes 2 + 3 characters and one terminator, six slots with none to spare.
    TypeParam sum = s + T<TypeParam>("cde").c_str();
    EXPECT_EQ(6, sum.GetSize());
    EXPECT_EQ(T<TypeParam>("abcde"), TextOf(sum));
    s.Empty();
    EXPECT_EQ(1, s.GetSize());
}

// The library leaves the out-of-memory exception uncaught. On i686 its unwinder cannot hand it across the
// DLL boundary, so the process ends; on x86_64 it reaches the caller.
TYPED_TEST(StringCommon, FailedAllocationRaisesOutOfMemory)
{
    TypeParam s = Make<TypeParam>("abc");
#ifdef _WIN64
    EXPECT_THROW(s.New(2147483647), std::bad_alloc);
    EXPECT_EQ(T<TypeParam>(""), TextOf(s));  // the former block went first, so nothing dangles
#else
    // The statement runs in a child process, so the end of that process is observed without ending
    // the test run.
    EXPECT_DEATH(s.New(2147483647), "bad_alloc");
#endif
}

// Despite its name, this overload compares two texts: 16 for equal non-empty ones, 0 for a
// difference, for two empty texts or for one null. With both null it falls back to the string's
// own length, 4 for "four".
TYPED_TEST(StringCommon, GetLengthOfTwoTextsGivesSixteenForEqualNonEmptyTexts)
{
    TypeParam s = Make<TypeParam>("four");
    Str<TypeParam> abc = T<TypeParam>("abc"), abd = T<TypeParam>("abd"), ab = T<TypeParam>("ab"),
                   none = T<TypeParam>("");
    EXPECT_EQ(16, s.GetLength(abc.c_str(), abc.c_str()));
    EXPECT_EQ(0, s.GetLength(abc.c_str(), abd.c_str()));
    EXPECT_EQ(0, s.GetLength(abc.c_str(), ab.c_str()));
    EXPECT_EQ(0, s.GetLength(none.c_str(), none.c_str()));
    EXPECT_EQ(0, s.GetLength(abc.c_str(), nullptr));
    EXPECT_EQ(0, s.GetLength(nullptr, abc.c_str()));
    EXPECT_EQ(4, s.GetLength(nullptr, nullptr));
}

TYPED_TEST(StringCommon, ComparisonsAreOrdinalAndNotEqualGivesTheOrder)
{
    // The operator != returns -1, 0 or 1 as an ordering, so its result is more than a truth value.
    // "B" sorts before "a" by character code, and 0xFF sorts after "a" in the narrow class too, so
    // units compare as unsigned.
    struct Row { const char* a; const char* b; int ne, lt, gt; };
    const Row rows[] = {
        {"a", "b", -1, 1, 0}, {"b", "a", 1, 0, 1}, {"abc", "abc", 0, 0, 0},
        {"ab", "abc", -1, 1, 0}, {"", "a", -1, 1, 0}, {"B", "a", -1, 1, 0},
        {"\xff", "a", 1, 0, 1},
    };
    for (const Row& r : rows) {
        TypeParam a = Make<TypeParam>(r.a), b = Make<TypeParam>(r.b);
        Str<TypeParam> bt = T<TypeParam>(r.b);
        SCOPED_TRACE(std::string(r.a) + " vs " + r.b);
        EXPECT_EQ(r.ne, a != b);
        EXPECT_EQ(r.ne, a != bt.c_str());
        EXPECT_EQ(r.ne == 0, a == b);
        EXPECT_EQ(r.ne == 0, a == bt.c_str());
        EXPECT_EQ(r.lt, a < b);
        EXPECT_EQ(r.gt, a > bt.c_str());
        // The operators <= and >= must be the exact opposites of > and <, hence one minus the
        // expected value.
        EXPECT_EQ(1 - r.gt, a <= b);
        EXPECT_EQ(1 - r.lt, a >= bt.c_str());
    }
}

TYPED_TEST(StringCommon, SearchesGiveIndexOrMinusOne)
{
    TypeParam s = Make<TypeParam>("banana");
    EXPECT_EQ(1, s.Find(T<TypeParam>("an").c_str()));
    EXPECT_EQ(-1, s.Find(T<TypeParam>("nab").c_str()));
    // An empty text is found at the start, while one longer than the string is not found at all.
    EXPECT_EQ(0, s.Find(T<TypeParam>("").c_str()));
    EXPECT_EQ(-1, s.Find(T<TypeParam>("bananas").c_str()));
    EXPECT_EQ(2, s.Find(U<TypeParam>('n')));
    EXPECT_EQ(-1, s.Find(U<TypeParam>('x')));
    EXPECT_EQ(5, s.ReverseFind(U<TypeParam>('a')));
    EXPECT_EQ(-1, s.ReverseFind(U<TypeParam>('z')));
}

TYPED_TEST(StringCommon, ExtractionClampsToTheText)
{
    // For Mid, a count of -1 means up to the end, and a negative start becomes 0 without
    // shortening the count: Mid(-3, 2) of "abcdef" is "ab", not empty. Left and Right give an
    // empty string for a negative count.
    struct Row { const char* src; char op; int a, b; const char* expected; };
    const Row rows[] = {
        {"abcdef", 'M', 2, -1, "cdef"}, {"abcdef", 'M', 0, 100, "abcdef"},
        {"abcdef", 'M', 4, 5, "ef"},    {"abcdef", 'M', 9, 1, ""},
        {"abcdef", 'M', -3, 2, "ab"},   {"", 'M', 0, 3, ""},
        {"abcdef", 'M', 6, -1, ""},     {"abcdef", 'M', 1, 0, ""},
        {"abc", 'L', 10, 0, "abc"},     {"abcdef", 'L', 2, 1, "ab"},
        {"abcdef", 'L', 3, 0, "abc"},   {"abcdef", 'L', 4, 1, "abcd"},
        {"abc", 'L', -1, 0, ""},        {"abc", 'R', 2, 0, "bc"},
        {"abc", 'R', 5, 0, "abc"},      {"abc", 'R', -2, 0, ""},
    };
    for (const Row& r : rows) {
        TypeParam s = Make<TypeParam>(r.src);
        // The second argument of Left must not change the result, so rows use both 0 and 1; Right
        // takes only the count and ignores the row's b.
        TypeParam out = r.op == 'M' ? s.Mid(r.a, r.b) : r.op == 'L' ? s.Left(r.a, r.b) : s.Right(r.a);
        SCOPED_TRACE(std::string(r.src) + " " + r.op + std::to_string(r.a) + "," + std::to_string(r.b));
        EXPECT_EQ(T<TypeParam>(r.expected), TextOf(out));
        // The result's block fits the clamped text, not the requested count: Left(10) of "abc" has
        // four slots.
        EXPECT_EQ(static_cast<int>(std::char_traits<char>::length(r.expected)) + 1, out.GetSize());
    }
}

TYPED_TEST(StringCommon, TrimRightTurnsTrailingBlanksIntoNulsAndKeepsCapacity)
{
    TypeParam s = Make<TypeParam>(" \t x y \r\n ");
    s.TrimRight();
    // The source fills 11 slots. The four trailing blanks become NULs beside the terminator, so
    // six characters are followed by five NULs.
    EXPECT_EQ(T<TypeParam>(" \t x y\0\0\0\0\0", 11), SlotsOf(s));
    s.TrimLeft();
    EXPECT_EQ(T<TypeParam>("x y"), TextOf(s));
    // TrimLeft moves the text down inside the same block, so the size still says 11 for a text of
    // three characters.
    EXPECT_EQ(11, s.GetSize());
    TypeParam both = Make<TypeParam>("\n a b \t");
    both.Trim();
    EXPECT_EQ(T<TypeParam>("a b"), TextOf(both));
    TypeParam blank = Make<TypeParam>(" \t ");
    blank.Trim();
    EXPECT_EQ(1, blank.IsEmpty());
}

// The bytes 0xC4 and 0xE4 are a letter pair in Latin-1, yet neither is mapped: the result must not
// depend on a code page or locale.
TYPED_TEST(StringCommon, CaseMappingChangesAsciiLettersOnly)
{
    TypeParam s = Make<TypeParam>("aBc-\xc4\xe4Z9");
    s.MakeUpper();
    EXPECT_EQ(T<TypeParam>("ABC-\xc4\xe4Z9"), TextOf(s));
    s.MakeLower();
    EXPECT_EQ(T<TypeParam>("abc-\xc4\xe4z9"), TextOf(s));
}

TYPED_TEST(StringCommon, ReplaceCharacterCountsAndRemovesWithNul)
{
    // Replacing with NUL removes the character and closes the gap: "banana" without 'a' becomes
    // "bnn", count 3. Replacing a character with itself still counts its matches.
    struct Row { const char* src; char from, to; int count; const char* expected; };
    const Row rows[] = {
        {"banana", 'a', 0, 3, "bnn"}, {"banana", 'a', 'a', 3, "banana"},
        {"banana", 'a', 'o', 3, "bonono"}, {"banana", 'x', 'y', 0, "banana"},
        {"", 'a', 'b', 0, ""}, {"aaa", 'a', 0, 3, ""},
    };
    for (const Row& r : rows) {
        TypeParam s = Make<TypeParam>(r.src);
        SCOPED_TRACE(r.src);
        EXPECT_EQ(r.count, s.Replace(r.from, r.to));
        EXPECT_EQ(T<TypeParam>(r.expected), TextOf(s));
    }
}

TYPED_TEST(StringCommon, ReplaceTextDoesNotRescanAndAlwaysReturnsZero)
{
    // Inserted text is not searched again, so "ab" to "xab" gives "xab" once instead of growing
    // without end. An empty search text changes nothing.
    struct Row { const char* src; const char* from; const char* to; const char* expected; };
    const Row rows[] = {
        {"abab", "ab", "", ""}, {"ab", "ab", "xab", "xab"}, {"aaaa", "aa", "b", "bb"},
        {"hello world", "o", "0", "hell0 w0rld"}, {"abc", "", "x", "abc"}, {"abc", "z", "x", "abc"},
        {"a.b.c", ".", "--", "a--b--c"},
    };
    for (const Row& r : rows) {
        TypeParam s = Make<TypeParam>(r.src);
        SCOPED_TRACE(r.src);
        // Unlike the character form, this overload does not report how many matches it replaced;
        // callers cannot use the result as a count.
        EXPECT_EQ(0, s.Replace(T<TypeParam>(r.from).c_str(), T<TypeParam>(r.to).c_str()));
        EXPECT_EQ(T<TypeParam>(r.expected), TextOf(s));
    }
}

TYPED_TEST(StringCommon, MinusRemovesNonOverlappingMatchesAndKeepsCapacity)
{
    // Matches are cut from left to right: "banana" minus "an" leaves "b" and the last "a", and
    // "aaa" minus "aa" leaves one "a".
    struct Row { const char* src; const char* cut; const char* expected; };
    const Row rows[] = {
        {"banana", "an", "ba"}, {"aaa", "aa", "a"}, {"abc", "", "abc"}, {"abc", "abc", ""},
        {"abc", "abcd", "abc"},
    };
    for (const Row& r : rows) {
        TypeParam s = Make<TypeParam>(r.src);
        TypeParam cut = Make<TypeParam>(r.cut);
        TypeParam out = s - cut;
        SCOPED_TRACE(r.src);
        EXPECT_EQ(T<TypeParam>(r.expected), TextOf(out));
        // The result keeps the left operand's block size, so "ba" from "banana" still has seven
        // slots; length and size must not be confused here.
        EXPECT_EQ(s.GetSize(), out.GetSize());
        EXPECT_EQ(T<TypeParam>(r.expected), TextOf(s - T<TypeParam>(r.cut).c_str()));
    }
}

TYPED_TEST(StringCommon, PlusTreatsNullAsEmpty)
{
    TypeParam s = Make<TypeParam>("ab");
    TypeParam out = s + static_cast<const U<TypeParam>*>(nullptr);
    EXPECT_EQ(T<TypeParam>("ab"), TextOf(out));
    EXPECT_EQ(3, out.GetSize());
    EXPECT_EQ(T<TypeParam>("abab"), TextOf(s + s));
}

TYPED_TEST(StringCommon, StringListIsBuiltWalkedAndCopiedAsItsFirstItem)
{
    TypeParam list;
    list = T<TypeParam>("a").c_str();
    // Add puts the item behind the current terminator and trims its trailing blanks, so "b  " is
    // stored as "b".
    list.Add(T<TypeParam>("b  ").c_str());
    list.AddNull();
    EXPECT_EQ(T<TypeParam>("a\0b\0\0", 5), SlotsOf(list));
    // Null asks for the first item; passing an item back gives the one after it, and null after
    // the last.
    const U<TypeParam>* item = list.GetNext(nullptr);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(T<TypeParam>("a"), Str<TypeParam>(item));
    item = list.GetNext(item);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(T<TypeParam>("b"), Str<TypeParam>(item));
    EXPECT_EQ(nullptr, list.GetNext(item));

    // Copying, assigning and cloning stop at the first NUL, so a list comes out as its first item
    // only: "a" in two slots.
    TypeParam copy(list);
    TypeParam assigned;
    assigned = list;
    TypeParam cloned;
    list.CloneTo(cloned);
    for (const TypeParam* s : {&copy, &assigned, &cloned})
        EXPECT_EQ(T<TypeParam>("a", 2), SlotsOf(*s));
}

TYPED_TEST(StringCommon, StringListOfThreeItemsAndRepeatedClose)
{
    TypeParam list = Make<TypeParam>("one");
    list.Add(T<TypeParam>("two").c_str());
    list.Add(T<TypeParam>("three\r\n").c_str());
    list.AddNull();
    list.AddNull();
    // Three items with their terminators take 4 + 4 + 6 = 14 slots, and each AddNull adds one
    // more, which makes 16. The walk stops at the first extra NUL, so the second close changes
    // nothing for a reader.
    EXPECT_EQ(T<TypeParam>("one\0two\0three\0\0\0", 16), SlotsOf(list));
    Str<TypeParam> walked;
    for (const U<TypeParam>* p = list.GetNext(nullptr); p; p = list.GetNext(p))
        walked += Str<TypeParam>(p) + U<TypeParam>('|');
    EXPECT_EQ(T<TypeParam>("one|two|three|"), walked);
}

TYPED_TEST(StringCommon, AddOnAnEmptyStringLeavesAnEmptyFirstItem)
{
    TypeParam list;
    // A default string already holds one terminator, which counts as an empty first item. To start
    // a list, assign the first text and use Add from the second on; otherwise GetLength reads 0.
    list.Add(T<TypeParam>("x").c_str());
    list.AddNull();
    EXPECT_EQ(T<TypeParam>("\0x\0\0", 4), SlotsOf(list));
    EXPECT_EQ(0, list.GetLength());
}

TYPED_TEST(StringCommon, GetNextRejectsPointersOutsideTheBuffer)
{
    TypeParam list = Make<TypeParam>("a");
    list.AddNull();
    Str<TypeParam> other = T<TypeParam>("zz");
    // The pointer must lie inside the list's own buffer; one from elsewhere gives null, as does
    // any walk once the buffer has been freed.
    EXPECT_EQ(nullptr, list.GetNext(other.c_str()));
    list.Free();
    EXPECT_EQ(nullptr, list.GetNext(nullptr));
}

TYPED_TEST(StringCommon, FromIntWritesRadixDigitsIntoAHundredSlotBlock)
{
    // Only radix 10 writes a sign; with 16 or 2 the bits are taken as unsigned, so -1 becomes
    // "ffffffff". A radix outside 2 to 36 gives an empty text. The smallest int is written as a
    // subtraction because 2147483648 does not fit an int.
    struct Row { int value, radix; const char* expected; };
    const Row rows[] = {
        {-5, 10, "-5"}, {255, 16, "ff"}, {-1, 16, "ffffffff"}, {0, 10, "0"}, {5, 2, "101"},
        {35, 36, "z"}, {-2147483647 - 1, 10, "-2147483648"}, {-1, 2, "11111111111111111111111111111111"},
        {10, 1, ""}, {10, 37, ""}, {10, 0, ""}, {10, -16, ""},
    };
    for (const Row& r : rows) {
        TypeParam s;
        s.FromInt(r.value, r.radix);
        SCOPED_TRACE(r.expected);
        EXPECT_EQ(T<TypeParam>(r.expected), TextOf(s));
        // The block has 101 slots whatever the number, even when the radix is refused.
        EXPECT_EQ(101, s.GetSize());
    }
}

TYPED_TEST(StringCommon, ToIntAndToFloatParseTheLeadingNumber)
{
    // Leading blanks are skipped and parsing stops at the first character that does not fit; a
    // text with no leading number gives zero, and so does a string without a buffer.
    EXPECT_EQ(-42, Make<TypeParam>("  -42abc").ToInt());
    EXPECT_EQ(0, Make<TypeParam>("x1").ToInt());
    EXPECT_DOUBLE_EQ(2.5, Make<TypeParam>("2.5e0z").ToFloat());
    EXPECT_DOUBLE_EQ(0.0, Make<TypeParam>("z").ToFloat());
    TypeParam none;
    none.Free();
    EXPECT_EQ(0, none.ToInt());
    EXPECT_DOUBLE_EQ(0.0, none.ToFloat());
}

TYPED_TEST(StringCommon, GetAtAndSetAtIgnoreIndicesOutsideTheCapacity)
{
    TypeParam s = Make<TypeParam>("abc");
    EXPECT_EQ(U<TypeParam>('b'), s.GetAt(1));
    // Index 3 is the terminator's slot and still within the four slots; 4 is the first index
    // outside.
    EXPECT_EQ(U<TypeParam>(0), s.GetAt(3));
    for (int bad : {-1, 4, 1000, -2147483647 - 1}) {
        EXPECT_EQ(U<TypeParam>(0), s.GetAt(bad));
        s.SetAt(bad, U<TypeParam>('x'));
    }
    EXPECT_EQ(T<TypeParam>("abc", 4), SlotsOf(s));
    // Writing a NUL inside the text shortens it, because the length is taken up to the first NUL.
    s.SetAt(1, 0);
    EXPECT_EQ(1, s.GetLength());
}

TYPED_TEST(StringCommon, StringWithoutBufferReadsAsEmpty)
{
    // After Free the buffer is null, so this runs the operations on that state: edits do nothing,
    // searches behave as on an empty text, and results made from it get a real one-slot block.
    TypeParam s;
    s.Free();
    s.SetAt(0, U<TypeParam>('x'));
    EXPECT_EQ(U<TypeParam>(0), s.GetAt(0));
    EXPECT_EQ(1, s == T<TypeParam>("").c_str());
    EXPECT_EQ(-1, s != T<TypeParam>("a").c_str());
    EXPECT_EQ(-1, s.Find(U<TypeParam>('a')));
    EXPECT_EQ(0, s.Find(T<TypeParam>("").c_str()));
    EXPECT_EQ(0, s.Replace('a', 'b'));
    s.TrimRight();
    s.TrimLeft();
    s.MakeUpper();
    EXPECT_EQ(1, s.Left(3).GetSize());
    EXPECT_EQ(1, s.Mid(0, 3).GetSize());
    EXPECT_EQ(1, (s - T<TypeParam>("a").c_str()).GetSize());
    EXPECT_EQ(T<TypeParam>("ab"), TextOf(s + T<TypeParam>("ab").c_str()));
    TypeParam copy(s);
    EXPECT_EQ(1, copy.GetSize());
    s.Add(T<TypeParam>("z").c_str());
    // Add first supplies the missing empty text, so the block holds a NUL, 'z' and a NUL, as with
    // a default string.
    EXPECT_EQ(T<TypeParam>("\0z", 3), SlotsOf(s));
}

TYPED_TEST(StringCommon, SelfAssignmentAndAssignmentFromOwnBufferKeepTheText)
{
    TypeParam s = Make<TypeParam>("abcdef");
    TypeParam& same = s;
    s = same;
    EXPECT_EQ(T<TypeParam>("abcdef"), TextOf(s));
    // The source lies in the block being replaced, so the text has to be copied before the old
    // block is released.
    s = s.GetBuffer() + 2;
    EXPECT_EQ(T<TypeParam>("cdef"), TextOf(s));
    EXPECT_EQ(5, s.GetSize());
    s = s.GetBuffer();
    EXPECT_EQ(T<TypeParam>("cdef"), TextOf(s));
}

TYPED_TEST(StringCommon, MakestrCopiesOnlyWhenTheTextFits)
{
    TypeParam s = Make<TypeParam>("abc");
    // Heap blocks of an exact size, because makestr takes the room available from the block
    // itself: "abc" needs four units, and the second block has three.
    U<TypeParam>* fits = static_cast<U<TypeParam>*>(malloc(4 * sizeof(U<TypeParam>)));
    U<TypeParam>* small = static_cast<U<TypeParam>*>(malloc(3 * sizeof(U<TypeParam>)));
    small[0] = U<TypeParam>('q');
    s.makestr(fits);
    s.makestr(small);
    s.makestr(nullptr);
    EXPECT_EQ(T<TypeParam>("abc"), Str<TypeParam>(fits));
    // When the text does not fit, nothing is copied in part; the destination becomes an empty
    // text, so the 'q' is overwritten with NUL.
    EXPECT_EQ(U<TypeParam>(0), small[0]);
    free(fits);
    free(small);
}

TYPED_TEST(StringCommon, ByteCopyFormsGiveTheSameResults)
{
    TypeParam s = Make<TypeParam>("abcdef");
    U<TypeParam> dst[4] = {};
    Str<TypeParam> src = T<TypeParam>("xyz");
    // The count is in bytes, hence the factor for the wide class. The copy brings no terminator;
    // the fourth, zeroed unit of dst ends the text.
    EXPECT_EQ(dst, s.GetBuffer(dst, src.c_str(), 3 * sizeof(U<TypeParam>)));
    EXPECT_EQ(T<TypeParam>("xyz"), Str<TypeParam>(dst));
    // With a null destination or a count of zero or less nothing is copied, and the string's own
    // buffer is returned instead of dst.
    EXPECT_EQ(s.GetBuffer(), s.GetBuffer(nullptr, src.c_str(), 3));
    EXPECT_EQ(s.GetBuffer(), s.GetBuffer(dst, src.c_str(), 0));
    EXPECT_EQ(s.GetBuffer(), s.GetBuffer(dst, src.c_str(), -4));

    // Switches the string to its other way of copying; joining, assigning and extracting must give
    // the same texts as before.
    s.m_dwCopyMode = 1;
    TypeParam joined = s + T<TypeParam>("gh").c_str();
    EXPECT_EQ(T<TypeParam>("abcdefgh"), TextOf(joined));
    s = T<TypeParam>("tuvw").c_str();
    EXPECT_EQ(T<TypeParam>("tuvw"), TextOf(s));
    EXPECT_EQ(T<TypeParam>("tuv"), TextOf(s.Left(3, 1)));
}

TYPED_TEST(StringCommon, LoadFindsTheLibraryStringTable)
{
    TypeParam s;
    EXPECT_EQ(T<TypeParam>("Copy"), TextOf(s.Load(VYID_COPY, 1024)));
    EXPECT_EQ(T<TypeParam>("Select All"), TextOf(s.Load(VYID_SELECT_ALL)));
    // Without a limit, Load leaves a block of 1025 slots in the string itself, however short the
    // loaded text is.
    EXPECT_EQ(1025, s.GetSize());
    // The limit counts the terminator: 3 leaves room for the two characters "Se".
    EXPECT_EQ(T<TypeParam>("Se"), TextOf(s.Load(VYID_SELECT_ALL, 3)));
    EXPECT_EQ(1, s.Load(31999, 64).IsEmpty());
}

TYPED_TEST(StringCommon, LoadWithNoRoomGivesEmptyWithoutCallingThePlatform)
{
    for (int maxLength : {0, -1, -1000}) {
        TypeParam s = Make<TypeParam>("old");
        // The former text "old" must go even though nothing can be loaded: both the string and the
        // returned copy are empty.
        TypeParam out = s.Load(VYID_COPY, maxLength);
        EXPECT_EQ(1, s.IsEmpty());
        EXPECT_EQ(1, s.GetSize());
        EXPECT_EQ(1, out.IsEmpty());
    }
}

TYPED_TEST(StringCommon, LoadFromNamedModuleReadsItsStringTable)
{
    TypeParam s;
    EXPECT_EQ(T<TypeParam>("Copy"), TextOf(s.Load(VYID_COPY, T<TypeParam>("vyclass.dll").c_str())));
    EXPECT_EQ(1025, s.GetSize());
    EXPECT_EQ(1, s.Load(31999, T<TypeParam>("vyclass.dll").c_str()).IsEmpty());
    // A missing file falls back to the executable, which has no string table.
    EXPECT_EQ(1, s.Load(VYID_COPY, T<TypeParam>("no-such-module.dll").c_str()).IsEmpty());
    EXPECT_EQ(1, s.Load(VYID_COPY, static_cast<const U<TypeParam>*>(nullptr)).IsEmpty());
}

// A copy of the library whose import of USER32 names a missing module cannot be loaded to run,
// yet its string table reads the same: the named file is opened as resources only.
TYPED_TEST(StringCommon, LoadFromNamedModuleNeverLoadsItsCode)
{
    wchar_t lib[MAX_PATH] = {};
    ::GetModuleFileNameW(::GetModuleHandleW(L"vyclass.dll"), lib, MAX_PATH);
    std::ifstream in(lib, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string import = "USER32.dll";
    size_t at = image.find(import);
    ASSERT_NE(std::string::npos, at);
    // Both names are ten characters long, so replacing one with the other moves nothing else in
    // the image. The new name does not contain the old, so searching on from the same place comes
    // to an end.
    for (; at != std::string::npos; at = image.find(import, at))
        image.replace(at, import.size(), "NOSU32.dll");
    const std::wstring path = vytest::SandboxDir() + L"unrunnable.dll";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is opened below.
    std::ofstream(path.c_str(), std::ios::binary) << image;

    HMODULE hRun = ::LoadLibraryW(path.c_str());
    // Confirms the premise: if the copy could be loaded to run, the string lookup below would
    // prove nothing.
    EXPECT_EQ(nullptr, hRun);
    if (hRun)
        ::FreeLibrary(hRun);
    TypeParam s;
    EXPECT_EQ(T<TypeParam>("Select All"), TextOf(s.Load(VYID_SELECT_ALL, PathOf<TypeParam>(path).c_str())));
}

// A host may overwrite a string's terminator through SetAt: the slots then hold no NUL, and every
// operation reads the text only up to the end of its block.
template <class S> S Unterminated(const char* text, char last)
{
    S s = Make<S>(text);
    // The last slot is the one holding the terminator: "abc" with 'x' fills its four slots as
    // "abcx" and has no NUL left.
    s.SetAt(s.GetSize() - 1, static_cast<U<S>>(last));
    return s;
}

TYPED_TEST(StringCommon, TextWithoutTerminatorIsReadOnlyToTheEndOfItsBlock)
{
    using S = TypeParam;
    S u = Unterminated<S>("abc", 'x');
    EXPECT_EQ(4, u.GetLength());
    EXPECT_EQ(0, u.IsEmpty());
    // Copying first matters: the copy gets a terminator, which TextOf needs to find the end. The
    // assignment below gives five slots for the same reason.
    EXPECT_EQ(T<S>("abcx"), TextOf(S(u)));
    S assigned;
    assigned = u;
    EXPECT_EQ(5, assigned.GetSize());
    EXPECT_EQ(1, u == T<S>("abcx").c_str());
    EXPECT_EQ(1, u == Make<S>("abcx"));
    EXPECT_EQ(-1, u != T<S>("abcy").c_str());
    EXPECT_EQ(1, u > T<S>("abc").c_str());
    EXPECT_EQ(1, u.CompareNoCase(T<S>("ABCX").c_str()));
    EXPECT_EQ(3, u.Find(static_cast<U<S>>('x')));
    EXPECT_EQ(-1, u.Find(T<S>("xy").c_str()));
    EXPECT_EQ(3, u.ReverseFind(static_cast<U<S>>('x')));
    EXPECT_EQ(T<S>("abcx"), TextOf(u.Left(10)));
    EXPECT_EQ(T<S>("cx"), TextOf(u.Right(2)));
    EXPECT_EQ(T<S>("bcx"), TextOf(u.Mid(1, -1)));
    EXPECT_EQ(T<S>("abcxyz"), TextOf(u + T<S>("yz").c_str()));
    EXPECT_EQ(T<S>("acx"), TextOf(u - T<S>("b").c_str()));
    EXPECT_EQ(T<S>("abcx"), TextOf(u - T<S>("q").c_str()));
    // The digits run right up to the end of the block, so the parser cannot count on a NUL to stop
    // it.
    EXPECT_EQ(12345, Unterminated<S>("1234", '5').ToInt());
}

TYPED_TEST(StringCommon, EditsOfTextWithoutTerminatorStayInsideTheBlock)
{
    using S = TypeParam;
    S replaced = Unterminated<S>("abc", 'x');
    // Removing one character frees a slot that then holds a NUL, so this string can be read
    // directly afterwards; its size stays 4.
    EXPECT_EQ(1, replaced.Replace('a', 0));
    EXPECT_EQ(T<S>("bcx"), TextOf(replaced));
    EXPECT_EQ(4, replaced.GetSize());

    S trimmed = Unterminated<S>("  ab", 'c');
    trimmed.TrimLeft();
    EXPECT_EQ(T<S>("abc"), TextOf(trimmed));
    EXPECT_EQ(5, trimmed.GetSize());

    S upper = Unterminated<S>("ab", 'c');
    upper.MakeUpper();
    // Changing case frees no slot, so the text is still unterminated and has to be copied before
    // it is read.
    EXPECT_EQ(T<S>("ABC"), TextOf(S(upper)));

    U<S>* dst = static_cast<U<S>*>(malloc(10 * sizeof(U<S>)));
    ASSERT_NE(nullptr, dst);
    Unterminated<S>("abc", 'x').makestr(dst);
    EXPECT_EQ(T<S>("abcx"), Str<S>(dst));
    free(dst);
}

// A destination that is no heap block has no size to bound the copy: nothing is written.
TYPED_TEST(StringCommon, MakestrIntoANonHeapBufferCopiesNothing)
{
    using S = TypeParam;
    U<S> stack[4] = {static_cast<U<S>>('q'), static_cast<U<S>>('q'), static_cast<U<S>>('q'), 0};
    ::SetLastError(0);
    // The last error was cleared just before, so the code checked below comes from this call and
    // not from earlier work.
    Make<S>("a long text").makestr(stack);
    EXPECT_EQ(T<S>("qqq"), Str<S>(stack));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), ::GetLastError());
}

// Comparing with or removing a text the host may still write to picks the string's own operators.
TYPED_TEST(StringCommon, MutableTextPointersUseTheStringOperators)
{
    using S = TypeParam;
    S s = Make<S>("abcb");
    Str<S> text = T<S>("b");
    // A pointer to mutable text needs one more conversion than a const one, which is where the
    // built-in pointer operators could compete with those of the class.
    U<S>* mutableText = &text[0];
    EXPECT_EQ(T<S>("ac"), TextOf(s - mutableText));
    EXPECT_EQ(0, s == mutableText);
    EXPECT_EQ(1, s < mutableText);
    EXPECT_EQ(0, s == nullptr);
}

} // namespace
