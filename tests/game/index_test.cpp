// The packed game (build/game.ios) holds every resource at the index the game
// code names it by: the game is started in this process through the runner's
// own start-up and its tables are read back (names, kinds, frame counts,
// origins, parents, persistence, solidity, events, rooms and their placed
// instances with their creation code, the code table, the globals' slots,
// the font's Spanish glyphs, the shader and the platform extension). A second
// suite packs the data source twice and wants the same bytes each time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "assets/background_table.h"
#include "assets/font_table.h"
#include "assets/sprite_record.h"
#include "audio/legacy_sound.h"
#include "base/console.h"
#include "game/indices.h"
#include "gamedata/code_linking.h"
#include "gamedata/command_line.h"
#include "gamedata/extension_packages.h"
#include "gamepack/source_folder.h"
#include "graphics/font.h"
#include "graphics/shader_table.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "room/room.h"
#include "room/room_table.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/code.h"
#include "script/vm/host.h"
#include "script/vm/variable_names.h"
#include "world/object_kinds.h"

namespace {

namespace fs = std::filesystem;
using namespace game_idx;

// The game, started once for the suite; its tables stay until the suite ends.
class GameIndexTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Console_SetHeadless(true);
        Runner_InstallModules();
        RunnerStartupState& st = g_RunnerStartup;
        st.commandLine = {"-game", ZIVUZO_GAME_FILE};
        st.haveCommandLine = true;
        s_started = RunnerInit() && StartupSequence();
        g_MainLoop.waitEnabled = false;
    }
    static void TearDownTestSuite() {
        RunnerShutdown();
        g_RunnerSettings = RunnerSettings{};
        Console_SetHeadless(false);
    }
    void SetUp() override { ASSERT_TRUE(s_started) << "the game did not start"; }

    static CObject* Obj(int32_t index) { return Object_Get(index); }
    static bool HasEvent(int32_t object, int32_t kind, int32_t number) {
        CObject* o = Obj(object);
        return o != nullptr && kind < OBJECT_EVENT_KINDS && number < o->m_events[kind].m_count &&
               o->m_events[kind].m_pSlots[number] != nullptr;
    }
    static int32_t EventCount(int32_t object) {
        int32_t n = 0;
        CObject* o = Obj(object);
        for (int32_t k = 0; o != nullptr && k < OBJECT_EVENT_KINDS; ++k)
            for (int32_t s = 0; s < o->m_events[k].m_count; ++s) n += o->m_events[k].m_pSlots[s] != nullptr;
        return n;
    }
    // The name of the code object with this code index (code objects sit in
    // the order their owners made them, not by index).
    static std::string CodeName(int32_t index) {
        for (int32_t pos = 0; pos < Code_Count(); ++pos) {
            CCode* c = Code_GetByIndex(pos);
            if (c != nullptr && c->m_index == index) return c->m_pName != nullptr ? c->m_pName : "";
        }
        return "";
    }
    // The code index a room record's code position stands for, or -1.
    static int32_t CodeIndexAt(int32_t position) {
        CCode* c = position >= 0 ? Code_GetByIndex(position) : nullptr;
        return c != nullptr ? c->m_index : -1;
    }

    static bool s_started;
};
bool GameIndexTest::s_started = false;

TEST_F(GameIndexTest, RoomsInOrderWithTheirCreationCode) {
    const char* names[] = {"rm_setup",    "rm_title",    "rm_space",    "rm_planet_1", "rm_planet_2", "rm_planet_3",
                           "rm_planet_4", "rm_planet_5", "rm_store",    "rm_settings", "rm_statistics", "rm_story"};
    ASSERT_EQ(Room_Count(), 12);
    for (int32_t i = 0; i < 12; ++i) EXPECT_STREQ(Room_GetName(i), names[i]) << i;
    EXPECT_EQ(rm_setup, 0);
    EXPECT_EQ(rm_title, 1);
    EXPECT_EQ(rm_space, 2);
    EXPECT_EQ(rm_planet_1, 3);
    EXPECT_EQ(rm_planet_5, 7);
    EXPECT_EQ(rm_settings, 9);
    ASSERT_NE(Room_Data(rm_setup)->m_pCreationCode, nullptr);
    EXPECT_EQ(Room_Data(rm_setup)->m_pCreationCode->m_index, 597);
    ASSERT_NE(Room_Data(rm_title)->m_pCreationCode, nullptr);
    EXPECT_EQ(Room_Data(rm_title)->m_pCreationCode->m_index, 598);
    for (int32_t i = 2; i < 12; ++i) EXPECT_EQ(Room_Data(i)->m_pCreationCode, nullptr) << Room_GetName(i);
    // The statistics room shows the screen in view 0 and the log book's page in view 1, hidden at first.
    CRoom* stats = Room_Data(10);
    ASSERT_NE(stats->m_pViews[1], nullptr);
    EXPECT_TRUE(stats->m_enableViews);
    EXPECT_TRUE(stats->m_pViews[0]->visible);
    EXPECT_FALSE(stats->m_pViews[1]->visible);
    EXPECT_EQ(stats->m_pViews[1]->xview, -990.0f);
}

// Each instance creation code is attached to exactly one placed instance, in
// its room's run of code indices; the title and hub instances are the objects
// their code is written for.
TEST_F(GameIndexTest, PlacedInstancesCarryTheirCreationCode) {
    struct Run {
        int32_t room, first, last;
    };
    const Run runs[] = {{1, 599, 606}, {2, 607, 613}, {3, 614, 683}, {4, 684, 719},
                        {5, 720, 834}, {6, 835, 888}, {7, 889, 961}, {9, 962, 989}};
    std::map<int32_t, int32_t> objectOfCode;
    std::map<int32_t, int32_t> roomOfCode;
    for (int32_t r = 0; r < Room_Count(); ++r) {
        CRoom* room = Room_Data(r);
        for (int32_t i = 0; i < room->InstanceRecords().m_count; ++i) {
            const RoomInstanceRecord& rec = room->InstanceRecords().m_pItems[i];
            const int32_t code = CodeIndexAt(rec.creationCode);
            if (code < 0) continue;
            EXPECT_EQ(roomOfCode.count(code), 0u) << "code " << code << " placed twice";
            roomOfCode[code] = r;
            objectOfCode[code] = rec.objectIndex;
        }
    }
    for (const Run& run : runs) {
        for (int32_t n = run.first; n <= run.last; ++n) {
            ASSERT_EQ(roomOfCode.count(n), 1u) << "code " << n;
            EXPECT_EQ(roomOfCode[n], run.room) << "code " << n;
            EXPECT_EQ(CodeName(n), "lwl_RoomCC_" + std::string(Room_GetName(run.room)) + "_" + std::to_string(n) +
                                       "_Create");
        }
    }
    EXPECT_EQ(roomOfCode.size(), 391u);
    for (int32_t n = 599; n <= 602; ++n) EXPECT_EQ(objectOfCode[n], obj_profile) << n;
    for (int32_t n = 603; n <= 606; ++n) EXPECT_EQ(objectOfCode[n], obj_profile_delete) << n;
    for (int32_t n = 607; n <= 611; ++n) EXPECT_EQ(objectOfCode[n], obj_planets) << n;
    for (int32_t n = 962; n <= 964; ++n) EXPECT_EQ(objectOfCode[n], obj_keyboard_act) << n;
    for (int32_t n = 965; n <= 989; ++n) EXPECT_EQ(objectOfCode[n], obj_key_option) << n;
    // The set-up room holds the set-up object and the two persistent controllers.
    std::set<int32_t> setup;
    CRoom* first = Room_Data(rm_setup);
    for (int32_t i = 0; i < first->InstanceRecords().m_count; ++i) setup.insert(first->InstanceRecords().m_pItems[i].objectIndex);
    EXPECT_EQ(setup, (std::set<int32_t>{obj_setup, obj_global, obj_input_mode}));
}

TEST_F(GameIndexTest, ObjectKindsByIndex) {
    struct Kind {
        int32_t index;
        const char* name;
    };
    const Kind kinds[] = {
        {0, "obj_hero"},           {1, "obj_darkness"},        {2, "obj_control"},        {3, "obj_pause"},
        {4, "obj_night_sky"},      {7, "obj_hard_dirt"},       {8, "obj_cracked_rock"},   {9, "obj_ground"},
        {10, "obj_water"},         {12, "obj_lava"},           {13, "obj_par_interactable"}, {14, "obj_space_achorn"},
        {15, "obj_species"},       {16, "obj_tool"},           {17, "obj_ship"},          {18, "obj_elevader"},
        {19, "obj_great_tree"},    {20, "obj_great_tree_2"},   {21, "obj_collide_text"},  {22, "obj_elevator_reset"},
        {23, "obj_block_destroy"}, {24, "obj_lazer"},          {25, "obj_raft"},          {26, "obj_heat_raft"},
        {27, "obj_fan"},           {28, "obj_cube"},           {29, "obj_levetational_pad"}, {30, "obj_c4"},
        {31, "obj_pipe"},          {32, "obj_telaporter"},     {33, "obj_sun_shaft"},     {34, "obj_water_ripple"},
        {35, "obj_pine_tree"},     {36, "obj_leaf"},           {37, "obj_leaf_spawner"},  {38, "obj_wind"},
        {39, "obj_bubble"},        {40, "obj_lava_bubble"},    {41, "obj_camera"},        {43, "obj_door"},
        {44, "obj_door_blue"},     {45, "obj_door_red"},       {46, "obj_door_green"},    {47, "obj_door_yellow"},
        {48, "obj_door_black"},    {49, "obj_node"},           {50, "obj_node_green"},    {51, "obj_node_red"},
        {56, "obj_lever"},         {57, "obj_puzzle"},         {58, "obj_ball"},          {59, "obj_key"},
        {60, "obj_lock"},          {61, "obj_pipe_connector"}, {65, "obj_fruit"},         {67, "obj_orb"},
        {68, "obj_diamond"},       {69, "obj_paddle_wheele"},  {70, "obj_trap_door"},     {71, "obj_shock"},
        {73, "obj_fire"},          {74, "obj_fire_tube"},      {75, "obj_fire_sprinning"}, {76, "obj_sucurity_lazer"},
        {80, "obj_planets"},       {81, "obj_store"},          {82, "obj_title_back"},    {83, "obj_settings"},
        {84, "obj_sun"},           {85, "obj_title"},          {86, "obj_astroids"},      {87, "obj_profile"},
        {88, "obj_intro"},         {89, "obj_profile_delete"}, {90, "obj_language"},      {91, "obj_settings_control"},
        {92, "obj_keyboard_act"},  {93, "obj_key_option"},     {94, "obj_gear_setting"},  {95, "obj_set_touch"},
        {96, "obj_touch_alpha"},   {97, "obj_touch_size"},     {98, "obj_key_setup"},     {99, "obj_music"},
        {100, "obj_sound_volume"}, {101, "obj_voice_volume"},  {102, "obj_fullscreen"},   {103, "obj_default"},
        {104, "obj_stats_control"}, {105, "obj_log_book"},     {106, "obj_story_rewatch"}, {107, "obj_backup"},
        {108, "obj_restore_save"}, {109, "obj_store_control"}, {110, "obj_store_item"},   {115, "obj_par_menu_item"},
        {116, "obj_mouse"},        {118, "obj_input_mode"},
    };
    for (const Kind& k : kinds) EXPECT_STREQ(Object_GetName(k.index), k.name) << k.index;
    EXPECT_EQ(Object_Get(119), nullptr);
    for (int32_t i = 0; i < 119; ++i) EXPECT_NE(Object_Get(i), nullptr) << i;
    // 52 to 55 and 62 to 64 hold these objects in some order, with one without events in each group.
    std::set<std::string> group1, group2;
    for (int32_t i = 52; i <= 55; ++i) group1.insert(Object_GetName(i));
    for (int32_t i = 62; i <= 64; ++i) group2.insert(Object_GetName(i));
    EXPECT_EQ(group1.count("obj_machine") + group1.count("obj_weight") + group1.count("obj_mine_cart"), 3u);
    EXPECT_EQ(group2.count("obj_conveyer_block") + group2.count("obj_hay_pile"), 2u);
}

TEST_F(GameIndexTest, ParentsPersistenceAndSolidity) {
    EXPECT_EQ(Obj(obj_hard_dirt)->m_parentIndex, 11);
    EXPECT_EQ(Obj(obj_cracked_rock)->m_parentIndex, 11);
    for (int32_t child : {80, 81, 82, 83, 84, 87, 89, 90, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 106, 107, 108,
                          110})
        EXPECT_EQ(Obj(child)->m_parentIndex, obj_par_menu_item) << Object_GetName(child);
    // The interactable parent (what the HUD's interact prompt looks for) only
    // on the kinds the interact input acts on.
    const std::set<int32_t> interactable = {obj_species, obj_ship, obj_elevader, obj_great_tree};
    for (int32_t i = 0; i < 119; ++i)
        EXPECT_EQ(Obj(i)->m_parentIndex == obj_par_interactable, interactable.count(i) == 1) << Object_GetName(i);
    EXPECT_EQ(Obj(obj_hero)->m_parentIndex, -1);
    for (int32_t i = 0; i < 119; ++i) {
        const bool persistent = (Obj(i)->m_flags & OBJECT_FLAG_PERSISTENT) != 0;
        const bool expected = i == obj_global || i == obj_input_mode || i == obj_dialog_end;
        EXPECT_EQ(persistent, expected) << Object_GetName(i);
    }
    EXPECT_NE(Obj(5)->m_flags & OBJECT_FLAG_SOLID, 0u);
    EXPECT_NE(Obj(obj_ground)->m_flags & OBJECT_FLAG_SOLID, 0u);
    EXPECT_EQ(Obj(obj_water)->m_flags & OBJECT_FLAG_SOLID, 0u);
    EXPECT_EQ(Obj(obj_hero)->m_flags & OBJECT_FLAG_SOLID, 0u);
}

// Every object kind of the planet rooms (indices 0-78) is met in play: placed
// in a planet room, or made at run time by a kind that is (the hero's tools
// by the hero). The kinds with no instances of their own are named, and so
// are the kinds not placed yet: that list may only shrink, as a kind placed
// fails the check until it is struck from it.
TEST_F(GameIndexTest, EveryPlanetKindIsPlacedOrMadeInPlay) {
    std::set<int32_t> inPlay;
    for (int32_t r = rm_planet_1; r <= rm_planet_5; ++r) {
        CRoom* room = Room_Data(r);
        for (int32_t i = 0; i < room->InstanceRecords().m_count; ++i)
            inPlay.insert(room->InstanceRecords().m_pItems[i].objectIndex);
    }
    const std::set<int32_t> placed = inPlay;
    // Made at run time: {kind, a kind that makes it}.
    const std::pair<int32_t, int32_t> made[] = {
        {obj_lazer, obj_hero},          {obj_raft, obj_hero},         {obj_heat_raft, obj_hero},
        {obj_fan, obj_hero},            {obj_cube, obj_hero},         {obj_levetational_pad, obj_hero},
        {obj_c4, obj_hero},             {obj_pipe, obj_hero},         {obj_telaporter, obj_hero},
        {obj_bubble, obj_hero},         {obj_wind, obj_fan},          {obj_lava_bubble, obj_lava},
        {obj_fire, obj_fire_tube},      {obj_leaf, obj_leaf_spawner}, {obj_great_tree, obj_machine},
        {obj_great_tree_2, obj_machine}, {obj_machine_spout, obj_machine}, {obj_fruit, obj_species},
        {obj_sucurity_lazer, obj_lazer_maker},
    };
    for (int pass = 0; pass < 4; ++pass)
        for (const auto& [kind, maker] : made)
            if (inPlay.count(maker)) inPlay.insert(kind);
    // No instances of their own: the parents and the kind without events.
    const std::set<int32_t> none = {obj_setup, obj_par_breakable, obj_par_interactable, obj_spare_66};
    // Not placed yet: none now; a kind taken out of the rooms again is listed here.
    const std::set<int32_t> notYet = {};
    std::vector<std::string> missing, listedButPlaced;
    for (int32_t kind = 0; kind <= obj_lazer_end; ++kind) {
        const std::string name = Object_GetName(kind);
        if (none.count(kind)) {
            EXPECT_EQ(placed.count(kind), 0u) << name << " is placed";
        } else if (notYet.count(kind)) {
            if (inPlay.count(kind)) listedButPlaced.push_back(name);
        } else if (!inPlay.count(kind)) {
            missing.push_back(name);
        }
    }
    EXPECT_TRUE(missing.empty()) << "in no planet room and made by nothing: " << ::testing::PrintToString(missing);
    EXPECT_TRUE(listedButPlaced.empty()) << "in play now, strike from the list: "
                                         << ::testing::PrintToString(listedButPlaced);
}

// Kinds with no events have none; a few handlers the game code names are declared.
TEST_F(GameIndexTest, EventTables) {
    for (int32_t i : {5, 9, 11, 42, 66}) EXPECT_EQ(EventCount(i), 0) << Object_GetName(i);
    EXPECT_EQ(EventCount(52) == 0, false);
    int32_t eventless1 = 0, eventless2 = 0;
    for (int32_t i = 52; i <= 55; ++i) eventless1 += EventCount(i) == 0;
    for (int32_t i = 62; i <= 64; ++i) eventless2 += EventCount(i) == 0;
    EXPECT_EQ(eventless1, 1);
    EXPECT_EQ(eventless2, 1);
    struct Ev {
        int32_t object, kind, number;
    };
    const Ev declared[] = {
        {obj_setup, 7, 2},          {obj_hero, 0, 0},           {obj_hero, 3, 1},          {obj_hero, 7, 10},
        {obj_hero, 4, obj_water},   {obj_water, 4, obj_hero},   {obj_par_menu_item, 3, 1}, {obj_par_interactable, 7, 4},
        {obj_control, 8, 64},       {obj_species, 2, 8},        {obj_mine_cart, 4, 55},    {obj_global, 3, 1},
        {obj_dialog_end, 7, 5},     {obj_store_item, 8, 76},    {obj_night_sky, 8, 72},    {obj_lazer, 4, 69},
    };
    for (const Ev& e : declared) EXPECT_TRUE(HasEvent(e.object, e.kind, e.number)) << Object_GetName(e.object) << " " << e.kind << "/" << e.number;
}

TEST_F(GameIndexTest, SpritesWithTheirFramesAndOrigins) {
    struct Spr {
        int32_t index;
        int32_t frames;  // 0: any
        int32_t width, height, xorigin, yorigin;  // -1: any
    };
    const Spr sprites[] = {
        {107, 0, 16, -1, 0, 0},  // the hero facing left: about 16 wide, origin top left
        {108, 0, 16, -1, 0, 0},
        {105, 3, -1, -1, -1, -1},  // the darkness overlay
        {130, 3, -1, -1, -1, -1},  // the doors
        {133, 2, -1, -1, -1, -1},  // the lever: handle and base
        {135, 1, 32, 32, 16, 16},  // the ball, turned about its centre
        {7, 10, -1, -1, -1, -1},   // the planets, then their hub cards
        {8, 8, -1, -1, -1, -1},    // the ship variants
        {22, 4, -1, -1, -1, -1},   // the gamepad help
        {104, 4, -1, -1, -1, -1},  // the touch arrows
        {123, 2, -1, -1, -1, -1},  // the machine's moving parts
        // Drawn beside the hero: the boots follow his four walking frames; the
        // magnet in use flickers between two frames a side; the key in use
        // and the flashlight have a frame a side.
        {92, 4, 16, 24, 0, 0},
        {93, 4, 16, 24, 0, 0},
        {96, 4, -1, -1, -1, -1},
        {98, 2, -1, -1, -1, -1},
        {100, 2, -1, -1, -1, -1},
    };
    for (const Spr& s : sprites) {
        const CSprite* sp = Sprite_Data(s.index);
        ASSERT_NE(sp, nullptr) << s.index;
        if (s.frames) {
            EXPECT_EQ(sp->m_frameCount, s.frames) << s.index;
        }
        if (s.width >= 0) {
            EXPECT_EQ(sp->m_width, s.width) << s.index;
        }
        if (s.height >= 0) {
            EXPECT_EQ(sp->m_height, s.height) << s.index;
        }
        if (s.xorigin >= 0) {
            EXPECT_EQ(sp->m_xOrigin, s.xorigin) << s.index;
        }
        if (s.yorigin >= 0) {
            EXPECT_EQ(sp->m_yOrigin, s.yorigin) << s.index;
        }
    }
    EXPECT_STREQ(Sprite_GetName(107), "spr_hero_left");
    EXPECT_STREQ(Sprite_GetName(108), "spr_hero_right");
    EXPECT_STREQ(Sprite_GetName(109), "spr_acorn_icon");
    EXPECT_STREQ(Sprite_GetName(104), "spr_touch_arrows");
    EXPECT_STREQ(Sprite_GetName(22), "spr_gamepad_help");
    EXPECT_STREQ(Sprite_GetName(80), "spr_levitation_pad_icon");
    EXPECT_STREQ(Sprite_GetName(103), "spr_heat_resistant_raft_icon");
    for (int32_t i = 0; i <= 135; ++i) EXPECT_NE(Sprite_Data(i), nullptr) << i;
    // Blocks are 16 pixels, lava comes in 32-pixel units; the hero is drawn facing right at first.
    EXPECT_EQ(Sprite_Data(Obj(obj_ground)->m_spriteIndex)->m_width, 16);
    EXPECT_EQ(Sprite_Data(Obj(5)->m_spriteIndex)->m_width, 16);
    EXPECT_EQ(Sprite_Data(Obj(obj_lava)->m_spriteIndex)->m_width, 32);
    EXPECT_EQ(Obj(obj_hero)->m_spriteIndex, 108);
    EXPECT_EQ(Obj(obj_ball)->m_spriteIndex, 135);
}

TEST_F(GameIndexTest, SoundsByIndex) {
    const char* names[] = {
        "snd_bubble", "snd_fan", "snd_fire", "snd_clank", "snd_crunch", "snd_door", "snd_node", "snd_mine_cart",
        "snd_explotion", "snd_land", "snd_chicken", "snd_laser", "snd_splash", "snd_roar", "snd_zap", "snd_jetpack",
        "snd_cash", "snd_frog", "snd_acorn", "snd_phone", "snd_intro", "snd_planet_1", "snd_planet_2", "snd_planet_3",
        "snd_planet_4", "snd_planet_5", "snd_game_finish", "snd_the_job", "snd_some_artifacts", "snd_all_artifacts",
        "snd_job_done", "snd_start", "snd_explore", "snd_levatation_pad", "snd_shoval", "snd_back_to_ship",
        "snd_three_doors", "snd_hay_pile", "snd_fat_lip_fish", "snd_dead_1", "snd_dead_2", "snd_dead_3",
        "snd_spider1", "snd_spider2", "snd_flame", "snd_store1", "snd_store2", "snd_store3", "snd_store4",
        "snd_store5", "snd_store6", "snd_store7", "snd_store8", "snd_store9", "snd_store10", "snd_store11",
        "snd_story_1", "snd_story_2", "snd_story_3", "snd_story_4", "snd_story_5"};
    for (int32_t i = 0; i < 61; ++i) EXPECT_STREQ(Sound_GetName(i), names[i]) << i;
    EXPECT_STREQ(Sound_GetName(61), "<undefined>");
}

TEST_F(GameIndexTest, BackgroundsPathsFontAndShader) {
    for (int32_t b : {6, 23, 25}) EXPECT_STRNE(Background_GetName(b), "<undefined>") << b;
    for (int32_t p = 0; p < 8; ++p) ASSERT_NE(Path_Get(p), nullptr) << p;
    EXPECT_STREQ(Path_GetName(1), "path_asteroid_ring");
    EXPECT_STREQ(Path_GetName(2), "path_leaf");
    ASSERT_TRUE(Font_Exists(0));
    CFontLW* font = Font_Data(0);
    for (uint32_t c : {0xE1u, 0xE9u, 0xEDu, 0xF3u, 0xFAu, 0xF1u, 0xDAu, 0xBFu, 0xA1u, uint32_t('A'), uint32_t('#')}) {
        FontGlyph* g = font->FindGlyph(c);
        ASSERT_NE(g, nullptr) << c;
        EXPECT_EQ(g->ch, c);
    }
    ASSERT_TRUE(Shader_Exists(0));
    const CShader* shader = Shader_GetCShader(0);
    ASSERT_NE(shader->texts[2], nullptr);
    ASSERT_NE(shader->texts[3], nullptr);
    EXPECT_EQ(std::strncmp(shader->texts[2], "#version 120", 12), 0);
    EXPECT_EQ(std::strncmp(shader->texts[3], "#version 120", 12), 0);
}

// Code record i runs entry i: scripts, then events, then the two room codes, then the instance codes.
TEST_F(GameIndexTest, CodeTableOrder) {
    // The file's code entries, in code-index order.
    ASSERT_EQ(Code_EntryCount(), 990u);
    std::map<int32_t, std::string> byIndex;
    for (uint32_t i = 0; i < Code_EntryCount(); ++i) byIndex[static_cast<int32_t>(i)] = Code_GetEntry(i)->name;
    for (int32_t i = 0; i < 990; ++i) {
        const std::string name = byIndex[i];
        EXPECT_EQ(name, kCodeNames[i]) << i;
        const char* prefix = i < 101 ? "lwl_Script_" : i < 597 ? "lwl_" : i < 599 ? "lwl_Room_" : "lwl_RoomCC_";
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << i << " " << name;
        if (i >= 101 && i < 597) {
            EXPECT_TRUE(name.rfind("lwl_Object_", 0) == 0 || name.rfind("lwl_Reserved_Event_", 0) == 0) << name;
        }
    }
    // Code objects made for the data's references run the entry of their own index.
    for (int32_t i : {0, 100, 101, 597, 598, 599, 989}) EXPECT_EQ(CodeName(i).empty() ? byIndex[i] : CodeName(i), byIndex[i]) << i;
    EXPECT_EQ(byIndex[597], "lwl_Room_rm_setup_Create");
    EXPECT_EQ(byIndex[598], "lwl_Room_rm_title_Create");
    EXPECT_EQ(byIndex[599], "lwl_RoomCC_rm_title_599_Create");
    EXPECT_EQ(byIndex[613], "lwl_RoomCC_rm_space_613_Create");
    EXPECT_EQ(byIndex[989], "lwl_RoomCC_rm_settings_989_Create");
    EXPECT_EQ(CodeName(597), "lwl_Room_rm_setup_Create");
    EXPECT_EQ(CodeName(989), "lwl_RoomCC_rm_settings_989_Create");
    // Misspelled names are kept as the code links by them.
    for (const char* script : {"lwl_Script_scr_dementions", "lwl_Script_scr_button_seperate"}) {
        bool found = false;
        for (int32_t i = 0; i < 101; ++i) found = found || byIndex[i] == script;
        EXPECT_TRUE(found) << script;
    }
}

TEST_F(GameIndexTest, GlobalSlots) {
    struct Slot {
        const char* name;
        int32_t slot;
    };
    const Slot slots[] = {
        {"achorn", 0},        {"costume_mod", 1},     {"death_count", 3},   {"default_touch_size", 4},
        {"down_touch_x", 6},  {"down_touch_y", 7},    {"equip", 9},         {"fx_volume", 11},
        {"gear", 14},         {"has_keys", 34},       {"height", 35},       {"interact_touch_x", 38},
        {"interact_touch_y", 39}, {"is_spanish", 40}, {"key_gear_menu", 41}, {"key_interact", 42},
        {"key_use", 43},      {"left_touch_x", 44},   {"left_touch_y", 45}, {"music", 47},
        {"opt_gear", 50},     {"profile", 51},        {"right_touch_x", 54}, {"right_touch_y", 55},
        {"ship_mod", 56},     {"small", 57},          {"species_got", 58},  {"start", 60},
        {"total_acorns", 68}, {"total_tools", 69},    {"touch_alpha", 70},  {"touch_cons", 71},
        {"touch_size", 72},   {"touchscreen_is_connected", 73}, {"up_touch_x", 74}, {"up_touch_y", 75},
        {"use_touch_x", 76},  {"use_touch_y", 77},    {"vir_down", 78},     {"vir_interact", 79},
        {"vir_left", 80},     {"vir_right", 81},      {"vir_up", 82},       {"vir_use", 83},
        {"voice_volume", 93}, {"width", 94},
    };
    for (const Slot& s : slots) {
        EXPECT_EQ(Variable_FindUser(s.name), USER_VARIABLE_BASE + s.slot) << s.name;
    }
    EXPECT_EQ(global_achorn, 0);
    EXPECT_EQ(global_width, 94);
    EXPECT_EQ(kGlobalCount, 95);
}

TEST_F(GameIndexTest, PlatformExtensionBoundToTheStubs) {
    struct Fn {
        const char* name;
        const char* stub;
    };
    const Fn fns[] = {{"saf_available", "extension_stubfunc_real"},   {"saf_export", "extension_stubfunc_real"},
                      {"saf_export_status", "extension_stubfunc_string"}, {"saf_import", "extension_stubfunc_real"},
                      {"document_import", "extension_stubfunc_real"}, {"saf_import_result", "extension_stubfunc_string"}};
    std::map<std::string, std::string> bound;
    for (int32_t p = 0; p < Extension_GetPackageCount(); ++p) {
        CExtensionPackage* pkg = Extension_GetPackage(p);
        for (int32_t f = 0; pkg != nullptr && f < pkg->m_files.m_count; ++f) {
            const auto& list = pkg->m_files.m_pItems[f]->m_functions;
            for (int32_t k = 0; k < list.m_count; ++k)
                bound[list.m_pItems[k]->m_pName] = list.m_pItems[k]->m_pExternalName;
        }
    }
    for (const Fn& f : fns) EXPECT_EQ(bound[f.name], f.stub) << f.name;
}

// The game starts in rm_setup and its set-up object hands over to the title
// room; every room loads (each is entered in turn after that). Runs last in
// the suite, as it plays.
TEST_F(GameIndexTest, ZStartsInTheSetUpRoomAndGoesToTheTitle) {
    ASSERT_TRUE(RunnerFrame());
    EXPECT_EQ(Room_GetCurrentIndex(), rm_title);
    for (int32_t r = 2; r < Room_Count(); ++r) {
        New_Room = r;
        ASSERT_TRUE(RunnerFrame()) << Room_GetName(r);
        EXPECT_EQ(Room_GetCurrentIndex(), r);
        ASSERT_TRUE(RunnerFrame()) << Room_GetName(r);
    }
}

// ---- The sounds are real clips ----

// Seconds of an Ogg Vorbis file: the last page's granule position over the
// identification header's sample rate; -1 when the file is not one.
double OggSeconds(const std::vector<uint8_t>& b) {
    const uint8_t kId[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    const auto id = std::search(b.begin(), b.end(), std::begin(kId), std::end(kId));
    if (id == b.end() || b.end() - id < 16) return -1;
    const uint32_t rate = id[12] | id[13] << 8 | id[14] << 16 | static_cast<uint32_t>(id[15]) << 24;
    const uint8_t kPage[] = {'O', 'g', 'g', 'S'};
    auto last = b.end();
    for (auto it = std::search(b.begin(), b.end(), std::begin(kPage), std::end(kPage)); it != b.end();
         it = std::search(it + 1, b.end(), std::begin(kPage), std::end(kPage)))
        last = it;
    if (last == b.end() || b.end() - last < 14 || rate == 0) return -1;
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = granule << 8 | last[6 + i];
    return static_cast<double>(granule) / rate;
}

std::vector<uint8_t> ReadBytes(const fs::path& path);

// Music loops last a few bars; each voiced line lasts about as long as it
// takes to say it, so a long line is longer than a short one.
TEST(GameSounds, MusicAndVoicesAreOggClipsOfRealLength) {
    const fs::path sounds = fs::path(ZIVUZO_GAME_STAGE) / "sounds";
    for (const char* music : {"snd_intro", "snd_planet_1", "snd_planet_5", "snd_game_finish"}) {
        const double s = OggSeconds(ReadBytes(sounds / (std::string(music) + ".ogg")));
        EXPECT_GT(s, 8.0) << music;
        EXPECT_LT(s, 60.0) << music;
    }
    const double hello = OggSeconds(ReadBytes(sounds / "snd_story_1.ogg"));
    const double job = OggSeconds(ReadBytes(sounds / "snd_the_job.ogg"));
    EXPECT_GT(hello, 0.2);
    EXPECT_LT(hello, 2.0);
    EXPECT_GT(job, 6.0);
    EXPECT_LT(job, 30.0);
}

// ---- The pack is deterministic ----

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The data source made again from the tables (data, pictures, and one sound
// of each kind) in a fresh folder is byte for byte the build's, and two
// packs of it give the same game.ios as the build's.
TEST(GamePackDeterminism, TwoBuildsGiveTheSameBytes) {
    const fs::path dir = fs::temp_directory_path() / ("zivuzo_pack_twice_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "stage");
    const std::string python = ZIVUZO_PYTHON, tools = ZIVUZO_GAME_ASSETS_SOURCE, data = ZIVUZO_GAME_DATA_SOURCE;
    const fs::path stage = dir / "stage", built = ZIVUZO_GAME_STAGE;
    ASSERT_EQ(RunCommand(python + " " + tools + "/build_data.py " + data + " " + stage.string() + " " +
                  (dir / "indices.h").string()),
              0);
    ASSERT_EQ(RunCommand(python + " " + tools + "/make_art.py " + data + " " + stage.string()), 0);
    ASSERT_EQ(RunCommand(python + " " + tools + "/make_sounds.py " + data + " " + stage.string() +
                  " snd_acorn snd_planet_2 snd_store7"),
              0);
    for (const char* name : {"sounds/snd_acorn.wav", "sounds/snd_planet_2.ogg", "sounds/snd_store7.ogg",
                             "sprites/spr_hero_right.png", "backgrounds/bg_night_sky_snow.png", "rooms/03_rm_planet_1.room",
                             "objects.json", "code.json"})
        EXPECT_EQ(ReadBytes(stage / name), ReadBytes(built / name)) << name;
    EXPECT_EQ(ReadBytes(dir / "indices.h"), ReadBytes(ZIVUZO_GAME_INDICES));
    // The rest of the sounds, the shaders and the font come from the build's folder.
    for (const auto& entry : fs::directory_iterator(built / "sounds"))
        if (!fs::exists(stage / "sounds" / entry.path().filename()))
            fs::copy_file(entry.path(), stage / "sounds" / entry.path().filename());
    fs::copy(built / "shaders", stage / "shaders");
    fs::copy(built / "fonts", stage / "fonts");
    std::string error;
    ASSERT_TRUE(gamepack::PackFolder(stage.string(), (dir / "a.ios").string(), error)) << error;
    ASSERT_TRUE(gamepack::PackFolder(stage.string(), (dir / "b.ios").string(), error)) << error;
    const std::vector<uint8_t> a = ReadBytes(dir / "a.ios");
    EXPECT_GT(a.size(), 100000u);
    EXPECT_EQ(a, ReadBytes(dir / "b.ios"));
    EXPECT_EQ(a, ReadBytes(ZIVUZO_GAME_FILE));
    fs::remove_all(dir);
}

}  // namespace
