// obj_profile: a save-slot button of the title. Alarm 0 reads a preview of
// its slot file (tools, species, acorns, store states), places or removes
// the slot's delete button and marks an unmarked file as a save of this
// game; the step follows the title controller; user event 0 chooses the
// slot (creating a marker-only file for an empty one) and leaves for the
// opening story or the hub; the GUI panel shows the label and completion.
#include <vector>

#include "game/indices.h"
#include "../scripts/save_files.h"
#include "fullscreen_choice.h"
#include "world/game_api.h"

LWL_VAR(profile_id);
LWL_VAR(enabled);
LWL_VAR(save_exists);
LWL_VAR(tools_id);
LWL_VAR(species_id);
LWL_VAR(acorns_id);
LWL_VAR(items_total);
LWL_VAR(str_save_file);
LWL_VAR(str_create_file);
LWL_VAR(mouse_on);
LWL_VAR(num);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(depth);
LWL_VAR(image_alpha);
LWL_VAR(image_index);
LWL_VAR(visible);
LWL_VAR(alarm);
LWL_VAR(is_spanish);
LWL_VAR(profile);
LWL_VAR(ship_mod);
LWL_VAR(costume_mod);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(scr_save_file_exists);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(ini_read_real);
LWL_FUNC(close_savefile);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(instance_destroy);
LWL_FUNC(instance_number);
LWL_FUNC(instance_find);
LWL_FUNC(room_goto);
LWL_FUNC(clamp);
LWL_FUNC_AS(round_, "round");
LWL_FUNC_AS(string_, "string");
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(draw_set_alpha);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_text);

namespace {

constexpr double c_white = 16777215;

lwl::Value SlotFile(const lwl::Value& slot) { return lwl::Value("Voidtrekker_Save_") + string_(slot); }

// A store state or total as the menus read it: clamped, then rounded.
lwl::Value ReadClamped(const char* section, const lwl::Value& key, double d, double hi) {
    return round_(clamp(ini_read_real(section, key, d), 0, hi));
}

// The ids of every instance of a kind, taken before any is changed.
std::vector<lwl::Value> All(int32_t kind) {
    std::vector<lwl::Value> ids;
    const int32_t n = instance_number(kind).int32();
    for (int32_t i = 0; i < n; ++i) ids.push_back(instance_find(kind, i));
    return ids;
}

}  // namespace

LWL_OBJECT_EVENT(obj_profile, Create, 0) {
    event_inherited();
    self[alarm][0] = 1;
    self[tools_id] = 0;
    self[species_id] = 0;
    self[depth] = -100;
    self[acorns_id] = 0;
    self[items_total] = 0;
    self[save_exists] = 0;
    self[enabled] = 1;
    if (global[is_spanish] > 0.5) {
        self[str_save_file] = "Archivo";
        self[str_create_file] = "Crear un#nuevo#archivo";
    } else {
        self[str_save_file] = "Save File";
        self[str_create_file] = "Create#New#Save File";
    }
}

// The preview read. The file is written back only to add a missing marker,
// and only when the whole file decoded: a file read in part would otherwise
// be replaced by the part read.
LWL_OBJECT_EVENT(obj_profile, Alarm, 0) {
    const lwl::Value name = SlotFile(self[profile_id]);
    self[save_exists] = scr_save_file_exists(name);
    if (self[save_exists] > 0.5) {
        open_savefile(name);
        const bool marked = ini_read_real("options", "hollowpine_voidtrekker_save", 0) > 0.5;
        self[tools_id] = ReadClamped("tools", "total", 0, 20);
        self[species_id] = ReadClamped("species", "total", 0, 39);
        self[acorns_id] = ReadClamped("acorns", "total", 0, 535);
        lwl::Value sum = 0;
        for (int n = 0; n < 8; ++n) {
            global[ship_mod][n] = ReadClamped("store", lwl::Value("ship") + string_(n), n == 0 ? 2 : 0, 2);
            sum = sum + global[ship_mod][n];
        }
        for (int n = 0; n < 8; ++n) {
            global[costume_mod][n] = ReadClamped("store", lwl::Value("suit") + string_(n), n == 0 ? 2 : 0, 2);
            sum = sum + global[costume_mod][n];
        }
        self[items_total] = sum - 2;
        if (!marked && SaveFile_LastOpenWasWhole()) {
            ini_write_real2("options", "hollowpine_voidtrekker_save", 1);
            close_savefile(1);
        } else {
            close_savefile(0);
        }
        const lwl::Value me = self[profile_id];
        const lwl::Value px = self[x];
        const lwl::Value py = self[y];
        for (const lwl::Value& id : All(game_idx::obj_profile_delete)) {
            lwl::Target del(id);
            if (del[num] == me) {
                del[x] = px + 32;
                del[y] = py + 144;
                del[visible] = 1;
            }
        }
    } else {
        const lwl::Value me = self[profile_id];
        for (const lwl::Value& id : All(game_idx::obj_profile_delete)) {
            if (lwl::Target(id)[num] == me) instance_destroy(id);
        }
        self[tools_id] = 0;
        self[species_id] = 0;
        self[acorns_id] = 0;
        self[items_total] = 0;
    }
    self[visible] = 1;
}

LWL_OBJECT_EVENT(obj_profile, Step, 0) {
    lwl::Target title(game_idx::obj_title);
    self[x] = title[x] + (self[profile_id] - 3) * 96 + (self[profile_id] - 3) * 16;
    self[y] = title[y] + 128;
    self[image_alpha] = title[image_alpha];
    if (self[mouse_on] == 1 && scr_input_act() > 0.5) event_user(0);
}

// Pre-draw: a left release inside the panel.
LWL_OBJECT_EVENT(obj_profile, Draw, 76) {
    if (scr_mouse_pressed(2) > 0.5) event_user(0);
}

// User event 0: choose the slot. A slot without tools or species starts
// with the opening story; an empty slot gets a file holding the marker, and
// the slot keeps a full-screen switch the player made before picking it.
LWL_OBJECT_EVENT(obj_profile, Other, 10) {
    if (self[enabled] != 1) return;
    global[profile] = self[profile_id];
    if (self[tools_id] == 0 && self[species_id] == 0)
        room_goto(game_idx::rm_story);
    else
        room_goto(game_idx::rm_space);
    const lwl::Value name = SlotFile(global[profile]);
    if (!(scr_save_file_exists(name) > 0.5)) {
        open_savefile(name);
        ini_write_real2("options", "hollowpine_voidtrekker_save", 1);
        close_savefile(1);
    }
    // A full-screen switch made on the title goes into the slot: the room
    // end loads it from there.
    fullscreen_choice::IntoChosenSlot();
}

LWL_OBJECT_EVENT(obj_profile, Draw, 64) {
    draw_sprite_ext(game_idx::spr_slot_panel, self[image_index], self[x], self[y], 1, 1, 0, c_white,
                    self[image_alpha]);
    draw_set_alpha(self[image_alpha]);
    draw_set_halign(1);
    if (self[save_exists] > 0.5) {
        draw_text(self[x] + 49, self[y] + 25, self[str_save_file]);
        draw_text(self[x] + 49, self[y] + 45, lwl::Value("(") + string_(self[profile_id]) + ")");
        const lwl::Value c = ((self[tools_id] / 20) + (self[species_id] / 38) + (self[acorns_id] / 535) +
                              ((self[items_total] - 2) / 14)) /
                             4 * 100;
        const lwl::Value shown = (c > 99 && c < 100) ? lwl::Value("99%") : string_(round_(c)) + "%";
        draw_text(self[x] + 49, self[y] + 80, shown);
    } else {
        draw_text(self[x] + 49, self[y] + 25, self[str_create_file]);
    }
    draw_set_halign(0);
    draw_set_alpha(1);
}
