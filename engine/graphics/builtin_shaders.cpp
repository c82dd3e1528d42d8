// Generating the built-in programs.
#include "graphics/builtin_shaders.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/memory_manager.h"
#include "graphics/builtin_shader_sources.h"
#include "graphics/shader_program.h"

BuiltinShaderIds g_BuiltinShaders;

namespace builtin_shaders_detail {

constexpr uint32_t kVertexShader = 0x8B31;     // GL_VERTEX_SHADER
constexpr uint32_t kFragmentShader = 0x8B30;   // GL_FRAGMENT_SHADER

int32_t Build(int32_t variant, const char* vertexBody, const char* fragmentBody, bool lights) {
    char* vs = Shader_BuildSource(variant, g_ShaderHeader, g_VertexCommon, vertexBody, lights);
    char* fs = Shader_BuildSource(variant, g_ShaderHeader, g_FragmentCommon, fragmentBody, lights);
    char* error = nullptr;
    uint8_t fragmentFailed = 0;
    int32_t id = Shader_CreateProgram(vs, fs, &error, &fragmentFailed, 0, nullptr);
    MemFree(error);
    MemFree(vs);
    MemFree(fs);
    return id;
}

}  // namespace builtin_shaders_detail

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

void Shader_CreateBuiltins() {
    using namespace builtin_shaders_detail;
    BuiltinShaderIds& ids = g_BuiltinShaders;
    if (ids.textured[0] == -1)
        for (int32_t v = 0; v < 4; ++v) ids.textured[v] = Build(v, g_VertexBodyTextured, g_FragmentBodyTextured, false);
    if (ids.textured3D[0] == -1)
        for (int32_t v = 0; v < 4; ++v)
            ids.textured3D[v] = Build(v, g_VertexBodyTextured3D, g_FragmentBodyTextured, false);
    if (ids.lit[0] == -1)
        for (int32_t i = 0; i < 16; ++i) ids.lit[i] = Build(i, g_VertexBodyLit, g_FragmentBodyTextured, true);
    if (ids.coloured[0] == -1)
        for (int32_t v = 0; v < 4; ++v) ids.coloured[v] = Build(v, g_VertexBodyColoured, g_FragmentBodyColoured, false);
}

void Shader_ResetBuiltinIds() { g_BuiltinShaders = BuiltinShaderIds{}; }

int32_t Shader_LightGroup(int32_t c) {
    if (c <= 1) return 0;
    if (c == 2) return 1;
    if (c <= 4) return 2;
    return 3;
}

int32_t Shader_LightSlots(int32_t c) { return 1 << Shader_LightGroup(c); }
