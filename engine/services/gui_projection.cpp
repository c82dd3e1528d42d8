// The GUI projection over the letterbox of the application surface.
#include "services/gui_projection.h"

#include <cmath>
#include <cstring>

#include "graphics/graphics_backend.h"
#include "graphics/graphics_state.h"
#include "graphics/matrix_maths.h"
#include "graphics/matrix_state.h"
#include "graphics/renderer_state.h"
#include "graphics/surfaces.h"
#include "graphics/textures.h"
#include "graphics/view_area.h"
#include "graphics/window_mapping.h"
#include "services/gui_settings.h"

// Computes how GUI coordinates land in the window and applies that to the renderer. This function
// derives scale and offset from the settings, the back buffer and the letterbox, and writes a
// matrix and its inverse. GUI_SetupProjection runs it when settings change, GUI_BeginDraw when the
// GUI pass starts; both store the inverse in g_GuiSettings for the mouse. GUI_VisibleRect takes
// the same scales and offsets, so culling agrees with the view matrix.
void GUI_BuildMatrices(float gui[16], float windowToGui[16], float* xScale, float* yScale, float* xOffset,
                       float* yOffset) {
    const GuiSettings& g = g_GuiSettings;
    const bool surface = GR_Surface_Exists(g_ApplicationSurface);
    const auto W = static_cast<float>(g_BackBufferWidth), H = static_cast<float>(g_BackBufferHeight);
    float gw = static_cast<float>(g.width), gh = static_cast<float>(g.height);
    // A negative size means unset, and each axis is decided separately: the application surface's
    // size if it exists, else the back buffer's.
    if (g.width < 0) gw = surface ? static_cast<float>(GR_Surface_GetWidth(g_ApplicationSurface)) : W;
    if (g.height < 0) gh = surface ? static_cast<float>(GR_Surface_GetHeight(g_ApplicationSurface)) : H;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GR_GetLetterbox(&x0, &y0, &x1, &y1);
    float xs, ys, xo, yo;
    if (g.maximise != 0) {
        // Window space has its origin at the centre, so half the window is subtracted: in an 800
        // wide window offset 0 becomes -400, the left edge.
        xo = (g.offsetX == kGuiOffsetUnset ? 0.0f : g.offsetX) - std::floor(W / 2.0f);
        yo = (g.offsetY == kGuiOffsetUnset ? 0.0f : g.offsetY) - std::floor(H / 2.0f);
        xs = g.scaleX;
        ys = g.scaleY;
    } else {
        const auto lw = static_cast<float>(x1 - x0), lh = static_cast<float>(y1 - y0);
        // A letterbox 800 wide and a GUI 400 wide give scale 2 and, below, offset -400. The
        // letterbox's own position isn't used, as it is centred.
        xs = lw / gw;
        ys = lh / gh;
        xo = -std::floor(lw / 2.0f);
        yo = -std::floor(lh / 2.0f);
    }
    // A zero or missing scale would make the inverse meaningless: keep 1.
    if (!(xs != 0.0f) || !std::isfinite(xs)) xs = 1.0f;
    // The comparison catches 0. Not-a-number passes it, as does the infinity from a GUI height of
    // 0, and isfinite catches those.
    if (!(ys != 0.0f) || !std::isfinite(ys)) ys = 1.0f;
    // The 1 in the z translation puts GUI depth 0 at distance 1, the near plane set in
    // GUI_BeginDraw.
    const float m[16] = {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, 1, 0, xo, yo, 1, 1};
    // Undoes the scale and offset and also moves the origin from the centre to the window's
    // corner. With W 800, scale 2 and offset -400, the translation is 0 and pixel 100 maps to GUI
    // 50.
    const float inv[16] = {1.0f / xs, 0, 0, 0, 0, 1.0f / ys, 0, 0, 0, 0, 1, 0,
                           -(W / 2.0f + xo) / xs, -(H / 2.0f + yo) / ys, -1, 1};
    std::memcpy(gui, m, sizeof m);
    std::memcpy(windowToGui, inv, sizeof inv);
    *xScale = xs, *yScale = ys, *xOffset = xo, *yOffset = yo;
}

void GUI_VisibleRect(float xs, float ys, float xo, float yo, int32_t out[4]) {
    const auto W = static_cast<float>(g_BackBufferWidth), H = static_cast<float>(g_BackBufferHeight);
    // Rounding goes outwards, so that partly visible units count. With W 800, scale 3 and offset
    // -400, left is 0 and right is 266.7, rounded up to 267.
    out[0] = static_cast<int32_t>(std::floor((-W / 2.0f - xo) / xs));
    out[2] = static_cast<int32_t>(std::ceil((W / 2.0f - xo) / xs));
    out[1] = static_cast<int32_t>(std::floor((-H / 2.0f - yo) / ys));
    out[3] = static_cast<int32_t>(std::ceil((H / 2.0f - yo) / ys));
}

void GUI_SetupProjection() {
    float gui[16], xs, ys, xo, yo;
    GUI_BuildMatrices(gui, g_GuiSettings.windowToGui, &xs, &ys, &xo, &yo);
    // Outside the GUI pass only the mouse mapping changes: the view matrix
    // then belongs to the room being drawn.
    if (!g_GuiSettings.guiPhase) return;
    GR_Matrix_Set(MATRIX_VIEW, gui);
    int32_t rect[4];
    GUI_VisibleRect(xs, ys, xo, yo, rect);
    GR_SetViewCullRectExact(rect);
    GR_SetWorldMatrixDirty();
}

void GUI_BeginDraw() {
    const auto W = static_cast<float>(g_BackBufferWidth), H = static_cast<float>(g_BackBufferHeight);
    GR_SetViewport(0, 0, g_BackBufferWidth, g_BackBufferHeight);
    float projection[16];
    // The height's sign sets the vertical direction: a renderTargetSign of 1 gives -H, and -1
    // gives +H.
    Matrix_BuildOrtho(projection, W, -H * static_cast<float>(g_RendererState.renderTargetSign), 1.0f, 32000.0f);
    GR_Matrix_Set(MATRIX_PROJECTION, projection);
    float gui[16], xs, ys, xo, yo;
    // The matrices are built anew because the window or letterbox may have changed since the
    // settings were last stored.
    GUI_BuildMatrices(gui, g_GuiSettings.windowToGui, &xs, &ys, &xo, &yo);
    GR_Matrix_Set(MATRIX_VIEW, gui);
    int32_t rect[4];
    GUI_VisibleRect(xs, ys, xo, yo, rect);
    GR_SetViewCullRectExact(rect);
    GR_SetWorldMatrixDirty();
}
