/*
 * Checks the seeded random generator against pinned numbers and a second implementation of
 * WELL512a, then the conversion between byte strings and 16-bit strings. The generator is one
 * global state, so a test seeds it before drawing, and two sequences are compared only from the
 * same seed. ReferenceWell copies the state right after seeding and must then be stepped once for
 * each Random_Next to stay level with the engine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/memory_manager.h"
#include "base/random.h"
#include "base/text_conversion.h"

namespace {

// Captured during static initialisation, before any test draws a number.
const RandomState g_startState = Random_GetState();

constexpr uint32_t kSeedZeroState[16] = {38,    162,   567,   1890,  6210, 20317, 849, 2811,
                                         9218,  30140, 32927, 42028, 6212, 20324, 872, 2886};

// WELL512a in the form of its authors' published code, as an independent
// reference for the engine's step.
struct ReferenceWell {
    uint32_t s[16];
    uint32_t i = 0;
    // Copies the sixteen words but no index and starts at 0, so it has to be built straight after
    // seeding, when the engine's index is 0 too.
    explicit ReferenceWell(const uint32_t (&state)[16]) { std::memcpy(s, state, sizeof s); }
    uint32_t Next() {
        uint32_t z0 = s[(i + 15) & 15], v0 = s[i], vm1 = s[(i + 13) & 15], vm2 = s[(i + 9) & 15];
        uint32_t z1 = (v0 ^ (v0 << 16)) ^ (vm1 ^ (vm1 << 15));
        uint32_t z2 = vm2 ^ (vm2 >> 11);
        uint32_t newV1 = z1 ^ z2;
        uint32_t newV0 = (z0 ^ (z0 << 2)) ^ (z1 ^ (z1 << 18)) ^ (z2 << 28) ^ (newV1 ^ ((newV1 << 5) & 0xDA442D24u));
        s[i] = newV1;
        // Adding 15 modulo 16 steps the index back by one: from 0 the call writes s[0], moves to
        // 15, then writes and returns s[15].
        i = (i + 15) & 15;
        s[i] = newV0;
        return s[i];
    }
};

}  // namespace

TEST(Random, StartStateIsSeedZero) {
    auto expectSeedZero = [](const RandomState& st) {
        for (int i = 0; i < 16; ++i) EXPECT_EQ(st.state[i], kSeedZeroState[i]) << i;
        EXPECT_EQ(st.index, 0u);
        EXPECT_EQ(st.seed, 0u);
    };
    expectSeedZero(g_startState);
    EXPECT_FALSE(g_startState.oldVersion);
    // Another seed goes first, so that the state compared below must come from Random_Seed(0) and
    // not from what was already in place.
    Random_Seed(99);
    EXPECT_EQ(Random_Seed(0), 0u);
    expectSeedZero(Random_GetState());
}

TEST(Random, SeedingAndSequences) {
    struct Case {
        uint32_t seed;
        uint32_t firstWord;  // state[0] after seeding
        std::vector<uint32_t> first;  // pinned leading outputs, may be empty
    };
    const Case cases[] = {
        {0, 38, {0xCF0C5FEC, 0xE6E40FCE, 0x4D8D590E, 0xEE447205}},
        {12345, 0x7FFF9DA0, {0x8E600B78, 0xD85CCA32, 0x3B1712BC}},
        {10023, 0x7FFF8001, {}},  // negative first product: arithmetic shift fills bits 16..30
        {0xFFFFFFFFu, 0x23, {}},
        {1, 0x29, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Random_Seed(c.seed);
        EXPECT_EQ(Random_GetSeed(), c.seed);
        EXPECT_EQ(Random_GetState().state[0], c.firstWord);
        ReferenceWell ref(Random_GetState().state);
        for (uint32_t expected : c.first) EXPECT_EQ(Random_Next(), expected);
        // The pinned outputs have moved the engine on, by four draws for seed 0, so the reference
        // skips as many before the two are compared.
        for (size_t i = 0; i < c.first.size(); ++i) ref.Next();
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random_Next(), ref.Next()) << i;
    }
}

TEST(Random, OldVersionSwitchChangesNothing) {
    std::vector<uint32_t> runs[2];
    for (int pass = 0; pass < 2; ++pass) {
        Random_SetUseOldVersion(pass == 1);
        Random_Seed(777);
        for (int i = 0; i < 64; ++i) runs[pass].push_back(Random_Next());
    }
    EXPECT_TRUE(Random_GetUseOldVersion());
    Random_Seed(1);
    EXPECT_TRUE(Random_GetUseOldVersion());  // seeding keeps the switch
    // The switch is global and seeding does not clear it, so it is turned off here for later
    // tests.
    Random_SetUseOldVersion(false);
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(Random, DerivedDraws) {
    // Each derived draw is a function of the next raw number.
    struct Case {
        const char* name;
        double (*derived)();
        double (*fromRaw)(uint32_t);
    };
    const Case cases[] = {
        {"Real(1)", [] { return Random_Real(1.0); }, [](uint32_t v) { return v / 4294967296.0; }},
        {"Real(10)", [] { return Random_Real(10.0); }, [](uint32_t v) { return v / 4294967296.0 * 10.0; }},
        {"Positive", [] { return double(Random_NextPositive()); }, [](uint32_t v) { return double(v & 0x7FFFFFFFu); }},
        {"Int(7)", [] { return double(Random_Int(7)); }, [](uint32_t v) { return double(v % 7); }},
        {"Int(-5)", [] { return double(Random_Int(-5)); }, [](uint32_t v) { return double(v % 5); }},
        {"Int(1)", [] { return double(Random_Int(1)); }, [](uint32_t) { return 0.0; }},
        {"Int(0)", [] { return double(Random_Int(0)); }, [](uint32_t) { return 0.0; }},
        {"Int(min)", [] { return double(Random_Int(INT32_MIN)); }, [](uint32_t v) { return double(v % 0x80000000u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 200; ++i) {
            Random_Seed(static_cast<uint32_t>(i * 7919));
            double got = c.derived();
            // Seeding again makes the raw number the same one the derived draw used; without it
            // the two would come from consecutive draws.
            Random_Seed(static_cast<uint32_t>(i * 7919));
            ASSERT_EQ(got, c.fromRaw(Random_Next()));
        }
    }
    // The largest raw number still gives a real below 1.
    EXPECT_LT(0xFFFFFFFFu / 4294967296.0, 1.0);
    Random_Seed(3);
    for (int i = 0; i < 5000; ++i) {
        double r = Random_Real(1.0);
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        ASSERT_LE(Random_Int(-5), 4u);
    }
}

TEST(TextConversion, WideAndBack) {
    uint16_t* wide = String_ToWide("a\xE9\x7F");
    // Bytes are widened as signed values: 0xE9 has its top bit set and becomes 0xFFE9, while 0x7F
    // stays as it is. The comparison covers the closing zero too.
    const uint16_t expected[] = {0x61, 0xFFE9, 0x7F, 0};
    EXPECT_EQ(std::memcmp(wide, expected, sizeof expected), 0);
    char* narrow = String_FromWide(wide);
    EXPECT_STREQ(narrow, "a\xE9\x7F");
    MemFree(wide);
    MemFree(narrow);

    // Only the low byte of a unit is kept, so 0x141 gives 0x41, the letter A, and 0xFF80 gives
    // 0x80. The zero ends the text, so 0x42 is not converted.
    const uint16_t units[] = {0x141, 0xFF80, 0x20, 0, 0x42};
    narrow = String_FromWide(units);
    EXPECT_STREQ(narrow, "A\x80 ");
    MemFree(narrow);

    // Null and empty input both yield an allocated empty string, which the caller frees with
    // MemFree.
    for (uint16_t* w : {String_ToWide(""), String_ToWide(nullptr)}) {
        EXPECT_EQ(w[0], 0);
        MemFree(w);
    }
    narrow = String_FromWide(nullptr);
    EXPECT_STREQ(narrow, "");
    MemFree(narrow);
}
