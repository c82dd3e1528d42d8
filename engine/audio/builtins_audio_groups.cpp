// The audio_* built-ins of audio groups, buffer sounds, play queues,
// recording, sync groups, streams and the debug overlays.
#include "audio/audio_engine.h"
#include "audio/builtins_audio.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_audio_groups_detail {

// Gives the group, buffer, queue, recording, sync and stream built-ins the signature that kGroups
// needs. It is defined again in each source file and removed after the last body, so it does not
// reach the tables or later code.
#define AUDIO_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
#define AUDIO_OFF_RETURN \
    if (g_Audio.noAudio) return
inline int32_t I(RValue* args, int i) { return ZoGetInt32(args, i); }
// Passes a number on unchanged, so ids, counts and negative codes from the engine reach the script
// as they are. Bool reduces its input to 1 or 0 and would lose them.
inline void Real(RValue* r, double v) { RValue_SetReal(r, v); }
inline void Bool(RValue* r, bool v) { RValue_SetReal(r, v ? 1.0 : 0.0); }

AUDIO_BUILTIN(GroupLoad) {
    AUDIO_OFF_RETURN;
    // The answer is a plain yes or no from the engine. The state of the group is read separately
    // through GroupIsLoaded and GroupLoadProgress.
    Bool(result, AudioGroup_LoadGroup(I(args, 0)));
}
AUDIO_BUILTIN(GroupUnload) {
    AUDIO_OFF_RETURN;
    Bool(result, AudioGroup_UnloadGroup(I(args, 0)));
}
AUDIO_BUILTIN(GroupIsLoaded) {
    AUDIO_OFF_RETURN;
    Bool(result, AudioGroup_IsLoaded(I(args, 0)));
}
AUDIO_BUILTIN(GroupLoadProgress) {
    AUDIO_OFF_RETURN;
    // Uses Real where the neighbouring group queries use Bool, because a progress value squeezed
    // through Bool would show just 0 or 1.
    Real(result, AudioGroup_GetProgress(I(args, 0)));
}
AUDIO_BUILTIN(GroupName) {
    AUDIO_OFF_RETURN;
    RValue_SetString(result, AudioGroup_GetName(I(args, 0)).c_str());
}
AUDIO_BUILTIN(GroupStopAll) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_StopGroup(I(args, 0));
}
AUDIO_BUILTIN(GroupSetGain) {
    (void)result;
    AUDIO_OFF_RETURN;
    // The gain in the middle is read as a float and its two neighbours as integers, the same
    // layout as audio_sound_gain, with the group in place of the sound.
    Audio_SetGroupGain(I(args, 0), ZoGetFloat(args, 1), I(args, 2));
}
AUDIO_BUILTIN(CreateBufferSound) {
    AUDIO_OFF_RETURN;
    // All six arguments are read as integers and keep their script order. The returned number is
    // written as it comes, so a failure code, if the engine gives one, is not hidden.
    Real(result, Audio_CreateBufferSound(I(args, 0), I(args, 1), I(args, 2), I(args, 3), I(args, 4), I(args, 5)));
}
AUDIO_BUILTIN(FreeBufferSound) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_FreeBufferSound(I(args, 0)));
}
AUDIO_BUILTIN(CreatePlayQueue) {
    AUDIO_OFF_RETURN;
    // The queue number goes back to the script, which holds it for the later queue calls and for
    // audio_free_play_queue.
    Real(result, Audio_CreatePlayQueue(I(args, 0), I(args, 1), I(args, 2)));
}
AUDIO_BUILTIN(FreePlayQueue) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_FreePlayQueue(I(args, 0)));
}
AUDIO_BUILTIN(QueueSound) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_QueueSound(I(args, 0), I(args, 1), I(args, 2), I(args, 3)));
}
AUDIO_BUILTIN(StartRecording) {
    AUDIO_OFF_RETURN;
    // The value is what the script needs for audio_stop_recording. Unlike that built-in, this one
    // does nothing under noAudio and leaves the result unwritten.
    Real(result, Audio_StartRecording(I(args, 0)));
}
// Runs even under -noaudio: a slot that is not recording answers -1.
AUDIO_BUILTIN(StopRecording) { Real(result, Audio_StopRecording(I(args, 0))); }
AUDIO_BUILTIN(GetRecorderCount) {
    (void)args;
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetRecorderCount());
}
AUDIO_BUILTIN(GetRecorderInfo) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetRecorderInfo(I(args, 0)));
}
AUDIO_BUILTIN(CreateSyncGroup) {
    AUDIO_OFF_RETURN;
    // The argument becomes a flag by comparison, so 1 and 2 give true while 0 and -1 give false. A
    // direct conversion to bool would turn -1 into true.
    Real(result, Audio_CreateSyncGroup(I(args, 0) >= 1));
}
AUDIO_BUILTIN(DestroySyncGroup) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_DestroySyncGroup(I(args, 0));
}
AUDIO_BUILTIN(PlayInSyncGroup) {
    AUDIO_OFF_RETURN;
    // The result is the engine's number, not a flag, so it must stay a Real even if a script just
    // tests it.
    Real(result, Audio_PlayInSyncGroup(I(args, 0), I(args, 1)));
}
AUDIO_BUILTIN(StartSyncGroup) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_StartSyncGroup(I(args, 0));
}
AUDIO_BUILTIN(PauseSyncGroup) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_PauseSyncGroup(I(args, 0));
}
AUDIO_BUILTIN(ResumeSyncGroup) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_ResumeSyncGroup(I(args, 0));
}
AUDIO_BUILTIN(StopSyncGroup) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_StopSyncGroup(I(args, 0));
}
AUDIO_BUILTIN(SyncGroupGetTrackPos) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetSyncGroupTrackPos(I(args, 0)));
}
AUDIO_BUILTIN(SyncGroupDebug) {
    (void)result;
    AUDIO_OFF_RETURN;
    // The integer is forwarded as it is, negative values included. Debug below reduces its
    // argument to a flag, so the two must not be made alike.
    Audio_SetSyncGroupDebug(I(args, 0));
}
AUDIO_BUILTIN(SyncGroupIsPlaying) {
    AUDIO_OFF_RETURN;
    Bool(result, Audio_IsSyncGroupPlaying(I(args, 0)));
}
AUDIO_BUILTIN(CreateStream) {
    AUDIO_OFF_RETURN;
    // This is the one built-in here that reads a string argument; the pointer is handed straight
    // to the engine with no copy made at this level.
    Real(result, Audio_CreateStream(ZoGetString(args, 0)));
}
AUDIO_BUILTIN(DestroyStream) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_DestroyStream(I(args, 0)));
}
AUDIO_BUILTIN(Debug) {
    (void)result;
    AUDIO_OFF_RETURN;
    // Follows the same rule as CreateSyncGroup: from 1 upwards switches on, while 0 and negative
    // values switch off.
    Audio_SetDebug(I(args, 0) >= 1);
}

#undef AUDIO_OFF_RETURN
#undef AUDIO_BUILTIN

// The counts must cover the highest index that each body reads. CreateBufferSound reads indexes 0
// to 5 and has 6, while GetRecorderCount reads none and has 0.
constexpr BuiltinRegistration kGroups[] = {
    {"audio_group_load", GroupLoad, 1, 0},
    {"audio_group_unload", GroupUnload, 1, 0},
    {"audio_group_is_loaded", GroupIsLoaded, 1, 0},
    {"audio_group_load_progress", GroupLoadProgress, 1, 0},
    {"audio_group_name", GroupName, 1, 0},
    {"audio_group_stop_all", GroupStopAll, 1, 0},
    {"audio_group_set_gain", GroupSetGain, 3, 0},
    {"audio_create_buffer_sound", CreateBufferSound, 6, 0},
    {"audio_free_buffer_sound", FreeBufferSound, 1, 0},
    {"audio_create_play_queue", CreatePlayQueue, 3, 0},
    {"audio_free_play_queue", FreePlayQueue, 1, 0},
    {"audio_queue_sound", QueueSound, 4, 0},
    {"audio_start_recording", StartRecording, 1, 0},
    {"audio_stop_recording", StopRecording, 1, 0},
    {"audio_get_recorder_count", GetRecorderCount, 0, 0},
    {"audio_get_recorder_info", GetRecorderInfo, 1, 0},
    {"audio_create_sync_group", CreateSyncGroup, 1, 0},
    {"audio_destroy_sync_group", DestroySyncGroup, 1, 0},
    {"audio_play_in_sync_group", PlayInSyncGroup, 2, 0},
    {"audio_start_sync_group", StartSyncGroup, 1, 0},
    {"audio_pause_sync_group", PauseSyncGroup, 1, 0},
    {"audio_resume_sync_group", ResumeSyncGroup, 1, 0},
    {"audio_stop_sync_group", StopSyncGroup, 1, 0},
    {"audio_sync_group_get_track_pos", SyncGroupGetTrackPos, 1, 0},
    {"audio_sync_group_debug", SyncGroupDebug, 1, 0},
    {"audio_sync_group_is_playing", SyncGroupIsPlaying, 1, 0},
    {"audio_create_stream", CreateStream, 1, 0},
    {"audio_destroy_stream", DestroyStream, 1, 0},
    {"audio_debug", Debug, 1, 0},
};

}  // namespace builtins_audio_groups_detail

// Supplies the rows to InitSoundFunctions and derives their number from the array size, so the two
// cannot drift apart; count must not be null.
const BuiltinRegistration* Audio_GroupBuiltins(int32_t* count) {
    using builtins_audio_groups_detail::kGroups;
    *count = static_cast<int32_t>(sizeof kGroups / sizeof kGroups[0]);
    return kGroups;
}
