// The log book on the real game: the English and Spanish text tables, and
// the book in the statistics room (view 1 hidden, 560 wide): the entries it
// composes, opening by click or key with the cursor on it, tabs through the
// latch, scrolling by wheel, keys and dragging within the tab's limits, and
// what the page drawing puts in the draw log for each tab.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "script/value/ref_array.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/variable_names.h"

RValue* lwl_Script_scr_log_book_strings_en(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_log_book_strings_es(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_remap_gamepads(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace log_book_test {

namespace {

using game_test::DrawCall;
using game_test::GameHost;

constexpr int kLeft = 1;
constexpr int kSpace = 32;
constexpr int kRightKey = 39;
constexpr int kLeftKey = 37;
constexpr int kDownKey = 40;
constexpr int kUpKey = 38;

struct Table {
    int slot;
    int length;
};
const Table kTables[] = {
    {game_idx::global_str_species_name, 38}, {game_idx::global_str_species_info, 38},
    {game_idx::global_str_tool_name, 20},    {game_idx::global_str_tool_info, 20},
    {game_idx::global_str_planet_info, 5},
};

std::string Text(int slot, int index = -1) {
    const lwl::Value v = game_script::Global(slot, index);
    return v.text() != nullptr ? v.text() : "<not a string>";
}
int Length(int slot) {
    const lwl::Value v = game_script::Global(slot);
    if (v.kind() != VALUE_ARRAY || v.raw().pRefArray->m_rowCount != 1) return -1;
    return v.raw().pRefArray->m_rows[0].m_length;
}
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class LogBookTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        ASSERT_TRUE(host.Start(o));
        host.Step(1);
    }
    void TearDown() override { host.Stop(); }
    GameHost host;
};

// English, then Spanish: every table keeps its length, every entry is
// Spanish (only the names both languages share stay the same), the pipes
// share one description, and the texts quoted elsewhere are exact.
TEST_F(LogBookTextsTest, SpanishReplacesEveryEnglishEntry) {
    EXPECT_EQ(game_script::Run(lwl_Script_scr_log_book_strings_en, {}).real(), 0);
    std::vector<std::vector<std::string>> english;
    for (const Table& t : kTables) {
        ASSERT_EQ(Length(t.slot), t.length) << t.slot;
        english.emplace_back();
        for (int i = 0; i < t.length; ++i) english.back().push_back(Text(t.slot, i));
    }
    EXPECT_EQ(Text(game_idx::global_str_species_name, 7), "Fat Lip (female)");
    EXPECT_EQ(Text(game_idx::global_str_species_info, 0),
              "It got its name, because it glows. Found in the deep under water caves of Samiar.");
    EXPECT_EQ(Text(game_idx::global_str_species_info, 37),
              "A little ball of slime that is found on Dihydrogen Monoxide Prime.");
    EXPECT_EQ(Text(game_idx::global_str_planet_info, 3),
              "(4/5) Dihydrogen Monoxide Prime: A nearly uninhabitable planet. Just a big ball of frozen H2O mostly! "
              "Only a few scientific research stations are here.");
    EXPECT_EQ(Text(game_idx::global_str_tool_info, 9),
              "Let's get ready to blow stuff up! It's powerful enough to destroy dirt chunks and cracked rocks.");
    EXPECT_EQ(Text(game_idx::global_str_same_as_species_8), "Same species as log No.8");
    EXPECT_EQ(Text(game_idx::global_str_same_as_species_18), "Same species as log No.18");

    EXPECT_EQ(game_script::Run(lwl_Script_scr_log_book_strings_es, {}).real(), 0);
    // Entries the same in both languages: (table, index).
    const std::set<std::pair<int, int>> shared = {{0, 6}, {0, 30}, {2, 9}};
    for (size_t t = 0; t < std::size(kTables); ++t) {
        ASSERT_EQ(Length(kTables[t].slot), kTables[t].length) << t;
        for (int i = 0; i < kTables[t].length; ++i) {
            const std::string es = Text(kTables[t].slot, i);
            EXPECT_NE(es, "<not a string>") << t << " " << i;
            if (shared.count({static_cast<int>(t), i}))
                EXPECT_EQ(es, english[t][i]) << t << " " << i;
            else
                EXPECT_NE(es, english[t][i]) << t << " " << i;
        }
    }
    EXPECT_EQ(Text(game_idx::global_str_species_name, 0), "Pez resplandeciente");
    EXPECT_EQ(Text(game_idx::global_str_species_name, 20), "Anguila electrica");
    EXPECT_EQ(Text(game_idx::global_str_tool_name, 2), "Mascara de oxigeno");
    EXPECT_EQ(Text(game_idx::global_str_species_info, 37),
              "Una bola pequeña de limo que se encuentra en Dihydrogen Monoxide Prime.");
    EXPECT_EQ(Text(game_idx::global_str_tool_info, 9),
              "I high powered explosive! It's powerful enough to destroy dirt chunks and cracked rocks.");
    EXPECT_EQ(Text(game_idx::global_str_tool_info, 19), "Puede que tenga que hacer un poco de plomería.");
    EXPECT_TRUE(StartsWith(Text(game_idx::global_str_planet_info, 0), "(1/5) Planeta1: "));
    EXPECT_TRUE(StartsWith(Text(game_idx::global_str_planet_info, 4), "(5/5) Rii-Gosa: "));
    EXPECT_EQ(Text(game_idx::global_str_same_as_species_8), "Misma especie que el registro 8");
    EXPECT_EQ(Text(game_idx::global_str_same_as_species_18), "Misma especie que el registro 18");
    // The two pipes share one string record.
    const lwl::Value pipe_h = game_script::Global(game_idx::global_str_tool_info, 18);
    const lwl::Value pipe_v = game_script::Global(game_idx::global_str_tool_info, 19);
    EXPECT_EQ(pipe_h.raw().pRefString, pipe_v.raw().pRefString);

    // And back: no Spanish entry survives.
    game_script::Run(lwl_Script_scr_log_book_strings_en, {});
    for (size_t t = 0; t < std::size(kTables); ++t)
        for (int i = 0; i < kTables[t].length; ++i) EXPECT_EQ(Text(kTables[t].slot, i), english[t][i]);
}

// ---- The book in the statistics room ----

// A window taller than the offscreen display, 1024 wide and g_winH high,
// as window_get_width / window_get_height answer while it lives.
double g_winH = 768;
void FakeWindowWidth(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(1024); }
void FakeWindowHeight(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winH); }
TBuiltinFunction Builtin(const char* name) {
    int32_t id = -1;
    BuiltinFunction* record = nullptr;
    TBuiltinFunction f = nullptr;
    if (!Function_Find(name, &id)) return nullptr;
    Function_GetInfo(id, &record, &f, nullptr, nullptr);
    return f;
}
class TallWindow {
public:
    TallWindow() : m_w(Builtin("window_get_width")), m_h(Builtin("window_get_height")) {
        Function_Replace("window_get_width", FakeWindowWidth);
        Function_Replace("window_get_height", FakeWindowHeight);
    }
    ~TallWindow() {
        Function_Replace("window_get_width", m_w);
        Function_Replace("window_get_height", m_h);
    }
    TallWindow(const TallWindow&) = delete;
    TallWindow& operator=(const TallWindow&) = delete;

private:
    TBuiltinFunction m_w, m_h;
};

class LogBookTest : public ::testing::Test {
protected:
    // The game at 1024 x 768 (the offscreen display's size, which the
    // title's full screen takes), in the statistics room; then, when asked,
    // a smaller window.
    void StartAt(int w = 1024, int h = 768) {
        GameHost::Options o;
        o.width = 1024;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        EnterStats();
        if (w != 1024 || h != 768) {
            host.Call("window_set_fullscreen", {0});
            host.Step(1);
            host.SetWindowSize(w, h);
            for (int k = 0; k < 10 && host.WindowWidth() != w; ++k) host.Step(1);
            ASSERT_EQ(host.WindowWidth(), w);
            host.Step(1);
        }
    }
    void SetUp() override { StartAt(); }
    void TearDown() override {
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }

    void EnterStats() {
        host.GotoRoom(game_idx::rm_statistics);
        host.Step(1);
        ASSERT_EQ(host.Room(), game_idx::rm_statistics);
        ASSERT_NE(Book(), nullptr);
    }
    static void SetGlobalAt(const char* name, int index, double value) {
        RValue v = RValue_MakeReal(value);
        Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
    }
    static void Found(std::initializer_list<int> species) {
        for (int s = 0; s < 38; ++s) SetGlobalAt("species_got", s + 1, 0);
        for (int s : species) SetGlobalAt("species_got", s + 1, 1);
    }
    static void Gear(std::initializer_list<std::pair<int, double>> tools) {
        for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, 0);
        for (auto [t, v] : tools) SetGlobalAt("gear", t, v);
    }
    CInstance* Book() const {
        auto v = host.Instances(game_idx::obj_log_book);
        return v.empty() ? nullptr : v.front();
    }
    CInstance* Cursor() const { return host.Instances(game_idx::obj_mouse).front(); }
    void PlaceCursor(double x, double y) {
        GameHost::SetVar(Cursor(), "x", x);
        GameHost::SetVar(Cursor(), "y", y);
    }
    void CursorOnBook() { PlaceCursor(GameHost::Var(Book(), "x") + 10, GameHost::Var(Book(), "y") + 10); }
    void Click() {
        host.MouseButton(0, kLeft, true);
        host.Step(1);
        host.MouseButton(0, kLeft, false);
        host.Step(1);
    }
    void Press(int key) {
        host.KeyDown(key);
        host.Step(1);
        host.KeyUp(key);
        host.Step(1);
    }
    void Open() {
        CursorOnBook();
        Click();
        ASSERT_EQ(BookVar("logb"), 1);
        PlaceCursor(200, 300);
    }
    double BookVar(const char* name, int index = -1) const { return GameHost::Var(Book(), name, index); }
    double YView() const { return host.Global("view_yview", 1); }
    // One frame's calls of a built-in drawn by the book in view `view`.
    std::vector<DrawCall> Frame(const std::string& function, int view) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : host.Draws(function))
            if (c.view == view && c.object == game_idx::obj_log_book) out.push_back(c);
        return out;
    }
    // The page's entry boxes (outlines) and the page drawn in view 1 by one step.
    std::vector<DrawCall> DrawPage() {
        host.ClearLogs();
        host.Step(1);
        return Frame("draw_rectangle_color", 1);
    }

    GameHost host;
};

TEST_F(LogBookTest, CreateComposesTheEntriesClosed) {
    CInstance* b = Book();
    EXPECT_EQ(BookVar("logb"), 0);
    EXPECT_EQ(BookVar("tab"), 0);
    EXPECT_EQ(BookVar("pressed"), 0);
    EXPECT_EQ(BookVar("gamepad_joysticks_reset"), 1);
    EXPECT_EQ(BookVar("i"), -1);
    EXPECT_EQ(host.Global("view_xview", 1), -990);
    EXPECT_EQ(host.Global("view_visible", 1), 0);
    EXPECT_EQ(host.Global("view_wview", 1), 560);
    EXPECT_EQ(GameHost::VarText(b, "str_log_book"), "Logbook");
    EXPECT_EQ(GameHost::VarText(b, "str_tools"), "Tools");
    lwl::Value e0, t19;
    Variable_GetValue(b, Variable_FindUser("str_spacies_entry"), 0, e0.ptr());
    Variable_GetValue(b, Variable_FindUser("str_tool_entry"), 19, t19.ptr());
    EXPECT_EQ(std::string(e0.text()),
              "(1/38) Glow Fish: It got its name, because it glows. Found in the deep under water caves of Samiar.");
    EXPECT_EQ(std::string(t19.text()), "(20/20) Vertical Pipe: I may need to do some plumbing.");

    // In Spanish, from the tables in use when the book is made.
    host.SetGlobal("is_spanish", 1);
    game_script::Run(lwl_Script_scr_log_book_strings_es, {});
    EnterStats();
    b = Book();
    EXPECT_EQ(GameHost::VarText(b, "str_log_book"), "Diario");
    EXPECT_EQ(GameHost::VarText(b, "str_species"), "Especies");
    EXPECT_EQ(GameHost::VarText(b, "str_tools"), "Equipo");
    EXPECT_EQ(GameHost::VarText(b, "str_planets"), "Planetas");
    Variable_GetValue(b, Variable_FindUser("str_spacies_entry"), 37, e0.ptr());
    EXPECT_EQ(std::string(e0.text()),
              "(38/38) Bola de limo: Una bola pequeña de limo que se encuentra en Dihydrogen Monoxide Prime.");

    // A table element that is not a string adds nothing.
    SetGlobalAt("str_species_name", 3, 5);
    EnterStats();
    Variable_GetValue(Book(), Variable_FindUser("str_spacies_entry"), 3, e0.ptr());
    EXPECT_EQ(std::string(e0.text()),
              "(4/38) : Un árbol de hoja perenne que sobrevive al frío eterno. Se encuentra en las colinas nevadas "
              "de Dihydrogen Monoxide Prime.");
}

// A click on the book opens it; Space opens it only when the cursor lay on
// the book in the previous step; elsewhere neither does anything.
TEST_F(LogBookTest, OpensByClickOrKeyOnlyOverTheBook) {
    PlaceCursor(200, 300);
    Click();
    EXPECT_EQ(BookVar("logb"), 0);
    Press(kSpace);
    EXPECT_EQ(BookVar("logb"), 0);
    EXPECT_EQ(host.Global("view_visible", 1), 0);
    // Onto the book and Space in the same step: the step before saw no cursor.
    CursorOnBook();
    host.KeyDown(kSpace);
    host.Step(1);
    EXPECT_EQ(BookVar("logb"), 0);
    EXPECT_EQ(BookVar("mouse_on"), 1);
    host.KeyUp(kSpace);
    host.Step(1);
    Press(kSpace);
    EXPECT_EQ(BookVar("logb"), 1);
    EXPECT_EQ(host.Global("view_visible", 1), 1);
    EXPECT_EQ(YView(), 90);
    EXPECT_EQ(BookVar("mouse_on"), 0);  // an open book does not arm the keys

    EnterStats();
    CursorOnBook();
    host.Step(1);
    Click();
    EXPECT_EQ(BookVar("logb"), 1);
    EXPECT_EQ(host.Global("view_visible", 1), 1);
    EXPECT_EQ(YView(), 90);
}

// Left and right wrap through the three tabs, each change back to the top;
// a switch needs a step with neither between; left wins over right.
TEST_F(LogBookTest, TabsCycleThroughTheLatch) {
    Open();
    host.KeyDown(kDownKey);
    host.Step(5);
    host.KeyUp(kDownKey);
    EXPECT_EQ(YView(), 140);
    Press(kLeftKey);
    EXPECT_EQ(BookVar("tab"), 2);
    EXPECT_EQ(YView(), 90);
    Press(kRightKey);
    EXPECT_EQ(BookVar("tab"), 0);
    Press(kRightKey);
    EXPECT_EQ(BookVar("tab"), 1);
    // Right, then at once left (no idle step): the second switches nothing.
    host.KeyDown(kRightKey);
    host.Step(1);
    EXPECT_EQ(BookVar("tab"), 2);
    host.KeyUp(kRightKey);
    host.KeyDown(kLeftKey);
    host.Step(1);
    EXPECT_EQ(BookVar("tab"), 2);
    EXPECT_EQ(BookVar("gamepad_joysticks_reset"), 0);
    host.KeyUp(kLeftKey);
    host.Step(1);
    EXPECT_EQ(BookVar("gamepad_joysticks_reset"), 1);
    // Both in one step: left only.
    host.KeyDown(kLeftKey);
    host.KeyDown(kRightKey);
    host.Step(1);
    EXPECT_EQ(BookVar("tab"), 1);
    host.KeyUp(kLeftKey);
    host.KeyUp(kRightKey);
    host.Step(1);
    // A closed book ignores the keys.
    GameHost::SetVar(Book(), "logb", 0);
    Press(kRightKey);
    EXPECT_EQ(BookVar("tab"), 1);
}

// Keys scroll 10 a step (up wins), the wheel 50 a notch, and the pre-draw
// clamp keeps the page between 90 and 180 N + 110 - hview for its tab.
TEST_F(LogBookTest, ScrollingIsClampedPerTab) {
    Open();
    const double hview = host.Global("height") - 180;
    EXPECT_EQ(host.Global("view_hview", 1), hview);
    host.MouseWheel(0, -1);
    host.Step(1);
    EXPECT_EQ(YView(), 140);
    host.MouseWheel(0, 1);
    host.Step(1);
    EXPECT_EQ(YView(), 90);
    host.MouseWheel(0, 1);
    host.Step(1);
    EXPECT_EQ(YView(), 90);
    host.KeyDown(kUpKey);
    host.KeyDown(kDownKey);
    host.MouseWheel(0, -1);
    host.Step(1);
    EXPECT_EQ(YView(), 130);  // +50 by the wheel, -10 by the keys
    host.KeyUp(kUpKey);
    host.KeyUp(kDownKey);
    const struct {
        int tab;
        double limit;
    } cases[] = {{0, 6840 + 110 - hview}, {1, 3600 + 110 - hview}, {2, 900 + 110 - hview}};
    for (const auto& c : cases) {
        GameHost::SetVar(Book(), "tab", c.tab);
        for (int k = 0; k < 200; ++k) host.MouseWheel(0, -1), host.Step(1);
        EXPECT_EQ(YView(), c.limit) << c.tab;
    }
    // A closed book still takes the wheel, and the clamp still holds.
    GameHost::SetVar(Book(), "logb", 0);
    host.MouseWheel(0, -1);
    host.Step(1);
    EXPECT_EQ(YView(), cases[2].limit);
}

TEST_F(LogBookTest, TallPageViewCannotScrollThePlanets) {
    // The step sizes the page view from `height` before the pre-draw clamp;
    // a height of 1100 (more than the offscreen display has) gives 920. The
    // statistics room measures the window every step, so the window is
    // 1024 x 1100 (then 1099) as the display scripts read it.
    Open();
    const TallWindow tall;
    GameHost::SetVar(Book(), "tab", 2);
    g_winH = 1100;
    host.MouseWheel(0, -1);
    host.Step(1);
    ASSERT_EQ(host.Global("height"), 1100);
    EXPECT_EQ(YView(), 90);
    g_winH = 1099;
    host.MouseWheel(0, -1);
    host.Step(1);
    EXPECT_EQ(YView(), 91);  // 1010 - 919
    GameHost::SetVar(Book(), "tab", 0);
    g_winH = 1100;
    host.MouseWheel(0, -1);
    host.Step(1);
    EXPECT_EQ(YView(), 141);
}

// Holding the left button, the page follows the cursor on every third frame
// by three times the last frame's movement; release starts over.
TEST_F(LogBookTest, DragMovesEveryThirdFrame) {
    Open();
    GameHost::SetVar(Book(), "tab", 0);
    host.MouseWheel(0, -1);
    for (int k = 0; k < 4; ++k) host.MouseWheel(0, -1), host.Step(1);
    const double start = YView();
    ASSERT_EQ(start, 290);
    host.MouseButton(0, kLeft, true);
    const double ys[] = {400, 390, 370, 360, 350, 345};
    const double expect[] = {290, 290, 350, 350, 350, 365};
    for (size_t k = 0; k < std::size(ys); ++k) {
        PlaceCursor(200, ys[k]);
        host.Step(1);
        EXPECT_EQ(YView(), expect[k]) << k;
        EXPECT_EQ(BookVar("pressed"), static_cast<double>((k + 1) % 3)) << k;
    }
    host.MouseButton(0, kLeft, false);
    host.Step(1);
    EXPECT_EQ(BookVar("pressed"), 0);
    EXPECT_EQ(BookVar("view_y"), 345);
}

// The tab faces act while the button is held, open or closed, and only for a
// tab not already shown.
TEST_F(LogBookTest, TabFacesChooseTheTab) {
    const double cx = host.Global("width") / 2;
    PlaceCursor(cx + 160 + 30, 65);
    Click();
    EXPECT_EQ(BookVar("tab"), 1);  // closed: chosen for the next opening
    Open();
    EXPECT_EQ(BookVar("tab"), 1);
    host.MouseWheel(0, -1);
    host.Step(1);
    PlaceCursor(cx + 160 + 30, 65);
    Click();
    EXPECT_EQ(YView(), 140);  // the tab shown: the page stays
    PlaceCursor(cx + 220, 65);  // on the face's edge: strict bounds
    Click();
    EXPECT_EQ(BookVar("tab"), 1);
    PlaceCursor(cx + 221, 79);
    Click();
    EXPECT_EQ(BookVar("tab"), 2);
    EXPECT_EQ(YView(), 90);
}

// ---- The page drawing ----

struct Box {
    double x1, y1, x2, y2;
};
std::vector<Box> Outlines(const std::vector<DrawCall>& rects) {
    std::vector<Box> out;
    for (const DrawCall& c : rects)
        if (c.args.size() == 9 && c.args[8] == 1) out.push_back({c.args[0], c.args[1], c.args[2], c.args[3]});
    return out;
}
void ExpectEntryBoxes(const std::vector<DrawCall>& rects, int n) {
    const std::vector<Box> boxes = Outlines(rects);
    ASSERT_EQ(boxes.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(boxes[i].x1, -980);
        EXPECT_EQ(boxes[i].x2, -440);
        EXPECT_EQ(boxes[i].y1, i * 180 + 100);
        EXPECT_EQ(boxes[i].y2, i * 180 + 270);
    }
}

TEST_F(LogBookTest, SpeciesTabDrawsFoundEntries) {
    Open();
    Found({});
    const auto none = DrawPage();
    ExpectEntryBoxes(none, 38);
    EXPECT_TRUE(Frame("draw_sprite_ext", 1).empty());
    EXPECT_TRUE(Frame("draw_text_ext", 1).empty());

    Found({0, 7, 25, 31, 9});
    DrawPage();
    const auto sprites = Frame("draw_sprite_ext", 1);
    // sprite, frame, x, y, scale
    const double want[][5] = {{48, -1, -969, 105, 2},          {50, -1, -925, 7 * 180 + 133, 1},
                              {43, -1, -975, 25 * 180 + 105, 1}, {42, -1, -927, 25 * 180 + 153, 1},
                              {36, 0, -920, 31 * 180 + 235, 0.25}, {36, 1, -920, 31 * 180 + 235, 0.25}};
    ASSERT_EQ(sprites.size(), std::size(want));
    for (size_t k = 0; k < sprites.size(); ++k) {
        const auto& a = sprites[k].args;
        ASSERT_EQ(a.size(), 9u);
        for (int j = 0; j < 5; ++j) EXPECT_EQ(a[j], want[k][j]) << k << " " << j;
        EXPECT_EQ(a[5], want[k][4]);
        EXPECT_EQ(a[6], 0);
        EXPECT_EQ(a[7], 16777215);
        EXPECT_EQ(a[8], 1);
    }
    const auto texts = Frame("draw_text_ext", 1);
    // entry, x, wrap width
    const double text_want[][3] = {{0, -900, 450}, {7, -860, 410}, {9, -900, 450}, {25, -900, 450}, {31, -860, 420}};
    ASSERT_EQ(texts.size(), std::size(text_want));
    for (size_t k = 0; k < texts.size(); ++k) {
        const int i = static_cast<int>(text_want[k][0]);
        EXPECT_EQ(texts[k].args[0], text_want[k][1]);
        EXPECT_EQ(texts[k].args[1], i * 180 + 105);
        EXPECT_EQ(texts[k].args[3], 20);
        EXPECT_EQ(texts[k].args[4], text_want[k][2]);
        EXPECT_TRUE(StartsWith(texts[k].text, "(" + std::to_string(i + 1) + "/38) ")) << texts[k].text;
    }
    EXPECT_EQ(Frame("draw_text", 1).size(), 2u);  // the book's label and the title: no Fat Lip note
}

// A book made with the Spanish tables: its entries and the Fat Lip notes.
TEST_F(LogBookTest, FatLipNotesInSpanish) {
    host.SetGlobal("is_spanish", 1);
    game_script::Run(lwl_Script_scr_log_book_strings_es, {});
    EnterStats();
    Open();
    Found({7, 17});
    DrawPage();
    std::vector<std::string> spanish;
    for (const DrawCall& d : Frame("draw_text", 1))
        if (d.x == -900) spanish.push_back(d.text);
    EXPECT_EQ(spanish,
              (std::vector<std::string>{"Misma especie que el registro 18", "Misma especie que el registro 8"}));
    const auto texts = Frame("draw_text_ext", 1);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(StartsWith(texts[0].text, "(8/38) Labio gordo (hembra): ")) << texts[0].text;
}

// The Fat Lip notes: only with both found, 105 pixels below the box top.
TEST_F(LogBookTest, FatLipNotesInEnglish) {
    Open();
    const struct {
        std::initializer_list<int> found;
        std::vector<std::pair<int, std::string>> notes;  // entry, text
    } cases[] = {
        {{7}, {}},
        {{17}, {}},
        {{7, 17}, {{7, "Same species as log No.18"}, {17, "Same species as log No.8"}}},
    };
    for (const auto& c : cases) {
        Found(c.found);
        DrawPage();
        std::vector<std::pair<int, std::string>> got;
        for (const DrawCall& d : Frame("draw_text", 1))
            if (d.x == -900) got.push_back({static_cast<int>((d.y - 205) / 180), d.text});
        EXPECT_EQ(got, c.notes);
        for (const DrawCall& d : Frame("draw_text", 1)) {
            if (d.x == -900) {
                EXPECT_EQ(static_cast<int>(d.y) % 180, 205 % 180);
            }
        }
    }
}

TEST_F(LogBookTest, ToolsTabShowsOnlyToolsInHand) {
    Open();
    GameHost::SetVar(Book(), "tab", 1);
    Gear({});
    ExpectEntryBoxes(DrawPage(), 20);
    EXPECT_TRUE(Frame("draw_sprite_ext", 1).empty());
    EXPECT_TRUE(Frame("draw_text_ext", 1).empty());

    Gear({{6, 1}, {18, 1}, {19, 1}, {3, -1}, {4, 2}, {5, 0.5}, {0, 1}});
    DrawPage();
    const auto sprites = Frame("draw_sprite_ext", 1);
    const double want[][5] = {{80, -1, -972, 115, 2},
                              {88, 1, -961, 6 * 180 + 115, 4},
                              {101, 1, -959, 18 * 180 + 115, 2},
                              {101, 0, -957, 19 * 180 + 115, 2}};
    ASSERT_EQ(sprites.size(), std::size(want));
    for (size_t k = 0; k < sprites.size(); ++k)
        for (int j = 0; j < 5; ++j) EXPECT_EQ(sprites[k].args[j], want[k][j]) << k << " " << j;
    const auto texts = Frame("draw_text_ext", 1);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].text, "(7/20) Jetpack: I can fly! I should keep an eye on the fuel.");
    EXPECT_EQ(texts[1].args[0], -900);
    EXPECT_EQ(texts[1].args[1], 6 * 180 + 105);
    EXPECT_EQ(texts[2].text, "(19/20) Horizontal Pipe: I may need to do some plumbing.");
}

TEST_F(LogBookTest, PlanetsTabFollowsTheTravelTools) {
    Open();
    GameHost::SetVar(Book(), "tab", 2);
    const struct {
        std::initializer_list<std::pair<int, double>> gear;
        std::vector<int> shown;
    } cases[] = {
        {{}, {0}},
        {{{4, 1}}, {0, 4}},
        {{{5, 1}}, {0}},
        {{{2, 1}, {4, 1}, {5, 1}}, {0, 1, 2, 3, 4}},
        {{{2, -1}, {4, 1}, {5, 1}}, {0, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        Gear(c.gear);
        ExpectEntryBoxes(DrawPage(), 5);
        std::vector<int> shown;
        for (const DrawCall& s : Frame("draw_sprite_ext", 1)) {
            const int i = static_cast<int>(s.args[1]);
            shown.push_back(i);
            EXPECT_EQ(s.args[0], 7);
            EXPECT_EQ(s.args[2], -940);
            // The picture (the sprite's top 64 rows) 13 px down its entry.
            EXPECT_EQ(s.args[3] - host.Call("sprite_get_yoffset", {7}), i * 180 + 113);
            EXPECT_EQ(s.args[4], 1);
        }
        EXPECT_EQ(shown, c.shown);
        const auto texts = Frame("draw_text_ext", 1);
        ASSERT_EQ(texts.size(), c.shown.size());
        for (size_t k = 0; k < texts.size(); ++k)
            EXPECT_TRUE(StartsWith(texts[k].text, "(" + std::to_string(c.shown[k] + 1) + "/5) ")) << texts[k].text;
    }
}

// The frame in view 0: dimming, border, panel, title, tab faces (the chosen
// one bright), labels centred in their tabs, the page view set inside the
// panel with its background over exactly the region it shows.
TEST_F(LogBookTest, FrameAndTabStrip) {
    Open();
    GameHost::SetVar(Book(), "tab", 1);
    const double w = host.Global("width"), h = host.Global("height"), cx = w / 2;
    // Each caption centred in its tab in every language, at most 0.9 of its size.
    for (double spanish : {0.0, 1.0, -1.0}) {
        host.SetGlobal("is_spanish", spanish);
        host.ClearLogs();
        host.Step(1);
        const auto labels = Frame("draw_text_transformed", 0);
        ASSERT_EQ(labels.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(labels[k].x, cx + 127.5 + 60 * k) << spanish << " " << k;
            EXPECT_EQ(labels[k].y, 65);
            EXPECT_EQ(labels[k].halign, 1);
            EXPECT_EQ(labels[k].valign, 1);
            EXPECT_LE(labels[k].xscale, 0.9);
            EXPECT_GT(labels[k].xscale, 0.5);
        }
    }
    const auto rects = Frame("draw_rectangle_color", 0);
    ASSERT_GE(rects.size(), 10u);
    auto args = [&](int k) { return std::vector<double>(rects[k].args.begin(), rects[k].args.end()); };
    const double rw = host.Global("room_width"), rh = host.Global("room_height");
    EXPECT_EQ(args(0), (std::vector<double>{-2, -2, rw + 2, rh + 2, 0, 0, 0, 0, 0}));
    EXPECT_NEAR(rects[0].alpha, 0.5, 1.0 / 255);
    EXPECT_EQ(args(1), (std::vector<double>{cx - 293, 37, cx + 293, h - 47, 0, 0, 0, 0, 0}));
    EXPECT_EQ(args(2),
              (std::vector<double>{cx - 290, 40, cx + 290, h - 50, 8388736, 8388736, 4784201, 4784201, 0}));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(args(3 + k), (std::vector<double>{cx + 99 + 60 * k, 49, cx + 156 + 60 * k, 81, 0, 0, 0, 0, 0}));
        const double top = k == 1 ? 16756736 : 16711680, bottom = k == 1 ? 16711680 : 11468800;
        EXPECT_EQ(args(6 + k),
                  (std::vector<double>{cx + 100 + 60 * k, 50, cx + 155 + 60 * k, 80, top, top, bottom, bottom, 0}));
    }
    const double vy = YView();
    EXPECT_EQ(args(9), (std::vector<double>{-990, vy, -990 + 560, vy + h - 180, 8388608, 8388608, 4784128,
                                            4784128, 0}));
    EXPECT_EQ(host.Global("view_hport", 1), h - 180);
    EXPECT_EQ(host.Global("view_xport", 1), cx - 280);
    EXPECT_EQ(host.Global("view_yport", 1), 90);
    EXPECT_NEAR(host.Call("draw_get_alpha"), 1, 1e-6);
    const auto title = Frame("draw_text", 0);
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(title.back().x, cx - 280);
    EXPECT_EQ(title.back().y, 50);
    EXPECT_EQ(title.back().text, "Logbook");
    // Tools body drawn (20 boxes); a tab out of range draws all faces dark and
    // no body.
    EXPECT_EQ(Outlines(Frame("draw_rectangle_color", 1)).size(), 20u);
    GameHost::SetVar(Book(), "tab", 3);
    host.ClearLogs();
    host.Step(1);
    const auto dark = Frame("draw_rectangle_color", 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(dark[6 + k].args[4], 16711680);
    EXPECT_TRUE(Outlines(Frame("draw_rectangle_color", 1)).empty());
}

// A portrait window of 601 x 700 gives a logical width of 601 / 700 x 1024:
// the centre and every coordinate from it keep their fraction.
TEST_F(LogBookTest, FractionalWidthKeepsItsFraction) {
    host.Stop();
    StartAt(601, 700);
    Open();
    host.SetGlobal("is_spanish", 0);
    host.ClearLogs();
    host.Step(1);
    const double cx = 601.0 / 700 * 1024 / 2;
    EXPECT_DOUBLE_EQ(host.Global("width") / 2, cx);
    const auto rects = Frame("draw_rectangle_color", 0);
    ASSERT_GE(rects.size(), 2u);
    EXPECT_DOUBLE_EQ(rects[1].args[0], cx - 293);
    EXPECT_DOUBLE_EQ(rects[1].args[2], cx + 293);
    const auto labels = Frame("draw_text_transformed", 0);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_DOUBLE_EQ(labels[0].x, cx + 127.5);
}

}  // namespace

namespace {

// A pad in use: the face button opens, the sticks and shoulders switch tabs
// through the latch, the sticks and d-pad scroll.
TEST_F(LogBookTest, PadOpensSwitchesAndScrolls) {
    const int pad = host.AttachPad();
    host.SetGlobal("gamepad_devices", 1);
    host.Step(1);
    game_script::Run(lwl_Script_scr_remap_gamepads, {}, Book());
    host.SetGlobal("gp", 0);
    CursorOnBook();
    host.Step(1);
    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step(1);
    host.SetPadButton(pad, game_test::kPadA, false);
    EXPECT_EQ(BookVar("logb"), 1);
    EXPECT_EQ(YView(), 90);
    PlaceCursor(200, 300);
    host.Step(1);

    // A stick held right switches once, until a step with no left or right.
    host.SetPadAxis(pad, game_test::kPadLeftX, 1);
    host.Step(3);
    EXPECT_EQ(BookVar("tab"), 1);
    host.SetPadAxis(pad, game_test::kPadLeftX, 0.3);  // below the threshold
    host.Step(1);
    host.SetPadAxis(pad, game_test::kPadLeftX, -1);
    host.Step(2);
    EXPECT_EQ(BookVar("tab"), 0);
    host.SetPadAxis(pad, game_test::kPadLeftX, 0);
    host.Step(1);
    // The right stick counts on this system; so does a shoulder.
    host.SetPadAxis(pad, game_test::kPadRightX, -1);
    host.Step(1);
    EXPECT_EQ(BookVar("tab"), 2);
    host.SetPadAxis(pad, game_test::kPadRightX, 0);
    host.Step(1);
    host.SetPadButton(pad, game_test::kPadRightShoulder, true);
    host.Step(1);
    host.SetPadButton(pad, game_test::kPadRightShoulder, false);
    EXPECT_EQ(BookVar("tab"), 0);
    host.Step(1);

    // Scrolling: the stick's own deflection past 0.35, the d-pad summed with
    // a small stick value, the d-pad against an up key.
    host.SetPadAxis(pad, game_test::kPadLeftY, 0.5);
    host.Step(2);
    EXPECT_NEAR(YView(), 100, 0.01);
    host.SetPadAxis(pad, game_test::kPadLeftY, 0.3);
    host.Step(1);
    EXPECT_NEAR(YView(), 100, 0.01);
    host.SetPadAxis(pad, game_test::kPadLeftY, -0.2);
    host.SetPadButton(pad, game_test::kPadDown, true);
    host.Step(1);
    EXPECT_NEAR(YView(), 108, 0.01);
    host.SetPadAxis(pad, game_test::kPadLeftY, 0);
    host.KeyDown(kUpKey);
    host.Step(1);
    EXPECT_NEAR(YView(), 108, 0.01);
    EXPECT_EQ(BookVar("the_gp"), 0);
}

}  // namespace

}  // namespace log_book_test
