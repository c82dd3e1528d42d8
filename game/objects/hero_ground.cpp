// The hero landing on elevators, mine carts and conveyor blocks, and riding
// conveyor blocks (see hero_ground.h).
#include "hero_ground.h"

#include <cmath>
#include <utility>
#include <vector>

#include "game/indices.h"
#include "world/game_api.h"
#include "with_each.h"

LWL_VAR(id);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xprevious);
LWL_VAR(yprevious);
LWL_VAR(vspeed);
LWL_VAR(speed);
LWL_VAR(gravity);
LWL_FUNC(instance_place);
LWL_FUNC(place_meeting);
LWL_FUNC(place_free);
LWL_FUNC_AS(abs_, "abs");

namespace hero_ground {

namespace {

// Lifts the hero out of `block` when it came into the block from above in
// this step: no deeper than its fall and the block's own vertical move.
bool LandOn(lwl::Instance hero, const lwl::Value& block, bool moveWithIt) {
    const lwl::Target target(block);
    const double reach = lwl::Value(hero[vspeed] + abs_(target[y] - target[yprevious])).real() + 1;
    const double from = std::floor(hero[y].get().real());
    double up = 0;
    while (up <= reach && place_meeting(hero[x], from - up, block) > 0.5) up += 1;
    if (up > reach) return false;
    hero[y] = from - up;
    hero[vspeed] = moveWithIt && !(target[speed] == 0) ? target[vspeed] : lwl::Value(0);
    hero[gravity] = 0;
    return true;
}

}  // namespace

void LandOnMovingBlocks(lwl::Instance hero) {
    if (hero[vspeed] < 0) return;
    const int kinds[] = {game_idx::obj_elevader, game_idx::obj_mine_cart, game_idx::obj_conveyer_block};
    for (int kind : kinds) {
        const lwl::Value found = instance_place(hero[x], hero[y], kind);
        if (found > 0 && LandOn(hero, found, kind == game_idx::obj_elevader)) return;
    }
}

void RideConveyors(lwl::Instance hero) {
    // The blocks that moved this step (a `with` makes each block self, so the
    // hero's tests run after it).
    std::vector<std::pair<lwl::Value, double>> moved;
    game_objects::WithEach("hero_ground::RideConveyors", hero, game_idx::obj_conveyer_block, [&](lwl::Instance block) {
        const double dx = lwl::Value(block[x] - block[xprevious]).real();
        if (dx != 0) moved.emplace_back(block[id].get(), dx);
    });
    for (const auto& [block, dx] : moved) {
        // Where the hero stood against the block before it moved: on its top.
        const lwl::Value hx = hero[x] - dx;
        if (place_meeting(hx, hero[y] + 1, block) > 0.5 && !(place_meeting(hx, hero[y], block) > 0.5)) {
            if (place_free(hero[x] + dx, hero[y]) > 0.5) hero[x] += dx;
            return;
        }
    }
}

}  // namespace hero_ground
