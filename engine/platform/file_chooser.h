// The file dialogs of get_open_filename and get_save_filename (and their
// _ext forms): an in-engine file chooser drawn in the game's view on the
// message box's layout and drawing, waiting like the message box. It lists
// one folder (".." first, then the folders, then the files the filter
// admits), with a name field above the list and OK and Cancel below it.
//
// Keyboard: Up and Down move the selection, Enter opens the selected folder
// or chooses the selected file (or the typed name), Backspace edits the name
// field, Escape cancels. Mouse: a click selects a row, a click on the
// selected row opens or chooses it; OK and Cancel as buttons.
//
// The listing and the filter are plain functions, tested without a view.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The extensions a filter text admits ("Images|*.png;*.jpg|All|*.*" gives
// png, jpg, *). Empty: any file. The steps are logged as the original did.
std::vector<std::string> Mac_ParseFileFilter(const char* filter);
// Whether a file name passes the extensions (any letter case; "*" or an
// empty list admits every file).
bool FileChooser_Admits(const std::vector<std::string>& extensions, const std::string& fileName);

struct FileChooserEntry {
    std::string name;
    bool folder = false;
};

struct FileChooserState {
    bool active = false;
    bool save = false;
    std::string folder;                 // absolute, without a trailing '/' (except "/")
    std::string name;                   // the name field
    std::vector<std::string> extensions;
    std::vector<FileChooserEntry> entries;
    int32_t selected = 0;
    int32_t top = 0;                    // first row shown
    int32_t clickedRow = -1;            // the row a mouse button went down on
    bool mouseWasDown = false;
    std::string chosen;                 // the answer, empty while none
};
extern FileChooserState g_FileChooser;

// Lists `folder` into the state (unreadable: only ".."); selection on the first row.
void FileChooser_List(const std::string& folder);
// Enter on the current state: opens a folder row, or chooses the typed name
// (in the current folder) or the selected file. Answers true when chosen.
bool FileChooser_Activate();
// Moves the selection by `delta` rows, kept inside the list.
void FileChooser_Move(int32_t delta);

// Runs the chooser; answers the chosen path, or "" when cancelled (or with
// no view to show it in). Folder: where it starts (else the home folder).
// While the dialog auto-responder is on it shows nothing and answers at once:
// "" for a cancel; for a confirm, the responder's text (else the given name)
// taken as typed and entered, "" when that chooses no file.
std::string Mac_GetOpenFileName(const char* filter, const char* name, const char* folder, const char* title);
std::string Mac_GetSaveFileName(const char* filter, const char* name, const char* folder, const char* title);

// The message box's parts of the chooser: drawing and the click test of one
// frame (r: the box), typed characters and keys.
void FileChooser_Render(float x, float y, float width, float height);
void FileChooser_TypeCharacter(uint32_t c);
void FileChooser_TypeKey(int32_t key);
