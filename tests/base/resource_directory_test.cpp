/*
 * Checks that numbered entries are found in a resource block, bounds-checked against it and handed
 * to a texture callback. The fixture installs the built-in directory before its tests, and the
 * others supply blocks of their own. The directory and the texture maker are global state, so
 * tests that change them put them back before they end. A block is a little-endian count followed
 * by pairs of size and offset.
 */
#include "base/resource_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The top byte is widened before the shift because p[3] << 24 on a promoted int could reach the
// sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

struct BuiltIn : ::testing::Test {
    void SetUp() override { Resource_InitBuiltIn(); }
};

}  // namespace

TEST_F(BuiltIn, EntriesHaveTheirSizesAndFormats) {
    struct Case {
        int32_t entry;
        uint32_t size;
        uint32_t width, height;  // 0 for PNG entries
    };
    std::vector<Case> cases;
    // 16400 is a 16-byte header plus 64 * 64 pixels of 4 bytes (16384); entry 15 is likewise 16 +
    // 256 * 128 * 4 = 131088.
    for (int32_t e = 0; e <= 14; ++e) cases.push_back({e, 16400, 64, 64});
    cases.push_back({15, 131088, 256, 128});
    cases.push_back({16, 3018, 0, 0});
    cases.push_back({17, 112826, 0, 0});
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const Case& c : cases) {
        const uint8_t* data = Resource_GetData(c.entry);
        ASSERT_NE(data, nullptr) << c.entry;
        EXPECT_EQ(Resource_GetSize(c.entry), c.size) << c.entry;
        if (c.width) {
            EXPECT_EQ(std::memcmp(data, "RAW ", 4), 0) << c.entry;
            EXPECT_EQ(U32(data + 4), c.width);
            EXPECT_EQ(U32(data + 8), c.height);
            EXPECT_EQ(U32(data + 12), 0u);
        } else {
            EXPECT_EQ(std::memcmp(data, kPng, 8), 0) << c.entry;
            // A PNG ends with a chunk of length, type and CRC, 4 bytes each, so the type name
            // starts 8 bytes before the end.
            EXPECT_EQ(std::memcmp(data + size_t(c.size) - 8, "IEND", 4), 0) << c.entry;
        }
    }
    // The splash is 1920 x 1080 (IHDR width and height are big-endian).
    const uint8_t* splash = Resource_GetData(17);
    auto be32 = [](const uint8_t* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; };
    EXPECT_EQ(std::memcmp(splash + 12, "IHDR", 4), 0);
    EXPECT_EQ(be32(splash + 16), 1920u);
    EXPECT_EQ(be32(splash + 20), 1080u);
    // The disk shape is opaque at its centre and clear in its corner.
    const uint8_t* disk = Resource_GetData(2) + 16;
    // Skipping the header leaves rows of 64 pixels; the alpha of pixel (32, 32) is byte (32 * 64 +
    // 32) * 4 + 3 = 8323.
    EXPECT_EQ(disk[(32 * 64 + 32) * 4 + 3], 255);
    EXPECT_EQ(disk[3], 0);
}

TEST_F(BuiltIn, OutOfRangeEntriesAreEmpty) {
    for (int32_t n : {18, 19, 1000, -1, INT32_MIN}) {
        EXPECT_EQ(Resource_GetData(n), nullptr) << n;
        EXPECT_EQ(Resource_GetSize(n), 0u) << n;
    }
}

namespace {
struct MakerCall {
    const void* data;
    uint32_t size;
    void* info;
    int a, b;
} g_call;
int32_t RecordMaker(const void* data, uint32_t size, void* info, int a, int b) {
    g_call = {data, size, info, a, b};
    return 7;
}
}  // namespace

TEST_F(BuiltIn, CreateTextureHandsTheEntryToTheTextureMaker) {
    Resource_SetTextureMaker(nullptr);
    EXPECT_EQ(Resource_CreateTexture(1), -1);
    Resource_SetTextureMaker(RecordMaker);
    EXPECT_EQ(Resource_CreateTexture(15), 7);
    EXPECT_EQ(g_call.data, Resource_GetData(15));
    EXPECT_EQ(g_call.size, 131088u);
    EXPECT_EQ(g_call.info, nullptr);
    EXPECT_EQ(g_call.a, 0);
    EXPECT_EQ(g_call.b, 1);
    // An entry out of range still reaches the maker, with null data and size 0; the maker has to
    // cope with that.
    Resource_CreateTexture(18);
    EXPECT_EQ(g_call.data, nullptr);
    EXPECT_EQ(g_call.size, 0u);
    Resource_SetTextureMaker(nullptr);
}

TEST(ResourceDirectory, EntriesOutsideTheBlockAreRefused) {
    // count 3: a good entry, one reaching past the block, one past a huge offset.
    uint8_t block[64] = {};
    // Entry 1 would end at 40 + 30 = 70, past the 64 bytes, although its offset alone is inside.
    const uint32_t fields[] = {3, 4, 40, 30, 40, 1, 0xFFFFFFF0u};
    for (size_t i = 0; i < 7; ++i) std::memcpy(block + 4 * i, &fields[i], 4);
    Resource_Init(block, sizeof block);
    EXPECT_EQ(Resource_GetData(0), block + 40);
    EXPECT_EQ(Resource_GetSize(0), 4u);
    EXPECT_EQ(Resource_GetData(1), nullptr);
    EXPECT_EQ(Resource_GetSize(2), 0u);
    // A count larger than the table that fits.
    const uint32_t many = 1000;
    // The block is used in place, so this edit takes effect without another Resource_Init. Entry
    // 20 would have its table record at 4 + 8 * 20 = 164, outside the block.
    std::memcpy(block, &many, 4);
    EXPECT_EQ(Resource_GetData(20), nullptr);
    Resource_Init(nullptr, 100);
    EXPECT_EQ(Resource_GetData(0), nullptr);
    Resource_InitBuiltIn();
}

TEST_F(BuiltIn, EntriesReadOneByOneMatchTheWholeBlock) {
    // Read in an order unlike the layout, then against the fully drawn block.
    std::vector<std::vector<uint8_t>> seen(18);
    for (int32_t n : {17, 3, 16, 0, 15, 9, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}) {
        const uint8_t* data = Resource_GetData(n);
        ASSERT_NE(data, nullptr) << n;
        // Copied now, so the later comparison uses what the single read gave.
        seen[n].assign(data, data + Resource_GetSize(n));
    }
    uint32_t size = 0;
    const uint8_t* block = Resource_BuiltInDirectory(&size);
    ASSERT_EQ(U32(block), 18u);
    for (int32_t n = 0; n < 18; ++n) {
        const uint32_t entrySize = U32(block + 4 + 8 * n), offset = U32(block + 8 + 8 * n);
        // The sum is made in 64 bits because a 32-bit one could wrap and pass.
        ASSERT_LE(uint64_t(offset) + entrySize, size) << n;
        ASSERT_EQ(entrySize, seen[n].size()) << n;
        EXPECT_EQ(std::memcmp(block + offset, seen[n].data(), entrySize), 0) << n;
    }
}
