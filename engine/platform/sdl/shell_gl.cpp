// Loads the shell's GL entry points from the current SDL context.
#include "platform/sdl/shell_gl.h"

#include <SDL2/SDL.h>

ShellGL g_ShellGL;

bool ShellGL_Load(std::string* missing) {
    ShellGL gl;
    bool ok = true;
#define SHELL_GL_LOAD(name, ret, params)                                                    \
    gl.name = reinterpret_cast<ret(APIENTRY*) params>(SDL_GL_GetProcAddress(#name));        \
    if (gl.name == nullptr) {                                                               \
        ok = false;                                                                         \
        if (missing) *missing += #name " ";                                                 \
    }
    SHELL_GL_FUNCTIONS(SHELL_GL_LOAD)
#undef SHELL_GL_LOAD
    gl.glBindFramebuffer = reinterpret_cast<void(APIENTRY*)(GLenum, GLuint)>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    if (gl.glBindFramebuffer == nullptr)
        gl.glBindFramebuffer =
            reinterpret_cast<void(APIENTRY*)(GLenum, GLuint)>(SDL_GL_GetProcAddress("glBindFramebufferEXT"));
    // A name the context does not offer may still be found: only a context
    // that lists the sync extension gets the fences.
    if (SDL_GL_ExtensionSupported("GL_ARB_sync")) {
        gl.glFenceSync = reinterpret_cast<decltype(gl.glFenceSync)>(SDL_GL_GetProcAddress("glFenceSync"));
        gl.glClientWaitSync = reinterpret_cast<decltype(gl.glClientWaitSync)>(SDL_GL_GetProcAddress("glClientWaitSync"));
        gl.glDeleteSync = reinterpret_cast<decltype(gl.glDeleteSync)>(SDL_GL_GetProcAddress("glDeleteSync"));
    }
    if (ok) g_ShellGL = gl;
    return ok;
}
