// A GL without an entry point the back end needs: the start fails and the
// message names the entry point.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "base/console.h"
#include "graphics/graphics_backend.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/renderer_state.h"

namespace {

// Answers a dummy address for every name but glBlendFunc.
void* AllButBlendFunc(const char* name) {
    static char dummy;
    return std::strcmp(name, "glBlendFunc") == 0 ? nullptr : &dummy;
}

TEST(GLEntryPoints, TheMissingEntryPointIsNamed) {
    std::string missing;
    EXPECT_FALSE(GL_LoadFunctions(AllButBlendFunc, &missing));
    EXPECT_EQ(missing, "glBlendFunc");
    GL_ClearFunctions();

    // No video started: SDL finds no entry point at all, and the start says
    // which one it looked for first.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    TErrStreamConsole console;
    tagIConsole* saved = g_pReleaseConsole;
    g_pReleaseConsole = &console;
    EXPECT_FALSE(GR_D3D_Init(nullptr, 64, 64, 0));
    g_pReleaseConsole = saved;
    EXPECT_NE(std::string(console.Text()).find("OpenGL: entry points missing (glEnable)"), std::string::npos)
        << console.Text();
    EXPECT_FALSE(g_RendererState.initialised);
    GL_ClearFunctions();
}

// A batch test's tear-down empties the table: the renderer must not stay
// marked running, or the next test's draws would call through null entries.
TEST(GLEntryPoints, ClearingTheTableStopsTheRenderer) {
    const RendererState saved = g_RendererState;
    g_RendererState.initialised = true;
    GL_ClearFunctions();
    EXPECT_FALSE(g_RendererState.initialised);
    g_RendererState = saved;
}

}  // namespace
