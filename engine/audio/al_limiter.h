// The output limiter: a gain on the mixer's final output that keeps every
// sample at or under a ceiling just below full scale, whatever sounds
// together. It adds no delay: a pass is mixed whole before it is written
// out, so the pass itself is the limiter's look-ahead.
#pragma once
#include <cstdint>
#include <vector>

struct ALuLimiter {
    // No output sample passes this (-0.5 dB of full scale). It is also the
    // threshold: while no sample goes over it and the gain stands at 1, a
    // pass is left exactly as mixed.
    static constexpr float kCeiling = 0.94406088f;
    // The gain falls by at most 1/(kAttackSeconds x rate) a frame, starting
    // before a peak early enough to reach the peak's gain at the peak.
    static constexpr float kAttackSeconds = 0.002f;
    // After the last peak the gain holds this long (longer than a period of
    // the lowest tones, so it does not follow their waves) ...
    static constexpr float kHoldSeconds = 0.05f;
    // ... then rises back to 1 with this time constant, set to exactly 1 once
    // within kUnitySnap of it (a step of 0.004 dB).
    static constexpr float kReleaseSeconds = 0.2f;
    static constexpr float kUnitySnap = 5e-4f;

    // Limits `frames` interleaved frames of `channels` floats in place, at
    // `rate` frames a second, carrying the gain on from the last pass.
    // The gain never falls faster than the attack nor rises faster than the
    // release, from pass to pass too. A peak within the attack's reach of a
    // pass's start cannot be foreseen in the pass before it: while the gain
    // comes down to it, the samples over the ceiling are clipped to it (a
    // few frames, seldom: the devices' passes are 800 or 1024 frames, and
    // the game's clips rise from silence over 5 ms).
    void Process(float* samples, int32_t channels, int32_t frames, int32_t rate);
    // Back to unity with nothing held.
    void Reset();

    double gain = 1.0;         // the gain the last frame needed, held and released
    float applied = 1.0f;      // the gain the last frame was given
    int32_t holdLeft = 0;      // frames the gain still holds before it rises
    std::vector<float> gains;  // one a frame of the current pass
};
