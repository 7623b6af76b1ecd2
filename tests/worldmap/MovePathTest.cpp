/*
 * Checks how a MovePath turns a chain of path nodes into timed segments, and where it places and
 * turns a walker at a given time. The chains come from real searches on a small road in the
 * home-scene grid, which the fixture builds anew for each test. Times are absolute: the third
 * constructor argument is the moment the walk begins.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/TestPlayer.h"
#include "worldmap/grid/CityGridManager.h"
#include "worldmap/pathfinding/AStarPathFinding.h"
#include "worldmap/pathfinding/MovePath.h"

using CV::Grid::CityGridManager;
using CV::PathFinding::AStarPathFinding;
using CV::PathFinding::MovePath;
using engine::Vector3;

namespace {

// Failures are reported at these lines and not at the caller, so use the printed values to find
// the failing check.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class MovePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        CityGridManager::DestroyInstance(CityGridManager::HomeSceneGridKey);
        // The cell size of 2 puts cell (2, 0) at world x = 4. The road covers cells (0, 0) to (2,
        // 0).
        auto grid = CityGridManager::CreateInstance(CityGridManager::HomeSceneGridKey, 20, 2, {});
        grid->SetOneGridAreaType(CityGridManager::GridType::FreeRoad, 0, 0, 3, 1);
        object = engine::GameObject::Create("walker");
    }
    void TearDown() override { CityGridManager::DestroyInstance(CityGridManager::HomeSceneGridKey); }
    engine::Transform& trans() { return *object->transform(); }

    testing_support::TestPlayer player;
    engine::GameObject* object = nullptr;
};

TEST_F(MovePathTest, ThreeCellsAtSpeedTwo) {
    // From (0, 0) to (2, 0): the search runs from the target, so the start node leads there.
    const auto start = AStarPathFinding::FindPath({2, 0}, {0, 0}, false, 0);
    MovePath path(start, 2.0, 10.0);
    ASSERT_EQ(path.PointList.size(), 2u);
    // Speed counts cells, not world units: one cell at speed 2 takes 0.5, so two segments end at
    // 10 + 1 = 11.
    EXPECT_DOUBLE_EQ(path.PointList[0].totalTime, 0.5);
    EXPECT_DOUBLE_EQ(path.EndTime, 11.0);

    // Halfway through the first segment, 0.25 of 0.5, the walker is midway between x = 0 and x =
    // 2. The call also turns the transform, so forward is read after it.
    ExpectNear(path.GetCurrTimePos(trans(), 10.25f), Vector3(1, 0, 0));
    ExpectNear(trans().forward(), Vector3(1, 0, 0));

    ExpectNear(path.GetCurrTimePos(trans(), 10.0f), Vector3(0, 0, 0));
    ExpectNear(trans().forward(), Vector3(1, 0, 0));

    // Turned away on purpose: past the end time the position stays at the end point and the
    // rotation is left alone.
    trans().LookAt(Vector3(0, 0, 5));
    ExpectNear(path.GetCurrTimePos(trans(), 12.0f), Vector3(4, 0, 0));
    ExpectNear(trans().forward(), Vector3(0, 0, 1));  // kept from before
    ExpectNear(path.GetEndPoint(), Vector3(4, 0, 0));
}

TEST_F(MovePathTest, ANodeWithoutParentIsOneStillSegment) {
    // Target and start are the same cell, so the node has no parent. The path then ends when it
    // begins, and a later time still gives that cell's position.
    const auto lone = AStarPathFinding::FindPath({1, 0}, {1, 0}, false, 0);
    MovePath path(lone, 2.0, 3.0);
    ASSERT_EQ(path.PointList.size(), 1u);
    EXPECT_EQ(path.PointList[0].distance, 0.0f);
    EXPECT_DOUBLE_EQ(path.EndTime, 3.0);
    ExpectNear(path.GetEndPoint(), Vector3(2, 0, 0));
    ExpectNear(path.GetCurrTimePos(trans(), 5.0f), Vector3(2, 0, 0));
}

TEST_F(MovePathTest, ANodeOfAnEarlierSearchStopsAtTheNodesItNoLongerHas) {
    // A search on a wider grid leaves nodes in slots a later, smaller search does not have.
    auto wide = CityGridManager::Make(60, 2, {});
    wide->SetOneGridAreaType(CityGridManager::GridType::FreeRoad, -30, 20, 60, 1);
    const auto stale = AStarPathFinding::Instance().FindPath(wide, {29, 20}, {-30, 20}, 0);
    ASSERT_TRUE(stale.HasParent());
    // Run only for its effect on the shared node store; a node finds its parent there, so the
    // older node loses its own.
    AStarPathFinding::FindPath({2, 0}, {0, 0}, false, 0);
    MovePath path(stale, 1.0, 0.0);
    EXPECT_EQ(path.PointList.size(), 1u);
    EXPECT_EQ(path.PointList[0].distance, 0.0f);
    EXPECT_FALSE(stale.ParentPoint());
}

}  // namespace
