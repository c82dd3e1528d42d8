// The frame recorder and the shown-frame counter (gl_call_recorder.h). With
// the environment unset nothing here runs after the install's check: the GL
// tables keep the driver's entry points.
//
// While installed for a recording, every call through either table is noted:
// the objects it makes and the state it sets are tracked from the start, so
// that the frame's start can be written as calls that make the same objects
// and set the same state. Texture contents are read back from the GL at the
// frame's start (a surface's pixels come from draws, not uploads); vertex data
// from client memory is copied at each draw, for the vertices the draw reads.
#include "graphics/opengl/gl_call_recorder.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "graphics/opengl/gl_functions.h"
#include "platform/sdl/shell_gl.h"
#include "platform/view_render_hooks.h"

namespace gl_record_detail {

// The calls that need more than their plain arguments noted.
#define ZIVUZO_REC_FNS(X)                                                                                         \
    X(glEnable) X(glDisable) X(glPixelStorei) X(glActiveTexture) X(glBindTexture) X(glTexParameteri)               \
    X(glTexParameterf) X(glGenTextures) X(glDeleteTextures) X(glTexImage2D) X(glTexSubImage2D) X(glGenBuffers)     \
    X(glDeleteBuffers) X(glBindBuffer) X(glBufferData) X(glVertexAttribPointer) X(glEnableVertexAttribArray)       \
    X(glDisableVertexAttribArray) X(glDrawArrays) X(glDrawRangeElements) X(glCreateShader) X(glShaderSource)       \
    X(glCompileShader) X(glGetShaderiv) X(glGetShaderInfoLog) X(glDeleteShader) X(glCreateProgram)                 \
    X(glAttachShader) X(glBindAttribLocation) X(glLinkProgram) X(glGetProgramiv) X(glGetProgramInfoLog)            \
    X(glDeleteProgram) X(glUseProgram) X(glGetAttribLocation) X(glGetUniformLocation) X(glGetActiveUniform)        \
    X(glUniform1i) X(glUniform1f) X(glUniform1iv) X(glUniform2iv) X(glUniform3iv) X(glUniform4iv) X(glUniform1fv)  \
    X(glUniform2fv) X(glUniform3fv) X(glUniform4fv) X(glUniformMatrix2fv) X(glUniformMatrix3fv)                    \
    X(glUniformMatrix4fv) X(glGenFramebuffers) X(glDeleteFramebuffers) X(glBindFramebuffer)                        \
    X(glFramebufferTexture2D) X(glGenRenderbuffers) X(glDeleteRenderbuffers) X(glBindRenderbuffer)                 \
    X(glRenderbufferStorage) X(glFramebufferRenderbuffer) X(glDrawBuffer) X(glDrawBuffers) X(glDepthMask)          \
    X(glBlendFunc) X(glFrontFace) X(glDepthFunc) X(glColorMask) X(glStencilOp) X(glStencilFunc) X(glStencilMask)   \
    X(glViewport) X(glClearColor) X(glScissor) X(glDepthRange) X(glClearDepth) X(glClearStencil)

// Other covers the calls missing from the list: Note writes them with their plain arguments in a
// recorded frame, but keeps nothing of them for the setup.
enum class Fn : uint8_t {
    Other,
#define ZIVUZO_REC_ENUM(name) name,
    ZIVUZO_REC_FNS(ZIVUZO_REC_ENUM)
#undef ZIVUZO_REC_ENUM
};

// Runs once for each wrapped entry at install, and WrapEntry stores the result, so the chain of
// string compares costs nothing per GL call.
Fn FnOf(const char* name) {
#define ZIVUZO_REC_MATCH(n) \
    if (std::strcmp(name, #n) == 0) return Fn::n;
    ZIVUZO_REC_FNS(ZIVUZO_REC_MATCH)
#undef ZIVUZO_REC_MATCH
    return Fn::Other;
}

// An argument as written: kind 'i' integer, 'f' real (the double's bits),
// 'n' null pointer, 's' a pointer the call writes through (the replay gives
// it scratch memory), 'o' an offset into a bound buffer, 'b' the call's own
// data (index << 32 | offset), 'g' a shared block (index << 32 | offset);
// object names: 'T' texture, 'B' buffer, 'P' program, 'S' shader,
// 'F' framebuffer, 'R' renderbuffer, 'U' uniform location of the program in use.
struct Arg {
    // ToArg also hands out a passing kind 'p' for a raw pointer. Note turns it into 'n' or 's' at
    // once, and the cases that know what the pointer means then replace it.
    char kind = 'i';
    int64_t v = 0;
};

// One GL call ready to be written. op indexes Recorder::ops, and a 'b' argument indexes this
// call's own data, so a copied Call stays complete by itself. A default Call with empty args
// stands for "no such call yet" in the tracking maps.
struct Call {
    uint16_t op = 0;
    std::vector<Arg> args;
    char retKind = 0;  // 'S', 'P' names made, 'u' a uniform location
    int64_t ret = 0;
    std::vector<std::vector<uint8_t>> data;
};

// The shape given by the last glTexImage2D for a level. WriteSetup needs it to size the read-back
// and to write an upload of the same shape; the pixels themselves are not tracked.
struct TexLevel {
    int64_t internal = 0, w = 0, h = 0, format = 0, type = 0;
};
struct Texture {
    GLenum target = GL_TEXTURE_2D;
    std::map<int64_t, TexLevel> levels;
    std::map<int64_t, Call> params;
};
// The last glBufferData is kept whole, bytes included, because buffer contents are not read back
// from the GL. With filled false the setup makes and binds the buffer but writes no upload.
struct Buffer {
    GLenum target = GL_ARRAY_BUFFER;
    bool filled = false;
    Call upload;
};
struct Shader {
    GLenum type = 0;
    std::string source;
};
// The link takes a copy of the shader sources because a shader may be deleted right after it. The
// setup can then rebuild the program from linked alone. uniforms holds the last call for each
// location, keyed by the location the game was given.
struct Program {
    std::vector<GLuint> attached;
    std::vector<std::pair<GLenum, std::string>> linked;  // the shaders' sources at the link
    std::map<int64_t, std::string> attribs;
    std::vector<std::pair<std::string, int64_t>> uniformNames;
    std::map<int64_t, Call> uniforms;
};
struct Framebuffer {
    std::map<int64_t, Call> attachments;
    bool hasDrawBuffer = false;
    Call drawBuffer;
};
// A vertex attribute's pointer state. For client memory the pointer alone does not say how many
// bytes to copy, so the copy waits for a draw; filled tells whether the current pointer has
// already had data attached, and record tells which frame call may still be patched.
struct Attrib {
    const void* ptr = nullptr;
    int64_t size = 4, type = GL_FLOAT, stride = 0;
    GLuint buffer = 0;
    bool enabled = false, filled = false;
    int64_t record = -1;  // its pointer call in the frame, -1 before the frame
    Call last;
};

// State shared by the wrappers, the setup writer and the frame hooks. The tracking maps are
// updated by Note from install on, setup is built once by WriteSetup, and frame grows only while
// recording is true. real and realShell hold the tables as they were before wrapping.
struct Recorder {
    std::vector<std::string> ops;
    std::map<GLuint, Texture> textures;
    std::map<GLuint, Buffer> buffers;
    std::map<GLuint, Shader> shaders;
    std::map<GLuint, Program> programs;
    std::map<GLuint, Framebuffer> framebuffers;
    std::map<GLuint, Call> renderbuffers;  // storage (op 0: none yet)
    std::map<std::string, Call> state;     // the last call of each plain state
    std::map<int64_t, Attrib> attribs;
    std::map<std::pair<int64_t, int64_t>, GLuint> boundTextures;  // (unit, target)
    std::map<int64_t, GLuint> boundBuffers;
    int64_t activeUnit = GL_TEXTURE0, unpackAlignment = 4, unpackRowLength = 0, packAlignment = 4;
    GLuint program = 0, drawFramebuffer = 0, readFramebuffer = 0, renderbuffer = 0;

    std::string path;
    int64_t frameWanted = -1, passes = 0;
    int64_t framesWanted = 1, swaps = 0;  // swaps to record, recorded so far
    bool recording = false, done = false;
    int32_t width = 0, height = 0;
    std::vector<Call> setup, frame;
    std::vector<std::vector<uint8_t>> shared;
    std::vector<uint8_t> pixels;
    GLFunctionTable real{};
    ShellGL realShell{};
    void (*getTexImage)(GLenum, GLint, GLenum, GLenum, void*) = nullptr;
};
Recorder* g_rec = nullptr;
// The handler does nothing but set this flag; BeginFrame reads it at a pass boundary, because GL
// calls and allocation are not allowed in a signal handler.
volatile sig_atomic_t g_signalled = 0;

void (*g_beginFrame)(int32_t, int32_t) = nullptr;
bool (*g_flipWanted)() = nullptr;
volatile uint64_t* g_counter = nullptr;

// Gives a name its index in ops, adding it on first sight. Indexes stay valid because ops only
// grows, and the file stores that list in the same order. Needs g_rec to be set.
uint16_t OpId(const std::string& name) {
    std::vector<std::string>& ops = g_rec->ops;
    for (size_t i = 0; i < ops.size(); ++i)
        if (ops[i] == name) return static_cast<uint16_t>(i);
    ops.push_back(name);
    return static_cast<uint16_t>(ops.size() - 1);
}

template <typename T>
Arg ToArg(T v) {
    // Floats widen to double without loss, so one 64-bit slot carries both float and double
    // arguments; the replay gets the exact value back from the bits.
    if constexpr (std::is_floating_point_v<T>) {
        const double d = static_cast<double>(v);
        int64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        return {'f', bits};
    } else if constexpr (std::is_pointer_v<T>) {
        return {'p', static_cast<int64_t>(reinterpret_cast<intptr_t>(v))};
    } else {
        return {'i', static_cast<int64_t>(v)};
    }
}

// The default of 4 serves GL_INT, GL_UNSIGNED_INT and GL_FLOAT.
int64_t TypeBytes(int64_t type) {
    switch (type) {
        case GL_BYTE: case GL_UNSIGNED_BYTE: return 1;
        case GL_SHORT: case GL_UNSIGNED_SHORT: case GL_HALF_FLOAT: return 2;
        default: return 4;
    }
}

// Packed types hold a whole pixel in one unit, so the format is ignored for them: GL_RGB with
// GL_UNSIGNED_SHORT_5_6_5 is 2 bytes, not 3 times 2. Otherwise it is components times component
// size, with four components for a format not listed.
int64_t PixelBytes(int64_t format, int64_t type) {
    switch (type) {
        case GL_UNSIGNED_SHORT_4_4_4_4: case GL_UNSIGNED_SHORT_4_4_4_4_REV: case GL_UNSIGNED_SHORT_5_5_5_1:
        case GL_UNSIGNED_SHORT_1_5_5_5_REV: case GL_UNSIGNED_SHORT_5_6_5: case GL_UNSIGNED_SHORT_5_6_5_REV:
            return 2;
        case GL_UNSIGNED_INT_8_8_8_8: case GL_UNSIGNED_INT_8_8_8_8_REV: case GL_UNSIGNED_INT_2_10_10_10_REV:
        case GL_UNSIGNED_INT_24_8: case GL_UNSIGNED_INT_10F_11F_11F_REV: case GL_UNSIGNED_INT_5_9_9_9_REV:
            return 4;
        default: break;
    }
    int64_t comps = 4;
    switch (format) {
        case GL_RGB: case GL_BGR: comps = 3; break;
        case GL_RG: case GL_LUMINANCE_ALPHA: comps = 2; break;
        case GL_RED: case GL_ALPHA: case GL_LUMINANCE: case GL_DEPTH_COMPONENT: case GL_STENCIL_INDEX: comps = 1; break;
        default: break;
    }
    return comps * TypeBytes(type);
}

// Bytes GL touches for an image under the given row rules. The last row counts without its
// padding, since the caller's memory may end there. For 3x2 GL_RGB bytes at alignment 4, a row is
// 9 bytes padded to 12, and the result is 12 + 9 = 21.
int64_t ImageBytes(int64_t w, int64_t h, int64_t format, int64_t type, int64_t alignment, int64_t rowLength) {
    if (w <= 0 || h <= 0) return 0;
    const int64_t bpp = PixelBytes(format, type);
    int64_t row = (rowLength > 0 ? rowLength : w) * bpp;
    if (alignment > 1) row = (row + alignment - 1) / alignment * alignment;
    return row * (h - 1) + w * bpp;
}

// The call's own copy of `size` bytes at `p`.
Arg Own(Call& c, const void* p, int64_t size) {
    if (p == nullptr) return {'n', 0};
    const auto* b = static_cast<const uint8_t*>(p);
    c.data.emplace_back(b, b + std::max<int64_t>(size, 0));
    return {'b', static_cast<int64_t>(c.data.size() - 1) << 32};
}

Arg OwnString(Call& c, const char* s) {
    if (s == nullptr) return {'n', 0};
    // The terminating zero is copied too, so the replay can pass the block straight on as a C
    // string.
    return Own(c, s, static_cast<int64_t>(std::strlen(s)) + 1);
}

Call Make(const char* name, std::vector<Arg> args) {
    Call c;
    c.op = OpId(name);
    c.args = std::move(args);
    return c;
}

Arg Int(int64_t v) { return {'i', v}; }
Arg Name(char kind, int64_t v) { return {kind, v}; }

// Vertex data the draw reads from client memory, copied into shared blocks
// (attributes interleaved in one block share it); the attribute's pointer
// call in the frame takes it, or a new pointer call goes before the draw.
void AttachClientArrays(int64_t lastVertex) {
    Recorder& r = *g_rec;
    struct Need {
        int64_t index;
        uintptr_t start, end;
    };
    std::vector<Need> needs;
    for (auto& [index, a] : r.attribs) {
        if (!a.enabled || a.buffer != 0 || a.ptr == nullptr) continue;
        // A stride of 0 means tightly packed in GL, so the element size stands in for it.
        const int64_t element = a.size * TypeBytes(a.type);
        const int64_t stride = a.stride > 0 ? a.stride : element;
        const auto start = reinterpret_cast<uintptr_t>(a.ptr);
        // The range ends after the last vertex's element, not after a full stride, so nothing
        // beyond the attribute is read. With stride 24 and last vertex 3, three floats at 1000 end
        // at 1000 + 72 + 12 = 1084.
        needs.push_back({index, start, start + static_cast<uintptr_t>(std::max<int64_t>(lastVertex, 0) * stride + element)});
    }
    // Sorting by start lets one forward sweep find the overlaps.
    std::sort(needs.begin(), needs.end(), [](const Need& x, const Need& y) { return x.start < y.start; });
    size_t i = 0;
    while (i < needs.size()) {
        // Grows the range while the next start lies inside or at its end. Attributes at 1000 to
        // 1084 and 1012 to 1092 become one 92-byte block, with offsets 0 and 12.
        uintptr_t lo = needs[i].start, hi = needs[i].end;
        size_t j = i + 1;
        while (j < needs.size() && needs[j].start <= hi) hi = std::max(hi, needs[j++].end);
        const auto* p = reinterpret_cast<const uint8_t*>(lo);
        r.shared.emplace_back(p, p + (hi - lo));
        const int64_t block = static_cast<int64_t>(r.shared.size() - 1);
        for (size_t k = i; k < j; ++k) {
            Attrib& a = r.attribs[needs[k].index];
            const Arg where{'g', (block << 32) | static_cast<int64_t>(needs[k].start - lo)};
            // The first draw after a pointer call inside the frame patches that call in place. A
            // later draw with the same pointer needs a new call, because the client memory may
            // have changed or more vertices may be read. A pointer set before the frame has record
            // -1 and also gets a new call.
            if (a.record >= 0 && !a.filled) {
                r.frame[static_cast<size_t>(a.record)].args[5] = where;
            } else {
                // last still carries the size, type and stride the game gave; only the pointer
                // argument is exchanged.
                Call c = a.last;
                c.data.clear();
                c.args[5] = where;
                r.frame.push_back(std::move(c));
            }
            a.filled = true;
        }
        i = j;
    }
}

// Texture bindings belong to a unit, so the lookup goes through the active one. 0 means nothing
// tracked is bound, and callers then skip their tracking.
GLuint BoundTexture(int64_t target) {
    auto it = g_rec->boundTextures.find({g_rec->activeUnit, target});
    return it == g_rec->boundTextures.end() ? 0 : it->second;
}

GLuint BoundBuffer(int64_t target) {
    auto it = g_rec->boundBuffers.find(target);
    return it == g_rec->boundBuffers.end() ? 0 : it->second;
}

// Reads the count and the array from a glGen* or glDelete* call's raw arguments, so it must run
// before the array argument is replaced by the call's own copy.
std::vector<GLuint> Names(const std::vector<Arg>& a) {
    std::vector<GLuint> names;
    const auto* p = reinterpret_cast<const GLuint*>(a[1].v);
    for (int64_t k = 0; p != nullptr && k < a[0].v; ++k) names.push_back(p[k]);
    return names;
}

Arg NamesArg(Call& c, const std::vector<GLuint>& names) {
    return Own(c, names.data(), static_cast<int64_t>(names.size() * sizeof(GLuint)));
}

// perItem is the number of 4-byte values in one array element, or 0 for the scalar calls that pass
// no pointer. A glUniformMatrix4fv with count 2 copies 2 * 16 * 4 = 128 bytes. The value goes to
// the program in use, as it does in GL.
void NoteUniform(Call& c, int64_t perItem) {
    Recorder& r = *g_rec;
    c.args[0].kind = 'U';
    if (perItem > 0) {
        const int last = static_cast<int>(c.args.size()) - 1;
        c.args[last] = Own(c, reinterpret_cast<const void*>(c.args[last].v), c.args[1].v * perItem * 4);
    }
    if (r.program != 0) r.programs[r.program].uniforms[c.args[0].v] = c;
}

// Tracks what the call makes or sets; in the recorded frame, keeps it.
void Note(uint16_t op, Fn fn, std::vector<Arg>&& args, Arg ret) {
    Recorder& r = *g_rec;
    Call c;
    c.op = op;
    c.args = std::move(args);
    std::vector<Arg>& a = c.args;
    for (Arg& x : a)
        if (x.kind == 'p') x.kind = x.v == 0 ? 'n' : 's';
    auto ptr = [&](int i) { return reinterpret_cast<const void*>(a[static_cast<size_t>(i)].v); };
    // Copies the call as it stands at that moment, so a later call with the same key replaces it
    // and the setup writes just the last value.
    auto keep = [&](const std::string& key) { r.state[key] = c; };
    switch (fn) {
        case Fn::Other: break;
        // Enable and disable share a key per capability, so the later of the two wins.
        case Fn::glEnable: case Fn::glDisable: keep("cap " + std::to_string(a[0].v)); break;
        case Fn::glDepthMask: case Fn::glBlendFunc: case Fn::glFrontFace: case Fn::glDepthFunc: case Fn::glColorMask:
        case Fn::glStencilOp: case Fn::glStencilFunc: case Fn::glStencilMask: case Fn::glViewport:
        case Fn::glClearColor: case Fn::glScissor: case Fn::glDepthRange: case Fn::glClearDepth:
        case Fn::glClearStencil:
            keep(r.ops[op]);
            break;
        case Fn::glPixelStorei:
            // The unpack values are tracked as numbers as well, since ImageBytes needs them to
            // know how many bytes an upload reads.
            if (a[0].v == GL_UNPACK_ALIGNMENT) r.unpackAlignment = a[1].v;
            if (a[0].v == GL_UNPACK_ROW_LENGTH) r.unpackRowLength = a[1].v;
            if (a[0].v == GL_PACK_ALIGNMENT) r.packAlignment = a[1].v;
            keep("store " + std::to_string(a[0].v));
            break;
        case Fn::glActiveTexture: r.activeUnit = a[0].v; break;
        case Fn::glBindTexture:
            a[1].kind = 'T';
            r.boundTextures[{r.activeUnit, a[0].v}] = static_cast<GLuint>(a[1].v);
            // GL fixes a texture's target at its first bind, so the target is learnt here rather
            // than at glGenTextures. Name 0 is the default texture and gets no entry.
            if (a[1].v != 0) r.textures[static_cast<GLuint>(a[1].v)].target = static_cast<GLenum>(a[0].v);
            break;
        case Fn::glTexParameteri: case Fn::glTexParameterf:
            if (GLuint t = BoundTexture(a[0].v)) r.textures[t].params[a[1].v] = c;
            break;
        case Fn::glGenTextures: case Fn::glGenBuffers: case Fn::glGenFramebuffers: case Fn::glGenRenderbuffers:
        case Fn::glDeleteTextures: case Fn::glDeleteBuffers: case Fn::glDeleteFramebuffers:
        case Fn::glDeleteRenderbuffers: {
            // For the glGen* calls the driver has already filled the array, which is why noting
            // comes after the real call.
            const std::vector<GLuint> names = Names(a);
            a[1] = NamesArg(c, names);
            for (GLuint n : names) {
                // GL silently ignores name 0 in a delete, so it must not touch the tracking.
                if (n == 0) continue;
                switch (fn) {
                    case Fn::glGenTextures: r.textures[n] = Texture{}; break;
                    case Fn::glGenBuffers: r.buffers[n] = Buffer{}; break;
                    case Fn::glGenFramebuffers: r.framebuffers[n] = Framebuffer{}; break;
                    case Fn::glGenRenderbuffers: r.renderbuffers[n] = Call{}; break;
                    case Fn::glDeleteTextures:
                        r.textures.erase(n);
                        // GL unbinds a deleted texture, and the tracked bindings must follow, or
                        // the setup would bind a name that it does not make. Buffers, framebuffers
                        // and renderbuffers below are handled the same way.
                        for (auto& [key, bound] : r.boundTextures)
                            if (bound == n) bound = 0;
                        break;
                    case Fn::glDeleteBuffers:
                        r.buffers.erase(n);
                        for (auto& [key, bound] : r.boundBuffers)
                            if (bound == n) bound = 0;
                        break;
                    case Fn::glDeleteFramebuffers:
                        r.framebuffers.erase(n);
                        if (r.drawFramebuffer == n) r.drawFramebuffer = 0;
                        if (r.readFramebuffer == n) r.readFramebuffer = 0;
                        break;
                    default:
                        r.renderbuffers.erase(n);
                        if (r.renderbuffer == n) r.renderbuffer = 0;
                        break;
                }
            }
            break;
        }
        case Fn::glTexImage2D: {
            // The level's shape is kept even before the frame, since the read-back depends on it.
            if (GLuint t = BoundTexture(a[0].v))
                r.textures[t].levels[a[1].v] = TexLevel{a[2].v, a[3].v, a[4].v, a[6].v, a[7].v};
            // Pixels are copied only inside the frame; earlier uploads are covered by the
            // read-back in WriteSetup.
            if (r.recording)
                a[8] = Own(c, ptr(8), ImageBytes(a[3].v, a[4].v, a[6].v, a[7].v, r.unpackAlignment, r.unpackRowLength));
            break;
        }
        case Fn::glTexSubImage2D:
            if (r.recording)
                a[8] = Own(c, ptr(8), ImageBytes(a[4].v, a[5].v, a[6].v, a[7].v, r.unpackAlignment, r.unpackRowLength));
            break;
        case Fn::glBindBuffer:
            a[1].kind = 'B';
            r.boundBuffers[a[0].v] = static_cast<GLuint>(a[1].v);
            break;
        case Fn::glBufferData: {
            // Unlike texture pixels, these bytes are copied before the frame too, as the stored
            // upload is the setup's only source for them.
            a[2] = Own(c, ptr(2), a[1].v);
            if (GLuint b = BoundBuffer(a[0].v)) {
                Buffer& buffer = r.buffers[b];
                buffer.target = static_cast<GLenum>(a[0].v);
                buffer.filled = true;
                buffer.upload = c;
            }
            break;
        }
        case Fn::glVertexAttribPointer: {
            Attrib& at = r.attribs[a[0].v];
            at.ptr = ptr(5);
            at.size = a[1].v;
            at.type = a[2].v;
            at.stride = a[4].v;
            // GL ties the pointer to whatever array buffer is bound at this call, and later binds
            // do not change it, so the name is saved with the attribute.
            at.buffer = BoundBuffer(GL_ARRAY_BUFFER);
            at.filled = false;
            // With a buffer the pointer is an offset and can be written as it is. Client memory is
            // written as null here, to be filled in by AttachClientArrays at a draw.
            a[5] = at.buffer != 0 ? Arg{'o', a[5].v} : Arg{'n', 0};
            at.last = c;
            // The index this call will get, because it is pushed at the end of Note. Frame entries
            // are only appended, so the index stays good.
            at.record = r.recording ? static_cast<int64_t>(r.frame.size()) : -1;
            break;
        }
        case Fn::glEnableVertexAttribArray: r.attribs[a[0].v].enabled = true; break;
        case Fn::glDisableVertexAttribArray: r.attribs[a[0].v].enabled = false; break;
        case Fn::glDrawArrays:
            // Arguments are mode, first, count: first 4 and count 6 read up to vertex 9. Vertices
            // before first are copied as well, so indexes keep their meaning.
            if (r.recording) AttachClientArrays(a[1].v + a[2].v - 1);
            break;
        case Fn::glDrawRangeElements:
            if (r.recording) {
                // The end argument bounds the highest index, so the index data need not be
                // scanned.
                AttachClientArrays(a[2].v);
                // Without an element buffer the indexes live in client memory and are copied; with
                // one, the argument is an offset into it.
                if (BoundBuffer(GL_ELEMENT_ARRAY_BUFFER) == 0)
                    a[5] = Own(c, ptr(5), a[3].v * TypeBytes(a[4].v));
                else
                    a[5] = {'o', a[5].v};
            }
            break;
        case Fn::glCreateShader:
            // The returned name travels with the call, so the replay can match it to the name its
            // own driver returns.
            c.retKind = 'S';
            c.ret = ret.v;
            r.shaders[static_cast<GLuint>(ret.v)].type = static_cast<GLenum>(a[0].v);
            break;
        case Fn::glShaderSource: {
            std::string source;
            const auto* strings = reinterpret_cast<const char* const*>(a[2].v);
            const auto* lengths = reinterpret_cast<const GLint*>(a[3].v);
            for (int64_t k = 0; strings != nullptr && k < a[1].v; ++k) {
                // A missing length array or a negative length means the string ends at its zero,
                // as GL defines it.
                if (lengths != nullptr && lengths[k] >= 0) source.append(strings[k], static_cast<size_t>(lengths[k]));
                else source += strings[k];
            }
            a[0].kind = 'S';
            // The pieces are joined and the call is rewritten as one zero-terminated string, so no
            // array of pointers has to be stored.
            a[1] = Int(1);
            a[2] = OwnString(c, source.c_str());
            a[3] = {'n', 0};
            r.shaders[static_cast<GLuint>(a[0].v)].source = source;
            break;
        }
        case Fn::glCompileShader: case Fn::glGetShaderiv: case Fn::glGetShaderInfoLog: a[0].kind = 'S'; break;
        case Fn::glDeleteShader:
            a[0].kind = 'S';
            r.shaders.erase(static_cast<GLuint>(a[0].v));
            break;
        case Fn::glCreateProgram:
            c.retKind = 'P';
            c.ret = ret.v;
            r.programs[static_cast<GLuint>(ret.v)] = Program{};
            break;
        case Fn::glAttachShader:
            a[0].kind = 'P';
            a[1].kind = 'S';
            r.programs[static_cast<GLuint>(a[0].v)].attached.push_back(static_cast<GLuint>(a[1].v));
            break;
        case Fn::glBindAttribLocation:
            a[0].kind = 'P';
            // The raw name pointer is read here before the next statement replaces it with the
            // copy.
            r.programs[static_cast<GLuint>(a[0].v)].attribs[a[1].v] = reinterpret_cast<const char*>(a[2].v);
            a[2] = OwnString(c, reinterpret_cast<const char*>(a[2].v));
            break;
        case Fn::glLinkProgram: {
            a[0].kind = 'P';
            Program& p = r.programs[static_cast<GLuint>(a[0].v)];
            p.linked.clear();
            // Sources are taken at the link and not at the attach, since a shader may be given its
            // source after being attached.
            for (GLuint s : p.attached) {
                auto it = r.shaders.find(s);
                if (it != r.shaders.end()) p.linked.emplace_back(it->second.type, it->second.source);
            }
            // Linking resets uniform values and may move locations, so what was noted for the
            // previous link no longer holds.
            p.uniforms.clear();
            p.uniformNames.clear();
            break;
        }
        case Fn::glGetProgramiv: case Fn::glGetProgramInfoLog: case Fn::glGetActiveUniform: a[0].kind = 'P'; break;
        case Fn::glDeleteProgram:
            a[0].kind = 'P';
            r.programs.erase(static_cast<GLuint>(a[0].v));
            break;
        case Fn::glUseProgram:
            a[0].kind = 'P';
            r.program = static_cast<GLuint>(a[0].v);
            break;
        case Fn::glGetAttribLocation:
            a[0].kind = 'P';
            a[1] = OwnString(c, reinterpret_cast<const char*>(a[1].v));
            break;
        case Fn::glGetUniformLocation: {
            a[0].kind = 'P';
            const std::string name = reinterpret_cast<const char*>(a[1].v);
            a[1] = OwnString(c, name.c_str());
            c.retKind = 'u';
            c.ret = ret.v;
            auto it = r.programs.find(static_cast<GLuint>(a[0].v));
            // A location of -1 means the program has no such active uniform, so there is nothing
            // for the setup to look up.
            if (it != r.programs.end() && ret.v >= 0) it->second.uniformNames.emplace_back(name, ret.v);
            break;
        }
        case Fn::glUniform1i: case Fn::glUniform1f: NoteUniform(c, 0); break;
        case Fn::glUniform1iv: case Fn::glUniform1fv: NoteUniform(c, 1); break;
        case Fn::glUniform2iv: case Fn::glUniform2fv: NoteUniform(c, 2); break;
        case Fn::glUniform3iv: case Fn::glUniform3fv: NoteUniform(c, 3); break;
        case Fn::glUniform4iv: case Fn::glUniform4fv: case Fn::glUniformMatrix2fv: NoteUniform(c, 4); break;
        case Fn::glUniformMatrix3fv: NoteUniform(c, 9); break;
        case Fn::glUniformMatrix4fv: NoteUniform(c, 16); break;
        case Fn::glBindFramebuffer:
            a[1].kind = 'F';
            // GL_FRAMEBUFFER passes both tests and sets both bindings; the draw and read targets
            // each pass just one.
            if (a[0].v != GL_READ_FRAMEBUFFER) r.drawFramebuffer = static_cast<GLuint>(a[1].v);
            if (a[0].v != GL_DRAW_FRAMEBUFFER) r.readFramebuffer = static_cast<GLuint>(a[1].v);
            break;
        case Fn::glFramebufferTexture2D: case Fn::glFramebufferRenderbuffer: {
            a[3].kind = fn == Fn::glFramebufferTexture2D ? 'T' : 'R';
            // GL_FRAMEBUFFER means the draw binding when attaching, so only the read target picks
            // the other one.
            const GLuint f = a[0].v == GL_READ_FRAMEBUFFER ? r.readFramebuffer : r.drawFramebuffer;
            if (f != 0) r.framebuffers[f].attachments[a[1].v] = c;
            break;
        }
        case Fn::glBindRenderbuffer:
            a[1].kind = 'R';
            r.renderbuffer = static_cast<GLuint>(a[1].v);
            break;
        case Fn::glRenderbufferStorage:
            if (r.renderbuffer != 0) r.renderbuffers[r.renderbuffer] = c;
            break;
        case Fn::glDrawBuffer: case Fn::glDrawBuffers: {
            if (fn == Fn::glDrawBuffers) a[1] = Own(c, ptr(1), a[0].v * 4);
            // Draw buffer choice is part of the framebuffer bound for drawing. This can create an
            // entry for name 0, the window's own, which WriteSetup allows for.
            Framebuffer& f = r.framebuffers[r.drawFramebuffer];
            f.hasDrawBuffer = true;
            f.drawBuffer = c;
            break;
        }
    }
    // Last on purpose: AttachClientArrays may have pushed pointer calls that must stand ahead of
    // this one.
    if (r.recording) r.frame.push_back(std::move(c));
}

template <typename Tag, typename F>
struct Wrap;
// Tag gives each GL function its own set of statics. Without it, two functions of the same
// signature would share one real pointer and one op.
template <typename Tag, typename R, typename... A>
struct Wrap<Tag, R (*)(A...)> {
    static inline R (*real)(A...) = nullptr;
    static inline uint16_t op = 0;
    static inline Fn fn = Fn::Other;
    static R Call(A... a) {
        if constexpr (std::is_void_v<R>) {
            real(a...);
            Note(op, fn, std::vector<Arg>{ToArg(a)...}, Arg{});
        } else {
            // The driver runs first, so Note sees the names it wrote and the value it returned,
            // and the game gets that value unchanged.
            R result = real(a...);
            Note(op, fn, std::vector<Arg>{ToArg(a)...}, ToArg(result));
            return result;
        }
    }
};

template <typename Tag, typename F>
void WrapEntry(F& entry, const char* name) {
    // An entry the driver lacks stays null, so code that tests a pointer before calling it, as
    // FrozenVertexBuffer_Release does, still sees it as absent.
    if (entry == nullptr) return;
    using W = Wrap<Tag, F>;
    // The statics are filled before the table entry is swapped, so the wrapper is ready by the
    // time it can be reached.
    W::real = entry;
    W::op = OpId(name);
    W::fn = FnOf(name);
    entry = &W::Call;
}

// The state at the frame's start, as calls.
void WriteSetup() {
    Recorder& r = *g_rec;
    std::vector<Call>& out = r.setup;
    const GLFunctionTable& gl = r.real;
    // The setup's images are stored without row padding, so the replay must unpack them that way.
    // The game's own values come back later with the plain state.
    out.push_back(Make("glPixelStorei", {Int(GL_UNPACK_ALIGNMENT), Int(1)}));
    out.push_back(Make("glPixelStorei", {Int(GL_UNPACK_ROW_LENGTH), Int(0)}));
    out.push_back(Make("glActiveTexture", {Int(GL_TEXTURE0)}));
    // Textures, their contents read back.
    GLint packAlignment = 4;
    // The read-back changes the pack alignment, the active unit and unit 0's bindings in the live
    // context, and each is put back after the loop so the game goes on undisturbed.
    gl.glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glActiveTexture(GL_TEXTURE0);
    for (auto& [name, t] : r.textures) {
        // The names argument starts as a placeholder, since NamesArg has to store its block in a
        // Call that already exists.
        Call gen = Make("glGenTextures", {Int(1), {}});
        gen.args[1] = NamesArg(gen, {name});
        out.push_back(std::move(gen));
        out.push_back(Make("glBindTexture", {Int(t.target), Name('T', name)}));
        gl.glBindTexture(t.target, name);
        for (auto& [level, l] : t.levels) {
            Call image = Make("glTexImage2D", {Int(t.target), Int(level), Int(l.internal), Int(l.w), Int(l.h), Int(0),
                                               Int(l.format), Int(l.type), {'n', 0}});
            // Alignment 1 and no row length match the pack state set above: a 3x2 GL_RGB byte
            // image takes 18 bytes here.
            std::vector<uint8_t> pixels(static_cast<size_t>(ImageBytes(l.w, l.h, l.format, l.type, 1, 0)));
            // Without glGetTexImage or for an empty level the argument stays null, so the replay
            // makes the level with no contents.
            if (!pixels.empty() && r.getTexImage != nullptr) {
                r.getTexImage(t.target, static_cast<GLint>(level), static_cast<GLenum>(l.format),
                              static_cast<GLenum>(l.type), pixels.data());
                image.args[8] = Own(image, pixels.data(), static_cast<int64_t>(pixels.size()));
            }
            out.push_back(std::move(image));
        }
        // Parameter calls name only a target, so they must follow this texture's bind.
        for (auto& [pname, call] : t.params) out.push_back(call);
    }
    gl.glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    for (auto& [key, name] : r.boundTextures)
        if (key.first == GL_TEXTURE0) gl.glBindTexture(static_cast<GLenum>(key.second), name);
    gl.glActiveTexture(static_cast<GLenum>(r.activeUnit));
    // Renderbuffers, framebuffers, buffers.
    for (auto& [name, storage] : r.renderbuffers) {
        Call gen = Make("glGenRenderbuffers", {Int(1), {}});
        gen.args[1] = NamesArg(gen, {name});
        out.push_back(std::move(gen));
        out.push_back(Make("glBindRenderbuffer", {Int(GL_RENDERBUFFER), Name('R', name)}));
        // Empty args mean the name was generated but given no storage.
        if (!storage.args.empty()) out.push_back(storage);
    }
    for (auto& [name, f] : r.framebuffers) {
        // Name 0 is the window's framebuffer: it is bound for its draw buffer choice but must not
        // be generated.
        if (name != 0) {
            Call gen = Make("glGenFramebuffers", {Int(1), {}});
            gen.args[1] = NamesArg(gen, {name});
            out.push_back(std::move(gen));
        }
        out.push_back(Make("glBindFramebuffer", {Int(GL_FRAMEBUFFER), Name('F', name)}));
        for (auto& [attachment, call] : f.attachments) {
            Call c = call;
            // The game may have attached through the read or draw target, while the setup binds
            // with GL_FRAMEBUFFER. The target is changed in a copy, leaving the tracked call
            // alone.
            c.args[0] = Int(GL_FRAMEBUFFER);
            out.push_back(std::move(c));
        }
        if (f.hasDrawBuffer) out.push_back(f.drawBuffer);
    }
    for (auto& [name, b] : r.buffers) {
        Call gen = Make("glGenBuffers", {Int(1), {}});
        gen.args[1] = NamesArg(gen, {name});
        out.push_back(std::move(gen));
        out.push_back(Make("glBindBuffer", {Int(b.target), Name('B', name)}));
        if (b.filled) out.push_back(b.upload);
    }
    // Shaders not yet linked into a program, then the programs with their
    // own shaders, attribute bindings, uniform locations and values.
    for (auto& [name, s] : r.shaders) {
        Call create = Make("glCreateShader", {Int(s.type)});
        create.retKind = 'S';
        create.ret = name;
        out.push_back(std::move(create));
        Call source = Make("glShaderSource", {Name('S', name), Int(1), {}, {'n', 0}});
        source.args[2] = OwnString(source, s.source.c_str());
        out.push_back(std::move(source));
        out.push_back(Make("glCompileShader", {Name('S', name)}));
    }
    // Made-up names for the shaders rebuilt from linked sources. The game's own names may be gone
    // by now, and these only have to differ from the other shader names in the recording.
    int64_t shaderName = 0x40000000;
    for (auto& [name, p] : r.programs) {
        Call create = Make("glCreateProgram", {});
        create.retKind = 'P';
        create.ret = name;
        out.push_back(std::move(create));
        for (auto& [type, text] : p.linked) {
            const int64_t s = shaderName++;
            Call shader = Make("glCreateShader", {Int(type)});
            shader.retKind = 'S';
            shader.ret = s;
            out.push_back(std::move(shader));
            Call source = Make("glShaderSource", {Name('S', s), Int(1), {}, {'n', 0}});
            source.args[2] = OwnString(source, text.c_str());
            out.push_back(std::move(source));
            out.push_back(Make("glCompileShader", {Name('S', s)}));
            out.push_back(Make("glAttachShader", {Name('P', name), Name('S', s)}));
        }
        // Attribute locations take effect at the next link, so they go ahead of glLinkProgram.
        for (auto& [index, attribute] : p.attribs) {
            Call bind = Make("glBindAttribLocation", {Name('P', name), Int(index), {}});
            bind.args[2] = OwnString(bind, attribute.c_str());
            out.push_back(std::move(bind));
        }
        // A program not yet linked has no uniform locations or values to write.
        if (p.linked.empty()) continue;
        out.push_back(Make("glLinkProgram", {Name('P', name)}));
        // The lookup is written with the location the game was given, which lets the replay
        // translate the 'U' arguments that follow.
        for (auto& [uniform, location] : p.uniformNames) {
            Call find = Make("glGetUniformLocation", {Name('P', name), {}});
            find.args[1] = OwnString(find, uniform.c_str());
            find.retKind = 'u';
            find.ret = location;
            out.push_back(std::move(find));
        }
        // Uniform calls act on the program in use, and 'U' locations are resolved against it, so
        // it must be current before the values are written.
        out.push_back(Make("glUseProgram", {Name('P', name)}));
        for (auto& [location, call] : p.uniforms) out.push_back(call);
    }
    // Plain state, the vertex arrays, then every binding.
    for (auto& [key, call] : r.state) out.push_back(call);
    for (auto& [index, at] : r.attribs) {
        out.push_back(Make(at.enabled ? "glEnableVertexAttribArray" : "glDisableVertexAttribArray", {Int(index)}));
        // An attribute can be switched on or off without having been given a pointer.
        if (at.last.args.empty()) continue;
        // The pointer call takes its buffer from the current binding, so the one it was made with
        // is bound first; 0 stands for client memory.
        out.push_back(Make("glBindBuffer", {Int(GL_ARRAY_BUFFER), Name('B', at.buffer)}));
        out.push_back(at.last);
    }
    for (auto& [key, name] : r.boundTextures) {
        out.push_back(Make("glActiveTexture", {Int(key.first)}));
        out.push_back(Make("glBindTexture", {Int(key.second), Name('T', name)}));
    }
    // The loop leaves the unit of its last entry active, so the game's own choice is written after
    // it.
    out.push_back(Make("glActiveTexture", {Int(r.activeUnit)}));
    for (auto& [target, name] : r.boundBuffers) out.push_back(Make("glBindBuffer", {Int(target), Name('B', name)}));
    out.push_back(Make("glBindRenderbuffer", {Int(GL_RENDERBUFFER), Name('R', r.renderbuffer)}));
    out.push_back(Make("glBindFramebuffer", {Int(GL_DRAW_FRAMEBUFFER), Name('F', r.drawFramebuffer)}));
    out.push_back(Make("glBindFramebuffer", {Int(GL_READ_FRAMEBUFFER), Name('F', r.readFramebuffer)}));
    out.push_back(Make("glUseProgram", {Name('P', r.program)}));
    // The frame's pointer calls are its own from here on.
    for (auto& [index, at] : r.attribs) at.record = -1;
}

// ---- the file ----------------------------------------------------------

void Put(std::vector<uint8_t>& out, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}
template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
    Put(out, &v, sizeof v);
}

// Layout: call count, then for each call its op, argument count, return kind and return value,
// then kind and value per argument. Blocks are moved out of the calls, so a list can be written
// only once.
void PutCalls(std::vector<uint8_t>& out, std::vector<Call>& calls) {
    Recorder& r = *g_rec;
    Put(out, static_cast<uint32_t>(calls.size()));
    for (Call& c : calls) {
        Put(out, c.op);
        Put(out, static_cast<uint8_t>(c.args.size()));
        Put(out, static_cast<uint8_t>(c.retKind));
        Put(out, c.ret);
        for (Arg a : c.args) {
            if (a.kind == 'b') {
                // The call's own data becomes a shared block.
                r.shared.push_back(std::move(c.data[static_cast<size_t>(a.v >> 32)]));
                // Only the index half changes: with 5 blocks already shared, the moved one becomes
                // index 5, and the offset in the low 32 bits is kept.
                a = {'g', (static_cast<int64_t>(r.shared.size() - 1) << 32) | (a.v & 0xffffffff)};
            }
            Put(out, static_cast<uint8_t>(a.kind));
            Put(out, a.v);
        }
    }
}

void WriteFile() {
    Recorder& r = *g_rec;
    std::vector<uint8_t> calls;
    // Both lists are serialized before the header, because PutCalls adds blocks to shared, and the
    // file stores those blocks ahead of the calls.
    PutCalls(calls, r.setup);
    PutCalls(calls, r.frame);
    std::vector<uint8_t> out;
    // Eight bytes take in the string's terminating zero.
    Put(out, "ZGLREC1", 8);
    Put(out, static_cast<uint32_t>(r.width));
    Put(out, static_cast<uint32_t>(r.height));
    Put(out, static_cast<uint32_t>(r.ops.size()));
    for (const std::string& op : r.ops) {
        Put(out, static_cast<uint32_t>(op.size()));
        Put(out, op.data(), op.size());
    }
    Put(out, static_cast<uint32_t>(r.shared.size()));
    for (const std::vector<uint8_t>& b : r.shared) {
        Put(out, static_cast<uint64_t>(b.size()));
        Put(out, b.data(), b.size());
    }
    out.insert(out.end(), calls.begin(), calls.end());
    Put(out, static_cast<uint64_t>(r.pixels.size()));
    Put(out, r.pixels.data(), r.pixels.size());
    const std::string temporary = r.path + ".part";
    if (FILE* f = std::fopen(temporary.c_str(), "wb")) {
        // The data goes to a side file that is renamed only after a full write and a successful
        // close, so the final path does not show a half-written recording.
        const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        if (std::fclose(f) == 0 && ok) std::rename(temporary.c_str(), r.path.c_str());
    }
}

// ---- the frame hooks ---------------------------------------------------

void StopRecording() {
    Recorder& r = *g_rec;
    r.recording = false;
    r.done = true;
    WriteFile();
    // The game runs on with the driver's entry points.
    g_GL = r.real;
    g_ShellGL = r.realShell;
}

void BeginFrame(int32_t backWidth, int32_t backHeight) {
    if (Recorder* r = g_rec; r != nullptr && !r->done) {
        // Recording ends at the start of a pass, not at the swap, so calls made between the last
        // wanted swap and this point are in the file too.
        if (r->recording && r->swaps >= r->framesWanted) StopRecording();
        ++r->passes;
        // Passes count from 1: a wanted frame of 3 starts the recording at the third BeginFrame.
        // With no frame given, the first pass after the signal starts it.
        const bool now = r->frameWanted >= 0 ? r->passes == r->frameWanted : g_signalled != 0;
        // done is tested again because StopRecording may just have set it.
        if (!r->done && !r->recording && now) {
            r->width = backWidth;
            r->height = backHeight;
            // The setup is taken before recording is switched on and before the chained hook runs,
            // so GL calls made by that hook already belong to the frame.
            WriteSetup();
            r->recording = true;
        }
    }
    if (g_beginFrame) g_beginFrame(backWidth, backHeight);
}

// Passes on the earlier hook's answer, or true if there was none. Frames that are not to be shown
// neither raise the counter nor count as swaps.
bool FlipWanted() {
    const bool flip = g_flipWanted == nullptr || g_flipWanted();
    if (!flip) return false;
    // The counter may be mapped by another process, so it is raised atomically; relaxed order is
    // enough for a lone number.
    if (g_counter != nullptr) __atomic_add_fetch(g_counter, 1, __ATOMIC_RELAXED);
    if (Recorder* r = g_rec; r != nullptr && r->recording) {
        // A marker instead of a GL call, telling the replay where the frame was shown.
        r->frame.push_back(Make("@swap", {}));
        // The window's pixels at the first swap only: the replay checks that frame.
        if (r->swaps++ > 0) return true;
        const GLFunctionTable& gl = r->real;
        r->pixels.assign(static_cast<size_t>(r->width) * static_cast<size_t>(r->height) * 4, 0);
        // The pack alignment is saved and restored around the read, through the saved table, so
        // neither the game's state nor the recording sees it.
        GLint pack = 4;
        gl.glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.glReadPixels(0, 0, r->width, r->height, GL_RGBA, GL_UNSIGNED_BYTE, r->pixels.data());
        gl.glPixelStorei(GL_PACK_ALIGNMENT, pack);
    }
    return true;
}

void OnSignal(int) { g_signalled = 1; }

}  // namespace gl_record_detail

// The GL tables must be filled beforehand, because null entries are not wrapped. The two
// environment variables work independently: a counter alone leaves the tables untouched and only
// hooks the frame functions.
void GLRecord_InstallFromEnvironment() {
    using namespace gl_record_detail;
    static bool installed = false;
    // A second install would save BeginFrame as its own predecessor, and it would then call itself
    // without end.
    if (installed) return;
    const char* record = std::getenv("ZIVUZO_GL_RECORD");
    const char* counter = std::getenv("ZIVUZO_FRAME_COUNTER");
    if ((record == nullptr || *record == 0) && (counter == nullptr || *counter == 0)) return;
    installed = true;
    if (counter != nullptr && *counter != 0) {
        const int fd = open(counter, O_RDWR | O_CREAT, 0644);
        if (fd >= 0) {
            // The file is stretched to 8 bytes when shorter, since touching a mapping of an empty
            // file faults. A count already there is kept and carried on from.
            if (lseek(fd, 0, SEEK_END) < static_cast<off_t>(sizeof(uint64_t)) && ftruncate(fd, sizeof(uint64_t)) != 0) {
                close(fd);
            } else {
                void* p = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                // The mapping stays valid after the descriptor is closed. If the open, the resize
                // or the mapping fails, g_counter stays null and FlipWanted skips the count.
                close(fd);
                if (p != MAP_FAILED) g_counter = static_cast<volatile uint64_t*>(p);
            }
        }
    }
    if (record != nullptr && *record != 0) {
        g_rec = new Recorder;
        Recorder& r = *g_rec;
        r.path = record;
        if (const char* frame = std::getenv("ZIVUZO_GL_RECORD_FRAME")) r.frameWanted = std::atoll(frame);
        else signal(SIGUSR1, OnSignal);
        // At least one swap is recorded, whatever the variable holds.
        if (const char* frames = std::getenv("ZIVUZO_GL_RECORD_FRAMES")) r.framesWanted = std::max<int64_t>(1, std::atoll(frames));
        r.getTexImage = reinterpret_cast<decltype(r.getTexImage)>(SDL_GL_GetProcAddress("glGetTexImage"));
        // Both tables are saved before the wrapping below; saved later, they would hold the
        // wrappers, and StopRecording could not restore the driver's entries.
        r.real = g_GL;
        r.realShell = g_ShellGL;
        OpId("@swap");
// Each expansion opens its own block, so each local Tag is a separate type and each entry gets its
// own Wrap.
#define ZIVUZO_REC_WRAP_GL(name)                     \
    {                                                \
        struct Tag {};                               \
        WrapEntry<Tag>(g_GL.name, #name);            \
    }
        ZIVUZO_GL_FUNCTIONS(ZIVUZO_REC_WRAP_GL)
        ZIVUZO_GL_OPTIONAL_FUNCTIONS(ZIVUZO_REC_WRAP_GL)
#undef ZIVUZO_REC_WRAP_GL
#define ZIVUZO_REC_WRAP_SHELL(name, ret, params) \
    {                                            \
        struct Tag {};                           \
        WrapEntry<Tag>(g_ShellGL.name, #name);   \
    }
        SHELL_GL_FUNCTIONS(ZIVUZO_REC_WRAP_SHELL)
        ZIVUZO_REC_WRAP_SHELL(glBindFramebuffer, , )
#undef ZIVUZO_REC_WRAP_SHELL
    }
    // The earlier hooks are kept and called from the new ones, so whatever was installed before
    // goes on working.
    g_beginFrame = g_ViewRenderHooks.beginFrame;
    g_flipWanted = g_ViewRenderHooks.flipWanted;
    g_ViewRenderHooks.beginFrame = BeginFrame;
    g_ViewRenderHooks.flipWanted = FlipWanted;
}
