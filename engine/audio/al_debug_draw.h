// The "Audio Debug!" overlay: one line per source (id, buffer, processed and
// queued counts, gain, label, position) and a bar per queued buffer. The
// caller that draws the debug overlay passes its text and rectangle routines.
#pragma once
#include <cstdint>

struct AudioDebugDrawer {
    // Pixel width of a text in the debug font.
    int32_t (*textWidth)(const char* text);
    // Text at (x, y) in two colours (ARGB).
    void (*text)(float x, float y, const char* text, uint32_t colour1, uint32_t colour2);
    // Filled rectangle.
    void (*rectangle)(float x, float y, float width, float height, uint32_t colour);
};

// Draws the current context's sources; nothing without a current context.
void Audio_DebugDraw(const AudioDebugDrawer& drawer);
