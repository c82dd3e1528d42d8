// The render-state cache through a recording GL table: what reaches OpenGL at
// a flush, and what does not.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/console.h"
#include "data/buffer.h"
#include "graphics/gl_recorder.h"
#include "graphics/renderer_state.h"
#include "graphics/render_state.h"
#include "graphics/render_state_setters.h"
#include "graphics/vertex_batch.h"

namespace {

using RSM = RenderStateManager;

// Drives the render-state cache with set, push, pop and flush calls and compares what comes out on
// two sides: GL calls gathered by the recorder, and sampler states gathered through a hook. The
// fixture installs both and resets the cache, which leaves the states dirty. A test that wants to
// see only its own changes calls Settle first; one that skips it sees the reset's states at its
// first flush. Getters answer with the value last set, flushed or not, while the GL mirror and
// g_SamplerParams are checked after a flush.
struct SamplerApply {
    int32_t stage;
    uint32_t params[9];
};
// One record for each sampler state applied, in order. It is global because the hook captures
// nothing, so SetUp has to empty it between tests.
std::vector<SamplerApply> g_samplerApplies;

class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GLRecorder_Install();
        g_samplerApplies.clear();
        g_pSamplerReapplyHook = [](int32_t stage) {
            SamplerApply a{stage, {}};
            // The stage's parameters are copied as they stand at this call, so later states of the
            // same stage do not alter earlier records.
            for (int s = 0; s < 9; ++s) a.params[s] = g_SamplerParams[stage][s];
            g_samplerApplies.push_back(a);
        };
        g_RendererState = RendererState{};
        RSM::Reset();
    }
    // With the hook left in place, flushes in other tests of the program would go on adding
    // records.
    void TearDown() override { g_pSamplerReapplyHook = nullptr; }
    // Flushes what the reset left dirty and forgets the calls.
    void Settle() {
        // Flush comes before the clearing; the other way round the reset's own calls would stay in
        // the records.
        RSM::Flush();
        g_GLRecorder.Clear();
        g_samplerApplies.clear();
    }
};

TEST_F(RenderStateTest, FirstFlushAfterResetSendsEveryRenderAndSamplerState) {
    RSM::Flush();
    // Source and destination blend are two states, yet each sends the full pair, hence glBlendFunc
    // twice; the three stencil operations and the function, reference and mask repeat their calls
    // for the same reason. The recorder holds arguments as doubles, which represent 0xFFFFFFFF
    // exactly.
    const std::vector<GLCall> expected = {
        {"glDisable", {GL_DEPTH_TEST}},
        {"glDepthMask", {GL_TRUE}},
        {"glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
        {"glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
        {"glDisable", {GL_CULL_FACE}},
        {"glDepthFunc", {GL_LEQUAL}},
        {"glEnable", {GL_BLEND}},
        {"glColorMask", {1, 1, 1, 1}},
        {"glDisable", {GL_STENCIL_TEST}},
        {"glStencilOp", {GL_KEEP, GL_KEEP, GL_KEEP}},
        {"glStencilOp", {GL_KEEP, GL_KEEP, GL_KEEP}},
        {"glStencilOp", {GL_KEEP, GL_KEEP, GL_KEEP}},
        {"glStencilFunc", {GL_ALWAYS, 0, 4294967295.0}},
        {"glStencilFunc", {GL_ALWAYS, 0, 4294967295.0}},
        {"glStencilFunc", {GL_ALWAYS, 0, 4294967295.0}},
        {"glStencilMask", {4294967295.0}},
    };
    EXPECT_EQ(g_GLRecorder.calls, expected);
    // Every one of the 80 sampler states reached the texture layer, stage by stage.
    ASSERT_EQ(g_samplerApplies.size(), 80u);
    // 80 is 8 stages of 10 states, so the records run from stage 0 to stage 7.
    EXPECT_EQ(g_samplerApplies.front().stage, 0);
    EXPECT_EQ(g_samplerApplies.back().stage, 7);
    // The last record is taken after the other states of stage 7 were applied, so it shows the
    // whole set of defaults. Float states are kept as their bit pattern in a uint32.
    const uint32_t defaults[9] = {1, 1, 0, 0, 1, 0, FloatBits(16.0f), 0, 16};
    for (int s = 0; s < 9; ++s) EXPECT_EQ(g_samplerApplies.back().params[s], defaults[s]) << s;
    // The mirror holds the applied values the shaders read.
    EXPECT_FLOAT_EQ(g_GLStateMirror.fogEnd, 1.0f);
    EXPECT_FALSE(g_GLStateMirror.alphaTestEnable);
    // Nothing is left to send.
    g_GLRecorder.Clear();
    RSM::Flush();
    EXPECT_TRUE(g_GLRecorder.calls.empty());
    EXPECT_FALSE(RSM::AnyDirty());
}

// A state and a value that must differ from its reset value: with an equal one the state would not
// become dirty and the first check would fail.
struct SetBackCase {
    int32_t state;
    uint32_t other;
};

TEST_F(RenderStateTest, StateSetBackBeforeFlushIssuesNoCall) {
    Settle();
    // Only the first entry names the type: the list's element type is deduced from it, as bare
    // braces give none.
    for (SetBackCase c : {SetBackCase{RS_BLENDENABLE, 0}, {RS_ZWRITEENABLE, 0}, {RS_CULLMODE, 2},
                          {RS_STENCILREF, 7}, {RS_SRCBLEND, 2}, {RS_FOGEND, FloatBits(9.0f)}}) {
        uint32_t original = RSM::GetRenderState(c.state);
        RSM::SetRenderState(c.state, c.other);
        EXPECT_TRUE(RSM::IsRenderDirty(c.state)) << c.state;
        // Dirty means different from what was last sent, not touched since, so returning to the
        // old value clears the mark.
        RSM::SetRenderState(c.state, original);
        EXPECT_FALSE(RSM::IsRenderDirty(c.state)) << c.state;
    }
    RSM::SetSamplerState(3, SS_ADDRESSU, 1);
    RSM::SetSamplerState(3, SS_ADDRESSU, 0);
    RSM::Flush();
    EXPECT_TRUE(g_GLRecorder.calls.empty());
    EXPECT_TRUE(g_samplerApplies.empty());
}

TEST_F(RenderStateTest, OnlyChangedStatesAreSent) {
    Settle();
    RSM::SetRenderState(RS_BLENDENABLE, 0);
    RSM::SetRenderState(RS_ZFUNC, 7);
    RSM::Flush();
    // The depth function goes out first though it was set second: the flush follows its own fixed
    // order of states, not the order of the setters.
    const std::vector<GLCall> expected = {{"glDepthFunc", {GL_GEQUAL}}, {"glDisable", {GL_BLEND}}};
    EXPECT_EQ(g_GLRecorder.calls, expected);
}

TEST_F(RenderStateTest, ForceAllResendsRenderStatesAndStageZeroSamplers) {
    Settle();
    // Left dirty on purpose, to show that ForceAll also sends pending changes outside stage 0: 10
    // states of stage 0 plus this one make 11.
    RSM::SetSamplerState(5, SS_MAXANISO, 4);
    RSM::ForceAll();
    EXPECT_EQ(g_GLRecorder.calls.size(), 16u);   // the 36 states make 16 GL calls
    ASSERT_EQ(g_samplerApplies.size(), 11u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g_samplerApplies[i].stage, 0);
    EXPECT_EQ(g_samplerApplies[10].stage, 5);
    EXPECT_EQ(g_samplerApplies[10].params[SS_MAXANISO], 4u);
}

TEST_F(RenderStateTest, PushPopAndTheStackLimits) {
    TErrStreamConsole console;
    tagIConsole* saved = g_pDebugConsole;
    // The console is a local, so the global pointer must be restored before the test returns. The
    // checks below are EXPECTs, which carry on after a failure and so still reach the restore.
    g_pDebugConsole = &console;
    // Entry i of the stack holds reference value i, so a pop shows which entry it came from; 32
    // pushes fill the stack.
    for (uint32_t i = 0; i < 32; ++i) {
        RSM::SetRenderState(RS_STENCILREF, i);
        RSM::Push();
    }
    RSM::SetRenderState(RS_STENCILREF, 99);
    // This push is refused with a message and the depth stays 32, so the value 99 is not saved and
    // the next pop brings back 31.
    RSM::Push();
    EXPECT_STREQ(console.Text(), "GPU state stack has run out of space\n");
    EXPECT_EQ(RSM::Depth(), 32);
    RSM::Pop();
    EXPECT_EQ(RSM::GetRenderState(RS_STENCILREF), 31u);
    while (RSM::Depth() > 0) RSM::Pop();
    EXPECT_EQ(RSM::GetRenderState(RS_STENCILREF), 0u);
    RSM::SetRenderState(RS_STENCILREF, 5);
    RSM::Pop();   // empty: restores the bottom entry
    EXPECT_EQ(RSM::GetRenderState(RS_STENCILREF), 0u);
    // Searched for instead of compared whole, since the overflow message went to the same console.
    EXPECT_NE(std::string(console.Text()).find("Attempting to drop below bottom of GPU state stack\n"),
              std::string::npos);
    g_pDebugConsole = saved;
}

TEST_F(RenderStateTest, GettersAnswerZeroOutOfRange) {
    // The first index past each range: render states run 0 to 35, stages 0 to 7, sampler states 0
    // to 9.
    EXPECT_EQ(RSM::GetRenderState(36), 0u);
    EXPECT_EQ(RSM::GetSamplerState(8, 0), 0u);
    EXPECT_EQ(RSM::GetSamplerState(0, 10), 0u);
    // A valid state with a value other than zero, so a getter that answered zero to everything
    // would fail.
    EXPECT_EQ(RSM::GetRenderState(RS_STENCILREADMASK), 0xFFFFFFFFu);
}

TEST_F(RenderStateTest, BlendModes) {
    struct Case {
        int32_t mode;
        uint32_t src, dest;
    };
    // Mode 7 has no pair of its own and falls back to that of mode 0. The alpha factors follow the
    // colour factors in each case.
    for (Case c : {Case{0, 5, 6}, {1, 5, 2}, {2, 5, 4}, {3, 1, 4}, {7, 5, 6}}) {
        GR_SetBlendMode(c.mode);
        EXPECT_EQ(RSM::GetRenderState(RS_SRCBLEND), c.src) << c.mode;
        EXPECT_EQ(RSM::GetRenderState(RS_DESTBLEND), c.dest) << c.mode;
        EXPECT_EQ(RSM::GetRenderState(RS_SRCBLENDALPHA), c.src) << c.mode;
        EXPECT_EQ(RSM::GetRenderState(RS_DESTBLENDALPHA), c.dest) << c.mode;
    }
}

TEST_F(RenderStateTest, CullingFollowsTheRenderTargetOrientation) {
    Settle();
    struct Case {
        uint32_t code;
        int32_t sign;
        GLenum front;
    };
    // A negative sign mirrors the image and so reverses the winding: changing either the code or
    // the sign swaps the front face, and changing both, as from {1, 1} to {2, -1}, leaves it at
    // GL_CCW.
    for (Case c : {Case{1, 1, GL_CCW}, {1, -1, GL_CW}, {2, 1, GL_CW}, {2, -1, GL_CCW}}) {
        g_GLRecorder.Clear();
        g_RendererState.renderTargetSign = c.sign;
        // Called directly, past the cache, because the second case repeats code 1 and the cache
        // would count that as no change.
        ApplyRenderStateGL(RS_CULLMODE, c.code);
        // The cast is needed because braces forbid an implicit narrowing from a GLenum variable to
        // double.
        const std::vector<GLCall> expected = {{"glEnable", {GL_CULL_FACE}}, {"glFrontFace", {double(c.front)}}};
        EXPECT_EQ(g_GLRecorder.calls, expected) << c.code << " " << c.sign;
    }
}

TEST_F(RenderStateTest, WriteStatesWritesStatesOneToThirtyFive) {
    Buffer_Standard buffer(4, BUFFER_GROW, 1);
    EXPECT_EQ(RSM::WriteStates(&buffer), 35);
    // 35 states of 4 bytes each; state 0 is not written. An ASSERT, because the copies below read
    // up to the last byte.
    ASSERT_EQ(buffer.m_usedSize, 140);
    uint32_t first = 0, last = 0;
    std::memcpy(&first, buffer.m_pData, 4);
    // State n lies at 4 * (n - 1), so state 35 starts at byte 136.
    std::memcpy(&last, buffer.m_pData + 136, 4);
    EXPECT_EQ(first, 0u);   // state 1, ztestenable
    EXPECT_EQ(last, 6u);    // state 35, destblendalpha
}

TEST_F(RenderStateTest, FogSetterAndMirror) {
    Settle();
    GR_D3D_SetFog(true, 0x00FF8000u, 10, -20);
    EXPECT_EQ(RSM::GetRenderState(RS_FOGENABLE), 1u);
    EXPECT_EQ(RSM::GetRenderState(RS_FOGMODE), 3u);
    // The setter fills the top byte with FF, whatever the caller passed there.
    EXPECT_EQ(RSM::GetRenderState(RS_FOGCOLOR), 0xFFFF8000u);
    EXPECT_FLOAT_EQ(RSM::GetRenderStateFloat(RS_FOGSTART), 10.0f);
    EXPECT_FLOAT_EQ(RSM::GetRenderStateFloat(RS_FOGEND), -20.0f);
    RSM::Flush();
    EXPECT_TRUE(g_GLStateMirror.fogEnable);
    // Red is the low byte: 0x00FF8000 splits into 0x00, 0x80 and 0xFF, giving 0, 128/255 and 1.
    EXPECT_FLOAT_EQ(g_GLStateMirror.fogColour[0], 0.0f);
    EXPECT_FLOAT_EQ(g_GLStateMirror.fogColour[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(g_GLStateMirror.fogColour[2], 1.0f);
    GR_D3D_SetFog(false, 0, 0, 0);
    EXPECT_EQ(RSM::GetRenderState(RS_FOGENABLE), 0u);
    // Turning fog off clears the enable state but leaves the mode as it was.
    EXPECT_EQ(RSM::GetRenderState(RS_FOGMODE), 3u);
}

TEST_F(RenderStateTest, InterpolationAndRepeatSetters) {
    GR_SetTextureInterpolation(false);
    GR_SetTextureRepeatExt(2, true);
    GR_SetTextureRepeatExt(8, true);   // ignored
    EXPECT_FALSE(GR_GetTextureInterpolation());
    EXPECT_EQ(RSM::GetSamplerState(7, SS_MAGFILTER), 0u);
    // Address mode 0 wraps and 1 clamps, so repeat on reads back as 0.
    EXPECT_EQ(RSM::GetSamplerState(2, SS_ADDRESSU), 0u);
    EXPECT_FALSE(GR_GetTextureRepeat());
    GR_SetTextureRepeat(false);
    // The all-stage setter also overrides the choice made for stage 2 alone.
    EXPECT_EQ(RSM::GetSamplerState(2, SS_ADDRESSV), 1u);
}

// The all-stage setters keep the dirty set exact: a change set back before
// the flush sends nothing, a change sends just its sixteen states, and a state of
// another kind stays dirty through them.
TEST_F(RenderStateTest, AllStageSettersKeepTheDirtySetExact) {
    Settle();
    GR_SetTextureInterpolation(false);
    GR_SetTextureInterpolation(true);
    GR_SetTextureRepeat(false);
    GR_SetTextureRepeat(true);   // the default: wrapping
    RSM::Flush();
    EXPECT_TRUE(g_samplerApplies.empty());
    RSM::SetSamplerState(7, SS_MAXANISO, 4);
    GR_SetTextureInterpolation(false);
    GR_SetTextureRepeat(false);
    GR_SetTextureRepeat(true);
    EXPECT_TRUE(RSM::IsSamplerDirty(7, SS_MAXANISO));
    // Repeat went off and on again, so the address states match what was last sent and must have
    // left the dirty set.
    EXPECT_FALSE(RSM::IsSamplerDirty(7, SS_ADDRESSV));
    for (int32_t stage = 0; stage < SAMPLER_STAGES; ++stage) {
        EXPECT_TRUE(RSM::IsSamplerDirty(stage, SS_MAGFILTER)) << stage;
        EXPECT_TRUE(RSM::IsSamplerDirty(stage, SS_MINFILTER)) << stage;
    }
    RSM::Flush();
    // 8 stages with 2 filter states each, plus the one anisotropy state.
    ASSERT_EQ(g_samplerApplies.size(), 17u);   // one a changed state
    for (int32_t stage = 0; stage < SAMPLER_STAGES; ++stage) {
        EXPECT_EQ(g_SamplerParams[stage][SS_MAGFILTER], 0u) << stage;
        EXPECT_EQ(g_SamplerParams[stage][SS_MINFILTER], 0u) << stage;
        EXPECT_EQ(g_SamplerParams[stage][SS_ADDRESSU], 0u) << stage;
    }
    EXPECT_EQ(g_SamplerParams[7][SS_MAXANISO], 4u);
    EXPECT_FALSE(RSM::AnyDirty());
}

TEST_F(RenderStateTest, AlphaTestNeedsGraphics) {
    GR_SetAlphaTest(1);
    // SetUp left the renderer uninitialised, so the setter had no effect.
    EXPECT_FALSE(GR_GetAlphaTest());
    g_RendererState.initialised = true;
    GR_SetAlphaTest(0x101);   // low byte
    EXPECT_TRUE(GR_GetAlphaTest());
}

TEST_F(RenderStateTest, ReapplyDefaultStatesForcesEverythingOut) {
    GR_ReapplyDefaultStates();   // before graphics start-up: nothing
    EXPECT_TRUE(g_GLRecorder.calls.empty());
    Settle();
    // Set only after the first call, which had to find graphics not started.
    g_RendererState.initialised = true;
    // This option, not the reset default, decides the filters: the minifying filter of stage 4 is
    // expected as 0 below.
    g_RendererState.interpolationOption = false;
    g_BatchTextureStage = 3;
    // Fog is carried across the return to defaults, unlike the blend state set next, which goes
    // back to 1.
    GR_D3D_SetFog(true, 0x0000FF, 2, 40);
    RSM::SetRenderState(RS_BLENDENABLE, 0);
    GR_ReapplyDefaultStates();
    EXPECT_EQ(g_BatchTextureStage, 0);
    EXPECT_EQ(RSM::GetRenderState(RS_BLENDENABLE), 1u);
    EXPECT_EQ(RSM::GetRenderState(RS_FOGENABLE), 1u);
    EXPECT_FLOAT_EQ(RSM::GetRenderStateFloat(RS_FOGEND), 40.0f);
    EXPECT_EQ(RSM::GetSamplerState(4, SS_MINFILTER), 0u);
    EXPECT_FALSE(RSM::AnyDirty());
    // The last act is ForceAll: the 36 states went out again.
    EXPECT_GE(g_GLRecorder.calls.size(), 16u);
    g_BatchTextureStage = 0;
}

}  // namespace
