// Room files: settings, legend, grid and placed instances made into a room.
#include "gamepack/source_room_text.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "gamepack/json_fields.h"

namespace gamepack {

namespace source_room_text_detail {

// Parses the text form of a room line by line and turns its character grid into instances.
// ReadRoomTextFolder sorts the files by the index in their names and calls ReadRoomText for each,
// passing one id counter by reference so that ids run on from room to room. ReadRoomText splits
// lines with Words and leaves numbers, names and word counts to Reader, whose line has to advance
// with each line read because Fail puts it in the message. Grid rows are only stored while reading
// and become instances after the last line.
struct Reader {
    std::string file;
    int line = 0;

    [[noreturn]] void Fail(const std::string& problem) const {
        throw SourceError(file + ":" + std::to_string(line) + ": " + problem);
    }
    // The end pointer must reach the terminator, so "12px" fails instead of giving 12. errno is
    // cleared first because strtol sets it on overflow but never resets it, and the explicit
    // bounds matter where long has 64 bits.
    int32_t Int(const std::string& text) const {
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
            Fail("expected a whole number, not \"" + text + "\"");
        return static_cast<int32_t>(v);
    }
    int32_t Object(const std::string& name, const std::vector<std::string>& objects) const {
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i] == name) return static_cast<int32_t>(i);
        Fail("no object kind named " + name);
    }
    // The first character decides: "614" is read as an index, and "614x" then fails in Int instead
    // of being tried as a name. Other text goes to the CodeNames lookup.
    int32_t Code(const std::string& text, const CodeNames& code) const {
        if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) return Int(text);
        return code.IndexOf(text);
    }
    void Count(const std::vector<std::string>& words, size_t least, size_t most, const char* form) const {
        if (words.size() < least || words.size() > most) Fail(std::string("expected: ") + form);
    }
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The unit is in pixels and its default does not follow the cell size: with cells of 8 an entry
// without a unit covers 2 by 2 cells, and with cells of 32 it is refused because 16 is smaller
// than a cell.
struct LegendEntry {
    int32_t object = -1;
    int32_t unit = 16;
};

}  // namespace source_room_text_detail

RoomSource ReadRoomText(const std::string& path, const std::string& displayName,
                        const std::vector<std::string>& objectNames, int32_t& nextId, const CodeNames& code) {
    using namespace source_room_text_detail;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(displayName + ": cannot read the file");
    Reader r{displayName};
    RoomSource room;
    room.clearDisplay = true;
    // The sections only move forward, from Settings through Legend and Grid to Places. The cell
    // size can therefore no longer change once the legend has begun, which keeps every accepted
    // unit a multiple of it.
    enum { Settings, Legend, Grid, Places } section = Settings;
    std::map<char, LegendEntry> legend;
    std::vector<std::string> grid;
    std::vector<RoomInstanceSource> placed;
    int32_t cell = 16;
    bool haveName = false;
    for (std::string text; std::getline(in, text);) {
        ++r.line;
        // The file is opened in binary mode, so CRLF endings leave a '\r' that would stop "end"
        // from matching and be looked up in the legend as a grid character.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Rows are taken raw, before blank lines and comments are dropped: a blank line counts as
        // a row and moves those below it down by one cell.
        if (section == Grid) {
            if (text == "end") section = Places;
            else grid.push_back(text);
            continue;
        }
        const std::vector<std::string> w = Words(text);
        if (w.empty()) continue;
        // Handled ahead of the comment test, so that "#" can be a legend character.
        if (section == Legend) {
            if (w[0] == "grid") {
                section = Grid;
                continue;
            }
            if (w[0].size() != 1 || w.size() < 2 || w.size() > 3) r.Fail("a legend line is CHARACTER OBJECT [UNIT]");
            LegendEntry e;
            e.object = r.Object(w[1], objectNames);
            if (w.size() == 3) e.unit = r.Int(w[2]);
            if (e.unit < cell || e.unit % cell != 0) r.Fail("a unit is a whole number of cells");
            if (!legend.emplace(w[0][0], e).second) r.Fail("the character is in the legend twice");
            continue;
        }
        if (w[0][0] == '#') continue;
        const std::string& key = w[0];
        if (section == Places && key != "place") r.Fail("after the grid only \"place\" lines follow");
        if (key == "room") {
            r.Count(w, 2, 2, "room NAME");
            room.name = w[1];
            haveName = true;
        } else if (key == "size") {
            r.Count(w, 3, 3, "size WIDTH HEIGHT");
            room.width = r.Int(w[1]);
            room.height = r.Int(w[2]);
        } else if (key == "speed") {
            r.Count(w, 2, 2, "speed STEPS");
            room.speed = r.Int(w[1]);
        } else if (key == "colour") {
            r.Count(w, 2, 2, "colour #RRGGBB");
            if (!ParseColourText(w[1], room.colour)) r.Fail("expected a colour written \"#RRGGBB\"");
        } else if (key == "persistent") {
            r.Count(w, 2, 2, "persistent yes|no");
            if (w[1] != "yes" && w[1] != "no") r.Fail("expected yes or no");
            room.persistent = w[1] == "yes";
        } else if (key == "creation") {
            r.Count(w, 2, 2, "creation CODE");
            room.creationCode = r.Code(w[1], code);
        } else if (key == "cell") {
            r.Count(w, 2, 2, "cell PIXELS");
            cell = r.Int(w[1]);
            if (cell < 1) r.Fail("a cell is at least one pixel");
        } else if (key == "view") {
            r.Count(w, 10, 15, "view N X Y W H PX PY PW PH [hidden] [follow OBJECT HBORDER VBORDER]");
            const int32_t n = r.Int(w[1]);
            if (n < 0 || n >= 8) r.Fail("a room has views 0 to 7");
            RoomViewSource& v = room.views[static_cast<size_t>(n)];
            v.visible = true;
            v.xview = r.Int(w[2]), v.yview = r.Int(w[3]), v.wview = r.Int(w[4]), v.hview = r.Int(w[5]);
            v.xport = r.Int(w[6]), v.yport = r.Int(w[7]), v.wport = r.Int(w[8]), v.hport = r.Int(w[9]);
            // The first ten words are fixed and the options may come in either order. "follow"
            // needs three words after it, so in a line of 14 words it must stand at index 10,
            // where 10 + 3 is still below 14.
            for (size_t i = 10; i < w.size(); ++i) {
                if (w[i] == "hidden") {
                    v.visible = false;
                } else if (w[i] == "follow" && i + 3 < w.size()) {
                    v.object = r.Object(w[i + 1], objectNames);
                    v.hborder = r.Int(w[i + 2]);
                    v.vborder = r.Int(w[i + 3]);
                    i += 3;
                } else {
                    r.Fail("after the port: hidden, or follow OBJECT HBORDER VBORDER");
                }
            }
            room.viewsEnabled = true;
        } else if (key == "background") {
            r.Count(w, 3, 5, "background SLOT INDEX [HSPEED VSPEED]");
            // The two speeds come together or not at all, which a range of 3 to 5 words cannot
            // express.
            if (w.size() == 4) r.Fail("expected: background SLOT INDEX [HSPEED VSPEED]");
            const int32_t n = r.Int(w[1]);
            if (n < 0 || n >= 8) r.Fail("a room has background slots 0 to 7");
            RoomBackgroundSource& b = room.backgrounds[static_cast<size_t>(n)];
            b.visible = true;
            b.index = r.Int(w[2]);
            b.vtiled = false;
            // A scrolling background tiles both ways, so it always covers the room.
            if (w.size() == 5) {
                b.hspeed = r.Int(w[3]);
                b.vspeed = r.Int(w[4]);
                b.vtiled = true;
            }
        } else if (key == "legend") {
            r.Count(w, 1, 1, "legend");
            section = Legend;
        } else if (key == "place") {
            r.Count(w, 4, 6, "place OBJECT X Y [code N]");
            RoomInstanceSource i;
            i.object = r.Object(w[1], objectNames);
            i.x = r.Int(w[2]);
            i.y = r.Int(w[3]);
            if (w.size() > 4) {
                if (w.size() != 6 || w[4] != "code") r.Fail("expected: place OBJECT X Y [code N]");
                i.creationCode = r.Code(w[5], code);
            }
            placed.push_back(i);
        } else {
            r.Fail("unknown setting \"" + key + "\"");
        }
    }
    if (section == Legend || section == Grid) r.Fail("the grid has no \"end\" line");
    if (!haveName) throw SourceError(displayName + ": no \"room NAME\" line");
    // Ids are handed out only after the whole file has been read, placed instances first: from a
    // counter at 100, two placed ones get 100 and 101 and the first grid unit gets 102.
    for (RoomInstanceSource& i : placed) {
        i.id = nextId++;
        room.instances.push_back(i);
    }
    // One instance per unit, at the unit's top-left cell, row by row.
    std::set<std::pair<size_t, size_t>> covered;
    for (size_t row = 0; row < grid.size(); ++row) {
        for (size_t col = 0; col < grid[row].size(); ++col) {
            const char c = grid[row][col];
            if (c == '.' || c == ' ' || covered.count({row, col})) continue;
            const auto e = legend.find(c);
            if (e == legend.end()) {
                throw SourceError(displayName + ": grid row " + std::to_string(row + 1) + ", column " +
                                  std::to_string(col + 1) + ": '" + std::string(1, c) + "' is not in the legend");
            }
            const size_t cells = static_cast<size_t>(e->second.unit / cell);
            // Marks the whole square, so that the later cells of a unit are skipped whatever
            // characters they hold. With unit 32 and cell 16, an L at row 0, column 4 covers
            // columns 4 and 5 of rows 0 and 1 and yields one instance at x 64, y 0. Marks beyond
            // the end of the grid are never looked up.
            for (size_t dr = 0; dr < cells; ++dr)
                for (size_t dc = 0; dc < cells; ++dc) covered.insert({row + dr, col + dc});
            RoomInstanceSource i;
            i.object = e->second.object;
            i.x = static_cast<int32_t>(col) * cell;
            i.y = static_cast<int32_t>(row) * cell;
            i.id = nextId++;
            room.instances.push_back(i);
        }
    }
    return room;
}

std::vector<std::optional<RoomSource>> ReadRoomTextFolder(const std::string& folder,
                                                           const std::vector<std::string>& objectNames,
                                                           int32_t firstInstanceId, const CodeNames& code) {
    namespace fs = std::filesystem;
    // Ordered by index, because a directory is listed in no fixed order and the ids depend on the
    // order in which rooms are read.
    std::map<int32_t, fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".room") continue;
        size_t digits = 0;
        while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
        if (digits == 0 || digits > 4 || name[digits] != '_')
            throw SourceError("rooms/" + name + ": a room file is named NN_name.room, NN its room index");
        const int32_t index = std::atoi(name.substr(0, digits).c_str());
        // "1_a.room" and "01_b.room" both mean room 1, so the pair is refused.
        if (!files.emplace(index, entry.path()).second)
            throw SourceError("rooms/" + name + ": two room files for room " + std::to_string(index));
    }
    std::vector<std::optional<RoomSource>> rooms;
    int32_t nextId = firstInstanceId;
    // Empty slots fill the gaps, so that a room's index matches its position: files 0 and 3 give
    // slots 1 and 2 without a room.
    for (const auto& [index, path] : files) {
        while (static_cast<int32_t>(rooms.size()) < index) rooms.emplace_back();
        rooms.emplace_back(ReadRoomText(path.string(), "rooms/" + path.filename().string(), objectNames, nextId, code));
    }
    return rooms;
}

}  // namespace gamepack
