/*
 * Fills two tables of function pointers, one read by the debugger link and one by the script host,
 * and starts the link from the process arguments. Small adapters turn runner globals, the running
 * room's active list and the instance record writers into the signatures those tables want. The
 * link can thus pause, inspect or restart the game without knowing the runner's types. The
 * adapters keep no state except the watch instance, which is made on first request and then
 * reused.
 */
#include "runner/app/debug_link_setup.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/console.h"
#include "net/debug_commands.h"
#include "net/debug_hooks.h"
#include "net/debug_link.h"
#include "net/debug_packet.h"
#include "room/room.h"
#include "runner/app/debug_game_sections.h"
#include "runner/app/debug_instance_record.h"
#include "runner/app/main_loop.h"
#include "runner/app/runner_startup.h"
#include "script/vm/garbage_collector.h"
#include "script/vm/host.h"
#include "world/game_state.h"
#include "world/instance.h"

namespace debug_link_setup_detail {

constexpr int32_t kRestartRoom = -200;

bool IsPaused() { return g_MainLoop.paused; }
void SetPaused(bool paused) { g_MainLoop.paused = paused; }
void SetFrameWait(bool wait) { g_MainLoop.waitEnabled = wait; }
int32_t FramesPerSecond() { return g_RunnerGlobals.m_fps; }
float RealFrameRate() { return g_RunnerGlobals.m_fpsReal; }
// Only stores the request in New_Room; the restart itself does not happen inside this call.
void RestartGame() { New_Room = kRestartRoom; }

// Writes an id and object index pair for each active instance and returns the number of pairs,
// which is known only after the walk. Three instances give six values and a result of 3; without a
// running room nothing is written and the result is 0.
uint32_t WriteInstanceList(DebugWriter& w) {
    CRoom* room = g_RunRoom;
    if (room == nullptr) return 0;
    uint32_t n = 0;
    for (CInstance* i = room->m_pActiveFirst; i != nullptr; i = i->m_pNext(), ++n) {
        w.U32(static_cast<uint32_t>(i->i_id));
        w.U32(static_cast<uint32_t>(i->i_objindex));
    }
    return n;
}

int32_t InstanceId(const CInstance* i) { return i != nullptr ? i->i_id : 0; }
ZoObjectBase* ObjectOfInstance(CInstance* i) { return i; }

// The instance that watch code runs as while no script runs: made once, kept
// out of every list, marked by the collector as a root.
CInstance* g_watchInstance = nullptr;
// Without this mark the collector would see no reference to the instance, as it is in no list, and
// could free it while the pointer here still names it.
void MarkWatchInstance(void* marker, TGCMarkValue, TGCMarkObject markObject) {
    if (g_watchInstance != nullptr) markObject(marker, g_watchInstance);
}
CInstance* WatchInstance() {
    // The root provider is registered in the same branch that makes the instance, so repeated
    // calls do not register it twice.
    if (g_watchInstance == nullptr) {
        g_watchInstance = new CInstance(0, 0, false, 0.0f, 0.0f);
        ObjectGC_AddRootProvider(MarkWatchInstance);
    }
    return g_watchInstance;
}

bool DebugConnected() { return Debug_IsConnected(); }
bool PollWhilePaused() { return Debug_PollWhilePaused(); }
void ModalBegin() { Debug_ModalDialogBegin(); }

}  // namespace debug_link_setup_detail

void Runner_InstallDebugLinkHooks() {
    using namespace debug_link_setup_detail;
    // The reset must come before the assignments, or it would undo them.
    DebugLinkHooks_Reset();
    g_DebugLinkHooks.isPaused = IsPaused;
    g_DebugLinkHooks.setPaused = SetPaused;
    g_DebugLinkHooks.setFrameWait = SetFrameWait;
    g_DebugLinkHooks.framesPerSecond = FramesPerSecond;
    g_DebugLinkHooks.realFrameRate = RealFrameRate;
    g_DebugLinkHooks.restartGame = RestartGame;
    g_DebugLinkHooks.writeInstanceList = WriteInstanceList;
    g_DebugLinkHooks.writeInstance = Runner_DebugWriteInstanceById;
    g_DebugLinkHooks.instanceId = InstanceId;
    g_DebugLinkHooks.objectOfInstance = ObjectOfInstance;
    g_DebugLinkHooks.writeInstanceOf = Runner_DebugWriteInstance;
    g_DebugLinkHooks.watchInstance = WatchInstance;
    g_DebugLinkHooks.writeObjectsSection = Runner_DebugWriteObjects;
    g_DebugLinkHooks.writeCreationCodeSection = Runner_DebugWriteCreationCode;
    g_ScriptHost.debugIsConnected = DebugConnected;
    g_ScriptHost.debugPollWhilePaused = PollWhilePaused;
    g_ScriptHost.debugModalBegin = ModalBegin;
    g_ScriptHost.debugModalEnd = Debug_ModalDialogEnd;
    g_ScriptHost.debugEventTag = Debug_RaiseEventTag;
    // The error text that holds the game reaches the IDE with the next state.
    g_ScriptHost.debugSetPendingMessage = Debug_SetPendingText;
}

void Runner_StartDebugLink() {
    const std::vector<std::string>& args = g_RunnerStartup.processArgs;
    bool enable = false, wait = false;
    long pingPort = 0;
    // The ping option alone does not enable the link, but "-debugger_wait" does without
    // "-debugger". A port that is not a number parses as 0 and is ignored below.
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "-debugger") enable = true;
        if (a == "-debugger_wait") enable = wait = true;
        // The IDE's UDP port on this machine, to announce the link to.
        if (a == "-debugger_ping" && k + 1 < args.size()) pingPort = std::strtol(args[k + 1].c_str(), nullptr, 10);
    }
    if (!enable) return;
    // A failed start is only logged, and the game runs on without a debugger.
    if (!DebugLink_Enable(DebugLink_ConfiguredPort(), wait)) {
        g_pReleaseConsole->Output("Debugger link could not listen\n");
        return;
    }
    // The announcement follows a successful start, and its socket is made only once the target has
    // been accepted.
    if (pingPort > 0 && DebugLink_SetPingTarget("127.0.0.1", static_cast<uint32_t>(pingPort))) DebuggerCreateIPSocket();
}
