// The program table: every GLSL program the renderer uses, built-in and the
// game's own, with the attribute, sampler and uniform locations looked up
// when it was linked. A program is named by its index in the table.
#pragma once
#include <cstdint>

enum BuiltinUniform : int32_t {
    BU_MATRICES,
    BU_BASE_TEXTURE,
    BU_LIGHTING_ENABLED,
    BU_VS_FOG_ENABLED,
    BU_FOG_START,
    BU_RCP_FOG_RANGE,
    BU_PS_FOG_ENABLED,
    BU_FOG_COLOUR,
    BU_ALPHA_TEST_ENABLED,
    BU_ALPHA_REF_VALUE,
    BU_LIGHT_AMBIENT,
    BU_LIGHT_DIR_DIRECTION,
    BU_LIGHT_DIR_COLOUR,
    BU_LIGHT_POINT_POSRANGE,
    BU_LIGHT_POINT_COLOUR,
    BU_COUNT,
};

// Names of the built-in uniforms, in the order above.
extern const char* const g_BuiltinUniformNames[BU_COUNT];

struct ShaderSampler {
    char* name;
    int32_t location;
    int32_t stage;
};

struct ShaderUniform {
    char* name;
    int32_t location;
    uint32_t type;
    int32_t components;
    int32_t columns;
    int32_t total;
    int32_t arraySize;
};

struct ShaderProgram {
    uint32_t vertexShader = 0;     // 0 before the first compile, ~0 after deletion
    uint32_t fragmentShader = 0;
    uint32_t program = 0;
    char* vertexSource = nullptr;
    char* fragmentSource = nullptr;
    ShaderSampler* samplers = nullptr;
    int32_t samplerCount = 0;
    int32_t positionLocation = -1, normalLocation = -1, texcoordLocation = -1, colourLocation = -1;
    int32_t* attributeLocations = nullptr;
    int32_t attributeCount = 0;
    int32_t* attributeUsages = nullptr;
    int32_t* attributeUsageIndices = nullptr;
    int32_t builtinUniforms[BU_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    ShaderUniform* uniforms = nullptr;
    int32_t uniformCount = 0;
};

constexpr uint32_t SHADER_GL_DELETED = 0xFFFFFFFFu;

// Compiles and links a new program and appends it; its index, or -1 (with the
// log in *error, a memory-manager text, and *fragmentFailed) on failure.
int32_t Shader_CreateProgram(const char* vertexText, const char* fragmentText, char** error,
                             uint8_t* fragmentFailed, int32_t attributeCount, const char* const* attributeNames);
// The GL shader (kind GL_VERTEX_SHADER or GL_FRAGMENT_SHADER), or 0.
uint32_t Shader_Compile(uint32_t kind, const char* text, char** error);
bool Shader_Link(ShaderProgram* record, char** error, uint8_t* fragmentFailed, int32_t attributeCount,
                 const char* const* attributeNames);
void Shader_GetAttributeLocations(ShaderProgram* record, int32_t count, const char* const* names);
void Shader_GetUniformLocations(ShaderProgram* record);
ShaderProgram* Shader_Get(int32_t index);
int32_t Shader_ProgramCount();
void Shader_RelinkProgram(int32_t index);
void Shader_FreeProgram(ShaderProgram* record);

// The usage of an attribute name: 1 position, 2 colour, 3 normal, 4 anything else.
int32_t Shader_AttributeUsage(const char* name);

// Program selection: the wanted program becomes current at the next apply.
void Shader_SetWantedProgram(int32_t index);
void Shader_ApplyProgram();
bool Shader_ProgramChangePending();
int32_t Shader_AppliedProgram();
// Makes a program current at once (the built-in bind).
void Shader_UseProgramNow(int32_t index);

void Shader_DeleteGLObjects();
void Shader_RestorePrograms();
void Shader_FreeAllPrograms();

// Uniform uploads into the active user shader's program (index into its
// uniform table); each does nothing for a bad index or without one.
void Shader_SetUniformI(int32_t index, int32_t n, const double* values);
void Shader_SetUniformF(int32_t index, int32_t n, const double* values);
void Shader_SetUniformIArray(int32_t index, int32_t count, const int32_t* values);
void Shader_SetUniformFArray(int32_t index, int32_t count, const float* values);
void Shader_SetUniformMatrix(int32_t index, int32_t count, const float* values);
