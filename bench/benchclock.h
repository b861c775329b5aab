// The benchmarks' clock.
#ifndef VYCLASS_BENCH_BENCHCLOCK_H
#define VYCLASS_BENCH_BENCHCLOCK_H

#include <windows.h>

// Seconds since an arbitrary start, from the performance counter.
inline double Now()
{
    static LARGE_INTEGER freq;
    if (!freq.QuadPart)
        ::QueryPerformanceFrequency(&freq);
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

#endif
