// GL test programs make and destroy a window with its context in nearly every
// test; when the last context goes, SDL and EGL unload the GL driver (Mesa's
// with its shader compiler), and the next test loads and relocates it all
// again. Before the first test this environment opens one hidden GL window
// (on the video driver the environment names) and keeps every library that
// loaded in memory for the program's life, so each test's own window finds
// the driver loaded. What the tests start, draw and check is the same.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_shell.h"

namespace gl_driver_environment {

namespace {

class GLDriverEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
            if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
                ShellSDL_KeepLoadedLibraries(false);
                SDL_GL_DeleteContext(context);
            }
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

const auto* const g_glDriverEnvironment = ::testing::AddGlobalTestEnvironment(new GLDriverEnvironment);

}  // namespace

}  // namespace gl_driver_environment
