// The title's save-slot and delete buttons on the real game (1024 x 768, so
// GUI pixels are window pixels), with slot files written by the tests: the
// preview (labels, completion, delete buttons, clamping), the marker added
// only to a whole unmarked file, choosing a slot, and deleting one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"

namespace save_slot_buttons_test {

namespace {

namespace fs = std::filesystem;
using game_test::GameHost;
using game_test::IniKeys;

constexpr int kLeft = 1;
constexpr int kEnter = 13;
constexpr const char* kMarker = "hollowpine_voidtrekker_save";

class SaveSlotButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.width = 1024;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        fs::create_directories(host.GameSaveFolder());
    }
    void TearDown() override {
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }
    fs::path Slot(int n) const { return host.GameSaveFolder() / ("Voidtrekker_Save_" + std::to_string(n)); }
    void WriteRaw(int n, const std::string& bytes) const { std::ofstream(Slot(n), std::ios::binary) << bytes; }
    void WriteIni(int n, const std::string& ini) const { WriteRaw(n, game_script::Base64(ini)); }
    // The title entered again with a language (no opening): the buttons are
    // made, and the step after reads every preview.
    void EnterTitle(double spanish = 0) {
        host.SetGlobal("is_spanish", spanish);
        host.GotoRoom(game_idx::rm_title);
        host.Step(2);
        ASSERT_EQ(host.Instances(game_idx::obj_profile).size(), 4u);
    }
    CInstance* SlotButton(int n) const {
        for (CInstance* i : host.Instances(game_idx::obj_profile))
            if (GameHost::Var(i, "profile_id") == n) return i;
        return nullptr;
    }
    CInstance* DeleteButton(int n) const {
        for (CInstance* i : host.Instances(game_idx::obj_profile_delete))
            if (GameHost::Var(i, "num") == n) return i;
        return nullptr;
    }
    // The texts slot n drew in the last step, joined by '|'.
    std::string Texts(int n) {
        host.ClearLogs();
        host.Step(1);
        std::string out;
        CInstance* s = SlotButton(n);
        for (const auto& d : host.Draws("draw_text"))
            if (d.object == game_idx::obj_profile && s != nullptr && d.x == GameHost::Var(s, "x") + 49)
                out += (out.empty() ? "" : "|") + d.text;
        return out;
    }
    // The pointer at GUI (x, y): the mouse and the cursor object both.
    void Point(double x, double y) {
        host.MouseMove(0, static_cast<int>(x), static_cast<int>(y));
        for (CInstance* m : host.Instances(game_idx::obj_mouse)) {
            GameHost::SetVar(m, "x", x);
            GameHost::SetVar(m, "y", y);
        }
    }
    void Click(double x, double y) {
        Point(x, y);
        host.MouseButton(0, kLeft, true);
        host.Step(1);
        Point(x, y);
        host.MouseButton(0, kLeft, false);
        host.Step(1);
    }
    void ClickInside(CInstance* i) { Click(GameHost::Var(i, "x") + 10, GameHost::Var(i, "y") + 10); }
    GameHost host;
};

// Four slots: the labels and completions ("12%", "99%" short of the whole,
// "100%", "101%" with the 39th species), each delete button 32 right of and
// 144 below its slot, and the marker added to each unmarked file with its
// other keys kept.
TEST_F(SaveSlotButtonsTest, FourSlotsShowTheirCompletion) {
    const std::string allBought =
        "[store]\r\nship0=\"2\"\r\nship1=\"1\"\r\nship2=\"1\"\r\nship3=\"1\"\r\nship4=\"1\"\r\nship5=\"1\"\r\n"
        "ship6=\"1\"\r\nship7=\"1\"\r\nsuit0=\"2\"\r\nsuit1=\"1\"\r\nsuit2=\"1\"\r\nsuit3=\"1\"\r\nsuit4=\"1\"\r\n"
        "suit5=\"1\"\r\nsuit6=\"1\"\r\nsuit7=\"1\"\r\n";
    WriteIni(1, "[tools]\r\ntotal=\"10\"\r\n");
    WriteIni(2, "[tools]\r\ntotal=\"20\"\r\n[species]\r\ntotal=\"38\"\r\n[acorns]\r\ntotal=\"534\"\r\n" + allBought);
    WriteIni(3, "[tools]\r\ntotal=\"20\"\r\n[species]\r\ntotal=\"38\"\r\n[acorns]\r\ntotal=\"535\"\r\n" + allBought);
    WriteIni(4, "[tools]\r\ntotal=\"20\"\r\n[species]\r\ntotal=\"39\"\r\n[acorns]\r\ntotal=\"535\"\r\n" + allBought);
    EnterTitle();
    const char* expected[] = {"Save File|(1)|12%", "Save File|(2)|99%", "Save File|(3)|100%",
                              "Save File|(4)|101%"};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Texts(n), expected[n - 1]);
        CInstance* s = SlotButton(n);
        CInstance* d = DeleteButton(n);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(GameHost::Var(d, "x"), GameHost::Var(s, "x") + 32);
        EXPECT_EQ(GameHost::Var(d, "y"), GameHost::Var(s, "y") + 144);
        EXPECT_EQ(GameHost::Var(d, "visible"), 1);
        const IniKeys keys = GameHost::DecodeSaveFile(Slot(n));
        EXPECT_EQ(keys.at("options").at(kMarker), "1");
        EXPECT_EQ(keys.at("tools").at("total"), n == 1 ? "10" : "20");
    }
    // Slots stand 112 apart around the title's x, 128 below it.
    CInstance* title = game_script::Title();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(GameHost::Var(SlotButton(n), "x"), GameHost::Var(title, "x") + (n - 3) * 112);
        EXPECT_EQ(GameHost::Var(SlotButton(n), "y"), GameHost::Var(title, "y") + 128);
    }
}

// One slot file per row: what the preview reads, and whether the file is
// written back. Only a whole, unmarked file gets the marker; a file read in
// part (plain INI, a stray character, a lost tail, a second line) or
// damaged (a zero byte anywhere, all zeros, base64 of zeros) stays byte for
// byte, and nothing is moved aside.
TEST_F(SaveSlotButtonsTest, PreviewRowsAndTheMarkerWriteBack) {
    const std::string base = game_script::Base64("[tools]\r\ntotal=\"3\"\r\n[acorns]\r\ntotal=\"40\"\r\n");
    const struct {
        const char* name;
        std::string bytes;
        double tools, species, acorns, ship3, items;
        bool rewritten;
    } rows[] = {
        {"out of range", game_script::Base64("[store]\r\nship3=\"5\"\r\n[tools]\r\ntotal=\"-3\"\r\n"
                                             "[acorns]\r\ntotal=\"12.5\"\r\n[species]\r\ntotal=\"45\"\r\n"),
         0, 39, 12, 2, 4, true},
        {"no marker", base, 3, 0, 40, 0, 2, true},
        {"marked", game_script::Base64("[options]\r\nhollowpine_voidtrekker_save=\"1\"\r\n[tools]\r\ntotal=\"3\"\r\n"),
         3, 0, 0, 0, 2, false},
        {"plain INI", "[tools]\r\ntotal=\"3\"\r\n", 0, 0, 0, 0, 2, false},
        {"stray character", base.substr(0, 8) + "!" + base.substr(8), 0, 0, 0, 0, 2, false},
        {"lost tail", base.substr(0, 24), 3, 0, 0, 0, 2, false},
        {"two lines", base + "\r\n" + base + "\r\n", 3, 0, 40, 0, 2, false},
        {"empty file", "", 0, 0, 0, 0, 2, true},
        {"first byte zero", game_script::ZeroAt(base, 0), 0, 0, 0, 0, 2, false},
        {"all zeros", std::string(base.size(), '\0'), 0, 0, 0, 0, 2, false},
        {"a zero in the middle", game_script::ZeroAt(base, base.size() / 2), 3, 0, 0, 0, 2, false},  // read up to the zero, as a lost tail
        {"64 MiB of base64 of zeros", std::string(size_t(64) << 20, 'A'), 0, 0, 0, 0, 2, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        WriteRaw(2, r.bytes);
        EnterTitle();
        CInstance* s = SlotButton(2);
        EXPECT_EQ(GameHost::Var(s, "save_exists"), 1);
        EXPECT_EQ(GameHost::Var(s, "tools_id"), r.tools);
        EXPECT_EQ(GameHost::Var(s, "species_id"), r.species);
        EXPECT_EQ(GameHost::Var(s, "acorns_id"), r.acorns);
        EXPECT_EQ(GameHost::Var(s, "items_total"), r.items);
        EXPECT_EQ(game_script::Global(game_idx::global_ship_mod, 3).real(), r.ship3);
        const std::string now = game_script::ReadBytes(Slot(2));
        if (r.rewritten) {
            EXPECT_EQ(GameHost::DecodeSaveFile(Slot(2)).at("options").at(kMarker), "1");
        } else {
            EXPECT_TRUE(now == r.bytes) << "the file changed";
        }
        for (const auto& e : fs::directory_iterator(host.GameSaveFolder()))
            EXPECT_EQ(e.path().filename().string().find(".bad"), std::string::npos) << e.path();
        fs::remove(Slot(2));
    }
}

// Choosing an empty slot: a marker-only file and the opening story; a slot
// with a tool goes to the hub. No file: the create label, no delete button.
TEST_F(SaveSlotButtonsTest, ChoosingASlot) {
    WriteIni(3, "[tools]\r\ntotal=\"1\"\r\n");
    EnterTitle();
    EXPECT_EQ(Texts(2), "Create#New#Save File");
    EXPECT_EQ(DeleteButton(2), nullptr);
    ClickInside(SlotButton(2));
    EXPECT_EQ(host.Global("profile"), 2);
    EXPECT_EQ(host.Room(), game_idx::rm_story);
    const IniKeys keys = GameHost::DecodeSaveFile(Slot(2));
    ASSERT_EQ(keys.size(), 1u);
    ASSERT_EQ(keys.at("options").size(), 1u);
    EXPECT_EQ(keys.at("options").at(kMarker), "1");

    // The confirm key with the pointer on a slot.
    EnterTitle();
    Point(GameHost::Var(SlotButton(3), "x") + 10, GameHost::Var(SlotButton(3), "y") + 10);
    host.Step(1);
    host.PressKey(kEnter);
    host.Step(1);
    EXPECT_EQ(host.Global("profile"), 3);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

// Spanish labels.
TEST_F(SaveSlotButtonsTest, SpanishLabels) {
    WriteIni(1, "[tools]\r\ntotal=\"0\"\r\n");
    EnterTitle(1);
    EXPECT_EQ(Texts(1), "Archivo|(1)|0%");
    EXPECT_EQ(Texts(2), "Crear un#nuevo#archivo");
    ClickInside(DeleteButton(1));
    EXPECT_EQ(GameHost::VarText(DeleteButton(1), "str_message"), "¿Realmente desea eliminar el archivo guardado 1?");
    EXPECT_EQ(GameHost::VarText(DeleteButton(1), "str_yes"), "Sí");
    // The delete button's caption, then the box in the GUI with the question and both answers.
    host.ClearLogs();
    host.Step(1);
    std::string drawn;
    for (const auto& d : host.DrawLog())
        if (d.object == game_idx::obj_profile_delete && !d.text.empty()) drawn += d.text + "|";
    EXPECT_EQ(drawn, "Eliminar|¿Realmente desea eliminar el archivo guardado 1?|Sí|No|");
}

// Deleting: the box holds the slots; "no" keeps the file; "yes" removes it
// and three steps later the slot reads "create" and its delete button is gone.
TEST_F(SaveSlotButtonsTest, DeleteAskedThenDone) {
    WriteIni(2, "[tools]\r\ntotal=\"4\"\r\n");
    WriteIni(3, "[tools]\r\ntotal=\"5\"\r\n");
    EnterTitle();
    const double w = host.Global("width"), h = host.Global("height");
    ClickInside(DeleteButton(2));
    EXPECT_EQ(GameHost::Var(DeleteButton(2), "question"), 1);
    EXPECT_EQ(GameHost::VarText(DeleteButton(2), "str_message"), "Do you really want to delete save file 2?");
    for (CInstance* s : host.Instances(game_idx::obj_profile)) EXPECT_EQ(GameHost::Var(s, "enabled"), 0);
    // Another delete button takes the box over.
    ClickInside(DeleteButton(3));
    EXPECT_EQ(GameHost::Var(DeleteButton(2), "question"), 0);
    EXPECT_EQ(GameHost::Var(DeleteButton(3), "question"), 1);
    // A click between the two answers does nothing; "no" closes.
    Click(w / 2, h / 2 + 10);
    EXPECT_EQ(GameHost::Var(DeleteButton(3), "question"), 1);
    Click(w / 2 + 50, h / 2 + 10);
    EXPECT_EQ(GameHost::Var(DeleteButton(3), "question"), 0);
    EXPECT_TRUE(fs::exists(Slot(3)));
    for (CInstance* s : host.Instances(game_idx::obj_profile)) EXPECT_EQ(GameHost::Var(s, "enabled"), 1);

    // "Yes" by the confirm key with the pointer on it.
    ClickInside(DeleteButton(2));
    Point(w / 2 - 50, h / 2 + 10);
    host.PressKey(kEnter);
    host.Step(1);
    EXPECT_FALSE(fs::exists(Slot(2)));
    EXPECT_TRUE(fs::exists(Slot(3)));
    EXPECT_EQ(GameHost::Var(SlotButton(2), "alarm", 0), 3);
    host.Step(2);
    EXPECT_NE(DeleteButton(2), nullptr);
    host.Step(1);
    EXPECT_EQ(DeleteButton(2), nullptr);
    EXPECT_NE(DeleteButton(3), nullptr);
    EXPECT_EQ(Texts(2), "Create#New#Save File");
}

}  // namespace

}  // namespace save_slot_buttons_test
