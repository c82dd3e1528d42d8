// Containers against their standard-library counterparts on the same data:
// map insert and lookup of 1,000,000 string and real keys (std::unordered_map;
// string lookups use separate records of equal text, not the inserted ones),
// list push and indexed read (std::vector of the same 16-byte records), grid
// sort by a column (std::sort of the key column). Map inserts include the
// teardown of the filled map on both sides.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/random.h"
#include "script/value/rvalue.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"

namespace {

// Key sets are built on first use and then shared, so each benchmark fetches them before its timed
// loop; otherwise a million-element build would land in the figure. Benchmarks come in pairs, the
// engine's container first and the standard one second, fed the same keys or values. Insert
// benchmarks create their map inside the loop, while lookup and read benchmarks fill their
// container once before it. Results pass through DoNotOptimize so that the compiler cannot drop
// the work.
constexpr int kCount = 1000000;
// 1,048,576, just above the million keys. The standard maps reserve the same number, so they do
// not rehash while being filled.
constexpr int32_t kBuckets = 1 << 20;
// Each figure averages over enough runs of the whole batch to be stable on a
// busy machine (the slowest batches take about half a second).
constexpr double kMinSeconds = 2.0;  // a map made with a size, as ds_map_create(n) does

const std::vector<std::string>& StringKeys() {
    static std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        k.reserve(kCount);
        // The product needs 64 bits: the last key is 999,999 * 7919 = 7,918,992,081, beyond the
        // range of int32_t. The factor keeps the keys distinct: key_0, key_7919, key_15838.
        for (int i = 0; i < kCount; ++i) k.push_back("key_" + std::to_string(static_cast<int64_t>(i) * 7919));
        return k;
    }();
    return keys;
}

const std::vector<RValue>& StringValues() {
    static std::vector<RValue> values = [] {
        std::vector<RValue> v(kCount);
        for (int i = 0; i < kCount; ++i) {
            v[i] = RValue_MakeUndefined();
            RValue_SetString(&v[i], StringKeys()[i].c_str());
        }
        return v;
    }();
    return values;
}

// The same texts in records of their own: a lookup compares text, it cannot
// find the key by its record.
const std::vector<RValue>& EqualStringValues() {
    static std::vector<RValue> values = [] {
        std::vector<RValue> v(kCount);
        for (int i = 0; i < kCount; ++i) {
            // This copy dies at the end of each pass, so the code relies on RValue_SetString not
            // to keep a pointer into it.
            std::string text = StringKeys()[i];
            v[i] = RValue_MakeUndefined();
            RValue_SetString(&v[i], text.c_str());
        }
        return v;
    }();
    return values;
}

const std::vector<double>& RealKeys() {
    static std::vector<double> keys = [] {
        std::vector<double> k(kCount);
        Random_Seed(1);
        // Steps of 0.5 with a random part below 0.25 keep the keys distinct and ascending: key 3
        // lies between 1.5 and 1.75, key 4 starts at 2.0.
        for (int i = 0; i < kCount; ++i) k[i] = i * 0.5 + Random_Real(0.25);
        return k;
    }();
    return keys;
}

// ---- map, string keys

void BM_DsMapInsertString(benchmark::State& state) {
    const auto& keys = StringValues();
    RValue one = RValue_MakeReal(1);
    for (auto _ : state) {
        CDS_Map m(kBuckets);
        for (const RValue& k : keys) m.Add(&k, &one);
        benchmark::DoNotOptimize(m.Size());
    }
}
BENCHMARK(BM_DsMapInsertString)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_StdMapInsertString(benchmark::State& state) {
    const auto& keys = StringKeys();
    for (auto _ : state) {
        std::unordered_map<std::string, double> m;
        m.reserve(kBuckets);
        for (const std::string& k : keys) m.emplace(k, 1.0);
        benchmark::DoNotOptimize(m.size());
    }
}
BENCHMARK(BM_StdMapInsertString)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_DsMapLookupString(benchmark::State& state) {
    const auto& keys = StringValues();
    RValue one = RValue_MakeReal(1);
    CDS_Map m(kBuckets);
    for (const RValue& k : keys) m.Add(&k, &one);
    // Fetched before the loop because the first call builds a million records.
    const auto& probes = EqualStringValues();
    for (auto _ : state) {
        double sum = 0;
        // The result of Find is used without a null test, which holds only while each probe's text
        // was inserted above. Each value is 1, so the sum comes to 1,000,000.
        for (const RValue& k : probes) sum += m.Find(&k)->m_value.val;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DsMapLookupString)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_StdMapLookupString(benchmark::State& state) {
    const auto& keys = StringKeys();
    std::unordered_map<std::string, double> m;
    m.reserve(kBuckets);
    for (const std::string& k : keys) m.emplace(k, 1.0);
    // Copying the vector gives each probe a string object of its own, matching the separate
    // records on the engine's side.
    const std::vector<std::string> probes(keys);
    for (auto _ : state) {
        double sum = 0;
        // A missing key would make this dereference end(), which is undefined; the probes are
        // copies of the inserted keys, so each is found.
        for (const std::string& k : probes) sum += m.find(k)->second;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StdMapLookupString)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

// ---- map, real keys

void BM_DsMapInsertReal(benchmark::State& state) {
    const auto& keys = RealKeys();
    RValue one = RValue_MakeReal(1);
    for (auto _ : state) {
        CDS_Map m(kBuckets);
        for (double d : keys) {
            RValue k = RValue_MakeReal(d);
            m.Add(&k, &one);
        }
        benchmark::DoNotOptimize(m.Size());
    }
}
BENCHMARK(BM_DsMapInsertReal)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_StdMapInsertReal(benchmark::State& state) {
    const auto& keys = RealKeys();
    for (auto _ : state) {
        std::unordered_map<double, double> m;
        m.reserve(kBuckets);
        for (double d : keys) m.emplace(d, 1.0);
        benchmark::DoNotOptimize(m.size());
    }
}
BENCHMARK(BM_StdMapInsertReal)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_DsMapLookupReal(benchmark::State& state) {
    const auto& keys = RealKeys();
    RValue one = RValue_MakeReal(1);
    CDS_Map m(kBuckets);
    for (double d : keys) {
        RValue k = RValue_MakeReal(d);
        m.Add(&k, &one);
    }
    for (auto _ : state) {
        double sum = 0;
        for (double d : keys) {
            RValue k = RValue_MakeReal(d);
            // The probe is made from the very double that was inserted, so no rounding can make
            // the lookup miss.
            sum += m.Find(&k)->m_value.val;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DsMapLookupReal)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_StdMapLookupReal(benchmark::State& state) {
    const auto& keys = RealKeys();
    std::unordered_map<double, double> m;
    m.reserve(kBuckets);
    for (double d : keys) m.emplace(d, 1.0);
    for (auto _ : state) {
        double sum = 0;
        for (double d : keys) sum += m.find(d)->second;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StdMapLookupReal)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

// ---- list

// From empty: growth, the copies it makes and the teardown included.
void BM_DsListPushFromEmpty(benchmark::State& state) {
    for (auto _ : state) {
        CDS_List l;
        for (int i = 0; i < kCount; ++i) {
            RValue v = RValue_MakeReal(i);
            l.Add(&v);
        }
        benchmark::DoNotOptimize(l.m_entries);
    }
}
BENCHMARK(BM_DsListPushFromEmpty)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_StdVectorPushFromEmpty(benchmark::State& state) {
    for (auto _ : state) {
        // No reserve here, so the vector pays for its growth as the list does.
        std::vector<RValue> v;
        for (int i = 0; i < kCount; ++i) v.push_back(RValue_MakeReal(i));
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_StdVectorPushFromEmpty)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

// Into a cleared container that keeps its storage (both keep their capacity).
void BM_DsListPushCleared(benchmark::State& state) {
    // Lives outside the loop, so the first pass still grows the list from empty and only later
    // passes reuse its storage.
    CDS_List l;
    for (auto _ : state) {
        l.Clear();
        for (int i = 0; i < kCount; ++i) {
            RValue v = RValue_MakeReal(i);
            l.Add(&v);
        }
        benchmark::DoNotOptimize(l.m_entries);
    }
}
BENCHMARK(BM_DsListPushCleared)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_StdVectorPushCleared(benchmark::State& state) {
    std::vector<RValue> v;
    for (auto _ : state) {
        v.clear();
        for (int i = 0; i < kCount; ++i) v.push_back(RValue_MakeReal(i));
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_StdVectorPushCleared)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_DsListRead(benchmark::State& state) {
    CDS_List l;
    for (int i = 0; i < kCount; ++i) {
        RValue v = RValue_MakeReal(i);
        l.Add(&v);
    }
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kCount; ++i) sum += l.Get(i)->val;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DsListRead)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_StdVectorRead(benchmark::State& state) {
    std::vector<RValue> v;
    for (int i = 0; i < kCount; ++i) v.push_back(RValue_MakeReal(i));
    for (auto _ : state) {
        double sum = 0;
        // at() tests the index and throws when it is out of range, so a bounds check is part of
        // this figure.
        for (int i = 0; i < kCount; ++i) sum += v.at(i).val;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StdVectorRead)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

// ---- grid sort: one key column of random reals

void BM_DsGridSort(benchmark::State& state) {
    // Must come before the seeding below: the first call to RealKeys seeds the same generator and
    // draws from it.
    const auto& keys = RealKeys();
    CDS_Grid g(1, kCount);
    for (auto _ : state) {
        // The sort works in place, so without a refill each later pass would get sorted input; the
        // pause keeps that refill out of the figure.
        state.PauseTiming();
        Random_Seed(3);
        // Only the number is written; the rest of the cell stays as the grid set it up. Draws can
        // repeat, so the column holds duplicates, with roughly 632,000 distinct keys.
        for (int y = 0; y < kCount; ++y) g.Cell(0, y)->val = keys[Random_Int(kCount)];
        state.ResumeTiming();
        g.Sort(0, 1);
        benchmark::DoNotOptimize(g.m_cells);
    }
}
BENCHMARK(BM_DsGridSort)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_StdSort(benchmark::State& state) {
    const auto& keys = RealKeys();
    std::vector<double> v(kCount);
    for (auto _ : state) {
        state.PauseTiming();
        // The same seed and the same draws as in BM_DsGridSort, so both sorts start from the same
        // sequence of keys.
        Random_Seed(3);
        for (int y = 0; y < kCount; ++y) v[y] = keys[Random_Int(kCount)];
        state.ResumeTiming();
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_StdSort)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

}  // namespace

// Expands to a main function, so this file has to be linked as a program of its own, apart from
// the other benchmarks.
BENCHMARK_MAIN();
