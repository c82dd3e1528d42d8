// The render and sampler states that scripts exchange as a map: the key
// tables, and building or applying a map of them.
#pragma once
#include <cstdint>

struct GpuStateKey {
    const char* name;
    int32_t index;   // render-state or sampler-state number
    bool isFloat;    // the 32-bit state holds a float's bits
};

constexpr int32_t GPU_RENDER_KEY_COUNT = 18;
constexpr int32_t GPU_SAMPLER_KEY_COUNT = 10;
extern const GpuStateKey g_GpuRenderKeys[GPU_RENDER_KEY_COUNT];
extern const GpuStateKey g_GpuSamplerKeys[GPU_SAMPLER_KEY_COUNT];

// A new map of the 98 current wanted states; its id, -1 when it could not be made.
int32_t GpuState_MakeMap();
// Sets every state named by a string key of the map. False (nothing set) when
// the id names no map. Sampler keys naming a stage outside 0..7 are skipped.
bool GpuState_ApplyMap(int32_t mapId);
