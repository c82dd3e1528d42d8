// The action family: all 136 names in order with their counts, and the
// behaviours the actions decide themselves (relative rule, random choices,
// comparisons, lives and health events, messages).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assets/background_table.h"
#include "base/file_locations.h"
#include "base/random.h"
#include "base/timing.h"
#include "motion/builtins_particle.h"
#include "motion/particle_system.h"
#include "platform/dialogs.h"
#include "platform/url_open.h"
#include "script/vm/code.h"
#include "world/builtins_action.h"
#include "world/game_state.h"
#include "world/game_world_fixture.h"
#include "gamepack/texture_pages.h"

namespace {

// One expected function: its name and the argument count it must be registered with.
struct Row {
    const char* name;
    int32_t argCount;
};

// A row's position is the id its function must get: action_path_old is 0, action_set_sprite is 1.
// Inserting or moving a row therefore shifts the expected id of the rows after it. The color and
// colour spellings are separate functions with ids of their own.
const Row kActionRows[] = {
    {"action_path_old", 3}, {"action_set_sprite", 2}, {"action_draw_font", 1}, {"action_draw_font_old", 6},
    {"action_fill_color", 1}, {"action_fill_colour", 1}, {"action_line_color", 1}, {"action_line_colour", 1},
    {"action_highscore", 0}, {"action_set_relative", 1}, {"action_move", 2}, {"action_set_motion", 2},
    {"action_set_hspeed", 1}, {"action_set_vspeed", 1}, {"action_set_gravity", 2}, {"action_set_friction", 1},
    {"action_move_point", 3}, {"action_move_to", 2}, {"action_move_start", 0}, {"action_move_random", 2},
    {"action_snap", 2}, {"action_wrap", 1}, {"action_reverse_xdir", 0}, {"action_reverse_ydir", 0},
    {"action_move_contact", 3}, {"action_bounce", 2}, {"action_path", 4}, {"action_path_end", 0},
    {"action_path_position", 1}, {"action_path_speed", 1}, {"action_linear_step", 4}, {"action_potential_step",
    4}, {"action_kill_object", 0}, {"action_create_object", 3}, {"action_create_object_motion", 5},
    {"action_create_object_random", 6}, {"action_change_object", 2}, {"action_kill_position", 2},
    {"action_sprite_set", 3}, {"action_sprite_transform", 4}, {"action_sprite_color", 2},
    {"action_sprite_colour", 2}, {"action_sound", 2}, {"action_end_sound", 1}, {"action_if_sound", 1},
    {"action_another_room", 1}, {"action_current_room", 0}, {"action_previous_room", 0}, {"action_next_room", 0},
    {"action_if_previous_room", 0}, {"action_if_next_room", 0}, {"action_set_alarm", 2}, {"action_sleep", 2},
    {"action_set_timeline", 2}, {"action_set_timeline_position", 1}, {"action_set_timeline_speed", 1},
    {"action_timeline_set", 4}, {"action_timeline_start", 0}, {"action_timeline_pause", 0},
    {"action_timeline_stop", 0}, {"action_message", 1}, {"action_show_info", 0}, {"action_show_video", 3},
    {"action_end_game", 0}, {"action_restart_game", 0}, {"action_save_game", 1}, {"action_load_game", 1},
    {"action_replace_sprite", 3}, {"action_replace_sound", 2}, {"action_replace_background", 2},
    {"action_if_empty", 3}, {"action_if_collision", 3}, {"action_if", 1}, {"action_if_number", 3},
    {"action_if_object", 3}, {"action_if_question", 1}, {"action_if_dice", 1}, {"action_if_mouse", 1},
    {"action_if_aligned", 2}, {"action_execute_script", 6}, {"action_inherited", 0}, {"action_if_variable", 3},
    {"action_draw_variable", 3}, {"action_set_score", 1}, {"action_if_score", 2}, {"action_draw_score", 3},
    {"action_highscore_show", 11}, {"action_highscore_clear", 0}, {"action_set_life", 1}, {"action_if_life", 2},
    {"action_draw_life", 3}, {"action_draw_life_images", 3}, {"action_set_health", 1}, {"action_if_health", 2},
    {"action_draw_health", 6}, {"action_set_caption", 6}, {"action_partsyst_create", 1},
    {"action_partsyst_destroy", 0}, {"action_partsyst_clear", 0}, {"action_parttype_create_old", 6},
    {"action_parttype_create", 6}, {"action_parttype_color", 6}, {"action_parttype_colour", 6},
    {"action_parttype_life", 3}, {"action_parttype_speed", 6}, {"action_parttype_gravity", 3},
    {"action_parttype_secondary", 5}, {"action_partemit_create", 6}, {"action_partemit_destroy", 1},
    {"action_partemit_burst", 3}, {"action_partemit_stream", 3}, {"action_cd_play", 2}, {"action_cd_stop", 0},
    {"action_cd_pause", 0}, {"action_cd_resume", 0}, {"action_cd_present", 0}, {"action_cd_playing", 0},
    {"action_set_cursor", 2}, {"action_webpage", 1}, {"action_draw_sprite", 4}, {"action_draw_background", 4},
    {"action_draw_text", 3}, {"action_draw_text_transformed", 6}, {"action_draw_rectangle", 5},
    {"action_draw_gradient_hor", 6}, {"action_draw_gradient_vert", 6}, {"action_draw_ellipse", 5},
    {"action_draw_ellipse_gradient", 6}, {"action_draw_line", 4}, {"action_draw_arrow", 5}, {"action_color", 1},
    {"action_colour", 1}, {"action_font", 2}, {"action_fullscreen", 1}, {"action_snapshot", 1}, {"action_effect",
    6},
};

// The function table is global and ids follow the order of registration, so it is emptied first to
// make the actions start at 0. It is emptied again at the end, leaving nothing for later tests to
// collide with.
TEST(ActionTable, EveryNameInOrderWithItsCount) {
    Function_Free();
    InitActionFunctions();
    ASSERT_EQ(sizeof kActionRows / sizeof kActionRows[0], 136u);
    std::vector<std::string> missing;
    int32_t index = 0;
    for (const Row& row : kActionRows) {
        int32_t id = -1;
        // A missing name is collected without advancing index. If one function was never
        // registered, the ids after it are one lower too, so the other rows still match and the
        // report names just the missing one.
        if (!Function_Find(row.name, &id)) {
            missing.push_back(row.name);
            continue;
        }
        EXPECT_EQ(id, index++) << row.name;
        EXPECT_EQ(Function_GetArgCount(id), row.argCount) << row.name;
    }
    EXPECT_TRUE(missing.empty()) << "missing: " << ::testing::PrintToString(missing);
    // Catches functions that were registered but have no row in the table, which the loop cannot
    // see.
    EXPECT_EQ(Function_Count(), 136);
    Function_Free();
}

// The relative flag is global state that many actions read, so the fixture clears it around each
// test. The world is set up before the flag is touched and torn down after it.
class Actions : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Code_SetArgumentRelative(0);
    }
    // TearDown also runs when a test body stops early on a failed ASSERT, so a flag left at 1 does
    // not reach the next test.
    void TearDown() override {
        Code_SetArgumentRelative(0);
        GameWorld::TearDown();
    }
};

// The first argument is a string of nine marks, one per direction, with the centre fifth. The test
// shows that the first mark means 225 degrees and the last 45.
TEST_F(Actions, MoveChoosesAmongTheMarkedDirections) {
    CInstance* self = Box(kA, 100, 100);
    self->SetSpeed(3);
    Call("action_move", {Val("000000000"), Val(5)}, self);
    EXPECT_EQ(self->i_speed(), 3.0f) << "nothing marked: nothing changes";
    // Eight and ten characters: one too few and one too many. Both must report the error and leave
    // the speed at 3.
    for (const char* wrong : {"00000000", "0000000000"}) {
        Call("action_move", {Val(wrong), Val(5)}, self);
        EXPECT_NE(TakeError().find("Wrong argument to action_move()."), std::string::npos);
        EXPECT_EQ(self->i_speed(), 3.0f);
    }
    // In relative mode a speed of 5 could be added to the current 3. The centre mark must give 0
    // all the same.
    Code_SetArgumentRelative(1);
    Call("action_move", {Val("000010000"), Val(5)}, self);
    EXPECT_EQ(self->i_speed(), 0.0f) << "the centre stops, also relatively";
    Code_SetArgumentRelative(0);
    // A fixed seed makes the 60 picks the same on each run, so the two "seen at least once" checks
    // cannot fail by chance.
    Random_Seed(3);
    int seen225 = 0, seen45 = 0;
    for (int k = 0; k < 60; ++k) {
        Call("action_move", {Val("100000001"), Val(4)}, self);
        EXPECT_FLOAT_EQ(self->i_speed(), 4.0f);
        if (std::fabs(self->i_direction() - 225.0f) < 1e-3f) ++seen225;
        if (std::fabs(self->i_direction() - 45.0f) < 1e-3f) ++seen45;
    }
    // A total of 60 means no call chose a direction that was not marked. The speed check in the
    // loop also shows that 4 is set each time, not added up.
    EXPECT_EQ(seen225 + seen45, 60);
    EXPECT_GT(seen225, 0);
    EXPECT_GT(seen45, 0);
}

// The sleep asks the system for what it was given, less the spin margin; a
// time that is no number, or none at all, asks for nothing.
std::vector<int64_t> g_systemSleeps;
// The fake clock, in microseconds. It lives at file scope because the lambdas installed below have
// no captures.
int64_t g_fakeNow = 0;
TEST_F(Actions, SleepWaitsWhatItIsAskedAndNothingForNoNumber) {
    // Each reading moves the clock on by 100, so a loop that spins until a deadline comes to an
    // end even when no sleep is requested.
    Timing_SetClockForTest([] { return g_fakeNow += 100; });
    // Records the request and advances the clock by the same amount, so 40 ms pass for the action
    // without the test really waiting.
    Timing_SetSystemSleepForTest([](int64_t us) {
        g_systemSleeps.push_back(us);
        g_fakeNow += us;
    });
    const struct {
        double ms;
        bool sleeps;
    } cases[] = {{std::nan(""), false}, {-5, false}, {0, false}, {40, true}};
    for (const auto& c : cases) {
        g_systemSleeps.clear();
        Call("action_sleep", {Val(c.ms), Val(0.0)});
        EXPECT_EQ(!g_systemSleeps.empty(), c.sleeps) << c.ms;
        if (c.sleeps) {
            // Milliseconds become microseconds: for 40 the first request may be at most 40000. A
            // longer one would overshoot the time asked for.
            EXPECT_LE(g_systemSleeps.front(), static_cast<int64_t>(c.ms * 1000)) << c.ms;
        }
    }
    // Both hooks are global, so they are taken out again before other tests use the clock.
    Timing_SetSystemSleepForTest(nullptr);
    Timing_SetClockForTest(nullptr);
}

// Here the flag is switched through action_set_relative itself. From (10, 20), moving by (5, 5)
// gives (15, 25); with the flag off the same call goes to x = 5.
TEST_F(Actions, RelativeRuleAndAlarms) {
    CInstance* self = Box(kA, 10, 20);
    Call("action_set_relative", {Val(1)}, self);
    EXPECT_TRUE(Code_GetArgumentRelative());
    Call("action_move_to", {Val(5), Val(5)}, self);
    EXPECT_EQ(self->i_x(), 15.0f);
    EXPECT_EQ(self->i_y(), 25.0f);
    // A timer of -1 is off. Adding to it would give -1 + 7 = 6, so the expected 7 shows that the
    // -1 is not counted. The running timer below does add: 10 + 5 = 15.
    self->SetTimer(0, -1);
    Call("action_set_alarm", {Val(7), Val(0.0)}, self);
    EXPECT_EQ(self->GetTimer(0), 7) << "an alarm that is off is simply set";
    self->SetTimer(1, 10);
    Call("action_set_alarm", {Val(5), Val(1)}, self);
    EXPECT_EQ(self->GetTimer(1), 15);
    Call("action_set_relative", {Val(0.0)}, self);
    Call("action_move_to", {Val(5), Val(5)}, self);
    EXPECT_EQ(self->i_x(), 5.0f);
}

// An event runs only when the value goes from above zero to zero or below. Lives 1 to 0 and health
// 5 to 0 run one each; 0 to -1 and 0 to -5 run none, because the value had already run out; 3 to 2
// has not run out yet.
TEST_F(Actions, LivesAndHealthRunTheirEventsOnce) {
    Kind(kC, "obj_c", {{7, 6}, {7, 9}});
    CInstance* watcher = Spawn(kC);
    const struct {
        const char* name;
        double before, value;
        bool event;
    } cases[] = {{"action_set_life", 1, 0, true},    {"action_set_life", 0, -1, false},
                 {"action_set_life", 3, 2, false},   {"action_set_health", 5, 0, true},
                 {"action_set_health", 0, -5, false}};
    for (const auto& c : cases) {
        // The starting value is written straight to the global, not through an action, so the
        // setup cannot run an event itself.
        if (std::string(c.name) == "action_set_life") g_RunnerGlobals.m_lives = static_cast<int32_t>(c.before);
        else g_RunnerGlobals.m_health = c.before;
        // Throws away whatever was logged before, so that the count after the call belongs to this
        // case alone.
        Take();
        Call(c.name, {Val(c.value)}, watcher);
        EXPECT_EQ(Take().size(), c.event ? 1u : 0u) << c.name << " from " << c.before << " to " << c.value;
    }
    g_RunnerGlobals.m_score = 10;
    // The last argument selects the comparison, with the score on the left: 2 asks 10 > 5 and
    // answers 1, 1 asks 10 < 5 and answers 0. The unlisted code 9 still answers 1 for equal
    // values.
    EXPECT_EQ(Num("action_if_score", {Val(5), Val(2)}), 1.0);
    EXPECT_EQ(Num("action_if_score", {Val(5), Val(1)}), 0.0);
    EXPECT_EQ(Num("action_if_score", {Val(10), Val(9)}), 1.0);
}

TEST_F(Actions, QuestionsAnswerOneOrZero) {
    // A position of 64.0005 still counts as on a grid of 32, while 64.01 does not, so the
    // tolerance lies between the two. A grid step of 0 leaves that axis out of the question.
    CInstance* self = Box(kA, 64.0005f, 0);
    EXPECT_EQ(Num("action_if_aligned", {Val(0.0), Val(0.0)}, self), 1.0);
    EXPECT_EQ(Num("action_if_aligned", {Val(32), Val(0.0)}, self), 1.0);
    self->SetPosition(64.01f, 0);
    EXPECT_EQ(Num("action_if_aligned", {Val(32), Val(0.0)}, self), 0.0);
    // One side can only come up one way. Zero and negative counts must answer 1 too, without
    // failing on an empty range.
    for (double sides : {1.0, 0.0, -3.0}) EXPECT_EQ(Num("action_if_dice", {Val(sides)}), 1.0);
    EXPECT_EQ(Num("action_if_variable", {Val(2), Val(3), Val(1)}), 1.0);
    EXPECT_EQ(Num("action_if_variable", {Val(3), Val(3), Val(4)}), 1.0);
    EXPECT_EQ(Num("action_if_variable", {Val(3), Val(3), Val(2)}), 0.0);
    EXPECT_EQ(Num("action_cd_present", {}), 1.0);
    EXPECT_EQ(Num("action_cd_playing", {}), 0.0);
    // Counts the one kA instance made at the top of this test and compares it with 1, so another
    // Box(kA) here would change the answer.
    EXPECT_EQ(Num("action_if_number", {Val(kA), Val(1), Val(0.0)}), 1.0);
    DialogAutoAnswer answer;
    for (bool yes : {true, false}) {
        answer.confirm = yes;
        // The responder is given the address of a local, which is why it is set back to null
        // before the test returns. Changing answer.confirm between rounds is enough to change the
        // reply.
        Dialog_SetAutoResponder(&answer);
        EXPECT_EQ(Num("action_if_question", {Val("Go on?")}), yes ? 1.0 : 0.0);
    }
    Dialog_SetAutoResponder(nullptr);
}

// Two of the four candidates, 40 and 41, do not exist. Twenty calls must still make twenty
// instances, so the choice is made among the existing ones rather than failing when an absent one
// comes up.
TEST_F(Actions, CreateRandomOnlyFromExistingObjects) {
    Random_Seed(11);
    for (int k = 0; k < 20; ++k)
        Call("action_create_object_random", {Val(kB), Val(40), Val(kC), Val(41), Val(5), Val(6)});
    int b = 0, c = 0;
    // Walks the room's active list. b + c = 20 shows that no call was lost and none made more than
    // one instance.
    for (CInstance* i = m_room->m_pActiveFirst; i != nullptr; i = i->m_pNext()) {
        if (i->i_objindex == kB) ++b;
        if (i->i_objindex == kC) ++c;
        EXPECT_EQ(i->i_x(), 5.0f);
    }
    EXPECT_EQ(b + c, 20);
    // With no existing candidate at all, the random form does nothing and reports nothing. The
    // plain action_create_object differs: an unknown object is an error there.
    Call("action_create_object_random", {Val(40), Val(41), Val(42), Val(43), Val(5), Val(6)});
    EXPECT_EQ(m_room->m_instanceCount, 20);
    EXPECT_EQ(TakeError(), "");
    Call("action_create_object", {Val(77), Val(0.0), Val(0.0)});
    EXPECT_NE(TakeError().find("Creating instance for non-existing object: 77"), std::string::npos);
}

TEST_F(Actions, SpritesWrapAndMessages) {
    CInstance* self = Box(kA, 0, 0);
    // The last argument mirrors the sprite, and 3 flips both axes: scales 2 and 3 become -2 and
    // -3.
    Call("action_sprite_transform", {Val(2), Val(3), Val(0.0), Val(3)}, self);
    EXPECT_EQ(self->i_imagescalex, -2.0f);
    EXPECT_EQ(self->i_imagescaley, -3.0f);
    // The scales go back to 1 because the wrap distance checked below depends on a sprite 16
    // pixels wide.
    self->SetImageScaleX(1);
    self->SetImageScaleY(1);
    self->SetPosition(-1, -1);
    // The instance is outside the top left corner and moving further away, so both axes are ready
    // to wrap when the mode allows it.
    self->SetHspeed(-1);
    self->SetVspeed(-1);
    Call("action_wrap", {Val(3)}, self);
    EXPECT_EQ(self->i_x(), -1.0f) << "3 wraps in neither direction";
    Call("action_wrap", {Val(2)}, self);
    // The instance comes back in on the far side, shifted by the room plus the sprite: -1 + 640 +
    // 16 = 655. Likewise y moves by 496, from -1 to 495.
    EXPECT_EQ(self->i_x(), 655.0f);  // 16 wide sprite, room 640
    EXPECT_EQ(self->i_y(), 495.0f);

    Call("action_partemit_burst", {Val(0.0), Val(0.0), Val(5)}, self);
    EXPECT_NE(TakeError().find("The particle emitter must first be created."), std::string::npos);

    // Only http and https open, through the launcher, never a shell.
    std::vector<std::string> opened;
    // A lambda without captures cannot reach the local vector, so a static pointer leads it there.
    static std::vector<std::string>* s_opened;
    s_opened = &opened;
    // The launcher is a global, so the old one is kept and put back after the two calls.
    TUrlLauncher saved = g_UrlLauncher;
    g_UrlLauncher = [](const char* url) {
        s_opened->push_back(url);
        return true;
    };
    Call("action_webpage", {Val("https://example.org/a")}, self);
    EXPECT_EQ(TakeError(), "");
    Call("action_webpage", {Val("file:///etc/passwd; rm -rf /")}, self);
    EXPECT_NE(TakeError().find("Failed to open the webpage."), std::string::npos);
    g_UrlLauncher = saved;
    // The refused address must not have reached the launcher at all; the error message alone would
    // not show that.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a"});
}

// No video player here: the show is done at once and the game goes on.
TEST_F(Actions, ShowVideoIsDoneAtOnceWithoutAnError) {
    CInstance* self = Box(kA, 0, 0);
    // Remembered to show that the action asks for no room change.
    const int32_t room = New_Room;
    Call("action_show_video", {Val("intro.mp4"), Val(1), Val(0.0)}, self);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(New_Room, room);
}

// A replaced background keeps its own transparent, smooth and preload flags.
TEST_F(Actions, ReplaceKeepsTheResourcesOwnFlags) {
    gamepack::RgbaImage image{6, 3, std::vector<uint8_t>(6 * 3 * 4, 0xFF)};
    const gamepack::Bytes png = gamepack::EncodePng(image);
    ASSERT_TRUE(LoadSave_WriteFile("replace_bg.png", png.data(), png.size()));
    // The record starts at 2 x 2 and the file is 6 x 3, so a width of 6 afterwards can only come
    // from the file.
    const int32_t bg = Background_AddRecord("bg_sky", 2, 2);
    CBackground* record = Background_Data(bg);
    record->m_transparent = 1;
    record->m_smooth = 1;
    // Preload is off while the other two flags are on. Code that set or cleared all three alike
    // would fail one of the checks.
    record->m_preload = 0;
    Call("action_replace_background", {Val(bg), Val("replace_bg.png")});
    EXPECT_EQ(TakeError(), "");
    // Looked up again, because the replacement may have put a different record in the slot and the
    // old pointer should not be relied on.
    record = Background_Data(bg);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetWidth(), 6) << "the file was loaded";
    EXPECT_TRUE(record->GetTransparent());
    EXPECT_TRUE(record->GetSmooth());
    EXPECT_FALSE(record->GetPreload());
    LoadSave_DeleteFile("replace_bg.png");
}

// Actions name types and emitters by small slot numbers, and g_ActionParticles maps those slots to
// the real ids. The steps build on each other: system, then type slot 2, then emitter slot 1, then
// a burst that uses both.
TEST_F(Actions, ParticleActionsWorkOnTheActionSystemAndItsSlots) {
    InitParticleFunctions();
    CInstance* self = Box(kA, 0, 0);
    Call("action_partsyst_create", {Val(-5)}, self);
    ASSERT_GE(g_ActionParticles.system, 0);
    EXPECT_TRUE(ParticleSystem_Exists(g_ActionParticles.system));
    Call("action_parttype_create", {Val(2), Val(0.0), Val(-1), Val(1), Val(2), Val(0.0)}, self);
    EXPECT_GE(g_ActionParticles.types[2], 0);
    Call("action_partemit_create", {Val(1), Val(0.0), Val(0.0), Val(10), Val(0.0), Val(10)}, self);
    EXPECT_GE(g_ActionParticles.emitters[1], 0);
    Call("action_partemit_burst", {Val(1), Val(2), Val(5)}, self);
    EXPECT_EQ(TakeError(), "");
    // Slot 3 was never filled, so the burst is refused even though the system and another emitter
    // exist.
    Call("action_partemit_burst", {Val(3), Val(2), Val(5)}, self);
    EXPECT_NE(TakeError().find("The particle emitter must first be created."), std::string::npos);
    Call("action_partsyst_destroy", {}, self);
    // -1 marks that there is no action system, so the old id is not kept after the system is gone.
    EXPECT_EQ(g_ActionParticles.system, -1);
}

}  // namespace
