// The statistics screen on the real game (1024 x 768, GUI pixels = window
// pixels), with slot files written by the tests: the lines it builds, the
// back inputs with and without the open log book, the story replay button,
// and the export and import buttons — gone on this system (os_type 1), and
// on Android (os_type 4) driven by a fake platform extension and dialogs
// answered by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "gamedata/extension_packages.h"
#include "platform/dialogs.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/host.h"

RValue* lwl_Script_scr_remap_gamepads(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace statistics_screen_test {

namespace {

namespace fs = std::filesystem;
using game_test::GameHost;

constexpr int kLeft = 1;
constexpr int kEscape = 27;
constexpr int kAndroidEnter = 66;

// ---- The platform seen by the game: os_type and the extension ----

double g_osType = 1;
bool FakeOsType(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(g_osType);
    return true;
}

// The extension: availability, the calls it got, and what it answers.
struct FakeExtension {
    double available = 1;
    std::string importResult;
    std::string exportStatus;
    std::vector<std::string> calls;       // "name:arg|arg|..."
    std::vector<std::string> exportArgs;  // saf_export's three arguments as text
};
FakeExtension g_ext;
bool (*g_realExtensionCall)(int32_t, int32_t, RValue*, RValue*) = nullptr;

std::string ArgText(const RValue& v) {
    if (v.Kind() == VALUE_STRING) return RValue_GetString(&v) ? RValue_GetString(&v) : "";
    return std::to_string(static_cast<int>(v.val));
}

bool FakeExtensionCall(int32_t index, int32_t argc, RValue* args, RValue* result) {
    auto is = [&](const char* name) { return Extension_FindFunction(name) == index; };
    std::string call;
    for (const char* name : {"saf_available", "saf_export", "saf_export_status", "saf_import", "document_import",
                             "saf_import_result"})
        if (is(name)) call = name;
    if (call.empty()) return g_realExtensionCall(index, argc, args, result);
    call += ":";
    for (int32_t i = 0; i < argc; ++i) call += (i ? "|" : "") + ArgText(args[i]);
    g_ext.calls.push_back(call);
    RValue_Release(result);
    if (is("saf_available")) {
        *result = RValue_MakeReal(g_ext.available);
    } else if (is("saf_import_result")) {
        RValue_SetString(result, g_ext.importResult.c_str());
    } else if (is("saf_export_status")) {
        RValue_SetString(result, g_ext.exportStatus.c_str());
    } else {
        if (is("saf_export"))
            for (int32_t i = 0; i < argc; ++i) g_ext.exportArgs.push_back(ArgText(args[i]));
        *result = RValue_MakeReal(0);
    }
    return true;
}

// Dialogs the test answers itself: the windows shown are recorded.
std::vector<std::string> g_questions, g_messages;
void RecordQuestion(const char* text) { g_questions.emplace_back(text ? text : ""); }
void RecordMessage(const char*, const char* text) { g_messages.emplace_back(text ? text : ""); }

class StatisticsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.width = 1024;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        fs::create_directories(host.GameSaveFolder());
        host.SetGlobal("is_spanish", 0);
        g_ext = FakeExtension{};
        g_questions.clear();
        g_messages.clear();
        g_realExtensionCall = g_ScriptHost.extensionCall;
        g_ScriptHost.extensionCall = FakeExtensionCall;
        osRow = BuiltInVariable_Find("os_type");
        ASSERT_GE(osRow, 0);
        realOs = g_VariableTable.rows[osRow].getter;
    }
    void TearDown() override {
        g_VariableTable.rows[osRow].getter = realOs;
        g_ScriptHost.extensionCall = g_realExtensionCall;
        Dialog_ResetPresenter();
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }
    void Os(double type) {
        g_osType = type;
        g_VariableTable.rows[osRow].getter = FakeOsType;
    }
    // Dialogs wait for the test's answer.
    void HoldDialogs() {
        Dialog_SetAutoResponder(nullptr);
        g_DialogPresenter.showQuestionPanel = RecordQuestion;
        g_DialogPresenter.showMessageWindow = RecordMessage;
    }
    fs::path Slot(int n) const { return host.GameSaveFolder() / ("Voidtrekker_Save_" + std::to_string(n)); }
    void WriteIni(int n, const std::string& ini) const {
        std::ofstream(Slot(n), std::ios::binary) << game_script::Base64(ini);
    }
    void EnterStatistics(int slot = 1) {
        host.SetGlobal("profile", slot);
        host.GotoRoom(game_idx::rm_statistics);
        host.Step(1);
        ASSERT_EQ(host.Room(), game_idx::rm_statistics);
        // The pointer object's own start value, where it does not set it yet.
        for (CInstance* m : host.Instances(game_idx::obj_mouse))
            if (!GameHost::VarExists(m, "mouse_mode")) GameHost::SetVar(m, "mouse_mode", 0);
    }
    CInstance* Stats() const { return host.Instances(game_idx::obj_stats_control).front(); }
    CInstance* One(int32_t object) const {
        auto v = host.Instances(object);
        return v.empty() ? nullptr : v.front();
    }
    void Point(double x, double y) {
        host.MouseMove(0, static_cast<int>(x), static_cast<int>(y));
        for (CInstance* m : host.Instances(game_idx::obj_mouse)) {
            GameHost::SetVar(m, "x", x);
            GameHost::SetVar(m, "y", y);
        }
    }
    // A left press inside the instance's box, released a step later.
    void Press(CInstance* i) {
        ASSERT_NE(i, nullptr);
        Point(GameHost::Var(i, "x") + 10, GameHost::Var(i, "y") + 10);
        host.MouseButton(0, kLeft, true);
        host.Step(1);
        host.MouseButton(0, kLeft, false);
        host.Step(1);
    }
    void OpenLogBook(double open) {
        for (CInstance* b : host.Instances(game_idx::obj_log_book)) GameHost::SetVar(b, "logb", open);
    }
    GameHost host;
    int32_t osRow = -1;
    PFN_GetVariable realOs = nullptr;
};

// One slot file per row: the store and progress lines (English and
// Spanish), species bound 39 against divisor 38, the store line above 16
// for a malformed file, and the file left as it was.
TEST_F(StatisticsScreenTest, LinesFromTheSlotFile) {
    const struct {
        const char* ini;  // nullptr: no file
        double spanish;
        const char* store;
        const char* progress;
    } rows[] = {
        {nullptr, 0, "Store Items Purchased: 2/16", "Progress 0%"},
        {"[tools]\r\ntotal=\"7\"\r\n[species]\r\ntotal=\"12\"\r\n[acorns]\r\ntotal=\"100\"\r\n"
         "[store]\r\nship1=\"1\"\r\nship2=\"1\"\r\nsuit1=\"1\"\r\n",
         0, "Store Items Purchased: 5/16", "Progress 26.6%"},
        {"[tools]\r\ntotal=\"1\"\r\n", 1, "Artículos de la tienda comprados: 2/16", "Progreso 1,2%"},
        {"[tools]\r\ntotal=\"1\"\r\n", 0, "Store Items Purchased: 2/16", "Progress 1.2%"},
        {"[tools]\r\ntotal=\"10\"\r\n[species]\r\ntotal=\"19\"\r\n", 0, "Store Items Purchased: 2/16", "Progress 25%"},
        {"[tools]\r\ntotal=\"20\"\r\n[species]\r\ntotal=\"39\"\r\n[acorns]\r\ntotal=\"535\"\r\n[store]\r\n"
         "ship1=\"1\"\r\nship2=\"1\"\r\nship3=\"1\"\r\nship4=\"1\"\r\nship5=\"1\"\r\nship6=\"1\"\r\nship7=\"1\"\r\n"
         "suit1=\"1\"\r\nsuit2=\"1\"\r\nsuit3=\"1\"\r\nsuit4=\"1\"\r\nsuit5=\"1\"\r\nsuit6=\"1\"\r\nsuit7=\"1\"\r\n",
         0, "Store Items Purchased: 16/16", "Progress 100.6%"},
        {"[store]\r\nship1=\"2\"\r\nship2=\"2\"\r\nship3=\"2\"\r\nship4=\"2\"\r\nship5=\"2\"\r\nship6=\"2\"\r\n"
         "ship7=\"2\"\r\nsuit1=\"2\"\r\nsuit2=\"2\"\r\nsuit3=\"2\"\r\nsuit4=\"2\"\r\nsuit5=\"2\"\r\nsuit6=\"2\"\r\n"
         "suit7=\"9\"\r\n",
         0, "Store Items Purchased: 30/16", "Progress 50%"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.progress);
        fs::remove(Slot(2));
        if (r.ini != nullptr) WriteIni(2, r.ini);
        const std::string before = r.ini ? game_script::ReadBytes(Slot(2)) : "";
        host.SetGlobal("is_spanish", r.spanish);
        EnterStatistics(2);
        host.ClearLogs();
        host.Step(1);
        std::vector<std::string> texts;
        for (const auto& d : host.Draws("draw_text"))
            if (d.object == game_idx::obj_stats_control && d.x == 110) texts.push_back(d.text);
        ASSERT_GE(texts.size(), 8u);
        EXPECT_EQ(texts[0], r.spanish ? "Estadísticas" : "Stats");
        EXPECT_EQ(texts[4], r.store);
        EXPECT_EQ(texts[7], r.progress);
        EXPECT_EQ(r.ini ? game_script::ReadBytes(Slot(2)) : "", before);
        EXPECT_EQ(fs::exists(Slot(2)), r.ini != nullptr);
    }
}

// The game's own counts and the save location line.
TEST_F(StatisticsScreenTest, GlobalsAndLocationLines) {
    WriteIni(1, "[tools]\r\ntotal=\"2\"\r\n[store]\r\nship0=\"1\"\r\nship1=\"2\"\r\n");
    EnterStatistics(1);
    // The title's room end loaded ship 1 as the ship in use: frame 1.
    EXPECT_EQ(GameHost::Var(Stats(), "image_index"), 1);
    // Set after the title's room end has loaded the slot.
    host.SetGlobal("total_tools", 2);
    host.SetGlobal("achorn", 17);
    host.SetGlobal("death_count", 4);
    EnterStatistics(1);
    CInstance* s = Stats();
    EXPECT_EQ(GameHost::VarText(s, "str_tools"), "Tools Collected: 2/20");
    EXPECT_EQ(GameHost::VarText(s, "str_space_acorns"), "Current Space Acorns On Hand: 17");
    EXPECT_EQ(GameHost::VarText(s, "str_deaths"), "Total Deaths: 4");
    EXPECT_EQ(GameHost::VarText(s, "string_save_location"),
              "Save File Location:#" + (host.GameSaveFolder() / "").string() + "Voidtrekker_Save_1");
    // Elsewhere no location line.
    Os(4);
    g_ext.available = 0;
    EnterStatistics(1);
    EXPECT_EQ(GameHost::VarText(Stats(), "string_save_location"), "");
}

// Escape with the log book open closes it two steps later; a second Escape
// leaves for the hub.
TEST_F(StatisticsScreenTest, EscapeClosesTheLogBookThenLeaves) {
    EnterStatistics(1);
    ASSERT_EQ(host.Instances(game_idx::obj_log_book).size(), 1u);
    OpenLogBook(1);
    host.PressKey(kEscape);
    host.Step(3);
    EXPECT_EQ(host.Room(), game_idx::rm_statistics);
    EXPECT_EQ(GameHost::Var(One(game_idx::obj_log_book), "logb"), 0);
    EXPECT_EQ(host.Global("view_visible", 1), 0);
    host.PressKey(kEscape);
    host.Step(3);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

// The open log book lies over the statistics screen: in the room's view the
// screen's background, sprite, panel and texts are drawn before the book's
// first draw (its dimming and frame cover them), the back button after it.
TEST_F(StatisticsScreenTest, OpenLogBookIsDrawnOverTheScreen) {
    EnterStatistics(1);
    OpenLogBook(1);
    host.Step(1);
    host.ClearLogs();
    host.Step(1);
    size_t firstBook = SIZE_MAX, lastScreen = 0, screenDraws = 0, backButton = 0;
    const auto& log = host.DrawLog();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].view != 0) continue;
        if (log[i].object == game_idx::obj_log_book) firstBook = std::min(firstBook, i);
        if (log[i].object != game_idx::obj_stats_control) continue;
        const bool purple = log[i].function == "draw_rectangle_color" && log[i].args.size() > 4 &&
                            log[i].args[4] == 8388736;
        if (purple || (log[i].function == "draw_text" &&
                       (log[i].text == "Back" || log[i].text == "Press (Escape) to go back."))) {
            backButton = i;
            continue;
        }
        lastScreen = i, ++screenDraws;
    }
    ASSERT_NE(firstBook, SIZE_MAX);
    ASSERT_GT(screenDraws, 0u);
    EXPECT_LT(lastScreen, firstBook);
    EXPECT_GT(backButton, firstBook);
}

// The back button: drawn over the log book when it is open; a left release
// inside it leaves, one on its edge does not.
TEST_F(StatisticsScreenTest, BackButtonClick) {
    EnterStatistics(1);
    OpenLogBook(0);
    const double w = host.Global("width"), h = host.Global("height");
    Point(w - 155, h - 50);
    host.MouseButton(0, kLeft, true);
    host.Step(1);
    host.MouseButton(0, kLeft, false);
    host.Step(4);
    EXPECT_EQ(host.Room(), game_idx::rm_statistics);
    Point(w - 100, h - 50);
    host.MouseButton(0, kLeft, true);
    host.Step(1);
    host.MouseButton(0, kLeft, false);
    host.Step(3);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

// Pads: face 2 goes back wherever the pointer is; face 1 only with the
// pointer strictly inside the back button.
TEST_F(StatisticsScreenTest, PadBackInputs) {
    game_script::Run(lwl_Script_scr_remap_gamepads, {});
    const int pad = host.AttachPad();
    host.SetGlobal("gamepad_devices", 1);
    EnterStatistics(1);
    const double w = host.Global("width"), h = host.Global("height");
    auto tap = [&](int button) {
        host.SetPadButton(pad, button, true);
        host.Step(1);
        host.SetPadButton(pad, button, false);
        host.Step(4);
    };
    Point(w - 155, h - 50);  // on the edge: not inside
    tap(game_test::kPadA);
    EXPECT_EQ(host.Room(), game_idx::rm_statistics);
    Point(w - 120, h - 50);
    tap(game_test::kPadA);
    EXPECT_EQ(host.Room(), game_idx::rm_space);

    EnterStatistics(1);
    Point(20, 20);
    tap(game_test::kPadB);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

// A new window proportion lays view 0 out again and puts the pointer in the
// middle; the first layout after entering does not move it. A pad steers
// the pointer and the mouse stays where it was, off the window: a mouse on
// the window takes the pointer back at every step, and a new proportion
// moves the mouse's place on the GUI.
TEST_F(StatisticsScreenTest, LayoutFollowsTheWindow) {
    EnterStatistics(1);
    EXPECT_EQ(GameHost::Var(Stats(), "room_started"), 1);
    host.SetGlobal("input_mode", 1);
    CInstance* cursor = One(game_idx::obj_mouse);
    GameHost::SetVar(cursor, "x", 30);
    GameHost::SetVar(cursor, "y", 40);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(cursor, "x"), 30);
    host.Call("window_set_fullscreen", {0});
    host.SetWindowSize(768, 1024);
    host.Step(2);
    const double w = host.Global("width"), h = host.Global("height");
    EXPECT_GT(h, w);
    EXPECT_EQ(GameHost::Var(cursor, "x"), w / 2);
    EXPECT_EQ(GameHost::Var(cursor, "y"), h / 2);
    EXPECT_EQ(host.Global("view_wport", 0), w);
    EXPECT_EQ(host.Global("view_hview", 0), h);
    EXPECT_DOUBLE_EQ(GameHost::Var(Stats(), "orient"), h / w);
}

// The export reads at most 10001 lines, each with its line break.
TEST_F(StatisticsScreenTest, ExportReadsAtMost10001Lines) {
    Os(4);
    EnterStatistics(1);
    {
        std::ofstream out(Slot(1), std::ios::binary);
        for (int i = 0; i < 10005; ++i) out << "line" << i << "\n";
    }
    Press(One(game_idx::obj_backup));
    ASSERT_EQ(g_ext.exportArgs.size(), 3u);
    std::string expected;
    for (int i = 0; i < 10001; ++i) expected += "line" + std::to_string(i) + "\n";
    EXPECT_EQ(g_ext.exportArgs[0], expected);
}

// With the log book open a press on the import or export button starts nothing.
TEST_F(StatisticsScreenTest, LogBookOpenBlocksExportAndImport) {
    Os(4);
    WriteIni(1, "[tools]\r\ntotal=\"1\"\r\n");
    EnterStatistics(1);
    OpenLogBook(1);
    Press(One(game_idx::obj_restore_save));
    Press(One(game_idx::obj_backup));
    host.Step(4);
    for (const std::string& c : g_ext.calls) EXPECT_EQ(c.rfind("saf_available", 0), 0u) << c;
    EXPECT_EQ(GameHost::Var(One(game_idx::obj_restore_save), "alarm", 0), -1);
    EXPECT_EQ(GameHost::Var(One(game_idx::obj_backup), "alarm", 0), -1);
}

// On this system the export button goes, and with it the import button
// made before it; the replay button stays and leads to the story room,
// except while the log book is open.
TEST_F(StatisticsScreenTest, ThisSystemHasNoExportOrImport) {
    EnterStatistics(1);
    EXPECT_TRUE(host.Instances(game_idx::obj_backup).empty());
    EXPECT_TRUE(host.Instances(game_idx::obj_restore_save).empty());
    CInstance* replay = One(game_idx::obj_story_rewatch);
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(GameHost::VarText(replay, "str_rewatch"), "Rewatch Intro");
    host.ClearLogs();
    host.Step(1);
    bool label = false;
    for (const auto& d : host.Draws("draw_text_ext"))
        if (d.object == game_idx::obj_story_rewatch && d.text == "Rewatch Intro")
            label = d.x == GameHost::Var(replay, "x") + 10 && d.y == GameHost::Var(replay, "y") + 10;
    EXPECT_TRUE(label);
    OpenLogBook(1);
    Press(replay);
    host.Step(1);
    EXPECT_EQ(host.Room(), game_idx::rm_statistics);
    OpenLogBook(0);
    Press(replay);
    EXPECT_EQ(host.Room(), game_idx::rm_story);
}

// Android without the document store: both buttons go as well.
TEST_F(StatisticsScreenTest, AndroidWithoutDocumentStore) {
    Os(4);
    g_ext.available = 0.5;
    EnterStatistics(1);
    EXPECT_TRUE(host.Instances(game_idx::obj_backup).empty());
    EXPECT_TRUE(host.Instances(game_idx::obj_restore_save).empty());
}

// Export on Android: the slot file's text and a name with the completion
// cut to a tenth; "noSAF" afterwards shows the not-supported message. A
// missing slot file exports nothing and raises no error.
TEST_F(StatisticsScreenTest, ExportHandsTheFileToTheExtension) {
    Os(4);
    HoldDialogs();
    WriteIni(1, "[tools]\r\ntotal=\"7\"\r\n[species]\r\ntotal=\"12\"\r\n[acorns]\r\ntotal=\"100\"\r\n"
                "[store]\r\nship1=\"1\"\r\nship2=\"1\"\r\nsuit1=\"1\"\r\n");
    std::ofstream(Slot(1), std::ios::binary | std::ios::app) << "\nsecond line\n";
    g_ext.exportStatus = "noSAF";
    EnterStatistics(1);
    ASSERT_NE(One(game_idx::obj_backup), nullptr);
    ASSERT_NE(One(game_idx::obj_restore_save), nullptr);
    // The confirm key (Android's Enter code) while the keys steer the
    // pointer: an export, and the pointer steps 170 px off the button. The
    // mouse is brought there first (a mouse move hands the pointer back to
    // the mouse), then the keys take the pointer, as the cursor keys do.
    // The key itself hands the game to the keyboard before the button's
    // step, so a pad mode would be gone by then.
    CInstance* button = One(game_idx::obj_backup);
    Point(GameHost::Var(button, "x") + 10, GameHost::Var(button, "y") + 10);
    host.Step(1);
    GameHost::SetVar(One(game_idx::obj_mouse), "mouse_mode", 1);
    host.Step(1);
    host.PressKey(kAndroidEnter);
    host.Step(1);
    EXPECT_EQ(g_ext.exportArgs.size(), 3u);
    CInstance* cursor = One(game_idx::obj_mouse);
    EXPECT_EQ(GameHost::Var(cursor, "x"), GameHost::Var(button, "x") + 180);
    EXPECT_EQ(GameHost::Var(cursor, "cursor_x"), GameHost::Var(button, "x") + 180);
    host.SetGlobal("input_mode", 2);
    g_ext.exportArgs.clear();
    Point(0, 0);
    host.Step(4);
    Dialog_MessageClosed();
    g_messages.clear();
    Press(One(game_idx::obj_backup));
    ASSERT_EQ(g_ext.exportArgs.size(), 3u);
    EXPECT_EQ(g_ext.exportArgs[0], game_script::ReadBytes(Slot(1)));
    EXPECT_EQ(g_ext.exportArgs[1], "Voidtrekker Save File (26.60%)");
    EXPECT_EQ(g_ext.exportArgs[2], "0");
    host.Step(4);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("Storage Access Framework"), std::string::npos);
    Dialog_MessageClosed();

    fs::remove(Slot(1));
    g_ext.exportArgs.clear();
    Press(One(game_idx::obj_backup));
    host.Step(4);
    EXPECT_TRUE(g_ext.exportArgs.empty());
    EXPECT_EQ(host.Room(), game_idx::rm_statistics);
}

// Import on Android: a save of this game is asked about; "yes" writes the
// received text unchanged and goes to the title; "no", or a document
// without the marker, writes nothing.
TEST_F(StatisticsScreenTest, ImportAsksThenWrites) {
    Os(4);
    WriteIni(3, "[tools]\r\ntotal=\"1\"\r\n");
    const std::string before = game_script::ReadBytes(Slot(3));
    const std::string received = game_script::Base64(
        "[options]\r\nhollowpine_voidtrekker_save=\"1\"\r\n[tools]\r\ntotal=\"9\"\r\n");
    g_ext.importResult = received;
    EnterStatistics(3);
    CInstance* import = One(game_idx::obj_restore_save);
    ASSERT_NE(import, nullptr);

    // "No": nothing written, the question cleared.
    host.AnswerDialogs(DialogAutoAnswer{false, false, ""});
    Press(import);
    ASSERT_EQ(g_ext.calls.back(), "saf_import:Voidtrekker_Save_3|0");
    host.Step(4);
    EXPECT_EQ(GameHost::Var(import, "dlgImport"), -1);
    EXPECT_EQ(game_script::ReadBytes(Slot(3)), before);
    EXPECT_EQ(host.Room(), game_idx::rm_statistics);

    // The marker in another section, or 0.5, is not a save of this game.
    for (const char* bad : {"[tools]\r\nhollowpine_voidtrekker_save=\"1\"\r\n",
                            "[options]\r\nhollowpine_voidtrekker_save=\"0.5\"\r\n"}) {
        host.AnswerDialogs(DialogAutoAnswer{});
        g_ext.importResult = game_script::Base64(bad);
        Press(import);
        host.Step(4);
        EXPECT_EQ(GameHost::Var(import, "dlgImport"), -1);
        EXPECT_EQ(game_script::ReadBytes(Slot(3)), before);
        EXPECT_EQ(host.Room(), game_idx::rm_statistics);
    }

    // "Yes": the received text as the slot file, sounds stopped, the title.
    g_ext.importResult = received;
    host.ClearLogs();
    Press(import);
    host.Step(5);
    EXPECT_EQ(game_script::ReadBytes(Slot(3)), received);
    EXPECT_EQ(host.Room(), game_idx::rm_title);
    EXPECT_FALSE(host.AudioOps("stop").empty());
}

// A slot file that cannot be written: nothing is reported as done, the
// game stays on the statistics screen and raises no error.
TEST_F(StatisticsScreenTest, ImportIntoAnUnwritableSlot) {
    Os(4);
    fs::create_directories(Slot(2) / "blocked");
    g_ext.importResult = game_script::Base64("[options]\r\nhollowpine_voidtrekker_save=\"1\"\r\n");
    EnterStatistics(2);
    Press(One(game_idx::obj_restore_save));
    host.Step(5);
    EXPECT_TRUE(fs::is_directory(Slot(2)));
    EXPECT_EQ(host.Room(), game_idx::rm_statistics);
}

// A second import while a question is pending: the pending answer writes
// the text it asked about, never the later result ("canceled"); when the
// later import asks its own question, the older answer is ignored and the
// newer one writes its own text.
TEST_F(StatisticsScreenTest, PendingQuestionKeepsItsText) {
    Os(4);
    HoldDialogs();
    WriteIni(1, "[tools]\r\ntotal=\"1\"\r\n");
    const std::string first = game_script::Base64("[options]\r\nhollowpine_voidtrekker_save=\"1\"\r\n[tools]\r\ntotal=\"2\"\r\n");
    const std::string second = game_script::Base64("[options]\r\nhollowpine_voidtrekker_save=\"1\"\r\n[tools]\r\ntotal=\"3\"\r\n");
    EnterStatistics(1);
    CInstance* import = One(game_idx::obj_restore_save);
    ASSERT_NE(import, nullptr);

    g_ext.importResult = first;
    Press(import);
    host.Step(3);
    ASSERT_EQ(g_questions.size(), 1u);
    ASSERT_GE(Dialog_ShownId(), 0);
    g_ext.importResult = "canceled";
    Press(import);
    host.Step(3);
    EXPECT_EQ(GameHost::VarText(import, "result"), "canceled");
    Dialog_QuestionAnswered(true);
    host.Step(2);
    EXPECT_EQ(game_script::ReadBytes(Slot(1)), first);
    EXPECT_EQ(host.Room(), game_idx::rm_title);

    // Two questions: the first answer is ignored, the second writes.
    EnterStatistics(1);
    import = One(game_idx::obj_restore_save);
    g_questions.clear();
    g_ext.importResult = first;
    Press(import);
    host.Step(3);
    g_ext.importResult = second;
    Press(import);
    host.Step(3);
    Dialog_QuestionAnswered(true);
    host.Step(2);
    EXPECT_EQ(host.Room(), game_idx::rm_statistics);
    EXPECT_EQ(game_script::ReadBytes(Slot(1)), first);
    ASSERT_EQ(g_questions.size(), 2u);
    Dialog_QuestionAnswered(true);
    host.Step(2);
    EXPECT_EQ(game_script::ReadBytes(Slot(1)), second);
    EXPECT_EQ(host.Room(), game_idx::rm_title);
}

// On this system the import's stub answer (empty) is no save of this game.
TEST_F(StatisticsScreenTest, EmptyImportAnswerIsNotASave) {
    Os(4);
    HoldDialogs();
    g_ext.importResult = "";
    EnterStatistics(1);
    Press(One(game_idx::obj_restore_save));
    host.Step(4);
    EXPECT_TRUE(g_questions.empty());
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "The file is not a valid save file for this game! No changes made.");
    EXPECT_FALSE(fs::exists(Slot(1)));

    // The same through the game's real extension binding (no library here).
    g_ScriptHost.extensionCall = g_realExtensionCall;
    Dialog_MessageClosed();
    host.Step(1);
    g_messages.clear();
    Press(One(game_idx::obj_restore_save));
    host.Step(4);
    EXPECT_TRUE(g_questions.empty());
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "The file is not a valid save file for this game! No changes made.");
    EXPECT_EQ(host.Room(), game_idx::rm_statistics);
}

}  // namespace

}  // namespace statistics_screen_test
