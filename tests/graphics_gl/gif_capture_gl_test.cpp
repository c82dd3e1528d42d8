// GIF capture on Mesa: surfaces drawn, captured as frames, saved, and the
// file decoded back with giflib: screen size, palette, frames, delays, loop.
#include <gif_lib.h>

#include <filesystem>
#include <string>

#include "base/file_names.h"
#include "base/file_writer.h"
#include "graphics/gif_capture.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/surfaces.h"
#include "graphics_gl/back_end_fixture.h"
#include "script/script_test_support.h"

namespace {

class GifCaptureGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        Textures_ResetTargetStack();
        ASSERT_TRUE(Textures_PushTargetLevel());
        // With blending off the painted colours reach the surface exactly, so their palette
        // indices can be predicted.
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
        m_dir = std::filesystem::temp_directory_path() / ("zivuzo_gif_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        File_SetSaveArea(m_dir.c_str());
    }
    void TearDown() override {
        // Tests may leave captures open, as the slot test below does.
        Gif_FreeAll();
        while (GR_Surface_ResetTarget()) {
        }
        GR_Surface_FreeAll();
        File_SetSaveArea(nullptr);
        std::filesystem::remove_all(m_dir);
    }
    using Op = void (*)(RValue*, CInstance*, CInstance*, int32_t, RValue*);
    // Calls a script function as a script would, with an argument count and array, and returns the
    // number in its result. An empty list passes a count of 0.
    static double Call(Op op, std::vector<Val> args) {
        std::vector<RValue> raw;
        for (Val& v : args) raw.push_back(v.raw());
        Val result;
        op(&result.raw(), nullptr, nullptr, static_cast<int32_t>(raw.size()), raw.data());
        return result.raw().val;
    }
    // Fills the surface: the left half one colour, the right half another.
    static void Paint(int32_t surface, uint32_t left, uint32_t right) {
        ASSERT_TRUE(GR_Surface_SetTarget(0, surface));
        GR_Clear(0xFF000000u | left, 0, 1, 1.0f);
        GR_SetDrawColour(right);
        GR_SetDrawAlpha(1.0f);
        // Both corners are included: columns 4 to 7 and rows 0 to 3, the right half of the 8 x 4
        // surface.
        GR_DrawRectangle(false, 4, 0, 7, 3);
        // The rectangle is still in the batch and must be drawn while the surface is the target.
        FlushVerts();
        ASSERT_TRUE(GR_Surface_ResetTarget());
    }
    std::filesystem::path m_dir;
};

TEST_F(GifCaptureGL, CapturedFramesDecodeBackInThePalette) {
    const int32_t surface = GR_Surface_Create(8, 4, -1);
    ASSERT_GE(surface, 0);
    const double slot = Call(Gif_Open, {Val(8.0), Val(4.0)});
    ASSERT_EQ(slot, 0.0);
    Paint(surface, 0x0000FF, 0xFF0000);   // red | blue (colours are 0xBBGGRR)
    // The last argument is the frame's delay, which comes back unchanged as DelayTime below; GIF
    // counts it in hundredths of a second.
    EXPECT_EQ(Call(Gif_AddSurface, {Val(slot), Val(double(surface)), Val(5.0)}), 0.0);
    Paint(surface, 0x00FF00, 0xFFFFFF);   // green | white
    EXPECT_EQ(Call(Gif_AddSurface, {Val(slot), Val(double(surface)), Val(12.0)}), 0.0);
    EXPECT_EQ(Call(Gif_AddSurface, {Val(slot), Val(double(surface + 50)), Val(1.0)}), -1.0);   // no surface
    EXPECT_EQ(Call(Gif_Save, {Val(slot), Val("caps/anim.gif")}), 0.0);
    // The slot is free again.
    EXPECT_EQ(Call(Gif_AddSurface, {Val(slot), Val(double(surface)), Val(1.0)}), -1.0);
    // Saving closed the capture, so a second save finds nothing in the slot.
    EXPECT_EQ(Call(Gif_Save, {Val(slot), Val("again.gif")}), -1.0);

    int error = 0;
    GifFileType* gif = DGifOpenFileName((m_dir / "caps/anim.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    EXPECT_EQ(gif->SWidth, 8);
    EXPECT_EQ(gif->SHeight, 4);
    ASSERT_NE(gif->SColorMap, nullptr);
    ASSERT_EQ(gif->SColorMap->ColorCount, 256);
    for (int i : {0, 10, 224, 255}) {
        uint8_t r = 0, g = 0, b = 0;
        Gif_PaletteEntry(static_cast<uint8_t>(i), &r, &g, &b);
        EXPECT_EQ(gif->SColorMap->Colors[i].Red, r) << i;
        EXPECT_EQ(gif->SColorMap->Colors[i].Green, g) << i;
        EXPECT_EQ(gif->SColorMap->Colors[i].Blue, b) << i;
    }
    // Two frames, not three: the refused surface added none.
    ASSERT_EQ(gif->ImageCount, 2);
    struct Frame {
        int delay;
        int left, right;   // palette indices of the two halves
    };
    // The indices are looked up from the painted colours, so the test does not depend on how the
    // palette is laid out. Paint's 0x0000FF is red, hence (255, 0, 0) here.
    const Frame frames[2] = {{5, Gif_PaletteIndex(255, 0, 0), Gif_PaletteIndex(0, 0, 255)},
                             {12, Gif_PaletteIndex(0, 255, 0), Gif_PaletteIndex(255, 255, 255)}};
    for (int f = 0; f < 2; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        EXPECT_EQ(image.ImageDesc.Width, 8);
        EXPECT_EQ(image.ImageDesc.Height, 4);
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, f, &gcb), GIF_OK);
        EXPECT_EQ(gcb.DelayTime, frames[f].delay);
        // No index is marked transparent, so no pixel lets the frame before show through.
        EXPECT_EQ(gcb.TransparentColor, NO_TRANSPARENT_COLOR);
        bool loops = false;
        // The loop request is an application block with an 11-byte name, and giflib keeps its data
        // as the next block in the list, hence the look at e + 1. That data is 3 bytes: a 1, then
        // the repeat count with its low byte first, where 0 means forever. Both frames must carry
        // it.
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& x = image.ExtensionBlocks[e];
            if (x.Function == APPLICATION_EXT_FUNC_CODE && x.ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(x.Bytes), 11) == "NETSCAPE2.0")
                loops = e + 1 < image.ExtensionBlockCount && image.ExtensionBlocks[e + 1].ByteCount == 3 &&
                        image.ExtensionBlocks[e + 1].Bytes[0] == 1 && image.ExtensionBlocks[e + 1].Bytes[1] == 0;
        }
        EXPECT_TRUE(loops) << f;
        for (int y = 0; y < 4; ++y) {
            // The raster is row by row, 8 indices each, and columns 1 and 6 lie inside the two
            // halves; row 2 is read at 17 and 22.
            EXPECT_EQ(image.RasterBits[y * 8 + 1], frames[f].left) << f << " row " << y;
            EXPECT_EQ(image.RasterBits[y * 8 + 6], frames[f].right) << f << " row " << y;
        }
    }
    DGifCloseFile(gif, &error);
}

TEST_F(GifCaptureGL, SlotsAreReusedAndBadRequestsRefused) {
    EXPECT_EQ(Call(Gif_Open, {Val(4.0), Val(4.0)}), 0.0);
    EXPECT_EQ(Call(Gif_Open, {Val(4.0), Val(4.0)}), 1.0);
    EXPECT_EQ(Call(Gif_Open, {Val(4.0), Val(4.0)}), 2.0);   // the table doubles to 4
    // A capture without frames can still be saved, and its file is written.
    EXPECT_EQ(Call(Gif_Save, {Val(1.0), Val("one.gif")}), 0.0);
    FileWriter_WaitAll();
    EXPECT_TRUE(std::filesystem::exists(m_dir / "one.gif"));
    // Slots 0 and 2 are still open, so the one freed by the save is taken before the unused slot
    // 3.
    EXPECT_EQ(Call(Gif_Open, {Val(4.0), Val(4.0)}), 1.0);   // the lowest free slot
    // Zero and negative widths are refused, and so is 100000, which would not fit the 16 bits GIF
    // has for a width.
    for (double bad : {0.0, -5.0, 100000.0}) EXPECT_EQ(Call(Gif_Open, {Val(bad), Val(4.0)}), -1.0) << bad;
    EXPECT_EQ(Call(Gif_Open, {}), -1.0);
    // Slot 9 is past the table's 4 entries, and the -1 below lies before its start; both must be
    // refused before the table is indexed.
    EXPECT_EQ(Call(Gif_AddSurface, {Val(9.0), Val(0.0), Val(1.0)}), -1.0);
    EXPECT_EQ(Call(Gif_Save, {Val(-1.0), Val("x.gif")}), -1.0);
}

}  // namespace
