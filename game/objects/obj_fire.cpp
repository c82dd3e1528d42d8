// obj_fire: one puff of a fire jet. It starts small, grows for nine steps
// while rising and turning at random, shoots away from its maker (speed
// turns negative) and goes out after choose(9, 10, 11) x length steps, at
// once on ground or on a weight or conveyor block. Touching the hero kills
// him unless he holds the Electric Shield, which puts the flame out instead.
#include "game/indices.h"
#include "hazards.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR(image_angle);
LWL_VAR(speed);
LWL_VAR(alarm);
LWL_VAR(length);
LWL_VAR(checkx);
LWL_VAR(checky);
LWL_VAR(equip);

LWL_FUNC(instance_destroy);
LWL_FUNC(place_meeting);
LWL_FUNC_AS(random_, "random");
LWL_FUNC(choose);

namespace {
constexpr int kShield = 7;
}

LWL_OBJECT_EVENT(obj_fire, Create, 0) {
    self[image_xscale] = 0.1;
    self[image_yscale] = 0.1;
    self[speed] = self[image_xscale] * 10;
    self[alarm][0] = 1;
    // Makers set length right after creating the flame; one made without a
    // maker (or by one that sets no length) burns the usual 9 to 11 steps
    // rather than stopping the game on an unset value.
    self[length] = 1;
}

// One step after creation, once the maker has set length.
LWL_OBJECT_EVENT(obj_fire, Alarm, 0) { self[alarm][1] = choose(9, 10, 11) * self[length]; }

LWL_OBJECT_EVENT(obj_fire, Alarm, 1) { instance_destroy(); }

LWL_OBJECT_EVENT(obj_fire, Step, 0) {
    if (self[image_yscale] < 1) {
        self[y] -= self[image_xscale] * 2;
        self[image_xscale] += 0.1;
        self[image_yscale] += 0.1;
        self[image_angle] = random_(360);
        self[speed] = self[image_xscale] * -10;
    }
    if (place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5) {
        if (global[equip] == kShield) instance_destroy();
        else game_hazards::HeroKill(self[checkx], self[checky], true);
    }
}

LWL_OBJECT_EVENT(obj_fire, Step, 2) {
    if (place_meeting(self[x], self[y], game_idx::obj_ground) > 0.5 ||
        place_meeting(self[x], self[y], game_idx::obj_weight) > 0.5 ||
        place_meeting(self[x], self[y], game_idx::obj_conveyer_block) > 0.5)
        instance_destroy();
}
