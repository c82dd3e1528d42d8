// Immediate-mode 3-D: splitting long primitives, colour marking, kinds and
// textures refused, and the shapes' vertex counts, recorded through a
// graphics recorder.
#include "graphics/legacy3d.h"
#include "graphics/primitives.h"
#include "graphics/render_state_setters.h"
#include "graphics/d3d_fixture.h"

namespace {

// Feeds vertices and shapes to the immediate-mode 3-D calls and checks how they are split,
// coloured or refused. SetUp points g_pLegacy3DRecorder at the fixture's own recorder, where
// finished pieces add up as triangle, line and point vertices. The piece collected last stays
// readable through Legacy3D_Store and Legacy3D_Count even after Legacy3D_End, and several tests
// rely on that. The last test needs no fixture and calls GraphicsRecorder_Add directly.
class Legacy3D : public D3DBuiltinsTest {
protected:
    void SetUp() override {
        D3DBuiltinsTest::SetUp();
        g_pLegacy3DRecorder = &m_recorder;
    }
    void TearDown() override {
        // The global pointer is cleared before the recorder is freed, since the recorder dies with
        // the fixture and the pointer would outlive it.
        g_pLegacy3DRecorder = nullptr;
        GraphicsRecorder_Free(&m_recorder);
        D3DBuiltinsTest::TearDown();
    }
    // Draws n vertices of a kind into the recorder.
    void Primitive(int32_t kind, int32_t n) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Legacy3D_Begin(kind, -1));
        // x is the vertex's place in the sequence, so a stored vertex tells which one it was.
        for (int32_t i = 0; i < n; ++i) Legacy3D_Vertex(float(i), float(i % 7), 0.0f);
        Legacy3D_End();
    }
    GraphicsRecorder m_recorder;
};

TEST_F(Legacy3D, LongPrimitivesAreSplitWithoutLosingAnyPiece) {
    // A strip or fan of 2003 vertices makes 2001 triangles of 3 recorded vertices, and a line
    // strip 2002 lines of 2. Strips repeat two vertices in the next piece: the first ends at 999,
    // the second runs from 998 to 1997, the third from 1996 to 2002, which is 7. Line strips
    // repeat one, which leaves 5.
    struct Case {
        int32_t kind;
        int32_t triangles, lines, points;
        int32_t lastPiece;
    } cases[] = {
        {5, 2001 * 3, 0, 0, 7},   // strips of 1000, 1000, 7
        {6, 2001 * 3, 0, 0, 7},   // fans of 1000, 1000, 7
        {3, 0, 2002 * 2, 0, 5},   // line strips of 1000, 1000, 5
        {4, 2003, 0, 0, 5},       // lists of 999, 999, 5 (recorded as given)
        {2, 0, 2003, 0, 3},       // lists of 1000, 1000, 3
        {1, 0, 0, 2003, 3},
    };
    for (const Case& c : cases) {
        GraphicsRecorder_Free(&m_recorder);
        m_recorder = GraphicsRecorder{};
        Primitive(c.kind, 2003);
        EXPECT_EQ(m_recorder.triangles.count, c.triangles) << c.kind;
        EXPECT_EQ(m_recorder.lines.count, c.lines) << c.kind;
        EXPECT_EQ(m_recorder.points.count, c.points) << c.kind;
        EXPECT_EQ(Legacy3D_Count(), c.lastPiece) << c.kind;
    }
}

TEST_F(Legacy3D, LaterFanPiecesStartWithTheCentre) {
    Primitive(6, 2003);
    const RecordedVertex* s = Legacy3D_Store();
    EXPECT_EQ(s[0].x, 0.0f);
    // The first piece holds 0 to 999, the second the centre, 999 and 1000 to 1997, so the third
    // opens with the centre and 1997.
    EXPECT_EQ(s[1].x, 1997.0f);   // last vertex of the piece before
}

TEST_F(Legacy3D, ExplicitColoursAreMarked) {
    GR_SetDrawColour(0x00FF00FFu);
    ASSERT_TRUE(Legacy3D_Begin(1, -1));
    Legacy3D_VertexColour(0, 0, 0, 0x0000FEu, 2.0f);
    Legacy3D_Vertex(0, 0, 0);
    const RecordedVertex* s = Legacy3D_Store();
    // The low bit marks an explicit colour: 0xFE is stored as 0xFF. The alpha of 2.0 is held to 1,
    // giving 0xFF in the top byte.
    EXPECT_EQ(s[0].colour, 0xFF0000FFu);
    // A vertex without its own colour takes the drawing colour with the low bit cleared, so
    // 0xFF00FF becomes 0xFF00FE.
    EXPECT_EQ(s[1].colour & 0xFFFFFFu, 0x00FF00FEu & 0xFFFFFFu);
    GR_SetDrawColour(0);
}

TEST_F(Legacy3D, KindsOutsideTheTableAndUnknownTexturesAreRefused) {
    for (int32_t kind : {0, 7, -1, 1000}) {
        EXPECT_FALSE(Legacy3D_Begin(kind, -1));
        EXPECT_NE(TakeError().find("illegal primitive kind"), std::string::npos) << kind;
        // After a refused Begin, vertices must be dropped; 3000 is well past the 1000 that one
        // piece holds.
        for (int i = 0; i < 3000; ++i) Legacy3D_Vertex(0, 0, 0);
        EXPECT_EQ(Legacy3D_Count(), 0);
        Legacy3D_End();
    }
    EXPECT_FALSE(Legacy3D_Begin(4, 123456));
    EXPECT_NE(TakeError().find("Illegal texture supplied."), std::string::npos);
    CallBuiltin("d3d_draw_block", {0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 99999.0, 1.0, 1.0});
    EXPECT_NE(TakeError().find("Illegal texture supplied."), std::string::npos);
    EXPECT_EQ(m_recorder.triangles.count, 0);
}

TEST_F(Legacy3D, ShapesMakeTheirVertexCounts) {
    struct Case {
        const char* name;
        std::vector<double> args;
        // Counts vertices, not triangles: a block is 12 triangles, so 36, even with no size.
        // Cylinder steps are held between 3 and 128, so 2 gives 12 triangles and 200 gives 512. A
        // wall whose two ends share x and y draws nothing.
        int32_t triangles;
    } cases[] = {
        {"d3d_draw_block", {0, 0, 0, 0, 0, 0, -1, 1, 1}, 36},
        {"d3d_draw_cylinder", {0, 0, 0, 10, 10, 10, -1, 1, 1, 1, 2}, (3 + 6 + 3) * 3},      // 3 steps
        {"d3d_draw_cylinder", {0, 0, 0, 10, 10, 10, -1, 1, 1, 1, 200}, (128 + 256 + 128) * 3},
        {"d3d_draw_cone", {0, 0, 0, 10, 10, 10, -1, 1, 1, 0, 4}, 8 * 3},
        {"d3d_draw_ellipsoid", {0, 0, 0, 10, 10, 10, -1, 1, 1, 5}, 3 * 10 * 3},           // 3 bands
        {"d3d_draw_ellipsoid", {0, 0, 0, 10, 10, 10, -1, 1, 1, 4}, 2 * 8 * 3},            // 2 bands
        {"d3d_draw_wall", {0, 0, 0, 10, 0, 20, -1, 2, 3}, 6},
        {"d3d_draw_wall", {5, 5, 0, 5, 5, 20, -1, 2, 3}, 0},
        {"d3d_draw_floor", {0, 0, 0, 10, 10, 0, -1, 1, 1}, 6},
    };
    for (const Case& c : cases) {
        GraphicsRecorder_Free(&m_recorder);
        m_recorder = GraphicsRecorder{};
        std::vector<Val> args;
        for (double d : c.args) args.emplace_back(d);
        CallBuiltin(c.name, args);
        EXPECT_EQ(m_recorder.triangles.count, c.triangles) << c.name << " " << c.args.back();
    }
}

TEST_F(Legacy3D, WallNormalAndTextureRepeatKept) {
    GR_SetTextureRepeat(false);
    CallBuiltin("d3d_draw_wall", {0.0, 0.0, 0.0, 10.0, 0.0, 20.0, -1.0, 2.0, 3.0});
    // The wall must leave the repeat setting as it found it, though its texture coordinates run up
    // to 2 and 3.
    EXPECT_FALSE(GR_GetTextureRepeat());
    const RecordedVertex* s = Legacy3D_Store();
    EXPECT_EQ(s[0].ny, -1.0f);
    EXPECT_EQ(s[2].u, 2.0f);
    EXPECT_EQ(s[2].v, 3.0f);
}

}  // namespace

namespace {

// Strips and fans too short for one primitive record nothing (never a
// negative count).
TEST(GraphicsRecorderMinimum, ShortStripsAndFansAppendNothing) {
    GraphicsRecorder r;
    RecordedVertex v[2] = {};
    struct Case {
        int32_t kind, n;
    } cases[] = {{3, 1}, {5, 2}, {6, 2}, {5, 0}, {6, 1}};
    // A strip or fan of n vertices makes n - 2 triangles, so n = 0 would come to -2 without a
    // floor at zero.
    for (const Case& c : cases) GraphicsRecorder_Add(&r, c.kind, c.n, v);
    EXPECT_EQ(r.triangles.count, 0);
    EXPECT_EQ(r.lines.count, 0);
    EXPECT_EQ(r.points.count, 0);
    GraphicsRecorder_Free(&r);
}

}  // namespace
