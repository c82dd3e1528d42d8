// obj_restore_save: the statistics screen's import button. Pressing it asks
// the platform extension for a document; three steps later the answer is
// checked for the marker of this game's saves and the player is asked
// whether to overwrite the slot in play. On "yes" the very text that was
// checked for that question is written as the slot file (still base64) and
// the game returns to the title, whose slot loader reads it.
#include <string>

#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(dlgImport);
LWL_VAR(result);
LWL_VAR(import_text);
LWL_VAR(str_import);
LWL_VAR(str_not_valid);
LWL_VAR(str_cant_load_file);
LWL_VAR(str_to_import);
LWL_VAR(str_no_SAF);
LWL_VAR(mouse_on);
LWL_VAR(alarm);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(os_type);
LWL_VAR(async_load);
LWL_VAR(mouse_mode);
LWL_VAR(cursor_x);
LWL_VAR_AS(log_open, "logb");
LWL_VAR(is_spanish);
LWL_VAR(profile);
LWL_VAR(input_mode);

LWL_FUNC(saf_import);
LWL_FUNC(document_import);
LWL_FUNC(saf_import_result);
LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(instance_exists);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(is_string);
LWL_FUNC(base64_decode);
LWL_FUNC(ini_open_from_string);
LWL_FUNC(ini_read_real);
LWL_FUNC(ini_close);
LWL_FUNC(show_question_async);
LWL_FUNC(show_message_async);
LWL_FUNC(show_message_async_2);
LWL_FUNC(show_debug_message);
LWL_FUNC(ds_map_find_value);
LWL_FUNC(file_text_open_write);
LWL_FUNC(file_text_open_read);
LWL_FUNC(file_text_eof);
LWL_FUNC(file_text_readln);
LWL_FUNC(file_text_write_string);
LWL_FUNC(file_text_close);
LWL_FUNC(audio_stop_all_2);
LWL_FUNC(room_goto);
LWL_FUNC_AS(string_, "string");
LWL_FUNC(draw_self);
LWL_FUNC(draw_text);

namespace {

constexpr double kOsAndroid = 4;

bool LogBookOpen() {
    return instance_exists(game_idx::obj_log_book) > 0.5 && lwl::Target(game_idx::obj_log_book)[log_open] > 0.5;
}

// After a confirm by keyboard or pad the cursor steps off the button.
void MoveCursorOff(lwl::Globals global) {
    if (!(instance_exists(game_idx::obj_mouse) > 0.5)) return;
    lwl::Target cursor(game_idx::obj_mouse);
    // A mode whose whole part is above 0: at least 1 (an unset mode is none).
    if (cursor[mouse_mode].get() >= 1 || global[input_mode] == 1) {
        cursor[x] = cursor[x] + 170;
        cursor[cursor_x] = cursor[x];
    }
}

// Whether the file holds exactly the text as the text-file writer stores it
// (each line feed not after a carriage return written as both).
bool HoldsText(const lwl::Value& name, const lwl::Value& text) {
    std::string expected;
    const std::string raw = text.text() != nullptr ? text.text() : "";
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) expected += '\r';
        expected += raw[i];
    }
    const lwl::Value f = file_text_open_read(name);
    if (f < 0) return false;
    std::string found;
    while (!(file_text_eof(f) > 0.5)) {
        const lwl::Value line = file_text_readln(f);
        if (line.text() != nullptr) found += line.text();
        if (found.size() > expected.size()) break;
    }
    file_text_close(f);
    return found == expected;
}

lwl::Value SlotFile(lwl::Globals global) { return lwl::Value("Voidtrekker_Save_") + string_(global[profile]); }

}  // namespace

LWL_OBJECT_EVENT(obj_restore_save, Create, 0) {
    self[dlgImport] = -1;
    self[import_text] = "";
    event_inherited();
    if (global[is_spanish] > 0.5) {
        self[str_import] = "Importar#archivo";
        self[str_not_valid] =
            "¡El archivo no es un archivo guardado válido para este juego! No se realizaron cambios.";
        self[str_cant_load_file] = "No se pudo cargar el archivo.";
        self[str_to_import] = "La importación de este archivo guardado sobrescribirá el actual. ¿Quieres importarlo?";
    } else {
        self[str_import] = "Import#Save File";
        self[str_not_valid] = "The file is not a valid save file for this game! No changes made.";
        self[str_cant_load_file] = "The file could not be loaded.";
        self[str_to_import] = "Importing this save file will overwrite your current one. Do you want to import it?";
    }
}

LWL_OBJECT_EVENT(obj_restore_save, Step, 0) {
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) {
        event_user(0);
        MoveCursorOff(global);
    }
}

// Pre-draw: a left press inside the button.
LWL_OBJECT_EVENT(obj_restore_save, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

// User event 0: ask the extension for a document.
LWL_OBJECT_EVENT(obj_restore_save, Other, 10) {
    if (LogBookOpen()) return;
    if (self[os_type] == kOsAndroid)
        saf_import(SlotFile(global), global[is_spanish]);
    else
        document_import(global[is_spanish]);
    self[alarm][0] = 3;
}

// Alarm 0: the extension's answer. A save of this game leads to the
// question; the text checked is kept with the question it led to, so an
// answer always writes the text that was asked about. An answer that is no
// string is taken as an empty text.
LWL_OBJECT_EVENT(obj_restore_save, Alarm, 0) {
    self[result] = saf_import_result();
    if (!(is_string(self[result]) > 0.5)) self[result] = "";
    const lwl::Value r = self[result];
    if (r != "empty" && r != "canceled" && r != "error" && r != "noSAF") {
        ini_open_from_string(base64_decode(r));
        if (ini_read_real("options", "hollowpine_voidtrekker_save", 0) > 0.5) {
            self[dlgImport] = show_question_async(self[str_to_import]);
            self[import_text] = r;
        } else {
            show_message_async_2(self[str_not_valid]);
        }
        ini_close();
    } else if (r == "error") {
        show_message_async_2(self[str_cant_load_file]);
    } else if (r == "noSAF") {
        if (instance_exists(game_idx::obj_backup) > 0.5)
            show_message_async(lwl::Target(game_idx::obj_backup)[str_no_SAF]);
    }
}

// The answer to a question. Only the pending question counts; "yes" writes
// the text checked for it as the slot file (a file that cannot be opened is
// left alone) and returns to the title.
LWL_OBJECT_EVENT(obj_restore_save, Other, 63) {
    if (!(self[dlgImport] == ds_map_find_value(self[async_load], "id"))) return;
    if (ds_map_find_value(self[async_load], "status") > 0.5) {
        const lwl::Value name = SlotFile(global);
        const lwl::Value f = file_text_open_write(name);
        if (f < 0) {
            show_debug_message(lwl::Value("Save file could not be opened for the import: ") + name);
        } else {
            file_text_write_string(f, self[import_text]);
            file_text_close(f);
            // The write lands on close (temporary file, then rename); only a
            // slot that now holds the text counts as imported.
            if (HoldsText(name, self[import_text])) {
                audio_stop_all_2();
                room_goto(game_idx::rm_title);
            } else {
                show_debug_message(lwl::Value("Save file could not be written by the import: ") + name);
            }
        }
    }
    self[dlgImport] = -1;
    self[import_text] = "";
}

LWL_OBJECT_EVENT(obj_restore_save, Draw, 0) {
    draw_self();
    draw_text(self[x] + 10, self[y], self[str_import]);
}
