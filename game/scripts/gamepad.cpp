// Gamepads: the layout table (one array per logical control, indexed by pad
// slot, holding the engine's gamepad constant or the pad's own raw number),
// the family tests by description text, and the current gamepad.
#include <cstring>

#include "os_type.h"
#include "world/game_api.h"

// Bound of the loop in scr_remap_gamepads, so it decides how many slots each layout array gets.
LWL_VAR(gamepad_devices);

// The pad number last passed to scr_set_current_gamepad, kept so that a repeated call with the
// same number does nothing.
LWL_VAR(gp);
LWL_VAR(spr_gp_buttons_current);
LWL_VAR(gp_face1_2);
LWL_VAR(gp_face2_2);
LWL_VAR(gp_face3_2);
LWL_VAR(gp_face4_2);
LWL_VAR(gp_padu_2);
LWL_VAR(gp_padd_2);
LWL_VAR(gp_padl_2);
LWL_VAR(gp_padr_2);
LWL_VAR(gp_shoulderl_2);
LWL_VAR(gp_shoulderlb_2);
LWL_VAR(gp_shoulderr_2);
LWL_VAR(gp_shoulderrb_2);
LWL_VAR(gp_start_2);
LWL_VAR(gp_select_2);
LWL_VAR(gp_axislh_2);
LWL_VAR(gp_axislv_2);
LWL_VAR(gp_axisrh_2);
LWL_VAR(gp_axisrv_2);

LWL_FUNC(gamepad_get_description);
LWL_FUNC(gamepad_axis_count);
LWL_FUNC(gamepad_button_count);
LWL_FUNC(extension_stubfunc_real);
LWL_FUNC(string_upper);
LWL_FUNC(string_lower);
LWL_FUNC(string_count);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_is_connected_2);
LWL_FUNC(gamepad_get_description_2);
LWL_FUNC(gamepad_button_count_2);
LWL_FUNC(gamepad_axis_count_2);
LWL_FUNC(gamepad_set_button_threshold_2);
LWL_FUNC(scr_using_ps_controller);
LWL_FUNC(scr_using_xb_controller);

namespace {
constexpr int kOsWindows = 0, kOsMac = 1, kOsAndroid = 4, kOsLinux = 6;
// These values start at 32769, far above any raw number in the tables below, so an array element
// can hold either kind without confusion. Note that r comes before lb here, while PadRow lists l,
// lb, r, rb.
constexpr int gp_face1 = 32769, gp_face2 = 32770, gp_face3 = 32771, gp_face4 = 32772, gp_shoulderl = 32773,
              gp_shoulderr = 32774, gp_shoulderlb = 32775, gp_shoulderrb = 32776, gp_select = 32777,
              gp_start = 32778, gp_padu = 32781, gp_padd = 32782, gp_padl = 32783, gp_padr = 32784,
              gp_axislh = 32785, gp_axislv = 32786, gp_axisrh = 32787, gp_axisrv = 32788;

// One row of the Windows table: -2 leaves an element as it is.
constexpr int K = -2;
// The description and both counts are the key, the rest is the layout to write. The face entries
// are buttons 1 to 4 and the pad entries up, down, left, right, so {12, 14, 15, 13} puts down on
// 14 and right on 13.
struct PadRow {
    const char* description;
    int buttons, axes;
    int face[4], pad[4], shoulder[4];  // shoulder: l, lb, r, rb
    int start, select;
    int stick[4];                      // lh, lv, rh, rv
};
// Descriptions are compared exactly, so letter case and trailing spaces matter: "USB Gamepad " and
// "USB GamePad" are two different pads with different rows. No description occurs twice, so at
// most one row fits a pad.
constexpr PadRow kWindowsPads[] = {
    {"USB Gamepad ", 10, 5, {1, 2, 0, 3}, {K, K, K, K}, {K, K, K, K}, K, K, {K, 4, K, K}},
    {"Mayflash Wiimote PC Adapter", 16, 4, {K, K, K, K}, {12, 14, 15, 13}, {K, K, -1, K}, K, 5, {K, K, K, K}},
    {"GameCube Controller Adapter", 20, 6, {1, 2, 0, 3}, {12, 14, 15, 13}, {6, 4, 7, 5}, K, K, {K, K, K, K}},
    {"Dual Box WII", 20, 4, {1, 2, 0, 3}, {12, 14, 15, 13}, {6, 4, 7, 5}, K, K, {K, K, K, K}},
    {"USB GamePad", 20, 4, {1, 2, 0, 7}, {12, 14, 15, 13}, {-1, -1, 6, 8}, K, -1, {K, K, K, K}},
    {"Gemini Industries Inc. ", 16, 4, {2, 3, 0, 1}, {12, 14, 15, 13}, {K, K, K, K}, 11, 10, {K, K, K, K}},
    {"PS3 Controller", 13, 4, {11, 10, 9, 8}, {K, K, K, K}, {12, 14, 13, 15}, 7, 6, {K, K, K, K}},
    {"NGS Phantom", 17, 5, {0, 3, 1, 2}, {K, K, K, K}, {6, 4, 7, 5}, K, 16, {K, K, K, K}},
    {"Mayflash WiiU Pro Game Controller Adapter (DInput)", 17, 4, {1, 0, 3, 2}, {K, K, K, K}, {K, K, K, K}, K, 16,
     {K, K, K, K}},
    {"NEXT Classic USB Game Controller", 23, 2, {1, 17, 0, 18}, {K, K, K, K}, {19, K, 20, K}, K, 16, {K, K, K, K}},
    {"GamePad Pro USB", 17, 4, {K, K, K, K}, {K, K, K, K}, {K, K, K, K}, K, 16, {K, K, K, K}},
    {"PS1 USB", 17, 4, {K, K, K, K}, {K, K, K, K}, {K, K, K, K}, K, 16, {K, K, K, K}},
    {"Piranha xtreme", 17, 4, {K, K, K, K}, {K, K, K, K}, {6, 4, 7, 5}, K, 16, {K, K, K, K}},
    {"PS2 USB", 17, 5, {K, K, K, K}, {K, K, K, K}, {K, K, K, K}, K, 16, {K, K, K, K}},
    {"Sony DualShock 4", 20, 6, {K, K, K, K}, {K, K, K, K}, {K, K, K, K}, K, 19, {K, K, K, K}},
    {"Core (Plus) Wired Controller", 18, 4, {2, 1, 3, 0}, {14, 16, 17, 15}, {K, K, K, K}, K, K, {K, K, K, K}},
    {"Wireless Controller", 19, 6, {1, 2, 0, 3}, {15, 17, 18, 16}, {K, K, K, K}, K, K, {K, K, K, 5}},
    {"OUYA Controller", 17, 6, {K, K, K, K}, {K, K, K, K}, {-1, K, K, K}, 4, K, {K, K, K, K}},
};

// The kind and null tests come first so that strcmp only ever gets a real string; anything else
// counts as no match.
bool TextIs(const lwl::Value& v, const char* text) {
    return v.kind() == VALUE_STRING && v.text() != nullptr && std::strcmp(v.text(), text) == 0;
}
// Case counts here, so callers fold the description first and pass the part in that same case.
bool Contains(const lwl::Value& text, const char* part) { return string_count(part, text) >= 1; }

// Only K is skipped. A -1 in a row is an ordinary value and does overwrite the element.
void Put(lwl::Var& array, int i, int value) {
    if (value != K) lwl::Globals{}[array][i] = value;
}
// Lays a row over what slot i already holds, so the defaults must be in place first. Rows can be
// stacked, the later one winning where it is not K. The description and counts are not read here,
// which is why the Android rows leave them blank.
void ApplyRow(const PadRow& r, int i) {
    Put(gp_face1_2, i, r.face[0]);
    Put(gp_face2_2, i, r.face[1]);
    Put(gp_face3_2, i, r.face[2]);
    Put(gp_face4_2, i, r.face[3]);
    Put(gp_padu_2, i, r.pad[0]);
    Put(gp_padd_2, i, r.pad[1]);
    Put(gp_padl_2, i, r.pad[2]);
    Put(gp_padr_2, i, r.pad[3]);
    Put(gp_shoulderl_2, i, r.shoulder[0]);
    Put(gp_shoulderlb_2, i, r.shoulder[1]);
    Put(gp_shoulderr_2, i, r.shoulder[2]);
    Put(gp_shoulderrb_2, i, r.shoulder[3]);
    Put(gp_start_2, i, r.start);
    Put(gp_select_2, i, r.select);
    Put(gp_axislh_2, i, r.stick[0]);
    Put(gp_axislv_2, i, r.stick[1]);
    Put(gp_axisrh_2, i, r.stick[2]);
    Put(gp_axisrv_2, i, r.stick[3]);
}
}  // namespace

// Every slot first gets the engine's constants, connected or not, and then the changes for the
// platform. A rerun therefore starts from those constants again instead of building on an earlier
// pad's raw numbers.
LWL_SCRIPT(scr_remap_gamepads) {
    for (int i = 0; i < global[gamepad_devices]; ++i) {
        global[gp_face1_2][i] = gp_face1;
        global[gp_face2_2][i] = gp_face2;
        global[gp_face3_2][i] = gp_face3;
        global[gp_face4_2][i] = gp_face4;
        global[gp_padu_2][i] = gp_padu;
        global[gp_padd_2][i] = gp_padd;
        global[gp_padl_2][i] = gp_padl;
        global[gp_padr_2][i] = gp_padr;
        global[gp_shoulderl_2][i] = gp_shoulderl;
        global[gp_shoulderlb_2][i] = gp_shoulderlb;
        global[gp_shoulderr_2][i] = gp_shoulderr;
        global[gp_shoulderrb_2][i] = gp_shoulderrb;
        global[gp_start_2][i] = gp_start;
        global[gp_select_2][i] = gp_select;
        global[gp_axislh_2][i] = gp_axislh;
        global[gp_axislv_2][i] = gp_axislv;
        // Without gamepad support the slot keeps the constants and no pad is queried.
        if (!gamepad_is_supported_2()) continue;

        if (game_scripts::OsType() == kOsAndroid) {
            const lwl::Value description = gamepad_get_description(i);
            // A true answer changes select alone; the continue keeps both raw rows below from
            // being applied.
            if (extension_stubfunc_real(description)) {
                global[gp_select_2][i] = 27;
                continue;
            }
            // The general raw layout for Android. The directions and sticks are K and stay on the
            // engine's constants.
            ApplyRow({"", 0, 0, {2, 1, 3, 0}, {K, K, K, K}, {4, 6, 5, 7}, 9, 8, {K, K, K, K}}, i);
            // These four adapters differ in the face buttons only: face 1 goes from 2 to 1 and
            // face 3 from 3 to 0, while start stays 9 and select 8 from the row above. The spaces
            // inside the names are part of the match.
            if (TextIs(description, "SZMy-power LTD CO.  Dual Box WII") ||
                TextIs(description, "mayflash limited GameCube Controller Adapter") ||
                TextIs(description, "usb gamepad           ") || TextIs(description, "HuiJia  USB GamePad"))
                ApplyRow({"", 0, 0, {1, 2, 0, 3}, {K, K, K, K}, {K, K, K, K}, K, K, {K, K, K, K}}, i);
        } else if (game_scripts::OsType() == kOsLinux) {
            global[gp_select_2][i] = 16;
        } else if (i - 3 > 0 && game_scripts::OsType() == kOsWindows) {
            // Reached from slot 4 up, since i - 3 > 0 fails for 0 to 3. GameMaker gives those
            // first four to XInput pads, which fit the standard constants.
            const lwl::Value description = gamepad_get_description(i);
            const lwl::Value axes = gamepad_axis_count(i);
            const lwl::Value buttons = gamepad_button_count(i);
            for (const PadRow& row : kWindowsPads) {
                // A known name with other counts gets no row: "PS2 USB" needs 17 buttons and 5
                // axes, and with 4 axes it stays on the constants.
                if (buttons == row.buttons && axes == row.axes && TextIs(description, row.description)) {
                    ApplyRow(row, i);
                    break;
                }
            }
        } else if (game_scripts::OsType() == kOsMac) {
            // The select button answers as raw button 16 on this route.
            global[gp_axisrh_2][i] = gp_axisrh;
            global[gp_axisrv_2][i] = gp_axisrv;
            global[gp_select_2][i] = 16;
        }
    }
    return 0;
}

// ---- Families, by the description the pad reports ----

namespace {
// The description of a supported, connected pad, or undefined.
lwl::Value ConnectedDescription(const lwl::Value& pad) {
    // The order matters: -1, meaning no pad, is caught before the connection query. Undefined
    // tells callers there is nothing to test, and they answer 0.
    if (!gamepad_is_supported_2() || pad == -1 || !gamepad_is_connected_2(pad)) return lwl::Value();
    return gamepad_get_description_2(pad);
}
}  // namespace

LWL_SCRIPT(scr_using_am_controller) {
    const lwl::Value d = ConnectedDescription(args[0]);
    if (d.kind() == VALUE_UNDEFINED) return 0;
    return Contains(string_upper(d), "AMAZON FIRE") ? 1 : 0;
}

LWL_SCRIPT(scr_using_xb_controller) {
    const lwl::Value d = ConnectedDescription(args[0]);
    if (d.kind() == VALUE_UNDEFINED) return 0;
    const lwl::Value lower = string_lower(d);
    // The whole chain of || is the condition of the ?:, so one hit is enough for 1.
    return Contains(lower, "x-box") || Contains(lower, "xbox") || Contains(lower, "x360") ? 1 : 0;
}

LWL_SCRIPT(scr_using_ps_controller) {
    const lwl::Value pad = args[0];
    const lwl::Value raw = ConnectedDescription(pad);
    if (raw.kind() == VALUE_UNDEFINED) return 0;
    const lwl::Value d = string_upper(raw);
    // The spaces keep the short names from matching inside longer words. "PS3 " finds the name
    // before another word, " PS3" finds it at the end of the text.
    for (const char* word : {"PLAYSTATION", "PS1 ", "PS2 ", "PS3 ", "PS4 ", "PS5 ", " PS3", "DUALSHOCK"})
        if (Contains(d, word)) return 1;
    if (Contains(d, "SONY") && Contains(d, "WIRELESS CONTROLLER")) return 1;
    // The bare name is too general to prove the family, so the counts must fit too. They are the
    // same 19 buttons and 6 axes as in the "Wireless Controller" row of the Windows table.
    if (game_scripts::OsType() == kOsWindows && gamepad_button_count_2(pad) == 19 && gamepad_axis_count_2(pad) == 6 &&
        TextIs(d, "WIRELESS CONTROLLER"))
        return 1;
    // The counts must fit as a pair: 64 axes with 14 buttons or 62 with 16. A mix such as 64 with
    // 16 falls through to 0.
    if (game_scripts::OsType() == kOsMac && TextIs(d, "WIRELESS CONTROLLER")) {
        if (gamepad_axis_count_2(pad) == 64 && gamepad_button_count_2(pad) == 14) return 1;
        if (gamepad_axis_count_2(pad) == 62 && gamepad_button_count_2(pad) == 16) return 1;
    }
    return 0;
}

// Makes a pad current: its family's button pictures and press threshold.
LWL_SCRIPT(scr_set_current_gamepad) {
    if (global[gp] == args[0]) return 0;
    global[gp] = args[0];
    // Asked before the Xbox test, so a description that fits both families is treated as
    // PlayStation. For -1 both tests answer 0, which leads to picture set 17.
    if (scr_using_ps_controller(args[0])) {
        gamepad_set_button_threshold_2(args[0], 0.13);
        global[spr_gp_buttons_current] = 20;
    } else {
        // 17 is the set for every pad that neither test recognises; scr_using_am_controller is not
        // consulted.
        global[spr_gp_buttons_current] = scr_using_xb_controller(args[0]) ? 19 : 17;
        gamepad_set_button_threshold_2(args[0], 0.5);
    }
    return 0;
}
