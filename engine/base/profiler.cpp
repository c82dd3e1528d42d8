/*
 * Measures where frame time goes by building a call tree of timed sections and reporting it to a
 * binary record or a text file. Between BeginFrame and EndFrame, Push finds or adds a child node
 * under the open section and Pop adds the elapsed time to it; the cost of the pushes is gathered
 * as overhead and taken out of the results. WriteFrameData hands over the tree and totals and
 * starts afresh, while Dump writes them as text and keeps them. Everything lives in one global
 * state, of which only the on/off flags are atomic, so the measuring calls belong on one thread.
 */
#include "base/profiler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "base/console.h"
#include "base/file_names.h"
#include "base/memory_manager.h"
#include "base/text_lines.h"
#include "base/timing.h"

// Becomes 1 only in BeginFrame, so profiling starts on a frame boundary; disabling, pausing, Init
// and Destroy clear it at once.
std::atomic<uint8_t> g_ProfilerActive{0};
// BeginFrame saves the overhead gathered so far here before it sets the running count back to
// zero.
uint64_t g_ProfilerPreviousOverhead = 0;

namespace profiler_detail {

// Indexed by section id, so the order must match the enum. A name left out at the end would read
// as null, which EntryName turns into "<?>".
const char* const kRunnerSectionNames[PROFILE_RUNNER_SECTION_COUNT] = {
    "HandleCollision", "Collision_Instance", "Compute_BoundingBox", "PreciseCollision",
    "HandleStep", "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists",
    "HandleAlarm", "HandleMouse", "HandleOther", "ParticleSystem_UpdateAll",
    "DrawRoom", "DrawTheRoom", "GraphicsFlush", "SpriteDraw",
    "SpriteDrawSimple", "SoundTick", "ProcessMessages", "Mainloop_Process",
    "RoomSpeedSync", "DoAStep", "RoundTrip", "ProfileCode",
    "TickDebugger", "Start_Frame", "End_Frame",
};

// The position is the OS type number: 6 gives "Linux". Inserting a name in the middle would shift
// every later one.
const char* const kOSTypeNames[] = {
    "Win32", "MacOSX", "PSP", "iOS", "Android", "Symbian", "Linux",
    "WindowsPhone", "Tizen", "Windows8Native", "WiiU", "3DS", "PSVita", "BB10",
    "PS4", "XboxOne", "PS3", "Xbox360", "Windows UWP",
};

// A key holds the kind in its top 4 bits and the id in the low 28.
constexpr uint32_t kIdMask = 0x0FFFFFFFu;
constexpr size_t kStartNodes = 128;
constexpr size_t kStartStack = 10;
constexpr size_t kStartTraceWords = 32768;
// The frame trace grows only while the debugger link fails to fetch it; past
// this many words (256 MB) further frame entries are dropped whole rather
// than growing without bound.
constexpr size_t kMaxTraceWords = size_t(1) << 26;

// An open section. The node index stays valid while the entry exists, because nodes are only
// appended and ResetTables empties both vectors together.
struct StackEntry {
    uint32_t kind;
    uint32_t id;
    int32_t node;
    // Clock reading minus the overhead known at that moment; comparable only with times corrected
    // by the same running overhead.
    uint64_t start;
};

struct State {
    uint64_t overhead = 0;
    std::vector<StackEntry> stack;
    std::vector<ProfilerNode> nodes;
    bool initialised = false;
    std::atomic<uint8_t> enabled{0};
    std::atomic<uint8_t> paused{0};
    bool inFrame = false;
    bool recordFrames = false;
    bool dumpToFile = false;
    std::string dumpFileName;
    uint64_t lastDumpTime = 0;
    bool codeNamesBuilt = false;
    std::vector<std::string> codeNames;
    std::vector<uint8_t> codeNamePresent;
    int32_t dumpInterval = 0;
    int32_t frameCount = 0;
    int32_t builtinCountAtStart = 0;
    int32_t codeCountAtStart = 0;
    // Start of the latest profiled frame; 0 means there is none from which BeginFrame could
    // measure a gap.
    uint64_t frameStart = 0;
    uint64_t totalFrameTime = 0;
    uint64_t totalBetweenFrames = 0;
    uint64_t stepBase = 0;
    uint64_t totalStepTime = 0;
    uint64_t lastStepTime = 0;
    // Node under which the next section is looked up; 0 is the root.
    int32_t currentNode = 0;
    std::vector<uint32_t> trace;
};

State g_state;
ProfilerNameSources g_names;

uint64_t Now() { return static_cast<uint64_t>(Timing_Time()); }

// Kind 2 with id 5 becomes 0x20000005. Bits of either value beyond its field are cut off.
uint32_t MakeKey(uint32_t kind, uint32_t id) { return ((kind & 0xFu) << 28) | (id & kIdMask); }

// Both links start at -1, meaning no child and no sibling.
ProfilerNode MakeNode(uint32_t key) { return ProfilerNode{key, 0, 0, -1, -1, 0}; }

// Node 0 must exist at all times while profiling, since lookups fall back to it. Sections still
// open are forgotten, and their later pops are ignored once the stack is empty.
void ResetTables() {
    g_state.stack.clear();
    g_state.nodes.clear();
    g_state.nodes.push_back(MakeNode(0));
    g_state.currentNode = 0;
}

// Walks the children of the current node and appends a new node at the end of that chain when the
// key is absent. The same section under two parents therefore gets two nodes. It leaves
// currentNode alone; Push moves it.
int32_t FindOrAddChild(uint32_t kind, uint32_t id) {
    const uint32_t key = MakeKey(kind, id);
    std::vector<ProfilerNode>& nodes = g_state.nodes;
    int32_t parent = g_state.currentNode;
    if (parent < 0 || parent >= static_cast<int32_t>(nodes.size())) parent = 0;
    int32_t last = -1;
    for (int32_t child = nodes[parent].firstChild; child >= 0; child = nodes[child].nextSibling) {
        if (nodes[child].key == key) return child;
        last = child;
    }
    const int32_t index = static_cast<int32_t>(nodes.size());
    nodes.push_back(MakeNode(key));
    // The links are set by index after push_back, because growing the vector may move the nodes
    // and would leave a pointer or reference dangling.
    if (last < 0) {
        nodes[parent].firstChild = index;
    } else {
        nodes[last].nextSibling = index;
    }
    return index;
}

// Elapsed time of a section as 32 bits; a clock that went backwards counts 0.
uint32_t Elapsed(uint64_t end, uint64_t start) {
    if (end <= start) return 0;
    return static_cast<uint32_t>(end - start);
}

void AddToNode(int32_t node, uint32_t elapsed) {
    ProfilerNode& n = g_state.nodes[node];
    n.count += 1;
    n.total += elapsed;
    n.frameTime += elapsed;
}

// Adds one frame to the trace: three header words, then three words per node. With only the root
// present the node count of 1 is written but no node words follow, so an idle frame takes 3 words
// and a tree of 4 nodes takes 15.
void AppendFrameEntry(uint64_t frameTime) {
    std::vector<ProfilerNode>& nodes = g_state.nodes;
    const size_t n = nodes.size();
    const size_t words = 3 + (n >= 2 ? 3 * n : 0);
    std::vector<uint32_t>& trace = g_state.trace;
    const bool fits = trace.size() + words <= kMaxTraceWords;
    if (fits) {
        // Doubling from at least 32768 words keeps reallocations rare; reserving the exact size
        // could copy the whole trace on every frame. The nonzero start also guarantees that the
        // loop ends.
        size_t capacity = std::max(trace.capacity(), kStartTraceWords);
        while (capacity < trace.size() + words) capacity *= 2;
        trace.reserve(capacity);
        trace.push_back(static_cast<uint32_t>(frameTime));
        trace.push_back(static_cast<uint32_t>(g_state.lastStepTime));
        trace.push_back(static_cast<uint32_t>(n));
    }
    if (n < 2) return;
    for (ProfilerNode& node : nodes) {
        if (fits) {
            const uint32_t kind = node.key >> 28;
            const uint32_t id = node.key & kIdMask;
            // Decimal packing: kind 2 with id 17 is written as 200017.
            trace.push_back(kind * 100000u + id);
            trace.push_back(node.frameTime);
            // Next sibling in the high half, first child in the low half, 16 bits each. A missing
            // link becomes 0xFFFF: sibling 5 with no child gives 5 * 65536 + 65535 = 393215.
            trace.push_back((static_cast<uint32_t>(node.nextSibling) & 0xFFFFu) * 65536u +
                            (static_cast<uint32_t>(node.firstChild) & 0xFFFFu));
        }
        // Cleared even when the entry was dropped, or the next recorded frame would also contain
        // this one's time.
        node.frameTime = 0;
    }
}

// One dump line: at most 1022 characters of text, then a newline.
void WriteLine(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteLine(FILE* file, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // The return value is the length the full text would have had, so it can exceed the buffer:
    // 3000 characters are reported as 3000 and cut to 1022 below. The newline then replaces the
    // terminating zero, which is why fwrite gets an explicit length.
    int length = vsnprintf(line, 1023, format, args);
    va_end(args);
    if (length < 0) length = 0;
    if (length > 1022) length = 1022;
    line[length] = '\n';
    fwrite(line, 1, static_cast<size_t>(length) + 1, file);
}

void BuildCodeNames() {
    // Set before the early returns, so that missing sources or an empty list are not asked again
    // at each dump.
    g_state.codeNamesBuilt = true;
    g_state.codeNames.clear();
    g_state.codeNamePresent.clear();
    if (!g_names.codeCount || !g_names.codeName) return;
    const int32_t count = g_names.codeCount();
    if (count <= 0) return;
    g_state.codeNames.resize(static_cast<size_t>(count));
    g_state.codeNamePresent.resize(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i) {
        const char* name = g_names.codeName(i);
        if (name) {
            g_state.codeNames[i] = name;
            // Tells a null name from an empty one; EntryName prints "<?>" only for the former.
            g_state.codeNamePresent[i] = 1;
        }
    }
}

std::string EntryName(uint32_t key) {
    const uint32_t kind = key >> 28;
    const uint32_t id = key & kIdMask;
    if (kind == PROFILE_KIND_BUILTIN) {
        // Compared as 64-bit signed values; in 32 bits a negative count would turn into a huge
        // unsigned one and let any id through.
        if (g_names.builtinCount && g_names.builtinName &&
            static_cast<int64_t>(id) < g_names.builtinCount()) {
            const char* name = g_names.builtinName(static_cast<int32_t>(id));
            if (name) return name;
        }
    } else if (kind == PROFILE_KIND_CODE) {
        if (id < g_state.codeNames.size() && g_state.codeNamePresent[id]) return g_state.codeNames[id];
    } else if (kind == PROFILE_KIND_RUNNER) {
        if (const char* name = Profiler_RunnerSectionName(id)) return std::string("[") + name + "]";
    }
    return "<?>";
}

// Sum of all nodes with one key, wherever they stand in the tree.
struct MergedEntry {
    uint32_t key;
    uint64_t count;
    uint64_t total;
};

}  // namespace profiler_detail


const char* Profiler_RunnerSectionName(uint32_t id) {
    return id < PROFILE_RUNNER_SECTION_COUNT ? profiler_detail::kRunnerSectionNames[id] : nullptr;
}

const char* Profiler_OSTypeName(int32_t osType) {
    const int32_t count = static_cast<int32_t>(sizeof(profiler_detail::kOSTypeNames) / sizeof(profiler_detail::kOSTypeNames[0]));
    return osType >= 0 && osType < count ? profiler_detail::kOSTypeNames[osType] : "?";
}

// Callbacks may be left null; users test them first. Code names are copied at the first dump and
// kept until Destroy, so sources set after that change only the other answers.
void Profiler_SetNameSources(const ProfilerNameSources& sources) { profiler_detail::g_names = sources; }

void ProfilerByteWriter::WriteS32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }

void ProfilerByteWriter::WriteU32(uint32_t value) {
    // Low byte first on any host: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ProfilerByteWriter::WriteF32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteU32(bits);
}

void ProfilerByteWriter::CopyBytes(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

// Chooses between two modes. With a file name, profiling is enabled at once and results go to that
// file; without one it waits for SetEnabled, and the per-frame trace is recorded unless
// g_NewFormat is set. Calling it again first destroys the running session, including data not yet
// written.
void Profiler::Init(const char* fileName, int32_t intervalSeconds) {
    profiler_detail::State& s = profiler_detail::g_state;
    if (s.initialised) Destroy();
    const bool haveFile = fileName && fileName[0];
    s.initialised = true;
    s.enabled.store(0, std::memory_order_relaxed);
    s.paused.store(0, std::memory_order_relaxed);
    s.inFrame = false;
    s.dumpToFile = haveFile;
    s.recordFrames = !haveFile && !g_NewFormat;
    s.overhead = 0;
    s.lastDumpTime = 0;
    s.dumpInterval = haveFile ? intervalSeconds : 0;
    s.frameCount = 0;
    s.builtinCountAtStart = profiler_detail::g_names.builtinCount ? profiler_detail::g_names.builtinCount() : 0;
    s.codeCountAtStart = profiler_detail::g_names.codeCount ? profiler_detail::g_names.codeCount() : 0;
    s.frameStart = s.totalFrameTime = s.totalBetweenFrames = 0;
    s.stepBase = s.totalStepTime = s.lastStepTime = 0;
    s.stack.reserve(profiler_detail::kStartStack);
    s.nodes.reserve(profiler_detail::kStartNodes);
    profiler_detail::ResetTables();
    g_ProfilerActive.store(0, std::memory_order_relaxed);
    s.trace.clear();
    if (s.recordFrames) s.trace.reserve(profiler_detail::kStartTraceWords);
    s.dumpFileName.clear();
    if (haveFile) {
        s.enabled.store(1, std::memory_order_relaxed);
        char* folder = File_GetPath(fileName);
        const bool hasFolder = folder && folder[0];
        MemFree(folder);
        // A bare name such as "prof.txt" goes into the save area; a name with a folder or a
        // leading slash is used as given.
        if (!hasFolder && !(fileName[0] == '/' || fileName[0] == '\\')) {
            s.dumpFileName = std::string(File_GetSaveArea()) + fileName;
        } else {
            s.dumpFileName = fileName;
        }
    }
}

// Writes nothing itself, so DumpAtExit has to run earlier to keep the results.
void Profiler::Destroy() {
    profiler_detail::State& s = profiler_detail::g_state;
    if (!s.initialised) return;
    s.initialised = false;
    g_ProfilerActive.store(0, std::memory_order_relaxed);
    s.enabled.store(0, std::memory_order_relaxed);
    s.inFrame = false;
    s.dumpToFile = false;
    // Swapping with an empty vector gives the memory back; clear would keep the capacity.
    std::vector<profiler_detail::StackEntry>().swap(s.stack);
    std::vector<ProfilerNode>().swap(s.nodes);
    std::vector<uint32_t>().swap(s.trace);
    std::vector<std::string>().swap(s.codeNames);
    std::vector<uint8_t>().swap(s.codeNamePresent);
    s.codeNamesBuilt = false;
    s.dumpFileName.clear();
}

void Profiler::BeginFrame() {
    profiler_detail::State& s = profiler_detail::g_state;
    if (!s.initialised || !s.enabled.load(std::memory_order_relaxed)) {
        g_ProfilerActive.store(0, std::memory_order_relaxed);
        s.frameStart = 0;
        return;
    }
    const bool paused = s.paused.load(std::memory_order_relaxed) != 0;
    g_ProfilerActive.store(paused ? 0 : 1, std::memory_order_relaxed);
    if (paused) {
        // Forgetting the start keeps the paused stretch out of the time between frames.
        s.frameStart = 0;
        return;
    }
    s.inFrame = true;
    g_ProfilerPreviousOverhead = s.overhead;
    s.overhead = 0;
    // Start times left from the previous frame were corrected with the old overhead and mean
    // nothing once it is zero, so sections still open are dropped.
    s.stack.clear();
    s.currentNode = 0;
    const uint64_t t = profiler_detail::Now();
    // Counts from the start of one frame to the start of the next, hence includes the earlier
    // frame itself.
    if (s.frameStart != 0 && t > s.frameStart) s.totalBetweenFrames += t - s.frameStart;
    s.frameStart = t;
}

// A frame that was disabled or paused midway is not counted, since the active flag is already 0 by
// now.
void Profiler::EndFrame() {
    profiler_detail::State& s = profiler_detail::g_state;
    s.inFrame = false;
    if (!s.initialised || !g_ProfilerActive.load(std::memory_order_relaxed)) return;
    s.frameCount += 1;
    const uint64_t t = profiler_detail::Now();
    const uint64_t spent = s.frameStart + s.overhead;
    // Started at 1000 with 40 of overhead and ending at 1900, a frame counts 860. The test
    // prevents the unsigned subtraction from wrapping.
    const uint64_t frameTime = t > spent ? t - spent : 0;
    s.totalFrameTime += frameTime;
    if (s.recordFrames) profiler_detail::AppendFrameEntry(frameTime);
    if (s.dumpToFile && s.dumpInterval > 0) {
        // The first frame only sets the base time, so the first dump comes after a full interval.
        // A dump does not reset the totals; each one covers everything since Init or the last
        // Reset.
        if (s.lastDumpTime == 0) {
            s.lastDumpTime = t;
        } else if (t > s.lastDumpTime &&
                   t - s.lastDumpTime > static_cast<uint64_t>(s.dumpInterval) * 1000000u) {
            Dump();
            s.lastDumpTime = t;
        }
    }
}

void Profiler::BeginStep() {
    profiler_detail::State& s = profiler_detail::g_state;
    if (!s.initialised) return;
    // Both ends of the step have the overhead of their moment removed. A base of 500 - 10 = 490
    // and an end of 800 - 14 = 786 give 296: the 300 that passed less the 4 spent in pushes.
    s.stepBase = profiler_detail::Now() - s.overhead;
    s.lastStepTime = 0;
    Push(PROFILE_KIND_RUNNER, PROFILE_DoAStep);
}

void Profiler::EndStep() {
    profiler_detail::State& s = profiler_detail::g_state;
    if (!s.initialised) return;
    // Closes whichever section is on top, so pushes within the step must already be balanced.
    Pop();
    const uint64_t t = profiler_detail::Now() - s.overhead;
    s.lastStepTime = t > s.stepBase ? t - s.stepBase : 0;
    s.totalStepTime += s.lastStepTime;
}

// Tests only whether the profiler is initialised, not the active flag, as does Pop; a pause
// between the two thus leaves the stack balanced.
void Profiler::Push(uint32_t kind, uint32_t id) {
    profiler_detail::State& s = profiler_detail::g_state;
    if (!s.initialised) return;
    const uint64_t t0 = profiler_detail::Now();
    const int32_t node = profiler_detail::FindOrAddChild(kind, id);
    s.currentNode = node;
    s.stack.push_back(profiler_detail::StackEntry{kind, id, node, 0});
    const uint64_t t1 = profiler_detail::Now();
    // With t0 = 100 and t1 = 103, overhead becomes 3 and the start 100. A nested push costing 4
    // raises overhead to 7, so a pop at 130 reads 123 and yields 23: the 27 since t1 less the
    // nested 4.
    if (t1 > t0) s.overhead += t1 - t0;
    // Filled in last, so that the lookup and any growth of the vectors count as overhead and not
    // as time of the section.
    s.stack.back().start = t1 - s.overhead;
}

void Profiler::Pop() {
    profiler_detail::State& s = profiler_detail::g_state;
    // A pop without a matching push (or after a frame emptied the stack) is ignored.
    if (!s.initialised || s.stack.empty()) return;
    // The clock is read before any bookkeeping, which keeps that work out of this section's time.
    const uint64_t t = profiler_detail::Now() - s.overhead;
    const profiler_detail::StackEntry entry = s.stack.back();
    s.stack.pop_back();
    profiler_detail::AddToNode(entry.node, profiler_detail::Elapsed(t, entry.start));
    s.currentNode = s.stack.empty() ? 0 : s.stack.back().node;
}

// Books time measured elsewhere as one call of a child of the open section. Nothing is pushed, and
// the parent's own time is not reduced.
void Profiler::AddTime(uint32_t kind, uint32_t id, uint64_t microseconds) {
    profiler_detail::State& s = profiler_detail::g_state;
    if (!s.initialised || !g_ProfilerActive.load(std::memory_order_relaxed)) return;
    profiler_detail::AddToNode(profiler_detail::FindOrAddChild(kind, id), static_cast<uint32_t>(microseconds));
}

// Enabling takes effect at the next BeginFrame, disabling immediately.
void Profiler::SetEnabled(bool enabled) {
    profiler_detail::State& s = profiler_detail::g_state;
    s.enabled.store(enabled ? 1 : 0, std::memory_order_relaxed);
    if (!enabled) g_ProfilerActive.store(0, std::memory_order_relaxed);
}

void Profiler::SetPaused(bool paused) {
    profiler_detail::State& s = profiler_detail::g_state;
    s.paused.store(paused ? 1 : 0, std::memory_order_relaxed);
    if (paused) g_ProfilerActive.store(0, std::memory_order_relaxed);
}

// Keeps the frame trace, the settings and the cached code names.
void Profiler::Reset() {
    profiler_detail::State& s = profiler_detail::g_state;
    s.frameCount = 0;
    s.totalFrameTime = 0;
    s.totalStepTime = 0;
    s.totalBetweenFrames = 0;
    profiler_detail::ResetTables();
}

void Profiler::WriteFrameData(ProfilerRecordWriter& writer) {
    profiler_detail::State& s = profiler_detail::g_state;
    // Refused inside a frame because the closing Reset would discard the open sections. A lone 0
    // tells the reader that nothing follows.
    if (!s.initialised || s.inFrame || s.frameCount == 0) {
        writer.WriteS32(0);
        return;
    }
    writer.WriteS32(s.frameCount);
    // Times are kept in microseconds and written in milliseconds.
    writer.WriteF32(static_cast<float>(static_cast<double>(s.totalFrameTime) * 0.001));
    writer.WriteF32(static_cast<float>(static_cast<double>(s.totalStepTime) * 0.001));
    writer.WriteF32(static_cast<float>(static_cast<double>(s.totalBetweenFrames) * 0.001));
    const std::vector<ProfilerNode>& nodes = s.nodes;
    writer.WriteS32(static_cast<int32_t>(nodes.size()));
    if (nodes.size() >= 2) {
        for (const ProfilerNode& node : nodes) {
            writer.WriteU32((node.key >> 28) * 100000u + (node.key & profiler_detail::kIdMask));
            writer.WriteU32(static_cast<uint32_t>(node.count));
            writer.WriteU32(static_cast<uint32_t>(node.total));
            // The links go out as full signed values, unlike the 16-bit halves in the trace.
            writer.WriteS32(node.firstChild);
            writer.WriteS32(node.nextSibling);
        }
    }
    if (s.recordFrames) {
        // The flag says whether trace words follow; they carry no length of their own.
        writer.WriteU32(1);
        std::vector<uint8_t> raw;
        raw.reserve(s.trace.size() * 4);
        for (uint32_t word : s.trace) {
            for (int i = 0; i < 4; ++i) raw.push_back(static_cast<uint8_t>(word >> (8 * i)));
        }
        if (!raw.empty()) writer.CopyBytes(raw.data(), raw.size());
        s.trace.clear();
    } else {
        writer.WriteU32(0);
    }
    // The next record then covers only later frames, with node indices starting anew.
    Reset();
}

void Profiler::Dump() {
    profiler_detail::State& s = profiler_detail::g_state;
    if (!s.initialised || s.dumpFileName.empty()) return;
    const std::string& name = s.dumpFileName;
    // Whole-file write: a temporary file beside the target, renamed over it.
    const std::string temporary = name + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (g_pDebugConsole) g_pDebugConsole->Output("Dumping profile data to %s\n", name.c_str());
    if (!file) {
        if (g_pDebugConsole) g_pDebugConsole->Output("...FAILED to open file\n");
        return;
    }
    if (!s.codeNamesBuilt) profiler_detail::BuildCodeNames();

    std::vector<profiler_detail::MergedEntry> merged;
    std::unordered_map<uint32_t, size_t> where;
    const std::vector<ProfilerNode>& nodes = s.nodes;
    // Starts at 1 to leave out the root, which stands for no section. Nodes of 300 and 200
    // microseconds with the same key become one line of 500. Each total includes the time of
    // nested sections, so the lines add up to more than the frame.
    for (size_t i = 1; i < nodes.size(); ++i) {
        auto found = where.find(nodes[i].key);
        if (found == where.end()) {
            where.emplace(nodes[i].key, merged.size());
            merged.push_back(profiler_detail::MergedEntry{nodes[i].key, nodes[i].count, nodes[i].total});
        } else {
            merged[found->second].count += nodes[i].count;
            merged[found->second].total += nodes[i].total;
        }
    }
    // Longest total first; equal totals keep the order in which their sections were first seen.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const profiler_detail::MergedEntry& a, const profiler_detail::MergedEntry& b) { return a.total > b.total; });

    const int32_t frames = s.frameCount;
    const double totalMs = static_cast<double>(s.totalFrameTime) * 0.001;
    const double stepMs = static_cast<double>(s.totalStepTime) * 0.001;
    const char* gamePath = profiler_detail::g_names.gameFilePath ? profiler_detail::g_names.gameFilePath() : nullptr;
    // Without a source, index 1 is printed, which is "MacOSX".
    const int32_t osType = profiler_detail::g_names.osType ? profiler_detail::g_names.osType() : 1;
    // The newline here and the one WriteLine adds leave an empty line below the title.
    profiler_detail::WriteLine(file, "%s (%s)\n", gamePath ? gamePath : "", Profiler_OSTypeName(osType));
    profiler_detail::WriteLine(file, "%-30s %d", "Frame Count:", frames);
    // Converting a double outside the int32_t range is undefined, so it is limited first.
    const double clamped = std::clamp(totalMs, -2147483648.0, 2147483647.0);
    profiler_detail::WriteLine(file, "%-30s %d", "Frame total ms:", static_cast<int32_t>(clamped));
    // Single precision: with no frames these print an infinite or NaN value.
    profiler_detail::WriteLine(file, "%-30s %.2f", "Average frame time(ms):",
              static_cast<double>(static_cast<float>(totalMs) / static_cast<float>(frames)));
    profiler_detail::WriteLine(file, "%-30s %.2f", "Average step time(ms):",
              static_cast<double>(static_cast<float>(stepMs) / static_cast<float>(frames)));
    profiler_detail::WriteLine(file, "%s", "");
    profiler_detail::WriteLine(file, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    for (const profiler_detail::MergedEntry& entry : merged) {
        const double total = static_cast<double>(entry.total);
        const double count = static_cast<double>(entry.count);
        // A section still open has no completed call: its time per call is 0.
        const double perCall = entry.count ? total / count * 0.001 : 0.0;
        profiler_detail::WriteLine(file, "%-50s %-12.3f %-12.3f %.3f", profiler_detail::EntryName(entry.key).c_str(), total * 0.001 / frames,
                  perCall, count / frames);
    }
    // Flushing shows write errors, such as a full disk, before the rename. The file is closed in
    // either case, and on failure the previous dump stays in place.
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), name.c_str()) != 0) {
        std::remove(temporary.c_str());
        if (g_pDebugConsole) g_pDebugConsole->Output("...FAILED to open file\n");
    }
}

void Profiler::DumpAtExit() {
    profiler_detail::State& s = profiler_detail::g_state;
    if (s.initialised && s.dumpToFile && !s.dumpFileName.empty()) Dump();
}

bool Profiler::IsInitialised() { return profiler_detail::g_state.initialised; }
bool Profiler::IsEnabled() { return profiler_detail::g_state.enabled.load(std::memory_order_relaxed) != 0; }
bool Profiler::IsPaused() { return profiler_detail::g_state.paused.load(std::memory_order_relaxed) != 0; }
bool Profiler::IsRecordingFrames() { return profiler_detail::g_state.recordFrames; }
bool Profiler::IsDumpingToFile() { return profiler_detail::g_state.dumpToFile; }
// The pointer is good only until the next Init or Destroy changes the name.
const char* Profiler::DumpFileName() { return profiler_detail::g_state.dumpFileName.c_str(); }
int32_t Profiler::FrameCount() { return profiler_detail::g_state.frameCount; }
uint64_t Profiler::TotalFrameTime() { return profiler_detail::g_state.totalFrameTime; }
uint64_t Profiler::TotalStepTime() { return profiler_detail::g_state.totalStepTime; }
uint64_t Profiler::LastStepTime() { return profiler_detail::g_state.lastStepTime; }
// A live view of the tree, not a copy: later pushes may move the elements, and Reset or Destroy
// empties it.
const std::vector<ProfilerNode>& Profiler::Nodes() { return profiler_detail::g_state.nodes; }
const std::vector<uint32_t>& Profiler::FrameTrace() { return profiler_detail::g_state.trace; }
int32_t Profiler::StackDepth() { return static_cast<int32_t>(profiler_detail::g_state.stack.size()); }
