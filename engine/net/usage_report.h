// The once-per-run usage report. Off unless configured: nothing is sent
// unless the game data asks for a report AND UsageReport_Configure has named
// an endpoint (no address is built into the program) AND a transport is set.
// It carries no hardware-derived id (the device id field is all zeros) and no
// built-in key (the check words come with the configuration). The text is
// JSON with every inserted value escaped, deflated (zlib format), base64- and
// URL-encoded into the query of one GET.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct UsageReportPad {
    bool connected = false;
    int32_t buttons = 0, axes = 0;
};

// What the report says; UsageReport_CollectFacts fills it from the running program.
struct UsageReportFacts {
    uint8_t deviceId[16] = {};       // never derived from the hardware
    uint8_t gameUserId[16] = {};     // general information, bytes 76-91
    uint8_t gameReportId[16] = {};   // the report record's identifier
    std::string projectName;
    uint32_t version[4] = {};        // words at 44, 48, 56, 52
    int32_t osType = 1;
    double osVersion = 0;
    std::string language, region;
    std::string platformPart;        // UsageReport_PlatformJSON's text, or empty
    int32_t browserWidth = 0, browserHeight = 0;
    double dpiX = 96, dpiY = 96;
    bool audioOn = false;
    int32_t microphones = 0;
    std::string audioDevice;
    std::vector<UsageReportPad> pads;
};

struct UsageReportPlatform {
    std::string bundleId, bundleVersion, cpu, machine, screens, glVendor, glRenderer, glVersion;
    int32_t physicalCpus = 0, logicalCpus = 0;
    uint64_t memory = 0;
};

struct UsageReportConfig {
    std::string endpoint;                  // base address; empty: never send
    std::string checkBefore, checkAfter;   // the check digest's two words
};

// Sends the finished request URL (the HTTP client in the running program; a
// capturing double in tests). Null: nothing is sent.
using UsageReportTransport = void (*)(const char* url);
extern UsageReportTransport g_UsageReportTransport;

void UsageReport_Configure(const UsageReportConfig& config);
const UsageReportConfig& UsageReport_Config();

std::string Json_EscapeText(const std::string& text);
std::string UrlEncode(const std::string& text);
std::string UsageReport_PlatformJSON(const UsageReportPlatform& p);
std::string UsageReport_BuildText(const UsageReportFacts& facts);
// The request: endpoint + "/pingback?data=" + URL-encoded base64 of the
// deflated text + "&validate=" + four hex digits picked by pick (0-11).
std::string UsageReport_BuildRequest(const std::string& text, const UsageReportConfig& config, int32_t pick);
UsageReportFacts UsageReport_CollectFacts();
