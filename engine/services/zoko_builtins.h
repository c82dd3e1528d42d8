// The platform-service built-in functions, declared for the registration
// table (zoko_registration.cpp). Each family lives in its own builtins_*.cpp
// over the typed functions of its subsystem file; nothing else calls them.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

// Declares the script-callable functions of the platform services, all with one signature, so that
// a single table can hold and call them alike. Arguments arrive as argc and args, and the answer
// goes out through result, since the functions themselves return nothing. The instance type is
// only named here, because the signature uses nothing but pointers to it. A new function needs its
// declaration here, its body in the family's source file and its entry in the registration table.
struct CInstance;

// Leaves out the closing semicolon, so the same macro can also open a definition. Defining through
// it keeps both signatures equal; a body written with other parameter types would be a separate
// overload, and the declared function would stay undefined for the linker. Changing the parameters
// here changes every function below.
#define ZOKO_BUILTIN(name) void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)

// Shared answers (builtins_absent_services.cpp).
ZOKO_BUILTIN(F_NoAnswer);   // leaves the result as the caller set it
// One of these may stand behind several script names, so a change to its answer reaches every name
// registered with it.
ZOKO_BUILTIN(F_ReturnZero);
ZOKO_BUILTIN(F_ReturnOne);

// Virtual keys, device mouse, tilt, keypad, GUI size, application surface
// (builtins_device_input.cpp).
ZOKO_BUILTIN(F_VirtualKeyAdd);
ZOKO_BUILTIN(F_VirtualKeyDelete);
ZOKO_BUILTIN(F_VirtualKeyShow);
ZOKO_BUILTIN(F_VirtualKeyHide);
ZOKO_BUILTIN(F_DeviceMouseCheckButton);
ZOKO_BUILTIN(F_DeviceMouseCheckButtonPressed);
ZOKO_BUILTIN(F_DeviceMouseCheckButtonReleased);
ZOKO_BUILTIN(F_DeviceMouseX);
ZOKO_BUILTIN(F_DeviceMouseY);
ZOKO_BUILTIN(F_DeviceMouseRawX);
ZOKO_BUILTIN(F_DeviceMouseRawY);
ZOKO_BUILTIN(F_DeviceMouseXToGui);
ZOKO_BUILTIN(F_DeviceMouseYToGui);
ZOKO_BUILTIN(F_DeviceGetTiltX);
ZOKO_BUILTIN(F_DeviceGetTiltY);
ZOKO_BUILTIN(F_DeviceGetTiltZ);
ZOKO_BUILTIN(F_DeviceIsKeypadOpen);
ZOKO_BUILTIN(F_DisplaySetGuiSize);
ZOKO_BUILTIN(F_DisplaySetGuiMaximise);
ZOKO_BUILTIN(F_DisplayGetGuiWidth);
ZOKO_BUILTIN(F_DisplayGetGuiHeight);
ZOKO_BUILTIN(F_ApplicationSurfaceEnable);
ZOKO_BUILTIN(F_ApplicationSurfaceDrawEnable);
ZOKO_BUILTIN(F_ApplicationSurfaceIsEnabled);
ZOKO_BUILTIN(F_ApplicationGetPosition);

// Achievements (builtins_achievements.cpp).
ZOKO_BUILTIN(F_AchievementLogin);
ZOKO_BUILTIN(F_AchievementLogout);
ZOKO_BUILTIN(F_AchievementAvailable);
ZOKO_BUILTIN(F_AchievementLoginStatus);
ZOKO_BUILTIN(F_AchievementPost);
ZOKO_BUILTIN(F_AchievementIncrement);
ZOKO_BUILTIN(F_AchievementPostScore);
ZOKO_BUILTIN(F_AchievementEvent);
ZOKO_BUILTIN(F_AchievementReset);
ZOKO_BUILTIN(F_AchievementShowAchievements);
ZOKO_BUILTIN(F_AchievementShow);
ZOKO_BUILTIN(F_AchievementShowLeaderboards);
ZOKO_BUILTIN(F_AchievementLoadFriends);
ZOKO_BUILTIN(F_AchievementLoadLeaderboard);
ZOKO_BUILTIN(F_AchievementGetPic);
ZOKO_BUILTIN(F_AchievementGetInfo);
ZOKO_BUILTIN(F_AchievementLoadProgress);
ZOKO_BUILTIN(F_AchievementSendChallenge);
ZOKO_BUILTIN(F_AchievementGetChallenges);
ZOKO_BUILTIN(F_AchievementShowChallengeNotifications);
ZOKO_BUILTIN(F_AchievementMapAchievement);
ZOKO_BUILTIN(F_AchievementMapLeaderboard);

// Cloud files (builtins_cloud.cpp).
ZOKO_BUILTIN(F_CloudFileSave);
ZOKO_BUILTIN(F_CloudStringSave);
ZOKO_BUILTIN(F_CloudSynchronise);

// System, URLs, pause, network, release mode, player launch (builtins_system.cpp).
ZOKO_BUILTIN(F_UrlOpen);
// Address opening rests on Zoko_OpenURL, which reports a refusal as a text and success as null, so
// a non-null answer is the error case.
ZOKO_BUILTIN(F_UrlOpenExt);
ZOKO_BUILTIN(F_UrlGetDomain);
ZOKO_BUILTIN(F_GetTimer);
ZOKO_BUILTIN(F_GetPlatform);
ZOKO_BUILTIN(F_GetDevice);
ZOKO_BUILTIN(F_GetCPUDetails);
ZOKO_BUILTIN(F_OsGetConfig);
ZOKO_BUILTIN(F_OsGetInfo);
ZOKO_BUILTIN(F_OsGetLanguage);
ZOKO_BUILTIN(F_OsGetRegion);
ZOKO_BUILTIN(F_DisplayGetDpiX);
ZOKO_BUILTIN(F_DisplayGetDpiY);
ZOKO_BUILTIN(F_OsIsPaused);
ZOKO_BUILTIN(F_OsIsNetworkConnected);
ZOKO_BUILTIN(F_OsPowersaveEnable);
ZOKO_BUILTIN(F_OsLockOrientation);
ZOKO_BUILTIN(F_ReleaseMode);
ZOKO_BUILTIN(F_PlayerRun);
ZOKO_BUILTIN(F_PlayerRestarted);
ZOKO_BUILTIN(F_PlayerLaunchArgs);

// Text digests (builtins_digests.cpp).
ZOKO_BUILTIN(F_Base64Encode);
// Text_Base64Decode returns a text cut at the first 0 byte, so binary data that contains zeros
// does not come back whole.
ZOKO_BUILTIN(F_Base64Decode);
// The encoding changes the digest: "A" is the two bytes 41 00 as 16-bit units from
// Digest_UTF16Units, but the single byte 41 as UTF-8. The two functions therefore cannot replace
// one another.
ZOKO_BUILTIN(F_MD5StringUnicode);
ZOKO_BUILTIN(F_MD5StringUTF8);
// Digest_MD5File gives empty text for a file it cannot find or read, while an empty file still has
// 32 digits; the SHA-1 counterpart behaves the same with 40.
ZOKO_BUILTIN(F_MD5File);
ZOKO_BUILTIN(F_SHA1StringUnicode);
ZOKO_BUILTIN(F_SHA1StringUTF8);
ZOKO_BUILTIN(F_SHA1File);

// Advertising, social networks, analytics, tiles, extension placeholders
// (builtins_absent_services.cpp).
ZOKO_BUILTIN(F_ZokoEnableAds);
ZOKO_BUILTIN(F_AdsEnable);
ZOKO_BUILTIN(F_AdsDisable);
ZOKO_BUILTIN(F_AdsMove);
ZOKO_BUILTIN(F_AdsEvent);
ZOKO_BUILTIN(F_AdsEventPreload);
ZOKO_BUILTIN(F_AdsGetDisplayWidth);
ZOKO_BUILTIN(F_AdsGetDisplayHeight);
ZOKO_BUILTIN(F_AdsSetup);
ZOKO_BUILTIN(F_ShopLeaveRating);
ZOKO_BUILTIN(F_FacebookInit);
ZOKO_BUILTIN(F_FacebookLogin);
ZOKO_BUILTIN(F_FacebookStatus);
ZOKO_BUILTIN(F_FacebookGraphRequest);
ZOKO_BUILTIN(F_FacebookDialog);
ZOKO_BUILTIN(F_FacebookLogout);
ZOKO_BUILTIN(F_FacebookUserId);
ZOKO_BUILTIN(F_FacebookAccessToken);
ZOKO_BUILTIN(F_FacebookPostMessage);
ZOKO_BUILTIN(F_FacebookSendInvite);
ZOKO_BUILTIN(F_FacebookPermission);
ZOKO_BUILTIN(F_OFStart);
ZOKO_BUILTIN(F_OFSendChallenge);
ZOKO_BUILTIN(F_OFSendInvite);
ZOKO_BUILTIN(F_OFSendSocial);
ZOKO_BUILTIN(F_OFSetURL);
ZOKO_BUILTIN(F_OFAcceptChallenge);
ZOKO_BUILTIN(F_OFSendResult);
ZOKO_BUILTIN(F_AnalyticsEvent);
ZOKO_BUILTIN(F_AnalyticsEventExt);
ZOKO_BUILTIN(F_WinphoneTileText);  // the one-string tiles: the name picks the message
ZOKO_BUILTIN(F_WinphoneTileCycleImages);
ZOKO_BUILTIN(F_WinphoneTileUnset);
ZOKO_BUILTIN(F_WinphoneTileWideContent);
ZOKO_BUILTIN(F_ExtensionStubReal);
ZOKO_BUILTIN(F_ExtensionStubString);
