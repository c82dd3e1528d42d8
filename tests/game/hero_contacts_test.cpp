// The hero's contacts and the world objects that write the slot or end a
// life, on small test rooms packed over the staged real game (fixtures/
// contacts): room 3 holds the in-game controller, the hero on a floor, two
// tool pickups, three space acorns (one near the hero), a lava strip and the
// ship; room 4 is a pool of 364 water tiles. Species, great trees and doors
// are made by the tests, which set the variables their own objects would.
//
// - Tool pickups: the pop-up, the pause, the save; found tools gone before
//   they are drawn; each tool's picture.
// - Space acorns: the save key, gone on the next visit, the gating at room
//   start, the 999999 and 535 limits.
// - Lava and the kill sequence: respawn, death count saved, rumble with and
//   without a pad, the shield; a kill or an acorn whose slot write is cut
//   off half-way leaves the old slot whole; an unreadable slot is kept aside.
// - Discovery of species and the great tree by each interact source, the
//   Fat Lip remark, the Venus Mousetrap; the trees' growth.
// - Splashes, the water tiles' particles freed, the ship, the door, the
//   interactable parent and scr_far_from_player.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/file_writer.h"
#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "gamepack/source_folder.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "world/variable_access.h"

RValue* lwl_Script_scr_remap_gamepads(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_unpause_game(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_far_from_player(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_virtual_key_add_2(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace hero_contacts_test {

namespace {

using game_test::GameHost;
namespace fs = std::filesystem;

constexpr int kContactRoom = 3, kPoolRoom = 4;
constexpr int kInteractKey = 88;  // X, the first interact key of a new slot
constexpr int kKeypad7 = 103, kMiddle = 3;
const char* const kSlot = "Voidtrekker_Save_3";

// A Windows 8 tablet while alive (os_type 9 and its touch-screen query
// answering 1), so the controller keeps touch controls switched on.
bool FakeWin8(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(9);
    return true;
}
void AnswerOne(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(1); }
class TouchScreen {
public:
    TouchScreen() : m_row(BuiltInVariable_Find("os_type")), m_old(g_VariableTable.rows[m_row].getter) {
        int32_t id = -1;
        Function_Find("win8_device_touchscreen_available", &id);
        Function_GetInfo(id, &m_record, &m_query, nullptr, nullptr);
        m_record->function = AnswerOne;
        g_VariableTable.rows[m_row].getter = FakeWin8;
    }
    ~TouchScreen() {
        g_VariableTable.rows[m_row].getter = m_old;
        m_record->function = m_query;
    }
    TouchScreen(const TouchScreen&) = delete;
    TouchScreen& operator=(const TouchScreen&) = delete;

private:
    int32_t m_row;
    PFN_GetVariable m_old;
    BuiltinFunction* m_record = nullptr;
    TBuiltinFunction m_query = nullptr;
};

class HeroContactsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("zivuzo_contacts_" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        const fs::path stage = s_dir / "stage";
        fs::copy(ZIVUZO_GAME_STAGE, stage, fs::copy_options::recursive);
        for (const auto& room : fs::directory_iterator(std::string(ZIVUZO_TEST_SOURCE_DIR) + "/fixtures/contacts"))
            fs::copy_file(room.path(), stage / "rooms" / room.path().filename(), fs::copy_options::overwrite_existing);
        s_game = (s_dir / "contacts.ios").string();
        std::string error;
        s_packed = gamepack::PackFolder(stage.string(), s_game, error);
        if (!s_packed) s_error = error;
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    void SetUp() override {
        ASSERT_TRUE(s_packed) << s_error;
        GameHost::Options o;
        o.game = s_game;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        game_script::Run(lwl_Script_scr_remap_gamepads, {});
        fs::create_directories(host.GameSaveFolder());
        // The title's room end loads the slot: the globals are set after it.
        host.GotoRoom(kPoolRoom);
        host.SetGlobal("profile", 3);
        host.SetGlobal("total_tools", 5);  // no instructions pop-up
        host.SetGlobal("fx_volume", 1);
        host.SetGlobal("voice_volume", 1);
        host.SetGlobal("music", 0);
        host.SetGlobal("hero_color", 16777215);
        host.SetGlobal("equip", -1);
        host.SetGlobal("gamepad_go", 0);
        host.SetGlobal("input_mode", 0);
        SetGlobalAt("key_interact", 0, kInteractKey);
        SetGlobalAt("species_got", 0, 10);
    }
    void TearDown() override { host.Stop(); }

    static void SetGlobalAt(const char* name, int index, double value) {
        RValue v = RValue_MakeReal(value);
        Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
    }
    static void SetText(CInstance* inst, const char* name, const char* text) {
        RValue v = RValue_MakeUndefined();
        RValue_SetString(&v, text);
        Variable_SetValue(inst, Variable_FindOrAddUser(name), 0x80000000u, &v);
        RValue_Release(&v);
    }
    static void SetBuiltinAt(const char* name, int index, double value) {
        RValue v = RValue_MakeReal(value);
        Variable_SetValue(nullptr, BuiltInVariable_Find(name), static_cast<uint32_t>(index), &v);
    }
    double G(const char* name, int index = -1) const { return host.Global(name, index); }

    // Into a room afresh, numbering its acorns from 0 as after the hub.
    void Enter(int room) {
        host.SetGlobal("level_acorns", 0);
        host.GotoRoom(room);
        ASSERT_EQ(host.Room(), room);
        host.ClearLogs();
    }
    std::vector<CInstance*> All(int32_t object) const { return host.Instances(object, false, true); }
    CInstance* Hero() const {
        auto v = All(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    CInstance* Control() const {
        auto v = All(game_idx::obj_control);
        return v.empty() ? nullptr : v.front();
    }
    double H(const char* name, int index = -1) const { return GameHost::Var(Hero(), name, index); }
    void Put(CInstance* inst, double x, double y) const {
        GameHost::SetVar(inst, "x", x);
        GameHost::SetVar(inst, "y", y);
    }
    // The hero standing still at (x, y).
    void PutHero(double x, double y) const {
        Put(Hero(), x, y);
        GameHost::SetVar(Hero(), "speed", 0);
    }
    CInstance* Make(int32_t object, double x, double y) {
        return host.Find(static_cast<int32_t>(host.Call("instance_create", {x, y, static_cast<double>(object)})));
    }
    // A species instance without its set-up and naming alarms.
    static void Disarm(CInstance* sp) {
        for (int a : {2, 8}) {
            RValue v = RValue_MakeReal(-1);
            Variable_SetValue(sp, BuiltInVariable_Find("alarm"), static_cast<uint32_t>(a), &v);
        }
    }
    // A species instance at the hero, with what its own set-up would give it
    // (its set-up and naming alarms disarmed, so the test's values stay).
    CInstance* MakeSpecies(int s, const char* name) {
        CInstance* sp = Make(game_idx::obj_species, H("x"), H("y"));
        Disarm(sp);
        GameHost::SetVar(sp, "species", s);
        SetText(sp, "name", name);
        GameHost::SetVar(sp, "interactable", 1);
        GameHost::SetVar(sp, "checkx", 60);
        GameHost::SetVar(sp, "checky", 200);
        GameHost::SetVar(sp, "image_speed", 0);
        return sp;
    }
    void Destroy(CInstance* inst) { host.CallAsGame("instance_destroy", {}, inst); }
    fs::path SlotPath() const { return host.GameSaveFolder() / kSlot; }
    game_test::IniKeys Slot() const { return GameHost::DecodeSaveFile(SlotPath()); }
    std::string SlotKey(const std::string& section, const std::string& key) const {
        const auto keys = Slot();
        const auto s = keys.find(section);
        if (s == keys.end()) return "";
        const auto k = s->second.find(key);
        return k == s->second.end() ? "" : k->second;
    }
    std::map<std::string, std::string> AcornKeys() const {
        if (!fs::exists(SlotPath())) return {};
        auto keys = Slot();
        return keys["acorns"];
    }
    void WriteSlot(const std::string& ini) const {
        std::ofstream(SlotPath(), std::ios::binary) << game_script::Base64(ini);
    }
    int Plays(int sound) const {
        int n = 0;
        for (const auto& a : host.AudioOps("play"))
            if (a.target == sound) ++n;
        return n;
    }
    std::vector<double> AcornIds() const {
        std::vector<double> ids;
        for (CInstance* a : host.Instances(game_idx::obj_space_achorn)) ids.push_back(GameHost::Var(a, "acorn_id"));
        return ids;
    }
    std::vector<CInstance*> Tools() const { return host.Instances(game_idx::obj_tool, false, true); }
    CInstance* Lava() const { return host.Instances(game_idx::obj_lava).front(); }

    GameHost host;
    static fs::path s_dir;
    static std::string s_game, s_error;
    static bool s_packed;
};
fs::path HeroContactsTest::s_dir;
std::string HeroContactsTest::s_game, HeroContactsTest::s_error;
bool HeroContactsTest::s_packed = false;

// ---- Tool pickups ----

// Touching a pickup: gear[t] = 1, the gear menu and the pop-up with the
// tool's name and text, play paused behind it (hero and pickup off), the
// slot's "tools" written; once play resumes the pickup goes by itself and
// is not counted again.
TEST_F(HeroContactsTest, ToolPickupPausesWithItsPopUpAndSavesTheTool) {
    Enter(kContactRoom);
    ASSERT_EQ(Tools().size(), 2u);
    CInstance* pickup = Tools()[0];
    GameHost::SetVar(pickup, "tool", 6);
    GameHost::SetVar(Tools()[1], "tool", 3);
    host.Step(3);
    PutHero(200, 280);
    host.Step();
    EXPECT_EQ(G("gear", 6), 1);
    EXPECT_EQ(G("total_tools"), 6);
    CInstance* control = Control();
    EXPECT_EQ(GameHost::Var(control, "gear_menu"), 1);
    EXPECT_EQ(GameHost::Var(control, "show_pop"), 1);
    EXPECT_EQ(GameHost::VarText(control, "show_title"), "Jetpack");
    EXPECT_EQ(GameHost::VarText(control, "show_body"),
              game_script::Global(game_idx::global_str_tool_info, 6).text());
    EXPECT_FALSE(GameHost::Active(Hero()));
    EXPECT_FALSE(GameHost::Active(pickup));
    EXPECT_EQ(Tools().size(), 2u);
    EXPECT_EQ(SlotKey("tools", "total"), "6");
    EXPECT_EQ(SlotKey("tools", "6"), "1");
    EXPECT_EQ(SlotKey("tools", "3"), "");

    host.Step(5);  // the pause holds
    EXPECT_EQ(Tools().size(), 2u);
    game_script::Run(lwl_Script_scr_unpause_game, {}, control);
    host.Step();
    ASSERT_EQ(host.Instances(game_idx::obj_tool).size(), 1u);
    EXPECT_EQ(GameHost::Var(host.Instances(game_idx::obj_tool)[0], "tool"), 3);
    host.Step(3);
    EXPECT_EQ(G("total_tools"), 6);
    EXPECT_EQ(SlotKey("tools", "total"), "6");
}

// A pickup of a tool already found goes in its first step, before it is
// ever drawn; the other one shows its tool's picture.
TEST_F(HeroContactsTest, FoundToolsPickupVanishesBeforeItIsDrawn) {
    SetGlobalAt("gear", 9, 1);
    Enter(kContactRoom);
    CInstance* found = Tools()[0];
    const int32_t foundId = found->i_id;
    GameHost::SetVar(found, "tool", 9);
    GameHost::SetVar(Tools()[1], "tool", 4);
    host.Step(2);
    ASSERT_EQ(Tools().size(), 1u);
    EXPECT_EQ(GameHost::Var(Tools()[0], "sprite_index"), 87);
    for (const auto& d : host.DrawLog())
        EXPECT_FALSE(d.object == game_idx::obj_tool && d.instance == foundId) << d.function << " step " << d.step;
    EXPECT_EQ(G("total_tools"), 5);
}

// Each tool's picture: sprite, a still picture for tools 2-19, tool 18 on
// frame 0 of the pipe sprite and tool 19 on frame 1; an index outside 0-19
// changes nothing.
TEST_F(HeroContactsTest, EachToolShowsItsPicture) {
    Enter(kContactRoom);
    const int sprites[20] = {80, 82, 79, 84, 87, 85, 88, 89, 90, 91, 94, 86, 81, 95, 97, 99, 103, 102, 101, 101};
    for (int t = 0; t <= 20; ++t) {
        SCOPED_TRACE(t);
        CInstance* p = Make(game_idx::obj_tool, 500, 288);
        ASSERT_NE(p, nullptr);
        GameHost::SetVar(p, "tool", t);
        host.Step();
        if (t == 20) {
            EXPECT_EQ(GameHost::Var(p, "sprite_index"), game_idx::spr_tool_pickup);
            EXPECT_EQ(GameHost::Var(p, "image_speed"), 1);
        } else {
            EXPECT_EQ(GameHost::Var(p, "sprite_index"), sprites[t]);
            EXPECT_EQ(GameHost::Var(p, "image_speed"), t < 2 ? 1 : 0);
        }
        if (t == 18) { EXPECT_EQ(GameHost::Var(p, "image_index"), 0); }
        if (t == 19) {
            host.Step(3);
            EXPECT_EQ(GameHost::Var(p, "image_index"), 1);
        }
        Destroy(p);
        host.Step();
    }
}

// ---- Space acorns ----

// A fresh slot: acorns numbered 0, 1, 2 in the room's order; touching one
// plays its sound, writes "current", "total" and "n_1_1", and the acorn
// stays gone on the next visit while the others come back with their numbers.
TEST_F(HeroContactsTest, CollectedAcornIsSavedAndStaysGoneOnTheNextVisit) {
    Enter(kContactRoom);
    EXPECT_EQ(AcornIds(), (std::vector<double>{0, 1, 2}));
    for (CInstance* a : host.Instances(game_idx::obj_space_achorn)) EXPECT_EQ(GameHost::Var(a, "cur_planet"), 1);
    PutHero(700, 280);
    host.Step();
    EXPECT_EQ(AcornIds(), (std::vector<double>{0, 2}));
    EXPECT_EQ(Plays(game_idx::snd_acorn), 1);
    EXPECT_EQ(G("achorn"), 1);
    EXPECT_EQ(G("total_acorns"), 1);
    EXPECT_EQ(SlotKey("acorns", "current"), "1");
    EXPECT_EQ(SlotKey("acorns", "total"), "1");
    EXPECT_EQ(SlotKey("acorns", "n_1_1"), "1");

    Enter(kPoolRoom);
    Enter(kContactRoom);
    EXPECT_EQ(AcornIds(), (std::vector<double>{0, 2}));
}

// The gating at room start: (total_acorns, species found, slot keys) →
// which acorns stay. Acorn 0 lies 64 px from the hero, 1 and 2 far away.
TEST_F(HeroContactsTest, AcornsAtRoomStartFollowTheGatingMatrix) {
    struct Case {
        double total, species;
        const char* ini;
        std::vector<double> stay;
    };
    const Case cases[] = {
        {10, 10, "", {0, 1, 2}},
        {10, 10, "[acorns]\r\nn_1_2=\"1\"\r\n", {0, 1}},
        {534, 38, "[acorns]\r\nn_1_0=\"0\"\r\nn_1_1=\"1\"\r\n", {0, 2}},
        {535, 10, "", {}},
        {535, 38, "", {1, 2}},
        {535, 38, "[acorns]\r\nn_1_1=\"1\"\r\n", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " " + std::to_string(c.species) + " " + c.ini);
        fs::remove(SlotPath());
        if (*c.ini) WriteSlot(c.ini);
        const auto before = AcornKeys();
        host.SetGlobal("total_acorns", c.total);
        SetGlobalAt("species_got", 0, c.species);
        Enter(kPoolRoom);
        Enter(kContactRoom);
        EXPECT_EQ(AcornIds(), c.stay);
        // Read, never written (the controller records the species job itself).
        EXPECT_EQ(AcornKeys(), before);
    }
}

// The limits: with 999999 acorns held the acorn goes with its sound and
// nothing is counted or saved; with all 535 counted only "current" rises.
TEST_F(HeroContactsTest, AcornLimitsOf999999HeldAnd535Counted) {
    host.SetGlobal("achorn", 999999);
    Enter(kContactRoom);
    PutHero(120, 280);
    host.Step();
    EXPECT_EQ(AcornIds(), (std::vector<double>{1, 2}));
    EXPECT_EQ(Plays(game_idx::snd_acorn), 1);
    EXPECT_EQ(G("achorn"), 999999);
    EXPECT_EQ(G("total_acorns"), 0);
    EXPECT_FALSE(fs::exists(SlotPath()));

    host.SetGlobal("achorn", 20);
    host.SetGlobal("total_acorns", 535);
    SetGlobalAt("species_got", 0, 38);
    host.SetGlobal("fx_volume", 0);
    Enter(kPoolRoom);
    Enter(kContactRoom);
    ASSERT_EQ(AcornIds(), (std::vector<double>{1, 2}));
    PutHero(760, 280);
    host.Step();
    EXPECT_EQ(AcornIds(), (std::vector<double>{1}));
    EXPECT_EQ(Plays(game_idx::snd_acorn), 0);
    EXPECT_EQ(G("achorn"), 21);
    EXPECT_EQ(G("total_acorns"), 535);
    EXPECT_EQ(SlotKey("acorns", "current"), "21");
    EXPECT_EQ(SlotKey("acorns", "total"), "");
    EXPECT_EQ(SlotKey("acorns", "n_1_2"), "");
}

// An acorn whose slot write cannot make its temporary file leaves the old
// slot byte for byte; a slot that is not save data is kept aside, not lost.
TEST_F(HeroContactsTest, AcornWriteThatFailsLeavesTheOldSlot) {
    WriteSlot("[acorns]\r\ncurrent=\"7\"\r\n[stats]\r\ndeath_count=\"3\"\r\n");
    const std::string old = game_script::ReadBytes(SlotPath());
    host.SetGlobal("achorn", 7);
    Enter(kContactRoom);
    const fs::path blocker = host.GameSaveFolder() / (std::string(kSlot) + ".tmp" + std::to_string(::getpid()));
    fs::create_directories(blocker / "inner");
    PutHero(700, 280);
    host.Step();
    EXPECT_EQ(G("achorn"), 8);
    EXPECT_EQ(game_script::ReadBytes(SlotPath()), old);
    fs::remove_all(blocker);

    WriteSlot("");
    std::ofstream(SlotPath(), std::ios::binary) << "not a save file!\n";
    PutHero(760, 280);
    host.Step();
    EXPECT_EQ(game_script::ReadBytes(host.GameSaveFolder() / (std::string(kSlot) + ".bad")), "not a save file!\n");
    EXPECT_EQ(SlotKey("acorns", "current"), "9");
    EXPECT_EQ(SlotKey("acorns", "n_1_2"), "1");
}

// ---- Lava and the kill sequence ----

// Lava: the hero is put at the strip's respawn point with its speed reset,
// a death clip plays, the count rises and is saved; with no pad in use no
// rumble and alarm 5 untouched. The shield protects, until it is put away.
TEST_F(HeroContactsTest, LavaRespawnsAtItsPointAndSavesTheDeath) {
    Enter(kContactRoom);
    GameHost::SetVar(Lava(), "checkx", 60);
    GameHost::SetVar(Lava(), "checky", 200);
    host.SetGlobal("death_count", 4);
    host.Step(20);
    host.SetGlobal("equip", 7);
    PutHero(1000, 280);
    host.Step(3);
    EXPECT_EQ(H("x"), 1000);
    EXPECT_EQ(G("death_count"), 4);
    host.SetGlobal("equip", -1);
    host.ClearLogs();
    host.Step();
    EXPECT_EQ(H("x"), 60);
    EXPECT_NEAR(H("y"), 200, 1);  // then one step of the fall
    EXPECT_EQ(G("death_count"), 5);
    EXPECT_EQ(SlotKey("stats", "death_count"), "5");
    int clips = 0;
    for (int s : {game_idx::snd_dead_1, game_idx::snd_dead_2, game_idx::snd_dead_3}) clips += Plays(s);
    EXPECT_EQ(clips, 1);
    EXPECT_EQ(H("alarm", 5), -1);
    EXPECT_TRUE(host.RumbleLog().empty());
    host.Step(10);
    EXPECT_EQ(G("death_count"), 5);
}

// A strip whose respawn point was never given (not two numbers) leaves the
// hero where it is rather than writing a non-number into its position; the
// death still counts and is saved.
TEST_F(HeroContactsTest, LavaWithoutARespawnPointLeavesTheHeroInPlace) {
    Enter(kContactRoom);
    host.SetGlobal("death_count", 0);
    host.Step(20);
    PutHero(1000, 280);
    const double y = H("y");
    host.Step();
    EXPECT_EQ(H("x"), 1000);
    EXPECT_NEAR(H("y"), y, 1);
    EXPECT_EQ(G("death_count"), 1);
    EXPECT_EQ(SlotKey("stats", "death_count"), "1");
}

// With a pad in use the pad rumbles at (1, 1) and the hero's alarm 5 stops
// it six steps later.
TEST_F(HeroContactsTest, LavaDeathRumblesThePadForSixSteps) {
    const int pad = host.AttachPad();
    ASSERT_GE(pad, 0);
    Enter(kContactRoom);
    GameHost::SetVar(Lava(), "checkx", 60);
    GameHost::SetVar(Lava(), "checky", 200);
    host.SetGlobal("input_mode", 1);  // gamepad_go follows it
    host.Step(2);
    host.SetGlobal("gp", 0);
    ASSERT_GT(G("gamepad_go"), 0.5);
    PutHero(1000, 280);
    host.Step();
    ASSERT_EQ(H("x"), 60);
    ASSERT_FALSE(host.RumbleLog().empty());
    const auto on = host.RumbleLog().back();
    EXPECT_EQ(on.left, 1);
    EXPECT_EQ(on.right, 1);
    EXPECT_EQ(H("alarm", 5), 6);
    host.Step(5);
    EXPECT_EQ(host.RumbleLog().back().left, 1);
    host.Step();
    EXPECT_EQ(host.RumbleLog().back().left, 0);
    EXPECT_EQ(host.RumbleLog().back().right, 0);
    EXPECT_EQ(host.RumbleLog().back().step - on.step, 6);
}

// A death whose slot write is cut off half-way (the process may write no
// more than 16 bytes to a file) leaves the old slot whole and no temporary
// file; the count in memory still rises and the next death saves it.
TEST_F(HeroContactsTest, DeathWriteCutOffHalfWayLeavesTheOldSlot) {
    WriteSlot("[acorns]\r\ncurrent=\"12\"\r\ntotal=\"12\"\r\n[stats]\r\ndeath_count=\"3\"\r\n");
    const std::string old = game_script::ReadBytes(SlotPath());
    host.SetGlobal("death_count", 3);
    Enter(kContactRoom);
    GameHost::SetVar(Lava(), "checkx", 60);
    GameHost::SetVar(Lava(), "checky", 200);
    PutHero(1000, 280);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    host.Step();
    FileWriter_WaitAll();  // the write, on the background writer, runs under the limit
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(G("death_count"), 4);
    EXPECT_EQ(game_script::ReadBytes(SlotPath()), old);
    for (const auto& entry : fs::directory_iterator(host.GameSaveFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    PutHero(1000, 280);
    host.Step();
    EXPECT_EQ(SlotKey("stats", "death_count"), "5");
    EXPECT_EQ(SlotKey("acorns", "current"), "12");
}

// A strip bubbles only with its top open: the upper of two stacked strips
// and not a strip under a solid block; a bubble only while the hero is near.
// The lava and the water stand still while a pop-up is shown.
TEST_F(HeroContactsTest, LavaBubblesFromOpenTopsNearTheHeroAndStandsStillBehindAPopUp) {
    Enter(kContactRoom);
    host.Step(2);
    CInstance* upper = Make(game_idx::obj_lava, 1300, 100);
    CInstance* lower = Make(game_idx::obj_lava, 1300, 132);
    CInstance* walled = Make(game_idx::obj_lava, 0, 100);  // the left wall 4 px above it
    EXPECT_GE(GameHost::Var(upper, "alarm", 0), 0);
    EXPECT_EQ(GameHost::Var(lower, "alarm", 0), -1);
    EXPECT_EQ(GameHost::Var(walled, "alarm", 0), -1);

    CInstance* near = Lava();
    GameHost::SetVar(near, "checkx", 60);
    GameHost::SetVar(near, "checky", 200);
    PutHero(900, 280);
    GameHost::SetVar(near, "alarm", 1);
    GameHost::SetVar(upper, "alarm", -1);
    host.Step();
    ASSERT_EQ(host.Instances(game_idx::obj_lava_bubble).size(), 1u);
    EXPECT_EQ(GameHost::Var(host.Instances(game_idx::obj_lava_bubble)[0], "y"), 288);
    EXPECT_GE(GameHost::Var(near, "alarm", 0), 0);
    PutHero(40, 280);  // 960 px away: far beyond half a view plus 100
    GameHost::SetVar(near, "alarm", 1);
    host.Step();
    EXPECT_LE(host.Instances(game_idx::obj_lava_bubble).size(), 1u);

    EXPECT_FLOAT_EQ(GameHost::Var(near, "image_speed"), 0.15);
    GameHost::SetVar(Control(), "show_pop", 1);
    host.Step();
    EXPECT_EQ(GameHost::Var(near, "image_speed"), 0);
    GameHost::SetVar(Control(), "show_pop", 0);
    host.Step();
    EXPECT_FLOAT_EQ(GameHost::Var(near, "image_speed"), 0.15);
}

// An acorn created at 29.9 degrees turns by 1 to 30.9, then swings back by 2.
TEST_F(HeroContactsTest, AcornRocksBetweenThirtyDegrees) {
    Enter(kContactRoom);
    CInstance* acorn = host.Instances(game_idx::obj_space_achorn).back();
    GameHost::SetVar(acorn, "image_angle", 29.9);
    GameHost::SetVar(acorn, "rot", 1);
    std::vector<double> angles;
    for (int s = 0; s < 3; ++s) {
        host.Step();
        angles.push_back(GameHost::Var(acorn, "image_angle"));
    }
    EXPECT_NEAR(angles[0], 30.9, 1e-4);
    EXPECT_NEAR(angles[1], 28.9, 1e-4);
    EXPECT_NEAR(angles[2], 26.9, 1e-4);
}

// ---- Discovery ----

// Each interact source discovers a species standing at the hero: the first
// interact key, keypad 7, the middle button and the on-screen interact key
// (touch controls on) when pressed in the step, a pad's face button 3 while
// held (even from before the contact). The second interact key, a key held
// from before and the touch key with touch controls off do not.
TEST_F(HeroContactsTest, DiscoveryByEachInteractSource) {
    const int pad = host.AttachPad();
    ASSERT_GE(pad, 0);
    Enter(kContactRoom);
    SetGlobalAt("key_interact", 1, 90);
    // The interact touch key (code 5) over the whole screen.
    game_script::Run(lwl_Script_virtual_key_add_2, {0, 0, 100000, 100000, 5});
    host.Step(20);
    struct Case {
        const char* source;
        bool discovers;
    };
    const Case cases[] = {{"key", true},         {"keypad7", true},    {"middle", true},
                          {"pad held", true},    {"touch", true},      {"second key", false},
                          {"key held", false},   {"touch off", false}, {"nothing", false}};
    int s = 0;
    double found = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string src = c.source;
        if (src == "key held") {
            host.KeyDown(kInteractKey);
            host.Step();
        }
        if (src == "pad held") {
            host.SetPadButton(pad, game_test::kPadX, true);
            host.Step();
        }
        CInstance* sp = MakeSpecies(s, "Test Creature");
        CInstance* twin = Make(game_idx::obj_species, 900, 100);
        Disarm(twin);
        GameHost::SetVar(twin, "species", s);
        GameHost::SetVar(twin, "interactable", 1);
        if (src == "key") host.KeyDown(kInteractKey);
        if (src == "keypad7") host.KeyDown(kKeypad7);
        if (src == "second key") host.KeyDown(90);
        if (src == "middle") host.MouseButton(0, kMiddle, true);
        // Touch controls stay on only on a touch screen (the controller's
        // begin step switches them off elsewhere).
        std::unique_ptr<TouchScreen> tablet;
        if (src == "touch") {
            tablet = std::make_unique<TouchScreen>();
            host.SetGlobal("touchscreen_is_connected", 1);
        }
        host.SetGlobal("touch_cons", src == "touch" ? 1 : 0);
        if (src.rfind("touch", 0) == 0) host.MouseButton(1, 1, true);
        host.Step();
        tablet.reset();
        host.MouseButton(1, 1, false);
        host.KeyUp(kInteractKey);
        host.KeyUp(kKeypad7);
        host.KeyUp(90);
        host.MouseButton(0, kMiddle, false);
        host.SetPadButton(pad, game_test::kPadX, false);
        if (c.discovers) found += 1;
        EXPECT_EQ(G("species_got", s + 1), c.discovers ? 1 : 0);
        EXPECT_EQ(G("species_got", 0), found);
        EXPECT_EQ(H("is"), s);
        if (c.discovers) {
            EXPECT_EQ(H("species_find"), 1);
            EXPECT_EQ(GameHost::VarText(Hero(), "species_name"), "Test Creature");
            EXPECT_EQ(H("alarm", 0), 50);
            EXPECT_EQ(GameHost::Var(sp, "interactable"), 0);
            EXPECT_EQ(GameHost::Var(twin, "interactable"), 0);
            EXPECT_EQ(SlotKey("species", std::to_string(s + 1)), "1");
            EXPECT_EQ(SlotKey("species", "total"), std::to_string(static_cast<int>(found)));
        } else {
            EXPECT_EQ(GameHost::Var(sp, "interactable"), 1);
            EXPECT_EQ(SlotKey("species", std::to_string(s + 1)), "");
        }
        Destroy(sp);
        Destroy(twin);
        host.Step();
        ++s;
    }
    // A species found already: a press changes nothing.
    CInstance* again = MakeSpecies(0, "Again");
    host.KeyDown(kInteractKey);
    host.Step();
    host.KeyUp(kInteractKey);
    EXPECT_EQ(G("species_got", 0), found);
    EXPECT_EQ(GameHost::Var(again, "interactable"), 1);
}

// Species 37 is saved under key 38.
TEST_F(HeroContactsTest, LastSpeciesIsSavedUnderKey38) {
    Enter(kContactRoom);
    host.Step(20);
    CInstance* slime = MakeSpecies(37, "Last");
    GameHost::SetVar(slime, "direction", 180);  // facing left, its mask over the hero
    host.KeyDown(kInteractKey);
    host.Step();
    EXPECT_EQ(SlotKey("species", "38"), "1");
    EXPECT_EQ(SlotKey("species", "total"), "11");
}

// The Fat Lip remark: discovering species 7 arms it 50 steps on; in a room
// entered after that discovery the first plain touch arms it 20 steps on,
// unless species 17 is found or the Flashlight is equipped; once armed,
// later touches arm nothing.
TEST_F(HeroContactsTest, FatLipRemarkFiftyOnDiscoveryTwentyOnTouch) {
    Enter(kContactRoom);
    host.Step(20);
    ASSERT_EQ(H("fat_lip_collide"), 1);
    CInstance* fish = MakeSpecies(7, "Fat Lip (female)");
    host.Step();
    EXPECT_EQ(H("alarm", 3), -1);
    host.KeyDown(kInteractKey);
    host.Step();
    host.KeyUp(kInteractKey);
    EXPECT_EQ(H("alarm", 3), 50);
    Destroy(fish);

    Enter(kPoolRoom);
    Enter(kContactRoom);
    host.Step(20);
    ASSERT_EQ(H("fat_lip_collide"), 0);
    struct Case {
        const char* name;
        double equip, male;
        double alarm;
    };
    const Case cases[] = {{"flashlight", 15, 0, -1}, {"male found", -1, 1, -1}, {"plain touch", -1, 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetGlobal("equip", c.equip);
        SetGlobalAt("species_got", 18, c.male);
        fish = MakeSpecies(7, "Fat Lip (female)");
        host.Step();
        EXPECT_EQ(H("alarm", 3), c.alarm);
        Destroy(fish);
        host.Step();
    }
    EXPECT_EQ(H("fat_lip_collide"), 1);
    fish = MakeSpecies(7, "Fat Lip (female)");
    host.Step(5);
    EXPECT_EQ(H("alarm", 3), 20 - 6);  // counting down, not re-armed
}

// The Venus Mousetrap: a hero of normal size stands in it unharmed (the trap
// still); a shrunk one is held at (trap - 3) and dies when the trap's frame
// reaches 2.9: back at the trap's point, the death counted and saved.
TEST_F(HeroContactsTest, MousetrapKillsOnlyAShrunkHero) {
    Enter(kContactRoom);
    host.Step(20);
    host.SetGlobal("death_count", 0);
    CInstance* trap = MakeSpecies(28, "Venus Mousetrap");
    GameHost::SetVar(trap, "sprite_index", game_idx::spr_lava);  // four frames
    GameHost::SetVar(trap, "image_speed", 0.5);
    host.Step(3);
    EXPECT_EQ(GameHost::Var(trap, "image_speed"), 0);
    EXPECT_EQ(G("death_count"), 0);

    host.SetGlobal("equip", 11);
    GameHost::SetVar(Hero(), "image_xscale", 0.4);
    GameHost::SetVar(Hero(), "image_yscale", 0.4);
    const double tx = GameHost::Var(trap, "x"), ty = GameHost::Var(trap, "y");
    host.Step();
    EXPECT_EQ(H("x"), tx - 3);
    EXPECT_FLOAT_EQ(GameHost::Var(trap, "image_speed"), 0.1);
    EXPECT_EQ(H("gravity"), 0);
    EXPECT_EQ(G("death_count"), 0);
    GameHost::SetVar(trap, "image_index", 2.9);
    host.Step();
    EXPECT_EQ(H("x"), 60);
    EXPECT_EQ(G("death_count"), 1);
    EXPECT_EQ(SlotKey("stats", "death_count"), "1");
    (void)ty;
}

// The great tree: made interactable unless species 31 is found; the
// interact key discovers it once (notice 100 steps, "Great Tree", keys 32
// and "total"); both trees grow x with y, the second 0.01 ahead, and stop
// at full size.
TEST_F(HeroContactsTest, GreatTreeIsDiscoveredOnceAndBothTreesGrow) {
    Enter(kContactRoom);
    host.Step(20);
    // Still tiny (3 x 5 px at 0.05): made inside the hero.
    CInstance* tree = Make(game_idx::obj_great_tree, H("x") + 4, H("y") + 8);
    EXPECT_EQ(GameHost::Var(tree, "interactable"), 1);
    EXPECT_EQ(GameHost::Var(tree, "species"), 31);
    host.KeyDown(kInteractKey);
    host.Step();
    host.KeyUp(kInteractKey);
    EXPECT_EQ(G("species_got", 32), 1);
    EXPECT_EQ(G("species_got", 0), 11);
    EXPECT_EQ(GameHost::VarText(Hero(), "species_name"), "Great Tree");
    EXPECT_EQ(H("alarm", 0), 100);
    EXPECT_EQ(GameHost::Var(tree, "interactable"), 0);
    EXPECT_EQ(SlotKey("species", "32"), "1");
    EXPECT_EQ(SlotKey("species", "total"), "11");
    host.KeyDown(kInteractKey);
    host.Step();
    host.KeyUp(kInteractKey);
    EXPECT_EQ(G("species_got", 0), 11);

    CInstance* known = Make(game_idx::obj_great_tree, 100, 100);
    EXPECT_EQ(GameHost::Var(known, "interactable"), 0);

    // Growth from creation: x follows y, the second tree 0.01 ahead while
    // both grow; both grow for 57 steps, the first to 1 and the second to
    // 1.01 (as the instance keeps them, in single precision), and then stop.
    tree = Make(game_idx::obj_great_tree, 300, 100);
    CInstance* tree2 = Make(game_idx::obj_great_tree_2, 300, 100);
    EXPECT_EQ(GameHost::Var(tree2, "image_index"), 1);
    int grown = 0, grown2 = 0;
    for (int s = 0; s < 70; ++s) {
        const double a = GameHost::Var(tree, "image_yscale");
        EXPECT_EQ(GameHost::Var(tree, "image_xscale"), a);
        EXPECT_EQ(GameHost::Var(tree2, "image_xscale"), GameHost::Var(tree2, "image_yscale"));
        if (GameHost::Var(tree2, "image_yscale") < 1) {  // while both grow
            EXPECT_NEAR(GameHost::Var(tree2, "image_yscale") - a, 0.01, 1e-5);
        }
        grown += a < 1;
        grown2 += GameHost::Var(tree2, "image_yscale") < 1;
        host.Step();
    }
    EXPECT_EQ(grown, 57);
    EXPECT_EQ(grown2, 57);
    EXPECT_EQ(GameHost::Var(tree, "image_yscale"), 1.0);
    EXPECT_EQ(GameHost::Var(tree2, "image_yscale"), static_cast<double>(1.01f));

    // A scale set from outside: 1 or more stops the growth at once; a
    // smaller one grows on from there.
    tree = Make(game_idx::obj_great_tree, 300, 100);
    host.Step(3);
    GameHost::SetVar(tree, "image_yscale", 1.2);
    host.Step(2);
    EXPECT_FLOAT_EQ(GameHost::Var(tree, "image_yscale"), 1.2f);
    EXPECT_FLOAT_EQ(GameHost::Var(tree, "image_xscale"), 1.2f);
    GameHost::SetVar(tree, "image_yscale", 0.5);
    host.Step();
    EXPECT_FLOAT_EQ(GameHost::Var(tree, "image_yscale"), 0.5f + 0.0166666666666667f);
}

// ---- Water ----

// The hero falls into the pool (with the Oxygen Mask, so it sinks through
// the rows): each top tile it enters from outside splashes once (sound and
// 30 droplets), none while it stays in the water though it meets other
// tiles. A hero over one column of tiles makes one splash, one over two
// columns two (each tile has its own latch); with effects off the droplets
// come without the sound.
TEST_F(HeroContactsTest, OneSplashPerEntryIntoWater) {
    struct Case {
        double x, fx;
        int splashes;
    };
    const Case cases[] = {{208, 1, 1}, {200, 1, 2}, {208, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " fx " + std::to_string(c.fx));
        host.SetGlobal("fx_volume", c.fx);
        host.SetGlobal("equip", 2);
        Enter(kPoolRoom);
        PutHero(c.x, 16);
        int bursting = 0, entry = -1;
        for (int s = 0; s < 40 && entry < 0; ++s) {
            host.Step();
            for (CInstance* w : host.Instances(game_idx::obj_water))
                bursting += host.Call("part_particles_count", {GameHost::Var(w, "pt_splash")}) == 30;
            if (bursting > 0) entry = s;
        }
        ASSERT_GE(entry, 0);
        EXPECT_EQ(bursting, c.splashes);
        EXPECT_EQ(Plays(game_idx::snd_splash), c.fx > 0 ? c.splashes : 0);
        host.Step(60);
        ASSERT_GT(H("y"), 150);  // sunk through several rows
        EXPECT_EQ(H("swimming"), 1);
        EXPECT_EQ(Plays(game_idx::snd_splash), c.fx > 0 ? c.splashes : 0);
        Enter(kContactRoom);
    }
}

// Every tile's particle system and droplet type are freed when the room
// ends and when the tile is destroyed: 364 tiles hold ids far above 99.
TEST_F(HeroContactsTest, WaterTilesFreeTheirParticlesAtDestroyAndRoomEnd) {
    for (int visit = 0; visit < 2; ++visit) {
        Enter(kPoolRoom);
        const auto tiles = host.Instances(game_idx::obj_water);
        ASSERT_EQ(tiles.size(), 364u);
        std::vector<double> systems, types;
        double highest = 0;
        for (CInstance* w : tiles) {
            systems.push_back(GameHost::Var(w, "pt_splash"));
            types.push_back(GameHost::Var(w, "pt_tp_splash"));
            highest = std::max(highest, types.back());
        }
        EXPECT_GT(highest, 99);
        // One tile destroyed: its own system and type go at once.
        Destroy(tiles.back());
        EXPECT_EQ(host.Call("part_system_exists", {systems.back()}), 0);
        EXPECT_EQ(host.Call("part_type_exists", {types.back()}), 0);
        EXPECT_EQ(host.Call("part_type_exists", {types.front()}), 1);
        host.GotoRoom(game_idx::rm_title);
        int systemsLeft = 0, typesLeft = 0;
        for (double id : systems) systemsLeft += host.Call("part_system_exists", {id}) > 0.5;
        for (double id : types) typesLeft += host.Call("part_type_exists", {id}) > 0.5;
        EXPECT_EQ(systemsLeft, 0);
        EXPECT_EQ(typesLeft, 0);
    }
}

// ---- Ship, door, the interactable parent, the far-from-hero test ----

// The ship shows the first variant equipped (frame 0 with none) and never
// animates; releasing X beside it goes to the space hub; a pad's face
// button 3 held at the ship does nothing until it is released.
TEST_F(HeroContactsTest, ShipShowsTheBoughtVariantAndXReleasedBoards) {
    Enter(kContactRoom);
    CInstance* ship = host.Instances(game_idx::obj_ship).front();
    struct Case {
        std::vector<double> mods;
        double frame;
    };
    const Case cases[] = {{{1, 1, 0, 0, 0, 0, 0, 0}, 0}, {{1, 0, 0, 2, 0, 0, 1, 0}, 3}, {{0, 0, 2, 0, 0, 2, 0, 0}, 2}};
    for (const Case& c : cases) {
        for (int k = 0; k < 8; ++k) SetGlobalAt("ship_mod", k, c.mods[k]);
        host.Step();
        EXPECT_EQ(GameHost::Var(ship, "image_index"), c.frame);
        EXPECT_EQ(GameHost::Var(ship, "image_speed"), 0);
    }
    EXPECT_EQ(GameHost::Var(ship, "interactable"), 1);  // from the parent's room start

    PutHero(1210, 280);
    host.Step();
    host.KeyDown(kInteractKey);
    host.Step(3);
    EXPECT_EQ(host.Room(), kContactRoom);
    host.KeyUp(kInteractKey);
    host.Step();
    std::vector<double> gotos;
    for (const auto& r : host.RoomCalls())
        if (r.function == "room_goto") gotos.push_back(r.args.at(0));
    EXPECT_EQ(gotos, (std::vector<double>{2}));
    host.Step();
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

TEST_F(HeroContactsTest, PadFaceButtonThreeBoardsOnRelease) {
    const int pad = host.AttachPad();
    ASSERT_GE(pad, 0);
    Enter(kContactRoom);
    host.Step(2);
    PutHero(1210, 280);
    host.SetPadButton(pad, game_test::kPadX, true);
    host.Step(4);
    EXPECT_TRUE(host.RoomCalls().empty());
    host.SetPadButton(pad, game_test::kPadX, false);
    host.Step();
    ASSERT_EQ(host.RoomCalls().size(), 1u);
    EXPECT_EQ(host.RoomCalls()[0].args.at(0), 2);
}

// A closed door stops the hero against it; an open one leaves its motion.
TEST_F(HeroContactsTest, ClosedDoorStopsTheHero) {
    Enter(kContactRoom);
    host.Step(20);
    for (double lock : {0.0, 1.0}) {
        SCOPED_TRACE(lock);
        PutHero(400, H("y"));
        CInstance* door = Make(game_idx::obj_door, 430, 272);
        GameHost::SetVar(door, "lock", lock);
        GameHost::SetVar(door, "solid", lock);
        GameHost::SetVar(door, "sprite_index", game_idx::spr_lava);
        GameHost::SetVar(Hero(), "hspeed", 4);
        host.Step(6);
        if (lock == 1) {
            EXPECT_EQ(H("hspeed"), 0);
            EXPECT_LT(H("x"), 430);
        } else {
            EXPECT_EQ(H("hspeed"), 4);
        }
        Destroy(door);
        host.Step();
    }
}

// Far from the hero: beyond half the view plus the margin on either axis
// (the edge is near); with no hero never far.
TEST_F(HeroContactsTest, FarFromPlayerMeasuresFromTheHero) {
    Enter(kContactRoom);
    host.Step(2);
    SetBuiltinAt("view_wview", 0, 480);
    SetBuiltinAt("view_hview", 0, 270);
    PutHero(500, 200);
    CInstance* probe = Make(game_idx::obj_tool, 0, 0);
    struct Case {
        double dx, dy, margin, far;
    };
    const Case cases[] = {{390, 0, 150, 0}, {391, 0, 150, 1}, {-391, 0, 150, 1}, {0, -286, 0, 1},
                          {0, -135, 0, 0},  {0, 136, 0, 1},   {240, 135, 0, 0}};
    for (const Case& c : cases) {
        Put(probe, 500 + c.dx, 200 + c.dy);
        EXPECT_EQ(game_script::Run(lwl_Script_scr_far_from_player, {c.margin}, probe).real(), c.far)
            << c.dx << "," << c.dy << " margin " << c.margin;
    }
    Destroy(Hero());
    host.Step();
    Put(probe, 5000, 5000);
    EXPECT_EQ(game_script::Run(lwl_Script_scr_far_from_player, {0}, probe).real(), 0);
}

}  // namespace

}  // namespace hero_contacts_test
