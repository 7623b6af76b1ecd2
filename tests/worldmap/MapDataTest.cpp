// The map asset reader, the ids and the map index.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "support/LogCapture.h"
#include "worldmap/Worldmap_lua.h"
#include "worldmap/landmap/AOIConsts.h"
#include "worldmap/landmap/AOIDataManager.h"
#include "worldmap/landmap/MapData.h"
#include "worldmap/landmap/MapHelper.h"

namespace {

using CV::LandMap::AOIDataManager;
using CV::LandMap::AOIGridData;
using CV::LandMap::MapData;
using CV::LandMap::MapHelper;
using engine::Vector2Int;

// Returns a valid map text, with the first occurrence of one passage swapped if asked. The three
// tiles are (5, 5), (1, 2) and (2, 3), and they cover the three forms of InstanceIds: a list, null
// and left out.
std::string MapJson(const std::string& replace = "", const std::string& with = "") {
    std::string s = R"({"$type": "CV.LandMap.MapData",
        "m_InstanceDatas": [{"InstanceId": 7, "Type": 1, "Guid": "Deco/Tree",
            "MatrixR0": [1, 0, 0, 2.5], "MatrixR1": [0, 1, 0, 0], "MatrixR2": [0, 0, 1, -3]}],
        "m_TileDatas": [{"Id": 50005, "Type": 3, "InstanceIds": [7]}, {"Id": 10002, "Type": 4, "InstanceIds": null},
                        {"Id": 20003, "Type": 5}],
        "m_MapSize": [100, 80], "m_AOIGridSize": [10, 10], "m_EdgeSize": [2, 2], "m_LBOffset": [3, 3],
        "m_TerrainAOIOffset": [1, 0], "m_EdgeTileType": 9, "m_DefaultTileType": 6, "m_MapId": 11})";
    if (!replace.empty()) {
        auto at = s.find(replace);
        // A passage that is not found fails the test. Without this a case would quietly run on the
        // unchanged, valid text.
        EXPECT_NE(at, std::string::npos) << replace;
        if (at != std::string::npos) s.replace(at, replace.size(), with);
    }
    return s;
}

// A failed read is recorded but does not stop the test, so the caller still gets a map, which may
// be incomplete.
std::unique_ptr<MapData> Read(const std::string& json) {
    auto map = std::make_unique<MapData>();
    std::string error;
    EXPECT_TRUE(CV::LandMap::ReadMapData(json, *map, error)) << error;
    return map;
}

// The index is static and keeps the first map it was given, so it is reset on both sides of a test
// to keep maps from leaking in from other tests or out to them.
class MapIndex : public ::testing::Test {
protected:
    void SetUp() override { AOIDataManager::ResetIndex(); }
    void TearDown() override { AOIDataManager::ResetIndex(); }
};

TEST(MapDataReader, ReadsEveryFieldAndRecord) {
    auto read = Read(MapJson());
    MapData& map = *read;
    EXPECT_EQ(map.MapSize(), Vector2Int(100, 80));
    EXPECT_EQ(map.AOIGridSize(), Vector2Int(10, 10));
    EXPECT_EQ(map.LBOffset(), Vector2Int(3, 3));
    EXPECT_EQ(map.TerrainAOIOffset(), Vector2Int(1, 0));
    EXPECT_EQ(map.EdgeTileType(), 9);
    EXPECT_EQ(map.DefaultTileType(), 6);
    EXPECT_EQ(map.MapId(), 11);
    ASSERT_EQ(map.InstanceDatas().size(), 1u);
    EXPECT_EQ(map.InstanceDatas()[0].Guid, "Deco/Tree");
    // The fourth number of a row ends up in w, so 2.5 and -3 check that the order within a row is
    // kept.
    EXPECT_FLOAT_EQ(map.InstanceDatas()[0].MatrixR0.w, 2.5f);
    EXPECT_FLOAT_EQ(map.InstanceDatas()[0].MatrixR2.w, -3.0f);
    ASSERT_EQ(map.TileDatas().size(), 3u);
    ASSERT_TRUE(map.TileDatas()[0].InstanceIds.has_value());
    EXPECT_EQ(*map.TileDatas()[0].InstanceIds, std::vector<int>{7});
    // Null and a missing key read the same: no list at all, which is distinct from an empty list.
    EXPECT_FALSE(map.TileDatas()[1].InstanceIds.has_value());
    EXPECT_FALSE(map.TileDatas()[2].InstanceIds.has_value());
}

// Each case breaks one thing in a valid map and expects the error to name the place, down to the
// array index where there is one.
TEST(MapDataReader, RefusesBrokenFilesNamingTheField) {
    struct Case {
        const char* replace;
        const char* with;
        const char* field;
    };
    // The values sit at the limits of the types: 100000 * 100000 and 4294967296 (2 to the power of
    // 32) do not fit in 32 bits, and 1e300 does not fit in a float. The replacements keep the text
    // valid JSON, so the refusal comes from the field check: the removed field takes its comma
    // along, and the old tile array moves to a key named x.
    const Case cases[] = {
        {"\"m_AOIGridSize\": [10, 10]", "\"m_AOIGridSize\": [0, 10]", "m_AOIGridSize"},
        {"\"m_AOIGridSize\": [10, 10]", "\"m_AOIGridSize\": [10, -1]", "m_AOIGridSize"},
        {"\"m_AOIGridSize\": [10, 10]", "\"m_AOIGridSize\": [100000, 100000]", "m_AOIGridSize"},
        {"\"m_MapSize\": [100, 80]", "\"m_MapSize\": [-1, 80]", "m_MapSize"},
        {"\"m_EdgeSize\": [2, 2]", "\"m_EdgeSize\": [2]", "m_EdgeSize"},
        {"\"m_MapSize\": [100, 80]", "\"m_MapSize\": [100.5, 80]", "m_MapSize[0]"},
        {"\"m_MapId\": 11", "\"m_MapId\": 4294967296", "m_MapId"},
        {", \"m_DefaultTileType\": 6", "", "m_DefaultTileType is missing"},
        {"\"MatrixR1\": [0, 1, 0, 0]", "\"MatrixR1\": [0, 1, 0]", "m_InstanceDatas[0].MatrixR1"},
        {"\"MatrixR2\": [0, 0, 1, -3]", "\"MatrixR2\": [0, 0, 1, 1e300]", "m_InstanceDatas[0].MatrixR2[3]"},
        {"\"Guid\": \"Deco/Tree\"", "\"Guid\": 5", "m_InstanceDatas[0].Guid"},
        {"\"InstanceIds\": [7]", "\"InstanceIds\": [\"7\"]", "m_TileDatas[0].InstanceIds[0]"},
        {"{\"Id\": 20003, \"Type\": 5}", "[]", "m_TileDatas[2] is not an object"},
        {"\"m_TileDatas\": [", "\"m_TileDatas\": 3, \"x\": [", "m_TileDatas is not an array"},
        {"\"CV.LandMap.MapData\"", "\"CV.Other\"", "$type"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that an error left by the case before cannot satisfy the search
        // below.
        MapData map;
        std::string error;
        EXPECT_FALSE(CV::LandMap::ReadMapData(MapJson(c.replace, c.with), map, error)) << c.with;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.with << " -> " << error;
    }
    MapData map;
    std::string error;
    EXPECT_FALSE(CV::LandMap::ReadMapData("{\"m_MapSize\": [1,", map, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    // A hundred thousand open brackets must be refused with a plain false, not by running out of
    // stack while descending.
    EXPECT_FALSE(CV::LandMap::ReadMapData(std::string(100000, '['), map, error));
}

// Sends the same text through the general asset reader, which must hand back a MapData inside a
// DataAsset and apply the same refusals.
TEST(MapDataReader, LoadsAsAJsonBundleAssetAndRefusesABrokenOne) {
    CV::RegisterWorldmapLua();
    std::string error;
    const std::string good = MapJson();
    // The span only views the characters of the string, so the string has to stay alive during the
    // call.
    auto asset = engine::content::ReadAsset("Map/World", "json", std::as_bytes(std::span(good.data(), good.size())), error);
    ASSERT_TRUE(asset) << error;
    auto* data = dynamic_cast<engine::content::DataAsset*>(asset.get());
    ASSERT_NE(data, nullptr);
    auto* map = data->objectAs<MapData>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->MapId(), 11);
    EXPECT_TRUE(data->data().is_null()) << "read from its text in one pass; no tree is built or kept";

    const std::string bad = MapJson("\"m_AOIGridSize\": [10, 10]", "\"m_AOIGridSize\": [10, 0]");
    EXPECT_FALSE(engine::content::ReadAsset("Map/World", "json", std::as_bytes(std::span(bad.data(), bad.size())), error));
    EXPECT_NE(error.find("m_AOIGridSize"), std::string::npos) << error;
}

// A tile id is x * 10000 + y and a grid id is x * 1000 + y. The test pins what this packing does
// with negative, too large and extreme values, since callers get no error for them.
TEST(MapIds, EdgeCases) {
    EXPECT_EQ(MapHelper::BuildTileId(12, 345), 120345);
    EXPECT_EQ(MapHelper::ExplainTileId(120345), Vector2Int(12, 345));
    EXPECT_EQ(MapHelper::BuildAOIGridId(Vector2Int(7, 3)), 7003);
    // From a three-dimensional cell x and z are used; the height of 99 leaves no trace in the id.
    EXPECT_EQ(MapHelper::BuildAOIGridId(engine::Vector3Int(7, 99, 3)), 7003);
    // Aliasing: a y of the field's width spills into x.
    EXPECT_EQ(MapHelper::BuildTileId(0, 10000), MapHelper::BuildTileId(1, 0));
    EXPECT_EQ(MapHelper::BuildAOIGridId(Vector2Int(0, 1000)), MapHelper::BuildAOIGridId(Vector2Int(1, 0)));
    // Negative ids decode by truncation.
    const int minus = MapHelper::BuildAOIGridId(Vector2Int(-1, 5));
    // -1 * 1000 + 5 = -995. Decoding divides by 1000 towards zero, which gives 0 with remainder
    // -995, so (-1, 5) does not come back.
    EXPECT_EQ(minus, -995);
    EXPECT_EQ(MapHelper::ExplainAOIGridId(minus), Vector2Int(0, -995));
    int x = 1, y = 1;
    MapHelper::ExplainTileId2Int(-10003, x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -3);
    // Out-of-range positions wrap instead of overflowing.
    EXPECT_EQ(MapHelper::BuildTileId(INT_MAX, INT_MAX),
              static_cast<int>(static_cast<std::uint32_t>(INT_MAX) * 10000u + static_cast<std::uint32_t>(INT_MAX)));
    // INT_MIN splits into -214748 and -3648, and both parts keep the sign.
    EXPECT_EQ(MapHelper::ExplainTileId(INT_MIN), Vector2Int(INT_MIN / 10000, INT_MIN % 10000));
    // The position is the middle of the tile, half a unit in on x and z, at height 0.
    EXPECT_EQ(MapHelper::GetTilePosition(120345), engine::Vector3(12.5f, 0.0f, 345.5f));
    // Positions are rounded down and not towards zero: -0.5 belongs to tile -1, and 2.9 to tile 2.
    // The height is ignored.
    EXPECT_EQ(MapHelper::GetTileId(engine::Vector3(-0.5f, 9.0f, 2.9f)), MapHelper::BuildTileId(-1, 2));

    // For a size of 100 and an edge of 2 the inner tiles are 2 to 97, so the cases sit on both
    // sides of each limit.
    struct Edge {
        int x, y;
        bool edge;
    };
    for (const Edge& e : {Edge{0, 5, true}, Edge{2, 2, false}, Edge{98, 50, true}, Edge{50, 97, false}, Edge{50, 98, true},
                          Edge{50, 1, true}})
        EXPECT_EQ(MapHelper::IsEdgeTile(e.x, e.y, {100, 100}, {2, 2}), e.edge) << e.x << "," << e.y;
    // Tile 0 is below an edge width of INT_MAX, so the answer is true. Size minus edge would not
    // fit in an int with these values.
    EXPECT_TRUE(MapHelper::IsEdgeTile(0, 0, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}));

    // The table holds differences of grid ids, here -1000 + 1 = -999 and 1000 - 1 = 999. Added to
    // an id they step to a neighbour: 5005 - 999 = 4006, which is grid (4, 6).
    EXPECT_EQ(CV::LandMap::AOIConsts::GRID_CENTER_OFFSET[0], MapHelper::BuildAOIGridId(Vector2Int(-1, 1)));
    EXPECT_EQ(CV::LandMap::AOIConsts::GRID_CENTER_OFFSET[7], MapHelper::BuildAOIGridId(Vector2Int(1, -1)));
}

// The hash puts the decoded x in the upper 32 bits and the decoded y, as an unsigned number, in
// the lower 32. -995 decodes to (0, -995) and -1995 to (-1, -995), so their lower halves are equal
// and only the upper halves tell them apart.
TEST_F(MapIndex, HashesKeepNegativeIdsApart) {
    struct Case {
        int gridId;
        std::int64_t hash;
    };
    const Case cases[] = {
        {7003, 7LL * (1LL << 32) + 3},
        {-995, (1LL << 32) - 995},
        {-1995, static_cast<std::int64_t>((0xFFFFFFFFull << 32) | static_cast<std::uint32_t>(-995))},
        {0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AOIDataManager::GetAOIGridHash(c.gridId), c.hash) << c.gridId;
        EXPECT_EQ(AOIDataManager::GetAOIGridIdByHash(c.hash), c.gridId) << c.gridId;
    }
    testing_support::LogCapture log;
    // An unknown hash answers INT_MIN, since 0 is a real grid id, and is logged once.
    EXPECT_EQ(AOIDataManager::GetAOIGridIdByHash(123456789012LL), INT_MIN);
    EXPECT_EQ(log.Count("not found grid id by hash 123456789012"), 1u);
}

// Queries may come before a map has set the grid size. They are expected to give zeros, unshifted
// positions and empty grids, without failing.
TEST_F(MapIndex, AnswersAsAnEmptyIndexBeforeTheFirstMap) {
    EXPECT_EQ(AOIDataManager::m_MapId, INT_MIN);
    EXPECT_EQ(AOIDataManager::TilePosition2GridPosition(Vector2Int(57, 33)), Vector2Int(0, 0));
    EXPECT_EQ(AOIDataManager::TilePosition2GridId(Vector2Int(57, 33)), 0);
    EXPECT_EQ(AOIDataManager::GetTileType(Vector2Int(5, 5)), 0);
    EXPECT_EQ(AOIDataManager::MapTilePosition2TilePosition(Vector2Int(4, 4)), Vector2Int(4, 4));
    AOIGridData grid;
    AOIDataManager::FillGridData(1002, grid);
    EXPECT_TRUE(grid.Tiles().empty());
    // Asking for a tile that the grid does not hold gives a record of type 0.
    EXPECT_EQ(grid.GetTileData(5).Type, 0);
}

// Checks the offsets that Init derives from the map and the conversions built on them. Maps of 100
// x 80 with unequal offsets are used, so swapped axes would show.
TEST_F(MapIndex, BuildsOffsetsLooksUpTilesAndKeepsTheFirstMapOfAnId) {
    AOIDataManager manager;
    // Set before Init on purpose: the check after it shows that Init drops overlay types left from
    // earlier.
    manager.SetOverlayType(3);
    manager.Init(*Read(MapJson()));
    EXPECT_TRUE(manager.OverlayTypes().empty());
    EXPECT_EQ(AOIDataManager::MapCenterOffset(), Vector2Int(-50, -40));
    EXPECT_EQ(AOIDataManager::m_TileMapOffset, Vector2Int(3 + 50 - 2, 3 + 40 - 2));
    // The terrain offset is given in grids, so (1, 0) becomes (10, 0) in tiles and 1000 as a grid
    // id.
    EXPECT_EQ(AOIDataManager::m_TerrainOffset, Vector2Int(10, 0));
    EXPECT_EQ(AOIDataManager::m_MapAOIIdOffset, 1000);
    // This id offset combines terrain offset, LBOffset and a step back by one: tile (12, 2), which
    // is 120002.
    EXPECT_EQ(AOIDataManager::m_MapTileIdOffset, MapHelper::BuildTileId(10 + 3 - 1, 3 - 1));
    EXPECT_EQ(AOIDataManager::AOIGridWidth(), 10);
    EXPECT_EQ(AOIDataManager::InstanceDatas().at(7).Guid, "Deco/Tree");

    // The type look-up adds the terrain offset only.
    EXPECT_EQ(AOIDataManager::GetTileType(Vector2Int(-5, 5)), 3);
    EXPECT_EQ(AOIDataManager::GetTileType(Vector2Int(5, 5)), 6);

    // LBOffset goes forward only: there and back does not give the grid again.
    const Vector2Int g(2, 1);
    // Forward: 2 * 10 + 3 = 23 and 1 * 10 + 3 = 13. The way back divides by 10 without taking the
    // 3 off first, so (20, 10) also gives grid (2, 1).
    EXPECT_EQ(AOIDataManager::GridPosition2TilePosition(g), Vector2Int(23, 13));
    EXPECT_EQ(AOIDataManager::TilePosition2GridPosition(Vector2Int(20, 10)), g);
    const Vector2Int west(-1, 0);
    EXPECT_EQ(AOIDataManager::GridPosition2TilePosition(west), Vector2Int(-7, 3));
    // -1 * 10 + 3 = -7, and -7 / 10 is 0 when divided towards zero, so a grid west of the origin
    // comes back as grid (0, 0).
    EXPECT_EQ(AOIDataManager::TilePosition2GridPosition(AOIDataManager::GridPosition2TilePosition(west)), Vector2Int(0, 0));
    EXPECT_EQ(AOIDataManager::GridId2MapTilePosition(2001),
              AOIDataManager::TilePosition2MapTilePosition(Vector2Int(23, 13)));
    // Adding m_TileMapOffset, (51, 41), to the map tile (-26, -26) gives tile (25, 15), so both
    // sides must name the same grid.
    EXPECT_EQ(AOIDataManager::MapTilePosition2GridId(engine::Vector3Int(-51 + 25, 0, -41 + 15)),
              MapHelper::BuildAOIGridId(AOIDataManager::TilePosition2GridPosition(Vector2Int(25, 15))));

    // A grid's tiles start at its position times the size plus LBOffset.
    AOIGridData grid;
    // Grid 0 covers tiles 3 to 12 on both axes. Of the three records only (5, 5) falls inside, and
    // tiles without a record take up no entry.
    AOIDataManager::FillGridData(0, grid);
    EXPECT_EQ(grid.Tiles().size(), 1u);
    EXPECT_EQ(grid.GetTileData(50005).Type, 3);
    EXPECT_EQ(grid.GetTileData(20003).Type, 0);  // x 2 lies left of the grid's origin x 3
    EXPECT_EQ(grid.GetTileData(10002).Type, 0);

    // The second map has the same id but a default type of 8. The answer stays 6, so the second
    // Init did not replace the index.
    manager.Init(*Read(MapJson("\"m_DefaultTileType\": 6", "\"m_DefaultTileType\": 8")));
    EXPECT_EQ(AOIDataManager::GetTileType(Vector2Int(5, 5)), 6);
}

// Repeats a few of the id rules through the Lua binding, where the two reference parameters of
// ExplainTileId2Int become two return values.
TEST(MapHelperLua, ScriptsBuildAndExplainIds) {
    CV::RegisterWorldmapLua();
    engine::lua::Env env;
    engine::lua::BindMath(env);
    engine::lua::Binders::ApplyAll(env);
    auto out = env.DoString(R"(
        local H = CV.LandMap.MapHelper
        local x, y = H.ExplainTileId2Int(120345)
        local g = H.ExplainAOIGridId(-995)
        local p = H.GetTilePosition(engine.Vector2Int(3, 4))
        return string.format("%d %d %d %d %d %d %s %s %d", x, y, H.BuildTileId(12, 345),
            H.BuildAOIGridId(engine.Vector2Int(7, 3)), g.x, g.y, tostring(H.IsEdgeTile(0, 5,
            engine.Vector2Int(100, 100), engine.Vector2Int(2, 2))), p.x, H.GetTileId(engine.Vector3(1.5, 0, 2.5)))
    )", "probe");
    EXPECT_EQ(out[0].As<std::string>(), "12 345 120345 7003 0 -995 true 3.5 10002");
}

}  // namespace
