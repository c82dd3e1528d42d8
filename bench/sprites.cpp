// Sprite name lookups through the table's hash map against a linear scan of
// the same names (how a plain list would answer), and the precise test of
// two overlapping sprites whose solid pixels never meet (the whole overlap is
// walked) against the same walk done naively over both frames.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/asset_tables.h"

namespace {

constexpr int kSprites = 2000;

struct Names {
    std::vector<std::string> names;
    Names() {
        for (int k = 0; k < kSprites; ++k) {
            names.push_back("spr_object_" + std::to_string(k * 7919 % 100000));
            CSprite s;
            Sprite_AddRecord(names.back().c_str(), s);
        }
    }
    ~Names() { Assets_ClearTables(); }
};

void BM_SpriteFind(benchmark::State& state) {
    Names n;
    for (auto _ : state)
        for (const std::string& name : n.names) benchmark::DoNotOptimize(Sprite_Find(name.c_str()));
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteFind);

void BM_SpriteFindLinearBaseline(benchmark::State& state) {
    Names n;
    for (auto _ : state)
        for (const std::string& name : n.names) {
            int32_t found = -1;
            for (int32_t i = 0; i < Sprite_Count(); ++i)
                if (std::strcmp(Sprite_GetName(i), name.c_str()) == 0) {
                    found = i;
                    break;
                }
            benchmark::DoNotOptimize(found);
        }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteFindLinearBaseline);

// 64 x 64: the left half solid for one, the right half for the other,
// placed on top of each other.
CSprite Half(bool left) {
    CSprite s;
    s.m_width = s.m_height = 64;
    s.m_bboxRight = s.m_bboxBottom = 63;
    s.m_precise = 1;
    s.m_masks.assign(1, std::vector<uint8_t>(64 * 64, 0));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) s.m_masks[0][y * 64 + (left ? x : x + 32)] = 1;
    return s;
}

void BM_PreciseSpriteMiss(benchmark::State& state) {
    const CSprite a = Half(true), b = Half(false);
    const int32_t box[4] = {100, 100, 163, 163};
    const float angle = static_cast<float>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.PreciseCollisionSprite(0, box, 100, 100, 1, 1, angle, &b, 0, box, 100, 100, 1, 1, 0));
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_PreciseSpriteMiss)->Arg(0)->Arg(30);

void BM_PreciseSpriteMissNaiveBaseline(benchmark::State& state) {
    const CSprite a = Half(true), b = Half(false);
    for (auto _ : state) {
        bool hit = false;
        for (int32_t i = 100; i <= 163 && !hit; ++i)
            for (int32_t j = 100; j <= 163; ++j)
                if (a.MaskSolid(0, i - 100, j - 100) && b.MaskSolid(0, i - 100, j - 100)) {
                    hit = true;
                    break;
                }
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_PreciseSpriteMissNaiveBaseline);

}  // namespace

BENCHMARK_MAIN();
