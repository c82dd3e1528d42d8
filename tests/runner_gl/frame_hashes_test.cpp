// The frame-hash hook: each frame shown writes a line with its number, the
// room and the hash of the window's pixels, read at the frame's end; with no
// file named nothing is read or written.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/frame.h"
#include "graphics/graphics_backend.h"
#include "platform/shell.h"
#include "runner/app/frame_hashes.h"
#include "runner/app/main_loop.h"
#include "shell_fixture.h"
#include "support/child_process.h"

namespace frame_hashes_test {

namespace {

using namespace shell_fixture;

constexpr uint32_t kColours[] = {0xFF302010u, 0xFF0000FFu, 0xFF302010u};
int g_frame = 0;

// The game's frame, then the window cleared to the frame's colour.
bool ClearingFrame() {
    const bool running = GameFrame();
    GR_StartFrame();
    GR_Clear(kColours[g_frame++ % 3], 0, 3, 1.0f);
    GR_EndFrame(true);
    return running;
}

// What the hook writes for a 640 x 360 window of one colour (ABGR as GL
// gives red first).
std::string Line(int n, uint32_t colour) {
    std::vector<uint8_t> bytes(640 * 360 * 4);
    for (size_t i = 0; i < bytes.size(); i += 4)
        for (int c = 0; c < 4; ++c) bytes[i + c] = static_cast<uint8_t>(colour >> (8 * c));
    char text[64];
    std::snprintf(text, sizeof text, "%d -1 %016" PRIx64 "\n", n,
                  FrameHashes_Hash(bytes.data(), bytes.size()));
    return text;
}

class FrameHashesTest : public ShellFixture {
protected:
    void SetUp() override {
        MakeFolder("frame_hashes");
        ASSERT_TRUE(PackGame(std::string(ZIVUZO_E2E_SOURCE) + "/fixtures/startup", "hashes.ios"));
        g_frame = 0;
    }
    void TearDown() override {
        FrameHashes_Start("");
        ShellFixture::TearDown();
    }
};

TEST_F(FrameHashesTest, EachFrameShownWritesItsNumberRoomAndWindowHash) {
    StartShell(ClearingFrame);
    ASSERT_EQ(g_Shell.engineState, kStateRun);
    g_MainLoop.waitEnabled = false;
    const fs::path file = dir / "hashes.txt";
    FrameHashes_Start(file.string());
    for (int k = 0; k < 3; ++k) Shell_TimerTick();
    FrameHashes_Start("");
    g_frame = 0;
    const std::string text = test_support::ReadTextFile(file);
    EXPECT_EQ(text, Line(0, kColours[0]) + Line(1, kColours[1]) + Line(2, kColours[2]));
    // The same picture, the same hash; another, another.
    EXPECT_NE(Line(0, kColours[0]), Line(0, kColours[1]));

    // Off: nothing more is written.
    Shell_TimerTick();
    EXPECT_EQ(test_support::ReadTextFile(file), text);
}

}  // namespace

}  // namespace frame_hashes_test
