#pragma once
// The path finder's view of the home-scene grid. Main thread only: it reads the registry.
#include <memory>

#include "engine/core/math/Vector2Int.h"
#include "engine/core/math/Vector3.h"
#include "worldmap/grid/CityGridManager.h"

namespace CV::PathFinding {

class AstarUtility {
public:
    static std::shared_ptr<Grid::CityGridManager> GetGrids() { return Grid::CityGridManager::GetHomeSceneInstance(); }
    static bool CheckGridCanArrived(int x, int y);
    static engine::Vector3 GetPositionByGrid(int x, int y);
    static engine::Vector2Int GetGridByPosition(const engine::Vector3& position);
};

}  // namespace CV::PathFinding
