// The world's side of the debugger link: instance ids, the instance record
// and the room's instance list, written into debugger replies.
#pragma once
#include <cstdint>

class DebugWriter;
struct CInstance;

// The instance record of a game instance; false (nothing written) when the
// pointer is null or not a game instance.
bool Runner_DebugWriteInstance(CInstance* instance, DebugWriter& w);
// The record of the live instance with that id; false when there is none.
bool Runner_DebugWriteInstanceById(int32_t id, DebugWriter& w);
