// Statistics, achievements and leaderboards over the test double.
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "services/steam/steam_leaderboard_entries.h"
#include "steam_test_support.h"

namespace {

// Leaderboard requests need a board handle, so the first one for a name starts a find and waits.
// Found answers that find, and the same Steam_Process sends what was queued for the board; later
// requests go out directly. Statistics follow another path, opened by a notice that they have
// arrived.
class SteamUserStatsTest : public SteamTest {
protected:
    void TearDown() override {
        Buffer_FreeAll();
        SteamTest::TearDown();
    }
    // Answers the latest find for the name, whatever calls came after it, so requests may be
    // queued in between. With `found` false the result reports an unknown board. The assertion
    // guards back() against an empty list, but it leaves only this helper, and the calling test
    // goes on.
    void Found(const std::string& name, uint64_t handle, bool found = true) {
        m_client.boards[name] = handle;
        const std::vector<SteamAPICall_t> finds = m_client.CallsNamed("find " + name);
        ASSERT_FALSE(finds.empty());
        m_client.QueueResult(finds.back(), LeaderboardFindResult_t{handle, static_cast<uint8_t>(found ? 1 : 0)});
        Steam_Process();
    }
    SteamTestDouble m_client;
};

TEST_F(SteamUserStatsTest, StatisticsWaitForSteamAndChangesAreStoredByTheStep) {
    StartWith(m_client);
    // Until the statistics have arrived the change is refused with 0. The same call succeeds after
    // the notice below.
    EXPECT_EQ(CallBuiltin("steam_set_achievement", {Val("WIN")}).raw().val, 0.0);
    EXPECT_EQ(CallBuiltin("steam_stats_ready", {}).raw().val, 0.0);
    m_client.QueueNotice(UserStatsReceived_t{480, 1});
    Steam_Process();
    EXPECT_EQ(Count("Received stats and achievements from Steam\n"), 1u);
    EXPECT_EQ(CallBuiltin("steam_stats_ready", {}).raw().val, 1.0);
    EXPECT_EQ(CallBuiltin("steam_set_achievement", {Val("WIN")}).raw().val, 1.0);
    // Setting an achievement only marks a change. The next Steam_Process stores it, and the one
    // after that must not store it again.
    EXPECT_FALSE(m_client.Called("store stats"));
    Steam_Process();
    EXPECT_EQ(Count("StoreStats called\n"), 1u);
    Steam_Process();
    EXPECT_EQ(Count("StoreStats called\n"), 1u);
    // A notice for another game changes nothing.
    m_client.QueueNotice(UserStatsStored_t{7, 1});
    Steam_Process();
    EXPECT_EQ(Count("StoreStats - success\n"), 0u);
}

TEST_F(SteamUserStatsTest, RequestsForABoardNotYetFoundAreSentNewestFirst) {
    StartWith(m_client);
    const double a = CallBuiltin("steam_download_scores", {Val("Best"), Val(1.0), Val(10.0)}).raw().val;
    const double b = CallBuiltin("steam_download_scores_around_user", {Val("Best"), Val(-2.0), Val(2.0)}).raw().val;
    const double c = CallBuiltin("steam_download_friends_scores", {Val("Best")}).raw().val;
    // Three requests for the same unknown board share a single find.
    EXPECT_EQ(m_client.CallsNamed("find Best").size(), 1u);
    Found("Best", 55);
    // The last three client calls are the ones sent when the board was found. They appear in the
    // order c, b, a, each with its own kind and range: the friends request has 0 0, the one around
    // the user -2 2, the plain one 1 10.
    const std::vector<std::string> sent(m_client.calls.end() - 3, m_client.calls.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"download scores Best 2 0 0", "download scores Best 1 -2 2",
                                              "download scores Best 0 1 10"}));
    const std::string log = ConsoleText();
    const size_t third = log.find("Sending queued LB get: Best, " + std::to_string(static_cast<int>(c)));
    const size_t second = log.find("Sending queued LB get: Best, " + std::to_string(static_cast<int>(b)));
    const size_t first = log.find("Sending queued LB get: Best, " + std::to_string(static_cast<int>(a)));
    EXPECT_LT(third, second);
    EXPECT_LT(second, first);
    // npos is the largest size_t, so with the two comparisons above, finding the first request
    // proves that all three lines are in the log.
    EXPECT_NE(first, std::string::npos);
}

TEST_F(SteamUserStatsTest, UploadsCarryPostIdsAndBufferDetails) {
    StartWith(m_client);
    const int32_t buffer = Buffer_Create(16, 1, 1);
    IBuffer* b = Buffer_Get(buffer);
    // Five bytes are chosen so that they do not fill a whole number of 32-bit values.
    for (uint8_t byte : {1, 2, 3, 4, 5}) b->WriteBlock(&byte, 1, 1);
    // Uploads return a post id counted from 1, even while they wait for the board.
    EXPECT_EQ(CallBuiltin("steam_upload_score_buffer_ext", {Val("Best"), Val(10.7), Val(buffer), Val(1.0)}).raw().val,
              1.0);
    EXPECT_EQ(CallBuiltin("steam_upload_score", {Val("Best"), Val(20.0)}).raw().val, 2.0);
    Found("Best", 55);
    // Queued uploads keep the best score; the newest goes first.
    EXPECT_EQ(m_client.lastUploadMethod, 1);
    // The upload of 20 was queued last and sent first, so the buffer upload is the one the double
    // saw last. Bytes 1 to 4 form 0x04030201, lowest byte first, and the fifth is filled up with
    // zeros to 0x00000005.
    EXPECT_EQ(m_client.uploadedDetails, (std::vector<int32_t>{0x04030201, 0x00000005}));
    // The board is known now, so this upload is sent at once and its last argument counts: the
    // method is 2, whereas the queued upload with the same argument went out with 1.
    EXPECT_EQ(CallBuiltin("steam_upload_score_ext", {Val("Best"), Val(30.0), Val(1.0)}).raw().val, 3.0);
    EXPECT_EQ(m_client.lastUploadMethod, 2);
    m_client.QueueResult(m_client.lastCall, LeaderboardScoreUploaded_t{1, 55, 30, 1});
    Steam_Process();
    const std::vector<SteamAnswer> answers = TakeAnswers();
    // Only the third upload was given a result, so the two queued ones have no answer yet.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["event_type"], "leaderboard_upload");
    EXPECT_EQ(answers[0]["lb_name"], "Best");
    EXPECT_EQ(answers[0]["post_id"], "3");
    EXPECT_EQ(answers[0]["updated"], "1");

    // More than 256 bytes: cut to 64 values.
    for (int i = 0; i < 300; ++i) b->WriteBlock("x", 1, 1);
    CallBuiltin("steam_upload_score_buffer", {Val("Best"), Val(1.0), Val(buffer)});
    EXPECT_EQ(m_client.uploadedDetails.size(), 64u);
    EXPECT_EQ(Count("steam_upload_score_buffer: requested upload of 305 bytes was truncated to max of 256 bytes\n"),
              1u);
}

TEST_F(SteamUserStatsTest, DownloadAnswersListEntriesAsEscapedJson) {
    StartWith(m_client);
    m_client.boards["Best"] = 55;
    // The name holds a quote, a backslash and a line break, each of which would break the JSON
    // text if copied unescaped.
    m_client.personas[1] = "Ann \"Q\"\\\n";
    m_client.personas[2] = "Bo";
    m_client.entries = {LeaderboardEntry_t{1, 1, 900, 0, 0}, LeaderboardEntry_t{2, 2, 800, 1, 0}};
    // The first player has no details and must get no "data" key. The value 0x41424344 lies in
    // memory as the bytes 44 43 42 41, the text "DCBA", whose base64 form is "RENCQQ==".
    m_client.entryDetails = {{}, {0x41424344}};
    const double id = CallBuiltin("steam_download_scores", {Val("Best"), Val(1.0), Val(2.0)}).raw().val;
    Found("Best", 55);
    m_client.QueueResult(m_client.lastCall, LeaderboardScoresDownloaded_t{55, 66, 2});
    Steam_Process();
    std::vector<SteamAnswer> answers = TakeAnswers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].sub, 69);
    EXPECT_EQ(answers[0]["id"], std::to_string(static_cast<int>(id)));
    EXPECT_EQ(answers[0]["status"], "0");
    EXPECT_EQ(answers[0]["num_entries"], "2");
    EXPECT_EQ(answers[0]["entries"],
              "{\n\"entries\": [\n"
              "{ \"name\":\"Ann \\\"Q\\\"\\\\\\n\" , \"score\":900 , \"rank\":1 },\n"
              "{ \"name\":\"Bo\" , \"score\":800 , \"rank\":2, \"data\":\"RENCQQ==\" }\n"
              "]}");

    // A board Steam does not know: the waiting download answers status -1.
    const double missing = CallBuiltin("steam_download_scores", {Val("Gone"), Val(1.0), Val(2.0)}).raw().val;
    // No scores are ever requested for this board. The failed find alone must finish the waiting
    // record, so the script still gets an answer under the id it was given.
    Found("Gone", 0, false);
    answers = TakeAnswers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["id"], std::to_string(static_cast<int>(missing)));
    EXPECT_EQ(answers[0]["status"], "-1");
    EXPECT_EQ(answers[0]["entries"], "0");
}

TEST_F(SteamUserStatsTest, EntriesTextGrowsToHoldLongNamesAndEveryDetail) {
    // The text builder is called directly, without a client. The zeroed block gives every entry
    // score 0 and rank 0, and a name of 300 quotes doubles in length when escaped.
    LeaderboardScoresBlock block{};
    block.count = 100;
    for (auto& d : block.details) d.count = 64;
    const std::string text = Steam_LeaderboardEntriesText(block, [](uint64_t) { return std::string(300, '"'); });
    EXPECT_EQ(text.substr(text.size() - 2), "]}");
    // One brace opens the whole text and one opens each of the 100 entries. Neither the names nor
    // base64 can contain a brace, so a lost entry changes the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), 101);
    std::string escaped;
    for (int i = 0; i < 300; ++i) escaped += "\\\"";
    EXPECT_NE(text.find("{ \"name\":\"" + escaped + "\" , \"score\":0 , \"rank\":0, \"data\":\""), std::string::npos);
    // 256 detail bytes are 344 base64 characters per entry.
    EXPECT_GT(text.size(), 100u * (600 + 344));
}

TEST_F(SteamUserStatsTest, ABoardIsCreatedOnceAndAResultWhoseRecordIsGoneIsOnlyReported) {
    StartWith(m_client);
    EXPECT_EQ(CallBuiltin("steam_create_leaderboard", {Val("New"), Val(1.0), Val(0.0)}).raw().val, 1.0);
    // The second call comes before Steam has answered the first. It still returns 1 but must not
    // send another request.
    EXPECT_EQ(CallBuiltin("steam_create_leaderboard", {Val("New"), Val(1.0), Val(0.0)}).raw().val, 1.0);
    EXPECT_EQ(m_client.CallsNamed("find or create New").size(), 1u);

    m_client.boards["Best"] = 55;
    CallBuiltin("steam_download_scores", {Val("Best"), Val(1.0), Val(2.0)});
    Found("Best", 55);
    HttpRequests_FreeAll();  // the record went away (a shutdown of the request list)
    // The call is still open at the client although its record has been freed. The late result has
    // to be matched against the remaining records, reported and dropped.
    m_client.QueueResult(m_client.lastCall, LeaderboardScoresDownloaded_t{55, 66, 1});
    Steam_Process();
    EXPECT_EQ(Count("ERROR: failed to identify context for leaderboard download result\n"), 1u);
    EXPECT_TRUE(TakeAnswers().empty());
}

TEST_F(SteamUserStatsTest, NotLoggedOnUploadsAndDownloadsAnswerMinusOne) {
    // Set before StartWith, so the client is logged off from registration onwards.
    m_client.loggedOn = false;
    StartWith(m_client);
    EXPECT_EQ(CallBuiltin("steam_upload_score", {Val("Best"), Val(1.0)}).raw().val, -1.0);
    EXPECT_EQ(CallBuiltin("steam_download_scores", {Val("Best"), Val(1.0), Val(2.0)}).raw().val, -1.0);
    // Creating a board reports failure as 0, while uploads and downloads use -1 because their
    // normal return value is an id.
    EXPECT_EQ(CallBuiltin("steam_create_leaderboard", {Val("Best"), Val(1.0), Val(0.0)}).raw().val, 0.0);
    EXPECT_EQ(Count("Upload score failed: must be logged on\n"), 1u);
    EXPECT_EQ(Count("Download scores failed: must be logged on\n"), 1u);
}

}  // namespace
