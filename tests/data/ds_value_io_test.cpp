// One value in a stream: round trips, the three layouts, unsupported kinds,
// and streams that end early or carry impossible counts.
#include <gtest/gtest.h>

#include <cstring>

#include "data/ds_value_io.h"
#include "script/value/value_compare.h"
#include "data/ds_test_values.h"

namespace {

// Reads one value from the bytes written so far.
bool ReadBack(CStream& written, RValue* out, int32_t version, int64_t keepBytes = -1) {
    CStream in(0);
    // A negative keepBytes keeps all that was written: the writer's m_Position stands at the end
    // of its bytes, so it doubles as their count.
    int64_t n = keepBytes >= 0 ? keepBytes : written.m_Position;
    if (n > 0) in.WriteBuffer(written.m_pData, n);
    in.m_Size = n;  // readable bytes are exactly those written
    in.m_Position = 0;
    return ReadValue(out, &in, version);
}

// Each kind gets its own stream, so a wrong payload size in one cannot shift the bytes of the
// next. Arrays are compared by row count and the length of row 0 only, not cell by cell.
TEST(DsValueIo, RoundTripsEverySupportedKind) {
    Val nested;
    {
        RValue* row = RefArray_NewRow(&nested.v, 2);
        RValue_SetString(&row[0], "in");
        // inner ends with this block while nested is written further down, so row[1] must keep the
        // array {7, 8} alive without it.
        Val inner = Arr({7, 8});
        row[1].CopyFrom(inner.v);
    }
    const Val values[] = {Real(2.5), Bool(true), Str("hello"), Str(""), I32(-12), I64(1LL << 40),
                          Val(RValue_MakePtr(reinterpret_cast<void*>(0x1234))), Undef(), Arr({1, 2, 3}), nested};
    for (const Val& v : values) {
        CStream s(0);
        WriteValue(&s, &v.v);
        Val back;
        // ASSERT, because the comparisons below mean nothing for a value that was not read.
        ASSERT_TRUE(ReadBack(s, &back.v, DS_VALUE_CURRENT)) << v.v.kind;
        EXPECT_EQ(back.v.kind, v.v.kind);
        if (v.v.Kind() == VALUE_ARRAY) {
            ASSERT_EQ(RefArray_RowCount(&back.v), RefArray_RowCount(&v.v));
            EXPECT_EQ(RefArray_RowLength(&back.v, 0), RefArray_RowLength(&v.v, 0));
            // The owner must be the value that was read into, not the source value or a temporary
            // inside the reader.
            EXPECT_EQ(back.v.pRefArray->m_owner, &back.v);
        } else if (v.v.Kind() == VALUE_STRING) {
            EXPECT_EQ(TextOf(&back.v), TextOf(&v.v));
            EXPECT_NE(RValue_GetString(&back.v), nullptr);  // length 0: a present, empty text
        } else {
            // Compares the whole 64-bit payload, so for an int32 the upper half has to match as
            // well.
            EXPECT_EQ(back.v.v64, v.v.v64);
        }
    }
}

TEST(DsValueIo, ExactBytesOfSimpleValues) {
    CStream s(0);
    WriteValue(&s, &Real(1.0));
    WriteValue(&s, &I32(5));
    WriteValue(&s, &Str("ab"));
    // Numbers are little-endian. 00000000 is the real's kind and 000000000000F03F is 1.0; 07000000
    // 05000000 is the int32 kind and 5; 01000000 02000000 6162 is the string kind, the length 2
    // and "ab" with no terminator.
    EXPECT_EQ(Take(DS_StreamToText(&s)), "00000000000000000000F03F070000000500000001000000020000006162");
}

TEST(DsValueIo, UnsupportedKindsWriteTheirKindWordAndReadBackUndefined) {
    CStream s(0);
    Val markedList = Real(3);
    // With bit 30 set the kind word no longer equals VALUE_REAL, so the writer emits the word
    // alone and leaves out the 8 bytes of the 3.
    markedList.v.kind |= 1u << 30;
    WriteValue(&s, &markedList.v);
    WriteValue(&s, &Kind(VALUE_VEC3));
    WriteValue(&s, &Real(9));
    // Two bare kind words of 4 bytes, then the real 9 as a 4-byte kind and an 8-byte double.
    EXPECT_EQ(s.m_Position, 4 + 4 + 12);
    // ReadBack starts a new stream on each call; here three reads must follow one another through
    // the same one.
    CStream in(0);
    in.WriteBuffer(s.m_pData, s.m_Position);
    in.m_Size = s.m_Position;
    in.m_Position = 0;
    Val a, b, c;
    EXPECT_TRUE(ReadValue(&a.v, &in, DS_VALUE_CURRENT));
    EXPECT_TRUE(ReadValue(&b.v, &in, DS_VALUE_CURRENT));
    EXPECT_TRUE(ReadValue(&c.v, &in, DS_VALUE_CURRENT));
    EXPECT_EQ(a.v.kind, VALUE_UNDEFINED);
    EXPECT_EQ(b.v.kind, VALUE_UNDEFINED);
    EXPECT_EQ(c.v.kind, VALUE_REAL);  // still in step
    EXPECT_EQ(c.v.val, 9.0);
}

TEST(DsValueIo, OlderAndLegacyLayouts) {
    {  // older layout: an int32 has no payload and reads as int32 0
        CStream s(0);
        s.WriteInteger(VALUE_INT32);
        // The second word checks the first read: had the int32 taken a payload, it would have
        // swallowed this one. Nothing follows the bool, so its read succeeds only if it needs no
        // payload either.
        s.WriteInteger(VALUE_BOOL);
        Val a, b;
        CStream in(0);
        in.WriteBuffer(s.m_pData, s.m_Position);
        in.m_Size = s.m_Position;
        in.m_Position = 0;
        ASSERT_TRUE(ReadValue(&a.v, &in, DS_VALUE_OLDER));
        ASSERT_TRUE(ReadValue(&b.v, &in, DS_VALUE_OLDER));
        EXPECT_EQ(a.v.kind, VALUE_INT32);
        EXPECT_EQ(a.v.v32, 0);
        EXPECT_EQ(b.v.kind, VALUE_BOOL);
        EXPECT_EQ(b.v.val, 0.0);
    }
    {  // older layout: marked or unknown kind words and objects become undefined
        // Each word is the whole stream. The read still returns true, so these kinds give an
        // undefined value without asking for more bytes.
        for (uint32_t word : {VALUE_REAL | (1u << 31), VALUE_INT32 | (1u << 30), 0x0A000Du, VALUE_OBJECT}) {
            CStream s(0);
            s.WriteInteger(word);
            Val v;
            ASSERT_TRUE(ReadBack(s, &v.v, DS_VALUE_OLDER)) << word;
            EXPECT_EQ(v.v.kind, VALUE_UNDEFINED) << word;
        }
    }
    {  // legacy layout: kind word, a double read past, then the text
        CStream s(0);
        s.WriteInteger(VALUE_REAL);
        s.WriteReal(42.0);
        s.WriteString("42");
        Val v;
        ASSERT_TRUE(ReadBack(s, &v.v, DS_VALUE_LEGACY));
        EXPECT_EQ(v.v.kind, VALUE_STRING);
        EXPECT_EQ(TextOf(&v.v), "42");
    }
    {  // an empty string: empty text now, no text in the older layouts; all equal
        CStream s(0);
        WriteValue(&s, &Str(""));
        Val now, older;
        ASSERT_TRUE(ReadBack(s, &now.v, DS_VALUE_CURRENT));
        // ReadBack copies the bytes and leaves s as it was, so both layouts read the same kind
        // word and zero length.
        ASSERT_TRUE(ReadBack(s, &older.v, DS_VALUE_OLDER));
        EXPECT_NE(RValue_GetString(&now.v), nullptr);
        EXPECT_EQ(RValue_GetString(&older.v), nullptr);
        EXPECT_EQ(RValue_Compare(&now.v, &older.v, g_DSEpsilon), 0);
    }
}

TEST(DsValueIo, TruncatedStreamsAreRefusedAtEveryLength) {
    CStream s(0);
    WriteValue(&s, &Arr({1, 2}));
    WriteValue(&s, &Str("abc"));
    WriteValue(&s, &I64(7));
    int64_t total = s.m_Position;
    // Stops short of total, so each length cuts into at least one of the three values, and the
    // read that meets the cut must return false.
    for (int64_t keep = 0; keep < total; ++keep) {
        CStream in(0);
        if (keep > 0) in.WriteBuffer(s.m_pData, keep);
        in.m_Size = keep;
        in.m_Position = 0;
        Val a, b, c;
        bool ok = ReadValue(&a.v, &in, DS_VALUE_CURRENT) && ReadValue(&b.v, &in, DS_VALUE_CURRENT) &&
                  ReadValue(&c.v, &in, DS_VALUE_CURRENT);
        EXPECT_FALSE(ok) << keep;
    }
}

TEST(DsValueIo, ImpossibleCountsAreRefusedWithoutAllocating) {
    struct Case {
        const char* name;
        uint32_t words[4];
        int n;
    };
    // Only the first n words are written. 0xFFFFFFFF is -1 as a signed count, 1000 characters are
    // claimed with 4 bytes left, and 0x10000000 cells are claimed with a single word left.
    const Case cases[] = {
        {"negative string length", {VALUE_STRING, 0xFFFFFFFFu}, 2},
        {"string longer than the rest", {VALUE_STRING, 1000, 0}, 3},
        {"huge row count", {VALUE_ARRAY, 0x7FFFFFFFu}, 2},
        {"negative row count", {VALUE_ARRAY, 0x80000000u}, 2},
        {"huge row length", {VALUE_ARRAY, 1, 0x10000000u, 0}, 4},
    };
    for (const Case& c : cases) {
        CStream s(0);
        for (int i = 0; i < c.n; ++i) s.WriteInteger(c.words[i]);
        // Starts as a real, so the undefined kind checked below shows that a failed read resets
        // the output.
        Val v = Real(1);
        EXPECT_FALSE(ReadBack(s, &v.v, DS_VALUE_CURRENT)) << c.name;
        EXPECT_EQ(v.v.kind, VALUE_UNDEFINED) << c.name;
    }
    // Arrays nested without end are refused, not recursed into until the stack ends.
    CStream deep(0);
    // Each level is an array of one row with one cell, and that cell is the next array. The counts
    // are all believable, so the checks on counts do not stop this one.
    for (int i = 0; i < 10000; ++i) {
        deep.WriteInteger(VALUE_ARRAY);
        deep.WriteInteger(1);
        deep.WriteInteger(1);
    }
    Val v;
    EXPECT_FALSE(ReadBack(deep, &v.v, DS_VALUE_CURRENT));
}

TEST(DsValueIo, TextEnvelopeAcceptsOnlyHexPairs) {
    // Digits of either case are accepted. The refusals are an empty text, an odd number of digits,
    // a letter beyond F, a space between digits and a null pointer.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"0A0b", true}, {"", false}, {"ABC", false}, {"0G", false}, {"12 4", false}, {nullptr, false}};
    for (const auto& c : cases) {
        CStream s(0);
        EXPECT_EQ(DS_StreamFromText(&s, c.text), c.ok) << (c.text ? c.text : "(null)");
    }
}

}  // namespace
