// The light built-ins: the script record and the back-end table.
#include "graphics/d3d_mode.h"
#include "graphics/light_state.h"
#include "graphics/d3d_fixture.h"

namespace {

// Defines and enables lights through the built-ins and checks both places where they are kept:
// g_LightRecord and the g_LightState table with its counts. The two can hold different numbers for
// the same light, so tests look at each separately. Both are global and are cleared before and
// after a test.
class Lights : public D3DBuiltinsTest {
protected:
    void SetUp() override {
        D3DBuiltinsTest::SetUp();
        g_LightState = LightState{};
        g_LightRecord = LightRecord{};
    }
    void TearDown() override {
        g_LightState = LightState{};
        g_LightRecord = LightRecord{};
        D3DBuiltinsTest::TearDown();
    }
};

TEST_F(Lights, DirectionIsNegatedInTheRecordOnly) {
    CallBuiltin("draw_light_define_direction", {0.0, 0.0, 0.0, -10.0, double(0x0000FF)});
    // The direction (0, 0, -10) is scaled to length 1 in both places, but its sign is turned only
    // here. The table keeps (0, 0, -1) with a range of 1000000.
    EXPECT_EQ(std::vector<float>(g_LightRecord.direction[0], g_LightRecord.direction[0] + 4),
              (std::vector<float>{0, 0, 1, 1}));
    const GraphicsLight& l = g_LightState.lights[0];
    EXPECT_EQ(std::vector<float>(l.posRange, l.posRange + 4), (std::vector<float>{0, 0, -1, 1000000.0f}));
    // The low byte of the colour is red, so 0x0000FF gives a full first component.
    EXPECT_EQ(l.colour[0], 1.0f);
    EXPECT_EQ(l.type, 0);
}

TEST_F(Lights, PointRangeZeroBecomesTinyInTheBackEnd) {
    CallBuiltin("draw_light_define_point", {1.0, 10.0, 20.0, 30.0, 0.0, 0.0});
    EXPECT_EQ(g_LightRecord.posRange[1][3], 0.0f);
    EXPECT_EQ(g_LightState.lights[1].posRange[3], 0.001f);
}

TEST_F(Lights, IndicesOutsideTheEightAreRefused) {
    CallBuiltin("draw_light_define_point", {8.0, 1.0, 2.0, 3.0, 4.0, 0.0});
    EXPECT_NE(TakeError().find("Light index out of range - must be between 0 and 7 (inclusive)"), std::string::npos);
    CallBuiltin("d3d_light_enable", {-1.0, 1.0});
    EXPECT_NE(TakeError().find("Light index out of range"), std::string::npos);
    // Indices 8 and -1 lie just outside the table, and neither call may enable a light inside it.
    for (const GraphicsLight& l : g_LightState.lights) EXPECT_FALSE(l.enabled);
    CallBuiltin("draw_light_get", {9.0});
    EXPECT_NE(TakeError().find("draw_light_get() - light index out of range"), std::string::npos);
}

TEST_F(Lights, CountsFollowEnabling) {
    CallBuiltin("draw_light_define_direction", {0.0, 1.0, 0.0, 0.0, 0.0});
    for (double i : {1.0, 2.0, 3.0}) CallBuiltin("draw_light_define_point", {i, 0.0, 0.0, 0.0, 10.0, 0.0});
    for (double i : {0.0, 1.0, 2.0, 3.0}) CallBuiltin("draw_light_enable", {i, 1.0});
    EXPECT_EQ(g_LightState.directionalCount, 1);
    EXPECT_EQ(g_LightState.pointCount, 3);
    // Light_Count is not the sum of the two counts: one directional and three point lights answer
    // 3.
    EXPECT_EQ(Light_Count(), 3);
}

TEST_F(Lights, GettersAnswerTheRecord) {
    // With a cleared record the ambient colour is 0xFFFFFFFF, and it comes back as a positive
    // number, not as -1.
    EXPECT_EQ(Num(CallBuiltin("draw_light_get_ambient", {})), 4294967295.0);
    CallBuiltin("draw_light_define_point", {2.0, 1.0, 2.0, 3.0, 50.0, double(0x123456)});
    CallBuiltin("draw_light_enable", {2.0, 1.0});
    // The row ends with position, range and colour. The colour was given as 0x123456 and returns
    // with 0xFF in its top byte.
    EXPECT_EQ(Row(CallBuiltin("draw_light_get", {2.0})),
              (std::vector<double>{1, 1, 1, 2, 3, 50, double(0xFF123456u)}));
    CallBuiltin("d3d_set_lighting", {1.0});
    EXPECT_EQ(Num(CallBuiltin("draw_get_lighting", {})), 1.0);
    CallBuiltin("d3d_set_lighting", {0.0});
}

}  // namespace
