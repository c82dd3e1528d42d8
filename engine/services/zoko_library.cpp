// The platform-service library's set-up, step and shutdown.
#include "services/zoko_library.h"

#include "graphics/window_mapping.h"
#include "objectlib/js_call.h"
#include "script/vm/builtin_families.h"
#include "services/achievement_cache.h"
#include "services/pause_event.h"
#include "services/push_notifications.h"

// The registration table (zoko_registration.cpp).
void Zoko_RegisterBuiltins();

void InitZokoFunctions() {
    AchievementCache_Init();
    AchievementCache_Load();
    Achievements_SetAvailable(g_AchievementPlatform.available());
    Zoko_RegisterBuiltins();
    JS_RegisterOperators();
}

void Zoko_Step() {
    AchievementCache_Process();
    Zoko_UpdatePauseEvent();
}

void Zoko_Shutdown() { AchievementCache_Save(); }

double Zoko_GetOSType() { return 1.0; }
double Zoko_GetBrowserWidth() { return GR_GetWindowWidth(); }
double Zoko_GetBrowserHeight() { return GR_GetWindowHeight(); }

void Services_AddBuiltinFamilies() {
    Runner_AddBuiltinFamily("Zoko", InitPushFunctions);
    Runner_AddBuiltinFamily("Zoko", InitZokoFunctions);
}
