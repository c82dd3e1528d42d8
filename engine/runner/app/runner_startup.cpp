// Runner initialisation, the two start-up phases, shutdown and relaunch.
#include "runner/app/runner_startup.h"
#include "runner/app/debug_link_setup.h"
#include "runner/app/vm_host_setup.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "base/console.h"
#include "base/file_writer.h"
#include "base/memory_manager.h"
#include "script/vm/builtin_families.h"
#include "gamedata/command_line.h"
#include "gamedata/game_file.h"
#include "gamedata/game_load.h"
#include "gamedata/general_info.h"
#include "motion/particle_draw.h"
#include "runner/app/prepare_sequence.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"
#include "runner/app/host_install.h"
#include "runner/app/shell_install.h"
#include "runner/app/work_ahead.h"
#include "runner/app/graphics_install.h"
#include "platform/dialogs.h"
#include "platform/input_state.h"
#include "platform/save_folder.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/shell.h"

RunnerHooks g_RunnerHooks;
RunnerStartupState g_RunnerStartup;

namespace runner_startup_detail {

bool HasArgument(const std::vector<std::string>& args, const char* name) {
    for (const std::string& a : args)
        if (a == name) return true;
    return false;
}

// The first launch's command line: the process arguments, plus the game found
// beside the executable when none was named (not when headless).
std::vector<std::string> BuildCommandLine() {
    RunnerStartupState& st = g_RunnerStartup;
    std::vector<std::string> args = st.processArgs;
    if (st.passGamePath && !HasArgument(args, "-game") && !HasArgument(args, "-headless") &&
        !st.defaultGamePath.empty()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(st.defaultGamePath, ec)) {
            args.push_back("-game");
            args.push_back(st.defaultGamePath);
        }
    }
    return args;
}

void ApplyConsoleSettings() {
    const RunnerSettings& s = g_RunnerSettings;
    Console_SetHeadless(s.headless);
    // The start-up trace is switched on by -debugoutput even without a file.
    if (s.debugOutput) Console_SetLogFile(s.debugOutputFile.c_str(), true);
    if (!s.outputFile.empty()) Console_SetLogFile(s.outputFile.c_str(), false);
}

// The console options take effect before the first banner, so that a log
// file holds the whole start-up; the full parse follows as usual.
void ApplyConsoleArguments(const std::vector<std::string>& args) {
    bool headless = false;
    const std::string* debugFile = nullptr;
    const std::string* outputFile = nullptr;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-headless") headless = true;
        if (i + 1 < args.size() && args[i] == "-debugoutput") debugFile = &args[i + 1];
        if (i + 1 < args.size() && args[i] == "-output") outputFile = &args[i + 1];
    }
    Console_SetHeadless(headless);
    if (debugFile) Console_SetLogFile(debugFile->c_str(), true);
    if (outputFile) Console_SetLogFile(outputFile->c_str(), false);
}

// The error routines read the launched state under their own name.
void SyncLaunchedFlag() { GameChangeFlag = g_RunnerSettings.launched; }

void FailLoad() {
    Console_ReportFailure("Failed to load the game\n");
    const char* why = GameData_LastError();
    if (why && *why) Console_ReportFailure("Reason: %s\n", why);
}

}  // namespace runner_startup_detail

void Runner_ApplyErrorSwitches() {
    // -noerrors holds for the whole run: the options reset of a later load
    // does not bring the error window back.
    g_Error.windowEnabled = g_RunnerSettings.showErrors;
    // -headless: no error window and no graphics call; only an error that
    // ends the game ends it (there is no one to answer a window).
    g_Error.headless = g_RunnerSettings.headless;
}

void Runner_SetProcessArguments(int argc, char** argv) {
    RunnerStartupState& st = g_RunnerStartup;
    st.processArgs.clear();
    for (int i = 1; i < argc; ++i) st.processArgs.emplace_back(argv[i] ? argv[i] : "");
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argc > 0 && argv[0]) exe = std::filesystem::absolute(argv[0], ec);
    st.defaultGamePath = ec ? std::string("game.ios") : (exe.parent_path() / "game.ios").string();
}

bool RunnerInit() {
    Host_InstallAll();
    using namespace runner_startup_detail;
    RunnerStartupState& st = g_RunnerStartup;
    const bool buildCommandLine = !g_RunnerSettings.launched && !st.haveCommandLine;
    if (buildCommandLine) {
        st.commandLine = BuildCommandLine();
        st.haveCommandLine = true;
    }
    ApplyConsoleArguments(st.commandLine);
    g_pReleaseConsole->Output(
        "\n***************************************\n*     Zoko Games Mac Runner V0.1      *\n"
        "***************************************\t \n");
    if (buildCommandLine) g_pReleaseConsole->Output("CommandLine: %s\n", CommandLine_Join(st.commandLine).c_str());
    MemoryManager::Init();
    std::string text = CommandLine_Join(st.commandLine);
    g_pReleaseConsole->Output("MemoryManager allocated: %d\n", MemoryManager::LiveBytes32());
    g_pReleaseConsole->Output("Processing command line %s\n", text.c_str());
    // Each launch parses afresh and runs the first phase again.
    ProcessCommandLineArgs(st.commandLine);
    ApplyConsoleSettings();
    Runner_ApplyErrorSwitches();
    SyncLaunchedFlag();
    st.startupPhase = true;
    st.exitStatus = 0;
    if (g_RunnerHooks.initModules && !g_RunnerHooks.initModules()) return false;
    return StartupSequence();
}

bool StartupSequence() {
    using namespace runner_startup_detail;
    RunnerStartupState& st = g_RunnerStartup;
    g_pTraceConsole->Output("Create Error Form\n");
    MemoryManager::SetPoolsEnabled(true);
    if (st.startupPhase) {
        g_pReleaseConsole->Output(
            "\n***************************************\n*     Zoko Games Runner v%d.%d(%d)[r%d]    *\n"
            "***************************************\t \n",
            1, 0, 9999, 45024);
        if (!RunnerLoadGame()) {
            st.exitStatus = 1;
            return false;
        }
        g_pTraceConsole->Output("Get Resolution\n");
        if (!Code_Load(g_LoadedGame.image, g_LoadedGame.size)) {
            FailLoad();
            st.exitStatus = 1;
            return false;
        }
        // Headless, nothing else shows which game runs (standard output is
        // silent): one line on standard error names it and its file.
        if (g_RunnerSettings.headless)
            Console_ErrorOutput("Running game \"%s\" from %s\n", g_GeneralInfo.gameName.c_str(),
                                g_LoadedGame.fileName.c_str());
        g_pTraceConsole->Output("Create Window\n");
        if (g_RunnerHooks.setInitialWindowSize)
            g_RunnerHooks.setInitialWindowSize(g_GeneralInfo.windowWidth, g_GeneralInfo.windowHeight);
        st.startupPhase = false;
        return true;
    }
    g_pTraceConsole->Output("Init Graphics\n");
    if (g_RunnerHooks.initGraphics && !g_RunnerHooks.initGraphics()) {
        st.exitStatus = 1;
        return false;
    }
    g_pTraceConsole->Output("IO Init\n");
    IO_Init();
    g_pTraceConsole->Output("Process Messages\n");
    g_pTraceConsole->Output("Splash!\n");
    g_pTraceConsole->Output("Start Frame\n");
    g_pTraceConsole->Output("Part Create Textures\n");
    Particle_CreateTextures();
    g_pTraceConsole->Output("Debug Init Remote Interface\n");
    Runner_StartDebugLink();
    g_pTraceConsole->Output("VM Init\n");
    Runner_InstallVMHost();
    if (g_RunnerHooks.initSecondPhase) g_RunnerHooks.initSecondPhase();
    g_pTraceConsole->Output("Create Score Form\n");
    g_pTraceConsole->Output("Create Load Form\n");
    g_pTraceConsole->Output("Do The Work\n");
    bool ok = PrepareAndStart();
    if (!ok) st.exitStatus = 1;
    return ok;
}

bool PrepareAndStart() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The load and the preparation write a console line per chunk and per
    // object kind: standard output is flushed once after them, not per line
    // (and before a failure is reported on the error stream).
    Console_HoldFlush();
    if (!LoadGameData()) {
        Console_ReleaseFlush();
        runner_startup_detail::FailLoad();
        return false;
    }
    if (g_RunnerHooks.resetGlobalMarks) g_RunnerHooks.resetGlobalMarks();
    g_pTraceConsole->Output("PrepareGame()\n");
    const bool prepared = g_RunnerHooks.prepareGame == nullptr || g_RunnerHooks.prepareGame();
    Console_ReleaseFlush();
    if (!prepared) return false;
    g_pTraceConsole->Output("Run_Start\n");
    if (g_RunnerHooks.runStart) g_RunnerHooks.runStart();
    return true;
}

bool RunnerFrame() { return g_RunnerHooks.frame != nullptr && g_RunnerHooks.frame(); }

void RunnerShutdown() {
    RunnerStartupState& st = g_RunnerStartup;
    // The work started during the splash reads the game file: it ends first.
    Runner_StopWorkAhead();
    if (g_RunnerHooks.gameEnd) g_RunnerHooks.gameEnd();
    if (g_RunnerHooks.shutdownServices) g_RunnerHooks.shutdownServices();
    if (g_RunnerHooks.shutdownGraphics) g_RunnerHooks.shutdownGraphics();
    if (g_RunnerHooks.freeModules) g_RunnerHooks.freeModules();
    // Every save still on its way to the disk lands before the runner ends.
    FileWriter_Drain();
    IO_Shutdown();
    Runner_FreeLoadedData();
    Runner_ResetBuiltinRegistration();
    Runner_PrepareRelaunch();
    g_RunnerSettings.gamePath.clear();
    GeneralInfo_Reset();
    st.resourcePath.clear();
    st.saveDirectory.clear();
}

void Runner_PrepareRelaunch() {
    RunnerStartupState& st = g_RunnerStartup;
    RunnerSettings& s = g_RunnerSettings;
    // Relaunch arguments stay a list: a path holding quotes or blanks cannot
    // turn into further options.
    if (!st.pendingGame.empty()) {
        st.commandLine = {"-game", st.pendingGame};
        if (!st.pendingExit.empty()) {
            st.commandLine.push_back("-exit");
            st.commandLine.push_back(st.pendingExit);
            std::printf("-game \"%s\" -exit \"%s\"\n", st.pendingGame.c_str(), st.pendingExit.c_str());
        }
        st.haveCommandLine = true;
        s.launched = true;
        st.restartRequested = true;
        st.pendingGame.clear();
        st.pendingExit.clear();
        runner_startup_detail::SyncLaunchedFlag();
    } else if (!s.exitGame.empty()) {
        if (g_RunnerHooks.clearErrorShown) g_RunnerHooks.clearErrorShown();
        st.commandLine = {"-game", s.exitGame};
        st.haveCommandLine = true;
        s.launched = false;
        st.restartRequested = true;
        s.exitGame.clear();
        runner_startup_detail::SyncLaunchedFlag();
    }
}

void Runner_SetPendingGame(const char* game, const char* exitGame) {
    g_RunnerStartup.pendingGame = game ? game : "";
    g_RunnerStartup.pendingExit = exitGame ? exitGame : "";
}

const char* Runner_GetResourcePath() {
    RunnerStartupState& st = g_RunnerStartup;
    if (st.resourcePath.empty()) st.resourcePath = Platform_GameFolderFor(g_RunnerSettings.gamePath.c_str());
    return st.resourcePath.c_str();
}

const char* Runner_GetSaveDirectory() {
    RunnerStartupState& st = g_RunnerStartup;
    if (st.saveDirectory.empty()) st.saveDirectory = Platform_SaveFolderFor(g_GeneralInfo.gameName.c_str());
    return st.saveDirectory.c_str();
}

int Runner_Main(int argc, char** argv) {
    Runner_SetProcessArguments(argc, argv);
    // A start parses its own arguments, not the command line that an earlier
    // run in this process left behind.
    g_RunnerStartup.commandLine.clear();
    g_RunnerStartup.haveCommandLine = false;
    g_RunnerSettings.launched = false;
    Runner_InstallModules();
    Runner_InstallShellHooks();
    Runner_InstallGraphicsHooks();
    // Without -headless the shell runs in an SDL window (offscreen under
    // SDL_VIDEODRIVER=offscreen); with it, the same states run without one.
    const bool headless = runner_startup_detail::HasArgument(g_RunnerStartup.processArgs, "-headless");
    if (!headless) ShellSDL_Install();
    // ZIVUZO_DIALOG_ANSWER answers every dialog without a window (tests).
    const bool autoAnswer = Dialog_AutoResponderFromEnvironment();
    if (!headless && !autoAnswer) ShellSDL_InstallDialogs();
    ShellSDL_InstallGamepads();
    return Shell_Main(headless);
}
