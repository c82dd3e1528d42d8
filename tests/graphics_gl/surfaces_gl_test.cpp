// Surfaces, shapes, read-back and screen captures on Mesa: pixels are read
// back and compared.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/console.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "data/buffer_surface.h"
#include "graphics/draw_settings.h"
#include "graphics/graphics_backend.h"
#include "graphics/graphics_state.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/pixel_transfer.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/screenshots.h"
#include "graphics/surfaces.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "script/script_test_support.h"
#include "script/vm/runtime_error.h"
#include "graphics_gl/back_end_fixture.h"

namespace surfaces_gl_test {

namespace {

constexpr int kSize = 64;
using Rgba = std::array<uint8_t, 4>;

// Starts each test on a black screen with white, opaque drawing and a target stack that holds one
// level. Tests draw into surfaces, return to the screen and compare pixels fetched through Grab
// and At, or through the built-ins and hooks that scripts and buffers use.
class SurfacesGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        // Emptied before the push, so each test begins at level 1 whatever the one before left
        // behind. The nesting test checks that it ends there too.
        Textures_ResetTargetStack();
        ASSERT_TRUE(Textures_PushTargetLevel());   // the frame's own level, as the shell makes it
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
        GR_SetViewport(0, 0, kSize, kSize);
        GR_SetViewArea(0, 0, kSize, kSize, 0);
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        g_DrawSettings = DrawSettings{};
        GR_SetDrawAlpha(1.0f);
        GR_SetDrawColour(0xFFFFFF);
    }

    void TearDown() override {
        // A test that stopped at a failed assertion may still have surfaces set as targets. They
        // are unwound before the surfaces are freed.
        while (GR_Surface_ResetTarget()) {
        }
        GR_Surface_FreeAll();
        GR_SetDrawColour(0);
    }

    // A surface's pixels, top row first.
    static std::vector<uint8_t> Grab(int32_t id, int x, int y, int w, int h) {
        // The returned buffer is owned by the caller, so it is copied into a vector and released
        // with std::free. Nothing leaks when a later assertion leaves the test early.
        uint8_t* p = GR_Surface_GrabRGBA(id, x, y, w, h);
        EXPECT_NE(p, nullptr);
        std::vector<uint8_t> out(p, p + static_cast<size_t>(w) * h * 4);
        std::free(p);
        return out;
    }
    // w is the width of the grabbed block, not of the surface. There is no range check, so x must
    // stay below w and y below the block's height.
    static Rgba At(const std::vector<uint8_t>& px, int w, int x, int y) {
        Rgba p;
        std::memcpy(p.data(), px.data() + (static_cast<size_t>(y) * w + x) * 4, 4);
        return p;
    }
};

const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};
// Transparent black, the filler for parts of a grab that lie outside the surface; it differs from
// kBlack only in alpha.
const Rgba kNone{0, 0, 0, 0};

// Both corners are part of the shape, so 10..20 is 11 pixels each way, and the order of the
// corners does not matter. The loop runs over 8..23 to include a margin on all four sides.
TEST_F(SurfacesGL, FilledRectangleCoversItsCornersInclusive) {
    const int32_t s = GR_Surface_Create(32, 32, -1);
    ASSERT_GE(s, 0);
    ASSERT_TRUE(GR_Surface_SetTarget(0, s));
    GR_DrawClear(0xFF000000u);
    GR_DrawRectangle(false, 20, 20, 10, 10);   // corners in reverse order
    FlushVerts();
    const auto px = Grab(s, 0, 0, 32, 32);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) {
            const bool inside = x >= 10 && x <= 20 && y >= 10 && y <= 20;
            ASSERT_EQ(At(px, 32, x, y), inside ? kWhite : kBlack) << x << "," << y;
        }
    EXPECT_TRUE(GR_Surface_ResetTarget());
}

// The surface is 30 x 20 inside a 32 x 32 texture. Cleared as the application surface, it turns 31
// columns and 21 rows green, so just one line of padding on each side takes the colour.
TEST_F(SurfacesGL, ClearOfAPaddedApplicationSurfaceTakesOneMoreColumnAndRow) {
    const bool npot = g_TextureCaps.nonPowerOfTwo;
    g_TextureCaps.nonPowerOfTwo = false;   // the 30 x 20 surface gets a 32 x 32 texture
    const int32_t s = GR_Surface_Create(30, 20, -1);
    // Restored before the first assertion, so a failure cannot leave the capability switched off
    // for other tests.
    g_TextureCaps.nonPowerOfTwo = npot;
    ASSERT_GE(s, 0);
    const int32_t tex = GR_Surface_GetTexture(s);
    ASSERT_EQ(GR_Texture_Get(tex)->width, 32u);
    ASSERT_TRUE(GR_Surface_SetTarget(0, s));
    // The viewport is widened for a moment so that the padding becomes red too; otherwise the
    // extent of the green clear could not be seen there.
    GR_SetViewport(0, 0, 32, 32);
    GR_Clear(0xFF0000FFu, 0, 1, 1.0f);   // red everywhere
    GR_SetViewport(0, 0, 30, 20);
    // The extra column and row depend on this id, so it names the surface just for the one clear.
    const int32_t savedApp = g_ApplicationSurface;
    g_ApplicationSurface = s;
    GR_DrawClear(0xFF00FF00u);
    g_ApplicationSurface = savedApp;
    const int32_t* vp = g_GraphicsBackEnd.viewport;
    // The clear must leave the viewport as it found it, although it painted beyond it.
    EXPECT_EQ((std::array<int32_t, 4>{vp[0], vp[1], vp[2], vp[3]}), (std::array<int32_t, 4>{0, 0, 30, 20}));
    // Read from the texture rather than the surface, because the padding lies outside the
    // surface's 30 x 20.
    uint8_t* p = Graphics_ReadSurfacePixels(tex, 0, 0, 32, 32);
    ASSERT_NE(p, nullptr);
    const std::vector<uint8_t> px(p, p + 32 * 32 * 4);
    std::free(p);
    const Rgba green{0, 255, 0, 255}, red{255, 0, 0, 255};
    int greenRows = 0, greenColumns = 0;
    // Rows are counted down column 0 and columns along row 15, which lies well inside the green
    // area.
    for (int y = 0; y < 32; ++y) greenRows += At(px, 32, 0, y) == green;
    for (int x = 0; x < 32; ++x) greenColumns += At(px, 32, x, 15) == green;
    EXPECT_EQ(greenRows, 21);
    EXPECT_EQ(greenColumns, 31);
    // Green ends at column 30, so 31 is still red.
    EXPECT_EQ(At(px, 32, 31, 15), red);
    EXPECT_TRUE(GR_Surface_ResetTarget());
}

// Each successful set adds a stack entry, even for the surface already in use, and each needs its
// own reset. The targets go b, b, a and then -1 for the screen, and one reset too many answers
// false.
TEST_F(SurfacesGL, NestedTargetsEachNeedTheirReset) {
    const int32_t a = GR_Surface_Create(16, 16, -1), b = GR_Surface_Create(8, 8, -1);
    ASSERT_TRUE(GR_Surface_SetTarget(0, a));
    GR_DrawClear(0xFF0000FFu);   // red
    ASSERT_TRUE(GR_Surface_SetTarget(0, b));
    GR_DrawClear(0xFF00FF00u);   // green
    ASSERT_TRUE(GR_Surface_SetTarget(0, b));   // same surface again: a frame, no switch
    EXPECT_EQ(GR_Surface_StackDepth(), 3);
    EXPECT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(GR_Surface_GetTarget(0), b);
    EXPECT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(GR_Surface_GetTarget(0), a);
    // Covers 0..1 in a, so (1, 1) turns white while (5, 5) keeps the red of the clear. b must stay
    // green.
    GR_DrawRectangle(false, 0, 0, 1, 1);       // lands in a, not b
    FlushVerts();
    EXPECT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(GR_Surface_GetTarget(0), -1);
    EXPECT_FALSE(GR_Surface_ResetTarget());     // nothing left to reset
    EXPECT_EQ(At(Grab(a, 0, 0, 16, 16), 16, 1, 1), kWhite);
    EXPECT_EQ(At(Grab(a, 0, 0, 16, 16), 16, 5, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(Grab(b, 0, 0, 8, 8), 8, 1, 1), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Textures_GetTargetLevel(), 1);
}

// Asking for the size a surface already has must not touch its texture. Any other size gives a new
// texture, seen both in the console log and in the loss of the red pixels. Application surfaces
// follow the same rule.
TEST_F(SurfacesGL, ResizeToTheSameSizeKeepsTheTextureAndItsPixels) {
    struct Case {
        bool application;
        int32_t w, h;
        bool kept;   // the texture and its red pixels stay
        const char* log;
    };
    const Case cases[] = {
        {false, 32, 16, true, ""},
        {true, 32, 16, true, ""},
        {false, 40, 16, false, "Texture #1 40,16\n"},
        {true, 32, 24, false, "Texture #1 32,24\n"},
    };
    const int32_t savedApp = g_ApplicationSurface;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.application << " " << c.w << "x" << c.h);
        // Raised just around the creation, and lowered before the assertion that could leave the
        // test.
        g_CreatingApplicationSurface = c.application;
        const int32_t s = GR_Surface_Create(32, 16, -1);
        g_CreatingApplicationSurface = false;
        ASSERT_GE(s, 0);
        if (c.application) g_ApplicationSurface = s;
        ASSERT_TRUE(GR_Surface_SetTarget(0, s));
        GR_DrawClear(0xFF0000FFu);   // red
        ASSERT_TRUE(GR_Surface_ResetTarget());
        ASSERT_EQ(At(Grab(s, 0, 0, 32, 16), 32, 3, 3), (Rgba{255, 0, 0, 255}));
        // Swapped in after the surface was made, so the log holds only what the resize causes. The
        // object is local to the loop body, so the global pointer is put back before it is
        // destroyed.
        TErrStreamConsole console;   // collects what is written
        tagIConsole* savedConsole = g_pDebugConsole;
        g_pDebugConsole = &console;
        const bool resized = GR_Surface_Resize(s, c.w, c.h);
        ASSERT_TRUE(GR_Surface_SetTarget(0, s));   // uses the texture, as the next frame would
        ASSERT_TRUE(GR_Surface_ResetTarget());
        g_pDebugConsole = savedConsole;
        EXPECT_TRUE(resized);
        EXPECT_EQ(GR_Surface_GetWidth(s), c.w);
        EXPECT_EQ(GR_Surface_GetHeight(s), c.h);
        EXPECT_STREQ(console.Text(), c.log);   // a new texture is logged as it is made
        // The equality is compared with the expectation, so red surviving a real change of size
        // fails as well.
        EXPECT_EQ(At(Grab(s, 0, 0, c.w, c.h), c.w, 3, 3) == (Rgba{255, 0, 0, 255}), c.kept);
        // The application surface id goes back before the surface it may name is freed.
        g_ApplicationSurface = savedApp;
        GR_Surface_Free(s, true);
    }
}

// The hook lambdas below capture nothing, so their counter and switch live at namespace scope.
int g_guiViews = 0;
bool g_guiPhase = false;

// The GUI view is set again only when the last surface comes off and the GUI phase is on. With a
// and b stacked, the first reset returns to a and must not call the hook; the second returns to
// the screen and calls it once, or not at all outside the phase.
TEST_F(SurfacesGL, TheLastResetDuringTheGuiEventsSetsTheGuiViewAgain) {
    const SurfaceGuiHooks saved = g_SurfaceGuiHooks;
    g_SurfaceGuiHooks.guiPhase = [] { return g_guiPhase; };
    g_SurfaceGuiHooks.setGuiView = [] { ++g_guiViews; };
    const int32_t a = GR_Surface_Create(8, 8, -1), b = GR_Surface_Create(8, 8, -1);
    for (const bool phase : {false, true}) {
        g_guiPhase = phase;
        g_guiViews = 0;
        ASSERT_TRUE(GR_Surface_SetTarget(0, a));
        ASSERT_TRUE(GR_Surface_SetTarget(0, b));
        EXPECT_TRUE(GR_Surface_ResetTarget());
        EXPECT_EQ(g_guiViews, 0);   // still on a surface
        EXPECT_TRUE(GR_Surface_ResetTarget());
        EXPECT_EQ(g_guiViews, phase ? 1 : 0);
    }
    g_SurfaceGuiHooks = saved;
    g_guiPhase = false;
}

TEST_F(SurfacesGL, AFailedSwitchLeavesNoFrameBehind) {
    const int32_t s = GR_Surface_Create(8, 8, -1);
    const bool headless = g_Error.headless;
    g_Error.headless = true;
    // Fills the target stack until it refuses another entry, so the switch that follows has no
    // room.
    while (PushRenderTarget()) {
    }
    // The set must fail as a whole: the surface stack stays at depth 0, and no reset is owed for
    // it.
    EXPECT_FALSE(GR_Surface_SetTarget(0, s));
    EXPECT_EQ(GR_Surface_StackDepth(), 0);
    g_Error.ending = false;
    g_Error.headless = headless;
    // Throws away the entries that filled the stack and restores the single level SetUp had made.
    Textures_ResetTargetStack();
    Textures_PushTargetLevel();
}

TEST_F(SurfacesGL, GrabOutsideTheSurfacePadsWithTransparentBlack) {
    const int32_t s = GR_Surface_Create(100, 100, -1);
    ASSERT_TRUE(GR_Surface_SetTarget(0, s));
    GR_DrawClear(0xFFFFFFFFu);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    // Starts two pixels up and left of the surface, so only the lower right 2 x 2 of the 4 x 4
    // block overlaps it.
    const auto px = Grab(s, -2, -2, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(px, 4, x, y), x >= 2 && y >= 2 ? kWhite : kNone) << x << "," << y;
}

TEST_F(SurfacesGL, WhitePixelReadsAsAllOnesAndRedInTheLowByte) {
    const int32_t s = GR_Surface_Create(4, 4, -1);
    ASSERT_TRUE(GR_Surface_SetTarget(0, s));
    GR_DrawClear(0xFFFFFFFFu);
    GR_SetDrawColour(0x0000FF);
    GR_DrawRectangle(false, 0, 0, 0, 0);
    // No explicit flush comes first: the reset is relied on to draw the queued pixel into s and
    // not onto the screen.
    ASSERT_TRUE(GR_Surface_ResetTarget());
    const auto px = Grab(s, 0, 0, 4, 4);
    uint32_t white = 0, red = 0;
    // Pixel 5 of a surface 4 wide is (1, 1), which the one-pixel rectangle at (0, 0) leaves white.
    // Red's bytes 255, 0, 0, 255 read as a little-endian number give 0xFF0000FF.
    std::memcpy(&white, px.data() + 4 * 5, 4);
    std::memcpy(&red, px.data(), 4);
    EXPECT_EQ(white, 0xFFFFFFFFu);
    EXPECT_EQ(red, 0xFF0000FFu);
}

TEST_F(SurfacesGL, BufferHooksCopySurfacePixelsBothWays) {
    GR_Surface_InstallBufferHooks();
    const int32_t s = GR_Surface_Create(2, 2, -1);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(g_BufferSurfaceHooks.getSize(s, &w, &h));
    EXPECT_EQ(w, 2);
    // The last pixel has four different bytes and a low alpha, so swapped channels or a colour
    // multiplied by alpha would show in the comparison.
    const uint8_t in[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 4};
    g_BufferSurfaceHooks.writePixels(s, in);
    uint8_t out[16] = {};
    ASSERT_TRUE(g_BufferSurfaceHooks.readPixels(s, out));
    EXPECT_EQ(0, std::memcmp(in, out, 16));
    // An id that names no surface is answered with false.
    EXPECT_FALSE(g_BufferSurfaceHooks.getSize(s + 100, &w, &h));
}

TEST_F(SurfacesGL, SurfaceBuiltinsReadWhiteAsAllOnes) {
    static bool registered = false;
    if (!registered) {
        InitDrawFunctions();
        InitSurfaceFunctions();
        registered = true;
    }
    const double s = (&CallBuiltin("surface_create", {8.0, 8.0}))->val;
    ASSERT_GE(s, 0);
    EXPECT_EQ((&CallBuiltin("surface_set_target", {s}))->val, 1.0);
    CallBuiltin("draw_clear_alpha", {double(0xFFFFFF), 1.0});
    CallBuiltin("draw_set_color", {double(0x0000FF)});
    CallBuiltin("draw_point", {2.0, 3.0});
    EXPECT_EQ((&CallBuiltin("surface_reset_target", {}))->val, 1.0);
    // The extended read includes alpha: 4294967295 is 0xFFFFFFFF. The plain one drops it: 16777215
    // is 0xFFFFFF. The red point reads as 4278190335, which is 0xFF0000FF.
    EXPECT_EQ((&CallBuiltin("surface_getpixel_ext", {s, 5.0, 5.0}))->val, 4294967295.0);
    EXPECT_EQ((&CallBuiltin("surface_getpixel", {s, 5.0, 5.0}))->val, 16777215.0);
    EXPECT_EQ((&CallBuiltin("surface_getpixel_ext", {s, 2.0, 3.0}))->val, 4278190335.0);
    EXPECT_EQ((&CallBuiltin("surface_get_width", {s}))->val, 8.0);
}

// Waits for queued saves, then decodes the file to RGBA. If the file cannot be opened or decoded,
// the result is empty and the width and height keep their earlier values, so callers set them
// beforehand.
std::vector<uint8_t> DecodePng(const std::string& path, int* w, int* h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    FileWriter_WaitAll();
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Has to follow the header read, which fills in the file's own format, and precede
    // PNG_IMAGE_SIZE, which computes the buffer from the format chosen here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    return px;
}

// The saved image must match the back buffer byte for byte, alpha and row order included. The
// green bar at the top makes an upside-down image differ.
TEST_F(SurfacesGL, ScreenSaveWritesThePixelsOfTheScreen) {
    const auto dir = std::filesystem::temp_directory_path() / ("zivuzo_shots_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    File_SetSaveArea(dir.c_str());
    GR_SetDrawColour(0x00FF00);
    // Both corners count, so the bar is 4 x 2: (2, 1) is green and (2, 2) is still black.
    GR_DrawRectangle(false, 0, 0, 3, 1);   // a green bar at the top left
    FlushVerts();
    uint8_t* screen = GR_ReadBackbufferPixels(0, 0, kSize, kSize);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GR_GetPixel(2, 1), 0xFF00FF00u);
    EXPECT_EQ(GR_GetPixel(2, 2), 0xFF000000u);
    // The shots folder does not exist yet, so the save has to create it.
    ASSERT_TRUE(GR_ScreenSave("shots/screen.png"));
    int w = 0, h = 0;
    const auto png = DecodePng((dir / "shots/screen.png").string(), &w, &h);
    ASSERT_EQ(w, kSize);
    ASSERT_EQ(h, kSize);
    EXPECT_EQ(0, std::memcmp(png.data(), screen, png.size()));
    std::free(screen);

    // A part starting left of the screen is cut at the edge; one outside writes nothing.
    ASSERT_TRUE(GR_ScreenSavePart("part.png", -10, 0, 50, 4));
    DecodePng((dir / "part.png").string(), &w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_FALSE(GR_ScreenSavePart("none.png", kSize + 1, 0, 4, 4));
    // Without the wait, a file still in the queue would pass as absent.
    FileWriter_WaitAll();
    EXPECT_FALSE(std::filesystem::exists(dir / "none.png"));
    File_SetSaveArea(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Positions and sizes from scripts near the int32 limits: the reads answer
// cleanly (no read outside the surface or the back buffer), and a saved part
// is cut to the surface.
TEST_F(SurfacesGL, HostileReadsAndSavesAnswerCleanly) {
    static bool registered = false;
    if (!registered) {
        InitDrawFunctions();
        InitSurfaceFunctions();
        registered = true;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("zivuzo_hostile_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    File_SetSaveArea(dir.c_str());
    const double s = (&CallBuiltin("surface_create", {8.0, 4.0}))->val;
    ASSERT_GE(s, 0);
    ASSERT_EQ((&CallBuiltin("surface_set_target", {s}))->val, 1.0);
    // The surface is filled with red so that any read landing inside it gives a value other than
    // 0.
    CallBuiltin("draw_clear_alpha", {double(0x0000FF), 1.0});
    ASSERT_EQ((&CallBuiltin("surface_reset_target", {}))->val, 1.0);

    const double big = 2147483647.0, low = -2147483648.0;
    struct Point {
        double x, y;
    };
    // (8, 0) is the first column past the 8 wide surface. For draw_getpixel it lies on the screen,
    // where the answer is also 0 because the screen is black.
    for (Point p : {Point{big, 0}, Point{0, big}, Point{big, big}, Point{low, 0}, Point{0, low}, Point{8, 0}}) {
        EXPECT_EQ((&CallBuiltin("surface_getpixel", {s, p.x, p.y}))->val, 0.0) << p.x << "," << p.y;
        EXPECT_EQ((&CallBuiltin("surface_getpixel_ext", {s, p.x, p.y}))->val, 0.0) << p.x << "," << p.y;
        EXPECT_EQ((&CallBuiltin("draw_getpixel", {p.x, p.y}))->val, 0.0) << p.x << "," << p.y;
    }
    // The last pixel, (7, 3), is still inside, so the range check does not cut too early.
    EXPECT_EQ((&CallBuiltin("surface_getpixel", {s, 7.0, 3.0}))->val, double(0x0000FF));
    EXPECT_EQ(GR_ReadBackbufferPixels(0, 2147483647, 1, 1), nullptr);
    // 100000 x 100000 pixels of 4 bytes would be 40,000,000,000 bytes, more than 32 bits can
    // count. The answer is null and there is nothing to free.
    EXPECT_EQ(GR_Surface_GrabRGBA(static_cast<int32_t>(s), 0, 0, 100000, 100000), nullptr);

    // Parts wholly outside write nothing; a huge part is cut to the 8 x 4 surface.
    CallBuiltin("surface_save_part", {s, "far.png", big, 0.0, 1.0, 1.0});
    CallBuiltin("surface_save_part", {s, "low.png", low, low, 2.0, 2.0});
    FileWriter_WaitAll();
    EXPECT_FALSE(std::filesystem::exists(dir / "far.png"));
    FileWriter_WaitAll();
    EXPECT_FALSE(std::filesystem::exists(dir / "low.png"));
    // The start of -5 is cut to 0 and the far end to the surface, which leaves the full 8 x 4.
    CallBuiltin("surface_save_part", {s, "cut.png", -5.0, -5.0, 100000.0, 100000.0});
    int w = 0, h = 0;
    const auto png = DecodePng((dir / "cut.png").string(), &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    // Fatal on purpose: an empty result from a failed decode must not be indexed below.
    ASSERT_EQ(png.size(), 8u * 4u * 4u);
    EXPECT_EQ(png[0], 255);
    EXPECT_EQ(png[3], 255);
    // x + w of -2^31 + (2^31 - 1) ends left of the screen: nothing to save.
    CallBuiltin("screen_save_part", {"screen.png", low, low, big, big});
    FileWriter_WaitAll();
    EXPECT_FALSE(std::filesystem::exists(dir / "screen.png"));
    // From (1, 1) to the edge of the screen leaves 63 x 63, although 1 + 2147483647 does not fit
    // an int32.
    CallBuiltin("screen_save_part", {"whole.png", 1.0, 1.0, big, big});
    DecodePng((dir / "whole.png").string(), &w, &h);
    EXPECT_EQ(w, kSize - 1);
    EXPECT_EQ(h, kSize - 1);
    // The save area is dropped before its folder is removed, so nothing later is saved to a path
    // that is gone.
    File_SetSaveArea(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace

}  // namespace surfaces_gl_test
