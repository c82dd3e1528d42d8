// Draw colour state, the circle table, shape vertex counts in the batch,
// checked texture handles and the PNG writer.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/file_names.h"
#include "base/file_writer.h"
#include "graphics/batch_fixture.h"
#include "graphics/draw_settings.h"
#include "graphics/primitives.h"
#include "graphics/primitives_page_handles.h"
#include "graphics/screenshots.h"
#include "graphics/texture_page_entry.h"
#include "graphics/vertex_batch.h"
#include "script/script_test_support.h"
#include "script/vm/host.h"

namespace {

// Checks drawing calls by their results: values read back from global draw state, vertex positions
// recorded when the batch is flushed, and a PNG decoded again by libpng. The draw settings, the
// page handle table, the rectangle mode flag and the save area are shared by the whole test
// program, so the tests that change them put them back at their end. An early return from an
// ASSERT skips that last step.
TEST(DrawColour, SettersKeepAlphaInTheTopByte) {
    GR_SetDrawAlpha(1.0f);
    // The top byte 0x12 of the argument is dropped; the FF in the result comes from the alpha of
    // 1.0.
    GR_SetDrawColour(0x12345678u);
    EXPECT_EQ(GR_GetDrawColour(), 0xFF345678u);
    // 0.5 * 255 = 127.5 is cut to 127 (0x7F), not rounded up, and the three colour bytes stay as
    // they were.
    GR_SetDrawAlpha(0.5f);
    EXPECT_EQ(GR_GetDrawColour(), 0x7F345678u);
    EXPECT_EQ(GR_GetDrawAlphaByte(), 127u);
    // Alpha above 1 is clamped before it is scaled, so 7.0 gives 255 and does not wrap.
    GR_SetDrawAlpha(7.0f);
    EXPECT_EQ(GR_GetDrawAlphaByte(), 255u);
    GR_SetDrawColourRGB(1, 2, 3);   // first argument lands in the blue byte
    EXPECT_EQ(GR_GetDrawColour(), 0xFF010203u);
    EXPECT_EQ(GR_GetDrawRed(), 3);
    EXPECT_EQ(GR_GetDrawBlue(), 1);
    // Here the first argument lands in the low byte, the reverse of GR_SetDrawColourRGB, and each
    // value keeps its low eight bits: 258 becomes 2.
    EXPECT_EQ(MakeColour(255, 0, 258), 0x0200FFu);
    GR_SetDrawColour(0);
    g_DrawSettings = DrawSettings{};
}

TEST(CirclePrecision, IsAMultipleOfFourBetweenFourAndSixtyFour) {
    // The value is rounded down to a multiple of four and held within 4 to 64: 30 gives 28, 5
    // gives 4, 2 would round to 0 and is raised to 4.
    const std::pair<int32_t, int32_t> cases[] = {{30, 28}, {2, 4}, {100, 64}, {24, 24}, {5, 4}};
    for (auto [in, out] : cases) {
        GR_SetCirclePrecision(in);
        EXPECT_EQ(GR_GetCirclePrecision(), out) << in;
    }
    GR_InitCircleTable();
}

TEST(PageHandles, OnlyRegisteredEntriesAreFound) {
    GR_PageHandle_Clear();
    ZoTPageEntry entry{};
    const int32_t h = GR_PageHandle_For(&entry);
    EXPECT_GE(h, kFirstPageHandle);
    // A second request for a registered entry returns its first handle instead of adding another.
    EXPECT_EQ(GR_PageHandle_For(&entry), h);
    EXPECT_EQ(GR_PageHandle_Find(h), &entry);
    EXPECT_EQ(GR_PageHandle_Find(h + 1), nullptr);
    // The largest int32 must be refused by the range check, not used as an index.
    EXPECT_EQ(GR_PageHandle_Find(0x7FFFFFFF), nullptr);
    // The entry is a local variable and the table hands out its address, so it has to leave the
    // table before the test returns.
    GR_PageHandle_Release(&entry);
    EXPECT_EQ(GR_PageHandle_Find(h), nullptr);
    GR_PageHandle_Clear();
}

class PrimitiveBuilder : public ScriptErrorTest {};

TEST_F(PrimitiveBuilder, ANumberThatNamesNoTextureIsRefused) {
    const int32_t room = New_Room;
    for (int32_t bad : {5000, 16385, 123456789, -7}) {
        EXPECT_FALSE(GR_PrimitiveBegin(4, bad)) << bad;
        EXPECT_NE(TakeError().find("Illegal texture supplied."), std::string::npos) << bad;
    }
    // Put back so that a change the refused calls made to the pending room does not reach later
    // code.
    New_Room = room;
    // Of the negative numbers tried, -1 means no texture and is accepted, while -7 above is an
    // error.
    EXPECT_TRUE(GR_PrimitiveBegin(4, -1));
    EXPECT_EQ(TakeError(), "");
}

// Filled rectangles of four colours (menu panels, buttons) go into the
// batch's triangle list as the fan's two triangles, corners in the fan's
// order, so a run of them is one draw; the fan draws each alone.
TEST_F(BatchTest, FilledColourRectanglesShareOneDraw) {
    std::vector<float> fanCorners;   // each fan's corners in its order, to build the list expected
    // The fan pass must come first: it fills fanCorners, which the list pass compares against.
    for (bool lists : {false, true}) {
        g_FilledRectanglesAsLists = lists;
        g_GLRecorder.Clear();
        GR_DrawRectangleColour(1, 2, 3, 4, false, 10, 20, 30, 40);
        GR_DrawRectangleColour(1, 2, 3, 4, false, 50, 20, 70, 40);
        FlushVerts();
        const std::vector<DrawRecord>& d = g_GLRecorder.draws;
        if (!lists) {
            ASSERT_EQ(d.size(), 2u);
            for (const DrawRecord& fan : d) {
                ASSERT_EQ(fan.mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
                ASSERT_EQ(fan.positions.size(), 5u);
                const std::vector<float>& f = fan.positions;
                // Fan triangles share the first vertex, so corners 0 to 3 unroll to 0,1,2 and
                // 0,2,3; the fifth vertex adds nothing to the expected list.
                fanCorners.insert(fanCorners.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
            }
            continue;
        }
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].mode, static_cast<GLenum>(GL_TRIANGLES));
        EXPECT_EQ(d[0].positions, fanCorners);
    }
    g_FilledRectanglesAsLists = true;
}

TEST(PngWriter, EncodesRowsTopFirst) {
    // The last pixel is white with alpha 0: its colour must survive, so premultiplied or cleared
    // pixels would fail the comparison.
    const uint8_t px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 255, 255, 255, 0};
    std::vector<uint8_t> file;
    ASSERT_TRUE(GR_EncodePNG(px, 2, 2, &file));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    // Chosen between the two read calls, because PNG_IMAGE_SIZE and the decoded layout both follow
    // from the format; here it gives 2 * 2 * 4 = 16 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
    EXPECT_EQ(0, std::memcmp(back.data(), px, sizeof px));
    EXPECT_FALSE(GR_EncodePNG(px, 0, 2, &file));

    // A write that fails leaves the file that was there whole.
    const auto dir = std::filesystem::temp_directory_path() / ("zivuzo_png_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    File_SetSaveArea(dir.c_str());
    ASSERT_TRUE(write_png_file("a.png", px, 2, 2));
    // The size is only meaningful once the queued write has finished.
    FileWriter_WaitAll();
    const auto size = std::filesystem::file_size(dir / "a.png");
    EXPECT_FALSE(write_png_file("a.png", px, 0, 2));
    EXPECT_FALSE(write_png_file("a.png", nullptr, 2, 2));
    EXPECT_EQ(std::filesystem::file_size(dir / "a.png"), size);
    File_SetSaveArea(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
