// The in-engine file chooser: filter parsing, folder listing, keyboard and
// mouse handling and drawing through the message box's draw hooks.
#include "platform/file_chooser.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/console.h"
#include "base/utf8.h"
#include "platform/dialogs.h"
#include "platform/input_state.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/view_input.h"

// Lets the user pick a file path, with one global state shared by listing, keys, drawing and
// result. Run resets that state, parses the filter, lists the starting folder and then blocks in
// the message box's wait loop, unless the auto-responder answers at once. FileChooser_Activate is
// the step that either opens a folder or stores the chosen path; callers close the window only
// when it returns true. An empty path means nothing was chosen. The extensions must be set before
// a folder is listed, since listing applies them.
FileChooserState g_FileChooser;

namespace file_chooser_detail {

namespace fs = std::filesystem;

constexpr float kRowHeight = 18.0f;
// In this byte order kSelected has full blue with green and red at C0, a light blue.
constexpr uint32_t kWhite = 0xFFFFFFu, kBlack = 0u, kSelected = 0xFFC0C0u;  // 0xBBGGRR

void Log(const char* text) { g_pDebugConsole->Output("%s\n", text); }

// Empty parts are kept: "a;;b" gives "a", "" and "b", and an empty string gives one empty part.
// The result therefore has at least one element, which Mac_ParseFileFilter relies on when it reads
// the first.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t end = s.find(sep, at);
        parts.push_back(s.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return parts;
}

void AddExtensions(std::string pattern, std::vector<std::string>* out) {
    // Removes each "*." wherever it stands: "*.png;*.jpg" becomes "png;jpg", and "*.*" becomes
    // "*", which FileChooser_Admits takes as everything.
    for (size_t p; (p = pattern.find("*.")) != std::string::npos;) pattern.erase(p, 2);
    for (const std::string& e : Split(pattern, ';')) {
        g_pDebugConsole->Output("filter extension=%s\n", e.c_str());
        out->push_back(e);
    }
}

std::string Parent(const std::string& folder) {
    const fs::path p(folder);
    // "/a/b" gives "/a" and "/a" gives "/"; a name without a parent is returned unchanged.
    return p.has_parent_path() ? p.parent_path().string() : folder;
}

std::string Join(const std::string& folder, const std::string& name) {
    // The root already ends in a slash, so adding another would give "//name".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Tries the given folder, then HOME, then the root. The error code overloads make a missing or
// unreadable path count as "not a directory" instead of throwing.
std::string StartFolder(const char* folder) {
    std::error_code ec;
    if (folder != nullptr && folder[0] != '\0' && fs::is_directory(folder, ec)) {
        const fs::path p = fs::absolute(folder, ec).lexically_normal();
        // Trailing slashes are cut, except for the root itself, because Parent would turn "/a/b/"
        // into "/a/b" and ".." would stay in the same folder.
        std::string s = p.string();
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return s;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && fs::is_directory(home, ec)) return home;
    return "/";
}

// A height of 100 holds 5 rows of 18. At least one row is reported even for a tiny list, so the
// scrolling in FileChooser_Render can keep the selection in view.
int32_t VisibleRows(float listHeight) { return std::max(1, static_cast<int32_t>(listHeight / kRowHeight)); }

void Fill(float x, float y, float w, float h, uint32_t colour, bool outline) {
    MessageBoxRect r{x, y, w, h};
    auto f = outline ? g_MessageBoxDrawHooks.outlineRect : g_MessageBoxDrawHooks.fillRect;
    if (f != nullptr) f(r, colour);
}

// Without a width hook every text measures 0, so Text draws it uncut.
int32_t Width(const std::string& s) {
    return g_MessageBoxDrawHooks.textWidth != nullptr ? g_MessageBoxDrawHooks.textWidth(s.c_str(), -1, -1) : 0;
}

// Text kept to a width: characters dropped from the front (the end of a path
// or name is what tells it apart).
void Text(std::string s, float x, float y, float width) {
    while (!s.empty() && static_cast<float>(Width(s)) > width) {
        // Drops a whole UTF-8 character: the first byte and the continuation bytes (10xxxxxx)
        // after it. A two-byte letter gives cut = 2, so the rest never starts inside a character.
        size_t cut = 1;
        while (cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0u) == 0x80u) ++cut;
        s.erase(0, cut);
    }
    if (g_MessageBoxDrawHooks.drawText != nullptr) g_MessageBoxDrawHooks.drawText(s.c_str(), -1, -1, x, y, kBlack);
}

// Bytes come off the end until one that is not a continuation byte has gone. For 61 C3 A9 it
// removes A9, then C3, and stops with 61 left.
void DeleteLast(std::string& s) {
    while (!s.empty()) {
        const unsigned char b = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((b & 0xC0u) != 0x80u) break;
    }
}

std::string Chosen(bool save) {
    const std::string chosen = g_FileChooser.chosen;
    g_pDebugConsole->Output(save ? "ZoGetSaveFileName return = %s\n" : "ZoGetOpenFileName return = %s\n",
                            chosen.c_str());
    return chosen;
}

// The auto-responder answers at once, with no window: a cancel chooses
// nothing; a confirm takes its text (else the given name) as typed and
// presses Enter once, so only a file that can be chosen is the answer.
std::string AutoChoice(const DialogAutoAnswer& answer, bool save) {
    FileChooserState& c = g_FileChooser;
    if (answer.confirm) {
        if (answer.useText) c.name = answer.text;
        // The check matters: with an empty name FileChooser_Activate would act on the selected row
        // of the list instead. A name that is a folder is only opened, so the answer stays empty.
        if (!c.name.empty()) FileChooser_Activate();
    }
    return Chosen(save);
}

std::string Run(bool save, const char* filter, const char* name, const char* folder, const char* title) {
    FileChooserState& c = g_FileChooser;
    // A fresh state, so a choice, name or scroll position from an earlier call cannot leak into
    // this one.
    c = FileChooserState{};
    c.save = save;
    c.extensions = Mac_ParseFileFilter(filter);
    c.name = name != nullptr ? name : "";
    FileChooser_List(StartFolder(folder));
    // Comes before the window checks, so automatic answers work without a running game or an event
    // pump.
    if (const DialogAutoAnswer* answer = Dialog_AutoResponder()) return AutoChoice(*answer, save);
    // No window can be run here, so the result is empty, as for a cancel.
    if (!g_Shell.gameRunning || g_ShellView.pumpEvents == nullptr) return std::string();
    c.active = true;
    MessageBoxRecord& m = g_MessageBox;
    m.message = title != nullptr ? title : "";
    const char* labels[3] = {"OK", "Cancel", ""};
    for (int32_t k = 0; k < 3; ++k) {
        m.button[k].text = labels[k];
        // Cleared so that a press noted for an earlier box does not count for this one.
        m.button[k].mouseWasDownOver = false;
    }
    Message_EnterMessageWindowMode(kMessageModeFile);
    Message_WaitLoop();
    // The message box record is shared, so its mode goes back to buttons for ordinary messages.
    m.messageMode = kMessageModeButtons;
    c.active = false;
    return Chosen(save);
}

}  // namespace file_chooser_detail

using namespace file_chooser_detail;

// With separators, the odd parts are patterns and the even ones labels:
// "Images|*.png;*.jpg|Text|*.txt" gives png, jpg and txt. The patterns of all pairs are merged,
// with no choice between them. Without a separator the whole text is one pattern.
std::vector<std::string> Mac_ParseFileFilter(const char* filter) {
    const std::string text = filter != nullptr ? filter : "";
    Log("-------------------------------");
    g_pDebugConsole->Output("filters - original %s\n", text.c_str());
    std::vector<std::string> out;
    const std::vector<std::string> parts = Split(text, '|');
    if (parts.size() == 1) {
        const std::string& p = parts[0];
        // These forms leave the list empty, which FileChooser_Admits reads as "no restriction".
        if (p != "*" && p != "*." && p != "*.*" && p != ".*" && !p.empty()) AddExtensions(p, &out);
    } else {
        for (size_t i = 1; i < parts.size(); i += 2) AddExtensions(parts[i], &out);
    }
    Log("-------------------------------");
    if (text.empty()) g_pDebugConsole->Output("WARNING: No file filters found '%s'\n", text.c_str());
    return out;
}

// Compares the end of the name without regard to case and requires a dot before it: "photo.PNG"
// with "png" has its dot at 9 - 3 - 1 = 5 and is admitted, "xpng" is not. Extensions with several
// parts, such as "tar.gz", work too.
bool FileChooser_Admits(const std::vector<std::string>& extensions, const std::string& fileName) {
    if (extensions.empty()) return true;
    for (const std::string& e : extensions) {
        if (e == "*" || e.empty()) return true;
        // The length test comes first, since the index would wrap below zero for a name no longer
        // than the extension.
        if (fileName.size() > e.size() && fileName[fileName.size() - e.size() - 1] == '.' &&
            strcasecmp(fileName.c_str() + fileName.size() - e.size(), e.c_str()) == 0)
            return true;
    }
    return false;
}

// Rebuilds the list as "..", then folders, then files. The typed name and the chosen path are left
// as they are.
void FileChooser_List(const std::string& folder) {
    FileChooserState& c = g_FileChooser;
    c.folder = folder;
    c.entries.clear();
    // Selection and scroll position are indices into the old list, so they start again at the top.
    c.selected = 0;
    c.top = 0;
    std::vector<FileChooserEntry> folders, files;
    std::error_code ec;
    // An error ends the loop without throwing: an unreadable folder lists only "..", and a failure
    // part way keeps what was read.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;  // hidden files stay hidden
        // A separate error code, because the loop stops on ec; an entry whose type cannot be read
        // must not end the listing. The filter applies to files only, so folders remain reachable.
        std::error_code kind;
        if (it->is_directory(kind)) folders.push_back({name, true});
        else if (FileChooser_Admits(c.extensions, name)) files.push_back({name, false});
    }
    // Compares bytes, so "Zoo" sorts before "art".
    const auto byName = [](const FileChooserEntry& a, const FileChooserEntry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    if (folder != "/") c.entries.push_back({"..", true});
    c.entries.insert(c.entries.end(), folders.begin(), folders.end());
    c.entries.insert(c.entries.end(), files.begin(), files.end());
}

void FileChooser_Move(int32_t delta) {
    FileChooserState& c = g_FileChooser;
    const int32_t n = static_cast<int32_t>(c.entries.size());
    // std::clamp needs its lower bound not above the upper one, and an empty list would give 0 and
    // -1.
    if (n == 0) return;
    // Stops at the ends without wrapping: with 25 entries, row 20 plus 10 gives 24.
    c.selected = std::clamp(c.selected + delta, 0, n - 1);
}

bool FileChooser_Activate() {
    FileChooserState& c = g_FileChooser;
    // A typed name wins: a folder is opened, a file (or a new one to save) chosen.
    if (!c.name.empty()) {
        // A name starting with a slash is taken as a full path; others are relative to the listed
        // folder.
        const std::string path = c.name[0] == '/' ? c.name : Join(c.folder, c.name);
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            FileChooser_List(fs::path(path).lexically_normal().string());
            c.name.clear();
            return false;
        }
        // Saving accepts a path that does not exist yet. Opening needs a regular file; otherwise
        // the chooser stays open with the name kept for correction.
        if (c.save || fs::is_regular_file(path, ec)) {
            c.chosen = fs::path(path).lexically_normal().string();
            return true;
        }
        return false;
    }
    // Covers the root when it has no visible entries, where the list is empty and row 0 does not
    // exist.
    if (c.selected < 0 || c.selected >= static_cast<int32_t>(c.entries.size())) return false;
    // A copy, not a reference: FileChooser_List clears the entries while the name is still needed.
    const FileChooserEntry e = c.entries[static_cast<size_t>(c.selected)];
    if (e.folder) {
        FileChooser_List(e.name == ".." ? Parent(c.folder) : Join(c.folder, e.name));
        return false;
    }
    c.chosen = Join(c.folder, e.name);
    return true;
}

void FileChooser_TypeCharacter(uint32_t ch) {
    FileChooserState& c = g_FileChooser;
    // Deletes one whole character. Other codes below 32 and the slash are ignored, and the limit
    // of 1024 counts bytes, not characters.
    if (ch == 127) DeleteLast(c.name);
    else if (ch >= 32 && ch != '/' && c.name.size() < 1024) UTF8_AppendChar(c.name, ch);
}

void FileChooser_TypeKey(int32_t key) {
    FileChooserState& c = g_FileChooser;
    switch (key) {
        case 38: FileChooser_Move(-1); break;
        case 40: FileChooser_Move(1); break;
        case 33: FileChooser_Move(-10); break;
        case 34: FileChooser_Move(10); break;
        case 8: DeleteLast(c.name); break;
        case 13:
            // Opening a folder returns false, so the chooser stays up and shows the new list.
            if (FileChooser_Activate()) Message_ExitMessageWindowMode();
            break;
        case 27:
            // An empty choice is what Run returns as "cancelled".
            c.chosen.clear();
            Message_ExitMessageWindowMode();
            break;
        default: break;
    }
}

// Also does the mouse handling, by comparing the button with its state at the previous call, so
// clicks are noticed only while it is being called regularly.
void FileChooser_Render(float x, float y, float width, float height) {
    FileChooserState& c = g_FileChooser;
    // The folder, the name field, the list down to the buttons.
    Text(c.folder, x + 10, y + 8, width - 20);
    const float fieldY = y + 30;
    Fill(x + 10, fieldY, width - 20, 22, kWhite, false);
    Fill(x + 10, fieldY, width - 20, 22, kBlack, true);
    Text(c.name + "|", x + 14, fieldY + 3, width - 28);
    // The list starts 60 below the top and leaves 50 for the buttons: a height of 300 gives 190,
    // and VisibleRows(186) gives 10 rows.
    const float listY = fieldY + 30, listH = height - (listY - y) - 50;
    Fill(x + 10, listY, width - 20, listH, kWhite, false);
    Fill(x + 10, listY, width - 20, listH, kBlack, true);
    const int32_t rows = VisibleRows(listH - 4);
    const int32_t n = static_cast<int32_t>(c.entries.size());
    // Scrolls just far enough to show the selection: with 10 rows, top 0 and row 12 selected, top
    // becomes 3. Done before the pointer test, so that rows are matched at the scroll position
    // being drawn.
    if (c.selected < c.top) c.top = c.selected;
    if (c.selected >= c.top + rows) c.top = c.selected - rows + 1;
    // The pointer: a press on a row selects it, a press on the selected row
    // opens or chooses it (on release).
    const IOState& io = g_IOState;
    const bool down = io.liveButtons != 0;
    const float px = static_cast<float>(io.liveMouseX), py = static_cast<float>(io.liveMouseY);
    int32_t under = -1;
    if (px >= x + 10 && px < x + width - 10 && py >= listY + 2 && py < listY + 2 + rows * kRowHeight) {
        // With top 3 and the pointer 40 below the first row, 40 / 18 gives 2, so row 5 is meant.
        // Empty space below the last entry leaves -1.
        const int32_t row = c.top + static_cast<int32_t>((py - listY - 2) / kRowHeight);
        if (row < n) under = row;
    }
    if (down && !c.mouseWasDown) {
        c.clickedRow = under;
        if (under >= 0 && under != c.selected) {
            c.selected = under;
            // No row and not -1 either, so the release of this press cannot match and open the row
            // at once.
            c.clickedRow = -2;  // this press only selected
        }
    } else if (!down && c.mouseWasDown) {
        // Press and release must be on the same selected row; sliding off before letting go does
        // nothing.
        if (under >= 0 && under == c.clickedRow && under == c.selected) {
            // A typed name would win over the clicked row in FileChooser_Activate, so it is
            // dropped first.
            c.name.clear();
            if (FileChooser_Activate()) Message_ExitMessageWindowMode();
        }
        c.clickedRow = -1;
    }
    c.mouseWasDown = down;
    for (int32_t i = 0; i < rows && c.top + i < n; ++i) {
        const FileChooserEntry& e = c.entries[static_cast<size_t>(c.top + i)];
        const float ry = listY + 2 + static_cast<float>(i) * kRowHeight;
        if (c.top + i == c.selected) Fill(x + 12, ry, width - 24, kRowHeight, kSelected, false);
        // Folders are marked with a slash for display only; the entry's name stays bare for Join.
        Text(e.folder && e.name != ".." ? e.name + "/" : e.name, x + 16, ry + 1, width - 36);
    }
}

// Blocks until the chooser closes, and accepts only an existing file when the name is typed.
std::string Mac_GetOpenFileName(const char* filter, const char* name, const char* folder, const char* title) {
    return Run(false, filter, name, folder, title);
}

// Differs from opening only in the save flag, which lets a typed new name be chosen.
std::string Mac_GetSaveFileName(const char* filter, const char* name, const char* folder, const char* title) {
    return Run(true, filter, name, folder, title);
}
