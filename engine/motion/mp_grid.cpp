// Motion-planning grids: the pool, cell editing, and the route search (a
// breadth-first flood fill that labels free cells ring by ring, then a walk
// back from the goal along decreasing labels).
#include "motion/mp_grid.h"

#include <cstdio>
#include <cstring>

#include "base/memory_manager.h"
#include "motion/motion_instance_hooks.h"
#include "motion/path.h"
#include "script/vm/runtime_error.h"

namespace mp_grid_detail {

// Holds grids in a pool addressed by id and searches them for routes. A grid is one int array
// stored column by column, with cell (h, v) at h * rows + v, where 0 is free and -1 blocked.
// Editing turns room coordinates into cell ranges and writes those two values; FindPath writes
// positive distance labels into the same cells, walks back along them and wipes them before it
// returns. The search queue is shared by all grids, so one search must finish before another
// starts.
struct GridPool {
    CGrid** grids = nullptr;
    int32_t count = 0;
};
GridPool g_Pool;

// The search queue: a ring of cell indices shared by every search, made on
// first use and doubled (keeping its order) when it would fill.
struct SearchQueue {
    int32_t* items = nullptr;
    int32_t capacity = 0;
    int32_t head = 0;  // next to take
    int32_t tail = 0;  // next free
};
SearchQueue g_Queue;

// Only the indices are reset; the buffer stays allocated for the next search.
void QueueClear() { g_Queue.head = g_Queue.tail = 0; }
bool QueueEmpty() { return g_Queue.head == g_Queue.tail; }

void QueuePush(int32_t cell) {
    SearchQueue& q = g_Queue;
    if (q.items == nullptr) {
        q.capacity = 4096;
        q.items = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * static_cast<size_t>(q.capacity)));
    } else if ((q.tail + 1) % q.capacity == q.head) {
        const int32_t old = q.capacity;
        auto* items = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * static_cast<size_t>(old) * 2));
        int32_t n = 0;
        // Unrolls the ring into the start of the new buffer. With capacity 4, head 3 and tail 2,
        // slots 3, 0, 1 move to 0, 1, 2, and tail becomes 3.
        for (int32_t i = q.head; i != q.tail; i = (i + 1) % old) items[n++] = q.items[i];
        MemFree(q.items);
        q.items = items;
        q.capacity = old * 2;
        q.head = 0;
        q.tail = n;
    }
    q.items[q.tail] = cell;
    q.tail = (q.tail + 1) % q.capacity;
}

// Does not check for an empty queue; the caller tests QueueEmpty first.
int32_t QueuePop() {
    SearchQueue& q = g_Queue;
    const int32_t cell = q.items[q.head];
    q.head = (q.head + 1) % q.capacity;
    return cell;
}

int64_t FloorTowardZero(int64_t a, int64_t b) { return a / b; }  // C++ division truncates toward zero

}  // namespace mp_grid_detail

CGrid::CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight)
    : m_left(left),
      m_top(top),
      m_cellWidth(cellWidth),
      m_cellHeight(cellHeight),
      m_columns(columns),
      m_rows(rows),
      m_pCells(nullptr),
      m_cellCount(columns * rows) {
    // Cleared memory means every cell starts free. A grid without cells keeps a null array, which
    // the range checks and the zero cell count keep from being read.
    if (m_cellCount > 0) m_pCells = static_cast<int32_t*>(MemAllocClear(sizeof(int32_t) * static_cast<size_t>(m_cellCount)));
}

CGrid::~CGrid() { MemFree(m_pCells); }

int32_t CGrid::GetCell(int32_t h, int32_t v) const {
    // Outside the grid reads the same as a blocked cell.
    if (h < 0 || h >= m_columns || v < 0 || v >= m_rows) return -1;
    return m_pCells[h * m_rows + v];
}

void CGrid::SetCell(int32_t h, int32_t v, int32_t value) {
    if (h < 0 || h >= m_columns || v < 0 || v >= m_rows) return;
    m_pCells[h * m_rows + v] = value;
}

void CGrid::SetAll(int32_t value) {
    for (int32_t i = 0; i < m_cellCount; ++i) m_pCells[i] = value;
}

// Converts a room rectangle to an inclusive range of cells, cut to the grid. The outputs are
// written only when it returns true. The 64-bit parameters keep the subtraction of the origin from
// overflowing, and the divisions need cell sizes of at least 1, which MPGrid_Create enforces.
bool CGrid::CellRange(int64_t xlo, int64_t ylo, int64_t xhi, int64_t yhi, int32_t* hmin, int32_t* vmin,
                      int32_t* hmax, int32_t* vmax) const {
    using mp_grid_detail::FloorTowardZero;
    // Truncation matters left of and above the origin: with left 0 and cell width 10, x = -5 gives
    // column 0 and x = -15 gives column -1.
    int64_t h0 = FloorTowardZero(xlo - m_left, m_cellWidth), h1 = FloorTowardZero(xhi - m_left, m_cellWidth);
    int64_t v0 = FloorTowardZero(ylo - m_top, m_cellHeight), v1 = FloorTowardZero(yhi - m_top, m_cellHeight);
    if (h0 < 0) h0 = 0;
    if (v0 < 0) v0 = 0;
    if (h1 >= m_columns) h1 = m_columns - 1;
    if (v1 >= m_rows) v1 = m_rows - 1;
    // Catches rectangles beyond the grid, as each end is clamped on one side only: with 5 columns,
    // a range of 7..9 becomes 7..4. A grid with no columns or rows ends here too, its upper bound
    // being -1.
    if (h0 > h1 || v0 > v1) return false;
    *hmin = static_cast<int32_t>(h0);
    *hmax = static_cast<int32_t>(h1);
    *vmin = static_cast<int32_t>(v0);
    *vmax = static_cast<int32_t>(v1);
    return true;
}

void CGrid::SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
    int32_t hmin, vmin, hmax, vmax;
    // The corners are sorted first, so they may be given in either order.
    if (!CellRange(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1, &hmin, &vmin, &hmax,
                   &vmax))
        return;
    for (int32_t h = hmin; h <= hmax; ++h)
        for (int32_t v = vmin; v <= vmax; ++v) m_pCells[h * m_rows + v] = value;
}

// Without precise, every cell touched by the bounding box is blocked; with it, the box only
// preselects cells for the collision test. Cells are never freed here, so instances can be added
// one after another.
void CGrid::AddInstance(CInstance* instance, bool precise) {
    int32_t box[4];
    g_MotionInstanceHooks.boundingBox(instance, box);
    int32_t hmin, vmin, hmax, vmax;
    if (!CellRange(box[0], box[1], box[2], box[3], &hmin, &vmin, &hmax, &vmax)) return;
    for (int32_t h = hmin; h <= hmax; ++h) {
        for (int32_t v = vmin; v <= vmax; ++v) {
            int32_t& cell = m_pCells[h * m_rows + v];
            if (!precise) {
                cell = -1;
                continue;
            }
            // A blocked cell cannot change any more, so the collision test is spared.
            if (cell == -1) continue;
            const float x1 = static_cast<float>(m_left + m_cellWidth * h);
            const float y1 = static_cast<float>(m_top + m_cellHeight * v);
            // The far edge is the last pixel inside the cell: with left 0 and width 16, column 1
            // covers 16..31, and neighbouring cells do not overlap.
            const float x2 = static_cast<float>(m_left - 1 + m_cellWidth * (h + 1));
            const float y2 = static_cast<float>(m_top - 1 + m_cellHeight * (v + 1));
            if (g_MotionInstanceHooks.meetsRectangle(instance, x1, y1, x2, y2)) cell = -1;
        }
    }
}

// The right and bottom edges are exclusive: left 0 with 10 columns of 16 accepts 0..159. A point
// that passes has a non-negative offset, so the divisions in FindPath give a valid cell.
bool CGrid::Inside(int32_t x, int32_t y) const {
    return m_left <= x && static_cast<int64_t>(x) < static_cast<int64_t>(m_left) + int64_t{m_columns} * m_cellWidth &&
           m_top <= y && static_cast<int64_t>(y) < static_cast<int64_t>(m_top) + int64_t{m_rows} * m_cellHeight;
}

// Floods outward from the start cell until the goal cell is taken from the queue, then rebuilds
// the route from the labels. The path is changed only when a route was found; with an end outside
// the grid or blocked, or no connection, it keeps its old points.
bool CGrid::FindPath(CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal, bool diagonals) {
    using namespace mp_grid_detail;
    if (path == nullptr) return false;
    QueueClear();
    if (!Inside(xstart, ystart)) return false;
    const int32_t sh = static_cast<int32_t>((int64_t{xstart} - m_left) / m_cellWidth);
    const int32_t sv = static_cast<int32_t>((int64_t{ystart} - m_top) / m_cellHeight);
    if (GetCell(sh, sv) == -1) return false;
    if (!Inside(xgoal, ygoal)) return false;
    const int32_t gh = static_cast<int32_t>((int64_t{xgoal} - m_left) / m_cellWidth);
    const int32_t gv = static_cast<int32_t>((int64_t{ygoal} - m_top) / m_cellHeight);
    if (GetCell(gh, gv) == -1) return false;

    const int32_t rows = m_rows, columns = m_columns;
    int32_t* cells = m_pCells;
    const int32_t start = sh * rows + sv, goal = gh * rows + gv;
    // The start gets 1 because 0 means free; a label is thus the number of moves from the start
    // plus one.
    cells[start] = 1;
    QueuePush(start);
    bool found = false;
    while (!QueueEmpty()) {
        const int32_t c = QueuePop();
        // The queue hands out cells in order of their labels, so the goal arrives with its
        // smallest one. Start and goal in the same cell end the search at once.
        if (c == goal) {
            found = true;
            break;
        }
        const int32_t h = c / rows, v = c % rows;
        const int32_t next = cells[c] + 1;
        // Every note is taken before anything of this round is labelled.
        const bool hasW = h > 0, hasE = h + 1 < columns, hasN = v > 0, hasS = v + 1 < rows;
        // Zero means neither blocked nor labelled yet. The has flags guard the array layout: with
        // 10 rows, cell 20 is the top of column 2, and index 19 would be the bottom of column 1.
        const bool w = hasW && cells[c - rows] == 0, e = hasE && cells[c + rows] == 0;
        const bool n = hasN && cells[c - 1] == 0, s = hasS && cells[c + 1] == 0;
        const bool sw = hasW && hasS && cells[c - rows + 1] == 0, nw = hasW && hasN && cells[c - rows - 1] == 0;
        const bool se = hasE && hasS && cells[c + rows + 1] == 0, ne = hasE && hasN && cells[c + rows - 1] == 0;
        auto label = [&](int32_t cell) {
            // Labelling at the moment of queueing keeps a cell from being queued twice.
            cells[cell] = next;
            QueuePush(cell);
        };
        if (w) label(c - rows);
        if (e) label(c + rows);
        if (n) label(c - 1);
        if (s) label(c + 1);
        if (diagonals) {
            // A diagonal also needs both cells beside it to have been free when the round began.
            // The saved flags are required, since the straight neighbours carry labels by now and
            // would no longer read as 0.
            if (sw && s && w) label(c - rows + 1);
            if (nw && n && w) label(c - rows - 1);
            if (se && s && e) label(c + rows + 1);
            if (ne && n && e) label(c + rows - 1);
        }
    }

    if (found) {
        path->Clear();
        path->SetKind(PATH_KIND_STRAIGHT);
        path->SetClosed(false);
        // The route is built from goal to start and turned round at the end. Both ends use the
        // exact coordinates passed in; the points between are cell centres.
        path->AddPoint(static_cast<float>(xgoal), static_cast<float>(ygoal), 100.0f);
        int32_t h = gh, v = gv;
        while (h != sh || v != sv) {
            // A labelled cell got its number from a neighbour holding one less, so a goal labelled
            // 4 leads through 3 and 2 to the start at 1.
            const int32_t want = cells[h * rows + v] - 1;
            // Straight moves come first: the first four entries serve searches without diagonals,
            // and with diagonals a straight move wins a tie.
            static const int32_t kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
            const int32_t tries = diagonals ? 8 : 4;
            int32_t k = 0;
            for (; k < tries; ++k) {
                const int32_t nh = h + kSteps[k][0], nv = v + kSteps[k][1];
                if (nh >= 0 && nh < columns && nv >= 0 && nv < rows && cells[nh * rows + nv] == want) break;
            }
            if (k == tries) break;  // cannot happen after a breadth-first fill; never loop
            h += kSteps[k][0];
            v += kSteps[k][1];
            // Skips the centre of the start cell, as the exact start point is added after the
            // loop.
            if (h == sh && v == sv) break;
            path->AddPoint(static_cast<float>(m_left + m_cellWidth * h + m_cellWidth / 2),
                           static_cast<float>(m_top + m_cellHeight * v + m_cellHeight / 2), 100.0f);
        }
        path->AddPoint(static_cast<float>(xstart), static_cast<float>(ystart), 100.0f);
        path->Reverse();
    }
    // Runs after a failed search too. A label left behind would read as not free in the next
    // search, while the -1 cells must survive.
    for (int32_t i = 0; i < m_cellCount; ++i)
        if (cells[i] > 0) cells[i] = 0;
    return found;
}

// ---- The pool ----

int32_t MPGrid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight) {
    using namespace mp_grid_detail;
    // Cell sizes are divisors later on, so zero is refused; zero columns or rows are allowed and
    // give an empty grid.
    if (columns < 0 || rows < 0 || cellWidth <= 0 || cellHeight <= 0) {
        char message[160];
        std::snprintf(message, sizeof message,
                      "mp_grid_create: %d x %d cells of %d x %d: sizes must not be negative and cells must be at least 1 x 1",
                      columns, rows, cellWidth, cellHeight);
        Error_ShowRuntime(message, false);
        return -1;
    }
    // Multiplied in 64 bits so the limit sees the true product: 70000 x 70000 is 4.9 billion, more
    // than an int32_t holds.
    const int64_t cells = int64_t{columns} * int64_t{rows};
    if (cells > MPGRID_MAX_CELLS) {
        char message[160];
        std::snprintf(message, sizeof message, "mp_grid_create: %d x %d cells are more than the %lld a grid may have",
                      columns, rows, static_cast<long long>(MPGRID_MAX_CELLS));
        Error_ShowRuntime(message, false);
        return -1;
    }
    GridPool& p = g_Pool;
    // Takes the lowest empty slot, so the id of a destroyed grid can be handed out again for a new
    // one.
    int32_t id = 0;
    while (id < p.count && p.grids[id] != nullptr) ++id;
    if (id == p.count) {
        p.grids = static_cast<CGrid**>(MemReAlloc(p.grids, sizeof(CGrid*) * static_cast<size_t>(p.count + 1)));
        p.grids[p.count++] = nullptr;
    }
    p.grids[id] = new CGrid(left, top, columns, rows, cellWidth, cellHeight);
    return id;
}

// Returns null both for ids out of range and for emptied slots; the functions below rely on that
// to ignore unknown ids. The pool keeps ownership.
CGrid* MPGrid_Get(int32_t id) {
    const auto& p = mp_grid_detail::g_Pool;
    if (id < 0 || id >= p.count) return nullptr;
    return p.grids[id];
}

void MPGrid_Destroy(int32_t id) {
    CGrid* grid = MPGrid_Get(id);
    if (grid == nullptr) return;
    delete grid;
    // Emptying the slot makes the id read as missing and free for reuse; the other ids keep their
    // places.
    mp_grid_detail::g_Pool.grids[id] = nullptr;
}

void MPGrid_ClearAll(int32_t id) {
    if (CGrid* g = MPGrid_Get(id)) g->SetAll(0);
}

void MPGrid_ClearCell(int32_t id, int32_t h, int32_t v) {
    if (CGrid* g = MPGrid_Get(id)) g->SetCell(h, v, 0);
}

void MPGrid_AddCell(int32_t id, int32_t h, int32_t v) {
    if (CGrid* g = MPGrid_Get(id)) g->SetCell(h, v, -1);
}

int32_t MPGrid_GetCell(int32_t id, int32_t h, int32_t v) {
    const CGrid* g = MPGrid_Get(id);
    // An unknown grid answers like a blocked cell.
    return g != nullptr ? g->GetCell(h, v) : -1;
}

void MPGrid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (CGrid* g = MPGrid_Get(id)) g->SetRectangle(x1, y1, x2, y2, 0);
}

void MPGrid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (CGrid* g = MPGrid_Get(id)) g->SetRectangle(x1, y1, x2, y2, -1);
}

void MPGrid_AddInstance(int32_t id, CInstance* instance, bool precise) {
    if (CGrid* g = MPGrid_Get(id)) g->AddInstance(instance, precise);
}

bool MPGrid_Path(int32_t id, CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                 bool diagonals) {
    CGrid* g = MPGrid_Get(id);
    // An unknown id reports no route and leaves the path alone.
    return g != nullptr && g->FindPath(path, xstart, ystart, xgoal, ygoal, diagonals);
}

void MPGrid_FreeAll() {
    auto& p = mp_grid_detail::g_Pool;
    // Slots of destroyed grids are null, which delete accepts.
    for (int32_t i = 0; i < p.count; ++i) delete p.grids[i];
    MemFree(p.grids);
    // Resets pointer and count together, so old ids are rejected and new ones start at 0 again.
    p = {};
}
