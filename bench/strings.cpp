// String built-ins on 1 MB texts against the plain std::string versions:
// replace-all, position of a substring, lower case.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "base/memory_manager.h"
#include "script/string_functions.h"

namespace {

// About 1 MB of words, some with two-byte characters.
const std::string& Text() {
    static const std::string text = [] {
        const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog",
                               "caf\xC3\xA9", "Na\xC3\xAFve", "THE", "end"};
        std::string t;
        uint32_t x = 7;
        while (t.size() < (1u << 20)) {
            x = x * 1103515245u + 12345u;
            t += words[(x >> 16) % 12];
            t += ' ';
        }
        return t;
    }();
    return text;
}

// The needle sits at the very end, so the whole text is scanned.
const std::string& Haystack() {
    static const std::string text = Text() + "needle";
    return text;
}

void BM_ReplaceAll_Engine(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        char* out = String_Replace(text.c_str(), "the", "a", true);
        benchmark::DoNotOptimize(out);
        MemFree(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReplaceAll_Engine);

void BM_ReplaceAll_Std(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        std::string out;
        size_t from = 0;
        for (size_t at; (at = text.find("the", from)) != std::string::npos; from = at + 3) {
            out.append(text, from, at - from);
            out += "a";
        }
        out.append(text, from, std::string::npos);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReplaceAll_Std);

void BM_Pos_Engine(benchmark::State& state) {
    const std::string& text = Haystack();
    for (auto _ : state) benchmark::DoNotOptimize(String_Pos("needle", text.c_str()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Pos_Engine);

void BM_Pos_Std(benchmark::State& state) {
    const std::string& text = Haystack();
    for (auto _ : state) benchmark::DoNotOptimize(text.find("needle"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Pos_Std);

void BM_Lower_Engine(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        char* out = String_Lower(text.c_str());
        benchmark::DoNotOptimize(out);
        MemFree(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Lower_Engine);

// Byte-wise ASCII lower case: what a plain std::string version does (it
// leaves the two-byte characters alone).
void BM_Lower_Std(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Lower_Std);

}  // namespace

BENCHMARK_MAIN();
