// The http_* requests end to end against a loopback server: progress maps
// while a GET arrives, then the final event 62 with the body, status and
// response headers; POST and custom requests with their headers; replies
// written into a buffer; failures reported as results.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/file_names.h"
#include "base/file_writer.h"
#include "base/shared_library.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/event_maps.h"
#include "platform/http_bridge.h"
#include "platform/http_load_save.h"
#include "platform/http_requests.h"
#include "platform/shell.h"
#include "platform_net/loopback_server.h"
#include "runner/step/async_events.h"
#include "runner/step_world_fixture.h"
#include "support/program_needs.h"

namespace {

// What a handler saw of one event 62.
struct Seen {
    double id = -1, status = -9, httpStatus = -1, size = -1, contentLength = -1, resultReal = -1;
    std::string result, url, header;
};

const CDS_MapEntry* Entry(int32_t map, const char* key) {
    CDS_Map* m = DS_GetMap(map);
    if (m == nullptr) return nullptr;
    RValue k = RValue_MakeUndefined();
    RValue_SetString(&k, key);
    const CDS_MapEntry* e = m->Find(&k);
    RValue_Release(&k);
    return e;
}
double Real(int32_t map, const char* key) {
    const CDS_MapEntry* e = Entry(map, key);
    return e != nullptr && e->m_value.Kind() == VALUE_REAL ? e->m_value.val : -1;
}
std::string Text(int32_t map, const char* key) {
    const CDS_MapEntry* e = Entry(map, key);
    const char* s = e != nullptr ? RValue_GetString(&e->m_value) : nullptr;
    return s != nullptr ? s : "";
}

class HttpEvents : public StepWorld {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        Kind(0, "obj_http", {{7, 62}});
        Spawn(0);
        g_AsyncLoadMap = -1;
        On(0, 7, 62, [this](CInstance*, CInstance*) {
            const int32_t m = g_AsyncLoadMap;
            Seen s;
            s.id = Real(m, "id");
            s.status = Real(m, "status");
            s.httpStatus = Real(m, "http_status");
            s.size = Real(m, "sizeDownloaded");
            s.contentLength = Real(m, "contentLength");
            s.resultReal = Real(m, "result");
            s.result = Text(m, "result");
            s.url = Text(m, "url");
            s.header = Text(static_cast<int32_t>(Real(m, "response_headers")), "X-Test");
            m_seen.push_back(s);
        });
    }
    void TearDown() override {
        HttpBridge_Shutdown();
        HttpRequests_FreeAll();
        StepWorld::TearDown();
    }
    // Runs asynchronous phases until the request's final event (bounded).
    Seen RunUntilDone(int32_t id, LoopbackServer* slow = nullptr) {
        for (int i = 0; i < 1000; ++i) {
            Run_AsyncEvents();
            for (const Seen& s : m_seen)
                if (s.id == id && s.status != 1) return s;
            if (slow != nullptr && !m_seen.empty()) slow->ReleaseSlow();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "no final event for request " << id;
        return Seen{};
    }

    std::vector<Seen> m_seen;
};

TEST_F(HttpEvents, GetReportsProgressThenTheResult) {
    LoopbackServer server;
    const int32_t id = Http_Get(server.Url("/slow").c_str());
    ASSERT_GE(id, 0);
    const Seen last = RunUntilDone(id, &server);
    ASSERT_GE(m_seen.size(), 2u);
    const Seen& progress = m_seen.front();
    EXPECT_EQ(progress.id, id);
    EXPECT_EQ(progress.status, 1);
    EXPECT_EQ(progress.contentLength, 10);
    EXPECT_EQ(progress.size, 5);
    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(last.result, "0123456789");
    EXPECT_EQ(last.httpStatus, 200);
    EXPECT_EQ(last.url, server.Url("/slow"));
    EXPECT_EQ(g_AsyncLoadMap, -1);
    EXPECT_EQ(g_pHttpRequestHead, nullptr);
}

// While a message box waits (or the game is paused) no asynchronous phase
// runs: the transfer still advances, and its result is there for the next one.
TEST_F(HttpEvents, TransfersAdvanceWhileABoxWaits) {
    LoopbackServer server;
    const int32_t id = Http_Get(server.Url("/hello").c_str());
    ASSERT_GE(id, 0);
    HTTP_REQ_CONTEXT* record = nullptr;
    for (HTTP_REQ_CONTEXT* r = g_pHttpRequestHead; r != nullptr; r = r->m_pNext)
        if (r->m_id == id) record = r;
    ASSERT_NE(record, nullptr);
    for (int i = 0; i < 1000 && record->m_state != HTTP_REQ_COMPLETE; ++i) {
        Shell_ServiceWhileWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(record->m_state, HTTP_REQ_COMPLETE);
    EXPECT_TRUE(m_seen.empty());
    const Seen last = RunUntilDone(id);
    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(last.httpStatus, 200);
}

TEST_F(HttpEvents, ResponseHeadersReachTheGame) {
    LoopbackServer server;
    const Seen last = RunUntilDone(Http_Get(server.Url("/hello").c_str()));
    EXPECT_EQ(last.result, "hello world");
    EXPECT_EQ(last.header, "yes");
}

TEST_F(HttpEvents, PostSendsTheTextAsAForm) {
    LoopbackServer server;
    const Seen last = RunUntilDone(Http_PostString(server.Url("/echo").c_str(), "a=1&b=two"));
    EXPECT_EQ(last.httpStatus, 201);
    EXPECT_EQ(last.result.rfind("POST /echo HTTP/1.1\r\n", 0), 0u) << last.result;
    EXPECT_NE(last.result.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_EQ(last.result.substr(last.result.size() - 9), "a=1&b=two");
    // A POST raises no progress: the only event is the result.
    EXPECT_EQ(m_seen.size(), 1u);
}

TEST_F(HttpEvents, RequestSendsMethodHeadersAndBody) {
    LoopbackServer server;
    const int32_t headers = DS_NewMap(0);
    DS_MapAddTextChecked(headers, "X-One", "1");
    DS_MapAddTextChecked(headers, "X-Bad", "x\r\nX-Injected: 1");
    DS_MapAddRealChecked(headers, "X-Real", 2);
    const Seen last = RunUntilDone(Http_Request(server.Url("/echo").c_str(), "PUT", headers, "payload", -1));
    EXPECT_EQ(last.result.rfind("PUT /echo HTTP/1.1\r\n", 0), 0u) << last.result;
    EXPECT_NE(last.result.find("\r\nX-One: 1\r\n"), std::string::npos);
    EXPECT_EQ(last.result.find("X-Injected"), std::string::npos);
    EXPECT_EQ(last.result.find("X-Real"), std::string::npos);
    EXPECT_EQ(last.result.substr(last.result.size() - 7), "payload");
    DS_DestroyMapSlot(headers);
}

TEST_F(HttpEvents, RequestWithAnEmptyBufferReceivesTheReplyInIt) {
    LoopbackServer server;
    const int32_t buffer = Buffer_Create(1, BUFFER_GROW, 1);
    const Seen last = RunUntilDone(Http_Request(server.Url("/hello").c_str(), "GET", -1, nullptr, buffer));
    EXPECT_EQ(last.resultReal, 11);
    EXPECT_EQ(last.size, 11);
    IBuffer* b = Buffer_Get(buffer);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b->m_pData), 11), "hello world");
    Buffer_Free(buffer);
}

TEST_F(HttpEvents, ABufferDeletedBeforeTheReplyIsLeftAlone) {
    LoopbackServer server;
    const int32_t buffer = Buffer_Create(1, BUFFER_GROW, 1);
    const int32_t id = Http_Request(server.Url("/hello").c_str(), "GET", -1, nullptr, buffer);
    Buffer_Free(buffer);
    const Seen last = RunUntilDone(id);
    EXPECT_EQ(last.resultReal, -1);
}

TEST_F(HttpEvents, FailuresArriveAsResults) {
    int32_t closedPort = 0;
    {
        LoopbackServer gone;
        closedPort = std::stoi(gone.Url("").substr(17));
    }
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    const Seen a = RunUntilDone(Http_Get(refused.c_str()));
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.httpStatus, 0);
    EXPECT_EQ(a.result, "unknown error");
    // A redirect may lead only to another web address.
    LoopbackServer server;
    const Seen b = RunUntilDone(Http_Get(server.Url("/redirect-ftp").c_str()));
    EXPECT_EQ(b.result, "unknown error");
}

// libcurl and the libraries it needs are not loaded when the program starts;
// the first request opens it.
TEST_F(HttpEvents, LibcurlIsOpenedByTheFirstRequestNotAtStart) {
    EXPECT_FALSE(test_support::ProgramNeeds("libcurl."));
    LoopbackServer server;
    const Seen seen = RunUntilDone(Http_Get(server.Url("/hello").c_str()));
    EXPECT_EQ(seen.httpStatus, 200);
    EXPECT_TRUE(LazyLibrary::IsLoaded("libcurl.so.4"));
}

TEST_F(HttpEvents, GetFileWritesTheBodyIntoTheSaveArea) {
    LoopbackServer server;
    const auto save = std::filesystem::temp_directory_path() / ("zivuzo_http_" + std::to_string(::getpid()));
    std::filesystem::create_directories(save);
    File_SetSaveArea(save.c_str());
    const Seen last = RunUntilDone(Http_GetFile(server.Url("/hello").c_str(), "down/hello.txt"));
    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(last.result, (save / "down/hello.txt").string());
    FileWriter_WaitAll();  // the disk itself holds the body once queued saves land
    std::ifstream in(save / "down/hello.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello world");
    File_SetSaveArea(nullptr);
    std::filesystem::remove_all(save);
}

}  // namespace
