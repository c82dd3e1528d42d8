// Generating the built-in programs, each when it is first needed.
#include "graphics/builtin_shaders.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/console.h"
#include "base/memory_manager.h"
#include "graphics/builtin_shader_sources.h"
#include "graphics/renderer_state.h"
#include "graphics/shader_program.h"

// Turns a program group and an index into a program id, compiling the program on first use and
// keeping the id in g_BuiltinShaders. Shader_BuiltinProgram picks the slot, the failure flag and
// the two bodies; Build assembles both texts, links them and reports a failure. The other creation
// functions are loops or single calls over Shader_BuiltinProgram, so they share its cache and its
// rule of trying once. Shader_ResetBuiltinIds clears ids and flags together.
BuiltinShaderIds g_BuiltinShaders;

namespace builtin_shaders_detail {

constexpr uint32_t kVertexShader = 0x8B31;     // GL_VERTEX_SHADER
constexpr uint32_t kFragmentShader = 0x8B30;   // GL_FRAGMENT_SHADER

// Flags follow the failedAt numbers: textured 0 to 3, textured 3-D 4 to 7, lit 8 to 23, coloured
// 24 to 27, white 28 to 31.
bool g_failed[BUILTIN_SHADER_COUNT + 4] = {};   // built once and did not link (then the white ones)

// Indexed by the BuiltinProgram value, so the order must match that enum.
const char* const kGroupNames[] = {"textured", "textured 3-D", "lit", "coloured", "textured white"};

// A variant that does not build is reported once (it is not tried again),
// so a driver that rejects one is seen at once and not as a batch that
// silently draws nothing.
int32_t Build(BuiltinProgram group, int32_t variant, const char* vertexBody, const char* fragmentBody, bool lights) {
    // Both stages get the same variant bits, so fog and alpha test are switched on in the two
    // texts together.
    char* vs = Shader_BuildSource(variant, g_ShaderHeader, g_VertexCommon, vertexBody, lights);
    char* fs = Shader_BuildSource(variant, g_ShaderHeader, g_FragmentCommon, fragmentBody, lights);
    char* error = nullptr;
    uint8_t fragmentFailed = 0;
    int32_t id = Shader_CreateProgram(vs, fs, &error, &fragmentFailed, 0, nullptr);
    if (id < 0)
        g_pReleaseConsole->Output("OpenGL: the built-in %s shader, variant %d, failed to build (%s shader): %s\n",
                                  kGroupNames[static_cast<int32_t>(group)], variant,
                                  fragmentFailed ? "fragment" : "vertex or link", error ? error : "no log");
    // Freed only after the report, which still reads the log.
    MemFree(error);
    MemFree(vs);
    MemFree(fs);
    return id;
}

}  // namespace builtin_shaders_detail

// Bit 0 gives fog, bit 1 the alpha test, and bits 2 and 3 the light group. Lit index 6 is group 1
// with variant 2, so it defines USE_ALPHATEST and MAX_VS_LIGHTS 2. The defines go between header
// and common part: after #version, yet before the code that tests them. A null piece counts as
// empty text. The caller frees the result with MemFree.
char* Shader_BuildSource(int32_t variant, const char* header, const char* common, const char* body,
                         bool withLightCount) {
    std::string text = header ? header : "";
    if (variant & 1) text += "#define USE_FOG\n";
    if (variant & 2) text += "#define USE_ALPHATEST\n";
    if (withLightCount) text += "#define MAX_VS_LIGHTS " + std::to_string(1 << ((variant >> 2) & 3)) + "\n";
    text += common ? common : "";
    text += body ? body : "";
    char* out = static_cast<char*>(MemAlloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

int32_t Shader_BuiltinProgram(BuiltinProgram group, int32_t index) {
    using namespace builtin_shaders_detail;
    BuiltinShaderIds& ids = g_BuiltinShaders;
    int32_t* slot = nullptr;
    int32_t failedAt = 0;
    const char* vertexBody = nullptr;
    const char* fragmentBody = g_FragmentBodyTextured;
    switch (group) {
        case BuiltinProgram::Textured:
            // The range is checked before the slot address is taken, so a bad index never reaches
            // the arrays.
            if (index < 0 || index >= 4) return -1;
            slot = &ids.textured[index], failedAt = index, vertexBody = g_VertexBodyTextured;
            break;
        case BuiltinProgram::Textured3D:
            if (index < 0 || index >= 4) return -1;
            slot = &ids.textured3D[index], failedAt = 4 + index, vertexBody = g_VertexBodyTextured3D;
            break;
        case BuiltinProgram::Lit:
            // Four light groups times four variants.
            if (index < 0 || index >= 16) return -1;
            slot = &ids.lit[index], failedAt = 8 + index, vertexBody = g_VertexBodyLit;
            break;
        case BuiltinProgram::Coloured:
            if (index < 0 || index >= 4) return -1;
            slot = &ids.coloured[index], failedAt = 24 + index, vertexBody = g_VertexBodyColoured;
            fragmentBody = g_FragmentBodyColoured;
            break;
        case BuiltinProgram::TexturedWhite:
            if (index < 0 || index >= 4) return -1;
            // The white programs lie past the counted 28, which is why g_failed has four extra
            // entries.
            slot = &ids.texturedWhite[index], failedAt = BUILTIN_SHADER_COUNT + index;
            vertexBody = g_VertexBodyTexturedWhite, fragmentBody = g_FragmentBodyTexturedWhite;
            break;
    }
    // A program that failed once is not compiled again on every draw; with
    // no graphics started (-headless) there is nothing to compile with.
    if (*slot == -1 && !g_failed[failedAt] && g_RendererState.initialised) {
        *slot = Build(group, index, vertexBody, fragmentBody, group == BuiltinProgram::Lit);
        // Set only after a real attempt. A call made before the renderer is initialised returns -1
        // without the flag, so a later call can still build.
        g_failed[failedAt] = *slot == -1;
    }
    return *slot;
}

void Shader_CreateBuiltins() {
    for (int32_t v = 0; v < 4; ++v) Shader_BuiltinProgram(BuiltinProgram::Textured, v);
    for (int32_t v = 0; v < 4; ++v) Shader_BuiltinProgram(BuiltinProgram::Textured3D, v);
    for (int32_t i = 0; i < 16; ++i) Shader_BuiltinProgram(BuiltinProgram::Lit, i);
    for (int32_t v = 0; v < 4; ++v) Shader_BuiltinProgram(BuiltinProgram::Coloured, v);
}

// Counts flags, not attempts: failures from earlier draws are included, and without an initialised
// renderer nothing is tried or newly counted.
int32_t Shader_BuildEveryBuiltin() {
    Shader_CreateBuiltins();
    for (int32_t v = 0; v < 4; ++v) Shader_BuiltinProgram(BuiltinProgram::TexturedWhite, v);
    int32_t failed = 0;
    for (bool f : builtin_shaders_detail::g_failed) failed += f ? 1 : 0;
    return failed;
}

// Both results are stored before they are combined, so a textured failure does not stop the
// coloured program from being tried and reported.
bool Shader_CreateFirstBuiltins() {
    const bool textured = Shader_BuiltinProgram(BuiltinProgram::Textured, 0) >= 0;
    const bool coloured = Shader_BuiltinProgram(BuiltinProgram::Coloured, 0) >= 0;
    return textured && coloured;
}

// Only forgets the ids; no program is deleted here. Clearing the flags lets variants that failed
// be tried again.
void Shader_ResetBuiltinIds() {
    g_BuiltinShaders = BuiltinShaderIds{};
    for (bool& failed : builtin_shaders_detail::g_failed) failed = false;
}

// Rounds the count up to the next power of two: 3 lights give group 2, 5 or more give group 3, and
// 0 or less gives group 0.
int32_t Shader_LightGroup(int32_t c) {
    if (c <= 1) return 0;
    if (c == 2) return 1;
    if (c <= 4) return 2;
    return 3;
}

// Never less than one slot: 0 lights give 1, 3 give 4, 8 give 8.
int32_t Shader_LightSlots(int32_t c) { return 1 << Shader_LightGroup(c); }
