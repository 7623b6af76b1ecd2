#pragma once
// The city grid the scripts write buildings, roads and locked ground into, and ask
// placement and road questions of. Grids are registered under a key and shared-owned by
// the registry, the scripts and the path finder.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math/Color.h"
#include "worldmap/grid/GridField.h"
#include "worldmap/grid/GridManagerBase.h"

namespace CV::Grid {

class CityGridManager : public GridManagerBase, public std::enable_shared_from_this<CityGridManager> {
public:
    enum class GridType { None = 0, Building = 1, FreeRoad = 2, FixedRoad = 3, Lock = 4 };
    struct GridAreaTypeInfo {
        int gridType = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int length = 0;
    };
    struct RectInfo {
        int left = 0;
        int right = 0;
        int bottom = 0;
        int top = 0;
        int Distance() const;
        int CompareTo(const RectInfo& other) const { return other.Distance() - Distance(); }
    };

    static constexpr const char* HomeSceneGridKey = "home_scene_grid_instance";
    // Cells per side a grid or field may have; beyond it the two arrays alone would take
    // hundreds of megabytes.
    static constexpr int kMaxSquareSize = 4096;

    // Builds a grid with its field; use this rather than the constructor, the field needs
    // the shared owner.
    static std::shared_ptr<CityGridManager> Make(int squareSize, int oneGridSize, const engine::Vector3& gridOffset);
    CityGridManager(int squareSize, int oneGridSize, const engine::Vector3& gridOffset);

    static std::shared_ptr<CityGridManager> CreateInstance(const std::string& key, int squareSizeConst, int oneGridSize,
                                                           const engine::Vector3& gridOffset);
    static std::shared_ptr<CityGridManager> GetInstance(const std::string& key);
    static std::shared_ptr<CityGridManager> GetHomeSceneInstance() { return GetInstance(HomeSceneGridKey); }
    static void DestroyInstance(const std::string& key);

    void InitGrid() override;

    // Grid positions.
    bool IsRoad(int x, int y) const;
    bool IsBuilding(int x, int y) const;
    bool IsFixedRoad(int x, int y) const;
    bool IsFreeRoad(int x, int y) const;
    bool IsEmptyGrid(int x, int y) const;
    // Local positions.
    bool IsRoadByLocalGrid(long long i, long long j) const { return Is(i, j, 2) || Is(i, j, 3); }
    bool IsBuildingByLocalGrid(long long i, long long j) const { return Is(i, j, 1); }
    bool IsFixedRoadByLocalGrid(long long i, long long j) const { return Is(i, j, 3); }
    bool IsFreeRoadByLocalGrid(long long i, long long j) const { return Is(i, j, 2); }
    bool IsLockByLocalGrid(long long i, long long j) const { return Is(i, j, 4); }
    bool IsEmptyByLocalGrid(long long i, long long j) const { return Is(i, j, 0); }
    bool IsNonRoadByLocalGrid(long long i, long long j) const;

    bool IsGridAreaValid(int x, int y, int width, int length) const;
    bool HasARoadToHome(int i, int j) const;
    bool TargetIsHaveAroundNoneGrid(int x, int y) const;
    engine::Vector2Int GetTargetGridAroundNoneGrid(int x, int y) const;

    void GridPosToLocalGridPos(int lx, int ly, int& x, int& y) const;
    void LocalGridPosToGridPos(int x, int y, int& lx, int& ly) const;
    int Half() const { return m_SquareSize / 2; }

    void SetOneGridAreaType(int gridType, int pivotX, int pivotY, int width = 1, int length = 1);
    void SetOneGridAreaType(GridType gridType, int pivotX, int pivotY, int width = 1, int length = 1) {
        SetOneGridAreaType(static_cast<int>(gridType), pivotX, pivotY, width, length);
    }
    void SetGridAreasType(const std::vector<GridAreaTypeInfo>& areas);
    void BuildField();

    // Grid positions. Empty optional: the area already touches a connected road.
    std::optional<std::vector<engine::Vector2Int>> GetRoadGrids(int gridX, int gridY, int width, int length);
    void GetATargetSideRoad(int gridX, int gridY, int width, int length, int& posX, int& posY) const;
    engine::Vector2Int GetJumpRoadGrid(int gridx, int gridy) const;
    engine::Vector2Int GetRandomLinkRoad(int bottomLeftX, int bottomLeftY, int topRightX, int topRightY, bool isNearbyEmptyGrid) const;

    bool FindNearValidAreaGrid(int startX, int starY, int width, int length, int& x, int& y) const;
    const std::vector<RectInfo>& FindRects(int width, int height);
    engine::Vector2Int GetBuildableGrid(int width, int length);
    engine::Vector2Int GetRandomBuildableGrid(int width, int length);
    bool CheckAndGetValidAreaGrid(int localX, int localY, int width, int length, int& x, int& y) const;

    // Through the main camera onto the ground plane; false without a camera or a hit.
    bool TryGetGridByScreenPoint(const engine::Vector3& screenPoint, engine::Vector2Int& position) const;
    bool TryGetCursorGrid(engine::Vector2Int& position) const;
    bool TryGetCenterViewGrid(engine::Vector2Int& position) const;

    void InitDebugGrid() {}
    void SetText(int, int, const std::string&, const engine::Color&) {}
    void ShowDebugGrid();

    int SquareSizeConst = 100;
    int OneGridSizeConst = 4;
    std::shared_ptr<GridField> GridFiledIns;

private:
    bool Is(long long i, long long j, int value) const { return IsInArea(i, j) && GetGridValue(static_cast<int>(i), static_cast<int>(j)) == value; }
    static int RandomRange(int min, int max);
    static int ClampToInt(long long v);
    static std::map<std::string, std::shared_ptr<CityGridManager>>& Instances();

    std::vector<RectInfo> results;
    std::vector<int> heights;
};

}  // namespace CV::Grid
