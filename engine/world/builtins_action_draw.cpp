// The particle, CD, cursor, web page, drawing and settings actions. The
// particle actions work on the action particle system and its slots through
// the particle built-ins; text, sprite and background drawing go through
// their drawing built-ins.
#include "assets/asset_tables.h"
#include "base/cd_audio.h"
#include "graphics/primitives.h"
#include "graphics/room_draw.h"
#include "gamedata/options_chunk.h"
#include "platform/url_open.h"
#include "room/room.h"
#include "script/vm/arguments.h"
#include "script/vm/runtime_error.h"
#include "world/builtins_action.h"
#include "world/builtins_action_support.h"
#include "world/game_commands.h"
#include "world/game_state.h"
#include "world/instance.h"

namespace builtins_action_draw_detail {

// Shortens the argument lists below; integers such as ids and colours are passed to the built-ins
// as reals too.
RValue Real(double d) { return RValue_MakeReal(d); }

// Has to be asked before a script's slot number is used as an index; valid numbers run from 0 to
// 15.
bool SlotNumber(int32_t slot) { return slot >= 0 && slot < ACTION_PARTICLE_SLOTS; }

// The action particle system, made when there is none.
int32_t System(CInstance* self) {
    // A reference, so that the id stored below stays for the next action.
    ActionParticleState& p = g_ActionParticles;
    if (p.system < 0) {
        RValue made = RValue_MakeUndefined();
        // If the built-in cannot be found, system stays negative and the next action tries again.
        if (Action_CallBuiltin("part_system_create", self, {}, &made)) p.system = RValue_ToInt32(&made);
        // Released whether or not the call was made, which is fine because made began as
        // undefined.
        RValue_Release(&made);
    }
    return p.system;
}

// The particle type in a slot, made when the slot is empty; -1 for a slot
// number outside the table (the action is then ignored).
int32_t Type(CInstance* self, int32_t slot) {
    // Stops before the reference below is formed, which for slot 16 or -1 would lie outside the
    // array.
    if (!SlotNumber(slot)) return -1;
    int32_t& t = g_ActionParticles.types[slot];
    // Only an empty slot makes a type. A second action on the same slot changes the type already
    // there, which is how create, colour, life and speed actions build up one type between them.
    if (t < 0) {
        RValue made = RValue_MakeUndefined();
        // Assigning through the reference fills the slot itself. After a failed lookup it stays
        // negative, and the caller's test for t below 0 ends the action.
        if (Action_CallBuiltin("part_type_create", self, {}, &made)) t = RValue_ToInt32(&made);
        RValue_Release(&made);
    }
    return t;
}

// Works like Type, but an emitter belongs to a system, so the caller must obtain the system first
// and pass it in.
int32_t Emitter(CInstance* self, int32_t slot, int32_t system) {
    if (!SlotNumber(slot)) return -1;
    int32_t& e = g_ActionParticles.emitters[slot];
    if (e < 0) {
        RValue made = RValue_MakeUndefined();
        if (Action_CallBuiltin("part_emitter_create", self, {Real(system)}, &made)) e = RValue_ToInt32(&made);
        RValue_Release(&made);
    }
    return e;
}

// The type a slot holds as it stands (never filled here).
int32_t SlotType(int32_t slot) { return SlotNumber(slot) ? g_ActionParticles.types[slot] : -1; }

// The shared body of burst and stream, which differ only in the built-in named. Unlike the type
// actions it does not fill an empty slot: an emitter without a region would have nowhere set to
// emit from, so the script is told to create it first.
void EmitterShot(CInstance* self, RValue* args, const char* builtin) {
    const int32_t system = System(self);
    const int32_t slot = ZoGetInt32(args, 0);
    // A slot number outside the table is ignored silently, while a valid but empty slot gives the
    // message below.
    if (!SlotNumber(slot)) return;
    const int32_t emitter = g_ActionParticles.emitters[slot];
    if (emitter < 0) return Error_ShowRuntime("The particle emitter must first be created.", false);
    // Argument 1 is a type slot, not a type id, and is translated here. An empty or invalid slot
    // passes -1 on. Argument 2, the number of particles, goes through unchanged.
    Action_CallBuiltin(builtin, self,
                       {Real(system), Real(emitter), Real(SlotType(ZoGetInt32(args, 1))), Real(ZoGetInt32(args, 2))});
}

// These read argument i as a coordinate and apply the relative rule, so the index must match the
// argument's place in the script call.
float X(CInstance* self, RValue* args, int32_t i) { return Action_X(self, ZoGetFloat(args, i)); }
float Y(CInstance* self, RValue* args, int32_t i) { return Action_Y(self, ZoGetFloat(args, i)); }

}  // namespace builtins_action_draw_detail

using namespace builtins_action_draw_detail;

// ---- Particles ----

void F_ActionPartsystCreate(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    // Reuses a system that already exists, so calling the action twice does not pile up systems;
    // the clear below gives the fresh start instead.
    const int32_t system = System(self);
    Action_CallBuiltin("part_system_clear", self, {Real(system)});
    // Depth is set after the clear, so that the clear cannot undo it.
    Action_CallBuiltin("part_system_depth", self, {Real(system), Real(ZoGetInt32(args, 0))});
    // Forgets the ids, so that the next type or emitter action on a slot makes a new one instead
    // of changing one from before the reset.
    for (int32_t k = 0; k < ACTION_PARTICLE_SLOTS; ++k) {
        g_ActionParticles.types[k] = -1;
        g_ActionParticles.emitters[k] = -1;
    }
}

// Reads the stored id directly: going through System would create a system just to destroy it.
void F_ActionPartsystDestroy(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    if (g_ActionParticles.system < 0) return;
    Action_CallBuiltin("part_system_destroy", self, {Real(g_ActionParticles.system)});
    // Marks the system as gone, so that the next action that needs one makes a new one.
    g_ActionParticles.system = -1;
}

// Removes the particles only; the system and the slots stay in use. Without a system there is
// nothing to clear, and none is made.
void F_ActionPartsystClear(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    const int32_t system = g_ActionParticles.system;
    if (system >= 0) Action_CallBuiltin("part_particles_clear", self, {Real(system)});
}

// The older form: shape, a size range and two colours, with no sprite and no size change over
// time.
void F_ActionParttypeCreateOld(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    System(self);
    const int32_t t = Type(self, ZoGetInt32(args, 0));
    if (t < 0) return;
    Action_CallBuiltin("part_type_shape", self, {Real(t), Real(ZoGetInt32(args, 1))});
    // The two zeros are the size increase per step and the wiggle, so particles keep the size they
    // start with.
    Action_CallBuiltin("part_type_size", self,
                       {Real(t), Real(ZoGetFloat(args, 2)), Real(ZoGetFloat(args, 3)), Real(0), Real(0)});
    Action_CallBuiltin("part_type_colour2", self, {Real(t), Real(ZoGetInt32(args, 4)), Real(ZoGetInt32(args, 5))});
}

// Arguments are slot, shape, sprite, smallest size, largest size and size increase. Colours are
// left to the separate colour action.
void F_ActionParttypeCreate(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    System(self);
    const int32_t t = Type(self, ZoGetInt32(args, 0));
    if (t < 0) return;
    Action_CallBuiltin("part_type_shape", self, {Real(t), Real(ZoGetInt32(args, 1))});
    // The sprite follows the shape, so the sprite setting is the later of the two. The flags 1, 0,
    // 0 ask for animation, no stretching to the lifetime and no random first frame.
    Action_CallBuiltin("part_type_sprite", self, {Real(t), Real(ZoGetInt32(args, 2)), Real(1), Real(0), Real(0)});
    Action_CallBuiltin("part_type_size", self,
                       {Real(t), Real(ZoGetFloat(args, 3)), Real(ZoGetFloat(args, 4)), Real(ZoGetFloat(args, 5)),
                        Real(0)});
}

// Argument 1 chooses what the two colours mean: nonzero fades from the first to the second over
// the particle's life, zero gives each particle a fixed mix of the two.
void F_ActionParttypeColor(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    System(self);
    const int32_t t = Type(self, ZoGetInt32(args, 0));
    if (t < 0) return;
    const RValue c1 = Real(ZoGetInt32(args, 2)), c2 = Real(ZoGetInt32(args, 3));
    const char* builtin = ZoGetInt32(args, 1) != 0 ? "part_type_colour2" : "part_type_color_mix";
    Action_CallBuiltin(builtin, self, {Real(t), c1, c2});
    // Arguments 4 and 5 are the alpha at the start and at the end of the life, and apply to both
    // colour modes.
    Action_CallBuiltin("part_type_alpha2", self, {Real(t), Real(ZoGetFloat(args, 4)), Real(ZoGetFloat(args, 5))});
}

void F_ActionParttypeLife(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    System(self);
    const int32_t t = Type(self, ZoGetInt32(args, 0));
    if (t < 0) return;
    Action_CallBuiltin("part_type_life", self, {Real(t), Real(ZoGetInt32(args, 1)), Real(ZoGetInt32(args, 2))});
}

void F_ActionParttypeSpeed(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    System(self);
    const int32_t t = Type(self, ZoGetInt32(args, 0));
    if (t < 0) return;
    // Argument 5 is a slowing amount, while the built-in expects an increase per step, hence the
    // minus sign: 0.1 is passed as -0.1 and the particle loses speed.
    Action_CallBuiltin("part_type_speed", self,
                       {Real(t), Real(ZoGetFloat(args, 1)), Real(ZoGetFloat(args, 2)), Real(-ZoGetFloat(args, 5)),
                        Real(0)});
    // Only the starting range of directions is set; the zeros mean no turning and no wiggle.
    Action_CallBuiltin("part_type_direction", self,
                       {Real(t), Real(ZoGetFloat(args, 3)), Real(ZoGetFloat(args, 4)), Real(0), Real(0)});
}

void F_ActionParttypeGravity(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    System(self);
    const int32_t t = Type(self, ZoGetInt32(args, 0));
    if (t < 0) return;
    Action_CallBuiltin("part_type_gravity", self, {Real(t), Real(ZoGetFloat(args, 1)), Real(ZoGetFloat(args, 2))});
}

// Sets what a type emits at each step and when it dies. The scripts give slot then number, but the
// built-ins take number then type, so the arguments change places.
void F_ActionParttypeSecondary(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    System(self);
    const int32_t t = Type(self, ZoGetInt32(args, 0));
    if (t < 0) return;
    // The secondary type is looked up and not created, so its slot should be filled by an earlier
    // action; an empty one gives -1 here.
    Action_CallBuiltin("part_type_step", self,
                       {Real(t), Real(ZoGetInt32(args, 2)), Real(SlotType(ZoGetInt32(args, 1)))});
    Action_CallBuiltin("part_type_death", self,
                       {Real(t), Real(ZoGetInt32(args, 4)), Real(SlotType(ZoGetInt32(args, 3)))});
}

// Running this again on a filled slot keeps the emitter and only moves its region.
void F_ActionPartemitCreate(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const int32_t system = System(self);
    const int32_t e = Emitter(self, ZoGetInt32(args, 0), system);
    if (e < 0) return;
    // The region comes from arguments 2 to 5 as two x values, then two y values. They are read
    // without the relative rule, so they are room positions even when the flag is set. The shape,
    // argument 1, comes after them in the built-in's order, and the last 0 is the linear
    // distribution.
    Action_CallBuiltin("part_emitter_region", self,
                       {Real(system), Real(e), Real(ZoGetFloat(args, 2)), Real(ZoGetFloat(args, 3)),
                        Real(ZoGetFloat(args, 4)), Real(ZoGetFloat(args, 5)), Real(ZoGetInt32(args, 1)), Real(0)});
}

void F_ActionPartemitDestroy(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const int32_t system = System(self);
    const int32_t slot = ZoGetInt32(args, 0);
    // The order matters: the slot number is checked before it is used to index the array.
    if (!SlotNumber(slot) || g_ActionParticles.emitters[slot] < 0) return;
    Action_CallBuiltin("part_emitter_destroy", self, {Real(system), Real(g_ActionParticles.emitters[slot])});
}

void F_ActionPartemitBurst(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    EmitterShot(self, args, "part_emitter_burst");
}

void F_ActionPartemitStream(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    EmitterShot(self, args, "part_emitter_stream");
}

// ---- CD audio, cursor, web page ----

void F_ActionCdPlay(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CD_Play(ZoGetInt32(args, 0), ZoGetInt32(args, 1));
}
void F_ActionCdStop(RValue*, CInstance*, CInstance*, int32_t, RValue*) { CD_Stop(); }
void F_ActionCdPause(RValue*, CInstance*, CInstance*, int32_t, RValue*) { CD_Pause(); }
void F_ActionCdResume(RValue*, CInstance*, CInstance*, int32_t, RValue*) { CD_Resume(); }
// The answer is a real 1 or 0, which is how these built-ins return truth to scripts.
void F_ActionCdPresent(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, CD_Present() ? 1.0 : 0.0);
}
void F_ActionCdPlaying(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, CD_Playing() ? 1.0 : 0.0);
}

// Sets two separate things: the sprite drawn at the pointer, and whether the system pointer shows
// as well.
void F_ActionSetCursor(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    g_RunnerGlobals.m_cursorSprite = ZoGetInt32(args, 0);
    // Only values above 0 show the pointer; a negative argument hides it, just as 0 does.
    const bool show = ZoGetInt32(args, 1) > 0;
    g_Options.showCursor = show;
    GR_Window_SetCursor(show ? 0 : -1);
}

// Only http and https addresses open, handed to the opener as one argument,
// never through a shell.
void F_ActionWebpage(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // No text and an address the opener does not accept end in the same message.
    const char* address = RValue_GetString(&args[0]);
    if (address == nullptr || !Platform_OpenURL(address)) Error_ShowRuntime("Failed to open the webpage.", false);
}

// ---- Drawing and settings ----

void F_ActionDrawSprite(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const int32_t sprite = ZoGetInt32(args, 0);
    // Checked here so that a bad index gives a message naming the problem and does not reach the
    // drawing call.
    if (!Sprite_Exists(sprite)) return Error_ShowRuntime("Trying to draw a non-existing sprite.", false);
    const float subimage = ZoGetFloat(args, 3);
    // A negative subimage is self's frame (frame 0 without a self).
    const double frame = subimage >= 0 ? subimage : self != nullptr ? static_cast<double>(static_cast<int32_t>(self->i_imageindex())) : 0.0;
    // Scale 1, no rotation, white blend and full alpha draw the sprite as it is, whatever self's
    // own scale or colour may be.
    Action_CallBuiltin("draw_sprite_ext", self,
                       {Real(sprite), Real(frame), Real(X(self, args, 1)), Real(Y(self, args, 2)), Real(1), Real(1),
                        Real(0), Real(0xFFFFFF), Real(1)});
}

void F_ActionDrawBackground(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const int32_t background = ZoGetInt32(args, 0);
    if (!Background_Exists(background)) return Error_ShowRuntime("Trying to draw a non-existing background.", false);
    // Tiled over the room (both ways) or drawn once, at scale 1 in white.
    const bool tiled = ZoGetInt32(args, 3) > 0;
    // Without a running room the size is 0 by 0 and the null pointer is not followed.
    const float roomWidth = g_RunRoom != nullptr ? static_cast<float>(g_RunRoom->m_width) : 0.0f;
    const float roomHeight = g_RunRoom != nullptr ? static_cast<float>(g_RunRoom->m_height) : 0.0f;
    // Calls the background directly, not a built-in; the existence test above is what allows using
    // the pointer unchecked.
    Background_Data(background)->DrawTiled(tiled, tiled, 0xFFFFFF, X(self, args, 1), Y(self, args, 2), 1.0f, 1.0f,
                                           0.0f, 0.0f, roomWidth, roomHeight, 1.0f);
}

void F_ActionDrawText(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Action_DrawText(self, X(self, args, 1), Y(self, args, 2), Action_Text(&args[0]));
}

// Only the position follows the relative flag; the two scales and the angle are used as given.
void F_ActionDrawTextTransformed(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    RValue text = RValue_MakeUndefined();
    RValue_SetString(&text, Action_Text(&args[0]).c_str());
    Action_CallBuiltin("draw_text_transformed", self,
                       {Real(X(self, args, 1)), Real(Y(self, args, 2)), text, Real(ZoGetFloat(args, 3)),
                        Real(ZoGetFloat(args, 4)), Real(ZoGetFloat(args, 5))});
    // The call copied the text, so this one must still be released.
    RValue_Release(&text);
}

// Any value of argument 4 above 0 draws just the outline. Both corners go through the relative
// rule.
void F_ActionDrawRectangle(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    GR_DrawRectangle(ZoGetInt32(args, 4) > 0, X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3));
}

void F_ActionDrawGradientHor(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const auto c1 = static_cast<uint32_t>(ZoGetInt32(args, 4)), c2 = static_cast<uint32_t>(ZoGetInt32(args, 5));
    // Corner colours go round from the top left: left side c1, right side c2, so the order is c1,
    // c2, c2, c1.
    GR_DrawRectangleColour(c1, c2, c2, c1, false, X(self, args, 0), Y(self, args, 1), X(self, args, 2),
                           Y(self, args, 3));
}

void F_ActionDrawGradientVert(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const auto c1 = static_cast<uint32_t>(ZoGetInt32(args, 4)), c2 = static_cast<uint32_t>(ZoGetInt32(args, 5));
    // Same corner order as the horizontal form, but here the top pair is c1 and the bottom pair
    // c2.
    GR_DrawRectangleColour(c1, c1, c2, c2, false, X(self, args, 0), Y(self, args, 1), X(self, args, 2),
                           Y(self, args, 3));
}

void F_ActionDrawEllipse(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    // The outline argument is read as a boolean here, not compared with 0 as an integer the way
    // the rectangle action does it.
    GR_DrawEllipse(ZoGetBool(args, 4), X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3));
}

void F_ActionDrawEllipseGradient(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    GR_DrawEllipseColour(static_cast<uint32_t>(ZoGetInt32(args, 4)), static_cast<uint32_t>(ZoGetInt32(args, 5)), false,
                         X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3));
}

void F_ActionDrawLine(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    GR_DrawLine(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3));
}

// Argument 4 is the size of the arrow head, and is not affected by the relative flag.
void F_ActionDrawArrow(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    GR_DrawArrow(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), ZoGetFloat(args, 4));
}

void F_ActionColor(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    GR_SetDrawColour(static_cast<uint32_t>(ZoGetInt32(args, 0)));
}

// Both settings are drawing state and so stay in force for later text, not just for the next one.
void F_ActionFont(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Action_CallBuiltin("draw_set_font", self, {Real(ZoGetInt32(args, 0))});
    Action_CallBuiltin("draw_set_halign", self, {Real(ZoGetInt32(args, 1))});
}

// Mode 1 is windowed and 2 is fullscreen. Every other value, 0 included, switches to the opposite
// of the present state.
void F_ActionFullscreen(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const int32_t mode = ZoGetInt32(args, 0);
    bool full;
    if (mode == 1) full = false;
    else if (mode == 2) full = true;
    else {
        // The state is asked for only when switching, since the fixed modes do not depend on it.
        RValue now = RValue_MakeUndefined();
        Action_CallBuiltin("window_get_fullscreen", self, {}, &now);
        full = !RValue_ToBool(&now);
        RValue_Release(&now);
    }
    Action_CallBuiltin("window_set_fullscreen", self, {Real(full ? 1 : 0)});
}

void F_ActionSnapshot(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Command_ScreenSave(ZoGetString(args, 0));
}

void F_ActionEffect(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    // Chooses the layer by name: true in argument 5 puts the effect below the instances, false
    // above them.
    const char* builtin = ZoGetBool(args, 5) ? "effect_create_below" : "effect_create_above";
    Action_CallBuiltin(builtin, self,
                       {Real(ZoGetInt32(args, 0)), Real(X(self, args, 1)), Real(Y(self, args, 2)),
                        Real(ZoGetInt32(args, 3)), Real(ZoGetInt32(args, 4))});
}
