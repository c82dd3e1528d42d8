// A page of text (40 lines of 64 characters, '#' line breaks) drawn with the
// built-in font through the text layer (split into lines, glyph lookup,
// alignment, one quad per glyph into the vertex batch), against the same
// quads written straight from the glyph table by a plain loop over the
// characters. Measuring (`Text_Width`) against summing the advances. GL is a
// table of no-op functions.
#include <benchmark/benchmark.h>

#include <string>
#include <type_traits>

#include "base/default_font.h"
#include "base/text_lines.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/text_state.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"

namespace {

// The primary template is declared but not defined, so a table entry whose type is not a plain
// function pointer stops the build instead of getting a wrong stub.
template <typename F>
struct NoopOf;
template <typename R, typename... A>
struct NoopOf<R (*)(A...)> {
    // The stub has the entry's own signature, so it can be assigned without a cast. Arguments are
    // ignored and the result is R{}, which is zero for numbers and null for pointers.
    static R Call(A...) {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

void InstallNoopGL() {
// Expands once for each name in the function list, deducing every stub's type from the table
// member it fills.
#define ZIVUZO_GL_NOOP(name) g_GL.name = &NoopOf<decltype(g_GL.name)>::Call;
    ZIVUZO_GL_FUNCTIONS(ZIVUZO_GL_NOOP)
#undef ZIVUZO_GL_NOOP
}

std::string Page() {
    const std::string words = "The quick brown fox jumps over the lazy dog; 0123456789 ~!@$%&*() ";
    std::string page;
    for (int line = 0; line < 40; ++line) {
        for (int i = 0; i < 64; ++i) page += words[(line * 7 + i) % words.size()];
        page += '#';
    }
    return page;
}

struct Vertex24 {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

void BM_TextDraw(benchmark::State& state) {
    InstallNoopGL();
    RenderStateManager::Reset();
    g_NewFormat = 0;
    const std::string page = Page();
    Text_BuiltInFont();
    std::string copy;
    for (auto _ : state) {
        // Text_Draw gets a fresh copy, so anything written through the pointer is gone by the next
        // pass. The 2600-byte copy is inside the timed loop.
        copy = page;
        Text_Draw(copy.data(), -1, -1, 10.0f, 10.0f);
        FlushVerts();
        benchmark::ClobberMemory();
    }
    // Counts 2560 glyphs a pass; the '#' bytes are left out, as they produce no quad.
    state.SetItemsProcessed(state.iterations() * 40 * 64);
    ResetVerts();
    Text_Shutdown();
    // Cleared last, so the two steps above still run with the stubs in place.
    GL_ClearFunctions();
}

void BM_TextDrawReference(benchmark::State& state) {
    InstallNoopGL();
    RenderStateManager::Reset();
    const std::string page = Page();
    // A non-null token rather than a real texture; here it is only handed to AllocVerts.
    auto* texture = reinterpret_cast<GPUTexture*>(uintptr_t{1});
    const float us = 1.0f / 256.0f, vs = 1.0f / 128.0f;
    for (auto _ : state) {
        float x = 10.0f, y = 10.0f;
        for (char ch : page) {
            if (ch == '#') {
                x = 10.0f;
                y += 15.0f;
                continue;
            }
            // Four bytes per glyph (x, y, width, height), starting at the space character: 'A' is
            // 65, so its entry is at 4 * 33 = 132. A character below 32 would index before the
            // table.
            const uint8_t* g = DefaultFontGlyphs + 4 * (static_cast<uint8_t>(ch) - 32);
            auto* v = static_cast<Vertex24*>(AllocVerts(PR_TRIANGLELIST, texture, 24, 6));
            // Position and texture rectangle both grow by half a unit on each side, keeping one
            // texel per pixel. A glyph 8 wide at x = 10 spans 9.5 to 18.5 and samples 9 texels.
            const float l = x - 0.5f, t = y - 0.5f, r = x + g[2] + 0.5f, b = y + g[3] + 0.5f;
            const float u0 = (g[0] - 0.5f) * us, v0 = (g[1] - 0.5f) * vs;
            const float u1 = (g[0] + g[2] + 0.5f) * us, v1 = (g[1] + g[3] + 0.5f) * vs;
            v[0] = {l, t, 0, 0xFFFFFFFFu, u0, v0};
            v[1] = {r, t, 0, 0xFFFFFFFFu, u1, v0};
            v[2] = {r, b, 0, 0xFFFFFFFFu, u1, v1};
            // The second triangle is corners 2, 4, 0, so two corners are repeated to make six
            // vertices.
            v[3] = v[2];
            v[4] = {l, b, 0, 0xFFFFFFFFu, u0, v1};
            v[5] = v[0];
            x += g[2];
        }
        FlushVerts();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 40 * 64);
    ResetVerts();
    GL_ClearFunctions();
}

void BM_TextWidth(benchmark::State& state) {
    g_NewFormat = 0;
    const std::string page = Page();
    Text_BuiltInFont();
    std::string copy;
    for (auto _ : state) {
        copy = page;
        benchmark::DoNotOptimize(Text_Width(copy.data(), -1, -1));
    }
    state.SetItemsProcessed(state.iterations() * 40 * 64);
    Text_Shutdown();
}

void BM_TextWidthReference(benchmark::State& state) {
    const std::string page = Page();
    for (auto _ : state) {
        int widest = 0, w = 0;
        for (char ch : page) {
            if (ch == '#') {
                widest = std::max(widest, w);
                w = 0;
                continue;
            }
            w += DefaultFontGlyphs[4 * (static_cast<uint8_t>(ch) - 32) + 2];
        }
        // The extra max covers a last line with no '#' after it; on this page w is already 0 here.
        benchmark::DoNotOptimize(std::max(widest, w));
    }
    state.SetItemsProcessed(state.iterations() * 40 * 64);
}

BENCHMARK(BM_TextDraw);
BENCHMARK(BM_TextDrawReference);
BENCHMARK(BM_TextWidth);
BENCHMARK(BM_TextWidthReference);

}  // namespace

BENCHMARK_MAIN();
