/*
 * Links map data, camera interaction and grid streaming for the world map. Init starts an
 * asynchronous load, and its completion builds the AOIController, sets the camera bounds and
 * subscribes to clicks and zoom ends. Each viewport cell change is then passed to the
 * AOIController, refreshes the viewport corners and two culling circles, and is announced to
 * listeners last. Until the load completes, calls that need the AOIController do nothing or return
 * a fallback value, and calls that need the interaction controller do the same while none is set.
 */
#include "worldmap/landmap/MapController.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "worldmap/landmap/MapHelper.h"

namespace CV::LandMap {

namespace {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using DataHandle = engine::content::AsyncOperationHandle<std::shared_ptr<engine::content::DataAsset>>;

}  // namespace

MapController::MapController() { m_ViewportConcers.reserve(SquareVertexCount); }

// Scripts may keep the id list longer than the controller lives.
MapController::~MapController() {
    // The list holds a raw pointer to the data manager obtained from m_AOIController, which is
    // destroyed with this object.
    if (m_AOIGridIds) m_AOIGridIds->Detach();
}

void MapController::OnEnable() { s_Instance = this; }

void MapController::OnDestroy() {
    // Another controller may have been enabled in the meantime, and its registration must survive
    // this one's end.
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

void MapController::Update() {
    if (m_AOIController) m_AOIController->Update();
}

void MapController::LateUpdate() {
    if (!m_isInvokeCameraMoveEvent) return;
    auto* interaction = m_InteractbleControler.Get();
    // Raised on each late update while the flag is set, with false when the camera is at rest or
    // there is no interaction controller.
    m_OnMapCameraMoveEvent.Invoke(interaction && interaction->Moving);
}

void MapController::Init(const std::string& address) {
    m_MapDataAddress = address;
    m_MapTileHandle = engine::content::Content::LoadAssetAsync<engine::content::DataAsset>(address);
    // The load may complete after this object is gone, so the callback holds an ObjRef and checks
    // it instead of capturing this.
    engine::ObjRef<MapController> self(this);
    m_MapTileHandle.Completed([self](const DataHandle& handle) {
        if (MapController* c = self.Get()) c->OnMapDataLoaded(handle);
    });
}

void MapController::OnMapDataLoaded(const DataHandle& handle) {
    // A failed load, an empty result and an asset of another type all end as a null map: an error
    // is logged and the inited callback is not raised.
    std::shared_ptr<engine::content::DataAsset> asset =
        handle.Status() == engine::content::AsyncOperationStatus::Succeeded ? handle.Result() : nullptr;
    const MapData* map = asset ? asset->objectAs<MapData>() : nullptr;
    if (!map) {
        engine::Debug::LogError("Load MapData Failed By [" + m_MapDataAddress + "]!");
        return;
    }
    // Built on the first load and kept on later ones, so id lists already handed out stay bound to
    // the same data manager.
    if (!m_AOIController) {
        m_AOIController = std::make_unique<AOIController>();
        m_AOIController->Init(*map, m_ContentRoot.Get());
        m_AOIGridIds = std::make_shared<AOIGridIdList>(m_AOIController->GetAOIDataManager());
    }
    // x and y hold the lower corner, z and w the size without the edge on both sides: a map 100
    // wide with an edge of 10 leaves 80.
    MapTileRange = engine::Vector4(static_cast<float>(map->m_LBOffset.x), static_cast<float>(map->m_LBOffset.y),
                                   static_cast<float>(map->m_MapSize.x - 2 * map->m_EdgeSize.x),
                                   static_cast<float>(map->m_MapSize.y - 2 * map->m_EdgeSize.y));
    if (MapInteractableController* interaction = m_InteractbleControler.Get()) {
        const Vector2Int d = AOIDataManager::TilePosition2MapTilePosition(map->m_LBOffset);
        const float w = MapTileRange.z, h = MapTileRange.w;
        engine::Bounds bounds;
        // Drawn in by 0.05 so that a point on the border still floors to a tile inside. With d.x
        // at 0 and a width of 80, x ends at 79.95, which floors to 79, while 80 would be one tile
        // too far.
        bounds.SetMinMax(Vector3(d.x + 0.05f, -0.05f, d.y + 0.05f), Vector3(d.x + w - 0.05f, 0.05f, d.y + h - 0.05f));
        const Vector3 position = m_MapMesh ? m_MapMesh->position() : Vector3(0, 0, 0);
        const Vector3 up = m_MapMesh ? m_MapMesh->up() : Vector3(0, 1, 0);
        interaction->Init(position, up, bounds);
        engine::ObjRef<MapController> self(this);
        // A second load would otherwise add its listeners to the first ones and report each click
        // twice.
        interaction->OnMapClickEvent().RemoveAllListeners();
        interaction->OnMapScaleEndEvent().RemoveAllListeners();
        interaction->OnMapClickEvent().Add([self](Vector3 p) {
            if (MapController* c = self.Get()) c->OnMapClick(p);
        });
        interaction->OnMapScaleEndEvent().Add([self] {
            if (MapController* c = self.Get()) c->OnScaleEnd();
        });
    } else {
        engine::Debug::LogError("MapController Not Found m_InteractbleControler [" + (gameObject() ? gameObject()->name() : std::string()) +
                                "]");
    }
    // Cells that arrived before the load could only be stored, so the latest is passed on now.
    // Listeners are called after it, when the controller already has its window.
    m_AOIController->OnViewportCellChanged(m_MapTilePosition);
    m_InitedCallback.Invoke();
}

void MapController::Release() {
    if (m_AOIController) m_AOIController->Release();
    engine::content::Content::Release(m_MapTileHandle);
    m_MapTileHandle = {};
}

// The order matters: the AOI controller moves its window first, because the circles read its
// centre grid, and listeners come last so that they see the new cell, corners and circles.
void MapController::OnViewportCellChanged(const engine::Vector3Int& cell) {
    m_MapTilePosition = cell;
    if (m_AOIController) {
        m_AOIController->OnViewportCellChanged(cell);
        m_MapTileCoord = m_AOIController->GetTilePosition(cell);
    } else {
        m_MapTileCoord = {0, 0};
    }
    UpdateViewportConcers();
    UpdateCircles();
    m_OnViewportChanged.Invoke(cell);
}

void MapController::UpdateViewportConcers() {
    if (auto* interaction = m_InteractbleControler.Get()) interaction->InitViewportConcers(m_ViewportConcers);
}

void MapController::UpdateCircles() {
    if (!m_ViewportConcers.empty()) {
        int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
        for (const Vector3& corner : m_ViewportConcers) {
            Vector2Int t(0, 0);
            if (m_AOIController)
                t = m_AOIController->GetTilePosition(engine::Vector3Int(engine::Mathf::FloorToInt(corner.x), 0, engine::Mathf::FloorToInt(corner.z)));
            minX = std::min(minX, t.x), maxX = std::max(maxX, t.x), minY = std::min(minY, t.y), maxY = std::max(maxY, t.y);
        }
        // Half the longer side, rounded up, plus a margin of 2 tiles. Corners spanning x 10 to 21
        // and y 5 to 12 give 5.5, then 6, then a radius of 8, stored as 64, around the centre
        // (15.5, 8.5).
        const float r = std::ceil(std::max(static_cast<float>(maxY) - minY, static_cast<float>(maxX) - minX) * 0.5f) + 2.0f;
        m_TileViewportCircleRadius2Pow = r * r;
        m_TileViewportCircleCenter = Vector2((static_cast<float>(minX) + maxX) * 0.5f, (static_cast<float>(minY) + maxY) * 0.5f);
    }
    if (!m_AOIController) return;
    const int center = AOICenterGridId();
    // This circle depends on the centre grid alone, so it is kept while the viewport moves within
    // one grid.
    if (center == m_NPGCenterId) return;
    m_NPGCenterId = center;
    const Vector2Int g0 = MapHelper::ExplainAOIGridId(center);
    // The two corners enclose the 3x3 block: for centre grid (4, 7) they are taken from grids (3,
    // 6) and (6, 9), the second lying just past the block on both axes.
    const Vector2Int f = AOIDataManager::GridPosition2TilePosition({g0.x - 1, g0.y - 1});
    const Vector2Int g = AOIDataManager::GridPosition2TilePosition({g0.x + 2, g0.y + 2});
    const float r = std::ceil(std::max(static_cast<float>(g.x) - f.x, static_cast<float>(g.y) - f.y) * 0.5f) + 2.0f;
    m_NPGCircleRadius2Pow = r * r;
    m_NPGCircleCenter = Vector2((static_cast<float>(f.x) + g.x) * 0.5f, (static_cast<float>(f.y) + g.y) * 0.5f);
}

Vector2Int MapController::GetMapPositionInViewPort() const {
    if (m_ViewportConcers.empty()) return {0, 0};
    float minX = m_ViewportConcers[0].x, maxX = minX, minZ = m_ViewportConcers[0].z, maxZ = minZ;
    for (const Vector3& c : m_ViewportConcers) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), minZ = std::min(minZ, c.z), maxZ = std::max(maxZ, c.z);
    }
    // A random point in the axis-aligned box around the corners. When the corners do not form such
    // a box themselves, the point can lie outside the visible area. World z becomes y in the
    // result.
    const float x = engine::Random::Range(minX, maxX);
    const float z = engine::Random::Range(minZ, maxZ);
    return {engine::Mathf::FloorToInt(x), engine::Mathf::FloorToInt(z)};
}

Vector3 MapController::GetMapPositionByTilePosition3(int x, int y, int size) const {
    const Vector2Int m = AOIDataManager::TilePosition2MapTilePosition({x, y});
    // An odd size has its middle inside a tile, an even size on a tile corner. From map tile (12,
    // 30), size 3 gives (12.5, 0, 30.5) and size 2 gives (12, 0, 30).
    const float half = static_cast<float>(size % 2) * 0.5f;
    return {static_cast<float>(m.x) + half, 0.0f, static_cast<float>(m.y) + half};
}

std::tuple<float, float> MapController::GetMapPositionByTilePosition(int x, int y, int size) const {
    const Vector3 p = GetMapPositionByTilePosition3(x, y, size);
    return {p.x, p.z};
}

std::tuple<float, float> MapController::GetMapCenterPositionByLand(int x, int y, int size) const {
    const Vector2Int m = AOIDataManager::TilePosition2MapTilePosition({x, y});
    // Here x and y name the land's lower corner instead of its middle tile: map tile (12, 30) with
    // size 3 gives (13.5, 31.5).
    const float half = static_cast<float>(size) * 0.5f;
    return {static_cast<float>(m.x) + half, static_cast<float>(m.y) + half};
}

std::tuple<int, int> MapController::getTilePositionByMapTilePosition(int x, int y) const {
    const Vector2Int t = AOIDataManager::MapTilePosition2TilePosition({x, y});
    return {t.x, t.y};
}

void MapController::Move2TilePosition(int x, int y) {
    // Size 1 aims at the middle of the tile rather than its corner.
    if (auto* i = m_InteractbleControler.Get()) i->SetMapPosition(GetMapPositionByTilePosition3(x, y, 1));
}

void MapController::TweenCameraPosition(int x, int y, float duration) {
    if (auto* i = m_InteractbleControler.Get()) i->TweenPosition(GetMapPositionByTilePosition3(x, y, 1), duration);
}

void MapController::Move2Position(float x, float y) {
    if (auto* i = m_InteractbleControler.Get()) i->SetMapPosition(Vector3(x, 0.0f, y));
}

void MapController::SimulteClick(engine::ui::PointerEventData& eventData) {
    if (auto* i = m_InteractbleControler.Get()) i->OnPointerClick(eventData);
}

Vector3 MapController::MapPosition2ScreenPoint(float x, float y, float z) {
    if (auto* i = m_InteractbleControler.Get()) return i->MapPosition2ScreenPoint(Vector3(x, y, z));
    // Without an interaction controller the view camera projects the point; without a camera it
    // comes back unchanged.
    engine::render::Camera* camera = ViewCamera();
    return camera ? camera->WorldToScreenPoint(Vector3(x, y, z)) : Vector3(x, y, z);
}

void MapController::SetCameraZoomMax() {
    if (auto* i = m_InteractbleControler.Get()) i->SetZoomMax();
}
void MapController::SetCameraZoomDefault() {
    if (auto* i = m_InteractbleControler.Get()) i->SetZoomDefault();
}
void MapController::ResetCameraZoom() {
    if (auto* i = m_InteractbleControler.Get()) i->RestZoom();
}
void MapController::SetCameraZoomNoClamp(float zoom) {
    if (auto* i = m_InteractbleControler.Get()) i->SetCameraZoomNoClamp(zoom);
}
float MapController::GetCurrentCameraZoom() const {
    auto* i = m_InteractbleControler.Get();
    return i ? i->CurrentCameraZoom() : 0.0f;
}
float MapController::GetCameraZoomMax() const {
    auto* i = m_InteractbleControler.Get();
    return i ? i->m_CameraZoomRange.y : 0.0f;
}

engine::render::Camera* MapController::ViewCamera() {
    // Looked up once and cached; the main camera stands in when none was assigned.
    if (!m_camera) m_camera = engine::render::Camera::main();
    return m_camera.Get();
}

bool MapController::CheckRectInViewport(const Vector2Int& p, int width, int height) {
    engine::render::Camera* camera = ViewCamera();
    if (!camera) return false;
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y), w = static_cast<float>(width), h = static_cast<float>(height);
    // Tests the four ground corners and succeeds on the first one in view. A rectangle that fills
    // the screen with all its corners outside therefore counts as not visible.
    for (const Vector3& point : {Vector3(x, 0, y), Vector3(x, 0, y + h), Vector3(x + w, 0, y + h), Vector3(x + w, 0, y)}) {
        const Vector3 v = camera->WorldToViewportPoint(point);
        if (v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f) return true;
    }
    return false;
}

bool MapController::IsInViewport(int x, int y, int size) {
    const Vector2Int m = AOIDataManager::TilePosition2MapTilePosition({x, y});
    // A cheap test ahead of the camera projection. A land is refused here when it is more than 15
    // cells away on both axes; one far axis alone still goes to the camera. The long long
    // subtraction cannot overflow.
    if (std::llabs(static_cast<long long>(m.x) - m_MapTilePosition.x) > OutViewPortOffset &&
        std::llabs(static_cast<long long>(m.y) - m_MapTilePosition.z) > OutViewPortOffset)
        return false;
    return CheckRectInViewport(m, size, size);
}

bool MapController::IsAOIGridInViewport(int gridId) {
    if (!m_AOIController) return false;
    if (gridId == AOICenterGridId()) return true;
    const Vector2Int m = AOIDataManager::GridId2MapTilePosition(gridId);
    const float w = static_cast<float>(AOIDataManager::AOIGridWidth()), h = static_cast<float>(AOIDataManager::AOIGridHeight());
    // A grid larger than the view may have no corner on screen, so viewport corners inside the
    // grid are tested before grid corners inside the viewport.
    for (const Vector3& c : m_ViewportConcers)
        if (m.x <= c.x && c.x <= m.x + w && m.y <= c.z && c.z <= m.y + h) return true;
    return CheckRectInViewport(m, static_cast<int>(w), static_cast<int>(h));
}

// True when the segment lies wholly inside the circle or crosses its edge. With both ends inside
// there may be no crossing to find, so that case comes first.
bool MapController::SegmentMeetsCircle(float bx, float by, float ex, float ey, const Vector2& c, float r2) {
    auto inside = [&](float px, float py) { return (px - c.x) * (px - c.x) + (py - c.y) * (py - c.y) <= r2; };
    if (inside(bx, by) && inside(ex, ey)) return true;
    // A vertical segment would divide by zero in the slope below. For a circle at the origin with
    // r2 25 and bx 3, dx2 is 9 and s is 4, so the crossings are at y 4 and -4.
    if (bx == ex) {
        const float dx2 = (bx - c.x) * (bx - c.x);
        if (dx2 > r2) return false;
        const float s = std::sqrt(r2 - dx2);
        const float lo = std::min(by, ey), hi = std::max(by, ey);
        return (c.y + s >= lo && c.y + s <= hi) || (c.y - s >= lo && c.y - s <= hi);
    }
    // Putting y = kx + b into the circle equation gives qa x² + qb x + qc = 0. For (0, 0) to (10,
    // 0), centre (12, 0) and r2 25, the roots are 17 and 7, and 7 lies on the segment.
    const float k = (ey - by) / (ex - bx);
    const float b = by - k * bx;
    const float qa = 1.0f + k * k;
    const float qb = 2.0f * (k * (b - c.y) - c.x);
    const float qc = c.x * c.x + (b - c.y) * (b - c.y) - r2;
    const float disc = qb * qb - 4.0f * qa * qc;
    // The whole line misses the circle, so the segment does too.
    if (disc < 0.0f) return false;
    const float root = std::sqrt(disc);
    const float lo = std::min(bx, ex), hi = std::max(bx, ex);
    const float x1 = (-qb + root) / (2.0f * qa), x2 = (-qb - root) / (2.0f * qa);
    return (x1 >= lo && x1 <= hi) || (x2 >= lo && x2 <= hi);
}

bool MapController::IsLineGridRelativeTileNPG(int bx, int by, int ex, int ey) const {
    return SegmentMeetsCircle(static_cast<float>(bx), static_cast<float>(by), static_cast<float>(ex), static_cast<float>(ey), m_NPGCircleCenter,
                              m_NPGCircleRadius2Pow);
}

bool MapController::IsLineRelativeTileViewport(int bx, int by, int ex, int ey) const {
    return SegmentMeetsCircle(static_cast<float>(bx), static_cast<float>(by), static_cast<float>(ex), static_cast<float>(ey),
                              m_TileViewportCircleCenter, m_TileViewportCircleRadius2Pow);
}

void MapController::SetOverlayTileType(int tileType) {
    if (m_AOIController) m_AOIController->GetAOIDataManager()->SetOverlayType(tileType);
}

void MapController::Overlay(bool isOverlay, int lbTileX, int lbTileY, int size) {
    if (m_AOIController) m_AOIController->Overlay(isOverlay, lbTileX, lbTileY, size);
}

void MapController::ClearOverlay() {
    if (m_AOIController) m_AOIController->ClearOverlay();
}

int MapController::AOICenterGridId() const {
    // INT_MIN stands for no centre while nothing is loaded.
    return m_AOIController ? m_AOIController->GetAOIDataManager()->CurrentCenterAOIGridId() : INT_MIN;
}

std::shared_ptr<AOIGridIdList> MapController::AOIGridIds() const {
    return m_AOIGridIds ? m_AOIGridIds : std::make_shared<AOIGridIdList>();
}

void MapController::OnMapClick(const Vector3& p) {
    if (!m_AOIController) return;
    // Floored rather than cast, so that -0.3 falls in cell -1 and not in cell 0.
    const Vector2Int t = m_AOIController->GetTilePosition(engine::Vector3Int(engine::Mathf::FloorToInt(p.x), 0, engine::Mathf::FloorToInt(p.z)));
    m_OnMapClickEvent.Invoke(t, AOIDataManager::GetTileType(t));
}

void MapController::OnScaleEnd() {
    if (!m_AOIController) return;
    // Zooming changes what is visible, so the corners are renewed before listeners read them.
    UpdateViewportConcers();
    m_OnMapScaleEndEvent.Invoke();
}

}  // namespace CV::LandMap
