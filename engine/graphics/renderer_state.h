// Run-wide flags of the renderer that the render-state setters, the batch and
// the shader manager read. The back end's start-up sets them.
#pragma once
#include <cstdint>

struct RendererState {
    bool initialised = false;          // graphics start-up has run
    bool mode3D = false;               // d3d_start .. d3d_end
    int32_t shaderFlag = 0;            // 1: GLSL programs can be built and used
    bool buffersUsable = false;        // GL buffer objects can be made
    int32_t renderTargetSign = 1;      // +1 back buffer, -1 a surface is the target
    bool interpolationOption = false;  // the game's texture interpolation option
    // An orthographic projection set by the transform built-ins is in force:
    // sprite culling is off while it is.
    bool projectionOverride = false;
};

extern RendererState g_RendererState;
