// The ground's look: deep cells without the grass strip.
#include "ground_look.h"

#include <set>
#include <utility>

#include "game/indices.h"
#include "with_each.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(sprite_index);
LWL_VAR(object_index);
LWL_FUNC(collision_point);

namespace game_objects {

namespace {
constexpr double kCell = 16;  // the rooms' grid cell, the ground sprite's height
}

void Ground_ShowDeep(lwl::Instance caller) {
    // One pass for the cells' places, one for the pictures: a cell is deep
    // when a ground cell sits exactly one cell above it, or the bed of a
    // lava or water pool lies on it. The blocks and crates that are kinds of
    // ground keep their own pictures and make no cell deep.
    std::set<std::pair<double, double>> cells;
    WithEach("ground_look", caller, game_idx::obj_ground, [&](lwl::Instance g) {
        if (g[object_index] == game_idx::obj_ground) cells.emplace(g[x].get().real(), g[y].get().real());
    });
    WithEach("ground_look", caller, game_idx::obj_ground, [&](lwl::Instance g) {
        if (g[object_index] != game_idx::obj_ground) return;
        const double gx = g[x].get().real(), gy = g[y].get().real();
        const double aboveX = gx + kCell / 2, aboveY = gy - kCell / 2;
        const bool deep = cells.count({gx, gy - kCell}) > 0 ||
                          collision_point(aboveX, aboveY, game_idx::obj_lava, false, true) > 0 ||
                          collision_point(aboveX, aboveY, game_idx::obj_water, false, true) > 0;
        g[sprite_index] = deep ? game_idx::spr_ground_deep : game_idx::spr_ground;
    });
}

}  // namespace game_objects
