// Binary-file slots.
#include "data/bin_file.h"

#include <string>

#include "base/console.h"
#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "data/file_handle.h"
#include "script/vm/runtime_error.h"

namespace bin_file_detail {

// A slot counts as open only through its g_open flag. These fields mean something while that flag
// is set, and handle is null again once the content has been written back.
struct BinSlot {
    std::string name;  // the resolved path
    // Holds only 0, 1 or 2, because BinFile_Open folds other modes into 2. Reads refuse mode 1 and
    // writes ignore mode 0.
    int32_t mode = 0;
    LoadSaveFile* handle = nullptr;
};

BinSlot g_slots[BIN_FILE_SLOTS];
// Index 0 is skipped everywhere, so a valid slot number is never 0.
bool g_open[BIN_FILE_SLOTS];

// Range is tested before g_open is indexed, so any number a script passes can be handed in.
// Callers must stop on null, as the error has already been shown.
BinSlot* Open(int32_t slot, const char* message) {
    if (slot < 1 || slot >= BIN_FILE_SLOTS || !g_open[slot]) {
        Error_ShowRuntime(message, false);
        return nullptr;
    }
    return &g_slots[slot];
}

// The close does the writing, so its failure is the write error. The handle is dropped either way;
// name and g_open are left to the caller.
void WriteBack(BinSlot& s) {
    if (s.handle != nullptr && !LoadSave_FClose(s.handle))
        g_pDebugConsole->Output("Error writing binary file %s\n", s.name.c_str());
    s.handle = nullptr;
}

}  // namespace bin_file_detail

int32_t BinFile_Open(const char* name, int32_t mode) {
    using namespace bin_file_detail;
    int32_t slot = -1;
    // The lowest free number wins: with 1, 2 and 4 open, the next file gets 3.
    for (int32_t i = 1; i < BIN_FILE_SLOTS; ++i) {
        if (!g_open[i]) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        Error_ShowRuntime("Cannot open another file (maximum exceeded).", false);
        return -1;
    }
    if (name == nullptr) return -1;
    BinSlot& s = g_slots[slot];
    WriteBack(s);
    std::string path;
    // A copy in the save area wins in every mode; only read mode falls back to the game folder's
    // path.
    if (LoadSave_SaveFileExists(name)) path = LoadSave_GetSavePath(name);
    else if (mode == 0) path = LoadSave_FindBundleFile(name);
    // Writable slots always write to the save area; the game folder's copy,
    // when there is one, is read as the starting content.
    if (path.empty() && mode != 0) path = LoadSave_GetSavePath(name);
    LoadSaveFile* h = nullptr;
    if (!path.empty()) {
        if (mode == 0) {
            h = LoadSave_FOpen(path.c_str(), "rb");
        } else if (mode == 1) {
            h = LoadSave_FOpen(path.c_str(), "wb");
        } else {
            h = LoadSave_FOpen(path.c_str(), "rw");
            if (h == nullptr) h = LoadSave_FOpen(path.c_str(), "wb");
            // Only a file with no saved copy is seeded, so a save file that exists but is empty
            // stays empty.
            if (h != nullptr && h->data.empty() && !LoadSave_SaveFileExists(name)) {
                // Starting content from the game folder.
                int32_t size = 0;
                if (char* bytes = LoadSave_ReadBundleFile(name, &size)) {
                    LoadSave_FWrite(bytes, 1, static_cast<size_t>(size), h);
                    // Writing the starting content moved the position to its end; the script must
                    // start at 0.
                    h->position = 0;
                    MemFree(bytes);
                }
            }
        }
    }
    if (h == nullptr) {
        g_pDebugConsole->Output("Error opening binary file %s\n", name);
        return -1;
    }
    s.name = path;
    s.mode = mode == 0 ? 0 : mode == 1 ? 1 : 2;
    s.handle = h;
    // Set last, so each failed return above leaves the slot free.
    g_open[slot] = true;
    return slot;
}

void BinFile_Rewrite(int32_t slot) {
    using namespace bin_file_detail;
    BinSlot* s = Open(slot, "Trying to rewrite unopened file.");
    if (s == nullptr) return;
    // The old content must reach the file before the same path is opened again empty.
    WriteBack(*s);
    s->handle = LoadSave_FOpen(s->name.c_str(), "wb+");
    s->mode = 1;
    if (s->handle == nullptr) {
        // A path that cannot be written (the game folder's copy): the slot closes.
        g_pDebugConsole->Output("Error opening binary file %s\n", s->name.c_str());
        s->name.clear();
        g_open[slot] = false;
    }
}

void BinFile_Close(int32_t slot) {
    using namespace bin_file_detail;
    BinSlot* s = Open(slot, "Trying to close unopened file.");
    if (s == nullptr) return;
    // Comes before the name is cleared, because the error message prints it.
    WriteBack(*s);
    s->name.clear();
    g_open[slot] = false;
}

void BinFile_Seek(int32_t slot, int64_t position) {
    if (bin_file_detail::BinSlot* s = bin_file_detail::Open(slot, "File is not opened."))
        LoadSave_FSeek(s->handle, position, 0);
}

int64_t BinFile_Size(int32_t slot) {
    bin_file_detail::BinSlot* s = bin_file_detail::Open(slot, "File is not opened.");
    return s ? LoadSave_FSize(s->handle) : -1;
}

int64_t BinFile_Position(int32_t slot) {
    bin_file_detail::BinSlot* s = bin_file_detail::Open(slot, "File is not opened.");
    return s ? LoadSave_FTell(s->handle) : -1;
}

int32_t BinFile_ReadByte(int32_t slot) {
    bin_file_detail::BinSlot* s = bin_file_detail::Open(slot, "File is not opened.");
    if (s == nullptr) return 0;
    uint8_t byte = 0;
    // The 0 returned here looks like a stored zero byte, so callers tell the end by comparing
    // position with size.
    if (s->mode == 1 || s->handle == nullptr || LoadSave_FRead(&byte, 1, 1, s->handle) != 1) {
        Error_ShowRuntime("Error reading byte.", false);
        return 0;
    }
    return byte;
}

void BinFile_WriteByte(int32_t slot, int32_t value) {
    bin_file_detail::BinSlot* s = bin_file_detail::Open(slot, "File is not opened.");
    if (s == nullptr || s->mode == 0) return;
    // Only the low 8 bits are kept: 256 writes 0 and -1 writes 255.
    uint8_t byte = static_cast<uint8_t>(value & 0xFF);
    LoadSave_FWrite(&byte, 1, 1, s->handle);
}

bool BinFile_IsOpen(int32_t slot) { return slot >= 1 && slot < BIN_FILE_SLOTS && bin_file_detail::g_open[slot]; }

void BinFile_CloseAll() {
    // Testing the flag first keeps the "unopened file" error from showing for free slots.
    for (int32_t i = 1; i < BIN_FILE_SLOTS; ++i)
        if (bin_file_detail::g_open[i]) BinFile_Close(i);
}
