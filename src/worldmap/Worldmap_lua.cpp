// The scripts' face of the world map; the city grid and the path finder bind in their own
// folders. Out parameters come back as extra results.
#include "worldmap/Worldmap_lua.h"

#include <tuple>

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/Table.h"
#include "worldmap/grid/Grid_lua.h"
#include "worldmap/landmap/AOIConsts.h"
#include "worldmap/landmap/MapController.h"
#include "worldmap/landmap/MapData.h"
#include "worldmap/landmap/MapHelper.h"
#include "worldmap/landmap/MapNamePlates.h"
#include "worldmap/outline/Outline.h"
#include "worldmap/pathfinding/PathFinding_lua.h"

namespace CV {

namespace {

using engine::Vector2Int;
using engine::Vector3;
using engine::lua::Env;

// Exposes the tile and AOI id helpers. Several names are bound twice, such as BuildTileId for a
// point and for two separate ints, so scripts use one name for either form. Each binding is a
// small lambda because the address of an overloaded function is ambiguous until its argument types
// are fixed.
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
                      // The helper writes through references, which Lua has no equivalent for.
                      // Locals take the values and the tuple turns them into two results, so a
                      // script writes x, y = ExplainTileId2Int(id). They start at zero so that
                      // they are defined whatever the helper does.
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

// Binds the id list first, then the controller whose AOIGridIds property is the source of such ids
// for scripts.
void BindMapController(Env& env) {
    using LandMap::MapController;
    using M = MapController;
    using LandMap::AOIGridIdList;
    // Gives the list both a Count property and Lua's length operator, so #list equals list.Count.
    // The names passed to ListShape must match the Count and Get bound above it.
    env.Class<AOIGridIdList>("CV.LandMap.AOIGridIdList")
        .Property("Count", &AOIGridIdList::Count)
        .Method("Get", &AOIGridIdList::Get)
        .Method("Contains", &AOIGridIdList::Contains)
        .Meta("__len", [](const AOIGridIdList& list) { return list.Count(); })
        .ListShape("Count", "Get");
    // The root nodes have getters and no setters, so scripts can read them but not replace them.
    // MapTileRange is returned by value: changing a component of the returned vector leaves the
    // controller alone, and a new range has to be assigned whole. SetCanInvokeCameraMoveEvent is a
    // property despite its name, so it is assigned, not called. Init is wrapped in a lambda and
    // takes no further arguments from Lua.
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
                    // One call supplies both numbers, so x and y belong to the same coordinate. A
                    // coordinate of (3, 7) reaches the script as the two results 3 and 7, with no
                    // vector to unpack.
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

// Exposes the parts of the name plate components that scripts drive. Their renderer and text
// references are filled from templates and are not bound here.
void BindNamePlates(Env& env) {
    using namespace LandMap;
    using B = MapAutoAdpativeBgByTexts;
    // The paddings are bound straight to data members, so writing one runs no code of the class.
    // Refresh is a separate call for the script to make after its changes.
    env.Class<B>("CV.LandMap.MapAutoAdpativeBgByTexts")
        .Method("Refresh", &B::Refresh)
        .Field("PaddingTop", &B::m_paddingTop)
        .Field("PaddingBottom", &B::m_paddingBottom)
        .Field("PaddingLeft", &B::m_paddingLeft)
        .Field("PaddingRight", &B::m_paddingRight)
        .Event("OnBgAdaptiveFinished", &B::OnBgAdaptiveFinished);
    using W = MapAutoAdpativeWidget;
    // OnBgAdaptiveFinished is a method on this class and an event of the same name on the
    // background class above, so the two must not be confused when reading scripts.
    env.Class<W>("CV.LandMap.MapAutoAdpativeWidget")
        .Method("OnBgAdaptiveFinished", &W::OnBgAdaptiveFinished)
        .Field("HorizontalOffset", &W::m_horizontalOffset)
        .Field("VerticalOffset", &W::m_verticalOffset);
    env.Class<MapPlayerAlpha>("CV.LandMap.MapPlayerAlpha").Method("SetTransparent", &MapPlayerAlpha::SetTransparent);
    env.Class<MapSignatureScroll>("CV.LandMap.MapSignatureScroll").Method("SetSignature", &MapSignatureScroll::SetSignature);
}

// Runs once for each environment it is handed. The grid and path finder bind through their own
// functions, and the land map parts follow from this file.
void BindWorldmap(Env& env) {
    Grid::BindGridLua(env);
    PathFinding::BindPathFindingLua(env);
    BindLandMap(env);
    BindMapController(env);
    BindNamePlates(env);
}

}  // namespace

// Stores the binder and does not run it, since no environment exists at this point to bind into.
// The map data type and the outline's bindings are registered by their own calls and are not part
// of BindWorldmap, so leaving either call out would not be made good there.
void RegisterWorldmapLua() {
    LandMap::RegisterMapDataType();
    engine::lua::Binders::Add(&BindWorldmap);
    LandMap::RegisterOutlineLua();
}

}  // namespace CV
