// The value field of debugger replies, byte by byte per kind.
#include <gtest/gtest.h>

#include "debugger/debug_test_support.h"
#include "net/debug_commands.h"
#include "script/value/rvalue.h"

namespace {

using namespace debug_test;

std::string Field(const RValue& v) {
    DebugWriter w;
    Debug_WriteValue(w, v);
    return Hex(std::string(w.Data().begin(), w.Data().end()));
}

// Sets the raw 64 bits and the kind word separately, so a case can hold pointer-like bits or flag
// bits that the normal constructors would not produce.
RValue Of(uint32_t kind, uint64_t bits) {
    RValue v{};
    v.v64 = static_cast<int64_t>(bits);
    v.kind = kind;
    return v;
}

TEST(DebugValueField, GoldenLayouts) {
    struct Case {
        const char* what;
        RValue value;
        const char* bytes;
    };
    // Each layout is the kind word, low byte first, then the payload. Reals and bools take eight
    // bytes, an int32 takes four, and undefined has none. The array and object cases carry
    // address-like bits that must not appear in the output.
    const Case cases[] = {
        {"real 1.0", Of(VALUE_REAL, 0x3FF0000000000000ull), "00000000" "000000000000F03F"},
        {"bool true", Of(VALUE_BOOL, 0x3FF0000000000000ull), "0D000000" "000000000000F03F"},
        {"int32 -2", Of(VALUE_INT32, 0xFFFFFFFEull), "07000000" "FEFFFFFF"},
        {"int64", Of(VALUE_INT64, 0x0102030405060708ull), "0A000000" "0807060504030201"},
        {"undefined: the kind word alone", Of(VALUE_UNDEFINED, 0), "05000000"},
        {"array: a handle, never the address", Of(VALUE_ARRAY, 0x7FFF12345678ull), "02000000" "0000000000000000"},
        {"object: a handle, never the address", Of(6, 0x7FFF12345678ull), "06000000" "0000000000000000"},
        {"string without text", Of(VALUE_STRING, 0), "01000000" "07000000" "3C6E756C6C3E00"},
        {"flag bits above the kind stay in the word", Of(0x80000000u | VALUE_INT32, 5), "07000080" "05000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Field(c.value), c.bytes) << c.what;
    RValue s{};
    RValue_InitString(&s, "hi");
    // The length is 3 because it counts the NUL.
    EXPECT_EQ(Field(s), "01000000" "03000000" "686900");
    RValue_Release(&s);
}

TEST(DebugPacketFields, BytesArePaddedToFourAndStringsCarryTheirNul) {
    DebugWriter w;
    const uint8_t three[3] = {1, 2, 3};
    w.Bytes(three, 3);
    w.String("ab");
    w.String(nullptr);
    // Three raw bytes get one byte of padding, but the three bytes of "ab" with its NUL do not. A
    // null string is sent as the text <null>, seven bytes with its NUL.
    EXPECT_EQ(Hex(std::string(w.Data().begin(), w.Data().end())),
              "03000000" "01020300" "03000000" "616200" "07000000" "3C6E756C6C3E00");
    // A string field whose length runs past the packet fails the reader.
    const std::string bad = U32(100) + "abc";
    // The field claims 100 bytes while only three follow its length.
    DebugReader r(reinterpret_cast<const uint8_t*>(bad.data()), bad.size());
    std::string out;
    EXPECT_FALSE(r.String(&out));
    EXPECT_FALSE(r.Ok());
    // The failure sticks: later reads give 0, so a caller may read several fields and check Ok
    // once.
    EXPECT_EQ(r.U32(), 0u);
}

}  // namespace
