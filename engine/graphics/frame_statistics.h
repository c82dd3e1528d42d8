// Frame statistics: timed phases of a frame (timing bars), the per-frame
// texture-swap and draw-call counts, the frame counter and the frame rates,
// and the small colour helpers the drawing code shares.
#pragma once
#include <cstdint>

constexpr int32_t kMaxTimingBars = 1024;
// Microseconds across the whole window width when the bars are drawn (1/15 s).
constexpr float kTimingBarScale = 66666.664f;

struct TimingBar {
    int64_t start = 0, end = 0;   // microseconds
    uint32_t colour = 0;          // vertex colour 0xAABBGGRR
    const char* label = "";
};

struct FrameStatistics {
    int64_t frameStart = 0;
    bool frameStarted = false;
    int32_t barCount = 0;
    TimingBar bars[kMaxTimingBars];
    int32_t open[kMaxTimingBars];   // indices of open bars; -1 for one past the limit
    int32_t depth = 0;
    int64_t drawCallBase = 0;        // draw calls counted before this frame
    int32_t textureSwaps = 0, drawCalls = 0;   // of the last measured frame
    int32_t frameCounter = 0;
    float fpsReal = 0.0f;
    int32_t fps = 0;                 // displayed: frame time plus the flip
    int64_t frameTime = 0;           // microseconds, without the main loop's wait
};
extern FrameStatistics g_FrameStatistics;

// Starts a frame's statistics and opens the bar "Total".
void GR_TimingBarsReset();
void GR_TimingBarBegin(uint32_t colour, const char* label);
void GR_TimingBarEnd();

// The phases of a frame that open bars, with their colours (0xAABBGGRR).
constexpr uint32_t kBarClear = 0xFF808080u;
constexpr uint32_t kBarText = 0x00FFFF00u;
constexpr uint32_t kBarGarbageCollector = 0xFF808080u;
constexpr uint32_t kBarInput = 0xFF00FF00u;      // "IO&Zoko"
constexpr uint32_t kBarUpdate = 0xFF0000FFu;
constexpr uint32_t kBarDraw = 0xFF00FFFFu;
constexpr uint32_t kBarScroll = 0xFF008080u;
constexpr uint32_t kBarTimingWait = 0xFF804040u;

// Opens a bar for the lifetime of a scope.
struct TimingBarScope {
    TimingBarScope(uint32_t colour, const char* label) { GR_TimingBarBegin(colour, label); }
    ~TimingBarScope() { GR_TimingBarEnd(); }
    TimingBarScope(const TimingBarScope&) = delete;
    TimingBarScope& operator=(const TimingBarScope&) = delete;
};
// Closes the open bars and works out the frame time and rates (the end of a
// frame, before the overlay draws).
void GR_MeasureFrame();
float GR_GetRealFPS();
int32_t GR_GetFrameCounter();

int32_t GR_AlphaToByte(float alpha);
uint32_t GR_ColourPack(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t alpha);
uint32_t GR_ColourMergeAlpha(uint32_t colour, uint32_t alphaByte);
uint32_t GR_ColourLerp(uint32_t c1, uint32_t c2, float t);
