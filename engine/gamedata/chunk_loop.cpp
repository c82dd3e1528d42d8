// The two passes over the chunks of the game data file and the reader table
// that the second pass dispatches through.
#include <unordered_map>

#include "base/console.h"
#include "base/memory_manager.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "gamedata/language.h"
#include "gamedata/options_chunk.h"
#include "gamedata/texture_sheets.h"

namespace chunk_loop_detail {

// What the second pass does with a known tag: a reader is called, a null reader skips the chunk. A
// tag with no entry at all fails the load.
struct ReaderEntry {
    ChunkReaderFn reader = nullptr;   // null: known chunk, nothing to read yet
    bool silent = false;              // read by the first pass or not used: no note
};

std::unordered_map<uint32_t, ReaderEntry> g_readers;
// Kept apart from g_readers, so one tag can have a reader in each pass; Code_Load looks here after
// its own bookkeeping.
std::unordered_map<uint32_t, ChunkReaderFn> g_firstPassReaders;
std::vector<void (*)()> g_resetHooks;
std::vector<void (*)()> g_afterWalkHooks;
std::vector<bool (*)()> g_checkHooks;
std::vector<void (*)()> g_passEndHooks;

// Runs the pass-end hooks when it goes out of scope, unless dismissed.
struct PassEnd {
    // Code_Load clears this on success, so work still waiting, such as deferred VARI chains,
    // survives into GameData_ProcessChunks. That pass leaves it set, so the hooks run on each of
    // its returns after the guard is made.
    bool armed = true;
    ~PassEnd() {
        if (armed)
            for (auto hook : g_passEndHooks) hook();
    }
};
bool g_registryReady = false;

bool ReadGeneralOld(const uint8_t* data, uint32_t size, const uint8_t* base) {
    // Set before the shared GEN8 reader runs, so the generation is already in place while it
    // works.
    g_GameData.formatGeneration = 700;
    return GameData_ReadGeneral(data, size, base);
}

void InstallBuiltInReaders() {
    // Emptying the table drops readers registered earlier, which is why EnsureRegistry installs
    // only while the table is not ready.
    g_readers.clear();
    g_readers[ChunkTag("GEN8")] = {GameData_ReadGeneral, false};
    g_readers[ChunkTag("GEN7")] = {ReadGeneralOld, false};
    g_readers[ChunkTag("GENL")] = {ReadGeneralOld, false};
    g_readers[ChunkTag("OPTN")] = {Option_Load, false};
    g_readers[ChunkTag("LANG")] = {Language_Load, false};
    g_readers[ChunkTag("TPAG")] = {GameData_ReadTexturePages, false};
    g_readers[ChunkTag("TXTR")] = {GameData_ReadTextures, false};
    g_readers[ChunkTag("GLOB")] = {GameData_ReadGlobalInit, false};
    // Chunks whose readers live with other subsystems; they register them.
    for (const char* tag : {"EXTN", "SOND", "AGRP", "SPRT", "BGND", "PATH", "SCPT", "SHDR", "FONT", "TMLN",
                            "OBJT", "ROOM", "CODE", "FUNC", "AUDO", "EMBI"}) {
        // A null entry keeps the tag known until a subsystem registers over it, as code linking
        // does for CODE and FUNC; without it the chunk would count as unknown.
        g_readers[ReadLE32(reinterpret_cast<const uint8_t*>(tag))] = {nullptr, false};
    }
    for (const char* tag : {"VARI", "STRG", "DAFL", "HELP", "PSPS", "STAT", "RASP"}) {
        g_readers[ReadLE32(reinterpret_cast<const uint8_t*>(tag))] = {nullptr, true};
    }
    g_registryReady = true;
}

void EnsureRegistry() {
    if (!g_registryReady) InstallBuiltInReaders();
}

// Sets up the loaded-file state for a pass; false when the container is bad.
bool BeginPass(uint8_t* image, int32_t size) {
    g_GameData.base = image;
    g_GameData.size = size > 0 ? static_cast<uint32_t>(size) : 0;
    // Cleared for each pass because the walks use this text to tell two false results apart: a
    // reader that failed leaves an error, one that declined its chunk leaves none.
    g_GameData.error.clear();
    std::string why;
    // A negative size is refused before the container check is called, so `why` stays empty and
    // gets the text below.
    if (size < 0 || !GameData_CheckContainer(image, g_GameData.size, why)) {
        if (why.empty()) why = "negative file size";
        GameData_Fail("%s", why.c_str());
        return false;
    }
    return true;
}

// Bookkeeping of the chunks that the first pass reads.
bool FirstPassChunk(uint32_t tag, const ChunkView& v) {
    GameDataFile& f = g_GameData;
    uint32_t offset = static_cast<uint32_t>(v.data - f.base);
    if (tag == ChunkTag("GEN7") || tag == ChunkTag("GEN8") || tag == ChunkTag("GENL")) {
        g_pTraceConsole->Output("Get Header Information\n");
        return GameData_ReadHeaderFirst(v.data, v.size);
    }
    if (tag == ChunkTag("CODE") || tag == ChunkTag("STRG")) {
        bool code = tag == ChunkTag("CODE");
        g_pTraceConsole->Output(code ? "Code_Load()\n" : "ID_STRG\n");
        uint32_t count = 0;
        // The product is taken in 64 bits: a count of 0x40000000 would wrap to 0 in 32 bits and
        // seem to fit, but here it gives 4294967296.
        if (!v.ReadU32(0, count) || !v.Has(4, 4ull * count)) {
            GameData_Fail("the %s chunk lists %u entries but holds only %u bytes", code ? "CODE" : "STRG", count,
                          v.size);
            return false;
        }
        if (code) {
            f.hasCodeChunk = true;
            f.codeCount = count;
            // Steps over the count word: chunk data at file offset 100 puts the table at 104.
            f.codeTableOffset = offset + 4;
        } else {
            f.stringCount = count;
            f.stringTableOffset = offset + 4;
        }
        return true;
    }
    if (tag == ChunkTag("VARI")) {
        g_pTraceConsole->Output("VARI_Load()\n");
        f.variOffset = offset;
        f.variWords = v.size / 4;
    }
    return true;
}

}  // namespace chunk_loop_detail

void GameData_RegisterChunkReader(uint32_t tag, ChunkReaderFn reader) {
    // The built-in table must exist first; installed later, it would wipe this registration.
    chunk_loop_detail::EnsureRegistry();
    chunk_loop_detail::g_readers[tag] = {reader, false};
}

void GameData_RegisterFirstPassReader(uint32_t tag, ChunkReaderFn reader) {
    chunk_loop_detail::g_firstPassReaders[tag] = reader;
}

void GameData_AddResetHook(void (*hook)()) {
    // Hooks run in the order added, and one added twice runs twice.
    if (hook) chunk_loop_detail::g_resetHooks.push_back(hook);
}

void GameData_AddAfterWalkHook(void (*hook)()) {
    if (hook) chunk_loop_detail::g_afterWalkHooks.push_back(hook);
}

void GameData_AddCheckHook(bool (*check)()) {
    if (check) chunk_loop_detail::g_checkHooks.push_back(check);
}

void GameData_AddPassEndHook(void (*hook)()) {
    if (hook) chunk_loop_detail::g_passEndHooks.push_back(hook);
}

uint32_t g_registryGeneration = 0;

void GameData_ResetRegistry() {
    using namespace chunk_loop_detail;
    // Goes up with each reset, so a caller that kept the old number can tell that its readers and
    // hooks were dropped and must be registered again.
    ++g_registryGeneration;
    g_passEndHooks.clear();
    g_firstPassReaders.clear();
    g_resetHooks.clear();
    g_afterWalkHooks.clear();
    g_checkHooks.clear();
    InstallBuiltInReaders();
}

uint32_t GameData_RegistryGeneration() { return g_registryGeneration; }

bool Code_Load(uint8_t* image, int32_t size) {
    using namespace chunk_loop_detail;
    PassEnd onFailure;
    if (!BeginPass(image, size)) return false;
    const uint32_t total = g_GameData.size;
    uint32_t pos = 8;
    while (pos < total) {
        uint32_t tag = ReadLE32(image + pos);
        ChunkView v{image + pos + 8, ReadLE32(image + pos + 4)};
        // Moved on before any `continue`, so skipped chunks cannot stall the walk. A chunk at 8
        // with 20 data bytes has its data at 16 and the next header at 36. The loop relies on
        // BeginPass having checked the container.
        pos += 8 + v.size;
        if (v.size == 0) continue;
        if (!FirstPassChunk(tag, v)) return false;
        auto extra = g_firstPassReaders.find(tag);
        // False without an error means the chunk was not used, as when VARI_Load meets fewer than
        // 32 bytes; the walk goes on. With an error the pass fails.
        if (extra != g_firstPassReaders.end() && !extra->second(v.data, v.size, image)) {
            if (g_GameData.error.empty()) continue;
            return false;
        }
    }
    onFailure.armed = false;  // what the pass started runs on into the second
    return true;
}

bool GameData_ProcessChunks(uint8_t* image, int32_t size) {
    using namespace chunk_loop_detail;
    EnsureRegistry();
    g_pTraceConsole->Output("initialise everything!\n");
    // Runs even when there is no image, and after a first pass, so a hook here must not clear what
    // Code_Load left waiting.
    for (auto hook : g_resetHooks) hook();
    PassEnd passEnd;
    Option_SetDefaults();
    if (image == nullptr) {
        g_GameData.error = "no game data was loaded";
        return false;
    }
    if (!BeginPass(image, size)) return false;

    bool result = true;
    const uint32_t total = g_GameData.size;
    uint32_t pos = 8;
    while (pos < total) {
        uint32_t tag = ReadLE32(image + pos);
        ChunkView v{image + pos + 8, ReadLE32(image + pos + 4)};
        std::string letters = ChunkTagText(tag);
        g_pTraceConsole->Output("Process Chunk: %s   %u\n", letters.c_str(), v.size);
        pos += 8 + v.size;
        auto it = g_readers.find(tag);
        // Tested before the size, so even an empty unknown chunk fails the load.
        if (it == g_readers.end()) {
            g_pReleaseConsole->Output("unknown Chunk %s:%u\n", letters.c_str(), tag);
            GameData_Fail("unknown chunk %s at offset %u", letters.c_str(),
                          static_cast<uint32_t>(v.data - image) - 8);
            // The walk continues so that later chunks are still read and further unknown ones
            // reported; the failure is returned after the after-walk hooks.
            result = false;
            continue;
        }
        if (v.size == 0) continue;
        MemoryManager::SetTag(letters.c_str());
        const ReaderEntry& entry = it->second;
        if (entry.reader != nullptr) {
            bool ok = entry.reader(v.data, v.size, image);
            if (!ok && !g_GameData.error.empty()) {
                MemoryManager::ClearTag();
                return false;
            }
            if (!ok) g_pTraceConsole->Output("Chunk %s was not used\n", letters.c_str());
        } else if (!entry.silent) {
            g_pTraceConsole->Output("No reader for chunk %s yet: skipped %u bytes\n", letters.c_str(), v.size);
        }
        MemoryManager::ClearTag();
    }
    // Reached with unknown chunks too, but not when a reader failed, since that returns from
    // inside the walk.
    for (auto hook : g_afterWalkHooks) hook();
    if (!result) return false;
    // The first failing check ends the load. Deferred reference chains are patched here, before
    // the pass-end hooks run at scope exit and find none waiting.
    for (auto check : g_checkHooks) {
        if (!check()) {
            if (g_GameData.error.empty()) GameData_Fail("a check of the game data failed");
            return false;
        }
    }
    return true;
}
