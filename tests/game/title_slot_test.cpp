// The title room's start and end on the real game: an empty save folder
// starts with slot 1's defaults; the settings file names the slot that the
// next first start loads; every slot key is read with its default, clamped
// and rounded as its table says, with the room start and the room end
// differing for death_count and touch_cons.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "script/vm/builtin_variables.h"

void lwl_Object_obj_setup_Other_2(CInstance* self, CInstance* other);
void lwl_Object_obj_global_Create_0(CInstance* self, CInstance* other);

namespace {

namespace fs = std::filesystem;
using game_test::GameHost;
using game_test::IniKeys;
using game_script::Global;

class TitleSlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Start());
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        fs::create_directories(host.GameSaveFolder());
        title = game_script::Title();
        ASSERT_NE(title, nullptr);
    }
    // The title's first start asks for full screen (a new slot's option);
    // the wish outlives the runner in this process, so take it back.
    void TearDown() override {
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }
    void WriteIni(const std::string& name, const std::string& ini) const {
        std::ofstream(host.GameSaveFolder() / name, std::ios::binary) << game_script::Base64(ini);
    }
    // The title's room start as the first of a run.
    void FirstStart() {
        host.SetGlobal("start", 1);
        lwl_Object_obj_title_Other_4(title, title);
    }
    void RoomEnd() { lwl_Object_obj_title_Other_5(title, title); }
    GameHost host;
    CInstance* title = nullptr;
};

// No files at all: the real start (obj_setup, then the title's first start)
// leaves slot 1's defaults, the intro, and the slot buttons held back.
TEST_F(TitleSlotTest, EmptyFolderStartsWithSlotOneDefaults) {
    EXPECT_EQ(host.Global("profile"), 1);
    EXPECT_EQ(host.Global("start"), 0);
    EXPECT_EQ(host.Global("equip"), -1);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(Global(game_idx::global_gear, k).real(), 0) << k;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(Global(game_idx::global_ship_mod, k).real(), k == 0 ? 2 : 0) << k;
        EXPECT_EQ(Global(game_idx::global_costume_mod, k).real(), k == 0 ? 2 : 0) << k;
    }
    for (int k = 0; k < 39; ++k) EXPECT_EQ(Global(game_idx::global_species_got, k).real(), 0) << k;
    const struct {
        const char* name;
        double value;
    } defaults[] = {{"total_acorns", 0}, {"achorn", 0},        {"total_tools", 0},    {"music", 1},
                    {"opt_gear", 0},     {"fx_volume", 1},     {"voice_volume", 1},   {"touch_alpha", 1},
                    {"touch_cons", 1},   {"death_count", 0},   {"left_touch_x", 0.04}, {"left_touch_y", 0.83},
                    {"right_touch_x", 0.22}, {"right_touch_y", 0.83}, {"up_touch_x", 0.82}, {"up_touch_y", 0.61},
                    {"down_touch_x", 0.82}, {"down_touch_y", 0.74}, {"use_touch_x", 0.82}, {"use_touch_y", 0.48},
                    {"interact_touch_x", 0.82}, {"interact_touch_y", 0.35}, {"vir_left", -1}};
    for (const auto& d : defaults) EXPECT_NEAR(host.Global(d.name), d.value, 1e-9) << d.name;
    EXPECT_EQ(host.Global("touch_size"), host.Global("default_touch_size"));
    EXPECT_STREQ(Global(game_idx::global_key_use, 1).text(), "Z");
    EXPECT_STREQ(Global(game_idx::global_key_interact, 1).text(), "X");
    EXPECT_STREQ(Global(game_idx::global_key_gear_menu, 1).text(), "SPACE");
    EXPECT_EQ(GameHost::Var(title, "i"), 39);
    EXPECT_EQ(GameHost::Var(title, "image_alpha"), 0);
    EXPECT_EQ(GameHost::Var(title, "x"), host.Global("width") / 2);
    EXPECT_EQ(host.Instances("obj_intro").size(), 1u);
    EXPECT_TRUE(host.Instances("obj_profile").empty());
    EXPECT_EQ(host.Instances("obj_profile", false, true).size(), 4u);
    EXPECT_EQ(GameHost::VarText(title, "str_select_file"), "- Select Save File -");
    // Reading wrote nothing.
    EXPECT_FALSE(fs::exists(host.GameSaveFolder() / "Voidtrekker_Save_1"));
}

// The room end records slot and language (an earlier key of the settings
// file stays); the next first start loads that slot. A second start in the
// same run changes only the texts.
TEST_F(TitleSlotTest, RoomEndRecordsSlotAndLanguageForTheNextStart) {
    WriteIni("Voidtrekker_Temp", "[options]\r\nInputMode=\"2\"\r\n");
    WriteIni("Voidtrekker_Save_3", "[acorns]\r\ncurrent=\"41\"\r\n[stats]\r\ndeath_count=\"4\"\r\n");
    host.SetGlobal("profile", 3);
    host.SetGlobal("is_spanish", 1);
    RoomEnd();
    EXPECT_EQ(host.Global("achorn"), 41);
    const IniKeys keys = GameHost::DecodeSaveFile(host.GameSaveFolder() / "Voidtrekker_Temp");
    EXPECT_EQ(keys.at("Info").at("last_save"), "3");
    EXPECT_EQ(keys.at("Info").at("lang"), "1");
    EXPECT_EQ(keys.at("options").at("InputMode"), "2");

    host.SetGlobal("profile", 1);
    host.SetGlobal("achorn", 0);
    FirstStart();
    EXPECT_EQ(host.Global("profile"), 3);
    EXPECT_EQ(host.Global("achorn"), 41);
    EXPECT_EQ(host.Global("death_count"), 4);
    EXPECT_EQ(GameHost::VarText(title, "str_select_file"), "- Seleccione un archivo guardado -");
    EXPECT_EQ(GameHost::VarText(title, "str_quit_game"), "Salir");

    // Not the first start: the globals stay, the texts follow the language.
    host.SetGlobal("achorn", 7);
    host.SetGlobal("is_spanish", 0);
    lwl_Object_obj_title_Other_4(title, title);
    EXPECT_EQ(host.Global("achorn"), 7);
    EXPECT_EQ(GameHost::VarText(title, "str_press_escape"), "Press (Escape) to exit game.");

    // A language not chosen yet is stored as -1.
    host.SetGlobal("is_spanish", -1);
    RoomEnd();
    EXPECT_EQ(GameHost::DecodeSaveFile(host.GameSaveFolder() / "Voidtrekker_Temp").at("Info").at("lang"), "-1");
}

// The global controller's creation reads the language from the settings file (rounded,
// clamped to -1..1; -1 while none is chosen); the title's first start then
// loads the last slot.
TEST_F(TitleSlotTest, GameStartRestoresLanguageThenTitleTheSlot) {
    EXPECT_EQ(host.Global("is_spanish"), -1);
    const struct {
        const char* stored;
        double language;
    } cases[] = {{"0.6", 1}, {"0", 0}, {"-4", -1}, {"3", 1}};
    for (const auto& c : cases) {
        WriteIni("Voidtrekker_Temp", std::string("[Info]\r\nlast_save=\"3\"\r\nlang=\"") + c.stored + "\"\r\n");
        lwl_Object_obj_global_Create_0(title, title);
        lwl_Object_obj_setup_Other_2(title, title);
        EXPECT_EQ(host.Global("is_spanish"), c.language) << c.stored;
        EXPECT_EQ(host.Global("start"), 1);
    }
    WriteIni("Voidtrekker_Save_3", "[tools]\r\ntotal=\"5\"\r\n");
    lwl_Object_obj_title_Other_4(title, title);
    EXPECT_EQ(host.Global("profile"), 3);
    EXPECT_EQ(host.Global("total_tools"), 5);
    EXPECT_EQ(GameHost::VarText(title, "str_quit_game"), "Salir");
}

// "last_save" is rounded, then clamped to 1..4.
TEST_F(TitleSlotTest, LastSaveIsRoundedAndClamped) {
    const struct {
        const char* stored;
        double slot;
    } cases[] = {{"7", 4}, {"0", 1}, {"2.6", 3}, {"-5", 1}, {"abc", 1}};
    for (const auto& c : cases) {
        WriteIni("Voidtrekker_Temp", std::string("[Info]\r\nlast_save=\"") + c.stored + "\"\r\n");
        FirstStart();
        EXPECT_EQ(host.Global("profile"), c.slot) << c.stored;
    }
}

// One stored key at a time, read by the first start and by the room end.
TEST_F(TitleSlotTest, SlotKeysAreClampedAndRounded) {
    const struct {
        const char* section;
        const char* key;
        const char* stored;
        int32_t slot;   // game global
        int32_t index;  // element, or -1
        double atStart, atEnd;
    } cases[] = {
        {"tools", "5", "0.7", game_idx::global_gear, 5, 1, 1},
        {"tools", "5", "0.4", game_idx::global_gear, 5, 0, 0},
        {"store", "ship3", "1.4", game_idx::global_ship_mod, 3, 1, 1},
        {"store", "ship3", "5", game_idx::global_ship_mod, 3, 2, 2},
        {"store", "ship3", "1", game_idx::global_ship_mod, 0, 2, 2},  // ship0 missing
        {"store", "suit2", "-1", game_idx::global_costume_mod, 2, 0, 0},
        {"species", "total", "-3", game_idx::global_species_got, 0, 0, 0},
        {"species", "total", "45", game_idx::global_species_got, 0, 39, 39},
        {"species", "total", "20.4", game_idx::global_species_got, 0, 20, 20},
        {"species", "38", "1", game_idx::global_species_got, 38, 1, 1},
        {"acorns", "total", "600", game_idx::global_total_acorns, -1, 535, 535},
        {"acorns", "current", "12.6", game_idx::global_achorn, -1, 13, 13},
        {"tools", "total", "21", game_idx::global_total_tools, -1, 20, 20},
        {"options", "music_volume", "3", game_idx::global_music, -1, 1, 1},
        {"options", "music_volume", "0.37", game_idx::global_music, -1, 0.37, 0.37},
        {"options", "touch_size", "5", game_idx::global_touch_size, -1, 5, 5},
        {"options", "left_touch_x", "1.5", game_idx::global_left_touch_x, -1, 0.99, 0.99},
        {"options", "interact_touch_y", "-2", game_idx::global_interact_touch_y, -1, 0, 0},
        {"options", "gear_mode", "not a number", game_idx::global_opt_gear, -1, 0, 0},
        {"stats", "death_count", "12.6", game_idx::global_death_count, -1, 12.6, 13},
        {"stats", "death_count", "2000000", game_idx::global_death_count, -1, 1000000, 1000000},
        // Without a touch screen the room end hides the touch controls.
        {"controls", "touch_cons", "1", game_idx::global_touch_cons, -1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "=" + c.stored);
        WriteIni("Voidtrekker_Temp", "[Info]\r\nlast_save=\"2\"\r\n");
        WriteIni("Voidtrekker_Save_2", std::string("[") + c.section + "]\r\n" + c.key + "=\"" + c.stored + "\"\r\n");
        FirstStart();
        ASSERT_EQ(host.Global("profile"), 2);
        EXPECT_NEAR(Global(c.slot, c.index).real(), c.atStart, 1e-9);
        RoomEnd();
        EXPECT_NEAR(Global(c.slot, c.index).real(), c.atEnd, 1e-9);
    }
}

// On Linux the first start keeps the slot's full-screen option for the
// title's alarm 1, one step later; elsewhere it is applied at once.
double g_osType = 6;
bool FakeOsType(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(g_osType);
    return true;
}
TEST_F(TitleSlotTest, LinuxFirstStartDefersFullScreen) {
    const int32_t row = BuiltInVariable_Find("os_type");
    ASSERT_GE(row, 0);
    const PFN_GetVariable old = g_VariableTable.rows[row].getter;
    g_VariableTable.rows[row].getter = FakeOsType;
    WriteIni("Voidtrekker_Save_1", "[options]\r\nfullscreen=\"0\"\r\n");
    GameHost::SetVar(title, "alarm", -1);
    FirstStart();
    g_VariableTable.rows[row].getter = old;
    EXPECT_EQ(GameHost::Var(title, "loaded_was_fullscreen"), 0);
    EXPECT_EQ(GameHost::Var(title, "alarm", 1), 1);
    EXPECT_EQ(GameHost::Var(title, "alarm", 2), 1);
    EXPECT_EQ(GameHost::Var(title, "alarm", 3), 1);
    for (CInstance* m : host.Instances("obj_mouse")) {
        EXPECT_EQ(GameHost::Var(m, "x"), host.Global("width") / 2);
        EXPECT_EQ(GameHost::Var(m, "y"), host.Global("height") / 2);
    }
}

// A key name is kept as text in element 1; element 0 is its key code.
TEST_F(TitleSlotTest, KeyNamesAreReadAsText) {
    WriteIni("Voidtrekker_Save_1", "[options]\r\nkey_use1=\"Q\"\r\nkey_gear_menu1=\"ENTER\"\r\n");
    host.SetGlobal("profile", 1);
    RoomEnd();
    EXPECT_STREQ(Global(game_idx::global_key_use, 1).text(), "Q");
    EXPECT_STREQ(Global(game_idx::global_key_interact, 1).text(), "X");
    EXPECT_STREQ(Global(game_idx::global_key_gear_menu, 1).text(), "ENTER");
}

}  // namespace
