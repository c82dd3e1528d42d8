// Keeps the touch buttons' layout usable: pulls buttons back from the right
// and bottom edges and from negative coordinates, and pushes overlapping
// buttons apart (in the settings room only the one being dragged gives way);
// raises menu items into a free row above them.
#include "world/game_api.h"
#include "world/with_iteration.h"

LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(touch_size);
LWL_VAR(smallest_dem);
LWL_VAR(room);
LWL_VAR(left_touch_x);
LWL_VAR(left_touch_y);
LWL_VAR(right_touch_x);
LWL_VAR(right_touch_y);
LWL_VAR(up_touch_x);
LWL_VAR(up_touch_y);
LWL_VAR(down_touch_x);
LWL_VAR(down_touch_y);
LWL_VAR(use_touch_x);
LWL_VAR(use_touch_y);
LWL_VAR(interact_touch_x);
LWL_VAR(interact_touch_y);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(place_meeting);

namespace {
constexpr int kSettingsRoom = 9;
lwl::Var* const kX[] = {&left_touch_x, &right_touch_x, &up_touch_x, &down_touch_x, &use_touch_x, &interact_touch_x};
lwl::Var* const kY[] = {&left_touch_y, &right_touch_y, &up_touch_y, &down_touch_y, &use_touch_y, &interact_touch_y};
lwl::Value Sign(const lwl::Value& v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
lwl::Value Abs(const lwl::Value& v) { return v < 0 ? -v : v; }
}  // namespace

LWL_SCRIPT(scr_button_seperate) {
    const lwl::Value moving = args[0];
    const lwl::Value w = global[width], h = global[height], t = global[touch_size];
    lwl::Value bx[6], by[6];
    for (int k = 0; k < 6; ++k) {
        bx[k] = global[*kX[k]] * w;
        by[k] = global[*kY[k]] * h;
    }
    const bool settingsRoom = self[room] == kSettingsRoom;
    for (int i = 0; i < 6; ++i) {
        self[smallest_dem] = w < h ? w : h;
        const lwl::Value s = self[smallest_dem];
        if (bx[i] / w > (s - 38 * t) / s) bx[i] = ((s - 43 * t) / s) * w;
        if (by[i] / h > (s - 25 * t) / s) by[i] = ((s - 30 * t) / s) * h;
        if (by[i] < 0) by[i] = 1;
        if (bx[i] < 0) bx[i] = 1;
        for (int j = 0; j < 6; ++j) {
            const lwl::Value ax = Abs(bx[i] - bx[j]), ay = Abs(by[i] - by[j]);
            if (!(ax < 75 * t && ay < 50 * t) || j == i) continue;
            if (moving != i && settingsRoom) continue;
            const lwl::Value dx = Sign(bx[i] - bx[j]) * (ax - 80 * t);
            const lwl::Value dy = Sign(by[i] - by[j]) * (ay - 55 * t);
            const lwl::Value newX = bx[i] - dx, newY = by[i] - dy;
            if (ax - ay > 0 && newX > 0 && newX < w - 75 * t) {
                bx[i] = newX;
                continue;
            }
            if (newY > 0 && newY < h - 50 * t) by[i] = newY;
        }
    }
    for (int k = 0; k < 6; ++k) {
        global[*kX[k]] = bx[k] / w;
        global[*kY[k]] = by[k] / h;
    }
    return 0;
}

// Each instance of the target with no menu item (obj_par_menu_item or a
// child) one 48-pixel row above it moves up that row.
LWL_SCRIPT(scr_move_button_up) {
    constexpr int kMenuItem = 115;  // obj_par_menu_item
    CInstance* each = self;
    CInstance* entering = other;
    WithList list{};
    if (WithIterator_Begin(&list, &each, &entering, args[0].int32()) > 0) {
        do {
            lwl::Frame frame("lwl_Script_scr_move_button_up", each, entering);
            lwl::Instance item(each);
            if (!place_meeting(item[x], item[y] - 48, kMenuItem)) item[y] = item[y] - 48;
        } while (WithIterator_Next(&list, &each));
    }
    WithIterator_End(&list, &each, &entering);
    return 0;
}
