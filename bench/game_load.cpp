// Loading a game data file (read, both chunk passes, code linking) against
// only reading the same file into memory. The file (bench_game_file.h) holds
// code, object kinds, scripts and rooms, with no chunk the runner skips.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_turns.h"
#include "base/console.h"
#include "base/memory_manager.h"
#include "bench_game_file.h"
#include "gamedata/code_linking.h"
#include "gamedata/game_file.h"
#include "gamedata/game_load.h"
#include "gamedata/general_info.h"
#include "gamedata/scripts.h"
#include "runner/app/prepare_sequence.h"
#include "script/vm/builtin_functions.h"
#include "room/room_table.h"
#include "script/vm/code.h"
#include "world/object_kinds.h"

namespace {

using bench_game::kFunctions;

void BenchBuiltin(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

// The file lives as long as the program.
struct BenchGameFile {
    std::string path;
    BenchGameFile() {
        Console_SetHeadless(true);
        for (uint32_t f = 0; f < kFunctions; ++f)
            Function_Add(("bench_fn_" + std::to_string(f)).c_str(), BenchBuiltin, 1, 0);
        Runner_InstallModules();  // every chunk reader the runner has
        bench_game::Options options;
        options.tag = "bench_game_load";
        for (uint32_t f = 0; f < kFunctions; ++f) options.functions.push_back("bench_fn_" + std::to_string(f));
        path = bench_game::Write(options);
    }
    ~BenchGameFile() { std::remove(path.c_str()); }
};

const std::string& GameFile() {
    static const BenchGameFile file;
    return file.path;
}

// The reference: the whole file read into one block with one plain read, as
// any program would (the load reads it its own way, inside its time).
bool PlainRead(const std::string& path, uint8_t*& image, int32_t& size) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::fseek(f, 0, SEEK_END);
    const long length = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    image = length > 0 ? static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(length))) : nullptr;
    const size_t got = image != nullptr ? std::fread(image, 1, static_cast<size_t>(length), f) : 0;
    std::fclose(f);
    size = static_cast<int32_t>(length);
    return length > 0 && got == static_cast<size_t>(length);
}

void BM_ReadFile(benchmark::State& state) {
    const std::string& path = GameFile();
    int64_t bytes = 0;
    for (auto _ : state) {
        uint8_t* image = nullptr;
        int32_t size = 0;
        if (!PlainRead(path, image, size)) state.SkipWithError("cannot read the file");
        benchmark::DoNotOptimize(image);
        bytes += size;
        MemFree(image);
    }
    state.SetBytesProcessed(bytes);
}

// Frees what a load made, as the runner's shutdown does, so that the next
// load starts from empty tables: a real start-up loads once and frees
// nothing first.
void FreeLoadedGame(uint8_t* image) {
    Room_FreeAll();
    Object_FreeAll();
    Script_FreeAll();  // the runner leaves these to the next load's reset, inside its time
    GameData_Forget();
    Code_DeleteAll();
    MemFree(image);
}

// One load of the game as the runner does it (its own read, the chunks,
// the code); false with the state's error set when it failed.
bool LoadOnce(benchmark::State& state, const std::string& path, uint8_t*& image, int32_t& size) {
    image = nullptr;
    size = 0;
    if (!Runner_ReadWholeFile(path.c_str(), image, size)) {
        state.SkipWithError("cannot read the file");
        return false;
    }
    GeneralInfo_Reset();
    if (!Code_Load(image, size) || !GameData_ProcessChunks(image, size)) {
        state.SkipWithError(GameData_LastError());
        return false;
    }
    benchmark::DoNotOptimize(image);
    return true;
}

// The load alone is timed; freeing the previous load is not part of a
// start-up and is timed apart (counter `free_ms`).
void BM_LoadGame(benchmark::State& state) {
    const std::string& path = GameFile();
    int64_t bytes = 0;
    double freeing = 0;
    for (auto _ : state) {
        uint8_t* image = nullptr;
        int32_t size = 0;
        LoadOnce(state, path, image, size);
        bytes += size;
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        FreeLoadedGame(image);
        freeing += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
    if (state.iterations() > 0) state.counters["free_ms"] = 1000.0 * freeing / static_cast<double>(state.iterations());
}

// Loads and plain reads taking turns, the order reversed every turn: each
// side a block of kBlock, timed in real time and in the whole process's CPU
// time (any thread the load started included; a thread waiting for a core
// counts in real time only). The counters give
// each side per load and the median turn's ratios; freeing each load runs
// outside the clocks.
void BM_LoadAgainstRead(benchmark::State& state) {
    constexpr int kBlock = 10;
    const std::string& path = GameFile();
    double load = 0, loadCpu = 0, read = 0, readCpu = 0;
    std::vector<double> ratios, cpuRatios;
    int turn = 0;
    for (auto _ : state) {
        double l = 0, lc = 0, r = 0, rc = 0;
        auto loads = [&] {
            for (int k = 0; k < kBlock; ++k) {
                uint8_t* image = nullptr;
                int32_t size = 0;
                const double t0 = bench_turns::WallSeconds(), c0 = bench_turns::ProcessSeconds();
                const bool ok = LoadOnce(state, path, image, size);
                lc += bench_turns::ProcessSeconds() - c0;
                l += bench_turns::WallSeconds() - t0;
                FreeLoadedGame(image);
                if (!ok) return;
            }
        };
        auto reads = [&] {
            for (int k = 0; k < kBlock; ++k) {
                uint8_t* image = nullptr;
                int32_t size = 0;
                const double t0 = bench_turns::WallSeconds(), c0 = bench_turns::ProcessSeconds();
                if (!PlainRead(path, image, size)) state.SkipWithError("cannot read the file");
                benchmark::DoNotOptimize(image);
                rc += bench_turns::ProcessSeconds() - c0;
                r += bench_turns::WallSeconds() - t0;
                MemFree(image);
            }
        };
        bench_turns::InTurn(turn++, loads, reads);
        load += l;
        loadCpu += lc;
        read += r;
        readCpu += rc;
        if (r > 0 && rc > 0) {
            ratios.push_back(l / r);
            cpuRatios.push_back(lc / rc);
        }
        state.SetIterationTime(l + r);
    }
    const double n = static_cast<double>(state.iterations()) * kBlock / 1000.0;
    if (n <= 0) return;
    state.counters["load_ms"] = load / n;
    state.counters["read_ms"] = read / n;
    state.counters["load_cpu_ms"] = loadCpu / n;
    state.counters["read_cpu_ms"] = readCpu / n;
    state.counters["ratio"] = bench_turns::Median(ratios);
    state.counters["cpu_ratio"] = bench_turns::Median(cpuRatios);
}

BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadAgainstRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

// Keeps each run's real time per iteration (milliseconds) by name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    std::map<std::string, double> turns;  // the counters of the case in turn
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0) continue;
            ms[r.benchmark_name()] = r.GetAdjustedRealTime();
            if (r.counters.count("cpu_ratio") != 0)
                for (const auto& [name, counter] : r.counters) turns[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Run names carry their options after the name: match the front.
    double Find(const std::string& front) const {
        auto it = ms.lower_bound(front);
        return it != ms.end() && it->first.compare(0, front.size(), front) == 0 ? it->second : 0.0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double load = reporter.Find("BM_LoadGame"), read = reporter.Find("BM_ReadFile");
    if (load > 0 && read > 0)
        std::printf("\nload / raw read of the same file (apart): %.3f ms / %.3f ms = %.2fx\n", load, read,
                    load / read);
    if (!reporter.turns.empty()) {
        const std::map<std::string, double>& t = reporter.turns;
        std::printf("the same in turn, real time: %.3f ms / %.3f ms, median turn %.2fx (target 4.00x: %s)\n",
                    t.at("load_ms"), t.at("read_ms"), t.at("ratio"), t.at("ratio") <= 4.0 ? "met" : "not met");
        std::printf("the same in turn, whole-process CPU: %.3f ms / %.3f ms, median turn %.2fx (target 4.00x: %s)\n",
                    t.at("load_cpu_ms"), t.at("read_cpu_ms"), t.at("cpu_ratio"),
                    t.at("cpu_ratio") <= 4.0 ? "met" : "not met");
    }
    benchmark::Shutdown();
    return 0;
}
