// Streams (Ogg files named at run time, decoded while they play), the
// engine's side of sync groups, and the two debug overlay switches.
#include <filesystem>

#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "base/console.h"
#include "base/file_names.h"
#include "gamedata/command_line.h"

namespace audio_streams_detail {

// The path of a name in the save area, else in the game folder; empty when
// the file is in neither (or the name would leave them).
std::string FindFile(const char* name) {
    // The save area comes first, so a file there hides one of the same name in the game folder. A
    // path over 2047 characters is passed over. The error_code form makes a failed file test count
    // as not found and throws nothing.
    for (const char* area : {File_GetSaveArea(), File_GetBundleArea()}) {
        std::string path = File_ResolveIn(area, name);
        std::error_code ec;
        if (!path.empty() && path.size() <= 2047 && std::filesystem::is_regular_file(path, ec)) return path;
    }
    return std::string();
}

bool Off() { return g_Audio.noAudio || !g_Audio.enabled; }

}  // namespace audio_streams_detail

int32_t Audio_CreateStream(const char* name) {
    const std::string path = audio_streams_detail::FindFile(name);
    if (path.empty()) {
        g_pDebugConsole->Output("audio_create_stream : could not file file '%s'\n", name ? name : "");
        return -1;
    }
    std::vector<CAudioSound*>& table = g_Audio.streams;
    size_t slot = 0;
    while (slot < table.size() && table[slot] != nullptr) ++slot;
    // The lowest free slot is reused before the table grows, and the slot gives the id: slot 2
    // becomes AUDIO_STREAM_BASE + 2.
    if (slot == table.size()) table.push_back(nullptr);
    CAudioSound* s = new CAudioSound();
    s->fileStream = 1;
    s->compressed = 1;
    s->fileName = path;
    // Setting the resolved path here keeps Audio_StartVoice from looking the name up again, which
    // it does in the game folder alone and would miss the save area.
    s->resolvedPath = path;
    s->alBuffer = 0;
    s->channels = 1;
    // Unknown until read: audio_sound_length then reads the stream's information.
    s->length = -1.0f;
    table[slot] = s;
    const int32_t id = AUDIO_STREAM_BASE + static_cast<int32_t>(slot);
    g_pDebugConsole->Output("create stream %d\n", id);
    return id;
}

int32_t Audio_DestroyStream(int32_t id) {
    if (id < AUDIO_STREAM_BASE || id >= g_Audio.instanceBase) {
        g_pDebugConsole->Output("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    const int32_t k = id - AUDIO_STREAM_BASE;
    if (k >= static_cast<int32_t>(g_Audio.streams.size()) || g_Audio.streams[static_cast<size_t>(k)] == nullptr)
        return -1;
    // The voices must stop before the stream is marked destroyed. Audio_StopVoice finds the sound
    // through Audio_GetSound, which answers null for a destroyed stream, and would then stop the
    // bare source without telling g_OggAudio.
    for (CAudioVoice* v : g_Audio.voices)
        if (v->soundId == id) Audio_StopVoice(v, true);
    // The record stays in its slot, so Audio_CreateStream does not give this id to another stream
    // while it is there. Audio_GetSound treats it as gone from here on.
    g_Audio.streams[static_cast<size_t>(k)]->destroyed = 1;
    return 1;
}

int32_t Audio_CreateSyncGroup(bool looping) {
    const int32_t g = g_OggAudio.CreateSyncGroup(looping);
    Audio_CheckError("Audio_CreateSyncGroup");
    return g;
}

void Audio_DestroySyncGroup(int32_t group) { g_OggAudio.DestroySyncGroup(group); }

// Takes no voice from the table, so the sound has no play instance of its own. A sound that is not
// streamed is refused, because the group is run entirely by g_OggAudio.
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId) {
    if (audio_streams_detail::Off()) return -1;
    CAudioSound* s = Audio_GetSound(soundId);
    if (s == nullptr) {
        g_pDebugConsole->Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!s->Streamed()) {
        g_pDebugConsole->Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!AudioGroup_IsLoaded(s->audioGroup)) {
        g_pDebugConsole->Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId).c_str(), s->audioGroup);
        return -1;
    }
    if (s->fileStream && s->resolvedPath.empty()) {
        std::string path = File_ResolveIn(File_GetBundleArea(), s->fileName.c_str());
        std::error_code ec;
        if (!path.empty() && path.size() <= 1023 && std::filesystem::is_regular_file(path, ec)) s->resolvedPath = path;
    }
    // The source index is -1 and the group is given, the reverse of the call in Audio_StartVoice.
    return g_OggAudio.PlaySound(-1, s, false, 1, group, 0.0f);
}

void Audio_StartSyncGroup(int32_t group) { g_OggAudio.PlaySyncGroup(group); }
void Audio_StopSyncGroup(int32_t group) { g_OggAudio.StopSyncGroup(group); }
void Audio_PauseSyncGroup(int32_t group) { g_OggAudio.PauseSyncGroup(group); }
void Audio_ResumeSyncGroup(int32_t group) { g_OggAudio.ResumeSyncGroup(group); }
float Audio_GetSyncGroupTrackPos(int32_t group) { return g_OggAudio.GetSyncGroupTrackPos(group); }

bool Audio_IsSyncGroupPlaying(int32_t group) {
    if (audio_streams_detail::Off()) return false;
    return g_OggAudio.IsSyncGroupPlaying(group);
}

void Audio_SetSyncGroupDebug(int32_t group) {
    // The whole flag word is replaced, here and in Audio_SetDebug, so the two overlays exclude
    // each other. A group of -1 turns the overlay off.
    g_RunnerSettings.debugOverlayFlags = group != -1 ? 32 : 0;
    g_OggAudio.SetSyncGroupDebug(group);
}

void Audio_SetDebug(bool on) { g_RunnerSettings.debugOverlayFlags = on ? 16 : 0; }
