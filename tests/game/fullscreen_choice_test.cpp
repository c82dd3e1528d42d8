// The window manager's full-screen switch made on the title, or on a first
// start's language box before it, before a slot is chosen, is the player's
// newest choice: the title shows it (a language chosen on the box or by the
// title's language button brings the title again, which asks for its
// slot's setting), it writes no file while the
// title stands, and the slot then picked keeps it (written into the slot as
// it is picked) instead of loading its own older setting, for a new slot and
// a returning player's slot alike, in both directions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "platform/window_options.h"
#include "route_setup.h"

namespace {

namespace fs = std::filesystem;
using game_test::GameHost;

struct PickCase {
    const char* name;
    const char* slotIni;  // slot 1 before the start (null: no file, a new slot)
    bool switchTo;        // the window manager's switch on the title
    bool languageBox;     // a first start: the switch made on the language box, then English chosen
    bool languageButton;  // after the switch on the title, its language button (the title starts again)
};

// A returning player's slot, its option full screen or a window (marked as
// the game's: the title then writes nothing into it).
constexpr const char* kFullScreenSlot =
    "[options]\r\nfullscreen=\"1\"\r\nhollowpine_voidtrekker_save=\"1\"\r\n[tools]\r\ntotal=\"1\"\r\n2=\"1\"\r\n";
constexpr const char* kWindowedSlot =
    "[options]\r\nfullscreen=\"0\"\r\nhollowpine_voidtrekker_save=\"1\"\r\n[tools]\r\ntotal=\"1\"\r\n2=\"1\"\r\n";

class FullScreenChoiceTest : public ::testing::TestWithParam<PickCase> {
protected:
    void SetUp() override { ASSERT_TRUE(host.Start()); }
    void TearDown() override { game_test::StopWindowed(host); }
    fs::path Slot() const { return host.GameSaveFolder() / "Voidtrekker_Save_1"; }
    GameHost host;
};

TEST_P(FullScreenChoiceTest, TheSwitchOnTheTitleIsKeptInTheSlotPicked) {
    const PickCase c = GetParam();
    fs::create_directories(host.GameSaveFolder());
    if (!c.languageBox)
        game_test::WriteSave(host.GameSaveFolder() / "Voidtrekker_Temp", "[Info]\r\nlang=\"0\"\r\nlast_save=\"1\"\r\n");
    if (c.slotIni != nullptr) game_test::WriteSave(Slot(), c.slotIni);
    ASSERT_TRUE(game_test::TitleAfresh(host));
    if (c.languageBox) {
        host.Step(5);
        ASSERT_EQ(host.Global("is_spanish"), -1) << "no language box";
    } else {
        ASSERT_TRUE(game_test::SlotShown(host, 1)) << "slot 1 never showed on the title";
    }
    // The title has applied the last slot's setting (full screen for a new one).
    ASSERT_EQ(host.Call("window_get_fullscreen"), c.switchTo ? 0 : 1);
    const auto before = fs::exists(Slot()) ? fs::last_write_time(Slot()) : fs::file_time_type{};

    Shell_WindowManagerFullScreen(c.switchTo);
    host.Step(5);
    ASSERT_EQ(host.Call("window_get_fullscreen"), c.switchTo ? 1 : 0);
    if (c.languageBox) {
        // English, on the box in the middle of the screen; the title comes again.
        game_test::ClickRoomPoint(host, host.Global("width") / 2 - 50, host.Global("height") / 2 + 10);
        for (int i = 0; i < 30 && host.Global("is_spanish") == -1; ++i) host.Step(1);
        ASSERT_EQ(host.Global("is_spanish"), 0) << "English was not chosen";
        ASSERT_TRUE(game_test::SlotShown(host, 1)) << "slot 1 never showed on the title";
        EXPECT_EQ(host.Call("window_get_fullscreen"), c.switchTo ? 1 : 0) << "the title undid the switch";
    }
    if (c.languageButton) {
        const auto buttons = host.Instances(game_idx::obj_language);
        ASSERT_EQ(buttons.size(), 1u);
        CInstance* b = buttons.front();
        game_test::ClickRoomPoint(host, GameHost::Var(b, "x") + GameHost::Var(b, "sprite_width") / 2,
                                  GameHost::Var(b, "y") + GameHost::Var(b, "sprite_height") / 2);
        for (int i = 0; i < 30 && host.Global("is_spanish") == 0; ++i) host.Step(1);
        ASSERT_EQ(host.Global("is_spanish"), 1) << "the language button did not switch";
        ASSERT_TRUE(game_test::SlotShown(host, 1)) << "slot 1 never showed on the title";
        EXPECT_EQ(host.Call("window_get_fullscreen"), c.switchTo ? 1 : 0) << "the title's new start undid the switch";
    }
    // Nothing written before the pick.
    EXPECT_EQ(fs::exists(Slot()), c.slotIni != nullptr);
    if (c.slotIni != nullptr) {
        EXPECT_EQ(fs::last_write_time(Slot()), before);
    }

    CInstance* slot = nullptr;
    for (CInstance* p : host.Instances(game_idx::obj_profile))
        if (GameHost::Var(p, "profile_id") == 1) slot = p;
    ASSERT_NE(slot, nullptr);
    game_test::ClickRoomPoint(host, GameHost::Var(slot, "x") + 48, GameHost::Var(slot, "y") + 64);
    for (int i = 0; i < 60 && host.Room() == game_idx::rm_title; ++i) host.Step(1);
    ASSERT_NE(host.Room(), game_idx::rm_title) << "slot 1 was not picked";
    host.Step(5);
    EXPECT_EQ(host.Call("window_get_fullscreen"), c.switchTo ? 1 : 0) << "the slot undid the switch";
    game_test::IniKeys saved = GameHost::DecodeSaveFile(Slot());
    EXPECT_EQ(saved["options"]["fullscreen"], c.switchTo ? "1" : "0");
    EXPECT_EQ(saved["options"]["hollowpine_voidtrekker_save"], "1");
    if (c.slotIni != nullptr) {
        EXPECT_EQ(saved["tools"]["total"], "1") << "the slot lost what it held";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slots, FullScreenChoiceTest,
    ::testing::Values(PickCase{"NewSlotToAWindow", nullptr, false, false, false},
                      PickCase{"ReturningFullScreenSlotToAWindow", kFullScreenSlot, false, false, false},
                      PickCase{"ReturningWindowedSlotToFullScreen", kWindowedSlot, true, false, false},
                      PickCase{"LanguageBoxNewSlotToAWindow", nullptr, false, true, false},
                      PickCase{"LanguageBoxFullScreenSlotToAWindow", kFullScreenSlot, false, true, false},
                      PickCase{"LanguageBoxWindowedSlotToFullScreen", kWindowedSlot, true, true, false},
                      PickCase{"LanguageButtonFullScreenSlotToAWindow", kFullScreenSlot, false, false, true},
                      PickCase{"LanguageButtonWindowedSlotToFullScreen", kWindowedSlot, true, false, true}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

}  // namespace
