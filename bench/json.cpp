// json_decode of a 1 MB document against json-c parsing the same text
// (json_tokener_parse), side by side. Both sides release what they built:
// the json-c tree on one side, the decoded map and everything nested in it
// on the other; each figure averages enough parses to be stable. The
// document is a save-game shaped object: an array of
// records with strings, numbers, booleans, a nested object and a short list.
#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <string>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "data/ds_builtins.h"
#include "data/ds_pools.h"

namespace {

const std::string& Document() {
    static std::string text = [] {
        std::string t = "{\"version\": 3, \"records\": [";
        for (int i = 0; t.size() < (1u << 20) - 200; ++i) {
            if (i) t += ", ";
            std::string n = std::to_string(i);
            t += "{\"id\": " + n + ", \"name\": \"entity_" + n + "\", \"x\": " + std::to_string(i * 0.25) +
                 ", \"y\": -" + n + ".5, \"alive\": " + (i % 3 ? "true" : "false") +
                 ", \"stats\": {\"hp\": 100, \"mp\": 12.5, \"tag\": \"t" + n + "\"}, \"path\": [1, 2, 3, " + n + "]}";
        }
        t += "], \"name\": \"bench\"}";
        return t;
    }();
    return text;
}

void BM_JsonC_TokenerParse(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        json_object* object = json_tokener_parse(text.c_str());
        benchmark::DoNotOptimize(object);
        json_object_put(object);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonC_TokenerParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_JsonDecode(benchmark::State& state) {
    MemoryManager::Init();  // the cell pools, as the runner's start-up enables them
    const std::string& text = Document();
    RValue arg = RValue_MakeUndefined();
    RValue_SetString(&arg, text.c_str());
    for (auto _ : state) {
        RValue result = RValue_MakeUndefined();
        F_JsonDecode(&result, nullptr, nullptr, 1, &arg);
        benchmark::DoNotOptimize(result.val);
        RValue destroy = result;
        F_DsMapDestroy(&result, nullptr, nullptr, 1, &destroy);
    }
    RValue_Release(&arg);
    DS_ReleaseTables();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
