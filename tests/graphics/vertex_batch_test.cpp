// The vertex batch: joining, splitting, strip seams and the byte limit.
#include <vector>

#include "graphics/batch_fixture.h"
#include "graphics/light_state.h"

namespace {

// A strip cannot simply follow another, since the strip would run on between them. The seam
// repeats the last vertex of the batch and the first of the newcomer: 3 and 10 here. The triangles
// they form have no area, so nothing shows. Total: 4 + 2 + 4 = 10, with b0 starting at index 6.
TEST_F(BatchTest, TwoFourVertexStripsJoinIntoOneDrawOfTen) {
    Put(PR_TRIANGLESTRIP, Texture(1), 4, 0.0f);    // a0..a3 = 0..3
    Put(PR_TRIANGLESTRIP, Texture(1), 4, 10.0f);   // b0..b3 = 10..13
    FlushVerts();
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    EXPECT_EQ(g_GLRecorder.draws[0].mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
    EXPECT_EQ(g_GLRecorder.draws[0].positions, (std::vector<float>{0, 1, 2, 3, 3, 10, 10, 11, 12, 13}));
}

// An odd vertex count in the batch needs a third seam vertex. With 2, 10 and another 10 the second
// strip starts at index 6; two would start it at 5, and every triangle of it would turn its
// winding round. Total: 3 + 3 + 3 = 9.
TEST_F(BatchTest, TwoThreeVertexStripsJoinIntoNine) {
    Put(PR_TRIANGLESTRIP, Texture(1), 3, 0.0f);
    Put(PR_TRIANGLESTRIP, Texture(1), 3, 10.0f);
    FlushVerts();
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    EXPECT_EQ(g_GLRecorder.draws[0].positions, (std::vector<float>{0, 1, 2, 2, 10, 10, 10, 11, 12}));
}

// The seam depends on how many vertices the batch holds at that moment. After the first strip it
// holds 4, so two are added and the next strip starts at 6. Then it holds 9, so three are added
// and the last strip starts at 12, for 16 in all.
TEST_F(BatchTest, ThreeStripsKeepEveryStripOnAnEvenStart) {
    Put(PR_TRIANGLESTRIP, Texture(1), 4, 0.0f);
    Put(PR_TRIANGLESTRIP, Texture(1), 3, 10.0f);
    Put(PR_TRIANGLESTRIP, Texture(1), 4, 20.0f);
    FlushVerts();
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    EXPECT_EQ(g_GLRecorder.draws[0].positions,
              (std::vector<float>{0, 1, 2, 3, 3, 10, 10, 11, 12, 12, 20, 20, 20, 21, 22, 23}));
}

TEST_F(BatchTest, WhatSplitsABatch) {
    struct Case {
        const char* what;
        int32_t kind1, kind2;
        uintptr_t tex1, tex2;
        size_t draws;
    };
    // Each row changes one thing against the first, which shows that two equal list requests share
    // a draw. Line strips and fans split even when texture and kind agree, so only lists and
    // triangle strips are joined here.
    for (Case c : {Case{"same list", PR_TRIANGLELIST, PR_TRIANGLELIST, 1, 1, 1},
                   {"texture", PR_TRIANGLELIST, PR_TRIANGLELIST, 1, 2, 2},
                   {"kind", PR_TRIANGLELIST, PR_TRIANGLESTRIP, 1, 1, 2},
                   {"line strips", PR_LINESTRIP, PR_LINESTRIP, 1, 1, 2},
                   {"fans", PR_TRIANGLEFAN, PR_TRIANGLEFAN, 1, 1, 2}}) {
        // The recorder keeps adding up draws, so it is emptied for each case. The flush that ends
        // the previous case has already emptied the batch, so no vertices carry over.
        g_GLRecorder.Clear();
        Put(c.kind1, Texture(c.tex1), 3, 0.0f);
        Put(c.kind2, Texture(c.tex2), 3, 10.0f);
        FlushVerts();
        EXPECT_EQ(g_GLRecorder.draws.size(), c.draws) << c.what;
    }
}

TEST_F(BatchTest, ChangingBlendEnableBetweenSpritesSplitsThem) {
    Put(PR_TRIANGLELIST, Texture(1), 6, 0.0f);
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
    Put(PR_TRIANGLELIST, Texture(1), 6, 10.0f);
    // The first draw went out before the state did.
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    EXPECT_EQ(g_GLRecorder.Named("glDisable").size(), 1u);
    // The second six vertices are still waiting in the batch, which is why only one draw was
    // recorded above. They need this flush to go out, and the statistics then count both draws.
    FlushVerts();
    EXPECT_EQ(g_GLRecorder.draws.size(), 2u);
    EXPECT_EQ(g_BatchStatistics.drawCalls, 2);
}

TEST_F(BatchTest, FlushWithoutABatchStillAppliesStates) {
    // A render state is held back until a flush, so the flush has work to do even with no vertices
    // waiting. The whole call list is compared, so a redundant state call or an empty draw would
    // fail the test too.
    RenderStateManager::SetRenderState(RS_ZWRITEENABLE, 0);
    FlushVerts();
    EXPECT_TRUE(g_GLRecorder.draws.empty());
    EXPECT_EQ(g_GLRecorder.calls, (std::vector<GLCall>{{"glDepthMask", {GL_FALSE}}}));
}

TEST_F(BatchTest, RequestReachingTheVertexLimitDrawsFirst) {
    // A request joins only while the sum stays below 16382. 16000 + 381 = 16381 still joins, and
    // one vertex more makes the batch draw first. That vertex then opens the next batch, hence the
    // count of 1 at the end.
    Put(PR_TRIANGLELIST, Texture(1), 16000, 0.0f);
    Put(PR_TRIANGLELIST, Texture(1), 381, 0.0f);   // 16381: still one batch
    EXPECT_TRUE(g_GLRecorder.draws.empty());
    Put(PR_TRIANGLELIST, Texture(1), 1, 0.0f);     // would be 16382
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    EXPECT_EQ(g_GLRecorder.draws[0].count, 16381);
    EXPECT_EQ(g_VertexBatch.count, 1);
}

TEST_F(BatchTest, ReturnVertsGivesBackTheUnfilledTail) {
    Put(PR_TRIANGLELIST, Texture(1), 6, 0.0f);
    Put(PR_TRIANGLELIST, Texture(1), 6 * 5, 100.0f);
    // A caller may reserve more than it fills and hand back the rest. The returned vertices come
    // off the end of the latest request: 30 were reserved, 18 go back, and 12 stay behind the
    // first 6, so 18 are drawn.
    ReturnVerts(6 * 3);
    EXPECT_EQ(g_VertexBatch.count, 6 + 6 * 2);
    FlushVerts();
    EXPECT_EQ(g_GLRecorder.draws.at(0).count, 18);
}

TEST_F(BatchTest, Format24AttributePointersAndProgram) {
    Put(PR_TRIANGLELIST, Texture(1), 3, 0.0f);
    FlushVerts();
    std::vector<GLCall> pointers = g_GLRecorder.Named("glVertexAttribPointer");
    // The arguments are attribute index, component count, type, normalised flag and stride. Three
    // floats, four bytes and two floats make 12 + 4 + 8 = 24 bytes. Only the colour is normalised,
    // so its bytes reach the shader as 0 to 1.
    const std::vector<GLCall> expected = {{"glVertexAttribPointer", {0, 3, GL_FLOAT, 0, 24}},
                                          {"glVertexAttribPointer", {1, 4, GL_UNSIGNED_BYTE, 1, 24}},
                                          {"glVertexAttribPointer", {2, 2, GL_FLOAT, 0, 24}}};
    EXPECT_EQ(pointers, expected);
    EXPECT_EQ(g_GLRecorder.Named("glEnableVertexAttribArray").size(), 3u);
    // As many attributes are switched off as were switched on, so a later draw with fewer
    // attributes does not inherit an enabled one.
    EXPECT_EQ(g_GLRecorder.Named("glDisableVertexAttribArray").size(), 3u);
    EXPECT_EQ(Shader_AppliedProgram(), g_BuiltinShaders.textured[0]);
    // The five matrices go up with the program.
    EXPECT_EQ(g_GLRecorder.Named("glUniformMatrix4fv"),
              (std::vector<GLCall>{{"glUniformMatrix4fv", {double(GLRecorder_UniformLocation("lw_Matrices")), 5, 0}}}));
}

TEST_F(BatchTest, FogAndAlphaTestPickTexturedVariantThree) {
    g_RendererState.initialised = true;
    RenderStateManager::SetRenderState(RS_FOGENABLE, 1);
    RenderStateManager::SetRenderState(RS_ALPHATESTENABLE, 1);
    RenderStateManager::SetRenderState(RS_ALPHATESTREF, 128);
    // Start and end are equal on purpose: the reciprocal of the fog range would be a division by
    // zero, and the expected value below is 1 instead.
    RenderStateManager::SetRenderStateFloat(RS_FOGSTART, 5.0f);
    RenderStateManager::SetRenderStateFloat(RS_FOGEND, 5.0f);
    // This flush sends the pending states before the recorder is cleared. What is recorded
    // afterwards belongs to the draw itself, so the uniforms checked below must have been uploaded
    // for it.
    FlushVerts();
    g_GLRecorder.Clear();
    Put(PR_TRIANGLELIST, Texture(1), 3, 0.0f);
    FlushVerts();
    EXPECT_EQ(Shader_AppliedProgram(), g_BuiltinShaders.textured[3]);
    // The checks sit inside a loop over recorded calls and would pass unnoticed if a uniform were
    // never set. These flags make its absence a failure.
    bool sawRef = false, sawRange = false;
    for (const GLCall& c : g_GLRecorder.Named("glUniform1f")) {
        if (c.args[0] == GLRecorder_UniformLocation("lw_AlphaRefValue")) {
            sawRef = true;
            EXPECT_FLOAT_EQ(static_cast<float>(c.args[1]), 128.0f / 255.0f);
        }
        if (c.args[0] == GLRecorder_UniformLocation("lw_RcpFogRange")) {
            sawRange = true;
            EXPECT_EQ(c.args[1], 1.0);   // end == start
        }
    }
    EXPECT_TRUE(sawRef);
    EXPECT_TRUE(sawRange);
}

TEST_F(BatchTest, FormatsPickTheirBuiltinGroup) {
    // Lighting must be off here, because the 36-byte format is also the one that picks the lit
    // programs when lighting is on, as the next test shows.
    g_GLStateMirror.lightingEnable = false;
    Put(PR_TRIANGLELIST, Texture(1), 3, 0.0f, 16);
    FlushVerts();
    EXPECT_EQ(Shader_AppliedProgram(), g_BuiltinShaders.coloured[0]);
    Put(PR_TRIANGLELIST, Texture(1), 3, 0.0f, 36);
    FlushVerts();
    EXPECT_EQ(Shader_AppliedProgram(), g_BuiltinShaders.textured3D[0]);
}

TEST_F(BatchTest, LitDrawFillsLightSlots) {
    RenderStateManager::SetRenderState(RS_LIGHTINGENABLE, 1);
    FlushVerts();
    g_LightState = LightState{};
    for (int i = 0; i < 3; ++i) g_LightState.lights[i] = {true, 1, {float(i), 0, 0, 100}, {1, 1, 1, 1}};
    // The directional light sits in table entry 5, behind gaps, while the point lights use entries
    // 0 to 2. The shader arrays are packed by kind, so this light must still come out in the first
    // directional slot.
    g_LightState.lights[5] = {true, 0, {0, 0, 1, 0}, {0.5f, 0.5f, 0.5f, 1}};
    g_GLRecorder.Clear();
    Put(PR_TRIANGLELIST, Texture(1), 3, 0.0f, 36);
    FlushVerts();
    // Each group holds four variants, so index 8 is variant 0 of group 2: no fog and no alpha
    // test.
    EXPECT_EQ(Shader_AppliedProgram(), g_BuiltinShaders.lit[2 * 4]);   // three lights: group 2
    for (const GLCall& c : g_GLRecorder.Named("glUniform4fv")) {
        if (c.args[0] == GLRecorder_UniformLocation("u_LightEnv.m_dirLights_dir")) {
            // The recorded arguments are the location, the number of vectors, then four values per
            // vector. Slot n therefore starts at argument 2 + 4n. Slots without a light are not
            // left at zero but hold 0, 1, 0, 1, as the second slot shows.
            ASSERT_EQ(c.args[1], 4);
            EXPECT_EQ(std::vector<double>(c.args.begin() + 2, c.args.begin() + 6), (std::vector<double>{0, 0, 1, 0}));
            EXPECT_EQ(std::vector<double>(c.args.begin() + 6, c.args.begin() + 10), (std::vector<double>{0, 1, 0, 1}));
        }
        if (c.args[0] == GLRecorder_UniformLocation("u_LightEnv.m_pointLights_posrange")) {
            EXPECT_EQ(c.args[2 + 8], 2);                                            // third point light
            // Argument 14 is 2 + 4 * 3, the start of the fourth slot. Comparing up to the end also
            // proves that exactly four vectors were sent.
            EXPECT_EQ(std::vector<double>(c.args.begin() + 14, c.args.end()), (std::vector<double>{0, 1, 0, 1}));
        }
    }
    g_LightState = LightState{};
}

TEST_F(BatchTest, PositionAndTexcoordFormatDrawsNothingWithoutUserShader) {
    ASSERT_EQ(VertexFormat_Begin(), nullptr);
    VertexFormat_AddFixed("vertex_format_add_position", VET_FLOAT2, VU_POSITION);
    VertexFormat_AddFixed("vertex_format_add_textcoord", VET_FLOAT2, VU_TEXCOORD);
    uint32_t id = 0;
    ASSERT_EQ(VertexFormat_End(&id), nullptr);
    // The format has no colour, and none of the built-in programs takes it. The vertices are
    // accepted into the batch, and it is the flush that drops them for want of a program.
    Put(PR_TRIANGLELIST, Texture(1), 3, 0.0f, id);
    FlushVerts();
    EXPECT_TRUE(g_GLRecorder.draws.empty());
    VertexFormat_Delete(id);
}

// Formats wider than 36 bytes: joining also needs the bytes to fit, and a
// request that can never fit is refused without touching the open batch.
TEST_F(BatchTest, WideFormatsFlushOnBytesAndRefuseWhatCanNeverFit) {
    ASSERT_EQ(VertexFormat_Begin(), nullptr);
    for (int i = 0; i < 4; ++i) VertexFormat_AddCustom(VET_FLOAT4, VU_POSITION);   // 64 bytes
    VertexFormat_AddCustom(VET_COLOUR, VU_COLOUR);
    uint32_t id = 0;
    ASSERT_EQ(VertexFormat_End(&id), nullptr);
    const int32_t stride = 68;
    // At this stride the bytes run out long before the vertex count does: 8673 vertices are well
    // below the 16382 that would end a batch by count, so only the byte limit can cause the draw
    // below.
    const int32_t perBatch = BATCH_MAX_BYTES / stride;   // 8673
    Put(PR_TRIANGLELIST, Texture(1), perBatch - 3, 0.0f, id);
    Put(PR_TRIANGLELIST, Texture(1), 3, 0.0f, id);   // exactly full: joins
    EXPECT_TRUE(g_GLRecorder.draws.empty());
    Put(PR_TRIANGLELIST, Texture(1), 3, 0.0f, id);   // would pass the end: draws first
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    EXPECT_EQ(g_GLRecorder.draws[0].count, perBatch);
    EXPECT_EQ(AllocVerts(PR_TRIANGLELIST, Texture(1), id, perBatch + 1), nullptr);
    // This request differs in texture and format, which would normally make the open batch draw.
    // The refusal has to come before that step, or the draw count below would be 2.
    EXPECT_EQ(AllocVerts(PR_TRIANGLELIST, Texture(2), 24, BATCH_MAX_VERTS + 1), nullptr);
    EXPECT_EQ(g_VertexBatch.count, 3);   // the open batch is untouched
    EXPECT_EQ(g_GLRecorder.draws.size(), 1u);
    VertexFormat_Delete(id);
}

TEST_F(BatchTest, StripSeamNeedsItsBytesToo) {
    ASSERT_EQ(VertexFormat_Begin(), nullptr);
    for (int i = 0; i < 3; ++i) VertexFormat_AddCustom(VET_FLOAT4, VU_POSITION);   // 48 bytes
    VertexFormat_AddCustom(VET_COLOUR, VU_COLOUR);                                  // 52
    uint32_t id = 0;
    ASSERT_EQ(VertexFormat_End(&id), nullptr);
    const int32_t perBatch = BATCH_MAX_BYTES / 52;   // 11342
    // 11342 - 5 = 11337 vertices leave room for five more. The second strip alone would fit with
    // its three, so the draw is caused by the seam vertices being counted as well.
    Put(PR_TRIANGLESTRIP, Texture(1), perBatch - 5, 0.0f, id);   // odd count: a seam takes 3
    Put(PR_TRIANGLESTRIP, Texture(1), 3, 0.0f, id);              // 3 + 3 > 5 left: draws first
    EXPECT_EQ(g_GLRecorder.draws.size(), 1u);
    VertexFormat_Delete(id);
}

TEST_F(BatchTest, LinkBindsPositionToAttributeZero) {
    // The fixture must hand over an empty recorder, since the count of 28 below would otherwise
    // include binds made while it was setting up.
    EXPECT_EQ(g_GLRecorder.calls.size(), 0u);
    Shader_FreeAllPrograms();
    Shader_ResetBuiltinIds();
    Shader_CreateBuiltins();
    EXPECT_EQ(g_GLRecorder.Named("glBindAttribLocation in_Position").size(), 28u);
    for (const GLCall& c : g_GLRecorder.Named("glBindAttribLocation in_Position")) EXPECT_EQ(c.args[0], 0);
}

}  // namespace

namespace {

// Quads of the texture drawing: six vertices each, x = first, first + 1, ...
void PutQuads(GPUTexture* texture, int32_t quads, float first) {
    // Each quad is a request of its own, as in drawing many sprites. No two vertices share an x,
    // so these groups never look like quads with shared corners and their order can be checked
    // vertex by vertex.
    for (int32_t q = 0; q < quads; ++q) {
        auto* v = static_cast<uint8_t*>(AllocVertsChained(PR_TRIANGLELIST, texture, 24, 6));
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(v, nullptr);
        for (int32_t i = 0; i < 6; ++i) {
            const float x = first + static_cast<float>(q * 6 + i);
            std::memset(v + i * 24, 0, 24);
            std::memcpy(v + i * 24, &x, 4);
        }
    }
}

std::vector<float> Counting(float first, int32_t n) {
    std::vector<float> xs(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) xs[static_cast<size_t>(i)] = first + static_cast<float>(i);
    return xs;
}

TEST_F(BatchTest, QuadBatchesThatFillUpDrawInOneCallAtTheFlush) {
    // 6,000 quads: 36,000 vertices, more than two batches.
    PutQuads(Texture(1), 6000, 0.0f);
    EXPECT_TRUE(g_GLRecorder.draws.empty());
    // A batch takes 2730 quads, 16380 vertices, because another six would reach 16386. Two such
    // batches are kept aside undrawn, and the remaining 3240 vertices are in the open batch. At
    // the flush all three go out as one draw, larger than a single batch could be.
    EXPECT_EQ(VertexBatch_ChainedVerts(), 2 * 16380);
    EXPECT_EQ(g_VertexBatch.count, 36000 - 2 * 16380);   // the batches still fill as before
    FlushVerts();
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    EXPECT_EQ(g_GLRecorder.draws[0].mode, static_cast<GLenum>(GL_TRIANGLES));
    EXPECT_EQ(g_GLRecorder.draws[0].positions, Counting(0.0f, 36000));
    EXPECT_EQ(g_BatchStatistics.drawCalls, 1);
    EXPECT_EQ(VertexBatch_ChainedVerts(), 0);
}

TEST_F(BatchTest, AnythingThatTellsDrawsApartDrawsTheKeptBatchesFirst) {
    // A render state change: what was kept draws with the state it had.
    PutQuads(Texture(1), 3000, 0.0f);
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
    PutQuads(Texture(1), 1, 18000.0f);
    // The 18000 vertices were spread over a kept batch of 16380 and an open one of 1620. Both go
    // out in one draw as soon as the next quad arrives under a different state.
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    EXPECT_EQ(g_GLRecorder.draws[0].positions, Counting(0.0f, 18000));
    FlushVerts();
    g_GLRecorder.Clear();
    // Another texture: the same.
    PutQuads(Texture(1), 3000, 0.0f);
    PutQuads(Texture(2), 1, 18000.0f);
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    EXPECT_EQ(g_GLRecorder.draws[0].positions, Counting(0.0f, 18000));
    FlushVerts();
    g_GLRecorder.Clear();
    // Requests of other drawing fill batches that draw by themselves.
    Put(PR_TRIANGLELIST, Texture(1), 16000, 0.0f);
    Put(PR_TRIANGLELIST, Texture(1), 381, 0.0f);
    // The incoming request decides what happens to a full batch. The plain requests filled this
    // one, but a chained request finds no room, so the batch is kept instead of drawn. The plain
    // request further down draws the kept 16381 together with the open 6.
    PutQuads(Texture(1), 1, 0.0f);
    EXPECT_EQ(VertexBatch_ChainedVerts(), 16381);
    Put(PR_TRIANGLELIST, Texture(1), 16380, 0.0f);   // fills the batch: draws all kept
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    EXPECT_EQ(g_GLRecorder.draws[0].count, 16381 + 6);
}

TEST_F(BatchTest, KeptBatchesDrawAloneBeforeTheirTextureGoes) {
    PutQuads(Texture(1), 3000, 0.0f);
    // Only the kept 16380 vertices are drawn. The open batch still holds 1620, and its draw later
    // starts exactly where this one ended, so nothing is lost or drawn twice.
    VertexBatch_DrawChained();
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    EXPECT_EQ(g_GLRecorder.draws[0].positions, Counting(0.0f, 16380));
    EXPECT_EQ(g_VertexBatch.count, 18000 - 16380);   // the open batch stays open
    FlushVerts();
    ASSERT_EQ(g_GLRecorder.draws.size(), 2u);
    EXPECT_EQ(g_GLRecorder.draws[1].positions, Counting(16380.0f, 18000 - 16380));
}

// Quads as the texture draws write them: (a b c) (c d a), corner k of quad q
// at x = 4q + k, the rest of each vertex alike.
std::vector<float> PutCornerQuads(int32_t quads, bool breakOne) {
    std::vector<float> order;
    for (int32_t q = 0; q < quads; ++q) {
        auto* v = static_cast<uint8_t*>(AllocVertsChained(PR_TRIANGLELIST, reinterpret_cast<GPUTexture*>(1), 24, 6));
        if (v == nullptr) return order;
        for (int32_t i = 0; i < 6; ++i) {
            // Maps the six vertices to corners 0, 1, 2, 2, 3, 0. Quad 5, for example, gets x = 20,
            // 21, 22, 22, 23, 20.
            const int k = (i == 3) ? 2 : (i == 4) ? 3 : (i == 5) ? 0 : i;
            float x = static_cast<float>(4 * q + k);
            // Spoils a single quad in the middle of the run: of 3000 quads, number 1500 ends at
            // 6000.5 instead of returning to its first corner at 6000.
            if (breakOne && q == quads / 2 && i == 5) x += 0.5f;  // not the first corner again
            const float rest[5] = {2.0f, 0.0f, 0.0f, 0.25f, 0.75f};
            std::memcpy(v + 24 * i, &x, 4);
            std::memcpy(v + 24 * i + 4, rest, sizeof rest);
            order.push_back(x);
        }
    }
    return order;
}

TEST_F(BatchTest, LongRunsOfQuadsDrawEachCornerOnceThroughAnIndexList) {
    struct Case {
        const char* name;
        int32_t quads;
        bool broken;
        const char* call;
    };
    // Both conditions must hold for the index list: the run is long enough, and every group of six
    // is a quad with shared corners. One bad group among 3000 sends the whole run down the plain
    // path.
    for (const Case& c : {Case{"a long run", 3000, false, "glDrawRangeElements"},
                          Case{"one group that is no quad", 3000, true, "glDrawArrays"},
                          Case{"a short run", 100, false, "glDrawArrays"}}) {
        g_GLRecorder.Clear();
        const std::vector<float> written = PutCornerQuads(c.quads, c.broken);
        FlushVerts();
        ASSERT_EQ(g_GLRecorder.draws.size(), 1u) << c.name;
        // The same triangles, vertex for vertex, however they went.
        EXPECT_EQ(g_GLRecorder.draws[0].mode, static_cast<GLenum>(GL_TRIANGLES)) << c.name;
        // The recorder lists positions in drawing order for either call, so an index list that
        // named a wrong corner would show up here.
        EXPECT_EQ(g_GLRecorder.draws[0].positions, written) << c.name;
        int32_t named = 0;
        for (const GLCall& call : g_GLRecorder.calls) named += call.name == c.call ? 1 : 0;
        EXPECT_EQ(named, 1) << c.name;
    }
}

}  // namespace
