/*
 * Looks up the home-scene grid anew on each call and passes the question on to it. With no grid,
 * the road test answers false silently, while both conversions log an error and return a default
 * value.
 */
#include "worldmap/pathfinding/AstarUtility.h"

#include "engine/core/Debug.h"

namespace CV::PathFinding {

bool AstarUtility::CheckGridCanArrived(int x, int y) {
    auto grid = GetGrids();
    return grid && grid->IsRoad(x, y);
}

engine::Vector3 AstarUtility::GetPositionByGrid(int x, int y) {
    auto grid = GetGrids();
    if (!grid) {
        engine::Debug::LogError("AstarUtility: there is no home-scene grid");
        return {};
    }
    return grid->GetPositionByGrid(x, y, 1, 1);
}

engine::Vector2Int AstarUtility::GetGridByPosition(const engine::Vector3& position) {
    auto grid = GetGrids();
    if (!grid) {
        engine::Debug::LogError("AstarUtility: there is no home-scene grid");
        return {};
    }
    return grid->GetGridByPosition(position);
}

}  // namespace CV::PathFinding
