/*
 * Times nested phases of a frame as bars and derives the frame time, the rates and the per-frame
 * counts from them. A reset opens "Total" as bar 0, begin and end calls push and pop bar indices
 * on a stack in the shared g_FrameStatistics, and the measuring step reads bar 0 and the counters.
 * The colour helpers at the end touch none of this state.
 */
#include "graphics/frame_statistics.h"

#include <cmath>

#include "base/timing.h"
#include "graphics/graphics_backend.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"

FrameStatistics g_FrameStatistics;

void GR_TimingBarsReset() {
    FrameStatistics& f = g_FrameStatistics;
    f.depth = 0;
    f.frameStarted = true;
    f.frameStart = Timing_Time();
    f.barCount = 0;
    g_TextureLayer.swapCount = 0;
    f.drawCallBase = g_BatchStatistics.drawCalls;
    // Must come after frameStarted is set, or the begin call would reset again without end.
    GR_TimingBarBegin(0xFF000080u, "Total");
}

void GR_TimingBarBegin(uint32_t colour, const char* label) {
    FrameStatistics& f = g_FrameStatistics;
    if (!f.frameStarted) GR_TimingBarsReset();
    if (f.depth >= kMaxTimingBars) return;
    // A bar past the limit is not recorded, but its end still pops.
    if (f.barCount >= kMaxTimingBars) {
        f.open[f.depth++] = -1;
        return;
    }
    TimingBar& b = f.bars[f.barCount];
    b.start = b.end = Timing_Time();
    b.colour = colour;
    // Only the pointer is kept, so a label must outlive the frame's statistics; string literals
    // do.
    b.label = label != nullptr ? label : "";
    f.open[f.depth++] = f.barCount++;
}

void GR_TimingBarEnd() {
    FrameStatistics& f = g_FrameStatistics;
    if (f.depth == 0) return;
    const int32_t bar = f.open[--f.depth];
    if (bar >= 0) f.bars[bar].end = Timing_Time();
}

void GR_MeasureFrame() {
    FrameStatistics& f = g_FrameStatistics;
    if (!f.frameStarted) GR_TimingBarsReset();
    if (f.depth > 0) {
        const int32_t bar = f.open[f.depth - 1];
        if (bar >= 0) f.bars[bar].end = Timing_Time();
    }
    f.depth = 0;
    f.frameTime = f.bars[0].end - f.bars[0].start;
    const int64_t withFlip = f.frameTime + static_cast<int64_t>(g_GraphicsBackEnd.flipTime);
    // A frame of 15000 µs with a flip of 1667 µs shows 59 here, while fpsReal, without the flip,
    // is about 66.7.
    f.fps = withFlip > 0 ? static_cast<int32_t>(1000000.0f / static_cast<float>(withFlip)) : 0;
    f.fpsReal = f.frameTime > 0 ? 1000000.0f / static_cast<float>(f.frameTime) : 0.0f;
    f.textureSwaps = g_TextureLayer.swapCount;
    f.drawCalls = static_cast<int32_t>(g_BatchStatistics.drawCalls - f.drawCallBase);
    ++f.frameCounter;
}

float GR_GetRealFPS() { return g_FrameStatistics.fpsReal; }
int32_t GR_GetFrameCounter() { return g_FrameStatistics.frameCounter; }

int32_t GR_AlphaToByte(float alpha) {
    // Written as a negation so that NaN also gives 0.
    if (!(alpha > 0.0f)) return 0;
    if (alpha > 1.0f) alpha = 1.0f;
    return static_cast<int32_t>(alpha * 255.0f);
}

uint32_t GR_ColourPack(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t alpha) {
    return alpha << 24 | (c0 & 255u) << 16 | (c1 & 255u) << 8 | (c2 & 255u);
}

uint32_t GR_ColourMergeAlpha(uint32_t colour, uint32_t alphaByte) { return (colour & 0xFFFFFFu) | alphaByte << 24; }

uint32_t GR_ColourLerp(uint32_t c1, uint32_t c2, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const float a = static_cast<float>((c1 >> shift) & 255u), b = static_cast<float>((c2 >> shift) & 255u);
        // Rounds to nearest: from 0 to 255 at t = 0.25 gives 63.75, stored as 64. The alpha byte
        // of the result stays 0.
        out |= (static_cast<uint32_t>(std::lround(b * t + a * (1.0f - t))) & 255u) << shift;
    }
    return out;
}
