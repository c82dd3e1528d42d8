// The save-file scripts on the real game: the file is one base64 line of the
// INI text (byte for byte for a one-key file), numbers are stored as `string`
// gives them, a write that fails half-way leaves the old file whole, a file
// that cannot be decoded (or holds a zero byte) is kept aside rather than
// replaced, with a log line saying why, and a failed open is logged and
// skipped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "game/indices.h"
#include "game/scripts/save_files.h"
#include "game_host.h"
#include "game_script_call.h"
#include "platform/window_options.h"
#include "route_setup.h"
#include "script/vm/runtime_error.h"

namespace {

namespace fs = std::filesystem;
using game_test::GameHost;
using game_test::IniKeys;

class SaveFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Start());
        fs::create_directories(host.GameSaveFolder());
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
    fs::path File(const std::string& name) const { return host.GameSaveFolder() / name; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const { return game_script::ReadBytes(File(name)); }
    GameHost host;
};

// The slot files in the save folder.
std::vector<std::string> SlotFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind("Voidtrekker_Save_", 0) == 0) names.push_back(e.path().filename());
    return names;
}

// The window manager's full-screen switch and its way back on the first
// start's language box and on the title, before any slot is chosen: the
// game follows it and writes no slot (the title's `profile` already holds
// the slot last played, 1 by default). Once a slot is chosen, the switch is
// stored in it.
TEST_F(SaveFilesTest, WindowManagersSwitchBeforeASlotIsChosenWritesNoSlot) {
    using game_test::GameHost;
    host.Step(2);
    ASSERT_EQ(host.Room(), game_idx::rm_title);
    ASSERT_EQ(host.Global("is_spanish"), -1);  // the language box is up
    const auto switchBothWays = [&](const char* where) {
        for (int k = 0; k < 2; ++k) {
            const bool on = host.Call("window_get_fullscreen") < 0.5;
            SCOPED_TRACE(std::string(where) + (on ? ": full screen" : ": a window"));
            Shell_WindowManagerFullScreen(on);
            host.Step(2);
            EXPECT_EQ(host.Call("window_get_fullscreen"), on ? 1 : 0);
            EXPECT_EQ(SlotFiles(host.GameSaveFolder()), std::vector<std::string>{});
        }
    };
    switchBothWays("language box");

    // English chosen: the title starts again, its slots shown once faded in.
    CInstance* cursor = host.Instances(game_idx::obj_mouse).front();
    const double w = host.Global("width"), h = host.Global("height");
    GameHost::SetVar(cursor, "x", w / 2 - 50);
    GameHost::SetVar(cursor, "y", h / 2 + 10);
    host.MouseMove(0, static_cast<int>(w / 2 - 50), static_cast<int>(h / 2 + 10));
    host.MouseButton(0, 1, true);
    host.Step(1);
    host.MouseButton(0, 1, false);
    host.Step(2);
    ASSERT_EQ(host.Global("is_spanish"), 0);
    ASSERT_EQ(host.Room(), game_idx::rm_title);
    CInstance* slot = nullptr;
    for (int i = 0; i < 300 && slot == nullptr; ++i) {
        host.Step(1);
        for (CInstance* p : host.Instances(game_idx::obj_profile))
            if (GameHost::Var(p, "profile_id") == 1 && GameHost::Active(p) && GameHost::Var(p, "image_alpha") >= 1)
                slot = p;
    }
    ASSERT_NE(slot, nullptr) << "slot 1 never showed on the title";
    switchBothWays("title");

    // Slot 1 chosen (a new one: the story). It loads its own choice (full
    // screen by default); the window manager's switch is stored in it.
    game_test::ClickRoomPoint(host, GameHost::Var(slot, "x") + 48, GameHost::Var(slot, "y") + 64);
    for (int i = 0; i < 60 && host.Room() == game_idx::rm_title; ++i) host.Step(1);
    ASSERT_EQ(host.Room(), game_idx::rm_story);
    host.Step(2);
    ASSERT_EQ(SlotFiles(host.GameSaveFolder()), std::vector<std::string>{"Voidtrekker_Save_1"});
    ASSERT_EQ(host.Call("window_get_fullscreen"), 1);
    Shell_WindowManagerFullScreen(false);
    host.Step(2);
    EXPECT_EQ(GameHost::DecodeSaveFile(File("Voidtrekker_Save_1"))["options"]["fullscreen"], "0");
}

// One key into a missing settings file gives exactly one base64 line of
// "[Info]\r\nlast_save="3"\r\n", with no line end.
TEST_F(SaveFilesTest, OneKeyFileIsByteExact) {
    game_script::Run(lwl_Script_open_savefile, {"Voidtrekker_Temp"});
    game_script::Run(lwl_Script_ini_write_real2, {"Info", "last_save", 3});
    game_script::Run(lwl_Script_close_savefile, {1});
    EXPECT_EQ(Read("Voidtrekker_Temp"), game_script::Base64("[Info]\r\nlast_save=\"3\"\r\n"));
    EXPECT_EQ(host.GlobalText("current_file"), "");
}

// Numbers as text: whole values plain, others with two decimals; a write of
// one key keeps the file's other keys; close_savefile(0) writes nothing and
// keeps current_file.
TEST_F(SaveFilesTest, NumbersAreStoredAsTextAndOtherKeysStay) {
    game_script::Run(lwl_Script_open_savefile, {"Voidtrekker_Save_2"});
    const struct {
        const char* key;
        double value;
        const char* text;
    } cases[] = {{"a", 12, "12"}, {"b", 0.5, "0.50"}, {"c", -1, "-1"}, {"d", 0.333, "0.33"}, {"e", 999999, "999999"}};
    for (const auto& c : cases) game_script::Run(lwl_Script_ini_write_real2, {"stats", c.key, c.value});
    game_script::Run(lwl_Script_close_savefile, {1});
    game_script::Run(lwl_Script_open_savefile, {"Voidtrekker_Save_2"});
    game_script::Run(lwl_Script_ini_write_real2, {"tools", "total", 4});
    game_script::Run(lwl_Script_close_savefile, {1});
    const std::string before = Read("Voidtrekker_Save_2");
    EXPECT_EQ(before.find_first_of("\r\n"), std::string::npos);

    const IniKeys keys = GameHost::DecodeSaveFile(File("Voidtrekker_Save_2"));
    for (const auto& c : cases) EXPECT_EQ(keys.at("stats").at(c.key), c.text) << c.key;
    EXPECT_EQ(keys.at("tools").at("total"), "4");

    game_script::Run(lwl_Script_open_savefile, {"Voidtrekker_Save_2"});
    game_script::Run(lwl_Script_ini_write_real2, {"tools", "total", 9});
    game_script::Run(lwl_Script_close_savefile, {0});
    EXPECT_EQ(Read("Voidtrekker_Save_2"), before);
    EXPECT_EQ(host.GlobalText("current_file"), "Voidtrekker_Save_2");
    EXPECT_EQ(game_script::Run(lwl_Script_scr_save_file_exists, {"Voidtrekker_Save_2"}).real(), 1);
    EXPECT_EQ(game_script::Run(lwl_Script_scr_save_file_exists, {"Voidtrekker_Save_4"}).real(), 0);
}

// A file of many keys is still one base64 line, with no wrapping, and
// decodes whole.
TEST_F(SaveFilesTest, LongFileIsOneLine) {
    game_script::Run(lwl_Script_open_savefile, {"Voidtrekker_Save_1"});
    for (int k = 1; k <= 38; ++k) game_script::Run(lwl_Script_ini_write_real2, {"species", std::to_string(k).c_str(), 1});
    game_script::Run(lwl_Script_ini_write_real2, {"species", "total", 38});
    game_script::Run(lwl_Script_close_savefile, {1});
    const std::string line = Read("Voidtrekker_Save_1");
    EXPECT_GT(line.size(), 400u);
    EXPECT_EQ(line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
    const IniKeys keys = GameHost::DecodeSaveFile(File("Voidtrekker_Save_1"));
    EXPECT_EQ(keys.at("species").size(), 39u);
    EXPECT_EQ(keys.at("species").at("38"), "1");
}

// Only the first line takes part: a second line is ignored, and the file is
// not treated as damaged.
TEST_F(SaveFilesTest, OnlyTheFirstLineCounts) {
    Write("Voidtrekker_Save_1", game_script::Base64("[stats]\r\ndeath_count=\"7\"\r\n") + "\nsomething else\n");
    game_script::Run(lwl_Script_open_savefile, {"Voidtrekker_Save_1"});
    game_script::Run(lwl_Script_ini_write_real2, {"tools", "total", 1});
    game_script::Run(lwl_Script_close_savefile, {1});
    const IniKeys keys = GameHost::DecodeSaveFile(File("Voidtrekker_Save_1"));
    EXPECT_EQ(keys.at("stats").at("death_count"), "7");
    EXPECT_EQ(keys.at("tools").at("total"), "1");
    EXPECT_FALSE(fs::exists(File("Voidtrekker_Save_1.bad")));
}

// A file of many lines is read whole: the first line's keys come through,
// and the lines after it decide whether the file was one line and nothing
// more (only line breaks after it: yes).
TEST_F(SaveFilesTest, ManyLinesAreReadWhole) {
    const std::string first = game_script::Base64("[stats]\r\ndeath_count=\"7\"\r\n");
    std::string text, breaks;
    for (int i = 0; i < 100000; ++i) text += "line " + std::to_string(i) + "\n", breaks += "\r\n";
    const struct {
        const char* what;
        std::string tail;
        bool whole;
    } cases[] = {{"line breaks", breaks, true}, {"text lines", text, false}, {"text then breaks", "x\n" + breaks, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("Voidtrekker_Save_1", first + "\n" + c.tail);
        game_script::Run(lwl_Script_open_savefile, {"Voidtrekker_Save_1"});
        EXPECT_EQ(SaveFile_LastOpenWasWhole(), c.whole);
        game_script::Run(lwl_Script_ini_write_real2, {"tools", "total", 1});
        game_script::Run(lwl_Script_close_savefile, {1});
        const IniKeys keys = GameHost::DecodeSaveFile(File("Voidtrekker_Save_1"));
        EXPECT_EQ(keys.at("stats").at("death_count"), "7");
        EXPECT_EQ(keys.at("tools").at("total"), "1");
        EXPECT_FALSE(fs::exists(File("Voidtrekker_Save_1.bad")));
    }
}

// The debug console's lines while it lives (show_debug_message writes there).
struct DebugLog {
    TErrStreamConsole console;
    tagIConsole* saved = g_pDebugConsole;
    DebugLog() { g_pDebugConsole = &console; }
    ~DebugLog() { g_pDebugConsole = saved; }
    std::string Text() const { return console.Text(); }
};

// A slot or the settings file that exists but is not one line of base64 INI
// text (plain INI, garbage, a line broken off, a zero byte anywhere in it,
// what a power cut leaves, or base64 that decodes to zeros) is never
// overwritten by a write-back of the keys just set: it is kept aside under
// ".bad" (then ".bad1" ...), byte for byte, the log names it and says why,
// the new file holds the new key, and the other slots stay byte for byte.
TEST_F(SaveFilesTest, UndecodableSlotIsKeptAside) {
    const std::string good = game_script::Base64("[stats]\r\ndeath_count=\"5\"\r\n");
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } damaged[] = {
        {"plain INI text", "[stats]\r\ndeath_count=5\r\n", "its first line is not base64 text"},
        {"garbage", "@@not base64 at all", "its first line is not base64 text"},
        {"base64 that breaks off mid-line", "W3N0YXRzXQ0K*broken", "its first line is not base64 text"},
        {"first byte zero", game_script::ZeroAt(good, 0), "it holds a zero byte"},
        {"all zeros, the good file's length", std::string(good.size(), '\0'), "it holds a zero byte"},
        {"a zero in the middle", game_script::ZeroAt(good, good.size() / 2), "it holds a zero byte"},
        {"64 MiB of base64 of zeros", std::string(size_t(64) << 20, 'A'), "its base64 decodes to a zero byte"},
    };
    const std::string others[] = {"Voidtrekker_Save_2", "Voidtrekker_Save_3", "Voidtrekker_Save_4"};
    for (const std::string& o : others) Write(o, good);
    for (const char* file : {"Voidtrekker_Save_1", "Voidtrekker_Temp"}) {
        int n = 0;
        for (const auto& d : damaged) {
            SCOPED_TRACE(std::string(file) + ": " + d.what);
            Write(file, d.bytes);
            DebugLog log;
            game_script::Run(lwl_Script_open_savefile, {file});
            EXPECT_FALSE(SaveFile_LastOpenWasWhole());
            game_script::Run(lwl_Script_ini_write_real2, {"stats", "death_count", 6});
            game_script::Run(lwl_Script_close_savefile, {1});
            const std::string aside = std::string(file) + ".bad" + (n == 0 ? "" : std::to_string(n));
            EXPECT_TRUE(Read(aside) == d.bytes) << aside << " differs from the damaged file";
            EXPECT_EQ(GameHost::DecodeSaveFile(File(file)).at("stats").at("death_count"), "6");
            const std::string why = std::string(" (") + d.why + ")";
            EXPECT_NE(log.Text().find("Save file is not readable save data and will be kept aside: " + std::string(file) + why),
                      std::string::npos) << log.Text();
            EXPECT_NE(log.Text().find("Unreadable save file kept as " + aside + why), std::string::npos) << log.Text();
            for (const std::string& o : others) EXPECT_EQ(Read(o), good) << o;
            ++n;
        }
        // A good file read and written again is not moved.
        game_script::Run(lwl_Script_open_savefile, {file});
        EXPECT_TRUE(SaveFile_LastOpenWasWhole());
        game_script::Run(lwl_Script_ini_write_real2, {"stats", "death_count", 7});
        game_script::Run(lwl_Script_close_savefile, {1});
        EXPECT_FALSE(fs::exists(File(std::string(file) + ".bad" + std::to_string(n))));
        EXPECT_EQ(GameHost::DecodeSaveFile(File(file)).at("stats").at("death_count"), "7");
    }
}

// A good file that starts with a UTF-8 byte order mark (an editor's) is read
// as before, past the mark: not damaged.
TEST_F(SaveFilesTest, ByteOrderMarkIsNotDamage) {
    Write("Voidtrekker_Save_1", "\xEF\xBB\xBF" + game_script::Base64("[stats]\r\ndeath_count=\"5\"\r\n"));
    game_script::Run(lwl_Script_open_savefile, {"Voidtrekker_Save_1"});
    EXPECT_TRUE(SaveFile_LastOpenWasWhole());
    game_script::Run(lwl_Script_close_savefile, {1});
    EXPECT_EQ(GameHost::DecodeSaveFile(File("Voidtrekker_Save_1")).at("stats").at("death_count"), "5");
    EXPECT_FALSE(fs::exists(File("Voidtrekker_Save_1.bad")));
}

// A write that fails half-way (the process may write no more than a few
// bytes to a file) leaves the old file byte for byte and no temporary file.
TEST_F(SaveFilesTest, WriteFailingHalfWayKeepsTheOldFile) {
    game_script::Run(lwl_Script_open_savefile, {"Voidtrekker_Save_3"});
    game_script::Run(lwl_Script_ini_write_real2, {"acorns", "current", 12});
    game_script::Run(lwl_Script_close_savefile, {1});
    const std::string old = Read("Voidtrekker_Save_3");
    ASSERT_FALSE(old.empty());

    game_script::Run(lwl_Script_open_savefile, {"Voidtrekker_Save_3"});
    for (int k = 0; k < 20; ++k) game_script::Run(lwl_Script_ini_write_real2, {"tools", std::to_string(k).c_str(), 1});
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    game_script::Run(lwl_Script_close_savefile, {1});
    FileWriter_WaitAll();  // the write, on the background writer, runs under the limit
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(Read("Voidtrekker_Save_3"), old);
    for (const auto& entry : fs::directory_iterator(host.GameSaveFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Opens that fail are logged and skipped, never a runtime error: a name
// outside the save area cannot be written (nothing is made outside it), and
// a slot whose name is taken by a folder is moved aside whole, not lost.
TEST_F(SaveFilesTest, FailedOpenIsSkipped) {
    g_Error.occurred = false;
    game_script::Run(lwl_Script_open_savefile, {"../Voidtrekker_Outside"});
    game_script::Run(lwl_Script_ini_write_real2, {"stats", "death_count", 2});
    game_script::Run(lwl_Script_close_savefile, {1});
    EXPECT_FALSE(fs::exists(host.GameSaveFolder().parent_path() / "Voidtrekker_Outside"));
    EXPECT_EQ(host.GlobalText("current_file"), "");

    fs::create_directories(File("Voidtrekker_Save_4") / "inner");
    game_script::Run(lwl_Script_open_savefile, {"Voidtrekker_Save_4"});
    game_script::Run(lwl_Script_ini_write_real2, {"stats", "death_count", 2});
    game_script::Run(lwl_Script_close_savefile, {1});
    EXPECT_TRUE(fs::is_directory(File("Voidtrekker_Save_4") / "inner") ||
                fs::is_directory(File("Voidtrekker_Save_4.bad") / "inner"));
    EXPECT_FALSE(g_Error.occurred);
    host.Step();
    EXPECT_TRUE(host.Running());
}

}  // namespace
