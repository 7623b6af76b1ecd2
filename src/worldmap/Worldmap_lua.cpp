// The scripts' face of the city grid and its path finder. Out parameters come back as
// extra results.
#include "worldmap/Worldmap_lua.h"

#include <tuple>

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/Table.h"
#include "worldmap/grid/CityGridManager.h"
#include "worldmap/landmap/AOIConsts.h"
#include "worldmap/landmap/MapController.h"
#include "worldmap/landmap/MapData.h"
#include "worldmap/landmap/MapHelper.h"
#include "worldmap/landmap/MapNamePlates.h"
#include "worldmap/outline/Outline.h"
#include "worldmap/pathfinding/AStarPathFinding.h"

namespace CV {

namespace {

using engine::Vector2Int;
using engine::Vector3;
using engine::lua::Env;
using Grid::CityGridManager;
using Grid::GridField;
using PathFinding::AStarPathFinding;
using PathFinding::Point;
using GridPtr = std::shared_ptr<CityGridManager>;

void BindGrid(Env& env) {
    env.Enum<CityGridManager::GridType>("CV.Grid.CityGridManager.GridType")
        .Value("None", CityGridManager::GridType::None)
        .Value("Building", CityGridManager::GridType::Building)
        .Value("FreeRoad", CityGridManager::GridType::FreeRoad)
        .Value("FixedRoad", CityGridManager::GridType::FixedRoad)
        .Value("Lock", CityGridManager::GridType::Lock);
    using Info = CityGridManager::GridAreaTypeInfo;
    env.Value<Info>("CV.Grid.CityGridManager.GridAreaTypeInfo")
        .Constructor([] { return Info{}; })
        .Field("gridType", &Info::gridType)
        .Field("x", &Info::x)
        .Field("y", &Info::y)
        .Field("width", &Info::width)
        .Field("length", &Info::length);
    using Rect = CityGridManager::RectInfo;
    env.Value<Rect>("CV.Grid.CityGridManager.RectInfo")
        .Field("left", &Rect::left)
        .Field("right", &Rect::right)
        .Field("bottom", &Rect::bottom)
        .Field("top", &Rect::top)
        .Method("CompareTo", [](const Rect& a, const Rect& b) { return a.CompareTo(b); });

    env.Class<GridField>("CV.Grid.GridField")
        .Constructor([](int squareSize, GridPtr manager) { return std::make_shared<GridField>(squareSize, manager); })
        .Method("UpdateBounds", [](GridField& f, int x, int y, int w, int l) { f.UpdateBounds(x, y, w, l); })
        .Method("ResetField", &GridField::ResetField)
        .Method("GetFieldValue", &GridField::GetFieldValue)
        .Method("GetRoadGrids",
                [](GridField& f, int x, int y, int w, int l) -> std::optional<std::vector<Vector2Int>> {
                    const auto* roads = f.GetRoadGrids(x, y, w, l);
                    if (!roads) return std::nullopt;
                    return *roads;
                })
        .Method("Build", &GridField::Build)
        .Method("ShowDebugGrid", &GridField::ShowDebugGrid)
        .Method("GetJumpRoadGrid", [](const GridField& f, const Vector2Int& target) { return f.GetJumpRoadGrid(target); });

    using G = CityGridManager;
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
                    int x = 0, y = 0;
                    g.GridPosToLocalGridPos(lx, ly, x, y);
                    return std::make_tuple(x, y);
                })
        .Method("LocalGridPosToGridPos",
                [](const G& g, int x, int y) {
                    int lx = 0, ly = 0;
                    g.LocalGridPosToGridPos(x, y, lx, ly);
                    return std::make_tuple(lx, ly);
                })
        .Method("SetOneGridAreaType", [](G& g, int type, int x, int y) { g.SetOneGridAreaType(type, x, y); })
        .Method("SetOneGridAreaType", [](G& g, int type, int x, int y, int w) { g.SetOneGridAreaType(type, x, y, w); })
        .Method("SetOneGridAreaType", [](G& g, int type, int x, int y, int w, int l) { g.SetOneGridAreaType(type, x, y, w, l); })
        .Method("SetGridAreasType",
                [](G& g, const std::vector<engine::lua::Table>& records) {
                    std::vector<Info> areas;
                    areas.reserve(records.size());
                    for (const auto& r : records) {
                        areas.push_back({r.TryGet<int>("gridType").value_or(0), r.TryGet<int>("x").value_or(0), r.TryGet<int>("y").value_or(0),
                                         r.TryGet<int>("width").value_or(0), r.TryGet<int>("length").value_or(0)});
                    }
                    g.SetGridAreasType(areas);
                })
        .Method("BuildField", &G::BuildField)
        .Method("GetRoadGrids", &G::GetRoadGrids)
        .Method("GetATargetSideRoad",
                [](const G& g, int x, int y, int w, int l) {
                    int px = 0, py = 0;
                    g.GetATargetSideRoad(x, y, w, l, px, py);
                    return std::make_tuple(px, py);
                })
        .Method("GetJumpRoadGrid", &G::GetJumpRoadGrid)
        .Method("GetRandomLinkRoad", &G::GetRandomLinkRoad)
        .Method("FindNearValidAreaGrid",
                [](const G& g, int sx, int sy, int w, int l) {
                    int x = 0, y = 0;
                    const bool found = g.FindNearValidAreaGrid(sx, sy, w, l, x, y);
                    return std::make_tuple(found, x, y);
                })
        .Method("FindRects", [](G& g, int w, int h) { return g.FindRects(w, h); })
        .Method("GetBuildableGrid", &G::GetBuildableGrid)
        .Method("GetRandomBuildableGrid", &G::GetRandomBuildableGrid)
        .Method("TryGetGridByScreenPoint",
                [](const G& g, const Vector3& screenPoint) {
                    Vector2Int position;
                    const bool hit = g.TryGetGridByScreenPoint(screenPoint, position);
                    return std::make_tuple(hit, position);
                })
        .Method("TryGetCenterViewGrid",
                [](const G& g) {
                    Vector2Int position;
                    const bool hit = g.TryGetCenterViewGrid(position);
                    return std::make_tuple(hit, position);
                })
        .Method("InitDebugGrid", &G::InitDebugGrid)
        .Method("SetText", [](G& g, int i, int j, const std::string& text, const engine::Color& colour) { g.SetText(i, j, text, colour); })
        .Method("ShowDebugGrid", &G::ShowDebugGrid);
}

void BindPathFinding(Env& env) {
    env.Value<Point>("CV.PathFinding.Point")
        .Constructor([](int x, int y) { return Point(x, y); })
        .Field("mParentId", &Point::mParentId)
        .Field("mId", &Point::mId)
        .Field("F", &Point::F)
        .Field("G", &Point::G)
        .Field("H", &Point::H)
        .Field("X", &Point::X)
        .Field("Y", &Point::Y);
    using RP = AStarPathFinding::ResultPoint;
    env.Value<RP>("CV.PathFinding.AStarPathFinding.ResultPoint")
        .Constructor([](int x, int y) { return RP(x, y); })
        .Field("x", &RP::x)
        .Field("y", &RP::y);

    using A = AStarPathFinding;
    env.Class<A>("CV.PathFinding.AStarPathFinding")
        .StaticProperty("Instance", [] { return A::Instance().shared_from_this(); })
        .StaticProperty("initialized", [] { return A::initialized(); })
        .Function("UnInitialize", [] { A::UnInitialize(); })
        .Method("Initialize", [](A& a) { a.Initialize(); })
        .Method("Clear", [](A& a) { a.Clear(); })
        .Property("MazeArray", [](const A& a) { return a.MazeArray(); }, [](A& a, GridPtr grid) { a.set_MazeArray(std::move(grid)); })
        .Method("GetSurrroundPoints", &A::GetSurrroundPoints)
        .Method("CanArrive", &A::CanArrive)
        .Function("FindPath", [](const Vector2Int& s, const Vector2Int& e, bool ignore, int id) { return A::FindPath(s, e, ignore, id); })
        .Method("GoToTargetPosAsync", [](A& a, int tx, int ty, int sx, int sy) { return a.GoToTargetPosAsync(tx, ty, sx, sy); })
        .Method("GoToTargetPosAsync", [](A& a, const Vector2Int& t, const Vector2Int& s) { return a.GoToTargetPosAsync(t, s); })
        .Method("GoToTargetPosSync", &A::GoToTargetPosSync)
        .Method("CanToTargetPosSync",
                [](A& a, int tx, int ty, int sx, int sy) {
                    int count = 0;
                    const bool reached = a.CanToTargetPosSync(tx, ty, sx, sy, count);
                    return std::make_tuple(reached, count);
                })
        .Function("GetResult", [](int id) {
            bool valid = false;
            auto result = A::GetResult(id, valid);
            return std::make_tuple(result, valid);
        });
}

void BindLandMap(Env& env) {
    using LandMap::MapHelper;
    using engine::Vector3Int;
    env.Class<MapHelper>("CV.LandMap.MapHelper")
        .Constructor([] { return std::make_shared<MapHelper>(); })
        .Function("BuildAOIGridId", [](const Vector2Int& p) { return MapHelper::BuildAOIGridId(p); })
        .Function("BuildAOIGridId", [](const Vector3Int& p) { return MapHelper::BuildAOIGridId(p); })
        .Function("ExplainAOIGridId", [](int id) { return MapHelper::ExplainAOIGridId(id); })
        .Function("BuildTileId", [](const Vector2Int& p) { return MapHelper::BuildTileId(p); })
        .Function("BuildTileId", [](int x, int y) { return MapHelper::BuildTileId(x, y); })
        .Function("ExplainTileId", [](int id) { return MapHelper::ExplainTileId(id); })
        .Function("ExplainTileId2Int",
                  [](int id) {
                      int x = 0, y = 0;
                      MapHelper::ExplainTileId2Int(id, x, y);
                      return std::make_tuple(x, y);
                  })
        .Function("GetTilePosition", [](int id) { return MapHelper::GetTilePosition(id); })
        .Function("GetTilePosition", [](const Vector2Int& p) { return MapHelper::GetTilePosition(p); })
        .Function("GetTileId", [](const Vector3& p) { return MapHelper::GetTileId(p); })
        .Function("IsEdgeTile", [](int x, int y, const Vector2Int& mapSize, const Vector2Int& edgeSize) {
            return MapHelper::IsEdgeTile(x, y, mapSize, edgeSize);
        });
}

void BindMapController(Env& env) {
    using LandMap::MapController;
    using M = MapController;
    using LandMap::AOIGridIdList;
    env.Class<AOIGridIdList>("CV.LandMap.AOIGridIdList")
        .Property("Count", &AOIGridIdList::Count)
        .Method("Get", &AOIGridIdList::Get)
        .Method("Contains", &AOIGridIdList::Contains)
        .Meta("__len", [](const AOIGridIdList& list) { return list.Count(); })
        .ListShape("Count", "Get");
    env.Class<M>("CV.LandMap.MapController")
        .StaticProperty("Instance", [] { return M::Instance(); }, [](M* c) { M::SetInstance(c); })
        .Property("MapTileRange", [](M& c) { return c.MapTileRange; }, [](M& c, const engine::Vector4& v) { c.MapTileRange = v; })
        .Property("SetCanInvokeCameraMoveEvent", [](M& c) { return c.m_isInvokeCameraMoveEvent; },
                  [](M& c, bool v) { c.m_isInvokeCameraMoveEvent = v; })
        .Property("ContentRoot", [](M& c) { return c.m_ContentRoot.Get(); })
        .Property("TileSpriteRoot", [](M& c) { return c.m_TileSpriteRoot.Get(); })
        .Property("NameRoot", [](M& c) { return c.m_NameRoot.Get(); })
        .Property("SkyEffectRoot", [](M& c) { return c.m_SkyEffectRoot.Get(); })
        .Property("AOICenterGridId", [](M& c) { return c.AOICenterGridId(); })
        .Property("AOIGridIds", [](M& c) { return c.AOIGridIds(); })
        .Event("InitedCallback", &M::InitedCallback)
        .Event("OnViewportChanged", &M::OnViewportChanged)
        .Event("OnMapClickEvent", &M::OnMapClickEvent)
        .Event("OnMapScaleEndEvent", &M::OnMapScaleEndEvent)
        .Event("OnMapCameraMoveEvent", &M::OnMapCameraMoveEvent)
        .Method("Init", [](M& c) { c.Init(); })
        .Method("Release", &M::Release)
        .Method("OnViewportCellChanged", &M::OnViewportCellChanged)
        .Method("GetMapPositionInViewPort", &M::GetMapPositionInViewPort)
        .Method("GetMapCoord", &M::GetMapCoord)
        .Method("GetMapCoordXY",
                [](M& c) {
                    const Vector2Int t = c.GetMapCoord();
                    return std::make_tuple(t.x, t.y);
                })
        .Method("Move2TilePosition", &M::Move2TilePosition)
        .Method("TweenCameraPosition", &M::TweenCameraPosition)
        .Method("Move2Position", &M::Move2Position)
        .Method("SimulteClick", [](M& c, engine::ui::PointerEventData& e) { c.SimulteClick(e); })
        .Method("MapPosition2ScreenPoint", &M::MapPosition2ScreenPoint)
        .Method("SetCameraZoomMax", &M::SetCameraZoomMax)
        .Method("SetCameraZoomDefault", &M::SetCameraZoomDefault)
        .Method("ResetCameraZoom", &M::ResetCameraZoom)
        .Method("SetCameraZoomNoClamp", &M::SetCameraZoomNoClamp)
        .Method("GetCurrentCameraZoom", &M::GetCurrentCameraZoom)
        .Method("GetCameraZoomMax", &M::GetCameraZoomMax)
        .Method("IsAOIGridInViewport", &M::IsAOIGridInViewport)
        .Method("IsInViewport", &M::IsInViewport)
        .Method("CheckRectInViewport", &M::CheckRectInViewport)
        .Method("IsLineGridRelativeTileNPG", &M::IsLineGridRelativeTileNPG)
        .Method("IsLineRelativeTileViewport", &M::IsLineRelativeTileViewport)
        .Method("GetAOIGridHash", &M::GetAOIGridHash)
        .Method("GetAOIGridIdByHash", &M::GetAOIGridIdByHash)
        .Method("GetAOIGridId", &M::GetAOIGridId)
        .Method("GetMapPositionByTilePosition", &M::GetMapPositionByTilePosition)
        .Method("GetMapCenterPositionByLand", &M::GetMapCenterPositionByLand)
        .Method("getTilePositionByMapTilePosition", &M::getTilePositionByMapTilePosition)
        .Method("GetMapTilePosition", &M::GetMapTilePosition)
        .Method("GetTileType", &M::GetTileType)
        .Method("SetOverlayTileType", &M::SetOverlayTileType)
        .Method("Overlay", &M::Overlay)
        .Method("ClearOverlay", &M::ClearOverlay);
}

void BindNamePlates(Env& env) {
    using namespace LandMap;
    using B = MapAutoAdpativeBgByTexts;
    env.Class<B>("CV.LandMap.MapAutoAdpativeBgByTexts")
        .Method("Refresh", &B::Refresh)
        .Field("PaddingTop", &B::m_paddingTop)
        .Field("PaddingBottom", &B::m_paddingBottom)
        .Field("PaddingLeft", &B::m_paddingLeft)
        .Field("PaddingRight", &B::m_paddingRight)
        .Event("OnBgAdaptiveFinished", &B::OnBgAdaptiveFinished);
    using W = MapAutoAdpativeWidget;
    env.Class<W>("CV.LandMap.MapAutoAdpativeWidget")
        .Method("OnBgAdaptiveFinished", &W::OnBgAdaptiveFinished)
        .Field("HorizontalOffset", &W::m_horizontalOffset)
        .Field("VerticalOffset", &W::m_verticalOffset);
    env.Class<MapPlayerAlpha>("CV.LandMap.MapPlayerAlpha").Method("SetTransparent", &MapPlayerAlpha::SetTransparent);
    env.Class<MapSignatureScroll>("CV.LandMap.MapSignatureScroll").Method("SetSignature", &MapSignatureScroll::SetSignature);
}

void BindWorldmap(Env& env) {
    BindGrid(env);
    BindPathFinding(env);
    BindLandMap(env);
    BindMapController(env);
    BindNamePlates(env);
}

}  // namespace

void RegisterWorldmapLua() {
    LandMap::RegisterMapDataType();
    engine::lua::Binders::Add(&BindWorldmap);
    LandMap::RegisterOutlineLua();
}

}  // namespace CV
