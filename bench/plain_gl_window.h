// The start-up benches' floor window, with plain SDL and GL calls only: the
// window the runner opens (hidden, the same GL attributes, a compatibility
// context), cleared once and swapped.
#pragma once
#include <SDL.h>

namespace plain_gl_window {

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// Opens it (SDL's video already started) and makes its context current;
// false when SDL or GL failed (SDL_GetError says why).
inline bool Open(Window& w, const char* title, int width, int height) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    w.context = w.window != nullptr ? SDL_GL_CreateContext(w.window) : nullptr;
    return w.context != nullptr && SDL_GL_MakeCurrent(w.window, w.context) == 0;
}

// One clear of colour and depth to black, and a swap.
inline void ClearAndSwap(const Window& w) {
    using ClearColorFn = void (*)(float, float, float, float);
    using ClearFn = void (*)(unsigned);
    auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    clear(0x00004000u | 0x00000100u);  // colour and depth
    SDL_GL_SwapWindow(w.window);
}

inline void Close(Window& w) {
    if (w.context != nullptr) SDL_GL_DeleteContext(w.context);
    if (w.window != nullptr) SDL_DestroyWindow(w.window);
    w = Window{};
}

}  // namespace plain_gl_window
