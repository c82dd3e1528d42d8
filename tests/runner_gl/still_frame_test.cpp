// A still frame: a room of 320 x 240 in a window of the same size (offscreen
// on Mesa) whose application surface holds only the clear of its colour
// background is shown by filling the window with that colour; a frame that
// draws into the surface is copied as before; a surface cleared to what it
// holds already is not cleared again, and one drawn into is. Every window
// pixel read back is compared with the copy the fill stands for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/graphics_backend.h"
#include "graphics/pixel_transfer.h"
#include "graphics/primitives.h"
#include "graphics/surfaces.h"
#include "platform/shell.h"
#include "runner/app/main_loop.h"
#include "script/vm/compiled_game.h"
#include "shell_fixture.h"
#include "world/game_api.h"

namespace still_frame_fixture {

bool g_drawSquare = false;

LWL_REGISTRATION_SET(still_frame);

// Into the application surface, only in the frames that ask for it.
LWL_OBJECT_EVENT(obj_square, Draw, 0) {
    if (!g_drawSquare) return;
    GR_SetDrawColour(0x00FF00);
    GR_DrawRectangle(false, 40, 40, 79, 79);
}

// On the window, after the application surface.
LWL_OBJECT_EVENT(obj_square, Draw, 64) {
    GR_SetDrawColour(0xFF00FF);
    GR_DrawRectangle(false, 280, 200, 299, 219);
}

}  // namespace still_frame_fixture

namespace {

using namespace shell_fixture;
using still_frame_fixture::g_drawSquare;
constexpr int kW = 320, kH = 240;
using Pixel = Rgba;

// The background's colour: odd channel values, as the fill must keep them.
void WriteSource(const fs::path& dir) {
    WriteText(dir / "general.json", R"({"name": "still", "version": [2, 0, 0, 0],
        "window": {"width": 320, "height": 240}, "flags": {"other_bits": 18}, "room_order": [0]})");
    WriteText(dir / "options.json", R"({"layout": "new", "window_colour": "#000000"})");
    WriteText(dir / "objects.json", R"({"objects": [{"name": "obj_square", "visible": true, "events": [
        {"kind": "draw", "sub": 0, "code": "lwl_Object_obj_square_Draw_0"},
        {"kind": "draw", "sub": 64, "code": "lwl_Object_obj_square_Draw_64"}]}]})");
    WriteText(dir / "rooms.json", R"({"rooms": [{"name": "rm_still", "width": 320, "height": 240, "speed": 60,
        "instances": [{"object": "obj_square", "x": 0, "y": 0, "id": 100001}],
        "layers": [
          {"name": "Instances", "id": 1, "type": "instances", "depth": 0, "instances": [100001]},
          {"name": "Background", "id": 2, "type": "background", "depth": 300,
           "background": {"sprite": -1, "colour": "#7f3c17"}}]}]})");
}

std::vector<uint8_t> g_window;  // the last frame's window, bottom row first

bool ReadingFrame() {
    const bool running = GameFrame();
    g_window = ReadWindow(kW, kH);
    return running;
}

Pixel At(int x, int y) { return PixelOf(g_window, kW, kH, x, y); }

// One frame: the window read back, the number of fills it made and of the
// GL clears made on surfaces.
struct Frame {
    std::vector<uint8_t> window;
    int32_t fills = 0;
    int32_t surfaceClears = 0;
};

Frame RunFrame(bool square) {
    g_drawSquare = square;
    const int32_t fills = g_GraphicsBackEnd.surfaceFills, clears = g_GraphicsBackEnd.surfaceClearsMade;
    Shell_TimerTick();
    return {g_window, g_GraphicsBackEnd.surfaceFills - fills, g_GraphicsBackEnd.surfaceClearsMade - clears};
}

class StillFrame : public ShellFixture {
protected:
    void SetUp() override {
        MakeFolder("still_frame");
        WriteSource(dir / "src");
        ASSERT_TRUE(PackGame(dir / "src", "still.ios"));
        CompiledGame_SelectRegistrations("still_frame");
        // The copy of the surface is what these frames show: the window does
        // not stand in for it.
        g_AppSurfaceInWindow = false;
    }
    void TearDown() override {
        g_AppSurfaceInWindow = true;
        g_SurfaceFillByClear = true;
        g_drawSquare = false;
        ShellFixture::TearDown();
    }
};

TEST_F(StillFrame, TheFillShowsWhatTheCopyShows) {
    StartShell(ReadingFrame);
    ASSERT_EQ(g_Shell.engineState, kStateRun);
    g_MainLoop.waitEnabled = false;

    const Pixel background{0x7f, 0x3c, 0x17, 255}, square{0, 255, 0, 255}, gui{255, 0, 255, 255};
    // The copy each kind of frame stands for: fills off.
    g_SurfaceFillByClear = false;
    RunFrame(false);
    const Frame copiedStill = RunFrame(false);
    const Frame copiedSquare = RunFrame(true);
    EXPECT_EQ(copiedStill.fills, 0);
    ASSERT_EQ(copiedStill.window.size(), static_cast<size_t>(kW) * kH * 4);
    g_window = copiedStill.window;
    EXPECT_EQ(At(10, 10), background);
    EXPECT_EQ(At(60, 60), background);
    EXPECT_EQ(At(290, 210), gui);
    g_window = copiedSquare.window;
    EXPECT_EQ(At(60, 60), square);

    // Still frames fill (the second one's surface is not cleared again); a
    // frame that draws into the surface copies it; the frame after it clears
    // the surface again and fills.
    g_SurfaceFillByClear = true;
    struct Case {
        bool square;
        int32_t fills;
        const Frame* copy;
    };
    const Case cases[] = {{false, 1, &copiedStill}, {false, 1, &copiedStill}, {true, 0, &copiedSquare},
                          {false, 1, &copiedStill}, {true, 0, &copiedSquare}, {true, 0, &copiedSquare},
                          {false, 1, &copiedStill}};
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Frame frame = RunFrame(cases[k].square);
        EXPECT_EQ(frame.fills, cases[k].fills) << "frame " << k;
        // A still frame's surface clears wait and are never made; a frame
        // drawing into the surface makes its clear before the draw.
        EXPECT_EQ(frame.surfaceClears, cases[k].square ? 1 : 0) << "frame " << k;
        EXPECT_TRUE(frame.window == cases[k].copy->window) << "frame " << k << " differs from its copy";
    }

    Shell_RequestQuit();
}

// Nothing drawn after a whole clear: the surface holds the clear's colour;
// any write after it (here a draw) and it does not. A clear to what it holds
// still clears a surface attached beside it.
TEST_F(StillFrame, ASurfaceHoldsItsClearUntilWrittenTo) {
    StartShell();
    ASSERT_EQ(g_Shell.engineState, kStateRun);
    const int32_t surface = GR_Surface_Create(64, 32, -1);
    ASSERT_GE(surface, 0);
    uint32_t colour = 0;
    ASSERT_TRUE(GR_Surface_SetTarget(0, surface));
    GR_Clear(0x80112233u, 0, 7, 1.0f);
    EXPECT_TRUE(GR_Surface_HeldClearColour(surface, &colour));
    EXPECT_EQ(colour, 0x80112233u);
    GR_Clear(0x80112233u, 0, 7, 1.0f);   // the same again: nothing to clear, still held
    EXPECT_TRUE(GR_Surface_HeldClearColour(surface, &colour));
    uint8_t* pixels = GR_Surface_GrabRGBA(surface, 0, 0, 64, 32);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ((Pixel{pixels[0], pixels[1], pixels[2], pixels[3]}), (Pixel{0x33, 0x22, 0x11, 0x80}));
    free(pixels);
    GR_SetDrawColour(0x00FF00);
    GR_DrawRectangle(false, 1, 1, 4, 4);
    GR_Surface_ResetTarget();   // flushes the draw
    EXPECT_FALSE(GR_Surface_HeldClearColour(surface, &colour));

    // A clear to the held colour still reaches a surface attached at another
    // stage.
    const int32_t other = GR_Surface_Create(64, 32, -1);
    ASSERT_GE(other, 0);
    ASSERT_TRUE(GR_Surface_SetTarget(0, other));
    GR_Clear(0xFF0000FFu, 0, 7, 1.0f);
    GR_Surface_ResetTarget();
    ASSERT_TRUE(GR_Surface_SetTarget(0, surface));
    GR_Clear(0x80112233u, 0, 7, 1.0f);
    ASSERT_TRUE(GR_Surface_SetTarget(1, other));
    GR_Clear(0x80112233u, 0, 7, 1.0f);
    GR_Surface_ResetTarget();
    pixels = GR_Surface_GrabRGBA(other, 0, 0, 64, 32);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ((Pixel{pixels[0], pixels[1], pixels[2], pixels[3]}), (Pixel{0x33, 0x22, 0x11, 0x80}));
    free(pixels);
    GR_Surface_Free(other, true);
    GR_Surface_Free(surface, true);
    Shell_RequestQuit();
}

// A whole clear of a surface waits; whatever uses the surface next sees the
// cleared pixels: a read, a draw sampling it, a draw into it, a write of some
// of its pixels, a whole clear of another surface (the one waiting is made
// first). Each case starts from a surface whose pixels differ from the clear
// that waits: red with a green square.
TEST_F(StillFrame, AWaitingClearIsMadeBeforeTheSurfaceIsUsed) {
    StartShell();
    ASSERT_EQ(g_Shell.engineState, kStateRun);
    const Pixel blue{0x10, 0x20, 0xF0, 0xFF}, white{255, 255, 255, 255};
    auto pixelOf = [](int32_t surface, int32_t x, int32_t y) {
        uint8_t* p = GR_Surface_GrabRGBA(surface, x, y, 1, 1);
        Pixel out{};
        if (p != nullptr) out = {p[0], p[1], p[2], p[3]};
        free(p);
        return out;
    };
    // Red, a green square at (1, 1) .. (4, 4), then a whole clear to blue that waits.
    auto prepared = [] {
        const int32_t s = GR_Surface_Create(64, 32, -1);
        GR_Surface_SetTarget(0, s);
        GR_Clear(0xFF0000FFu, 0, 7, 1.0f);
        GR_SetDrawColour(0x00FF00);
        GR_DrawRectangle(false, 1, 1, 4, 4);
        GR_Clear(0xFFF02010u, 0, 7, 1.0f);
        GR_Surface_ResetTarget();
        return s;
    };
    enum Use { Read, Sample, DrawInto, WritePixels, ClearAnother };
    for (Use use : {Read, Sample, DrawInto, WritePixels, ClearAnother}) {
        SCOPED_TRACE(testing::Message() << "use " << use);
        const int32_t s = prepared();
        ASSERT_GE(s, 0);
        int32_t read = s, other = -1;
        switch (use) {
            case Read: break;
            case Sample:   // drawn stretched into another surface, read there
                other = GR_Surface_Create(64, 32, -1);
                GR_Surface_SetTarget(0, other);
                GR_Clear(0xFF000000u, 0, 7, 1.0f);
                GR_Surface_DrawStretched(s, 0xFFFFFF, 0, 0, 64, 32, 1.0f);
                GR_Surface_ResetTarget();
                read = other;
                break;
            case DrawInto:
                GR_Surface_SetTarget(0, s);
                GR_SetDrawColour(0xFFFFFF);
                GR_DrawRectangle(false, 20, 20, 22, 22);
                GR_Surface_ResetTarget();
                EXPECT_EQ(pixelOf(s, 21, 21), white);
                break;
            case WritePixels: {
                const uint8_t one[4] = {255, 255, 255, 255};
                Graphics_WriteSurfacePixels(one, GR_Surface_GetTexture(s), 30, 10, 1, 1);
                EXPECT_EQ(pixelOf(s, 30, 10), white);
                break;
            }
            case ClearAnother:
                other = GR_Surface_Create(64, 32, -1);
                GR_Surface_SetTarget(0, other);
                GR_Clear(0xFF000000u, 0, 7, 1.0f);
                GR_Surface_ResetTarget();
                break;
        }
        EXPECT_EQ(pixelOf(read, 2, 2), blue);
        EXPECT_EQ(pixelOf(read, 40, 20), blue);
        if (other >= 0) GR_Surface_Free(other, true);
        GR_Surface_Free(s, true);
    }
    Shell_RequestQuit();
}

}  // namespace
