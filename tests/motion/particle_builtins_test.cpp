// The particle built-ins through the function table: every name with its
// argument count, the three layer built-ins only in layer mode, results as
// reals, and bad ids reaching the operations' messages.
#include <string>

#include "motion/builtins_particle.h"
#include "motion/particle_effects.h"
#include "motion/particle_test_support.h"
#include "script/script_test_support.h"

namespace {

// Calls the particle functions by name, as a script would, so the tests cover argument order and
// result conversion as well as the operations underneath. The fixture fills the function table
// anew for a test and empties it afterwards. Registration depends on g_GeneralInfo.newFormat, so a
// test that wants the layer functions sets the flag first and registers again.
class ParticleBuiltins : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        // The count checks expect exactly the particle names, so whatever was registered before
        // has to go first.
        Function_Free();
        InitParticleFunctions();
    }
    void TearDown() override {
        // Reverse of SetUp: the table goes first, the base fixture last.
        Function_Free();
        ParticleTest::TearDown();
    }
    // Takes the stored number from the raw value without looking at its kind, so it suits
    // functions that answer with a real.
    static double Real(const char* name, std::vector<Val> args) { return CallBuiltin(name, std::move(args)).raw().val; }
};

struct Row {
    const char* name;
    int32_t args;
};

const Row kRows[] = {
    {"part_type_create", 0}, {"part_type_destroy", 1}, {"part_type_exists", 1}, {"part_type_clear", 1},
    {"part_type_shape", 2}, {"part_type_sprite", 5}, {"part_type_size", 5}, {"part_type_scale", 3},
    {"part_type_life", 3}, {"part_type_step", 3}, {"part_type_death", 3}, {"part_type_speed", 5},
    {"part_type_direction", 5}, {"part_type_orientation", 6}, {"part_type_gravity", 3},
    {"part_type_color_mix", 3}, {"part_type_colour_mix", 3}, {"part_type_color_rgb", 7},
    {"part_type_colour_rgb", 7}, {"part_type_color_hsv", 7}, {"part_type_colour_hsv", 7},
    {"part_type_color1", 2}, {"part_type_colour1", 2}, {"part_type_color2", 3}, {"part_type_colour2", 3},
    {"part_type_color3", 4}, {"part_type_colour3", 4}, {"part_type_color", 4}, {"part_type_colour", 4},
    {"part_type_alpha1", 2}, {"part_type_alpha2", 3}, {"part_type_alpha3", 4}, {"part_type_alpha", 4},
    {"part_type_blend", 2}, {"part_system_create", 0}, {"part_system_destroy", 1}, {"part_system_exists", 1},
    {"part_system_clear", 1}, {"part_system_draw_order", 2}, {"part_system_depth", 2},
    {"part_system_position", 3}, {"part_system_automatic_update", 2}, {"part_system_automatic_draw", 2},
    {"part_system_update", 1}, {"part_system_drawit", 1}, {"part_particles_create", 5},
    {"part_particles_create_color", 6}, {"part_particles_create_colour", 6}, {"part_particles_clear", 1},
    {"part_particles_count", 1}, {"part_emitter_create", 1}, {"part_emitter_destroy", 2},
    {"part_emitter_destroy_all", 1}, {"part_emitter_exists", 2}, {"part_emitter_clear", 2},
    {"part_emitter_region", 8}, {"part_emitter_burst", 4}, {"part_emitter_stream", 4},
    {"effect_create_below", 5}, {"effect_create_above", 5}, {"effect_clear", 0},
};
// The table reports -1 for part_system_create_layer, whose argument count varies: the layer tests
// call it with one argument and with two.
const Row kLayerRows[] = {{"part_system_create_layer", -1}, {"part_system_get_layer", 1}, {"part_system_layer", 2}};

TEST_F(ParticleBuiltins, EveryNameIsRegisteredWithItsArgumentCount) {
    // 61 rows and the 3 layer names make 64, so a row dropped from the table fails here instead of
    // quietly going unchecked.
    EXPECT_EQ(sizeof kRows / sizeof kRows[0] + 3, 64u);
    for (const Row& r : kRows) {
        int32_t id = -1;
        // Stops the test on a missing name, since id would still be -1 and mean nothing to
        // Function_GetArgCount.
        ASSERT_TRUE(Function_Find(r.name, &id)) << r.name;
        EXPECT_EQ(Function_GetArgCount(id), r.args) << r.name;
    }
    for (const Row& r : kLayerRows) {
        int32_t id = -1;
        EXPECT_FALSE(Function_Find(r.name, &id)) << r.name;   // not without layer mode
    }
    // The loops find missing names; the total also finds a name registered without a row.
    EXPECT_EQ(Function_Count(), 61);
    // Emptied so that the next total belongs to the second registration alone: 61 + 3 = 64.
    Function_Free();
    g_GeneralInfo.newFormat = true;
    InitParticleFunctions();
    EXPECT_EQ(Function_Count(), 64);
    for (const Row& r : kLayerRows) {
        int32_t id = -1;
        ASSERT_TRUE(Function_Find(r.name, &id)) << r.name;
        EXPECT_EQ(Function_GetArgCount(id), r.args) << r.name;
    }
}

TEST_F(ParticleBuiltins, ResultsAndBadIds) {
    EXPECT_EQ(Real("part_type_create", {}), 0.0);
    EXPECT_EQ(Real("part_type_exists", {0.0}), 1.0);
    CallBuiltin("part_type_destroy", {0.0});
    EXPECT_EQ(Real("part_type_exists", {0.0}), 0.0);
    EXPECT_EQ(Real("part_system_exists", {-1.0}), 0.0);
    // System 3 was not created, so there is no emitter id to return and the answer is -1.
    EXPECT_EQ(Real("part_emitter_create", {3.0}), -1.0);
    const double ps = Real("part_system_create", {});
    const double t = Real("part_type_create", {});
    CallBuiltin("part_type_colour", {t, 1.0, 2.0, 3.0});
    EXPECT_EQ(ParticleType_Get(static_cast<int32_t>(t))->colourMode, 2);
    EXPECT_EQ(ParticleType_Get(static_cast<int32_t>(t))->colourPar[2], 3);
    // The script order is system, x, y, type, colour, number, while Particles_CreateColour takes
    // type, colour, number and then the position. The differing values 10, 20, 255 and 3 show up a
    // swapped argument.
    CallBuiltin("part_particles_create_colour", {ps, 10.0, 20.0, t, 255.0, 3.0});
    EXPECT_EQ(Real("part_particles_count", {ps}), 3.0);
    EXPECT_EQ(P(static_cast<int32_t>(ps), 0).colour, 255);
    EXPECT_EQ(P(static_cast<int32_t>(ps), 0).x, 10.0f);
    // Four calls with one bad id apiece: an unknown system, an unknown type, then an unknown
    // system and an unknown emitter for the stream. They log and add no particle, which the count
    // of 7 further down relies on.
    CallBuiltin("part_particles_create", {9.0, 0.0, 0.0, t, 1.0});
    CallBuiltin("part_particles_create", {ps, 0.0, 0.0, 9.0, 1.0});
    CallBuiltin("part_emitter_stream", {9.0, 0.0, t, 1.0});
    CallBuiltin("part_emitter_stream", {ps, 4.0, t, 1.0});
    EXPECT_EQ(Logged("part_particles_create :: particle system does not exist!"), 1);
    EXPECT_EQ(Logged("part_particles_create :: particle type does not exist!"), 1);
    EXPECT_EQ(Logged("part_emitter_stream :: particle system does not exist!"), 1);
    EXPECT_EQ(Logged("part_emitter_stream :: specified emitter does not exist"), 1);
    const double e = Real("part_emitter_create", {ps});
    EXPECT_EQ(Real("part_emitter_exists", {ps, e}), 1.0);
    CallBuiltin("part_emitter_region", {ps, e, 0.0, 10.0, 0.0, 10.0, 1.0, 0.0});
    CallBuiltin("part_emitter_burst", {ps, e, t, 4.0});
    // The 3 particles created directly plus the burst of 4.
    EXPECT_EQ(Real("part_particles_count", {ps}), 7.0);
    // The arguments are kind, x, y, size and colour.
    CallBuiltin("effect_create_above", {0.0, 5.0, 5.0, 1.0, 255.0});
    EXPECT_EQ(Particles_Count(Effect_AboveSystem()), 21);
    CallBuiltin("effect_clear", {});
    EXPECT_EQ(Particles_Count(Effect_AboveSystem()), 0);
}

}  // namespace
