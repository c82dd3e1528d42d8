// Building and sending the usage report.
#include "net/usage_report.h"

#include <sys/utsname.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "audio/audio_engine.h"
#include "base/base64.h"
#include "base/md5.h"
#include "gamedata/general_info.h"
#include "graphics/graphics_backend.h"
#include "graphics/textures.h"
#include "net/network_step.h"
#include "platform/gamepad.h"
#include "platform/shell.h"
#include "platform/system_info.h"

// Gathers facts about the running program and machine, renders them as JSON text and hands a
// finished request URL to a transport function. UsageReport_Send drives the path: it checks that a
// report is wanted, collects the facts, builds the text, packs it into a URL and passes that on.
// The collecting step already renders the hardware part as a JSON fragment, which the text builder
// splices in unchanged. The stored configuration and this transport pointer are shared state, and
// both must be set before a send has any effect.
UsageReportTransport g_UsageReportTransport = nullptr;

namespace usage_report_detail {

UsageReportConfig g_config;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats in two passes: the first only measures, the second writes into a string of that size.
// The second pass needs its own va_copy because the first one uses up args. An empty or failed
// result gives an empty string.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string Hex(const uint8_t* bytes, int count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

std::string E(const std::string& text) { return Json_EscapeText(text); }

}  // namespace usage_report_detail

void UsageReport_Configure(const UsageReportConfig& config) { usage_report_detail::g_config = config; }
const UsageReportConfig& UsageReport_Config() { return usage_report_detail::g_config; }

std::string Json_EscapeText(const std::string& text) {
    std::string out;
    // The bytes must be unsigned: as a signed char, a UTF-8 byte of 0x80 or more would be negative
    // and pass the c < 0x20 test. As it is, such bytes go through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char u[8];
                    std::snprintf(u, sizeof u, "\\u%04x", c);
                    out += u;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

std::string UrlEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // Base64 text also contains '+', '/' and '=', which fail this test and become %2B, %2F and
        // %3D. A bare '+' in a query is commonly read as a space.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char p[4];
            std::snprintf(p, sizeof p, "%%%02X", c);
            out += p;
        }
    }
    return out;
}

// Returns a run of members without braces, each ending in a comma, so it only fits in the middle
// of an object. The screens and the three GL strings are left out when empty; the other members
// are written even when empty or zero.
std::string UsageReport_PlatformJSON(const UsageReportPlatform& p) {
    using namespace usage_report_detail;
    std::string t;
    t += Format("\"bID\":\"%s\",", E(p.bundleId).c_str());
    t += Format("\"bVer\":\"%s\",", E(p.bundleVersion).c_str());
    t += Format("\"cpu\":\"%s\",", E(p.cpu).c_str());
    t += Format("\"cpuN\":\"%d,%d\",", p.physicalCpus, p.logicalCpus);
    t += Format("\"phyM\":\"0x%016llx\",", static_cast<unsigned long long>(p.memory));
    t += Format("\"w64\":\"%s\",", E(p.machine).c_str());
    if (!p.screens.empty()) t += Format("\"mon\":\"%s\",", E(p.screens).c_str());
    if (!p.glVendor.empty()) t += Format("\"glV\":\"%s\",", E(p.glVendor).c_str());
    if (!p.glRenderer.empty()) t += Format("\"glR\":\"%s\",", E(p.glRenderer).c_str());
    if (!p.glVersion.empty()) t += Format("\"glVer\":\"%s\",", E(p.glVersion).c_str());
    return t;
}

std::string UsageReport_BuildText(const UsageReportFacts& f) {
    using namespace usage_report_detail;
    std::string t = "{";
    t += Format("\"mID\" : \"%s\", ", Hex(f.deviceId, 16).c_str());
    t += Format("\"mUS\" : \"%s\", ", Hex(f.gameUserId, 16).c_str());
    t += Format("\"mGM\" : \"%s\", ", Hex(f.gameReportId, 16).c_str());
    t += Format("\"gN\" : \"%s\", ", E(f.projectName).c_str());
    t += Format("\"gV\" : \"%d.%d.%d.%d\", ", static_cast<int>(f.version[0]), static_cast<int>(f.version[1]),
                static_cast<int>(f.version[2]), static_cast<int>(f.version[3]));
    t += Format("\"osT\" : \"%d\", ", f.osType);
    // A whole number is written as eight hex digits and a fraction as a decimal: 10 gives
    // 0x0000000a, 10.5 gives 10.500000.
    if (f.osVersion == std::floor(f.osVersion))
        t += Format("\"osV\" : \"0x%08x\", ", static_cast<unsigned>(static_cast<int64_t>(f.osVersion)));
    else
        t += Format("\"osV\" : \"%f\", ", f.osVersion);
    t += Format("\"osL\" : \"%s\", ", E(f.language).c_str());
    t += Format("\"osR\" : \"%s\", ", E(f.region).c_str());
    // Spliced in raw: the fragment is already escaped and brings its own trailing comma.
    t += f.platformPart;
    t += Format("\"win\" : \"%d,%d\", ", f.browserWidth, f.browserHeight);
    t += Format("\"dpi\" : \"%.2f,%.2f\", ", f.dpiX, f.dpiY);
    t += Format("\"micN\" : \"%d\", ", f.audioOn ? f.microphones : 0);
    t += Format("\"aud\" : \"%s\", ", f.audioOn ? E(f.audioDevice).c_str() : "unknown");
    uint32_t mask = 0;
    std::string list;
    for (const UsageReportPad& pad : f.pads) {
        // The shift comes after each pad is added, so the first pad ends in the highest position
        // and bit 0 stays clear. Pads connected, absent, connected give 2, then 4, then 10,
        // printed as 0x0000000a.
        mask = (mask | (pad.connected ? 1u : 0u)) * 2;
        if (pad.connected) list += Format("(%d,%d),", pad.buttons, pad.axes);
    }
    t += Format("\"gpad\" : \"%d,0x%08x,%s\" ", static_cast<int>(f.pads.size()), mask, list.c_str());
    t += "}";
    return t;
}

std::string UsageReport_BuildRequest(const std::string& text, const UsageReportConfig& config, int32_t pick) {
    // compressBound rather than 2n + 2: a very short text deflates to more.
    uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
    std::string packed(packedSize, '\0');
    // packedSize goes in as the buffer's capacity and comes back as the real compressed length,
    // which the steps below rely on. A failure gives an empty string, which UsageReport_Send takes
    // as nothing to send.
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), 9) != Z_OK)
        return std::string();
    // Four characters for every started group of three bytes, plus the terminator: 10 packed bytes
    // need 4 * 4 + 1 = 17. The resize after encoding cuts the string at the terminator.
    std::string base64(4 * ((packedSize + 2) / 3) + 1, '\0');
    Base64_Encode(packed.data(), static_cast<int32_t>(packedSize), base64.data());
    base64.resize(std::char_traits<char>::length(base64.c_str()));
    MD5Context md5;
    MD5_Init(&md5);
    MD5_Update(&md5, config.checkBefore.data(), static_cast<uint32_t>(config.checkBefore.size()));
    // The digest covers the base64 text before URL-encoding, so whoever checks it has to decode
    // the query value first.
    MD5_Update(&md5, base64.data(), static_cast<uint32_t>(base64.size()));
    MD5_Update(&md5, config.checkAfter.data(), static_cast<uint32_t>(config.checkAfter.size()));
    MD5_Final(&md5);
    // In C++ the remainder of a negative number is not positive, so 12 is added and the remainder
    // taken again: -1 gives 11 and 13 gives 1. With k at most 11, k + 1 stays inside the 16-byte
    // digest.
    const int32_t k = ((pick % 12) + 12) % 12;
    char check[8];
    std::snprintf(check, sizeof check, "%02x%02x", md5.digest[k], md5.digest[k + 1]);
    return config.endpoint + "/pingback?data=" + UrlEncode(base64) + "&validate=" + check;
}

namespace usage_report_detail {

// The processor's brand and its physical and logical core counts, from
// /proc/cpuinfo (the logical count from the system when the file says nothing).
void ReadCpu(UsageReportPlatform& p) {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    p.logicalCpus = static_cast<int32_t>(online > 0 ? online : 0);
    // Threads of one core repeat the same pair of ids, so the set counts cores: four cores with
    // two threads each insert eight pairs and keep four. The physical id keeps equal core ids of
    // different sockets apart.
    std::set<std::pair<std::string, std::string>> cores;
    // Carried over from line to line, because a core id is paired with the physical id read before
    // it.
    std::string physical;
    if (FILE* f = std::fopen("/proc/cpuinfo", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f) != nullptr) {
            std::string l = line;
            const size_t colon = l.find(':');
            if (colon == std::string::npos) continue;
            std::string key = l.substr(0, colon), value = l.substr(colon + 1);
            while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
            while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
            if (key == "model name" && p.cpu.empty()) p.cpu = value.substr(0, 255);
            if (key == "physical id") physical = value;
            if (key == "core id") cores.emplace(physical, value);
        }
        std::fclose(f);
    }
    // Without any core id lines, the physical count falls back to the logical one.
    p.physicalCpus = cores.empty() ? p.logicalCpus : static_cast<int32_t>(cores.size());
}

// "WxH+X+Y" per screen, separated by ';' (empty when the shell knows none).
std::string ScreensText() {
    if (g_ShellView.screenCount == nullptr || g_ShellView.screenBounds == nullptr) return std::string();
    std::string text;
    const int32_t n = g_ShellView.screenCount();
    for (int32_t i = 0; i < n && i < 16; ++i) {
        int32_t x = 0, y = 0, w = 0, h = 0;
        // A screen that gives no bounds is skipped without leaving an empty entry. Two screens
        // side by side give 1920x1080+0+0;1920x1080+1920+0.
        if (!g_ShellView.screenBounds(i, &x, &y, &w, &h)) continue;
        if (!text.empty()) text += ';';
        text += Format("%dx%d+%d+%d", w, h, x, y);
    }
    return text;
}

}  // namespace usage_report_detail

UsageReportFacts UsageReport_CollectFacts() {
    using namespace usage_report_detail;
    UsageReportFacts f;
    std::memcpy(f.gameUserId, g_GeneralInfo.identifier, 16);
    std::memcpy(f.gameReportId, g_GeneralInfo.usageIdentifier, 16);
    f.projectName = g_GeneralInfo.gameName;
    const uint32_t* v = g_GeneralInfo.versionNumbers;
    f.version[0] = v[0];
    f.version[1] = v[1];
    // The last two words swap places: stored words 1, 4, 77, 3 are reported as 1.4.3.77.
    f.version[2] = v[3];
    f.version[3] = v[2];
    f.osVersion = Platform_GetOSVersion();
    f.language = Platform_GetLanguage();
    f.region = Platform_GetRegion();
    // The browser size is the back buffer's, as the browser-size built-ins answer.
    f.browserWidth = g_BackBufferWidth;
    f.browserHeight = g_BackBufferHeight;
    f.dpiX = Platform_GetDisplayDPIX();
    f.dpiY = Platform_GetDisplayDPIY();
    f.audioOn = g_Audio.enabled && !g_Audio.noAudio;
    if (f.audioOn) {
        f.microphones = Audio_GetRecorderCount();
        const char* device = Audio_GetDeviceName();
        f.audioDevice = device != nullptr ? device : "";
    }
    for (int32_t i = 0; i < LWGamePad::msGamePadCount; ++i) {
        const LWGamePad* pad = GamePad_Get(i);
        UsageReportPad entry;
        // A missing pad still gets a default entry, so the pad count and the mask positions keep
        // matching the slot numbers.
        if (pad != nullptr) {
            entry.connected = pad->connected;
            entry.buttons = pad->ButtonCount();
            entry.axes = pad->AxisCount();
        }
        f.pads.push_back(entry);
    }
    UsageReportPlatform p;
    p.bundleId = "zivuzo";
    utsname u{};
    if (uname(&u) == 0) p.machine = u.machine;
    ReadCpu(p);
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, and memory then stays 0. Widening before the multiplication
    // keeps the product in 64 bits.
    if (pages > 0 && pageSize > 0) p.memory = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    p.screens = ScreensText();
    p.glVendor = g_GraphicsBackEnd.glVendor;
    p.glRenderer = g_GraphicsBackEnd.glRenderer;
    p.glVersion = g_GraphicsBackEnd.glVersion;
    f.platformPart = UsageReport_PlatformJSON(p);
    return f;
}

void UsageReport_Send() {
    const UsageReportConfig& config = usage_report_detail::g_config;
    if (!g_GeneralInfo.sendUsageReport || config.endpoint.empty() || g_UsageReportTransport == nullptr) return;
    const std::string url = UsageReport_BuildRequest(UsageReport_BuildText(UsageReport_CollectFacts()), config, std::rand());
    // The pointer is valid only during this call, since url is destroyed on return; a transport
    // that works later must keep its own copy. Nothing here records that a report went out, so the
    // caller decides how often to send.
    if (!url.empty()) g_UsageReportTransport(url.c_str());
}
