// Motion-planning grids: a regular grid of cells laid over part of the room,
// cells marked free (0) or blocked (-1), and a breadth-first route search
// from a start to a goal position whose result is written into a path.
// Grids live in one pool by id; an emptied slot is reused by the next grid.
#pragma once
#include <cstdint>

class CPath;
struct CInstance;

// Most cells one grid may have; larger grids are refused.
constexpr int64_t MPGRID_MAX_CELLS = int64_t{1} << 24;

class CGrid {
public:
    CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight);
    virtual ~CGrid();
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    // The cell value; -1 outside the grid.
    int32_t GetCell(int32_t h, int32_t v) const;
    // Sets a cell inside the grid; outside nothing happens.
    void SetCell(int32_t h, int32_t v, int32_t value);
    void SetAll(int32_t value);
    // Every cell the room rectangle covers (corners in any order) gets value.
    void SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
    // Blocks the cells under the instance's bounding box; precise: only those
    // whose rectangle the instance's shape meets.
    void AddInstance(CInstance* instance, bool precise);
    // Finds a route of free cells and writes it into the path (start point,
    // centres of the cells between, goal point). False, with the path
    // untouched, when either end is outside or blocked or no route exists.
    bool FindPath(CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal, bool diagonals);

    int32_t m_left, m_top, m_cellWidth, m_cellHeight, m_columns, m_rows;
    int32_t* m_pCells;  // column-major: cell (h, v) at h * rows + v
    int32_t m_cellCount;

private:
    // Cell range [hmin, hmax] x [vmin, vmax] of a room box; false when empty.
    bool CellRange(int64_t xlo, int64_t ylo, int64_t xhi, int64_t yhi, int32_t* hmin, int32_t* vmin, int32_t* hmax,
                   int32_t* vmax) const;
    bool Inside(int32_t x, int32_t y) const;
};

// Answers the id of a new all-free grid, or -1 (with a runtime error) for
// sizes that are negative, cells of no width or height, or more cells than
// MPGRID_MAX_CELLS; nothing is allocated then.
int32_t MPGrid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight);
void MPGrid_Destroy(int32_t id);
// The grid of an id; null for a bad or empty id.
CGrid* MPGrid_Get(int32_t id);
void MPGrid_ClearAll(int32_t id);
void MPGrid_ClearCell(int32_t id, int32_t h, int32_t v);
void MPGrid_AddCell(int32_t id, int32_t h, int32_t v);
int32_t MPGrid_GetCell(int32_t id, int32_t h, int32_t v);
void MPGrid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MPGrid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MPGrid_AddInstance(int32_t id, CInstance* instance, bool precise);
bool MPGrid_Path(int32_t id, CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                 bool diagonals);
// Draws every cell as a filled rectangle: red when blocked, green otherwise,
// with the given alpha (0..1) at the given depth. Answers the vertex count.
int32_t MPGrid_Draw(int32_t id, float alpha, float depth);
// Copies the cell values into a ds_grid of the same size (runtime errors for
// bad ids or sizes).
void MPGrid_ToDSGrid(int32_t id, int32_t dsGrid);
void MPGrid_FreeAll();
