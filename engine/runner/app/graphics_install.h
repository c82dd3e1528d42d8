// The runner's graphics wiring: the back end started once the window and its
// GL context exist, shut down with the runner, and the GL view's frame
// brackets routed into the texture layer and the render-state cache.
#pragma once

// Fills the graphics entries of `g_RunnerHooks` and `g_ViewRenderHooks`
// (entries already set are kept).
void Runner_InstallGraphicsHooks();

// The start-up's graphics step: starts the back end on the view's GL context
// with the game's interpolation and keep-aspect options. Without a context
// (-headless) there is nothing to start and the step succeeds. False when the
// back end reports a failure.
bool Runner_InitGraphics();
// Frees the back end's GPU objects and textures while the context still
// exists; does nothing when the back end never started.
void Runner_ShutdownGraphics();
