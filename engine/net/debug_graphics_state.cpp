// The graphics parts of the debugger link: the render-state and the
// textures-and-surfaces blocks of the runtime state, and the images request.
#include <cstdlib>

#include "graphics/draw_settings.h"
#include "graphics/graphics_state.h"
#include "graphics/pixel_transfer.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/surfaces.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "net/debug_commands.h"
#include "net/debug_packet.h"

namespace debug_graphics_detail {

constexpr uint32_t kRenderStates = 35;

void WriteSurfaceId(const CSurface& s, void* context) {
    auto* list = static_cast<std::pair<DebugWriter*, DebugCountedBlock*>*>(context);
    list->first->U32(static_cast<uint32_t>(s.id));
    list->second->Add();
}

// Writes one image entry (a surface's from its framebuffer, a texture's
// through the texture read); false (nothing written) when its pixels cannot
// be had.
bool WriteImage(DebugWriter& w, int32_t textureId, int32_t surfaceId, int32_t width, int32_t height) {
    if (width < 1 || height < 1) return false;
    FlushVerts();
    uint8_t* pixels = surfaceId >= 0 ? Graphics_ReadSurfacePixels(textureId, 0, 0, width, height)
                                     : Graphics_ReadTexturePixels(textureId, 0, 0, width, height);
    if (pixels == nullptr) return false;
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    w.S32(textureId);
    w.S32(surfaceId);
    w.U32(static_cast<uint32_t>(width));
    w.U32(static_cast<uint32_t>(height));
    w.U32(static_cast<uint32_t>(bytes));
    w.Raw(pixels, static_cast<size_t>(bytes));
    std::free(pixels);
    return true;
}

}  // namespace debug_graphics_detail

using namespace debug_graphics_detail;

void Debug_WriteRenderState(DebugWriter& w, int32_t flags) {
    if ((flags & DEBUG_STATE_RENDER) == 0) {
        w.U32(0);
        return;
    }
    w.U32(kRenderStates + 3);
    for (uint32_t n = 1; n <= kRenderStates; ++n) w.U32(RenderStateManager::GetRenderState(static_cast<int32_t>(n)));
    w.U32(GR_GetDrawColour());
    w.U32(GR_GetDrawAlphaByte());
    w.U32(g_RendererState.mode3D ? 1 : 0);
}

void Debug_WriteOutputLines(DebugWriter& w, int32_t flags) {
    if ((flags & DEBUG_STATE_TEXTURES) == 0) {
        w.U32(0);
        return;
    }
    const int32_t textures = GR_Texture_Count();
    w.S32(textures);
    if (textures <= 0) return;
    w.S32(g_ApplicationSurface);
    DebugCountedBlock list(w);
    std::pair<DebugWriter*, DebugCountedBlock*> context{&w, &list};
    GR_Surface_ForEach(WriteSurfaceId, &context);
    list.Close();
}

void Debug_ReadImages(DebugReader& request, DebugWriter& reply) {
    const int32_t n = request.S32();
    if (!request.Ok() || (n > 0 && static_cast<size_t>(n) > request.Remaining() / 8)) {
        request.Fail();
        return;
    }
    reply.U32(static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = request.S32();
        const uint32_t isTexture = request.U32();
        bool written = false;
        if (g_RendererState.initialised) {
            if (isTexture != 0) {
                if (const TextureEntry* t = GR_Texture_Entry(id); t != nullptr && t->inUse != 0)
                    written = WriteImage(reply, id, -1, t->width, t->height);
            } else if (const CSurface* s = GR_Surface_Find(id); s != nullptr && s->texture >= 0) {
                written = WriteImage(reply, s->texture, s->id, s->width, s->height);
            }
        }
        if (!written) reply.S32(-1);
    }
}
