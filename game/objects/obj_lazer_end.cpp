// obj_lazer_end: a stopper. A security beam that touches it is removed
// together with its sparks: its particle system and its spark type, which
// the beam made for itself.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(id);
LWL_VAR(pt_spark);
LWL_VAR(pt_tp_spark);

LWL_FUNC(part_system_destroy);
LWL_FUNC(part_type_destroy);
LWL_FUNC(instance_destroy);

LWL_OBJECT_EVENT(obj_lazer_end, Collision, 76) {
    part_system_destroy(other[pt_spark]);
    part_type_destroy(other[pt_tp_spark]);
    instance_destroy(other[id]);
}
