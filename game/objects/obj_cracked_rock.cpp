// obj_cracked_rock: the gray rocks the laser breaks (and the C4 blasts). It throws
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

LWL_OBJECT_EVENT(obj_cracked_rock, Create, 0) { game_objects::Breakable_Create(self, kDust, 28, true); }

LWL_OBJECT_EVENT(obj_cracked_rock, Destroy, 0) { game_objects::Breakable_Burst(self, kDust); }

LWL_OBJECT_EVENT(obj_cracked_rock, Other, 5) { game_objects::Breakable_Free(self, kDust); }
