// The game step: phase order and the skip rule, alarms, timelines, image
// animation, depth re-sorting, the step ended by a room change, the boundary
// and view events, and the main loop's frame-rate arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "runner/step/boundary_events.h"
#include "runner/step/game_step.h"
#include "gamedata/general_info.h"
#include "world/instance_create.h"
#include "runner/app/main_loop.h"
#include "runner/step/step_events.h"
#include "runner/step_world_fixture.h"
#include "gamedata/timelines.h"

namespace {

using Trace = std::vector<std::string>;
std::string Id(const CInstance* i) { return std::to_string(i->i_id); }

class GameStepTest : public StepWorld {};

TEST_F(GameStepTest, PhasesRunInOrderAndSkipInstancesMadeOrDestroyedDuringThem) {
    Kind(0, "obj_p", {{3, 1}, {3, 0}, {3, 2}, {2, 0}});
    Kind(1, "obj_q", {{0, 0}, {1, 0}, {3, 0}, {3, 2}});
    CInstance* p = Spawn(0);
    CInstance* q = Spawn(1);
    p->i_timer[0] = 1;
    int32_t made = -1;
    On(0, 3, 1, [q](CInstance*, CInstance*) { Command_InstanceDestroy(q); });
    On(0, 3, 0, [&made](CInstance*, CInstance*) { made = Command_InstanceCreate(1, 5, 5)->i_id; });
    const std::string pid = Id(p), qid = Id(q);
    // Other tests of the program step too: the step adds one to the count.
    const int32_t stepsBefore = g_GameStepCount;
    GameStep();
    const std::string nid = std::to_string(made);
    EXPECT_EQ(Take(), (Trace{"obj_p:3:1:" + pid, "obj_q:1:0:" + qid, "obj_p:2:0:" + pid, "obj_p:3:0:" + pid,
                             "obj_q:0:0:" + nid, "obj_p:3:2:" + pid, "obj_q:3:2:" + nid}));
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{p->i_id, made}));
    EXPECT_EQ(g_GameStepCount, stepsBefore + 1);
}

TEST_F(GameStepTest, AlarmsCountDownOnlyWithAnEventAndFireAtZero) {
    Kind(0, "obj_alarm", {{2, 0}});
    Kind(1, "obj_plain", {});
    const struct {
        int32_t start;
        std::vector<int32_t> firedInSteps;
        int32_t after;  // after four phases
    } cases[] = {{1, {1}, -1}, {0, {}, -1}, {-1, {}, -1}, {3, {3}, -1}, {6, {}, 2}};
    for (const auto& c : cases) {
        CInstance* a = Spawn(0);
        CInstance* plain = Spawn(1);
        a->i_timer[0] = plain->i_timer[0] = c.start;
        std::vector<int32_t> fired;
        for (int32_t step = 1; step <= 4; ++step) {
            Run_AlarmEvents();
            if (!Take().empty()) fired.push_back(step);
        }
        EXPECT_EQ(fired, c.firedInSteps) << "start " << c.start;
        EXPECT_EQ(a->i_timer[0], c.after) << "start " << c.start;
        EXPECT_EQ(plain->i_timer[0], c.start) << "no alarm event: no count-down";
        a->i_marked() = plain->i_marked() = 1;
        m_room->RemoveDeadInstances();
    }
}

TEST_F(GameStepTest, TimelinesRunTheirMomentsByPositionSpeedAndLoop) {
    Kind(0, "obj_t", {});
    const int32_t line = TimeLine_Add();
    for (int32_t time : {0, 10, 20}) {
        auto* moment = new CEvent();
        moment->m_pCode = &m_code;
        moment->m_pDefined = moment;
        TimeLine_Get(line)->AppendMoment(time, reinterpret_cast<intptr_t>(moment));
    }
    const struct {
        float position, speed;
        bool loop;
        float setBefore;  // position set before the first step (-1: none)
        std::vector<std::string> perStep;  // moment times run in steps 1 to 4
        float end;
    } cases[] = {
        {0, 5, false, -1, {"0", "", "10", ""}, 20},
        {20, -5, false, -1, {"20", "", "10", ""}, 0},
        {20, 1, true, -1, {"20", "0", "", ""}, 3},
        {0, 0, false, 15, {"0 10", "", "", ""}, 15},
    };
    for (const auto& c : cases) {
        CInstance* i = Spawn(0);
        i->i_timelineindex = line;
        i->Hot().i_timelinerunning = 1;
        i->i_timelineposition = c.position;
        i->m_timelinePrevious = c.position;
        i->i_timelinespeed = c.speed;
        i->i_timelineloop = c.loop ? 1 : 0;
        if (c.setBefore >= 0) i->i_timelineposition = c.setBefore;
        std::vector<std::string> perStep;
        for (int step = 0; step < 4; ++step) {
            Run_TimelineEvents();
            std::string times;
            for (const std::string& t : Take()) {
                // "obj_t:<timeline kind>:<time>:<id>"
                const size_t a = t.find(':', t.find(':') + 1) + 1;
                times += (times.empty() ? "" : " ") + t.substr(a, t.find(':', a) - a);
            }
            perStep.push_back(times);
        }
        EXPECT_EQ(perStep, c.perStep) << "from " << c.position << " speed " << c.speed;
        EXPECT_FLOAT_EQ(i->i_timelineposition, c.end);
        i->i_marked() = 1;
        m_room->RemoveDeadInstances();
    }
    TimeLine_Delete(line);
}

TEST_F(GameStepTest, ImageAnimationWrapsWithAnimationEnd) {
    Kind(0, "obj_anim", {{7, 7}});
    CSprite three;
    three.m_frameCount = 3;
    const int32_t sprite = Sprite_AddRecord("spr_three", three);
    const struct {
        int32_t sprite;
        float start, speed;
        float index;
        bool animationEnd;
    } cases[] = {
        {-1, 0, 0, 0, true},      // no sprite: 0 frames, every step ends an animation
        {-1, 0, 0.5f, 0.5f, true},
        {sprite, 0, -1, 2, true},  // -1 wraps to the last frame
        {sprite, 1, 1, 2, false},
        {sprite, 2.5f, 1, 0.5f, true},
    };
    for (const auto& c : cases) {
        CInstance* i = Spawn(0);
        i->i_spriteindex() = c.sprite;
        i->i_imageindex() = c.start;
        i->i_imagespeed() = c.speed;
        Run_AdvanceImage(i);
        EXPECT_FLOAT_EQ(i->i_imageindex(), c.index) << "sprite " << c.sprite << " from " << c.start;
        EXPECT_EQ(!Take().empty(), c.animationEnd) << "sprite " << c.sprite << " from " << c.start;
        i->i_marked() = 1;
        m_room->RemoveDeadInstances();
    }
    Assets_ClearTables();
}

TEST_F(GameStepTest, DepthChangesResortOnceAfterThePhaseByTheLatestDepth) {
    Kind(0, "obj_d", {});
    CInstance* a = Spawn(0);
    CInstance* b = Spawn(0);
    CInstance* c = Spawn(0);
    a->i_depth = 5;
    PendingDepthChanges.Add(a);
    a->i_depth = -5;
    PendingDepthChanges.Add(a);
    b->i_depth = 0;  // same depth again: goes after every instance of equal depth
    PendingDepthChanges.Add(b);
    Run_ApplyPendingChanges();
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{a->i_id, c->i_id, b->i_id}));
    EXPECT_EQ(PendingDepthChanges.m_count, 0);
}

TEST_F(GameStepTest, ARoomChangeEndsTheStepAfterThePhaseThatAskedForIt) {
    Kind(0, "obj_goto", {{3, 1}, {3, 0}, {3, 2}});
    CInstance* i = Spawn(0);
    CInstance* gone = Spawn(0);
    On(0, 3, 1, [gone](CInstance* self, CInstance*) {
        if (self == gone) return;
        New_Room = 3;
        gone->i_depth = -1;
        PendingDepthChanges.Add(gone);
    });
    const int32_t steps = g_GameStepCount;
    GameStep();
    // With the change pending the other instance's step events are held back.
    EXPECT_EQ(Take(), (Trace{"obj_goto:3:1:" + Id(i)}));
    EXPECT_EQ(g_GameStepCount, steps);
    // The pending change of the last phase was applied before the step ended.
    EXPECT_EQ(ActiveIds().front(), gone->i_id);
}

TEST_F(GameStepTest, OutsideRoomFiresOnLeavingAndBoundaryEveryStepOutside) {
    Kind(0, "obj_edge", {{7, 0}, {7, 1}});
    CInstance* i = Spawn(0, 100, 100);
    const struct {
        float x;
        bool outsideEvent, boundaryEvent;
    } steps[] = {{100, false, false}, {640, false, false},  {640.5f, true, true}, {800, false, true},
                 {100, false, false}, {-0.5f, true, true}, {320, false, false}};
    for (const auto& s : steps) {
        i->SetPosition(s.x, 100);
        Run_OtherEvents();
        const Trace t = Take();
        const bool outside = std::find(t.begin(), t.end(), "obj_edge:7:0:" + Id(i)) != t.end();
        const bool boundary = std::find(t.begin(), t.end(), "obj_edge:7:1:" + Id(i)) != t.end();
        EXPECT_EQ(outside, s.outsideEvent) << "x " << s.x;
        EXPECT_EQ(boundary, s.boundaryEvent) << "x " << s.x;
    }
}

TEST_F(GameStepTest, ViewEventsFollowTheViewShape) {
    Kind(0, "obj_view", {{7, 40}, {7, 50}});
    CSprite box;
    box.m_width = box.m_height = 10;
    box.m_bboxRight = box.m_bboxBottom = 9;
    const int32_t sprite = Sprite_AddRecord("spr_box", box);
    CInstance* point = Spawn(0, 500, 500);
    CInstance* boxed = Spawn(0, 95, 50);  // straddles the right edge of view 0
    boxed->SetSpriteIndex(sprite);
    RoomView& v = *m_room->m_pViews[0];
    v.visible = 1;
    v.xview = 0, v.yview = 0, v.wview = 100, v.hview = 100;
    // Views disabled in the room: no view events at all.
    Run_OtherEvents();
    EXPECT_EQ(Take(), Trace{});
    m_room->m_enableViews = 1;
    Run_OtherEvents();
    EXPECT_EQ(Take(), (Trace{"obj_view:7:40:" + Id(point), "obj_view:7:50:" + Id(boxed)}));
    // A view turned by 45 degrees: a point inside its axis-aligned bounds but
    // beyond a slanted edge is outside it.
    v.angle = 45;
    const ViewBounds rotated = Run_ComputeViewBounds(m_room, 0);
    EXPECT_TRUE(rotated.exact);
    EXPECT_TRUE(Run_PointOutsideView(rotated, static_cast<float>(rotated.minX) + 2,
                                     static_cast<float>(rotated.minY) + 2));
    EXPECT_FALSE(Run_PointOutsideView(rotated, 50, 50));
    Assets_ClearTables();
}

TEST(MainLoopTest, FrameRateWaitAndDisplayHold) {
    const struct {
        int32_t rate;
        int64_t elapsed, wait;
    } waits[] = {{60, 0, 16666}, {60, 20000, 0}, {30, 10000, 23333}, {1, -5000000, 1000000}, {0, 0, 1000000}};
    for (const auto& w : waits) EXPECT_EQ(MainLoop_FrameWait(w.rate, w.elapsed), w.wait) << w.rate << " " << w.elapsed;

    const struct {
        int32_t rate, vsync, interval;
    } holds[] = {{30, 1, 2}, {45, 1, 0}, {60, 1, 1}, {60, 2, 2}, {15, 1, 4}, {12, 1, 0}};
    for (const auto& h : holds)
        EXPECT_EQ(MainLoop_DisplaySwapInterval(60.0, h.rate, h.vsync), h.interval) << "rate " << h.rate;
}

// Frames held to a 60 Hz display: a swap that waits gives frames a refresh
// (or, held two refreshes, two) long and is trusted; frames that come much
// faster (no vertical blank) hand the pacing back to the loop's sleep.
TEST(MainLoopTest, TheSwapPacesHeldFramesOnlyWhileItWaitsForTheDisplay) {
    const struct {
        int32_t interval;
        int64_t frame;   // microseconds each frame took
        bool paces;
    } cases[] = {{1, 16667, true}, {1, 14000, true}, {1, 3000, false}, {2, 16667, false}, {2, 33333, true}};
    for (const auto& c : cases) {
        g_MainLoop = MainLoopState{};
        bool paces = true;
        for (int k = 0; k < 40; ++k) paces = MainLoop_SwapPaces(c.interval, 60.0, c.frame);
        EXPECT_EQ(paces, c.paces) << c.interval << " " << c.frame;
    }
    g_MainLoop = MainLoopState{};
    // The first frames (buffers still free) are not judged.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(MainLoop_SwapPaces(1, 60.0, 100));
    EXPECT_FALSE(MainLoop_SwapPaces(1, 0.0, 16667));   // no known refresh rate
    g_MainLoop = MainLoopState{};
}

TEST(MainLoopTest, FrameRateComesFromTheTimerOrTheRoomAndIsAtLeastOne) {
    const bool newFormat = g_GeneralInfo.newFormat;
    const struct {
        bool newFormat;
        double wanted;
        int32_t roomSpeed;
        int32_t rate;
        bool noWait;
        int32_t roomSpeedAfter;
    } cases[] = {
        {true, 60, 30, 60, false, 30},
        {true, 0.5, 30, 1, false, 30},  // below one frame per second: 1, not a division by zero
        {true, 0, 30, 60, true, 30},
        {false, 60, 45, 45, false, 45},
        {false, 60, 0, 1, false, 1},  // corrected in the room itself
    };
    CRoom room;
    for (const auto& c : cases) {
        g_GeneralInfo.newFormat = c.newFormat;
        g_RunnerGlobals.m_frameTimer.SetFPS(c.wanted);
        room.m_speed = c.roomSpeed;
        Room_SetCurrent(0, &room);
        bool noWait = false;
        EXPECT_EQ(MainLoop_ChooseFrameRate(&noWait), c.rate) << c.wanted << " " << c.roomSpeed;
        EXPECT_EQ(noWait, c.noWait);
        EXPECT_EQ(room.m_speed, c.roomSpeedAfter);
        EXPECT_GT(MainLoop_FrameWait(c.rate, 0), 0);
    }
    Room_SetCurrent(0, nullptr);
    g_RunnerGlobals.m_frameTimer.SetFPS(0);
    g_GeneralInfo.newFormat = newFormat;
}

}  // namespace
