// Choosing, binding and feeding a program for a batch draw.
#include "graphics/builtin_shaders.h"
#include "graphics/light_state.h"
#include "graphics/matrix_state.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/shader_program.h"
#include "graphics/shader_table.h"
#include "graphics/vertex_batch.h"
#include "graphics/vertex_format.h"

// Readies GL for one batch: BindShaderForFormat works out which usages the vertex format carries,
// takes the active user shader or a built-in program that fits them, feeds it matrices, fog, alpha
// test and lights from the shared state, and enables the vertex arrays it reads. The enabled
// locations are recorded in g_EnabledAttributes, from which Shader_DisableAttributes turns them
// off again. That call belongs between two binds, because a bind starts the record afresh without
// disabling what it listed.
EnabledAttributes g_EnabledAttributes;

namespace builtin_shader_bind_detail {

constexpr uint32_t kPos = 1u << VU_POSITION, kCol = 1u << VU_COLOUR, kNorm = 1u << VU_NORMAL,
                   kTex = 1u << VU_TEXCOORD;

// Reduces a format to one bit per usage. Repeated usages share a bit, usages outside the four are
// left out, and a custom format that is not found gives 0, which matches no built-in program.
uint32_t UsageSet(uint32_t format) {
    if (format == 16) return kPos | kCol;
    if (format == 24) return kPos | kCol | kTex;
    if ((format & VERTEX_FORMAT_CUSTOM_BIT) == 0) return kPos | kCol | kNorm | kTex;
    const VertexFormat* f = VertexFormat_Find(format);
    uint32_t set = 0;
    if (f != nullptr)
        for (int32_t i = 0; i < f->elementCount; ++i)
            if (f->elements[i].usage >= VU_POSITION && f->elements[i].usage <= VU_TEXCOORD)
                set |= 1u << f->elements[i].usage;
    return set;
}

void Enable(int32_t location) {
    EnabledAttributes& e = g_EnabledAttributes;
    // A negative location means the program lacks the attribute. When the record is full the array
    // is not enabled either, so nothing is on that Shader_DisableAttributes cannot turn off.
    if (location < 0 || e.count >= MAX_ENABLED_ATTRIBUTES) return;
    g_GL.glEnableVertexAttribArray(static_cast<GLuint>(location));
    e.locations[e.count++] = location;
}

}  // namespace builtin_shader_bind_detail

// The program must already be in use, since glUniform calls act on the current one.
void Shader_SetFogUniforms(const ShaderProgram* p) {
    const GLStateMirror& m = g_GLStateMirror;
    const int32_t* u = p->builtinUniforms;
    if (u[BU_VS_FOG_ENABLED] >= 0) g_GL.glUniform1i(u[BU_VS_FOG_ENABLED], m.fogEnable ? 1 : 0);
    if (u[BU_PS_FOG_ENABLED] >= 0) g_GL.glUniform1i(u[BU_PS_FOG_ENABLED], m.fogEnable ? 1 : 0);
    if (u[BU_FOG_START] >= 0) g_GL.glUniform1f(u[BU_FOG_START], m.fogStart);
    float range = m.fogEnd - m.fogStart;
    // The reciprocal spares the shader a division: start 100 and end 300 give 1 / 200 = 0.005. An
    // empty or reversed range sends 1 instead of dividing by zero.
    if (u[BU_RCP_FOG_RANGE] >= 0) g_GL.glUniform1f(u[BU_RCP_FOG_RANGE], range > 0.0f ? 1.0f / range : 1.0f);
    if (u[BU_FOG_COLOUR] >= 0) g_GL.glUniform4fv(u[BU_FOG_COLOUR], 1, m.fogColour);
}

void Shader_SetLightUniforms(const ShaderProgram* p, int32_t n) {
    if (n < 1) n = 1;
    if (n > MAX_LIGHTS) n = MAX_LIGHTS;
    float dirs[MAX_LIGHTS][4], dirCols[MAX_LIGHTS][4], points[MAX_LIGHTS][4], pointCols[MAX_LIGHTS][4];
    // Every slot gets a default direction or position and a black colour, so slots with no light
    // behind them add nothing to the uploaded arrays.
    for (int32_t i = 0; i < MAX_LIGHTS; ++i) {
        for (float* v : {dirs[i], points[i]}) {
            v[0] = 0, v[1] = 1, v[2] = 0, v[3] = 1;
        }
        for (float* v : {dirCols[i], pointCols[i]}) v[0] = v[1] = v[2] = v[3] = 0;
    }
    int32_t nd = 0, np = 0;
    // Directional (0) and point (1) lights fill separate arrays, each up to n. With n = 1 a second
    // directional light is dropped, yet a point light still finds room.
    for (const GraphicsLight& l : g_LightState.lights) {
        if (!l.enabled) continue;
        float(*slot)[4] = nullptr;
        float(*colour)[4] = nullptr;
        if (l.type == 1 && np < n) slot = &points[np], colour = &pointCols[np], ++np;
        if (l.type == 0 && nd < n) slot = &dirs[nd], colour = &dirCols[nd], ++nd;
        if (slot == nullptr) continue;
        for (int c = 0; c < 4; ++c) (*slot)[c] = l.posRange[c], (*colour)[c] = l.colour[c];
    }
    const int32_t* u = p->builtinUniforms;
    if (u[BU_LIGHT_AMBIENT] >= 0) g_GL.glUniform4fv(u[BU_LIGHT_AMBIENT], 1, g_LightState.ambient);
    // The rows lie end to end in memory, so one call from the first row uploads n vectors.
    if (u[BU_LIGHT_DIR_DIRECTION] >= 0) g_GL.glUniform4fv(u[BU_LIGHT_DIR_DIRECTION], n, dirs[0]);
    if (u[BU_LIGHT_DIR_COLOUR] >= 0) g_GL.glUniform4fv(u[BU_LIGHT_DIR_COLOUR], n, dirCols[0]);
    if (u[BU_LIGHT_POINT_POSRANGE] >= 0) g_GL.glUniform4fv(u[BU_LIGHT_POINT_POSRANGE], n, points[0]);
    if (u[BU_LIGHT_POINT_COLOUR] >= 0) g_GL.glUniform4fv(u[BU_LIGHT_POINT_COLOUR], n, pointCols[0]);
}

void Shader_DisableAttributes() {
    EnabledAttributes& e = g_EnabledAttributes;
    for (int32_t i = 0; i < e.count; ++i) g_GL.glDisableVertexAttribArray(static_cast<GLuint>(e.locations[i]));
    e.count = 0;
}

// Returns the program to draw with, or nullptr when no built-in program fits the usages or the
// chosen one is unavailable; no attribute is enabled then.
ShaderProgram* BindShaderForFormat(uint32_t format, bool opaqueWhite) {
    using namespace builtin_shader_bind_detail;
    g_EnabledAttributes.count = 0;
    const uint32_t usages = UsageSet(format);
    const GLStateMirror& m = g_GLStateMirror;
    const CShader* user = Shader_Active();
    // A user shader whose program is not found leaves p null, and the draw falls back to a
    // built-in program.
    ShaderProgram* p = user != nullptr ? Shader_Get(user->program) : nullptr;
    bool lit = false;
    int32_t lightCount = 0;
    if (p == nullptr) {
        // Fog adds 1 and alpha test 2, giving variants 0 to 3. Lit programs come in blocks of four
        // per light group, so group 1 with both on is 1 * 4 + 3 = 7.
        int32_t variant = (m.fogEnable ? 1 : 0) + (m.alphaTestEnable ? 2 : 0);
        int32_t id = -1;
        if (usages == (kPos | kCol | kNorm | kTex)) {
            lit = m.lightingEnable;
            lightCount = lit ? Light_Count() : 0;
            id = lit ? Shader_BuiltinProgram(BuiltinProgram::Lit, Shader_LightGroup(lightCount) * 4 + variant)
                     : Shader_BuiltinProgram(BuiltinProgram::Textured3D, variant);
        } else if (usages == (kPos | kCol | kTex)) {
            // The colour-free program when the colours are all opaque white
            // and it builds; the textured one otherwise.
            if (opaqueWhite && format == 24) id = Shader_BuiltinProgram(BuiltinProgram::TexturedWhite, variant);
            // Only format 24 tries the colour-free program; a custom format with the same usages
            // comes here with id still -1.
            if (Shader_Get(id) == nullptr) id = Shader_BuiltinProgram(BuiltinProgram::Textured, variant);
        } else if (usages == (kPos | kCol)) {
            id = Shader_BuiltinProgram(BuiltinProgram::Coloured, variant);
        } else {
            return nullptr;
        }
        p = Shader_Get(id);
        if (p == nullptr) return nullptr;
        // In use before the matrices are sent, or they would go to the previously bound program.
        Shader_UseProgramNow(id);
        if (p->builtinUniforms[BU_MATRICES] >= 0)
            g_GL.glUniformMatrix4fv(p->builtinUniforms[BU_MATRICES], MATRICES_MAX, GL_FALSE, GR_Matrix_All());
    } else if (user->matricesUniform >= 0) {
        // A user shader sees the matrices of this draw too, not those of the
        // moment it was set: views, surfaces (drawn upside down into their
        // textures) and the GUI layer each change them after a shader_set.
        Shader_UseProgramNow(user->program);
        Shader_SetUniformMatrix(user->matricesUniform, MATRICES_MAX, GR_Matrix_All());
    }
    if (m.fogEnable) Shader_SetFogUniforms(p);
    // The reference is kept as 0 to 255 and sent as a fraction: 51 becomes 0.2.
    if (m.alphaTestEnable) {
        if (p->builtinUniforms[BU_ALPHA_TEST_ENABLED] >= 0) g_GL.glUniform1i(p->builtinUniforms[BU_ALPHA_TEST_ENABLED], 1);
        if (p->builtinUniforms[BU_ALPHA_REF_VALUE] >= 0)
            g_GL.glUniform1f(p->builtinUniforms[BU_ALPHA_REF_VALUE],
                             static_cast<float>(static_cast<double>(m.alphaRef) / 255.0));
    }
    // Only the built-in branch sets lit, so a user shader gets no light arrays from here.
    if (lit) Shader_SetLightUniforms(p, Shader_LightSlots(lightCount));

    const VertexFormat* f = (format & VERTEX_FORMAT_CUSTOM_BIT) ? VertexFormat_Find(format) : nullptr;
    if (f != nullptr && user != nullptr && p->attributeCount > 0) {
        // Without usage data, attributes pair with format elements by position, as far as the
        // shorter list goes.
        if (p->attributeUsages == nullptr) {
            int32_t n = f->elementCount < p->attributeCount ? f->elementCount : p->attributeCount;
            for (int32_t i = 0; i < n; ++i) Enable(p->attributeLocations[i]);
        } else {
            // Matching on usage and usage index makes the element order irrelevant and keeps, say,
            // two texture coordinates apart. An attribute without a match stays disabled, and GL
            // then feeds it one constant value for all vertices.
            for (int32_t a = 0; a < p->attributeCount; ++a)
                for (int32_t i = 0; i < f->elementCount; ++i)
                    if (static_cast<int32_t>(f->elements[i].usage) == p->attributeUsages[a] &&
                        static_cast<int32_t>(f->glInfo[i].usageIndex) == p->attributeUsageIndices[a]) {
                        Enable(p->attributeLocations[a]);
                        break;
                    }
        }
    } else {
        if (usages & kPos) Enable(p->positionLocation);
        if (usages & kNorm) Enable(p->normalLocation);
        if (usages & kCol) Enable(p->colourLocation);
        if (usages & kTex) Enable(p->texcoordLocation);
    }
    return p;
}
