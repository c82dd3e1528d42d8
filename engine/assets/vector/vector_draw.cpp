// Drawing vector frames: placed shapes go to the vertex batch as coloured or
// textured triangles, with an optional anti-alias fringe; clip layers are
// counted into the stencil buffer.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "assets/sprite_record.h"
#include "assets/vector/vector_sprite.h"
#include "base/console.h"
#include "graphics/draw_settings.h"
#include "graphics/graphics_backend.h"
#include "graphics/matrix_state.h"
#include "graphics/render_state.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"

namespace vector_sprite {
namespace {

// Turns one timeline frame into batched triangles. DrawFrame walks the display list in order,
// DrawObject places each object, DrawShape goes through the meshes, Transform puts their vertices
// into shared scratch buffers and EmitSide copies those into the vertex batch. Objects with a clip
// depth go to the stencil buffer alone, and the objects they clip pass where the count there
// equals the number of open clips. Shape coordinates run 20 units to a pixel at scale 1. DrawFrame
// puts the render states it changes back at the end.
constexpr size_t kDrawVerts = 65536;

// V16 and V24 are 16 and 24 bytes without padding, the values EmitSide passes as the format; a new
// field must change both.
struct V16 {
    float x, y, z;
    uint32_t colour;
};
struct V24 {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Transformed positions and fringe positions of the mesh being drawn.
struct Buffers {
    // Full size from the start, so a 16-bit vertex index cannot run past the end.
    std::vector<Vec2> pos = std::vector<Vec2>(kDrawVerts), fringe = std::vector<Vec2>(kDrawVerts);
};
// Reused by each mesh: the contents hold until the next Transform, so EmitSide must run before
// that.
Buffers& BuffersA() {
    static Buffers b;
    return b;
}
Buffers& BuffersB() {
    static Buffers b;
    return b;
}

// Queues one side of a mesh: fringe quads first, then the triangles.
int32_t EmitSide(const MeshSide& side, const std::vector<Vec2>& pos, const std::vector<Vec2>& fpos, bool fringe,
                 float w, const Paint& p) {
    const float z = GR_GetDepth();
    const bool textured = p.texture != nullptr;
    GPUTexture* tex = textured ? p.texture : GR_Texture_Get(g_GraphicsBackEnd.whiteTexture);
    const uint32_t format = textured ? 24 : 16;
    int32_t queued = 0;
    // Texture coordinates come from the point in shape space, not the placed one, so the fill
    // moves and turns with the shape.
    auto put = [&](uint8_t*& out, Vec2 at, Vec2 shape, uint32_t colour) {
        if (textured) {
            const Vec2 t = p.uv.Apply(shape);
            V24 v{at.x, at.y, z, colour, t.x, t.y};
            std::memcpy(out, &v, sizeof v);
            out += sizeof v;
        } else {
            V16 v{at.x, at.y, z, colour};
            std::memcpy(out, &v, sizeof v);
            out += sizeof v;
        }
    };
    const int32_t maxVerts = GR_MaxBatchVerts();
    if (fringe && !side.fringeEdges.empty() && !side.fringeOffsets.empty()) {
        // Each edge takes six vertices and a batch holds whole edges: a limit of 1000 gives 166
        // edges, 996 vertices. The limit must be at least 6 for the loop to advance.
        const size_t edges = side.fringeEdges.size() / 2, step = static_cast<size_t>(maxVerts / 6);
        for (size_t e0 = 0; e0 < edges; e0 += step) {
            const size_t n = edges - e0 < step ? edges - e0 : step;
            auto* out = static_cast<uint8_t*>(AllocVerts(PR_TRIANGLELIST, tex, format, static_cast<int32_t>(n * 6)));
            if (out == nullptr) return queued;
            for (size_t e = e0; e < e0 + n; ++e) {
                const uint16_t i0 = side.fringeEdges[2 * e], i1 = side.fringeEdges[2 * e + 1];
                const Vec2 s0 = side.verts[i0], s1 = side.verts[i1];
                const Vec2 o0 = side.fringeOffsets[i0], o1 = side.fringeOffsets[i1];
                // The outer points in shape space, matching fpos, so a texture continues across
                // the fringe.
                const Vec2 f0{s0.x + o0.x * w, s0.y + o0.y * w}, f1{s1.x + o1.x * w, s1.y + o1.y * w};
                // Two triangles per edge, (p0, p1, f0) and (f0, p1, f1), blending from the inner
                // colour at the edge to the fringe colour outside.
                put(out, pos[i0], s0, p.inner);
                put(out, pos[i1], s1, p.inner);
                put(out, fpos[i0], f0, p.fringe);
                put(out, fpos[i0], f0, p.fringe);
                put(out, pos[i1], s1, p.inner);
                put(out, fpos[i1], f1, p.fringe);
            }
            queued += static_cast<int32_t>(n * 2);
        }
    }
    const size_t tris = side.tris.size() / 3, step = static_cast<size_t>(maxVerts / 3);
    for (size_t t0 = 0; t0 < tris; t0 += step) {
        const size_t n = tris - t0 < step ? tris - t0 : step;
        auto* out = static_cast<uint8_t*>(AllocVerts(PR_TRIANGLELIST, tex, format, static_cast<int32_t>(n * 3)));
        if (out == nullptr) return queued;
        for (size_t k = t0 * 3; k < (t0 + n) * 3; ++k) put(out, pos[side.tris[k]], side.verts[side.tris[k]], p.inner);
        queued += static_cast<int32_t>(n);
    }
    return queued;
}

// Positions (and fringe positions) of one side into its buffers; false
// when the side cannot be drawn.
void Transform(const MeshSide& side, const Affine& m, bool fringe, float w, Buffers& b) {
    // Vertices past the buffer size are dropped; 16-bit triangle indices cannot reach them.
    const size_t n = side.verts.size() < kDrawVerts ? side.verts.size() : kDrawVerts;
    for (size_t i = 0; i < n; ++i) b.pos[i] = m.Apply(side.verts[i]);
    if (!fringe) return;
    const size_t o = side.fringeOffsets.size() < n ? side.fringeOffsets.size() : n;
    for (size_t i = 0; i < o; ++i) {
        // An offset is a direction, so it skips the translation. Under an identity matrix, vertex
        // (10, 0) with offset (1, 0) and w = 2 gives (12, 0).
        const Vec2 d = m.ApplyLinear(side.fringeOffsets[i]);
        b.fringe[i] = {b.pos[i].x + d.x * w, b.pos[i].y + d.y * w};
    }
}

}  // namespace

// Gives the fringe width in shape units that covers `level` pixels, by projecting the origin and
// both unit vectors and taking the longer result. If one unit spans 0.05 pixels, m2 is 0.1 and the
// width 2 / 0.1 = 20 units.
float FringeWidth(const Affine& m, float level) {
    const float* wvp = GR_Matrix_Get(MATRIX_WORLD_VIEW_PROJECTION);
    auto project = [&](Vec2 s, float out[2]) {
        const Vec2 p = m.Apply(s);
        float c[4];
        // Row-vector product with z taken as 0, which is why wvp[8] to wvp[11] do not appear.
        for (int j = 0; j < 4; ++j) c[j] = p.x * wvp[j] + p.y * wvp[4 + j] + wvp[12 + j];
        const float inv = c[3] != 0 ? 1.0f / c[3] : 1.0f;
        out[0] = c[0] * inv * static_cast<float>(g_GraphicsBackEnd.viewport[2]);
        out[1] = c[1] * inv * static_cast<float>(g_GraphicsBackEnd.viewport[3]);
    };
    float o[2], x[2], y[2];
    project({0, 0}, o), project({1, 0}, x), project({0, 1}, y);
    const float lx = std::hypot(x[0] - o[0], x[1] - o[1]), ly = std::hypot(y[0] - o[0], y[1] - o[1]);
    const float m2 = lx > ly ? lx : ly;
    // Clip space spans 2 across the viewport, so m2 is twice the pixel length. A shape scaled to
    // nothing falls back to 1 instead of dividing by zero.
    return (m2 * 0.5f > 0 ? 2.0f / m2 : 1.0f) * level;
}

namespace {

void DrawObject(VectorSprite& vs, const ShapePages& pages, const DisplayObject& o, const Affine& frame,
                const int32_t inner[4], const int32_t fringe[4], bool withFringe, float level) {
    // The object's own matrix applies first, then the placement of the whole frame.
    const Affine m = Multiply(FromStored(o.matrix), frame);
    const float w = withFringe ? FringeWidth(m, level) : 1.0f;
    // Tested before o.index is used to look up the item.
    if (o.present == 0) return;
    const ShapeColours colours{inner, fringe, o.mult, o.add, o.fringeAdd};
    DrawShape(vs, pages, vs.data.items[static_cast<size_t>(o.index)], m, colours, withFringe, w);
}

}  // namespace

// Returns the number of triangles queued, 0 for an item that is not a shape. Side A of a mesh goes
// before side B, and a side whose paint cannot be made is skipped.
int32_t DrawShape(VectorSprite& vs, const ShapePages& pages, const Item& shape, const Affine& m,
                  const ShapeColours& colours, bool withFringe, float w) {
    if (shape.kind != ITEM_SHAPE) return 0;
    int32_t queued = 0;
    for (const Subshape& s : shape.subshapes)
        for (const Mesh& mesh : s.meshes) {
            const bool fringeA = withFringe && !mesh.a.fringeOffsets.empty();
            if (mesh.fillA >= 0 && !mesh.a.tris.empty()) {
                if (mesh.a.verts.size() > kDrawVerts) {
                    g_pDebugConsole->Output("SWF subshape has too many verts!!\n");
                    // Skips the whole mesh, side B included.
                    continue;
                }
                if (fringeA && mesh.a.fringeOffsets.size() > kDrawVerts) {
                    g_pDebugConsole->Output("SWF subshape has too many aa verts!!\n");
                    continue;
                }
                Transform(mesh.a, m, fringeA, w, BuffersA());
                Paint p;
                if (MakePaint(vs, pages, s.fills[static_cast<size_t>(mesh.fillA)], colours, p))
                    queued += EmitSide(mesh.a, BuffersA().pos, BuffersA().fringe, fringeA, w, p);
            }
            if (mesh.fillB >= 0 && !mesh.b.tris.empty()) {
                const bool fringeB = withFringe && !mesh.b.fringeOffsets.empty();
                Transform(mesh.b, m, fringeB, w, BuffersB());
                Paint p;
                if (MakePaint(vs, pages, s.fills[static_cast<size_t>(mesh.fillB)], colours, p))
                    queued += EmitSide(mesh.b, BuffersB().pos, BuffersB().fringe, fringeB, w, p);
            }
        }
    return queued;
}

void DrawFrame(const CSprite& sprite, VectorSprite& vs, int32_t frame, uint32_t colour, float x, float y,
               float xScale, float yScale, float angle, float alpha, const VectorAA& aa) {
    const VectorData& d = vs.data;
    if (d.items.empty() || d.timeline.frames.empty()) return;
    vs.MakeTextures();
    using RS = RenderStateManager;
    const uint32_t addressU = RS::GetSamplerState(0, SS_ADDRESSU), addressV = RS::GetSamplerState(0, SS_ADDRESSV);
    const uint32_t ref = RS::GetRenderState(RS_STENCILREF), enable = RS::GetRenderState(RS_STENCILENABLE);
    const uint32_t func = RS::GetRenderState(RS_STENCILFUNC), pass = RS::GetRenderState(RS_STENCILPASS);
    const uint32_t colourWrite = RS::GetRenderState(RS_COLORWRITEENABLE), zWrite = RS::GetRenderState(RS_ZWRITEENABLE);

    const Frame& f = d.timeline.frames[static_cast<size_t>(WrapFrame(d.timeline, frame))];
    const ShapePages pages = ShapePagesOf(sprite);
    float a255 = alpha * 255.0f;
    // Clamped before the cast, as converting an out-of-range float is undefined: 0.5 gives 127,
    // 2.0 gives 255, and NaN gives 0.
    const int32_t a = a255 >= 255.0f ? 255 : (a255 > 0.0f ? static_cast<int32_t>(a255) : 0);
    const int32_t inner[4] = {static_cast<int32_t>(colour & 0xFF), static_cast<int32_t>((colour >> 8) & 0xFF),
                              static_cast<int32_t>((colour >> 16) & 0xFF), a};
    // Same colour with zero alpha, so the edge fades out without changing hue.
    const int32_t fringe[4] = {inner[0], inner[1], inner[2], 0};
    Affine origin;
    // Pixels to shape units: an origin of 16 becomes -320, which Placement's 0.05 scale turns back
    // into -16 at scale 1.
    origin.m[4] = -static_cast<float>(sprite.m_xOrigin) * 20.0f;
    origin.m[5] = -static_cast<float>(sprite.m_yOrigin) * 20.0f;
    const Affine frameM = Multiply(origin, Placement(x, y, xScale, yScale, angle));

    // Changes the stencil count alone: colour and depth writes are off, and the reference does not
    // matter as the test passes everywhere.
    auto clipWrites = [&](uint32_t stencilPass) {
        RS::SetRenderState(RS_STENCILFUNC, kStencilAlways);
        RS::SetRenderState(RS_STENCILPASS, stencilPass);
        RS::SetRenderState(RS_COLORWRITEENABLE, 0);
        RS::SetRenderState(RS_ZWRITEENABLE, 0);
    };
    // Passes only pixels inside every open clip. With two open the reference is 2, and a pixel
    // covered by just one holds 1 and fails.
    auto clipTest = [&](size_t depth) {
        RS::SetRenderState(RS_STENCILREF, static_cast<uint32_t>(depth));
        RS::SetRenderState(RS_STENCILFUNC, kStencilEqual);
        RS::SetRenderState(RS_STENCILPASS, kStencilKeep);
        RS::SetRenderState(RS_COLORWRITEENABLE, colourWrite);
        RS::SetRenderState(RS_ZWRITEENABLE, zWrite);
    };
    std::vector<const DisplayObject*> clips;
    for (const DisplayObject& o : f.objects) {
        for (size_t k = 0; k < clips.size();) {
            // A clip covers depths up to and including its clipDepth: with 5, an object at depth 6
            // closes it.
            if (clips[k]->clipDepth >= o.depth) {
                ++k;
                continue;
            }
            clipWrites(kStencilDecrement);
            // Drawn without fringe, as when the clip was opened, so the same triangles take back
            // what they added.
            DrawObject(vs, pages, *clips[k], frameM, inner, fringe, false, aa.level);
            // k stays put, because the next clip moves into this place.
            clips.erase(clips.begin() + static_cast<std::ptrdiff_t>(k));
            clipTest(clips.size());
        }
        if (o.clipDepth > 0) {
            RS::SetRenderState(RS_STENCILENABLE, 1);
            clipWrites(kStencilIncrement);
            DrawObject(vs, pages, o, frameM, inner, fringe, false, aa.level);
            // The pointer stays valid because the frame's object list is not changed during the
            // walk.
            clips.push_back(&o);
            clipTest(clips.size());
        } else {
            // Outside clips the stencil test is off, whatever the caller had set.
            if (clips.empty()) RS::SetRenderState(RS_STENCILENABLE, 0);
            DrawObject(vs, pages, o, frameM, inner, fringe, aa.enabled, aa.level);
        }
    }
    // Clips still open at the end of the list are undone too, or their counts would stay in the
    // stencil buffer and upset later clipping.
    for (const DisplayObject* c : clips) {
        clipWrites(kStencilDecrement);
        DrawObject(vs, pages, *c, frameM, inner, fringe, false, aa.level);
    }
    RS::SetSamplerState(0, SS_ADDRESSU, addressU);
    RS::SetSamplerState(0, SS_ADDRESSV, addressV);
    RS::SetRenderState(RS_STENCILREF, ref);
    RS::SetRenderState(RS_STENCILENABLE, enable);
    RS::SetRenderState(RS_STENCILFUNC, func);
    RS::SetRenderState(RS_STENCILPASS, pass);
    RS::SetRenderState(RS_COLORWRITEENABLE, colourWrite);
    RS::SetRenderState(RS_ZWRITEENABLE, zWrite);
}

}  // namespace vector_sprite
