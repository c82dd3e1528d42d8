// The pause of a planet room, made of ordinary built-in calls: every
// instance but a fixed list of kinds is deactivated, the scrolling
// backgrounds, the snow and the looping sounds stop, and view 0 follows the
// pause object (which stands where the hero stands). A deactivated instance
// draws nothing, so the pause keeps a copy of the level as the player last saw
// it (the application surface) in the pause object's `paused_picture`, which
// its GUI begin draws under the pop-ups and the pause screen. The resume
// undoes it; leaving for the space hub unlocks the hero's locked tools on the
// way out.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(pause);
LWL_VAR(show_pop);
LWL_VAR(equip);
LWL_VAR(gear);
LWL_VAR(vspeed);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xstart);
LWL_VAR(ystart);
LWL_VAR(pt_spark);
LWL_VAR(em_spark);
LWL_VAR(pt_snow);
LWL_VAR(room);
LWL_VAR(view_object);
LWL_VAR(background_hspeed);
LWL_VAR(background_vspeed);
LWL_VAR(paused_picture);
LWL_VAR(application_surface);

LWL_FUNC(instance_deactivate_all);
LWL_FUNC(instance_activate_object);
LWL_FUNC(instance_activate_all);
LWL_FUNC(instance_destroy);
LWL_FUNC(instance_create);
LWL_FUNC(room_goto);
LWL_FUNC(part_emitter_clear);
LWL_FUNC(part_system_automatic_update);
LWL_FUNC(audio_pause_sound_2);
LWL_FUNC(audio_resume_sound_2);
LWL_FUNC(audio_stop_sound_2);
LWL_FUNC(surface_exists);
LWL_FUNC(surface_create);
LWL_FUNC(surface_copy);
LWL_FUNC(surface_free);
LWL_FUNC(surface_get_width);
LWL_FUNC(surface_get_height);

namespace {

constexpr int kJetpack = 6;
constexpr int kSnowRoom = 6;

// The kinds that stay active through a pause, in activation order: the pause
// object, the pointer and the input mode, the water and lava the hero and the
// tools meet, the scenery that animates on its own, the machine's spouts, the
// global controller, the darkness, the nodes and the doors.
constexpr int32_t kKeptActive[19] = {
    game_idx::obj_pause,       game_idx::obj_mouse,      game_idx::obj_input_mode,  game_idx::obj_water,
    game_idx::obj_lava,        game_idx::obj_sun_shaft,  game_idx::obj_water_ripple, game_idx::obj_machine_spout,
    game_idx::obj_global,      game_idx::obj_darkness,   game_idx::obj_node,        game_idx::obj_node_green,
    game_idx::obj_node_red,    game_idx::obj_door,       game_idx::obj_door_blue,   game_idx::obj_door_red,
    game_idx::obj_door_green,  game_idx::obj_door_yellow, game_idx::obj_door_black,
};

struct Sound {
    int32_t index;
    const char* name;
};
constexpr Sound kPlanetMusic[5] = {{game_idx::snd_planet_1, "snd_planet_1"},
                                   {game_idx::snd_planet_2, "snd_planet_2"},
                                   {game_idx::snd_planet_3, "snd_planet_3"},
                                   {game_idx::snd_planet_4, "snd_planet_4"},
                                   {game_idx::snd_planet_5, "snd_planet_5"}};
// The looping effects, in the order pause and resume treat them.
constexpr Sound kLoops[4] = {{game_idx::snd_fire, "snd_fire"},
                             {game_idx::snd_jetpack, "snd_jetpack"},
                             {game_idx::snd_mine_cart, "snd_mine_cart"},
                             {game_idx::snd_fan, "snd_fan"}};
// The tools the hero locks, in the order leaving unlocks them.
constexpr int kLockable[7] = {6, 0, 11, 12, 17, 8, 16};

// One background slot's speeds at pause (both 0) and at resume; a speed the
// room's entry leaves out is not touched.
struct Scroll {
    int room;
    int slot;
    bool horizontal, vertical;
    double hspeed, vspeed;  // at resume
};
// Rooms in the order they are tested; the first room that matches alone applies.
constexpr Scroll kScrolls[] = {
    {5, 0, true, false, -1, 0},  {7, 1, true, false, -1, 0},  {4, 0, true, true, -1, 1},
    {4, 1, true, true, -10, 10}, {6, 0, false, true, 0, 2},   {6, 2, true, true, -1, 1},
};
constexpr int kScrollRoomOrder[4] = {5, 7, 4, 6};

void SetScrolling(lwl::Instance self, bool resume) {
    for (int r : kScrollRoomOrder) {
        if (self[room] != r) continue;
        for (const Scroll& s : kScrolls) {
            if (s.room != r) continue;
            if (s.horizontal) self[background_hspeed][s.slot] = resume ? s.hspeed : 0.0;
            if (s.vertical) self[background_vspeed][s.slot] = resume ? s.vspeed : 0.0;
        }
        return;
    }
}

// The level's picture for the pause: a copy of the application surface as
// the last frame left it. A pause that comes while one is kept (a pop-up over
// a pop-up) keeps the first picture: the surface now lacks the halted
// instances.
void KeepPicture(lwl::Globals global) {
    lwl::Target pauser(game_idx::obj_pause);
    if (surface_exists(pauser[paused_picture]) > 0.5) return;
    const lwl::Value app = global[application_surface];
    if (!(surface_exists(app) > 0.5)) return;
    const lwl::Value copy = surface_create(surface_get_width(app), surface_get_height(app));
    if (!(surface_exists(copy) > 0.5)) return;
    surface_copy(copy, 0, 0, app);
    pauser[paused_picture] = copy;
}

void FreePicture() {
    lwl::Target pauser(game_idx::obj_pause);
    const lwl::Value picture = pauser[paused_picture];
    if (surface_exists(picture) > 0.5) surface_free(picture);
    pauser[paused_picture] = -1;
}

}  // namespace

// scr_pause_game(popup): true for the pause behind one of the controller's
// pop-ups (the music plays on), false for the player's pause, which a
// showing pop-up refuses.
LWL_SCRIPT(scr_pause_game) {
    lwl::Target hero(game_idx::obj_hero);
    if (global[equip] == kJetpack) hero[vspeed] = 0;
    const bool popup = args[0] > 0.5;
    if (!popup) {
        if (lwl::Target(game_idx::obj_control)[show_pop] > 0.5) return 0;
        self[pause] = 1;
    }
    KeepPicture(global);
    SetScrolling(self, false);
    part_emitter_clear(hero[pt_spark], hero[em_spark]);
    instance_destroy(game_idx::obj_night_sky);
    lwl::Target pauser(game_idx::obj_pause);
    pauser[x] = hero[x];
    pauser[y] = hero[y];
    self[view_object][0] = game_idx::obj_pause;
    if (self[room] == kSnowRoom) part_system_automatic_update(lwl::Target(game_idx::obj_control)[pt_snow], 0);
    instance_deactivate_all(1);
    for (int32_t kind : kKeptActive) instance_activate_object(kind);
    instance_create(0, 0, game_idx::obj_night_sky);
    if (!popup) {
        for (const Sound& s : kPlanetMusic) audio_pause_sound_2(s.index, s.name);
    }
    for (const Sound& s : kLoops) audio_pause_sound_2(s.index, s.name);
    return 0;
}

// scr_unpause_game(): either kind of pause ends; the scrolling speeds are the
// room's fixed ones, whatever they were before.
LWL_SCRIPT(scr_unpause_game) {
    self[pause] = 0;
    lwl::Target pauser(game_idx::obj_pause);
    pauser[x] = pauser[xstart];
    pauser[y] = pauser[ystart];
    self[view_object][0] = game_idx::obj_hero;
    SetScrolling(self, true);
    for (const Sound& s : kPlanetMusic) audio_resume_sound_2(s.index, s.name);
    for (const Sound& s : kLoops) audio_resume_sound_2(s.index, s.name);
    instance_activate_all();
    FreePicture();
    if (self[room] == kSnowRoom) part_system_automatic_update(lwl::Target(game_idx::obj_control)[pt_snow], 1);
    return 0;
}

// scr_goto_main_menu_from_pause(): to the space hub. Every instance is active
// again first, so all of them see the room end.
LWL_SCRIPT(scr_goto_main_menu_from_pause) {
    self[pause] = 0;
    for (int t : kLockable) {
        if (global[gear][t] == -1) global[gear][t] = 1;
    }
    instance_activate_all();
    FreePicture();
    audio_stop_sound_2(game_idx::snd_fan, "snd_fan");
    audio_stop_sound_2(game_idx::snd_fire, "snd_fire");
    audio_stop_sound_2(game_idx::snd_jetpack, "snd_jetpack");
    audio_stop_sound_2(game_idx::snd_mine_cart, "snd_mine_cart");
    room_goto(game_idx::rm_space);
    return 0;
}
