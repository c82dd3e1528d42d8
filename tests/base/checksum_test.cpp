/*
 * Checks the CRC-32, MD5, SHA-1 and Base64 routines against known answers, and CRC-32 also against
 * zlib. The hash helpers split a message into pieces and return the digest as hex text, so one
 * expected string serves every split. The Base64 tests surround the output with marker bytes to
 * catch writes outside the permitted room. Null, empty and negative-length inputs are covered
 * where the routines accept them.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/crc32.h"
#include "base/md5.h"
#include "base/sha1.h"

namespace {

std::string Repeat(const char* text, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += text;
    return s;
}

// Hashes msg in steps of piece bytes, the last step shortened to what is left. piece must not be
// 0, or the loop would not advance. An empty message makes no update call at all, so it also tests
// init followed directly by final.
std::string Md5Hex(const std::string& msg, size_t piece) {
    MD5Context ctx;
    MD5_Init(&ctx);
    for (size_t at = 0; at < msg.size(); at += piece)
        MD5_Update(&ctx, msg.data() + at, static_cast<uint32_t>(std::min(piece, msg.size() - at)));
    MD5_Final(&ctx);
    char hex[33];
    // Each call writes two digits and a terminator, which the next call overwrites; the last
    // terminator lands in hex[32].
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", ctx.digest[i]);
    return hex;
}

// Works like Md5Hex, but a failed result comes back as a word that can match no digest, so the
// comparison fails visibly.
std::string Sha1Hex(const std::string& msg, size_t piece) {
    SHA1Context ctx;
    SHA1_Reset(&ctx);
    for (size_t at = 0; at < msg.size(); at += piece)
        SHA1_Input(&ctx, msg.data() + at, static_cast<uint32_t>(std::min(piece, msg.size() - at)));
    if (SHA1_Result(&ctx) != 1) return "corrupted";
    char hex[41];
    // The digest is held as five 32-bit words, not bytes; the fixed width of 8 keeps leading
    // zeros.
    for (int i = 0; i < 5; ++i) std::snprintf(hex + 8 * i, 9, "%08x", ctx.hash[i]);
    return hex;
}

// 63, 64 and 65 straddle the 64-byte block of both hashes, 1 and 3 fill a block slowly, and the
// last size exceeds every message, giving a single call.
const size_t kPieces[] = {1, 3, 63, 64, 65, 1000, 1u << 30};

}  // namespace

// These routines return the register without the final complement: "123456789" gives 0x340BC6D9
// where the usual CRC-32 is 0xCBF43926, and empty input gives the start value 0xFFFFFFFF.
TEST(Crc32, KnownValuesAndStartValues) {
    struct Case {
        const char* text;
        uint32_t expected;  // complement of the usual CRC-32
    };
    const Case cases[] = {
        {"", 0xFFFFFFFFu},
        {"abc", 0xCADBBE3Du},
        {"123456789", ~0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", ~0x414FA339u},
    };
    CRC32_BuildTable();
    EXPECT_TRUE(CRC32_CheckTable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t len = static_cast<int32_t>(std::strlen(c.text));
        EXPECT_EQ(CRC32_String(c.text), c.expected);
        EXPECT_EQ(CRC32_Text(c.text), c.expected);
        EXPECT_EQ(CRC32_Buffer(c.text, len), c.expected);
        // Chaining: the register over a prefix is the start for the rest.
        for (int32_t cut = 0; cut <= len; ++cut) {
            // The text variant stops at the terminator, so the prefix needs a terminated copy of
            // its own. Cuts at 0 and len cover an empty head and an empty rest.
            std::string head(c.text, cut);
            EXPECT_EQ(CRC32_BufferFrom(c.text + cut, len - cut, CRC32_Buffer(c.text, cut)), c.expected);
            EXPECT_EQ(CRC32_TextFrom(c.text + cut, CRC32_String(head.c_str())), c.expected);
        }
    }
    // Null text and lengths of zero or below count as empty, so the start value comes back
    // unchanged.
    EXPECT_EQ(CRC32_String(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_TextFrom("", 1234u), 1234u);
    EXPECT_EQ(CRC32_TextFrom(nullptr, 1234u), 1234u);
    EXPECT_EQ(CRC32_Buffer("abc", 0), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_BufferFrom("abc", -5, 77u), 77u);
}

TEST(Crc32, MatchesZlibOnEveryLengthAndAlignment) {
    std::vector<uint8_t> data(300);
    // The factor 131 is odd, so the bytes run through all 256 values before the pattern repeats.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + 7);
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t len = 0; len + offset <= data.size(); ++len) {
            uint32_t zl = static_cast<uint32_t>(::crc32(0L, data.data() + offset, static_cast<uInt>(len)));
            // zlib applies the final complement, so its result is inverted before comparing.
            ASSERT_EQ(CRC32_Buffer(data.data() + offset, static_cast<int32_t>(len)), ~zl) << offset << " " << len;
        }
}

TEST(Md5, Rfc1321Vectors) {
    struct Case {
        std::string msg;
        const char* hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {Repeat("1234567890", 8), "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const Case& c : cases)
        for (size_t piece : kPieces) {
            // The million-byte message is run only with pieces of 64 bytes or more; a piece of 1
            // would take a million update calls.
            if (c.msg.size() > 100000 && piece < 64) continue;
            EXPECT_EQ(Md5Hex(c.msg, piece), c.hex) << c.msg.size() << " bytes in pieces of " << piece;
        }
}

// The 56-byte message leaves no room in its block for the padding byte and the 8-byte length,
// since 56 + 9 = 65, so padding spills into a second block. The 640-byte one fills ten blocks
// exactly.
TEST(Sha1, Rfc3174Vectors) {
    struct Case {
        std::string msg;
        const char* hex;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {Repeat("01234567", 80), "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
    };
    for (const Case& c : cases)
        for (size_t piece : kPieces) {
            if (c.msg.size() > 100000 && piece < 64) continue;
            EXPECT_EQ(Sha1Hex(c.msg, piece), c.hex) << c.msg.size() << " bytes in pieces of " << piece;
        }
}

// Asking for the result closes the context: it may be asked for again, but any further non-empty
// input marks the context corrupted, and the result call then returns 0.
TEST(Sha1, InputAfterResultCorrupts) {
    SHA1Context ctx;
    SHA1_Reset(&ctx);
    SHA1_Input(&ctx, "abc", 3);
    ASSERT_EQ(SHA1_Result(&ctx), 1);
    ASSERT_EQ(SHA1_Result(&ctx), 1);  // a second call keeps the digest
    EXPECT_EQ(ctx.hash[0], 0xa9993e36u);
    SHA1_Input(&ctx, "x", 0);  // an empty input is ignored
    EXPECT_EQ(SHA1_Result(&ctx), 1);
    SHA1_Input(&ctx, "x", 1);
    EXPECT_EQ(ctx.corrupted, 1);
    EXPECT_EQ(SHA1_Result(&ctx), 0);

    // A bit length past 2^64 corrupts the context.
    SHA1_Reset(&ctx);
    // The bit count is set to 2^64 - 8, so one more byte adds 8 bits and carries out of the high
    // word.
    ctx.lengthLow = 0xFFFFFFF8u;
    ctx.lengthHigh = 0xFFFFFFFFu;
    SHA1_Input(&ctx, "a", 1);
    EXPECT_EQ(SHA1_Result(&ctx), 0);
}

TEST(Base64, EncodeRfc4648Vectors) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {std::string(1, '\0'), "AA=="}, {"\xFB\xFF\xBF", "+/+/"},
    };
    for (const Case& c : cases) {
        int32_t n = static_cast<int32_t>(c.bytes.size());
        // Room for the encoded groups, the terminator and 4 marker bytes: for n = 4 that is 8 + 1
        // + 4 = 13.
        std::vector<char> out(4 * ((n + 2) / 3) + 1 + 4, '#');
        Base64_Encode(c.bytes.data(), n, out.data());
        EXPECT_STREQ(out.data(), c.text);
        EXPECT_EQ(out[std::strlen(c.text) + 1], '#') << "wrote past the terminator";

        // Round trip with exactly the room needed.
        std::vector<uint8_t> back(c.bytes.size() + 2, 0xAA);
        // The capacity counts the terminator, so n + 1 is the smallest that returns all n bytes;
        // the last byte of back must stay untouched.
        EXPECT_EQ(Base64_Decode(c.text, n + 1, back.data(), true), n);
        EXPECT_EQ(std::memcmp(back.data(), c.bytes.data(), c.bytes.size()), 0);
        EXPECT_EQ(back[n], 0);
        EXPECT_EQ(back[n + 1], 0xAA);
    }
    char out[8] = "#######";
    // A negative length encodes as empty, yet the terminator is still written.
    Base64_Encode("abc", -3, out);
    EXPECT_STREQ(out, "");
}

TEST(Base64, DecodeStopsAndBounds) {
    struct Case {
        const char* text;
        int32_t capacity;
        std::string expected;
    };
    const Case cases[] = {
        {"QUJD", 16, "ABC"},
        {"QUI=", 16, "AB"},
        {"QUJD QUJD", 16, "ABC"},   // white space ends decoding
        {"QUJDQUJD", 16, "ABCABC"},
        {"QUJD", 3, "AB"},          // at most capacity - 1 bytes
        {"QUJD", 1, ""},
        {"Zm9v!YmFy", 16, "foo"},   // any other character ends decoding
        {"Zm9vYg", 16, "foob"},     // a group cut short gives k - 1 bytes
        {"Zm9vY", 16, "foo"},
        {"Zm9", 16, "fo"},
        {"Z", 16, ""},
        {"====", 16, ""},
        {"", 16, ""},
        {"\xC3\xA9QUJD", 16, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Larger than the greatest capacity in the table, so the bytes from capacity onwards
        // reveal an overrun.
        std::vector<uint8_t> out(20, 0xAA);
        int32_t n = Base64_Decode(c.text, c.capacity, out.data(), true);
        ASSERT_EQ(n, static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(std::string(out.begin(), out.begin() + n), c.expected);
        EXPECT_EQ(out[n], 0);  // terminated, room included
        for (size_t i = static_cast<size_t>(c.capacity); i < out.size(); ++i) ASSERT_EQ(out[i], 0xAA) << i;
    }
    // No terminator unless asked; nothing at all with no room.
    uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(Base64_Decode("QQ==", 4, out, false), 1);
    EXPECT_EQ(out[0], 'A');
    EXPECT_EQ(out[1], 0xAA);
    // With capacity 0 even the requested terminator is left out.
    EXPECT_EQ(Base64_Decode("QUJD", 0, out + 1, true), 0);
    EXPECT_EQ(out[1], 0xAA);
    // Null text decodes as empty, so the terminator replaces the 'A' left by the first call.
    EXPECT_EQ(Base64_Decode(nullptr, 4, out, true), 0);
    EXPECT_EQ(out[0], 0);
}

// Each quote becomes one space, so the length stays the same and the two closing quotes leave two
// spaces. Null comes back as null.
TEST(Base64, QuotesToSpaces) {
    char text[] = "say \"hi\"\"";
    EXPECT_STREQ(Text_QuotesToSpaces(text), "say  hi  ");
    EXPECT_EQ(Text_QuotesToSpaces(nullptr), nullptr);
}
