// obj_spider_web: a web that holds a touching hero 5 px below its origin with
// no speed or gravity, and calls every spider of the room toward him. A flame
// burns it away.
#include "game/indices.h"
#include "hazards.h"
#include "with_each.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(speed);
LWL_VAR(gravity);
LWL_VAR(direction);
LWL_VAR(image_angle);
LWL_VAR(species);

LWL_FUNC(instance_destroy);
LWL_FUNC(move_towards_point);

namespace {
constexpr int kSpider = 32;
}

LWL_OBJECT_EVENT(obj_spider_web, Collision, 73) { instance_destroy(); }

LWL_OBJECT_EVENT(obj_spider_web, Collision, 0) {
    other[speed] = 0;
    other[y] = self[y] + 5;
    other[gravity] = 0;
    game_objects::WithEach("lwl_Object_obj_spider_web_Collision_0", self, game_idx::obj_species,
                       [&](lwl::Instance spider) {
                           if (spider[species] == kSpider) {
                               move_towards_point(other[x], other[y], 5);
                               spider[image_angle] = spider[direction] + 90;
                           }
                       });
}
