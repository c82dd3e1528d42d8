// A recording of a frame's GL calls (or of a few frames in a row) for a
// plain GL program to replay, and a shown-frame counter, both for the
// benches. Nothing is wrapped or counted unless the environment asks for it:
//
//   ZIVUZO_GL_RECORD=FILE        records a frame to FILE: every object the
//                                frame may use as it stands at the frame's
//                                start (textures read back, buffers, programs
//                                with their sources, bindings and uniforms,
//                                framebuffers and renderbuffers), the GL state,
//                                every call of the frame in order with its
//                                data, the point of the swap and the window's
//                                pixels at that swap.
//   ZIVUZO_GL_RECORD_FRAME=N     the frame recorded: the Nth pass after the
//                                back end started; without it, the first pass
//                                after the process gets SIGUSR1.
//   ZIVUZO_GL_RECORD_FRAMES=N    how many frames in a row to record from there
//                                (default 1): their calls follow one another,
//                                each ending at its swap; the pixels are the
//                                first swap's.
//   ZIVUZO_FRAME_COUNTER=FILE    a 64-bit count of shown frames at the start
//                                of FILE (mapped shared, bumped at each swap).
//
// The file's layout is written down in bench/frame_replay/frame_replay.cpp,
// which reads it.
#pragma once

// Wraps the GL tables (the back end's and the shell's) and the view's frame
// hooks when the environment asks for a recording or a counter. Called once
// the tables are loaded.
void GLRecord_InstallFromEnvironment();
