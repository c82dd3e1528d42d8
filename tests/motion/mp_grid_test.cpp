// Motion-planning grids: the route examples on small grids, rectangles to
// cells, the pool, refused sizes and the copy into a ds_grid.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "motion/mp_grid.h"
#include "motion/path.h"
#include "script/vm/runtime_error.h"

namespace {

using Points = std::vector<std::pair<float, float>>;

// Keeps only the positions and drops the speeds, so a whole route can be compared with a list in
// one go.
Points PointsOf(const CPath& path) {
    Points out;
    for (int32_t i = 0; i < path.GetCount(); ++i) out.emplace_back(path.GetPoint(i).x, path.GetPoint(i).y);
    return out;
}

// Several tests provoke errors on purpose, so the headless flag is set for all of them and
// restored after. Freeing every grid at the end also matters to the pool test, which expects its
// first id to be 0.
class MPGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedHeadless = g_Error.headless;
        g_Error.headless = true;
    }
    void TearDown() override {
        MPGrid_FreeAll();
        g_Error.headless = m_savedHeadless;
    }
    bool m_savedHeadless = false;
};

TEST_F(MPGridTest, RouteExamples) {
    struct Cell {
        int32_t h, v;
    };
    struct Case {
        const char* label;
        int32_t columns, rows, size;
        std::vector<Cell> blocked;
        int32_t xs, ys, xg, yg;
        bool diagonals;
        bool found;
        Points points;  // with found false: the path keeps its old points
    };
    // With cells of 32, (10, 10) lies in cell (0, 0) and (80, 80) in (2, 2). A route keeps the
    // exact start and goal and passes through cell centres between them, such as 16 + 32 = 48. An
    // x of 96 gives column 3, outside a grid of 3. In the labelled side cell case, the way below
    // the block could step from (2, 2) straight to (3, 1), but (2, 1) already has a label by then,
    // so the longer route with six points is expected.
    const Case cases[] = {
        {"diagonals", 3, 3, 32, {}, 10, 10, 80, 80, true, true, {{10, 10}, {48, 48}, {80, 80}}},
        {"no diagonals: leaves downwards first", 3, 3, 32, {}, 10, 10, 80, 80, false, true,
         {{10, 10}, {16, 48}, {16, 80}, {48, 80}, {80, 80}}},
        {"same cell", 3, 3, 32, {}, 5, 5, 20, 20, true, true, {{5, 5}, {20, 20}}},
        {"start on the right edge", 3, 3, 32, {}, 96, 10, 10, 10, true, false, {{-1, -1}}},
        {"goal blocked", 3, 3, 32, {{2, 2}}, 10, 10, 80, 80, true, false, {{-1, -1}}},
        {"blocked centre forbids the diagonal beside it", 3, 3, 32, {{1, 1}}, 10, 10, 80, 80, true, true,
         {{10, 10}, {16, 48}, {16, 80}, {48, 80}, {80, 80}}},
        {"labelled side cell forbids the diagonal", 4, 3, 10, {{1, 1}, {3, 0}}, 5, 15, 35, 15, true, true,
         {{5, 15}, {5, 5}, {15, 5}, {25, 5}, {25, 15}, {35, 15}}},
        {"walled off", 3, 3, 32, {{1, 0}, {1, 1}, {1, 2}}, 10, 10, 80, 80, true, false, {{-1, -1}}},
    };
    for (const Case& c : cases) {
        const int32_t id = MPGrid_Create(0, 0, c.columns, c.rows, c.size, c.size);
        ASSERT_GE(id, 0) << c.label;
        for (const Cell& b : c.blocked) MPGrid_AddCell(id, b.h, b.v);
        CPath path;
        // A marker point: a failed search must leave it in place, and a successful one must
        // replace it.
        path.AddPoint(-1, -1, 100);
        EXPECT_EQ(MPGrid_Path(id, &path, c.xs, c.ys, c.xg, c.yg, c.diagonals), c.found) << c.label;
        EXPECT_EQ(PointsOf(path), c.points) << c.label;
        if (c.found) {
            EXPECT_FALSE(path.IsClosed()) << c.label;
            EXPECT_EQ(path.GetKind(), 0) << c.label;
            // Point 1 always exists in a found route, since even start and goal in the same cell
            // give two points.
            EXPECT_EQ(path.GetPoint(1).speed, 100.0f) << c.label;
        }
        // Every label is gone after the search.
        for (int32_t h = 0; h < c.columns; ++h)
            for (int32_t v = 0; v < c.rows; ++v) {
                // The search writes its distance labels into the cells themselves. Any left behind
                // would be neither free (0) nor blocked (-1) and could mislead the next search.
                const int32_t value = MPGrid_GetCell(id, h, v);
                EXPECT_TRUE(value == 0 || value == -1) << c.label;
            }
        MPGrid_Destroy(id);
    }
    // Refused: the path is null, and the loop has destroyed the grids it made.
    EXPECT_FALSE(MPGrid_Path(0, nullptr, 0, 0, 0, 0, true));
}

TEST_F(MPGridTest, RectanglesAndCells) {
    struct Case {
        int32_t x1, y1, x2, y2;
        std::vector<std::pair<int32_t, int32_t>> blocked;
    };
    // Division cuts towards zero: -5 / 32 is 0, so that edge lands in column 0, while -33 / 32 is
    // -1 and falls outside. 70 and 40 give cells 2 and 1, sorted into 1 to 2. 1000 / 32 is 31,
    // clipped to the last column, 2.
    const Case cases[] = {
        {-10, 0, -5, 10, {{0, 0}}},              // less than a cell to the left still maps to column 0
        {-40, 0, -33, 10, {}},                   // a whole cell to the left: nothing
        {70, 70, 40, 40, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},  // corners in any order
        {0, 0, 1000, 0, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        const int32_t id = MPGrid_Create(0, 0, 3, 3, 32, 32);
        MPGrid_AddRectangle(id, c.x1, c.y1, c.x2, c.y2);
        std::vector<std::pair<int32_t, int32_t>> got;
        for (int32_t h = 0; h < 3; ++h)
            for (int32_t v = 0; v < 3; ++v)
                if (MPGrid_GetCell(id, h, v) == -1) got.emplace_back(h, v);
        EXPECT_EQ(got, c.blocked) << c.x1 << "," << c.y1;
        // Clearing takes the same corners through the same mapping, so it must free exactly what
        // was blocked and leave the whole grid at 0.
        MPGrid_ClearRectangle(id, c.x1, c.y1, c.x2, c.y2);
        for (int32_t h = 0; h < 3; ++h)
            for (int32_t v = 0; v < 3; ++v) EXPECT_EQ(MPGrid_GetCell(id, h, v), 0);
        MPGrid_Destroy(id);
    }
    const int32_t id = MPGrid_Create(0, 0, 3, 3, 32, 32);
    // A cell outside the grid and an unknown grid id both read as -1, the same as a blocked cell,
    // so the value alone can't tell them apart.
    EXPECT_EQ(MPGrid_GetCell(id, 3, 0), -1);
    EXPECT_EQ(MPGrid_GetCell(id + 7, 0, 0), -1);
    MPGrid_AddCell(id, 2, 1);
    MPGrid_AddCell(id, 3, 1);  // outside: nothing
    EXPECT_EQ(MPGrid_GetCell(id, 2, 1), -1);
    MPGrid_ClearCell(id, 2, 1);
    EXPECT_EQ(MPGrid_GetCell(id, 2, 1), 0);
    // 100 / 32 is 3, one past the last column and row, so the rectangle is clipped and blocks all
    // nine cells before they are cleared.
    MPGrid_AddRectangle(id, 0, 0, 100, 100);
    MPGrid_ClearAll(id);
    EXPECT_EQ(MPGrid_GetCell(id, 1, 1), 0);
}

TEST_F(MPGridTest, PoolReusesIdsAndRefusesBadSizes) {
    EXPECT_EQ(MPGrid_Create(0, 0, 2, 2, 8, 8), 0);
    EXPECT_EQ(MPGrid_Create(0, 0, 2, 2, 8, 8), 1);
    // Frees slot 0 while 1 stays in use; the next grid must take the gap rather than id 2.
    MPGrid_Destroy(0);
    EXPECT_EQ(MPGrid_Get(0), nullptr);
    EXPECT_EQ(MPGrid_Create(0, 0, 2, 2, 8, 8), 0);
    struct Case {
        int32_t columns, rows, width, height;
    };
    // The cap is 2^24 cells. 2^13 x (2^11 + 1) is 16,785,408, which is 8,192 over. The first two
    // sizes show why the product has to be formed in more than 32 bits. Negative counts and cell
    // sizes of zero or less are refused as well.
    const Case refused[] = {
        {100000, 100000, 1, 1},          // 10^10 cells: wraps in 32 bits
        {65536, 65536, 1, 1},            // exactly 2^32: 0 in 32 bits
        {1 << 13, (1 << 11) + 1, 1, 1},  // just above the cap
        {-1, 4, 8, 8},
        {4, 4, 0, 8},
        {4, 4, 8, -2},
    };
    for (const Case& c : refused) {
        // Clears the last message so the text found below must come from this case and not from
        // the one before.
        RValue_SetString(&g_Error.last, "");
        EXPECT_EQ(MPGrid_Create(0, 0, c.columns, c.rows, c.width, c.height), -1) << c.columns << "x" << c.rows;
        EXPECT_NE(std::string(RValue_GetString(&g_Error.last)).find("mp_grid_create"), std::string::npos);
    }
    EXPECT_GE(MPGrid_Create(0, 0, 1 << 12, 1 << 12, 1, 1), 0);  // at the cap
    // Zero columns and rows are accepted, unlike negative ones: the id is valid, but no cell can
    // hold the start.
    const int32_t empty = MPGrid_Create(0, 0, 0, 0, 8, 8);       // no cells: searches fail
    CPath path;
    EXPECT_FALSE(MPGrid_Path(empty, &path, 0, 0, 0, 0, true));
}

TEST_F(MPGridTest, CopiesIntoADsGrid) {
    const int32_t id = MPGrid_Create(0, 0, 3, 2, 10, 10);
    MPGrid_AddCell(id, 2, 1);
    int32_t count = 0;
    const int32_t fits = DS_CreateGrid(3, 2);
    // Six cells like the source but with the sides swapped, so comparing only the number of cells
    // would wrongly let it through.
    const int32_t other = DS_CreateGrid(2, 3);
    // Fetched after both grids are made, so the pointer is current for the slots read below.
    CDS_Grid** pool = DS_GetGridPool(&count);
    RValue_SetString(&g_Error.last, "");
    MPGrid_ToDSGrid(id, fits);
    // A copy that fits must report nothing, which is why the message was emptied first.
    EXPECT_STREQ(RValue_GetString(&g_Error.last), "");
    // Cell values are carried over as they are: -1 for blocked and 0 for free.
    EXPECT_EQ(pool[fits]->Cell(2, 1)->val, -1.0);
    EXPECT_EQ(pool[fits]->Cell(0, 0)->val, 0.0);
    MPGrid_ToDSGrid(id, other);
    EXPECT_NE(std::string(RValue_GetString(&g_Error.last)).find("Error, grid sizes do not match (mp_grid_to_ds_grid) "),
              std::string::npos);
    // No motion grid has this id, so the copy is refused although the destination is valid.
    MPGrid_ToDSGrid(id + 1, fits);
    EXPECT_NE(std::string(RValue_GetString(&g_Error.last)).find("Invalid source or destination grid"), std::string::npos);
    // TearDown frees only the motion grids, so the two data grids are released here.
    DS_DestroyGridSlot(fits);
    DS_DestroyGridSlot(other);
}

}  // namespace
