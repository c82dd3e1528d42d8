// Route search on a 200 x 200 motion-planning grid with a quarter of the
// cells walled at random, corner to corner: mp_grid_path (breadth-first fill
// and walk back, route written into a path) against a plain A* over a
// std::vector<int> grid with the same moves (no diagonal past a blocked
// side), unit steps and a Chebyshev (or Manhattan) estimate, writing the
// route into a std::vector of points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <queue>
#include <random>
#include <vector>

#include "motion/mp_grid.h"
#include "motion/path.h"

namespace {

constexpr int32_t kSide = 200;
constexpr int32_t kCell = 10;
constexpr int32_t kStart = 5, kGoal = kSide * kCell - 5;

// Walls by cell, column-major like the grid; the two corners stay free.
const std::vector<int>& Walls() {
    static std::vector<int> walls = [] {
        std::vector<int> w(kSide * kSide, 0);
        std::mt19937 random(20261213);
        std::uniform_int_distribution<int> percent(0, 99);
        for (int& cell : w) cell = percent(random) < 25 ? -1 : 0;
        w.front() = 0;
        w.back() = 0;
        return w;
    }();
    return walls;
}

int32_t MakeGrid() {
    const int32_t id = MPGrid_Create(0, 0, kSide, kSide, kCell, kCell);
    const std::vector<int>& walls = Walls();
    for (int32_t h = 0; h < kSide; ++h)
        for (int32_t v = 0; v < kSide; ++v)
            if (walls[h * kSide + v] < 0) MPGrid_AddCell(id, h, v);
    return id;
}

void EngineSearch(benchmark::State& state, bool diagonals) {
    const int32_t id = MakeGrid();
    CPath path;
    bool found = false;
    for (auto _ : state) {
        found = MPGrid_Path(id, &path, kStart, kStart, kGoal, kGoal, diagonals);
        benchmark::DoNotOptimize(found);
    }
    if (!found) state.SkipWithError("no route");
    state.counters["points"] = path.GetCount();
    MPGrid_Destroy(id);
}

struct Point {
    float x, y;
};

// A* over the wall grid; answers the route as points (start, cell centres, goal).
bool PlainAStar(const std::vector<int>& walls, bool diagonals, std::vector<Point>& route) {
    const int32_t n = kSide;
    const int32_t start = (kStart / kCell) * n + kStart / kCell, goal = (kGoal / kCell) * n + kGoal / kCell;
    std::vector<int> cost(walls.size(), -1), from(walls.size(), -1);
    using Entry = std::pair<int, int>;  // estimate, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int gh = goal / n, gv = goal % n;
    auto estimate = [&](int c) {
        const int dh = std::abs(c / n - gh), dv = std::abs(c % n - gv);
        return diagonals ? std::max(dh, dv) : dh + dv;
    };
    cost[start] = 0;
    open.push({estimate(start), start});
    static const int kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    while (!open.empty()) {
        const auto [f, c] = open.top();
        open.pop();
        if (c == goal) break;
        if (f > cost[c] + estimate(c)) continue;  // a stale entry
        const int h = c / n, v = c % n;
        for (int k = 0; k < (diagonals ? 8 : 4); ++k) {
            const int nh = h + kSteps[k][0], nv = v + kSteps[k][1];
            if (nh < 0 || nh >= n || nv < 0 || nv >= n || walls[nh * n + nv] < 0) continue;
            if (k >= 4 && (walls[h * n + nv] < 0 || walls[nh * n + v] < 0)) continue;
            const int next = nh * n + nv;
            if (cost[next] >= 0 && cost[next] <= cost[c] + 1) continue;
            cost[next] = cost[c] + 1;
            from[next] = c;
            open.push({cost[next] + estimate(next), next});
        }
    }
    if (cost[goal] < 0) return false;
    route.clear();
    route.push_back({static_cast<float>(kGoal), static_cast<float>(kGoal)});
    for (int c = from[goal]; c != start && c >= 0; c = from[c])
        route.push_back({static_cast<float>((c / n) * kCell + kCell / 2), static_cast<float>((c % n) * kCell + kCell / 2)});
    route.push_back({static_cast<float>(kStart), static_cast<float>(kStart)});
    std::reverse(route.begin(), route.end());
    return true;
}

void PlainSearch(benchmark::State& state, bool diagonals) {
    const std::vector<int>& walls = Walls();
    std::vector<Point> route;
    bool found = false;
    for (auto _ : state) {
        found = PlainAStar(walls, diagonals, route);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(route.data());
    }
    if (!found) state.SkipWithError("no route");
    state.counters["points"] = static_cast<double>(route.size());
}

void BM_MpGridPath(benchmark::State& state) { EngineSearch(state, state.range(0) != 0); }
void BM_PlainAStar(benchmark::State& state) { PlainSearch(state, state.range(0) != 0); }

BENCHMARK(BM_MpGridPath)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainAStar)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
