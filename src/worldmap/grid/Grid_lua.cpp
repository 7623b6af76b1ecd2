// The scripts' face of the city grid. Out parameters come back as extra results.
#include "worldmap/grid/Grid_lua.h"

#include <optional>
#include <tuple>

#include "engine/core/Debug.h"
#include "engine/lua/Env.h"
#include "engine/lua/Table.h"
#include "worldmap/grid/CityGridManager.h"

namespace CV::Grid {

namespace {

using engine::Vector2Int;
using engine::Vector3;
using engine::lua::Env;
using engine::lua::Ref;
using G = CityGridManager;
using GridPtr = std::shared_ptr<CityGridManager>;
using Info = CityGridManager::GridAreaTypeInfo;

// One int field of an area record: missing or nil keeps 0; anything but an integer refuses
// the record.
bool ReadAreaField(const engine::lua::Table& record, const char* field, int& out) {
    // Fetched as an untyped reference first, so that a missing field can be told apart from one of
    // the wrong type.
    Ref value = record.Get<Ref>(field);
    if (value.IsNil()) return true;
    // The output is written only on success; a refused field leaves it untouched.
    if (auto v = value.TryAs<int>()) {
        out = *v;
        return true;
    }
    return false;
}

// An area is a GridAreaTypeInfo value or a table with its fields; a record of another kind
// is logged and skipped, the others are written.
std::vector<Info> ReadAreas(const std::vector<Ref>& records) {
    // Accepted areas keep the order of the records, but skipped ones leave no gap, so an index
    // here may differ from the script's.
    std::vector<Info> areas;
    areas.reserve(records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        const Ref& record = records[k];
        // Bound values are tried first because the table check below would refuse them.
        if (auto info = record.TryAs<Info>()) {
            areas.push_back(*info);
            continue;
        }
        // A fresh record each time, so a field missing from one table cannot pick up the value of
        // the table before it. A table with only x 5 and y 6 ends with gridType, width and length
        // 0.
        Info info;
        bool ok = record.Type() == LUA_TTABLE;
        if (ok) {
            // The table wrapper gets its own clone of the reference, because the record belongs to
            // the caller's list and is const here.
            const engine::lua::Table table(record.Clone());
            // Stops at the first refused field. What was read up to then is dropped with the
            // record, so no half-filled area reaches the grid.
            ok = ReadAreaField(table, "gridType", info.gridType) && ReadAreaField(table, "x", info.x) &&
                 ReadAreaField(table, "y", info.y) && ReadAreaField(table, "width", info.width) &&
                 ReadAreaField(table, "length", info.length);
        }
        // The number in the message counts from one as Lua does: the record at index 2 is reported
        // as area 3.
        if (!ok) {
            engine::Debug::LogFormat(engine::LogType::Error,
                                     "SetGridAreasType: area {0} is not a record of integer gridType, x, y, width and length",
                                     k + 1);
            continue;
        }
        areas.push_back(info);
    }
    return areas;
}

// A picking query with its out position as a second result.
auto Picking(bool (G::*query)(Vector2Int&) const) {
    // The member pointer is captured by value because the returned function is called long after
    // Picking has returned.
    return [query](const G& g) {
        Vector2Int position;
        // The position goes back to the script on a miss too, so the first result has to be tested
        // before the second is used.
        const bool hit = (g.*query)(position);
        return std::make_tuple(hit, position);
    };
}

// Registers the enum and the two plain records. The strings are the names scripts look up, so
// changing one breaks scripts without any error from the C++ build.
void BindTypes(Env& env) {
    env.Enum<G::GridType>("CV.Grid.CityGridManager.GridType")
        .Value("None", G::GridType::None)
        .Value("Building", G::GridType::Building)
        .Value("FreeRoad", G::GridType::FreeRoad)
        .Value("FixedRoad", G::GridType::FixedRoad)
        .Value("Lock", G::GridType::Lock);
    // A new record starts with every field 0, width and length included, whereas
    // SetOneGridAreaType defaults both to 1. A script that builds a record has to set its size
    // itself.
    env.Value<Info>("CV.Grid.CityGridManager.GridAreaTypeInfo")
        .Constructor([] { return Info{}; })
        .Field("gridType", &Info::gridType)
        .Field("x", &Info::x)
        .Field("y", &Info::y)
        .Field("width", &Info::width)
        .Field("length", &Info::length);
    using Rect = G::RectInfo;
    // Registered without a constructor; scripts receive these from FindRects. CompareTo puts the
    // larger Distance first: for 9 against 4 it returns 4 - 9 = -5.
    env.Value<Rect>("CV.Grid.CityGridManager.RectInfo")
        .Field("left", &Rect::left)
        .Field("right", &Rect::right)
        .Field("bottom", &Rect::bottom)
        .Field("top", &Rect::top)
        .Method("CompareTo", [](const Rect& a, const Rect& b) { return a.CompareTo(b); });
}

void BindField(Env& env) {
    env.Class<GridField>("CV.Grid.GridField")
        .Constructor([](int squareSize, GridPtr manager) -> std::shared_ptr<GridField> {
            // Checked before anything is allocated, since the field holds the square of this
            // number: 4096 gives 16,777,216 cells. Both 0 and 4096 are accepted. The constructor
            // would turn a negative size into 0, but here it is refused with nullptr.
            if (squareSize < 0 || squareSize > G::kMaxSquareSize) {
                engine::Debug::LogFormat(engine::LogType::Error, "GridField: square size {0} is outside 0 to {1}", squareSize,
                                         G::kMaxSquareSize);
                return nullptr;
            }
            // The field keeps only a weak reference to the manager. A script that holds the field
            // alone does not keep the grid alive, and once the grid is gone Build and GetRoadGrids
            // log an error.
            return std::make_shared<GridField>(squareSize, manager);
        })
        .Method("UpdateBounds", [](GridField& f, int x, int y, int w, int l) { f.UpdateBounds(x, y, w, l); })
        .Method("ResetField", &GridField::ResetField)
        .Method("GetFieldValue", &GridField::GetFieldValue)
        .Method("GetRoadGrids",
                [](GridField& f, int x, int y, int w, int l) -> std::optional<std::vector<Vector2Int>> {
                    const auto* roads = f.GetRoadGrids(x, y, w, l);
                    // No value and an empty list mean different things and must stay apart: no
                    // value says the area already touches a connected road, an empty list says no
                    // road could be planned.
                    if (!roads) return std::nullopt;
                    // Returned as a copy, because the field clears and refills its own list on the
                    // next call.
                    return *roads;
                })
        .Method("Build", &GridField::Build)
        .Method("ShowDebugGrid", &GridField::ShowDebugGrid)
        .Method("GetJumpRoadGrid", [](const GridField& f, const Vector2Int& target) { return f.GetJumpRoadGrid(target); });
}

// Binds the grid itself. C++ default arguments do not pass through a function pointer, so
// SetOneGridAreaType is registered once for each argument count, with three, four or five. The
// lambda for FindRects returns by value, so the script gets its own list instead of a reference to
// the one the grid keeps.
void BindManager(Env& env) {
    env.Class<G>("CV.Grid.CityGridManager")
        .Constructor([](int squareSize, int oneGridSize, const Vector3& offset) { return G::Make(squareSize, oneGridSize, offset); })
        .Constant("HomeSceneGridKey", std::string(G::HomeSceneGridKey))
        .Field("SquareSizeConst", &G::SquareSizeConst)
        .Field("OneGridSizeConst", &G::OneGridSizeConst)
        .Field("GridFiledIns", &G::GridFiledIns)
        .Function("CreateInstance", [](const std::string& key, int size, int cell, const Vector3& offset) {
            return G::CreateInstance(key, size, cell, offset);
        })
        .Function("GetInstance", [](const std::string& key) { return G::GetInstance(key); })
        .Function("GetHomeSceneInstance", [] { return G::GetHomeSceneInstance(); })
        .Function("DestroyInstance", [](const std::string& key) { G::DestroyInstance(key); })
        .Method("InitGrid", [](G& g) { g.InitGrid(); })
        .Method("IsRoad", &G::IsRoad)
        .Method("IsBuilding", &G::IsBuilding)
        .Method("IsFixedRoad", &G::IsFixedRoad)
        .Method("IsFreeRoad", &G::IsFreeRoad)
        .Method("IsEmptyGrid", &G::IsEmptyGrid)
        .Method("IsRoadByLocalGrid", [](const G& g, int i, int j) { return g.IsRoadByLocalGrid(i, j); })
        .Method("IsBuildingByLocalGrid", [](const G& g, int i, int j) { return g.IsBuildingByLocalGrid(i, j); })
        .Method("IsFixedRoadByLocalGrid", [](const G& g, int i, int j) { return g.IsFixedRoadByLocalGrid(i, j); })
        .Method("IsLockByLocalGrid", [](const G& g, int i, int j) { return g.IsLockByLocalGrid(i, j); })
        .Method("IsNonRoadByLocalGrid", [](const G& g, int i, int j) { return g.IsNonRoadByLocalGrid(i, j); })
        .Method("IsEmptyByLocalGrid", [](const G& g, int i, int j) { return g.IsEmptyByLocalGrid(i, j); })
        .Method("IsGridAreaValid", &G::IsGridAreaValid)
        .Method("HasARoadToHome", &G::HasARoadToHome)
        .Method("TargetIsHaveAroundNoneGrid", &G::TargetIsHaveAroundNoneGrid)
        .Method("GetTargetGridAroundNoneGrid", &G::GetTargetGridAroundNoneGrid)
        .Method("GridPosToLocalGridPos",
                [](const G& g, int lx, int ly) {
                    // The two output references become two results, x first and then y. A script
                    // has to take both, as the first alone is only half a position.
                    int x = 0, y = 0;
                    g.GridPosToLocalGridPos(lx, ly, x, y);
                    return std::make_tuple(x, y);
                })
        .Method("LocalGridPosToGridPos",
                [](const G& g, int x, int y) {
                    // The way back from local to grid positions, with the results in the same
                    // order, so the output of one conversion can be passed straight to the other.
                    int lx = 0, ly = 0;
                    g.LocalGridPosToGridPos(x, y, lx, ly);
                    return std::make_tuple(lx, ly);
                })
        .Method("SetOneGridAreaType", [](G& g, int type, int x, int y) { g.SetOneGridAreaType(type, x, y); })
        .Method("SetOneGridAreaType", [](G& g, int type, int x, int y, int w) { g.SetOneGridAreaType(type, x, y, w); })
        .Method("SetOneGridAreaType", [](G& g, int type, int x, int y, int w, int l) { g.SetOneGridAreaType(type, x, y, w, l); })
        .Method("SetGridAreasType", [](G& g, const std::vector<Ref>& records) { g.SetGridAreasType(ReadAreas(records)); })
        .Method("BuildField", &G::BuildField)
        .Method("GetRoadGrids", &G::GetRoadGrids)
        .Method("GetATargetSideRoad",
                [](const G& g, int x, int y, int w, int l) {
                    // Only the position is returned, with no flag for success. Both numbers start
                    // at 0, so that is what a script sees if the query leaves them unset.
                    int px = 0, py = 0;
                    g.GetATargetSideRoad(x, y, w, l, px, py);
                    return std::make_tuple(px, py);
                })
        .Method("GetJumpRoadGrid", &G::GetJumpRoadGrid)
        .Method("GetRandomLinkRoad", &G::GetRandomLinkRoad)
        .Method("FindNearValidAreaGrid",
                [](const G& g, int sx, int sy, int w, int l) {
                    // The flag comes first and the position after it. The numbers are returned
                    // even when nothing was found, so scripts must test the flag before they use
                    // them.
                    int x = 0, y = 0;
                    const bool found = g.FindNearValidAreaGrid(sx, sy, w, l, x, y);
                    return std::make_tuple(found, x, y);
                })
        .Method("FindRects", [](G& g, int w, int h) { return g.FindRects(w, h); })
        .Method("GetBuildableGrid", &G::GetBuildableGrid)
        .Method("GetRandomBuildableGrid", &G::GetRandomBuildableGrid)
        .Method("TryGetGridByScreenPoint",
                [](const G& g, const Vector3& screenPoint) {
                    // Written out instead of using Picking, which fits only queries whose sole
                    // argument is the output position; the result has the same shape, hit and then
                    // position.
                    Vector2Int position;
                    const bool hit = g.TryGetGridByScreenPoint(screenPoint, position);
                    return std::make_tuple(hit, position);
                })
        .Method("TryGetCursorGrid", Picking(&G::TryGetCursorGrid))
        .Method("TryGetCenterViewGrid", Picking(&G::TryGetCenterViewGrid))
        .Method("InitDebugGrid", &G::InitDebugGrid)
        .Method("SetText", [](G& g, int i, int j, const std::string& text, const engine::Color& colour) { g.SetText(i, j, text, colour); })
        .Method("ShowDebugGrid", &G::ShowDebugGrid);
}

}  // namespace

// Entry point for the script environment. The enum and the records go in ahead of the classes
// whose methods pass them, and a new group of bindings has to be called from here to be visible to
// scripts.
void BindGridLua(Env& env) {
    BindTypes(env);
    BindField(env);
    BindManager(env);
}

}  // namespace CV::Grid
