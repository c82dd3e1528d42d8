#include "runner/app/work_ahead.h"

#include <time.h>

#include <atomic>
#include <thread>
#include <vector>

#include "assets/image_ahead.h"
#include "gamedata/texture_sheets.h"
#include "platform/heap_pages.h"
#include "platform/shell.h"

namespace work_ahead_detail {

// Pixels of sheets decoded ahead at most: what a first room is likely to
// draw from, not every sheet of a large game.
constexpr size_t kSheetBudget = size_t{96} << 20;

// Not a static std::thread: one left unjoined when the process exits
// without a shutdown would end it with std::terminate.
std::thread* g_thread = nullptr;
std::atomic<bool> g_stop{false};

int64_t ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void Work() {
    const int64_t cpu0 = ThreadCpuMicros();
    ImageAhead_DecodeAll(g_stop);
    if (!g_stop.load()) Platform_PrefaultLargeHeap(g_stop);
    Shell_NoteWorkAhead(ThreadCpuMicros() - cpu0);
}

}  // namespace work_ahead_detail

void Runner_StartWorkAhead() {
    using namespace work_ahead_detail;
    if (g_thread != nullptr) return;
    std::vector<ImageAheadSource> sources;
    for (const SheetImage& s : GameData_SheetImages()) sources.push_back({s.data, s.bound});
    ImageAhead_Set(sources, kSheetBudget);
    g_stop = false;
    g_thread = new std::thread(Work);
}

void Runner_StopWorkAhead() {
    using namespace work_ahead_detail;
    g_stop = true;
    if (g_thread != nullptr) {
        g_thread->join();
        delete g_thread;
        g_thread = nullptr;
    }
    ImageAhead_Clear();
}
