// Paths and instances on paths: the path record's nodes and positions, the
// start of a path (relative, absolute, backward, bad scale) and the step
// along it with the four end actions.
#include <gtest/gtest.h>

#include <memory>

#include "world/instance.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "world/instance_path.h"

namespace {

// An open straight path through the given points, all at speed 100.
int32_t AddPath(std::initializer_list<std::pair<float, float>> points, int32_t kind = 0, bool closed = false) {
    const int32_t id = Path_Add();
    CPath* path = Path_Get(id);
    path->SetClosed(closed);
    path->SetKind(kind);
    for (const auto& p : points) path->AddPoint(p.first, p.second, 100.0f);
    return id;
}

class PathTest : public ::testing::Test {
protected:
    void TearDown() override { Path_FreeAll(); }
    std::unique_ptr<CInstance> Make(float x, float y) { return std::make_unique<CInstance>(0, -1, false, x, y); }
};

TEST_F(PathTest, PathRecordNodesAndPositions) {
    CPath empty;
    float x, y, s;
    empty.GetPosition(0.5f, &x, &y, &s);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(s, 100.0f);
    EXPECT_EQ(empty.GetLength(), 0.0f);

    CPath line;
    line.SetClosed(false);
    line.AddPoint(0, 0, 100);
    line.AddPoint(100, 0, 50);
    EXPECT_EQ(line.GetLength(), 100.0f);
    EXPECT_FLOAT_EQ(line.GetTime(), 100.0f / 0.75f);
    struct Case {
        float t, x, speed;
    };
    for (const Case& c : {Case{-1, 0, 100}, Case{0.25f, 25, 87.5f}, Case{1, 100, 50}, Case{2, 100, 50}}) {
        line.GetPosition(c.t, &x, &y, &s);
        EXPECT_FLOAT_EQ(x, c.x) << c.t;
        EXPECT_FLOAT_EQ(s, c.speed) << c.t;
    }

    // Smooth and open, precision 1: p0, the curve midpoint around p1, p2.
    CPath smooth;
    smooth.SetClosed(false);
    smooth.SetKind(1);
    smooth.SetPrecision(1);
    smooth.AddPoint(0, 0, 100);
    smooth.AddPoint(80, 0, 100);
    smooth.AddPoint(80, 80, 100);
    ASSERT_EQ(smooth.GetNodeCount(), 3);
    EXPECT_FLOAT_EQ(smooth.GetNode(1).x, (0 + 6 * 80 + 80) / 8.0f);
    EXPECT_FLOAT_EQ(smooth.GetNode(1).y, (0 + 0 + 80) / 8.0f);
    // Closed: one midpoint per point, then the first again.
    smooth.SetClosed(true);
    EXPECT_EQ(smooth.GetNodeCount(), 4);
    // Closed with precision 0 makes no nodes and reads none.
    smooth.SetPrecision(0);
    EXPECT_EQ(smooth.GetNodeCount(), 0);
    smooth.SetPrecision(12);
    EXPECT_EQ(smooth.GetPrecision(), 8);
    smooth.SetKind(5);
    EXPECT_EQ(smooth.GetKind(), 0);
}

TEST_F(PathTest, StartPath) {
    const int32_t path = AddPath({{0, 0}, {100, 0}});
    const int32_t dot = AddPath({{5, 5}});
    struct Case {
        int32_t path;
        bool relative;
        float speed, scale;
        int32_t index;
        float position, x, y, xstart;
    };
    const Case cases[] = {
        {path, true, 5, 1, path, 0, 30, 40, 30},       // stays where it is
        {path, false, 5, 1, path, 0, 0, 0, 0},         // onto the path's start
        {path, false, -5, 1, path, 1, 100, 0, 0},      // backward: onto its end
        {path, true, 5, -1, -1, 0, 30, 40, 0},         // bad scale cancels after storing
        {dot, true, 5, 1, -1, 0, 30, 40, 0},           // length 0
        {99, true, 5, 1, -1, 0, 30, 40, 0},            // missing
    };
    for (const Case& c : cases) {
        auto a = Make(30, 40);
        CInstance_StartPath(a.get(), c.path, c.relative, PATH_END_STOP, c.speed, c.scale, 0);
        EXPECT_EQ(a->i_pathindex, c.index) << c.path << " " << c.speed;
        EXPECT_EQ(a->i_pathposition, c.position) << c.path << " " << c.speed;
        EXPECT_EQ(a->i_x(), c.x) << c.path << " " << c.speed;
        EXPECT_EQ(a->i_y(), c.y) << c.path << " " << c.speed;
        EXPECT_EQ(a->i_pathxstart, c.xstart) << c.path << " " << c.speed;
    }
    auto cancelled = Make(0, 0);
    CInstance_StartPath(cancelled.get(), path, true, PATH_END_STOP, 5, -1, 0);
    EXPECT_EQ(cancelled->i_pathspeed, 5.0f);
    EXPECT_EQ(cancelled->i_pathscale, -1.0f);
    auto off = Make(0, 0);
    CInstance_StartPath(off.get(), path, true, PATH_END_STOP, 5, 1, 0);
    CInstance_StartPath(off.get(), -1, true, PATH_END_STOP, 0, 1, 0);
    EXPECT_EQ(off->i_pathindex, -1);
}

TEST_F(PathTest, AdvanceAndEndActions) {
    const int32_t path = AddPath({{0, 0}, {100, 0}});
    struct Case {
        int32_t end;
        float start, speed, scale;
        bool ended;
        int32_t index;
        float position, pathSpeed, x, xstart;
    };
    const Case cases[] = {
        {PATH_END_STOP, 0.5f, 5, 1, false, path, 0.55f, 5, 55, 0},
        {PATH_END_STOP, 0.5f, 5, 2, false, path, 0.525f, 5, 105, 0},  // scale 2 halves the step
        {PATH_END_STOP, 0.98f, 5, 1, true, -1, 1, 5, 100, 0},          // left on the end point
        {PATH_END_STOP, 0.02f, -5, 1, true, -1, 0, -5, 0, 0},
        {PATH_END_RESTART, 0.98f, 5, 1, true, path, 0.03f, 5, 3, 0},
        {PATH_END_RESTART, 0.02f, -5, 1, true, path, 0.97f, -5, 97, 0},
        {PATH_END_CONTINUE, 0.98f, 5, 1, true, path, 0.03f, 5, 103, 100},  // repeats to the right
        {PATH_END_CONTINUE, 0.02f, -5, 1, true, path, 0.97f, -5, -3, -100},
        {PATH_END_REVERSE, 0.97f, 5, 1, true, path, 0.98f, -5, 98, 0},
        {PATH_END_REVERSE, 0.04f, -5, 1, true, path, 0.01f, 5, 1, 0},
        {PATH_END_RESTART, 1.0f, 0, 1, false, path, 0.0f, 0, 0, 0},     // speed 0 reports no end
        {PATH_END_RESTART, 0.0f, 0, 1, false, path, 0.0f, 0, 0, 0},     // resting at 0 stays
        {7, 0.98f, 5, 1, true, -1, 1, 5, 100, 0},
    };
    for (const Case& c : cases) {
        auto a = Make(0, 0);
        CInstance_StartPath(a.get(), path, false, c.end, c.speed, c.scale, 0);
        a->i_pathposition = c.start;
        a->SetPolarKept(a->i_direction(), 3.0f);  // any own motion is replaced
        const bool ended = CInstance_AdvancePath(a.get());
        const std::string label = std::to_string(c.end) + " at " + std::to_string(c.start);
        EXPECT_EQ(ended, c.ended) << label;
        EXPECT_EQ(a->i_pathindex, c.index) << label;
        EXPECT_NEAR(a->i_pathposition, c.position, 1e-5) << label;
        EXPECT_EQ(a->i_pathspeed, c.pathSpeed) << label;
        EXPECT_NEAR(a->i_x(), c.x, 1e-3) << label;
        EXPECT_EQ(a->i_pathxstart, c.xstart) << label;
        EXPECT_EQ(a->i_speed(), 0.0f) << label;
        EXPECT_EQ(a->i_hspeed(), 0.0f) << label;
    }
}

TEST_F(PathTest, OrientationScaleAndDirectionOfTravel) {
    const int32_t path = AddPath({{0, 0}, {100, 0}});
    auto a = Make(10, 10);
    // Turned a quarter counter-clockwise on screen: the path runs upward.
    CInstance_StartPath(a.get(), path, true, PATH_END_STOP, 10, 2, 90);
    a->SetPolarKept(a->i_direction(), 1.0f);
    CInstance_AdvancePath(a.get());
    EXPECT_NEAR(a->i_x(), 10.0f, 1e-4);
    EXPECT_NEAR(a->i_y(), 0.0f, 1e-4);
    EXPECT_NEAR(a->i_direction(), 90.0f, 1e-4);
    // A path that is not followed does nothing.
    auto b = Make(1, 2);
    EXPECT_FALSE(CInstance_AdvancePath(b.get()));
    EXPECT_EQ(b->i_x(), 1.0f);
}

}  // namespace
