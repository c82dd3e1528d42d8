// The sprite table from a SPRT + TPAG + TXTR fixture written with gamepack:
// plain and extended entries in both eras, empty slots, packed masks, frame
// entries remapped to textures, names, culling radii and bad entries.
#include <gtest/gtest.h>

#include <optional>

#include "assets/asset_tables.h"
#include "gamedata/texture_sheets.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_sprites.h"
#include "gamepack/texture_pages.h"
#include "graphics/texture_page_entry.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack_test;

gamepack::RgbaImage Solid(int w, int h, uint8_t r) {
    gamepack::RgbaImage f{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    for (size_t k = 0; k < f.pixels.size(); k += 4) f.pixels[k] = r, f.pixels[k + 3] = 255;
    return f;
}

// Left column solid in a 10 x 4 mask.
std::vector<uint8_t> LeftColumn() {
    std::vector<uint8_t> m(40, 0);
    for (int y = 0; y < 4; ++y) m[y * 10] = 1;
    return m;
}

struct Fixture {
    std::vector<uint8_t> image;
    std::vector<std::optional<gamepack::SpriteSource>> sprites;
};

Fixture Build(bool layerEra, const std::vector<std::optional<gamepack::SpriteSource>>& sprites, size_t frames) {
    std::vector<gamepack::RgbaImage> images;
    for (size_t k = 0; k < frames; ++k) images.push_back(Solid(10, 4, static_cast<uint8_t>(40 * k)));
    const gamepack::TexturePages pages = gamepack::BuildTexturePages(images);
    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    g.versionNumbers[0] = layerEra ? 2 : 1;
    g.gameName = "sprites";
    gamepack::WriteGeneral(w, g);
    const gamepack::ChunkBuilder& tpag = gamepack::WriteTexturePages(w, pages.entries);
    gamepack::WriteSprites(w, sprites, tpag, static_cast<uint32_t>(pages.entries.size()), layerEra);
    gamepack::WriteTextureSheets(w, pages.sheets, layerEra);
    w.AddStringsChunk();
    return Fixture{w.Finish(), sprites};
}

gamepack::SpriteSource Strip(const char* name, int32_t masks) {
    gamepack::SpriteSource s;
    s.name = name;
    s.width = 10, s.height = 4;
    s.bboxLeft = 1, s.bboxTop = 0, s.bboxRight = 9, s.bboxBottom = 3;
    s.collisionKind = 1;
    s.xOrigin = 5, s.yOrigin = 2;
    s.frames = {0, 1, 2};
    for (int32_t k = 0; k < masks; ++k) s.masks.push_back(LeftColumn());
    return s;
}

class SpriteLoad : public ::testing::Test {
protected:
    void SetUp() override { Sprite_RegisterChunkReader(); }
    void TearDown() override { Assets_ClearTables(); }
};

TEST_F(SpriteLoad, PlainEntriesWithFramesMasksAndEmptySlots) {
    gamepack::SpriteSource rotated = Strip("spr_rotated", 0);
    rotated.collisionKind = 2;
    rotated.frames = {1, -1};
    Fixture f = Build(false, {Strip("spr_one_mask", 1), std::nullopt, Strip("spr_separate", 3), rotated}, 3);
    LoadResult r = LoadImage(f.image);
    ASSERT_TRUE(r.ok) << r.error;

    ASSERT_EQ(Sprite_Count(), 4);
    EXPECT_FALSE(Sprite_Exists(1));
    EXPECT_EQ(Sprite_Data(1), nullptr);
    EXPECT_STREQ(Sprite_GetName(1), "<undefined>");
    EXPECT_STREQ(Sprite_GetName(9), "<undefined>");
    EXPECT_EQ(Sprite_Find("spr_separate"), 2);
    EXPECT_EQ(Sprite_Find("spr_missing"), -1);

    const CSprite* one = Sprite_Data(0);
    ASSERT_NE(one, nullptr);
    EXPECT_STREQ(one->m_pName, "spr_one_mask");
    EXPECT_EQ(one->m_index, 0);
    EXPECT_EQ(one->m_frameCount, 3);
    EXPECT_EQ(one->m_xOrigin, 5);
    EXPECT_EQ(one->m_yOrigin, 2);
    EXPECT_EQ(one->m_bboxLeft, 1);
    EXPECT_EQ(one->m_bboxRight, 9);
    EXPECT_EQ(one->m_bboxBottom, 3);
    EXPECT_TRUE(one->m_precise);
    EXPECT_FALSE(one->m_rotated);
    EXPECT_EQ(one->m_cullRadius, 6);   // corner (10, 4) from (5, 2): sqrt(29) -> 6
    // Frames point at the entries in the file, their page index remapped to
    // the sheet's texture.
    ASSERT_EQ(one->m_frames.size(), 3u);
    for (const ZoTPageEntry* e : one->m_frames) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->ow, 10);
        EXPECT_EQ(e->tp, g_GameData.textureIds[0]);
    }
    EXPECT_EQ(one->GetTexture(-1), reinterpret_cast<intptr_t>(one->m_frames[2]));
    // One packed mask serves every frame; unpacked on first use.
    EXPECT_TRUE(one->m_masks.empty());
    one->UnpackMasks();
    ASSERT_EQ(one->m_masks.size(), 1u);
    EXPECT_FALSE(one->m_separateMasks);
    EXPECT_EQ(one->m_masks[0], LeftColumn());
    EXPECT_TRUE(one->MaskSolid(2, 0, 3));
    EXPECT_FALSE(one->MaskSolid(2, 1, 3));

    const CSprite* separate = Sprite_Data(2);
    separate->UnpackMasks();
    EXPECT_EQ(separate->m_masks.size(), 3u);
    EXPECT_TRUE(separate->m_separateMasks);

    const CSprite* rot = Sprite_Data(3);
    EXPECT_TRUE(rot->m_rotated);
    EXPECT_FALSE(rot->m_precise);
    ASSERT_EQ(rot->m_frames.size(), 2u);
    EXPECT_EQ(rot->m_frames[1], nullptr);   // an empty frame
    EXPECT_EQ(rot->m_packedMaskCount, 0);
    EXPECT_EQ(rot->m_pPackedMasks, nullptr);
    int32_t bounds[4];
    rot->GetFrameBounds(0, bounds);
    EXPECT_EQ(bounds[2], 10);
    EXPECT_EQ(bounds[3], 4);
    rot->GetFrameBounds(2, bounds);   // out of range
    EXPECT_EQ(bounds[2], 0);
}

TEST_F(SpriteLoad, ExtendedAndZeroCountFormsFollowTheEra) {
    gamepack::SpriteSource extended = Strip("spr_extended", 1);
    extended.extended = true;
    extended.playbackSpeed = 12.5f;
    extended.playbackSpeedType = 1;
    gamepack::SpriteSource none = Strip("spr_none", 0);
    none.frames.clear();

    // Layer era: the speed fields and a frame count word.
    Fixture layer = Build(true, {extended, none}, 3);
    LoadResult r = LoadImage(layer.image);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(Sprite_Count(), 2);
    EXPECT_EQ(Sprite_Data(0)->m_frameCount, 3);
    EXPECT_FLOAT_EQ(Sprite_Data(0)->m_playbackSpeed, 12.5f);
    EXPECT_EQ(Sprite_Data(0)->m_playbackSpeedType, 1);
    EXPECT_EQ(Sprite_Data(0)->m_packedMaskCount, 1);
    EXPECT_EQ(Sprite_Data(1)->m_frameCount, 0);
    EXPECT_EQ(Sprite_Data(1)->GetTexture(0), -1);

    // Before the layer era the extended form has no frames: the word after
    // the type is the mask count.
    Fixture old = Build(false, {extended}, 3);
    r = LoadImage(old.image);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Sprite_Data(0)->m_frameCount, 0);
    EXPECT_EQ(Sprite_Data(0)->m_packedMaskCount, 1);
    EXPECT_FLOAT_EQ(Sprite_Data(0)->m_playbackSpeed, 30.0f);
}

TEST_F(SpriteLoad, EntriesOutsideTheFileFailWithAReason) {
    Fixture f = Build(false, {Strip("spr_a", 3)}, 3);
    const size_t body = FindChunk(f.image, "SPRT");
    const uint32_t entry = ReadLE32(f.image.data() + body + 4);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    for (const Case& c : {Case{"entry offset", body + 4, 0xFFFFFF00u},
                          Case{"frame count", entry + 56, 0x10000000u},
                          Case{"frame offset", entry + 60, 0xFFFFFFF0u},
                          Case{"mask count", entry + 72, 5000u}}) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = f.image;
        Poke32(bad, c.at, c.value);
        LoadResult r = LoadImage(bad);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("SPRT"), std::string::npos) << r.error;
    }
}

// Origins far outside the frame (a script's sprite_set_offset, a damaged
// data file) give the radius of the farthest corner, held at the largest int;
// ordinary sprites keep the radius they had.
TEST(SpriteRecord, CullRadiusTable) {
    struct Row {
        int32_t w, h, ox, oy, radius;
    };
    const Row rows[] = {
        {32, 32, 0, 0, 46},   // ceil(45.25)
        {32, 32, 16, 16, 23},
        {10, 4, 5, 2, 6},
        {0, 0, 30000, 40000, 50000},
        {1, 1, 46341, 46341, 65537},   // the first origin whose square passes the int range
        {1, 1, -46341, -46341, 65538},
        {64, 64, 1000000, 0, 1000000},
        {100, 100, -1000000, 50, 1000100},
        {0, 0, INT32_MAX, INT32_MAX, INT32_MAX},
        {0, 0, INT32_MIN, INT32_MIN, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Sprite_CullRadius(r.w, r.h, r.ox, r.oy), r.radius) << r.w << " x " << r.h << " from " << r.ox << ", " << r.oy;
}

// A damaged data file may carry any origin: the sprite loads, and its radius
// is that of its farthest corner.
TEST_F(SpriteLoad, OriginsFarOutsideTheFrameLoad) {
    gamepack::SpriteSource plain = Strip("spr_plain", 0), distant = Strip("spr_distant", 0);
    gamepack::SpriteSource extreme = Strip("spr_extreme", 0);
    distant.xOrigin = distant.yOrigin = 46341;
    extreme.xOrigin = INT32_MIN, extreme.yOrigin = INT32_MAX;
    Fixture f = Build(true, {plain, distant, extreme}, 3);
    LoadResult r = LoadImage(f.image);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(Sprite_Count(), 3);
    EXPECT_EQ(Sprite_Data(0)->m_cullRadius, 6);
    EXPECT_EQ(Sprite_Data(1)->m_xOrigin, 46341);
    EXPECT_EQ(Sprite_Data(1)->m_cullRadius, Sprite_CullRadius(10, 4, 46341, 46341));
    EXPECT_GT(Sprite_Data(1)->m_cullRadius, 65530);
    EXPECT_EQ(Sprite_Data(2)->m_xOrigin, INT32_MIN);
    EXPECT_EQ(Sprite_Data(2)->m_cullRadius, INT32_MAX);
}

TEST(SpriteRecord, ClearedRecord) {
    CSprite s;
    s.Clear();
    EXPECT_EQ(s.m_frameCount, 0);
    EXPECT_EQ(s.m_width, 1);
    EXPECT_TRUE(s.m_precise);
    EXPECT_TRUE(s.m_transparent);
    EXPECT_EQ(s.GetTexture(0), -1);
}

}  // namespace
