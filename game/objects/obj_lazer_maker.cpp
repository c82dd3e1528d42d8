// obj_lazer_maker: sends out a security beam from its own position, turned
// and scaled like itself, 50 steps after it is made and then every
// `interval` to `interval` + 30 steps. Its creation code gives the beams'
// respawn point (`checkx`, `checky`) and may change `lazer_solid` and
// `interval`.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(alarm);
LWL_VAR(image_angle);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR(lazer_solid);
LWL_VAR(interval);
LWL_VAR(checkx);
LWL_VAR(checky);

LWL_FUNC(instance_create);
LWL_FUNC_AS(random_, "random");

LWL_OBJECT_EVENT(obj_lazer_maker, Create, 0) {
    self[alarm][0] = 50;
    self[lazer_solid] = 0;
    self[interval] = 45;
}

LWL_OBJECT_EVENT(obj_lazer_maker, Alarm, 0) {
    lwl::Target beam(instance_create(self[x], self[y], game_idx::obj_sucurity_lazer));
    beam[checkx] = self[checkx];
    beam[checky] = self[checky];
    beam[image_angle] = self[image_angle];
    beam[image_xscale] = self[image_xscale];
    beam[image_yscale] = self[image_yscale];
    beam[lazer_solid] = self[lazer_solid];
    self[alarm][0] = self[interval] + random_(30);
}
