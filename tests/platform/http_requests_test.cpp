// Request records without a network: construction order and ids, header
// lines, completion, received-bytes updates, and the header text and url
// rules of the HTTP built-ins.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/event_maps.h"
#include "platform/http_load_save.h"
#include "platform/http_requests.h"

namespace {

// Drives the HTTP request records by hand, with the test playing the part of the network. A record
// links itself into the list at g_pHttpRequestHead as it is constructed, so the tests never delete
// what Make returns; HttpRequests_FreeAll releases the list after each test of the fixture.
// HttpRequest_Progress and HttpRequest_Complete find their record by id, and MapText shows what
// reached its header map, with a different marker for a missing map, a missing key and a value
// that is not text. The HttpRules tests need no record and run without the fixture.
std::string MapText(int32_t map, const char* key) {
    CDS_Map* m = DS_GetMap(map);
    if (m == nullptr) return "<no map>";
    RValue k = RValue_MakeUndefined();
    RValue_SetString(&k, key);
    const CDS_MapEntry* e = m->Find(&k);
    // The key is needed only for the lookup; the entry found belongs to the map, so releasing the
    // key first does not touch it.
    RValue_Release(&k);
    if (e == nullptr) return "<absent>";
    const char* s = RValue_GetString(&e->m_value);
    return s != nullptr ? s : "<not text>";
}

class HttpRequests : public ::testing::Test {
protected:
    void TearDown() override { HttpRequests_FreeAll(); }
    // The capacity is the size of the body block allocated up front; with 0 there is no block and
    // m_pData stays null.
    static HTTP_REQ_CONTEXT* Make(int32_t capacity, bool append = false) {
        return new HTTP_REQ_CONTEXT("http://127.0.0.1/x", capacity, nullptr, nullptr, nullptr, append);
    }
};

TEST_F(HttpRequests, RequestsGoToTheHeadAndPostedEventsToTheEnd) {
    const int32_t first = HttpRequests_PeekNextId();
    HTTP_REQ_CONTEXT* a = Make(16);
    Async_PostMapEvent(CreateDsMap(1, "n", 1.0, static_cast<const char*>(nullptr)), 62);
    HTTP_REQ_CONTEXT* b = Make(0);
    EXPECT_EQ(a->m_id, first);
    // The posted event took an id from the same counter in between: a has first, the event first +
    // 1 and b first + 2.
    EXPECT_EQ(b->m_id, first + 2);
    EXPECT_EQ(g_pHttpRequestHead, b);
    EXPECT_EQ(b->m_pNext, a);
    // The list now reads b, a, event. The event is complete from the start, as there is no
    // transfer to wait for.
    ASSERT_NE(a->m_pNext, nullptr);
    EXPECT_EQ(a->m_pNext->m_state, HTTP_REQ_COMPLETE);
    EXPECT_EQ(a->m_state, HTTP_REQ_PENDING);
    EXPECT_EQ(a->m_httpStatus, 200);
    // A new body block is filled with 0xFF, not with zeros.
    EXPECT_EQ(a->m_pData[0], 0xFF);
    EXPECT_EQ(b->m_pData, nullptr);
    EXPECT_NE(DS_GetMap(a->m_headerMap), nullptr);
}

TEST_F(HttpRequests, HeaderLinesKeepTheFirstValueAndSkipLinesWithoutSeparator) {
    HTTP_REQ_CONTEXT* r = Make(0);
    // Lines may end in CR LF or in LF alone. The empty line and "Z" add nothing, and the second
    // "A" does not replace the first, which leaves two entries.
    HttpRequest_ParseHeaders(r, "A: 1\r\nB: 2\r\n\r\nZ\nA: 3\n");
    EXPECT_EQ(MapText(r->m_headerMap, "A"), "1");
    EXPECT_EQ(MapText(r->m_headerMap, "B"), "2");
    EXPECT_EQ(MapText(r->m_headerMap, "Z"), "<absent>");
    EXPECT_EQ(DS_GetMap(r->m_headerMap)->Size(), 2);
}

TEST_F(HttpRequests, CompletionCopiesTheBodyAndTakesTheFinalUrl) {
    // The block of 4 bytes is too small for the 29-byte body, so completion has to replace it; the
    // capacity then equals the body's size.
    HTTP_REQ_CONTEXT* r = Make(4);
    const std::string body = "a body longer than four bytes";
    HttpRequest_Complete(body.data(), 404, "X-Y: z\r\n", r->m_id, static_cast<int32_t>(body.size()),
                         "http://127.0.0.1/final");
    EXPECT_EQ(r->m_state, HTTP_REQ_COMPLETE);
    EXPECT_EQ(r->m_httpStatus, 404);
    EXPECT_EQ(std::string(r->m_pURL), "http://127.0.0.1/final");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r->m_pData), static_cast<size_t>(r->m_received)), body);
    EXPECT_EQ(r->m_dataCapacity, static_cast<int32_t>(body.size()));
    EXPECT_EQ(MapText(r->m_headerMap, "X-Y"), "z");
    // An id that names no listed record changes nothing.
    HttpRequest_Complete("x", 500, "", r->m_id + 1000, 1, nullptr);
    EXPECT_EQ(r->m_httpStatus, 404);
}

TEST_F(HttpRequests, ReceivedBytesGrowTheBlockKeepingOnlyWhatTheOldBlockHeld) {
    HTTP_REQ_CONTEXT* r = Make(4);
    std::memcpy(r->m_pData, "abcd", 4);
    // The second argument is the number of bytes that have just arrived, not a running total.
    // Without a length the block stays at 4 although 10 bytes are counted.
    HttpRequest_Progress(r->m_id, 10, -1);  // no length announced: only counted
    EXPECT_EQ(r->m_state, HTTP_REQ_IN_PROGRESS);
    EXPECT_EQ(r->m_received, 10);
    EXPECT_EQ(r->m_dataCapacity, 4);
    // The count becomes 10 + 6 = 16 and the announced length makes the block 64 bytes. Only 4
    // bytes may be carried over: copying the 16 counted would read past the end of the old block.
    HttpRequest_Progress(r->m_id, 6, 64);  // 16 counted, old block holds 4
    EXPECT_EQ(r->m_received, 16);
    EXPECT_EQ(r->m_contentLength, 64);
    EXPECT_EQ(r->m_dataCapacity, 64);
    EXPECT_EQ(std::memcmp(r->m_pData, "abcd", 4), 0);
}

TEST(HttpRules, OnlyWebUrlsStartRequests) {
    struct Case {
        const char* url;
        bool web;
    } cases[] = {{"http://a", true}, {"https://a", true}, {"HTTP://a", false}, {"ftp://a", false},
                 {"file:///etc/passwd", false}, {"", false}, {nullptr, false}};
    for (const Case& c : cases) EXPECT_EQ(Http_IsWebUrl(c.url), c.web) << (c.url ? c.url : "null");
    // A refused url gives -1 as its id and leaves no record in the list.
    EXPECT_EQ(Http_Get("ftp://127.0.0.1/"), -1);
    EXPECT_EQ(g_pHttpRequestHead, nullptr);
}

TEST(HttpRules, HeaderTextTakesOnlyStringPairsWithoutLineBreaks) {
    const int32_t map = DS_NewMap(0);
    DS_MapAddTextChecked(map, "Accept", "text/plain");
    DS_MapAddRealChecked(map, "X-Real", 3);
    // Written out as it is, this value would put "Injected: 1" on a header line of its own, so the
    // whole pair is dropped; a line break in the key, as in the next pair, has the same effect.
    DS_MapAddTextChecked(map, "X-Evil", "a\r\nInjected: 1");
    DS_MapAddTextChecked(map, "X-Lf\n", "b");
    EXPECT_EQ(Http_HeaderTextFromMap(map), "Accept: text/plain\r\n");
    // An id that names no map gives an empty text.
    EXPECT_EQ(Http_HeaderTextFromMap(-5), "");
    DS_DestroyMapSlot(map);
}

}  // namespace
