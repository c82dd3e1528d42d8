// The main loop iteration and its entry.
#include "runner/app/main_loop.h"

#include <cmath>

#include "graphics/camera_views.h"
#include "platform/dialogs.h"
#include "platform/gestures.h"
#include "platform/highscore.h"
#include "platform/input_state.h"
#include "audio/audio_frame.h"
#include "base/console.h"
#include "base/memory_manager.h"
#include "base/profiler.h"
#include "base/timing.h"
#include "graphics/frame_statistics.h"
#include "graphics/frame.h"
#include "net/network_step.h"
#include "platform/http_bridge.h"
#include "platform/http_requests.h"
#include "platform/input_step.h"
#include "room/room.h"
#include "runner/step/collision_events.h"
#include "gamedata/command_line.h"
#include "gamedata/game_load.h"
#include "runner/step/game_step.h"
#include "gamedata/general_info.h"
#include "world/instance_activation.h"
#include "world/instance_pending_lists.h"
#include "runner/step/room_switch.h"
#include "world/game_state.h"
#include "script/vm/host.h"
#include "runner/app/runner_startup.h"
#include "runner/app/saved_game.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/code.h"
#include "script/vm/runtime_error.h"

MainLoopState g_MainLoop;

namespace main_loop_detail {

constexpr int32_t kEndGame = -100, kRestart = -200, kLoad = -300, kQuit = -400;

// The room speed, corrected to at least 1 in the room; 60 without a room.
int32_t RoomRate() {
    if (g_RunRoom == nullptr) return 60;
    if (g_RunRoom->m_speed < 1) g_RunRoom->m_speed = 1;
    return g_RunRoom->m_speed;
}

// A wanted rate between 0 and 1 would truncate to 0 and divide by zero:
// every positive rate counts as at least one frame per second.
int32_t TimerRate() {
    const double fps = g_RunnerGlobals.m_frameTimer.GetFPS();
    const auto whole = static_cast<int32_t>(fps);
    return whole < 1 ? 1 : whole;
}

int32_t NextFrameRate() { return g_GeneralInfo.newFormat ? TimerRate() : RoomRate(); }

bool FrameHook() {
    if (g_MainLoop.running && !RoomSwitch_HeadlessExitRequested()) MainLoopIteration();
    if (RoomSwitch_HeadlessExitRequested()) {
        g_RunnerStartup.exitStatus = RoomSwitch_HeadlessExitStatus();
        return false;
    }
    return g_MainLoop.running;
}

// Names for the profiler's dump.
const char* BuiltinName(int32_t index) {
    BuiltinFunction* record = nullptr;
    TBuiltinFunction function = nullptr;
    int32_t argCount = 0;
    uint8_t flag = 0;
    Function_GetInfo(index, &record, &function, &argCount, &flag);
    return record != nullptr ? record->name : nullptr;
}

const char* CodeName(int32_t index) {
    const CCode* code = Code_GetByIndex(index);
    return code != nullptr ? code->m_pName : nullptr;
}

const char* GameFilePath() { return g_LoadedGame.fileName.c_str(); }

int32_t OSType() { return 1; }

void StartProfiler() {
    ProfilerNameSources sources;
    sources.builtinCount = Function_Count;
    sources.builtinName = BuiltinName;
    sources.codeCount = Code_Count;
    sources.codeName = CodeName;
    sources.gameFilePath = GameFilePath;
    sources.osType = OSType;
    Profiler_SetNameSources(sources);
    if (g_GeneralInfo.debugByte != 0) return;
    const std::string& file = g_RunnerSettings.profileDumpFile;
    Profiler::Init(file.empty() ? nullptr : file.c_str(), file.empty() ? 0 : g_RunnerSettings.profileDumpFrames);
}

// The frame ends early when the game stops.
int32_t StopFrame() {
    Profiler::EndFrame();
    return 60;
}

// Shutdown: a game that stopped by itself ends with its events; the headless
// start-up check ends without them.
void GameEndHook() {
    if (!g_MainLoop.running && !RoomSwitch_HeadlessExitRequested() && RoomArray_Count() > 0) EndGame();
}

}  // namespace main_loop_detail

int32_t MainLoop_ChooseFrameRate(bool* noWait) {
    *noWait = false;
    if (g_GeneralInfo.newFormat) {
        TimingSource& timer = g_RunnerGlobals.m_frameTimer;
        timer.Update();
        if (!(timer.wantedFPS > 0.0)) {
            *noWait = true;
            return 60;
        }
        return main_loop_detail::TimerRate();
    }
    return main_loop_detail::RoomRate();
}

int64_t MainLoop_FrameWait(int32_t frameRate, int64_t elapsed) {
    if (frameRate < 1) frameRate = 1;
    const float wait = 1000000.0f / static_cast<float>(frameRate) - static_cast<float>(elapsed);
    if (!(wait > 0.0f)) return 0;
    if (wait > 1000000.0f) return 1000000;
    return static_cast<int64_t>(wait);
}

int32_t MainLoop_DisplaySwapInterval(double refreshRate, int32_t frameRate, int32_t vsync) {
    if (frameRate < 1) return 0;
    const double ratio = refreshRate / frameRate;
    const double lo = std::floor(ratio), hi = std::ceil(ratio);
    const double n = (ratio - lo) <= (hi - ratio) ? lo : hi;
    if (std::fabs(ratio - n) < 0.1 && n < 5.0) return static_cast<int32_t>(n) > vsync ? static_cast<int32_t>(n) : vsync;
    return 0;
}

bool MainLoop_SwapPaces(int32_t interval, double refreshRate, int64_t elapsed) {
    MainLoopState& m = g_MainLoop;
    // The first frames may swap into free buffers without waiting; then each
    // run of frames is judged together, so a swap that stops waiting (or
    // starts) is followed.
    constexpr int32_t kSkip = 3, kJudged = 8;
    if (!(refreshRate > 0.0)) return m.swapPaces = false;
    if (++m.heldFrames <= kSkip) return m.swapPaces;
    m.heldSpan += elapsed;
    if (m.heldFrames == kSkip + kJudged) {
        const double period = 1000000.0 * interval / refreshRate;
        m.swapPaces = static_cast<double>(m.heldSpan) >= 0.75 * period * kJudged;
        m.heldFrames = kSkip;
        m.heldSpan = 0;
    }
    return m.swapPaces;
}

void Run_Start() {
    MainLoopState& m = g_MainLoop;
    RoomSwitch_ResetHeadlessExit();  // the check is about this run's first room
    if (!m.running) {
        m.running = true;
        StartGame();
    }
    m.running = true;
    m.paused = false;
    m.frameStart = m.secondStart = Timing_Time();
    g_RunnerGlobals.m_fps = 0;
    m.framesThisSecond = 0;
    g_pTraceConsole->Output("**********************************.\n");
    g_pTraceConsole->Output("Entering main loop.\n");
    g_pTraceConsole->Output("**********************************.\n");
    GameStep_StartClock();
    main_loop_detail::StartProfiler();
    if (Debug_WaitForDebuggerAtStart()) {
        m.paused = true;
        g_pReleaseConsole->Output("...Waiting for debugger to connect...\n");
    }
}

int32_t MainLoopIteration() {
    using namespace main_loop_detail;
    MainLoopState& m = g_MainLoop;
    Profiler::BeginFrame();
    int64_t now = Timing_Time();
    if (now < m.frameStart) m.frameStart = now;

    bool noWait = false;
    m.frameRate = MainLoop_ChooseFrameRate(&noWait);
    int64_t elapsed = now - m.frameStart;
    if (g_ProfilerActive) elapsed -= static_cast<int64_t>(g_ProfilerPreviousOverhead);
    int64_t wait = noWait ? 0 : MainLoop_FrameWait(m.frameRate, elapsed);
    if (m.waitEnabled) {
        if (m.timingMethod == 0 && !noWait) {
            const int32_t vsync = GR_GetVsyncSetting();
            m.swapInterval = vsync;
            const double refreshRate = GR_GetDisplayRefreshRate();
            const int32_t held = MainLoop_DisplaySwapInterval(refreshRate, m.frameRate, vsync);
            // Held to the display, a swap that waits for the vertical blank
            // has used up the frame already and the wait is nothing; one that
            // does not (a virtual screen, a slow display) leaves the rest of
            // the frame to sleep. Either way the frame never starts before
            // its time: the swap's pace is judged, not trusted.
            if (held > 0) {
                m.swapInterval = held;
                MainLoop_SwapPaces(held, refreshRate, elapsed);
            } else {
                m.heldFrames = 0;
                m.heldSpan = 0;
            }
            GR_SetSwapInterval(m.swapInterval);
        }
        if (g_ProfilerActive) Profiler::Push(PROFILE_KIND_RUNNER, PROFILE_RoomSpeedSync);
        GR_TimingBarBegin(kBarTimingWait, "TimingWait");
        Timing_Wait(wait);
        GR_TimingBarEnd();
        if (g_ProfilerActive) Profiler::Pop();
    }

    m.frameStart = Timing_Time();
    if (m.frameStart < m.secondStart) m.secondStart = m.frameStart;
    if (m.frameStart / 1000000 > m.secondStart / 1000000) {
        g_RunnerGlobals.m_fps = m.framesThisSecond;
        m.framesThisSecond = 1;
        m.secondStart = m.frameStart;
    } else {
        ++m.framesThisSecond;
    }

    Sound_Update();
    if (!m.paused) {
        if (m.displayResetCountdown >= 2) {
            GR_DisplayResetFrameHook();
            --m.displayResetCountdown;
        } else if (m.displayResetCountdown == 1) {
            GR_ResetDisplay();
            m.swapPaces = true;   // a new view may wait for the display
            m.heldFrames = 0;
            m.heldSpan = 0;
            m.displayResetCountdown = 0;
        }
        GR_StartFrame();
        if (g_ProfilerActive) Profiler::BeginStep();
        GameStep();
        if (g_ProfilerActive) Profiler::EndStep();
        IO_DrawVirtualKeys();
        GR_EndFrame(New_Room < 0 && g_DrawEventsEnabled);
        g_RunnerGlobals.m_fpsReal = GR_GetRealFPS();
        if (!g_RunnerStartup.pendingGame.empty()) {
            New_Room = kQuit;
            m.running = false;
            return StopFrame();
        }
        switch (New_Room) {
            case kEndGame:
            case kQuit:
                m.running = false;
                // An error that ended the game fails the run, in every mode.
                if (g_Error.ending) g_RunnerStartup.exitStatus = 1;
                return StopFrame();
            case kLoad:
                New_Room = -1;
                IO_Clear();
                Game_LoadRequested();
                break;
            case kRestart:
                EndGame();
                GamePadRestart();
                // A start that fails (extension initialisation) must not
                // leave the restart pending for every later frame.
                New_Room = -1;
                StartGame();
                break;
            case -1:
                break;
            default:
                if (New_Room >= 0) SwitchRoom(New_Room);
                else New_Room = -1;  // an unknown request is dropped
                break;
        }
    }
    Profiler::EndFrame();
    Debug_Update();
    return NextFrameRate();
}

void MainLoop_InitCounters() {
    PendingObjectChanges.Clear();
    PendingDepthChanges.Clear();
}

void MainLoop_Free() {
    Profiler::DumpAtExit();
    Profiler::Destroy();
    PersistentCarry_Free();
    RoomArray_Clear();
    g_CameraManager.FreeAll();
    Collision_FreeCandidates();
    Activation_Free();
    HttpBridge_Shutdown();
    Highscore_Save();
    Gesture_FreeAll();
    Dialog_FreeAll();
    HttpRequests_FreeAll();
    g_MainLoop = MainLoopState{};
    RoomSwitch_ResetHeadlessExit();
}

void MainLoop_InstallHooks() {
    RunnerHooks& h = g_RunnerHooks;
    if (h.runStart == nullptr) h.runStart = Run_Start;
    if (h.frame == nullptr) h.frame = main_loop_detail::FrameHook;
    if (h.gameEnd == nullptr) h.gameEnd = main_loop_detail::GameEndHook;
}
