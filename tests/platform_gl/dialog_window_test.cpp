// The engine's own dialogs in a real SDL window (offscreen on Mesa), asked
// from inside a game step as a game asks them, answered with injected SDL
// events while they wait: text entry (typed keys, including a second key-down
// before the first one's text, Enter and Escape), the login's masked
// password, the file chooser (folder listing, filter, keyboard and mouse)
// whose choice then reads through the file rules; and a window close while a
// message box waits, which ends the box, finishes the step, then shuts down.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "data/ds_map.h"
#include "data/file_builtins.h"
#include "data/event_maps.h"
#include "gamedata/general_info.h"
#include "platform/builtins_dialogs.h"
#include "platform/dialogs.h"
#include "platform/file_chooser.h"
#include "platform/http_requests.h"
#include "platform/input_state.h"
#include "platform/message_box.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/shell.h"
#include "platform/view_input.h"
#include "script/vm/builtin_functions.h"

namespace {

namespace fs = std::filesystem;

int64_t g_now = 0;
int g_shutdowns = 0;
int g_steps = 0;
bool g_stepFinished = false;
// What the step asks (run once, inside the step).
std::function<void()> g_ask;
// What the test does at each turn of a dialog's waiting loop (turn from 1).
std::function<void(int)> g_turn;
int g_turns = 0;
std::vector<std::string> g_drawnTexts;

bool Frame() {
    ++g_steps;
    if (g_ask) {
        auto ask = g_ask;
        g_ask = nullptr;
        ask();
        g_stepFinished = true;
    }
    return true;
}

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

Uint32 WindowId() { return SDL_GetWindowID(static_cast<SDL_Window*>(ShellSDL_Window())); }

void Key(SDL_Scancode sc) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = WindowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    Push(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    Push(e);
}

void KeyDown(SDL_Scancode sc) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = WindowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    Push(e);
}

void KeyUp(SDL_Scancode sc) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.state = SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    Push(e);
}

void Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = WindowId();
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    Push(e);
}

void Mouse(int x, int y, int down) {  // down: 1 press, 0 release, -1 move only
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
    if (down < 0) return;
    SDL_Event b{};
    b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    b.button.windowID = WindowId();
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    b.button.x = x;
    b.button.y = y;
    Push(b);
}

// The answer map of the oldest finished dialog record: "result" (or
// "username" and "password") and "status"; the records are taken off.
struct Answer {
    std::string result, user, password;
    double status = -1;
    bool found = false;
};
Answer TakeAnswer() {
    Answer a;
    while (HTTP_REQ_CONTEXT* r = g_pHttpRequestHead) {
        if (r->m_state != HTTP_REQ_COMPLETE) break;
        g_pHttpRequestHead = r->m_pNext;
        int32_t map = -1;
        r->m_pProcess(r, nullptr, &map);
        if (CDS_Map* m = DS_GetMap(map); m != nullptr && !a.found) {
            a.found = true;
            const auto get = [m](const char* name) -> const RValue* {
                RValue key = RValue_MakeUndefined();
                RValue_SetString(&key, name);
                CDS_MapEntry* e = m->Find(&key);
                RValue_Release(&key);
                return e != nullptr ? &e->m_value : nullptr;
            };
            if (const RValue* v = get("result")) a.result = RValue_GetString(const_cast<RValue*>(v));
            if (const RValue* v = get("username")) a.user = RValue_GetString(const_cast<RValue*>(v));
            if (const RValue* v = get("password")) a.password = RValue_GetString(const_cast<RValue*>(v));
            if (const RValue* v = get("status")) a.status = v->val;
        }
        DS_DestroyMapById(map);
        delete r;
    }
    return a;
}

// A built-in called by name with text and number arguments.
RValue Call(const char* name, const std::vector<std::string>& texts, const std::vector<double>& numbers = {}) {
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    BuiltinFunction* record = nullptr;
    TBuiltinFunction fn = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(id, &record, &fn, &argc, &flag);
    std::vector<RValue> args;
    for (const std::string& t : texts) {
        args.push_back(RValue_MakeUndefined());
        RValue_SetString(&args.back(), t.c_str());
    }
    for (double d : numbers) {
        args.push_back(RValue_MakeUndefined());
        RValue_SetReal(&args.back(), d);
    }
    RValue result = RValue_MakeUndefined();
    Function_CallRecord(record, &result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
    for (RValue& v : args) RValue_Release(&v);
    return result;
}

std::string TextOf(RValue v) {
    const char* s = RValue_GetString(&v);
    std::string text = s != nullptr ? s : "";
    RValue_Release(&v);
    return text;
}

// What file_text_open_read reads of a path: its first line, or "(closed)"
// when it cannot be opened.
std::string ReadFirstLine(const std::string& path) {
    RValue file = Call("file_text_open_read", {path});
    const double id = file.val;
    if (id < 0) return "(closed)";
    const std::string line = TextOf(Call("file_text_read_string", {}, {id}));
    Call("file_text_close", {}, {id});
    return line;
}

class DialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        g_now = 1000000;
        g_steps = 0;
        g_shutdowns = 0;
        g_turns = 0;
        g_stepFinished = false;
        g_drawnTexts.clear();
        g_Shell = ShellState{};
        g_Shell.clock = [] { return g_now; };
        // The waiting loop's sleep: the test's turn instead of the wait.
        g_Shell.sleep = [](int64_t) {
            ++g_turns;
            if (g_turn) g_turn(g_turns);
            // A dialog that is never answered must not hang the test.
            if (g_turns > 200) {
                Key(SDL_SCANCODE_ESCAPE);
                ADD_FAILURE() << "the dialog was not answered";
            }
        };
        g_GeneralInfo = GeneralInfo{};
        g_GeneralInfo.windowWidth = 640;
        g_GeneralInfo.windowHeight = 480;
        g_GeneralInfo.infoFlags = 0x20;
        IO_Init();
        View_ResetInput();
        ShellHooks& h = g_ShellHooks;
        h = ShellHooks{};
        h.runnerInit = [] { return true; };
        h.startupSequence = [] { return true; };
        h.runnerFrame = Frame;
        h.runnerShutdown = [] { ++g_shutdowns; };
        h.exitStatus = [](bool failed) { return failed ? 1 : 0; };
        m_hooks = g_MessageBoxDrawHooks;
        g_MessageBoxDrawHooks = MessageBoxDrawHooks{};
        g_MessageBoxDrawHooks.renderSize = [](int32_t* w, int32_t* h) { *w = 640, *h = 480; };
        g_MessageBoxDrawHooks.textWidth = [](const char* t, int32_t, int32_t) {
            return static_cast<int32_t>(std::strlen(t)) * 8;
        };
        g_MessageBoxDrawHooks.drawText = [](const char* t, int32_t, int32_t, float, float, uint32_t) {
            g_drawnTexts.emplace_back(t);
        };
        Dialog_SetAutoResponder(nullptr);
        ShellSDL_Install();
        ShellSDL_InstallDialogs();
        Shell_StartGame();
        for (int i = 0; i < 20 && g_Shell.engineState != kStateRun; ++i) {
            Shell_TimerTick();
            g_now += 1000000;
        }
        ASSERT_EQ(g_Shell.engineState, kStateRun);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The splash rests through the same sleep: count the test's turns only.
        g_turns = 0;
    }
    void TearDown() override {
        g_ask = nullptr;
        g_turn = nullptr;
        Dialog_FreeAll();
        HttpRequests_FreeAll();
        Dialog_ResetPresenter();
        g_MessageBoxDrawHooks = m_hooks;
        if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
        g_ShellView = ShellView{};
        g_ShellHooks = ShellHooks{};
        g_Shell = ShellState{};
        g_GeneralInfo = GeneralInfo{};
    }
    // One pass of the shell: the step asks, the dialog waits and is answered.
    void Step() { Shell_TimerTick(); }
    MessageBoxDrawHooks m_hooks;
};

TEST_F(DialogWindowTest, TypedKeysReachTheFieldAndEnterAnswersWithTheText) {
    g_ask = [] { Dialog_AskString("caption", "Your name?", ""); };
    g_turn = [](int turn) {
        if (turn == 1) {
            // Two presses before their texts, as an input method sends them.
            KeyDown(SDL_SCANCODE_H);
            KeyDown(SDL_SCANCODE_I);
            Text("h");
            Text("i");
            KeyUp(SDL_SCANCODE_H);
            KeyUp(SDL_SCANCODE_I);
        } else if (turn == 2) {
            Key(SDL_SCANCODE_X);
            Text("x");
        } else if (turn == 3) {
            Key(SDL_SCANCODE_BACKSPACE);
        } else if (turn == 4) {
            Key(SDL_SCANCODE_RETURN);
        }
    };
    Step();
    EXPECT_TRUE(g_stepFinished);
    EXPECT_EQ(g_turns, 4);
    // The field showed what was typed, with its caret.
    EXPECT_NE(std::find(g_drawnTexts.begin(), g_drawnTexts.end(), "hix|"), g_drawnTexts.end());
    const Answer a = TakeAnswer();
    ASSERT_TRUE(a.found);
    EXPECT_EQ(a.result, "hi");
    EXPECT_EQ(a.status, 1);
    // The keys typed into the box never reach the game.
    EXPECT_EQ(g_IOState.liveStringLength, 0);
}

TEST_F(DialogWindowTest, EscapeAnswersCancelled) {
    g_ask = [] { Dialog_AskString("caption", "Number?", "42"); };
    g_turn = [](int turn) {
        if (turn == 1) Key(SDL_SCANCODE_ESCAPE);
    };
    Step();
    const Answer a = TakeAnswer();
    ASSERT_TRUE(a.found);
    EXPECT_EQ(a.result, "");
    EXPECT_EQ(a.status, 0);
}

TEST_F(DialogWindowTest, LoginMasksThePasswordAndOkAnswersBothFields) {
    g_ask = [] { Dialog_AskLogin("ann", ""); };
    g_turn = [](int turn) {
        if (turn == 1) {
            Key(SDL_SCANCODE_TAB);
            Key(SDL_SCANCODE_P);
            Text("p");
            Key(SDL_SCANCODE_W);
            Text("w");
        } else if (turn == 3) {
            // OK is the first of two buttons: centred at a third of the box.
            const MessageBoxRect r = Message_ButtonRect(Message_GetWindowRect(), 0, 2);
            Mouse(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2), 1);
        } else if (turn == 4) {
            const MessageBoxRect r = Message_ButtonRect(Message_GetWindowRect(), 0, 2);
            Mouse(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2), 0);
        }
    };
    Step();
    for (const std::string& t : g_drawnTexts) EXPECT_EQ(t.find("pw"), std::string::npos) << t;
    EXPECT_NE(std::find(g_drawnTexts.begin(), g_drawnTexts.end(), "**|"), g_drawnTexts.end());
    const Answer a = TakeAnswer();
    ASSERT_TRUE(a.found);
    EXPECT_EQ(a.user, "ann");
    EXPECT_EQ(a.password, "pw");
    EXPECT_EQ(a.status, 1);
}

TEST_F(DialogWindowTest, FileChooserListsFiltersAndItsChoiceIsReadable) {
    const fs::path dir = fs::temp_directory_path() / ("zivuzo_chooser_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "b.png") << "png";
    std::ofstream(dir / "a.txt") << "chosen text";
    std::ofstream(dir / "sub" / "c.txt") << "c";
    static std::string chosen;
    static std::vector<std::string> listed;
    chosen.clear();
    listed.clear();
    static std::string folder;
    folder = dir.string();
    Function_Free();
    Function_Dialogs_Init();
    InitFileFunctions();
    // Outside the game and save folders the file is not readable.
    EXPECT_EQ(ReadFirstLine((dir / "a.txt").string()), "(closed)");
    g_ask = [] { chosen = TextOf(Call("get_open_filename_ext", {"Text files|*.txt|", "", folder, "Open"})); };
    g_turn = [](int turn) {
        if (turn == 1) {
            for (const FileChooserEntry& e : g_FileChooser.entries) listed.push_back(e.name);
            // Into "sub" with the mouse (select, then press again), and back
            // up with the keyboard.
            Mouse(320, 60 + 30 + 30 + 2 + 18 + 9 + 0, 1);  // row 1: "sub"
        } else if (turn == 2) {
            Mouse(320, 149, 0);
        } else if (turn == 3) {
            Mouse(320, 149, 1);
        } else if (turn == 4) {
            Mouse(320, 149, 0);
        } else if (turn == 5) {
            EXPECT_EQ(g_FileChooser.folder, folder + "/sub");
            Key(SDL_SCANCODE_RETURN);  // ".." is selected
        } else if (turn == 6) {
            EXPECT_EQ(g_FileChooser.folder, folder);
            Key(SDL_SCANCODE_DOWN);
            Key(SDL_SCANCODE_DOWN);
            Key(SDL_SCANCODE_RETURN);
        }
    };
    Step();
    EXPECT_EQ(listed, (std::vector<std::string>{"..", "sub", "a.txt"}));
    EXPECT_EQ(chosen, (dir / "a.txt").string());
    // The choice is readable now, and only it.
    EXPECT_EQ(ReadFirstLine(chosen), "chosen text");
    EXPECT_EQ(ReadFirstLine((dir / "sub" / "c.txt").string()), "(closed)");
    Function_Free();
    fs::remove_all(dir);
}

// With ZIVUZO_DIALOG_ANSWER set, each file chooser answers at once without
// waiting: a cancel chooses nothing, "ok" takes the given name, "text:" its
// words as the typed name; a name that chooses no file answers "".
TEST_F(DialogWindowTest, FileChoosersFollowTheDialogAutoResponder) {
    const fs::path dir = fs::temp_directory_path() / ("zivuzo_chooser_auto_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "a.txt") << "a";
    const std::string d = dir.string();
    Function_Free();
    Function_Dialogs_Init();
    const struct {
        const char* answer;
        const char* builtin;
        std::vector<std::string> args;
        std::string chosen;
    } cases[] = {
        {"ok", "get_open_filename_ext", {"Text|*.txt", "a.txt", d, "Open"}, d + "/a.txt"},
        {"ok", "get_open_filename", {"", d + "/a.txt"}, d + "/a.txt"},
        {"ok", "get_open_filename_ext", {"", "absent.txt", d, "Open"}, ""},
        {"ok", "get_open_filename_ext", {"", "sub", d, "Open"}, ""},
        {"ok", "get_open_filename_ext", {"", "", d, "Open"}, ""},
        {"cancel", "get_open_filename_ext", {"", "a.txt", d, "Open"}, ""},
        {"text:new.sav", "get_save_filename_ext", {"", "old.sav", d, "Save"}, d + "/new.sav"},
        {"ok", "get_save_filename_ext", {"", "old.sav", d, "Save"}, d + "/old.sav"},
        {"ok", "get_save_filename", {"", d + "/sub/s.sav"}, d + "/sub/s.sav"},
        {"cancel", "get_save_filename", {"", d + "/sub/s.sav"}, ""},
    };
    static std::string chosen;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + c.builtin + " " + c.args[1]);
        setenv("ZIVUZO_DIALOG_ANSWER", c.answer, 1);
        ASSERT_TRUE(Dialog_AutoResponderFromEnvironment());
        static const char* name;
        static const std::vector<std::string>* args;
        name = c.builtin;
        args = &c.args;
        chosen = "(not asked)";
        g_turns = 0;
        g_ask = [] { chosen = TextOf(Call(name, *args)); };
        Step();
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(g_turns, 0) << "the chooser waited";
    }
    unsetenv("ZIVUZO_DIALOG_ANSWER");
    Dialog_SetAutoResponder(nullptr);
    Function_Free();
    fs::remove_all(dir);
}

TEST(FileChooserFilter, FilterTextsGiveTheirExtensions) {
    const struct {
        const char* filter;
        std::vector<std::string> extensions;
    } cases[] = {
        {"Images|*.png;*.jpg|All|*.*", {"png", "jpg", "*"}},
        {"*.*", {}},
        {"Text|*.txt|Extra", {"txt"}},
        {"", {}},
        {"*.ini", {"ini"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Mac_ParseFileFilter(c.filter), c.extensions) << c.filter;
    EXPECT_TRUE(FileChooser_Admits({"png"}, "A.PNG"));
    EXPECT_FALSE(FileChooser_Admits({"png"}, "png"));
    EXPECT_TRUE(FileChooser_Admits({}, "anything"));
}

TEST(FileChooserSave, ATypedNameIsChosenInTheFolderShown) {
    const fs::path dir = fs::temp_directory_path() / ("zivuzo_chooser_save_" + std::to_string(::getpid()));
    fs::create_directories(dir / "inner");
    g_FileChooser = FileChooserState{};
    g_FileChooser.save = true;
    FileChooser_List(dir.string());
    // A typed folder name opens it; a new file name there is the choice.
    g_FileChooser.name = "inner";
    EXPECT_FALSE(FileChooser_Activate());
    EXPECT_EQ(g_FileChooser.folder, (dir / "inner").string());
    g_FileChooser.name = "new.sav";
    EXPECT_TRUE(FileChooser_Activate());
    EXPECT_EQ(g_FileChooser.chosen, (dir / "inner" / "new.sav").string());
    // Opening asks for a file that exists.
    g_FileChooser.save = false;
    g_FileChooser.chosen.clear();
    g_FileChooser.name = "absent.sav";
    EXPECT_FALSE(FileChooser_Activate());
    g_FileChooser = FileChooserState{};
    fs::remove_all(dir);
}

TEST_F(DialogWindowTest, AQuitWhileAMessageBoxWaitsEndsTheBoxFinishesTheStepThenShutsDown) {
    // The debugger link is served at every turn of the wait.
    static int served = 0;
    served = 0;
    g_ShellHooks.serviceWhileWaiting = [] { ++served; };
    g_ask = [] {
        Mac_ShowMessage("Waiting", "OK", "", "");
        // The step goes on after the box, on live state.
        EXPECT_EQ(g_shutdowns, 0);
    };
    g_turn = [](int turn) {
        if (turn == 2) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            Push(e);
        }
    };
    Step();
    EXPECT_TRUE(g_stepFinished);
    EXPECT_EQ(g_turns, 2);
    EXPECT_EQ(served, 1);   // the first turn; the second ended on the quit
    EXPECT_EQ(g_shutdowns, 1);
    EXPECT_EQ(g_Shell.engineState, kStateTerminate);
    EXPECT_FALSE(g_MessageBox.inMessageMode);
    EXPECT_EQ(g_ShellHooks.exitStatus(g_Shell.startFailed), 0);
}

}  // namespace
