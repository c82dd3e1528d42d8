/*
 * Tests decoding, encoding, measuring, comparing, searching and cutting UTF-8 text. Decoding
 * yields 16-bit codes and does not validate its input, so the tables also fix what malformed and
 * cut-off bytes produce. Inputs are often copied to heap blocks of the exact size, which lets a
 * sanitizer notice a read too far. Lengths, limits and substring positions count characters, while
 * search results are checked as byte offsets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/memory_manager.h"
#include "base/utf8.h"

namespace {

// A heap copy of exactly the bytes plus the terminator, so that the
// sanitizer catches any read past it.
std::unique_ptr<char[]> Exact(const std::string& s) {
    std::unique_ptr<char[]> p(new char[s.size() + 1]);
    std::memcpy(p.get(), s.data(), s.size());
    p[s.size()] = 0;
    return p;
}

}  // namespace

TEST(Utf8, DecodeWellFormedMalformedAndTruncated) {
    struct Case {
        std::string bytes;
        uint16_t code;
        int consumed;
    };
    // The lead byte's bit 0x20 picks the length: clear means two bytes, set means three. Following
    // bytes give their low 6 bits, checked or not: "\xC3\xA9" is 3 << 6 | 0x29 = 0xE9, and
    // "\xA0xyz" is 0x38 << 6 | 0x39 = 0x0E39. Bytes missing at the terminator count as zero bits,
    // so "\xE2\x82" gives 0x2000 | 0x80 = 0x2080.
    const Case cases[] = {
        {"A", 0x41, 1},
        {"\x7F", 0x7F, 1},
        {"\xC3\xA9z", 0xE9, 2},
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xEF\xBF\xBF", 0xFFFF, 3},
        {"", 0, 0},                      // the terminator: nothing consumed
        {"\x80\x41", 0x01, 2},           // a stray continuation byte starts a 2-byte character
        {"\xA0xyz", 0x0E39, 3},          // continuation bytes are not checked
        {"\xF0\x9F\x98\x80", 0x07D8, 3},  // 4-byte forms are outside the model
        {"\xC3", 0xC0, 1},               // cut short by the terminator
        {"\xE2\x82", 0x2080, 2},
        {"\xE2", 0x2000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        auto text = Exact(c.bytes);
        const char* p = text.get();
        // Peeking comes first because decoding moves p.
        EXPECT_EQ(UTF8_PeekChar(p), c.code);
        EXPECT_EQ(UTF8_DecodeChar(&p), c.code);
        EXPECT_EQ(p - text.get(), c.consumed);
        // Decoding on never passes the terminator.
        char* q = text.get();
        // Eight calls are more than any text here needs, so the later ones start on the terminator
        // and must stay there.
        for (int i = 0; i < 8; ++i) UTF8_DecodeChar(&q);
        EXPECT_EQ(q, text.get() + c.bytes.size());
    }
    const char* null = nullptr;
    // A null text decodes as 0 and the pointer stays null, not advanced.
    EXPECT_EQ(UTF8_DecodeChar(&null), 0);
    EXPECT_EQ(null, nullptr);
}

TEST(Utf8, DecodeBounded) {
    struct Case {
        std::string bytes;
        int length;
        uint16_t codes[4];
        int count;
    };
    const Case cases[] = {
        {std::string("a\0b", 3), 3, {'a', 0, 'b'}, 3},  // a 0 inside the range is a character
        {"\xE2\x82\xAC", 2, {0x2080}, 1},                // cut short by the length
        {"\xC3\xA9\xC3\xA9", 3, {0xE9, 0xC0}, 2},
        {"abc", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // Holds exactly the range with no terminator behind it, so only the end pointer can stop
        // the decoder.
        std::unique_ptr<char[]> buf(new char[c.length > 0 ? c.length : 1]);
        std::memcpy(buf.get(), c.bytes.data(), static_cast<size_t>(c.length));
        const char* p = buf.get();
        const char* end = buf.get() + c.length;
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(UTF8_DecodeCharBounded(&p, end), c.codes[i]) << i;
        EXPECT_EQ(p, end);
        // At the end the result is 0, the same as for a 0 byte inside the range; a caller has to
        // compare p with end to tell them apart.
        EXPECT_EQ(UTF8_DecodeCharBounded(&p, end), 0);
        EXPECT_EQ(p, end);
    }
}

TEST(Utf8, EncodeAllSizes) {
    struct Case {
        uint32_t code;
        std::string bytes;
    };
    const Case cases[] = {
        {0x41, "A"},          {0x7F, "\x7F"},          {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},   {0x7FF, "\xDF\xBF"},     {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"}, {0xFFFF, "\xEF\xBF\xBF"},
    };
    for (const Case& c : cases) {
        // The marks show what was written: these codes need at most three bytes, so the fourth
        // mark must survive.
        char buf[4] = {'#', '#', '#', '#'};
        char* out = buf;
        UTF8_EncodeChar(&out, c.code);
        EXPECT_EQ(std::string(buf, out), c.bytes) << std::hex << c.code;
        EXPECT_EQ(UTF8_EncodedSize(c.code), static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(buf[3], '#');  // no terminator written
    }
    // Every 16-bit code survives a round trip.
    for (uint32_t code = 1; code <= 0xFFFF; ++code) {
        // Zeroed so that a terminator follows the encoded bytes. The loop starts at 1 because
        // decoding a 0 byte consumes nothing, and in would not catch up with out.
        char buf[4] = {};
        char* out = buf;
        UTF8_EncodeChar(&out, code);
        const char* in = buf;
        ASSERT_EQ(UTF8_DecodeChar(&in), code);
        ASSERT_EQ(in, out);
    }
}

// Typed text can hold characters past 16 bits: four bytes, and nothing past
// the last code point.
TEST(Utf8, AppendCharUpToFourBytes) {
    const struct {
        uint32_t code;
        const char* bytes;
    } cases[] = {{'A', "A"},
                 {0xE9, "\xC3\xA9"},
                 {0x20AC, "\xE2\x82\xAC"},
                 {0x1F600, "\xF0\x9F\x98\x80"},
                 {0x10FFFF, "\xF4\x8F\xBF\xBF"},
                 {0x110000, ""}};
    for (const auto& c : cases) {
        // The text is not empty at first, so a call that replaced it instead of appending would
        // fail. For 0x110000 it must stay "x".
        std::string s = "x";
        UTF8_AppendChar(s, c.code);
        EXPECT_EQ(s, std::string("x") + c.bytes) << c.code;
    }
}

TEST(Utf8, Length) {
    struct Case {
        const char* text;
        int32_t length;
    };
    // A character cut short still counts as one: "ab\xE2\x82" has length 3.
    const Case cases[] = {
        {"", 0}, {nullptr, 0}, {"abc", 3}, {"h\xC3\xA9llo", 5}, {"\xE2\x82\xAC\xE2\x82\xAC", 2}, {"ab\xE2\x82", 3},
    };
    for (const Case& c : cases) {
        // Exact takes a std::string, which cannot be built from a null pointer.
        if (!c.text) {
            EXPECT_EQ(UTF8_Length(nullptr), 0);
            continue;
        }
        EXPECT_EQ(UTF8_Length(Exact(c.text).get()), c.length) << c.text;
    }
}

TEST(Utf8, Compare) {
    struct Case {
        const char* a;
        const char* b;
        int32_t n;
        int32_t expected;
    };
    // n limits characters, not bytes, and a limit of zero or below compares equal. The result is
    // the difference of the first codes that differ, with the end of a text counting as 0: "ab"
    // against "abc" gives 0 - 'c'. A null text equals an empty one.
    const Case cases[] = {
        {"abc", "abc", 3, 0},   {"abc", "abd", 3, 'c' - 'd'}, {"abc", "abd", 2, 0},
        {"ab", "abc", 5, -'c'}, {"abc", "ab", 5, 'c'},        {"", "", 5, 0},
        {"x", "y", 0, 0},       {"x", "y", -3, 0},            {"\xC3\xA9", "e", 1, 0xE9 - 'e'},
        {"\xE2\x82\xAC", "\xC3\xA9", 1, 0x20AC - 0xE9},        {nullptr, "", 3, 0},
        {"\xC3", "\xC3", 4, 0},  // truncated characters compare without running off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.a ? c.a : "(null)") << " / " << c.b << " / " << c.n);
        EXPECT_EQ(UTF8_Compare(c.a, c.b, c.n), c.expected);
        // From 5 on the limit exceeds the texts in the table, so the unlimited comparison must
        // give the same answer.
        if (c.n >= 5) {
            EXPECT_EQ(UTF8_CompareAll(c.a, c.b), c.expected);
        }
    }

    struct NoCase {
        const char* a;
        const char* b;
        int32_t expected;
    };
    // Case is ignored when matching, but a mismatch returns the difference of the characters as
    // written: "abc" against "ABD" gives 'c' - 'D' = 99 - 68 = 31.
    const NoCase noCase[] = {
        {"Hello", "hELLO", 0}, {"abc", "ABD", 'c' - 'D'}, {"a", "B", 'a' - 'B'}, {"ab", "A", 'b'}, {"", "", 0},
    };
    for (const NoCase& c : noCase) EXPECT_EQ(UTF8_CompareNoCase(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(Utf8, FindAndFindLast) {
    struct Case {
        const char* haystack;
        const char* needle;
        int offset;  // -1: not found
    };
    // An empty needle is found at 0 in "hello" but not in an empty text. In the last row the match
    // starts at byte 3, after one byte for the a and two for the accented letter.
    const Case cases[] = {
        {"hello", "lo", 3},  {"hello", "z", -1},   {"hello", "", 0},   {"", "", -1},
        {"", "a", -1},       {"abc", "abcd", -1},  {"aaa", "aa", 0},
        {"a\xC3\xA9\xE2\x82\xACx", "\xE2\x82\xACx", 3},
    };
    for (const Case& c : cases) {
        auto h = Exact(c.haystack);
        const char* found = UTF8_Find(static_cast<const char*>(h.get()), c.needle);
        EXPECT_EQ(found ? found - h.get() : -1, c.offset) << c.haystack << " / " << c.needle;
    }
    EXPECT_EQ(UTF8_Find(static_cast<const char*>(nullptr), "a"), nullptr);

    // The needle is unused here. Either separator counts and the later one wins, so "a/b\\c" gives
    // 3, the backslash, not 1.
    const Case last[] = {
        {"a/b\\c", nullptr, 3}, {"a/b/c", nullptr, 3}, {"abc", nullptr, -1}, {"", nullptr, -1}, {"/", nullptr, 0},
    };
    for (const Case& c : last) {
        auto h = Exact(c.haystack);
        char* found = UTF8_FindLast(h.get(), '\\', '/');
        EXPECT_EQ(found ? found - h.get() : -1, c.offset) << c.haystack;
    }
}

TEST(Utf8, Substring) {
    struct Case {
        int32_t start, count;
        const char* expected;
    };
    const char* text = "h\xC3\xA9llo";
    // Start and count are in characters: {1, 3} returns 4 bytes, as the accented letter takes two.
    // A start past the end gives an empty text, and a negative start acts as 0 without shortening
    // the count, so {-2, 2} gives two characters.
    const Case cases[] = {
        {1, 3, "\xC3\xA9ll"}, {0, 100, text}, {5, 1, ""}, {9, 1, ""}, {2, 0, ""}, {2, -1, ""}, {-2, 2, "h\xC3\xA9"},
    };
    // Reused across the calls, which replace the text it holds; the last one is freed at the end.
    char* owned = nullptr;
    for (const Case& c : cases) {
        UTF8_Substring(&owned, text, c.start, c.count);
        EXPECT_STREQ(owned, c.expected) << c.start << "," << c.count;
    }
    // The source may be the owned text itself.
    UTF8_Substring(&owned, text, 0, 5);
    // The result has to be built before the old text is released, because here they are the same
    // memory.
    UTF8_Substring(&owned, owned, 1, 2);
    EXPECT_STREQ(owned, "\xC3\xA9l");
    MemFree(owned);
}
