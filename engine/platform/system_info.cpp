// Locale, resolution, network and version answers for the platform-service
// built-ins.
#include "platform/system_info.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace system_info_detail {

// Answers the built-ins' questions about the system. The locale is worked out once, on the first
// language or region query, and kept in the three variables here until Platform_ForgetLocale
// clears them. Display density, network state and system version are asked for afresh on each
// call.
bool g_localeKnown = false;
std::string g_language;
std::string g_region;

void ReadLocale() {
    if (g_localeKnown) return;
    // Set before the lookup, so a fallback answer is cached as well.
    g_localeKnown = true;
    std::string language, region;
    if (!ShellSDL_PreferredLocale(&language, &region)) {
        const char* lang = std::getenv("LANG");
        // An unset or empty LANG ends in "en" without a region; "C.UTF-8" parses to "c", which the
        // check below turns into "en".
        if (lang == nullptr || !Platform_ParseLocale(lang, &language, &region)) {
            language = "en";
            region.clear();
        }
    }
    // "C" and "POSIX" name no language.
    if (language == "c" || language == "posix") language = "en";
    g_language = language.substr(0, 2);
    g_region = region;
}

// Each axis falls back on its own to 96 when its value is not positive.
float Dpi(bool vertical) {
    float x = 0.0f, y = 0.0f;
    if (!ShellSDL_DisplayDPI(&x, &y)) return 96.0f;
    const float d = vertical ? y : x;
    return d > 0.0f ? d : 96.0f;
}

}  // namespace system_info_detail

// Reads letters, then an optional region after '_' or '-', and ignores the rest: "pt_br.UTF-8"
// gives "pt" and "BR". The outputs are written only on success.
bool Platform_ParseLocale(const char* text, std::string* language, std::string* region) {
    if (text == nullptr) return false;
    std::string lang, reg;
    const char* p = text;
    while (std::isalpha(static_cast<unsigned char>(*p)))
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(*p++)));
    if (lang.empty()) return false;
    if (*p == '_' || *p == '-') {
        ++p;
        while (std::isalnum(static_cast<unsigned char>(*p)))
            reg += static_cast<char>(std::toupper(static_cast<unsigned char>(*p++)));
    }
    *language = lang;
    *region = reg;
    return true;
}

// The pointer is into the cached string: copy the text if it must outlive Platform_ForgetLocale.
const char* Platform_GetLanguage() {
    system_info_detail::ReadLocale();
    return system_info_detail::g_language.c_str();
}

const char* Platform_GetRegion() {
    system_info_detail::ReadLocale();
    return system_info_detail::g_region.c_str();
}

void Platform_ForgetLocale() {
    system_info_detail::g_localeKnown = false;
    system_info_detail::g_language.clear();
    system_info_detail::g_region.clear();
}

float Platform_GetDisplayDPIX() { return system_info_detail::Dpi(false); }
float Platform_GetDisplayDPIY() { return system_info_detail::Dpi(true); }

bool Platform_IsNetworkConnected() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next) {
        if (a->ifa_addr == nullptr) continue;
        const unsigned flags = a->ifa_flags;
        // One running interface other than loopback is enough; whether anything is reachable
        // through it is not tested.
        up = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return up;
}

double Platform_PackOSVersion(const char* release) {
    long parts[3] = {0, 0, 0};
    const char* p = release != nullptr ? release : "";
    for (int i = 0; i < 3; ++i) {
        // strtol would also accept leading spaces or a sign, so a digit is required first.
        if (!std::isdigit(static_cast<unsigned char>(*p))) break;
        char* end = nullptr;
        parts[i] = std::strtol(p, &end, 10);
        p = end;
        if (*p != '.') break;
        ++p;
    }
    const double major = static_cast<double>(parts[0]);
    // Minor and patch get 12 bits each, masked so that neither spills into the field above:
    // "6.8.0-45" packs to 6 * 16777216 + 8 * 4096 = 100696064.
    return major * 16777216.0 + static_cast<double>((parts[1] & 0xFFF) << 12) + static_cast<double>(parts[2] & 0xFFF);
}

double Platform_GetOSVersion() {
    // The runner describes itself as the Mac platform, and games take a
    // version at or below 10.6.8 for an old system without windowed mode; a
    // kernel release (6.x today) therefore never answers below 10.7.0.
    constexpr double kFloor = 10.0 * 16777216.0 + 7.0 * 4096.0;
    utsname name;
    // A failed uname counts as 0 and so answers the floor, 167800832.
    const double packed = uname(&name) == 0 ? Platform_PackOSVersion(name.release) : 0.0;
    return packed > kFloor ? packed : kFloor;
}
