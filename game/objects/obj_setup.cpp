// obj_setup: the set-up object of the game's first room, rm_setup. Its Game
// Start event fixes the display size of the game and of the menu rooms from
// the window, sets the globals every later room relies on, hides the system
// pointer, sets shader 0, and hands over to the title room. Its Room End
// event applies the same sizes once more as rm_setup is left.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(gamepad_devices);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(start);
LWL_VAR(application_surface);
LWL_VAR(view_wport);
LWL_VAR(view_hport);
LWL_VAR(view_wview);
LWL_VAR(view_hview);
LWL_VAR(os_type);

LWL_FUNC(draw_set_font);
LWL_FUNC(device_mouse_dbclick_enable);
LWL_FUNC(scr_dementions);
LWL_FUNC(scr_os);
LWL_FUNC(surface_resize);
LWL_FUNC(display_set_gui_size);
LWL_FUNC(randomize);
LWL_FUNC(room_set_width);
LWL_FUNC(room_set_height);
LWL_FUNC(win8_settingscharm_add_entry);
LWL_FUNC(win8_share_screenshot);
LWL_FUNC(win8_share_url);
LWL_FUNC(win8_device_touchscreen_available);
LWL_FUNC(lwl_release_mode);
LWL_FUNC(window_set_cursor);
LWL_FUNC(shader_is_compiled);
LWL_FUNC(shader_set);
LWL_FUNC(room_goto);

namespace {

constexpr int kOsWindows = 0;
constexpr int kOsMacOsX = 1;
constexpr int kOsLinux = 6;
constexpr int kOsWinPhone = 7;
constexpr int kOsWin8Native = 9;
constexpr int kOsUwp = 18;
constexpr int kCursorNone = -1;

// The rooms sized to the display, in the order they are sized: the title,
// the space hub, the store, the statistics and the settings rooms.
constexpr int kSizedRooms[] = {game_idx::rm_title, game_idx::rm_space, game_idx::rm_store, game_idx::rm_statistics,
                               game_idx::rm_settings};

// The developer's site, which holds the privacy policy and the game's page.
#define DEVELOPER_SITE "https://www.hollowpine.example"

bool OsIs(lwl::Instance self, int os) { return lwl::Value(self[os_type]) == os; }

// The menu rooms, then view 0 of the current room, at width x height.
void SizeRoomsAndView(lwl::Instance self, lwl::Globals global) {
    for (int room : kSizedRooms) {
        room_set_width(room, global[width]);
        room_set_height(room, global[height]);
    }
    self[view_wport][0] = global[width];
    self[view_hport][0] = global[height];
    self[view_wview][0] = global[width];
    self[view_hview][0] = global[height];
}

}  // namespace

// Game Start.
LWL_OBJECT_EVENT(obj_setup, Other, 2) {
    draw_set_font(0);
    global[gamepad_devices] = 1;
    device_mouse_dbclick_enable(0);
    scr_dementions();
    surface_resize(self[application_surface], global[width], global[height]);
    display_set_gui_size(global[width], global[height]);
    global[start] = 1;
    randomize();
    SizeRoomsAndView(self, global);

    if (scr_os(kOsWin8Native)) {
        win8_settingscharm_add_entry("Privacy Policy Webpage", DEVELOPER_SITE "/other/privacy.html");
        win8_settingscharm_add_entry("Developer Website", DEVELOPER_SITE "/");
        win8_share_screenshot("Screenshot", "Share a screenshot of the game.", 0);
        win8_share_url(DEVELOPER_SITE "/voidtrekker", "Game Webpage", "Share the game's webpage.", 0);
    }
    lwl_release_mode(1);

    // The game draws its own pointer (obj_mouse): the system one is hidden on
    // desktops, and on Windows 8 and UWP when there is no touch screen.
    if (OsIs(self, kOsWindows) || OsIs(self, kOsLinux) || OsIs(self, kOsMacOsX)) {
        window_set_cursor(kCursorNone);
    } else if (OsIs(self, kOsWin8Native) || OsIs(self, kOsUwp)) {
        if (!win8_device_touchscreen_available()) window_set_cursor(kCursorNone);
    }

    if (!OsIs(self, kOsUwp) && !OsIs(self, kOsWin8Native) && !OsIs(self, kOsWinPhone)) {
        if (shader_is_compiled(0)) shader_set(0);
    }

    room_goto(game_idx::rm_title);
}

// Room End: the sizes once more, from the current width and height.
LWL_OBJECT_EVENT(obj_setup, Other, 5) {
    surface_resize(self[application_surface], global[width], global[height]);
    SizeRoomsAndView(self, global);
}
