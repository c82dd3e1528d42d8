// The preparation order and its stop at the first failure, the compiled code
// table bound in the file's code order, and the "Mac" options section.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "gamedata/code_linking.h"
#include "gamedata/command_line.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "net/usage_report.h"
#include "objectlib/js_object.h"
#include "runner/app/prepare_sequence.h"
#include "script/vm/compiled_game.h"
#include "script/vm/global_variables.h"
#include "script/vm/host.h"

namespace {

// Plugged into g_PrepareHooks.soundPrepare to choose how the sound step ends; neither prepares any
// sound.
bool SoundsFail() { return false; }
bool SoundsPrepare() { return true; }

// Runs PrepareGame headless with the trace console writing to a file; answers
// the text, and what went to standard error in `err`.
std::string TracePrepare(bool& result, std::string& err) {
    // The process id keeps test processes running at the same time from writing to one file. It is
    // removed before the run too, so lines left by an earlier run cannot satisfy a search.
    std::string path = (std::filesystem::temp_directory_path() / ("prepare_" + std::to_string(::getpid()))).string();
    std::remove(path.c_str());
    Console_SetHeadless(true);
    Console_SetLogFile(path.c_str(), true);
    // The error window of a headless run shows nothing.
    const auto window = g_ScriptHost.showErrorWindow;
    g_ScriptHost.showErrorWindow = [](const ErrorMessageRecord*) {};
    ::testing::internal::CaptureStderr();
    result = PrepareGame();
    err = ::testing::internal::GetCapturedStderr();
    g_ScriptHost.showErrorWindow = window;
    // Detached before the file is opened for reading, so the console is no longer writing to it.
    Console_SetLogFile(nullptr, true);
    Console_SetHeadless(false);
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    std::remove(path.c_str());
    return s.str();
}

// A null hook counts as success, so it gives the same nine lines as SoundsPrepare. With SoundsFail
// the log still holds seven: the sound step's own line is written before its failure stops the
// run, and the graphics and finishing lines never come.
TEST(PrepareSequenceTest, StepsRunInOrderAndStopAtTheFirstFailure) {
    const char* const order[] = {"Extension_Prepare() \n", "Code_Constant_Prepare() \n", "Script_Prepare() \n",
                                 "TimeLine_Prepare() \n",  "Object_Prepare() \n",        "Room_Prepare() \n",
                                 "Sound_Prepare() \n",     "InitGraphics() \n",          "Finished PrepareGame() \n"};
    const struct {
        bool (*sounds)();
        bool result;
        size_t linesSeen;   // of `order`
    } cases[] = {{SoundsPrepare, true, 9}, {nullptr, true, 9}, {SoundsFail, false, 7}};
    for (const auto& c : cases) {
        g_PrepareHooks.soundPrepare = c.sounds;
        // Starts as the opposite of what is expected, so the check cannot pass on the initial
        // value.
        bool result = !c.result;
        std::string err;
        std::string log = TracePrepare(result, err);
        EXPECT_EQ(result, c.result);
        size_t at = 0;
        for (size_t i = 0; i < 9; ++i) {
            // Each search begins where the previous line was found, so a line that is present but
            // too early counts as missing.
            size_t found = log.find(order[i], at);
            if (i < c.linesSeen) {
                ASSERT_NE(found, std::string::npos) << order[i] << " missing in\n" << log;
                at = found;
            } else {
                EXPECT_EQ(found, std::string::npos) << order[i] << " after a failure";
            }
        }
        // A failure ends the run: it is said on standard error even headless.
        EXPECT_EQ(err, c.result ? "" : "Failed to prepare the sounds.\n");
        if (!c.result) {
            EXPECT_NE(log.find("Failed to prepare the sounds."), std::string::npos) << log;
        }
    }
    g_PrepareHooks = PrepareHooks{};
}

// Two separate functions, so that comparing addresses tells which compiled entry landed in which
// slot.
void EventA(CInstance*, CInstance*) {}
void EventB(CInstance*, CInstance*) {}

// The compiled table is sorted by name; the file lists its code in its own
// order and may name code the compiled game lacks.
TEST(PrepareSequenceTest, CompiledCodeIsBoundInTheFileOrderByName) {
    CompiledCodeEntry table[] = {{"lwl_a", EventA, nullptr}, {"lwl_b", EventB, nullptr}};
    CompiledCodeDescriptor compiled{};
    compiled.codeCount = 2;
    compiled.pCodeTable = table;
    // FORM, then CODE listing three entries: "lwl_b", "lwl_missing", "lwl_a".
    std::vector<uint8_t> image(8 + 8 + 16 + 3 * 4 + 32, 0);
    // Stores a 32-bit value lowest byte first: 44 becomes the bytes 44, 0, 0, 0.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Two 8-byte headers put the data at 16. The name fields follow at 32 and the text at 44,
    // after three 4-byte fields.
    const uint32_t data = 16, names = data + 16;
    const char* const order[] = {"lwl_b", "lwl_missing", "lwl_a"};
    uint32_t text = names + 12;
    for (uint32_t i = 0; i < 3; ++i) {
        // Two hops lead to each name. For entry 1, the word at 24 holds 36, and the word at 36
        // holds 50, where "lwl_missing" starts.
        put(data + 4 + 4 * i, names + 4 * i);   // entry i: just its name field
        put(names + 4 * i, text);
        std::copy_n(order[i], std::strlen(order[i]), image.begin() + text);
        // The extra byte is the terminator, already zero because the image is zero-filled: "lwl_b"
        // takes 44 to 48 and the next name begins at 50.
        text += static_cast<uint32_t>(std::strlen(order[i])) + 1;
    }
    GameData_Forget();
    g_GameData.base = image.data();
    g_GameData.size = static_cast<uint32_t>(image.size());
    g_GameData.hasCodeChunk = true;
    g_GameData.codeCount = 3;
    // The table starts four bytes into the data; the word ahead of it stays zero, as the count is
    // given directly in codeCount.
    g_GameData.codeTableOffset = data + 4;

    // The result has three slots although only two functions are compiled. A name without code
    // keeps its slot with null pointers, so the entries after it still match the file's indexes.
    const CompiledCodeDescriptor* bound = CodeLinking_BindDescriptor(&compiled);
    ASSERT_NE(bound, nullptr);
    ASSERT_EQ(bound->codeCount, 3u);
    EXPECT_EQ(bound->pCodeTable[0].pEvent, EventB);
    EXPECT_STREQ(bound->pCodeTable[1].pName, "lwl_missing");
    EXPECT_EQ(bound->pCodeTable[1].pEvent, nullptr);
    EXPECT_EQ(bound->pCodeTable[1].pScript, nullptr);
    EXPECT_EQ(bound->pCodeTable[2].pEvent, EventA);
    EXPECT_EQ(compiled.pCodeTable, table);   // the compiled table itself is untouched

    g_GameData.hasCodeChunk = false;
    EXPECT_EQ(CodeLinking_BindDescriptor(&compiled), &compiled);   // no CODE: used as it is
    CodeLinking_Reset();
    // g_GameData.base points into the local image, so it must be dropped before the vector goes
    // away.
    GameData_Forget();
}

// A switch is on for exactly "True" or for a nonzero number: "7" gives 1, while "true" and "yes"
// give 0. Unquoting leaves text without an opening quote alone, and an opening quote with no
// closing one yields empty text.
TEST(PrepareSequenceTest, OptionValuesFollowTheirRules) {
    const struct {
        const char* text;
        int32_t value;
    } switches[] = {{"True", 1}, {"False", 0}, {"1", 1}, {"0", 0}, {"yes", 0}, {"7", 1}, {"true", 0}};
    for (const auto& c : switches) EXPECT_EQ(Runner_OptionSwitch(c.text), c.value) << c.text;
    const struct {
        const char* text;
        const char* unquoted;
    } quotes[] = {{"\"My Game\"", "My Game"}, {"My Game", "My Game"}, {"\"", ""}, {"\"a", ""}, {"", ""}};
    for (const auto& c : quotes) EXPECT_EQ(Runner_OptionUnquote(c.text), c.unquoted) << c.text;
}

TEST(PrepareSequenceTest, MacSectionSetsOrientationDebugAndVersion) {
    std::map<std::string, std::string> mac = {
        {"OrientLandscape", "False"}, {"OrientPortrait", "True"}, {"OrientPortraitFlipped", "0"},
        {"Debug", "1"},               {"Trace", "0"},             {"DisplayName", "\"Zivuzo\""},
        {"Copyright", "(c) Us"},      {"MajorVersion", "3"},      {"BuildVersion", "17"}};
    // Answers false without touching value when the key is absent, which is how the settings
    // missing from the map keep what they had.
    OptionsLookup lookup = [&](const char* section, const char* key, std::string& value) {
        if (std::string(section) != "Mac" || mac.count(key) == 0) return false;
        value = mac[key];
        return true;
    };
    g_RunnerOptionsFile = RunnerOptionsFile{};
    CommandLine_ResetAll();
    // Set beforehand so that "Trace" = "0" has something to clear; otherwise the check below would
    // pass without the key being read.
    g_RunnerSettings.traceCalls = true;
    Runner_ReadOptionsSection(lookup);
    const RunnerOptionsFile& o = g_RunnerOptionsFile;
    EXPECT_EQ(o.orientation[0], 0);   // landscape
    EXPECT_EQ(o.orientation[1], 1);   // landscape flipped: absent, kept
    EXPECT_EQ(o.orientation[2], 1);   // portrait
    EXPECT_EQ(o.orientation[3], 0);   // portrait flipped
    EXPECT_EQ(o.displayName, "Zivuzo");
    EXPECT_EQ(o.copyright, "(c) Us");
    EXPECT_EQ(o.majorVersion, 3);
    // The section has no minor version, so the value from the fresh RunnerOptionsFile remains.
    EXPECT_EQ(o.minorVersion, 0);
    EXPECT_EQ(o.buildVersion, 17);
    EXPECT_TRUE(g_RunnerSettings.debugMode);
    EXPECT_EQ(g_RunnerSettings.debugOverlayFlags, 2);
    EXPECT_FALSE(g_RunnerSettings.traceCalls);
    CommandLine_ResetAll();
    g_RunnerOptionsFile = RunnerOptionsFile{};
}

// Only the http and https endpoints install a transport. A missing key, an empty value and the ftp
// and file schemes leave it null.
TEST(PrepareSequenceTest, UsageReportIsOffUnlessTheOptionsNameAWebEndpoint) {
    const struct {
        const char* endpoint;  // null: no key
        bool sends;
    } cases[] = {{nullptr, false}, {"", false}, {"ftp://host/r", false}, {"file:///etc/passwd", false},
                 {"http://127.0.0.1:9/r", true}, {"https://example.org/r", true}};
    for (const auto& c : cases) {
        OptionsLookup lookup = [&](const char* section, const char* key, std::string& value) {
            if (std::string(section) != "UsageReport") return false;
            if (std::string(key) == "Endpoint" && c.endpoint != nullptr) value = c.endpoint;
            else if (std::string(key) == "CheckBefore") value = "ab";
            else return false;
            return true;
        };
        Runner_ReadOptionsSection(lookup);
        EXPECT_EQ(g_UsageReportTransport != nullptr, c.sends) << (c.endpoint ? c.endpoint : "(none)");
        EXPECT_EQ(UsageReport_Config().endpoint, c.sends ? c.endpoint : "");
        // The lookup offers "ab" in each case, yet it is kept only along with an accepted
        // endpoint; a refused one leaves the whole configuration empty.
        EXPECT_EQ(UsageReport_Config().checkBefore, c.sends ? "ab" : "");
    }
    // The last case left a transport installed, so this shows that reading options without the
    // section takes it away again.
    Runner_ReadOptionsSection([](const char*, const char*, std::string&) { return false; });
    EXPECT_EQ(g_UsageReportTransport, nullptr);
}

TEST(PrepareSequenceTest, ScriptObjectGlobalsAreBuiltOnlyWhenTheGameAsksForThem) {
    const bool saved = g_GeneralInfo.scriptObjects;
    for (const bool flag : {false, true}) {
        GameData_Forget();
        // Cleared on each pass, so a pointer seen afterwards can only have been set by the call
        // below.
        g_JSLibrary.globalObject = nullptr;
        g_GeneralInfo.scriptObjects = flag;
        Runner_LinkBeforeChunks();
        ASSERT_NE(g_pGlobalVariables, nullptr);
        // With the flag on, the library's global object is the very object that holds the global
        // variables, not a second one. The variables themselves exist either way.
        EXPECT_EQ(g_JSLibrary.globalObject, flag ? g_pGlobalVariables : nullptr) << flag;
    }
    g_GeneralInfo.scriptObjects = saved;
    CodeLinking_Reset();
    GameData_Forget();
}

}  // namespace
