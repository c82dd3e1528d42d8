// The SHDR chunk and the user shader records.
#include "graphics/shader_table.h"

#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"
#include "graphics/renderer_state.h"
#include "graphics/shader_program.h"
#include "graphics/surfaces.h"
#include "gamedata/game_file.h"

namespace shader_table_detail {

// Builds the table of game shaders from the SHDR chunk and tracks which one drawing should use.
// Shader_LoadChunk empties the table, then for each non-zero file position ReadEntry fills a
// record and Shader_Load compiles it and caches the uniform indexes and sampler stage that drawing
// needs. Selection has two steps: Shader_SetWanted notes a choice and whether it differs from the
// one in use, and Shader_MakeWantedActive commits it. Names and sources are pointers into the game
// data, so the records have to go when that data goes, which the reset hook sees to.
CShader** g_shaders = nullptr;
// Records in use. It can stay below the chunk's own count, because zero positions take no slot.
int32_t g_count = 0;
CShader* g_wanted = nullptr;
CShader* g_active = nullptr;
// Worked out in Shader_SetWanted and cleared by Shader_MakeWantedActive and Shader_FreeAll.
bool g_pending = false;

// Releases the array of attribute names but not the names themselves, which lie in the game data.
void FreeRecord(CShader* s) {
    if (s == nullptr) return;
    MemFree(s->errorText);
    MemFree(s->attributeNames);
    // The selection holds plain pointers, so a freed record must not stay wanted or active.
    if (g_wanted == s) g_wanted = nullptr;
    if (g_active == s) g_active = nullptr;
    delete s;
}

// The copy comes from the memory manager because FreeRecord hands errorText to MemFree; a string
// literal must not be stored there.
char* CopyText(const char* text) {
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MemAlloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

// Reads entry word i (a file position) into out; false when outside the file.
bool Word(uint32_t entry, uint32_t i, uint32_t& out) {
    // Added in 64 bits so that a position near the top of the range cannot wrap: entry 0xFFFFFFFC
    // with i = 1 gives 0x100000000, not 0.
    uint64_t at = static_cast<uint64_t>(entry) + 4ull * i;
    if (!GameData_InFile(at, 4)) return false;
    out = ReadLE32(g_GameData.base + at);
    return true;
}

bool Text(uint32_t offset, const char*& out, const char* what, int32_t entry) {
    if (GameData_TextAt(offset, out)) return true;
    GameData_Fail("SHDR entry %d: the %s offset %u is not a text in the file", entry, what, offset);
    return false;
}

// Entry layout in 32-bit words, with a attributes: 0 name, 1 kind, 2 to 9 source texts, 10 the
// count a, then a name offsets from word 11. An extended entry goes on with a count at 11 + a,
// four offset and size pairs from 12 + a, and two more offsets at 20 + a and 22 + a. With a = 3
// these are words 14, 15 to 22, 23 and 25.
bool ReadEntry(uint32_t at, int32_t position, CShader* s) {
    uint32_t w = 0;
    auto word = [&](uint32_t i, uint32_t& out) {
        if (Word(at, i, out)) return true;
        GameData_Fail("SHDR entry %d at %u runs past the end of the file", position, at);
        return false;
    };
    if (!word(0, w) || !Text(w, s->name, "name", position)) return false;
    uint32_t kind = 0;
    if (!word(1, kind)) return false;
    // The top bit only marks an extended entry and is stripped from the kind: 0x80000001 is kind
    // 1, extended.
    bool extended = (kind & 0x80000000u) != 0;
    s->kind = kind & 0x7FFFFFFFu;
    for (uint32_t t = 0; t < 8; ++t)
        if (!word(2 + t, w) || !Text(w, s->texts[t], "source text", position)) return false;
    uint32_t a = 0;
    if (!word(10, a)) return false;
    // The name list starts 11 words, or 44 bytes, into the entry. Testing its whole length first
    // keeps a damaged count from asking for a huge allocation.
    if (!GameData_InFile(at + 44ull, 4ull * a)) {
        GameData_Fail("SHDR entry %d lists %u attributes past the end of the file", position, a);
        return false;
    }
    // Cleared so that names not yet read are null if a later one fails, and at least one element
    // long so the array is never of size zero.
    s->attributeNames = static_cast<const char**>(MemAllocClear(sizeof(const char*) * (a > 0 ? a : 1)));
    s->attributeCount = static_cast<int32_t>(a);
    for (uint32_t i = 0; i < a; ++i) {
        if (!word(11 + i, w) || !Text(w, s->attributeNames[i], "attribute name", position)) return false;
    }
    if (!extended) return true;
    uint32_t blobs = 0;
    if (!word(11 + a, blobs)) return false;
    // Offset 0 means the block is absent: it succeeds and leaves the pointer null.
    auto blob = [&](uint32_t offset, uint32_t bytes, const uint8_t*& out) {
        if (offset == 0) return true;
        if (!GameData_InFile(offset, bytes)) {
            GameData_Fail("SHDR entry %d: extension data at %u (%u bytes) lies outside the file", position, offset,
                          bytes);
            return false;
        }
        out = g_GameData.base + offset;
        return true;
    };
    if (blobs > 0) {
        for (uint32_t p = 0; p < 4; ++p) {
            uint32_t offset = 0, bytes = 0;
            if (!word(12 + a + 2 * p, offset) || !word(13 + a + 2 * p, bytes)) return false;
            s->extensionSizes[p] = bytes;
            if (!blob(offset, bytes, s->extensionData[p])) return false;
        }
    }
    if (blobs > 1) {
        uint32_t first = 0, second = 0;
        if (!word(20 + a, first) || !word(22 + a, second)) return false;
        // A size of 0 is passed because these two blocks keep no size in the record; only their
        // start is checked.
        if (!blob(first, 0, s->extensionData[4]) || !blob(second, 0, s->extensionData[5])) return false;
    }
    return true;
}

}  // namespace shader_table_detail

void Shader_FreeAll() {
    using namespace shader_table_detail;
    for (int32_t i = 0; i < g_count; ++i) FreeRecord(g_shaders[i]);
    MemFree(g_shaders);
    g_shaders = nullptr;
    g_count = 0;
    g_wanted = g_active = nullptr;
    g_pending = false;
}

// The chunk is a count followed by that many file positions. A malformed entry ends the load with
// false, while a shader that merely fails to compile keeps its record and the load goes on.
bool Shader_LoadChunk(const uint8_t* data, uint32_t size, const uint8_t* /*base*/) {
    using namespace shader_table_detail;
    Shader_FreeAll();
    ChunkView v{data, size};
    uint32_t n = 0;
    if (!v.ReadU32(0, n) || !v.Has(4, 4ull * n)) {
        GameData_Fail("the SHDR chunk lists %u shaders but holds only %u bytes", n, size);
        return false;
    }
    g_shaders = static_cast<CShader**>(MemAllocClear(sizeof(CShader*) * (n > 0 ? n : 1)));
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t at = v.U32(4 + 4 * i);
        // A skipped position leaves no gap: positions 100, 0, 300 become shaders 0 and 1, though
        // error messages would still call the last one entry 2.
        if (at == 0) continue;
        CShader* s = new CShader();
        s->index = g_count;
        // Stored before it is read, so that Shader_FreeAll also releases a record whose entry
        // turns out bad.
        g_shaders[g_count++] = s;
        if (!ReadEntry(at, static_cast<int32_t>(i), s)) return false;
        // The general text is set only when compiling left none, so a compiler log is kept.
        if (!Shader_Load(s) && s->errorText == nullptr) {
            g_pDebugConsole->Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                                    s->name ? s->name : "");
            s->errorText = CopyText("Invalid shader");
        }
    }
    return true;
}

void Shader_RegisterChunkReader() {
    GameData_RegisterChunkReader(ChunkTag("SHDR"), Shader_LoadChunk);
    GameData_AddResetHook(Shader_FreeAll);
}

bool Shader_Load(CShader* shader) {
    if (g_RendererState.shaderFlag == 0) {
        g_pDebugConsole->Output("NOGL2!!! Shader_Load\n");
        return false;
    }
    // Null texts are replaced by empty ones here, and a failed program leaves the cached lookups
    // below untouched.
    if (g_RendererState.shaderFlag != 1 || shader == nullptr) return false;
    shader->program = Shader_CreateProgram(shader->texts[2] ? shader->texts[2] : "",
                                           shader->texts[3] ? shader->texts[3] : "", &shader->errorText,
                                           &shader->fragmentFailed, shader->attributeCount, shader->attributeNames);
    if (shader->program < 0) return false;
    shader->baseTextureStage = Shader_GetSamplerStage(shader, "lw_BaseTexture");
    // These are indexes into the program's uniform table, not GL locations; -1 marks a uniform the
    // program does not have.
    shader->matricesUniform = Shader_GetUniformIndex(shader, "lw_Matrices");
    shader->lightDirectionUniform = Shader_GetUniformIndex(shader, "lw_Lights_Direction");
    shader->lightPosRangeUniform = Shader_GetUniformIndex(shader, "lw_Lights_PosRange");
    shader->lightColourUniform = Shader_GetUniformIndex(shader, "lw_Lights_Colour");
    shader->ambientUniform = Shader_GetUniformIndex(shader, "lw_AmbientColour");
    shader->lightingEnabledUniform = Shader_GetUniformIndex(shader, "lw_LightingEnabled");
    return true;
}

int32_t Shader_Count() { return shader_table_detail::g_count; }

CShader* Shader_GetCShader(int32_t index) {
    return Shader_Exists(index) ? shader_table_detail::g_shaders[index] : nullptr;
}

bool Shader_Exists(int32_t index) {
    return index >= 0 && index < shader_table_detail::g_count && shader_table_detail::g_shaders[index] != nullptr;
}

int32_t Shader_Find(const char* name) {
    using namespace shader_table_detail;
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < g_count; ++i)
        if (g_shaders[i] && g_shaders[i]->name && std::strcmp(g_shaders[i]->name, name) == 0) return i;
    return -1;
}

int32_t Shader_GetSamplerStage(const CShader* shader, const char* name) {
    if (shader == nullptr || name == nullptr) return -1;
    const ShaderProgram* p = Shader_Get(shader->program);
    if (p == nullptr) return -1;
    for (int32_t i = 0; i < p->samplerCount; ++i)
        if (p->samplers[i].name && std::strcmp(p->samplers[i].name, name) == 0) return p->samplers[i].stage;
    return -1;
}

void Shader_SetWanted(CShader* shader) {
    using namespace shader_table_detail;
    // The window standing in for a surface cannot show such a shader the
    // surface's way up: the surface takes over first.
    if (shader != nullptr && shader != g_wanted) GR_Surface_ShaderWanted(shader);
    g_wanted = shader;
    // Compared with the active shader rather than simply set: with A active, wanting B and then A
    // again leaves nothing pending.
    g_pending = g_wanted != g_active;
}

CShader* Shader_Wanted() { return shader_table_detail::g_wanted; }
CShader* Shader_Active() { return shader_table_detail::g_active; }
bool Shader_Pending() { return shader_table_detail::g_pending; }

CShader* Shader_MakeWantedActive() {
    using namespace shader_table_detail;
    g_pending = false;
    g_active = g_wanted;
    return g_active;
}

// Null selects program -1. This only records the wish; Shader_ApplyProgram makes it current.
void Shader_UseProgram(const CShader* shader) { Shader_SetWantedProgram(shader ? shader->program : -1); }
