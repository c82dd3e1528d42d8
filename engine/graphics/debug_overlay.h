// The debug overlay drawn at the end of every frame over everything: the
// frame-rate line with the texture swaps and draw calls, the timing bars, the
// header with the runner's version and a close box, and the audio debug
// views; the 2-D overlay mode it draws in (also used by the virtual keys);
// and text in the built-in debug font.
#pragma once
#include <cstdint>

// Debug overlay flags (g_RunnerSettings.debugOverlayFlags).
enum DebugOverlayFlag : int32_t {
    DEBUG_OVERLAY_HEADER = 1,
    DEBUG_OVERLAY_FPS = 2,
    DEBUG_OVERLAY_MENU = 8,
    DEBUG_OVERLAY_AUDIO = 16,
    DEBUG_OVERLAY_AUDIO_GROUP = 32,
};

// What the overlay asks of the layers above: the area the pointer is mapped
// to (the room, view 0's port, or false for the back buffer), whether the
// runner is paused (no timing bars then) and the audio debug views.
// Defaults: the back buffer, not paused, no audio views.
struct DebugOverlayHooks {
    bool (*pointerArea)(int32_t* width, int32_t* height) = nullptr;
    bool (*runnerPaused)() = nullptr;
    void (*audioDebugDraw)() = nullptr;
    void (*audioGroupDebugDraw)() = nullptr;
};
extern DebugOverlayHooks g_DebugOverlayHooks;

// The debug font's glyph table: {x, y, width, height} for codes 32 to 136 on
// the 256 x 128 image of resource entry 15. No text is drawn until it is set.
extern const uint8_t* g_pDebugFontGlyphs;
constexpr int32_t kDebugFontFirst = 32;
constexpr int32_t kDebugFontGlyphs = 105;

// Makes the font texture (once) and resets the bar state.
void GR_InitDebugOverlay();
// The end-of-frame pass: measures the frame, handles the pointer, draws what
// the flags ask for.
void GR_DrawDebugOverlay();
void GR_BeginOverlay2D();
void GR_EndOverlay2D();
// Debug text; colours are vertex colours 0xAABBGGRR. Answers the width drawn.
int32_t GR_DebugTextDraw(uint32_t colour, const char* text, int32_t maxChars, float x, float y, float xScale,
                         float yScale);
int32_t GR_DebugTextF(uint32_t outline, uint32_t colour, const char* format, float x, float y, ...)
    __attribute__((format(printf, 3, 6)));
void GR_DebugTextCentredF(uint32_t colour, const char* format, float y, float areaWidth, ...)
    __attribute__((format(printf, 2, 5)));
void GR_DebugTextAtF(uint32_t colour, const char* format, float x, float y, ...) __attribute__((format(printf, 2, 5)));
int32_t GR_DebugTextWidth(const char* text, int32_t maxChars);
int32_t GR_DebugLineSpacing();
void GR_DebugFillRect(uint32_t colour, float x, float y, float width, float height);
// One click of the pointer, in pointer-area pixels (what a button release of
// device 0 feeds each frame).
void GR_DebugOverlayClick(int32_t px, int32_t py);
