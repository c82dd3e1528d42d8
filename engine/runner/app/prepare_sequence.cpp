// The module start-up, the wiring of the loaders, the preparation of a loaded
// game, and the "Mac" section of the options file.
#include "runner/app/prepare_sequence.h"
#include "runner/app/saved_game.h"

#include <cstdlib>
#include <cstring>

#include "audio/al_context.h"
#include "audio/audio_chunks.h"
#include "audio/audio_engine.h"
#include "audio/builtins_audio.h"
#include "audio/builtins_sound_resource.h"
#include "assets/builtins_font.h"
#include "room/builtins_room_resource.h"
#include "world/builtins_resource.h"
#include "audio/legacy_sound.h"
#include "base/console.h"
#include "platform/input_replay.h"
#include "base/crc32.h"
#include "script/extension_calls.h"
#include "base/file_names.h"
#include "base/text_lines.h"
#include "world/instance.h"
#include "base/memory_manager.h"
#include "base/resource_directory.h"
#include "base/timing.h"
#include "data/ds_builders.h"
#include "data/ds_builtins.h"
#include "data/event_maps.h"
#include "data/file_builtins.h"
#include "data/ini_file.h"
#include "motion/builtins_motion.h"
#include "motion/builtins_particle.h"
#include "motion/particle_draw.h"
#include "motion/particle_system.h"
#include "motion/mp_grid.h"
#include "motion/path_table.h"
#include "assets/skeleton_sprites.h"
#include "assets/font_table.h"
#include "graphics/embedded_images.h"
#include "assets/asset_tables.h"
#include "assets/builtins_assets.h"
#include "graphics/camera_views.h"
#include "graphics/builtins_d3d.h"
#include "graphics/primitives.h"
#include "graphics/text_state.h"
#include "graphics/shader_commands.h"
#include "graphics/surfaces.h"
#include "graphics/shader_table.h"
#include "graphics/texture_handles.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_format.h"
#include "graphics/window_commands.h"
#include "platform/highscore.h"
#include "platform/builtins_input.h"
#include "platform/virtual_buttons.h"
#include "room/builtins_layer.h"
#include "room/room_table.h"
#include "gamedata/code_linking.h"
#include "gamedata/command_line.h"
#include "gamedata/extension_packages.h"
#include "gamedata/game_file.h"
#include "gamedata/game_load.h"
#include "gamedata/general_info.h"
#include "gamedata/options_chunk.h"
#include "runner/app/builtin_variables_global.h"
#include "script/vm/builtin_variables.h"
#include "runner/app/main_loop.h"
#include "world/instance_activation.h"
#include "world/instance_create.h"
#include "runner/step/async_events.h"
#include "net/network_slots.h"
#include "script/vm/builtin_families.h"
#include "world/game_state.h"
#include "world/object_kinds.h"
#include "script/vm/host.h"
#include "script/vm/variable_names.h"
#include "world/builtins_misc.h"
#include "world/builtins_game.h"
#include "world/builtins_action.h"
#include "gamedata/game_constants.h"
#include "runner/app/runner_startup.h"
#include "gamedata/scripts.h"
#include "gamedata/timelines.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"
#include "script/vm/constants.h"
#include "objectlib/js_primitives.h"
#include "runner/app/script_object_resources.h"
#include "runner/app/usage_report_setup.h"
#include "script/vm/garbage_collector.h"
#include "script/vm/runtime_error.h"
#include "script/script_families.h"
#include "services/steam/steam.h"
#include "services/zoko_library.h"
#include "world/variable_access.h"

PrepareHooks g_PrepareHooks;
RunnerOptionsFile g_RunnerOptionsFile;

namespace prepare_sequence_detail {

bool g_installed = false;
uint32_t g_readersGeneration = 0;

// The options file beside the game: the runner's own path, read directly.
void ReadOptionsFile(const char* path) {
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    if (!Runner_ReadWholeFile(path, bytes, size)) return;
    IniFile ini;
    ini.OpenFromText(reinterpret_cast<const char*>(bytes), size);
    MemFree(bytes);
    IO_LoadVirtualButtonsFromIni(ini);
    Runner_ReadOptionsSection([&ini](const char* section, const char* key, std::string& value) {
        const IniKey* k = ini.FindKey(section, key);
        if (k == nullptr) return false;
        value = k->value;
        return true;
    });
}

bool RoomPrepareAlwaysSucceeds() {
    Room_Prepare();
    return true;
}

bool SoundPrepare() { return g_PrepareHooks.soundPrepare == nullptr || g_PrepareHooks.soundPrepare(); }

// The legacy sound device (which starts the audio engine on the layer), then
// every preloaded legacy sound.
bool PrepareSounds() {
    // A replayed run keeps sound time to its steps, as the run it replays did.
    if (InputReplay_Armed()) ZoOpenAL_SetSteppedOutput(true);
    Sound_Prepare();
    return Sound_PrepareAll();
}

struct PrepareStep {
    const char* line;
    bool (*step)();
    const char* failure;
};

const PrepareStep kSteps[] = {
    {"Extension_Prepare() \n", Extension_Prepare, "Failed to prepare extension packages."},
    {"Code_Constant_Prepare() \n", Code_Constant_Prepare, "Failed to define the constants."},
    {"Script_Prepare() \n", Script_Prepare, "Failed to compile the scripts."},
    {"TimeLine_Prepare() \n", TimeLine_Prepare, "Failed to compile the actions in the time lines."},
    {"Object_Prepare() \n", Object_Prepare, "Failed to compile the actions in the objects."},
    {"Room_Prepare() \n", RoomPrepareAlwaysSucceeds, nullptr},
    {"Sound_Prepare() \n", SoundPrepare, "Failed to prepare the sounds."},
};

void ShowFailure(const char* message) {
    // Also on the console, and on standard error: the run ends, and a
    // headless run has no window to show it in and a silent console.
    g_pReleaseConsole->Output("%s\n", message);
    Console_ErrorOutput("%s\n", message);
    ErrorMessageRecord record{const_cast<char*>(message), 0};
    g_ScriptHost.showErrorWindow(&record);
}

void ResetGlobalMarks() { Variable_InitGlobalFlags(); }

void SetGameSpeed(double fps) {
    g_RunnerGlobals.m_frameTimer.SetFPS(fps);
    g_RunnerGlobals.m_useFrameTime = g_GeneralInfo.newFormat ? 1 : 0;
}

}  // namespace prepare_sequence_detail

bool PrepareGame() {
    using namespace prepare_sequence_detail;
    // What the save folder holds for the runner itself (the high-score table,
    // achievements waiting to be posted) is read once the data file is
    // loaded, not while its chunks are read.
    Zoko_SaveFolderReady();
    Highscore_Clear();
    Highscore_Load();
    for (const PrepareStep& s : kSteps) {
        g_pTraceConsole->Output("%s", s.line);
        if (!s.step()) {
            if (s.failure != nullptr) ShowFailure(s.failure);
            return false;
        }
    }
    if (g_PrepareHooks.audioPrepare) g_PrepareHooks.audioPrepare();
    g_pTraceConsole->Output("InitGraphics() \n");
    g_pTraceConsole->Output("Finished PrepareGame() \n");
    return true;
}

bool Runner_InitModules() {
    Resource_InitBuiltIn();
    Timing_Init();
    g_SleepMargin = g_RunnerSettings.sleepMargin;
    g_ExternalCallsOff = g_RunnerSettings.extensionCallsDisabled ? 1 : 0;
    // Native libraries build asynchronous result maps through these services.
    DllCallbackServices services = DLL_GetCallbackServices();
    services.postMapEvent = Async_PostMapEvent;
    services.createMap = CreateDsMap;
    services.mapAddReal = [](int32_t id, const char* key, double value) { DS_MapAddReal(id, key, value); };
    services.mapAddString = [](int32_t id, const char* key, const char* text) { DS_MapAddString(id, key, text); };
    DLL_SetCallbackServices(services);
    CRC32_BuildTable();
    Constant_InitBuiltIn();
    Zoko_InitConstants();
    MainLoop_InitCounters();
    Path_Init();
    Particle_Init();
    Run_CaptionInit();
    return true;
}

void Runner_FreeModules() {
    // Rooms and carried instances go first: their instances point at object
    // kinds, code and values that the later steps free.
    MainLoop_Free();
    Steam_Shutdown();
    Zoko_Shutdown();
    Run_CaptionFree();
    // The legacy sound table owns its records; they go before the device.
    Sound_Free();
    Sound_Quit();
    ObjectGC_FreeAll();
    DLL_FreeAll();
    DLL_ClearTable();
    File_CloseAll();
    Network_Shutdown();
    DS_FreeAll();
    MPGrid_FreeAll();
    Particle_Shutdown();
    Path_FreeAll();
    Font_FreeAll();
    Text_Shutdown();
    Code_DeleteAll();
    Constant_Free();
    Function_Free();
    // Registered again with the functions at the next start.
    BuiltInVariable_Free();
}

void Runner_LinkBeforeChunks() {
    g_CodeChunkPresent = g_GameData.hasCodeChunk;
    g_CodeNewerBytecode = g_GeneralInfo.newBytecode;
    ScriptObjectModelEnabled = g_GeneralInfo.scriptObjects ? 1 : 0;
    g_NewFormat = g_GeneralInfo.newFormat ? 1 : 0;
    // The save folder is named after the game, known once the header is read.
    File_SetSaveArea(Runner_GetSaveDirectory());
    File_SetBundleArea(Runner_GetResourcePath());
    const CompiledCodeDescriptor* d = CodeLinking_BindDescriptor(g_pCompiledCodeDescriptor);
    g_pCodeDescriptor = d;
    int32_t globals = d != nullptr ? static_cast<int32_t>(d->globalNameCount) : 0;
    int32_t instances = d != nullptr ? static_cast<int32_t>(d->instanceNameCount) : 0;
    Variable_CreateGlobalObject(globals, instances);
    // The script-object library's globals hang off the global object, which
    // only exists from here on.
    if (g_GeneralInfo.scriptObjects) JS_InitGlobalObjects(g_pGlobalVariables);
}

void Runner_LinkAfterChunks() {
    if (g_pCodeDescriptor != nullptr) CompiledGame_Link(g_pCodeDescriptor);
    // Every instance holds (and every saved instance record carries) one slot
    // per instance variable the game names: the largest count the variables
    // chunk, the compiled game or the linked names give.
    uint32_t instanceVariables = 2;
    if (g_VariableCounts.instances > instanceVariables) instanceVariables = g_VariableCounts.instances;
    if (g_pCodeDescriptor != nullptr && g_pCodeDescriptor->instanceNameCount > instanceVariables)
        instanceVariables = g_pCodeDescriptor->instanceNameCount;
    if (Variable_InstanceNameCount() > static_cast<int32_t>(instanceVariables))
        instanceVariables = static_cast<uint32_t>(Variable_InstanceNameCount());
    InstanceVariableCount = instanceVariables;
    // The game's option that makes every runtime error end the game.
    g_Error.abortOnAll = g_Options.everyErrorFatal;
    // Embedded images named after a particle shape replace its built-in texture.
    Particle_FindShapeImages([](const char* name, bool partial) -> ZoTPageEntry* {
        const EmbeddedImage* image = EmbeddedImages_Find(name, partial);
        return image != nullptr ? image->pageEntry : nullptr;
    });
    Runner_CreateResourceObject();
}

namespace {

// The chunk readers and load hooks of every module, once per registry (a
// reset of the registry drops them).
void RegisterModuleChunkReaders() {
    CodeLinking_RegisterChunkReaders();
    Extension_RegisterChunkReader();
    Script_RegisterChunkReader();
    TimeLine_RegisterChunkReader();
    Object_RegisterChunkReader();
    Room_RegisterChunkReaders();
    Shader_RegisterChunkReader();
    Font_RegisterChunkReader();
    EmbeddedImages_RegisterChunkReader();
    // A later game without embedded images must not find the last one's.
    GameData_AddResetHook(EmbeddedImages_Clear);
    Audio_RegisterChunkReaders();
    Path_RegisterChunkReader();
    Sprite_RegisterChunkReader();
    Background_RegisterChunkReader();
    GameData_AddResetHook(Camera_ResetForGameData);
    GameData_AddResetHook(Runner_LinkBeforeChunks);
    GameData_AddAfterWalkHook(Runner_LinkAfterChunks);
}

}  // namespace

void Runner_InstallModules() {
    using namespace prepare_sequence_detail;
    if (!g_installed || g_readersGeneration != GameData_RegistryGeneration()) {
        g_readersGeneration = GameData_RegistryGeneration();
        RegisterModuleChunkReaders();
    }
    if (!g_installed) {
        g_installed = true;
        Script_AddBuiltinFamilies();
        Runner_AddBuiltinFamily("Misc", InitMiscFunctions);
        // The built-in variables (x, room_width, ...) are named before the
        // code is linked, so compiled code's names resolve to them.
        Runner_AddBuiltinFamily("Misc", BuiltInVariable_Init);
        Data_AddBuiltinFamilies();
        Audio_AddBuiltinFamilies();
        Platform_AddBuiltinFamilies();
        Services_AddBuiltinFamilies();
        Runner_AddBuiltinFamily("Game", InitSavedGameFunctions);
        Runner_AddBuiltinFamily("Game", InitGameFunctions);
        Runner_AddBuiltinFamily("Action", InitActionFunctions);
        Runner_AddBuiltinFamily("Graphic", InitVertexFormatFunctions);
        Runner_AddBuiltinFamily("Graphic", InitVertexFunctions);
        Runner_AddBuiltinFamily("Shaders", InitShaderFunctions);
        Runner_AddBuiltinFamily("Graphic", InitDrawFunctions);
        Runner_AddBuiltinFamily("Graphic", InitColourFunctions);
        Runner_AddBuiltinFamily("Graphic", InitTextFunctions);
        Runner_AddBuiltinFamily("Graphic", InitSurfaceFunctions);
        Runner_AddBuiltinFamily("Graphic", InitSpriteDrawFunctions);
        Runner_AddBuiltinFamily("Graphic", InitDisplayFunctions);
        Runner_AddBuiltinFamily("Graphic", InitWindowFunctions);
        Runner_AddBuiltinFamily("Graphic", InitTextureFunctions);
        Runner_AddBuiltinFamily("Graphic", InitCameraFunctions);
        Runner_AddBuiltinFamily("Graphic", InitSkeletonFunctions);
        Runner_AddBuiltinFamily("3D", Init3DFunctions);
        Runner_AddBuiltinFamily("Graphic", InitTileFunctions);
        Runner_AddBuiltinFamily("Graphic", InitAssetTextureFunctions);
        Runner_AddBuiltinFamily("Resource", InitSoundResourceFunctions);
        Runner_AddBuiltinFamily("Resource", InitFontResourceFunctions);
        Runner_AddBuiltinFamily("Resource", InitScriptResourceFunctions);
        Runner_AddBuiltinFamily("Resource", InitSpriteResourceFunctions);
        Runner_AddBuiltinFamily("Resource", InitBackgroundResourceFunctions);
        Runner_AddBuiltinFamily("Resource", InitPathFunctions);
        Runner_AddBuiltinFamily("Resource", InitGameResourceFunctions);
        Runner_AddBuiltinFamily("Resource", InitObjectResourceFunctions);
        Runner_AddBuiltinFamily("Resource", InitRoomResourceFunctions);
        Runner_AddBuiltinFamily("Resource", InitAssetLookupFunctions);
        Runner_AddBuiltinFamily("Particle", InitParticleFunctions);
        Runner_AddBuiltinFamily("Networking", Network_Init);
        Runner_AddBuiltinFamily("Physics", InitPhysicsFunctions);
        Layer_AddBuiltinFamilies();
    }
    RunnerHooks& h = g_RunnerHooks;
    if (h.initModules == nullptr) h.initModules = Runner_InitModules;
    if (h.resetGlobalMarks == nullptr) h.resetGlobalMarks = ResetGlobalMarks;
    if (h.prepareGame == nullptr) h.prepareGame = PrepareGame;
    if (h.freeModules == nullptr) h.freeModules = Runner_FreeModules;
    if (g_PrepareHooks.soundPrepare == nullptr) g_PrepareHooks.soundPrepare = PrepareSounds;
    if (g_PrepareHooks.audioPrepare == nullptr) g_PrepareHooks.audioPrepare = Audio_Prepare;
    if (h.clearErrorShown == nullptr) h.clearErrorShown = Error_ResetForRelaunch;
    if (g_RunnerOptionsFileHook == nullptr) g_RunnerOptionsFileHook = ReadOptionsFile;
    MainLoop_InstallHooks();
    // New-format data takes its game speed from the header into the frame timer.
    if (g_GeneralInfoHooks.setGameSpeed == nullptr) g_GeneralInfoHooks.setGameSpeed = SetGameSpeed;
}

// ---- Options file ----

int32_t Runner_OptionSwitch(const std::string& value) {
    if (value == "True") return 1;
    if (value == "False") return 0;
    return std::strtol(value.c_str(), nullptr, 10) != 0 ? 1 : 0;
}

std::string Runner_OptionUnquote(const std::string& value) {
    if (value.empty() || value[0] != '"') return value;
    if (value.size() < 2) return std::string();
    return value.substr(1, value.size() - 2);
}

void Runner_ReadOptionsVersion(const OptionsLookup& lookup) {
    RunnerOptionsFile& o = g_RunnerOptionsFile;
    std::string v;
    if (lookup("Mac", "DisplayName", v)) o.displayName = Runner_OptionUnquote(v);
    if (lookup("Mac", "Copyright", v)) o.copyright = Runner_OptionUnquote(v);
    if (lookup("Mac", "MajorVersion", v)) o.majorVersion = static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10));
    if (lookup("Mac", "MinorVersion", v)) o.minorVersion = static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10));
    if (lookup("Mac", "BuildVersion", v)) o.buildVersion = static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10));
}

void Runner_ReadOptionsSection(const OptionsLookup& lookup) {
    Runner_ReadOptionsVersion(lookup);
    RunnerOptionsFile& o = g_RunnerOptionsFile;
    static const char* const kOrientation[4] = {"OrientLandscape", "OrientLandscapeFlipped", "OrientPortrait",
                                                "OrientPortraitFlipped"};
    std::string v;
    for (int i = 0; i < 4; ++i)
        if (lookup("Mac", kOrientation[i], v)) o.orientation[i] = Runner_OptionSwitch(v);
    RunnerSettings& s = g_RunnerSettings;
    if (lookup("Mac", "Debug", v)) {
        s.debugMode = std::strtol(v.c_str(), nullptr, 10) != 0;
        if (s.debugMode) {
            s.debugOverlayFlags = 2;
            s.physicsErrorsToWindow = true;
        }
    }
    if (lookup("Mac", "Trace", v)) s.traceCalls = std::strtol(v.c_str(), nullptr, 10) != 0;
    Runner_ConfigureUsageReport(lookup);
}
