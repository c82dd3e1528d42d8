// Work done while the splash is on the screen, ahead of the start-up
// sequence that would otherwise do it before the game's first frame: the
// texture sheets decoded and the heap's reserve made ready, on a thread of
// its own. Nothing it does is seen: the first frame takes the same pixels.
#pragma once

// Starts the thread (from the shell's splash hook); once per loaded game.
void Runner_StartWorkAhead();
// Stops it (what it is doing ends first) and drops what it made that was not
// taken: before the game file is freed.
void Runner_StopWorkAhead();
