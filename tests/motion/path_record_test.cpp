// The path record: node lists for straight and smooth, open and closed paths,
// positions by fraction, editing, transforms and drawing into the batch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/vertex_batch.h"
#include "motion/builtins_motion.h"
#include "motion/path.h"
#include "motion/path_table.h"

namespace {

// Used both for the points put into a path and for the nodes expected back. The brace lists in the
// tables rely on the order x, y, speed.
struct Node {
    float x, y, speed;
};

// Adds to whatever points the path already holds, so callers pass a fresh path. The settings go in
// before the points.
void Fill(CPath& path, int32_t kind, bool closed, int32_t precision, const std::vector<Node>& points) {
    path.SetKind(kind);
    path.SetClosed(closed);
    path.SetPrecision(precision);
    for (const Node& p : points) path.AddPoint(p.x, p.y, p.speed);
}

std::vector<Node> Nodes(const CPath& path) {
    std::vector<Node> out;
    for (int32_t i = 0; i < path.GetNodeCount(); ++i) out.push_back({path.GetNode(i).x, path.GetNode(i).y, path.GetNode(i).speed});
    return out;
}

// The quadratic midpoint of the curve around b: (a + 6b + c) / 8.
Node Around(const Node& a, const Node& b, const Node& c) {
    // The curve runs from the middle of a-b to the middle of b-c with b as control point, and its
    // halfway point gives b six parts of eight. For (0, 0, 100), (80, 0, 50), (80, 80, 150) that
    // is x = 560 / 8 = 70, y = 80 / 8 = 10 and speed = 550 / 8 = 68.75.
    return {(a.x + 6 * b.x + c.x) / 8, (a.y + 6 * b.y + c.y) / 8, (a.speed + 6 * b.speed + c.speed) / 8};
}

TEST(PathRecord, NodeLists) {
    const Node p0{0, 0, 100}, p1{80, 0, 50}, p2{80, 80, 150};
    struct Case {
        const char* label;
        int32_t kind;
        bool closed;
        int32_t precision;
        std::vector<Node> points;
        std::vector<Node> nodes;
    };
    // A closed straight path repeats its first node at the end, even with a single point.
    // Precision 1 gives one midpoint per curve: an open path adds its two end points around them,
    // a closed one repeats the first midpoint instead. Precision 0 gives no curve nodes, so an
    // open path keeps only its ends and a closed one has no nodes at all.
    const Case cases[] = {
        {"empty", 1, true, 4, {}, {}},
        {"one point straight open", 0, false, 4, {p0}, {p0}},
        {"one point straight closed", 0, true, 4, {p0}, {p0, p0}},
        {"straight closed", 0, true, 4, {p0, p1, p2}, {p0, p1, p2, p0}},
        {"two points smooth open", 1, false, 4, {p0, p1}, {p0, p1}},
        {"three points smooth open", 1, false, 1, {p0, p1, p2}, {p0, Around(p0, p1, p2), p2}},
        {"three points smooth closed", 1, true, 1, {p0, p1, p2},
         {Around(p0, p1, p2), Around(p1, p2, p0), Around(p2, p0, p1), Around(p0, p1, p2)}},
        {"smooth open precision 0", 1, false, 0, {p0, p1, p2}, {p0, p2}},
        {"smooth closed precision 0", 1, true, 0, {p0, p1, p2}, {}},
    };
    for (const Case& c : cases) {
        CPath path;
        Fill(path, c.kind, c.closed, c.precision, c.points);
        const std::vector<Node> got = Nodes(path);
        // The sizes must agree before the loop, which indexes the expected list by the position in
        // the actual one.
        ASSERT_EQ(got.size(), c.nodes.size()) << c.label;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].x, c.nodes[i].x) << c.label << " node " << i;
            EXPECT_FLOAT_EQ(got[i].y, c.nodes[i].y) << c.label << " node " << i;
            EXPECT_FLOAT_EQ(got[i].speed, c.nodes[i].speed) << c.label << " node " << i;
        }
    }
}

TEST(PathRecord, DeeperSmoothingStaysWithinItsBound) {
    CPath path;
    Fill(path, 1, false, 8, {{0, 0, 100}, {1000, 0, 100}, {1000, 1000, 100}});
    // One curve: at most 2^8 - 1 nodes, plus the two end points.
    EXPECT_LE(path.GetNodeCount(), 255 + 2);
    // The lower bound shows that the curve really is split many times; the upper bound alone would
    // also accept a path with just its two ends.
    EXPECT_GT(path.GetNodeCount(), 100);
}

TEST(PathRecord, PositionsByFraction) {
    CPath path;  // an L: 100 right, then 100 down, speeds 100, 50, 150
    Fill(path, 0, false, 4, {{0, 0, 100}, {100, 0, 50}, {100, 100, 150}});
    EXPECT_FLOAT_EQ(path.GetLength(), 200.0f);
    // Each segment takes its length divided by a hundredth of the mean speed of its ends: (100 +
    // 50) / 2 = 75 gives 100 / 0.75, and (50 + 150) / 2 = 100 gives 100 / 1, about 233.3 together.
    EXPECT_FLOAT_EQ(path.GetTime(), 100.0f / 0.75f + 100.0f / 1.0f);
    struct Case {
        float t, x, y, speed;
    };
    // The fraction is one of length, not of time. At 0.25 the position is 50 of 200 along, halfway
    // down the first segment, so the speed is halfway from 100 to 50. Fractions below 0 or above 1
    // give the first or last node.
    const Case cases[] = {
        {-0.5f, 0, 0, 100}, {0, 0, 0, 100},     {0.25f, 50, 0, 75},  {0.5f, 100, 0, 50},
        {0.75f, 100, 50, 100}, {1, 100, 100, 150}, {7, 100, 100, 150},
    };
    for (const Case& c : cases) {
        float x, y, s;
        path.GetPosition(c.t, &x, &y, &s);
        EXPECT_FLOAT_EQ(x, c.x) << c.t;
        EXPECT_FLOAT_EQ(y, c.y) << c.t;
        EXPECT_FLOAT_EQ(s, c.speed) << c.t;
    }
    CPath none;
    float x, y, s;
    // The outputs start uninitialised, so a path without nodes must still write all three: the
    // origin and speed 100.
    none.GetPosition(0.5f, &x, &y, &s);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(s, 100.0f);
    // Two nodes at speed 0: the time is infinite, the positions are not.
    CPath still;
    Fill(still, 0, false, 4, {{0, 0, 0}, {10, 0, 0}});
    EXPECT_TRUE(std::isinf(still.GetTime()));
    // Because positions go by length, half of 10 is 5 even though the travel time is infinite.
    EXPECT_FLOAT_EQ(still.GetX(0.5f), 5.0f);
}

TEST(PathRecord, DefaultsSettersAndEditing) {
    CPath path;
    EXPECT_TRUE(path.IsClosed());
    EXPECT_EQ(path.GetPrecision(), 4);
    EXPECT_EQ(path.GetKind(), 0);
    struct SetCase {
        int32_t value, kind, precision;
    };
    // Each value goes to both setters. Precision is clamped to 0 to 8, so 12 becomes 8 and -3
    // becomes 0, while kind reads 0 after every value here except 1.
    for (const SetCase& c : {SetCase{12, 0, 8}, SetCase{-3, 0, 0}, SetCase{5, 0, 5}, SetCase{-1, 0, 0}, SetCase{1, 1, 1}}) {
        path.SetKind(c.value);
        path.SetPrecision(c.value);
        EXPECT_EQ(path.GetKind(), c.kind) << c.value;
        EXPECT_EQ(path.GetPrecision(), c.precision) << c.value;
    }
    // The loop above ends with kind 1. The path must be straight and open again for the length
    // check further down to hold.
    path.SetKind(0);
    path.SetClosed(false);
    // AddPoint returns the index of the new point.
    EXPECT_EQ(path.AddPoint(1, 1, 100), 0);
    EXPECT_EQ(path.AddPoint(3, 3, 100), 1);
    // By x, the list goes 1 3, then 1 2 3, then 1 2 3 4; the change makes it 0 2 3 4 and the
    // delete leaves 0 2 4.
    path.InsertPoint(1, 2, 2, 100);   // before index 1
    path.InsertPoint(3, 4, 4, 100);   // at the count: appends
    path.InsertPoint(5, 9, 9, 100);   // beyond: nothing
    path.ChangePoint(0, 0, 0, 50);
    path.ChangePoint(4, 9, 9, 9);     // out of range: nothing
    path.DeletePoint(2);              // the (3, 3) point
    path.DeletePoint(-1);
    ASSERT_EQ(path.GetCount(), 3);
    const float xs[] = {0, 2, 4};
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(path.GetPoint(i).x, xs[i]) << i;
    EXPECT_EQ(path.GetPoint(0).speed, 50.0f);
    // Reading past the end gives a stand-alone point at the origin with speed 1, unlike the speed
    // of 100 that GetPosition reports for an empty path.
    const PathPoint beyond = path.GetPoint(3);
    EXPECT_EQ(beyond.x, 0.0f);
    EXPECT_EQ(beyond.y, 0.0f);
    EXPECT_EQ(beyond.speed, 1.0f);
    // Two diagonal steps of (2, 2) are sqrt(8) each, together sqrt(32).
    EXPECT_FLOAT_EQ(path.GetLength(), std::sqrt(32.0f));

    CPath copy;
    copy.Assign(&path);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_FALSE(copy.IsClosed());
    // The source grows while it is being read, so the append must go by the count it had at the
    // start, 3, to end at 6.
    copy.Append(&copy);  // itself: the points double
    EXPECT_EQ(copy.GetCount(), 6);
    copy.Append(nullptr);
    EXPECT_EQ(copy.GetCount(), 6);
    path.Clear();
    EXPECT_EQ(path.GetCount(), 0);
    EXPECT_EQ(path.GetLength(), 0.0f);
    EXPECT_FALSE(path.IsClosed());  // settings stay
}

TEST(PathRecord, Transforms) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)(CPath&);
        std::vector<Node> points;
    };
    // Points (0, 0), (10, 0), (10, 20): centre (5, 10).
    const Case cases[] = {
        {"reverse", [](CPath& p) { p.Reverse(); }, {{10, 20, 3}, {10, 0, 2}, {0, 0, 1}}},
        {"mirror", [](CPath& p) { p.Mirror(); }, {{10, 0, 1}, {0, 0, 2}, {0, 20, 3}}},
        {"flip", [](CPath& p) { p.Flip(); }, {{0, 20, 1}, {10, 20, 2}, {10, 0, 3}}},
        {"shift", [](CPath& p) { p.Shift(5, -5); }, {{5, -5, 1}, {15, -5, 2}, {15, 15, 3}}},
        {"scale", [](CPath& p) { p.Scale(2, 0.5f); }, {{-5, 5, 1}, {15, 5, 2}, {15, 15, 3}}},
        // A positive angle turns anticlockwise on screen (y down).
        {"rotate", [](CPath& p) { p.Rotate(90); }, {{-5, 15, 1}, {-5, 5, 2}, {15, 5, 3}}},
    };
    // Mirror, flip, scale and rotate work around the centre of the bounding box. Scaling (0, 0)
    // gives x = 5 - 5 * 2 = -5 and y = 10 - 10 * 0.5 = 5; rotating it turns the offset (-5, -10)
    // into (-10, 5), which lands on (-5, 15).
    for (const Case& c : cases) {
        CPath path;
        Fill(path, 0, false, 4, {{0, 0, 1}, {10, 0, 2}, {10, 20, 3}});
        c.apply(path);
        ASSERT_EQ(path.GetCount(), 3) << c.label;
        for (int32_t i = 0; i < 3; ++i) {
            // Positions get a tolerance because rotation works with rounded sines and cosines.
            // Speeds are compared exactly, since a transform only carries them along with their
            // points.
            EXPECT_NEAR(path.GetPoint(i).x, c.points[i].x, 1e-4) << c.label << " " << i;
            EXPECT_NEAR(path.GetPoint(i).y, c.points[i].y, 1e-4) << c.label << " " << i;
            EXPECT_EQ(path.GetPoint(i).speed, c.points[i].speed) << c.label << " " << i;
        }
    }
    CPath one;
    one.AddPoint(3, 4, 100);
    one.Reverse();
    EXPECT_EQ(one.GetPoint(0).x, 3.0f);
}

// Vertices of the open batch, as the draw wrote them.
struct BatchVertex {
    // Filled by a raw memcpy from the batch, so the order and size of these fields must match what
    // the draw writes: three floats, then a 32-bit colour.
    float x, y, z;
    uint32_t colour;
};

std::vector<BatchVertex> BatchVertices() {
    std::vector<BatchVertex> out(static_cast<size_t>(g_VertexBatch.count));
    // The count is in vertices, not bytes. An empty batch is skipped, so the buffer is not asked
    // for when there is nothing to copy.
    if (!out.empty()) std::memcpy(out.data(), GR_BatchBuffer(), out.size() * sizeof(BatchVertex));
    return out;
}

TEST(PathRecord, DrawWritesOneLineStrip) {
    struct Case {
        const char* label;
        bool closed;
        std::vector<Node> points;
        bool absolute;
        float x, y;
        int32_t vertices;
        std::vector<std::pair<float, float>> expected;  // first vertices
    };
    // N is the length divided by 4, rounded down. A closed path gets N + 1 vertices, an open one
    // of length 10 gets 2, at t = 0 and 1/2. On the closed path t = 2/3 is 16/3 along, already on
    // the way back, so it falls on 8/3 again. Absolute adds x and y to the points; relative moves
    // the first point to (x, y).
    const Case cases[] = {
        // Length 8 closed: N = 2, k = 3 at t = 0, 1/3, 2/3.
        {"closed of length 8", true, {{0, 0, 100}, {4, 0, 100}}, true, 0, 0, 3, {{0, 0}, {8.0f / 3, 0}, {8.0f / 3, 0}}},
        {"open of length 10", false, {{0, 0, 100}, {10, 0, 100}}, false, 100, 50, 2, {{100, 50}, {105, 50}}},
        {"absolute offset", false, {{20, 0, 100}, {30, 0, 100}}, true, 1, 2, 2, {{21, 2}, {26, 2}}},
        {"too short", false, {{0, 0, 100}, {1, 0, 100}}, true, 0, 0, 0, {}},
        {"empty", true, {}, true, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        CPath path;
        Fill(path, 0, c.closed, 4, c.points);
        // The batch is global, so it is emptied first; otherwise the count and the first vertices
        // could belong to an earlier draw.
        ResetVerts();
        EXPECT_EQ(path.Draw(c.absolute, c.x, c.y, 0xFF00FF00u, 7.0f), c.vertices) << c.label;
        const std::vector<BatchVertex> v = BatchVertices();
        ASSERT_EQ(v.size(), static_cast<size_t>(c.vertices)) << c.label;
        // A path too short to draw adds nothing, so the kind of the batch says nothing about it.
        if (c.vertices > 0) {
            EXPECT_EQ(g_VertexBatch.kind, PR_LINESTRIP) << c.label;
        }
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(v[i].x, c.expected[i].first, 1e-4) << c.label << " " << i;
            EXPECT_NEAR(v[i].y, c.expected[i].second, 1e-4) << c.label << " " << i;
            EXPECT_EQ(v[i].z, 7.0f) << c.label;
            EXPECT_EQ(v[i].colour, 0xFF00FF00u) << c.label;
        }
        ResetVerts();
    }
}

TEST(PathRecord, DrawPathBuiltinDrawsThePathOfAnId) {
    const int32_t id = Path_Add();
    CPath* path = Path_Get(id);
    path->AddPoint(0, 0, 100);
    path->AddPoint(40, 0, 100);  // closed: length 80, N = 20, k = 21
    // The arguments are the path id, x, y and the absolute flag. With the flag at 0 the first
    // point, (0, 0), lands on x = 5.
    RValue args[4] = {RValue_MakeReal(id), RValue_MakeReal(5), RValue_MakeReal(6), RValue_MakeReal(0)};
    RValue result = RValue_MakeUndefined();
    ResetVerts();
    F_DrawPath(&result, nullptr, nullptr, 4, args);
    EXPECT_EQ(g_VertexBatch.count, 21);
    EXPECT_EQ(BatchVertices()[0].x, 5.0f);
    ResetVerts();
    // Path_Add appends, so id is the last slot and id + 1 lies just past the table.
    args[0] = RValue_MakeReal(id + 1);  // no such path: nothing
    F_DrawPath(&result, nullptr, nullptr, 4, args);
    EXPECT_EQ(g_VertexBatch.count, 0);
    // The path table outlives this test, so the added path must not be left for the next one.
    Path_FreeAll();
}

}  // namespace
