#pragma once
// A* over the road cells of the home-scene grid, four neighbours per cell, run on
// background tasks of the job system. Searches are serialised by the search lock; the result
// table has a lock of its own.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "framework/utility/Singleton.h"
#include "worldmap/grid/CityGridManager.h"
#include "worldmap/pathfinding/BinaryHeap.h"
#include "worldmap/pathfinding/Point.h"

namespace CV::PathFinding {

class AStarPathFinding : public Common::Singleton<AStarPathFinding>, public std::enable_shared_from_this<AStarPathFinding> {
public:
    static constexpr int OBLIQUE = 14;
    static constexpr int STEP = 10;

    struct ResultPoint {
        int x = 0;
        int y = 0;
        ResultPoint() = default;
        ResultPoint(int xPos, int yPos) : x(xPos), y(yPos) {}
        friend bool operator==(const ResultPoint&, const ResultPoint&) = default;
    };
    struct ThreadResult {
        bool IsDone = false;
        std::vector<ResultPoint> Result;
        explicit ThreadResult(bool isDone = false) : IsDone(isDone) {}
    };

    ~AStarPathFinding() override;
    // A finder of its own beside the single instance; it shares the node store, so every
    // finder searches under the one search lock.
    static std::shared_ptr<AStarPathFinding> Create() { return std::shared_ptr<AStarPathFinding>(new AStarPathFinding()); }

    void Initialize() override;
    void Clear() override;

    std::shared_ptr<Grid::CityGridManager> MazeArray() const { return m_MazeArray; }
    void set_MazeArray(std::shared_ptr<Grid::CityGridManager> grid) { m_MazeArray = std::move(grid); }

    std::vector<Point> GetSurrroundPoints(const Point& point, bool IsIgnoreCorner);
    bool CanArrive(const Point& start, int x, int y, bool IsIgnoreCorner);
    bool IsObstacleGrid(int x, int y) const;
    void PrintPathResult(const Point*) {}

    // Main thread: takes the home-scene grid and runs the search here.
    static Point FindPath(engine::Vector2Int startGrid, engine::Vector2Int endGrid, bool IsIgnoreCorner, int threadId);
    // Any thread: the search on a grid the caller holds.
    Point FindPath(const std::shared_ptr<Grid::CityGridManager>& grid, engine::Vector2Int startGrid, engine::Vector2Int endGrid,
                   int threadId);

    int GoToTargetPosAsync(int targetX, int targetY, int startX, int startY);
    int GoToTargetPosAsync(engine::Vector2Int targetPos, engine::Vector2Int beloneGridPos) {
        return GoToTargetPosAsync(targetPos.x, targetPos.y, beloneGridPos.x, beloneGridPos.y);
    }
    std::vector<ResultPoint> GoToTargetPosSync(int targetX, int targetY, int beloneGridPosX, int beloneGridPosY);
    // True only when the path reaches the target.
    bool CanToTargetPosSync(int targetX, int targetY, int beloneGridPosX, int beloneGridPosY, int& nodeCount);
    static std::optional<std::vector<ResultPoint>> GetResult(int threadId, bool& valid);

    static int GetThreadId();
    // Main thread: where the id counter goes on from.
    static void SetCurrentThreadId(int last) { m_CurrThreadId = last; }
    // Main thread: waits until every started search has finished.
    void WaitForTasks();
    static std::mutex& Lock() { return s_SearchLock; }
    int OpenCapacity() const { return OpenList.Capacity(); }
    // Cells taken from the open list by the last search.
    long long LastExpansions() const { return m_LastExpansions; }

private:
    friend class Common::Singleton<AStarPathFinding>;
    AStarPathFinding() = default;

    void FillNeighbours(const Grid::CityGridManager* grid, const Point& point);
    bool Passable(const Grid::CityGridManager* grid, const Point& start, int x, int y);
    static std::vector<ResultPoint> PathOf(const Point& node);

    std::shared_ptr<Grid::CityGridManager> m_MazeArray;
    BinaryHeap CloseList{0};
    BinaryHeap OpenList{0};
    std::vector<Point> surroundPoints;
    std::vector<int> m_SurroundSlots;
    long long m_LastExpansions = 0;
    std::vector<engine::jobs::TaskHandle> m_Tasks;

    static inline std::mutex s_SearchLock;
    static inline std::mutex s_ResultLock;
    static inline std::map<int, ThreadResult> m_ThreadDict;
    static inline int m_CurrThreadId = 0;
};

}  // namespace CV::PathFinding
