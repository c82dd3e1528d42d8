// The store on the real game: entered from the title with slot files in a
// temporary save folder, the slot decoded after every activation. A
// purchase walked through by mouse, keys and pad; refusals, equipping, the
// equipped item and the last purchase as rows; the single write of the slot
// per activation; the items' places at three screen sizes and their
// drawing; the overlay; all five ways back to the hub; the shopkeeper's
// lines handed to the subtitle script; the voice clips.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "window/store_walk.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "script/vm/host.h"

RValue* lwl_Script_scr_remap_gamepads(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace store_test {

namespace {

namespace fs = std::filesystem;
using game_test::GameHost;
using Row = std::array<double, 8>;

constexpr int kLeft = 1;
constexpr int kEnter = 13;
constexpr int kEscape = 27;

// ---- The slot file as the disk sees it after every close of a text file ----

std::vector<game_test::IniKeys> g_slotStates;
fs::path g_slotPath;
bool g_slotWriting = false;
TBuiltinFunction g_realTextOpenWrite = nullptr;
TBuiltinFunction g_realTextClose = nullptr;
void RecordingTextOpenWrite(RValue* r, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    g_realTextOpenWrite(r, self, other, argc, args);
    const char* name = argc > 0 ? RValue_GetString(&args[0]) : nullptr;
    if (name != nullptr && fs::path(name).filename() == g_slotPath.filename()) g_slotWriting = true;
}
void RecordingTextClose(RValue* r, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    g_realTextClose(r, self, other, argc, args);
    if (g_slotWriting) g_slotStates.push_back(GameHost::DecodeSaveFile(g_slotPath));
    g_slotWriting = false;
}

TBuiltinFunction Builtin(const char* name) { return game_script::BuiltinOf(name); }

// ---- The window size the game measures ----

double g_winW = 0, g_winH = 0;
TBuiltinFunction g_realWinW = nullptr, g_realWinH = nullptr;
void FakeWindowWidth(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winW); }
void FakeWindowHeight(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winH); }

// ---- The subtitle script, seen from the store: its calls are recorded ----

struct SubtitleCall {
    double portrait;
    std::string text;
    double sound;
    std::string name;
    double duration;
};
std::vector<SubtitleCall> g_subtitles;
TCompiledScriptFunction (*g_realCompiled)(const CScript*) = nullptr;
RValue* RecordSubtitles(CInstance*, CInstance*, RValue* result, int32_t argc, RValue** args) {
    auto text = [](const RValue* v) { return std::string(RValue_GetString(v) ? RValue_GetString(v) : ""); };
    if (argc == 5)
        g_subtitles.push_back({args[0]->val, text(args[1]), args[2]->val, text(args[3]), args[4]->val});
    return result;
}
TCompiledScriptFunction SubtitlesRecorded(const CScript* script) {
    if (script == g_ScriptHost.scriptGet(game_idx::script_scr_subtitles)) return RecordSubtitles;
    return g_realCompiled(script);
}

class StoreTest : public ::testing::Test {
protected:
    void TearDown() override { StopHost(); }
    void StopHost() {
        if (g_realWinW != nullptr) Function_Replace("window_get_width", g_realWinW);
        if (g_realWinH != nullptr) Function_Replace("window_get_height", g_realWinH);
        if (g_realTextClose != nullptr) Function_Replace("file_text_close", g_realTextClose);
        if (g_realTextOpenWrite != nullptr) Function_Replace("file_text_open_write", g_realTextOpenWrite);
        if (g_realCompiled != nullptr) g_ScriptHost.scriptCompiledFunction = g_realCompiled;
        g_realWinW = g_realWinH = g_realTextClose = g_realTextOpenWrite = nullptr;
        g_realCompiled = nullptr;
        g_slotPath.clear();
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }
    void Start(int w = 1280, int h = 720) {
        GameHost::Options o;
        o.width = w;
        o.height = h;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        fs::create_directories(host.GameSaveFolder());
        // The offscreen display holds no window above 1024 x 768 once the
        // title has switched full screen, so the game measures the screen
        // under test from the window built-ins, answered here.
        g_winW = w;
        g_winH = h;
        g_realWinW = Builtin("window_get_width");
        g_realWinH = Builtin("window_get_height");
        Function_Replace("window_get_width", FakeWindowWidth);
        Function_Replace("window_get_height", FakeWindowHeight);
        host.SetGlobal("is_spanish", 0);
    }
    // Into the store with slot `slot`; the title's room end has loaded it.
    void EnterStore(int slot = 1) {
        host.SetGlobal("profile", slot);
        host.GotoRoom(game_idx::rm_store);
        host.Step(1);
        ASSERT_EQ(host.Room(), game_idx::rm_store);
        // The pointer object's start value, where it does not set it yet.
        for (CInstance* m : host.Instances(game_idx::obj_mouse))
            if (!GameHost::VarExists(m, "mouse_mode")) GameHost::SetVar(m, "mouse_mode", 0);
    }
    fs::path SlotPath(int n = 1) const { return host.GameSaveFolder() / ("Voidtrekker_Save_" + std::to_string(n)); }
    game_test::IniKeys Slot(int n = 1) const { return GameHost::DecodeSaveFile(SlotPath(n)); }
    static void SetRow(const char* name, const Row& row) {
        for (int k = 0; k < 8; ++k) {
            RValue v = RValue_MakeReal(row[k]);
            Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(k), &v);
        }
    }
    Row GetRow(const char* name) const {
        Row r{};
        for (int k = 0; k < 8; ++k) r[k] = host.Global(name, k);
        return r;
    }
    CInstance* Keeper() const {
        auto v = host.Instances(game_idx::obj_store_control);
        return v.empty() ? nullptr : v.front();
    }
    CInstance* Cursor() const {
        auto v = host.Instances(game_idx::obj_mouse);
        return v.empty() ? nullptr : v.front();
    }
    CInstance* Item(bool ship, int n) const {
        for (CInstance* i : host.Instances(game_idx::obj_store_item)) {
            if (ship && GameHost::Var(i, "ship") == n) return i;
            if (!ship && GameHost::Var(i, "ship") == -1 && GameHost::Var(i, "costume") == n) return i;
        }
        return nullptr;
    }
    // The menu cursor object at (x, y), handed to the keys (mouse_mode 1) so
    // that it stays there while the pointer rests where it is.
    void Point(double x, double y) {
        CInstance* c = Cursor();
        GameHost::SetVar(c, "mouse_mode", 1);
        GameHost::SetVar(c, "cursor_x", host.Call("device_mouse_x_to_gui", {0}));
        GameHost::SetVar(c, "cursor_y", host.Call("device_mouse_y_to_gui", {0}));
        GameHost::SetVar(c, "x", x);
        GameHost::SetVar(c, "y", y);
    }
    void PointAt(CInstance* item) { Point(GameHost::Var(item, "x") + 10, GameHost::Var(item, "y") + 10); }
    // A left press, then its release: the logs hold the release's frame.
    void Click() {
        host.MouseButton(0, kLeft, true);
        host.Step(1);
        host.ClearLogs();
        host.MouseButton(0, kLeft, false);
        host.Step(1);
    }
    void ClickItem(CInstance* item) {
        PointAt(item);
        Click();
    }
    std::vector<int> Gotos() const {
        std::vector<int> rooms;
        for (const auto& c : host.RoomCalls())
            if (c.function == "room_goto" && !c.args.empty()) rooms.push_back(static_cast<int>(c.args[0]));
        return rooms;
    }
    // The texts an item drew in the logged frames.
    std::vector<game_test::DrawCall> TextsOf(CInstance* item) const {
        std::vector<game_test::DrawCall> out;
        for (const auto& d : host.DrawLog())
            if (d.instance == item->i_id && (d.function == "draw_text" || d.function == "draw_text_transformed"))
                out.push_back(d);
        return out;
    }
    void RecordSlotWrites(int slot = 1) {
        g_slotPath = SlotPath(slot);
        g_slotStates.clear();
        g_slotWriting = false;
        g_realTextClose = Builtin("file_text_close");
        g_realTextOpenWrite = Builtin("file_text_open_write");
        ASSERT_NE(g_realTextClose, nullptr);
        ASSERT_NE(g_realTextOpenWrite, nullptr);
        Function_Replace("file_text_close", RecordingTextClose);
        Function_Replace("file_text_open_write", RecordingTextOpenWrite);
    }
    void RecordSubtitleCalls() {
        g_subtitles.clear();
        g_realCompiled = g_ScriptHost.scriptCompiledFunction;
        g_ScriptHost.scriptCompiledFunction = SubtitlesRecorded;
    }

    GameHost host;
};

// The walk-through: 25 acorns, ship 0 worn, a click on ship 1 (price 10).
TEST_F(StoreTest, PurchaseWalkThrough) {
    Start();
    EnterStore();
    host.SetGlobal("achorn", 25);
    host.SetGlobal("fx_volume", 1);
    EXPECT_EQ(GetRow("ship_mod"), (Row{2, 0, 0, 0, 0, 0, 0, 0}));
    CInstance* ship1 = Item(true, 1);
    ASSERT_NE(ship1, nullptr);
    ClickItem(ship1);
    auto slot = Slot();
    EXPECT_EQ(slot["store"], (std::map<std::string, std::string>{{"ship0", "1"}, {"ship1", "2"}}));
    EXPECT_EQ(slot["acorns"]["current"], "15");
    EXPECT_EQ(host.Global("achorn"), 15);
    EXPECT_EQ(GetRow("ship_mod"), (Row{1, 2, 0, 0, 0, 0, 0, 0}));
    // The eleven voices stopped, in order, then the cash sound.
    std::vector<double> stopped;
    for (const auto& a : host.AudioOps("stop")) stopped.push_back(a.target);
    ASSERT_EQ(stopped.size(), 11u);
    for (int n = 0; n < 11; ++n) EXPECT_EQ(stopped[n], game_idx::snd_store1 + n);
    // The cash sound, then, in the same frame's GUI end, the chosen line's clip.
    const double text = GameHost::Var(Keeper(), "text");
    EXPECT_TRUE(text == 2 || text == 7) << text;
    auto plays = host.AudioOps("play");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].target, game_idx::snd_cash);
    EXPECT_EQ(plays[0].priority, 1);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[1].target, game_idx::snd_store1 + text - 1);
    EXPECT_EQ(GameHost::Var(Keeper(), "voice"), 0);
    // Drawn in the same frame: ship 1 worn, ship 0 to equip, ship 2 priced.
    auto t1 = TextsOf(ship1);
    ASSERT_EQ(t1.size(), 1u);
    EXPECT_EQ(t1[0].function, "draw_text_transformed");
    EXPECT_EQ(t1[0].text, "EQUIPED");
    auto t0 = TextsOf(Item(true, 0));
    ASSERT_EQ(t0.size(), 1u);
    EXPECT_EQ(t0[0].text, "Equip");
    auto t2 = TextsOf(Item(true, 2));
    ASSERT_EQ(t2.size(), 1u);
    EXPECT_EQ(t2[0].text, "20Ac");
    // The store is left without another write.
    const std::string bytes = game_script::ReadBytes(SlotPath());
    host.PressKey(kEscape);
    host.Step(2);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    EXPECT_EQ(game_script::ReadBytes(SlotPath()), bytes);
}

// A purchase reaches the disk in one write: the slot never holds the bought
// variant with the acorns unpaid, nor the payment without the variant.
TEST_F(StoreTest, PurchaseWritesTheSlotOnce) {
    Start();
    EnterStore();
    host.SetGlobal("achorn", 25);
    SetRow("costume_mod", {2, 1, 0, 0, 0, 0, 0, 0});
    RecordSlotWrites();
    ClickItem(Item(false, 2));
    ASSERT_EQ(g_slotStates.size(), 1u);
    EXPECT_EQ(g_slotStates[0]["store"], (std::map<std::string, std::string>{{"suit0", "1"}, {"suit2", "2"}}));
    EXPECT_EQ(g_slotStates[0]["acorns"]["current"], "5");
    // Equipping writes once too.
    g_slotStates.clear();
    ClickItem(Item(false, 1));
    ASSERT_EQ(g_slotStates.size(), 1u);
    EXPECT_EQ(g_slotStates[0]["store"]["suit1"], "2");
    EXPECT_EQ(g_slotStates[0]["store"]["suit2"], "1");
    EXPECT_EQ(g_slotStates[0]["acorns"]["current"], "5");
}

// Outcomes by row. The slot starts absent, so its store section holds
// exactly the keys the activation wrote.
TEST_F(StoreTest, ActivationOutcomes) {
    Start();
    EnterStore();
    struct Case {
        const char* what;
        Row ships, suits;
        double acorns, fxVolume;
        bool ship;
        int variant;
        std::map<std::string, std::string> keys;  // store keys written
        double acornsAfter;
        std::set<double> lines;  // the keeper's text afterwards
        bool cash;
        Row shipsAfter, suitsAfter;
    };
    const Row none{2, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<Case> cases = {
        {"refused", none, none, 29, 1, false, 3, {}, 29, {5, 6}, false, none, none},
        {"exact price", none, none, 30, 1, false, 3, {{"suit0", "1"}, {"suit3", "2"}}, 0, {2, 3, 7}, true, none,
         {1, 0, 0, 2, 0, 0, 0, 0}},
        {"free variant", {0, 0, 2, 0, 0, 0, 0, 0}, none, 0, 1, true, 0, {{"ship2", "1"}, {"ship0", "2"}}, 0, {2, 7},
         true, {2, 0, 1, 0, 0, 0, 0, 0}, none},
        {"silent with no effects volume", none, none, 40, 0, true, 4, {{"ship0", "1"}, {"ship4", "2"}}, 0, {2, 7},
         false, {1, 0, 0, 0, 2, 0, 0, 0}, none},
        {"equip owned", {2, 1, 1, 0, 0, 0, 0, 0}, none, 3, 1, true, 2, {{"ship0", "1"}, {"ship2", "2"}}, 3, {0},
         false, {1, 1, 2, 0, 0, 0, 0, 0}, none},
        {"the equipped item", none, none, 12, 1, true, 0, {}, 12, {0}, false, none, none},
        {"two worn: the lowest goes back", {1, 2, 0, 2, 0, 0, 0, 0}, none, 10, 1, true, 1, {}, 10, {0}, false,
         {1, 2, 0, 2, 0, 0, 0, 0}, none},
        {"two worn, equip another", {1, 2, 0, 2, 1, 0, 0, 0}, none, 10, 1, true, 4, {{"ship1", "1"}, {"ship4", "2"}},
         10, {0}, false, {1, 1, 0, 2, 2, 0, 0, 0}, none},
        {"the last purchase", {2, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 2, 0}, 50, 1, false, 7,
         {{"suit6", "1"}, {"suit7", "2"}}, 0, {11}, true, {2, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(SlotPath());
        SetRow("ship_mod", c.ships);
        SetRow("costume_mod", c.suits);
        host.SetGlobal("achorn", c.acorns);
        host.SetGlobal("fx_volume", c.fxVolume);
        ClickItem(Item(c.ship, c.variant));
        auto slot = Slot();
        EXPECT_EQ(slot["store"], c.keys);
        EXPECT_EQ(slot["acorns"]["current"], std::to_string(static_cast<int>(c.acornsAfter)));
        EXPECT_EQ(host.Global("achorn"), c.acornsAfter);
        const double line = GameHost::Var(Keeper(), "text");
        EXPECT_EQ(c.lines.count(line), 1u) << line;
        // A new line's clip starts in the same frame's GUI end; no line, no clip.
        EXPECT_EQ(GameHost::Var(Keeper(), "voice"), line == 0 ? 1 : 0);
        EXPECT_EQ(host.AudioOps("play").size(), (c.cash ? 1u : 0u) + (line == 0 ? 0u : 1u));
        EXPECT_EQ(host.AudioOps("stop").size(), 11u);
        EXPECT_EQ(GetRow("ship_mod"), c.shipsAfter);
        EXPECT_EQ(GetRow("costume_mod"), c.suitsAfter);
    }
}

// Keys and pad: a confirm release on the hovered item buys it; a confirm
// with no item hovered does nothing.
TEST_F(StoreTest, ActivationByKeysAndPad) {
    Start();
    game_script::Run(lwl_Script_scr_remap_gamepads, {});
    const int pad = host.AttachPad();
    EnterStore();
    host.SetGlobal("gamepad_devices", 1);
    host.SetGlobal("achorn", 100);
    Point(30, 30);
    host.Step(1);
    host.PressKey(kEnter);
    host.Step(1);
    EXPECT_FALSE(fs::exists(SlotPath()));

    PointAt(Item(true, 3));
    host.Step(1);
    ASSERT_EQ(GameHost::Var(Item(true, 3), "mouse_on"), 1);
    host.PressKey(kEnter);
    host.Step(1);
    EXPECT_EQ(Slot()["store"]["ship3"], "2");
    EXPECT_EQ(Slot()["acorns"]["current"], "70");

    PointAt(Item(false, 5));
    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step(1);
    host.SetPadButton(pad, game_test::kPadA, false);
    host.Step(1);
    EXPECT_EQ(Slot()["store"]["suit5"], "2");
    EXPECT_EQ(Slot()["acorns"]["current"], "20");
    EXPECT_EQ(host.Room(), game_idx::rm_store);
}

struct PlaceCase {
    int w, h;
    double suitLow, suitHigh, shipLow, shipHigh;  // x of variants 0-3 and 4-7
    bool fourColumns;
};

// The places at 1280 x 720, 720 x 1280 and an odd width, and the creation
// places of the stock (the first end step moves every item).
TEST_F(StoreTest, ItemsFollowTheScreen) {
    const PlaceCase cases[] = {
        {1280, 720, 265, 465, 665, 865, true},
        {720, 1280, 185, 185, 385, 385, false},
        {1281, 720, 265.5, 465.5, 665.5, 865.5, true},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.w);
        Start(c.w, c.h);
        EnterStore();
        ASSERT_EQ(host.Global("width"), c.w);
        ASSERT_EQ(host.Global("height"), c.h);
        ASSERT_EQ(host.Instances(game_idx::obj_store_item).size(), 16u);
        for (int n = 0; n < 8; ++n) {
            // Four rows 55 apart from 175 (the greeting box stays below them
            // on a 600-px GUI); eight 60 apart from 180.
            const double y = c.fourColumns ? 175 + 55 * (n % 4) : 180 + 60 * n;
            CInstance* suit = Item(false, n);
            CInstance* ship = Item(true, n);
            EXPECT_EQ(GameHost::Var(suit, "x"), n < 4 ? c.suitLow : c.suitHigh) << n;
            EXPECT_EQ(GameHost::Var(ship, "x"), n < 4 ? c.shipLow : c.shipHigh) << n;
            EXPECT_EQ(GameHost::Var(suit, "y"), y) << n;
            EXPECT_EQ(GameHost::Var(ship, "y"), y) << n;
            EXPECT_EQ(GameHost::Var(ship, "cost"), n < 5 ? 10 * n : 50);
            EXPECT_EQ(GameHost::Var(suit, "cost"), n < 5 ? 10 * n : 50);
            EXPECT_EQ(GameHost::Var(ship, "depth"), -1);
            EXPECT_NEAR(GameHost::Var(ship, "image_xscale"), 1.06666666666667, 1e-6);
            // The item's ids rise in creation order: ships, then suits.
            EXPECT_LT(ship->i_id, suit->i_id);
        }
        EXPECT_EQ(host.Global("view_wport", 0), c.w);
        EXPECT_EQ(host.Global("view_hview", 0), c.h);
        EXPECT_EQ(host.Global("view_enabled"), 1);
        EXPECT_EQ(host.Global("view_visible", 0), 1);
        EXPECT_EQ(GameHost::Var(Keeper(), "room_started"), 1);
        EXPECT_DOUBLE_EQ(GameHost::Var(Keeper(), "orient"), static_cast<double>(c.h) / c.w);
        StopHost();
    }
}

// A new screen size in the store: the surface and view 0 follow and the
// cursor goes to the centre, whether the proportion changes (the items go
// to two columns) or not (the same 16:9 at another size).
TEST_F(StoreTest, SizeChangeLaysTheStoreOutAgain) {
    Start();
    EnterStore();
    Point(50, 50);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Cursor(), "x"), 50);  // the first layout left it
    g_winW = 1152;
    g_winH = 648;  // 16:9 again
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Cursor(), "x"), 576);
    EXPECT_EQ(GameHost::Var(Cursor(), "y"), 324);
    EXPECT_EQ(host.Global("view_wport", 0), 1152);
    EXPECT_EQ(host.Global("view_hview", 0), 648);
    EXPECT_EQ(GameHost::Var(Item(true, 0), "x"), 1152 / 2 + 25);
    g_winW = 720;
    g_winH = 1280;
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Cursor(), "x"), 360);
    EXPECT_EQ(GameHost::Var(Cursor(), "y"), 640);
    EXPECT_EQ(host.Global("view_wport", 0), 720);
    EXPECT_EQ(host.Global("view_hview", 0), 1280);
    EXPECT_DOUBLE_EQ(GameHost::Var(Keeper(), "orient"), 1280.0 / 720);
    EXPECT_EQ(GameHost::Var(Item(false, 7), "x"), 185);
    EXPECT_EQ(GameHost::Var(Item(false, 7), "y"), 600);
}

// One item's drawing and the overlay at 1280 x 720; the Spanish labels.
TEST_F(StoreTest, ItemAndOverlayDrawing) {
    Start();
    EnterStore();
    SetRow("ship_mod", {2, 1, 0, 0, 0, 0, 0, 0});
    SetRow("costume_mod", {1, 0, 0, 0, 2, 0, 0, 0});
    GameHost::SetVar(Cursor(), "mouse_mode", 0);
    host.SetGlobal("input_mode", 0);
    host.SetGlobal("achorn", 42);
    host.ClearLogs();
    host.Step(1);
    CInstance* ship0 = Item(true, 0);
    std::vector<game_test::DrawCall> mine;
    for (const auto& d : host.DrawLog())
        if (d.instance == ship0->i_id && d.function != "default") mine.push_back(d);
    ASSERT_EQ(mine.size(), 4u);
    EXPECT_EQ(mine[0].args, (std::vector<double>{662, 172, 843, 228, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mine[1].args, (std::vector<double>{665, 175, 840, 225, 8388736, 8388736, 4784201, 4784201, 0}));
    EXPECT_EQ(mine[2].sprite, game_idx::spr_ships);
    EXPECT_EQ(mine[2].frame, 0);
    EXPECT_EQ(mine[3].x, 761);
    EXPECT_EQ(mine[3].text, "EQUIPED");
    // Suit 4: worn, tinted dark grey at twice its size (the hero's 24-px
    // picture then stands inside the 50-px box).
    for (const auto& d : host.DrawLog()) {
        if (d.instance != Item(false, 4)->i_id) continue;
        if (d.function == "draw_sprite_ext") {
            EXPECT_EQ(d.sprite, 108);
            EXPECT_EQ(d.args[7], 4210752);
            EXPECT_EQ(d.xscale, 2);
            EXPECT_EQ(d.yscale, 2);
        }
        if (d.function == "draw_text") {
            EXPECT_EQ(d.text, "EQUIPED");
        }
    }
    // The overlay: panel, title, back button and its label, acorns.
    std::vector<game_test::DrawCall> frame;
    for (const auto& d : host.DrawLog())
        if (d.object == game_idx::obj_store_control) frame.push_back(d);
    auto find = [&](const std::string& fn, double x, double y) {
        for (const auto& d : frame)
            if (d.function == fn && d.x == x && d.y == y) return true;
        return false;
    };
    EXPECT_TRUE(find("draw_rectangle_color", 100, 100));
    EXPECT_TRUE(find("draw_rectangle_color", 1125, 640));
    EXPECT_TRUE(find("draw_text", 1135, 650));
    EXPECT_TRUE(find("draw_text", 110, 110));
    EXPECT_TRUE(find("draw_sprite_ext", 135, 155));
    EXPECT_TRUE(find("draw_text", 165, 150));
    EXPECT_FALSE(find("draw_text", 1050, 695));
    for (const auto& d : frame) {
        if (d.function == "draw_rectangle_color" && d.x == 100) {
            EXPECT_NEAR(d.alpha, 0.5, 0.01);
        }
        if (d.function == "draw_text" && d.x == 165) {
            EXPECT_EQ(d.args[2], 42);
        }
        if (d.function == "draw_text" && d.x == 110) {
            EXPECT_EQ(d.text, "Store");
        }
    }
    EXPECT_NEAR(host.Call("draw_get_alpha"), 1, 1e-6);
    // Keys in use: the Escape hint in place of the button; a pad: both the
    // button and the pad's picture.
    GameHost::SetVar(Cursor(), "mouse_mode", 1);
    host.ClearLogs();
    host.Step(1);
    frame.clear();
    for (const auto& d : host.DrawLog())
        if (d.object == game_idx::obj_store_control) frame.push_back(d);
    EXPECT_TRUE(find("draw_text", 1050, 695));
    EXPECT_FALSE(find("draw_rectangle_color", 1125, 640));
    host.SetGlobal("input_mode", 1);  // gamepad_go follows it
    host.SetGlobal("spr_gp_buttons_current", game_idx::spr_gp_buttons_generic);
    host.ClearLogs();
    host.Step(1);
    frame.clear();
    for (const auto& d : host.DrawLog())
        if (d.object == game_idx::obj_store_control) frame.push_back(d);
    EXPECT_TRUE(find("draw_rectangle_color", 1125, 640));
    EXPECT_TRUE(find("draw_sprite", 1100, 665));

    // Spanish: labels fixed at creation; the worn ship at 0.8, the worn suit at x + 76.
    host.SetGlobal("is_spanish", 1);
    EnterStore();
    SetRow("ship_mod", {2, 1, 0, 0, 0, 0, 0, 0});
    SetRow("costume_mod", {2, 1, 0, 0, 0, 0, 0, 0});
    host.ClearLogs();
    host.Step(1);
    EXPECT_EQ(GameHost::VarText(Keeper(), "str_store"), "Tienda");
    EXPECT_EQ(GameHost::VarText(Keeper(), "str_back"), "Volver");
    EXPECT_EQ(GameHost::VarText(Keeper(), "str_press_escape"), "Pulse (Escape) para volver.");
    auto worn = TextsOf(Item(true, 0));
    ASSERT_EQ(worn.size(), 1u);
    EXPECT_EQ(worn[0].text, "EQUIPADO");
    EXPECT_NEAR(worn[0].xscale, 0.8, 1e-9);
    EXPECT_EQ(worn[0].x, 761);
    auto suit = TextsOf(Item(false, 0));
    ASSERT_EQ(suit.size(), 1u);
    EXPECT_EQ(suit[0].text, "EQUIPADO");
    EXPECT_EQ(suit[0].x, 265 + 76);
    EXPECT_EQ(TextsOf(Item(true, 1))[0].text, "Equipar");
}

// Every way back leads to the hub: Escape; pad face 1 or start with the
// cursor on the back button (not off it); face 2 or select anywhere; a
// left release with the cursor object on the button; one with the pointer
// on it.
TEST_F(StoreTest, FiveWaysBack) {
    Start(1024, 768);  // the real window's size: the pointer maps one to one
    game_script::Run(lwl_Script_scr_remap_gamepads, {});
    const int pad = host.AttachPad();
    const double w = 1024, h = 768;
    auto tapPad = [&](int button) {
        host.SetPadButton(pad, button, true);
        host.Step(1);
        host.ClearLogs();
        host.SetPadButton(pad, button, false);
        host.Step(1);
    };
    auto enter = [&] {
        EnterStore();
        host.SetGlobal("gamepad_devices", 1);
    };
    enter();
    host.KeyDown(kEscape);
    host.Step(1);
    host.ClearLogs();
    host.KeyUp(kEscape);
    host.Step(1);
    EXPECT_EQ(Gotos(), std::vector<int>{game_idx::rm_space});
    host.Step(1);
    EXPECT_EQ(host.Room(), game_idx::rm_space);

    for (int button : {game_test::kPadA, game_test::kPadStart}) {
        SCOPED_TRACE(button);
        enter();
        Point(w - 155, h - 50);  // on the edge: outside
        tapPad(button);
        EXPECT_TRUE(Gotos().empty());
        Point(w - 120, h - 50);
        tapPad(button);
        EXPECT_EQ(Gotos(), std::vector<int>{game_idx::rm_space});
        host.Step(1);
        EXPECT_EQ(host.Room(), game_idx::rm_space);
    }
    for (int button : {game_test::kPadB, game_test::kPadBack}) {
        SCOPED_TRACE(button);
        enter();
        Point(30, 30);
        tapPad(button);
        EXPECT_EQ(Gotos(), std::vector<int>{game_idx::rm_space});
        host.Step(1);
        EXPECT_EQ(host.Room(), game_idx::rm_space);
    }
    // The cursor object on the button, the pointer elsewhere.
    enter();
    host.MouseMove(0, 30, 30);
    host.Step(1);
    Point(w - 120, h - 79);
    Click();
    EXPECT_EQ(Gotos(), std::vector<int>{game_idx::rm_space});
    host.Step(1);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    // The pointer on the button, the cursor object elsewhere.
    enter();
    host.MouseMove(0, static_cast<int>(w - 81), static_cast<int>(h - 31));
    host.Step(1);
    Point(30, 30);
    Click();
    EXPECT_EQ(Gotos(), std::vector<int>{game_idx::rm_space});
    host.Step(1);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

// The opening line is a greeting; each line goes to the subtitle script
// with its text in the player's language, clip, clip name and duration;
// no line, no call.
TEST_F(StoreTest, ShopkeeperLinesGoToTheSubtitles) {
    Start();
    std::set<double> openings;
    for (int visit = 0; visit < 12; ++visit) {
        // Leaving the store stops no clip: a greeting still playing from an
        // earlier visit would not start again.
        // Each visit starts with no line in progress: the last visit's keeper
        // has finished speaking and its clip is stopped.
        for (CInstance* k : host.Instances(game_idx::obj_store_control)) {
            GameHost::SetVar(k, "text", 0);
            GameHost::SetVar(k, "voice", 1);
        }
        host.SetGlobal("dialogTime", 0);
        // A stopped clip fades out over a few frames, and a line waits for its
        // clip while it still plays.
        host.Call("audio_stop_all");
        host.Step(10);
        host.ClearLogs();
        EnterStore();
        const double text = GameHost::Var(Keeper(), "text");
        openings.insert(text);
        // The first frame's GUI end started the greeting's clip and showed
        // its subtitle.
        EXPECT_EQ(GameHost::Var(Keeper(), "voice"), 0);
        auto plays = host.AudioOps("play");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].target, game_idx::snd_store1 + text - 1);
        bool shown = false;
        for (const auto& d : host.DrawLog())
            shown = shown || (d.object == game_idx::obj_store_control && d.text.rfind("Ziruziz (Store Owner): ", 0) == 0);
        EXPECT_TRUE(shown);
    }
    for (double t : openings) EXPECT_EQ((std::set<double>{1, 4, 8, 9, 10}).count(t), 1u) << t;
    EXPECT_GT(openings.size(), 1u);

    RecordSubtitleCalls();
    const double durations[11] = {105, 45, 120, 75, 50, 160, 35, 260, 140, 75, 90};
    for (double spanish : {0.0, 1.0, -1.0}) {
        host.SetGlobal("is_spanish", spanish);
        for (int n = 1; n <= 11; ++n) {
            g_subtitles.clear();
            GameHost::SetVar(Keeper(), "text", n);
            host.Step(1);
            ASSERT_EQ(g_subtitles.size(), 1u) << n;
            const SubtitleCall& c = g_subtitles[0];
            EXPECT_EQ(c.portrait, 0);
            EXPECT_EQ(c.sound, game_idx::snd_store1 + n - 1);
            EXPECT_EQ(c.name, "snd_store" + std::to_string(n));
            EXPECT_EQ(c.duration, durations[n - 1]);
            EXPECT_EQ(c.text.rfind(spanish > 0.5 ? "Ziruziz (Dueño de tienda): " : "Ziruziz (Store Owner): ", 0), 0u);
        }
    }
    host.SetGlobal("is_spanish", 0);
    GameHost::SetVar(Keeper(), "text", 7);
    g_subtitles.clear();
    host.Step(1);
    EXPECT_EQ(g_subtitles[0].text, "Ziruziz (Store Owner): Paper or plastic?");
    host.SetGlobal("is_spanish", 1);
    GameHost::SetVar(Keeper(), "text", 1);
    g_subtitles.clear();
    host.Step(1);
    EXPECT_EQ(g_subtitles[0].text, "Ziruziz (Dueño de tienda): Explorador eh? Tengo justo lo que necesitas.");
    for (double none : {0.0, 12.0}) {
        GameHost::SetVar(Keeper(), "text", none);
        g_subtitles.clear();
        host.Step(1);
        EXPECT_TRUE(g_subtitles.empty());
    }
}

// The eleven voice clips are sounds with audio that play.
TEST_F(StoreTest, VoiceClipsPlay) {
    Start();
    for (int n = 0; n < 11; ++n) {
        SCOPED_TRACE(n + 1);
        const double id = host.CallAsGame("audio_play_sound", {static_cast<double>(game_idx::snd_store1 + n), 1, 0});
        EXPECT_GE(id, 0);
        EXPECT_EQ(host.Call("audio_is_playing", {id}), 1);
        EXPECT_GT(host.Call("audio_sound_length", {static_cast<double>(game_idx::snd_store1 + n)}), 0.3);
        host.Call("audio_stop_sound", {id});
    }
}

}  // namespace

namespace {

// The key walk that the real program's screenshot plays back reaches the
// store from the program's start, at the game's own window size.
TEST(StoreWalkTest, KeysLeadFromTheStartIntoTheStore) {
    GameHost host;
    ASSERT_TRUE(host.Start());
    fs::create_directories(host.GameSaveFolder());
    std::ofstream(host.GameSaveFolder() / "Voidtrekker_Temp", std::ios::binary)
        << store_walk::Base64(store_walk::kSettingsIni);
    std::ofstream(host.GameSaveFolder() / "Voidtrekker_Save_3", std::ios::binary)
        << store_walk::Base64(store_walk::kSlotIni);
    // The program's start reads the language before the host could write the
    // settings file: set as that read gives it.
    host.SetGlobal("is_spanish", 0);
    for (int s = 0; s < store_walk::kSteps; ++s) {
        for (const auto& h : store_walk::kHolds) {
            if (s == h.first) host.KeyDown(h.key);
            if (s == h.last + 1) host.KeyUp(h.key);
        }
        host.Step(1);
        if (s == store_walk::kHolds[2].first + 2) {
            EXPECT_EQ(host.Room(), game_idx::rm_space);
        }
    }
    EXPECT_EQ(host.Room(), game_idx::rm_store);
    host.Stop();
}

}  // namespace

}  // namespace store_test
