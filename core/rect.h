// Rectangle whose width and height count both edges.
#ifndef VYCLASS_CORE_RECT_H
#define VYCLASS_CORE_RECT_H

#include "vydefs.h"

// Laid out as a RECT. Window rectangles elsewhere use right - left; this one counts both edges.
class VYCLASS_API CVyRect {
public:
    CVyRect() {}
    CVyRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}  // from its four edges

    operator RECT*() { return reinterpret_cast<RECT*>(this); }  // the same four fields as a RECT
    // the same four fields as a read-only RECT
    operator const RECT*() const { return reinterpret_cast<const RECT*>(this); }

    LONG Width() const { return right - left + 1; }   // right - left + 1
    LONG Height() const { return bottom - top + 1; }  // bottom - top + 1

    LONG left;    // left edge, counted in the width
    LONG top;     // top edge, counted in the height
    LONG right;   // right edge, counted in the width
    LONG bottom;  // bottom edge, counted in the height
};

#endif
