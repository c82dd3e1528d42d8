// The keyboard and mouse event phases: which events run, in which order, on
// which instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "gamedata/general_info.h"
#include "graphics/graphics_state.h"
#include "platform/input_state.h"
#include "platform/window_options.h"
#include "runner/step/input_events.h"
#include "runner/step_world_fixture.h"
#include "world/instance_create.h"

namespace {

using Trace = std::vector<std::string>;

class InputEventsTest : public StepWorld {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        IO_Init();
        g_GeneralInfo.newFormat = false;
        g_bWindowVisible = 1;
        PointAt(5, 5);
        CSprite box;
        box.m_width = box.m_height = 10;
        box.m_bboxRight = box.m_bboxBottom = 9;
        m_sprite = Sprite_AddRecord("spr_box", box);
    }
    void TearDown() override {
        StepWorld::TearDown();
        Assets_ClearTables();
        g_GeneralInfo.newFormat = false;
        g_bWindowVisible = 1;
        IO_Init();
    }
    // The latched pointer of device 0; without views it maps to the room as it is.
    static void PointAt(int32_t x, int32_t y) {
        g_IOState.mouseX[0] = x;
        g_IOState.mouseY[0] = y;
    }
    CInstance* Boxed(int32_t object, float x, float y) {
        CInstance* i = Spawn(object, x, y);
        i->SetSpriteIndex(m_sprite);
        return i;
    }
    // The trace without the instance ids: "object:kind:sub".
    Trace Events() {
        Trace t;
        for (const std::string& s : Take()) t.push_back(s.substr(0, s.rfind(':')));
        return t;
    }
    int32_t m_sprite = -1;
};

TEST_F(InputEventsTest, KeysInAscendingOrderThenAnyOrNoKey) {
    std::vector<std::pair<int32_t, int32_t>> events;
    for (int32_t kind : {5, 9, 10})
        for (int32_t sub : {0, 1, 3, 8, 65, 66, 128}) events.push_back({kind, sub});
    Kind(0, "obj_k", events);
    Spawn(0);
    Event_HandleKeyboard();
    EXPECT_EQ(Events(), (Trace{"obj_k:5:0", "obj_k:9:0", "obj_k:10:0"}));

    IOState& s = g_IOState;
    s.keyPressed[66] = s.keyReleased[66] = 1;  // pressed and released between steps
    s.keyDown[65] = 1;
    s.keyDown[3] = s.keyPressed[3] = 1;  // codes below 8 raise nothing of their own
    s.keyReleased[128] = 1;
    Event_HandleKeyboard();
    EXPECT_EQ(Events(), (Trace{"obj_k:5:65", "obj_k:5:66", "obj_k:9:66", "obj_k:10:66", "obj_k:10:128", "obj_k:5:1",
                               "obj_k:9:1", "obj_k:10:1"}));
}

// Keys are met in ascending order whichever stand together: held keys
// beside idle ones and the highest key with events raise theirs, and a
// key whose state an earlier key's event sets raises its own in the same
// phase (one below the setter's does not).
TEST_F(InputEventsTest, AKeySetByAnEarlierKeysEventIsMetInTheSamePhase) {
    std::vector<std::pair<int32_t, int32_t>> events;
    for (int32_t sub : {8, 9, 12, 15, 16, 20, 100, 128}) events.push_back({5, sub});
    Kind(0, "obj_k", events);
    Spawn(0);
    IOState& s = g_IOState;
    for (int32_t key : {8, 15, 16, 128}) s.keyDown[key] = 1;
    s.keyDown[9] = s.keyDown[100] = 1;
    On(0, 5, 9, [](CInstance*, CInstance*) {
        g_IOState.keyDown[12] = 1;       // beside it
        g_IOState.keyPressed[100] = 1;   // further on, already held
    });
    On(0, 5, 100, [](CInstance*, CInstance*) { g_IOState.keyDown[20] = 1; });
    Event_HandleKeyboard();
    EXPECT_EQ(Events(), (Trace{"obj_k:5:8", "obj_k:5:9", "obj_k:5:12", "obj_k:5:15", "obj_k:5:16", "obj_k:5:100",
                               "obj_k:5:128"}));
    On(0, 5, 9, [](CInstance*, CInstance*) {});
    On(0, 5, 100, [](CInstance*, CInstance*) {});
    Event_HandleKeyboard();
    EXPECT_EQ(Events(), (Trace{"obj_k:5:8", "obj_k:5:9", "obj_k:5:12", "obj_k:5:15", "obj_k:5:16", "obj_k:5:20",
                               "obj_k:5:100", "obj_k:5:128"}));
}

TEST_F(InputEventsTest, MouseEventsRunUnderThePointerOrGloballyInOrder) {
    std::vector<std::pair<int32_t, int32_t>> events;
    for (int32_t sub : {0, 1, 3, 4, 5, 7, 12, 13, 50, 53, 56, 60, 61}) events.push_back({6, sub});
    Kind(0, "obj_m", events);
    Boxed(0, 0, 0);      // under the pointer at (5, 5)
    Boxed(0, 100, 100);  // elsewhere: global events only
    Event_HandleMouse();
    EXPECT_EQ(Events(), (Trace{"obj_m:6:3"}));

    IOState& s = g_IOState;
    s.mousePressed[0] = 1;  // left pressed (a virtual button: pressed but not down)
    s.mousePressed[1] = 1;  // right pressed too
    s.wheelUp[0] = 1;
    Event_HandleMouse();
    EXPECT_EQ(Events(), (Trace{"obj_m:6:0", "obj_m:6:50", "obj_m:6:50", "obj_m:6:1", "obj_m:6:4", "obj_m:6:12",
                               "obj_m:6:12", "obj_m:6:53", "obj_m:6:53", "obj_m:6:5", "obj_m:6:12", "obj_m:6:12",
                               "obj_m:6:60", "obj_m:6:60"}));

    // The newer order: pressed events before the held ones.
    g_GeneralInfo.newFormat = true;
    s.mousePressed[1] = s.wheelUp[0] = 0;
    s.mouseReleased[0] = 1;
    Event_HandleMouse();
    EXPECT_EQ(Events(), (Trace{"obj_m:6:4", "obj_m:6:12", "obj_m:6:12", "obj_m:6:53", "obj_m:6:53", "obj_m:6:0",
                               "obj_m:6:50", "obj_m:6:50", "obj_m:6:7", "obj_m:6:13", "obj_m:6:13", "obj_m:6:56",
                               "obj_m:6:56"}));
}

TEST_F(InputEventsTest, EnterAndLeaveRunOnceWhenThePointerCrossesTheInstance) {
    Kind(0, "obj_hover", {{6, 10}, {6, 11}});
    Boxed(0, 0, 0);
    Trace perStep;
    for (int32_t x : {50, 5, 6, 50, 50, 5}) {
        PointAt(x, 5);
        Event_HandleMouse();
        std::string line;
        for (const std::string& e : Events()) line += e + " ";
        perStep.push_back(line);
    }
    EXPECT_EQ(perStep, (Trace{"", "obj_hover:6:10 ", "", "obj_hover:6:11 ", "", "obj_hover:6:10 "}));
}

TEST_F(InputEventsTest, InstancesMadeDuringAMouseEventMissTheRestOfIt) {
    Kind(0, "obj_maker", {{6, 53}});
    Boxed(0, 0, 0);
    bool made = false;
    On(0, 6, 53, [&made](CInstance*, CInstance*) {
        if (!made) {
            made = true;
            Command_InstanceCreate(0, 0, 0);
        }
    });
    g_IOState.mousePressed[0] = 1;
    Event_HandleMouse();
    EXPECT_EQ(Events(), (Trace{"obj_maker:6:53"}));
}

TEST_F(InputEventsTest, HiddenWindowRaisesNoMouseEvents) {
    Kind(0, "obj_m", {{6, 3}, {6, 10}, {5, 0}});
    Boxed(0, 0, 0);
    g_bWindowVisible = 0;
    Event_HandleMouse();
    Event_HandleKeyboard();
    EXPECT_EQ(Events(), (Trace{"obj_m:5:0"}));
}

}  // namespace
