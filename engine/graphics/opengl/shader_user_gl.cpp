// The active user shader: activation and uniform uploads.
#include <vector>

#include "graphics/light_state.h"
#include "graphics/matrix_state.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/shader_program.h"
#include "graphics/shader_table.h"
#include "graphics/vertex_batch.h"

namespace shader_user_gl_detail {

// Uploads uniform values to the active user shader and makes that shader current for drawing.
// Callers address a uniform by its place in the program's uniform table, not by GL location, and
// each setter resolves the index against the shader active at that moment, so an index looked up
// for one shader can mean another uniform after a switch. An index below 0 or past the table, or
// no active shader, turns the upload into a silent no-op. Shader_Activate relies on this when it
// sends the built-in matrices and lights through the same setters.
const ShaderUniform* ActiveUniform(int32_t index) {
    const CShader* s = Shader_Active();
    if (index < 0 || s == nullptr) return nullptr;
    const ShaderProgram* p = Shader_Get(s->program);
    if (p == nullptr || index >= p->uniformCount) return nullptr;
    return &p->uniforms[index];
}

}  // namespace shader_user_gl_detail

// Asks GL for the location, then searches the table for the entry holding it and returns that
// entry's index. The shader need not be active. The -1 for an unknown name can be passed on to the
// setters, which ignore it.
int32_t Shader_GetUniformIndex(const CShader* shader, const char* name) {
    if (shader == nullptr || name == nullptr) return -1;
    const ShaderProgram* p = Shader_Get(shader->program);
    if (p == nullptr) return -1;
    GLint location = g_GL.glGetUniformLocation(p->program, name);
    if (location < 0) return -1;
    for (int32_t i = 0; i < p->uniformCount; ++i)
        if (p->uniforms[i].location == location) return i;
    return -1;
}

void Shader_SetUniformI(int32_t index, int32_t n, const double* values) {
    const ShaderUniform* u = shader_user_gl_detail::ActiveUniform(index);
    if (u == nullptr || n < 1) return;
    // Clamped to the uniform's width, then to the four slots of v: three values sent to a
    // two-component uniform go out as two. The cast to GLint drops fractions, so 2.9 becomes 2 and
    // -2.9 becomes -2.
    if (n > u->components) n = u->components;
    if (n > 4) n = 4;
    GLint v[4] = {};
    for (int32_t i = 0; i < n; ++i) v[i] = static_cast<GLint>(values[i]);
    switch (n) {
        case 1: g_GL.glUniform1iv(u->location, 1, v); break;
        case 2: g_GL.glUniform2iv(u->location, 1, v); break;
        case 3: g_GL.glUniform3iv(u->location, 1, v); break;
        default: g_GL.glUniform4iv(u->location, 1, v); break;
    }
}

void Shader_SetUniformF(int32_t index, int32_t n, const double* values) {
    const ShaderUniform* u = shader_user_gl_detail::ActiveUniform(index);
    if (u == nullptr || n < 1) return;
    if (n > u->components) n = u->components;
    if (n > 4) n = 4;
    GLfloat v[4] = {};
    for (int32_t i = 0; i < n; ++i) v[i] = static_cast<GLfloat>(values[i]);
    switch (n) {
        case 1: g_GL.glUniform1fv(u->location, 1, v); break;
        case 2: g_GL.glUniform2fv(u->location, 1, v); break;
        case 3: g_GL.glUniform3fv(u->location, 1, v); break;
        default: g_GL.glUniform4fv(u->location, 1, v); break;
    }
}

// count is the number of floats in values, not the number of array elements.
void Shader_SetUniformFArray(int32_t index, int32_t count, const float* values) {
    const ShaderUniform* u = shader_user_gl_detail::ActiveUniform(index);
    if (u == nullptr || u->total == 0 || count < 1) return;
    if (u->columns > 1) {
        // Whole matrices only: 32 floats with a total of 16 give n = 2, and leftover floats are
        // dropped. GL_FALSE means the data is already in column order.
        GLsizei n = count / u->total;
        if (u->columns == 2) g_GL.glUniformMatrix2fv(u->location, n, GL_FALSE, values);
        if (u->columns == 3) g_GL.glUniformMatrix3fv(u->location, n, GL_FALSE, values);
        if (u->columns == 4) g_GL.glUniformMatrix4fv(u->location, n, GL_FALSE, values);
        return;
    }
    GLsizei n = count / u->components;
    switch (u->components) {
        case 1: g_GL.glUniform1fv(u->location, n, values); break;
        case 2: g_GL.glUniform2fv(u->location, n, values); break;
        case 3: g_GL.glUniform3fv(u->location, n, values); break;
        default: g_GL.glUniform4fv(u->location, n, values); break;
    }
}

void Shader_SetUniformIArray(int32_t index, int32_t count, const int32_t* values) {
    const ShaderUniform* u = shader_user_gl_detail::ActiveUniform(index);
    if (u == nullptr || u->total == 0 || count < 1) return;
    if (u->columns > 1) {
        // GL has no integer upload for matrices, so the values are widened to float and take the
        // float path, which resolves the index again.
        std::vector<float> f(values, values + count);
        Shader_SetUniformFArray(index, count, f.data());
        return;
    }
    GLsizei n = count / u->components;
    switch (u->components) {
        case 1: g_GL.glUniform1iv(u->location, n, values); break;
        case 2: g_GL.glUniform2iv(u->location, n, values); break;
        case 3: g_GL.glUniform3iv(u->location, n, values); break;
        default: g_GL.glUniform4iv(u->location, n, values); break;
    }
}

// Here count is a number of 4 x 4 matrices, unlike the array setters, which count single values.
void Shader_SetUniformMatrix(int32_t index, int32_t count, const float* values) {
    const ShaderUniform* u = shader_user_gl_detail::ActiveUniform(index);
    if (u == nullptr || u->components != 4) return;
    g_GL.glUniformMatrix4fv(u->location, count, GL_FALSE, values);
}

void Shader_Activate() {
    // Flushed before the program changes, so vertices already queued do not go out under the new
    // shader.
    FlushVerts();
    CShader* active = Shader_MakeWantedActive();
    Shader_UseProgram(active);
    if (active == nullptr) {
        g_BatchTextureStage = 0;
        return;
    }
    // The uploads below need the program current now.
    Shader_ApplyProgram();
    Shader_SetUniformMatrix(active->matricesUniform, MATRICES_MAX, GR_Matrix_All());
    g_BatchTextureStage = active->baseTextureStage;
    // User shaders get the lights as scripts defined them (the script-side
    // record), colours scaled by each light's enable factor.
    const LightRecord& ls = g_LightRecord;
    float ambient[4];
    // Byte i of the packed colour becomes component i, scaled by 1/255: 0xFF000080 gives 0.502, 0,
    // 0, 1.
    for (int i = 0; i < 4; ++i) ambient[i] = static_cast<float>((ls.ambient >> (8 * i)) & 0xFF) * 0.003921569f;
    Shader_SetUniformFArray(active->ambientUniform, 4, ambient);
    // Room for eight lights of four floats each; the loop writes at l * 4 + c, so MAX_LIGHTS must
    // not exceed 8 unless these arrays and the 32s below grow with it.
    float dirs[32], colours[32], posRange[32];
    for (int32_t l = 0; l < MAX_LIGHTS; ++l) {
        for (int c = 0; c < 4; ++c) {
            dirs[l * 4 + c] = ls.direction[l][c];
            posRange[l * 4 + c] = ls.posRange[l][c];
            // A light with enable 0 arrives as black, alpha included.
            colours[l * 4 + c] = ls.colour[l][c] * ls.enable[l];
        }
    }
    Shader_SetUniformFArray(active->lightDirectionUniform, 32, dirs);
    Shader_SetUniformFArray(active->lightColourUniform, 32, colours);
    Shader_SetUniformFArray(active->lightPosRangeUniform, 32, posRange);
    double on = g_GLStateMirror.lightingEnable ? 1.0 : 0.0;
    Shader_SetUniformI(active->lightingEnabledUniform, 1, &on);
}
