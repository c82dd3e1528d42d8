// The text layer's state: selected font, alignment and the built-in font.
#include "graphics/text_state.h"

#include <vector>

#include "base/default_font.h"
#include "graphics/font.h"
#include "graphics/primitives.h"
#include "graphics/room_draw.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"

// Holds the selected font and alignment and resolves the font that text operations use.
// Text_GetFont asks the hook for the selected id on each call and falls back to Text_BuiltInFont,
// which creates the font on first need and keeps it tied to a live texture. Text_Shutdown releases
// that pair and clears the pointers, so a later request would build it again.
TextFontHooks g_TextFontHooks;
TextState g_TextState;

namespace text_state_detail {

CFontLW* FontData(int32_t id) { return g_TextFontHooks.fontData != nullptr ? g_TextFontHooks.fontData(id) : nullptr; }

// The built-in 256 x 128 font image as a texture id: white glyphs, coverage in alpha.
int32_t MakeBuiltInImage() {
    const size_t pixels = static_cast<size_t>(kDefaultFontImageWidth * kDefaultFontImageHeight);
    std::vector<uint8_t> coverage(pixels), rgba(pixels * 4);
    DefaultFont_Coverage(coverage.data());
    for (size_t k = 0; k < pixels; ++k) {
        // White colour bytes let the glyph shape come from alpha alone.
        rgba[4 * k] = rgba[4 * k + 1] = rgba[4 * k + 2] = 0xFF;
        rgba[4 * k + 3] = coverage[k];
    }
    return GR_Texture_CreateFromPixels(kDefaultFontImageWidth, kDefaultFontImageHeight, rgba.data(),
                                       static_cast<uint32_t>(rgba.size()));
}

}  // namespace text_state_detail

CFontLW* Text_BuiltInFont() {
    using namespace text_state_detail;
    TextState& s = g_TextState;
    // The texture table may have been emptied under the font (a full
    // texture release) and its id given to another texture: enter the
    // image again.
    const bool imageGone = s.builtInImage == nullptr || GR_Texture_Get(s.builtInTexture) != s.builtInImage;
    // An existing font is kept and its page entry pointed at the new image, so pointers to the
    // font, such as drawingFont, stay valid.
    if (s.builtInFont != nullptr && imageGone) {
        s.builtInTexture = MakeBuiltInImage();
        s.builtInFont->m_pageEntry->tp = static_cast<int16_t>(s.builtInTexture);
    }
    if (s.builtInFont == nullptr) {
        s.builtInTexture = MakeBuiltInImage();
        s.builtInFont = Font_CreateBuiltIn(s.builtInTexture);
    }
    // Must be refreshed after either path; with a stale pointer the next call would take the image
    // for lost and upload it again.
    s.builtInImage = GR_Texture_Get(s.builtInTexture);
    return s.builtInFont;
}

// An id the hook does not know is stored as -1. A known id stays selected even if its font
// disappears later, and Text_GetFont then falls back while it is missing.
void Text_SetFont(int32_t id) {
    if (text_state_detail::FontData(id) != nullptr) {
        g_TextState.selectedFont = id;
    } else {
        g_TextState.selectedFont = -1;
        Text_BuiltInFont();
    }
}

// Values other than 1 and 2 become 0, so the layout code needs to test for just those two.
void Text_SetHAlign(int32_t v) { g_TextState.hAlign = v == 2 ? 2 : v == 1 ? 1 : 0; }
void Text_SetVAlign(int32_t v) { g_TextState.vAlign = v == 2 ? 2 : v == 1 ? 1 : 0; }

CFontLW* Text_GetFont() {
    CFontLW* f = text_state_detail::FontData(g_TextState.selectedFont);
    if (f == nullptr) f = Text_BuiltInFont();
    g_TextState.drawingFont = f;
    return f;
}

void Text_ResetState() {
    g_TextState.selectedFont = -1;
    g_TextState.hAlign = 0;
    g_TextState.vAlign = 0;
    GR_SetDrawColour(0xFF000000u);
    GR_SetDrawAlpha(1.0f);
}

void Text_Shutdown() {
    TextState& s = g_TextState;
    delete s.builtInFont;
    s.builtInFont = nullptr;
    // This may point at the font just deleted, so it is cleared with it.
    s.drawingFont = nullptr;
    // The id is freed only while it still leads to the image made here; otherwise it may belong to
    // another texture by now.
    if (s.builtInImage != nullptr && GR_Texture_Get(s.builtInTexture) == s.builtInImage)
        GR_Texture_Free(s.builtInTexture);
    s.builtInTexture = -1;
    s.builtInImage = nullptr;
    Text_ResetState();
}
