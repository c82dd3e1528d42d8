// 50,000 sprite quads (six 24-byte vertices each, one texture) written
// through the vertex batch against the same vertices written into a plain
// array of the batch's size, restarted when full. GL is a table of no-op
// functions, so the batch side measures its own bookkeeping: reservation,
// compatibility checks and the flushes of the full buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/vertex_batch.h"

namespace {

constexpr int kQuads = 50000;

template <typename F>
struct NoopOf;
template <typename R, typename... A>
struct NoopOf<R (*)(A...)> {
    static R Call(A...) {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

void InstallNoopGL() {
#define ZIVUZO_GL_NOOP(name) g_GL.name = &NoopOf<decltype(g_GL.name)>::Call;
    ZIVUZO_GL_FUNCTIONS(ZIVUZO_GL_NOOP)
#undef ZIVUZO_GL_NOOP
}

struct Sprite {
    float x, y, w, h;
    uint32_t colour;
};

struct Vertex24 {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

std::vector<Sprite> MakeSprites() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0.0f, 1024.0f), size(8.0f, 64.0f);
    std::vector<Sprite> sprites(kQuads);
    for (Sprite& s : sprites) s = {pos(rng), pos(rng), size(rng), size(rng), 0xFFFFFFFFu};
    return sprites;
}

inline void WriteQuad(Vertex24* v, const Sprite& s) {
    const float x2 = s.x + s.w, y2 = s.y + s.h;
    v[0] = {s.x, s.y, 0.0f, s.colour, 0.0f, 0.0f};
    v[1] = {x2, s.y, 0.0f, s.colour, 1.0f, 0.0f};
    v[2] = {x2, y2, 0.0f, s.colour, 1.0f, 1.0f};
    v[3] = v[2];
    v[4] = {s.x, y2, 0.0f, s.colour, 0.0f, 1.0f};
    v[5] = v[0];
}

void BM_BatchSpriteQuads(benchmark::State& state) {
    InstallNoopGL();
    RenderStateManager::Reset();
    FlushVerts();
    const std::vector<Sprite> sprites = MakeSprites();
    auto* texture = reinterpret_cast<GPUTexture*>(uintptr_t{1});
    for (auto _ : state) {
        for (const Sprite& s : sprites)
            WriteQuad(static_cast<Vertex24*>(AllocVerts(PR_TRIANGLELIST, texture, 24, 6)), s);
        FlushVerts();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    ResetVerts();
    GL_ClearFunctions();
}
BENCHMARK(BM_BatchSpriteQuads);

void BM_PlainArraySpriteQuads(benchmark::State& state) {
    const std::vector<Sprite> sprites = MakeSprites();
    std::vector<Vertex24> array(BATCH_MAX_BYTES / sizeof(Vertex24));
    const size_t limit = BATCH_COUNT_LIMIT - 1;
    for (auto _ : state) {
        size_t count = 0;
        for (const Sprite& s : sprites) {
            if (count + 6 > limit) count = 0;
            WriteQuad(array.data() + count, s);
            count += 6;
        }
        benchmark::DoNotOptimize(array.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_PlainArraySpriteQuads);

}  // namespace

BENCHMARK_MAIN();
