// The main loop: one MainLoopIteration per frame chooses the frame rate,
// waits out the rest of the frame, updates sound, runs one game step between
// the start and the end of a graphics frame and then carries out the room
// change the step asked for (a room, end, restart, load, quit).
#pragma once
#include <cstdint>

struct MainLoopState {
    bool running = false;
    bool paused = false;
    int64_t frameStart = 0;        // microseconds: when this frame's step began
    int32_t frameRate = 60;        // frames per second in use this frame
    int64_t secondStart = 0;
    int32_t framesThisSecond = 0;
    int32_t displayResetCountdown = 0;
    int32_t timingMethod = 0;      // 0 lets the loop align to the display
    bool waitEnabled = true;       // off: the loop never sleeps
    int32_t swapInterval = 1;
    // Whether the swap waits for the display's refreshes, judged over each
    // run of frames held to it (no vertical blank, as on a virtual screen,
    // gives frames faster than the display refreshes), and the frames
    // watched for it. The frame waits out its time either way.
    bool swapPaces = true;
    int32_t heldFrames = 0;
    int64_t heldSpan = 0;
};
extern MainLoopState g_MainLoop;

// Enters the main loop: starts the game in its first room.
void Run_Start();
// One frame; answers the frame rate for the next frame.
int32_t MainLoopIteration();
// Empties the pending object-change and depth-change lists.
void MainLoop_InitCounters();
// Destroys the carried persistent instances and the running rooms.
void MainLoop_Free();

// The frame rate this frame runs at (new-format data: the game-speed timer,
// at least 1 while a rate is wanted, 60 without one; older data: the room
// speed, raised to 1 in the room, or 60 without a room). *noWait is set when
// the loop must not sleep (new-format data without a wanted rate).
int32_t MainLoop_ChooseFrameRate(bool* noWait);
// Microseconds left to wait in a frame of `frameRate` after `elapsed`
// microseconds, within 0 .. 1000000.
int64_t MainLoop_FrameWait(int32_t frameRate, int64_t elapsed);
// The swap interval that holds presentation to the display for the rate, or
// 0 when the rate does not divide the refresh rate closely (the loop sleeps).
int32_t MainLoop_DisplaySwapInterval(double refreshRate, int32_t frameRate, int32_t vsync);
// Counts a frame held to the display (`elapsed`: the last frame's length in
// microseconds without the loop's own wait, `interval` refreshes each at
// `refreshRate`); false while the last judged run shows that the swap does
// not wait.
bool MainLoop_SwapPaces(int32_t interval, double refreshRate, int64_t elapsed);

// The runner's hooks: start, one frame (false once the game stopped), and
// the game end at shutdown.
void MainLoop_InstallHooks();
