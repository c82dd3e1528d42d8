// The "Sound" family of built-ins: the legacy sound_*, cd_* and MCI_command
// built-ins, then the audio_* built-ins, each a thin wrapper over the typed
// operations of the audio engine.
#pragma once
#include <cstdint>

struct BuiltinRegistration;

void InitSoundFunctions();
// Adds InitSoundFunctions under the "Sound" label.
void Audio_AddBuiltinFamilies();

// The family tables (rows and their count).
const BuiltinRegistration* Audio_LegacySoundBuiltins(int32_t* count);
const BuiltinRegistration* Audio_PlaybackBuiltins(int32_t* count);
const BuiltinRegistration* Audio_EmitterBuiltins(int32_t* count);
const BuiltinRegistration* Audio_GroupBuiltins(int32_t* count);
