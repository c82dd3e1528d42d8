// The debug overlay, its 2-D mode and the debug font's text.
#include "graphics/debug_overlay.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/resource_directory.h"
#include "gamedata/command_line.h"
#include "gamedata/general_info.h"
#include "gamedata/options_chunk.h"
#include "graphics/frame_statistics.h"
#include "graphics/graphics_backend.h"
#include "graphics/matrix_maths.h"
#include "graphics/matrix_state.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "platform/input_state.h"

DebugOverlayHooks g_DebugOverlayHooks;
// Four bytes per glyph: left and top texel, width, height. While this is null no text is drawn and
// line spacing falls back to 15.
const uint8_t* g_pDebugFontGlyphs = nullptr;

namespace debug_overlay_detail {

constexpr int32_t kFontEntry = 15;

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// The AllocVerts calls pass a literal 24 as the stride, so a field added to Vertex has to change
// those calls too.
static_assert(sizeof(Vertex) == 24, "the 24-byte layout");

// There is one save slot, so GR_BeginOverlay2D and GR_EndOverlay2D must pair up without nesting: a
// second begin would overwrite the saved values with the overlay's own.
struct OverlayState {
    int32_t fontTexture = -1;
    // What the overlay mode saved.
    uint32_t depthTest = 0, cullMode = 0, fog = 0, alphaTest = 0, lighting = 0;
    float view[16] = {}, projection[16] = {};
    // Position in whichever tap sequence is being entered. Both sequences share it, since the menu
    // sequence is fed only while the header is showing.
    int32_t tapCounter = 0;
};
OverlayState g_O;

// Tap sequences over a 10 x 10 grid of the window: column, row, tolerance.
constexpr uint32_t Tap(uint32_t column, uint32_t row, uint32_t tolerance) { return column | row << 8 | tolerance << 16; }
// The four corners clockwise from the top left, then the top left again twice.
const uint32_t kHeaderSequence[7] = {Tap(0, 0, 1), Tap(9, 0, 1), Tap(9, 9, 1), Tap(0, 9, 1),
                                     Tap(0, 0, 1), Tap(0, 0, 1), Tap(0, 0, 1)};
// Down the middle column, then across the middle row.
const uint32_t kMenuSequence[8] = {Tap(5, 2, 1), Tap(5, 4, 1), Tap(5, 6, 1), Tap(5, 8, 1),
                                   Tap(2, 5, 1), Tap(4, 5, 1), Tap(6, 5, 1), Tap(8, 5, 1)};

// Null means not loaded or no longer existing; GR_DrawDebugOverlay then tries to load it again,
// and text is measured but not drawn.
GPUTexture* FontTexture() {
    if (g_O.fontTexture < 0 || !GR_Texture_Exists(g_O.fontTexture)) return nullptr;
    return GR_Texture_Get(g_O.fontTexture);
}

const uint8_t* Glyph(uint8_t code) {
    if (g_pDebugFontGlyphs == nullptr || code < kDebugFontFirst || code >= kDebugFontFirst + kDebugFontGlyphs)
        return nullptr;
    return g_pDebugFontGlyphs + 4 * (code - kDebugFontFirst);
}

// Space width for characters the table does not cover.
int32_t SpaceWidth() {
    const uint8_t* g = Glyph(' ');
    return g != nullptr ? g[2] : 0;
}

// Advances the tap sequence; true when it completes.
bool FeedTap(const uint32_t* sequence, int32_t length, int32_t column, int32_t row) {
    // The counter is shared with the other sequence, so the index is checked against this
    // sequence's length before the table is read.
    const uint32_t e = sequence[g_O.tapCounter < length ? g_O.tapCounter : 0];
    const int32_t tc = static_cast<int32_t>(e & 0xFF), tr = static_cast<int32_t>((e >> 8) & 0xFF),
                  tolerance = static_cast<int32_t>((e >> 16) & 0xFF);
    // With tolerance 1, Tap(0, 0, 1) accepts columns 0 to 1 and rows 0 to 1: in a 1280 x 720
    // window, the area left of x = 256 and above y = 144.
    const bool hit = (column - tc <= tolerance && tc - column <= tolerance) && (row - tr <= tolerance && tr - row <= tolerance);
    // A miss starts the sequence over, and the missing tap itself is not counted as a first step.
    // There is no time limit between taps.
    if (!hit) {
        g_O.tapCounter = 0;
        return false;
    }
    if (++g_O.tapCounter < length) return false;
    g_O.tapCounter = 0;
    return true;
}

void PointerArea(int32_t* w, int32_t* h) {
    *w = g_BackBufferWidth;
    *h = g_BackBufferHeight;
    // The hook is optional; without it the pointer area equals the back buffer.
    if (g_DebugOverlayHooks.pointerArea != nullptr) g_DebugOverlayHooks.pointerArea(w, h);
}

void DrawTimingBars() {
    const FrameStatistics& f = g_FrameStatistics;
    const int32_t white = g_GraphicsBackEnd.whiteTexture;
    if (f.barCount == 0 || !GR_Texture_Exists(white)) return;
    GPUTexture* t = GR_Texture_Get(white);
    // s is pixels per time unit, with kTimingBarScale units filling the window. At width 1280, a
    // bar starting a quarter of the scale after frameStart begins at x = 320; longer times run off
    // the right edge.
    const float width = static_cast<float>(g_BackBufferWidth), s = width / kTimingBarScale;
    // Six vertices make two triangles per bar. The loop below must fill exactly this many, since
    // the whole block is already part of the batch.
    auto* v = static_cast<Vertex*>(AllocVerts(PR_TRIANGLELIST, t, 24, 6 * f.barCount));
    if (v == nullptr) return;
    for (int32_t k = 0; k < f.barCount; ++k) {
        const TimingBar& b = f.bars[k];
        const float x0 = static_cast<float>(b.start - f.frameStart) * s, x1 = static_cast<float>(b.end - f.frameStart) * s;
        const float y0 = 10, y1 = 20, z = 0.5f;
        const uint32_t c = b.colour;
        *v++ = Vertex{x0, y0, z, c, 0, 0};
        *v++ = Vertex{x1, y0, z, c, 1, 0};
        *v++ = Vertex{x1, y1, z, c, 1, 1};
        *v++ = Vertex{x1, y1, z, c, 1, 1};
        *v++ = Vertex{x0, y1, z, c, 0, 1};
        *v++ = Vertex{x0, y0, z, c, 0, 0};
    }
    auto* l = static_cast<Vertex*>(AllocVerts(PR_LINELIST, t, 24, 10));
    if (l == nullptr) return;
    // Five tick marks at quarters of the width, in whole pixels: a width of 1366 gives steps of
    // 341 and a last tick at 1364. They are added after the bars because the depth test is off and
    // order decides what lies on top.
    const int32_t quarter = g_BackBufferWidth / 4;
    for (int k = 0; k < 5; ++k) {
        const float x = static_cast<float>(quarter * k);
        *l++ = Vertex{x, 8, 0.4f, 0xFFFFFFFFu, 0, 0};
        *l++ = Vertex{x, 20, 0.4f, 0xFFFFFFFFu, 0, 0};
    }
}

// The CLOSE, FPS and AUDIO positions here are matched by fixed click boxes in
// GR_DebugOverlayClick; moving a label means moving its box as well.
void DrawHeader() {
    const int32_t w = g_BackBufferWidth;
    const int32_t flags = g_RunnerSettings.debugOverlayFlags;
    // The backdrop goes first so that the text lands on top of it.
    GR_DebugFillRect(0xC0000000u, 0, 0, static_cast<float>(w), 100);
    GR_DebugTextCentredF(0xFFFFFFFFu, "Zoko Games Runner v%d.%d(%d)[%s]%c", 40, static_cast<float>(w), 1, 0, 9999,
                         "r45024", ' ');
    if (!g_GeneralInfo.gameName.empty())
        GR_DebugTextCentredF(0xFFFFFFFFu, "Game : %s v%d.%d", 54, static_cast<float>(w), g_GeneralInfo.gameName.c_str(),
                             g_Options.versionMajor, g_Options.versionMinor);
    GR_DebugTextAtF(0xFFFFFFFFu, "CLOSE", static_cast<float>(w - 80), 80);
    if (flags & DEBUG_OVERLAY_MENU) {
        GR_DebugTextAtF(0xFFFFFFFFu, (flags & DEBUG_OVERLAY_FPS) ? "FPS : ON" : "FPS : OFF", 10, 10);
        GR_DebugTextAtF(0xFFFFFFFFu, (flags & DEBUG_OVERLAY_AUDIO) ? "AUDIO : ON" : "AUDIO : OFF", 10, 30);
    }
}

}  // namespace debug_overlay_detail

// May be called repeatedly: the font is loaded only while it is missing and the renderer is up. A
// call made too early just leaves the load to GR_DrawDebugOverlay.
void GR_InitDebugOverlay() {
    using namespace debug_overlay_detail;
    g_FrameStatistics.depth = 0;
    g_FrameStatistics.frameStarted = false;
    if (FontTexture() == nullptr && g_RendererState.initialised) {
        const uint8_t* data = Resource_GetData(kFontEntry);
        if (data != nullptr) g_O.fontTexture = GR_Texture_CreateFromData(data, Resource_GetSize(kFontEntry));
    }
}

int32_t GR_DebugLineSpacing() {
    const uint8_t* g = debug_overlay_detail::Glyph('@');
    return g != nullptr ? g[3] + 2 : 15;
}

// Saves the states and matrices it is about to change, then sets up a projection in back buffer
// pixels with the origin at the top left. Everything drawn up to GR_EndOverlay2D uses those
// coordinates.
void GR_BeginOverlay2D() {
    using namespace debug_overlay_detail;
    RenderStateManager::Push();
    g_O.depthTest = RenderStateManager::GetRenderState(RS_ZTESTENABLE);
    g_O.cullMode = RenderStateManager::GetRenderState(RS_CULLMODE);
    g_O.fog = RenderStateManager::GetRenderState(RS_FOGENABLE);
    g_O.alphaTest = RenderStateManager::GetRenderState(RS_ALPHATESTENABLE);
    g_O.lighting = RenderStateManager::GetRenderState(RS_LIGHTINGENABLE);
    std::memcpy(g_O.view, GR_Matrix_Get(MATRIX_VIEW), sizeof(g_O.view));
    std::memcpy(g_O.projection, GR_Matrix_Get(MATRIX_PROJECTION), sizeof(g_O.projection));
    // A back buffer without a size counts as 1 x 1, which keeps the divisions below finite.
    const int32_t w = g_BackBufferWidth > 0 ? g_BackBufferWidth : 1, h = g_BackBufferHeight > 0 ? g_BackBufferHeight : 1;
    float world[16], view[16], projection[16];
    Matrix_Identity(world);
    Matrix_Identity(view);
    // Moves the window's centre to the origin, apart from a tiny nudge. At width 1280, x = 0
    // becomes about -640, the left edge of the projection.
    view[12] = -static_cast<float>(w / 2) - 1.0f / static_cast<float>(w);
    view[13] = -static_cast<float>(h / 2) + 1.0f / static_cast<float>(h);
    // Puts overlay depths near 0 at about 16000, the middle of the 1 to 32000 range, so they are
    // not clipped.
    view[14] = 16000.0f;
    // The negative height flips the y axis, making y grow downwards as in window coordinates.
    Matrix_BuildOrtho(projection, static_cast<float>(w), -static_cast<float>(h), 1.0f, 32000.0f);
    GR_SetMatrices(world, view, projection);
    RenderStateManager::SetRenderState(RS_CULLMODE, 0);
    RenderStateManager::SetRenderState(RS_ZTESTENABLE, 0);
    RenderStateManager::SetRenderState(RS_FOGENABLE, 0);
    RenderStateManager::SetRenderState(RS_ALPHATESTENABLE, 0);
    RenderStateManager::SetRenderState(RS_LIGHTINGENABLE, 0);
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 1);
}

void GR_EndOverlay2D() {
    using namespace debug_overlay_detail;
    // The overlay's batched vertices must be drawn before the states and matrices are put back, or
    // they would be drawn with the scene's.
    FlushVerts();
    RenderStateManager::SetRenderState(RS_CULLMODE, g_O.cullMode);
    RenderStateManager::SetRenderState(RS_ZTESTENABLE, g_O.depthTest);
    RenderStateManager::SetRenderState(RS_FOGENABLE, g_O.fog);
    RenderStateManager::SetRenderState(RS_ALPHATESTENABLE, g_O.alphaTest);
    RenderStateManager::SetRenderState(RS_LIGHTINGENABLE, g_O.lighting);
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 1);
    GR_SetMatrices(nullptr, g_O.view, g_O.projection);
    RenderStateManager::Pop();
}

// Sums glyph widths at scale 1, a character outside the table counting as a space; callers that
// scale the text must scale the result.
int32_t GR_DebugTextWidth(const char* text, int32_t maxChars) {
    using namespace debug_overlay_detail;
    if (text == nullptr) return 0;
    int32_t width = 0;
    for (int32_t k = 0; text[k] != '\0' && k < maxChars; ++k) {
        const uint8_t* g = Glyph(static_cast<uint8_t>(text[k]));
        width += g != nullptr ? g[2] : SpaceWidth();
    }
    return width;
}

// Reserves six vertices per character at once, fills them for visible glyphs and gives back the
// rest. The pen moves even when nothing can be drawn, so the returned advance does not depend on
// the font texture being loaded.
int32_t GR_DebugTextDraw(uint32_t colour, const char* text, int32_t maxChars, float x, float y, float xs, float ys) {
    using namespace debug_overlay_detail;
    if (text == nullptr) return 0;
    int32_t n = 0;
    while (text[n] != '\0' && n < maxChars) ++n;
    GPUTexture* font = FontTexture();
    // The start is cut to whole pixels so that glyph texels line up with the screen at scale 1.
    const float startX = static_cast<float>(static_cast<int32_t>(x));
    float px = startX, py = static_cast<float>(static_cast<int32_t>(y));
    Vertex* v = n > 0 && font != nullptr && g_pDebugFontGlyphs != nullptr
                    ? static_cast<Vertex*>(AllocVerts(PR_TRIANGLELIST, font, 24, 6 * n))
                    : nullptr;
    int32_t unused = 0;
    for (int32_t k = 0; k < n; ++k) {
        const uint8_t c = static_cast<uint8_t>(text[k]);
        const uint8_t* g = Glyph(c);
        if (c == '\t') {
            // Tab stops lie every 64 pixels from the window's left edge, not from the start of the
            // text. A pen at 70 moves to 128; one already at 128 stays, as 191 / 64 is cut to 2.
            px = static_cast<float>(static_cast<int32_t>((px + 63.0f) / 64.0f) * 64);
            ++unused;
            continue;
        }
        if (c == ' ' || g == nullptr) {
            px += static_cast<float>(SpaceWidth()) * xs;
            ++unused;
            continue;
        }
        const float x1 = px + g[2] * xs, y1 = py + g[3] * ys;
        if (v != nullptr) {
            // The divisors treat the font texture as 256 x 128 texels: a glyph at column 16, 8
            // wide, spans u from 0.0625 to 0.09375.
            const float u0 = g[0] / 256.0f, v0 = g[1] / 128.0f, u1 = (g[0] + g[2]) / 256.0f, v1 = (g[1] + g[3]) / 128.0f;
            *v++ = Vertex{px, py, 0.7f, colour, u0, v0};
            *v++ = Vertex{x1, py, 0.7f, colour, u1, v0};
            *v++ = Vertex{x1, y1, 0.7f, colour, u1, v1};
            *v++ = Vertex{x1, y1, 0.7f, colour, u1, v1};
            *v++ = Vertex{px, y1, 0.7f, colour, u0, v1};
            *v++ = Vertex{px, py, 0.7f, colour, u0, v0};
        }
        px = x1;
    }
    // v moves on only for drawn glyphs, so the unused vertices all sit at the end of the block. "A
    // B" reserves 18, fills 12 and returns 6. Nothing else may allocate vertices between the
    // reservation and this call.
    if (v != nullptr && unused > 0) ReturnVerts(6 * unused);
    return static_cast<int32_t>(px - startX);
}

// Text beyond 1023 characters is cut off. The outline is four copies shifted one pixel diagonally,
// drawn first so that the real text covers them; the 2 added to the result allows for the
// outline's pixel on either side.
int32_t GR_DebugTextF(uint32_t outline, uint32_t colour, const char* format, float x, float y, ...) {
    if (format == nullptr) return 0;
    char text[1024];
    va_list args;
    va_start(args, y);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    GR_DebugTextDraw(outline, text, n, x - 1, y - 1, 1, 1);
    GR_DebugTextDraw(outline, text, n, x + 1, y - 1, 1, 1);
    GR_DebugTextDraw(outline, text, n, x - 1, y + 1, 1, 1);
    GR_DebugTextDraw(outline, text, n, x + 1, y + 1, 1, 1);
    return GR_DebugTextDraw(colour, text, n, x, y, 1, 1) + 2;
}

void GR_DebugTextCentredF(uint32_t colour, const char* format, float y, float areaWidth, ...) {
    if (format == nullptr) return;
    char text[1024];
    va_list args;
    va_start(args, areaWidth);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    const float width = static_cast<float>(GR_DebugTextWidth(text, n));
    // The extra 1 rounds the half pixel up once the start is cut to a whole number: width 101 in
    // an area of 1280 gives 590 rather than 589.
    GR_DebugTextDraw(colour, text, n, (areaWidth + 1.0f - width) * 0.5f, y, 1, 1);
}

void GR_DebugTextAtF(uint32_t colour, const char* format, float x, float y, ...) {
    if (format == nullptr) return;
    char text[1024];
    va_list args;
    va_start(args, y);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    GR_DebugTextDraw(colour, text, static_cast<int32_t>(std::strlen(text)), x, y, 1, 1);
}

// Uses the plain white texture so that a solid rectangle shares the vertex layout and batch path
// of the text.
void GR_DebugFillRect(uint32_t colour, float x, float y, float width, float height) {
    const int32_t white = g_GraphicsBackEnd.whiteTexture;
    if (!GR_Texture_Exists(white)) return;
    auto* v = static_cast<debug_overlay_detail::Vertex*>(AllocVerts(PR_TRIANGLESTRIP, GR_Texture_Get(white), 24, 4));
    if (v == nullptr) return;
    // Strip order: bottom left, top left, bottom right, top right.
    v[0] = {x, y + height, 0, colour, 0, 1};
    v[1] = {x, y, 0, colour, 0, 0};
    v[2] = {x + width, y + height, 0, colour, 1, 1};
    v[3] = {x + width, y, 0, colour, 1, 0};
}

void GR_DebugOverlayClick(int32_t px, int32_t py) {
    using namespace debug_overlay_detail;
    int32_t& flags = g_RunnerSettings.debugOverlayFlags;
    const int32_t w = g_BackBufferWidth > 0 ? g_BackBufferWidth : 1, h = g_BackBufferHeight > 0 ? g_BackBufferHeight : 1;
    // Maps the window to cells 0 to 9: at width 1280, x = 1279 gives 9, while x = 1280 gives 10
    // and falls outside the grid.
    const int32_t column = static_cast<int32_t>(static_cast<float>(px) / static_cast<float>(w) * 10.0f);
    const int32_t row = static_cast<int32_t>(static_cast<float>(py) / static_cast<float>(h) * 10.0f);
    const bool inGrid = column >= 0 && column <= 9 && row >= 0 && row <= 9;
    if (!(flags & DEBUG_OVERLAY_HEADER)) {
        // A tap outside the grid is not fed at all, so it neither advances nor resets the
        // sequence.
        if (inGrid && FeedTap(kHeaderSequence, 7, column, row)) flags |= DEBUG_OVERLAY_HEADER;
        return;
    }
    // The box of the CLOSE label: at width 1280, x from 1201 to 1263. The FPS and audio flags stay
    // set, so those displays go on without the header.
    if (w - 80 < px && px < w - 16 && 81 <= py && py <= 95) flags &= ~(DEBUG_OVERLAY_HEADER | DEBUG_OVERLAY_MENU);
    if (!(flags & DEBUG_OVERLAY_MENU)) {
        if (inGrid && FeedTap(kMenuSequence, 8, column, row)) flags |= DEBUG_OVERLAY_MENU;
    } else if (11 <= px && px <= 73) {
        // The boxes follow the labels drawn at y = 10 and y = 30, with a gap between them: a click
        // at y = 20 toggles FPS, one at y = 28 toggles nothing.
        if (11 <= py && py <= 25) flags ^= DEBUG_OVERLAY_FPS;
        if (31 <= py && py <= 45) flags ^= DEBUG_OVERLAY_AUDIO;
    }
}

void GR_DrawDebugOverlay() {
    using namespace debug_overlay_detail;
    GR_MeasureFrame();
    // Without a renderer there is nothing to draw on, but the frame is still measured and marked
    // as ended.
    if (!g_RendererState.initialised) {
        g_FrameStatistics.frameStarted = false;
        return;
    }
    if (FontTexture() == nullptr) GR_InitDebugOverlay();
    if (IO_ButtonReleased(1, 0)) {
        int32_t sw = 0, sh = 0;
        PointerArea(&sw, &sh);
        const int32_t bw = g_BackBufferWidth > 0 ? g_BackBufferWidth : 1, bh = g_BackBufferHeight > 0 ? g_BackBufferHeight : 1;
        // Multiplying before dividing keeps the integer result: 640 * 200 / 1280 is 100, whereas
        // 200 / 1280 would already be 0.
        GR_DebugOverlayClick(sw * g_IOState.mouseX[0] / bw, sh * g_IOState.mouseY[0] / bh);
    }
    GR_BeginOverlay2D();
    // Read after the click is handled, so a toggle shows in the same frame.
    const int32_t flags = g_RunnerSettings.debugOverlayFlags;
    const FrameStatistics& f = g_FrameStatistics;
    if (flags & DEBUG_OVERLAY_FPS) {
        // A paused runner hides the timing bars but keeps the line of figures.
        if (g_DebugOverlayHooks.runnerPaused == nullptr || !g_DebugOverlayHooks.runnerPaused()) DrawTimingBars();
        GR_DebugTextF(0xFF000000u, 0xFFFFFFFFu, "%dfps\t\t(%d)(%d)", 0, 0, f.fps, f.textureSwaps, f.drawCalls);
    }
    if (flags & DEBUG_OVERLAY_HEADER) DrawHeader();
    // The audio hooks run between begin and end, so what they draw uses the overlay's pixel
    // coordinates and render states.
    if ((flags & DEBUG_OVERLAY_AUDIO) && g_DebugOverlayHooks.audioDebugDraw != nullptr) g_DebugOverlayHooks.audioDebugDraw();
    if ((flags & DEBUG_OVERLAY_AUDIO_GROUP) && g_DebugOverlayHooks.audioGroupDebugDraw != nullptr)
        g_DebugOverlayHooks.audioGroupDebugDraw();
    GR_EndOverlay2D();
    g_FrameStatistics.frameStarted = false;
}
