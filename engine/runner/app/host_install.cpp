// Each layer's answers to the script layer's questions, in one place.
#include "runner/step/gesture_events.h"
#include "runner/app/host_install.h"
#include "runner/app/dialog_drawing_install.h"
#include "runner/app/sprite_users_install.h"
#include "runner/app/skeleton_install.h"
#include "runner/app/particle_install.h"
#include "runner/app/graphics_hooks_install.h"

#include "assets/asset_tables.h"
#include "assets/image_decoders_install.h"
#include "audio/audio_engine.h"
#include "audio/sound_tables.h"
#include "data/file_builtins.h"
#include "gamedata/command_line.h"
#include "gamedata/extension_packages.h"
#include "gamedata/texture_sheets.h"
#include "gamedata/scripts.h"
#include "gamedata/timelines.h"
#include "graphics/font.h"
#include "graphics/graphics_state.h"
#include "graphics/surfaces.h"
#include "graphics/text_state.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_buffer_data_hooks.h"
#include "graphics/window_commands.h"
#include "graphics/window_mapping.h"
#include "motion/path_table.h"
#include "net/network_slots.h"
#include "objectlib/js_primitives.h"
#include "platform/builtin_variables_input.h"
#include "platform/dialogs.h"
#include "platform/input_state.h"
#include "room/room.h"
#include "room/room_table.h"
#include "runner/app/main_loop.h"
#include "runner/step/step_events.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"
#include "services/gui_settings.h"
#include "services/services_hooks.h"
#include "services/zoko_library.h"
#include "platform/gestures.h"
#include "platform/system_info.h"
#include "platform/virtual_buttons.h"
#include "runner/app/runner_startup.h"
#include "runner/app/debug_link_setup.h"
#include "world/instance.h"
#include "world/instance_motion_hooks.h"
#include "world/instance_physics.h"
#include "world/game_state.h"
#include "world/events.h"
#include "world/object_kinds.h"

namespace {
// Runtime and start-up errors go to the dialogs' error window (a message box
// with the SDL back end), which also logs them.
void ShowErrorInWindow(const ErrorMessageRecord* message) {
    // A null record or a record without text shows as an empty message, so the window call gets a
    // valid string in either case.
    Dialog_ShowErrorWindow(message != nullptr && message->m_text != nullptr ? message->m_text : "");
}
}  // namespace

// Unlike MainLoop_InstallHooks, which fills only empty slots, the assignments here replace
// whatever a hook held, so a caller with its own answer must set it afterwards. The lambdas read
// g_RunRoom when they are called, so they can be installed before a room exists and need no repeat
// after a room switch.
void Host_InstallAll() {
    ScriptHost& h = g_ScriptHost;
    h.scriptFind = Script_Find;
    h.scriptGet = Script_Get;
    h.scriptCodeIndex = Script_GetCodeIndex;
    h.scriptCompiledFunction = Script_GetCompiledFunction;
    h.extensionFind = Extension_FindFunction;
    h.extensionArgCount = Extension_GetArgCount;
    h.extensionCall = Extension_CallFunction;
    h.objectName = Object_GetName;
    h.timelineName = TimeLine_GetName;

    // The index is the asset kind. Each finder must sit in the slot of its own kind, as a swapped
    // pair would still compile and search the wrong table.
    h.assetFind[HOST_ASSET_SPRITE] = Sprite_Find;
    h.assetFind[HOST_ASSET_SOUND] = Sound_Find;
    h.assetFind[HOST_ASSET_OBJECT] = Object_Find;
    h.assetFind[HOST_ASSET_AUDIO] = Audio_Find;
    h.assetFind[HOST_ASSET_BACKGROUND] = Background_Find;
    h.assetFind[HOST_ASSET_PATH] = Path_Find;
    h.assetFind[HOST_ASSET_FONT] = Font_Find;
    h.assetFind[HOST_ASSET_TIMELINE] = TimeLine_Find;
    h.assetFind[HOST_ASSET_SCRIPT] = Script_Find;
    h.assetFind[HOST_ASSET_ROOM] = Room_Find;
    h.assetFind[HOST_ASSET_SHADER] = Shader_Find;

    h.clearInput = IO_Clear;
    // ShowFailure in prepare_sequence.cpp calls this pointer without a null test, so it has to be
    // set before PrepareGame can fail.
    h.showErrorWindow = ShowErrorInWindow;
    GestureEvents_InstallHooks();
    g_FileCommandLineHooks = {CommandLine_ArgumentCount, CommandLine_Argument};
    // Fades count frames of the game's speed: the frame timer's rate when the
    // game runs on frame time, else the room's speed (30 between rooms).
    g_AudioHooks.framesPerSecond = []() -> int32_t {
        // SetGameSpeed turns m_useFrameTime on for new-format data. The cast drops the fraction,
        // so a rate of 59.94 is reported as 59.
        if (g_RunnerGlobals.m_useFrameTime) return static_cast<int32_t>(g_RunnerGlobals.m_frameTimer.GetFPS());
        CRoom* room = g_RunRoom;
        // The main loop's RoomRate assumes 60 without a room, so the two fallbacks are not
        // interchangeable.
        return room != nullptr ? room->m_speed : 30;
    };
    Room_InstallWorldHooks();
    Graphics_InstallHooks();
    World_InstallMotionHooks();
    Runner_InstallParticleHooks();
    Image_InstallDecoders();
    g_TextureFromPage = GR_Texture_FromSheet;
    g_TextFontHooks.fontData = Font_Data;
    SpriteUsers_Install();
    DialogDrawing_Install();
    Skeleton_InstallHooks();
    // The world is fetched through the running room on each call, so it follows a room switch;
    // without a room the answer is null.
    g_InstancePhysicsWorld = []() -> CPhysicsWorld* { return g_RunRoom != nullptr ? g_RunRoom->m_pPhysicsWorld : nullptr; };
    GR_Surface_InstallBufferHooks();
    VertexBuffer_InstallBufferHooks();
    // What the first function creates with new, the second destroys with delete, so the two must
    // stay a matching pair.
    g_ExtensionInstanceHooks = {[]() { return new CInstance(0, 0, false, 0.0f, 0.0f); },
                                [](CInstance* instance) { delete instance; }};
    g_DisplayRoomHooks.hasRoom = []() { return g_RunRoom != nullptr; };
    // Both outputs are written even without a room, as 0 by 0, so the caller never reads unset
    // values.
    g_DisplayRoomHooks.roomSize = [](int32_t* w, int32_t* h) {
        CRoom* room = g_RunRoom;
        *w = room != nullptr ? room->m_width : 0;
        *h = room != nullptr ? room->m_height : 0;
    };
    g_DisplayRoomHooks.viewVisible = [](int32_t n) {
        CRoom* room = g_RunRoom;
        // The order of the tests matters: the range check guards the array index, and the null
        // check guards the read of visible. An n of -1 or ROOM_VIEW_COUNT gives false, as does an
        // empty slot.
        return room != nullptr && n >= 0 && n < ROOM_VIEW_COUNT && room->m_pViews[n] != nullptr &&
               room->m_pViews[n]->visible != 0;
    };
    // This is only a request: the next unpaused MainLoopIteration sees 1, calls GR_ResetDisplay
    // before GR_StartFrame and sets the count back to 0. The reset thus stays out of the running
    // step, and several requests in one step cause one reset.
    g_DisplayRunnerHooks.requestDisplayReset = []() { g_MainLoop.displayResetCountdown = 1; };
    // With 1 the loop skips choosing a swap interval and relies on its timed wait; with 0 it also
    // tries to align swaps to the display.
    g_DisplayRunnerHooks.setSleepTiming = [](bool sleep) { g_MainLoop.timingMethod = sleep ? 1 : 0; };
    g_InputVariableHooks = {GR_ViewsMouseGetX, GR_ViewsMouseGetY, &g_ApplicationSurface, &g_FontTexturePageSize,
                            [] { return static_cast<int32_t>(Zoko_GetBrowserWidth()); },
                            [] { return static_cast<int32_t>(Zoko_GetBrowserHeight()); }};

    // Network events run at once on the instances that handle them (the data
    // event's buffer lives only while its handlers run).
    g_NetworkEventHooks.raise = [](int32_t sub, bool async) {
        const uint64_t stamp = EventPhase_Begin();
        EventPhase_ForEachListed(EVENT_OTHER, sub, stamp, [sub, async](CInstance* i, CObject*) {
            if (async)
                PerformEventAsync(i, i, i->i_objindex, EVENT_OTHER, sub);
            else
                Perform_Event(i, i, EVENT_OTHER, sub);
        });
    };

    JS_InstallHooks();
    Runner_InstallDebugLinkHooks();

    // The platform services: launching another game, and the GUI mapping
    // that virtual buttons and gestures test touches against.
    g_ServicesRunnerHooks.setPendingGame = Runner_SetPendingGame;
    g_VirtualButtonHooks.windowToGui = Zoko_CopyWindowToGUIMatrix;
    // Only the argument order differs: the hook takes the inputs first, Zoko_WindowToGUI the
    // outputs.
    g_GestureHooks.windowToGui = [](float x, float y, float* gx, float* gy) { Zoko_WindowToGUI(gx, gy, x, y); };
    // Gestures: the display's DPI, and window to room through the real views.
    g_GestureHooks.dpiX = Platform_GetDisplayDPIX;
    g_GestureHooks.dpiY = Platform_GetDisplayDPIY;
    g_GestureHooks.viewAt = [](float x, float y) {
        return GR_FindViewAtWindowPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
    };
    g_GestureHooks.windowToRoom = [](int32_t view, float x, float y, float* rx, float* ry) {
        // The mapping works in whole pixels, so 12.9 goes in as 12 and the room position comes
        // back without a fraction.
        int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
        if (view >= 0) GR_MapWindowToView(view, ix, iy, &ix, &iy);
        else GR_MapWindowToRoom(ix, iy, &ix, &iy);
        *rx = static_cast<float>(ix);
        *ry = static_cast<float>(iy);
    };
}
