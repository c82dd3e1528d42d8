// The audio_* built-ins of playback, gain, pitch and track position, and the
// registration of the whole "Sound" family.
#include "audio/builtins_audio.h"

#include "audio/audio_engine.h"
#include "base/console.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_families.h"
#include "script/vm/builtin_functions.h"

namespace builtins_audio_detail {

// Gives the built-ins below one common signature, so that their addresses fit the rows of
// kPlayback. The two instances and the argument count are unnamed, so a body cannot ask how many
// arguments arrived. It indexes args directly and relies on the count in its table row.
#define AUDIO_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
// Returns from the enclosing built-in without writing result, so a query then yields whatever the
// result slot held before the call. It expands to a bare if without braces, so it must stand as a
// statement of its own; an else placed after it would attach to this if.
#define AUDIO_OFF_RETURN \
    if (g_Audio.noAudio) return
// Helpers of the same name exist in the sibling files. The separate detail namespace of each file
// keeps them apart at link time, so one can change without touching the others.
inline void Real(RValue* r, double v) { RValue_SetReal(r, v); }
inline void Bool(RValue* r, bool v) { RValue_SetReal(r, v ? 1.0 : 0.0); }

AUDIO_BUILTIN(System) {
    (void)args;
    AUDIO_OFF_RETURN;
    // Two flags are involved: noAudio leaves the result untouched, while a cleared enabled flag
    // gives a definite 0.
    Real(result, g_Audio.enabled ? 1.0 : 0.0);
}
AUDIO_BUILTIN(PlaySound) {
    AUDIO_OFF_RETURN;
    // The last two script arguments change places: argument 2 goes second as an integer and
    // argument 1 goes last as a float. A call with (5, 10, 1) becomes Audio_PlaySoundSimple(5, 1,
    // 10.0f).
    Real(result, Audio_PlaySoundSimple(ZoGetInt32(args, 0), ZoGetInt32(args, 2), static_cast<float>(ZoGetReal(args, 1))));
}
AUDIO_BUILTIN(PlaySoundOn) {
    AUDIO_OFF_RETURN;
    // Unlike PlaySound, the arguments keep their script order here, and just the fourth is
    // narrowed to float.
    Real(result, Audio_PlaySound(ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2),
                                 static_cast<float>(ZoGetReal(args, 3))));
}
AUDIO_BUILTIN(PlaySoundAt) {
    AUDIO_OFF_RETURN;
    auto f = [args](int i) { return static_cast<float>(ZoGetReal(args, i)); };
    // Argument 7 is an integer that the engine call takes second, ahead of the floats. That is why
    // the float list runs from 1 to 6 and then jumps to 8; keep this gap when changing the
    // argument list.
    Real(result, Audio_PlaySoundAt(ZoGetInt32(args, 0), ZoGetInt32(args, 7), f(1), f(2), f(3), f(4), f(5), f(6), f(8)));
}
AUDIO_BUILTIN(FalloffSetModel) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_SetFalloffModel(ZoGetInt32(args, 0));
}
AUDIO_BUILTIN(StopSound) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_StopSound(ZoGetInt32(args, 0));
}
AUDIO_BUILTIN(PauseSound) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_PauseSound(ZoGetInt32(args, 0));
}
AUDIO_BUILTIN(ResumeSound) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_ResumeSound(ZoGetInt32(args, 0));
}
AUDIO_BUILTIN(PauseAll) {
    (void)result, (void)args;
    AUDIO_OFF_RETURN;
    Audio_PauseAll();
}
AUDIO_BUILTIN(ResumeAll) {
    (void)result, (void)args;
    AUDIO_OFF_RETURN;
    Audio_ResumeAll();
}
AUDIO_BUILTIN(IsPlaying) {
    AUDIO_OFF_RETURN;
    Bool(result, Audio_IsPlaying(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(IsPaused) {
    AUDIO_OFF_RETURN;
    Bool(result, Audio_IsPaused(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(Exists) {
    AUDIO_OFF_RETURN;
    Bool(result, Audio_Exists(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(GetType) {
    AUDIO_OFF_RETURN;
    const int32_t id = ZoGetInt32(args, 0);
    // Ids from instanceBase upwards are not looked up at all. If instanceBase were 1000, id 1200
    // would leave s null and give the same -1 as a sound that is not found.
    CAudioSound* s = id < g_Audio.instanceBase ? Audio_GetSound(id) : nullptr;
    // The answer has three values: -1 for no sound, 1 when fileStream is set and 0 for any other
    // sound. A script that tests it as a plain truth value would confuse the first two.
    Real(result, s == nullptr ? -1.0 : (s->fileStream ? 1.0 : 0.0));
}
AUDIO_BUILTIN(ChannelNum) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_SetChannelCount(ZoGetInt32(args, 0));
}
AUDIO_BUILTIN(PlayMusic) {
    (void)result, (void)args;
    AUDIO_OFF_RETURN;
    // The name stays registered so that a script calling it still runs; the call has no effect
    // beyond this console line, and the result is not written.
    g_pDebugConsole->Output("audio_play_music :: deprecated function\n");
}
AUDIO_BUILTIN(StopMusic) {
    (void)result, (void)args;
    AUDIO_OFF_RETURN;
    g_pDebugConsole->Output("audio_stop_music :: deprecated function\n");
}
AUDIO_BUILTIN(PauseMusic) {
    (void)result, (void)args;
    AUDIO_OFF_RETURN;
    g_pDebugConsole->Output("audio_pause_music :: deprecated function\n");
}
AUDIO_BUILTIN(ResumeMusic) {
    (void)result, (void)args;
    AUDIO_OFF_RETURN;
    g_pDebugConsole->Output("audio_resume_music :: deprecated function\n");
}
AUDIO_BUILTIN(MusicIsPlaying) {
    (void)args;
    AUDIO_OFF_RETURN;
    g_pDebugConsole->Output("audio_music_is_playing :: deprecated function\n");
    // This is the one music built-in with an answer to give, so it writes a definite 0 after the
    // message instead of leaving the result slot as it was.
    Real(result, 0.0);
}
AUDIO_BUILTIN(MusicGain) {
    (void)result, (void)args;
    AUDIO_OFF_RETURN;
    g_pDebugConsole->Output("audio_music_gain :: deprecated function\n");
}
AUDIO_BUILTIN(SoundGain) {
    (void)result;
    AUDIO_OFF_RETURN;
    // Argument 2 is read as an integer while the gain itself is a float, so a fraction in argument
    // 2 does not reach the engine.
    Audio_SetGain(ZoGetInt32(args, 0), ZoGetFloat(args, 1), ZoGetInt32(args, 2));
}
AUDIO_BUILTIN(SoundPitch) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_SetPitch(ZoGetInt32(args, 0), ZoGetFloat(args, 1));
}
AUDIO_BUILTIN(StopAll) {
    (void)result, (void)args;
    AUDIO_OFF_RETURN;
    // The flag is fixed here, so a script cannot choose it through this built-in.
    Audio_StopAll(false);
}
AUDIO_BUILTIN(SoundLength) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetLength(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(SoundGetGain) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetGain(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(SoundGetPitch) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetPitch(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(GetName) {
    AUDIO_OFF_RETURN;
    RValue_SetString(result, Audio_GetName(ZoGetInt32(args, 0)).c_str());
}
AUDIO_BUILTIN(SetTrackPosition) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_SetTrackPos(ZoGetInt32(args, 0), ZoGetFloat(args, 1));
}
AUDIO_BUILTIN(GetTrackPosition) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetTrackPos(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(SoundGetListenerMask) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetSoundListenerMask(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(SoundSetListenerMask) {
    (void)result;
    AUDIO_OFF_RETURN;
    // The mask is read as a signed integer and then converted modulo 2^32, so -1 becomes
    // 0xFFFFFFFF, with all 32 bits set.
    Audio_SetSoundListenerMask(ZoGetInt32(args, 0), static_cast<uint32_t>(ZoGetInt32(args, 1)));
}
AUDIO_BUILTIN(GetListenerMask) {
    (void)args;
    AUDIO_OFF_RETURN;
    // Script numbers are doubles, which hold any 32-bit unsigned value exactly, so no mask bit is
    // lost on the way out.
    Real(result, g_Audio.defaultListenerMask);
}
AUDIO_BUILTIN(SetListenerMask) {
    (void)result;
    AUDIO_OFF_RETURN;
    // This stores the default directly in the shared engine state and calls nothing, so the
    // assignment by itself changes no existing sound. The mask of a single sound goes through
    // SoundSetListenerMask.
    g_Audio.defaultListenerMask = static_cast<uint32_t>(ZoGetInt32(args, 0));
}

#undef AUDIO_OFF_RETURN
#undef AUDIO_BUILTIN

// Each row ties a script name to its function, and the third value covers the arguments that the
// body reads. PlaySoundAt reads up to index 8, so its row says 9. A body that starts to read a
// further argument needs a higher number here, since it has no check of its own.
constexpr BuiltinRegistration kPlayback[] = {
    {"audio_system", System, 0, 1},
    {"audio_play_sound", PlaySound, 3, 1},
    {"audio_play_sound_on", PlaySoundOn, 4, 1},
    {"audio_play_sound_at", PlaySoundAt, 9, 1},
    {"audio_falloff_set_model", FalloffSetModel, 1, 1},
    {"audio_stop_sound", StopSound, 1, 1},
    {"audio_pause_sound", PauseSound, 1, 1},
    {"audio_resume_sound", ResumeSound, 1, 1},
    {"audio_pause_all", PauseAll, 0, 1},
    {"audio_resume_all", ResumeAll, 0, 1},
    {"audio_is_playing", IsPlaying, 1, 1},
    {"audio_is_paused", IsPaused, 1, 1},
    {"audio_exists", Exists, 1, 1},
    {"audio_get_type", GetType, 1, 1},
    {"audio_channel_num", ChannelNum, 1, 1},
    {"audio_play_music", PlayMusic, 2, 0},
    {"audio_stop_music", StopMusic, 0, 1},
    {"audio_pause_music", PauseMusic, 0, 1},
    {"audio_resume_music", ResumeMusic, 0, 1},
    {"audio_music_is_playing", MusicIsPlaying, 0, 1},
    {"audio_music_gain", MusicGain, 2, 1},
    {"audio_sound_gain", SoundGain, 3, 1},
    {"audio_sound_pitch", SoundPitch, 2, 1},
    {"audio_stop_all", StopAll, 0, 1},
    {"audio_sound_length", SoundLength, 1, 1},
    {"audio_sound_get_gain", SoundGetGain, 1, 1},
    {"audio_sound_get_pitch", SoundGetPitch, 1, 1},
    {"audio_get_name", GetName, 1, 1},
    {"audio_sound_set_track_position", SetTrackPosition, 2, 1},
    {"audio_sound_get_track_position", GetTrackPosition, 1, 1},
    {"audio_sound_get_listener_mask", SoundGetListenerMask, 1, 1},
    {"audio_sound_set_listener_mask", SoundSetListenerMask, 2, 1},
    {"audio_get_listener_mask", GetListenerMask, 0, 1},
    {"audio_set_listener_mask", SetListenerMask, 1, 1},
};

void AddTable(const BuiltinRegistration* (*table)(int32_t*)) {
    int32_t count = 0;
    // The table function fills count, so it must run before count is read. Nesting it inside the
    // Function_AddTable call would leave the evaluation order of the two arguments open, and count
    // could be passed as 0.
    const BuiltinRegistration* rows = table(&count);
    Function_AddTable(rows, count);
}

}  // namespace builtins_audio_detail

// The row count comes from the array size, so adding or removing a row needs no other edit. The
// count pointer is written without a test and must not be null.
const BuiltinRegistration* Audio_PlaybackBuiltins(int32_t* count) {
    *count = static_cast<int32_t>(sizeof builtins_audio_detail::kPlayback / sizeof builtins_audio_detail::kPlayback[0]);
    return builtins_audio_detail::kPlayback;
}

// Collects the four tables of the family. A new table needs its own accessor of the same shape and
// a line here, or its names will not be registered by this function.
void InitSoundFunctions() {
    using builtins_audio_detail::AddTable;
    AddTable(Audio_LegacySoundBuiltins);
    AddTable(Audio_PlaybackBuiltins);
    AddTable(Audio_EmitterBuiltins);
    AddTable(Audio_GroupBuiltins);
}

// Passes the function itself instead of calling it, so this line adds no table directly; that
// happens when InitSoundFunctions is run for the family.
void Audio_AddBuiltinFamilies() { Runner_AddBuiltinFamily("Sound", InitSoundFunctions); }
