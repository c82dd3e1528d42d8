// Whole-range buffer operations: files, base64, digests, fill, surfaces,
// compression; half-precision values; refused resizes.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/memory_manager.h"
#include "base/file_names.h"
#include "data/buffer.h"
#include "data/buffer_surface.h"
#include "script/script_test_support.h"

namespace {

namespace fs = std::filesystem;

// Copies the contents out, so a whole buffer can be compared in one check and a failure prints
// both byte lists.
std::vector<uint8_t> Bytes(const IBuffer& b) { return {b.m_pData, b.m_pData + b.m_size}; }

// The size check returns from this helper before anything is written past the end, but the calling
// test goes on. Bytes beyond the given ones keep their values.
void SetBytes(IBuffer& b, std::vector<uint8_t> bytes) {
    ASSERT_LE(bytes.size(), static_cast<size_t>(b.m_size));
    std::copy(bytes.begin(), bytes.end(), b.m_pData);
}

// A buffer holding 0, 1, 2, ... n-1.
void Count(IBuffer& b) {
    for (int32_t i = 0; i < b.m_size; ++i) b.m_pData[i] = static_cast<uint8_t>(i);
}

// Gives the save area and the game folder separate directories, so a test can put different
// content under the same name in each and see which one is read.
class BufferFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("zivuzo_buffer_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "save");
        fs::create_directories(m_root / "bundle");
        File_SetSaveArea((m_root / "save").c_str());
        File_SetBundleArea((m_root / "bundle").c_str());
    }
    void TearDown() override {
        // The areas are reset before the folder is deleted, so no later test is left with paths
        // into a removed directory.
        File_SetSaveArea(nullptr);
        File_SetBundleArea(nullptr);
        fs::remove_all(m_root);
    }
    void Put(const char* area, const std::string& name, const std::string& content) {
        fs::create_directories((m_root / area / name).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded straight away.
        std::ofstream(m_root / area / name, std::ios::binary) << content;
    }
    // A file that can't be opened also reads as an empty string, so an empty result proves nothing
    // unless the save itself was checked.
    std::string Get(const char* area, const std::string& name) {
        std::ifstream f(m_root / area / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    fs::path m_root;
};

TEST_F(BufferFiles, SaveTakesTheRange) {
    struct Row {
        int32_t offset, size;
        std::string saved;
    };
    // The buffer holds 0 to 9. Offset 8 with size 5 is cut to the two bytes left, offset 20 is
    // pulled back to the last byte, and -4 is raised to 0. The explicit string lengths keep the
    // zero byte from ending the text early.
    const Row rows[] = {
        {8, 5, std::string("\x08\x09", 2)},
        {20, -1, std::string("\x09", 1)},
        {-4, 3, std::string("\x00\x01\x02", 3)},
        {3, 0, ""},
    };
    Buffer_Standard b(10, BUFFER_FIXED, 1);
    Count(b);
    for (const Row& r : rows) {
        // Save makes the missing folders itself. The rows share one name, so the shorter second
        // result also shows that old content is replaced.
        ASSERT_TRUE(b.Save("sub/dir/out.bin", r.offset, r.size)) << r.offset;
        EXPECT_EQ(Get("save", "sub/dir/out.bin"), r.saved) << r.offset;
    }
    // A name that climbs out of the save area is refused, and so is a null name.
    EXPECT_FALSE(b.Save("../escape.bin", 0, -1));
    EXPECT_FALSE(b.Save(nullptr, 0, -1));
}

TEST_F(BufferFiles, LoadCopiesWithTheCopyRule) {
    Put("bundle", "data.bin", std::string(100, 'x'));
    Buffer_Standard fixed(10, BUFFER_FIXED, 1);
    // The arguments after the name are the offset in the file, the size and the offset in the
    // buffer. From offset 4 a fixed buffer of 10 has room for 6 of the 100 bytes, and the cut
    // still counts as success.
    ASSERT_TRUE(fixed.Load("data.bin", 0, -1, 4));
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 0, 0, 0, 'x', 'x', 'x', 'x', 'x', 'x'}));
    Buffer_Standard grow(10, BUFFER_GROW, 1);
    ASSERT_TRUE(grow.Load("data.bin", 0, -1, 4));
    EXPECT_EQ(grow.m_size, 104);

    // The save area wins over the game folder; a partial load takes a slice.
    Put("save", "data.bin", "0123456789");
    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    // The five characters go to positions 2, 3, 0, 1, 2, so the "6" overwrites the "2" that was
    // written first.
    ASSERT_TRUE(wrap.Load("data.bin", 2, 5, 2));  // "23456" from 2, around the end
    EXPECT_EQ(Bytes(wrap), (std::vector<uint8_t>{'4', '5', '6', '3'}));

    // A buffer without memory of its own takes on the size of the loaded file.
    Buffer_Standard empty;
    ASSERT_TRUE(empty.Load("data.bin", 0, -1, 0));
    EXPECT_EQ(empty.m_size, 10);
    EXPECT_FALSE(empty.Load("missing.bin", 0, -1, 0));
    grow.m_useCount = 1;  // held by a playing sound: no growing
    // Ten bytes at offset 100 need 110, more than the 104 there are, and a held buffer may not
    // grow. The load fails as a whole and the size stays.
    EXPECT_FALSE(grow.Load("data.bin", 0, -1, 100));
    EXPECT_EQ(grow.m_size, 104);
    grow.m_useCount = 0;
    // Web addresses are refused as file names, whichever of the two schemes they use.
    EXPECT_FALSE(empty.Load("http://example.invalid/data.bin", 0, -1, 0));
    EXPECT_FALSE(empty.Load("https://example.invalid/data.bin", 0, -1, 0));
}

TEST(BufferText, Base64RoundTrip) {
    Buffer_Standard b(3, BUFFER_FIXED, 1);
    SetBytes(b, {'a', 'b', 'c'});
    Val text;
    b.Base64Encode(&text, 0, -1);
    EXPECT_EQ(text.text(), "YWJj");
    // One byte from offset 1 is the "b". The new text replaces the one already in the Val.
    b.Base64Encode(&text, 1, 1);
    EXPECT_EQ(text.text(), "Yg==");

    Buffer_Standard fresh;
    ASSERT_TRUE(fresh.Base64Decode("YWJj", 0, -1));
    EXPECT_EQ(Bytes(fresh), (std::vector<uint8_t>{'a', 'b', 'c'}));

    Buffer_Standard fixed(4, BUFFER_FIXED, 1);
    ASSERT_TRUE(fixed.Base64Decode("YWJj", 2, -1));  // cut at the end
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 0, 'a', 'b'}));
    EXPECT_FALSE(fixed.Base64Decode(nullptr, 0, -1));
}

TEST(BufferText, Digests) {
    struct Row {
        int32_t kind, size, offset, count;
        std::vector<uint8_t> bytes;  // hashed bytes expected
    };
    // A fixed buffer cuts the range at its end, so offset 3 with count 10 covers 3, 4. A wrap
    // buffer goes on round its end as often as the count asks, and offset -1 there means the last
    // byte.
    const Row rows[] = {
        {BUFFER_FIXED, 5, 0, 0, {}},
        {BUFFER_FIXED, 5, 0, -1, {0, 1, 2, 3, 4}},
        {BUFFER_FIXED, 5, 3, 10, {3, 4}},
        {BUFFER_WRAP, 4, 2, 8, {2, 3, 0, 1, 2, 3, 0, 1}},
        {BUFFER_WRAP, 4, -1, 3, {3, 0, 1}},
    };
    for (const Row& r : rows) {
        Buffer_Standard b(r.size, r.kind, 1);
        Count(b);
        // Holds the expected bytes in a plain buffer, so a range digest can be compared with the
        // digest of a whole buffer.
        Buffer_Standard plain(static_cast<int32_t>(r.bytes.size()), BUFFER_FIXED, 1);
        SetBytes(plain, r.bytes);
        Val md5, sha1, wantMd5, wantSha1;
        b.MD5(&md5, r.offset, r.count);
        b.SHA1(&sha1, r.offset, r.count);
        plain.MD5(&wantMd5, 0, -1);
        plain.SHA1(&wantSha1, 0, -1);
        // A count of 0 still gives a digest, that of an empty message, and it is compared with the
        // known values instead of with the zero-length buffer.
        if (r.bytes.empty()) {
            EXPECT_EQ(md5.text(), "d41d8cd98f00b204e9800998ecf8427e");
            EXPECT_EQ(sha1.text(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
        } else {
            EXPECT_EQ(md5.text(), wantMd5.text()) << r.offset;
            EXPECT_EQ(sha1.text(), wantSha1.text()) << r.offset;
        }
    }
    // The rows above compare the code with itself. These known digests of "abc" tie it to the real
    // algorithms.
    Buffer_Standard abc(3, BUFFER_FIXED, 1);
    SetBytes(abc, {'a', 'b', 'c'});
    Val md5, sha1;
    abc.MD5(&md5, 0, -1);
    abc.SHA1(&sha1, 0, -1);
    EXPECT_EQ(md5.text(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(sha1.text(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    Buffer_Standard none;
    // A buffer without memory leaves the result as it was, so the 5 must survive.
    Val untouched(5.0);
    none.MD5(&untouched, 0, -1);
    EXPECT_EQ(untouched.raw().val, 5.0);
}

TEST(BufferFill, ValuesAndGaps) {
    struct Row {
        int32_t kind, size, alignment, offset, count, type;
        double value;
        int32_t stride;
        bool zeroGaps;
        std::vector<uint8_t> bytes;
    };
    // Buffers start out filled with this value, which tells untouched bytes apart from gaps that
    // were set to zero.
    const uint8_t F = 0xFF;
    // In the first row each two-byte 7 starts on a multiple of 4: at 0, 4 and 8, with zeros
    // between. In the second, two four-byte values use 8 of the 10 bytes and the last two stay,
    // since a third doesn't fit. In the wrap row the low byte 2 goes to offset 3 and the high byte
    // 1 to offset 0, then the next pair to 1 and 2.
    const Row rows[] = {
        {BUFFER_FIXED, 10, 4, 0, 10, BUFFER_U16, 7, -1, true, {7, 0, 0, 0, 7, 0, 0, 0, 7, 0}},
        {BUFFER_FIXED, 10, 1, 0, 10, BUFFER_U32, 0x01020304, -1, true, {4, 3, 2, 1, 4, 3, 2, 1, F, F}},
        // An unaligned start leaves the first slot as a gap.
        {BUFFER_FIXED, 8, 4, 2, -1, BUFFER_U8, 9, -1, true, {F, F, 0, 0, 9, 0, 0, 0}},
        // A stride places values every stride bytes; kept gaps stay as they are.
        {BUFFER_FIXED, 8, 1, 0, -1, BUFFER_U16, 0x0102, 3, false, {2, 1, F, 2, 1, F, 2, 1}},
        // A stride below the value's size cuts it.
        {BUFFER_FIXED, 4, 1, 0, -1, BUFFER_U32, 0x01020304, 2, true, {4, 3, 4, 3}},
        // A wrap buffer goes round its end.
        {BUFFER_WRAP, 4, 1, 3, 4, BUFFER_U16, 0x0102, -1, true, {1, 2, 1, 2}},
        {BUFFER_FIXED, 4, 1, 0, -1, BUFFER_F16, 1.0, -1, true, {0, 0x3C, 0, 0x3C}},
        // Nothing for u64, no type, or an offset outside a non-wrap buffer.
        {BUFFER_FIXED, 4, 1, 0, -1, BUFFER_U64, 1, -1, true, {F, F, F, F}},
        {BUFFER_FIXED, 4, 1, 0, -1, 14, 1, -1, true, {F, F, F, F}},
        {BUFFER_FIXED, 4, 1, 4, -1, BUFFER_U8, 1, -1, true, {F, F, F, F}},
    };
    for (const Row& r : rows) {
        Buffer_Standard b(r.size, r.kind, r.alignment);
        std::fill(b.m_pData, b.m_pData + b.m_size, 0xFF);
        Val value(r.value);
        b.Fill(r.offset, r.count, r.type, &value, r.stride, r.zeroGaps);
        EXPECT_EQ(Bytes(b), r.bytes) << "type " << r.type << " offset " << r.offset << " stride " << r.stride;
    }
    Buffer_Standard text(7, BUFFER_FIXED, 1);
    std::fill(text.m_pData, text.m_pData + 7, 0xFF);
    // As a string, "ab" takes three bytes with its closing zero, so two copies use 6 of the 7
    // bytes.
    Val ab("ab");
    text.Fill(0, -1, BUFFER_STRING, &ab, -1, true);
    EXPECT_EQ(Bytes(text), (std::vector<uint8_t>{'a', 'b', 0, 'a', 'b', 0, 0xFF}));  // no room for a third
}

TEST(BufferCompression, RoundTripAndBadStreams) {
    Buffer_Standard b(5000, BUFFER_FIXED, 1);
    // The values repeat every 13 bytes, so there is something to compress, and a result shifted by
    // a few bytes would not match.
    for (int32_t i = 0; i < b.m_size; ++i) b.m_pData[i] = static_cast<uint8_t>(i * 7 % 13);
    int32_t packed = 0;
    uint8_t* block = b.Compress(100, 4000, &packed);
    ASSERT_NE(block, nullptr);
    ASSERT_GT(packed, 0);
    Buffer_Standard z;
    // The last argument hands the block over to z, so it isn't freed here. The block from
    // Decompress belongs to the caller and needs MemFree.
    z.InitWrapping(block, packed, BUFFER_FIXED, 1, true);
    int32_t length = 0;
    uint8_t* out = z.Decompress(&length);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(length, 4000);
    EXPECT_EQ(std::vector<uint8_t>(out, out + length), std::vector<uint8_t>(b.m_pData + 100, b.m_pData + 4100));
    MemFree(out);

    // Starts at -1 to show that Compress sets the length to 0 even when it returns null.
    int32_t none = -1;
    EXPECT_EQ(b.Compress(0, 0, &none), nullptr);
    EXPECT_EQ(none, 0);

    // Not a zlib stream, and a stream cut short: the inflate message, nothing made.
    TErrStreamConsole console;
    // The console lives on this function's stack, so the old one must be back before the test
    // ends. The checks in between don't return early, so the line that restores it is reached.
    tagIConsole* saved = g_pDebugConsole;
    g_pDebugConsole = &console;
    Buffer_Standard junk(16, BUFFER_FIXED, 1);
    std::fill(junk.m_pData, junk.m_pData + 16, 0x5A);
    EXPECT_EQ(junk.Decompress(&length), nullptr);
    EXPECT_EQ(length, 0);
    // Decompress reads no further than the used size, so lowering it cuts the stream without
    // touching the block.
    z.m_usedSize = packed / 2;
    EXPECT_EQ(z.Decompress(&length), nullptr);
    g_pDebugConsole = saved;
    EXPECT_EQ(std::string(console.Text()), "inflate failed with error:{0}\ninflate failed with error:{0}\n");
    Buffer_Standard empty;
    EXPECT_EQ(empty.Decompress(&length), nullptr);
}

// Output far past the first block (2 x the packed size, at least 8 KB):
// whole and exact, and a stream cut short there still gives nothing.
TEST(BufferCompression, LargeOutputsInflateWhole) {
    // The sizes fill the first 8 KB block exactly, pass it by one byte, and need far more than one
    // block.
    for (const int32_t size : {8192, 8193, 3 << 20}) {
        SCOPED_TRACE(size);
        Buffer_Standard b(size, BUFFER_FIXED, 1);
        // Mostly zeros, with a page number every 4096 bytes to expose a block that was lost or
        // moved. At size 8193 the one byte past the first block is such a mark, with value 2.
        for (int32_t i = 0; i < size; ++i) b.m_pData[i] = static_cast<uint8_t>(i % 4096 == 0 ? i / 4096 : 0);
        int32_t packed = 0;
        uint8_t* block = b.Compress(0, -1, &packed);
        ASSERT_NE(block, nullptr);
        Buffer_Standard z;
        z.InitWrapping(block, packed, BUFFER_FIXED, 1, true);
        int32_t length = 0;
        uint8_t* out = z.Decompress(&length);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(length, size);
        EXPECT_EQ(std::memcmp(out, b.m_pData, static_cast<size_t>(size)), 0);
        MemFree(out);
        TErrStreamConsole console;
        tagIConsole* saved = g_pDebugConsole;
        g_pDebugConsole = &console;
        // A zlib stream ends in a 4-byte checksum, so taking off 6 bytes also cuts into the
        // compressed data, when nearly all the output has been produced.
        z.m_usedSize = packed - 6;
        EXPECT_EQ(z.Decompress(&length), nullptr);
        EXPECT_EQ(length, 0);
        g_pDebugConsole = saved;
        EXPECT_EQ(std::string(console.Text()), "inflate failed with error:{0}\n");
    }
}

TEST(BufferHalf, WriteReadPeekPoke) {
    struct Row {
        double in, out;
        uint16_t bits;
    };
    // Covers an exact value, a negative one, the largest finite half, overflow to infinity,
    // rounding and the smallest value above zero. For -2.5 the bits are the sign, exponent 1 and
    // fraction 0.25, that is -1.25 x 2, or 0xC100.
    const Row rows[] = {
        {1.0, 1.0, 0x3C00},  {-2.5, -2.5, 0xC100},     {65504, 65504, 0x7BFF},
        {1e6, INFINITY, 0x7C00}, {0.1, 0.0999755859375, 0x2E66}, {5.9604644775390625e-8, 5.9604644775390625e-8, 0x0001},
    };
    for (const Row& r : rows) {
        Buffer_Standard b(4, BUFFER_WRAP, 2);
        b.Seek(0, 2);
        Val v(r.in);
        ASSERT_EQ(b.Write(BUFFER_F16, &v), 0);
        EXPECT_EQ(b.m_pData[2] | b.m_pData[3] << 8, r.bits) << r.in;
        // The write moved the position on by two bytes, so the read has to go back first.
        b.Seek(0, 2);
        Val got;
        ASSERT_EQ(b.Read(BUFFER_F16, &got), 0);
        EXPECT_EQ(got.raw().val, r.out) << r.in;
        // Offset 3 is the last byte, so the low byte goes there and the high byte to offset 0.
        // Poke takes the offset as given, in spite of the alignment of 2.
        b.Poke(3, BUFFER_F16, &v);  // split across the end
        EXPECT_EQ(b.m_pData[3] | b.m_pData[0] << 8, r.bits);
        Val peeked;
        b.Peek(3, BUFFER_F16, &peeked);
        EXPECT_EQ(peeked.raw().val, r.out);
    }
}

TEST(BufferInUse, ResizesRefusedWhileHeld) {
    const uint8_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Buffer_Standard grow(4, BUFFER_GROW, 1);
    Buffer_Standard other(8, BUFFER_FIXED, 1);
    grow.AddUse();
    uint8_t* block = grow.m_pData;
    // A refused resize returns the size the buffer still has, not an error code.
    EXPECT_EQ(grow.Resize(16), 4);
    // At position 4 of 4 any write needs more room. The calls below all need to grow the buffer
    // and each reports the refusal in its own way: -2, 0 bytes written, or false.
    grow.Seek(0, 4);
    Val v(1.0);
    EXPECT_EQ(grow.Write(BUFFER_U32, &v), -2);
    EXPECT_EQ(grow.WriteBlock(src, 1, 8), 0);
    EXPECT_EQ(grow.CopyMemory(src, 8, 0, -1, 0, true, false, false), -2);
    EXPECT_EQ(other.Copy(0, -1, &grow, 0), -2);
    EXPECT_FALSE(grow.Base64Decode("AQIDBAUGBwg=", 0, -1));
    EXPECT_EQ(grow.m_pData, block);  // the sound's memory never moved
    EXPECT_EQ(grow.m_size, 4);
    // Writes that fit still land.
    EXPECT_TRUE(grow.Base64Decode("AQID", 0, -1));
    // Three decoded bytes fit into the four, and the last one keeps its 0.
    EXPECT_EQ(Bytes(grow), (std::vector<uint8_t>{1, 2, 3, 0}));
    grow.ReleaseUse();
    // The second release has no matching AddUse. If the count went below 0, a later AddUse would
    // bring it back to 0 and the buffer would look free while held.
    grow.ReleaseUse();  // never below 0
    EXPECT_EQ(grow.m_useCount, 0);
    EXPECT_EQ(grow.Resize(16), 16);
}

TEST(BufferInUse, WrapBuffersKeepAtLeastOneByte) {
    Buffer_Standard wrap(6, BUFFER_WRAP, 4);
    // Wrap positions are taken modulo the size, so a size of 0 would leave nothing to divide by.
    // Sizes of 0 and below are refused and the old size comes back.
    EXPECT_EQ(wrap.Resize(0), 6);
    EXPECT_EQ(wrap.Resize(-3), 6);
    // From position 0, -13 + 18 = 5 in a buffer of six bytes. Once the size is 1, every offset
    // ends at 0.
    EXPECT_EQ(wrap.Seek(1, -13), 5);
    EXPECT_EQ(wrap.Resize(1), 1);
    EXPECT_EQ(wrap.Seek(1, 7), 0);
}

// A 2 × 2 surface whose pixels are 1..16, and a record of the last write.
std::vector<uint8_t> g_written;
// Keeps the hook table found at the start, so the surface test can put it back for the tests after
// it.
BufferSurfaceHooks g_savedHooks;
// Surface 7 is the one that exists. The size is written for other ids too, so callers have to go
// by the returned value.
bool TestSize(int32_t id, int32_t* w, int32_t* h) {
    *w = 2;
    *h = 2;
    return id == 7;
}
bool TestRead(int32_t, uint8_t* rgba) {
    for (int i = 0; i < 16; ++i) rgba[i] = static_cast<uint8_t>(i + 1);
    return true;
}
int32_t TestWrite(int32_t, const uint8_t* rgba) {
    // Copies the 16 bytes, since the pointer belongs to the caller. The 1 returned below is what
    // SetSurface passes on.
    g_written.assign(rgba, rgba + 16);
    return 1;
}

TEST(BufferSurfaces, ThroughTheHookTable) {
    Buffer_Standard b(24, BUFFER_FIXED, 1);
    EXPECT_EQ(b.SetSurface(7, 0), 0);  // no graphics yet: no surface
    g_savedHooks = g_BufferSurfaceHooks;
    g_BufferSurfaceHooks = {TestSize, TestRead, TestWrite};
    // The first row fills offsets 2 to 9, four bytes are skipped, and the second row fills 14 to
    // 21.
    b.GetSurface(7, 0, 2, 4);  // rows 8 bytes, 4 bytes apart
    std::vector<uint8_t> want(24, 0);
    for (int i = 0; i < 8; ++i) {
        want[2 + i] = static_cast<uint8_t>(i + 1);
        want[14 + i] = static_cast<uint8_t>(i + 9);
    }
    EXPECT_EQ(Bytes(b), want);
    // From offset 5 the second row would start at 17 and end at 25, past the 24 bytes. The first
    // row would fit but isn't written either.
    b.GetSurface(7, 0, 5, 4);  // the last row would pass the end: nothing
    EXPECT_EQ(Bytes(b), want);
    b.GetSurface(7, 0, 0, -1);
    EXPECT_EQ(Bytes(b), want);
    EXPECT_EQ(b.SetSurface(7, 2), 1);
    // Writing to a surface takes 16 bytes in one run from the offset, so the gap left by the read
    // goes along as pixel data.
    EXPECT_EQ(g_written, std::vector<uint8_t>(want.begin() + 2, want.begin() + 18));
    // From offset 10 the pixels end at 10 + 16 = 26, past the buffer, and that needed size is
    // returned. A negative offset gives -1 and a missing surface 0.
    EXPECT_EQ(b.SetSurface(7, 10), 26);
    EXPECT_EQ(b.SetSurface(7, -1), -1);
    EXPECT_EQ(b.SetSurface(8, 0), 0);
    g_BufferSurfaceHooks = g_savedHooks;
}

}  // namespace
