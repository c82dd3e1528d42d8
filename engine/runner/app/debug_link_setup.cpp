#include "runner/app/debug_link_setup.h"

#include <string>
#include <vector>

#include "base/console.h"
#include "net/debug_hooks.h"
#include "net/debug_link.h"
#include "net/debug_packet.h"
#include "room/room.h"
#include "runner/app/main_loop.h"
#include "runner/app/runner_startup.h"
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
void RestartGame() { New_Room = kRestartRoom; }

uint32_t WriteInstanceList(DebugWriter& w) {
    CRoom* room = g_RunRoom;
    if (room == nullptr) return 0;
    uint32_t n = 0;
    for (CInstance* i = room->m_pActiveFirst; i != nullptr; i = i->m_pNext, ++n) {
        w.U32(static_cast<uint32_t>(i->i_id));
        w.U32(static_cast<uint32_t>(i->i_objindex));
    }
    return n;
}

bool DebugConnected() { return Debug_IsConnected(); }
bool PollWhilePaused() { return Debug_PollWhilePaused(); }

}  // namespace debug_link_setup_detail

void Runner_InstallDebugLinkHooks() {
    using namespace debug_link_setup_detail;
    DebugLinkHooks_Reset();
    g_DebugLinkHooks.isPaused = IsPaused;
    g_DebugLinkHooks.setPaused = SetPaused;
    g_DebugLinkHooks.setFrameWait = SetFrameWait;
    g_DebugLinkHooks.framesPerSecond = FramesPerSecond;
    g_DebugLinkHooks.realFrameRate = RealFrameRate;
    g_DebugLinkHooks.restartGame = RestartGame;
    g_DebugLinkHooks.writeInstanceList = WriteInstanceList;
    g_ScriptHost.debugIsConnected = DebugConnected;
    g_ScriptHost.debugPollWhilePaused = PollWhilePaused;
}

void Runner_StartDebugLink() {
    const std::vector<std::string>& args = g_RunnerStartup.processArgs;
    bool enable = false, wait = false;
    for (const std::string& a : args) {
        if (a == "-debugger") enable = true;
        if (a == "-debugger_wait") enable = wait = true;
    }
    if (!enable) return;
    if (!DebugLink_Enable(kDebugDefaultPort, wait)) g_pReleaseConsole->Output("Debugger link could not listen\n");
}
