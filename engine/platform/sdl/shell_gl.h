// The few OpenGL entry points the shell draws with (frame brackets, the
// splash and the full-screen blit), loaded through SDL_GL_GetProcAddress from
// the current context.
#pragma once
#include <GL/gl.h>

#include <string>

// name, return type, parameters
#define SHELL_GL_FUNCTIONS(X)                                                              \
    X(glClearColor, void, (GLfloat, GLfloat, GLfloat, GLfloat))                            \
    X(glClear, void, (GLbitfield))                                                         \
    X(glClearDepth, void, (GLdouble))                                                      \
    X(glViewport, void, (GLint, GLint, GLsizei, GLsizei))                                  \
    X(glScissor, void, (GLint, GLint, GLsizei, GLsizei))                                   \
    X(glEnable, void, (GLenum))                                                            \
    X(glDisable, void, (GLenum))                                                           \
    X(glDepthMask, void, (GLboolean))                                                      \
    X(glColorMask, void, (GLboolean, GLboolean, GLboolean, GLboolean))                     \
    X(glGetBooleanv, void, (GLenum, GLboolean*))                                           \
    X(glGetIntegerv, void, (GLenum, GLint*))                                               \
    X(glPushAttrib, void, (GLbitfield))                                                    \
    X(glPopAttrib, void, (void))                                                           \
    X(glPushClientAttrib, void, (GLbitfield))                                              \
    X(glPopClientAttrib, void, (void))                                                     \
    X(glGetError, GLenum, (void))                                                          \
    X(glFinish, void, (void))                                                              \
    X(glDrawBuffer, void, (GLenum))                                                        \
    X(glGenTextures, void, (GLsizei, GLuint*))                                             \
    X(glBindTexture, void, (GLenum, GLuint))                                               \
    X(glDeleteTextures, void, (GLsizei, const GLuint*))                                    \
    X(glTexImage2D, void, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
    X(glTexParameteri, void, (GLenum, GLenum, GLint))                                      \
    X(glPixelStorei, void, (GLenum, GLint))                                                \
    X(glReadPixels, void, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))         \
    X(glMatrixMode, void, (GLenum))                                                        \
    X(glPushMatrix, void, (void))                                                          \
    X(glPopMatrix, void, (void))                                                           \
    X(glLoadIdentity, void, (void))                                                        \
    X(glOrtho, void, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble))         \
    X(glBegin, void, (GLenum))                                                             \
    X(glEnd, void, (void))                                                                 \
    X(glTexCoord2f, void, (GLfloat, GLfloat))                                              \
    X(glVertex2f, void, (GLfloat, GLfloat))                                                \
    X(glColor4f, void, (GLfloat, GLfloat, GLfloat, GLfloat))                               \
    X(glCreateShader, GLuint, (GLenum))                                                    \
    X(glShaderSource, void, (GLuint, GLsizei, const char* const*, const GLint*))           \
    X(glCompileShader, void, (GLuint))                                                     \
    X(glDeleteShader, void, (GLuint))                                                      \
    X(glCreateProgram, GLuint, (void))                                                     \
    X(glAttachShader, void, (GLuint, GLuint))                                              \
    X(glBindAttribLocation, void, (GLuint, GLuint, const char*))                           \
    X(glLinkProgram, void, (GLuint))                                                       \
    X(glGetProgramiv, void, (GLuint, GLenum, GLint*))                                      \
    X(glGetProgramInfoLog, void, (GLuint, GLsizei, GLsizei*, char*))                       \
    X(glDeleteProgram, void, (GLuint))                                                     \
    X(glUseProgram, void, (GLuint))                                                        \
    X(glGetUniformLocation, GLint, (GLuint, const char*))                                  \
    X(glUniform1i, void, (GLint, GLint))                                                   \
    X(glActiveTexture, void, (GLenum))                                                     \
    X(glBindBuffer, void, (GLenum, GLuint))                                                \
    X(glEnableVertexAttribArray, void, (GLuint))                                           \
    X(glDisableVertexAttribArray, void, (GLuint))                                          \
    X(glVertexAttribPointer, void, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*)) \
    X(glDrawArrays, void, (GLenum, GLint, GLsizei))

// Holds the OpenGL function pointers that the shell calls, one member for each entry of the
// SHELL_GL_FUNCTIONS list plus a few optional ones written out by hand. The same list is expanded
// twice, here into members and in ShellGL_Load into lookups, so a new row adds both at once and
// the two cannot drift apart. ShellGL_Load needs a current SDL GL context; it fills a local table
// and copies it to g_ShellGL only when every listed entry was found. Drawing code then calls
// through g_ShellGL, so a load must have succeeded before the first call.
struct ShellGL {
// Each row becomes a pointer member that starts null: the glGetError row gives a pointer to a
// function taking void and returning GLenum. The parameter list carries its own parentheses, which
// lets its commas pass through the macro as one argument. APIENTRY keeps the platform's calling
// convention in the pointer type. The members may share their names with functions declared in
// GL/gl.h because they live in the struct's scope.
#define SHELL_GL_MEMBER(name, ret, params) ret(APIENTRY* name) params = nullptr;
    // Rows in this list are mandatory: one null lookup makes ShellGL_Load return false, and the
    // name is appended to the missing text with a space after it. An entry the shell can do
    // without belongs below, outside the list, where a null pointer does not fail the load.
    SHELL_GL_FUNCTIONS(SHELL_GL_MEMBER)
#undef SHELL_GL_MEMBER
    // Optional (GL 3.0 or the framebuffer-object extension): null without it.
    void(APIENTRY* glBindFramebuffer)(GLenum, GLuint) = nullptr;
    // Optional (GL 3.2 or the sync extension): null without it.
    GLsync(APIENTRY* glFenceSync)(GLenum, GLbitfield) = nullptr;
    // The timeout is in nanoseconds, and the result tells an already signalled fence from one
    // signalled during the wait, a timeout or a failure. The loader looks the three sync pointers
    // up together, and only when the context lists GL_ARB_sync, so test them for null before using
    // fences.
    GLenum(APIENTRY* glClientWaitSync)(GLsync, GLbitfield, GLuint64) = nullptr;
    // Releases a fence made by glFenceSync; a fence that is not deleted keeps its driver object.
    void(APIENTRY* glDeleteSync)(GLsync) = nullptr;
};
// All pointers are null until a load succeeds. A later load that fails leaves the earlier table in
// place, since only the loader's local copy was changed. The table is replaced by a plain struct
// assignment without a lock, so no other thread may be calling through it during a load.
extern ShellGL g_ShellGL;

// Loads every entry from the current context; false (with the missing names)
// when one is absent.
bool ShellGL_Load(std::string* missing = nullptr);
