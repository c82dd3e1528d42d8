// Number to text of the script object library (`JS_FormatNumber`, as the
// text of every number in string concatenation and property names) over a
// mix of game-shaped numbers: small integers, coordinates with fractions,
// angles, large ids and random doubles. The reference is the raw shortest
// digit conversion (`std::to_chars`) of the same numbers; `snprintf("%.17g")`
// is shown as well.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "objectlib/js_convert.h"

namespace {

const std::vector<double>& Numbers() {
    static const std::vector<double> numbers = [] {
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> coordinate(0.0, 1920.0);
        std::vector<double> v;
        for (int32_t i = 0; i < 4096; ++i) {
            switch (i % 4) {
                case 0: v.push_back(static_cast<double>(random() % 1000)); break;
                case 1: v.push_back(coordinate(random)); break;
                case 2: v.push_back(std::round(coordinate(random) * 100.0) / 100.0); break;
                default: {
                    uint64_t bits = random();
                    double d;
                    std::memcpy(&d, &bits, sizeof d);
                    v.push_back(std::isfinite(d) ? d : 1.5);
                }
            }
        }
        return v;
    }();
    return numbers;
}

void BM_FormatNumber(benchmark::State& state) {
    char buffer[256];
    for (auto _ : state) {
        for (double d : Numbers()) benchmark::DoNotOptimize(JS_FormatNumber(buffer, d, 0, sizeof buffer));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Numbers().size()));
}
BENCHMARK(BM_FormatNumber);

void BM_ToCharsReference(benchmark::State& state) {
    char buffer[256];
    for (auto _ : state) {
        for (double d : Numbers()) benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, d).ptr);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Numbers().size()));
}
BENCHMARK(BM_ToCharsReference);

void BM_SnprintfReference(benchmark::State& state) {
    char buffer[256];
    for (auto _ : state) {
        for (double d : Numbers()) benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.17g", d));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Numbers().size()));
}
BENCHMARK(BM_SnprintfReference);

}  // namespace

BENCHMARK_MAIN();
