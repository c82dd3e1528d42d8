// obj_c4: a C4 charge. Ninety steps after it is placed it bursts, destroys
// every breakable block within 70 pixels and is gone.
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"

// Creation starts a countdown on alarm 0, and that alarm does all the rest in one step: particles,
// blocks, sound, then removal of the charge.
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(alarm);
LWL_VAR(fx_volume);
LWL_VAR(pt_explosion);
LWL_VAR(em_explosion);
LWL_VAR(pt_tp_explosion);

LWL_FUNC(instance_destroy);
LWL_FUNC(distance_to_point);
LWL_FUNC(part_emitter_region);
LWL_FUNC(part_emitter_burst);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(draw_self);

LWL_OBJECT_EVENT(obj_c4, Create, 0) { self[alarm][0] = 90; }

LWL_OBJECT_EVENT(obj_c4, Alarm, 0) {
    // The region has no extent, so all 70 particles start at the charge's own point.
    part_emitter_region(global[pt_explosion], global[em_explosion], self[x], self[x], self[y], self[y], 1, 1);
    part_emitter_burst(global[pt_explosion], global[em_explosion], global[pt_tp_explosion], 70);
    // Copied first because inside the loop each block is the current instance, and
    // distance_to_point measures from that block's bounding box. A block at exactly 70 survives.
    const lwl::Value cx = self[x], cy = self[y];
    game_objects::WithEach("lwl_Object_obj_c4_Alarm_0", self, game_idx::obj_par_breakable, [&](lwl::Instance) {
        if (distance_to_point(cx, cy) < 70) instance_destroy();
    });
    if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_explotion, 1, false, "snd_explotion");
    instance_destroy();
}

LWL_OBJECT_EVENT(obj_c4, Draw, 73) { draw_self(); }
