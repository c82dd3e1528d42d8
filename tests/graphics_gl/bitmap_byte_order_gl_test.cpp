// Pure red through the roads of a bitmap that touch GL: grabbed from the
// screen and from a surface, made into a texture and drawn, saved as PNG.
// Every road must keep red red.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "assets/bitmap.h"
#include "assets/bitmap_transfer.h"
#include "assets/image_decode.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "graphics/pixel_transfer.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/texture_draw.h"
#include "graphics_gl/back_end_fixture.h"

namespace {

// The same opaque red in three byte orders: draw colours are 0xBBGGRR, bitmap words 0xAARRGGBB,
// and screen reads 0xAABBGGRR. A road that missed a swap would put 0xFF0000FF into a bitmap, which
// is blue there.
constexpr uint32_t kRedColour = 0x0000FF;
constexpr uint32_t kRedPixel = 0xFFFF0000u;     // bitmap word
constexpr uint32_t kRedOnScreen = 0xFF0000FFu;  // GR_GetPixel: red in the low byte

class BitmapGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        Textures_ResetTargetStack();
        ASSERT_TRUE(Textures_PushTargetLevel());
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
        GR_SetViewport(0, 0, kSize, kSize);
        GR_SetViewArea(0, 0, kSize, kSize, 0);
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        g_DrawSettings = DrawSettings{};
        GR_SetDrawAlpha(1.0f);
    }
    void TearDown() override {
        // A test that stopped between setting and resetting a target leaves it set, so the targets
        // are unwound before their surfaces are freed.
        while (GR_Surface_ResetTarget()) {
        }
        GR_Surface_FreeAll();
    }
};

TEST_F(BitmapGL, ScreenGrabOfRedIsRed) {
    GR_Clear(0xFF000000u | kRedColour, 0, 1, 1.0f);
    // Column 3 would lie at x = -1 and column 0 at x = -4, yet both read red below: unlike the
    // surface grab, this one leaves no blank columns at the left, and the width stays 8.
    auto grab = GR_Screen_GrabBitmap(-4, 2, 8, 8);   // cut at the left edge
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->GetWidth(), 8);
    CBitmap32 b(grab.get(), false, false, true);
    EXPECT_EQ(b.Pixel(3, 3), kRedPixel);
    CBitmap32 opaque(grab.get(), false, false, false);
    EXPECT_EQ(opaque.Pixel(0, 0), kRedPixel);
    // x = 64 is the first column past the window, so there is nothing to grab and the result is
    // null.
    EXPECT_EQ(GR_Screen_GrabBitmap(kSize, 0, 4, 4), nullptr);
}

TEST_F(BitmapGL, SurfaceGrabOfRedIsRedAndPadsOutside) {
    const int32_t id = GR_Surface_Create(8, 8, -1);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(GR_Surface_SetTarget(0, id));
    GR_Clear(0xFF000000u | kRedColour, 0, 1, 1.0f);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    // The grab starts two pixels up and left of the surface, so its pixel (3, 3) is the surface's
    // (1, 1) and its pixel (0, 0) is outside, where the word is 0: transparent, not opaque black.
    auto grab = GR_Surface_GrabPixels(id, -2, -2, 4, 4);
    ASSERT_NE(grab, nullptr);
    CBitmap32 b(grab.get(), false, false, true);
    EXPECT_EQ(b.Pixel(3, 3), kRedPixel);
    EXPECT_EQ(b.Pixel(0, 0), 0u);
    EXPECT_EQ(GR_Surface_GrabPixels(id + 100, 0, 0, 4, 4), nullptr);
}

TEST_F(BitmapGL, TexturesOfRedBitmapsDrawRed) {
    CBitmap32 colour(4, 4, kRedColour);
    // Both ends of the gradient are the same red, so it must come out like the flat bitmap.
    CBitmap32 gradient(4, 4, kRedColour, kRedColour, 1);
    const int32_t a = GR_Texture_CreateFromBitmap(&colour);
    const int32_t b = GR_Texture_CreateFromBitmap(&gradient);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(GR_Texture_CreateFromBitmap(nullptr), -1);
    GR_Texture_DrawSimple(a, 10, 10);
    GR_Texture_DrawSimple(b, 20, 10);
    // The quads wait in the vertex batch until this. They cover x 10 to 13 and 20 to 23, so x = 30
    // still shows the clear colour.
    FlushVerts();
    EXPECT_EQ(GR_GetPixel(11, 11), kRedOnScreen);
    EXPECT_EQ(GR_GetPixel(21, 11), kRedOnScreen);
    EXPECT_EQ(GR_GetPixel(30, 11), 0xFF000000u);
    GR_Texture_Free(a);
    GR_Texture_Free(b);
}

TEST_F(BitmapGL, SavedRedBitmapDecodesAsRed) {
    const auto dir = std::filesystem::temp_directory_path() / ("zivuzo_bitmap_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    File_SetSaveArea(dir.c_str());
    CBitmap32 b(3, 2, kRedColour);
    ASSERT_TRUE(Bitmap_WritePNG(b, "red.png"));
    // The file is read back directly below, so the writer must have finished with it.
    FileWriter_WaitAll();
    std::ifstream in(dir / "red.png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedImage image;
    ASSERT_TRUE(Image_Decode(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.width, 3);
    // Decoded pixels are bytes in the order R, G, B, A; swapped channels would give 0, 0, 255,
    // 255.
    EXPECT_EQ(image.pixels[0], 255);
    EXPECT_EQ(image.pixels[1], 0);
    EXPECT_EQ(image.pixels[2], 0);
    EXPECT_EQ(image.pixels[3], 255);
    EXPECT_FALSE(Bitmap_WritePNG(CBitmap32(), "none.png"));
    // Unset before the directory goes, so that later tests do not save into a removed path.
    File_SetSaveArea(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
