// Settings every textured draw reads: the draw alpha, the depth of 2-D
// drawing, and the corner-id and surface-depth switches.
#pragma once
#include <cstdint>

struct DrawSettings {
    float drawAlpha = 1.0f;
    float depth = 0.0f;          // z of every 2-D vertex (-16000 .. 16000)
    bool cornerIds = false;      // shader_enable_corner_id
    bool surfaceDepth = true;    // surface_depth_disable's opposite: targets get depth
};
extern DrawSettings g_DrawSettings;

inline float GR_GetDrawAlpha() { return g_DrawSettings.drawAlpha; }
inline float GR_GetDepth() { return g_DrawSettings.depth; }
