// Grid queries over rectangles and disks, shuffle and sort by a column.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/console.h"
#include "base/memory_manager.h"
#include "base/random.h"
#include "data/ds_grid.h"
#include "script/value/value_compare.h"
#include "script/vm/arguments.h"

namespace ds_grid_query_detail {

// Answers questions about grid cells and reorders them. Each query first turns its corners or
// circle into a clamped DSGridRange, then walks it: Extreme finds the least or greatest cell,
// SumReals feeds the means and the disk sum, and Search finds a value whose place Answer turns
// into a real. These helpers use what Cell answers without a null test, so they depend on the
// clamping. Extremes and searches compare under the shared g_DSEpsilon. Shuffle swaps cells in
// place, while Sort orders small row records by one column and then moves the rows into new
// storage.
enum class MixWarning { kGetMax, kGetMin, kDiskMin };

const char* WarningText(MixWarning w) {
    switch (w) {
        case MixWarning::kGetMax:
            return "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n";
        case MixWarning::kGetMin:
            return "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n";
        default:
            return "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n";
    }
}

// The greatest (wantMax) or least cell of the range; ties keep the earlier cell.
void Extreme(const CDS_Grid* grid, const DSGridRange& range, bool wantMax, MixWarning warning, RValue* result) {
    // With no cell to look at, result keeps whatever the caller put in it, so callers must set
    // their default beforehand.
    if (range.Empty()) return;
    double epsilon = g_DSEpsilon;
    bool checking = g_DSGridBoundsCheck != 0;
    const RValue* best = nullptr;
    bool mixed = false;
    for (int32_t x = range.xa; x <= range.xb; ++x) {
        for (int32_t y = range.ya; y <= range.yb; ++y) {
            if (!range.Contains(x, y)) continue;
            const RValue* c = grid->Cell(x, y);
            if (!best) {
                best = c;
                continue;
            }
            // Testing against the best cell so far is enough to notice any mix: best only changes
            // to a cell that has just been tested, so the first cell of the other sort always
            // differs from it. For 3, 5, "a" the flag is set at "a".
            if (checking && ((c->kind == VALUE_STRING) != (best->kind == VALUE_STRING))) mixed = true;
            int32_t cmp = RValue_Compare(best, c, epsilon);
            // Only a strict win replaces best, and cells within epsilon compare as 0. For a
            // maximum over 3, 7, 7 the second cell wins and the third changes nothing.
            if (wantMax ? cmp < 0 : cmp > 0) best = c;
        }
    }
    // Logged once after the walk, however many mixed pairs were met.
    if (mixed) g_pDebugConsole->Output("%s", WarningText(warning));
    // best can still be null for a disk whose square holds cells: with centre (0.5, 0.5) and r =
    // 0.6, the four cells around it give 0.25 + 0.25 = 0.5, which is more than 0.36.
    if (best) copy_value(result, best);
}

// Sum (and count) of the cells whose whole kind word is real.
void SumReals(const CDS_Grid* grid, const DSGridRange& range, double* sum, int64_t* count) {
    *sum = 0.0;
    *count = 0;
    // Both outputs are already 0 here, so callers may read them after an empty range.
    if (range.Empty()) return;
    for (int32_t x = range.xa; x <= range.xb; ++x) {
        for (int32_t y = range.ya; y <= range.yb; ++y) {
            if (!range.Contains(x, y)) continue;
            const RValue* c = grid->Cell(x, y);
            // The whole kind word must match: strings, integer kinds and reals with extra bits in
            // the word are left out of both the sum and the count.
            if (c->kind != VALUE_REAL) continue;
            *sum += c->val;
            ++*count;
        }
    }
}

// The first cell of the range equal to value: true with its place.
bool Search(const CDS_Grid* grid, const DSGridRange& range, const RValue* value, int32_t* fx, int32_t* fy) {
    if (range.Empty()) return false;
    double epsilon = g_DSEpsilon;
    for (int32_t x = range.xa; x <= range.xb; ++x) {
        for (int32_t y = range.ya; y <= range.yb; ++y) {
            if (!range.Contains(x, y)) continue;
            // The first hit ends the walk, and x is the outer loop, so the lowest x wins and then
            // the lowest y. With matches at (2, 0) and (1, 5), the answer is (1, 5).
            if (RValue_Compare(grid->Cell(x, y), value, epsilon) == 0) {
                *fx = x;
                *fy = y;
                return true;
            }
        }
    }
    return false;
}

enum class SearchAnswer { kExists, kX, kY };

// The place counts only when found is true. -1 can stand for "not found" because clamped
// coordinates are never negative.
void Answer(RValue* result, bool found, int32_t x, int32_t y, SearchAnswer what) {
    switch (what) {
        case SearchAnswer::kExists:
            RValue_SetReal(result, found ? 1.0 : 0.0);
            break;
        case SearchAnswer::kX:
            RValue_SetReal(result, found ? x : -1.0);
            break;
        case SearchAnswer::kY:
            RValue_SetReal(result, found ? y : -1.0);
            break;
    }
}

// Runs a full search for each question asked. Asking for x and then y of the same unchanged range
// and value walks the cells twice but stops at the same cell, so the two answers belong together.
void SearchInto(const CDS_Grid* grid, const DSGridRange& range, const RValue* value, RValue* result,
                SearchAnswer what) {
    int32_t fx = -1, fy = -1;
    bool found = Search(grid, range, value, &fx, &fy);
    Answer(result, found, fx, fy, what);
}

// Sort keys: row index with, when every key cell is a real, its number.
struct SortItem {
    // Meaningful only when every cell of the column is a real; otherwise the merge sort compares
    // the cells through row and ignores it.
    double key;
    // The row's index before sorting, used at the end to fetch its cells.
    int32_t row;
};

// Bottom-up merge sort with a caller's "before" test; safe for any test,
// consistent or not (it never reads outside the arrays).
template <typename Before>
void MergeSort(SortItem* items, SortItem* scratch, int32_t n, Before before) {
    constexpr int32_t kRun = 16;
    // First each stretch of 16 items is sorted by insertion. Testing j > start before reading
    // items[j - 1] keeps each stretch from reaching into the one before it.
    for (int32_t start = 0; start < n; start += kRun) {
        int32_t end = std::min(start + kRun, n);
        for (int32_t i = start + 1; i < end; ++i) {
            SortItem item = items[i];
            int32_t j = i;
            while (j > start && before(item, items[j - 1])) {
                items[j] = items[j - 1];
                --j;
            }
            items[j] = item;
        }
    }
    SortItem* from = items;
    SortItem* to = scratch;
    // Each pass merges neighbouring runs from one array into the other and doubles the run length.
    // For n = 40, the first pass merges 0-15 with 16-31 and copies 32-39 alone, since mid and hi
    // are both cut to 40; the second merges 0-31 with 32-39.
    for (int32_t width = kRun; width < n; width *= 2) {
        for (int32_t lo = 0; lo < n; lo += 2 * width) {
            int32_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            // The right-hand item is taken only when it is strictly before the left one, so items
            // that tie keep their order.
            int32_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) to[k++] = before(from[j], from[i]) ? from[j++] : from[i++];
            while (i < mid) to[k++] = from[i++];
            while (j < hi) to[k++] = from[j++];
        }
        std::swap(from, to);
    }
    // After an odd number of passes the sorted items lie in scratch and must be copied back. For n
    // = 20 there is one pass, so the copy happens; for n = 40 there are two and it does not.
    if (from != items) std::memcpy(static_cast<void*>(items), from, static_cast<size_t>(n) * sizeof(SortItem));
}

}  // namespace ds_grid_query_detail

void CDS_Grid::GetSum(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    DSGridRange range = DS_GridRect(this, x1, y1, x2, y2);
    double sum = 0.0;
    if (!range.Empty()) {
        for (int32_t x = range.xa; x <= range.xb; ++x) {
            // Every cell goes through ZoGetReal with no test of its kind, unlike the means and the
            // disk sum, which take only cells of kind real.
            for (int32_t y = range.ya; y <= range.yb; ++y) sum += ZoGetReal(Cell(x, y), 0);
        }
    }
    RValue_SetReal(result, sum);
}

void CDS_Grid::GetMax(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    using namespace ds_grid_query_detail;
    Extreme(this, DS_GridRect(this, x1, y1, x2, y2), true, MixWarning::kGetMax, result);
}

void CDS_Grid::GetMin(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    using namespace ds_grid_query_detail;
    Extreme(this, DS_GridRect(this, x1, y1, x2, y2), false, MixWarning::kGetMin, result);
}

// Divides by the number of real cells, not by the area: for cells 2, "a", 4 the mean is 6 / 2 = 3.
// A range without reals gives 0 and avoids dividing by zero.
void CDS_Grid::GetMean(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    double sum;
    int64_t count;
    ds_grid_query_detail::SumReals(this, DS_GridRect(this, x1, y1, x2, y2), &sum, &count);
    RValue_SetReal(result, count > 0 ? sum / static_cast<double>(count) : 0.0);
}

void CDS_Grid::GetDiskSum(RValue* result, double cx, double cy, double r) const {
    double sum;
    int64_t count;
    ds_grid_query_detail::SumReals(this, DS_GridDisk(this, cx, cy, r), &sum, &count);
    RValue_SetReal(result, sum);
}

void CDS_Grid::GetDiskMax(RValue* result, double cx, double cy, double r) const {
    using namespace ds_grid_query_detail;
    Extreme(this, DS_GridDisk(this, cx, cy, r), true, MixWarning::kGetMax, result);
}

void CDS_Grid::GetDiskMin(RValue* result, double cx, double cy, double r) const {
    using namespace ds_grid_query_detail;
    Extreme(this, DS_GridDisk(this, cx, cy, r), false, MixWarning::kDiskMin, result);
}

// As with the rectangle mean, only real cells inside the circle count, and a circle that holds
// none answers 0.
void CDS_Grid::GetDiskMean(RValue* result, double cx, double cy, double r) const {
    double sum;
    int64_t count;
    ds_grid_query_detail::SumReals(this, DS_GridDisk(this, cx, cy, r), &sum, &count);
    RValue_SetReal(result, count > 0 ? sum / static_cast<double>(count) : 0.0);
}

void CDS_Grid::ValueExists(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const {
    ds_grid_query_detail::SearchInto(this, DS_GridRect(this, x1, y1, x2, y2), value, result,
                                     ds_grid_query_detail::SearchAnswer::kExists);
}

void CDS_Grid::ValueX(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const {
    ds_grid_query_detail::SearchInto(this, DS_GridRect(this, x1, y1, x2, y2), value, result,
                                     ds_grid_query_detail::SearchAnswer::kX);
}

void CDS_Grid::ValueY(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const {
    ds_grid_query_detail::SearchInto(this, DS_GridRect(this, x1, y1, x2, y2), value, result,
                                     ds_grid_query_detail::SearchAnswer::kY);
}

void CDS_Grid::ValueDiskExists(RValue* result, double cx, double cy, double r, const RValue* value) const {
    ds_grid_query_detail::SearchInto(this, DS_GridDisk(this, cx, cy, r), value, result,
                                     ds_grid_query_detail::SearchAnswer::kExists);
}

void CDS_Grid::ValueDiskX(RValue* result, double cx, double cy, double r, const RValue* value) const {
    ds_grid_query_detail::SearchInto(this, DS_GridDisk(this, cx, cy, r), value, result,
                                     ds_grid_query_detail::SearchAnswer::kX);
}

// The rim belongs to the disk. With centre (2, 2) and r = 1, five cells are tested, starting with
// (1, 2); if all of them match, ValueDiskX answers 1 and this answers 2.
void CDS_Grid::ValueDiskY(RValue* result, double cx, double cy, double r, const RValue* value) const {
    ds_grid_query_detail::SearchInto(this, DS_GridDisk(this, cx, cy, r), value, result,
                                     ds_grid_query_detail::SearchAnswer::kY);
}

void CDS_Grid::Shuffle() {
    if (!m_cells) return;
    // The cast comes first so that the product is formed in 64 bits. A 2 x 3 grid makes 48 passes.
    int64_t passes = static_cast<int64_t>(m_width) * m_height * 8;
    for (int64_t p = 0; p < passes; ++p) {
        uint32_t x1 = Random_Int(m_width);
        uint32_t x2 = Random_Int(m_width);
        uint32_t y1 = Random_Int(m_height);
        uint32_t y2 = Random_Int(m_height);
        // The four draws come before this test, so a pass that swaps nothing still uses up as many
        // random numbers as any other. Moving the test up would change what later draws return for
        // a given seed.
        if (x1 == x2 && y1 == y2) continue;
        // Whole records swap places: every reference stays balanced.
        std::swap(*Cell(static_cast<int32_t>(x1), static_cast<int32_t>(y1)),
                  *Cell(static_cast<int32_t>(x2), static_cast<int32_t>(y2)));
    }
}

void CDS_Grid::Sort(int32_t column, int32_t direction) {
    using namespace ds_grid_query_detail;
    // With one row or none there is nothing to reorder.
    if (column < 0 || column >= m_width || m_height <= 1 || !m_cells) return;
    int32_t n = m_height;
    auto* items = static_cast<SortItem*>(MemAlloc(static_cast<uint64_t>(n) * sizeof(SortItem)));
    if (!items) return;
    bool allReals = true;
    for (int32_t y = 0; y < n; ++y) {
        const RValue* c = Cell(column, y);
        items[y].row = y;
        // val is read whatever the cell's kind; the number is used only if allReals is still true
        // after the loop.
        items[y].key = c->val;
        allReals = allReals && (c->kind & KIND_MASK) == VALUE_REAL;
    }
    double epsilon = g_DSEpsilon;
    // A direction of 0 skips both sorts, so the rows are gathered below in the order they already
    // have.
    if (allReals && direction != 0) {
        // Sorted by exact order, every pair is also in order under the
        // tolerant comparison, so this is one of the orders the sort may give.
        // NaN keys compare equal to everything: they go last, untouched.
        SortItem* numbers = std::partition(items, items + n, [](const SortItem& i) { return i.key == i.key; });
        // With the NaN keys moved out, < and > are the strict orderings that std::sort requires.
        if (direction > 0) {
            std::sort(items, numbers, [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
        } else {
            std::sort(items, numbers, [](const SortItem& a, const SortItem& b) { return a.key > b.key; });
        }
    } else if (direction != 0) {
        // std::sort cannot be used here, because equality within a tolerance does not carry over:
        // if the tolerance were 0.1, then 0 equals 0.08 and 0.08 equals 0.16, yet 0 is less than
        // 0.16.
        auto* scratch = static_cast<SortItem*>(MemAlloc(static_cast<uint64_t>(n) * sizeof(SortItem)));
        // No cell has moved yet, so giving up here leaves the grid as it was.
        if (!scratch) {
            MemFree(items);
            return;
        }
        const CDS_Grid* grid = this;
        MergeSort(items, scratch, n, [grid, column, direction, epsilon](const SortItem& a, const SortItem& b) {
            // Multiplying by direction flips the test for descending order: a positive comparison
            // times -1 is negative, so the greater cell goes first.
            return RValue_Compare(grid->Cell(column, a.row), grid->Cell(column, b.row), epsilon) * direction < 0;
        });
        MemFree(scratch);
    }
    // Row y takes old row items[y].row: gather the rows into new storage in
    // their new order (records move whole, so references are unchanged).
    size_t rowCells = static_cast<size_t>(m_width);
    auto* sorted = static_cast<RValue*>(MemAlloc(rowCells * static_cast<size_t>(n) * sizeof(RValue)));
    // If the new block cannot be had, the computed order is dropped and the grid stays as it was.
    if (sorted) {
        if (rowCells == 1) {
            for (int32_t y = 0; y < n; ++y) sorted[y] = m_cells[items[y].row];
        } else {
            // A row is one contiguous stretch of cells. With width 3 and items[0].row = 2, cells 6
            // to 8 of the old block become cells 0 to 2 of the new one.
            for (int32_t y = 0; y < n; ++y) {
                std::memcpy(static_cast<void*>(sorted + rowCells * y), m_cells + rowCells * items[y].row,
                            rowCells * sizeof(RValue));
            }
        }
        // The old block is freed without releasing its cells, since their references now belong to
        // the copies. Cell pointers taken before the sort are no longer valid.
        MemFree(m_cells);
        m_cells = sorted;
    }
    MemFree(items);
}
