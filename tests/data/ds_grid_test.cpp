// Grid: storage, resize, cell / region / disk / grid-region operations,
// queries, shuffle and sort.
#include "data/ds_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/random.h"
#include "data/ds_test_values.h"

namespace {

// Collects console output for the duration of a test step.
struct ConsoleCapture {
    // The member initializers run before the constructor body, so the two globals are saved before
    // they are redirected. Turning them into assignments after the redirect would save this
    // object's own console and leave dangling pointers once it is gone.
    TErrStreamConsole console;
    tagIConsole* savedDebug = g_pDebugConsole;
    tagIConsole* savedRelease = g_pReleaseConsole;
    // Both globals point at one stream, so debug and release output land in a single text in the
    // order written. The destructor undoes this at the end of the scope, which makes the enclosing
    // block the span of the capture.
    ConsoleCapture() { g_pDebugConsole = g_pReleaseConsole = &console; }
    ~ConsoleCapture() {
        g_pDebugConsole = savedDebug;
        g_pReleaseConsole = savedRelease;
    }
    // The stream's text pointer can be null, and building a std::string from null is undefined, so
    // that case becomes an empty string.
    std::string Text() const { return console.Text() ? console.Text() : ""; }
};

// Grid filled row by row with 1, 2, 3, ...
void FillCounting(CDS_Grid& g) {
    // Only val is written, so the cells must already be of real kind, as they are in a fresh grid.
    // A 3x2 grid becomes 1,2,3/4,5,6.
    int n = 1;
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) g.Cell(x, y)->val = n++;
}

// Real cells as text, rows separated by '/'; strings as their text, others '?'.
std::string Render(const CDS_Grid& g) {
    // Reals are cut to whole numbers, so 7.000000001 would show as 7; tests that care about
    // fractions read val directly. A grid of width 0 and height 3 renders as "//".
    std::string s;
    for (int y = 0; y < g.Height(); ++y) {
        if (y) s += "/";
        for (int x = 0; x < g.Width(); ++x) {
            const RValue* c = g.Cell(x, y);
            if (x) s += ",";
            if (c->kind == VALUE_REAL)
                s += std::to_string(static_cast<int>(c->val));
            else if (c->kind == VALUE_STRING)
                s += TextOf(c);
            else
                s += "?";
        }
    }
    return s;
}

TEST(DsGrid, StorageAndResize) {
    CDS_Grid g(3, 2);
    // Cells are stored row by row: (2,1) in a grid of width 3 is index 1 * 3 + 2 = 5.
    EXPECT_EQ(g.Cell(2, 1), &g.m_cells[5]);
    // Index 3 exists in the flat array as the start of row 1, so x has to be checked against the
    // width and not just the final index.
    EXPECT_EQ(g.Cell(3, 0), nullptr);
    EXPECT_EQ(Render(g), "0,0,0/0,0,0");
    CDS_Grid r(3, 3);
    FillCounting(r);
    // Narrowing drops the third column (3, 6, 9) and the added fourth row starts as real 0. The
    // surviving cells keep their coordinates, not their flat indices.
    r.Resize(2, 4);
    EXPECT_EQ(Render(r), "1,2/4,5/7,8/0,0");
    // A zero width means no cell storage, yet the height is still remembered.
    CDS_Grid empty(0, 5);
    EXPECT_EQ(empty.m_cells, nullptr);
    EXPECT_EQ(empty.Height(), 5);
    CDS_Grid negative(-3, 2);
    EXPECT_EQ(negative.Width(), 0);
    CDS_Grid copy(1, 1);
    // The target starts as 1x1, so Assign has to take over the 2x4 size as well as the values.
    copy.Assign(&r);
    EXPECT_EQ(Render(copy), Render(r));
    copy.Clear(&Str("s"));
    EXPECT_EQ(Render(copy), "s,s/s,s/s,s/s,s");
    // Clear overwrites the very cell it reads from, so the value must be held apart before the
    // first cell is released.
    copy.Clear(copy.Cell(0, 0));  // a cell as the value
    EXPECT_EQ(Render(copy), "s,s/s,s/s,s/s,s");
}

TEST(DsGrid, ValueOperations) {
    struct Case {
        const char* name;
        int32_t op;
        Val cell, value;
        std::string expected;  // "r:N" for a real, "s:TEXT" for a string
    };
    // Addition combines two numbers or two strings; a mixed pair replaces the cell with the value.
    // Multiplication with a string on either side leaves the cell alone, and so does an unknown
    // operation.
    const Case cases[] = {
        {"set", DS_GRID_OP_SET, Real(1), Str("x"), "s:x"},
        {"add reals", DS_GRID_OP_ADD, Real(2), Real(3), "r:5"},
        {"add int32 to real", DS_GRID_OP_ADD, Real(2), I32(3), "r:5"},
        {"add real to string", DS_GRID_OP_ADD, Str("s"), Real(2), "r:2"},
        {"add string to real", DS_GRID_OP_ADD, Real(2), Str("s"), "s:s"},
        {"add strings", DS_GRID_OP_ADD, Str("ab"), Str("cd"), "s:abcd"},
        {"multiply", DS_GRID_OP_MULTIPLY, Real(2), Real(4), "r:8"},
        {"multiply by string", DS_GRID_OP_MULTIPLY, Real(2), Str("s"), "r:2"},
        {"multiply a string", DS_GRID_OP_MULTIPLY, Str("s"), Real(2), "s:s"},
        {"unknown op", 9, Real(2), Real(4), "r:2"},
    };
    for (const Case& c : cases) {
        // The operation changes the cell in place, so it works on a copy of the constant table
        // entry.
        Val cell = c.cell;
        CDS_Grid::ValueOperation(c.op, &cell.v, &c.value.v);
        std::string got =
            cell.v.kind == VALUE_STRING ? "s:" + TextOf(&cell.v) : "r:" + std::to_string(static_cast<int>(cell.v.val));
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // Joining 600 and 600 characters would give 1200; the result is cut to 1023.
    Val a = Str(std::string(600, 'a').c_str());
    CDS_Grid::ValueOperation(DS_GRID_OP_ADD, &a.v, &Str(std::string(600, 'b').c_str()));
    EXPECT_EQ(TextOf(&a.v).size(), 1023u);
}

TEST(DsGrid, RegionsDisksAndOutOfBoundsCells) {
    CDS_Grid g(4, 4);
    // The corners may come in either order and reach outside the grid. Here x spans -2 to 5 and is
    // clipped to 0 to 3, while y spans 1 to 5 and is clipped to 1 to 3, so row 0 stays 0.
    g.RegionOperation(DS_GRID_OP_SET, 5, 5, -2, 1, &Real(1));
    EXPECT_EQ(Render(g), "0,0,0,0/1,1,1,1/1,1,1,1/1,1,1,1");
    CDS_Grid d(4, 4);
    // The centre lies between four cells, each about 0.707 away. Radius 0.5 reaches none of them;
    // radius 1.0 below reaches those four, but not the next ones at about 1.58.
    d.DiskOperation(DS_GRID_OP_SET, &Real(1), 1.5, 1.5, 0.5);
    EXPECT_EQ(Render(d), "0,0,0,0/0,0,0,0/0,0,0,0/0,0,0,0");
    d.DiskOperation(DS_GRID_OP_SET, &Real(1), 1.5, 1.5, 1.0);
    EXPECT_EQ(Render(d), "0,0,0,0/0,1,1,0/0,1,1,0/0,0,0,0");
    d.DiskOperation(DS_GRID_OP_ADD, &Real(5), 0, 0, 0);  // radius 0 touches its own cell
    // A negative radius and a NaN centre must change nothing. If either call added its 5, the cell
    // would hold 10 or more.
    d.DiskOperation(DS_GRID_OP_ADD, &Real(5), 0, 0, -1);
    d.DiskOperation(DS_GRID_OP_ADD, &Real(5), std::nan(""), 0, 1);
    EXPECT_EQ(d.Cell(0, 0)->val, 5.0);
    ConsoleCapture capture;
    // The first argument is the grid number shown in the message. Column 4 is one past the last
    // column, so the write is reported and dropped; the valid call at (0,0) adds no text.
    d.CellOperation(7, DS_GRID_OP_SET, 4, 0, &Real(9));
    d.CellOperation(7, DS_GRID_OP_ADD, -1, 2, &Real(9));
    d.CellOperation(7, DS_GRID_OP_ADD, 0, 0, &Real(1));
    EXPECT_EQ(capture.Text(),
              "Grid 7, index out of bounds writing [4,0] - size is [4,4]\n"
              "Grid 7, index out of bounds writing [-1,2] - size is [4,4]\n");
    EXPECT_EQ(d.Cell(0, 0)->val, 6.0);
}

TEST(DsGrid, GridRegionOperations) {
    CDS_Grid g(4, 1);
    FillCounting(g);
    // Copying left to right in place would read cells already overwritten and give 1,1,1,1. The
    // next case moves the other way, where copying right to left would give 4,4,4,4, so no single
    // fixed direction serves both.
    g.GridRegionOperation(DS_GRID_OP_SET, &g, 0, 0, 2, 0, 1, 0);  // onto itself, overlapping
    EXPECT_EQ(Render(g), "1,1,2,3");
    CDS_Grid left(4, 1);
    FillCounting(left);
    left.GridRegionOperation(DS_GRID_OP_SET, &left, 1, 0, 3, 0, 0, 0);
    EXPECT_EQ(Render(left), "2,3,4,4");
    CDS_Grid src(3, 2), dst(3, 2);
    FillCounting(src);
    // Source column 0 would land at x = -1. Columns 1 and 2 land at 0 and 1, and the last target
    // column is never reached.
    dst.GridRegionOperation(DS_GRID_OP_SET, &src, 0, 0, 2, 1, -1, 0);  // the first column is skipped
    EXPECT_EQ(Render(dst), "2,3,0/5,6,0");
    // Only source cell (0,0), holding 1, falls inside the target, at (2,1), so one cell goes from
    // 0 to 1.
    dst.GridRegionOperation(DS_GRID_OP_ADD, &src, 0, 0, 2, 1, 2, 1);  // clipped by the target
    EXPECT_EQ(Render(dst), "2,3,0/5,6,1");
    // Adding a source offset to INT32_MAX does not fit in 32 bits. Such a position must count as
    // outside and not wrap round into the grid.
    dst.GridRegionOperation(DS_GRID_OP_SET, &src, 0, 0, 2, 1, INT32_MAX, INT32_MIN);
    EXPECT_EQ(Render(dst), "2,3,0/5,6,1");
}

TEST(DsGrid, MinimumAndMaximumQueries) {
    CDS_Grid g(3, 1);
    g.Cell(0, 0)->val = 3;
    g.Cell(1, 0)->val = 7;
    // The difference from 7 is within the comparison tolerance, so the two count as equal. The
    // exact check below tells which cell was returned.
    g.Cell(2, 0)->val = 7.000000001;
    Val out;
    g.GetMax(&out.v, 0, 0, 2, 0);
    EXPECT_EQ(out.v.val, 7.0);  // ties keep the earlier cell
    g.GetMin(&out.v, 0, 0, 2, 0);
    EXPECT_EQ(out.v.val, 3.0);
    CDS_Grid mix(3, 1);
    mix.Cell(0, 0)->val = 1;
    RValue_SetString(mix.Cell(1, 0), "s");
    mix.Cell(2, 0)->val = 5;
    const struct {
        uint8_t checking;
        const char* warning;
    } modes[] = {{1, "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n"}, {0, ""}};
    // The flag decides whether the warning is printed, not the result: "s" ranks above every
    // number in both modes.
    for (const auto& m : modes) {
        g_DSGridBoundsCheck = m.checking;
        ConsoleCapture capture;
        mix.GetMax(&out.v, 0, 0, 2, 0);
        EXPECT_EQ(TextOf(&out.v), "s");
        EXPECT_EQ(capture.Text(), m.warning);
    }
    // The loop ends with the flag at 0; it is global, and the warnings expected below need it on.
    g_DSGridBoundsCheck = 1;
    {
        ConsoleCapture capture;
        mix.GetMin(&out.v, 0, 0, 2, 0);
        EXPECT_EQ(out.v.val, 1.0);
        // Radius 1 around the middle cell takes in all three cells, since a distance equal to the
        // radius counts as inside.
        mix.GetDiskMin(&out.v, 1, 0, 1);
        mix.GetDiskMax(&out.v, 1, 0, 1);
        EXPECT_EQ(capture.Text(),
                  "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n"
                  "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n"
                  "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n");
    }
    // With no cells to look at, the minimum and maximum queries leave the output as it was, unlike
    // sums and means, which write 0.
    Val untouched = Str("kept");
    mix.GetDiskMax(&untouched.v, 10, 10, 0.5);  // no cell centre in the disk
    mix.GetMax(&untouched.v, 5, 0, 9, 0);       // empty rectangle
    EXPECT_EQ(TextOf(&untouched.v), "kept");
}

TEST(DsGrid, SumsMeansAndSearches) {
    CDS_Grid g(3, 1);
    g.Cell(0, 0)->val = 2;
    RValue_SetString(g.Cell(1, 0), "6");
    g.Cell(2, 0)->val = 4;
    Val out;
    // The string is left out of the count too: (2 + 4) / 2 = 3, where dividing by three cells
    // would give 2.
    g.GetMean(&out.v, 0, 0, 2, 0);
    EXPECT_EQ(out.v.val, 3.0);  // the string is skipped
    g.GetSum(&out.v, 0, 0, 2, 0);
    EXPECT_EQ(out.v.val, 12.0);  // the string is converted
    // The disk sum skips the string, giving 2 + 4 = 6, while the rectangle sum above converts it
    // and gets 12.
    g.GetDiskSum(&out.v, 1, 0, 1);
    EXPECT_EQ(out.v.val, 6.0);
    g.GetDiskMean(&out.v, 1, 0, 1);
    EXPECT_EQ(out.v.val, 3.0);
    g.GetSum(&out.v, 5, 0, 9, 0);
    EXPECT_EQ(out.v.val, 0.0);
    // An empty disk yields 0, so the count must be tested before dividing.
    g.GetDiskMean(&out.v, 9, 9, 1);
    EXPECT_EQ(out.v.val, 0.0);

    CDS_Grid s(4, 3);
    s.Cell(3, 0)->val = 5;
    s.Cell(1, 2)->val = 5;
    struct Search {
        const char* name;
        void (CDS_Grid::*rect)(RValue*, int32_t, int32_t, int32_t, int32_t, const RValue*) const;
        int32_t x1, x2;
        double expected;
    };
    // Both (3,0) and (1,2) hold 5, and the match reported is (1,2): the smaller x wins, as in a
    // search column by column. Going row by row would report (3,0). A failed search gives x = -1,
    // while the existence query gives 0.
    const Search searches[] = {
        {"x", &CDS_Grid::ValueX, 0, 3, 1},           {"y", &CDS_Grid::ValueY, 0, 3, 2},
        {"exists", &CDS_Grid::ValueExists, 0, 3, 1}, {"empty exists", &CDS_Grid::ValueExists, 4, 9, 0},
        {"empty x", &CDS_Grid::ValueX, 4, 9, -1},
    };
    for (const Search& c : searches) {
        (s.*c.rect)(&out.v, c.x1, 0, c.x2, 2, &Real(5));
        EXPECT_EQ(out.v.val, c.expected) << c.name;
    }
    s.ValueDiskX(&out.v, 3, 0, 0.5, &Real(5));
    EXPECT_EQ(out.v.val, 3.0);
    s.ValueDiskY(&out.v, 1, 2, 0, &Real(5));
    EXPECT_EQ(out.v.val, 2.0);
    // This disk covers (0,0), (1,0) and (0,1), none of which holds 5.
    s.ValueDiskExists(&out.v, 0, 0, 1, &Real(5));
    EXPECT_EQ(out.v.val, 0.0);
}

TEST(DsGrid, ShuffleDrawsFourNumbersPerPass) {
    // The cost is 32 draws per cell, so 3x2 takes 6 * 32 = 192. The generator is shared, so
    // another count would shift every random number drawn afterwards.
    const struct { int w, h, draws; } cases[] = {{1, 1, 32}, {3, 2, 192}, {0, 4, 0}};
    for (const auto& c : cases) {
        CDS_Grid g(c.w, c.h);
        FillCounting(g);
        std::string before = Render(g);
        Random_Seed(99);
        g.Shuffle();
        // The number that follows the shuffle marks its place in the sequence. Replaying the same
        // seed with the expected count of draws must arrive at the same number.
        uint32_t next = Random_Next();
        Random_Seed(99);
        for (int i = 0; i < c.draws; ++i) Random_Next();
        EXPECT_EQ(Random_Next(), next) << c.w << "x" << c.h;
        double sum = 0;
        for (int y = 0; y < g.Height(); ++y)
            for (int x = 0; x < g.Width(); ++x) sum += g.Cell(x, y)->val;
        // Shuffling may only move values, so the total stays n(n + 1) / 2, which is 21 for six
        // cells.
        EXPECT_EQ(sum, c.w * c.h * (c.w * c.h + 1) / 2);
        if (c.w * c.h == 1) {
            EXPECT_EQ(Render(g), before);
        }
    }
}

TEST(DsGrid, SortByColumn) {
    // Rows start as 2,20/a,30/1,10. Numbers sort before strings when ascending, and columns 2 and
    // -1 do not exist, so those calls leave the order alone.
    const struct {
        int32_t column, direction;
        const char* expected;
    } cases[] = {
        {0, 1, "1,10/2,20/a,30"}, {0, -1, "a,30/2,20/1,10"}, {2, 1, "2,20/a,30/1,10"}, {-1, 1, "2,20/a,30/1,10"}};
    for (const auto& c : cases) {
        CDS_Grid g(2, 3);
        g.Cell(0, 0)->val = 2;
        g.Cell(1, 0)->val = 20;
        RValue_SetString(g.Cell(0, 1), "a");
        g.Cell(1, 1)->val = 30;
        g.Cell(0, 2)->val = 1;
        g.Cell(1, 2)->val = 10;
        g.Sort(c.column, c.direction);
        EXPECT_EQ(Render(g), c.expected) << c.column << " " << c.direction;
    }
    // Many real keys: rows stay whole and end in order either way.
    for (int32_t direction : {1, -1}) {
        CDS_Grid big(2, 1000);
        Random_Seed(5);
        for (int y = 0; y < 1000; ++y) {
            double key = Random_Int(300);
            big.Cell(0, y)->val = key;
            // The second column is derived from the key, so a sort that moved keys without their
            // rows would break the pairing checked below.
            big.Cell(1, y)->val = key * 2;
        }
        big.Sort(0, direction);
        for (int y = 0; y < 1000; ++y) {
            EXPECT_EQ(big.Cell(1, y)->val, big.Cell(0, y)->val * 2);
            if (y) {
                // Multiplying by the direction turns a descending step into a positive one: from 5
                // to 3 gives -1 * (3 - 5) = 2. Equal neighbours pass, as random keys can repeat.
                EXPECT_GE(direction * (big.Cell(0, y)->val - big.Cell(0, y - 1)->val), 0);
            }
        }
    }
}

}  // namespace
