#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

// The figures the benchmarks print beside Google Benchmark's own table.

// Median of a few runs, each the mean of `inner` calls of work: milliseconds
// per call. `between` runs after each call, outside the timing.
inline double medianMs(const std::function<void()> &work, int inner, const std::function<void()> &between = {},
                       int runs = 7)
{
    work(); // warm up
    if (between)
        between();
    std::vector<double> samples;
    for (int r = 0; r < runs; ++r) {
        double spent = 0;
        for (int i = 0; i < inner; ++i) {
            const auto start = std::chrono::steady_clock::now();
            work();
            spent += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (between)
                between();
        }
        samples.push_back(spent / inner);
    }
    std::nth_element(samples.begin(), samples.begin() + runs / 2, samples.end());
    return samples[runs / 2];
}

inline void printRatio(const char *name, double value, double target)
{
    std::printf("ratio %s = %.2f (target <= %g)%s\n", name, value, target, value <= target ? "" : "  MISSED");
}
