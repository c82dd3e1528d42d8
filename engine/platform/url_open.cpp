// The address check behind url_open and its opener.
#include "platform/url_open.h"

#include <cctype>

#include "platform/system_info.h"

namespace url_open_detail {

bool HasPrefix(const char* s, const char* prefix) {
    // Only `s` is lowered, so `prefix` must be given in lower case. A shorter `s` stops the loop
    // at its terminator, which matches no prefix character.
    for (; *prefix != '\0'; ++s, ++prefix)
        if (std::tolower(static_cast<unsigned char>(*s)) != *prefix) return false;
    return true;
}

}  // namespace url_open_detail

TUrlLauncher g_UrlLauncher = ShellSDL_OpenURL;

UrlCheck Platform_CheckURL(const char* url) {
    using url_open_detail::HasPrefix;
    if (url == nullptr) return kUrlNoProtocol;
    // Tested apart from the other schemes so that it gets its own answer instead of
    // kUrlNoProtocol.
    if (HasPrefix(url, "file:/")) return kUrlFileProtocol;
    size_t skip = 0;
    if (HasPrefix(url, "http://")) skip = 7;
    else if (HasPrefix(url, "https://")) skip = 8;
    else if (HasPrefix(url, "mailto:")) skip = 7;
    else return kUrlNoProtocol;
    if (url[skip] == '\0' || url[skip] == '/') return kUrlMalformed;
    for (const char* p = url; *p != '\0'; ++p) {
        // As a signed char, a UTF-8 byte would be negative and fail the blank test below.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= 0x20 || c == 0x7F) return kUrlMalformed;
    }
    return kUrlOpenable;
}

bool Platform_IsOpenableURL(const char* url) { return Platform_CheckURL(url) == kUrlOpenable; }

bool Platform_OpenURL(const char* url) {
    if (!Platform_IsOpenableURL(url)) return false;
    return g_UrlLauncher(url);
}
