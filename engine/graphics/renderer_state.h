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
    // The window standing in for a surface: drawn with the surface's own
    // projection (renderTargetSign -1) through an upper-left clip origin, so
    // its rows come out as the surface's would; viewports and scissor boxes
    // are still placed in the window's bottom-up rows.
    bool clipUpperLeft = false;
    bool interpolationOption = false;  // the game's texture interpolation option
    // An orthographic projection set by the transform built-ins is in force:
    // sprite culling is off while it is.
    bool projectionOverride = false;
};

extern RendererState g_RendererState;

// Whether the GL target's rows lie bottom first (the window), so that
// viewports and scissor boxes are turned over.
inline bool GR_TargetRowsBottomUp() { return g_RendererState.renderTargetSign > 0 || g_RendererState.clipUpperLeft; }
