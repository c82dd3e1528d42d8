#include <gtest/gtest.h>

#include "gamepack/chunk_writers_vector.h"
#include "vector/vector_fixture.h"

using namespace vector_test;

namespace {

// Writes, reads back and writes again: the bytes must match, and the
// values read must be the values written.
class VectorRoundTrip : public ::testing::TestWithParam<int32_t> {};

TEST_P(VectorRoundTrip, ReadsWhatWasWritten) {
    const int32_t version = GetParam();
    const VectorData in = SampleData(version);
    const gamepack::Bytes bytes = gamepack::WriteVectorData(in);
    VectorData out;
    std::string error;
    size_t used = 0;
    ASSERT_TRUE(Read(bytes.data(), bytes.size(), out, error, &used)) << error;
    EXPECT_EQ(used, bytes.size());
    EXPECT_EQ(out.version, version);
    EXPECT_EQ(gamepack::WriteVectorData(out), bytes);
    ASSERT_EQ(out.items.size(), 5u);
    EXPECT_EQ(out.items[0].subshapes[0].meshes[0].a.tris.size(), 6u);
    EXPECT_EQ(out.items[0].subshapes[0].fills[0].colour, 0xFF0000FFu);
    EXPECT_EQ(out.items[1].subshapes[0].fills[0].entries.size(), 2u);
    EXPECT_EQ(out.items[1].subshapes[0].fills[0].pageEntry, version >= 8 ? 2 : -1);
    EXPECT_EQ(out.items[2].pageEntry, version >= 8 ? 1 : -1);
    EXPECT_EQ(out.items[2].data.size(), version >= 8 ? 0u : 5u);
    EXPECT_EQ(out.items[3].subshapes[0].fills[0].bitmapIndex, 2);
    EXPECT_EQ(out.items[4].kind, 7);
    // Fringe data exists from version 5 on (mesh A) and 6 (mesh B).
    EXPECT_EQ(out.items[0].subshapes[0].meshes[0].a.fringeEdges.size(), version >= 5 ? 8u : 0u);
    EXPECT_FLOAT_EQ(out.timeline.right, 30.0f);
    ASSERT_EQ(out.timeline.frames.size(), 3u);
    const DisplayObject& d = out.timeline.frames[2].objects[1];
    EXPECT_EQ(d.index, 1);
    EXPECT_EQ(d.fringeAdd[0], 0);
    EXPECT_EQ(d.fringeAdd[1], 3);
}

INSTANTIATE_TEST_SUITE_P(Versions, VectorRoundTrip, ::testing::Values(4, 5, 6, 8), ::testing::PrintToStringParamName());

TEST(VectorData, BitmapFillNamingALaterItemKeepsNoIndex) {
    VectorData v = SampleData(8);
    std::swap(v.items[2], v.items[3]);   // the fill now comes before its bitmap
    for (Frame& f : v.timeline.frames) f.objects.resize(1);
    const gamepack::Bytes bytes = gamepack::WriteVectorData(v);
    VectorData out;
    std::string error;
    ASSERT_TRUE(Read(bytes.data(), bytes.size(), out, error)) << error;
    EXPECT_EQ(out.items[2].subshapes[0].fills[0].bitmapIndex, -1);
}

// Each case damages one field of a valid file; the reader must refuse it
// with a message and leave nothing behind.
TEST(VectorData, RefusesBadInput) {
    const gamepack::Bytes good = gamepack::WriteVectorData(SampleData(6));
    struct Case {
        const char* name;
        size_t at;   // byte offset of the word to replace, or SIZE_MAX to truncate
        uint32_t value;
    };
    // Layout: word0, version, item count (offset 8), item 0: kind, id, 4 bounds,
    // subshape count (36), fill count (40), line count, mesh count (48), fill (52, 56),
    // line (60), mesh header (64..): word0, fillA (68), fillB, A verts (76), A pairs, A tris.
    const Case cases[] = {
        {"huge item count", 8, 0x7FFFFFFF},
        {"huge subshape count", 36, 0x10000000},
        {"fill index out of range", 68, 5},
        {"too many vertices", 76, 65537},
        {"vertex count past the end", 76, 60000},
        {"triangle index out of range", 64 + 48 + 32 + 8 + 8, 4},
        {"truncated", SIZE_MAX, 0},
    };
    for (const Case& c : cases) {
        gamepack::Bytes bad = good;
        if (c.at == SIZE_MAX) {
            bad.resize(bad.size() - 7);
        } else {
            for (int k = 0; k < 4; ++k) bad[c.at + k] = static_cast<uint8_t>(c.value >> (8 * k));
        }
        VectorData out;
        std::string error;
        EXPECT_FALSE(Read(bad.data(), bad.size(), out, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(out.items.empty()) << c.name;
    }
    VectorData out;
    std::string error;
    EXPECT_FALSE(Read(nullptr, 0, out, error));
}

TEST(VectorData, MaskRunsExpandWithoutOverrun) {
    struct Case {
        std::vector<uint8_t> runs;
        std::vector<uint8_t> expected;   // 4 x 2
    } cases[] = {
        {{0x81, 0x03, 0x82}, {1, 1, 0, 0, 0, 0, 1, 1}},
        {{0xFF}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {{}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{0x80, 0x00, 0x80, 0x00, 0x80}, {1, 0, 1, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandMask(c.runs, 4, 2), c.expected);
}

TEST(VectorData, FramesWrapBothWays) {
    const VectorData v = SampleData(6);
    const int32_t cases[][2] = {{0, 0}, {2, 2}, {3, 0}, {7, 1}, {-1, 2}, {-4, 2}};
    for (const auto& c : cases) EXPECT_EQ(WrapFrame(v.timeline, c[0]), c[1]) << c[0];
}

TEST(VectorData, GradientColours) {
    FillStyle g;
    g.type = FILL_GRADIENT;
    EXPECT_EQ(GradientColourAt(g, 10), 0u);
    g.entries = {{64, 0xFF000000u}, {192, 0xFF0000FFu}};
    const struct {
        int32_t r;
        uint32_t expected;
    } cases[] = {{0, 0xFF000000u}, {64, 0xFF000000u}, {128, 0xFE00007Fu}, {192, 0xFF0000FFu},
                 {255, 0xFF0000FFu}, {999, 0xFF0000FFu}};
    for (const auto& c : cases) EXPECT_EQ(GradientColourAt(g, c.r), c.expected) << c.r;
    g.kind = 1;
    int32_t w = 0, h = 0;
    const std::vector<uint32_t> px = GradientPixels(g, w, h);
    ASSERT_EQ(w, 64);
    EXPECT_EQ(px[31 * 64 + 31], 0xFF000000u);   // centre: ratio 0
    EXPECT_EQ(px[0], 0xFF0000FFu);              // corner: ratio above 255
}

TEST(VectorData, PointInShape) {
    const VectorData v = SampleData(6);
    const struct {
        uint32_t id;
        float x, y, angle, xs, ys, px, py;
        bool hit;
    } cases[] = {
        {10, 0, 0, 0, 1, 1, 5, 5, true},
        {10, 0, 0, 0, 1, 1, 11, 5, false},
        {10, 100, 50, 0, 1, 1, 105, 55, true},
        {10, 0, 0, 0, 2, 2, 15, 15, true},
        {10, 0, 0, 90, 1, 1, 5, -5, true},   // turned a quarter, counter-clockwise on screen
        {10, 0, 0, 90, 1, 1, 5, 5, false},
        {12, 0, 0, 0, 1, 1, 0, 0, false},    // a bitmap item
        {99, 0, 0, 0, 1, 1, 5, 5, false},    // no such item
        {11, 0, 0, 0, 1, 1, 25, 5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointInShape(v, c.id, c.x, c.y, c.angle, c.xs, c.ys, c.px, c.py), c.hit)
            << c.id << " " << c.px << "," << c.py << " angle " << c.angle;
}

}  // namespace
