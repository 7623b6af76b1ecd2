// What the scripts do with the city grid and the path finder.
#include <gtest/gtest.h>

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "support/TestPlayer.h"
#include "worldmap/Worldmap_lua.h"
#include "worldmap/grid/CityGridManager.h"
#include "worldmap/pathfinding/AStarPathFinding.h"

namespace {

class WorldmapLua : public ::testing::Test {
protected:
    void SetUp() override {
        CV::Grid::CityGridManager::DestroyInstance(CV::Grid::CityGridManager::HomeSceneGridKey);
        CV::RegisterWorldmapLua();
        engine::lua::BindMath(env);
        engine::lua::Binders::ApplyAll(env);
    }
    void TearDown() override {
        CV::PathFinding::AStarPathFinding::Instance().WaitForTasks();
        CV::Grid::CityGridManager::DestroyInstance(CV::Grid::CityGridManager::HomeSceneGridKey);
    }
    std::string Run(const std::string& chunk) { return env.DoString(chunk, "probe")[0].As<std::string>(); }

    testing_support::TestPlayer player;
    engine::lua::Env env;
};

TEST_F(WorldmapLua, ScriptsWriteACityAndAskRoadAndPlacementQuestions) {
    EXPECT_EQ(Run(R"(
        local M = CV.Grid.CityGridManager
        local g = M.CreateInstance(M.HomeSceneGridKey, 100, 4, engine.Vector3(0, 0, 0))
        local T = M.GridType
        g:SetGridAreasType({ {gridType = T.FixedRoad, x = -10, y = -50, width = 1, length = 100},
                             {gridType = T.Building, x = -7, y = 0, width = 1, length = 1} })
        local before = g:GetRoadGrids(-7, 0, 1, 1)
        g:BuildField()
        local roads = g:GetRoadGrids(-7, 0, 1, 1)
        local lx, ly = g:GridPosToLocalGridPos(-50, -50)
        local found, fx, fy = g:FindNearValidAreaGrid(-7, 0, 1, 1)
        local b = g:GetBuildableGrid(2, 2)
        local px, py = g:GetATargetSideRoad(-9, 0, 1, 1)
        return table.concat({#before, #roads, roads[1].x, roads[1].y, roads[2].x, lx, ly,
                             tostring(found), fx, fy, b.x, b.y, px, py,
                             tostring(g.GridFiledIns:GetFieldValue(41, 50)), g.SquareSizeConst}, " ")
    )"),
              "0 2 -8 0 -9 0 0 true -8 0 -50 48 -10 0 1 100");
}

TEST_F(WorldmapLua, ScriptsRouteAlongRoads) {
    EXPECT_EQ(Run(R"(
        local M = CV.Grid.CityGridManager
        local g = M.CreateInstance(M.HomeSceneGridKey, 20, 2, engine.Vector3(0, 0, 0))
        g:SetOneGridAreaType(M.GridType.FreeRoad, 0, 0, 4)
        local A = CV.PathFinding.AStarPathFinding.Instance
        local path = A:GoToTargetPosSync(3, 0, 0, 0)
        local ok, count = A:CanToTargetPosSync(3, 1, 0, 0)
        local id = A:GoToTargetPosAsync(engine.Vector2Int(3, 0), engine.Vector2Int(1, 0))
        return table.concat({#path, path[1].x, path[4].x, tostring(ok), count, id > 0 and "id" or "none"}, " ")
    )"),
              "4 0 3 true 5 id");
    CV::PathFinding::AStarPathFinding::Instance().WaitForTasks();
    EXPECT_EQ(Run(R"(
        local A = CV.PathFinding.AStarPathFinding
        local id = A.Instance:GoToTargetPosAsync(3, 0, 2, 0)
        local list, valid = A.GetResult(id)
        local unknown, known = A.GetResult(-5)
        local cleared = pcall(function() A.Instance:Clear() end)
        return tostring(valid) .. " " .. tostring(unknown) .. " " .. tostring(known) .. " " .. tostring(cleared)
    )"),
              "true nil false false");
}

}  // namespace
