// Drawing texts: lines laid out by alignment, each drawn by the font.
#include <cmath>

#include "graphics/draw_settings.h"
#include "graphics/font.h"
#include "graphics/frame_statistics.h"
#include "graphics/primitives.h"
#include "graphics/text_layout.h"
#include "graphics/text_state.h"

namespace text_draw_detail {

// Draws multi-line text by splitting it into lines, placing each one by the current alignment and
// passing it to the font. Each draw function starts with Prepare, which resolves the font, splits
// the text and settles the line step. Straight draws then take their start from FirstLineY and
// StraightOffset, while rotated or scaled ones use FirstPen and TransformedOffset. Alignment is
// read from g_TextState during the layout, so it must be set before the call. Splitting edits the
// caller's text in place.
constexpr float kDegToRad = 0.017453292f;

struct Layout {
    CFontLW* font;
    TStringList lines;
    int32_t separation;
};

// The font has to be resolved first, because both the wrapping and the default separation are
// measured with it. A separation of 0 is kept as given and puts all lines at the same height.
void Prepare(Layout& l, char* text, int32_t separation, int32_t maxWidth) {
    l.font = Text_GetFont();
    Text_SplitLines(l.font, text, maxWidth, l.lines);
    l.separation = separation < 0 ? l.font->LineHeight() : separation;
}

// Straight layouts: the top of the first line after vertical alignment.
float FirstLineY(const Layout& l, float y) {
    // The product is taken in 64 bits because a large separation times the line count could
    // overflow a signed 32-bit integer. Each line counts one full separation, so 3 lines at 20
    // make a block of 60.
    const int32_t block = static_cast<int32_t>(static_cast<int64_t>(l.lines.Count()) * l.separation);
    if (g_TextState.vAlign == 2) return y - static_cast<float>(block);
    // Integer halving keeps the shift on whole pixels: a block of 45 moves up by 22, not 22.5.
    if (g_TextState.vAlign == 1) return y - static_cast<float>(block / 2);
    return y;
}

// Returns the shift from x to the line's left edge in whole pixels; a width of 15 gives -7 centred
// and -15 right-aligned.
int32_t StraightOffset(CFontLW* font, const uint16_t* line) {
    const int32_t width = font->TextWidth(line);
    if (g_TextState.hAlign == 1) return -(width / 2);
    if (g_TextState.hAlign == 2) return -width;
    return 0;
}

// Transformed layouts: the pen of the first line, and the step between lines.
struct Pen {
    float px, py, sx, sy, sn, cs;
};

// The line step is the scaled separation turned by the angle in degrees. With separation 20 and
// yScale 1, angle 0 steps by (0, 20) and angle 90 by about (20, 0), so later lines follow to the
// right of text that runs upward.
Pen FirstPen(const Layout& l, float x, float y, float yScale, float angle) {
    const float r = angle * kDegToRad;
    Pen p{x, y, 0, 0, std::sin(r), std::cos(r)};
    p.sx = static_cast<float>(l.separation) * yScale * p.sn;
    p.sy = static_cast<float>(l.separation) * yScale * p.cs;
    const float L = static_cast<float>(l.lines.Count());
    if (g_TextState.vAlign == 2) {
        p.px -= L * p.sx;
        p.py -= L * p.sy;
    } else if (g_TextState.vAlign == 1) {
        // Half the block is taken in floats here, so 3 lines at separation 15, unscaled and
        // unrotated, rise by 22.5 where the straight layout rises by 22.
        p.px -= L * (0.5f * p.sx);
        p.py -= L * (0.5f * p.sy);
    }
    return p;
}

// The result is a distance along the line before rotation; the callers turn it into x and y with
// the pen's cosine and sine.
float TransformedOffset(CFontLW* font, const uint16_t* line, float xScale) {
    const float width = static_cast<float>(font->TextWidth(line));
    if (g_TextState.hAlign == 1) return width * (-0.5f * xScale);
    if (g_TextState.hAlign == 2) return -(width * xScale);
    return 0.0f;
}

}  // namespace text_draw_detail

// Measures with the same resolved font as the draw functions, so widths match what a draw at this
// moment would produce.
int32_t Text_Width(char* text, int32_t separation, int32_t maxWidth) {
    return Text_Width(Text_GetFont(), text, separation, maxWidth);
}

int32_t Text_Height(char* text, int32_t separation, int32_t maxWidth) {
    return Text_Height(Text_GetFont(), text, separation, maxWidth);
}

void Text_Draw(char* text, int32_t separation, int32_t maxWidth, float x, float y) {
    using namespace text_draw_detail;
    TimingBarScope bar(kBarText, "Text");
    Layout l;
    Prepare(l, text, separation, maxWidth);
    y = FirstLineY(l, y);
    for (int32_t i = 0; i < l.lines.Count(); ++i) {
        const uint16_t* line = l.lines.Line(i);
        // An empty line skips the font call but still moves y below, which keeps blank lines
        // visible as gaps.
        if (line[0] != 0)
            l.font->Draw(line, GR_GetDrawColour(), x + static_cast<float>(StraightOffset(l.font, line)), y,
                         GR_GetDrawAlpha());
        y += static_cast<float>(l.separation);
    }
}

void Text_DrawColour(char* text, int32_t separation, int32_t maxWidth, uint32_t c1, uint32_t c2, uint32_t c3,
                     uint32_t c4, float x, float y, float alpha) {
    using namespace text_draw_detail;
    Layout l;
    Prepare(l, text, separation, maxWidth);
    y = FirstLineY(l, y);
    for (int32_t i = 0; i < l.lines.Count(); ++i) {
        const uint16_t* line = l.lines.Line(i);
        if (line[0] != 0)
            l.font->DrawColour(line, c1, c2, c3, c4, x + static_cast<float>(StraightOffset(l.font, line)), y, alpha);
        y += static_cast<float>(l.separation);
    }
}

void Text_DrawTransformed(char* text, int32_t separation, int32_t maxWidth, float x, float y, float xScale,
                          float yScale, float angle) {
    using namespace text_draw_detail;
    TimingBarScope bar(kBarText, "Text");
    Layout l;
    Prepare(l, text, separation, maxWidth);
    Pen p = FirstPen(l, x, y, yScale, angle);
    for (int32_t i = 0; i < l.lines.Count(); ++i) {
        const uint16_t* line = l.lines.Line(i);
        if (line[0] != 0) {
            const float d = TransformedOffset(l.font, line, xScale);
            // The alignment offset runs along the rotated line, and y is subtracted because it
            // grows downward. A centred line of width 40 at angle 90 has d = -20, so it starts 20
            // below the pen and runs up through it.
            l.font->DrawTransformed(line, GR_GetDrawColour(), p.px + d * p.cs, p.py - d * p.sn, xScale, yScale, angle,
                                    GR_GetDrawAlpha());
        }
        // The pen moves for empty lines too, as FirstPen counted them in the block height.
        p.px += p.sx;
        p.py += p.sy;
    }
}

void Text_DrawTransformedColour(char* text, int32_t separation, int32_t maxWidth, uint32_t c1, uint32_t c2,
                                uint32_t c3, uint32_t c4, float x, float y, float xScale, float yScale, float angle,
                                float alpha) {
    using namespace text_draw_detail;
    Layout l;
    Prepare(l, text, separation, maxWidth);
    Pen p = FirstPen(l, x, y, yScale, angle);
    for (int32_t i = 0; i < l.lines.Count(); ++i) {
        const uint16_t* line = l.lines.Line(i);
        if (line[0] != 0) {
            const float d = TransformedOffset(l.font, line, xScale);
            l.font->DrawTransformedColour(line, c1, c2, c3, c4, p.px + d * p.cs, p.py - d * p.sn, xScale, yScale,
                                          angle, alpha);
        }
        p.px += p.sx;
        p.py += p.sy;
    }
}
