// Buffered file handles over whole-file reads and atomic whole-file writes.
#include "data/file_handle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "base/memory_manager.h"

// Keeps each open file as a byte vector with a position, so reads, writes and seeks work in memory
// and the disk is involved only on opening and closing. Opening loads the old content when the
// mode asks for it and notes a save path when the mode can write. Closing queues the whole content
// for that path and frees the handle, so changes are not handed to the writer until
// LoadSave_FClose is called. Seeking keeps the position within the content, which the read and
// write methods rely on.
LoadSaveFile* LoadSave_FOpen(const char* name, const char* mode) {
    if (name == nullptr || mode == nullptr) return nullptr;
    const bool r = std::strchr(mode, 'r') != nullptr;
    const bool w = std::strchr(mode, 'w') != nullptr;
    const bool a = std::strchr(mode, 'a') != nullptr;
    const bool t = std::strchr(mode, 't') != nullptr;
    const bool p = std::strchr(mode, '+') != nullptr;
    const bool writable = w || a || p;
    if (!r && !a && !writable) return nullptr;

    std::string savePath;
    if (writable) {
        savePath = LoadSave_GetSavePath(name);
        // A writable file needs a place in the save area, even if its content is then read from
        // the game folder.
        if (savePath.empty()) return nullptr;
    }
    LoadSaveFile* handle = nullptr;
    if (r || a) {
        // The save area first: a file updated there must win over the copy
        // shipped with the game.
        int32_t size = 0;
        char* bytes = LoadSave_ReadSaveOrBundle(name, &size);
        if (bytes != nullptr) {
            handle = new LoadSaveFile();
            handle->data.assign(reinterpret_cast<uint8_t*>(bytes), reinterpret_cast<uint8_t*>(bytes) + size);
            MemFree(bytes);
            // Text mode starts reading after a UTF-8 byte order mark. The three bytes stay in the
            // data, so they count in the size and are written back.
            if (t && size >= 3 && std::memcmp(handle->data.data(), "\xEF\xBB\xBF", 3) == 0) handle->position = 3;
        }
        // A read-only open ends here and answers null when no file was found. Writable modes go on
        // and start with an empty file instead.
        if (!writable) {
            if (handle) handle->text = t;
            return handle;
        }
    }
    if (handle == nullptr) {
        handle = new LoadSaveFile();
    } else if (a) {
        // Appending starts at the end, replacing any position set after a byte order mark.
        handle->position = handle->data.size();
    }
    handle->path = savePath;
    handle->write = true;
    handle->text = t;
    return handle;
}

// The path stays empty, so closing such a handle writes nothing.
LoadSaveFile* LoadSave_FOpenBytes(const void* bytes, size_t length) {
    auto* handle = new LoadSaveFile();
    if (length > 0) {
        const auto* b = static_cast<const uint8_t*>(bytes);
        handle->data.assign(b, b + length);
    }
    return handle;
}

// Frees the handle in every case, so it must not be used again even when the answer is false. For
// a written file the answer tells whether the write was queued, not that it has reached the disk.
bool LoadSave_FClose(LoadSaveFile* handle) {
    if (handle == nullptr) return false;
    bool ok = true;
    if (handle->write && !handle->path.empty()) {
        File_CreateDirectoriesFor(handle->path.c_str());
        // Written by the background writer: the flush to the disk stays off the frame.
        ok = FileWriter_Queue(handle->path.c_str(), handle->data.data(), handle->data.size());
    }
    delete handle;
    return ok;
}

int64_t LoadSave_FTell(const LoadSaveFile* handle) { return handle ? static_cast<int64_t>(handle->position) : 0; }

int64_t LoadSave_FSize(const LoadSaveFile* handle) { return handle ? static_cast<int64_t>(handle->data.size()) : 0; }

// Origin 1 counts from the current position, 2 from the end, and any other value from the start.
// The target is clamped: at position 4 of 10, an offset of -6 from the current position gives -2
// and lands on 0.
int64_t LoadSave_FSeek(LoadSaveFile* handle, int64_t offset, int32_t origin) {
    if (handle == nullptr) return 0;
    int64_t size = static_cast<int64_t>(handle->data.size());
    int64_t base = origin == 1 ? static_cast<int64_t>(handle->position) : origin == 2 ? size : 0;
    int64_t target = base + offset;
    if (target < 0) target = 0;
    if (target > size) target = size;
    handle->position = static_cast<size_t>(target);
    return target;
}

// A null handle counts as being at the end, which also serves LoadSave_FEoln and LoadSave_FGetC as
// their null check.
bool LoadSave_FEof(const LoadSaveFile* handle) { return handle == nullptr || handle->position >= handle->data.size(); }

bool LoadSave_FEoln(const LoadSaveFile* handle) {
    if (LoadSave_FEof(handle)) return true;
    uint8_t c = handle->data[handle->position];
    return c == '\r' || c == '\n';
}

int32_t LoadSave_FGetC(LoadSaveFile* handle) {
    if (LoadSave_FEof(handle)) return -1;
    // The byte is sign-extended, so 0xE9 comes back as -23, not 233.
    return static_cast<int8_t>(handle->data[handle->position++]);
}

// Answers the bytes consumed, leading white space included. From "  12.5abc" it takes 2 + 4 = 6
// and leaves the position at "abc". Without a number the value is 0, but the white space is still
// skipped and counted.
int32_t LoadSave_FReadReal(LoadSaveFile* handle, double* value) {
    if (value) *value = 0;
    if (handle == nullptr) return 0;
    size_t start = handle->position;
    size_t pos = start;
    const std::vector<uint8_t>& d = handle->data;
    while (pos < d.size() && (d[pos] == ' ' || (d[pos] >= '\t' && d[pos] <= '\r'))) ++pos;
    // A number is never longer than this; a bounded copy keeps strtod in the content.
    size_t take = std::min<size_t>(d.size() - pos, 512);
    // The copy also supplies the closing zero that strtod needs and the byte vector lacks.
    std::string text(reinterpret_cast<const char*>(d.data()) + pos, take);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    size_t used = static_cast<size_t>(end - text.c_str());
    handle->position = pos + used;
    if (value) *value = used ? v : 0;
    return static_cast<int32_t>(handle->position - start);
}

// Answers bytes, not items: asking for 3 items of size 4 with 10 bytes left copies and answers 10.
size_t LoadSave_FRead(void* bytes, size_t size, size_t count, LoadSaveFile* handle) {
    if (handle == nullptr || bytes == nullptr || size == 0) return 0;
    size_t left = handle->data.size() - std::min(handle->position, handle->data.size());
    size_t n = std::min(left, size * count);
    if (n) std::memcpy(bytes, handle->data.data() + handle->position, n);
    handle->position += n;
    return n;
}

size_t LoadSave_FWrite(const void* bytes, size_t size, size_t count, LoadSaveFile* handle) {
    if (handle == nullptr || bytes == nullptr || size == 0 || count == 0) return 0;
    size_t n = size * count;
    // Grows the content only by what runs past the end; bytes under the position are overwritten.
    // Writing 5 bytes at position 8 of 10 gives size 13.
    if (handle->position + n > handle->data.size()) handle->data.resize(handle->position + n);
    std::memcpy(handle->data.data() + handle->position, bytes, n);
    handle->position += n;
    return n;
}

// Answers the bytes written after line ends are expanded, so "a\nb" counts as 4.
size_t LoadSave_FWriteText(LoadSaveFile* handle, const char* text) {
    if (handle == nullptr || text == nullptr || *text == '\0') return 0;
    std::string out;
    for (const char* c = text; *c; ++c) {
        // A line feed that already follows a carriage return is left alone. The test for the first
        // character comes first, so c[-1] never reads before the text.
        if (*c == '\n' && (c == text || c[-1] != '\r')) out += '\r';
        out += *c;
    }
    return LoadSave_FWrite(out.data(), 1, out.size(), handle);
}
