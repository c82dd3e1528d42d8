// obj_keyboard_act: one action row of the settings screen's key page
// ("Use#Tool", "Interact" or "Gear Menu", from its creation code). In its
// first step it puts the key cap of the action's binding on itself.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(alarm);
LWL_VAR(str_gear_menu);
LWL_VAR(is_spanish);
LWL_VAR(but_id);
LWL_VAR(key_use);
LWL_VAR(key_interact);
LWL_VAR(key_gear_menu);
LWL_VAR(placed);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(instance_number);
LWL_FUNC(instance_find);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text_ext);

LWL_OBJECT_EVENT(obj_keyboard_act, Create, 0) {
    self[alarm][0] = 1;
    self[str_gear_menu] = global[is_spanish] > 0.5 ? "Menú de#equipo" : "Gear#Menu";
}

LWL_OBJECT_EVENT(obj_keyboard_act, Alarm, 0) {
    const lwl::Value row = self[but_id];
    const int n = instance_number(game_idx::obj_key_option).int32();
    for (int k = 0; k < n; ++k) {
        lwl::Target cap(instance_find(game_idx::obj_key_option, k));
        const lwl::Value name = cap[but_id];
        const bool mine = (name == global[key_use][1] && row == lwl::Value("Use#Tool")) ||
                          (name == global[key_interact][1] && row == lwl::Value("Interact")) ||
                          (name == global[key_gear_menu][1] && row == lwl::Value("Gear Menu"));
        if (mine) {
            cap[x] = self[x];
            cap[y] = self[y];
            cap[placed] = 1;
        }
    }
}

LWL_OBJECT_EVENT(obj_keyboard_act, Draw, 64) {
    draw_self();
    const lwl::Value label = self[but_id] == lwl::Value("Gear Menu") ? self[str_gear_menu] : self[but_id];
    draw_text_ext(self[x] + 5, self[y] + 2, label, 18, 300);
}
