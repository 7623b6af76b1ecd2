// What the scripts do with the city grid and the path finder.
#include <gtest/gtest.h>

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "support/LogCapture.h"
#include "support/TestPlayer.h"
#include "worldmap/Worldmap_lua.h"
#include "worldmap/grid/CityGridManager.h"
#include "worldmap/pathfinding/AStarPathFinding.h"

namespace {

class WorldmapLua : public ::testing::Test {
protected:
    // Each test has its own script environment, but the home-scene grid belongs to the process, so
    // one left behind is removed first. The worldmap types are registered before ApplyAll so that
    // it can bind them, and the scripts need the math types for engine.Vector3.
    void SetUp() override {
        CV::Grid::CityGridManager::DestroyInstance(CV::Grid::CityGridManager::HomeSceneGridKey);
        CV::RegisterWorldmapLua();
        engine::lua::BindMath(env);
        engine::lua::Binders::ApplyAll(env);
    }
    // A script can end with a search still running, so the tasks are finished before the grid is
    // removed.
    void TearDown() override {
        CV::PathFinding::AStarPathFinding::Instance().WaitForTasks();
        CV::Grid::CityGridManager::DestroyInstance(CV::Grid::CityGridManager::HomeSceneGridKey);
    }
    // Gives only the first value the chunk returns, as a string; this is why the scripts join
    // their answers into one line.
    std::string Run(const std::string& chunk) { return env.DoString(chunk, "probe")[0].As<std::string>(); }

    testing_support::TestPlayer player;
    engine::lua::Env env;
};

// The road fills column -10 and the building stands at (-7, 0). Before BuildField no road cells
// are found for the building; afterwards there are two, (-8, 0) and (-9, 0), which close the gap
// to the road. Local positions count from the corner, so 50 is added: field cell (41, 50) is grid
// cell (-9, 0), one step from the road, hence the value 1.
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

// The Lock area starts at the corner (-5, -5) and is two cells wide, so it covers local cell (1,
// 0). The area without a size covers no cell. The last area is still written after the bad ones,
// and the grid can still be read after DestroyInstance because the script holds it.
TEST_F(WorldmapLua, AreaRecordsAreTablesOrValuesAndBadOnesAreSkipped) {
    testing_support::LogCapture log;
    EXPECT_EQ(Run(R"(
        local M = CV.Grid.CityGridManager
        local g = M.CreateInstance("records", 10, 1, engine.Vector3(0, 0, 0))
        local info = M.GridAreaTypeInfo()
        info.gridType = M.GridType.Lock
        info.x, info.y, info.width, info.length = -5, -5, 2, 1
        g:SetGridAreasType({ info, {gridType = M.GridType.Building, x = 0, y = 0},
                             {gridType = "road", x = 1, y = 1, width = 1, length = 1}, 42,
                             {gridType = M.GridType.FreeRoad, x = 2, y = 2, width = 1, length = 1} })
        M.DestroyInstance("records")
        return table.concat({tostring(g:IsLockByLocalGrid(1, 0)), tostring(g:IsBuilding(0, 0)),
                             tostring(g:IsEmptyGrid(1, 1)), tostring(g:IsFreeRoad(2, 2))}, " ")
    )"),
              "true false true true");  // width and length default to 0
    // The two are the area with a text as its type and the number 42; a missing size is not
    // reported.
    EXPECT_EQ(log.Count("SetGridAreasType: area"), 2u);
    EXPECT_TRUE(log.Contains("area 3 is not a record"));
}

// A refused size gives nil and a log entry instead of a script error, so the chunk runs on to its
// last line. The cursor query returns its out value as a second result, which is (0, 0) when
// nothing is hit.
TEST_F(WorldmapLua, OversizedGridsAreRefusedAndFindersCanBeMade) {
    testing_support::LogCapture log;
    EXPECT_EQ(Run(R"(
        local field = CV.Grid.GridField(100000, nil)
        local grid = CV.Grid.CityGridManager(100000, 1, engine.Vector3(0, 0, 0))
        local finder = CV.PathFinding.AStarPathFinding()
        local hit, cell = CV.Grid.CityGridManager(10, 1, engine.Vector3(0, 0, 0)):TryGetCursorGrid()
        return table.concat({tostring(field), tostring(grid), tostring(finder ~= CV.PathFinding.AStarPathFinding.Instance),
                             tostring(hit), cell.x, cell.y}, " ")
    )"),
              "nil nil true false 0 0");
    EXPECT_TRUE(log.Contains("GridField: square size 100000 is outside 0 to 4096"));
    EXPECT_TRUE(log.Contains("CityGridManager: square size 100000 is outside 0 to 4096"));
}

// The call without a length makes a road one cell deep, cells (0, 0) to (3, 0). The target (3, 1)
// lies beside the road and still counts as reached: four road cells and the target make 5.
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
    // The script does not wait for its search, so it checks only that the id is known and not the
    // list. An id that was never given out yields nil and false, and the last false means that
    // calling Clear raised an error.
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
