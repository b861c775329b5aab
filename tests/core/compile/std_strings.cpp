// Compiled in every language standard: the strings meet the standard library's strings (and views
// from C++17) in each of the ways a host writes, and what compiled before still picks the same road.
#include "vyclass.h"

#include <string>
#include <utility>

namespace {

void TakesWide(const std::wstring&) {}
void TakesNarrow(const std::string&) {}
void TakesText(const wchar_t*) {}

}

int UseStandardStrings(CVyString& s, CVyStringA& a, const std::wstring& w, const std::string& n)
{
    // Before: a text pointer on either side, the standard string made from it.
    std::wstring w1(s);
    std::wstring w2 = std::wstring(s);
    std::wstring w3;
    w3 = s;
    int r = (s == L"x") + (s == NULL) + (w1 == w2) + (w3 == w);
    TakesText(s);
    std::string n1(a);
    std::string n2;
    n2 = a;
    r += (a == "x") + (n1 == n2);

    // Added: construction, assignment, conversion and moves.
    CVyString s1(w);
    CVyString s2 = w;
    s1 = w;
    CVyString s3(std::move(s2));
    s3 = std::move(s1);
    s3 = CVyString(L"y");
    CVyString& sr = (s3 = L"z");
    TakesWide(s.str());
    CVyStringA a1(n);
    CVyStringA a2 = n;
    a1 = n;
    CVyStringA a3(std::move(a2));
    a3 = std::move(a1);
    CVyStringA& ar = (a3 = "z");
    TakesNarrow(a.str());
    r += (s == w) + (s != w) + (a == n) + (s < w) + sr.GetLength() + ar.GetLength();
#ifdef __cpp_lib_string_view
    std::wstring_view v = s;
    std::string_view nv = a;
    CVyString s4(v);
    CVyString s5;
    s5 = v;
    CVyStringA a4(nv);
    a4 = nv;
    r += (s == v) + (v == s) + (a != nv);
    r += static_cast<int>(s.view().size() + a.view().size() + v.size() + nv.size()) + s4.GetLength() +
         a4.GetLength();
#endif
    return r;
}
