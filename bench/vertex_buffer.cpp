// Script vertex buffers: 60,000 vertices of a position-colour-texcoord
// format (24 bytes) built through the checked writers (the validating
// built-ins' work: element lookup by usage in the format) and the fast
// writers, against the same bytes appended to a std::vector; then the built
// buffer submitted through the batch (pieces of 16,383 vertices, no-op GL)
// against memcpy of the same bytes into a plain array of the batch's size.
// A model of 400 blocks drawn again with its recording kept (no-op GL)
// against replaying the same blocks through immediate-mode 3-D each time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "graphics/legacy3d.h"
#include "graphics/model.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/vertex_batch.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_format.h"

namespace {

// A multiple of 3, so the buffer holds whole triangles, 20,000 of them. At 24 bytes a vertex that
// is 1,440,000 bytes.
constexpr int kVertices = 60000;
constexpr int kBlocks = 400;

// Left undefined for anything but a function pointer, so an unexpected table entry fails to
// compile.
template <typename F>
struct NoopOf;
template <typename R, typename... A>
struct NoopOf<R (*)(A...)> {
    static R Call(A...) {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

// Has to run before code that may call through g_GL; the benchmarks that use it clear the table
// again at their end.
void InstallNoopGL() {
#define ZIVUZO_GL_NOOP(name) g_GL.name = &NoopOf<decltype(g_GL.name)>::Call;
    ZIVUZO_GL_FUNCTIONS(ZIVUZO_GL_NOOP)
#undef ZIVUZO_GL_NOOP
}

// The order of the adds sets the layout: position at byte 0, colour at 12, texture coordinates at
// 16, 24 bytes in all. Build writes its elements in this order. The caller deletes the format.
uint32_t MakeFormat() {
    VertexFormat_Begin();
    VertexFormat_AddFixed("vertex_format_add_position_3d", VET_FLOAT3, VU_POSITION);
    VertexFormat_AddFixed("vertex_format_add_colour", VET_COLOUR, VU_COLOUR);
    VertexFormat_AddFixed("vertex_format_add_textcoord", VET_FLOAT2, VU_TEXCOORD);
    uint32_t id = 0;
    VertexFormat_End(&id);
    return id;
}

// Checked is a template argument, so the choice of writer is made at compile time and adds no
// branch to the loop being timed.
template <bool Checked>
void Build(int32_t vb, uint32_t format) {
    VertexBuffer_Begin(vb, static_cast<int32_t>(format));
    for (int i = 0; i < kVertices; ++i) {
        const float p[3] = {float(i), float(i & 255), 0.0f}, uv[2] = {0.5f, 0.25f};
        const uint32_t c = VertexBuffer_Colour(0xFFFFFF, 1.0);
        if constexpr (Checked) {
            VertexBuffer_WriteElement(vb, VU_POSITION, VET_FLOAT3, p, 12);
            VertexBuffer_WriteElement(vb, VU_COLOUR, VET_COLOUR, &c, 4);
            VertexBuffer_WriteElement(vb, VU_TEXCOORD, VET_FLOAT2, uv, 8);
        } else {
            // These calls name no usage or type, so the order and the sizes 12 + 4 + 8 must match
            // the format by themselves. Changing MakeFormat means changing these lines too.
            VertexBuffer_WriteFast(vb, p, 12);
            VertexBuffer_WriteFast(vb, &c, 4);
            VertexBuffer_WriteFast(vb, uv, 8);
        }
    }
    VertexBuffer_End(vb);
}

template <bool Checked>
void BM_BuildVertexBuffer(benchmark::State& state) {
    const uint32_t format = MakeFormat();
    // Created once outside the loop, so passes refill one buffer and creating it is not timed.
    const int32_t vb = VertexBuffer_Create(VERTEX_BUFFER_DEFAULT_SIZE);
    for (auto _ : state) {
        Build<Checked>(vb, format);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
    VertexBuffer_FreeAll();
    VertexFormat_Delete(format);
}
BENCHMARK_TEMPLATE(BM_BuildVertexBuffer, true)->Name("BM_BuildChecked");
BENCHMARK_TEMPLATE(BM_BuildVertexBuffer, false)->Name("BM_BuildFast");

void BM_BuildVectorBaseline(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        // clear() keeps the capacity, so the vector grows during the first pass only and later
        // passes measure the appends.
        bytes.clear();
        for (int i = 0; i < kVertices; ++i) {
            const float p[3] = {float(i), float(i & 255), 0.0f}, uv[2] = {0.5f, 0.25f};
            // The colour is converted inside the loop, as in Build, so both sides pay for it.
            const uint32_t c = VertexBuffer_Colour(0xFFFFFF, 1.0);
            const auto* pp = reinterpret_cast<const uint8_t*>(p);
            const auto* cc = reinterpret_cast<const uint8_t*>(&c);
            const auto* tt = reinterpret_cast<const uint8_t*>(uv);
            bytes.insert(bytes.end(), pp, pp + 12);
            bytes.insert(bytes.end(), cc, cc + 4);
            bytes.insert(bytes.end(), tt, tt + 8);
        }
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_BuildVectorBaseline);

void BM_SubmitVertexBuffer(benchmark::State& state) {
    InstallNoopGL();
    RenderStateManager::Reset();
    FlushVerts();
    const uint32_t format = MakeFormat();
    const int32_t vb = VertexBuffer_Create(VERTEX_BUFFER_DEFAULT_SIZE);
    // Filled before timing starts; the loop measures submission alone.
    Build<false>(vb, format);
    for (auto _ : state) {
        VertexBuffer_Draw(vb, PR_TRIANGLELIST, nullptr);
        // Empties the batch so that no vertices are carried into the next pass.
        FlushVerts();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
    VertexBuffer_FreeAll();
    VertexFormat_Delete(format);
    ResetVerts();
    GL_ClearFunctions();
}
BENCHMARK(BM_SubmitVertexBuffer);

void BM_SubmitMemcpyBaseline(benchmark::State& state) {
    std::vector<uint8_t> source(static_cast<size_t>(kVertices) * 24, 7);
    std::vector<uint8_t> batch(BATCH_MAX_BYTES);
    // 16,383 is divisible by 3, so each full piece ends on a whole triangle. A piece is 393,192
    // bytes.
    const size_t chunk = 16383 * 24;
    for (auto _ : state) {
        for (size_t done = 0; done < source.size(); done += chunk)
            std::memcpy(batch.data(), source.data() + done, std::min(chunk, source.size() - done));
        benchmark::DoNotOptimize(batch.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SubmitMemcpyBaseline);

// Lays the blocks out in a 20 by 20 grid with a step of 10 and a side of 8, leaving gaps of 2.
// Block 45 is in column 5, row 2, and spans x 50 to 58 and y 20 to 28. BM_ModelImmediateBaseline
// repeats this arithmetic, so the two must stay the same.
void AddBlocks(int32_t m) {
    for (int i = 0; i < kBlocks; ++i) {
        const float x = float(i % 20) * 10, y = float(i / 20) * 10;
        Model3D_Add(m, MODEL_BLOCK, {Model3D_F(x), Model3D_F(y), Model3D_F(0), Model3D_F(x + 8), Model3D_F(y + 8),
                                     Model3D_F(8), Model3D_F(1), Model3D_F(1)});
    }
}

void BM_ModelDrawRecorded(benchmark::State& state) {
    InstallNoopGL();
    RenderStateManager::Reset();
    FlushVerts();
    const int32_t m = Model3D_Create();
    AddBlocks(m);
    // An untimed first draw, so that the loop starts with the recording already made.
    Model3D_Draw(m, 0, 0, 0, -1);
    for (auto _ : state) {
        // The offset differs from the first draw's, so the timed draws place the model somewhere
        // other than where it was first drawn.
        Model3D_Draw(m, 1, 2, 3, -1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
    Model3D_FreeAll();
    ResetVerts();
    GL_ClearFunctions();
}
BENCHMARK(BM_ModelDrawRecorded);

void BM_ModelImmediateBaseline(benchmark::State& state) {
    InstallNoopGL();
    RenderStateManager::Reset();
    FlushVerts();
    for (auto _ : state) {
        for (int i = 0; i < kBlocks; ++i) {
            const float x = float(i % 20) * 10, y = float(i / 20) * 10;
            Legacy3D_DrawBlock(-1, Legacy3DBox{x, y, 0, x + 8, y + 8, 8, 1, 1});
        }
        // The blocks go through the shared batch, so flushing here charges each pass for its own
        // vertices.
        FlushVerts();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
    ResetVerts();
    GL_ClearFunctions();
}
BENCHMARK(BM_ModelImmediateBaseline);

}  // namespace

BENCHMARK_MAIN();
