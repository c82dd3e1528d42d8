// The security camera: turns its head toward a visible, full-size hero within
// 100 pixels who is not in a blind zone, and publishes `scan` for the doors.
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(scan);
LWL_VAR(direction);
LWL_VAR(image_speed);
LWL_VAR(image_alpha);
LWL_VAR(image_yscale);
LWL_VAR(x);
LWL_VAR(y);
LWL_FUNC(distance_to_object);
LWL_FUNC(place_meeting);
LWL_FUNC(point_direction);
LWL_FUNC(draw_self);
LWL_FUNC(instance_exists);
LWL_FUNC(draw_sprite_ext);

LWL_OBJECT_EVENT(obj_camera, Create, 0) {
    self[scan] = 0;
    self[image_speed] = 0;
}

LWL_OBJECT_EVENT(obj_camera, Step, 0) {
    // Without a hero in the room the camera rests.
    if (!(instance_exists(game_idx::obj_hero) > 0.5)) {
        self[scan] = 0;
        self[direction] = 315;
        return;
    }
    lwl::Target hero(game_idx::obj_hero);
    if (hero[image_alpha] == 1 && hero[image_yscale] == 1 && distance_to_object(game_idx::obj_hero) < 100) {
        bool hidden = false;
        game_objects::WithEach("lwl_Object_obj_camera_Step_0", self, game_idx::obj_hero, [&](lwl::Instance h) {
            if (place_meeting(h[x], h[y], game_idx::obj_blind_zone) > 0.5) hidden = true;
            return true;
        });
        if (hidden) {
            self[scan] = 0;
            self[direction] = 315;
        } else {
            self[scan] = 1;
            self[direction] = point_direction(self[x], self[y], hero[x], hero[y]) - 270;
        }
        return;
    }
    self[scan] = 0;
    self[direction] = 315;
}

LWL_OBJECT_EVENT(obj_camera, Draw, 0) {
    draw_self();
    if (self[scan] == 0)
        draw_sprite_ext(game_idx::spr_camera_head, 1, self[x], self[y] + 7, 1, 1, self[direction], 16777215, 1);
    else if (self[scan] == 1)
        draw_sprite_ext(game_idx::spr_camera_head, 2, self[x], self[y] + 7, 1, 1, self[direction], 16777215, 1);
}
