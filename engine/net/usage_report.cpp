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

#include "base/base64.h"
#include "base/md5.h"
#include "gamedata/general_info.h"
#include "net/network_step.h"

UsageReportTransport g_UsageReportTransport = nullptr;

namespace usage_report_detail {

UsageReportConfig g_config;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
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
    if (f.osVersion == std::floor(f.osVersion))
        t += Format("\"osV\" : \"0x%08x\", ", static_cast<unsigned>(static_cast<int64_t>(f.osVersion)));
    else
        t += Format("\"osV\" : \"%f\", ", f.osVersion);
    t += Format("\"osL\" : \"%s\", ", E(f.language).c_str());
    t += Format("\"osR\" : \"%s\", ", E(f.region).c_str());
    t += f.platformPart;
    t += Format("\"win\" : \"%d,%d\", ", f.browserWidth, f.browserHeight);
    t += Format("\"dpi\" : \"%.2f,%.2f\", ", f.dpiX, f.dpiY);
    t += Format("\"micN\" : \"%d\", ", f.audioOn ? f.microphones : 0);
    t += Format("\"aud\" : \"%s\", ", f.audioOn ? E(f.audioDevice).c_str() : "unknown");
    uint32_t mask = 0;
    std::string list;
    for (const UsageReportPad& pad : f.pads) {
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
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), 9) != Z_OK)
        return std::string();
    std::string base64(4 * ((packedSize + 2) / 3) + 1, '\0');
    Base64_Encode(packed.data(), static_cast<int32_t>(packedSize), base64.data());
    base64.resize(std::char_traits<char>::length(base64.c_str()));
    MD5Context md5;
    MD5_Init(&md5);
    MD5_Update(&md5, config.checkBefore.data(), static_cast<uint32_t>(config.checkBefore.size()));
    MD5_Update(&md5, base64.data(), static_cast<uint32_t>(base64.size()));
    MD5_Update(&md5, config.checkAfter.data(), static_cast<uint32_t>(config.checkAfter.size()));
    MD5_Final(&md5);
    const int32_t k = ((pick % 12) + 12) % 12;
    char check[8];
    std::snprintf(check, sizeof check, "%02x%02x", md5.digest[k], md5.digest[k + 1]);
    return config.endpoint + "/pingback?data=" + UrlEncode(base64) + "&validate=" + check;
}

UsageReportFacts UsageReport_CollectFacts() {
    UsageReportFacts f;
    std::memcpy(f.gameUserId, g_GeneralInfo.identifier, 16);
    std::memcpy(f.gameReportId, g_GeneralInfo.usageIdentifier, 16);
    f.projectName = g_GeneralInfo.gameName;
    const uint32_t* v = g_GeneralInfo.versionNumbers;
    f.version[0] = v[0];
    f.version[1] = v[1];
    f.version[2] = v[3];
    f.version[3] = v[2];
    f.browserWidth = f.browserHeight = -1;
    UsageReportPlatform p;
    utsname u{};
    if (uname(&u) == 0) p.machine = u.machine;
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    p.physicalCpus = p.logicalCpus = static_cast<int32_t>(cpus > 0 ? cpus : 0);
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) p.memory = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    f.platformPart = UsageReport_PlatformJSON(p);
    return f;
}

void UsageReport_Send() {
    const UsageReportConfig& config = usage_report_detail::g_config;
    if (!g_GeneralInfo.sendUsageReport || config.endpoint.empty() || g_UsageReportTransport == nullptr) return;
    const std::string url = UsageReport_BuildRequest(UsageReport_BuildText(UsageReport_CollectFacts()), config, std::rand());
    if (!url.empty()) g_UsageReportTransport(url.c_str());
}
