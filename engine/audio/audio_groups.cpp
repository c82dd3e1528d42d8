// Audio groups: group 0 lives in the game data file and is always loaded;
// every other group's data is the file "audiogroup<n>.dat", read whole on the
// main thread and prepared sound by sound on a loader thread. The tick turns
// a finished load into "loaded" with an asynchronous event, and an unload
// into "unloaded" once none of the group's sounds plays.
#include <cstdio>
#include <cstring>

#include "audio/audio_chunks.h"
#include "audio/audio_engine.h"
#include "base/console.h"
#include "base/file_names.h"
#include "base/memory_manager.h"
#include "base/mutex.h"
#include "base/thread.h"
#include "data/event_maps.h"
#include "gamedata/game_file.h"

namespace audio_groups_detail {

// A group moves through four states, and the calls here only begin a change that the tick
// completes. Loading copies the file into the group's image, parses it and starts the loader;
// unloading soft-stops the voices, and the tick later deletes the buffers and then the image.
// AudioGroup_ListSounds has to run first, because a group with a sound count of zero is refused.
// The loader keeps a pointer into g_Audio.groups and walks g_Audio.sounds, so neither table may be
// resized while it runs.
constexpr int32_t kGroupLoadEvent = 72;
// Indexed by the state value, so the order must follow the AUDIO_GROUP_ constants from 0 to 3.
const char* const kStateNames[] = {"Unloaded", "Loading...", "Loaded", "Unloading..."};

void SetState(CAudioGroup& g, int32_t state) {
    if (g.state == state) return;
    g.state = state;
    g_pDebugConsole->Output("Audio group %d -> %s\n", g.index, kStateNames[state]);
}

// Null for any index outside the table. The pointer is good only until the group table is resized
// or cleared.
CAudioGroup* Find(int32_t group) {
    std::vector<CAudioGroup>& groups = g_Audio.groups;
    if (group < 0 || group >= static_cast<int32_t>(groups.size())) return nullptr;
    return &groups[static_cast<size_t>(group)];
}

// Runs on the loader thread and prepares the group's sounds in table order. It checks for no stop
// request, so a Join waits until the last sound is done.
intptr_t Loader(Thread* record) {
    CAudioGroup* g = static_cast<CAudioGroup*>(record->argument);
    // At least 1, because the count divides the progress.
    const int32_t count = g->soundCount > 0 ? g->soundCount : 1;
    for (CAudioSound* s : g_Audio.sounds) {
        if (s == nullptr || s->audioGroup != g->index) continue;
        Audio_PrepareSound(s, g->index);
        ++g->soundsPrepared;
        record->stopMutex->Lock();
        // Whole percent, rounded down: 3 of 8 sounds give 37. The lock pairs with the one in
        // AudioGroup_GetProgress.
        g->progress = g->soundsPrepared * 100 / count;
        record->stopMutex->Unlock();
    }
    return 0;
}

// A voice in a soft stop still counts while it is active, which keeps the tick from deleting a
// buffer in use.
bool GroupHasPlayingVoice(int32_t group) {
    for (CAudioVoice* v : g_Audio.voices) {
        if (!v->active) continue;
        CAudioSound* s = Audio_GetSound(v->soundId);
        if (s && s->audioGroup == group) return true;
    }
    return false;
}

}  // namespace audio_groups_detail

// Counts and lists are rebuilt from nothing, so a repeated call does not double them. Null sounds
// and sounds whose group is outside the table are left out.
void AudioGroup_ListSounds() {
    AudioEngineState& a = g_Audio;
    for (CAudioGroup& g : a.groups) {
        g.sounds.clear();
        g.soundCount = 0;
    }
    if (a.groups.empty() || a.sounds.empty()) return;
    const int32_t n = static_cast<int32_t>(a.groups.size());
    for (CAudioSound* s : a.sounds)
        if (s && s->audioGroup >= 0 && s->audioGroup < n) ++a.groups[static_cast<size_t>(s->audioGroup)].soundCount;
    for (size_t i = 0; i < a.sounds.size(); ++i) {
        CAudioSound* s = a.sounds[i];
        if (s == nullptr || s->audioGroup < 0 || s->audioGroup >= n) continue;
        CAudioGroup& g = a.groups[static_cast<size_t>(s->audioGroup)];
        if (static_cast<int32_t>(g.sounds.size()) < g.soundCount) g.sounds.push_back(static_cast<int32_t>(i));
    }
}

bool AudioGroup_LoadGroup(int32_t group) {
    using namespace audio_groups_detail;
    CAudioGroup* g = Find(group);
    // Only an unloaded group may start, so a second call during a load cannot replace the image
    // that the loader is reading.
    if (group <= 0 || g == nullptr || g->soundCount < 1 || g->state != AUDIO_GROUP_UNLOADED) return false;
    char name[128];
    snprintf(name, sizeof name, "audiogroup%d.dat", group);
    int32_t length = 0;
    char* bytes = File_ReadWhole(name, &length);
    if (bytes == nullptr) {
        g_pDebugConsole->Output("Failed to load %s\n", name);
        return false;
    }
    // A file too short for its header, without the AUDO tag or with an empty
    // chunk is refused before anything points into it.
    if (length < 16 || memcmp(bytes + 8, "AUDO", 4) != 0 || ReadLE32(reinterpret_cast<uint8_t*>(bytes) + 12) == 0) {
        g_pDebugConsole->Output("Format error loading %s\n", name);
        MemFree(bytes);
        return false;
    }
    // The group keeps its own copy, so the block that was read can be freed at once. The image
    // must not change size after this, as the parse below works with addresses inside it.
    g->fileImage.assign(bytes, bytes + length);
    MemFree(bytes);
    SetState(*g, AUDIO_GROUP_LOADING);
    // Reset before the thread starts, because the loader counts up from whatever it finds here.
    g->soundsPrepared = 0;
    g->progress = 0;
    const uint8_t* image = g->fileImage.data();
    const uint32_t size = static_cast<uint32_t>(g->fileImage.size());
    // The parse begins after the 16 header bytes, so a file of 100 bytes passes on 84. It is
    // finished before Start, so it never overlaps with the loader.
    Audio_WAVs(image + 16, size - 16, image, size, group);
    // The mutex must exist before Start, as the loader locks it without a test. On a later load
    // the record is reused, and the Join ends the previous run first.
    if (g->loader == nullptr) {
        g->loader = new Thread();
        g->loader->stopMutex = new Mutex("TermMutex");
    } else {
        g->loader->Join();
    }
    // A failed start puts the group back to unloaded, so that a later call can try again.
    if (!g->loader->Start(&Loader, g, 0)) {
        g_pDebugConsole->Output("Error %d creating audio group loader thread\n", g->loader->error);
        SetState(*g, AUDIO_GROUP_UNLOADED);
        g->fileImage.clear();
        return false;
    }
    return true;
}

// True means only that the unload has begun: the memory stays until the tick finds no active voice
// of the group. A group that is still loading is refused.
bool AudioGroup_UnloadGroup(int32_t group) {
    using namespace audio_groups_detail;
    CAudioGroup* g = Find(group);
    if (group < 1 || g == nullptr || g->state != AUDIO_GROUP_LOADED) return false;
    SetState(*g, AUDIO_GROUP_UNLOADING);
    Audio_StopGroup(group);
    return true;
}

bool AudioGroup_IsLoaded(int32_t group) {
    if (group == 0) return true;
    CAudioGroup* g = audio_groups_detail::Find(group);
    return g != nullptr && g->state == AUDIO_GROUP_LOADED;
}

// A finished load can show 100 while the group still counts as loading, until the next tick.
// Unloaded and unloading groups give 0.
int32_t AudioGroup_GetProgress(int32_t group) {
    if (group == 0) return 100;
    CAudioGroup* g = audio_groups_detail::Find(group);
    if (g == nullptr) return 0;
    if (g->state == AUDIO_GROUP_LOADED) return 100;
    if (g->state != AUDIO_GROUP_LOADING || g->loader == nullptr) return 0;
    g->loader->stopMutex->Lock();
    const int32_t p = g->progress;
    g->loader->stopMutex->Unlock();
    return p;
}

std::string AudioGroup_GetName(int32_t group) {
    CAudioGroup* g = audio_groups_detail::Find(group);
    return g != nullptr && g->name ? *g->name : std::string("<undefined>");
}

void AudioGroup_Tick() {
    using namespace audio_groups_detail;
    std::vector<CAudioGroup>& groups = g_Audio.groups;
    // Starts at 1, as group 0 never changes state here.
    for (size_t i = 1; i < groups.size(); ++i) {
        CAudioGroup& g = groups[i];
        // The running flag is polled so that Join is called only on a finished thread and the
        // frame does not wait for a load.
        if (g.state == AUDIO_GROUP_LOADING && g.loader != nullptr && !g.loader->running.load()) {
            g.loader->Join();
            SetState(g, AUDIO_GROUP_LOADED);
            const int32_t map = CreateDsMap(2, "type", 0.0, "audiogroup_load", "group_id", static_cast<double>(g.index),
                                            static_cast<const char*>(nullptr));
            Audio_PostMapEvent(map, kGroupLoadEvent);
        } else if (g.state == AUDIO_GROUP_UNLOADING && !GroupHasPlayingVoice(g.index)) {
            // The buffers go before the image, and only once no voice of the group is active.
            for (int32_t k : g.sounds) Audio_DeleteSoundBuffer(Audio_GetSound(k));
            g.fileImage.clear();
            // clear alone keeps the capacity; this asks for the memory of the whole file back.
            g.fileImage.shrink_to_fit();
            SetState(g, AUDIO_GROUP_UNLOADED);
        }
    }
}

// Each loader is joined before its mutex and record are deleted, since it uses both until it
// returns. The groups go last because the loader writes into them.
void AudioGroup_FreeAll() {
    for (CAudioGroup& g : g_Audio.groups) {
        if (g.loader == nullptr) continue;
        g.loader->Join();
        delete g.loader->stopMutex;
        delete g.loader;
        g.loader = nullptr;
    }
    g_Audio.groups.clear();
}

// The stop is a soft one, so voices may stay active for a while after this returns. Those already
// stopping are skipped, to leave their countdown alone.
void Audio_StopGroup(int32_t group) {
    if (g_Audio.noAudio || !g_Audio.enabled) return;
    for (CAudioVoice* v : g_Audio.voices) {
        if (!v->active || v->stopCountdown != 0) continue;
        CAudioSound* s = Audio_GetSound(v->soundId);
        if (s && s->audioGroup == group) Audio_StopVoice(v, false);
    }
}

// The table index serves as the sound id, so each sound gets the same clamp and fade as a single
// call. Sounds kept in other tables, such as streams and play queues, are not reached.
void Audio_SetGroupGain(int32_t group, float gain, int32_t timeMs) {
    const std::vector<CAudioSound*>& sounds = g_Audio.sounds;
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i] && sounds[i]->audioGroup == group) Audio_SetGain(static_cast<int32_t>(i), gain, timeMs);
}
