// A batch under a recording GL table with the built-in programs "linked" by
// the fake, so draws go the whole way to glDrawArrays.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/builtin_shaders.h"
#include "graphics/gl_recorder.h"
#include "graphics/renderer_state.h"
#include "graphics/render_state.h"
#include "graphics/shader_program.h"
#include "graphics/shader_table.h"
#include "graphics/vertex_batch.h"
#include "graphics/vertex_format.h"

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        GLRecorder_Install();
        g_RendererState = RendererState{};
        g_RendererState.initialised = true;
        g_RendererState.shaderFlag = 1;
        Shader_FreeAll();
        Shader_FreeAllPrograms();
        Shader_ResetBuiltinIds();
        Shader_CreateBuiltins();
        ResetVerts();
        g_BatchTextureStage = 0;
        RenderStateManager::Reset();
        FlushVerts();
        g_GLRecorder.Clear();
        g_BatchStatistics = BatchStatistics{};
    }
    void TearDown() override {
        FlushVerts();
        Shader_FreeAllPrograms();
        Shader_ResetBuiltinIds();
        GL_ClearFunctions();
        // The GL table is gone: nothing may think the renderer is running.
        g_RendererState = RendererState{};
    }
    // Reserves n vertices of format 24 and writes x = first, first + 1, ...
    static void Put(int32_t kind, GPUTexture* texture, int32_t n, float first, uint32_t format = 24) {
        auto* v = static_cast<uint8_t*>(AllocVerts(kind, texture, format, n));
        ASSERT_NE(v, nullptr);
        int32_t stride = VertexFormat_Stride(format);
        for (int32_t i = 0; i < n; ++i) {
            float x = first + static_cast<float>(i);
            std::memset(v + i * stride, 0, static_cast<size_t>(stride));
            std::memcpy(v + i * stride, &x, 4);
        }
    }
    static GPUTexture* Texture(uintptr_t n) { return reinterpret_cast<GPUTexture*>(n); }
};
