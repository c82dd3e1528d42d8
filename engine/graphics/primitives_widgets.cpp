// Rounded rectangles, buttons and health bars over the vertex batch.
#include "graphics/primitives_widgets.h"

#include <algorithm>
#include <cmath>

#include "base/colour.h"
#include "graphics/draw_settings.h"
#include "graphics/graphics_backend.h"
#include "graphics/primitives.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"

namespace primitives_widgets_detail {

// Must stay at 24 bytes, the vertex size WidgetAlloc asks for.
struct WidgetVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

constexpr float kNudge = 0.01f;

WidgetVertex* WidgetAlloc(int32_t kind, int32_t n) {
    return static_cast<WidgetVertex*>(
        AllocVerts(kind, GR_Texture_Get(g_GraphicsBackEnd.whiteTexture), 24, n));
}
WidgetVertex WV(float x, float y, uint32_t colour) { return WidgetVertex{x, y, g_DrawSettings.depth, colour, 0, 0}; }
float WidgetNudgeWhole(float v) { return std::floor(v) == v ? v + kNudge : v; }

void WidgetTriangle(uint32_t colour, float ax, float ay, float bx, float by, float cx, float cy) {
    if (WidgetVertex* v = WidgetAlloc(PR_TRIANGLELIST, 3)) {
        v[0] = WV(ax + kNudge, ay + kNudge, colour);
        v[1] = WV(bx + kNudge, by + kNudge, colour);
        v[2] = WV(cx + kNudge, cy + kNudge, colour);
    }
}

}  // namespace primitives_widgets_detail

void GR_DrawRoundRectCore(uint32_t centre, uint32_t edge, bool outline, float x1, float y1, float x2, float y2,
                          float rx, float ry) {
    using namespace primitives_widgets_detail;
    // The request of n + 6 vertices is one centre, four arcs of n / 4 + 1 points and one closing
    // point; 24 gives 30. This count holds only while n is a multiple of four, which
    // GR_SetCirclePrecision ensures.
    const int32_t n = GR_GetCirclePrecision();
    const float w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    // Capped at the full side, because the value is halved later: a corner then takes up at most
    // half the side, and opposite arcs cannot overlap.
    const float rxc = std::min(rx, w), ryc = std::min(ry, h);
    // Positions are kept doubled and halved when written. For x from 0 to 100 with rx = 20, sx is
    // 100 and the right arc centre is 100 + 80 = 180, that is 90; adding the radius of 10 reaches
    // the edge at 100.
    const float sx = x1 + x2, sy = y1 + y2;
    WidgetVertex* v = WidgetAlloc(outline ? PR_LINESTRIP : PR_TRIANGLEFAN, n + 6);
    if (v == nullptr) return;
    v[0] = WV(sx / 2, sy / 2, centre);
    // Four quarter arcs, each with its own corner centre (doubled).
    const float ox[4] = {sx + (w - rxc), sx - (w - rxc), sx - (w - rxc), sx + (w - rxc)};
    const float oy[4] = {sy + (h - ryc), sy + (h - ryc), sy - (h - ryc), sy - (h - ryc)};
    int32_t k = 1;
    for (int32_t arc = 0; arc < 4; ++arc) {
        // Both ends are included, so neighbouring arcs each write their shared angle, once per
        // corner centre. The stretch between those two points is the rectangle's straight side.
        for (int32_t i = arc * n / 4; i <= (arc + 1) * n / 4; ++i) {
            const double a = 2.0 * M_PI * i / n;
            const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
            v[k++] = WV((c * rxc + ox[arc]) / 2, (s * ryc + oy[arc]) / 2, edge);
        }
    }
    // k is now n + 5, the last slot; repeating the first border point closes the shape.
    v[k] = v[1];
    // A strip that began at the centre would draw a line from there to the border, so the outline
    // starts with a repeated border point instead.
    if (outline) v[0] = v[1];
}

void GR_DrawRoundRectColour(uint32_t c1, uint32_t c2, bool outline, float x1, float y1, float x2, float y2, float rx,
                            float ry) {
    using namespace primitives_widgets_detail;
    const float left = std::min(x1, x2), top = std::min(y1, y2);
    const float right = WidgetNudgeWhole(std::max(x1, x2)), bottom = WidgetNudgeWhole(std::max(y1, y2));
    // The alpha bytes of c1 and c2 are replaced by the draw alpha here, while the core function
    // takes its colours as they are.
    GR_DrawRoundRectCore(GR_ColourWithDrawAlpha(c1), GR_ColourWithDrawAlpha(c2), outline, left, top, right, bottom,
                         rx, ry);
}

void GR_DrawRoundRect(bool outline, float x1, float y1, float x2, float y2, float rx, float ry) {
    const uint32_t c = GR_GetDrawColour();
    GR_DrawRoundRectColour(c, c, outline, x1, y1, x2, y2, rx, ry);
}

void GR_DrawButton(bool up, float x1, float y1, float x2, float y2) {
    using namespace primitives_widgets_detail;
    const uint32_t light = GR_ColourWithDrawAlpha(0xFFFFFF), dark = GR_ColourWithDrawAlpha(0x808080);
    // The two triangles split the button along the diagonal from bottom left to top right. The
    // face is written after them and leaves only the border visible.
    WidgetTriangle(up ? light : dark, x1, y1, x2, y1, x1, y2);
    WidgetTriangle(up ? dark : light, x1, y2, x2, y1, x2, y2);
    // For x from 10 to 50 the face runs from 12 to 49. The min and max keep it from turning inside
    // out on a button narrower than the two insets: from 10 to 13 it runs from 11 to 13.
    const float left = std::min(x2 - 2, x1 + 2), top = std::min(y2 - 2, y1 + 2);
    const float right = std::max(x1 + 2, x2 - 2) + 1, bottom = std::max(y1 + 2, y2 - 2) + 1;
    const uint32_t face = GR_GetDrawColour();
    if (WidgetVertex* v = WidgetAlloc(PR_TRIANGLELIST, 6)) {
        v[0] = WV(left, top, face);
        v[1] = WV(right, top, face);
        v[2] = WV(right, bottom, face);
        v[3] = WV(right, bottom, face);
        v[4] = WV(left, bottom, face);
        v[5] = WV(left, top, face);
    }
}

void GR_DrawHealthbar(uint32_t back, uint32_t cMin, uint32_t cMid, uint32_t cMax, int32_t direction, bool showBack,
                      bool showBorder, float x1, float y1, float x2, float y2, float amount) {
    const uint32_t black = GR_ColourWithDrawAlpha(0);
    if (showBack) {
        const uint32_t b = GR_ColourWithDrawAlpha(back);
        GR_DrawRectangleColour(b, b, b, b, false, x1, y1, x2, y2);
        if (showBorder) GR_DrawRectangleColour(black, black, black, black, true, x1, y1, x2, y2);
    }
    // This comes after the back, so an empty bar still shows its back and border. The negated test
    // also stops a NaN.
    if (!(amount > 0.0f)) return;
    amount = std::min(amount, 100.0f);
    // Only one edge moves, the one at the bar's growing end. For x from 0 to 200 at 25 percent,
    // direction 0 sets x2 to 50 and direction 1 sets x1 to 150. Values other than 1, 2 and 3 fill
    // from left to right.
    switch (direction) {
        case 1: x1 = x2 + 0.01f * amount * (x1 - x2); break;
        case 2: y2 = y1 + 0.01f * amount * (y2 - y1); break;
        case 3: y1 = y2 + 0.01f * amount * (y1 - y2); break;
        default: x2 = x1 + 0.01f * amount * (x2 - x1); break;
    }
    // Each half of the range has its own blend, with a weight from 0 to 1: 25 is halfway from cMin
    // to cMid, and 75 halfway from cMid to cMax. Both meet at cMid at 50.
    const uint32_t bar = GR_ColourWithDrawAlpha(amount > 50.0f ? Colour_Merge(cMid, cMax, (amount - 50.0f) * 0.02f)
                                                               : Colour_Merge(cMin, cMid, amount * 0.02f));
    GR_DrawRectangleColour(bar, bar, bar, bar, false, x1, y1, x2, y2);
    // This border goes round the filled part only and is drawn last, so that the bar does not
    // cover it.
    if (showBorder) GR_DrawRectangleColour(black, black, black, black, true, x1, y1, x2, y2);
}
