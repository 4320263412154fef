// What the benchmarks share: a monotonic clock, timing a piece of work and
// the median of repeated rounds.  Benchmarks print ratios of medians taken
// in the same run, never bare times.
#ifndef BREVIX_BENCH_H
#define BREVIX_BENCH_H

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace bench {

inline double now()
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double timed(const std::function<void()> &f)
{
    double t0 = now();
    f();
    return now() - t0;
}

}  // namespace bench

#endif
