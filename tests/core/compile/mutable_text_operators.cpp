// Compiled with -pedantic-errors: a string compared with, or reduced by, a non-const text pointer (and
// with NULL and nullptr) must pick one operator, not compete with the built-in pointer operators.
#include "vyclass.h"

int UseOperators(CVyString& s, wchar_t* p, CVyStringA& a, char* q)
{
    int r = (s == p) + (s != p) + (s < p) + (s > p) + (s <= p) + (s >= p);
    r += (a == q) + (a != q) + (a < q) + (a > q) + (a <= q) + (a >= q);
    r += (s == NULL) + (s == nullptr) + (a != nullptr);
    return r + (s - p).GetLength() + (a - q).GetLength();
}
