// obj_lazer: the Mining Laser's shot. It flies at 10 pixels a step for at most
// 30 steps, breaks the cracked rock it hits, ends a step after reaching a solid
// block, and turns a paddle wheel it hits, moving the nearest diamond.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(id);
LWL_VAR(speed);
LWL_VAR(alarm);
LWL_VAR(image_angle);
LWL_VAR(fx_volume);

LWL_FUNC(instance_destroy);
LWL_FUNC(instance_nearest);
LWL_FUNC(audio_play_sound_2);

LWL_OBJECT_EVENT(obj_lazer, Create, 0) {
    self[speed] = 10;
    self[alarm][0] = 30;
    if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_laser, 1, false, "snd_laser");
}

LWL_OBJECT_EVENT(obj_lazer, Alarm, 0) { instance_destroy(); }

// The solid block: gone in the next step's alarms.
LWL_OBJECT_EVENT(obj_lazer, Collision, 5) { self[alarm][0] = 1; }

LWL_OBJECT_EVENT(obj_lazer, Collision, 8) {
    instance_destroy();
    instance_destroy(other[id]);
}

// A paddle wheel turns away from the shot; the diamond nearest the shot rises
// (shot from the left) or sinks (from the right). With no diamond (noone, -4)
// only the wheel turns.
LWL_OBJECT_EVENT(obj_lazer, Collision, 69) {
    double step = 0;
    if (self[x] < other[x]) step = -1;
    else if (self[x] > other[x]) step = 1;
    if (step != 0) {
        other[image_angle] += 10 * step;
        const lwl::Value diamond = instance_nearest(self[x], self[y], game_idx::obj_diamond);
        if (diamond != -4) lwl::Target(diamond)[y] += 5 * step;
    }
    instance_destroy();
}
