// The interaction built-ins over the dialog queue, answered by the
// auto-responder: their request ids and the maps of event 63.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ds_map.h"
#include "data/event_maps.h"
#include "platform/builtins_dialogs.h"
#include "platform/dialogs.h"
#include "platform/gestures.h"
#include "platform/http_requests.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace {

// Calls the dialog and gesture built-ins by name, as a script would, and reads the maps that event
// 63 would hand to the game. SetUp registers the built-ins in an emptied function table and
// installs a responder that answers with the text "7", so no window is needed. Call runs a
// built-in and releases its arguments, TakeMap then delivers one finished request, and Real reads
// a number from the resulting map. The dialogs, requests, function table and gesture settings are
// shared by the whole program, so TearDown puts them back.
class DialogBuiltins : public ::testing::Test {
protected:
    void SetUp() override {
        // Records other tests of the program queued (gamepad connections)
        // would come first on the request list.
        HttpRequests_FreeAll();
        // The table is emptied before the three Init calls fill it, so entries left by another
        // test cannot be found by name.
        Function_Free();
        Function_Dialogs_Init();
        Function_Highscore_Init();
        Function_Gesture_Init();
        DialogAutoAnswer a;
        a.useText = true;
        a.text = "7";
        Dialog_SetAutoResponder(&a);
    }
    void TearDown() override {
        Dialog_FreeAll();
        Dialog_SetAutoResponder(nullptr);
        HttpRequests_FreeAll();
        Function_Free();
        g_GestureSettings = GestureSettings{};
    }
    // Calls a built-in by name with texts and numbers.
    RValue Call(const char* name, std::vector<RValue> args) {
        int32_t id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Function_GetInfo(id, &record, &fn, &argc, &flag);
        // A built-in has a fixed argument count, and a call in these tests must pass exactly that
        // many.
        EXPECT_EQ(argc, static_cast<int32_t>(args.size())) << name;
        RValue result = RValue_MakeUndefined();
        Function_CallRecord(record, &result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
        for (RValue& v : args) RValue_Release(&v);
        return result;
    }
    static RValue Str(const char* s) {
        RValue v = RValue_MakeUndefined();
        RValue_SetString(&v, s);
        return v;
    }
    static RValue Num(double d) {
        RValue v = RValue_MakeUndefined();
        RValue_SetReal(&v, d);
        return v;
    }
    // The oldest finished record's map, as the asynchronous phase takes it.
    int32_t TakeMap(int32_t* sub) {
        HTTP_REQ_CONTEXT* done = nullptr;
        // The loop has no break on purpose: the last finished record it meets is the oldest one.
        for (HTTP_REQ_CONTEXT* r = g_pHttpRequestHead; r != nullptr; r = r->m_pNext)
            if (r->m_state == HTTP_REQ_COMPLETE) done = r;
        if (done == nullptr) return -1;
        // Walking the links instead of the records lets one assignment remove the record whether
        // it is the head or further down.
        for (HTTP_REQ_CONTEXT** at = &g_pHttpRequestHead; *at != nullptr; at = &(*at)->m_pNext)
            if (*at == done) {
                *at = done->m_pNext;
                break;
            }
        int32_t map = -1;
        *sub = done->m_pProcess(done, done->m_pUserData, &map);
        // The record may go only now, because its process function has just used it to build the
        // map. The map lives on, and the test must destroy it.
        delete done;
        return map;
    }
    static double Real(int32_t map, const char* key) {
        RValue k = Str(key);
        // A missing map and a missing key both give -1, which no status or value expected here can
        // equal. The entry belongs to the map, so the key can be released before the entry is
        // read.
        const CDS_MapEntry* e = DS_GetMap(map) != nullptr ? DS_GetMap(map)->Find(&k) : nullptr;
        RValue_Release(&k);
        return e != nullptr ? RValue_ToReal(&e->m_value) : -1.0;
    }
};

TEST_F(DialogBuiltins, AsyncMessageAndStringGiveEvent63Maps) {
    RValue message = Call("show_message_async", {Str("saved")});
    // The second argument is a number although the dialog asks for text, and the answer below is
    // the responder's 7, not this 3.
    RValue text = Call("get_string_async", {Str("how many?"), Num(3)});
    int32_t sub = 0;
    // Requests are delivered in the order they were made, so the message comes first and the
    // string second.
    const int32_t first = TakeMap(&sub);
    EXPECT_EQ(sub, 63);
    EXPECT_EQ(Real(first, "id"), message.val);
    EXPECT_EQ(Real(first, "status"), 1.0);
    EXPECT_EQ(DS_GetMap(first)->Size(), 2);
    const int32_t second = TakeMap(&sub);
    EXPECT_EQ(sub, 63);
    EXPECT_EQ(Real(second, "id"), text.val);
    EXPECT_EQ(Real(second, "value"), 7.0);
    EXPECT_EQ(Real(second, "status"), 1.0);
    DS_DestroyMapById(first);
    DS_DestroyMapById(second);
}

TEST_F(DialogBuiltins, DeprecatedFormsQueueTheirMessage) {
    const char* const names[] = {"show_question", "get_string", "get_integer"};
    for (const char* name : names) {
        std::vector<RValue> args = {Str("x")};
        // show_question takes the text alone and the other two need a second argument; Call checks
        // the count.
        if (std::string(name) != "show_question") args.push_back(Num(0));
        Call(name, std::move(args));
        int32_t sub = 0;
        const int32_t map = TakeMap(&sub);
        EXPECT_EQ(sub, 63) << name;
        // Two entries, id and status, show that no entered text or value comes with the answer.
        EXPECT_EQ(DS_GetMap(map)->Size(), 2) << name;  // a message dialog's map
        DS_DestroyMapById(map);
    }
}

TEST_F(DialogBuiltins, GestureTimesAreSecondsKeptAsMicroseconds) {
    Call("gesture_double_tap_time", {Num(0.3)});
    // 0.3 seconds times 1000000 is stored as 300000, and the getter divides it back to 0.3.
    EXPECT_EQ(g_GestureSettings.doubleTapTime, 300000);
    EXPECT_DOUBLE_EQ(Call("gesture_get_double_tap_time", {}).val, 0.3);
    // A count of zero is kept as given and not raised to one.
    Call("gesture_tap_count", {Num(0)});
    EXPECT_EQ(Call("gesture_get_tap_count", {}).val, 0.0);
}

}  // namespace
