// obj_hard_dirt: the brown dirt clumps the shovel digs (and the C4 blasts). It throws
// its dust when destroyed and frees its particle system when the room ends.
#include "breakable_dust.h"
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(pt_chunk);
LWL_VAR(pt_dust);
LWL_VAR(em_chunk);

namespace {
const game_objects::BreakableDust kDust{pt_chunk, pt_dust, em_chunk};
}

LWL_OBJECT_EVENT(obj_hard_dirt, Create, 0) { game_objects::Breakable_Create(self, kDust, 29, false); }

LWL_OBJECT_EVENT(obj_hard_dirt, Destroy, 0) { game_objects::Breakable_Burst(self, kDust); }

LWL_OBJECT_EVENT(obj_hard_dirt, Other, 5) { game_objects::Breakable_Free(self, kDust); }
