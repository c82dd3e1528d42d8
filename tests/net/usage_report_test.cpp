// The usage report against a capturing transport.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "base/base64.h"
#include "base/md5.h"
#include "audio/audio_engine.h"
#include "gamedata/general_info.h"
#include "graphics/graphics_backend.h"
#include "graphics/textures.h"
#include "platform/gamepad.h"
#include "platform/shell.h"
#include "platform/system_info.h"
#include "net/network_step.h"
#include "net/usage_report.h"

namespace {

// Checks the usage report from the collected facts to the finished URL without touching the
// network. The fixture installs CaptureUrl as the transport, so a send ends up in g_sent and
// g_sends. Tests then undo the request in reverse order: cut out the data field, URL-decode it,
// then base64-decode and decompress it with Inflate to get the JSON text back. Facts are either
// filled in by hand, for an exact comparison, or collected from globals that the test replaces for
// a moment.
std::string g_sent;
int g_sends = 0;
void CaptureUrl(const char* url) {
    g_sent = url;
    ++g_sends;
}

// Turns %XX back into one byte and copies everything else. In "a%2Bb" the escape at index 1 yields
// '+', and i ends on the 'B' so that the loop continues at the last 'b'. A literal '+' is kept and
// not read as a space, which matters because base64 uses that character. A '%' without two
// characters after it is copied unchanged.
std::string UrlDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Inflate(const std::string& base64) {
    // Base64 turns four characters into three bytes, so a buffer as long as the input is large
    // enough.
    std::string packed(base64.size(), '\0');
    const int32_t n = Base64_Decode(base64.c_str(), static_cast<int32_t>(packed.size()), packed.data(), false);
    std::string text(65536, '\0');
    // zlib reads the room available from size and writes back the real length, which the resize
    // below needs. A report longer than 65536 bytes would not return Z_OK.
    uLongf size = text.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                         static_cast<uLong>(n)),
              Z_OK);
    text.resize(size);
    return text;
}

// Owns the global state of the sender. SetUp clears what was captured, while endpoint and game
// flag are put back in TearDown, so a test can count on starting with both unset as long as the
// earlier ones ran through this fixture.
class UsageReport : public ::testing::Test {
protected:
    void SetUp() override {
        g_sent.clear();
        g_sends = 0;
        g_UsageReportTransport = CaptureUrl;
    }
    void TearDown() override {
        // Takes the capture function out again so that later tests in the same program do not
        // write into these globals.
        g_UsageReportTransport = nullptr;
        UsageReport_Configure({});
        g_GeneralInfo.sendUsageReport = false;
    }
};

// Sending needs both the endpoint and the game flag. The test supplies one without the other in
// both ways, expecting silence, and then both together, expecting exactly one request.
TEST_F(UsageReport, SendsNothingWithoutAnEndpointOrTheGameFlag) {
    g_GeneralInfo.sendUsageReport = true;
    UsageReport_Send();
    EXPECT_EQ(g_sends, 0);
    g_GeneralInfo.sendUsageReport = false;
    UsageReport_Configure({"https://stats.test.invalid", "aaaaa", "bbbbb"});
    UsageReport_Send();
    EXPECT_EQ(g_sends, 0);
    g_GeneralInfo.sendUsageReport = true;
    UsageReport_Send();
    EXPECT_EQ(g_sends, 1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(g_sent.rfind("https://stats.test.invalid/pingback?data=", 0), 0u);
    // No hardware-derived id: the device id field is all zeros.
    const std::string data = g_sent.substr(g_sent.find("data=") + 5, g_sent.find("&validate=") - g_sent.find("data=") - 5);
    EXPECT_NE(Inflate(UrlDecode(data)).find("\"mID\" : \"00000000000000000000000000000000\""), std::string::npos);
}

// Compares the whole JSON text literally, so key order, spacing and number formats are all fixed
// by it. Changing any of them in the builder means changing the expected text here.
TEST_F(UsageReport, TextKeysInOrderEscapedAndTheRequestDecodesBack) {
    UsageReportFacts f;
    // Only the first byte is set, which shows the byte order of the id: "ab" comes first, followed
    // by zeros.
    f.gameUserId[0] = 0xab;
    // A quote, a backslash and a newline in one name cover the three kinds of escape expected in
    // the text.
    f.projectName = "My \"Game\"\\\n";
    f.version[0] = 1, f.version[1] = 2, f.version[2] = 3, f.version[3] = 4;
    f.osVersion = 0x0D000000;
    f.language = "en";
    f.region = "GB";
    UsageReportPlatform p;
    p.cpu = "CPU \"X\"";
    p.machine = "x86_64";
    // The memory size needs 33 bits, so a value cut to 32 bits would print as zero instead of
    // 0x0000000100000000.
    p.physicalCpus = 4, p.logicalCpus = 8, p.memory = 0x100000000ull;
    // Renderer and version stay empty, and their keys are absent from the expected text, whereas
    // the empty bID and bVer are still written.
    p.glVendor = "Mesa";
    f.platformPart = UsageReport_PlatformJSON(p);
    f.browserWidth = 800, f.browserHeight = 600;
    // The expected pad field starts with 3, the number of slots including the unconnected one. The
    // mask 0x0000000a has bits 1 and 3 set for the two connected pads, and only those two list
    // their number pairs.
    f.pads = {{true, 12, 4}, {false, 0, 0}, {true, 10, 2}};
    const std::string text = UsageReport_BuildText(f);
    const std::string expected =
        "{\"mID\" : \"00000000000000000000000000000000\", \"mUS\" : \"ab000000000000000000000000000000\", "
        "\"mGM\" : \"00000000000000000000000000000000\", \"gN\" : \"My \\\"Game\\\"\\\\\\n\", \"gV\" : \"1.2.3.4\", "
        "\"osT\" : \"1\", \"osV\" : \"0x0d000000\", \"osL\" : \"en\", \"osR\" : \"GB\", "
        "\"bID\":\"\",\"bVer\":\"\",\"cpu\":\"CPU \\\"X\\\"\",\"cpuN\":\"4,8\",\"phyM\":\"0x0000000100000000\","
        "\"w64\":\"x86_64\",\"glV\":\"Mesa\","
        "\"win\" : \"800,600\", \"dpi\" : \"96.00,96.00\", \"micN\" : \"0\", \"aud\" : \"unknown\", "
        "\"gpad\" : \"3,0x0000000a,(12,4),(10,2),\" }";
    EXPECT_EQ(text, expected);

    const UsageReportConfig config{"https://s.invalid", "wordA", "wordB"};
    const std::string url = UsageReport_BuildRequest(text, config, 3);
    // The offsets skip the literal names: "data=" is 5 characters long and "&validate=" is 10.
    const size_t data = url.find("data=") + 5, validate = url.find("&validate=");
    const std::string base64 = UrlDecode(url.substr(data, validate - data));
    EXPECT_EQ(Inflate(base64), text);
    MD5Context md5;
    MD5_Init(&md5);
    // The signature is taken over the base64 text before URL encoding, placed between the two
    // configured words. Signing the encoded form would give another digest.
    const std::string signedText = "wordA" + base64 + "wordB";
    MD5_Update(&md5, signedText.data(), static_cast<uint32_t>(signedText.size()));
    MD5_Final(&md5);
    char check[8];
    // The 3 passed to UsageReport_BuildRequest selects where the check starts in the digest: bytes
    // 3 and 4, written as four hex digits.
    std::snprintf(check, sizeof check, "%02x%02x", md5.digest[3], md5.digest[4]);
    EXPECT_EQ(url.substr(validate + 10), check);
}

// Replaces the globals that the collector reads, takes the facts, and restores the globals at
// once. The text is built only after that, so the replaced values can appear in it only if the
// facts hold their own copies.
TEST_F(UsageReport, FactsComeFromTheRunningSystem) {
    // Stand-ins for what the window, the screens, the GL driver and the pads report.
    const int32_t savedWidth = g_BackBufferWidth, savedHeight = g_BackBufferHeight;
    const GraphicsBackEnd savedGraphics = g_GraphicsBackEnd;
    const ShellView savedView = g_ShellView;
    LWGamePad** savedPads = LWGamePad::ms_ppGamePads;
    const int32_t savedPadCount = LWGamePad::msGamePadCount;
    g_BackBufferWidth = 640;
    g_BackBufferHeight = 360;
    g_GraphicsBackEnd.glVendor = "Vendor \"V\"";
    g_GraphicsBackEnd.glRenderer = "Renderer";
    g_GraphicsBackEnd.glVersion = "2.1 Test";
    g_ShellView.screenCount = [] { return 2; };
    // The second screen starts where the first ends, at x = 1920, which must appear as
    // "1280x1024+1920+0": size first, then position.
    g_ShellView.screenBounds = [](int32_t i, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
        *x = i * 1920, *y = 0, *w = i == 0 ? 1920 : 1280, *h = i == 0 ? 1080 : 1024;
        return true;
    };
    LWGamePad one(12, 4), two(0, 0), three(10, 2);
    one.connected = three.connected = true;
    LWGamePad* pads[3] = {&one, &two, &three};
    LWGamePad::ms_ppGamePads = pads;
    LWGamePad::msGamePadCount = 3;

    const UsageReportFacts f = UsageReport_CollectFacts();
    // The pad table points at locals of this test, so the global must stop referring to it before
    // the function returns.
    LWGamePad::ms_ppGamePads = savedPads;
    LWGamePad::msGamePadCount = savedPadCount;
    g_ShellView = savedView;
    g_GraphicsBackEnd = savedGraphics;
    g_BackBufferWidth = savedWidth;
    g_BackBufferHeight = savedHeight;

    EXPECT_EQ(f.osVersion, Platform_GetOSVersion());
    EXPECT_GT(f.osVersion, 0.0);
    EXPECT_EQ(f.language, Platform_GetLanguage());
    EXPECT_EQ(f.region, Platform_GetRegion());
    EXPECT_EQ(f.dpiX, Platform_GetDisplayDPIX());
    EXPECT_EQ(f.audioOn, g_Audio.enabled && !g_Audio.noAudio);
    const std::string text = UsageReport_BuildText(f);
    // The remaining text depends on the machine running the test, so just the controlled pieces
    // are searched for, not the full string.
    for (const char* piece : {"\"win\" : \"640,360\", ", "\"glV\":\"Vendor \\\"V\\\"\",", "\"glR\":\"Renderer\",",
                              "\"glVer\":\"2.1 Test\",", "\"mon\":\"1920x1080+0+0;1280x1024+1920+0\",",
                              "\"gpad\" : \"3,0x0000000a,(12,4),(10,2),\" }", "\"bID\":\"zivuzo\","})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // The processor: a brand (where the system names one) and its core counts.
    EXPECT_NE(text.find("\"cpuN\":\""), std::string::npos);
    // A leading "0," would mean that no physical cores were counted.
    EXPECT_EQ(text.find("\"cpuN\":\"0,"), std::string::npos);
    // Still no hardware-derived id.
    EXPECT_NE(text.find("\"mID\" : \"00000000000000000000000000000000\""), std::string::npos);
}

TEST(UsageReportText, UrlEncodeAndGamepads) {
    // Letters, digits and -._~ pass through. The characters + / = that base64 can produce must be
    // escaped, with upper-case hex digits.
    EXPECT_EQ(UrlEncode("a+b/c=d-._~Z9"), "a%2Bb%2Fc%3Dd-._~Z9");
    EXPECT_EQ(UrlEncode(""), "");
    UsageReportFacts f;
    f.pads = {{false, 1, 1}, {false, 1, 1}};
    const std::string text = UsageReport_BuildText(f);
    // With no pad connected the slot count is still 2, the mask is zero and no pairs follow the
    // comma.
    EXPECT_NE(text.find("\"gpad\" : \"2,0x00000000,\" }"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), " }");
    EXPECT_EQ(Json_EscapeText(std::string("\x01\x1f", 2)), "\\u0001\\u001f");
}

}  // namespace
