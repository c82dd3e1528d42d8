// A hidden SDL window with a GL 2.1 (or later) compatibility context, made
// current, for tests that draw for real and read pixels back.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

inline void OpenHiddenGLWindow(const char* title, int size, SDL_Window** window, SDL_GLContext* context,
                               int alphaBits = 0) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alphaBits);
    *window = SDL_CreateWindow(title, 0, 0, size, size, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(*window, nullptr) << SDL_GetError();
    *context = SDL_GL_CreateContext(*window);
    ASSERT_NE(*context, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(*window, *context);
}
