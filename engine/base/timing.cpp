// Monotonic microsecond clock, frame timers and the frame-pacing sleep.
#include "base/timing.h"

#include <sys/time.h>

#include <atomic>
#include <cerrno>
#include <ctime>

namespace timing_detail {

int64_t MonotonicNow() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t WallNow() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000000 + tv.tv_usec;
}

void SystemSleep(int64_t microseconds) {
    timespec want{static_cast<time_t>(microseconds / 1000000), static_cast<long>(microseconds % 1000000) * 1000};
    timespec left;
    while (nanosleep(&want, &left) != 0 && errno == EINTR) want = left;
}

// Sleeps on the monotonic clock until the given absolute time (microseconds
// of that clock): a deadline, unlike a relative sleep, does not drift by the
// time spent between computing and starting the sleep or by interruptions.
void SleepUntil(int64_t monotonicMicros) {
    timespec at{static_cast<time_t>(monotonicMicros / 1000000), static_cast<long>(monotonicMicros % 1000000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// The system sleep ends this long before the deadline at most; the rest is
// waited out on the clock. Half a millisecond covers the scheduler's wake-up
// delay on an idle machine without keeping a core busy.
constexpr int64_t kSpinAtMost = 500;

// Atomics: the base is written at start-up and read from every thread.
std::atomic<TTimingClock> g_clock{nullptr};
std::atomic<TTimingSystemSleep> g_sleep{nullptr};
std::atomic<int64_t> g_base{MonotonicNow()};
std::atomic<int64_t> g_startWall{WallNow()};

int64_t ClockNow() {
    TTimingClock clock = g_clock.load(std::memory_order_relaxed);
    return clock ? clock() : MonotonicNow();
}

}  // namespace timing_detail

// Weak, so that the display settings may own the definition instead.
int32_t g_SleepMargin = 10;

void Timing_Init() {
    timing_detail::g_base.store(timing_detail::ClockNow(), std::memory_order_relaxed);
    timing_detail::g_startWall.store(timing_detail::WallNow(), std::memory_order_relaxed);
}

int64_t Timing_Time() {
    return timing_detail::ClockNow() - timing_detail::g_base.load(std::memory_order_relaxed);
}

int64_t Timing_StartTime() { return timing_detail::g_startWall.load(std::memory_order_relaxed); }

void Timing_Sleep(int64_t n) {
    if (n <= 0) return;
    if (n > 3000000) n = 3000000;
    int64_t start = Timing_Time();
    int64_t margin = static_cast<int64_t>(g_SleepMargin) * 1000;
    TTimingSystemSleep sleep = timing_detail::g_sleep.load(std::memory_order_relaxed);
    if (sleep == nullptr && timing_detail::g_clock.load(std::memory_order_relaxed) == nullptr) {
        // Real clock: sleep to a deadline, spinning at most the last millisecond.
        if (margin > timing_detail::kSpinAtMost) margin = timing_detail::kSpinAtMost;
        if (n > margin) {
            timing_detail::SleepUntil(timing_detail::g_base.load(std::memory_order_relaxed) + start + n - margin);
        }
    } else if (n > margin) {
        if (sleep) sleep(n - margin);
        else timing_detail::SystemSleep(n - margin);
    }
    for (;;) {
        int64_t now = Timing_Time();
        if (now >= start + n || now < start) break;
    }
}

void Timing_Wait(int64_t microseconds) { Timing_Sleep(microseconds); }

void Timing_SetClockForTest(TTimingClock clock) {
    timing_detail::g_clock.store(clock, std::memory_order_relaxed);
    Timing_Init();
}

void Timing_SetSystemSleepForTest(TTimingSystemSleep sleep) {
    timing_detail::g_sleep.store(sleep, std::memory_order_relaxed);
}

void TimingSource::Reset() {
    elapsed = 0;
    delta = 0;
    paused = 0;
    last = wantedFPS > 0.0 ? Timing_Time() : 0;
}

void TimingSource::SetFPS(double rate) {
    wantedFPS = rate;
    Reset();
}

int64_t TimingSource::Update() {
    int64_t now;
    if (wantedFPS > 0.0) {
        // Rates so small that a frame would outlast the 64-bit clock count as a day.
        double period = 1000000.0 / wantedFPS;
        now = last + (period < 86400e6 ? static_cast<int64_t>(period) : static_cast<int64_t>(86400e6));
    } else {
        now = Timing_Time();
    }
    delta = now - last;
    if (!paused) elapsed += delta;
    last = now;
    return now;
}

double TimingSource::GetFPS() const {
    if (wantedFPS > 0.0) return wantedFPS;
    if (delta >= 1) return 1000000.0 / static_cast<double>(delta);
    return 30.0;
}
