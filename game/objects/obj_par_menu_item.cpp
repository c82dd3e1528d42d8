// obj_par_menu_item: the parent of the menu buttons. In the begin step each
// item learns whether the menu cursor lies on it (`mouse_on`) and tells the
// cursor whether that item is locked.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(mouse_on);
LWL_VAR(lock);
LWL_VAR(room);
// logb names the C library function here.
LWL_VAR_AS(log_open, "logb");
LWL_VAR(item_is_locked);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(place_meeting);
LWL_FUNC(instance_exists);

LWL_OBJECT_EVENT(obj_par_menu_item, Create, 0) {
    self[mouse_on] = 0;
    self[lock] = 0;
}

// Begin step: the log book open over the statistics screen hides every item.
// The log book is looked for before its `logb` is read, so a statistics room
// without one reads as closed rather than raising an error.
LWL_OBJECT_EVENT(obj_par_menu_item, Step, 1) {
    if (self[room] == game_idx::rm_statistics && instance_exists(game_idx::obj_log_book) &&
        lwl::Target(game_idx::obj_log_book)[log_open] > 0.5) {
        self[mouse_on] = 0;
        return;
    }
    if (place_meeting(self[x], self[y], game_idx::obj_mouse)) {
        self[mouse_on] = 1;
        lwl::Target(game_idx::obj_mouse)[item_is_locked] = self[lock] > 0 ? 1 : 0;
    } else {
        self[mouse_on] = 0;
    }
}

// Room Start: no item counts as hovered before its first begin step.
LWL_OBJECT_EVENT(obj_par_menu_item, Other, 4) { self[mouse_on] = 0; }
