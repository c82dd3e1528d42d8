// Text-file slots and the older single-file interface.
#include "data/text_file.h"


#include <cstdio>
#include <cstring>

#include "base/console.h"
#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "base/memory_manager.h"
#include "data/file_handle.h"
#include "script/vm/runtime_error.h"

namespace text_file_detail {

struct TextSlot {
    std::string name;
    LoadSaveFile* handle = nullptr;
    bool zeroReported = false;  // a read of this opening met a zero byte
};

TextSlot g_slots[TEXT_FILE_SLOTS];
int32_t g_states[TEXT_FILE_SLOTS];

int32_t FreeSlot() {
    for (int32_t i = 1; i < TEXT_FILE_SLOTS; ++i)
        if (g_states[i] == 0) return i;
    Error_ShowRuntime("Cannot open another file (maximum exceeded).", false);
    return -1;
}

// A string value ends at its first zero byte, so a read that meets one gives
// the script only the text before it: said on the console, once per opened
// file, rather than passed off as the whole read.
void NoteZeroByte(const std::string& read, bool& reported, const char* reader, const std::string& name) {
    if (reported || read.find('\0') == std::string::npos) return;
    reported = true;
    g_pDebugConsole->Output("%s: %s holds a zero byte; the text read ends before it\n", reader, name.c_str());
}

void FailedToOpen(const char* what) { g_pDebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", what); }

// Opens `name` (a script name or a resolved path) in a free slot that keeps
// `path` as its name.
int32_t OpenOn(const char* name, const std::string& path, const char* mode, int32_t state) {
    int32_t slot = FreeSlot();
    if (slot < 0) return -1;
    LoadSaveFile* h = path.empty() ? nullptr : LoadSave_FOpen(name, mode);
    if (h == nullptr) {
        FailedToOpen(path.c_str());
        return -1;
    }
    g_slots[slot].name = path;
    g_slots[slot].handle = h;
    g_slots[slot].zeroReported = false;
    g_states[slot] = state;
    return slot;
}

LoadSaveFile* Reading(int32_t slot) {
    if (slot < 1 || slot >= TEXT_FILE_SLOTS || g_states[slot] != 1) {
        Error_ShowRuntime("File is not opened for reading.", false);
        return nullptr;
    }
    return g_slots[slot].handle;
}

LoadSaveFile* Writing(int32_t slot) {
    if (slot < 1 || slot >= TEXT_FILE_SLOTS || g_states[slot] != 2) {
        Error_ShowRuntime("File not opened for writing.", false);
        return nullptr;
    }
    return g_slots[slot].handle;
}

}  // namespace text_file_detail

int32_t TextFile_OpenRead(const char* name) {
    if (name == nullptr) return -1;
    std::string path;
    if (LoadSave_SaveFileExists(name)) path = LoadSave_GetSavePath(name);
    else path = LoadSave_FindBundleFile(name);
    if (path.empty()) {
        text_file_detail::FailedToOpen(name);
        return -1;
    }
    return text_file_detail::OpenOn(path.c_str(), path, "rt", 1);
}

int32_t TextFile_OpenWrite(const char* name) {
    if (name == nullptr) return -1;
    return text_file_detail::OpenOn(name, LoadSave_GetSavePath(name), "w", 2);
}

int32_t TextFile_OpenAppend(const char* name) {
    if (name == nullptr) return -1;
    // The handle reads the save copy, else the game folder's copy, and is
    // written back under the save path of the name as given.
    return text_file_detail::OpenOn(name, LoadSave_GetSavePath(name), "a+", 2);
}

int32_t TextFile_OpenFromString(const char* text) {
    using namespace text_file_detail;
    if (text == nullptr) {
        g_pDebugConsole->Output("ERROR!!! :: wrong type for filename\n");
        return -1;
    }
    int32_t slot = FreeSlot();
    if (slot < 0) return -1;
    g_slots[slot].name = "FileFromString";
    g_slots[slot].handle = LoadSave_FOpenBytes(text, std::strlen(text));
    g_slots[slot].zeroReported = false;
    g_states[slot] = 1;
    return slot;
}

void TextFile_Close(int32_t slot) {
    using namespace text_file_detail;
    if (slot < 1 || slot >= TEXT_FILE_SLOTS) {
        Error_ShowRuntime("Trying to close text file that has not been opened.", false);
        return;
    }
    if (g_states[slot] == 0) return;
    if (!LoadSave_FClose(g_slots[slot].handle))
        g_pDebugConsole->Output("ERROR!!! :: Failed to write file: %s\n", g_slots[slot].name.c_str());
    g_slots[slot].handle = nullptr;
    g_slots[slot].name.clear();
    g_states[slot] = 0;
}

bool TextFile_ReadString(int32_t slot, std::string* out) {
    LoadSaveFile* h = text_file_detail::Reading(slot);
    if (h == nullptr) return false;
    out->clear();
    while (h->position < h->data.size()) {
        uint8_t c = h->data[h->position++];
        if (c == '\r' || c == '\n') {
            h->position -= 1;  // the line end stays unread
            break;
        }
        out->push_back(static_cast<char>(c));
    }
    text_file_detail::NoteZeroByte(*out, text_file_detail::g_slots[slot].zeroReported, "file_text_read_string",
                                   text_file_detail::g_slots[slot].name);
    return true;
}

bool TextFile_ReadLine(int32_t slot, std::string* out) {
    LoadSaveFile* h = text_file_detail::Reading(slot);
    if (h == nullptr) return false;
    out->clear();
    while (h->position < h->data.size()) {
        char c = static_cast<char>(h->data[h->position++]);
        out->push_back(c);
        if (c == '\n') break;
    }
    text_file_detail::NoteZeroByte(*out, text_file_detail::g_slots[slot].zeroReported, "file_text_readln",
                                   text_file_detail::g_slots[slot].name);
    return true;
}

bool TextFile_ReadReal(int32_t slot, double* out) {
    LoadSaveFile* h = text_file_detail::Reading(slot);
    if (h == nullptr) return false;
    LoadSave_FReadReal(h, out);
    return true;
}

bool TextFile_Eof(int32_t slot, bool* out) {
    LoadSaveFile* h = text_file_detail::Reading(slot);
    if (h == nullptr) return false;
    *out = LoadSave_FEof(h);
    return true;
}

bool TextFile_Eoln(int32_t slot, bool* out) {
    LoadSaveFile* h = text_file_detail::Reading(slot);
    if (h == nullptr) return false;
    *out = LoadSave_FEoln(h);
    return true;
}

bool TextFile_WriteString(int32_t slot, const char* text) {
    LoadSaveFile* h = text_file_detail::Writing(slot);
    if (h == nullptr) return false;
    LoadSave_FWriteText(h, text);
    return true;
}

bool TextFile_WriteReal(int32_t slot, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g ", value);
    return TextFile_WriteString(slot, text);
}

bool TextFile_WriteLine(int32_t slot) { return TextFile_WriteString(slot, "\n"); }

int32_t TextFile_State(int32_t slot) {
    return slot >= 1 && slot < TEXT_FILE_SLOTS ? text_file_detail::g_states[slot] : 0;
}

void TextFile_CloseAll() {
    for (int32_t i = 1; i < TEXT_FILE_SLOTS; ++i) TextFile_Close(i);
    SingleFile_Close();
}

// ---- The older single-file interface ----

namespace single_file_detail {

std::string g_name;      // the name as given
std::string g_target;    // save path a written file is renamed to
std::string g_temp;      // the temporary file being written
FILE* g_stream = nullptr;
int32_t g_state = 0;
bool g_zeroReported = false;

bool OpenWriting(const char* name, bool append) {
    std::string target = LoadSave_GetSavePath(name);
    if (target.empty()) return false;
    File_CreateDirectoriesFor(target.c_str());
    std::string temp;
    FILE* f = File_BeginAtomic(target.c_str(), &temp, "w+");
    if (f == nullptr) return false;
    if (append) {
        int32_t size = 0;
        char* old = LoadSave_ReadFile(name, &size);
        if (old == nullptr) old = LoadSave_ReadBundleFile(name, &size);
        bool ok = old == nullptr || size == 0 || std::fwrite(old, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
        MemFree(old);
        if (!ok) {
            std::fclose(f);
            std::remove(temp.c_str());
            return false;
        }
    }
    g_name = name;
    g_target = target;
    g_temp = temp;
    g_stream = f;
    g_state = 2;
    return true;
}

}  // namespace single_file_detail

int32_t SingleFile_State() { return single_file_detail::g_state; }

void SingleFile_Close() {
    using namespace single_file_detail;
    if (g_state == 0) return;
    if (g_state == 2) {
        if (!File_FinishAtomic(g_stream, g_temp, g_target.c_str())) {
            g_pDebugConsole->Output("ERROR!!! :: Failed to write file: %s\n", g_name.c_str());
        }
    } else {
        std::fclose(g_stream);
    }
    g_stream = nullptr;
    g_name.clear();
    g_target.clear();
    g_temp.clear();
    g_state = 0;
}

void SingleFile_OpenRead(const char* name) {
    using namespace single_file_detail;
    SingleFile_Close();
    if (name == nullptr) return;
    std::string path = LoadSave_SaveFileExists(name) ? LoadSave_GetSavePath(name) : LoadSave_FindBundleFile(name);
    if (path.empty()) return;
    // A streamed read sees the file only after its queued writes have landed.
    FileWriter_WaitFor(path.c_str());
    FILE* f = std::fopen(path.c_str(), "rt");
    if (f == nullptr) return;
    g_name = name;
    g_stream = f;
    g_state = 1;
    g_zeroReported = false;
}

void SingleFile_OpenWrite(const char* name) {
    if (name == nullptr) {
        Error_ShowRuntime("Error opening file for writing.", false);
        return;
    }
    SingleFile_Close();
    single_file_detail::OpenWriting(name, false);
}

void SingleFile_OpenAppend(const char* name) {
    if (name == nullptr) {
        Error_ShowRuntime("Error opening file for appending.", false);
        return;
    }
    SingleFile_Close();
    single_file_detail::OpenWriting(name, true);
}

bool SingleFile_Eof(bool* out) {
    if (single_file_detail::g_state != 1) {
        Error_ShowRuntime("File is not opened for reading.", false);
        return false;
    }
    // The stream's indicator is set only by a read that met the end: peek.
    int c = std::fgetc(single_file_detail::g_stream);
    if (c != EOF) std::ungetc(c, single_file_detail::g_stream);
    *out = c == EOF;
    return true;
}

namespace single_file_detail {

bool ReadingState() {
    if (g_state == 1) return true;
    Error_ShowRuntime("File not opened for reading.", false);
    return false;
}

bool WritingState() {
    if (g_state == 2) return true;
    Error_ShowRuntime("File not opened for writing.", false);
    return false;
}

}  // namespace single_file_detail

bool SingleFile_ReadString(std::string* out) {
    using namespace single_file_detail;
    if (!ReadingState()) return false;
    out->clear();
    while (out->size() < 1023) {
        int c = std::fgetc(g_stream);
        if (c == EOF || c == '\n' || c == '\r') break;
        out->push_back(static_cast<char>(c));
    }
    text_file_detail::NoteZeroByte(*out, g_zeroReported, "file_read_string", g_name);
    return true;
}

bool SingleFile_ReadLine(std::string* out) {
    using namespace single_file_detail;
    if (!ReadingState()) return false;
    out->clear();
    while (out->size() < 1023) {
        int c = std::fgetc(g_stream);
        if (c == EOF) break;
        out->push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    text_file_detail::NoteZeroByte(*out, g_zeroReported, "file_readln", g_name);
    return true;
}

bool SingleFile_ReadReal(double* out) {
    using namespace single_file_detail;
    if (!ReadingState()) return false;
    double v = 0;
    if (std::fscanf(g_stream, "%lf", &v) != 1) v = 0;
    *out = v;
    return true;
}

bool SingleFile_WriteString(const char* text) {
    using namespace single_file_detail;
    if (!WritingState()) return false;
    if (text != nullptr) std::fprintf(g_stream, "%s", text);
    return true;
}

bool SingleFile_WriteReal(double value) {
    using namespace single_file_detail;
    if (!WritingState()) return false;
    std::fprintf(g_stream, "%10.4f", value);
    return true;
}

bool SingleFile_WriteLine() {
    using namespace single_file_detail;
    if (!WritingState()) return false;
    std::fputc('\n', g_stream);
    return true;
}
