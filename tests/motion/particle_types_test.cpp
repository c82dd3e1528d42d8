// Particle types: ids lowest-empty-first, clearing, the setters' fields.
#include "motion/particle_types.h"

#include "motion/particle_test_support.h"

namespace {

using ParticleTypes = ParticleTest;

// The test walks one free slot. Ids 0 and 1 are taken, destroying 0 leaves a hole that the next
// create fills, and only then does the table grow to 2.
TEST_F(ParticleTypes, IdsAreReusedLowestFirst) {
    EXPECT_EQ(ParticleType_Create(), 0);
    EXPECT_EQ(ParticleType_Create(), 1);
    ParticleType_Destroy(0);
    EXPECT_FALSE(ParticleType_Exists(0));
    EXPECT_TRUE(ParticleType_Exists(1));
    EXPECT_EQ(ParticleType_Create(), 0);
    EXPECT_EQ(ParticleType_Create(), 2);
    for (int32_t bad : {-1, 3, 1000}) EXPECT_FALSE(ParticleType_Exists(bad)) << bad;
    ParticleType_SetShape(-1, 3);   // ignored
    ParticleType_DestroyAll();
    // DestroyAll must drop the slots themselves, not just empty them, so the count goes back to 0.
    EXPECT_EQ(ParticleType_SlotCount(), 0);
}

TEST_F(ParticleTypes, ANewTypeIsAWhitePixelLivingOneHundredSteps) {
    const CParticleType* t = ParticleType_Get(ParticleType_Create());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->shape, 0);
    EXPECT_EQ(t->sprite, -1);
    EXPECT_EQ(t->colourMode, 0);
    EXPECT_EQ(t->colourPar[0], 0xFFFFFF);
    EXPECT_EQ(t->alpha1, 1.0f);
    EXPECT_EQ(t->sizeMin, 1.0f);
    EXPECT_EQ(t->lifeMin, 100);
    EXPECT_EQ(t->lifeMax, 100);
    EXPECT_EQ(t->speedMax, 0.0f);
    EXPECT_EQ(t->gravDir, 270.0f);
}

TEST_F(ParticleTypes, ClearKeepsTheBlendAndTheLastColourParameters) {
    const int32_t id = ParticleType_Create();
    ParticleType_SetBlend(id, true);
    // Six different values, so each colour parameter that survives the clear can be told apart
    // from its neighbours.
    ParticleType_SetColorRGB(id, 1, 2, 3, 4, 5, 6);
    ParticleType_SetShape(id, 7);
    ParticleType_SetSpeed(id, 1, 2, 3, 4);
    ParticleType_SetAlpha1(id, 0.25f);
    ParticleType_Clear(id);
    const CParticleType* t = ParticleType_Get(id);
    EXPECT_TRUE(t->additive);
    EXPECT_EQ(t->shape, 0);
    EXPECT_EQ(t->speedMin, 0.0f);
    EXPECT_EQ(t->alpha2, 1.0f);
    EXPECT_EQ(t->colourMode, 0);
    EXPECT_EQ(t->colourPar[0], 0xFFFFFF);
    EXPECT_EQ(t->colourPar[2], 0xFFFFFF);
    EXPECT_EQ(t->colourPar[3], 4);
    EXPECT_EQ(t->colourPar[5], 6);
}

TEST_F(ParticleTypes, SettersWriteOnlyTheirFields) {
    const int32_t id = ParticleType_Create();
    const CParticleType* t = ParticleType_Get(id);
    ParticleType_SetShape(id, 4);
    // SetSprite leaves the shape alone, while SetShape below puts the sprite back to -1, so the
    // order of the two calls decides which one is in force.
    ParticleType_SetSprite(id, 9, false, true, true);
    EXPECT_EQ(t->shape, 4);   // kept for when the sprite does not exist
    EXPECT_EQ(t->sprite, 9);
    ParticleType_SetShape(id, 5);
    EXPECT_EQ(t->sprite, -1);
    // Two alphas fill three fields: the middle one is the mean, (0.6 + 0.0) / 2 = 0.3.
    ParticleType_SetAlpha2(id, 0.6f, 0.0f);
    EXPECT_FLOAT_EQ(t->alpha1, 0.6f);
    EXPECT_FLOAT_EQ(t->alpha2, 0.3f);
    EXPECT_FLOAT_EQ(t->alpha3, 0.0f);
    ParticleType_SetColorRGB(id, 1, 2, 3, 4, 5, 6);
    // Only parameter 0 and the mode change here. Parameters 1 to 5 still hold 2 to 6 from the RGB
    // call, hence k + 1 in the loop.
    ParticleType_SetColor1(id, 0x123456);
    EXPECT_EQ(t->colourMode, 0);
    EXPECT_EQ(t->colourPar[0], 0x123456);
    for (int k = 1; k < 6; ++k) EXPECT_EQ(t->colourPar[k], k + 1);
    // Three colours overwrite parameters 0 to 2, so parameter 3 still holds the 4 from the RGB
    // call.
    ParticleType_SetColor3(id, 7, 8, 9);
    EXPECT_EQ(t->colourMode, 2);
    EXPECT_EQ(t->colourPar[3], 4);
}

}  // namespace
