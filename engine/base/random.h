// The runner's one pseudo-random generator: WELL512a with its own seeding.
// Every random built-in and every random choice of the runner draws from it.
// Main thread only: the state is not synchronised.
#pragma once
#include <cstdint>

struct RandomState {
    uint32_t state[16];
    uint32_t index;       // current word, 0 to 15
    uint32_t seed;        // last seed given to Random_Seed
    bool oldVersion;      // kept for random_use_old_version; changes no number
};

// Fills the state from the seed, sets the index to 0, stores and returns the seed.
uint32_t Random_Seed(uint32_t seed);
// The next raw 32-bit number.
uint32_t Random_Next();
// The next raw number with its top bit cleared (0 to 2^31 - 1).
uint32_t Random_NextPositive();
// u * x with u = Random_Next() / 2^32, in [0, 1); x == 1.0 gives u itself.
double Random_Real(double x);
// Random_Next() modulo |n|, so 0 <= r < |n|. n == 0 gives 0.
uint32_t Random_Int(int32_t n);
void Random_SetUseOldVersion(bool flag);
bool Random_GetUseOldVersion();
// The seed last given to Random_Seed (0 at start).
uint32_t Random_GetSeed();
// Read-only view of the generator (for inspection and tests).
const RandomState& Random_GetState();
