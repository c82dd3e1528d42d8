// The legacy sound device: one layer buffer and four sources per effect
// sound (so four plays of one sound overlap), volume fades once per frame,
// and the start and end of the audio layer and the audio engine.
//
// Music files go to the music player (legacy_music.h) by name, from the game
// folder: an MP3 file directly; a MIDI file as the MP3 file of the same name
// when the game ships one, else the MIDI file itself, rendered.
#include "audio/al_enums.h"
#include "audio/al_calls.h"
#include "audio/audio_engine.h"
#include "audio/legacy_music.h"
#include "audio/legacy_sound.h"
#include "audio/zo_openal.h"
#include "base/console.h"
#include "base/file_locations.h"
#include "base/profiler.h"
#include "gamedata/command_line.h"
#include "gamedata/game_file.h"

// The index of an entry in this state is the sound id handed to callers; the master volume and the
// one music fade are shared by all functions here.
LegacySoundState g_LegacySound;

namespace legacy_sound_device_detail {

bool NoAudio() { return !g_RunnerSettings.audioEnabled; }

// alGetError hands out the stored error and clears it, so a Check reports what went wrong since
// the last read.
void Check() {
    int32_t code = alGetError();
    if (code != 0) g_pDebugConsole->Output("AL Error : %08x(%d)\n", code, code);
}

// Ids below 0 or past the end give null, which callers test for. The pointer goes stale when the
// vector grows or is cleared, so use it at once and do not store it.
LegacySoundEntry* Entry(int32_t id) {
    auto& e = g_LegacySound.entries;
    return id >= 0 && id < static_cast<int32_t>(e.size()) ? &e[static_cast<size_t>(id)] : nullptr;
}

// Makes one layer buffer and ties four sources to it, so the samples are held once however many
// plays overlap. Null comes back with audio off, on a failed buffer or on a layer error; the entry
// then has no record, and Play, Stop and Playing pass over it.
LegacySoundRecord* Load(const uint8_t* data, uint32_t size) {
    if (NoAudio()) return nullptr;
    uint32_t buffer = ZoOpenAL_CreateBufferFromWAV(data, size);
    if (buffer == 0) {
        g_pDebugConsole->Output("error on loading sfx\n");
        return nullptr;
    }
    int32_t code = alGetError();
    if (code != 0) {
        g_pDebugConsole->Output("AL error on load %08x(%d)\n", code, code);
        return nullptr;
    }
    LegacySoundRecord* r = new LegacySoundRecord();
    r->buffer = buffer;
    alGenSources(4, r->sources);
    Check();
    for (uint32_t s : r->sources) {
        alSourcei(s, AL_BUFFER, static_cast<int32_t>(buffer));
        alBufferLabel(buffer, g_LegacySound.currentFileName.c_str());
        Check();
    }
    return r;
}

int32_t SourceState(uint32_t s) {
    // Preset, so a query that fails and writes nothing reads as not playing.
    int32_t state = AL_INITIAL;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state;
}

void Play(LegacySoundRecord* r, bool loop) {
    if (NoAudio() || r == nullptr) return;
    uint32_t s = r->sources[r->next];
    // The index runs 0, 1, 2, 3 and back to 0, so a fifth play takes the first source again even
    // if it still sounds.
    r->next = r->next <= 2 ? r->next + 1 : 0;
    alSourcef(s, AL_GAIN, g_LegacySound.masterVolume * r->volume);
    alSourcei(s, AL_LOOPING, loop ? 1 : 0);
    alSourcePlay(s);
    Check();
}

void Stop(LegacySoundRecord* r) {
    if (NoAudio() || r == nullptr) return;
    for (uint32_t s : r->sources) alSourceStop(s);
    Check();
}

bool Playing(LegacySoundRecord* r) {
    if (NoAudio() || r == nullptr) return false;
    for (uint32_t s : r->sources)
        if (SourceState(s) == AL_PLAYING) return true;
    return false;
}

// Reports whether any source was sounding. Sound_PauseAll stores that answer, so Sound_ResumeAll
// leaves silent sounds alone.
bool Pause(LegacySoundRecord* r) {
    if (!Playing(r)) return false;
    for (uint32_t s : r->sources) alSourcePause(s);
    return true;
}

void Resume(LegacySoundRecord* r) {
    if (NoAudio() || r == nullptr) return;
    for (uint32_t s : r->sources) alSourcePlay(s);
}

// Clears currentMusicName but not currentMusic, the name that Sound_Stop and Sound_IsPlaying
// compare with.
void StopMusic() {
    g_LegacySound.currentMusicName.clear();
    Music_Stop();
}

float MusicGain() { return g_LegacySound.musicFade * g_LegacySound.masterVolume; }

// The music file of a name: in the game folder (the name as given, else in
// lower case), never outside it.
std::string MusicPath(const std::string& name) { return LoadSave_FindBundleFile(name.c_str()); }

void PlayMusic(const std::string& name, bool midi, bool loop) {
    LegacySoundState& st = g_LegacySound;
    if (!st.currentMusicName.empty()) StopMusic();
    st.currentMusicName = name.substr(0, 255);
    std::string path;
    if (midi) {
        // A MIDI piece plays as the MP3 of the same name when there is one.
        const size_t dot = name.find_last_of('.');
        // "tune.mid" looks for "tune.mp3"; only the part after the last dot is replaced, so
        // "a.b.mid" gives "a.b.mp3".
        path = MusicPath(name.substr(0, dot) + ".mp3");
    }
    // Reached by an MP3 name and by a MIDI piece that has no MP3 beside it.
    if (path.empty()) path = MusicPath(name);
    // Set before the start, so the new piece takes up the present fade and master volume.
    Music_SetGain(MusicGain());
    if (path.empty() || !Music_Play(path, loop))
        g_pDebugConsole->Output("MP3 error - %s\n", path.empty() ? name.c_str() : path.c_str());
}

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    // The length test must come first: the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

void Tick() {
    LegacySoundState& st = g_LegacySound;
    Audio_CheckError("SoundHardware::Tick");
    for (LegacySoundEntry& e : st.entries) {
        LegacySoundRecord* r = e.record;
        if (!e.used || r == nullptr || r->fadeFrames <= 0) continue;
        float v = r->volume + r->fadeStep;
        // Held to 0..1, so rounding in the added steps cannot carry a sound past silence or full
        // volume.
        r->volume = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        --r->fadeFrames;
        // Sources that are not playing need no update, since Play sets the gain from r->volume.
        for (uint32_t s : r->sources)
            if (SourceState(s) == AL_PLAYING) alSourcef(s, AL_GAIN, st.masterVolume * r->volume);
    }
    if (st.musicFadeFrames >= 1) {
        st.musicFade += st.musicFadeStep;
        --st.musicFadeFrames;
        Music_SetGain(MusicGain());
    }
}

}  // namespace legacy_sound_device_detail

// Opens the layer if needed, empties the sound list and starts the engine. The last two steps also
// run with audio off, and the result is 0 in every case.
int32_t Sound_Prepare() {
    using namespace legacy_sound_device_detail;
    LegacySoundState& st = g_LegacySound;
    if (!NoAudio()) {
        st.currentMusicName.clear();
        Music_Forget();
        // openedLayer records that the layer was opened here; Sound_Quit closes it only then,
        // leaving a layer opened elsewhere running.
        if (!ZoOpenAL_IsInitialised()) st.openedLayer = ZoOpenAL_Init(nullptr, nullptr);
        if (int32_t code = alGetError()) g_pDebugConsole->Output("AL Error : %08x(%d)\n", code, code);
        st.initialised = true;
    }
    Sound_ResetDevice();
    Audio_Init(&st);
    return 0;
}

// Does nothing unless Sound_Prepare ran with audio on. The layer is closed last, after the engine,
// the music player and the sound records have been let go.
bool Sound_Quit() {
    LegacySoundState& st = g_LegacySound;
    if (legacy_sound_device_detail::NoAudio() || !st.initialised) return true;
    Audio_Quit();
    Music_Free();
    Sound_ResetDevice();
    if (st.openedLayer) ZoOpenAL_Exit();
    st.openedLayer = false;
    st.initialised = false;
    return true;
}

void Sound_Tick() {
    if (legacy_sound_device_detail::NoAudio()) return;
    // Read once, so Push and Pop stay paired even if the flag changes during the tick.
    const bool profiled = g_ProfilerActive != 0;
    if (profiled) Profiler::Push(PROFILE_KIND_RUNNER, PROFILE_SoundTick);
    // Suspension freezes the fades with their remaining frames kept, while Audio_Tick still runs.
    if (!g_Audio.suspended) legacy_sound_device_detail::Tick();
    Audio_Tick();
    if (profiled) Profiler::Pop();
}

// Takes the first unused entry, or adds one at the end, and returns its index. The id is given
// even when loading fails or audio is off.
int32_t Sound_AddFromMemory(const uint8_t* data, int32_t kind) {
    auto& entries = g_LegacySound.entries;
    size_t i = 0;
    while (i < entries.size() && entries[i].used) ++i;
    if (i == entries.size()) entries.emplace_back();
    LegacySoundEntry& e = entries[i];
    e = LegacySoundEntry();
    e.used = 1;
    // Kind 3 is stored as 1, the kind that gets no record here and whose volume changes go to the
    // music fade.
    e.kind = kind == 3 ? 1 : kind;
    // The data starts with a 4-byte little-endian size, and the WAV bytes follow it.
    if (e.kind != 1 && data != nullptr) e.record = legacy_sound_device_detail::Load(data + 4, ReadLE32(data));
    return static_cast<int32_t>(i);
}

// The ending of the name decides: music names go to the music player and ignore the id, anything
// else plays the entry of the id. The comparison is case-sensitive, so "TUNE.MP3" counts as a
// sound.
void Sound_Play(const char* fileName, int32_t id, bool loop) {
    using namespace legacy_sound_device_detail;
    if (NoAudio()) return;
    const std::string name = fileName ? fileName : "";
    if (name.size() >= 4 && (EndsWith(name, ".mp3") || EndsWith(name, ".mid") || EndsWith(name, ".midi"))) {
        // Kept exactly as passed in, because Sound_Stop and Sound_IsPlaying recognise the music by
        // an equal name.
        g_LegacySound.currentMusic = name;
        PlayMusic(name, !EndsWith(name, ".mp3"), loop);
        return;
    }
    if (LegacySoundEntry* e = Entry(id)) Play(e->record, loop);
}

void Sound_Stop(const char* fileName, int32_t id) {
    using namespace legacy_sound_device_detail;
    if (NoAudio()) return;
    if (fileName && !g_LegacySound.currentMusic.empty() && g_LegacySound.currentMusic == fileName) {
        StopMusic();
        g_LegacySound.currentMusic.clear();
        return;
    }
    if (LegacySoundEntry* e = Entry(id)) Stop(e->record);
}

bool Sound_IsPlaying(const char* fileName, int32_t id) {
    using namespace legacy_sound_device_detail;
    if (NoAudio()) return false;
    if (fileName && !g_LegacySound.currentMusic.empty() && g_LegacySound.currentMusic == fileName)
        return Music_IsPlaying();
    LegacySoundEntry* e = Entry(id);
    return e && Playing(e->record);
}

void Sound_StopAll() {
    using namespace legacy_sound_device_detail;
    if (NoAudio()) return;
    for (LegacySoundEntry& e : g_LegacySound.entries) Stop(e.record);
    StopMusic();
}

// Works only while g_Audio.enabled is off, as does Sound_ResumeAll.
void Sound_PauseAll() {
    if (legacy_sound_device_detail::NoAudio() || g_Audio.enabled) return;
    for (LegacySoundEntry& e : g_LegacySound.entries) e.paused = legacy_sound_device_detail::Pause(e.record) ? 1 : 0;
}

void Sound_ResumeAll() {
    if (legacy_sound_device_detail::NoAudio() || g_Audio.enabled) return;
    for (LegacySoundEntry& e : g_LegacySound.entries) {
        if (!e.paused) continue;
        legacy_sound_device_detail::Resume(e.record);
        e.paused = 0;
    }
}

// Turns a time into a count of frames and a step per frame, which Tick applies. At 30 frames per
// second, 500 ms gives 1000 / 30 = 33 ms per frame and 500 / 33 = 15 frames; from 1.0 to 0.25 the
// step is -0.05.
void Sound_SetVolume(int32_t id, int32_t timeMs, double volume) {
    using namespace legacy_sound_device_detail;
    if (NoAudio()) return;
    LegacySoundEntry* e = Entry(id);
    if (e == nullptr) return;
    int32_t msPerFrame = 1000 / Audio_FramesPerSecond();
    // Above 1000 frames per second the whole-number quotient is 0, so the divisor is held to at
    // least 1.
    int32_t n = timeMs / (msPerFrame > 1 ? msPerFrame : 1);
    // A time of 0 still takes one frame: the new volume arrives at the next Tick, and the
    // divisions below stay defined.
    if (n < 1) n = 1;
    const float v = static_cast<float>(volume);
    LegacySoundState& st = g_LegacySound;
    if (e->kind == 1) {
        st.musicFadeStep = (v - st.musicFade) / static_cast<float>(n);
        st.musicFadeFrames = n;
    } else if (LegacySoundRecord* r = e->record) {
        r->fadeStep = (v - r->volume) / static_cast<float>(n);
        r->fadeFrames = n;
    }
}

// Music takes the new volume at once; a sound takes it at its next Play or while a fade is
// running.
void Sound_SetMasterVolume(float volume) {
    g_LegacySound.masterVolume = volume;
    Music_SetGain(legacy_sound_device_detail::MusicGain());
}

void Sound_FreeHardwareSound(int32_t) {}

// Every id given out before is invalid afterwards, and the next sound added gets id 0 again.
void Sound_ResetDevice() {
    for (LegacySoundEntry& e : g_LegacySound.entries) delete e.record;
    g_LegacySound.entries.clear();
}
