// obj_profile_delete: the delete button under a save slot. Activating it
// opens a yes/no box in the GUI layer (one box at a time) and holds the slot
// buttons; "yes" deletes the slot's file and makes every slot read its
// preview again three steps later; "no" only closes the box. The button
// follows its slot button every step.
#include <vector>

#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(num);
LWL_VAR(question);
LWL_VAR(str_message);
LWL_VAR(str_yes);
LWL_VAR(str_no);
LWL_VAR(str_delete);
LWL_VAR(lock);
LWL_VAR(mouse_on);
LWL_VAR(depth);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(alarm);
LWL_VAR(enabled);
LWL_VAR(profile_id);
LWL_VAR(button_hover);
LWL_VAR(item_is_locked);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(is_spanish);

LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(event_user);
LWL_FUNC(file_delete);
LWL_FUNC(instance_number);
LWL_FUNC(instance_find);
LWL_FUNC_AS(string_, "string");
LWL_FUNC(draw_self);
LWL_FUNC(draw_set_colour);
LWL_FUNC(draw_set_valign);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_rectangle);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_text_ext);
LWL_FUNC(draw_text);

namespace {

constexpr double c_black = 0;
constexpr double c_white = 16777215;
// Colour numbers hold blue in the high byte, so 16711680 (0xFF0000) is pure blue, not red.
constexpr double c_blue = 16711680;

// Copies the ids into a list first, so a loop over it does not depend on instance indexes staying
// put. With no instance of the kind the list is empty and the loop does nothing.
std::vector<lwl::Value> All(int32_t kind) {
    std::vector<lwl::Value> ids;
    const int32_t n = instance_number(kind).int32();
    for (int32_t i = 0; i < n; ++i) ids.push_back(instance_find(kind, i));
    return ids;
}

// Sets the cursor's flags by hand, because the yes and no choices are only drawn text with no
// instance of their own to be hovered.
void HoverUsable() {
    lwl::Target cursor(game_idx::obj_mouse);
    cursor[button_hover] = 1;
    cursor[item_is_locked] = 0;
}

}  // namespace

LWL_OBJECT_EVENT(obj_profile_delete, Create, 0) {
    self[question] = 0;
    // One less than the slot's depth of -100, which puts the button in front of its slot.
    self[depth] = -101;
    self[lock] = 0;
    self[str_delete] = global[is_spanish] > 0.5 ? "Eliminar" : "Delete";
}

LWL_OBJECT_EVENT(obj_profile_delete, Step, 0) {
    if (self[mouse_on] == 1 && scr_input_act() > 0.5) event_user(0);
    if (self[question] == 1) {
        const lwl::Value mx = lwl::Target(game_idx::obj_mouse)[x];
        const lwl::Value my = lwl::Target(game_idx::obj_mouse)[y];
        const lwl::Value w = global[width] / 2;
        const lwl::Value h = global[height] / 2;
        // The half sizes w and h are also the screen centre. At 640 x 480 the row runs from y 230
        // to 270, "yes" from x 245 to 295 and "no" from 345 to 395, edges excluded.
        const bool rowHit = my > h - 10 && my < h + 30;
        const bool yes = mx > w - 75 && mx < w - 25 && rowHit;
        if (yes) HoverUsable();
        const bool no = mx < w + 75 && mx > w + 25 && rowHit;
        if (no) HoverUsable();
        if ((yes || no) && (device_mouse_check_button_released(0, 1) > 0.5 || scr_input_act() > 0.5)) {
            // The name must be built just as obj_profile's SlotFile builds it; num 2 gives
            // "Voidtrekker_Save_2".
            if (yes) file_delete(lwl::Value("Voidtrekker_Save_") + string_(self[num]));
            self[question] = 0;
            for (const lwl::Value& id : All(game_idx::obj_profile)) {
                lwl::Target slot(id);
                // Either answer frees the slots again; left at 0, their user event 0 would return
                // at once and no slot could be chosen.
                slot[enabled] = 1;
                // Restarts the slot's preview alarm, which clears the counts of a slot without a
                // file and destroys the delete button bearing its number.
                if (yes) slot[alarm][0] = 3;
            }
        }
    }
    for (const lwl::Value& id : All(game_idx::obj_profile)) {
        lwl::Target slot(id);
        // The offsets 32 and 144 repeat those in obj_profile's alarm 0, so change both together.
        if (slot[profile_id] == self[num]) {
            self[x] = slot[x] + 32;
            self[y] = slot[y] + 144;
        }
    }
}

// Pre-draw: a left release inside the button.
LWL_OBJECT_EVENT(obj_profile_delete, Draw, 76) {
    if (scr_mouse_pressed(2) > 0.5) event_user(0);
}

// User event 0: open this button's box, closing any other.
LWL_OBJECT_EVENT(obj_profile_delete, Other, 10) {
    // This reaches the present button too, so it has to come before the next line; swapped, the
    // box would close as it opens.
    lwl::Target(game_idx::obj_profile_delete)[question] = 0;
    self[question] = 1;
    lwl::Target(game_idx::obj_profile)[enabled] = 0;
    // The box texts are set only here, so question must not become 1 by another path before this
    // event has run.
    if (global[is_spanish] > 0.5) {
        self[str_message] = lwl::Value("¿Realmente desea eliminar el archivo guardado ") + string_(self[num]) + "?";
        self[str_yes] = "Sí";
    } else {
        self[str_message] = lwl::Value("Do you really want to delete save file ") + string_(self[num]) + "?";
        self[str_yes] = "Yes";
    }
    self[str_no] = "No";
}

LWL_OBJECT_EVENT(obj_profile_delete, Draw, 64) {
    draw_self();
    // The button's caption, centred on its 72 x 28 face.
    draw_set_colour(c_white);
    draw_set_halign(1);
    draw_set_valign(1);
    draw_text(self[x] + 36, self[y] + 14, self[str_delete]);
    draw_set_halign(0);
    draw_set_valign(0);
    if (self[question] != 1) return;
    const lwl::Value w = global[width] / 2;
    const lwl::Value h = global[height] / 2;
    draw_set_colour(c_black);
    draw_rectangle_color(w - 200, h - 100, w + 200, h + 100, c_blue, c_blue, c_blue, c_blue, 0);
    draw_rectangle(w - 200, h - 100, w + 200, h + 100, 1);
    draw_set_colour(c_white);
    draw_set_halign(1);
    // Wrapping at 350 leaves 25 px free on each side of the 400 px box.
    draw_text_ext(w, h - 90, self[str_message], 18, 350);
    // Centred on the "yes" click area of the step event, w - 75 to w - 25; move the text and the
    // area together.
    draw_text(w - 50, h, self[str_yes]);
    draw_text(w + 50, h, self[str_no]);
}
