/*
 * Finds paths over the home scene's grid with A*, either on a worker that is polled by id or with
 * the caller waiting. Both ways register an id in m_ThreadDict and run FindPath as a job, which
 * stores the finished path under that id. The heaps and the node store are shared, so s_SearchLock
 * lets one search run at a time. s_ResultLock guards only the results, so polling doesn't wait for
 * a search; where both are needed, s_SearchLock is taken first.
 */
#include "worldmap/pathfinding/AStarPathFinding.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "worldmap/pathfinding/PointManager.h"

namespace CV::PathFinding {

using engine::Vector2Int;

namespace {
// Above any G a grid of the largest size can reach, so F = G + H stays inside int.
constexpr long long kMaxH = 1LL << 30;
}  // namespace

// Queued jobs hold a plain pointer to this object, so they must finish before it goes.
AStarPathFinding::~AStarPathFinding() { WaitForTasks(); }

void AStarPathFinding::Initialize() {
    // A script may run it again while a search holds the heaps.
    std::lock_guard lock(s_SearchLock);
    m_MazeArray = Grid::CityGridManager::GetHomeSceneInstance();
    const int cells = m_MazeArray ? m_MazeArray->SquareSize() * m_MazeArray->SquareSize() : 0;
    CloseList = BinaryHeap(cells);
    OpenList = BinaryHeap(cells);
    surroundPoints.reserve(4);
    // Made here on the main thread, so no worker creates it.
    PointManager::Instance();
}

void AStarPathFinding::Clear() { throw std::logic_error("AStarPathFinding.Clear is not implemented"); }

// The caller must hold s_SearchLock, because the closed list and node store are read here.
bool AStarPathFinding::Passable(const Grid::CityGridManager* grid, const Point& start, int x, int y) {
    // The sum is 0 for the start cell itself and 1 for its four side neighbours, which pass; a
    // diagonal gives 2 and fails. Widening first keeps distant coordinates from overflowing.
    if (std::abs(static_cast<long long>(x) - start.X) + std::abs(static_cast<long long>(y) - start.Y) > 1) return false;
    if (!grid || !grid->IsRoad(x, y)) return false;
    auto& store = PointManager::Instance();
    // A cell without a node has not been visited, so it can't be closed.
    if (!store.Find(x, y)) return true;
    return !CloseList.Exists(store.SlotOf(x, y));
}

// Refills the shared surroundPoints and m_SurroundSlots, with matching entries at the same index.
// The caller must hold s_SearchLock.
void AStarPathFinding::FillNeighbours(const Grid::CityGridManager* grid, const Point& point) {
    auto& store = PointManager::Instance();
    surroundPoints.clear();
    m_SurroundSlots.clear();
    const long long cx = point.X, cy = point.Y;
    for (long long lx = cx - 1; lx <= cx + 1; ++lx) {
        for (long long ly = cy - 1; ly <= cy + 1; ++ly) {
            // A node at the edge of the int range has no neighbour past it.
            if (lx < INT_MIN || lx > INT_MAX || ly < INT_MIN || ly > INT_MAX) continue;
            const int x = static_cast<int>(lx), y = static_cast<int>(ly);
            if (!Passable(grid, point, x, y)) continue;
            const int slot = store.SlotOf(x, y);
            m_SurroundSlots.push_back(slot);
            surroundPoints.push_back(store.At(slot));
        }
    }
}

std::vector<Point> AStarPathFinding::GetSurrroundPoints(const Point& point, bool) {
    std::lock_guard lock(s_SearchLock);
    auto grid = Grid::CityGridManager::GetHomeSceneInstance();
    FillNeighbours(grid.get(), point);
    // Returned by value, so the caller's list survives the next refill.
    return surroundPoints;
}

bool AStarPathFinding::CanArrive(const Point& start, int x, int y, bool) {
    std::lock_guard lock(s_SearchLock);
    auto grid = Grid::CityGridManager::GetHomeSceneInstance();
    return Passable(grid.get(), start, x, y);
}

bool AStarPathFinding::IsObstacleGrid(int x, int y) const {
    // Takes no search lock, as only the grid is read. Without a grid every cell counts as an
    // obstacle.
    auto grid = Grid::CityGridManager::GetHomeSceneInstance();
    return !grid || !grid->IsRoad(x, y);
}

// Follows parents from the given node back to where the search began, with both ends included. It
// reads the node store, so s_SearchLock must still be held or another search could replace the
// nodes.
std::vector<AStarPathFinding::ResultPoint> AStarPathFinding::PathOf(const Point& node) {
    auto& store = PointManager::Instance();
    std::vector<ResultPoint> path;
    Point current = node;
    for (;;) {
        path.emplace_back(current.X, current.Y);
        if (!current.HasParent()) break;
        current = store.At(current.mParentSlot);
    }
    return path;
}

Point AStarPathFinding::FindPath(Vector2Int startGrid, Vector2Int endGrid, bool, int threadId) {
    return Instance().FindPath(Grid::CityGridManager::GetHomeSceneInstance(), startGrid, endGrid, threadId);
}

Point AStarPathFinding::FindPath(const std::shared_ptr<Grid::CityGridManager>& grid, Vector2Int startGrid, Vector2Int endGrid,
                                 int threadId) {
    std::lock_guard lock(s_SearchLock);
    auto& store = PointManager::Instance();
    OpenList.Clear();
    CloseList.Clear();
    // Starts a fresh set of nodes for this search; the slots below are asked for only after that.
    store.Begin(grid ? grid->SquareSize() : 0);
    m_LastExpansions = 0;
    const int startSlot = store.SlotOf(startGrid.x, startGrid.y);
    const int endSlot = store.SlotOf(endGrid.x, endGrid.y);
    // Carries on after the error, so that a waiting id is still marked done at the end.
    if (!grid) engine::Debug::LogError("AStarPathFinding: there is no home-scene grid to search");

    if (grid && startSlot != endSlot) {
        const Grid::CityGridManager& cells = *grid;
        const long long size = cells.SquareSize(), half = size / 2;
        const long long endX = endGrid.x, endY = endGrid.y;
        // The starting cell's grid value is not tested, while the end must pass the test below to
        // be reached.
        OpenList.Enqueue(startSlot, 0);
        while (OpenList.Count() > 0) {
            const int slot = OpenList.Dequeue();
            ++m_LastExpansions;
            const Point current = store.At(slot);
            CloseList.Enqueue(slot, current.F);
            // Side neighbours in the order (X-1, Y), (X, Y-1), (X, Y+1), (X+1, Y).
            const long long nx[4] = {current.X - 1LL, current.X, current.X, current.X + 1LL};
            const long long ny[4] = {current.Y, current.Y - 1LL, current.Y + 1LL, current.Y};
            for (int k = 0; k < 4; ++k) {
                // Nodes are centred on 0 but the grid is indexed from 0. With size 10, node (-5,
                // 0) becomes index (0, 5).
                const long long i = nx[k] + half, j = ny[k] + half;
                if (i < 0 || j < 0 || i >= size || j >= size) continue;
                const int v = cells.GetGridValue(static_cast<int>(i), static_cast<int>(j));
                if (v != 2 && v != 3) continue;
                // Must give the same number as SlotOf for this cell, because endSlot comes from
                // there. Index (0, 5) at size 10 is slot 5.
                const int next = static_cast<int>(i * size + j);
                // A cell no node of this search holds is in neither list.
                if (store.Holds(next) && (CloseList.Exists(next) || OpenList.Exists(next))) continue;
                auto& record = store.Take(next);
                record.parent = slot;
                record.G = current.G + STEP;
                // An end far off the grid must not overflow F.
                record.F = record.G + static_cast<int>(std::min(kMaxH, 10 * (std::llabs(nx[k] - endX) + std::llabs(ny[k] - endY))));
                OpenList.Enqueue(next, record.F);
            }
            // Stops once the end is queued, since its parent is already set by then.
            if (OpenList.Exists(endSlot)) break;
        }
    }
    const Point result = store.At(endSlot);
    // Ids start at 1, so a caller that passes 0 gets only the returned node. A result whose id is
    // not registered is dropped.
    if (threadId > 0) {
        auto path = PathOf(result);
        std::lock_guard resultLock(s_ResultLock);
        if (auto it = m_ThreadDict.find(threadId); it != m_ThreadDict.end()) {
            it->second.IsDone = true;
            it->second.Result = std::move(path);
        }
    }
    return result;
}

// Counts up and returns to 1 after INT_MAX, so an id never becomes 0 or negative. The sum is
// unsigned because a signed one would overflow there.
int AStarPathFinding::GetThreadId() {
    unsigned next = static_cast<unsigned>(m_CurrThreadId) + 1u;
    if (next > static_cast<unsigned>(INT_MAX)) next = 1;
    m_CurrThreadId = static_cast<int>(next);
    return m_CurrThreadId;
}

void AStarPathFinding::WaitForTasks() {
    for (auto& task : m_Tasks) task.Wait();
    m_Tasks.clear();
}

int AStarPathFinding::GoToTargetPosAsync(int targetX, int targetY, int startX, int startY) {
    const int id = GetThreadId();
    {
        std::lock_guard lock(s_ResultLock);
        // Registered before the job starts, or a quick search would find no entry for its result.
        // Since ids come round again, a leftover entry with the same id is replaced.
        m_ThreadDict.insert_or_assign(id, ThreadResult(false));
    }
    // Drops the handles of finished jobs so that the list doesn't grow with each request.
    std::erase_if(m_Tasks, [](const engine::jobs::TaskHandle& task) { return task.IsDone(); });
    // The grid is taken and the node store made here, so the worker never reads the
    // registry nor creates a single instance.
    auto grid = Grid::CityGridManager::GetHomeSceneInstance();
    PointManager::Instance();
    m_Tasks.push_back(engine::jobs::Run([this, grid, target = Vector2Int(targetX, targetY), start = Vector2Int(startX, startY), id] {
        // Searches backwards, from the target to the start, so following parents yields the path
        // in walking order. For start (1, 0) and target (3, 0) on a straight road it is (1, 0),
        // (2, 0), (3, 0).
        FindPath(grid, target, start, id);
    }));
    return id;
}

std::vector<AStarPathFinding::ResultPoint> AStarPathFinding::GoToTargetPosSync(int targetX, int targetY, int beloneGridPosX,
                                                                               int beloneGridPosY) {
    const int id = GetThreadId();
    {
        // The lock ends with this block; held during the wait below, it would block the job when
        // it stores its result.
        std::lock_guard lock(s_ResultLock);
        m_ThreadDict.insert_or_assign(id, ThreadResult(false));
    }
    auto grid = Grid::CityGridManager::GetHomeSceneInstance();
    PointManager::Instance();
    engine::jobs::Run([this, grid, target = Vector2Int(targetX, targetY), start = Vector2Int(beloneGridPosX, beloneGridPosY), id] {
        FindPath(grid, target, start, id);
    }).Wait();
    std::lock_guard lock(s_ResultLock);
    // Removes the entry while taking its path, so synchronous calls leave nothing behind in the
    // table.
    auto node = m_ThreadDict.extract(id);
    return node ? std::move(node.mapped().Result) : std::vector<ResultPoint>{};
}

bool AStarPathFinding::CanToTargetPosSync(int targetX, int targetY, int beloneGridPosX, int beloneGridPosY, int& nodeCount) {
    const auto path = GoToTargetPosSync(targetX, targetY, beloneGridPosX, beloneGridPosY);
    nodeCount = static_cast<int>(path.size());
    const bool same = targetX == beloneGridPosX && targetY == beloneGridPosY;
    // A single point means arrival only if start and target are the same cell; otherwise the path
    // needs at least one step. nodeCount is set either way and includes both ends.
    return !path.empty() && (same || path.size() > 1);
}

// Distinguishes three cases: valid is false for an unknown or already collected id, true with no
// value while the search is pending, and true with the path once done. A path is handed out once,
// as its entry is then erased.
std::optional<std::vector<AStarPathFinding::ResultPoint>> AStarPathFinding::GetResult(int threadId, bool& valid) {
    std::lock_guard lock(s_ResultLock);
    auto it = m_ThreadDict.find(threadId);
    valid = it != m_ThreadDict.end();
    if (!valid || !it->second.IsDone) return std::nullopt;
    auto result = std::move(it->second.Result);
    m_ThreadDict.erase(it);
    return result;
}

}  // namespace CV::PathFinding
