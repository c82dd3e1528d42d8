// The one table of OpenGL entry points the back end calls. It is filled from
// the context's loader (SDL_GL_GetProcAddress), or by tests with recording
// fakes, so no code calls GL directly and no test needs a context to see the
// calls the engine makes.
#pragma once
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#define ZIVUZO_GL_FUNCTIONS(X)                                                                         \
    X(glEnable) X(glDisable) X(glDepthMask) X(glBlendFunc) X(glFrontFace) X(glDepthFunc) X(glColorMask) \
    X(glStencilOp) X(glStencilFunc) X(glStencilMask) X(glDrawArrays) X(glGetError) X(glGetString)      \
    X(glGetIntegerv) X(glViewport) X(glClearColor) X(glClear) X(glReadPixels) X(glFinish)              \
    X(glPixelStorei) X(glActiveTexture) X(glBindTexture) X(glGenTextures) X(glDeleteTextures)          \
    X(glTexImage2D) X(glTexParameteri) X(glVertexAttribPointer) X(glEnableVertexAttribArray)           \
    X(glDisableVertexAttribArray) X(glGenBuffers) X(glDeleteBuffers) X(glBindBuffer) X(glBufferData)   \
    X(glCreateShader) X(glShaderSource) X(glCompileShader) X(glGetShaderiv) X(glGetShaderInfoLog)      \
    X(glDeleteShader) X(glCreateProgram) X(glAttachShader) X(glBindAttribLocation) X(glLinkProgram)    \
    X(glGetProgramiv) X(glGetProgramInfoLog) X(glDeleteProgram) X(glUseProgram) X(glGetAttribLocation) \
    X(glGetUniformLocation) X(glGetActiveUniform) X(glUniform1i) X(glUniform1f) X(glUniform1iv)        \
    X(glUniform2iv) X(glUniform3iv) X(glUniform4iv) X(glUniform1fv) X(glUniform2fv) X(glUniform3fv)    \
    X(glUniform4fv) X(glUniformMatrix2fv) X(glUniformMatrix3fv) X(glUniformMatrix4fv)     \
    X(glScissor) X(glDepthRange) X(glClearDepth) X(glClearStencil) X(glTexParameterf) X(glTexSubImage2D) \
    X(glGenFramebuffers) X(glDeleteFramebuffers) X(glBindFramebuffer) X(glFramebufferTexture2D)        \
    X(glGenRenderbuffers) X(glDeleteRenderbuffers) X(glBindRenderbuffer) X(glRenderbufferStorage)      \
    X(glFramebufferRenderbuffer) X(glCheckFramebufferStatus) X(glDrawBuffer) X(glDrawBuffers)          \
    X(glGetFloatv) X(glDrawRangeElements)

// Entry points the back end can do without (a missing one stays null).
#define ZIVUZO_GL_OPTIONAL_FUNCTIONS(X) X(glBlitFramebuffer) X(glClipControl)

struct GLFunctionTable {
#define ZIVUZO_GL_FIELD(name) decltype(&::name) name = nullptr;
    ZIVUZO_GL_FUNCTIONS(ZIVUZO_GL_FIELD)
    ZIVUZO_GL_OPTIONAL_FUNCTIONS(ZIVUZO_GL_FIELD)
#undef ZIVUZO_GL_FIELD
};

extern GLFunctionTable g_GL;

using GLProcLoader = void* (*)(const char* name);

// Fills the table from a loader; false (with the first missing name) when an
// entry point is not there. The table is left as filled so far.
bool GL_LoadFunctions(GLProcLoader loader, std::string* missing = nullptr);
// The same through SDL_GL_GetProcAddress; needs a current SDL GL context.
bool GL_LoadFunctionsFromSDL(std::string* missing = nullptr);
// Empties the table (every entry null) and marks the renderer not running.
void GL_ClearFunctions();
