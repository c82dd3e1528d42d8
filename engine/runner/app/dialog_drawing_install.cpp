/*
 * Supplies the drawing callbacks that the message box, the high-score table and the virtual
 * buttons call, so that platform code can draw without including the graphics layer. Each callback
 * translates a rectangle, a sprite or background index or a string into calls on the engine's
 * renderer. Those calls share the game's global draw colour and alpha, so callbacks that pick
 * their own colour save both and put them back. DialogDrawing_Install has to run before any of
 * these hooks is used.
 */
#include "runner/app/dialog_drawing_install.h"

#include <cstring>
#include <string>

#include "assets/asset_tables.h"
#include "assets/background_table.h"
#include "graphics/frame.h"
#include "graphics/graphics_backend.h"
#include "graphics/primitives.h"
#include "graphics/text_state.h"
#include "graphics/texture_draw.h"
#include "graphics/textures.h"
#include "graphics/debug_overlay.h"
#include "graphics/renderer_state.h"
#include "graphics/view_area.h"
#include "graphics/window_mapping.h"
#include "platform/input_step.h"
#include "platform/virtual_buttons.h"
#include "services/gui_settings.h"
#include "platform/highscore.h"
#include "platform/message_box.h"

namespace {

void RenderSize(int32_t* w, int32_t* h) {
    *w = g_BackBufferWidth;
    *h = g_BackBufferHeight;
}

// The box is laid out in render-area points: one view over the whole area.
void BeginDrawing(int32_t w, int32_t h) {
    GR_SetViewport(0, 0, w, h);
    GR_SetViewArea(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h), 0.0f);
}

// Shapes in a colour of their own; the game's draw colour and alpha stay.
struct KeepDrawColour {
    // Member initialisers run before the constructor body, so both values are read before the new
    // colour replaces them.
    uint32_t colour = GR_GetDrawColour();
    uint32_t alpha = GR_GetDrawAlphaByte();
    // The top byte of rgb is dropped and replaced by full alpha: 0x12FF8800 becomes 0xFFFF8800.
    explicit KeepDrawColour(uint32_t rgb) { GR_SetDrawColour(0xFF000000u | (rgb & 0xFFFFFFu)); }
    ~KeepDrawColour() {
        GR_SetDrawColour(colour);
        // The alpha was read as a byte but is set as a fraction, so 128 goes back as about 0.502.
        GR_SetDrawAlpha(static_cast<float>(alpha) / 255.0f);
    }
};

void Rect(const MessageBoxRect& r, uint32_t colour, bool outline) {
    KeepDrawColour keep(colour);
    // The far corner is passed as the last point covered, hence the minus 1: x 10 with width 100
    // runs from 10 to 109.
    GR_DrawRectangle(outline, r.x, r.y, r.x + r.width - 1.0f, r.y + r.height - 1.0f);
}
void FillRect(const MessageBoxRect& r, uint32_t colour) { Rect(r, colour, false); }
void OutlineRect(const MessageBoxRect& r, uint32_t colour) { Rect(r, colour, true); }

bool DrawBackground(int32_t index, const MessageBoxRect& r) {
    const CBackground* b = Background_Exists(index) ? Background_Data(index) : nullptr;
    // Rejecting sizes of zero or less also protects the divisions by w and h below.
    if (b == nullptr || b->m_width <= 0 || b->m_height <= 0) return false;
    // A background with a texture of its own is stretched straight to the rectangle. Otherwise its
    // texture page entry is drawn whole with scale factors: 64 wide into a 128 wide rectangle
    // gives 2.0.
    if (b->m_textureId >= 0) return GR_Texture_DrawStretched(b->m_textureId, 0xFFFFFF, r.x, r.y, r.width, r.height, 1.0f);
    if (b->m_pTPE == nullptr) return false;
    const float w = static_cast<float>(b->m_width), h = static_cast<float>(b->m_height);
    return GR_Texture_DrawPartTPE(b->m_pTPE, 0xFFFFFF, 0.0f, 0.0f, w, h, r.x, r.y, r.width / w, r.height / h, 0.0f,
                                  1.0f);
}

const CSprite* ButtonSprite(int32_t sprite) {
    const CSprite* s = Sprite_Exists(sprite) ? Sprite_Data(sprite) : nullptr;
    // A sprite without frames counts as missing, so SpriteInfo reports false with its outputs
    // untouched and DrawSprite draws nothing.
    return s != nullptr && s->m_frameCount > 0 ? s : nullptr;
}

bool SpriteInfo(int32_t sprite, int32_t* w, int32_t* h, int32_t* frames) {
    const CSprite* s = ButtonSprite(sprite);
    if (s == nullptr) return false;
    *w = s->m_width, *h = s->m_height, *frames = s->m_frameCount;
    return true;
}

void DrawSprite(int32_t sprite, int32_t frame, const MessageBoxRect& r) {
    if (const CSprite* s = ButtonSprite(sprite)) s->DrawStretched(frame, 0xFFFFFF, r.x, r.y, r.width, r.height, 1.0f);
}

int32_t TextWidth(const char* text, int32_t separation, int32_t maxWidth) {
    // Text must not be null, since a std::string is built from it.
    std::string copy = text;   // the layout converts in place
    return Text_Width(copy.data(), separation, maxWidth);
}

void DrawText(const char* text, int32_t separation, int32_t maxWidth, float x, float y, uint32_t colour) {
    KeepDrawColour keep(colour);
    std::string copy = text;
    Text_Draw(copy.data(), separation, maxWidth, x, y);
}

// The high-score table draws in the game's draw colour and font.
void ScoreText(float x, float y, const char* text) {
    std::string copy = text;
    Text_Draw(copy.data(), -1, -1, x, y);
}
// Passes the same -1 separation and width as ScoreText, so the measured width belongs to the text
// as it is drawn.
float ScoreWidth(const char* text) { return static_cast<float>(TextWidth(text, -1, -1)); }

// The visible virtual buttons as opaque white rectangles over the whole
// window, GUI points scaled into the game area inside the letterbox.
void DrawVirtualKeys() {
    if (!g_RendererState.initialised || g_BackBufferWidth <= 0 || g_BackBufferHeight <= 0) return;
    const float ww = static_cast<float>(g_BackBufferWidth), wh = static_cast<float>(g_BackBufferHeight);
    // A GUI size that is not set falls back to the back buffer's, which makes that axis's scale 1
    // before any letterbox.
    const float gw = g_GuiSettings.width > 0 ? static_cast<float>(g_GuiSettings.width) : ww;
    const float gh = g_GuiSettings.height > 0 ? static_cast<float>(g_GuiSettings.height) : wh;
    int32_t ox = 0, oy = 0;
    GR_GetLetterboxOffsets(&ox, &oy);
    // Four floats for each slot: left, top, right and bottom.
    static float rects[4 * kVirtualButtonSlots];
    const int32_t n = IO_VirtualKeyRects(rects, kVirtualButtonSlots, gw, gh, ww, wh, static_cast<float>(ox),
                                         static_cast<float>(oy));
    if (n == 0) return;
    int32_t viewport[4];
    // Copied out before GR_SetViewport changes it; the last call below restores it. With no button
    // to show, the function has already returned and the viewport is untouched.
    std::memcpy(viewport, g_GraphicsBackEnd.viewport, sizeof(viewport));
    GR_SetViewport(0, 0, g_BackBufferWidth, g_BackBufferHeight);
    GR_BeginOverlay2D();
    {
        // The inner block ends this object's life before the overlay ends, so the game's colour
        // and alpha are back by then. The alpha set on the next line is covered too, because the
        // old one was saved here.
        KeepDrawColour keep(0xFFFFFFu);
        GR_SetDrawAlpha(1.0f);
        for (int32_t i = 0; i < n; ++i) {
            const float* r = rects + 4 * i;
            GR_DrawRectangle(false, r[0], r[1], r[2] - 1.0f, r[3] - 1.0f);
        }
    }
    GR_EndOverlay2D();
    GR_SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

}  // namespace

void DialogDrawing_Install() {
    g_VirtualKeyDrawHook = DrawVirtualKeys;
    MessageBoxDrawHooks& h = g_MessageBoxDrawHooks;
    h.frameStart = GR_StartFrame;
    h.frameEnd = GR_EndFrame;
    h.renderSize = RenderSize;
    h.beginDrawing = BeginDrawing;
    h.fillRect = FillRect;
    h.outlineRect = OutlineRect;
    h.drawBackground = DrawBackground;
    h.spriteInfo = SpriteInfo;
    h.drawSprite = DrawSprite;
    h.textWidth = TextWidth;
    h.drawText = DrawText;
    g_HighscoreDrawHooks.drawText = ScoreText;
    g_HighscoreDrawHooks.textWidth = ScoreWidth;
}
