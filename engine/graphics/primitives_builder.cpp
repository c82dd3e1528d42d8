// Script-built primitives: up to 1001 vertices gathered between begin and
// end, then one batch request. Texture numbers are checked: a texture id, a
// registered page-entry handle or -1; anything else is refused.
#include <cstring>

#include "graphics/draw_settings.h"
#include "graphics/primitives.h"
#include "graphics/primitives_page_handles.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "script/vm/runtime_error.h"

namespace primitives_builder_detail {

constexpr int32_t kBuilderMaxVerts = 1001;

// The layout must stay at 24 bytes, the size given to AllocVerts, because GR_PrimitiveEnd copies
// the array into the batch as raw bytes.
struct BuilderVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

struct Builder {
    int32_t kind = 0;
    int32_t count = 0;
    int32_t texture = -1;
    // Not owned. Append reads it for each vertex, so the entry must stay alive from begin to the
    // last vertex. When it is null, u and v are stored as given.
    ZoTPageEntry* entry = nullptr;
    float pageWidth = 1.0f, pageHeight = 1.0f;
    BuilderVertex verts[kBuilderMaxVerts];
};
Builder g_Builder;

// A NaN alpha fails both comparisons and leaves 0. Fractions are truncated: 0.25 gives 63.
uint32_t WithAlpha(uint32_t c, float a) {
    uint32_t b = 0;
    if (a > 1.0f) b = 255;
    else if (a > 0.0f) b = static_cast<uint32_t>(a * 255.0f);
    return (c & 0xFFFFFFu) | b << 24;
}

void Append(float x, float y, uint32_t c, float u, float v) {
    Builder& b = g_Builder;
    // Vertices past the limit are dropped without an error, and those already gathered are still
    // drawn.
    if (b.count >= kBuilderMaxVerts) return;
    if (b.entry != nullptr) {
        // Maps 0..1 across the entry's rectangle to a place on the whole page. With x = 64,
        // cropWidth = 32 and a page 256 wide, u = 0.5 becomes (64 + 16) / 256 = 0.3125.
        u = (b.entry->x + b.entry->cropWidth * u) / b.pageWidth;
        v = (b.entry->y + b.entry->cropHeight * v) / b.pageHeight;
    }
    // The depth is taken as each vertex is added, so a change of depth between begin and end
    // affects only later vertices.
    b.verts[b.count++] = BuilderVertex{x, y, g_DrawSettings.depth, c, u, v};
}

}  // namespace primitives_builder_detail

using namespace primitives_builder_detail;

bool GR_PrimitiveBegin(int32_t kind, int32_t texture) {
    Builder& b = g_Builder;
    // The builder is reset before the number is checked, so a refused begin leaves it empty, with
    // texture -1.
    b.count = 0;
    b.kind = kind;
    b.texture = -1;
    b.entry = nullptr;
    // Texture ids are tried first; a number is looked up as a page handle only when no texture has
    // it.
    if (texture == -1 || GR_Texture_Exists(texture)) {
        b.texture = texture;
        return true;
    }
    if (ZoTPageEntry* e = GR_PageHandle_Find(texture)) {
        b.entry = e;
        b.texture = e->tp;
        if (const TextureEntry* t = GR_Texture_Entry(e->tp)) {
            // Append divides by these sizes, so a size of zero is replaced by 1.
            b.pageWidth = t->width > 0 ? t->width : 1.0f;
            b.pageHeight = t->height > 0 ? t->height : 1.0f;
        }
        return true;
    }
    Error_ShowRuntime("Illegal texture supplied.", true);
    return false;
}

void GR_PrimitiveVertex(float x, float y) { Append(x, y, GR_GetDrawColour(), 0, 0); }

void GR_PrimitiveVertexColour(uint32_t c, float x, float y, float alpha) { Append(x, y, WithAlpha(c, alpha), 0, 0); }

void GR_PrimitiveVertexTexture(float x, float y, float u, float v) { Append(x, y, GR_GetDrawColour(), u, v); }

void GR_PrimitiveVertexTextureColour(uint32_t c, float x, float y, float u, float v, float alpha) {
    Append(x, y, WithAlpha(c, alpha), u, v);
}

void GR_PrimitiveEnd() {
    Builder& b = g_Builder;
    // The number of primitives serves only to refuse shapes that are too small: a triangle strip
    // of two vertices gives 0. An unknown kind draws nothing.
    int32_t prims = 0;
    switch (b.kind) {
        case PR_POINTLIST: prims = b.count; break;
        case PR_LINELIST: prims = b.count / 2; break;
        case PR_LINESTRIP: prims = b.count - 1; break;
        case PR_TRIANGLELIST: prims = b.count / 3; break;
        case PR_TRIANGLESTRIP:
        case PR_TRIANGLEFAN: prims = b.count - 2; break;
        default: return;
    }
    if (prims < 1) return;
    GPUTexture* t = GR_Texture_Get(b.texture);
    void* out = AllocVerts(b.kind, t, 24, b.count);
    // The builder is left as it was, so a second end without a new begin would submit the same
    // vertices again.
    if (out != nullptr) std::memcpy(out, b.verts, sizeof(BuilderVertex) * static_cast<size_t>(b.count));
}
