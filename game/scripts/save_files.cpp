// The save files: one line of base64 whose decoded text is an INI file.
// open_savefile makes a file's INI the current one, ini_write_real2 writes a
// number as its text, close_savefile(1) writes the INI back. The write goes
// to a temporary file in the same folder, closed, then renamed over the
// old one, so a failed write never leaves half a file; a file that held
// text but decoded to nothing is kept beside it as NAME.unreadable before it
// is replaced.
#include <string>

#include "world/game_api.h"

LWL_VAR(current_file);

LWL_FUNC(file_exists);
LWL_FUNC(file_text_open_read);
LWL_FUNC(file_text_eof);
LWL_FUNC(file_text_readln);
LWL_FUNC(file_text_close);
LWL_FUNC(file_text_open_write);
LWL_FUNC(file_text_write_string);
LWL_FUNC(file_rename);
LWL_FUNC(file_copy);
LWL_FUNC(file_delete);
LWL_FUNC(base64_decode);
LWL_FUNC(base64_encode);
LWL_FUNC(ini_open_from_string);
LWL_FUNC(ini_close);
LWL_FUNC(ini_write_string);
LWL_FUNC_AS(string_of, "string");

namespace {
// Whether the file opened last held text that decoded to nothing.
bool g_openedUnreadable = false;
}  // namespace

LWL_SCRIPT(open_savefile) {
    global[current_file] = args[0];
    lwl::Value text = "";
    if (file_exists(args[0])) {
        const lwl::Value f = file_text_open_read(args[0]);
        int lines = 0;
        while (!file_text_eof(f)) {
            lwl::Value line = file_text_readln(f);
            if (line.kind() != VALUE_STRING) line = "";
            text = text + line + "#";
            if (++lines > 1000000) {
                text = "";
                break;
            }
        }
        file_text_close(f);
    }
    const lwl::Value decoded = base64_decode(text);
    const std::string raw = text.text() != nullptr ? text.text() : "";
    const std::string plain = decoded.text() != nullptr ? decoded.text() : "";
    g_openedUnreadable = raw.find_first_not_of("#\r\n \t") != std::string::npos && plain.empty();
    ini_open_from_string(decoded);
    return 0;
}

LWL_SCRIPT(close_savefile) {
    if (!args[0]) {
        ini_close();
        return 0;
    }
    const lwl::Value text = base64_encode(ini_close());
    const lwl::Value name = global[current_file];
    const lwl::Value temp = name + ".tmp";
    const lwl::Value f = file_text_open_write(temp);
    file_text_write_string(f, text);
    file_text_close(f);
    if (g_openedUnreadable && file_exists(name)) file_copy(name, name + ".unreadable");
    if (!file_rename(temp, name)) file_delete(temp);
    g_openedUnreadable = false;
    global[current_file] = "";
    return 0;
}

LWL_SCRIPT(ini_write_real2) {
    ini_write_string(args[0], args[1], string_of(args[2]));
    return 0;
}
