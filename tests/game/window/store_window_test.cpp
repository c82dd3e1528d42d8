// The store in the real program under Xvfb: the key walk of store_walk.h,
// written as an input recording and played back from the program's start,
// takes the game from the title through the hub into the store, whose screen
// is kept as store.png.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/input_recording.h"
#include "platform/input_state.h"
#include "store_walk.h"
#include "xvfb_session.h"

namespace {

using namespace game_window_test;

// Pixels of the store items' purple (the top of their boxes).
int PurplePixels(const gamepack::RgbaImage& im) {
    int n = 0;
    for (size_t i = 0; i + 3 < im.pixels.size(); i += 4) {
        const uint8_t* p = im.pixels.data() + i;
        if (p[0] >= 100 && p[0] <= 135 && p[1] <= 10 && p[2] >= 100 && p[2] <= 135) ++n;
    }
    return n;
}

// The walk as an input recording: one frame of the latched keys per step.
void WriteStoreWalk(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    std::vector<uint8_t> frame(kInputFrameSize);
    for (int s = 0; s < store_walk::kSteps + 30; ++s) {
        std::memset(g_IOState.keyDown, 0, sizeof g_IOState.keyDown);
        std::memset(g_IOState.keyPressed, 0, sizeof g_IOState.keyPressed);
        std::memset(g_IOState.keyReleased, 0, sizeof g_IOState.keyReleased);
        for (const auto& h : store_walk::kHolds) {
            if (s >= h.first && s <= h.last) g_IOState.keyDown[h.key] = 1;
            if (s == h.first) g_IOState.keyPressed[h.key] = 1;
            if (s == h.last + 1) g_IOState.keyReleased[h.key] = 1;
        }
        IO_EncodeInputFrame(frame.data());
        out.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    }
}

// A folder of its own: a program of an earlier test in this process, still
// ending, must not write into this run's save folder.
class StoreWindowTest : public XvfbSession {
protected:
    void SetUp() override {
        XvfbSession::SetUp();
        if (IsSkipped()) return;
        std::error_code ec;
        fs::remove_all(dir, ec);
        dir = fs::temp_directory_path() / ("zivuzo_xvfb_store_" + std::to_string(::getpid()));
        fs::remove_all(dir, ec);
        fs::create_directories(dir / "fb");
        fs::create_directories(dir / "data");
    }
};

TEST_F(StoreWindowTest, TheStoreScreen) {
    // The save folder named outright (an earlier test may have named another).
    const fs::path saves = dir / "data" / "Voidtrekker";
    fs::create_directories(saves);
    ::setenv("ZIVUZO_SAVE_FOLDER", saves.c_str(), 1);
    std::ofstream(saves / "Voidtrekker_Temp", std::ios::binary) << store_walk::Base64(store_walk::kSettingsIni);
    std::ofstream(saves / "Voidtrekker_Save_3", std::ios::binary) << store_walk::Base64(store_walk::kSlotIni);
    WriteStoreWalk(dir / "walk.rec");
    Launch({ZIVUZO_EXECUTABLE, "-game", ZIVUZO_GAME_FILE, "-playback", (dir / "walk.rec").string()});
    ASSERT_GT(pid, 0) << "xvfb-run did not start";
    gamepack::RgbaImage shot;
    ASSERT_TRUE(WaitForWindow(320, 180, shot)) << Log();
    // Sixteen item boxes, each 175 px wide with a purple top.
    bool store = false;
    for (auto wait = ProgramWait(); !store && wait.Sleep(std::chrono::milliseconds(100));) {
        store = Screen(shot) && PurplePixels(shot) > 16 * 175;
    }
    if (!store) Keep(shot, "store_not_reached");
    ASSERT_TRUE(store) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Screen(shot));
    Keep(shot, "store");
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

}  // namespace
