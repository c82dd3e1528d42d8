// A tilemap of 200 x 120 cells of 16 x 16 tiles (random tiles and turns)
// seen through a 1280 x 720 view: Tilemap_Draw (cells culled to the view,
// quads written straight into the batch in blocks) against the same visible
// cells drawn one Tile_Draw call each. GL is a table of no-op functions, so
// both sides measure the culling, the tile lookups and the batch writes.
#include <benchmark/benchmark.h>

#include <random>
#include <type_traits>
#include <vector>

#include "assets/background_table.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "room/layer_types.h"
#include "room/tilemap_draw.h"

namespace {

constexpr int kWidth = 200, kHeight = 120, kTile = 16;
constexpr int32_t kView[4] = {800, 400, 800 + 1280, 400 + 720};

template <typename F>
struct NoopOf;
template <typename R, typename... A>
struct NoopOf<R (*)(A...)> {
    static R Call(A...) {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

struct Scene {
    std::vector<uint32_t> cells;
    std::vector<uint32_t> table{0, 1, 2, 3, 4, 5, 6, 7};
    CLayer layer;
    CTilemapElement map;
    CBackground* set = nullptr;

    Scene() {
#define ZIVUZO_GL_NOOP(name) g_GL.name = &NoopOf<decltype(g_GL.name)>::Call;
        ZIVUZO_GL_FUNCTIONS(ZIVUZO_GL_NOOP)
#undef ZIVUZO_GL_NOOP
        std::vector<uint8_t> pixels(128 * 16 * 4, 255);
        const int32_t texture = GR_Texture_CreateFromPixels(128, 16, pixels.data(), static_cast<uint32_t>(pixels.size()));
        const int32_t index = Background_AddRecord("bench_tiles", 128, 16);
        set = Background_Data(index);
        set->m_textureId = texture;
        set->m_tileWidth = set->m_tileHeight = kTile;
        set->m_tileColumns = 8;
        set->m_tileFrameCount = 1;
        set->m_tileCount = 8;
        set->m_pTileData = table.data();
        std::mt19937 rng(11);
        std::uniform_int_distribution<uint32_t> tile(0, 7), turn(0, 7);
        cells.resize(kWidth * kHeight);
        for (uint32_t& c : cells) c = tile(rng) | (turn(rng) << 28);
        map.m_tileset = index;
        map.m_pLayer = &layer;
        map.m_mapWidth = kWidth;
        map.m_mapHeight = kHeight;
        map.m_pTiles = cells.data();
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_TilemapDraw(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        Tilemap_Draw(kView, &s.layer, &s.map, 0.0f, 0.0f, 0.0f);
        FlushVerts();
    }
}
BENCHMARK(BM_TilemapDraw);

// The baseline: the same visible cells, one Tile_Draw each.
void BM_TileDrawPerCell(benchmark::State& state) {
    Scene& s = TheScene();
    const int c0 = kView[0] / kTile, c1 = kView[2] / kTile + 1, r0 = kView[1] / kTile, r1 = kView[3] / kTile + 1;
    for (auto _ : state) {
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c)
                Tile_Draw(kView, s.set, s.cells[r * kWidth + c] & g_TilemapGlobalMask, 0,
                          static_cast<float>(c * kTile), static_cast<float>(r * kTile), 0.0f);
        FlushVerts();
    }
}
BENCHMARK(BM_TileDrawPerCell);

}  // namespace

BENCHMARK_MAIN();
