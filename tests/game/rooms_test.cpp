// The real game's first rooms, played by the game test host on build/game.ios:
// rm_setup's creation code gives view 0 the window's size; the title's and
// the hub's instance creation code (code indices 599-613) give each placed
// instance its slot, delete-button number, planet or depth; the host carries
// the game from room 0 to room 1 and sees a key, a pad button, a sound and
// the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "room/room.h"
#include "room/room_table.h"
#include "script/vm/code.h"
#include "world/instance.h"

// The real game's room creation code of rm_setup, called directly.
void lwl_Room_rm_setup_Create(CInstance* self, CInstance* other);

namespace rooms_test {

namespace {

using game_test::GameHost;

constexpr int32_t kSetup = 0, kTitle = 1, kSpace = 2;
constexpr int kEnter = 13, kFace1 = 32769;

// Code index -> id of the instance the room's record places with that
// creation code (the code object keeps its index in the file's code table).
struct Placed {
    int32_t id = 0;
    std::string codeName;
};
std::map<int32_t, Placed> PlacedByCode(int32_t room) {
    std::map<int32_t, Placed> out;
    CRoom* data = Room_Data(room);
    if (data == nullptr) return out;
    for (int32_t i = 0; i < data->InstanceRecords().m_count; ++i) {
        const RoomInstanceRecord& r = data->InstanceRecords().m_pItems[i];
        const CCode* code = r.objectIndex >= 0 ? Code_GetByIndex(r.creationCode) : nullptr;
        if (code != nullptr) out[code->m_index] = {r.id, code->m_pName != nullptr ? code->m_pName : ""};
    }
    return out;
}

// The name of a room's creation code, or "".
std::string RoomCodeName(int32_t room) {
    CRoom* data = Room_Data(room);
    const CCode* code = data != nullptr ? data->m_pCreationCode : nullptr;
    return code != nullptr && code->m_pName != nullptr ? code->m_pName : "";
}

class RealGameTest : public ::testing::Test {
protected:
    void TearDown() override { host.Stop(); }
    GameHost host;
};

// The start: rm_setup (room 0) is entered first, and obj_setup's Game Start
// asks for the title; the runner makes the change as the start ends.
TEST_F(RealGameTest, StartsInSetupAndGoesToTitle) {
    ASSERT_TRUE(host.Start());
    ASSERT_EQ(host.RoomCalls().size(), 1u);
    EXPECT_EQ(host.RoomCalls()[0].function, "room_goto");
    EXPECT_EQ(host.RoomCalls()[0].room, kSetup);
    EXPECT_EQ(host.RoomCalls()[0].args, std::vector<double>{kTitle});
    EXPECT_EQ(host.Room(), kTitle);
    EXPECT_EQ(RoomCodeName(kSetup), "lwl_Room_rm_setup_Create");
    EXPECT_EQ(RoomCodeName(kTitle), "lwl_Room_rm_title_Create");
}

// rm_setup's creation code: view 0's port and view take the window's size,
// whatever it is (the window is set at start and changed mid-test).
TEST_F(RealGameTest, SetupCreationCodeGivesViewZeroTheWindowSize) {
    GameHost::Options o;
    o.width = 800;
    o.height = 500;
    ASSERT_TRUE(host.Start(o));
    ASSERT_EQ(host.WindowWidth(), 800);
    ASSERT_EQ(host.WindowHeight(), 500);
    const struct {
        int w, h;
    } sizes[] = {{800, 500}, {1024, 768}};
    for (const auto& s : sizes) {
        if (host.WindowWidth() != s.w) {
            host.SetWindowSize(s.w, s.h);
            host.Step();
        }
        ASSERT_EQ(host.WindowWidth(), s.w);
        CInstance* any = host.Instances("obj_title").at(0);
        lwl_Room_rm_setup_Create(any, any);
        EXPECT_EQ(host.Global("view_wport", 0), s.w);
        EXPECT_EQ(host.Global("view_hport", 0), s.h);
        EXPECT_EQ(host.Global("view_wview", 0), s.w);
        EXPECT_EQ(host.Global("view_hview", 0), s.h);
    }
}

TEST_F(RealGameTest, TitleAndHubInstanceCreationCode) {
    ASSERT_TRUE(host.Start());
    ASSERT_EQ(host.Room(), kTitle);
    const double none = NAN;
    const struct Row {
        int32_t code, room;
        const char* object;  // null: not fixed
        const char* variable;
        double value;
        double depth;  // NaN: not set by the code
    } rows[] = {
        {599, kTitle, "obj_profile", "profile_id", 2, none},
        {600, kTitle, "obj_profile", "profile_id", 3, none},
        {601, kTitle, "obj_profile", "profile_id", 4, none},
        {602, kTitle, "obj_profile", "profile_id", 1, none},
        {603, kTitle, "obj_profile_delete", "num", 1, none},
        {604, kTitle, "obj_profile_delete", "num", 2, none},
        {605, kTitle, "obj_profile_delete", "num", 3, none},
        {606, kTitle, "obj_profile_delete", "num", 4, none},
        {607, kSpace, "obj_planets", "image_index", 4, none},
        {608, kSpace, "obj_planets", "image_index", 3, none},
        {609, kSpace, "obj_planets", "image_index", 2, none},
        {610, kSpace, "obj_planets", "image_index", 1, -1},
        {611, kSpace, "obj_planets", "image_index", 0, none},
        {612, kSpace, nullptr, nullptr, 0, -2},
        {613, kSpace, "obj_sun", "xstart", 500, -1},  // the sun right of the boss's remark box
    };
    for (int32_t room : {kTitle, kSpace}) {
        if (host.Room() != room) host.GotoRoom(room);
        ASSERT_EQ(host.Room(), room);
        const std::map<int32_t, Placed> placed = PlacedByCode(room);
        for (const Row& r : rows) {
            if (r.room != room) continue;
            SCOPED_TRACE("code " + std::to_string(r.code));
            ASSERT_EQ(placed.count(r.code), 1u) << "no instance of the room has this creation code";
            EXPECT_EQ(placed.at(r.code).codeName, std::string("lwl_RoomCC_") +
                                                      (room == kTitle ? "rm_title_" : "rm_space_") +
                                                      std::to_string(r.code) + "_Create");
            CInstance* inst = host.Find(placed.at(r.code).id);
            ASSERT_NE(inst, nullptr);
            if (r.object != nullptr) {
                EXPECT_EQ(inst->i_objindex, GameHost::ObjectIndex(r.object));
            }
            if (r.variable != nullptr) {
                // Read right after the room start, before any step moves a
                // frame on; image fields are single precision.
                EXPECT_NEAR(GameHost::Var(inst, r.variable), r.value, 1e-5);
            }
            if (!std::isnan(r.depth)) {
                EXPECT_EQ(GameHost::Var(inst, "depth"), r.depth);
            }
        }
    }
}

// In the title, a key and a pad button reach the game's latch, a sound of
// the game plays on the silent device, and the title is drawn.
TEST_F(RealGameTest, HostPlaysTheTitleWithInputSoundAndDrawing) {
    ASSERT_TRUE(host.Start());
    ASSERT_EQ(host.Room(), kTitle);
    // The first title start holds the slot panels back until the intro is
    // done; bring them in as the intro does.
    host.Call("instance_activate_object", {static_cast<double>(GameHost::ObjectIndex("obj_profile"))});
    const int pad = host.AttachPad();
    ASSERT_GE(pad, 0);
    host.Step(2);
    host.KeyDown(kEnter);
    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step();
    EXPECT_EQ(host.Call("keyboard_check", {kEnter}), 1);
    EXPECT_EQ(host.Call("gamepad_button_check", {0, kFace1}), 1);
    host.KeyUp(kEnter);
    host.SetPadButton(pad, game_test::kPadA, false);

    host.ClearLogs();
    const double handle = host.CallAsGame("audio_play_sound", {0, 1, 0});
    host.Step();
    ASSERT_EQ(host.AudioOps("play").size(), 1u);
    EXPECT_EQ(host.AudioOps("play")[0].target, 0);
    EXPECT_EQ(host.AudioOps("play")[0].handle, handle);
    EXPECT_EQ(host.Call("audio_is_playing", {handle}), 1);

    // Each slot draws its panel in the GUI.
    int panels = 0;
    for (const game_test::DrawCall& d : host.DrawLog())
        if (d.object == GameHost::ObjectIndex("obj_profile") && d.function == "draw_sprite_ext" &&
            d.sprite == game_idx::spr_slot_panel)
            ++panels;
    EXPECT_EQ(panels, 4);
}

}  // namespace

}  // namespace rooms_test
