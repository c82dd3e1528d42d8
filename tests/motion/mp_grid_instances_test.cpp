// Blocking grid cells under real instances: the whole bounding box, or with
// the precise test only the cells the instance's mask meets.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "assets/asset_tables.h"
#include "gamedata/options_chunk.h"
#include "motion/mp_grid.h"
#include "world/instance.h"

namespace {

// Builds a sprite whose bounding box is much wider than its solid pixels, so that blocking by box
// and blocking by mask give different cells.
class MPGridInstances : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_Options;
        // A global option, changed for these tests only; TearDown puts the saved settings back.
        g_Options.collisionTree = false;
        // 20 x 20, precise, only the left 5 columns solid.
        CSprite s;
        s.m_width = s.m_height = 20;
        // The box edges are inclusive: 0 to 19 for a width of 20.
        s.m_bboxRight = s.m_bboxBottom = 19;
        s.m_precise = 1;
        // One byte per pixel, row by row: 20 x 20 = 400, with pixel (h, v) at v * 20 + h.
        s.m_masks.assign(1, std::vector<uint8_t>(400, 0));
        for (int v = 0; v < 20; ++v)
            for (int h = 0; h < 5; ++h) s.m_masks[0][v * 20 + h] = 1;
        m_sprite = Sprite_AddRecord("left_strip", s);
    }
    void TearDown() override {
        MPGrid_FreeAll();
        Assets_ClearTables();
        g_Options = m_saved;
    }
    OptionSettings m_saved;
    int32_t m_sprite = -1;
};

TEST_F(MPGridInstances, WholeBoxOrOnlyWhatTheMaskMeets) {
    struct Case {
        bool precise;
        std::vector<std::pair<int32_t, int32_t>> blocked;
    };
    // At (10, 10) the box covers 10 to 29, which is columns and rows 1 and 2 of 10-pixel cells.
    // The solid strip covers only x 10 to 14, so the precise test leaves column 2 free.
    const Case cases[] = {
        {false, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
        {true, {{1, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        auto instance = std::make_unique<CInstance>(0, -1, false, 10.0f, 10.0f);
        instance->SetSpriteIndex(m_sprite);
        const int32_t id = MPGrid_Create(0, 0, 4, 4, 10, 10);
        MPGrid_AddInstance(id, instance.get(), c.precise);
        std::vector<std::pair<int32_t, int32_t>> got;
        // Columns form the outer loop, so the cells come out in the order the cases list them.
        for (int32_t h = 0; h < 4; ++h)
            for (int32_t v = 0; v < 4; ++v)
                if (MPGrid_GetCell(id, h, v) == -1) got.emplace_back(h, v);
        EXPECT_EQ(got, c.blocked) << (c.precise ? "precise" : "box");
        MPGrid_Destroy(id);
    }
}

}  // namespace
