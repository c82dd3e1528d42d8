// URLs, the pause event, system answers and the host queries behind them.
#include <string>
#include <vector>

#include "data/ds_map.h"
#include "data/event_maps.h"
#include "platform/shell.h"
#include "platform/system_info.h"
#include "platform/url_open.h"
#include "platform/window_options.h"
#include "services/pause_event.h"
#include "services/player_launch.h"
#include "services/services_hooks.h"
#include "services/zoko_library.h"
#include "services_test_support.h"

namespace {

// Filled by RecordOpen in the order of the calls. It outlives a single test, so SetUp empties it.
std::vector<std::string> g_opened;
// Takes the place of the real launcher, so that no test starts a browser or mail program. It
// reports success for every URL it is given.
bool RecordOpen(const char* url) {
    g_opened.push_back(url);
    return true;
}

// Two pieces of global state are guarded here: the launcher pointer, which is saved and put back,
// and the pause event, which is reset on both sides so that a pause from one test can't reach the
// next.
class SystemTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        m_savedLauncher = g_UrlLauncher;
        g_UrlLauncher = RecordOpen;
        g_opened.clear();
        Zoko_ResetPauseEvent();
    }
    void TearDown() override {
        g_UrlLauncher = m_savedLauncher;
        Zoko_ResetPauseEvent();
        ServicesTest::TearDown();
    }
    TUrlLauncher m_savedLauncher = nullptr;
};

// Compared as a part of the runtime error, so text around it doesn't matter.
constexpr const char* kNoProtocol =
    "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file.";

TEST_F(SystemTest, UrlOpenOpensOnlyWebAndMailAddresses) {
    WriteFile(m_root / "game" / "manual.html", "<p>");
    struct Row {
        const char* url;
        bool opened;
        const char* error;  // part of the runtime error, "" for none
    };
    // The scheme is matched without regard to case and must stand at the very start, so "-http:"
    // fails. A known scheme alone is not enough: a line break later in the text or nothing after
    // "mailto:" is refused as well. Addresses with the file scheme get a message of their own,
    // even with a single slash.
    const Row rows[] = {
        {"http://example.org/", true, ""},
        {"HTTPS://example.org/a?b=c", true, ""},
        {"mailto:someone@example.org", true, ""},
        {"FILE:///etc/passwd", false, "file URI protocol not support."},
        {"file:/tmp/x", false, "file URI protocol not support."},
        {"javascript:alert(1)", false, kNoProtocol},
        {"ftp://example.org", false, kNoProtocol},
        {"-http://x", false, kNoProtocol},
        // A file of the game or the save area is not handed to the desktop.
        {"manual.html", false, kNoProtocol},
        {"nowhere.txt", false, kNoProtocol},
        {"https://x\n; rm -rf /", false, kNoProtocol},
        {"mailto:", false, kNoProtocol},
    };
    for (const Row& row : rows) {
        g_opened.clear();
        const Val result = CallBuiltin("url_open", {Val(row.url)});
        // The built-in answers 0 whether it opened the URL or not, so only the recorded call and
        // the runtime error tell the cases apart.
        EXPECT_EQ(result.raw().val, 0.0) << row.url;
        // The test stops on a wrong count because the first entry is read next.
        ASSERT_EQ(g_opened.size(), row.opened ? 1u : 0u) << row.url;
        if (row.opened) {
            // The URL must arrive unchanged: the row with "HTTPS" in capitals is opened in
            // capitals.
            EXPECT_EQ(g_opened[0], row.url);
        }
        const std::string error = TakeError();
        if (*row.error == '\0') {
            EXPECT_EQ(error, "") << row.url;
        } else {
            EXPECT_NE(error.find(row.error), std::string::npos) << row.url << ": " << error;
        }
    }
}

TEST_F(SystemTest, LongerUrlFormsOpenTheirFirstArgument) {
    CallBuiltin("url_open_ext", {Val("https://a.example/"), Val("_blank")});
    CallBuiltin("url_open_full", {Val("https://b.example/"), Val("_blank"), Val("opts")});
    CallBuiltin("Zoko_OpenURL", {Val("https://c.example/")});
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://a.example/", "https://b.example/", "https://c.example/"}));
    EXPECT_EQ(TakeError(), "");
    // Too few arguments and an argument of the wrong type are two different errors. Neither call
    // may reach the launcher, so the count stays at three.
    CallBuiltin("url_open_ext", {});
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
    CallBuiltin("url_open", {Val(3.0)});
    EXPECT_NE(TakeError().find("Illegal argument type"), std::string::npos);
    EXPECT_EQ(g_opened.size(), 3u);
}

// The focus change only leaves a note; the next Zoko_Step turns it into the pause that scripts
// see, and the step after that ends it.
TEST_F(SystemTest, PauseEventLastsExactlyOneStepAfterAFocusLoss) {
    auto paused = [] { return CallBuiltin("os_is_paused", {}).raw().val; };
    Zoko_Step();
    EXPECT_EQ(paused(), 0.0);
    Shell_FocusChanged(false);
    Zoko_Step();
    EXPECT_EQ(paused(), 1.0);
    EXPECT_EQ(CallBuiltin("Zoko_OSPauseEvent", {}).raw().val, 1.0);
    // The pause marks the moment of the loss, not the state: it ends after one step even though
    // the focus has not come back.
    Zoko_Step();  // still without the focus
    EXPECT_EQ(paused(), 0.0);
    Zoko_Step();
    EXPECT_EQ(paused(), 0.0);
    // Lost and regained between two steps: no pause.
    Shell_FocusChanged(true);
    // What counts is the state when the step runs. The loss here is undone by the next call, so
    // the step finds the focus present and reports nothing.
    Shell_FocusChanged(false);
    Shell_FocusChanged(true);
    Zoko_Step();
    EXPECT_EQ(paused(), 0.0);
    EXPECT_NE(ConsoleText().find("Pause event has been registered for this frame\n"), std::string::npos);
    EXPECT_NE(ConsoleText().find("Pause event has been unregistered\n"), std::string::npos);
}

TEST_F(SystemTest, FixedAnswersOfThisPlatform) {
    struct Row {
        const char* builtin;
        double value;
    };
    const Row rows[] = {{"Zoko_GetPlatform", 1},  {"Zoko_GetDevice", -1},        {"Zoko_GetCPUDetails", 0},
                        {"code_is_compiled", 1},  {"window_has_focus", 1},       {"os_request_permission", 0},
                        {"os_check_permission", 0}, {"zkw_player_restarted", 0}, {"os_lock_orientation", 0}};
    for (const Row& row : rows) {
        // The argument count is taken from the function table: a built-in registered with one
        // argument gets the number 1, any other gets none. A new row whose built-in needs two or
        // more arguments would not fit this call.
        const std::vector<Val> args = Function_GetArgCount([&] {
            int32_t id = -1;
            Function_Find(row.builtin, &id);
            return id;
        }()) == 1
                                          ? std::vector<Val>{Val(1.0)}
                                          : std::vector<Val>{};
        EXPECT_EQ(CallBuiltin(row.builtin, args).raw().val, row.value) << row.builtin;
    }
    EXPECT_EQ(CallBuiltin("url_get_domain", {Val("x")}).text(), "localhost");
    EXPECT_EQ(CallBuiltin("zkw_player_launch_args", {}).text(), "");
    // From here on the answers depend on the host, so only their form or range is checked.
    const double dpi = CallBuiltin("display_get_dpi_x", {}).raw().val;
    EXPECT_GT(dpi, 0.0);
    const std::string language = CallBuiltin("os_get_language", {}).text();
    EXPECT_EQ(language.size(), 2u) << language;
    const double t0 = CallBuiltin("get_timer", {}).raw().val;
    // Two quick calls may give the same reading, so equal is allowed; the timer must only not run
    // backwards.
    EXPECT_GE(CallBuiltin("get_timer", {}).raw().val, t0);
    const double connected = CallBuiltin("os_is_network_connected", {}).raw().val;
    EXPECT_TRUE(connected == 0.0 || connected == 1.0);
}

TEST_F(SystemTest, OsInfoCarriesTheDriverStringsAndNoDeviceId) {
    const Val id = CallBuiltin("os_get_info", {});
    ASSERT_EQ(id.raw().Kind(), VALUE_REAL);
    // The built-in answers the id of a new map as a real number. The caller owns that map and has
    // to destroy it, as the end of this test does.
    const int32_t map = static_cast<int32_t>(id.raw().val);
    CDS_Map* m = DS_GetMap(map);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Size(), 3);  // the three driver strings, no "udid"
    DS_DestroyMapById(map);
}

TEST(SystemInfo, VersionsAndLocalesAreParsed) {
    // Each version is packed as major * 16777216 + minor * 4096 + patch, and the text after the
    // third number is ignored: "6.1.0-13-amd64" gives 100667392.
    EXPECT_EQ(Platform_PackOSVersion("6.1.0-13-amd64"), 6.0 * 16777216 + 1 * 4096);
    EXPECT_EQ(Platform_PackOSVersion("10.13.6"), 10.0 * 16777216 + 13 * 4096 + 6);
    // 4099 is 4096 + 3 and 4097 is 4096 + 1, so only 3 and 1 remain and a large part can't spill
    // into its neighbour.
    EXPECT_EQ(Platform_PackOSVersion("5.4099.4097"), 5.0 * 16777216 + 3 * 4096 + 1);  // 12 bits each
    EXPECT_GT(Platform_GetOSVersion(), 167796744.0);
    struct Row {
        const char* text;
        bool ok;
        const char* language;
        const char* region;
    };
    // Either "_" or "-" may separate the parts, and the encoding after the dot is dropped. The
    // language comes out in lower case and the region in upper case, so "pt-br" gives "pt" and
    // "BR". The region may be missing, but the language may not.
    const Row rows[] = {{"es_MX.UTF-8", true, "es", "MX"}, {"pt-br", true, "pt", "BR"}, {"en", true, "en", ""},
                        {"C", true, "c", ""},               {"", false, "", ""},       {"_x", false, "", ""}};
    for (const Row& row : rows) {
        std::string language, region;
        EXPECT_EQ(Platform_ParseLocale(row.text, &language, &region), row.ok) << row.text;
        if (!row.ok) continue;
        EXPECT_EQ(language, row.language) << row.text;
        EXPECT_EQ(region, row.region) << row.text;
    }
}

// Kept outside the test so that the hook, a lambda without captures, can add to it.
std::vector<std::pair<std::string, std::string>> g_launched;

TEST_F(SystemTest, PlayerRunHandsAnArgumentListToTheRunner) {
    const ServicesRunnerHooks saved = g_ServicesRunnerHooks;
    // Only this hook is replaced; it records the request instead of letting a game be queued.
    g_ServicesRunnerHooks.setPendingGame = [](const char* game, const char* exitGame) {
        g_launched.emplace_back(game, exitGame);
    };
    WriteFile(m_root / "save" / "other game.ios", "FORM");
    // The file name holds a space and the second argument a quotation mark, both of which would
    // break a command line that is joined and split again.
    CallBuiltin("zkw_player_run", {Val("other game.ios"), Val("slot\"1"), Val(0.0), Val(0.0)});
    ASSERT_EQ(g_launched.size(), 1u);
    // The bare name is resolved to the full path in the save area, and the space survives as part
    // of a single string.
    EXPECT_EQ(g_launched[0].first, (m_root / "save" / "other game.ios").string());
    EXPECT_NE(ConsoleText().find("Launching game from zkw_player_run..\n"), std::string::npos);
    g_ServicesRunnerHooks = saved;
}

}  // namespace
