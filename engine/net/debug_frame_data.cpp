// Frame data and runtime state replies, the event tags and the collected
// console output that the frame data carries, and the pending message.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/profiler.h"
#include "base/text_lines.h"
#include "net/debug_commands.h"
#include "net/debug_hooks.h"
#include "net/debug_packet.h"
#include "net/network_step.h"

namespace debug_frame_detail {

constexpr size_t kMaxTags = 4096;
constexpr size_t kTagTextMax = 511;
constexpr size_t kOutputCapacity = 32768;
constexpr size_t kFrameTimeSlots = 128;

struct Tag {
    uint32_t kind;
    std::string text;
};

struct FrameDataState {
    std::vector<Tag> tags;
    bool warned = false;
    std::string output;
    bool outputMade = false;
    std::vector<float> frameTimes;
    float frameSum = 0;
    int32_t frameCount = 0;
    std::string pending;
    bool hasPending = false;
};
FrameDataState g_frame;
// Tags and output text may be added on the main thread while the poll thread
// answers the IDE during a modal dialog.
std::mutex g_frameMutex;

// The profiler's frame record, written straight into the reply.
struct ReplyRecordWriter : ProfilerRecordWriter {
    explicit ReplyRecordWriter(DebugWriter& w) : out(w) {}
    void WriteS32(int32_t v) override { out.S32(v); }
    void WriteU32(uint32_t v) override { out.U32(v); }
    void WriteF32(float v) override { out.F32(v); }
    void CopyBytes(const void* data, size_t size) override { out.Raw(data, size); }
    DebugWriter& out;
};

// The memory figure: this process's resident bytes, less the link's own.
uint32_t MemoryInUse() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    uint64_t bytes = static_cast<uint64_t>(resident) * 4096u;
    if (g_frame.outputMade && bytes > kOutputCapacity) bytes -= kOutputCapacity;
    return static_cast<uint32_t>(bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : bytes);
}

void WriteOutputText(DebugWriter& w) {
    std::lock_guard<std::mutex> lock(g_frameMutex);
    w.String(g_frame.output.c_str());
    g_frame.output.clear();
}

void WriteTags(DebugWriter& w) {
    std::lock_guard<std::mutex> lock(g_frameMutex);
    w.U16(static_cast<uint16_t>(g_frame.tags.size()));
    for (const Tag& t : g_frame.tags) {
        w.U16(static_cast<uint16_t>(t.kind));
        w.String(t.text.c_str());
    }
    g_frame.tags.clear();
    g_frame.warned = false;
}

}  // namespace debug_frame_detail

using namespace debug_frame_detail;

void Debug_AddEventTag(int32_t kind, const char* format, ...) {
    char text[kTagTextMax + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format != nullptr ? format : "", args);
    va_end(args);
    bool warn = false;
    {
        std::lock_guard<std::mutex> lock(g_frameMutex);
        if (g_frame.tags.size() < kMaxTags) {
            g_frame.tags.push_back(Tag{static_cast<uint32_t>(kind), text});
            return;
        }
        warn = !g_frame.warned;
        g_frame.warned = true;
    }
    // Outside the lock: the console may route this line back into the output text.
    if (warn)
        g_pReleaseConsole->Output("Tag name array exceeds max length of %i per frame (reduce calls to debug_event)\n",
                                  static_cast<int>(kMaxTags));
}

void Debug_AddOutputText(const char* text) {
    if (text == nullptr) return;
    std::lock_guard<std::mutex> lock(g_frameMutex);
    g_frame.outputMade = true;
    const size_t n = std::strlen(text);
    if (g_frame.output.size() + n > kOutputCapacity - 2) return;  // dropped whole
    g_frame.output.append(text, n);
}

void Debug_SetPendingText(const char* text) {
    g_frame.hasPending = text != nullptr;
    g_frame.pending = text != nullptr ? text : "";
}

void Debug_RecordFrame(float realFrameRate) {
    if (g_NewFormat) {
        if (g_frame.frameTimes.size() < kFrameTimeSlots) g_frame.frameTimes.push_back(realFrameRate);
    } else {
        g_frame.frameSum += realFrameRate;
        ++g_frame.frameCount;
    }
}

void Debug_ResetFrameData() { g_frame = FrameDataState{}; }

void Debug_ReadFrameData(DebugReader& request, DebugWriter& reply) {
    const uint32_t echo = request.U32();
    const int32_t flags = request.S32();
    if (!request.Ok()) return;
    reply.U32(g_DebugLinkHooks.isPaused() ? 1 : 0);
    reply.U32(echo);
    if (g_NewFormat) {
        reply.U32(static_cast<uint32_t>(g_frame.frameTimes.size()));
        for (float f : g_frame.frameTimes) reply.F32(f);
        reply.S32(g_DebugLinkHooks.framesPerSecond());
        g_frame.frameTimes.clear();
    } else {
        // No frame recorded yet: the average is 0 rather than a division by 0.
        const int32_t average =
            g_frame.frameCount > 0 ? static_cast<int32_t>(g_frame.frameSum / static_cast<float>(g_frame.frameCount)) : 0;
        reply.S32(average);
        g_frame.frameSum = 0;
        g_frame.frameCount = 0;
    }
    reply.U32(MemoryInUse());
    reply.U64(0);
    if (g_NewFormat) WriteTags(reply);
    WriteOutputText(reply);
    Profiler::SetEnabled((flags & 1) != 0);
    g_DebugLinkHooks.setFrameWait((flags & 2) == 0);
    ReplyRecordWriter record(reply);
    Profiler::WriteFrameData(record);
}

void Debug_ReadRuntimeState(DebugReader& request, DebugWriter& reply) {
    const int32_t flags = request.S32();
    if (!request.Ok()) return;
    const bool paused = g_DebugLinkHooks.isPaused();
    reply.U32(paused ? 1 : 0);
    if (!paused) {
        Debug_WriteGlobals(reply, flags);
        Debug_WriteDSCounts(reply);
        Debug_WriteInstanceList(reply, flags);
        return;
    }
    reply.U32(MemoryInUse());
    reply.U64(0);
    Debug_WriteCurrentFrame(reply, flags);
    Debug_WriteGlobals(reply, flags);
    WriteOutputText(reply);
    Debug_WriteDSCounts(reply);
    Debug_WriteInstanceList(reply, flags);
    Debug_WriteRenderState(reply, flags);
    Debug_WriteOutputLines(reply, flags);
    reply.String(g_frame.hasPending ? g_frame.pending.c_str() : "");
    g_frame.hasPending = false;
    g_frame.pending.clear();
}
