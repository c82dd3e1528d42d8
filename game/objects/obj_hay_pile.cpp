// The hay pile: flickers until a fruit reaches it; the first fruit brings out
// the Giant Chicken (species 23, "snd_chicken"), is eaten, and the room's
// remark zones go.
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"
#include "world_links.h"

// The fruit flag drives the pile: while it is 0 the step flickers the picture and a collision can
// bring out the chicken; the first collision sets it to 1, which ends both.
LWL_VAR(fruit);
LWL_VAR(image_index);
LWL_VAR(species);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(id);
LWL_VAR(fx_volume);
LWL_FUNC_AS(random_, "random");
LWL_FUNC(instance_create);
LWL_FUNC(instance_destroy);
LWL_FUNC(audio_play_sound_2);

namespace {
constexpr int kGiantChicken = 23;
}

LWL_OBJECT_EVENT(obj_hay_pile, Create, 0) { self[fruit] = 0; }

LWL_OBJECT_EVENT(obj_hay_pile, Step, 0) {
    // random_(30) gives a real from 0 to below 30, so r < 5 shows frame 1 in about one step in
    // six.
    const lwl::Value r = random_(30);
    self[image_index] = r < 5 && self[fruit] == 0 ? 1 : 0;
}

LWL_OBJECT_EVENT(obj_hay_pile, Collision, 65) {
    if (self[fruit] != 0) return;
    const lwl::Value chicken = instance_create(self[x], self[y] + 11, game_idx::obj_species);
    // Species is set after instance_create returns, so it overrides whatever the new instance's
    // own Create event gave it.
    game_objects::WithEach("lwl_Object_obj_hay_pile_Collision_65", self, chicken.int32(), [&](lwl::Instance c) {
        c[species] = kGiantChicken;
        if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_chicken, 1, false, "snd_chicken");
        return true;
    });
    self[fruit] = 1;
    // Visiting other's id makes the bare instance_destroy act on this one fruit, not on the pile.
    game_objects::WithEach("lwl_Object_obj_hay_pile_Collision_65", self, lwl::Value(other[id]).int32(),
                          [](lwl::Instance) {
                              instance_destroy();
                              return true;
                          });
    game_objects::WithEach("lwl_Object_obj_hay_pile_Collision_65", self, game_idx::obj_collide_text,
                          [](lwl::Instance) {
                              instance_destroy();
                              return true;
                          });
}
