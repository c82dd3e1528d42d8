// The frame profiler: a call tree of timed sections (built-in functions, code
// records, runner sections) with call counts and times, a compact per-frame
// trace for the debugger link, and a text summary written to a file at a
// fixed interval ("-profiledump").
//
// Callers test g_ProfilerActive first and only then call Profiler::Push /
// Profiler::Pop, in nested pairs, on the game thread:
//     if (g_ProfilerActive) Profiler::Push(PROFILE_KIND_CODE, codeIndex);
//     ...
//     if (g_ProfilerActive) Profiler::Pop();
// All times are microseconds of Timing_Time. The profiler's own work inside
// Push is measured and taken out of every section and of the frame time.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// Section kinds (4 bits of the key; the id takes the low 28 bits).
enum : uint32_t {
    PROFILE_KIND_BUILTIN = 0,  // id: index in the built-in function table
    PROFILE_KIND_CODE = 1,     // id: code record index
    PROFILE_KIND_RUNNER = 6,   // id: one of ProfileRunnerSection
};

// Runner section ids (names in Profiler_RunnerSectionName).
enum ProfileRunnerSection : uint32_t {
    PROFILE_HandleCollision = 0,
    PROFILE_Collision_Instance = 1,
    PROFILE_Compute_BoundingBox = 2,
    PROFILE_PreciseCollision = 3,
    PROFILE_HandleStep = 4,
    PROFILE_HandleInstanceMovement = 5,
    PROFILE_PhysicsWorldUpdate = 6,
    PROFILE_UpdateActiveLists = 7,
    PROFILE_HandleAlarm = 8,
    PROFILE_HandleMouse = 9,
    PROFILE_HandleOther = 10,
    PROFILE_ParticleSystem_UpdateAll = 11,
    PROFILE_DrawRoom = 12,
    PROFILE_DrawTheRoom = 13,
    PROFILE_GraphicsFlush = 14,
    PROFILE_SpriteDraw = 15,
    PROFILE_SpriteDrawSimple = 16,
    PROFILE_SoundTick = 17,
    PROFILE_ProcessMessages = 18,
    PROFILE_Mainloop_Process = 19,
    PROFILE_RoomSpeedSync = 20,
    PROFILE_DoAStep = 21,
    PROFILE_RoundTrip = 22,
    PROFILE_ProfileCode = 23,
    PROFILE_TickDebugger = 24,
    PROFILE_Start_Frame = 25,
    PROFILE_End_Frame = 26,
    PROFILE_RUNNER_SECTION_COUNT = 27,
};

// The name of a runner section id, or null when out of range.
const char* Profiler_RunnerSectionName(uint32_t id);
// The name of an os_type value ("Win32" ... "Windows UWP"), "?" for others.
const char* Profiler_OSTypeName(int32_t osType);

// True while the current frame is profiled. Every caller of Push / Pop tests
// it first. Cleared by SetEnabled(false) / SetPaused(true), which the
// debugger link's poll thread may call, hence atomic (relaxed byte loads).
extern std::atomic<uint8_t> g_ProfilerActive;
// The previous frame's profiler overhead (microseconds).
extern uint64_t g_ProfilerPreviousOverhead;

// Where the dump finds its names. Base knows no other engine folder: the
// runner installs these (any may be null; a missing source prints "<?>").
struct ProfilerNameSources {
    int32_t (*builtinCount)() = nullptr;
    const char* (*builtinName)(int32_t index) = nullptr;
    int32_t (*codeCount)() = nullptr;
    const char* (*codeName)(int32_t index) = nullptr;  // null: no name
    const char* (*gameFilePath)() = nullptr;           // the game data file
    int32_t (*osType)() = nullptr;                     // os_type value; 1 when unset
};
void Profiler_SetNameSources(const ProfilerNameSources& sources);

// The typed writes of the frame-data record (a binary buffer's buffer_s32,
// buffer_u32 and buffer_f32 writes and its raw copy that advances the
// position). The debugger link adapts its buffer to this.
struct ProfilerRecordWriter {
    virtual ~ProfilerRecordWriter() = default;
    virtual void WriteS32(int32_t value) = 0;
    virtual void WriteU32(uint32_t value) = 0;
    virtual void WriteF32(float value) = 0;
    virtual void CopyBytes(const void* data, size_t size) = 0;
};
// Collects the record as little-endian bytes.
struct ProfilerByteWriter : ProfilerRecordWriter {
    std::vector<uint8_t> bytes;
    void WriteS32(int32_t value) override;
    void WriteU32(uint32_t value) override;
    void WriteF32(float value) override;
    void CopyBytes(const void* data, size_t size) override;
};

// One call-tree node (node 0 is the root, key 0).
struct ProfilerNode {
    uint32_t key;         // kind * 2^28 + id
    uint64_t count;       // calls since the last reset
    uint64_t total;       // microseconds since the last reset
    int32_t firstChild;   // -1 for none
    int32_t nextSibling;  // -1 for none
    uint32_t frameTime;   // microseconds in the current frame
};

class Profiler {
public:
    // Once at the start of the main loop. fileName: the "-profiledump" file
    // (null or empty: none) and its interval in seconds. A name without a
    // folder part lands in the save area. With a file the profiler starts
    // enabled and dumps; without one it records frames for the debugger link
    // (unless g_NewFormat). A second Init starts afresh.
    static void Init(const char* fileName, int32_t intervalSeconds);
    static void Destroy();

    static void BeginFrame();
    static void EndFrame();
    // Around the game step: pushes DoAStep / pops it and records the step time.
    static void BeginStep();
    static void EndStep();

    static void Push(uint32_t kind, uint32_t id);
    static void Pop();
    // While active: one call and the time to the node (kind, id) under the
    // current node, without pushing.
    static void AddTime(uint32_t kind, uint32_t id, uint64_t microseconds);

    static void SetEnabled(bool enabled);
    static void SetPaused(bool paused);

    // The frame-data record for the debugger link; resets the counters.
    static void WriteFrameData(ProfilerRecordWriter& writer);
    // Writes the text summary to the dump file (whole-file write).
    static void Dump();
    static void DumpAtExit();
    // Counters, times, stack and node table back to a lone root.
    static void Reset();

    // Read access for the runner, the debugger link and tests.
    static bool IsInitialised();
    static bool IsEnabled();
    static bool IsPaused();
    static bool IsRecordingFrames();
    static bool IsDumpingToFile();
    static const char* DumpFileName();  // "" when none
    static int32_t FrameCount();
    static uint64_t TotalFrameTime();
    static uint64_t TotalStepTime();
    static uint64_t LastStepTime();
    static const std::vector<ProfilerNode>& Nodes();
    static const std::vector<uint32_t>& FrameTrace();
    static int32_t StackDepth();
};
