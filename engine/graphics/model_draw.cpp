// Drawing a model: its commands are replayed once per texture argument into
// a graphics recorder through the immediate-mode 3-D calls, and later draws
// with that texture reuse the recorder (recoloured when the draw colour that
// its geometry took has changed).
#include <cmath>

#include "graphics/legacy3d.h"
#include "graphics/model.h"
#include "graphics/primitives.h"
#include "graphics/primitives_page_handles.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"

namespace model_draw_detail {

GPUTexture* TextureOf(int32_t texture) {
    if (texture == -1) return nullptr;
    if (texture < kFirstPageHandle) return GR_Texture_Get(texture);
    // A page handle takes two steps: handle to page entry, then the entry's tp to the texture. An
    // unknown handle gives null, the same as no texture.
    const ZoTPageEntry* e = GR_PageHandle_Find(texture);
    return e != nullptr ? GR_Texture_Get(e->tp) : nullptr;
}

// True for the kinds that carry no colour slot of their own: the four vertex kinds without a
// colour, and the six shapes, whose values run without a gap from MODEL_BLOCK to MODEL_FLOOR.
bool TakesDrawColour(int32_t kind) {
    switch (kind) {
        case MODEL_VERTEX:
        case MODEL_VERTEX_TEXTURE:
        case MODEL_VERTEX_NORMAL:
        case MODEL_VERTEX_NORMAL_TEXTURE: return true;
        default: return kind >= MODEL_BLOCK && kind <= MODEL_FLOOR;
    }
}

// All six shapes keep their box in the first eight slots, in the same order; slots 8 and 9 are
// left for flags and steps.
Legacy3DBox Box(const Model3DPrimitive& p) {
    return Legacy3DBox{p.s[0].f, p.s[1].f, p.s[2].f, p.s[3].f, p.s[4].f, p.s[5].f, p.s[6].f, p.s[7].f};
}

// Turns one stored command back into the immediate-mode call it stands for. The texture comes from
// the draw, not from the command, so one model can be replayed with different textures.
void Replay(const Model3DPrimitive& p, int32_t texture) {
    const Model3DSlot* s = p.s;
    switch (p.kind) {
        // The primitive type is stored as a float, so it is rounded, not cut off: 3.9999 gives 4.
        case MODEL_BEGIN: Legacy3D_Begin(static_cast<int32_t>(std::lround(s[0].f)), texture); break;
        case MODEL_END: Legacy3D_End(); break;
        case MODEL_VERTEX: Legacy3D_Vertex(s[0].f, s[1].f, s[2].f); break;
        case MODEL_VERTEX_COLOUR:
            Legacy3D_VertexColour(s[0].f, s[1].f, s[2].f, static_cast<uint32_t>(s[3].i), s[4].f);
            break;
        case MODEL_VERTEX_TEXTURE: Legacy3D_VertexTexture(s[0].f, s[1].f, s[2].f, s[3].f, s[4].f); break;
        case MODEL_VERTEX_TEXTURE_COLOUR:
            Legacy3D_VertexTextureColour(s[0].f, s[1].f, s[2].f, s[3].f, s[4].f, static_cast<uint32_t>(s[5].i), s[6].f);
            break;
        case MODEL_VERTEX_NORMAL: Legacy3D_VertexNormal(s[0].f, s[1].f, s[2].f, s[3].f, s[4].f, s[5].f); break;
        case MODEL_VERTEX_NORMAL_COLOUR:
            Legacy3D_VertexNormalColour(s[0].f, s[1].f, s[2].f, s[3].f, s[4].f, s[5].f, static_cast<uint32_t>(s[6].i),
                                        s[7].f);
            break;
        case MODEL_VERTEX_NORMAL_TEXTURE:
            Legacy3D_VertexNormalTexture(s[0].f, s[1].f, s[2].f, s[3].f, s[4].f, s[5].f, s[6].f, s[7].f);
            break;
        case MODEL_VERTEX_NORMAL_TEXTURE_COLOUR:
            Legacy3D_VertexNormalTextureColour(s[0].f, s[1].f, s[2].f, s[3].f, s[4].f, s[5].f, s[6].f, s[7].f,
                                               static_cast<uint32_t>(s[8].i), s[9].f);
            break;
        case MODEL_BLOCK: Legacy3D_DrawBlock(texture, Box(p)); break;
        case MODEL_CYLINDER: Legacy3D_DrawCylinder(texture, Box(p), s[8].i != 0, s[9].i); break;
        case MODEL_CONE: Legacy3D_DrawCone(texture, Box(p), s[8].i != 0, s[9].i); break;
        // An ellipsoid has no closed flag, so its steps sit in slot 8, where the cylinder and cone
        // hold that flag.
        case MODEL_ELLIPSOID: Legacy3D_DrawEllipsoid(texture, Box(p), s[8].i); break;
        case MODEL_WALL: Legacy3D_DrawWall(texture, Box(p)); break;
        case MODEL_FLOOR: Legacy3D_DrawFloor(texture, Box(p)); break;
        default: break;   // unknown kinds are skipped
    }
}

// The model's recording for the texture argument, or null when there is none
// that may be reused (a stale one for a texture id is dropped).
Model3DRecording* FindRecording(Model3D& m, int32_t texture) {
    for (size_t i = 0; i < m.recordings.size(); ++i) {
        Model3DRecording* r = m.recordings[i].get();
        if (r->textureArg != texture) continue;
        // Without a texture, or with a page handle, the argument alone decides the match.
        if (texture == -1 || texture >= kFirstPageHandle) return r;
        // A texture id can come to stand for another texture, so the id must still exist and still
        // lead to the texture that was recorded.
        if (GR_Texture_Exists(texture) && GR_Texture_Get(texture) == r->gpu) return r;
        // Erasing also frees the recorder through the recording's destructor. The null answer
        // makes Model3D_Draw record the model again.
        m.recordings.erase(m.recordings.begin() + static_cast<std::ptrdiff_t>(i));
        return nullptr;
    }
    return nullptr;
}

// Builds the recording by replaying every command while the immediate-mode calls are pointed at
// its recorder. Model3D_Draw calls it only when FindRecording found nothing, which keeps one
// recording for each texture argument.
Model3DRecording* Record(Model3D& m, int32_t texture) {
    auto recording = std::make_unique<Model3DRecording>();
    Model3DRecording* r = recording.get();
    r->textureArg = texture;
    r->gpu = TextureOf(texture);
    r->recorder.colour = GR_GetDrawColour() & ~1u;
    r->recorder.texture = r->gpu;
    // The list takes ownership here, but r stays valid: even when the vector grows, only the
    // pointers move, not the recordings.
    m.recordings.push_back(std::move(recording));
    // The recorder in use before is put back after the replay, so a recording already under way
    // can go on.
    GraphicsRecorder* saved = g_pLegacy3DRecorder;
    g_pLegacy3DRecorder = &r->recorder;
    bool drawColour = false;
    for (const Model3DPrimitive& p : m.primitives) {
        Replay(p, texture);
        drawColour = drawColour || TakesDrawColour(p.kind);
    }
    g_pLegacy3DRecorder = saved;
    if (!drawColour) r->recorder.colour = 0;
    return r;
}

}  // namespace model_draw_detail

// The position is applied only when the recorder is drawn, so one recording serves the model at
// any place. An id without a model draws nothing.
void Model3D_Draw(int32_t id, float x, float y, float z, int32_t texture) {
    using namespace model_draw_detail;
    Model3D* m = Model3D_Get(id);
    if (m == nullptr) return;
    Model3DRecording* r = FindRecording(*m, texture);
    if (r == nullptr) {
        r = Record(*m, texture);
    } else {
        // The lowest bit is cleared just as in Record, so that bit alone never makes the colours
        // differ.
        const uint32_t colour = GR_GetDrawColour() & ~1u;
        if (r->recorder.colour != 1 && r->recorder.colour != colour) GraphicsRecorder_Recolour(&r->recorder, colour);
    }
    GraphicsRecorder_Draw(&r->recorder, x, y, z);
}
