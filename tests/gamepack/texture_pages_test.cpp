// Texture pages built from images: written as TXTR and TPAG, loaded back
// through the sheet reader into the texture table, each frame's pixels found
// again at its entry's source rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gamedata/texture_sheets.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/texture_pages.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack_test;

// Packs generated frames onto texture sheets and checks that their pixels can be found again, once
// through a full write and load of a game image and once by decoding the sheet directly. Frame
// produces the pictures: colour bytes that step by 3 from a seed, so neighbouring pixels differ
// and a shifted copy shows up, with full alpha. BuildTexturePages returns the sheets and one entry
// per frame in the order given, and the tests use that shared index to pair them. A last test
// covers the PNG encoder and decoder that the others depend on.
gamepack::RgbaImage Frame(int width, int height, uint8_t seed) {
    gamepack::RgbaImage f{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    // The value wraps at 256: with seed 90, byte 56 would be 90 + 168 = 258 and is stored as 2.
    for (size_t k = 0; k < f.pixels.size(); ++k) f.pixels[k] = static_cast<uint8_t>(seed + k * 3);
    // Alpha is each fourth byte, starting at 3. This must follow the loop above, which writes
    // those bytes too.
    for (size_t k = 3; k < f.pixels.size(); k += 4) f.pixels[k] = 255;
    return f;
}

TEST(TexturePages, FramesPackedOntoSheetsLoadBackAsTextures) {
    const std::vector<gamepack::RgbaImage> frames = {Frame(5, 3, 1), Frame(20, 9, 50), Frame(7, 7, 90), Frame(40, 2, 7)};
    const gamepack::TexturePages pages = gamepack::BuildTexturePages(frames, 32);
    ASSERT_EQ(pages.entries.size(), frames.size());
    EXPECT_EQ(pages.sheets.size(), 2u);   // the 40-wide frame does not fit a 32 sheet

    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    g.versionNumbers[0] = 2;
    g.gameName = "pages";
    gamepack::WriteGeneral(w, g);
    gamepack::WriteTexturePages(w, pages.entries);
    gamepack::WriteTextureSheets(w, pages.sheets, true);
    // The strings chunk is added after the other chunks, once WriteGeneral has been given the game
    // name.
    w.AddStringsChunk();
    std::vector<uint8_t> image = w.Finish();

    // The hook is replaced for the load alone and put back before the first ASSERT, which could
    // otherwise leave the test with the replacement still installed.
    const TextureFromPageFn installed = g_TextureFromPage;
    g_TextureFromPage = GR_Texture_FromSheet;
    LoadResult r = LoadImage(image);
    g_TextureFromPage = installed;
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(g_GameData.textureIds.size(), 2u);

    const size_t body = FindChunk(image, "TPAG");
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k);
        ZoTPageEntry e;
        // The chunk body starts with a 4-byte count, followed by one 4-byte offset per entry,
        // counted from the start of the image. The offset for k = 2 is therefore read at body +
        // 12. Copying avoids any alignment demand on the image bytes.
        std::memcpy(&e, image.data() + ReadLE32(image.data() + body + 4 + 4 * k), sizeof(e));
        ASSERT_TRUE(GR_Texture_Exists(e.tp));
        // The packer's entry holds a sheet index, while the loaded one holds a texture id;
        // textureIds translates between them.
        EXPECT_EQ(e.tp, g_GameData.textureIds[static_cast<size_t>(pages.entries[k].sheet)]);
        EXPECT_EQ(e.w, frames[k].width);
        EXPECT_EQ(e.cropHeight, frames[k].height);
        EXPECT_EQ(e.ow, frames[k].width);
        const TextureEntry* sheet = GR_Texture_Entry(e.tp);
        bool decoded = false;
        uint8_t* pixels = GetTexturePixels(sheet->texture, &decoded);
        ASSERT_NE(pixels, nullptr);
        ASSERT_TRUE(decoded);
        // Compared row by row, because rows on the sheet are sheet->width pixels apart and rows in
        // the frame only its own width. For the 5-wide frame each comparison covers 20 bytes.
        for (int y = 0; y < e.h; ++y)
            ASSERT_EQ(0, std::memcmp(pixels + ((e.y + y) * sheet->width + e.x) * 4,
                                     frames[k].pixels.data() + y * frames[k].width * 4, frames[k].width * 4u));
        // The pixel block belongs to the caller and is released with free.
        std::free(pixels);
    }
    // The loaded textures sit in a global table, so they are released here by id.
    for (int32_t id : g_GameData.textureIds) GR_Texture_Free(id);
}

// Each frame sits inside a border of its own edge pixels: the sheet
// around an entry's source rectangle, out to the padding, repeats the
// nearest pixel of the frame, and no two frames' cells overlap.
TEST(TexturePages, FramesAreBorderedByTheirOwnEdgePixels) {
    const std::vector<gamepack::RgbaImage> frames = {Frame(5, 3, 1), Frame(1, 1, 60), Frame(7, 7, 90), Frame(4, 6, 7)};
    const gamepack::TexturePages pages = gamepack::BuildTexturePages(frames, 64);
    // The rest of the test decodes sheet 0 alone, so the frames must all have landed on it.
    ASSERT_EQ(pages.sheets.size(), 1u);
    gamepack::RgbaImage sheet;
    std::string error;
    ASSERT_TRUE(gamepack::DecodePng(pages.sheets[0].image, sheet, error)) << error;
    const int pad = gamepack::kPagePadding;
    ASSERT_GE(pad, 1);
    // One element per sheet pixel: -1 while unclaimed, then the index of the frame whose cell,
    // border included, covers it.
    std::vector<int> owner(static_cast<size_t>(sheet.width) * sheet.height, -1);
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& f = frames[k];
        const int ex = pages.entries[k].fields[0], ey = pages.entries[k].fields[1];
        // These four bounds come before the loops because the indexing into owner and the sheet
        // pixels below is unchecked.
        ASSERT_GE(ex, pad);
        ASSERT_GE(ey, pad);
        ASSERT_LE(ex + f.width + pad, sheet.width);
        ASSERT_LE(ey + f.height + pad, sheet.height);
        for (int y = -pad; y < f.height + pad; ++y)
            for (int x = -pad; x < f.width + pad; ++x) {
                int& o = owner[static_cast<size_t>(ey + y) * sheet.width + ex + x];
                EXPECT_EQ(o, -1) << "cells overlap at " << ex + x << "," << ey + y;
                o = static_cast<int>(k);
                // Clamping picks the nearest frame pixel. For a 5-wide frame, x = -1 gives 0 and x
                // = 5 gives 4; in the corners both coordinates clamp. In the 1 x 1 frame the whole
                // border repeats its single pixel.
                const int sx = std::clamp(x, 0, f.width - 1), sy = std::clamp(y, 0, f.height - 1);
                ASSERT_EQ(0, std::memcmp(sheet.pixels.data() + (static_cast<size_t>(ey + y) * sheet.width + ex + x) * 4,
                                         f.pixels.data() + (static_cast<size_t>(sy) * f.width + sx) * 4, 4))
                    << "at " << x << "," << y;
            }
    }
}

TEST(TexturePages, PngFilesRoundTrip) {
    const gamepack::RgbaImage f = Frame(3, 2, 9);
    const auto png = gamepack::EncodePng(f);
    gamepack::RgbaImage back;
    std::string error;
    ASSERT_TRUE(gamepack::DecodePng(png, back, error)) << error;
    EXPECT_EQ(back.pixels, f.pixels);
    // A file that cannot be read gives false with its path in the error, not an exception.
    EXPECT_FALSE(gamepack::ReadPngFile("/nonexistent/frame.png", back, error));
    EXPECT_NE(error.find("/nonexistent/frame.png"), std::string::npos);
}

}  // namespace
