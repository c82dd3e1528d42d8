/*
 * Exercises CStream: typed reads and writes, hex text, seeking, nested blocks, zlib packing,
 * scrambling and files. Tests mostly write, move the position back to 0 and read the same bytes
 * again. Size and position are separate: growth by doubling can leave the size above the bytes
 * written, so tests that need an exact end set m_Size themselves. Texts and streams handed out
 * belong to the caller, who releases them with MemFree or delete.
 */
#include "base/stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/memory_manager.h"

namespace {

// Copies GetSize() bytes, which may include room past the last write unless the size was trimmed
// as in Fill.
std::vector<uint8_t> Bytes(const CStream& s) {
    return std::vector<uint8_t>(s.GetBuffer(), s.GetBuffer() + s.GetSize());
}

// A stream holding exactly `bytes` (size == bytes written), position 0.
void Fill(CStream& s, const std::vector<uint8_t>& bytes) {
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // The write may have grown the size past the data; without this line the end-of-data tests
    // would see spare bytes.
    s.m_Size = static_cast<int64_t>(bytes.size());
    s.SetPosition(0);
}

// ConvertToString hands over an allocated text, or leaves null for an empty stream. The text is
// copied before it is freed.
std::string Hex(CStream& s) {
    char* text = nullptr;
    s.ConvertToString(&text);
    std::string out = text ? text : "<null>";
    MemFree(text);
    return out;
}

}  // namespace

TEST(Stream, GrowthDoublesAndHexCoversWrittenBytes) {
    CStream s;
    // Each write adds 4 bytes: the third needs 12 and doubles 8 to 16, the fourth fits, and the
    // fifth needs 20 and doubles to 32.
    const int64_t sizes[] = {4, 8, 16, 16, 32};
    for (int i = 0; i < 5; ++i) {
        s.WriteInteger(0x01020304u + static_cast<uint32_t>(i));
        EXPECT_EQ(s.GetSize(), sizes[i]) << "after write " << i;
    }
    EXPECT_EQ(s.GetPosition(), 20);
    std::string hex = Hex(s);
    // Hex follows the position, not the size: 20 written bytes give 40 digits, where the full 32
    // would give 64.
    EXPECT_EQ(hex.size(), 40u);
    EXPECT_EQ(hex.substr(0, 8), "04030201");
}

TEST(Stream, TypedValuesRoundTrip) {
    CStream s;
    s.WriteInteger(0xDEADBEEFu);
    s.WriteInteger64(0x0123456789ABCDEFull);
    s.WriteReal(-2.5e-300);
    s.WriteBoolean(true);
    s.WriteBoolean(false);
    s.WriteString("h\xC3\xA9llo");
    s.WriteString("");
    s.WriteString(nullptr);
    const int64_t end = s.GetPosition();
    // A string is a 4-byte length and its bytes without a terminator, here 4 + 6 because the
    // accented letter takes two. Empty and null strings take 4 bytes each and both read back as
    // null.
    EXPECT_EQ(end, 4 + 8 + 8 + 4 + 4 + (4 + 6) + 4 + 4);
    // A boolean is the flag byte then three zeros.
    EXPECT_EQ(s.GetBuffer()[20], 1);
    EXPECT_EQ(s.GetBuffer()[21], 0);

    s.SetPosition(0);
    EXPECT_EQ(s.ReadInteger(), 0xDEADBEEFu);
    EXPECT_EQ(s.ReadInteger64(), 0x0123456789ABCDEFull);
    EXPECT_EQ(s.ReadReal(), -2.5e-300);
    EXPECT_TRUE(s.ReadBoolean());
    EXPECT_FALSE(s.ReadBoolean());
    char* text = s.ReadString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "h\xC3\xA9llo");
    MemFree(text);
    EXPECT_EQ(s.ReadString(), nullptr);
    // Starts as a non-null pointer that must not be used, so the check shows that ReadString
    // stores null itself.
    char* out = reinterpret_cast<char*>(1);
    s.ReadString(&out);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(s.GetPosition(), end);
}

TEST(Stream, HexText) {
    CStream s;
    const uint8_t three[] = {0x00, 0xAB, 0x7F};
    s.WriteBuffer(three, 3);
    EXPECT_EQ(Hex(s), "00AB7F");

    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"00ab7f", {0x00, 0xAB, 0x7F}},
        {"00AB7F", {0x00, 0xAB, 0x7F}},
        {"0G12", {0x12}},          // the invalid pair is skipped, the valid one kept
        {"zz12G0ff", {0x12, 0xFF}},
        {"ABC", {0xAB}},           // odd last character ignored
        {"zz", {}},
    };
    for (const Case& c : cases) {
        // The stream begins with old content and position 4, so the checks prove that the
        // conversion replaces both. Even "zz", which yields no bytes, must leave size 0.
        CStream t(5);
        t.WriteInteger(7);
        t.ConvertFromString(c.text);
        EXPECT_EQ(t.GetSize(), static_cast<int32_t>(c.bytes.size())) << c.text;
        EXPECT_EQ(t.GetPosition(), 0) << c.text;
        if (!c.bytes.empty()) {
            EXPECT_EQ(Bytes(t), c.bytes) << c.text;
        }
    }

    // An empty text changes nothing; all 256 byte values round-trip.
    CStream u;
    u.WriteInteger(5);
    u.ConvertFromString("");
    EXPECT_EQ(u.GetPosition(), 4);
    CStream all;
    for (int i = 0; i < 256; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        all.WriteBuffer(&b, 1);
    }
    CStream back;
    back.ConvertFromString(Hex(all).c_str());
    ASSERT_EQ(back.GetSize(), 256);
    EXPECT_EQ(std::memcmp(back.GetBuffer(), all.GetBuffer(), 256), 0);
    CStream empty;
    EXPECT_EQ(Hex(empty), "<null>");
}

TEST(Stream, ReadsAtOrNearTheEnd) {
    CStream empty;
    EXPECT_EQ(empty.ReadInteger(), 0u);
    EXPECT_EQ(empty.ReadInteger64(), 0u);
    EXPECT_EQ(empty.ReadReal(), 0.0);
    EXPECT_FALSE(empty.ReadBoolean());
    EXPECT_EQ(empty.ReadString(), nullptr);
    uint8_t buf[4];
    EXPECT_EQ(empty.ReadBuffer(buf, 4), 0);
    EXPECT_EQ(empty.GetPosition(), 0);

    // Values cut short read missing bytes as zero and stop at the end.
    CStream s;
    Fill(s, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
    s.SetPosition(4);
    // Only 0x55 and 0x66 remain at position 4; little-endian with zeros above, they make 0x6655.
    EXPECT_EQ(s.ReadInteger(), 0x6655u);
    EXPECT_EQ(s.GetPosition(), 6);
    s.SetPosition(3);
    EXPECT_EQ(s.ReadInteger64(), 0x665544u);
    EXPECT_EQ(s.GetPosition(), 6);
    s.SetPosition(4);
    // Unlike the typed reads, ReadBuffer reports the shortage: it returns the 2 bytes it had.
    EXPECT_EQ(s.ReadBuffer(buf, 4), 2);
    EXPECT_EQ(s.ReadBuffer(nullptr, 4), 0);
}

TEST(Stream, SeekAndPositionStayInsideTheData) {
    struct Case {
        int64_t start, offset;
        int origin;
        int64_t expected;
    };
    // Origin 0 counts from the start, 1 from the position and 2 from the end, so {0, -4, 2, 6} is
    // 10 - 4 = 6. A refused seek, including one with the unknown origin 3, leaves the position
    // alone. Position 10, just after the last byte, is allowed. The INT64 offsets must be refused
    // as well, though adding them to 3 or 10 directly would give a far negative value or overflow.
    const Case cases[] = {
        {0, -4, 2, 6}, {3, 5, 3, 3}, {3, 2, 1, 5}, {3, 4, 0, 4},
        {3, -1, 0, 3},  // negative position refused
        {3, 11, 0, 3},  // past the end refused
        {3, -4, 1, 3}, {3, 1, 2, 3}, {3, 0, 2, 10},
        {3, INT64_MIN, 1, 3}, {3, INT64_MAX, 2, 3},
    };
    for (const Case& c : cases) {
        CStream s(10);
        s.SetPosition(c.start);
        EXPECT_EQ(s.Seek(c.offset, c.origin), c.expected) << c.offset << " origin " << c.origin;
        EXPECT_EQ(s.GetPosition(), c.expected);
    }
}

TEST(Stream, StoredLengthsAreNeverTrusted) {
    // Each case: a stored length followed by three bytes "abc".
    struct Case {
        // Read back as a signed number: a value of zero or below means no data, and only the 4
        // length bytes are consumed.
        uint32_t length;
        const char* text;     // ReadString result (null for none)
        int64_t skipEnd;      // position after SkipBlock
        int32_t subSize;      // ReadStream result size
    };
    const Case cases[] = {
        {3, "abc", 7, 3},
        {2, "ab", 6, 2},
        {0, nullptr, 4, 0},
        {0xFFFFFFFFu, nullptr, 4, 0},   // -1
        {0x80000000u, nullptr, 4, 0},   // most negative
        {0x7FFFFFFFu, "abc", 7, 3},     // huge: bounded by what remains
        {1000, "abc", 7, 3},
    };
    for (const Case& c : cases) {
        CStream s;
        s.WriteInteger(c.length);
        s.WriteBuffer("abc", 3);
        // Makes "abc" the last bytes of the stream, so a length of 1000 is cut to the 3 that
        // remain and ends at 4 + 3 = 7.
        s.m_Size = 7;

        s.SetPosition(0);
        char* text = s.ReadString();
        if (c.text) {
            ASSERT_NE(text, nullptr) << c.length;
            EXPECT_STREQ(text, c.text);
        } else {
            EXPECT_EQ(text, nullptr) << c.length;
        }
        MemFree(text);

        s.SetPosition(0);
        s.SkipBlock();
        EXPECT_EQ(s.GetPosition(), c.skipEnd) << c.length;

        s.SetPosition(0);
        CStream* sub = s.ReadStream();
        // A bad length gives an empty stream, not null; the caller deletes it either way.
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->GetSize(), c.subSize) << c.length;
        EXPECT_EQ(sub->GetPosition(), 0);
        EXPECT_EQ(s.GetPosition(), 4 + c.subSize);
        delete sub;
    }
}

TEST(Stream, ReadStreamCopiesItsBlock) {
    CStream s;
    s.WriteInteger(7);
    s.WriteBuffer("1234567tail", 11);
    s.SetPosition(0);
    CStream* sub = s.ReadStream();
    EXPECT_EQ(sub->GetSize(), 7);
    EXPECT_EQ(sub->GetPosition(), 0);
    // The block has its own memory, so the result does not depend on the source staying alive.
    EXPECT_FALSE(sub->m_External);
    EXPECT_EQ(std::memcmp(sub->GetBuffer(), "1234567", 7), 0);
    EXPECT_EQ(s.GetPosition(), 11);
    delete sub;
    delete static_cast<CStream*>(nullptr);
}

TEST(Stream, InitFromStreamSharesOrCopiesWithinTheSource) {
    CStream src;
    Fill(src, {1, 2, 3, 4, 5, 6, 7, 8});
    src.SetPosition(2);

    CStream view;
    // From position 2 of 8 bytes only 6 remain. Sharing points the view into the source's buffer
    // and moves the source to its end; the source buffer must outlive the view.
    EXPECT_EQ(view.InitFromStream(&src, 100, true), 6);  // bounded by what remains
    EXPECT_TRUE(view.m_External);
    EXPECT_EQ(view.GetSize(), 6);
    EXPECT_EQ(view.GetBuffer(), src.GetBuffer() + 2);
    EXPECT_EQ(src.GetPosition(), 8);
    // A negative count returns 0 and leaves the earlier view in place, as the steps below rely on
    // it.
    EXPECT_EQ(view.InitFromStream(&src, -1, true), 0);

    // Writing past a view's end takes a private copy; the viewed memory is untouched.
    view.SetPosition(6);
    // The view holds 6 bytes and this write needs 10, so growth is what triggers the private copy.
    view.WriteInteger(0xFFFFFFFFu);
    EXPECT_FALSE(view.m_External);
    EXPECT_NE(view.GetBuffer(), src.GetBuffer() + 2);
    EXPECT_EQ(view.GetBuffer()[0], 3);
    EXPECT_EQ(src.GetBuffer()[7], 8);

    CStream copy;
    src.SetPosition(5);
    EXPECT_EQ(copy.InitFromStream(&src, 2, false), 2);
    // Copying leaves the position after the copied bytes, so a reader has to move back to 0 first.
    EXPECT_EQ(copy.GetPosition(), 2);
    EXPECT_EQ(copy.GetBuffer()[1], 7);

    // n = 0 copies the whole source from its start.
    CStream whole;
    src.SetPosition(3);
    // The source's position 3 is ignored: 8 bytes are copied, not 5, and the source ends at 8.
    EXPECT_EQ(whole.InitFromStream(&src, 0, false), 8);
    EXPECT_EQ(src.GetPosition(), 8);
    EXPECT_EQ(whole.GetBuffer()[0], 1);
}

TEST(Stream, CompressedBlocksRoundTrip) {
    std::mt19937 rng(1234);
    for (int64_t n : {0, 1, 1000, 16384, 16385, 70000}) {
        CStream src(n);
        // Every seventh byte is random and the rest change once per 300, so the data has both
        // noise and long runs. The fixed seed repeats the same data in each run.
        for (int64_t i = 0; i < n; ++i)
            src.GetBuffer()[i] = static_cast<uint8_t>(i % 7 == 0 ? rng() : i / 300);
        // A position in the middle shows that packing takes the whole source and puts its position
        // back.
        src.SetPosition(n / 2);

        CStream packed;
        // The leading integer and the second block show that packing appends, and that unpacking
        // stops exactly where the next block begins.
        packed.WriteInteger(42);
        ZCompressStream(&packed, &src);
        ZCompressStream(&packed, &src);
        EXPECT_EQ(src.GetPosition(), n / 2);
        packed.SetPosition(0);
        EXPECT_EQ(packed.ReadInteger(), 42u);
        for (int block = 0; block < 2; ++block) {
            CStream* out = ZDecompressStream(&packed);
            // A packed empty stream unpacks to an empty stream; null is kept for blocks that fail.
            ASSERT_NE(out, nullptr) << n;
            EXPECT_EQ(out->GetPosition(), 0);
            ASSERT_EQ(out->GetSize(), n);
            if (n > 0) {
                EXPECT_EQ(std::memcmp(out->GetBuffer(), src.GetBuffer(), n), 0) << n;
            }
            delete out;
        }
    }
}

TEST(Stream, BadCompressedBlocksGiveNull) {
    CStream src;
    src.WriteString("some text to pack, some text to pack, some text to pack");
    CStream good;
    ZCompressStream(&good, &src);
    // Leaves out the 4-byte length stored in front of the compressed bytes.
    const int32_t packedLen = good.GetPosition() - 4;

    struct Case {
        const char* name;
        uint32_t storedLength;
        int32_t keep;      // compressed bytes kept after the length
        int flipAt;        // byte of the zlib data to corrupt, or -1
    };
    const Case cases[] = {
        {"truncated", static_cast<uint32_t>(packedLen), packedLen / 2, -1},
        {"length past the end", 0x7FFFFFFFu, packedLen / 2, -1},
        {"negative length", 0xFFFFFFF0u, packedLen, -1},
        {"zero length", 0, packedLen, -1},
        {"corrupt header", static_cast<uint32_t>(packedLen), packedLen, 0},
        {"at the end", 0, 0, -1},
    };
    for (const Case& c : cases) {
        CStream bad;
        bad.WriteInteger(c.storedLength);
        bad.WriteBuffer(good.GetBuffer() + 4, c.keep);
        // Offset 4 skips the stored length, so flipAt 0 damages the first byte of the zlib header.
        if (c.flipAt >= 0) bad.GetBuffer()[4 + c.flipAt] ^= 0xFF;
        // Ends the data at the last byte kept, so that a truncated block has no spare bytes behind
        // it.
        bad.m_Size = bad.GetPosition();
        bad.SetPosition(0);
        EXPECT_EQ(ZDecompressStream(&bad), nullptr) << c.name;
        // Even after a failure the position must stay within the data, so a caller can go on using
        // the stream.
        EXPECT_LE(bad.GetPosition(), bad.GetSize());
    }
    EXPECT_EQ(ZDecompressStream(nullptr), nullptr);
}

TEST(Stream, ScrambleIsUndoneByUnscramble) {
    std::vector<uint8_t> plain(300);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 31 + 7);
    for (uint32_t seed : {0u, 1u, 0xCAFEBABEu}) {
        CStream s;
        Fill(s, plain);
        s.Scramble(seed, 0, 0);
        // The data changes with a count of 0, so a zero count does not mean an empty range.
        EXPECT_NE(Bytes(s), plain);
        s.Unscramble(seed, 0, 0);
        EXPECT_EQ(Bytes(s), plain);
    }
    // A range past the data is bounded; an offset at the end does nothing; 0 stays 0.
    CStream s;
    Fill(s, {0, 1, 2, 3});
    // Starts at byte 2, so bytes 0 and 1 must keep their values while the count of 100 is cut to
    // the 2 bytes left.
    s.Scramble(9, 2, 100);
    EXPECT_EQ(s.GetBuffer()[0], 0);
    EXPECT_EQ(s.GetBuffer()[1], 1);
    // Offset 4 is the end of the data. Had this changed anything, the single Unscramble below
    // could not restore the bytes.
    s.Scramble(9, 4, 1);
    s.Unscramble(9, 2, 100);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0, 1, 2, 3}));
    CStream zero;
    Fill(zero, {0, 0});
    zero.Scramble(77, 0, 0);
    EXPECT_EQ(Bytes(zero), (std::vector<uint8_t>{0, 0}));
}

namespace {
std::string g_testFile;
bool TestExists(const char* name) { return g_testFile == name; }
// Reads the whole file into a buffer from the memory manager and keeps no pointer to it, so
// ownership passes to the caller.
uint8_t* TestRead(const char* name, int32_t* length) {
    FILE* f = std::fopen(name, "rb");
    if (!f) return nullptr;
    std::vector<uint8_t> bytes;
    int ch;
    while ((ch = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(ch));
    std::fclose(f);
    // The extra zeroed byte keeps the request above zero for an empty file and puts a 0 after the
    // data.
    auto* out = static_cast<uint8_t*>(MemAllocClear(bytes.size() + 1));
    std::memcpy(out, bytes.data(), bytes.size());
    *length = static_cast<int32_t>(bytes.size());
    return out;
}
bool Never(const char*) { return false; }
}  // namespace

TEST(Stream, SaveAndLoadFiles) {
    g_testFile = ::testing::TempDir() + "stream_test.bin";
    CStream out;
    out.WriteBuffer("0123456789", 10);
    out.SaveToFile(g_testFile.c_str());  // the 10 written bytes, not the grown size

    // The first lookup answers false, so its reader can be null and loading goes through the
    // second pair.
    const StreamFileSource source{Never, nullptr, TestExists, TestRead};
    Stream_SetFileSource(&source);
    struct Case {
        int64_t skip;
        const char* expect;
    };
    // A skip of 10 lands on the end of the file and 50 goes past it; both load nothing. A negative
    // skip counts as 0.
    const Case cases[] = {{0, "0123456789"}, {4, "456789"}, {10, ""}, {50, ""}, {-3, "0123456789"}};
    for (const Case& c : cases) {
        CStream in;
        in.LoadFromFile(g_testFile.c_str(), c.skip);
        EXPECT_EQ(in.GetSize(), static_cast<int32_t>(std::strlen(c.expect))) << c.skip;
        if (in.GetSize() > 0) {
            EXPECT_EQ(std::memcmp(in.GetBuffer(), c.expect, in.GetSize()), 0);
        }
    }
    CStream missing;
    missing.LoadFromFile("no such file", 0);
    EXPECT_EQ(missing.GetBuffer(), nullptr);
    // The source is a local of this test, so it must be uninstalled before it goes out of scope.
    Stream_SetFileSource(nullptr);
    CStream unset;
    // The file still exists here; the load gives nothing because no source is set.
    unset.LoadFromFile(g_testFile.c_str(), 0);
    EXPECT_EQ(unset.GetSize(), 0);
    std::remove(g_testFile.c_str());
}

TEST(Stream, AllocationsAreReturned) {
    // Taken before the inner scope, whose end runs the destructors; comparing inside it would
    // count buffers still in use.
    int64_t before = MemoryManager::LiveBytes();
    {
        CStream s;
        // 8000 bytes force many regrowths, so a buffer not released while growing would show in
        // the count.
        for (int i = 0; i < 1000; ++i) s.WriteInteger64(static_cast<uint64_t>(i));
        CStream packed;
        ZCompressStream(&packed, &s);
        packed.SetPosition(0);
        delete ZDecompressStream(&packed);
        // The destructor runs after this and must accept a buffer that is already gone.
        s.FreeBuffer();
        EXPECT_EQ(s.GetBuffer(), nullptr);
        EXPECT_EQ(s.GetSize(), 0);
    }
    EXPECT_EQ(MemoryManager::LiveBytes(), before);
}
