// System information, URLs, the pause event, network, power and
// orientation, release mode and the player launch.
#include <string>

#include "base/timing.h"
#include "data/event_maps.h"
#include "gamedata/general_info.h"
#include "graphics/graphics_backend.h"
#include "graphics/vertex_buffer.h"
#include "platform/system_info.h"
#include "script/vm/arguments.h"
#include "script/vm/runtime_error.h"
#include "services/pause_event.h"
#include "services/player_launch.h"
#include "services/release_mode.h"
#include "services/url_request.h"
#include "services/zoko_builtins.h"

namespace builtins_system_detail {

void OpenURL(RValue* r, int32_t argc, RValue* a) {
    RValue_SetReal(r, 0.0);
    if (argc != 1) {
        Error_ShowRuntime("Illegal argument count", false);
        return;
    }
    if (a[0].Kind() != VALUE_STRING) {
        Error_ShowRuntime("Illegal argument type", false);
        return;
    }
    const char* refused = Zoko_OpenURL(RValue_GetString(&a[0]));
    if (refused != nullptr) Error_ShowRuntime(refused, false);
}

std::string Cut(const std::string& text) { return text.substr(0, 2047); }

}  // namespace builtins_system_detail

void F_UrlOpen(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) { builtins_system_detail::OpenURL(r, argc, a); }

// The target and options of the longer forms have no meaning here: they open
// their first argument as url_open does.
void F_UrlOpenExt(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    builtins_system_detail::OpenURL(r, argc == 0 ? 0 : 1, a);
}

void F_UrlGetDomain(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetString(r, "localhost"); }

void F_GetTimer(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(r, static_cast<double>(Timing_Time()));
}
void F_GetPlatform(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 1.0); }
void F_GetDevice(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, -1.0); }
void F_GetCPUDetails(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }

void F_OsGetConfig(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetString(r, g_GeneralInfo.fileName.c_str());
}

// A map of the driver's strings. No device id is added: this platform has
// none that is not derived from the hardware.
void F_OsGetInfo(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    using builtins_system_detail::Cut;
    const GraphicsBackEnd& b = g_GraphicsBackEnd;
    const double none = 0.0;
    const int32_t map = CreateDsMap(3, "gl_vendor_string", none, Cut(b.glVendor).c_str(), "gl_renderer_string", none,
                                    Cut(b.glRenderer).c_str(), "gl_version_string", none, Cut(b.glVersion).c_str());
    RValue_SetReal(r, map);
}

void F_OsGetLanguage(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetString(r, Platform_GetLanguage()); }
void F_OsGetRegion(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetString(r, Platform_GetRegion()); }
void F_DisplayGetDpiX(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, Platform_GetDisplayDPIX()); }
void F_DisplayGetDpiY(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, Platform_GetDisplayDPIY()); }

void F_OsIsPaused(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, Zoko_IsPaused() ? 1.0 : 0.0); }

void F_OsIsNetworkConnected(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(r, Platform_IsNetworkConnected() ? 1.0 : 0.0);
}

// No power-saving or orientation control on a desktop: the flags are read
// and nothing changes.
void F_OsPowersaveEnable(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { (void)ZoGetBool(a, 0); }
void F_OsLockOrientation(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, 0.0);
    (void)ZoGetInt32(a, 0);
}

void F_ReleaseMode(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    const double flag = ZoGetReal(a, 0);
    // Not a number, or below 0.5: the variants with argument tests.
    Zoko_SetReleaseMode(!(flag >= 0.5));
    InitVertexFastFunctions(!(flag >= 0.5));
}

void F_PlayerRun(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Player_Run(ZoGetString(a, 0), ZoGetString(a, 1)); }
void F_PlayerRestarted(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, Player_Restarted() ? 1.0 : 0.0); }
void F_PlayerLaunchArgs(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetString(r, Player_LaunchArgs()); }
