// The whole game from an empty save folder, by input alone: the first run's
// language box, slot 1, the story intro to the hub; then the program quits,
// starts again on the same folder and finds the slot as it was left. Once in
// English and once in Spanish.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/indices.h"
#include "game_host.h"

namespace {

using game_test::GameHost;
using game_test::IniKeys;
namespace fs = std::filesystem;

constexpr int kLeft = 1;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WholeGameTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        saves = fs::temp_directory_path() / ("zivuzo_whole_game_" + std::to_string(::getpid()));
        fs::remove_all(saves);
    }
    void TearDown() override {
        host.Stop();
        fs::remove_all(saves);
    }
    bool Start() {
        GameHost::Options o;
        // The largest window the offscreen video driver gives.
        o.width = 1024;
        o.height = 768;
        o.saveRoot = saves;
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
    // A left click at window (x, y): the pointer moved there first, so the
    // cursor object follows it, then pressed and released.
    void Click(int x, int y) {
        host.MouseMove(0, x, y);
        host.Step(3);
        host.MouseButton(0, kLeft, true);
        host.Step(2);
        host.MouseButton(0, kLeft, false);
        host.Step(2);
    }
    CInstance* SlotButton(int n) {
        for (CInstance* i : host.Instances(game_idx::obj_profile))
            if (GameHost::Var(i, "profile_id") == n) return i;
        return nullptr;
    }
    fs::path SlotFile(int n) { return host.GameSaveFolder() / ("Voidtrekker_Save_" + std::to_string(n)); }

    fs::path saves;
    GameHost host;
};

TEST_P(WholeGameTest, FromAnEmptyFolderToTheHubAndBackAfterARestart) {
    const bool spanish = GetParam();
    ASSERT_TRUE(Start());
    // The first run asks for the language.
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_title && !host.Instances(game_idx::obj_intro).empty(); }, 60));
    EXPECT_EQ(host.Global("is_spanish"), -1);
    const int w = static_cast<int>(host.Global("width")), h = static_cast<int>(host.Global("height"));
    Click(w / 2 + (spanish ? 50 : -50), h / 2 + 10);
    EXPECT_EQ(host.Global("is_spanish"), spanish ? 1 : 0);
    const IniKeys settings = GameHost::DecodeSaveFile(host.GameSaveFolder() / "Voidtrekker_Temp");
    EXPECT_EQ(settings.at("Info").at("lang"), spanish ? "1" : "0");

    // The opening fades; slot 1 is empty, so choosing it tells the story.
    ASSERT_TRUE(StepUntil([&] { return host.Instances(game_idx::obj_intro).empty() && SlotButton(1) != nullptr; }, 300));
    host.Step(30);
    CInstance* slot = SlotButton(1);
    ASSERT_NE(slot, nullptr);
    Click(static_cast<int>(GameHost::Var(slot, "x")) + 20, static_cast<int>(GameHost::Var(slot, "y")) + 20);
    EXPECT_EQ(host.Global("profile"), 1);
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_story; }, 10));
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_space; }, 1500));
    ASSERT_TRUE(fs::exists(SlotFile(1)));

    // Quit from the title and start again on the same folder: the language
    // is remembered (no box) and slot 1 is as it was left.
    host.Step(60);
    const std::string slotBytes = ReadAll(SlotFile(1));
    host.Stop();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepUntil([&] { return host.Room() == game_idx::rm_title && SlotButton(1) != nullptr; }, 300));
    EXPECT_EQ(host.Global("is_spanish"), spanish ? 1 : 0);
    host.Step(60);
    EXPECT_EQ(ReadAll(SlotFile(1)), slotBytes);
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeGameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Spanish" : "English"; });

}  // namespace
