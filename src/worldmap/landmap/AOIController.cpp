/*
 * Moves a window of nine grids over the map as the view moves and passes it to the renderers. A
 * new cell reaches them only when it lies in another AOI grid, while overlay changes are merely
 * counted on arrival and handed over by the next Update. Init has to come first, since the steps
 * that need a manager are skipped until it exists.
 */
#include "worldmap/landmap/AOIController.h"

#include "engine/render/Camera.h"

namespace CV::LandMap {

void AOIController::Init(const MapData& mapData, engine::Transform* contentRoot) {
    m_AOIDataManager = std::make_unique<AOIDataManager>();
    m_AOIDataManager->Init(mapData);
    m_AOIRendererManager = std::make_unique<AOIRendererManager>();
    m_AOIRendererManager->Init(contentRoot);
}

void AOIController::OnViewportCellChanged(const engine::Vector3Int& cell) {
    if (!m_AOIDataManager) return;
    const int center = AOIDataManager::MapTilePosition2GridId(cell);
    if (center == m_AOIDataManager->CurrentCenterAOIGridId()) return;
    m_AOIDataManager->UpdateCurrentAOIGrid(center);
    UpdateRenderer();
}

void AOIController::UpdateRenderer() {
    if (!m_AOIDataManager || !m_AOIRendererManager) return;
    m_AOIRendererManager->UpdateRenderer(&m_AOIDataManager->GetCurrentAOIGridDatas(), m_AOIDataManager->CurrentMapAOIGridIds());
}

void AOIController::Update() {
    if (!m_AOIDataManager || !m_AOIRendererManager) return;
    // Overlay must run before ClearOverlayTrash: entries whose count fell to 0 are still in the
    // map it receives, and the sweep then drops them.
    m_AOIRendererManager->Show(AOIDataManager::InstanceDatas());
    m_AOIRendererManager->Overlay(m_AOIDataManager->OverlayInstance());
    m_AOIDataManager->ClearOverlayTrash();
}

void AOIController::Release() {
    if (m_AOIRendererManager) m_AOIRendererManager->ReleaseRenderer();
}

void AOIController::Overlay(bool isOverlay, int lbTileX, int lbTileY, int size) {
    if (m_AOIDataManager) m_AOIDataManager->OverlayTile(isOverlay, lbTileX, lbTileY, size);
}

void AOIController::ClearOverlay() {
    if (m_AOIDataManager) m_AOIDataManager->ClearOverlayCounts();
    TileRenderer::ClearOverlay();
}

engine::render::Camera* AOIViewport::ViewportCamera() {
    if (!m_Camera) m_Camera = engine::render::Camera::main();
    return m_Camera.Get();
}

void AOIViewport::OnEnable() {
    m_RayPosition = engine::Vector3(0.5f, 0.5f, 0.5f);
    // The plane is fixed here, so moving m_Map later has no effect until the next OnEnable.
    const engine::Vector3 origin = m_Map ? m_Map->position() : engine::Vector3(0.0f, 0.0f, 0.0f);
    m_RaycastPanel = engine::Plane(engine::Vector3(0.0f, 1.0f, 0.0f), origin);
}

void AOIViewport::LateUpdate() {
    engine::render::Camera* camera = ViewportCamera();
    if (!camera) return;
    const engine::Ray ray = camera->ViewportPointToRay(m_RayPosition);
    float enter = 0.0f;
    engine::Vector3 hit(0.0f, 0.0f, 0.0f);
    if (m_RaycastPanel.Raycast(ray, enter)) hit = ray.GetPoint(enter);
    // Flooring keeps cells the same width across zero: -0.5 falls in cell -1, not 0.
    const engine::Vector3Int cell = engine::Vector3Int::FloorToInt(hit);
    if (cell == m_CachedTilePosition) return;
    // Stored before the event is raised, so listeners already read the new cell.
    m_CachedTilePosition = cell;
    m_OnViewportCellChanged.Invoke(cell);
}

}  // namespace CV::LandMap
