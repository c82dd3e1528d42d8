// The whole game from an empty save folder, by input alone: the first run's
// language box, slot 1 and the story intro to the hub; then each planet's
// route (tests/game/routes/planet_K.route), each planet entered from the
// title's slot 1 and the hub by mouse as the planet route tests enter it
// (route_setup.h), in the order the hub's locks allow: planet 1, planet 2,
// Rii-Gosa's grove for the Invisibility Cloak, planet 3, planet 4 and
// Rii-Gosa again; a ship bought in the store by mouse, the log book opened
// on the statistics screen; then the game is quit by the title's Quit
// button, starts again on the same folder and finds the slot as it was left.
// The routes scan every one of the 38 species, the last on Rii-Gosa's
// second visit, and the job-done ending follows: the boss's remark there and
// the ending's music in the hub. Once in English and once in Spanish. The keys and clicks of the whole run are kept as a replay for the
// real program under Xvfb (window/whole_game_window_test.cpp).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"

namespace whole_game_test {

namespace {

using game_test::GameHost;
using game_test::IniKeys;
namespace fs = std::filesystem;

constexpr int kEscape = 27;
constexpr uint32_t kSeed = game_test::PlanetEntry{}.seed;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string At(const IniKeys& keys, const std::string& section, const std::string& key) {
    const auto s = keys.find(section);
    if (s == keys.end()) return "";
    const auto k = s->second.find(key);
    return k == s->second.end() ? "" : k->second;
}

const std::vector<game_test::RouteLeg>& kLegs = game_test::kWholeGameLegs;

// Where the English run writes its input for the window test.
fs::path WholeGameReplayPath() { return game_test::RouteReplayPath(1).parent_path() / "whole_game.replay"; }

class WholeGameTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        saves = fs::temp_directory_path() / ("zivuzo_whole_game_" + std::to_string(::getpid()));
        fs::remove_all(saves);
    }
    void TearDown() override {
        host.SetStepObserver(nullptr);
        host.Stop();
        fs::remove_all(saves);
    }
    bool Start() {
        GameHost::Options o;
        // The planet routes' window (route_setup.h).
        o.width = game_test::PlanetEntry{}.width;
        o.height = game_test::PlanetEntry{}.height;
        o.saveRoot = saves;
        o.seed = kSeed;
        // Hours of steps: the checks read the game's state and sounds, not its
        // drawing, so no pixels are filled either.
        o.logDraws = false;
        o.draw = false;
        return host.Start(o);
    }
    // Steps until `done` holds; false after `max` steps.
    template <class F>
    bool StepUntil(F done, int max) {
        for (int i = 0; i < max; ++i) {
            if (done()) return true;
            host.Step();
        }
        return done();
    }
    // A click on an instance of the current room (its origin moved by dx, dy).
    void ClickOn(CInstance* i, double dx = 0, double dy = 0) {
        game_test::ClickRoomPoint(host, GameHost::Var(i, "x") + dx, GameHost::Var(i, "y") + dy);
    }
    CInstance* First(int32_t object) {
        const auto v = host.Instances(object);
        return v.empty() ? nullptr : v.front();
    }
    CInstance* SlotButton(int n) {
        for (CInstance* i : host.Instances(game_idx::obj_profile))
            if (GameHost::Var(i, "profile_id") == n) return i;
        return nullptr;
    }
    fs::path SlotFile(int n) { return host.GameSaveFolder() / ("Voidtrekker_Save_" + std::to_string(n)); }
    IniKeys Slot() { return GameHost::DecodeSaveFile(SlotFile(1)); }
    // Whether a sound was started since the log was cleared.
    bool Played(int32_t sound) const {
        for (const game_test::AudioCall& c : host.AudioOps("play"))
            if (c.target == sound) return true;
        return false;
    }
    // From the hub back to the title by its back key, the title shown.
    bool HubToTitle() { return game_test::HubToTitle(host); }

    fs::path saves;
    GameHost host;
    std::vector<std::pair<int64_t, int32_t>> rooms;  // (step, room) at each room change
};

TEST_P(WholeGameTest, FromAnEmptyFolderThroughEveryPlanetTheStoreAndTheLogBook) {
    const bool spanish = GetParam();
    ASSERT_TRUE(Start());
    // The step of each room change, which the window test sets beside the
    // real program's when its replay goes astray.
    rooms.emplace_back(host.Steps(), host.Room());
    host.SetStepObserver([this](double, int32_t room) {
        if (room != rooms.back().second) rooms.emplace_back(host.Steps(), room);
    });
    // The first run asks for the language.
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_title && !host.Instances(game_idx::obj_intro).empty(); }, 60));
    EXPECT_EQ(host.Global("is_spanish"), -1);
    // A fresh folder starts in full screen: the window takes the display's size first.
    host.Step(10);
    const double w = host.Global("width"), h = host.Global("height");
    game_test::ClickRoomPoint(host, w / 2 + (spanish ? 50 : -50), h / 2 + 10);
    EXPECT_EQ(host.Global("is_spanish"), spanish ? 1 : 0);
    const IniKeys settings = GameHost::DecodeSaveFile(host.GameSaveFolder() / "Voidtrekker_Temp");
    EXPECT_EQ(At(settings, "Info", "lang"), spanish ? "1" : "0");

    // The opening fades; slot 1 is empty, so choosing it tells the story:
    // the phone, then its five voiced lines, and on to the hub.
    ASSERT_TRUE(StepUntil([&] { return host.Instances(game_idx::obj_intro).empty() && SlotButton(1) != nullptr; }, 300));
    host.Step(30);
    CInstance* slot = SlotButton(1);
    ASSERT_NE(slot, nullptr);
    host.ClearLogs();
    ClickOn(slot, 48, 64);
    EXPECT_EQ(host.Global("profile"), 1);
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_story; }, 10));
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_space; }, 1500));
    EXPECT_TRUE(Played(game_idx::snd_phone));
    for (int32_t line = game_idx::snd_story_1; line <= game_idx::snd_story_5; ++line)
        EXPECT_TRUE(Played(line)) << "story line " << line - game_idx::snd_story_1 + 1;
    ASSERT_TRUE(fs::exists(SlotFile(1)));
    host.Step(30);

    // Each planet: back to the title, slot 1, the planet in the hub, its route.
    // On the last the controller's remark is watched step by step.
    bool jobDoneShown = false;
    const auto watchRemark = [&] {
        host.Step();
        CInstance* control = First(game_idx::obj_control);
        if (control != nullptr && GameHost::Var(control, "text") == 7) jobDoneShown = true;
    };
    for (const game_test::RouteLeg& leg : kLegs) {
        SCOPED_TRACE(leg.route);
        std::string error;
        if (&leg == &kLegs[0]) {
            // A slot with no tool or species yet would tell the story again:
            // the first planet is chosen in the hub the story leads to.
            ASSERT_TRUE(game_test::EnterPlanetFromHub(host, leg.planet, kSeed, &error)) << error;
        } else {
            ASSERT_TRUE(HubToTitle()) << "room " << host.Room();
            ASSERT_TRUE(game_test::EnterPlanetFromTitle(host, leg.planet, kSeed, &error)) << error;
        }
        const bool last = &leg == &kLegs.back();
        if (last) host.ClearLogs();
        const game_test::RouteRun run =
            last ? game_test::RunRouteFile(host, leg.route, watchRemark) : game_test::RunRouteFile(host, leg.route);
        ASSERT_TRUE(run.ok) << run.error;
        ASSERT_EQ(host.Room(), game_idx::rm_space);
        const IniKeys saved = Slot();
        for (int t : leg.tools) {
            EXPECT_EQ(host.Global("gear", t), 1) << "tool " << t;
            EXPECT_EQ(At(saved, "tools", std::to_string(t)), "1") << "tool " << t;
        }
        for (int s : leg.species) {
            EXPECT_EQ(host.Global("species_got", s), 1) << "species flag " << s;
            EXPECT_EQ(At(saved, "species", std::to_string(s)), "1") << "species flag " << s;
        }
        host.Step(30);
    }
    EXPECT_EQ(host.Global("total_tools"), 20);
    EXPECT_EQ(At(Slot(), "tools", "total"), "20");
    // The job done: all 38 species found and saved, the ending marked in the
    // slot; the controller showed the boss's remark with its voice, and the
    // hub plays the ending's music in place of the menu's.
    EXPECT_EQ(host.Global("species_got", 0), 38);
    for (int flag = 1; flag <= 38; ++flag) EXPECT_EQ(host.Global("species_got", flag), 1) << "species flag " << flag;
    EXPECT_EQ(At(Slot(), "species", "total"), "38");
    EXPECT_EQ(At(Slot(), "species", "JobDone"), "1");
    EXPECT_TRUE(jobDoneShown) << "the controller never showed the job-done remark (text 7)";
    EXPECT_TRUE(Played(game_idx::snd_job_done));
    EXPECT_TRUE(Played(game_idx::snd_game_finish));
    EXPECT_FALSE(Played(game_idx::snd_intro));

    // The store by the hub's store button: ship 1 (10 acorns) bought by a
    // click on its box; the slot holds it worn and the acorns paid.
    const double acorns = host.Global("achorn");
    ASSERT_GE(acorns, 10);
    CInstance* storeButton = First(game_idx::obj_store);
    ASSERT_NE(storeButton, nullptr);
    ClickOn(storeButton, 116, 24);  // its picture, above its caption
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_store; }, 60));
    host.Step(30);
    CInstance* ship1 = nullptr;
    for (CInstance* i : host.Instances(game_idx::obj_store_item))
        if (GameHost::Var(i, "ship") == 1) ship1 = i;
    ASSERT_NE(ship1, nullptr);
    host.ClearLogs();
    ClickOn(ship1, 10, 10);
    host.Step(5);
    EXPECT_EQ(host.Global("ship_mod", 1), 2);
    EXPECT_EQ(host.Global("achorn"), acorns - 10);
    EXPECT_TRUE(Played(game_idx::snd_cash));
    EXPECT_EQ(At(Slot(), "store", "ship1"), "2");
    EXPECT_EQ(At(Slot(), "acorns", "current"), std::to_string(static_cast<int>(acorns - 10)));
    host.PressKey(kEscape);
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_space; }, 60));
    host.Step(30);

    // The log book: the statistics screen by the hub's sun, then the book.
    CInstance* sun = First(game_idx::obj_sun);
    ASSERT_NE(sun, nullptr);
    ClickOn(sun);
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_statistics; }, 60));
    host.Step(30);
    CInstance* book = First(game_idx::obj_log_book);
    ASSERT_NE(book, nullptr);
    ClickOn(book, 10, 10);
    host.Step(5);
    EXPECT_EQ(GameHost::Var(book, "logb"), 1);
    // Back closes the book, back again leaves for the hub.
    host.PressKey(kEscape);
    host.Step(5);
    EXPECT_EQ(GameHost::Var(book, "logb"), 0);
    host.PressKey(kEscape);
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_space; }, 60));

    // Quit by the title's Quit button and start again on the same folder:
    // the language is remembered (no box) and slot 1 is as it was left.
    host.Step(60);
    ASSERT_TRUE(HubToTitle());
    host.Step(60);
    const std::string slotBytes = ReadAll(SlotFile(1));
    const IniKeys before = Slot();
    const auto ended = [&] {
        for (const game_test::RoomCall& r : host.RoomCalls())
            if (r.function == "game_end") return true;
        return !host.Running();
    };
    host.ClearLogs();
    game_test::ClickRoomPoint(host, host.Global("width") - 145, host.Global("height") - 58);
    EXPECT_TRUE(StepUntil(ended, 10)) << "the Quit button did not end the game";
    // The run's input, for the real program's replay (English).
    if (!spanish) {
        EXPECT_TRUE(game_test::WriteJournalReplay(host.InputJournal(), host.Steps(), WholeGameReplayPath(), kSeed));
        std::ofstream out(fs::path(WholeGameReplayPath()).replace_extension(".rooms"), std::ios::trunc);
        for (const auto& [step, room] : rooms) out << step << ' ' << room << '\n';
    }
    host.Stop();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_title && SlotButton(1) != nullptr; }, 300));
    EXPECT_EQ(host.Global("is_spanish"), spanish ? 1 : 0);
    host.Step(60);
    EXPECT_EQ(ReadAll(SlotFile(1)), slotBytes);
    EXPECT_EQ(At(before, "tools", "total"), "20");
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeGameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Spanish" : "English"; });

}  // namespace

}  // namespace whole_game_test
