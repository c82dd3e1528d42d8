// Loading a game data file (read, both chunk passes, code linking) against
// only reading the same file into memory. The file (bench_game_file.h) holds
// code, object kinds, scripts and rooms, with no chunk the runner skips.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/console.h"
#include "base/memory_manager.h"
#include "bench_game_file.h"
#include "gamedata/code_linking.h"
#include "gamedata/game_file.h"
#include "gamedata/game_load.h"
#include "gamedata/general_info.h"
#include "runner/app/prepare_sequence.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/code.h"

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

void BM_ReadFile(benchmark::State& state) {
    const std::string& path = GameFile();
    int64_t bytes = 0;
    for (auto _ : state) {
        uint8_t* image = nullptr;
        int32_t size = 0;
        if (!Runner_ReadWholeFile(path.c_str(), image, size)) state.SkipWithError("cannot read the file");
        benchmark::DoNotOptimize(image);
        bytes += size;
        MemFree(image);
    }
    state.SetBytesProcessed(bytes);
}

void BM_LoadGame(benchmark::State& state) {
    const std::string& path = GameFile();
    int64_t bytes = 0;
    for (auto _ : state) {
        uint8_t* image = nullptr;
        int32_t size = 0;
        if (!Runner_ReadWholeFile(path.c_str(), image, size)) state.SkipWithError("cannot read the file");
        GeneralInfo_Reset();
        if (!Code_Load(image, size) || !GameData_ProcessChunks(image, size))
            state.SkipWithError(GameData_LastError());
        benchmark::DoNotOptimize(image);
        bytes += size;
        GameData_Forget();
        Code_DeleteAll();  // as the runner's shutdown does: the next load starts from an empty code table
        MemFree(image);
    }
    state.SetBytesProcessed(bytes);
}

}  // namespace

BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
