// Base64 and the MD5 and SHA-1 digests of texts and files.
#include "services/text_digests.h"
#include "services_test_support.h"

namespace {

using DigestsTest = ServicesTest;

// Empty input is a case of its own: both digests still answer 32 or 40 hex digits for it, while
// base64 answers an empty text in return. The hex digits are compared exactly, so they must come
// out in lower case.
TEST_F(DigestsTest, DigestsOfTextsMatchTheStandardVectors) {
    struct Row {
        const char* builtin;
        const char* text;
        const char* digest;
    };
    const Row rows[] = {
        {"md5_string_utf8", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5_string_utf8", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"sha1_string_utf8", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"sha1_string_utf8", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // Characters as 16-bit units: 61 00 62 00 63 00.
        {"md5_string_unicode", "abc", "ce1473cf80c6b3fda8e3dfc006adc315"},
        {"sha1_string_unicode", "abc", "9f04f41a848514162050e3d68c1a7abb441dc2b5"},
        // One two-byte UTF-8 character is hashed as two bytes (E9 00).
        {"md5_string_unicode", "\xC3\xA9", "ed71e8ffd3d8c47c1a2e22c53cd384aa"},
        {"base64_encode", "hello", "aGVsbG8="},
        {"base64_encode", "", ""},
        {"base64_decode", "aGVsbG8=", "hello"},
        // Decoded bytes 61 00 62: the text ends at the 0 byte.
        {"base64_decode", "YQBi", "a"},
    };
    for (const Row& row : rows) {
        const Val result = CallBuiltin(row.builtin, {Val(row.text)});
        EXPECT_EQ(result.text(), row.digest) << row.builtin << "(\"" << row.text << "\")";
    }
}

TEST_F(DigestsTest, Base64RoundTripsAnyText) {
    // One to four bytes walk through the padding cases: "a" encodes with two "=", "ab" with one,
    // "abc" with none, and "abcd" starts again with two. The last text is made of characters that
    // base64 itself uses, here as plain input. No text holds a 0 byte, because the decoded text
    // would end there.
    for (const char* text : {"a", "ab", "abc", "abcd", "line\nbreak \xE2\x82\xAC", "=+/"}) {
        const Val encoded = CallBuiltin("base64_encode", {Val(text)});
        EXPECT_EQ(CallBuiltin("base64_decode", {Val(encoded.text().c_str())}).text(), text);
    }
}

TEST_F(DigestsTest, FileDigestsPreferTheSaveAreaAndAnswerEmptyForMissingFiles) {
    WriteFile(m_root / "game" / "both.txt", "from the game");
    // The two copies differ, and only this one holds "abc", so getting the digest of "abc" for
    // both.txt proves which copy was read.
    WriteFile(m_root / "save" / "both.txt", "abc");
    WriteFile(m_root / "game" / "only.txt", "abc");
    // A save-area file longer than one piece of 2048 bytes.
    WriteFile(m_root / "save" / "long.bin", std::string(5000, 'x'));
    EXPECT_EQ(CallBuiltin("md5_file", {Val("both.txt")}).text(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CallBuiltin("sha1_file", {Val("only.txt")}).text(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // 5000 bytes are two full pieces of 2048 and a last one of 904. The expected digest is taken
    // over the whole text in one call, so a piece lost, repeated or padded shows up.
    const std::string x5000(5000, 'x');
    EXPECT_EQ(CallBuiltin("md5_file", {Val("long.bin")}).text(), Digest_MD5Hex(x5000.data(), x5000.size()));
    EXPECT_EQ(CallBuiltin("md5_file", {Val("missing.txt")}).text(), "");
    EXPECT_EQ(CallBuiltin("sha1_file", {Val("missing.txt")}).text(), "");
    // The missing files above must not raise a runtime error either; the empty text is their only
    // sign.
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
