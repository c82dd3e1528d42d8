// What the host system tells the platform-service built-ins: the user's
// language and region, the screen's resolution, whether a network is up, the
// operating-system version, and the opening of a web address with the
// desktop's handler. The SDL back end answers the locale, resolution and
// address opening (sdl/sdl_system_info.cpp); the rest is plain POSIX.
#pragma once
#include <string>

// Two-letter code of the user's first preferred language ("en" when none is
// known): SDL's preferred locales, else the LANG environment variable.
// Kept after the first call.
const char* Platform_GetLanguage();
// Country code of the user's locale ("" when none is known); kept after the
// first call.
const char* Platform_GetRegion();
// Dots per inch of the first display; 96 when the system reports none.
float Platform_GetDisplayDPIX();
float Platform_GetDisplayDPIY();
// True when any network interface other than loopback is up (a local check
// that never sends anything).
bool Platform_IsNetworkConnected();
// The kernel's release as major * 2^24 + (minor & 0xFFF) * 2^12 + (patch & 0xFFF),
// never below 10.7.0 (this runner answers as the Mac platform, see the .cpp).
double Platform_GetOSVersion();
// The same packing of a release text such as "6.1.0-13-amd64".
double Platform_PackOSVersion(const char* release);
// Splits a locale text ("es_MX.UTF-8", "pt-BR") into a lower-case language
// and an upper-case region; false when it has no language.
bool Platform_ParseLocale(const char* text, std::string* language, std::string* region);
// Drops the kept language and region (tests, and a relaunch that may have
// another environment).
void Platform_ForgetLocale();

// ---- Back end (sdl/sdl_system_info.cpp) ----
// The first preferred locale ("en_GB" form); false when SDL knows none.
bool ShellSDL_PreferredLocale(std::string* language, std::string* region);
// The first display's resolution; false when it is not known.
bool ShellSDL_DisplayDPI(float* x, float* y);
// Hands the address to the desktop's default handler (no shell involved).
bool ShellSDL_OpenURL(const char* url);
