// Surface records and the surface stack over the render-target stack of the
// texture layer.
#include "graphics/surfaces.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "base/console.h"
#include "graphics/graphics_backend.h"
#include "graphics/graphics_state.h"
#include "graphics/pixel_transfer.h"
#include "graphics/renderer_state.h"
#include "graphics/shader_table.h"
#include "graphics/texture_draw.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "script/vm/runtime_error.h"

bool g_CreatingApplicationSurface = false;
bool g_AppSurfaceInWindow = true;
GPUTexture* g_WindowStandInTexture = nullptr;

namespace surfaces_detail {

struct Frame {
    int32_t viewport[4];
    float view[5];
    int32_t projectionOverride;
    int32_t targets[4];
};
// A 512-word stack of 14-word frames, refused above 496 words: 36 frames.
constexpr int32_t kMaxFrames = 36;

struct SurfaceState {
    std::map<int32_t, CSurface> table;
    int32_t nextId = 0;
    int32_t targets[4] = {-1, -1, -1, -1};
    Frame stack[kMaxFrames];
    int32_t depth = 0;
    int32_t appWidth = -1, appHeight = -1;
    int32_t windowFor = -1;     // the surface the window stands in for
    int32_t windowDepth = -1;   // its frame on the stack
    // The surface holds the window's pixels as they were after this many
    // window writes (filled false: not filled since the window stood in).
    bool filled = false;
    uint64_t filledAt = 0;
};
SurfaceState g_S;


constexpr float kSurfaceDegToRad = 0.017453292f;

void NoteAppSize(int32_t id, int32_t w, int32_t h) {
    if (id == g_ApplicationSurface || g_CreatingApplicationSurface) g_S.appWidth = w, g_S.appHeight = h;
}

int32_t CreateWith(int32_t width, int32_t height, int32_t id, int32_t extra, int32_t selector) {
    // A side outside 1..kMaxSurfaceSize gets no texture (no new record either).
    const bool sized = width >= 1 && height >= 1 && width <= kMaxSurfaceSize && height <= kMaxSurfaceSize;
    if (!sized && id < 0) {
        NoteAppSize(id, 1, 1);
        return -1;
    }
    if (id < 0) {
        id = g_S.nextId;
        while (g_S.table.count(id) != 0) ++id;
        g_S.nextId = id + 1;
        g_S.table[id] = CSurface{id, -1, 0, 0};
    } else if (g_S.table.count(id) == 0) {
        return -1;
    }
    CSurface& s = g_S.table[id];
    const int32_t tex = sized ? GR_Texture_Create(width, height, true, extra, selector) : -1;
    if (tex < 0 || GR_Texture_Get(tex) == nullptr) {
        if (tex >= 0) GR_Texture_Free(tex);
        g_S.table.erase(id);
        NoteAppSize(id, 1, 1);
        return -1;
    }
    s.texture = tex;
    s.width = width;
    s.height = height;
    NoteAppSize(id, width, height);
    return id;
}

// The window's pixels into the surface it stands in for, before anything
// reads or targets that surface.
// True while the surface the window stands in for is bound as a real target
// on a frame above the window's (it holds what the window lacks).
bool SurfaceAhead(int32_t id) {
    for (int32_t k = g_S.windowDepth + 2; k < g_S.depth; ++k)
        if (g_S.stack[k].targets[0] == id) return true;
    return g_S.depth - 1 > g_S.windowDepth && g_S.targets[0] == id;
}

// Nothing drawn into the window since the last fill: the surface holds its
// pixels already.
void FillFromWindow(int32_t id) {
    if (id != g_S.windowFor || id < 0 || SurfaceAhead(id)) return;
    FlushVerts();   // draws still in the batch count as written
    if (g_S.filled && g_S.filledAt == g_GraphicsBackEnd.windowWrites) return;
    auto it = g_S.table.find(id);
    if (it == g_S.table.end()) return;
    Textures_CopyWindowAndSurface(GR_Texture_Get(it->second.texture), it->second.width, it->second.height, false);
    g_S.filled = true;
    g_S.filledAt = g_GraphicsBackEnd.windowWrites;
}

// The window standing in is the GL target now (not a surface bound above it).
bool WindowIsTarget() {
    if (g_S.windowFor < 0 || g_S.targets[0] != g_S.windowFor) return false;
    int32_t w = 0, h = 0;
    return Textures_CurrentFramebuffer(&w, &h) == 0;
}

void EndStandIn() {
    g_S.windowFor = g_S.windowDepth = -1;
    g_WindowStandInTexture = nullptr;
}

bool IsTarget(int32_t id) {
    for (int32_t t : g_S.targets)
        if (t == id) return true;
    return false;
}

void FreeTexture(CSurface& s) {
    FillFromWindow(s.id);
    if (IsTarget(s.id)) GR_Surface_ResetTarget();
    if (s.texture >= 0) GR_Texture_Free(s.texture);
}

}  // namespace surfaces_detail

using namespace surfaces_detail;

int32_t GR_Surface_Create(int32_t width, int32_t height, int32_t id) { return CreateWith(width, height, id, 0, 4); }

int32_t GR_Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t selector) {
    return CreateWith(width, height, id, 1, selector);
}

void GR_Surface_Free(int32_t id, bool force) {
    if (id == g_ApplicationSurface && !force) return;
    FlushVerts();
    auto it = g_S.table.find(id);
    if (it == g_S.table.end()) return;
    FreeTexture(it->second);
    g_S.table.erase(id);
}

bool GR_Surface_FreeTextureOnly(int32_t id) {
    FlushVerts();
    auto it = g_S.table.find(id);
    if (it == g_S.table.end()) return false;
    FreeTexture(it->second);
    it->second.texture = -1;
    it->second.width = it->second.height = 0;
    NoteAppSize(id, 1, 1);
    return true;
}

bool GR_Surface_Resize(int32_t id, int32_t width, int32_t height) {
    // A resize to the size the surface already has keeps its texture (and its
    // pixels): a game that asks for it every step would otherwise free and
    // rebuild the texture each time.
    const CSurface* s = GR_Surface_Find(id);
    if (s != nullptr && s->texture >= 0 && s->width == width && s->height == height &&
        GR_Texture_Get(s->texture) != nullptr) {
        NoteAppSize(id, width, height);
        return true;
    }
    return GR_Surface_FreeTextureOnly(id) && GR_Surface_Create(width, height, id) == id;
}

CSurface* GR_Surface_ReleaseTexture(int32_t id) {
    auto it = g_S.table.find(id);
    if (it == g_S.table.end()) return nullptr;
    FreeTexture(it->second);
    it->second.texture = -1;   // the id may be handed out again
    return &it->second;
}

void GR_Surface_FreeAll() {
    EndStandIn();
    Textures_SetClipUpperLeft(false);
    for (auto& [id, s] : g_S.table) FreeTexture(s);
    g_S.table.clear();
    g_ApplicationSurface = kNoApplicationSurface;
}

CSurface* GR_Surface_Find(int32_t id) {
    FillFromWindow(id);
    auto it = g_S.table.find(id);
    return it == g_S.table.end() ? nullptr : &it->second;
}

const CSurface* GR_Surface_Record(int32_t id) {
    auto it = g_S.table.find(id);
    return it == g_S.table.end() ? nullptr : &it->second;
}

bool GR_Surface_Exists(int32_t id) { return g_S.table.count(id) != 0; }

int32_t GR_Surface_GetWidth(int32_t id) {
    if (id == g_ApplicationSurface) return g_S.appWidth;
    const CSurface* s = GR_Surface_Find(id);
    return s != nullptr ? s->width : -1;
}

int32_t GR_Surface_GetHeight(int32_t id) {
    if (id == g_ApplicationSurface) return g_S.appHeight;
    const CSurface* s = GR_Surface_Find(id);
    return s != nullptr ? s->height : -1;
}

int32_t GR_Surface_GetTexture(int32_t id) {
    const CSurface* s = GR_Surface_Find(id);
    return s != nullptr ? s->texture : -1;
}

int32_t GR_Surface_Count() { return static_cast<int32_t>(g_S.table.size()); }

void GR_Surface_ForEach(void (*visit)(const CSurface& surface, void* context), void* context) {
    for (const auto& entry : g_S.table) visit(entry.second, context);
}

// ---- Targets ----

int32_t GR_Surface_GetTarget(int32_t stage) { return stage >= 0 && stage < 4 ? g_S.targets[stage] : -1; }
int32_t GR_Surface_StackDepth() { return g_S.depth; }

bool GR_Surface_SetTarget(int32_t stage, int32_t id) {
    if (stage < 0 || stage > 3) return false;
    if (g_S.targets[stage] != id) {
        if (!g_RendererState.initialised) return false;
        FlushVerts();
    }
    CSurface* s = GR_Surface_Find(id);
    GPUTexture* tex = s != nullptr ? GR_Texture_Get(s->texture) : nullptr;
    if (tex == nullptr) return false;
    if (g_S.depth >= kMaxFrames) return false;
    if (stage > 0) {
        if (g_S.targets[stage] == id) return true;
        // A surface beside the target needs the target's own framebuffer:
        // the window hands the rest of the frame over to the surface.
        if (WindowIsTarget()) GR_Surface_HandOver();
        g_S.targets[stage] = id;
        return SetRenderTarget(stage, tex);
    }
    Frame& f = g_S.stack[g_S.depth];
    std::memcpy(f.viewport, g_GraphicsBackEnd.viewport, sizeof f.viewport);
    GR_GetViewArea(f.view);
    f.projectionOverride = 0;
    std::memcpy(f.targets, g_S.targets, sizeof f.targets);
    ++g_S.depth;
    if (g_S.targets[0] == id) return true;   // still needs its reset
    if (!PushRenderTarget()) {
        --g_S.depth;   // the frame goes with the failed switch
        Error_Show("surface stack is full - ensure surface_reset_target() is called for each surface_set_target().",
                   false);
        return false;
    }
    if (!SetRenderTarget(0, tex)) {
        PopRenderTarget();
        --g_S.depth;
        return false;
    }
    GR_SetViewport(0, 0, s->width, s->height);
    GR_SetViewArea(0, 0, static_cast<float>(s->width), static_cast<float>(s->height), 0);
    g_S.targets[0] = id;
    GR_SetWorldMatrixDirty();
    return true;
}

bool GR_Surface_SetWindowTarget(int32_t id) {
    if (!g_RendererState.initialised || g_S.depth >= kMaxFrames || g_S.windowFor >= 0) return false;
    // Without an upper-left clip origin the window would need a mirrored
    // projection, which a game can read and set; a shader set that reads
    // the window's rows would see them the other way up.
    if (!g_GraphicsBackEnd.clipControl || Shader_ReadsTargetRows(Shader_Wanted())) return false;
    auto it = g_S.table.find(id);
    if (it == g_S.table.end() || GR_Texture_Get(it->second.texture) == nullptr) return false;
    const CSurface& s = it->second;
    FlushVerts();
    Frame& f = g_S.stack[g_S.depth];
    std::memcpy(f.viewport, g_GraphicsBackEnd.viewport, sizeof f.viewport);
    GR_GetViewArea(f.view);
    f.projectionOverride = 0;
    std::memcpy(f.targets, g_S.targets, sizeof f.targets);
    if (!PushRenderTarget()) return false;
    BindTargetFramebuffer(0, g_BackBufferWidth, g_BackBufferHeight);
    // The surface's own projection, its rows laid top first by the clip origin.
    g_RendererState.renderTargetSign = -1;
    Textures_SetClipUpperLeft(true);
    g_S.windowDepth = g_S.depth;
    ++g_S.depth;
    g_S.windowFor = id;
    g_S.filled = false;
    g_WindowStandInTexture = GR_Texture_Get(s.texture);
    ++g_GraphicsBackEnd.windowStandIns;
    GR_SetViewport(0, 0, s.width, s.height);
    GR_SetViewArea(0, 0, static_cast<float>(s.width), static_cast<float>(s.height), 0);
    g_S.targets[0] = id;
    GR_SetWorldMatrixDirty();
    return true;
}

bool GR_Surface_EndWindowTarget() { return GR_Surface_ResetTarget(); }

int32_t GR_Surface_WindowStandsFor() { return g_S.windowFor; }

bool GR_Surface_HandOver() {
    if (!WindowIsTarget()) return false;
    auto it = g_S.table.find(g_S.windowFor);
    GPUTexture* tex = it != g_S.table.end() ? GR_Texture_Get(it->second.texture) : nullptr;
    if (tex == nullptr) return false;
    FlushVerts();
    // Colours, depth and stencil as the window holds them, then the
    // surface's framebuffer in the window's place on the target stack.
    Textures_CopyWindowAndSurface(tex, it->second.width, it->second.height, false, true);
    EndStandIn();
    SetRenderTarget(0, tex);
    const int32_t* v = g_GraphicsBackEnd.appliedViewport;
    Graphics_SetViewport(v[0], v[1], v[2], v[3]);
    ++g_GraphicsBackEnd.windowHandOvers;
    return true;
}

void GR_Surface_StandInSampled() {
    if (WindowIsTarget()) GR_Surface_HandOver();   // drawn into itself, as the surface would be
    else FillFromWindow(g_S.windowFor);
}

void GR_Surface_ShaderWanted(const CShader* shader) {
    if (shader != nullptr && WindowIsTarget() && Shader_ReadsTargetRows(shader)) GR_Surface_HandOver();
}

SurfaceGuiHooks g_SurfaceGuiHooks;

bool GR_Surface_ResetTarget() {
    if (g_S.depth == 0) {
        g_S.targets[0] = -1;
        return false;
    }
    const Frame& f = g_S.stack[g_S.depth - 1];
    const bool glWork = std::memcmp(f.targets, g_S.targets, sizeof f.targets) != 0;
    // Drawn into as a real target while the window stands in for it: the
    // window takes those pixels back.
    const bool backToWindow = g_S.windowFor >= 0 && g_S.targets[0] == g_S.windowFor && g_S.depth - 1 != g_S.windowDepth;
    if (glWork) {
        if (!g_RendererState.initialised) return false;
        FlushVerts();
        auto it = backToWindow ? g_S.table.find(g_S.windowFor) : g_S.table.end();
        if (it != g_S.table.end()) {
            Textures_CopyWindowAndSurface(GR_Texture_Get(it->second.texture), it->second.width, it->second.height,
                                          true);
            g_S.filled = true;   // the two hold the same pixels
            g_S.filledAt = g_GraphicsBackEnd.windowWrites;
        }
    }
    if (g_S.depth - 1 == g_S.windowDepth) {   // the window's own frame: the surface takes its place again
        FillFromWindow(g_S.windowFor);
        EndStandIn();
    }
    if (glWork) {
        if (!PopRenderTarget()) return false;
    }
    --g_S.depth;
    std::memcpy(g_S.targets, f.targets, sizeof f.targets);
    // Back on the window standing in for the surface, at whatever depth (its
    // own frame, or a set of the surface itself above it): the pop turned the
    // upper-left clip origin off and the target sign back.
    const bool backOnWindow = glWork && WindowIsTarget();
    if (backOnWindow) {
        g_RendererState.renderTargetSign = -1;
        Textures_SetClipUpperLeft(true);
    }
    if (glWork) {
        GR_SetViewport(f.viewport[0], f.viewport[1], f.viewport[2], f.viewport[3]);
        GR_SetViewArea(f.view[0], f.view[1], f.view[2], f.view[3], f.view[4]);
        // Back on the window during the GUI events: their view, not the room's.
        if (g_S.depth == 0 && g_SurfaceGuiHooks.guiPhase != nullptr && g_SurfaceGuiHooks.guiPhase() &&
            g_SurfaceGuiHooks.setGuiView != nullptr)
            g_SurfaceGuiHooks.setGuiView();
        GR_SetWorldMatrixDirty();
    }
    if (backOnWindow) GR_Surface_ShaderWanted(Shader_Wanted());
    return true;
}

// ---- Drawing ----

static int32_t TextureOf(int32_t id) {
    const CSurface* s = GR_Surface_Find(id);
    return s != nullptr ? s->texture : -1;
}

bool GR_Surface_Draw(int32_t id, float x, float y) {
    const int32_t t = TextureOf(id);
    return t >= 0 && GR_Texture_DrawSimple(t, x, y);
}

bool GR_Surface_DrawExt(int32_t id, float x, float y, float xs, float ys, float angle, uint32_t colour, float alpha) {
    const int32_t t = TextureOf(id);
    return t >= 0 && GR_Texture_DrawExt(t, colour, 0, 0, x, y, xs, ys, angle * kSurfaceDegToRad, alpha);
}

bool GR_Surface_DrawStretched(int32_t id, uint32_t colour, float x, float y, float w, float h, float alpha) {
    const CSurface* s = GR_Surface_Find(id);
    if (s == nullptr || s->texture < 0 || !(w > 0) || !(h > 0) || s->width < 1 || s->height < 1) return false;
    return GR_Texture_DrawExt(s->texture, colour, 0, 0, x, y, w / s->width, h / s->height, 0, alpha);
}

bool GR_Surface_DrawPart(int32_t id, uint32_t colour, float left, float top, float w, float h, float x, float y,
                         float xs, float ys, float alpha) {
    const int32_t t = TextureOf(id);
    if (t < 0) {
        Error_ShowRuntime("Trying to use non-existing surface.", false);
        return false;
    }
    return GR_Texture_DrawPart(t, colour, left, top, w, h, x, y, xs, ys, 0, alpha);
}

bool GR_Surface_DrawGeneral(int32_t id, const uint32_t colours[4], float angle, float alpha, float left, float top,
                            float w, float h, float x, float y, float xs, float ys) {
    const int32_t t = TextureOf(id);
    return t >= 0 && GR_Texture_DrawGeneral(t, colours, left, top, w, h, x, y, xs, ys, angle * kSurfaceDegToRad, alpha);
}

bool GR_Surface_DrawTiled(int32_t id, bool tileX, bool tileY, uint32_t colour, float x, float y, float xs, float ys,
                          float vx, float vy, float vw, float vh, float alpha) {
    const int32_t t = TextureOf(id);
    return t >= 0 && GR_Texture_DrawTiled(t, tileX, tileY, colour, 0, 0, x, y, xs, ys, vx, vy, vw, vh, alpha);
}

// ---- Read-back ----

uint8_t* GR_Surface_GrabRGBA(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!g_RendererState.initialised || w < 1 || h < 1) return nullptr;
    if (w > kMaxSurfaceSize || h > kMaxSurfaceSize) {
        g_pDebugConsole->Output("Trying to grab more than %d pixels across from a surface: w = %d, h = %d\n",
                                kMaxSurfaceSize, w, h);
        return nullptr;
    }
    const CSurface* s = GR_Surface_Find(id);
    GPUTexture* tex = s != nullptr ? GR_Texture_Get(s->texture) : nullptr;
    if (tex == nullptr) return nullptr;
    FlushVerts();
    // 64-bit bounds: x + w must not wrap round for x near the int32 limit.
    const int64_t tw = tex->width, th = tex->height;
    const int64_t x0 = x, y0 = y, x1 = x0 + w, y1 = y0 + h;
    if (x0 >= 0 && y0 >= 0 && x1 <= tw && y1 <= th) return Graphics_ReadSurfacePixels(s->texture, x, y, w, h);
    g_pDebugConsole->Output("Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n", x, y, w, h);
    auto* out = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(w) * h, 4));
    if (out == nullptr) return nullptr;
    const int64_t left = x0 > 0 ? x0 : 0, top = y0 > 0 ? y0 : 0;
    const int64_t right = x1 < tw ? x1 : tw, bottom = y1 < th ? y1 : th;
    if (right > left && bottom > top) {
        const int32_t iw = static_cast<int32_t>(right - left), ih = static_cast<int32_t>(bottom - top);
        if (uint8_t* part = Graphics_ReadSurfacePixels(s->texture, static_cast<int32_t>(left),
                                                       static_cast<int32_t>(top), iw, ih)) {
            for (int32_t row = 0; row < ih; ++row)
                std::memcpy(out + ((static_cast<size_t>(top - y0 + row) * w) + static_cast<size_t>(left - x0)) * 4,
                            part + static_cast<size_t>(row) * iw * 4, static_cast<size_t>(iw) * 4);
            std::free(part);
        }
    }
    return out;
}
