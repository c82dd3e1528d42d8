// Buffers made from and filled with the bytes of script vertex buffers:
// bytes go into a vertex buffer and come back out unchanged, and every
// refused case reports its message and makes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/buffer_vertex.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_buffer_data_hooks.h"
#include "graphics/vertex_format.h"
#include "script/script_test_support.h"

namespace {

// Gives each test the buffer built-ins, the vertex buffer hooks and one vertex format, starting
// from an empty function table and with no buffers left over.
class BufferVertexTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        Function_Free();
        InitBufferFunctions();
        Buffer_FreeAll();
        // Must be read before the install call below. Afterwards it would hold the installed
        // hooks, and TearDown would put those back instead of the earlier ones.
        m_savedHooks = g_BufferVertexHooks;
        VertexBuffer_InstallBufferHooks();
        // A format of 12 bytes: a 2-D position and a colour.
        ASSERT_EQ(VertexFormat_Begin(), nullptr);
        VertexFormat_AddFixed("vertex_format_add_position", VET_FLOAT2, VU_POSITION);
        VertexFormat_AddFixed("vertex_format_add_colour", VET_COLOUR, VU_COLOUR);
        // m_format gets its id only here, once both elements have been added. VertexBufferOf
        // depends on it.
        ASSERT_EQ(VertexFormat_End(&m_format), nullptr);
    }
    void TearDown() override {
        g_BufferVertexHooks = m_savedHooks;
        // The vertex buffers go before the format they were made with, and the base class is torn
        // down last, mirroring SetUp.
        VertexBuffer_FreeAll();
        VertexFormat_Delete(m_format);
        Buffer_FreeAll();
        Function_Free();
        ScriptErrorTest::TearDown();
    }
    // Calls a built-in with real arguments only. An answer that is not a real turns into -12345,
    // which fails both the id checks and the comparisons instead of passing as a number.
    static double Num(const char* name, std::initializer_list<double> args) {
        std::vector<Val> values;
        for (double d : args) values.push_back(Val(d));
        Val r = CallBuiltin(name, values);
        return r.raw().Kind() == VALUE_REAL ? r.raw().val : -12345;
    }
    static std::vector<uint8_t> Bytes(int32_t buffer) {
        IBuffer* b = Buffer_Get(buffer);
        // An unknown id gives an empty list, so the comparison in the test fails without reading
        // through a null pointer.
        if (b == nullptr) return {};
        return std::vector<uint8_t>(b->m_pData, b->m_pData + b->m_size);
    }
    // A vertex buffer of n vertices whose bytes count up from `first`.
    int32_t VertexBufferOf(uint32_t n, uint8_t first) {
        // The bytes travel through a temporary script buffer, because VertexBuffer_FromBuffer
        // takes a buffer id and not raw memory. At 12 bytes a vertex, n = 4 needs 48 bytes.
        const int32_t buffer = Buffer_Create(static_cast<int32_t>(12 * n), BUFFER_FIXED, 1);
        std::vector<uint8_t> bytes(12 * n);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(first + i);
        Buffer_Get(buffer)->WriteBlock(bytes.data(), 1, static_cast<int32_t>(bytes.size()));
        VertexFromBufferError error;
        const int32_t id = VertexBuffer_FromBuffer(buffer, static_cast<int32_t>(m_format), &error);
        // The temporary buffer is freed before any test uses the id, so later comparisons also
        // show that the vertex buffer does not depend on it. Freeing also leaves its slot open for
        // the buffers made next.
        Buffer_Free(buffer);
        return id;
    }
    // The expected pattern: byte k of a vertex buffer made by VertexBufferOf(n, 1) is k + 1, so
    // the first value of a slice tells its offset.
    static std::vector<uint8_t> Counting(size_t n, uint8_t first) {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
        return v;
    }

    uint32_t m_format = 0;
    BufferVertexHooks m_savedHooks{};
};

TEST_F(BufferVertexTest, VertexBytesRoundTripIntoNewAndExistingBuffers) {
    // Four vertices of 12 bytes hold the values 1 to 48.
    const int32_t vb = VertexBufferOf(4, 1);
    ASSERT_GE(vb, 0);
    const double whole = Num("buffer_create_from_vertex_buffer", {double(vb), BUFFER_FIXED, 1});
    ASSERT_GE(whole, 0);
    EXPECT_EQ(Num("buffer_get_type", {whole}), BUFFER_FIXED);
    EXPECT_EQ(Bytes(static_cast<int32_t>(whole)), Counting(48, 1));

    // Vertices 1 and 2 of the four; a count beyond the end stops at the last.
    const double part = Num("buffer_create_from_vertex_buffer_ext", {double(vb), BUFFER_GROW, 4, 1, 2});
    ASSERT_GE(part, 0);
    // Starting at vertex 1 skips 12 bytes, so the slice begins with 1 + 12 = 13 and is 2 * 12 = 24
    // bytes long. The alignment of 4 adds no padding.
    EXPECT_EQ(Bytes(static_cast<int32_t>(part)), Counting(24, 13));
    const double tail = Num("buffer_create_from_vertex_buffer_ext", {double(vb), BUFFER_FIXED, 1, 3, 10});
    // Vertex 3 is the last one, so the count of 10 is cut to 1: 12 bytes that begin with 3 * 12 +
    // 1 = 37.
    EXPECT_EQ(Bytes(static_cast<int32_t>(tail)), Counting(12, 37));

    // Into a fixed buffer at an offset; into an empty grow buffer, which grows.
    const int32_t fixed = Buffer_Create(20, BUFFER_FIXED, 1);
    // Arguments are vertex buffer, start vertex, count, target buffer and byte offset. Vertex 2
    // begins with 2 * 12 + 1 = 25 and fills bytes 4 to 15, leaving zeros on both sides.
    Num("buffer_copy_from_vertex_buffer", {double(vb), 2, 1, double(fixed), 4});
    std::vector<uint8_t> want(20, 0);
    std::memcpy(want.data() + 4, Counting(12, 25).data(), 12);
    EXPECT_EQ(Bytes(fixed), want);
    const int32_t grow = Buffer_Create(1, BUFFER_GROW, 1);
    Num("buffer_copy_from_vertex_buffer", {double(vb), 0, 4, double(grow), 0});
    // The 1-byte buffer has grown to exactly the 48 bytes copied.
    EXPECT_EQ(Bytes(grow), Counting(48, 1));
    // One check stands for all the calls above: none of them reported an error.
    EXPECT_EQ(TakeError(), "");

    // And back into a vertex buffer: the same bytes again.
    VertexFromBufferError error;
    const int32_t again = VertexBuffer_FromBuffer(static_cast<int32_t>(whole), static_cast<int32_t>(m_format), &error);
    ASSERT_GE(again, 0);
    // The vertex count is worked out from the byte size: 48 / 12 = 4.
    EXPECT_EQ(GetVertexBuffer(again)->vertexCount, 4u);
    EXPECT_EQ(std::memcmp(GetVertexBuffer(again)->data, Counting(48, 1).data(), 48), 0);
}

TEST_F(BufferVertexTest, RefusedCasesReportAndMakeNothing) {
    const int32_t vb = VertexBufferOf(2, 0);
    // Room is reserved here but no vertex is written, which is what makes it count as empty.
    const int32_t empty = VertexBuffer_Create(256);
    const int32_t frozen = VertexBufferOf(2, 0);
    // The flag is set directly on a buffer that holds two good vertices, so being frozen is the
    // only ground for refusing it.
    GetVertexBuffer(frozen)->frozen = true;
    const int32_t target = Buffer_Create(8, BUFFER_FIXED, 1);
    const double none = 77;
    // Each row spoils one argument and keeps the others valid, so the message shows which check
    // fired. With two vertices, start 2 is the first one out of range. Alignments 0 and 1025 are
    // refused here, although the Buffer_Standard constructor rounds such requests into range
    // itself.
    const struct {
        const char* name;
        std::vector<double> args;
        const char* message;
    } cases[] = {
        {"buffer_create_from_vertex_buffer", {none, 0, 1}, "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer", {double(frozen), 0, 1}, "buffer_create_from_vertex_buffer: Can't create buffer from frozen vertex buffer."},
        {"buffer_create_from_vertex_buffer", {double(empty), 0, 1}, "buffer_create_from_vertex_buffer: Can't create buffer from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer", {double(vb), 0, 0}, "buffer_create_from_vertex_buffer: Illegal alignment size"},
        {"buffer_create_from_vertex_buffer", {double(vb), 0, 1025}, "buffer_create_from_vertex_buffer: Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {none, 0, 1, 0, 1}, "buffer_create_from_vertex_buffer_ext: Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer_ext", {double(vb), 0, 1, 0, 0}, "buffer_create_from_vertex_buffer_ext: Specified number of verts invalid."},
        {"buffer_create_from_vertex_buffer_ext", {double(vb), 0, 1, 2, 1}, "buffer_create_from_vertex_buffer_ext: Specified start vertex out of range."},
        {"buffer_create_from_vertex_buffer_ext", {double(vb), 0, 1, -1, 1}, "buffer_create_from_vertex_buffer_ext: Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {none, 0, 1, double(target), 0}, "buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index"},
        {"buffer_copy_from_vertex_buffer", {double(frozen), 0, 1, double(target), 0}, "buffer_copy_from_vertex_buffer: Can't copy from frozen vertex buffer."},
        {"buffer_copy_from_vertex_buffer", {double(empty), 0, 1, double(target), 0}, "buffer_copy_from_vertex_buffer: Can't copy from empty vertex buffer."},
        {"buffer_copy_from_vertex_buffer", {double(vb), 0, 0, double(target), 0}, "buffer_copy_from_vertex_buffer: Specified number of verts invalid."},
        {"buffer_copy_from_vertex_buffer", {double(vb), 5, 1, double(target), 0}, "buffer_copy_from_vertex_buffer: Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {double(vb), 0, 1, 55, 0}, "buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<Val> values;
        for (double d : c.args) values.push_back(Val(d));
        Val r = CallBuiltin(c.name, values);
        // Only the two creating functions return an id, and they must answer -1. For the copy only
        // the message is checked, and its target after the loop.
        if (std::strcmp(c.name, "buffer_copy_from_vertex_buffer") != 0) {
            EXPECT_EQ(r.raw().val, -1);
        }
        EXPECT_NE(TakeError().find(c.message), std::string::npos);
    }
    // The target has to keep its zeros through every refused copy, including those where the
    // vertex buffer itself was fine.
    EXPECT_EQ(Bytes(target), std::vector<uint8_t>(8, 0));
    // The target was the last buffer created, so one made by a refused call would be expected in
    // the next slot.
    EXPECT_EQ(Buffer_Get(target + 1), nullptr);  // no buffer was made
}

}  // namespace
