// Comparisons on a shared machine: the sides take turns, the order flips
// each repetition (neither side always runs first, after the other's
// leftover work or into a warmer cache), and the median of the turns'
// ratios is the verdict; a turn that a burst of other work hit is an
// outlier the median leaves out.
#pragma once
#include <time.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench_turns {

// Runs the sides of one repetition: in the given order on even turns, in
// the reverse order on odd ones.
template <typename... Side>
void InTurn(int turn, Side&&... side) {
    const std::function<void()> sides[] = {std::function<void()>(side)...};
    const size_t n = sizeof...(side);
    for (size_t k = 0; k < n; ++k) sides[turn % 2 == 0 ? k : n - 1 - k]();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 != 0 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

inline double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
// Real time, the calling thread's CPU time, the whole process's CPU time.
inline double WallSeconds() { return Seconds(CLOCK_MONOTONIC); }
inline double ThreadSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }
inline double ProcessSeconds() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace bench_turns
