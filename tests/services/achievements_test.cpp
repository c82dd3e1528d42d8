// The achievement built-ins and the achievement cache with its file and poster.
#include <cstring>

#include "services/achievement_cache.h"
#include "services_test_support.h"

namespace {

// The cache list, the platform hooks and the availability switch are global, so they are put back
// to a known state both before and after each test. Tests that need posting switch availability on
// themselves.
class AchievementsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        AchievementPlatform_Reset();
        AchievementCache_Init();
        Achievements_SetAvailable(false);
    }
    void TearDown() override {
        AchievementCache_Init();
        Achievements_SetAvailable(false);
        AchievementPlatform_Reset();
        ServicesTest::TearDown();
    }
    std::filesystem::path CacheFile() const { return m_root / "save" / "playerachievementcache.dat"; }
    // Builds the bytes of one cache record: four bytes of kind, the name with its closing zero,
    // four bytes of value. Numbers go lowest byte first whatever the host's byte order, so 1234
    // (0x4D2) becomes D2 04 00 00.
    static std::string Record(uint32_t kind, const std::string& name, uint32_t value) {
        std::string r;
        for (int i = 0; i < 4; ++i) r += static_cast<char>(kind >> (8 * i));
        r += name;
        r += '\0';
        for (int i = 0; i < 4; ++i) r += static_cast<char>(value >> (8 * i));
        return r;
    }
};

TEST_F(AchievementsTest, ThisPlatformAnswersZeroAndPostsNothing) {
    EXPECT_EQ(CallBuiltin("achievement_login_status", {}).raw().val, 0.0);
    EXPECT_EQ(CallBuiltin("Zoko_OF_IsOnline", {}).raw().val, 0.0);
    EXPECT_EQ(CallBuiltin("achievement_available", {}).raw().val, 0.0);
    EXPECT_EQ(CallBuiltin("achievement_post", {Val("ach_one"), Val(100.0)}).raw().val, 0.0);
    // With achievements unavailable a valid post is not kept for later either: the cache stays
    // empty and no error is raised.
    EXPECT_EQ(AchievementCache_Count(), 0);
    EXPECT_EQ(TakeError(), "");
    // Registered with two arguments: a two-argument call reads nothing more.
    EXPECT_EQ(CallBuiltin("achievement_show", {Val(1.0), Val("board")}).raw().Kind(), VALUE_UNDEFINED);
    CallBuiltin("achievement_event", {Val("ev")});
    EXPECT_EQ(TakeError(), "");
}

// Every refused call must both answer 0 and report its error. Arguments are not converted: the
// text "50" is no percentage and the text "10" is no score.
TEST_F(AchievementsTest, PostingBuiltinsCheckTheirArguments) {
    struct Row {
        const char* builtin;
        std::vector<Val> args;
        const char* error;
    };
    std::vector<Row> rows;
    rows.push_back({"achievement_post", {Val("a")}, "Illegal argument count"});
    rows.push_back({"achievement_post", {Val(3.0), Val(1.0)}, "Illegal argument type"});
    rows.push_back({"achievement_post", {Val("a"), Val("50")}, "Illegal argument type"});
    rows.push_back({"achievement_increment", {Val("a"), Val(1.0), Val(2.0)}, "Illegal argument count"});
    rows.push_back({"achievement_post_score", {Val("board"), Val("10")}, "Illegal argument type"});
    for (Row& row : rows) {
        EXPECT_EQ(CallBuiltin(row.builtin, row.args).raw().val, 0.0) << row.builtin;
        EXPECT_NE(TakeError().find(row.error), std::string::npos) << row.builtin;
    }
}

TEST_F(AchievementsTest, SixteenByteCacheFileRoundTrips) {
    // 4 bytes of kind, 7 letters, the closing zero and 4 bytes of value make 16.
    const std::string image = Record(1, "abcdefg", 1234);
    ASSERT_EQ(image.size(), 16u);
    WriteFile(CacheFile(), image);
    AchievementCache_Load();
    ASSERT_EQ(AchievementCache_Count(), 1);
    const AchievementCacheEntry* e = AchievementCache_Head();
    EXPECT_EQ(e->kind, 1);
    EXPECT_STREQ(e->name, "abcdefg");
    EXPECT_EQ(e->value, 1234u);
    // Pending writes must finish before the file is removed, or a late one could create it again.
    // With the file gone, the comparison below can only pass if the save wrote the whole image
    // anew.
    FileWriter_WaitAll();
    std::filesystem::remove(CacheFile());
    AchievementCache_Save();
    EXPECT_EQ(ReadFile(CacheFile()), image);
    // Loading again does nothing while the list holds entries.
    AchievementCache_Load();
    EXPECT_EQ(AchievementCache_Count(), 1);
}

TEST_F(AchievementsTest, RemovingTheLastEntryEmptiesTheFile) {
    // The list keeps the order of the file, so the head is "ach" and removing it leaves the
    // "board" record.
    WriteFile(CacheFile(), Record(2, "ach", 0x3F800000u) + Record(1, "board", 7));
    AchievementCache_Load();
    ASSERT_EQ(AchievementCache_Count(), 2);
    // The removal itself updates the file; no separate save is called.
    AchievementCache_Remove(AchievementCache_Head());
    EXPECT_EQ(ReadFile(CacheFile()), Record(1, "board", 7));
    AchievementCache_Remove(AchievementCache_Head());
    EXPECT_EQ(ReadFile(CacheFile()), "");  // nothing comes back at the next start
    // Emptying the list and loading again imitates a new start that reads the emptied file.
    AchievementCache_Init();
    AchievementCache_Load();
    EXPECT_EQ(AchievementCache_Count(), 0);
    // The shutdown of a run that never had a cache makes no file.
    FileWriter_WaitAll();
    std::filesystem::remove(CacheFile());
    Zoko_Shutdown();
    FileWriter_WaitAll();
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
}

TEST_F(AchievementsTest, TruncatedRecordsEndTheLoad) {
    const std::string whole = Record(1, "one", 1);
    // A whole record is 4 + 3 + 1 + 4 = 12 bytes. The cuts at 2, 6 and 11 end the second record
    // inside its kind, its name and its value; each time only the first record may be kept.
    for (size_t cut : {size_t{2}, size_t{6}, whole.size() - 1}) {
        // A load does nothing while the list holds entries, so the list is emptied before every
        // round.
        AchievementCache_Init();
        WriteFile(CacheFile(), whole + whole.substr(0, cut));
        AchievementCache_Load();
        EXPECT_EQ(AchievementCache_Count(), 1) << cut;
    }
}

TEST_F(AchievementsTest, TheCacheHoldsAtMost2049Entries) {
    // Without a player name nothing is written: 2050 whole-file writes would
    // only slow the test.
    g_AchievementPlatform.playerName = []() -> const char* { return nullptr; };
    const uint32_t value = 1;
    // The adds are identical and still counted one by one, so equal entries are not merged. The
    // 2050th is dropped.
    for (int i = 0; i < 2050; ++i) AchievementCache_Add(1, "s", &value);
    EXPECT_EQ(AchievementCache_Count(), 2049);
    FileWriter_WaitAll();
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    // Restoring the hooks brings the player name back, which lets the explicit save write the
    // file.
    AchievementPlatform_Reset();
    AchievementCache_Save();
    // Each record takes 4 + 2 + 4 = 10 bytes, "s" counting with its closing zero.
    EXPECT_EQ(ReadFile(CacheFile()).size(), 2049u * 10u);
}

TEST_F(AchievementsTest, UnknownKindsAreDiscardedAndThePosterBacksOff) {
    Achievements_SetAvailable(true);
    const uint32_t value = 0;
    // The unknown kind is added first, so the poster meets it before the valid entry. One
    // processing step drops it, keeps "board" and enters the back-off.
    AchievementCache_Add(5, "odd", &value);
    AchievementCache_Add(1, "board", &value);
    AchievementCache_Process();
    EXPECT_EQ(AchievementCache_Count(), 1);
    EXPECT_STREQ(AchievementCache_Head()->name, "board");
    EXPECT_EQ(AchievementCache_State(), kPostBackOff);
    // The back-off lasts one step more than the constant: after that many steps the state is
    // unchanged, and the next step returns it to idle.
    for (int i = 0; i < kAchievementBackOffSteps; ++i) AchievementCache_Process();
    EXPECT_EQ(AchievementCache_State(), kPostBackOff);
    AchievementCache_Process();
    EXPECT_EQ(AchievementCache_State(), kPostIdle);
}

// Names handed to the posting hooks, in order. The hooks capture nothing, so they record here; the
// test clears the list before use.
std::vector<std::string> g_posted;

TEST_F(AchievementsTest, AFailedPostMovesBehindTheOthersAndARetryFollowsTheBackOff) {
    // The hooks only record the name. The outcome of a post is set by hand through
    // AchievementCache_SetState, which plays the platform's later answer.
    g_AchievementPlatform.postCachedScore = [](int32_t, const char* name, int32_t) {
        g_posted.push_back(name);
        return 0;
    };
    g_AchievementPlatform.postCached = [](int32_t, const char* name, float) {
        g_posted.push_back(name);
        return 0;
    };
    g_posted.clear();
    Achievements_SetAvailable(true);
    // The value of the second entry is the bit pattern of the float 0.5, not an integer.
    const uint32_t one = 1, half = 0x3F000000u;
    AchievementCache_Add(1, "first", &one);
    AchievementCache_Add(2, "second", &half);
    // One step posts the head alone; "second" has to wait for the outcome.
    AchievementCache_Process();
    EXPECT_EQ(g_posted, std::vector<std::string>{"first"});
    // On a failure the next step moves "first" to the end, writes the new order to the file and
    // starts the back-off.
    AchievementCache_SetState(kPostFailed);
    AchievementCache_Process();
    EXPECT_STREQ(AchievementCache_Head()->name, "second");
    EXPECT_EQ(AchievementCache_Count(), 2);
    EXPECT_EQ(ReadFile(CacheFile()), Record(2, "second", half) + Record(1, "first", one));
    // With <= the loop makes one step more than the constant, which ends the back-off. The step
    // after it posts the new head, "second".
    for (int i = 0; i <= kAchievementBackOffSteps; ++i) AchievementCache_Process();
    AchievementCache_Process();
    EXPECT_EQ(g_posted, (std::vector<std::string>{"first", "second"}));
    // Success removes the posted entry and returns to idle without a back-off, so only "first" is
    // left to retry.
    AchievementCache_SetState(kPostSucceeded);
    AchievementCache_Process();
    EXPECT_EQ(AchievementCache_Count(), 1);
    EXPECT_EQ(AchievementCache_State(), kPostIdle);
}

}  // namespace
