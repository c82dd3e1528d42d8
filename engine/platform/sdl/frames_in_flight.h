// A bound on the frames the GL may hold queued after their swaps. A swap
// that does not wait for the display (SDL's offscreen driver, a swap
// interval of 0, a software driver) lets the main thread run ahead of the
// GL: each frame queued holds its commands and buffers, so memory grows
// and the context's end waits for all of them. After each swap the view
// waits for the frame two swaps back to be done, through a fence where the
// GL has them, else for the GL to finish.
#pragma once

// After a swap: waits until at most kMaxFramesInFlight frames are queued.
void FramesInFlight_AfterSwap();
// Drops the fences of the current context, before that context goes.
void FramesInFlight_Forget();

constexpr int kMaxFramesInFlight = 2;
