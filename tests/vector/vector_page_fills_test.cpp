// Fills placed on texture pages: the texture coordinates they map shape
// positions to, and the page-entry list of a version-8 sprite written by
// gamepack and read back from the game data.
#include <gtest/gtest.h>

#include <vector>

#include "assets/asset_tables.h"
#include "assets/sprite_record.h"
#include "assets/vector/vector_paint.h"
#include "assets/vector/vector_sprite.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_sprites.h"
#include "graphics/texture_page_entry.h"
#include "support/load_helper.h"
#include "vector/vector_fixture.h"

namespace {

using namespace vector_sprite;

// Builds a page entry from its place on the sheet (x, y, w, h) and the original size (ow, oh),
// with the remaining fields zeroed. Negative values survive the cast to int16_t, which the refused
// entries further down rely on: a height of -1 arrives as -1.
ZoTPageEntry Entry(int x, int y, int w, int h, int ow, int oh) {
    ZoTPageEntry e{};
    e.x = static_cast<int16_t>(x), e.y = static_cast<int16_t>(y);
    e.w = static_cast<int16_t>(w), e.h = static_cast<int16_t>(h);
    e.ow = static_cast<int16_t>(ow), e.oh = static_cast<int16_t>(oh);
    return e;
}

// Takes the top two rows of a row-major 3 x 3 matrix and completes it with 0, 0, 1. A position
// maps to x' = f0 * x + f1 * y + f2, so f2 and f5 are the offsets, applied after scaling.
FillStyle WithMatrix(float f0, float f1, float f2, float f3, float f4, float f5) {
    FillStyle f;
    const float m[9] = {f0, f1, f2, f3, f4, f5, 0, 0, 1};
    for (int k = 0; k < 9; ++k) f.matrix[k] = m[k];
    return f;
}

// The tolerance is in texture coordinates, not pixels: 1e-5 on a 64-pixel sheet is less than a
// thousandth of a pixel.
void ExpectAt(const Affine& uv, Vec2 p, float u, float v, const char* what) {
    const Vec2 t = uv.Apply(p);
    EXPECT_NEAR(t.x, u, 1e-5f) << what << " (" << p.x << ", " << p.y << ")";
    EXPECT_NEAR(t.y, v, 1e-5f) << what << " (" << p.x << ", " << p.y << ")";
}

TEST(VectorPageFills, GradientRampSqueezedIntoItsEntry) {
    // Identity fill: shape -16384..16384 is the ramp's 0..1, which on a
    // 64 x 32 sheet covers the entry's columns 8 .. 8 + 32.
    const FillStyle f = WithMatrix(1, 0, 0, 0, 1, 0);
    // The ramp spans one pixel less than the entry's size. Width 33 at x = 8 runs from 8 to 40 and
    // height 3 at y = 4 runs from 4 to 6, so the middle lands on 24 and 5.
    const ZoTPageEntry e = Entry(8, 4, 33, 3, 33, 3);
    const Affine uv = PageGradientUV(f, e, 1.0f / 64, 1.0f / 32);
    ExpectAt(uv, {-16384, -16384}, 8.0f / 64, 4.0f / 32, "start");
    ExpectAt(uv, {16384, 16384}, 40.0f / 64, 6.0f / 32, "end");
    ExpectAt(uv, {0, 0}, 24.0f / 64, 5.0f / 32, "middle");
    // Its own texture: the same ramp over 0..1.
    ExpectAt(GradientUV(f), {16384, 0}, 1.0f, 0.5f, "own texture");
}

TEST(VectorPageFills, BitmapPixelsScaledByTheEntry) {
    // Twips to bitmap pixels, moved 2 pixels left.
    const FillStyle f = WithMatrix(1.0f / 20, 0, -2, 0, 1.0f / 20, 0);
    // For "halved", shape point (80, 40) is bitmap pixel (80 / 20 - 2, 40 / 20) = (2, 2). The
    // entry stores 2 of 4 original pixels, so that becomes (1, 1), and adding the origin (16, 8)
    // gives (17, 9). "Halved across" shrinks x alone, so y stays 2 and ends at 10.
    const struct {
        const char* name;
        ZoTPageEntry e;
        Vec2 p;
        float u, v;   // in sheet pixels
    } cases[] = {
        {"whole", Entry(16, 8, 4, 4, 4, 4), {60, 20}, 17, 9},
        {"halved", Entry(16, 8, 2, 2, 4, 4), {80, 40}, 17, 9},
        {"halved across", Entry(16, 8, 2, 4, 4, 4), {80, 40}, 17, 10},
    };
    for (const auto& c : cases) {
        Affine uv;
        ASSERT_TRUE(PageBitmapUV(f, c.e, 1.0f / 64, 1.0f / 32, uv)) << c.name;
        ExpectAt(uv, c.p, c.u / 64, c.v / 32, c.name);
    }
    Affine unused;
    // A zero stored size, a zero original size and a negative size each make the call return
    // false. The result is then not looked at.
    for (const ZoTPageEntry& bad : {Entry(16, 8, 0, 4, 4, 4), Entry(16, 8, 4, 4, 0, 4), Entry(16, 8, 4, -1, 4, 4)})
        EXPECT_FALSE(PageBitmapUV(f, bad, 1.0f / 64, 1.0f / 32, unused));
    // Its own texture: bitmap pixels times the texture's scales.
    ExpectAt(BitmapUV(f, 1.0f / 8, 1.0f / 4), {60, 20}, 1.0f / 8, 1.0f / 4, "own texture");
}

// Index 1 is inside the list but holds null, 2 is just past its end, and -1 is the value fills
// carry when they name no entry. A ShapePages without a list answers null as well, so callers need
// only one null check.
TEST(VectorPageFills, EntriesOutsideTheListAreNone) {
    ZoTPageEntry e = Entry(0, 0, 1, 1, 1, 1);
    const std::vector<ZoTPageEntry*> list = {&e, nullptr};
    ShapePages pages;
    pages.entries = &list;
    EXPECT_EQ(pages.Entry(0), &e);
    EXPECT_EQ(pages.Entry(1), nullptr);
    EXPECT_EQ(pages.Entry(2), nullptr);
    EXPECT_EQ(pages.Entry(-1), nullptr);
    EXPECT_EQ(ShapePages{}.Entry(0), nullptr);
    PageTexture t;
    EXPECT_FALSE(PageEntryTexture(nullptr, t));
}

// A version-8 sprite written with its page entries reads back with the
// same entries, its fills still naming them.
TEST(VectorPageFills, PageEntryListRoundTripsThroughTheGameData) {
    using namespace gamepack;
    // The 30 field values are all different, 1 to 30, so a mixed-up entry or field shows up in the
    // comparisons. Entry 2, for example, holds 21 in field 0 and 30 in field 9.
    std::vector<TexturePageEntry> entries(3);
    for (size_t k = 0; k < entries.size(); ++k)
        for (int f = 0; f < 10; ++f) entries[k].fields[f] = static_cast<uint16_t>(10 * k + f + 1);
    // The flag picks both the version number in the general chunk and the argument of
    // WriteSprites, so the two agree in each pass.
    for (bool layerEra : {false, true}) {
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.versionNumbers[0] = layerEra ? 2 : 1;
        g.gameName = "vector pages";
        WriteGeneral(w, g);
        const ChunkBuilder& tpag = WriteTexturePages(w, entries);
        SpriteSource s;
        s.name = "spr_pages";
        s.vector = vector_test::SampleData(8);   // gradient on entry 2, bitmap on entry 1
        // The list is deliberately out of step with the entries' own order, and -1 stands for a
        // slot without an entry, which reads back as null.
        s.frames = {2, 0, -1, 1};
        Sprite_RegisterChunkReader();
        // WriteSprites takes the builder returned by WriteTexturePages, so the pages have to be
        // written first.
        WriteSprites(w, {s}, tpag, static_cast<uint32_t>(entries.size()), layerEra);
        w.AddStringsChunk();
        std::vector<uint8_t> image = w.Finish();
        const gamepack_test::LoadResult r = gamepack_test::LoadImage(image);
        ASSERT_TRUE(r.ok) << r.error;
        const CSprite* sprite = Sprite_Data(0);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->m_pVector, nullptr);
        ASSERT_EQ(sprite->m_frames.size(), 4u);
        EXPECT_EQ(sprite->m_frames[2], nullptr);
        const int expect[4] = {2, 0, -1, 1};
        for (size_t k = 0; k < 4; ++k) {
            if (expect[k] < 0) continue;
            const TexturePageEntry& want = entries[static_cast<size_t>(expect[k])];
            ASSERT_NE(sprite->m_frames[k], nullptr) << k;
            EXPECT_EQ(sprite->m_frames[k]->x, want.fields[0]) << k;
            EXPECT_EQ(sprite->m_frames[k]->w, want.fields[2]) << k;
            EXPECT_EQ(sprite->m_frames[k]->oh, want.fields[9]) << k;
        }
        const VectorData& d = sprite->m_pVector->data;
        EXPECT_EQ(d.items[1].subshapes[0].fills[0].pageEntry, 2);
        EXPECT_EQ(d.items[2].pageEntry, 1);
        EXPECT_EQ(sprite->m_frameCount, 3);   // the timeline's, not the list's
        // Empties the tables so that sprite 0 in the second pass is the one just loaded.
        Assets_ClearTables();
    }
}

}  // namespace
