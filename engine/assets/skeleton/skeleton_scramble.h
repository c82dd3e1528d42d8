// The scrambling of the skeleton and atlas texts inside game data. It hides
// the texts from a casual look only: it is obfuscation, not protection.
// tools/gamepack scrambles with the same seed and recurrence.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t kSkeletonScrambleSeed = 0x5A17C3E9u;

// The key's next value: a 32-bit linear congruential step.
inline uint32_t Skeleton_ScrambleNext(uint32_t key) { return key * 1664525u + 1013904223u; }

// Each text starts from the seed; byte i has the low 8 bits of the i-th key
// added (scramble) or subtracted (unscramble), modulo 256.
inline void Skeleton_Scramble(uint8_t* bytes, size_t n) {
    uint32_t key = kSkeletonScrambleSeed;
    for (size_t i = 0; i < n; ++i, key = Skeleton_ScrambleNext(key)) bytes[i] = static_cast<uint8_t>(bytes[i] + key);
}

inline void Skeleton_Unscramble(uint8_t* bytes, size_t n) {
    uint32_t key = kSkeletonScrambleSeed;
    for (size_t i = 0; i < n; ++i, key = Skeleton_ScrambleNext(key)) bytes[i] = static_cast<uint8_t>(bytes[i] - key);
}
