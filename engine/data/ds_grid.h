// The two-dimensional value array behind ds_grid_* and CSV loading. Cell
// (x, y) is element x + y * width (rows of width cells, row 0 first); new cells
// are real 0; the grid owns copies of its cells' values.
//
// Rectangles take both corners inclusive, in either order, clamped to the
// grid; disks visit their bounding square clamped to the grid and keep the
// cells with (x - cx)^2 + (y - cy)^2 <= r^2. Every visit runs x ascending
// (outer), y ascending (inner).
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"
#include "data/ds_storage.h"

// Cell operations of the region, disk and grid-region forms.
constexpr int32_t DS_GRID_OP_SET = 1;
constexpr int32_t DS_GRID_OP_ADD = 2;
constexpr int32_t DS_GRID_OP_MULTIPLY = 3;

// Grid bounds-check flag (1 at start; 0 in release mode). While it is 1, the
// minimum and maximum queries warn about grids that mix strings and numbers.
extern uint8_t g_DSGridBoundsCheck;

class CDS_Grid {
public:
    CDS_Grid(int32_t width, int32_t height);
    ~CDS_Grid();
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // The cell, or null outside the grid.
    RValue* Cell(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
        return &m_cells[x + static_cast<int64_t>(y) * m_width];
    }

    // Releases every cell; the storage becomes width x height real 0 cells (none
    // when either is 0). Negative sizes count as 0; a size whose storage cannot
    // be had (more than DS_MAX_ENTRIES cells, or no memory) leaves an empty
    // 0 x 0 grid.
    void SetSize(int32_t width, int32_t height);
    // New size keeping the content of the overlap in its (x, y) place. False,
    // the grid unchanged, when the new storage cannot be had.
    bool Resize(int32_t width, int32_t height);
    // The source's size and a copy of every cell.
    void Assign(const CDS_Grid* source);
    // Every cell becomes a copy of value.
    void Clear(const RValue* value);
    // Every cell released, storage freed, size 0 x 0.
    void Destroy();

    // op on one cell; outside the grid logs "Grid %d, index out of bounds
    // writing [%d,%d] - size is [%d,%d]" (gridId names the grid) and changes nothing.
    void CellOperation(int32_t gridId, int32_t op, int32_t x, int32_t y, const RValue* value);
    void RegionOperation(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value);
    void DiskOperation(int32_t op, const RValue* value, double cx, double cy, double r);
    // op on target cells with the cells of a region of source (possibly this
    // grid), the region's clamped top-left corner placed at (tx, ty).
    void GridRegionOperation(int32_t op, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t tx, int32_t ty);
    // set: a copy; add: strings concatenate (cut to 1023 bytes), one string
    // wins as a copy, numbers add; multiply: numbers multiply, strings untouched.
    static void ValueOperation(int32_t op, RValue* cell, const RValue* value);

    // Queries. Results are valid records; numeric results are reals.
    void GetSum(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetMax(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetMin(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetMean(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetDiskSum(RValue* result, double cx, double cy, double r) const;
    void GetDiskMax(RValue* result, double cx, double cy, double r) const;
    void GetDiskMin(RValue* result, double cx, double cy, double r) const;
    void GetDiskMean(RValue* result, double cx, double cy, double r) const;
    void ValueExists(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const;
    void ValueX(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const;
    void ValueY(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const;
    void ValueDiskExists(RValue* result, double cx, double cy, double r, const RValue* value) const;
    void ValueDiskX(RValue* result, double cx, double cy, double r, const RValue* value) const;
    void ValueDiskY(RValue* result, double cx, double cy, double r, const RValue* value) const;

    // width x height x 8 passes of four draws (x1, x2, y1, y2); distinct cells swap.
    void Shuffle();
    // Rows reordered by the cells of column (direction +1 ascending, -1
    // descending); a column outside the grid changes nothing. Not stable.
    void Sort(int32_t column, int32_t direction);

    char* WriteText() const;
    bool ReadText(const char* text, bool legacy);

    // The garbage collector's visit: every cell.
    void VisitObjects(TDSValueVisitor visit, void* context);

    void SwapContents(CDS_Grid& other);

    RValue* m_cells = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

// Clamped cell ranges shared by the grid's operations and queries.
struct DSGridRange {
    int32_t xa, xb, ya, yb;
    bool disk;
    double cx, cy, r;
    bool Empty() const { return xa > xb || ya > yb; }
    bool Contains(int32_t x, int32_t y) const {
        if (!disk) return true;
        double dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    }
};
// True when a grid of width x height cells may be made (more than
// DS_MAX_ENTRIES cells may not); otherwise reports the runtime error
// "NAME: a grid of W x H cells is larger than the largest grid (N cells)".
bool DS_GridSizeAllowed(const char* name, int32_t width, int32_t height);

DSGridRange DS_GridRect(const CDS_Grid* grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
DSGridRange DS_GridDisk(const CDS_Grid* grid, double cx, double cy, double r);
