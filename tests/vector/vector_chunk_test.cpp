// Vector sprites through the game data: the SPRT entry written by gamepack
// is read back into a sprite with its size, box, masks and frames; a
// damaged entry fails the load with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "assets/asset_tables.h"
#include "assets/runtime_sprites.h"
#include "assets/sprite_record.h"
#include "base/file_names.h"
#include "assets/vector/vector_sprite.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_sprites.h"
#include "gamepack/chunk_writers_vector.h"
#include "gamepack/texture_pages.h"
#include "support/load_helper.h"
#include "vector/vector_fixture.h"

namespace {

using namespace gamepack_test;

// Makes a whole game image in memory holding the one sprite. layerEra sets both the version number
// in the general chunk (2 or 1) and the flag given to WriteSprites, so the two always agree.
std::vector<uint8_t> Build(bool layerEra, const gamepack::SpriteSource& s) {
    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    g.versionNumbers[0] = layerEra ? 2 : 1;
    g.gameName = "vectors";
    gamepack::WriteGeneral(w, g);
    // No pages are passed in: a vector sprite built here brings none, but WriteSprites still takes
    // the chunk.
    const gamepack::ChunkBuilder& tpag = gamepack::WriteTexturePages(w, {});
    gamepack::WriteSprites(w, {s}, tpag, 0, layerEra);
    w.AddStringsChunk();
    return w.Finish();
}

// The entry's 99 by 99 differs from the 4 by 2 that the masks give, and its right edge 3 from the
// timeline's 30, so a check on the loaded sprite tells which source was used.
gamepack::SpriteSource VectorSource(int32_t version, bool precise) {
    gamepack::SpriteSource s;
    s.name = "spr_vector";
    s.width = 99, s.height = 99;
    s.bboxLeft = 1, s.bboxTop = 2, s.bboxRight = 3, s.bboxBottom = 4;
    s.collisionKind = precise ? 1 : 0;
    s.xOrigin = 7, s.yOrigin = 8;
    s.vector = vector_test::SampleData(version);
    return s;
}

// The reader is registered before each load, and the tables are emptied even when an ASSERT leaves
// the test early.
class VectorChunk : public ::testing::Test {
protected:
    void SetUp() override { Sprite_RegisterChunkReader(); }
    void TearDown() override { Assets_ClearTables(); }
};

TEST_F(VectorChunk, EntriesOfEachVersionAndEra) {
    // 4 versions, 2 eras and 2 collision kinds make 16 loads.
    for (int32_t version : {4, 5, 6, 8})
        for (bool layerEra : {false, true})
            for (bool precise : {false, true}) {
                std::vector<uint8_t> image = Build(layerEra, VectorSource(version, precise));
                LoadResult r = LoadImage(image);
                ASSERT_TRUE(r.ok) << r.error;
                const CSprite* s = Sprite_Data(0);
                ASSERT_NE(s, nullptr);
                ASSERT_NE(s->m_pVector, nullptr);
                EXPECT_EQ(s->m_type, SPRITE_TYPE_VECTOR);
                EXPECT_EQ(s->m_pVector->data.version, version);
                EXPECT_EQ(s->m_frameCount, 3);
                EXPECT_EQ(s->m_width, 4);   // the mask size
                EXPECT_EQ(s->m_height, 2);
                // A precise chunk sprite takes the timeline's box and the
                // origin it was given; otherwise it keeps its entry's.
                EXPECT_EQ(s->m_bboxRight, precise ? 30 : 3);
                EXPECT_EQ(s->m_xOrigin, 7);
                ASSERT_EQ(s->m_masks.size(), precise ? 1u : 0u);
                if (precise) {
                    // Eight values, as many as a mask of 4 by 2 has pixels.
                    EXPECT_EQ(s->m_masks[0], (std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 1, 1}));
                }
                // Cleared while image is still alive, since the loaded tables point into it and it
                // goes at the end of this pass.
                Assets_ClearTables();
            }
}

TEST_F(VectorChunk, DamagedVectorDataFailsTheLoad) {
    gamepack::SpriteSource s = VectorSource(6, false);
    s.vector->timeline.frames[0].objects[0].index = 40;   // no such item
    std::vector<uint8_t> image = Build(true, s);
    LoadResult r = LoadImage(image);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("vector"), std::string::npos) << r.error;
}

TEST(VectorSpriteLoad, WithoutMasksTheSizeComesFromTheTimeline) {
    vector_sprite::VectorData v = vector_test::SampleData(5);
    v.maskRuns.clear();
    // The fractions show that the size is cut, not rounded: 41.7 must give 41, where rounding
    // would give 42.
    v.timeline.right = 41.7f, v.timeline.bottom = 12.2f;
    const gamepack::Bytes bytes = gamepack::WriteVectorData(v);
    CSprite s;
    // Both start at values the load must change, so the checks below can't pass on defaults.
    s.m_precise = 1;
    s.m_bboxMode = 2;
    ASSERT_TRUE(s.LoadVectorData(bytes.data(), bytes.size(), 3, 4, false));
    EXPECT_FALSE(s.m_precise);
    EXPECT_EQ(s.m_bboxMode, 0);
    EXPECT_EQ(s.m_width, 41);
    EXPECT_EQ(s.m_height, 12);
    EXPECT_EQ(s.m_xOrigin, 3);
    // The distance is (38, 8), whose length is about 38.8, cut to 38.
    EXPECT_EQ(s.m_cullRadius, 38);   // corner (41, 12) from (3, 4)
    // Half the bytes, loaded into the sprite that already holds good data: the failure must also
    // drop the old data, not keep it.
    EXPECT_FALSE(s.LoadVectorData(bytes.data(), bytes.size() / 2, 0, 0, false));
    EXPECT_EQ(s.m_pVector, nullptr);
}

}  // namespace

// sprite_add of a ".zos" file (any case) reads it as vector data.
TEST(VectorSpriteLoad, SpriteAddOfAVectorFileMakesAVectorSprite) {
    // The process id keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zivuzo_vector_add_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const gamepack::Bytes bytes = gamepack::WriteVectorData(vector_test::SampleData(6));
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before Sprite_Add reads it.
    std::ofstream(dir / "shape.ZOS", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string area = dir.string() + "/";
    File_SetBundleArea(area.c_str());
    const int32_t s = Sprite_Add("shape.ZOS", 1, false, false, false, false, 0, 0);
    // Put back before the ASSERT, which would return at once on failure and leave later tests with
    // this folder as their bundle area.
    File_SetBundleArea(nullptr);
    ASSERT_GE(s, 0);
    EXPECT_EQ(Sprite_Data(s)->m_type, SPRITE_TYPE_VECTOR);
    Sprite_Delete(s);
    std::filesystem::remove_all(dir);
}
