// The asynchronous phase: results queued from other threads reach their
// event with async_load set, the map is destroyed after it; downloads report
// progress every step; only the asynchronous sub-kinds raise events.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/memory_manager.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/event_maps.h"
#include "platform/http_requests.h"
#include "runner/step/async_events.h"
#include "world/instance_create.h"
#include "runner/step_world_fixture.h"

namespace {

using Trace = std::vector<std::string>;

// A map value read during the event (a real, or -1 when absent).
double MapReal(int32_t map, const char* key) {
    // An id that no longer resolves gives -1, the same as an absent key.
    CDS_Map* m = DS_GetMap(map);
    if (m == nullptr) return -1;
    RValue k = RValue_MakeUndefined();
    RValue_SetString(&k, key);
    const CDS_MapEntry* e = m->Find(&k);
    // Only the temporary key is released. The entry belongs to the map and stays readable for the
    // next line.
    RValue_Release(&k);
    // Values that are not reals also give -1, so a test should not store -1 as a value it wants to
    // recognise.
    return e != nullptr && e->m_value.Kind() == VALUE_REAL ? e->m_value.val : -1;
}

// Fixture whose object 0 has events for sub-kinds 62, 69, 65, 68 and 50 of event type 7. When 65,
// 68 or 50 leaves no trace, the dispatch has refused it; a missing event is not the cause.
class AsyncEventsTest : public StepWorld {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        Kind(0, "obj_net", {{7, 62}, {7, 69}, {7, 65}, {7, 68}, {7, 50}});
        g_AsyncLoadMap = -1;
    }
    void TearDown() override {
        // The request list is global, so anything still queued after a failed test is dropped here
        // before the next test can see it.
        HttpRequests_FreeAll();
        StepWorld::TearDown();
    }
};

TEST_F(AsyncEventsTest, ResultsPostedFromAnotherThreadRaiseTheirEventsInOrder) {
    CInstance* i = Spawn(0);
    std::vector<double> seen;
    std::vector<int32_t> maps;
    // The map is read inside the event because it no longer exists once the phase has returned;
    // only its id is kept for the check afterwards.
    auto look = [&](CInstance*, CInstance*) {
        maps.push_back(g_AsyncLoadMap);
        seen.push_back(MapReal(g_AsyncLoadMap, "result"));
    };
    On(0, 7, 62, look);
    On(0, 7, 69, look);
    std::thread producer([] {
        Async_PostMapEvent(CreateDsMap(1, "result", 7.0, static_cast<const char*>(nullptr)), 62);
        Async_PostMapEvent(CreateDsMap(1, "result", 9.0, static_cast<const char*>(nullptr)), 69);
    });
    // Joining first guarantees that both results are queued, 62 before 69, when the phase starts.
    // The handlers then run on this thread, so the vectors need no lock.
    producer.join();
    Run_AsyncEvents();
    const std::string id = std::to_string(i->i_id);
    EXPECT_EQ(Take(), (Trace{"obj_net:7:62:" + id, "obj_net:7:69:" + id}));
    EXPECT_EQ(seen, (std::vector<double>{7, 9}));
    ASSERT_EQ(maps.size(), 2u);
    for (int32_t m : maps) EXPECT_EQ(DS_GetMap(m), nullptr) << "map " << m << " destroyed after its event";
    EXPECT_EQ(g_AsyncLoadMap, -1);
    EXPECT_EQ(g_pHttpRequestHead, nullptr);
    // Nothing left for the next phase.
    Run_AsyncEvents();
    EXPECT_EQ(Take(), Trace{});
}

TEST_F(AsyncEventsTest, OnlyAsynchronousSubKindsRaiseEventsAndEveryMapIsFreed) {
    Spawn(0);
    const struct {
        int32_t sub;
        bool raised;
    } cases[] = {{62, true}, {69, true}, {65, false}, {68, false}, {50, false}, {10, false}};
    for (const auto& c : cases) {
        const int32_t map = CreateDsMap(1, "status", 0.0, static_cast<const char*>(nullptr));
        // The map passes to the queue with this call: the phase destroys it even when the sub-kind
        // raises no event.
        Async_PostMapEvent(map, c.sub);
        Run_AsyncEvents();
        EXPECT_EQ(Take().size(), c.raised ? 1u : 0u) << "sub-kind " << c.sub;
        EXPECT_EQ(DS_GetMap(map), nullptr) << "sub-kind " << c.sub;
    }
    EXPECT_TRUE(Async_IsDispatchedSubKind(67));
    EXPECT_FALSE(Async_IsDispatchedSubKind(66));
    // Without a valid map nothing is queued and the post answers -1.
    EXPECT_EQ(Async_PostMapEvent(-1, 62), -1);
}

namespace download {

// Keeps the id of the map made by Process, so that a test can check it was destroyed after the
// phase.
int32_t g_finishedMap = -1;
// Completion callback: it hands its map back through asyncLoad and answers with the sub-kind to
// raise. A record with id 0 answers 0, which raises nothing.
int32_t Process(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
    *asyncLoad = g_finishedMap = CreateDsMap(1, "status", 0.0, static_cast<const char*>(nullptr));
    return record->m_id == 0 ? 0 : 62;
}

}  // namespace download

// Two steps with the request unfinished each raise an event with status 1. Once the state is
// complete, Process supplies the map with status 0, giving 1, 1, 0.
TEST_F(AsyncEventsTest, DownloadsReportProgressEveryStepUntilComplete) {
    Spawn(0);
    std::vector<double> statuses;
    On(0, 7, 62, [&](CInstance*, CInstance*) { statuses.push_back(MapReal(g_AsyncLoadMap, "status")); });
    auto* request = new HTTP_REQ_CONTEXT();
    request->m_id = 4;
    request->m_pProcess = download::Process;
    request->m_contentLength = 100;
    HttpRequests_Queue(request);
    for (int step = 0; step < 2; ++step) {
        request->m_received = 50 * step;
        Run_AsyncEvents();
    }
    request->m_state = HTTP_REQ_COMPLETE;
    Run_AsyncEvents();
    EXPECT_EQ(statuses, (std::vector<double>{1, 1, 0}));
    // The list has let go of the request, so the test neither reads nor deletes it from here on.
    EXPECT_EQ(g_pHttpRequestHead, nullptr);
    EXPECT_EQ(DS_GetMap(download::g_finishedMap), nullptr);
    // Empties the trace of the three events above, so the check on the quiet request starts from
    // nothing.
    Take();

    // A callback answering below 60 raises nothing; its map is freed all the same.
    auto* quiet = new HTTP_REQ_CONTEXT();
    quiet->m_id = 0;
    quiet->m_state = HTTP_REQ_COMPLETE;
    quiet->m_pProcess = download::Process;
    HttpRequests_Queue(quiet);
    Run_AsyncEvents();
    EXPECT_EQ(Take(), Trace{});
    EXPECT_EQ(DS_GetMap(download::g_finishedMap), nullptr);
}

// The handler creates another instance of the same object. If the new one also received this
// event, the trace would hold more than one entry; instead there is one entry and two instances.
TEST_F(AsyncEventsTest, InstanceMadeByTheHandlerDoesNotReceiveTheSameEvent) {
    CInstance* first = Spawn(0);
    On(0, 7, 62, [](CInstance*, CInstance*) { Command_InstanceCreate(0, 0, 0); });
    Async_PostMapEvent(CreateDsMap(1, "id", 1.0, static_cast<const char*>(nullptr)), 62);
    Run_AsyncEvents();
    EXPECT_EQ(Take(), Trace{"obj_net:7:62:" + std::to_string(first->i_id)});
    EXPECT_EQ(m_room->m_instanceCount, 2);
}

TEST_F(AsyncEventsTest, RequestsAtTheHeadComeFirstAndResultsPostedByHandlersArriveInTheSamePass) {
    Spawn(0);
    std::vector<double> order;
    Async_PostMapEvent(CreateDsMap(1, "n", 2.0, static_cast<const char*>(nullptr)), 62);
    // A request made later but already finished lies at the head.
    auto* request = new HTTP_REQ_CONTEXT(nullptr, 0, download::Process, nullptr, nullptr, false);
    // This constructor has already put the request on the list, so no HttpRequests_Queue call
    // follows, unlike for the default-constructed requests above.
    request->m_state = HTTP_REQ_COMPLETE;
    // A nonzero id makes Process answer 62, so this request raises an event.
    request->m_id = 1;
    On(0, 7, 62, [&](CInstance*, CInstance*) {
        double n = MapReal(g_AsyncLoadMap, "n");
        if (n < 0) n = 1;  // the request's own map has no "n"
        order.push_back(n);
        // Posts while the phase is still walking the list. The test for 2 ends the chain, since
        // the event for 3 posts nothing more.
        if (n == 2) Async_PostMapEvent(CreateDsMap(1, "n", 3.0, static_cast<const char*>(nullptr)), 62);
    });
    Run_AsyncEvents();
    EXPECT_EQ(order, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(g_pHttpRequestHead, nullptr);
    EXPECT_EQ(g_AsyncLoadMap, -1);
}


// A recording result: the event sees its buffer, which is freed after it.
TEST_F(AsyncEventsTest, ABufferPostedWithItsMapLivesUntilTheEventHasRun) {
    Kind(1, "obj_mic", {{7, 73}});
    Spawn(1);
    const int32_t buffer = Buffer_Create(64, BUFFER_FAST, 0);
    bool alive = false;
    // Sampled during the event, because the buffer is gone by the time Run_AsyncEvents returns.
    On(1, 7, 73, [&](CInstance*, CInstance*) { alive = Buffer_Get(buffer) != nullptr; });
    // The buffer id is given twice: inside the map for the event to read, and as the last argument
    // so that the phase frees the buffer afterwards.
    Async_PostMapEventWithBuffer(CreateDsMap(1, "buffer_id", static_cast<double>(buffer),
                                             static_cast<const char*>(nullptr)),
                                 73, buffer);
    Run_AsyncEvents();
    EXPECT_TRUE(alive);
    EXPECT_EQ(Buffer_Get(buffer), nullptr);
}

}  // namespace
