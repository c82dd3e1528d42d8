// The space hub on the real game (1366 x 768, no settings file): entering
// rm_space from the title with slot 1's defaults, again with given globals, the four buttons and the
// rooms they lead to, the planets' lock and tool-hint table over sets of
// tools, the species count line, the journey to an open planet's room, and
// the boss's remark of the visit with its subtitle and clip.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"

namespace space_hub_test {

namespace {

using game_test::GameHost;

constexpr int kLeft = 1;
constexpr int kEnter = 13;
constexpr int kEscape = 27;

class SpaceHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.width = 1366;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        // The title's room end loads the chosen slot, so the tests change
        // the globals once in the hub and then enter it again.
        host.GotoRoom(game_idx::rm_space);
        host.Step(1);
        ASSERT_EQ(host.Room(), game_idx::rm_space);
    }
    void TearDown() override { host.Stop(); }

    // One element of a game global array, as the slot loader leaves it.
    static void SetGlobalAt(const char* name, int index, double value) {
        RValue v = RValue_MakeReal(value);
        Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
    }
    // The tools held: exactly these entries of `gear` are 1.
    static void HoldTools(std::initializer_list<int> tools) {
        for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, 0);
        for (int t : tools) SetGlobalAt("gear", t, 1);
    }
    // Into the hub afresh (it is not persistent), with the planets' alarm 0 run.
    void EnterHub() {
        host.GotoRoom(game_idx::rm_space);
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_space);
    }
    CInstance* Planet(int frame) const {
        for (CInstance* p : host.Instances(game_idx::obj_planets))
            if (GameHost::Var(p, "image_index") == frame) return p;
        return nullptr;
    }
    CInstance* One(int32_t object) const {
        auto v = host.Instances(object);
        return v.empty() ? nullptr : v.front();
    }
    // The cursor on the middle of the item's picture (a hub button's picture
    // stands off its position, above its caption plate).
    void PlaceCursorOn(CInstance* item) {
        CInstance* cursor = One(game_idx::obj_mouse);
        GameHost::SetVar(cursor, "x", (GameHost::Var(item, "bbox_left") + GameHost::Var(item, "bbox_right")) / 2);
        GameHost::SetVar(cursor, "y", (GameHost::Var(item, "bbox_top") + GameHost::Var(item, "bbox_bottom")) / 2);
    }
    void Click() {
        host.MouseButton(0, kLeft, true);
        host.Step(1);
        host.MouseButton(0, kLeft, false);
        host.Step(1);
    }
    // The rooms asked for by room_goto since the logs were cleared.
    std::vector<int> Gotos() const {
        std::vector<int> rooms;
        for (const auto& c : host.RoomCalls())
            if (c.function == "room_goto" && !c.args.empty()) rooms.push_back(static_cast<int>(c.args[0]));
        return rooms;
    }

    GameHost host;
};

TEST_F(SpaceHubTest, EnteringTheHubLaysItOut) {
    EnterHub();
    EXPECT_EQ(host.Instances(game_idx::obj_space).size(), 1u);
    EXPECT_EQ(host.Instances(game_idx::obj_planets).size(), 5u);
    const double w = host.Global("width"), h = host.Global("height");
    for (int32_t kind : {game_idx::obj_planets, game_idx::obj_store, game_idx::obj_settings, game_idx::obj_sun,
                         game_idx::obj_title_back}) {
        for (CInstance* i : host.Instances(kind)) {
            EXPECT_DOUBLE_EQ(GameHost::Var(i, "x"), w * GameHost::Var(i, "xstart") / 640) << kind;
            EXPECT_DOUBLE_EQ(GameHost::Var(i, "y"), h * GameHost::Var(i, "ystart") / 480) << kind;
        }
    }
    CInstance* hub = One(game_idx::obj_space);
    EXPECT_EQ(GameHost::Var(hub, "room_started"), 1);
    EXPECT_DOUBLE_EQ(GameHost::Var(hub, "orient"), h / w);
    EXPECT_EQ(host.Global("view_wport", 0), w);
    EXPECT_EQ(host.Global("view_hview", 0), h);
    // Slot 1's defaults: the white suit, a new player's first-visit remark.
    EXPECT_EQ(host.Global("hero_color"), 16777215);
    EXPECT_EQ(GameHost::Var(hub, "text"), 1);
}

TEST_F(SpaceHubTest, SuitColourFollowsTheLastEquippedSuit) {
    for (int k = 0; k < 8; ++k) SetGlobalAt("costume_mod", k, 0);
    SetGlobalAt("costume_mod", 0, 2);
    SetGlobalAt("costume_mod", 5, 2);
    EnterHub();
    EXPECT_EQ(host.Global("hero_color"), 65535);
}

// A hand-edited slot that owns suits but wears none: the hub gives the hero
// the default suit's colour, and on a planet he is drawn with it.
TEST(SuitColourWithoutAWornSuit, TheHeroIsDrawnInTheDefaultSuit) {
    GameHost host;
    GameHost::Options o;
    o.width = 1366;
    o.height = 768;
    ASSERT_TRUE(host.Start(o));
    host.Step(2);
    ASSERT_EQ(host.Room(), game_idx::rm_title);
    EXPECT_TRUE(std::isnan(host.Global("hero_color"))) << "no suit colour before the hub";
    std::filesystem::create_directories(host.GameSaveFolder());
    std::ofstream(host.GameSaveFolder() / "Voidtrekker_Save_1", std::ios::binary)
        << game_script::Base64("[store]\r\nsuit0=\"1\"\r\nsuit3=\"1\"\r\n");
    host.GotoRoom(game_idx::rm_space);  // the title's room end loads the slot
    host.Step(1);
    ASSERT_EQ(host.Room(), game_idx::rm_space);
    EXPECT_EQ(host.Global("costume_mod", 0), 1);
    EXPECT_EQ(host.Global("hero_color"), 16777215);

    host.GotoRoom(game_idx::rm_planet_1);
    host.ClearLogs();
    host.Step(3);
    ASSERT_TRUE(host.Running());
    EXPECT_EQ(host.Room(), game_idx::rm_planet_1);
    int heroDraws = 0;
    for (const auto& d : host.Draws("draw_sprite_ext")) {
        if (d.object != game_idx::obj_hero) continue;
        ++heroDraws;
        EXPECT_EQ(d.colour, 0xFFFFFF);
    }
    EXPECT_GT(heroDraws, 0);
}

struct ButtonCase {
    int32_t object;
    int room;
    const char* caption;
};

TEST_F(SpaceHubTest, ButtonsLeadToTheirRooms) {
    const ButtonCase cases[] = {
        {game_idx::obj_store, 8, "Store"},
        {game_idx::obj_settings, 9, "Settings"},
        {game_idx::obj_sun, 10, "Stats"},
        {game_idx::obj_title_back, game_idx::rm_title, "Title Screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EnterHub();
        CInstance* button = One(c.object);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(GameHost::VarText(button, c.object == game_idx::obj_store      ? "str_store"
                                            : c.object == game_idx::obj_settings ? "str_settings"
                                            : c.object == game_idx::obj_sun      ? "str_stats"
                                                                                 : "str_title"),
                  c.caption);
        PlaceCursorOn(button);
        host.ClearLogs();
        Click();
        EXPECT_EQ(Gotos(), std::vector<int>{c.room});
        host.Step(1);
        EXPECT_EQ(host.Room(), c.room);
    }
}

TEST_F(SpaceHubTest, ConfirmKeyOnAHoveredButtonLeaves) {
    EnterHub();
    PlaceCursorOn(One(game_idx::obj_store));
    host.Step(1);
    EXPECT_EQ(GameHost::Var(One(game_idx::obj_store), "mouse_on"), 1);
    host.ClearLogs();
    host.PressKey(kEnter);
    host.Step(2);
    EXPECT_EQ(host.Room(), 8);
}

TEST_F(SpaceHubTest, BackKeyReturnsToTheTitleTwoStepsLater) {
    EnterHub();
    host.PressKey(kEscape);
    host.Step(1);  // the release: the countdown starts at 2
    EXPECT_EQ(GameHost::Var(One(game_idx::obj_space), "alarm", 0), 2);
    host.Step(1);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    host.Step(1);
    EXPECT_EQ(host.Room(), game_idx::rm_title);
}

// An aspect ratio other than the one last laid out for (the window here
// stays put, so the hub's record of it is changed instead): the cursor is
// centred and the items go back to their places from the design layout.
TEST_F(SpaceHubTest, AnAspectChangeLaysTheHubOutAgain) {
    EnterHub();
    CInstance* planet = Planet(0);
    CInstance* cursor = One(game_idx::obj_mouse);
    CInstance* hub = One(game_idx::obj_space);
    host.Step(1);
    GameHost::SetVar(planet, "x", 1);
    GameHost::SetVar(cursor, "x", 50);
    GameHost::SetVar(cursor, "y", 50);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(planet, "x"), 1);  // no change of ratio: no layout pass
    GameHost::SetVar(hub, "orient", 5);
    host.Step(1);
    const double w = host.Global("width"), h = host.Global("height");
    EXPECT_DOUBLE_EQ(GameHost::Var(planet, "x"), w * GameHost::Var(planet, "xstart") / 640);
    EXPECT_DOUBLE_EQ(GameHost::Var(cursor, "x"), w / 2);
    EXPECT_DOUBLE_EQ(GameHost::Var(cursor, "y"), h / 2);
    EXPECT_DOUBLE_EQ(GameHost::Var(hub, "orient"), h / w);
}

// The pointer at the left edge, taken over by a held Down key. The hub's
// step runs before the cursor's (step events go by object index), so its
// scripts clamp the pointer into the 6-pixel margin and move it down before
// the cursor object takes it over; and with the pointer drawn by the game
// (this system) the cursor object centres nothing either: it ends 15 px
// lower on the margin, in keyboard mode.
TEST_F(SpaceHubTest, ThePointerAtTheLeftEdgeGoesDownOnTheMargin) {
    EnterHub();
    CInstance* cursor = One(game_idx::obj_mouse);
    ASSERT_EQ(GameHost::Var(cursor, "os_draw_custom_cursor"), 1);
    host.MouseMove(0, 1, 300);
    host.Step(1);
    host.MouseMove(0, 1, 301);
    host.Step(1);
    ASSERT_DOUBLE_EQ(GameHost::Var(cursor, "x"), 1);
    ASSERT_DOUBLE_EQ(GameHost::Var(cursor, "y"), 301);
    host.KeyDown(40);
    host.Step(1);
    host.KeyUp(40);
    EXPECT_DOUBLE_EQ(GameHost::Var(cursor, "x"), 6);
    EXPECT_DOUBLE_EQ(GameHost::Var(cursor, "y"), 316);
    EXPECT_EQ(GameHost::Var(cursor, "mouse_mode"), 1);
}

struct LockCase {
    std::initializer_list<int> tools;
    int lock[5];
    int warn[5];
};

TEST_F(SpaceHubTest, PlanetLocksAndHintsFollowTheTools) {
    const LockCase cases[] = {
        {{}, {0, 1, 1, 1, 1}, {1, 0, 0, 1, 1}},
        {{2}, {0, 0, 1, 1, 1}, {1, 1, 0, 1, 1}},
        {{4}, {0, 1, 1, 1, 0}, {1, 0, 0, 1, 1}},
        {{4, 5}, {0, 1, 0, 0, 0}, {1, 0, 1, 1, 0}},
        {{0, 1, 2, 3, 4, 5, 10, 14}, {0, 0, 0, 0, 0}, {0, 1, 1, 0, 1}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::string name = "tools:";
        for (int t : c.tools) name += " " + std::to_string(t);
        SCOPED_TRACE(name);
        HoldTools(c.tools);
        EnterHub();
        for (int k = 0; k < 5; ++k) {
            CInstance* p = Planet(k);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(GameHost::Var(p, "lock"), c.lock[k]) << "planet " << k + 1;
            EXPECT_EQ(GameHost::Var(p, "warn"), c.warn[k]) << "planet " << k + 1;
        }
    }
}

TEST_F(SpaceHubTest, SpeciesLineCountsThePlanetsSpecies) {
    for (int s : {2, 3, 10}) SetGlobalAt("species_got", s, 1);
    EnterHub();
    EXPECT_EQ(GameHost::Var(Planet(0), "planet_species"), 3);
    EXPECT_EQ(GameHost::VarText(Planet(0), "total_s"), "7");
    EXPECT_EQ(GameHost::Var(Planet(4), "planet_species"), 1);
    EXPECT_EQ(GameHost::VarText(Planet(4), "total_s"), "10");
    host.ClearLogs();
    host.Step(1);
    bool seen = false;
    for (const auto& d : host.Draws("draw_text")) seen = seen || d.text == "Species: 3/7";
    EXPECT_TRUE(seen);
}

TEST_F(SpaceHubTest, AnOpenPlanetLeadsToItsRoom) {
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k + 1);
        HoldTools({0, 1, 2, 3, 4, 5});
        EnterHub();
        PlaceCursorOn(Planet(k));
        host.ClearLogs();
        Click();
        host.Step(1);  // the release starts the journey a step later
        EXPECT_EQ(Gotos(), std::vector<int>{3 + k});
        host.Step(1);
        EXPECT_EQ(host.Room(), 3 + k);
    }
}

TEST_F(SpaceHubTest, ALockedPlanetStaysPut) {
    HoldTools({});
    EnterHub();
    PlaceCursorOn(Planet(2));
    host.ClearLogs();
    Click();
    host.Step(2);
    EXPECT_TRUE(Gotos().empty());
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

struct RemarkCase {
    const char* what;
    std::initializer_list<int> tools;
    double spanish;
    int sound;       // -1: no remark
    const char* opening;
};

// The boss's remark: which one by the player's progress, in the player's
// language, its clip played once, its box up for at least its length (320
// steps) and at most 71 steps longer while the clip still plays.
TEST_F(SpaceHubTest, TheBossSpeaksTheVisitsRemark) {
    const RemarkCase cases[] = {
        {"new player", {}, 0, game_idx::snd_the_job, "Dr. Vidovir (Boss): Your job is to discover species"},
        {"new player, Spanish", {}, 1, game_idx::snd_the_job, "Dr. Vidovir (Jefe): Tu trabajo es descubrir"},
        {"no language chosen", {}, -1, game_idx::snd_the_job, "Dr. Vidovir (Boss): Your job"},
        {"tool 2, not 3", {2}, 0, game_idx::snd_some_artifacts, "Dr. Vidovir (Boss): Good job, you've got some"},
        {"tool 2, not 3, Spanish", {2}, 1, game_idx::snd_some_artifacts, "Dr. Vidovir (Jefe): Buen trabajo"},
        {"tools 2 and 3", {2, 3}, 0, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HoldTools(c.tools);
        host.SetGlobal("total_tools", static_cast<double>(c.tools.size()));
        host.SetGlobal("is_spanish", c.spanish);
        // The last case's clip would still be playing (the hub leaves it on).
        host.Call("audio_stop_all");
        host.SetGlobal("dialogTime", 0);
        host.ClearLogs();
        EnterHub();
        const auto plays = host.AudioOps("play");
        int played = 0;
        for (const auto& a : plays) {
            if (a.target == game_idx::snd_the_job || a.target == game_idx::snd_some_artifacts) {
                ++played;
                EXPECT_EQ(a.target, c.sound);
                EXPECT_FALSE(a.loop);
            }
        }
        const auto lines = host.Draws("draw_text_ext");
        if (c.sound < 0) {
            EXPECT_EQ(played, 0);
            EXPECT_TRUE(lines.empty());
            continue;
        }
        EXPECT_EQ(played, 1);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().text.rfind(c.opening, 0), 0u) << lines.back().text;
        EXPECT_EQ(lines.back().object, game_idx::obj_space);
    }
}

TEST_F(SpaceHubTest, TheRemarkLastsItsLengthWithTheRealClip) {
    EnterHub();
    CInstance* hub = One(game_idx::obj_space);
    ASSERT_EQ(GameHost::Var(hub, "text"), 1);
    host.ClearLogs();
    int steps = 0;
    while (GameHost::Var(hub, "text") != 0 && steps < 500) {
        host.Step(1);
        ++steps;
    }
    // Two GUI frames ran in EnterHub; the box shows 321 to 392 frames.
    EXPECT_GE(steps + 2, 321);
    EXPECT_LE(steps + 2, 392);
    for (const auto& a : host.AudioOps("play")) EXPECT_NE(a.target, game_idx::snd_the_job);  // not started again
    EXPECT_EQ(GameHost::Var(hub, "voice"), 1);
    EXPECT_EQ(host.Global("dialogTime"), 0);
    host.ClearLogs();
    host.Step(3);
    EXPECT_TRUE(host.Draws("draw_text_ext").empty());
}

}  // namespace

}  // namespace space_hub_test
