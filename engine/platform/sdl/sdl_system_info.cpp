// The SDL side of the system queries: preferred locale, display resolution
// and opening an address with the desktop's handler.
#include <SDL.h>

#include "platform/system_info.h"

bool ShellSDL_PreferredLocale(std::string* language, std::string* region) {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return false;
    bool found = false;
    if (locales[0].language != nullptr) {
        std::string text = locales[0].language;
        if (locales[0].country != nullptr) text = text + "_" + locales[0].country;
        found = Platform_ParseLocale(text.c_str(), language, region);
    }
    SDL_free(locales);
    return found;
}

bool ShellSDL_DisplayDPI(float* x, float* y) {
    // Without the video subsystem there is no display to ask.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    float diagonal = 0.0f;
    return SDL_GetDisplayDPI(0, &diagonal, x, y) == 0;
}

bool ShellSDL_OpenURL(const char* url) { return url != nullptr && SDL_OpenURL(url) == 0; }
