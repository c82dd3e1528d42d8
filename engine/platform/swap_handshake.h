// A test harness's look at every frame the window shows: with
// ZIVUZO_SWAP_HANDSHAKE naming a folder, each swap (once the window system
// has the frame) writes FOLDER/frame, "N STATE GAME WIDTH HEIGHT" (the
// frame's number from 1, the engine state, 1 for a game frame, the size it
// was drawn for), and waits until FOLDER/ack holds N, so that the harness
// reads the screen while that frame stands. Off unless the variable is set.
// A harness answers the first frame within half a second or writes an
// answer below 1 to FOLDER/ack before the start; when neither happens (the
// folder missing or empty) the hook says so once on standard error and
// goes off, and the frames are shown without waiting.
#pragma once
#include <cstdint>

// Whether the handshake is on (the environment is read once).
bool SwapHandshake_Armed();
// The frame just swapped is on the screen: reports it and waits for the
// harness (a quit signal, a first frame left unanswered, or a minute without
// an answer, ends the handshake).
void SwapHandshake_FrameShown(int32_t drawnWidth, int32_t drawnHeight);
