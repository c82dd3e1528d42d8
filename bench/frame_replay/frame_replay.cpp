// frame_replay: a plain SDL and GL program that replays one frame the runner
// recorded (ZIVUZO_GL_RECORD, engine/graphics/opengl/gl_call_recorder.h) in
// the window the runner opens, every frame at 60 Hz, paced as the runner
// paces: the swap waits for the display where it does (vsync on), and where
// it does not (no vertical blank, as under Xvfb) the program sleeps to each
// frame's deadline, spinning its last half millisecond.
//
//   frame_replay FILE [--same-pixels] [--check] [--save-ppm OUT [--recorded]] [--frames N] [--list]
//                [--leave-out CALL_NAME]...
//
// By default every recorded call is made as recorded (the same work). A
// recording of several frames in a row is replayed one recorded frame each
// frame, in order, the first again after the last.
// --same-pixels draws each frame straight into the window: the draws into the
// framebuffer whose colour texture is copied over the whole window go to the
// window itself (its rows turned over, as the copy turns them), the window's
// clears before the copy are left out when that framebuffer is cleared
// instead in that frame, and the copy is left out. --check makes the first
// frame only and compares the window's pixels at the swap with the runner's
// (status 0 when every pixel is equal); --save-ppm writes them (or, with --recorded, the
// runner's); --list prints the frame's calls; --leave-out leaves every call
// of that name out of the frame (to weigh it). ZIVUZO_FRAME_COUNTER names a
// file whose first 64 bits count the frames shown.
//
// The file (little-endian): "ZGLREC1\0"; u32 width, height; u32 name count
// and each call name (u32 length, bytes); u32 block count and each block
// (u64 size, bytes); the set-up's calls then the frames', each list a u32
// count of calls: u16 name index, u8 argument count, u8 result kind, i64
// result, then per argument u8 kind and i64 value; u64 size and the window's
// RGBA pixels at the first swap (bottom row first). Argument kinds: 'i' integer,
// 'f' the bits of a double, 'n' null, 's' memory the call writes into,
// 'o' an offset into a bound buffer, 'g' block index << 32 | offset; object
// names 'T' texture, 'B' buffer, 'P' program, 'S' shader, 'F' framebuffer,
// 'R' renderbuffer; 'U' a uniform location of the program in use. Result
// kinds: 'S', 'P' the name made, 'u' the uniform location found. "@swap"
// marks each frame's swap.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "../plain_gl_window.h"

#define REPLAY_GL_FUNCTIONS(X)                                                                                    \
    X(glEnable) X(glDisable) X(glDepthMask) X(glBlendFunc) X(glFrontFace) X(glDepthFunc) X(glColorMask)            \
    X(glStencilOp) X(glStencilFunc) X(glStencilMask) X(glDrawArrays) X(glGetError) X(glGetString)                  \
    X(glGetIntegerv) X(glViewport) X(glClearColor) X(glClear) X(glReadPixels) X(glFinish) X(glPixelStorei)        \
    X(glActiveTexture) X(glBindTexture) X(glGenTextures) X(glDeleteTextures) X(glTexImage2D) X(glTexParameteri)   \
    X(glVertexAttribPointer) X(glEnableVertexAttribArray) X(glDisableVertexAttribArray) X(glGenBuffers)           \
    X(glDeleteBuffers) X(glBindBuffer) X(glBufferData) X(glCreateShader) X(glShaderSource) X(glCompileShader)     \
    X(glGetShaderiv) X(glGetShaderInfoLog) X(glDeleteShader) X(glCreateProgram) X(glAttachShader)                 \
    X(glBindAttribLocation) X(glLinkProgram) X(glGetProgramiv) X(glGetProgramInfoLog) X(glDeleteProgram)          \
    X(glUseProgram) X(glGetAttribLocation) X(glGetUniformLocation) X(glGetActiveUniform) X(glUniform1i)           \
    X(glUniform1f) X(glUniform1iv) X(glUniform2iv) X(glUniform3iv) X(glUniform4iv) X(glUniform1fv)                \
    X(glUniform2fv) X(glUniform3fv) X(glUniform4fv) X(glUniformMatrix2fv) X(glUniformMatrix3fv)                   \
    X(glUniformMatrix4fv) X(glScissor) X(glDepthRange) X(glClearDepth) X(glClearStencil) X(glTexParameterf)       \
    X(glTexSubImage2D) X(glGenFramebuffers) X(glDeleteFramebuffers) X(glBindFramebuffer)                          \
    X(glFramebufferTexture2D) X(glGenRenderbuffers) X(glDeleteRenderbuffers) X(glBindRenderbuffer)                \
    X(glRenderbufferStorage) X(glFramebufferRenderbuffer) X(glCheckFramebufferStatus) X(glDrawBuffer)             \
    X(glDrawBuffers) X(glGetFloatv) X(glDrawRangeElements) X(glBlitFramebuffer) X(glGetBooleanv) X(glMatrixMode)  \
    X(glPushMatrix) X(glPopMatrix) X(glLoadIdentity) X(glOrtho) X(glBegin) X(glEnd) X(glTexCoord2f) X(glVertex2f) \
    X(glColor4f) X(glClipControl) X(glPushAttrib) X(glPopAttrib) X(glPushClientAttrib) X(glPopClientAttrib)

namespace {

struct Arg {
    char kind;
    int64_t v;
};

enum class Special : uint8_t { None, Gen, Delete, Create, ShaderSource, UniformLocation, UseProgram, BindFramebuffer,
                               Viewport, Scissor, Clear, Draw, FramebufferTexture, TexImage, BindTexture,
                               ActiveTexture, Swap };

struct Context;
using Invoke = int64_t (*)(void* fn, const Arg* args, Context& c);

struct Op {
    std::string name;
    void* fn = nullptr;
    Invoke invoke = nullptr;
    Special special = Special::None;
    char names = 0;  // the object kind a Gen or Delete call makes or frees
};

struct Call {
    uint16_t op;
    char retKind;
    bool drop = false;
    int64_t ret;
    std::vector<Arg> args;
};

struct Context {
    std::vector<Op> ops;
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<Call> setup, frame;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    std::map<char, std::map<int64_t, GLuint>> names;
    std::map<GLuint, std::map<int64_t, GLint>> locations;  // per replayed program
    GLuint program = 0;
    std::vector<uint8_t> scratch = std::vector<uint8_t>(64 << 20);
    // Straight into the window: the copied framebuffer (recorded name) and
    // whether draws now go to the window in its place.
    bool samePixels = false;
    int64_t copied = -1;
    size_t frameCount = 0, framesCopied = 0;  // frames recorded, and those the copy was found in
    bool redirected = false;
    int64_t viewport[4] = {0, 0, 0, 0}, scissor[4] = {0, 0, 0, 0};
    bool haveViewport = false, haveScissor = false;
    void (*clipControl)(GLenum, GLenum) = nullptr;
};

GLuint MapName(Context& c, char kind, int64_t v) {
    if (v == 0) return 0;
    auto& m = c.names[kind];
    auto it = m.find(v);
    return it != m.end() ? it->second : static_cast<GLuint>(v);
}

template <typename T>
T Convert(const Arg& a, Context& c) {
    if constexpr (std::is_pointer_v<T>) {
        switch (a.kind) {
            case 'n': return nullptr;
            case 's': return reinterpret_cast<T>(c.scratch.data());
            case 'g':
                return reinterpret_cast<T>(c.blocks[static_cast<size_t>(a.v >> 32)].data() + (a.v & 0xffffffff));
            default: return reinterpret_cast<T>(static_cast<intptr_t>(a.v));
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (a.kind != 'f') return static_cast<T>(a.v);
        double d;
        std::memcpy(&d, &a.v, sizeof d);
        return static_cast<T>(d);
    } else {
        switch (a.kind) {
            case 'T': case 'B': case 'P': case 'S': case 'F': case 'R': return static_cast<T>(MapName(c, a.kind, a.v));
            case 'U': {
                if (a.v < 0) return static_cast<T>(a.v);
                auto p = c.locations.find(c.program);
                if (p == c.locations.end()) return static_cast<T>(a.v);
                auto l = p->second.find(a.v);
                return static_cast<T>(l != p->second.end() ? l->second : a.v);
            }
            case 'f': {
                double d;
                std::memcpy(&d, &a.v, sizeof d);
                return static_cast<T>(d);
            }
            default: return static_cast<T>(a.v);
        }
    }
}

template <typename F>
struct Invoker;
template <typename R, typename... A>
struct Invoker<R (*)(A...)> {
    template <size_t... I>
    static int64_t Run(void* fn, const Arg* args, Context& c, std::index_sequence<I...>) {
        auto f = reinterpret_cast<R (*)(A...)>(fn);
        if constexpr (std::is_void_v<R>) {
            f(Convert<A>(args[I], c)...);
            return 0;
        } else if constexpr (std::is_pointer_v<R>) {
            f(Convert<A>(args[I], c)...);
            return 0;
        } else {
            return static_cast<int64_t>(f(Convert<A>(args[I], c)...));
        }
    }
    static int64_t Call(void* fn, const Arg* args, Context& c) {
        return Run(fn, args, c, std::index_sequence_for<A...>{});
    }
};

bool Bind(Op& op) {
#define REPLAY_BIND(n)                                                   \
    if (op.name == #n) {                                                 \
        op.fn = SDL_GL_GetProcAddress(#n);                               \
        op.invoke = &Invoker<decltype(&::n)>::Call;                      \
    }
    REPLAY_GL_FUNCTIONS(REPLAY_BIND)
#undef REPLAY_BIND
    const std::string& n = op.name;
    auto kindOf = [](const std::string& s) -> char {
        if (s.find("Texture") != std::string::npos) return 'T';
        if (s.find("Framebuffer") != std::string::npos) return 'F';
        if (s.find("Renderbuffer") != std::string::npos) return 'R';
        return 'B';
    };
    if (n == "@swap") op.special = Special::Swap;
    else if (n.rfind("glGen", 0) == 0) op.special = Special::Gen, op.names = kindOf(n);
    else if (n.rfind("glDelete", 0) == 0 && n != "glDeleteShader" && n != "glDeleteProgram")
        op.special = Special::Delete, op.names = kindOf(n);
    else if (n == "glCreateShader" || n == "glCreateProgram") op.special = Special::Create;
    else if (n == "glShaderSource") op.special = Special::ShaderSource;
    else if (n == "glGetUniformLocation") op.special = Special::UniformLocation;
    else if (n == "glUseProgram") op.special = Special::UseProgram;
    else if (n == "glBindFramebuffer") op.special = Special::BindFramebuffer;
    else if (n == "glViewport") op.special = Special::Viewport;
    else if (n == "glScissor") op.special = Special::Scissor;
    else if (n == "glClear") op.special = Special::Clear;
    else if (n == "glDrawArrays" || n == "glDrawRangeElements") op.special = Special::Draw;
    else if (n == "glFramebufferTexture2D") op.special = Special::FramebufferTexture;
    else if (n == "glTexImage2D") op.special = Special::TexImage;
    else if (n == "glBindTexture") op.special = Special::BindTexture;
    else if (n == "glActiveTexture") op.special = Special::ActiveTexture;
    return op.special == Special::Swap || op.fn != nullptr;
}

// ---- reading -----------------------------------------------------------

struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    bool ok = true;
    template <typename T>
    T Get() {
        T v{};
        if (end - p < static_cast<ptrdiff_t>(sizeof v)) {
            ok = false;
            return v;
        }
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return v;
    }
    std::vector<uint8_t> Bytes(uint64_t n) {
        if (static_cast<uint64_t>(end - p) < n) {
            ok = false;
            return {};
        }
        std::vector<uint8_t> b(p, p + n);
        p += n;
        return b;
    }
};

bool ReadCalls(Reader& in, std::vector<Call>& calls, size_t opCount) {
    const uint32_t n = in.Get<uint32_t>();
    for (uint32_t i = 0; i < n && in.ok; ++i) {
        Call c;
        c.op = in.Get<uint16_t>();
        const uint8_t args = in.Get<uint8_t>();
        c.retKind = static_cast<char>(in.Get<uint8_t>());
        c.ret = in.Get<int64_t>();
        for (uint8_t k = 0; k < args; ++k) {
            const char kind = static_cast<char>(in.Get<uint8_t>());
            c.args.push_back({kind, in.Get<int64_t>()});
        }
        if (c.op >= opCount) return false;
        calls.push_back(std::move(c));
    }
    return in.ok;
}

bool Load(const char* path, Context& c) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::vector<uint8_t> data;
    uint8_t buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + got);
    std::fclose(f);
    Reader in{data.data(), data.data() + data.size()};
    const std::vector<uint8_t> magic = in.Bytes(8);
    if (!in.ok || std::memcmp(magic.data(), "ZGLREC1", 8) != 0) return false;
    c.width = static_cast<int>(in.Get<uint32_t>());
    c.height = static_cast<int>(in.Get<uint32_t>());
    const uint32_t ops = in.Get<uint32_t>();
    for (uint32_t i = 0; i < ops && in.ok; ++i) {
        const std::vector<uint8_t> name = in.Bytes(in.Get<uint32_t>());
        c.ops.push_back(Op{std::string(name.begin(), name.end())});
    }
    const uint32_t blocks = in.Get<uint32_t>();
    for (uint32_t i = 0; i < blocks && in.ok; ++i) c.blocks.push_back(in.Bytes(in.Get<uint64_t>()));
    if (!ReadCalls(in, c.setup, c.ops.size()) || !ReadCalls(in, c.frame, c.ops.size())) return false;
    c.pixels = in.Bytes(in.Get<uint64_t>());
    return in.ok;
}

// ---- the same pixels ---------------------------------------------------

// Finds the copy in each frame: its first draw into the window that samples,
// on unit 0, the colour texture of a framebuffer of the window's size. Marks
// it and the window's clears before it in that frame left out (when that
// framebuffer is cleared before it in the frame, so the window still gets
// one clear).
void PlanSamePixels(Context& c) {
    std::map<int64_t, int64_t> colour;                       // framebuffer -> texture
    std::map<int64_t, std::pair<int64_t, int64_t>> sizes;    // texture -> level-0 size
    std::map<std::pair<int64_t, int64_t>, int64_t> bound;    // (unit, target) -> texture
    int64_t unit = GL_TEXTURE0, drawn = 0;
    // The frame being walked: the framebuffers it has cleared, its window
    // clears, and its copy once found.
    std::set<int64_t> clearedInFrame;
    std::vector<size_t> windowClears;
    int64_t copied = -1;
    bool cleared = false;
    auto walk = [&](Call& call, bool inFrame, size_t index) {
        const Op& op = c.ops[call.op];
        const std::vector<Arg>& a = call.args;
        switch (op.special) {
            case Special::ActiveTexture: unit = a[0].v; break;
            case Special::BindTexture: bound[{unit, a[0].v}] = a[1].v; break;
            case Special::TexImage:
                if (a[1].v == 0) sizes[bound[{unit, a[0].v}]] = {a[3].v, a[4].v};
                break;
            case Special::BindFramebuffer:
                if (a[0].v != GL_READ_FRAMEBUFFER) drawn = a[1].v;
                break;
            case Special::FramebufferTexture:
                if (a[1].v == GL_COLOR_ATTACHMENT0 && drawn != 0) colour[drawn] = a[3].v;
                break;
            case Special::Clear:
                if (!inFrame || copied >= 0) break;
                clearedInFrame.insert(drawn);
                if (drawn == 0) windowClears.push_back(index);
                break;
            case Special::Draw: {
                if (!inFrame || copied >= 0 || drawn != 0) break;
                const int64_t texture = bound[{GL_TEXTURE0, GL_TEXTURE_2D}];
                for (auto& [fb, tex] : colour) {
                    if (tex != texture || tex == 0) continue;
                    auto size = sizes.find(tex);
                    if (size == sizes.end() || size->second != std::make_pair<int64_t, int64_t>(c.width, c.height))
                        continue;
                    copied = fb;
                    cleared = clearedInFrame.count(fb) != 0;
                    call.drop = true;
                    break;
                }
                break;
            }
            case Special::Swap:
                // The frame ends: its window clears go when the copied
                // framebuffer was cleared before the copy.
                if (cleared)
                    for (size_t i : windowClears) c.frame[i].drop = true;
                if (c.copied < 0) c.copied = copied;
                c.framesCopied += copied >= 0 ? 1 : 0;
                ++c.frameCount;
                windowClears.clear();
                clearedInFrame.clear();
                copied = -1;
                cleared = false;
                break;
            default: break;
        }
    };
    for (size_t i = 0; i < c.setup.size(); ++i) walk(c.setup[i], false, i);
    for (size_t i = 0; i < c.frame.size(); ++i) walk(c.frame[i], true, i);
}

void ApplyOrientation(Context& c) {
    Op* viewport = nullptr;
    Op* scissor = nullptr;
    for (Op& op : c.ops) {
        if (op.special == Special::Viewport) viewport = &op;
        if (op.special == Special::Scissor) scissor = &op;
    }
    if (c.clipControl) c.clipControl(c.redirected ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    auto flipped = [&](const int64_t r[4]) {
        return std::vector<Arg>{{'i', r[0]}, {'i', c.redirected ? c.height - r[1] - r[3] : r[1]}, {'i', r[2]}, {'i', r[3]}};
    };
    if (viewport && c.haveViewport) viewport->invoke(viewport->fn, flipped(c.viewport).data(), c);
    if (scissor && c.haveScissor) scissor->invoke(scissor->fn, flipped(c.scissor).data(), c);
}

// ---- replaying ---------------------------------------------------------

// Makes one call; true at the swap.
bool Make(Context& c, const Call& call) {
    if (call.drop) return false;
    Op& op = c.ops[call.op];
    const Arg* a = call.args.data();
    switch (op.special) {
        case Special::Swap: return true;
        case Special::Gen: {
            const auto n = static_cast<size_t>(a[0].v);
            std::vector<GLuint> made(n);
            reinterpret_cast<void (*)(GLsizei, GLuint*)>(op.fn)(static_cast<GLsizei>(n), made.data());
            const auto* old = Convert<const GLuint*>(a[1], c);
            for (size_t k = 0; k < n && old != nullptr; ++k) c.names[op.names][old[k]] = made[k];
            return false;
        }
        case Special::Delete: {
            const auto n = static_cast<size_t>(a[0].v);
            const auto* old = Convert<const GLuint*>(a[1], c);
            std::vector<GLuint> names(n);
            for (size_t k = 0; k < n && old != nullptr; ++k) names[k] = MapName(c, op.names, old[k]);
            reinterpret_cast<void (*)(GLsizei, const GLuint*)>(op.fn)(static_cast<GLsizei>(n), names.data());
            return false;
        }
        case Special::Create: {
            const int64_t made = op.invoke(op.fn, a, c);
            c.names[call.retKind][call.ret] = static_cast<GLuint>(made);
            return false;
        }
        case Special::ShaderSource: {
            const char* text = Convert<const char*>(a[2], c);
            reinterpret_cast<void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*)>(op.fn)(
                MapName(c, 'S', a[0].v), 1, &text, nullptr);
            return false;
        }
        case Special::UniformLocation: {
            const GLuint program = MapName(c, 'P', a[0].v);
            const int64_t location = op.invoke(op.fn, a, c);
            if (call.ret >= 0) c.locations[program][call.ret] = static_cast<GLint>(location);
            return false;
        }
        case Special::UseProgram:
            c.program = MapName(c, 'P', a[0].v);
            break;
        case Special::BindFramebuffer:
            if (c.samePixels && a[0].v != GL_READ_FRAMEBUFFER) {
                const bool into = a[1].v == c.copied;
                if (into) {
                    const Arg window[2] = {a[0], {'i', 0}};
                    op.invoke(op.fn, window, c);
                } else {
                    op.invoke(op.fn, a, c);
                }
                if (into != c.redirected) {
                    c.redirected = into;
                    ApplyOrientation(c);
                }
                return false;
            }
            break;
        case Special::Viewport: case Special::Scissor: {
            int64_t* keep = op.special == Special::Viewport ? c.viewport : c.scissor;
            for (int k = 0; k < 4; ++k) keep[k] = a[k].v;
            (op.special == Special::Viewport ? c.haveViewport : c.haveScissor) = true;
            if (c.redirected) {
                const Arg flipped[4] = {a[0], {'i', c.height - a[1].v - a[3].v}, a[2], a[3]};
                op.invoke(op.fn, flipped, c);
                return false;
            }
            break;
        }
        default: break;
    }
    op.invoke(op.fn, a, c);
    return false;
}

int64_t Micros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The runner's sleep: to the deadline less half a millisecond, then spin.
void SleepFor(int64_t micros) {
    if (micros <= 0) return;
    const int64_t end = Micros() + micros;
    if (micros > 500) {
        const int64_t until = end - 500;
        timespec t{static_cast<time_t>(until / 1000000), static_cast<long>((until % 1000000) * 1000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
        }
    }
    while (Micros() < end) {
    }
}

bool WritePpm(const char* path, const std::vector<uint8_t>& rgba, int w, int h) {
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) std::fwrite(&rgba[(static_cast<size_t>(y) * w + x) * 4], 1, 3, f);
    return std::fclose(f) == 0;
}

volatile uint64_t* OpenCounter() {
    const char* path = std::getenv("ZIVUZO_FRAME_COUNTER");
    if (path == nullptr || *path == 0) return nullptr;
    const int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return nullptr;
    if (lseek(fd, 0, SEEK_END) < 8 && ftruncate(fd, 8) != 0) {
        close(fd);
        return nullptr;
    }
    void* p = mmap(nullptr, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return p == MAP_FAILED ? nullptr : static_cast<volatile uint64_t*>(p);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_replay FILE [--same-pixels] [--check] [--save-ppm OUT [--recorded]] "
                             "[--frames N]\n");
        return 2;
    }
    Context c;
    bool check = false, recorded = false, list = false;
    std::vector<std::string> leaveOut;
    const char* ppm = nullptr;
    int64_t frames = -1;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--same-pixels") == 0) c.samePixels = true;
        else if (std::strcmp(argv[i], "--check") == 0) check = true;
        else if (std::strcmp(argv[i], "--recorded") == 0) recorded = true;
        else if (std::strcmp(argv[i], "--list") == 0) list = true;
        else if (std::strcmp(argv[i], "--leave-out") == 0 && i + 1 < argc) leaveOut.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--save-ppm") == 0 && i + 1 < argc) ppm = argv[++i];
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoll(argv[++i]);
    }
    if (!Load(argv[1], c)) {
        std::fprintf(stderr, "frame_replay: cannot read %s\n", argv[1]);
        return 1;
    }
    for (Call& call : c.frame)
        for (const std::string& name : leaveOut)
            if (c.ops[call.op].name == name) call.drop = true;
    if (recorded && ppm != nullptr) return WritePpm(ppm, c.pixels, c.width, c.height) ? 0 : 1;
    if (list) {
        // The frame's calls, one a line; blocks as #index+offset.
        for (const Call& call : c.frame) {
            std::printf("%s(", c.ops[call.op].name.c_str());
            for (size_t k = 0; k < call.args.size(); ++k) {
                const Arg& a = call.args[k];
                if (a.kind == 'f') std::printf("%s%g", k ? ", " : "", Convert<double>(a, c));
                else if (a.kind == 'g') std::printf("%s#%lld+%lld", k ? ", " : "", static_cast<long long>(a.v >> 32),
                                                    static_cast<long long>(a.v & 0xffffffff));
                else std::printf("%s%c%lld", k ? ", " : "", a.kind == 'i' ? ' ' : a.kind, static_cast<long long>(a.v));
            }
            std::printf(")\n");
        }
        return 0;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    plain_gl_window::Window window;
    if (!plain_gl_window::Open(window, "zivuzo", c.width, c.height)) {
        std::fprintf(stderr, "frame_replay: %s\n", SDL_GetError());
        return 1;
    }
    SDL_ShowWindow(window.window);
    for (Op& op : c.ops) {
        if (!Bind(op)) {
            std::fprintf(stderr, "frame_replay: no entry point %s\n", op.name.c_str());
            return 1;
        }
    }
    if (c.samePixels) {
        PlanSamePixels(c);
        c.clipControl = reinterpret_cast<void (*)(GLenum, GLenum)>(SDL_GL_GetProcAddress("glClipControl"));
        size_t dropped = 0;
        for (const Call& call : c.frame) dropped += call.drop ? 1 : 0;
        if (c.copied < 0) std::fprintf(stderr, "frame_replay: no copy of a surface to the window found\n");
        else std::fprintf(stderr,
                          "frame_replay: framebuffer %lld drawn in the window in %zu of %zu frames, %zu calls left out\n",
                          static_cast<long long>(c.copied), c.framesCopied, c.frameCount, dropped);
        if (c.copied >= 0 && c.clipControl == nullptr) {
            std::fprintf(stderr, "frame_replay: no glClipControl to turn the rows over\n");
            return 1;
        }
    }
    if (check) std::fprintf(stderr, "frame_replay: %zu set-up calls, %zu frame calls\n", c.setup.size(), c.frame.size());
    for (const Call& call : c.setup) Make(c, call);
    volatile uint64_t* counter = OpenCounter();
    SDL_GL_SetSwapInterval(1);
    const int64_t period = 1000000 / 60;
    int64_t frameStart = Micros();
    // As the runner paces it: no frame starts before its time, whatever the
    // swap does (a swap that waits for the display leaves nothing to sleep).
    size_t at = 0;  // the next call of the recorded frames
    for (int64_t n = 0; frames < 0 || n < frames; ++n) {
        const int64_t now = Micros();
        const int64_t elapsed = now - frameStart;
        const int64_t wait = period - elapsed;
        if (!check) SleepFor(wait);
        frameStart = Micros();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        // The next recorded frame: its calls up to its swap (after the last
        // frame, the first again).
        for (size_t made = 0; made < c.frame.size(); ++made) {
            const Call& call = c.frame[at];
            at = at + 1 < c.frame.size() ? at + 1 : 0;
            if (!Make(c, call)) continue;
            if (check) {
                std::vector<uint8_t> got(static_cast<size_t>(c.width) * c.height * 4);
                auto store = reinterpret_cast<decltype(&::glPixelStorei)>(SDL_GL_GetProcAddress("glPixelStorei"));
                auto read = reinterpret_cast<decltype(&::glReadPixels)>(SDL_GL_GetProcAddress("glReadPixels"));
                store(GL_PACK_ALIGNMENT, 1);
                read(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
                if (ppm != nullptr) WritePpm(ppm, got, c.width, c.height);
                size_t differing = 0;
                for (size_t k = 0; k + 3 < got.size() && k + 3 < c.pixels.size(); k += 4)
                    if (std::memcmp(&got[k], &c.pixels[k], 3) != 0) ++differing;
                // The window's colour only: its alpha is not shown.
                std::printf("differing %zu of %zu pixels\n", differing, got.size() / 4);
                return differing == 0 && got.size() == c.pixels.size() ? 0 : 1;
            }
            SDL_GL_SwapWindow(window.window);
            if (counter != nullptr) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
            break;
        }
    }
    plain_gl_window::Close(window);
    return 0;
}
