#include "graphics/gl_recorder.h"

#include <cstring>

GLRecorder g_GLRecorder;

// Returns copies in call order and matches the whole name. Attribute bindings are logged with the
// attribute appended, so they are found as "glBindAttribLocation in_Position", not by the bare
// function name.
std::vector<GLCall> GLRecorder::Named(const std::string& name) const {
    std::vector<GLCall> out;
    for (const GLCall& c : calls)
        if (c.name == name) out.push_back(c);
    return out;
}

namespace {

template <typename... A>
void Rec(const char* name, A... args) {
    g_GLRecorder.calls.push_back({name, {static_cast<double>(args)...}});
}

// The position in this list decides the location: lw_Matrices gets 10 and the last of the 13 names
// gets 22. Reordering it moves the locations.
const char* const kUniforms[] = {"lw_Matrices",
                                 "lw_VS_FogEnabled",
                                 "lw_FogStart",
                                 "lw_RcpFogRange",
                                 "lw_PS_FogEnabled",
                                 "lw_FogColour",
                                 "lw_AlphaTestEnabled",
                                 "lw_AlphaRefValue",
                                 "u_LightEnv.ambientcol",
                                 "u_LightEnv.m_dirLights_dir",
                                 "u_LightEnv.m_dirLights_diffusecol",
                                 "u_LightEnv.m_pointLights_posrange",
                                 "u_LightEnv.m_pointLights_diffusecol"};

// Shared by shaders and programs, and starts at 1 because GL uses 0 for no object. Installing
// again does not reset it, so tests cannot count on a particular name.
GLuint g_nextName = 1;

}  // namespace

// Gives -1 for an unlisted name, as GL does for a uniform the program lacks.
int32_t GLRecorder_UniformLocation(const char* name) {
    for (size_t i = 0; i < sizeof(kUniforms) / sizeof(kUniforms[0]); ++i)
        if (std::strcmp(kUniforms[i], name) == 0) return static_cast<int32_t>(10 + i);
    return -1;
}

void GLRecorder_Install() {
    // This empties the table, so an entry not assigned below stays null and must not be called. It
    // also marks the renderer as not initialised; a test that needs it running sets the flag
    // afterwards.
    GL_ClearFunctions();
    g_GLRecorder = GLRecorder{};
    // The lambdas capture nothing, since they must convert to plain function pointers; that is why
    // the recorder is a global.
    GLFunctionTable& t = g_GL;
    t.glEnable = [](GLenum c) { Rec("glEnable", c); };
    t.glDisable = [](GLenum c) { Rec("glDisable", c); };
    t.glDepthMask = [](GLboolean f) { Rec("glDepthMask", f); };
    t.glBlendFunc = [](GLenum s, GLenum d) { Rec("glBlendFunc", s, d); };
    t.glFrontFace = [](GLenum m) { Rec("glFrontFace", m); };
    t.glDepthFunc = [](GLenum f) { Rec("glDepthFunc", f); };
    t.glColorMask = [](GLboolean r, GLboolean g, GLboolean b, GLboolean a) { Rec("glColorMask", r, g, b, a); };
    t.glStencilOp = [](GLenum a, GLenum b, GLenum c) { Rec("glStencilOp", a, b, c); };
    t.glStencilFunc = [](GLenum f, GLint r, GLuint m) { Rec("glStencilFunc", f, r, m); };
    t.glStencilMask = [](GLuint m) { Rec("glStencilMask", m); };
    t.glUseProgram = [](GLuint p) { Rec("glUseProgram", p); };
    t.glEnableVertexAttribArray = [](GLuint i) { Rec("glEnableVertexAttribArray", i); };
    t.glDisableVertexAttribArray = [](GLuint i) { Rec("glDisableVertexAttribArray", i); };
    t.glVertexAttribPointer = [](GLuint i, GLint size, GLenum type, GLboolean norm, GLsizei stride, const void* p) {
        Rec("glVertexAttribPointer", i, size, type, norm, stride);
        // Larger indices are still logged but would not fit the arrays.
        if (i < 16) {
            g_GLRecorder.pointers[i] = p;
            g_GLRecorder.strides[i] = stride;
        }
    };
    t.glDrawArrays = [](GLenum mode, GLint first, GLsizei count) {
        Rec("glDrawArrays", mode, first, count);
        DrawRecord d{mode, count, g_GLRecorder.strides[0], {}};
        // Slot 0 is in_Position, and its pointer must be a client memory address still valid at
        // the draw. With a stride of 24 and three vertices, the floats at bytes 0, 24 and 48 are
        // read. A null pointer leaves the positions empty, but the draw is still recorded.
        const auto* base = static_cast<const uint8_t*>(g_GLRecorder.pointers[0]);
        for (GLsizei v = 0; base != nullptr && v < count; ++v) {
            float x;
            std::memcpy(&x, base + static_cast<size_t>(v) * d.stride, 4);
            d.positions.push_back(x);
        }
        g_GLRecorder.draws.push_back(d);
    };
    // Indexed draws are recorded as the vertices they draw, in draw order.
    t.glDrawRangeElements = [](GLenum mode, GLuint, GLuint, GLsizei count, GLenum type, const void* indices) {
        Rec("glDrawRangeElements", mode, count, type);
        DrawRecord d{mode, count, g_GLRecorder.strides[0], {}};
        const auto* base = static_cast<const uint8_t*>(g_GLRecorder.pointers[0]);
        const auto* index = static_cast<const GLuint*>(indices);
        // Indices 0, 1, 2, 2, 1, 3 give six positions from four vertices. Another index type is
        // recorded without positions, because the indices are read as 32-bit values.
        for (GLsizei v = 0; base != nullptr && index != nullptr && type == GL_UNSIGNED_INT && v < count; ++v) {
            float x;
            std::memcpy(&x, base + static_cast<size_t>(index[v]) * d.stride, 4);
            d.positions.push_back(x);
        }
        g_GLRecorder.draws.push_back(d);
    };
    t.glUniform1i = [](GLint l, GLint v) { Rec("glUniform1i", l, v); };
    t.glUniform1f = [](GLint l, GLfloat v) { Rec("glUniform1f", l, v); };
    t.glUniform4fv = [](GLint l, GLsizei n, const GLfloat* v) {
        Rec("glUniform4fv", l, n);
        // The values are appended to the call just logged, so Rec must come first. For n = 2 there
        // are 10 arguments: location, count and eight floats.
        for (GLsizei i = 0; i < 4 * n; ++i) g_GLRecorder.calls.back().args.push_back(v[i]);
    };
    t.glUniformMatrix4fv = [](GLint l, GLsizei n, GLboolean tr, const GLfloat*) { Rec("glUniformMatrix4fv", l, n, tr); };
    t.glCreateShader = [](GLenum) { return g_nextName++; };
    t.glShaderSource = [](GLuint, GLsizei, const GLchar* const*, const GLint*) {};
    t.glCompileShader = [](GLuint) {};
    t.glGetShaderiv = [](GLuint, GLenum, GLint* v) { *v = 1; };
    t.glDeleteShader = [](GLuint) {};
    t.glCreateProgram = []() { return g_nextName++; };
    t.glAttachShader = [](GLuint, GLuint) {};
    t.glBindAttribLocation = [](GLuint, GLuint i, const GLchar* n) {
        g_GLRecorder.calls.push_back({std::string("glBindAttribLocation ") + n, {static_cast<double>(i)}});
    };
    t.glLinkProgram = [](GLuint) {};
    // Only the link status reads as 1; other queries, such as the info log length, give 0.
    t.glGetProgramiv = [](GLuint, GLenum e, GLint* v) { *v = e == GL_LINK_STATUS ? 1 : 0; };
    t.glDeleteProgram = [](GLuint) {};
    // Fixed answers that ignore any earlier glBindAttribLocation. An unknown name gets 4, never
    // -1.
    t.glGetAttribLocation = [](GLuint, const GLchar* n) -> GLint {
        if (!std::strcmp(n, "in_Position")) return 0;
        if (!std::strcmp(n, "in_Colour")) return 1;
        if (!std::strcmp(n, "in_TextureCoord")) return 2;
        if (!std::strcmp(n, "in_Normal")) return 3;
        return 4;
    };
    t.glGetUniformLocation = [](GLuint, const GLchar* n) -> GLint { return GLRecorder_UniformLocation(n); };
}
