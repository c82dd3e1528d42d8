// The lights: the back-end table the built-in lit shaders are fed from
// (ambient and eight lights), and the script-side record that the light
// getters answer. The two differ in the sign of directional vectors and in
// their defaults.
#pragma once
#include <cstdint>

constexpr int32_t MAX_LIGHTS = 8;

struct GraphicsLight {
    bool enabled = false;
    int32_t type = 0;                   // 0 directional, 1 point
    float posRange[4] = {0, 0, 0, 0};   // direction it shines in, or position; then range
    float colour[4] = {0, 0, 0, 0};
};

struct LightState {
    float ambient[4] = {0, 0, 0, 1};
    GraphicsLight lights[MAX_LIGHTS] = {{false, 0, {0, 0, 0, 0}, {1, 0, 0, 0}}};
    int32_t directionalCount = 0;       // enabled lights of each type, counted at Light_Enable
    int32_t pointCount = 0;
};

extern LightState g_LightState;

// What scripts defined, as they read it back.
struct LightRecord {
    uint32_t ambient = 0xFFFFFFFFu;
    float direction[MAX_LIGHTS][4] = {};   // towards the light, w 1; zero for point lights
    float posRange[MAX_LIGHTS][4] = {};    // point lights: x, y, z, range
    float colour[MAX_LIGHTS][4] = {};
    float enable[MAX_LIGHTS] = {};
    int32_t type[MAX_LIGHTS] = {};
};

extern LightRecord g_LightRecord;

// The larger of the numbers of enabled directional and enabled point lights.
int32_t Light_Count();

// Back-end table. Colours are 0x00BBGGRR; the index is taken modulo 8.
void Light_DefineAmbient(uint32_t colour);
void Light_DefineDirection(int32_t index, uint32_t colour, float x, float y, float z);
void Light_DefinePoint(int32_t index, uint32_t colour, float x, float y, float z, float range);
void Light_Enable(int32_t index, bool on);

// Both tables, as the light built-ins change them; false for an index
// outside 0..7 (nothing changes).
bool Lights_DefineAmbient(uint32_t colour);
bool Lights_DefineDirection(int32_t index, float dx, float dy, float dz, uint32_t colour);
bool Lights_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
bool Lights_Enable(int32_t index, bool on);
// [enable, type, v.x, v.y, v.z, v.w, colour] of the record; false for a bad index.
bool Lights_Get(int32_t index, double out[7]);
