// The sprite and background built-ins called through the built-in table and
// drawn for real on Mesa: sprites and backgrounds added from PNG files,
// made from colours and surfaces, duplicated, merged, deleted and saved, the
// draw_sprite and draw_background families read back, and every registered
// name called with ids that name nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "assets/builtins_assets.h"
#include "assets/runtime_sprites.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "gamepack/texture_pages.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics_gl/back_end_fixture.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace {

namespace fs = std::filesystem;
using Rgba = std::array<uint8_t, 4>;
// Bytes in memory order red, green, blue, alpha, which is the order glReadPixels fills for
// GL_RGBA, so a pixel read back compares directly. Colours passed to the built-ins are numbers
// with red in the low byte instead: 0x0000FF is kRed and 0xFF0000 is kBlue.
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

RValue N(double d) { return RValue_MakeReal(d); }
// The value starts as undefined so that RValue_SetString is not handed uninitialised memory.
// Passed on as an argument, it is released by Call.
RValue Str(const char* s) {
    RValue v = RValue_MakeUndefined();
    RValue_SetString(&v, s);
    return v;
}

// Looks the built-in up by name and runs its function pointer directly, with no script instance:
// self and other are null. Call owns the arguments and releases them after the call, so a test
// must not use or release them again. The returned value belongs to the caller, who releases it if
// it may hold a string.
RValue Call(const char* name, std::vector<RValue> args) {
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    // Preset marker: a built-in that never writes its result hands back -12345, which no test
    // expects as a real answer.
    RValue result = RValue_MakeReal(-12345);
    // EXPECT_TRUE records the failure but does not stop, so an unknown name has to leave here
    // before the null function pointer is called.
    if (id < 0) return result;
    BuiltinFunction* record = nullptr;
    TBuiltinFunction fn = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(id, &record, &fn, &argc, &flag);
    // The count passed is the number of arguments the test gave; the argc registered in the table
    // is fetched but not compared with it.
    fn(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
    for (RValue& a : args) RValue_Release(&a);
    return result;
}
// Reads the number out before releasing the value. Meant for real results: names that answer with
// a string, such as sprite_get_name, go through Call.
double Num(const char* name, std::vector<RValue> args) {
    RValue r = Call(name, std::move(args));
    const double v = r.val;
    RValue_Release(&r);
    return v;
}

// A w x h PNG: columns of the given colours, equal widths.
gamepack::RgbaImage Columns(int w, int h, std::vector<Rgba> colours) {
    // Four bytes per pixel, rows from the top with no padding; the cast to size_t comes first so
    // that the product is not computed in int.
    gamepack::RgbaImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    // The width has to be a multiple of the number of colours. 96 with three colours gives bands
    // of 32, so x = 95 picks index 2; a width of 10 would give bands of 3, and x = 9 would index a
    // fourth colour.
    const int band = w / static_cast<int>(colours.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::copy(colours[static_cast<size_t>(x / band)].begin(), colours[static_cast<size_t>(x / band)].end(),
                      image.pixels.begin() + (static_cast<size_t>(y) * w + x) * 4);
    return image;
}

// Gives each test a black screen, default draw settings and an empty folder that doubles as the
// save area, so files written by a test and files saved by a built-in meet in the same place.
// Pixels are read from the back buffer, and errors from the script error state, which keeps its
// last message until something replaces or releases it.
class SpriteBackgroundBuiltinsGL : public BackEndGLFixture {
protected:
    // The built-in table outlives a suite, so one name of each group is probed first and the group
    // is registered only when that name is missing. Another suite in the same program may have
    // filled the table already.
    static void SetUpTestSuite() {
        BackEndGLFixture::SetUpTestSuite();
        int32_t id = -1;
        if (!Function_Find("draw_sprite", &id)) InitSpriteDrawFunctions();
        if (!Function_Find("sprite_add", &id)) InitSpriteResourceFunctions();
        if (!Function_Find("background_add", &id)) InitBackgroundResourceFunctions();
        if (!Function_Find("make_colour", &id)) InitColourFunctions();
        if (!Function_Find("make_colour_rgb", &id)) InitDrawFunctions();
    }
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test draws without a started
        // back end.
        ASSERT_TRUE(s_started);
        g_Error.windowEnabled = false;
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests within one process share the name, hence the removal before the folder is created.
        m_dir = fs::temp_directory_path() / ("zivuzo_sprite_builtins_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Has to be read before the next line replaces it, since TearDown puts this value back.
        m_savedArea = File_GetSaveArea();
        File_SetSaveArea((m_dir.string() + "/").c_str());
        ResetVerts();
        // With blending off a drawn pixel replaces what was there, so the read-back can be
        // compared for exact equality.
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
        // Flag 1 clears the colour and flag 2 the depth; 3 does both.
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        // Undoes any draw setting that an earlier test changed.
        g_DrawSettings = DrawSettings{};
        // The view matches the window in size, so one room unit is one pixel and expected
        // positions can be worked out by plain addition.
        GR_SetViewArea(0, 0, kSize, kSize, 0);
    }
    // The order matters: queued vertices are drawn while their textures still exist, then the
    // sprites and tables go, then pending saves finish, and only after that is the folder removed.
    void TearDown() override {
        FlushVerts();
        // Walks slot numbers rather than live sprites. A deleted sprite keeps its slot, so the
        // loop also reaches slots that a test has emptied itself.
        for (int32_t i = 0; i < Sprite_Count(); ++i) Sprite_Delete(i);
        Assets_ClearTables();
        FileWriter_WaitAll();  // no queued save lands after its folder is gone
        // An empty saved string means no area was set before, which is passed back as null.
        File_SetSaveArea(m_savedArea.empty() ? nullptr : m_savedArea.c_str());
        fs::remove_all(m_dir);
    }
    // Writes straight to the folder and not through the file writer. The temporary stream is
    // destroyed at the end of the statement, so the file is complete and closed when this returns
    // and can be loaded at once.
    void WritePng(const std::string& name, const gamepack::RgbaImage& image) {
        const gamepack::Bytes png = gamepack::EncodePng(image);
        std::ofstream(m_dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    // Draws are batched, so they are flushed before the read. GL counts rows from the bottom while
    // the tests count from the top: y = 0 reads GL row kSize - 1.
    static Rgba Pixel(int x, int y) {
        FlushVerts();
        Rgba p{};
        g_GL.glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    static void Clear() { GR_Clear(0xFF000000u, 0, 3, 1.0f); }
    // A last error that holds no string gives an empty text, so callers can search it without a
    // null check. The message may stem from an earlier call; a test that must prove the absence of
    // an error releases it first.
    static std::string LastError() {
        const char* s = RValue_GetString(&g_Error.last);
        return s != nullptr ? s : "";
    }

    // Scratch folder of the test and, while it runs, the save area.
    fs::path m_dir;
    // Save area in force before the test, restored by TearDown.
    std::string m_savedArea;
};

// The frame count divides the strip's width: 96 pixels in 3 frames gives 32 each. A count of 0 is
// taken as one frame and keeps the full 96. A file that is absent or cannot be decoded answers -1.
TEST_F(SpriteBackgroundBuiltinsGL, SpriteAddCutsStripsIntoFrames) {
    WritePng("strip.png", Columns(96, 32, {kRed, kGreen, kBlue}));
    struct Case {
        int frames;
        int expectFrames, expectWidth;
    };
    for (const Case c : {Case{3, 3, 32}, Case{0, 1, 96}}) {
        const double s = Num("sprite_add", {Str(Path("strip.png").c_str()), N(c.frames), N(0), N(0), N(0), N(0)});
        ASSERT_GE(s, 0);
        EXPECT_EQ(Num("sprite_get_number", {N(s)}), c.expectFrames);
        EXPECT_EQ(Num("sprite_get_width", {N(s)}), c.expectWidth);
        EXPECT_EQ(Num("sprite_get_height", {N(s)}), 32);
    }
    EXPECT_EQ(Num("sprite_add", {Str(Path("missing.png").c_str()), N(1), N(0), N(0), N(0), N(0)}), -1);
    std::ofstream(m_dir / "junk.png") << "not an image";
    EXPECT_EQ(Num("sprite_add", {Str(Path("junk.png").c_str()), N(1), N(0), N(0), N(0), N(0)}), -1);
}

// The 24 x 8 strip is cut into three 8 x 8 frames: 0 red, 1 green, 2 blue. Most checks look at the
// last covered pixel and the one after it, so an error of one pixel in size or position shows.
TEST_F(SpriteBackgroundBuiltinsGL, DrawSpriteFamilyDrawsTheFrames) {
    WritePng("strip.png", Columns(24, 8, {kRed, kGreen, kBlue}));
    const double s = Num("sprite_add", {Str(Path("strip.png").c_str()), N(3), N(0), N(0), N(0), N(0)});
    ASSERT_GE(s, 0);
    // Covers 2..9 in both directions.
    Call("draw_sprite", {N(s), N(1), N(2), N(2)});
    EXPECT_EQ(Pixel(5, 5), kGreen);
    Call("draw_sprite", {N(s), N(5), N(12), N(2)});   // frame 5 wraps to 2
    EXPECT_EQ(Pixel(15, 5), kBlue);
    // Scale 2 makes the 8 x 8 frame 16 x 16, so it covers 20..35 and pixel 36 stays black.
    Call("draw_sprite_ext", {N(s), N(0), N(20), N(20), N(2), N(2), N(0), N(0xFFFFFF), N(1)});
    EXPECT_EQ(Pixel(35, 35), kRed);
    EXPECT_EQ(Pixel(36, 36), kBlack);
    // The next draws overlap the first one, so old pixels must go before black can be expected
    // again.
    Clear();
    // The last two numbers are the size on screen, not a scale: 16 x 4 covers x 0..15 and y 0..3.
    Call("draw_sprite_stretched", {N(s), N(2), N(0), N(0), N(16), N(4)});
    EXPECT_EQ(Pixel(15, 3), kBlue);
    EXPECT_EQ(Pixel(16, 3), kBlack);
    // A 2 x 2 piece from the frame's top left lands on 40..41.
    Call("draw_sprite_part", {N(s), N(0), N(0), N(0), N(2), N(2), N(40), N(40)});
    EXPECT_EQ(Pixel(41, 41), kRed);
    EXPECT_EQ(Pixel(42, 42), kBlack);
    Call("draw_sprite_stretched_ext", {N(s), N(1), N(0), N(10), N(8), N(8), N(0x0000FF), N(1)});   // green x red = black
    EXPECT_EQ(Pixel(4, 14), kBlack);
    const RValue four[4] = {N(0xFFFFFF), N(0xFFFFFF), N(0xFFFFFF), N(0xFFFFFF)};
    // The whole 8 x 8 frame at (50, 0), unscaled and unrotated, with one colour for each corner.
    // White corners leave the blue unchanged on 50..57.
    Call("draw_sprite_general", {N(s), N(2), N(0), N(0), N(8), N(8), N(50), N(0), N(1), N(1), N(0), four[0], four[1],
                                 four[2], four[3], N(1)});
    EXPECT_EQ(Pixel(53, 3), kBlue);
    Clear();
    // Tiles of 8 x 8 repeat over the view; pixel 60 lies in the tile that starts at 56.
    Call("draw_sprite_tiled", {N(s), N(0), N(0), N(0)});
    EXPECT_EQ(Pixel(60, 60), kRed);
    // A 4 x 4 piece at scale 2 covers 0..7. It goes over the red tiles, so green at (7, 7) shows
    // that the scale reached the last pixel.
    Call("draw_sprite_part_ext", {N(s), N(1), N(0), N(0), N(4), N(4), N(0), N(0), N(2), N(2), N(0xFFFFFF), N(1)});
    EXPECT_EQ(Pixel(7, 7), kGreen);
    // A missing sprite is reported and draws nothing.
    Clear();
    Call("draw_sprite", {N(99), N(0), N(0), N(0)});
    EXPECT_NE(LastError().find("Trying to draw non-existing sprite."), std::string::npos);
    EXPECT_EQ(Pixel(0, 0), kBlack);
}

// Sizes and corners at the int32 limit: a screen grab is cut to the screen
// (empty when nothing is left), a colour or gradient too large for a bitmap
// leaves an empty background with an error; sides below 1 count as 1.
TEST_F(SpriteBackgroundBuiltinsGL, LimitSizesGiveCutOrEmptyResources) {
    // The largest int32. A double holds it exactly, so the built-ins receive the limit itself.
    // Adding a corner of 1 to it no longer fits an int32, which is what the grabs from (1, 1)
    // exercise.
    constexpr double M = 2147483647;
    // A resource is made in every row, even when it ends up empty, so the outcome is read through
    // a second built-in: the width for most rows, the frame count where a sprite is left with no
    // frames.
    const struct {
        const char* name;
        std::vector<double> args;
        const char* query;  // a width, or the frame count of a sprite
        double answer;
        bool error;
    } cases[] = {
        {"sprite_create_from_screen", {1, 1, M, M, 0, 0, 0, 0}, "sprite_get_width", kSize - 1, false},
        {"sprite_create_from_screen", {M, M, M, M, 0, 0, 0, 0}, "sprite_get_number", 0, false},
        {"background_create_from_screen", {1, 1, M, M, 0, 0}, "background_get_width", kSize - 1, false},
        {"background_create_from_screen", {M, M, M, M, 0, 0}, "background_get_width", 0, false},
        {"background_create_colour", {M, M, 0xFF}, "background_get_width", 0, true},
        {"background_create_colour", {-1, -1, 0xFF}, "background_get_width", 1, false},
        {"background_create_gradient", {M, M, 0, 0xFFFFFF, 0}, "background_get_width", 0, true},
        {"background_create_gradient", {M, 1, 0, 0xFFFFFF, 0}, "background_get_width", 0, true},
        {"background_create_gradient", {-1, -1, 0, 0xFFFFFF, 0}, "background_get_width", 1, false},
    };
    for (const auto& c : cases) {
        // The first and third arguments are enough to tell rows of the same name apart; the
        // shortest row has three.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.args[0]) + " " + std::to_string(c.args[2]));
        // Drops the message of the previous row. Without it, the rows that expect no error would
        // still find the text left by a failing row just before them.
        RValue_Release(&g_Error.last);
        std::vector<RValue> args;
        for (double d : c.args) args.push_back(N(d));
        const double made = Num(c.name, std::move(args));
        // An empty resource still gets a valid id; only its size is 0.
        ASSERT_GE(made, 0);
        EXPECT_EQ(Num(c.query, {N(made)}), c.answer);
        // Compared as two booleans, so a message that should not be there fails the row just as a
        // missing one does.
        EXPECT_EQ(LastError().find("Invalid background dimensions") != std::string::npos, c.error) << LastError();
    }
}

// Backgrounds take the same routes as sprites: loaded from a file, made from a colour, then drawn
// plain, scaled, stretched, in part and tiled.
TEST_F(SpriteBackgroundBuiltinsGL, BackgroundsFromFilesAndColoursDraw) {
    WritePng("sky.png", Columns(8, 8, {kBlue}));
    const double b = Num("background_add", {Str(Path("sky.png").c_str()), N(0), N(0)});
    ASSERT_GE(b, 0);
    EXPECT_EQ(Num("background_get_width", {N(b)}), 8);
    // The text begins with the first four bytes of the PNG signature, so a glance at the start of
    // the file is not enough to turn it down.
    std::ofstream(m_dir / "junk.png") << "\x89PNG not really";
    EXPECT_EQ(Num("background_add", {Str(Path("junk.png").c_str()), N(0), N(0)}), -1);
    // 0x0000FF is red, as red sits in the low byte. Drawn at (4, 4), the 16 x 16 square covers
    // 4..19.
    const double red = Num("background_create_colour", {N(16), N(16), N(0x0000FF)});
    ASSERT_GE(red, 0);
    Call("draw_background", {N(red), N(4), N(4)});
    EXPECT_EQ(Pixel(4, 4), kRed);
    EXPECT_EQ(Pixel(19, 19), kRed);
    EXPECT_EQ(Pixel(20, 20), kBlack);
    // 8 x 8 at scale 2 from 30 covers 30..45, and 45 is checked.
    Call("draw_background_ext", {N(b), N(30), N(30), N(2), N(2), N(0), N(0xFFFFFF), N(1)});
    EXPECT_EQ(Pixel(45, 45), kBlue);
    Clear();
    Call("draw_background_stretched", {N(b), N(0), N(0), N(32), N(4)});
    EXPECT_EQ(Pixel(31, 3), kBlue);
    Call("draw_background_part", {N(red), N(0), N(0), N(2), N(2), N(40), N(40)});
    EXPECT_EQ(Pixel(41, 41), kRed);
    EXPECT_EQ(Pixel(42, 42), kBlack);
    // Tiles of 16 fill the view; pixel 63 is the last one of the tile starting at 48.
    Call("draw_background_tiled", {N(red), N(0), N(0)});
    EXPECT_EQ(Pixel(63, 63), kRed);
    Call("draw_background", {N(77), N(0), N(0)});
    EXPECT_NE(LastError().find("Trying to draw non-existing background."), std::string::npos);
}

// One green surface feeds a chain: sprite, duplicate, merge, saved file, and a sprite loaded from
// that file. Each link is checked before the next relies on it.
TEST_F(SpriteBackgroundBuiltinsGL, SurfacesDuplicatesMergesDeletesAndSaves) {
    const int32_t surface = GR_Surface_Create(8, 8, -1);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(GR_Surface_SetTarget(0, surface));
    GR_Clear(0xFF00FF00u, 0, 3, 1.0f);   // green
    // Drawing still queued has to reach the surface before the target changes back to the screen.
    FlushVerts();
    GR_Surface_ResetTarget();
    const double s = Num("sprite_create_from_surface", {N(surface), N(0), N(0), N(8), N(8), N(0), N(0), N(0), N(0)});
    ASSERT_GE(s, 0);
    EXPECT_EQ(Num("sprite_get_width", {N(s)}), 8);
    // The copy takes a slot after the source, hence the greater id.
    const double copy = Num("sprite_duplicate", {N(s)});
    ASSERT_GT(copy, s);
    // The frames of the second sprite are appended to the first: 1 + 1 = 2. Frame 1, drawn next,
    // is therefore the appended one.
    Call("sprite_merge", {N(copy), N(s)});
    EXPECT_EQ(Num("sprite_get_number", {N(copy)}), 2);
    Clear();
    Call("draw_sprite", {N(copy), N(1), N(0), N(0)});
    EXPECT_EQ(Pixel(3, 3), kGreen);

    // Saving a frame and adding the file back gives the same pixels.
    Call("sprite_save", {N(copy), N(1), Str("saved.png")});
    // Saves are written in the background, so the file may not exist until the writer has
    // finished.
    FileWriter_WaitAll();
    ASSERT_TRUE(fs::exists(m_dir / "saved.png"));
    // The bare name resolves to the save area, where the save has just put it.
    const double back = Num("sprite_add", {Str("saved.png"), N(1), N(0), N(0), N(0), N(0)});
    ASSERT_GE(back, 0);
    Clear();
    Call("draw_sprite", {N(back), N(0), N(10), N(10)});
    EXPECT_EQ(Pixel(17, 17), kGreen);
    Call("background_save", {N(Num("background_create_colour", {N(4), N(4), N(0xFF0000)})), Str("blue.png")});
    const double bg = Num("background_add", {Str("blue.png"), N(0), N(0)});
    ASSERT_GE(bg, 0);
    Clear();
    Call("draw_background", {N(bg), N(0), N(0)});
    EXPECT_EQ(Pixel(3, 3), kBlue);

    // The first delete answers 1. The id then names nothing, and a second delete answers -1.
    EXPECT_EQ(Num("sprite_delete", {N(s)}), 1);
    EXPECT_EQ(Num("sprite_exists", {N(s)}), 0);
    EXPECT_EQ(Num("sprite_delete", {N(s)}), -1);
    const double next = Num("sprite_add", {Str("saved.png"), N(1), N(0), N(0), N(0), N(0)});
    EXPECT_EQ(next, Sprite_Count() - 1);   // a new slot; the deleted one stays empty
    EXPECT_EQ(Num("sprite_exists", {N(s)}), 0);
    // Surfaces are not sprites, and TearDown does not free them, so the test does.
    GR_Surface_Free(surface, false);
}

// Every registered name, called with ids that name nothing: no crash and
// the documented answers.
TEST_F(SpriteBackgroundBuiltinsGL, EveryNameWithMissingIds) {
    struct Case {
        const char* name;
        int argc;
        double expect;   // -12345: the result is not looked at
    };
    const Case cases[] = {
        {"sprite_exists", 1, 0}, {"sprite_get_number", 1, -1}, {"sprite_get_width", 1, -1},
        {"sprite_get_height", 1, -1}, {"sprite_get_xoffset", 1, -1}, {"sprite_get_yoffset", 1, -1},
        {"sprite_get_transparent", 1, -1}, {"sprite_get_smooth", 1, -1}, {"sprite_get_preload", 1, -1},
        {"sprite_get_precise", 1, -1}, {"sprite_get_bbox_mode", 1, -1}, {"sprite_get_bbox_left", 1, -1},
        {"sprite_get_bbox_right", 1, -1}, {"sprite_get_bbox_top", 1, -1}, {"sprite_get_bbox_bottom", 1, -1},
        {"sprite_set_offset", 3, -12345}, {"sprite_set_bbox_mode", 2, -12345}, {"sprite_set_bbox", 5, -12345},
        {"sprite_set_precise", 2, -12345}, {"sprite_set_alpha_from_sprite", 2, -12345},
        {"sprite_collision_mask", 9, -12345}, {"sprite_delete", 1, -1}, {"sprite_duplicate", 1, -1},
        {"sprite_assign", 2, -12345}, {"sprite_merge", 2, -12345}, {"sprite_save", 3, -12345},
        {"sprite_prefetch", 1, 0}, {"sprite_flush", 1, 0}, {"sprite_set_cache_size", 2, 0},
        {"sprite_set_cache_size_ext", 3, 0}, {"sprite_get_tpe", 2, 0}, {"sprite_replace", 7, -1},
        {"sprite_add_from_screen", 7, -12345}, {"sprite_add_from_surface", 8, -12345},
        {"sprite_add_sprite", 1, -1}, {"sprite_replace_sprite", 2, -1}, {"sprite_save_strip", 2, -12345},
        {"background_exists", 1, 0}, {"background_get_width", 1, -1}, {"background_get_height", 1, -1},
        {"background_get_transparent", 1, -1}, {"background_get_smooth", 1, -1},
        {"background_get_preload", 1, -1}, {"background_set_alpha_from_background", 2, -12345},
        {"background_delete", 1, 0}, {"background_duplicate", 1, -1}, {"background_assign", 2, -12345},
        {"background_save", 2, -12345}, {"background_prefetch", 1, 0}, {"background_flush", 1, 0},
        {"background_replace", 4, 0}, {"background_add_background", 1, -1},
        {"background_replace_background", 2, -1},
        {"draw_sprite", 4, -12345}, {"draw_sprite_ext", 9, -12345}, {"draw_sprite_stretched", 6, -12345},
        {"draw_sprite_stretched_ext", 8, -12345}, {"draw_sprite_part", 8, -12345},
        {"draw_sprite_part_ext", 12, -12345}, {"draw_sprite_general", 16, -12345},
        {"draw_sprite_tiled", 4, -12345}, {"draw_sprite_tiled_ext", 8, -12345}, {"draw_sprite_pos", 11, -12345},
        {"draw_background", 3, -12345}, {"draw_background_ext", 8, -12345},
        {"draw_background_stretched", 5, -12345}, {"draw_background_stretched_ext", 7, -12345},
        {"draw_background_part", 7, -12345}, {"draw_background_part_ext", 11, -12345},
        {"draw_background_general", 15, -12345}, {"draw_background_tiled", 3, -12345},
        {"draw_background_tiled_ext", 7, -12345},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args;
        // The first argument is an id far beyond any slot in use; the others are 7, which serves
        // as a number, or as a second missing id for names that take two.
        for (int k = 0; k < c.argc; ++k) args.push_back(N(k == 0 ? 4242 : 7));
        // These two take a file name last. A real string lets the call get past its arguments, and
        // the fixed name can be looked for at the end.
        if (std::string(c.name) == "sprite_save" || std::string(c.name) == "background_save")
            args.back() = Str("never.png");
        const double got = Num(c.name, std::move(args));
        // Rows marked -12345 check just that the call returns.
        if (c.expect != -12345) {
            EXPECT_EQ(got, c.expect) << c.name;
        }
    }
    // Name getters answer with a string even for a missing id. The text is compared before the
    // release, because the pointer belongs to the value.
    RValue name = Call("sprite_get_name", {N(4242)});
    EXPECT_STREQ(RValue_GetString(&name), "<undefined>");
    RValue_Release(&name);
    name = Call("background_get_name", {N(4242)});
    EXPECT_STREQ(RValue_GetString(&name), "<undefined>");
    RValue_Release(&name);
    // A wrongly queued save could otherwise appear after the check that the file is absent.
    FileWriter_WaitAll();
    EXPECT_FALSE(fs::exists(m_dir / "never.png"));
}

// The level stays within 0..1: 2 is brought down to 1 and -1 up to 0. The last call puts the
// starting level back.
TEST_F(SpriteBackgroundBuiltinsGL, VectorAntiAliasLevelIsClamped) {
    EXPECT_EQ(Num("draw_get_swf_aa_level", {}), 1);
    Call("draw_set_swf_aa_level", {N(2)});
    EXPECT_EQ(Num("draw_get_swf_aa_level", {}), 1);
    Call("draw_set_swf_aa_level", {N(-1)});
    EXPECT_EQ(Num("draw_get_swf_aa_level", {}), 0);
    Call("draw_set_swf_aa_level", {N(1)});
}

// Red is the low byte, so (255, 128, 0) is 255 + 128 * 256 = 33023. make_colour does not limit its
// parts to a byte: a red of 300 gives 300.
TEST_F(SpriteBackgroundBuiltinsGL, ColourArithmetic) {
    EXPECT_EQ(Num("make_colour_rgb", {N(255), N(128), N(0)}), 33023);
    EXPECT_EQ(Num("make_colour", {N(300), N(0), N(0)}), 300);
    EXPECT_EQ(Num("colour_get_green", {N(33023)}), 128);
    // A negative colour answers -1 and is not masked, which would have given 255.
    EXPECT_EQ(Num("color_get_red", {N(-1)}), -1);
    EXPECT_EQ(Num("make_colour_hsv", {N(256), N(0), N(255)}), Num("make_colour_hsv", {N(0), N(0), N(255)}));
    // An amount of 1 gives the second colour entirely.
    EXPECT_EQ(Num("merge_colour", {N(0), N(0xFFFFFF), N(1)}), 0xFFFFFF);
    Call("draw_set_alpha_test", {N(1)});
    EXPECT_EQ(Num("draw_get_alpha_test", {}), 1);
    Call("draw_set_alpha_test", {N(0)});
    Call("draw_set_alpha_test_ref_value", {N(40)});
    EXPECT_EQ(Num("draw_get_alpha_test_ref_value", {}), 40);
}

}  // namespace
