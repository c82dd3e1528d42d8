// The PATH chunk: an entry count, one record offset per id (0: empty slot),
// and per record the name offset, kind, closed flag, precision and the
// control points. Offsets count from the first byte of the file.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/memory_manager.h"
#include "gamedata/game_file.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "motion/path_table_slots.h"

namespace path_chunk_detail {

constexpr uint32_t kRecordHeader = 20;
constexpr uint32_t kPointBytes = 12;

// The name at a file offset, copied; an offset of 0 names the empty text.
// False when the text does not end inside the file.
bool ReadName(uint32_t offset, const uint8_t* data, uint32_t size, const uint8_t* base, char*& out) {
    out = nullptr;
    const char* text = "";
    if (offset != 0) {
        // The loaded file bounds the text; a body handed over alone bounds it by itself.
        const uint8_t* end = base == g_GameData.base && base != nullptr ? base + g_GameData.size : data + size;
        if (base == nullptr || offset >= static_cast<uint64_t>(end - base)) return false;
        const void* zero = std::memchr(base + offset, 0, static_cast<size_t>(end - base) - offset);
        if (zero == nullptr) return false;
        text = reinterpret_cast<const char*>(base + offset);
    }
    const size_t n = std::strlen(text) + 1;
    out = static_cast<char*>(MemAlloc(n));
    std::memcpy(out, text, n);
    return true;
}

bool Fail(const char* why, uint32_t id) {
    GameData_Fail("the PATH chunk: path %u %s", id, why);
    Path_FreeAll();
    return false;
}

}  // namespace path_chunk_detail

bool Path_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    using namespace path_chunk_detail;
    Path_FreeAll();
    const ChunkView v{data, size};
    uint32_t n = 0;
    if (!v.ReadU32(0, n) || !v.Has(4, 4ull * n)) {
        GameData_Fail("the PATH chunk lists %u paths but holds only %u bytes", n, size);
        return false;
    }
    if (n == 0) return true;
    path_table_detail::Resize(static_cast<int32_t>(n));
    // Record offsets are file offsets; the record must lie inside this chunk.
    const uint64_t chunkStart = base != nullptr && data >= base ? static_cast<uint64_t>(data - base) : 0;
    std::vector<PathPoint> points;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = v.U32(4 + 4 * i);
        if (offset == 0) continue;
        if (base == nullptr || offset < chunkStart) return Fail("has a record outside the chunk", i);
        const uint64_t at = offset - chunkStart;
        if (!v.Has(at, kRecordHeader)) return Fail("has a record outside the chunk", i);
        const uint32_t record = static_cast<uint32_t>(at);
        const int32_t kind = v.I32(record + 4);
        const bool closed = v.U32(record + 8) != 0;
        const int32_t precision = v.I32(record + 12);
        const int32_t count = v.I32(record + 16);
        if (count < 0 || !v.Has(record + kRecordHeader, static_cast<uint64_t>(count) * kPointBytes))
            return Fail("lists more points than the chunk holds", i);
        points.resize(static_cast<size_t>(count));
        for (int32_t j = 0; j < count; ++j) {
            const uint32_t p = record + kRecordHeader + kPointBytes * static_cast<uint32_t>(j);
            points[j] = {v.F32(p), v.F32(p + 4), v.F32(p + 8)};
            if (!std::isfinite(points[j].x) || !std::isfinite(points[j].y))
                return Fail("has a point whose coordinates are not finite numbers", i);
        }
        char* name = nullptr;
        if (!ReadName(v.U32(record), data, size, base, name)) return Fail("has a name that does not end inside the file", i);
        auto* path = new CPath();
        path->LoadFromChunk(kind, closed, precision, points.data(), count);
        path_table_detail::Place(static_cast<int32_t>(i), path, name);
    }
    return true;
}

void Path_RegisterChunkReader() {
    GameData_RegisterChunkReader(ChunkTag("PATH"), Path_Load);
    GameData_AddResetHook(Path_FreeAll);
}
