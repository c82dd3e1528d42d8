// obj_telaporter: one end of a teleporter pair (port 1 or 2). The hero, keys
// and fruit that touch one end of a complete pair arrive at the other, which
// then holds them until they step off. A third teleporter clears them all. It
// falls to the ground, drifts before a fan, and is lost in lava and water.
#include "fan_push.h"
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"

LWL_VAR(port);
LWL_VAR(collide);
LWL_VAR(collide2);
LWL_VAR(fruit);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(id);
LWL_VAR(direction);
LWL_VAR(hspeed);
LWL_VAR(vspeed);
LWL_VAR(gravity);
LWL_VAR(gravity_direction);
LWL_VAR(depth);
LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(room);

LWL_FUNC(instance_destroy);
LWL_FUNC(instance_exists);
LWL_FUNC(instance_number);
LWL_FUNC(place_free);
LWL_FUNC(place_meeting);
LWL_FUNC(move_contact_solid);

namespace {

constexpr const char* kCode = "lwl_Object_obj_telaporter_Collision_0";

// Sends every instance of `traveller` to the other end of the pair, 9 pixels
// above it, where its mask fits there. Both ends then hold the hero until he
// is off them: with the two ends set down in one spot, the one he came from
// sent him again every step, and he could not walk off them.
void Send(lwl::Instance self, int traveller) {
    if (self[collide] != 0) return;
    game_objects::WithEach(kCode, self, game_idx::obj_telaporter, [&](lwl::Instance end) {
        if (end[port] == self[port]) return;
        game_objects::WithEach(kCode, end, traveller, [&](lwl::Instance t) {
            if (place_free(end[x], end[y] - 9) > 0.5) {
                t[x] = end[x];
                t[y] = end[y] - 9;
                end[collide] = 1;
                if (traveller == game_idx::obj_hero) self[collide] = 1;
            }
        });
    });
}

}  // namespace

LWL_OBJECT_EVENT(obj_telaporter, Create, 0) {
    self[port] = 0;
    if (instance_number(game_idx::obj_telaporter) >= 3)
        game_objects::WithEach("lwl_Object_obj_telaporter_Create_0", self, game_idx::obj_telaporter,
                               [](lwl::Instance) { instance_destroy(); });
    if (instance_number(game_idx::obj_telaporter) == 2)
        self[port] = lwl::Target(game_idx::obj_telaporter)[port] == 1 ? 2 : 1;
    else
        self[port] = 1;
    self[collide] = 0;
    self[collide2] = 0;
    self[image_index] = self[port] - 1;
    self[image_speed] = 0;
    self[gravity_direction] = 270;
    self[gravity] = 0.8;
    if (self[room] == game_idx::rm_planet_4) self[depth] = -104;
}

LWL_OBJECT_EVENT(obj_telaporter, Step, 0) {
    if (self[collide] != 0 && !(place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5)) self[collide] = 0;
    if (self[collide2] != 0 && !(place_meeting(self[x], self[y], game_idx::obj_fruit) > 0.5)) self[collide2] = 0;
    self[gravity_direction] = 270;
    self[gravity] = place_free(self[x], self[y] + 1) > 0.5 ? 0.8 : 0;
    game_objects::FanDrift(self, 16, 350, 2);
}

LWL_OBJECT_EVENT(obj_telaporter, Collision, 0) { Send(self, game_idx::obj_hero); }

LWL_OBJECT_EVENT(obj_telaporter, Collision, 59) { Send(self, game_idx::obj_key); }

// A fruit arrives at the partner's origin, with no free-place test.
LWL_OBJECT_EVENT(obj_telaporter, Collision, 65) {
    self[fruit] = other[id];
    if (self[collide2] != 0) return;
    game_objects::WithEach("lwl_Object_obj_telaporter_Collision_65", self, game_idx::obj_telaporter,
                           [&](lwl::Instance end) {
                               if (end[port] == self[port]) return;
                               end[fruit] = self[fruit];
                               const lwl::Target f(end[fruit]);
                               f[x] = end[x];
                               f[y] = end[y];
                               end[collide2] = 1;
                           });
}

LWL_OBJECT_EVENT(obj_telaporter, Collision, 12) { instance_destroy(); }

LWL_OBJECT_EVENT(obj_telaporter, Collision, 10) { instance_destroy(); }

LWL_OBJECT_EVENT(obj_telaporter, Collision, 9) {
    move_contact_solid(self[direction], 8);
    self[vspeed] = 0;
    self[hspeed] = 0;
    if (place_meeting(self[x], self[y], other[id]) > 0.5) self[y] -= 8;
}
