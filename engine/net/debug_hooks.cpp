// Defaults of the debugger link's hook table: a paused flag of its own and
// an empty world.
#include "net/debug_hooks.h"

#include "net/debug_packet.h"

namespace debug_hooks_detail {
bool g_paused = false;
bool IsPaused() { return g_paused; }
void SetPaused(bool p) { g_paused = p; }
void SetFrameWait(bool) {}
int32_t Fps() { return 0; }
float RealFps() { return 0.0f; }
void Nothing() {}
uint32_t NoInstances(DebugWriter&) { return 0; }
bool NoInstance(int32_t, DebugWriter&) { return false; }
int32_t NoId(const CInstance*) { return 0; }
ZoObjectBase* NoObject(CInstance*) { return nullptr; }
bool NoInstanceOf(CInstance*, DebugWriter&) { return false; }
CInstance* NoWatchInstance() { return nullptr; }
void NoObjects(DebugWriter& w) { w.U32(0); }
void NoRooms(DebugWriter& w) { w.U32(0); }
}  // namespace debug_hooks_detail

namespace debug_hooks_detail {
constexpr DebugLinkHooks kDefaults{IsPaused,     SetPaused, SetFrameWait, Fps,          RealFps,
                                   Nothing,      Nothing,   NoInstances,  NoInstance,   NoId,
                                   NoObject,     NoInstanceOf, NoWatchInstance, NoObjects, NoRooms};
}

DebugLinkHooks g_DebugLinkHooks = debug_hooks_detail::kDefaults;

void DebugLinkHooks_Reset() { g_DebugLinkHooks = debug_hooks_detail::kDefaults; }
