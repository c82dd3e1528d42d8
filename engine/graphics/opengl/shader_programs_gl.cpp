// The program table: compiling, linking, location lookup and selection.
#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/shader_program.h"

// The order is a contract with the BU_ constants: Shader_Link stores the location of name u in
// builtinUniforms[u]. A constant added without its name would leave a null pointer at the end of
// this array.
const char* const g_BuiltinUniformNames[BU_COUNT] = {
    "lw_Matrices",           "lw_BaseTexture",   "lw_LightingEnabled",         "lw_VS_FogEnabled",
    "lw_FogStart",           "lw_RcpFogRange",   "lw_PS_FogEnabled",           "lw_FogColour",
    "lw_AlphaTestEnabled",   "lw_AlphaRefValue", "u_LightEnv.ambientcol",      "u_LightEnv.m_dirLights_dir",
    "u_LightEnv.m_dirLights_diffusecol",         "u_LightEnv.m_pointLights_posrange",
    "u_LightEnv.m_pointLights_diffusecol"};

namespace shader_programs_detail {

// A program's index is its handle. Entries are only appended, so an index stays valid until
// Shader_FreeAllPrograms.
ShaderProgram** g_programs = nullptr;
int32_t g_count = 0;
// Selection is lazy: g_wanted is what callers asked for, g_applied what was last given to GL, and
// g_dirty tells Shader_ApplyProgram that a bind is due. -1 means no program.
int32_t g_wanted = -1;
int32_t g_applied = -1;
bool g_dirty = false;

// The text must not be null. The copy belongs to the caller, who releases it with MemFree.
char* CopyText(const char* text) {
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MemAlloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

void StoreError(char** error, const char* text) {
    if (error == nullptr) return;
    g_pDebugConsole->Output("Copying error %s\n", text);
    // The old message is released before the new one is copied, so *error must be initialised by
    // the caller, and text must not point into it.
    MemFree(*error);
    *error = CopyText(text);
}

// For a matrix this is the height of one column. The default of 4 covers GL_FLOAT_VEC4 and
// GL_FLOAT_MAT4.
int32_t Components(GLenum type) {
    switch (type) {
        case GL_FLOAT:
        case GL_INT:
        case GL_BOOL: return 1;
        case GL_FLOAT_VEC2:
        case GL_INT_VEC2:
        case GL_BOOL_VEC2:
        case GL_FLOAT_MAT2: return 2;
        case GL_FLOAT_VEC3:
        case GL_INT_VEC3:
        case GL_BOOL_VEC3:
        case GL_FLOAT_MAT3: return 3;
        default: return 4;
    }
}

int32_t Columns(GLenum type) {
    switch (type) {
        case GL_FLOAT_MAT2: return 2;
        case GL_FLOAT_MAT3: return 3;
        case GL_FLOAT_MAT4: return 4;
        default: return 1;
    }
}

// Marks the names as deleted, so a second call does nothing and Shader_RestorePrograms can tell
// which programs need building again. Names that are 0, as after a failed link, are skipped.
void DeleteGL(ShaderProgram* p) {
    if (p->program != 0 && p->program != SHADER_GL_DELETED) g_GL.glDeleteProgram(p->program);
    if (p->vertexShader != 0 && p->vertexShader != SHADER_GL_DELETED) g_GL.glDeleteShader(p->vertexShader);
    if (p->fragmentShader != 0 && p->fragmentShader != SHADER_GL_DELETED) g_GL.glDeleteShader(p->fragmentShader);
    p->program = p->vertexShader = p->fragmentShader = SHADER_GL_DELETED;
}

// Each entry owns its name, so the names go before the arrays. Pointers and counts are reset so
// that Shader_GetUniformLocations can fill the tables afresh on a relink.
void FreeTables(ShaderProgram* p) {
    for (int32_t i = 0; i < p->samplerCount; ++i) MemFree(p->samplers[i].name);
    MemFree(p->samplers);
    p->samplers = nullptr;
    p->samplerCount = 0;
    for (int32_t i = 0; i < p->uniformCount; ++i) MemFree(p->uniforms[i].name);
    MemFree(p->uniforms);
    p->uniforms = nullptr;
    p->uniformCount = 0;
}

}  // namespace shader_programs_detail

// Returns the shader's name, or 0 on failure with nothing left in GL. With a non-null error the
// caller receives a copy of the message to free.
uint32_t Shader_Compile(uint32_t kind, const char* text, char** error) {
    using namespace shader_programs_detail;
    GLuint shader = g_GL.glCreateShader(kind);
    if (shader == 0) {
        if (error) {
            g_pDebugConsole->Output("Could not create GL shader object\n");
            StoreError(error, "Could not create GL shader object\n");
        }
        return 0;
    }
    g_GL.glShaderSource(shader, 1, &text, nullptr);
    g_GL.glCompileShader(shader);
    GLint ok = 0;
    g_GL.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    g_GL.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // Some log is asked for even when the reported length says it is empty. The extra zeroed byte
    // in the buffer keeps the text terminated whatever the driver writes.
    if (length < 2) length = 1024;
    char* log = static_cast<char*>(MemAllocClear(static_cast<size_t>(length) + 1));
    g_GL.glGetShaderInfoLog(shader, length, nullptr, log);
    g_pDebugConsole->Output("Error compiling shader:\n%s\n", log);
    g_pDebugConsole->Output("\n%s\n", text);
    StoreError(error, log);
    MemFree(log);
    g_GL.glDeleteShader(shader);
    return 0;
}

// Builds the GL program from the sources kept in p. fragmentFailed becomes 1 only if the fragment
// shader did not compile, 0 on other failures, and is not written on success. A failure leaves the
// objects made so far in p, which Shader_CreateProgram releases through Shader_FreeProgram.
bool Shader_Link(ShaderProgram* p, char** error, uint8_t* fragmentFailed, int32_t attributeCount,
                 const char* const* attributeNames) {
    using namespace shader_programs_detail;
    // Stands in for a null fragmentFailed, so the failure paths can write without testing.
    uint8_t scratch = 0;
    if (fragmentFailed == nullptr) fragmentFailed = &scratch;
    p->vertexShader = Shader_Compile(GL_VERTEX_SHADER, p->vertexSource, error);
    if (p->vertexShader == 0) {
        *fragmentFailed = 0;
        return false;
    }
    p->fragmentShader = Shader_Compile(GL_FRAGMENT_SHADER, p->fragmentSource, error);
    if (p->fragmentShader == 0) {
        *fragmentFailed = 1;
        return false;
    }
    p->program = g_GL.glCreateProgram();
    if (p->program == 0) {
        StoreError(error, "Could not create GL program object\n");
        *fragmentFailed = 0;
        return false;
    }
    g_GL.glAttachShader(p->program, p->vertexShader);
    g_GL.glAttachShader(p->program, p->fragmentShader);
    // Attribute 0 must be an array the draws enable (compatibility contexts
    // alias it with the fixed vertex position).
    g_GL.glBindAttribLocation(p->program, 0, "in_Position");
    g_GL.glLinkProgram(p->program);
    GLint ok = 0;
    g_GL.glGetProgramiv(p->program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        g_GL.glGetProgramiv(p->program, GL_INFO_LOG_LENGTH, &length);
        if (length < 2) length = 1024;
        char* log = static_cast<char*>(MemAllocClear(static_cast<size_t>(length) + 1));
        g_GL.glGetProgramInfoLog(p->program, length, nullptr, log);
        g_pDebugConsole->Output("Error linking program:\n%s\n", log);
        StoreError(error, log);
        MemFree(log);
        *fragmentFailed = 0;
        return false;
    }
    // GL answers -1 for a name the linked program does not use, so these locations and the uniform
    // ones below must be checked or tolerated by their users.
    p->positionLocation = g_GL.glGetAttribLocation(p->program, "in_Position");
    p->normalLocation = g_GL.glGetAttribLocation(p->program, "in_Normal");
    p->texcoordLocation = g_GL.glGetAttribLocation(p->program, "in_TextureCoord");
    p->colourLocation = g_GL.glGetAttribLocation(p->program, "in_Colour");
    for (int32_t u = 0; u < BU_COUNT; ++u)
        p->builtinUniforms[u] = g_GL.glGetUniformLocation(p->program, g_BuiltinUniformNames[u]);
    Shader_GetUniformLocations(p);
    if (attributeCount > 0 && attributeNames != nullptr)
        Shader_GetAttributeLocations(p, attributeCount, attributeNames);
    return true;
}

// Lists the active uniforms in two passes, the first to size the two tables and the second to fill
// them, and gives each 2D sampler its texture stage. It leaves no program in use.
void Shader_GetUniformLocations(ShaderProgram* p) {
    using namespace shader_programs_detail;
    FreeTables(p);
    // glUniform1i writes to the program in use, so this one must be current while the stages are
    // assigned.
    g_GL.glUseProgram(p->program);
    GLint active = 0;
    g_GL.glGetProgramiv(p->program, GL_ACTIVE_UNIFORMS, &active);
    // Names longer than 127 characters are cut to fit.
    char name[128];
    int32_t samplers = 0, others = 0, baseAt = -1;
    for (GLint i = 0; i < active; ++i) {
        GLint size = 0;
        GLenum type = 0;
        name[0] = 0;
        g_GL.glGetActiveUniform(p->program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
        // Cube samplers get neither a table entry nor a stage. Both passes must skip them alike,
        // or the counts would not fit what is stored.
        if (type == GL_SAMPLER_CUBE) continue;
        if (type == GL_SAMPLER_2D) {
            if (std::strcmp(name, "lw_BaseTexture") == 0) baseAt = samplers;
            ++samplers;
        } else {
            ++others;
        }
    }
    // At least one entry is allocated, so the tables exist even for a program without samplers or
    // uniforms.
    p->samplers = static_cast<ShaderSampler*>(MemAllocClear(sizeof(ShaderSampler) * (samplers > 0 ? samplers : 1)));
    p->uniforms = static_cast<ShaderUniform*>(MemAllocClear(sizeof(ShaderUniform) * (others > 0 ? others : 1)));
    // lw_BaseTexture takes stage 0 wherever GL lists it and the others follow in order. Samplers
    // A, lw_BaseTexture, B give baseAt 1 and stages 1, 0, 2; with A and B alone, baseAt is -1,
    // which no index equals, and they get 0 and 1.
    int32_t nextStage = baseAt >= 0 ? 1 : 0, samplerIndex = 0;
    for (GLint i = 0; i < active; ++i) {
        GLint size = 0;
        GLenum type = 0;
        name[0] = 0;
        g_GL.glGetActiveUniform(p->program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
        if (type == GL_SAMPLER_CUBE) continue;
        GLint location = g_GL.glGetUniformLocation(p->program, name);
        if (type == GL_SAMPLER_2D) {
            int32_t stage = samplerIndex++ == baseAt ? 0 : nextStage++;
            // Entry i describes stage i.
            ShaderSampler& s = p->samplers[stage];
            s = {CopyText(name), location, stage};
            g_GL.glUniform1i(location, stage);
            ++p->samplerCount;
        } else {
            ShaderUniform& u = p->uniforms[p->uniformCount++];
            int32_t components = Components(type), columns = Columns(type);
            // The sixth value is the number of scalars in one element: GL_FLOAT_MAT3 gives 3 * 3 =
            // 9, GL_FLOAT_VEC2 gives 2 * 1 = 2. The last, size, is the array length, 1 for a plain
            // uniform.
            u = {CopyText(name), location, type, components, columns, components * columns, size};
        }
    }
    g_GL.glUseProgram(0);
    // GL no longer runs the applied program: the next bind must issue it again.
    g_applied = -1;
    // With no program wanted there is nothing to issue, and the flag stays clear.
    g_dirty = g_wanted != -1;
}

// Sorts an attribute by name: 1 for position, 2 for colour, 3 for normal, 4 for the rest. Colour
// accepts both spellings, bare or with a number from 0 to 16: in_Colour3 gives 2, while
// in_Colour17 and in_ColourX give 4.
int32_t Shader_AttributeUsage(const char* name) {
    if (std::strcmp(name, "in_Position") == 0) return 1;
    if (std::strcmp(name, "in_Normal") == 0) return 3;
    for (const char* stem : {"in_Colour", "in_Color"}) {
        size_t n = std::strlen(stem);
        if (std::strncmp(name, stem, n) != 0) continue;
        const char* rest = name + n;
        if (*rest == 0) return 2;
        char* end = nullptr;
        long k = std::strtol(rest, &end, 10);
        // strtol also accepts spaces and a sign, so the first character must be a digit for the
        // rest to count as a plain number.
        if (*end == 0 && rest[0] >= '0' && rest[0] <= '9' && k >= 0 && k <= 16) return 2;
    }
    return 4;
}

// Fills three parallel arrays, one entry for each name, replacing those of an earlier call. A null
// name is treated as an empty one.
void Shader_GetAttributeLocations(ShaderProgram* p, int32_t count, const char* const* names) {
    MemFree(p->attributeLocations);
    MemFree(p->attributeUsages);
    MemFree(p->attributeUsageIndices);
    size_t bytes = sizeof(int32_t) * static_cast<size_t>(count);
    p->attributeLocations = static_cast<int32_t*>(MemAllocClear(bytes));
    p->attributeUsages = static_cast<int32_t*>(MemAllocClear(bytes));
    p->attributeUsageIndices = static_cast<int32_t*>(MemAllocClear(bytes));
    p->attributeCount = count;
    for (int32_t i = 0; i < count; ++i) {
        const char* name = names[i] ? names[i] : "";
        p->attributeLocations[i] = g_GL.glGetAttribLocation(p->program, name);
        p->attributeUsages[i] = Shader_AttributeUsage(name);
        // Numbers the attributes that share a usage in the order given: in_Position,
        // in_TextureCoord, in_TextureCoord1 have usages 1, 4, 4 and indices 0, 0, 1.
        for (int32_t k = 0; k < i; ++k)
            if (p->attributeUsages[k] == p->attributeUsages[i]) ++p->attributeUsageIndices[i];
    }
}

// Returns the new program's index, or -1 with nothing added to the table. The sources are copied
// because Shader_RelinkProgram and Shader_RestorePrograms compile from them again long after the
// caller's text may be gone.
int32_t Shader_CreateProgram(const char* vertexText, const char* fragmentText, char** error,
                             uint8_t* fragmentFailed, int32_t attributeCount, const char* const* attributeNames) {
    using namespace shader_programs_detail;
    auto* p = new ShaderProgram();
    p->vertexSource = CopyText(vertexText ? vertexText : "");
    p->fragmentSource = CopyText(fragmentText ? fragmentText : "");
    if (!Shader_Link(p, error, fragmentFailed, attributeCount, attributeNames)) {
        Shader_FreeProgram(p);
        return -1;
    }
    // The table may move when it grows, but it holds pointers, so a ShaderProgram* from Shader_Get
    // stays valid.
    g_programs = static_cast<ShaderProgram**>(MemReAlloc(g_programs, sizeof(ShaderProgram*) * (g_count + 1)));
    g_programs[g_count] = p;
    return g_count++;
}

ShaderProgram* Shader_Get(int32_t index) {
    using namespace shader_programs_detail;
    return index >= 0 && index < g_count ? g_programs[index] : nullptr;
}

int32_t Shader_ProgramCount() { return shader_programs_detail::g_count; }

void Shader_RelinkProgram(int32_t index) {
    ShaderProgram* p = Shader_Get(index);
    if (p == nullptr) return;
    shader_programs_detail::DeleteGL(p);
    // DeleteGL left the deleted mark in these fields. Zero says that nothing exists yet, which is
    // also what DeleteGL skips if the build stops early.
    p->program = p->vertexShader = p->fragmentShader = 0;
    Shader_Link(p, nullptr, nullptr, 0, nullptr);
}

// Copes with null and with a half-built program. It does not take p out of g_programs, so it suits
// only programs not yet in the table or a table about to be dropped.
void Shader_FreeProgram(ShaderProgram* p) {
    if (p == nullptr) return;
    shader_programs_detail::DeleteGL(p);
    shader_programs_detail::FreeTables(p);
    MemFree(p->vertexSource);
    MemFree(p->fragmentSource);
    MemFree(p->attributeLocations);
    MemFree(p->attributeUsages);
    MemFree(p->attributeUsageIndices);
    delete p;
}

void Shader_SetWantedProgram(int32_t index) {
    using namespace shader_programs_detail;
    if (index == g_wanted) return;
    g_wanted = index;
    // Going back to the applied program cancels the change: with 3 applied, asking for 5 sets the
    // flag and asking for 3 again clears it, so GL sees no call.
    g_dirty = index != g_applied;
}

void Shader_ApplyProgram() {
    using namespace shader_programs_detail;
    if (!g_dirty) return;
    g_dirty = false;
    ShaderProgram* p = Shader_Get(g_wanted);
    // An index without a program issues no glUseProgram; the record just says that none is
    // applied.
    if (p == nullptr) {
        g_applied = -1;
        return;
    }
    g_applied = g_wanted;
    g_GL.glUseProgram(p->program);
}

bool Shader_ProgramChangePending() { return shader_programs_detail::g_dirty; }
int32_t Shader_AppliedProgram() { return shader_programs_detail::g_applied; }

void Shader_UseProgramNow(int32_t index) {
    using namespace shader_programs_detail;
    if (index == g_applied && !g_dirty) return;
    Shader_SetWantedProgram(index);
    // Shader_SetWantedProgram may return early or clear the flag, so it is forced here to make
    // sure the bind is issued.
    g_dirty = true;
    Shader_ApplyProgram();
}

// Drops the GL objects but keeps the table, the sources and the indices, from which
// Shader_RestorePrograms rebuilds. Program 0 is selected first because GL puts off deleting a
// program that is in use.
void Shader_DeleteGLObjects() {
    using namespace shader_programs_detail;
    if (g_GL.glUseProgram) g_GL.glUseProgram(0);
    for (int32_t i = 0; i < g_count; ++i) DeleteGL(g_programs[i]);
}

void Shader_RestorePrograms() {
    using namespace shader_programs_detail;
    for (int32_t i = 0; i < g_count; ++i) {
        ShaderProgram* p = g_programs[i];
        // Programs that still have their GL objects are left alone.
        if (p->program != SHADER_GL_DELETED) continue;
        p->program = p->vertexShader = p->fragmentShader = 0;
        Shader_Link(p, nullptr, nullptr, 0, nullptr);
    }
    // Each successful relink sets g_applied to -1 and, if a program is wanted, g_dirty. After a
    // rebuild this lookup therefore gives null and the next Shader_ApplyProgram does the bind; the
    // direct bind below serves the case where no relink succeeded.
    ShaderProgram* p = Shader_Get(g_applied);
    if (p != nullptr) {
        g_GL.glUseProgram(p->program);
        g_wanted = g_applied;
        g_dirty = false;
    } else {
        g_applied = -1;
    }
}

// Ends the life of all indices: with g_count at 0, Shader_Get answers null for any that callers
// still hold.
void Shader_FreeAllPrograms() {
    using namespace shader_programs_detail;
    for (int32_t i = 0; i < g_count; ++i) Shader_FreeProgram(g_programs[i]);
    MemFree(g_programs);
    g_programs = nullptr;
    g_count = 0;
    g_wanted = g_applied = -1;
    g_dirty = false;
}
