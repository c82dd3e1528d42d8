// The gpu_ built-ins and the 3-D switches: single states, the state map
// round trip and the frustum test.
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "graphics/d3d_mode.h"
#include "graphics/draw_settings.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/d3d_fixture.h"

namespace {

using RSM = RenderStateManager;

// Runs the gpu_ setters and getters, the 3-D switches and the frustum test by their script names,
// and checks the outcome in the states RenderStateManager holds. Some values are written straight
// to the manager and read back through built-ins, others go the opposite way. The states,
// g_DrawSettings and the 3-D mode are global, so the fixture puts them back around its tests.
// Errors are collected and then taken with TakeError, which leaves the text empty for the next
// check.
class GpuStateBuiltins : public D3DBuiltinsTest {
protected:
    void SetUp() override {
        D3DBuiltinsTest::SetUp();
        RSM::Reset();
    }
    void TearDown() override {
        RSM::Reset();
        GR_D3D_Enable(false);
        g_DrawSettings = DrawSettings{};
        D3DBuiltinsTest::TearDown();
    }
    static CDS_Map* Map(int32_t id) { return g_DsTables.maps.Get(id); }
};

TEST_F(GpuStateBuiltins, StateMapHoldsNinetyEightKeysAndRoundTrips) {
    // Varied values in every state the map names, floats included.
    int32_t n = 1;
    // The values run from 101 to 116, one apart, so two states swapped on their way through the
    // map would show.
    for (int32_t s : {12, 1, 9, 4, 13, 15, 8, 6, 7, 34, 35, 33, 24, 5, 10, 11}) RSM::SetRenderState(s, 100u + n++);
    RSM::SetRenderStateFloat(17, 12.5f);
    RSM::SetRenderStateFloat(18, -3.25f);
    for (int32_t t = 0; t < 8; ++t)
        for (int32_t s = 0; s < 10; ++s) {
            // Samplers 5, 6 and 7 hold the bits of a float: stage 2, sampler 5 gets 6.0. The rest
            // get t * 10 + s, so stage 3, sampler 2 gets 32.
            bool isFloat = s == 5 || s == 6 || s == 7;
            RSM::SetSamplerState(t, s, isFloat ? FloatBits(0.5f * t + s) : static_cast<uint32_t>(t * 10 + s));
        }
    uint32_t render[36], sampler[8][10];
    for (int32_t s = 0; s < 36; ++s) render[s] = RSM::GetRenderState(s);
    for (int32_t t = 0; t < 8; ++t)
        for (int32_t s = 0; s < 10; ++s) sampler[t][s] = RSM::GetSamplerState(t, s);

    const double id = Num(CallBuiltin("gpu_get_state", {}));
    ASSERT_NE(Map(static_cast<int32_t>(id)), nullptr);
    // 16 integer states, 2 float states and 8 stages of 10 samplers make 98.
    EXPECT_EQ(Map(static_cast<int32_t>(id))->Size(), 98);

    // Without this reset the comparison below would pass even if gpu_set_state did nothing.
    RSM::Reset();
    EXPECT_EQ(Num(CallBuiltin("gpu_set_state", {id})), -1.0);
    EXPECT_EQ(TakeError(), "");
    for (int32_t s : {12, 1, 9, 4, 13, 15, 17, 18, 8, 6, 7, 34, 35, 33, 24, 5, 10, 11})
        EXPECT_EQ(RSM::GetRenderState(s), render[s]) << s;
    for (int32_t t = 0; t < 8; ++t)
        for (int32_t s = 0; s < 10; ++s) EXPECT_EQ(RSM::GetSamplerState(t, s), sampler[t][s]) << t << "," << s;
    DS_DestroyMapSlot(static_cast<int32_t>(id));
}

// The number at the end of a key picks the stage, and a bare name means stage 0. Stage 0 must
// still hold 5 although "maxaniso-1" carries 9.
TEST_F(GpuStateBuiltins, SetStateReadsSamplerKeysWithTheirStage) {
    const int32_t id = DS_NewMap(0);
    struct Entry {
        const char* key;
        double value;
    } entries[] = {{"maxaniso3", 7}, {"maxaniso", 5}, {"mipenable9", 1}, {"nonsense", 4}, {"maxaniso-1", 9}};
    for (const Entry& e : entries) {
        Val k(e.key), v(e.value);
        Map(id)->Add(&k, &v);
    }
    CallBuiltin("gpu_set_state", {double(id)});
    EXPECT_EQ(RSM::GetSamplerState(3, SS_MAXANISO), 7u);
    EXPECT_EQ(RSM::GetSamplerState(0, SS_MAXANISO), 5u);
    CallBuiltin("gpu_set_state", {double(id + 1000)});
    EXPECT_NE(TakeError().find("gpu_set_state() - ds_map index is invalid"), std::string::npos);
    DS_DestroyMapSlot(id);
}

TEST_F(GpuStateBuiltins, SettersCheckCountsArraysAndStages) {
    CallBuiltin("gpu_set_zfunc", {});
    EXPECT_NE(TakeError().find("gpu_set_zfunc() - should be passed a single parameter"), std::string::npos);

    CallBuiltin("gpu_set_fog", {1.0, 255.0, 10.0, 20.0});
    CallBuiltin("gpu_set_fog", {0.0, 0.0, 0.0, 0.0});
    // The second call switches fog off but leaves colour and range from the first: colour 255
    // stays stored as 0xFF0000FF, with the top byte filled in, and the end stays 20.
    EXPECT_EQ(RSM::GetRenderState(RS_FOGENABLE), 0u);
    EXPECT_EQ(RSM::GetRenderState(RS_FOGCOLOR), 0xFF0000FFu);
    EXPECT_EQ(RSM::GetRenderStateFloat(RS_FOGEND), 20.0f);
    CallBuiltin("gpu_set_fog", {Array({1, 2, 3})});
    EXPECT_NE(TakeError().find("gpu_set_fog() - invalid array (must be 4 values)"), std::string::npos);

    CallBuiltin("gpu_set_blendmode_ext", {Array({5, 2, 9})});
    EXPECT_EQ(Num(CallBuiltin("gpu_get_blendmode", {})), 1.0);
    CallBuiltin("gpu_set_blendmode", {7.0});
    EXPECT_EQ(Num(CallBuiltin("gpu_get_blendmode", {})), 0.0);
    // Source and destination factors that differ for colour and alpha match no simple mode, so the
    // getter answers -1.
    CallBuiltin("gpu_set_blendmode_ext_sepalpha", {5.0, 6.0, 1.0, 2.0});
    EXPECT_EQ(Num(CallBuiltin("gpu_get_blendmode", {})), -1.0);

    CallBuiltin("gpu_set_colourwriteenable", {1.0, 0.0, 5.0, 0.0});
    // Any nonzero argument counts as on: channels 0 and 2 give bits 1 + 4 = 5, and the getter
    // answers 1 for the channel that was passed 5.
    EXPECT_EQ(RSM::GetRenderState(RS_COLORWRITEENABLE), 5u);
    EXPECT_EQ(Row(CallBuiltin("gpu_get_colourwriteenable", {})), (std::vector<double>{1, 0, 1, 0}));

    CallBuiltin("gpu_set_tex_max_aniso_ext", {4.0, 3.0});
    // 0 and 17 are out of range and ignored, so stage 4 keeps the 3 set just before.
    for (double bad : {0.0, 17.0}) CallBuiltin("gpu_set_tex_max_aniso", {bad});
    EXPECT_EQ(RSM::GetSamplerState(4, SS_MAXANISO), 3u);
    CallBuiltin("gpu_set_tex_max_aniso", {9.0});
    for (int32_t t = 0; t < 8; ++t) EXPECT_EQ(RSM::GetSamplerState(t, SS_MAXANISO), 9u);

    uint32_t before = RSM::GetSamplerState(0, SS_ADDRESSU);
    // Stage 9 does not exist: the setter does nothing and raises no error, while the getter
    // answers -1.
    CallBuiltin("gpu_set_texrepeat_ext", {9.0, 1.0});
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(RSM::GetSamplerState(0, SS_ADDRESSU), before);
    EXPECT_EQ(Num(CallBuiltin("gpu_get_tex_mip_bias_ext", {9.0})), -1.0);
}

TEST_F(GpuStateBuiltins, StartTurnsTheDepthTestOnButNotDepthWrites) {
    RSM::SetRenderState(RS_ZWRITEENABLE, 0);
    CallBuiltin("d3d_set_hidden", {0.0});
    EXPECT_EQ(Num(CallBuiltin("d3d_start", {})), 1.0);
    // Starting again while 3-D is already on also answers 1.
    EXPECT_EQ(Num(CallBuiltin("d3d_start", {})), 1.0);
    EXPECT_EQ(RSM::GetRenderState(RS_ZTESTENABLE), 1u);
    EXPECT_EQ(RSM::GetRenderState(RS_ZWRITEENABLE), 0u);
    CallBuiltin("d3d_set_depth", {20000.0});
    // Depth is held to 16000 while 3-D is on. After d3d_end the same call leaves 0, and
    // d3d_set_hidden no longer turns the depth test on.
    EXPECT_EQ(g_DrawSettings.depth, 16000.0f);
    CallBuiltin("d3d_end", {});
    CallBuiltin("d3d_set_hidden", {1.0});
    EXPECT_EQ(RSM::GetRenderState(RS_ZTESTENABLE), 0u);
    CallBuiltin("d3d_set_depth", {20000.0});
    EXPECT_EQ(g_DrawSettings.depth, 0.0f);
}

TEST_F(GpuStateBuiltins, FrustumBeforeAnyBuildAndAfterOne) {
    g_D3DScriptState = D3DScriptState{};
    // With no frustum built the answer hangs on the radius alone here: 99999 passes and 99998 does
    // not.
    EXPECT_EQ(Num(CallBuiltin("frustum_test_sphere", {1.0, 0.0, 0.0, 99999.0})), 1.0);
    EXPECT_EQ(Num(CallBuiltin("frustum_test_sphere", {1.0, 0.0, 0.0, 99998.0})), 0.0);
    // Identity view and projection: the unit cube (z from 0 to 1).
    CallBuiltin("frustum_build", {});
    EXPECT_EQ(Num(CallBuiltin("frustum_test_sphere", {0.0, 0.0, 0.5, 0.1})), 1.0);
    // The centre is 0.05 past the side at x = 1, less than the radius of 0.1, so the sphere still
    // reaches in. At 1.5 it is 0.5 past and fails.
    EXPECT_EQ(Num(CallBuiltin("frustum_test_sphere", {1.05, 0.0, 0.5, 0.1})), 1.0);
    EXPECT_EQ(Num(CallBuiltin("frustum_test_sphere", {1.5, 0.0, 0.5, 0.1})), 0.0);
    g_D3DScriptState = D3DScriptState{};
}

}  // namespace
