// obj_tool: a tool pickup. The room's creation code gives it `tool`; each
// step it shows that tool's picture and goes once the tool is in `gear`
// (found before, or just picked up by the hero). A `tool` that is not an
// index 0-19 changes nothing.
#include "game/indices.h"
#include "../scripts/hero_kill.h"
#include "world/game_api.h"

LWL_VAR(tool);
LWL_VAR(gear);
LWL_VAR(sprite_index);
LWL_VAR(image_speed);
LWL_VAR(image_index);

LWL_FUNC(instance_destroy);

namespace {

// The pickup picture of each tool. Tools 18 and 19 share the pipe sprite:
// 18 is pinned to its frame 0, 19 keeps the frame its first animation
// advance reached (1). Tools 0 and 1 animate.
constexpr int kToolSprite[20] = {80, 82, 79, 84, 87, 85, 88, 89, 90, 91, 94, 86, 81, 95, 97, 99, 103, 102, 101, 101};

}  // namespace

LWL_OBJECT_EVENT(obj_tool, Step, 0) {
    const lwl::Value t = self[tool];
    if (!IsNumber(t)) return;
    for (int k = 0; k < 20; ++k) {
        if (t != k) continue;
        if (global[gear][k] == 1) instance_destroy();
        self[sprite_index] = kToolSprite[k];
        if (k >= 2) self[image_speed] = 0;
        if (k == 18) self[image_index] = 0;
        return;
    }
}
