// The eight lights and the ambient colour the lit shaders are fed from.
#pragma once
#include <cstdint>

constexpr int32_t MAX_LIGHTS = 8;

struct GraphicsLight {
    bool enabled = false;
    int32_t type = 0;                   // 0 directional, 1 point
    float posRange[4] = {0, 0, 0, 0};   // direction or position, then range
    float colour[4] = {0, 0, 0, 0};
};

struct LightState {
    float ambient[4] = {0, 0, 0, 0};
    GraphicsLight lights[MAX_LIGHTS];
};

extern LightState g_LightState;

// The larger of the numbers of enabled directional and enabled point lights.
int32_t Light_Count();
