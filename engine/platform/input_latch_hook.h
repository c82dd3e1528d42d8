// A way in at the per-step input latch for a host that drives the game
// without a person (the game's test host): IO_Update calls the hook right
// after the live input was latched and before the pads and virtual buttons
// are read, so what it writes into the latched half of the input state
// (mouse devices, edges, wheel) is exactly what the step sees. Null (the
// default): nothing runs. Playback does not call it.
#pragma once

extern void (*g_InputLatchHook)();
