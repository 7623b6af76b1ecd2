// The path finder against a textbook binary-heap A* over the same grid, neighbours and
// heuristic; and the synchronous hand-off against a direct search.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "worldmap/grid/CityGridManager.h"
#include "worldmap/pathfinding/AStarPathFinding.h"

using CV::Grid::CityGridManager;
using CV::PathFinding::AStarPathFinding;
using engine::Vector2Int;

namespace {

// The values travel as plain integers through the benchmark arguments and are cast back in
// Directed, so the reported names show 0, 1 and 2 in this order.
enum Pattern { AllRoad, Lattice, Blocked };

struct Setup {
    std::shared_ptr<CityGridManager> grid;
    Vector2Int from, to;  // grid positions
};

// Breadth-first search over the four neighbours. Grid positions are centred, so adding h makes
// them array indices: with size 100, (-50, -50) is index 0 and (49, 49) is index 9999.
bool Reachable(const CityGridManager& g, Vector2Int a, Vector2Int b) {
    const int s = g.SquareSize(), h = s / 2;
    std::vector<char> seen(static_cast<std::size_t>(s) * s, 0);
    std::deque<Vector2Int> q{a};
    seen[static_cast<std::size_t>(a.x + h) * s + (a.y + h)] = 1;
    while (!q.empty()) {
        const Vector2Int c = q.front();
        q.pop_front();
        if (c == b) return true;
        const Vector2Int next[4] = {{c.x - 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}, {c.x + 1, c.y}};
        for (const auto& n : next) {
            // Also the only bounds check: the index below is valid only if IsRoad is false for
            // positions off the grid.
            if (!g.IsRoad(n.x, n.y)) continue;
            auto& mark = seen[static_cast<std::size_t>(n.x + h) * s + (n.y + h)];
            if (!mark) {
                // Marked when queued, not when taken out, so a cell enters the queue at most once.
                mark = 1;
                q.push_back(n);
            }
        }
    }
    return false;
}

// Tries seeds from 7 upwards until the goal can be reached. mt19937 gives the same sequence
// everywhere, so both benchmarks search the same grid for the same arguments. The other two
// patterns draw nothing and succeed at the first seed.
Setup Make(int size, Pattern pattern) {
    const int h = size / 2;
    for (unsigned seed = 7;; ++seed) {
        Setup s{CityGridManager::Make(size, 1, {}), {-h, -h}, {size - 1 - h, size - 1 - h}};
        std::mt19937 rng(seed);
        for (int i = 0; i < size; ++i) {
            for (int j = 0; j < size; ++j) {
                bool road = true;
                if (pattern == Lattice) road = i % 5 == 0 || j % 5 == 0;
                // Leaves out about one cell in five.
                if (pattern == Blocked) road = rng() % 100 >= 20;
                if (road) s.grid->SetOneGridAreaType(CityGridManager::GridType::FreeRoad, i - h, j - h);
            }
        }
        // The far corner is off the lattice, since 99 % 5 is 4. With size 100 the goal moves to
        // local 95, grid position 45, where two roads cross.
        if (pattern == Lattice) s.to = {(size - 1) / 5 * 5 - h, (size - 1) / 5 * 5 - h};
        // The random pattern may have left out either end, so both are made road before the
        // reachability test.
        s.grid->SetOneGridAreaType(CityGridManager::GridType::FreeRoad, s.from.x, s.from.y);
        s.grid->SetOneGridAreaType(CityGridManager::GridType::FreeRoad, s.to.x, s.to.y);
        if (Reachable(*s.grid, s.from, s.to)) return s;
    }
}

// Textbook A*: (f, cell) min-queue with lazy deletion, dense arrays, stops when the goal is popped.
struct Textbook {
    std::vector<int> g;
    std::vector<int> parent;
    std::vector<char> closed;
    // Counts cells closed in the latest Run, not a sum over runs.
    long long expansions = 0;

    // Returns the path cost at 10 per step, or INT32_MAX when the goal cannot be reached.
    int Run(const CityGridManager& grid, Vector2Int start, Vector2Int goal) {
        const int s = grid.SquareSize(), h = s / 2;
        const std::size_t cells = static_cast<std::size_t>(s) * s;
        // All three arrays are refilled on each run, a cost that grows with the grid and not with
        // the path. Their storage is reused while the size stays the same.
        g.assign(cells, INT32_MAX);
        parent.assign(cells, -1);
        closed.assign(cells, 0);
        expansions = 0;
        auto cell = [&](int x, int y) { return (x + h) * s + (y + h); };
        // Never more than the true cost, and it changes by exactly 10 per step, so a closed cell
        // never has to be opened again. From (-50, -50) to (49, 49) it is 10 * 198 = 1980.
        auto heuristic = [&](int x, int y) { return 10 * (std::abs(x - goal.x) + std::abs(y - goal.y)); };
        using Entry = std::pair<int, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        const int startCell = cell(start.x, start.y), goalCell = cell(goal.x, goal.y);
        g[startCell] = 0;
        open.push({heuristic(start.x, start.y), startCell});
        while (!open.empty()) {
            const int c = open.top().second;
            open.pop();
            // A cell is pushed again whenever a cheaper way to it is found. The copy with the
            // lowest f comes out first, and the older ones are dropped here.
            if (closed[c]) continue;
            closed[c] = 1;
            ++expansions;
            if (c == goalCell) break;
            // The inverse of cell: with size 100, 9999 gives (99 - 50, 99 - 50) = (49, 49).
            const int x = c / s - h, y = c % s - h;
            const int nx[4] = {x - 1, x, x, x + 1}, ny[4] = {y, y - 1, y + 1, y};
            for (int k = 0; k < 4; ++k) {
                if (!grid.IsRoad(nx[k], ny[k])) continue;
                const int n = cell(nx[k], ny[k]);
                // Equal costs are dropped too, so a tie causes no second push. g[c] is finite for
                // any cell taken from the queue, so adding 10 cannot overflow.
                if (closed[n] || g[c] + 10 >= g[n]) continue;
                g[n] = g[c] + 10;
                parent[n] = c;
                open.push({g[n] + heuristic(nx[k], ny[k]), n});
            }
        }
        return g[goalCell];
    }
};

// Direction 0 searches toward local cell (0, 0), where the textbook's ties on equal f (lowest
// cell first) point at the goal; direction 1 searches away from it.
Setup Directed(const benchmark::State& state) {
    Setup s = Make(static_cast<int>(state.range(0)), static_cast<Pattern>(state.range(1)));
    if (state.range(2) == 0) std::swap(s.from, s.to);
    return s;
}

void BM_FindPath(benchmark::State& state) {
    const Setup s = Directed(state);
    auto& finder = AStarPathFinding::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(finder.FindPath(s.grid, s.from, s.to, 0));
    // Describes the last search only; the inputs do not change between iterations.
    state.counters["expansions"] = static_cast<double>(finder.LastExpansions());
}

void BM_Textbook(benchmark::State& state) {
    const Setup s = Directed(state);
    Textbook search;
    for (auto _ : state) benchmark::DoNotOptimize(search.Run(*s.grid, s.from, s.to));
    state.counters["expansions"] = static_cast<double>(search.expansions);
}

// Two sizes, three patterns and two directions make 12 cases per benchmark. The order of the
// arguments has to match range(0) to range(2) in Directed.
void Grids(benchmark::internal::Benchmark* b) {
    for (int size : {100, 1000})
        for (int pattern : {AllRoad, Lattice, Blocked})
            for (int direction : {0, 1}) b->Args({size, pattern, direction});
    b->ArgNames({"size", "pattern", "direction"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FindPath)->Apply(Grids);
BENCHMARK(BM_Textbook)->Apply(Grids);

// The synchronous call from the main thread, hand-off to a task included.
void BM_SyncHandOff(benchmark::State& state) {
    // Removes any grid still registered under this key, so the benchmark starts from its own.
    CityGridManager::DestroyInstance(CityGridManager::HomeSceneGridKey);
    auto grid = CityGridManager::CreateInstance(CityGridManager::HomeSceneGridKey, 100, 1, {});
    // The rectangle starts at (-50, -50) and is 100 by 100, which covers the whole grid.
    grid->SetOneGridAreaType(CityGridManager::GridType::FreeRoad, -50, -50, 100, 100);
    auto& finder = AStarPathFinding::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(finder.GoToTargetPosSync(49, 49, -50, -50));
    CityGridManager::DestroyInstance(CityGridManager::HomeSceneGridKey);
}
// Same size, roads and end points as BM_SyncHandOff, so the gap between the two times is what the
// hand-off adds.
void BM_DirectFindPath(benchmark::State& state) {
    auto grid = CityGridManager::Make(100, 1, {});
    grid->SetOneGridAreaType(CityGridManager::GridType::FreeRoad, -50, -50, 100, 100);
    auto& finder = AStarPathFinding::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(finder.FindPath(grid, {49, 49}, {-50, -50}, 0));
}
BENCHMARK(BM_SyncHandOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectFindPath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
