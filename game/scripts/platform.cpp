// Platform queries and wrappers: which system the game runs on, whether it
// may quit or run in a window, ending the game, and the message and
// keep-awake wrappers (the platform extension they stand for is the engine's
// stub here).
#include "world/game_api.h"

LWL_VAR(os_type);
LWL_VAR(os_version);
LWL_VAR(is_spanish);

LWL_FUNC(game_end);
LWL_FUNC(show_message_async);
LWL_FUNC(extension_stubfunc_real);

namespace {
// os_type 1 on Mac OS X 10.6.8, packed as major << 24 | minor << 12 | patch.
constexpr double kSnowLeopard = 167796744;
constexpr double kOsWindows = 0, kOsMac = 1, kOsIos = 3, kOsAndroid = 4, kOsLinux = 6;
constexpr double kOsWin8Native = 9, kOsUwp = 18;
}  // namespace

// scr_os(code): 1 when os_type is that code.
LWL_SCRIPT(scr_os) { return self[os_type].get() == args[0] ? 1 : 0; }

// device_can_quit_game(): 0 on Windows 8 native, UWP and iOS.
LWL_SCRIPT(device_can_quit_game) {
    if (self[os_type].get() == kOsWin8Native) return 0;
    if (self[os_type].get() == kOsUwp) return 0;
    if (self[os_type].get() == kOsIos) return 0;
    return 1;
}

// device_is_windowed(): Windows, Mac OS X after 10.6.8, Linux.
LWL_SCRIPT(device_is_windowed) {
    if (self[os_type].get() == kOsWindows) return 1;
    if (self[os_type].get() == kOsMac && self[os_version].get() - kSnowLeopard > g_MathEpsilon) return 1;
    return self[os_type].get() == kOsLinux ? 1 : 0;
}

// game_end_2(): ends the game after this step.
LWL_SCRIPT(game_end_2) {
    game_end();
    return 0;
}

// show_message_async_2(text): a dialog on Android; elsewhere the message
// extension's call (the stub, which shows nothing).
LWL_SCRIPT(show_message_async_2) {
    if (self[os_type].get() == kOsAndroid) show_message_async(args[0]);
    else extension_stubfunc_real(args[0], global[is_spanish]);
    return 0;
}

// keep_screen_on(flag): the keep-awake extension, on Android only.
LWL_SCRIPT(keep_screen_on) {
    if (self[os_type].get() == kOsAndroid) extension_stubfunc_real(args[0]);
    return 0;
}
