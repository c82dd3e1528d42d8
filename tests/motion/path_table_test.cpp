// The path table and the PATH chunk: a packed fixture loads, names and ids
// answer as the table keeps them, the table operations, and hostile chunks
// fail the load cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "base/console.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_paths.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "script/vm/runtime_error.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack;
using namespace gamepack_test;

// Four paths: straight open; smooth closed with precision 1; an empty slot;
// a second entry named like the first.
std::vector<std::optional<PathSource>> FourPaths() {
    PathSource straight{"path_line", 0, false, 4, {{0, 0, 100}, {100, 0, 50}}};
    PathSource smooth{"path_loop", 1, true, 1, {{0, 0, 100}, {80, 0, 100}, {80, 80, 100}}};
    PathSource again{"path_line", 0, true, 2, {{5, 5, 100}}};
    // The empty entry takes up id 2, so the last path gets id 3.
    return {straight, smooth, std::nullopt, again};
}

class PathChunk : public ::testing::Test {
protected:
    // The reader has to be registered before any load, or the chunk would not reach the path
    // table. The console and the headless flag are global, so their old values are kept for
    // TearDown.
    void SetUp() override {
        GameData_ResetRegistry();
        Path_RegisterChunkReader();
        m_saved = g_pDebugConsole;
        g_pDebugConsole = &m_console;
        m_savedHeadless = g_Error.headless;
        g_Error.headless = true;
    }
    void TearDown() override {
        g_pDebugConsole = m_saved;
        g_Error.headless = m_savedHeadless;
        Path_FreeAll();
        GameData_Forget();
        GameData_ResetRegistry();
    }
    // Builds a whole game image in memory with just the general and path chunks.
    static std::vector<uint8_t> Write(const std::vector<std::optional<PathSource>>& paths) {
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.gameName = g.fileName = "paths";
        g.versionNumbers[0] = 1;
        WriteGeneral(w, g);
        WritePaths(w, paths);
        return w.Finish();
    }
    // A member rather than a local, so the image bytes stay alive until after TearDown has freed
    // the paths and forgotten the game data.
    std::vector<uint8_t> m_image;
    TErrStreamConsole m_console;
    tagIConsole* m_saved = nullptr;
    bool m_savedHeadless = false;
};

TEST_F(PathChunk, PackedFixtureLoads) {
    m_image = Write(FourPaths());
    LoadResult r = LoadImage(m_image);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(Path_GetCount(), 4);
    EXPECT_EQ(Path_Find("path_line"), 0);  // the lower of two equal names
    EXPECT_EQ(Path_Find("path_loop"), 1);
    EXPECT_EQ(Path_Find("nothing"), -1);
    EXPECT_FALSE(Path_Exists(2));
    EXPECT_STREQ(Path_GetName(2), "<undefined>");
    EXPECT_STREQ(Path_GetName(4), "<undefined>");
    EXPECT_STREQ(Path_GetName(3), "path_line");

    // Every field survives the round trip.
    const auto sources = FourPaths();
    // Id 2 is left out because its source is an empty optional, which must not be dereferenced.
    for (int32_t id : {0, 1, 3}) {
        const PathSource& s = *sources[id];
        const CPath* p = Path_Get(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->GetKind(), s.kind) << id;
        EXPECT_EQ(p->IsClosed(), s.closed) << id;
        EXPECT_EQ(p->GetPrecision(), s.precision) << id;
        ASSERT_EQ(p->GetCount(), static_cast<int32_t>(s.points.size())) << id;
        for (size_t j = 0; j < s.points.size(); ++j) {
            EXPECT_EQ(p->GetPoint(static_cast<int32_t>(j)).x, s.points[j].x) << id;
            EXPECT_EQ(p->GetPoint(static_cast<int32_t>(j)).y, s.points[j].y) << id;
            EXPECT_EQ(p->GetPoint(static_cast<int32_t>(j)).speed, s.points[j].speed) << id;
        }
    }
    // The smooth closed three-point path: one curve midpoint per point, then the first again.
    const CPath* loop = Path_Get(1);
    // Three midpoints and the first one again make 4. Node 0 lies around the second point, at x =
    // 560 / 8 = 70 and y = 80 / 8 = 10.
    ASSERT_EQ(loop->GetNodeCount(), 4);
    EXPECT_FLOAT_EQ(loop->GetNode(0).x, (0 + 6 * 80 + 80) / 8.0f);
    EXPECT_FLOAT_EQ(loop->GetNode(0).y, (0 + 0 + 80) / 8.0f);
    EXPECT_FLOAT_EQ(Path_Get(0)->GetLength(), 100.0f);
}

TEST_F(PathChunk, TableOperations) {
    m_image = Write(FourPaths());
    ASSERT_TRUE(LoadImage(m_image).ok);
    // Deleting empties the slot but moves no other path, so ids held elsewhere keep their meaning.
    // A second delete finds nothing and returns false.
    Path_Delete(1);
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_STREQ(Path_GetName(1), "<undefined>");
    EXPECT_EQ(Path_Find("path_loop"), -1);
    EXPECT_FALSE(Path_Delete(1));
    const int32_t added = Path_Add();
    // A new path goes at the end, at the old count of 4, even though slots 1 and 2 are empty. Its
    // name is built from that id.
    EXPECT_EQ(added, 4);
    EXPECT_STREQ(Path_GetName(4), "__newpath4");
    EXPECT_TRUE(Path_Get(4)->IsClosed());
    EXPECT_EQ(Path_Get(4)->GetPrecision(), 4);

    // The copy takes over the points and settings but not the name, which is generated from its
    // own id. An empty or out-of-range source gives -1.
    const int32_t copy = Path_Duplicate(0);
    EXPECT_EQ(copy, 5);
    EXPECT_STREQ(Path_GetName(5), "__newpath5");
    EXPECT_EQ(Path_Get(5)->GetCount(), 2);
    EXPECT_FALSE(Path_Get(5)->IsClosed());
    EXPECT_EQ(Path_Duplicate(2), -1);
    EXPECT_EQ(Path_Duplicate(99), -1);

    struct AssignCase {
        int32_t destination, source;
        bool ok;
    };
    // The cases run in order on one table, and the checks below depend on it: the first fills slot
    // 1 again, and the self-assignment leaves its message in g_Error.last, which the refused case
    // after it does not replace.
    const AssignCase cases[] = {
        {1, 0, true},    // recreates the deleted slot
        {6, 0, false},   // destination equal to the count
        {0, 2, false},   // empty source
        {0, 0, false},   // itself: a runtime error
        {-1, 0, false},
    };
    for (const AssignCase& c : cases) EXPECT_EQ(Path_Assign(c.destination, c.source), c.ok) << c.destination;
    EXPECT_NE(std::strstr(RValue_GetString(&g_Error.last), "ERROR: Can not assign a path to itself!"), nullptr);
    EXPECT_TRUE(Path_Exists(1));
    EXPECT_EQ(Path_Get(1)->GetCount(), 2);
    EXPECT_STREQ(Path_GetName(1), "<undefined>");  // a recreated slot has no name
    // Four loaded and two added. The refused assignment to id 6 did not grow the table.
    EXPECT_EQ(Path_GetCount(), 6);
    Path_FreeAll();
    EXPECT_EQ(Path_GetCount(), 0);
    EXPECT_EQ(Path_Get(0), nullptr);
}

TEST_F(PathChunk, StoredPrecisionIsClampedAndKindKept) {
    // Loading clamps precision 1000 to 8 and -5 to 0. Kind 7 is not smoothed, so its closed path
    // has 3 points plus the first again, 4 nodes; the smooth open path at precision 0 has only its
    // 2 ends.
    PathSource wild{"path_wild", 7, true, 1000, {{0, 0, 100}, {50, 0, 100}, {50, 50, 100}}};
    PathSource low{"path_low", 1, false, -5, {{0, 0, 100}, {50, 0, 100}, {50, 50, 100}}};
    m_image = Write({wild, low});
    ASSERT_TRUE(LoadImage(m_image).ok);
    EXPECT_EQ(Path_Get(0)->GetPrecision(), 8);
    EXPECT_EQ(Path_Get(0)->GetKind(), 7);  // kept as stored; drawn straight
    EXPECT_EQ(Path_Get(0)->GetNodeCount(), 4);
    EXPECT_EQ(Path_Get(1)->GetPrecision(), 0);
    EXPECT_EQ(Path_Get(1)->GetNodeCount(), 2);
}

TEST_F(PathChunk, HostileChunksFailTheLoad) {
    const std::vector<std::optional<PathSource>> one = {PathSource{"path_a", 0, false, 4, {{1, 2, 100}, {3, 4, 100}}}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* label;
        // Damages the packed image in place. The body offset is where the chunk's data starts: the
        // path count, then at + 4 the offset of the only record, which itself sits at + 8. In the
        // record the name offset comes first, the point count is at + 16 and the points start at +
        // 20.
        void (*poke)(std::vector<uint8_t>& image, size_t body);
        const char* reason;
    };
    const Case cases[] = {
        {"count past the end", [](std::vector<uint8_t>& im, size_t b) { Poke32(im, b, 0x40000000u); }, "lists"},
        {"record offset past the end", [](std::vector<uint8_t>& im, size_t b) { Poke32(im, b + 4, 0xFFFFFFF0u); },
         "record outside"},
        {"record offset before the chunk", [](std::vector<uint8_t>& im, size_t b) { Poke32(im, b + 4, 8); },
         "record outside"},
        {"huge point count", [](std::vector<uint8_t>& im, size_t b) { Poke32(im, b + 8 + 16, 0x7FFFFFFFu); },
         "more points"},
        {"negative point count", [](std::vector<uint8_t>& im, size_t b) { Poke32(im, b + 8 + 16, 0xFFFFFFFFu); },
         "more points"},
        {"name past the end", [](std::vector<uint8_t>& im, size_t b) { Poke32(im, b + 8, 0xFFFFFF00u); }, "name"},
        {"name without its end", [](std::vector<uint8_t>& im, size_t b) {
             // The name points at the last byte of the file, which is not a zero.
             im.back() = 'x';
             // The offset itself is inside the file, so a range check alone would accept it; the
             // search for the terminating zero must stop at the end of the image.
             Poke32(im, b + 8, static_cast<uint32_t>(im.size() - 1));
         }, "name"},
    };
    for (const Case& c : cases) {
        // Packed afresh for each case, so that one case's damage does not carry over into the
        // next.
        m_image = Write(one);
        const size_t body = FindChunk(m_image, "PATH");
        // FindChunk gives 0 when the chunk is missing, and poking from there would overwrite the
        // file's header.
        ASSERT_NE(body, 0u);
        c.poke(m_image, body);
        LoadResult r = LoadImage(m_image);
        EXPECT_FALSE(r.ok) << c.label;
        // The reason is checked as well, so a case cannot pass by failing for something else.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.label << ": " << r.error;
        // A failed load must leave no paths behind, not even those read before the bad one.
        EXPECT_EQ(Path_GetCount(), 0) << c.label;
    }
    for (float bad : {nan, inf, -inf}) {
        m_image = Write(one);
        const size_t body = FindChunk(m_image, "PATH");
        uint32_t bits;
        // Poke32 takes raw bits, so the float's bytes are copied over; a conversion would change
        // the value.
        std::memcpy(&bits, &bad, 4);
        // 8 reaches the record, 20 its first point, 12 skips that point's three floats and 4 skips
        // the x of the second.
        Poke32(m_image, body + 8 + 20 + 12 + 4, bits);  // y of the second point
        LoadResult r = LoadImage(m_image);
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_NE(r.error.find("not finite"), std::string::npos) << r.error;
        EXPECT_EQ(Path_GetCount(), 0);
    }
}

}  // namespace
