// Linear and potential steps and the planners, over a stand-in room: the
// instance hooks are replaced by a box world whose walls are rectangles, and
// every place test is recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "motion/motion_instance_hooks.h"
#include "motion/motion_planning.h"
#include "motion/path.h"

namespace {

struct Wall {
    float x1, y1, x2, y2;
};

// One instance (a point) in a room of walls.
struct BoxWorld {
    float x = 0, y = 0, direction = 0;
    std::vector<Wall> walls;
    std::vector<std::pair<float, float>> tests;  // every place test, in order
};
BoxWorld g_World;

void InstallBoxWorld() {
    MotionInstanceHooks& h = g_MotionInstanceHooks;
    h.getPosition = [](CInstance*, float* x, float* y, float* d) {
        *x = g_World.x;
        *y = g_World.y;
        *d = g_World.direction;
    };
    h.setPosition = [](CInstance*, float x, float y) {
        g_World.x = x;
        g_World.y = y;
    };
    h.setDirection = [](CInstance*, float d) {
        d = std::fmod(d, 360.0f);
        g_World.direction = d < 0 ? d + 360.0f : d;
    };
    h.placeClear = [](CInstance*, float x, float y, int32_t, bool) {
        g_World.tests.emplace_back(x, y);
        for (const Wall& w : g_World.walls)
            if (x >= w.x1 && x <= w.x2 && y >= w.y1 && y <= w.y2) return false;
        return true;
    };
}

class MotionPlanning : public ::testing::Test {
protected:
    void SetUp() override {
        g_World = BoxWorld{};
        g_PotentialSettings = PotentialSettings{};
        m_saved = g_MotionInstanceHooks;
        InstallBoxWorld();
    }
    void TearDown() override {
        g_MotionInstanceHooks = m_saved;
        g_PotentialSettings = PotentialSettings{};
    }
    CInstance* self = nullptr;  // the box world keeps the one instance itself
    MotionInstanceHooks m_saved{};
};

TEST_F(MotionPlanning, DirectionsAndDifferences) {
    struct Direction {
        float x2, y2, expected;
    };
    for (const Direction& c : {Direction{5, 0, 0}, Direction{0, -5, 90}, Direction{-5, 0, 180}, Direction{0, 5, 270},
                               Direction{0, 0, 0}, Direction{5, -5, 45}})
        EXPECT_NEAR(Motion_PointDirection(0, 0, c.x2, c.y2), c.expected, 1e-4) << c.x2 << "," << c.y2;
    struct Difference {
        float a, b, expected;
    };
    for (const Difference& c : {Difference{350, 10, 20}, Difference{-90, 270, 0}, Difference{0, 180, 180},
                                Difference{720, 30, 30}, Difference{1e30f, 1e30f, 0}})
        EXPECT_NEAR(Motion_AngleDifference(c.a, c.b), c.expected, 1e-3) << c.a << "," << c.b;
}

TEST_F(MotionPlanning, LinearSteps) {
    struct Step {
        float x, direction;
        bool answer;
    };
    // From (0, 0) to (10, 0) in steps of 4.
    for (const Step& s : {Step{4, 0, false}, Step{8, 0, false}, Step{10, 0, true}, Step{10, 0, true}}) {
        EXPECT_EQ(Motion_LinearStep(self, -3, false, 10, 0, 4), s.answer) << s.x;
        EXPECT_EQ(g_World.x, s.x);
        EXPECT_EQ(g_World.y, 0.0f);
        EXPECT_EQ(g_World.direction, s.direction);
    }
    // A destination that is the goal but blocked: answers true, does not move.
    g_World = BoxWorld{};
    g_World.walls = {{9, -1, 11, 1}};
    EXPECT_TRUE(Motion_LinearStep(self, -3, false, 10, 0, 50));
    EXPECT_EQ(g_World.x, 0.0f);
}

TEST_F(MotionPlanning, PotentialStepFansOutInOrder) {
    g_World.walls = {{12, -1000, 1000, 1000}};  // everything 12 or more to the right
    EXPECT_FALSE(Motion_PotentialStep(self, -3, false, 100, 0, 5));
    // Each candidate tests its look-ahead position (3 steps out) first; that
    // fails, so the step position is never tested.
    std::vector<float> tried;
    for (const auto& t : g_World.tests) tried.push_back(std::round(Motion_PointDirection(0, 0, t.first, t.second)));
    const std::vector<float> expected = {0, 0, 350, 10, 340, 20, 330, 30};
    EXPECT_EQ(tried, expected);
    // Nothing was free: it turned by the largest turn without moving.
    EXPECT_EQ(g_World.x, 0.0f);
    EXPECT_EQ(g_World.direction, 30.0f);

    // With room to walk it goes straight.
    g_World = BoxWorld{};
    EXPECT_FALSE(Motion_PotentialStep(self, -3, false, 100, 0, 5));
    EXPECT_EQ(g_World.x, 5.0f);
    // Within one step: onto the goal, answering true.
    g_World = BoxWorld{};
    EXPECT_TRUE(Motion_PotentialStep(self, -3, false, 3, -3, 5));
    EXPECT_EQ(g_World.x, 3.0f);
    EXPECT_NEAR(g_World.direction, 45.0f, 1e-4);
}

TEST_F(MotionPlanning, SettingsAreRaisedToOne) {
    Motion_PotentialSettings(false, 0, 0, 0);
    EXPECT_EQ(g_PotentialSettings.maxTurn, 1.0f);
    EXPECT_EQ(g_PotentialSettings.turnStep, 1.0f);
    EXPECT_EQ(g_PotentialSettings.lookAhead, 1.0f);
    EXPECT_FALSE(g_PotentialSettings.turnOnSpot);
    Motion_PotentialSettings(true, 45, 5, 2);
    EXPECT_EQ(g_PotentialSettings.maxTurn, 45.0f);
    EXPECT_EQ(g_PotentialSettings.lookAhead, 2.0f);
}

TEST_F(MotionPlanning, LinearPathStopsBeforeAWall) {
    g_World.direction = 123;
    g_World.walls = {{11, -5, 20, 5}};
    CPath path;
    path.SetPrecision(6);
    EXPECT_FALSE(Motion_LinearPath(self, &path, -3, false, 30, 0, 4));
    ASSERT_EQ(path.GetCount(), 3);  // start, 4, 8; 12 is in the wall
    EXPECT_EQ(path.GetPoint(2).x, 8.0f);
    EXPECT_FALSE(path.IsClosed());
    EXPECT_EQ(path.GetPrecision(), 6);
    EXPECT_EQ(g_World.x, 0.0f);  // back where it began
    EXPECT_EQ(g_World.direction, 123.0f);

    g_World.walls.clear();
    EXPECT_TRUE(Motion_LinearPath(self, &path, -3, false, 10, 0, 4));
    ASSERT_EQ(path.GetCount(), 4);  // 0, 4, 8, then the goal
    EXPECT_EQ(path.GetPoint(3).x, 10.0f);
    EXPECT_FALSE(Motion_LinearPath(self, nullptr, -3, false, 10, 0, 4));
    EXPECT_FALSE(Motion_LinearPath(self, &path, -3, false, 10, 0, 0));
    EXPECT_EQ(path.GetCount(), 4);  // refused plans leave the path alone
}

TEST_F(MotionPlanning, PotentialPathReachesOrGivesUp) {
    CPath path;
    EXPECT_TRUE(Motion_PotentialPath(self, &path, -3, false, 20, 0, 4, 2));
    EXPECT_EQ(path.GetPoint(path.GetCount() - 1).x, 20.0f);
    EXPECT_EQ(g_World.x, 0.0f);

    // A closed box around the start: no step is ever free, it stalls.
    g_World.walls = {{-100, -100, 100, -1}, {-100, 1, 100, 100}, {-100, -100, -1, 100}, {1, -100, 100, 100}};
    EXPECT_FALSE(Motion_PotentialPath(self, &path, -3, false, 50, 0, 4, 2));
    // The start, then 101 stalled iterations, each adding a point.
    EXPECT_EQ(path.GetCount(), 1 + 101);
    EXPECT_EQ(path.GetLength(), 0.0f);

    // A wall across the way: the detour is longer than twice the distance.
    g_World = BoxWorld{};
    g_World.walls = {{30, -60, 40, 60}};
    EXPECT_FALSE(Motion_PotentialPath(self, &path, -3, false, 100, 0, 5, 1.0f));
    EXPECT_GT(path.GetLength(), 100.0f);
    EXPECT_FALSE(Motion_PotentialPath(self, &path, -3, false, 100, 0, 5, 0.5f));  // factor below 1: refused
    // Goals, steps and factors that are not finite would walk without end.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    path.Clear();
    path.AddPoint(7, 7, 100);
    EXPECT_FALSE(Motion_PotentialPath(self, &path, -3, false, inf, 0, 5, 2));
    EXPECT_FALSE(Motion_PotentialPath(self, &path, -3, false, 100, 0, 5, inf));
    EXPECT_FALSE(Motion_LinearPath(self, &path, -3, false, 0, nan, 4));
    EXPECT_FALSE(Motion_LinearPath(self, &path, -3, false, 10, 0, inf));
    EXPECT_EQ(path.GetCount(), 1);
}

}  // namespace
