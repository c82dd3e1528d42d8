// Letterbox and view mapping for the game drawn through the application
// surface into the window.
#include "graphics/window_mapping.h"

#include <cmath>
#include <cstdint>

#include "gamedata/general_info.h"
#include "graphics/camera_views.h"
#include "graphics/graphics_backend.h"
#include "graphics/matrix_maths.h"
#include "graphics/graphics_state.h"
#include "graphics/surfaces.h"
#include "graphics/textures.h"

DisplayMapping g_DisplayMapping;

namespace window_mapping_detail {

constexpr float kMapDegToRad = 0.017453292f;

// A window coordinate as an int32, saturated: room points from scripts may be
// far outside any window (or not a number, which lands far left and up).
int32_t WindowInt(double v) {
    // Written as a negated comparison because every comparison with a NaN is false, which sends it
    // into this branch. Casting a value outside the int32 range would be undefined.
    if (!(v >= -2147483648.0)) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

bool Letterboxed(float* sw, float* sh) {
    // Bars exist only when the aspect is kept and the application surface is in use with a real
    // size. The outputs are written only when this answers true.
    if (!g_GraphicsBackEnd.keepAspect || !g_DisplayMapping.appSurfaceInUse) return false;
    const int32_t w = GR_Surface_GetWidth(g_ApplicationSurface), h = GR_Surface_GetHeight(g_ApplicationSurface);
    if (w < 1 || h < 1) return false;
    *sw = static_cast<float>(w);
    *sh = static_cast<float>(h);
    return true;
}

// Null covers both an index out of range and a slot not in use, so callers need one test.
const ViewPortRecord* Usable(int32_t n) {
    if (n < 0 || n >= kViewPortRecords) return nullptr;
    return g_DisplayMapping.records[n].inUse ? &g_DisplayMapping.records[n] : nullptr;
}

}  // namespace window_mapping_detail

using namespace window_mapping_detail;

void GR_ClearAllViewPorts() {
    for (ViewPortRecord& r : g_DisplayMapping.records) r = ViewPortRecord{};
    g_DisplayMapping.recordsInUse = 0;
}

void GR_InitDisplayMapping() {
    g_DisplayMapping.appSurfaceWanted = g_DisplayMapping.appSurfaceInUse = true;
    GR_ClearAllViewPorts();
}

void GR_RecordViewPort(int32_t n, int32_t surface, int32_t camera, float px, float py, float pw, float ph, float vx,
                       float vy, float vw, float vh, float angle) {
    if (n < 0 || n >= kViewPortRecords) return;
    ViewPortRecord& r = g_DisplayMapping.records[n];
    // Recording a view again replaces its slot without counting it twice.
    if (!r.inUse) ++g_DisplayMapping.recordsInUse;
    // The record holds the view rectangle before the port rectangle, the reverse of the parameter
    // order.
    r = ViewPortRecord{1, vx, vy, vw, vh, px, py, pw, ph, angle, surface, camera};
}

void GR_ClearViewPort(int32_t n) {
    if (n < 0 || n >= kViewPortRecords) return;
    ViewPortRecord& r = g_DisplayMapping.records[n];
    // Clearing an unused slot must not lower the count. The other fields keep their old values, so
    // inUse has to be checked before they are read.
    if (r.inUse) --g_DisplayMapping.recordsInUse;
    r.inUse = 0;
}

void GR_GetLetterboxOffsets(int32_t* ox, int32_t* oy) {
    *ox = *oy = 0;
    float sw, sh;
    if (!Letterboxed(&sw, &sh)) return;
    // If the back buffer is wider than the surface's shape the bars go left and right, otherwise
    // above and below. A 400 by 200 surface in a 1000 by 400 back buffer is shown 800 wide, so ox
    // is 100.
    const float a = sw / sh, W = static_cast<float>(g_BackBufferWidth), H = static_cast<float>(g_BackBufferHeight);
    if (W / a >= H) *ox = static_cast<int32_t>((W - H * a) * 0.5f);
    else *oy = static_cast<int32_t>((H - W * (sh / sw)) * 0.5f);
}

void GR_GetLetterbox(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    const float W = static_cast<float>(g_BackBufferWidth), H = static_cast<float>(g_BackBufferHeight);
    *left = *top = 0;
    *right = g_BackBufferWidth;
    *bottom = g_BackBufferHeight;
    float sw, sh;
    // Without bars the rectangle set above, the whole back buffer, stands.
    if (!Letterboxed(&sw, &sh)) return;
    int32_t ox, oy;
    GR_GetLetterboxOffsets(&ox, &oy);
    const float a = sw / sh;
    *left = ox;
    *top = oy;
    // Only the side that has bars is changed. In the example of a 400 by 200 surface in 1000 by
    // 400, left is 100 and right is 100 + 800 = 900.
    if (W / a >= H) *right = static_cast<int32_t>(ox + H * a);
    else *bottom = static_cast<int32_t>(oy + W * (sh / sw));
}

// Goes from the window to the surface, then to the port, then to the view. The outputs are left
// untouched when the slot is not usable or its port has no size, so the caller should give them a
// value first.
void GR_MapWindowToView(int32_t n, int32_t wx, int32_t wy, int32_t* outX, int32_t* outY) {
    const ViewPortRecord* r = Usable(n);
    if (r == nullptr || r->portWidth == 0 || r->portHeight == 0) return;
    int32_t ox, oy;
    GR_GetLetterboxOffsets(&ox, &oy);
    float sw = 0, sh = 0;
    if (g_DisplayMapping.appSurfaceInUse && GR_Surface_Exists(g_ApplicationSurface)) {
        sw = static_cast<float>(GR_Surface_GetWidth(g_ApplicationSurface));
        sh = static_cast<float>(GR_Surface_GetHeight(g_ApplicationSurface));
    }
    // Without a usable surface the back buffer's own size is used, so the point is not rescaled
    // for a surface.
    if (sw < 1 || sh < 1) sw = static_cast<float>(g_BackBufferWidth), sh = static_cast<float>(g_BackBufferHeight);
    // The bars are equal on both sides, so twice the offset comes off. With a back buffer 1000
    // wide, ox 100, a surface 400 wide and a port scale of 1, window x 500 becomes 400 / 800 * 400
    // = 200.
    const float rw = static_cast<float>(g_BackBufferWidth - 2 * ox), rh = static_cast<float>(g_BackBufferHeight - 2 * oy);
    int32_t x = static_cast<int32_t>(sw / (rw * g_DisplayMapping.portScaleX) * (wx - ox));
    int32_t y = static_cast<int32_t>(sh / (rh * g_DisplayMapping.portScaleY) * (wy - oy));
    // Port positions are in surface pixels, so this is done after the scaling above.
    x -= static_cast<int32_t>(r->portX);
    y -= static_cast<int32_t>(r->portY);
    if (g_GeneralInfo.newFormat) {
        // Through the view's camera: normalised port coordinates and the
        // inverse view-projection (without the camera the port-relative
        // point stands).
        float m[16];
        if (Camera_GetInverseViewProj(r->camera, m)) {
            // Maps the port to -1 to 1: x 200 in a port 800 wide gives -0.5.
            const float nx = 2.0f * x / r->portWidth - 1.0f, ny = 2.0f * y / r->portHeight - 1.0f;
            x = static_cast<int32_t>(m[0] * nx + m[4] * ny + m[12]);
            y = static_cast<int32_t>(m[1] * nx + m[5] * ny + m[13]);
        }
        *outX = x;
        *outY = y;
        return;
    }
    // Scales from port to view size: x 200 in a port 800 wide showing a view 400 wide is 100 view
    // units.
    float xp = x * r->viewWidth / r->portWidth, yp = y * r->viewHeight / r->portHeight;
    if (std::fabs(r->angle) >= 0.0001f) {
        // The turn is about the view's centre, so the point is made relative to it first and the
        // centre is added back in the result.
        xp -= r->viewWidth * 0.5f;
        yp -= r->viewHeight * 0.5f;
        const float t = -r->angle * kMapDegToRad, s = std::sin(t), c = std::cos(t);
        *outX = static_cast<int32_t>(std::lround(s * yp + c * xp + r->viewX + r->viewWidth * 0.5f));
        *outY = static_cast<int32_t>(std::lround(c * yp + r->viewY + r->viewHeight * 0.5f - s * xp));
        return;
    }
    *outX = static_cast<int32_t>(std::lround(r->viewX + xp));
    *outY = static_cast<int32_t>(std::lround(r->viewY + yp));
}

void GR_MapRoomToWindow(int32_t n, int32_t* outX, int32_t* outY, float rx, float ry) {
    *outX = WindowInt(std::round(rx));
    *outY = WindowInt(std::round(ry));
    // The outputs already hold the rounded room point, so each early return below leaves that as
    // the answer.
    const ViewPortRecord* r = Usable(n);
    if (r == nullptr || r->viewWidth == 0 || r->viewHeight == 0) return;
    if (g_GeneralInfo.newFormat) {
        float inverse[16], v[16];
        // The camera hands out the inverse view-projection, so it is inverted once more to get the
        // forward one. If either step fails the room point stands.
        if (!Camera_GetInverseViewProj(r->camera, inverse) || !Matrix_Invert(v, inverse)) return;
        const float xc = v[0] * rx + v[4] * ry + v[12], yc = v[1] * rx + v[5] * ry + v[13];
        // The divisor of the perspective division. A point where it is 0 has no place on the
        // screen.
        const float w = v[3] * rx + v[7] * ry + v[15];
        if (w == 0.0f) return;
        *outX = WindowInt((xc * 0.5f / w + 0.5f) * r->portWidth + r->portX);
        *outY = WindowInt((yc * 0.5f / w + 0.5f) * r->portHeight + r->portY);
        return;
    }
    // Scales from view to port size: room x 200 in a view starting at 100 and 400 wide is 200
    // pixels into a port 800 wide.
    const float xp = (rx - r->viewX) * r->portWidth / r->viewWidth;
    const float yp = (ry - r->viewY) * r->portHeight / r->viewHeight;
    if (std::fabs(r->angle) >= 0.01f) {
        // Turns about the port's centre and by the positive angle, the opposite of
        // GR_MapWindowToView, because this goes the other way.
        const float cx = xp - r->portWidth * 0.5f, cy = yp - r->portHeight * 0.5f;
        const float t = r->angle * kMapDegToRad, s = std::sin(t), c = std::cos(t);
        *outX = WindowInt(std::round(c * cx + r->portX + r->portWidth * 0.5f + s * cy));
        *outY = WindowInt(std::round(c * cy + r->portY + r->portHeight * 0.5f - s * cx));
        return;
    }
    *outX = WindowInt(std::round(r->portX + xp));
    *outY = WindowInt(std::round(r->portY + yp));
}

int32_t GR_GetWindowWidth() { return g_DisplayMapping.windowWidth; }
int32_t GR_GetWindowHeight() { return g_DisplayMapping.windowHeight; }
// The colour is stored opaque and the getter strips the top byte again, so setting 0x12345678
// reads back as 0x345678.
void GR_SetWindowColour(uint32_t c) { g_DisplayMapping.windowColour = c | 0xFF000000u; }
uint32_t GR_GetWindowColour() { return g_DisplayMapping.windowColour & 0xFFFFFFu; }
