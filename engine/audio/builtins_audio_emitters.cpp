// The audio_* built-ins of emitters, the listener and the master gain.
#include "audio/audio_engine.h"
#include "audio/builtins_audio.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_audio_emitters_detail {

// Turns script calls on emitters, listeners and master gain into engine calls. Each body leaves at
// once when noAudio is set, then unpacks its arguments by position and writes result only where
// there is an answer. The argument count is unnamed, so the positions must agree with the counts
// in kEmitters.
#define AUDIO_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
#define AUDIO_OFF_RETURN \
    if (g_Audio.noAudio) return
// Script reals are doubles and the engine takes floats, so large coordinates lose precision here:
// 16777217 arrives as 16777216, because a float carries 24 significant bits.
inline float F(RValue* args, int i) { return static_cast<float>(ZoGetReal(args, i)); }
inline void Real(RValue* r, double v) { RValue_SetReal(r, v); }

AUDIO_BUILTIN(ListenerPosition) {
    (void)result;
    AUDIO_OFF_RETURN;
    // This older form has no listener argument and fixes the index at 0, so its coordinates start
    // at argument 0. Calling it with (1, 2, 3) makes the same engine call as
    // audio_listener_set_position with (0, 1, 2, 3).
    Audio_SetListenerPosition(0, F(args, 0), F(args, 1), F(args, 2));
}
AUDIO_BUILTIN(ListenerVelocity) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_SetListenerVelocity(0, F(args, 0), F(args, 1), F(args, 2));
}
AUDIO_BUILTIN(ListenerOrientation) {
    (void)result;
    AUDIO_OFF_RETURN;
    // The six components are handed over in script order, again for listener 0;
    // ListenerSetOrientation takes the same six, one position later.
    Audio_SetListenerOrientation(0, F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5));
}
AUDIO_BUILTIN(EmitterPosition) {
    (void)result;
    AUDIO_OFF_RETURN;
    // Argument 0 is the emitter id, so the three components start at argument 1. Mixing this
    // layout up with that of ListenerPosition would send the id as a coordinate.
    Audio_SetEmitterPosition(ZoGetInt32(args, 0), F(args, 1), F(args, 2), F(args, 3));
}
AUDIO_BUILTIN(EmitterVelocity) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_SetEmitterVelocity(ZoGetInt32(args, 0), F(args, 1), F(args, 2), F(args, 3));
}
AUDIO_BUILTIN(EmitterCreate) {
    (void)args;
    AUDIO_OFF_RETURN;
    // The number handed back is what the other emitter built-ins expect as argument 0, so the
    // script has to keep it, also for the later call to audio_emitter_free.
    Real(result, Audio_CreateEmitter());
}
AUDIO_BUILTIN(EmitterFree) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_FreeEmitter(ZoGetInt32(args, 0));
}
AUDIO_BUILTIN(MasterGain) {
    (void)result;
    AUDIO_OFF_RETURN;
    // Index 0 is fixed here as in the older listener calls; SetMasterGain is the form that takes
    // the index from the script.
    Audio_SetMasterGain(0, F(args, 0));
}
AUDIO_BUILTIN(EmitterExists) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_EmitterExists(ZoGetInt32(args, 0)) ? 1.0 : 0.0);
}
AUDIO_BUILTIN(EmitterGain) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_SetEmitterGain(ZoGetInt32(args, 0), F(args, 1));
}
AUDIO_BUILTIN(EmitterPitch) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_SetEmitterPitch(ZoGetInt32(args, 0), F(args, 1));
}
AUDIO_BUILTIN(EmitterFalloff) {
    (void)result;
    AUDIO_OFF_RETURN;
    // The three falloff values are forwarded in script order with no range check or reordering at
    // this level.
    Audio_SetEmitterFalloff(ZoGetInt32(args, 0), F(args, 1), F(args, 2), F(args, 3));
}
AUDIO_BUILTIN(EmitterGetGain) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetEmitterGain(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(EmitterGetPitch) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetEmitterPitch(ZoGetInt32(args, 0)));
}

// One template serves the x, y and z getters. Component is fixed at compile time by the table row
// and must be 0, 1 or 2, since it indexes an array of three.
template <int Component>
AUDIO_BUILTIN(EmitterGetPosition) {
    AUDIO_OFF_RETURN;
    float v[3];
    // The engine call delivers the three coordinates together, so all of them are fetched even
    // though a single one is returned. A script that reads x, y and z therefore makes this call
    // three times.
    Audio_GetEmitterPosition(ZoGetInt32(args, 0), &v[0], &v[1], &v[2]);
    Real(result, v[Component]);
}
// Works like EmitterGetPosition but on the velocity, with the same 0 to 2 limit on Component.
template <int Component>
AUDIO_BUILTIN(EmitterGetVelocity) {
    AUDIO_OFF_RETURN;
    float v[3];
    Audio_GetEmitterVelocity(ZoGetInt32(args, 0), &v[0], &v[1], &v[2]);
    Real(result, v[Component]);
}

AUDIO_BUILTIN(ListenerSetPosition) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_SetListenerPosition(ZoGetInt32(args, 0), F(args, 1), F(args, 2), F(args, 3));
}
AUDIO_BUILTIN(ListenerSetVelocity) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_SetListenerVelocity(ZoGetInt32(args, 0), F(args, 1), F(args, 2), F(args, 3));
}
AUDIO_BUILTIN(ListenerSetOrientation) {
    (void)result;
    AUDIO_OFF_RETURN;
    // The listener index takes argument 0, which shifts the six components to 1 through 6 and
    // makes seven arguments in all, as the table row states.
    Audio_SetListenerOrientation(ZoGetInt32(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                 F(args, 6));
}
AUDIO_BUILTIN(ListenerGetData) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetListenerData(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(SetMasterGain) {
    (void)result;
    AUDIO_OFF_RETURN;
    Audio_SetMasterGain(ZoGetInt32(args, 0), F(args, 1));
}
AUDIO_BUILTIN(GetMasterGain) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetMasterGain(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(EmitterGetListenerMask) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetEmitterListenerMask(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(EmitterSetListenerMask) {
    (void)result;
    AUDIO_OFF_RETURN;
    // Goes through a signed integer as the other mask setters do, so a script can pass -1 to set
    // all 32 bits.
    Audio_SetEmitterListenerMask(ZoGetInt32(args, 0), static_cast<uint32_t>(ZoGetInt32(args, 1)));
}
AUDIO_BUILTIN(GetListenerInfo) {
    AUDIO_OFF_RETURN;
    Real(result, Audio_GetListenerInfo(ZoGetInt32(args, 0)));
}
AUDIO_BUILTIN(GetListenerCount) {
    (void)args;
    AUDIO_OFF_RETURN;
    // The count is a constant and is not asked of the engine. A script that loops from 0 to count
    // minus 1 visits index 0 alone, the same listener that the older calls without an index use.
    Real(result, 1.0);
}

#undef AUDIO_OFF_RETURN
#undef AUDIO_BUILTIN

// Six of these names come from two templates: the x, y and z rows use components 0, 1 and 2 of the
// position, and the vx, vy and vz rows those of the velocity. Swapping the numbers would compile
// and return the wrong axis.
constexpr BuiltinRegistration kEmitters[] = {
    {"audio_listener_position", ListenerPosition, 3, 1},
    {"audio_listener_velocity", ListenerVelocity, 3, 1},
    {"audio_listener_orientation", ListenerOrientation, 6, 1},
    {"audio_emitter_position", EmitterPosition, 4, 1},
    {"audio_emitter_velocity", EmitterVelocity, 4, 1},
    {"audio_emitter_create", EmitterCreate, 0, 1},
    {"audio_emitter_free", EmitterFree, 1, 1},
    {"audio_master_gain", MasterGain, 1, 1},
    {"audio_emitter_exists", EmitterExists, 1, 1},
    {"audio_emitter_gain", EmitterGain, 2, 1},
    {"audio_emitter_pitch", EmitterPitch, 2, 1},
    {"audio_emitter_falloff", EmitterFalloff, 4, 1},
    {"audio_emitter_get_gain", EmitterGetGain, 1, 1},
    {"audio_emitter_get_pitch", EmitterGetPitch, 1, 1},
    {"audio_emitter_get_x", EmitterGetPosition<0>, 1, 1},
    {"audio_emitter_get_y", EmitterGetPosition<1>, 1, 1},
    {"audio_emitter_get_z", EmitterGetPosition<2>, 1, 1},
    {"audio_emitter_get_vx", EmitterGetVelocity<0>, 1, 1},
    {"audio_emitter_get_vy", EmitterGetVelocity<1>, 1, 1},
    {"audio_emitter_get_vz", EmitterGetVelocity<2>, 1, 1},
    {"audio_listener_set_position", ListenerSetPosition, 4, 1},
    {"audio_listener_set_velocity", ListenerSetVelocity, 4, 1},
    {"audio_listener_set_orientation", ListenerSetOrientation, 7, 1},
    {"audio_listener_get_data", ListenerGetData, 1, 1},
    {"audio_set_master_gain", SetMasterGain, 2, 1},
    {"audio_get_master_gain", GetMasterGain, 1, 1},
    {"audio_emitter_get_listener_mask", EmitterGetListenerMask, 1, 1},
    {"audio_emitter_set_listener_mask", EmitterSetListenerMask, 2, 1},
    {"audio_get_listener_info", GetListenerInfo, 1, 1},
    {"audio_get_listener_count", GetListenerCount, 0, 1},
};

}  // namespace builtins_audio_emitters_detail

// Takes the length from the array itself, so it follows any change to the rows; count must point
// to a valid integer.
const BuiltinRegistration* Audio_EmitterBuiltins(int32_t* count) {
    using builtins_audio_emitters_detail::kEmitters;
    *count = static_cast<int32_t>(sizeof kEmitters / sizeof kEmitters[0]);
    // The array has static storage, so the pointer stays valid for the whole run and the caller
    // must not free it.
    return kEmitters;
}
