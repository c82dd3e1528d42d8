// The audio layer's debug overlay.
#include "audio/al_enums.h"
#include "audio/al_debug_draw.h"

#include <cstdio>

#include "audio/al_context.h"

namespace {
// Draws one text row per playing, paused or stopped source of the current context, followed by
// bars for its queued buffers. Column positions come from widths measured in the debug font, and
// StateColour both tints a row and decides whether it appears. The row position moves down once
// per drawn source, so skipped ones leave no gap.
constexpr uint32_t kTextColour = 0x0FF00000;
constexpr float kLine = 14.0f;

// 0 doubles as the mark for a source that gets no row, such as one in AL_INITIAL, so a state to be
// drawn needs a nonzero colour.
uint32_t StateColour(int32_t state) {
    switch (state) {
        case AL_PLAYING: return 0xFFFFFFFF;
        case AL_PAUSED: return 0xFF00FFFF;
        case AL_STOPPED: return 0xFF0000FF;
        default: return 0;
    }
}
}  // namespace

void Audio_DebugDraw(const AudioDebugDrawer& drawer) {
    if (!drawer.textWidth || !drawer.text || !drawer.rectangle) return;
    const float w3 = static_cast<float>(drawer.textWidth("MMM"));
    const float w5 = static_cast<float>(drawer.textWidth("MMMMM"));
    const float w8 = static_cast<float>(drawer.textWidth("MMMMMMMM"));
    ALCurrentContextLock context;
    if (!context) return;
    drawer.text(10, 100, "Audio Debug!", kTextColour, 0xFFFFFFFF);
    drawer.text(10, 114, "Active Sources", kTextColour, 0xFFFFFFFF);

    char text[64];
    float y = 128;
    for (const ALsource* s = context->sourceHead; s; s = s->next) {
        const uint32_t c = StateColour(s->state);
        if (c == 0) continue;
        // The columns share `text`, so its characters hold just until the next snprintf.
        auto number = [&](float x, long long value) {
            std::snprintf(text, sizeof text, "%lld", value);
            drawer.text(x, y, text, kTextColour, c);
        };
        number(10, s->id);
        number(10 + w3, s->buffer ? static_cast<long long>(s->buffer->id) : -1);
        number(10 + 2 * w3, s->buffersProcessed);
        number(10 + 3 * w3, s->buffersQueued);
        // Gain in 16.16 fixed point: 0.5 shows as 32768.
        number(10 + 4 * w3, static_cast<long long>(s->currentGain * 65536.0f));
        const float x5 = 10 + 4 * w3 + w5;
        std::snprintf(text, sizeof text, "%-10s", s->buffer ? s->buffer->label.c_str() : "none");
        drawer.text(x5, y, text, kTextColour, c);
        std::snprintf(text, sizeof text, "%08x", s->samplePosition);
        drawer.text(x5 + 2 * w8, y, text, kTextColour, c);

        float x = x5 + 3 * w8;
        for (const ALbuffer* b = s->queueHead; b; b = b->nextQueued) {
            drawer.rectangle(x, y, 100, kLine, c);
            std::snprintf(text, sizeof text, "%u", b->id);
            drawer.text(x + 40, y, text, 0, 0xFFFF0000);
            // The play position within the current buffer's bar: frame 12000 of 48000 lands 25
            // pixels in. The frameCount test keeps the division from zero.
            if (b == s->buffer && b->frameCount > 0)
                drawer.rectangle(x + static_cast<float>(s->samplePosition) * 100.0f / static_cast<float>(b->frameCount), y,
                                 1, kLine, 0xFFFF0000);
            x += 105;
        }
        y += kLine;
    }
}
