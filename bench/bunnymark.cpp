// Bunnymark: N instances of one object with a 26x37 sprite whose Step event
// bounces them off the room edges while built-in motion (hspeed, vspeed)
// moves them, drawn every frame in an 800x600 window, vsync off. The floor is
// a plain-GL loop in the same window and context: the same moving quads,
// four corners each, streamed into one vertex buffer and drawn in one indexed
// call. A second pair times the game step with drawing off against floor
// update loops: one over packed plain records, one over the engine's own
// instances. The ratios are printed after the runs.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_turns.h"
#include "base/file_locations.h"
#include "gamedata/command_line.h"
#include "gamepack/source_folder.h"
#include "gamepack/texture_pages.h"
#include "gamedata/options_chunk.h"
#include "graphics/frame.h"
#include "graphics/opengl/gl_functions.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/shell.h"
#include "runner/app/graphics_install.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "runner/app/shell_install.h"
#include "script/vm/compiled_game.h"
#include "room/room.h"
#include "script/vm/code.h"
#include "world/event_tables.h"
#include "world/events.h"
#include "world/instance_iterator.h"
#include "world/game_api.h"
#include "world/instance.h"
#include "world/collision_tree.h"
#include "world/object_kinds.h"

namespace bunnymark {

LWL_REGISTRATION_SET(bunnymark);

constexpr int kRoomW = 800, kRoomH = 600, kBunnyW = 26, kBunnyH = 37;

int g_Count = 0;  // bunnies made so far
std::mt19937 g_Rng(7);

LWL_FUNC(instance_create_depth);

// Adds bunnies until there are `count` (the game runs once for every size:
// 10,000 first, then 50,000).
void AddBunnies(int count) {
    std::uniform_real_distribution<double> px(0, kRoomW - kBunnyW), py(0, kRoomH - kBunnyH);
    for (; g_Count < count; ++g_Count) instance_create_depth(px(g_Rng), py(g_Rng), 0, 0);
}

LWL_OBJECT_EVENT(obj_bunny, Create, 0) {
    std::uniform_real_distribution<float> speed(-4, 4);
    self->SetHspeed(speed(g_Rng));
    self->SetVspeed(speed(g_Rng));
}

LWL_OBJECT_EVENT(obj_bunny, Step, 0) {
    if (self->i_x() < 0 || self->i_x() > kRoomW - kBunnyW) self->SetHspeed(-self->i_hspeed());
    if (self->i_y() < 0 || self->i_y() > kRoomH - kBunnyH) self->SetVspeed(-self->i_vspeed());
}

}  // namespace bunnymark

namespace {

namespace fs = std::filesystem;
using bunnymark::kBunnyH;
using bunnymark::kBunnyW;
using bunnymark::kRoomH;
using bunnymark::kRoomW;

gamepack::RgbaImage BunnyImage() {
    gamepack::RgbaImage im;
    im.width = kBunnyW;
    im.height = kBunnyH;
    im.pixels.resize(static_cast<size_t>(kBunnyW) * kBunnyH * 4);
    for (int yy = 0; yy < kBunnyH; ++yy)
        for (int xx = 0; xx < kBunnyW; ++xx) {
            uint8_t* p = &im.pixels[(static_cast<size_t>(yy) * kBunnyW + xx) * 4];
            const bool ear = yy < 14 && (xx / 5 == 1 || xx / 5 == 3);
            const bool body = yy >= 14;
            p[0] = 240;
            p[1] = static_cast<uint8_t>(200 + yy);
            p[2] = 220;
            p[3] = (ear || body) ? 255 : 0;
        }
    return im;
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// The bunny game as a source folder, packed.
std::string PackGame(const fs::path& dir) {
    fs::create_directories(dir / "src");
    const gamepack::Bytes png = gamepack::EncodePng(BunnyImage());
    std::ofstream(dir / "src" / "bunny.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    WriteText(dir / "src" / "general.json",
              R"({"name": "bunnymark", "window": {"width": 800, "height": 600}, "room_order": [0], "game_speed": 60})");
    WriteText(dir / "src" / "sprites.json", R"({"sprites": [{"name": "spr_bunny", "strip": "bunny.png"}]})");
    WriteText(dir / "src" / "objects.json",
              R"({"objects": [{"name": "obj_bunny", "sprite": 0, "events": [
                   {"kind": "create", "code": "lwl_Object_obj_bunny_Create_0"},
                   {"kind": "step", "code": "lwl_Object_obj_bunny_Step_0"}]}]})");
    WriteText(dir / "src" / "rooms.json",
              R"({"rooms": [{"name": "rm_bunnies", "width": 800, "height": 600, "speed": 60,
                   "layers": [{"name": "Instances", "id": 1, "type": "instances", "depth": 0, "instances": []},
                              {"name": "Background", "id": 2, "type": "background", "depth": 100,
                               "background": {"sprite": -1, "colour": "#204060"}}]}]})");
    const std::string game = (dir / "bunnymark.ios").string();
    std::string error;
    if (!gamepack::PackFolder((dir / "src").string(), game, error)) {
        std::fprintf(stderr, "bunnymark: packing failed: %s\n", error.c_str());
        std::exit(1);
    }
    return game;
}

fs::path g_Dir;
std::string g_Game;

// Frames run by the shell, counted by wrapping the runner's frame hook.
bool (*g_gameFrame)() = nullptr;
int64_t g_frames = 0;
bool CountingFrame() {
    ++g_frames;
    return g_gameFrame();
}
int64_t g_now = 1000000;

// Starts the runner in an SDL window on the bunny game with `count`
// bunnies, vsync off, the loop never sleeping.
bool StartGame() {
    bunnymark::g_Count = 0;
    bunnymark::g_Rng.seed(7);
    CompiledGame_SelectRegistrations("bunnymark");
    Runner_InstallModules();
    Runner_InstallShellHooks();
    Runner_InstallGraphicsHooks();
    ShellSDL_Install();
    g_gameFrame = g_RunnerHooks.frame;
    g_RunnerHooks.frame = CountingFrame;
    g_RunnerStartup.commandLine = {"-game", g_Game};
    g_RunnerStartup.haveCommandLine = true;
    g_Shell.clock = [] { return g_now; };
    Shell_StartGame();
    for (int i = 0; i < 20 && g_Shell.engineState != kStateRun; ++i) {
        Shell_TimerTick();
        g_now += 1000000;
    }
    if (g_Shell.engineState != kStateRun) return false;
    g_MainLoop.waitEnabled = false;
    GR_SetSwapInterval(0);
    return true;
}

// One game frame (step, draw, swap).
void GameFrame() {
    const int64_t until = g_frames + 1;
    while (g_frames < until && g_Shell.engineState == kStateRun) Shell_TimerTick();
}

void StopGame() {
    Shell_RequestQuit();
    g_RunnerHooks.frame = g_gameFrame;
    if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
    g_ShellView = ShellView{};
    g_ShellHooks = ShellHooks{};
    g_Shell = ShellState{};
    g_RunnerSettings = RunnerSettings{};
    g_DrawEventsEnabled = true;
}

bool g_Started = false;

void BM_Bunnymark(benchmark::State& state) {
    if (!g_Started) {
        state.SkipWithError("the runner did not start");
        return;
    }
    bunnymark::AddBunnies(static_cast<int>(state.range(0)));
    GameFrame();
    for (auto _ : state) GameFrame();
    g_GL.glFinish();
}

void BM_BunnyStepNoDraw(benchmark::State& state) {
    if (!g_Started) {
        state.SkipWithError("the runner did not start");
        return;
    }
    bunnymark::AddBunnies(static_cast<int>(state.range(0)));
    g_DrawEventsEnabled = false;
    for (auto _ : state) GameFrame();
    g_DrawEventsEnabled = true;
}

// Turns the collision tree option off (the tree goes) or on (the tree is
// built again); boxes are worked out afresh either way.
void SetTree(bool on) {
    g_Options.collisionTree = on;
    if (!on) Collision_DestroyTree();
    for (CInstance* i = g_RunRoom != nullptr ? g_RunRoom->m_pActiveFirst : nullptr; i != nullptr; i = i->m_pNext())
        i->m_bboxDirty() = 1;
    if (on) Collision_RebuildTree();
}

// The same step with the collision tree option off: what keeping the tree
// costs where nothing collides and nothing asks.
void BM_BunnyStepNoDrawTreeOff(benchmark::State& state) {
    if (!g_Started) {
        state.SkipWithError("the runner did not start");
        return;
    }
    if (!g_Options.collisionTree) {
        state.SkipWithError("the game runs without the collision tree");
        return;
    }
    bunnymark::AddBunnies(static_cast<int>(state.range(0)));
    g_DrawEventsEnabled = false;
    GameFrame();
    SetTree(false);
    for (auto _ : state) GameFrame();
    SetTree(true);
    g_DrawEventsEnabled = true;
}

// The tree's cost as one figure on a shared machine: blocks of steps with
// the tree on and off take turns; counters give each side's time per step
// and their ratio.
void BM_BunnyStepTreeRatio(benchmark::State& state) {
    if (!g_Started || !g_Options.collisionTree) {
        state.SkipWithError("the runner did not start with the collision tree");
        return;
    }
    constexpr int kWarm = 5, kTimed = 60;
    bunnymark::AddBunnies(static_cast<int>(state.range(0)));
    g_DrawEventsEnabled = false;
    double seconds[2] = {0, 0};
    std::vector<double> ratios;  // each turn's on block over its off block
    int turn = 0;
    for (auto _ : state) {
        double took[2] = {0, 0};
        auto block = [&](int on) {
            SetTree(on != 0);
            for (int f = 0; f < kWarm; ++f) GameFrame();
            const double t0 = bench_turns::WallSeconds();
            for (int f = 0; f < kTimed; ++f) GameFrame();
            took[on] = bench_turns::WallSeconds() - t0;
        };
        bench_turns::InTurn(turn++, [&] { block(1); }, [&] { block(0); });
        seconds[0] += took[0];
        seconds[1] += took[1];
        if (took[0] > 0) ratios.push_back(took[1] / took[0]);
        state.SetIterationTime(took[0] + took[1]);
    }
    SetTree(true);
    g_DrawEventsEnabled = true;
    const double steps = static_cast<double>(state.iterations()) * kTimed;
    state.counters["on_ms"] = seconds[1] / steps * 1e3;
    state.counters["off_ms"] = seconds[0] / steps * 1e3;
    state.counters["ratio"] = bench_turns::Median(ratios);
}

// The step with every kind kept in the tree, as after a query that can find
// bunnies: each move then keeps the tree up to date (the cost the tree had
// everywhere before untouched kinds were skipped). Runs last, as kinds once
// queried stay kept.
void BM_BunnyStepNoDrawKept(benchmark::State& state) {
    if (!g_Started || !g_Options.collisionTree) {
        state.SkipWithError("the runner did not start with the collision tree");
        return;
    }
    bunnymark::AddBunnies(static_cast<int>(state.range(0)));
    g_DrawEventsEnabled = false;
    Collision_PrepareQuery(kTargetAll);
    for (auto _ : state) GameFrame();
    g_DrawEventsEnabled = true;
}

// ---- The floor: plain C++ and plain GL ----

struct Bunny {
    float x, y, hs, vs;
};

std::vector<Bunny> MakeBunnies(int n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> px(0, kRoomW - kBunnyW), py(0, kRoomH - kBunnyH), speed(-4, 4);
    std::vector<Bunny> b(static_cast<size_t>(n));
    for (Bunny& q : b) q = {px(rng), py(rng), speed(rng), speed(rng)};
    return b;
}

// The same bounce and motion as the game: bounce on the edges, then move.
// The drawing floor keeps its own plain records.
void UpdateBunnies(std::vector<Bunny>& bunnies) {
    for (Bunny& b : bunnies) {
        if (b.x < 0 || b.x > kRoomW - kBunnyW) b.hs = -b.hs;
        if (b.y < 0 || b.y > kRoomH - kBunnyH) b.vs = -b.vs;
        b.x += b.hs;
        b.y += b.vs;
    }
}

// The update floor works on the game's own instances, gathered into a plain
// vector, and calls the very Step handler the runner calls (the function the
// object's step event links to), then adds the speeds as built-in motion
// does: the ratio measures what the runner adds around the handler.
struct FloorInstances {
    std::vector<CInstance*> instances;
    TCompiledEventFunction step = nullptr;
};

FloorInstances GatherBunnies() {
    FloorInstances f;
    CObject* bunny = Object_Get(Object_Find("obj_bunny"));
    if (bunny == nullptr) return f;
    const ObjectEventSlots& slots = bunny->m_events[EVENT_STEP];
    const CEvent* event = slots.m_count > 0 ? slots.m_pSlots[0] : nullptr;
    if (event == nullptr || event->m_pCode == nullptr || event->m_pCode->m_pCompiled == nullptr) return f;
    f.step = event->m_pCode->m_pCompiled->pEvent;
    for (CInstance* i = g_RunRoom != nullptr ? g_RunRoom->m_pActiveFirst : nullptr; i != nullptr; i = i->m_pNext())
        if (i->m_pObject() == bunny) f.instances.push_back(i);
    return f;
}

void UpdateInstances(const FloorInstances& f) {
    const TCompiledEventFunction step = f.step;
    for (CInstance* i : f.instances) {
        step(i, i);
        i->i_x() += i->i_hspeed();
        i->i_y() += i->i_vspeed();
    }
}

// The packed floor: the same per-instance work as the step on plain records
// that hold only what it reads and writes, side by side in one array. Per
// bunny: the previous position, the image advance (wrapped at the sprite's
// frame count), the Step handler called through a pointer (the bounce; a
// changed speed component works out speed and direction again, as the
// built-in setters do), then the position moved by the speeds.
struct PackedBunny {
    float x, y, xprevious, yprevious;
    float hspeed, vspeed, speed, direction;
    float imageindex, imagespeed;
    int32_t frames;
};

void PackedRecomputeSpeed(PackedBunny& b) {
    const double h = b.hspeed, v = b.vspeed;
    double direction = 0;
    if (h == 0.0) {
        direction = v > 0.0 ? 270.0 : (v < 0.0 ? 90.0 : 0.0);
    } else {
        const double a = std::atan2(v, h) * (180.0 / 3.14159265358979323846);
        direction = a > 0.0 ? 360.0 - a : -a;
    }
    b.direction = static_cast<float>(std::fmod(direction, 360.0));
    b.speed = static_cast<float>(std::sqrt(h * h + v * v));
}

void PackedStep(PackedBunny& b) {
    if (b.x < 0 || b.x > kRoomW - kBunnyW) {
        b.hspeed = -b.hspeed;
        PackedRecomputeSpeed(b);
    }
    if (b.y < 0 || b.y > kRoomH - kBunnyH) {
        b.vspeed = -b.vspeed;
        PackedRecomputeSpeed(b);
    }
}

struct PackedFloor {
    std::vector<PackedBunny> bunnies;
    void (*step)(PackedBunny&) = PackedStep;
};

// The game's bunnies copied into packed records (same places and speeds).
PackedFloor PackBunnies(const FloorInstances& f) {
    PackedFloor p;
    p.bunnies.reserve(f.instances.size());
    for (const CInstance* i : f.instances)
        p.bunnies.push_back({i->i_x(), i->i_y(), i->i_xprevious(), i->i_yprevious(), i->i_hspeed(), i->i_vspeed(), i->i_speed(),
                             i->i_direction(), i->i_imageindex(), i->i_imagespeed(), 1});
    return p;
}

void UpdatePacked(PackedFloor& p) {
    void (*step)(PackedBunny&) = p.step;
    benchmark::DoNotOptimize(step);  // called through the pointer, not inlined
    for (PackedBunny& b : p.bunnies) {
        b.xprevious = b.x;
        b.yprevious = b.y;
        b.imageindex += b.imagespeed;
        if (static_cast<int32_t>(b.imageindex) >= b.frames) b.imageindex -= static_cast<float>(b.frames);
        step(b);
        b.x += b.hspeed;
        b.y += b.vspeed;
    }
}

GLuint Compile(GLenum kind, const char* text) {
    GLuint s = g_GL.glCreateShader(kind);
    g_GL.glShaderSource(s, 1, &text, nullptr);
    g_GL.glCompileShader(s);
    return s;
}

struct FloorGL {
    GLuint program = 0, buffer = 0, texture = 0;
    // The quads' index list (0 1 2, 2 3 0 for each four corners), as the
    // engine draws a long run of quads: written once for the largest count.
    GLuint indices = 0;
    size_t indexedQuads = 0;
    GLint pos = -1, uv = -1, matrix = -1;
    // The offscreen target of the application surface's size, copied to the
    // window each frame.
    GLuint target = 0, targetTexture = 0, depth = 0;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;

    void Create() {
        const char* vs =
            "#version 120\nattribute vec3 a_pos; attribute vec2 a_uv; uniform mat4 u_matrix; varying vec2 v_uv;\n"
            "void main() { v_uv = a_uv; gl_Position = u_matrix * vec4(a_pos, 1.0); }\n";
        const char* fs =
            "#version 120\nuniform sampler2D u_tex; varying vec2 v_uv;\n"
            "void main() { gl_FragColor = texture2D(u_tex, v_uv); }\n";
        program = g_GL.glCreateProgram();
        const GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
        g_GL.glAttachShader(program, v);
        g_GL.glAttachShader(program, f);
        g_GL.glLinkProgram(program);
        g_GL.glDeleteShader(v);
        g_GL.glDeleteShader(f);
        pos = g_GL.glGetAttribLocation(program, "a_pos");
        uv = g_GL.glGetAttribLocation(program, "a_uv");
        matrix = g_GL.glGetUniformLocation(program, "u_matrix");
        g_GL.glGenBuffers(1, &buffer);
        g_GL.glGenBuffers(1, &indices);
        g_GL.glGenTextures(1, &texture);
        g_GL.glBindTexture(GL_TEXTURE_2D, texture);
        const gamepack::RgbaImage im = BunnyImage();
        g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        g_GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, im.width, im.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          im.pixels.data());
        g_GL.glGenTextures(1, &targetTexture);
        g_GL.glBindTexture(GL_TEXTURE_2D, targetTexture);
        g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        g_GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kRoomW, kRoomH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        g_GL.glGenRenderbuffers(1, &depth);
        g_GL.glBindRenderbuffer(GL_RENDERBUFFER, depth);
        g_GL.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kRoomW, kRoomH);
        g_GL.glGenFramebuffers(1, &target);
        g_GL.glBindFramebuffer(GL_FRAMEBUFFER, target);
        g_GL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetTexture, 0);
        g_GL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        g_GL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        blit = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBlitFramebuffer"));
    }
    void Destroy() {
        g_GL.glDeleteFramebuffers(1, &target);
        g_GL.glDeleteRenderbuffers(1, &depth);
        g_GL.glDeleteTextures(1, &targetTexture);
        g_GL.glDeleteTextures(1, &texture);
        g_GL.glDeleteBuffers(1, &buffer);
        g_GL.glDeleteBuffers(1, &indices);
        g_GL.glDeleteProgram(program);
    }
    // The index list for `quads` quads in the element buffer (left bound).
    void BindIndices(size_t quads) {
        g_GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        if (quads <= indexedQuads) return;
        std::vector<GLuint> list(quads * 6);
        constexpr GLuint kPattern[6] = {0, 1, 2, 2, 3, 0};
        for (size_t q = 0; q < quads; ++q)
            for (int k = 0; k < 6; ++k) list[q * 6 + k] = static_cast<GLuint>(4 * q) + kPattern[k];
        g_GL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(GLuint)), list.data(),
                          GL_STATIC_DRAW);
        indexedQuads = quads;
    }
    // One frame: into the offscreen target, clear colour and depth (as the
    // room's background and its view do), stream every quad's four corners
    // into the buffer, one indexed draw call; copy the target to the window
    // (a framebuffer blit), swap.
    void Frame(const std::vector<Bunny>& bunnies, std::vector<float>& verts) {
        if (g_ShellView.beginRender != nullptr) g_ShellView.beginRender(false);
        g_GL.glBindFramebuffer(GL_FRAMEBUFFER, target);
        g_GL.glViewport(0, 0, kRoomW, kRoomH);
        g_GL.glDisable(GL_SCISSOR_TEST);
        g_GL.glDisable(GL_DEPTH_TEST);
        g_GL.glEnable(GL_BLEND);
        g_GL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        g_GL.glClearColor(0.125f, 0.25f, 0.375f, 1.0f);
        g_GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // The engine's vertex layout: position with depth, a colour (white,
        // which its sprite program does not fetch), texture coordinates.
        verts.resize(bunnies.size() * 24);
        float* v = verts.data();
        float white = 0;
        const uint32_t opaqueWhite = 0xFFFFFFFFu;
        std::memcpy(&white, &opaqueWhite, 4);
        for (const Bunny& b : bunnies) {
            const float x2 = b.x + kBunnyW, y2 = b.y + kBunnyH;
            const float q[24] = {b.x, b.y, 0, white, 0, 0, x2,  b.y, 0, white, 1, 0,
                                 x2,  y2,  0, white, 1, 1, b.x, y2,  0, white, 0, 1};
            std::copy(q, q + 24, v);
            v += 24;
        }
        // The room projected onto the target, as the view's matrix does.
        const float m[16] = {2.0f / kRoomW, 0, 0, 0, 0, -2.0f / kRoomH, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        g_GL.glUseProgram(program);
        g_GL.glUniformMatrix4fv(matrix, 1, GL_FALSE, m);
        g_GL.glActiveTexture(GL_TEXTURE0);
        g_GL.glBindTexture(GL_TEXTURE_2D, texture);
        g_GL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        g_GL.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                          GL_STREAM_DRAW);
        g_GL.glEnableVertexAttribArray(static_cast<GLuint>(pos));
        g_GL.glEnableVertexAttribArray(static_cast<GLuint>(uv));
        g_GL.glVertexAttribPointer(static_cast<GLuint>(pos), 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        g_GL.glVertexAttribPointer(static_cast<GLuint>(uv), 2, GL_FLOAT, GL_FALSE, 24,
                                   reinterpret_cast<const void*>(16));
        BindIndices(bunnies.size());
        g_GL.glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(bunnies.size() * 4 - 1),
                                 static_cast<GLsizei>(bunnies.size() * 6), GL_UNSIGNED_INT, nullptr);
        // The engine draws from client memory: no element buffer stays bound.
        g_GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        g_GL.glDisableVertexAttribArray(static_cast<GLuint>(pos));
        g_GL.glDisableVertexAttribArray(static_cast<GLuint>(uv));
        g_GL.glBindBuffer(GL_ARRAY_BUFFER, 0);
        g_GL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (blit != nullptr) {
            g_GL.glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
            blit(0, 0, kRoomW, kRoomH, 0, 0, kRoomW, kRoomH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            g_GL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        if (g_ShellView.endRender != nullptr) g_ShellView.endRender(true);
    }
};

// The floor runs in the runner's own window and context (a started game with
// no bunnies), drawing with GL calls of its own.
void BM_FloorFrame(benchmark::State& state) {
    if (!g_Started) {
        state.SkipWithError("the runner did not start");
        return;
    }
    std::vector<Bunny> bunnies = MakeBunnies(static_cast<int>(state.range(0)));
    std::vector<float> verts;
    FloorGL gl;
    gl.Create();
    gl.Frame(bunnies, verts);  // the first draw compiles the shaders
    for (auto _ : state) {
        UpdateBunnies(bunnies);
        gl.Frame(bunnies, verts);
    }
    g_GL.glFinish();
    gl.Destroy();
}

void BM_FloorUpdate(benchmark::State& state) {
    if (!g_Started) {
        state.SkipWithError("the runner did not start");
        return;
    }
    bunnymark::AddBunnies(static_cast<int>(state.range(0)));
    const FloorInstances f = GatherBunnies();
    if (f.step == nullptr || f.instances.size() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError("the bunnies or their Step handler were not found");
        return;
    }
    for (auto _ : state) {
        UpdateInstances(f);
        benchmark::ClobberMemory();
    }
    // The floor moved them behind the runner's back: let the next game step
    // bring their boxes up to date.
    for (CInstance* i : f.instances) {
        i->m_bboxDirty() = 1;
        Collision_MarkInstanceDirty(i);
    }
}

// ---- Game and floor taking turns ----
// On a machine shared with other work the load drifts from one run to the
// next; blocks of game and floor taking turns see the same load. Each side
// is timed in real time and in the main thread's CPU time (what the runner
// itself spends; Mesa's rasteriser threads are apart).


struct SideTimes {
    double real = 0, cpu = 0;
};

template <typename F>
void TimeBlock(int warm, int timed, SideTimes& into, F&& f) {
    for (int k = 0; k < warm; ++k) f();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = bench_turns::ThreadSeconds();
    for (int k = 0; k < timed; ++k) f();
    into.cpu += bench_turns::ThreadSeconds() - c0;
    into.real += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void SetTurnCounters(benchmark::State& state, const SideTimes& game, const SideTimes& floor, int timed) {
    const double n = static_cast<double>(state.iterations()) * timed;
    state.counters["game_ms"] = game.real / n * 1e3;
    state.counters["floor_ms"] = floor.real / n * 1e3;
    state.counters["ratio"] = floor.real > 0 ? game.real / floor.real : 0;
    state.counters["game_cpu_ms"] = game.cpu / n * 1e3;
    state.counters["floor_cpu_ms"] = floor.cpu / n * 1e3;
    state.counters["cpu_ratio"] = floor.cpu > 0 ? game.cpu / floor.cpu : 0;
}

// The runner keeps the program and the texture it last bound: the floor
// puts back what it changes of them.
struct BoundGL {
    GLint program = 0, unit = GL_TEXTURE0, texture = 0;
    void Save() {
        g_GL.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        g_GL.glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        g_GL.glActiveTexture(GL_TEXTURE0);
        g_GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    }
    void Restore() const {
        g_GL.glUseProgram(static_cast<GLuint>(program));
        g_GL.glActiveTexture(GL_TEXTURE0);
        g_GL.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        g_GL.glActiveTexture(static_cast<GLenum>(unit));
    }
};

// Whole frames: the game's (step, draw, swap) and the floor's, in turn.
void BM_BunnyFrameTurns(benchmark::State& state) {
    if (!g_Started) {
        state.SkipWithError("the runner did not start");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    const int timed = n >= 50000 ? 3 : 10;
    bunnymark::AddBunnies(n);
    std::vector<Bunny> bunnies = MakeBunnies(n);
    std::vector<float> verts;
    BoundGL bound;
    bound.Save();
    FloorGL gl;
    gl.Create();
    bound.Restore();
    SideTimes game, floor;
    std::vector<double> ratios;  // each turn's game block over its floor block
    int turn = 0;
    for (auto _ : state) {
        const double gameBefore = game.real, floorBefore = floor.real;
        auto gameBlock = [&] {
            TimeBlock(1, timed, game, GameFrame);
            g_GL.glFinish();
        };
        auto floorBlock = [&] {
            bound.Save();
            TimeBlock(1, timed, floor, [&] {
                UpdateBunnies(bunnies);
                gl.Frame(bunnies, verts);
            });
            g_GL.glFinish();
            bound.Restore();
        };
        bench_turns::InTurn(turn++, gameBlock, floorBlock);
        if (floor.real > floorBefore) ratios.push_back((game.real - gameBefore) / (floor.real - floorBefore));
        state.SetIterationTime(0.001);
    }
    bound.Save();
    gl.Destroy();
    bound.Restore();
    SetTurnCounters(state, game, floor, timed);
    // A turn that a burst of other work on the machine hit is an outlier:
    // the median turn is the verdict, the ratio of the sums is shown beside it.
    if (!ratios.empty()) state.counters["median_ratio"] = bench_turns::Median(ratios);
}

// The step with drawing off (the collision tree on, as the game runs) and
// the two floor updates, in turn: the packed floor (plain records) and the
// floor on the engine's own instances. The order is reversed every turn; the
// median turn's ratios are the verdict, in real time and in main-thread CPU.
void BM_BunnyStepTurns(benchmark::State& state) {
    if (!g_Started || !g_Options.collisionTree) {
        state.SkipWithError("the runner did not start with the collision tree");
        return;
    }
    constexpr int kTimed = 40;
    bunnymark::AddBunnies(static_cast<int>(state.range(0)));
    const FloorInstances f = GatherBunnies();
    if (f.step == nullptr || f.instances.size() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError("the bunnies or their Step handler were not found");
        return;
    }
    PackedFloor packed = PackBunnies(f);
    g_DrawEventsEnabled = false;
    SideTimes game, floor, plain;
    std::vector<double> ratios, cpuRatios, packedRatios, packedCpuRatios;
    int turn = 0;
    for (auto _ : state) {
        SideTimes g, fl, pl;
        bench_turns::InTurn(
            turn++, [&] { TimeBlock(3, kTimed, g, GameFrame); },
            [&] {
                TimeBlock(3, kTimed, pl, [&] {
                    UpdatePacked(packed);
                    benchmark::ClobberMemory();
                });
            },
            [&] {
                TimeBlock(3, kTimed, fl, [&] {
                    UpdateInstances(f);
                    benchmark::ClobberMemory();
                });
                // Moved behind the runner's back: the next game steps bring
                // their boxes up to date (in the game block's warm-up).
                for (CInstance* i : f.instances) {
                    i->m_bboxDirty() = 1;
                    Collision_MarkInstanceDirty(i);
                }
            });
        ratios.push_back(g.real / fl.real);
        cpuRatios.push_back(g.cpu / fl.cpu);
        packedRatios.push_back(g.real / pl.real);
        packedCpuRatios.push_back(g.cpu / pl.cpu);
        for (auto [into, from] : {std::pair{&game, &g}, {&floor, &fl}, {&plain, &pl}}) {
            into->real += from->real;
            into->cpu += from->cpu;
        }
        state.SetIterationTime(0.001);
    }
    g_DrawEventsEnabled = true;
    SetTurnCounters(state, game, floor, kTimed);
    const double n = static_cast<double>(state.iterations()) * kTimed;
    state.counters["packed_ms"] = plain.real / n * 1e3;
    state.counters["packed_cpu_ms"] = plain.cpu / n * 1e3;
    state.counters["median_ratio"] = bench_turns::Median(ratios);
    state.counters["median_cpu_ratio"] = bench_turns::Median(cpuRatios);
    state.counters["packed_ratio"] = bench_turns::Median(packedRatios);
    state.counters["packed_cpu_ratio"] = bench_turns::Median(packedCpuRatios);
}

void BM_PackedUpdate(benchmark::State& state) {
    if (!g_Started) {
        state.SkipWithError("the runner did not start");
        return;
    }
    bunnymark::AddBunnies(static_cast<int>(state.range(0)));
    PackedFloor packed = PackBunnies(GatherBunnies());
    if (packed.bunnies.size() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError("the bunnies were not found");
        return;
    }
    for (auto _ : state) {
        UpdatePacked(packed);
        benchmark::ClobberMemory();
    }
}

// The game's bunnies only ever grow in number: each size's cases run before
// the next size is made.
BENCHMARK(BM_Bunnymark)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BunnyFrameTurns)->Arg(10000)->UseManualTime()->Iterations(15);
BENCHMARK(BM_Bunnymark)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BunnyFrameTurns)->Arg(50000)->UseManualTime()->Iterations(9);
BENCHMARK(BM_FloorFrame)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BunnyStepNoDraw)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BunnyStepNoDrawTreeOff)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BunnyStepTreeRatio)->Arg(50000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_FloorUpdate)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PackedUpdate)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_BunnyStepTurns)->Arg(50000)->UseManualTime()->Iterations(10);
BENCHMARK(BM_BunnyStepNoDrawKept)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each run's real time per iteration (milliseconds) by name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    std::map<std::string, std::map<std::string, double>> counters;  // by run name
    double treeOn = 0, treeOff = 0, treeRatio = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0) continue;
            ms[r.benchmark_name()] = r.GetAdjustedRealTime();
            for (const auto& [name, counter] : r.counters) counters[r.benchmark_name()][name] = counter.value;
            auto ratio = r.counters.find("ratio");
            if (ratio != r.counters.end() && r.counters.count("on_ms") != 0) {
                treeRatio = ratio->second;
                treeOn = r.counters.at("on_ms");
                treeOff = r.counters.at("off_ms");
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintRatio(const RatioReporter& rep, const char* label, const std::string& a, const std::string& b, double target) {
    // Run names carry their options after the argument: match the front.
    auto find = [&](const std::string& front) {
        auto it = rep.ms.lower_bound(front);
        return it != rep.ms.end() && it->first.compare(0, front.size(), front) == 0 ? it : rep.ms.end();
    };
    auto ia = find(a), ib = find(b);
    if (ia == rep.ms.end() || ib == rep.ms.end() || ib->second <= 0) return;
    const double ratio = ia->second / ib->second;
    if (target <= 0) {  // shown for comparison, no target
        std::printf("%-44s %9.3f ms / %9.3f ms = %.2fx\n", label, ia->second, ib->second, ratio);
        return;
    }
    std::printf("%-44s %9.3f ms / %9.3f ms = %.2fx (target %.2fx: %s)\n", label, ia->second, ib->second, ratio,
                target, ratio <= target ? "met" : "not met");
}

// A turns case's figures: real time and main-thread CPU time of each side.
void PrintTurns(const RatioReporter& rep, const char* label, const std::string& front, double target) {
    auto it = rep.counters.lower_bound(front);
    if (it == rep.counters.end() || it->first.compare(0, front.size(), front) != 0) return;
    const std::map<std::string, double>& c = it->second;
    if (c.count("ratio") == 0) return;
    if (c.count("median_ratio") != 0) {
        const double median = c.at("median_ratio");
        std::printf("%-44s median turn %.2fx (target %.2fx: %s); sums %9.3f ms / %9.3f ms = %.2fx; main thread CPU "
                    "%.3f / %.3f ms = %.2fx\n",
                    label, median, target, median <= target ? "met" : "not met", c.at("game_ms"), c.at("floor_ms"),
                    c.at("ratio"), c.at("game_cpu_ms"), c.at("floor_cpu_ms"), c.at("cpu_ratio"));
        return;
    }
    std::printf("%-44s %9.3f ms / %9.3f ms = %.2fx (target %.2fx: %s); main thread CPU %.3f / %.3f ms = %.2fx\n",
                label, c.at("game_ms"), c.at("floor_ms"), c.at("ratio"), target,
                c.at("ratio") <= target ? "met" : "not met", c.at("game_cpu_ms"), c.at("floor_cpu_ms"),
                c.at("cpu_ratio"));
}

// The step against the packed floor: the median turn in main-thread CPU is
// the verdict; real time beside it.
void PrintPackedTurns(const RatioReporter& rep, const char* label, const std::string& front, double target) {
    auto it = rep.counters.lower_bound(front);
    if (it == rep.counters.end() || it->first.compare(0, front.size(), front) != 0) return;
    const std::map<std::string, double>& c = it->second;
    if (c.count("packed_cpu_ratio") == 0) return;
    const double cpu = c.at("packed_cpu_ratio");
    std::printf("%-44s main thread CPU %.3f / %.3f ms, median turn %.2fx (target %.2fx: %s); real %.3f / %.3f ms, "
                "median turn %.2fx\n",
                label, c.at("game_cpu_ms"), c.at("packed_cpu_ms"), cpu, target, cpu <= target ? "met" : "not met",
                c.at("game_ms"), c.at("packed_ms"), c.at("packed_ratio"));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    g_Dir = fs::temp_directory_path() / ("zivuzo_bunnymark_" + std::to_string(::getpid()));
    fs::remove_all(g_Dir);
    g_Game = PackGame(g_Dir);
    // One runner start per process: every case shares the started game.
    g_Started = StartGame();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_Started) StopGame();
    std::printf("\nbunnymark frame time against the plain-GL floor (same window, same GL):\n");
    PrintRatio(reporter, "N = 10000: frame / floor frame (apart)", "BM_Bunnymark/10000/",
               "BM_FloorFrame/10000/", 0.0);
    PrintRatio(reporter, "N = 50000: frame / floor frame (apart)", "BM_Bunnymark/50000/",
               "BM_FloorFrame/50000/", 0.0);
    PrintTurns(reporter, "N = 10000: frame / floor frame, in turn", "BM_BunnyFrameTurns/10000/", 1.05);
    PrintTurns(reporter, "N = 50000: frame / floor frame, in turn", "BM_BunnyFrameTurns/50000/", 1.05);
    PrintRatio(reporter, "N = 50000, drawing off: step / floor (apart)", "BM_BunnyStepNoDraw/50000/",
               "BM_FloorUpdate/50000/", 0.0);
    PrintTurns(reporter, "N = 50000, drawing off: step / floor, in turn", "BM_BunnyStepTurns/50000/", 4.0);
    PrintRatio(reporter, "N = 50000, drawing off: step / packed (apart)", "BM_BunnyStepNoDraw/50000/",
               "BM_PackedUpdate/50000/", 0.0);
    PrintPackedTurns(reporter, "N = 50000, tree on: step / packed floor", "BM_BunnyStepTurns/50000/", 3.0);
    if (reporter.treeRatio > 0)
        std::printf("%-44s %9.3f ms / %9.3f ms = %.2fx (target 1.10x: %s)\n",
                    "N = 50000, drawing off: tree on / off, in turn", reporter.treeOn, reporter.treeOff,
                    reporter.treeRatio, reporter.treeRatio <= 1.1 ? "met" : "not met");
    PrintRatio(reporter, "N = 50000, drawing off: every kind kept / off", "BM_BunnyStepNoDrawKept/50000/",
               "BM_BunnyStepNoDrawTreeOff/50000/", 0.0);
    benchmark::Shutdown();
    fs::remove_all(g_Dir);
    return 0;
}
