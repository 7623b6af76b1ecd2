/*
 * Ties the view to the map data and its renderers. AOIViewport casts a ray through the middle of
 * the screen onto the map plane and raises an event carrying the cell it hits.
 * AOIController::OnViewportCellChanged accepts such a cell, moves the window when the grid changes
 * and refreshes the renderers. Update is the per-frame step that shows instances and overlays.
 */
#pragma once
// The map controller's streaming half: the window, the overlay counts and the renderers.
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/math/Plane.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector3Int.h"
#include "engine/render/Camera.h"
#include "worldmap/landmap/AOIDataManager.h"
#include "worldmap/landmap/AOIRenderers.h"

namespace CV::LandMap {

// Init replaces both managers, so the window, the overlay counts and the overlay types start empty
// each time. Types have to be set through GetAOIDataManager() after Init, or Overlay counts
// nothing. The converters below call static functions and answer from whichever map was indexed
// last, even if another controller indexed it.
class AOIController {
public:
    void Init(const MapData& mapData, engine::Transform* contentRoot);
    void OnViewportCellChanged(const engine::Vector3Int& cell);
    void UpdateRenderer();
    void Update();
    void Release();

    // Cells lie on the ground plane, so z becomes the tile's y and the cell's own y is dropped.
    engine::Vector2Int GetTilePosition(const engine::Vector3Int& cell) const {
        return AOIDataManager::MapTilePosition2TilePosition({cell.x, cell.z});
    }
    engine::Vector2Int GetTilePosition(const engine::Vector2Int& mapTilePosition) const {
        return AOIDataManager::MapTilePosition2TilePosition(mapTilePosition);
    }
    engine::Vector2Int GetMapTilePosition(const engine::Vector2Int& tilePosition) const {
        return AOIDataManager::TilePosition2MapTilePosition(tilePosition);
    }
    engine::Vector2Int GetMapTilePosition(int x, int y) const { return AOIDataManager::TilePosition2MapTilePosition({x, y}); }
    int GetAOIGridId(int x, int y) const { return AOIDataManager::TilePosition2GridId({x, y}); }
    engine::Vector2Int GridId2TilePosition(int gridId) const { return AOIDataManager::GridId2TilePosition(gridId); }
    engine::Vector2Int GridId2MapTilePosition(int gridId) const { return AOIDataManager::GridId2MapTilePosition(gridId); }
    std::int64_t GetAOIGridHash(int gridId) const { return AOIDataManager::GetAOIGridHash(gridId); }
    // Finds only hashes that GetAOIGridHash has produced earlier; any other gives INT_MIN.
    int GetAOIGridIdByHash(std::int64_t hash) const { return AOIDataManager::GetAOIGridIdByHash(hash); }
    int GetTileType(const engine::Vector2Int& tilePosition) const { return AOIDataManager::GetTileType(tilePosition); }
    void Overlay(bool isOverlay, int lbTileX, int lbTileY, int size);
    void ClearOverlay();

    // Null before Init; the controller keeps ownership.
    AOIDataManager* GetAOIDataManager() const { return m_AOIDataManager.get(); }
    AOIRendererManager* GetAOIRendererManager() const { return m_AOIRendererManager.get(); }

private:
    std::unique_ptr<AOIDataManager> m_AOIDataManager;
    std::unique_ptr<AOIRendererManager> m_AOIRendererManager;
};

using ViewportCellChangeEvent = engine::PersistentEvent<engine::Vector3Int>;

// Finds the map cell under the screen centre once a frame and reports a change.
class AOIViewport : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.AOIViewport")
    void OnEnable() override;
    void LateUpdate() override;

    ViewportCellChangeEvent& OnViewportCellChanged() { return m_OnViewportCellChanged; }
    engine::render::Camera* ViewportCamera();
    void SetViewportCamera(engine::render::Camera* camera) { m_Camera = camera; }

    // Optional: without it the ray plane passes through the world origin.
    engine::ObjRef<engine::Transform> m_Map;
    ViewportCellChangeEvent m_OnViewportCellChanged;
    engine::Vector3Int m_CachedTilePosition;
    engine::Vector3 m_RayPosition;
    engine::Plane m_RaycastPanel;

private:
    // Filled from the main camera on first need when none was set.
    engine::ObjRef<engine::render::Camera> m_Camera;
};

// Scene markers with no fields and no behaviour.
class StaticTileBaseMesh : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.StaticTileBaseMesh")
};
class DebugMapGrid : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.DebugMapGrid")
};
class DebugTileLine : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.DebugTileLine")
};

}  // namespace CV::LandMap
