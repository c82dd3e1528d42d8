// The achievement built-ins: each hands its arguments to the platform's
// achievement service (none on this platform), so they answer fixed values.
#include "base/console.h"
#include "script/vm/arguments.h"
#include "script/vm/runtime_error.h"
#include "services/achievement_cache.h"
#include "services/zoko_builtins.h"

namespace builtins_achievements_detail {

// Forwards script calls to the function table g_AchievementPlatform and stores plain numbers as
// answers. The three posting functions share Post, which checks the arguments and the availability
// flag before it calls out; the other forwarding functions call the table directly without looking
// at that flag. The functions for screens, friends and challenges do not reach the table at all.
enum PostKind { kPost, kIncrement, kScore };

// The three posting built-ins: checked arguments, dropped while the service
// is unavailable; the cache is not involved.
void Post(RValue* result, int32_t argc, RValue* args, PostKind kind) {
    // Set first, so that each early return below still answers 0.
    RValue_SetReal(result, 0.0);
    // Count and kinds are checked before availability, so a script mistake is reported even where
    // no service exists. The count comes first because args[1] may be read only when there are two
    // arguments.
    if (argc != 2) {
        Error_ShowRuntime("Illegal argument count", false);
        return;
    }
    if (args[0].Kind() != VALUE_STRING || args[1].Kind() != VALUE_REAL) {
        Error_ShowRuntime("Illegal argument type", false);
        return;
    }
    if (!Achievements_IsAvailable()) return;
    const char* name = ZoGetString(args, 0);
    if (kind == kScore) {
        const int32_t score = ZoGetInt32(args, 1);
        // The platform gets the address of a local that is valid just during the call, so an
        // implementation that posts later must copy the number. The same holds for the float
        // below.
        g_AchievementPlatform.postScore(name, &score);
        return;
    }
    const float value = ZoGetFloat(args, 1);
    if (kind == kPost) g_AchievementPlatform.post(name, &value);
    else g_AchievementPlatform.increment(name, &value);
}

}  // namespace builtins_achievements_detail

void F_AchievementLogin(RValue*, CInstance*, CInstance*, int32_t, RValue*) { g_AchievementPlatform.login(); }
void F_AchievementLogout(RValue*, CInstance*, CInstance*, int32_t, RValue*) { g_AchievementPlatform.logout(); }

void F_AchievementAvailable(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    // The answer is the flag set by Achievements_SetAvailable, the same one that gates Post and
    // AchievementCache_Process; the table's own available function is not asked.
    RValue_SetReal(r, Achievements_IsAvailable() ? 1.0 : 0.0);
}

void F_AchievementLoginStatus(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(r, g_AchievementPlatform.loginStatus());
}

void F_AchievementPost(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    builtins_achievements_detail::Post(r, argc, a, builtins_achievements_detail::kPost);
}
void F_AchievementIncrement(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    builtins_achievements_detail::Post(r, argc, a, builtins_achievements_detail::kIncrement);
}
void F_AchievementPostScore(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    builtins_achievements_detail::Post(r, argc, a, builtins_achievements_detail::kScore);
}

void F_AchievementEvent(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, 0.0);
    g_pReleaseConsole->Output("Calling F_Zoko_AchievementEvent\n");
    // a[0] is read without a look at argc, so a call must supply at least one argument.
    g_AchievementPlatform.event(ZoGetString(a, 0));
}

void F_AchievementReset(RValue*, CInstance*, CInstance*, int32_t, RValue*) { g_AchievementPlatform.reset(); }

// The screens and challenge lists of a platform's service: nothing to show here.
void F_AchievementShowAchievements(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_AchievementShowLeaderboards(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_AchievementLoadFriends(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_AchievementGetChallenges(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_AchievementShowChallengeNotifications(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

// Registered with two arguments; the service's third (an integer) is read
// only when it was given, so a two-argument call reads nothing beyond them.
void F_AchievementShow(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

void F_AchievementLoadLeaderboard(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }

void F_AchievementGetPic(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    g_AchievementPlatform.getPic(ZoGetString(a, 0));
}

void F_AchievementGetInfo(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, 0.0);
    g_AchievementPlatform.getInfo(ZoGetString(a, 0));
}

void F_AchievementLoadProgress(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    // loadProgress returns nothing, so this 0 does not tell a script whether loading worked.
    RValue_SetReal(r, 0.0);
    g_AchievementPlatform.loadProgress();
}

void F_AchievementSendChallenge(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }

void F_AchievementMapAchievement(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // Both a[0] and a[1] are read and argc is not looked at, so a call must supply two arguments.
    g_AchievementPlatform.mapAchievement(ZoGetString(a, 0), ZoGetString(a, 1));
}

void F_AchievementMapLeaderboard(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_AchievementPlatform.mapLeaderboard();
}
