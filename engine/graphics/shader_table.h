// The game's own shaders: the SHDR chunk read into CShader records, their
// programs, and the wanted and active user shader that replaces the built-in
// programs for all drawing while it is set.
#pragma once
#include <cstdint>

struct CShader {
    int32_t index = 0;
    const char* name = nullptr;        // points into the game data
    uint32_t kind = 0;
    const char* texts[8] = {};         // texts[2] and texts[3]: GLSL vertex and fragment source
    const uint8_t* extensionData[6] = {};
    uint32_t extensionSizes[4] = {};
    char* errorText = nullptr;         // memory manager; null while the shader is fine
    uint8_t fragmentFailed = 0;
    int32_t attributeCount = 0;
    const char** attributeNames = nullptr;
    int32_t program = -1;
    int32_t baseTextureStage = -1;
    int32_t matricesUniform = -1;
    int32_t lightDirectionUniform = -1;
    int32_t lightPosRangeUniform = -1;
    int32_t lightColourUniform = -1;
    int32_t ambientUniform = -1;
    int32_t lightingEnabledUniform = -1;
};

// SHDR reader (registered with the chunk loop).
bool Shader_LoadChunk(const uint8_t* data, uint32_t size, const uint8_t* base);
void Shader_RegisterChunkReader();
bool Shader_Load(CShader* shader);
void Shader_FreeAll();

int32_t Shader_Count();
CShader* Shader_GetCShader(int32_t index);
bool Shader_Exists(int32_t index);
// Index of the first shader with that name, or -1.
int32_t Shader_Find(const char* name);
// Index in the shader's program uniform table of the uniform, or -1.
int32_t Shader_GetUniformIndex(const CShader* shader, const char* name);
// Stage of the shader's sampler of that name, or -1.
int32_t Shader_GetSamplerStage(const CShader* shader, const char* name);

// The user shader: wanted (set by the built-ins) and active (in use).
void Shader_SetWanted(CShader* shader);
CShader* Shader_Wanted();
CShader* Shader_Active();
bool Shader_Pending();
void Shader_Activate();
// Active := wanted, pending cleared; answers the active shader (activation).
CShader* Shader_MakeWantedActive();
// True when drawing through the shader (null: the built-in programs) writes
// the vertex colour times the texel at the place the matrices give, as the
// built-in textured program does; only a few plain forms are recognised.
bool Shader_DrawsTextureAsIs(const CShader* shader);
// Whether a game shader's fragment stage reads where its pixel lies in the
// target's rows (gl_FragCoord, dFdy, gl_PointCoord): such a shader sees the
// window's rows the other way up from a surface's.
bool Shader_ReadsTargetRows(const CShader* shader);
void Shader_UseProgram(const CShader* shader);
