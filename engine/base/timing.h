// The microsecond clock, frame timers and the frame-pacing sleep.
//
// Timing_Time counts on a monotonic clock, so frame pacing survives changes
// of the system time; the wall-clock time of the start is kept apart for what
// needs the date (the seeding of random numbers).
#pragma once
#include <cstdint>

// Sets the clock base to now (monotonic) and keeps the wall-clock start time.
// Runs once at start-up, before other threads; later calls start counting anew.
void Timing_Init();
// Microseconds since Timing_Init (since program start before it). Any thread.
int64_t Timing_Time();
// Wall-clock time of Timing_Init: microseconds since 1970 (seconds x 1000000
// + microseconds of the time of day).
int64_t Timing_StartTime();

// The sleep margin in milliseconds (default 10): Timing_Sleep busy-waits the
// last margin of every wait. Set from "-sleepmargin", the game's options and
// display_set_sleep_margin.
extern int32_t g_SleepMargin;

// Waits n microseconds (capped at 3000000; nothing for n <= 0): sleeps all
// but the margin, then spins on Timing_Time until n has passed or the clock
// went backwards. Any thread.
void Timing_Sleep(int64_t microseconds);
// The main loop's frame wait; the same as Timing_Sleep.
void Timing_Wait(int64_t microseconds);

// Test seams: a replacement clock (absolute microseconds) and a replacement
// system sleep; null restores the real ones. Set them only while no other
// thread uses the clock.
typedef int64_t (*TTimingClock)();
typedef void (*TTimingSystemSleep)(int64_t microseconds);
void Timing_SetClockForTest(TTimingClock clock);
void Timing_SetSystemSleepForTest(TTimingSystemSleep sleep);

// A frame timer: the runner has one for its frame rate, each room layer one.
struct TimingSource {
    int64_t elapsed = 0;     // microseconds accumulated while not paused
    int64_t last = 0;        // Timing_Time of the last update; 0 without a rate
    uint8_t paused = 0;
    double wantedFPS = 0.0;  // 0 or less: measure the real rate
    int64_t delta = 0;       // length of the last frame, microseconds

    // elapsed, delta 0, not paused; last = Timing_Time() with a rate, else 0.
    void Reset();
    // Stores the wanted rate, then resets.
    void SetFPS(double rate);
    // Advances one frame and returns the new last. With a rate the clock is
    // not read: last moves by exactly 1000000 / rate (truncated).
    int64_t Update();
    // The wanted rate when above 0; else 1000000 / delta when delta >= 1; else 30.
    double GetFPS() const;
};
