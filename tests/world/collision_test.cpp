// Instance collision tests: box edges, marked instances, ellipses, lines in
// both directions, rotated boxes that only touch, precise masks and the
// separating-axis tests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "assets/asset_tables.h"
#include "world/instance.h"
#include "world/instance_collision.h"
#include "gamedata/options_chunk.h"

namespace {

// Sets one value for both axes, so sprites are square with an origin at (origin, origin). The left
// and top box edges are not touched and keep their defaults.
CSprite Square(int32_t size, int32_t origin, bool precise = false, bool rotated = false) {
    CSprite s;
    s.m_width = s.m_height = size;
    // Right and bottom name the last pixel inside the box, not the first one outside. Size 10
    // gives 9, so an unscaled box at x = 0 covers pixels 0..9.
    s.m_bboxRight = s.m_bboxBottom = size - 1;
    s.m_xOrigin = s.m_yOrigin = origin;
    s.m_precise = precise ? 1 : 0;
    s.m_rotated = rotated ? 1 : 0;
    return s;
}

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The options are global, so the copy taken here is put back in TearDown; otherwise the
        // changed setting would leak into later tests in the same program.
        m_saved = g_Options;
        g_Options.collisionTree = false;
        m_plain = Sprite_AddRecord("plain", Square(10, 0));
        CSprite leftColumn = Square(4, 0, true);
        // One frame, one byte per pixel, stored row after row with 4 bytes to a row. Setting byte
        // v * 4 marks column 0 of row v: v = 2 sets byte 8.
        leftColumn.m_masks.assign(1, std::vector<uint8_t>(16, 0));
        for (int v = 0; v < 4; ++v) leftColumn.m_masks[0][v * 4] = 1;
        m_leftColumn = Sprite_AddRecord("leftColumn", leftColumn);
        // The origin sits in the middle, so a turn by 45 degrees leaves the square centred on the
        // instance's position.
        m_diamond = Sprite_AddRecord("diamond", Square(10, 5, false, true));
        m_empty = Sprite_AddRecord("empty", [] {
            CSprite s = Square(10, 0);
            // Its box is the same as that of "plain", so a miss on this sprite can only come from
            // the frame count of zero.
            s.m_frameCount = 0;
            return s;
        }());
    }
    void TearDown() override {
        // Instances refer to sprites by index, so they are destroyed while the sprite table is
        // still filled.
        m_instances.clear();
        Assets_ClearTables();
        g_Options = m_saved;
    }
    // The fixture keeps ownership. The returned pointer stays valid while later calls grow the
    // vector, because only the unique_ptr moves, not the instance it points to.
    CInstance* Make(int32_t sprite, float x, float y, float angle = 0.0f) {
        m_instances.push_back(std::make_unique<CInstance>(0, -1, false, x, y));
        CInstance* a = m_instances.back().get();
        a->SetSpriteIndex(sprite);
        a->SetImageAngle(angle);
        return a;
    }
    OptionSettings m_saved;
    std::vector<std::unique_ptr<CInstance>> m_instances;
    int32_t m_plain = -1, m_leftColumn = -1, m_diamond = -1, m_empty = -1;
};

TEST_F(CollisionTest, PointOnBoxEdges) {
    CInstance* a = Make(m_plain, 0, 0);  // box 0..9
    struct Case {
        float x, y;
        bool hit;
    };
    // The last pixel, 9, reaches up to but not including 10, so 9.5 and 9.99 hit and 10 misses.
    // The -0.01 case guards against rounding toward zero, which would turn it into 0 and report a
    // hit.
    for (const Case& c : {Case{0, 0, true}, Case{9.5f, 5, true}, Case{10, 5, false}, Case{5, 9.99f, true},
                          Case{5, 10, false}, Case{-0.01f, 5, false}}) {
        EXPECT_EQ(CInstance_Collision_Point(a, false, c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    // A marked instance must be ignored by all four shape tests. The shapes below cover or cross
    // the box, and the point (5, 5) lies well inside it.
    a->i_marked() = 1;
    EXPECT_FALSE(CInstance_Collision_Point(a, false, 5, 5));
    EXPECT_FALSE(CInstance_Collision_Rectangle(a, false, 0, 0, 20, 20));
    EXPECT_FALSE(CInstance_Collision_Line(a, false, 0, 0, 20, 20));
    EXPECT_FALSE(CInstance_Collision_Ellipse(a, false, 0, 0, 20, 20));
    CInstance* none = Make(m_empty, 0, 0);
    EXPECT_FALSE(CInstance_Collision_Point(none, false, 0, 0));
}

TEST_F(CollisionTest, RectangleEllipseAndLine) {
    CInstance* a = Make(m_plain, 0, 0);  // box 0..9
    struct Case {
        float x1, y1, x2, y2;
        bool rect, ellipse, line;
    };
    // Tracing {8, 8, 40, 40}: the ellipse has centre (24, 24) and radius 16, while the box corner
    // near (9, 9) is about 21 away, so it misses. For {0, 0, 40, 40} the centre is (20, 20), the
    // radius 20 and the distance about 15.6, so it hits.
    const Case cases[] = {
        {9, 9, 20, 20, true, false, true},         // the corner pixel lies outside the ellipse
        {10, 0, 20, 9, false, false, false},       // just right of the box
        {-5, 5, 20, 5, true, true, true},          // degenerate ellipse = rectangle
        {8, 8, 40, 40, true, false, true},         // inside the rectangle, outside the ellipse
        {0, 0, 40, 40, true, true, true},
        {-10, 0, 0, -10, true, false, false},      // both pass the corner
        {-5, -5, 20, -1, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CInstance_Collision_Rectangle(a, false, c.x1, c.y1, c.x2, c.y2), c.rect) << c.x1 << "," << c.y1;
        // Swapped corners describe the same rectangle, so the function must not depend on x1 <= x2
        // or y1 <= y2.
        EXPECT_EQ(CInstance_Collision_Rectangle(a, false, c.x2, c.y2, c.x1, c.y1), c.rect) << c.x1 << "," << c.y1;
        EXPECT_EQ(CInstance_Collision_Ellipse(a, false, c.x1, c.y1, c.x2, c.y2), c.ellipse) << c.x1 << "," << c.y1;
        // A line gives the same answer in both directions.
        EXPECT_EQ(CInstance_Collision_Line(a, false, c.x1, c.y1, c.x2, c.y2), c.line) << c.x1 << "," << c.y1;
        EXPECT_EQ(CInstance_Collision_Line(a, false, c.x2, c.y2, c.x1, c.y1), c.line) << c.x1 << "," << c.y1;
    }
}

TEST_F(CollisionTest, PreciseMasks) {
    CInstance* a = Make(m_leftColumn, 10, 10);  // box 10..13, only column 10 solid
    struct Case {
        float x, y;
        bool precise, hit;
    };
    // x = 10.5 falls in mask column 0, which is solid; x = 12 falls in column 2, which is empty.
    // Without the precise argument the mask is not consulted and the box alone gives a hit.
    for (const Case& c : {Case{10.5f, 11, true, true}, Case{12, 11, true, false}, Case{12, 11, false, true}}) {
        EXPECT_EQ(CInstance_Collision_Point(a, c.precise, c.x, c.y), c.hit) << c.x;
    }
    EXPECT_FALSE(CInstance_Collision_Rectangle(a, true, 11, 10, 20, 20));
    // Both ends of a rectangle count: right edge 10 reaches the solid column, and equal top and
    // bottom still cover one row, 12.
    EXPECT_TRUE(CInstance_Collision_Rectangle(a, true, 5, 12, 10, 12));
    EXPECT_FALSE(CInstance_Collision_Line(a, true, 12, 0, 12, 20));
    // The line falls two rows per column, so it crosses x = 10 at y = 12, inside the solid column.
    EXPECT_TRUE(CInstance_Collision_Line(a, true, 4, 0, 16, 24));
    EXPECT_FALSE(CInstance_Collision_Ellipse(a, true, 12, 10, 20, 20));
    // Precise asked of a sprite without the precise flag: the box answers.
    CInstance* b = Make(m_plain, 0, 0);
    EXPECT_TRUE(CInstance_Collision_Point(b, true, 9.5f, 9.5f));

    // Instance against instance: only the solid column counts.
    struct Pair {
        float bx;
        bool precise, hit;
    };
    // The other box spans bx..bx+9. From 12 it overlaps the box of a but starts right of column
    // 10; from 4 it covers 4..13 and includes the column; from 0 it ends at 9, just short of it.
    for (const Pair& p : {Pair{12, true, false}, Pair{12, false, true}, Pair{4, true, true}, Pair{0, true, false}}) {
        CInstance* other = Make(m_plain, p.bx, 10);
        EXPECT_EQ(CInstance_Collision_Instance(a, other, p.precise), p.hit) << p.bx;
        // Swapping the arguments puts the masked sprite second, and the answer must stay the same.
        EXPECT_EQ(CInstance_Collision_Instance(other, a, p.precise), p.hit) << p.bx;
    }
}

TEST_F(CollisionTest, InstanceBoxesAndRotatedBoxes) {
    CInstance* a = Make(m_plain, 0, 0);
    struct Case {
        int32_t sprite;
        float x, y, angle;
        bool hit;
    };
    const Case cases[] = {
        {0, 9, 0, 0, true},    // shares the edge pixel column
        {0, 10, 0, 0, false},
        {0, 0, 9, 0, true},
    };
    for (const Case& c : cases) {
        CInstance* b = Make(m_plain, c.x, c.y);
        EXPECT_EQ(CInstance_Collision_Instance(a, b, false), c.hit) << c.x << "," << c.y;
    }
    // An instance never collides with itself, although its box trivially overlaps its own.
    EXPECT_FALSE(CInstance_Collision_Instance(a, a, false));
    // Two turned squares whose boxes overlap but whose sides stay apart.
    CInstance* d1 = Make(m_diamond, 0, 0, 45);
    // The centres are about 14.1 apart along the diagonal, and each square reaches about 5 toward
    // the other, so a gap remains. The upright boxes reach about 7 from each centre and do
    // overlap. With d3 the distance is about 8.5, less than 10, so the squares meet.
    CInstance* d2 = Make(m_diamond, 10, 10, 45);
    EXPECT_FALSE(CInstance_Collision_Instance(d1, d2, false));
    CInstance* d3 = Make(m_diamond, 6, 6, 45);
    EXPECT_TRUE(CInstance_Collision_Instance(d1, d3, false));
    // The line test checks the turned box too.
    EXPECT_FALSE(CInstance_Collision_Line(d1, false, 4, 7, 7, 4));
    EXPECT_TRUE(CInstance_Collision_Line(d1, false, 0, 0, 7, 7));
    {
        CInstance* m = Make(m_plain, 1, 1);
        m->i_marked() = 1;
        EXPECT_FALSE(CInstance_Collision_Instance(a, m, false));
    }
}

TEST(OrientedBoxTest, SeparatingAxes) {
    // Four corners as x, y pairs, listed around the outline. These are exact edges rather than
    // inclusive pixels, so a box starting at 10 only touches this one.
    const double unit[8] = {0, 0, 10, 0, 10, 10, 0, 10};
    struct Case {
        double other[8];
        bool overlap;
    };
    // The last two rows differ by one unit in x. The diamond's near side lies on x + y = 20 in the
    // first, just reaching the corner (10, 10), and on x + y = 19 in the second, which cuts that
    // corner off.
    const Case cases[] = {
        {{10, 0, 20, 0, 20, 10, 10, 10}, false},  // touching edges are apart
        {{9, 0, 19, 0, 19, 10, 9, 10}, true},
        {{15, 5, 20, 10, 15, 15, 10, 10}, false},  // a diamond touching at a point
        {{14, 5, 19, 10, 14, 15, 9, 10}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrientedBox_Overlap(unit, c.other), c.overlap) << c.other[0];
        // Each box brings its own side directions as candidate axes, so both argument orders are
        // checked.
        EXPECT_EQ(OrientedBox_Overlap(c.other, unit), c.overlap) << c.other[0];
    }
    EXPECT_TRUE(OrientedBox_SegmentOverlap(unit, -5, 5, 15, 5));
    EXPECT_FALSE(OrientedBox_SegmentOverlap(unit, -5, 10, 15, 10));  // along the edge
    EXPECT_FALSE(OrientedBox_SegmentOverlap(unit, -5, 4, 4, -5));    // past the corner
    // This segment runs along x + y = 1 and clips the corner at (0, 0); the one before it runs
    // along x + y = -1 and passes outside.
    EXPECT_TRUE(OrientedBox_SegmentOverlap(unit, -5, 6, 6, -5));
}

}  // namespace
