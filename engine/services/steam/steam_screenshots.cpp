// Steam's screenshot library: the screenshot key raises a request the game
// answers by sending a picture file.
#include <string>

#include "base/console.h"
#include "services/steam/steam.h"
#include "services/steam/steam_callbacks.h"
#include "services/steam/steam_services.h"

namespace steam_screenshots_detail {

class ScreenshotCallbacks {
public:
    ScreenshotCallbacks() : m_request(this, &ScreenshotCallbacks::OnRequested) {}
    void OnRequested(ScreenshotRequested_t*) { m_requested = true; }
    bool m_requested = false;
    CCallback<ScreenshotRequested_t, ScreenshotCallbacks> m_request;
};

ScreenshotCallbacks* g_holder = nullptr;

}  // namespace steam_screenshots_detail

void Steam_Screenshots_Init() {
    namespace d = steam_screenshots_detail;
    delete d::g_holder;
    d::g_holder = new d::ScreenshotCallbacks();
    // The user's screenshot key now raises the request instead.
    if (SteamApi* screenshots = Steam_Interfaces().screenshots) screenshots->HookScreenshots(true);
}

void Steam_Screenshots_Shutdown() {
    namespace d = steam_screenshots_detail;
    delete d::g_holder;
    d::g_holder = nullptr;
}

bool Steam_IsScreenshotRequested() {
    auto* holder = steam_screenshots_detail::g_holder;
    if (holder == nullptr || !holder->m_requested) return false;
    holder->m_requested = false;
    return true;
}

double Steam_SendScreenshot(const char* file, int32_t width, int32_t height) {
    const std::string path = Steam_FindLocalFile(file);
    if (path.empty()) {
        g_pDebugConsole->Output("steam_send_screenshot: failed to find file %s\n", file != nullptr ? file : "");
        return -1.0;
    }
    return Steam_Interfaces().screenshots->AddScreenshotToLibrary(path.c_str(), nullptr, width, height);
}
