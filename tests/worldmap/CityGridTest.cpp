/*
 * Checks the square city grid: typing cells, the distance field to the fixed roads, road and
 * placement searches, and picking a cell through the camera. Grid positions are centred on zero,
 * so a grid of 100 runs from -50 to 49, while local positions run from 0 to 99. Tests first set
 * the area types, then call BuildField, and then ask road questions, because the field holds the
 * distances of the last build. Searches that find nothing answer fixed sentinels or empty lists.
 * The collection pools are checked here too.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/CollectionPool.h"
#include "engine/core/Random.h"
#include "support/LogCapture.h"
#include "worldmap/grid/CityGridManager.h"

using CV::Grid::CityGridManager;
using testing_support::LogCapture;
using engine::Vector2Int;
using GT = CityGridManager::GridType;

namespace {

std::shared_ptr<CityGridManager> Grid100() { return CityGridManager::Make(100, 4, {}); }

TEST(CityGridRegistry, CreateKeepsTheFirstGridAndDestroyOnlyForgets) {
    auto a = CityGridManager::CreateInstance("k", 10, 2, {});
    // The key is already taken, so the size 50 and cell size 8 are ignored and the first grid
    // comes back.
    auto b = CityGridManager::CreateInstance("k", 50, 8, {});
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->SquareSize(), 10);
    CityGridManager::DestroyInstance("k");
    EXPECT_EQ(CityGridManager::GetInstance("k"), nullptr);
    EXPECT_EQ(a->SquareSize(), 10);  // still usable by its holders
    // More than a million cells per side is refused with a null pointer.
    EXPECT_EQ(CityGridManager::Make(1 << 20, 4, {}), nullptr);
}

TEST(CityGrid, CoordinatesAndCellTests) {
    auto g = Grid100();
    int x = 0, y = 0;
    g->GridPosToLocalGridPos(-50, -50, x, y);
    EXPECT_EQ(Vector2Int(x, y), Vector2Int(0, 0));
    g->LocalGridPosToGridPos(99, 99, x, y);
    EXPECT_EQ(Vector2Int(x, y), Vector2Int(49, 49));
    g->SetOneGridAreaType(GT::FixedRoad, 49, 49);
    EXPECT_TRUE(g->IsRoad(49, 49));
    EXPECT_TRUE(g->IsFixedRoad(49, 49));
    EXPECT_FALSE(g->IsRoad(50, 49));
    // The 2 by 2 area from (48, 48) includes the road cell (49, 49).
    EXPECT_FALSE(g->IsGridAreaValid(48, 48, 2, 2));
    // An area of zero width contains no cells, so nothing can make it invalid, even though its
    // length of 5 would run past the edge.
    EXPECT_TRUE(g->IsGridAreaValid(48, 48, 0, 5));
    EXPECT_FALSE(g->IsGridAreaValid(-51, 0, 1, 1));
    // Half the size is taken in whole cells: x is (3 + 3 / 2) * 4 = 16 and z is (5 + 2 / 2) * 4 =
    // 24.
    EXPECT_EQ(g->GetPositionByGrid(3, 5, 3, 2), engine::Vector3(16, 0, 24));
}

TEST(CityGrid, AnswersBeforeTheFirstBuild) {
    auto g = Grid100();
    EXPECT_FALSE(g->HasARoadToHome(10, 10));
    auto roads = g->GetRoadGrids(0, 0, 1, 1);
    ASSERT_TRUE(roads.has_value());
    EXPECT_TRUE(roads->empty());
    // Positions outside the local range 0 to 99 read as 1000, the value for unreachable.
    EXPECT_EQ(g->GridFiledIns->GetFieldValue(-1, 5), 1000);
    EXPECT_EQ(g->GridFiledIns->GetFieldValue(100, 5), 1000);
}

TEST(CityGrid, WritesHalfOutsideLogEachOutsideCellUpToALimit) {
    auto g = Grid100();
    LogCapture log;
    // Covers x 48 to 51, so two cells are inside and two outside. The log gives local positions,
    // which is why (50, 0) appears as (100, 50).
    g->SetOneGridAreaType(GT::Building, 48, 0, 4, 1);
    EXPECT_TRUE(g->IsBuilding(48, 0));
    EXPECT_TRUE(g->IsBuilding(49, 0));
    EXPECT_EQ(log.Count("坐标超出合法范围"), 2u);
    EXPECT_TRUE(log.Contains("SetOneGridAreaType (100, 50)"));

    LogCapture big;
    // The area ends just before 0 on both axes, so it still covers the quarter of the grid from
    // -50 to -1. The far larger outside part must not flood the log: 100 messages and then a
    // summary.
    g->SetOneGridAreaType(GT::Lock, -2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(big.Count("坐标超出合法范围"), 100u);
    EXPECT_TRUE(big.Contains("more cells outside the grid"));
    EXPECT_TRUE(g->IsLockByLocalGrid(0, 0));
}

// The expected value has three meanings: no value when the building already touches a road, an
// empty list when no path exists, and otherwise the cells that need a road.
struct RoadCase {
    const char* name;
    std::vector<CityGridManager::GridAreaTypeInfo> areas;
    int x, y, w, l;
    std::optional<std::vector<Vector2Int>> expected;
};

TEST(CityGrid, RoadGridsTable) {
    const int fixed = static_cast<int>(GT::FixedRoad), building = static_cast<int>(GT::Building);
    // The fixed road is the column x = -10 over the full height. From a building at -7 the path
    // lists -8 and then -9, starting at the building and leaving out the road itself. In the last
    // row the 3 by 3 area encloses the building on all sides.
    const std::vector<RoadCase> cases = {
        {"beside a fixed road", {{fixed, -10, -50, 1, 100}, {building, -9, 0, 1, 1}}, -9, 0, 1, 1, std::nullopt},
        {"three east of a fixed column", {{fixed, -10, -50, 1, 100}, {building, -7, 0, 1, 1}}, -7, 0, 1, 1,
         std::vector<Vector2Int>{{-8, 0}, {-9, 0}}},
        {"no fixed road at all", {{building, 0, 0, 1, 1}}, 0, 0, 1, 1, std::vector<Vector2Int>{}},
        {"walled in by locks", {{fixed, -10, -50, 1, 100}, {4, 0, -1, 3, 3}}, 1, 0, 1, 1, std::vector<Vector2Int>{}},
    };
    for (const auto& c : cases) {
        auto g = Grid100();
        g->SetGridAreasType(c.areas);
        g->BuildField();
        EXPECT_EQ(g->GetRoadGrids(c.x, c.y, c.w, c.l), c.expected) << c.name;
    }
}

TEST(CityGrid, FieldDistancesAndRoadQuestions) {
    auto g = Grid100();
    g->SetOneGridAreaType(GT::FixedRoad, -10, -50, 1, 100);
    g->SetOneGridAreaType(GT::FreeRoad, -9, 0, 3, 1);   // joined to the fixed road
    g->SetOneGridAreaType(GT::FreeRoad, 0, 10, 1, 1);   // alone
    g->SetOneGridAreaType(GT::Building, -5, 5, 1, 1);
    g->BuildField();
    const auto& f = *g->GridFiledIns;
    // The field takes local positions: 43 is grid x -7, the end of the free road joined to the
    // column, so it counts as 0. The next cell is one step away.
    EXPECT_EQ(f.GetFieldValue(43, 50), 0);
    EXPECT_EQ(f.GetFieldValue(44, 50), 1);
    EXPECT_EQ(f.GetFieldValue(50, 60), 10);  // free road reached through empty cells
    // Local (45, 55) is the building at (-5, 5), which cannot be crossed.
    EXPECT_EQ(f.GetFieldValue(45, 55), 1000);
    EXPECT_TRUE(g->HasARoadToHome(40, 7));
    int px = 0, py = 0;
    g->GetATargetSideRoad(-8, 1, 1, 1, px, py);
    EXPECT_EQ(Vector2Int(px, py), Vector2Int(-8, 0));
    g->GetATargetSideRoad(20, 20, 1, 1, px, py);
    EXPECT_EQ(Vector2Int(px, py), Vector2Int(1000, 1000));
    EXPECT_EQ(g->GetJumpRoadGrid(-7, 3), Vector2Int(-10, 3));
}

TEST(CityGrid, PlacementSearches) {
    auto g = Grid100();
    // The search prefers the lowest x and then the highest y; 48 is the last row where a height of
    // 2 still fits.
    EXPECT_EQ(g->GetBuildableGrid(2, 2), Vector2Int(-50, 48));
    // Free place diagonally next to the start: the corner of ring 1 that comes last.
    g->SetOneGridAreaType(GT::Building, -1, -1, 3, 2);
    // Together with the line above this fills the 3 by 3 block around the start except for (1, 1).
    g->SetOneGridAreaType(GT::Building, -1, 1, 2, 1);
    int x = 0, y = 0;
    LogCapture log;
    EXPECT_TRUE(g->FindNearValidAreaGrid(0, 0, 1, 1, x, y));
    EXPECT_EQ(Vector2Int(x, y), Vector2Int(1, 1));
    EXPECT_TRUE(log.Contains("FindNearValidAreaGrid cost: "));

    auto full = CityGridManager::Make(10, 4, {});
    full->SetOneGridAreaType(GT::Lock, -5, -5, 10, 10);
    EXPECT_TRUE(full->FindRects(1, 1).empty());
    EXPECT_EQ(full->GetBuildableGrid(1, 1), Vector2Int(10000, 10000));
    EXPECT_FALSE(full->FindNearValidAreaGrid(0, 0, 1, 1, x, y));
    // A failed search writes the start position back, replacing the (1, 1) left from the search
    // above.
    EXPECT_EQ(Vector2Int(x, y), Vector2Int(0, 0));
}

TEST(CityGrid, RandomLinkRoadCanAnswerEveryCandidateOnce) {
    auto g = Grid100();
    g->SetOneGridAreaType(GT::FixedRoad, 0, 0, 3, 1);
    g->BuildField();
    std::set<std::pair<int, int>> seen;
    // The random state is global, so it is saved here and restored after the loop to leave other
    // tests undisturbed.
    const auto saved = engine::Random::state();
    // The seeds are fixed, so the outcome repeats. Comparing the whole set also shows that nothing
    // but the three road cells is ever answered.
    for (std::uint32_t seed = 1; seed <= 64; ++seed) {
        engine::Random::InitState(seed);
        const auto p = g->GetRandomLinkRoad(0, 0, 2, 0, true);
        seen.insert({p.x, p.y});
    }
    engine::Random::set_state(saved);
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(g->GetRandomLinkRoad(10, 10, 12, 12, false), Vector2Int(0, 0));
}

// Scripts may pass any int: every question answers its sentinel without overflowing.
TEST(CityGrid, ExtremePositionsAnswerSentinels) {
    auto g = Grid100();
    g->SetOneGridAreaType(GT::FixedRoad, -10, -50, 1, 100);
    g->BuildField();
    const int lo = INT_MIN, hi = INT_MAX;
    const std::vector<std::pair<int, int>> positions = {{lo, lo}, {hi, hi}, {lo, hi}, {hi, 0}, {0, lo}};
    for (auto [x, y] : positions) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_FALSE(g->IsRoad(x, y));
        EXPECT_FALSE(g->IsGridAreaValid(x, y, 1, 1));
        EXPECT_FALSE(g->HasARoadToHome(x, y));
        EXPECT_FALSE(g->TargetIsHaveAroundNoneGrid(x, y));
        EXPECT_EQ(g->GetTargetGridAroundNoneGrid(x, y), Vector2Int(0, 0));
        int lx = 0, ly = 0;
        g->GridPosToLocalGridPos(x, y, lx, ly);
        // Adding 50 to the largest int would overflow, so that value stays as it is. The opposite
        // conversion does the same for the smallest int.
        EXPECT_EQ(lx, x == hi ? hi : x + 50);
        g->LocalGridPosToGridPos(x, y, lx, ly);
        EXPECT_EQ(lx, x == lo ? lo : x - 50);
        EXPECT_EQ(g->GetRoadGrids(x, y, 1, 1), std::optional<std::vector<Vector2Int>>(std::vector<Vector2Int>{}));
        // There is nothing to compare; the call just has to end without overflowing although
        // position and size are both extreme.
        g->GetRoadGrids(x, y, hi, hi);
        int px = 0, py = 0;
        g->GetATargetSideRoad(x, y, 1, 1, px, py);
        EXPECT_EQ(Vector2Int(px, py), Vector2Int(1000, 1000));
        g->GetJumpRoadGrid(x, y);  // ends in its count limit next to the start
        EXPECT_EQ(g->GetRandomLinkRoad(x, y, x, y, false), Vector2Int(0, 0));
        EXPECT_FALSE(g->FindNearValidAreaGrid(x, y, 1, 1, px, py));
        EXPECT_EQ(Vector2Int(px, py), Vector2Int(x, y));
        // Changes the grid for the following rounds: from the smallest int the area reaches -2 on
        // each axis and so covers part of the road. The rows from -1 up keep theirs, which the
        // search after the loop finds at x = -10.
        g->SetOneGridAreaType(GT::Building, x, y, hi, hi);
    }
    EXPECT_EQ(g->GetJumpRoadGrid(hi, hi), Vector2Int(hi, hi));
    EXPECT_EQ(g->GetRandomLinkRoad(lo, lo, hi, hi, false).x, -10);
    EXPECT_TRUE(g->FindRects(hi, hi).empty());
    EXPECT_EQ(g->GetBuildableGrid(lo, lo).x, -50);  // every free rectangle is at least that wide
}

TEST(CollectionPools, ReleaseEmptiesAndReuses) {
    auto& a = engine::DictionaryPool<int, int>::Get();
    a[1] = 2;
    engine::DictionaryPool<int, int>::Release(a);
    // The reference can still be read after the release, because the pool keeps the dictionary and
    // hands the same one out again.
    EXPECT_TRUE(a.empty());
    auto& b = engine::DictionaryPool<int, int>::Get();
    EXPECT_EQ(&a, &b);
    engine::DictionaryPool<int, int>::Release(b);
    LogCapture log;
    // A second release must be refused, or the same dictionary could be lent to two users at once.
    // The count of 1 at the end confirms that it was stored once.
    engine::DictionaryPool<int, int>::Release(b);
    std::unordered_set<int> stranger;
    engine::HashSetPool<int>::Release(stranger);
    EXPECT_EQ(log.Count("not lent out"), 2u);
    EXPECT_EQ((engine::DictionaryPool<int, int>::countInactive()), 1);
}

}  // namespace

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "support/TestPlayer.h"

namespace {

TEST(CityGridPicking, ScreenPointsHitTheGroundFromTheGridOffset) {
    testing_support::TestPlayer player;
    engine::Screen::SetResolution(1000, 1000);
    auto g = CityGridManager::Make(100, 4, {2, 0, 2});
    // A value that no answer here would give, so the reset to (0, 0) on failure is visible. It
    // fails because there is no camera yet.
    Vector2Int cell{7, 7};
    EXPECT_FALSE(g->TryGetCenterViewGrid(cell));
    EXPECT_EQ(cell, Vector2Int(0, 0));

    auto* go = engine::GameObject::Create("camera");
    go->set_tag(engine::render::Camera::kMainCameraTag);
    go->AddComponent<engine::render::Camera>();
    go->transform()->set_position({10, 20, 10});
    // Looks straight down, so the up direction is given as z; the usual y axis would be parallel
    // to the view.
    go->transform()->LookAt({10, 0, 10}, {0, 0, 1});
    EXPECT_TRUE(g->TryGetCenterViewGrid(cell));
    EXPECT_EQ(cell, Vector2Int(2, 2));  // (10 - 2) / 4
    engine::Input::SetMousePosition({1000, 500});  // the right edge of the screen
    EXPECT_TRUE(g->TryGetCursorGrid(cell));
    EXPECT_NE(cell, Vector2Int(2, 2));
    // With z as the up direction, moving the mouse to the right edge changes x alone.
    EXPECT_EQ(cell.y, 2);
    engine::Input::Reset();

    // From a height of 20 the camera now looks upwards, so its ray does not meet the ground.
    go->transform()->LookAt({10, 30, 20});  // above the horizon
    EXPECT_FALSE(g->TryGetCenterViewGrid(cell));
    EXPECT_EQ(cell, Vector2Int(0, 0));
    engine::Object::DestroyImmediate(go);
}

}  // namespace
