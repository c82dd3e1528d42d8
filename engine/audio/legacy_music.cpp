// The music player of the legacy sound interface over the audio layer, with
// MP3 decoding (libmpg123) and MIDI rendering (FluidSynth). FluidSynth, which
// pulls in some forty libraries of its own, is opened at the first MIDI file
// rather than when the runner starts.
#include "audio/legacy_music.h"

#include <fluidsynth.h>
#include <mpg123.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>

#include "audio/al_calls.h"
#include "audio/al_enums.h"
#include "base/shared_library.h"

namespace legacy_music_detail {

constexpr int32_t kMidiRate = 44100;
// Limits the memory a piece can take, as it is held whole. Ten minutes at 44100 Hz stereo are 600
// * 44100 * 2 = 52920000 samples, about 106 MB. The 64-bit type keeps the products below from
// being computed in 32 bits.
constexpr int64_t kMaxSeconds = 600;

// buffer, path and pcm describe one loaded piece and are replaced or cleared together. source and
// gain outlive it and serve the next piece; an id of 0 means there is none.
struct Player {
    uint32_t source = 0;
    uint32_t buffer = 0;
    std::string path;   // the samples' file, to reuse them for the same file
    MusicPcm pcm;
    float gain = 1.0f;
};
Player g_Player;

// FluidSynth's entry points, bound when the first MIDI file is rendered:
// one list gives both the table and its binding.
#define FLUID_CALLS(X) \
    X(fluid_is_midifile) \
    X(new_fluid_settings) \
    X(fluid_settings_setnum) \
    X(fluid_settings_setint) \
    X(fluid_settings_setstr) \
    X(new_fluid_synth) \
    X(fluid_synth_sfload) \
    X(new_fluid_player) \
    X(fluid_player_add) \
    X(fluid_player_play) \
    X(fluid_player_get_status) \
    X(fluid_synth_write_s16) \
    X(fluid_player_stop) \
    X(delete_fluid_player) \
    X(delete_fluid_synth) \
    X(delete_fluid_settings)

struct FluidCalls {
// Taking each type from the FluidSynth header keeps the pointers in line with its declarations.
// decltype does not evaluate its operand, so this creates no link-time need for the library.
#define FLUID_FIELD(name) decltype(&::name) name = nullptr;
    FLUID_CALLS(FLUID_FIELD)
#undef FLUID_FIELD
};

LazyLibrary g_fluidLibrary("libfluidsynth.so.3");
FluidCalls g_fluid;
bool g_fluidBound = false;

// Once every entry point is bound, later calls return at once. If the library does not open or a
// name is missing, g_fluidBound stays false and the next MIDI file tries again.
bool FluidReady() {
    if (!g_fluidBound && g_fluidLibrary.Open()) {
        bool bound = true;
// After the first failed name the && skips the remaining ones, so a partly filled table is never
// reported as ready.
#define FLUID_BIND(name) bound = bound && g_fluidLibrary.Bind(g_fluid.name, #name);
        FLUID_CALLS(FLUID_BIND)
#undef FLUID_BIND
        g_fluidBound = bound;
    }
    return g_fluidBound;
}

bool Readable(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

// Detaches and deletes the buffer; the samples may go after that.
void DropBuffer() {
    Player& p = g_Player;
    if (p.source != 0) {
        // OpenAL refuses to delete a buffer that is still attached to a source, so the source is
        // stopped and detached first.
        alSourceStop(p.source);
        alSourcei(p.source, AL_BUFFER, 0);
    }
    if (p.buffer != 0) alDeleteBuffers(1, &p.buffer);
    p.buffer = 0;
    p.path.clear();
    p.pcm = MusicPcm{};
}

bool Load(const std::string& path) {
    Player& p = g_Player;
    MusicPcm pcm;
    std::string error;
    // The length tests come first so the pointer never moves before the start of the text.
    // "song.MIDI" fails the four-character test, which sees "MIDI", and matches the five-character
    // one. Any other ending is treated as MP3.
    const bool midi = path.size() >= 4 && (strcasecmp(path.c_str() + path.size() - 4, ".mid") == 0 ||
                                           (path.size() >= 5 && strcasecmp(path.c_str() + path.size() - 5, ".midi") == 0));
    const bool ok = midi ? Music_RenderMIDI(path, Music_FindSoundFont(), &pcm, &error)
                         : Music_DecodeMP3(path, &pcm, &error);
    // Decoding went into a local MusicPcm, so up to here a failure leaves the loaded piece
    // untouched. Other channel counts have no matching format below.
    if (!ok || pcm.samples.empty() || (pcm.channels != 1 && pcm.channels != 2)) return false;
    // Has to run before the new samples and path are stored, because it clears both fields.
    DropBuffer();
    p.pcm = std::move(pcm);
    p.path = path;
    alGenBuffers(1, &p.buffer);
    const auto bytes = static_cast<int32_t>(p.pcm.samples.size() * sizeof(int16_t));
    alBufferData(p.buffer, p.pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, p.pcm.samples.data(), bytes,
                 p.pcm.rate);
    // The source is created with the first piece and then reused; only its buffer changes.
    if (p.source == 0) alGenSources(1, &p.source);
    alSourcei(p.source, AL_BUFFER, static_cast<int32_t>(p.buffer));
    return p.source != 0 && p.buffer != 0;
}

}  // namespace legacy_music_detail

using namespace legacy_music_detail;

bool Music_DecodeMP3(const std::string& path, MusicPcm* out, std::string* error) {
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (h == nullptr) {
        *error = mpg123_plain_strerror(err);
        return false;
    }
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    long rate = 0;
    int channels = 0, encoding = 0;
    // mpg123_getformat reads as far as the first frame, which is where rate and channels come
    // from.
    bool ok = mpg123_open(h, path.c_str()) == MPG123_OK && mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK;
    if (ok) {
        // Whatever the file holds, 16-bit samples at its own rate come out.
        mpg123_format_none(h);
        ok = mpg123_format(h, rate, channels, MPG123_ENC_SIGNED_16) == MPG123_OK;
    }
    // Counted in samples, not frames. When opening failed, rate may still be 0 and so may the
    // limit, but then the loop is not entered.
    const size_t limit = static_cast<size_t>(kMaxSeconds * rate * (channels > 0 ? channels : 1));
    unsigned char chunk[16384];
    while (ok) {
        size_t done = 0;
        const int r = mpg123_read(h, chunk, sizeof chunk, &done);
        const auto* s = reinterpret_cast<const int16_t*>(chunk);
        // Appended before the result is examined, because a read can return data along with a
        // status other than MPG123_OK. The limit is tested afterwards, so it can be passed by less
        // than one chunk of 8192 samples.
        out->samples.insert(out->samples.end(), s, s + done / sizeof(int16_t));
        if (r == MPG123_DONE || out->samples.size() >= limit) break;
        // Only announces the output format and is not an error, so reading goes on.
        if (r == MPG123_NEW_FORMAT) continue;
        if (r != MPG123_OK) ok = out->samples.size() > 0;  // a damaged tail ends the piece
        if (r != MPG123_OK) break;
    }
    // The text belongs to the handle, so it is copied before the handle is deleted.
    if (!ok) *error = mpg123_strerror(h);
    mpg123_close(h);
    mpg123_delete(h);
    out->rate = static_cast<int32_t>(rate);
    out->channels = channels;
    return ok && !out->samples.empty();
}

bool Music_RenderMIDI(const std::string& path, const std::string& soundFont, MusicPcm* out, std::string* error) {
    // This and the next two checks return before any FluidSynth object exists, so they have
    // nothing to release.
    if (soundFont.empty()) {
        *error = "no General MIDI sound font";
        return false;
    }
    if (!FluidReady()) {
        *error = std::string("FluidSynth could not be opened: ") + g_fluidLibrary.Error();
        return false;
    }
    const FluidCalls& f = g_fluid;
    if (!Readable(path) || f.fluid_is_midifile(path.c_str()) == 0) {
        *error = "not a MIDI file";
        return false;
    }
    fluid_settings_t* settings = f.new_fluid_settings();
    f.fluid_settings_setnum(settings, "synth.sample-rate", kMidiRate);
    // The synth is used by this thread alone, so its internal locking can be off.
    f.fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    // The song advances with the samples written, not with the clock.
    f.fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = f.new_fluid_synth(settings);
    fluid_player_t* player = nullptr;
    bool ok = synth != nullptr && f.fluid_synth_sfload(synth, soundFont.c_str(), 1) != FLUID_FAILED;
    if (ok) {
        player = f.new_fluid_player(synth);
        ok = player != nullptr && f.fluid_player_add(player, path.c_str()) == FLUID_OK &&
             f.fluid_player_play(player) == FLUID_OK;
    }
    if (ok) {
        constexpr int kFrames = 1024;
        int16_t block[2 * kFrames];
        const int64_t maxFrames = kMaxSeconds * kMidiRate;
        int64_t frames = 0;
        // The song, then half a second for the last notes to die away.
        int64_t tail = kMidiRate / 2;
        while (frames < maxFrames && tail > 0) {
            // The tail starts at 22050 frames and shrinks by 1024 for each block after the song
            // ends, which gives 22 more blocks, or 22528 frames. A song that runs past ten minutes
            // is cut off without a tail.
            if (f.fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) tail -= kFrames;
            // Left and right go into the same array at offsets 0 and 1 with a step of 2, which
            // gives interleaved stereo.
            if (f.fluid_synth_write_s16(synth, kFrames, block, 0, 2, block, 1, 2) != FLUID_OK) break;
            out->samples.insert(out->samples.end(), block, block + 2 * kFrames);
            frames += kFrames;
        }
        out->rate = kMidiRate;
        out->channels = 2;
    } else {
        *error = "the MIDI file or the sound font could not be loaded";
    }
    // Deleted in reverse order of creation, since the player uses the synth and the synth uses the
    // settings. The null tests cover a failure at any earlier step.
    if (player != nullptr) {
        f.fluid_player_stop(player);
        f.delete_fluid_player(player);
    }
    if (synth != nullptr) f.delete_fluid_synth(synth);
    f.delete_fluid_settings(settings);
    return ok && !out->samples.empty();
}

std::string Music_FindSoundFont() {
    // A variable that names an unreadable file is passed over, and the search goes on with the
    // list below.
    if (const char* env = std::getenv("ZIVUZO_SOUNDFONT"); env != nullptr && Readable(env)) return env;
    static const char* const kFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                         "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                         "/usr/share/sounds/sf3/default-GM.sf3"};
    for (const char* f : kFonts)
        if (Readable(f)) return f;
    return std::string();
}

bool Music_Play(const std::string& path, bool loop) {
    Player& p = g_Player;
    // The comparison ignores case, so "A.MP3" reuses the samples of "a.mp3". The buffer test is
    // needed because an empty path equals the cleared one when nothing is loaded.
    if (strcasecmp(path.c_str(), p.path.c_str()) != 0 || p.buffer == 0) {
        if (!Readable(path) || !Load(path)) {
            // A failed load also removes the previous piece, so it neither plays on nor gets
            // reused.
            DropBuffer();
            return false;
        }
    }
    // Playing a paused source would resume it where it was; stopping first makes it start from the
    // beginning.
    alSourceStop(p.source);
    alSourcei(p.source, AL_LOOPING, loop ? 1 : 0);
    alSourcef(p.source, AL_GAIN, p.gain);
    alSourcePlay(p.source);
    return true;
}

void Music_Stop() {
    if (g_Player.source != 0) alSourceStop(g_Player.source);
}

void Music_Pause() {
    // Pausing only a playing source lets Music_Resume tell a paused piece from a stopped one,
    // which it does not start.
    if (Music_IsPlaying()) alSourcePause(g_Player.source);
}

void Music_Resume() {
    if (g_Player.source == 0) return;
    int32_t state = 0;
    alGetSourcei(g_Player.source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(g_Player.source);
}

bool Music_IsPlaying() {
    if (g_Player.source == 0) return false;
    int32_t state = 0;
    alGetSourcei(g_Player.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void Music_SetGain(float gain) {
    // OpenAL rejects a negative gain, so it becomes 0. The value is stored even without a source,
    // and Music_Play applies it later.
    g_Player.gain = gain < 0.0f ? 0.0f : gain;
    if (g_Player.source != 0) alSourcef(g_Player.source, AL_GAIN, g_Player.gain);
}

void Music_Free() {
    // Comes before the source is deleted, because detaching the buffer needs the source.
    DropBuffer();
    if (g_Player.source != 0) alDeleteSources(1, &g_Player.source);
    g_Player = Player{};
}

// After a layer is opened afresh the old ids mean nothing or may belong to new objects, so they
// are dropped without any call. The gain returns to 1 as well.
void Music_Forget() { g_Player = Player{}; }
