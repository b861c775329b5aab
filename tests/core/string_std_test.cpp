// The strings with the standard library's strings and views, moves, and assignment by reference,
// run against both classes.
#include "vyclass.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

template <class S> struct StdOf;
template <> struct StdOf<CVyString> { using type = std::wstring; };
template <> struct StdOf<CVyStringA> { using type = std::string; };
template <class S> using Std = typename StdOf<S>::type;
template <class S> using U = typename Std<S>::value_type;

template <class S> Std<S> T(const char* s, size_t n)
{
    Std<S> r;
    for (size_t i = 0; i < n; ++i)
        r += static_cast<U<S>>(static_cast<unsigned char>(s[i]));
    return r;
}
template <class S> Std<S> T(const char* s)
{
    return T<S>(s, std::char_traits<char>::length(s));
}

template <class S> Std<S> TextOf(const S& s)
{
    return s.GetBuffer() ? Std<S>(s.GetBuffer()) : Std<S>();
}

// A closed string list a, b.
template <class S> S ListAB()
{
    S list(T<S>("a").c_str());
    list.Add(T<S>("b").c_str());
    list.AddNull();
    return list;
}

template <class S> class StringStd : public ::testing::Test {};
using StringTypes = ::testing::Types<CVyString, CVyStringA>;
TYPED_TEST_SUITE(StringStd, StringTypes);

TYPED_TEST(StringStd, MoveConstructionTakesTheWholeBufferAndLeavesTheSourceWithout)
{
    using S = TypeParam;
    S list = ListAB<S>();
    const U<S>* block = list.GetBuffer();
    int size = list.GetSize();
    S moved(std::move(list));
    EXPECT_EQ(block, moved.GetBuffer());
    EXPECT_EQ(size, moved.GetSize());
    EXPECT_EQ(T<S>("b"), Std<S>(moved.GetNext(moved.GetBuffer())));
    EXPECT_EQ(nullptr, list.GetBuffer());
    EXPECT_EQ(0, list.GetSize());
    EXPECT_EQ(1, list.IsEmpty());
    EXPECT_EQ(0u, moved.m_dwCopyMode);
    list = T<S>("again").c_str();
    EXPECT_EQ(T<S>("again"), TextOf(list)) << "a moved-from string takes a new text";
}

TYPED_TEST(StringStd, MoveAssignmentReplacesTheTextAndSelfMoveKeepsIt)
{
    using S = TypeParam;
    S target(T<S>("old").c_str());
    S source(T<S>("new").c_str());
    const U<S>* block = source.GetBuffer();
    S& result = (target = std::move(source));
    EXPECT_EQ(&target, &result);
    EXPECT_EQ(block, target.GetBuffer());
    EXPECT_EQ(T<S>("new"), TextOf(target));
    EXPECT_EQ(nullptr, source.GetBuffer());
    S& self = target;
    target = std::move(self);
    EXPECT_EQ(T<S>("new"), TextOf(target));
}

TYPED_TEST(StringStd, AssignmentReturnsTheObjectItself)
{
    using S = TypeParam;
    S s;
    S other(T<S>("abc").c_str());
    EXPECT_EQ(&s, &(s = T<S>("x").c_str()));
    EXPECT_EQ(&s, &(s = other));
    (s = other).MakeUpper();
    EXPECT_EQ(T<S>("ABC"), TextOf(s));
    EXPECT_EQ(T<S>("abc"), TextOf(other));
    S a, b;
    a = b = other;
    EXPECT_EQ(T<S>("abc"), TextOf(a));
}

TYPED_TEST(StringStd, StandardStringsInAndOutUpToTheFirstNul)
{
    using S = TypeParam;
    struct Row { Std<S> in; Std<S> text; } rows[] = {
        {T<S>(""), T<S>("")},
        {T<S>("plain"), T<S>("plain")},
        {T<S>("a\0b", 3), T<S>("a")},
        {T<S>("trailing  "), T<S>("trailing  ")},
    };
    for (const Row& row : rows) {
        S made(row.in);
        EXPECT_EQ(row.text, TextOf(made));
        EXPECT_EQ(static_cast<int>(row.text.size()) + 1, made.GetSize()) << "the exact block";
        EXPECT_EQ(row.text, made.str());
        S assigned;
        EXPECT_EQ(&assigned, &(assigned = row.in));
        EXPECT_EQ(row.text, assigned.str());
    }
    S freed(T<S>("x"));
    freed.Free();
    EXPECT_EQ(Std<S>(), freed.str());
}

TEST(StringStdWide, TextOutsideTheAnsiCodePageRoundTrips)
{
    const std::wstring text = L"\u4e2d\u6587 \u00e9\u00df \U0001F600 \u0436";
    CVyString s(text);
    EXPECT_EQ(text, s.str());
    CVyStringA utf8;
    utf8.FromWideToUtf8(s);
    CVyString back;
    back.FromUtf8(utf8.str().c_str());
    EXPECT_EQ(text, back.str());
}

#ifdef __cpp_lib_string_view
TYPED_TEST(StringStd, ViewsInAndOut)
{
    using S = TypeParam;
    using View = std::basic_string_view<U<S>>;
    Std<S> whole = T<S>("abcdef");
    View part = View(whole).substr(1, 3);
    S made(part);
    EXPECT_EQ(T<S>("bcd"), TextOf(made)) << "a view needs no terminator";
    S assigned;
    EXPECT_EQ(&assigned, &(assigned = part));
    EXPECT_EQ(T<S>("bcd"), TextOf(assigned));
    View out = made;
    EXPECT_EQ(T<S>("bcd"), Std<S>(out));
    EXPECT_EQ(out, made.view());
    EXPECT_TRUE(made == part);
    made.Free();
    EXPECT_TRUE(made.view().empty());
}
#endif

}
