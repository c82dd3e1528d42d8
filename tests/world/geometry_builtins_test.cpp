// point_in_* and rectangle_in_*, called by name, over their edge cases.
#include <gtest/gtest.h>

#include <vector>

#include "world/geometry_tests.h"
#include "world/game_world_fixture.h"

namespace {

using GeometryBuiltins = GameWorld;

struct Case {
    const char* name;
    std::vector<double> args;
    double answer;
};

TEST_F(GeometryBuiltins, EdgeCases) {
    const Case cases[] = {
        {"point_in_rectangle", {10, 20, 10, 20, 30, 40}, 1},      // on a corner
        {"point_in_rectangle", {30, 40, 10, 20, 30, 40}, 1},
        {"point_in_rectangle", {31, 40, 10, 20, 30, 40}, 0},
        {"point_in_rectangle", {20, 30, 30, 20, 10, 40}, 0},      // x1 > x2 holds nothing
        {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},     // at the first vertex
        {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0},     // middle of the second edge
        {"point_in_triangle", {2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {1, 1, 0, 0, 5, 5, 10, 10}, 0},     // degenerate
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},                  // on the circle
        {"point_in_circle", {3, 4.01, 0, 0, 5}, 0},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 0, 0, 10, 10}, 1},    // identical
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10, 0, 20, 10}, 2},   // a shared edge
        {"rectangle_in_rectangle", {0, 0, 30, 30, 10, 10, 20, 20}, 2},  // destination inside
        {"rectangle_in_rectangle", {0, 0, 10, 10, 11, 0, 20, 10}, 0},
        {"rectangle_in_rectangle", {0, 5, 30, 6, 10, 0, 20, 20}, 2},    // crossing, no corner inside
        {"rectangle_in_triangle", {0, 0, 100, 100, 40, 40, 60, 40, 50, 60}, 0},  // triangle inside
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_triangle", {1, 1, 8, 8, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_circle", {0, 0, 10, 10, 5, 5, 0}, 2},            // radius 0 inside
        {"rectangle_in_circle", {-1, -1, 1, 1, 0, 0, 5}, 1},
        {"rectangle_in_circle", {10, 10, 20, 20, 0, 0, 5}, 0},
    };
    for (const Case& c : cases) {
        std::vector<Val> args;
        for (double a : c.args) args.emplace_back(a);
        EXPECT_EQ(Num(c.name, args), c.answer) << c.name << " " << ::testing::PrintToString(c.args);
    }
    EXPECT_TRUE(Game_PointInTriangle(2, 2, 0, 0, 10, 0, 0, 10));
}

}  // namespace
