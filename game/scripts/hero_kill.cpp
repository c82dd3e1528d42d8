// The hero-kill sequence (see hero_kill.h). The slot is written through the
// save scripts, whose write is atomic and never replaces a slot they could
// not read.
#include "hero_kill.h"

#include "game/indices.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(speed);
LWL_VAR(alarm);
LWL_VAR(death_count);
LWL_VAR(profile);
LWL_VAR(gamepad_go);
LWL_VAR(gp);

LWL_FUNC(instance_exists);
LWL_FUNC(scr_play_death_sound);
LWL_FUNC(audio_is_playing_2);
LWL_FUNC(audio_stop_sound_2);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(close_savefile);
LWL_FUNC(gamepad_is_connected_2);
LWL_FUNC(gamepad_set_vibration);
LWL_FUNC_AS(string_, "string");

namespace {
struct Line {
    int index;
    const char* name;
};
constexpr Line kDeathLines[] = {{game_idx::snd_dead_1, "snd_dead_1"},
                                {game_idx::snd_dead_2, "snd_dead_2"},
                                {game_idx::snd_dead_3, "snd_dead_3"}};
}  // namespace

bool IsNumber(const lwl::Value& v) {
    const uint32_t k = v.kind();
    return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL;
}

void HeroKill(const lwl::Value& rx, const lwl::Value& ry, bool resetSpeed) {
    lwl::Globals global;
    const bool hero = instance_exists(game_idx::obj_hero) > 0.5;
    lwl::Target heroes(game_idx::obj_hero);
    if (hero && IsNumber(rx) && IsNumber(ry)) {
        heroes[x] = rx;
        heroes[y] = ry;
    }
    if (hero && resetSpeed) heroes[speed] = 0;
    // One death line at a time: a new death's line replaces one still speaking.
    for (const auto& [line, name] : kDeathLines)
        if (audio_is_playing_2(line, name) > 0.5) audio_stop_sound_2(line, name);
    scr_play_death_sound();
    global[death_count] += 1;
    open_savefile(lwl::Value("Voidtrekker_Save_") + string_(global[profile]));
    ini_write_real2("stats", "death_count", global[death_count]);
    close_savefile(1);
    if (global[gamepad_go].get().int32() > 0 && gamepad_is_connected_2(global[gp]) > 0.5) {
        if (hero) heroes[alarm][5] = 6;
        gamepad_set_vibration(global[gp], 1, 1);
    }
}
