// The sound assets: the SOND, AGRP and AUDO readers, the preparation of each
// sound's data into something the layer plays, and the record's release.
#include <cstring>

#include "audio/al_enums.h"
#include "audio/al_calls.h"
#include "audio/audio_chunks.h"
#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "audio/zo_openal.h"
#include "base/console.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "gamedata/game_file.h"

namespace audio_sound_assets_detail {

// Kind code to the three flags.
void SetKindFlags(CAudioSound* s, int32_t kind) {
    // All three flags start at zero because some kinds match no branch. Kinds 1 to 100 play from a
    // file of their own, 102 stays compressed in memory, and 103 is decoded when prepared. Kind 0
    // or 101 leaves every flag clear, and Audio_PrepareSound then reads the data as a WAV.
    s->fileStream = s->compressed = s->decompressOnLoad = 0;
    if (kind >= 1 && kind <= 100) {
        s->fileStream = 1;
        s->compressed = 1;
    } else if (kind == 102) {
        s->compressed = 1;
    } else if (kind == 103) {
        s->decompressOnLoad = 1;
    }
}

// A text offset of the main file: false (with the load's error) for an
// offset that lies outside it.
bool Text(uint32_t offset, const char*& out, const char* what, uint32_t index) {
    // Callers set the pointer to null beforehand and test it even after a true answer, so an
    // absent text is not an error.
    if (GameData_TextAt(offset, out)) return true;
    GameData_Fail("the %s of sound %u lies outside the file", what, index);
    return false;
}

}  // namespace audio_sound_assets_detail

// The chunk is a count followed by that many 32-bit offsets, each leading to a 36-byte record.
// Offsets count from the start of the main file, g_GameData.base, and not from the chunk. The old
// sounds are dropped once the count has been checked, so a refused count leaves them in place,
// while a bad record further on ends the load with the earlier sounds already stored.
bool Audio_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    using namespace audio_sound_assets_detail;
    (void)base;
    g_pTraceConsole->Output("Audio_Load()\n");
    ChunkView v{data, size};
    uint32_t n = 0;
    // The product is taken in 64 bits: a count of 0x40000000 would wrap to 0 in 32 bits and pass
    // the check.
    if (!v.ReadU32(0, n) || !v.Has(4, 4ull * n)) {
        GameData_Fail("the SOND chunk lists %u sounds but holds only %u bytes", n, size);
        return false;
    }
    AudioEngineState& a = g_Audio;
    Audio_ClearSounds();
    a.sounds.assign(n, nullptr);
    a.names.assign(n, std::nullopt);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = v.U32(4 + 4 * i);
        // An empty entry keeps its null place, so a sound's id stays equal to its position in the
        // chunk.
        if (offset == 0) continue;
        if (!GameData_InFile(offset, 36)) {
            GameData_Fail("the record of sound %u lies outside the file", i);
            return false;
        }
        const uint8_t* r = g_GameData.base + offset;
        const char* name = nullptr;
        const char* file = nullptr;
        if (!Text(ReadLE32(r), name, "name", i) || !Text(ReadLE32(r + 12), file, "file name", i)) return false;
        CAudioSound* s = new CAudioSound();
        if (file) s->fileName = file;
        uint32_t gainBits = ReadLE32(r + 20);
        // Copies the raw bits; a numeric conversion would turn the float's pattern into a huge
        // number.
        std::memcpy(&s->gain, &gainBits, 4);
        s->audioGroup = static_cast<int32_t>(ReadLE32(r + 28));
        s->audioIndex = static_cast<int32_t>(ReadLE32(r + 32));
        SetKindFlags(s, static_cast<int32_t>(ReadLE32(r + 4)));
        a.sounds[i] = s;
        if (name) a.names[i] = std::string(name);
    }
    return true;
}

bool AudioGroup_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    (void)base;
    g_pTraceConsole->Output("AudioGroup_Load()\n");
    ChunkView v{data, size};
    uint32_t g = 0;
    if (!v.ReadU32(0, g) || !v.Has(4, 4ull * g)) {
        GameData_Fail("the AGRP chunk lists %u groups but holds only %u bytes", g, size);
        return false;
    }
    AudioEngineState& a = g_Audio;
    AudioGroup_FreeAll();
    if (g == 0) return true;
    // Sized once before the loop, so the reference to each group stays valid while it is filled.
    a.groups.resize(g);
    for (uint32_t i = 0; i < g; ++i) {
        CAudioGroup& group = a.groups[i];
        group.index = static_cast<int32_t>(i);
        // The default group is always loaded.
        group.state = i == 0 ? AUDIO_GROUP_LOADED : AUDIO_GROUP_UNLOADED;
        const uint32_t offset = v.U32(4 + 4 * i);
        if (offset == 0) continue;
        const char* name = nullptr;
        if (!GameData_InFile(offset, 4) || !GameData_TextAt(ReadLE32(g_GameData.base + offset), name)) {
            GameData_Fail("the record of audio group %u lies outside the file", i);
            return false;
        }
        if (name) group.name = std::string(name);
    }
    return true;
}

// Any base other than the main file's gets an image size of 0. Every entry then fails the size
// test, and the group's sounds end up without data, so data from another file needs the overload
// that takes a size.
bool Audio_WAVs(const uint8_t* data, uint32_t size, const uint8_t* base, int32_t group) {
    return Audio_WAVs(data, size, base, g_GameData.base == base ? g_GameData.size : 0, group);
}

bool Audio_WAVs(const uint8_t* data, uint32_t size, const uint8_t* base, uint32_t imageSize, int32_t group) {
    g_pTraceConsole->Output("Audio_WAVs()\n");
    ChunkView v{data, size};
    uint32_t count = 0;
    if (!v.ReadU32(0, count) || !v.Has(4, 4ull * count)) count = 0;
    AudioEngineState& a = g_Audio;
    for (CAudioSound* s : a.sounds) {
        if (a.groups.empty()) {
            // Without groups every sound belongs to group 0, and a call for another group changes
            // nothing else.
            if (s) s->audioGroup = 0;
            if (group != 0) continue;
        }
        if (s == nullptr || s->audioGroup != group) continue;
        // An index outside the table, or an entry that does not fit in its
        // file, leaves the sound without data.
        s->audioData = nullptr;
        if (s->audioIndex < 0 || static_cast<uint32_t>(s->audioIndex) >= count) continue;
        const uint32_t w = v.U32(4 + 4 * static_cast<uint32_t>(s->audioIndex));
        if (w == 0) continue;
        // The first test makes the length word readable, the second covers the bytes behind it.
        // Both add in 64 bits, so a large offset cannot wrap. An entry at 100 with length 50 needs
        // an image of at least 154 bytes.
        if (static_cast<uint64_t>(w) + 4 > imageSize) continue;
        const uint32_t length = ReadLE32(base + w);
        if (static_cast<uint64_t>(w) + 4 + length > imageSize) continue;
        // Points at the length word, not at the sound bytes; Audio_PrepareSound reads the length
        // and skips 4. The data is not copied, so the image must outlive the sound's use of it.
        s->audioData = base + w;
    }
    return true;
}

// Handles group 0. Audio_WAVs has to run first, because a sound whose audioData is null is passed
// over.
void Audio_Prepare() {
    AudioEngineState& a = g_Audio;
    if (a.noAudio || !a.enabled) return;
    AudioGroup_ListSounds();
    for (CAudioSound* s : a.sounds)
        if (s) Audio_PrepareSound(s, 0);
}

// What a sound gets depends on its flags: a file stream just forgets its path, to be looked up
// when it first plays; a compressed sound keeps a pointer into the image; the others get a filled
// buffer in alBuffer.
void Audio_PrepareSound(CAudioSound* s, int32_t group) {
    if (g_Audio.noAudio || s == nullptr || s->audioData == nullptr) return;
    if (g_Audio.groups.empty())
        s->audioGroup = 0;
    else if (s->audioGroup != group)
        return;
    if (s->fileStream) {
        s->resolvedPath.clear();
        return;
    }
    const int32_t length = static_cast<int32_t>(ReadLE32(s->audioData));
    const uint8_t* bytes = s->audioData + 4;
    if (s->decompressOnLoad) {
        s->compressedData = bytes;
        s->compressedLength = length;
        s->alBuffer = DecompressOgg(s);
    } else if (s->compressed) {
        s->compressedData = bytes;
        s->compressedLength = length;
    } else {
        uint32_t buffer = ZoOpenAL_CreateBufferFromWAV(bytes, static_cast<uint64_t>(length));
        // alBuffer changes only on success. Zero and negative values mean no buffer to
        // Audio_StartVoice and Audio_DeleteSoundBuffer.
        if (buffer != 0 && alGetError() == 0) s->alBuffer = static_cast<int32_t>(buffer);
    }
}

int32_t Audio_GetSoundCount() { return static_cast<int32_t>(g_Audio.sounds.size()); }

const char* Audio_GetSoundNameAt(int32_t index) {
    // Checking against the sounds covers the names too, as Audio_Load sizes both alike and
    // Audio_ClearSounds empties both.
    if (index < 0 || index >= Audio_GetSoundCount()) return nullptr;
    const auto& name = g_Audio.names[static_cast<size_t>(index)];
    return name ? name->c_str() : nullptr;
}

void Audio_DeleteSoundBuffer(CAudioSound* s) {
    if (s == nullptr || s->alBuffer <= 0) return;
    const uint32_t id = static_cast<uint32_t>(s->alBuffer);
    if (alIsBuffer(id)) {
        alDeleteBuffers(1, &id);
        // With -1 stored, a second call returns at the first test.
        s->alBuffer = -1;
    }
}

// Empties the record but does not delete it; Audio_ClearSounds does that right afterwards.
void Audio_FreeSoundRecord(CAudioSound* s) {
    if (s == nullptr) return;
    s->fileName.clear();
    s->resolvedPath.clear();
    Audio_DeleteSoundBuffer(s);
    s->queueVoice = nullptr;
}

void Audio_ClearSounds() {
    AudioEngineState& a = g_Audio;
    // Buffer sounds give their binary buffers back, so that those can be
    // resized and deleted again.
    for (CAudioSound* s : a.bufferSounds)
        if (s)
            if (IBuffer* b = Buffer_Get(s->sourceBuffer)) b->ReleaseUse();
    // All four tables own their records. Buffer sounds must have released their buffers by now,
    // since sourceBuffer is lost with the record.
    for (std::vector<CAudioSound*>* table : {&a.sounds, &a.bufferSounds, &a.playQueues, &a.streams}) {
        for (CAudioSound* s : *table) {
            Audio_FreeSoundRecord(s);
            delete s;
        }
        table->clear();
    }
    a.names.clear();
}

void Audio_ClearGroups() { AudioGroup_FreeAll(); }
