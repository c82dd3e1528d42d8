// The legacy sound table (records and names by index), the legacy record's
// reading and preparation, and the name lookups of both sound tables.
#include "audio/sound_tables.h"

#include <cstdio>
#include <cstring>

#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"
#include "base/console.h"
#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "gamedata/game_file.h"

namespace sound_tables_detail {

// The three vectors run in parallel, one entry per sound index, and must keep the same length. The
// pointers in names point into the strings of nameStore, so anything that moves or changes those
// strings must set the pointers again.
struct LegacyTable {
    std::vector<CSound*> sounds;
    std::vector<const char*> names;  // null: empty slot
    std::vector<std::string> nameStore;
};
LegacyTable g_table;

// Copies the bits with memcpy, since the record's bytes need not be aligned for a float and a
// pointer cast would break the aliasing rules.
float F32At(const uint8_t* p) {
    uint32_t bits = ReadLE32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

}  // namespace sound_tables_detail

CSound::CSound() { Reset(); }
CSound::~CSound() { Reset(); }

// Gives back the device sound as well as setting the defaults, which is why the destructor can
// rely on it alone. It reads deviceId first, so that member needs a value before the constructor's
// body runs. audioIndex, embedded and fileData are left as they are.
void CSound::Reset() {
    kind = -1;
    extension.clear();
    fileName.clear();
    effects = 0;
    volume = 1.0;
    pan = 0.0;
    preload = 1;
    if (deviceId >= 0) Sound_FreeHardwareSound(deviceId);
    deviceId = -1;
}

// Reads the fields after the name from a 36-byte record; the caller must have checked that all 36
// bytes are there. The name at offset 0 is left to Sound_Init.
bool CSound::LoadFromChunk(const uint8_t* r) {
    Reset();
    const char* ext = nullptr;
    const char* file = nullptr;
    // Both texts are checked before any field is set, so a failed load leaves the record with the
    // defaults from Reset.
    if (!GameData_TextAt(ReadLE32(r + 8), ext) || !GameData_TextAt(ReadLE32(r + 12), file)) return false;
    kind = static_cast<int32_t>(ReadLE32(r + 4));
    if (ext) extension = ext;
    if (file) fileName = file;
    effects = static_cast<int32_t>(ReadLE32(r + 16));
    volume = sound_tables_detail::F32At(r + 20);
    pan = sound_tables_detail::F32At(r + 24);
    preload = ReadLE32(r + 28) != 0 ? 1 : 0;
    audioIndex = static_cast<int32_t>(ReadLE32(r + 32));
    return true;
}

// Makes the device sound and stores its id. The file name is published in g_LegacySound first,
// because two of the branches pass no data at all.
void CSound::Prepare() {
    g_LegacySound.currentFileName = fileName;
    // The rfind call from position 0 tests whether the extension starts with ".mp3". This test
    // comes before the one for negative kinds, so such a sound is added even when its kind is -1.
    if (kind != 0 && extension.rfind(".mp3", 0) == 0) {
        deviceId = Sound_AddFromMemory(nullptr, kind);
    } else if (kind < 0) {
        return;
    } else if (kind == 3) {
        deviceId = Sound_AddFromMemory(nullptr, 3);
    } else if (embedded) {
        deviceId = Sound_AddFromMemory(embedded, kind);
    }
    // When nothing was added the id is still negative and there is no volume to set.
    if (deviceId >= 0) Sound_SetVolume(deviceId, 0, volume);
}

void CSound::PreparePreloaded() {
    if (preload) Prepare();
}

// Prepares the sound on first use, which is how one without the preload flag gets its device
// sound. If preparing fails the answer is negative and the next call tries again.
int32_t CSound::GetHardwareId() {
    if (deviceId < 0) Prepare();
    return deviceId;
}

// Frees only the device sound. The record keeps its data, so a later GetHardwareId can prepare it
// again.
void CSound::Discard() {
    if (deviceId >= 0) Sound_FreeHardwareSound(deviceId);
    deviceId = -1;
}

// Builds the table from a count followed by one file offset per sound. Records read before a
// failure stay in the table until Sound_Clear runs.
bool Sound_Init(const uint8_t* data, uint32_t size) {
    using namespace sound_tables_detail;
    g_pDebugConsole->Output("Sound_Init()\n");
    ChunkView v{data, size};
    uint32_t n = 0;
    // The product is taken in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits
    // and pass the check. The old table is cleared only after this test.
    if (!v.ReadU32(0, n) || !v.Has(4, 4ull * n)) {
        GameData_Fail("the SOND chunk lists %u sounds but holds only %u bytes", n, size);
        return false;
    }
    Sound_Clear();
    g_table.sounds.assign(n, nullptr);
    g_table.names.assign(n, nullptr);
    // The name store gets its full size before any pointer into it is taken, so the strings do not
    // move while the loop fills names.
    g_table.nameStore.assign(n, std::string());
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = v.U32(4 + 4 * i);
        // An offset of 0 marks an empty slot. It stays null in the table so that the sounds after
        // it keep their indices.
        if (offset == 0) continue;
        if (!GameData_InFile(offset, 36)) {
            GameData_Fail("the record of sound %u lies outside the file", i);
            return false;
        }
        const uint8_t* r = g_GameData.base + offset;
        CSound* s = new CSound();
        const char* name = nullptr;
        if (!s->LoadFromChunk(r) || !GameData_TextAt(ReadLE32(r), name)) {
            delete s;
            GameData_Fail("a text of sound %u lies outside the file", i);
            return false;
        }
        g_table.sounds[i] = s;
        if (name) {
            g_table.nameStore[i] = name;
            g_table.names[i] = g_table.nameStore[i].c_str();
        }
    }
    return true;
}

// Links each sound to its data by audioIndex. It walks the existing table, so it must run after
// Sound_Init, and before the preparing of sounds that need embedded data.
bool Wave_Init(const uint8_t* data, uint32_t size) {
    g_pDebugConsole->Output("Wave_Init()\n");
    ChunkView v{data, size};
    uint32_t count = 0;
    // An unreadable list counts as empty: each sound then ends up without embedded data, and the
    // call still answers true.
    if (!v.ReadU32(0, count) || !v.Has(4, 4ull * count)) count = 0;
    for (CSound* s : sound_tables_detail::g_table.sounds) {
        if (s == nullptr) continue;
        s->embedded = nullptr;
        if (s->audioIndex < 0 || static_cast<uint32_t>(s->audioIndex) >= count) continue;
        const uint32_t w = v.U32(4 + 4 * static_cast<uint32_t>(s->audioIndex));
        // Two checks in turn: first that the 4-byte length can be read, then that as many bytes as
        // it says follow it. embedded points at the length, not at the first data byte.
        if (w == 0 || !GameData_InFile(w, 4)) continue;
        if (!GameData_InFile(static_cast<uint64_t>(w) + 4, ReadLE32(g_GameData.base + w))) continue;
        s->embedded = g_GameData.base + w;
    }
    return true;
}

bool Sound_PrepareAll() {
    for (CSound* s : sound_tables_detail::g_table.sounds)
        if (s) s->PreparePreloaded();
    return true;
}

void Sound_Clear() {
    using namespace sound_tables_detail;
    // Deleting a record also frees its device sound, through the destructor's Reset.
    for (CSound* s : g_table.sounds) delete s;
    g_table = LegacyTable();
}

void Sound_Free() { Sound_Clear(); }

int32_t Sound_GetCount() { return static_cast<int32_t>(sound_tables_detail::g_table.sounds.size()); }

bool Sound_Exists(int32_t index) { return Sound_Get(index) != nullptr; }

CSound* Sound_Get(int32_t index) {
    if (index < 0 || index >= Sound_GetCount()) return nullptr;
    return sound_tables_detail::g_table.sounds[static_cast<size_t>(index)];
}

const char* Sound_GetName(int32_t index) {
    if (Sound_Get(index) == nullptr) return "<undefined>";
    const char* name = sound_tables_detail::g_table.names[static_cast<size_t>(index)];
    return name ? name : "<undefined>";
}

// Empties the slot without closing the gap, so other sounds keep their indices. Sound_Add appends
// at the end and does not fill the slot again.
bool Sound_Delete(int32_t index) {
    using namespace sound_tables_detail;
    CSound* s = Sound_Get(index);
    if (s == nullptr) return false;
    delete s;
    g_table.sounds[static_cast<size_t>(index)] = nullptr;
    g_table.names[static_cast<size_t>(index)] = nullptr;
    g_table.nameStore[static_cast<size_t>(index)].clear();
    return true;
}

namespace sound_tables_detail {

// Fills a record from a file: the bytes kept in the AUDO entry layout (a
// 32-bit length, then the data). False when the file cannot be read.
bool FillFromFile(CSound* s, const char* fileName, int32_t kind, bool preload) {
    int32_t size = 0;
    char* bytes = fileName != nullptr ? LoadSave_ReadSaveOrBundle(fileName, &size) : nullptr;
    if (bytes == nullptr) return false;
    s->Reset();
    s->fileData.assign(4, 0);
    const uint32_t length = static_cast<uint32_t>(size > 0 ? size : 0);
    // Writes the length lowest byte first: 300 bytes give 44, 1, 0, 0.
    for (int k = 0; k < 4; ++k) s->fileData[static_cast<size_t>(k)] = static_cast<uint8_t>(length >> (8 * k));
    s->fileData.insert(s->fileData.end(), bytes, bytes + length);
    MemFree(bytes);
    // embedded points into the record's own fileData, so that vector must not grow or be
    // reassigned while the pointer is in use.
    s->embedded = s->fileData.data();
    s->kind = kind;
    s->preload = preload ? 1 : 0;
    s->fileName = fileName;
    const char* dot = std::strrchr(fileName, '.');
    s->extension = dot != nullptr ? dot : "";
    // Comes last because Prepare reads kind, extension, fileName and embedded, which are all set
    // above.
    if (preload && g_LegacySound.initialised) s->Prepare();
    return true;
}

}  // namespace sound_tables_detail

// Appends a sound and answers its index, or -1 with the table unchanged when the file cannot be
// read.
int32_t Sound_Add(const char* fileName, int32_t kind, bool preload) {
    using namespace sound_tables_detail;
    auto* s = new CSound();
    if (!FillFromFile(s, fileName, kind, preload)) {
        delete s;
        return -1;
    }
    const size_t index = g_table.sounds.size();
    char name[32];
    // The name is made from the new index, such as "__newsound12" in a table of 12 slots. Ten
    // letters, at most 20 digits and the final 0 fit in 32 bytes.
    std::snprintf(name, sizeof name, "__newsound%zu", index);
    g_table.sounds.push_back(s);
    g_table.nameStore.emplace_back(name);
    g_table.names.push_back(name);  // only tested for null below
    // The name store may have moved: point every name at its own string again.
    for (size_t i = 0; i < g_table.sounds.size(); ++i)
        if (g_table.names[i] != nullptr) g_table.names[i] = g_table.nameStore[i].c_str();
    return static_cast<int32_t>(index);
}

// Swaps the sound behind an index while its name stays. The new record is filled before the old
// one is deleted, so a file that cannot be read leaves the old sound in place.
bool Sound_Replace(int32_t index, const char* fileName, int32_t kind, bool preload) {
    CSound* s = Sound_Get(index);
    if (s == nullptr) return false;
    auto* fresh = new CSound();
    if (!sound_tables_detail::FillFromFile(fresh, fileName, kind, preload)) {
        delete fresh;
        return false;
    }
    delete s;
    sound_tables_detail::g_table.sounds[static_cast<size_t>(index)] = fresh;
    return true;
}

// Searches upwards, so of several sounds with the same name the lowest index wins. The comparison
// is case-sensitive.
int32_t Sound_Find(const char* name) {
    if (name == nullptr) return -1;
    const auto& t = sound_tables_detail::g_table;
    for (size_t i = 0; i < t.sounds.size(); ++i)
        if (t.sounds[i] && t.names[i] && std::strcmp(t.names[i], name) == 0) return static_cast<int32_t>(i);
    return -1;
}

int32_t Audio_Find(const char* name) {
    if (name == nullptr) return -1;
    const auto& names = g_Audio.names;
    // Searches downwards, so here the highest index wins among equal names. The test before the
    // decrement lets the unsigned index reach 0 without wrapping.
    for (size_t i = names.size(); i-- > 0;)
        if (names[i] && *names[i] == name) return static_cast<int32_t>(i);
    return -1;
}
