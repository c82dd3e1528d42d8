// The simple 3-D mode of scripts: the mode switch, the depth of 2-D drawing,
// the lighting flag and the view frustum that scripts build and test against.
#pragma once
#include <cstdint>

struct D3DScriptState {
    bool lighting = false;   // last d3d_set_lighting / draw_set_lighting
    float frustum[6][4] = {
        {-99999.0f, -99999.0f, -99999.0f, 0.0f}, {-99999.0f, -99999.0f, -99999.0f, 0.0f},
        {-99999.0f, -99999.0f, -99999.0f, 0.0f}, {-99999.0f, -99999.0f, -99999.0f, 0.0f},
        {-99999.0f, -99999.0f, -99999.0f, 0.0f}, {-99999.0f, -99999.0f, -99999.0f, 0.0f},
    };
};
extern D3DScriptState g_D3DScriptState;

// Switches 3-D mode; a real change flushes the batch and turns perspective and
// the depth test with it (depth writes stay as they are). Always true.
bool GR_D3D_Enable(bool on);
// Depth of 2-D drawing: clamped to -16000..16000 in 3-D mode or layer-era
// data, else 0.
void GR_SetDepth(float value);
// The lighting flag and render state 21.
void GR_D3D_SetLightingFlag(bool on);

// Six planes from the current view and projection; the test answers true when
// the sphere lies on the inner side of (or crosses) every plane.
void Frustum_Build();
bool Frustum_TestSphere(float x, float y, float z, float radius);

// True while a script-made orthographic projection is in force; sprite
// drawing then skips its off-screen test.
extern bool g_ProjectionOverride;
