// Feeds arbitrary bytes as a comma-separated text through the loader's steps
// (line count, line split, field count, grid fill): never a crash, and the
// grid and every cell string are released again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/memory_manager.h"
#include "base/text_lines.h"
#include "data/csv_load.h"
#include "data/ds_pools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    int32_t length = static_cast<int32_t>(size);
    // The split needs a terminator after the text, as a file read gives.
    char* text = static_cast<char*>(MemAlloc(size + 1));
    std::memcpy(text, data, size);
    text[size] = '\0';
    int32_t breaks = Text_CountLineBreaks(text, length);
    int32_t tableSize = breaks + 1;
    char** lines = static_cast<char**>(MemAlloc(sizeof(char*) * static_cast<uint64_t>(tableSize)));
    int32_t rows = Text_SplitLines(text, length, lines, tableSize);
    int32_t width = lines[0] ? CSV_CountFields(lines[0]) : 1;
    for (int32_t i = 0; i < rows; ++i) CSV_CountFields(lines[i]);
    int32_t id = DS_CreateGrid(width, rows);
    CSV_FillGrid(lines, rows, id);
    if (id >= 0) DS_DestroyGridSlot(id);
    MemFree(lines);
    MemFree(text);
    return 0;
}
