// The buffer object: typed transfers, alignment, wrapping, growing, seeking,
// resizing and the copy rule.
#include "data/buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/memory_manager.h"
#include "script/script_test_support.h"

namespace buffer_test {

namespace {

// Wraps the number as a real and returns the buffer's own answer: 0 for success, or a negative
// code such as the -1, -2 and -4 that the tests below tell apart.
int32_t WriteNum(IBuffer& b, int32_t type, double v) {
    Val value(v);
    return b.Write(type, &value);
}

Val ReadVal(IBuffer& b, int32_t type, int32_t* answer = nullptr) {
    Val out;
    int32_t a = b.Read(type, &out);
    if (answer) *answer = a;
    return out;
}

// Copies all m_size bytes wherever the cursor stands, so a test sees stale and padding bytes as
// well as those just written.
std::vector<uint8_t> Bytes(const IBuffer& b) { return {b.m_pData, b.m_pData + b.m_size}; }

TEST(Buffer, AlignmentRounding) {
    // Each pair is the alignment asked for and the one kept. The request is rounded up to a power
    // of two (3 gives 4, 5 gives 8), 0 becomes 1, and 5000 stops at 1024.
    const int32_t cases[][2] = {{0, 1}, {1, 1}, {3, 4}, {5, 8}, {512, 512}, {1024, 1024}, {5000, 1024}};
    for (auto& c : cases) {
        Buffer_Standard b(4, BUFFER_FIXED, c[0]);
        EXPECT_EQ(b.m_alignment, c[1]) << c[0];
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.m_pData) % c[1], 0u);
    }
}

TEST(Buffer, SizeOfTable) {
    // The index is the type number. Several types have size 0, and a number outside the table,
    // such as -1, also answers 0.
    const int32_t sizes[] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 8, 1, 0, 8, 0, 0};
    for (int32_t t = 0; t < 15; ++t) EXPECT_EQ(Buffer_SizeOf(t), sizes[t]) << t;
    EXPECT_EQ(Buffer_SizeOf(-1), 0);
}

TEST(Buffer, RoundTripEveryType) {
    struct Row {
        int32_t type;
        double in;
        uint32_t kind;
        double out;
    };
    // Integers wrap to their width instead of clamping: 300 - 256 = 44, 200 - 256 = -56, 70000 -
    // 65536 = 4464. The largest U32 does not fit an int32, so it comes back as an int64, and 0.7
    // counts as true.
    const Row rows[] = {
        {BUFFER_U8, 300, VALUE_INT32, 44},      {BUFFER_S8, 200, VALUE_INT32, -56},
        {BUFFER_U16, 70000, VALUE_INT32, 4464},   {BUFFER_S16, 40000, VALUE_INT32, -25536},
        {BUFFER_U32, 4294967295.0, VALUE_INT64, 4294967295.0}, {BUFFER_S32, -7, VALUE_INT32, -7},
        {BUFFER_F32, 1.5, VALUE_REAL, 1.5},     {BUFFER_F64, 0.1, VALUE_REAL, 0.1},
        {BUFFER_BOOL, 0.7, VALUE_INT32, 1},     {BUFFER_U64, 1e12, VALUE_INT64, 1e12},
    };
    for (const Row& r : rows) {
        Buffer_Standard b(16, BUFFER_FIXED, 1);
        ASSERT_EQ(WriteNum(b, r.type, r.in), 0) << r.type;
        // Reads start at the shared cursor, which the write has moved past the value.
        b.Seek(0, 0);
        Val v = ReadVal(b, r.type);
        ASSERT_EQ(v.raw().Kind(), r.kind) << r.type;
        // The number sits in a different member for each kind, so the member must be chosen by the
        // kind checked above.
        double got = r.kind == VALUE_REAL ? v.raw().val : r.kind == VALUE_INT64 ? double(v.raw().v64) : v.raw().v32;
        EXPECT_EQ(got, r.out) << r.type;
        EXPECT_EQ(b.m_position, Buffer_SizeOf(r.type));
    }
}

TEST(Buffer, StringsAndTexts) {
    Buffer_Standard b(16, BUFFER_GROW, 1);
    Val ab("ab");
    EXPECT_EQ(b.Write(BUFFER_STRING, &ab), 0);
    EXPECT_EQ(b.Write(BUFFER_TEXT, &ab), 0);
    EXPECT_EQ(WriteNum(b, BUFFER_TEXT, 5), 0);
    // The string takes 'a', 'b' and a 0 byte, the first text 2 bytes without a terminator, and the
    // number 5 becomes the one character "5": 3 + 2 + 1 = 6.
    EXPECT_EQ(b.m_position, 6);
    b.Seek(0, 0);
    EXPECT_EQ(ReadVal(b, BUFFER_STRING).text(), "ab");
    // Nothing separates the two text writes, so a single read from position 3 returns both joined.
    EXPECT_EQ(ReadVal(b, BUFFER_TEXT).text(), "ab5");
    // No 0 byte before the used size: the text ends there.
    Buffer_Standard c(2, BUFFER_FIXED, 1);
    c.m_pData[0] = 'a';
    c.m_pData[1] = 'b';
    EXPECT_EQ(ReadVal(c, BUFFER_STRING).text(), "ab");
    // The cursor still steps over a terminator that was not there, so it ends one past the 2
    // bytes.
    EXPECT_EQ(c.m_position, 3);
    Buffer_Standard d(8, BUFFER_FIXED, 1);
    // A null string is accepted and comes back as the single character 4, not as an empty string.
    EXPECT_EQ(d.WriteString(nullptr), 0);
    d.Seek(0, 0);
    char* s = d.ReadString();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "\x04");
    // ReadString hands over memory that the caller has to release through MemoryManager.
    MemoryManager::Free(s);
}

TEST(Buffer, GrowAligns) {
    Buffer_Standard b(1, BUFFER_GROW, 4);
    EXPECT_EQ(WriteNum(b, BUFFER_U8, 1), 0);
    // The cursor is at 1 and moves up to 4 before the write, so 4 + 4 = 8 bytes are needed. The
    // skipped bytes 1 to 3 stay 0, and the value is stored low byte first.
    EXPECT_EQ(WriteNum(b, BUFFER_U32, 0x01020304), 0);
    EXPECT_EQ(b.m_size, 8);
    EXPECT_EQ(b.m_position, 8);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{1, 0, 0, 0, 4, 3, 2, 1}));
}

TEST(Buffer, WrapSplitsAcrossTheEnd) {
    Buffer_Standard b(6, BUFFER_WRAP, 4);
    EXPECT_EQ(WriteNum(b, BUFFER_U32, 0x11111111), 0);
    EXPECT_EQ(WriteNum(b, BUFFER_U32, 0x22222222), 0);
    EXPECT_EQ(b.m_position, 2);
    // The phase keeps alignment counted over the whole stream, not the position in memory. Passing
    // the end once adds 6 bytes, and 6 mod 4 = 2. Position 2 plus phase 2 is already a multiple of
    // 4, so the next write starts at 2 without padding.
    EXPECT_EQ(b.m_alignPhase, 2);
    EXPECT_EQ(WriteNum(b, BUFFER_U32, 0x33333333), 0);
    EXPECT_EQ(b.m_position, 0);
    EXPECT_EQ(b.m_alignPhase, 0);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{0x22, 0x22, 0x33, 0x33, 0x33, 0x33}));
}

TEST(Buffer, FixedRefuses) {
    Buffer_Standard b(4, BUFFER_FIXED, 1);
    b.Seek(0, 2);
    // Only 2 bytes are left for a 4-byte value. The write is refused as a whole, with no partial
    // bytes stored.
    EXPECT_EQ(WriteNum(b, BUFFER_S32, -1), -2);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(WriteNum(b, 14, 1), -1);
    b.Seek(0, 4);
    int32_t answer = 0;
    Val v = ReadVal(b, BUFFER_U8, &answer);
    EXPECT_EQ(answer, -1);
    // A failed read still overwrites the output, here with the real -3, while the returned code is
    // -1.
    EXPECT_EQ(v.raw().val, -3.0);
    b.Seek(0, 1000);
    EXPECT_EQ(WriteNum(b, BUFFER_U8, 1), -2);
}

TEST(Buffer, SeekBases) {
    Buffer_Standard b(10, BUFFER_FIXED, 1);
    // Rows are base, offset and expected position, and they run in order on one cursor. Base 2
    // counts back from the end (10 - 4 = 6) and is held between 0 and 10. Base 0 is not held at
    // the size, so 50 stays 50, and the relative row after it gives 50 - 70, raised to 0.
    const int32_t cases[][3] = {{2, 4, 6}, {2, 20, 0}, {2, -3, 10}, {0, -5, 0}, {0, 50, 50}, {1, -70, 0}, {9, 1, 0}};
    for (auto& c : cases) EXPECT_EQ(b.Seek(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    Buffer_Standard w(6, BUFFER_WRAP, 1);
    EXPECT_EQ(w.Seek(1, -1), 5);
    // From 5, 5 + 13 = 18, and 18 mod 6 = 0.
    EXPECT_EQ(w.Seek(1, 13), 0);
}

TEST(Buffer, PeekAndPoke) {
    Buffer_Standard b(4, BUFFER_FIXED, 1);
    Val v(0x1234);
    b.Poke(2, BUFFER_U16, &v);
    Val out;
    b.Peek(2, BUFFER_U16, &out);
    EXPECT_EQ(out.raw().v32, 0x1234);
    Val untouched("x");
    // Bytes 3 and 4 would be needed and the last is 3. Unlike a failed Read, a failed Peek leaves
    // the output as it was.
    b.Peek(3, BUFFER_U16, &untouched);
    EXPECT_EQ(untouched.text(), "x");
    b.Poke(3, BUFFER_U16, &v);  // does not fit: nothing
    b.Poke(-1, BUFFER_U8, &v);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{0, 0, 0x34, 0x12}));
    Buffer_Standard w(4, BUFFER_WRAP, 1);
    // 7 mod 4 = 3, so the low byte 0x34 lands in the last place and 0x12 wraps to the first.
    w.Poke(7, BUFFER_U16, &v);
    EXPECT_EQ(Bytes(w), (std::vector<uint8_t>{0x12, 0, 0, 0x34}));
    w.Peek(3, BUFFER_U16, &out);
    EXPECT_EQ(out.raw().v32, 0x1234);
}

TEST(Buffer, ResizeResetsCursor) {
    Buffer_Standard b(8, BUFFER_GROW, 1);
    b.Seek(0, 6);
    // The old cursor 6 would lie beyond the new size of 4, and resizing puts it back to 0.
    EXPECT_EQ(b.Resize(4), 4);
    EXPECT_EQ(b.m_position, 0);
    // A negative size counts as 0, and the empty buffer can still grow on the next write.
    EXPECT_EQ(b.Resize(-5), 0);
    EXPECT_EQ(WriteNum(b, BUFFER_U8, 9), 0);
    EXPECT_EQ(b.m_size, 1);
}

TEST(Buffer, CopyRule) {
    const uint8_t src[] = {1, 2, 3, 4};
    Buffer_Standard fixed(3, BUFFER_FIXED, 1);
    // A count of -1 means the whole source. Only 2 of the 4 bytes fit after offset 1, and the
    // answer is the end position in the destination, 1 + 2 = 3, not the number copied.
    EXPECT_EQ(fixed.CopyMemory(src, 4, 0, -1, 1, false, false, false), 3);
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(fixed.CopyMemory(src, 4, 0, -1, 3, false, false, false), -1);
    Buffer_Standard wrap(3, BUFFER_WRAP, 1);
    // Source offset 6 mod 4 = 2 gives the bytes 3, 4, 1. They go to places 2, 0 and 1, and the end
    // position is (2 + 3) mod 3 = 2.
    EXPECT_EQ(wrap.CopyMemory(src, 4, 6, 3, 2, false, true, true), 2);  // source from 2, around its end
    EXPECT_EQ(Bytes(wrap), (std::vector<uint8_t>{4, 1, 3}));
    Buffer_Standard grow(1, BUFFER_GROW, 1);
    EXPECT_EQ(grow.CopyMemory(src, 4, 0, 4, 2, true, false, false), 6);
    EXPECT_EQ(grow.m_size, 6);
    uint8_t plain[2] = {};
    // A negative source offset is taken as 0, so the bytes 1 and 2 are copied.
    EXPECT_EQ(IBuffer_CopyRegion(plain, 2, src, 4, -3, -1, 0, false, false), 2);
    EXPECT_EQ(plain[1], 2);
    EXPECT_EQ(IBuffer_CopyRegion(plain, 2, nullptr, 4, 0, 1, 0, false, false), -1);
}

TEST(Buffer, BlockTransfers) {
    const uint8_t src[] = {1, 2, 3, 4, 5};
    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    wrap.Seek(0, 2);
    // Five bytes go into four places from 2 on: 1, 2, 3, 4 fill 2, 3, 0, 1, and then 5 overwrites
    // the 1 at place 2.
    EXPECT_EQ(wrap.WriteBlock(src, 1, 5), 5);
    EXPECT_EQ(Bytes(wrap), (std::vector<uint8_t>{3, 4, 5, 2}));
    Buffer_Standard fixed(3, BUFFER_FIXED, 1);
    EXPECT_EQ(fixed.WriteBlock(src, 1, 5), 3);
    uint8_t out[8] = {};
    fixed.Seek(0, 1);
    // Four elements of 2 bytes are asked for, but only 2 bytes remain after position 1. The answer
    // counts bytes, not elements.
    EXPECT_EQ(fixed.ReadBlock(out, 2, 4), 2);
    EXPECT_EQ(out[1], 3);
    Buffer_Standard grow;
    EXPECT_EQ(grow.WriteBlock(src, 5, 1), 5);
    EXPECT_EQ(grow.m_size, 5);
}

TEST(Buffer, FastIsBytesOnly) {
    Buffer_Fast b(2, BUFFER_FAST, 8);
    EXPECT_EQ(WriteNum(b, BUFFER_U16, 1), -4);
    // 257 keeps its low byte, 1. The alignment of 8 has no effect on the cursor: the next byte
    // goes directly behind this one, and both fit in the 2-byte buffer.
    EXPECT_EQ(WriteNum(b, BUFFER_U8, 257), 0);
    EXPECT_EQ(WriteNum(b, BUFFER_U8, 2), 0);
    EXPECT_EQ(WriteNum(b, BUFFER_U8, 3), -2);
    b.Seek(0, 0);
    Val v = ReadVal(b, BUFFER_U8);
    // The same type read from a Buffer_Standard gives an int32; here it is a real.
    EXPECT_EQ(v.raw().Kind(), VALUE_REAL);
    EXPECT_EQ(v.raw().val, 1.0);
    Val out;
    b.Peek(5, BUFFER_U8, &out);
    EXPECT_EQ(out.raw().val, 0.0);
}

TEST(Buffer, WrappingForeignMemory) {
    // The array is on the stack and is declared before the buffer, so it outlives the buffer that
    // points into it.
    uint8_t mem[4] = {9, 8, 7, 6};
    Buffer_Standard b;
    b.InitWrapping(mem, 4, BUFFER_FIXED, 1, false);
    EXPECT_EQ(ReadVal(b, BUFFER_U8).raw().v32, 9);
}

}  // namespace

}  // namespace buffer_test
