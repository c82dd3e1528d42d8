// The cases where the room drawn straight into the window could show or read
// otherwise than the application surface copied: each a small game's draw
// code for its pre-draw, draw, draw-end and GUI events and its step, with
// whether the window stands in for the surface and whether it hands the
// frame over. Played in-process (app_surface_cases_gl_test.cpp) and by the
// probe game run as a program (tests/e2e/app_surface_game).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/matrix_state.h"
#include "graphics/pixel_transfer.h"
#include "graphics/primitives.h"
#include "graphics/primitives_widgets.h"
#include "graphics/render_state.h"
#include "graphics/render_state_setters.h"
#include "graphics/shader_table.h"
#include "graphics/surfaces.h"
#include "graphics/texture_draw.h"
#include "graphics/window_mapping.h"
#include "services/gui_settings.h"

namespace app_surface_cases {

constexpr int kSize = 64;  // the room, the window and the surfaces read

using Bytes = std::vector<uint8_t>;

inline Bytes Take(uint8_t* p, int w, int h) {
    Bytes out;
    if (p != nullptr) out.assign(p, p + static_cast<size_t>(w) * h * 4);
    std::free(p);
    return out;
}

// The surfaces and the texture a case works with, made before its frames;
// what its events read goes to `reads`, in the order they read it.
struct World {
    int32_t other = -1, beside = -1;
    int32_t appTexture = -1;   // the application surface's texture, kept from the step
    std::vector<Bytes>* reads = nullptr;
    void Read(Bytes b) { reads->push_back(std::move(b)); }
    void ReadScreen() { Read(Take(GR_ReadBackbufferPixels(0, 0, kSize, kSize), kSize, kSize)); }
    void ReadPixel(int x, int y) {
        const uint32_t c = GR_GetPixel(x, y);
        Bytes b(4);
        std::memcpy(b.data(), &c, 4);
        Read(b);
    }
    void ReadSurface(int32_t id) { Read(Take(GR_Surface_GrabRGBA(id, 0, 0, kSize, kSize), kSize, kSize)); }
};

using Event = std::function<void(World&)>;

struct Case {
    const char* name;
    Event preDraw, draw, drawEnd, gui, step;
    // The window stands in (with the shortcut on) in every frame, or in none:
    // a frame matches the copy's only where this holds, since a frame the
    // window did not stand in is the copy's own.
    bool standsIn = true;
    bool handsOver = false;  // and hands the frame over to the surface
};

// A red bar across rows 1..4 near the top-left: a read right side up has it
// in its first rows.
inline void RedBar() {
    GR_SetDrawColour(0x0000FF);
    GR_DrawRectangle(false, 2, 1, 12, 4);
}

inline bool RedAt(const Bytes& b, int x, int y) {
    if (b.size() < static_cast<size_t>(kSize) * kSize * 4) return false;
    const uint8_t* p = b.data() + (static_cast<size_t>(y) * kSize + x) * 4;
    return p[0] == 255 && p[1] == 0 && p[2] == 0;
}

// A whole read right side up: the bar in its first rows, not its last.
inline bool Upright(const Bytes& b) { return RedAt(b, 5, 2) && !RedAt(b, 5, kSize - 3); }

// The first case's draw: the screen read, a pixel of the bar, and the screen
// read with another surface bound (that surface's rows).
inline void ReadsOfTheBar(World& w) {
    RedBar();
    w.ReadScreen();
    w.ReadPixel(5, 2);
    GR_Surface_SetTarget(0, w.other);
    RedBar();
    w.ReadScreen();
    GR_Surface_ResetTarget();
}

// A shader that reads gl_FragCoord: never drawn with here, only set and reset.
inline CShader& RowsShader() {
    static CShader shader;
    static const bool made = [] {
        shader.texts[3] = "void main() { gl_FragColor = vec4(gl_FragCoord.y / 64.0); }\n";
        return true;
    }();
    (void)made;
    return shader;
}

// The application surface set as the target again inside the room's own
// target, another surface set and reset inside that, then drawing at each
// level: what follows the inner reset (and the rest of the room) lands the
// right way up in the window standing in.
inline void NestedTargets(World& w) {
    RedBar();
    GR_Surface_SetTarget(0, g_ApplicationSurface);
    GR_SetDrawColour(0x00FF00);
    GR_DrawRectangle(false, 20, 20, 30, 26);
    GR_Surface_SetTarget(0, w.other);
    RedBar();
    GR_Surface_ResetTarget();
    GR_SetDrawColour(0xFF0000);
    GR_DrawRectangle(false, 40, 6, 60, 12);
    GR_Surface_ResetTarget();
    GR_SetDrawColour(0x00FFFF);
    GR_DrawRectangle(false, 6, 40, 18, 58);
    w.ReadScreen();
}

// A half-transparent draw, so that the room's alpha is below 1 where it
// lies, with a colour mask (red, green, blue, alpha) left set at the end of
// the draw-end event; the GUI reads the window.
inline Case MaskLeftSet(const char* name, int32_t r, int32_t g, int32_t b, int32_t a) {
    return {name,
            nullptr,
            [](World&) {
                RedBar();
                GR_SetDrawColourRGBA(0, 255, 255, 0.5f);
                GR_DrawRectangle(false, 10, 10, 50, 40);
                GR_SetDrawAlpha(1.0f);
            },
            [=](World&) { GR_SetColourWriteEnable(r, g, b, a); },
            [](World& w) { w.ReadScreen(); },
            nullptr};
}

// Every case; the first is the screen reads the right-side-up checks look at.
inline std::vector<Case> Cases() {
    return {
        {"screen reads in the draw events", nullptr, ReadsOfTheBar, [](World& w) { w.ReadScreen(); }, nullptr,
         nullptr},
        {"surface reads between draws, some with nothing drawn since the last",
         nullptr,
         [](World& w) {
             RedBar();
             w.ReadSurface(g_ApplicationSurface);
             w.ReadSurface(g_ApplicationSurface);
             GR_SetDrawColour(0x00FF00);
             GR_DrawRectangle(false, 20, 20, 40, 30);
             w.ReadSurface(g_ApplicationSurface);
             GR_DrawRectangle(false, 40, 40, 50, 50);
         },
         [](World& w) { w.ReadSurface(g_ApplicationSurface); },
         nullptr, nullptr},
        {"the projection read and a projection set",
         nullptr,
         [](World& w) {
             float saved[16], half[16];
             std::memcpy(saved, GR_Matrix_Get(MATRIX_PROJECTION), sizeof saved);
             Bytes b(sizeof saved);
             std::memcpy(b.data(), saved, sizeof saved);
             w.Read(b);
             std::memcpy(half, saved, sizeof half);
             half[0] *= 0.5f;
             half[5] *= 0.75f;
             GR_Matrix_Set(MATRIX_PROJECTION, half);
             GR_SetDrawColour(0x00FFFF);
             GR_DrawRectangle(false, 4, 4, 30, 20);
             GR_DrawTriangle(false, 10, 40, 30, 44, 12, 60);
             GR_Matrix_Set(MATRIX_PROJECTION, saved);
             w.ReadScreen();
         },
         nullptr, nullptr, nullptr},
        {"edges on pixel centres",
         nullptr,
         [](World& w) {
             GR_SetDrawColour(0xFFFFFF);
             GR_DrawRectangle(false, 3.5f, 7.5f, 20.5f, 15.5f);
             GR_DrawRectangle(true, 24.5f, 2.5f, 40.5f, 12.5f);
             GR_DrawRoundRect(true, 5, 30, 40, 50, 6, 6);
             GR_DrawLine(44.5f, 20.5f, 60.5f, 40.5f);
             GR_DrawTriangle(false, 44, 44.5f, 62, 44.5f, 50, 62.5f);
             w.ReadScreen();
         },
         nullptr, nullptr, nullptr},
        {"a surface attached beside the room's target",
         nullptr,
         [](World& w) {
             RedBar();
             GR_Surface_SetTarget(1, w.beside);
             GR_SetDrawColour(0x00FF00);
             GR_DrawRectangle(false, 20, 20, 40, 30);
         },
         nullptr,
         [](World& w) { w.ReadSurface(w.beside); },
         nullptr, true, true},
        {"the application surface drawn into itself and from a kept texture",
         nullptr,
         [](World& w) {
             RedBar();
             GR_Surface_SetTarget(0, w.other);
             GR_Texture_DrawExt(w.appTexture, 0xFFFFFF, 0, 0, 0, 0, 0.5f, 0.5f, 0, 1);
             GR_Surface_ResetTarget();
             GR_Surface_DrawExt(w.other, 32, 32, 0.5f, 0.5f, 0, 0xFFFFFF, 1);
             GR_Texture_DrawExt(w.appTexture, 0xFFFFFF, 0, 0, 40, 0, 0.25f, 0.25f, 0, 1);
             w.ReadSurface(w.other);
         },
         nullptr, nullptr, nullptr, true, true},
        {"a shader that reads its rows set in the draw event",
         nullptr,
         [](World&) {
             RedBar();
             Shader_SetWanted(&RowsShader());
             Shader_SetWanted(nullptr);
             GR_SetDrawColour(0xFF00FF);
             GR_DrawRectangle(false, 30, 30, 50, 50);
         },
         [](World& w) { w.ReadScreen(); },
         nullptr, nullptr, true, true},
        {"screen reads in the pre-draw event",
         [](World& w) {
             w.ReadPixel(3, 3);
             w.ReadScreen();
         },
         [](World&) { RedBar(); },
         nullptr, nullptr, nullptr},
        {"the stencil",
         nullptr,
         [](World& w) {
             RenderStateManager::SetRenderState(RS_STENCILENABLE, 1);
             RenderStateManager::SetRenderState(RS_STENCILFUNC, 8);
             RenderStateManager::SetRenderState(RS_STENCILPASS, 3);
             RenderStateManager::SetRenderState(RS_STENCILREF, 1);
             GR_SetDrawColour(0x0000FF);
             GR_DrawRectangle(false, 5, 5, 30, 30);
             RenderStateManager::SetRenderState(RS_STENCILFUNC, 3);
             RenderStateManager::SetRenderState(RS_STENCILPASS, 1);
             GR_SetDrawColour(0xFFFF00);
             GR_DrawRectangle(false, 0, 0, 63, 63);
             RenderStateManager::SetRenderState(RS_STENCILENABLE, 0);
             w.ReadScreen();
         },
         nullptr, nullptr, nullptr},
        {"culling both windings",
         nullptr,
         [](World& w) {
             RenderStateManager::SetRenderState(RS_CULLMODE, 1);
             GR_SetDrawColour(0x00FF00);
             GR_DrawTriangle(false, 2, 2, 30, 2, 2, 30);
             GR_DrawTriangle(false, 34, 34, 34, 62, 62, 34);
             RenderStateManager::SetRenderState(RS_CULLMODE, 0);
             w.ReadScreen();
         },
         nullptr, nullptr, nullptr},
        {"drawing in the pre-draw event with the automatic draw turned off",
         [](World&) {
             GR_SetDrawColour(0x00FF00);
             GR_DrawRectangle(false, 40, 40, 60, 60);
         },
         [](World&) { RedBar(); },
         [](World&) { g_GuiSettings.surfaceDrawAutomatically = 0; },
         nullptr, nullptr, false},
        {"the automatic draw turned off after a pre-draw read",
         [](World& w) { w.ReadPixel(1, 1); },
         [](World&) { RedBar(); },
         [](World&) { g_GuiSettings.surfaceDrawAutomatically = 0; },
         nullptr, nullptr},
        {"a surface set inside the application surface set as the target",
         nullptr,
         NestedTargets,
         [](World& w) { w.ReadScreen(); },
         [](World& w) {
             w.ReadSurface(g_ApplicationSurface);
             w.ReadScreen();
         },
         nullptr},
        MaskLeftSet("alpha left unwritten at the end of the draw-end event", 1, 1, 1, 0),
        MaskLeftSet("blue left unwritten at the end of the draw-end event", 1, 1, 0, 1),
    };
}

// What a frame leaves set that the next frame's step puts back.
inline void ResetAfterFrame() {
    g_GuiSettings.surfaceDrawAutomatically = 1;
    Shader_SetWanted(nullptr);
    RenderStateManager::SetRenderState(RS_STENCILENABLE, 0);
    RenderStateManager::SetRenderState(RS_CULLMODE, 0);
    GR_SetColourWriteEnable(1, 1, 1, 1);
}

}  // namespace app_surface_cases
