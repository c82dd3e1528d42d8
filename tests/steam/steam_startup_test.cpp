// Start-up without a client library, with the loader's refusals and with a
// library that offers no client, the app id file, the bundle key, and the
// not-started answer of every registered name.
#include <sys/stat.h>

#include "services/steam/steam_library.h"
#include "steam_test_support.h"

namespace {

// Checks start-up through the real loader, on a library path inside the test's own program folder,
// which stays empty unless a test installs something there. The app id gates everything: with none
// set, start-up does nothing, so tests set it before InitSteamFunctions or Steam_Init. A failed
// start-up is remembered and not retried, whereas one ended by Steam_Shutdown can be repeated.
// Results are read from the console text, the app id file and the answers of the built-in
// functions.
const std::string kLoadFailure = "Error loading libsteam_api.so";

class SteamStartupTest : public SteamTest {
protected:
    std::filesystem::path Library() const { return m_root / "program" / "libsteam_api.so"; }
    // Copies a library to where the loader looks and replaces its whole mode, so the source file's
    // own mode has no influence. Group and others end up without write permission, which the
    // loader insists on for others.
    void InstallLibrary(const std::filesystem::path& from) {
        std::filesystem::copy_file(from, Library(), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(Library(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
    }
};

TEST_F(SteamStartupTest, WithoutALibraryEveryNameGivesItsNotStartedAnswerAndTheFailureIsLoggedOnce) {
    // Must be set before InitSteamFunctions, because without an id no load is attempted and none
    // of the failure lines would be logged.
    g_GeneralInfo.steamAppId = 480;
    InitSteamFunctions();
    EXPECT_EQ(Steam_RegistrationCount(), 82);
    EXPECT_EQ(Count("Failed LoadSteamLib() call: " + kLoadFailure + "\n"), 1u);
    EXPECT_EQ(Count("SteamInit failed: " + kLoadFailure + "\n"), 1u);
    EXPECT_EQ(Count("Error: Failed to load libsteam_api.so from  " + (m_root / "program").string() +
                    "/libsteam_api.so\n"),
              1u);
    // A second start-up after the failure only says so.
    Steam_Init();
    EXPECT_EQ(Count("Steam already initialised\n"), 1u);
    // The count is still 1, so the second start-up did not try to load the library again.
    EXPECT_EQ(Count("Failed LoadSteamLib() call"), 1u);

    // These sets list the exceptions: a name in none of them must answer the real -1. A newly
    // registered function with another answer has to be added to the matching set, and the count
    // of 82 raised.
    const std::set<std::string> zero = {"steam_activate_overlay_browser", "steam_activate_overlay_user",
                                        "steam_activate_overlay_store", "steam_get_user_persona_name",
                                        "steam_initialised"};
    const std::set<std::string> text = {"steam_get_persona_name", "steam_current_game_language",
                                        "steam_available_languages", "steam_file_read"};
    // These return 64-bit handles or ids, so their -1 has to be an int64 and not a real; the kind
    // is checked as well as the value.
    const std::set<std::string> int64 = {"steam_get_user_steam_id", "steam_ugc_start_item_update",
                                         "steam_ugc_create_query_user", "steam_ugc_create_query_user_ex",
                                         "steam_ugc_create_query_all", "steam_ugc_create_query_all_ex"};
    for (int32_t i = 0; i < Steam_RegistrationCount(); ++i) {
        const std::string name = Steam_RegistrationName(i);
        int32_t id = -1;
        ASSERT_TRUE(Function_Find(name.c_str(), &id)) << name;
        // No argument is read: a call without its arguments answers all the same.
        std::vector<Val> args(static_cast<size_t>(Function_GetArgCount(id)), Val(Val("x")));
        const Val result = CallBuiltin(name.c_str(), args);
        if (text.count(name)) {
            EXPECT_EQ(result.raw().Kind(), VALUE_STRING) << name;
            EXPECT_EQ(result.text(), "") << name;
        } else if (int64.count(name)) {
            EXPECT_EQ(result.raw().Kind(), VALUE_INT64) << name;
            EXPECT_EQ(result.raw().v64, -1) << name;
        } else {
            EXPECT_EQ(result.raw().Kind(), VALUE_REAL) << name;
            EXPECT_EQ(result.raw().val, zero.count(name) ? 0.0 : -1.0) << name;
        }
    }
    // Arguments that are all strings raised no type error, which confirms that the not-started
    // check comes ahead of reading them.
    EXPECT_EQ(TakeError(), "");
}

TEST_F(SteamStartupTest, TheAppIdDecidesWhetherAndHowSteamStarts) {
    // No id: nothing at all.
    InitSteamFunctions();
    EXPECT_EQ(ConsoleText(), "");
    EXPECT_FALSE(std::filesystem::exists(m_root / "program" / "steam_appid.txt"));

    // The game data's id is written beside the program.
    Steam_SetAppId(480);
    // No library is installed here, so the id file is written even though the load itself fails.
    Steam_Init();
    std::ifstream in(m_root / "program" / "steam_appid.txt", std::ios::binary);
    // The stream iterator does not skip white space, so the comparison also rules out a trailing
    // newline.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "480");
    EXPECT_EQ(Count("Steam being initialised with appId"), 0u);
}

TEST_F(SteamStartupTest, TheBundleKeyStoresANegatedIdAndWritesNoFile) {
    struct Row {
        const char* text;
        int32_t logged;
        int32_t stored;
    };
    // "480" is logged as 480 but stored as -480; text that is no number counts as 0, the same as
    // "0", and then start-up is not attempted.
    for (const Row& row : {Row{"480", 480, -480}, Row{"abc", 0, 0}, Row{"0", 0, 0}}) {
        // Each row needs a clean start: the remembered start-up, the app id, the id file and the
        // console would otherwise leak from the row before and upset the counts.
        Steam_ResetForTests();
        Steam_SetAppId(0);
        std::filesystem::remove(m_root / "program" / "steam_appid.txt");
        ClearConsole();
        MacAppSteamInit(row.text);
        EXPECT_EQ(Count("MacAppSteamInit " + std::to_string(row.logged) + "\n"), 1u) << row.text;
        EXPECT_EQ(Steam_GetAppId(), row.stored) << row.text;
        EXPECT_EQ(Count("Steam being initialised with appId 480\n"), row.stored != 0 ? 1u : 0u) << row.text;
        EXPECT_FALSE(std::filesystem::exists(m_root / "program" / "steam_appid.txt")) << row.text;
    }
}

TEST_F(SteamStartupTest, TheLoaderRefusesLibrariesOthersMayChangeOrThatLackAnEntryPoint) {
    std::string why;
    EXPECT_FALSE(SteamLibrary_Trusted(Library().string(), &why));
    EXPECT_EQ(why, "no such file");

    InstallLibrary(STEAM_CLIENT_FIXTURE);
    EXPECT_TRUE(SteamLibrary_Trusted(Library().string(), &why)) << why;
    // The add option keeps the other bits, so write permission for others is the one thing that
    // changes between the accepted and the refused check.
    std::filesystem::permissions(Library(), std::filesystem::perms::others_write, std::filesystem::perm_options::add);
    EXPECT_FALSE(SteamLibrary_Trusted(Library().string(), &why));
    // The loader applies the same check by itself, and reports the reason in the console in the
    // place of a dlerror text.
    EXPECT_FALSE(LoadSteamLib((m_root / "program").string() + "/"));
    EXPECT_NE(ConsoleText().find("dlerror:refused: the file is writable by everyone"), std::string::npos);

    // A folder anyone may write to is refused as well.
    std::filesystem::remove(Library());
    // Installing again restores a mode the loader accepts, so the refusal below can come only from
    // the folder.
    InstallLibrary(STEAM_CLIENT_FIXTURE);
    std::filesystem::permissions(m_root / "program", std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    EXPECT_FALSE(SteamLibrary_Trusted(Library().string(), &why));
    std::filesystem::permissions(m_root / "program", std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
}

TEST_F(SteamStartupTest, AMissingEntryPointIsALoadFailure) {
    // A real shared object without any of the entry points.
    const char* candidates[] = {"/lib/x86_64-linux-gnu/libz.so.1", "/usr/lib/x86_64-linux-gnu/libz.so.1",
                                "/lib/aarch64-linux-gnu/libz.so.1"};
    std::string found;
    // There is no early exit, so the last existing path wins; any of them serves, as the test
    // needs only a loadable library without Steam's entry points.
    for (const char* c : candidates)
        if (std::filesystem::exists(c)) found = c;
    if (found.empty()) GTEST_SKIP() << "no libz to stand for a foreign library";
    // The system name is usually a symbolic link; canonical resolves it to the library file
    // itself.
    InstallLibrary(std::filesystem::canonical(found));
    Steam_SetAppId(480);
    Steam_Init();
    EXPECT_NE(ConsoleText().find("ERROR: Failed to find function SteamAPI_InitSafe :error"), std::string::npos);
    // A library that opens but lacks a function ends in the same failure line as one that is
    // absent.
    EXPECT_EQ(Count("Failed LoadSteamLib() call: " + kLoadFailure + "\n"), 1u);
    EXPECT_FALSE(g_bSteamInitialised);
}

TEST_F(SteamStartupTest, ALibraryWithoutAClientStartsButEveryInterfaceCallGivesTheNotStartedAnswer) {
    InstallLibrary(STEAM_CLIENT_FIXTURE);
    g_GeneralInfo.steamAppId = 480;
    InitSteamFunctions();
    EXPECT_TRUE(g_bSteamInitialised);
    EXPECT_EQ(Count("LoadSteamLib and _steamInit both ok\n"), 1u);
    EXPECT_EQ(Count("SteamUGC is NULL, stopping init\n"), 1u);
    // Start-up counts as done, so the answers now come from the individual functions and differ
    // from those without a library: the persona name is "Unknown" instead of empty text, and the
    // two overlay calls give 0 instead of -1.
    EXPECT_EQ(CallBuiltin("steam_initialised", {}).raw().val, 1.0);
    EXPECT_EQ(CallBuiltin("steam_is_user_logged_on", {}).raw().val, -1.0);
    EXPECT_EQ(CallBuiltin("steam_get_user_steam_id", {}).raw().v64, -1);
    EXPECT_EQ(CallBuiltin("steam_file_read", {Val("a")}).text(), "");
    EXPECT_EQ(CallBuiltin("steam_get_persona_name", {}).text(), "Unknown");
    EXPECT_EQ(CallBuiltin("steam_activate_overlay", {Val(1.0)}).raw().val, 0.0);
    EXPECT_EQ(CallBuiltin("steam_is_overlay_enabled", {}).raw().val, 0.0);
    // Running callbacks and shutting down must both work without a client behind the library.
    Steam_Process();
    Steam_Shutdown();
    EXPECT_FALSE(g_bSteamInitialised);
    // Started again after a shutdown.
    Steam_Init();
    EXPECT_TRUE(g_bSteamInitialised);
}

}  // namespace
