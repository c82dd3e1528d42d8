// scr_destroy_particles(): frees particle types and systems 0 to 99 (with
// the emitters of each system), so none outlives its room.
#include "world/game_api.h"

LWL_FUNC(part_type_exists);
LWL_FUNC(part_type_destroy);
LWL_FUNC(part_system_exists);
LWL_FUNC(part_emitter_destroy_all);
LWL_FUNC(part_system_destroy);

LWL_SCRIPT(scr_destroy_particles) {
    for (int i = 0; i < 100; ++i) {
        if (part_type_exists(i)) part_type_destroy(i);
        if (part_system_exists(i)) {
            part_emitter_destroy_all(i);
            part_system_destroy(i);
        }
    }
    return 0;
}
