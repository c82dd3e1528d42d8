// The platform-service library's set-up, step and shutdown.
#include "services/zoko_library.h"

#include "graphics/textures.h"
#include "objectlib/js_call.h"
#include "script/vm/builtin_families.h"
#include "services/achievement_cache.h"
#include "services/pause_event.h"
#include "services/push_notifications.h"
#include "services/steam/steam.h"

// The registration table (zoko_registration.cpp).
void Zoko_RegisterBuiltins();

void InitZokoFunctions() {
    // The cache file is read once the game's save folder is known
    // (Zoko_SaveFolderReady): the families are registered while the header
    // is read, before the save folder is set.
    AchievementCache_Init();
    Achievements_SetAvailable(g_AchievementPlatform.available());
    Zoko_RegisterBuiltins();
    JS_RegisterOperators();
}

void Zoko_SaveFolderReady() { AchievementCache_Load(); }

void Zoko_Step() {
    AchievementCache_Process();
    Zoko_UpdatePauseEvent();
}

void Zoko_Shutdown() { AchievementCache_Save(); }

double Zoko_GetOSType() { return 1.0; }
// The drawable size of the window, which the view pass keeps current.
double Zoko_GetBrowserWidth() { return g_BackBufferWidth; }
double Zoko_GetBrowserHeight() { return g_BackBufferHeight; }

void Services_AddBuiltinFamilies() {
    // After the shader family, before the library's own.
    Runner_AddBuiltinFamily("Zoko", InitSteamFunctions);
    Runner_AddBuiltinFamily("Zoko", InitPushFunctions);
    Runner_AddBuiltinFamily("Zoko", InitZokoFunctions);
}
