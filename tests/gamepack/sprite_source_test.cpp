// Sprites of a source folder: a PNG strip and frame files packed into
// TPAG, TXTR and SPRT, loaded back with their origins, boxes, masks and
// frame pixels; mistakes name the field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "assets/asset_tables.h"
#include "gamepack/source_folder.h"
#include "gamepack/texture_pages.h"
#include "graphics/texture_page_entry.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack_test;
namespace fs = std::filesystem;

// Writes PNG files and a sprites.json, packs them, loads the image back and inspects the resulting
// sprites. Image paints the test pictures, WritePng encodes them into the scratch folder, and Pack
// returns the bytes of the packed game, which go to LoadImage. SetUp registers the sprite chunk
// reader before a test loads anything, and TearDown clears the asset tables, since loaded sprites
// are held outside the fixture. The mistakes test uses the same path but expects Pack to return
// nothing.
class SpriteSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gamepack_sprites_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Sprite_RegisterChunkReader();
    }
    void TearDown() override {
        Assets_ClearTables();
        fs::remove_all(dir);
    }
    void Write(const std::map<std::string, std::string>& files) {
        for (const auto& [name, text] : files) std::ofstream(dir / name) << text;
    }
    void WritePng(const std::string& name, const gamepack::RgbaImage& image) {
        const gamepack::Bytes png = gamepack::EncodePng(image);
        // Binary mode and an explicit length matter here: PNG data contains zero bytes and newline
        // bytes that must reach the disk unchanged.
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                          static_cast<std::streamsize>(png.size()));
    }
    // An empty result means that packing failed and error holds the reason; callers test for
    // emptiness instead of a separate flag.
    std::vector<uint8_t> Pack(std::string& error) {
        const std::string out = (dir / "game.ios").string();
        if (!gamepack::PackFolder(dir.string(), out, error)) return {};
        std::ifstream in(out, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path dir;
};

// w x h, transparent except the pixels listed (x, y), painted grey level g.
gamepack::RgbaImage Image(int w, int h, std::initializer_list<std::pair<int, int>> opaque, uint8_t g = 200) {
    // Four zero bytes per pixel make the whole picture transparent; an 8 x 3 image takes 96 bytes.
    // The cast comes first so that the product is computed as size_t.
    gamepack::RgbaImage f{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    for (auto [x, y] : opaque) {
        // Rows are stored top to bottom without gaps: in an 8-wide image, (6, 2) starts at byte (2
        // * 8 + 6) * 4 = 88. Coordinates are not checked, so they must lie inside the image.
        uint8_t* p = f.pixels.data() + (static_cast<size_t>(y) * w + x) * 4;
        p[0] = p[1] = p[2] = g;
        p[3] = 255;
    }
    return f;
}

const char* kGeneral = R"({"name": "sprites", "version": [2, 0, 0, 0]})";

TEST_F(SpriteSourceTest, StripsAndFrameFilesBecomeSprites) {
    // A strip of two 4 x 3 frames: (1, 1) opaque in the first, (2, 2) in the second.
    gamepack::RgbaImage strip = Image(8, 3, {{1, 1}, {6, 2}});
    WritePng("hero.png", strip);
    WritePng("door0.png", Image(2, 2, {{0, 0}, {1, 1}}));
    WritePng("door1.png", Image(2, 2, {{1, 0}}));
    Write({{"general.json", kGeneral},
           {"sprites.json", R"({"sprites": [
               {"name": "spr_hero", "strip": "hero.png", "frames": 2, "origin": [2, 1], "collision": "precise"},
               null,
               {"name": "spr_door", "files": ["door0.png", "door1.png"], "bbox": "full", "collision": "precise",
                "separate_masks": false, "playback_speed": 8, "playback_speed_type": 1}]})"}});
    std::string error;
    std::vector<uint8_t> image = Pack(error);
    ASSERT_FALSE(image.empty()) << error;
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;

    // The null item counts as a sprite slot that does not exist: the hero is 0, the gap is 1 and
    // the door is 2.
    ASSERT_EQ(Sprite_Count(), 3);
    EXPECT_FALSE(Sprite_Exists(1));
    const CSprite* hero = Sprite_Data(Sprite_Find("spr_hero"));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->m_frameCount, 2);
    // The 8-pixel strip divided by 2 frames gives 4 columns each, so column 6 of the strip is
    // column 6 - 4 = 2 of the second frame.
    EXPECT_EQ(hero->m_width, 4);
    EXPECT_EQ(hero->m_height, 3);
    EXPECT_EQ(hero->m_xOrigin, 2);
    EXPECT_EQ(hero->m_yOrigin, 1);
    EXPECT_EQ(hero->m_bboxMode, 0);
    EXPECT_EQ(hero->m_bboxLeft, 1);   // the union of the opaque pixels
    EXPECT_EQ(hero->m_bboxTop, 1);
    // Right and bottom are inclusive: the last opaque pixel is at 2, so the edge is 2 and not 3.
    EXPECT_EQ(hero->m_bboxRight, 2);
    EXPECT_EQ(hero->m_bboxBottom, 2);
    EXPECT_TRUE(hero->m_precise);
    // MaskSolid takes the frame, then x and y. Pixel (2, 2) is solid in frame 1 but not in frame
    // 0, which shows that the hero's masks were kept apart.
    hero->UnpackMasks();
    EXPECT_TRUE(hero->MaskSolid(0, 1, 1));
    EXPECT_FALSE(hero->MaskSolid(0, 2, 2));
    EXPECT_TRUE(hero->MaskSolid(1, 2, 2));
    EXPECT_TRUE(hero->m_separateMasks);
    // The second frame's entry holds its pixels on the sheet.
    const ZoTPageEntry* e = hero->m_frames[1];
    ASSERT_NE(e, nullptr);
    // The entry has the width of one frame: neither the 8 of the strip nor the 1 of the single
    // opaque pixel.
    EXPECT_EQ(e->w, 4);
    EXPECT_EQ(e->oh, 3);

    const CSprite* door = Sprite_Data(2);
    EXPECT_EQ(door->m_frameCount, 2);
    // A full box on a 2-wide sprite ends at column 1, again inclusive. The opaque pixels alone
    // would also reach column 1, so the mode checked next is what tells the two apart.
    EXPECT_EQ(door->m_bboxRight, 1);
    EXPECT_EQ(door->m_bboxMode, 1);
    EXPECT_FLOAT_EQ(door->m_playbackSpeed, 8.0f);
    door->UnpackMasks();
    ASSERT_EQ(door->m_masks.size(), 1u);   // one mask for both frames
    // The shared mask is the union of both frames. Pixel (0, 0) is painted only in door0.png, yet
    // it is solid when asked for frame 1; (0, 1) is painted in neither and stays clear.
    EXPECT_TRUE(door->MaskSolid(1, 0, 0));
    EXPECT_TRUE(door->MaskSolid(1, 1, 0));
    EXPECT_FALSE(door->MaskSolid(1, 0, 1));
}

TEST_F(SpriteSourceTest, MistakesNameTheField) {
    // Nine columns cannot be divided into two equal frames, which is what the "frames" case relies
    // on.
    WritePng("strip.png", Image(9, 2, {}));
    struct Case {
        const char* sprites;
        const char* field;
    };
    for (const Case& c : {Case{R"({"sprites": [{"strip": "strip.png"}]})", "name"},
                          Case{R"({"sprites": [{"name": "a", "strip": "strip.png", "frames": 2}]})", "frames"},
                          Case{R"({"sprites": [{"name": "a", "strip": "missing.png"}]})", "strip"},
                          Case{R"({"sprites": [{"name": "a", "bbox": [1, 2]}]})", "bbox"},
                          Case{R"({"sprites": [{"name": "a", "collision": "round"}]})", "collision"},
                          Case{R"({"sprites": [{"name": "a", "speed": 3}]})", "speed"}}) {
        SCOPED_TRACE(c.sprites);
        // Both files are overwritten for each case, so the folder needs no emptying and strip.png
        // stays available.
        Write({{"general.json", kGeneral}, {"sprites.json", c.sprites}});
        std::string error;
        EXPECT_TRUE(Pack(error).empty());
        // The message must name the file as well as the field.
        EXPECT_NE(error.find("sprites.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

}  // namespace
