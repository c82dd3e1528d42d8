// Edge cases of vector drawing on Mesa: fringe data by format version,
// a hidden clip layer, embedded bitmaps repeated or clamped, and meshes too
// large for the draw buffers.
#include <string>
#include <utility>

#include "base/console.h"
#include "graphics_gl/vector_gl_fixture.h"

namespace {

using namespace vector_gl;
using namespace vector_sprite;

FillStyle Solid(uint32_t colour) {
    FillStyle f;
    f.type = FILL_SOLID;
    f.colour = colour;
    return f;
}

// A red 10 x 10 square as mesh A or mesh B of its record.
VectorData RedSquare(int32_t version, bool meshB) {
    VectorData v;
    v.version = version;
    Item it = vector_test::ShapeItem(1, Solid(0xFF0000FFu), 0, 0, 10);
    if (meshB) {
        Mesh& m = it.subshapes[0].meshes[0];
        std::swap(m.a, m.b);
        m.pairsA.clear();
        m.fillB = m.fillA;
        m.fillA = -1;
    }
    v.items.push_back(it);
    OneFrame(v, {0});
    return v;
}

TEST_F(VectorGL, FringeDataByFormatVersion) {
    const struct {
        int32_t version;
        bool meshB, fringe;
    } cases[] = {{4, false, false}, {5, false, true}, {5, true, false},
                 {6, false, true},  {6, true, true},  {8, true, true}};
    g_VectorDrawSettings.antiAlias = true;
    for (const auto& c : cases) {
        NewTarget();
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 1);
        m_sprite.Clear();
        Load(RedSquare(c.version, c.meshB));
        m_sprite.Draw(0, 0xFFFFFF, 0, 0, 1, 1, 0, 1);
        const auto px = Grab();
        EXPECT_GT(At(px, 9, 5)[0], 240) << c.version << (c.meshB ? " B" : " A");
        const int edge = At(px, 10, 5)[0];
        if (c.fringe) {
            EXPECT_GT(edge, 40) << c.version << (c.meshB ? " B" : " A");
            EXPECT_LT(edge, 220) << c.version << (c.meshB ? " B" : " A");
        } else {
            EXPECT_EQ(edge, 0) << c.version << (c.meshB ? " B" : " A");
        }
    }
}

// A clip object that is not present still opens its layer, which then
// covers nothing.
TEST_F(VectorGL, HiddenClipObjectStillClips) {
    VectorData v = RedSquare(6, false);
    v.items.push_back(vector_test::ShapeItem(2, Solid(0xFF00FF00u), 0, 0, 5));
    OneFrame(v, {1, 0, 0});
    Frame& f = v.timeline.frames[0];
    f.objects[0].present = 0;
    f.objects[0].clipDepth = 2;      // holds the red square at depth 2
    f.objects[2].matrix[2] = 300;    // depth 3, moved 15 pixels right: outside the layer
    Load(v);
    m_sprite.Draw(0, 0xFFFFFF, 0, 0, 1, 1, 0, 1);
    const auto px = Grab();
    EXPECT_EQ(At(px, 2, 2), kBlack);
    EXPECT_EQ(At(px, 7, 7), kBlack);
    EXPECT_EQ(At(px, 20, 5)[0], 254);
}

// A 2 x 2 embedded bitmap over a 4 x 4 square: fill kinds 0 and 2 repeat
// it, 1 and 3 stretch its edge.
TEST_F(VectorGL, EmbeddedBitmapRepeatsOrClamps) {
    const Rgba colours[4] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255}};
    for (int32_t kind = 0; kind < 4; ++kind) {
        NewTarget();
        m_sprite.Clear();
        VectorData v;
        v.version = 6;
        Item bmp;
        bmp.kind = ITEM_BITMAP;
        bmp.id = 5;
        bmp.bitmapKind = 6;
        bmp.width = bmp.height = 2;
        for (const Rgba& c : colours)
            for (int k = 0; k < 4; ++k) bmp.data.push_back(static_cast<uint8_t>(c[k]));
        v.items.push_back(bmp);
        FillStyle f;
        f.type = FILL_BITMAP;
        f.kind = kind;
        f.bitmapId = 5;
        f.matrix[0] = f.matrix[4] = 1.0f / 20.0f;
        v.items.push_back(vector_test::ShapeItem(6, f, 0, 0, 4));
        OneFrame(v, {1});
        Load(v);
        m_sprite.Draw(0, 0xFFFFFF, 0, 0, 1, 1, 0, 1);
        const auto px = Grab();
        const bool repeat = kind == 0 || kind == 2;
        EXPECT_EQ(At(px, 1, 1), colours[3]) << kind;
        EXPECT_EQ(At(px, 2, 0), repeat ? colours[0] : colours[1]) << kind;
        EXPECT_EQ(At(px, 0, 2), repeat ? colours[0] : colours[2]) << kind;
        EXPECT_EQ(At(px, 3, 3), colours[3]) << kind;
    }
}

// Mesh A past the draw buffers skips the record with a log line; mesh B
// draws from its first vertices.
TEST_F(VectorGL, MeshesPastTheDrawBuffers) {
    TErrStreamConsole console;
    tagIConsole* saved = g_pDebugConsole;
    g_pDebugConsole = &console;
    const struct {
        bool meshB;
        int32_t triangles;
        bool logged;
    } cases[] = {{true, 2, false}, {false, 0, true}};
    for (const auto& c : cases) {
        VectorSprite vs;
        vs.data = RedSquare(6, c.meshB);
        Mesh& m = vs.data.items[0].subshapes[0].meshes[0];
        MeshSide& side = c.meshB ? m.b : m.a;
        side.verts.resize(65537);
        side.fringeOffsets.resize(65537);
        const int32_t white[4] = {255, 255, 255, 255}, one[4] = {256, 256, 256, 256}, zero[4] = {};
        const ShapeColours colours{white, white, one, zero, zero};
        EXPECT_EQ(DrawShape(vs, ShapePages{}, vs.data.items[0], Placement(0, 0, 1, 1, 0), colours, false, 1.0f),
                  c.triangles)
            << c.meshB;
        FlushVerts();
        EXPECT_EQ(std::string(console.Text()).find("SWF subshape has too many verts!!\n") != std::string::npos,
                  c.logged)
            << c.meshB;
    }
    g_pDebugConsole = saved;
}

}  // namespace
