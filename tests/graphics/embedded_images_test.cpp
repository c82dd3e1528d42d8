// The EMBI chunk: written entries read back by name, the version check, the
// substring search, and offsets outside the file failing the load.
#include <gtest/gtest.h>

#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_images.h"
#include "graphics/embedded_images.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack;
using namespace gamepack_test;

class EmbeddedImagesChunk : public ::testing::Test {
protected:
    // The registry is emptied before the EMBI reader is registered into it, and the table is
    // cleared so that counts and lookups see only what the test itself loads.
    void SetUp() override {
        GameData_ResetRegistry();
        EmbeddedImages_RegisterChunkReader();
        EmbeddedImages_Clear();
    }
    void TearDown() override {
        EmbeddedImages_Clear();
        GameData_Forget();
    }
    // Builds a complete file in memory. The texture pages are written before the images because
    // WriteEmbeddedImages takes their chunk builder, and an image then picks its page by index.
    static std::vector<uint8_t> Write(const std::vector<EmbeddedImageSource>& images, uint32_t version = 1) {
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.gameName = g.fileName = "embedded";
        g.versionNumbers[0] = 1;
        WriteGeneral(w, g);
        TexturePageEntry a, b;
        // Entry a holds 0 to 9 and entry b 100 to 109, so a single field read back tells which
        // entry an image reached.
        for (uint16_t k = 0; k < 10; ++k) a.fields[k] = k, b.fields[k] = static_cast<uint16_t>(100 + k);
        ChunkBuilder& tpag = WriteTexturePages(w, {a, b});
        WriteEmbeddedImages(w, tpag, images, version);
        return w.Finish();
    }
    // A member outlives TearDown, so the file bytes are still there when the loaded table is
    // cleared.
    std::vector<uint8_t> m_image;
};

TEST_F(EmbeddedImagesChunk, RoundTripAndLookups) {
    // The third entry has neither name nor page. It still counts towards the 3, and the null
    // lookup below must not match it.
    m_image = Write({{"pt_shape_pixel", 0u}, {"spr_pt_shape_disk_big", 1u}, {std::nullopt, std::nullopt}});
    LoadResult r = LoadImage(m_image);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(EmbeddedImages_Count(), 3);
    const EmbeddedImage* pixel = EmbeddedImages_Find("pt_shape_pixel", false);
    ASSERT_NE(pixel, nullptr);
    ASSERT_NE(pixel->pageEntry, nullptr);
    // x is field 0 and oh is field 9, so these two checks span the whole entry.
    EXPECT_EQ(pixel->pageEntry->x, 0);
    EXPECT_EQ(pixel->pageEntry->oh, 9);
    // Only the substring search finds a name inside a longer one.
    EXPECT_EQ(EmbeddedImages_Find("pt_shape_disk", false), nullptr);
    const EmbeddedImage* disk = EmbeddedImages_Find("pt_shape_disk", true);
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->pageEntry->x, 100);
    EXPECT_EQ(EmbeddedImages_Find(nullptr, true), nullptr);
    EXPECT_EQ(EmbeddedImages_Find("pt_shape_snow", true), nullptr);
}

TEST_F(EmbeddedImagesChunk, AnotherVersionLeavesTheTableAsItWas) {
    // Kept apart from m_image, since the table loaded from these bytes is searched again after
    // m_image is filled.
    std::vector<uint8_t> first = Write({{"pt_shape_star", 0u}});
    ASSERT_TRUE(LoadImage(first).ok);
    m_image = Write({{"pt_shape_ring", 1u}}, 2);
    const size_t body = FindChunk(m_image, "EMBI");
    ASSERT_NE(body, 0u);
    // The 16 bytes hold the version, the count and one entry made of a name offset and a page
    // offset.
    EXPECT_FALSE(EmbeddedImages_Load(m_image.data() + body, 16, m_image.data()));
    EXPECT_NE(EmbeddedImages_Find("pt_shape_star", false), nullptr);
    EXPECT_EQ(EmbeddedImages_Find("pt_shape_ring", false), nullptr);
}

TEST_F(EmbeddedImagesChunk, OffsetsOutsideTheFileFailTheLoad) {
    struct Case { uint32_t at; uint32_t value; } cases[] = {
        {4, 0x10000000u},   // a count the chunk cannot hold
        {8, 0xFFFFFF00u},   // a name outside the file
        {12, 0xFFFFFF00u},  // a page entry outside the file
    };
    for (const Case& c : cases) {
        // A fresh file for each case leaves exactly one damaged field per load.
        m_image = Write({{"pt_shape_line", 0u}});
        Poke32(m_image, FindChunk(m_image, "EMBI") + c.at, c.value);
        LoadResult r = LoadImage(m_image);
        EXPECT_FALSE(r.ok) << c.at;
        EXPECT_NE(r.error.find("EMBI"), std::string::npos) << r.error;
    }
}

}  // namespace
