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

constexpr size_t kDrawVerts = 65536;
constexpr uint32_t kStencilAlways = 8, kStencilEqual = 3;
constexpr uint32_t kStencilKeep = 1, kStencilIncrement = 7, kStencilDecrement = 8;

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
    std::vector<Vec2> pos = std::vector<Vec2>(kDrawVerts), fringe = std::vector<Vec2>(kDrawVerts);
};
Buffers& BuffersA() {
    static Buffers b;
    return b;
}
Buffers& BuffersB() {
    static Buffers b;
    return b;
}

int32_t Clamp(int32_t v) { return v > 255 ? 255 : (v <= 0 ? 0 : v); }
uint32_t Pack(const int32_t c[4]) {
    return static_cast<uint32_t>(c[0]) | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]) << 16 |
           static_cast<uint32_t>(c[3]) << 24;
}

// How a fill colours and maps its vertices.
struct Paint {
    GPUTexture* texture = nullptr;   // null: untextured (white texture)
    Affine uv;                       // shape-space position to texture coordinates
    uint32_t inner = 0, fringe = 0;
};

// Queues one side of a mesh: fringe quads first, then the triangles.
int32_t EmitSide(const MeshSide& side, const std::vector<Vec2>& pos, const std::vector<Vec2>& fpos, bool fringe,
                 float w, const Paint& p) {
    const float z = GR_GetDepth();
    const bool textured = p.texture != nullptr;
    GPUTexture* tex = textured ? p.texture : GR_Texture_Get(g_GraphicsBackEnd.whiteTexture);
    const uint32_t format = textured ? 24 : 16;
    int32_t queued = 0;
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
        const size_t edges = side.fringeEdges.size() / 2, step = static_cast<size_t>(maxVerts / 6);
        for (size_t e0 = 0; e0 < edges; e0 += step) {
            const size_t n = edges - e0 < step ? edges - e0 : step;
            auto* out = static_cast<uint8_t*>(AllocVerts(PR_TRIANGLELIST, tex, format, static_cast<int32_t>(n * 6)));
            if (out == nullptr) return queued;
            for (size_t e = e0; e < e0 + n; ++e) {
                const uint16_t i0 = side.fringeEdges[2 * e], i1 = side.fringeEdges[2 * e + 1];
                const Vec2 s0 = side.verts[i0], s1 = side.verts[i1];
                const Vec2 o0 = side.fringeOffsets[i0], o1 = side.fringeOffsets[i1];
                const Vec2 f0{s0.x + o0.x * w, s0.y + o0.y * w}, f1{s1.x + o1.x * w, s1.y + o1.y * w};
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

// Fills `paint` for a style; false when the style draws nothing.
bool MakePaint(const VectorSprite& vs, const FillStyle& f, const int32_t inner[4], const int32_t fringe[4],
               const int32_t mult[4], const int32_t add[4], const int32_t fringeAdd[4], Paint& paint) {
    int32_t ci[4], cf[4];
    if (f.type == FILL_SOLID) {
        for (int k = 0; k < 4; ++k) {
            const int32_t c = static_cast<int32_t>((f.colour >> (8 * k)) & 0xFF);
            ci[k] = Clamp(((((c * inner[k]) >> 8) * mult[k]) >> 8) + add[k]);
            cf[k] = Clamp(((((c * fringe[k]) >> 8) * mult[k]) >> 8) + fringeAdd[k]);
        }
        paint.inner = Pack(ci), paint.fringe = Pack(cf);
        return true;
    }
    for (int k = 0; k < 4; ++k) {
        ci[k] = Clamp(((inner[k] * mult[k]) >> 8) + add[k]);
        cf[k] = Clamp(((mult[k] * fringe[k]) >> 8) + fringeAdd[k]);
    }
    paint.inner = Pack(ci), paint.fringe = Pack(cf);
    const Affine fill = FromStored(f.matrix);
    if (f.type == FILL_GRADIENT) {
        if (f.pageEntry >= 0 || !GR_Texture_Exists(f.textureId)) return false;   // page-placed gradients not drawn
        paint.texture = GR_Texture_Get(f.textureId);
        Affine base;
        base.m[0] = base.m[3] = 1.0f / 32768.0f;
        base.m[4] = base.m[5] = 0.5f;
        paint.uv = Multiply(fill, base);
        RenderStateManager::SetSamplerState(0, SS_ADDRESSU, 1);
        RenderStateManager::SetSamplerState(0, SS_ADDRESSV, 1);
        return paint.texture != nullptr;
    }
    if (f.type == FILL_BITMAP) {
        if (f.bitmapIndex < 0) return false;
        const Item& bmp = vs.data.items[static_cast<size_t>(f.bitmapIndex)];
        if (bmp.pageEntry >= 0 || !GR_Texture_Exists(bmp.textureId) || bmp.width <= 0 || bmp.height <= 0)
            return false;
        paint.texture = GR_Texture_Get(bmp.textureId);
        Affine scale;
        scale.m[0] = GR_Texture_GetUScale(bmp.textureId) / static_cast<float>(bmp.width);
        scale.m[3] = GR_Texture_GetVScale(bmp.textureId) / static_cast<float>(bmp.height);
        paint.uv = Multiply(fill, scale);
        const uint32_t mode = (f.kind == 1 || f.kind == 3) ? 1 : 0;
        RenderStateManager::SetSamplerState(0, SS_ADDRESSU, mode);
        RenderStateManager::SetSamplerState(0, SS_ADDRESSV, mode);
        return paint.texture != nullptr;
    }
    return false;
}

// Positions (and fringe positions) of one side into its buffers; false
// when the side cannot be drawn.
void Transform(const MeshSide& side, const Affine& m, bool fringe, float w, Buffers& b) {
    const size_t n = side.verts.size() < kDrawVerts ? side.verts.size() : kDrawVerts;
    for (size_t i = 0; i < n; ++i) b.pos[i] = m.Apply(side.verts[i]);
    if (!fringe) return;
    const size_t o = side.fringeOffsets.size() < n ? side.fringeOffsets.size() : n;
    for (size_t i = 0; i < o; ++i) {
        const Vec2 d = m.ApplyLinear(side.fringeOffsets[i]);
        b.fringe[i] = {b.pos[i].x + d.x * w, b.pos[i].y + d.y * w};
    }
}

float FringeWidth(const Affine& m, float level) {
    const float* wvp = GR_Matrix_Get(MATRIX_WORLD_VIEW_PROJECTION);
    auto project = [&](Vec2 s, float out[2]) {
        const Vec2 p = m.Apply(s);
        float c[4];
        for (int j = 0; j < 4; ++j) c[j] = p.x * wvp[j] + p.y * wvp[4 + j] + wvp[12 + j];
        const float inv = c[3] != 0 ? 1.0f / c[3] : 1.0f;
        out[0] = c[0] * inv * static_cast<float>(g_GraphicsBackEnd.viewport[2]);
        out[1] = c[1] * inv * static_cast<float>(g_GraphicsBackEnd.viewport[3]);
    };
    float o[2], x[2], y[2];
    project({0, 0}, o), project({1, 0}, x), project({0, 1}, y);
    const float lx = std::hypot(x[0] - o[0], x[1] - o[1]), ly = std::hypot(y[0] - o[0], y[1] - o[1]);
    const float m2 = lx > ly ? lx : ly;
    return (m2 * 0.5f > 0 ? 2.0f / m2 : 1.0f) * level;
}

void DrawObject(VectorSprite& vs, const DisplayObject& o, const Affine& frame, const int32_t inner[4],
                const int32_t fringe[4], bool withFringe, float level) {
    const Affine m = Multiply(FromStored(o.matrix), frame);
    const float w = withFringe ? FringeWidth(m, level) : 1.0f;
    if (o.present == 0) return;
    DrawShape(vs, vs.data.items[static_cast<size_t>(o.index)], m, inner, fringe, o.mult, o.add, o.fringeAdd,
              withFringe, w);
}

}  // namespace

int32_t DrawShape(VectorSprite& vs, const Item& shape, const Affine& m, const int32_t inner[4],
                  const int32_t fringe[4], const int32_t mult[4], const int32_t add[4], const int32_t fringeAdd[4],
                  bool withFringe, float w) {
    if (shape.kind != ITEM_SHAPE) return 0;
    int32_t queued = 0;
    for (const Subshape& s : shape.subshapes)
        for (const Mesh& mesh : s.meshes) {
            const bool fringeA = withFringe && !mesh.a.fringeOffsets.empty();
            if (mesh.fillA >= 0 && !mesh.a.tris.empty()) {
                if (mesh.a.verts.size() > kDrawVerts) {
                    g_pDebugConsole->Output("SWF subshape has too many verts!!\n");
                    continue;
                }
                if (fringeA && mesh.a.fringeOffsets.size() > kDrawVerts) {
                    g_pDebugConsole->Output("SWF subshape has too many aa verts!!\n");
                    continue;
                }
                Transform(mesh.a, m, fringeA, w, BuffersA());
                Paint p;
                if (MakePaint(vs, s.fills[static_cast<size_t>(mesh.fillA)], inner, fringe, mult, add, fringeAdd, p))
                    queued += EmitSide(mesh.a, BuffersA().pos, BuffersA().fringe, fringeA, w, p);
            }
            if (mesh.fillB >= 0 && !mesh.b.tris.empty()) {
                const bool fringeB = withFringe && !mesh.b.fringeOffsets.empty();
                Transform(mesh.b, m, fringeB, w, BuffersB());
                Paint p;
                if (MakePaint(vs, s.fills[static_cast<size_t>(mesh.fillB)], inner, fringe, mult, add, fringeAdd, p))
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
    int32_t a = static_cast<int32_t>(alpha * 255.0f);
    a = Clamp(a);
    const int32_t inner[4] = {static_cast<int32_t>(colour & 0xFF), static_cast<int32_t>((colour >> 8) & 0xFF),
                              static_cast<int32_t>((colour >> 16) & 0xFF), a};
    const int32_t fringe[4] = {inner[0], inner[1], inner[2], 0};
    Affine origin;
    origin.m[4] = -static_cast<float>(sprite.m_xOrigin) * 20.0f;
    origin.m[5] = -static_cast<float>(sprite.m_yOrigin) * 20.0f;
    const Affine frameM = Multiply(origin, Placement(x, y, xScale, yScale, angle));

    auto clipWrites = [&](uint32_t stencilPass) {
        RS::SetRenderState(RS_STENCILFUNC, kStencilAlways);
        RS::SetRenderState(RS_STENCILPASS, stencilPass);
        RS::SetRenderState(RS_COLORWRITEENABLE, 0);
        RS::SetRenderState(RS_ZWRITEENABLE, 0);
    };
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
            if (clips[k]->clipDepth >= o.depth) {
                ++k;
                continue;
            }
            clipWrites(kStencilDecrement);
            DrawObject(vs, *clips[k], frameM, inner, fringe, false, aa.level);
            clips.erase(clips.begin() + static_cast<std::ptrdiff_t>(k));
            clipTest(clips.size());
        }
        if (o.clipDepth > 0) {
            RS::SetRenderState(RS_STENCILENABLE, 1);
            clipWrites(kStencilIncrement);
            DrawObject(vs, o, frameM, inner, fringe, false, aa.level);
            clips.push_back(&o);
            clipTest(clips.size());
        } else {
            if (clips.empty()) RS::SetRenderState(RS_STENCILENABLE, 0);
            DrawObject(vs, o, frameM, inner, fringe, aa.enabled, aa.level);
        }
    }
    for (const DisplayObject* c : clips) {
        clipWrites(kStencilDecrement);
        DrawObject(vs, *c, frameM, inner, fringe, false, aa.level);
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

namespace {

struct RecordedClip {
    uint32_t id = 0;
    int32_t depth = 0, clipDepth = 0;
    int32_t inner[4] = {}, fringe[4] = {};
    Affine matrix;
};
constexpr size_t kMaxRecordedClips = 64;

struct ImmediateState {
    std::vector<RecordedClip> clips;
    uint32_t ref = 0, enable = 0, func = kStencilAlways, pass = kStencilKeep, colourWrite = 15, zWrite = 1;
};
ImmediateState& Immediate() {
    static ImmediateState s;
    return s;
}

}  // namespace

void DrawShapeImmediate(const CSprite& sprite, VectorSprite& vs, int32_t idOrMode, int32_t depth, int32_t clipDepth,
                        uint32_t colour, uint32_t colour2, float x, float y, float angle, float xScale, float yScale,
                        float alpha, const VectorAA& aa) {
    using RS = RenderStateManager;
    ImmediateState& st = Immediate();
    if (vs.data.items.empty() || vs.data.timeline.frames.empty()) return;
    if (idOrMode == -1) {
        st.ref = RS::GetRenderState(RS_STENCILREF), st.enable = RS::GetRenderState(RS_STENCILENABLE);
        st.func = RS::GetRenderState(RS_STENCILFUNC), st.pass = RS::GetRenderState(RS_STENCILPASS);
        st.colourWrite = RS::GetRenderState(RS_COLORWRITEENABLE), st.zWrite = RS::GetRenderState(RS_ZWRITEENABLE);
        st.clips.clear();
        return;
    }
    if (idOrMode == -2) {
        if (st.clips.empty()) RS::SetRenderState(RS_STENCILREF, st.ref);
        else RS::SetRenderState(RS_STENCILFUNC, kStencilAlways);
        return;
    }
    const Item* item = nullptr;
    for (const Item& it : vs.data.items)
        if (it.id == static_cast<uint32_t>(idOrMode)) {
            item = &it;
            break;
        }
    if (item == nullptr) return;
    vs.MakeTextures();
    int32_t a = Clamp(static_cast<int32_t>(alpha * 255.0f));
    RecordedClip rc;
    rc.id = static_cast<uint32_t>(idOrMode), rc.depth = depth, rc.clipDepth = clipDepth;
    for (int k = 0; k < 3; ++k) {
        rc.inner[k] = static_cast<int32_t>((colour >> (8 * k)) & 0xFF);
        rc.fringe[k] = static_cast<int32_t>((colour2 >> (8 * k)) & 0xFF);
    }
    rc.inner[3] = a, rc.fringe[3] = 0;
    Affine origin;
    origin.m[4] = -static_cast<float>(sprite.m_xOrigin) * 20.0f;
    origin.m[5] = -static_cast<float>(sprite.m_yOrigin) * 20.0f;
    rc.matrix = Multiply(origin, Placement(x, y, xScale, yScale, angle));
    for (const RecordedClip& c : st.clips)
        if (c.clipDepth < depth) {
            RS::SetRenderState(RS_STENCILFUNC, kStencilAlways);
            return;
        }
    if (clipDepth >= 1) {
        if (st.clips.size() < kMaxRecordedClips) st.clips.push_back(rc);
        RS::SetRenderState(RS_STENCILENABLE, 1);
        return;
    }
    const uint32_t addressU = RS::GetSamplerState(0, SS_ADDRESSU), addressV = RS::GetSamplerState(0, SS_ADDRESSV);
    if (st.clips.empty()) RS::SetRenderState(RS_STENCILENABLE, 0);
    const int32_t one[4] = {256, 256, 256, 256}, zero[4] = {};
    const float w = aa.enabled ? FringeWidth(rc.matrix, aa.level) : 1.0f;
    DrawShape(vs, *item, rc.matrix, rc.inner, rc.fringe, one, zero, zero, aa.enabled, w);
    RS::SetSamplerState(0, SS_ADDRESSU, addressU);
    RS::SetSamplerState(0, SS_ADDRESSV, addressV);
}

}  // namespace vector_sprite
