// obj_log_book: the log book's button on the statistics screen and the book's
// state. Opened (by a click on it, or by the confirm key or pad button while
// the cursor rests on it) it shows view 1, the page view, which looks at the
// column of entries that scr_log_book draws left of the room. Tabs change by
// keys, pads and the tab faces; the page scrolls by keys, pads, the wheel and
// dragging, and is clamped to its tab's length before each frame is drawn.
// The statistics screen's back action closes it.
#include "game/indices.h"
#include "../scripts/os_type.h"
#include "world/game_api.h"

// logb names the C library function here.
LWL_VAR_AS(log_open, "logb");
LWL_VAR(tab);
LWL_VAR(view_y);
LWL_VAR(pressed);
LWL_VAR(mouse_on);
LWL_VAR(the_gp);
LWL_VAR(gamepad_joysticks_reset);
LWL_VAR(str_log_book);
LWL_VAR(str_species);
LWL_VAR(str_tools);
LWL_VAR(str_planets);
LWL_VAR(str_spacies_entry);
LWL_VAR(str_tool_entry);
LWL_VAR(i);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(item_is_locked);
LWL_VAR(is_spanish);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(gp);
LWL_VAR(gp_face1_2);
LWL_VAR(gp_shoulderl_2);
LWL_VAR(gp_shoulderlb_2);
LWL_VAR(gp_shoulderr_2);
LWL_VAR(gp_shoulderrb_2);
LWL_VAR(gp_padl_2);
LWL_VAR(gp_padr_2);
LWL_VAR(gp_padu_2);
LWL_VAR(gp_padd_2);
LWL_VAR(gp_axislh_2);
LWL_VAR(gp_axislv_2);
LWL_VAR(gp_axisrh_2);
LWL_VAR(gp_axisrv_2);
LWL_VAR(str_species_name);
LWL_VAR(str_species_info);
LWL_VAR(str_tool_name);
LWL_VAR(str_tool_info);
LWL_VAR(view_xview);
LWL_VAR(view_yview);
LWL_VAR(view_hview);
LWL_VAR(view_hport);
LWL_VAR(view_xport);
LWL_VAR(view_visible);

LWL_FUNC(keyboard_check_pressed_2);
LWL_FUNC(keyboard_check_2);
LWL_FUNC(gamepad_button_check_pressed_2);
LWL_FUNC(gamepad_button_check_2);
LWL_FUNC(gamepad_axis_value_2);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(scr_dementions);
LWL_FUNC(scr_log_book);
LWL_FUNC(device_mouse_check_button);
LWL_FUNC(device_mouse_check_button_pressed);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(place_meeting);
LWL_FUNC(is_array);
LWL_FUNC(is_string);
LWL_FUNC(clamp);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text);
LWL_FUNC_AS(string_, "string");
LWL_FUNC_AS(abs_, "abs");

namespace {

constexpr int kOsMacOsX = 1;
constexpr int kOsAndroid = 4;
constexpr double kPageTop = 90;
constexpr double kPitch = 180;
constexpr double kBottomMargin = 110;
constexpr int kEntries[3] = {38, 20, 5};

bool Android() { return game_scripts::OsType() == kOsAndroid; }
bool MacOs() { return game_scripts::OsType() == kOsMacOsX; }

// A key chosen by platform: the desktop code, or Android's on os_type 4.
lwl::Value Key(int desktop, int android) { return Android() ? android : desktop; }
bool KeyPressed(int desktop, int android) { return keyboard_check_pressed_2(-1, Key(desktop, android)) > 0.5; }
bool KeyHeld(int desktop, int android) { return keyboard_check_2(-1, Key(desktop, android)) > 0.5; }

lwl::Value CursorX() { return lwl::Target(game_idx::obj_mouse)[x]; }
lwl::Value CursorY() { return lwl::Target(game_idx::obj_mouse)[y]; }

// The pad in use, when there is one and the pads' layout arrays have been
// made (before that no pad has a button or axis number to test).
bool PadInUse(lwl::Globals global) {
    return global[gp] > -1 && is_array(global[gp_face1_2]) > 0.5;
}
bool PadPressed(lwl::Globals global, const lwl::Var& layout) {
    const lwl::Value pad = global[gp];
    return gamepad_button_check_pressed_2(pad, global[layout][pad.int32()]) > 0.5;
}
bool PadHeld(lwl::Globals global, const lwl::Var& layout) {
    const lwl::Value pad = global[gp];
    return gamepad_button_check_2(pad, global[layout][pad.int32()]) > 0.5;
}
lwl::Value PadAxis(lwl::Globals global, const lwl::Var& layout) {
    const lwl::Value pad = global[gp];
    return gamepad_axis_value_2(pad, global[layout][pad.int32()]);
}

bool LeftInput(lwl::Globals global) {
    if (KeyPressed(37, 21) || KeyPressed(65, 29) || KeyPressed(100, 148)) return true;
    if (!PadInUse(global)) return false;
    return PadPressed(global, gp_shoulderlb_2) || PadPressed(global, gp_shoulderl_2) ||
           PadPressed(global, gp_padl_2) || PadAxis(global, gp_axislh_2) < -0.4 ||
           (MacOs() && PadAxis(global, gp_axisrh_2) < -0.4);
}
bool RightInput(lwl::Globals global) {
    if (KeyPressed(39, 22) || KeyPressed(68, 32) || KeyPressed(102, 150)) return true;
    if (!PadInUse(global)) return false;
    return PadPressed(global, gp_shoulderrb_2) || PadPressed(global, gp_shoulderr_2) ||
           PadPressed(global, gp_padr_2) || PadAxis(global, gp_axislh_2) > 0.4 ||
           (MacOs() && PadAxis(global, gp_axisrh_2) > 0.4);
}
bool OpenInput(lwl::Globals global) {
    if (PadInUse(global) && PadPressed(global, gp_face1_2)) return true;
    if (KeyPressed(32, 62) || KeyPressed(90, 54) || KeyPressed(13, 66)) return true;
    return Android() && keyboard_check_pressed_2(-1, 160) > 0.5;
}

void Open(lwl::Instance self) {
    self[log_open] = 1;
    self[view_visible][1] = 1;
    self[view_yview][1] = kPageTop;
}

// "(n/count) name: description"; a table element that is not a string adds
// nothing.
lwl::Value Entry(int index, const char* count, const lwl::Value& name, const lwl::Value& info) {
    lwl::Value text = lwl::Value("(") + string_(index + 1) + lwl::Value(count);
    if (is_string(name) > 0.5) text = text + name;
    text = text + lwl::Value(": ");
    if (is_string(info) > 0.5) text = text + info;
    return text;
}

}  // namespace

LWL_OBJECT_EVENT(obj_log_book, Create, 0) {
    self[log_open] = 0;
    self[tab] = 0;
    self[view_xview][1] = -990;
    self[view_y] = CursorY();
    self[pressed] = 0;
    self[mouse_on] = 0;
    self[the_gp] = 0;
    self[gamepad_joysticks_reset] = 1;
    if (global[is_spanish] > 0.5) {
        self[str_log_book] = "Diario";
        self[str_species] = "Especies";
        self[str_tools] = "Equipo";
        self[str_planets] = "Planetas";
    } else {
        self[str_log_book] = "Logbook";
        self[str_species] = "Species";
        self[str_tools] = "Tools";
        self[str_planets] = "Planets";
    }
    for (self[i] = 37; self[i] >= 0; self[i] -= 1) {
        const int k = lwl::Value(self[i]).int32();
        self[str_spacies_entry][k] = Entry(k, "/38) ", global[str_species_name][k], global[str_species_info][k]);
    }
    for (self[i] = 19; self[i] >= 0; self[i] -= 1) {
        const int k = lwl::Value(self[i]).int32();
        self[str_tool_entry][k] = Entry(k, "/20) ", global[str_tool_name][k], global[str_tool_info][k]);
    }
}

// Begin step: tabs by keys and pads (one switch per input, through the
// latch), opening by key or pad while the cursor rests on the book, and
// scrolling by pads and keys.
LWL_OBJECT_EVENT(obj_log_book, Step, 1) {
    if (self[log_open] > 0.5) {
        if (LeftInput(global)) {
            if (self[gamepad_joysticks_reset] > 0.5) {
                self[tab] = self[tab] == 0 ? lwl::Value(2) : self[tab] - 1;
                self[view_yview][1] = kPageTop;
            }
            self[gamepad_joysticks_reset] = 0;
        } else if (RightInput(global)) {
            if (self[gamepad_joysticks_reset] > 0.5) {
                self[tab] = self[tab] == 2 ? lwl::Value(0) : self[tab] + 1;
                self[view_yview][1] = kPageTop;
            }
            self[gamepad_joysticks_reset] = 0;
        } else {
            self[gamepad_joysticks_reset] = 1;
        }
    }
    if (self[log_open] <= 0.5 && lwl::Value(self[mouse_on]).int32() > 0 && OpenInput(global)) {
        Open(self);
        return;
    }
    if (self[log_open] > 0.5) {
        if (PadInUse(global)) {
            const bool down = PadHeld(global, gp_padd_2);
            const bool up = PadHeld(global, gp_padu_2);
            const lwl::Value left = PadAxis(global, gp_axislv_2);
            const bool right = MacOs() && abs_(PadAxis(global, gp_axisrv_2)) > 0.35;
            if (abs_(left) > 0.35 || right || down || up) {
                const lwl::Value r = MacOs() ? PadAxis(global, gp_axisrv_2) : lwl::Value(0);
                self[view_yview][1] += clamp(left + r + (down ? 1 : 0) - (up ? 1 : 0), -1, 1) * 10;
                self[view_y] = CursorY();
                self[the_gp] = global[gp];
            }
        }
        if (KeyHeld(38, 19) || KeyHeld(87, 51) || KeyHeld(104, 152)) {
            self[view_yview][1] -= 10;
            self[view_y] = CursorY();
        } else if (KeyHeld(40, 20) || KeyHeld(83, 47) || KeyHeld(98, 146)) {
            self[view_yview][1] += 10;
            self[view_y] = CursorY();
        }
    }
}

LWL_OBJECT_EVENT(obj_log_book, Mouse, 60) { self[view_yview][1] -= 50; }
LWL_OBJECT_EVENT(obj_log_book, Mouse, 61) { self[view_yview][1] += 50; }

// Step: the page view's height and port follow the window; the cursor over
// the closed book arms the key and pad opening.
LWL_OBJECT_EVENT(obj_log_book, Step, 0) {
    self[view_hview][1] = global[height] - 180;
    self[view_hport][1] = global[height] - 180;
    self[view_xport][1] = global[width] / 2 - 280;
    if (self[log_open] <= 0.5 && place_meeting(self[x], self[y], game_idx::obj_mouse)) {
        self[mouse_on] = 1;
        lwl::Target(game_idx::obj_mouse)[item_is_locked] = 0;
    } else {
        self[mouse_on] = 0;
    }
}

// Pre-draw: opening by click, the tab faces, dragging, and the scroll limits
// of the chosen tab, so every drawn frame shows a page in range.
LWL_OBJECT_EVENT(obj_log_book, Draw, 76) {
    const lwl::Value mx = CursorX();
    const lwl::Value my = CursorY();
    const lwl::Value cx = global[width] / 2;
    if (self[log_open] <= 0.5 && scr_mouse_pressed(1) > 0.5) Open(self);
    if (device_mouse_check_button(0, 1) > 0.5) {
        // The faces lie one pixel inside the outlines scr_log_book draws.
        for (int k = 0; k < 3; ++k) {
            if (mx > cx + 100 + 60 * k && mx < cx + 155 + 60 * k && my > 50 && my < 80 && self[tab] != k) {
                self[tab] = k;
                self[view_yview][1] = kPageTop;
                break;
            }
        }
        // The page follows the cursor on every third frame, three times the
        // last frame's movement.
        if (self[pressed] == 0) {
            self[view_y] = my;
            self[pressed] = 1;
        } else if (self[pressed] == 1) {
            self[view_y] = my;
            self[pressed] = 2;
        } else if (self[pressed] == 2) {
            self[view_yview][1] -= (my - self[view_y]) * 3;
            self[view_y] = my;
            self[pressed] = 0;
        }
    }
    if (device_mouse_check_button_pressed(0, 1) > 0.5) scr_dementions();
    if (device_mouse_check_button_released(0, 1) > 0.5) {
        self[view_y] = my;
        self[pressed] = 0;
    }
    lwl::Value limit = kPageTop;
    for (int k = 0; k < 3; ++k) {
        if (self[tab] == k) limit = kPitch * kEntries[k] - self[view_hview][1] + kBottomMargin;
    }
    if (limit < kPageTop) limit = kPageTop;
    if (self[view_yview][1] < kPageTop)
        self[view_yview][1] = kPageTop;
    else if (self[view_yview][1] > limit)
        self[view_yview][1] = limit;
    // No drag input held: the drag starts over.
    bool pad_held = false;
    if (gamepad_is_supported_2() > 0.5 && is_array(global[gp_face1_2]) > 0.5) {
        const lwl::Value pad = self[the_gp];
        pad_held = gamepad_button_check_2(pad, global[gp_face1_2][pad.int32()]) > 0.5;
    }
    if (!(device_mouse_check_button(0, 1) > 0.5) && !pad_held && !KeyHeld(32, 62)) {
        self[view_y] = my;
        self[pressed] = 0;
    }
}

LWL_OBJECT_EVENT(obj_log_book, Draw, 0) {
    draw_self();
    draw_text(self[x] + 10, self[y] + 10, self[str_log_book]);
    if (self[log_open] == 1) scr_log_book();
}
