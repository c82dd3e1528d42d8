// obj_backup: the statistics screen's export button. Only where the device
// offers a document store (Android with the platform extension saying so)
// does it stay; elsewhere it removes itself and the import buttons made
// before it. Pressing it hands the slot file's text and a suggested name
// carrying the completion to the extension; three steps later a "noSAF"
// status shows the not-supported message.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(lock);
LWL_VAR(mouse_on);
LWL_VAR(str_export);
LWL_VAR(str_no_SAF);
LWL_VAR(str_export_file_name);
LWL_VAR(alarm);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(os_type);
LWL_VAR(mouse_mode);
LWL_VAR(cursor_x);
LWL_VAR_AS(log_open, "logb");
LWL_VAR(tools_id);
LWL_VAR(species_id);
LWL_VAR(acorns_id);
LWL_VAR(items_total);
LWL_VAR(is_spanish);
LWL_VAR(profile);
LWL_VAR(input_mode);

LWL_FUNC(saf_available);
LWL_FUNC(saf_export);
LWL_FUNC(saf_export_status);
LWL_FUNC(instance_destroy);
LWL_FUNC(instance_exists);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(event_user);
LWL_FUNC(file_text_open_read);
LWL_FUNC(file_text_eof);
LWL_FUNC(file_text_readln);
LWL_FUNC(file_text_close);
LWL_FUNC(show_message_async);
LWL_FUNC(show_debug_message);
LWL_FUNC(is_string);
LWL_FUNC_AS(floor_, "floor");
LWL_FUNC_AS(string_, "string");
LWL_FUNC(draw_self);
LWL_FUNC(draw_text);

namespace {

constexpr double kOsAndroid = 4;

bool LogBookOpen() {
    return instance_exists(game_idx::obj_log_book) > 0.5 && lwl::Target(game_idx::obj_log_book)[log_open] > 0.5;
}

// After a confirm by keyboard or pad the cursor steps off the button, so
// the press is not taken again (a cursor that merely rests on it stays).
void MoveCursorOff(lwl::Globals global) {
    if (!(instance_exists(game_idx::obj_mouse) > 0.5)) return;
    lwl::Target cursor(game_idx::obj_mouse);
    // A mode whose whole part is above 0: at least 1 (an unset mode is none).
    if (cursor[mouse_mode].get() >= 1 || global[input_mode] == 1) {
        cursor[x] = cursor[x] + 170;
        cursor[cursor_x] = cursor[x];
    }
}

}  // namespace

LWL_OBJECT_EVENT(obj_backup, Create, 0) {
    bool available = false;
    if (self[os_type] == kOsAndroid) available = saf_available() > 0.5;
    if (!available) {
        instance_destroy();
        instance_destroy(game_idx::obj_restore_save);
    }
    self[lock] = 0;
    if (global[is_spanish] > 0.5) {
        self[str_export] = "Exportar#archivo";
        self[str_no_SAF] =
            "La función de exportación / importación no es compatible con su dispositivo.## Su dispositivo no tiene "
            "Storage Access Framework.";
        self[str_export_file_name] = "Voidtrekker archivo guardado ";
    } else {
        self[str_export] = "Export#Save File";
        self[str_no_SAF] =
            "The export/import feature is not supported on your device.##Your device doesn't have the Storage "
            "Access Framework.";
        self[str_export_file_name] = "Voidtrekker Save File ";
    }
}

LWL_OBJECT_EVENT(obj_backup, Step, 0) {
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) {
        event_user(0);
        MoveCursorOff(global);
    }
}

// Pre-draw: a left press inside the button.
LWL_OBJECT_EVENT(obj_backup, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

// User event 0: the export. A slot file that cannot be opened exports nothing.
LWL_OBJECT_EVENT(obj_backup, Other, 10) {
    if (LogBookOpen()) return;
    const lwl::Value name = lwl::Value("Voidtrekker_Save_") + string_(global[profile]);
    const lwl::Value f = file_text_open_read(name);
    if (f < 0) {
        show_debug_message(lwl::Value("Save file could not be opened for export: ") + name);
        return;
    }
    lwl::Value text = "";
    int lines = 0;
    while (!(file_text_eof(f) > 0.5)) {
        const lwl::Value line = file_text_readln(f);
        if (is_string(line) > 0.5) text = text + line;
        ++lines;
        if (lines > 10000) break;
    }
    lwl::Target stats(game_idx::obj_stats_control);
    const lwl::Value m =
        (stats[tools_id] / 20 + stats[species_id] / 38 + stats[acorns_id] / 535 + (stats[items_total] - 2) / 14) / 4;
    const lwl::Value p = floor_(1000 * m) * 0.1;
    const lwl::Value suggested = self[str_export_file_name] + "(" + string_(p) + "%)";
    saf_export(text, suggested, global[is_spanish]);
    file_text_close(f);
    self[alarm][0] = 3;
}

LWL_OBJECT_EVENT(obj_backup, Alarm, 0) {
    const lwl::Value status = saf_export_status();
    if (is_string(status) > 0.5 && status == "noSAF") show_message_async(self[str_no_SAF]);
}

LWL_OBJECT_EVENT(obj_backup, Draw, 0) {
    draw_self();
    draw_text(self[x] + 10, self[y], self[str_export]);
}
