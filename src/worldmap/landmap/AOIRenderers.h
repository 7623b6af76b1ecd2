/*
 * AOIRendererManager maps grid ids to AOIGridRenderer objects, and each of those maps tile ids to
 * tile renderers. Binding data goes down this chain grid by grid, while Show, Overlay and
 * ClearOverlay skip it and reach static TileRenderer functions that act for all grids at once.
 */
#pragma once
// The renderers of the 3x3 window: at most nine grid renderers, each with one tile renderer
// per recorded tile of its grid, the tile renderers lent by a process-wide pool.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/utility/ObjectPool.h"
#include "worldmap/landmap/AOIGridData.h"
#include "worldmap/landmap/TileRenderer.h"

namespace CV::LandMap {

class AOIGridRenderer {
public:
    // The number of map entries reserved up front, not a limit on tiles.
    static constexpr int Capacity = 50;
    static ObjectPool<TileRenderer>& s_TRPool();

    AOIGridRenderer();
    // A copy would hold the same lent tile renderers and return them to the pool twice.
    AOIGridRenderer(const AOIGridRenderer&) = delete;
    AOIGridRenderer& operator=(const AOIGridRenderer&) = delete;

    void UpdateRenderer(const AOIGridData* aoiGridData);
    void Release();
    const AOIGridData* GridData() const { return m_aoiGridData; }
    std::size_t TileRendererCount() const { return m_TileRenderers.size(); }

    static void Show(const std::unordered_map<int, InstanceData>& instanceDatas, engine::Transform* contentParent) {
        TileRenderer::Show(instanceDatas, contentParent);
    }
    static void Overlay(const std::unordered_map<int, int>& overlays) { TileRenderer::Overlay(overlays); }
    static void ClearOverlay() { TileRenderer::ClearOverlay(); }
    static void ReleaseRenderer() { TileRenderer::ReleaseRenderer(); }

private:
    // Not owned. UpdateRenderer still reads the old grid's id when it is given a new one, so the
    // data must live until then or until Release.
    const AOIGridData* m_aoiGridData = nullptr;
    std::unordered_map<int, TileRenderer*> m_TileRenderers;
    // Filled during UpdateRenderer and empty between calls; a member so its buckets are reused.
    std::unordered_map<int, TileRenderer*> m_TempTileRenderers;
};

class AOIRendererManager {
public:
    void Init(engine::Transform* contentRoot);
    // datas in window order (currentGrids gives the order and the members).
    void UpdateRenderer(const std::unordered_map<int, AOIGridData*>* aoiGridDatas, const std::vector<int>& currentGrids);
    // The reference stays valid until ReleaseRenderer, but a later call may give the same renderer
    // to another grid.
    AOIGridRenderer& GetGridRenderer(int gridId, const std::vector<int>& currentGrids);
    // Init has to come first, since it sets the root passed on here.
    void Show(const std::unordered_map<int, InstanceData>& instanceDatas) { AOIGridRenderer::Show(instanceDatas, m_ContentRoot.Get()); }
    void Overlay(const std::unordered_map<int, int>& overlays) { AOIGridRenderer::Overlay(overlays); }
    void ClearOverlay() { AOIGridRenderer::ClearOverlay(); }
    void ReleaseRenderer();
    const std::unordered_map<int, std::unique_ptr<AOIGridRenderer>>& GridRenderers() const { return m_AOIGridRenderers; }

private:
    std::unordered_map<int, std::unique_ptr<AOIGridRenderer>> m_AOIGridRenderers = std::unordered_map<int, std::unique_ptr<AOIGridRenderer>>(9);
    engine::ObjRef<engine::Transform> m_ContentRoot;
};

}  // namespace CV::LandMap
