// The benchmarks' clock: seconds read from the performance counter.
#ifndef VYCLASS_BENCH_BENCHCLOCK_H
#define VYCLASS_BENCH_BENCHCLOCK_H

#include <windows.h>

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
