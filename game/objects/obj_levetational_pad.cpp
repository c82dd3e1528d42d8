// obj_levetational_pad: the levitation pad. It falls to the ground and lifts
// what stands in its column: fruit, crates, fans and teleporters directly, and
// the hero through the rising wind streaks it sends while the hero is near. A
// fan slides it; lava and water destroy it with every rising streak.
#include "fan_push.h"
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(hspeed);
LWL_VAR(vspeed);
LWL_VAR(speed);
LWL_VAR(direction);
LWL_VAR(gravity);
LWL_VAR(gravity_direction);
LWL_VAR(depth);
LWL_VAR(image_index);
LWL_VAR(alarm);
LWL_VAR(room);
LWL_VAR(view_wview);

LWL_FUNC(instance_destroy);
LWL_FUNC(instance_create);
LWL_FUNC(instance_exists);
LWL_FUNC(place_free);
LWL_FUNC(collision_line);
LWL_FUNC(move_contact_solid);
LWL_FUNC_AS(random_, "random");
LWL_FUNC_AS(round_, "round");
LWL_FUNC_AS(abs_, "abs");

namespace {

constexpr const char* kStep = "lwl_Object_obj_levetational_pad_Step_0";
// A rising streak ends after this many steps (240 pixels up), so a pad under
// open sky keeps a bounded number of them.
constexpr int kStreakLife = 120;

// In the pad's column, at or above its top, with no `blocker` on the line from
// 8 pixels above the pad up to the instance.
bool InColumn(lwl::Instance pad, lwl::Instance thing, int blocker) {
    return thing[x] > pad[x] - 16 && thing[x] < pad[x] + 32 && thing[y] <= pad[y] + 8 &&
           collision_line(thing[x], pad[y] - 8, thing[x], thing[y], blocker, false, true) < 1;
}

void Lift(lwl::Instance pad, int object, int blocker) {
    game_objects::WithEach(kStep, pad, object, [&](lwl::Instance thing) {
        if (InColumn(pad, thing, blocker) && place_free(thing[x], thing[y] - 4) > 0.5) {
            thing[gravity] = 0;
            thing[vspeed] = -2;
        }
    });
}

void DestroyRisingStreaks(lwl::Instance self) {
    game_objects::WithEach("lwl_Object_obj_levetational_pad_Collision_10", self, game_idx::obj_wind,
                           [](lwl::Instance wind) {
                               if (wind[direction] == 90) instance_destroy();
                           });
}

void Sink(lwl::Instance self) {
    instance_destroy();
    DestroyRisingStreaks(self);
}

}  // namespace

LWL_OBJECT_EVENT(obj_levetational_pad, Create, 0) {
    self[gravity_direction] = 270;
    self[gravity] = 0.8;
    if (self[room] == game_idx::rm_planet_4) self[depth] = -104;
}

LWL_OBJECT_EVENT(obj_levetational_pad, Step, 0) {
    Lift(self, game_idx::obj_fruit, game_idx::obj_ground);
    Lift(self, game_idx::obj_cube, game_idx::obj_block);
    Lift(self, game_idx::obj_fan, game_idx::obj_ground);
    game_objects::WithEach(kStep, self, game_idx::obj_telaporter, [&](lwl::Instance port) {
        if (!InColumn(self, port, game_idx::obj_ground)) return;
        if (place_free(port[x], port[y] - 2) > 0.5) {
            port[gravity] = 0;
            port[vspeed] = -2;
        } else if (place_free(port[x], port[y] - 1) > 0.5) {
            port[gravity] = 0;
            port[vspeed] = -1;
        } else {
            return;
        }
        // An even whole y goes to the odd one below it.
        if (port[y] / 2 == round_(port[y] / 2)) port[y] = round_(port[y] / 2) * 2 + 1;
    });

    game_objects::FanDrift(self, 16, 350, 2);

    self[gravity_direction] = 270;
    self[gravity] = place_free(self[x], self[y] + 1) > 0.5 ? 0.8 : 0;

    const lwl::Value r = random_(32);
    if (instance_exists(game_idx::obj_hero) > 0.5 &&
        abs_(self[x] - lwl::Target(game_idx::obj_hero)[x]) < self[view_wview][0] + 100) {
        const lwl::Target streak(instance_create(self[x] + r, self[y] - 4, game_idx::obj_wind));
        streak[speed] = 2;
        streak[direction] = 90;
        streak[alarm][0] = kStreakLife;
    }
}

LWL_OBJECT_EVENT(obj_levetational_pad, Collision, 12) { Sink(self); }

LWL_OBJECT_EVENT(obj_levetational_pad, Collision, 10) { Sink(self); }

LWL_OBJECT_EVENT(obj_levetational_pad, Collision, 9) {
    move_contact_solid(270, 8);
    self[vspeed] = 0;
    self[hspeed] = 0;
}
