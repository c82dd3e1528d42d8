// Workshop items over the test double: request answers, queries, notices,
// the download's destination and the allow-listing of item folders.
#include "data/ds_builders.h"
#include "script/value/ref_array.h"
#include "steam_test_support.h"

namespace {

// Each test plays both sides of a request: it calls a built-in as a script would, then queues on
// m_client what Steam would answer. Nothing arrives until Steam_Process runs, and TakeAnswers then
// empties the finished records, so a later call sees only newer ones.
class SteamUgcTest : public SteamTest {
protected:
    void SetUp() override {
        SteamTest::SetUp();
        // One folder name is the beginning of the other, so a check that compares paths as bare
        // text would take item10 for a part of item1.
        std::filesystem::create_directories(m_root / "workshop" / "item1");
        std::filesystem::create_directories(m_root / "workshop" / "item10");
    }
    // The list is global and is cleared by the base TearDown, so counts start from zero in each
    // test.
    size_t ReadEntries() const {
        size_t n = 0;
        for (const FilePathEntry* e = g_FileReadList.head; e != nullptr; e = e->next) ++n;
        return n;
    }
    SteamTestDouble m_client;
};

TEST_F(SteamUgcTest, ADownloadStaysInsideTheSaveFolder) {
    StartWith(m_client);
    // The script gives a relative name, and the client must receive the full path below the save
    // folder.
    const double id = CallBuiltin("steam_ugc_download", {Val(5.0), Val("maps/level.dat")}).raw().val;
    EXPECT_GE(id, 0.0);
    ASSERT_EQ(m_client.CallsNamed("download " + (m_root / "save" / "maps" / "level.dat").string()).size(), 1u);
    RemoteStorageDownloadUGCResult_t result{};
    result.m_eResult = 1;
    result.m_hFile = 5;
    std::snprintf(result.m_pchFileName, sizeof result.m_pchFileName, "%s", "level.dat");
    // The result is tied to the call number the double handed out last, so it has to be queued
    // before another asynchronous call replaces lastCall.
    m_client.QueueResult(m_client.lastCall, result);
    Steam_Process();
    const std::vector<SteamAnswer> answers = TakeAnswers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["event_type"], "ugc_download");
    EXPECT_EQ(answers[0]["id"], std::to_string(static_cast<int>(id)));
    // The answer repeats the name as the script wrote it, not the full path passed to Steam.
    EXPECT_EQ(answers[0]["dest_filename"], "maps/level.dat");
    EXPECT_EQ(answers[0]["original_filename"], "level.dat");
    EXPECT_EQ(answers[0]["ugc_handle"], "int64:5");

    // These cover a direct step upwards, an absolute path, a climb hidden behind a folder and an
    // empty name. In "a/../../b" the first ".." only cancels "a", and the second leaves the save
    // folder.
    for (const char* bad : {"../outside.dat", "/etc/passwd", "a/../../b", ""}) {
        EXPECT_EQ(CallBuiltin("steam_ugc_download", {Val(5.0), Val(bad)}).raw().val, -1.0) << bad;
    }
    EXPECT_EQ(m_client.CallsNamed("download " + (m_root / "save" / "maps" / "level.dat").string()).size(), 1u);
    // The total is still one, so the refused names never became a client call of another kind
    // either.
    EXPECT_EQ(m_client.callNames.size(), 1u);
}

TEST_F(SteamUgcTest, RequestAnswersCarryTheirIdsAndAnIoFailureGivesResultZero) {
    StartWith(m_client);
    const double create = CallBuiltin("steam_ugc_create_item", {Val(480.0), Val(0.0)}).raw().val;
    m_client.QueueResult(m_client.lastCall, CreateItemResult_t{1, 321, true});
    const double subscribe = CallBuiltin("steam_ugc_subscribe_item", {Val(77.0)}).raw().val;
    // The last argument marks an I/O failure. The structure itself says 1, yet the answer must
    // carry result 0, which shows that the failure flag outranks the content.
    m_client.QueueResult(m_client.lastCall, RemoteStorageSubscribePublishedFileResult_t{1, 77}, true);
    // Requests draw their ids from one running counter, so two calls in a row differ by one.
    EXPECT_EQ(subscribe, create + 1);
    Steam_Process();
    const std::vector<SteamAnswer> answers = TakeAnswers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["event_type"], "ugc_create_item");
    EXPECT_EQ(answers[0]["id"], std::to_string(static_cast<int>(create)));
    EXPECT_EQ(answers[0]["result"], "1");
    EXPECT_EQ(answers[0]["legal_agreement_required"], "1");
    EXPECT_EQ(answers[0]["published_file_id"], "int64:321");
    EXPECT_EQ(answers[1]["event_type"], "ugc_subscribe_item");
    EXPECT_EQ(answers[1]["result"], "0");
    EXPECT_EQ(answers[1]["published_file_id"], "int64:77");
    // Both call results must be unregistered after delivery, the failed one included.
    EXPECT_EQ(m_client.RegisteredResults(), 0u);

    // A call that does not start still answers its id; nothing follows.
    m_client.asyncFails = true;
    // Peeking does not use up the id, so the following call must return exactly this number
    // although its asynchronous call fails.
    const double next = HttpRequests_PeekNextId();
    EXPECT_EQ(CallBuiltin("steam_ugc_subscribe_item", {Val(1.0)}).raw().val, next);
    Steam_Process();
    EXPECT_TRUE(TakeAnswers().empty());
}

TEST_F(SteamUgcTest, AQueryAnswerListsItsItemsAndReleasesTheQuery) {
    StartWith(m_client);
    const Val query = CallBuiltin("steam_ugc_create_query_all", {Val(0.0), Val(0.0), Val(1.0)});
    ASSERT_EQ(query.raw().Kind(), VALUE_INT64);
    // 480 is the app id set by StartWith, and the 1 is the built-in's third argument.
    EXPECT_TRUE(m_client.Called("query all 480 1"));
    SteamUGCDetails_t item{};
    item.m_nPublishedFileId = 11;
    item.m_eResult = 1;
    std::snprintf(item.m_rgchTitle, sizeof item.m_rgchTitle, "%s", "Cave");
    // The low 32 bits of a Steam id are the account number, here 5, which is what account_id_owner
    // must show below.
    item.m_ulSteamIDOwner = 0x0110000100000005ull;
    m_client.queryResults = {item, item};
    const double id = CallBuiltin("steam_ugc_send_query", {query}).raw().val;
    // Two items are returned out of five that match. The two counts differ so that num_results and
    // total_matching cannot be mixed up unnoticed.
    m_client.QueueResult(m_client.lastCall, SteamUGCQueryCompleted_t{9000, 1, 2, 5, false});
    Steam_Process();
    std::vector<SteamAnswer> answers = TakeAnswers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["event_type"], "ugc_query");
    EXPECT_EQ(answers[0]["id"], std::to_string(static_cast<int>(id)));
    EXPECT_EQ(answers[0]["num_results"], "2");
    EXPECT_EQ(answers[0]["total_matching"], "5");
    EXPECT_EQ(answers[0]["ugc_query_handle"], "int64:9000");
    ASSERT_EQ(answers[0].results.size(), 2u);
    EXPECT_EQ(answers[0].results[1].at("title"), "Cave");
    EXPECT_EQ(answers[0].results[1].at("published_file_id"), "int64:11");
    EXPECT_EQ(answers[0].results[1].at("account_id_owner"), "5");
    // The exact key count of an item map is fixed here, so adding or dropping a key in the item
    // details means changing this number as well.
    EXPECT_EQ(answers[0].results[1].size(), 27u);
    EXPECT_TRUE(m_client.Called("release 9000"));

    // No results: no list, released all the same.
    CallBuiltin("steam_ugc_send_query", {query});
    m_client.QueueResult(m_client.lastCall, SteamUGCQueryCompleted_t{9000, 1, 0, 0, true});
    Steam_Process();
    answers = TakeAnswers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].Has("results_list"));
    EXPECT_EQ(answers[0]["cached_data"], "1");
}

TEST_F(SteamUgcTest, InstalledItemFoldersAreReadableOnceAndOnlyForThisApp) {
    m_client.installed[1] = {4, (m_root / "workshop" / "item1").string()};
    // Set before StartWith because the subscribed items are looked up during registration. The
    // folder is already listed when the call returns.
    m_client.subscribed = {1};
    StartWith(m_client);
    EXPECT_EQ(Count("Found 1 subscribed items\n"), 1u);
    EXPECT_EQ(ReadEntries(), 1u);
    // The folder's files read through the game-folder rule; a sibling whose
    // name only starts the same does not.
    WriteFile(m_root / "workshop" / "item1" / "a.txt", "in");
    WriteFile(m_root / "workshop" / "item10" / "b.txt", "out");
    EXPECT_FALSE(LoadSave_GetBundlePath((m_root / "workshop" / "item1" / "a.txt").string().c_str()).empty());
    EXPECT_TRUE(LoadSave_GetBundlePath((m_root / "workshop" / "item10" / "b.txt").string().c_str()).empty());
    // Being listed opens the folder to the bundle lookup only; the save lookup still gives no path
    // for it.
    EXPECT_TRUE(LoadSave_GetSavePath((m_root / "workshop" / "item1" / "a.txt").string().c_str()).empty());

    // The two structures order their fields differently: the installed notice has the app id
    // first, the subscribed notice has the item first. The third notice is therefore item 2 of app
    // 999 and must be ignored.
    m_client.QueueNotice(ItemInstalled_t{480, 1});
    m_client.QueueNotice(ItemInstalled_t{480, 1});
    m_client.QueueNotice(RemoteStoragePublishedFileSubscribed_t{2, 999});
    Steam_Process();
    EXPECT_EQ(ReadEntries(), 1u);
    // The message was printed when the folder was first listed, and the repeated notices add
    // neither an entry nor a line. Each installed notice still gives the script an answer, hence
    // two answers below.
    EXPECT_EQ(Count("Adding Workshop Item to whitelist: "), 1u);
    const std::vector<SteamAnswer> answers = TakeAnswers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["event_type"], "ugc_item_installed");
    EXPECT_EQ(answers[0]["published_file_id"], "int64:1");

    // A legacy item allow-lists the folder of the file Steam names.
    m_client.installed[3] = {2 | 4, (m_root / "workshop" / "item10" / "b.txt").string()};
    const int32_t map = DsMapCreate();
    EXPECT_EQ(CallBuiltin("steam_ugc_get_item_install_info", {Val(3.0), Val(static_cast<double>(map))}).raw().val,
              1.0);
    EXPECT_EQ(SteamMapKeys(map).at("legacy_item"), "1");
    EXPECT_EQ(ReadEntries(), 2u);
    // The same file was refused earlier in this test, so only the new entry for its folder can
    // have made it readable.
    EXPECT_FALSE(LoadSave_GetBundlePath((m_root / "workshop" / "item10" / "b.txt").string().c_str()).empty());
    // Item 4 is unknown to the double. The call reuses the map filled for item 3, so the empty map
    // afterwards shows that old keys are removed on failure too.
    EXPECT_EQ(CallBuiltin("steam_ugc_get_item_install_info", {Val(4.0), Val(static_cast<double>(map))}).raw().val,
              0.0);
    EXPECT_TRUE(SteamMapKeys(map).empty());
    DS_DestroyMapById(map);
}

TEST_F(SteamUgcTest, TagsKeepTheTextsOfTheFirstRowAndProgressWithoutAMapAnswersOne) {
    StartWith(m_client);
    Val tags;
    // The row mixes a number with a text. The number is skipped without an error, and only "maps"
    // reaches the client.
    RValue* row = RefArray_NewRow(&tags, 2);
    row[0] = RValue_MakeReal(3.0);
    RValue_SetString(&row[1], "maps");
    EXPECT_EQ(CallBuiltin("steam_ugc_set_item_tags", {Val(1.0), tags}).raw().val, 1.0);
    EXPECT_TRUE(m_client.Called("tags maps"));
    // A plain text in place of an array is answered with 0 and, as the last check confirms, raises
    // no runtime error.
    EXPECT_EQ(CallBuiltin("steam_ugc_set_item_tags", {Val(1.0), Val("maps")}).raw().val, 0.0);
    EXPECT_EQ(CallBuiltin("steam_ugc_get_item_update_progress", {Val(1.0), Val(-1.0)}).raw().val, 1.0);
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
