// Emitters, the one listener, listener masks and the falloff model.
#include "audio/al_calls.h"
#include "audio/al_enums.h"
#include "audio/audio_engine.h"
#include "base/console.h"
#include "data/event_maps.h"

namespace audio_emitters_detail {

// Keeps the emitter and listener records that the game positions, and hands some of their values
// to the audio layer. Positions, velocities and emitter gain are only stored here, and Audio_Tick
// sends them on when it runs. Pitch, falloff, the master gain and a voice's listener mask go to
// the layer at once. Calls that take an emitter index go through Audio_GetEmitter, which gives
// null while audio is off, so setters then do nothing and getters give defaults.
// Audio_AddVoiceToEmitter and Audio_RemoveVoiceFromEmitter keep the voice lists that those calls
// walk.
bool Off() { return g_Audio.noAudio || !g_Audio.enabled; }

// Replaces the whole record, so a reused emitter keeps nothing of its last use, neither gain and
// falloff nor its voice list.
void ResetEmitter(CAudioEmitter* e) {
    *e = CAudioEmitter();
    e->listenerMask = g_Audio.defaultListenerMask;
}

// An existing emitter that is in use, or null.
CAudioEmitter* Active(int32_t index) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    return e && e->active ? e : nullptr;
}

bool Listener0(int32_t index) { return index == 0 && g_Audio.listener != nullptr && !g_Audio.noAudio; }

}  // namespace audio_emitters_detail

// An emitter that was freed is still returned, because its record stays in the table; Active is
// the lookup that also wants it in use. The result can be null inside the table too, as new slots
// start empty.
CAudioEmitter* Audio_GetEmitter(int32_t index) {
    if (audio_emitters_detail::Off()) return nullptr;
    if (index < 0 || index >= static_cast<int32_t>(g_Audio.emitters.size())) return nullptr;
    return g_Audio.emitters[static_cast<size_t>(index)];
}

// Takes the first emitter not in use. Growth adds 8 slots but fills only the first: an empty table
// becomes 8 long and returns 0, and the next call, if 0 is still in use, makes the record at 1
// when it gets there.
int32_t Audio_CreateEmitter() {
    using namespace audio_emitters_detail;
    if (Off()) return -1;
    std::vector<CAudioEmitter*>& table = g_Audio.emitters;
    size_t i = 0;
    for (; i < table.size(); ++i) {
        if (table[i] == nullptr) table[i] = new CAudioEmitter();
        if (!table[i]->active) break;
    }
    if (i == table.size()) {
        table.resize(table.size() + 8, nullptr);
        table[i] = new CAudioEmitter();
    }
    ResetEmitter(table[i]);
    table[i]->active = true;
    return static_cast<int32_t>(i);
}

void Audio_FreeEmitter(int32_t index) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    if (e == nullptr) return;
    // Voices already counting down to a stop are passed over. The record is not deleted, only
    // marked free for Audio_CreateEmitter.
    for (CAudioVoice* v : e->voices)
        if (v && v->active && v->stopCountdown == 0 && Audio_VoiceSource(v)) Audio_StopSound(v->instanceId);
    e->active = false;
}

bool Audio_EmitterExists(int32_t index) { return audio_emitters_detail::Active(index) != nullptr; }

void Audio_SetEmitterPosition(int32_t index, float x, float y, float z) {
    if (CAudioEmitter* e = Audio_GetEmitter(index)) e->x = x, e->y = y, e->z = z;
}

void Audio_GetEmitterPosition(int32_t index, float* x, float* y, float* z) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    *x = e ? e->x : 0.0f;
    *y = e ? e->y : 0.0f;
    *z = e ? e->z : 0.0f;
}

void Audio_SetEmitterVelocity(int32_t index, float vx, float vy, float vz) {
    if (CAudioEmitter* e = Audio_GetEmitter(index)) e->vx = vx, e->vy = vy, e->vz = vz;
}

void Audio_GetEmitterVelocity(int32_t index, float* vx, float* vy, float* vz) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    *vx = e ? e->vx : 0.0f;
    *vy = e ? e->vy : 0.0f;
    *vz = e ? e->vz : 0.0f;
}

void Audio_SetEmitterGain(int32_t index, float gain) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    // A negative gain leaves the old one. TickVoice multiplies the new value in at the next tick.
    if (e && gain >= 0.0f) e->gain = gain;
}

float Audio_GetEmitterGain(int32_t index) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    return e ? e->gain : 0.0f;
}

void Audio_SetEmitterPitch(int32_t index, float pitch) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    if (e == nullptr || pitch < 0.0f) return;
    e->pitch = pitch;
    // The tick sends gain but not pitch, so voices already running get it here. The sound's own
    // pitch is kept as a factor: emitter 2.0 and sound 0.5 give 1.0.
    for (CAudioVoice* v : e->voices) {
        if (v == nullptr || !v->active || v->stopCountdown != 0) continue;
        const uint32_t source = Audio_VoiceSource(v);
        CAudioSound* s = Audio_GetSound(v->soundId);
        if (source && s) alSourcef(source, AL_PITCH, e->pitch * s->pitch);
    }
}

float Audio_GetEmitterPitch(int32_t index) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    return e ? e->pitch : 1.0f;
}

void Audio_SetEmitterFalloff(int32_t index, float ref, float max, float factor) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    if (e == nullptr) return;
    e->falloffRef = ref;
    e->falloffMax = max;
    e->falloffFactor = factor;
    // Stored values alone do not reach a voice that is already playing, so its source is updated
    // too.
    for (CAudioVoice* v : e->voices) {
        if (!Audio_VoiceIsPlaying(v)) continue;
        const uint32_t source = Audio_VoiceSource(v);
        alSourcef(source, AL_MAX_DISTANCE, max);
        alSourcef(source, AL_REFERENCE_DISTANCE, ref);
        alSourcef(source, AL_ROLLOFF_FACTOR, factor);
        if (alGetError() != 0) g_pDebugConsole->Output("Error updating emitter\n");
    }
}

// Voices already attached keep the mask they copied in Audio_AddVoiceToEmitter.
void Audio_SetEmitterListenerMask(int32_t index, uint32_t mask) {
    if (CAudioEmitter* e = Audio_GetEmitter(index)) e->listenerMask = mask;
}

uint32_t Audio_GetEmitterListenerMask(int32_t index) {
    CAudioEmitter* e = Audio_GetEmitter(index);
    return e ? e->listenerMask : 1u;
}

// Fills a slot that is empty or whose voice is no longer active before the list grows, so the list
// does not lengthen with each sound played.
void Audio_AddVoiceToEmitter(CAudioEmitter* e, CAudioVoice* v) {
    v->emitter = e;
    v->listenerMask = e->listenerMask;
    for (CAudioVoice*& slot : e->voices) {
        if (slot == nullptr || !slot->active) {
            slot = v;
            return;
        }
    }
    e->voices.push_back(v);
}

// Slots are set to null, not erased, so the list keeps its length and the empty slot is taken by a
// later voice.
void Audio_RemoveVoiceFromEmitter(CAudioEmitter* e, CAudioVoice* v) {
    for (CAudioVoice*& slot : e->voices)
        if (slot == v) slot = nullptr;
    v->emitter = nullptr;
}

// ---- listener ----

void Audio_SetListenerPosition(int32_t index, float x, float y, float z) {
    if (!audio_emitters_detail::Listener0(index)) return;
    CAudioListener& l = *g_Audio.listener;
    l.x = x, l.y = y, l.z = z;
}

void Audio_SetListenerVelocity(int32_t index, float vx, float vy, float vz) {
    if (!audio_emitters_detail::Listener0(index)) return;
    CAudioListener& l = *g_Audio.listener;
    l.vx = vx, l.vy = vy, l.vz = vz;
}

void Audio_SetListenerOrientation(int32_t index, float lx, float ly, float lz, float ux, float uy, float uz) {
    if (!audio_emitters_detail::Listener0(index)) return;
    CAudioListener& l = *g_Audio.listener;
    l.lookX = lx, l.lookY = ly, l.lookZ = lz;
    l.upX = ux, l.upY = uy, l.upZ = uz;
}

int32_t Audio_GetListenerData(int32_t index) {
    if (!audio_emitters_detail::Listener0(index)) return -1;
    const CAudioListener& l = *g_Audio.listener;
    const char* none = nullptr;
    // The 12 must match the number of key, number and string groups that follow.
    return CreateDsMap(12, "x", static_cast<double>(l.x), none, "y", static_cast<double>(l.y), none, "z",
                       static_cast<double>(l.z), none, "vx", static_cast<double>(l.vx), none, "vy",
                       static_cast<double>(l.vy), none, "vz", static_cast<double>(l.vz), none, "lookat_x",
                       static_cast<double>(l.lookX), none, "lookat_y", static_cast<double>(l.lookY), none,
                       "lookat_z", static_cast<double>(l.lookZ), none, "up_x", static_cast<double>(l.upX), none,
                       "up_y", static_cast<double>(l.upY), none, "up_z", static_cast<double>(l.upZ), none);
}

void Audio_SetMasterGain(int32_t index, float gain) {
    if (!audio_emitters_detail::Listener0(index) || !g_Audio.enabled) return;
    // A negative gain or NaN becomes 0. ApplyListener does not send the gain, so it is set here.
    g_Audio.listener->gain = gain > 0.0f ? gain : 0.0f;
    alListenerf(AL_GAIN, g_Audio.listener->gain);
}

float Audio_GetMasterGain(int32_t index) {
    return audio_emitters_detail::Listener0(index) ? g_Audio.listener->gain : 0.0f;
}

int32_t Audio_GetListenerInfo(int32_t index) {
    if (index != 0) return -1;
    const char* none = nullptr;
    return CreateDsMap(3, "name", 0.0, "default", "mask", 1.0, none, "index", 0.0, none);
}

// ---- falloff ----

namespace audio_emitters_detail {
// Indexed by the game's model number, so the order matters: 2 gives AL_INVERSE_DISTANCE_CLAMPED.
// The range checks 0 to 6 in the two functions below go with the length of 7.
constexpr int32_t kLayerModels[7] = {AL_NONE,
                                     AL_INVERSE_DISTANCE,
                                     AL_INVERSE_DISTANCE_CLAMPED,
                                     AL_LINEAR_DISTANCE,
                                     AL_LINEAR_DISTANCE_CLAMPED,
                                     AL_EXPONENT_DISTANCE,
                                     AL_EXPONENT_DISTANCE_CLAMPED};
}

void Audio_SetFalloffModel(int32_t model) {
    if (g_Audio.noAudio) return;
    g_Audio.falloffModel = model;
    if (model >= 0 && model <= 6)
        alDistanceModel(audio_emitters_detail::kLayerModels[model]);
    else
        g_pDebugConsole->Output("Attempting to set audio falloff to unknown model\n");
}

int32_t Audio_FalloffLayerModel() {
    const int32_t model = g_Audio.falloffModel;
    if (model >= 0 && model <= 6) return audio_emitters_detail::kLayerModels[model];
    g_pDebugConsole->Output("Audio falloff is an unknown model\n");
    return -1;
}

uint32_t Audio_GetSoundListenerMask(int32_t id) {
    // An id below instanceBase is not looked up as a voice and gets 1, as does an id with no
    // voice.
    if (audio_emitters_detail::Off() || id < g_Audio.instanceBase) return 1u;
    CAudioVoice* v = Audio_FindVoice(id);
    return v ? v->listenerMask : 1u;
}

void Audio_SetSoundListenerMask(int32_t id, uint32_t mask) {
    if (audio_emitters_detail::Off() || id < g_Audio.instanceBase) return;
    CAudioVoice* v = Audio_FindVoice(id);
    if (v == nullptr) return;
    v->listenerMask = mask;
    // Changes this one voice; its emitter's mask stays as it is. Source 0 means there is nothing
    // to update.
    if (uint32_t source = Audio_VoiceSource(v)) alSourceMask(source, mask);
}
