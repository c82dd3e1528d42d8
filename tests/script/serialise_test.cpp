// The value stream: exact bytes, round trips, and corrupt streams refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/value/ref_array.h"
#include "script/value/value_serialise.h"
#include "script/script_test_support.h"

namespace {

// Writes values into memory and compares the exact bytes, reads them back, and feeds the reader
// damaged streams built by hand. Each value starts with a 4-byte kind, followed by whatever data
// that kind carries; an array repeats this scheme for its elements. The first helper doubles as a
// deep comparison, since two values with the same bytes have the same content, nested arrays
// included. The later tests look at the target of a read: what it held must be released, and its
// flags cleared, whether the read succeeds or fails.
std::vector<uint8_t> Bytes(const RValue& v) {
    MemoryValueBuffer b;
    RValue_Serialise(&v, &b);
    return std::vector<uint8_t>(b.Data(), b.Data() + b.Size());
}

// Copies the number as it lies in memory, so the result is little-endian only on a little-endian
// machine.
std::vector<uint8_t> Le32(int32_t n) {
    std::vector<uint8_t> out(4);
    std::memcpy(out.data(), &n, 4);
    return out;
}

// Joins the parts in order, so a stream can be spelled out field by field.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Also fills the 8-byte payload of other kinds where the tests need some bytes but not a
// particular value.
std::vector<uint8_t> Le64(double d) {
    std::vector<uint8_t> out(8);
    std::memcpy(out.data(), &d, 8);
    return out;
}

// A one-row array [1.0, "a"].
Val SmallArray() {
    Val v;
    Val one(1.0), a("a");
    // The first write turns the undefined value into an array. Elements hold their own references,
    // so the locals may go away on return.
    RefArray_AssignValue(&v, &one, 0);
    RefArray_AssignValue(&v, &a, 1);
    return v;
}

}  // namespace

TEST(ValueStreamTest, WritesTheDocumentedBytes) {
    // Built by hand because a string value without any record is wanted; setting a null text would
    // still create a record.
    RValue noText;
    noText.pRefString = nullptr;
    noText.flags = 0;
    noText.kind = VALUE_STRING;
    struct Case {
        const char* what;
        RValue value;
        std::vector<uint8_t> bytes;
    };
    Val array = SmallArray();
    // The array bytes read as kind 2, one row, row length 2, then the elements: kind 0 with eight
    // bytes, and kind 1 with the text and its zero. A bool is stored as a double, and a string
    // without text as the single character 4.
    const Case cases[] = {
        {"int32 7", RValue_MakeInt32(7), {7, 0, 0, 0, 7, 0, 0, 0}},
        {"real 0.5", RValue_MakeReal(0.5), Cat({Le32(0), Le64(0.5)})},
        {"undefined", RValue_MakeUndefined(), {5, 0, 0, 0}},
        {"bool", RValue_MakeBool(true), Cat({Le32(13), Le64(1.0)})},
        {"int64", RValue_MakeInt64(-2), Cat({Le32(10), {0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}})},
        {"string without text", noText, {1, 0, 0, 0, 4, 0}},
        {"array", array.raw(), Cat({Le32(2), Le32(1), Le32(2), Le32(0), Le64(1.0), Le32(1), {'a', 0}})},
    };
    for (const Case& c : cases) EXPECT_EQ(Bytes(c.value), c.bytes) << c.what;
}

TEST(ValueStreamTest, ReadingWhatWasWrittenGivesEqualValues) {
    Val nested = SmallArray();
    Val outer;
    // 32001 is 1 * 32000 + 1. Row 0 stays empty, so a row of length 0 makes the round trip too.
    RefArray_AssignValue(&outer, &nested, 32000 + 1);  // row 1, column 1 holds an array
    Val text("héllo");
    // These records borrow the string and array held by the locals above, so the loop must not
    // release them.
    const RValue values[] = {RValue_MakeInt32(-9), RValue_MakeReal(3.25), RValue_MakeInt64(1ll << 40),
                             RValue_MakeBool(false), RValue_MakeUndefined(), text.raw(), outer.raw()};
    for (const RValue& v : values) {
        std::vector<uint8_t> bytes = Bytes(v);
        MemoryValueBuffer in(bytes.data(), bytes.size());
        Val back;
        ASSERT_TRUE(RValue_Deserialise(&back, &in)) << v.kind;
        // The reader must use up the stream exactly; bytes left over would be taken for the next
        // value.
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(Bytes(back.raw()), bytes) << v.kind;
    }
    // A nested array comes back as its own copy, owned by its element.
    std::vector<uint8_t> bytes = Bytes(outer.raw());
    MemoryValueBuffer in(bytes.data(), bytes.size());
    Val back;
    ASSERT_TRUE(RValue_Deserialise(&back, &in));
    // The owner is the address of the value that holds the array. It must be the final place of
    // that value, because a write through any other holder of a shared array makes a copy.
    EXPECT_EQ(back.raw().pRefArray->m_owner, &back.raw());
    RValue* element = &back.raw().pRefArray->m_rows[1].m_elements[1];
    ASSERT_EQ(element->kind, VALUE_ARRAY);
    EXPECT_NE(element->pRefArray, nested.raw().pRefArray);
    EXPECT_EQ(element->pRefArray->m_owner, element);
    EXPECT_EQ(element->pRefArray->m_refCount, 1);

    RValue noText;
    noText.pRefString = nullptr;
    noText.flags = 0;
    noText.kind = VALUE_STRING;
    std::vector<uint8_t> empty = Bytes(noText);
    MemoryValueBuffer emptyIn(empty.data(), empty.size());
    Val emptyBack;
    ASSERT_TRUE(RValue_Deserialise(&emptyBack, &emptyIn));
    // The marker is not turned back into a missing text: the value returns as a string of one
    // character.
    EXPECT_EQ(emptyBack.text(), "\x04");
}

TEST(ValueStreamTest, CorruptStreamsAreRefusedCleanly) {
    std::vector<uint8_t> nestedDeep;
    // Each level is an array of one row with one element, and that element is the next level, so a
    // plain recursive read would go 1000 calls deep.
    for (int i = 0; i < 1000; ++i) {
        auto level = Cat({Le32(2), Le32(1), Le32(1)});
        nestedDeep.insert(nestedDeep.end(), level.begin(), level.end());
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        uint32_t kind;  // of the value read, when ok
    };
    // The size cases claim far more rows or elements than the stream has bytes for, or a negative
    // count, and must fail. Kinds that the stream does not carry are no failure: they read as
    // undefined. The kind is compared as a whole word, so 0x01000000 is not taken for a real
    // although its low bits are 0.
    const Case cases[] = {
        {"empty", {}, false, 0},
        {"kind cut short", {7, 0}, false, 0},
        {"int32 cut short", {7, 0, 0, 0, 1, 2}, false, 0},
        {"real cut short", Cat({Le32(0), {1, 2, 3}}), false, 0},
        {"string without terminator", {1, 0, 0, 0, 'a', 'b'}, false, 0},
        {"huge row count", Cat({Le32(2), Le32(0x7fffffff)}), false, 0},
        {"negative row count", Cat({Le32(2), Le32(-1)}), false, 0},
        {"huge row length", Cat({Le32(2), Le32(1), Le32(0x40000000), Le32(0)}), false, 0},
        {"elements cut short", Cat({Le32(2), Le32(1), Le32(3), Le32(7), Le32(1)}), false, 0},
        {"nesting too deep", nestedDeep, false, 0},
        {"pointer", Cat({Le32(3), Le64(1.0)}), true, VALUE_UNDEFINED},
        {"pointer with high kind bits", Cat({Le32(0x01000003)}), true, VALUE_UNDEFINED},
        {"object", Le32(6), true, VALUE_UNDEFINED},
        {"accessor", Le32(11), true, VALUE_UNDEFINED},
        {"unknown kind", Le32(99), true, VALUE_UNDEFINED},
        {"vector kind", Le32(4), true, VALUE_UNDEFINED},
        {"iterator kind", Le32(14), true, VALUE_UNDEFINED},
        {"real with high kind bits", Cat({Le32(0x01000000), Le64(1.0)}), true, VALUE_UNDEFINED},
        {"null", Le32(12), true, VALUE_NULL},
    };
    for (const Case& c : cases) {
        MemoryValueBuffer in(c.bytes.data(), c.bytes.size());
        RValue v = RValue_MakeUndefined();
        // Stray flags on the target, to show that they survive neither a good nor a failed read.
        v.flags = 0x55;
        EXPECT_EQ(RValue_Deserialise(&v, &in), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(v.kind, c.kind) << c.what;
        } else {
            // A failed read leaves a plain undefined value even when part of an array had been
            // read, so the caller can release it like any other.
            EXPECT_EQ(v.kind, VALUE_UNDEFINED) << c.what;
            EXPECT_EQ(v.flags, 0u) << c.what;
        }
        if (c.kind == VALUE_UNDEFINED && c.ok) {
            EXPECT_EQ(v.flags, 0u) << c.what;
        }
        RValue_Release(&v);
    }
}

// The target's old content is released before the read (a string it held is
// not leaked), and the value read carries no flags of the target.
TEST(ValueStreamTest, ReadingReleasesTheTargetAndClearsItsFlags) {
    Val held("held before");
    // Valid throughout the loop, because held keeps one reference while the targets come and go.
    RefString* record = held.raw().pRefString;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        uint32_t kind;
    } cases[] = {
        {"real", Cat({Le32(0), Le64(1.5)}), true, VALUE_REAL},
        {"bool", Cat({Le32(13), Le64(1.0)}), true, VALUE_BOOL},
        {"int32", Cat({Le32(7), Le32(3)}), true, VALUE_INT32},
        {"int64", Cat({Le32(10), Le64(2.0)}), true, VALUE_INT64},
        {"string", {1, 0, 0, 0, 'x', 0}, true, VALUE_STRING},
        {"array", Cat({Le32(2), Le32(0)}), true, VALUE_ARRAY},
        {"unknown kind", Le32(99), true, VALUE_UNDEFINED},
        {"cut short", {7, 0, 0, 0, 1}, false, VALUE_UNDEFINED},
    };
    for (const auto& c : cases) {
        RValue target;
        target.CopyFrom(held.raw());  // a second reference to the record
        // Set after the copy, which writes the target's flags itself.
        target.flags = 0x55;
        // Also proves that the round before gave its reference back.
        ASSERT_EQ(record->m_refCount, 2) << c.what;
        MemoryValueBuffer in(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(RValue_Deserialise(&target, &in), c.ok) << c.what;
        // Holds for the cut short stream as well: the old content is gone even though no new value
        // arrived.
        EXPECT_EQ(record->m_refCount, 1) << c.what;
        // An array with row count 0 still comes back as an array, not as undefined.
        EXPECT_EQ(target.kind, c.kind) << c.what;
        EXPECT_EQ(target.flags, 0u) << c.what;
        // Frees the new string or array that the read may have created.
        RValue_Release(&target);
    }
}
