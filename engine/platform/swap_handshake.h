// A test harness's look at every frame the window shows: with
// ZIVUZO_SWAP_HANDSHAKE naming a folder, each swap (once the window system
// has the frame) writes FOLDER/frame, "N STATE GAME WIDTH HEIGHT" (the
// frame's number from 1, the engine state, 1 for a game frame, the size it
// was drawn for), and waits until FOLDER/ack holds N, so that the harness
// reads the screen while that frame stands. Off unless the variable is set.
// Only answers to this run count: before its first frame the hook removes
// the FOLDER/ack an earlier run left. A harness answers the first frame
// within half a second, or announces itself before the start with 0 in
// FOLDER/ack in a folder no run has written a frame to (then the first frame
// waits as long as any). Only regular files are read and written there, and
// never with a wait: a named pipe, a device or a folder at FOLDER/ack,
// FOLDER/frame or the FOLDER/frame.part it is written through gives up. A
// wait given up (that, the first frame unanswered, a minute without an
// answer at a later one, a frame that cannot be written, an earlier answer
// that cannot be removed) says so once on standard error and turns the hook
// off: the frames are shown without waiting from there.
#pragma once
#include <cstdint>

// Whether the handshake is on (the environment is read once).
bool SwapHandshake_Armed();
// The frame just swapped is on the screen: reports it and waits for the
// harness (a quit signal ends the handshake silently; a wait given up says
// so, see above).
void SwapHandshake_FrameShown(int32_t drawnWidth, int32_t drawnHeight);
