// draw_shape: single shapes of a vector sprite drawn by the game, with clip
// layers that the game opens and closes by depth. A clip layer is counted
// into the stencil buffer when it is given and drawn again (counting back
// down) when a deeper shape or the end of the pass closes it, the same way a
// frame's display list handles its clip layers; shapes in between are drawn
// where every open layer covers them.
#include <cstddef>
#include <memory>
#include <vector>

#include "assets/sprite_record.h"
#include "assets/vector/vector_sprite.h"
#include "base/console.h"
#include "graphics/render_state.h"

namespace vector_sprite {
namespace {

using RS = RenderStateManager;

struct RecordedClip {
    std::shared_ptr<VectorSprite> owner;   // keeps the shape alive while the layer is open
    std::vector<ZoTPageEntry*> pages;      // the sprite's page entries when it was given
    size_t item = 0;
    int32_t depth = 0, clipDepth = 0;
    int32_t inner[4] = {}, fringe[4] = {};
    Affine matrix;
};

struct StencilStates {
    uint32_t ref = 0, enable = 0, func = kStencilAlways, pass = kStencilKeep, colourWrite = 15, zWrite = 1;
    void Save() {
        ref = RS::GetRenderState(RS_STENCILREF), enable = RS::GetRenderState(RS_STENCILENABLE);
        func = RS::GetRenderState(RS_STENCILFUNC), pass = RS::GetRenderState(RS_STENCILPASS);
        colourWrite = RS::GetRenderState(RS_COLORWRITEENABLE), zWrite = RS::GetRenderState(RS_ZWRITEENABLE);
    }
    void Restore() const {
        RS::SetRenderState(RS_STENCILREF, ref), RS::SetRenderState(RS_STENCILENABLE, enable);
        RS::SetRenderState(RS_STENCILFUNC, func), RS::SetRenderState(RS_STENCILPASS, pass);
        RS::SetRenderState(RS_COLORWRITEENABLE, colourWrite), RS::SetRenderState(RS_ZWRITEENABLE, zWrite);
    }
};

struct ImmediateState {
    std::vector<RecordedClip> clips;
    StencilStates saved;
    bool haveSaved = false;
};
// Never destroyed: an open layer's sprite frees textures, which must not
// happen after the texture table is gone at exit.
ImmediateState& Immediate() {
    static ImmediateState* s = new ImmediateState;
    return *s;
}

const int32_t kOne[4] = {256, 256, 256, 256}, kZero[4] = {};

// Draws a clip layer's shape into the stencil only, counting by `pass`.
void CountClip(const RecordedClip& c, uint32_t pass) {
    const uint32_t colourWrite = RS::GetRenderState(RS_COLORWRITEENABLE), zWrite = RS::GetRenderState(RS_ZWRITEENABLE);
    const uint32_t addressU = RS::GetSamplerState(0, SS_ADDRESSU), addressV = RS::GetSamplerState(0, SS_ADDRESSV);
    RS::SetRenderState(RS_STENCILENABLE, 1);
    RS::SetRenderState(RS_STENCILFUNC, kStencilAlways);
    RS::SetRenderState(RS_STENCILPASS, pass);
    RS::SetRenderState(RS_COLORWRITEENABLE, 0);
    RS::SetRenderState(RS_ZWRITEENABLE, 0);
    const ShapePages pages = ShapePagesOf(c.pages);
    const ShapeColours colours{c.inner, c.fringe, kOne, kZero, kZero};
    DrawShape(*c.owner, pages, c.owner->data.items[c.item], c.matrix, colours, false, 1.0f);
    RS::SetRenderState(RS_COLORWRITEENABLE, colourWrite);
    RS::SetRenderState(RS_ZWRITEENABLE, zWrite);
    RS::SetSamplerState(0, SS_ADDRESSU, addressU);
    RS::SetSamplerState(0, SS_ADDRESSV, addressV);
}

// Later shapes draw only where all open layers cover the pixel.
void TestInsideOpenClips(size_t open) {
    RS::SetRenderState(RS_STENCILREF, static_cast<uint32_t>(open));
    RS::SetRenderState(RS_STENCILFUNC, kStencilEqual);
    RS::SetRenderState(RS_STENCILPASS, kStencilKeep);
}

// Ends the open layers whose clip depth lies below `depth` (all of them for
// a negative depth), in the order they were opened.
void EndClipsBelow(ImmediateState& st, int64_t depth) {
    bool ended = false;
    for (size_t k = 0; k < st.clips.size();) {
        if (depth >= 0 && st.clips[k].clipDepth >= depth) {
            ++k;
            continue;
        }
        CountClip(st.clips[k], kStencilDecrement);
        st.clips.erase(st.clips.begin() + static_cast<std::ptrdiff_t>(k));
        ended = true;
    }
    if (ended) TestInsideOpenClips(st.clips.size());
}

void EndPass(ImmediateState& st) {
    EndClipsBelow(st, -1);
    if (st.haveSaved) st.saved.Restore();
    st.haveSaved = false;
}

}  // namespace

size_t ImmediateClipCount() { return Immediate().clips.size(); }

void DrawShapeImmediate(const CSprite& sprite, int32_t idOrMode, int32_t depth, int32_t clipDepth, uint32_t colour,
                        uint32_t colour2, float x, float y, float angle, float xScale, float yScale, float alpha,
                        const VectorAA& aa) {
    ImmediateState& st = Immediate();
    const std::shared_ptr<VectorSprite> vs = sprite.m_pVector;
    if (!vs || vs->data.items.empty() || vs->data.timeline.frames.empty()) return;
    if (idOrMode == -1) {
        // A pass left open is closed first, so the stencil counts start at 0.
        if (!st.clips.empty()) EndPass(st);
        st.saved.Save();
        st.haveSaved = true;
        return;
    }
    if (idOrMode == -2) {
        EndPass(st);
        return;
    }
    size_t item = vs->data.items.size();
    for (size_t i = 0; i < vs->data.items.size(); ++i)
        if (vs->data.items[i].id == static_cast<uint32_t>(idOrMode)) {
            item = i;
            break;
        }
    if (item == vs->data.items.size()) return;
    vs->MakeTextures();

    RecordedClip rc;
    rc.item = item, rc.depth = depth, rc.clipDepth = clipDepth;
    const float a255 = alpha * 255.0f;
    for (int k = 0; k < 3; ++k) {
        rc.inner[k] = static_cast<int32_t>((colour >> (8 * k)) & 0xFF);
        rc.fringe[k] = static_cast<int32_t>((colour2 >> (8 * k)) & 0xFF);
    }
    rc.inner[3] = a255 >= 255.0f ? 255 : (a255 > 0.0f ? static_cast<int32_t>(a255) : 0);
    rc.fringe[3] = 0;
    // The same placement as collision_shape, so what is drawn is what hits.
    rc.matrix = Placement(x, y, xScale, yScale, angle);

    EndClipsBelow(st, depth);
    if (clipDepth >= 1) {
        if (st.clips.size() >= kMaxImmediateClips) {
            g_pDebugConsole->Output("draw_shape: more than %d clip layers open, clip layer ignored\n",
                                    static_cast<int>(kMaxImmediateClips));
            return;
        }
        if (!st.haveSaved) {
            st.saved.Save();
            st.haveSaved = true;
        }
        rc.owner = vs;
        rc.pages = sprite.m_frames;
        CountClip(rc, kStencilIncrement);
        st.clips.push_back(std::move(rc));
        TestInsideOpenClips(st.clips.size());
        return;
    }
    const uint32_t addressU = RS::GetSamplerState(0, SS_ADDRESSU), addressV = RS::GetSamplerState(0, SS_ADDRESSV);
    if (st.clips.empty()) RS::SetRenderState(RS_STENCILENABLE, 0);
    const ShapePages pages = ShapePagesOf(sprite);
    const ShapeColours colours{rc.inner, rc.fringe, kOne, kZero, kZero};
    const float w = aa.enabled ? FringeWidth(rc.matrix, aa.level) : 1.0f;
    DrawShape(*vs, pages, vs->data.items[item], rc.matrix, colours, aa.enabled, w);
    RS::SetSamplerState(0, SS_ADDRESSU, addressU);
    RS::SetSamplerState(0, SS_ADDRESSV, addressV);
}

}  // namespace vector_sprite
