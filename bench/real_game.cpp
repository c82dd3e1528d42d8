// The real game per room on software GL against its own frame replayed. The
// built `zivuzo` runs `game.ios` in a 1280 x 720 window of an Xvfb server
// this program starts; an input replay (the runner's ZIVUZO_INPUT_REPLAY)
// clicks its way from the title to one room and holds it (on a planet the
// hero walks right and left). For each room the runner first records two
// seconds of its settled frames twice (ZIVUZO_GL_RECORD, after SIGUSR1 once
// the replay's progress file says the room has come and settled): as it
// draws them, and with the application surface always copied
// (ZIVUZO_APP_SURFACE_COPY=1), and checks that both replays below give the
// window the game's pixels in the first of them. Then, taking turns (the
// order reversed every turn; each figure the median of the turns): the game;
// frame_replay making the first recording's calls, one recorded frame a
// frame in order (a, the same work); frame_replay drawing the second's
// straight into the window with one clear (b, the same pixels); and a process that
// only clears and swaps a window at 60 Hz (this program with "--floor").
// Measured over a few seconds: whole-process CPU (every thread: utime +
// stime of /proc/PID/stat) and frames shown (ZIVUZO_FRAME_COUNTER, bumped at
// each swap). Targets: the game within 1.10x of (a) in CPU and in CPU per
// frame shown, within 1.2x of (b) in CPU.
//
//   ZIVUZO_REAL_GAME_EXE / ZIVUZO_REAL_GAME_FILE   another program or data
//                                                  file (default: this build's)
//   ZIVUZO_REAL_GAME_REPS                          turns per room (default 3)
//   ZIVUZO_REAL_GAME_ROOMS                         rooms to run, e.g. "title,hub"
//   ZIVUZO_REAL_GAME_RECORDINGS                    a folder to keep the recordings in
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/base64.h"
#include "bench_turns.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kMeasureSeconds = 3.0;
// Frames recorded in a row and replayed in turn: two seconds, one whole
// walk right and left on a planet, so that the replay draws what the game
// draws over its measured seconds (the view, the hero and what moves about
// it change from frame to frame) rather than one frame of it again and again.
constexpr int kRecordedFrames = 120;

struct RoomCase {
    const char* name;
    int room;           // the game's room index the replay's progress names
    int x = -1, y = -1;  // the hub's button that leads there (window pixels), -1 none
    double settle = 2.0;  // seconds in the room before measuring (fades)
    bool walk = false;    // the hero walks right and left
    bool stayOnTitle = false;
};

// Where the title and the hub put their buttons in a 1280 x 720 window (the
// hub scales its 640 x 480 layout to the window: x twice, y one and a half;
// the store's and the settings' labels are drawn right of their places, the
// planets and the sun about them: each click is in the middle of what shows).
constexpr int kSlotX = 464, kSlotY = 550;
const RoomCase kRooms[] = {
    {"title", 1, -1, -1, 5.0, false, true},
    {"hub", 2, -1, -1, 2.0},
    {"store", 8, 210, 538, 2.0},
    {"statistics", 10, 900, 555, 2.0},
    {"settings", 9, 990, 43, 2.0},
    {"planet_1", 3, 90, 450, 3.0, true},
    {"planet_2", 4, 320, 210, 3.0, true},
    {"planet_3", 5, 550, 450, 3.0, true},
    {"planet_4", 6, 780, 210, 3.0, true},
    {"planet_5", 7, 1010, 450, 3.0, true},
};

std::string Base64(const std::string& text) {
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    Base64_Encode(text.data(), static_cast<int32_t>(text.size()), out.data());
    return out.c_str();
}

// A click as the window tests make it: the pointer moves and rests, then
// the left button goes down and up.
void Click(std::ostream& out, int frame, int x, int y) {
    out << frame << " mouse " << x << " " << y << "\n";
    out << frame + 10 << " mouse " << x + 1 << " " << y + 1 << "\n";
    out << frame + 20 << " press 1\n";
    out << frame + 26 << " release 1\n";
}

// The replay from the title's first step: slot 1, then the room's button.
std::string ReplayFor(const RoomCase& c) {
    std::ostringstream out;
    out << "zivuzo-replay 1\nseed 20261214\n";
    if (c.stayOnTitle) {
        out << "0\n";
        return out.str();
    }
    std::ostringstream events;
    Click(events, 240, kSlotX, kSlotY);
    int last = 266;
    if (c.x >= 0) {
        Click(events, 420, c.x, c.y);
        last = 446;
    }
    std::ostringstream keys;
    if (c.walk) {
        // Right and left a second each, for well over the measured time.
        const int start = last + 120;
        for (int k = 0; k < 60; ++k) keys << start + k * 60 << " " << (k % 2 == 0 ? 39 : 37) << "\n";
        keys << start + 60 * 60 << "\n";
    } else {
        keys << last + 30 << "\n";
    }
    // Key lines and event lines are read as two rising lists.
    out << events.str() << keys.str();
    return out.str();
}

double ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Fields after the name: state (3) ... utime (14), stime (15).
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& dir,
            const fs::path& log) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// CPU share of a core over the measured seconds, -1 on failure.
double Measure(pid_t pid) {
    const double c0 = ProcessCpuSeconds(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    const double c1 = ProcessCpuSeconds(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    if (c0 < 0 || c1 < 0 || !Alive(pid)) return -1;
    return (c1 - c0) / wall;
}

struct Session {
    std::string display;
    pid_t xvfb = 0;
    fs::path dir;
    fs::path self;
    std::string exe, game;
    bool ok = false;
};
Session g_Session;

bool StartSession() {
    Session& s = g_Session;
    if (s.ok) return true;
    s.self = fs::read_symlink("/proc/self/exe");
    const char* exe = std::getenv("ZIVUZO_REAL_GAME_EXE");
    const char* game = std::getenv("ZIVUZO_REAL_GAME_FILE");
    s.exe = exe ? exe : ZIVUZO_BINARY_DIR "/zivuzo";
    s.game = game ? game : ZIVUZO_BINARY_DIR "/game.ios";
    if (!fs::exists(s.exe) || !fs::exists(s.game)) {
        std::fprintf(stderr, "real game: no %s or %s\n", s.exe.c_str(), s.game.c_str());
        return false;
    }
    char tmpl[] = "/tmp/zivuzo_real_game_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return false;
    s.dir = tmpl;
    // A display number nobody holds.
    int n = 300 + static_cast<int>(getpid() % 200);
    while (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") || fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
        ++n;
    s.display = ":" + std::to_string(n);
    s.xvfb = Spawn({"/usr/bin/Xvfb", s.display, "-screen", "0", "1280x720x24", "-noreset", "-nolisten", "tcp"}, {}, s.dir,
                   s.dir / "xvfb.log");
    for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
        std::fprintf(stderr, "real game: Xvfb did not start\n");
        return false;
    }
    s.ok = true;
    return true;
}

void EndSession() {
    Session& s = g_Session;
    Stop(s.xvfb);
    if (!s.dir.empty()) {
        std::error_code ec;
        fs::remove_all(s.dir, ec);
    }
}

// Progress "WORD STEPS ROOM"; room -1 before the replay's room.
int ProgressRoom(const fs::path& file) {
    std::ifstream in(file);
    std::string word;
    int steps = -1, room = -1;
    if (!(in >> word >> steps >> room)) return -1;
    return room;
}

// The game in room `c`, started with `env` added: its pid once the replay
// says the room has come and it has settled, 0 when it did not get there.
pid_t StartInRoom(const RoomCase& c, const std::vector<std::string>& env) {
    const Session& s = g_Session;
    const fs::path run = s.dir / "run";
    std::error_code ec;
    fs::remove_all(run, ec);
    const fs::path saves = run / "saves";
    fs::create_directories(saves);
    // English chosen, slot 1 last used; slot 1 windowed, with every tool of
    // planets 1 to 4 and the cloak, so every planet is open.
    std::ofstream(saves / "Voidtrekker_Temp") << Base64("[Info]\r\nlang=\"0\"\r\nlast_save=\"1\"\r\n");
    std::string slot = "[options]\r\nfullscreen=\"0\"\r\n[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n[tools]\r\n";
    const int tools[] = {0, 1, 2, 4, 9, 3, 8, 11, 13, 15, 6, 14, 16, 17, 10, 18, 5};
    slot += "total=\"" + std::to_string(std::size(tools)) + "\"\r\n";
    for (int t : tools) slot += std::to_string(t) + "=\"1\"\r\n";
    std::ofstream(saves / "Voidtrekker_Save_1") << Base64(slot);
    std::ofstream(run / "replay.txt") << ReplayFor(c);
    const fs::path progress = run / "progress";
    std::vector<std::string> all = {"DISPLAY=" + s.display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                    "ZIVUZO_SAVE_FOLDER=" + saves.string(),
                                    "ZIVUZO_INPUT_REPLAY=" + (run / "replay.txt").string(),
                                    "ZIVUZO_INPUT_REPLAY_ROOM=rm_title", "ZIVUZO_INPUT_REPLAY_DONE=" + progress.string()};
    all.insert(all.end(), env.begin(), env.end());
    const pid_t pid = Spawn({s.exe, "-game", s.game}, all, run, run / "game.log");
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    while (Clock::now() < deadline && Alive(pid) && ProgressRoom(progress) != c.room)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ProgressRoom(progress) != c.room) {
        std::fprintf(stderr, "real game: %s not reached (progress room %d)\n", c.name, ProgressRoom(progress));
        Stop(pid);
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(c.settle));
    return pid;
}

bool InRoom(const RoomCase& c) { return ProgressRoom(g_Session.dir / "run" / "progress") == c.room; }

// Records the room's settled frame to `file` (with the application surface
// always copied when `copy`); false when the room or the file did not come.
bool RecordRoom(const RoomCase& c, const fs::path& file, bool copy) {
    std::error_code ec;
    fs::remove(file, ec);
    const pid_t pid = StartInRoom(c, {"ZIVUZO_GL_RECORD=" + file.string(),
                                      "ZIVUZO_GL_RECORD_FRAMES=" + std::to_string(kRecordedFrames),
                                      std::string("ZIVUZO_APP_SURFACE_COPY=") + (copy ? "1" : "0")});
    if (pid == 0) return false;
    kill(pid, SIGUSR1);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && Alive(pid) && !fs::exists(file))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool ok = fs::exists(file) && InRoom(c);
    Stop(pid);
    if (!ok) std::fprintf(stderr, "real game: no recording of %s\n", c.name);
    return ok;
}

// The frames a process has shown, from its counter file.
uint64_t Frames(const fs::path& counter) {
    uint64_t n = 0;
    std::ifstream in(counter, std::ios::binary);
    in.read(reinterpret_cast<char*>(&n), sizeof n);
    return n;
}

// A side's figures over the measured seconds: its share of a core, frames
// shown a second, CPU milliseconds per frame shown; share -1 on failure.
struct Figures {
    double share = -1, fps = 0, msPerFrame = 0;
};

Figures MeasureWithFrames(pid_t pid, const fs::path& counter) {
    const uint64_t f0 = Frames(counter);
    const double c0 = ProcessCpuSeconds(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    const double c1 = ProcessCpuSeconds(pid);
    const uint64_t f1 = Frames(counter);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    Figures f;
    if (c0 < 0 || c1 < 0 || !Alive(pid) || f1 <= f0) return f;
    f.share = (c1 - c0) / wall;
    f.fps = static_cast<double>(f1 - f0) / wall;
    f.msPerFrame = 1000.0 * (c1 - c0) / static_cast<double>(f1 - f0);
    return f;
}

Figures GameTurn(const RoomCase& c) {
    const fs::path counter = g_Session.dir / "game.frames";
    std::error_code ec;
    fs::remove(counter, ec);
    const pid_t pid = StartInRoom(c, {"ZIVUZO_FRAME_COUNTER=" + counter.string()});
    if (pid == 0) return {};
    Figures f = MeasureWithFrames(pid, counter);
    if (!InRoom(c)) f.share = -1;  // it left the room while measured
    Stop(pid);
    return f;
}

Figures ReplayTurn(const fs::path& recording, bool samePixels) {
    const Session& s = g_Session;
    const fs::path counter = s.dir / "replay.frames";
    std::error_code ec;
    fs::remove(counter, ec);
    std::vector<std::string> args = {ZIVUZO_FRAME_REPLAY, recording.string()};
    if (samePixels) args.push_back("--same-pixels");
    const pid_t pid = Spawn(args, {"DISPLAY=" + s.display, "SDL_VIDEODRIVER=x11", "ZIVUZO_FRAME_COUNTER=" + counter.string()},
                            s.dir, s.dir / "replay.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const Figures f = MeasureWithFrames(pid, counter);
    Stop(pid);
    return f;
}

// Whether the replay of `recording` gives the window the game's pixels at
// the swap (frame_replay --check).
bool SamePixels(const fs::path& recording, bool straight) {
    const Session& s = g_Session;
    std::vector<std::string> args = {ZIVUZO_FRAME_REPLAY, recording.string(), "--check"};
    if (straight) args.push_back("--same-pixels");
    const pid_t pid = Spawn(args, {"DISPLAY=" + s.display, "SDL_VIDEODRIVER=x11"}, s.dir, s.dir / "check.log");
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double FloorTurn() {
    const Session& s = g_Session;
    const pid_t pid = Spawn({s.self.string(), "--floor"}, {"DISPLAY=" + s.display, "SDL_VIDEODRIVER=x11"}, s.dir,
                            s.dir / "floor.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const double share = Measure(pid);
    Stop(pid);
    return share;
}

int Reps() {
    const char* r = std::getenv("ZIVUZO_REAL_GAME_REPS");
    const int n = r ? std::atoi(r) : 3;
    return n > 0 ? n : 3;
}

// Medians of the turns: each side's figures, and the turns' ratios.
struct Row {
    std::string name;
    Figures game, same, pixels;  // the game, replay (a), replay (b)
    double floor = 0;
    double cpuSame = 0, frameSame = 0, cpuPixels = 0, cpuFloor = 0;
    bool pixelsSame = false, pixelsStraight = false;  // each replay's pixels equal to the game's
    // (a) over (b) in CPU: what the replay of the game's own frame, with no
    // runner work at all, costs above the same pixels drawn in one pass.
    double sameOverPixels = 0;
};
std::vector<Row> g_Rows;

Figures MedianFigures(const std::vector<Figures>& v) {
    std::vector<double> share, fps, ms;
    for (const Figures& f : v) {
        share.push_back(f.share);
        fps.push_back(f.fps);
        ms.push_back(f.msPerFrame);
    }
    return {bench_turns::Median(share), bench_turns::Median(fps), bench_turns::Median(ms)};
}

void BM_RealGame(benchmark::State& state, const RoomCase* c) {
    if (!StartSession()) {
        state.SkipWithError("no Xvfb or no built game");
        return;
    }
    const fs::path work = g_Session.dir / c->name;
    fs::create_directories(work);
    const fs::path same = work / "frame.rec", copied = work / "frame_copied.rec";
    if (!RecordRoom(*c, same, false) || !RecordRoom(*c, copied, true)) {
        state.SkipWithError("the room was not reached or not recorded");
        return;
    }
    if (const char* keep = std::getenv("ZIVUZO_REAL_GAME_RECORDINGS")) {
        std::error_code ec;
        fs::create_directories(keep, ec);
        fs::copy_file(same, fs::path(keep) / (std::string(c->name) + ".rec"), fs::copy_options::overwrite_existing, ec);
        fs::copy_file(copied, fs::path(keep) / (std::string(c->name) + "_copied.rec"),
                      fs::copy_options::overwrite_existing, ec);
    }
    const bool pixelsSame = SamePixels(same, false), pixelsStraight = SamePixels(copied, true);
    std::vector<Figures> games, sames, pixelss;
    std::vector<double> floors, cpuSame, frameSame, cpuPixels, cpuFloor, sameOverPixels;
    for (auto _ : state) {
        for (int rep = 0; rep < Reps(); ++rep) {
            Figures g, a, b;
            double f = -1;
            bench_turns::InTurn(
                rep, [&] { g = GameTurn(*c); }, [&] { a = ReplayTurn(same, false); },
                [&] { b = ReplayTurn(copied, true); }, [&] { f = FloorTurn(); });
            if (g.share < 0 || a.share <= 0 || b.share <= 0 || f <= 0) continue;
            games.push_back(g);
            sames.push_back(a);
            pixelss.push_back(b);
            floors.push_back(f);
            cpuSame.push_back(g.share / a.share);
            frameSame.push_back(g.msPerFrame / a.msPerFrame);
            cpuPixels.push_back(g.share / b.share);
            sameOverPixels.push_back(a.share / b.share);
            cpuFloor.push_back(g.share / f);
        }
        state.SetIterationTime(kMeasureSeconds);
    }
    if (games.empty()) {
        state.SkipWithError("the room was not reached");
        return;
    }
    Row row{c->name, MedianFigures(games), MedianFigures(sames), MedianFigures(pixelss), bench_turns::Median(floors),
            bench_turns::Median(cpuSame), bench_turns::Median(frameSame), bench_turns::Median(cpuPixels),
            bench_turns::Median(cpuFloor), pixelsSame, pixelsStraight, bench_turns::Median(sameOverPixels)};
    state.counters["game_pct"] = row.game.share * 100;
    state.counters["same_work_pct"] = row.same.share * 100;
    state.counters["same_pixels_pct"] = row.pixels.share * 100;
    state.counters["floor_pct"] = row.floor * 100;
    state.counters["cpu_vs_same_work"] = row.cpuSame;
    state.counters["frame_vs_same_work"] = row.frameSame;
    state.counters["cpu_vs_same_pixels"] = row.cpuPixels;
    state.counters["same_work_vs_same_pixels"] = row.sameOverPixels;
    state.counters["game_fps"] = row.game.fps;
    state.counters["replay_fps"] = row.same.fps;
    state.counters["pixels_equal_a"] = pixelsSame;
    state.counters["pixels_equal_b"] = pixelsStraight;
    g_Rows.push_back(row);
}

// The floor process: a window like the runner's, cleared and swapped at 60 Hz.
int FloorMain() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) return 1;
    SDL_GL_SetSwapInterval(0);
    auto* clearColor = reinterpret_cast<void (*)(float, float, float, float)>(SDL_GL_GetProcAddress("glClearColor"));
    auto* clear = reinterpret_cast<void (*)(unsigned)>(SDL_GL_GetProcAddress("glClear"));
    const auto period = std::chrono::microseconds(1000000 / 60);
    auto deadline = Clock::now();
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        clearColor(0.0f, 0.0f, 0.03f, 1.0f);
        clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        deadline += period;
        std::this_thread::sleep_until(deadline);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--floor") == 0) return FloorMain();
    const char* only = std::getenv("ZIVUZO_REAL_GAME_ROOMS");
    for (const RoomCase& c : kRooms) {
        if (only != nullptr && *only && ("," + std::string(only) + ",").find("," + std::string(c.name) + ",") ==
                                              std::string::npos)
            continue;
        benchmark::RegisterBenchmark(("BM_RealGame/" + std::string(c.name)).c_str(), BM_RealGame, &c)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndSession();
    if (!g_Rows.empty()) {
        std::printf("\nreal game against (a) its own recorded frame replayed by a plain GL program (the same work) "
                    "and (b) that frame drawn straight into the window with one clear (the same pixels), "
                    "1280x720, medians of turns; CPU = whole-process share of a core, per frame = CPU ms per "
                    "frame shown (targets: game/(a) <= 1.10 in CPU and per frame, game/(b) <= 1.2 in CPU); "
                    "(a)/(b) is what the replay, with no runner work at all, already costs above (b):\n");
        std::printf("  %-11s %23s %23s %17s %6s  %-13s %-13s %-13s %s\n", "room", "game cpu% ms/f fps",
                    "(a) cpu% ms/f fps", "(b) cpu% ms/f", "floor", "cpu/(a)", "frame/(a)", "cpu/(b)", "(a)/(b)");
        bool all = true;
        for (const Row& r : g_Rows) {
            const bool a = r.cpuSame <= 1.10 && r.frameSame <= 1.10, b = r.cpuPixels <= 1.2;
            std::printf("  %-11s %6.1f%% %5.2f %5.1f    %6.1f%% %5.2f %5.1f    %6.1f%% %5.2f    %5.1f%%  "
                        "%5.2fx %-6s %5.2fx %-6s %5.2fx %-7s %5.2fx\n",
                        r.name.c_str(), r.game.share * 100, r.game.msPerFrame, r.game.fps, r.same.share * 100,
                        r.same.msPerFrame, r.same.fps, r.pixels.share * 100, r.pixels.msPerFrame, r.floor * 100,
                        r.cpuSame, r.cpuSame <= 1.10 ? "met" : "not", r.frameSame, r.frameSame <= 1.10 ? "met" : "not",
                        r.cpuPixels, b ? "met" : "not met", r.sameOverPixels);
            if (!r.pixelsSame || !r.pixelsStraight)
                std::printf("  %-11s window pixels differ from the game's: %s%s\n", "", r.pixelsSame ? "" : "(a) ",
                            r.pixelsStraight ? "" : "(b)");
            all = all && a && b;
        }
        std::printf("  %s\n", all ? "every room within both targets" : "not every room within both targets");
    }
    return 0;
}
