// Shapes into the vertex batch in the draw colour, at the 2-D depth, with the
// back end's white texture. Outline and point vertices are nudged by 0.01 so
// that they hit pixel centres; filled rectangles reach one pixel further.
#include "graphics/primitives.h"

#include <algorithm>
#include <cmath>

#include "graphics/draw_settings.h"
#include "graphics/graphics_backend.h"
#include "graphics/graphics_state.h"
#include "graphics/surfaces.h"
#include "graphics/textures.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"

namespace primitives_detail {

// The alpha is held twice, alone in alpha and in the top byte of colour. The setters below write
// both together, so a change of colour can put the current alpha back and a change of alpha leaves
// the other three channels as they were.
struct ColourState {
    uint32_t colour = 0xFF000000u;
    uint32_t alpha = 255;
};
ColourState g_Colour;

constexpr float kShapeNudge = 0.01f;

// Sixteen bytes: three floats and a packed colour. It has no texture coordinates, unlike the
// 24-byte vertex below.
struct ShapeV16 {
    float x, y, z;
    uint32_t colour;
};
struct ShapeV24 {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

GPUTexture* White() { return GR_Texture_Get(g_GraphicsBackEnd.whiteTexture); }
float Z() { return g_DrawSettings.depth; }

// The literal 16 must equal sizeof(ShapeV16), as the 24 below must equal sizeof(ShapeV24), because
// callers write whole structs into the returned memory. Either may return null, so callers test
// the pointer before they write.
ShapeV16* Alloc16(int32_t kind, int32_t n) { return static_cast<ShapeV16*>(AllocVerts(kind, White(), 16, n)); }
ShapeV24* Alloc24(int32_t kind, int32_t n) { return static_cast<ShapeV24*>(AllocVerts(kind, White(), 24, n)); }

}  // namespace primitives_detail

using namespace primitives_detail;

// Each channel is masked, not clamped, so 256 becomes 0. The top byte stays 0: MakeColour(255,
// 128, 0) gives 0x0080FF.
uint32_t MakeColour(int32_t r, int32_t g, int32_t b) {
    return static_cast<uint32_t>(r & 255) | static_cast<uint32_t>(g & 255) << 8 | static_cast<uint32_t>(b & 255) << 16;
}

static uint32_t AlphaByte(float a) {
    // The negated test also catches NaN, which the cast to an integer below could not convert in a
    // defined way.
    if (!(a > 0.0f)) return 0;   // NaN and negatives
    if (a > 1.0f) a = 1.0f;
    // The product is truncated, not rounded: 0.5 gives 127.5 and so 127.
    return static_cast<uint32_t>(a * 255.0f);
}

// The top byte of c is dropped and the current draw alpha takes its place.
void GR_SetDrawColour(uint32_t c) { g_Colour.colour = (c & 0xFFFFFFu) | g_Colour.alpha << 24; }

void GR_SetDrawAlpha(float a) {
    g_Colour.alpha = AlphaByte(a);
    g_Colour.colour = (g_Colour.colour & 0xFFFFFFu) | g_Colour.alpha << 24;
    // This is worked out from the byte and not from a, so both forms of the alpha agree after
    // truncation: 0.5 becomes 127 and is stored here as about 0.498.
    g_DrawSettings.drawAlpha = static_cast<float>(g_Colour.alpha) * 0.003921569f;
}

void GR_SetDrawColourRGB(int32_t c0, int32_t c1, int32_t c2) {
    // c0 goes to bits 16 to 23 and c2 to the low byte, the reverse of MakeColour: (255, 0, 0)
    // gives 0xFF0000, for which GR_GetDrawBlue answers 255. The channels are not masked one by
    // one, so callers should pass 0 to 255.
    const uint32_t rgb = static_cast<uint32_t>(c0) << 16 | static_cast<uint32_t>(c1) << 8 | static_cast<uint32_t>(c2);
    g_Colour.colour = (rgb & 0xFFFFFFu) | g_Colour.alpha << 24;
}

void GR_SetDrawColourRGBA(int32_t c0, int32_t c1, int32_t c2, float a) {
    GR_SetDrawAlpha(a);
    GR_SetDrawColourRGB(c0, c1, c2);
}

uint32_t GR_GetDrawColour() { return g_Colour.colour; }
uint32_t GR_GetDrawAlphaByte() { return g_Colour.alpha; }
int32_t GR_GetDrawRed() { return static_cast<int32_t>(g_Colour.colour & 255); }
int32_t GR_GetDrawGreen() { return static_cast<int32_t>(g_Colour.colour >> 8 & 255); }
int32_t GR_GetDrawBlue() { return static_cast<int32_t>(g_Colour.colour >> 16 & 255); }
uint32_t GR_ColourWithDrawAlpha(uint32_t c) { return (c & 0xFFFFFFu) | g_Colour.alpha << 24; }

// ---- Circle table ----

namespace primitives_detail {
int32_t g_CirclePrecision = 24;
// Room for the highest precision, 64, and one closing entry. Only entries 0 to g_CirclePrecision
// are current; those above may be left from a finer table.
float g_CircleCos[65], g_CircleSin[65];
}  // namespace primitives_detail

static void BuildCircleTable() {
    const int32_t n = g_CirclePrecision;
    // The loop includes n, whose angle is the full turn, so that segment i can read entry i + 1
    // without wrapping round at the end.
    for (int32_t i = 0; i <= n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        g_CircleCos[i] = static_cast<float>(std::cos(a));
        g_CircleSin[i] = static_cast<float>(std::sin(a));
    }
}

// Until this or GR_SetCirclePrecision has run, the table holds zeros and every point of an ellipse
// falls on its centre.
void GR_InitCircleTable() {
    g_CirclePrecision = 24;
    BuildCircleTable();
}

void GR_SetCirclePrecision(int32_t n) {
    // 3 becomes 4, 100 becomes 64 and 30 becomes 28. The multiple of four is needed by the rounded
    // rectangle, which splits the circle into four equal arcs and sizes its vertex request on that
    // basis.
    if (n < 4) n = 4;
    else if (n > 64) n = 64;
    else n -= n % 4;
    g_CirclePrecision = n;
    BuildCircleTable();
}

int32_t GR_GetCirclePrecision() { return g_CirclePrecision; }

// ---- Points and lines ----

void GR_DrawPointColour(uint32_t c, float x, float y) {
    // The colour goes in as given, with its own alpha byte; the current draw alpha is not applied
    // here. The line functions that take colours do the same.
    if (ShapeV16* v = Alloc16(PR_POINTLIST, 1)) v[0] = ShapeV16{x + kShapeNudge, y + kShapeNudge, Z(), c};
}

void GR_DrawPoint(float x, float y) { GR_DrawPointColour(g_Colour.colour, x, y); }

void GR_DrawLineColour(uint32_t c1, uint32_t c2, float x1, float y1, float x2, float y2) {
    if (ShapeV16* v = Alloc16(PR_LINELIST, 2)) {
        v[0] = ShapeV16{x1 + kShapeNudge, y1 + kShapeNudge, Z(), c1};
        v[1] = ShapeV16{x2 + kShapeNudge, y2 + kShapeNudge, Z(), c2};
    }
}

void GR_DrawLine(float x1, float y1, float x2, float y2) {
    GR_DrawLineColour(g_Colour.colour, g_Colour.colour, x1, y1, x2, y2);
}

void GR_DrawLineWidthColour(uint32_t c1, uint32_t c2, float x1, float y1, float x2, float y2, float w) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction, and the division by len below would give NaN.
    if (len == 0.0f) return;
    // (qx, qy) is the line's perpendicular, scaled to half the width. From (0, 0) to (10, 0) with
    // w = 4 it is (0, 2), so the band runs from y = -2 to y = 2.
    const float hw = w * 0.5f, qx = -hw * dy / len, qy = hw * dx / len;
    ShapeV16* v = Alloc16(PR_TRIANGLEFAN, 4);
    if (v == nullptr) return;
    const float z = Z();
    // The corners go round the band in order: along one side from start to end, then back along
    // the other. Swapping two of them would make the fan's triangles cross and leave part of the
    // band empty.
    v[0] = ShapeV16{x1 + qx + kShapeNudge, y1 + qy + kShapeNudge, z, c1};
    v[1] = ShapeV16{x2 + qx + kShapeNudge, y2 + qy + kShapeNudge, z, c2};
    v[2] = ShapeV16{x2 - qx + kShapeNudge, y2 - qy + kShapeNudge, z, c2};
    v[3] = ShapeV16{x1 - qx + kShapeNudge, y1 - qy + kShapeNudge, z, c1};
}

void GR_DrawLineWidth(float x1, float y1, float x2, float y2, float w) {
    GR_DrawLineWidthColour(g_Colour.colour, g_Colour.colour, x1, y1, x2, y2, w);
}

// ---- Rectangles and triangles ----

void GR_DrawRectangle(bool outline, float x1, float y1, float x2, float y2) {
    // Sorting lets the caller give any two opposite corners, and makes sure that the extra pixel
    // of the filled form is added at the right and bottom.
    const float l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    const uint32_t c = g_Colour.colour;
    const float z = Z();
    if (outline) {
        const float nl = l + kShapeNudge, nr = r + kShapeNudge, nt = t + kShapeNudge, nb = b + kShapeNudge;
        // The fifth vertex repeats the first, because a line strip does not close itself.
        if (ShapeV24* v = Alloc24(PR_LINESTRIP, 5)) {
            v[0] = ShapeV24{nl, nt, z, c, 0, 0};
            v[1] = ShapeV24{nr, nt, z, c, 0, 0};
            v[2] = ShapeV24{nr, nb, z, c, 0, 0};
            v[3] = ShapeV24{nl, nb, z, c, 0, 0};
            v[4] = ShapeV24{nl, nt, z, c, 0, 0};
        }
        // The corner pixels are always lit.
        if (ShapeV24* v = Alloc24(PR_POINTLIST, 4)) {
            v[0] = ShapeV24{nl, nt, z, c, 0, 0};
            v[1] = ShapeV24{nr, nt, z, c, 0, 0};
            v[2] = ShapeV24{nr, nb, z, c, 0, 0};
            v[3] = ShapeV24{nl, nb, z, c, 0, 0};
        }
        return;
    }
    // The far edges move out by one so that both given corners are covered: 0 to 9 fills ten
    // pixels, and a rectangle whose corners are equal still fills one.
    if (ShapeV24* v = Alloc24(PR_TRIANGLELIST, 6)) {
        v[0] = ShapeV24{l, t, z, c, 0, 0};
        v[1] = ShapeV24{r + 1, t, z, c, 0, 0};
        v[2] = ShapeV24{r + 1, b + 1, z, c, 0, 0};
        v[3] = ShapeV24{r + 1, b + 1, z, c, 0, 0};
        v[4] = ShapeV24{l, b + 1, z, c, 0, 0};
        v[5] = ShapeV24{l, t, z, c, 0, 0};
    }
}

bool g_FilledRectanglesAsLists = true;

// Moves only whole numbers: 10 becomes 10.01 while 10.5 stays. An edge that was nudged before is
// no longer whole and is not moved twice.
static float NudgeWhole(float f) { return std::floor(f) == f ? f + kShapeNudge : f; }

void GR_DrawRectangleColour(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, bool outline, float x1, float y1,
                            float x2, float y2) {
    // These offsets come before the sort and before NudgeWhole. With x1 = 0 and x2 = 9, the filled
    // form gets a right edge of 9 + 1 = 10, then 10.01; the outline gets 9.01 and keeps it.
    if (outline) {
        x1 += kShapeNudge, y1 += kShapeNudge, x2 += kShapeNudge, y2 += kShapeNudge;
    } else {
        x2 += 1, y2 += 1;
    }
    const float l = std::min(x1, x2), t = std::min(y1, y2);
    const float r = NudgeWhole(std::max(x1, x2)), b = NudgeWhole(std::max(y1, y2));
    const float z = Z();
    // The colours belong to the sorted corners, clockwise on screen from the top left: c1 top
    // left, c2 top right, c3 bottom right, c4 bottom left, whichever corners the caller passed.
    const ShapeV24 corner[4] = {{l, t, z, c1, 0, 0}, {r, t, z, c2, 0, 0}, {r, b, z, c3, 0, 0}, {l, b, z, c4, 0, 0}};
    // Filled: the fan's two triangles, each with its corners in the fan's
    // order (its third is empty), so the same pixels; as a list it joins the
    // batch around it instead of being a draw of its own.
    const bool list = !outline && g_FilledRectanglesAsLists;
    // The vertex count must match the index table used below: six for kList, five for kLoop.
    ShapeV24* v = Alloc24(list ? PR_TRIANGLELIST : outline ? PR_LINESTRIP : PR_TRIANGLEFAN, list ? 6 : 5);
    if (v == nullptr) return;
    // Both triangles of kList share the diagonal from corner 0 to corner 2, as in the fan.
    // Splitting along the other diagonal would blend four different colours differently.
    static constexpr int kList[6] = {0, 1, 2, 0, 2, 3}, kLoop[5] = {0, 1, 2, 3, 0};
    if (list) for (int k : kList) *v++ = corner[k];
    else for (int k : kLoop) *v++ = corner[k];
}

void GR_DrawTriangleColour(uint32_t c1, uint32_t c2, uint32_t c3, bool outline, float x1, float y1, float x2,
                           float y2, float x3, float y3) {
    // The outline asks for a fourth vertex, which is filled with a copy of the first to close the
    // strip.
    ShapeV24* v = Alloc24(outline ? PR_LINESTRIP : PR_TRIANGLELIST, outline ? 4 : 3);
    if (v == nullptr) return;
    const float z = Z();
    v[0] = ShapeV24{x1 + kShapeNudge, y1 + kShapeNudge, z, c1, 0, 0};
    v[1] = ShapeV24{x2 + kShapeNudge, y2 + kShapeNudge, z, c2, 0, 0};
    v[2] = ShapeV24{x3 + kShapeNudge, y3 + kShapeNudge, z, c3, 0, 0};
    if (outline) v[3] = v[0];
}

void GR_DrawTriangle(bool outline, float x1, float y1, float x2, float y2, float x3, float y3) {
    const uint32_t c = g_Colour.colour;
    GR_DrawTriangleColour(c, c, c, outline, x1, y1, x2, y2, x3, y3);
}

// ---- Ellipses, circles, arrows ----

void GR_DrawEllipseTwoColour(uint32_t centre, uint32_t edge, bool outline, float x1, float y1, float x2, float y2) {
    // Centre and radii come from the sum and the absolute difference of the corners, so these may
    // be given in any order.
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    const float rx = std::fabs(x1 - x2) * 0.5f, ry = std::fabs(y1 - y2) * 0.5f;
    const int32_t n = g_CirclePrecision;
    const float z = Z();
    if (outline) {
        // An outline uses n + 1 points, the last from the table's closing entry, and ignores the
        // centre colour. The ellipse's points are not nudged in either form.
        ShapeV16* v = Alloc16(PR_LINESTRIP, n + 1);
        if (v == nullptr) return;
        for (int32_t i = 0; i <= n; ++i) v[i] = ShapeV16{cx + g_CircleCos[i] * rx, cy + g_CircleSin[i] * ry, z, edge};
        return;
    }
    // Each segment is a triangle of its own with the centre repeated, so 24 segments take 72
    // vertices. As a triangle list it needs no fan of its own.
    ShapeV16* v = Alloc16(PR_TRIANGLELIST, 3 * n);
    if (v == nullptr) return;
    for (int32_t i = 0; i < n; ++i) {
        *v++ = ShapeV16{cx, cy, z, centre};
        *v++ = ShapeV16{cx + g_CircleCos[i] * rx, cy + g_CircleSin[i] * ry, z, edge};
        *v++ = ShapeV16{cx + g_CircleCos[i + 1] * rx, cy + g_CircleSin[i + 1] * ry, z, edge};
    }
}

void GR_DrawEllipse(bool outline, float x1, float y1, float x2, float y2) {
    GR_DrawEllipseTwoColour(g_Colour.colour, g_Colour.colour, outline, x1, y1, x2, y2);
}

void GR_DrawEllipseColour(uint32_t c1, uint32_t c2, bool outline, float x1, float y1, float x2, float y2) {
    GR_DrawEllipseTwoColour(c1, c2, outline, x1, y1, x2, y2);
}

void GR_DrawCircle(bool outline, float x, float y, float r) { GR_DrawEllipse(outline, x - r, y - r, x + r, y + r); }

void GR_DrawCircleColour(uint32_t c1, uint32_t c2, bool outline, float x, float y, float r) {
    GR_DrawEllipseTwoColour(c1, c2, outline, x - r, y - r, x + r, y + r);
}

void GR_DrawArrow(float x1, float y1, float x2, float y2, float size) {
    const float dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
    // Nothing is drawn for a zero length, not even the line, since the head would have no
    // direction.
    if (len == 0.0f) return;
    // The head is never longer than the line. (a, b) runs along the line with the head's length,
    // and the base corners lie a third of that length to each side. From (0, 0) to (10, 0) with
    // size 6 the base corners are (4, 2) and (4, -2).
    const float s = std::min(size, len), a = dx * s / len, b = dy * s / len;
    constexpr float third = 0.33333334f;
    GR_DrawLine(x1, y1, x2, y2);
    GR_DrawTriangle(false, x2 - a - b * third, y2 - b + a * third, x2, y2, x2 - a + b * third, y2 - b - a * third);
}

// ---- draw_clear ----

// On a padded application surface that is the whole viewport, the clear
// takes one more column and row (inside the texture) so that filtered
// sampling at the surface's edges reads the clear colour, not old pixels.
void GR_DrawClear(uint32_t colour) {
    // Shapes still waiting in the batch were requested before the clear, so they must be drawn
    // first; otherwise they would appear on top of the cleared target.
    FlushVerts();
    const int32_t* vp = g_GraphicsBackEnd.viewport;
    if (g_ApplicationSurface != kNoApplicationSurface) {
        const CSurface* app = GR_Surface_Record(g_ApplicationSurface);
        const GPUTexture* t = app != nullptr ? GR_Texture_Get(app->texture) : nullptr;
        // The larger clear applies only when the viewport is exactly the surface and the texture
        // has spare space in at least one direction. A 100 x 50 surface in a 128 x 64 texture is
        // cleared as 101 x 51; in a 100 x 64 texture the width stays 100.
        if (t != nullptr && vp[0] == 0 && vp[1] == 0 && vp[2] == app->width && vp[3] == app->height &&
            (static_cast<int32_t>(t->width) > app->width || static_cast<int32_t>(t->height) > app->height)) {
            // vp points into the back end's own state, so the four values are copied out before
            // the viewport is changed and can be put back after the clear.
            const int32_t saved[4] = {vp[0], vp[1], vp[2], vp[3]};
            GR_SetViewport(0, 0, std::min(static_cast<int32_t>(t->width), app->width + 1),
                           std::min(app->height + 1, static_cast<int32_t>(t->height)));
            GR_Clear(colour, 0, 7, 1.0f);
            GR_SetViewport(saved[0], saved[1], saved[2], saved[3]);
            return;
        }
    }
    GR_Clear(colour, 0, 7, 1.0f);
}

void GR_DrawClearAlpha(uint32_t colour, float alpha) {
    // The alpha argument replaces the top byte of colour, with the same clamping and truncation as
    // the draw alpha.
    GR_DrawClear((colour & 0xFFFFFFu) | AlphaByte(alpha) << 24);
}
