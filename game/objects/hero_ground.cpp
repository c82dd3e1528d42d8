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
LWL_VAR(solid);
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

// The solids the hero's box is kept out of here: those he has no collision
// event with, and the ground's children that move (a crate, the trap door).
// The still ground is the engine's: its put-back and the ground collision
// event stop him there.
constexpr int kSolidKinds[] = {game_idx::obj_block,     game_idx::obj_weight,         game_idx::obj_elevader,
                               game_idx::obj_mine_cart, game_idx::obj_conveyer_block, game_idx::obj_cube,
                               game_idx::obj_trap_door};

bool InSolid(const lwl::Value& px, const lwl::Value& py) {
    for (int kind : kSolidKinds) {
        const lwl::Value found = instance_place(px, py, kind);
        if (found > 0 && lwl::Target(found)[solid] > 0.5) return true;
    }
    return false;
}

// Free of every solid (the running instance is the hero).
bool FreeFor(const lwl::Value& px, const lwl::Value& py) { return place_free(px, py) > 0.5; }

// The farthest a solid moving into him is undone, in pixels: more than any
// solid moves in a step, less than the thinnest wall he could be put through.
constexpr int kPushOut = 12;

}  // namespace

void LandOnMovingBlocks(lwl::Instance hero) {
    if (hero[vspeed] < 0) return;
    const int kinds[] = {game_idx::obj_elevader, game_idx::obj_mine_cart, game_idx::obj_conveyer_block};
    for (int kind : kinds) {
        const lwl::Value found = instance_place(hero[x], hero[y], kind);
        if (found > 0 && LandOn(hero, found, kind == game_idx::obj_elevader)) return;
    }
}

void KeepOutOfSolids(lwl::Instance hero) {
    if (!InSolid(hero[x], hero[y])) return;
    // His own vertical motion took him in: back up it to the first free place.
    const double from = hero[yprevious].get().real(), to = hero[y].get().real();
    if (from != to && FreeFor(hero[x], from)) {
        const double dir = to > from ? 1 : -1;
        double at = from;
        for (double k = 1; (to - (from + dir * k)) * dir > 0; k += 1) {
            if (!FreeFor(hero[x], from + dir * k)) break;
            at = from + dir * k;
        }
        hero[y] = at;
        hero[vspeed] = 0;
        return;
    }
    // The solid came to him: the nearest free place, up first (a floor that
    // rose into his feet), then to the sides, then down.
    const double hx = hero[x].get().real(), hy = hero[y].get().real();
    for (int d = 1; d <= kPushOut; ++d) {
        const std::pair<double, double> tries[] = {{0, -d}, {-d, 0}, {d, 0}, {0, d}};
        for (const auto& [dx, dy] : tries) {
            if (!FreeFor(hx + dx, hy + dy)) continue;
            hero[x] = hx + dx;
            hero[y] = hy + dy;
            if (dy != 0) hero[vspeed] = 0;
            return;
        }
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
