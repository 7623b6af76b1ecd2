/*
 * Checks the road search from several sides: fixed small cases, results fetched by id from
 * background tasks, grids changed or destroyed during a search, and the heap that decides between
 * equal costs. The search starts at the target, so the node it returns is the walker's start and
 * following parents leads to the target. Random grids are also solved by a plain second search,
 * and both must give the same path cell for cell. Home-scene grid, node store and result table are
 * shared between tests, so the fixture waits for tasks before it removes the grid.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <thread>
#include <unordered_map>

#include "support/LogCapture.h"
#include "worldmap/grid/CityGridManager.h"
#include "worldmap/pathfinding/AStarPathFinding.h"
#include "worldmap/pathfinding/BinaryHeap.h"
#include "worldmap/pathfinding/PointManager.h"

using CV::Grid::CityGridManager;
using CV::PathFinding::AStarPathFinding;
using CV::PathFinding::BinaryHeap;
using engine::Vector2Int;
using RP = AStarPathFinding::ResultPoint;
using GT = CityGridManager::GridType;

namespace {

class PathFinding : public ::testing::Test {
protected:
    void SetUp() override {
        CityGridManager::DestroyInstance(CityGridManager::HomeSceneGridKey);
        grid = CityGridManager::CreateInstance(CityGridManager::HomeSceneGridKey, 20, 2, {});
    }
    void TearDown() override {
        // Searches left running would otherwise carry over into the next test, which makes a new
        // grid under the same key.
        AStarPathFinding::Instance().WaitForTasks();
        CityGridManager::DestroyInstance(CityGridManager::HomeSceneGridKey);
    }
    AStarPathFinding& finder() { return AStarPathFinding::Instance(); }
    std::shared_ptr<CityGridManager> grid;
};

TEST_F(PathFinding, SearchCases) {
    grid->SetOneGridAreaType(GT::FreeRoad, 0, 0, 5, 1);
    EXPECT_EQ(finder().GoToTargetPosSync(3, 3, 3, 3), (std::vector<RP>{{3, 3}}));
    // The first pair of arguments is the target and the second the start, while the answer is
    // listed from start to target.
    EXPECT_EQ(finder().GoToTargetPosSync(4, 0, 0, 0), (std::vector<RP>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // A target off the road is still the first node; a start off the road is never reached.
    EXPECT_EQ(finder().GoToTargetPosSync(5, 1, 3, 0), (std::vector<RP>{{3, 0}}));
    EXPECT_EQ(finder().GoToTargetPosSync(5, 0, 3, 0), (std::vector<RP>{{3, 0}, {4, 0}, {5, 0}}));
    EXPECT_EQ(finder().GoToTargetPosSync(0, 0, 0, 1), (std::vector<RP>{{0, 1}}));
}

TEST_F(PathFinding, NeighboursAndArrivalFromTheScripts) {
    grid->SetOneGridAreaType(GT::FreeRoad, 0, 0, 3, 1);
    grid->SetOneGridAreaType(GT::FreeRoad, 1, 1, 1, 1);
    finder().FindPath({0, 0}, {0, 0}, false, 0);  // a fresh node set
    const auto around = finder().GetSurrroundPoints(CV::PathFinding::Point(1, 0), false);
    std::vector<Vector2Int> cells;
    for (const auto& p : around) cells.emplace_back(p.X, p.Y);
    // The cell itself passes the distance test; it is a road and not closed yet.
    EXPECT_EQ(cells, (std::vector<Vector2Int>{{0, 0}, {1, 0}, {1, 1}, {2, 0}}));
    EXPECT_FALSE(finder().CanArrive(CV::PathFinding::Point(1, 0), 2, 1, false));  // diagonal
    EXPECT_FALSE(finder().CanArrive(CV::PathFinding::Point(1, 0), 1, -1, false));  // not a road
    EXPECT_TRUE(finder().IsObstacleGrid(1, -1));
    // Adding or subtracting 1 at these limits would overflow an int, so the neighbour scan has to
    // cope with them and find nothing.
    EXPECT_TRUE(finder().GetSurrroundPoints(CV::PathFinding::Point(INT_MAX, INT_MIN), false).empty());
}

TEST_F(PathFinding, CanToTargetTellsAReachedTarget) {
    grid->SetOneGridAreaType(GT::FreeRoad, 0, 0, 3, 1);
    grid->SetOneGridAreaType(GT::FreeRoad, 5, 0, 3, 1);
    int count = -1;
    EXPECT_FALSE(finder().CanToTargetPosSync(7, 0, 0, 0, count));
    // The count is the length of the answered path, and an unreached target still answers the
    // start cell. A count of 1 therefore also fits start and target being the same, as in the last
    // case; only the return value tells them apart.
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(finder().CanToTargetPosSync(2, 0, 0, 0, count));
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(finder().CanToTargetPosSync(9, 9, 9, 9, count));
    EXPECT_EQ(count, 1);
}

TEST_F(PathFinding, AsyncResultsAreAnsweredOnce) {
    grid->SetOneGridAreaType(GT::FreeRoad, -5, 0, 10, 1);
    const int a = finder().GoToTargetPosAsync(4, 0, -5, 0);
    // The overload with vectors keeps the order target, then start, so the answer below begins at
    // -3.
    const int b = finder().GoToTargetPosAsync(Vector2Int(-5, 0), Vector2Int(-3, 0));
    EXPECT_EQ(b, a + 1);
    finder().WaitForTasks();
    bool valid = false;
    auto ra = AStarPathFinding::GetResult(a, valid);
    EXPECT_TRUE(valid);
    ASSERT_TRUE(ra);
    EXPECT_EQ(ra->size(), 10u);
    auto rb = AStarPathFinding::GetResult(b, valid);
    ASSERT_TRUE(rb);
    EXPECT_EQ(*rb, (std::vector<RP>{{-3, 0}, {-4, 0}, {-5, 0}}));
    // Fetching a result removes it: the second call for the same id gives nothing and sets valid
    // to false.
    EXPECT_FALSE(AStarPathFinding::GetResult(a, valid));
    EXPECT_FALSE(valid);
}

TEST_F(PathFinding, WithoutAHomeGridTheEndCellAloneIsAnswered) {
    CityGridManager::DestroyInstance(CityGridManager::HomeSceneGridKey);
    testing_support::LogCapture log;
    EXPECT_EQ(finder().GoToTargetPosSync(3, 0, 0, 0), (std::vector<RP>{{0, 0}}));
    EXPECT_TRUE(log.Contains("no home-scene grid"));
}

TEST_F(PathFinding, DestroyingTheGridDuringSearchesFreesNothingInUse) {
    grid->SetOneGridAreaType(GT::FreeRoad, -10, -10, 20, 20);
    std::vector<int> ids;
    for (int k = 0; k < 8; ++k) ids.push_back(finder().GoToTargetPosAsync(9, 9, -10, -10));
    CityGridManager::DestroyInstance(CityGridManager::HomeSceneGridKey);
    // With the key gone and this pointer dropped, the test holds no reference to the grid any
    // more; the searches must keep it alive themselves.
    grid.reset();
    finder().WaitForTasks();
    for (int id : ids) {
        bool valid = false;
        auto r = AStarPathFinding::GetResult(id, valid);
        ASSERT_TRUE(r);
        // From corner to corner it is 19 steps along each axis, plus the first cell: 39.
        EXPECT_EQ(r->size(), 39u);
    }
}

TEST_F(PathFinding, AsyncSearchesWhileTheMainThreadWritesCells) {
    grid->SetOneGridAreaType(GT::FreeRoad, -10, -10, 20, 20);
    std::vector<int> ids;
    for (int k = 0; k < 20; ++k) {
        ids.push_back(finder().GoToTargetPosAsync(9, 9, -10, -10));
        // Both coordinates stay within -9 to 8, so row -10 and column 9 remain road. A way to (9,
        // 9) is open whatever the timing, but its length can vary, so only the last cell is
        // checked.
        for (int c = 0; c < 50; ++c) grid->SetOneGridAreaType(c % 2 ? GT::Building : GT::FreeRoad, (k + c) % 18 - 9, c % 18 - 9);
    }
    finder().WaitForTasks();
    for (int id : ids) {
        bool valid = false;
        auto r = AStarPathFinding::GetResult(id, valid);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->back(), RP(9, 9));
    }
}

// A second finder shares the node store, and a script may initialise the finder again while
// searches run: both wait for the one search lock.
TEST_F(PathFinding, SecondFindersAndReinitialisingWaitForRunningSearches) {
    grid->SetOneGridAreaType(GT::FreeRoad, -10, -10, 20, 20);
    auto other = AStarPathFinding::Create();
    other->Initialize();
    std::vector<int> ids;
    for (int k = 0; k < 6; ++k) {
        ids.push_back(finder().GoToTargetPosAsync(9, 9, -10, -10));
        // Ids and results are static and shared by both finders, so one list can hold the ids of
        // both. This route joins the other two corners and is also 39 cells long.
        ids.push_back(other->GoToTargetPosAsync(-10, 9, 9, -10));
        finder().Initialize();
    }
    finder().WaitForTasks();
    other->WaitForTasks();
    for (int id : ids) {
        bool valid = false;
        auto r = AStarPathFinding::GetResult(id, valid);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->size(), 39u);
    }
}

TEST(SearchIds, StartAtOneAndWrapToOne) {
    AStarPathFinding::SetCurrentThreadId(0);
    EXPECT_EQ(AStarPathFinding::GetThreadId(), 1);
    // After INT_MAX the counter goes back to 1, so an id is neither zero nor negative.
    AStarPathFinding::SetCurrentThreadId(INT_MAX - 1);
    EXPECT_EQ(AStarPathFinding::GetThreadId(), INT_MAX);
    EXPECT_EQ(AStarPathFinding::GetThreadId(), 1);
}

// Heap order on equal F: sequences of enqueue (key, f) and dequeue (-1).
TEST(BinaryHeapOrder, EqualKeysDequeueInSiftOrder) {
    struct Case {
        std::vector<std::pair<int, int>> ops;
        std::vector<int> out;
    };
    // In the first case the heap is 1, 2, 3, 4 with equal F. Taking 1 moves the last entry, 4, to
    // the root, and as no child is strictly smaller it stays there; then 3 and 2 follow in the
    // same way.
    const std::vector<Case> cases = {
        {{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}, {1, 4, 3, 2}},
        {{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {-1, 0}, {-1, 0}, {-1, 0}}, {1, 7, 6}},
        {{{1, 7}, {2, 5}, {3, 5}, {-1, 0}, {4, 5}, {-1, 0}, {-1, 0}, {-1, 0}}, {2, 3, 4, 1}},
        {{{1, 3}, {2, 1}, {3, 1}, {4, 2}, {5, 1}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}, {2, 5, 3, 4, 1}},
    };
    for (const auto& c : cases) {
        BinaryHeap heap(0);
        std::vector<int> out;
        for (auto [key, f] : c.ops) {
            // A negative key stands for a dequeue, and its f is not used.
            if (key < 0)
                out.push_back(heap.Dequeue());
            else
                heap.Enqueue(key, f);
        }
        EXPECT_EQ(out, c.out);
    }
}

TEST(BinaryHeapOrder, StoreGrowthShrinkAndErrors) {
    EXPECT_THROW(BinaryHeap(-1), std::out_of_range);
    BinaryHeap heap(0);
    EXPECT_THROW(heap.Dequeue(), std::logic_error);
    // F falls as the key rises, so key 12 leaves first. After ten dequeues keys 0, 1 and 2 remain,
    // so Exists(0) at the end really tests Clear.
    for (int k = 0; k < 13; ++k) heap.Enqueue(k, 13 - k);
    EXPECT_EQ(heap.Capacity(), 24);
    EXPECT_TRUE(heap.Exists(3));
    EXPECT_EQ(heap.Get(30), -1);
    // The true argument lets the store shrink while it empties: 24 places become 6 for three
    // entries.
    for (int k = 0; k < 10; ++k) heap.Dequeue(true);
    EXPECT_EQ(heap.Count(), 3);
    EXPECT_EQ(heap.Capacity(), 6);
    heap.Clear();
    EXPECT_FALSE(heap.Exists(0));
}

// A literal reading of the search: hash-map node store, heap comparing through the store.
struct LiteralSearch {
    struct Node {
        // Ids can be negative, for example -1 for cell (0, -1), so INT_MIN marks "no parent"
        // instead of -1.
        int parent = INT_MIN, F = 0, G = 0, H = 0, X = 0, Y = 0;
    };
    std::unordered_map<int, Node> nodes;
    std::vector<int> items;
    std::unordered_map<int, bool> openSet, closeSet;
    const CityGridManager& grid;
    explicit LiteralSearch(const CityGridManager& g) : grid(g) {}

    // Unique only while y lies within -500 to 499: (0, 500) and (1, -500) would both give 500. The
    // seeded grids are at most 32 cells wide.
    static int Id(int x, int y) { return x * 1000 + y; }
    // An existing node is returned untouched, so its parent and costs survive when a neighbour
    // looks at it again.
    Node& Create(int x, int y) {
        auto [it, added] = nodes.try_emplace(Id(x, y));
        if (added) it->second = Node{INT_MIN, 0, 0, 0, x, y};
        return it->second;
    }
    void Push(int id) {
        items.push_back(id);
        std::size_t n = items.size() - 1;
        // Strictly less: an entry with equal F stays below the older one. Changing this to <=
        // would change which of several equally short paths is found.
        while (n > 0 && nodes[items[n]].F < nodes[items[(n - 1) / 2]].F) {
            std::swap(items[n], items[(n - 1) / 2]);
            n = (n - 1) / 2;
        }
        openSet[id] = true;
    }
    // Needs a non-empty heap, which the loop in Run ensures.
    int Pop() {
        int id = items[0];
        items[0] = items.back();
        items.pop_back();
        std::size_t n = 0, c = 1;
        while (c < items.size()) {
            // On a tie the left child is chosen, and on a tie with the parent nothing moves.
            if (c + 1 < items.size() && nodes[items[c + 1]].F < nodes[items[c]].F) ++c;
            if (nodes[items[c]].F >= nodes[items[n]].F) break;
            std::swap(items[n], items[c]);
            n = c;
            c = 2 * n + 1;
        }
        openSet.erase(id);
        return id;
    }
    // Takes the target as s and the walker's start as e. Nothing is cleared between runs, so each
    // object is good for one search.
    std::vector<RP> Run(Vector2Int s, Vector2Int e) {
        Create(s.x, s.y);
        Create(e.x, e.y);
        const int endId = Id(e.x, e.y);
        if (s != e) {
            Push(Id(s.x, s.y));
            while (!items.empty()) {
                const int id = Pop();
                const Node n = nodes[id];
                // Closed before the scan, because the scan also visits the cell itself at distance
                // 0 and would queue it again.
                closeSet[id] = true;
                std::vector<int> around;
                for (int x = n.X - 1; x <= n.X + 1; ++x)
                    for (int y = n.Y - 1; y <= n.Y + 1; ++y)
                        if (std::abs(x - n.X) + std::abs(y - n.Y) <= 1 && !closeSet.count(Id(x, y)) && grid.IsRoad(x, y))
                            around.push_back(Id(Create(x, y).X, y));
                for (int pid : around) {
                    // A cell that is already open keeps its first parent and cost.
                    if (openSet.count(pid)) continue;
                    Node& p = nodes[pid];
                    p.parent = id;
                    p.G = n.G + 10;
                    // With e at (2, 0), the first step from (0, 0) to (1, 0) has G = 10 and H =
                    // 10, so F = 20.
                    p.H = 10 * (std::abs(p.X - e.x) + std::abs(p.Y - e.y));
                    p.F = p.G + p.H;
                    Push(pid);
                }
                // Stops as soon as the end is queued, since its parent is set by then. If it is
                // never queued, it has no parent and the path is the end cell alone.
                if (openSet.count(endId)) break;
            }
        }
        std::vector<RP> path;
        int id = s == e ? Id(s.x, s.y) : endId;
        for (;;) {
            const Node& n = nodes[id];
            path.emplace_back(n.X, n.Y);
            if (n.parent == INT_MIN) break;
            id = n.parent;
        }
        return path;
    }
};

TEST_F(PathFinding, MatchesALiteralSearchOnSeededGrids) {
    std::mt19937 rng(20261229);
    for (int round = 0; round < 1000; ++round) {
        const int size = 8 + static_cast<int>(rng() % 25);
        auto g = CityGridManager::Make(size, 1, {});
        const int h = size / 2;
        const int density = 40 + static_cast<int>(rng() % 50);
        for (int x = -h; x < size - h; ++x)
            for (int y = -h; y < size - h; ++y)
                if (static_cast<int>(rng() % 100) < density) g->SetOneGridAreaType(rng() % 2 ? GT::FreeRoad : GT::FixedRoad, x, y);
        // Picks are not limited to roads and may coincide, so blocked ends and empty searches are
        // covered too.
        auto pick = [&] { return Vector2Int(static_cast<int>(rng() % size) - h, static_cast<int>(rng() % size) - h); };
        const Vector2Int target = pick(), start = pick();
        auto found = finder().FindPath(g, target, start, 0);
        std::vector<RP> ours;
        // The parents must be read before the next round, whose search reuses the node store.
        for (std::optional<CV::PathFinding::Point> p = found; p; p = p->ParentPoint()) ours.emplace_back(p->X, p->Y);
        LiteralSearch literal(*g);
        ASSERT_EQ(ours, literal.Run(target, start)) << "round " << round;
    }
}

TEST_F(PathFinding, GridsWiderThanTheIdStrideStayCorrect) {
    auto wide = CityGridManager::Make(1200, 1, {});
    wide->SetOneGridAreaType(GT::FreeRoad, -600, 0, 1200, 1);
    // A side branch off the road; it must not appear in the count of 1200 cells from -600 to 599.
    wide->SetOneGridAreaType(GT::FreeRoad, 0, 1, 1, 1);
    auto found = finder().FindPath(wide, {599, 0}, {-600, 0}, 0);
    int cells = 0;
    for (std::optional<CV::PathFinding::Point> p = found; p; p = p->ParentPoint()) ++cells;
    EXPECT_EQ(cells, 1200);
}

}  // namespace
