// The text layer: the selected font and alignment, measuring and drawing
// texts through the font they resolve to. Every operation resolves the
// drawing font first (the selected font, else the built-in font), so a
// deleted or replaced font takes effect at once.
#pragma once
#include <cstdint>

class CFontLW;

// The font table lives above graphics; the text layer reaches it here
// (filled at start-up; the default knows no fonts).
struct TextFontHooks {
    CFontLW* (*fontData)(int32_t id) = nullptr;
};
extern TextFontHooks g_TextFontHooks;

struct TextState {
    int32_t selectedFont = -1;
    CFontLW* builtInFont = nullptr;
    CFontLW* drawingFont = nullptr;
    int32_t hAlign = 0;   // 0 left, 1 centre, 2 right
    int32_t vAlign = 0;   // 0 top, 1 middle, 2 bottom
    int32_t builtInTexture = -1;
    const void* builtInImage = nullptr;   // the texture object behind builtInTexture
};
extern TextState g_TextState;

void Text_SetFont(int32_t id);
void Text_SetHAlign(int32_t v);
void Text_SetVAlign(int32_t v);
// The drawing font of the next operation (made current in g_TextState).
CFontLW* Text_GetFont();
// The built-in font, made on first need.
CFontLW* Text_BuiltInFont();

// Texts are writable zero-terminated UTF-8 copies (see text_layout.h); a
// separation below 0 is the line height, a maximum width below 0 no wrapping.
int32_t Text_Width(char* text, int32_t separation, int32_t maxWidth);
int32_t Text_Height(char* text, int32_t separation, int32_t maxWidth);
void Text_Draw(char* text, int32_t separation, int32_t maxWidth, float x, float y);
void Text_DrawTransformed(char* text, int32_t separation, int32_t maxWidth, float x, float y, float xScale,
                          float yScale, float angle);
void Text_DrawColour(char* text, int32_t separation, int32_t maxWidth, uint32_t c1, uint32_t c2, uint32_t c3,
                     uint32_t c4, float x, float y, float alpha);
void Text_DrawTransformedColour(char* text, int32_t separation, int32_t maxWidth, uint32_t c1, uint32_t c2,
                                uint32_t c3, uint32_t c4, float x, float y, float xScale, float yScale, float angle,
                                float alpha);

// Game end (declared with the room drawing calls): no font selected, both
// alignments 0, draw colour opaque black.
void Text_ResetState();
// Runner shutdown: the built-in font and its image go, then the same resets.
void Text_Shutdown();

// Registers the text built-ins (draw_text family, string_width family,
// draw_set_font and the alignments); names with "colour" also as "color".
void InitTextFunctions();

// Entries the compiled game calls with plain arguments.
void DrawSetFont_Direct(int32_t font);
void DrawSetHAlign_Direct(int32_t alignment);
void DrawSetVAlign_Direct(int32_t alignment);
void DrawText_Direct(const char* text, float x, float y);
void DrawTextTransformed_Direct(const char* text, float x, float y, float xScale, float yScale, float angle);
void DrawTextColour_Direct(const char* text, float x, float y, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                           float alpha);
void DrawTextTransformedColour_Direct(const char* text, float x, float y, float xScale, float yScale, float angle,
                                      uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
void DrawTextExtColour_Direct(const char* text, float x, float y, int32_t separation, int32_t width, uint32_t c1,
                              uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
void DrawTextExtTransformedColour_Direct(const char* text, float x, float y, int32_t separation, int32_t width,
                                         float xScale, float yScale, float angle, uint32_t c1, uint32_t c2,
                                         uint32_t c3, uint32_t c4, float alpha);
