/*
 * Gathers the vertices of one primitive in a fixed global store and passes them on as a block, to
 * the active recorder or the vertex batch. Legacy3D_Begin must succeed first, since it sets the
 * limit without which Add drops every vertex. The vertex functions differ only in the defaults
 * they give Add: a zero normal, zero texture coordinates or the draw colour. A primitive longer
 * than the store is sent in pieces, and Legacy3D_End sends the remainder. As there is a single
 * store, primitives cannot be nested.
 */
#include "graphics/legacy3d.h"

#include <cstring>

#include "graphics/primitives.h"
#include "graphics/primitives_page_handles.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "script/vm/runtime_error.h"

GraphicsRecorder* g_pLegacy3DRecorder = nullptr;

namespace legacy3d_detail {

// The maximum is 0 while no primitive is open. The entry is borrowed, not owned, and is read for
// each vertex until the next Legacy3D_Begin.
struct Primitive {
    int32_t kind = 0;
    int32_t count = 0;
    int32_t maximum = 0;
    int32_t texture = -1;
    const ZoTPageEntry* entry = nullptr;
    float pageWidth = 1.0f, pageHeight = 1.0f;
    RecordedVertex store[LEGACY3D_STORE];
};
Primitive g_Primitive;

int32_t MaximumFor(int32_t kind) {
    // 1000 is not a multiple of 3, so 999 keeps a full store from splitting a triangle; points and
    // line pairs divide 1000 evenly.
    if (kind == PR_TRIANGLELIST) return LEGACY3D_STORE - 1;
    return kind >= PR_POINTLIST && kind <= PR_TRIANGLEFAN ? LEGACY3D_STORE : 0;
}

void Submit() {
    Primitive& p = g_Primitive;
    if (p.kind < PR_POINTLIST || p.kind > PR_TRIANGLEFAN || p.count <= 0) return;
    // The recorder receives only the vertices: it draws with its own texture, not the one given to
    // Legacy3D_Begin.
    if (g_pLegacy3DRecorder != nullptr) {
        GraphicsRecorder_Add(g_pLegacy3DRecorder, p.kind, p.count, p.store);
        return;
    }
    GPUTexture* t = p.texture == -1 ? nullptr : GR_Texture_Get(p.texture);
    void* out = AllocVerts(p.kind, t, 36, p.count);
    if (out != nullptr) std::memcpy(out, p.store, sizeof(RecordedVertex) * static_cast<size_t>(p.count));
}

// Submits a full store and keeps the vertices that carry the primitive on.
void FlushFull() {
    Primitive& p = g_Primitive;
    Submit();
    if (p.count <= 0) return;
    RecordedVertex first = p.store[0], last = p.store[p.count - 1];
    switch (p.kind) {
        case PR_LINESTRIP:
            p.store[0] = last;
            p.count = 1;
            break;
        // The last two vertices start the next piece. A full store holds 1000, an even number, so
        // the next triangle again falls on an even position and the winding carries on unbroken.
        case PR_TRIANGLESTRIP:
            if (p.count >= 2) {
                p.store[0] = p.store[p.count - 2];
                p.store[1] = last;
                p.count = 2;
            } else {
                p.count = 0;
            }
            break;
        // Each triangle of a fan needs the centre, so the first vertex is kept along with the last
        // edge point.
        case PR_TRIANGLEFAN:
            p.store[0] = first;
            p.store[1] = last;
            p.count = 2;
            break;
        default: p.count = 0; break;
    }
}

uint32_t DrawColourMarked() { return GR_GetDrawColour() & ~1u; }

// The alpha is clamped and truncated to a byte: colour 0x204060 with alpha 0.5 gives 0x7F204061,
// the final 1 being the mark.
uint32_t ColourMarked(uint32_t colour, float alpha) {
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
    return (colour & 0xFFFFFFu) | 1u | static_cast<uint32_t>(alpha * 255.0f) << 24;
}

void Add(float x, float y, float z, float nx, float ny, float nz, uint32_t c, float u, float v) {
    Primitive& p = g_Primitive;
    if (p.count >= p.maximum) FlushFull();
    if (p.count >= p.maximum) return;   // no primitive open
    // Coordinates on a page entry run 0..1 over its cropped area and are turned into page
    // coordinates. With x 128, crop width 64 and page width 512, u = 0.5 becomes (32 + 128) / 512
    // = 0.3125.
    if (p.entry != nullptr) {
        u = (static_cast<float>(p.entry->cropWidth) * u + p.entry->x) / p.pageWidth;
        v = (static_cast<float>(p.entry->cropHeight) * v + p.entry->y) / p.pageHeight;
    }
    p.store[p.count++] = RecordedVertex{x, y, z, nx, ny, nz, c, u, v};
}

}  // namespace legacy3d_detail

using namespace legacy3d_detail;

bool Legacy3D_Begin(int32_t kind, int32_t texture) {
    Primitive& p = g_Primitive;
    // Clearing everything before the checks means a failed start leaves the limit at 0, so later
    // vertices and Legacy3D_End do nothing.
    p.count = 0;
    p.kind = 0;
    p.maximum = 0;
    p.texture = -1;
    p.entry = nullptr;
    if (kind < PR_POINTLIST || kind > PR_TRIANGLEFAN) {
        Error_ShowRuntime("d3d_primitive_begin() - illegal primitive kind", false);
        return false;
    }
    // An existing texture id is used as it is; only other values are looked up as page-entry
    // handles.
    if (texture != -1 && !GR_Texture_Exists(texture)) {
        const ZoTPageEntry* e = GR_PageHandle_Find(texture);
        if (e == nullptr) {
            Error_ShowRuntime("Illegal texture supplied.", false);
            return false;
        }
        p.entry = e;
        texture = e->tp;
        if (const TextureEntry* t = GR_Texture_Entry(e->tp)) {
            // A size of 0 is replaced by 1 because Add divides by it.
            p.pageWidth = t->width > 0 ? t->width : 1.0f;
            p.pageHeight = t->height > 0 ? t->height : 1.0f;
        }
    }
    p.texture = texture;
    p.kind = kind;
    p.maximum = MaximumFor(kind);
    return true;
}

void Legacy3D_End() { Submit(); }

void Legacy3D_Vertex(float x, float y, float z) { Add(x, y, z, 0, 0, 0, DrawColourMarked(), 0, 0); }
void Legacy3D_VertexColour(float x, float y, float z, uint32_t c, float a) {
    Add(x, y, z, 0, 0, 0, ColourMarked(c, a), 0, 0);
}
void Legacy3D_VertexTexture(float x, float y, float z, float u, float v) {
    Add(x, y, z, 0, 0, 0, DrawColourMarked(), u, v);
}
void Legacy3D_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t c, float a) {
    Add(x, y, z, 0, 0, 0, ColourMarked(c, a), u, v);
}
void Legacy3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz) {
    Add(x, y, z, nx, ny, nz, DrawColourMarked(), 0, 0);
}
void Legacy3D_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t c, float a) {
    Add(x, y, z, nx, ny, nz, ColourMarked(c, a), 0, 0);
}
void Legacy3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    Add(x, y, z, nx, ny, nz, DrawColourMarked(), u, v);
}
void Legacy3D_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                        uint32_t c, float a) {
    Add(x, y, z, nx, ny, nz, ColourMarked(c, a), u, v);
}

int32_t Legacy3D_Count() { return g_Primitive.count; }
const RecordedVertex* Legacy3D_Store() { return g_Primitive.store; }
