/*
 * Init starts the load, and a non-null m_AOIController marks that it has completed; members that
 * depend on it test that pointer. Grid and tile conversions go straight to static AOIDataManager
 * functions and make no such test. The scene references among the public fields have to be set
 * before the load completes, because the completion handler reads the interaction controller, the
 * map mesh and the content root.
 */
#pragma once
// The world-map scene's controller and the scripts' surface of the map: loads the map data,
// owns the decoration streaming, wires the camera interaction, keeps the viewport corners
// and two circles around the viewport, and answers tile, grid and visibility questions.
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/content/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector2Int.h"
#include "engine/core/math/Vector3Int.h"
#include "engine/core/math/Vector4.h"
#include "worldmap/landmap/AOIController.h"
#include "worldmap/landmap/AOIGridIdList.h"
#include "worldmap/landmap/MapInteractableController.h"

namespace CV::LandMap {

// Two kinds of position appear here: tile positions, and map tile positions, which are
// whole-number world coordinates with world z as the second axis. Mixing them up compiles without
// complaint, since both travel as Vector2Int or as a pair of ints.
class MapController : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapController")
    static constexpr int SquareVertexCount = 4;
    static constexpr int OutViewPortOffset = 15;
    // Null until a controller is enabled and again after that one is destroyed.
    static MapController* Instance() { return s_Instance.Get(); }
    static void SetInstance(MapController* controller) { s_Instance = controller; }

    MapController();
    ~MapController() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Loads from the address already stored in m_MapDataAddress.
    void Init() { Init(m_MapDataAddress); }
    void Init(const std::string& mapDataAddress);
    void Release();
    // Safe to call before the load completes: the cell is kept and handed to the AOI controller
    // afterwards.
    void OnViewportCellChanged(const engine::Vector3Int& cell);
    // Picks at random, so two calls with the same view can differ.
    engine::Vector2Int GetMapPositionInViewPort() const;
    engine::Vector2Int GetMapCoord() const { return m_MapTileCoord; }
    void Move2TilePosition(int x, int y);
    void TweenCameraPosition(int x, int y, float duration);
    void Move2Position(float x, float y);
    void SimulteClick(engine::ui::PointerEventData& eventData);
    engine::Vector3 MapPosition2ScreenPoint(float x, float y, float z);
    void SetCameraZoomMax();
    void SetCameraZoomDefault();
    void ResetCameraZoom();
    void SetCameraZoomNoClamp(float zoom);
    float GetCurrentCameraZoom() const;
    float GetCameraZoomMax() const;
    // Not const, like the other two camera tests, because looking up the camera may fill m_camera.
    bool IsAOIGridInViewport(int gridId);
    bool IsInViewport(int x, int y, int size);
    bool CheckRectInViewport(const engine::Vector2Int& mapTilePosition, int width, int height);
    bool IsLineGridRelativeTileNPG(int bx, int by, int ex, int ey) const;
    bool IsLineRelativeTileViewport(int bx, int by, int ex, int ey) const;
    std::int64_t GetAOIGridHash(int gridId) const { return AOIDataManager::GetAOIGridHash(gridId); }
    int GetAOIGridIdByHash(std::int64_t hash) const { return AOIDataManager::GetAOIGridIdByHash(hash); }
    int GetAOIGridId(int x, int y) const { return AOIDataManager::TilePosition2GridId({x, y}); }
    std::tuple<float, float> GetMapPositionByTilePosition(int x, int y, int size) const;
    // x and y name the middle tile of an object; GetMapCenterPositionByLand takes the lower corner
    // instead.
    engine::Vector3 GetMapPositionByTilePosition3(int x, int y, int size) const;
    std::tuple<float, float> GetMapCenterPositionByLand(int x, int y, int size) const;
    std::tuple<int, int> getTilePositionByMapTilePosition(int x, int y) const;
    engine::Vector2Int GetMapTilePosition(int x, int y) const { return AOIDataManager::TilePosition2MapTilePosition({x, y}); }
    int GetTileType(int x, int y) const { return AOIDataManager::GetTileType({x, y}); }
    void SetOverlayTileType(int tileType);
    void Overlay(bool isOverlay, int lbTileX, int lbTileY, int size);
    void ClearOverlay();

    // Raised at the end of each successful load and not after a failed one.
    engine::PersistentEvent<>& InitedCallback() { return m_InitedCallback; }
    engine::PersistentEvent<engine::Vector3Int>& OnViewportChanged() { return m_OnViewportChanged; }
    // Carries the tile position and its tile type.
    engine::PersistentEvent<engine::Vector2Int, int>& OnMapClickEvent() { return m_OnMapClickEvent; }
    // Stays silent unless m_isInvokeCameraMoveEvent is set.
    engine::PersistentEvent<bool>& OnMapCameraMoveEvent() { return m_OnMapCameraMoveEvent; }
    engine::PersistentEvent<>& OnMapScaleEndEvent() { return m_OnMapScaleEndEvent; }
    int AOICenterGridId() const;
    // Before load a new empty list on each call; after load the same live list.
    std::shared_ptr<AOIGridIdList> AOIGridIds() const;
    // Null until the map data has loaded; the controller keeps ownership.
    AOIController* GetAOIController() const { return m_AOIController.get(); }
    const std::vector<engine::Vector3>& ViewportConcers() const { return m_ViewportConcers; }

    // Lower corner in x and y, width and height in z and w, all in tiles; set when the load
    // completes.
    engine::Vector4 MapTileRange;
    engine::ObjRef<MapInteractableController> m_InteractbleControler;
    std::string m_MapDataAddress;
    engine::ObjRef<engine::Transform> m_MapMesh;
    engine::ObjRef<engine::Transform> m_ContentRoot;
    engine::ObjRef<engine::Transform> m_TileSpriteRoot;
    engine::ObjRef<engine::Transform> m_NameRoot;
    engine::ObjRef<engine::Transform> m_SkyEffectRoot;
    bool m_isInvokeCameraMoveEvent = false;
    engine::ObjRef<engine::render::Camera> m_camera;

private:
    void OnMapDataLoaded(const engine::content::AsyncOperationHandle<std::shared_ptr<engine::content::DataAsset>>& handle);
    void UpdateViewportConcers();
    void UpdateCircles();
    void OnMapClick(const engine::Vector3& mapPosition);
    void OnScaleEnd();
    engine::render::Camera* ViewCamera();
    // r2 is the squared radius, which saves a square root in the inside test.
    static bool SegmentMeetsCircle(float bx, float by, float ex, float ey, const engine::Vector2& c, float r2);

    static inline engine::ObjRef<MapController> s_Instance;

    // Kept after loading so that Release can give the asset back.
    engine::content::AsyncOperationHandle<std::shared_ptr<engine::content::DataAsset>> m_MapTileHandle;
    std::unique_ptr<AOIController> m_AOIController;
    // Shared with scripts, which may hold it past this object's end; the destructor detaches it.
    std::shared_ptr<AOIGridIdList> m_AOIGridIds;
    // The last reported cell, with world z in its z component.
    engine::Vector3Int m_MapTilePosition;
    engine::Vector2Int m_MapTileCoord;
    engine::PersistentEvent<> m_InitedCallback;
    engine::PersistentEvent<engine::Vector3Int> m_OnViewportChanged;
    engine::PersistentEvent<engine::Vector2Int, int> m_OnMapClickEvent;
    engine::PersistentEvent<bool> m_OnMapCameraMoveEvent;
    engine::PersistentEvent<> m_OnMapScaleEndEvent;
    std::vector<engine::Vector3> m_ViewportConcers;
    float m_TileViewportCircleRadius2Pow = 0.0f;
    engine::Vector2 m_TileViewportCircleCenter;
    // Starts at INT_MIN so that the first real centre grid counts as a change and builds the
    // circle.
    int m_NPGCenterId = INT_MIN;
    float m_NPGCircleRadius2Pow = 0.0f;
    engine::Vector2 m_NPGCircleCenter;
};

}  // namespace CV::LandMap
