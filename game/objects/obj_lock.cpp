// The lock: a key within 10 pixels opens it; the lock and every key go.
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_FUNC(distance_to_object);
LWL_FUNC(instance_destroy);

LWL_OBJECT_EVENT(obj_lock, Step, 0) {
    if (!(distance_to_object(game_idx::obj_key) < 10)) return;
    instance_destroy();
    game_objects::WithEach("lwl_Object_obj_lock_Step_0", self, game_idx::obj_key, [](lwl::Instance) {
        instance_destroy();
        return true;
    });
}
