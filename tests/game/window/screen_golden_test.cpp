// The game's screens in the real program under Xvfb, each against a small
// kept picture. One run per language walks from the program's start through
// the title, the hub, the store, the settings (main page, its second credits
// page, the key page), the statistics with the log book closed and open,
// planet 1 in play with the hero standing at the ship, the pause screen
// (Escape) and the help pop-up (Enter); a second run per language flies
// the hero up planet 2 with the Jetpack to its ceiling. Each is driven by an
// input replay armed from the first step,
// so every screen is reached at the same game step on every run. Each screen
// is taken once the replay has passed its step, halved in each direction
// (a quarter of the area) and compared with golden/screen_<name>_<lang>.png;
// ZIVUZO_UPDATE_GOLDEN=1 writes the pictures as the new goldens, to be looked
// at before they are kept.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/base64.h"
#include "xvfb_session.h"

namespace screen_golden {

using game_window_test::Box;
using game_window_test::Crop;
using game_window_test::NotWhite;
using game_window_test::XvfbSession;
namespace fs = std::filesystem;

// One screen of the walk: its name, the replay step it is taken at, the
// room the game must be in then and the last step it stays on the screen.
struct Shot {
    const char* name;
    int step;
    int room;
    int last;
    bool moving = false;  // scenery moves all the time: held to the whole picture's share only
};

// Rooms by index.
constexpr int kTitle = 1, kHub = 2, kPlanet1 = 3, kPlanet2 = 4, kStore = 8, kSettings = 9, kStatistics = 10;

// The walk, at a 1280 x 720 window (window pixels). A click moves the
// pointer twice (the menu cursor follows a moving pointer), then presses
// and releases the left button. Keys are engine key codes.
constexpr int kEscape = 27, kEnter = 13, kPlanetClick = 2820;
struct Click {
    int step, x, y;
};
struct KeyTap {
    int step, key;
};
const Click kClicks[] = {
    {420, 464, 552},   // the title: slot 1
    {700, 210, 538},   // the hub: the store
    {1380, 990, 43},   // the hub: the settings
    {1720, 160, 215},  // the settings: the key page
    {2200, 1000, 555},  // the hub: the statistics (the sun)
    {2340, 518, 134},  // the statistics: the log book
    {kPlanetClick, 90, 420},  // the hub: planet 1
};
const KeyTap kKeys[] = {
    {1220, kEscape},  // the store: back to the hub
    {2000, kEscape},  // the key page: back to the main page
    {2060, kEscape},  // the settings: back to the hub
    {2620, kEscape},  // the log book closed
    {2680, kEscape},  // the statistics: back to the hub
    {3200, kEscape},  // pause
    {3480, kEscape},  // resume
    {3640, kEnter},   // the help pop-up
};
// Each screen is taken about 100 steps after it is reached (the store's
// greeting, whose subtitle lasts as long as its clip plays, well after) and
// stays until the step named last (the next input, or a credits page turning).
const Shot kShots[] = {
    {"title", 240, kTitle, 420, true},
    {"hub", 540, kHub, 700},
    {"store", 1120, kStore, 1220},
    {"settings_main", 1410, kSettings, 1530},
    {"settings_credits", 1570, kSettings, 1680},
    {"settings_keys", 1840, kSettings, 2000},
    {"statistics", 2270, kStatistics, 2330},
    {"statistics_log_book", 2460, kStatistics, 2620},
    {"planet_1", 3040, kPlanet1, 3200, true},
    {"pause", 3320, kPlanet1, 3480},
    {"popup", 3760, kPlanet1, 3940},
};
constexpr int kEnd = 3940;

// The flight: slot 1 (which holds the Jetpack) into the hub, planet 2 (its
// card), the tool keys' "next" (2) three times to the Jetpack, then Up held
// until the hero stands against the ceiling, taken while he hovers there.
const Click kFlightClicks[] = {{420, 464, 552}, {600, 320, 250}};
const KeyTap kFlightKeys[] = {{700, '2'}, {720, '2'}, {740, '2'}};
constexpr int kUp = 38, kFlightUp = 800, kFlightEnd = 900;
const Shot kFlightShots[] = {{"planet_2_flight", 870, kPlanet2, 900, true}};

std::string FlightReplay() {
    std::ostringstream out;
    out << "zivuzo-replay 1\nseed 7\n0 seed 5 " << kTitle << "\n";
    for (const KeyTap& k : kFlightKeys) out << k.step << " " << k.key << "\n" << k.step + 2 << "\n";
    out << kFlightUp << " " << kUp << "\n";
    for (const Click& c : kFlightClicks) {
        if (c.step == 600) out << c.step - 20 << " seed 11 " << kPlanet2 << "\n";
        out << c.step - 10 << " mouse " << c.x - 1 << " " << c.y - 1 << "\n";
        out << c.step - 5 << " mouse " << c.x << " " << c.y << "\n";
        out << c.step << " press 1\n" << c.step + 4 << " release 1\n";
    }
    out << kFlightEnd << "\n";
    return out.str();
}

// The replay's text: key holds (a tap is two steps down) and pointer events.
std::string WalkReplay() {
    std::ostringstream out;
    out << "zivuzo-replay 1\nseed 7\n0 seed 5 " << kTitle << "\n";
    // Key lines and pointer lines each in rising order.
    for (const KeyTap& k : kKeys) out << k.step << " " << k.key << "\n" << k.step + 2 << "\n";
    for (const Click& c : kClicks) {
        // The planet's own seed as it starts, so its acorns swing alike
        // whatever the menus drew before.
        if (c.step == kPlanetClick) out << c.step - 20 << " seed 11 " << kPlanet1 << "\n";
        out << c.step - 10 << " mouse " << c.x - 1 << " " << c.y - 1 << "\n";
        out << c.step - 5 << " mouse " << c.x << " " << c.y << "\n";
        out << c.step << " press 1\n" << c.step + 4 << " release 1\n";
    }
    out << kEnd << "\n";
    return out.str();
}

// Each 2 x 2 block averaged into one pixel.
gamepack::RgbaImage Half(const gamepack::RgbaImage& im) {
    gamepack::RgbaImage out;
    out.width = im.width / 2;
    out.height = im.height / 2;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += im.pixels[(static_cast<size_t>(y * 2 + dy) * im.width + x * 2 + dx) * 4 + c];
                out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] = static_cast<uint8_t>(sum / 4);
            }
    return out;
}

// How two pictures of one size differ. A pixel differs when no pixel of the
// other picture within two pixels of its place comes within kNear in every
// channel, looked at both ways (so a label gone from either shows, while a
// glyph drawn a pixel aside or shaded a little, or an asteroid or acorn moved
// a little, does not). The pictures are cut in 16 x 16 tiles; the worst
// tile's share of differing pixels is what is held to a limit, so a few
// scattered pixels of moving scenery pass while a missing label or a blank
// level does not.
constexpr int kNear = 48, kTile = 16, kRadius = 2;
struct Difference {
    double worstTile = 1;  // share of differing pixels in the worst tile
    int tileX = 0, tileY = 0;
    double share = 1;      // share over the whole picture
};
bool Matches(const gamepack::RgbaImage& a, const gamepack::RgbaImage& b, int x, int y) {
    const uint8_t* p = a.pixels.data() + (static_cast<size_t>(y) * a.width + x) * 4;
    for (int dy = -kRadius; dy <= kRadius; ++dy)
        for (int dx = -kRadius; dx <= kRadius; ++dx) {
            const int qx = x + dx, qy = y + dy;
            if (qx < 0 || qy < 0 || qx >= b.width || qy >= b.height) continue;
            const uint8_t* q = b.pixels.data() + (static_cast<size_t>(qy) * b.width + qx) * 4;
            if (std::abs(p[0] - q[0]) <= kNear && std::abs(p[1] - q[1]) <= kNear && std::abs(p[2] - q[2]) <= kNear)
                return true;
        }
    return false;
}
Difference Compare(const gamepack::RgbaImage& a, const gamepack::RgbaImage& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.width == 0) return d;
    const int tw = (a.width + kTile - 1) / kTile, th = (a.height + kTile - 1) / kTile;
    std::vector<int> tiles(static_cast<size_t>(tw) * th, 0);
    size_t all = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!Matches(a, b, x, y) || !Matches(b, a, x, y)) {
                ++tiles[static_cast<size_t>(y / kTile) * tw + x / kTile];
                ++all;
            }
    d.worstTile = 0;
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            const int w = std::min(kTile, a.width - tx * kTile), h = std::min(kTile, a.height - ty * kTile);
            const double share = static_cast<double>(tiles[static_cast<size_t>(ty) * tw + tx]) / (w * h);
            if (share > d.worstTile) d.worstTile = share, d.tileX = tx * kTile, d.tileY = ty * kTile;
        }
    d.share = static_cast<double>(all) / (static_cast<double>(a.width) * a.height);
    return d;
}
// The title's asteroids and the planet's swinging acorns are met a few steps
// apart from run to run, which turns whole tiles: there only the share of the
// whole picture counts (a blank level or title still shows).
constexpr double kWorstTile = 0.15, kShare = 0.01, kMovingShare = 0.03;

// Stops the program (SIGSTOP) until released or gone out of scope.
class Held {
public:
    explicit Held(pid_t pid) : m_pid(pid) { ::kill(m_pid, SIGSTOP); }
    ~Held() { Release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    void Release() {
        if (m_pid > 0) ::kill(m_pid, SIGCONT);
        m_pid = -1;
    }

private:
    pid_t m_pid;
};

bool Passes(const Shot& shot, const Difference& d) {
    return shot.moving ? d.share <= kMovingShare : d.worstTile <= kWorstTile && d.share <= kShare;
}

class ScreenGoldenTest : public XvfbSession {
protected:
    void SetUp() override {
        XvfbSession::SetUp();
        if (IsSkipped()) return;
        std::error_code ec;
        fs::remove_all(dir, ec);
        dir = fs::temp_directory_path() / ("zivuzo_xvfb_screens_" + std::to_string(::getpid()));
        fs::remove_all(dir, ec);
        fs::create_directories(dir / "fb");
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        XvfbSession::TearDown();
        std::error_code ec;
        if (!savesRoot.empty()) fs::remove_all(savesRoot, ec);
        if (savesLock >= 0) ::close(savesLock);  // lets another suite's run of this case go on
    }
    void WriteFile(const fs::path& saves, const char* name, const std::string& ini) {
        std::string text(4 * ((ini.size() + 2) / 3) + 1, '\0');
        Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), text.data());
        std::ofstream(saves / name, std::ios::binary) << text.c_str();
    }
    // "WORD STEPS ROOM" of the replay's progress file.
    bool Progress(std::string& word, int& steps, int& room) const {
        std::ifstream in(dir / "replay.progress");
        word.clear();
        steps = room = -1;
        in >> word >> steps >> room;
        return !word.empty();
    }
    // The screen once two reads 30 ms apart agree but for a few pixels:
    // Xvfb's file read while the program's frame is being copied into it
    // shows part of the last frame.
    bool StableScreen(gamepack::RgbaImage& out) {
        gamepack::RgbaImage last;
        if (!Screen(last)) return false;
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            if (!Screen(out)) return false;
            if (out.pixels.size() != last.pixels.size()) return false;
            size_t changed = 0;
            for (size_t k = 0; k + 3 < out.pixels.size(); k += 4)
                if (std::memcmp(&out.pixels[k], &last.pixels[k], 3) != 0) ++changed;
            if (changed * 4 * 50 < out.pixels.size()) return true;
            last = out;
        }
        return false;
    }
    // The screen of `shot`, halved, against golden/screen_<name>.png: read
    // again (while the screen stays) until a read is like the golden, and
    // the read most like it judged, so moving scenery (the title's asteroids,
    // the acorns' turning) is met near the step the golden was taken at.
    // ZIVUZO_UPDATE_GOLDEN=1 keeps the first read as the golden.
    void ExpectLikeGolden(const Shot& shot, const std::string& name) {
        const fs::path golden = fs::path(ZIVUZO_GOLDEN_DIR) / ("screen_" + name + ".png");
        const char* up = std::getenv("ZIVUZO_UPDATE_GOLDEN");
        const bool update = up != nullptr && std::string(up) == "1";
        gamepack::RgbaImage expected;
        std::string error;
        ASSERT_TRUE(update || gamepack::ReadPngFile(golden.string(), expected, error)) << golden << ": " << error;
        Difference best;
        gamepack::RgbaImage kept;
        for (int read = 0; read < 12; ++read) {
            // The program held while its screen is read: the picture stays
            // the frame of this step however slowly the machine reads it.
            Held held(gamePid);
            gamepack::RgbaImage screen;
            ASSERT_TRUE(StableScreen(screen)) << name << ": the screen never held still";
            std::string word;
            int steps = -1, room = -1;
            Progress(word, steps, room);
            if (steps >= shot.last) break;
            if (room != shot.room) {
                Keep(screen, "screen_" + name + "_wrong_room");
                FAIL() << name << ": room " << room << " at step " << steps << ", not room " << shot.room;
            }
            const Box window = NotWhite(screen);
            ASSERT_EQ(window.Width(), 1280) << name;
            ASSERT_EQ(window.Height(), 720) << name;
            const gamepack::RgbaImage small = Half(Crop(screen, window));
            if (update) {
                Keep(small, "screen_" + name);
                const gamepack::Bytes png = gamepack::EncodePng(small);
                std::ofstream(golden, std::ios::binary)
                    .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
                return;
            }
            ASSERT_EQ(small.width, expected.width) << name;
            ASSERT_EQ(small.height, expected.height) << name;
            const Difference d = Compare(small, expected);
            if (kept.width == 0 || d.worstTile < best.worstTile ||
                (d.worstTile == best.worstTile && d.share < best.share)) {
                best = d;
                kept = small;
            }
            if (Passes(shot, best)) break;
            held.Release();
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        ASSERT_GT(kept.width, 0) << name << ": not read before step " << shot.last;
        Keep(kept, "screen_" + name);
        if (shot.moving) {
            EXPECT_LE(best.share, kMovingShare) << name;
            return;
        }
        EXPECT_LE(best.worstTile, kWorstTile) << name << ": the tile at " << best.tileX << "," << best.tileY
                                              << " differs";
        EXPECT_LE(best.share, kShare) << name;
    }

    // The walk in one language; each screen against its golden.
    void Walk(bool spanish) {
        Run(spanish, "zivuzo_screens_", WalkReplay(), kShots, std::size(kShots),
            "[options]\r\nfullscreen=\"0\"\r\n[tools]\r\ntotal=\"2\"\r\n2=\"1\"\r\n3=\"1\"\r\n");
    }
    // The flight: the same slot with the Jetpack found too.
    void Flight(bool spanish) {
        Run(spanish, "zivuzo_flight_", FlightReplay(), kFlightShots, std::size(kFlightShots),
            "[options]\r\nfullscreen=\"0\"\r\n[tools]\r\ntotal=\"3\"\r\n2=\"1\"\r\n3=\"1\"\r\n6=\"1\"\r\n");
    }
    void Run(bool spanish, const char* folder, const std::string& replay, const Shot* shots, size_t count,
             const std::string& slot) {
        const std::string lang = spanish ? "es" : "en";
        // The statistics screen shows the save folder: its name must not
        // change from run to run. Each run has its own, since ctest runs the
        // walk and the flight side by side.
        const fs::path saves = fs::temp_directory_path() / (folder + lang) / "Voidtrekker";
        // The name is the same in every process, so two suites run at once
        // on one machine would share the folder: each run holds it, locked,
        // until its end.
        savesLock = ::open((saves.parent_path().string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(savesLock, 0) << "the save folder's lock cannot be opened";
        while (::flock(savesLock, LOCK_EX) != 0) ASSERT_EQ(errno, EINTR) << "the save folder cannot be locked";
        fs::remove_all(saves.parent_path());
        fs::create_directories(saves);
        savesRoot = saves.parent_path();
        ::setenv("ZIVUZO_SAVE_FOLDER", saves.c_str(), 1);
        WriteFile(saves, "Voidtrekker_Temp",
                  std::string("[Info]\r\nlang=\"") + (spanish ? "1" : "0") + "\"\r\nlast_save=\"1\"\r\n");
        // Two tools found, the second planet's (no instructions on the
        // planet, no remark in the hub), a window.
        WriteFile(saves, "Voidtrekker_Save_1", slot);
        std::ofstream(dir / "walk.replay") << replay;
        ::setenv("ZIVUZO_INPUT_REPLAY", (dir / "walk.replay").c_str(), 1);
        ::setenv("ZIVUZO_INPUT_REPLAY_DONE", (dir / "replay.progress").c_str(), 1);
        const fs::path pidFile = dir / "game.pid";
        Launch({"sh", "-c", "echo $$ > " + pidFile.string() + "; exec " + ZIVUZO_EXECUTABLE + " -game " +
                                ZIVUZO_GAME_FILE});
        ::unsetenv("ZIVUZO_INPUT_REPLAY");
        ::unsetenv("ZIVUZO_INPUT_REPLAY_DONE");
        ASSERT_GT(pid, 0) << "xvfb-run did not start";
        gamepack::RgbaImage shot;
        ASSERT_TRUE(WaitForWindow(320, 180, shot)) << Log();
        std::ifstream(pidFile) >> gamePid;
        ASSERT_GT(gamePid, 0) << "no program id";
        // A loaded machine runs well under 60 steps a second: the walk is
        // given up only when no step has passed for three minutes.
        game_window_test::StallWatch watch(std::chrono::seconds(180 * ZIVUZO_WAIT_SCALE));
        size_t next = 0;
        std::string word;
        int steps = -1, room = -1;
        while (next < count && !Exited()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const bool known = Progress(word, steps, room);
            if (watch.Stalled(steps)) break;
            if (!known || steps < shots[next].step) continue;
            const Shot& s = shots[next++];
            ExpectLikeGolden(s, std::string(s.name) + "_" + lang);
        }
        EXPECT_EQ(next, count) << "the walk stopped at step " << steps << "\n" << Log();
        EXPECT_FALSE(Exited()) << "the program ended by itself\n" << Log();
    }

    fs::path savesRoot;
    int savesLock = -1;
    pid_t gamePid = -1;
};

TEST_F(ScreenGoldenTest, EnglishScreensLikeTheirGoldens) { Walk(false); }
TEST_F(ScreenGoldenTest, SpanishScreensLikeTheirGoldens) { Walk(true); }
TEST_F(ScreenGoldenTest, EnglishJetpackFlightLikeItsGolden) { Flight(false); }
TEST_F(ScreenGoldenTest, SpanishJetpackFlightLikeItsGolden) { Flight(true); }

}  // namespace screen_golden
