// The save-file scripts: every read and write of a save slot or of the
// settings file goes through open_savefile ... close_savefile. A file is one
// line of base64 holding an INI text; numbers are stored as the text that
// `string` gives them.
//
// Safety: the write-back goes through the text-file built-ins, which write a
// temporary file beside the target, flush it and rename it over the old one,
// so an interrupted write leaves the old file whole. A file that exists but
// could not be read, or whose first line is not base64 text of an INI, is
// never overwritten: before the next write-back it is moved aside under a
// ".bad" name (and logged) so the player's progress can be recovered. Opens
// that fail are logged and skipped, never a runtime error.
//
// A string ends at its first zero byte, and the writer never writes one: a
// file whose lines hold fewer bytes than the file (a zero byte anywhere,
// what a power cut can leave), or whose base64 decodes to fewer bytes than
// it stands for (it decodes to a zero byte), is damaged like the others,
// not an empty file. The log says which file and why.
#include <string>

#include "save_files.h"
#include "world/game_api.h"

LWL_VAR(current_file);

LWL_FUNC(file_exists);
LWL_FUNC(file_text_open_read);
LWL_FUNC(file_text_open_write);
LWL_FUNC(file_text_eof);
LWL_FUNC(file_text_readln);
LWL_FUNC(file_text_write_string);
LWL_FUNC(file_text_close);
LWL_FUNC(file_rename);
LWL_FUNC(file_bin_open);
LWL_FUNC(file_bin_size);
LWL_FUNC(file_bin_read_byte);
LWL_FUNC(file_bin_close);
LWL_FUNC(base64_decode);
LWL_FUNC(base64_encode);
LWL_FUNC(ini_open_from_string);
LWL_FUNC(ini_close);
LWL_FUNC(ini_write_string);
LWL_FUNC(show_debug_message);
LWL_FUNC_AS(string_, "string");

namespace save_files_detail {

// The name of the file that the last open_savefile found but could not read
// or decode ("" when it was fine or missing), and why.
std::string g_unreadable;
std::string g_why;
// Whether the last open_savefile read one whole line of base64 INI text and
// nothing else, so that writing the open INI back loses nothing.
bool g_whole = false;

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// True when the text read from a file (lines joined by '#') starts with a
// whole base64 line: alphabet characters, then at most two '=', then the
// end of the line. An empty first line (an empty file) counts as fine.
bool FirstLineIsBase64(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBase64Char(text[i])) ++i;
    size_t pad = 0;
    while (i < text.size() && text[i] == '=') ++i, ++pad;
    if (pad > 2) return false;
    if (i < text.size() && text[i] != '#' && text[i] != '\r' && text[i] != '\n') return false;
    return i % 4 == 0;
}

// The decoded text of a non-empty line must be INI text, which the writer
// always begins with a section.
bool LooksLikeIni(const std::string& decoded) { return decoded.empty() || decoded[0] == '['; }

std::string Text(const lwl::Value& v) { return v.text() != nullptr ? v.text() : std::string(); }

bool OnlyLineBreaks(const std::string& s) { return s.find_first_not_of("\r\n") == std::string::npos; }

// The bytes that the text reader hands over for the whole file: its size,
// less a UTF-8 byte order mark at its start, which the reader passes over
// (-1 when it cannot be opened as bytes).
double TextBytesOf(const lwl::Value& name) {
    lwl::Value f = file_bin_open(name, 0);
    if (f < 0) return -1;
    double size = file_bin_size(f).real();
    if (size >= 3 && file_bin_read_byte(f).real() == 0xEF && file_bin_read_byte(f).real() == 0xBB &&
        file_bin_read_byte(f).real() == 0xBF)
        size -= 3;
    file_bin_close(f);
    return size;
}

// The bytes that the base64 at the start of the text stands for.
size_t Base64Bytes(const std::string& text) {
    size_t n = 0;
    while (n < text.size() && IsBase64Char(text[n])) ++n;
    return n * 3 / 4;
}

void SetAside(const std::string& name, const char* why) {
    show_debug_message(("Save file is not readable save data and will be kept aside: " + name + " (" + why + ")").c_str());
    g_unreadable = name;
    g_why = why;
}

}  // namespace save_files_detail

bool SaveFile_LastOpenWasWhole() { return save_files_detail::g_whole; }

// open_savefile(name): reads the file's first line, decodes it and makes it
// the current INI (an empty INI for a missing or unreadable file).
LWL_SCRIPT(open_savefile) {
    using namespace save_files_detail;
    global[current_file] = args[0];
    const std::string name = Text(args[0]);
    g_unreadable.clear();
    g_why.clear();
    g_whole = false;
    lwl::Value text = "";
    std::string joined;  // the lines, each followed by '#', built up once
    std::string rest;    // every line after the first, as read
    int lines = 0;
    if (file_exists(args[0])) {
        lwl::Value f = file_text_open_read(args[0]);
        if (f < 0) {
            show_debug_message(("Save file could not be opened for reading: " + name).c_str());
            g_unreadable = name;
            g_why = "it could not be opened";
        } else {
            double bytes = 0;  // what the lines' strings hold
            bool readWhole = true;
            while (!file_text_eof(f)) {
                const std::string line = Text(file_text_readln(f));
                bytes += static_cast<double>(line.size());
                if (lines > 0) rest += line;
                joined += line;
                joined += '#';
                ++lines;
                if (lines > 1000000) {
                    joined.clear();
                    readWhole = false;
                    break;
                }
            }
            file_text_close(f);
            text = joined.c_str();
            const std::string raw = Text(text);
            const bool line = !raw.empty() && raw[0] != '#';
            const double fileBytes = readWhole ? TextBytesOf(args[0]) : -1;
            const bool base64 = !line || FirstLineIsBase64(raw);
            const std::string decoded = base64 ? Text(base64_decode(text)) : std::string();
            if (fileBytes >= 0 && bytes != fileBytes) {
                SetAside(name, "it holds a zero byte");
            } else if (!base64) {
                SetAside(name, "its first line is not base64 text");
            } else if (decoded.size() < Base64Bytes(raw)) {
                SetAside(name, "its base64 decodes to a zero byte");
            } else if (!LooksLikeIni(decoded)) {
                SetAside(name, "it does not decode to INI text");
            } else if (OnlyLineBreaks(rest)) {
                // A tail cut off at a whole base64 group still decodes; the
                // writer ends every INI text with a line break.
                g_whole = decoded.empty() || decoded.back() == '\n';
            }
        }
    }
    ini_open_from_string(base64_decode(text));
    return 0;
}

// close_savefile(write): closes the current INI; when write is true, writes
// it to current_file as one base64 line and empties current_file.
LWL_SCRIPT(close_savefile) {
    using namespace save_files_detail;
    if (args[0] > 0.5) {
        lwl::Value text = ini_close();
        text = base64_encode(text);
        const std::string name = Text(global[current_file]);
        bool mayWrite = true;
        if (!name.empty() && name == g_unreadable && file_exists(global[current_file])) {
            // Keep the file that could not be read under a free ".bad" name.
            std::string aside = name + ".bad";
            for (int n = 1; file_exists(aside.c_str()) && n < 1000; ++n) aside = name + ".bad" + std::to_string(n);
            const std::string why = g_why.empty() ? std::string() : " (" + g_why + ")";
            if (file_rename(global[current_file], aside.c_str())) {
                show_debug_message(("Unreadable save file kept as " + aside + why).c_str());
            } else {
                show_debug_message(
                    ("Unreadable save file could not be kept aside; not overwriting: " + name + why).c_str());
                mayWrite = false;
            }
        }
        g_unreadable.clear();
        g_why.clear();
        if (mayWrite) {
            lwl::Value f = file_text_open_write(global[current_file]);
            if (f < 0) {
                show_debug_message(("Save file could not be opened for writing: " + name).c_str());
            } else {
                file_text_write_string(f, text);
                file_text_close(f);
            }
        }
        global[current_file] = "";
    } else {
        ini_close();
    }
    return 0;
}

// ini_write_real2(section, key, value): the number as its text.
LWL_SCRIPT(ini_write_real2) {
    ini_write_string(args[0], args[1], string_(args[2]));
    return 0;
}

// scr_save_file_exists(name): whether the file is there.
LWL_SCRIPT(scr_save_file_exists) { return file_exists(args[0]) ? 1 : 0; }
