// Skeleton sprites from game data (written by gamepack with scrambled texts)
// and from a pair of files in the save area; a block that does not fit the
// file fails the load with a reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "assets/asset_tables.h"
#include "assets/skeleton/skeleton_instance.h"
#include "assets/skeleton_sprites.h"
#include "assets/sprite_record.h"
#include "base/file_names.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_skeleton.h"
#include "gamepack/chunk_writers_sprites.h"
#include "skeleton/skeleton_fixture.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack_test;
using namespace skeleton_test;
namespace fs = std::filesystem;

// Builds a game image in memory holding one 16 x 16 sprite, number 0, with the given skeleton
// texts. layerEra picks major version 2 or 1 and must reach both the general chunk and
// WriteSprites, so that the sprite's layout agrees with the version the loader reads.
std::vector<uint8_t> BuildGame(bool layerEra, const std::string& json, const std::string& atlas) {
    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    g.versionNumbers[0] = layerEra ? 2 : 1;
    g.gameName = "skeletons";
    gamepack::WriteGeneral(w, g);
    // Written before the sprites because WriteSprites needs the builder returned here.
    const gamepack::ChunkBuilder& tpag = gamepack::WriteTexturePages(w, {});
    gamepack::SpriteSource s;
    s.name = "spr_hero";
    s.width = s.height = 16;
    s.extended = true;
    gamepack::SkeletonSource k{json, atlas, {}, 4, 4};
    s.skeletonBlock = gamepack::SkeletonBlock(k);
    gamepack::WriteSprites(w, {s}, tpag, 0, layerEra);
    w.AddStringsChunk();
    return w.Finish();
}

// Gives the tests a fixed 30 frames a second, so the one-second walk has 30 frames, and puts the
// global hooks and asset tables back afterwards.
class SkeletonLoad : public ::testing::Test {
protected:
    void SetUp() override {
        Sprite_RegisterChunkReader();
        // Saved before the override below; otherwise TearDown would restore the test's own frame
        // rate.
        m_saved = g_SkeletonHooks;
        g_SkeletonHooks.framesPerSecond = [] { return 30; };
    }
    void TearDown() override {
        Assets_ClearTables();
        g_SkeletonHooks = m_saved;
    }
    SkeletonHooks m_saved{};
};

TEST_F(SkeletonLoad, GameDataFormInBothEras) {
    for (bool layerEra : {false, true}) {
        std::vector<uint8_t> image = BuildGame(layerEra, kOneBoneJson, kOneBoneAtlas);
        // The texts are not stored in plain form.
        EXPECT_EQ(std::search(image.begin(), image.end(), std::begin("\"bones\""), std::end("\"bones\"") - 1),
                  image.end());
        LoadResult r = LoadImage(image);
        ASSERT_TRUE(r.ok) << r.error;
        const CSprite* sprite = Sprite_Data(0);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->m_type, SPRITE_TYPE_SKELETON);
        CSkeletonSprite* k = Skeleton_SpriteSkeleton(sprite);
        ASSERT_NE(k, nullptr);
        ASSERT_TRUE(k->IsValid()) << k->m_error;
        EXPECT_EQ(k->m_pAtlas->pages[0]->width, 4);
        // An instance's state poses by frame like a file-form skeleton.
        CSkeletonInstance* s = SkeletonInstance_Create(sprite);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(SkeletonInstance_FrameCount(s), 30);
        // Steps over the end of the walk, 28, 29, 0, 1, so the root must wrap to 1 pixel (30
        // pixels over 30 frames) and not carry on to 31.
        for (int32_t f : {28, 29, 0, 1}) s->Pose(f, nullptr, 0, 0, 1, 1, 0);
        EXPECT_NEAR(s->m_pSkeleton->bones[0].x, 1.0f, 1e-3);
        // At (50, 50) on frame 1 the box spans x 43 to 59 and y 42 to 58, so the rectangle from 40
        // to 45 overlaps its top-left corner, while the one from 0 to 5 misses it.
        EXPECT_TRUE(SkeletonInstance_RectangleCollision(s, 1, 50, 50, 1, 1, 0, 40, 40, 45, 45));
        EXPECT_FALSE(SkeletonInstance_RectangleCollision(s, 1, 50, 50, 1, 1, 0, 0, 0, 5, 5));
        SkeletonInstance_Delete(s);
    }
}

// Two kinds of bad data with different outcomes: a text that cannot be read costs just that sprite
// its skeleton, while a length that does not fit the file fails the whole load.
TEST_F(SkeletonLoad, UnreadableGameDataSkeletonStaysEmptyAndOversizedBlocksFail) {
    std::vector<uint8_t> image = BuildGame(true, R"({"bones": [{"name": "root", "parent": "ghost"}]})", kOneBoneAtlas);
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    CSkeletonSprite* k = Skeleton_SpriteSkeleton(Sprite_Data(0));
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(k->IsValid());
    CSkeletonInstance* s = SkeletonInstance_Create(Sprite_Data(0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SkeletonInstance_FrameCount(s), 0);
    // The tested point is the instance's own position, which the one-bone skeleton's box would
    // cover; with no skeleton there is nothing to hit.
    EXPECT_FALSE(SkeletonInstance_PointCollision(s, 0, 0, 0, 1, 1, 0, 0, 0));
    SkeletonInstance_Delete(s);

    // A skeleton text length past the end of the file.
    std::vector<uint8_t> bad = BuildGame(true, kOneBoneJson, kOneBoneAtlas);
    const size_t sprt = FindChunk(bad, "SPRT");
    ASSERT_NE(sprt, 0u);
    // The word 4 bytes past the position FindChunk returns holds the first sprite entry's offset
    // in the image.
    const uint32_t entry = ReadLE32(bad.data() + sprt + 4);
    // The offset into the entry follows the layout BuildGame writes with layerEra set and has to
    // change with it. The value is still positive as a signed 32-bit number, only 15 below the
    // maximum, so a test for negative lengths would let it through.
    Poke32(bad, entry + 68 + 8 + 4, 0x7FFFFFF0u);
    r = LoadImage(bad);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("skeleton data lies outside the file"), std::string::npos) << r.error;
}

TEST_F(SkeletonLoad, FileFormFromTheSaveArea) {
    // The process id keeps test processes running side by side out of each other's directories.
    const fs::path root = fs::temp_directory_path() / ("zivuzo_skeleton_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // With a dot in the directory name, cutting the path at its first dot would give a/b instead
    // of a/b.c/hero when looking for the atlas.
    fs::create_directories(root / "save" / "a" / "b.c");
    fs::create_directories(root / "bundle");
    File_SetSaveArea((root / "save").c_str());
    File_SetBundleArea((root / "bundle").c_str());
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the sprite reads it.
    std::ofstream(root / "save" / "a" / "b.c" / "hero.json") << kOneBoneJson;
    std::ofstream(root / "save" / "a" / "b.c" / "hero.atlas") << kOneBoneAtlas;
    {
        CSkeletonSprite k((root / "save" / "a" / "b.c" / "hero.json").c_str());
        EXPECT_TRUE(k.IsValid()) << k.m_error;
        ASSERT_NE(k.m_pData, nullptr);
        EXPECT_EQ(k.m_pData->animations[0]->name, "walk");
    }
    {
        // A file that is not there leaves an object that can be asked IsValid.
        CSkeletonSprite missing((root / "save" / "a" / "b.c" / "nobody.json").c_str());
        EXPECT_FALSE(missing.IsValid());
        CSkeletonSprite bare("hero.json");   // no directory
        EXPECT_FALSE(bare.IsValid());
    }
    // The areas are process-wide, so they are reset before their directories are deleted.
    File_SetSaveArea(nullptr);
    File_SetBundleArea(nullptr);
    fs::remove_all(root);
}

}  // namespace
