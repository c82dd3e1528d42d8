// The built-in programs: one per vertex layout and per combination of fog,
// alpha test and light slots, and the bind that picks one for each batch
// draw. Each is compiled when a draw first needs it (a GL compile and link
// costs milliseconds, and most games use a few of the 28); the start-up
// builds the plain textured and coloured ones, so that a GL that cannot
// build them fails the start.
#pragma once
#include <cstdint>

struct ShaderProgram;

constexpr int32_t BUILTIN_SHADER_COUNT = 28;

// Program-table indices, -1 while not built. Variant: bit 0 fog, bit 1 alpha
// test; lit index: light group * 4 + variant.
struct BuiltinShaderIds {
    int32_t textured[4] = {-1, -1, -1, -1};
    int32_t textured3D[4] = {-1, -1, -1, -1};
    int32_t lit[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t coloured[4] = {-1, -1, -1, -1};
    // Textured without the colour, for batches whose colours are all opaque
    // white (the same pixels, less work per pixel); outside the count above:
    // `Shader_CreateBuiltins` leaves them to the first white batch.
    int32_t texturedWhite[4] = {-1, -1, -1, -1};
};
extern BuiltinShaderIds g_BuiltinShaders;

// header + variant defines (+ the light-slot define) + common part + body, as
// a new memory-manager text.
char* Shader_BuildSource(int32_t variant, const char* header, const char* common, const char* body,
                         bool withLightCount);
enum class BuiltinProgram { Textured, Textured3D, Lit, Coloured, TexturedWhite };
// The program-table index of a built-in (index: the variant, or for Lit the
// lit index), built on first use; -1 when it does not build (tried once) or
// while the graphics back end is not started.
int32_t Shader_BuiltinProgram(BuiltinProgram group, int32_t index);
// Builds every built-in program of the count not built yet.
void Shader_CreateBuiltins();
// Builds all of them, the texturedWhite ones too; the number that failed
// (each failure is reported once on the release console).
int32_t Shader_BuildEveryBuiltin();
// The start-up's: textured and coloured variant 0; false when either fails.
bool Shader_CreateFirstBuiltins();
void Shader_ResetBuiltinIds();
// Light group (0..3) and slot count (1, 2, 4, 8) of a light count 0..8.
int32_t Shader_LightGroup(int32_t lightCount);
int32_t Shader_LightSlots(int32_t lightCount);

// The attribute arrays the last bind enabled.
constexpr int32_t MAX_ENABLED_ATTRIBUTES = 64;
struct EnabledAttributes {
    int32_t count = 0;
    int32_t locations[MAX_ENABLED_ATTRIBUTES] = {};
};
extern EnabledAttributes g_EnabledAttributes;

// Picks, binds and feeds the program for a batch of that format, enabling the
// attribute arrays it needs; null when the format cannot be drawn.
// `opaqueWhite`: every vertex colour is 0xFFFFFFFF, so the built-in textured
// program may leave the colour out.
ShaderProgram* BindShaderForFormat(uint32_t format, bool opaqueWhite = false);
void Shader_SetFogUniforms(const ShaderProgram* record);
void Shader_SetLightUniforms(const ShaderProgram* record, int32_t slots);
void Shader_DisableAttributes();
