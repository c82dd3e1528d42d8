// The output limiter's gain: the gain each frame needs to stay under the
// ceiling, held and released forwards, then its falls spread backwards over
// the attack so that no frame's gain drops faster than the attack allows,
// and joined to the last pass's gain at the same rate.
#include "audio/al_limiter.h"

#include <algorithm>
#include <cmath>

void ALuLimiter::Reset() {
    gain = 1.0;
    applied = 1.0f;
    holdLeft = 0;
}

void ALuLimiter::Process(float* samples, int32_t channels, int32_t frames, int32_t rate) {
    if (samples == nullptr || channels <= 0 || frames <= 0 || rate <= 0) return;
    const int64_t count = static_cast<int64_t>(channels) * frames;
    if (gain == 1.0 && applied == 1.0f) {
        bool over = false;
        for (int64_t i = 0; i < count && !over; ++i) over = std::fabs(samples[i]) > kCeiling;
        if (!over) return;  // idle: the pass stays exactly as mixed
    }
    gains.resize(static_cast<size_t>(frames));
    const float fall = 1.0f / (kAttackSeconds * static_cast<float>(rate));
    const int32_t hold = static_cast<int32_t>(kHoldSeconds * static_cast<float>(rate));
    // The release in double: near 1 a float would stop short of it.
    const double rise = 1.0 - std::exp(-1.0 / (kReleaseSeconds * rate));

    // Forwards: the gain a frame needs, held, then released towards 1.
    double g = gain;
    int32_t left = holdLeft;
    for (int32_t f = 0; f < frames; ++f) {
        const float* frame = samples + static_cast<int64_t>(f) * channels;
        float peak = 0.0f;
        for (int32_t c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
        float need = 1.0f;
        if (peak > kCeiling) {
            need = kCeiling / peak;
            // Rounding may leave the product a hair over the ceiling.
            while (peak * need > kCeiling) need = std::nextafter(need, 0.0f);
        }
        if (left > 0) {
            --left;
        } else if (g < 1.0) {
            g += (1.0 - g) * rise;
            if (1.0 - g < kUnitySnap) g = 1.0;
        }
        if (need < g || (need < 1.0f && need == g)) {
            g = need;
            left = hold;
        }
        gains[static_cast<size_t>(f)] = static_cast<float>(g);
    }
    gain = g;
    holdLeft = left;

    // Backwards: a fall starts early enough to be no steeper than `fall`.
    for (int32_t f = frames - 2; f >= 0; --f)
        gains[static_cast<size_t>(f)] = std::min(gains[static_cast<size_t>(f)], gains[static_cast<size_t>(f) + 1] + fall);
    // From the last pass's gain it falls no faster either: a peak this pass
    // opens with, which the last pass could not see coming, is met by the
    // ceiling's clip on its few frames while the gain comes down.
    float floor = applied;
    for (int32_t f = 0; f < frames && floor > 0.0f; ++f) {
        floor -= fall;
        float& k = gains[static_cast<size_t>(f)];
        k = std::max(k, floor);
    }
    applied = gains[static_cast<size_t>(frames) - 1];

    for (int32_t f = 0; f < frames; ++f) {
        const float k = gains[static_cast<size_t>(f)];
        if (k == 1.0f) continue;
        float* frame = samples + static_cast<int64_t>(f) * channels;
        for (int32_t c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * k, -kCeiling, kCeiling);
    }
}
