#include "base/random.h"

namespace random_detail {

// The state Random_Seed(seed) produces. Computed at compile time for the
// start state so that the generator is ready before any static constructor
// can draw from it.
constexpr RandomState SeededState(uint32_t seed) {
    RandomState r{};
    uint32_t v = seed * 214013u + 2531011u;
    // The first word is shifted arithmetically: a negative v fills bits 16..30.
    r.state[0] = static_cast<uint32_t>(static_cast<int32_t>(v) >> 16) & 0x7FFFFFFFu;
    for (int i = 1; i < 16; ++i) r.state[i] = (r.state[i - 1] * 214013u + 2531011u) >> 16;
    r.index = 0;
    r.seed = seed;
    r.oldVersion = false;
    return r;
}

constinit RandomState g_state = SeededState(0);

}  // namespace random_detail

uint32_t Random_Seed(uint32_t seed) {
    bool old = random_detail::g_state.oldVersion;
    random_detail::g_state = random_detail::SeededState(seed);
    random_detail::g_state.oldVersion = old;
    return seed;
}

uint32_t Random_Next() {
    RandomState& r = random_detail::g_state;
    uint32_t* s = r.state;
    uint32_t i = r.index;
    uint32_t a = s[i];
    uint32_t c = s[(i + 13) & 15];
    uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = s[(i + 9) & 15];
    c ^= c >> 11;
    a = s[i] = b ^ c;
    uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
    i = (i + 15) & 15;
    a = s[i];
    s[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    r.index = i;
    return s[i];
}

uint32_t Random_NextPositive() { return Random_Next() & 0x7FFFFFFFu; }

double Random_Real(double x) {
    double u = static_cast<double>(Random_Next()) * (1.0 / 4294967296.0);
    return x == 1.0 ? u : u * x;
}

uint32_t Random_Int(int32_t n) {
    // A zero modulus would divide by zero; answer 0 and keep the sequence moving.
    uint32_t m = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    uint32_t v = Random_Next();
    return m == 0 ? 0u : v % m;
}

void Random_SetUseOldVersion(bool flag) { random_detail::g_state.oldVersion = flag; }
bool Random_GetUseOldVersion() { return random_detail::g_state.oldVersion; }
uint32_t Random_GetSeed() { return random_detail::g_state.seed; }
const RandomState& Random_GetState() { return random_detail::g_state; }
