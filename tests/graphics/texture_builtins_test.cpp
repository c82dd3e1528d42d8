// Texture handles and their UVs (a trimmed frame's page entry built by
// hand), the texture built-ins, and the surface built-ins' checks.
#include <gtest/gtest.h>

#include "graphics/draw_settings.h"
#include "graphics/graphics_state.h"
#include "graphics/primitives_page_handles.h"
#include "graphics/surfaces.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/window_commands.h"
#include "graphics/window_mapping.h"
#include "script/script_test_support.h"
#include "script/value/ref_array.h"

namespace {

// Fixture for calling built-ins by name. The calls change global surface, window and draw state,
// so TearDown puts back what the tests share.
class TextureBuiltins : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        // The static flag outlives the fixture object, which is new for each test, so the
        // built-ins are registered once per process.
        static bool registered = false;
        if (!registered) {
            InitTextureFunctions();
            InitSurfaceFunctions();
            InitDisplayFunctions();
            InitWindowFunctions();
            registered = true;
        }
    }
    void TearDown() override {
        // A handle is made for the address of a page entry on a test's stack. It must not survive
        // that test, or it would point at a dead entry.
        GR_PageHandle_Clear();
        GR_Surface_FreeAll();
        // The id may name a surface just freed above, and a resize may still be pending from the
        // surface test, so both are reset.
        g_ApplicationSurface = kNoApplicationSurface;
        g_ApplicationSurfaceResize = ApplicationSurfaceResize{};
        g_DrawSettings = DrawSettings{};
        ScriptErrorTest::TearDown();
    }
    // Reads row 0 of a script array as plain numbers. It looks at the numeric field without
    // checking the kind, so it suits only arrays of reals.
    static std::vector<double> Row(Val& v) {
        std::vector<double> out;
        for (int32_t k = 0; k < RefArray_RowLength(&v.raw(), 0); ++k) {
            Val e;
            RefArray_GetValue(&e.raw(), &v.raw(), k);
            out.push_back(e.raw().val);
        }
        return out;
    }
};

TEST_F(TextureBuiltins, UVsOfATrimmedFrame) {
    const int32_t page = GR_Texture_Create(256, 256, false, 0, 4);
    ASSERT_GE(page, 0);
    ZoTPageEntry e{10, 20, 30, 40, 2, 3, 30, 40, 60, 80, static_cast<int16_t>(page)};
    const int32_t handle = GR_PageHandle_For(&e);
    Val uvs = CallBuiltin("texture_get_uvs", {Val(static_cast<double>(handle))});
    // The first four are the image's edges over the 256 pixel page: left 10, top 20, right 10 +
    // 30, bottom 20 + 40. Then come the trim offsets 2 and 3 in pixels, and the share of the full
    // size that the trimmed image fills: 30 / 60 and 40 / 80.
    const std::vector<double> expect = {10.0 / 256, 20.0 / 256, 40.0 / 256, 60.0 / 256, 2, 3, 0.5, 0.5};
    const std::vector<double> got = Row(uvs);
    // The size is asserted first because the loop indexes eight elements.
    ASSERT_EQ(got.size(), 8u);
    for (size_t k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(got[k], expect[k]) << k;
    // A texture id, -1 and a handle that names nothing cover the whole texture.
    for (double h : {static_cast<double>(page), -1.0, 99999.0}) {
        Val whole = CallBuiltin("texture_get_uvs", {Val(h)});
        EXPECT_EQ(Row(whole), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1})) << h;
    }
    // The fixture's TearDown frees surfaces but not textures, so the test frees its own.
    GR_Texture_Free(page);
}

TEST_F(TextureBuiltins, TextureQueriesAndSwitches) {
    const int32_t id = GR_Texture_Create(100, 50, false, 0, 4);
    EXPECT_EQ(CallBuiltin("texture_exists", {Val(static_cast<double>(id))}).raw().val, 1.0);
    EXPECT_EQ(CallBuiltin("texture_exists", {Val(-1.0)}).raw().val, 0.0);
    // The built-in gives the UV scale of the texture, not its width in pixels. An id that names no
    // texture gives 1, as the next check shows.
    EXPECT_DOUBLE_EQ(CallBuiltin("texture_get_width", {Val(static_cast<double>(id))}).raw().val,
                     GR_Texture_GetUScale(id));
    EXPECT_EQ(CallBuiltin("texture_get_height", {Val(-5.0)}).raw().val, 1.0);
    CallBuiltin("shader_enable_corner_id", {Val(1.0)});
    EXPECT_TRUE(g_DrawSettings.cornerIds);
    CallBuiltin("texture_global_scale", {Val(4.0)});
    EXPECT_EQ(TakeError(), "");
    // 4 passes as a power of two and 3 does not. The scale is then put back to 1 for later tests.
    CallBuiltin("texture_global_scale", {Val(3.0)});
    EXPECT_NE(TakeError().find("positive power of 2"), std::string::npos);
    CallBuiltin("texture_global_scale", {Val(1.0)});
    GR_Texture_Free(id);
}

TEST_F(TextureBuiltins, SurfaceChecks) {
    // A side of 0 has its own message, apart from the one for negative or oversized sides.
    CallBuiltin("surface_create", {Val(0.0), Val(8.0)});
    EXPECT_NE(TakeError().find("width or height of 0"), std::string::npos);
    // Negative and oversized sides are refused with the error: no surface.
    const struct {
        double w, h;
    } bad[] = {{-5, 10}, {10, -5}, {8193, 8}, {8, 100000}, {-2147483648.0, 1}};
    for (const auto& b : bad) {
        for (const char* name : {"surface_create", "surface_create_special"}) {
            std::vector<Val> args = {Val(b.w), Val(b.h)};
            // "surface_create" is 14 characters long, so index 14 is its terminator. In the longer
            // name it is the second underscore, and that built-in takes a third argument.
            if (name[14] == '_') args.push_back(Val(1.0));
            EXPECT_EQ(CallBuiltin(name, args).raw().val, -1.0) << name << " " << b.w << " x " << b.h;
            EXPECT_NE(TakeError().find("Invalid surface dimensions"), std::string::npos) << name << " " << b.w;
        }
    }
    // The function under the built-ins also refuses zero and negative sides by returning -1.
    EXPECT_EQ(GR_Surface_Create(-5, 10, -1), -1);
    EXPECT_EQ(GR_Surface_Create(5, 0, -1), -1);
    const double s = CallBuiltin("surface_create", {Val(16.0), Val(8.0)}).raw().val;
    ASSERT_GE(s, 0);
    Val texture = CallBuiltin("surface_get_texture", {Val(s)});
    EXPECT_EQ(texture.kind(), VALUE_PTR);
    // The pointer value carries the texture id itself, cast to a pointer, so it must never be
    // dereferenced.
    EXPECT_EQ(reinterpret_cast<intptr_t>(texture.raw().ptr), GR_Surface_GetTexture(static_cast<int32_t>(s)));

    CallBuiltin("surface_resize", {Val(s), Val(8193.0), Val(8.0)});
    EXPECT_NE(TakeError().find("Invalid surface dimensions"), std::string::npos);
    // A refused resize leaves the surface at its old size.
    EXPECT_EQ(GR_Surface_GetWidth(static_cast<int32_t>(s)), 16);
    EXPECT_EQ(CallBuiltin("surface_resize", {Val(s), Val(8192.0), Val(8.0)}).raw().val, 1.0);
    EXPECT_EQ(GR_Surface_GetWidth(static_cast<int32_t>(s)), 8192);
    // The sides are valid here, so only the unknown id can cause the error.
    CallBuiltin("surface_resize", {Val(s + 50), Val(8.0), Val(8.0)});
    EXPECT_NE(TakeError().find("Surface does not exist"), std::string::npos);

    // The application surface changes at the next frame.
    g_ApplicationSurface = static_cast<int32_t>(s);
    // For the application surface the call reports success but only records the request, so the
    // surface itself still has its old width of 8192 below.
    EXPECT_EQ(CallBuiltin("surface_resize", {Val(s), Val(320.0), Val(240.0)}).raw().val, 1.0);
    EXPECT_TRUE(g_ApplicationSurfaceResize.pending);
    EXPECT_EQ(g_ApplicationSurfaceResize.width, 320);
    EXPECT_EQ(GR_Surface_Find(static_cast<int32_t>(s))->width, 8192);   // not yet

    EXPECT_EQ(CallBuiltin("surface_create_ext", {Val("x"), Val(1.0), Val(1.0)}).raw().val, -1.0);
    EXPECT_NE(TakeError().find("surface_create_ext() not supported"), std::string::npos);
}

TEST_F(TextureBuiltins, DisplayAndWindowSettings) {
    // The getter reads back the opposite number: 0 gives 1, and 1 gives 0. After the 7 it still
    // reads 1.
    CallBuiltin("display_set_timing_method", {Val(0.0)});
    EXPECT_EQ(CallBuiltin("display_get_timing_method", {}).raw().val, 1.0);
    CallBuiltin("display_set_timing_method", {Val(7.0)});
    EXPECT_EQ(CallBuiltin("display_get_timing_method", {}).raw().val, 1.0);
    CallBuiltin("display_set_timing_method", {Val(1.0)});
    EXPECT_EQ(CallBuiltin("display_get_timing_method", {}).raw().val, 0.0);
    CallBuiltin("display_set_sleep_margin", {Val(4.0)});
    EXPECT_EQ(CallBuiltin("display_get_sleep_margin", {}).raw().val, 4.0);
    CallBuiltin("display_set_sleep_margin", {Val(10.0)});
    EXPECT_EQ(CallBuiltin("window_get_caption", {}).text(), GR_Window_GetCaption());
    // Only the low 24 bits are kept, so 0x12345678 reads back as 0x345678. The two spellings of
    // colour reach the same setting.
    CallBuiltin("window_set_color", {Val(static_cast<double>(0x12345678))});
    EXPECT_EQ(CallBuiltin("window_get_colour", {}).raw().val, static_cast<double>(0x345678));
    CallBuiltin("window_set_fullscreen", {Val(1.0)});
    EXPECT_EQ(CallBuiltin("window_get_fullscreen", {}).raw().val, 1.0);
    // Fullscreen is switched off again so that it does not carry over into later tests.
    CallBuiltin("window_set_fullscreen", {Val(0.0)});
    Val rects = CallBuiltin("window_get_visible_rects", {Val(0.0), Val(0.0), Val(1.0), Val(1.0)});
    // The row is flat, with eight numbers to a rectangle. The count of rectangles depends on the
    // displays, so only the multiple is checked.
    EXPECT_EQ(RefArray_RowLength(&rects.raw(), 0) % 8, 0);
}

}  // namespace
