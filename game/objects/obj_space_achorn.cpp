// obj_space_achorn: a space acorn. It rocks on the spot; at room start it
// takes its planet and its number in the room (the save key "n_<planet>_<n>"
// of section "acorns" depends on the room's instance order) and removes
// itself when the slot records it as collected. Once all 535 acorns and all
// 38 species are found, acorns away from the hero stay to be collected again.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(image_angle);
LWL_VAR(rot);
LWL_VAR(room);
LWL_VAR(id);
LWL_VAR(cur_planet);
LWL_VAR(acorn_id);
LWL_VAR(level_acorns);
LWL_VAR(total_acorns);
LWL_VAR(species_got);
LWL_VAR(profile);

LWL_FUNC(choose);
LWL_FUNC_AS(random_, "random");
LWL_FUNC(distance_to_object);
LWL_FUNC(instance_destroy);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_read_real);
LWL_FUNC(close_savefile);
LWL_FUNC_AS(string_, "string");

namespace {
constexpr double kAcornsInGame = 535;
}

LWL_OBJECT_EVENT(obj_space_achorn, Create, 0) {
    self[image_angle] = choose(-1, 1) * random_(30);
    self[rot] = 1;
}

LWL_OBJECT_EVENT(obj_space_achorn, Step, 0) {
    if (self[image_angle] > 30) self[rot] = -2;
    else if (self[image_angle] < -30) self[rot] = 2;
    self[image_angle] += self[rot];
}

LWL_OBJECT_EVENT(obj_space_achorn, Other, 4) {
    for (int planet = 1; planet <= 5; ++planet)
        if (self[room] == game_idx::rm_planet_1 + planet - 1) self[cur_planet] = planet;
    self[acorn_id] = global[level_acorns];
    global[level_acorns] += 1;
    if (global[total_acorns] < kAcornsInGame || global[species_got][0] < 38 ||
        distance_to_object(game_idx::obj_hero) < 300) {
        open_savefile(lwl::Value("Voidtrekker_Save_") + string_(global[profile]));
        const lwl::Value key = lwl::Value("n_") + string_(self[cur_planet]) + "_" + string_(self[acorn_id]);
        if (ini_read_real("acorns", key, 0) != 0) instance_destroy();
        else if (global[total_acorns] >= kAcornsInGame) instance_destroy();
        else if (ini_read_real("acorns", string_(self[id]), 0) != 0) instance_destroy();
        close_savefile(0);
    }
}
