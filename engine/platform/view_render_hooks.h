// The graphics side of the GL view's frame brackets, and the view's part of a
// display reset. The platform sits below graphics, so the view reaches the
// back end only through `g_ViewRenderHooks`, which the runner fills once the
// program starts; a null entry is skipped.
#pragma once
#include <cstdint>

struct ViewRenderHooks {
    // Start of a timer pass, after the view measured its drawable (pixels):
    // records the back-buffer size and pushes one render-target level.
    void (*beginFrame)(int32_t backWidth, int32_t backHeight) = nullptr;
    // Blending and the depth test as the render-state cache holds them, so
    // that what the cache believes stays what GL has. Null (no back end): the
    // view turns both on itself.
    void (*syncDrawStates)() = nullptr;
    // End of a timer pass: pops the render-target level, window framebuffer bound.
    void (*endFrame)() = nullptr;
    // False when the back end runs and its last frame asked for no flip.
    bool (*flipWanted)() = nullptr;
    // The frame's first clear of the window (black, colour and depth): true
    // when the back end takes it over, to make it before anything else uses
    // the window, or to leave it out when a clear of the whole window that
    // covers it comes first. False (or null): the view clears now.
    bool (*clearWindow)() = nullptr;
};
extern ViewRenderHooks g_ViewRenderHooks;

// The view's part of a display reset: brings the window's full-screen state
// to the requested one, logs the reset and sets the swap wait to `vsync`.
// Always succeeds.
bool Shell_ResetGLView(int32_t vsync);
// How many display resets the view has made since the program started (a
// frame that makes one pays for the window's mode change and the swap wait).
int32_t Shell_ResetCount();
