// Loading of the GL function table.
#include "graphics/opengl/gl_functions.h"

#include <SDL2/SDL.h>

#include "graphics/renderer_state.h"

GLFunctionTable g_GL;

bool GL_LoadFunctions(GLProcLoader loader, std::string* missing) {
    if (loader == nullptr) return false;
#define ZIVUZO_GL_LOAD(name)                                              \
    g_GL.name = reinterpret_cast<decltype(g_GL.name)>(loader(#name));     \
    if (g_GL.name == nullptr) {                                           \
        if (missing) *missing = #name;                                    \
        return false;                                                     \
    }
    ZIVUZO_GL_FUNCTIONS(ZIVUZO_GL_LOAD)
#undef ZIVUZO_GL_LOAD
#define ZIVUZO_GL_LOAD_OPTIONAL(name) g_GL.name = reinterpret_cast<decltype(g_GL.name)>(loader(#name));
    ZIVUZO_GL_OPTIONAL_FUNCTIONS(ZIVUZO_GL_LOAD_OPTIONAL)
#undef ZIVUZO_GL_LOAD_OPTIONAL
    return true;
}

bool GL_LoadFunctionsFromSDL(std::string* missing) {
    return GL_LoadFunctions([](const char* name) { return SDL_GL_GetProcAddress(name); }, missing);
}

// Without a table nothing can draw: the renderer is no longer running either,
// so that no entry point that checks the flag calls through a null pointer.
void GL_ClearFunctions() {
    g_GL = GLFunctionTable{};
    g_RendererState.initialised = false;
}
