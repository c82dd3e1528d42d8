// The simulation step with fixed seeds: the random draws happen in the
// documented order, so each test replays them on the generator and expects
// the counts, positions and colours that follow.
#include <cmath>

#include "base/colour.h"
#include "motion/particle_test_support.h"

namespace {

using ParticleSimulation = ParticleTest;

// A type that does not move and lives `life` steps.
int32_t StillType(int32_t life, int32_t colour = 0xFFFFFF) {
    const int32_t t = ParticleType_Create();
    // Equal bounds make the step of death exact. They also matter to the replays, which count a
    // single draw, the wiggle seed, for the birth of such a particle.
    ParticleType_SetLife(t, life, life);
    ParticleType_SetColor1(t, colour);
    return t;
}

TEST_F(ParticleSimulation, LifetimeOneDiesInTheFirstUpdateAndItsDeathParticlesAgeInThatPass) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t child = StillType(5, 0x0000FF);
    const int32_t parent = StillType(1);
    ParticleType_SetDeath(parent, 3, child);
    // Two parents with a life of 1 die in the first update and leave three children each, 2 * 3 =
    // 6, at the place where the parent was.
    Particles_Create(ps, parent, 2, 10, 20);
    ParticleSystem_Update(ps);
    ASSERT_EQ(Particles_Count(ps), 6);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(P(ps, i).type, child);
        EXPECT_EQ(P(ps, i).age, 1);   // aged in the pass that made them
        EXPECT_EQ(P(ps, i).x, 10.0f);
        EXPECT_EQ(P(ps, i).y, 20.0f);
        EXPECT_EQ(P(ps, i).colour, 0x0000FF);
    }
    // The children are at age 1 already, so three more updates bring them to 4, still alive; the
    // next one reaches their life of 5 and removes them.
    for (int k = 0; k < 3; ++k) ParticleSystem_Update(ps);
    EXPECT_EQ(Particles_Count(ps), 6);
    ParticleSystem_Update(ps);
    EXPECT_EQ(Particles_Count(ps), 0);
}

TEST_F(ParticleSimulation, NegativeDeathNumberCreatesOneWithChanceOneInN) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t child = StillType(5);
    const int32_t parent = StillType(1);
    ParticleType_SetDeath(parent, -3, child);
    constexpr int kParents = 40;
    // Seeded before the creation, because filling the particles draws as well.
    Random_Seed(99);
    Particles_Create(ps, parent, kParents, 0, 0);
    ParticleSystem_Update(ps);
    // The next number marks how far the generator has moved. The replay must arrive at the same
    // one, so an extra or a missing draw is noticed even if the counts agree.
    const uint32_t after = Random_Next();
    // Replay: each parent's fill draws its wiggle seed; each death draws one
    // real and, on a hit, the child's wiggle seed.
    Random_Seed(99);
    // All the fills come before the first death, since the parents exist before the update starts.
    for (int k = 0; k < kParents; ++k) Random_Int(100000);
    int expected = 0;
    for (int k = 0; k < kParents; ++k) {
        // A hit is a draw below one third: 0.3 * 3 = 0.9 truncates to 0, while 0.4 * 3 = 1.2 gives
        // 1 and no child.
        if (static_cast<int64_t>(Random_Real(1.0) * 3.0) == 0) {
            ++expected;
            Random_Int(100000);
        }
    }
    EXPECT_EQ(Random_Next(), after);
    // If no parent or every parent left a child, the test would not show a chance at work.
    EXPECT_GT(expected, 0);
    EXPECT_LT(expected, kParents);
    EXPECT_EQ(Particles_Count(ps), expected);
}

TEST_F(ParticleSimulation, AStreamOfMinusFourDrawsOnceAStep) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    // A life far beyond the 60 steps, so that no particle dies and the count equals the number of
    // births.
    const int32_t t = StillType(1000, 0x00FF00);
    const int32_t e = ParticleEmitter_Create(ps);
    // A region without extent puts the particles at exactly 50, 60, yet the two position draws are
    // still made.
    ParticleEmitter_SetRegion(ps, e, 50, 50, 60, 60, PS_SHAPE_RECTANGLE, PS_DISTR_LINEAR);
    ParticleEmitter_SetStream(ps, e, t, -4);
    constexpr int kSteps = 60;
    Random_Seed(7);
    for (int k = 0; k < kSteps; ++k) ParticleSystem_Update(ps);
    const uint32_t after = Random_Next();
    // Replay: one Random_Int(4) a step; on 0 a burst of one: two region draws
    // and the particle's wiggle seed.
    Random_Seed(7);
    int expected = 0;
    for (int k = 0; k < kSteps; ++k) {
        if (Random_Int(4) != 0) continue;
        ++expected;
        Random_Real(1.0);
        Random_Real(1.0);
        Random_Int(100000);
    }
    EXPECT_EQ(Random_Next(), after);
    // About 60 / 4 = 15 births are likely; the limits of 7 and 30 leave room for the seed.
    EXPECT_GT(expected, kSteps / 8);
    EXPECT_LT(expected, kSteps / 2);
    ASSERT_EQ(Particles_Count(ps), expected);
    for (int32_t i = 0; i < expected; ++i) {
        EXPECT_EQ(P(ps, i).x, 50.0f);
        EXPECT_EQ(P(ps, i).y, 60.0f);
        EXPECT_EQ(P(ps, i).colour, 0x00FF00);
    }
}

TEST_F(ParticleSimulation, AnEllipseRegionDrawsUntilThePointIsInside) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t t = StillType(10);
    const int32_t e = ParticleEmitter_Create(ps);
    ParticleEmitter_SetRegion(ps, e, 100, 200, 0, 50, PS_SHAPE_ELLIPSE, PS_DISTR_LINEAR);
    constexpr int kCount = 30;
    Random_Seed(2024);
    ParticleEmitter_Burst(ps, e, t, kCount);
    // The burst has run; the same seed now lets the loop below repeat its draws one particle at a
    // time.
    Random_Seed(2024);
    int rejected = 0;
    ASSERT_EQ(Particles_Count(ps), kCount);
    for (int32_t i = 0; i < kCount; ++i) {
        float rx, ry;
        for (;;) {
            rx = static_cast<float>(Random_Real(1.0));
            ry = static_cast<float>(Random_Real(1.0));
            // The point is tested in the unit square against the circle of radius 0.5 around its
            // centre, before scaling. With 0.1, 0.1 the sum is 0.16 + 0.16 = 0.32, above 0.25, so
            // both coordinates are drawn again.
            if ((rx - 0.5f) * (rx - 0.5f) + (ry - 0.5f) * (ry - 0.5f) <= 0.25f) break;
            ++rejected;
        }
        // The wiggle seed follows the accepted point. Leaving it out would shift the draws for the
        // next particle.
        Random_Int(100000);
        EXPECT_EQ(P(ps, i).x, 100.0f + 100.0f * rx) << i;
        EXPECT_EQ(P(ps, i).y, 0.0f + 50.0f * ry) << i;
        // Maps the position back to a unit circle: the region's centre is 150, 25 and its
        // half-widths are 50 and 25. The small excess allowed is for float rounding.
        const float nx = (P(ps, i).x - 150.0f) / 50.0f, ny = (P(ps, i).y - 25.0f) / 25.0f;
        EXPECT_LE(nx * nx + ny * ny, 1.0001f) << i;
    }
    EXPECT_GT(rejected, 0);   // some points fell outside and were drawn again
}

TEST_F(ParticleSimulation, RegionShapesAndBurstCounts) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t t = StillType(10);
    const int32_t e = ParticleEmitter_Create(ps);
    ParticleEmitter_SetRegion(ps, e, 0, 10, 0, 40, PS_SHAPE_LINE, PS_DISTR_GAUSSIAN);
    ParticleEmitter_Burst(ps, e, t, 25);
    // The line runs from corner 0, 0 to corner 10, 40, so y is four times x whatever the
    // distribution.
    for (const CParticle& p : ParticleSystem_Get(ps)->particles) EXPECT_FLOAT_EQ(p.y, p.x * 4.0f);
    Particles_Clear(ps);
    // The comma expression seeds first and then reads the index, which gives the generator's
    // position right after seeding.
    const uint32_t before = (Random_Seed(5), Random_GetState().index);
    ParticleEmitter_Burst(ps, e, t, 0);
    EXPECT_EQ(Random_GetState().index, before);   // a burst of 0 draws nothing
    EXPECT_EQ(Particles_Count(ps), 0);
    // A burst of -n has a chance of one in n, so -1 hits each time and five bursts give five
    // particles.
    for (int k = 0; k < 5; ++k) ParticleEmitter_Burst(ps, e, t, -1);
    EXPECT_EQ(Particles_Count(ps), 5);
    ParticleEmitter_SetRegion(ps, e, 0, 10, 0, 10, PS_SHAPE_DIAMOND, PS_DISTR_INVGAUSSIAN);
    Particles_Clear(ps);
    ParticleEmitter_Burst(ps, e, t, 50);
    for (const CParticle& p : ParticleSystem_Get(ps)->particles)
        EXPECT_LE(std::fabs(p.x - 5) + std::fabs(p.y - 5), 5.0001f);
}

TEST_F(ParticleSimulation, GravityHalfAtTwoSeventyPullsStraightDown) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t t = StillType(100);
    // Angles run anticlockwise with y growing downwards, so 270 points down the screen.
    ParticleType_SetGravity(t, 0.5f, 270);
    Particles_Create(ps, t, 1, 30, 40);
    constexpr int kSteps = 10;
    for (int n = 1; n <= kSteps; ++n) {
        ParticleSystem_Update(ps);
        const CParticle& p = P(ps, 0);
        EXPECT_NEAR(p.direction, 270.0f, 1e-4f) << n;
        EXPECT_NEAR(p.speed, 0.5f * n, 1e-5f) << n;
        // Gravity acts before the move, so step k travels 0.5 * k and the sum is 0.25 * n * (n +
        // 1). For n = 2 that is 0.5 + 1 = 1.5. Moving first would give n * (n - 1) instead.
        EXPECT_NEAR(p.y, 40.0f + 0.25f * n * (n + 1), 1e-3f) << n;
        EXPECT_NEAR(p.x, 30.0f, 1e-3f) << n;
    }
}

TEST_F(ParticleSimulation, ColoursAndAlphasOverTheLife) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t two = StillType(10);
    ParticleType_SetColor2(two, 0x0000FF, 0xFF0000);
    ParticleType_SetAlpha3(two, 1.0f, 0.5f, 0.0f);
    const int32_t three = StillType(10);
    ParticleType_SetColor3(three, 0x0000FF, 0x00FF00, 0xFF0000);
    Particles_CreateColour(ps, two, 0x123456, 1, 0, 0);
    Particles_Create(ps, three, 1, 0, 0);
    EXPECT_EQ(P(ps, 0).colour, 0x123456);   // the given colour until the first update
    struct Row {
        int steps;
        uint32_t two, three;
        float alpha;
    };
    // Two colours mix by age / life, 1 / 10 = 0.1. Three colours use the first pair up to half the
    // life and the second pair after it, at double pace: 0.1 becomes 0.2, and 0.8 becomes (0.8 -
    // 0.5) * 2 = 0.6. Alpha falls evenly here, as its middle value of 0.5 lies halfway.
    const Row rows[] = {
        {1, Colour_Merge(0x0000FF, 0xFF0000, 0.1f), Colour_Merge(0x0000FF, 0x00FF00, 0.2f), 0.9f},
        {5, Colour_Merge(0x0000FF, 0xFF0000, 0.5f), 0x00FF00, 0.5f},
        {8, Colour_Merge(0x0000FF, 0xFF0000, 0.8f), Colour_Merge(0x00FF00, 0xFF0000, 0.6f), 0.2f},
    };
    int done = 0;
    for (const Row& r : rows) {
        // The steps of a row count from birth, so only the updates still lacking are run.
        for (; done < r.steps; ++done) ParticleSystem_Update(ps);
        EXPECT_EQ(static_cast<uint32_t>(P(ps, 0).colour), r.two) << r.steps;
        EXPECT_EQ(static_cast<uint32_t>(P(ps, 1).colour), r.three) << r.steps;
        EXPECT_NEAR(P(ps, 0).alpha, r.alpha, 1e-5f) << r.steps;
    }
}

TEST_F(ParticleSimulation, RandomColourModesAreDrawnAtBirth) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t rgb = StillType(10);
    // The numbers are a lowest and highest value for red, green and blue in turn.
    ParticleType_SetColorRGB(rgb, 10, 20, 100, 100, 0, 255);
    Random_Seed(31);
    Particles_Create(ps, rgb, 1, 0, 0);
    Random_Seed(31);
    // Red takes the first draw and blue the second; green has equal bounds and takes none. The
    // cast through float repeats the rounding to float before the fraction is cut off. Red ends up
    // in the lowest byte.
    const int32_t r = static_cast<int32_t>(static_cast<float>(10 + 10 * Random_Real(1.0)));
    const int32_t b = static_cast<int32_t>(static_cast<float>(0 + 255 * Random_Real(1.0)));
    EXPECT_EQ(P(ps, 0).colour, r + 100 * 256 + b * 65536);
}

TEST_F(ParticleSimulation, ATypeSpawningItselfEndsThePass) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t self = StillType(1);
    // With a life of 1 a newborn dies in the pass that made it and leaves another, so without a
    // limit on the born particles handled the update would not end.
    ParticleType_SetDeath(self, 1, self);
    Particles_Create(ps, self, 1, 0, 0);
    ParticleSystem_Update(ps);
    // The chain is followed for the per-pass limit; the last one born waits.
    EXPECT_EQ(Particles_Count(ps), 1);
    // Age 0 shows that the last one born was left for the next update.
    EXPECT_EQ(P(ps, 0).age, 0);
    ParticleSystem_Update(ps);
    EXPECT_EQ(Particles_Count(ps), 1);

    Particles_Clear(ps);
    ParticleType_SetDeath(self, 2, self);
    Particles_Create(ps, self, 1, 0, 0);
    ParticleSystem_Update(ps);
    // One handled at the start and kParticleBornHandledPerPass born ones
    // died, each leaving two.
    EXPECT_EQ(Particles_Count(ps), 2 * (1 + kParticleBornHandledPerPass) - kParticleBornHandledPerPass);
}

TEST_F(ParticleSimulation, AStepChainThroughTwoTypesEndsThePass) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t a = StillType(100), b = StillType(100);
    ParticleType_SetStep(a, 1, b);
    ParticleType_SetStep(b, 1, a);
    Particles_Create(ps, a, 1, 0, 0);
    ParticleSystem_Update(ps);
    // Nobody dies here. The first particle and its child make 2, and each born particle handled
    // within the limit adds one more.
    EXPECT_EQ(Particles_Count(ps), 2 + kParticleBornHandledPerPass);
}

TEST_F(ParticleSimulation, AStepTypeOfItsOwnIsAnErrorButADeathTypeIsNot) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t t = StillType(2);
    ParticleType_SetStep(t, 1, t);
    ParticleType_SetDeath(t, 1, t);
    Particles_Create(ps, t, 3, 0, 0);
    ParticleSystem_Update(ps);
    // The refused step spawn adds nothing and logs once for each of the three particles.
    EXPECT_EQ(Particles_Count(ps), 3);
    EXPECT_EQ(Logged("Error: a particle cannot spawn another of the same type"), 3);
    ParticleSystem_Update(ps);   // all three die and each leaves one
    EXPECT_EQ(Particles_Count(ps), 3);
}

TEST_F(ParticleSimulation, DestroyedTypesAgeButDoNotMove) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t t = StillType(3);
    ParticleType_SetSpeed(t, 2, 2, 0, 0);
    Particles_Create(ps, t, 1, 0, 0);
    ParticleSystem_Update(ps);
    EXPECT_FLOAT_EQ(P(ps, 0).x, 2.0f);
    // Living particles keep their own age and life, so they can finish without the type; the
    // motion stops, and the third update still reaches the life of 3.
    ParticleType_Destroy(t);
    ParticleSystem_Update(ps);
    EXPECT_FLOAT_EQ(P(ps, 0).x, 2.0f);
    ParticleSystem_Update(ps);
    EXPECT_EQ(Particles_Count(ps), 0);
}

TEST_F(ParticleSimulation, BadIdsGiveTheMessages) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    struct Case {
        // A plain function pointer is enough, as the lambdas capture nothing and get the system id
        // as an argument.
        void (*call)(int32_t ps);
        const char* message;
    };
    const Case cases[] = {
        {[](int32_t) { Particles_Create(7, 0, 1, 0, 0); }, "part_particles_create :: particle system does not exist!"},
        {[](int32_t s) { Particles_CreateColour(s, 5, 0, 1, 0, 0); },
         "part_particles_create :: particle type does not exist!"},
        {[](int32_t) { ParticleEmitter_SetStream(-1, 0, 0, 1); }, "part_emitter_stream :: particle system does not exist!"},
        {[](int32_t s) { ParticleEmitter_SetStream(s, 3, 0, 1); }, "part_emitter_stream :: specified emitter does not exist"},
    };
    for (const Case& c : cases) {
        c.call(ps);
        EXPECT_EQ(Logged(c.message), 1) << c.message;
    }
    EXPECT_EQ(ParticleEmitter_Create(42), -1);
    EXPECT_EQ(Particles_Count(42), 0);
    EXPECT_FALSE(ParticleEmitter_Exists(ps, 0));
    ParticleEmitter_Burst(ps, 0, 0, 5);   // silently nothing
    EXPECT_EQ(Particles_Count(ps), 0);
}

TEST_F(ParticleSimulation, EmittersReuseDestroyedSlots) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    EXPECT_EQ(ParticleEmitter_Create(ps), 0);
    EXPECT_EQ(ParticleEmitter_Create(ps), 1);
    ParticleEmitter_Destroy(ps, 0);
    EXPECT_FALSE(ParticleEmitter_Exists(ps, 0));
    // The freed slot 0 is taken before a new slot 2 would be opened.
    EXPECT_EQ(ParticleEmitter_Create(ps), 0);
    ParticleEmitter_DestroyAll(ps);
    EXPECT_EQ(ParticleEmitter_Create(ps), 0);
}

}  // namespace
