// Start-up, step and shutdown over the test double; overlay, persona and
// user queries; cloud files, sharing, publishing and screenshots.
#include "steam_test_support.h"

namespace {

// Drives the wrapper's built-in functions against an in-memory client and checks both what they
// return and what reached the client. A test sets the client up first, then calls StartWith, which
// performs the start-up. Asynchronous paths take two steps: the test queues a result or notice on
// m_client, and nothing is seen of it until Steam_Process delivers it. Console text is the second
// witness, with Count checking how many times a line was logged.
class SteamClientTest : public SteamTest {
protected:
    // GoogleTest builds a new fixture object for each test, so files, logged calls and handles
    // never carry over from one test to the next.
    SteamTestDouble m_client;
};

TEST_F(SteamClientTest, StartUpRunsTheSubSystemsInOrderAndShutdownReleasesTheirCallbacks) {
    StartWith(m_client);
    EXPECT_TRUE(g_bSteamInitialised);
    const std::string log = ConsoleText();
    // Each search starts where the previous line was found, so a line logged ahead of its
    // predecessor is not found and the assertion names it. Comparing positions this way lets other
    // text stand between the expected lines.
    size_t at = 0;
    for (const char* line : {"steamfile:", "Steam_Init\n", "Steam - SteamAPI_InitSafe\n",
                             "Steam - SteamClient()->SetWarningMessageHook()\n", "Steam - Steam_UserStats_Init()\n",
                             "Steam - Steam_RemoteStorage_Init()\n", "Steam - Steam_Screenshots_Init()\n",
                             "Steam - Steam_Friends_Init()\n", "Steam - Steam_UGC_Init()\n",
                             "g_bSteamInitialised being set to trueSteam_Init\nLoadSteamLib and _steamInit both ok\n"}) {
        const size_t next = log.find(line, at);
        ASSERT_NE(next, std::string::npos) << line;
        at = next;
    }
    // overlay, screenshot, three workshop notices, three statistics notices
    EXPECT_EQ(m_client.RegisteredCallbacks(), 8u);
    EXPECT_TRUE(m_client.Called("request stats"));
    EXPECT_TRUE(m_client.Called("hook screenshots"));
    Steam_Shutdown();
    EXPECT_FALSE(g_bSteamInitialised);
    EXPECT_EQ(m_client.RegisteredCallbacks(), 0u);
    EXPECT_TRUE(m_client.Called("Shutdown"));
    EXPECT_EQ(CallBuiltin("steam_initialised", {}).raw().val, 0.0);
    // A shutdown clears the started state completely, so a new start-up goes through. After a
    // refused start-up it would not, as the next test shows.
    Steam_Init();
    EXPECT_TRUE(g_bSteamInitialised);
}

TEST_F(SteamClientTest, ARefusedStartUpIsRememberedAndLogged) {
    m_client.initSafe = false;
    StartWith(m_client);
    EXPECT_FALSE(g_bSteamInitialised);
    EXPECT_EQ(Count("SteamAPI_InitSafe() failed\n"), 1u);
    EXPECT_EQ(Count("SteamInit failed: Steam must be running to play this game (SteamAPI_InitSafe() failed)\n"), 1u);
    // The client would now accept, yet the second attempt only logs that Steam is already
    // initialised. The first outcome is kept, so the flag stays false until something resets it.
    m_client.initSafe = true;
    Steam_Init();
    EXPECT_FALSE(g_bSteamInitialised);
    EXPECT_EQ(Count("Steam already initialised\n"), 1u);
}

TEST_F(SteamClientTest, OverlayPersonaAndUserQueries) {
    StartWith(m_client);
    // Index 5 is accepted and opens the Achievements dialog, while 6 and -1 lie outside the
    // accepted range and answer 0.
    EXPECT_EQ(CallBuiltin("steam_activate_overlay", {Val(5.0)}).raw().val, 1.0);
    EXPECT_TRUE(m_client.Called("overlay Achievements"));
    EXPECT_EQ(CallBuiltin("steam_activate_overlay", {Val(6.0)}).raw().val, 0.0);
    EXPECT_EQ(CallBuiltin("steam_activate_overlay", {Val(-1.0)}).raw().val, 0.0);
    // The app id is a real cut down to a whole number: 42.9 reaches the client as 42, not 43.
    EXPECT_EQ(CallBuiltin("steam_activate_overlay_store", {Val(42.9)}).raw().val, 1.0);
    EXPECT_TRUE(m_client.Called("store 42"));
    EXPECT_EQ(CallBuiltin("steam_get_persona_name", {}).text(), "Player One");
    EXPECT_EQ(CallBuiltin("steam_current_game_language", {Val(0.0)}).text(), "english");
    // The id is compared as a 64-bit integer because it is larger than 2^53 and odd, so a double
    // could not hold it exactly. The account id below is its low 32 bits, 0xDEADBEEF, and must
    // come back as a positive real, not as a negative signed number.
    EXPECT_EQ(CallBuiltin("steam_get_user_steam_id", {}).raw().v64, static_cast<int64_t>(m_client.steamId));
    EXPECT_EQ(CallBuiltin("steam_get_user_account_id", {}).raw().val, 0xDEADBEEFu);
    EXPECT_EQ(CallBuiltin("steam_get_app_id", {}).raw().val, 480.0);

    EXPECT_EQ(CallBuiltin("steam_is_overlay_activated", {}).raw().val, 0.0);
    // Queuing alone changes nothing; the overlay flag turns to 1 only when Steam_Process has run
    // the callbacks.
    m_client.QueueNotice(GameOverlayActivated_t{1});
    Steam_Process();
    EXPECT_EQ(CallBuiltin("steam_is_overlay_activated", {}).raw().val, 1.0);
    EXPECT_EQ(Count("Steam overlay now active\n"), 1u);
}

TEST_F(SteamClientTest, PersonaNamesAtHandAreAnsweredWithTheReturnedIds) {
    StartWith(m_client);
    m_client.personas[7] = "Ada";
    // For id 8 the client reports that the name must be fetched first, so the call still uses up a
    // request id but leaves no answer. That is why three calls give three consecutive ids and only
    // two answers.
    m_client.personasToFetch.insert(8);
    const double first = CallBuiltin("steam_get_user_persona_name", {Val(7.0)}).raw().val;
    const double second = CallBuiltin("steam_get_user_persona_name", {Val(7.0)}).raw().val;
    EXPECT_EQ(second, first + 1);
    const double fetched = CallBuiltin("steam_get_user_persona_name", {Val(8.0)}).raw().val;
    EXPECT_EQ(fetched, second + 1);
    const std::vector<SteamAnswer> answers = TakeAnswers();
    ASSERT_EQ(answers.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(answers[i].sub, 69);
        EXPECT_EQ(answers[i]["event_type"], "user_persona_name");
        // Answers come in the order of the requests, each carrying the id its own call returned,
        // which is how a game matches them.
        EXPECT_EQ(answers[i]["id"], std::to_string(static_cast<int>(i == 0 ? first : second)));
        EXPECT_EQ(answers[i]["persona_name"], "Ada");
        EXPECT_EQ(answers[i]["steamid"], "int64:7");
    }
}

TEST_F(SteamClientTest, ACloudFileRoundTripsAndAWriteLongerThanItsDataIsRefused) {
    StartWith(m_client);
    EXPECT_EQ(CallBuiltin("steam_file_write", {Val("save.txt"), Val("abc"), Val(3.0)}).raw().val, 1.0);
    EXPECT_EQ(CallBuiltin("steam_file_read", {Val("save.txt")}).text(), "abc");
    EXPECT_EQ(CallBuiltin("steam_file_size", {Val("save.txt")}).raw().val, 3.0);
    EXPECT_EQ(CallBuiltin("steam_file_exists", {Val("save.txt")}).raw().val, 1.0);

    // The stated length is checked against the text: 3 for "abc" passes above, 4096 is refused
    // before the client is asked to write, so no file entry appears.
    EXPECT_EQ(CallBuiltin("steam_file_write", {Val("long.txt"), Val("abc"), Val(4096.0)}).raw().val, 0.0);
    EXPECT_EQ(m_client.files.count("long.txt"), 0u);

    // The explicit length of 5 keeps the zero byte inside the string. The file holds all five
    // bytes, but the text read back ends at the zero, giving "ab".
    m_client.files["zero.bin"] = std::string("ab\0cd", 5);
    EXPECT_EQ(CallBuiltin("steam_file_read", {Val("zero.bin")}).text(), "ab");
    EXPECT_EQ(CallBuiltin("steam_file_read", {Val("none.txt")}).text(), "");
    EXPECT_EQ(Count("File read failed: file does not exist\n"), 1u);

    // The local name is looked up in the save folder, and the cloud name is independent of it.
    WriteFile(m_root / "save" / "local.txt", "from disk");
    EXPECT_EQ(CallBuiltin("steam_file_write_file", {Val("cloud.txt"), Val("local.txt")}).raw().val, 1.0);
    EXPECT_EQ(m_client.files["cloud.txt"], "from disk");
    EXPECT_EQ(CallBuiltin("steam_file_write_file", {Val("c"), Val("missing.txt")}).raw().val, 0.0);
    EXPECT_EQ(Count("Failed to find local file missing.txt\n"), 1u);
    EXPECT_EQ(CallBuiltin("steam_get_quota_free", {}).raw().val, 600.0);
}

TEST_F(SteamClientTest, PublishingSharesFirstAndPublishesOnceEveryShareSucceeded) {
    StartWith(m_client);
    EXPECT_EQ(CallBuiltin("steam_file_share", {Val("nope")}).raw().val, 0.0);
    EXPECT_EQ(Count("File share failed: \"nope\" does not exist, must write first\n"), 1u);

    m_client.files["item.dat"] = "x";
    EXPECT_EQ(CallBuiltin("steam_publish_workshop_file", {Val("item.dat"), Val(""), Val("T"), Val("D")}).raw().val,
              1.0);
    // The first publish is still waiting for its share, and only one may run at a time, so the
    // second is refused with 0.
    EXPECT_EQ(CallBuiltin("steam_publish_workshop_file", {Val("item.dat"), Val(""), Val("T"), Val("D")}).raw().val,
              0.0);
    EXPECT_EQ(Count("Workshop publish already in progress...\n"), 1u);
    ASSERT_EQ(m_client.CallsNamed("share item.dat").size(), 1u);
    // The share result must be queued under the handle the client gave out for that call. Its
    // delivery is what triggers the publish call, so looking for the publish before Steam_Process
    // would find nothing.
    m_client.QueueResult(m_client.CallsNamed("share item.dat")[0], RemoteStorageFileShareResult_t{1, 5});
    Steam_Process();
    ASSERT_EQ(m_client.CallsNamed("publish item.dat||T").size(), 1u);
    m_client.QueueResult(m_client.CallsNamed("publish item.dat||T")[0], RemoteStoragePublishFileResult_t{1, 99});
    Steam_Process();
    EXPECT_EQ(Count("workshop publish success\n"), 1u);
    // The publish result has ended the first run, so a new one is accepted again.
    EXPECT_EQ(CallBuiltin("steam_publish_workshop_file", {Val("item.dat"), Val(""), Val("T"), Val("D")}).raw().val,
              1.0);
    EXPECT_TRUE(TakeAnswers().empty());
}

TEST_F(SteamClientTest, ScreenshotRequestsAreAnsweredOnceAndFilesComeFromTheSaveArea) {
    StartWith(m_client);
    // Two notices before one Steam_Process set the same flag, and reading the flag clears it: the
    // first query gives 1, the second 0.
    m_client.QueueNotice(ScreenshotRequested_t{});
    m_client.QueueNotice(ScreenshotRequested_t{});
    Steam_Process();
    EXPECT_EQ(CallBuiltin("steam_is_screenshot_requested", {}).raw().val, 1.0);
    EXPECT_EQ(CallBuiltin("steam_is_screenshot_requested", {}).raw().val, 0.0);
    WriteFile(m_root / "save" / "shot.png", "png");
    // 77 is the handle the client returns for an added screenshot, passed through unchanged. A
    // file that is not in the save folder gives -1.
    EXPECT_EQ(CallBuiltin("steam_send_screenshot", {Val("shot.png"), Val(64.0), Val(32.0)}).raw().val, 77.0);
    EXPECT_TRUE(m_client.Called("screenshot " + (m_root / "save" / "shot.png").string() + " 64x32"));
    EXPECT_EQ(CallBuiltin("steam_send_screenshot", {Val("none.png"), Val(1.0), Val(1.0)}).raw().val, -1.0);
}

TEST_F(SteamClientTest, MissingInterfacesGiveTheNotStartedAnswers) {
    // Names must match the version strings the wrapper asks for. Start-up still succeeds without
    // these two, and the persona name falls back to "Unknown" although the client has one to give.
    m_client.missing = {"SteamUser018", "STEAMUGC_INTERFACE_VERSION007"};
    StartWith(m_client);
    EXPECT_TRUE(g_bSteamInitialised);
    EXPECT_EQ(CallBuiltin("steam_is_user_logged_on", {}).raw().val, -1.0);
    EXPECT_EQ(CallBuiltin("steam_get_user_steam_id", {}).raw().v64, -1);
    EXPECT_EQ(CallBuiltin("steam_ugc_create_query_all", {Val(0.0), Val(0.0), Val(1.0)}).raw().v64, -1);
    EXPECT_EQ(CallBuiltin("steam_get_persona_name", {}).text(), "Unknown");
}

}  // namespace
