// The script-callback queue, cloud saves and the push queue.
#include <string>
#include <vector>

#include "data/ds_map.h"
#include "data/event_maps.h"
#include "gamedata/scripts.h"
#include "platform/http_requests.h"
#include "runner/step/async_events.h"
#include "script/vm/compiled_game.h"
#include "services/cloud_files.h"
#include "services/push_notifications.h"
#include "services/script_callbacks.h"
#include "services_test_support.h"

namespace {

// Arguments of one recorded call, split by type. The order within each list is kept, the order
// between texts and numbers is not.
struct Call {
    std::vector<std::string> texts;
    std::vector<double> reals;
};
std::vector<Call> g_calls;

// Stands in for a compiled script. Queued callbacks belong to no instance, so self and other must
// both be null. The result is handed back untouched.
RValue* RecordCall(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(other, nullptr);
    Call call;
    for (int32_t i = 0; i < argc; ++i) {
        // Whatever is not a string is recorded through its number field, so the tests should pass
        // only texts and reals.
        if (args[i]->Kind() == VALUE_STRING) call.texts.push_back(RValue_GetString(args[i]));
        else call.reals.push_back(args[i]->val);
    }
    g_calls.push_back(call);
    return result;
}
CompiledCodeEntry g_recordEntry = {"lwl_Script_on_platform", nullptr, RecordCall};

// Defines script 0 as the recorder, so a queued index of 0 ends in g_calls. Queue, scripts and
// HTTP requests are global and are cleared again afterwards.
class CallbacksTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Script_FreeAll();
        Script_Define(0, "on_platform", &g_recordEntry);
        Zoko_ClearScriptCallbacks();
        g_calls.clear();
    }
    void TearDown() override {
        // The queue is emptied before the scripts are freed, so no queued index outlives the
        // script it names.
        Zoko_ClearScriptCallbacks();
        Script_FreeAll();
        HttpRequests_FreeAll();
        ServicesTest::TearDown();
    }
};

TEST_F(CallbacksTest, AQueuedCallbackRunsInTheNextAsynchronousPhase) {
    Val args[2] = {Val("abc"), Val(2.5)};
    RValue raw[2] = {args[0].raw(), args[1].raw()};
    Zoko_QueueScriptCallback(0, 2, raw);
    // The queue counts values, not callbacks: script index, argument count and two arguments make
    // 4.
    EXPECT_EQ(Zoko_ScriptCallbackQueueSize(), 4);
    EXPECT_TRUE(g_calls.empty());
    Run_AsyncEvents();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].texts, std::vector<std::string>{"abc"});
    EXPECT_EQ(g_calls[0].reals, std::vector<double>{2.5});
    EXPECT_EQ(Zoko_ScriptCallbackQueueSize(), 0);
    // A second phase finds the queue empty, so the script has run exactly once.
    Run_AsyncEvents();
    EXPECT_EQ(g_calls.size(), 1u);
}

// The queue is a flat run of values without marks between callbacks, so dropping one value changes
// how the following ones are read.
TEST_F(CallbacksTest, ANegativeFirstValueIsDroppedAlone) {
    Zoko_QueueScriptCallback(-1, 0, nullptr);  // -1, then 0
    Run_AsyncEvents();
    // The 0 left behind is script 0 with no count: one call without arguments.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_TRUE(g_calls[0].texts.empty());
    EXPECT_TRUE(g_calls[0].reals.empty());
    EXPECT_EQ(TakeError(), "");
}

TEST_F(CallbacksTest, CloudSavesAnswerTheNextRequestIdAndCreateNoRequest) {
    const double id = CallBuiltin("cloud_string_save", {Val("data"), Val("desc")}).raw().val;
    // The answer is the id the next HTTP request would get. It is not used up, which is why the
    // later calls return the same number.
    EXPECT_EQ(id, HttpRequests_PeekNextId());
    EXPECT_EQ(CallBuiltin("cloud_string_save", {Val("data"), Val("desc")}).raw().val, id);
    EXPECT_EQ(CallBuiltin("cloud_synchronise", {}).raw().val, id);
    EXPECT_EQ(CallBuiltin("cloud_string_save", {Val("data")}).raw().val, 0.0);
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
    EXPECT_EQ(CallBuiltin("cloud_string_save", {Val(1.0), Val(2.0)}).raw().val, 0.0);
    EXPECT_NE(TakeError().find("Illegal argument type"), std::string::npos);
}

// Data the replaced save hook received last.
std::string g_savedData;

TEST_F(CallbacksTest, CloudFileSaveReadsTheSaveAreaBeforeTheGameFolder) {
    // The fixture does not restore the cloud hooks, so the test keeps a copy and puts it back at
    // its end. Leaving early would carry the hook into later tests.
    const CloudPlatform saved = g_CloudPlatform;
    g_CloudPlatform.save = [](const char* data, const char*, TCloudComplete) { g_savedData = data; };
    // The two copies differ in content, so the saved data tells which folder was read.
    WriteFile(m_root / "game" / "both.txt", "game copy");
    WriteFile(m_root / "save" / "both.txt", "save copy");
    WriteFile(m_root / "game" / "game_only.txt", "shipped");
    EXPECT_EQ(CallBuiltin("cloud_file_save", {Val("both.txt"), Val("d")}).raw().val, HttpRequests_PeekNextId());
    EXPECT_EQ(g_savedData, "save copy");
    CallBuiltin("cloud_file_save", {Val("game_only.txt"), Val("d")});
    EXPECT_EQ(g_savedData, "shipped");
    // Clears "shipped", so the check below would notice data passed on for the missing file.
    g_savedData.clear();
    EXPECT_EQ(CallBuiltin("cloud_file_save", {Val("missing.txt"), Val("d")}).raw().val, 0.0);
    EXPECT_EQ(g_savedData, "");
    EXPECT_NE(ConsoleText().find("ERROR!!! :: Failed to open file: missing.txt\n"), std::string::npos);
    g_CloudPlatform = saved;
}

TEST_F(CallbacksTest, CloudResultMapsFollowTheStatus) {
    struct Row {
        int32_t status;
        std::string bytes;
        const char* error;        // null: real 0
        const char* result;
        const char* description;
    };
    // Status 0 splits the bytes at the first zero: "abc" is the description and "xyz" the result;
    // without a zero all of it is description. Status -1 puts the bytes in the error text, status
    // 3 in the result. The explicit length 7 is needed because a plain literal would end at the
    // embedded zero.
    const Row rows[] = {
        {0, std::string("abc\0xyz", 7), nullptr, "xyz", "abc"},
        {0, "abc", nullptr, "", "abc"},
        {-1, "abc", "abc", nullptr, nullptr},
        {3, "done", nullptr, "done", nullptr},
    };
    for (const Row& row : rows) {
        HTTP_REQ_CONTEXT record;
        record.m_id = 42;
        record.m_httpStatus = row.status;
        record.m_pData = reinterpret_cast<uint8_t*>(const_cast<char*>(row.bytes.data()));
        record.m_received = static_cast<int32_t>(row.bytes.size());
        int32_t map = -1;
        EXPECT_EQ(Cloud_OnComplete(&record, nullptr, &map), 67);
        // The bytes belong to the row, so the record gives up its pointer before it is destroyed.
        record.m_pData = nullptr;
        CDS_Map* m = DS_GetMap(map);
        ASSERT_NE(m, nullptr);
        // Reads a key as text while keeping three cases apart: a missing key, a number wrapped as
        // <real ...>, and a plain string. A real 0 therefore can't pass for an empty text.
        auto text = [&](const char* key) -> std::string {
            Val k(key);
            const CDS_MapEntry* e = m->Find(&k.raw());
            if (e == nullptr) return "<missing>";
            const RValue& v = e->m_value;
            return v.Kind() == VALUE_STRING ? RValue_GetString(&v) : "<real " + std::to_string(v.val) + ">";
        };
        const std::string zero = "<real 0.000000>";
        EXPECT_EQ(text("id"), "<real 42.000000>");
        EXPECT_EQ(text("status"), "<real " + std::to_string(static_cast<double>(row.status)) + ">");
        EXPECT_EQ(text("errorString"), row.error ? row.error : zero) << row.status;
        EXPECT_EQ(text("resultString"), row.result ? row.result : zero) << row.status;
        EXPECT_EQ(text("description"), row.description ? row.description : zero) << row.status;
        // Each completion creates a new map, which the test has to destroy itself.
        DS_DestroyMapById(map);
    }
}

TEST_F(CallbacksTest, PushBuiltinsAnswerFixedValuesAndTheQueueIsNewestFirst) {
    InitPushFunctions();
    EXPECT_EQ(CallBuiltin("push_local_notification", {Val(1.0), Val(2.0), Val("t"), Val("m")}).raw().val, 0.0);
    EXPECT_NE(ConsoleText().find("Push notification functionality not supported on this platform\n"),
              std::string::npos);
    for (const char* name : {"push_get_first_local_notification", "push_get_next_local_notification",
                             "push_cancel_local_notification"})
        EXPECT_EQ(CallBuiltin(name, {Val(0.0)}).raw().val, -1.0) << name;
    // The flag is stored as 0xFF, not as the 0x1FF passed in. New events go in at the head, so
    // this one ends up second.
    Push_QueueEvent(0x1FF, 3, "older");
    Push_QueueEvent(1, 4, "newer");
    ASSERT_NE(Push_QueueHead(), nullptr);
    EXPECT_STREQ(Push_QueueHead()->text, "newer");
    EXPECT_STREQ(Push_QueueHead()->next->text, "older");
    EXPECT_EQ(Push_QueueHead()->next->flag, 0xFFu);
    Push_ClearQueue();
    EXPECT_EQ(Push_QueueHead(), nullptr);
}

}  // namespace
