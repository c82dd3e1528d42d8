// The built-in effects: the time factor, the recipes' particles, the two
// shared systems and the effect types.
#include "motion/particle_effects.h"
#include "motion/particle_test_support.h"

namespace {

// Drives the effects through replaced room hooks, so a test chooses the game speed, the measured
// rate and the room speed and then looks at the particles left in the below and above systems. The
// speeds are static because the hook lambdas capture nothing and so cannot reach a fixture
// instance. The room is fixed at 400 x 300, which the rain test counts on.
class ParticleEffects : public ParticleTest {
protected:
    static inline double s_gameSpeed = 30;
    static inline int32_t s_fps = 30, s_roomSpeed = 30;
    void SetUp() override {
        ParticleTest::SetUp();
        ParticleRoomHooks& h = g_ParticleRoomHooks;
        h.gameSpeed = [] { return s_gameSpeed; };
        h.measuredFps = [] { return s_fps; };
        h.roomSpeed = [] { return s_roomSpeed; };
        h.roomWidth = []() -> int32_t { return 400; };
        h.roomHeight = []() -> int32_t { return 300; };
        // Statics outlive the fixture, so the speeds of the previous test have to be overwritten
        // here.
        Speeds(30, 30, 30);
    }
    static void Speeds(double game, int32_t fps, int32_t room) {
        s_gameSpeed = game;
        s_fps = fps;
        s_roomSpeed = room;
    }
};

TEST_F(ParticleEffects, TimeFactor) {
    struct Case {
        bool layers;
        double game;
        int32_t fps, room;
        float f;
    };
    // In layer mode 60 gives 30 / 60 = 0.5. A measured 45 against 60 replaces the game speed, but
    // 50 against 55 does not: that row expects 30 / 55. 60.9 counts as 60, and a rate of 30 or
    // less gives 1, not more. Outside layer mode the room speed decides: 60 gives 0.5, and 30
    // gives 1 even with a game speed of 90.
    const Case cases[] = {
        {true, 60, 60, 30, 0.5f},        {true, 60, 45, 30, 30.0f / 45.0f}, {true, 60.9, 60, 30, 0.5f},
        {true, 30, 10, 30, 1.0f},        {true, 60, 20, 30, 1.0f},           {false, 30, 60, 60, 0.5f},
        {false, 90, 60, 30, 1.0f},       {true, 55, 50, 30, 30.0f / 55.0f},
    };
    for (const Case& c : cases) {
        g_GeneralInfo.newFormat = c.layers;
        Speeds(c.game, c.fps, c.room);
        EXPECT_FLOAT_EQ(Effect_TimeFactor(), c.f) << c.game << " " << c.fps << " " << c.room;
    }
}

TEST_F(ParticleEffects, ASmallExplosionAtSixtyRunsAtHalfSpeedForTwiceAsLong) {
    g_GeneralInfo.newFormat = true;
    Speeds(60, 60, 30);
    Effect_Create(true, EF_EXPLOSION, 0, 0x00FF00, 50, 60);
    const int32_t ps = Effect_BelowSystem();
    ASSERT_EQ(Particles_Count(ps), 21);
    for (int32_t i = 0; i < 20; ++i) {
        // The factor is 0.5 here, so a speed of 1 stands for 2 at full rate, and the life of 20 to
        // 30 for 10 to 15.
        EXPECT_FLOAT_EQ(P(ps, i).speed, 1.0f);
        EXPECT_GE(P(ps, i).life, 20);
        EXPECT_LE(P(ps, i).life, 30);
        EXPECT_EQ(P(ps, i).colour, 0x00FF00);
    }
    EXPECT_EQ(P(ps, 20).colour, 0);   // the dark second part
    EXPECT_EQ(P(ps, 20).speed, 0.0f);
    EXPECT_EQ(P(ps, 20).life, 30);
}

TEST_F(ParticleEffects, AnInvalidKindPreparesSystemsAndTypesOnly) {
    Effect_Create(false, 12, 1, 0, 0, 0);
    EXPECT_TRUE(ParticleSystem_Exists(Effect_BelowSystem()));
    EXPECT_TRUE(ParticleSystem_Exists(Effect_AboveSystem()));
    // These depths hold outside layer mode; in layer mode the two systems sit at 50 and -15000.
    EXPECT_EQ(ParticleSystem_Get(Effect_BelowSystem())->depth, 100000.0f);
    EXPECT_EQ(ParticleSystem_Get(Effect_AboveSystem())->depth, -100000.0f);
    EXPECT_EQ(ParticleType_SlotCount(), 35);
    EXPECT_EQ(Particles_Count(Effect_AboveSystem()), 0);
    Effect_Create(false, 12, 1, 0, 0, 0);
    EXPECT_EQ(ParticleType_SlotCount(), 35);   // made once
    // The effects must notice that their types are gone and make them again, ending at 35 slots
    // and not 70.
    ParticleType_DestroyAll();
    Effect_Create(false, 12, 1, 0, 0, 0);
    EXPECT_EQ(ParticleType_SlotCount(), 35);   // made again after the reset
}

TEST_F(ParticleEffects, SizesAndCounts) {
    struct Case {
        int32_t kind, size, count;
    };
    // Sizes 0, 1 and 2 have their own counts; anything else, such as 3 or -1, gives the firework's
    // count for size 1.
    const Case cases[] = {
        {EF_FIREWORK, 0, 75}, {EF_FIREWORK, 1, 150}, {EF_FIREWORK, 3, 150}, {EF_FIREWORK, -1, 150},
        {EF_FIREWORK, 2, 250}, {EF_SMOKE, 2, 16},    {EF_SMOKEUP, 0, 6},     {EF_CLOUD, 1, 1},
        {EF_SNOW, 2, 7},      {EF_STAR, 0, 1},       {EF_ELLIPSE, 2, 1},
    };
    for (const Case& c : cases) {
        // Without this the counts of earlier cases would add up in the shared above system.
        Effect_Clear();
        Effect_Create(false, c.kind, c.size, 0xFFFFFF, 100, 100);
        EXPECT_EQ(Particles_Count(Effect_AboveSystem()), c.count) << c.kind << " " << c.size;
    }
    Effect_Clear();
    Effect_Create(false, EF_STAR, 0, 0xFFFFFF, 0, 0);
    EXPECT_FLOAT_EQ(P(Effect_AboveSystem(), 0).size, 0.4f);   // the reversed range gives its first value
}

TEST_F(ParticleEffects, ALargeRainFallsFromAboveTheRoom) {
    // The position 5, 5 has no influence: x is spread over 1.2 times the room width, 400 x 1.2 =
    // 480, and y lies in a band above the top edge.
    Effect_Create(true, EF_RAIN, 2, 0xFFFFFF, 5, 5);
    const int32_t ps = Effect_BelowSystem();
    ASSERT_EQ(Particles_Count(ps), 9);
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_GE(P(ps, i).y, -30.0f);
        EXPECT_LT(P(ps, i).y, -10.0f);
        EXPECT_GE(P(ps, i).x, 0.0f);
        EXPECT_LT(P(ps, i).x, 480.0f);
        EXPECT_EQ(P(ps, i).life, 60);   // H x 0.2
        EXPECT_EQ(P(ps, i).direction, 260.0f);
    }
}

}  // namespace
