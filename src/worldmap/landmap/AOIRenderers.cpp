/*
 * Keeps one renderer per grid of the current window and one pooled TileRenderer per tile, reusing
 * both as the window moves. The manager picks or recycles a grid renderer, which then rebinds its
 * tile renderers to the new grid's tiles and returns the surplus to the shared pool.
 */
#include "worldmap/landmap/AOIRenderers.h"

#include <algorithm>

namespace CV::LandMap {

ObjectPool<TileRenderer>& AOIGridRenderer::s_TRPool() {
    static ObjectPool<TileRenderer> pool;
    return pool;
}

AOIGridRenderer::AOIGridRenderer() {
    m_TileRenderers.reserve(Capacity);
    m_TempTileRenderers.reserve(Capacity);
}

void AOIGridRenderer::UpdateRenderer(const AOIGridData* data) {
    if (!data) return;
    // Compared by id alone: a repeated call for the same grid does nothing, even if its tiles have
    // changed since.
    if (m_aoiGridData && m_aoiGridData->m_Id == data->m_Id) return;
    m_aoiGridData = data;
    auto reuse = m_TileRenderers.begin();
    for (const auto& [tileId, tile] : data->m_Tiles) {
        // The post-increment below moves reuse on before extract invalidates the iterator of the
        // node it takes.
        if (reuse != m_TileRenderers.end()) {
            // The reused renderer moves with its map node, so no node is allocated.
            auto node = m_TileRenderers.extract(reuse++);
            TileRenderer* renderer = node.mapped();
            renderer->Release();
            renderer->UpdateRenderer(tile);
            node.key() = tileId;
            m_TempTileRenderers.insert(std::move(node));
        } else {
            TileRenderer* renderer = &s_TRPool().Get();
            renderer->UpdateRenderer(tile);
            m_TempTileRenderers[tileId] = renderer;
        }
    }
    // What is left was not needed: going from 5 tiles to 3 reuses 3 renderers and gives 2 back
    // here.
    for (auto& [tileId, renderer] : m_TileRenderers) {
        renderer->Release();
        s_TRPool().Release(*renderer);
    }
    // Cleared before the swap, so the temporary map is empty again for the next call.
    m_TileRenderers.clear();
    std::swap(m_TileRenderers, m_TempTileRenderers);
}

void AOIGridRenderer::Release() {
    for (auto& [tileId, renderer] : m_TileRenderers) {
        renderer->Release();
        s_TRPool().Release(*renderer);
    }
    m_TileRenderers.clear();
    // Without this reset, a later UpdateRenderer for the same grid id would return early and leave
    // it without tiles.
    m_aoiGridData = nullptr;
}

void AOIRendererManager::Init(engine::Transform* contentRoot) {
    m_ContentRoot = contentRoot;
    TileRenderer::Init();
}

void AOIRendererManager::UpdateRenderer(const std::unordered_map<int, AOIGridData*>* datas, const std::vector<int>& currentGrids) {
    if (!datas) return;
    for (int k : currentGrids) {
        auto data = datas->find(k);
        if (data == datas->end() || m_AOIGridRenderers.contains(k)) continue;
        GetGridRenderer(k, currentGrids).UpdateRenderer(data->second);
    }
}

AOIGridRenderer& AOIRendererManager::GetGridRenderer(int gridId, const std::vector<int>& currentGrids) {
    if (auto it = m_AOIGridRenderers.find(gridId); it != m_AOIGridRenderers.end()) return *it->second;
    // With nine renderers for nine distinct window ids, a window grid that lacks a renderer means
    // some renderer's grid has left the window, and that one is taken over.
    if (m_AOIGridRenderers.size() >= currentGrids.size()) {
        for (auto it = m_AOIGridRenderers.begin(); it != m_AOIGridRenderers.end(); ++it) {
            if (std::find(currentGrids.begin(), currentGrids.end(), it->first) != currentGrids.end()) continue;
            // The renderer moves to its new grid with its map node.
            auto node = m_AOIGridRenderers.extract(it);
            node.key() = gridId;
            return *m_AOIGridRenderers.insert(std::move(node)).position->second;
        }
    }
    return *(m_AOIGridRenderers[gridId] = std::make_unique<AOIGridRenderer>());
}

void AOIRendererManager::ReleaseRenderer() {
    AOIGridRenderer::ReleaseRenderer();
    // Each grid must hand its tile renderers back to the pool before the map drops it, as
    // destroying the grid renderer does not do so.
    for (auto& [k, renderer] : m_AOIGridRenderers) renderer->Release();
    m_AOIGridRenderers.clear();
}

}  // namespace CV::LandMap
