// The particle system, particle, emitter and effect built-ins, and the
// family's registration: arguments read, the typed operation called.
#include "gamedata/general_info.h"
#include "motion/builtins_particle.h"
#include "motion/particle_draw.h"
#include "motion/particle_effects.h"
#include "motion/particle_room_hooks.h"
#include "motion/particle_system.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_particle_detail {

// These three shorten the argument reads in the macro rows below. The index k counts from zero,
// and the conversion from a script value is done entirely by the ZoGet readers.
int32_t I(RValue* a, int32_t k) { return ZoGetInt32(a, k); }
float F(RValue* a, int32_t k) { return ZoGetFloat(a, k); }
bool B(RValue* a, int32_t k) { return ZoGetBool(a, k); }

// The call text is pasted into a function body and reads the parameter named a, so that name must
// stay. The result parameter is unnamed, which means a built-in made this way never writes one.
// Commas inside the call are protected by its own parentheses.
#define ZV_PART(Name, call) \
    void Name(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { call; }
// The same shape for built-ins that answer a number: the expression is evaluated once and stored
// as a real, so ids and counts reach the script as reals too.
#define ZV_PART_REAL(Name, expression) \
    void Name(RValue* result, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(result, (expression)); }

// Systems.
void F_PartSystemCreate(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    // Passes -1 for the layer, the value LayerArgument uses for no layer, and true in the place
    // where F_PartSystemCreateLayer passes its persistent argument.
    RValue_SetReal(result, ParticleSystem_Create(-1, true));
}
// Argument 0 is the system id in these rows. It is handed on exactly as read, so an id with no
// system behind it is for the ParticleSystem functions to deal with.
ZV_PART(F_PartSystemDestroy, ParticleSystem_Destroy(I(a, 0)))
ZV_PART_REAL(F_PartSystemExists, ParticleSystem_Exists(I(a, 0)) ? 1.0 : 0.0)
ZV_PART(F_PartSystemClear, ParticleSystem_Clear(I(a, 0)))
ZV_PART(F_PartSystemDrawOrder, ParticleSystem_SetDrawOrder(I(a, 0), B(a, 1)))
ZV_PART(F_PartSystemDepth, ParticleSystem_SetDepth(I(a, 0), F(a, 1)))
ZV_PART(F_PartSystemPosition, ParticleSystem_SetPosition(I(a, 0), F(a, 1), F(a, 2)))
ZV_PART(F_PartSystemAutomaticUpdate, ParticleSystem_SetAutoUpdate(I(a, 0), B(a, 1)))
ZV_PART(F_PartSystemAutomaticDraw, ParticleSystem_SetAutoDraw(I(a, 0), B(a, 1)))
ZV_PART(F_PartSystemUpdate, ParticleSystem_Update(I(a, 0)))
ZV_PART(F_PartSystemDrawit, ParticleSystem_DrawIt(I(a, 0)))

// A layer argument in the target room of the layer built-ins: an id, or a
// name when the argument is a string. -1 when there is no such layer.
int32_t LayerArgument(RValue* a, int32_t k) {
    // The room and its layers are reached only through this table of hooks, so it has to be filled
    // in before a layer built-in runs.
    const ParticleRoomHooks& h = g_ParticleRoomHooks;
    CRoom* room = h.targetRoom();
    if (room == nullptr) return -1;
    // The answer of the name lookup is returned unchanged, so the hook has to use the same -1 for
    // an unknown name that the callers test for.
    if (a[k].Kind() == VALUE_STRING) return h.layerIDFromName(room, ZoGetString(a, k));
    const int32_t id = ZoGetInt32(a, k);
    // The hook wants somewhere to write a depth; only its yes or no is used here and the depth is
    // dropped.
    int32_t depth = 0;
    // A numeric id is confirmed against the room before it is returned: 7 gives 7 if the room has
    // layer 7, otherwise -1.
    return h.layerFromID(room, id, &depth) ? id : -1;
}

void F_PartSystemCreateLayer(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* a) {
    // Registered for any number of arguments: with no layer named there is
    // no such layer, and nothing is made.
    const int32_t layer = argc > 0 ? LayerArgument(a, 0) : -1;
    // The count is tested first so that a[1] is not read when only the layer was given. Leaving it
    // out means false, whereas part_system_create passes true.
    const bool persistent = argc > 1 && ZoGetBool(a, 1);
    // With no layer, ParticleSystem_Create is not called at all and the script gets -1.
    RValue_SetReal(result, layer == -1 ? -1.0 : ParticleSystem_Create(layer, persistent));
}

ZV_PART_REAL(F_PartSystemGetLayer, ParticleSystem_GetLayer(I(a, 0)))

void F_PartSystemLayer(RValue* result, CInstance*, CInstance*, int32_t, RValue* a) {
    // Written before anything else and not changed afterwards, so the script reads -1 whether or
    // not the system was moved.
    RValue_SetReal(result, -1.0);
    const int32_t layer = LayerArgument(a, 1);
    // A layer that cannot be found leaves the system where it is, and no message is given here.
    if (layer != -1) ParticleSystem_SetLayer(I(a, 0), layer);
}

// Particles.
ZV_PART(F_PartParticlesCreate, Particles_Create(I(a, 0), I(a, 3), I(a, 4), F(a, 1), F(a, 2)))
ZV_PART(F_PartParticlesCreateColour, Particles_CreateColour(I(a, 0), I(a, 3), I(a, 4), I(a, 5), F(a, 1), F(a, 2)))
ZV_PART(F_PartParticlesClear, Particles_Clear(I(a, 0)))
ZV_PART_REAL(F_PartParticlesCount, Particles_Count(I(a, 0)))

// Emitters.
ZV_PART_REAL(F_PartEmitterCreate, ParticleEmitter_Create(I(a, 0)))
ZV_PART(F_PartEmitterDestroy, ParticleEmitter_Destroy(I(a, 0), I(a, 1)))
ZV_PART(F_PartEmitterDestroyAll, ParticleEmitter_DestroyAll(I(a, 0)))
ZV_PART_REAL(F_PartEmitterExists, ParticleEmitter_Exists(I(a, 0), I(a, 1)) ? 1.0 : 0.0)
ZV_PART(F_PartEmitterClear, ParticleEmitter_Clear(I(a, 0), I(a, 1)))
ZV_PART(F_PartEmitterRegion,
        ParticleEmitter_SetRegion(I(a, 0), I(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), I(a, 6), I(a, 7)))
ZV_PART(F_PartEmitterBurst, ParticleEmitter_Burst(I(a, 0), I(a, 1), I(a, 2), I(a, 3)))
ZV_PART(F_PartEmitterStream, ParticleEmitter_SetStream(I(a, 0), I(a, 1), I(a, 2), I(a, 3)))

// Effects.
ZV_PART(F_EffectCreateBelow, Effect_Create(true, I(a, 0), I(a, 3), I(a, 4), F(a, 1), F(a, 2)))
ZV_PART(F_EffectCreateAbove, Effect_Create(false, I(a, 0), I(a, 3), I(a, 4), F(a, 1), F(a, 2)))
void F_EffectClear(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Effect_Clear(); }

#undef ZV_PART
#undef ZV_PART_REAL

}  // namespace builtins_particle_detail

// The single entry point for the family. The tables go in one after another: types, systems, the
// layer rows when they apply, then particles, emitters and effects.
void InitParticleFunctions() {
    using namespace builtins_particle_detail;
    InitParticleTypeFunctions();
    // Each row gives the script name, the function and the argument count. The count must cover
    // the highest index the function reads: F_PartSystemPosition reads a[2], so its row says 3.
    static const BuiltinRegistration systems[] = {
        {"part_system_create", F_PartSystemCreate, 0, 1},
        {"part_system_destroy", F_PartSystemDestroy, 1, 1},
        {"part_system_exists", F_PartSystemExists, 1, 1},
        {"part_system_clear", F_PartSystemClear, 1, 1},
        {"part_system_draw_order", F_PartSystemDrawOrder, 2, 1},
        {"part_system_depth", F_PartSystemDepth, 2, 1},
        {"part_system_position", F_PartSystemPosition, 3, 1},
        {"part_system_automatic_update", F_PartSystemAutomaticUpdate, 2, 1},
        {"part_system_automatic_draw", F_PartSystemAutomaticDraw, 2, 1},
        {"part_system_update", F_PartSystemUpdate, 1, 1},
        {"part_system_drawit", F_PartSystemDrawit, 1, 1},
    };
    Function_AddTable(systems, static_cast<int32_t>(sizeof systems / sizeof systems[0]));
    // The flag is read once, here, so g_GeneralInfo must already be loaded. When it is not set,
    // these three names are not added by this function.
    if (g_GeneralInfo.newFormat) {
        static const BuiltinRegistration layers[] = {
            {"part_system_create_layer", F_PartSystemCreateLayer, -1, 1},
            {"part_system_get_layer", F_PartSystemGetLayer, 1, 1},
            {"part_system_layer", F_PartSystemLayer, 2, 1},
        };
        Function_AddTable(layers, static_cast<int32_t>(sizeof layers / sizeof layers[0]));
    }
    // The script order differs from the order of the typed calls: in part_particles_create,
    // arguments 0, 3 and 4 are passed first and the two floats 1 and 2 last. The color and colour
    // names share one function, so a change to it reaches both.
    static const BuiltinRegistration rest[] = {
        {"part_particles_create", F_PartParticlesCreate, 5, 1},
        {"part_particles_create_color", F_PartParticlesCreateColour, 6, 1},
        {"part_particles_create_colour", F_PartParticlesCreateColour, 6, 1},
        {"part_particles_clear", F_PartParticlesClear, 1, 1},
        {"part_particles_count", F_PartParticlesCount, 1, 1},
        {"part_emitter_create", F_PartEmitterCreate, 1, 1},
        {"part_emitter_destroy", F_PartEmitterDestroy, 2, 1},
        {"part_emitter_destroy_all", F_PartEmitterDestroyAll, 1, 1},
        {"part_emitter_exists", F_PartEmitterExists, 2, 1},
        {"part_emitter_clear", F_PartEmitterClear, 2, 1},
        {"part_emitter_region", F_PartEmitterRegion, 8, 1},
        {"part_emitter_burst", F_PartEmitterBurst, 4, 1},
        {"part_emitter_stream", F_PartEmitterStream, 4, 1},
        {"effect_create_below", F_EffectCreateBelow, 5, 1},
        {"effect_create_above", F_EffectCreateAbove, 5, 1},
        {"effect_clear", F_EffectClear, 0, 1},
    };
    Function_AddTable(rest, static_cast<int32_t>(sizeof rest / sizeof rest[0]));
}
