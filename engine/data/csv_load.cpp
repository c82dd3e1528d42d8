// The CSV loader: file text -> lines -> fields -> grid cells.
#include "data/csv_load.h"

#include <cstring>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "base/text_lines.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"

namespace csv_load_detail {

// Walks the fields of one line, calling store(x, text) for each. The field
// text is built in `work`, which must have room for the whole line.
template <typename Store>
int32_t ParseLine(const char* line, char* work, Store store) {
    bool inQuotes = false, atFieldStart = true, pendingQuote = false;
    int32_t x = 0;
    char* out = work;
    for (int32_t i = 0; line[i] != '\0'; ++i) {
        char c = line[i];
        if (c == '"') {
            char next = line[i + 1];
            if (inQuotes && (next == ',' || next == '\0')) {
                inQuotes = false;
            } else if (atFieldStart || i == 0) {
                inQuotes = true;
            } else if (pendingQuote) {
                // The second quote of a pair: one quote in the field. The
                // flag survives field ends, so stray quotes pair across fields.
                *out++ = '"';
                pendingQuote = false;
            } else {
                pendingQuote = true;
            }
        } else if (c == ',' && !inQuotes) {
            *out = '\0';
            store(x, work);
            ++x;
            out = work;
            atFieldStart = true;
        } else {
            *out++ = c;
            atFieldStart = false;
        }
    }
    *out = '\0';
    store(x, work);
    return x + 1;
}

}  // namespace csv_load_detail

void Grid_SetCellString(CDS_Grid* grid, int32_t x, int32_t y, const char* text) {
    if (grid == nullptr || grid->Cell(x, y) == nullptr) return;
    RValue v = RValue_MakeUndefined();
    RValue_InitString(&v, text);
    Grid_SetCell(grid->m_cells, grid->Width(), x, y, &v);
    RValue_Release(&v);
}

int32_t CSV_CountFields(const char* line) {
    if (line == nullptr) return 1;
    char* work = static_cast<char*>(MemAlloc(std::strlen(line) + 1));
    int32_t n = csv_load_detail::ParseLine(line, work, [](int32_t, const char*) {});
    MemFree(work);
    return n;
}

bool CSV_FillGrid(char** lines, int32_t count, int32_t gridId) {
    int32_t poolLength = 0;
    CDS_Grid** pool = DS_GetGridPool(&poolLength);
    if (gridId < 0 || gridId >= poolLength) return false;
    if (count < 1 || lines == nullptr) return true;
    CDS_Grid* grid = pool[gridId];
    for (int32_t y = 0; y < count; ++y) {
        const char* line = lines[y];
        if (line == nullptr) continue;  // an empty line: the row keeps its initial values
        char* work = static_cast<char*>(MemAlloc(std::strlen(line) + 1));
        csv_load_detail::ParseLine(line, work, [grid, y](int32_t x, const char* text) {
            Grid_SetCellString(grid, x, y, text);
        });
        MemFree(work);
    }
    return true;
}

int32_t CSV_Load(const char* name) {
    int32_t length = 0;
    char* text = LoadSave_ReadSaveOrBundle(name, &length);
    if (text == nullptr) return -1;
    int32_t breaks = length > 0 ? Text_CountLineBreaks(text, length) : 0;
    if (breaks == 0) {
        MemFree(text);
        return -1;
    }
    // One entry more than the line breaks: room for a final line without one.
    int32_t tableSize = breaks + 1;
    char** lines = static_cast<char**>(MemAlloc(sizeof(char*) * static_cast<uint64_t>(tableSize)));
    int32_t rows = Text_SplitLines(text, length, lines, tableSize);
    int32_t width = lines[0] ? CSV_CountFields(lines[0]) : 1;
    int32_t id = DS_CreateGrid(width, rows);
    if (!CSV_FillGrid(lines, rows, id)) {
        DS_DestroyGridSlot(id);
        id = -1;
    }
    MemFree(lines);
    MemFree(text);
    return id;
}
