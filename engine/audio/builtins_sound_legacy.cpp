// The legacy sound_* built-ins (active only while the audio engine is not in
// use), the cd_* built-ins and MCI_command.
#include "audio/audio_engine.h"
#include "audio/builtins_audio.h"
#include "audio/legacy_sound.h"
#include "base/cd_audio.h"
#include "gamedata/command_line.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_sound_legacy_detail {

// Gives the sound_*, cd_* and MCI_command built-ins their common signature. There is no noAudio
// check in this file: the sound_* bodies that do any work test LegacyActive instead, and the cd_*
// bodies run whatever the audio flags say.
#define SOUND_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)

// Both conditions are read on each call, so a change of either flag counts from the next built-in
// onwards. When this is false, the callers return without touching result, and even a missing
// sound raises no error.
bool LegacyActive() { return !g_Audio.enabled && g_RunnerSettings.audioEnabled; }

// The sound of the first argument with its device id; null (after the
// runtime error) when there is none.
CSound* Checked(RValue* args, int32_t& deviceId) {
    CSound* s = Sound_Get(ZoGetInt32(args, 0));
    if (s == nullptr) {
        // Execution continues after the error is shown, so callers must test the returned pointer
        // before they use the sound or its device id.
        Error_ShowRuntime("Sound does not exist.", false);
        return nullptr;
    }
    // Written on success only; on failure the caller's variable keeps its starting value, which is
    // -1 in the functions below.
    deviceId = s->GetHardwareId();
    return s;
}

void LegacyPlay(RValue* args, bool loop) {
    int32_t id = -1;
    CSound* s = Checked(args, id);
    if (s == nullptr) return;
    Sound_Play(s->fileName.c_str(), id, loop);
    // The stored volume is applied after the start because it lives in the sound record and
    // Sound_Play does not receive it. A volume set earlier with sound_volume therefore takes
    // effect on the next play as well.
    Sound_SetVolume(id, 1, s->volume);
}

SOUND_BUILTIN(SoundPlay) {
    (void)result;
    if (LegacyActive()) LegacyPlay(args, false);
}
SOUND_BUILTIN(SoundLoop) {
    (void)result;
    if (LegacyActive()) LegacyPlay(args, true);
}
SOUND_BUILTIN(SoundStop) {
    (void)result;
    if (!LegacyActive()) return;
    int32_t id = -1;
    // The device id is filled in by Checked in the condition, before the body uses it, and a
    // missing sound skips the stop.
    if (CSound* s = Checked(args, id)) Sound_Stop(s->fileName.c_str(), id);
}
SOUND_BUILTIN(SoundStopAll) {
    (void)result, (void)args;
    if (LegacyActive()) Sound_StopAll();
}
SOUND_BUILTIN(SoundIsPlaying) {
    if (!LegacyActive()) return;
    // Looks the sound up directly instead of through Checked, so asking about a missing sound
    // answers 0 and shows no runtime error.
    CSound* s = Sound_Get(ZoGetInt32(args, 0));
    if (s == nullptr) {
        RValue_SetReal(result, 0.0);
        return;
    }
    const int32_t id = s->GetHardwareId();
    RValue_SetReal(result, Sound_IsPlaying(s->fileName.c_str(), id) ? 1.0 : 0.0);
}
SOUND_BUILTIN(SoundVolume) {
    (void)result;
    if (!LegacyActive()) return;
    int32_t id = -1;
    CSound* s = Checked(args, id);
    if (s == nullptr) return;
    // Kept in the sound record first, so that LegacyPlay can apply it again; the next line changes
    // the device at once.
    s->volume = ZoGetReal(args, 1);
    Sound_SetVolume(id, 1, s->volume);
}
SOUND_BUILTIN(SoundFade) {
    (void)result;
    if (!LegacyActive()) return;
    int32_t id = -1;
    // The last two script arguments swap places: (3, 0.5, 200) calls Sound_SetVolume(id, 200,
    // 0.5). The new volume is not stored in the sound, so the next play starts from the old one.
    if (Checked(args, id)) Sound_SetVolume(id, ZoGetInt32(args, 2), ZoGetReal(args, 1));
}
// Serves names that have no effect here but still report a missing sound. Only argument 0 is read,
// and the device id that Checked delivers is dropped.
SOUND_BUILTIN(SoundCheckOnly) {
    (void)result;
    if (!LegacyActive()) return;
    int32_t id = -1;
    Checked(args, id);
}
// Accepts the call and ignores it entirely, without even the check for a missing sound.
SOUND_BUILTIN(SoundNothing) { (void)result, (void)args; }
SOUND_BUILTIN(SoundGlobalVolume) {
    (void)result;
    if (LegacyActive()) Sound_SetMasterVolume(ZoGetFloat(args, 0));
}

// Has no work to do, but the name stays callable for scripts that begin with it.
SOUND_BUILTIN(CdInit) { (void)result, (void)args; }
// The comma operator runs the cast, which has no effect, and then the call that sets the result;
// the same form is used throughout the cd_* lines.
SOUND_BUILTIN(CdPresent) { (void)args, RValue_SetReal(result, CD_Present() ? 1.0 : 0.0); }
SOUND_BUILTIN(CdNumber) { (void)args, RValue_SetReal(result, CD_Number()); }
SOUND_BUILTIN(CdPlaying) { (void)args, RValue_SetReal(result, CD_Playing() ? 1.0 : 0.0); }
SOUND_BUILTIN(CdPaused) { (void)args, RValue_SetReal(result, CD_Paused() ? 1.0 : 0.0); }
SOUND_BUILTIN(CdTrack) { (void)args, RValue_SetReal(result, CD_Track()); }
SOUND_BUILTIN(CdLength) { (void)args, RValue_SetReal(result, CD_Length()); }
// This length query takes a track number from the script, whereas CdLength takes no argument.
SOUND_BUILTIN(CdTrackLength) { RValue_SetReal(result, CD_TrackLength(ZoGetInt32(args, 0))); }
SOUND_BUILTIN(CdPosition) { (void)args, RValue_SetReal(result, CD_Position()); }
SOUND_BUILTIN(CdTrackPosition) { (void)args, RValue_SetReal(result, CD_TrackPosition()); }
SOUND_BUILTIN(CdPlay) { (void)result, CD_Play(ZoGetInt32(args, 0), ZoGetInt32(args, 1)); }
SOUND_BUILTIN(CdStop) { (void)result, (void)args, CD_Stop(); }
SOUND_BUILTIN(CdPause) { (void)result, (void)args, CD_Pause(); }
SOUND_BUILTIN(CdResume) { (void)result, (void)args, CD_Resume(); }
SOUND_BUILTIN(CdSetPosition) { (void)result, CD_SetPosition(ZoGetInt32(args, 0)); }
SOUND_BUILTIN(CdSetTrackPosition) { (void)result, CD_SetTrackPosition(ZoGetInt32(args, 0)); }
SOUND_BUILTIN(CdOpenDoor) { (void)result, (void)args, CD_OpenDoor(); }
SOUND_BUILTIN(CdCloseDoor) { (void)result, (void)args, CD_CloseDoor(); }
// The command text is never read or run; the script just gets a fixed string back, so code that
// expects a string result keeps working.
SOUND_BUILTIN(MciCommand) { (void)args, RValue_SetString(result, ""); }

#undef SOUND_BUILTIN

// One function may stand behind several names with different counts. SoundCheckOnly reads a single
// argument yet has rows of 2 to 8, because the count follows the script call and not what the body
// uses.
constexpr BuiltinRegistration kLegacy[] = {
    {"sound_play", SoundPlay, 1, 0},
    {"sound_loop", SoundLoop, 1, 0},
    {"sound_stop", SoundStop, 1, 0},
    {"sound_stop_all", SoundStopAll, 0, 0},
    {"sound_isplaying", SoundIsPlaying, 1, 0},
    {"sound_volume", SoundVolume, 2, 0},
    {"sound_fade", SoundFade, 3, 0},
    {"sound_pan", SoundCheckOnly, 2, 0},
    {"sound_background_tempo", SoundNothing, 1, 0},
    {"sound_global_volume", SoundGlobalVolume, 1, 0},
    {"sound_set_search_directory", SoundNothing, 1, 0},
    {"sound_effect_set", SoundCheckOnly, 2, 1},
    {"sound_effect_chorus", SoundCheckOnly, 8, 1},
    {"sound_effect_compressor", SoundCheckOnly, 7, 1},
    {"sound_effect_echo", SoundCheckOnly, 6, 1},
    {"sound_effect_flanger", SoundCheckOnly, 8, 1},
    {"sound_effect_gargle", SoundCheckOnly, 3, 1},
    {"sound_effect_equalizer", SoundCheckOnly, 4, 1},
    {"sound_effect_reverb", SoundCheckOnly, 5, 1},
    {"sound_3d_set_sound_position", SoundCheckOnly, 4, 1},
    {"sound_3d_set_sound_velocity", SoundCheckOnly, 4, 1},
    {"sound_3d_set_sound_distance", SoundCheckOnly, 3, 1},
    {"sound_3d_set_sound_cone", SoundCheckOnly, 7, 1},
    {"cd_init", CdInit, 0, 1},
    {"cd_present", CdPresent, 0, 1},
    {"cd_number", CdNumber, 0, 1},
    {"cd_playing", CdPlaying, 0, 1},
    {"cd_paused", CdPaused, 0, 1},
    {"cd_track", CdTrack, 0, 1},
    {"cd_length", CdLength, 0, 1},
    {"cd_track_length", CdTrackLength, 1, 1},
    {"cd_position", CdPosition, 0, 1},
    {"cd_track_position", CdTrackPosition, 0, 1},
    {"cd_play", CdPlay, 2, 1},
    {"cd_stop", CdStop, 0, 1},
    {"cd_pause", CdPause, 0, 1},
    {"cd_resume", CdResume, 0, 1},
    {"cd_set_position", CdSetPosition, 1, 1},
    {"cd_set_track_position", CdSetTrackPosition, 1, 1},
    {"cd_open_door", CdOpenDoor, 0, 1},
    {"cd_close_door", CdCloseDoor, 0, 1},
    {"MCI_command", MciCommand, 1, 1},
};

}  // namespace builtins_sound_legacy_detail

// Has the same shape as the other table accessors, because AddTable calls them all through one
// function pointer type.
const BuiltinRegistration* Audio_LegacySoundBuiltins(int32_t* count) {
    using builtins_sound_legacy_detail::kLegacy;
    *count = static_cast<int32_t>(sizeof kLegacy / sizeof kLegacy[0]);
    return kLegacy;
}
